#pragma once

#include "platform/VersionInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// What the properties window shows about one file, read without widgets: the name and
/// folder, the type from its name and first bytes, size, dates (local time; creation only
/// where the file system records it), the attribute bits and the version resource.
struct TPropertiesFacts {
    bool found = false;
    QString name;     ///< the name as stored, decoded for showing
    QString location; ///< the folder part of the path, ending in "/"
    QString typeName;
    QString iconName;        ///< the theme icon of the type
    QString genericIconName; ///< its fallback
    qint64 size = 0;
    QDateTime created; ///< invalid when the file system has no creation time
    QDateTime modified;
    QDateTime accessed;
    quint32 attributes = 0;  ///< FileAttr bits
    bool hasVersion = false; ///< the file holds a version resource with data
    platform::VersionInfo version;

    /// Reads the facts of the file named by its bytes.
    static TPropertiesFacts read(const QByteArray& path);
};
