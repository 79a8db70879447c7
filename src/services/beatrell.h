// The mixer's installer download window, shown modally while the mixer is not installed.
#pragma once

#include "services/installerwindow.h"

namespace tonquil {

class BeatrellWindow : public InstallerWindow
{
    Q_OBJECT
public:
    explicit BeatrellWindow(QWidget *parent = nullptr);

    QLabel *lInfoDescarga2 = nullptr; // download speed

protected:
    void onProgress(qint64 received) override;
};

} // namespace tonquil
