/*
 * Drives the Zip page inside TKorMain, with archives made by zipbuild in a TestWorld and a
 * ScriptedPrompter whose message texts are checked and whose answers are scripted. Clicking an
 * archive in the file list opens it on the Zip sheet. While the add panel is up, later list clicks
 * feed it; while the extract panel is up, a click on another file hides it. The last test closes
 * the window from a progress callback in the middle of an extraction, then checks the
 * confirmation, the window and the files on disk.
 */
#include "MainProbe.h"
#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "ZipBuilder.h"
#include "base/FileIo.h"
#include "browser/dirtree.h"
#include "core/CommandGuard.h"
#include "fileops/FileOpsCommands.h"
#include "fileops/MakeDirForm.h"
#include "kit/BannerMenu.h"
#include "kit/StatusPanels.h"
#include "zip/Msgform.h"
#include "zip/SortGrid.h"
#include "zip/ZipGridModel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

/// The Zip page inside the real main window: the viewer entry, the Tree menu's item, the
/// file list's clicks while the panels show, the make-directory dialog and the messages.
class TestZipWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listClickOpensTheArchive();
    void addPanelTakesTheListsSelection();
    void fileClickHidesTheExtractPanel();
    void newDirFromTheExtractPanel();
    void treeMenuNewZipArchive();
    void closingDuringAnExtractionAsksFirst_data();
    void closingDuringAnExtractionAsksFirst();
};

void TestZipWiring::listClickOpensTheArchive() {
    TestWorld world;
    world.file("home/pack.zip", zipbuild::build({{"a.txt", "a"}, {"b/c.txt", "c"}}));
    ScriptedPrompter prompter;
    TKorMain main;
    // Creates the secondary windows so the Msgform window exists for the check comparing it with
    // the page's own Msgform.
    main.CreateSecondaryWindows();
    selectOnly(main, "pack.zip");
    QVERIFY(RunGuarded([&] { clickSelected(main); }));
    TZipPage* zip = zipPage(main);
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::Zip));
    QVERIFY(zip->Zip1->menuAction()->isVisible());
    QCOMPARE(zip->StatZip->panelText(1), world.paths.home + "pack.zip");
    QCOMPARE(zip->StatZip->panelText(0), QString("2 files"));
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + "pack.zip");
    // Row 1, column 0 holds the archive's second entry, so the grid lists entries in the order
    // they were added to the archive.
    QCOMPARE(zip->ZipGrid->gridModel()->cell(1, 0), QString("b/c.txt"));
    QVERIFY(zip->ExtractBut->isEnabled());
    QCOMPARE(main.secondaryWindow("Msgform"), static_cast<QWidget*>(zip->Msgform));
    QCOMPARE(prompter.messageTexts(), QStringList());
    // A file that is no archive says so and lists nothing.
    world.file("home/fake.zip", "not an archive");
    selectOnly(main, "fake.zip");
    clickSelected(main);
    QCOMPARE(prompter.messageTexts(), QStringList{"No valid zip entries found"});
    QCOMPARE(zip->StatZip->panelText(0), QString("0 files"));
    QVERIFY(!zip->ExtractBut->isEnabled());
}

// With the add panel open, clicking note.txt leaves the Zip sheet in front. AddFileButClick then
// puts the file's full path into SelectedList, and adding it takes the count from 1 to 2 with a
// single message.
void TestZipWiring::addPanelTakesTheListsSelection() {
    TestWorld world;
    world.file("home/pack.zip", zipbuild::build({{"a.txt", "a"}}));
    world.file("home/note.txt", "note");
    ScriptedPrompter prompter;
    TKorMain main;
    selectOnly(main, "pack.zip");
    clickSelected(main);
    TZipPage* zip = zipPage(main);
    zip->AddButClick();
    selectOnly(main, "note.txt");
    clickSelected(main);
    QCOMPARE(main.ProgPages->currentWidget(),
             main.Switcher->SheetWidget(ViewerSheet::Zip)); // the text page did not open it
    zip->AddFileButClick();
    QCOMPARE(zip->SelectedList->item(0)->text(), world.paths.home + "note.txt");
    zip->ZipAddToZipButClick();
    QCOMPARE(prompter.messageTexts(), QStringList{"1 files were added"});
    QCOMPARE(zip->StatZip->panelText(0), QString("2 files"));
}

// Unlike the add panel, the extract panel gives way to a list click: it is hidden, and the text
// file opens on its own sheet.
void TestZipWiring::fileClickHidesTheExtractPanel() {
    TestWorld world;
    world.file("home/pack.zip", zipbuild::build({{"a.txt", "a"}}));
    world.file("home/note.txt", "note");
    TKorMain main;
    selectOnly(main, "pack.zip");
    clickSelected(main);
    TZipPage* zip = zipPage(main);
    zip->ExtractButClick();
    QVERIFY(!zip->ZipExtractPanel->isHidden());
    selectOnly(main, "note.txt");
    clickSelected(main);
    QVERIFY(zip->ZipExtractPanel->isHidden());
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::TextEdit));
}

void TestZipWiring::newDirFromTheExtractPanel() {
    TestWorld world;
    world.file("home/pack.zip", zipbuild::build({{"a.txt", "a"}}));
    ScriptedPrompter prompter;
    TKorMain main;
    selectOnly(main, "pack.zip");
    clickSelected(main);
    TZipPage* zip = zipPage(main);
    zip->ExtractButClick();
    QCOMPARE(zip->ZExtTree->Directory(), world.paths.home);
    QString started;
    // The callback runs when the make-directory dialog appears. It records the prefilled path,
    // appends "fresh", clicks Create and returns the dialog's result. The prefill is the home path
    // ending in "/", so the new folder is home plus "fresh/".
    prompter.answerDialog([&](QDialog& dialog) {
        auto& form = static_cast<TMakeDirForm&>(dialog);
        started = form.Edit1->text();
        form.Edit1->setText(started + "fresh");
        form.CreateBtn->click();
        return dialog.result();
    });
    zip->NewDirBut->click();
    QCOMPARE(started, world.paths.home);
    QCOMPARE(prompter.dialogsShown, QStringList{"MakeDirForm"});
    QCOMPARE(prompter.messageTexts(), QStringList{"New directory created"});
    // The extract panel's label and tree both move to the new folder.
    QCOMPARE(zip->ZExtDirLabel->text(), world.paths.home + "fresh/");
    QCOMPARE(zip->ZExtTree->Directory(), world.paths.home + "fresh/");
}

void TestZipWiring::treeMenuNewZipArchive() {
    TestWorld world;
    ScriptedPrompter prompter;
    TKorMain main;
    TZipPage* zip = zipPage(main);
    const QList<QAction*> items = main.File1->actions();
    const qsizetype at = items.indexOf(zip->TreeMenuNewZip());
    // Greater than zero means the item was found and is not the first, so both neighbours indexed
    // below exist. The item must sit between DeleteDirectory1 and FormatFloppy1.
    QVERIFY(at > 0);
    QCOMPARE(items[at + 1], main.FileOps->FormatFloppy1);
    QCOMPARE(items[at - 1], main.FileOps->DeleteDirectory1);
    main.MenuVisable();
    QVERIFY(zip->TreeMenuNewZip()->isVisible());
    // The answer has no extension, yet the status panel expects "fresh.zip", so ".zip" is appended
    // to the chosen name.
    prompter.answerFile(world.paths.home + "fresh");
    zip->TreeMenuNewZip()->trigger();
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::Zip));
    QVERIFY(zip->Zip1->menuAction()->isVisible());
    QVERIFY(!zip->TreeMenuNewZip()->isVisible()); // offered in the "Zip" menu now
    QCOMPARE(zip->StatZip->panelText(1), world.paths.home + "fresh.zip");
    // A new archive opens with the add panel already showing.
    QVERIFY(!zip->ZipAddPanel->isHidden());
}

// One row answers Yes to the close question, the other answers No.
void TestZipWiring::closingDuringAnExtractionAsksFirst_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("stop and close") << true;
    QTest::newRow("keep working") << false;
}

void TestZipWiring::closingDuringAnExtractionAsksFirst() {
    QFETCH(bool, stop);
    TestWorld world;
    // An 8 MiB entry (8 << 20 = 8,388,608 bytes) of a single repeated byte. The archive's bytes
    // are read beforehand so the test can check that closing leaves the archive unchanged.
    const QByteArray big(8 << 20, 'b');
    world.file("home/pack.zip", zipbuild::build({{"big.bin", big}, {"next.txt", "n"}}));
    // Creates the "out" folder. The hidden ".keep" does not show in the entryList check below,
    // because QDir::Hidden is not in the filter.
    world.file("home/out/.keep", "");
    const QString archive = world.paths.home + "pack.zip";
    const QByteArray before = fileio::ReadWhole(QFile::encodeName(archive), 1 << 30);
    ScriptedPrompter prompter;
    TKorMain main;
    main.show();
    selectOnly(main, "pack.zip");
    clickSelected(main);
    TZipPage* zip = zipPage(main);
    zip->ExtractButClick();
    zip->ZExtTree->setDirectory(world.paths.home + "out/");
    zip->ExtractAllRadio->setChecked(true);
    int closes = 0;
    // The post-increment lets only the first progress report of kind 1 through: that call sees 0
    // and sets closes to 1. The answer is queued before close() so the confirmation finds it.
    connect(zip->ZipMaster1, &TZipMaster::OnProgress, &main, [&](int kind) {
        if (kind != 1 || closes++ > 0) return;
        // The user closes the window while the extraction runs.
        prompter.answer(stop ? MsgButton::Yes : MsgButton::No);
        main.close();
    });
    // The checks that follow expect the extraction, and the close made from its callback, to be
    // done by the time click() returns.
    zip->OKBut->click();
    QVERIFY(closes > 0);
    const QString question = "A command is still running. Stop it and close?";
    // Stopped for the window, the extraction leaves without its count.
    const QStringList said =
        stop ? QStringList{question} : QStringList{question, "2 files were extracted"};
    QCOMPARE(prompter.messageTexts(), said);
    // The first message must be a confirmation.
    QCOMPARE(prompter.messages.first().kind, MsgKind::Confirmation);
    QCOMPARE(main.isVisible(), !stop);
    QCOMPARE(fileio::ReadWhole(QFile::encodeName(archive), 1 << 30), before);
    const QDir out(world.paths.home + "out");
    if (stop) {
        QCOMPARE(out.entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    } else {
        QCOMPARE(fileio::ReadWhole(QFile::encodeName(out.filePath("big.bin")), 1 << 30), big);
    }
}

QTEST_MAIN(TestZipWiring)
#include "tst_zipwiring.moc"
