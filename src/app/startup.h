// The start of the reader: one instance, the splash, the style, the long-lived windows in order.
#pragma once

#include "settings/interfacelanguage.h"

#include <QMessageBox>
#include <memory>

namespace tonquil {
class MainWindow;
class SplashWindow;
class SettingsWindow;
class BookDatabase;
class BookSession;
class PdfDocument;

class SingleInstance;

// The long-lived objects of one run, created in their fixed order and destroyed in reverse.
class Reader
{
public:
    Reader();
    ~Reader();

    // Style, database, book (opening on a worker from here on), splash, settings window,
    // main window. False when the start ended with a message to the user. On true the
    // book is open; the main window replaces the splash once the splash's pause is over,
    // at once without one.
    bool start();
    // A message of the start, visible and answerable above the splash.
    void showStartMessage(const QString &text, QMessageBox::Icon icon);
    bool stopped = false; // the start failed
    bool terminating = false; // a stop was asked for: the start ends without a word

    InterfaceLanguage language; // outlives every window
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<SettingsWindow> config;
    std::unique_ptr<BookDatabase> database;
    std::unique_ptr<PdfDocument> document;
    std::unique_ptr<BookSession> book;
    std::unique_ptr<MainWindow> mainForm;
};

int runReader(int argc, char **argv);

} // namespace tonquil
