/*
 * Tests the snippet builders and insertion helpers on bare QTextDocument objects, with no editor
 * widget. Each test sets up text and a QTextCursor, calls one helper, then compares the plain text
 * and where the caret ended. The anonymous helpers find a tag button by name, split a document
 * into lines and put a caret two characters into a zero-based line.
 */
#include "html/HtmlSnippets.h"
#include "html/SourceEdits.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Scans TagButtons() in order, comparing C-string names with qstrcmp, and gives nullptr when none
// matches; callers that dereference the result depend on the name existing.
const TTagButton* Button(const char* name) {
    for (const TTagButton& tag : TagButtons())
        if (qstrcmp(tag.name, name) == 0) return &tag;
    return nullptr;
}

QStringList Lines(const QTextDocument& document) {
    return document.toPlainText().split(u'\n');
}

QTextCursor CaretOnLine(QTextDocument& document, int line) {
    QTextCursor caret(document.findBlockByNumber(line));
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    return caret;
}

} // namespace

class TestHtmlSnippets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Inserting into "ab" at position 1 must give exactly "a" + snippet + "b". The caret is then
    // checked by button: back == 0 puts it after the whole snippet; the comment, font-size and
    // drop-list buttons have their own spots, the drop list needing exactly one "<OPTION>" before
    // the caret; every other button must leave it after a '>' and before a "</".
    void everyTagButtonPutsTheCaretBetweenItsTags() {
        for (const TTagButton& tag : TagButtons()) {
            QTextDocument document(QStringLiteral("ab"));
            QTextCursor caret(&document);
            caret.setPosition(1);
            InsertSnippet(caret, tag.snippet);
            QCOMPARE(document.toPlainText(), "a" + tag.snippet.text + "b");
            const QString after = document.toPlainText().mid(caret.position());
            const QString before = document.toPlainText().left(caret.position());
            const QByteArray name = tag.name;
            if (tag.snippet.back == 0)
                QVERIFY2(after == "b", name);
            else if (name == "HComBut")
                QVERIFY2(before.endsWith("<!-- ") && after.startsWith(" -->"), name);
            else if (name == "HBFSBut")
                QVERIFY2(before.endsWith("SIZE=\"") && after.startsWith("\">"), name);
            else if (name == "HDropBut")
                QVERIFY2(before.endsWith(">\n<OPTION>") && before.count("<OPTION>") == 1, name);
            else
                QVERIFY2(before.endsWith('>') && after.startsWith("</"), name);
        }
    }

    // With "world" selected from 6 to 11, the tag goes in at the selection's start and the word
    // stays; the caret lands at 12, which is 6 plus the six characters of "<HTML>", with no
    // selection left.
    void tagGoesBeforeASelectedWordWithoutWrappingIt() {
        QTextDocument document(QStringLiteral("hello world"));
        QTextCursor caret(&document);
        caret.setPosition(6);
        caret.setPosition(11, QTextCursor::KeepAnchor);
        InsertSnippet(caret, Button("HHTMBut")->snippet);
        QCOMPARE(document.toPlainText(), "hello <HTML></HTML>world");
        QCOMPARE(caret.position(), 12);
        QVERIFY(!caret.hasSelection());
    }

    void dropListIsSevenLines() {
        const QStringList lines = DropListSnippet().split(u'\n');
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first(), "<SELECT NAME=\"variable name\">");
        QCOMPARE(lines.count("<OPTION>"), 5);
        QCOMPARE(lines.last(), "</SELECT>");
    }

    void simpleTableOnLineThree() {
        QTextDocument document;
        QStringList old;
        for (int i = 1; i <= 9; ++i)
            old << QStringLiteral("line %1").arg(i);
        document.setPlainText(old.join(u'\n'));
        QTextCursor caret = CaretOnLine(document, 2);
        InsertLinesAndEnterCell(caret, TableHolderLines());
        const QStringList lines = Lines(document);
        QCOMPARE(lines.mid(2, 5), TableHolderLines());
        QCOMPARE(lines[1], "line 2");
        QCOMPARE(lines[7], "line 3");
        QCOMPARE(caret.blockNumber(), 4);
        QCOMPARE(caret.block().text().left(caret.positionInBlock()), "          <TD>");
    }

    // With the caret on "</TABLE>", mid(1, 3) takes the row-open, cell and row-close lines, which
    // land above it; column 14 is the ten-space indent plus "<TD>".
    void newRowAboveTheCaretsLine() {
        QTextDocument document(QStringLiteral("<TABLE>\n</TABLE>"));
        QTextCursor caret = CaretOnLine(document, 1);
        InsertLinesAndEnterCell(caret, TableHolderLines().mid(1, 3));
        QCOMPARE(Lines(document),
                 QStringList({"<TABLE>", "<TR>", "          <TD></TD>", "</TR>", "</TABLE>"}));
        QCOMPARE(caret.blockNumber(), 2);
        QCOMPARE(caret.positionInBlock(), 14);
    }

    void lineInsertion() {
        QTextDocument document(QStringLiteral("a\nb"));
        QCOMPARE(InsertLineBefore(document, 1, "x"), 4);
        QCOMPARE(document.toPlainText(), "a\nx\nb");
        InsertLineBefore(document, 7, "end");
        QCOMPARE(document.toPlainText(), "a\nx\nb\nend");
        QTextDocument endsEmpty(QStringLiteral("a\n"));
        InsertLineBefore(endsEmpty, 5, "x");
        QCOMPARE(endsEmpty.toPlainText(), "a\n");
    }

    // Default choices give one row with one cell, padding, spacing and border of 1, width 80% and
    // a white background; in an empty document the caret lands after the cell's opening tag.
    void defaultTable() {
        QTextDocument document;
        QTextCursor caret(&document);
        const QStringList lines = TableLines(TTableChoices());
        QCOMPARE(
            lines,
            QStringList({"<TABLE ALIGN=\"Left\" CELLPADDING=\"1\" CELLSPACING=\"1\" WIDTH=\"80%\" "
                         "BORDER=\"1\" BGCOLOR=\"#FFFFFF\">",
                         "<TR>", "    <TD ALIGN=Center VALIGN=Middle></TD>", "</TR>", "</TABLE>"}));
        InsertLinesAndEnterCell(caret, lines);
        QCOMPARE(Lines(document).mid(0, 5), lines);
        QCOMPARE(caret.block().text().left(caret.positionInBlock()),
                 "    <TD ALIGN=Center VALIGN=Middle>");
    }

    // Rows and columns are strings: "2" by "3" gives two <TR> blocks of three cells. The padded "
    // Left" and "   Top" pass into the cell tags unchanged, and the colour is written in uppercase
    // hex.
    void everyTableOptionChanged() {
        TTableChoices c;
        c.rows = "2";
        c.columns = "3";
        c.pageWidth = 55;
        c.border = 0;
        c.padding = 4;
        c.spacing = 7;
        c.align = "Center";
        c.cellAlign = "  Left";
        c.cellVAlign = "   Top";
        c.background = QColor(0x12, 0xab, 0x0f);
        const QString cell = "    <TD ALIGN=  Left VALIGN=   Top></TD>";
        QCOMPARE(TableLines(c),
                 QStringList(
                     {"<TABLE ALIGN=\"Center\" CELLPADDING=\"4\" CELLSPACING=\"7\" WIDTH=\"55%\" "
                      "BORDER=\"0\" BGCOLOR=\"#12AB0F\">",
                      "<TR>", cell, cell, cell, "</TR>", "<TR>", cell, cell, cell, "</TR>",
                      "</TABLE>"}));
        // With rows set to "5" only one line comes back.
        c.rows = "5";
        QCOMPARE(TableLines(c).size(), 1);
    }

    void newPage() {
        const TNewPage page = NewPageText("My page", TPageColors());
        const QStringList lines = page.text.split(u'\n');
        QCOMPARE(lines,
                 QStringList(
                     {"<HTML>", "<HEAD>", "<TITLE>My page</TITLE>",
                      "<META NAME=\"GENERATOR\" CONTENT=\"Korvane\">",
                      "<META NAME=\"FORMATTER\" CONTENT=\"Korvane\">", "</HEAD>",
                      "<BODY BACKGROUND=\"\" BGCOLOR=\"#C0C0C0\" TEXT=\"#000000\" LINK=\"#0000FF\" "
                      "VLINK=\"#800080\" ALINK=\"#FF0000\">",
                      "", "", "", "</BODY>", "</HTML>", ""}));
        QCOMPARE(page.text.left(page.caret).count(u'\n'), 8);
        QVERIFY(page.text.left(page.caret).endsWith("\">\n\n"));
    }

    // The false flag keeps only the file name, spaces included; true keeps the full path. With
    // "me" selected, the e-mail tag goes in before it and the caret stops before "</A>"; an empty
    // address still yields the tag.
    void imageAndMail() {
        QCOMPARE(ImageSource("/home/u/pics/a b.gif", false), "a b.gif");
        QCOMPARE(ImageSource("/home/u/pics/a.gif", true), "/home/u/pics/a.gif");
        QCOMPARE(ImageSource("", false), "");
        QCOMPARE(ImageSnippet("a.gif", "Alt"), "<P><IMG SRC=\"a.gif\" ALT=\"Alt\"></P>");
        QTextDocument document(QStringLiteral("Write me"));
        QTextCursor caret(&document);
        caret.setPosition(6);
        caret.setPosition(8, QTextCursor::KeepAnchor);
        InsertSnippet(caret, EmailSnippet("me@example.org"));
        QCOMPARE(document.toPlainText(), "Write <A HREF=\"MAILTO:me@example.org\"></A>me");
        QCOMPARE(document.toPlainText().mid(caret.position()), "</A>me");
        QCOMPARE(EmailSnippet("").text, "<A HREF=\"MAILTO:\"></A>");
    }

    // Two uppercase, zero-padded hex digits per channel: (1, 2, 171) gives "#0102AB".
    void colorText() {
        QCOMPARE(ColorText(QColor(192, 192, 192)), "#C0C0C0");
        QCOMPARE(ColorText(QColor(1, 2, 171)), "#0102AB");
    }

    // An empty document holds no lines; a lone newline or one character counts as holding lines.
    void holdsLines() {
        QTextDocument document;
        QVERIFY(!HoldsLines(document));
        document.setPlainText("\n");
        QVERIFY(HoldsLines(document));
        document.setPlainText("x");
        QVERIFY(HoldsLines(document));
    }
};

// Runs under a QCoreApplication; these tests create documents but no widgets.
QTEST_GUILESS_MAIN(TestHtmlSnippets)
#include "tst_htmlsnippets.moc"
