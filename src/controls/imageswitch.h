// A two-position switch drawn as one of two pictures, with on and off signals.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace tonquil {

// A click (left press and release over the switch) flips the state; setting the
// state from code raises on() or off() as well, but only when it changes. The
// pictures are drawn over the whole switch; SVG pictures are rendered for the
// switch's screen, and read again in the new language when the interface's
// language changes.
class ImageSwitch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool stateOn READ stateOn WRITE setStateOn)

public:
    explicit ImageSwitch(QWidget *parent = nullptr);

    bool stateOn() const { return m_on; }
    void setStateOn(bool on);

    void setPictures(const QImage &onPicture, const QImage &offPicture);
    // Loads both pictures from files or resources; false (and nothing changed)
    // when either cannot be read.
    bool loadPictures(const QString &onPath, const QString &offPath);
    QImage onPicture() const { return m_pictures[1]; }
    QImage offPicture() const { return m_pictures[0]; }

    // Tooltip shown exactly as written.
    void setPlainHint(const QString &text);
    QString hint() const { return m_hint; }

Q_SIGNALS:
    void on();
    void off();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_on = false;
    bool m_pressed = false;
    QImage m_pictures[2];  // off, on
    QString m_sources[2];  // SVG files, to render again for another screen
    QString m_hint;
};

} // namespace tonquil
