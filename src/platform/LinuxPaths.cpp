/*
 * Gives the settings, home and temporary folders, each ending in a slash so callers can append
 * file names directly.
 */
#include "platform/LinuxPaths.h"

#include "base/FileIo.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {
QString withSlash(const QString& path) {
    return path.endsWith('/') ? path : path + '/';
}
} // namespace

QString LinuxPaths::settingsDir() const {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The settings folder is made if it is absent, before its path is returned.
    QDir().mkpath(dir);
    return withSlash(dir);
}

QString LinuxPaths::homeDir() const {
    return withSlash(QDir::homePath());
}

QString LinuxPaths::tempDir() const {
    return fileio::PrivateTempDir();
}

} // namespace platform
