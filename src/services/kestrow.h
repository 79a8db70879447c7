// The video saver's installer download window, shown beside the main window while the saver is not installed.
#pragma once

#include "services/installerwindow.h"

class TFKestrow : public InstallerWindow
{
    Q_OBJECT
public:
    explicit TFKestrow(QWidget *parent = nullptr);

    void FormActivate();

protected:
    void afterDownload() override;
    void changeEvent(QEvent *event) override;
};
