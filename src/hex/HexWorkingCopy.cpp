/*
 * Keeps an editable copy of some bytes in a uniquely named temporary file and caches a window of
 * it for reading. The constructor reserves the name by creating the file exclusively, and it keeps
 * that descriptor with an advisory lock for the object's lifetime. open() then opens a second
 * descriptor through hexio, and every later read and write goes through that one. fillFrom loads
 * the content, read and windowAt serve bytes, and writeByte, insert, remove and truncate edit the
 * file in place while keeping m_size and the window in step. RemoveAbandoned deletes leftover
 * copies whose lock no live instance holds.
 */
#include "hex/HexWorkingCopy.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "hex/HexFileIo.h"
#include "platform/Host.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns monotonic milliseconds truncated to 32 bits. The value only seeds a candidate file name,
// so wrap-around just changes which name is tried first.
quint32 tickCount() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return quint32(quint64(now.tv_sec) * 1000 + quint64(now.tv_nsec) / 1000000);
}

// A copy made a moment ago may not hold its lock yet.
constexpr time_t kYoungSeconds = 10;

} // namespace

// With no temporary folder the name stays empty, and open() will then throw. A tick of 0x1A2B
// gives the name "00001A2B.HEXW" in the folder.
THexWorkingCopy::THexWorkingCopy() : m_window(kReadWindowSize, '\0') {
    QString dir = platform::paths().tempDir().trimmed();
    if (dir.isEmpty()) return;
    if (!dir.endsWith('/')) dir += '/';
    quint32 tick = tickCount();
    for (int attempt = 0; attempt < 4096; ++attempt) {
        const QString name =
            dir + QStringLiteral("%1.HEXW").arg(tick, 8, 16, QLatin1Char('0')).toUpper();
        // O_EXCL makes creation fail with EEXIST when the name is taken, so two instances cannot
        // get the same file. O_NOFOLLOW refuses a symlink at that path.
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            // This descriptor only holds the lock. RemoveAbandoned treats a file as abandoned when
            // it can take this lock itself.
            m_lock = fd;
            m_name = name;
            return;
        }
        // Any error other than a name collision ends the search and leaves m_name empty.
        if (errno != EEXIST) return;
        // Each retry uses a name that is strictly larger than the last one, even when the clock
        // has not advanced. At most 4096 names are tried.
        tick = std::max(tickCount(), tick + 1);
    }
}

THexWorkingCopy::~THexWorkingCopy() {
    close();
    // The file is unlinked while its lock is still held, so RemoveAbandoned never sees it unlocked
    // and still present.
    if (!m_name.isEmpty()) ::unlink(QFile::encodeName(m_name).constData());
    if (m_lock >= 0) ::close(m_lock);
}

// Truncates any previous content through close() before reopening, so the copy starts empty.
void THexWorkingCopy::open() {
    close();
    if (!m_name.isEmpty()) m_fd = hexio::openWorking(m_name, true);
    if (m_fd < 0) throw KorError("Cannot create the working copy in the temporary folder");
}

// Truncating to zero releases the disk space while the name and lock stay reserved for the next
// open(). Resetting m_windowStart invalidates the cache.
void THexWorkingCopy::close() {
    if (m_fd >= 0) {
        (void)!::ftruncate(m_fd, 0);
        ::close(m_fd);
        m_fd = -1;
    }
    m_size = 0;
    m_windowStart = -1;
}

// Returns CopyContent's result unchanged. A negative result or one above limit leaves the copy
// closed and empty, so the caller tells a failure or an oversize source from the return value.
// m_size is 32-bit, so limit must fit in qint32.
qint64 THexWorkingCopy::fillFrom(int source, qint64 limit) {
    open();
    const qint64 copied = fileio::CopyContent(source, m_fd, limit);
    if (copied < 0 || copied > limit) {
        close();
        return copied;
    }
    m_size = qint32(copied);
    return copied;
}

bool THexWorkingCopy::readInto(char* data, qint32 count, qint32 position) const {
    return m_fd >= 0 && hexio::readAt(m_fd, data, count, position);
}

QByteArray THexWorkingCopy::read(qint32 position, qint32 count) const {
    QByteArray bytes(count, Qt::Uninitialized);
    if (!readInto(bytes.data(), count, position))
        throw KorError("Cannot read the working copy\r\n" + m_name);
    return bytes;
}

// Returns a pointer into the cached window and sets count to the bytes usable from position, at
// most want. It returns null with count 0 past the end, when closed, or on a failed read.
const uchar* THexWorkingCopy::windowAt(qint64 position, int want, int& count) {
    count = 0;
    if (position < 0 || position >= m_size || m_fd < 0) return nullptr;
    // Reloads unless the window is valid, starts at or before position, and holds all want bytes.
    // The new window starts half a window before position, or at 0, so nearby moves in either
    // direction stay cached.
    if (m_windowStart < 0 || m_windowStart > position ||
        position + want > qint64(m_windowStart) + kReadWindowSize) {
        m_windowStart = qint32(std::max<qint64>(0, position - kReadWindowSize / 2));
        m_windowLength = std::min<qint32>(kReadWindowSize, m_size - m_windowStart);
        if (!hexio::readAt(m_fd, m_window.data(), m_windowLength, m_windowStart)) {
            m_windowStart = -1;
            return nullptr;
        }
    }
    // count is the smallest of what was asked, what is left in the file, and what is left in the
    // window.
    count = int(std::min<qint64>(
        {qint64(want), m_size - position, m_windowStart + m_windowLength - position}));
    return reinterpret_cast<const uchar*>(m_window.constData()) + (position - m_windowStart);
}

void THexWorkingCopy::throwWriteError() const {
    throw KorError("Cannot write the working copy\r\n" + m_name);
}

void THexWorkingCopy::writeByte(qint32 index, uchar value) {
    if (!hexio::writeAt(m_fd, reinterpret_cast<const char*>(&value), 1, index)) throwWriteError();
    // The write goes to the file first. The cached byte is patched only after it succeeds, so
    // windowAt never shows a value the file lacks.
    if (m_windowStart >= 0 && index >= m_windowStart && index < m_windowStart + m_windowLength)
        m_window[index - m_windowStart] = char(value);
}

// Reserves space at the end first, so a failed allocation leaves the content intact (ftruncate
// drops any partial growth). It then shifts the tail up and writes data into the gap. Example:
// with size 10, inserting 3 bytes at 4 grows the file to 13, moves bytes 4..9 to 7..12 and writes
// 4..6.
void THexWorkingCopy::insert(const char* data, qint32 count, qint32 position) {
    if (m_fd < 0) open();
    const qint32 old = m_size;
    if (::posix_fallocate(m_fd, old, count) != 0) {
        (void)!::ftruncate(m_fd, old);
        throwWriteError();
    }
    // m_size is set before the move, so it matches the grown file even when the move or write
    // throws.
    m_size = old + count;
    m_windowStart = -1;
    if (!hexio::moveRange(m_fd, position, qint64(position) + count, old - position) ||
        !hexio::writeAt(m_fd, data, count, position))
        throwWriteError();
}

// Removes [start, end) by shifting the tail down, then shortening. Example: with size 10,
// remove(2, 5) moves bytes 5..9 to 2..6 and truncates to 7.
void THexWorkingCopy::remove(qint32 start, qint32 end) {
    m_windowStart = -1;
    if (!hexio::moveRange(m_fd, end, start, m_size - end)) throwWriteError();
    truncate(m_size - (end - start));
}

void THexWorkingCopy::truncate(qint32 size) {
    m_windowStart = -1;
    if (::ftruncate(m_fd, size) != 0) throwWriteError();
    // m_size changes only after ftruncate succeeds.
    m_size = size;
}

// Returns how many copies were deleted. Symlinks fail to open under O_NOFOLLOW and are skipped.
// Files changed within kYoungSeconds are kept, because their creator may not have locked them yet.
int THexWorkingCopy::RemoveAbandoned(const QString& folder) {
    if (folder.isEmpty()) return 0;
    int removed = 0;
    const time_t now = ::time(nullptr);
    const QStringList names = QDir(folder).entryList({"*.HEXW"}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat info {};
        // Holding the lock ourselves means no instance holds it: the copy is abandoned.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_mtime + kYoungSeconds < now && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}
