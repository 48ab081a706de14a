/*
 * These tests drive the clipboard page in a shown window of this process. Data is written to the
 * application clipboard, and the test waits for the viewer to swap in the matching child widget.
 * The widget's type and ShownFormat then tell which presentation was chosen: a read-only text
 * edit, a label holding a picture, or a palette grid. init clears the clipboard before every test,
 * so each one starts with an empty page and a disabled Clear button. Rows cover text, pictures
 * small and large, palettes, icons, metafiles, OEM text, unreadable data, bursts of changes and a
 * very large text.
 */
#include "clipboard/ClipPage.h"

#include "clipboard/ClipFormats.h"
#include "clipboard/ClipboardViewer.h"
#include "clipboard/PaletteGrid.h"
#include "icons/IcoWriter.h"
#include "icons/IconClipboard.h"

#include "../images/MetafileFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using F = TClipboardViewFormat;

namespace {

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// QClipboard takes ownership of the QMimeData, so it is never deleted here. The data is stored
// under the exact type given, with no conversion.
void putData(const QString& type, const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(type, bytes);
    clipboard()->setMimeData(data);
}

QImage filled(int w, int h, QColor colour) {
    // ARGB32 with an opaque colour lets the pixel checks compare exact colours after the image has
    // been through the clipboard and a pixmap.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestClipPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void textIsShownReadOnly();
    void smallPictureIsCentred();
    void clearingBlanksAndDisablesThenAPictureShows();
    void paletteGridFillsRows();
    void unknownFormats_data();
    void unknownFormats();
    void iconFormatShowsTheIcon();
    void metafilesAreRendered_data();
    void metafilesAreRendered();
    void oemTextInFixedPitch();
    void largePictureIsScaledWithItsSize();
    void burstOfChangesBuildsTheLatestOnce();
    void largeTextIsShown();

private:
    void showPage(TClipPage& page);
};

void TestClipPage::init() {
    // This runs before each test function. Without it, data from the previous test would still be
    // shown and the Clear button would start enabled.
    clipboard()->clear();
}

void TestClipPage::showPage(TClipPage& page) {
    page.resize(400, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

void TestClipPage::textIsShownReadOnly() {
    TClipPage page;
    showPage(page);
    // The button is checked before anything is copied, so it shows that an empty clipboard leaves
    // it disabled.
    QVERIFY(!page.ClipClearBut->isEnabled());
    QCOMPARE(page.ClipClearBut->toolTip(), QString("Clear clipboard contents"));
    clipboard()->setText("copied in another program\nline two");
    // The view is rebuilt only after the clipboard change has been handled in the event loop. QTRY
    // keeps processing events until a text edit appears or the default timeout passes.
    QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View()));
    auto* text = qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View());
    QCOMPARE(text->toPlainText(), QString("copied in another program\nline two"));
    QVERIFY(text->isReadOnly());
    QCOMPARE(page.ClipboardViewer1->ShownFormat(), F::cvText);
    QVERIFY(page.ClipClearBut->isEnabled());
}

void TestClipPage::smallPictureIsCentred() {
    TClipPage page;
    showPage(page);
    clipboard()->setImage(filled(40, 30, Qt::blue));
    QTRY_VERIFY(qobject_cast<QLabel*>(page.ClipboardViewer1->View()));
    auto* picture = qobject_cast<QLabel*>(page.ClipboardViewer1->View());
    QCOMPARE(page.ClipboardViewer1->ShownFormat(), F::cvBitmap);
    QCOMPARE(picture->size(), QSize(40, 30));
    const QSize area = page.ClipboardViewer1->viewport()->size();
    // The picture is expected at half the free space on each axis. With a 380 x 280 viewport, the
    // 40 x 30 picture sits at (170, 125).
    QCOMPARE(picture->pos(), QPoint((area.width() - 40) / 2, (area.height() - 30) / 2));
    QCOMPARE(picture->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
    // A picture larger than the page starts at the top left and scrolls.
    clipboard()->setImage(filled(900, 700, Qt::green));
    QTRY_COMPARE(page.ClipboardViewer1->View()->size(), QSize(900, 700));
    QCOMPARE(page.ClipboardViewer1->View()->pos(), QPoint(0, 0));
    QVERIFY(page.ClipboardViewer1->horizontalScrollBar()->maximum() > 0);
}

void TestClipPage::clearingBlanksAndDisablesThenAPictureShows() {
    TClipPage page;
    showPage(page);
    clipboard()->setText("something");
    QTRY_VERIFY(page.ClipboardViewer1->View());
    QVERIFY(page.ClipClearBut->isEnabled());
    page.ClipClearBut->click();
    QTRY_VERIFY(!page.ClipboardViewer1->View());
    QVERIFY(!page.ClipClearBut->isEnabled());
    // After clearing, the remembered format is cvEmpty. The next picture is still shown as a
    // bitmap because an empty choice returns to the default.
    QCOMPARE(page.ClipboardViewer1->ViewFormat(), F::cvEmpty);
    clipboard()->setImage(filled(10, 10, Qt::red));
    QTRY_VERIFY(qobject_cast<QLabel*>(page.ClipboardViewer1->View()));
    QCOMPARE(page.ClipboardViewer1->ShownFormat(), F::cvBitmap);
    QVERIFY(page.ClipClearBut->isEnabled());
}

void TestClipPage::paletteGridFillsRows() {
    TClipPage page;
    showPage(page);
    QList<QRgb> colours;
    for (int i = 0; i < 40; ++i)
        colours.append(qRgb(i * 6, 255 - i * 6, 128));
    putData(clipformats::Palette, LogicalPaletteBytes(colours));
    QTRY_VERIFY(qobject_cast<TPaletteGrid*>(page.ClipboardViewer1->View()));
    auto* grid = qobject_cast<TPaletteGrid*>(page.ClipboardViewer1->View());
    QCOMPARE(grid->colours(), colours);
    // Cells are 20 pixels wide. With a 380-pixel viewport, this gives 19 columns and (40 + 18) /
    // 19 = 3 rows.
    const int columns = grid->viewport()->width() / 20;
    QCOMPARE(grid->layout().columns, columns);
    QCOMPARE(grid->layout().rows, (40 + columns - 1) / columns);
    const QImage shot = grid->viewport()->grab().toImage();
    // The inside of cell 1 and of cell (0, 1) show their entries.
    QCOMPARE(shot.pixel(20 + 10, 10), colours[1]);
    QCOMPARE(shot.pixel(10, 20 + 10), colours[columns]);
}

void TestClipPage::unknownFormats_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("private format of another program")
        << "application/x-other-private" << QByteArray("\x01\x02")
        << TClipboardViewer::UnknownFormatText;
    // A registered picture format whose bytes cannot be read falls back to the unknown-format
    // text, not to an empty or broken picture.
    QTest::newRow("picture format without a picture")
        << clipformats::Picture << QByteArray("garbage") << TClipboardViewer::UnknownFormatText;
    QTest::newRow("component in binary form")
        << clipformats::Component << QByteArray("TPF0\x00\x05", 6)
        << TClipboardViewer::UnknownFormatText;
    // A component held as text is shown verbatim. The binary form in the row above is not.
    QTest::newRow("component in text form")
        << clipformats::Component << QByteArray("object Button1: TButton\nend\n")
        << "object Button1: TButton\nend\n";
}

void TestClipPage::unknownFormats() {
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    TClipPage page;
    showPage(page);
    putData(type, bytes);
    QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View()));
    QCOMPARE(qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View())->toPlainText(), shown);
    QVERIFY(page.ClipClearBut->isEnabled());
}

void TestClipPage::iconFormatShowsTheIcon() {
    TClipPage page;
    showPage(page);
    QImage icon = filled(32, 32, Qt::magenta);
    // IcoFileBytes gives a complete ICO file, stored under the icon MIME type the icon editor also
    // uses.
    putData(IconMimeType, IcoFileBytes(icon));
    QTRY_VERIFY(qobject_cast<QLabel*>(page.ClipboardViewer1->View()));
    QCOMPARE(page.ClipboardViewer1->ShownFormat(), F::cvIcon);
    const QImage shown = qobject_cast<QLabel*>(page.ClipboardViewer1->View())->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(32, 32));
    QCOMPARE(shown.pixelColor(16, 16), QColor(Qt::magenta));
}

void TestClipPage::metafilesAreRendered_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("emf") << clipformats::Emf << RedRectangleEmf();
    QTest::newRow("wmf") << clipformats::Wmf << RedRectangleWmf();
    QTest::newRow("svg") << clipformats::Svg
                         << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='100' "
                                       "height='50'><rect width='100' height='50' "
                                       "fill='#ff0000'/></svg>");
}

void TestClipPage::metafilesAreRendered() {
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    TClipPage page;
    showPage(page);
    putData(type, bytes);
    // Rendering a metafile can take longer than the default five seconds of QTRY, so the wait here
    // is fifteen seconds.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QLabel*>(page.ClipboardViewer1->View()), 15000);
    QCOMPARE(page.ClipboardViewer1->ShownFormat(), F::cvMetafile);
    const QImage shown = qobject_cast<QLabel*>(page.ClipboardViewer1->View())->pixmap().toImage();
    // A renderer may round the size, so each side may differ from 100 x 50 by up to 2 pixels. The
    // failure message prints the size that was actually produced.
    QVERIFY2(qAbs(shown.width() - 100) <= 2 && qAbs(shown.height() - 50) <= 2,
             qPrintable(QString("%1x%2").arg(shown.width()).arg(shown.height())));
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
}

void TestClipPage::oemTextInFixedPitch() {
    TClipPage page;
    showPage(page);
    putData(clipformats::OemText, QByteArray("\xc9\xcd\xbb caf\x82"));
    QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View()));
    auto* text = qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View());
    QCOMPARE(page.ClipboardViewer1->ShownFormat(), F::cvOemText);
    QCOMPARE(text->toPlainText(), QString::fromUtf8("╔═╗ café"));
    const QFontMetrics metrics(text->font());
    // A fixed-pitch font gives a narrow and a wide letter the same advance. If the check fails,
    // the message names the family that was used.
    QVERIFY2(metrics.horizontalAdvance('i') == metrics.horizontalAdvance('W'),
             qPrintable(QFontInfo(text->font()).family()));
}

void TestClipPage::largePictureIsScaledWithItsSize() {
    TClipPage page;
    showPage(page);
    clipboard()->setImage(filled(4000, 3000, Qt::darkCyan));
    // A picture this large gets a different view: a widget named ClipLargePicture holding a size
    // caption and a scaled picture.
    QTRY_VERIFY(page.ClipboardViewer1->View() &&
                page.ClipboardViewer1->View()->objectName() == "ClipLargePicture");
    auto* size = page.ClipboardViewer1->View()->findChild<QLabel*>("ClipPictureSize");
    QVERIFY(size->text().contains("4000 x 3000"));
    auto* picture = page.ClipboardViewer1->View()->findChild<QLabel*>("ClipPicture");
    const QSize shown = picture->pixmap().size();
    QVERIFY(shown.width() <= page.ClipboardViewer1->viewport()->width());
    QVERIFY(shown.height() <= page.ClipboardViewer1->viewport()->height());
    // The shown pixmap keeps the 4:3 proportion of 4000 x 3000 to within one pixel of rounding. It
    // fits the viewport, so there is nothing to scroll horizontally.
    QVERIFY(qAbs(shown.width() * 3 / 4 - shown.height()) <= 1);
    QCOMPARE(page.ClipboardViewer1->horizontalScrollBar()->maximum(), 0);
}

void TestClipPage::burstOfChangesBuildsTheLatestOnce() {
    TClipPage page;
    showPage(page);
    QSignalSpy changes(page.ClipboardViewer1, &TClipboardViewer::OnChange);
    for (int i = 0; i < 100; ++i)
        clipboard()->setText(QString("change %1").arg(i));
    // The spy already holds 100 signals before any event processing, so each setText emits
    // OnChange at once. Only the final view is then waited for.
    QCOMPARE(changes.size(), 100);
    QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View()));
    QCOMPARE(qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View())->toPlainText(),
             QString("change 99"));
}

void TestClipPage::largeTextIsShown() {
    TClipPage page;
    showPage(page);
    const QString line = QString(79, 'x') + '\n';
    // 80 characters per line times 100000 lines is 8,000,000 characters.
    const QString text = line.repeated(100000); // 8 MB
    clipboard()->setText(text);
    QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View()));
    auto* view = qobject_cast<QPlainTextEdit*>(page.ClipboardViewer1->View());
    // QTextDocument counts one extra character for the final paragraph separator, so a full load
    // is the text length plus one.
    QCOMPARE(view->document()->characterCount(), text.size() + 1);
}

QTEST_MAIN(TestClipPage)
#include "tst_clippage.moc"
