// The page-turn sound.
#include "mainwindow/mainform.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

void TMainForm::prepareSound()
{
    // A missing file or no sound device means silence, never an error.
    const QString file = ruta + QStringLiteral("flipsound.mp3");
    if (!QFileInfo(file).isFile())
        return;
    MediaPlayer1 = new QMediaPlayer(this);
    auto *output = new QAudioOutput(MediaPlayer1);
    MediaPlayer1->setAudioOutput(output);
    MediaPlayer1->setSource(QUrl::fromLocalFile(file));
}

void TMainForm::play()
{
    if (!soundOn)
        return;
    Q_EMIT pageTurnSoundStarted();
    if (!MediaPlayer1)
        return;
    if (MediaPlayer1->playbackState() == QMediaPlayer::PlayingState)
        MediaPlayer1->setPosition(0);
    MediaPlayer1->play();
}
