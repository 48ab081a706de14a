#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QWidget;

/// What the file commands need from the main window. Paths are bytes; directories end in
/// "/".
class TFileOpsHost {
public:
    virtual ~TFileOpsHost() = default;
    /// The tree's directory; empty when nothing is selected.
    virtual QByteArray treeDirectory() const = 0;
    /// The stored names of the file list's selected items, in list order.
    virtual QList<QByteArray> selectedRawNames() const = 0;
    /// Re-reads and repaints the file list.
    virtual void rereadFileList() = 0;
    /// Writes the main status bar's panel 3 (the path of the file last shown).
    virtual void setStatusPanel3(const QString& text) = 0;
    /// Reloads the directory tree (it stays on its directory while that exists).
    virtual void refreshTree() = 0;
    /// Moves the tree to the root of the volume it shows.
    virtual void moveTreeToDriveRoot() = 0;
    /// The window the commands' dialogs belong to.
    virtual QWidget* parentWindow() const = 0;
    /// A directory was made or deleted; `select`, when not empty, is the one made.
    virtual void directoriesChanged(const QByteArray& select) { (void)select; }
};
