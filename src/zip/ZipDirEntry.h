#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// One entry of an archive as the listing read it: the 26 bytes that a local header holds
/// after its signature (the central directory repeats them), with the name.
struct ZipDirEntry {
    quint16 Version = 0;  ///< version needed to extract
    quint16 Flags = 0;    ///< general purpose bit flags
    quint16 Method = 0;   ///< compression method
    quint32 DateTime = 0; ///< DOS time in the low 16 bits, DOS date in the high 16 bits
    quint32 CRC32 = 0;
    quint32 CompressedSize = 0; ///< as stored; 0xFFFFFFFF when the ZIP64 field holds it
    quint32 UncompressedSize = 0;
    quint16 NameLength = 0;
    quint16 ExtraLength = 0;
    QString FileName; ///< the stored name, decoded, cut at its first zero byte

    QByteArray RawName;           ///< the stored bytes of the name
    QByteArray UnicodeName;       ///< a verified Info-ZIP Unicode path field, else empty
    qint64 Index = -1;            ///< position in the central directory; -1 from a header walk
    quint64 CompressedSize64 = 0; ///< the real sizes, ZIP64 fields applied
    quint64 UncompressedSize64 = 0;
    quint32 ExternalAttributes = 0;
    quint8 MadeBySystem = 0; ///< upper byte of "version made by" (3 = Unix)

    bool Encrypted() const { return Flags & 0x0001; }
    bool Utf8Flag() const { return Flags & 0x0800; }
    bool IsDirectory() const { return RawName.endsWith('/') || RawName.endsWith('\\'); }
    bool IsSymLink() const {
        return MadeBySystem == 3 && ((ExternalAttributes >> 16) & 0170000) == 0120000;
    }
};
