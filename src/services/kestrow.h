// The video saver's installer download window, shown beside the main window while the saver is not installed.
#pragma once

#include "services/installerwindow.h"

namespace tonquil {

class KestrowWindow : public InstallerWindow
{
    Q_OBJECT
public:
    explicit KestrowWindow(QWidget *parent = nullptr);

    void hideIdleProgress();

protected:
    void afterDownload() override;
    void changeEvent(QEvent *event) override;
};

} // namespace tonquil
