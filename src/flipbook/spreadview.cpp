// The open book: layout of the page area, spread loading, the page counter, painting.
#include "mainwindow/mainform.h"

#include <QPainter>

void TMainForm::FormResize() {}
void TMainForm::Carga(int) {}
void TMainForm::setpage() {}

void TMainForm::memo1Paint(QPainter &p)
{
    if (!bmp1.isNull())
        p.drawImage(0, 0, bmp1);
}

void TMainForm::memo2Paint(QPainter &p)
{
    if (!bmp2.isNull())
        p.drawImage(0, 0, bmp2);
}
