// A short sound decoded once into memory, so that each play only hands samples to the
// sound device: no media framework is loaded for a page-turn sound.
#pragma once

#include <QByteArray>

namespace tonquil {

// Signed 16-bit samples, the channels interleaved.
struct SoundClip
{
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples;

    bool isEmpty() const { return samples.isEmpty(); }
    qint64 durationMs() const;
};

// Decodes MPEG audio (MP3) from its bytes, up to maxMs of sound; the rest is left out so
// that a long file put in place of the sound costs no more memory than a turn can use.
// Bytes that hold no decodable frame give an empty clip; a stream that changes its rate
// or its channels part way ends there.
SoundClip decodeMp3(const QByteArray &bytes, qint64 maxMs);

} // namespace tonquil
