/*
 * These table-driven tests pin the pure helpers behind the clipboard viewer, without a window or
 * clipboard. ChooseViewFormat turns the list of held MIME types and a requested format into the
 * format to show. ViewFormatAfterChange decides what a remembered choice becomes after the
 * clipboard changes, and the two are checked together. Separate tables cover palette parsing, the
 * palette grid's cell arithmetic, OEM text conversion and a raw PPM reader, which is compared with
 * Qt's own reader.
 */
#include "clipboard/ClipFormats.h"
#include "clipboard/PaletteLayout.h"

#include <QTest>

using F = TClipboardViewFormat;
// QTest columns and QFETCH need the enum to be a registered metatype. Without this, addColumn<F>
// would not compile.
Q_DECLARE_METATYPE(TClipboardViewFormat)

class TestClipFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data();
    void choice();
    void afterChange_data();
    void afterChange();
    void palettes_data();
    void palettes();
    void paletteLayout_data();
    void paletteLayout();
    void cellsPastTheLastEntry();
    void oemText();
    void rawPpm_data();
    void rawPpm();
};

void TestClipFormats::choice_data() {
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<F>("requested");
    QTest::addColumn<F>("shown");
    const QStringList text{"text/plain"};
    // With an empty clipboard the result is cvEmpty whatever is requested, including an explicit
    // request for text.
    QTest::newRow("nothing") << QStringList() << F::cvDefault << F::cvEmpty;
    QTest::newRow("nothing, text asked") << QStringList() << F::cvText << F::cvEmpty;
    QTest::newRow("text") << text << F::cvDefault << F::cvText;
    QTest::newRow("utf-8 text") << QStringList{"text/plain;charset=utf-8"} << F::cvDefault
                                << F::cvText;
    // The held formats are listed with the picture first, yet text is shown. This means the choice
    // follows a priority between formats, not the order of the list.
    QTest::newRow("text beats a picture")
        << QStringList{"image/png", "text/plain"} << F::cvDefault << F::cvText;
    // OEM text wins over a PNG even though only the generic text type is absent.
    QTest::newRow("OEM text") << QStringList{"application/x-korvane-oemtext", "image/png"}
                              << F::cvDefault << F::cvOemText;
    QTest::newRow("Qt image") << QStringList{"application/x-qt-image"} << F::cvDefault
                              << F::cvBitmap;
    QTest::newRow("png beats metafile")
        << QStringList{"image/x-emf", "image/png"} << F::cvDefault << F::cvBitmap;
    QTest::newRow("emf") << QStringList{"image/x-emf"} << F::cvDefault << F::cvMetafile;
    QTest::newRow("wmf") << QStringList{"image/x-wmf"} << F::cvDefault << F::cvMetafile;
    QTest::newRow("svg") << QStringList{"image/svg+xml"} << F::cvDefault << F::cvMetafile;
    // The list names the picture first and the icon second, and the icon is expected. The next two
    // rows continue the same pairwise order: picture over component, then component over palette.
    QTest::newRow("icon before picture")
        << QStringList{"application/x-korvane-picture", "application/x-korvane-icon"}
        << F::cvDefault << F::cvIcon;
    QTest::newRow("picture before component")
        << QStringList{"application/x-korvane-component", "application/x-korvane-picture"}
        << F::cvDefault << F::cvPicture;
    QTest::newRow("component before palette")
        << QStringList{"application/x-korvane-palette", "application/x-korvane-component"}
        << F::cvDefault << F::cvComponent;
    QTest::newRow("palette") << QStringList{"application/x-korvane-palette"} << F::cvDefault
                             << F::cvPalette;
    // A single colour under application/x-color is shown with the palette view, not as its own
    // format.
    QTest::newRow("one colour") << QStringList{"application/x-color"} << F::cvDefault
                                << F::cvPalette;
    QTest::newRow("private format of another program")
        << QStringList{"application/x-other-program-private"} << F::cvDefault << F::cvUnknown;
    // A URI list is not treated as text, even though its type starts with "text/".
    QTest::newRow("file list") << QStringList{"text/uri-list"} << F::cvDefault << F::cvUnknown;
    // A requested format that is held is shown even when text, which would win by default, is also
    // present.
    QTest::newRow("asked and held")
        << QStringList{"text/plain", "image/png"} << F::cvBitmap << F::cvBitmap;
    // A requested format that is not held falls to cvUnknown, not back to the default choice.
    QTest::newRow("asked, not held") << text << F::cvPalette << F::cvUnknown;
    // Requesting cvEmpty hides content that is present.
    QTest::newRow("empty asked") << text << F::cvEmpty << F::cvEmpty;
}

void TestClipFormats::choice() {
    QFETCH(QStringList, formats);
    QFETCH(F, requested);
    QFETCH(F, shown);
    QCOMPARE(ChooseViewFormat(formats, requested), shown);
}

void TestClipFormats::afterChange_data() {
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<F>("kept");
    QTest::addColumn<F>("after");
    // An emptied clipboard forgets the kept format. The next row shows that an empty choice
    // returns to cvDefault once data arrives.
    QTest::newRow("emptied") << QStringList() << F::cvBitmap << F::cvEmpty;
    QTest::newRow("filled after empty") << QStringList{"image/png"} << F::cvEmpty << F::cvDefault;
    // A kept cvBitmap with only text held falls back to cvDefault, so ChooseViewFormat will pick
    // text.
    QTest::newRow("kept format gone") << QStringList{"text/plain"} << F::cvBitmap << F::cvDefault;
    QTest::newRow("kept format held")
        << QStringList{"text/plain", "image/png"} << F::cvBitmap << F::cvBitmap;
    QTest::newRow("default stays") << QStringList{"text/plain"} << F::cvDefault << F::cvDefault;
}

void TestClipFormats::afterChange() {
    QFETCH(QStringList, formats);
    QFETCH(F, kept);
    QFETCH(F, after);
    const F result = ViewFormatAfterChange(formats, kept);
    QCOMPARE(result, after);
    // An emptied clipboard that fills again with a picture shows the picture.
    if (kept == F::cvEmpty) QCOMPARE(ChooseViewFormat(formats, result), F::cvBitmap);
}

void TestClipFormats::palettes_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<QRgb>>("colours");
    const QList<QRgb> three{qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(1, 2, 3)};
    // LogicalPaletteBytes is the same encoder the other tests use to put palettes on the
    // clipboard, so this table checks that encoder and the parser together.
    const QByteArray bytes = LogicalPaletteBytes(three);
    QTest::newRow("logical palette") << "application/x-korvane-palette" << bytes << three;
    // The cut keeps 4 + 2 * 4 + 3 = 15 bytes. Read as a 4-byte header and 4 bytes per entry, this
    // is two whole entries and three bytes of the third, so only the first two colours are
    // expected.
    QTest::newRow("count claims more than held")
        << "application/x-korvane-palette" << bytes.left(4 + 2 * 4 + 3) << three.mid(0, 2);
    // Three bytes are fewer than the header, so nothing is parsed.
    QTest::newRow("header only") << "application/x-korvane-palette" << bytes.left(3)
                                 << QList<QRgb>();
    QList<QRgb> many;
    for (int i = 0; i < 300; ++i)
        many.append(qRgb(i % 256, 0, 0));
    // Of 300 encoded entries, only the first 256 are returned.
    QTest::newRow("at most 256") << "application/x-korvane-palette" << LogicalPaletteBytes(many)
                                 << many.mid(0, 256);
    // Four 16-bit values are given. The expected colour has 255, 128 and 0 from the first three;
    // the fourth plays no part in the QRgb.
    const quint16 colour[4] = {0xffff, 0x8080, 0x0000, 0xffff};
    QTest::newRow("one colour") << "application/x-color"
                                << QByteArray(reinterpret_cast<const char*>(colour), sizeof colour)
                                << QList<QRgb>{qRgb(255, 128, 0)};
    // Valid palette bytes under another type give nothing, so the parser is chosen by format name,
    // not by content.
    QTest::newRow("other format") << "image/png" << bytes << QList<QRgb>();
}

void TestClipFormats::palettes() {
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(QList<QRgb>, colours);
    QCOMPARE(PaletteFromData(format, data), colours);
}

void TestClipFormats::paletteLayout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // 16 is the scroll bar's width in these rows.
    QTest::newRow("16 colours in 10 columns") << 216 << 16 << 10 << 2;
    // Rows are rounded up, so 16 colours in 9 columns take 2 rows, just as 16 in 10 do.
    QTest::newRow("a column short") << 215 << 16 << 9 << 2;
    QTest::newRow("exactly full") << 216 << 20 << 10 << 2;
    QTest::newRow("256 colours") << 336 << 256 << 16 << 16;
    // An empty palette still reports one row, so the grid keeps a non-zero height of 20.
    QTest::newRow("empty palette keeps a row") << 216 << 0 << 10 << 1;
    // Only 4 pixels are left, less than a cell, yet one column is kept, and the 3 colours stack
    // into 3 rows.
    QTest::newRow("narrower than a cell") << 20 << 3 << 1 << 3;
}

void TestClipFormats::paletteLayout() {
    QFETCH(int, width);
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const PaletteLayout layout = PaletteLayout::of(width, 16, count);
    QCOMPARE(layout.columns, columns);
    QCOMPARE(layout.rows, rows);
    // The height is expected to be exactly 20 pixels per row, with no padding.
    QCOMPARE(layout.height(), 20 * rows);
}

void TestClipFormats::cellsPastTheLastEntry() {
    const PaletteLayout layout = PaletteLayout::of(216, 16, 16);
    // With 10 columns, the cell at column 3, row 1 is entry 1 * 10 + 3 = 13. The arguments are
    // therefore column first, then row.
    QCOMPARE(layout.entryAt(3, 1), 13);
    QCOMPARE(layout.entryAt(5, 1), 15);
    // Column 6, row 1 would be entry 16. That is past the last of 16 entries, so it is -1 and
    // cannot be selected.
    QCOMPARE(layout.entryAt(6, 1), -1);
    QVERIFY(!layout.selectable(6, 1));
    QVERIFY(layout.selectable(5, 1));
    const PaletteLayout none = PaletteLayout::of(216, 16, 0);
    QCOMPARE(none.entryAt(0, 0), -1);
    // In an empty palette, the single cell has no entry but is still selectable, unlike a cell
    // past the end of a non-empty palette.
    QVERIFY(none.selectable(0, 0));
}

void TestClipFormats::oemText() {
    // The expected string fixes the whole conversion. The CR LF at the end is kept as it is.
    QCOMPARE(OemText("caf\x82 \xc9\xcd\xbb\r\n"), QString::fromUtf8("café ╔═╗\r\n"));
    // An embedded NUL ends the text, so the "cd" after it is dropped even though the array holds 5
    // bytes.
    QCOMPARE(OemText(QByteArray("ab\0cd", 5)), QString("ab"));
}

void TestClipFormats::rawPpm_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    const QByteArray pixels("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x10\x20\x30", 12);
    // The pixel data is exactly 2 * 2 * 3 = 12 bytes for a 2 x 2 image with 8-bit channels.
    QTest::newRow("2 x 2") << "P6\n2 2\n255\n" + pixels << QSize(2, 2);
    // The header may use tabs and spaces between numbers and "#" comments up to the end of the
    // line. A single space after the maximum value is enough before the pixel bytes.
    QTest::newRow("comments and spaces")
        << "P6 # made by hand\n 2\t2 # size\n255 " + pixels << QSize(2, 2);
    // With 11 bytes instead of 12, the reader gives a null image, not a partly filled one.
    QTest::newRow("one byte short") << "P6\n2 2\n255\n" + pixels.chopped(1) << QSize();
    // A maximum value of 65535 is refused even though 24 bytes, enough for two bytes per channel,
    // are supplied.
    QTest::newRow("16-bit channels") << "P6\n2 2\n65535\n" + pixels + pixels << QSize();
    QTest::newRow("ascii form") << QByteArray("P3\n1 1\n255\n1 2 3\n") << QSize();
    QTest::newRow("header only") << QByteArray("P6\n2 2\n255") << QSize();
    // The header claims far more pixels than the 12 bytes present, so the result must be null.
    QTest::newRow("size beyond the data") << "P6\n999999999 999999999\n255\n" + pixels << QSize();
    QTest::newRow("zero width") << "P6\n0 2\n255\n" + pixels << QSize();
    QTest::newRow("missing height") << QByteArray("P6\n2") << QSize();
}

void TestClipFormats::rawPpm() {
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    const QImage image = ReadRawPpm(data);
    // A null QImage reports a size of 0 x 0, which is what every failing row is compared with.
    QCOMPARE(image.size(), size.isValid() ? size : QSize(0, 0));
    if (!size.isValid()) return;
    // Pixels are read row by row, left to right, one byte triple each, in the order the checks
    // follow.
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(1, 0), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(0, 1), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(1, 1), qRgb(0x10, 0x20, 0x30));
    // Qt's own reader agrees.
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             QImage::fromData(data, "PPM").convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestClipFormats)
#include "tst_clipformats.moc"
