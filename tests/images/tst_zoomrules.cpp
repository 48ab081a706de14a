// The image page's zoom steps and placement, and the modifier's zoom box.

#include "images/ModifierZoom.h"
#include "images/PictureFit.h"
#include "images/ViewerZoom.h"

#include <QTest>

// Every ResAspect call here uses an original of 100 x 80 in an area of 532 x 418, so the expected
// numbers hold only for those two sizes.
class TestZoomRules : public QObject {
    Q_OBJECT
private slots:
    void zoomInFromActualSize() {
        // 100 x 80 at its own size: one step gives 111 x 88, indicator 110.
        const QSize shown = ViewerZoomIn(QSize(100, 80));
        QCOMPARE(shown, QSize(111, 88));
        QCOMPARE(ResAspect(shown, QSize(100, 80), QSize(532, 418)).zoom, 110);
    }

    void zoomOutCountsWholeTenths() {
        // The second check shows that a small picture can step all the way down to an empty size.
        QCOMPARE(ViewerZoomOut(QSize(111, 88)), QSize(99, 72));
        QCOMPARE(ViewerZoomOut(QSize(9, 9)), QSize(0, 0));
    }

    void zoomInStopsPast500() {
        QSize shown(100, 80);
        int steps = 0;
        ZoomedPlace place = ResAspect(shown, QSize(100, 80), QSize(532, 418));
        // The cap of 100 steps ends the loop should upEnabled stay on; the checks then require the
        // stop to land between 500 and 560 with the down button still on.
        while (place.upEnabled && steps < 100) {
            shown = ViewerZoomIn(shown);
            place = ResAspect(shown, QSize(100, 80), QSize(532, 418));
            ++steps;
        }
        QVERIFY(place.zoom > 500);
        QVERIFY(place.zoom < 560);
        QVERIFY(place.downEnabled);
    }

    void zoomOutStopsBelow10() {
        QSize shown(100, 80);
        ZoomedPlace place = ResAspect(shown, QSize(100, 80), QSize(532, 418));
        // Unlike the zoom-in loop this one has no step cap, so it ends only once ResAspect turns
        // downEnabled off.
        while (place.downEnabled) {
            shown = ViewerZoomOut(shown);
            place = ResAspect(shown, QSize(100, 80), QSize(532, 418));
        }
        QVERIFY(place.zoom < 10);
        QVERIFY(place.upEnabled);
    }

    void placement_data() {
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QRect>("rect");
        // Each row pairs a displayed size with its expected rectangle in the 532 x 418 area; the
        // last two show the top snapping to 0 and a left of -1 kept as it is.
        QTest::newRow("small picture centred") << QSize(111, 88) << QRect(208, 163, 111, 88);
        QTest::newRow("larger than the area starts at the origin")
            << QSize(1000, 800) << QRect(0, 0, 1000, 800);
        QTest::newRow("top below 25 goes to the top") << QSize(300, 380) << QRect(114, 0, 300, 380);
        QTest::newRow("left of -1 stays") << QSize(530, 100) << QRect(-1, 157, 530, 100);
    }

    void placement() {
        QFETCH(QSize, shown);
        QFETCH(QRect, rect);
        QCOMPARE(ResAspect(shown, QSize(100, 80), QSize(532, 418)).rect, rect);
    }

    void noHeightNoZoom() {
        // A zero height must give an indicator of 0 instead of a division by zero, in the helper
        // and in ResAspect alike.
        QCOMPARE(ZoomIndicator(50, 0), 0);
        QCOMPARE(ResAspect(QSize(10, 10), QSize(10, 0), QSize(100, 100)).zoom, 0);
    }

    void fitZoomIsTheSmallerRatio() {
        // The first size is the area and the second the picture; the result is the smaller ratio
        // in whole percent: 400/800 gives 50, 300/900 gives 33, and an empty picture gives 0.
        QCOMPARE(ModifierFitZoom(QSize(400, 300), QSize(800, 300)), 50);
        QCOMPARE(ModifierFitZoom(QSize(400, 300), QSize(100, 900)), 33);
        QCOMPARE(ModifierFitZoom(QSize(400, 300), QSize(100, 100)), 300);
        QCOMPARE(ModifierFitZoom(QSize(400, 300), QSize()), 0);
    }

    void windowSizeRule() {
        QVERIFY(ModifierFitsActualSize(QSize(400, 300), QSize(400, 300)));
        QVERIFY(!ModifierFitsActualSize(QSize(400, 300), QSize(401, 10)));
    }

    void zoomBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("actual");
        QTest::addColumn<bool>("fit");
        // For an 800 x 600 picture in a 400 x 300 area, Fit means 50; the button matching the
        // current state is off, 10 and 1600 are the range ends, and 0 or non-numeric text falls
        // back to 100 with every button on.
        QTest::newRow("Fit") << "Fit" << 50 << true << true << true << false;
        QTest::newRow("100") << "100" << 100 << true << true << false << true;
        QTest::newRow("10") << "10" << 10 << true << false << true << true;
        QTest::newRow("11") << "11" << 11 << true << true << true << true;
        QTest::newRow("1600") << "1600" << 1600 << false << true << true << true;
        QTest::newRow("1500") << "1500" << 1500 << true << true << true << true;
        QTest::newRow("not a number") << "abc" << 100 << true << true << true << true;
        QTest::newRow("zero") << "0" << 100 << true << true << true << true;
    }

    void zoomBox() {
        QFETCH(QString, text);
        QFETCH(int, zoom);
        const ModifierZoomState state = ModifierZoomBox(text, QSize(400, 300), QSize(800, 600));
        QCOMPARE(state.zoom, zoom);
        QTEST(state.upEnabled, "up");
        QTEST(state.downEnabled, "down");
        QTEST(state.actualEnabled, "actual");
        QTEST(state.fitEnabled, "fit");
    }
};

QTEST_APPLESS_MAIN(TestZoomRules)
#include "tst_zoomrules.moc"
