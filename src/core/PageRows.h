#pragma once

#include "core/ViewerPage.h"

#include <QList>
#include <QStringList>

/// A top-level menu a page owns; it shows only with its page.
struct PageMenuRow {
    const char* name; ///< object name; its menu-bar action is named name + "Action"
    const char* caption;
    int place; ///< its place among all page menus in the menu bar, from 0
};

/// Everything the window knows of a viewer page besides how it is made: the sheet and its
/// caption, its menus, the extension keys it opens and the file mask its sheet brings.
struct PageRow {
    ViewerSheet sheet;
    const char* sheetName; ///< object name of the sheet widget
    const char* caption;   ///< tab caption
    QList<PageMenuRow> menus;
    QStringList keys; ///< extension keys dispatched to the page
    /// The mask button pressed when the user brings the sheet up, and the status text of
    /// the mask it sets; null when the sheet keeps the list's mask.
    const char* maskButton = nullptr;
    const char* maskStatus = nullptr;
};

/// The viewer pages in tab order: the one list of them.
const QList<PageRow>& PageRows();
/// The row of a sheet.
const PageRow& PageRowOf(ViewerSheet sheet);
/// Every page menu in menu-bar order, with the sheet that owns it.
QList<QPair<PageMenuRow, ViewerSheet>> PageMenusInBarOrder();
