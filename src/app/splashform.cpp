/*
 * Shows a frameless start picture that stays on top until it is clicked or closed. The constructor
 * draws the SVG once, applies the DPI rule, fits the picture to the resulting window size and only
 * then cuts the mask from it, so picture and mask match. Painting just copies the stored picture.
 */
#include "app/splashform.h"

#include "app/dpi.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

Tsplashform *splashform = nullptr;

static QPixmap splashPicture()
{
    QPixmap pixmap(679, 321);
    // The dark fill gives every pixel a value, so an SVG that cannot be loaded still leaves a
    // plain splash.
    pixmap.fill(QColor(17, 16, 18));
    QSvgRenderer svg(QStringLiteral(":/artwork/splash.svg"));
    if (svg.isValid()) {
        QPainter p(&pixmap);
        svg.render(&p, QRectF(0, 0, 679, 321));
    }
    return pixmap;
}

Tsplashform::Tsplashform(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(splashPicture())
{
    splashform = this;
    setObjectName(QStringLiteral("splashform"));
    resize(679, 321);

    exever = new QLabel(QStringLiteral("Release 1.0"), this);
    exever->setObjectName(QStringLiteral("exever"));
    exever->setGeometry(9, 299, 123, 17);
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(9);
    font.setBold(true);
    exever->setFont(font);
    exever->setStyleSheet(QStringLiteral("color: rgb(252, 252, 252); background: transparent;"));
    exever->setAttribute(Qt::WA_TransparentForMouseEvents);

    tonquil::applyDialogDpiRule(this);
    if (size() != m_picture.size())
        m_picture = m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Magenta marks the parts of the picture that are see-through.
    setMask(m_picture.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    // On a 1920x1080 area at 0,0 the centres are 959,539 and 339,160, so an unscaled window moves
    // to 620,379.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tsplashform::~Tsplashform()
{
    // A newer form may have taken over the global pointer, and it must survive this one's end.
    if (splashform == this)
        splashform = nullptr;
}

void Tsplashform::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(rect(), m_picture);
}

void Tsplashform::mousePressEvent(QMouseEvent *)
{
    // Hiding does not destroy the form, so the global pointer stays valid.
    hide();
}
