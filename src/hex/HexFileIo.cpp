/*
 * Does positional file I/O on plain descriptors for the hex document's working copy. It opens the
 * private working file, reads and writes whole ranges at an offset, and moves ranges within the
 * same file. Reads and writes loop until every byte has been transferred, and moveRange is built
 * from them using one bounded buffer.
 */
#include "hex/HexFileIo.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace hexio {

namespace {

// Upper bound of moveRange's buffer (1 MiB); smaller moves allocate only count bytes.
constexpr qint64 kChunk = 1 << 20;

} // namespace

int openWorking(const QString& path, bool truncate) {
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link, and the 0600
    // mode applies only when the file is created; like open, it returns -1 on failure.
    return ::open(QFile::encodeName(path).constData(),
                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (truncate ? O_TRUNC : 0), 0600);
}

bool readAt(int fd, char* data, qint64 count, qint64 offset) {
    // Short transfers are resumed and EINTR is retried; a zero return (end of file before count
    // bytes) counts as failure, so the bytes already read stay in data.
    while (count > 0) {
        const ssize_t got = ::pread(fd, data, size_t(count), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        count -= got;
        offset += got;
    }
    return true;
}

bool writeAt(int fd, const char* data, qint64 count, qint64 offset) {
    // Same loop as readAt; a failure part way leaves the bytes already written in the file.
    while (count > 0) {
        const ssize_t put = ::pwrite(fd, data, size_t(count), offset);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        count -= put;
        offset += put;
    }
    return true;
}

bool moveRange(int fd, qint64 from, qint64 to, qint64 count) {
    // Nothing to move is success without any I/O.
    if (from == to || count <= 0) return true;
    std::vector<char> buffer(size_t(std::min(count, kChunk)));
    // Moving up, the tail end goes first so nothing is overwritten before it is read.
    const bool up = to > from;
    for (qint64 done = 0; done < count;) {
        const qint64 step = std::min<qint64>(qint64(buffer.size()), count - done);
        // Example: count 3 MiB moved up goes in chunks at 2, 1, then 0 MiB; moved down it goes at
        // 0, 1, 2 MiB. A failing chunk returns false with the earlier chunks already moved.
        const qint64 at = up ? count - done - step : done;
        if (!readAt(fd, buffer.data(), step, from + at)) return false;
        if (!writeAt(fd, buffer.data(), step, to + at)) return false;
        done += step;
    }
    return true;
}

} // namespace hexio
