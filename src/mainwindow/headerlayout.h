// Where the header's controls and the bottom bar's parts stand for a window width, so that none covers another.
#pragma once

#include <QRect>
#include <QSize>

namespace tonquil {

// The narrowest window at which the bars' essentials (mode switch, language
// list, frame buttons, navigation bar, switches) all fit without overlapping.
inline constexpr QSize minimumWindowSize(660, 420);

// The restored window: its own client size, kept on the screen's available area.
inline constexpr QSize normalWindowSize(1089, 807);

struct HeaderLayout
{
    QRect logo;          // the title artwork
    QRect modeSwitch;    // flip book / document mode
    QRect language;      // the language list
    QRect saveVideo;     // the video saver's button
    QRect djProgram;     // the DJ mixing program's button
    QRect frameButtons;  // settings, help, minimise, close
    bool logoShown = true;
    bool companionsShown = true;    // the two companion buttons
    bool companionsCompact = false; // as narrow buttons that show only a picture
};

// The companion buttons' width, with their words and as pictures only.
inline constexpr int companionWidth = 87;
inline constexpr int compactCompanionWidth = 26;

// The header at a window width. The mode switch stands at the middle (half the
// width less 44) when there is room; otherwise it moves into the free room. When
// even that is too narrow, the companion buttons shrink to their pictures, then the
// logo gives way, and only below the narrowest window the companions too.
HeaderLayout computeHeaderLayout(int width, int languageHeight);

// The navigation bar's left edge in the bottom bar: centred, but never under
// the sound and maximise switches at the bar's right end.
int bottomBarLeft(int width, int barWidth);

// The normal-state window for a wanted size: no larger than the available
// area, centred on it, and wholly inside it.
QRect normalWindowGeometry(QSize wanted, const QRect &available);

} // namespace tonquil
