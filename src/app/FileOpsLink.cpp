/*
 * Passes the file commands' and the Zip page's requests on to the main window's parts: the tree
 * sheet's directory tree and file list, status panel 3, the make-directory dialog, the trash and
 * the viewer switcher. It holds only a reference to the window, so the window must outlive it, and
 * each call reaches the widgets as they are at that moment.
 */
#include "app/FileOpsLink.h"

#include "app/MainWindow.h"
#include "app/PageSwitcher.h"
#include "browser/FileList.h"
#include "browser/TreeSheet.h"
#include "browser/dirtree.h"
#include "fileops/FileOpsCommands.h"
#include "fileops/MakeDirForm.h"
#include "kit/StatusPanels.h"

QByteArray TFileOpsLink::treeDirectory() const {
    return m_main.TabTree->Tree->rawDirectory();
}

QList<QByteArray> TFileOpsLink::selectedRawNames() const {
    const TQuickFileList* list = m_main.TabTree->FileList;
    QList<QByteArray> names;
    // Raw names in the order selectedItems gives them; empty when nothing is selected.
    for (int item : list->selectedItems())
        names.append(list->itemRawName(item));
    return names;
}

void TFileOpsLink::rereadFileList() {
    // Rereading alone does not repaint; the update shows the new contents.
    m_main.TabTree->FileList->reread();
    m_main.TabTree->FileList->update();
}

void TFileOpsLink::setStatusPanel3(const QString& text) {
    m_main.StatBar->setPanelText(3, text);
}

void TFileOpsLink::refreshTree() {
    m_main.TabTree->Tree->refresh();
}

void TFileOpsLink::moveTreeToDriveRoot() {
    Tdirtree* tree = m_main.TabTree->Tree;
    tree->setDirectory(tree->currentDrive());
}

QWidget* TFileOpsLink::parentWindow() const {
    return &m_main;
}

void TFileOpsLink::directoriesChanged(const QByteArray& select) {
    m_main.DirectoriesChanged(select);
}

void TFileOpsLink::makeDirectory(const QByteArray& directory) {
    m_main.FileOps->MakeDirForm->Execute(directory);
}

void TFileOpsLink::deleteFile(const QByteArray& path) {
    DeleteFileToTrash(path, &m_main);
}

void TFileOpsLink::showZipSheet() {
    m_main.Switcher->SelectViewerSheet(ViewerSheet::Zip);
    // Menus are matched to the Zip sheet only after it has become the showing sheet.
    m_main.MenuVisable();
}
