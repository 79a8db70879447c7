// The program's own push button and two-position switch, drawn from a strip of five frames.
#pragma once

#include "controls/artwork.h"
#include "controls/joyframe.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

// Frames of the strip, left to right: up, pressed (a switch's on position),
// disabled, disabled while Down, hot. The button always measures one frame of
// its current strip: resize requests only move it. All sizes are logical
// pixels; a strip may carry a device pixel ratio (2x artwork) and is then cut
// in its own pixels, so frames stay crisp.
//
// clicked() is the button's click: it is emitted once for each plain left press
// that is released over the button without having left it in between.
class BitmapButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool TextDown READ TextDown WRITE SetTextDown)
    Q_PROPERTY(int number READ number WRITE setfindex)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit BitmapButton(QWidget *parent = nullptr);

    // The three strips; `number` (1 to 3) picks the current one.
    QImage Grafico() const { return FGraphico; }
    QImage Grafico2() const { return FGraphico2; }
    QImage Grafico3() const { return FGraphico3; }
    void SetGraphic(const QImage &strip);  // strip 1: resizes to its frame and paints
    void SetGraphic2(const QImage &strip); // no paint
    void SetGraphic3(const QImage &strip); // no paint
    // Loads strip `slot` (1 to 3) through that strip's setter; an SVG strip is
    // rendered for the button's screen and again if that screen's ratio changes,
    // and read again in the new language when the interface's language changes.
    // False (and nothing changed) when the file cannot be read.
    bool loadGraphic(int slot, const QString &path);
    // A copy of the current strip.
    QImage GetGraphicBitmap() const { return *FGraphic; }

    int number() const { return Findex; }
    void setfindex(int index);

    BitmapButtonStyle Style() const { return FStyle; }
    void SetStyle(BitmapButtonStyle style) { FStyle = style; }

    bool Down() const { return FDown; }
    void SetDown(bool down);
    bool TextDown() const { return FTextDown; }
    void SetTextDown(bool textDown);

    // Kept for the window definitions; drawing and hit testing ignore it.
    // An invalid colour stands for "none".
    QColor MaskColor() const { return FMaskColor; }
    void SetMaskColor(const QColor &color);

    // Left and Top shift the frame's source rectangle inside the strip.
    QRect ClipRect() const { return FClipRect; }
    void SetClipRect(const QRect &rect) { FClipRect = rect; }

    // Plain text, centred (or at the bottom with TextDown); shows at the next paint.
    QString caption() const { return fcaption; }
    void setCaption(const QString &text) { fcaption = text; }
    QColor caption_colorup() const { return fcolnormal; }
    QColor caption_colordown() const { return fcoldown; }
    QColor caption_colorover() const { return fcolover; }
    void setcolnormal(const QColor &color);
    void setcoldown(const QColor &color);
    void setcolover(const QColor &color);

    int carga() const { return fcarga; }
    void setfcarga(int value) { fcarga = value; }
    QString GraphicName() const { return FGraphicName; }
    void SetGraphicName(const QString &name);

    // Tooltip shown exactly as written.
    void setPlainHint(const QString &text);

    int GlyphIndex() const;
    bool acceptsClickAt(int x, int y) const;

    // The built-in strip "jvbutton": five white 50 x 50 frames, each outlined in black.
    static QImage defaultStrip();

    // Whether the last press any button accepted came from a touch screen;
    // while set, entering a button shows no hover.
    static bool ltouch;

Q_SIGNALS:
    void clicked();
    // Every press and release reaches these, accepted or not.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMove(Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseEnter();
    void mouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    void pongotexto(QPainter &canvas) const;

private:
    bool acceptsPress(const QMouseEvent *event) const;
    void pointerEntered();
    void pointerLeft();
    void fitToStrip();
    void rerenderForScreen();
    void reloadForLanguage();
    QImage *strip(int slot);

    bool FHasMouse = false;
    QImage *FGraphic = nullptr;
    QImage FGraphico;
    QImage FGraphico2;
    QImage FGraphico3;
    QString m_source[3]; // SVG files of the strips, to render again for another screen
    int Findex = 1;
    QString FGraphicName;
    BitmapButtonStyle FStyle = bsButton;
    bool FDown = false;
    bool FTextDown = false;
    QColor FMaskColor;
    QRect FClipRect;
    QString fcaption;
    QColor fcolnormal;
    QColor fcoldown;
    QColor fcolover;
    int fcarga = 0;
    bool FBtnDown = false;
    // The pointer is over the button (hover may still be hidden).
    bool m_inside = false;
    // The accepted press has not left the button since it began: a release now clicks.
    bool m_pressOver = false;
};
