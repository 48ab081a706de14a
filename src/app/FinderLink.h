#pragma once

#include "finder/FinderHost.h"

class TKorMain;

/// The main window as the File Finder sees it: the tree, the file list, the save-changes
/// question before a view, and the one open step.
class TFinderLink : public TFinderHost {
public:
    explicit TFinderLink(TKorMain& main) : m_main(main) {}

    void setTreeDirectory(const QByteArray& directory) override;
    void rereadFileList() override;
    void askSaveBeforeView() override;
    bool fileListHeld() const override;
    void view(const ViewedFile& file, std::optional<ViewerSheet> sheet) override;
    void deleteFile(const QByteArray& path) override;
    void showProperties(const QByteArray& path) override;

private:
    TKorMain& m_main;
};
