/*
 * Exercises the file-operation commands against a real temporary folder tree, with a fake host
 * standing in for the main window and a scripted prompter answering folder browsers, message boxes
 * and dialogs in the order they appear. Each test creates files through TestWorld and sets the
 * selection, either with select or by writing the host's raw names. It then clicks a button or
 * triggers an action and checks the files on disk, the host's counters and the recorded messages.
 * init points XDG_DATA_HOME into the test world, so trash deletes land inside it. The last two
 * tests call the progress wrapper and the trash helper directly, without any command.
 */
#include "fileops/FileOpsCommands.h"

#include "FileOpsFixtures.h"
#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "base/KorError.h"
#include "fileops/DelDirForm.h"
#include "fileops/FileOpDialogs.h"
#include "fileops/FileOpsHost.h"
#include "fileops/MakeDirForm.h"
#include "fileops/OverwriteDlg.h"
#include "fileops/RenameDlg.h"
#include "kit/BannerMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Converts a path to the raw byte form the host hands to the commands, using Qt's local file-name
// encoding, so that tests and commands agree on bytes.
QByteArray raw(const QString& path) {
    return QFile::encodeName(path);
}

// The main window as the commands see it, over a real folder.
class FakeFileOpsHost : public TFileOpsHost {
public:
    // Raw path of the folder the tree shows; the commands join it with each selected raw name to
    // reach the files.
    QByteArray directory;
    QList<QByteArray> selected;
    // These counters record how often the commands asked the window to reread its list, refresh
    // the tree or jump to the drive root; tests compare them with exact counts, so an extra call
    // fails a test.
    int rereads = 0;
    int treeRefreshes = 0;
    int toDriveRoot = 0;
    // Starts non-empty so that a test can see a command clear it.
    QString panel3 = "the file last shown";
    // Owned widget returned as the dialog parent; parentWindow needs const_cast because the
    // override is const while the widget is a plain member.
    QWidget window;

    QByteArray treeDirectory() const override { return directory; }
    QList<QByteArray> selectedRawNames() const override { return selected; }
    void rereadFileList() override { ++rereads; }
    void setStatusPanel3(const QString& text) override { panel3 = text; }
    void refreshTree() override { ++treeRefreshes; }
    void moveTreeToDriveRoot() override { ++toDriveRoot; }
    QWidget* parentWindow() const override { return const_cast<QWidget*>(&window); }
};

// Flattens a menu into its captions, with "-" for each separator, so that a whole menu layout can
// be compared as one string list.
QStringList captions(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    return texts;
}

} // namespace

class TestFileOpsCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nothingSelectedDisables();
    void treeMenuPlacement();
    void popupsShowTheirBanners();
    void copyThreeFiles();
    void cancelledBrowserAsksNothing();
    void copyNotConfirmed();
    void browserOpensAtLastFolder();
    void overwriteAnsweredNoKeepsTarget();
    void cancelFromTheWindowStopsTheCopy();
    void moveNamesWhatFailed();
    void moveAllFailedSaysNoCompleted();
    void deleteClearsStatusPath();
    void renameNeedsBothNames();
    void renameCompletesExtension();
    void renameOntoExistingRefused();
    void renameRefusesSlash();
    void createExistingDirectory();
    void createDirectory();
    void deleteDirectoryTreeGoesToRoot();
    void formatFloppy();
    void openRunFile();
    void propertiesOfMissingFileShowNothing();
    void progressWindowCancels();
    void deleteForFinder();

private:
    // All rebuilt by init for every test; m_ops gets the host by reference, so the host must
    // outlive each use of the commands within a test.
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<FakeFileOpsHost> m_host;
    std::unique_ptr<QWidget> m_toolBar;
    TFileOpsCommands* m_ops = nullptr;

    // Replaces the host's selection and then calls FileOpsButSort so the commands pick up the
    // change; tests that assign selected directly rely on a menu's aboutToShow to do that instead.
    void select(const QStringList& names) {
        m_host->selected.clear();
        for (const QString& name : names)
            m_host->selected << raw(name);
        m_ops->FileOpsButSort();
    }
};

// The world is made first because every path comes from it, and the environment variable is set
// before the commands are built.
void TestFileOpsCommands::init() {
    m_world = std::make_unique<TestWorld>();
    // With XDG_DATA_HOME inside the world, trash deletes end in data/Trash/files, which the delete
    // tests list.
    qputenv("XDG_DATA_HOME", raw(m_world->path("data")));
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_host = std::make_unique<FakeFileOpsHost>();
    // Creates the "here" folder and makes it the folder the tree shows.
    m_host->directory = raw(m_world->dir("here"));
    m_toolBar = std::make_unique<QWidget>();
    m_ops = new TFileOpsCommands(*m_host, m_toolBar.get());
}

// Tears down in the reverse of init's order, so the toolbar handed to the commands goes before the
// host they refer to.
void TestFileOpsCommands::cleanup() {
    m_toolBar.reset();
    m_host.reset();
    m_prompter.reset();
    m_world.reset();
}

// With nothing selected, every file button and file item is disabled while Create Directory stays
// enabled; after one name is selected, all of them turn on. The tooltip and status tip texts are
// checked as well.
void TestFileOpsCommands::nothingSelectedDisables() {
    const QList<QToolButton*> buttons = {m_ops->CopyFileBut, m_ops->MoveFileBut,
                                         m_ops->RenameFileBut, m_ops->DelFileBut};
    const QList<QAction*> items = {
        m_ops->OpenRun1,    m_ops->CopyFile1,       m_ops->MoveFile1,        m_ops->RenameFile1,
        m_ops->DeleteFile1, m_ops->FileProperties1, m_ops->ChangeAttributes1};
    // TreeMenuRefresh recomputes the enabled state from the host's current selection.
    m_ops->TreeMenuRefresh();
    for (QToolButton* button : buttons)
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    for (QAction* item : items)
        QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
    QVERIFY(m_ops->CreateDirectory1->isEnabled());

    select({"a.txt"});
    m_ops->TreeMenuRefresh();
    for (QToolButton* button : buttons)
        QVERIFY(button->isEnabled());
    for (QAction* item : items)
        QVERIFY(item->isEnabled());
    QCOMPARE(m_ops->CopyFileBut->toolTip(), QString("Copy File(s)"));
    QCOMPARE(m_ops->MoveFileBut->statusTip(),
             QString("Move one or more files to a different location"));
}

// Builds a tree menu shaped like the main window's, with File Finder and DriveBar as anchors.
// PlaceTreeMenuItems must put Open / Run before the finder and the file and directory groups, each
// closed by a separator, before DriveBar, leaving the other items where they were.
void TestFileOpsCommands::treeMenuPlacement() {
    QMenu tree;
    QAction* finder = tree.addAction("File Finder");
    tree.addSeparator();
    QAction* driveBar = tree.addAction("DriveBar");
    tree.addAction("Drive Refresh");
    tree.addSeparator();
    tree.addAction("E&xit");
    m_ops->PlaceTreeMenuItems(&tree, finder, driveBar);
    QCOMPARE(captions(&tree),
             QStringList({"Open / Run File", "File Finder", "-", "Copy File(s)", "Move File(s)",
                          "Rename File", "Delete File(s)", "-", "File Properties",
                          "Change Attributes", "-", "Create Directory", "Delete Directory",
                          "Format Floppy", "-", "DriveBar", "Drive Refresh", "-", "E&xit"}));
    // Opening the menu runs its refresh: the file items follow the selection.
    m_host->selected = {"a.txt"};
    emit tree.aboutToShow();
    QVERIFY(m_ops->CopyFile1->isEnabled());
}

// The file popup carries the file items under the banner "File", and its aboutToShow updates their
// enabled state the same way the tree menu does; the tree popup holds only the two directory items
// under "Dir".
void TestFileOpsCommands::popupsShowTheirBanners() {
    QCOMPARE(captions(m_ops->PopupMenu1),
             QStringList({"Open / Run File", "-", "Copy File(s)", "Move File(s)", "Rename File",
                          "Delete File(s)", "-", "File Properties", "Change Properties"}));
    emit m_ops->PopupMenu1->aboutToShow();
    QCOMPARE(m_ops->PopupMenu1->bannerText(), QString("File"));
    QVERIFY(!m_ops->ChangeProperties2->isEnabled());
    m_host->selected = {"a.txt"};
    emit m_ops->PopupMenu1->aboutToShow();
    QVERIFY(m_ops->ChangeProperties2->isEnabled());
    QVERIFY(m_ops->DeleteFile2->isEnabled());
    QCOMPARE(captions(m_ops->TreePopupMenu), QStringList({"Create Directory", "Delete Directory"}));
    QCOMPARE(m_ops->TreePopupMenu->bannerText(), QString("Dir"));
}

// Three of four files are selected; the prompter picks "there" in the browser and answers Yes to
// the confirm. Only the selected files are copied, with their bytes intact, the list is reread
// once, a question and then an Information message are shown, and all four sources remain.
void TestFileOpsCommands::copyThreeFiles() {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "not-selected.txt"})
        m_world->file(QString("here/") + name, name);
    select({"a.txt", "b.txt", "c.txt"});
    const QString target = m_world->dir("there");
    m_prompter->answerFolder(target);
    m_prompter->answer(MsgButton::Yes);
    m_ops->CopyFileBut->click();
    QCOMPARE(NamesIn(target), QStringList({"a.txt", "b.txt", "c.txt"}));
    // target + "b.txt" works only because dir returns the folder with a trailing slash.
    QCOMPARE(ReadBytes(target + "b.txt"), QByteArray("b.txt"));
    QCOMPARE(m_host->rereads, 1);
    QCOMPARE(m_prompter->messageTexts(),
             QStringList({"Copy the selected file(s)?", "Copy operation completed !"}));
    QCOMPARE(m_prompter->messages.last().kind, MsgKind::Information);
    QCOMPARE(NamesIn(m_world->path("here")).size(), 4);
}

// An empty folder answer stands for a cancelled browser: the move stops before any question, with
// no reread, and the file stays put.
void TestFileOpsCommands::cancelledBrowserAsksNothing() {
    m_world->file("here/a.txt", "a");
    select({"a.txt"});
    m_prompter->answerFolder({});
    m_ops->MoveFileBut->click();
    QVERIFY(m_prompter->messages.isEmpty());
    QCOMPARE(m_host->rereads, 0);
    QVERIFY(QFileInfo::exists(m_world->path("here/a.txt")));
}

// Answering No to the confirm leaves the target empty and records only the question; this one goes
// through the menu action rather than the button.
void TestFileOpsCommands::copyNotConfirmed() {
    m_world->file("here/a.txt", "a");
    select({"a.txt"});
    m_prompter->answerFolder(m_world->dir("there"));
    m_prompter->answer(MsgButton::No);
    m_ops->CopyFile1->trigger();
    QCOMPARE(NamesIn(m_world->path("there")), QStringList());
    QCOMPARE(m_prompter->messageTexts(), QStringList{"Copy the selected file(s)?"});
}

// The browser remembers the folder last chosen. A later cancelled browse keeps it, even after that
// folder has been removed from disk.
void TestFileOpsCommands::browserOpensAtLastFolder() {
    m_world->file("here/a.txt", "a");
    select({"a.txt"});
    const QString target = m_world->dir("there");
    m_prompter->answerFolder(target);
    m_prompter->answer(MsgButton::No);
    m_ops->CopyFileBut->click();
    QCOMPARE(m_ops->BrowseFolder1.LastFolder(), target);
    QDir(target).removeRecursively();
    m_prompter->answerFolder({});
    m_ops->CopyFileBut->click();
    QCOMPARE(m_ops->BrowseFolder1.LastFolder(), target);
}

// The target already holds a.txt with the 3 bytes "old". The overwrite dialog appears once, only
// for a.txt, quoting its name and the existing 3-byte size. No keeps the old file, and the copy
// goes on to b.txt and still reports completion.
void TestFileOpsCommands::overwriteAnsweredNoKeepsTarget() {
    m_world->file("here/a.txt", "new");
    m_world->file("here/b.txt", "new b");
    const QString target = m_world->dir("there");
    m_world->file("there/a.txt", "old");
    select({"a.txt", "b.txt"});
    m_prompter->answerFolder(target);
    m_prompter->answer(MsgButton::Yes);
    QString question;
    // The callback runs in place of the dialog's modal run; its return value is taken as the
    // dialog's result.
    m_prompter->answerDialog([&](QDialog& dialog) {
        auto& overwrite = static_cast<TOverwriteDlg&>(dialog);
        question = overwrite.Question->text();
        overwrite.NoBtn->click();
        return dialog.result();
    });
    m_ops->CopyFileBut->click();
    QCOMPARE(m_prompter->dialogsShown, QStringList{"OverwriteDlg"});
    QVERIFY2(question.contains("\"a.txt\"") && question.contains("3 bytes"), qPrintable(question));
    QCOMPARE(ReadBytes(target + "a.txt"), QByteArray("old"));
    QCOMPARE(ReadBytes(target + "b.txt"), QByteArray("new b"));
    QCOMPARE(m_prompter->messageTexts().last(), QString("Copy operation completed !"));
}

// The command is cancelled while it waits at the overwrite prompt. CommandRunning is true there
// and false afterwards, and the copy stops before b.txt and c.txt, without a completion message.
void TestFileOpsCommands::cancelFromTheWindowStopsTheCopy() {
    m_world->file("here/a.txt", "new");
    m_world->file("here/b.txt", "new b");
    m_world->file("here/c.txt", "new c");
    const QString target = m_world->dir("there");
    m_world->file("there/a.txt", "old");
    select({"a.txt", "b.txt", "c.txt"});
    m_prompter->answerFolder(target);
    m_prompter->answer(MsgButton::Yes);
    bool runningMeanwhile = false;
    m_prompter->answerDialog([&](QDialog& dialog) {
        // The window is closed while the copy waits here.
        runningMeanwhile = m_ops->CommandRunning();
        m_ops->CancelCommand();
        static_cast<TOverwriteDlg&>(dialog).NoBtn->click();
        return dialog.result();
    });
    m_ops->CopyFileBut->click();
    QVERIFY(runningMeanwhile);
    QVERIFY(!m_ops->CommandRunning());
    // Only the pre-existing a.txt remains: b.txt and c.txt, selected after a.txt, were never
    // copied.
    QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{"a.txt"});
    QCOMPARE(ReadBytes(target + "a.txt"), QByteArray("old"));
    QVERIFY(!m_prompter->messageTexts().contains("Copy operation completed !"));
}

// One of the two selected names does not exist. The move still moves a.txt, then shows an Error
// naming the full missing path and the system's error text, then the completion. That gives three
// messages: confirm, error, completion.
void TestFileOpsCommands::moveNamesWhatFailed() {
    m_world->file("here/a.txt", "a");
    select({"a.txt", "gone.txt"});
    const QString target = m_world->dir("there");
    m_prompter->answerFolder(target);
    m_prompter->answer(MsgButton::Yes);
    m_ops->MoveFileBut->click();
    QCOMPARE(NamesIn(target), QStringList{"a.txt"});
    const QStringList texts = m_prompter->messageTexts();
    QCOMPARE(texts.size(), 3);
    QCOMPARE(m_prompter->messages[1].kind, MsgKind::Error);
    QVERIFY2(texts[1].startsWith("These files could not be moved:") &&
                 texts[1].contains(m_world->path("here/gone.txt")) &&
                 texts[1].contains("No such file or directory"),
             qPrintable(texts[1]));
    QCOMPARE(texts[2], QString("Move operation completed !"));
}

// When every file fails, the completion message is left out and the error is the last message.
void TestFileOpsCommands::moveAllFailedSaysNoCompleted() {
    select({"gone.txt"});
    m_prompter->answerFolder(m_world->dir("there"));
    m_prompter->answer(MsgButton::Yes);
    m_ops->MoveFileBut->click();
    QVERIFY(!m_prompter->messageTexts().contains("Move operation completed !"));
    QCOMPARE(m_prompter->messages.last().kind, MsgKind::Error);
}

// Deleting moves the file into the trash folder under the test world, clears status panel 3 from
// its non-empty start, rereads once, and shows a question and then a completion.
void TestFileOpsCommands::deleteClearsStatusPath() {
    m_world->file("here/a.txt", "a");
    m_world->file("here/b.txt", "b");
    select({"a.txt"});
    m_prompter->answer(MsgButton::Yes);
    m_ops->DelFileBut->click();
    QCOMPARE(NamesIn(m_world->path("here")), QStringList{"b.txt"});
    QCOMPARE(NamesIn(m_world->path("data/Trash/files")), QStringList{"a.txt"});
    QCOMPARE(m_host->panel3, QString());
    QCOMPARE(m_host->rereads, 1);
    QCOMPARE(m_prompter->messageTexts(),
             QStringList({"Delete the selected file(s)?", "Delete operation completed !"}));
}

// The rename dialog opens with the folder (trailing slash), the selected name and an empty target.
// OK with the target still empty shows a warning, leaves the dialog rejected and renames nothing.
void TestFileOpsCommands::renameNeedsBothNames() {
    m_world->file("here/a.txt", "a");
    select({"a.txt"});
    int result = -1;
    m_prompter->answerDialog([&](QDialog& dialog) {
        auto& rename = static_cast<TRenameDlg&>(dialog);
        // QCOMPARE returns from the function it sits in when it fails, so it is wrapped in an
        // immediately called void lambda; the outer callback must still return an int.
        [&] {
            QCOMPARE(rename.CurrentDir->text(), m_world->path("here/"));
            QCOMPARE(rename.FromFileName->text(), QString("a.txt"));
            QCOMPARE(rename.ToFileName->text(), QString());
        }();
        rename.OKBtn->click();
        result = dialog.result();
        return result;
    });
    m_ops->RenameFileBut->click();
    QCOMPARE(m_prompter->messageTexts(), QStringList{"You have to complete both sections !"});
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(NamesIn(m_world->path("here")), QStringList{"a.txt"});
}

// Typing "report2" for report.doc gives "report2.DOC": the old extension is appended in upper
// case, written back into the dialog's field and used for the rename, with no message.
void TestFileOpsCommands::renameCompletesExtension() {
    m_world->file("here/report.doc", "r");
    select({"report.doc"});
    m_prompter->answerDialog([&](QDialog& dialog) {
        auto& rename = static_cast<TRenameDlg&>(dialog);
        rename.ToFileName->setText("report2");
        rename.OKBtn->click();
        return dialog.result();
    });
    m_ops->RenameFile1->trigger();
    QCOMPARE(m_ops->RenameDlg->ToFileName->text(), QString("report2.DOC"));
    QCOMPARE(NamesIn(m_world->path("here")), QStringList{"report2.DOC"});
    QCOMPARE(m_host->rereads, 1);
    QVERIFY(m_prompter->messages.isEmpty());
}

// Renaming onto an existing name is refused with a message, and the dialog stays rejected. Both
// files keep their contents.
void TestFileOpsCommands::renameOntoExistingRefused() {
    m_world->file("here/a.txt", "a");
    m_world->file("here/b.txt", "b");
    select({"a.txt"});
    int result = -1;
    m_prompter->answerDialog([&](QDialog& dialog) {
        auto& rename = static_cast<TRenameDlg&>(dialog);
        rename.ToFileName->setText("b.txt");
        rename.OKBtn->click();
        result = dialog.result();
        return result;
    });
    m_ops->RenameFileBut->click();
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(ReadBytes(m_world->path("here/a.txt")), QByteArray("a"));
    QCOMPARE(ReadBytes(m_world->path("here/b.txt")), QByteArray("b"));
    QCOMPARE(m_prompter->messageTexts(),
             QStringList{"Cannot rename \"a.txt\" to \"b.txt\". A file named \"b.txt\" exists "
                         "already."});
}

// A target containing "/" is refused before any rename, so nothing appears one level above "here".
void TestFileOpsCommands::renameRefusesSlash() {
    m_world->file("here/a.txt", "a");
    select({"a.txt"});
    m_prompter->answerDialog([&](QDialog& dialog) {
        auto& rename = static_cast<TRenameDlg&>(dialog);
        rename.ToFileName->setText("../escaped.txt");
        rename.OKBtn->click();
        return dialog.result();
    });
    m_ops->RenameFileBut->click();
    QCOMPARE(m_prompter->messageTexts(), QStringList{"A file name cannot contain \"/\"."});
    QCOMPARE(NamesIn(m_world->path("here")), QStringList{"a.txt"});
    QVERIFY(!QFileInfo::exists(m_world->path("escaped.txt")));
}

// The Create button is disabled while the edit is empty. An existing directory path gives a
// Warning, leaves the dialog rejected and does not refresh the tree.
void TestFileOpsCommands::createExistingDirectory() {
    const QString existing = m_world->dir("here/old");
    int result = -1;
    bool createEnabledWhenEmpty = true;
    m_prompter->answerDialog([&](QDialog& dialog) {
        auto& form = static_cast<TMakeDirForm&>(dialog);
        form.Edit1->clear();
        createEnabledWhenEmpty = form.CreateBtn->isEnabled();
        form.Edit1->setText(existing);
        form.CreateBtn->click();
        result = dialog.result();
        return result;
    });
    m_ops->CreateDirectory1->trigger();
    QVERIFY(!createEnabledWhenEmpty);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(m_prompter->messageTexts(), QStringList{"Cannot create directory"});
    QCOMPARE(m_prompter->messages.first().kind, MsgKind::Warning);
    QCOMPARE(m_host->treeRefreshes, 0);
}

// CreateDirClick behaves like the menu item: it makes the directory, refreshes the tree once and
// reports success.
void TestFileOpsCommands::createDirectory() {
    const QString made = m_world->path("here/new");
    m_prompter->answerDialog([&](QDialog& dialog) {
        auto& form = static_cast<TMakeDirForm&>(dialog);
        form.Edit1->setText(made);
        form.CreateBtn->click();
        return dialog.result();
    });
    m_ops->CreateDirClick();
    QVERIFY(QFileInfo(made).isDir());
    QCOMPARE(m_host->treeRefreshes, 1);
    QCOMPARE(m_prompter->messageTexts(), QStringList{"New directory created"});
    // The typed path stays for the next use.
    QCOMPARE(m_ops->MakeDirForm->Edit1->text(), made);
}

// The delete-directory form opens with an empty edit even though text was left in it. After
// confirming, the host moves to the drive root and the whole folder goes to the trash with its
// contents. The tree is refreshed once.
void TestFileOpsCommands::deleteDirectoryTreeGoesToRoot() {
    m_world->file("here/inner/a.txt", "a");
    m_ops->DelDirForm->Edit1->setText("left from before");
    QString startText = "?";
    m_prompter->answer(MsgButton::Yes);
    m_prompter->answerDialog([&](QDialog& dialog) {
        auto& form = static_cast<TDelDirForm&>(dialog);
        startText = form.Edit1->text();
        form.Edit1->setText(m_world->path("here"));
        form.DeleteBtn->click();
        return dialog.result();
    });
    m_ops->DeleteDirectory2->trigger();
    QCOMPARE(startText, QString());
    QCOMPARE(m_host->toDriveRoot, 1);
    QVERIFY(!QFileInfo::exists(m_world->path("here")));
    QCOMPARE(NamesIn(m_world->path("data/Trash/files/here")), QStringList{"inner"});
    QCOMPARE(m_host->treeRefreshes, 1);
    QCOMPARE(
        m_prompter->messageTexts(),
        QStringList({"Are you sure you wish to delete this directory ?", "Directory deleted"}));
}

// BlockDeviceFolder is pointed at an empty temporary folder, so no floppy is found and an Error is
// shown. After an fd0 entry is added, the outcome depends on gnome-disks: without it a single
// message mentions the disk utility and nothing runs; with it exactly one run is made with
// /dev/fd0 among its parameters.
void TestFileOpsCommands::formatFloppy() {
    QTemporaryDir block;
    m_ops->BlockDeviceFolder = block.path();
    m_ops->FormatFloppy1->trigger();
    QCOMPARE(m_prompter->messageTexts(), QStringList{"No floppy disk found !"});
    QCOMPARE(m_prompter->messages.first().kind, MsgKind::Error);

    QDir(block.path()).mkdir("fd0");
    // Clears the first message so that the second check counts only the second trigger.
    m_prompter->messages.clear();
    m_ops->FormatFloppy1->trigger();
    if (QStandardPaths::findExecutable("gnome-disks").isEmpty()) {
        QCOMPARE(m_prompter->messages.size(), 1);
        QVERIFY(m_prompter->messages.first().text.contains("disk utility"));
        QVERIFY(m_world->shell.runs.isEmpty());
    } else {
        QCOMPARE(m_world->shell.runs.size(), 1);
        QVERIFY(m_world->shell.runs.first().parameters.contains("/dev/fd0"));
    }
}

// Open / Run with nothing selected opens nothing. Then tool.sh opens through the popup action, and
// a raw-byte name must reach the shell with its full path bytes unchanged.
void TestFileOpsCommands::openRunFile() {
    m_world->file("here/tool.sh", "#!/bin/sh\n");
    // rawNameFile creates the file from raw bytes and returns its full raw path, which is the
    // value expected in openedFiles.
    const QByteArray raw = m_world->rawNameFile("here", "d\xe9j\xe0.txt", "x");
    m_ops->OpenRun1->trigger();
    QVERIFY(m_world->shell.openedFiles.isEmpty());
    select({"tool.sh"});
    m_ops->OpenRun2->trigger();
    m_host->selected = {"d\xe9j\xe0.txt"}; // a name no QString holds
    m_ops->OpenRun1->trigger();
    QCOMPARE(m_world->shell.openedFiles,
             (QByteArrayList{QFile::encodeName(m_world->path("here/tool.sh")), raw}));
}

// A selected name that does not exist shows no properties dialog; an existing file shows
// frmFileProperties.
void TestFileOpsCommands::propertiesOfMissingFileShowNothing() {
    select({"gone.txt"});
    m_ops->FileProperties1->trigger();
    QVERIFY(m_prompter->dialogsShown.isEmpty());
    m_world->file("here/there.txt", "x");
    select({"there.txt"});
    m_ops->FileProperties2->trigger();
    QCOMPARE(m_prompter->dialogsShown, QStringList{"frmFileProperties"});
}

// Progress is shown in thousandths: 40 of 100 bytes gives 40 * 1000 / 100 = 400. The label uses
// only the file name, and syncing switches it to the device-writing text. After the window is
// cancelled, progress returns false, which tells the caller to stop.
void TestFileOpsCommands::progressWindowCancels() {
    TFileOpDialogs dialogs(&m_host->window, "Copying", 0);
    TFileOpFeedback::Progress where;
    where.current = "/x/big.bin";
    where.totalBytes = 100;
    where.doneBytes = 40;
    QVERIFY(dialogs.progress(where));
    QProgressDialog* window = dialogs.progressWindow();
    QVERIFY(window);
    QCOMPARE(window->labelText(), QString("Copying big.bin"));
    QCOMPARE(window->value(), 400);
    where.syncing = true;
    QVERIFY(dialogs.progress(where));
    QCOMPARE(window->labelText(), QString("Writing to the device: big.bin"));
    window->cancel();
    QVERIFY(!dialogs.progress(where));
}

// DeleteFileToTrash, used for the file finder, moves the file into the trash without any prompt
// and throws KorError when the file is already gone.
void TestFileOpsCommands::deleteForFinder() {
    const QString file = m_world->file("here/found.txt", "f");
    DeleteFileToTrash(raw(file));
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(NamesIn(m_world->path("data/Trash/files")), QStringList{"found.txt"});
    QVERIFY(m_prompter->messages.isEmpty());
    QVERIFY_THROWS_EXCEPTION(KorError, DeleteFileToTrash(raw(file)));
}

QTEST_MAIN(TestFileOpsCommands)
#include "tst_fileopscommands.moc"
