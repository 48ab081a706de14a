/*
 * Inserts HTML text into an editor's QTextDocument without any widget. It can place a snippet at
 * the caret, insert a line before a given line number, or insert a block of whole lines and move
 * the caret into the first table cell among them. HoldsLines reports whether a document contains
 * any text line.
 */
#include "html/SourceEdits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void InsertSnippet(QTextCursor& caret, const TSnippet& snippet) {
    // Moving only the position collapses the selection onto its start. The selected text stays in
    // place and ends up after the snippet.
    caret.setPosition(caret.selectionStart());
    caret.insertText(snippet.text);
    // The caret steps back from the snippet's end. For "<B></B>" with back 4, it ends between the
    // tags. Clamping keeps the position from going below 0.
    caret.setPosition(std::max(0, caret.position() - snippet.back));
}

int InsertLineBefore(QTextDocument& document, int line, const QString& text) {
    QTextCursor cursor(&document);
    const QTextBlock block = document.findBlockByNumber(line);
    if (block.isValid()) {
        cursor.setPosition(block.position());
        cursor.insertText(text + u'\n');
        // The returned offset is just past the inserted line break, which is the start of the
        // original line that has moved down.
        return cursor.position();
    }
    const QTextBlock last = document.lastBlock();
    // When the line number is past the end and the last line is empty, the start of that line is
    // returned and nothing is inserted.
    if (last.text().isEmpty()) return last.position();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u'\n' + text);
    return cursor.position();
}

void InsertLinesAndEnterCell(QTextCursor& caret, const QStringList& lines) {
    QTextDocument& document = *caret.document();
    const int line = caret.block().blockNumber();
    // The edit block turns all the insertions into one undo step.
    caret.beginEditBlock();
    int end = caret.position();
    // Each line is inserted before the same line number, so inserting from last to first leaves
    // them in top-to-bottom order. end keeps the offset returned for lines[0].
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        end = InsertLineBefore(document, line, lines[i]);
    caret.endEditBlock();
    caret.setPosition(end);
    for (QTextBlock block = document.findBlockByNumber(line);
         block.isValid() && block.blockNumber() < line + lines.size(); block = block.next()) {
        const int cell = int(block.text().indexOf(QStringLiteral("</TD>")));
        if (cell >= 0) {
            caret.setPosition(block.position() + cell);
            return;
        }
    }
}

bool HoldsLines(const QTextDocument& document) {
    // Examples: "" gives false, "a" gives true and "a\n" gives true, because it has two blocks.
    return !document.isEmpty() &&
           (document.blockCount() > 1 || !document.firstBlock().text().isEmpty());
}
