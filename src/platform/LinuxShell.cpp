/*
 * Implements Shell on Linux: executables start directly, and everything else goes to the desktop's
 * URL handlers. openFile keeps the path as bytes through stat, fork and execv, so names that are
 * not UTF-8 still resolve.
 */
#include "platform/LinuxShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

bool LinuxShell::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool LinuxShell::runFile(const QString& fileName, const QString& parameters,
                         const QString& directory) {
    // A relative name is resolved against `directory`, or against the current folder when none is
    // given; that folder is also the started program's working directory.
    const QString base = directory.isEmpty() ? QDir::currentPath() : directory;
    const QFileInfo file(QDir(base).absoluteFilePath(fileName));
    if (file.isFile() && file.isExecutable())
        return QProcess::startDetached(file.absoluteFilePath(), QProcess::splitCommand(parameters),
                                       base);
    return openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

QUrl FileUrlOfBytes(const QByteArray& path) {
    // Every byte except '/' and the unreserved characters becomes a %XX escape of that same byte.
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

namespace {

// Starts the program detached (a grandchild of ours, adopted by init), by its bytes: a name
// that is not UTF-8 would not survive QProcess's conversion.
bool startDetachedRaw(const QByteArray& program, const QByteArray& directory) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::setsid();
        if (::fork() == 0) {
            if (::chdir(directory.constData()) != 0) ::_exit(127);
            char* const argv[] = {const_cast<char*>(program.constData()), nullptr};
            ::execv(program.constData(), argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool LinuxShell::openFile(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) return false;
    if (S_ISREG(info.st_mode) && ::access(path.constData(), X_OK) == 0)
        return startDetachedRaw(path, path.left(path.lastIndexOf('/') + 1));
    return openUrl(FileUrlOfBytes(path));
}

} // namespace platform
