// The hand-over of a file to its viewer page, and the menus that follow the page.
#include "app/MainWindow.h"

#include "app/PageSwitcher.h"
#include "base/ExtensionKey.h"
#include "fileops/FileOpsCommands.h"
#include "kit/StatusPanels.h"

void TKorMain::Sort(const ViewedFile& file) {
    if (FileListHeld() || file.rawPath.isEmpty()) return;
    TViewerPage* showing = Switcher->ShowingPage();
    if (showing && showing->OpensClickedFiles())
        showing->OpenFile(file);
    else
        OpenViewedFile(file);
    FileShown();
}

void TKorMain::OpenViewedFile(const ViewedFile& file, std::optional<ViewerSheet> sheet) {
    const ViewerSheet target = sheet.value_or(SheetForKey(ExtensionKey(file.name)));
    Switcher->SelectViewerSheet(target);
    // The menus must follow the page that is now showing even when loading fails half-way.
    struct AtEnd {
        TKorMain* window;
        ~AtEnd() { window->MenuVisable(); }
    } atEnd{this};
    if (TViewerPage* page = Switcher->Page(target)) page->OpenFile(file);
    StatBar->setPanelText(3, file.path());
}

void TKorMain::FileShown() {
    for (TViewerPage* page : Switcher->Pages())
        page->FileClicked();
    FileOps->FileOpsButSort();
}

bool TKorMain::FileListHeld() const {
    const QList<TViewerPage*> pages = Switcher->Pages();
    return std::any_of(pages.begin(), pages.end(),
                       [](auto* page) { return page->HoldsFileList(); });
}

void TKorMain::DirectoriesChanged(const QByteArray& select) {
    for (TViewerPage* page : Switcher->Pages())
        page->DirectoriesChanged(select);
}

void TKorMain::MenuVisable() {
    Switcher->MenuVisable();
}
