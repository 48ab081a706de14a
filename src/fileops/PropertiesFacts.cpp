/*
 * Reads one path's properties with a single statx call and fills a TPropertiesFacts from it: name
 * and folder split at the last slash, times, attribute bits and a MIME type. The type comes from
 * the name plus, for regular files, their first bytes, and regular files also get their version
 * resource parsed. When statx fails the facts come back with found false.
 */
#include "fileops/PropertiesFacts.h"

#include "base/FileIo.h"
#include "browser/FileAttributes.h"
#include "platform/ExeResources.h"

#include <QFile>
#include <QMimeDatabase>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QDateTime fromStamp(const struct statx_timestamp& stamp) {
    // A zero stamp means no time and gives an invalid QDateTime; otherwise 5 s and 2500000 ns give
    // 5002 ms.
    if (stamp.tv_sec == 0 && stamp.tv_nsec == 0) return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000);
}

// The first bytes, for the type; nothing for what cannot be opened as a file.
QByteArray headOf(const QByteArray& path) {
    try {
        // A FileIoError from opening yields no bytes, and a failed or empty read truncates the
        // buffer to none.
        const fileio::UniqueFd file = fileio::OpenForReading(path);
        QByteArray head(4096, '\0');
        const ssize_t got = ::read(file.get(), head.data(), head.size());
        head.truncate(got > 0 ? got : 0);
        return head;
    } catch (const fileio::FileIoError&) {
        return {};
    }
}

} // namespace

TPropertiesFacts TPropertiesFacts::read(const QByteArray& path) {
    TPropertiesFacts facts;
    struct statx info {};
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return facts;
    facts.found = true;
    // With no slash the index is -1, so the name is the whole path and the location is empty.
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray rawName = path.mid(slash + 1);
    facts.name = QFile::decodeName(rawName);
    facts.location = QFile::decodeName(path.left(slash + 1));
    facts.size = qint64(info.stx_size);
    facts.modified = fromStamp(info.stx_mtime);
    facts.accessed = fromStamp(info.stx_atime);
    if (info.stx_mask & STATX_BTIME) facts.created = fromStamp(info.stx_btime);
    facts.attributes = EntryAttributes(path, rawName, info.stx_mode);

    const bool regular = S_ISREG(info.stx_mode);
    const QMimeDatabase mimes;
    const QMimeType type =
        S_ISDIR(info.stx_mode)
            ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
            : mimes.mimeTypeForFileNameAndData(facts.name, regular ? headOf(path) : QByteArray());
    facts.typeName = type.comment();
    if (facts.typeName.isEmpty()) {
        const qsizetype dot = facts.name.lastIndexOf('.');
        // With no type comment, "a.tar.gz" reads "GZ file" and a name without a dot reads " file".
        facts.typeName = (dot < 0 ? QString() : facts.name.mid(dot + 1).toUpper()) + " file";
    }
    facts.iconName = type.iconName();
    facts.genericIconName = type.genericIconName();

    if (regular) {
        const QByteArray data = platform::ExeResources::fromFile(path).versionData();
        facts.hasVersion = !data.isEmpty();
        if (facts.hasVersion) facts.version = platform::VersionInfo::parse(data);
    }
    return facts;
}
