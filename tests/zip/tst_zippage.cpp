/*
 * Drives TZipPage end to end. TestWorld supplies real folders and files, and zipbuild or libzip
 * writes the archives. FakeZipHost stands in for the page's host: it holds the current folder and
 * the file names the user picked, and it counts rereads, tree refreshes, sheets shown, deleted and
 * made paths. ScriptedPrompter records each dialog and answers from its queue. Tests open an
 * archive through OpenFile, select grid rows and call the click slots, then check the grid, the
 * status panels, the Msgform log and the bytes left on disk. init shows the page, because some
 * buttons enable only while it is visible.
 */
#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "ZipBuilder.h"
#include "ZipPageFixture.h"
#include "browser/dirtree.h"
#include "kit/BannerMenu.h"
#include "kit/StatusPanels.h"
#include "zip/Msgform.h"
#include "zip/SortGrid.h"
#include "zip/ZipGridModel.h"
#include "zip/ZipListing.h"
#include "zip/ZipPage.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>
#include <zip.h>

using zipbuild::Entry;

class TestZipPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsWithItsControls();
    void openingArchives_data();
    void openingArchives();
    void invalidDateLeavesTheCellEmptyAndTheCountWritten();
    void newZip_data();
    void newZip();
    void addWithAndWithoutDirNames_data();
    void addWithAndWithoutDirNames();
    void addListKeepsOneOfEachAndSorts();
    void namesThatAreNotUtf8AreAddedAsTheyAre_data();
    void namesThatAreNotUtf8AreAddedAsTheyAre();
    void newZipInAFolderNamedInLatin1();
    void extractAllSelectedAndNone();
    void overwriteNoKeepsTheExistingFile();
    void hostileArchiveWritesNothingOutsideTheTarget();
    void removal();
    void duplicateNamesAreTakenByTheirRow();
    void removingTheLastEntryKeepsAnEmptyArchive();
    void viewTwoRowsShowsTheFirstAndDeletesIt();
    void viewOfAnEntryTooLargeWritesNothingAndSaysWhy();
    void viewFolderIsEmptiedWhenThePageIsMadeAndGoes();
    void viewShowsProgressAndCanBeCancelled();
    void viewWithAWrongPasswordSaysSo();
    void unreadableEntriesAreSummedUpInOneBox();
    void addRefusesTwoFilesOfOneName();
    void cancelInTheMiddleOfAddingLeavesTheArchiveByteIdentical();
    void messageWindowCancelClosesWhenIdle();
    void headerClicksSortAndKeepTheCurrentRow();
    void menusFollowTheButtons();
    void panelsAndTheFileList();
    void nameEncodingMenuListsAgain();

private:
    QString archive(const QString& relative, const QList<Entry>& entries);
    void open(const QString& path);
    void selectRows(int first, int last);
    QStringList gridNames() const;

    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // The page keeps a reference to the host, so the host must outlive it. cleanup resets the page
    // first for that reason.
    std::unique_ptr<FakeZipHost> m_host;
    std::unique_ptr<TZipPage> m_page;
};

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A missing file reads as "<missing>" rather than empty bytes, so it cannot match an expected
    // empty archive or empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// The names stored in an archive, as their bytes.
QList<QByteArray> storedNames(const QByteArray& archive) {
    QList<QByteArray> names;
    // Takes the path as bytes, so archives with names that are not UTF-8 can be read back.
    for (const ZipDirEntry& entry : ReadZipListing(archive).entries)
        names.append(entry.RawName);
    return names;
}

} // namespace

void TestZipPage::init() {
    m_world = std::make_unique<TestWorld>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_host = std::make_unique<FakeZipHost>();
    m_host->directory = QFile::encodeName(m_world->paths.home);
    m_page = std::make_unique<TZipPage>(*m_host);
    m_page->resize(900, 500);
    m_page->show();
}

void TestZipPage::cleanup() {
    m_page.reset();
    m_host.reset();
    m_prompter.reset();
    m_world.reset();
}

QString TestZipPage::archive(const QString& relative, const QList<Entry>& entries) {
    // Returns the path that TestWorld wrote, so tests can open or compare it.
    return m_world->file(relative, zipbuild::build(entries));
}

void TestZipPage::open(const QString& path) {
    const QFileInfo info(path);
    // OpenFile gets the raw path bytes, the shown file name and the folder with a trailing '/'.
    m_page->OpenFile({QFile::encodeName(path), info.fileName(), info.path() + '/'});
}

void TestZipPage::selectRows(int first, int last) {
    TSortGrid* grid = m_page->ZipGrid;
    // Clearing first stops earlier selections from adding to this one.
    grid->clearSelection();
    // Spans columns 0 to 3, and the Rows flag selects whole rows from first to last.
    const QItemSelection rows(grid->model()->index(first, 0), grid->model()->index(last, 3));
    grid->selectionModel()->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QStringList TestZipPage::gridNames() const {
    QStringList names;
    // Reads column 0 through the grid model in its shown order, so any header sort is reflected.
    for (int row = 0; row < m_page->ZipGrid->gridModel()->rowCount(); ++row)
        names.append(m_page->ZipGrid->gridModel()->cell(row, 0));
    return names;
}

// With no archive open, only New Zip is enabled, the viewer and both panels are hidden, and the
// radios start at Selected, no overwrite and no expanding.
void TestZipPage::startsWithItsControls() {
    QVERIFY(m_page->NewZipBut->isEnabled());
    QCOMPARE(m_page->NewZipBut->toolTip(), QString("New Zip"));
    QCOMPARE(m_page->ExtractBut->toolTip(), QString("Extract from Zip"));
    QCOMPARE(m_page->AddBut->toolTip(), QString("Add to Zip"));
    QCOMPARE(m_page->ZipRemoveFromBut->toolTip(), QString("Remove from Zip"));
    QCOMPARE(m_page->ZipVHideBut->toolTip(), QString("Hide viewer"));
    for (QToolButton* button :
         {m_page->ExtractBut, m_page->AddBut, m_page->ZipRemoveFromBut, m_page->ZipVHideBut})
        QVERIFY(!button->isEnabled());
    QVERIFY(m_page->ZipTextView->isHidden());
    QVERIFY(m_page->ZipExtractPanel->isHidden());
    QVERIFY(m_page->ZipAddPanel->isHidden());
    QCOMPARE(m_page->ZipExtractPanel->title(), QString("Extract Files"));
    QCOMPARE(m_page->ZipAddPanel->title(), QString("Add Files"));
    QVERIFY(m_page->ExtractSelectedRadio->isChecked());
    QVERIFY(m_page->OverwriteNoRadio->isChecked());
    QVERIFY(m_page->ExpandNoRadio->isChecked());
    QStringList captions;
    // Each of the four columns must have its caption and the width from ZipGridModel::Widths.
    for (int column = 0; column < 4; ++column) {
        captions.append(m_page->ZipGrid->model()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(m_page->ZipGrid->columnWidth(column), ZipGridModel::Widths()[column]);
    }
    QCOMPARE(captions, (QStringList{"File Name", "Compr Size", "Uncmpr Size", "Date/Time"}));
    QCOMPARE(m_page->ZipGrid->verticalHeader()->defaultSectionSize(), 18);
    QCOMPARE(m_page->Msgform->windowTitle(), QString("Zip Messages"));
    QCOMPARE(m_page->Zip1->title(), QString("Zip"));
    QCOMPARE(m_page->ZipPopup->bannerText(), QString("Zip"));
}

// Each row gives a file name, its bytes, the expected grid rows, the expected messages and the
// text of the count panel. Null bytes mean no file is written.
void TestZipPage::openingArchives_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("count");
    QList<Entry> streamed = {{"x.txt", "streamed"}, {"y/z.txt", "data"}};
    for (Entry& entry : streamed)
        entry.descriptor = true;
    zipbuild::Options sfx;
    sfx.prefix = QByteArray(5000, 'P');
    // A missing archive shows "0 files" with no message.
    QTest::newRow("missing") << "none.zip" << QByteArray() << QStringList() << QStringList()
                             << "0 files";
    QTest::newRow("only an end record") << "empty.zip" << zipbuild::build({}) << QStringList()
                                        << QStringList{"No valid zip entries found"} << "0 files";
    QTest::newRow("self-extractor") << "setup.exe" << zipbuild::build({{"a.txt", "a"}}, sfx)
                                    << QStringList{"a.txt"} << QStringList() << "1 files";
    QTest::newRow("data descriptors")
        << "stream.zip" << zipbuild::build(streamed) << QStringList{"x.txt", "y/z.txt"}
        << QStringList() << "2 files";
}

// Panel 1 of the status bar and the host's panel3 both get the full path.
void TestZipPage::openingArchives() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    QFETCH(QString, count);
    const QString path = m_world->paths.home + name;
    // isNull, not isEmpty, separates "write nothing" from an empty file.
    if (!bytes.isNull()) m_world->file("home/" + name, bytes);
    open(path);
    QCOMPARE(gridNames(), rows);
    QCOMPARE(m_prompter->messageTexts(), messages);
    QCOMPARE(m_page->StatZip->panelText(0), count);
    QCOMPARE(m_page->StatZip->panelText(1), path);
    QCOMPARE(m_host->panel3, path);
    // With the page showing, an archive without entries offers nothing to work on.
    QCOMPARE(m_page->ExtractBut->isEnabled(), !rows.isEmpty());
    QCOMPARE(m_page->ZipRemoveFromBut->isEnabled(), !rows.isEmpty());
    // Column 2 of the first row is the uncompressed size of "streamed", 8 bytes, taken from the
    // directory even though the sizes follow the data.
    if (name == "stream.zip") QCOMPARE(m_page->ZipGrid->gridModel()->cell(0, 2), QString("8"));
}

// A DOS date of 0 is invalid, so only that row's date cell stays empty. The rows after it still
// fill, and the count reads "3 files".
void TestZipPage::invalidDateLeavesTheCellEmptyAndTheCountWritten() {
    Entry bad{"bad.txt", "b"};
    bad.dosDateTime = 0;
    open(archive("home/d.zip", {{"good.txt", "g"}, bad, {"after.txt", "a"}}));
    QCOMPARE(gridNames(), (QStringList{"good.txt", "bad.txt", "after.txt"}));
    QVERIFY(!m_page->ZipGrid->gridModel()->cell(0, 3).isEmpty());
    QCOMPARE(m_page->ZipGrid->gridModel()->cell(1, 3), QString());
    QVERIFY(!m_page->ZipGrid->gridModel()->cell(2, 3).isEmpty());
    QCOMPARE(m_page->StatZip->panelText(0), QString("3 files"));
}

// answer 0 means no button is scripted. "backup" gains ".zip", while "old.zip.txt" is kept as
// typed.
void TestZipPage::newZip_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("answer");
    QTest::newRow("backup") << "backup"
                            << "backup.zip" << false << 0;
    QTest::newRow("old.zip.txt") << "old.zip.txt"
                                 << "old.zip.txt" << false << 0;
    QTest::newRow("existing, kept") << "have.zip"
                                    << "" << true << int(MsgButton::No);
    QTest::newRow("existing, replaced") << "have.zip"
                                        << "have.zip" << true << int(MsgButton::Yes);
}

void TestZipPage::newZip() {
    QFETCH(QString, typed);
    QFETCH(QString, made);
    QFETCH(bool, existing);
    QFETCH(int, answer);
    const QString home = m_world->paths.home;
    // The existing archive is written before the dialog so the overwrite question is asked.
    if (existing) archive("home/have.zip", {{"old.txt", "old"}});
    m_prompter->answerFile(home + typed);
    if (answer) m_prompter->answer(MsgButton(answer));
    m_page->NewZipButClick();
    QCOMPARE(m_prompter->fileRequests.size(), 1);
    QCOMPARE(m_prompter->fileRequests[0].caption, QString("Create New ZIP File"));
    if (existing)
        QCOMPARE(m_prompter->messageTexts(),
                 QStringList{"Overwrite Existing File: " + home + typed + "?"});
    // Answering No creates nothing: the add panel stays hidden, the old file stays and the host
    // shows no sheet.
    if (made.isEmpty()) {
        QVERIFY(m_page->ZipAddPanel->isHidden());
        QVERIFY(QFile::exists(home + "have.zip"));
        QCOMPARE(m_host->sheetShown, 0);
        return;
    }
    QCOMPARE(m_page->StatZip->panelText(1), home + made);
    QCOMPARE(m_page->ZipMaster1->ZipFilename(), home + made);
    QCOMPARE(m_page->StatZip->panelText(0), QString("0 files"));
    QVERIFY(!m_page->ZipAddPanel->isHidden());
    QCOMPARE(m_host->sheetShown, 1);
    // On Yes the old file is removed through the host, named by its path bytes.
    if (existing) QCOMPARE(m_host->deleted, QList<QByteArray>{QFile::encodeName(home + made)});
    // The archive is made by the first add.
    m_world->file("home/one.txt", "one");
    m_host->selected = {"one.txt"};
    m_page->AddFileButClick();
    m_page->ZipAddToZipButClick();
    QCOMPARE(gridNames(), QStringList{"one.txt"});
    QVERIFY(QFile::exists(home + made));
}

void TestZipPage::addWithAndWithoutDirNames_data() {
    QTest::addColumn<bool>("dirNames");
    QTest::newRow("bare names") << false;
    QTest::newRow("dir names") << true;
}

// Adds two files to an archive that already holds one. With SaveDirNames set, the stored names are
// the home path without its leading '/' followed by the file name.
void TestZipPage::addWithAndWithoutDirNames() {
    QFETCH(bool, dirNames);
    const QString home = m_world->paths.home;
    m_world->file("home/one.txt", "one");
    m_world->file("home/two.txt", "two");
    const QString path = archive("home/a.zip", {{"kept.txt", "kept"}});
    open(path);
    m_page->AddButClick();
    m_host->selected = {"one.txt", "two.txt"};
    m_page->AddFileButClick();
    QCOMPARE(m_page->SelectedList->count(), 2);
    QCOMPARE(m_page->SelectedList->item(0)->text(), home + "one.txt");
    m_page->SaveDirNamesCheck->setChecked(dirNames);
    m_page->ZipAddToZipButClick();
    // mid(1) drops the leading '/' of the absolute home path, matching the stored names.
    const QString prefix = dirNames ? home.mid(1) : QString();
    QCOMPARE(gridNames(), (QStringList{"kept.txt", prefix + "one.txt", prefix + "two.txt"}));
    QCOMPARE(m_prompter->messageTexts(), QStringList{"2 files were added"});
    QCOMPARE(m_page->StatZip->panelText(0), QString("3 files"));
    const QString log = m_page->Msgform->LogText();
    QVERIFY2(log.startsWith("Beginning Add to " + path), qPrintable(log));
    QVERIFY2(log.contains("  adding: " + prefix + "one.txt"), qPrintable(log));
    // After the add finishes, Cancel is disabled, the log window stays open, the file list is
    // emptied, the panel closes, the host rereads once and the specs are cleared.
    QVERIFY(!m_page->Msgform->CancelBut->isEnabled());
    QVERIFY(m_page->Msgform->isVisible());
    QCOMPARE(m_page->SelectedList->count(), 0);
    QVERIFY(m_page->ZipAddPanel->isHidden());
    QCOMPARE(m_host->rereads, 1);
    QVERIFY(m_page->ZipMaster1->FSpecArgs().isEmpty());
}

void TestZipPage::addListKeepsOneOfEachAndSorts() {
    m_page->AddButClick();
    // A single item leaves Sort disabled.
    m_host->selected = {"b.txt"};
    m_page->AddFileButClick();
    QVERIFY(!m_page->SortBut->isEnabled());
    // "b.txt" is already listed, so only two of these three are added, for 3 items.
    m_host->selected = {"c.txt", "b.txt", "a.txt"};
    m_page->AddFileButClick();
    QCOMPARE(m_page->SelectedList->count(), 3);
    QVERIFY(m_page->SortBut->isEnabled() && m_page->RemoveBut->isEnabled() &&
            m_page->ZipAddToZipBut->isEnabled());
    m_page->SortButClick();
    // Sort is disabled once the list is in order.
    QVERIFY(!m_page->SortBut->isEnabled());
    m_host->selected = {"0.txt"};
    // The added "0.txt" goes to its sorted place at the front.
    m_page->AddFileButClick(); // the list stays sorted
    QStringList items;
    for (int i = 0; i < m_page->SelectedList->count(); ++i)
        items.append(QFileInfo(m_page->SelectedList->item(i)->text()).fileName());
    QCOMPARE(items, (QStringList{"0.txt", "a.txt", "b.txt", "c.txt"}));
    m_page->SelectedList->item(0)->setSelected(true);
    m_page->SelectedList->item(1)->setSelected(true);
    m_page->SelectedList->item(2)->setSelected(true);
    // Removing 3 of the 4 items leaves one, so Sort is disabled again while Remove stays enabled.
    m_page->RemoveButClick();
    QCOMPARE(m_page->SelectedList->count(), 1);
    QVERIFY(!m_page->SortBut->isEnabled());
    QVERIFY(m_page->RemoveBut->isEnabled());
    // Cancel hides the panel but keeps the list for the next add.
    m_page->CancelButClick();
    QVERIFY(m_page->ZipAddPanel->isHidden());
    QCOMPARE(m_page->SelectedList->count(), 1); // kept for the next time
    m_page->SelectedList->clear();
    m_page->AddButClick();
    m_page->ZipAddToZipButClick();
    // Adding with an empty list shows "No files selected".
    QCOMPARE(m_prompter->messageTexts(), QStringList{"No files selected"});
}

// Each row gives a picked name in raw bytes, whether folder names are kept, and the stored names
// expected. "<home>" stands for the home path bytes without the leading '/'.
void TestZipPage::namesThatAreNotUtf8AreAddedAsTheyAre_data() {
    QTest::addColumn<QByteArray>("selected");
    QTest::addColumn<bool>("dirNames");
    QTest::addColumn<QList<QByteArray>>("added");
    QTest::newRow("a file, its bare name")
        << QByteArray("caf\xe9.txt") << false << QList<QByteArray>{"caf\xe9.txt"};
    QTest::newRow("a folder, bare names")
        << QByteArray("d\xff\xfe") << false << QList<QByteArray>{"na\xefve.txt"};
    QTest::newRow("a folder, with dir names")
        << QByteArray("d\xff\xfe") << true
        << QList<QByteArray>{"<home>d\xff\xfe/", "<home>d\xff\xfe/na\xefve.txt"};
}

void TestZipPage::namesThatAreNotUtf8AreAddedAsTheyAre() {
    QFETCH(QByteArray, selected);
    QFETCH(bool, dirNames);
    QFETCH(QList<QByteArray>, added);
    m_world->rawNameFile("home", "caf\xe9.txt", "one");
    m_world->rawNameDir("home", "d\xff\xfe");
    m_world->rawNameFile("home", "d\xff\xfe/na\xefve.txt", "two");
    // The archive is named in Latin-1 too.
    const QByteArray archive =
        m_world->rawNameFile("home", "arch\xefve.zip", zipbuild::build({{"kept.txt", "k"}}));
    // The archive is opened by its raw path bytes, with the display name decoded from them.
    m_page->OpenFile({archive, QFile::decodeName("arch\xefve.zip"), m_world->paths.home});
    QCOMPARE(gridNames(), QStringList{"kept.txt"});
    m_page->AddButClick();
    // The same name is picked twice but listed once, as its decoded full path.
    m_host->selected = {selected, selected};
    m_page->AddFileButClick();
    QCOMPARE(m_page->SelectedList->count(), 1);
    QCOMPARE(m_page->SelectedList->item(0)->text(),
             m_world->paths.home + QFile::decodeName(selected));
    m_page->SaveDirNamesCheck->setChecked(dirNames);
    m_page->RecurseDirsCheck->setChecked(true);
    m_page->ZipAddToZipButClick();
    // Counts only files, because names ending in '/' are folder entries that the message does not
    // count.
    const int files = int(std::count_if(added.begin(), added.end(),
                                        [](const QByteArray& n) { return !n.endsWith('/'); }));
    QCOMPARE(m_prompter->messageTexts(), QStringList{QString("%1 files were added").arg(files)});
    // The log must not say "not found", which would mean a raw name was lost on the way.
    QVERIFY2(!m_page->Msgform->LogText().contains("not found"),
             qPrintable(m_page->Msgform->LogText()));
    const QByteArray home = QFile::encodeName(m_world->paths.home).mid(1);
    QList<QByteArray> want{"kept.txt"};
    for (const QByteArray& name : added)
        want.append(QByteArray(name).replace("<home>", home));
    QCOMPARE(storedNames(archive), want);
    QCOMPARE(m_page->StatZip->panelText(0), QString("%1 files").arg(want.size()));
}

// The host's folder has a name that is only bytes, and the save dialog answers with that name
// decoded. The new archive must still land in the raw folder, beside one.txt, holding the raw
// name.
void TestZipPage::newZipInAFolderNamedInLatin1() {
    const QByteArray folder = m_world->rawNameDir("home", "d\xff\xfe");
    m_world->rawNameFile("home", "d\xff\xfe/one.txt", "one");
    m_host->directory = folder;
    // The dialog answers with the folder's name decoded.
    m_prompter->answerFile(QFile::decodeName(folder) + "new");
    m_page->NewZipButClick();
    QCOMPARE(m_prompter->fileRequests[0].directory, QFile::decodeName(folder));
    m_host->selected = {"one.txt"};
    m_page->AddFileButClick();
    m_page->ZipAddToZipButClick();
    QCOMPARE(m_prompter->messageTexts(), QStringList{"1 files were added"});
    QCOMPARE(TestWorld::rawFileNames(folder), (QList<QByteArray>{"new.zip", "one.txt"}));
    QCOMPARE(storedNames(folder + "new.zip"), QList<QByteArray>{"one.txt"});
    QCOMPARE(gridNames(), QStringList{"one.txt"});
}

void TestZipPage::extractAllSelectedAndNone() {
    const QString path =
        archive("home/e.zip", {{"docs/a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}});
    open(path);
    // The extract panel starts at the home folder.
    m_page->ExtractButClick();
    QVERIFY(!m_page->ZipExtractPanel->isHidden());
    QCOMPARE(m_page->ZExtDirLabel->text(), m_world->paths.home);
    // Folders made since the tree was read show when the panel opens again.
    const QString target = m_world->dir("home/out");
    // Opening the panel again rereads the tree, so the folder made after the first opening can be
    // chosen.
    m_page->ExtractButClick();
    m_page->ZExtTree->setDirectory(target);
    QCOMPARE(m_page->ZExtDirLabel->text(), target);
    // Selected Files with no row selected.
    m_page->OKButClick();
    // Selected Files with no selected row shows an error and extracts nothing.
    QCOMPARE(m_prompter->messageTexts(), QStringList{"Error - no files selected"});
    selectRows(1, 2);
    m_page->OKButClick();
    // Rows 1 and 2 are b.txt and c.txt, so two files are written and docs/a.txt is not. The panel
    // closes and the host's tree is refreshed once.
    QCOMPARE(m_prompter->messageTexts().last(), QString("2 files were extracted"));
    QCOMPARE(QDir(target).entryList(QDir::Files), (QStringList{"b.txt", "c.txt"}));
    QVERIFY(m_page->ZipExtractPanel->isHidden());
    QCOMPARE(m_host->treeRefreshes, 1);
    QVERIFY(m_page->Msgform->LogText().startsWith("Beginning Extract from " + path));
    // All Files, folders expanded.
    m_page->ExtractButClick();
    m_page->ZExtTree->setDirectory(target);
    m_page->ExtractAllRadio->setChecked(true);
    m_page->ExpandYesRadio->setChecked(true);
    m_page->OverwriteYesRadio->setChecked(true);
    // Extracting all entries with folders expanded and overwrite on writes 3 files and rebuilds
    // docs/a.txt.
    m_page->OKButClick();
    QCOMPARE(m_prompter->messageTexts().last(), QString("3 files were extracted"));
    QCOMPARE(readAll(target + "docs/a.txt"), QByteArray("a"));
    // The archive went away meanwhile.
    QFile::remove(path);
    m_page->ExtractButClick();
    m_page->OKButClick();
    // When the archive has gone, OK names the missing path rather than extracting.
    QCOMPARE(m_prompter->messageTexts().last(), "Error: file not found: " + path);
}

void TestZipPage::overwriteNoKeepsTheExistingFile() {
    open(archive("home/o.zip", {{"same.txt", "archived"}}));
    const QString target = m_world->dir("home/out");
    m_world->file("home/out/same.txt", "mine");
    m_page->ExtractButClick();
    m_page->ZExtTree->setDirectory(target);
    m_page->ExtractAllRadio->setChecked(true);
    m_page->OKButClick();
    // With overwrite off, the existing file keeps its bytes, the log says it was skipped and none
    // count as extracted.
    QCOMPARE(m_prompter->messageTexts().last(), QString("0 files were extracted"));
    QCOMPARE(readAll(target + "same.txt"), QByteArray("mine"));
    QVERIFY(m_page->Msgform->LogText().contains("  skipped (exists): same.txt"));
}

void TestZipPage::hostileArchiveWritesNothingOutsideTheTarget() {
    const QString home = m_world->paths.home;
    const QString absolute = m_world->path("abs-evil");
    // The archive holds names that climb out with ".." and an absolute path, plus one ordinary
    // name.
    open(archive(
        "home/evil.zip",
        {{"../evil", "1"}, {"../../evil", "2"}, {absolute.toUtf8(), "3"}, {"ok.txt", "4"}}));
    const QString target = m_world->dir("home/out");
    m_page->ExtractButClick();
    m_page->ZExtTree->setDirectory(target);
    m_page->ExtractAllRadio->setChecked(true);
    m_page->ExpandYesRadio->setChecked(true);
    m_page->OKButClick();
    // Neither the home folder, nor the world root, nor the absolute path gets a file, and the
    // target holds only ok.txt.
    QVERIFY(!QFile::exists(home + "evil"));
    QVERIFY(!QFile::exists(m_world->path("evil")));
    QVERIFY(!QFile::exists(absolute));
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"ok.txt"});
    const QString log = m_page->Msgform->LogText();
    // Each refused name is logged with a reason in parentheses, and only ok.txt counts as
    // extracted.
    QVERIFY2(log.contains("  refused: ../evil (") && log.contains("  refused: " + absolute + " ("),
             qPrintable(log));
    QCOMPARE(m_prompter->messageTexts().last(), QString("1 files were extracted"));
}

void TestZipPage::removal() {
    const QString setup = archive("home/SETUP.EXE", {{"a.txt", "a"}});
    const QByteArray before = readAll(setup);
    open(setup);
    selectRows(0, 0);
    // SETUP.EXE is refused for deletion before any question is asked, and its bytes stay
    // unchanged.
    m_page->ZipRemoveFromButClick();
    QCOMPARE(m_prompter->messageTexts(),
             QStringList{"Error - this pgm can NOT delete files from a self-extracting archive"});
    QCOMPARE(readAll(setup), before);

    const QString path = archive("home/r.zip", {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}});
    open(path);
    // Clears the earlier refusal so the next comparison sees only the question.
    m_prompter->messages.clear();
    selectRows(0, 1);
    m_prompter->answer(MsgButton::No);
    // Answering No leaves all three rows.
    m_page->ZipRemoveFromButClick();
    QCOMPARE(m_prompter->messageTexts(), QStringList{"Delete selected files from: " + path + "?"});
    QCOMPARE(gridNames().size(), 3);
    m_prompter->answer(MsgButton::Yes);
    // Answering Yes deletes rows 0 and 1, and the grid lists again with c.txt alone.
    m_page->ZipRemoveFromButClick();
    QCOMPARE(m_prompter->messageTexts().last(), QString("2 files were Deleted"));
    QCOMPARE(gridNames(), QStringList{"c.txt"});
    QVERIFY(m_page->Msgform->LogText().startsWith("Beginning delete from " + path));
    m_page->ZipGrid->clearSelection();
    m_prompter->answer(MsgButton::Yes);
    // With no row selected, even a Yes answer ends in an error.
    m_page->ZipRemoveFromButClick();
    QCOMPARE(m_prompter->messageTexts().last(), QString("Error - no files selected"));
}

void TestZipPage::duplicateNamesAreTakenByTheirRow() {
    const QList<Entry> twins = {{"same.txt", "first"}, {"same.txt", "second"}};
    const QString path = archive("home/twins.zip", twins);
    open(path);
    const ZipGridModel* model = m_page->ZipGrid->gridModel();
    // The second of two equal names is marked as a duplicate in its display text.
    QVERIFY(model->data(model->index(1, 0), Qt::DisplayRole).toString().contains("duplicate"));
    // Each row extracts its own entry's bytes.
    const QString out = m_world->dir("home/out");
    // Rows 0 and 1 share a name, so overwrite is set and each extraction is compared with its own
    // entry's bytes.
    for (const auto& [row, bytes] : {std::pair{0, QByteArray("first")}, {1, "second"}}) {
        m_page->ExtractButClick();
        m_page->ZExtTree->setDirectory(out);
        m_page->OverwriteYesRadio->setChecked(true);
        selectRows(row, row);
        m_page->OKButClick();
        QCOMPARE(readAll(out + "same.txt"), bytes);
    }
    selectRows(0, 0);
    m_prompter->answer(MsgButton::Yes);
    // Deleting row 0 removes only the first entry's data, so "second" stays and "first" is gone.
    m_page->ZipRemoveFromButClick();
    QCOMPARE(m_prompter->messageTexts().last(), QString("1 files were Deleted"));
    const QByteArray left = readAll(path);
    QCOMPARE(storedNames(QFile::encodeName(path)), QList<QByteArray>{"same.txt"});
    QVERIFY(left.contains("second") && !left.contains("first"));
    QCOMPARE(gridNames(), QStringList{"same.txt"});
}

void TestZipPage::removingTheLastEntryKeepsAnEmptyArchive() {
    const QString path = archive("home/one.zip", {{"only.txt", "x"}});
    ::chmod(QFile::encodeName(path).constData(), 0640);
    open(path);
    selectRows(0, 0);
    m_prompter->answer(MsgButton::Yes);
    m_page->ZipRemoveFromButClick();
    // Listed again, the archive says it holds nothing, as any empty archive does.
    QCOMPARE(m_prompter->messageTexts(),
             (QStringList{"Delete selected files from: " + path + "?", "No valid zip entries found",
                          "1 files were Deleted"}));
    // An archive with no entries is just the 22-byte end record: its signature followed by zeros.
    const QByteArray empty = QByteArray("PK\5\6", 4) + QByteArray(18, '\0');
    QCOMPARE(readAll(path), empty);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The rewritten archive keeps mode 0640, and the log says it was kept empty. The relisting
    // after the delete causes the "No valid zip entries found" message.
    QCOMPARE(info.st_mode & 0777, mode_t(0640));
    QVERIFY(m_page->Msgform->LogText().contains("the archive is kept, empty"));
    QCOMPARE(gridNames(), QStringList());
    QCOMPARE(m_host->rereads, 1);
}

void TestZipPage::viewTwoRowsShowsTheFirstAndDeletesIt() {
    // Other pages' files in the private temporary folder stay.
    const QString neighbour = m_world->file("cache/Kor2Temp/Temp.htm", "<html>");
    open(archive("home/v.zip",
                 {{"b/second.txt", "second"}, {"a/first.txt", "first"}, {"third.txt", "3"}}));
    m_page->ExpandYesRadio->setChecked(true);
    const QString out = m_world->dir("home/out");
    m_page->ExtractButClick();
    m_page->ZExtTree->setDirectory(out);
    m_page->ExtractAllRadio->setChecked(true);
    // Expand stays set, yet the view below still writes its files without their folders.
    m_page->OKButClick(); // leaves "Expand ZIP Dirs" set
    QVERIFY(QFile::exists(out + "a/first.txt"));
    selectRows(0, 1);
    // Rows 0 and 1 are b/second.txt and a/first.txt. The viewer shows "first", and the folder
    // keeps only second.txt, with no subfolder path, so the shown file has been deleted.
    m_page->ZipViewClick();
    QVERIFY(!m_page->ZipTextView->isHidden());
    QVERIFY(m_page->ZipVHideBut->isEnabled());
    QCOMPARE(m_page->ZipTextView->toPlainText(), QString("first"));
    const QString folder = m_world->paths.temp + "ZipView/";
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"second.txt"});
    selectRows(2, 2);
    // Viewing again first empties the view folder, and it stays empty after the new file is shown.
    m_page->ZipViewClick();
    QCOMPARE(m_page->ZipTextView->toPlainText(), QString("3"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    QCOMPARE(readAll(neighbour), QByteArray("<html>"));
    // Hiding the viewer disables its hide button.
    m_page->ZipVHideButClick();
    QVERIFY(m_page->ZipTextView->isHidden());
    QVERIFY(!m_page->ZipVHideBut->isEnabled());
    m_page->ZipGrid->clearSelection();
    m_page->ZipViewClick();
    // Viewing with nothing selected shows an error.
    QCOMPARE(m_prompter->messageTexts().last(), QString("Error - no file selected"));
}

void TestZipPage::viewOfAnEntryTooLargeWritesNothingAndSaysWhy() {
    Entry huge{"huge.txt", "only the start"};
    // The directory claims 10 << 30 = 10737418240 bytes, far beyond the viewer limit of 67108864
    // (64 << 20).
    huge.claimedSize = quint64(10) << 30;
    open(archive("home/huge.zip", {huge, {"small.txt", "s"}}));
    QCOMPARE(m_page->ZipGrid->gridModel()->cell(0, 2), QString("10737418240"));
    selectRows(0, 0);
    QElapsedTimer took;
    took.start();
    m_page->ZipViewClick();
    // Under one second shows that the size is checked before any data is read. The folder stays
    // empty and the viewer stays hidden.
    QVERIFY(took.elapsed() < 1000);
    QCOMPARE(m_prompter->messageTexts(),
             QStringList{"Not shown: huge.txt holds 10737418240 bytes; the viewer shows files of "
                         "up to 67108864 bytes."});
    QCOMPARE(QDir(m_world->paths.temp + "ZipView/").entryList(QDir::Files), QStringList());
    QVERIFY(m_page->ZipTextView->isHidden());
}

void TestZipPage::viewFolderIsEmptiedWhenThePageIsMadeAndGoes() {
    const QString folder = m_world->paths.temp + "ZipView/";
    // A file left from an earlier run must be removed when a page is made.
    m_world->file("cache/Kor2Temp/ZipView/left.txt", "from a crash");
    // The new page is built before the old one is destroyed, so the constructor alone must empty
    // the folder.
    m_page = std::make_unique<TZipPage>(*m_host);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    open(archive("home/v.zip", {{"a.txt", "a"}, {"b.txt", "b"}}));
    selectRows(0, 1);
    m_page->ZipViewClick();
    QCOMPARE(m_page->ZipTextView->toPlainText(), QString("a"));
    // Destroying the page empties the view folder again.
    m_page.reset();
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

void TestZipPage::viewShowsProgressAndCanBeCancelled() {
    // One mebibyte of data, enough for progress to be reported before the view finishes.
    open(archive("home/slow.zip", {{"big.txt", QByteArray(1 << 20, 'x')}}));
    selectRows(0, 0);
    QString shownName;
    // Records the name from NewFile. On the first Progress report while the log window shows, it
    // checks that Cancel is usable and clicks it.
    connect(m_page->ZipMaster1, &TZipMaster::OnProgress, this, [&](int kind, const QString& name) {
        if (kind == int(ZipProgressKind::NewFile)) shownName = name;
        if (kind != int(ZipProgressKind::Progress) || !m_page->Msgform->isVisible()) return;
        QVERIFY(m_page->Msgform->CancelBut->isEnabled());
        m_page->Msgform->CancelBut->click();
    });
    m_page->ZipViewClick();
    QCOMPARE(shownName, QString("big.txt"));
    const QString log = m_page->Msgform->LogText();
    // A cancelled view logs "Cancelled", shows no text and no message box, and leaves no file
    // behind, hidden ones included.
    QVERIFY2(log.startsWith("Beginning View from ") && log.contains("Cancelled"), qPrintable(log));
    QCOMPARE(m_page->ZipTextView->toPlainText(), QString());
    QCOMPARE(m_prompter->messageTexts(), QStringList()); // the user knows why
    QCOMPARE(QDir(m_world->paths.temp + "ZipView/").entryList(QDir::Files | QDir::Hidden),
             QStringList());
}

void TestZipPage::viewWithAWrongPasswordSaysSo() {
    const QString path = m_world->path("home/locked.zip");
    {
        int code = 0;
        // libzip writes an entry encrypted with AES-256 and the password "pw". If this build
        // cannot encrypt, the test is skipped.
        zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, &code);
        QVERIFY(za);
        static const char secret[] = "secret text";
        zip_source_t* source = zip_source_buffer(za, secret, sizeof secret - 1, 0);
        const zip_int64_t index = zip_file_add(za, "secret.txt", source, 0);
        QVERIFY(index >= 0);
        if (zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, "pw") != 0) {
            zip_discard(za);
            QSKIP("this libzip cannot write encrypted entries");
        }
        QCOMPARE(zip_close(za), 0);
    }
    open(path);
    // The prompt always answers with a different password.
    m_page->ZipMaster1->setPasswordPrompt([] { return std::optional<QByteArray>("wrong"); });
    selectRows(0, 0);
    m_page->ZipViewClick();
    // One error box names the entry and gives the wrong password as the reason.
    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->messages[0].kind, MsgKind::Error);
    QCOMPARE(m_prompter->messages[0].text,
             QString("1 entry could not be read:\nskipped (wrong password): secret.txt"));
}

void TestZipPage::unreadableEntriesAreSummedUpInOneBox() {
    // A wrong CRC, and a directory that claims more or less than the entry holds.
    Entry badCrc{"bad1.txt", "data of bad1"}, claimsMore{"bad2.txt", "data of bad2"},
        claimsLess{"bad3.txt", "data of bad3"};
    // Three faulty entries: a bad CRC, and a directory claiming 100 and 3 bytes for 12 bytes of
    // data.
    badCrc.badCrc = true;
    claimsMore.claimedSize = 100;
    claimsLess.claimedSize = 3;
    const QList<Entry> entries = {badCrc, claimsMore, {"good.txt", "good"}, claimsLess};
    open(archive("home/liar.zip", entries));
    const QString out = m_world->dir("home/out");
    m_page->ExtractButClick();
    m_page->ZExtTree->setDirectory(out);
    m_page->ExtractAllRadio->setChecked(true);
    m_page->OKButClick();
    // The faulty entries are summed up in one error box before the count message. bad2.txt is
    // checked only in the log, and only good.txt is written.
    QCOMPARE(m_prompter->messages.size(), 2);
    const PromptRecord& box = m_prompter->messages[0];
    QCOMPARE(box.kind, MsgKind::Error);
    QVERIFY2(box.text.startsWith("3 entries could not be read:\ncannot read: bad1.txt ("),
             qPrintable(box.text));
    QVERIFY(box.text.contains("cannot read: bad3.txt ("));
    QCOMPARE(m_prompter->messages[1].text, QString("1 files were extracted"));
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"good.txt"});
    QVERIFY(m_page->Msgform->LogText().contains("  cannot read: bad2.txt ("));
}

void TestZipPage::addRefusesTwoFilesOfOneName() {
    const QString home = m_world->paths.home;
    m_world->file("home/src/a.txt", "top");
    m_world->file("home/src/sub/a.txt", "inner");
    const QString path = archive("home/k.zip", {{"kept.txt", "kept"}});
    const QByteArray before = readAll(path);
    open(path);
    m_page->AddButClick();
    // Two files with the same last name. Without SaveDirNames they would share one stored name.
    m_host->selected = {"src/a.txt", "src/sub/a.txt"};
    m_page->AddFileButClick();
    m_page->ZipAddToZipButClick();
    QCOMPARE(m_prompter->messages.size(), 2);
    QCOMPARE(m_prompter->messages[0].kind, MsgKind::Error);
    // The engine refuses before writing anything, names both full paths, adds nothing and leaves
    // the archive byte for byte as it was.
    QCOMPARE(m_prompter->messages[0].text,
             "Error Msg from zip engine: Two files would be stored as a.txt: " + home +
                 "src/a.txt and " + home +
                 "src/sub/a.txt. Nothing was added; use \"Save DirNames\" to keep both.");
    QCOMPARE(m_prompter->messages[1].text, QString("0 files were added"));
    QCOMPARE(readAll(path), before);
}

void TestZipPage::cancelInTheMiddleOfAddingLeavesTheArchiveByteIdentical() {
    QList<Entry> many;
    for (int i = 0; i < 50; ++i)
        many.append(
            {QByteArray("entry") + QByteArray::number(i), QByteArray(2000, char('a' + i % 26))});
    const QString path = archive("home/large.zip", many);
    const QByteArray before = readAll(path);
    // Six mebibytes (6291456 bytes) filled as 32-bit words from a generator seeded with 11, so
    // each run adds the same data.
    QByteArray bulk(6 << 20, '\0');
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(bulk.data()), bulk.size() / 4);
    m_world->file("home/bulk.bin", bulk);
    open(path);
    m_page->AddButClick();
    m_host->selected = {"bulk.bin"};
    m_page->AddFileButClick();
    int progressCalls = 0;
    connect(m_page->ZipMaster1, &TZipMaster::OnProgress, this, [&](int kind) {
        // Clicks Cancel on the fifth progress report of kind 1, part way through the add.
        if (kind == 1 && ++progressCalls == 5)
            QTest::mouseClick(m_page->Msgform->CancelBut, Qt::LeftButton);
    });
    m_page->ZipAddToZipButClick();
    QVERIFY(progressCalls >= 5);
    // The archive keeps its old bytes, nothing is counted as added and no other file is left in
    // the home folder. The log window stays open and the grid still lists all 50 entries.
    QCOMPARE(readAll(path), before);
    QCOMPARE(m_prompter->messageTexts(), QStringList{"0 files were added"});
    QCOMPARE(QDir(m_world->paths.home).entryList(QDir::Files),
             (QStringList{"bulk.bin", "large.zip"}));
    QVERIFY(m_page->Msgform->isVisible()); // Cancel during the command did not close it
    QCOMPARE(gridNames().size(), 50);
}

void TestZipPage::messageWindowCancelClosesWhenIdle() {
    m_page->Msgform->show();
    m_page->Msgform->FormActivate();
    // With no command running, Cancel closes the log window just as Dismiss does.
    QTest::mouseClick(m_page->Msgform->CancelBut, Qt::LeftButton);
    QVERIFY(m_page->Msgform->isHidden());
    m_page->Msgform->show();
    QTest::mouseClick(m_page->Msgform->DismissBut, Qt::LeftButton);
    QVERIFY(m_page->Msgform->isHidden());
}

void TestZipPage::headerClicksSortAndKeepTheCurrentRow() {
    // Data lengths 10, 9 and 100 give the compressed sizes that column 1 sorts by.
    open(archive("home/s.zip", {{"C.txt", QByteArray(10, 'c')},
                                {"b.txt", QByteArray(9, 'b')},
                                {"a.txt", QByteArray(100, 'a')}}));
    TSortGrid* grid = m_page->ZipGrid;
    grid->setCurrentIndex(grid->model()->index(0, 0)); // C.txt
    QHeaderView* header = grid->horizontalHeader();
    const auto click = [&](int column, Qt::MouseButton button) {
        const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), button, Qt::NoModifier, at);
    };
    // A left click on the name column sorts ignoring case. The current row follows C.txt from row
    // 0 to row 2.
    click(0, Qt::LeftButton);
    QCOMPARE(gridNames(), (QStringList{"a.txt", "b.txt", "C.txt"}));
    QCOMPARE(grid->currentIndex().row(), 2);
    // Sorting by compressed size puts 9 before 10 before 100, so b.txt, C.txt, a.txt.
    click(1, Qt::LeftButton);
    QCOMPARE(gridNames(), (QStringList{"b.txt", "C.txt", "a.txt"}));
    // A right click sorts descending, and the current row follows C.txt to row 1.
    click(1, Qt::RightButton);
    QCOMPARE(gridNames(), (QStringList{"a.txt", "C.txt", "b.txt"}));
    QCOMPARE(grid->currentIndex().row(), 1);
    const auto modified = [&](int column) {
        const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    };
    // A click with Shift held leaves the order unchanged.
    modified(0);
    QCOMPARE(gridNames(), (QStringList{"a.txt", "C.txt", "b.txt"}));
    // Opening the archive again shows archive order.
    open(m_world->paths.home + "s.zip");
    QCOMPARE(gridNames(), (QStringList{"C.txt", "b.txt", "a.txt"}));
}

void TestZipPage::menusFollowTheButtons() {
    open(archive("home/m.zip", {{"a.txt", "a"}, {"b.txt", "b"}}));
    selectRows(0, 1);
    // Opening the menu with two rows selected disables View and copies the selected names into the
    // specs.
    m_page->ZipPopupPopup();
    QVERIFY(!m_page->View1->isEnabled());
    QCOMPARE(m_page->ZipMaster1->FSpecArgs(), (QStringList{"a.txt", "b.txt"}));
    QVERIFY(m_page->ExtractFromZip2->isEnabled() && m_page->AddToZip2->isEnabled() &&
            m_page->RemoveFromZip2->isEnabled());
    selectRows(1, 1);
    m_page->ZipPopupPopup();
    QVERIFY(m_page->View1->isEnabled());
    // The Zip menu enables Extract, and Close Viewer stays disabled while the viewer is hidden.
    m_page->Zip1Click();
    QVERIFY(m_page->ExtractFromZip1->isEnabled());
    QVERIFY(!m_page->CloseViewer1->isEnabled());
    // An archive with no entries disables View, Extract and Remove in both menus.
    open(archive("home/empty.zip", {}));
    m_page->ZipPopupPopup();
    QVERIFY(!m_page->View1->isEnabled());
    QVERIFY(!m_page->ExtractFromZip2->isEnabled());
    m_page->Zip1Click();
    QVERIFY(!m_page->RemoveFromZip1->isEnabled());
    // Away from the page the buttons stay usable.
    m_page->hide();
    // With the page hidden, an archive with no entries still leaves Extract enabled.
    m_page->ZipButSort();
    QVERIFY(m_page->ExtractBut->isEnabled());
    // The Tree menu's entry hides while the page's own menu shows.
    m_page->Zip1->menuAction()->setVisible(false);
    QVERIFY(m_page->TreeMenuNewZip()->isVisible());
    m_page->Zip1->menuAction()->setVisible(true);
    QVERIFY(!m_page->TreeMenuNewZip()->isVisible());
}

void TestZipPage::panelsAndTheFileList() {
    // The Add panel holds the file list, and opening the Extract panel gives it up.
    m_page->AddButClick();
    QVERIFY(m_page->HoldsFileList());
    m_page->ExtractButClick();
    QVERIFY(!m_page->HoldsFileList());
    QVERIFY(!m_page->ZipExtractPanel->isHidden());
    // Clicking a file closes the extract panel.
    m_page->FileClicked();
    QVERIFY(m_page->ZipExtractPanel->isHidden());
    m_page->ExtractButClick();
    m_page->NewDirButClick();
    // New Folder asks the host to make the folder from the tree's raw path bytes.
    QCOMPARE(m_host->madeFrom, QList<QByteArray>{m_page->ZExtTree->rawDirectory()});
    const QString made = m_world->dir("home/made");
    // Refreshing the tree with raw bytes moves the label to the new folder.
    m_page->RefreshExtractTree(QFile::encodeName(made));
    QCOMPARE(m_page->ZExtDirLabel->text(), made);
    m_page->ZExtCanelButClick();
    QVERIFY(m_page->ZipExtractPanel->isHidden());
}

void TestZipPage::nameEncodingMenuListsAgain() {
    open(archive("home/ru.zip", {{QByteArray::fromHex("8ee2e7f1e22e747874"), "x"}}));
    // The action is found by its object name, CP866 here.
    QAction* cp866 = m_page->findChild<QAction*>("NameEncodingCP866");
    QVERIFY(cp866);
    // Triggering it lists the archive again with the new decoding. Extraction then writes the
    // decoded name too.
    cp866->trigger();
    QCOMPARE(gridNames(), QStringList{"Отчёт.txt"});
    const QString target = m_world->dir("home/out");
    m_page->ExtractButClick();
    m_page->ZExtTree->setDirectory(target);
    m_page->ExtractAllRadio->setChecked(true);
    m_page->OKButClick();
    QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{"Отчёт.txt"});
}

QTEST_MAIN(TestZipPage)
#include "tst_zippage.moc"
