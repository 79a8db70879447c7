#include "mainwindow/headerlayout.h"

#include <algorithm>

namespace tonquil {

namespace {

// Space kept between neighbouring controls.
constexpr int gap = 4;
// The switches at the right end of the bottom bar: sound (129) and maximise (41).
constexpr int bottomSwitchesWidth = 129 + 41;

} // namespace

HeaderLayout computeHeaderLayout(int width, int languageHeight)
{
    HeaderLayout out;
    out.logo = QRect(0, 3, 192, 32);
    // Right-aligned controls stack from the right edge, each with its own margins.
    out.frameButtons = QRect(width - 5 - 121, 8, 121, 33);
    out.djProgram = QRect(out.frameButtons.x() - 3 - 20 - companionWidth, 11, companionWidth, 20);
    out.saveVideo = QRect(out.djProgram.x() - 3 - 8 - companionWidth, 11, companionWidth, 20);
    const auto languageLeftOf = [&](int x) { return QRect(x - 3 - 10 - 145, 10, 145, languageHeight); };

    const int switchWidth = 87;
    auto placeSwitch = [&](int roomLeft, int roomRight) {
        const int preferred = width / 2 - 44;
        if (preferred >= roomLeft + gap && preferred + switchWidth <= roomRight - gap)
            return preferred;
        return roomLeft + (roomRight - roomLeft - switchWidth) / 2;
    };
    auto fits = [&](int roomLeft, int roomRight) { return roomRight - roomLeft >= switchWidth + 2 * gap; };
    const int besideLogo = out.logo.right() + 1;

    out.language = languageLeftOf(out.saveVideo.x());
    if (!fits(besideLogo, out.language.x())) {
        // Pictures only, closer together: the buttons stay within reach in a narrow window.
        out.companionsCompact = true;
        out.djProgram = QRect(out.frameButtons.x() - 3 - 8 - compactCompanionWidth, 11, compactCompanionWidth, 20);
        out.saveVideo = QRect(out.djProgram.x() - gap - compactCompanionWidth, 11, compactCompanionWidth, 20);
        out.language = languageLeftOf(out.saveVideo.x());
        if (!fits(besideLogo, out.language.x()))
            out.logoShown = false;
        if (!fits(0, out.language.x())) {
            out.companionsShown = false;
            out.language = languageLeftOf(out.frameButtons.x());
            out.logoShown = fits(besideLogo, out.language.x());
        }
    }
    const int roomLeft = out.logoShown ? besideLogo : 0;
    out.modeSwitch = QRect(placeSwitch(roomLeft, out.language.x()), 11, switchWidth, 20);
    return out;
}

int bottomBarLeft(int width, int barWidth)
{
    const int centred = width / 2 - barWidth / 2;
    return std::max(0, std::min(centred, width - bottomSwitchesWidth - gap - barWidth));
}

QRect normalWindowGeometry(QSize wanted, const QRect &available)
{
    const QSize size = wanted.boundedTo(available.size());
    QRect out(QPoint(), size);
    out.moveCenter(available.center());
    // Centring an odd difference can leave a pixel outside; pull it back in.
    out.moveLeft(std::clamp(out.left(), available.left(), available.right() - size.width() + 1));
    out.moveTop(std::clamp(out.top(), available.top(), available.bottom() - size.height() + 1));
    return out;
}

} // namespace tonquil
