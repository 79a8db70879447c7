/*
 * Turns a whole MP3 held in memory into 16-bit samples and works out how long they play. The
 * decoder takes all the bytes in one feed and is then read block by block until the time limit, a
 * change of format, or any result other than OK ends the loop. Samples gathered before that point
 * are kept.
 */
#include "flipbook/soundclip.h"

#include <mpg123.h>

#include <memory>

namespace tonquil {

qint64 SoundClip::durationMs() const
{
    // Two bytes per sample for each channel: 176400 stereo bytes at 44100 Hz are 44100 frames, so
    // 1000 ms.
    const qint64 frameBytes = qint64(channels) * 2;
    if (sampleRate <= 0 || frameBytes <= 0)
        return 0;
    return samples.size() / frameBytes * 1000 / sampleRate;
}

SoundClip decodeMp3(const QByteArray &bytes, qint64 maxMs)
{
    SoundClip clip;
    if (bytes.isEmpty() || maxMs <= 0)
        return clip;
    int error = MPG123_OK;
    const std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle(mpg123_new(nullptr, &error),
                                                                         &mpg123_delete);
    if (!handle)
        return clip;
    mpg123_handle *mh = handle.get();
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every rate the file may have, always as 16-bit samples: what any sound device takes.
    mpg123_format_none(mh);
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(mh) != MPG123_OK
        || mpg123_feed(mh, reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()))
                   != MPG123_OK)
        return clip;

    qint64 maxBytes = 0;
    unsigned char buffer[16384];
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(mh, buffer, sizeof buffer, &done);
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            // A rate of 0 means no format has been seen yet; the same format announced again
            // passes.
            if (clip.sampleRate != 0 && (rate != clip.sampleRate || channels != clip.channels))
                break;
            clip.sampleRate = int(rate);
            clip.channels = channels;
            // Dividing before the channels come in keeps the limit on a whole frame: 10 ms at
            // 22050 Hz stereo is 220 frames, 880 bytes.
            maxBytes = maxMs * rate / 1000 * channels * 2;
            continue;
        }
        // The last read can bring samples along with a result that ends the loop, so they are
        // stored before the result is checked.
        if (done > 0 && clip.sampleRate > 0) {
            const qint64 room = maxBytes - clip.samples.size();
            clip.samples.append(reinterpret_cast<const char *>(buffer), qsizetype(std::min<qint64>(room, qint64(done))));
            if (clip.samples.size() >= maxBytes)
                break;
        }
        // Everything fed has been read (NEED_MORE), the stream's end, or bytes past repair.
        if (result != MPG123_OK)
            break;
    }
    // The format may be set though no sample came; a fresh clip keeps rate and channels at 0.
    if (clip.samples.isEmpty())
        return SoundClip{};
    return clip;
}

} // namespace tonquil
