/*
 * Helpers for the file commands and their dialogs: checking and completing typed names, shortening
 * and formatting text for the status bar and the properties window, and listing floppy devices.
 * None of them keeps state. Each returns its result from its arguments, except that FloppyDevices
 * reads the given folder and FormatPropertiesDate uses the local time zone.
 */
#include "fileops/FileOpsRules.h"

#include "base/ExtensionKey.h"

#include <QDir>

namespace {
// The width ShortenFolderPath aims for; the result can still be longer once only three parts
// remain.
constexpr int kFolderStatusWidth = 35;
} // namespace

// An empty new name is returned as it is, so an extension is never appended to nothing.
QString CompleteRenameTarget(const QString& fromName, const QString& toName) {
    if (toName.isEmpty() || !ExtensionKey(toName).isEmpty()) return toName;
    return toName + ExtensionKey(fromName);
}

// Worked example: "/home/user/projects/very-long-name/sub/dir" has 42 characters and becomes
// "/.../user/projects/very-long-name/sub/dir" (41), then loses "user" (36), then "projects", and
// ends as "/.../very-long-name/sub/dir" (27).
QString ShortenFolderPath(const QString& path) {
    if (path.size() <= kFolderStatusWidth) return path;
    QStringList parts = path.split('/');
    if (parts.size() <= 2) return path;
    parts[1] = QStringLiteral("...");
    while (parts.join('/').size() > kFolderStatusWidth && parts.size() > 3)
        parts.removeAt(2);
    return parts.join('/');
}

// The unit changes at 1024 and 1048576: 1048576 gives "1.00 MB (1,048,576 bytes)" in an English
// locale. Counts under 1024, and negative ones, take the first branch.
QString FormatPropertiesSize(qint64 bytes, const QLocale& locale) {
    QString head;
    if (bytes <= 1023)
        head = QString::number(bytes) + QStringLiteral(" bytes");
    else if (bytes <= 1048575)
        head = locale.toString(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
    else
        head = locale.toString(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
    return head + QStringLiteral(" (") + locale.toString(bytes) + QStringLiteral(" bytes)");
}

// The C locale keeps the month abbreviations in English whatever the user's locale.
QString FormatPropertiesDate(const QDateTime& when) {
    if (!when.isValid()) return QStringLiteral("(unknown)");
    return QLocale::c().toString(when.toLocalTime(), QStringLiteral("yyyy-MMM-dd hh:mm:ss"));
}

// Checks are made in order and the first reason is returned, so "a/.." gets the "/" refusal.
QString NameRefusal(const QString& name) {
    if (name.contains('/')) return QStringLiteral("A file name cannot contain \"/\".");
    if (name.contains(QChar(0)))
        return QStringLiteral("A file name cannot contain a NUL character.");
    if (name == "." || name == "..")
        return QStringLiteral("\"%1\" cannot be used as a file name.").arg(name);
    return {};
}

// Only names starting with "fd" match, sorted by name; a folder that cannot be read gives an empty
// list.
QStringList FloppyDevices(const QString& blockFolder) {
    QStringList devices;
    const QStringList names =
        QDir(blockFolder)
            .entryList({QStringLiteral("fd*")}, QDir::AllEntries | QDir::System, QDir::Name);
    for (const QString& name : names)
        devices.append(QStringLiteral("/dev/") + name);
    return devices;
}
