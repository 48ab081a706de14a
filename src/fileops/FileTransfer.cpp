/*
 * Carries out recursive copies and moves of files, folders and symbolic links given as byte paths,
 * reporting progress and overwrite questions through a TFileOpFeedback. copy and move enter
 * through guarded, which turns a Cancelled thrown anywhere in the recursion into m_cancelled and a
 * false result; later calls then return at once. File copies are staged and committed in batches
 * by flush, which then applies each new folder's mode and times, so finish or the destructor must
 * run for the last batch to land. Each failure is recorded with its path and reason and the walk
 * goes on; plan, when called first, fills the totals that progress counts against.
 */
#include "fileops/FileTransfer.h"

#include "base/FileIo.h"
#include "fileops/Trash.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Each copy_file_range call asks for up to 8 MiB, and progress is reported after every call.
constexpr size_t kChunk = 8 << 20;
// Copies put in place together after one sync: enough to make many small files cheap,
// few enough that a cancel or a crash loses little finished work.
constexpr size_t kBatchFiles = 512;
// A batch is also committed once its staged files add up to 256 MiB, whichever of the two limits
// comes first.
constexpr qint64 kBatchBytes = qint64(256) << 20;

// Whole seconds only; the nanoseconds of st_mtim are dropped.
QDateTime modifiedOf(const struct stat& info) {
    return QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec);
}

// The list skips "." and ".." and keeps readdir order. When the folder cannot be opened, the list
// is empty and *error holds errno; otherwise *error is 0.
QList<QByteArray> namesIn(const QByteArray& folder, int* error) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        *error = errno;
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.append(name);
    }
    ::closedir(dir);
    *error = 0;
    return names;
}

// The realpath result is freed here. The path is empty when it does not exist or cannot be
// resolved.
QByteArray realOf(const QByteArray& path) {
    QByteArray result;
    if (char* real = ::realpath(path.constData(), nullptr)) {
        result = real;
        std::free(real);
    }
    return result;
}

// "/a/b" gives "/a", while "/a" or a path without "/" gives "/".
QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The same device and inode mean the same file, even when reached through different paths or hard
// links.
bool sameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Counts the entry itself and, for regular files, its size. lstat means symbolic links are counted
// but not followed. Entries that cannot be read add nothing, and folders deeper than 256 levels
// are not descended into.
void plannedSize(const QByteArray& path, TFileOpFeedback::Progress& progress, int depth) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) return;
    ++progress.totalEntries;
    if (S_ISREG(info.st_mode)) progress.totalBytes += info.st_size;
    if (!S_ISDIR(info.st_mode) || depth > 256) return;
    int error = 0;
    for (const QByteArray& name : namesIn(path, &error))
        plannedSize(path + '/' + name, progress, depth + 1);
}

} // namespace

TFileTransfer::TFileTransfer(TFileOpFeedback& feedback, bool confirm)
    : m_feedback(feedback), m_confirm(confirm) {}

// Commits any staged copies still pending, so a transfer dropped without finish still lands its
// last batch.
TFileTransfer::~TFileTransfer() {
    finish();
}

void TFileTransfer::finish() {
    flush();
}

// The staged files are committed before each new folder gets its mode and times back. Putting
// files in a folder changes its times, and a folder made 0700 must stay writable until its
// contents are in. Returns false when any staged file failed to commit; those failures are
// recorded under their targets.
bool TFileTransfer::flush() {
    if (!m_pending.empty()) {
        // The user sees that the copies are being written to the device; a cancel now
        // stops what comes after, never what is already copied.
        m_progress.syncing = true;
        // A refusal during the sync only sets m_cancelled, so the commit below still runs and what
        // is already copied is kept.
        if (!m_feedback.progress(m_progress)) m_cancelled = true;
        m_progress.syncing = false;
    }
    const std::vector<fileio::CommitFailure> failed = fileio::CommitStaged(m_pending);
    for (const fileio::CommitFailure& failure : failed)
        fail(failure.target, fileio::ErrorText(failure.code));
    m_pending.clear();
    m_pendingBytes = 0;
    for (const FolderFix& fix : m_folderFixes) {
        ::chmod(fix.path.constData(), fix.mode);
        ::utimensat(AT_FDCWD, fix.path.constData(), fix.times, AT_SYMLINK_NOFOLLOW);
    }
    m_folderFixes.clear();
    return failed.empty();
}

// Adds every source tree's entries and sizes to the totals in m_progress.
void TFileTransfer::plan(const QList<QByteArray>& sources) {
    for (const QByteArray& source : sources)
        plannedSize(source, m_progress, 0);
}

// A rename that refuses to replace an existing target. EINVAL or ENOSYS from renameat2 means the
// flag is unsupported, and then an lstat check just before a plain rename takes its place. Any
// other failure leaves errno for moveEntry to read.
bool TFileTransfer::renameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: the closest equivalent is a check just before.
    struct stat info {};
    if (::lstat(to.constData(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

bool TFileTransfer::copy(const QByteArray& source, const QByteArray& target) {
    return guarded(false, source, target);
}

bool TFileTransfer::move(const QByteArray& source, const QByteArray& target) {
    return guarded(true, source, target);
}

// Nothing starts once cancelled. Cancelled thrown by report or mayReplace anywhere in the
// recursion unwinds to here and becomes a plain false.
bool TFileTransfer::guarded(bool move, const QByteArray& source, const QByteArray& target) {
    if (m_cancelled) return false;
    try {
        return move ? moveEntry(source, target) : copyEntry(source, target, false);
    } catch (const Cancelled&) {
        m_cancelled = true;
        return false;
    }
}

// Returns false so that callers can end with return fail(...).
bool TFileTransfer::fail(const QByteArray& path, const QString& reason) {
    m_failures.append({path, reason});
    return false;
}

// doneBytes is clamped to totalBytes, so a file that grew since plan cannot push progress past the
// total; without plan, totalBytes is 0 and doneBytes stays 0. A false from the feedback throws
// Cancelled.
void TFileTransfer::report(const QByteArray& current, bool syncing) {
    m_progress.current = current;
    m_progress.syncing = syncing;
    m_progress.doneBytes = qMin(m_progress.doneBytes, m_progress.totalBytes);
    if (!m_feedback.progress(m_progress)) throw Cancelled();
}

// Overwriting is always allowed without confirmation or after Yes to all. After No to all the
// question is skipped and the target kept. Each kept target counts in m_skipped, and Cancel
// throws.
bool TFileTransfer::mayReplace(const QByteArray& source, const struct stat& info,
                               const QByteArray& target, const struct stat& targetInfo) {
    if (!m_confirm || m_yesToAll) return true;
    if (!m_noToAll) {
        switch (m_feedback.askOverwrite({source, info.st_size, modifiedOf(info)},
                                        {target, targetInfo.st_size, modifiedOf(targetInfo)})) {
        case TFileOpFeedback::Overwrite::YesToAll:
            m_yesToAll = true;
            [[fallthrough]];
        case TFileOpFeedback::Overwrite::Yes:
            return true;
        case TFileOpFeedback::Overwrite::NoToAll:
            m_noToAll = true;
            break;
        case TFileOpFeedback::Overwrite::No:
            break;
        case TFileOpFeedback::Overwrite::Cancel:
            throw Cancelled();
        }
    }
    ++m_skipped;
    return false;
}

// asked is true when moveEntry has already put the overwrite question, so the callee does not ask
// again. Entries other than folders, links and regular files count as done and are refused with a
// reason from KindRefusal.
bool TFileTransfer::copyEntry(const QByteArray& source, const QByteArray& target, bool asked) {
    struct stat info {};
    if (::lstat(source.constData(), &info) != 0) return fail(source, fileio::ErrorText(errno));
    report(source);
    if (S_ISDIR(info.st_mode)) return copyFolder(source, info, target);
    if (S_ISLNK(info.st_mode)) return copyLink(source, info, target, asked);
    if (S_ISREG(info.st_mode)) return copyFile(source, info, target, asked);
    ++m_progress.doneEntries;
    return fail(source, fileio::KindRefusal(info.st_mode));
}

// copy_file_range is tried first; once it returns one of the listed errors, the copy switches for
// good to read and write through a 1 MiB buffer. A return of 0 means end of file. A cancel seen
// after a chunk sets m_cancelled and errno to ECANCELED instead of throwing, and copyFile turns
// that back into Cancelled.
bool TFileTransfer::writeData(int from, int to, const QByteArray& source) {
    bool plain = false;
    for (;;) {
        ssize_t got;
        if (!plain) {
            got = ::copy_file_range(from, nullptr, to, nullptr, kChunk, 0);
            if (got < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                            errno == EOPNOTSUPP || errno == EBADF)) {
                plain = true;
                continue;
            }
        } else {
            // The buffer is allocated on first use and reused for every later file.
            if (m_buffer.empty()) m_buffer.resize(1 << 20);
            got = ::read(from, m_buffer.data(), m_buffer.size());
            if (got > 0 && !fileio::WriteAll(to, m_buffer.data(), got)) return false;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        m_progress.doneBytes += got;
        try {
            report(source);
        } catch (const Cancelled&) {
            m_cancelled = true;
            errno = ECANCELED;
            return false;
        }
    }
}

// stat follows links, so a target that is a link to the source is caught as the same file. The
// staging callback writes the data, sets the source's access and modification times on the
// descriptor, and the source's permission bits are passed as the mode.
bool TFileTransfer::copyFile(const QByteArray& source, const struct stat& info,
                             const QByteArray& target, bool asked) {
    struct stat targetInfo {};
    if (::stat(target.constData(), &targetInfo) == 0) {
        if (sameEntry(info, targetInfo))
            return fail(source, QStringLiteral("It is the same file as the target."));
        if (S_ISDIR(targetInfo.st_mode))
            return fail(target, QStringLiteral("A folder of that name is in the way."));
        if (!asked && !mayReplace(source, info, target, targetInfo)) return false;
    }
    try {
        const fileio::UniqueFd from = fileio::OpenForReading(source);
        // Synced and renamed with its batch (flush), so the copy counts only once its data
        // is on the device.
        m_pending.push_back(fileio::Stage(
            target,
            [&](int to) {
                if (!writeData(from.get(), to, source)) return false;
                const struct timespec times[2] = {info.st_atim, info.st_mtim};
                ::futimens(to, times);
                return true;
            },
            int(info.st_mode & 07777)));
    } catch (const fileio::FileIoError& error) {
        // A FileIoError after a cancel is rethrown as Cancelled for guarded; any other one is
        // recorded with its errno reason when it has a code.
        if (m_cancelled) throw Cancelled();
        return fail(source, error.code() ? error.reason() : error.text());
    }
    // The file counts as done once staged, and the batch is committed as soon as either limit is
    // reached.
    m_pendingBytes += info.st_size;
    ++m_progress.doneEntries;
    if (m_pending.size() >= kBatchFiles || m_pendingBytes >= kBatchBytes) flush();
    return true;
}

bool TFileTransfer::copyLink(const QByteArray& source, const struct stat& info,
                             const QByteArray& target, bool asked) {
    // A link's st_size is the length of its text, so the buffer holds it plus one, with at least
    // 256 bytes.
    QByteArray pointee(qMax<qint64>(info.st_size, 255) + 1, '\0');
    const ssize_t length = ::readlink(source.constData(), pointee.data(), pointee.size());
    if (length < 0) return fail(source, fileio::ErrorText(errno));
    pointee.truncate(length);
    struct stat targetInfo {};
    if (::lstat(target.constData(), &targetInfo) == 0) {
        if (S_ISDIR(targetInfo.st_mode))
            return fail(target, QStringLiteral("A folder of that name is in the way."));
        if (!asked && !mayReplace(source, info, target, targetInfo)) return false;
    }
    // Made under a free name beside the target, then renamed over it in one step.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = parentOf(target) + "/.kor-link-" +
                                QByteArray::number(QRandomGenerator::global()->generate(), 16);
        if (::symlink(pointee.constData(), temp.constData()) != 0) {
            if (errno == EEXIST) continue;
            return fail(target, fileio::ErrorText(errno));
        }
        if (::rename(temp.constData(), target.constData()) != 0) {
            const int code = errno;
            ::unlink(temp.constData());
            return fail(target, fileio::ErrorText(code));
        }
        ++m_progress.doneEntries;
        return true;
    }
    return fail(target, fileio::ErrorText(EEXIST));
}

// The copy-into-itself check compares canonical paths and resolves the target's parent, as the
// target may not exist yet. Source /a/b and target /a/b/c give a target starting with "/a/b/",
// which is refused. The check is skipped when the source cannot be resolved.
bool TFileTransfer::copyFolder(const QByteArray& source, const struct stat& info,
                               const QByteArray& target) {
    const QByteArray realSource = realOf(source);
    const QByteArray realParent = realOf(parentOf(target));
    const QByteArray realTarget = realParent + '/' + target.mid(target.lastIndexOf('/') + 1);
    if (!realSource.isEmpty() &&
        (realTarget == realSource || realTarget.startsWith(realSource + '/')))
        return fail(source, QStringLiteral("A folder cannot be copied into itself."));

    // A new folder is made 0700 so its contents can be written, and flush later gives it the
    // source's mode and times through m_folderFixes. An existing folder is merged into and keeps
    // its own mode.
    bool made = false;
    struct stat targetInfo {};
    if (::lstat(target.constData(), &targetInfo) == 0) {
        if (!S_ISDIR(targetInfo.st_mode))
            return fail(target, QStringLiteral("A file of that name is in the way."));
    } else if (::mkdir(target.constData(), 0700) == 0) {
        made = true;
    } else {
        return fail(target, fileio::ErrorText(errno));
    }
    int error = 0;
    const QList<QByteArray> names = namesIn(source, &error);
    if (error) return fail(source, fileio::ErrorText(error));
    bool complete = true;
    // Every entry is tried even after a failure; the call comes before && so it is not skipped.
    for (const QByteArray& name : names)
        complete = copyEntry(source + '/' + name, target + '/' + name, false) && complete;
    if (made) m_folderFixes.push_back({target, info.st_mode & 07777, {info.st_atim, info.st_mtim}});
    ++m_progress.doneEntries;
    return complete;
}

// A rename that refuses to replace is tried first; on success the whole subtree has moved, and it
// is measured at the target to advance progress. EXDEV means another file system, so the move
// becomes a copy then a removal. EEXIST means the target appeared, so it is looked up again.
bool TFileTransfer::moveEntry(const QByteArray& source, const QByteArray& target) {
    struct stat info {};
    if (::lstat(source.constData(), &info) != 0) return fail(source, fileio::ErrorText(errno));
    report(source);
    struct stat targetInfo {};
    bool exists = ::lstat(target.constData(), &targetInfo) == 0;
    if (!exists) {
        if (renameNoReplace(source, target)) {
            TFileOpFeedback::Progress moved;
            plannedSize(target, moved, 0);
            m_progress.doneBytes += moved.totalBytes;
            m_progress.doneEntries += moved.totalEntries;
            return true;
        }
        if (errno == EXDEV) return moveAcross(source, target, false);
        if (errno != EEXIST) return fail(source, fileio::ErrorText(errno));
        exists = ::lstat(target.constData(), &targetInfo) == 0;
        if (!exists) return fail(source, fileio::ErrorText(EEXIST));
    }
    if (sameEntry(info, targetInfo))
        return fail(source, QStringLiteral("It is the same file as the target."));
    const bool folder = S_ISDIR(info.st_mode);
    if (folder != S_ISDIR(targetInfo.st_mode))
        return fail(target, folder ? QStringLiteral("A file of that name is in the way.")
                                   : QStringLiteral("A folder of that name is in the way."));
    if (folder) {
        // Both are folders: the source's entries join the target's.
        int error = 0;
        const QList<QByteArray> names = namesIn(source, &error);
        if (error) return fail(source, fileio::ErrorText(error));
        bool complete = true;
        for (const QByteArray& name : names)
            complete = moveEntry(source + '/' + name, target + '/' + name) && complete;
        ++m_progress.doneEntries;
        // The source folder is removed only when all of its entries moved; otherwise it stays with
        // what is left in it.
        if (complete && ::rmdir(source.constData()) != 0)
            return fail(source, fileio::ErrorText(errno));
        return complete;
    }
    // The user is asked once here, and moveAcross gets asked as true, so copyEntry does not ask
    // again.
    if (!mayReplace(source, info, target, targetInfo)) return false;
    if (::rename(source.constData(), target.constData()) == 0) {
        m_progress.doneBytes += S_ISREG(info.st_mode) ? info.st_size : 0;
        ++m_progress.doneEntries;
        return true;
    }
    if (errno == EXDEV) return moveAcross(source, target, true);
    return fail(source, fileio::ErrorText(errno));
}

// asked passes on whether the overwrite question was already answered for this target.
bool TFileTransfer::moveAcross(const QByteArray& source, const QByteArray& target, bool asked) {
    // The source goes only once all of it has arrived.
    if (!copyEntry(source, target, asked) || !flush()) return false;
    QString reason;
    // flush has already committed the copy, so when RemoveTree fails, both copies remain and the
    // failure is recorded at the source.
    if (!RemoveTree(source, &reason))
        return fail(source, QStringLiteral("It was copied, but the original could not be "
                                           "removed: %1")
                                .arg(reason));
    return true;
}
