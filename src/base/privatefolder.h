// A folder only this user can reach, held open so that what is done in it stays in it, whatever becomes of its name.
#pragma once

#include <QString>

namespace tonquil {

class PrivateFolder
{
public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    // Creates path when missing and holds it open; refuses, with the reason, a link,
    // anything but a folder, another user's folder and one that others may enter.
    bool open(const QString &path, QString *error);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // The held folder's descriptor, for the *at() calls; -1 when none is held.
    int handle() const { return m_fd; }
    QString path() const { return m_path; }

    // A path to name inside the held folder itself, through this process's descriptor:
    // a folder put in its place later is not the one reached. Valid while it is held.
    QString heldEntryPath(const QString &name) const;

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace tonquil
