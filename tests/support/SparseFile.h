#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/// A 64 MiB file of holes with a few bytes written at its start, middle and end.
struct SparseFile {
    static constexpr qint64 kSize = (64 << 20) + 5;
    static constexpr qint64 kMiddle = 32 << 20;

    /// The blocks it allocates; -1 when it cannot be made or the file system allocates the
    /// holes anyway.
    static qint64 make(const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0644);
        if (fd < 0) return -1;
        const bool written = ::ftruncate(fd, kSize) == 0 && ::pwrite(fd, "head", 4, 0) == 4 &&
                             ::pwrite(fd, "middle", 6, kMiddle) == 6 &&
                             ::pwrite(fd, "tail", 4, kSize - 4) == 4;
        ::close(fd);
        return written && blocks(path) < 1024 ? blocks(path) : -1;
    }

    /// The 512-byte blocks the file allocates.
    static qint64 blocks(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_blocks)
                                                                       : -1;
    }

    /// What is wrong with a copy: more blocks than the original's few, or other bytes.
    static QString copyFault(const QString& copy, qint64 originalBlocks) {
        if (blocks(copy) > originalBlocks + 64)
            return QStringLiteral("%1 blocks for %2").arg(blocks(copy)).arg(originalBlocks);
        QFile file(copy);
        if (!file.open(QIODevice::ReadOnly) || file.size() != kSize) return "size differs";
        const auto at = [&file](qint64 offset, qint64 count) {
            return file.seek(offset) ? file.read(count) : QByteArray();
        };
        if (at(0, 4) != "head" || at(kMiddle - 2, 8) != QByteArray("\0\0middle", 8) ||
            at(kSize - 6, 6) != QByteArray("\0\0tail", 6))
            return "content differs";
        return {};
    }
};
