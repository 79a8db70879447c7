// The help window: quick start, manual and video channel, with a face in the book's language.
#pragma once

#include <QDialog>
#include <QEvent>
#include <functional>

namespace tonquil {

class PictureBox;
class TransparentButton;

class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    enum ModalResult { mrOk = 1, mrCancel = 2 };
    // The two window messages that close the window: with OK, and with Cancel.
    static constexpr QEvent::Type CM_CLOSE = QEvent::Type(QEvent::User + 1);
    static constexpr QEvent::Type CM_CLOSE2 = QEvent::Type(QEvent::User + 2);

    // bookId tells the loaded book at each showing (above 2: English).
    explicit HelpWindow(std::function<int()> bookId, QWidget *parent = nullptr);

    // How other code of the program sends those messages: posted, handled in the window's loop.
    static void postCloseOk(HelpWindow *window);
    static void postCloseCancel(HelpWindow *window);

    bool showsEnglish() const;
    void showBookLanguage();
    void openQuickStart();
    void openManual();
    void openVideoChannel();
    void closeWindow();

    PictureBox *spanishFace = nullptr; // Spanish face
    PictureBox *englishFace = nullptr; // English face
    TransparentButton *videoChannelButton = nullptr;
    TransparentButton *closeButton = nullptr;
    TransparentButton *quickStartButton = nullptr;
    TransparentButton *manualButton = nullptr;

    // Escape closes the window as its close button does.
    void reject() override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void closeWithOk();
    void closeWithCancel();
    void openDocument(const QString &english, const QString &spanish) const;
    std::function<int()> m_bookId;
    bool m_english = true;
};

} // namespace tonquil
