/*
 * Builds the main window: a drive bar, a splitter with the browser sheets (Tree, Mask, System,
 * Utils) on the left and the viewer pages on the right, the menus and a four-panel status bar. The
 * constructor builds these parts in a fixed order because later steps read members that earlier
 * steps set. Window events are passed on to every viewer page through the switcher. Closing first
 * stops running commands and asks the pages to save; the close is ignored when either of those
 * steps does not complete.
 */
#include "app/MainWindow.h"

#include "app/FileOpsLink.h"
#include "app/FinderLink.h"
#include "app/PageSwitcher.h"
#include "app/SecondaryWindows.h"
#include "base/KorError.h"
#include "browser/DriveBar.h"
#include "browser/FileList.h"
#include "browser/MaskSheet.h"
#include "browser/TreeSheet.h"
#include "browser/dirtree.h"
#include "clipboard/ClipPage.h"
#include "core/CommandGuard.h"
#include "core/PageRows.h"
#include "core/Prompter.h"
#include "fileops/FileOpsCommands.h"
#include "finder/FindForm.h"
#include "hex/HexPage.h"
#include "html/HtmlPage.h"
#include "icons/IconPage.h"
#include "images/ImagePage.h"
#include "kit/BannerMenu.h"
#include "kit/Controls.h"
#include "kit/FloatTabWidget.h"
#include "kit/Hints.h"
#include "kit/StatusPanels.h"
#include "platform/Host.h"
#include "system/SystemPanel.h"
#include "system/UtilsPanel.h"
#include "text/TextPage.h"
#include "thumbs/ThumbPage.h"
#include "zip/ZipPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Compact tabs so both page sets show all their tabs at the initial window size.
const char* kTabsBottomRight = "QTabWidget::tab-bar { alignment: right; }"
                               "QTabBar::tab { padding: 3px 6px; margin-right: 1px;"
                               " border: 1px solid #a0a0a0; border-top: none;"
                               " border-bottom-left-radius: 3px; border-bottom-right-radius: 3px;"
                               " background: #e4e4e4; }"
                               "QTabBar::tab:selected { background: #ffffff; margin-top: -1px; }";

} // namespace

TKorMain::TKorMain(QWidget* splash)
    : QMainWindow(nullptr), m_splash(splash), m_finderLink(std::make_unique<TFinderLink>(*this)) {
    setObjectName("KorMain");
    setWindowTitle("Korvane");
    resize(800, 561);
    // Centers the window on the primary screen's usable area; the move is skipped when there is no
    // screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* central = new QWidget(this);
    central->setObjectName("MainPanel");
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    column->addLayout(row, 1);

    DrivePanel = new QWidget(central);
    DrivePanel->setObjectName("DrivePanel");
    DrivePanel->setFixedWidth(23);
    new QVBoxLayout(DrivePanel);
    DrivePanel->layout()->setContentsMargins(0, 0, 0, 0);
    DriveBar = new TDriveBar(DrivePanel);
    DriveBar->setObjectName("DriveBar");
    DrivePanel->layout()->addWidget(DriveBar);
    row->addWidget(DrivePanel);

    auto* sides = new QSplitter(Qt::Horizontal, central);
    sides->setObjectName("SideSplitter");
    // Neither side can be dragged down to nothing.
    sides->setChildrenCollapsible(false);
    row->addWidget(sides, 1);
    Pages = new TFloatTabWidget(sides);
    Pages->setObjectName("Pages");
    ProgPages = new QTabWidget(sides);
    ProgPages->setObjectName("ProgPages");
    sides->addWidget(Pages);
    sides->addWidget(ProgPages);
    sides->setStretchFactor(1, 1);
    // 255 + 522 plus the 23-pixel drive panel gives the 800-pixel window width; with stretch
    // factor 1 the viewer side takes the extra width when the window grows.
    sides->setSizes({255, 522});
    m_fileOpsLink = std::make_unique<TFileOpsLink>(*this);
    // The order of these calls matters: the Zip page made in buildViewerSide needs m_fileOpsLink,
    // the Thumbs page reads TabTree's file list, and buildMenus fills menus from the System and
    // Utils panels and the switcher's page menus.
    buildBrowserSide();
    buildViewerSide();
    buildMenus();
    wireFileCommands();

    // Panel widths are 250, 150, 60 and 200. Panel 0 shows hints, panel 1 the mask and panel 3 a
    // path.
    StatBar = new TStatusPanels({250, 150, 60, 200}, central);
    StatBar->setObjectName("StatBar");
    StatBar->setPanelAlignment(1, Qt::AlignCenter);
    StatBar->setPanelText(1, "File mask = *.*");
    column->addWidget(StatBar);
    setCentralWidget(central);

    connect(&HintRouter::instance(), &HintRouter::hintChanged, StatBar,
            [this](const QString& hint) { StatBar->setPanelText(0, hint); });

    // Called last, because it uses the pages, the tree and the drive bar.
    FormCreate();
}

TKorMain::~TKorMain() {
    // The shared printer is a member and goes before the child widgets would; the pages
    // that print go first.
    for (TViewerPage* page : Switcher->Pages())
        delete page->Widget();
}

void TKorMain::buildMenus() {
    // Gives the menu and its menu action object names, which other code can find them by.
    const auto add = [this](TBannerMenu* menu, const char* name) {
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name) + "Action");
        menuBar()->addMenu(menu);
        return menu;
    };
    File1 = add(new TBannerMenu("&Tree", this), "File1");
    // The page menus sit between Tree and System and get no names from add.
    for (TBannerMenu* menu : Switcher->PageMenus())
        menuBar()->addMenu(menu);
    MenuSystem = add(new TBannerMenu("System", this), "MenuSystem");
    Utils1 = add(new TBannerMenu("Utils", this), "Utils1");
    SystemPanel->FillMenu(MenuSystem);
    UtilsPanel->FillMenu(Utils1);
    Help1 = add(new TBannerMenu("Help", this), "Help1");
    Switcher->MenuVisable();

    FileFinder1 = File1->addAction("File Finder");
    FileFinder1->setObjectName("FileFinder1");
    connect(FileFinder1, &QAction::triggered, this, Guarded([this] { FindButClick(); }));
    File1->addSeparator();
    DriveBar1 = File1->addAction("DriveBar");
    DriveBar1->setObjectName("DriveBar1");
    DriveBar1->setCheckable(true);
    DriveBar1->setChecked(true);
    connect(DriveBar1, &QAction::triggered, this, Guarded([this] { DrivePButClick(); }));
    DriveRefresh1 = File1->addAction("Drive Refresh");
    DriveRefresh1->setObjectName("DriveRefresh1");
    connect(DriveRefresh1, &QAction::triggered, this, Guarded([this] { DriveShow(); }));
    File1->addSeparator();
    Exit1 = File1->addAction("E&xit");
    Exit1->setObjectName("Exit1");
    connect(Exit1, &QAction::triggered, this, Guarded([this] { Exit1Click(); }));
    // The drive panel can be shown or hidden in several places, so the check mark is read again
    // each time the menu opens; Drive Refresh is disabled while the panel is hidden.
    connect(File1, &QMenu::aboutToShow, this, [this] {
        DriveBar1->setChecked(!DrivePanel->isHidden());
        DriveRefresh1->setEnabled(!DrivePanel->isHidden());
    });

    HelpContents1 = Help1->addAction("Korvane Help");
    HelpContents1->setObjectName("HelpContents1");
    connect(HelpContents1, &QAction::triggered, this, Guarded([this] { HelpContentsClick(); }));
    Help1->addSeparator();
    About1 = Help1->addAction("About");
    About1->setObjectName("About1");
    connect(About1, &QAction::triggered, this, Guarded([this] { AboutClick(); }));
}

void TKorMain::buildBrowserSide() {
    Pages->setTabPosition(QTabWidget::South);
    Pages->setStyleSheet(kTabsBottomRight);
    TabTree = new TTreeSheet;
    MaskSheet = new TMaskSheet;
    MaskSheet->setObjectName("MaskSheet");
    SystemSheet = new QWidget;
    SystemSheet->setObjectName("SystemSheet");
    TabUtils = new QWidget;
    TabUtils->setObjectName("TabUtils");
    Pages->addTab(TabTree, "Tree");
    // The presets need more height than a small window has: they scroll instead of
    // holding the window open.
    auto* maskScroll = new QScrollArea;
    maskScroll->setObjectName("MaskScroll");
    maskScroll->setFrameShape(QFrame::NoFrame);
    maskScroll->setWidgetResizable(true);
    maskScroll->setWidget(MaskSheet);
    Pages->addTab(maskScroll, "Mask");
    Pages->addTab(SystemSheet, "System");
    Pages->addTab(TabUtils, "Utils");

    wireTreeSheet();

    // Gives the sheet a vertical layout with a stretch and then a right-aligned Exit button. It
    // must run before scrolledAbove, which casts that layout and inserts into it.
    const auto exitRow = [this](QWidget* sheet, const QString& name) {
        auto* layout = new QVBoxLayout(sheet);
        layout->addStretch();
        QToolButton* button = NewExitButton(sheet, name);
        connect(button, &QToolButton::clicked, this, Guarded([this] { Exit1Click(); }));
        layout->addWidget(button, 0, Qt::AlignRight);
        return button;
    };
    connect(MaskSheet, &TMaskSheet::exitClicked, this, Guarded([this] { Exit1Click(); }));
    // A chosen mask goes to the file list and status panel 1, selects the mask button, and brings
    // the Tree sheet forward.
    connect(MaskSheet, &TMaskSheet::maskChosen, this,
            Guarded([this](const QString& mask, const QString& status) {
                TabTree->FileList->setMask(mask);
                StatBar->setPanelText(1, status);
                TabTree->MaskButtons.CMaskBut->setChecked(true);
                Pages->setCurrentWidget(TabTree);
            }));
    // Like the presets, the bars and the utilities scroll in a small window instead of
    // holding it open.
    const auto scrolledAbove = [](QWidget* sheet, QWidget* content, const QString& name) {
        auto* scroll = new QScrollArea(sheet);
        scroll->setObjectName(name);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        // Inserted at index 0 with stretch 1, so the scroll area fills the space above the stretch
        // and the Exit button.
        static_cast<QVBoxLayout*>(sheet->layout())->insertWidget(0, scroll, 1);
    };
    SystemExitBut = exitRow(SystemSheet, "SystemExitBut");
    SystemPanel = new TSystemPanel(platform::paths().homeDir());
    SystemPanel->setObjectName("SystemPanel");
    scrolledAbove(SystemSheet, SystemPanel, "SystemScroll");
    connect(SystemPanel, &TSystemPanel::systemFileRequested, this,
            Guarded([this](int index) { OpenSystemFile(index); }));
    UtilsExitBut = exitRow(TabUtils, "UtilsExitBut");
    UtilsPanel = new TUtilsPanel(platform::paths().homeDir());
    UtilsPanel->setObjectName("UtilsPanel");
    scrolledAbove(TabUtils, UtilsPanel, "UtilsScroll");
    // Shows the ClipView page, tells it that it is shown, and updates the menus for it.
    connect(UtilsPanel, &TUtilsPanel::ownPageRequested, this, [this] {
        Switcher->SelectViewerSheet(ViewerSheet::ClipView);
        if (TViewerPage* page = Switcher->ShowingPage()) page->PageShown();
        MenuVisable();
    });
    connect(UtilsPanel, &TUtilsPanel::utilityDone, this,
            [this] { Pages->setCurrentWidget(TabTree); });

    // A floated Utils sheet is closed with its window, so its own Exit button steps aside.
    Pages->setFloatable(TabUtils, true);
    connect(Pages, &TFloatTabWidget::sheetFloated, this, [this](QWidget* sheet) {
        if (sheet == TabUtils) UtilsExitBut->hide();
    });
    connect(Pages, &TFloatTabWidget::sheetDocked, this, [this](QWidget* sheet) {
        if (sheet == TabUtils) UtilsExitBut->show();
    });
    // Refreshes the System panel each time its sheet becomes current.
    connect(Pages, &QTabWidget::currentChanged, this, Guarded([this] { PagesChange(); }));
}

void TKorMain::buildViewerSide() {
    ProgPages->setTabPosition(QTabWidget::South);
    ProgPages->setStyleSheet(kTabsBottomRight);
    // Created before the pages, because the Text and Html pages are given its pointer.
    m_printer = std::make_unique<QPrinter>();
    Switcher = new TPageSwitcher(ProgPages, {[this](ViewerSheet sheet) { ViewerSheetShown(sheet); },
                                             [this] { FormResize(); }});
    // One sheet for each row of PageRows, each holding the page MakePage builds for that row.
    for (const PageRow& row : PageRows()) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(row.sheetName));
        Switcher->addSheet(row.sheet, sheet, QString::fromLatin1(row.caption), MakePage(row.sheet));
    }
    Switcher->SelectViewerSheet(ViewerSheet::TextEdit);
}

TViewerPage* TKorMain::MakePage(ViewerSheet sheet) {
    // Connects a page's saved signal to PageSavedFile with no path, which only rereads the file
    // list.
    const auto saved = [this](auto* page, auto signal) {
        connect(page, signal, this, [this] { PageSavedFile(); });
        return page;
    };
    switch (sheet) {
    case ViewerSheet::TextEdit:
        return saved(new TTextPage(m_printer.get()), &TTextPage::fileListRefreshRequested);
    case ViewerSheet::Html: {
        auto* page = new THtmlPage(m_printer.get());
        // The Html page passes the saved name, so the other pages also get SaveNameChosen.
        connect(page, &THtmlPage::htmlSaved, this,
                [this](const QString& name) { PageSavedFile(name); });
        connect(page, &THtmlPage::menusChanged, this, [this] { MenuVisable(); });
        return page;
    }
    case ViewerSheet::ImageView: {
        auto* page = new TImagePage;
        connect(page, &TImagePage::pictureShown, this,
                [this](const QString& path) { StatBar->setPanelText(3, path); });
        return saved(page, &TImagePage::pictureSaved);
    }
    case ViewerSheet::Thumbs: {
        const TQuickFileList* list = TabTree->FileList;
        // The page reads the tree's file list through these callbacks each time it asks, so it
        // sees the list's current contents rather than a copy.
        auto* page = new TThumbPage({
            .count = [list] { return list->itemCount(); },
            .name = [list](int i) { return list->itemName(i); },
            .rawName = [list](int i) { return list->itemRawName(i); },
            .directory = [list] { return list->directory(); },
            .rawDirectory = [list] { return list->rawDirectory(); },
            .listing = [list] { return list->isListing(); },
        });
        connect(list, &TQuickFileList::OnListed, page, &TThumbPage::EntriesListed);
        connect(page, &TThumbPage::imageViewRequested, this,
                Guarded([this](const ViewedFile& file) {
                    OpenViewedFile(file, ViewerSheet::ImageView);
                }));
        return page;
    }
    case ViewerSheet::IconView:
        return saved(new TIconPage, &TIconPage::iconFileSaved);
    case ViewerSheet::Zip:
        return new TZipPage(*m_fileOpsLink);
    case ViewerSheet::HexEdit:
        return saved(new THexPage, &THexPage::hexFileSaved);
    case ViewerSheet::ClipView:
        return new TClipPage;
    }
    // Reached only for a value outside the listed cases.
    return nullptr;
}

void TKorMain::PageSavedFile(const QString& path) {
    TabTree->FileList->reread();
    // With an empty path only the list is reread.
    if (path.isEmpty()) return;
    for (TViewerPage* page : Switcher->Pages())
        page->SaveNameChosen(path);
}

void TKorMain::CreateSecondaryWindows() {
    // The windows are built once; later calls return at once.
    if (!m_secondary.isEmpty()) return;
    m_secondary = ::CreateSecondaryWindows(this, [this](const SecondaryWindowRow& row) -> QWidget* {
        // Only the find form is built here. Other rows are looked up among the children by name
        // and used only if that child is a top-level window.
        if (row.name == "fFindForm") return m_findForm = new TfFindForm(*m_finderLink, this);
        // The pages and the file commands make their own windows; the table only names them.
        QWidget* made = findChild<QWidget*>(row.name);
        return made && made->isWindow() ? made : nullptr;
    });
}

// Returns nullptr before CreateSecondaryWindows has run or when no window has that name.
QWidget* TKorMain::secondaryWindow(const QString& name) const {
    for (QWidget* window : m_secondary)
        if (window->objectName() == name) return window;
    return nullptr;
}

// --- window events ----------------------------------------------------------------------

void TKorMain::FormCreate() {
    {
        // Blocks signals so that selecting Tree here does not call PagesChange during creation.
        const QSignalBlocker quiet(Pages);
        Pages->setCurrentWidget(TabTree);
    }
    for (TViewerPage* page : Switcher->Pages())
        page->PageCreate();
    DriveShow();
    TabTree->Tree->setDirectory(platform::paths().homeDir());
    // The splash is closed once and the pointer cleared so it is not closed again.
    if (m_splash) {
        m_splash->close();
        m_splash = nullptr;
    }
}

void TKorMain::FormShow() {
    FormPaint();
    for (TViewerPage* page : Switcher->Pages())
        page->WindowShown();
}

void TKorMain::FormPaint() {
    for (TViewerPage* page : Switcher->Pages())
        page->WindowPaint();
}

void TKorMain::FormActivate() {
    setWindowTitle("Korvane");
    TabTree->Tree->setFocus();
    MenuVisable();
    FileOps->FileOpsButSort();
}

void TKorMain::FormResize() {
    FormPaint();
    const ViewerSheet showing = Switcher->ShowingViewerSheet();
    // Each page is told whether it is the one on the showing sheet.
    for (TViewerPage* page : Switcher->Pages())
        page->WindowResized(page->Sheet() == showing);
}

void TKorMain::AskSavePages(bool beforeClose) {
    // Pages that ask before closing do so in the close query, where a refusal can stop the close;
    // the others ask from FormClose.
    for (TViewerPage* page : Switcher->Pages())
        if (page->AsksSaveBeforeClose() == beforeClose) page->AskSave();
}

// Collects every stop first, asks once for all of them, and then stops them all. A No answer
// throws KorAbort, so neither the stops nor the save questions run.
void TKorMain::StopRunningCommands() {
    // Each of them lets events run, so the close request can come in the middle of one.
    QList<std::function<void()>> stops;
    for (TViewerPage* page : Switcher->Pages())
        if (page->CommandRunning()) stops << [page] { page->CancelCommand(); };
    if (FileOps->CommandRunning()) stops << [this] { FileOps->CancelCommand(); };
    if (m_findForm && m_findForm->Scanning()) stops << [this] { m_findForm->StopButClick(); };
    if (stops.isEmpty()) return;
    if (prompter().message(MsgKind::Confirmation,
                           QStringLiteral("A command is still running. Stop it and close?"),
                           MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        throw KorAbort();
    for (const auto& stop : stops)
        stop();
}

bool TKorMain::FormCloseQuery() {
    return RunGuarded([this] {
        StopRunningCommands();
        AskSavePages(true);
    });
}

void TKorMain::FormClose() {
    AskSavePages(false);
}

void TKorMain::showEvent(QShowEvent* event) {
    // Settings are read only when the program shows the window itself, not on shows the window
    // system sends.
    if (!event->spontaneous()) {
        readSettings();
        FormShow();
    }
    QMainWindow::showEvent(event);
}

void TKorMain::paintEvent(QPaintEvent* event) {
    FormPaint();
    QMainWindow::paintEvent(event);
}

void TKorMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RunGuarded([this] { FormResize(); });
}

void TKorMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Reacts only when the window gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunGuarded([this] { FormActivate(); });
}

void TKorMain::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Written once the close query has passed, before the remaining pages ask to save.
    writeSettings();
    if (!RunGuarded([this] { FormClose(); })) {
        event->ignore();
        return;
    }
    event->accept();
}

// --- settings ---------------------------------------------------------------------------

QString TKorMain::settingsPath() const {
    return platform::paths().settingsFile("Kor2.ini");
}

MainSettings TKorMain::storedState() const {
    return {!DrivePanel->isHidden(), DriveBar1->isChecked()};
}

void TKorMain::applyStoredState(const MainSettings& state) {
    DrivePanel->setVisible(state.drivePanelVisible);
    DriveBar1->setChecked(state.driveBarChecked);
}

void TKorMain::readSettings() {
    applyStoredState(ReadMainSettings(settingsPath()));
}

void TKorMain::writeSettings() {
    WriteMainSettings(settingsPath(), storedState());
}

// --- commands ---------------------------------------------------------------------------

void TKorMain::Exit1Click() {
    close();
}

void TKorMain::OpenSystemFile(int index) {
    // index must be a valid position in systemFiles.
    const SystemFile& file = SystemPanel->systemFiles().at(index);
    // A file that cannot be read leaves the text page's panels as they were.
    OpenViewedFile({QFile::encodeName(file.path), file.documentName(), file.directoryShown()},
                   ViewerSheet::TextEdit);
    StatBar->setPanelText(3, file.path);
    Pages->setCurrentWidget(TabTree);
}

void TKorMain::PagesChange() {
    if (Pages->currentWidget() == SystemSheet) SystemPanel->SysRefButClick();
}

void TKorMain::DrivePButClick() {
    DrivePanel->setVisible(DrivePanel->isHidden());
    FormResize();
}

void TKorMain::HelpContentsClick() {
    // The help page ships inside the program; the browser needs it as a real file.
    const QString folder = platform::paths().tempDir();
    const QString target = folder + "KorvaneHelp.html";
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    if (folder.isEmpty() || !QFile::copy(":/help/index.html", target))
        throw KorError("Cannot open the help page.");
    // A file copied out of Qt resources is read-only; owner write permission lets the next call
    // remove it.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    if (!platform::shell().openUrl(QUrl::fromLocalFile(target)))
        throw KorError("No web browser could be started to show the help page.");
}

void TKorMain::AboutClick() {
    // Does nothing until CreateSecondaryWindows has built the AboutBox.
    if (auto* about = qobject_cast<QDialog*>(secondaryWindow("AboutBox")))
        prompter().execDialog(*about);
}

void TKorMain::FindButClick() {
    // Must come first: m_findForm is only set inside CreateSecondaryWindows.
    CreateSecondaryWindows();
    m_findForm->show();
    m_findForm->raise();
    m_findForm->activateWindow();
}
