/*
 * Qt Test suite that drives the HexEdit page (THexPage) through its buttons, menus, slots and
 * keys, and checks what it changes on disk, on the clipboard and in its status bar. Before each
 * test, init builds a fresh TestWorld for files, a ScriptedPrompter whose queued answers settle
 * the page's questions and file dialogs, and a new page. Most tests follow the same path: load
 * bytes from a world file, edit through editor()->document(), run a page command, then compare
 * panel texts, button states, file bytes and the prompter's recorded messages. Answers must be
 * queued on the prompter before the call that asks for them.
 */
#include "hex/HexPage.h"

#include "base/KorError.h"
#include "hex/HexEditor.h"
#include "kit/BannerMenu.h"
#include "kit/GradientPanel.h"
#include "kit/StatusPanels.h"

#include "HexFixtures.h"
#include "ScriptedPrompter.h"
#include "SmallVolume.h"
#include "TestWorld.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open dialog's read-only check box, ticked by the user.
class ReadOnlyTicker : public ScriptedPrompter {
public:
    // Ticks the read-only box on every open request before the scripted answer is returned, so the
    // page sees the flag set whatever file is chosen.
    QStringList openFiles(FileRequest& request) override {
        request.readOnly = true;
        return ScriptedPrompter::openFiles(request);
    }
};

// Flattens a menu into one string per action, "objectName=text", with "-" for a separator, so a
// single list comparison checks order, names and captions at once; Undo, a separator and Copy give
// {"HexUndo2=Undo", "-", "HexCopy2=Copy"}.
QStringList captions(const QMenu* menu) {
    QStringList list;
    for (const QAction* action : menu->actions())
        list.append(action->isSeparator() ? "-" : action->objectName() + "=" + action->text());
    return list;
}

} // namespace

// The HexEdit sheet: its controls, status bar, commands and clipboard exchange.
class TestHexPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before each test slot and cleanup after it, so no document, prompter or
    // clipboard state carries over between tests.
    void init();
    void cleanup();

    void controlsAndInitialState();
    void statusBarFollowsTheDocument();
    void askSaveHex_data();
    void askSaveHex();
    void askSaveUnnamedUsesTheSaveDialog();
    void newAsksFirst();
    void openHonoursTheReadOnlyBox();
    void openedFileSavesUnchangedWithoutBackup();
    void unwritableFileShowsRAndCannotBeSaved();
    void saveLeavesTheUsersBakAlone();
    void saveKeepsHardLinks();
    void saveAs_data();
    void saveAs();
    void copyCutPaste();
    void copiedZeroByteEndsTheText();
    void clipboardCommandsFollowTheirButtons();
    void ctrlAOnAnEmptyDocument();
    void editMenusShowTheUndoStep();
    void rightClickOpensHexPop();
    void fileMenuEnabling();
    void bytesPerLineButtons();
    void undoButton();
    void loadFromList();
    void loadFailuresSayWhy();
    void nameThatIsNotUtf8Loads();
    void fullVolumeSaveSaysWhy();
    void loadFromListRefusesHugeFiles();
    void buttonsRefreshOnKeyRelease();

private:
    // Writes bytes to a world file, opens it with LoadFromList and returns the path, which tests
    // compare against panel 5 and message texts.
    QString load(const QByteArray& bytes, const QString& name = "page.bin");
    // Status panel text by index; these tests use 0 for the position, 1 for the selection, 2 for
    // the "*" change mark, 3 for "R", 4 for the size and 5 for the bracketed file name.
    QString panel(int index) const { return m_page->StatHex->panelText(index); }
    THexEditor* editor() const { return m_page->HexEditor1; }

    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Borrowed from m_page and not owned; they are valid only until cleanup resets the page.
    TBannerMenu* m_fileMenu = nullptr;
    TBannerMenu* m_editMenu = nullptr;
    std::unique_ptr<THexPage> m_page;
};

void TestHexPage::init() {
    m_world = std::make_unique<TestWorld>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_page = std::make_unique<THexPage>();
    m_fileMenu = m_page->HexFileMenu;
    m_editMenu = m_page->HexEditMenu;
    // A fixed size makes layout-dependent checks, such as the tool bar order, run against the same
    // geometry each time.
    m_page->resize(800, 400);
    // Starts each test with an empty clipboard, so Paste begins disabled unless a test puts text
    // there itself.
    QApplication::clipboard()->clear();
}

// Releases the members in reverse order of creation, so the page goes before the prompter and the
// world it used.
void TestHexPage::cleanup() {
    m_page.reset();
    m_prompter.reset();
    m_world.reset();
}

QString TestHexPage::load(const QByteArray& bytes, const QString& name) {
    const QString path = m_world->file(name, bytes);
    m_page->LoadFromList(path);
    // Lets queued updates run before the caller reads the status panels; tests that skip this wait
    // with QTRY_COMPARE instead.
    QApplication::processEvents();
    return path;
}

// Checks the untouched page: tool button hints, enabled states and left-to-right order, the
// editor's font and backup settings, the status panel widths and texts, and the three menus'
// captions.
void TestHexPage::controlsAndInitialState() {
    struct Expected {
        const char* name;
        const char* hint;
        bool enabled;
    };
    // Listed in tool bar order; only New, Open and the three line-width buttons start enabled,
    // because there is no document yet.
    const Expected buttons[] = {{"HexNewBut", "New document", true},
                                {"HexOpenBut", "Open existing document", true},
                                {"HexSaveBut", "Save document", false},
                                {"HexSaveAsBut", "Save document under a new name", false},
                                {"HexCopyBut", "Copy to clipboard", false},
                                {"HexCutBut", "Cut to clipboard", false},
                                {"HexPasteBut", "Paste from clipboard", false},
                                {"HexUndoBut", "Undo", false},
                                {"Hex16But", "16 bytes per line", true},
                                {"Hex32But", "32 bytes per line", true},
                                {"Hex64But", "64 bytes per line", true}};
    // The page must be shown and exposed, otherwise the buttons have no laid-out geometry for the
    // order check below.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QList<QToolButton*> order;
    for (const Expected& expected : buttons) {
        auto* button = m_page->findChild<QToolButton*>(expected.name);
        QVERIFY2(button, expected.name);
        QCOMPARE(button->toolTip(), QString(expected.hint));
        QCOMPARE(button->isEnabled(), expected.enabled);
        order.append(button);
    }
    // Left edges must rise strictly, so two buttons swapped in the layout fail here.
    for (int i = 1; i < order.size(); ++i) // the tool bar's order
        QVERIFY(order[i - 1]->geometry().left() < order[i]->geometry().left());
    QVERIFY(m_page->Hex16But->isChecked());
    QVERIFY(!m_page->Hex32But->isChecked());
    QCOMPARE(m_page->Hex64But->text(), QString("64"));
    QCOMPARE(m_page->findChild<TGradientPanel*>()->title(), QString("HexEdit"));

    QCOMPARE(m_page->findChild<THexEditor*>("HexEditor1"), editor());
    QCOMPARE(editor()->font().family(), QString("MS Sans Serif"));
    QCOMPARE(editor()->font().pointSize(), 8);
    QVERIFY(!editor()->OEMTranslate());
    QVERIFY(editor()->CreateBackup());
    QCOMPARE(editor()->BackupExtension(), QString(".bak"));

    TStatusPanels* status = m_page->findChild<TStatusPanels*>("StatHex");
    QVERIFY(status);
    // The first five panels are fixed (minimum equals maximum width); the sixth, which holds the
    // file name, only has a minimum width of 50.
    QCOMPARE(status->panelCount(), 6);
    const QList<int> widths = {90, 120, 30, 30, 90};
    for (int i = 0; i < widths.size(); ++i) {
        QCOMPARE(status->panel(i)->minimumWidth(), widths[i]);
        QCOMPARE(status->panel(i)->maximumWidth(), widths[i]);
    }
    QCOMPARE(status->panel(5)->minimumWidth(), 50);
    QCOMPARE(panel(0), QString("Pos : 0"));
    QCOMPARE(panel(4), QString("Size : 0"));
    // Before any load, only the position and size panels hold text.
    for (int i : {1, 2, 3, 5})
        QCOMPARE(panel(i), QString());

    QCOMPARE(m_fileMenu->objectName(), QString("HexFileMenu"));
    QCOMPARE(captions(m_fileMenu),
             (QStringList{"HexNew=New", "HexOpen=Open", "HexSave=Save", "HexSaveAs=Save As"}));
    QCOMPARE(captions(m_editMenu), (QStringList{"HexUndo2=Undo", "-", "HexCopy2=Copy",
                                                "HexCut2=Cut", "HexPaste2=Paste"}));
    QCOMPARE(captions(m_page->HexPop), (QStringList{"HexUndo1=Undo", "-", "HexCopy1=Copy",
                                                    "HexCut1=Cut", "HexPaste1=Paste"}));
    QCOMPARE(m_page->HexPop->objectName(), QString("HexPop"));
    QCOMPARE(m_page->HexPop->bannerText(), QString("Hex"));
    // No menu action may carry a keyboard shortcut.
    for (const QMenu* menu : {static_cast<QMenu*>(m_fileMenu), static_cast<QMenu*>(m_editMenu),
                              static_cast<QMenu*>(m_page->HexPop)})
        for (const QAction* action : menu->actions())
            QVERIFY(action->shortcut().isEmpty());
}

// The status panels must track the loaded file, the caret, typing, the selection and a New that
// discards the changes.
void TestHexPage::statusBarFollowsTheDocument() {
    const QString path = load(countingBytes(40));
    QCOMPARE(panel(0), QString("Pos : 0"));
    QCOMPARE(panel(1), QString());
    QCOMPARE(panel(2), QString());
    QCOMPARE(panel(3), QString());
    QCOMPARE(panel(4), QString("Size : 40"));
    QCOMPARE(panel(5), "[" + path + "]");
    // At the default 16 bytes per line, row 1 starts at byte 16 and column 2 + 2 * 5 is the sixth
    // byte's column, so the caret sits on 16 + 5 = 21.
    editor()->document().moveCaret({2 + 2 * 5, 1}); // byte 21
    QTest::keyClicks(editor(), "a");
    // The status bar updates after the key event, so the check retries until the "*" shows.
    QTRY_COMPARE(panel(2), QString("*"));
    QCOMPARE(panel(0), QString("Pos : 21"));
    // Both ends of the selection are inclusive in the text, and the caret moves to the end, byte
    // 9.
    selectBytes(editor()->document(), 3, 9);
    QTRY_COMPARE(panel(1), QString("Sel : 3 - 9"));
    QCOMPARE(panel(0), QString("Pos : 9"));
    // The queued No lets New drop the typed change without saving.
    m_prompter->answer(MsgButton::No);
    m_page->HexNewButClick();
    QApplication::processEvents();
    QCOMPARE(panel(5), QString("[Unnamed File]"));
    QCOMPARE(panel(4), QString("Size : 0"));
    // After New, the empty unnamed document shows "R" in panel 3, although that panel was blank
    // before any load.
    QCOMPARE(panel(3), QString("R"));
    QCOMPARE(panel(2), QString());
    QCOMPARE(panel(1), QString());
}

// Each row holds: whether the first byte gets changed, the answer to queue (0 queues none),
// whether the file is made unwritable, AskSaveHex's expected result, the expected file bytes, and
// the expected messages with %1 standing for the file path.
void TestHexPage::askSaveHex_data() {
    QTest::addColumn<bool>("modify");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("lockFile");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QStringList>("messages");
    // The question's text uses CRLF line breaks.
    const QStringList question = {"Save changes to\r\n%1 ?"};
    QTest::newRow("unmodified") << false << 0 << false << true << QByteArray("abc")
                                << QStringList();
    QTest::newRow("yes") << true << int(MsgButton::Yes) << false << true << QByteArray("Abc")
                         << question;
    QTest::newRow("no") << true << int(MsgButton::No) << false << true << QByteArray("abc")
                        << question;
    QTest::newRow("cancel") << true << int(MsgButton::Cancel) << false << false << QByteArray("abc")
                            << question;
    // Yes is given, but the locked file makes the save fail, so AskSaveHex returns false and an
    // error follows the question.
    QTest::newRow("yes, but saving fails")
        << true << int(MsgButton::Yes) << true << false << QByteArray("abc")
        << QStringList{"Save changes to\r\n%1 ?", "Cannot save file\r\n%1\r\n" + LockedReason()};
}

void TestHexPage::askSaveHex() {
    QFETCH(bool, modify);
    QFETCH(int, answer);
    QFETCH(bool, lockFile);
    QFETCH(bool, result);
    QFETCH(QByteArray, onDisk);
    QFETCH(QStringList, messages);
    const QString path = load("abc");
    // Turns "abc" into "Abc" in memory, so the file reads "Abc" only if the answer led to a save.
    if (modify) editor()->document().ChangeByte('a', 'A', 0, 2, 0);
    // Zero queues nothing; in the unmodified row the page must not ask at all.
    if (answer) m_prompter->answer(MsgButton(answer));
    // The lock exists only for the failing row; the test is skipped where the file cannot be made
    // unwritable.
    std::optional<Unwritable> lock;
    if (lockFile) {
        lock.emplace(path);
        if (!lock->ok()) QSKIP("cannot make a file unwritable here");
    }
    QCOMPARE(m_page->AskSaveHex(), result);
    QCOMPARE(readFile(path), onDisk);
    QStringList expected;
    for (const QString& text : messages)
        expected.append(text.arg(path));
    QCOMPARE(m_prompter->messageTexts(), expected);
    if (!messages.isEmpty()) {
        QCOMPARE(m_prompter->messages[0].kind, MsgKind::Confirmation);
        QCOMPARE(m_prompter->messages[0].buttons,
                 MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    }
    if (messages.size() > 1) QCOMPARE(m_prompter->messages[1].kind, MsgKind::Error);
    // Only a successful Yes clears the change mark: unmodified gives false, yes gives false, while
    // no, cancel and the failed save all leave it true, so answering No does not reset Modified.
    QCOMPARE(editor()->Modified(), modify && !(answer == int(MsgButton::Yes) && result));
    // The question refreshes the tool buttons, so Save's state must already match Modified.
    if (modify) // the question refreshed the buttons
        QCOMPARE(m_page->HexSaveBut->isEnabled(), editor()->Modified());
}

// Appending one 0xFF byte gives a changed document with no file name, so Yes must open the Save as
// dialog, write the chosen path, adopt it as FileName and emit hexFileSaved once with it.
void TestHexPage::askSaveUnnamedUsesTheSaveDialog() {
    const char full = char(0xFF);
    editor()->AppendBuffer(&full, 1);
    const QString target = m_world->path("chosen.bin");
    m_prompter->answer(MsgButton::Yes);
    m_prompter->answerFile(target);
    QSignalSpy saved(m_page.get(), &THexPage::hexFileSaved);
    QVERIFY(m_page->AskSaveHex());
    QCOMPARE(m_prompter->messageTexts(), QStringList{"Save changes to\r\nUnnamed File ?"});
    QCOMPARE(m_prompter->fileRequests.size(), 1);
    QCOMPARE(m_prompter->fileRequests[0].caption, QString("Save as"));
    QCOMPARE(readFile(target), QByteArray(1, full));
    QCOMPARE(editor()->FileName(), target);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().first().toString(), target);
}

void TestHexPage::newAsksFirst() {
    load("abc");
    editor()->document().ChangeByte('a', 'A', 0, 2, 0);
    m_prompter->answer(MsgButton::Cancel);
    m_page->HexNewButClick();
    QCOMPARE(editor()->DataSize(), 3);
    QVERIFY(editor()->Modified());
    m_prompter->answer(MsgButton::No);
    m_page->HexNewButClick();
    QCOMPARE(editor()->DataSize(), 0);
    QVERIFY(editor()->FileName().isEmpty());
    QVERIFY(!editor()->Modified());
}

void TestHexPage::openHonoursTheReadOnlyBox() {
    // Drops the member prompter so that ReadOnlyTicker is the only scripted prompter alive while
    // it answers.
    m_prompter.reset(); // one scripted prompter at a time
    ReadOnlyTicker prompter;
    const QString path = m_world->file("ro.bin", "data");
    prompter.answerFile(path);
    m_page->HexOpenButClick();
    QApplication::processEvents();
    QCOMPARE(prompter.fileRequests.size(), 1);
    QCOMPARE(prompter.fileRequests[0].caption, QString("Open file"));
    QVERIFY(prompter.fileRequests[0].offerReadOnly);
    QCOMPARE(prompter.fileRequests[0].filter, QString("All Files (*)"));
    QCOMPARE(editor()->FileName(), path);
    QVERIFY(editor()->ReadOnlyFile());
    QTRY_COMPARE(panel(3), QString("R"));
    // Save stays enabled for a file opened read-only.
    QVERIFY(m_page->HexSaveBut->isEnabled());
    // Still editable and savable: the box is an indicator only.
    editor()->document().ChangeByte('d', 'D', 0, 2, 0);
    // The ticked box does not stop the write: the save succeeds, "data" becomes "Data" on disk,
    // and nothing is shown.
    QVERIFY(m_page->SaveHex());
    QCOMPARE(readFile(path), QByteArray("Data"));
    QVERIFY(prompter.messages.isEmpty());
}

// Saving an unchanged opened file keeps its content and writes no backup, while
// saveLeavesTheUsersBakAlone shows a changed save writing one.
void TestHexPage::openedFileSavesUnchangedWithoutBackup() {
    const QString path = m_world->file("plain.txt", "same");
    m_prompter->answerFile(path);
    m_page->HexOpenButClick();
    // Save is enabled right after Open even though nothing is changed; buttonsRefreshOnKeyRelease
    // shows the next key release disabling it.
    QVERIFY(m_page->HexSaveBut->isEnabled());
    QVERIFY(!editor()->ReadOnlyFile());
    m_page->HexSaveBut->click();
    QCOMPARE(readFile(path), QByteArray("same"));
    QVERIFY(!QFile::exists(m_world->path("plain.txt.bak")));
    QVERIFY(m_prompter->messages.isEmpty());
    // An empty answer stands for a cancelled dialog.
    m_prompter->answerFile({}); // a cancelled Open keeps the document
    m_page->HexOpenButClick();
    QCOMPARE(editor()->FileName(), path);
}

// An unwritable file shows "R", and saving it fails with an error while the document stays marked
// as changed and the file keeps its bytes.
void TestHexPage::unwritableFileShowsRAndCannotBeSaved() {
    const QString path = m_world->file("locked.bin", "locked");
    Unwritable lock(path);
    if (!lock.ok()) QSKIP("cannot make a file unwritable here");
    m_page->LoadFromList(path);
    QTRY_COMPARE(panel(3), QString("R"));
    editor()->document().ChangeByte('l', 'L', 0, 2, 0);
    QVERIFY(!m_page->SaveHex());
    QCOMPARE(m_prompter->messageTexts(),
             QStringList{"Cannot save file\r\n" + path + "\r\n" + LockedReason()});
    QVERIFY(!QFile::exists(m_world->path("locked.bin.bak"))); // a failed save changes nothing
    QCOMPARE(m_prompter->messages[0].kind, MsgKind::Error);
    QVERIFY(editor()->Modified());
    QTRY_COMPARE(panel(2), QString("*"));
    QCOMPARE(readFile(path), QByteArray("locked"));
}

// The backup name is the full file name plus ".bak", so r.bin is backed up to r.bin.bak with its
// old "old r", and the user's own r.bak is left as it was.
void TestHexPage::saveLeavesTheUsersBakAlone() {
    const QString users = m_world->file("r.bak", "the user's");
    const QString path = load("old r", "r.bin");
    editor()->document().ChangeByte('o', 'O', 0, 2, 0);
    m_page->HexSaveBut->click();
    QVERIFY(m_prompter->messages.isEmpty());
    QCOMPARE(readFile(path), QByteArray("Old r"));
    QCOMPARE(readFile(users), QByteArray("the user's"));
    QCOMPARE(readFile(path + ".bak"), QByteArray("old r"));
}

// Saving a file with a second hard link must update both names: after the save they still share
// one inode with a link count of 2, so the file was rewritten rather than replaced by a new one,
// and the backup holds the old "linked".
void TestHexPage::saveKeepsHardLinks() {
    const QString path = load("linked", "target.bin");
    const QString hard = m_world->path("hard.bin");
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(hard).constData()) == 0);
    editor()->document().ChangeByte('l', 'L', 0, 2, 0);
    m_page->HexSaveBut->click();
    QVERIFY(m_prompter->messages.isEmpty());
    QCOMPARE(readFile(path), QByteArray("Linked"));
    QCOMPARE(readFile(hard), QByteArray("Linked"));
    struct stat first {
    }, second{};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &first) == 0);
    QVERIFY(::stat(QFile::encodeName(hard).constData(), &second) == 0);
    QCOMPARE(first.st_ino, second.st_ino);
    QCOMPARE(first.st_nlink, nlink_t(2));
    QCOMPARE(readFile(path + ".bak"), QByteArray("linked"));
}

// The "fails" row points into a folder the test makes unwritable, so writing the target there
// fails.
void TestHexPage::saveAs_data() {
    QTest::addColumn<QString>("choice"); // "" cancels, "locked/" an unwritable folder
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("cancelled") << "" << false << QStringList();
    QTest::newRow("fails") << "locked/copy.bin" << false
                           << QStringList{"Cannot save file\r\n%1\r\n" + LockedReason()};
    QTest::newRow("saved") << "copy.bin" << true << QStringList();
}

void TestHexPage::saveAs() {
    QFETCH(QString, choice);
    QFETCH(bool, renamed);
    QFETCH(QStringList, messages);
    const QString path = load("source");
    editor()->document().ChangeByte('s', 'S', 0, 2, 0);
    // The folder is created and locked for every row, but the lock only matters for the "fails"
    // row, which is the only one skipped when locking is not possible.
    const QString folder = m_world->dir("locked");
    Unwritable lock(folder);
    if (choice.startsWith("locked") && !lock.ok()) QSKIP("cannot make a folder unwritable here");
    const QString target = choice.isEmpty() ? QString() : m_world->path(choice);
    m_prompter->answerFile(target);
    QSignalSpy saved(m_page.get(), &THexPage::hexFileSaved);
    m_page->HexSaveAsButClick();
    QCOMPARE(m_prompter->fileRequests.size(), 1);
    QCOMPARE(m_prompter->fileRequests[0].caption, QString("Save as"));
    // The document takes the new name only on success; a cancelled or failed Save As keeps the old
    // name and the change mark.
    QCOMPARE(editor()->FileName(), renamed ? target : path);
    QStringList expected;
    for (const QString& text : messages)
        expected.append(text.arg(target));
    QCOMPARE(m_prompter->messageTexts(), expected);
    QCOMPARE(editor()->Modified(), !renamed);
    QCOMPARE(saved.count(), renamed ? 1 : 0);
    // Save As never writes the original file, which keeps "source" in every row.
    QCOMPARE(readFile(path), QByteArray("source"));
    if (renamed) QCOMPARE(readFile(target), QByteArray("Source"));
}

// Checks copy, paste with and without a selection, and cut followed by undo, using 0123456789.
void TestHexPage::copyCutPaste() {
    load("0123456789");
    THexDocument& doc = editor()->document();
    // Selecting 2 to 4 inclusive copies the three bytes "234".
    selectBytes(doc, 2, 4);
    m_page->HexCopyButClick();
    QCOMPARE(QApplication::clipboard()->text(), QString("234"));
    // Paste without a selection inserts at the caret and selects the new bytes.
    doc.moveCaret({2 + 2 * 8, 0});
    m_page->HexPasteButClick();
    QCOMPARE(contents(doc), QByteArray("01234567234"
                                       "89"));
    // The pasted bytes 8 to 10 become the selection, and the caret stays at their start.
    QCOMPARE(editor()->SelStart(), 8);
    QCOMPARE(editor()->SelEnd(), 10);
    QCOMPARE(editor()->CaretPosition(), 8);
    QCOMPARE(editor()->UndoDescription(), QString("Insert Buffer"));
    // Paste over a selection replaces it.
    selectBytes(doc, 0, 1);
    m_page->HexPasteButClick();
    QCOMPARE(contents(doc), QByteArray("234234567234"
                                       "89"));
    QCOMPARE(editor()->SelStart(), 0);
    QCOMPARE(editor()->SelEnd(), 2);
    QCOMPARE(editor()->UndoDescription(), QString("Replace selection"));
    // Cut: copy, then one removal step.
    selectBytes(doc, 3, 8);
    m_page->HexCutButClick();
    QCOMPARE(QApplication::clipboard()->text(), QString("234567"));
    QCOMPARE(contents(doc), QByteArray("23423489"));
    QCOMPARE(editor()->UndoDescription(), QString("Byte(s) removed"));
    m_page->HexUndoButClick();
    QCOMPARE(contents(doc), QByteArray("234234567234"
                                       "89"));
}

// Clipboard text goes through a single-byte mapping: a zero byte cuts the copied text short, and a
// character with no byte is pasted as '?'.
void TestHexPage::copiedZeroByteEndsTheText() {
    load(QByteArray("ab\0cd\xE9\x80", 7));
    THexDocument& doc = editor()->document();
    // Bytes a, b, 0, c and d are selected, but the text stops at the zero byte, giving "ab".
    selectBytes(doc, 0, 4);
    m_page->HexCopyButClick();
    QCOMPARE(QApplication::clipboard()->text(), QString("ab"));
    selectBytes(doc, 5, 6);
    m_page->HexCopyButClick();
    QCOMPARE(QApplication::clipboard()->text(),
             QString("\u00e9\u20ac")); // the bytes as single-byte text
    // Column 2 on row 0 is byte 0, so é€ converts back to E9 80 and is inserted at the front,
    // making 9 bytes.
    doc.moveCaret({2, 0});
    m_page->HexPasteButClick();
    QCOMPARE(contents(doc), QByteArray("\xE9\x80"
                                       "ab\0cd\xE9\x80",
                                       9));
    // The zero character ends the pasted text, so only "x" is inserted at byte 0, before the E9.
    QApplication::clipboard()->setText(QString("x") + QChar(0) + "y" + QChar(0x4E2D));
    doc.clearSelection();
    m_page->HexPasteButClick();
    QCOMPARE(contents(doc).left(2), QByteArray("x\xE9"));
    // The pasted "x" is still selected, so "y" replaces it, and U+4E2D, which has no byte in the
    // mapping, becomes '?'.
    QApplication::clipboard()->setText(QString("y") + QChar(0x4E2D));
    m_page->HexPasteButClick();                            // replaces the selected "x"
    QCOMPARE(contents(doc).left(3), QByteArray("y?\xE9")); // no byte for the character
}

// Copy and cut do nothing without a selection, and paste does nothing with an empty clipboard; the
// Paste button follows the clipboard once UpdateHexButtons runs.
void TestHexPage::clipboardCommandsFollowTheirButtons() {
    load("abc");
    QApplication::clipboard()->setText("keep");
    m_page->HexCopyButClick(); // nothing selected
    m_page->HexCutButClick();
    QCOMPARE(QApplication::clipboard()->text(), QString("keep"));
    QCOMPARE(contents(editor()->document()), QByteArray("abc"));
    QApplication::clipboard()->clear();
    m_page->HexPasteButClick(); // no text
    QCOMPARE(contents(editor()->document()), QByteArray("abc"));
    QVERIFY(!m_page->HexPasteBut->isEnabled());
    QApplication::clipboard()->setText("z");
    // Refreshes the buttons explicitly after the clipboard changes, then checks that Paste is
    // enabled.
    m_page->UpdateHexButtons();
    QVERIFY(m_page->HexPasteBut->isEnabled());
}

// Ctrl+A on an empty document appends one 0xFF byte as an undoable "Append buffer" step and
// selects it as 0 - 0.
void TestHexPage::ctrlAOnAnEmptyDocument() {
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(contents(editor()->document()), QByteArray(1, char(0xFF)));
    QTRY_COMPARE(panel(4), QString("Size : 1"));
    QCOMPARE(panel(1), QString("Sel : 0 - 0"));
    QCOMPARE(editor()->UndoDescription(), QString("Append buffer"));
    // With Shift added the keys no longer match Ctrl+A alone, so nothing is appended and the size
    // stays 1.
    QTest::keyClick(editor(), Qt::Key_A,
                    Qt::ControlModifier | Qt::ShiftModifier); // not exactly Ctrl
    QCOMPARE(editor()->DataSize(), 1);
}

void TestHexPage::editMenusShowTheUndoStep() {
    load("\x12\x34");
    // Emitting aboutToShow runs the menu's refresh without opening the menu; with no edit, no
    // selection and an empty clipboard, Undo, Copy and Paste are all disabled.
    Q_EMIT m_editMenu->aboutToShow();
    QCOMPARE(m_page->HexUndo2->text(), QString("Undo : No Undo"));
    QVERIFY(!m_page->HexUndo2->isEnabled());
    QVERIFY(!m_page->HexCopy2->isEnabled());
    QVERIFY(!m_page->HexPaste2->isEnabled());
    // Typing over the first byte records a "Byte changed" step, which the Undo captions then show
    // after "Undo : ".
    QTest::keyClicks(editor(), "f");
    QApplication::clipboard()->setText("t");
    selectBytes(editor()->document(), 0, 1);
    Q_EMIT m_editMenu->aboutToShow();
    QCOMPARE(m_page->HexUndo2->text(), QString("Undo : Byte changed"));
    QVERIFY(m_page->HexUndo2->isEnabled());
    QVERIFY(m_page->HexCopy2->isEnabled());
    QVERIFY(m_page->HexCut2->isEnabled());
    QVERIFY(m_page->HexPaste2->isEnabled());
    Q_EMIT m_page->HexPop->aboutToShow();
    QCOMPARE(m_page->HexUndo1->text(), QString("Undo : Byte changed"));
    QVERIFY(m_page->HexUndo1->isEnabled());
    QVERIFY(m_page->HexCut1->isEnabled());
    // The pop-up's Undo action reverts the typed byte, restoring 12 34.
    m_page->HexUndo1->trigger();
    QCOMPARE(contents(editor()->document()), QByteArray("\x12\x34"));
}

// A mouse context-menu event sent to the editor's viewport must open HexPop, refresh its Undo
// caption and leave the caret at byte 0.
void TestHexPage::rightClickOpensHexPop() {
    load("ab");
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QWidget* view = editor()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            view->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view, &event);
    QTRY_VERIFY(m_page->HexPop->isVisible());
    QCOMPARE(m_page->HexUndo1->text(), QString("Undo : No Undo")); // refreshed on opening
    m_page->HexPop->close();
    QCOMPARE(editor()->CaretPosition(), 0); // the grid's caret stays where it was
}

// In the File menu, Save needs a changed document, Save As needs a loaded one, and New and Open
// are always enabled.
void TestHexPage::fileMenuEnabling() {
    Q_EMIT m_fileMenu->aboutToShow();
    QVERIFY(!m_page->HexSave->isEnabled());
    QVERIFY(!m_page->HexSaveAs->isEnabled());
    QVERIFY(m_page->HexNew->isEnabled());
    QVERIFY(m_page->HexOpen->isEnabled());
    load("x");
    Q_EMIT m_fileMenu->aboutToShow();
    // Unlike the Save tool button, the menu's Save stays disabled right after a load because
    // nothing has changed.
    QVERIFY(!m_page->HexSave->isEnabled());
    QVERIFY(m_page->HexSaveAs->isEnabled());
    editor()->document().ChangeByte('x', 'y', 0, 2, 0);
    Q_EMIT m_fileMenu->aboutToShow();
    QVERIFY(m_page->HexSave->isEnabled());
    // Triggering the menu action saves "y" to the loaded file.
    m_page->HexSave->trigger();
    QCOMPARE(readFile(editor()->FileName()), QByteArray("y"));
}

// The three width buttons act as one exclusive group: checking one sets BytesPerLine and clears
// the others.
void TestHexPage::bytesPerLineButtons() {
    load(countingBytes(100));
    m_page->Hex64But->click();
    QCOMPARE(editor()->BytesPerLine(), 64);
    QVERIFY(!m_page->Hex16But->isChecked());
    m_page->Hex32But->click();
    QCOMPARE(editor()->BytesPerLine(), 32);
    QVERIFY(m_page->Hex32But->isChecked());
    QVERIFY(!m_page->Hex64But->isChecked());
}

void TestHexPage::undoButton() {
    load("ab");
    editor()->document().ChangeByte('a', 'c', 0, 2, 0);
    // Refreshes the buttons after the direct document edit, so Undo shows as enabled.
    m_page->UpdateHexButtons();
    QVERIFY(m_page->HexUndoBut->isEnabled());
    m_page->HexUndoBut->click();
    QCOMPARE(contents(editor()->document()), QByteArray("ab"));
    // After the only step is undone, the Undo button is disabled again.
    QVERIFY(!m_page->HexUndoBut->isEnabled());
}

// LoadFromList asks about unsaved changes first: Cancel returns false and keeps the changed
// document, while No loads the new file without saving the old one.
void TestHexPage::loadFromList() {
    load("first", "first.bin");
    editor()->document().ChangeByte('f', 'F', 0, 2, 0);
    const QString second = m_world->file("second.bin", "second");
    m_prompter->answer(MsgButton::Cancel);
    QVERIFY(!m_page->LoadFromList(second));
    QCOMPARE(contents(editor()->document()), QByteArray("First"));
    m_prompter->answer(MsgButton::No);
    QVERIFY(m_page->LoadFromList(second));
    QCOMPARE(editor()->FileName(), second);
    QCOMPARE(contents(editor()->document()), QByteArray("second"));
    QVERIFY(m_page->HexSaveBut->isEnabled());
    QCOMPARE(readFile(m_world->path("first.bin")), QByteArray("first"));
    // A file that cannot be read leaves an empty, unnamed document and says why.
    QVERIFY(m_page->LoadFromList(m_world->path("gone.bin")));
    QCOMPARE(editor()->DataSize(), 0);
    QTRY_COMPARE(panel(5), QString("[Unnamed File]"));
    QCOMPARE(m_prompter->messageTexts().last(),
             QString("Cannot open file \"%1\". No such file or directory")
                 .arg(m_world->path("gone.bin")));
}

// A FIFO, a device and a dangling link must each be refused with a reason, leaving the document
// empty; the one-second bound fails a load that blocks, as opening a FIFO for reading does until a
// writer appears, or that reads /dev/zero endlessly.
void TestHexPage::loadFailuresSayWhy() {
    const QString fifo = m_world->path("pipe");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString dangling = m_world->path("dangling");
    QVERIFY(QFile::link(m_world->path("nowhere"), dangling));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {fifo, "It is a named pipe (FIFO)."},
        {"/dev/zero", "It is a device."},
        {dangling, "No such file or directory"},
    };
    for (const auto& item : cases) {
        m_prompter->messages.clear();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(m_page->LoadFromList(item.path));
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(m_prompter->messageTexts(),
                 QStringList{QString("Cannot open file \"%1\". %2").arg(item.path, item.reason)});
        QCOMPARE(editor()->DataSize(), 0);
    }
}

void TestHexPage::nameThatIsNotUtf8Loads() {
    // The folder name bytes FF FE and the file name byte E9 are not valid UTF-8; the file is made
    // with raw POSIX calls on these bytes rather than through a QString name.
    const QByteArray folder = QFile::encodeName(m_world->path()) + "dir\xff\xfe";
    const QByteArray path = folder + "/caf\xe9.bin";
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    // Removes the file and the folder on every exit from the test, including failed checks.
    const auto cleanUp = qScopeGuard([&] {
        ::unlink(path.constData());
        ::rmdir(folder.constData());
    });
    {
        QFile out;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0 && out.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle));
        out.write("raw");
    }
    // The raw byte path must load without any message and save back to the same file.
    QVERIFY(m_page->LoadFromList(path));
    QVERIFY(m_prompter->messages.isEmpty());
    QCOMPARE(contents(editor()->document()), QByteArray("raw"));
    editor()->document().ChangeByte('r', 'R', 0, 2, 0);
    QVERIFY(m_page->SaveHex());
    QFile in;
    // Reads the result through a raw descriptor on the same bytes, so the check does not depend on
    // how the name converts to text.
    const int fd = ::open(path.constData(), O_RDONLY);
    QVERIFY(fd >= 0 && in.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle));
    QCOMPARE(in.readAll(), QByteArray("Raw"));
}

// A 30 << 10 = 30720 byte file on a small mounted volume cannot be saved once changed; the save
// must report "No space left on device", keep the original bytes and leave no other file behind,
// hidden ones included.
void TestHexPage::fullVolumeSaveSaysWhy() {
    SmallVolume volume;
    if (!volume.mounted()) QSKIP("needs root to mount a small file system");
    const QString path = volume.path("full.bin");
    const QByteArray original(30 << 10, 'o');
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(original) == original.size());
    }
    QVERIFY(m_page->LoadFromList(path));
    editor()->document().ChangeByte('o', 'O', 0, 2, 0);
    QVERIFY(!m_page->SaveHex());
    QCOMPARE(m_prompter->messageTexts(),
             QStringList{"Cannot save file\r\n" + path + "\r\nNo space left on device"});
    QCOMPARE(readFile(path), original);
    // Only full.bin may remain, so neither a backup nor any other partial file may be left on the
    // volume.
    QCOMPARE(QDir(volume.path({})).entryList(QDir::Files | QDir::Hidden), QStringList{"full.bin"});
}

// A file of qint64(3) << 30 = 3,221,225,472 bytes, made by resizing rather than writing, must make
// LoadFromList throw KorError, leaving the document empty and Save disabled.
void TestHexPage::loadFromListRefusesHugeFiles() {
    const QString big = m_world->path("huge.bin");
    {
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(3) << 30));
    }
    QVERIFY_THROWS_EXCEPTION(KorError, m_page->LoadFromList(big));
    QCOMPARE(editor()->DataSize(), 0);
    QVERIFY(!m_page->HexSaveBut->isEnabled());
}

// Load enables Save, but the first key release runs UpdateHexButtons, which disables it again for
// an unchanged document; typing a digit re-enables Save, Undo and Save As.
void TestHexPage::buttonsRefreshOnKeyRelease() {
    load("ab");
    QVERIFY(m_page->HexSaveBut->isEnabled()); // enabled by the load
    QTest::keyClick(editor(), Qt::Key_Right); // key release runs UpdateHexButtons
    QVERIFY(!m_page->HexSaveBut->isEnabled());
    QTest::keyClicks(editor(), "c");
    QVERIFY(m_page->HexSaveBut->isEnabled());
    QVERIFY(m_page->HexUndoBut->isEnabled());
    QVERIFY(m_page->HexSaveAsBut->isEnabled());
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestHexPage)
#include "tst_hexpage.moc"
