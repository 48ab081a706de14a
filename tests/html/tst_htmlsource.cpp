/*
 * Drives a shown THtmlSource editor: tool buttons are clicked by object name, ScriptedPrompter
 * answers the file, colour, printer and form dialogs, and each test checks the editor text, caret,
 * enabled buttons and status panels. init builds a fresh status bar, printer and sheet before each
 * test and waits for the window to be exposed before any click or mouse event. Panel 0 shows the
 * file path or "Untitled HTML", panel 1 the "Modified" mark. Files live in one QTemporaryDir
 * shared by all tests.
 */
#include "ScriptedPrompter.h"
#include "html/ColMemo.h"
#include "html/HtmlSource.h"
#include "html/SnippetDialogs.h"
#include "kit/BannerMenu.h"
#include "kit/StatusPanels.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestHtmlSource : public QObject {
    Q_OBJECT
private:
    // The sheet is handed raw pointers to these, so cleanup resets m_sheet before m_stat;
    // m_printer is only replaced at the next init.
    std::unique_ptr<TStatusPanels> m_stat;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<THtmlSource> m_sheet;
    QTemporaryDir m_dir;

    THtmlSource& sheet() { return *m_sheet; }
    TColorMemo& memo() { return *m_sheet->HSource; }
    // A failed lookup marks the test failed and returns before any click.
    void press(const char* name) {
        auto* button = m_sheet->findChild<QToolButton*>(name);
        QVERIFY2(button, name);
        button->click();
    }
    // Clearing the modified flag here means a later "Modified" in panel 1 can only come from the
    // edit under test.
    void setText(const QString& text) {
        memo().setPlainText(text);
        memo().document()->setModified(false);
    }
    // Line is a zero-based block; column counts characters into it.
    void caretOnLine(int line, int column = 2) {
        QTextCursor caret(memo().document()->findBlockByNumber(line));
        caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        memo().setTextCursor(caret);
    }
    QStringList lines() const { return m_sheet->HSource->toPlainText().split(u'\n'); }
    QString beforeCaret() const {
        const QTextCursor caret = m_sheet->HSource->textCursor();
        return caret.block().text().left(caret.positionInBlock());
    }

private Q_SLOTS:
    void init() {
        m_stat = std::make_unique<TStatusPanels>(QList<int>{350, 50});
        m_printer = std::make_unique<QPrinter>();
        m_sheet = std::make_unique<THtmlSource>(m_stat.get(), m_printer.get());
        m_sheet->resize(700, 500);
        m_sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_sheet.get()));
    }
    void cleanup() {
        m_sheet.reset();
        m_stat.reset();
    }

    // Same insertion as the bare-document test, now through the button; because setText cleared
    // the flag, panel 1 reading "Modified" shows the button's edit set it.
    void htmButtonWithASelectedWord() {
        setText("hello world");
        QTextCursor caret = memo().textCursor();
        caret.setPosition(6);
        caret.setPosition(11, QTextCursor::KeepAnchor);
        memo().setTextCursor(caret);
        press("HHTMBut");
        QCOMPARE(memo().toPlainText(), "hello <HTML></HTML>world");
        QCOMPARE(memo().textCursor().position(), 12);
        QCOMPARE(m_stat->panelText(1), "Modified");
    }

    void simpleTableOnLineThree() {
        setText("one\ntwo\nthree\nfour");
        caretOnLine(2);
        press("HSimpFBut");
        const QStringList now = lines();
        QCOMPARE(now.mid(2, 5), sheet().StrHolder1);
        QCOMPARE(now[7], "three");
        QCOMPARE(memo().textCursor().blockNumber(), 4);
        QCOMPARE(beforeCaret(), "          <TD>");
    }

    // With the caret at column 0 of "</TABLE>", HNewRBut adds a row above it. On an empty text
    // HDropBut inserts exactly HDropLabel's text and leaves the caret after the first "<OPTION>"
    // on block 1.
    void newRowAndDropList() {
        setText("<TABLE>\n</TABLE>");
        caretOnLine(1, 0);
        press("HNewRBut");
        QCOMPARE(lines(),
                 QStringList({"<TABLE>", "<TR>", "          <TD></TD>", "</TR>", "</TABLE>"}));
        QCOMPARE(beforeCaret(), "          <TD>");
        setText("");
        press("HDropBut");
        QCOMPARE(memo().toPlainText(), sheet().HDropLabel->text());
        QCOMPARE(memo().textCursor().blockNumber(), 1);
        QCOMPARE(beforeCaret(), "<OPTION>");
    }

    // HButSort recomputes which buttons are enabled. With an empty text and "clip" on the
    // clipboard, Save As is off and Paste on; once there is text, Save As, Print and Select All
    // turn on. Cut and Delete turn on with Copy after a mouse release of either button, and
    // deleting the whole selection empties the text and turns Delete off again.
    void sourceButtonsFollowTheText() {
        QApplication::clipboard()->setText("clip");
        sheet().HButSort();
        QVERIFY(!sheet().HSaveAsBut->isEnabled());
        QVERIFY(sheet().HPasteBut->isEnabled());
        setText("<P>text</P>");
        sheet().HButSort();
        for (QToolButton* button : {sheet().HSaveAsBut, sheet().HPrintBut, sheet().HSelAllBut})
            QVERIFY(button->isEnabled());
        // A keyboard selection does not enable Copy; the mouse's release does.
        QTest::keyClick(&memo(), Qt::Key_End, Qt::ShiftModifier);
        QVERIFY(!sheet().HCopyBut->isEnabled());
        QTest::mouseRelease(memo().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        memo().selectAll();
        QTest::mouseRelease(memo().viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(sheet().HCopyBut->isEnabled());
        QVERIFY(sheet().HCutBut->isEnabled());
        QVERIFY(sheet().HDelBut->isEnabled());
        press("HDelBut");
        QVERIFY(memo().toPlainText().isEmpty());
        QVERIFY(!sheet().HDelBut->isEnabled());
    }

    // The empty caption is the separator, so actions()[3] is Save, which HButSort enables once
    // there is text; the trailing space in "New HTML Doc. " is part of the caption.
    void menus() {
        QCOMPARE(sheet().HSFileMenu->title(), "&File");
        QStringList file;
        for (QAction* item : sheet().HSFileMenu->actions())
            file << item->text();
        QCOMPARE(file, QStringList({"New HTML Doc. ", "Open HTML Doc.", "", "Save", "Print",
                                    "Printer Setup"}));
        QStringList pop;
        for (QAction* item : sheet().HTMLPop->actions())
            pop << item->text();
        QCOMPARE(pop, QStringList({"Copy", "Cut", "Paste", "Delete"}));
        QCOMPARE(sheet().HTMLPop->bannerText(), "HTML");
        setText("x");
        sheet().HButSort();
        QVERIFY(sheet().HSFileMenu->actions()[3]->isEnabled());
    }

    // The file declares windows-1252 and uses CRLF line ends. After appending three characters and
    // saving to the same path, the old CRLF lines are kept and the new characters take one byte
    // each; the path moves to panel 0, the mark clears, htmlSaved fires once and the dialog
    // proposes the htm suffix.
    void saveReplacesAnExistingFileAndKeepsItsCharacterSet() {
        const QString path = m_dir.filePath("page.htm");
        WriteFile(path, "<meta charset=\"windows-1252\">\r\ncaf\xe9\r\n");
        sheet().LoadSourceFile(QFile::encodeName(path));
        sheet().HButSort();
        QVERIFY(!memo().document()->isModified());
        QCOMPARE(m_stat->panelText(1), "");
        memo().moveCursor(QTextCursor::End);
        memo().insertPlainText(QStringLiteral("\u00e8t\u00e9"));
        QCOMPARE(m_stat->panelText(1), "Modified");
        ScriptedPrompter prompter;
        prompter.answerFile(path);
        QSignalSpy saved(&sheet(), &THtmlSource::htmlSaved);
        press("HSaveAsBut");
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(ReadFile(path),
                 QByteArray("<meta charset=\"windows-1252\">\r\ncaf\xe9\r\n\xe8t\xe9"));
        QCOMPARE(m_stat->panelText(0), path);
        QCOMPARE(m_stat->panelText(1), "");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(prompter.fileRequests.first().defaultSuffix, "htm");
    }

    // An empty file answer cancels: HSaveAsButClick returns false and the mark stays.
    void cancelledSaveKeepsTheMark() {
        setText("x");
        memo().insertPlainText("y");
        ScriptedPrompter prompter;
        prompter.answerFile("");
        QVERIFY(!sheet().HSaveAsButClick());
        QCOMPARE(m_stat->panelText(1), "Modified");
    }

    // AskSaveHtml is a replaceable hook, here only counting calls. The first open calls it once,
    // loads the bytes unchanged and enables Save As; the cancelled second open leaves the count at
    // 1.
    void openAsksFirstAndLoads() {
        const QString path = m_dir.filePath("open.htm");
        WriteFile(path, "<P>opened</P>\n");
        int asked = 0;
        sheet().AskSaveHtml = [&] { ++asked; };
        ScriptedPrompter prompter;
        prompter.answerFile(path);
        press("HOpenBut");
        QCOMPARE(asked, 1);
        QCOMPARE(memo().toPlainText(), "<P>opened</P>\n");
        QCOMPARE(m_stat->panelText(0), path);
        QVERIFY(sheet().HSaveAsBut->isEnabled());
        prompter.answerFile("");
        press("HOpenBut");
        QCOMPARE(asked, 1);
    }

    // The callback fills the TNewHF form and accepts; dialogsShown records its name. The caret
    // starts block 8, the spot NewPageText reports. The second run sees the first title proposed
    // again, and the page is replaced rather than added to, leaving one <HTML>.
    void newPageTwice() {
        ScriptedPrompter prompter;
        prompter.answerDialog([](QDialog& dialog) {
            static_cast<TNewHF&>(dialog).Edit1->setText("First");
            return int(QDialog::Accepted);
        });
        press("HNewBut");
        QCOMPARE(prompter.dialogsShown, QStringList({"NewHF"}));
        QCOMPARE(lines()[2], "<TITLE>First</TITLE>");
        QCOMPARE(lines()[6],
                 "<BODY BACKGROUND=\"\" BGCOLOR=\"#C0C0C0\" TEXT=\"#000000\" LINK=\"#0000FF\" "
                 "VLINK=\"#800080\" ALINK=\"#FF0000\">");
        QCOMPARE(m_stat->panelText(0), "Untitled HTML");
        QCOMPARE(m_stat->panelText(1), "Modified");
        QCOMPARE(memo().textCursor().blockNumber(), 8);
        QCOMPARE(memo().textCursor().positionInBlock(), 0);
        QString proposed;
        prompter.answerDialog([&](QDialog& dialog) {
            proposed = static_cast<TNewHF&>(dialog).Edit1->text();
            return int(QDialog::Accepted);
        });
        press("HNewBut");
        QCOMPARE(proposed, "First");
        QCOMPARE(memo().toPlainText().count("<HTML>"), 1);
    }

    // Colour answers are used in order: the first pick sets Label11 to "#010203"; the nullopt
    // answer cancels, so Label13 keeps "#0000FF". Page() builds BGCOLOR from the pick.
    void newPageColours() {
        ScriptedPrompter prompter;
        prompter.answerColor(QColor(1, 2, 3));
        prompter.answerColor(std::nullopt);
        TNewHF& dialog = *sheet().NewHF;
        dialog.SpeedButton1->click();
        QCOMPARE(dialog.Label11->text(), "#010203");
        dialog.SpeedButton3->click();
        QCOMPARE(dialog.Label13->text(), "#0000FF");
        QVERIFY(dialog.Page().text.contains("BGCOLOR=\"#010203\""));
    }

    // The spin values are distinct so each traces to one attribute: 50 to WIDTH, 2 to BORDER, 3 to
    // CELLPADDING, 4 to CELLSPACING. Index 0 of both cell boxes gives the padded "  Left" and "
    // Top", and SpeedButton3 takes the queued colour, written "#000080". The table goes in before
    // "below", with the caret in its first cell on block 3.
    void tableDialogTwoByThreeAllChanged() {
        setText("above\nbelow");
        caretOnLine(1, 0);
        ScriptedPrompter prompter;
        prompter.answerColor(QColor(0, 0, 128));
        prompter.answerDialog([](QDialog& dialog) {
            auto& form = static_cast<TTableForm&>(dialog);
            form.HRowBox->setValue(2);
            form.HColBox->setValue(3);
            form.SpPW->setValue(50);
            form.SpBT->setValue(2);
            form.SpCP->setValue(3);
            form.SpCS->setValue(4);
            form.HTAlignBox->setCurrentText("Right");
            form.CHBox->setCurrentIndex(0);
            form.CVBox->setCurrentIndex(0);
            form.SpeedButton3->click();
            return int(QDialog::Accepted);
        });
        press("SpeedButton10");
        const QString cell = "    <TD ALIGN=  Left VALIGN=   Top></TD>";
        QCOMPARE(
            lines(),
            QStringList({"above",
                         "<TABLE ALIGN=\"Right\" CELLPADDING=\"3\" CELLSPACING=\"4\" WIDTH=\"50%\" "
                         "BORDER=\"2\" BGCOLOR=\"#000080\">",
                         "<TR>", cell, cell, cell, "</TR>", "<TR>", cell, cell, cell, "</TR>",
                         "</TABLE>", "below"}));
        QCOMPARE(memo().textCursor().blockNumber(), 3);
        QCOMPARE(beforeCaret(), "    <TD ALIGN=  Left VALIGN=   Top>");
    }

    // The full path typed into NameEdit is cut to the file name; a rejected dialog inserts
    // nothing, leaving one <IMG.
    void imageDialogInsertsTheNameOnly() {
        setText("");
        ScriptedPrompter prompter;
        prompter.answerDialog([](QDialog& dialog) {
            auto& form = static_cast<THImageForm&>(dialog);
            form.NameEdit->setText("/elsewhere/pics/logo.gif");
            form.ATEdit->setText("Logo");
            return int(QDialog::Accepted);
        });
        press("HImgBut");
        QCOMPARE(memo().toPlainText(), "<P><IMG SRC=\"logo.gif\" ALT=\"Logo\"></P>");
        prompter.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
        press("HImgBut");
        QCOMPARE(memo().toPlainText().count("<IMG"), 1);
    }

    // The tag goes in before the selected "me", and the caret stops before "</A>".
    void emailBeforeTheSelection() {
        setText("Mail me");
        QTextCursor caret = memo().textCursor();
        caret.setPosition(5);
        caret.setPosition(7, QTextCursor::KeepAnchor);
        memo().setTextCursor(caret);
        ScriptedPrompter prompter;
        prompter.answerDialog([](QDialog& dialog) {
            static_cast<TEMailForm&>(dialog).Edit1->setText("a@b.org");
            return int(QDialog::Accepted);
        });
        press("HEmailBut");
        QCOMPARE(memo().toPlainText(), "Mail <A HREF=\"MAILTO:a@b.org\"></A>me");
        QCOMPARE(memo().toPlainText().mid(memo().textCursor().position()), "</A>me");
    }

    // Unlike the tags, the colour replaces the selection "red"; the caret ends at 13, which is 6
    // plus the seven characters of "#FF8000".
    void colourReplacesTheSelection() {
        setText("COLOR=red");
        QTextCursor caret = memo().textCursor();
        caret.setPosition(6);
        caret.setPosition(9, QTextCursor::KeepAnchor);
        memo().setTextCursor(caret);
        ScriptedPrompter prompter;
        prompter.answerColor(QColor(255, 128, 0));
        press("SpeedButton4");
        QCOMPARE(memo().toPlainText(), "COLOR=#FF8000");
        QCOMPARE(memo().textCursor().position(), 13);
    }

    // The printer writes a PDF and the external pdftotext tool, which must be on the path, turns
    // it back into text so both the first and the 120th line can be found.
    void printsEveryLine() {
        QStringList text;
        for (int i = 1; i <= 120; ++i)
            text << QStringLiteral("<P>line %1</P>").arg(i);
        setText(text.join(u'\n'));
        sheet().HButSort();
        const QString pdf = m_dir.filePath("out.pdf");
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdf);
        ScriptedPrompter prompter;
        prompter.answerPrinter(true);
        press("HPrintBut");
        QVERIFY(prompter.messages.isEmpty());
        QProcess process;
        process.start("pdftotext", {pdf, "-"});
        QVERIFY(process.waitForFinished(20000));
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY(printed.contains("<P>line 1</P>"));
        QVERIFY(printed.contains("<P>line 120</P>"));
        // A folder that does not exist makes the print fail with one message.
        m_printer->setOutputFileName(m_dir.filePath("missing/folder/out.pdf"));
        prompter.answerPrinter(true);
        press("HPrintBut");
        QCOMPARE(prompter.messageTexts(), QStringList({"Error Printing text."}));
    }

    // WriteTempPage takes the folder as encoded bytes ending in '/'; the page starts with a <base
    // href> to that folder, so relative sources such as pic.png resolve against it, and ends with
    // the text unchanged. LoadTempPage puts the text back, without the base tag, over the current
    // one; the test then removes the page, which must exist.
    void tempPageKeepsTheTextAndResolvesAgainstTheDocument() {
        setText("<IMG SRC=\"pic.png\">\nline");
        sheet().WriteTempPage(QFile::encodeName(m_dir.path() + "/"));
        const QByteArray written = ReadFile(THtmlSource::TempPage());
        QVERIFY(
            written.startsWith("<base href=\"file://" + QFile::encodeName(m_dir.path()) + "/\">"));
        QVERIFY(written.endsWith("<IMG SRC=\"pic.png\">\nline"));
        setText("other");
        sheet().LoadTempPage();
        QCOMPARE(memo().toPlainText(), "<IMG SRC=\"pic.png\">\nline");
        QVERIFY(QFile::remove(THtmlSource::TempPage()));
    }
};

// Widgets are shown, so this needs a full QApplication.
QTEST_MAIN(TestHtmlSource)
#include "tst_htmlsource.moc"
