/*
 * Reads and replaces users' files by raw byte paths through POSIX calls, and reports each failure
 * as a FileIoError whose message is built from a pattern, the decoded path and the errno text. To
 * replace a file, stage writes the new content to a temporary file beside the resolved target; the
 * caller then renames it over the target and syncs the folder. When the folder refuses a new file,
 * or a rename would part the file from its hard links, stage switches to replaceInPlace. That path
 * first keeps the old content in the private temp folder so a failed write can be undone.
 * Stage/CommitStaged and StageAt/CommitStagedAt split the same two halves for batches and sync
 * each file system once; CopyContent copies by reflink, copy_file_range or pread/write and keeps
 * holes.
 */
#include "base/FileIo.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fileio {

namespace {

// Raw path bytes are decoded with Qt's local file-name encoding, for messages only.
QString shown(const QByteArray& path) {
    return QFile::decodeName(path);
}

[[noreturn]] void fail(const char* pattern, const QByteArray& path, int code,
                       const QString& reason) {
    // The pattern's %1 receives the shown path and %2 the reason; code 0 marks a refused file kind
    // rather than an errno.
    throw FileIoError(QString::fromLatin1(pattern).arg(shown(path), reason), path, code, reason);
}

[[noreturn]] void cannotOpen(const QByteArray& path, int code) {
    fail("Cannot open file \"%1\". %2", path, code, ErrorText(code));
}

[[noreturn]] void cannotCreate(const QByteArray& path, int code) {
    fail("Cannot create file \"%1\". %2", path, code, ErrorText(code));
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // The trailing slash is kept so that names can be appended; a bare name gives an empty folder,
    // which callers treat as the current directory.
    return slash >= 0 ? path.left(slash + 1) : QByteArray();
}

// Where a symbolic link points: the file that is really replaced.
QByteArray resolved(const QByteArray& path) {
    QByteArray target = path;
    // realpath resolves every link but needs an existing file, so for a new file the path is used
    // as given.
    if (char* real = ::realpath(path.constData(), nullptr)) {
        target = real;
        std::free(real);
    }
    return target;
}

// These errors mean copy_file_range cannot serve this pair of descriptors, so the copy switches to
// reading and writing instead of failing.
bool kernelCopyUnsupported(int error) {
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL ||
           error == EBADF || error == EPERM;
}

// Copies `count` bytes at `offset` onto the same offset; returns the bytes copied (fewer
// where the source ends), or -1.
qint64 copyRange(int from, int to, qint64 offset, qint64 count) {
    std::vector<char> buffer;
    bool kernel = true;
    qint64 done = 0;
    while (done < count) {
        // Each call moves at most 1 GiB (1 << 30 bytes).
        const qint64 want = std::min<qint64>(count - done, 1 << 30);
        ssize_t got;
        if (kernel) {
            loff_t in = offset + done, out = offset + done;
            // Explicit offsets copy to the same place and leave both descriptors' positions
            // untouched.
            got = ::copy_file_range(from, &in, to, &out, size_t(want), 0);
            // Some file systems report 0 instead of an error; a plain read decides the end.
            if ((got < 0 && kernelCopyUnsupported(errno)) || got == 0) {
                kernel = false;
                // The same range is retried with pread; done is unchanged.
                continue;
            }
        } else {
            // The 1 MiB buffer is allocated only once the fallback is actually needed.
            if (buffer.empty()) buffer.resize(1 << 20);
            got = ::pread(from, buffer.data(), size_t(std::min<qint64>(want, buffer.size())),
                          offset + done);
            // A zero read means the source ended early: asked for 100 bytes from a source holding
            // 60, the copy returns 60.
            if (got == 0) return done;
            // The bytes are written at the same offset, so ranges the caller skips stay holes in
            // the target.
            if (got > 0 &&
                (::lseek(to, offset + done, SEEK_SET) < 0 || !WriteAll(to, buffer.data(), got)))
                return -1;
        }
        // EINTR from either path retries the chunk.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        done += got;
    }
    return done;
}

// Where no new file may take the target's place, the target itself is written, its old
// content kept aside so that a failed write can be undone.
void replaceInPlace(const QByteArray& path, const QByteArray& target, const Writer& write) {
    // The backup lives in the private folder because the target's own folder refuses new files.
    const QString scratch = PrivateTempDir();
    if (scratch.isEmpty()) cannotCreate(path, EACCES);
    // mkostemp fills in XXXXXX in place, so backupName holds the real name afterwards for the
    // unlink and the message.
    QByteArray backupName = QFile::encodeName(scratch) + "kor-old-XXXXXX";
    UniqueFd backup(::mkostemp(backupName.data(), O_CLOEXEC));
    if (!backup.valid()) cannotCreate(path, errno);
    // This removes the backup on every early exit; the descriptor itself is closed by UniqueFd.
    const auto dropBackup = [&] { ::unlink(backupName.constData()); };

    // The target is already resolved, so O_NOFOLLOW refuses a link found here. O_NONBLOCK keeps
    // the open from waiting on a non-regular file, which the fstat below refuses.
    UniqueFd file(::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!file.valid()) {
        const int code = errno;
        dropBackup();
        cannotCreate(path, code);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        dropBackup();
        fail("Cannot create file \"%1\". %2", path, 0, KindRefusal(info.st_mode));
    }
    // The backup is synced before the target is truncated, so the old content is on disk before
    // the target loses it.
    if (CopyContent(file.get(), backup.get()) < 0 || ::fsync(backup.get()) != 0) {
        const int code = errno;
        dropBackup();
        cannotCreate(path, code);
    }
    // The Writer writes at the descriptor's position, hence the rewind to 0 before truncating.
    const bool written = ::lseek(file.get(), 0, SEEK_SET) == 0 && ::ftruncate(file.get(), 0) == 0 &&
                         write(file.get()) && ::fsync(file.get()) == 0;
    if (written) {
        dropBackup();
        return;
    }
    // errno is saved before the restore calls can overwrite it.
    const int code = errno;
    const bool restored = ::ftruncate(file.get(), 0) == 0 &&
                          ::lseek(file.get(), 0, SEEK_SET) == 0 &&
                          CopyContent(backup.get(), file.get()) >= 0 && ::fsync(file.get()) == 0;
    // When the restore also fails, the backup is kept and its name goes into the message so the
    // old content can still be recovered.
    if (!restored)
        throw FileIoError(
            QStringLiteral("Cannot create file \"%1\". %2 The old content is kept in \"%3\".")
                .arg(shown(path), ErrorText(code), shown(backupName)),
            path, code, ErrorText(code));
    dropBackup();
    // After a successful restore the file is as before and the original write error is reported.
    cannotCreate(path, code);
}

// When a file may be written in place rather than replaced by a new one under its name.
enum class InPlace {
    Never,           // always staged beside it, for a later rename
    WhereNoNewFile,  // only where the folder refuses a new file
    WhereLinksShare, // also where other hard links share the file's content
};

// Returns {temp, target}, or an empty temp when the file was already written in place and nothing
// is left to rename.
Staged stage(const QByteArray& rawPath, const Writer& write, int mode, InPlace inPlace) {
    // The resolved target is written, so a symbolic link stays and the file it points to is
    // replaced.
    const QByteArray target = resolved(rawPath);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        fail("Cannot create file \"%1\". %2", rawPath, 0, KindRefusal(old.st_mode));
    // A rename would replace even a read-only file whose folder is writable, so write permission
    // is checked on the file itself first.
    if (exists && ::access(target.constData(), W_OK) != 0) cannotCreate(rawPath, errno);
    // A new file renamed over one with other hard links would part it from them.
    if (inPlace == InPlace::WhereLinksShare && exists && old.st_nlink > 1) {
        replaceInPlace(rawPath, target, write);
        return {QByteArray(), target};
    }

    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    QByteArray temp = folderOf(target) + ".kor-save-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        // Only an existing file whose folder refuses creation (EACCES or EPERM) falls back to
        // writing in place; a new file has nothing to write into.
        if (inPlace != InPlace::Never && exists && (code == EACCES || code == EPERM)) {
            replaceInPlace(rawPath, target, write);
            return {QByteArray(), target};
        }
        cannotCreate(rawPath, code);
    }
    mode_t bits;
    // An explicit mode keeps only the nine permission bits; copying the owner is attempted and a
    // failure is ignored.
    if (mode >= 0) {
        bits = mode_t(mode) & 0777;
        if (exists) (void)!::fchown(fd, old.st_uid, old.st_gid);
    } else if (exists) {
        // The set-id and sticky bits are kept only when the ownership could be copied: a 04755
        // file whose fchown fails gets 0755.
        bits = old.st_mode & 07777;
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) bits &= 0777; // no set-id bits for others
    } else {
        // The umask can only be read by setting it, so it is restored at once: a umask of 022
        // gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        bits = 0666 & ~mask;
    }
    // mkostemp creates the file as 0600, and the final bits are applied before any data is
    // written.
    const bool written = ::fchmod(fd, bits) == 0 && write(fd);
    // The write's errno is kept because close may change it.
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        // A failed write reports its own errno; a close that fails after a good write reports
        // close's errno.
        const int code = written ? errno : writeError;
        ::unlink(temp.constData());
        cannotCreate(rawPath, code);
    }
    return {temp, target};
}

void syncFolder(const QByteArray& folderPath) {
    // An empty folder means the current directory, matching what folderOf gives for a bare name.
    UniqueFd folder(::open(folderPath.isEmpty() ? "." : folderPath.constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
}

} // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Self-move is a no-op; otherwise the old descriptor is closed before the new one is taken.
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (m_fd >= 0) ::close(m_fd);
}

// Ownership passes to the caller, and the destructor will no longer close the descriptor.
int UniqueFd::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

QString ErrorText(int code) {
    return QString::fromLocal8Bit(strerror(code));
}

// A regular file gives an empty reason, and callers treat that as no refusal.
QString KindRefusal(unsigned mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return QStringLiteral("It is a folder.");
    if (S_ISFIFO(mode)) return QStringLiteral("It is a named pipe (FIFO).");
    if (S_ISSOCK(mode)) return QStringLiteral("It is a socket.");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("It is a device.");
    return QStringLiteral("It is not a regular file.");
}

UniqueFd OpenForReading(const QByteArray& rawPath) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
    int fd;
    // The open is retried only when a signal interrupted it.
    do
        fd = ::open(rawPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        struct stat info {};
        // A socket cannot be opened at all: say what it is rather than "no such device".
        if (code == ENXIO && ::stat(rawPath.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            fail("Cannot open file \"%1\". %2", rawPath, 0, KindRefusal(info.st_mode));
        cannotOpen(rawPath, code);
    }
    UniqueFd file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) cannotOpen(rawPath, errno);
    if (!S_ISREG(info.st_mode))
        fail("Cannot open file \"%1\". %2", rawPath, 0, KindRefusal(info.st_mode));
    // Once the file is known to be regular, O_NONBLOCK is cleared so later reads behave normally;
    // if the flags cannot be read, they are left as they are.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return file;
}

QByteArray ReadWhole(const QByteArray& rawPath, qint64 limit) {
    UniqueFd file;
    try {
        file = OpenForReading(rawPath);
    } catch (const FileIoError& error) {
        // It exists but holds no stream of bytes to load.
        if (error.code() != 0) throw;
        fail("Failed to Load Stream \"%1\". %2", rawPath, 0, error.reason());
    }
    struct stat info {};
    ::fstat(file.get(), &info);
    // The size from fstat refuses a file early: a 300 MB file with a 256 MB limit reads "300 MB,
    // more than 256 MB", since >> 20 truncates to whole MB.
    if (info.st_size > limit)
        throw FileIoError(QStringLiteral("\"%1\" is too large to load: %2 MB, more than %3 MB.")
                              .arg(shown(rawPath))
                              .arg(qint64(info.st_size) >> 20)
                              .arg(limit >> 20),
                          rawPath, EFBIG, QStringLiteral("The file is too large."));
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    std::vector<char> buffer(1 << 20);
    // Read at most one byte past the limit: a file that grows meanwhile is still refused.
    while (bytes.size() <= limit) {
        // Reads never go past limit + 1: with a limit of 10 and 8 bytes read, want is 3, and if
        // all 3 arrive the size of 11 ends the loop.
        const size_t want = size_t(qMin<qint64>(qint64(buffer.size()), limit + 1 - bytes.size()));
        const ssize_t got = ::read(file.get(), buffer.data(), want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail("Failed to Load Stream \"%1\". %2", rawPath, errno, ErrorText(errno));
        if (got == 0) return bytes;
        bytes.append(buffer.data(), got);
    }
    // This is reached only when more than limit bytes were read.
    fail("Failed to Load Stream \"%1\". %2", rawPath, EFBIG, ErrorText(EFBIG));
}

Staged Stage(const QByteArray& rawPath, const Writer& write, int mode) {
    // Unlike Replace, a hard-linked target is still replaced by a new file here.
    return stage(rawPath, write, mode, InPlace::WhereNoNewFile);
}

std::vector<CommitFailure> CommitStaged(const std::vector<Staged>& staged) {
    // Each folder is opened once: one sync per file system through it, and after the
    // renames one sync of the folder itself, so the renames reach the disk too.
    std::vector<std::pair<QByteArray, UniqueFd>> folders;
    std::vector<dev_t> synced;
    for (const Staged& file : staged) {
        const QByteArray folder = folderOf(file.target);
        // Files already written in place need no commit, and a folder that is already open is
        // skipped.
        if (file.temp.isEmpty() ||
            std::any_of(folders.begin(), folders.end(),
                        [&folder](const auto& open) { return open.first == folder; }))
            continue;
        UniqueFd fd(::open(folder.isEmpty() ? "." : folder.constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        // One syncfs per device pushes every staged file's data on that file system to disk,
        // instead of an fsync per file.
        if (fd.valid() && ::fstat(fd.get(), &info) == 0 &&
            std::find(synced.begin(), synced.end(), info.st_dev) == synced.end()) {
            ::syncfs(fd.get());
            synced.push_back(info.st_dev);
        }
        folders.emplace_back(folder, std::move(fd));
    }
    std::vector<CommitFailure> failures;
    for (const Staged& file : staged) {
        if (file.temp.isEmpty()) continue;
        // A failed rename does not stop the others; each failure is reported and its temporary
        // file removed.
        if (::rename(file.temp.constData(), file.target.constData()) != 0) {
            failures.push_back({file.target, errno});
            ::unlink(file.temp.constData());
        }
    }
    // The folders are synced after all renames so the new names themselves reach the disk.
    for (const auto& open : folders)
        if (open.second.valid()) ::fsync(open.second.get());
    return failures;
}

QByteArray StageAt(int folderFd, const Writer& write, unsigned mode) {
    UniqueFd fd;
    QByteArray temp;
    while (!fd.valid()) {
        // A random base-36 name is tried with O_EXCL and retried on EEXIST; any other error
        // returns empty with openat's errno.
        temp = ".kor-save-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = UniqueFd(::openat(folderFd, temp.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode)));
        if (!fd.valid() && errno != EEXIST) return {};
    }
    const bool written = write(fd.get());
    const int code = errno;
    // The descriptor is released before closing so UniqueFd does not close it a second time.
    if (::close(fd.release()) == 0 && written) return temp;
    ::unlinkat(folderFd, temp.constData(), 0);
    errno = written ? errno : code;
    return {};
}

std::vector<int> CommitStagedAt(const std::vector<StagedAt>& staged) {
    std::vector<dev_t> synced;
    std::vector<int> folders;
    for (const StagedAt& file : staged) {
        // Each folder descriptor is handled once, and each device is synced once.
        if (std::find(folders.begin(), folders.end(), file.folderFd) != folders.end()) continue;
        folders.push_back(file.folderFd);
        struct stat info {};
        if (::fstat(file.folderFd, &info) == 0 &&
            std::find(synced.begin(), synced.end(), info.st_dev) == synced.end()) {
            ::syncfs(file.folderFd);
            synced.push_back(info.st_dev);
        }
    }
    std::vector<int> codes;
    codes.reserve(staged.size());
    for (const StagedAt& file : staged) {
        const int from = file.folderFd;
        const char* temp = file.temp.constData();
        const char* name = file.name.constData();
        // Without replace, RENAME_NOREPLACE fails with EEXIST when the name is taken, so an
        // existing file stays.
        int moved = file.replace ? ::renameat(from, temp, from, name)
                                 : ::renameat2(from, temp, from, name, RENAME_NOREPLACE);
        // File systems without that flag: a hard link refuses an existing name as well.
        if (moved != 0 && !file.replace && errno == EINVAL) {
            // linkat also refuses an existing name; on success the temporary name is removed,
            // leaving the file only under its new name.
            moved = ::linkat(from, temp, from, name, 0);
            if (moved == 0) ::unlinkat(from, temp, 0);
        }
        // The codes follow the input order, so codes[i] belongs to staged[i].
        codes.push_back(moved == 0 ? 0 : errno);
        if (moved != 0) ::unlinkat(from, temp, 0);
    }
    for (const int folder : folders)
        ::fsync(folder);
    return codes;
}

void Replace(const QByteArray& rawPath, const Writer& write, int mode) {
    // The writer also fsyncs, so the data is on disk before the rename makes it visible.
    const Staged staged = stage(
        rawPath, [&write](int fd) { return write(fd) && ::fsync(fd) == 0; }, mode,
        InPlace::WhereLinksShare);
    // An empty temp means the file was already written in place.
    if (staged.temp.isEmpty()) return;
    if (::rename(staged.temp.constData(), staged.target.constData()) != 0) {
        const int code = errno;
        ::unlink(staged.temp.constData());
        cannotCreate(rawPath, code);
    }
    // The rename itself reaches the disk with the folder.
    syncFolder(folderOf(staged.target));
}

void Replace(const QByteArray& rawPath, const QByteArray& bytes, int mode) {
    Replace(
        rawPath, [&bytes](int fd) { return WriteAll(fd, bytes.constData(), bytes.size()); }, mode);
}

void ReplaceKeepingBackup(const QByteArray& rawPath, const Writer& write,
                          const QByteArray& extension) {
    struct stat info {};
    // With no extension, no file or a non-regular file, no backup is kept and a plain Replace
    // runs.
    if (extension.isEmpty() || ::stat(rawPath.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Replace(rawPath, write);
        return;
    }
    const QByteArray backupPath = rawPath + extension;
    // Copied before the file changes: a file written in place loses its old content.
    const UniqueFd old = OpenForReading(rawPath);
    const Staged backup = stage(
        backupPath, [&old](int fd) { return CopyContent(old.get(), fd) >= 0 && ::fsync(fd) == 0; },
        int(info.st_mode & 0777), InPlace::Never);
    // If the replacement fails, the staged backup is dropped and any earlier backup stays as it
    // was.
    try {
        Replace(rawPath, write);
    } catch (...) {
        ::unlink(backup.temp.constData());
        throw;
    }
    // The backup is renamed only after the file holds its new content; a failure here leaves the
    // file already replaced.
    if (::rename(backup.temp.constData(), backup.target.constData()) != 0) {
        const int code = errno;
        ::unlink(backup.temp.constData());
        cannotCreate(backupPath, code);
    }
    syncFolder(folderOf(backup.target));
}

qint64 CopyContent(int from, int to, qint64 limit) {
    struct stat source {};
    if (::fstat(from, &source) != 0) return -1;
    // A clone cannot be capped, so reflink is tried only when the whole source fits the limit. A
    // size mismatch afterwards empties the target and falls back to copying.
    if (source.st_size <= limit && ::ioctl(to, FICLONE, from) == 0) {
        struct stat copy {};
        if (::fstat(to, &copy) == 0 && copy.st_size == source.st_size) return copy.st_size;
        if (::ftruncate(to, 0) != 0) return -1;
    }
    const qint64 end = limit + 1;
    qint64 at = 0;
    bool ended = false;
    while (at < end) {
        // SEEK_DATA finds the next data at or after `at`; ENXIO means only holes remain.
        const off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break; // a hole runs to the end
        // Without hole support (or after an error, which the copy then meets) all is data.
        const qint64 start = data < 0 ? at : data;
        const off_t hole = data < 0 ? -1 : ::lseek(from, data, SEEK_HOLE);
        // The end is capped at limit + 1, so copying more than limit bytes shows that the source
        // is over the limit.
        const qint64 stop = std::min<qint64>(hole < 0 ? end : hole, end);
        if (start >= stop) break;
        const qint64 got = copyRange(from, to, start, stop - start);
        if (got < 0) return -1;
        at = start + got;
        if (got < stop - start) {
            ended = true; // shorter than it said, or a file without a size (procfs)
            break;
        }
    }
    qint64 size = at;
    if (!ended) { // the holes that end the file
        if (::fstat(from, &source) != 0) return -1;
        // Trailing holes come from the truncate: a 10 MiB file with data only in its first MiB
        // copies 1 MiB, then size becomes max(1 MiB, 10 MiB).
        size = std::max(at, std::min<qint64>(source.st_size, end));
    }
    // The truncate both sets the final length and cuts off anything beyond it in the target.
    return ::ftruncate(to, size) == 0 ? size : -1;
}

bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        // Each call is capped at SSIZE_MAX, the largest count a write can report.
        const ssize_t written = ::write(fd, data, size_t(qMin<qint64>(size, SSIZE_MAX)));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        // A write of zero bytes is treated as a full device, so the caller still gets an errno.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

EntryStamp Stamp(const QByteArray& rawPath) {
    struct stat st {};
    // stat follows a link; the lstat fallback stamps a dangling link itself. An empty path gives
    // size -1.
    if (rawPath.isEmpty() ||
        (::stat(rawPath.constData(), &st) != 0 && ::lstat(rawPath.constData(), &st) != 0))
        return {};
    // The time is combined into nanoseconds: 1 s and 5 ns give 1000000005.
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QByteArray ChosenPath(const QString& chosen, const QByteArray& known) {
    // A choice shown exactly as `known` gets known's own bytes back.
    if (!known.isEmpty() && chosen == shown(known)) return known;
    const QByteArray folder = folderOf(known);
    const QString folderShown = shown(folder);
    // Only the part after the folder is encoded, so a folder name that is not UTF-8 keeps its raw
    // bytes.
    if (!folder.isEmpty() && chosen.startsWith(folderShown))
        return folder + QFile::encodeName(chosen.mid(folderShown.size()));
    return QFile::encodeName(chosen);
}

bool EnsurePrivateDir(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // An existing entry is accepted here, then checked with lstat: it must be a real directory,
    // not a link, and owned by this user.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    // Any group or other permission bits are removed.
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0) return false;
    return true;
}

QString PrivateTempDir() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty() || !QDir().mkpath(base)) return {};
    const QString dir = base + "/Kor2Temp";
    // The trailing slash lets callers append a file name directly, as replaceInPlace does.
    return EnsurePrivateDir(dir) ? dir + '/' : QString();
}

} // namespace fileio
