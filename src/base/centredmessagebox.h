// A message box that opens centred on its owner's window, or on the screen when it has none.
#pragma once

#include <QMessageBox>

namespace tonquil {

// The box fixes its own size only while it is being shown; centring it any earlier
// places a box of another size, so it centres itself once that size is final.
class CentredMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace tonquil
