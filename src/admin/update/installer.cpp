/*
 * Replaces a program's executable with new bytes through renames within its folder, and can
 * reverse the last of them. InstallDisk wraps the POSIX calls and reports each failure as "path:
 * reason". Installer reaches it through disk(), which uses the injected one or a single static
 * real one. Every path derives from the executable: the new file sits beside it as name.new, the
 * previous one moves into the Update subfolder as name.old. check is meant to pass before swapIn,
 * and undo follows a successful swapIn.
 */
#include "admin/update/installer.h"

#include "admin/update/elfcheck.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace admin {
namespace {

QString systemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

}  // namespace

// ---- InstallDisk: the real calls ----------------------------------------------

bool InstallDisk::makeDir(const QString& path, QString* why)
{
    // 0755 is filtered by the umask; an existing folder makes this call fail with that error.
    if (::mkdir(native(path).constData(), 0755) == 0) return true;
    *why = QStringLiteral("%1: %2").arg(path, systemText(errno));
    return false;
}

bool InstallDisk::writeFile(const QString& path, const QByteArray& bytes, unsigned mode, QString* why)
{
    const QByteArray name = native(path);
    ::unlink(name.constData());  // a leftover of an interrupted attempt
    // After the unlink, O_EXCL creates the name afresh and never opens an existing file or link.
    // Mode 0600 keeps the file without execute bits until fchmod runs after the last byte.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = QStringLiteral("%1: %2").arg(path, systemText(errno));
        return false;
    }
    const char* d = bytes.constData();
    qsizetype left = bytes.size();
    int err = 0;
    // Loops over partial writes and retries on EINTR; a zero return counts as EIO so the loop
    // cannot spin.
    while (left > 0 && !err) {
        const ssize_t n = ::write(fd, d, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : EIO;
        else {
            d += n;
            left -= n;
        }
    }
    // Permissions, flush to disk and close are each checked; only the first error is kept, and
    // close runs in every case.
    if (!err && ::fchmod(fd, mode_t(mode)) != 0) err = errno;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err) return true;
    ::unlink(name.constData());
    *why = QStringLiteral("%1: %2").arg(path, systemText(err));
    return false;
}

bool InstallDisk::rename(const QString& from, const QString& to, QString* why)
{
    // rename replaces an existing target in one step within one file system.
    if (::rename(native(from).constData(), native(to).constData()) == 0) return true;
    *why = QStringLiteral("%1 -> %2: %3").arg(from, to, systemText(errno));
    return false;
}

void InstallDisk::remove(const QString& path) { ::unlink(native(path).constData()); }

void InstallDisk::removeDir(const QString& path) { ::rmdir(native(path).constData()); }

void InstallDisk::syncDir(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Directory syncs are best effort: failures to open or flush are ignored.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Creating or renaming entries needs both write and search permission on the folder.
bool InstallDisk::writableDir(const QString& path) { return ::access(native(path).constData(), W_OK | X_OK) == 0; }

// ---- Installer -------------------------------------------------------------------

Installer::Installer(const QString& executable, InstallDisk* disk) : exe_(executable), disk_(disk) {}

InstallDisk& Installer::disk() const
{
    static InstallDisk real;
    // One real InstallDisk, shared by all installers, serves whenever none was injected.
    return disk_ ? *disk_ : real;
}

QString Installer::folder() const { return QFileInfo(exe_).absolutePath(); }

QString Installer::updateFolder() const { return QDir(folder()).filePath(QStringLiteral("Update")); }

QString Installer::oldPath() const { return QDir(updateFolder()).filePath(QFileInfo(exe_).fileName() + QStringLiteral(".old")); }

QString Installer::newPath() const { return QDir(folder()).filePath(QFileInfo(exe_).fileName() + QStringLiteral(".new")); }

QString Installer::check(const QByteArray& payload, qint64 storedLength) const
{
    // The checks run from the bytes to the disk, and none of them changes a file.
    if (payload.isEmpty() || storedLength <= 0)
        return QStringLiteral("The offered version holds no program file; nothing has been changed.");
    // Example: 1000 bytes arriving for a stored length of 1200 give "incomplete (1000 of 1200
    // bytes)".
    if (payload.size() != storedLength)
        return QStringLiteral("The program file arrived incomplete (%1 of %2 bytes); nothing has been changed.")
            .arg(payload.size())
            .arg(storedLength);
    const QString kind = notRunnableHere(payload.left(64));
    if (!kind.isEmpty()) return kind + QStringLiteral(" Nothing has been changed.");
    const QFileInfo exe(exe_);
    if (!exe.isFile())
        return QStringLiteral("The program's own file %1 cannot be found; nothing has been changed.").arg(exe_);
    if (!disk().writableDir(folder()))
        return QStringLiteral("The program may not write its folder %1, so it cannot update itself there; "
                              "nothing has been changed. Install the new version the way this one was installed.")
            .arg(folder());
    // An existing Update entry must be a writable folder; a missing one is created by swapIn.
    const QFileInfo update(updateFolder());
    if (update.exists() && !update.isDir())
        return QStringLiteral("%1 is not a folder, so the previous version cannot be kept there; nothing has been changed.")
            .arg(updateFolder());
    if (update.exists() && !disk().writableDir(updateFolder()))
        return QStringLiteral("The program may not write the folder %1; nothing has been changed.").arg(updateFolder());
    return {};
}

bool Installer::swapIn(const QByteArray& payload, QString* why)
{
    struct stat st {};
    if (::stat(native(exe_).constData(), &st) != 0) {
        *why = QStringLiteral("%1: %2").arg(exe_, systemText(errno));
        return false;
    }
    // The new file takes the old one's permission bits without the file type: a mode of 0755 stays
    // 0755.
    const unsigned mode = st.st_mode & 0777;
    // Remembered so that giveUp removes the Update folder only when this call created it.
    const bool madeFolder = !QFileInfo::exists(updateFolder());
    if (madeFolder && !disk().makeDir(updateFolder(), why)) return false;
    auto giveUp = [&] {
        disk().remove(newPath());
        if (madeFolder) disk().removeDir(updateFolder());
        return false;
    };
    if (!disk().writeFile(newPath(), payload, mode, why)) return giveUp();
    // From here until the next rename the program's name is free and the old file sits in Update.
    if (!disk().rename(exe_, oldPath(), why)) return giveUp();
    if (!disk().rename(newPath(), exe_, why)) {
        QString back;
        if (!disk().rename(oldPath(), exe_, &back)) {
            *why += QStringLiteral("\rThe previous program could not be put back either (%1); it is at %2.").arg(back, oldPath());
            return false;  // the new file stays: it is the only complete program left beside the folder
        }
        return giveUp();
    }
    // Both folders lost or gained an entry, so both are synced for the renames to persist.
    disk().syncDir(updateFolder());
    disk().syncDir(folder());
    return true;
}

bool Installer::undo(QString* why)
{
    // Renames the kept copy over the new program, replacing it in one step.
    if (!disk().rename(oldPath(), exe_, why)) return false;
    disk().syncDir(folder());
    return true;
}

}  // namespace admin
