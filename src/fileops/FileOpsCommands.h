#pragma once

#include <QObject>
#include <QString>

#include "fileops/BrowseFolder.h"
#include "fileops/FileOperation.h"

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TBannerMenu;
class TFileOpDialogs;
class TDelDirForm;
class TFileAttrForm;
class TFileOpsHost;
class TMakeDirForm;
class TRenameDlg;
class TfrmFileProperties;

/// The file commands of the Tree sheet: copy, move, rename and delete the selected files,
/// open or run one, its properties and attributes, create and delete directories and
/// format a floppy, with their buttons, menu items, pop-up menus and enable rules. It
/// reaches the main window only through the host.
///
/// Wiring in the main window (everything else is done here):
///  - `FileOps = new TFileOpsCommands(host, FileToolBar)`, created after the tree and the list;
///  - the lower tool bar: FileToolBar->addWidget() of CopyFileBut, MoveFileBut, RenameFileBut,
///    DelFileBut, in that order, before the three view-style buttons;
///  - the "&Tree" menu: PlaceTreeMenuItems(File1, FileFinder1, DriveBar1); the zip page's
///    "New Zip Archive" goes before FormatFloppy1;
///  - FileList->setPopupMenu(PopupMenu1); AttachTreePopup(Tree);
///  - FileOpsButSort() on the file list's OnChange, in FormActivate and after TreeChange;
///  - the file list's double click may call OpenRunFileClick();
///  - the File Finder: DeleteFileToTrash() and FileProperties (without "Change").
class TFileOpsCommands : public QObject {
    Q_OBJECT
public:
    /// The buttons are made as children of `buttonParent` (the lower tool bar).
    TFileOpsCommands(TFileOpsHost& host, QWidget* buttonParent);
    ~TFileOpsCommands() override;

    /// Inserts the items of the "&Tree" menu: "Open / Run File" before `fileFinderItem`,
    /// and the copy ... "Format Floppy" block (with its separators) before `driveBarItem`.
    /// The menu's refresh runs each time it opens.
    void PlaceTreeMenuItems(QMenu* treeMenu, QAction* fileFinderItem, QAction* driveBarItem);
    /// Gives the directory tree its pop-up with the banner "Dir" on a right click.
    void AttachTreePopup(QWidget* tree);

    /// True while a copy, move or delete runs.
    bool CommandRunning() const { return m_running != nullptr; }
    /// Stops it at its next step, as its progress window's Cancel does.
    void CancelCommand();

    /// Copy, move, rename and delete are enabled exactly when a file is selected.
    void FileOpsButSort();
    /// "&Tree" opens: the file items follow the selection.
    void TreeMenuRefresh();
    /// The file pop-up opens: its items take the buttons' states; banner "File".
    void PopupMenu1Popup();

    // The commands; every one runs guarded when triggered from a control.
    void CopyFileButClick();
    void MoveFileButClick();
    void RenameFileButClick();
    void DelFileButClick();
    void OpenRunFileClick();
    void FilePropertiesClick();
    void ChangeAttributesClick();
    void CreateDirClick();
    void DeleteDirClick();
    void FormatFloppyClick();

    /// Where floppy devices are looked for (sysfs's block devices).
    QString BlockDeviceFolder = QStringLiteral("/sys/block");

    QToolButton* CopyFileBut;
    QToolButton* MoveFileBut;
    QToolButton* RenameFileBut;
    QToolButton* DelFileBut;

    // Items of the "&Tree" menu (not placed until PlaceTreeMenuItems).
    QAction* OpenRun1;
    QAction* CopyFile1;
    QAction* MoveFile1;
    QAction* RenameFile1;
    QAction* DeleteFile1;
    QAction* FileProperties1;
    QAction* ChangeAttributes1;
    QAction* CreateDirectory1;
    QAction* DeleteDirectory1;
    QAction* FormatFloppy1;

    TBannerMenu* PopupMenu1; ///< the file list's pop-up
    QAction* OpenRun2;
    QAction* CopyFile2;
    QAction* MoveFile2;
    QAction* RenameFile2;
    QAction* DeleteFile2;
    QAction* FileProperties2;
    QAction* ChangeProperties2;

    TBannerMenu* TreePopupMenu; ///< the directory tree's pop-up
    QAction* CreateDirectory2;
    QAction* DeleteDirectory2;

    TBrowseFolder BrowseFolder1; ///< copy and move remember their last folder here
    TRenameDlg* RenameDlg;
    TMakeDirForm* MakeDirForm;
    TDelDirForm* DelDirForm;
    TFileAttrForm* FileAttrForm;
    TfrmFileProperties* FileProperties;

private:
    void buildButtons(QWidget* parent);
    void buildTreeMenuItems();
    void buildPopups();
    void transfer(TFileOpMode mode);
    QList<QByteArray> selectedPaths() const;
    QByteArray firstSelectedPath() const;

    TFileOpsHost& m_host;
    QMenu* m_itemStore;                  ///< holds the "&Tree" items until they are placed
    TFileOpDialogs* m_running = nullptr; ///< the copy, move or delete under way
};

/// The delete operation for one file (the File Finder's): to the trash without a question,
/// asking before deleting for good where the volume has no trash. Throws KorError when the
/// file stays.
void DeleteFileToTrash(const QByteArray& path, QWidget* parent = nullptr);
