// Files whose names are not UTF-8, opened in the real main window the ways a user opens them:
// from the list, from the finder, on the Thumbs sheet, added to an archive, in hex.
#include "MainProbe.h"
#include "browser/dirtree.h"
#include "core/CommandGuard.h"
#include "finder/FindForm.h"
#include "finder/FindResults.h"
#include "hex/HexEditor.h"
#include "html/HtmlPage.h"
#include "html/PreviewHTML.h"
#include "icons/IconListBox.h"
#include "icons/IconPage.h"
#include "images/ImagePage.h"
#include "images/JpegCodec.h"
#include "kit/StatusPanels.h"
#include "thumbs/ThumbPage.h"
#include "thumbs/ThumbSlot.h"

#include "IconBuilder.h"
#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "ZipBuilder.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>
#include <QWebEngineView>

#include <fcntl.h>
#include <sys/stat.h>

// Registers ViewerSheet with Qt's metatype system, which QTest::addColumn and QFETCH need to carry
// it as a data column in opensEachKind.
Q_DECLARE_METATYPE(ViewerSheet)

namespace {

// Every path in this file is built as a QByteArray from these bytes, so they reach the file system
// as they are and never pass through a QString.
const QByteArray kFolder = "d\xff\xfe";
const QByteArray kBase = "caf\xe9";
// The title "raw page" is what shown() waits for and returns for the Html sheet, so the data
// table's expected text for the html rows must match it.
const QByteArray kHtml = "<html><head><title>raw page</title></head><body>x</body></html>";

// The 24 by 16 size gives the picture rows' expected "Height = 16 Pixels, Width = 24 Pixels", and
// hexOpensThem encodes this same picture again at quality 90 and expects the byte count to match
// the jpg written here.
QImage picture() {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

/// A folder named with bytes that are not UTF-8, holding one file of every kind.
struct RawFolder {
    TestWorld world;
    QByteArray folder; ///< ends in "/"

    // Appends the raw folder bytes to the encoded home path and creates the folder. It then writes
    // one file per viewer kind, all under the base name kBase, plus a separately named .bin that
    // hexOpensThem opens.
    RawFolder() {
        folder = QFile::encodeName(world.paths.home) + kFolder + '/';
        ::mkdir(folder.constData(), 0700);
        write(kBase + ".txt", "plain text");
        write(kBase + ".htm", kHtml);
        write(kBase + ".jpg", EncodeJpeg(picture(), 90));
        write(kBase + ".ico",
              iconbuilder::iconFile(
                  {{32, 32, 32, iconbuilder::dib(iconbuilder::square(32, 0xff00ff00), 32)}}));
        write(kBase + ".zip", zipbuild::build({{"inside.txt", "in"}}));
        // The explicit length 4 is needed because the data begins with a NUL byte; without it the
        // array would stop at that byte and the file would be empty instead of four bytes long.
        write("n\xe4me.bin", QByteArray("\x00\x01\x02\x03", 4));
    }
    /// A file in the folder, by the bytes of its name (no QString holds the folder's).
    void write(const QByteArray& name, const QByteArray& bytes) {
        QFile file;
        // POSIX open() takes the name as bytes, and QFile then adopts the descriptor with
        // AutoCloseHandle, so the file is closed when the QFile leaves scope.
        const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A failing QVERIFY here records the failure and returns from this helper only; the
        // constructor then goes on to the next file.
        QVERIFY(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle));
        QCOMPARE(file.write(bytes), bytes.size());
    }
};

// Each of these helpers fetches the Switcher's page for one sheet; dynamic_cast yields null when
// that page is of another class.
TImagePage* imagePage(const TKorMain& main) {
    return dynamic_cast<TImagePage*>(main.Switcher->Page(ViewerSheet::ImageView));
}
THtmlPage* htmlPage(const TKorMain& main) {
    return dynamic_cast<THtmlPage*>(main.Switcher->Page(ViewerSheet::Html));
}
TIconPage* iconPage(const TKorMain& main) {
    return dynamic_cast<TIconPage*>(main.Switcher->Page(ViewerSheet::IconView));
}
TThumbPage* thumbPage(const TKorMain& main) {
    return dynamic_cast<TThumbPage*>(main.Switcher->Page(ViewerSheet::Thumbs));
}

/// Moves the tree into the folder and waits for the list.
bool goTo(TKorMain& main, const QByteArray& folder) {
    // Waits up to 10 seconds, once before the move so an earlier listing has ended, and once
    // after, so the check below sees the listing of the new folder.
    const auto listed = [&] {
        return QTest::qWaitFor([&] { return !main.TabTree->FileList->isListing(); }, 10000);
    };
    if (!listed()) return false;
    main.TabTree->Tree->setRawDirectory(folder);
    // True only when both waits ended in time and the list reports exactly the requested bytes;
    // RawFolder's folder ends in "/", and the comparison includes that byte.
    return listed() && main.TabTree->FileList->rawDirectory() == folder;
}

/// Selects only the item stored under those bytes; false when the list does not have it.
bool selectRaw(TKorMain& main, const QByteArray& name) {
    TQuickFileList* list = main.TabTree->FileList;
    bool found = false;
    // Every item's selection is set, so earlier selections are cleared. The loop does not stop at
    // the first match, so several items with equal raw names would all end up selected.
    for (int i = 0; i < list->itemCount(); ++i) {
        list->setItemSelected(i, list->itemRawName(i) == name);
        found = found || list->itemRawName(i) == name;
    }
    return found;
}

/// What the page of `sheet` shows of the folder's file of that kind, as a short text to
/// compare; the file's content when it was read.
QString shown(TKorMain& main, ViewerSheet sheet) {
    // Returns the text content, the web view's title, two image status panels joined by ", ", the
    // icon count followed by " icon", or the Zip page's first status panel. Any other sheet gives
    // an empty string.
    switch (sheet) {
    case ViewerSheet::TextEdit:
        return textPage(main)->View->toPlainText();
    case ViewerSheet::Html: {
        QWebEngineView* view = htmlPage(main)->HTMLview->View();
        // The title comes once the engine has read the page.
        (void)QTest::qWaitFor([&] { return view->title() == "raw page"; }, 20000);
        return view->title();
    }
    case ViewerSheet::ImageView:
        return imagePage(main)->StatPicPath->panelText(1) + ", " +
               imagePage(main)->StatPicPath->panelText(2);
    case ViewerSheet::IconView:
        return QString::number(iconPage(main)->IconListBox->NumberOfIcons()) + " icon";
    case ViewerSheet::Zip:
        return zipPage(main)->StatZip->panelText(0);
    default:
        return {};
    }
}

} // namespace

// Each slot builds its own RawFolder, ScriptedPrompter and main window, so no state carries over
// between them. An empty join of the prompter's messageTexts() is the check that no message was
// shown.
class TestRawNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensEachKind_data();
    void opensEachKind();
    void archiveOpensFromTheFinder();
    void thumbnailsShowThem();
    void addsToAnArchive();
    void hexOpensThem();
};

// Every kind is added twice, once for the list and once for the finder, giving ten rows named like
// "text from the list". The row lambda has already streamed the fromFinder column, so each call
// goes on with extension, sheet and expected text, in that order.
void TestRawNames::opensEachKind_data() {
    QTest::addColumn<bool>("fromFinder");
    QTest::addColumn<QByteArray>("extension");
    QTest::addColumn<ViewerSheet>("sheet");
    QTest::addColumn<QString>("expected");
    for (const bool finder : {false, true}) {
        const auto row = [finder](const char* kind) -> QTestData& {
            return QTest::addRow("%s from the %s", kind, finder ? "finder" : "list") << finder;
        };
        row("text") << QByteArray(".txt") << ViewerSheet::TextEdit << "plain text";
        row("html") << QByteArray(".htm") << ViewerSheet::Html << "raw page";
        row("picture") << QByteArray(".jpg") << ViewerSheet::ImageView
                       << "Height = 16 Pixels, Width = 24 Pixels";
        row("icon file") << QByteArray(".ico") << ViewerSheet::IconView << "1 icon";
        row("archive") << QByteArray(".zip") << ViewerSheet::Zip << "1 files";
    }
}

void TestRawNames::opensEachKind() {
    QFETCH(bool, fromFinder);
    QFETCH(QByteArray, extension);
    QFETCH(ViewerSheet, sheet);
    QFETCH(QString, expected);
    RawFolder world;
    ScriptedPrompter prompter;
    // Declared after the folder and the prompter, so on leaving the test the window is destroyed
    // first, then the prompter, then the folder.
    TKorMain main;
    main.show();
    const QByteArray path = world.folder + kBase + extension;
    // From the finder, a single result line with the full raw path is made current and ViewFile1
    // is triggered. The form's label must then show the decoded file name, and the tree must have
    // moved to the file's folder.
    if (fromFinder) {
        main.CreateSecondaryWindows();
        auto* finder = qobject_cast<TfFindForm*>(main.secondaryWindow("fFindForm"));
        QVERIFY(finder);
        finder->results().setLines({path});
        finder->ListBox1->setCurrentIndex(finder->results().index(0));
        finder->findChild<QAction*>("ViewFile1")->trigger();
        QCOMPARE(finder->Label3->text(), QFile::decodeName(kBase + extension));
        QCOMPARE(main.TabTree->Tree->rawDirectory(), world.folder);
    } else {
        QVERIFY(goTo(main, world.folder));
        QVERIFY(selectRaw(main, kBase + extension));
        QVERIFY(RunGuarded([&] { clickSelected(main); }));
    }
    // Both ways of opening end in the same checks: the sheet shown, its content, no messages, and
    // status panel 3 holding the path decoded the same way the test decodes it.
    QCOMPARE(main.Switcher->ShowingViewerSheet(), sheet);
    QCOMPARE(shown(main, sheet), expected);
    QCOMPARE(prompter.messageTexts().join(" | "), QString());
    QCOMPARE(main.StatBar->panelText(3), QFile::decodeName(path));
}

void TestRawNames::archiveOpensFromTheFinder() {
    RawFolder world;
    ScriptedPrompter prompter;
    TKorMain main;
    main.CreateSecondaryWindows();
    auto* finder = qobject_cast<TfFindForm*>(main.secondaryWindow("fFindForm"));
    // A zip line: the entry, a TAB, the archive.
    finder->results().setLines({"inside.txt\t" + world.folder + kBase + ".zip"});
    finder->ListBox1->setCurrentIndex(finder->results().index(0));
    finder->findChild<QAction*>("OpenZipH1")->trigger();
    QCOMPARE(main.Switcher->ShowingViewerSheet(), ViewerSheet::Zip);
    QCOMPARE(shown(main, ViewerSheet::Zip), QString("1 files"));
    QCOMPARE(prompter.messageTexts().join(" | "), QString());
}

void TestRawNames::thumbnailsShowThem() {
    RawFolder world;
    // A second picture with its own raw name, so the Thumbs sheet holds exactly two pictures, in
    // slots 1 and 2.
    world.write("na\xefve\xff.jpg", EncodeJpeg(picture(), 90));
    ScriptedPrompter prompter;
    TKorMain main;
    main.resize(1000, 700);
    main.show();
    QVERIFY(goTo(main, world.folder));
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    QVERIFY(QTest::qWaitFor([&] { return !thumbPage(main)->isLoading(); }, 10000));
    QCOMPARE(prompter.messageTexts().join(" | "), QString());
    QStringList labels;
    for (int k = 1; k <= 2; ++k)
        labels << thumbPage(main)->slot(k)->TL->text();
    // Sorted, because the test does not rely on the order the two slots are filled in. Both files
    // hold the same picture, so loading slot 1 gives the same ImageView text whichever file it is.
    labels.sort();
    QCOMPARE(labels, (QStringList{QFile::decodeName(kBase + ".jpg"),
                                  QFile::decodeName("na\xefve\xff.jpg")}));
    // "Load into ImageView" hands the same bytes on.
    thumbPage(main)->slot(1)->TLoad->trigger();
    QCOMPARE(main.Switcher->ShowingViewerSheet(), ViewerSheet::ImageView);
    QCOMPARE(shown(main, ViewerSheet::ImageView), QString("Height = 16 Pixels, Width = 24 Pixels"));
    QCOMPARE(prompter.messageTexts().join(" | "), QString());
}

// After the archive is open, AddButClick makes the list's next click go to the add panel instead
// of opening the text file. Adding that one file takes the archive from one entry to two.
void TestRawNames::addsToAnArchive() {
    RawFolder world;
    ScriptedPrompter prompter;
    TKorMain main;
    QVERIFY(goTo(main, world.folder));
    QVERIFY(selectRaw(main, kBase + ".zip"));
    clickSelected(main);
    TZipPage* zip = zipPage(main);
    zip->AddButClick();
    QVERIFY(selectRaw(main, kBase + ".txt"));
    clickSelected(main);
    zip->AddFileButClick();
    zip->ZipAddToZipButClick();
    QCOMPARE(prompter.messageTexts(), QStringList{"1 files were added"});
    QCOMPARE(zip->StatZip->panelText(0), QString("2 files"));
}

void TestRawNames::hexOpensThem() {
    RawFolder world;
    ScriptedPrompter prompter;
    TKorMain main;
    QVERIFY(goTo(main, world.folder));
    // The HexEdit sheet is made current first. The clicks then load each file into the hex editor:
    // 4 bytes for the .bin, then the jpg's encoded size, while the sheet stays HexEdit.
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::HexEdit));
    QVERIFY(selectRaw(main, "n\xe4me.bin"));
    clickSelected(main);
    QCOMPARE(hexPage(main)->HexEditor1->DataSize(), 4);
    QVERIFY(selectRaw(main, kBase + ".jpg"));
    clickSelected(main);
    QCOMPARE(main.Switcher->ShowingViewerSheet(), ViewerSheet::HexEdit);
    QCOMPARE(hexPage(main)->HexEditor1->DataSize(), qint32(EncodeJpeg(picture(), 90).size()));
    QCOMPARE(prompter.messageTexts().join(" | "), QString());
}

QTEST_MAIN(TestRawNames)
#include "tst_rawnames.moc"
