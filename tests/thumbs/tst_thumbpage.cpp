/*
 * Tests the Thumbs sheet (TThumbPage) on its own, over a fresh temporary folder of picture files
 * for each test. Sheet builds the page with entry callbacks that re-read the folder on every call,
 * so files written before a load are seen without rebuilding the page. load() clicks the Thumbs
 * button and settle() polls isLoading() until the workers finish. Results are checked through slot
 * widgets and their geometry, the paging buttons, the message boxes the ScriptedPrompter records,
 * and the pageLoaded and imageViewRequested signals caught with QSignalSpy.
 */
#include "images/GifImage.h"
#include "images/StretchImage.h"
#include "kit/BannerMenu.h"
#include "kit/GradientPanel.h"
#include "thumbs/ThumbPage.h"
#include "thumbs/ThumbSlot.h"

#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "ThumbFixtures.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A ThumbPanel of 526 x 436 makes every slot 170 x 140.
const QSize kPanel(526, 436);
// Every expected rect below is measured inside this slot size or built with ThumbFit against it,
// so changing kPanel changes all of them.
const QSize kSlot(170, 140);

/// The page over the files of a folder, listed by name.
struct Sheet {
    // Turns the path into the platform's file-name bytes, so both constructors hand the page the
    // same raw form.
    explicit Sheet(const QString& directory) : Sheet(QFile::encodeName(directory)) {}
    // Keeps the exact bytes plus a decoded copy; rawName and rawDirectory return the bytes
    // unchanged, which the non-UTF-8 tests depend on.
    explicit Sheet(const QByteArray& rawDirectory)
        : rawFolder(rawDirectory), folder(QFile::decodeName(rawDirectory)) {
        // The lambdas capture this and read the fields on each call, so count and names follow
        // whatever is in the folder at that moment, in the order TestWorld::rawFileNames returns.
        page = std::make_unique<TThumbPage>(ThumbEntries{
            .count = [this] { return int(TestWorld::rawFileNames(rawFolder).size()); },
            .name =
                [this](int i) {
                    // Labels and names come from decoding the raw bytes, the same decoding the
                    // tests use to build their expected names.
                    return QFile::decodeName(TestWorld::rawFileNames(rawFolder).at(i));
                },
            .rawName = [this](int i) { return TestWorld::rawFileNames(rawFolder).at(i); },
            .directory = [this] { return folder; },
            .rawDirectory = [this] { return rawFolder; },
            .listing = [this] { return listing; },
        });
        // The tool bar's height is added so the panel below it gets exactly kPanel, which is what
        // makes each slot kSlot.
        page->resize(kPanel.width(), kPanel.height() + page->ThumbToolBar->height());
        // The page must be shown: the tests check isVisible on slot widgets, and the paint checks
        // need real paint events.
        page->show();
    }
    /// Load thumbs, then wait for the page.
    bool load() {
        page->ThumbButClick();
        return settle();
    }
    // Returns false after 10 seconds of loading, so a stuck load fails the QVERIFY instead of
    // hanging the test.
    bool settle() {
        return QTest::qWaitFor([this] { return !page->isLoading(); }, 10000);
    }
    // Slots are numbered from 1 to kThumbSlots, matching the loops and object names such as TP1
    // and TI9.
    TThumbSlot* slot(int k) const { return page->slot(k); }
    // Gives one label text per slot in slot order, with empty strings for unused slots; seven
    // files give seven names followed by "" and "".
    QStringList labels() const {
        QStringList texts;
        for (int k = 1; k <= kThumbSlots; ++k)
            texts << slot(k)->TL->text();
        return texts;
    }

    QByteArray rawFolder;
    QString folder;
    // Returned by the listing callback; while it is true, a load is held back until EntriesListed
    // is called.
    bool listing = false;
    // Declared last so it is destroyed first, before the fields its callbacks read.
    std::unique_ptr<TThumbPage> page;
};

/// Notes every object that was painted.
struct PaintWatch : QObject {
    // Returning false lets each paint reach its widget; the filter only records which objects were
    // painted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.insert(watched);
        return false;
    }
    QSet<QObject*> painted;
};

// Builds one letter per enabled button, always in the order F, P, N, L, G; for example, page 1 of
// 3 gives "NLG", and no pictures give an empty string.
QString enabledButtons(const TThumbPage& page) {
    QString got;
    for (const auto& [button, letter] : {std::pair{page.TFirstBut, 'F'},
                                         {page.TPrevBut, 'P'},
                                         {page.TNextBut, 'N'},
                                         {page.TLastBut, 'L'},
                                         {page.TGotoBut, 'G'}})
        if (button->isEnabled()) got += letter;
    return got;
}

} // namespace

/// The Thumbs sheet alone, over a folder of picture files.
class TestThumbPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startsOnPageOneOfOne();
    void eachLoaderFillsAndFitsItsSlot();
    void animatedGifPlaysInItsSlot();
    void pagingWithTheButtons();
    void pagingBackIsInstant();
    void pageBoxRefusesPagesThatDoNotExist();
    void noPicturesDisablesEverything();
    void failuresReportedInOneBoxAfterThePageIsDrawn();
    void waitsForAListStillBeingRead();
    void resizeRefitsWithoutReading();
    void directoryChangeClearsTheSlots();
    void popupInformation();
    void copyToClipboard();
    void doubleClickAndLoadItemAskForTheImageView();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();

private:
    // Returns the full path even when the file cannot be opened. Empty bytes leave an empty file,
    // which is how e.pcx is made.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
        return path;
    }
    // Zero-padding to two digits keeps name order equal to number order (p09 before p10), and the
    // width 30 + i gives each file a different size.
    void writeNumbered(int count) {
        for (int i = 0; i < count; ++i)
            write(QStringLiteral("p%1.bmp").arg(i, 2, 10, QChar('0')), BmpOf(QSize(30 + i, 20)));
    }
    // Recreated by init for every test, so each test starts with an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TestThumbPage::initTestCase() {
    // US English makes byte counts group with commas, so "Size : 35,000 Bytes" and
    // QLocale().toString match.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestThumbPage::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = std::make_unique<ScriptedPrompter>();
}

void TestThumbPage::cleanup() {
    // The prompter is dropped before the folder.
    m_prompter.reset();
    m_dir.reset();
}

void TestThumbPage::startsOnPageOneOfOne() {
    // The trailing '/' is what the page later returns as the directory; the ImageView request test
    // expects folder + name.
    Sheet sheet(m_dir->path() + '/');
    TThumbPage& page = *sheet.page;
    // Before any load the box reads page 1 of 1, even for an empty folder; after loading that
    // folder it drops to 0.
    QCOMPARE(page.SpinEdit1->value(), 1);
    QCOMPARE(page.TMaxPageLabel->text(), QString("of 1"));
    QVERIFY(!page.TPrevBut->isEnabled());
    QVERIFY(!page.TGotoBut->isEnabled());
    QCOMPARE(page.TFirstBut->toolTip(), QString("First page"));
    QCOMPARE(page.TGotoBut->toolTip(), QString("Goto page"));
    QCOMPARE(sheet.slot(1)->objectName(), QString("TP1"));
    QCOMPARE(sheet.slot(9)->TI->objectName(), QString("TI9"));
    QCOMPARE(sheet.slot(5)->TG->objectName(), QString("TG5"));
    QCOMPARE(sheet.slot(3)->TL->objectName(), QString("TL3"));
    QCOMPARE(sheet.slot(1)->palette().color(QPalette::Window), QColor(128, 128, 128));
}

void TestThumbPage::eachLoaderFillsAndFitsItsSlot() {
    write("a_wide.bmp", BmpOf(QSize(400, 100)));
    write("b_tall.pcx", PcxOf(QSize(100, 400)));
    write("c_small.tga", PlainTga(QSize(50, 40), Qt::red));
    write("d_photo.JPEG", JpegOf(QSize(1600, 1200)));
    write("e_exact.jpg", JpegOf(kSlot));
    write("f_drawing.emf", RedRectangleEmf());
    write("g_drawing.wmf", RedRectangleWmf());
    Sheet sheet(m_dir->path() + '/');
    QVERIFY(sheet.load());
    QCOMPARE(sheet.slot(1)->size(), kSlot);
    QCOMPARE(sheet.labels(),
             (QStringList{"a_wide.bmp", "b_tall.pcx", "c_small.tga", "d_photo.JPEG", "e_exact.jpg",
                          "f_drawing.emf", "g_drawing.wmf", "", ""}));
    // A 400 x 100 picture in the 164 x 122 image area scales by 164/400 to 164 x 41 and is centred
    // at y = (122 - 41) / 2 = 40.
    QCOMPARE(sheet.slot(1)->TI->geometry(), QRect(0, 40, 164, 41));
    // 100 x 400 scales by 122/400 to 30 x 122 and is centred at x = (164 - 30) / 2 = 67.
    QCOMPARE(sheet.slot(2)->TI->geometry(), QRect(67, 0, 30, 122));
    // A picture smaller than the area is not enlarged. 50 x 40 is only centred: x = 57, y = 41.
    QCOMPARE(sheet.slot(3)->TI->geometry(), QRect(57, 41, 50, 40));
    QCOMPARE(sheet.slot(4)->TI->geometry(), ThumbFit(QSize(1600, 1200), kSlot));
    // A picture the size of the whole slot is still too big for the 164 x 122 area; 170 x 140
    // scales by 122/140 to 148 x 122 at x = 8.
    QCOMPARE(sheet.slot(5)->TI->geometry(), QRect(8, 0, 148, 122));
    for (int k = 1; k <= 7; ++k) {
        QVERIFY(sheet.slot(k)->TI->isVisible());
        QVERIFY(!sheet.slot(k)->TG->isVisible());
        // The slot holds the thumbnail, never the whole picture.
        QVERIFY(sheet.slot(k)->TI->picture().width() <= 164);
    }
    // The slot remembers the picture's own size, even though it holds only a thumbnail.
    QCOMPARE(sheet.slot(4)->pictureSize(), QSize(1600, 1200));
    // With seven files, slots 8 and 9 hide both their image and their label.
    for (int k = 8; k <= 9; ++k) {
        QVERIFY(!sheet.slot(k)->TI->isVisible());
        QVERIFY(!sheet.slot(k)->TL->isVisible());
    }
    QVERIFY(m_prompter->messages.isEmpty());
}

void TestThumbPage::animatedGifPlaysInItsSlot() {
    write("anim.gif", GifOf(QSize(50, 40)));
    Sheet sheet(m_dir->path() + '/');
    QVERIFY(sheet.load());
    TThumbSlot* slot = sheet.slot(1);
    // A GIF is shown by the TG widget, not TI, and TG is placed with the same centring as a still
    // picture.
    QVERIFY(slot->TG->isVisible());
    QVERIFY(!slot->TI->isVisible());
    QCOMPARE(slot->TG->geometry(), QRect(57, 41, 50, 40));
    QCOMPARE(slot->TL->text(), QString("anim.gif"));
    // More than two frames shown proves the animation keeps advancing in the slot.
    QTRY_VERIFY(slot->TG->framesShown() > 2);
}

void TestThumbPage::pagingWithTheButtons() {
    // Nineteen files at nine per slot page give three pages: 9, 9 and 1.
    writeNumbered(19);
    Sheet sheet(m_dir->path() + '/');
    TThumbPage& page = *sheet.page;
    QVERIFY(sheet.load());
    QCOMPARE(page.TMaxPageLabel->text(), QString("of 3"));
    QCOMPARE(page.SpinEdit1->value(), 1);
    QCOMPARE(enabledButtons(page), QString("NLG"));
    QCOMPARE(sheet.labels().first(), QString("p00.bmp"));

    page.TNextBut->click();
    QVERIFY(sheet.settle());
    QCOMPARE(page.SpinEdit1->value(), 2);
    QCOMPARE(enabledButtons(page), QString("FPNLG"));
    // Page 2 holds indexes 9 to 17, so it starts at p09 and ends at p17.
    QCOMPARE(sheet.labels().first(), QString("p09.bmp"));
    QCOMPARE(sheet.labels().last(), QString("p17.bmp"));

    page.TLastBut->click();
    QVERIFY(sheet.settle());
    QCOMPARE(page.SpinEdit1->value(), 3);
    QCOMPARE(enabledButtons(page), QString("FPG"));
    // The last page has only p18; the other eight slots are emptied and hidden.
    QCOMPARE(sheet.labels(), (QStringList{"p18.bmp", "", "", "", "", "", "", "", ""}));
    for (int k = 2; k <= 9; ++k)
        QVERIFY(!sheet.slot(k)->TI->isVisible());

    page.TPrevBut->click();
    QVERIFY(sheet.settle());
    QCOMPARE(page.SpinEdit1->value(), 2);
    QCOMPARE(sheet.labels().first(), QString("p09.bmp"));

    page.TFirstBut->click();
    QVERIFY(sheet.settle());
    QCOMPARE(page.SpinEdit1->value(), 1);
    QCOMPARE(enabledButtons(page), QString("NLG"));

    // Setting the box only picks a page; the slots change when Goto is clicked.
    page.SpinEdit1->setValue(3);
    QCOMPARE(sheet.labels().first(), QString("p00.bmp")); // the box alone loads nothing
    page.TGotoBut->click();
    QVERIFY(sheet.settle());
    QCOMPARE(sheet.labels().first(), QString("p18.bmp"));
    QVERIFY(m_prompter->messages.isEmpty());
}

void TestThumbPage::pagingBackIsInstant() {
    writeNumbered(10);
    Sheet sheet(m_dir->path() + '/');
    TThumbPage& page = *sheet.page;
    QVERIFY(sheet.load());
    page.TNextBut->click();
    QVERIFY(sheet.settle());
    // The previous page comes from kept thumbnails, so isLoading is already false right after the
    // click.
    page.TPrevBut->click();
    // Kept thumbnails show at once, without waiting for a worker.
    QVERIFY(!page.isLoading());
    for (int k = 1; k <= 9; ++k)
        QVERIFY(sheet.slot(k)->TI->isVisible());
    QCOMPARE(sheet.labels().last(), QString("p08.bmp"));
}

void TestThumbPage::pageBoxRefusesPagesThatDoNotExist() {
    writeNumbered(10);
    Sheet sheet(m_dir->path() + '/');
    TThumbPage& page = *sheet.page;
    QVERIFY(sheet.load());
    QCOMPARE(page.TMaxPageLabel->text(), QString("of 2"));
    page.SpinEdit1->setFocus();
    page.SpinEdit1->findChild<QLineEdit*>()->selectAll();
    // With two pages, typing 7 is refused with an error box and the box ends at 2.
    QTest::keyClicks(page.SpinEdit1, "7");
    QCOMPARE(m_prompter->messageTexts(), QStringList{"This is not a valid page number!"});
    QCOMPARE(m_prompter->messages.first().kind, MsgKind::Error);
    QCOMPARE(m_prompter->messages.first().buttons, MsgButtons(MsgButton::Ok));
    QCOMPARE(page.SpinEdit1->value(), 2);
    QCOMPARE(page.TMaxPageLabel->text(), QString("of 2"));
    QCOMPARE(enabledButtons(page), QString("FPG"));
    // The arrows stay within the pages.
    page.SpinEdit1->stepUp();
    QCOMPARE(page.SpinEdit1->value(), 2);
    QCOMPARE(m_prompter->messages.size(), 1);
    // 0 is a page number the box takes; its label then reads "of 0".
    page.SpinEdit1->setValue(0);
    QCOMPARE(page.TMaxPageLabel->text(), QString("of 0"));
    QCOMPARE(m_prompter->messages.size(), 1);
}

void TestThumbPage::noPicturesDisablesEverything() {
    Sheet sheet(m_dir->path() + '/');
    QVERIFY(sheet.load());
    TThumbPage& page = *sheet.page;
    // Loading an empty folder sets the box to 0 and disables every paging button.
    QCOMPARE(page.SpinEdit1->value(), 0);
    QCOMPARE(page.TMaxPageLabel->text(), QString("of 0"));
    QCOMPARE(enabledButtons(page), QString());
    QCOMPARE(sheet.labels(), QStringList(9, QString()));
    QVERIFY(m_prompter->messages.isEmpty());
}

void TestThumbPage::failuresReportedInOneBoxAfterThePageIsDrawn() {
    write("a.jpg", JpegOf(QSize(64, 48)));
    // The file starts like a JPEG but holds no image; the loader's own reason text appears in the
    // report.
    const QString broken = write("b.jpg", QByteArray("\xFF\xD8\xFF\xE0 broken", 12));
    const QString notGif = write("c.gif", "GIF89a but nothing else");
    write("d.bmp", BmpOf(QSize(10, 10)));
    const QString empty = write("e.pcx", {});
    Sheet sheet(m_dir->path() + '/');
    // Counts page loads; all five slots must finish in a single load.
    QSignalSpy loaded(sheet.page.get(), &TThumbPage::pageLoaded);
    // Which slots have painted a picture by the time the box comes up.
    PaintWatch watch;
    for (int k = 1; k <= kThumbSlots; ++k)
        sheet.slot(k)->TI->installEventFilter(&watch);
    QList<int> paintedBehindTheBox;
    // Runs when the box appears and records which slots had already painted a picture behind it.
    m_prompter->onMessage = [&] {
        for (int k = 1; k <= kThumbSlots; ++k)
            if (watch.painted.contains(sheet.slot(k)->TI)) paintedBehindTheBox << k;
    };
    // The window has to be exposed, or no paint events would happen before the box.
    QVERIFY(QTest::qWaitForWindowExposed(sheet.page.get()));
    sheet.page->ThumbButClick();
    // Every thumbnail arrives in one go, ahead of any paint the event loop would do.
    sheet.page->waitForWorkers();
    QVERIFY(sheet.settle());
    QCOMPARE(loaded.size(), 1);
    const QStringList reasons{
        "Cannot load \"" + broken + "\": JPEG datastream contains no image.",
        "Cannot load \"" + notGif + "\": it is not a GIF picture.",
        "Cannot load \"" + empty + "\": the file is empty.",
    };
    // One box for all failures: a count, then one reason per failed file in slot order.
    QCOMPARE(m_prompter->messageTexts(),
             QStringList{"Error loading 3 files!\n\n" + reasons.join('\n')});
    QCOMPARE(m_prompter->messages.first().kind, MsgKind::Error);
    // Only the slots that loaded (a.jpg and d.bmp) painted, and they did so before the box came
    // up.
    QCOMPARE(paintedBehindTheBox, (QList<int>{1, 4}));
    // Failed files lose their labels.
    QCOMPARE(sheet.labels(), (QStringList{"a.jpg", "", "", "d.bmp", "", "", "", "", ""}));
    QVERIFY(!sheet.slot(2)->TI->isVisible());
    QVERIFY(!sheet.slot(3)->TG->isVisible());
    QVERIFY(sheet.slot(4)->TI->isVisible());
}

void TestThumbPage::waitsForAListStillBeingRead() {
    writeNumbered(3);
    Sheet sheet(m_dir->path() + '/');
    sheet.listing = true;
    // With the list still being read, this click loads nothing yet, so settle returns with empty
    // slots.
    sheet.page->ThumbButClick();
    QVERIFY(sheet.settle());
    QCOMPARE(sheet.labels().first(), QString());
    sheet.listing = false;
    // Finishing the list runs the load the click left pending.
    sheet.page->EntriesListed();
    QVERIFY(sheet.settle());
    QCOMPARE(sheet.labels().mid(0, 3), (QStringList{"p00.bmp", "p01.bmp", "p02.bmp"}));
    QCOMPARE(sheet.page->TMaxPageLabel->text(), QString("of 1"));
    // A list read later on its own loads nothing.
    sheet.page->ThumbClear();
    sheet.page->EntriesListed();
    QCOMPARE(sheet.labels().first(), QString());
}

void TestThumbPage::resizeRefitsWithoutReading() {
    write("a_wide.bmp", BmpOf(QSize(400, 100)));
    write("b_bad.jpg", QByteArray("\xFF\xD8\xFF\xE0 broken", 12));
    Sheet sheet(m_dir->path() + '/');
    QVERIFY(sheet.load());
    QCOMPARE(m_prompter->messages.size(), 1);
    const QImage before = sheet.slot(1)->TI->picture();
    // Taking 90 pixels from three columns leaves 30 fewer per slot: 170 - 30 = 140.
    sheet.page->resize(sheet.page->width() - 90, sheet.page->height());
    // Shrinking refits the kept thumbnail without reading the file; the unchanged cacheKey shows
    // it is the same QImage.
    sheet.page->WindowResized(true);
    QVERIFY(!sheet.page->isLoading());
    QCOMPARE(sheet.slot(1)->size(), QSize(140, 140));
    QCOMPARE(sheet.slot(1)->TI->geometry(), ThumbFit(QSize(400, 100), QSize(140, 140)));
    QCOMPARE(sheet.slot(1)->TI->picture().cacheKey(), before.cacheKey());
    QCOMPARE(sheet.slot(1)->TL->text(), QString("a_wide.bmp"));

    // Larger slots get a sharper thumbnail; the failed slot is not read or reported again.
    sheet.page->resize(sheet.page->width() + 390, sheet.page->height());
    sheet.page->WindowResized(true);
    QVERIFY(sheet.settle());
    QCOMPARE(sheet.slot(1)->size(), QSize(270, 140));
    // In a 264 x 122 image area, 400 x 100 scales by 264/400 to 264 x 66 and is centred at y =
    // (122 - 66) / 2 = 28.
    QCOMPARE(sheet.slot(1)->TI->picture().size(), QSize(264, 66));
    QCOMPARE(sheet.slot(1)->TI->geometry(), QRect(0, 28, 264, 66));
    QCOMPARE(sheet.labels().mid(0, 2), (QStringList{"a_wide.bmp", ""}));
    // Still one message: the broken file is neither read nor reported again.
    QCOMPARE(m_prompter->messages.size(), 1);
}

void TestThumbPage::directoryChangeClearsTheSlots() {
    writeNumbered(2);
    Sheet sheet(m_dir->path() + '/');
    QVERIFY(sheet.load());
    QDir(m_dir->path()).remove("p01.bmp");
    // With false, the slots are cleared but nothing is reloaded.
    sheet.page->DirectoryChanged(QFile::encodeName(sheet.folder), false);
    QCOMPARE(sheet.labels(), QStringList(9, QString()));
    QVERIFY(!sheet.slot(1)->TI->isVisible());
    // A page still loading when the directory changes does not fill the slots afterwards.
    writeNumbered(9);
    sheet.page->ThumbButClick();
    // A load still running is stopped at once; the results that arrive afterwards are dropped.
    sheet.page->DirectoryChanged(QFile::encodeName(sheet.folder), false);
    QVERIFY(!sheet.page->isLoading());
    sheet.page->waitForWorkers();
    // Delivers any queued worker results, to prove they leave the slots empty.
    QCoreApplication::processEvents();
    QCOMPARE(sheet.labels(), QStringList(9, QString()));
    // Showing, the new directory is loaded at once.
    sheet.page->DirectoryChanged(QFile::encodeName(sheet.folder), true);
    QVERIFY(sheet.settle());
    QCOMPARE(sheet.labels().last(), QString("p08.bmp"));
}

void TestThumbPage::popupInformation() {
    // Padding gives a known file size for the pop-up; the decoder still reads only the 640 x 480
    // picture.
    write("photo.jpg", JpegOfBytes(QSize(640, 480), 35000));
    write("zanim.gif", GifOf(QSize(50, 40)));
    Sheet sheet(m_dir->path() + '/');
    QVERIFY(sheet.load());
    TThumbSlot* photo = sheet.slot(1);
    // Sends the context menu to the image when it is visible and to the slot itself otherwise, as
    // for a GIF or empty slot, then hides the pop-up again.
    const auto open = [](TThumbSlot* slot) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QCoreApplication::sendEvent(slot->TI->isVisible() ? static_cast<QWidget*>(slot->TI)
                                                          : static_cast<QWidget*>(slot),
                                    &event);
        slot->TPop->hide();
    };
    open(photo);
    QCOMPARE(photo->TPop->objectName(), QString("TPop1"));
    QCOMPARE(photo->TPop->bannerText(), QString("Thumbs"));
    QStringList items;
    for (QAction* item : photo->TPop->actions())
        items << (item->isSeparator() ? QString("-") : item->text());
    // Copy and Load come first, then a separator and the four information lines.
    QCOMPARE(items,
             (QStringList{"Copy to clipboard", "Load into ImageView", "-", "Name : photo.jpg",
                          "Size : 35,000 Bytes", "Height : 480 Pixels", "Width : 640 Pixels"}));
    QCOMPARE(photo->TLoad->objectName(), QString("TLoad1"));
    QCOMPARE(photo->Width->objectName(), QString("Width1"));

    // The GIF's own size.
    open(sheet.slot(2));
    QCOMPARE(sheet.slot(2)->Height->text(), QString("Height : 40 Pixels"));
    QCOMPARE(sheet.slot(2)->Width->text(), QString("Width : 50 Pixels"));

    // A file gone since it was shown.
    QVERIFY(QFile::remove(m_dir->filePath("photo.jpg")));
    open(photo);
    // A file that no longer exists shows a size of -1.
    QCOMPARE(photo->Size->text(), QString("Size : -1 Bytes"));

    // An empty slot keeps the sizes it showed before.
    TThumbSlot* empty = sheet.slot(3);
    open(empty);
    QCOMPARE(empty->Name->text(), QString("Name : "));
    QCOMPARE(empty->Height->text(), QString("Height :"));
}

void TestThumbPage::copyToClipboard() {
    write("a.jpg", JpegOf(QSize(640, 480)));
    write("b.gif", GifOf(QSize(50, 40)));
    Sheet sheet(m_dir->path() + '/');
    QVERIFY(sheet.load());
    // A still picture goes whole, not as its thumbnail.
    sheet.slot(1)->TC->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(640, 480));
    sheet.slot(2)->TC->trigger();
    const QImage frame = QGuiApplication::clipboard()->image();
    QCOMPARE(frame.size(), QSize(50, 40));
    // Both images are converted to RGB32 so only the pixels are compared, not the pixel formats.
    QCOMPARE(frame.convertToFormat(QImage::Format_RGB32),
             sheet.slot(2)->TG->currentFrame().convertToFormat(QImage::Format_RGB32));
    // A file gone since is an error through the guard.
    QVERIFY(QFile::remove(m_dir->filePath("a.jpg")));
    sheet.slot(1)->TC->trigger();
    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->messages.first().kind, MsgKind::Error);
}

void TestThumbPage::doubleClickAndLoadItemAskForTheImageView() {
    write("PHOTO.JPEG", JpegOf(QSize(64, 48)));
    write("q.gif", GifOf(QSize(20, 20)));
    Sheet sheet(m_dir->path() + '/');
    QVERIFY(sheet.load());
    QSignalSpy asked(sheet.page.get(), &TThumbPage::imageViewRequested);
    // The JPEG is double-clicked on TI and the GIF on TG; slot 3 is empty and uses its Load item,
    // which gives three requests.
    QTest::mouseDClick(sheet.slot(1)->TI, Qt::LeftButton);
    QTest::mouseDClick(sheet.slot(2)->TG, Qt::LeftButton);
    sheet.slot(3)->TLoad->trigger();
    QCOMPARE(asked.size(), 3);
    const QString folder = m_dir->path() + '/';
    const QList<std::pair<QString, QString>> files = {
        {"PHOTO.JPEG", folder + "PHOTO.JPEG"}, {"q.gif", folder + "q.gif"}, {"", folder}};
    for (int i = 0; i < 3; ++i) {
        const auto file = asked.at(i).at(0).value<ViewedFile>();
        QCOMPARE(file.name, files[i].first);
        QCOMPARE(file.directory, folder);
        // rawPath holds the bytes of the full path, not a decoded string.
        QCOMPARE(file.rawPath, QFile::encodeName(files[i].second));
    }
}

void TestThumbPage::namesThatAreNotUtf8_data() {
    QTest::addColumn<QByteArray>("rawFolder");
    QTest::newRow("in a folder named in UTF-8") << QByteArray("pics");
    // The second row uses a folder name that is not valid UTF-8, so the directory bytes themselves
    // cannot be decoded cleanly.
    QTest::newRow("in a folder whose name is not UTF-8") << QByteArray("d\xff\xfe");
}

void TestThumbPage::namesThatAreNotUtf8() {
    QFETCH(QByteArray, rawFolder);
    TestWorld world;
    // TestWorld creates entries from exact bytes, names that a QString path could not express.
    const QByteArray directory = world.rawNameDir("home", rawFolder);
    // Placed in byte order, one of each loader.
    const QList<std::pair<QByteArray, QByteArray>> files = {
        {"caf\xe9.jpg", JpegOf(QSize(640, 480))},
        {"na\xefve\xff.bmp", BmpOf(QSize(40, 30))},
        {"p\xe9.pcx", PcxOf(QSize(30, 20))},
        {"\xe9t\xe9.gif", GifOf(QSize(50, 40))}};
    for (const auto& [name, bytes] : files)
        world.rawNameFile("home", rawFolder + '/' + name, bytes);
    // The raw constructor passes the directory bytes to the page unchanged.
    Sheet sheet(directory);
    QVERIFY(sheet.load());
    QCOMPARE(m_prompter->messageTexts(), QStringList());
    QStringList names;
    for (const auto& file : files)
        names << QFile::decodeName(file.first);
    // Labels are the decoded names, in the same order as the raw bytes.
    QCOMPARE(sheet.labels().mid(0, 4), names);
    for (int k = 1; k <= 3; ++k)
        QVERIFY(sheet.slot(k)->TI->isVisible());
    QVERIFY(sheet.slot(4)->TG->isVisible());
    // The pop-up reads the file's size; a copy reads the whole picture again.
    sheet.slot(2)->refreshInformation();
    QCOMPARE(sheet.slot(2)->Size->text(),
             "Size : " + QLocale().toString(files[1].second.size()) + " Bytes");
    sheet.slot(1)->TC->trigger();
    // The copy re-reads the file through its raw name and gets the full 640 x 480 picture.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(640, 480));
    QCOMPARE(m_prompter->messageTexts(), QStringList());
    // The ImageView sheet is handed the bytes.
    QSignalSpy asked(sheet.page.get(), &TThumbPage::imageViewRequested);
    sheet.slot(4)->TLoad->trigger();
    QCOMPARE(asked.size(), 1);
    const auto file = asked.first().first().value<ViewedFile>();
    // The request carries the raw bytes of directory and name, so the page opens the file without
    // decoding its name.
    QCOMPARE(file.rawPath, directory + files[3].first);
    QCOMPARE(file.name, names[3]);
    QCOMPARE(file.directory, QFile::decodeName(directory));
}

// QTEST_MAIN provides the application object that the widgets, the event loop and the clipboard
// need.
QTEST_MAIN(TestThumbPage)
#include "tst_thumbpage.moc"
