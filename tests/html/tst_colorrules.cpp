/*
 * Checks the colouring engine without a widget. ComputeColorRuns turns a text, a rule list and a
 * TColorView window into a TColorPass that holds the runs and the scanned range, and ColourAt
 * reads the colours back. Other tests cover parsing of the rule lists in TColorRule::Parse,
 * colour-name parsing, hot-spot markers and ScopeOfChange's choice of a caret-line recolour.
 * AllLines gives a view over every line, so each test changes only the field it studies.
 */
#include "html/ColorRules.h"

#include <QTest>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kWhite(255, 255, 255);

// The colour drawn at one offset; invalid where the memo's own drawing shows.
QColor ColourAt(const TColorPass& pass, int offset) {
    // Runs are searched in order and the first run that contains the offset wins. Both ends of a
    // run are inclusive. Kinds from spankind::Selection upward read as invalid, as do offsets that
    // no run covers.
    for (const TKeyDescr& run : pass.runs)
        if (offset >= run.start && offset <= run.end)
            return run.kind < spankind::Selection ? run.color : QColor();
    return {};
}

TColorView AllLines(const QString& text) {
    TColorView view;
    view.firstLine = 0;
    // Lines are numbered from zero, so the last line index equals the number of line breaks:
    // "a\nb" gives 1.
    view.lastLine = int(text.count(u'\n'));
    return view;
}

TColorPass Colour(const QString& text, const TColorView& view) {
    return ComputeColorRuns(text, HtmlSourceRules(), view);
}

} // namespace

class TestColorRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tagRedWithQuotedValueBlue() {
        const QString text = R"(<A HREF="x.htm">link</A>)";
        const TColorPass pass = Colour(text, AllLines(text));
        // Offsets 0 and 1 are '<' and 'A'. The quoted value is blue including both quote marks,
        // the '>' after it is red again and the text between the tags is uncoloured.
        QCOMPARE(ColourAt(pass, 0), kRed);
        QCOMPARE(ColourAt(pass, 1), kRed);
        QCOMPARE(ColourAt(pass, int(text.indexOf('"'))), kBlue);
        QCOMPARE(ColourAt(pass, int(text.indexOf('x'))), kBlue);
        QCOMPARE(ColourAt(pass, int(text.lastIndexOf('"'))), kBlue);
        QCOMPARE(ColourAt(pass, int(text.indexOf('>'))), kRed);
        QCOMPARE(ColourAt(pass, int(text.indexOf("link"))), QColor());
        // Offset + 3 is the '>' of "</A>".
        QCOMPARE(ColourAt(pass, int(text.indexOf("</A>")) + 3), kRed);
    }

    void commentWinsOverTagAcrossTwoLines() {
        const QString text = "<!-- one <B>\ntwo -->\n<I>";
        const TColorPass pass = Colour(text, AllLines(text));
        // Even "<B>" inside the comment is blue, so the comment colour takes precedence over the
        // tag rule.
        for (const char* part : {"<!--", "one", "<B>", "two", "-->"})
            QCOMPARE(ColourAt(pass, int(text.indexOf(part))), kBlue);
        QCOMPARE(ColourAt(pass, int(text.indexOf('\n')) - 1), kBlue);
        QCOMPARE(ColourAt(pass, int(text.indexOf("<I>"))), kRed);
    }

    void commentAboveTheViewIsNotColouredUntilItShows() {
        const QString text = "<!-- a\nb\nc --> d\n<B>";
        TColorView view = AllLines(text);
        view.firstLine = 2;
        const TColorPass pass = Colour(text, view);
        QCOMPARE(pass.scanStart, int(text.indexOf('c')));
        QCOMPARE(ColourAt(pass, int(text.indexOf('c'))), QColor());
        QCOMPARE(ColourAt(pass, int(text.indexOf("<B>"))), kRed);
        view.firstLine = 0;
        QCOMPARE(ColourAt(Colour(text, view), int(text.indexOf('c'))), kBlue);
    }

    void unclosedQuoteLeavesLaterStringsUncoloured() {
        const QString text = "He said \"hi\n<A HREF=\"a.htm\">x</A> \"b\"";
        const TColorPass pass = Colour(text, AllLines(text));
        // "hi" lies in the first string, which runs on past the line break.
        QCOMPARE(ColourAt(pass, int(text.indexOf("hi"))), kBlue);
        // The pairs are shifted: the value's closing quote opens a string that never ends.
        QCOMPARE(ColourAt(pass, int(text.indexOf("a.htm"))), kRed);
        QCOMPARE(ColourAt(pass, int(text.indexOf("b\""))), QColor());
    }

    void keyword_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("green");
        // &nbsp is matched in any case, and also before a semicolon, a digit or a space, inside
        // tags and inside strings. The rows reject it when a letter touches it on either side or
        // an '@' follows it.
        QTest::newRow("lower, space after") << "x &nbsp y" << true;
        QTest::newRow("upper case") << "x &NBSP y" << true;
        QTest::newRow("mixed case") << "&NbSp" << true;
        QTest::newRow("followed by a letter") << "x &nbspx" << false;
        QTest::newRow("followed by semicolon") << "x &nbsp; y" << true;
        QTest::newRow("followed by a digit") << "&nbsp1" << true;
        QTest::newRow("letter before") << "a&nbsp y" << false;
        QTest::newRow("at sign after") << "&nbsp@" << false;
        QTest::newRow("inside a tag") << "<P &nbsp>" << true;
        QTest::newRow("inside a string") << "\"&nbsp\"" << true;
    }
    void keyword() {
        QFETCH(QString, text);
        QFETCH(bool, green);
        const int at = int(text.indexOf("&", 0, Qt::CaseInsensitive));
        const TColorPass pass = Colour(text, AllLines(text));
        QCOMPARE(ColourAt(pass, at) == kGreen, green);
        // at + 4 is the final 'p', so a green keyword must cover all five characters.
        if (green) QCOMPARE(ColourAt(pass, at + 4), kGreen);
    }

    void selectionHidesColours() {
        const QString text = "<B>bold</B>";
        TColorView view = AllLines(text);
        // The selection covers offsets 1 to 5, "B>bol".
        view.selStart = 1;
        view.selLength = 5;
        const TColorPass pass = Colour(text, view);
        QCOMPARE(ColourAt(pass, 0), kRed);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(ColourAt(pass, i), QColor());
        // Offset 7 is the '<' of "</B>", past the selection, and it stays red.
        QCOMPARE(ColourAt(pass, 7), kRed);
        // A zero-length selection hides nothing.
        view.selLength = 0;
        QCOMPARE(ColourAt(Colour(text, view), 1), kRed);
    }

    void tabsAreNeverDrawnOver() {
        const QString text = "<TD\tALIGN=1>";
        const TColorPass pass = Colour(text, AllLines(text));
        // Offset 3 is the tab, which reads invalid even though the tag around it is red from
        // offset 4.
        QCOMPARE(ColourAt(pass, 3), QColor());
        QCOMPARE(ColourAt(pass, 4), kRed);
    }

    void scanStopsBeforeAPartlyVisibleLine() {
        const QString text = "<A>\n<B>\n<C>\n<D>";
        TColorView view = AllLines(text);
        view.firstPartialLine = 2;
        const TColorPass pass = Colour(text, view);
        QCOMPARE(pass.scanEnd, int(text.indexOf("<C>")));
        QCOMPARE(ColourAt(pass, int(text.indexOf("<B>"))), kRed);
        QCOMPARE(ColourAt(pass, int(text.indexOf("<C>"))), QColor());
    }

    void caretLineOnlyScansUpToTheFirstRulesHeight() {
        const QString text = "<A\n>\n<B>";
        TColorView view = AllLines(text);
        view.firstLine = view.lastLine = 1;
        const TColorPass pass = Colour(text, view);
        QCOMPARE(pass.scanStart, 3);
        QCOMPARE(pass.scanEnd, 4);
        QVERIFY(pass.runs.isEmpty());
    }

    void parseColorName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // Names match in any case and surrounding spaces are ignored. Hex is accepted with a '#'
        // or '$' prefix or none at all. Anything unparsed gives white, including an empty string,
        // a lone '#', a long word and a '$' that is not at the start.
        QTest::newRow("RED") << "RED" << kRed;
        QTest::newRow("web red") << "#FF0000" << kRed;
        QTest::newRow("dollar red") << "$FF0000" << kRed;
        QTest::newRow("lower, spaces") << "  red " << kRed;
        QTest::newRow("navy") << "Navy" << QColor(0, 0, 128);
        QTest::newRow("silver") << "silver" << QColor(192, 192, 192);
        QTest::newRow("web green part") << "#00FF00" << QColor(0, 255, 0);
        QTest::newRow("web blue part") << "0000ff" << kBlue;
        QTest::newRow("not hex") << "#GG" << kWhite;
        QTest::newRow("empty") << "" << kWhite;
        QTest::newRow("only hash") << "#" << kWhite;
        QTest::newRow("long word") << "Blueberries" << kWhite;
        QTest::newRow("dollar inside") << "12$34" << kWhite;
    }
    void parseColorName() {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(ParseColorName(text), color);
    }

    void listsParse() {
        // Entries take the form begin;end;colour, and an entry without a colour takes DefKeyColor.
        TColorRule rule;
        rule.KeyBegEndLst = {"[[;]];#00FF00", "{;}", "averyLongBegin;averyLongEnd;navy"};
        rule.KeyLineEndLst = {";;Red", "//;Blue", "rem", ";x"};
        rule.Keywords = {" Begin ; lime", "", "end"};
        rule.DefKeyColor = kWhite;
        rule.Parse();
        QCOMPARE(rule.Entries().size(), 3);
        QCOMPARE(rule.Entries()[0].begin, "[[");
        QCOMPARE(rule.Entries()[0].end, "]]");
        QCOMPARE(rule.Entries()[0].color, QColor(0, 255, 0));
        QCOMPARE(rule.Entries()[1].end, "}");
        QCOMPARE(rule.Entries()[1].color, kWhite);
        // The third entry's begin and end are both cut to six characters, which here makes them
        // equal.
        QCOMPARE(rule.Entries()[2].begin, "averyL");
        QCOMPARE(rule.Entries()[2].end, "averyL");
        // A leading semicolon is kept as begin text. Entries without a colour part, such as "rem"
        // and ";x", keep their whole text as the begin.
        QCOMPARE(rule.LineEntries()[0].begin, ";");
        QCOMPARE(rule.LineEntries()[0].color, kRed);
        QCOMPARE(rule.LineEntries()[1].begin, "//");
        QCOMPARE(rule.LineEntries()[1].color, kBlue);
        QCOMPARE(rule.LineEntries()[2].begin, "rem");
        QCOMPARE(rule.LineEntries()[3].begin, ";x");
        // The empty keyword is dropped. The others are trimmed and stored upper-case, each with
        // its colour.
        QCOMPARE(rule.KeywordIndex().size(), 2);
        QCOMPARE(rule.KeywordIndex()[0].begin, "BEGIN");
        QCOMPARE(rule.KeywordIndex()[0].color, QColor(0, 255, 0));
        QCOMPARE(rule.KeywordIndex()[1].begin, "END");
    }

    void malformedEntryHidesLaterEntries() {
        TColorRule rule;
        // The first entry has an empty begin, and the assertion expects it to keep the "<;>" entry
        // that follows from colouring "<B>".
        rule.KeyBegEndLst = {";bad;Red", "<;>;Red"};
        rule.Parse();
        const QString text = "<B>";
        QVERIFY(ComputeColorRuns(text, {rule}, AllLines(text)).runs.isEmpty());
    }

    void lineEndRuleStopsAtTheLineBreak() {
        TColorRule rule;
        rule.KeyDrawingType = dtBeginLineEnd;
        rule.KeyLineEndLst = {"//;Blue"};
        rule.Parse();
        const QString text = "a // c\nb // d";
        const TColorPass pass = ComputeColorRuns(text, {rule}, AllLines(text));
        QCOMPARE(pass.runs.size(), 2);
        QCOMPARE(pass.runs[0].start, 2);
        QCOMPARE(pass.runs[0].end, 5);
        QCOMPARE(pass.runs[1].start, 9);
        QCOMPARE(pass.runs[1].end, 12);
    }

    void keywordsWithCaseAndPartWord() {
        TColorRule rule;
        rule.KeyDrawingType = dtKeyShow;
        rule.Keywords = {"If;Blue"};
        // KeyCase makes matching case-sensitive, and PartWord lets the keyword match the start of
        // a longer word. "If" at 0 and "Iffy" at 6 turn blue, while "if" at 3 does not.
        rule.KeyCase = true;
        rule.PartWord = true;
        rule.Parse();
        const QString text = "If if Iffy";
        const TColorPass pass = ComputeColorRuns(text, {rule}, AllLines(text));
        QCOMPARE(ColourAt(pass, 0), kBlue);
        QCOMPARE(ColourAt(pass, 3), QColor());
        QCOMPARE(ColourAt(pass, 6), kBlue);
        // The run records keyword 1 for the list's first entry.
        QCOMPARE(pass.runs[0].keyword, quint8(1));
    }

    void eventRuleSpansAreRelativeToTheScanStart() {
        TColorRule rule;
        rule.KeyDrawingType = dtEventDraw;
        rule.ZOrder = 7;
        const QString text = "zero\none\ntwo";
        TColorView view = AllLines(text);
        view.firstLine = 1;
        // colorLimMax sets how many span slots the handler receives, as the size check inside it
        // shows. The handler fills two slots and reports count 2.
        view.colorLimMax = 4;
        int from = -1;
        view.onDraw = [&](const TColorRule&, int fromPos, QList<TKeyDescr>& spans, int& count) {
            from = fromPos;
            QCOMPARE(spans.size(), 4);
            spans[0] = {0, 2, kRed, 0, 0};
            spans[1] = {4, 6, kBlue, 9, 0};
            count = 2;
        };
        const TColorPass pass = ComputeColorRuns(text, {rule}, view);
        // firstLine 1 starts the scan at offset 5, just after "zero" and its break. Span offsets
        // are added to that start, so 0 becomes 5 and 4 becomes 9. The span whose fourth field is
        // 0 comes back with kind 7, the rule's ZOrder, while the span given 9 keeps 9.
        QCOMPARE(from, 5);
        QCOMPARE(pass.runs.size(), 2);
        QCOMPARE(pass.runs[0].start, 5);
        QCOMPARE(pass.runs[0].kind, quint8(7));
        QCOMPARE(pass.runs[1].start, 9);
        QCOMPARE(pass.runs[1].kind, quint8(9));
    }

    void hotSpots() {
        THotSpot hot;
        hot.Active = true;
        // There are two 0x1E openers. The first is closed by 0x1F around "here"; the second is
        // never closed.
        const QString text = QStringLiteral("see ") + QChar(0x1E) + "here" + QChar(0x1F) + " and " +
                             QChar(0x1E) + "more";
        TColorView view = AllLines(text);
        view.hotSpot = hot;
        const TColorPass pass = ComputeColorRuns(text, {}, view);
        // The four runs are the opening marker, "here", the closing marker and the unclosed second
        // opener. Run ends are inclusive, which is why the length adds 1.
        QCOMPARE(pass.runs.size(), 4);
        QCOMPARE(pass.runs[0].kind, quint8(spankind::HotMarker));
        QCOMPARE(pass.runs[1].kind, quint8(spankind::HotText));
        QCOMPARE(text.mid(pass.runs[1].start, pass.runs[1].end - pass.runs[1].start + 1), "here");
        QCOMPARE(pass.runs[3].start, int(text.lastIndexOf(QChar(0x1E))));
        QCOMPARE(HotTextAt(text, 6, hot), "here");
        // Offset 6 lies inside "here". Offset 1 is outside any marked text, and "more" has no
        // closing marker, so both give an empty string.
        QCOMPARE(HotTextAt(text, 1, hot), "");
        QCOMPARE(HotTextAt(text, int(text.indexOf("more")), hot), "");
    }

    void changeScope_data() {
        QTest::addColumn<int>("oldLines");
        QTest::addColumn<int>("oldLength");
        QTest::addColumn<int>("newLines");
        QTest::addColumn<int>("newLength");
        QTest::addColumn<bool>("always");
        QTest::addColumn<bool>("caretLine");
        // Only one added character with an unchanged line count gives CaretLine. A line break, a
        // paste, a deletion or the redraw-always flag each give a different scope.
        QTest::newRow("one character typed") << 5 << 100 << 5 << 101 << false << true;
        QTest::newRow("line break typed") << 5 << 100 << 6 << 101 << false << false;
        QTest::newRow("several lines pasted") << 5 << 100 << 9 << 180 << false << false;
        QTest::newRow("two characters pasted") << 5 << 100 << 5 << 102 << false << false;
        QTest::newRow("character deleted") << 5 << 100 << 5 << 99 << false << false;
        QTest::newRow("redraw always") << 5 << 100 << 5 << 101 << true << false;
    }
    void changeScope() {
        QFETCH(int, oldLines);
        QFETCH(int, oldLength);
        QFETCH(int, newLines);
        QFETCH(int, newLength);
        QFETCH(bool, always);
        QFETCH(bool, caretLine);
        QCOMPARE(ScopeOfChange(oldLines, oldLength, newLines, newLength, always) ==
                     RecolourScope::CaretLine,
                 caretLine);
    }
};

QTEST_GUILESS_MAIN(TestColorRules)
#include "tst_colorrules.moc"
