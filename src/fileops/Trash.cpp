/*
 * Moves entries into a trash laid out as files/ and info/ folders, and deletes folder trees.
 * moveToTrash() asks trashFor() for a trash on the entry's device, preferring the home trash under
 * the generic data location and otherwise a per-user trash at the volume's top, cached per device.
 * It claims a free name by creating the .trashinfo record exclusively, writes the path and date
 * into it, then renames the entry into files/. RemoveTree() deletes depth first.
 */
#include "fileops/Trash.h"

#include "base/FileIo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Trailing slashes are dropped, then a relative path is joined to the current directory; "/" stays
// "/".
QByteArray absolute(const QByteArray& path) {
    QByteArray result = path;
    while (result.size() > 1 && result.endsWith('/'))
        result.chop(1);
    if (result.startsWith('/')) return result;
    return QFile::encodeName(QDir::currentPath()) + '/' + result;
}

QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // No slash, or only the leading one, gives "/": "/a" has parent "/".
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray baseOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// A folder of ours, made when missing: a real folder (no link) owned by this user.
bool ownFolder(const QByteArray& path) {
    // An existing entry passes mkdir, then lstat refuses a link, a non-folder or another user's
    // folder.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid();
}

bool makePath(const QByteArray& path) {
    struct stat info {};
    // stat follows links, so a link to a folder counts as present; missing parents are made first,
    // recursively.
    if (::stat(path.constData(), &info) == 0) return S_ISDIR(info.st_mode);
    if (path != "/" && !makePath(parentOf(path))) return false;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

bool usableTrash(const QByteArray& trash) {
    return ownFolder(trash) && ownFolder(trash + "/files") && ownFolder(trash + "/info");
}

QByteArray infoRecord(const QByteArray& shownPath) {
    // The path is percent-encoded with slashes kept, and the date is local time in ISO form.
    return "[Trash Info]\nPath=" + shownPath.toPercentEncoding("/") +
           "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + "\n";
}

} // namespace

TTrash::TTrash() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty()) m_homeTrash = QFile::encodeName(data) + "/Trash";
}

QByteArray TTrash::trashFor(const QByteArray& path, dev_t device) {
    // Each device's answer is cached, an empty one too, so later entries on that device skip the
    // checks.
    const auto known = m_byDevice.constFind(device);
    if (known != m_byDevice.constEnd()) return *known;
    // The home trash counts only on the entry's own device, so the final rename stays on one file
    // system.
    QByteArray trash;
    struct stat info {};
    // The data home may not exist yet on a fresh account.
    if (!m_homeTrash.isEmpty() && makePath(parentOf(m_homeTrash)) && usableTrash(m_homeTrash) &&
        ::stat(m_homeTrash.constData(), &info) == 0 && info.st_dev == device)
        trash = m_homeTrash;
    else
        trash = volumeTrash(path, device);
    m_byDevice.insert(device, trash);
    return trash;
}

QByteArray TTrash::volumeTrash(const QByteArray& path, dev_t device) {
    // The top of the volume: the highest folder still on the entry's device.
    QByteArray top = parentOf(path);
    struct stat info {};
    // A failing stat also stops the climb; for /mnt/usb/a/b with /mnt on another device, top ends
    // at /mnt/usb.
    while (top != "/") {
        const QByteArray up = parentOf(top);
        if (::stat(up.constData(), &info) != 0 || info.st_dev != device) break;
        top = up;
    }
    // A volume at "/" gives an empty root, so the paths read "/.Trash" rather than "//.Trash".
    const QByteArray root = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(::getuid());
    // A shared .Trash counts only when it is a real sticky folder, never a link.
    const QByteArray shared = root + "/.Trash";
    if (::lstat(shared.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        (info.st_mode & S_ISVTX) && usableTrash(shared + '/' + uid))
        return shared + '/' + uid;
    const QByteArray own = root + "/.Trash-" + uid;
    return usableTrash(own) ? own : QByteArray();
}

TTrash::Result TTrash::moveToTrash(const QByteArray& path, QString* reason) {
    const QByteArray full = absolute(path);
    struct stat info {};
    if (::lstat(full.constData(), &info) != 0) {
        *reason = fileio::ErrorText(errno);
        return Result::Failed;
    }
    const QByteArray trash = trashFor(full, info.st_dev);
    if (trash.isEmpty()) return Result::NoTrash;

    // The home trash records absolute paths, a volume's trash paths below its top.
    QByteArray shown = full;
    if (trash != m_homeTrash) {
        // The top sits one level above .Trash-<uid> and two above .Trash/<uid>; only paths below
        // it become relative.
        const QByteArray top = trash.endsWith("/.Trash-" + QByteArray::number(::getuid()))
                                   ? parentOf(trash)
                                   : parentOf(parentOf(trash));
        if (top != "/" && full.startsWith(top + '/')) shown = full.mid(top.size() + 1);
    }
    const QByteArray base = baseOf(full);
    // Names run base, base.2, base.3 and so on; the exclusive create claims one, so two movers
    // never share it.
    for (int n = 1; n < 100000; ++n) {
        const QByteArray name = n == 1 ? base : base + '.' + QByteArray::number(n);
        const QByteArray infoPath = trash + "/info/" + name + ".trashinfo";
        const QByteArray filesPath = trash + "/files/" + name;
        fileio::UniqueFd record(
            ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!record.valid() && errno == EEXIST) continue;
        if (!record.valid()) return Result::NoTrash;
        struct stat taken {};
        // An entry already in files/ under that name still blocks it, so the fresh record is
        // dropped and the next name tried.
        if (::lstat(filesPath.constData(), &taken) == 0) {
            ::unlink(infoPath.constData());
            continue;
        }
        const QByteArray text = infoRecord(shown);
        const bool written = fileio::WriteAll(record.get(), text.constData(), text.size());
        if (written && ::rename(full.constData(), filesPath.constData()) == 0)
            return Result::Trashed;
        const int code = errno;
        ::unlink(infoPath.constData());
        // EXDEV or an unwritten record gives NoTrash without a reason; other rename errors give
        // Failed with their text.
        if (code == EXDEV || !written) return Result::NoTrash;
        *reason = fileio::ErrorText(code);
        return Result::Failed;
    }
    return Result::NoTrash;
}

bool RemoveTree(const QByteArray& path, QString* reason) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        *reason = fileio::ErrorText(errno);
        return false;
    }
    // lstat means a link to a folder is unlinked, never followed.
    if (S_ISDIR(info.st_mode)) {
        QList<QByteArray> names;
        if (DIR* folder = ::opendir(path.constData())) {
            while (const dirent* entry = ::readdir(folder)) {
                const QByteArray name(entry->d_name);
                if (name != "." && name != "..") names.append(name);
            }
            ::closedir(folder);
        } else {
            *reason = fileio::ErrorText(errno);
            return false;
        }
        // All names are read before any is removed; the first failure stops and leaves the rest in
        // place.
        for (const QByteArray& name : names)
            if (!RemoveTree(path + '/' + name, reason)) return false;
        if (::rmdir(path.constData()) == 0) return true;
    } else if (::unlink(path.constData()) == 0) {
        return true;
    }
    *reason = fileio::ErrorText(errno);
    return false;
}
