#pragma once

#include "html/HtmlSnippets.h"

#include <QStringList>

class QTextCursor;
class QTextDocument;

/// Insertion into the HTML source at the caret, without widgets: the tag buttons and the
/// snippet dialogs use these on the editor's document.

/// Collapses the selection to its start (the selected text stays, after the snippet),
/// inserts the snippet and moves the caret `back` characters back from its end.
void InsertSnippet(QTextCursor& caret, const TSnippet& snippet);

/// Puts `text` and a line break at the start of line `line`; when that line does not
/// exist, appends a line break and the text after the last line unless it is empty.
/// Returns the offset just after the inserted text.
int InsertLineBefore(QTextDocument& document, int line, const QString& text);

/// Inserts whole lines (top to bottom) before the caret's line, then puts the caret
/// before the first "</TD>" among them, or after them when there is none.
void InsertLinesAndEnterCell(QTextCursor& caret, const QStringList& lines);

/// True when the document holds at least one line, a final empty line not counted.
bool HoldsLines(const QTextDocument& document);
