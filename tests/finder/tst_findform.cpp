/*
 * Exercises the file finder window through a fake host and a scripted prompter: typing a name,
 * choosing options, searching the world's first volume, and then acting on result lines.
 * FakeFinderHost stands in for the main window and records each request, while its deleteFile
 * really removes the file so later listings can be checked. A result line is raw bytes: a plain
 * path for a file, or an inner name, a tab and the archive path for a match inside a zip. Each
 * test builds a new world, host, prompter and form in init, and cleanup deletes the form before
 * the host it holds by reference.
 */
#include "finder/FindForm.h"

#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "ZipFixtures.h"
#include "finder/FinderHost.h"
#include "kit/BannerMenu.h"
#include "kit/Led.h"
#include "kit/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

namespace {

// Records what the finder asked of the main window; deleting really removes the file.
class FakeFinderHost : public TFinderHost {
public:
    // Each member records one kind of request. zipAdd is what fileListHeld reports, and no test
    // here sets it.
    QByteArray treeDirectory;
    QList<ViewedFile> viewed;
    QList<std::optional<ViewerSheet>> sheets;
    QByteArrayList deleted;
    int rereads = 0;
    int questions = 0;
    bool zipAdd = false;

    void setTreeDirectory(const QByteArray& directory) override { treeDirectory = directory; }
    void rereadFileList() override { ++rereads; }
    void askSaveBeforeView() override { ++questions; }
    bool fileListHeld() const override { return zipAdd; }
    // The file and the requested sheet go into parallel lists, so index i of viewed pairs with
    // index i of sheets.
    void view(const ViewedFile& file, std::optional<ViewerSheet> sheet) override {
        viewed << file;
        sheets << sheet;
    }
    void deleteFile(const QByteArray& path) override {
        deleted << path;
        QFile::remove(QFile::decodeName(path));
    }
    void showProperties(const QByteArray&) override {}
};

QByteArray raw(const QString& path) {
    return QFile::encodeName(path);
}

// Finds a menu action by its exact text, or returns null when none matches.
QAction* item(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Lists, in menu order, the texts of the actions a menu would show, skipping hidden actions and
// separators.
QStringList visibleItems(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator()) texts << action->text();
    return texts;
}

} // namespace

class TestFindForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsIdle();
    void searchAppendsStar();
    void exactSearch();
    void findFromMenuWithEmptyName();
    void includeZipShowsArchiveColumn();
    void zipOnlyHasNoFileLines();
    void stopShowsWhatWasFound();
    void viewHandsOverTheFile_data();
    void viewHandsOverTheFile();
    void openZipHandsOverTheArchiveToTheZipSheet();
    void deleteAnsweredNo();
    void deleteAllOverFilesAndZips();
    void resultItemsFollowTheLine();
    void savedListBytes();
    void nothingToSaveOrPrint();

private:
    void search(const QString& text);

    TestWorld* m_world = nullptr;
    FakeFinderHost* m_host = nullptr;
    ScriptedPrompter* m_prompter = nullptr;
    TfFindForm* m_form = nullptr;
    QString m_root;
};

// The volume root is pointed at the world's vol folder so searches stay inside the scratch area.
// The form keeps the host by reference, so the host must outlive it.
void TestFindForm::init() {
    m_world = new TestWorld;
    m_root = m_world->dir("vol");
    m_world->volumes.volumes[0].rootPath = m_root;
    m_host = new FakeFinderHost;
    m_prompter = new ScriptedPrompter;
    m_form = new TfFindForm(*m_host);
}

// Deleted in reverse order of dependency: the form first and the world, with its files, last.
void TestFindForm::cleanup() {
    delete m_form;
    delete m_prompter;
    delete m_host;
    delete m_world;
}

// The tests read results right after the click, so they rely on the search finishing before click
// returns.
void TestFindForm::search(const QString& text) {
    m_form->FileSpec->setText(text);
    m_form->Go->click();
}

// Go is disabled and the lamp red while the name is empty; any text enables Go and turns the lamp
// green. All swaps the single drive combo for the multi-drive panel, and Single swaps it back.
void TestFindForm::startsIdle() {
    QCOMPARE(m_form->windowTitle(), QStringLiteral("File Finder"));
    QCOMPARE(m_form->size(), QSize(565, 430));
    QVERIFY(!m_form->Go->isEnabled());
    QCOMPARE(m_form->Led->color(), QColor(Qt::red));
    QCOMPARE(m_form->Drive95ComboBox1->currentText(), m_root);
    QVERIFY(m_form->SingleBut->isChecked() && m_form->ZipExBut->isChecked());
    m_form->FileSpec->setText("x");
    QVERIFY(m_form->Go->isEnabled());
    QCOMPARE(m_form->Led->color(), QColor(Qt::green));
    m_form->AllBut->click();
    QVERIFY(m_form->AllPanel->isVisibleTo(m_form) &&
            !m_form->Drive95ComboBox1->isVisibleTo(m_form));
    m_form->SingleBut->click();
    QVERIFY(!m_form->AllPanel->isVisibleTo(m_form));
}

// The name notes is searched as notes* and case-insensitively, so notes, a/notes.txt and
// b/NOTESBOOK.DOC match and other.txt does not. Editing the name afterwards clears the results,
// the status text and the result menu.
void TestFindForm::searchAppendsStar() {
    m_world->file("vol/notes");
    m_world->file("vol/a/notes.txt");
    m_world->file("vol/b/NOTESBOOK.DOC");
    m_world->file("vol/b/other.txt");
    search("notes");
    QCOMPARE(m_form->results().lines(),
             QByteArrayList({raw(m_root + "a/notes.txt"), raw(m_root + "b/NOTESBOOK.DOC"),
                             raw(m_root + "notes")}));
    QCOMPARE(m_form->StatBar->panelText(0), QStringLiteral("3  files found"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("File Finder"));
    QVERIFY(m_form->Go->isEnabled() && !m_form->StopBut->isVisibleTo(m_form));
    QVERIFY(m_form->ResultMenu->menuAction()->isVisible());
    m_form->FileSpec->setText("note");
    QCOMPARE(m_form->results().count(), 0);
    QVERIFY(!m_form->ResultMenu->menuAction()->isVisible());
    QCOMPARE(m_form->StatBar->panelText(0), QString());
}

void TestFindForm::exactSearch() {
    m_world->file("vol/notes");
    m_world->file("vol/x/NOTES");
    m_world->file("vol/notes.txt");
    m_form->ESBut->click();
    search("notes");
    QCOMPARE(m_form->results().count(), 2);
    search("nothing");
    QCOMPARE(m_form->StatBar->panelText(0), QStringLiteral("0  files found"));
    QVERIFY(!m_form->ResultMenu->menuAction()->isVisible());
}

// Find from the menu with an empty name lists every file, here README and d/x.c.
void TestFindForm::findFromMenuWithEmptyName() {
    m_world->file("vol/README");
    m_world->file("vol/d/x.c");
    item(m_form->FileMenu, "Find")->trigger();
    QCOMPARE(m_form->results().count(), 2);
}

// With archives included, a match inside pack.zip is a single line: the inner name without its
// folder, a tab, then the archive path. The list view shows the same text decoded.
void TestFindForm::includeZipShowsArchiveColumn() {
    const QString archive =
        m_world->file("vol/down/pack.zip", zipfixture::archive({{"docs/readme.txt"}}));
    m_form->ZipIncBut->click();
    search("*.txt");
    QCOMPARE(m_form->results().lines(), QByteArrayList{"readme.txt\t" + raw(archive)});
    QCOMPARE(m_form->ListBox1->model()->index(0, 0).data().toString(), "readme.txt\t" + archive);
}

// Zip-only mode ignores out.txt on disk and reports only the match inside the archive.
void TestFindForm::zipOnlyHasNoFileLines() {
    const QString archive = m_world->file("vol/pack.zip", zipfixture::archive({{"in.txt"}}));
    m_world->file("vol/out.txt");
    m_form->ZipBut->click();
    search("*.txt");
    QCOMPARE(m_form->results().lines(), QByteArrayList{"in.txt\t" + raw(archive)});
}

// A zero-interval timer only fires if events are processed during the search, so the fifth tick
// presses Stop partway. The count found must lie strictly between 0 and 30, match the status text,
// and leave the form idle with Go back.
void TestFindForm::stopShowsWhatWasFound() {
    for (int i = 0; i < 30; ++i)
        m_world->file(QStringLiteral("vol/d%1/f%1.txt").arg(i));
    int ticks = 0;
    QTimer stopper;
    connect(&stopper, &QTimer::timeout, this, [&] {
        if (++ticks == 5) m_form->StopBut->click();
    });
    stopper.start(0);
    search("*.txt");
    stopper.stop();
    const int found = m_form->results().count();
    QVERIFY2(found > 0 && found < 30, qPrintable(QString::number(found)));
    QCOMPARE(m_form->StatBar->panelText(0), QString::number(found) + "  files found");
    QVERIFY(!m_form->StopBut->isVisibleTo(m_form) && m_form->Go->isVisibleTo(m_form));
    QCOMPARE(m_form->Led->color(), QColor(Qt::green));
}

void TestFindForm::viewHandsOverTheFile_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("picture") << QByteArray("PICTURE.JPEG");
    QTest::newRow("no extension") << QByteArray("README");
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9.txt");
    QTest::newRow("not UTF-8 either") << QByteArray("na\xefve\xff.bmp");
}

// Each name is found by exact search on its first two bytes plus a star. For names that are not
// UTF-8, the name, directory and label use the decoded form. Viewing a plain file asks once about
// saving first.
void TestFindForm::viewHandsOverTheFile() {
    QFETCH(QByteArray, name);
    const QByteArray path = m_world->rawNameFile("vol/sub", name, "PK");
    m_form->ESBut->click();
    search(QFile::decodeName(name.left(2)) + "*");
    QCOMPARE(m_form->results().count(), 1);
    QAction* view = item(m_form->ResultMenu, "View File in Korvane");
    view->trigger();
    QCOMPARE(m_host->questions, 1);
    QCOMPARE(m_host->viewed.size(), 1);
    // The bytes found are the bytes handed over; the window picks the page.
    QCOMPARE(m_host->viewed[0].rawPath, path);
    QCOMPARE(m_host->viewed[0].name, QFile::decodeName(name));
    QCOMPARE(m_host->viewed[0].directory, m_root + "sub/");
    QCOMPARE(m_host->sheets, QList<std::optional<ViewerSheet>>{std::nullopt});
    QCOMPARE(m_host->treeDirectory, raw(m_root) + "sub/");
    QCOMPARE(m_form->Label3->text(), QFile::decodeName(name));

    // Once the file is gone, viewing again reports an error and hands nothing more to the host.
    QCOMPARE(::unlink(path.constData()), 0);
    view->trigger();
    QCOMPARE(m_prompter->messageTexts(), QStringList{"Unable to view file !"});
    QCOMPARE(m_host->viewed.size(), 1);
}

// The archive name holds a byte that is not UTF-8. Opening a zip match must hand over the
// archive's raw path and ask for the Zip sheet.
void TestFindForm::openZipHandsOverTheArchiveToTheZipSheet() {
    const QByteArray archive = m_world->rawNameFile("vol",
                                                    "p\xe4"
                                                    "ck.zip",
                                                    zipfixture::archive({{"inner.txt"}}));
    m_form->ZipIncBut->click();
    search("inner*");
    QCOMPARE(m_form->results().count(), 1);
    m_form->ListBox1->setCurrentIndex(m_form->results().index(0));
    item(m_form->ResultMenu, "Open Zip in Korvane")->trigger();
    QCOMPARE(m_host->viewed.size(), 1);
    QCOMPARE(m_host->viewed[0].rawPath, archive);
    QCOMPARE(m_host->sheets, QList<std::optional<ViewerSheet>>{ViewerSheet::Zip});
    QCOMPARE(m_host->questions, 0); // no question before an archive is listed
}

// The current line is keep.txt. Answering No keeps the file on disk, yet its line still leaves the
// results and the host's file list is reread once.
void TestFindForm::deleteAnsweredNo() {
    const QString file = m_world->file("vol/keep.txt");
    m_world->file("vol/other.txt");
    search("*.txt");
    m_form->ListBox1->setCurrentIndex(m_form->results().index(0));
    m_prompter->answer(MsgButton::No);
    item(m_form->ResultMenu, "Delete File")->trigger();
    QCOMPARE(m_prompter->messageTexts(), QStringList{"Delete " + file + "?"});
    QVERIFY(QFile::exists(file));
    QVERIFY(m_host->deleted.isEmpty());
    QCOMPARE(m_form->results().lines(), QByteArrayList{raw(m_root + "other.txt")});
    QCOMPARE(m_host->rereads, 1);
}

// One confirmation covers all four lines. The two lines inside pack.zip cannot be deleted and each
// reports its own failure, while the plain files are removed and every line leaves the results.
void TestFindForm::deleteAllOverFilesAndZips() {
    const QString one = m_world->file("vol/one.txt");
    const QString two = m_world->file("vol/d/two.txt");
    const QString pack =
        m_world->file("vol/pack.zip", zipfixture::archive({{"a.txt"}, {"b/c.txt"}}));
    m_form->ZipIncBut->click();
    search("*.txt");
    QCOMPARE(m_form->results().count(), 4);
    m_prompter->answer(MsgButton::Ok);
    item(m_form->ResultMenu, "Delete All Files")->trigger();
    QCOMPARE(m_prompter->messageTexts(),
             QStringList({"All files will be deleted !", "Unable to delete files !",
                          "Unable to delete files !"}));
    QVERIFY(!QFile::exists(one) && !QFile::exists(two) && QFile::exists(pack));
    QCOMPARE(m_form->results().count(), 0);
}

// Before any search, the context popup offers only the two view actions. After a search, the
// result menu's items depend on the current line: a plain file gets file actions and a line inside
// an archive gets zip actions.
void TestFindForm::resultItemsFollowTheLine() {
    emit m_form->ListBox1->customContextMenuRequested({5, 5});
    QCOMPARE(visibleItems(m_form->ListPopup),
             QStringList({"View File in Korvane", "Open Zip in Korvane"}));
    m_form->ListPopup->hide();
    m_world->file("vol/pack.zip", zipfixture::archive({{"z.txt"}}));
    m_world->file("vol/a.txt");
    m_form->ZipIncBut->click();
    search("*.txt");
    QCOMPARE(m_form->results().count(), 2);
    m_form->ListBox1->setCurrentIndex(m_form->results().index(0)); // a.txt
    emit m_form->ResultMenu->aboutToShow();
    QCOMPARE(visibleItems(m_form->ResultMenu),
             QStringList({"View File in Korvane", "Open/Run File", "Delete File",
                          "Delete All Files", "Properties"}));
    item(m_form->ResultMenu, "Open/Run File")->trigger();
    QCOMPARE(m_world->shell.openedFiles, QByteArrayList{raw(m_root + "a.txt")});
    m_form->ListBox1->setCurrentIndex(m_form->results().index(1)); // z.txt in pack.zip
    emit m_form->ResultMenu->aboutToShow();
    QCOMPARE(visibleItems(m_form->ResultMenu),
             QStringList({"Open Zip in Korvane", "Open Zip", "Delete Zip"}));
    item(m_form->ResultMenu, "Open Zip")->trigger();
    QCOMPARE(m_world->shell.openedUrls, QList<QUrl>{QUrl::fromLocalFile(m_root + "pack.zip")});

    // After the search for a.txt, Delete All Files is no longer offered.
    search("a.txt");
    emit m_form->ResultMenu->aboutToShow();
    QVERIFY(!visibleItems(m_form->ResultMenu).contains("Delete All Files"));
}

// The saved list is the raw line bytes with CRLF after each line. The file request is answered
// with the target path, and its caption is checked.
void TestFindForm::savedListBytes() {
    const QString archive = m_world->file("vol/pack.zip", zipfixture::archive({{"r/readme.txt"}}));
    m_form->ZipIncBut->click();
    search("readme");
    const QString target = m_world->path("list.txt");
    m_prompter->answerFile(target);
    m_form->SaveBut->click();
    QCOMPARE(m_prompter->fileRequests.value(0).caption, QStringLiteral("Save FileTrawler List"));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), "readme.txt\t" + raw(archive) + "\r\n");
}

// With no results, both Save and Print only warn, and the warnings come in click order.
void TestFindForm::nothingToSaveOrPrint() {
    m_form->SaveBut->click();
    m_form->PrintBut->click();
    QCOMPARE(m_prompter->messageTexts(),
             QStringList({"There is nothing to save !", "There is nothing to print !"}));
}

QTEST_MAIN(TestFindForm)
#include "tst_findform.moc"
