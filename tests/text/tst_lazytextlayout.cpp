/*
 * Tests TLazyTextLayout, a document layout for plain text that lays out blocks only as the view
 * needs them. LazyEdit sets the text first, installs the lazy layout, then shows the document in a
 * 500x300 QTextEdit, and laidOutBlocks counts blocks whose QTextLayout has lines. The tests check
 * that jumps lay out only a few blocks, that caret rectangles and hit tests agree, that laid-out
 * blocks tile without gaps, and that edits are laid out at once. They also cover painting,
 * widening in no-wrap mode, the richContentAdded hand-over to the full layout once lists, tables,
 * images or frames appear, and scrolling up without the text moving.
 */
#include "text/LazyTextLayout.h"

#include "PageFixture.h"
#include "TestWorld.h"

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>

namespace {

// Paragraphs of every kind a text file has: short lines, empty ones, long ones that wrap.
QString mixedText(int paragraphs) {
    // Empty is tested first. Row 31 is 3 mod 7 and also 1 mod 5, so it becomes an empty line, not
    // a long one.
    QStringList lines;
    for (int i = 0; i < paragraphs; ++i) {
        // A long row repeats "long N " 40 times: row 1 gives 7 × 40 = 280 characters, which wraps
        // in a 500-pixel view.
        if (i % 7 == 3) lines << QString();
        else if (i % 5 == 1) lines << QString("long %1 ").arg(i).repeated(40);
        else lines << QString("line %1").arg(i);
    }
    return lines.join('\n');
}

struct LazyEdit {
    QTextEdit edit;
    // The document is parented to the edit and the layout to the document, so one QTextEdit owns
    // the whole chain.
    QTextDocument* document = new QTextDocument(&edit);
    TLazyTextLayout* layout = new TLazyTextLayout(document);

    explicit LazyEdit(const QString& text) {
        document->setPlainText(text);
        // The layout is installed only after the text is set, and the edit receives the document
        // last.
        document->setDocumentLayout(layout);
        edit.setDocument(document);
        edit.resize(500, 300);
        edit.show();
        // Lets the show and the first layout pass happen before the test measures anything.
        QApplication::processEvents();
    }
    int laidOutBlocks() const {
        int count = 0;
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
            count += block.layout()->lineCount() > 0;
        return count;
    }
    void moveTo(int position) {
        QTextCursor cursor(document);
        cursor.setPosition(position);
        edit.setTextCursor(cursor);
        // Processing events lets the edit scroll the caret into view and lay out what became
        // visible.
        QApplication::processEvents();
    }
};

} // namespace

class TestLazyTextLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jumpingToTheEndLaysOutOnlyWhatIsShown();
    void positionsAndPointsAgree();
    void blocksTileOnceLaidOut();
    void editsAreLaidOutAtOnce();
    void drawsTextAndSelection();
    void unwrappedLinesWidenTheDocument();
    void richContentIsLeftToTheFullLayout();
    void pageHandsListsToTheFullLayout();
    void scrollingUpKeepsTheTextInPlace();
};

void TestLazyTextLayout::jumpingToTheEndLaysOutOnlyWhatIsShown() {
    LazyEdit lazy(mixedText(20000));
    // Out of 20000 blocks, fewer than 100 are laid out after opening.
    QVERIFY(lazy.laidOutBlocks() < 100);
    lazy.moveTo(lazy.document->characterCount() - 1);
    // Jumping to the end lays out only the blocks near it; the blocks in between stay untouched.
    QVERIFY(lazy.laidOutBlocks() < 200);
    const QRect caret = lazy.edit.cursorRect();
    QVERIFY2(lazy.edit.viewport()->rect().contains(caret), "the end is scrolled into view");
}

void TestLazyTextLayout::positionsAndPointsAgree() {
    LazyEdit lazy(mixedText(3000));
    // Jumping to the end first leaves most earlier blocks unlaid before the far positions are
    // visited.
    lazy.moveTo(lazy.document->characterCount() - 1);
    // Far and near places, in laid-out and estimated paragraphs alike.
    const QTextBlock wrapped = lazy.document->findBlockByNumber(1506);
    // Row 1506 is a long row: "long 1506 " × 40 = 400 characters, plus the separator that length()
    // counts, gives 401.
    QVERIFY(wrapped.length() > 400);
    // The positions are: the start, inside the first line, the start of the long block, 333
    // characters into its wrapped lines, a later block, and the position before the final
    // character.
    const QList<int> positions = {0,
                                  3,
                                  wrapped.position(),
                                  wrapped.position() + 333,
                                  lazy.document->findBlockByNumber(1508).position(),
                                  lazy.document->characterCount() - 2};
    for (const int position : positions) {
        lazy.moveTo(position);
        const QRect caret = lazy.edit.cursorRect();
        QVERIFY(lazy.edit.viewport()->rect().intersects(caret));
        // One pixel right of the caret's left edge and at its vertical middle, the hit test must
        // return the same position.
        const QPoint inside(caret.left() + 1, caret.center().y());
        QCOMPARE(lazy.edit.cursorForPosition(inside).position(), position);
    }
}

void TestLazyTextLayout::blocksTileOnceLaidOut() {
    LazyEdit lazy(mixedText(500));
    // The first block starts at the document margin. After that, each block must begin exactly
    // where the previous one ended.
    qreal bottom = lazy.document->documentMargin();
    for (QTextBlock block = lazy.document->firstBlock(); block.isValid(); block = block.next()) {
        const QRectF box = lazy.layout->blockBoundingRect(block);
        QCOMPARE(box.top(), bottom);
        QTextLayout* text = block.layout();
        const QTextLine last = text->lineAt(text->lineCount() - 1);
        // The box covers the last line and is less than one pixel taller than it.
        QVERIFY(box.height() >= last.y() + last.height());
        QVERIFY(box.height() < last.y() + last.height() + 1);
        bottom = box.bottom();
    }
    // The document height is the last block's bottom plus the margin at the end.
    QCOMPARE(lazy.layout->documentSize().height(), bottom + lazy.document->documentMargin());
    const QScrollBar* bar = lazy.edit.verticalScrollBar();
    // The scroll range plus one page equals the document height rounded to pixels.
    QCOMPARE(bar->maximum() + bar->pageStep(), qRound(lazy.layout->documentSize().height()));
}

void TestLazyTextLayout::editsAreLaidOutAtOnce() {
    LazyEdit lazy(mixedText(50));
    const QTextBlock block = lazy.document->findBlockByNumber(2);
    const qreal oneLine = lazy.layout->blockBoundingRect(block).height();
    QTextCursor cursor(block);
    // 60 copies of "more words " make 660 characters, enough to wrap to several lines.
    cursor.insertText(QString("more words ").repeated(60));
    // The block is checked without processing events, so the edit itself must lay it out.
    QVERIFY(block.layout()->lineCount() > 2);
    const QRectF box = lazy.layout->blockBoundingRect(block);
    QVERIFY(box.height() > 2 * oneLine);
    // The next block moves down to meet the taller one.
    QCOMPARE(lazy.layout->blockBoundingRect(block.next()).top(), box.bottom());
    // BlockUnderCursor also takes the separator before the block, so the whole block goes and 50
    // blocks become 49.
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
    QCOMPARE(lazy.document->blockCount(), 49);
    // The block that moves up into index 2 starts where the removed block did.
    QCOMPARE(lazy.layout->blockBoundingRect(lazy.document->findBlockByNumber(2)).top(), box.top());
}

void TestLazyTextLayout::drawsTextAndSelection() {
    LazyEdit lazy("first line of text\nsecond line of text\nthird");
    const QColor highlight = lazy.edit.palette().color(QPalette::Active, QPalette::Highlight);
    // Grabs the viewport as an image and counts the pixels the predicate accepts.
    auto count = [&](auto&& accept) {
        const QImage image = lazy.edit.viewport()->grab().toImage();
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) pixels += accept(image.pixelColor(x, y));
        return pixels;
    };
    const auto isHighlight = [&](const QColor& c) { return c == highlight; };
    // Dark pixels stand for glyphs. Light backgrounds have a lightness well above 100.
    const auto isInk = [&](const QColor& c) { return c.lightness() < 100; };
    QVERIFY(count(isInk) > 50);
    // Nothing is selected yet, so no pixel has the highlight colour.
    QCOMPARE(count(isHighlight), 0);
    // With focus, the selection is drawn in the active highlight colour that was read above.
    lazy.edit.setFocus();
    QTextCursor cursor(lazy.document);
    cursor.setPosition(5);
    // Positions 5 to 30 span the rest of the first line and most of the second.
    cursor.setPosition(30, QTextCursor::KeepAnchor);
    lazy.edit.setTextCursor(cursor);
    QApplication::processEvents();
    QVERIFY(count(isHighlight) > 100);
}

void TestLazyTextLayout::unwrappedLinesWidenTheDocument() {
    LazyEdit lazy(mixedText(40));
    lazy.edit.setLineWrapMode(QTextEdit::NoWrap);
    QApplication::processEvents();
    const QTextBlock wrapped = lazy.document->findBlockByNumber(1);
    QCOMPARE(wrapped.text().size() > 200, true);
    // Asking for the bounding rectangle makes the layout lay out block 1.
    lazy.layout->blockBoundingRect(wrapped);
    QCOMPARE(wrapped.layout()->lineCount(), 1);
    // The document must be wider than this unwrapped 280-character line, so a horizontal scroll
    // range appears.
    QVERIFY(lazy.layout->documentSize().width() > wrapped.layout()->lineAt(0).naturalTextWidth());
    QVERIFY(lazy.edit.horizontalScrollBar()->maximum() > 0);
}

void TestLazyTextLayout::richContentIsLeftToTheFullLayout() {
    // Each case adds one kind of rich content at block 1 through a cursor.
    struct Case {
        const char* name;
        void (*add)(QTextCursor&);
    };
    const Case cases[] = {
        {"list", [](QTextCursor& c) { c.createList(QTextListFormat::ListDisc); }},
        {"table", [](QTextCursor& c) { c.insertTable(2, 2); }},
        {"image", [](QTextCursor& c) { c.insertImage(QStringLiteral("picture.png")); }},
        {"frame", [](QTextCursor& c) { c.insertFrame(QTextFrameFormat()); }},
    };
    for (const Case& test : cases) {
        LazyEdit lazy("one\ntwo\nthree");
        // A plain three-line document is still drawn by the lazy layout.
        QVERIFY(TLazyTextLayout::Draws(*lazy.document));
        QSignalSpy spy(lazy.layout, &TLazyTextLayout::richContentAdded);
        QTextCursor plain(lazy.document->findBlockByNumber(1));
        plain.insertText("more ");
        // Plain text inserted into a block does not count as rich content.
        QCOMPARE(spy.count(), 0);
        QTextCursor cursor(lazy.document->findBlockByNumber(1));
        test.add(cursor);
        QVERIFY2(spy.count() >= 1, test.name);
        // Once rich content is added, Draws reports false for the document.
        QVERIFY2(!TLazyTextLayout::Draws(*lazy.document), test.name);
    }
}

void TestLazyTextLayout::pageHandsListsToTheFullLayout() {
    TestWorld world;
    const QString path = world.file("big.txt", mixedText(3000).toUtf8());
    PageFixture f;
    f.window.show();
    f.page->LoadDocument(path, "big.txt", world.path());
    QTextDocument* document = f.view()->document();
    // A large plain text file is loaded with the lazy layout.
    QVERIFY(qobject_cast<TLazyTextLayout*>(document->documentLayout()));
    const QString text = document->toPlainText();
    const int end = document->characterCount() - 1;
    // Selecting the last three characters scrolls far down before the layout is switched.
    f.select(end - 3, end);
    QApplication::processEvents();
    const int scrolled = f.view()->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    f.page->FormatBar->BulletsButton->click();
    QApplication::processEvents();
    // The same document object is kept, and only its layout is replaced by the full one.
    QCOMPARE(f.view()->document(), document);
    QVERIFY(!qobject_cast<TLazyTextLayout*>(document->documentLayout()));
    QVERIFY(document->lastBlock().textList());
    // Text, selection and scroll position all survive the switch, and the change marks the page
    // modified.
    QCOMPARE(document->toPlainText(), text);
    QCOMPARE(f.view()->textCursor().anchor(), end - 3);
    QCOMPARE(f.view()->textCursor().position(), end);
    QVERIFY(f.view()->verticalScrollBar()->value() > 0);
    QCOMPARE(f.panel(0), QString("Modified"));

    // Undo removes the list, and the document stays editable afterwards.
    f.view()->undo();
    QVERIFY(!document->lastBlock().textList());
    f.type("x");
    QVERIFY(document->toPlainText().endsWith("x"));
}

void TestLazyTextLayout::scrollingUpKeepsTheTextInPlace() {
    // Paragraphs of uneven lengths, so the estimated heights are off.
    QStringList paragraphs;
    for (int i = 0; i < 4000; ++i)
        paragraphs << QString("word%1 ").arg(i).repeated(10 + (i * 37) % 90);
    TestWorld world;
    const QString path = world.file("prose.txt", paragraphs.join('\n').toUtf8());
    PageFixture f;
    f.window.show();
    f.page->LoadDocument(path, "prose.txt", world.path());
    f.caret(f.view()->document()->characterCount() - 1);
    QApplication::processEvents();
    QScrollBar* bar = f.view()->verticalScrollBar();
    // The caret at the end puts the view more than 20000 pixels down.
    QVERIFY(bar->value() > 20000);
    // Each scroll up shows the text of the view before exactly as much lower, however the
    // heights above it changed on the way.
    constexpr int kStep = 200;
    // 100 steps of 200 pixels add up to 20000, so the bar never reaches its top and every step
    // really moves.
    for (int step = 0; step < 100; ++step) {
        const int shown = f.view()->cursorForPosition(QPoint(10, 10)).position();
        bar->setValue(bar->value() - kStep);
        QApplication::processEvents();
        QCOMPARE(f.view()->cursorForPosition(QPoint(10, 10 + kStep)).position(), shown);
    }
}

QTEST_MAIN(TestLazyTextLayout)
#include "tst_lazytextlayout.moc"
