#pragma once

#include "core/ViewerPage.h"

#include <QByteArray>

#include <optional>

/// What the finder window needs from the main window. Paths are bytes; directories end
/// in "/".
class TFinderHost {
public:
    virtual ~TFinderHost() = default;
    /// Moves the directory tree (and with it the file list) to the directory.
    virtual void setTreeDirectory(const QByteArray& directory) = 0;
    /// Re-reads and repaints the file list.
    virtual void rereadFileList() = 0;
    /// Before a found file is viewed: the save-changes question of the document a view
    /// replaces; throws KorAbort when it is cancelled.
    virtual void askSaveBeforeView() = 0;
    /// Whether a page is choosing files from the list; a found file is then not shown.
    virtual bool fileListHeld() const = 0;
    /// Shows a found file on `sheet`, or without one on the sheet its extension key
    /// chooses, then the window follows as after a click in the list. The host reports
    /// its own errors.
    virtual void view(const ViewedFile& file, std::optional<ViewerSheet> sheet) = 0;
    /// The main window's delete operation (to the trash, no question); throws KorError.
    virtual void deleteFile(const QByteArray& path) = 0;
    /// The properties window on the file, its "Change" button hidden.
    virtual void showProperties(const QByteArray& path) = 0;
};
