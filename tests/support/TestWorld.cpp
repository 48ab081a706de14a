/*
 * Builds a throwaway machine inside a temporary directory: settings, home and temp folders, a fake
 * shell and one 1 GiB fixed volume rooted there, registered with the platform layer while the
 * world exists. Helpers make files and folders by relative name; the raw-name helpers and teardown
 * use POSIX byte paths, since those names cannot pass through QString.
 */
#include "TestWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

TestWorld::TestWorld() {
    paths.settings = dir("config/Korvane");
    paths.home = dir("home");
    paths.temp = dir("cache/Kor2Temp");
    platform::VolumeInfo root;
    root.rootPath = path();
    root.caption = "/";
    root.type = platform::VolumeType::Fixed;
    root.totalBytes = 1 << 30;
    volumes.volumes = {root};
    platform::setPaths(&paths);
    platform::setShell(&shell);
    platform::setVolumes(&volumes);
}

namespace {
// QTemporaryDir cannot remove names that are not UTF-8, so the world removes itself by bytes.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}
} // namespace

TestWorld::~TestWorld() {
    ::nftw(QFile::encodeName(m_dir.path()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    platform::setPaths(nullptr);
    platform::setShell(nullptr);
    platform::setVolumes(nullptr);
}

QString TestWorld::path(const QString& relative) const {
    return m_dir.path() + '/' + relative;
}

QString TestWorld::file(const QString& relative, const QByteArray& bytes) {
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile out(target);
    // If the file cannot be opened nothing is written, yet the path is still returned.
    if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    return target;
}

QString TestWorld::dir(const QString& relative) {
    const QString target = path(relative);
    QDir().mkpath(target);
    return target.endsWith('/') ? target : target + '/';
}

QByteArray TestWorld::rawNameFile(const QString& folderRelative, const QByteArray& rawName,
                                  const QByteArray& bytes) {
    const QByteArray folder = QFile::encodeName(dir(folderRelative));
    const QByteArray full = folder + rawName;
    // O_TRUNC makes a second call with the same name replace the earlier bytes.
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        if (!bytes.isEmpty()) (void)!::write(fd, bytes.constData(), size_t(bytes.size()));
        ::close(fd);
    }
    return full;
}

QByteArray TestWorld::rawNameDir(const QString& folderRelative, const QByteArray& rawName) {
    const QByteArray full = QFile::encodeName(dir(folderRelative)) + rawName;
    ::mkdir(full.constData(), 0755);
    return full + '/';
}

QList<QByteArray> TestWorld::rawFileNames(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        // fstatat with no flags follows symbolic links, so a link to a regular file is listed,
        // while . and .. drop out as folders.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            names.append(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
