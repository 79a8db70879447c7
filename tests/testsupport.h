// Shared helpers of the test programs: isolated settings stores, temporary install folders.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// Points the per-user settings and data folders at a fresh temporary folder, so
// no test reads or writes the real user's files. Call before QApplication.
void isolateUserFolders();

// A small valid PDF of the given page count (pages of 1268 : 1800 unless sized).
QByteArray makePdf(int pages, double widthPt = 317, double heightPt = 450);

QString readFile(const QString &path);
QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);

} // namespace testsupport
