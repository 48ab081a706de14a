// The clipboard viewer on a real X server, with the clipboard held by another process that
// stays alive while it is read: text, a picture, a palette, another program's private
// format, clearing, and the owner going away. Run under xvfb-run by CTest.

#include "clipboard/ClipFormats.h"
#include "clipboard/ClipPage.h"
#include "clipboard/ClipboardViewer.h"
#include "clipboard/PaletteGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QToolButton>

#include <unistd.h>

namespace {

// The same colours are both placed on the clipboard by the owner process and expected back by
// paletteShowsItsColours, so the comparison at the end of that test checks a full round trip
// through the X clipboard.
const QList<QRgb> kPalette{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

// The other program: puts one kind of data on the clipboard, says so, and keeps it there
// until its standard input closes.
int Owner(const QString& kind) {
    // QApplication keeps a reference to argc and uses argv for its whole lifetime, so both are
    // locals that outlive app. They are not temporaries made from the owner's real command line.
    int argc = 1;
    char name[] = "owner";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    // setMimeData below gives this object to the clipboard, which takes ownership of it, so it is
    // never deleted here.
    auto* data = new QMimeData;
    if (kind == "text") {
        data->setText("text from another process");
    } else if (kind == "image") {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        data->setImageData(image);
    } else if (kind == "palette") {
        data->setData(clipformats::Palette, LogicalPaletteBytes(kPalette));
    } else {
        data->setData("application/x-other-program-private", "\x01\x02\x03");
    }
    // The clipboard is taken before "ready" is printed. Because of this order, the test never
    // reads the clipboard before this process owns it.
    QApplication::clipboard()->setMimeData(data);
    // When the parent closes its write channel, standard input reaches end of file and becomes
    // readable. The lambda then quits the loop, and the process exits, giving up the clipboard.
    // This is the only way the owner stops.
    QSocketNotifier done(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&done, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    // stdout is a pipe to the test process and is not line buffered there. Without the flush, the
    // parent's waitForReadyRead in own() would time out.
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestClipboardX11 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void textFromAnotherProcess();
    void pictureIsCentred();
    void paletteShowsItsColours();
    void privateFormatIsUnknown();
    void clearingBlanksAndDisables();
    void ownerLeavingEmptiesTheView();

private:
    void own(const QString& kind);
    QProcess m_owner;
    std::unique_ptr<TClipPage> m_page;
};

void TestClipboardX11::initTestCase() {
    // Any other platform plugin, such as offscreen, has no X selection to share with a second
    // process, so every test here would be meaningless.
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server (run under xvfb-run)");
}

void TestClipboardX11::init() {
    m_page = std::make_unique<TClipPage>();
    m_page->resize(400, 300);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestClipboardX11::cleanup() {
    // Ending the owner first means the next test starts with no foreign clipboard owner. The page
    // is destroyed only after that.
    m_owner.closeWriteChannel();
    m_owner.waitForFinished(10000);
    m_page.reset();
}

void TestClipboardX11::own(const QString& kind) {
    // The owner is this same test binary started with --owner; main sends that case to Owner
    // before any test runs.
    m_owner.start(QCoreApplication::applicationFilePath(), {"--owner", kind});
    QVERIFY(m_owner.waitForReadyRead(20000));
    // Only the first line is read. Its "ready" prefix confirms that the child has already set the
    // clipboard.
    QVERIFY(m_owner.readLine().startsWith("ready"));
}

void TestClipboardX11::textFromAnotherProcess() {
    own("text");
    // The clipboard data travels through X events from another process, so the view only appears
    // after the event loop has run. QTRY keeps processing events until the condition holds or the
    // timeout passes.
    QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(m_page->ClipboardViewer1->View()));
    auto* text = qobject_cast<QPlainTextEdit*>(m_page->ClipboardViewer1->View());
    QTRY_COMPARE(text->toPlainText(), QString("text from another process"));
    QVERIFY(text->isReadOnly());
    QVERIFY(m_page->ClipClearBut->isEnabled());
}

void TestClipboardX11::pictureIsCentred() {
    own("image");
    QTRY_VERIFY(qobject_cast<QLabel*>(m_page->ClipboardViewer1->View()));
    auto* picture = qobject_cast<QLabel*>(m_page->ClipboardViewer1->View());
    QCOMPARE(picture->size(), QSize(40, 30));
    const QSize area = m_page->ClipboardViewer1->viewport()->size();
    // The label is expected at half the free space on each axis. For example, a 380 x 280 viewport
    // puts the 40 x 30 picture at (170, 125).
    QCOMPARE(picture->pos(), QPoint((area.width() - 40) / 2, (area.height() - 30) / 2));
    QCOMPARE(picture->pixmap().toImage().pixelColor(20, 15), QColor(Qt::blue));
}

void TestClipboardX11::paletteShowsItsColours() {
    own("palette");
    QTRY_VERIFY(qobject_cast<TPaletteGrid*>(m_page->ClipboardViewer1->View()));
    QCOMPARE(qobject_cast<TPaletteGrid*>(m_page->ClipboardViewer1->View())->colours(), kPalette);
}

void TestClipboardX11::privateFormatIsUnknown() {
    own("private");
    QTRY_VERIFY(qobject_cast<QPlainTextEdit*>(m_page->ClipboardViewer1->View()));
    QTRY_COMPARE(qobject_cast<QPlainTextEdit*>(m_page->ClipboardViewer1->View())->toPlainText(),
                 TClipboardViewer::UnknownFormatText);
    QVERIFY(m_page->ClipClearBut->isEnabled());
}

void TestClipboardX11::clearingBlanksAndDisables() {
    own("text");
    QTRY_VERIFY(m_page->ClipClearBut->isEnabled());
    m_page->ClipClearBut->click();
    // The click clears the clipboard that another process owns. The view is then expected to
    // disappear and the button to turn off.
    QTRY_VERIFY(!m_page->ClipboardViewer1->View());
    QTRY_VERIFY(!m_page->ClipClearBut->isEnabled());
}

void TestClipboardX11::ownerLeavingEmptiesTheView() {
    own("text");
    QTRY_VERIFY(m_page->ClipboardViewer1->View());
    // Closing standard input makes the owner quit. When the X clipboard owner goes away, the
    // clipboard has no content, which the viewer must show as an empty page.
    m_owner.closeWriteChannel();
    QVERIFY(m_owner.waitForFinished(10000));
    QTRY_VERIFY(!m_page->ClipboardViewer1->View());
    QVERIFY(!m_page->ClipClearBut->isEnabled());
}

int main(int argc, char** argv) {
    // The owner check comes before QApplication and QTest are set up, so the child process never
    // runs the test slots.
    if (argc == 3 && QByteArray(argv[1]) == "--owner") return Owner(QString::fromLatin1(argv[2]));
    QApplication app(argc, argv);
    TestClipboardX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboardx11.moc"
