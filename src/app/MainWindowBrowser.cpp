// The main window's side of the file browser: the Tree sheet, the drive bar and the masks.
#include "app/MainWindow.h"

#include "app/FileOpsLink.h"
#include "app/PageSwitcher.h"
#include "browser/DirTreeModel.h"
#include "browser/DriveBar.h"
#include "browser/FileList.h"
#include "browser/MaskTable.h"
#include "browser/TreeSheet.h"
#include "browser/dirtree.h"
#include "core/CommandGuard.h"
#include "core/PageRows.h"
#include "fileops/FileOpsCommands.h"
#include "kit/BannerMenu.h"
#include "kit/GradientPanel.h"
#include "kit/StatusPanels.h"

#include <QTabWidget>
#include <QToolButton>

namespace {
// The same text is built again when listing ends, so the status panel is cleared only while it
// still shows this reading message and not some message set in the meantime.
QString ReadingFolderText(const QString& directory) {
    return QStringLiteral("Reading \"%1\" ...").arg(directory);
}
} // namespace

// Each signal of the Tree sheet, its tree and its list calls the window command of the same name;
// the drive bar's choice is wired here too.
void TKorMain::wireTreeSheet() {
    TTreeSheet* sheet = TabTree;
    connect(sheet, &TTreeSheet::drivePanelToggled, this, Guarded([this] { DrivePButClick(); }));
    connect(sheet, &TTreeSheet::maskClicked, this,
            Guarded([this](QToolButton* button) { FileMaskSort(button->objectName()); }));
    connect(sheet, &TTreeSheet::thumbClicked, this, Guarded([this] { ThumbButClick(); }));
    connect(sheet, &TTreeSheet::finderRequested, this, Guarded([this] { FindButClick(); }));
    connect(sheet, &TTreeSheet::exitRequested, this, Guarded([this] { Exit1Click(); }));
    connect(sheet, &TTreeSheet::fileChosen, this,
            Guarded([this](const ViewedFile& file) { Sort(file); }));
    connect(sheet->Tree, &Tdirtree::OnChange, this, Guarded([this] { TreeChange(); }));
    connect(sheet->FileList, &TQuickFileList::OnDblClick, this,
            Guarded([this] { FileListDblClick(); }));
    connect(sheet->FileList, &TQuickFileList::OnListingContinues, this, [this] {
        StatBar->setPanelText(0, ReadingFolderText(TabTree->FileList->directory()));
    });
    // The tree takes the subdirectories of the folder it goes to from the list's reading.
    sheet->Tree->pathModel()->awaitTargets = true;
    // The tree is supplied first, since it waits for the list's subdirectories. Then panel 0 shows
    // the read error, or is emptied if it still reads "Reading" for this same directory.
    connect(sheet->FileList, &TQuickFileList::OnListed, this, [this] {
        supplyTreeFromList();
        const QString error = TabTree->FileList->readError();
        if (!error.isEmpty())
            StatBar->setPanelText(0, error);
        else if (StatBar->panelText(0) == ReadingFolderText(TabTree->FileList->directory()))
            StatBar->setPanelText(0, {});
    });
    // Going to the drive's root and then taking the focus puts the keyboard on the tree at the new
    // drive.
    connect(DriveBar, &TDriveBar::driveChosen, this, Guarded([this](const QString& root) {
                TabTree->Tree->goToDrive(root);
                TabTree->Tree->setFocus();
            }));
}

// Needs m_fileOpsLink and the pages from Switcher to exist already. The pages' tree items go in
// before FormatFloppy1, so they sit between the window's file items and that entry.
void TKorMain::wireFileCommands() {
    FileOps = new TFileOpsCommands(*m_fileOpsLink, TabTree->FileToolBar);
    TabTree->AddFileCommandButtons(
        {FileOps->CopyFileBut, FileOps->MoveFileBut, FileOps->RenameFileBut, FileOps->DelFileBut});
    FileOps->PlaceTreeMenuItems(File1, FileFinder1, DriveBar1);
    for (const TViewerPage* page : Switcher->Pages())
        File1->insertActions(FileOps->FormatFloppy1, page->TreeMenuItems());
    TabTree->FileList->setPopupMenu(FileOps->PopupMenu1);
    FileOps->AttachTreePopup(TabTree->Tree);
    // A new selection in the list updates which file buttons can be used.
    connect(TabTree->FileList, &TQuickFileList::OnChange, FileOps,
            [this] { FileOps->FileOpsButSort(); });
}

QString TKorMain::TreeDirectory() const {
    return TabTree->Tree->Directory();
}

// An empty raw directory means the list has read nothing yet, so there is nothing to hand to the
// tree.
void TKorMain::supplyTreeFromList() {
    const QByteArray directory = TabTree->FileList->rawDirectory();
    if (!directory.isEmpty())
        TabTree->Tree->pathModel()->supplySubdirectories(directory,
                                                         TabTree->FileList->subdirectories());
}

// The list gets the new directory first, so that isListing tells whether a new read began; a
// folder already read feeds the tree here instead of in OnListed. Every page hears of the
// directory, with a flag for the page on the showing sheet, and the file buttons are updated last.
void TKorMain::TreeChange() {
    const QString directory = TabTree->Tree->Directory();
    TabTree->FileList->setRawDirectory(TabTree->Tree->rawDirectory());
    // A folder listed already (no new reading) supplies the tree at once.
    if (!TabTree->FileList->isListing()) supplyTreeFromList();
    TabTree->FileList->update();
    DriveBar->setCurrentDirectory(directory);
    const ViewerSheet showing = Switcher->ShowingViewerSheet();
    for (TViewerPage* page : Switcher->Pages())
        page->DirectoryChanged(TabTree->Tree->rawDirectory(), page->Sheet() == showing);
    FileOps->FileOpsButSort();
}

void TKorMain::DriveShow() {
    DriveBar->refreshDrives();
    // Keeps the drive panel at least 23 pixels wide: a size hint of 18 gives 23, and a hint of 40
    // gives 40.
    DrivePanel->setFixedWidth(qMax(23, DriveBar->sizeHint().width()));
    TabTree->Tree->refresh();
    TabTree->FileList->reread();
    TabTree->FileList->update();
}

// An unknown button name gives no choice and changes nothing. A mask marked leaveThumbs moves a
// showing Thumbs sheet over to TextEdit before the list is updated and the menus follow.
void TKorMain::FileMaskSort(const QString& maskButton) {
    const auto choice = FileMaskChoice(maskButton);
    if (!choice) return;
    TabTree->FileList->setMask(choice->mask);
    StatBar->setPanelText(1, choice->status);
    if (choice->leaveThumbs && Switcher->ShowingViewerSheet() == ViewerSheet::Thumbs)
        Switcher->SelectViewerSheet(ViewerSheet::TextEdit);
    TabTree->FileList->update();
    MenuVisable();
}

void TKorMain::ThumbButClick() {
    // Bringing the sheet up sets the mask and loads the thumbnails by itself.
    if (Switcher->ShowingViewerSheet() != ViewerSheet::Thumbs) {
        ProgPages->setCurrentWidget(Switcher->SheetWidget(ViewerSheet::Thumbs));
        return;
    }
    // When Thumbs is already showing, the thumbnail mask is applied again and the page is told
    // that it was shown, so it loads again.
    FileMaskSort(TabTree->MaskButtons.ThumbBut->objectName());
    if (TViewerPage* page = Switcher->Page(ViewerSheet::Thumbs)) page->PageShown();
}

// A sheet whose row has no mask button, or whose button is not found on the Tree sheet, leaves the
// mask as it is. Otherwise the button is checked so that the mask buttons show the choice.
void TKorMain::ViewerSheetShown(ViewerSheet sheet) {
    // The sheets that show pictures or icons bring the list's mask for them.
    const PageRow& row = PageRowOf(sheet);
    if (!row.maskButton) return;
    auto* button = TabTree->findChild<QToolButton*>(QString::fromLatin1(row.maskButton));
    if (!button) return;
    StatBar->setPanelText(1, "File mask = " + QString::fromLatin1(row.maskStatus));
    button->setChecked(true);
    FileMaskSort(button->objectName());
}

// A double click is passed to the file commands' open-or-run command.
void TKorMain::FileListDblClick() {
    FileOps->OpenRunFileClick();
}
