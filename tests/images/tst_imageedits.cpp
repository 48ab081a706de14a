// The modifier's selection and paste edits, the size and contrast dialogs' arithmetic and
// the status texts.

#include "images/ImageEdits.h"
#include "images/ImageOps.h"
#include "images/PictureDialogMath.h"
#include "images/PictureTexts.h"

#include <QLocale>
#include <QTest>

namespace {

// 24-bit RGB, the format PasteAt and WorkingCopy are expected to return.
QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor(colour));
    return image;
}

} // namespace

// Runs without an application object: every slot calls the edit, dialog and text functions
// directly.
class TestImageEdits : public QObject {
    Q_OBJECT
private slots:
    // The selection spans both points inclusive, in either order: (2, 3) to (5, 7) is 4 x 5. In
    // the 10 x 10 picture, x -5 and 30 clamp to 0 and 9 and y 30 clamps to 9, giving 10 x 2 from
    // (0, 8).
    void selection_data() {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<QRect>("selection");
        QTest::newRow("down right") << QPoint(2, 3) << QPoint(5, 7) << QRect(2, 3, 4, 5);
        QTest::newRow("up left") << QPoint(5, 7) << QPoint(2, 3) << QRect(2, 3, 4, 5);
        QTest::newRow("one pixel") << QPoint(4, 4) << QPoint(4, 4) << QRect(4, 4, 1, 1);
        QTest::newRow("clamped") << QPoint(-5, 8) << QPoint(30, 30) << QRect(0, 8, 10, 2);
    }

    void selection() {
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, mouse);
        QTEST(SelectionBetween(anchor, mouse, QSize(10, 10)), "selection");
    }

    // The area runs past the bottom of the 4 x 4 picture; inside it pixels turn to
    // kModifierBackground, while column 0, column 3 and row 0 stay red.
    void fillAreaPaintsOnlyTheArea() {
        QImage image = Filled(4, 4, qRgb(255, 0, 0));
        FillArea(image, QRect(1, 1, 2, 5));
        QCOMPARE(image.pixel(1, 1), kModifierBackground);
        QCOMPARE(image.pixel(2, 3), kModifierBackground);
        QCOMPARE(image.pixel(0, 1), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(3, 3), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(1, 0), qRgb(255, 0, 0));
    }

    // A 3 x 2 clip at (2, 2) ends at column 4 and row 3, so the 4 x 3 base grows to 5 x 4.
    void pasteGrowsTheImage() {
        const QImage base = Filled(4, 3, qRgb(255, 0, 0));
        const QImage clip = Filled(3, 2, qRgb(0, 0, 255));
        const QImage result = PasteAt(base, clip, QPoint(2, 2));
        QCOMPARE(result.size(), QSize(5, 4));
        QCOMPARE(result.format(), QImage::Format_RGB888);
        QCOMPARE(result.pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(result.pixel(4, 3), qRgb(0, 0, 255));
        QCOMPARE(result.pixel(2, 2), qRgb(0, 0, 255));
        // New area the clip does not cover is background.
        QCOMPARE(result.pixel(4, 0), kModifierBackground);
        QCOMPARE(result.pixel(0, 3), kModifierBackground);
    }

    void pasteInsideKeepsTheSize() {
        const QImage result =
            PasteAt(Filled(6, 6, qRgb(255, 0, 0)), Filled(2, 2, qRgb(0, 255, 0)), QPoint(1, 1));
        QCOMPARE(result.size(), QSize(6, 6));
        QCOMPARE(result.pixel(2, 2), qRgb(0, 255, 0));
        QCOMPARE(result.pixel(3, 3), qRgb(255, 0, 0));
    }

    // The one pixel covers the whole area, columns 2 to 6 and rows 2 to 5; (7, 5) and (6, 6) lie
    // just outside it.
    void pasteIntoStretches() {
        QImage image = Filled(10, 10, qRgb(255, 0, 0));
        PasteInto(image, Filled(1, 1, qRgb(0, 0, 255)), QRect(2, 2, 5, 4));
        QCOMPARE(image.pixel(2, 2), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(6, 5), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(7, 5), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(6, 6), qRgb(255, 0, 0));
    }

    // A transparent pixel comes out white, an opaque one keeps its colour.
    void workingCopyIs24BitOnWhite() {
        QImage clear(2, 1, QImage::Format_ARGB32);
        clear.setPixel(0, 0, qRgba(0, 0, 0, 0));
        clear.setPixel(1, 0, qRgba(0, 255, 0, 255));
        const QImage copy = WorkingCopy(clear);
        QCOMPARE(copy.format(), QImage::Format_RGB888);
        QCOMPARE(copy.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(copy.pixel(1, 0), qRgb(0, 255, 0));
    }

    // The other side is value * to / from, rounded half to even: 100 * 640 / 480 = 133.3 gives
    // 133; 1.5 and 2.5 give 2, 3.5 gives 4. A zero value or a zero source side gives 0.
    void keptRatio_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("side");
        QTest::newRow("320 of 640 x 480") << 320 << 640 << 480 << 240;
        QTest::newRow("height 100 of 640 x 480") << 100 << 480 << 640 << 133;
        QTest::newRow("width 3 of 2 x 1: 1.5 to even") << 3 << 2 << 1 << 2;
        QTest::newRow("width 5 of 2 x 1: 2.5 to even") << 5 << 2 << 1 << 2;
        QTest::newRow("width 7 of 2 x 1: 3.5 to even") << 7 << 2 << 1 << 4;
        QTest::newRow("cleared box") << 0 << 640 << 480 << 0;
        QTest::newRow("no picture") << 50 << 0 << 480 << 0;
    }

    void keptRatio() {
        QFETCH(int, value);
        QFETCH(int, from);
        QFETCH(int, to);
        QTEST(KeptRatioSide(value, from, to), "side");
    }

    // Spaces around the digits are accepted; empty text or a non-digit gives 0.
    void sizeBoxNumbers() {
        QCOMPARE(SizeBoxNumber("320"), 320);
        QCOMPARE(SizeBoxNumber(""), 0);
        QCOMPARE(SizeBoxNumber("12a"), 0);
        QCOMPARE(SizeBoxNumber(" 7 "), 7);
    }

    // Contrast is held to -100..100: eleven steps of 10 from 0 stop at 100, and -95 less 10 stops
    // at -100.
    void contrastSteps() {
        int value = 0;
        for (int i = 0; i < 11; ++i)
            value = SteppedContrast(value, 10);
        QCOMPARE(value, 100);
        QCOMPARE(SteppedContrast(-95, -10), -100);
        QCOMPARE(SteppedContrast(5, -1), 4);
    }

    // Digits are grouped by the default locale, commas for English and dots for German, and zero
    // prints no number. The C locale is restored at the end.
    void statusTexts() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(HeightText(80), "Height = 80 Pixels");
        QCOMPARE(WidthText(100, true), "Width = 100 pixels");
        QCOMPARE(SizeText(1234567), "Size = 1,234,567 Bytes");
        QCOMPARE(SizeText(999), "Size = 999 Bytes");
        QCOMPARE(SizeText(0), "Size =  Bytes");
        QCOMPARE(SizeText(-1), "Size = -1 Bytes");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(SizeText(1234567), "Size = 1.234.567 Bytes");
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_APPLESS_MAIN(TestImageEdits)
#include "tst_imageedits.moc"
