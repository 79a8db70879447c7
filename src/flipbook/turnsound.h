// The page-turn sound, played at the start of each turn while it is switched on.
#pragma once

#include <QObject>
#include <QString>

class QMediaPlayer;

namespace tonquil {

class TurnSound : public QObject
{
    Q_OBJECT
public:
    // A missing file or no sound device means silence, never an error. The media player
    // is made by prepare() or the first play, not here: making it costs the start time.
    explicit TurnSound(const QString &file, QObject *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }

    // Makes the media player for the file, once; the first turn then sounds without delay.
    void prepare();
    bool prepared() const { return m_player != nullptr; }

    // Starts the sound from its beginning, also over one still playing.
    void play();

Q_SIGNALS:
    // The sound was asked for while switched on (even where nothing can be heard).
    void played();

private:
    QString m_file;
    QMediaPlayer *m_player = nullptr;
    bool m_on = true;
};

} // namespace tonquil
