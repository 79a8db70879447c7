// The page-turn sound, played at the start of each turn while it is switched on.
#pragma once

#include <QObject>

class QMediaPlayer;

namespace tonquil {

class TurnSound : public QObject
{
    Q_OBJECT
public:
    // A missing file or no sound device means silence, never an error.
    explicit TurnSound(const QString &file, QObject *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }

    // Starts the sound from its beginning, also over one still playing.
    void play();

Q_SIGNALS:
    // The sound was asked for while switched on (even where nothing can be heard).
    void played();

private:
    QMediaPlayer *m_player = nullptr;
    bool m_on = true;
};

} // namespace tonquil
