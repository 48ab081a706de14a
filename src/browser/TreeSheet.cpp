/*
 * Builds the tree sheet as one vertical column: the tree tool bar, a splitter with the directory
 * tree above the quick file list, and the view-style tool bar. The constructor calls each builder
 * before adding that bar, so the bar exists when the column takes it. Tool-bar clicks are passed
 * on as the sheet's own signals. The view-style buttons are the exception: they call ViewStyleSort
 * to set the list's view style directly. A click in the list, or a key release that is not a lone
 * modifier, emits fileChosen with the first selected file. Each resize splits the height left over
 * by the bars evenly between tree and list.
 */
#include "browser/TreeSheet.h"

#include "browser/FileList.h"
#include "browser/dirtree.h"
#include "core/CommandGuard.h"
#include "kit/Controls.h"
#include "kit/GradientPanel.h"
#include "kit/SplitPanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kTreeToolBarHeight = 27;
constexpr int kFileToolBarHeight = 25;
// What the sheet gives neither tree nor list: both tool bars and the splitter bar.
constexpr int kTreeSheetChrome = kTreeToolBarHeight + kFileToolBarHeight + TSplitPanel::kBarHeight;
// 55 - 27 - 25 leaves 3 for the splitter bar; changing either tool bar's height or the bar's
// height makes this check fail.
static_assert(kTreeSheetChrome == 55);

// The layout has no margins, so the tree or list put into the panel fills it edge to edge; callers
// reach the layout through layout().
QWidget* newPanel(const QString& name) {
    auto* panel = new QWidget;
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// The key-up handler skips these keys.
bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}
} // namespace

TTreeSheet::TTreeSheet(QWidget* parent) : QWidget(parent) {
    setObjectName("TabTree");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTreeToolBar();
    column->addWidget(TreeToolBar);

    TreeSplitter = new TSplitPanel(this);
    TreeSplitter->setObjectName("TreeSplitter");
    TreePanel = newPanel("TreePanel");
    Tree = new Tdirtree(TreePanel);
    Tree->setObjectName("Tree");
    TreePanel->layout()->addWidget(Tree);
    FileListPanel = newPanel("FileListPanel");
    FileList = new TQuickFileList(FileListPanel);
    FileList->setObjectName("FileList");
    FileList->setFileTypes(ftArchive | ftReadonly | ftAll);
    FileList->setMultiSelect(true);
    FileList->setViewStyle(vsSmallIcon);
    FileListPanel->layout()->addWidget(FileList);
    TreeSplitter->setControls(TreePanel, FileListPanel);
    column->addWidget(TreeSplitter, 1);

    buildFileToolBar();
    column->addWidget(FileToolBar);

    // Reads the selection at the moment of the event. An empty rawPath emits nothing, so
    // fileChosen never carries a file without a path.
    const auto choose = [this] {
        const ViewedFile file = FileList->firstSelectedFile();
        if (!file.rawPath.isEmpty()) Q_EMIT fileChosen(file);
    };
    connect(FileList, &TQuickFileList::OnClick, this, choose);
    connect(FileList, &TQuickFileList::OnKeyUp, this, [this, choose](int key) {
        // A lone modifier moves no selection, so it shows nothing new.
        if (isModifierKey(key)) return;
        FileList->setFocus();
        choose();
    });
}

void TTreeSheet::buildTreeToolBar() {
    TreeToolBar = new TGradientPanel({}, this);
    TreeToolBar->setObjectName("TreeToolBar");
    TreeToolBar->setFixedHeight(kTreeToolBarHeight);
    DrivePBut = NewToolButton(TreeToolBar, "DrivePBut", {}, "Show or hide DriveBar", {},
                              style()->standardIcon(QStyle::SP_DriveHDIcon));
    connect(DrivePBut, &QToolButton::clicked, this, &TTreeSheet::drivePanelToggled);
    TreeToolBar->addWidget(DrivePBut);
    MaskButtons = MaskButtonSet::create(TreeToolBar);
    // Only the visible set is placed, so the invisible CMaskBut never appears on the bar. Every
    // button except ThumbBut reports itself through maskClicked, so one slot can tell them apart.
    for (QToolButton* button : MaskButtons.visible) {
        TreeToolBar->addWidget(button);
        if (button == MaskButtons.ThumbBut)
            connect(button, &QToolButton::clicked, this, &TTreeSheet::thumbClicked);
        else
            connect(button, &QToolButton::clicked, this, [this, button] { maskClicked(button); });
    }
    FindBut = NewToolButton(TreeToolBar, "FindBut", {},
                            "File Finder|Find files by name, also inside zip archives", "edit-find",
                            style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(FindBut, &QToolButton::clicked, this, &TTreeSheet::finderRequested);
    TreeToolBar->addWidget(FindBut);
    TreeToolBar->addStretch();
    TreeExitBut = NewExitButton(TreeToolBar, "TreeExitBut");
    connect(TreeExitBut, &QToolButton::clicked, this, &TTreeSheet::exitRequested);
    TreeToolBar->addWidget(TreeExitBut);
}

void TTreeSheet::buildFileToolBar() {
    FileToolBar = new TGradientPanel({}, this);
    FileToolBar->setObjectName("FileToolBar");
    FileToolBar->setFixedHeight(kFileToolBarHeight);
    // The stretch comes first so the view-style buttons sit at the right; AddFileCommandButtons
    // later inserts to the left of it.
    FileToolBar->addStretch();
    auto* group = new QButtonGroup(FileToolBar);
    // Each button is checkable and joins one QButtonGroup, which is exclusive by default, so
    // checking one unchecks the others. Its clicks pass the button to ViewStyleSort through
    // Guarded.
    const auto styleButton = [&](const char* name, const char* hint, QStyle::StandardPixmap icon) {
        QToolButton* button =
            NewToolButton(FileToolBar, QString::fromLatin1(name), {}, QString::fromLatin1(hint), {},
                          style()->standardIcon(icon));
        button->setCheckable(true);
        group->addButton(button);
        FileToolBar->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                Guarded([this, button] { ViewStyleSort(button); }));
        return button;
    };
    VLargeBut = styleButton("VLargeBut", "Large Icons", QStyle::SP_FileDialogContentsView);
    VSmallBut = styleButton("VSmallBut", "Small Icons", QStyle::SP_FileDialogListView);
    VReportBut = styleButton("VReportBut", "Report", QStyle::SP_FileDialogDetailedView);
    // Matches the vsSmallIcon style the constructor gave the list; setChecked emits no clicked, so
    // ViewStyleSort does not run.
    VSmallBut->setChecked(true);
}

// Indexes count up from 0, so the buttons keep their given order and all land before the stretch:
// buttons A and B go to positions 0 and 1.
void TTreeSheet::AddFileCommandButtons(const QList<QToolButton*>& buttons) {
    int index = 0;
    for (QToolButton* button : buttons)
        FileToolBar->row()->insertWidget(index++, button);
}

// A sender that is none of the three buttons leaves the style unchanged.
void TTreeSheet::ViewStyleSort(QObject* sender) {
    if (sender == VLargeBut) FileList->setViewStyle(vsIcon);
    if (sender == VSmallBut) FileList->setViewStyle(vsSmallIcon);
    if (sender == VReportBut) FileList->setViewStyle(vsReport);
}

void TTreeSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // With a height of 455, (455 - 55) / 2 gives the tree 200 pixels; integer division drops an
    // odd pixel.
    TreeSplitter->setTopHeight((height() - kTreeSheetChrome) / 2);
}
