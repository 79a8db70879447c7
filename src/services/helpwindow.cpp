/*
 * Shows one of two stacked pictures, Spanish or English, under transparent buttons that open the
 * guides and the video channel. Each showing asks the callback for the book again and keeps the
 * language in m_english, which also picks the guide files, so picture and documents agree. Closing
 * ends in done(), reached from the close button, from Escape, or from a posted message that
 * event() picks out.
 */
#include "services/helpwindow.h"

#include "base/centring.h"
#include "base/dpi.h"
#include "base/installpath.h"
#include "controls/retranslator.h"
#include "controls/transparentbutton.h"
#include "links/urlopener.h"
#include "services/picturebox.h"
#include "services/servicesettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace tonquil {

HelpWindow::HelpWindow(std::function<int()> bookId, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_bookId(std::move(bookId))
{
    setObjectName(QStringLiteral("Form3"));
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(8.25); // 11 pixels at 96 dpi
    setFont(font);
    resize(680, 320);

    // Both faces cover nearly the same area and are created before the buttons, which therefore
    // lie above them in the stacking order.
    spanishFace = new PictureBox(QStringLiteral(":/artwork/services/help_es.svg"), this);
    spanishFace->setObjectName(QStringLiteral("Image2"));
    spanishFace->setGeometry(1, -1, 679, 321);
    englishFace = new PictureBox(QStringLiteral(":/artwork/services/help_en.svg"), this);
    englishFace->setObjectName(QStringLiteral("Image1"));
    englishFace->setGeometry(0, -1, 679, 321);

    auto button = [this](const char *name, int x, int y, int w, int h, void (HelpWindow::*click)()) {
        auto *b = new TransparentButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, w, h);
        b->setShowsStates(true);
        connect(b, &QAbstractButton::clicked, this, click);
        return b;
    };
    videoChannelButton = button("JvTransparentButton5", 283, 160, 82, 22, &HelpWindow::openVideoChannel);
    closeButton = button("JvTransparentButton8", 531, 225, 83, 23, &HelpWindow::closeWindow);
    quickStartButton = button("JvTransparentButton1", 282, 99, 82, 22, &HelpWindow::openQuickStart);
    manualButton = button("JvTransparentButton3", 282, 130, 82, 23, &HelpWindow::openManual);
    // The buttons' words are part of the pictures: screen readers are told them.
    tonquil::keepTranslated(this, [this] {
        quickStartButton->setAccessibleName(tr("Quick start"));
        quickStartButton->setAccessibleDescription(tr("Opens the quick start guide"));
        manualButton->setAccessibleName(tr("Manual"));
        manualButton->setAccessibleDescription(tr("Opens the reader's manual"));
        videoChannelButton->setAccessibleName(tr("Video channel"));
        videoChannelButton->setAccessibleDescription(tr("Opens the course's video channel in the browser"));
        closeButton->setAccessibleName(tr("Close"));
        closeButton->setAccessibleDescription(tr("Closes the help window"));
    });

    tonquil::applyDialogDpiRule(this);
    tonquil::centreOnScreen(this, parent ? parent->screen() : nullptr);
    // The window itself has the keys at first: a key pressed to dismiss it opens nothing,
    // and a button takes Enter only once the user tabs to it.
    setFocus();
}

void HelpWindow::reject()
{
    closeWindow();
}

// Returns before the window closes. The event must be on the heap, because the queue takes
// ownership of it.
void HelpWindow::postCloseOk(HelpWindow *window)
{
    QCoreApplication::postEvent(window, new QEvent(CM_CLOSE));
}

void HelpWindow::postCloseCancel(HelpWindow *window)
{
    QCoreApplication::postEvent(window, new QEvent(CM_CLOSE2));
}

bool HelpWindow::showsEnglish() const
{
    return m_english;
}

void HelpWindow::showBookLanguage()
{
    // Without a callback the face is Spanish. Book 2 gives Spanish, book 3 English.
    m_english = m_bookId && m_bookId() > 2;
    // The unwanted face is lowered rather than the wanted one raised, since a raised picture would
    // cover the buttons and take their clicks.
    if (m_english)
        spanishFace->lower();
    else
        englishFace->lower();
}

void HelpWindow::showEvent(QShowEvent *event)
{
    // Chosen before the base class handles the showing, so a window reused for another book does
    // not appear with the old face.
    showBookLanguage();
    QDialog::showEvent(event);
}

void HelpWindow::openDocument(const QString &english, const QString &spanish) const
{
    // Folder and file name are joined as they stand, so the folder has to end with a separator.
    tonquil::openExternal(QUrl::fromLocalFile(tonquil::programDataFolder() + (m_english ? english : spanish)));
}

void HelpWindow::openQuickStart()
{
    openDocument(QStringLiteral("Tonquil_QuickStart.pdf"), QStringLiteral("Tonquil_InicioRapido.pdf"));
}

void HelpWindow::openManual()
{
    openDocument(QStringLiteral("Tonquil_Manual(en).pdf"), QStringLiteral("Tonquil_Manual(es).pdf"));
}

void HelpWindow::openVideoChannel()
{
    tonquil::openExternal(tonquil::serviceUrl(tonquil::servicekey::VideoChannelUrl));
}

void HelpWindow::closeWindow()
{
    // Calls done() and not reject(), which is overridden to come back here and would recurse
    // without end. The result is 2, not QDialog::Rejected (0), so finished() is emitted but
    // rejected() is not.
    done(mrCancel);
}

void HelpWindow::closeWithOk()
{
    // mrOk equals QDialog::Accepted (1), so this way of closing also emits accepted().
    done(mrOk);
}

void HelpWindow::closeWithCancel()
{
    done(mrCancel);
}

// The two close messages are consumed here; other events must go on to QDialog, or painting, keys
// and showEvent would stop working.
bool HelpWindow::event(QEvent *event)
{
    if (event->type() == CM_CLOSE) {
        closeWithOk();
        return true;
    }
    if (event->type() == CM_CLOSE2) {
        closeWithCancel();
        return true;
    }
    return QDialog::event(event);
}

} // namespace tonquil
