/*
 * Plays one sound file through a media player that is made on first need and then reused.
 */
#include "flipbook/turnsound.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace tonquil {

TurnSound::TurnSound(const QString &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
}

void TurnSound::prepare()
{
    // While the file is missing no player is made, so a later call looks for it again.
    if (m_player || !QFileInfo(m_file).isFile())
        return;
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(new QAudioOutput(m_player));
    m_player->setSource(QUrl::fromLocalFile(m_file));
}

void TurnSound::play()
{
    if (!m_on)
        return;
    Q_EMIT played();
    prepare();
    if (!m_player)
        return;
    // A player already playing would just carry on, so it is rewound first.
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->setPosition(0);
    m_player->play();
}

} // namespace tonquil
