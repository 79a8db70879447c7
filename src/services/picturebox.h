// A picture drawn from vector artwork at whatever size the window gives it; a drag on it with
// any button moves the window.
#pragma once

#include <QString>
#include <QSvgRenderer>
#include <QWidget>

namespace tonquil {

// Artwork that carries words is shown in the interface's language, and again
// in the new one when that language changes.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    PictureBox(const QString &artwork, QWidget *parent = nullptr);

    bool hasPicture() const { return m_svg.isValid(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_artwork;
    QSvgRenderer m_svg;
};

} // namespace tonquil
