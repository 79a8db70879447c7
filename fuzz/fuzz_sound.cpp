// The page-turn sound's file, which anyone may put in the install folder: decoded into
// samples that the sound device is handed as they are.
#include "flipbook/soundclip.h"
#include "fuzzinput.h"

using namespace tonquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    constexpr qint64 maxMs = 2000;
    const SoundClip clip = decodeMp3(bytes, maxMs);
    if (clip.isEmpty()) {
        FUZZ_CHECK(clip.sampleRate == 0 && clip.channels == 0 && clip.durationMs() == 0);
        return 0;
    }
    FUZZ_CHECK(clip.sampleRate > 0 && clip.sampleRate <= 48000);
    FUZZ_CHECK(clip.channels == 1 || clip.channels == 2);
    // Whole sample frames only, and never more than asked for.
    FUZZ_CHECK(clip.samples.size() % (2 * clip.channels) == 0);
    FUZZ_CHECK(clip.samples.size() <= maxMs * clip.sampleRate / 1000 * clip.channels * 2);
    FUZZ_CHECK(clip.durationMs() <= maxMs);
    return 0;
}
