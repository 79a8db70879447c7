// The page-turn sound.
#include "mainwindow/mainform.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

void TMainForm::prepareSound()
{
    // A missing file or no sound device means silence, never an error.
    const QString file = m_installFolder + QStringLiteral("flipsound.mp3");
    if (!QFileInfo(file).isFile())
        return;
    m_soundPlayer = new QMediaPlayer(this);
    auto *output = new QAudioOutput(m_soundPlayer);
    m_soundPlayer->setAudioOutput(output);
    m_soundPlayer->setSource(QUrl::fromLocalFile(file));
}

void TMainForm::play()
{
    if (!m_soundOn)
        return;
    Q_EMIT pageTurnSoundStarted();
    if (!m_soundPlayer)
        return;
    if (m_soundPlayer->playbackState() == QMediaPlayer::PlayingState)
        m_soundPlayer->setPosition(0);
    m_soundPlayer->play();
}
