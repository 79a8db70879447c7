// The page-turn sound, played at the start of each turn while it is switched on.
#pragma once

#include "flipbook/soundclip.h"

#include <QBuffer>
#include <QObject>
#include <QString>

class QAudioSink;

namespace tonquil {

class TurnSound : public QObject
{
    Q_OBJECT
public:
    // A missing or undecodable file or no sound device means silence, never an error.
    // The file is read by prepare() or the first play, not here: that costs the start time.
    explicit TurnSound(const QString &file, QObject *parent = nullptr);
    ~TurnSound() override;

    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }

    // Decodes the file and opens the sound device for it, once; the first turn then sounds
    // without delay.
    void prepare();
    bool prepared() const { return m_prepared; }

    // Starts the sound from its beginning, also over one still playing.
    void play();

Q_SIGNALS:
    // The sound was asked for while switched on (even where nothing can be heard).
    void played();

private:
    QString m_file;
    SoundClip m_clip;
    QBuffer m_samples;
    QAudioSink *m_sink = nullptr;
    bool m_prepared = false;
    bool m_on = true;
};

} // namespace tonquil
