#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

/// The rename dialog's completion of a new name: a new name without an extension gets the
/// old name's extension key ("report.doc", "report2" gives "report2.DOC"); a new name with
/// an extension, or an old name without one, leaves the new name as it is.
QString CompleteRenameTarget(const QString& fromName, const QString& toName);

/// The folder browser's status text: a path longer than 35 characters with more than two
/// "/"-separated parts gets its second part replaced by "..."; then, while it is still
/// longer than 35 characters and has more than three parts, its third part is dropped.
/// The parts of "/home/a" are "", "home" and "a".
QString ShortenFolderPath(const QString& path);

/// The properties window's size text: "800 bytes (800 bytes)", "1.50 KB (1,536 bytes)",
/// "2.86 MB (3,000,000 bytes)", with the locale's separators.
QString FormatPropertiesSize(qint64 bytes, const QLocale& locale);

/// A date of the properties window, in local time: "2024-Mar-05 14:07:09"; "(unknown)"
/// for an invalid date.
QString FormatPropertiesDate(const QDateTime& when);

/// Why a name typed for a file cannot be one: it holds "/" or NUL, or is "." or "..".
/// Empty when the name is usable.
QString NameRefusal(const QString& name);

/// The floppy drives among the block devices listed in the folder (sysfs's /sys/block):
/// their device paths ("/dev/fd0"), in name order.
QStringList FloppyDevices(const QString& blockFolder = QStringLiteral("/sys/block"));
