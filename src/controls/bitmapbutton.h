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

namespace tonquil {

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
    // The button's properties keep the names its window definitions use.
    Q_PROPERTY(QImage Grafico READ graphic WRITE setGraphic)
    Q_PROPERTY(QImage Grafico2 READ graphic2 WRITE setGraphic2)
    Q_PROPERTY(QImage Grafico3 READ graphic3 WRITE setGraphic3)
    Q_PROPERTY(int number READ number WRITE setNumber)
    Q_PROPERTY(QString GraphicName READ graphicName WRITE setGraphicName)
    Q_PROPERTY(bool Down READ isDown WRITE setDown)
    Q_PROPERTY(bool TextDown READ textDown WRITE setTextDown)
    Q_PROPERTY(QColor MaskColor READ maskColor WRITE setMaskColor)
    Q_PROPERTY(QRect ClipRect READ clipRect WRITE setClipRect)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor caption_colorup READ captionColorUp WRITE setCaptionColorUp)
    Q_PROPERTY(QColor caption_colordown READ captionColorDown WRITE setCaptionColorDown)
    Q_PROPERTY(QColor caption_colorover READ captionColorOver WRITE setCaptionColorOver)
    Q_PROPERTY(int carga READ carga WRITE setCarga)

public:
    explicit BitmapButton(QWidget *parent = nullptr);

    // The three strips; `number` (1 to 3) picks the current one.
    QImage graphic() const { return m_strip1; }
    QImage graphic2() const { return m_strip2; }
    QImage graphic3() const { return m_strip3; }
    void setGraphic(const QImage &strip);  // strip 1: resizes to its frame and paints
    void setGraphic2(const QImage &strip); // no paint
    void setGraphic3(const QImage &strip); // no paint
    // Loads strip `slot` (1 to 3) through that strip's setter; an SVG strip is
    // rendered for the button's screen and again if that screen's ratio changes,
    // and read again in the new language when the interface's language changes.
    // False (and nothing changed) when the file cannot be read.
    bool loadGraphic(int slot, const QString &path);
    // A copy of the current strip.
    QImage currentStrip() const { return *m_currentStrip; }

    int number() const { return m_number; }
    void setNumber(int index);

    BitmapButtonStyle buttonStyle() const { return m_buttonStyle; }
    void setButtonStyle(BitmapButtonStyle style) { m_buttonStyle = style; }

    bool isDown() const { return m_down; }
    void setDown(bool down);
    bool textDown() const { return m_textDown; }
    void setTextDown(bool textDown);

    // Kept for the window definitions; drawing and hit testing ignore it.
    // An invalid colour stands for "none".
    QColor maskColor() const { return m_maskColor; }
    void setMaskColor(const QColor &color);

    // Left and Top shift the frame's source rectangle inside the strip.
    QRect clipRect() const { return m_clipRect; }
    void setClipRect(const QRect &rect) { m_clipRect = rect; }

    // Plain text, centred (or at the bottom with TextDown); shows at the next paint.
    QString caption() const { return m_caption; }
    void setCaption(const QString &text) { m_caption = text; }
    QColor captionColorUp() const { return m_captionColorUp; }
    QColor captionColorDown() const { return m_captionColorDown; }
    QColor captionColorOver() const { return m_captionColorOver; }
    void setCaptionColorUp(const QColor &color);
    void setCaptionColorDown(const QColor &color);
    void setCaptionColorOver(const QColor &color);

    int carga() const { return m_carga; }
    void setCarga(int value) { m_carga = value; }
    QString graphicName() const { return m_graphicName; }
    void setGraphicName(const QString &name);

    // Tooltip shown exactly as written.
    void setPlainHint(const QString &text);

    int glyphIndex() const;
    bool acceptsClickAt(int x, int y) const;

    // The built-in strip "jvbutton": five white 50 x 50 frames, each outlined in black.
    static QImage defaultStrip();

    // Whether the last press any button accepted came from a touch screen;
    // while set, entering a button shows no hover.
    static bool s_lastPressByTouch;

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

    void drawCaption(QPainter &canvas) const;

private:
    bool acceptsPress(const QMouseEvent *event) const;
    void pointerEntered();
    void pointerLeft();
    void fitToStrip();
    void rerenderForScreen();
    void reloadForLanguage();
    QImage *strip(int slot);

    bool m_hasMouse = false;
    QImage *m_currentStrip = nullptr;
    QImage m_strip1;
    QImage m_strip2;
    QImage m_strip3;
    QString m_source[3]; // SVG files of the strips, to render again for another screen
    int m_number = 1;
    QString m_graphicName;
    BitmapButtonStyle m_buttonStyle = bsButton;
    bool m_down = false;
    bool m_textDown = false;
    QColor m_maskColor;
    QRect m_clipRect;
    QString m_caption;
    QColor m_captionColorUp;
    QColor m_captionColorDown;
    QColor m_captionColorOver;
    int m_carga = 0;
    bool m_pressAccepted = false;
    // The pointer is over the button (hover may still be hidden).
    bool m_inside = false;
    // The accepted press has not left the button since it began: a release now clicks.
    bool m_pressOver = false;
};

} // namespace tonquil
