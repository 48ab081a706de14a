/*
 * Turns stored entry names into text and into relative output paths. DecodeEntryName prefers the
 * Unicode path field, then UTF-8 (when flagged, or detected under Automatic), and otherwise
 * decodes through iconv in the chosen code page. SafeOutputPath then splits a decoded name into
 * the components an extraction may write below its target folder.
 */
#include "zip/ZipNames.h"

#include <QStringDecoder>

#include <iconv.h>

namespace {

// Automatic maps to IBM437 as well, because DecodeEntryName reaches the legacy decoding under
// Automatic only after UTF-8 has been ruled out.
const char* iconvName(ZipNameEncoding encoding) {
    switch (encoding) {
    case ZipNameEncoding::Automatic:
    case ZipNameEncoding::Cp437:
        return "IBM437";
    case ZipNameEncoding::Cp850:
        return "IBM850";
    case ZipNameEncoding::Cp866:
        return "IBM866";
    case ZipNameEncoding::Windows1251:
        return "CP1251";
    case ZipNameEncoding::Windows1252:
        return "CP1252";
    case ZipNameEncoding::Gbk:
        return "GBK";
    case ZipNameEncoding::ShiftJis:
        return "SJIS";
    }
    // Reached only for a value outside the enum.
    return "IBM437";
}

// Everything from the first zero byte on is dropped, so "a.txt\0junk" gives "a.txt".
QByteArray cutAtZero(const QByteArray& bytes) {
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace

bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // hasError is set only once the bytes have run through the decoder, so the result must be
    // produced even though it is not used.
    const QString decoded = decoder.decode(bytes); // decoding happens on conversion
    return !decoder.hasError();
}

QList<QPair<ZipNameEncoding, QString>> ZipNameEncodings() {
    return {{ZipNameEncoding::Automatic, QStringLiteral("Automatic")},
            {ZipNameEncoding::Cp437, QStringLiteral("CP437")},
            {ZipNameEncoding::Cp850, QStringLiteral("CP850")},
            {ZipNameEncoding::Cp866, QStringLiteral("CP866")},
            {ZipNameEncoding::Windows1251, QStringLiteral("Windows-1251")},
            {ZipNameEncoding::Windows1252, QStringLiteral("Windows-1252")},
            {ZipNameEncoding::Gbk, QStringLiteral("GBK")},
            {ZipNameEncoding::ShiftJis, QStringLiteral("Shift_JIS")}};
}

QString DecodeLegacyName(const QByteArray& bytes, ZipNameEncoding encoding) {
    iconv_t cd = iconv_open("UTF-8", iconvName(encoding));
    // When iconv cannot open the conversion, each byte is read as Latin-1 instead.
    if (cd == iconv_t(-1)) return QString::fromLatin1(bytes);
    // Four output bytes per input byte, plus four to spare; 3 input bytes get a 16-byte buffer.
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* to = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        // A return other than -1 means all of the input was converted.
        if (iconv(cd, &in, &inLeft, &to, &outLeft) != size_t(-1)) break;
        // A byte the encoding does not map (or a cut double-byte character) shows as "?".
        if (outLeft == 0) break;
        *to++ = '?';
        --outLeft;
        ++in;
        --inLeft;
        // Resets the converter's shift state before going on past the skipped byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    // outLeft counts the unused bytes at the end, so this keeps only what was written.
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

QString DecodeEntryName(const ZipDirEntry& entry, ZipNameEncoding encoding) {
    if (!entry.UnicodeName.isEmpty()) return QString::fromUtf8(cutAtZero(entry.UnicodeName));
    const QByteArray raw = cutAtZero(entry.RawName);
    if (entry.Utf8Flag() || (encoding == ZipNameEncoding::Automatic && IsUtf8(raw)))
        return QString::fromUtf8(raw);
    return DecodeLegacyName(raw, encoding);
}

ZipOutputPath SafeOutputPath(const QString& name, bool keepDirs) {
    ZipOutputPath result;
    if (name.startsWith('/') || name.startsWith('\\') ||
        (name.size() >= 2 && name[1] == ':' && name[0].isLetter())) {
        result.refusal = QStringLiteral("absolute path");
        return result;
    }
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar ch : name)
        cleaned.append(ch.unicode() < 0x20 || ch.unicode() == 0x7f ? QChar('_') : ch);
    // Archives made on Windows separate folders with "\".
    QStringList parts;
    qsizetype start = 0;
    // Running i one past the end flushes the last part; empty parts from "//" or a trailing slash
    // are dropped.
    for (qsizetype i = 0; i <= cleaned.size(); ++i)
        if (i == cleaned.size() || cleaned[i] == '/' || cleaned[i] == '\\') {
            if (i > start) parts.append(cleaned.mid(start, i - start));
            start = i + 1;
        }
    for (const QString& part : parts)
        if (part == QLatin1String("..")) {
            result.refusal = QStringLiteral("path leads outside the target");
            return result;
        }
    // "./x//y" leaves x and y; without keepDirs only y is kept.
    parts.removeAll(QStringLiteral("."));
    if (parts.isEmpty()) {
        result.refusal = QStringLiteral("empty name");
        return result;
    }
    result.components = keepDirs ? parts : QStringList{parts.last()};
    return result;
}
