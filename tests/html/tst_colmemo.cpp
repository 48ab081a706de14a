/*
 * Drives a live TColorMemo widget through painting, typing, scrolling, selection, the
 * keyword-drawing event and hot-spot clicks. It reads back the colour painted at a document offset
 * with ColorAt. Each test builds its own memo with makeMemo, which loads the text, installs the
 * HTML source rules and waits for the window to be exposed before the first check. An invalid
 * QColor from ColorAt marks an offset left to the memo's own text drawing.
 */
#include "html/ColMemo.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);
} // namespace

class TestColMemo : public QObject {
    Q_OBJECT
private:
    // The text is set before the rules. The window is shown and exposed before the memo is
    // returned. The final processEvents lets pending events run, so a caller's first ColorAt check
    // needs no further waiting.
    std::unique_ptr<TColorMemo> makeMemo(const QString& text) {
        auto memo = std::make_unique<TColorMemo>();
        memo->resize(400, 300);
        memo->setPlainText(text);
        memo->SetColorRules(HtmlSourceRules());
        memo->show();
        if (!QTest::qWaitForWindowExposed(memo.get())) qWarning("memo not shown");
        QCoreApplication::processEvents();
        return memo;
    }
    void placeCaret(TColorMemo& memo, int position) {
        QTextCursor caret = memo.textCursor();
        caret.setPosition(position);
        memo.setTextCursor(caret);
    }

private Q_SLOTS:
    // Each coloured class appears once: the tag start is red, the quoted value blue and the &nbsp
    // keyword green. Plain text between them is uncoloured, and the second line of a comment that
    // spans a line break is blue.
    void coloursTheVisibleText() {
        const QString text = "<P CLASS=\"x\">a &nbsp; b</P>\n<!-- note\nmore -->";
        auto memo = makeMemo(text);
        QCOMPARE(memo->ColorAt(0), kRed);
        QCOMPARE(memo->ColorAt(int(text.indexOf("\"x\""))), kBlue);
        QCOMPARE(memo->ColorAt(int(text.indexOf("&nbsp"))), kGreen);
        QCOMPARE(memo->ColorAt(int(text.indexOf(" b"))), QColor());
        QCOMPARE(memo->ColorAt(int(text.indexOf("more"))), kBlue);
        // Colouring must leave the document's text and its modified flag untouched.
        QCOMPARE(memo->toPlainText(), text);
        QVERIFY(!memo->document()->isModified());
    }

    void oneTypedCharacterRecoloursOnlyItsLine() {
        const QString text = "<A>\nx\n\"q\"";
        auto memo = makeMemo(text);
        const int q = int(text.indexOf('q'));
        QCOMPARE(memo->ColorAt(q), kBlue);
        placeCaret(*memo, int(text.indexOf('x')) + 1);
        QTest::keyClick(memo.get(), '"');
        QCoreApplication::processEvents();
        // A full pass would pair the new quote with the one below and un-colour "q".
        QCOMPARE(memo->ColorAt(q + 1), kBlue);
        // The lone typed quote has no partner on its own line, so it stays uncoloured.
        QCOMPARE(memo->ColorAt(int(text.indexOf('x')) + 1), QColor());
        // Two characters and a line break make this more than one typed character, so the quotes
        // are paired anew. The typed quote now closes at the quote before q, which leaves q
        // outside any string and puts the pasted text inside one.
        memo->insertPlainText("a\nb");
        QCoreApplication::processEvents();
        const int movedQ = int(memo->toPlainText().indexOf('q'));
        QCOMPARE(memo->ColorAt(movedQ), QColor());
        QCOMPARE(memo->ColorAt(int(memo->toPlainText().indexOf("a\nb"))), kBlue);
    }

    void scrolledViewColoursFromItsFirstLine() {
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("line %1 <B>").arg(i);
        lines[30] = "<!-- start";
        lines[32] = "end --> <I>";
        const QString text = lines.join(u'\n');
        auto memo = makeMemo(text);
        const int line32 = memo->document()->findBlockByNumber(32).position();
        memo->verticalScrollBar()->setValue(31);
        QCoreApplication::processEvents();
        QCOMPARE(memo->cursorForPosition(QPoint(12, 6)).blockNumber(), 31);
        // The comment began above the view: its lines show as plain text and tags now.
        QCOMPARE(memo->ColorAt(line32), QColor());
        QCOMPARE(memo->ColorAt(line32 + int(lines[32].indexOf("<I>"))), kRed);
        memo->verticalScrollBar()->setValue(30);
        QCoreApplication::processEvents();
        QCOMPARE(memo->ColorAt(line32), kBlue);
        QCOMPARE(memo->ColorAt(memo->document()->findBlockByNumber(31).position()), kBlue);
        // Far below the view nothing was coloured.
        QCOMPARE(memo->ColorAt(memo->document()->findBlockByNumber(150).position() + 9), QColor());
    }

    void selectionHidesColoursUntilItGoes() {
        const QString text = "<B>bold</B>";
        auto memo = makeMemo(text);
        QTextCursor caret = memo->textCursor();
        caret.setPosition(0);
        caret.setPosition(5, QTextCursor::KeepAnchor);
        memo->setTextCursor(caret);
        QTest::keyRelease(memo.get(), Qt::Key_Shift);
        // The selected characters lose their colour, while the closing tag at offset 8 stays red.
        QCOMPARE(memo->ColorAt(1), QColor());
        QCOMPARE(memo->ColorAt(8), kRed);
        // An arrow key drops the selection at its end, then moves.
        QTest::keyClick(memo.get(), Qt::Key_Left);
        QCOMPARE(memo->textCursor().position(), 4);
        QVERIFY(!memo->textCursor().hasSelection());
        QCOMPARE(memo->ColorAt(1), kRed);
    }

    void keywordsDrawnByTheEvent() {
        QStringList keys;
        auto memo = makeMemo("x &nbsp y");
        // The handler records each keyword passed to it and requires a drawing rectangle of
        // non-zero width.
        memo->OnDrawKey = [&](QPainter&, const QString& key, const QRect& rect, const QColor&) {
            keys << key;
            QVERIFY(rect.width() > 0);
        };
        memo->PaintColors();
        memo->viewport()->repaint();
        QVERIFY(keys.contains("&nbsp"));
        // Offset 2 is the start of &nbsp. With a draw handler set, the keyword gets no ColorAt
        // colour.
        QCOMPARE(memo->ColorAt(2), QColor());
    }

    void hotSpotClick() {
        // The 0x1E and 0x1F characters bracket "here" as the hot text.
        const QString text = QStringLiteral("see ") + QChar(0x1E) + "here" + QChar(0x1F) + " now";
        auto memo = makeMemo(text);
        memo->HotSpot.Active = true;
        memo->PaintColors();
        QSignalSpy clicks(memo.get(), &TColorMemo::OnHotSpotClick);
        QTextCursor at = memo->textCursor();
        at.setPosition(int(text.indexOf("ere")));
        // The point is two pixels right of the centre of the caret rectangle before "ere", so it
        // lies inside the hot word.
        const QPoint point = memo->cursorRect(at).center() + QPoint(2, 0);
        QTest::mouseMove(memo->viewport(), point);
        QCOMPARE(memo->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().first().toString(), "here");
        // Hot text is painted Qt::blue rather than a rule colour.
        QCOMPARE(memo->ColorAt(int(text.indexOf("here"))), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestColMemo)
#include "tst_colmemo.moc"
