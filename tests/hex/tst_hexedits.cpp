/*
 * Qt tests for THexDocument's edits, namely byte changes, insertion, removal, replacement and
 * appending. They also cover the undo record each edit writes, the 100-record limit and the
 * per-byte marks left by typing. Other tests check how undo restores content, caret, caret area
 * and selection. init and cleanup give each test its own TestWorld and document, and load fills
 * the document from a file named doc.bin. Cells are {column, row}; at 16 bytes per line, column 2
 * + 2 × n is the high nibble of byte n in the row and 35 + n is its text cell.
 */
#include "hex/HexDocument.h"

#include "base/KorError.h"

#include "HexFixtures.h"
#include "TestWorld.h"

#include <QSignalSpy>
#include <QTest>

using hexgrid::Cell;

// Every edit, its undo record and its undo.
class TestHexEdits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void typingTheSameValueRecordsNothing();
    void recordLengthsOfASequence();
    void hundredAndFirstRecordDropsTheOldest();
    void undoingTheOnlyChange();
    void pasteWithoutSelection();
    void pasteOverSelection();
    void pasteOverTailSelection();
    void deleteSelection();
    void deleteOnEmptyDocumentDoesNothing();
    void clearThenAppendOneByte();
    void insertIntoEmptyDocument();
    void insertArguments();
    void marksFollowTyping();
    void undoRestoresCaretAreaAndSelection();
    void widthChangeKeepsCaretAndSelection();
    void saveDiscardsUndo();

private:
    // Writes bytes to doc.bin in the world and loads it, so each test starts from an unmodified,
    // writable file.
    void load(const QByteArray& bytes);

    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<THexDocument> m_doc;
};

void TestHexEdits::init() {
    m_world = std::make_unique<TestWorld>();
    m_doc = std::make_unique<THexDocument>();
}

// The document goes before the world, so it closes its working copy while the world's folders
// still exist.
void TestHexEdits::cleanup() {
    m_doc.reset();
    m_world.reset();
}

void TestHexEdits::load(const QByteArray& bytes) {
    m_doc->setFileName(m_world->file("doc.bin", bytes));
    QVERIFY(m_doc->LoadFromFile());
}

// Writing a byte's own value is not an edit: it leaves no record, signal, modification or mark.
void TestHexEdits::typingTheSameValueRecordsNothing() {
    load("abc");
    QCoreApplication::processEvents();
    QSignalSpy spy(m_doc.get(), &THexDocument::OnStateChanged);
    m_doc->ChangeByte('b', 'b', 0, 4, 1);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
    QVERIFY(!m_doc->Modified());
    QVERIFY(!m_doc->CanUndo());
    QVERIFY(m_doc->undoLog().bytes().isEmpty());
    QVERIFY(!m_doc->isMarked(1));
}

// Each record is 37 fixed bytes plus the old bytes it stores; a byte change, an insert and an
// append each take 38.
void TestHexEdits::recordLengthsOfASequence() {
    load("0123456789");
    m_doc->ChangeByte('0', 'X', 0, 2, 0); // 38
    m_doc->InsertBuffer("ab", 2, 5);      // 38
    selectBytes(*m_doc, 1, 3);
    m_doc->DeleteSelection(); // 3 + 37
    selectBytes(*m_doc, 2, 5);
    m_doc->ReplaceSelection("zz", 2); // 4 + 37
    m_doc->AppendBuffer("!!!", 3);    // 38
    QCOMPARE(recordLengths(*m_doc), (QList<int>{38, 38, 40, 41, 38}));
    const QByteArray& log = m_doc->undoLog().bytes();
    QCOMPARE(log.size(), 38 + 38 + 40 + 41 + 38);
    // Headers: kind, old mark, was modified; then the position and counts.
    QCOMPARE(log.mid(0, 3).toHex(), QByteArray("000000"));
    // Offsets 38, 76, 116 and 157 are the running sums of the record sizes.
    QCOMPARE(log.mid(38, 3).toHex(), QByteArray("020001"));
    QCOMPARE(log.mid(76, 3).toHex(), QByteArray("010001"));
    QCOMPARE(log.mid(116, 3).toHex(), QByteArray("030001"));
    QCOMPARE(log.mid(157, 3).toHex(), QByteArray("040001"));
    // The removal stores the removed bytes "123"; the replacement its four old bytes.
    QCOMPARE(log.mid(76 + 33, 3), QByteArray("123"));
    // The twelve bytes at offset 21 of the replacement record read as the little-endian 32-bit
    // values 2, 2 and 4.
    QCOMPARE(log.mid(116 + 21, 12).toHex(), QByteArray("020000000200000004000000"));
    QCOMPARE(log.mid(116 + 33, 4), QByteArray("ab56"));
    QCOMPARE(contents(*m_doc), QByteArray("X4zz789!!!"));
    QCOMPARE(m_doc->UndoDescription(), QString("Append buffer"));
    const QStringList descriptions = {"Replace selection", "Byte(s) removed", "Insert Buffer",
                                      "Byte changed", "No Undo"};
    const QList<QByteArray> states = {"X4zz789", "X4ab56789", "X1234ab56789", "X123456789",
                                      "0123456789"};
    // Each Undo takes back the newest record, and the description then names the record below it.
    for (int i = 0; i < states.size(); ++i) {
        m_doc->Undo();
        QCOMPARE(contents(*m_doc), states[i]);
        QCOMPARE(m_doc->UndoDescription(), descriptions[i]);
    }
    QVERIFY(!m_doc->Modified());
}

// 101 changes overflow the 100-record log, so the record for byte 0 is dropped and that change can
// no longer be undone.
void TestHexEdits::hundredAndFirstRecordDropsTheOldest() {
    const QByteArray original(101, 'a');
    load(original);
    for (int i = 0; i < 101; ++i)
        m_doc->ChangeByte('a', 'b', i / 16, 2 + 2 * (i % 16), i);
    QCOMPARE(m_doc->undoLog().count(), 100);
    QCOMPARE(m_doc->undoLog().bytes().size(), 100 * 38);
    for (int i = 0; i < 100; ++i) {
        QVERIFY(m_doc->CanUndo());
        m_doc->Undo();
    }
    QVERIFY(!m_doc->CanUndo());
    QCOMPARE(m_doc->UndoDescription(), QString("No Undo"));
    QByteArray expected = original;
    expected[0] = 'b'; // its record was dropped
    QCOMPARE(contents(*m_doc), expected);
    QVERIFY(m_doc->Modified()); // the oldest remaining record was made on a modified document
    m_doc->Undo();              // nothing left: no change
    QCOMPARE(contents(*m_doc), expected);
}

// Undoing the only change also clears the modified flag, the byte's mark and the log itself.
void TestHexEdits::undoingTheOnlyChange() {
    load("hello");
    m_doc->ChangeByte('e', 'a', 0, 4, 1);
    QVERIFY(m_doc->Modified());
    QVERIFY(m_doc->isMarked(1));
    QCOMPARE(m_doc->UndoDescription(), QString("Byte changed"));
    m_doc->Undo();
    QCOMPARE(contents(*m_doc), QByteArray("hello"));
    QVERIFY(!m_doc->Modified());
    QVERIFY(!m_doc->CanUndo());
    QCOMPARE(m_doc->UndoDescription(), QString("No Undo"));
    QVERIFY(!m_doc->isMarked(1));
    QVERIFY(m_doc->undoLog().bytes().isEmpty());
}

void TestHexEdits::pasteWithoutSelection() {
    load("abcdef");
    m_doc->moveCaret({8, 0}); // byte 3
    m_doc->ChangeByte('e', 'E', 0, 10, 4);
    QVERIFY(m_doc->isMarked(4));
    // With no selection, ReplaceSelection inserts at the caret and selects the inserted bytes:
    // "XY" at byte 3 gives the selection 3..4.
    m_doc->ReplaceSelection("XY", 2);
    QCOMPARE(contents(*m_doc), QByteArray("abcXYdEf"));
    QCOMPARE(m_doc->CaretPosition(), 3);
    QCOMPARE(m_doc->SelStart(), 3);
    QCOMPARE(m_doc->SelEnd(), 4);
    QCOMPARE(m_doc->SelAnchor(), 3);
    QCOMPARE(m_doc->UndoDescription(), QString("Insert Buffer"));
    // Marks from the insertion point on are dropped, so the mark of the 'e' at byte 4 does not
    // follow it to byte 6.
    for (int i = 0; i < 8; ++i)
        QVERIFY2(!m_doc->isMarked(i), qPrintable(QString::number(i)));
    m_doc->Undo();
    QCOMPARE(contents(*m_doc), QByteArray("abcdEf"));
    // Undo leaves no selection and keeps the caret at 3.
    QCOMPARE(m_doc->SelCount(), 0);
    QCOMPARE(m_doc->CaretPosition(), 3);
}

void TestHexEdits::pasteOverSelection() {
    load("abcdefgh");
    selectBytes(*m_doc, 2, 4);
    QCOMPARE(m_doc->SelCount(), 3);
    // Replacing the three bytes 2..4 with one byte leaves the one-byte selection 2..2, with no
    // mark on it.
    m_doc->ReplaceSelection("Z", 1);
    QCOMPARE(contents(*m_doc), QByteArray("abZfgh"));
    QCOMPARE(m_doc->SelStart(), 2);
    QCOMPARE(m_doc->SelEnd(), 2);
    QCOMPARE(m_doc->CaretPosition(), 2);
    QCOMPARE(m_doc->UndoDescription(), QString("Replace selection"));
    QVERIFY(!m_doc->isMarked(2));
    // Undo restores the old selection with the anchor at 2 and the caret at its end, 4.
    m_doc->Undo();
    QCOMPARE(contents(*m_doc), QByteArray("abcdefgh"));
    QCOMPARE(m_doc->SelStart(), 2);
    QCOMPARE(m_doc->SelEnd(), 4);
    QCOMPARE(m_doc->SelAnchor(), 2);
    QCOMPARE(m_doc->CaretPosition(), 4);
}

void TestHexEdits::pasteOverTailSelection() {
    load("0123456789");
    selectBytes(*m_doc, 7, 9);
    // The three tail bytes 7..9 become two, so the selection shrinks to 7..8 and the document to 9
    // bytes.
    m_doc->ReplaceSelection("ab", 2);
    QCOMPARE(contents(*m_doc), QByteArray("0123456ab"));
    QCOMPARE(m_doc->SelStart(), 7);
    QCOMPARE(m_doc->SelEnd(), 8);
    QCOMPARE(m_doc->CaretPosition(), 7);
}

void TestHexEdits::deleteSelection() {
    load("abcdefgh");
    // Column 6 is the high nibble of byte 2; with no selection, delete removes the byte under the
    // caret.
    m_doc->moveCaret({6, 0}); // byte 2
    m_doc->DeleteSelection();
    QCOMPARE(contents(*m_doc), QByteArray("abdefgh"));
    QCOMPARE(m_doc->CaretPosition(), 2);
    QCOMPARE(m_doc->UndoDescription(), QString("Byte(s) removed"));
    // Anchor 5, caret 3: deleting bytes 3..5 ("efg") leaves the caret at the start of the removed
    // range.
    selectBytes(*m_doc, 5, 3);
    m_doc->DeleteSelection();
    QCOMPARE(contents(*m_doc), QByteArray("abdh"));
    QCOMPARE(m_doc->SelCount(), 0);
    QCOMPARE(m_doc->CaretPosition(), 3);
    m_doc->moveCaret({2 + 2 * 3, 0}); // the last byte
    m_doc->DeleteSelection();
    QCOMPARE(contents(*m_doc), QByteArray("abd"));
    QCOMPARE(m_doc->CaretPosition(), 2); // back onto the new last byte
    // Two undos restore "abdefgh" together with the backwards selection, the anchor still at 5.
    m_doc->Undo();
    m_doc->Undo();
    QCOMPARE(contents(*m_doc), QByteArray("abdefgh"));
    QCOMPARE(m_doc->SelStart(), 3);
    QCOMPARE(m_doc->SelEnd(), 5);
    QCOMPARE(m_doc->SelAnchor(), 5);
}

void TestHexEdits::deleteOnEmptyDocumentDoesNothing() {
    // An empty document has no byte to delete or change, so neither call creates a record.
    m_doc->DeleteSelection();
    QCOMPARE(m_doc->DataSize(), 0);
    QVERIFY(!m_doc->CanUndo());
    QVERIFY(!m_doc->Modified());
    m_doc->ChangeByte(0, 1, 0, 2, 0); // typing is refused too
    QVERIFY(!m_doc->CanUndo());
}

void TestHexEdits::clearThenAppendOneByte() {
    load("something");
    // Clear also drops the file name.
    m_doc->Clear();
    QVERIFY(m_doc->FileName().isEmpty());
    QCOMPARE(m_doc->DataSize(), 0);
    m_doc->AppendBuffer("\x7f", 1);
    QCOMPARE(contents(*m_doc), QByteArray("\x7f"));
    QCOMPARE(m_doc->SelStart(), 0);
    QCOMPARE(m_doc->SelEnd(), 0);
    // SelEnd is inclusive: start 0 and end 0 select one byte, the one just appended.
    QCOMPARE(m_doc->SelCount(), 1);
    QCOMPARE(m_doc->CaretPosition(), 0);
    QVERIFY(m_doc->Modified());
    m_doc->Undo();
    QCOMPARE(m_doc->DataSize(), 0);
    QVERIFY(!m_doc->Modified());
}

void TestHexEdits::insertIntoEmptyDocument() {
    // Inserting into an empty document selects the new bytes 0..2. A later insert at position 3,
    // equal to the size, is allowed and leaves that selection alone.
    m_doc->InsertBuffer("new", 3, 0);
    QCOMPARE(contents(*m_doc), QByteArray("new"));
    QCOMPARE(m_doc->SelStart(), 0);
    QCOMPARE(m_doc->SelEnd(), 2);
    m_doc->InsertBuffer("++", 2, 3); // at the end; the caret is elsewhere
    QCOMPARE(contents(*m_doc), QByteArray("new++"));
    QCOMPARE(m_doc->SelEnd(), 2);
}

void TestHexEdits::insertArguments() {
    load("abc");
    // Positions past the size or below zero throw. Zero-length inserts and appends change nothing
    // and record nothing.
    QVERIFY_THROWS_EXCEPTION(KorError, m_doc->InsertBuffer("x", 1, 4));
    QVERIFY_THROWS_EXCEPTION(KorError, m_doc->InsertBuffer("x", 1, -1));
    m_doc->InsertBuffer("x", 0, 1);
    m_doc->AppendBuffer("x", 0);
    QCOMPARE(contents(*m_doc), QByteArray("abc"));
    QVERIFY(!m_doc->CanUndo());
}

void TestHexEdits::marksFollowTyping() {
    load("0123456789");
    m_doc->ChangeByte('2', 'a', 0, 6, 2);
    m_doc->ChangeByte('8', 'b', 0, 18, 8);
    // Byte 2 is typed a second time, so this record stores the mark the byte already had and undo
    // keeps it set.
    m_doc->ChangeByte('a', 'c', 0, 6, 2);
    QVERIFY(m_doc->isMarked(2));
    QVERIFY(m_doc->isMarked(8));
    m_doc->Undo(); // restores the mark the byte had: set
    QVERIFY(m_doc->isMarked(2));
    m_doc->InsertBuffer("--", 2, 5); // marks from the insertion on are gone
    QVERIFY(m_doc->isMarked(2));
    QVERIFY(!m_doc->isMarked(8));
    // Byte 10 now holds the old byte 8, and the mark did not move with it.
    QVERIFY(!m_doc->isMarked(10));
    m_doc->AppendBuffer("z", 1);
    QVERIFY(!m_doc->isMarked(12));
    m_doc->Clear();
    m_doc->AppendBuffer("q", 1);
    QVERIFY(!m_doc->isMarked(0));
}

// Undo puts the caret back in the area where it was when the record was made, hex or text.
void TestHexEdits::undoRestoresCaretAreaAndSelection() {
    load(countingBytes(40));
    m_doc->moveCaret({35 + 3, 1}); // text cell of byte 19
    QVERIFY(m_doc->caretInText());
    selectBytes(*m_doc, 20, 24);
    QVERIFY(m_doc->caretInText());
    m_doc->DeleteSelection();
    QCOMPARE(m_doc->caret(), (Cell{35 + 4, 1})); // the old start's text cell
    m_doc->moveCaret({7, 0});                    // low nibble of byte 2
    m_doc->ChangeByte(2, 0x22, 0, 7, 2);
    m_doc->moveCaret({2, 0});
    m_doc->Undo();
    // The first undo returns the caret from {2, 0} to the low-nibble cell it had while typing.
    QCOMPARE(m_doc->caret(), (Cell{7, 0}));
    m_doc->Undo();
    QCOMPARE(m_doc->caret(), (Cell{35 + 8, 1})); // text cell of byte 24, where the caret was
    QCOMPARE(m_doc->SelStart(), 20);
    QCOMPARE(m_doc->SelEnd(), 24);
    QCOMPARE(contents(*m_doc), countingBytes(40));
}

void TestHexEdits::widthChangeKeepsCaretAndSelection() {
    load(countingBytes(200));
    // The caret ends on byte 70. At 64 per line that is row 1, byte 6, high nibble column 2 + 2 ×
    // 6 = 14, and 200 bytes need 4 rows.
    selectBytes(*m_doc, 40, 70);
    QCOMPARE(m_doc->CaretPosition(), 70);
    m_doc->setBytesPerLine(64);
    QCOMPARE(m_doc->CaretPosition(), 70);
    QCOMPARE(m_doc->caret(), (Cell{2 + 2 * 6, 1}));
    QCOMPARE(m_doc->SelStart(), 40);
    QCOMPARE(m_doc->SelEnd(), 70);
    QCOMPARE(m_doc->SelAnchor(), 40);
    QCOMPARE(m_doc->rowCount(), 4);
    // Text cells start at 2 × 64 + 3 = 131, so column 136 is byte 5 of row 2, that is byte 133.
    m_doc->moveCaret({2 * 64 + 3 + 5, 2}); // text cell of byte 133
    m_doc->setBytesPerLine(16);
    // Back at 16 per line, byte 133 is row 8, offset 5, so the caret stays in the text area at
    // column 40.
    QCOMPARE(m_doc->caret(), (Cell{35 + 5, 8}));
}

// Saving empties the undo log and clears the marks, so Undo then does nothing, yet the document
// still takes further edits and saves.
void TestHexEdits::saveDiscardsUndo() {
    load("abc");
    m_doc->ChangeByte('a', 'A', 0, 2, 0);
    QVERIFY(m_doc->SaveToFile());
    QVERIFY(!m_doc->CanUndo());
    QVERIFY(!m_doc->isMarked(0));
    m_doc->Undo();
    QCOMPARE(contents(*m_doc), QByteArray("Abc"));
    m_doc->ChangeByte('b', 'B', 0, 4, 1); // still open on the same working copy
    QVERIFY(m_doc->SaveToFile());
    QCOMPARE(readFile(m_doc->FileName()), QByteArray("ABc"));
}

QTEST_GUILESS_MAIN(TestHexEdits)
#include "tst_hexedits.moc"
