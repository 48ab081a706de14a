/*
 * Checks the widget-free thumbnail logic: how entries split into pages of nine, which navigation
 * buttons are enabled, how a picture is fitted and centred in a slot, where each of the nine slots
 * sits, which loader a file extension selects, the page-box and information texts, the decoder's
 * output for good and unreadable files, and the cache's reuse and eviction rules. Decoder tests
 * write fixture bytes into the object's temporary directory through write() and pass the encoded
 * path to DecodeThumb. The cache tests then store and look up those same decode results.
 */
#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbDecoder.h"
#include "thumbs/ThumbPages.h"

#include "ThumbFixtures.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

/// The page arithmetic, the fitting rule, the texts and the thumbnail decoder, without
/// widgets.
class TestThumbPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each _data slot builds the table that QTest runs the slot after it with, once per row; slots
    // without one run once.
    void pageCounts_data();
    void pageCounts();
    void buttonStates_data();
    void buttonStates();
    void fitting_data();
    void fitting();
    void slotLayout();
    void loaderByExtension_data();
    void loaderByExtension();
    void pageBoxTexts();
    void informationTexts();
    void jpegDecodedReducedWithItsOwnSize();
    void otherFormatsScaledOnce_data();
    void otherFormatsScaledOnce();
    void unreadableFilesFail_data();
    void unreadableFilesFail();
    void cacheGivesOutOnlyGoodThumbnails();
    void cacheDropsTheLeastRecentlyUsed();

private:
    /// Writes a file and returns the bytes of its path, as the decoder takes it.
    QByteArray write(const QString& name, const QByteArray& bytes) {
        // The file goes into the shared temporary directory under the given name.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // A file that cannot be opened yields an empty byte array instead of a path.
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(bytes);
        // encodeName turns the path into local 8-bit file name bytes, the form DecodeThumb and
        // ThumbCache take.
        return QFile::encodeName(path);
    }
    // Created once per test object and, by QTemporaryDir's default, removed with it; a name reused
    // by a later test overwrites the earlier file.
    QTemporaryDir m_dir;
};

void TestThumbPages::pageCounts_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pages");
    // The rows pin nine entries per page, rounded up: 9 gives 1, 10 gives 2, and 919 = 102 * 9 + 1
    // gives 103. Zero entries give zero pages, not one.
    for (const auto& [entries, pages] :
         {std::pair{0, 0}, {1, 1}, {9, 1}, {10, 2}, {18, 2}, {19, 3}, {918, 102}, {919, 103}})
        QTest::addRow("%d", entries) << entries << pages;
}

void TestThumbPages::pageCounts() {
    QFETCH(int, entries);
    QFETCH(int, pages);
    QCOMPARE(ThumbPageCount(entries), pages);
}

void TestThumbPages::buttonStates_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("enabled"); // first, prev, next, last, go as F P N L G
    // No pictures, or a single page, enable nothing, not even Go.
    QTest::newRow("no pictures") << 0 << 0 << "";
    QTest::newRow("nine, one page") << 1 << 9 << "";
    // Page 1 of two enables only forward moves and Go, the last page only backward moves and Go,
    // and a middle page all five.
    QTest::newRow("ten, page 1") << 1 << 10 << "NLG";
    QTest::newRow("ten, page 2") << 2 << 10 << "FPG";
    QTest::newRow("eighteen, page 2") << 2 << 18 << "FPG";
    QTest::newRow("nineteen, page 2") << 2 << 19 << "FPNLG";
    QTest::newRow("nineteen, page 3") << 3 << 19 << "FPG";
    // Page 0 from the page box behaves like page 1, so First and Prev stay off.
    QTest::newRow("nineteen, page box 0") << 0 << 19 << "NLG";
}

void TestThumbPages::buttonStates() {
    QFETCH(int, page);
    QFETCH(int, entries);
    QFETCH(QString, enabled);
    // The page count is derived from the entry count here, so each row only needs page and
    // entries.
    const ThumbButtons b = ThumbButtonStates(page, ThumbPageCount(entries), entries);
    QString got;
    // The flags are joined in the fixed order F P N L G, so each row's string must list its
    // letters in that order.
    if (b.first) got += 'F';
    if (b.prev) got += 'P';
    if (b.next) got += 'N';
    if (b.last) got += 'L';
    if (b.go) got += 'G';
    QCOMPARE(got, enabled);
}

void TestThumbPages::fitting_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QRect>("rect");
    const QSize panel(170, 140);
    // The expected rects imply a fitting space of 164 x 122 inside a 170 x 140 panel, six pixels
    // narrower and eighteen lower, with the picture centred in it: 50 x 40 lands at ((164 - 50) /
    // 2, (122 - 40) / 2) = (57, 41).
    QTest::newRow("small, own size, centred") << QSize(50, 40) << panel << QRect(57, 41, 50, 40);
    // 400 x 100 is scaled to the full width 164, so its height is 164 / 4 = 41. That height is
    // centred at (122 - 41) / 2 = 40, with the half pixel dropped.
    QTest::newRow("wide") << QSize(400, 100) << panel << QRect(0, 40, 164, 41);
    // Height-bound: 122 / 4 gives 30.5 wide, which is expected as 30 and then centred at (164 -
    // 30) / 2 = 67.
    QTest::newRow("tall, 30.5 to the even 30") << QSize(100, 400) << panel << QRect(67, 0, 30, 122);
    QTest::newRow("the panel's own size") << QSize(170, 140) << panel << QRect(8, 0, 148, 122);
    // Fitted to width 164, a 200 x 190 picture would be about 156 high, which is over 122. It is
    // therefore scaled by height instead: 122 * 200 / 190 gives about 128.
    QTest::newRow("wide but too high after step 2")
        << QSize(200, 190) << panel << QRect(18, 0, 128, 122);
    QTest::newRow("square") << QSize(300, 300) << panel << QRect(21, 0, 122, 122);
    // A picture strictly inside the space keeps its own size; one that matches the width exactly
    // is named as shrunk yet keeps 164 x 100, centred at y = 11.
    QTest::newRow("just below the space") << QSize(163, 121) << panel << QRect(0, 0, 163, 121);
    QTest::newRow("exactly the space is shrunk")
        << QSize(164, 100) << panel << QRect(0, 11, 164, 100);
    QTest::newRow("empty picture") << QSize(0, 0) << panel << QRect(82, 61, 0, 0);
    // Below the 6 x 18 margin the space goes negative, (-2, -8), and centring a 0 x 0 result in it
    // gives (-1, -4).
    QTest::newRow("panel smaller than the label")
        << QSize(50, 40) << QSize(4, 10) << QRect(-1, -4, 0, 0);
}

void TestThumbPages::fitting() {
    QFETCH(QSize, picture);
    QFETCH(QSize, panel);
    QFETCH(QRect, rect);
    QCOMPARE(ThumbFit(picture, panel), rect);
}

void TestThumbPages::slotLayout() {
    // A 526 x 436 panel gives 170 x 140 slots with 4-pixel gaps.
    const QSize area(526, 436);
    // Slot k sits in row (k - 1) / 3 and column (k - 1) % 3, with each step 170 + 4 pixels: slot 4
    // starts the second row at y = 4 + 144 = 148.
    QCOMPARE(ThumbSlotRect(1, area), QRect(4, 4, 170, 140));
    QCOMPARE(ThumbSlotRect(2, area), QRect(178, 4, 170, 140));
    QCOMPARE(ThumbSlotRect(3, area), QRect(352, 4, 170, 140));
    QCOMPARE(ThumbSlotRect(4, area), QRect(4, 148, 170, 140));
    QCOMPARE(ThumbSlotRect(9, area), QRect(352, 292, 170, 140));
    // Integer division drops the rest: the right and bottom edges get it.
    QCOMPARE(ThumbSlotRect(9, QSize(528, 438)), QRect(352, 292, 170, 140));
    // A 10 x 10 area leaves no room after the gaps, and the slot size comes out 0 x 0 rather than
    // negative.
    QCOMPARE(ThumbSlotRect(5, QSize(10, 10)).size(), QSize(0, 0));
}

void TestThumbPages::loaderByExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("loader");
    // The loader enum is compared as int, so it fits a plain int column in the data table.
    const int picture = int(ThumbLoader::Picture), gif = int(ThumbLoader::Gif),
              external = int(ThumbLoader::External), none = int(ThumbLoader::None);
    // Matching ignores case, as PHOTO.JPEG and a.EMF show. .dib, .rle and .jif go to the external
    // loader, while .png and .ico get none.
    QTest::newRow("PHOTO.JPEG") << "PHOTO.JPEG" << picture;
    QTest::newRow("photo.jpg") << "photo.jpg" << picture;
    QTest::newRow("a.bmp") << "a.bmp" << picture;
    QTest::newRow("a.wmf") << "a.wmf" << picture;
    QTest::newRow("a.EMF") << "a.EMF" << picture;
    QTest::newRow("ANIM.GIF") << "ANIM.GIF" << gif;
    QTest::newRow("SCAN.PCX") << "SCAN.PCX" << external;
    QTest::newRow("a.tga") << "a.tga" << external;
    QTest::newRow("a.dib") << "a.dib" << external;
    QTest::newRow("a.rle") << "a.rle" << external;
    QTest::newRow("a.jif") << "a.jif" << external;
    QTest::newRow("a.png") << "a.png" << none;
    QTest::newRow("an icon file is no picture") << "a.ico" << none;
    QTest::newRow("no extension") << "README" << none;
    QTest::newRow("a.gifx") << "a.gifx" << gif; // the key is cut to four characters
}

void TestThumbPages::loaderByExtension() {
    QFETCH(QString, name);
    QFETCH(int, loader);
    QCOMPARE(int(ThumbLoaderFor(name)), loader);
}

void TestThumbPages::pageBoxTexts() {
    // Zero pages accept page 0; otherwise valid pages lie in 1..pages.
    QVERIFY(ThumbPageValid(0, 0));
    QVERIFY(ThumbPageValid(2, 2));
    QVERIFY(!ThumbPageValid(7, 2));
    QVERIFY(!ThumbPageValid(-1, 2));
    // With a first argument of 0 the text reads "of 0" even though the count is 3.
    QCOMPARE(ThumbMaxPageText(1, 3), QString("of 3"));
    QCOMPARE(ThumbMaxPageText(0, 3), QString("of 0"));
    // Entry indices are zero-based at nine per page, (page - 1) * 9 + slot - 1: page 2 slot 1
    // gives 9, and page 1 slot 9 gives 8.
    QCOMPARE(ThumbEntryIndex(2, 1), 9);
    QCOMPARE(ThumbEntryIndex(1, 9), 8);
}

void TestThumbPages::informationTexts() {
    // The default locale is fixed so that sizes are grouped with commas whatever the machine's
    // locale is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(ThumbNameText("cat.jpg"), QString("Name : cat.jpg"));
    QCOMPARE(ThumbSizeText(35000), QString("Size : 35,000 Bytes"));
    QCOMPARE(ThumbSizeText(1234567), QString("Size : 1,234,567 Bytes"));
    // Zero prints no digits at all, while -1 prints as a number.
    QCOMPARE(ThumbSizeText(0), QString("Size :  Bytes"));
    QCOMPARE(ThumbSizeText(-1), QString("Size : -1 Bytes"));
    QCOMPARE(ThumbHeightText(480), QString("Height : 480 Pixels"));
    QCOMPARE(ThumbWidthText(640), QString("Width : 640 Pixels"));
}

void TestThumbPages::jpegDecodedReducedWithItsOwnSize() {
    const QByteArray path = write("big.JPEG", JpegOf(QSize(1600, 1200)));
    const ThumbPicture thumb = DecodeThumb(path, QSize(170, 140));
    // QVERIFY2 prints the decoder's error text when the decode fails.
    QVERIFY2(!thumb.failed(), qPrintable(thumb.error));
    // natural keeps the file's full size even though the stored image is reduced.
    QCOMPARE(thumb.natural, QSize(1600, 1200));
    // The slot keeps the fitted size, not the picture.
    QCOMPARE(thumb.image.size(), ThumbFit(QSize(1600, 1200), QSize(170, 140)).size());
    // covers tells whether the stored image is sharp enough for a slot of that size; a much larger
    // slot is refused.
    QVERIFY(thumb.covers(QSize(170, 140)));
    QVERIFY(!thumb.covers(QSize(600, 500)));
    const QColor seen = thumb.image.pixelColor(10, 10);
    const QColor drawn(Qt::darkCyan);
    // The summed per-channel distance from darkCyan must stay under 12, which allows for JPEG loss
    // but fails on a wrong colour or a blank image.
    QVERIFY(qAbs(seen.red() - drawn.red()) + qAbs(seen.green() - drawn.green()) +
                qAbs(seen.blue() - drawn.blue()) <
            12);
}

void TestThumbPages::otherFormatsScaledOnce_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("natural");
    QTest::newRow("bmp") << "a.bmp" << BmpOf(QSize(800, 200)) << QSize(800, 200);
    QTest::newRow("pcx") << "b.pcx" << PcxOf(QSize(300, 600)) << QSize(300, 600);
    QTest::newRow("tga") << "c.tga" << PlainTga(QSize(40, 30), Qt::red) << QSize(40, 30);
    QTest::newRow("rle bitmap") << "d.rle" << Rle8Bitmap() << QSize(4, 2);
    // The EMF row has no fixed natural size, so an invalid QSize skips that comparison.
    QTest::newRow("emf") << "e.emf" << RedRectangleEmf() << QSize();
}

void TestThumbPages::otherFormatsScaledOnce() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, natural);
    const ThumbPicture thumb = DecodeThumb(write(name, bytes), QSize(170, 140));
    QVERIFY2(!thumb.failed(), qPrintable(thumb.error));
    // None of these formats is treated as a GIF.
    QVERIFY(!thumb.gif);
    if (natural.isValid()) QCOMPARE(thumb.natural, natural);
    // Whatever the natural size, the stored image has exactly its fitted size.
    QCOMPARE(thumb.image.size(), ThumbFit(thumb.natural, QSize(170, 140)).size());
}

void TestThumbPages::unreadableFilesFail_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("corrupt jpeg") << "bad.jpg" << QByteArray("\xFF\xD8\xFF\xE0 not really", 16);
    QTest::newRow("empty bmp") << "empty.bmp" << QByteArray();
    QTest::newRow("text as pcx") << "text.pcx" << QByteArray("hello, world");
    QTest::newRow("text as gif") << "text.gif" << QByteArray("GIF? no");
}

void TestThumbPages::unreadableFilesFail() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const ThumbPicture thumb = DecodeThumb(write(name, bytes), QSize(170, 140));
    QVERIFY(thumb.failed());
    // A failed decode carries no image at all.
    QVERIFY(thumb.image.isNull());
    // A path that does not exist must fail the same way.
    QVERIFY(
        DecodeThumb(QFile::encodeName(m_dir.filePath("missing.jpg")), QSize(170, 140)).failed());
}

void TestThumbPages::cacheGivesOutOnlyGoodThumbnails() {
    const QByteArray path = write("kept.jpg", JpegOf(QSize(640, 480)));
    ThumbCache cache;
    // The entry is stored from a decode for a 170 x 140 slot.
    cache.put(path, DecodeThumb(path, QSize(170, 140)));
    QVERIFY(cache.find(path, QSize(170, 140)));
    // Smaller slots reuse it; a much larger slot needs a sharper one.
    QVERIFY(cache.find(path, QSize(100, 90)));
    QVERIFY(!cache.find(path, QSize(400, 400)));
    // A file written again is read again.
    QFile file(QFile::decodeName(path));
    QVERIFY(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    // Appending changes the file, so the lookup misses even though the path and slot are
    // unchanged.
    QVERIFY(!cache.find(path, QSize(170, 140)));
    // Failures are not kept.
    ThumbPicture failed;
    // Setting error alone makes a default ThumbPicture count as failed.
    failed.error = "no";
    cache.put(path, failed);
    QVERIFY(!cache.find(path, QSize(170, 140)));
}

void TestThumbPages::cacheDropsTheLeastRecentlyUsed() {
    // The cache holds at most two entries.
    ThumbCache cache(2);
    QList<QByteArray> paths;
    for (const char* name : {"c1.bmp", "c2.bmp", "c3.bmp"})
        paths << write(name, BmpOf(QSize(20, 20)));
    // c1 and c2 fill the cache.
    for (int i = 0; i < 2; ++i)
        cache.put(paths[i], DecodeThumb(paths[i], QSize(170, 140)));
    QVERIFY(cache.find(paths[0], QSize(170, 140))); // c1 used last now
    // Adding c3 to the full cache drops c2, the entry used longest ago, because the find above
    // refreshed c1.
    cache.put(paths[2], DecodeThumb(paths[2], QSize(170, 140)));
    QCOMPARE(cache.size(), 2);
    QVERIFY(cache.find(paths[0], QSize(170, 140)));
    QVERIFY(!cache.find(paths[1], QSize(170, 140)));
    QVERIFY(cache.find(paths[2], QSize(170, 140)));
    // clear empties the cache regardless of use.
    cache.clear();
    QVERIFY(!cache.find(paths[0], QSize(170, 140)));
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, so nothing here may create widgets.
QTEST_GUILESS_MAIN(TestThumbPages)
#include "tst_thumbpages.moc"
