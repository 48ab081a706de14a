#pragma once

#include "app/MainSettings.h"
#include "core/ViewerPage.h"

#include <QList>
#include <QMainWindow>

#include <memory>
#include <optional>

class QAction;
class QPrinter;
class QTabWidget;
class QToolButton;
class TBannerMenu;
class TDriveBar;
class TFileOpsCommands;
class TFileOpsLink;
class TFinderLink;
class TFloatTabWidget;
class TMaskSheet;
class TPageSwitcher;
class TStatusPanels;
class TSystemPanel;
class TTreeSheet;
class TUtilsPanel;
class TfFindForm;

/// The main window: the file browser on the left, the eight viewer pages on the right, the
/// status bar and the main menu. It is the only place that wires the pages together; the
/// pages themselves are reached through their common interface (see docs/pages.md).
class TKorMain : public QMainWindow {
    Q_OBJECT
public:
    /// Builds the window and runs its create step; the splash, when given, closes at its end.
    explicit TKorMain(QWidget* splash = nullptr);
    ~TKorMain() override;

    /// Makes the secondary windows, once, in their fixed order.
    void CreateSecondaryWindows();
    QWidget* secondaryWindow(const QString& name) const;

    // Left edge and left side.
    QWidget* DrivePanel;
    TDriveBar* DriveBar;
    TFloatTabWidget* Pages;
    TTreeSheet* TabTree;
    TFileOpsCommands* FileOps; ///< the file commands of the Tree sheet and the "&Tree" menu
    TMaskSheet* MaskSheet;
    QWidget* SystemSheet;
    TSystemPanel* SystemPanel;
    QWidget* TabUtils;
    TUtilsPanel* UtilsPanel;
    QToolButton* SystemExitBut;
    QToolButton* UtilsExitBut;

    // Right side: the viewer sheets in tab order, and their pages.
    QTabWidget* ProgPages;
    TPageSwitcher* Switcher;

    TStatusPanels* StatBar;

    // The window's own menus; the page menus stand between File1 and MenuSystem.
    TBannerMenu* File1;
    TBannerMenu* MenuSystem;
    TBannerMenu* Utils1;
    TBannerMenu* Help1;
    QAction* FileFinder1;
    QAction* DriveBar1;
    QAction* DriveRefresh1;
    QAction* Exit1;
    QAction* HelpContents1;
    QAction* About1;

    /// The tree's current directory, ending in "/"; "?" when none is selected.
    QString TreeDirectory() const;

    // The file browser.
    void TreeChange();
    void DriveShow();
    /// Applies the mask of the mask button of that name (see FileMaskChoice).
    void FileMaskSort(const QString& maskButton);
    void ThumbButClick();
    void FileListDblClick();

    /// The file list's activated file: shown on the page its extension key chooses, or on
    /// the showing page when that opens every clicked file; nothing while a page holds the
    /// list or for a file without a name.
    void Sort(const ViewedFile& file);
    /// The one open step: shows the sheet (the one the file's extension key chooses when
    /// none is given), hands the file to its page and puts its path into panel 3; the menus
    /// follow either way.
    void OpenViewedFile(const ViewedFile& file, std::optional<ViewerSheet> sheet = {});
    /// After a file was shown from the list or the finder: every page hears of it and the
    /// file buttons follow the selection.
    void FileShown();
    /// Whether a page is choosing files from the list, so that a click opens nothing.
    bool FileListHeld() const;
    /// A file command made or deleted a directory; `select` is the one made, if any.
    void DirectoriesChanged(const QByteArray& select);
    void MenuVisable();
    /// The left side's sheet changed: the System sheet refreshes its figures.
    void PagesChange();

    // Window events.
    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormActivate();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();

    // Commands.
    void Exit1Click();
    void HelpContentsClick();
    void AboutClick();
    void DrivePButClick();
    /// Opens one of the System sheet's files on the TextEdit sheet.
    void OpenSystemFile(int index);
    /// Shows the File Finder, made on first use.
    void FindButClick();

    /// The settings as the window shows them now, and applying stored ones.
    MainSettings storedState() const;
    void applyStoredState(const MainSettings& state);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildBrowserSide();
    void wireTreeSheet();
    /// Hands the folder the list has read to the tree, which then need not read it again.
    void supplyTreeFromList();
    void wireFileCommands();
    void buildViewerSide();
    /// Makes the page of a sheet and wires its signals to the window; null for none.
    TViewerPage* MakePage(ViewerSheet sheet);
    /// The window's part of bringing a sheet up: the mask that goes with it.
    void ViewerSheetShown(ViewerSheet sheet);
    void AskSavePages(bool beforeClose);
    /// Before closing: a zip command, file command or search still running is stopped when
    /// the user agrees; throws KorAbort when not.
    void StopRunningCommands();
    /// A page saved a file: the list reads its folder again; with `path`, the other pages
    /// may take it as their next save name.
    void PageSavedFile(const QString& path = {});
    void readSettings();
    void writeSettings();
    QString settingsPath() const;

    QWidget* m_splash;
    std::unique_ptr<QPrinter> m_printer; ///< shared by the text and HTML pages
    std::unique_ptr<TFinderLink> m_finderLink;
    std::unique_ptr<TFileOpsLink> m_fileOpsLink;
    QList<QWidget*> m_secondary;
    TfFindForm* m_findForm = nullptr;
};
