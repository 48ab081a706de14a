#include "clipboard/ClipFormats.h"

#include "hex/HexCodePage.h"
#include "icons/IconClipboard.h"

#include <QtEndian>

#include <algorithm>

namespace {

bool has(const QStringList& formats, const char* type) {
    return formats.contains(QLatin1String(type), Qt::CaseInsensitive);
}

bool isText(const QString& f) {
    return f.compare(QLatin1String(clipformats::Text), Qt::CaseInsensitive) == 0 ||
           f.startsWith(QLatin1String("text/plain;"), Qt::CaseInsensitive);
}

bool isMetafile(const QString& f) {
    for (const char* type : {clipformats::Emf, clipformats::Wmf, clipformats::Svg})
        if (f.compare(QLatin1String(type), Qt::CaseInsensitive) == 0) return true;
    return false;
}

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
    if (requested != F::cvDefault)
        return HoldsViewFormat(formats, requested) ? requested : F::cvUnknown;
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
    const int claimed = qFromLittleEndian<quint16>(data.constData() + 2);
    const int count = std::min({claimed, int((data.size() - 4) / 4), 256});
    for (int i = 0; i < count; ++i) {
        const char* entry = data.constData() + 4 + 4 * i;
        colours.append(qRgb(quint8(entry[0]), quint8(entry[1]), quint8(entry[2])));
    }
    return colours;
}

QByteArray LogicalPaletteBytes(const QList<QRgb>& colours) {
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

QString OemText(const QByteArray& data) {
    QString text;
    text.reserve(data.size());
    for (char byte : data) {
        if (byte == '\0') break;
        text.append(hexcp::oemChar(static_cast<unsigned char>(byte)));
    }
    return text;
}
