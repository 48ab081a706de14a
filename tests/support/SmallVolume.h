#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

/// Runs a program to its end; true when it exited with 0.
inline bool RunQuietly(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

/// A 64 KiB file system of its own, so that a save can run out of space. Mounting needs
/// root; without it mounted() is false and the test skips.
class SmallVolume {
public:
    SmallVolume() {
        if (::geteuid() == 0 && m_dir.isValid())
            m_mounted =
                RunQuietly("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", m_dir.path()});
    }
    ~SmallVolume() {
        if (m_mounted) RunQuietly("umount", {m_dir.path()});
    }
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool mounted() const { return m_mounted; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    /// Takes up the space left with a file `name`, so the next write of any size fails.
    bool fill(const QString& name) const {
        const int fd = ::open(QFile::encodeName(path(name)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const char block[512] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
