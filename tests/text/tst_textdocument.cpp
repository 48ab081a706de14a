/*
 * Tests TTextPage: its buttons, menus, status panels, and the load, save and "save changes" paths.
 * PageFixture builds the page in a window and exposes the view, the status panels (0 the modified
 * mark, 1 line and column, 2 folder, 3 document name), typing and selection helpers, and actions
 * by object name. ScriptedPrompter records every message and file request and returns queued
 * answers, and TestWorld makes files in a temporary folder. Called directly, LoadDocument throws
 * KorError and a cancelled AskSaveText throws KorAbort, while the same failures reached through
 * buttons appear as prompter messages. Save tests read the bytes back to check encoding and line
 * breaks, in-place writes, and that a full volume keeps the old file.
 */
#include "base/KorError.h"

#include "PageFixture.h"
#include "ScriptedPrompter.h"
#include "SmallVolume.h"
#include "TestWorld.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>

#include <sys/stat.h>
#include <unistd.h>

class TestTextDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialState();
    void undoAndModifiedMark();
    void saveWithoutChangeWritesNothing();
    void untitledSaveAsksForName();
    void saveAsChoosesFormatByName_data();
    void saveAsChoosesFormatByName();
    void saveKeepsEncodingAndLineBreaks();
    void saveGoesToTheLoadedPath();
    void saveKeepsHardLinks();
    void failedSaveKeepsMarkAndName();
    void fullVolumeSaveKeepsTheFile();
    void specialFilesGiveAMessageAtOnce();
    void loadShowsNameAndFolder();
    void loadChoosesRichOrPlainByContent();
    void unreadableFileKeepsDocument();
    void askSaveText();
    void oneChangeAfterLoadIsNotLost();
    void yesOnUntitledCancelledSaveAsGoesOn();
    void newDocument();
    void documentButtons_data();
    void documentButtons();
    void lineAndColumn();
    void editCommands();
    void wordWrap();
    void menusFollowButtonStates();
    void shortcutsOnlyWhileMenuVisible();
};

void TestTextDocument::initialState() {
    PageFixture f;
    QCOMPARE(f.page->objectName(), QString("TextPage"));
    QCOMPARE(f.panel(0), QString());
    // The numbers are padded to four characters, as "   1" shows.
    QCOMPARE(f.panel(1), QString("Line:   1   Col:   1"));
    QCOMPARE(f.panel(2), QString());
    QCOMPARE(f.panel(3), QString("Untitled"));
    // The modified panel is 100 pixels wide and the folder panel 200.
    QCOMPARE(f.page->StatText->panel(0)->width(), 100);
    QCOMPARE(f.page->StatText->panel(2)->width(), 200);
    // For each button: object name, tooltip, and whether it is enabled on a new, empty, untitled
    // page. Only New, Open and WordWrap start enabled.
    const struct {
        const char* name;
        const char* hint;
        bool enabled;
    } buttons[] = {{"TextNewBut", "New document", true},
                   {"TextOpenBut", "Open existing document", true},
                   {"SaveButton", "Save document", false},
                   {"SaveAsBut", "Save document under a new name", false},
                   {"PrintBut", "Print document", false},
                   {"CopyBut", "Copy to clipboard", false},
                   {"CutBut", "Cut to clipboard", false},
                   {"PasteBut", "Paste from clipboard", false},
                   {"DeleteBut", "Delete selected text", false},
                   {"SelAllBut", "Select All", false},
                   {"UndoBut", "Undo", false},
                   {"WrapBut", "WordWrap", true},
                   {"FindBut", "Find text or word", false}};
    for (const auto& expected : buttons) {
        auto* button = f.page->findChild<QToolButton*>(expected.name);
        QVERIFY2(button, expected.name);
        QCOMPARE(button->isEnabled(), expected.enabled);
        QCOMPARE(button->toolTip(), QString(expected.hint));
    }
    QCOMPARE(f.page->SelAllBut->text(), QString("All"));
    QVERIFY(f.page->WrapBut->isCheckable() && f.page->WrapBut->isChecked());
    QCOMPARE(f.view()->font().family(), QString("MS Sans Serif"));
    QCOMPARE(f.view()->font().pointSize(), 10);
    // Tab must reach the text rather than move focus; the "a\tb" typed below checks this.
    QVERIFY(!f.view()->tabChangesFocus());
    QCOMPARE(f.view()->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(f.view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(f.view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The window has to be exposed before the viewport geometry can be measured.
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // A 30-pixel gap inside the frame on the left of the viewport.
    QCOMPARE(f.view()->viewport()->geometry().left() - f.view()->frameWidth(), 30);
    // A matching 30-pixel gap between the viewport's right edge and the vertical scroll bar.
    QCOMPARE(f.view()->width() - f.view()->viewport()->geometry().right() - 1 -
                 f.view()->frameWidth() - f.view()->verticalScrollBar()->width(),
             30);
    f.type("a\tb");
    QCOMPARE(f.view()->toPlainText(), QString("a\tb"));
}

void TestTextDocument::undoAndModifiedMark() {
    PageFixture f;
    QCOMPARE(f.panel(0), QString());
    QVERIFY(!f.page->UndoBut->isEnabled());
    f.type("x");
    // The very first change marks the document too, so it is saved or asked about.
    QCOMPARE(f.panel(0), QString("Modified"));
    QVERIFY(f.page->UndoBut->isEnabled());
    f.type("y");
    QCOMPARE(f.panel(0), QString("Modified"));
    f.page->UndoBut->click();
    // Two undos take back both typed characters, which empties the undo stack and disables the
    // button.
    f.page->UndoBut->click();
    QCOMPARE(f.view()->toPlainText(), QString());
    QVERIFY(!f.page->UndoBut->isEnabled());
    // Undoing back to empty does not clear the modified mark.
    QCOMPARE(f.panel(0), QString("Modified"));
}

void TestTextDocument::saveWithoutChangeWritesNothing() {
    TestWorld world;
    ScriptedPrompter prompter;
    const QString path = world.file("plain.txt", "one\n");
    PageFixture f;
    QSignalSpy refresh(f.page, &TTextPage::fileListRefreshRequested);
    f.page->LoadDocument(path, "plain.txt", world.path());
    // The file is replaced behind the page's back while the document stays unchanged.
    QFile::remove(path);
    world.file("plain.txt", "changed outside\n");
    f.page->SaveButton->click();
    // The outside content survives, so a save with no changes writes nothing.
    QCOMPARE(fileBytes(path), QByteArray("changed outside\n"));
    // Nothing was written, so the file list is not asked to refresh.
    QCOMPARE(refresh.size(), 0);
    QVERIFY(prompter.messages.isEmpty());
    QVERIFY(prompter.fileRequests.isEmpty());
}

void TestTextDocument::untitledSaveAsksForName() {
    TestWorld world;
    ScriptedPrompter prompter;
    PageFixture f;
    f.page->setLastSaveName(world.path("last.htm"));
    f.type("ab");
    // An empty answer stands for a cancelled save dialog.
    prompter.answerFile(QString());
    f.page->SaveButton->click();
    QCOMPARE(prompter.fileRequests.size(), 1);
    const FileRequest request = prompter.fileRequests[0];
    // The dialog starts at the last save name, with "txt" as the default suffix.
    QCOMPARE(request.fileName, world.path("last.htm"));
    QCOMPARE(request.defaultSuffix, QString("txt"));
    QCOMPARE(request.filter,
             QString("Text files  (*.txt);;Rich text files  (*.rtf);;All files  (*)"));
    // Cancelling leaves the name, the mark and the last save name as they were.
    QCOMPARE(f.panel(3), QString("Untitled"));
    QCOMPARE(f.panel(0), QString("Modified"));
    QCOMPARE(f.page->LastSaveName(), world.path("last.htm"));
}

void TestTextDocument::saveAsChoosesFormatByName_data() {
    // The rows expect RTF for any extension that begins with "rtf" in either case (".rtfx" too,
    // but not ".rt") and plain text otherwise.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("rich");
    QTest::newRow(".rtf") << "letter.rtf" << true;
    QTest::newRow(".RTF") << "LETTER.RTF" << true;
    QTest::newRow(".rtfx") << "letter.rtfx" << true;
    QTest::newRow(".txt") << "letter.txt" << false;
    QTest::newRow(".rt") << "letter.rt" << false;
    QTest::newRow("no extension") << "letter" << false;
}

void TestTextDocument::saveAsChoosesFormatByName() {
    QFETCH(QString, name);
    QFETCH(bool, rich);
    TestWorld world;
    ScriptedPrompter prompter;
    PageFixture f;
    QSignalSpy names(f.page, &TTextPage::lastSaveNameChanged);
    QSignalSpy refresh(f.page, &TTextPage::fileListRefreshRequested);
    f.type("Hello");
    f.select(0, 5);
    // Bold makes the RTF carry a "\b" group, and the plain save must drop it.
    f.page->FormatBar->BoldButton->click();
    const QString path = world.path(name);
    prompter.answerFile(path);
    f.page->SaveAsBut->click();
    const QByteArray bytes = fileBytes(path);
    if (rich) {
        QVERIFY(bytes.startsWith("{\\rtf1"));
        QVERIFY(bytes.contains("\\b Hello"));
    } else {
        // Plain text is written exactly as typed, with no trailing line break added.
        QCOMPARE(bytes, QByteArray("Hello"));
    }
    QCOMPARE(f.panel(3), path);
    QCOMPARE(f.panel(0), QString());
    QCOMPARE(f.page->LastSaveName(), path);
    // The last save name changes once, and the file list is asked to refresh at least once.
    QCOMPARE(names.size(), 1);
    QVERIFY(refresh.size() >= 1);
    QCOMPARE(f.window.windowTitle(), path);
    QVERIFY(prompter.messages.isEmpty());
}

void TestTextDocument::saveKeepsEncodingAndLineBreaks() {
    TestWorld world;
    ScriptedPrompter prompter;
    // The file holds single-byte characters with CRLF line breaks; the view shows them decoded,
    // with plain newlines.
    const QString path = world.file("legacy.txt", "caf\xe9\r\nna\xefve\r\n");
    PageFixture f;
    f.page->LoadDocument(path, "legacy.txt", world.path());
    QCOMPARE(f.view()->toPlainText(), QString("caf\u00e9\nna\u00efve\n"));
    // Position 4 is right after "café", before the first line break.
    f.caret(4);
    f.type("!!");
    f.page->SaveButton->click();
    // The save re-encodes to the original single-byte form and restores CRLF.
    QCOMPARE(fileBytes(path), QByteArray("caf\xe9!!\r\nna\xefve\r\n"));
    QVERIFY(prompter.messages.isEmpty());
}

void TestTextDocument::saveGoesToTheLoadedPath() {
    // The document name shows the bare name; saving still writes the file it came from.
    TestWorld world;
    ScriptedPrompter prompter;
    const QString path = world.file("sub/note.txt", "x");
    PageFixture f;
    f.page->LoadDocument(path, "note.txt", world.path("sub/"));
    f.type("ab");
    // Changing the working folder means a save by bare name would land in world.path() instead.
    QVERIFY(QDir::setCurrent(world.path()));
    f.page->SaveButton->click();
    QCOMPARE(fileBytes(path), QByteArray("abx"));
    QVERIFY(!QFile::exists(world.path("note.txt")));
    QCOMPARE(f.panel(3), QString("note.txt"));
}

void TestTextDocument::saveKeepsHardLinks() {
    TestWorld world;
    ScriptedPrompter prompter;
    const QString path = world.file("target.txt", "x");
    const QString hard = world.path("hard.txt");
    // A second name for the same file, made with link(2).
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(hard).constData()) == 0);
    PageFixture f;
    f.page->LoadDocument(path, "target.txt", world.path());
    f.type("ab");
    f.page->SaveButton->click();
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(fileBytes(path), QByteArray("abx"));
    QCOMPARE(fileBytes(hard), QByteArray("abx"));
    struct stat first {
    }, second{};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &first) == 0);
    QVERIFY(::stat(QFile::encodeName(hard).constData(), &second) == 0);
    // Both names still share one inode, so the save wrote into the existing file rather than
    // creating a new one.
    QCOMPARE(first.st_ino, second.st_ino);
}

void TestTextDocument::failedSaveKeepsMarkAndName() {
    TestWorld world;
    ScriptedPrompter prompter;
    PageFixture f;
    f.type("ab");
    // The folder does not exist, so creating the file fails.
    prompter.answerFile(world.path("missing/x.txt"));
    f.page->SaveAsBut->click();
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].kind, MsgKind::Error);
    QVERIFY(prompter.messages[0].text.startsWith("Cannot create file \""));
    // A failed Save As leaves the document modified and untitled.
    QCOMPARE(f.panel(0), QString("Modified"));
    QCOMPARE(f.panel(3), QString("Untitled"));
}

void TestTextDocument::specialFilesGiveAMessageAtOnce() {
    TestWorld world;
    ScriptedPrompter prompter;
    PageFixture f;
    f.page->LoadDocument(world.file("keep.txt", "kept"), "keep.txt", world.path());
    const QString fifo = world.path("pipe");
    // A named pipe, so that opening it for reading could block until a writer appears.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    for (const QString& path : {fifo, QString("/dev/zero")}) {
        prompter.answerFile(path);
        QElapsedTimer timer;
        timer.start();
        f.page->TextOpenBut->click();
        // The FIFO and /dev/zero must be refused in under a second, without reading them.
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(prompter.messages.size(), 1);
        // The message names the path and then the kind of special file.
        QVERIFY2(prompter.messages.takeFirst().text.startsWith(
                     QString("Failed to Load Stream \"%1\". It is a ").arg(path)),
                 qPrintable(path));
        // The document loaded before is kept.
        QCOMPARE(f.view()->toPlainText(), QString("kept"));
    }
}

void TestTextDocument::fullVolumeSaveKeepsTheFile() {
    SmallVolume volume;
    // A small file system is mounted so the disk really fills up.
    if (!volume.mounted()) QSKIP("needs root to mount a small file system");
    TestWorld world;
    ScriptedPrompter prompter;
    const QString path = volume.path("notes.txt");
    // 40 << 10 is 40960 bytes of 'n', a file the edited copy cannot be saved next to.
    const QByteArray original(40 << 10, 'n');
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(original) == original.size());
    }
    PageFixture f;
    f.page->LoadDocument(path, "notes.txt", volume.path({}));
    f.type("x");
    f.page->SaveButton->click();
    QCOMPARE(prompter.messageTexts(),
             QStringList{QString("Cannot create file \"%1\". No space left on device").arg(path)});
    QCOMPARE(f.panel(0), QString("Modified"));
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The original bytes are intact after the failed save.
    QCOMPARE(in.readAll(), original);
    // No other file, hidden ones included, is left behind on the volume.
    QCOMPARE(QDir(volume.path({})).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt"});
}

void TestTextDocument::loadShowsNameAndFolder() {
    TestWorld world;
    ScriptedPrompter prompter;
    const QString path = world.file("dir/readme.txt", "text");
    PageFixture f;
    // The folder passed in is shown in panel 2 exactly as given, trailing slash included.
    f.page->LoadDocument(path, "readme.txt", world.path("dir/"));
    QCOMPARE(f.panel(2), world.path("dir/"));
    QCOMPARE(f.panel(3), QString("readme.txt"));
    // After a load, Save is enabled even without edits.
    QVERIFY(f.page->SaveButton->isEnabled());

    prompter.answerFile(path);
    f.page->TextOpenBut->click();
    QCOMPARE(prompter.fileRequests.size(), 1);
    QCOMPARE(prompter.fileRequests[0].filter,
             QString("Text files  (*.txt);;Richtext files  (*.rtf);;All Files  (*)"));
    QCOMPARE(prompter.fileRequests[0].defaultSuffix, QString("txt"));
    // A file chosen in the dialog clears the folder panel and shows its full path as the name.
    QCOMPARE(f.panel(2), QString());
    QCOMPARE(f.panel(3), path);
    QCOMPARE(f.panel(0), QString());
}

void TestTextDocument::loadChoosesRichOrPlainByContent() {
    TestWorld world;
    PageFixture f;
    // The ".txt" name does not matter: RTF content is loaded as rich text. An empty folder is
    // allowed.
    f.page->LoadDocument(world.file("rich.txt", "{\\rtf1 {\\b bold} rest}"), "rich.txt", {});
    QCOMPARE(f.view()->toPlainText(), QString("bold rest"));
    QVERIFY(f.view()->document()->begin().begin().fragment().charFormat().fontWeight() >=
            QFont::Bold);
    // An ".rtf" name without RTF content is loaded as plain text.
    f.page->LoadDocument(world.file("fake.rtf", "{not rtf}"), "fake.rtf", {});
    QCOMPARE(f.view()->toPlainText(), QString("{not rtf}"));
    // A load cannot be undone.
    QVERIFY(!f.page->UndoBut->isEnabled());
}

void TestTextDocument::unreadableFileKeepsDocument() {
    TestWorld world;
    ScriptedPrompter prompter;
    PageFixture f;
    f.page->LoadDocument(world.file("keep.txt", "kept"), "keep.txt", world.path());
    const QString missing = world.path("gone.txt");
    try {
        // A missing file makes LoadDocument throw KorError with the system error text.
        f.page->LoadDocument(missing, "gone.txt", world.path());
        QFAIL("no error");
    } catch (const KorError& error) {
        QCOMPARE(error.text(),
                 QString("Cannot open file \"%1\". No such file or directory").arg(missing));
    }
    // The failed load leaves the earlier document and its name in place.
    QCOMPARE(f.view()->toPlainText(), QString("kept"));
    QCOMPARE(f.panel(3), QString("keep.txt"));

    // Through the Open button, a folder is refused with a message instead of an exception.
    prompter.answerFile(world.path());
    f.page->TextOpenBut->click();
    QCOMPARE(
        prompter.messageTexts(),
        QStringList{QString("Failed to Load Stream \"%1\". It is a folder.").arg(world.path())});
    QCOMPARE(f.view()->toPlainText(), QString("kept"));
}

void TestTextDocument::askSaveText() {
    TestWorld world;
    ScriptedPrompter prompter;
    const QString path = world.file("a.txt", "a");
    PageFixture f;
    // An unmodified page raises no question.
    f.page->AskSaveText(); // nothing to ask
    QVERIFY(prompter.messages.isEmpty());
    f.page->LoadDocument(path, "a.txt", world.path());
    f.type("12");

    // Cancel on the New button's question keeps the text and the modified mark.
    prompter.answer(MsgButton::Cancel);
    f.page->TextNewBut->click();
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].kind, MsgKind::Confirmation);
    QCOMPARE(prompter.messages[0].text, QString("Save changes to a.txt?"));
    // The question offers Yes, No and Cancel.
    QCOMPARE(prompter.messages[0].buttons, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    QCOMPARE(f.view()->toPlainText(), QString("12a"));
    QCOMPARE(f.panel(0), QString("Modified"));
    // Called directly, a Cancel answer makes AskSaveText throw KorAbort.
    QVERIFY_THROWS_EXCEPTION(KorAbort, f.page->AskSaveText());

    // Yes saves to the loaded path and clears the mark.
    prompter.answer(MsgButton::Yes);
    f.page->AskSaveText();
    QCOMPARE(fileBytes(path), QByteArray("12a"));
    QCOMPARE(f.panel(0), QString());

    f.type("34");
    // No writes nothing and leaves the document modified.
    prompter.answer(MsgButton::No);
    f.page->AskSaveText();
    QCOMPARE(fileBytes(path), QByteArray("12a"));
    QCOMPARE(f.panel(0), QString("Modified"));
}

void TestTextDocument::oneChangeAfterLoadIsNotLost() {
    TestWorld world;
    ScriptedPrompter prompter;
    const QString path = world.file("one.txt", "b");
    PageFixture f;
    f.page->LoadDocument(path, "one.txt", world.path());
    // Loading clears the mark, so the next single edit has to set it again.
    QCOMPARE(f.panel(0), QString());
    f.type("a");
    prompter.answer(MsgButton::Cancel);
    // Exactly one question is asked, naming the loaded file.
    QVERIFY_THROWS_EXCEPTION(KorAbort, f.page->AskSaveText());
    QCOMPARE(prompter.messageTexts(), QStringList{"Save changes to one.txt?"});
    f.page->SaveButton->click();
    // The saved file holds the typed "a" in front of the loaded "b".
    QCOMPARE(fileBytes(path), QByteArray("ab"));
    QCOMPARE(f.panel(0), QString());
}

void TestTextDocument::yesOnUntitledCancelledSaveAsGoesOn() {
    ScriptedPrompter prompter;
    PageFixture f;
    f.type("ab");
    prompter.answer(MsgButton::Yes);
    // Yes on an untitled page opens Save As, and the empty answer cancels that dialog.
    prompter.answerFile(QString());
    f.page->TextNewBut->click();
    QCOMPARE(prompter.fileRequests.size(), 1);
    // Even with Save As cancelled, New still goes ahead and clears the page.
    QCOMPARE(f.view()->toPlainText(), QString());
    QCOMPARE(f.panel(3), QString("Untitled"));
}

void TestTextDocument::newDocument() {
    TestWorld world;
    ScriptedPrompter prompter;
    PageFixture f;
    f.page->LoadDocument(world.file("n.txt", "text"), "n.txt", world.path());
    f.page->TextNewBut->click();
    QCOMPARE(f.view()->toPlainText(), QString());
    QCOMPARE(f.panel(0), QString());
    QCOMPARE(f.panel(2), world.path()); // the folder stays
    QCOMPARE(f.panel(3), QString("Untitled"));
    // An empty new page cannot be saved.
    QVERIFY(!f.page->SaveButton->isEnabled());
    QVERIFY(prompter.messages.isEmpty());
}

void TestTextDocument::documentButtons_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("one character") << "a" << true;
    // A single newline makes two empty blocks, and that is enough to enable the buttons.
    QTest::newRow("two empty lines") << "\n" << true;
}

void TestTextDocument::documentButtons() {
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    PageFixture f;
    f.view()->setPlainText(text);
    // setPlainText is called on the view directly, so the button states are recomputed explicitly.
    f.page->TextButSort();
    for (QToolButton* button : {f.page->SaveButton, f.page->SaveAsBut, f.page->PrintBut,
                                f.page->SelAllBut, f.page->FindBut})
        QCOMPARE(button->isEnabled(), enabled);
}

void TestTextDocument::lineAndColumn() {
    PageFixture f;
    f.view()->setPlainText("first\nsecond line\nthird");
    f.caret(11);
    QCOMPARE(f.panel(1), QString("Line:   2   Col:   6"));
    f.select(14, 2);
    QCOMPARE(f.panel(1), QString("Line:   1   Col:   3"));
    QVERIFY(f.page->CopyBut->isEnabled() && f.page->CutBut->isEnabled());
    QVERIFY(f.page->DeleteBut->isEnabled());
    f.caret(2);
    QVERIFY(!f.page->CopyBut->isEnabled() && !f.page->DeleteBut->isEnabled());
    QString longLine(1200, u'x');
    f.view()->setPlainText(longLine);
    f.caret(1150);
    // A four-digit column fills the padding completely: "Col: 1151".
    QCOMPARE(f.panel(1), QString("Line:   1   Col: 1151"));
}

void TestTextDocument::editCommands() {
    PageFixture f;
    QApplication::clipboard()->clear();
    // With the clipboard cleared, the refresh disables Paste.
    f.page->UpdatePasteButton();
    QVERIFY(!f.page->PasteBut->isEnabled());
    f.type("one two");
    f.select(0, 3);
    f.page->CopyBut->click();
    QCOMPARE(QApplication::clipboard()->text(), QString("one"));
    QVERIFY(f.page->PasteBut->isEnabled());
    f.select(3, 7);
    f.page->CutBut->click();
    QCOMPARE(f.view()->toPlainText(), QString("one"));
    QCOMPARE(QApplication::clipboard()->text(), QString(" two"));
    // After a cut nothing is selected, so Delete is disabled.
    QVERIFY(!f.page->DeleteBut->isEnabled());
    f.caret(0);
    f.page->PasteBut->click();
    // Pasting at position 0 puts " two" in front of "one".
    QCOMPARE(f.view()->toPlainText(), QString(" twoone"));
    f.select(0, 4);
    // Delete removes the selection without touching the clipboard.
    f.page->DeleteBut->click();
    QCOMPARE(f.view()->toPlainText(), QString("one"));
    QVERIFY(!f.page->DeleteBut->isEnabled());
    f.page->SelAllBut->click();
    QCOMPARE(f.view()->textCursor().selectedText(), QString("one"));
    // One undo takes back the Delete and restores " twoone"; Select All left nothing to undo.
    f.page->UndoBut->click();
    QCOMPARE(f.view()->toPlainText(), QString(" twoone"));
}

void TestTextDocument::wordWrap() {
    PageFixture f;
    f.page->WrapBut->click();
    QCOMPARE(f.view()->lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(!f.page->WrapBut->isChecked());
    // Without wrapping, both scroll bars are always shown.
    QCOMPARE(f.view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(f.view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QAction* wrap = f.action("TextWordWrap1");
    f.window.show();
    // Showing the menu copies the button's state to the checkable action.
    PageFixture::aboutToShow(f.editTextMenu);
    QVERIFY(!wrap->isChecked());
    // Triggering the action turns wrapping back on and checks the button again.
    wrap->trigger();
    QCOMPARE(f.view()->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(f.page->WrapBut->isChecked());
    QCOMPARE(f.view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestTextDocument::menusFollowButtonStates() {
    PageFixture f;
    QStringList captions;
    for (QAction* action : f.textMenu->actions())
        captions << action->text();
    // Empty captions are separators.
    QCOMPARE(captions, QStringList({"New Document", "Open Document", "Save", "Save As", "", "Print",
                                    "Printer Setup"}));
    captions.clear();
    for (QAction* action : f.editTextMenu->actions())
        captions << action->text();
    QCOMPARE(captions, QStringList({"Undo", "", "Copy", "Cut", "Paste", "Delete", "", "Find",
                                    "Replace", "", "Select All", "WordWrap"}));
    QCOMPARE(f.action("TextCopy1")->shortcut(), QKeySequence("Ctrl+C"));
    QCOMPARE(f.action("TextDelete1")->shortcut(), QKeySequence("Ctrl+Del"));

    // Save and Print follow the text's state when the menu is about to show.
    PageFixture::aboutToShow(f.textMenu);
    QVERIFY(!f.action("TextSave1")->isEnabled());
    QVERIFY(!f.action("TextPrint1")->isEnabled());
    f.type("ab");
    f.select(0, 1);
    PageFixture::aboutToShow(f.textMenu);
    QVERIFY(f.action("TextSave1")->isEnabled());
    QVERIFY(f.action("TextSaveAs1")->isEnabled());
    QVERIFY(f.action("TextPrint1")->isEnabled());

    // The items follow their buttons at once, without the menu being opened.
    QVERIFY(f.action("TextCopy1")->isEnabled());
    f.caret(0);
    // Paste is disabled by hand to show that the action follows the button, not the clipboard.
    f.page->PasteBut->setEnabled(false);
    QVERIFY(!f.action("TextCopy1")->isEnabled());
    QVERIFY(!f.action("TextCut1")->isEnabled());
    QVERIFY(!f.action("TextDelete1")->isEnabled());
    QVERIFY(!f.action("TextPaste1")->isEnabled());
    QVERIFY(f.action("TextUndo1")->isEnabled());
    QVERIFY(f.action("TextFind1")->isEnabled() && f.action("TextSelectAll1")->isEnabled());

    // The context menu has "Text" as its banner, and its actions ending in "2" follow the same
    // buttons.
    QCOMPARE(f.page->PopupMenu2->bannerText(), QString("Text"));
    QVERIFY(f.action("TextUndo2")->isEnabled());
    QVERIFY(!f.action("TextCopy2")->isEnabled());
    QVERIFY(!f.action("TextPaste2")->isEnabled());
}

void TestTextDocument::shortcutsOnlyWhileMenuVisible() {
    PageFixture f;
    // A second text field placed in the status bar takes the focus from the view.
    auto* other = new QLineEdit("alpha beta");
    f.window.statusBar()->addWidget(other);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.view()->setPlainText("keep cut");
    f.select(4, 8);
    other->setFocus();
    other->setCursorPosition(0);

    // With the Edit menu hidden, Ctrl+Del reaches the line edit and deletes its first word.
    f.editTextMenu->menuAction()->setVisible(false);
    QTest::keyClick(other, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.view()->toPlainText(), QString("keep cut"));
    QCOMPARE(other->text(), QString("beta"));

    // With the menu visible, the same keys run the page's Delete action on the view's " cut"
    // selection and leave the line edit alone.
    f.editTextMenu->menuAction()->setVisible(true);
    QTest::keyClick(other, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.view()->toPlainText(), QString("keep"));
    QCOMPARE(other->text(), QString("beta"));
}

QTEST_MAIN(TestTextDocument)
#include "tst_textdocument.moc"
