#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

/// What the Zip page needs from the main window. Directories end in "/".
class TZipPageHost {
public:
    virtual ~TZipPageHost() = default;
    /// The directory tree's directory as bytes; empty when none is selected.
    virtual QByteArray treeDirectory() const = 0;
    /// The stored names of the file list's selected items, in list order.
    virtual QList<QByteArray> selectedRawNames() const = 0;
    /// Re-reads the file list.
    virtual void rereadFileList() = 0;
    /// Reloads the directory tree (it stays on its directory while that exists).
    virtual void refreshTree() = 0;
    /// Writes the main status bar's panel 3 (the path of the file last shown).
    virtual void setStatusPanel3(const QString& text) = 0;
    /// Runs the make-directory dialog, starting at `directory`.
    virtual void makeDirectory(const QByteArray& directory) = 0;
    /// Deletes a file the user chose to replace (to the trash); throws KorError when it stays.
    virtual void deleteFile(const QByteArray& path) = 0;
    /// Brings the Zip sheet up (New Zip from another page's menu).
    virtual void showZipSheet() = 0;
};
