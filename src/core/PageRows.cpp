/*
 * Holds the one static table of viewer pages in tab order and answers lookups over it: the row of
 * a sheet, every page menu sorted by its place in the menu bar, and the sheet that opens an
 * extension key.
 */
#include "core/PageRows.h"

#include <algorithm>

const QList<PageRow>& PageRows() {
    // The places run 0 to 8 across all pages, so the menus interleave: the hex file menu at 1 sits
    // between the text page's file menu at 0 and the HTML file menu at 2.
    static const QList<PageRow> rows = {
        {ViewerSheet::TextEdit,
         "TabText",
         "TextEdit",
         {{"TextMenu", "&File", 0}, {"EditTextMenu", "&Edit", 3}, {"TextFormatMenu", "Format", 8}},
         {}},
        {ViewerSheet::Html,
         "TabHTML",
         "Html",
         {{"HSFileMenu", "&File", 2}, {"HSEditMenu", "&Edit", 5}},
         {".HTM"}},
        {ViewerSheet::ImageView,
         "TabPic",
         "ImageView",
         {{"EditPicMenu", "&Edit", 4}},
         {".BMP", ".GIF", ".JIF", ".JPG", ".PCX", ".DIB", ".RLE", ".TGA", ".WMF", ".EMF", ".JPE"},
         "ImageFilesBut",
         "Image files"},
        {ViewerSheet::Thumbs, "TabThumb", "Thumbs", {}, {}, "ThumbBut", "Image files"},
        {ViewerSheet::IconView,
         "TabIcon",
         "IconView",
         {},
         {".EXE", ".DLL", ".CUR", ".ICO", ".ICL", ".NIL"},
         "IconsBut",
         "Icon containers"},
        {ViewerSheet::Zip, "TabZip", "Zip", {{"Zip1", "Zip", 7}}, {".ZIP"}},
        {ViewerSheet::HexEdit,
         "TabHex",
         "HexEdit",
         {{"HexFileMenu", "File", 1}, {"HexEditMenu", "Edit", 6}},
         {}},
        {ViewerSheet::ClipView, "TabClip", "ClipView", {}, {}},
    };
    return rows;
}

const PageRow& PageRowOf(ViewerSheet sheet) {
    const QList<PageRow>& rows = PageRows();
    // The match is dereferenced without a check, so every ViewerSheet value needs a row in the
    // table.
    return *std::find_if(rows.begin(), rows.end(),
                         [sheet](const PageRow& row) { return row.sheet == sheet; });
}

QList<QPair<PageMenuRow, ViewerSheet>> PageMenusInBarOrder() {
    QList<QPair<PageMenuRow, ViewerSheet>> menus;
    for (const PageRow& row : PageRows())
        for (const PageMenuRow& menu : row.menus)
            menus.append({menu, row.sheet});
    // std::sort is not stable, but the places are all distinct, so they alone fix the order.
    std::sort(menus.begin(), menus.end(),
              [](const auto& a, const auto& b) { return a.first.place < b.first.place; });
    return menus;
}

ViewerSheet SheetForKey(const QString& extensionKey) {
    // Keys are compared case-sensitively with the upper-case, dot-led entries such as ".ZIP", and
    // the first row that claims the key wins.
    for (const PageRow& row : PageRows())
        if (row.keys.contains(extensionKey)) return row.sheet;
    return ViewerSheet::TextEdit;
}
