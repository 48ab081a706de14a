#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

/// A piece of HTML to put at the caret, and where the caret goes: `back` characters back
/// from the end of the inserted text (0 leaves it after the text).
struct TSnippet {
    QString text;
    int back = 0;
};

/// One tag button of the source sheet's palette.
struct TTagButton {
    const char* sheet;   ///< "General", "Fonts", "Format", "Tables", "Frames", "Controls"
    const char* name;    ///< object name
    const char* caption; ///< empty for the buttons that show a picture
    const char* hint;
    TSnippet snippet;
};

/// The palette's sheets in tab order.
QStringList TagSheets();
/// Every button that inserts a fixed snippet, by sheet in tab order.
const QList<TTagButton>& TagButtons();
/// The drop-down list snippet of HDropLabel: seven lines joined by line breaks.
QString DropListSnippet();
/// StrHolder1's five table lines (table, row, cell, end of row, end of table).
const QStringList& TableHolderLines();

/// "#" and two upper-case hexadecimal digits each for red, green and blue.
QString ColorText(const QColor& color);

/// The five colours of a new page, in the dialog's order.
struct TPageColors {
    QColor background{192, 192, 192};
    QColor text{0, 0, 0};
    QColor link{0, 0, 255};
    QColor visited{128, 0, 128};
    QColor active{255, 0, 0};
};

/// A whole new page and the caret's place in it (an offset).
struct TNewPage {
    QString text;
    int caret = 0;
};
/// The page skeleton of "New HTML Setup": lines joined by '\n', the text ends with a line
/// break; the caret stands at the start of the second of the three empty lines in the body.
TNewPage NewPageText(const QString& title, const TPageColors& colors);

/// The choices of "Table Setup", as the boxes show them.
struct TTableChoices {
    QString rows = QStringLiteral("1");
    QString columns = QStringLiteral("1");
    int pageWidth = 80;
    int border = 1;
    int padding = 1;
    int spacing = 1;
    QString align = QStringLiteral("Left");
    QString cellAlign = QStringLiteral("Center");
    QString cellVAlign = QStringLiteral("Middle");
    QColor background = Qt::white;
};
/// The table line built from the choices.
QString TableLine(const TTableChoices& choices);
/// The cell line built from the choices (four spaces first).
QString CellLine(const TTableChoices& choices);
/// The table's lines top to bottom: the table line, then, when rows and columns are each
/// one of "1" to "4", the rows with their cells and "</TABLE>".
QStringList TableLines(const TTableChoices& choices);

/// The source address of "Insert Image": only the file's name unless `useDirectory`.
QString ImageSource(const QString& fileName, bool useDirectory);
/// The image paragraph of "Insert Image".
QString ImageSnippet(const QString& source, const QString& altText);
/// The mail link of "Email Address", the caret before "</A>".
TSnippet EmailSnippet(const QString& address);
