#pragma once
// Putting a downloaded program in place of the running one, without ever leaving
// the user with no program or a broken one.
//
// check() refuses, before anything is touched, bytes that are empty, shorter or
// longer than the database holds, or not an executable for this computer, and a
// folder the program may not write. swapIn() writes the new file beside the
// executable (same file system), flushes it to disk, gives it the executable's
// mode bits, and then swaps by two renames: the running file to
// "Update/<name>.old" (replacing an earlier one), the new file to the
// executable's path. When the second rename fails the first is undone; a failed
// step leaves the previous executable where it was, byte for byte. The running
// process keeps its program in memory (a rename does not disturb it).

#include <QByteArray>
#include <QString>

namespace admin {

// The file-system calls of an install. Tests replace one to make it fail.
class InstallDisk {
public:
    virtual ~InstallDisk() = default;
    // each returns false and says why (the system's text) when it fails
    virtual bool makeDir(const QString& path, QString* why);
    // a new file (an old one of that name is removed first) with all the bytes,
    // the mode bits, flushed to disk
    virtual bool writeFile(const QString& path, const QByteArray& bytes, unsigned mode, QString* why);
    virtual bool rename(const QString& from, const QString& to, QString* why);
    virtual void remove(const QString& path);
    virtual void removeDir(const QString& path);
    // flushes a folder's entries (the renames) to disk
    virtual void syncDir(const QString& path);
    // whether this process may create and rename files in the folder
    virtual bool writableDir(const QString& path);
};

class Installer {
public:
    // executable: the path of the running program as captured at start-up
    explicit Installer(const QString& executable, InstallDisk* disk = nullptr);

    const QString& executable() const { return exe_; }
    QString folder() const;
    QString updateFolder() const;  // "Update" beside the executable
    QString oldPath() const;       // "Update/<name>.old"
    QString newPath() const;       // "<name>.new" beside the executable

    // "" when the payload may replace the executable; otherwise the message for the
    // user. Changes nothing.
    QString check(const QByteArray& payload, qint64 storedLength) const;

    // Puts the payload at the executable's path and the previous file at oldPath().
    // false (with the reason) leaves the previous executable in place.
    bool swapIn(const QByteArray& payload, QString* why);

    // After a successful swapIn, when a later step failed: the previous executable
    // back at its path. false when that failed too (the reason in why).
    bool undo(QString* why);

private:
    InstallDisk& disk() const;

    QString exe_;
    InstallDisk* disk_;
};

}  // namespace admin
