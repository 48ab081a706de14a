/*
 * Implements the Zip page's host interface by forwarding each call to a part of the main window:
 * the tree sheet's directory tree and file list, status panel 3, the file-operations
 * make-directory form and the trash. It holds only a reference, so the main window must outlive
 * it.
 */
#include "app/ZipLink.h"

#include "app/MainWindow.h"
#include "app/PageSwitcher.h"
#include "browser/FileList.h"
#include "browser/TreeSheet.h"
#include "browser/dirtree.h"
#include "fileops/FileOpsCommands.h"
#include "fileops/MakeDirForm.h"
#include "kit/StatusPanels.h"

#include <QFile>
#include <QLineEdit>

QByteArray TZipLink::treeDirectory() const {
    return m_main.TabTree->Tree->rawDirectory();
}

QList<QByteArray> TZipLink::selectedRawNames() const {
    const TQuickFileList* list = m_main.TabTree->FileList;
    QList<QByteArray> names;
    for (int item : list->selectedItems())
        names.append(list->itemRawName(item));
    return names;
}

void TZipLink::rereadFileList() {
    m_main.TabTree->FileList->reread();
    m_main.TabTree->FileList->update();
}

void TZipLink::refreshTree() {
    m_main.TabTree->Tree->refresh();
}

void TZipLink::setStatusPanel3(const QString& text) {
    m_main.StatBar->setPanelText(3, text);
}

void TZipLink::makeDirectory(const QByteArray& directory) {
    TMakeDirForm* form = m_main.FileOps->MakeDirForm;
    // The raw directory bytes are decoded for display in the form's edit field before the form
    // runs.
    form->Edit1->setText(QFile::decodeName(directory));
    form->Execute();
}

void TZipLink::deleteFile(const QByteArray& path) {
    DeleteFileToTrash(path, &m_main);
}

void TZipLink::showZipSheet() {
    m_main.Switcher->SelectViewerSheet(ViewerSheet::Zip);
    // Selecting the sheet from code skips the switcher's change steps, so the menus are brought up
    // to date here.
    m_main.MenuVisable();
}
