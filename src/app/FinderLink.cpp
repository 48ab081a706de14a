#include "app/FinderLink.h"

#include "app/MainWindow.h"
#include "app/PageSwitcher.h"
#include "browser/FileList.h"
#include "browser/TreeSheet.h"
#include "browser/dirtree.h"
#include "core/CommandGuard.h"
#include "fileops/FileOpsCommands.h"
#include "fileops/frmFileProperties.h"

void TFinderLink::setTreeDirectory(const QByteArray& directory) {
    m_main.TabTree->Tree->setRawDirectory(directory);
}

void TFinderLink::rereadFileList() {
    m_main.TabTree->FileList->reread();
    m_main.TabTree->FileList->update();
}

void TFinderLink::askSaveBeforeView() {
    // The text page's document is the one a found file most often replaces.
    if (TViewerPage* text = m_main.Switcher->Page(ViewerSheet::TextEdit)) text->AskSave();
}

bool TFinderLink::fileListHeld() const {
    return m_main.FileListHeld();
}

void TFinderLink::view(const ViewedFile& file, std::optional<ViewerSheet> sheet) {
    // The page's own errors are shown here; the finder goes on either way.
    RunGuarded([&] {
        m_main.OpenViewedFile(file, sheet);
        m_main.FileShown();
    });
}

void TFinderLink::deleteFile(const QByteArray& path) {
    DeleteFileToTrash(path, &m_main);
}

void TFinderLink::showProperties(const QByteArray& path) {
    m_main.FileOps->FileProperties->Execute(path, false);
}
