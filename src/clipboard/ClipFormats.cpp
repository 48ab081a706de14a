/*
 * Decides which viewer format a list of clipboard format names can show, and converts a few
 * clipboard payloads. Palettes and single colours become RGB lists, a colour list becomes
 * logical-palette bytes, raw binary PPM becomes an image, and OEM bytes become text. Format names
 * are compared case-insensitively. ChooseViewFormat takes the first available format in a fixed
 * priority order when none was requested, and ViewFormatAfterChange decides whether a kept choice
 * survives a clipboard change. The parsers return an empty result on short or malformed data.
 */
#include "clipboard/ClipFormats.h"

#include "hex/HexCodePage.h"
#include "icons/IconClipboard.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

bool has(const QStringList& formats, const char* type) {
    return formats.contains(QLatin1String(type), Qt::CaseInsensitive);
}

// Also accepts "text/plain" with parameters after ";", such as a charset.
bool isText(const QString& f) {
    return f.compare(QLatin1String(clipformats::Text), Qt::CaseInsensitive) == 0 ||
           f.startsWith(QLatin1String("text/plain;"), Qt::CaseInsensitive);
}

bool isMetafile(const QString& f) {
    for (const char* type : {clipformats::Emf, clipformats::Wmf, clipformats::Svg})
        if (f.compare(QLatin1String(type), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Any "image/" type counts, except the ones isMetafile claims.
bool isBitmap(const QString& f) {
    return f.compare(QLatin1String(clipformats::QtImage), Qt::CaseInsensitive) == 0 ||
           (f.startsWith(QLatin1String("image/"), Qt::CaseInsensitive) && !isMetafile(f));
}

template <class Test> bool any(const QStringList& formats, Test test) {
    return std::any_of(formats.begin(), formats.end(), test);
}

} // namespace

bool HoldsViewFormat(const QStringList& f, TClipboardViewFormat format) {
    switch (format) {
    case TClipboardViewFormat::cvDefault:
    case TClipboardViewFormat::cvEmpty:
    case TClipboardViewFormat::cvUnknown:
        // These formats need no data from the clipboard, so any format list holds them.
        return true;
    case TClipboardViewFormat::cvText:
        return any(f, isText);
    case TClipboardViewFormat::cvOemText:
        return has(f, clipformats::OemText);
    case TClipboardViewFormat::cvBitmap:
        return any(f, isBitmap);
    case TClipboardViewFormat::cvMetafile:
        return any(f, isMetafile);
    case TClipboardViewFormat::cvIcon:
        return has(f, IconMimeType);
    case TClipboardViewFormat::cvPicture:
        return has(f, clipformats::Picture);
    case TClipboardViewFormat::cvComponent:
        return has(f, clipformats::Component);
    case TClipboardViewFormat::cvPalette:
        return has(f, clipformats::Palette) || has(f, clipformats::Colour);
    }
    return false;
}

TClipboardViewFormat ChooseViewFormat(const QStringList& formats, TClipboardViewFormat requested) {
    using F = TClipboardViewFormat;
    if (formats.isEmpty()) return F::cvEmpty;
    // A requested format that is missing gives cvUnknown rather than falling back to another
    // format.
    if (requested != F::cvDefault)
        return HoldsViewFormat(formats, requested) ? requested : F::cvUnknown;
    // Text comes first, so a clipboard holding both text and an image is shown as text.
    for (F f : {F::cvText, F::cvOemText, F::cvBitmap, F::cvMetafile, F::cvIcon, F::cvPicture,
                F::cvComponent, F::cvPalette})
        if (HoldsViewFormat(formats, f)) return f;
    return F::cvUnknown;
}

TClipboardViewFormat ViewFormatAfterChange(const QStringList& formats, TClipboardViewFormat kept) {
    using F = TClipboardViewFormat;
    if (formats.isEmpty()) return F::cvEmpty;
    // An emptied clipboard that fills again chooses afresh: a kept cvEmpty would show
    // any new contents as text.
    if (kept == F::cvEmpty || !HoldsViewFormat(formats, kept)) return F::cvDefault;
    return kept;
}

QList<QRgb> PaletteFromData(const QString& format, const QByteArray& data) {
    QList<QRgb> colours;
    if (format.compare(QLatin1String(clipformats::Colour), Qt::CaseInsensitive) == 0) {
        // Three 16-bit channels in machine byte order; only the top byte of each is kept, so
        // 0xFF80 becomes 0xFF.
        if (data.size() < 6) return colours;
        const auto channel = [&](int i) {
            return int(qFromUnaligned<quint16>(data.constData() + 2 * i) >> 8);
        };
        colours.append(qRgb(channel(0), channel(1), channel(2)));
        return colours;
    }
    if (format.compare(QLatin1String(clipformats::Palette), Qt::CaseInsensitive) != 0 ||
        data.size() < 4)
        return colours;
    // The count sits at offset 2. It is capped by the bytes present and by 256: a claim of 300
    // with 1028 bytes gives min(300, 256, 256) = 256.
    const int claimed = qFromLittleEndian<quint16>(data.constData() + 2);
    const int count = std::min({claimed, int((data.size() - 4) / 4), 256});
    for (int i = 0; i < count; ++i) {
        // Each entry holds red, green and blue bytes, then a fourth byte that is ignored.
        const char* entry = data.constData() + 4 + 4 * i;
        colours.append(qRgb(quint8(entry[0]), quint8(entry[1]), quint8(entry[2])));
    }
    return colours;
}

QByteArray LogicalPaletteBytes(const QList<QRgb>& colours) {
    // Writes the layout that PaletteFromData reads back: 0x300 and the count as little-endian
    // 16-bit values, then four bytes per colour with the last one zero.
    QByteArray out(4, '\0');
    qToLittleEndian<quint16>(0x300, out.data());
    qToLittleEndian<quint16>(quint16(colours.size()), out.data() + 2);
    for (QRgb c : colours) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
        out.append('\0');
    }
    return out;
}

namespace {

// The next whitespace-separated decimal field of a PPM header, skipping comments; -1 when
// there is none or it is out of range.
qint64 ppmField(const QByteArray& data, qsizetype& at) {
    while (at < data.size()) {
        const char c = data[at];
        if (c == '#') {
            while (at < data.size() && data[at] != '\n')
                ++at;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
        } else {
            break;
        }
    }
    qint64 value = 0;
    const qsizetype start = at;
    // At most nine digits are read, so the value stays below 10^9. A field with no digits returns
    // -1.
    while (at < data.size() && data[at] >= '0' && data[at] <= '9' && at - start < 9)
        value = value * 10 + (data[at++] - '0');
    return at > start ? value : -1;
}

} // namespace

QImage ReadRawPpm(const QByteArray& data) {
    if (!data.startsWith("P6")) return {};
    qsizetype at = 2;
    const qint64 width = ppmField(data, at);
    const qint64 height = ppmField(data, at);
    const qint64 maxValue = ppmField(data, at);
    // One whitespace byte ends the header.
    if (width <= 0 || height <= 0 || maxValue != 255 || at >= data.size()) return {};
    ++at;
    const qint64 rowBytes = 3 * width;
    // A 2 x 2 image needs 12 pixel bytes after the header. Fields of at most nine digits keep 3 *
    // width * height within qint64.
    if (rowBytes * height > data.size() - at) return {};
    QImage image(int(width), int(height), QImage::Format_RGB888);
    // QImage is null when the size cannot be allocated.
    if (image.isNull()) return {};
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), data.constData() + at + y * rowBytes, size_t(rowBytes));
    return image;
}

QString OemText(const QByteArray& data) {
    QString text;
    text.reserve(data.size());
    for (char byte : data) {
        // The data ends at its first NUL byte; every byte before it is mapped to one character.
        if (byte == '\0') break;
        text.append(hexcp::oemChar(static_cast<unsigned char>(byte)));
    }
    return text;
}
