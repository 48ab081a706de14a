/*
 * Checks the page switcher against a tab widget: sheets added with or without a page, the page
 * list and merged page menus it reports, which menus show for each sheet, and the order of window
 * callbacks and page steps when the user changes tabs. LogPage reports a fixed sheet and menus and
 * appends each step it receives to the list g_log points at. The names helper reduces a menu list
 * to object names so whole lists can be compared.
 */
#include "app/PageSwitcher.h"
#include "kit/BannerMenu.h"
#include "kit/PageMenus.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>

namespace {

// Shared log for LogPage steps. LogPage writes through it without a check, so it must point at a
// live list whenever the switcher may call PageShown or SheetChanged, and it is reset to null
// before that list goes out of scope.
QStringList* g_log = nullptr;

/// A page that records the steps it is called for; its menus show on its own sheet, or, like
/// a page with a second view, on a set of sheets while that view is up.
class LogPage : public QWidget, public TViewerPage {
public:
    // Builds one page menu per name, in the given order; that name is what names() reports for the
    // menu.
    LogPage(ViewerSheet sheet, QStringList menuNames) : m_sheet(sheet) {
        for (const QString& name : menuNames)
            m_menus << NewPageMenu(name.toLatin1().constData(), this);
    }
    ViewerSheet Sheet() const override { return m_sheet; }
    QWidget* Widget() override { return this; }
    QList<TBannerMenu*> Menus() const override { return m_menus; }
    // With alsoOn empty, the menus show on the page's own sheet only. Once alsoOn is set, they
    // show only on the sheets it lists, so the own sheet must be listed too to keep showing there.
    bool ShowsMenusOn(ViewerSheet showing) const override {
        return alsoOn.isEmpty() ? showing == m_sheet : alsoOn.contains(showing);
    }
    void PageShown() override { *g_log << objectName() + ".PageShown"; }
    void SheetChanged(ViewerSheet showing) override {
        *g_log << objectName() + ".SheetChanged" + QString::number(int(showing));
    }
    QList<ViewerSheet> alsoOn;

private:
    ViewerSheet m_sheet;
    QList<TBannerMenu*> m_menus;
};

// Object names in list order; with visibleOnly set, only menus whose menu action is visible, as
// left by MenuVisable.
QStringList names(const QList<TBannerMenu*>& menus, bool visibleOnly = false) {
    QStringList result;
    for (const TBannerMenu* menu : menus)
        if (!visibleOnly || menu->menuAction()->isVisible()) result << menu->objectName();
    return result;
}

} // namespace

class TestPageSwitcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menusInBarOrderAndFollowTheSheet();
    void userChangeRunsTheStepsInOrder();
};

void TestPageSwitcher::menusInBarOrderAndFollowTheSheet() {
    QTabWidget tabs;
    // Both window callbacks do nothing here; only sheet selection and menus are checked.
    TPageSwitcher switcher(&tabs, {[](ViewerSheet) {}, [] {}});
    // Pages registered out of their menus' bar order, sheets in the reverse of their
    // enumeration; five sheets have no page.
    auto* text = new LogPage(ViewerSheet::TextEdit, {"TextFormatMenu", "TextMenu", "EditTextMenu"});
    auto* html = new LogPage(ViewerSheet::Html, {"HSFileMenu", "HSEditMenu"});
    auto* hex = new LogPage(ViewerSheet::HexEdit, {"HexEditMenu", "HexFileMenu"});
    // Each tab's text is the sheet's number, so the current tab can be matched to the selected
    // sheet below.
    for (auto [sheet, page] : {std::pair<ViewerSheet, LogPage*>{ViewerSheet::ClipView, nullptr},
                               {ViewerSheet::HexEdit, hex},
                               {ViewerSheet::Zip, nullptr},
                               {ViewerSheet::IconView, nullptr},
                               {ViewerSheet::Thumbs, nullptr},
                               {ViewerSheet::ImageView, nullptr},
                               {ViewerSheet::Html, html},
                               {ViewerSheet::TextEdit, text}})
        switcher.addSheet(sheet, new QWidget, QString::number(int(sheet)), page);
    QCOMPARE(tabs.count(), 8);
    // Pages come back in the order they were added, skipping pageless sheets, while the menus
    // below follow bar order whatever order they were registered in.
    QCOMPARE(switcher.Pages(), (QList<TViewerPage*>{hex, html, text}));
    QCOMPARE(switcher.Page(ViewerSheet::Zip), nullptr);
    QCOMPARE(names(switcher.PageMenus()),
             (QStringList{"TextMenu", "HexFileMenu", "HSFileMenu", "EditTextMenu", "HSEditMenu",
                          "HexEditMenu", "TextFormatMenu"}));
    // The merged list opens with the File menu, here the text page's TextMenu.
    QCOMPARE(switcher.PageMenus().first()->title(), QString("&File"));

    // Html's menus now also show on Thumbs, a sheet with no page of its own; Html must be listed
    // to keep them on their own sheet.
    html->alsoOn = {ViewerSheet::Html, ViewerSheet::Thumbs};
    const struct {
        ViewerSheet sheet;
        QStringList shown;
    } cases[] = {
        {ViewerSheet::TextEdit, {"TextMenu", "EditTextMenu", "TextFormatMenu"}},
        {ViewerSheet::HexEdit, {"HexFileMenu", "HexEditMenu"}},
        {ViewerSheet::Thumbs, {"HSFileMenu", "HSEditMenu"}},
        {ViewerSheet::Zip, {}},
    };
    for (const auto& c : cases) {
        switcher.SelectViewerSheet(c.sheet);
        QCOMPARE(switcher.ShowingViewerSheet(), c.sheet);
        QCOMPARE(tabs.tabText(tabs.currentIndex()), QString::number(int(c.sheet)));
        // Visibility is refreshed by this call, not by selecting the sheet; Zip expects nothing
        // shown because no page claims it.
        switcher.MenuVisable();
        QCOMPARE(names(switcher.PageMenus(), true), c.shown);
    }
}

void TestPageSwitcher::userChangeRunsTheStepsInOrder() {
    QStringList log;
    g_log = &log;
    QTabWidget tabs;
    // The window callbacks log under "window." so their place among the page steps can be checked.
    TPageSwitcher switcher(&tabs, {[&](ViewerSheet sheet) {
                                       log << "window.sheetShown" + QString::number(int(sheet));
                                   },
                                   [&] { log << "window.resized"; }});
    auto* text = new LogPage(ViewerSheet::TextEdit, {"TextMenu"});
    text->setObjectName("text");
    auto* html = new LogPage(ViewerSheet::Html, {"HSFileMenu"});
    html->setObjectName("html");
    switcher.addSheet(ViewerSheet::TextEdit, new QWidget, "TextEdit", text);
    switcher.addSheet(ViewerSheet::Html, new QWidget, "Html", html);
    switcher.addSheet(ViewerSheet::ImageView, new QWidget, "ImageView", nullptr);
    QVERIFY(log.isEmpty()); // adding sheets is not a user's change

    // A tab change made as a user would runs: the window's sheet callback, PageShown on the new
    // sheet's page, the resize callback, then SheetChanged on every page in the order added, shown
    // or not.
    tabs.setCurrentIndex(1);
    QCOMPARE(log, (QStringList{"window.sheetShown1", "html.PageShown", "window.resized",
                               "text.SheetChanged1", "html.SheetChanged1"}));
    // After the change only the shown page's menus are visible.
    QVERIFY(html->Menus().first()->menuAction()->isVisible());
    QVERIFY(!text->Menus().first()->menuAction()->isVisible());
    log.clear();
    // ImageView has no page, so no PageShown appears, but every page still gets SheetChanged.
    tabs.setCurrentIndex(2);
    QCOMPARE(log, (QStringList{"window.sheetShown2", "window.resized", "text.SheetChanged2",
                               "html.SheetChanged2"}));
    log.clear();
    // A selection made in code runs none of these steps.
    switcher.SelectViewerSheet(ViewerSheet::TextEdit);
    QVERIFY(log.isEmpty());
    g_log = nullptr;
}

QTEST_MAIN(TestPageSwitcher)
#include "tst_pageswitcher.moc"
