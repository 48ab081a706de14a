/*
 * Keeps three parallel lists with one entry per tab: the viewer sheet, its container widget and
 * its page, which stays null until it is built. Every lookup finds the sheet's index in the tab
 * order and reads the other two lists at that index. A user's tab change reaches ProgPagesChange
 * through the guarded currentChanged connection. That method updates menu visibility, then runs
 * the window's step, the page's own step, the window's resize step and every page's hook, in that
 * order. Changes made from code block the tab widget's signals, so none of these steps run for
 * them.
 */
#include "app/PageSwitcher.h"

#include "core/CommandGuard.h"
#include "core/PageRows.h"
#include "kit/BannerMenu.h"

#include <QAction>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

TPageSwitcher::TPageSwitcher(QTabWidget* progPages, WindowSteps steps)
    : QObject(progPages), m_tabs(progPages), m_steps(std::move(steps)) {
    connect(m_tabs, &QTabWidget::currentChanged, this, Guarded([this] { ProgPagesChange(); }));
}

void TPageSwitcher::addSheet(ViewerSheet sheet, QWidget* widget, const QString& caption,
                             TViewerPage* page) {
    // Adding the first tab makes it current, and without the blocker ProgPagesChange would run
    // before the lists below hold the new entry.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(widget, caption);
    // The zero-margin layout lets a page built later be inserted so that it fills the tab.
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (page) layout->addWidget(page->Widget());
    m_order << sheet;
    m_sheets << widget;
    m_pages << page;
}

QList<TBannerMenu*> TPageSwitcher::PageMenus() const {
    QList<TBannerMenu*> menus;
    // Menus are matched to bar rows by objectName, so a page menu whose name has no row is left
    // out.
    for (const auto& [row, sheet] : PageMenusInBarOrder()) {
        const TViewerPage* page = Page(sheet);
        if (!page) continue;
        for (TBannerMenu* menu : page->Menus())
            if (menu->objectName() == QLatin1String(row.name)) menus << menu;
    }
    return menus;
}

ViewerSheet TPageSwitcher::ShowingViewerSheet() const {
    // With no current tab, currentIndex is -1 and qMax turns it into 0; with no tabs at all,
    // value() falls back to TextEdit.
    return m_order.value(qMax(0, m_tabs->currentIndex()), ViewerSheet::TextEdit);
}

void TPageSwitcher::SelectViewerSheet(ViewerSheet sheet) {
    const QSignalBlocker quiet(m_tabs);
    // The signals are blocked here, so callers must update the menu visibility themselves.
    m_tabs->setCurrentIndex(m_order.indexOf(sheet));
}

QWidget* TPageSwitcher::SheetWidget(ViewerSheet sheet) const {
    // A sheet that was never added gives index -1, and value() then returns null.
    return m_sheets.value(m_order.indexOf(sheet));
}

TViewerPage* TPageSwitcher::Page(ViewerSheet sheet) const {
    return m_pages.value(m_order.indexOf(sheet));
}

QList<TViewerPage*> TPageSwitcher::Pages() const {
    QList<TViewerPage*> built;
    for (TViewerPage* page : m_pages)
        if (page) built << page;
    return built;
}

void TPageSwitcher::MenuVisable() {
    const ViewerSheet showing = ShowingViewerSheet();
    for (const TViewerPage* page : Pages())
        for (TBannerMenu* menu : page->Menus())
            menu->menuAction()->setVisible(page->ShowsMenusOn(showing));
}

void TPageSwitcher::ProgPagesChange() {
    MenuVisable();
    const ViewerSheet showing = ShowingViewerSheet();
    m_steps.sheetShown(showing);
    if (TViewerPage* page = Page(showing)) page->PageShown();
    m_steps.resized();
    for (TViewerPage* page : Pages())
        page->SheetChanged(showing);
}
