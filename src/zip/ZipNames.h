#pragma once

#include "zip/ZipDirEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/// How stored names without the UTF-8 flag or a Unicode path field are read.
enum class ZipNameEncoding {
    Automatic,
    Cp437,
    Cp850,
    Cp866,
    Windows1251,
    Windows1252,
    Gbk,
    ShiftJis
};

/// The choices in menu order with their captions.
QList<QPair<ZipNameEncoding, QString>> ZipNameEncodings();

/// True when the bytes are valid UTF-8.
bool IsUtf8(const QByteArray& bytes);

/// Decodes bytes in one of the legacy encodings (Automatic reads CP437).
QString DecodeLegacyName(const QByteArray& bytes, ZipNameEncoding encoding);

/// The entry's name for display and extraction: the UTF-8 flag and a verified Unicode path
/// field win; otherwise the chosen encoding, where Automatic takes valid UTF-8 as UTF-8 and
/// anything else as CP437. The name ends at its first zero byte.
QString DecodeEntryName(const ZipDirEntry& entry, ZipNameEncoding encoding);

/// Where an entry may be written below the target folder, as relative path components.
struct ZipOutputPath {
    QStringList components; ///< empty when refused
    QString refusal;        ///< why the entry is not extracted
};

/// The components of a decoded entry name for extraction: with `keepDirs` the stored
/// folders, else the last component alone. Absolute names, drive letters and ".." are
/// refused; control characters become "_".
ZipOutputPath SafeOutputPath(const QString& name, bool keepDirs);
