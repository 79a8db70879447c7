// cfg.txt as anyone may have edited it: the two lines, the language and the sound flag.
#include "fuzzinput.h"
#include "settings/cfgfile.h"

using namespace tonquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CfgText cfg = parseCfg(bytes);
    for (const QString &line : {cfg.languageLine, cfg.soundLine})
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));

    FUZZ_CHECK(soundFromCfg(cfg) == (cfg.soundLine == u"1"));

    // The settings window's list holds the languages; whatever line 1 says, one of them is chosen.
    for (int languageCount = 1; languageCount <= 3; ++languageCount) {
        const int index = languageIndexFromCfg(cfg, languageCount);
        FUZZ_CHECK(index >= 0 && index < languageCount);
    }

    return 0;
}
