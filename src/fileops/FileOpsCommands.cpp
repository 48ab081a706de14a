/*
 * Builds the file-command controls and runs the commands they trigger. The constructor makes the
 * dialogs, then the tool buttons, the "&Tree" menu items (kept in m_itemStore until
 * PlaceTreeMenuItems inserts them) and the two pop-ups, each control connected through Guarded to
 * one member command. Each command reads the selection from the host afresh, as the tree directory
 * joined with each selected raw name. Copy, move and delete hand those paths to a TFileOperation
 * run under a TFileOpDialogs, which m_running points at for the run so CancelCommand can reach it.
 * After a run the file list is reread, the buttons are re-enabled by FileOpsButSort, and the
 * failures and completion are reported.
 */
#include "fileops/FileOpsCommands.h"

#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Helpers.h"
#include "core/Prompter.h"
#include "core/WaitCursor.h"
#include "fileops/DelDirForm.h"
#include "fileops/FileAttrForm.h"
#include "fileops/FileOpDialogs.h"
#include "fileops/FileOpsHost.h"
#include "fileops/FileOpsRules.h"
#include "fileops/MakeDirForm.h"
#include "fileops/RenameDlg.h"
#include "fileops/frmFileProperties.h"
#include "kit/BannerMenu.h"
#include "kit/Controls.h"
#include "platform/Host.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// Caps how many failures the error message names, with the rest only counted: with 23 failures, 20
// "path: reason" lines are listed, then "... and 3 more.".
constexpr int kMostFailuresNamed = 20;

// The strings that differ between copy and move, so transfer() runs both with one body: question
// asks for confirmation, error is shown when Execute throws, completed is the final notice, verb
// titles the progress dialogs and failed heads the failure list.
struct TransferTexts {
    const char* question;
    const char* error;
    const char* completed;
    const char* verb;
    const char* failed;
};

const TransferTexts kCopyTexts = {"Copy the selected file(s)?", "Copy Error !",
                                  "Copy operation completed !", "Copying",
                                  "These files could not be copied:"};
const TransferTexts kMoveTexts = {"Move the selected file(s)?", "Move Error !",
                                  "Move operation completed !", "Moving",
                                  "These files could not be moved:"};

// Builds the failure message as the heading, a blank line, then one "path: reason" line per
// failure; the raw byte paths are turned into text with QFile::decodeName.
QString failureList(const char* heading, const QList<TFileOpFailure>& failures) {
    QString text = QString::fromLatin1(heading) + '\n';
    for (int i = 0; i < failures.size() && i < kMostFailuresNamed; ++i)
        text +=
            QStringLiteral("\n%1: %2").arg(QFile::decodeName(failures[i].path), failures[i].reason);
    if (failures.size() > kMostFailuresNamed)
        text += QStringLiteral("\n... and %1 more.").arg(failures.size() - kMostFailuresNamed);
    return text;
}

} // namespace

// The dialogs are made before the controls whose commands use them, and FileProperties is given
// FileAttrForm. FileOpsButSort runs last, so the buttons start enabled only if the host already
// has a selection.
TFileOpsCommands::TFileOpsCommands(TFileOpsHost& host, QWidget* buttonParent)
    : QObject(buttonParent), m_host(host), m_itemStore(new QMenu(buttonParent)) {
    QWidget* window = host.parentWindow();
    RenameDlg = new TRenameDlg(window);
    MakeDirForm = new TMakeDirForm(host, window);
    DelDirForm = new TDelDirForm(host, window);
    FileAttrForm = new TFileAttrForm(window);
    FileProperties = new TfrmFileProperties(FileAttrForm, window);
    buildButtons(buttonParent);
    buildTreeMenuItems();
    buildPopups();
    FileOpsButSort();
}

TFileOpsCommands::~TFileOpsCommands() = default;

void TFileOpsCommands::buildButtons(QWidget* parent) {
    // Makes one tool button from a theme icon name, with a style icon as fallback, and connects
    // its click to the given member command through Guarded. The member pointer is captured by
    // value, so each button keeps its own command.
    const auto button = [&](const char* name, const char* caption, const char* hint,
                            const char* theme, QStyle::StandardPixmap fallback,
                            void (TFileOpsCommands::*click)()) {
        QToolButton* made =
            NewToolButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption),
                          QString::fromLatin1(hint), QString::fromLatin1(theme),
                          parent->style()->standardIcon(fallback));
        connect(made, &QToolButton::clicked, this, Guarded([this, click] { (this->*click)(); }));
        return made;
    };
    CopyFileBut =
        button("CopyFileBut", "Copy", "Copy File(s)|Copy one or more files to different location",
               "edit-copy", QStyle::SP_FileDialogNewFolder, &TFileOpsCommands::CopyFileButClick);
    MoveFileBut =
        button("MoveFileBut", "Move", "Move File|Move one or more files to a different location",
               "go-jump", QStyle::SP_ArrowForward, &TFileOpsCommands::MoveFileButClick);
    RenameFileBut = button("RenameFileBut", "Rename", "Rename File|Rename file", "edit-rename",
                           QStyle::SP_FileLinkIcon, &TFileOpsCommands::RenameFileButClick);
    DelFileBut = button("DelFileBut", "Delete", "Delete File(s)|Delete one or more files",
                        "edit-delete", QStyle::SP_TrashIcon, &TFileOpsCommands::DelFileButClick);
}

// These items are added to m_itemStore, not to a visible menu, until PlaceTreeMenuItems inserts
// them. FormatFloppy1 has no counterpart in either pop-up.
void TFileOpsCommands::buildTreeMenuItems() {
    const auto item = [&](const char* name, const char* caption,
                          void (TFileOpsCommands::*click)()) {
        QAction* made =
            NewMenuItem(m_itemStore, QString::fromLatin1(name), QString::fromLatin1(caption));
        connect(made, &QAction::triggered, this, Guarded([this, click] { (this->*click)(); }));
        return made;
    };
    OpenRun1 = item("OpenRun1", "Open / Run File", &TFileOpsCommands::OpenRunFileClick);
    CopyFile1 = item("CopyFile1", "Copy File(s)", &TFileOpsCommands::CopyFileButClick);
    MoveFile1 = item("MoveFile1", "Move File(s)", &TFileOpsCommands::MoveFileButClick);
    RenameFile1 = item("RenameFile1", "Rename File", &TFileOpsCommands::RenameFileButClick);
    DeleteFile1 = item("DeleteFile1", "Delete File(s)", &TFileOpsCommands::DelFileButClick);
    FileProperties1 =
        item("FileProperties1", "File Properties", &TFileOpsCommands::FilePropertiesClick);
    ChangeAttributes1 =
        item("ChangeAttributes1", "Change Attributes", &TFileOpsCommands::ChangeAttributesClick);
    CreateDirectory1 =
        item("CreateDirectory1", "Create Directory", &TFileOpsCommands::CreateDirClick);
    DeleteDirectory1 =
        item("DeleteDirectory1", "Delete Directory", &TFileOpsCommands::DeleteDirClick);
    FormatFloppy1 = item("FormatFloppy1", "Format Floppy", &TFileOpsCommands::FormatFloppyClick);
}

// Both pop-ups share one lambda that adds a guarded item to a given menu. TreePopupMenu's
// directory items are never disabled here, since they do not depend on the file selection.
void TFileOpsCommands::buildPopups() {
    QWidget* window = m_host.parentWindow();
    PopupMenu1 = new TBannerMenu({}, window, "File");
    PopupMenu1->setObjectName("PopupMenu1");
    const auto item = [&](QMenu* menu, const char* name, const char* caption,
                          void (TFileOpsCommands::*click)()) {
        QAction* made = NewMenuItem(menu, QString::fromLatin1(name), QString::fromLatin1(caption));
        connect(made, &QAction::triggered, this, Guarded([this, click] { (this->*click)(); }));
        return made;
    };
    OpenRun2 = item(PopupMenu1, "OpenRun2", "Open / Run File", &TFileOpsCommands::OpenRunFileClick);
    PopupMenu1->addSeparator();
    CopyFile2 = item(PopupMenu1, "CopyFile2", "Copy File(s)", &TFileOpsCommands::CopyFileButClick);
    MoveFile2 = item(PopupMenu1, "MoveFile2", "Move File(s)", &TFileOpsCommands::MoveFileButClick);
    RenameFile2 =
        item(PopupMenu1, "RenameFile2", "Rename File", &TFileOpsCommands::RenameFileButClick);
    DeleteFile2 =
        item(PopupMenu1, "DeleteFile2", "Delete File(s)", &TFileOpsCommands::DelFileButClick);
    PopupMenu1->addSeparator();
    FileProperties2 = item(PopupMenu1, "FileProperties2", "File Properties",
                           &TFileOpsCommands::FilePropertiesClick);
    ChangeProperties2 = item(PopupMenu1, "ChangeProperties2", "Change Properties",
                             &TFileOpsCommands::ChangeAttributesClick);
    // The enabled states are recomputed each time the pop-up is about to show, so they match the
    // selection at that moment.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });

    TreePopupMenu = new TBannerMenu({}, window, "Dir");
    TreePopupMenu->setObjectName("TreePopupMenu");
    CreateDirectory2 = item(TreePopupMenu, "CreateDirectory2", "Create Directory",
                            &TFileOpsCommands::CreateDirClick);
    DeleteDirectory2 = item(TreePopupMenu, "DeleteDirectory2", "Delete Directory",
                            &TFileOpsCommands::DeleteDirClick);
}

// insertAction and insertActions put items before the given action, so OpenRun1 lands just above
// fileFinderItem, and the three groups, each followed by a separator, land in order just above
// driveBarItem.
void TFileOpsCommands::PlaceTreeMenuItems(QMenu* treeMenu, QAction* fileFinderItem,
                                          QAction* driveBarItem) {
    treeMenu->insertAction(fileFinderItem, OpenRun1);
    treeMenu->insertActions(driveBarItem, {CopyFile1, MoveFile1, RenameFile1, DeleteFile1});
    treeMenu->insertSeparator(driveBarItem);
    treeMenu->insertActions(driveBarItem, {FileProperties1, ChangeAttributes1});
    treeMenu->insertSeparator(driveBarItem);
    treeMenu->insertActions(driveBarItem, {CreateDirectory1, DeleteDirectory1, FormatFloppy1});
    treeMenu->insertSeparator(driveBarItem);
    // TreeMenuRefresh runs on every opening, so the file items follow the current selection.
    connect(treeMenu, &QMenu::aboutToShow, this, [this] { TreeMenuRefresh(); });
}

// customContextMenuRequested is only emitted under Qt::CustomContextMenu. The click point arrives
// in the tree's coordinates and is mapped to global for popup, and the banner is set again before
// each showing.
void TFileOpsCommands::AttachTreePopup(QWidget* tree) {
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
        TreePopupMenu->setBannerText("Dir");
        TreePopupMenu->popup(tree->mapToGlobal(at));
    });
}

// No selection state is cached; the host is asked on every call.
void TFileOpsCommands::FileOpsButSort() {
    const bool selected = !m_host.selectedRawNames().isEmpty();
    for (QToolButton* button : {CopyFileBut, MoveFileBut, RenameFileBut, DelFileBut})
        button->setEnabled(selected);
}

// Only the file items follow the selection; CreateDirectory1, DeleteDirectory1 and FormatFloppy1
// keep whatever state they have.
void TFileOpsCommands::TreeMenuRefresh() {
    const bool selected = !m_host.selectedRawNames().isEmpty();
    for (QAction* item : {OpenRun1, CopyFile1, MoveFile1, RenameFile1, DeleteFile1,
                          ChangeAttributes1, FileProperties1})
        item->setEnabled(selected);
}

// FileOpsButSort runs first so the buttons reflect the current selection, then the items copy
// them. Open/Run and both property items take the Copy button's state, since all of them need only
// a selection.
void TFileOpsCommands::PopupMenu1Popup() {
    FileOpsButSort();
    OpenRun2->setEnabled(CopyFileBut->isEnabled());
    CopyFile2->setEnabled(CopyFileBut->isEnabled());
    MoveFile2->setEnabled(MoveFileBut->isEnabled());
    RenameFile2->setEnabled(RenameFileBut->isEnabled());
    DeleteFile2->setEnabled(DelFileBut->isEnabled());
    ChangeProperties2->setEnabled(CopyFileBut->isEnabled());
    FileProperties2->setEnabled(CopyFileBut->isEnabled());
    PopupMenu1->setBannerText("File");
}

// The tree directory ends in "/", so a plain join gives the full path: "/home/a/" and "x.txt" give
// "/home/a/x.txt". The list is empty when nothing is selected.
QList<QByteArray> TFileOpsCommands::selectedPaths() const {
    const QByteArray directory = m_host.treeDirectory();
    QList<QByteArray> paths;
    for (const QByteArray& name : m_host.selectedRawNames())
        paths.append(directory + name);
    return paths;
}

// The same join as selectedPaths, for the first name in list order only. It is empty when nothing
// is selected.
QByteArray TFileOpsCommands::firstSelectedPath() const {
    const QList<QByteArray> names = m_host.selectedRawNames();
    return names.isEmpty() ? QByteArray() : m_host.treeDirectory() + names.first();
}

// Nothing is done when there is no selection, the folder browser is left without a folder, or any
// answer but Yes is given.
void TFileOpsCommands::transfer(TFileOpMode mode) {
    const TransferTexts& texts = mode == foMove ? kMoveTexts : kCopyTexts;
    const QList<QByteArray> sources = selectedPaths();
    if (sources.isEmpty()) return;
    const QString folder = BrowseFolder1.Execute();
    if (folder.isEmpty()) return;
    if (prompter().message(MsgKind::Confirmation, QString::fromLatin1(texts.question),
                           MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    // The operation is fully set up before it runs: undo is allowed, the selected paths are its
    // sources and the chosen folder is its destination.
    TFileOperation operation;
    operation.setMode(mode);
    operation.setOptions(fofAllowUndo);
    operation.setTitle("Copy");
    operation.setSources(sources);
    operation.setDestination(folder);
    {
        // This block scopes the wait cursor, the progress dialogs and m_running, so all three are
        // gone before the list is reread and any message appears. processEvents lets the cursor
        // change paint before the work blocks.
        WaitCursor wait;
        QCoreApplication::processEvents();
        TFileOpDialogs dialogs(m_host.parentWindow(), QString::fromLatin1(texts.verb));
        // Declared after the dialogs, the rollback restores m_running before they are destroyed,
        // on the throw path too. CommandRunning turns false again, and CancelCommand does not
        // reach destroyed dialogs.
        const QScopedValueRollback running(m_running, &dialogs);
        try {
            operation.Execute(dialogs);
        } catch (const std::exception&) {
            // After an exception only this message is shown: the list is not reread and the
            // buttons are not re-sorted.
            prompter().message(MsgKind::Error, QString::fromLatin1(texts.error), MsgButton::Ok);
            return;
        }
    }
    // The list is reread and the buttons re-sorted before any message, so the result is already
    // visible behind it.
    m_host.rereadFileList();
    FileOpsButSort();
    // The failure list appears even when other files succeeded.
    if (!operation.Failures().isEmpty())
        prompter().message(MsgKind::Error, failureList(texts.failed, operation.Failures()),
                           MsgButton::Ok);
    // A user abort ends the command without a completion notice.
    if (operation.AbortByUser()) return;
    // The completion notice is also skipped when nothing completed and something failed. For
    // example, 3 copied and 1 failed shows the failure list and then the notice, while 0 copied
    // and 2 failed shows only the list.
    if (operation.Completed() == 0 && !operation.Failures().isEmpty()) return;
    prompter().message(MsgKind::Information, QString::fromLatin1(texts.completed), MsgButton::Ok);
}

// Does nothing when m_running is null, that is, outside a copy, move or delete.
void TFileOpsCommands::CancelCommand() {
    if (m_running) m_running->cancel();
}

void TFileOpsCommands::CopyFileButClick() {
    transfer(foCopy);
}

void TFileOpsCommands::MoveFileButClick() {
    transfer(foMove);
}

// Only the first selected name is renamed, even when several are selected. The list is reread
// after the dialog whatever it did.
void TFileOpsCommands::RenameFileButClick() {
    const QList<QByteArray> names = m_host.selectedRawNames();
    if (names.isEmpty()) return;
    RenameDlg->Execute(m_host.treeDirectory(), names.first());
    m_host.rereadFileList();
    FileOpsButSort();
}

// Follows the same steps as transfer, but with no destination to choose, and fofNoConfirmation
// joins fofAllowUndo in the options.
void TFileOpsCommands::DelFileButClick() {
    const QList<QByteArray> sources = selectedPaths();
    if (sources.isEmpty()) return;
    if (prompter().message(MsgKind::Confirmation, "Delete the selected file(s)?",
                           MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    TFileOperation operation;
    operation.setMode(foDelete);
    operation.setOptions(fofAllowUndo | fofNoConfirmation);
    operation.setSources(sources);
    {
        WaitCursor wait;
        QCoreApplication::processEvents();
        TFileOpDialogs dialogs(m_host.parentWindow(), "Deleting");
        const QScopedValueRollback running(m_running, &dialogs);
        try {
            operation.Execute(dialogs);
        } catch (const std::exception&) {
            prompter().message(MsgKind::Error, "Delete Error !", MsgButton::Ok);
            return;
        }
    }
    m_host.rereadFileList();
    // The status panel that showed the last file's path is cleared, as that file may be gone.
    // FileOpsButSort then sets all four buttons from the reread selection.
    DelFileBut->setEnabled(false);
    m_host.setStatusPanel3({});
    FileOpsButSort();
    if (!operation.Failures().isEmpty())
        prompter().message(MsgKind::Error,
                           failureList("These files could not be deleted:", operation.Failures()),
                           MsgButton::Ok);
    if (operation.AbortByUser()) return;
    if (operation.Completed() == 0 && !operation.Failures().isEmpty()) return;
    prompter().message(MsgKind::Information, "Delete operation completed !", MsgButton::Ok);
}

// Hands the first selected file's full path to the platform shell.
void TFileOpsCommands::OpenRunFileClick() {
    const QList<QByteArray> names = m_host.selectedRawNames();
    if (names.isEmpty()) return;
    platform::shell().openFile(m_host.treeDirectory() + names.first());
}

// stat follows symbolic links, so the window opens only when the path leads to an existing target;
// a dangling link shows nothing.
void TFileOpsCommands::FilePropertiesClick() {
    const QByteArray path = firstSelectedPath();
    struct stat info {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0) return;
    FileProperties->Execute(path, true);
}

// Unlike FilePropertiesClick, this command does not check with stat before opening the form.
void TFileOpsCommands::ChangeAttributesClick() {
    const QByteArray path = firstSelectedPath();
    if (path.isEmpty()) return;
    FileAttrForm->Execute(path);
}

// Both directory forms got the host at construction and do not depend on the file selection.
void TFileOpsCommands::CreateDirClick() {
    MakeDirForm->Execute();
}

void TFileOpsCommands::DeleteDirClick() {
    DelDirForm->Execute();
}

// Only the first device found, in name order, such as "/dev/fd0", is passed to the utility.
void TFileOpsCommands::FormatFloppyClick() {
    const QStringList floppies = FloppyDevices(BlockDeviceFolder);
    if (floppies.isEmpty()) {
        prompter().message(MsgKind::Error, "No floppy disk found !", MsgButton::Ok);
        return;
    }
    // Formatting is the system disk utility's work, never done here.
    const QString utility = QStandardPaths::findExecutable("gnome-disks");
    // When the utility is not found on the search path, the user is told and nothing runs.
    if (utility.isEmpty()) {
        prompter().message(MsgKind::Information,
                           "Formatting a floppy disk needs the system's disk utility "
                           "(gnome-disks), which is not installed.",
                           MsgButton::Ok);
        return;
    }
    // The device path is put into a single argument string between the utility's two options.
    platform::shell().runFile(utility, "--block-device " + floppies.first() + " --format-device",
                              {});
}

// Deletes one path with no messages and reports by return or exception. A successful Execute
// returns. With a recorded failure it throws KorError naming the path and the first reason.
// Otherwise it throws KorAbort. No wait cursor is shown and m_running is not set, so
// CommandRunning does not see this delete.
void DeleteFileToTrash(const QByteArray& path, QWidget* parent) {
    TFileOperation operation;
    operation.setMode(foDelete);
    operation.setOptions(fofAllowUndo | fofNoConfirmation | fofSilent);
    operation.setSources({path});
    TFileOpDialogs dialogs(parent, "Deleting");
    if (operation.Execute(dialogs)) return;
    if (!operation.Failures().isEmpty())
        throw KorError(QStringLiteral("Cannot delete \"%1\". %2")
                           .arg(QFile::decodeName(path), operation.Failures().first().reason));
    throw KorAbort();
}
