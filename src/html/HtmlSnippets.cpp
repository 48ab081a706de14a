/*
 * Builds the HTML text that the source editor inserts: the palette's fixed snippets grouped by
 * sheet, the drop-down list and table holder lines, colour text, and the strings made from the
 * new-page, table, image and mail dialog choices. The button list and the holder lines are
 * function-local statics, built on the first call and then handed out by reference. Each snippet
 * pairs its text with a `back` count of characters from its end, which is where the caret lands.
 * NewPageText gives an absolute caret offset instead. TableLines reuses the holder's row and end
 * lines around cells built by CellLine.
 */
#include "html/HtmlSnippets.h"

QStringList TagSheets() {
    // The order here is the tab order, and each button's sheet string must match one of these
    // names exactly, or that button is put on no sheet.
    return {"General", "Fonts", "Format", "Tables", "Frames", "Controls"};
}

QString DropListSnippet() {
    // The result is seven lines joined without a trailing break. The HDropBut caret offset is
    // computed from where the first "<OPTION>" sits in this text.
    QStringList lines{QStringLiteral("<SELECT NAME=\"variable name\">")};
    // Five empty OPTION lines. Changing this count changes the drop-list text and with it the
    // caret offset derived from it.
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral("<OPTION>");
    lines << QStringLiteral("</SELECT>");
    return lines.join(u'\n');
}

const QStringList& TableHolderLines() {
    // Callers slice this list by position: 1 is the row start, 3 the row end and 4 the table end.
    // The cell line keeps the same ten leading spaces as the HTdBut snippet.
    static const QStringList lines{
        "<TABLE CELLPADDING=1 CELLSPACING=1 WIDTH=80% BORDER=1\"\" BGCOLOR=\"#ffffff\">", "<TR>",
        "          <TD></TD>", "</TR>", "</TABLE>"};
    return lines;
}

const QList<TTagButton>& TagButtons() {
    // The drop-list text is 84 characters long and its first "<OPTION>" ends at offset 38, so the
    // button's back is 84 - 38 = 46. That leaves the caret right after the first OPTION tag.
    static const QString drop = DropListSnippet();
    // Each back counts characters from the snippet's end. "<HTML></HTML>" with 7 puts the caret
    // before "</HTML>", and "<!--  -->" with 4 puts it between the two spaces. Zero leaves it
    // after single tags such as "<BR>".
    static const QList<TTagButton> buttons = {
        {"General", "HComBut", "Ct", "Comment", {"<!--  -->", 4}},
        {"General", "HHLineBut", "Rul", "Horizontal rule", {"<HR WIDTH=\"90%\" ALIGN=CENTER>", 0}},
        {"General", "HBreakBut", "BR", "Break", {"<BR>", 0}},
        {"General", "HParBut", "P", "Paragraph", {"<P>", 0}},
        {"General", "HHTMBut", "Htm", "HTML tags", {"<HTML></HTML>", 7}},
        {"General", "HHdBut", "Hd", "HEAD tags", {"<HEAD></HEAD>", 7}},
        {"General", "HTleBut", "Ttl", "TITLE Tags", {"<TITLE></TITLE>", 8}},
        {"General", "HBodBut", "Bd", "BODY tags", {"<BODY></BODY>", 7}},
        {"General", "HLBut", "Bl", "Base link", {"<A HREF=\"\"></A>", 4}},
        {"General", "HLdBut", "Bm", "Bookmark link", {"<A HREF=\"#link\"></A>", 4}},
        {"General", "HLrBut", "Br", "Bookmark reference", {"<A NAME=\"link\"></A>", 4}},
        {"Fonts",
         "HFontBut",
         "Fn",
         "New font",
         {"<FONT SIZE=\"1\" COLOR=\"#000000\" FACE=\"Times New Roman\"></FONT>", 7}},
        {"Fonts", "HFColorBut", "Fc", "Font color", {"<FONT COLOR=#000000></FONT>", 7}},
        {"Fonts", "HfPlusBut", "F+", "Bigger font", {"<FONT SIZE=+1></FONT>", 7}},
        {"Fonts", "HfMinBut", "F-", "Smaller font", {"<FONT SIZE=-1></FONT>", 7}},
        {"Fonts", "HH1", "H1", "Heading 1", {"<H1></H1>", 5}},
        {"Fonts", "HH2", "H2", "Heading 2", {"<H2></H2>", 5}},
        {"Fonts", "HH3", "H3", "Heading 3", {"<H3></H3>", 5}},
        {"Fonts", "HH4", "H4", "Heading 4", {"<H4></H4>", 5}},
        {"Fonts", "HH5", "H5", "Heading 5", {"<H5></H5>", 5}},
        {"Fonts", "HH6", "H6", "Heading 6", {"<H6></H6>", 5}},
        {"Fonts", "HBFSBut", "Fb", "Font base sizeBase font size", {"<BASEFONT SIZE=\"\">", 2}},
        {"Format", "HEmBut", "Em", "Emphasis", {"<EM></EM>", 5}},
        {"Format", "HSBut", "S", "Strong", {"<STRONG></STRONG>", 9}},
        {"Format", "HPreBut", "Pre", "Preformatted text", {"<PRE></PRE>", 6}},
        {"Format", "HstrBut", "Str", "Strikeout text", {"<S></S>", 4}},
        {"Format", "HSupBut", "Sup", "Superscript", {"<SUP></SUP>", 6}},
        {"Format", "HSubBut", "Sub", "Subscript", {"<SUB></SUB>", 6}},
        {"Format", "HBldBut", "", "Bold", {"<B></B>", 4}},
        {"Format", "HItaBut", "", "Italic", {"<I></I>", 4}},
        {"Format", "HUndBut", "", "Underline", {"<U></U>", 4}},
        {"Format", "HCenBut", "", "Center align", {"<CENTER></CENTER>", 9}},
        {"Format", "HRAlignBut", "", "Right align", {"<P ALIGN=RIGHT>", 0}},
        {"Format", "HTTBut", "TT", "Teletype", {"<TT></TT>", 5}},
        {"Tables", "HTBut", "T", "<TABLE></TABLE>", {"<TABLE></TABLE>", 8}},
        {"Tables", "HThBut", "Th", "<TH></TH>", {"<TH></TH>", 5}},
        {"Tables", "HTcBut", "Tc", "<CAPTION></CAPTION>", {"<CAPTION></CAPTION>", 10}},
        {"Tables", "HTrBut", "Tr", "<TR></TR>", {"<TR></TR>", 5}},
        {"Tables", "HTdBut", "Td", "<TD></TD>", {"          <TD></TD>", 5}},
        {"Frames",
         "HFrDefBut",
         "Def",
         "Frame definition",
         {"<FRAME SRC=\"\" NAME=\"\" MARGINWIDTH=\"\" MARGINHEIGHT=\"\" SCROLLING=\"AUTO\" "
          "BORDER=\"1\">",
          0}},
        {"Frames", "HFrTarBut", "Tg", "Target frame", {"<A HREF=\"\" TARGET=\"\"></A>", 4}},
        {"Frames", "HNoFrBut", "Nf", "NOFRAMES tags", {"<NOFRAMES></NOFRAMES>", 11}},
        {"Frames", "HFrSetBut", "Fs", "FRAMESET tags", {"<FRAMESET></FRAMESET>", 11}},
        {"Frames", "HFrBut", "Fr", "FRAME tags", {"<FRAME></FRAME>", 8}},
        {"Frames",
         "HFColBut",
         "Col",
         "Column frameset",
         {"<FRAMESET COLS=\"20%,*\"></FRAMESET>", 11}},
        {"Frames", "HFRowBut", "Row", "Row frameset", {"<FRAMESET ROWS=\"20%,*\"></FRAMESET>", 11}},
        {"Controls",
         "HCheckBut",
         "Ch",
         "Checkbox control",
         {"<INPUT TYPE=\"checkbox\" NAME=\"var name\" VALUE=\"default value\">", 0}},
        {"Controls",
         "HRadioBut",
         "Ra",
         "Radio control",
         {"<INPUT TYPE=\"radio\" NAME=\"var name\" VALUE=\"default value\">", 0}},
        {"Controls",
         "HHidBut",
         "Hi",
         "Hidden control",
         {"<INPUT TYPE=\"hidden\" NAME=\"var name\" VALUE=\"default value\">", 0}},
        {"Controls",
         "HTexBut",
         "Tx",
         "Text input control",
         {"<INPUT TYPE=\"text\" NAME=\"var name\" SIZE=\"30\" MAXLENGTH=\"80\" VALUE=\"default "
          "value\">",
          0}},
        {"Controls",
         "HPassBut",
         "Pw",
         "Password input control",
         {"<INPUT TYPE=\"password\" NAME=\"var name\" SIZE=\"30\" MAXLENGTH=\"80\" "
          "VALUE=\"default value\">",
          0}},
        {"Controls",
         "HTBlockBut",
         "Tb",
         "Text block",
         {"<TEXTAREA NAME=\"variable name\" ROWS=\"5\" COLS=\"40\"></TEXTAREA>", 0}},
        // The caret goes just after the first "<OPTION>".
        {"Controls",
         "HDropBut",
         "Dl",
         "Drop down list",
         {drop, int(drop.size() - (drop.indexOf("<OPTION>") + 8))}},
    };
    return buttons;
}

QString ColorText(const QColor& color) {
    // Each channel is padded to two base-16 digits and then upper-cased, and alpha is dropped. For
    // example, QColor(128, 0, 128) gives "#800080" and (0, 0, 255) gives "#0000FF".
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QChar(u'0'))
        .arg(color.green(), 2, 16, QChar(u'0'))
        .arg(color.blue(), 2, 16, QChar(u'0'))
        .toUpper();
}

namespace {
QString Attribute(const char* name, const QString& value) {
    // A leading space and a quoted value, so an empty value still gives ` BACKGROUND=""`.
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
}
} // namespace

TNewPage NewPageText(const QString& title, const TPageColors& colors) {
    // The BACKGROUND attribute stays empty, and the five colours follow in TPageColors order. The
    // default background (192, 192, 192) becomes BGCOLOR="#C0C0C0".
    const QString body =
        "<BODY" + Attribute("BACKGROUND", {}) + Attribute("BGCOLOR", ColorText(colors.background)) +
        Attribute("TEXT", ColorText(colors.text)) + Attribute("LINK", ColorText(colors.link)) +
        Attribute("VLINK", ColorText(colors.visited)) +
        Attribute("ALINK", ColorText(colors.active)) + ">";
    const QStringList head{"<HTML>",
                           "<HEAD>",
                           "<TITLE>" + title + "</TITLE>",
                           "<META NAME=\"GENERATOR\" CONTENT=\"Korvane\">",
                           "<META NAME=\"FORMATTER\" CONTENT=\"Korvane\">",
                           "</HEAD>",
                           body,
                           ""};
    TNewPage page;
    // The empty last entry makes the join end with a break after the body line, and the extra '\n'
    // makes one empty line. The size at this point is therefore the offset where the next line
    // starts.
    page.text = head.join(u'\n') + u'\n';
    page.caret = int(page.text.size()); // the start of the second empty line
    // Two more breaks: one ends the caret's line and the other makes the third empty line before
    // "</BODY>".
    page.text += QStringLiteral("\n\n</BODY>\n</HTML>\n");
    return page;
}

QString TableLine(const TTableChoices& c) {
    // Every value is quoted, and the width gets a "%". The defaults give `<TABLE ALIGN="Left"
    // CELLPADDING="1" CELLSPACING="1" WIDTH="80%" BORDER="1" BGCOLOR="#FFFFFF">`.
    return "<TABLE" + Attribute("ALIGN", c.align) +
           Attribute("CELLPADDING", QString::number(c.padding)) +
           Attribute("CELLSPACING", QString::number(c.spacing)) +
           Attribute("WIDTH", QString::number(c.pageWidth) + "%") +
           Attribute("BORDER", QString::number(c.border)) +
           Attribute("BGCOLOR", ColorText(c.background)) + ">";
}

QString CellLine(const TTableChoices& c) {
    // ALIGN and VALIGN go in unquoted, as the boxes show them, for example `    <TD ALIGN=Center
    // VALIGN=Middle></TD>`.
    return "    <TD ALIGN=" + c.cellAlign + " VALIGN=" + c.cellVAlign + "></TD>";
}

QStringList TableLines(const TTableChoices& c) {
    QStringList lines{TableLine(c)};
    static const QStringList counts{"1", "2", "3", "4"};
    // Only the exact strings "1" to "4" pass. Any other text, such as "0", "5" or " 2", returns
    // only the table line, with no rows and no "</TABLE>". The check also means toInt below is
    // capped at 4.
    if (!counts.contains(c.rows) || !counts.contains(c.columns)) return lines;
    const QStringList& holder = TableHolderLines();
    // Each row is holder[1], then one cell per column, then holder[3]. Rows "2" and columns "3"
    // give 1 + 2 × (1 + 3 + 1) + 1 = 12 lines.
    for (int r = 0; r < c.rows.toInt(); ++r) {
        lines << holder[1];
        for (int col = 0; col < c.columns.toInt(); ++col)
            lines << CellLine(c);
        lines << holder[3];
    }
    lines << holder[4];
    return lines;
}

QString ImageSource(const QString& fileName, bool useDirectory) {
    // With no '/' in the name, lastIndexOf gives -1, so mid(0) keeps the whole name.
    // "/a/b/pic.png" gives "pic.png". Only '/' counts as a separator.
    return useDirectory ? fileName : fileName.mid(fileName.lastIndexOf(u'/') + 1);
}

QString ImageSnippet(const QString& source, const QString& altText) {
    return "<P><IMG SRC=\"" + source + "\" ALT=\"" + altText + "\"></P>";
}

TSnippet EmailSnippet(const QString& address) {
    // A back of 4 is the length of "</A>", so the caret lands between the two tags.
    return {"<A HREF=\"MAILTO:" + address + "\"></A>", 4};
}
