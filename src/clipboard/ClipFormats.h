#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

/// The formats the clipboard viewer tells apart, as MIME types. The program's own formats
/// (a picture, a component and an icon) are MIME types of the program; metafiles come as
/// image/x-emf, image/x-wmf or SVG; a palette as the program's palette type (a Windows
/// logical palette) or a single colour as application/x-color.
namespace clipformats {

inline constexpr char Text[] = "text/plain";
inline constexpr char OemText[] = "application/x-korvane-oemtext";
inline constexpr char Emf[] = "image/x-emf";
inline constexpr char Wmf[] = "image/x-wmf";
inline constexpr char Svg[] = "image/svg+xml";
inline constexpr char Picture[] = "application/x-korvane-picture";
inline constexpr char Component[] = "application/x-korvane-component";
inline constexpr char Palette[] = "application/x-korvane-palette";
inline constexpr char Colour[] = "application/x-color";
/// Qt's own name for an image held in its clipboard.
inline constexpr char QtImage[] = "application/x-qt-image";

} // namespace clipformats

/// What the viewer shows; cvDefault lets it choose from what the clipboard holds.
enum class TClipboardViewFormat {
    cvDefault,
    cvEmpty,
    cvUnknown,
    cvText,
    cvBitmap,
    cvMetafile,
    cvPalette,
    cvOemText,
    cvPicture,
    cvComponent,
    cvIcon,
};

/// Whether clipboard data with these MIME types holds the format a view value stands for;
/// cvDefault, cvEmpty and cvUnknown always hold.
bool HoldsViewFormat(const QStringList& formats, TClipboardViewFormat format);

/// The format to show: cvEmpty for no formats; else `requested` when it is not cvDefault
/// and the data holds it (cvUnknown when it does not); else the first held of text, OEM
/// text, bitmap, metafile, icon, picture, component, palette, and cvUnknown for anything
/// else.
TClipboardViewFormat ChooseViewFormat(const QStringList& formats, TClipboardViewFormat requested);

/// The view format kept after a clipboard change: cvEmpty while the clipboard is empty;
/// cvDefault when the kept one is cvEmpty or no longer held; else the kept one.
TClipboardViewFormat ViewFormatAfterChange(const QStringList& formats, TClipboardViewFormat kept);

/// The colours of a palette held as a Windows logical palette (version word, entry count
/// word, then red, green, blue and flags bytes per entry) or as one colour in Qt's
/// application/x-color form (four 16-bit channels); at most 256, fewer when the data is
/// short. Empty for anything else.
QList<QRgb> PaletteFromData(const QString& format, const QByteArray& data);

/// The bytes of a Windows logical palette of these colours (for other programs and tests).
QByteArray LogicalPaletteBytes(const QList<QRgb>& colours);

/// A binary PPM (P6, 8 bits a channel) read straight into an RGB888 image: the fast path
/// for large pictures from another program. Null for any other or malformed data, and for
/// pixel data shorter than the header claims.
QImage ReadRawPpm(const QByteArray& data);

/// OEM (code page 437) text as characters, up to its first NUL.
QString OemText(const QByteArray& data);
