/*
 * Builds the Zip page's widgets, menus and signal connections; the handlers it connects are
 * defined in ZipPageCommands.cpp. The constructor makes the component and its message window
 * first, then the tool bar, the grid-over-viewer splitter, the hidden extract and add panels and
 * the status bar, and stacks them top to bottom. Menus are built and signals wired only after
 * that, because wire() connects to every control and action. Button and menu signals reach their
 * handlers through Guarded, while the component's directory, message and progress signals are
 * connected directly. The folder of viewed entries is emptied both when the page is built and when
 * it is destroyed.
 */
#include "zip/ZipPage.h"

#include "browser/dirtree.h"
#include "core/CommandGuard.h"
#include "kit/BannerMenu.h"
#include "kit/Controls.h"
#include "kit/GradientPanel.h"
#include "kit/PageMenus.h"
#include "kit/StatusPanels.h"
#include "zip/Msgform.h"
#include "zip/SortGrid.h"
#include "zip/ZipPageHost.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a push button with an object name and an optional tool tip. autoDefault is switched off
// so the button never becomes a default button that Enter would press.
QPushButton* newButton(QWidget* parent, const char* name, const QString& caption,
                       const QString& hint = {}) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

/// A box with two exclusive choices; returns the box, the choices in the out-parameters.
QGroupBox* twoWayChoice(QWidget* parent, const char* name, const QString& title,
                        const QString& first, const QString& second, QRadioButton*& firstButton,
                        QRadioButton*& secondButton, const char* firstName,
                        const char* secondName) {
    // The box and the QButtonGroup parented to it hold the two radio buttons. Neither choice is
    // checked here, so the caller sets the starting choice, as buildExtractPanel does for each of
    // its three boxes.
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(box);
    firstButton = new QRadioButton(first, box);
    firstButton->setObjectName(QString::fromLatin1(firstName));
    secondButton = new QRadioButton(second, box);
    secondButton->setObjectName(QString::fromLatin1(secondName));
    auto* group = new QButtonGroup(box);
    group->addButton(firstButton);
    group->addButton(secondButton);
    layout->addWidget(firstButton);
    layout->addWidget(secondButton);
    return box;
}

} // namespace

// ZipMaster1 is made in the initializer list, before the body, because Msgform takes a reference
// to it. Zip1 is also made here as an empty menu, and buildMenus fills it later.
TZipPage::TZipPage(TZipPageHost& host, std::unique_ptr<ZipEngine> engine, QWidget* parent)
    : QWidget(parent), ZipMaster1(new TZipMaster(std::move(engine), this)),
      Zip1(NewPageMenu("Zip1", this)), m_host(host) {
    ZipMaster1->setObjectName(QStringLiteral("ZipMaster1"));
    Msgform = new TMsgform(*ZipMaster1, this);
    buildToolBar();

    ZipGrid = new TSortGrid(this);
    ZipGrid->setObjectName(QStringLiteral("ZipGrid"));
    ZipTextView = new QPlainTextEdit(this);
    ZipTextView->setObjectName(QStringLiteral("ZipTextView"));
    ZipTextView->setReadOnly(true);
    ZipTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The viewer is shown only by showViewer(true). Stretch factors 1 and 0 give the grid all the
    // extra height. Children cannot collapse, so neither pane can be dragged down to nothing.
    ZipSplitter = new QSplitter(Qt::Vertical, this);
    ZipSplitter->setObjectName(QStringLiteral("ZipSplitter"));
    ZipSplitter->setChildrenCollapsible(false);
    ZipSplitter->addWidget(ZipGrid);
    ZipSplitter->addWidget(ZipTextView);
    ZipSplitter->setStretchFactor(0, 1);
    ZipSplitter->setStretchFactor(1, 0);
    ZipTextView->hide();

    buildExtractPanel();
    buildAddPanel();
    // The three panels are 150, 250 and 50 wide. Panel 0 gets the file count in
    // ZipMaster1DirUpdate, and panel 1 gets the archive path in ZipView and NewZipButClick.
    StatZip = new TStatusPanels({150, 250, 50}, this);
    StatZip->setObjectName(QStringLiteral("StatZip"));

    // The splitter takes all spare width. The two 260-pixel panels sit to its right, and the
    // handlers hide one whenever they show the other.
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(ZipSplitter, 1);
    middle->addWidget(ZipExtractPanel);
    middle->addWidget(ZipAddPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ZipToolBar);
    layout->addLayout(middle, 1);
    layout->addWidget(StatZip);
    // Must come after every control exists, since wire() connects to each one by pointer.
    buildMenus();
    wire();
    // What an earlier run left behind (a crash while viewing) goes.
    clearViewFolder();
}

// Entries extracted for viewing are deleted so they do not outlive the page.
TZipPage::~TZipPage() {
    clearViewFolder();
}

void TZipPage::buildToolBar() {
    ZipToolBar = new TGradientPanel(QStringLiteral("Zip"), this);
    ZipToolBar->setObjectName(QStringLiteral("ZipToolBar"));
    NewZipBut = NewToolButton(ZipToolBar, "NewZipBut", "New Zip", "New Zip", "document-new");
    ExtractBut =
        NewToolButton(ZipToolBar, "ExtractBut", "Extract", "Extract from Zip", "archive-extract");
    AddBut = NewToolButton(ZipToolBar, "AddBut", "Add", "Add to Zip", "archive-insert");
    ZipRemoveFromBut = NewToolButton(ZipToolBar, "ZipRemoveFromBut", "Remove", "Remove from Zip",
                                     "archive-remove");
    ZipVHideBut = NewToolButton(ZipToolBar, "ZipVHideBut", "Hide", "Hide viewer", "view-close");
    // Only New Zip starts enabled. ZipButSort later enables Extract, Add and Remove, and viewing
    // enables Hide.
    for (QToolButton* button : {ExtractBut, AddBut, ZipRemoveFromBut, ZipVHideBut})
        button->setEnabled(false);
    for (QToolButton* button : {NewZipBut, ExtractBut, AddBut, ZipRemoveFromBut, ZipVHideBut})
        ZipToolBar->addWidget(button);
    ZipToolBar->addStretch();
}

// The directory tree picks the target, and ZExtDirLabel echoes it. OKButClick falls back to the
// label's text when the tree reports no raw directory.
void TZipPage::buildExtractPanel() {
    ZipExtractPanel = new QGroupBox(QStringLiteral("Extract Files"), this);
    ZipExtractPanel->setObjectName(QStringLiteral("ZipExtractPanel"));
    ZipExtractPanel->setFixedWidth(260);
    ZExtTree = new Tdirtree(ZipExtractPanel);
    ZExtTree->setObjectName(QStringLiteral("ZExtTree"));
    ZExtTree->setAllowNetwork(true);
    ZExtTree->setReadonly(true);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(new QLabel(QStringLiteral("Extract Directory ="), ZipExtractPanel));
    ZExtDirLabel = new QLabel(ZipExtractPanel);
    ZExtDirLabel->setObjectName(QStringLiteral("ZExtDirLabel"));
    dirRow->addWidget(ZExtDirLabel, 1);
    NewDirBut = newButton(ZipExtractPanel, "NewDirBut", QStringLiteral("New Dir."));
    OKBut = newButton(ZipExtractPanel, "OKBut", QStringLiteral("Extract"),
                      QStringLiteral("Extract the files"));
    ZExtCanelBut = newButton(ZipExtractPanel, "ZExtCanelBut", QStringLiteral("Cancel"),
                             QStringLiteral("Cancel extraction"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewDirBut);
    buttons->addWidget(OKBut);
    buttons->addWidget(ZExtCanelBut);
    auto* layout = new QVBoxLayout(ZipExtractPanel);
    layout->addWidget(ZExtTree, 1);
    layout->addLayout(dirRow);
    layout->addLayout(buttons);
    layout->addWidget(
        twoWayChoice(ZipExtractPanel, "FilesToExtractGroup", QStringLiteral("Files to Extract"),
                     QStringLiteral("All Files"), QStringLiteral("Selected Files"), ExtractAllRadio,
                     ExtractSelectedRadio, "ExtractAllRadio", "ExtractSelectedRadio"));
    layout->addWidget(twoWayChoice(ZipExtractPanel, "OverwriteGroup",
                                   QStringLiteral("OverWrite Existing"), QStringLiteral("No"),
                                   QStringLiteral("Yes"), OverwriteNoRadio, OverwriteYesRadio,
                                   "OverwriteNoRadio", "OverwriteYesRadio"));
    layout->addWidget(twoWayChoice(
        ZipExtractPanel, "ExpandDirsGroup", QStringLiteral("Expand ZIP Dirs"), QStringLiteral("No"),
        QStringLiteral("Yes"), ExpandNoRadio, ExpandYesRadio, "ExpandNoRadio", "ExpandYesRadio"));
    // Defaults: extract only the selected entries, never overwrite, and do not expand stored
    // directories.
    ExtractSelectedRadio->setChecked(true);
    OverwriteNoRadio->setChecked(true);
    ExpandNoRadio->setChecked(true);
    ZipExtractPanel->hide();
}

// Each list item keeps its raw path bytes under Qt::UserRole. Remove, Sort and Add to Zip stay
// disabled until AddFileButClick puts something in the list.
void TZipPage::buildAddPanel() {
    ZipAddPanel = new QGroupBox(QStringLiteral("Add Files"), this);
    ZipAddPanel->setObjectName(QStringLiteral("ZipAddPanel"));
    ZipAddPanel->setFixedWidth(260);
    SelectedList = new QListWidget(ZipAddPanel);
    SelectedList->setObjectName(QStringLiteral("SelectedList"));
    // Extended selection lets RemoveButClick delete several items at once.
    SelectedList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AddFileBut = newButton(ZipAddPanel, "AddFileBut", QStringLiteral("Add to List"));
    RemoveBut = newButton(ZipAddPanel, "RemoveBut", QStringLiteral("Remove from List"));
    SortBut = newButton(ZipAddPanel, "SortBut", QStringLiteral("Sort List"));
    ZipAddToZipBut = newButton(ZipAddPanel, "ZipAddToZipBut", QStringLiteral("Add to &Zip"));
    AddCancelBut = newButton(ZipAddPanel, "AddCancelBut", QStringLiteral("Cancel"));
    for (QPushButton* button : {RemoveBut, SortBut, ZipAddToZipBut})
        button->setEnabled(false);
    auto* options = new QGroupBox(QStringLiteral("Options"), ZipAddPanel);
    options->setObjectName(QStringLiteral("AddOptionsBox"));
    SaveDirNamesCheck = new QCheckBox(QStringLiteral("Save DirNames"), options);
    SaveDirNamesCheck->setObjectName(QStringLiteral("SaveDirNamesCheck"));
    RecurseDirsCheck = new QCheckBox(QStringLiteral("Recurse Dirs"), options);
    RecurseDirsCheck->setObjectName(QStringLiteral("RecurseDirsCheck"));
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(SaveDirNamesCheck);
    optionsLayout->addWidget(RecurseDirsCheck);
    auto* buttons = new QGridLayout;
    buttons->addWidget(AddFileBut, 0, 0);
    buttons->addWidget(RemoveBut, 0, 1);
    buttons->addWidget(SortBut, 1, 0);
    buttons->addWidget(ZipAddToZipBut, 1, 1);
    buttons->addWidget(AddCancelBut, 2, 1);
    auto* layout = new QVBoxLayout(ZipAddPanel);
    layout->addWidget(SelectedList, 1);
    layout->addLayout(buttons);
    layout->addWidget(options);
    ZipAddPanel->hide();
}

void TZipPage::buildMenus() {
    NewZipArchive1 = NewMenuItem(Zip1, "NewZipArchive1", "New Zip Archive");
    ExtractFromZip1 = NewMenuItem(Zip1, "ExtractFromZip1", "Extract from Zip");
    AddToZip1 = NewMenuItem(Zip1, "AddToZip1", "Add to Zip");
    RemoveFromZip1 = NewMenuItem(Zip1, "RemoveFromZip1", "Remove from Zip");
    CloseViewer1 = NewMenuItem(Zip1, "CloseViewer1", "Close Viewer");
    Zip1->addSeparator();
    NameEncodingMenu =
        new TBannerMenu(QStringLiteral("Name Encoding"), Zip1, QStringLiteral("Zip"));
    NameEncodingMenu->setObjectName(QStringLiteral("NameEncodingMenu"));
    Zip1->addMenu(NameEncodingMenu);
    NameEncodingGroup = new QActionGroup(this);
    // Each encoding becomes a checkable action in the group, and QActionGroup is exclusive by
    // default. Only Automatic starts checked. The enum is stored as an int and read back when the
    // group is triggered in wire(). Dashes and underscores are dropped from the object name, so a
    // caption such as "UTF-8" gives "NameEncodingUTF8".
    for (const auto& [encoding, caption] : ZipNameEncodings()) {
        QAction* item = NameEncodingMenu->addAction(caption);
        item->setObjectName("NameEncoding" + QString(caption).remove('-').remove('_'));
        item->setCheckable(true);
        item->setChecked(encoding == ZipNameEncoding::Automatic);
        item->setData(int(encoding));
        NameEncodingGroup->addAction(item);
    }

    // The grid's pop-up has no title. View stays disabled until ZipPopupPopup finds exactly one
    // selected name.
    ZipPopup = new TBannerMenu({}, this, QStringLiteral("Zip"));
    ZipPopup->setObjectName(QStringLiteral("ZipPopup"));
    View1 = NewMenuItem(ZipPopup, "View1", "View");
    View1->setEnabled(false);
    ExtractFromZip2 = NewMenuItem(ZipPopup, "ExtractFromZip2", "Extract from Zip");
    AddToZip2 = NewMenuItem(ZipPopup, "AddToZip2", "Add to Zip");
    RemoveFromZip2 = NewMenuItem(ZipPopup, "RemoveFromZip2", "Remove from Zip");

    // The Tree menu's entry; the main window places it.
    NewZipArchive2 = new QAction(QStringLiteral("New Zip Archive"), this);
    NewZipArchive2->setObjectName(QStringLiteral("NewZipArchive2"));
    // Offered in the "Zip" menu while that shows, so the Tree menu hides its own.
    const auto follow = [this] { NewZipArchive2->setVisible(!Zip1->menuAction()->isVisible()); };
    connect(Zip1->menuAction(), &QAction::visibleChanged, this, follow);
    follow();
}

// Both lambdas wrap a member-function pointer in Guarded, so every connection below runs its
// handler through the same guard. Menu entries and tool buttons that do the same thing share one
// handler.
void TZipPage::wire() {
    const auto click = [this](QAbstractButton* button, void (TZipPage::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                Guarded([this, handler] { (this->*handler)(); }));
    };
    const auto trigger = [this](QAction* item, void (TZipPage::*handler)()) {
        connect(item, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    click(NewZipBut, &TZipPage::NewZipButClick);
    click(ExtractBut, &TZipPage::ExtractButClick);
    click(AddBut, &TZipPage::AddButClick);
    click(ZipRemoveFromBut, &TZipPage::ZipRemoveFromButClick);
    click(ZipVHideBut, &TZipPage::ZipVHideButClick);
    click(AddFileBut, &TZipPage::AddFileButClick);
    click(RemoveBut, &TZipPage::RemoveButClick);
    click(SortBut, &TZipPage::SortButClick);
    click(AddCancelBut, &TZipPage::CancelButClick);
    click(ZipAddToZipBut, &TZipPage::ZipAddToZipButClick);
    click(OKBut, &TZipPage::OKButClick);
    click(ZExtCanelBut, &TZipPage::ZExtCanelButClick);
    click(NewDirBut, &TZipPage::NewDirButClick);
    for (QAction* item : {NewZipArchive1, NewZipArchive2})
        trigger(item, &TZipPage::NewZipButClick);
    for (QAction* item : {ExtractFromZip1, ExtractFromZip2})
        trigger(item, &TZipPage::ExtractButClick);
    for (QAction* item : {AddToZip1, AddToZip2})
        trigger(item, &TZipPage::AddButClick);
    for (QAction* item : {RemoveFromZip1, RemoveFromZip2})
        trigger(item, &TZipPage::ZipRemoveFromButClick);
    trigger(CloseViewer1, &TZipPage::ZipVHideButClick);
    trigger(View1, &TZipPage::ZipViewClick);
    connect(NameEncodingGroup, &QActionGroup::triggered, this, Guarded([this](QAction* item) {
                ZipMaster1->setNameEncoding(ZipNameEncoding(item->data().toInt()));
            }));
    connect(ExtractBut, &QToolButton::released, ZipGrid->viewport(), qOverload<>(&QWidget::update));
    connect(ZipGrid, &QAbstractItemView::doubleClicked, this, Guarded([this] { ZipViewClick(); }));
    ZipGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport, not from the grid itself.
    connect(ZipGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ZipPopup->popup(ZipGrid->viewport()->mapToGlobal(at)); });
    // The pop-up and the Zip menu recompute their enabled entries just before each showing,
    // copying the current tool button states.
    connect(ZipPopup, &QMenu::aboutToShow, this, Guarded([this] { ZipPopupPopup(); }));
    connect(Zip1, &QMenu::aboutToShow, this, Guarded([this] { Zip1Click(); }));
    connect(ZExtTree, &Tdirtree::OnChange, this, Guarded([this] { ZExtTreeChange(); }));
    // The component's signals are connected without Guarded and call the handlers directly.
    connect(ZipMaster1, &TZipMaster::OnDirUpdate, this, [this] { ZipMaster1DirUpdate(); });
    connect(ZipMaster1, &TZipMaster::OnMessage, this,
            [this](int code, const QString& text) { ZipMaster1Message(code, text); });
    connect(ZipMaster1, &TZipMaster::OnProgress, this,
            [this](int kind, const QString& name, qint64 size) {
                ZipMaster1Progress(kind, name, size);
            });
}
