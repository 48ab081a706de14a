#pragma once

#include "core/ViewerPage.h"
#include "zip/ZipMaster.h"

#include <QElapsedTimer>
#include <QWidget>

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolButton;
class TBannerMenu;
class TGradientPanel;
class TMsgform;
class TSortGrid;
class TStatusPanels;
class TZipPageHost;
class Tdirtree;

/// The content of the "Zip" sheet: the tool bar (New Zip, Extract, Add, Remove, Hide
/// viewer), the contents grid ZipGrid above the text viewer ZipTextView, the extract and add
/// panels, the status bar StatZip, the "Zip" menu, the grid's pop-up ZipPopup and the "Zip
/// Messages" window. Commands run through the component ZipMaster1. Every handler is a
/// plain public function; the controls call them through the command guard.
class TZipPage : public QWidget, public TViewerPage {
    Q_OBJECT
public:
    /// `engine` replaces libzip (tests).
    explicit TZipPage(TZipPageHost& host, std::unique_ptr<ZipEngine> engine = nullptr,
                      QWidget* parent = nullptr);
    ~TZipPage() override;

    ViewerSheet Sheet() const override { return ViewerSheet::Zip; }
    QWidget* Widget() override { return this; }
    QList<TBannerMenu*> Menus() const override { return {Zip1}; }
    void PageShown() override { ZipButSort(); }
    void ButSort() override { ZipButSort(); }
    bool CommandRunning() const override { return ZipMaster1->Busy(); }
    /// The window is closing: the command stops, and without its closing count.
    void CancelCommand() override;
    void OpenFile(const ViewedFile& file) override { ZipView(file); }
    bool HoldsFileList() const override;
    void FileClicked() override;
    void DirectoriesChanged(const QByteArray& select) override { RefreshExtractTree(select); }
    QList<QAction*> TreeMenuItems() const override { return {TreeMenuNewZip()}; }

    /// Opens an archive: lists it, shows its path, refreshes the buttons.
    void ZipView(const ViewedFile& file);
    void ZipButSort();
    /// After a directory was made: the extraction tree reloads and, given one, goes there.
    void RefreshExtractTree(const QByteArray& select);
    /// The Tree menu's "New Zip Archive" (hidden while the "Zip" menu shows).
    QAction* TreeMenuNewZip() const { return NewZipArchive2; }

    void NewZipButClick();
    void AddButClick();
    void AddFileButClick();
    void RemoveButClick();
    void SortButClick();
    void CancelButClick();
    void ZipAddToZipButClick();
    void ExtractButClick();
    void ZExtTreeChange();
    void ZExtCanelButClick();
    void OKButClick();
    void NewDirButClick();
    void ZipRemoveFromButClick();
    /// The grid's double click and "View".
    void ZipViewClick();
    void ZipVHideButClick();
    void ZipPopupPopup();
    void Zip1Click();
    void ZipMaster1DirUpdate();
    void ZipMaster1Message(int errCode, const QString& message);
    void ZipMaster1Progress(int kind, const QString& fileName, qint64 fileSize);

    TZipMaster* ZipMaster1;
    TMsgform* Msgform;

    TGradientPanel* ZipToolBar;
    QToolButton* NewZipBut;
    QToolButton* ExtractBut;
    QToolButton* AddBut;
    QToolButton* ZipRemoveFromBut;
    QToolButton* ZipVHideBut;
    QSplitter* ZipSplitter;
    TSortGrid* ZipGrid;
    QPlainTextEdit* ZipTextView;
    TStatusPanels* StatZip;

    QGroupBox* ZipExtractPanel;
    Tdirtree* ZExtTree;
    QLabel* ZExtDirLabel;
    QPushButton* NewDirBut;
    QPushButton* OKBut;
    QPushButton* ZExtCanelBut;
    QRadioButton* ExtractAllRadio;
    QRadioButton* ExtractSelectedRadio;
    QRadioButton* OverwriteNoRadio;
    QRadioButton* OverwriteYesRadio;
    QRadioButton* ExpandNoRadio;
    QRadioButton* ExpandYesRadio;

    QGroupBox* ZipAddPanel;
    QListWidget* SelectedList;
    QPushButton* AddFileBut;
    QPushButton* RemoveBut;
    QPushButton* SortBut;
    QPushButton* ZipAddToZipBut;
    QPushButton* AddCancelBut;
    QCheckBox* SaveDirNamesCheck;
    QCheckBox* RecurseDirsCheck;

    TBannerMenu* Zip1;
    QAction* NewZipArchive1;
    QAction* ExtractFromZip1;
    QAction* AddToZip1;
    QAction* RemoveFromZip1;
    QAction* CloseViewer1;
    TBannerMenu* NameEncodingMenu;
    QActionGroup* NameEncodingGroup;
    TBannerMenu* ZipPopup;
    QAction* View1;
    QAction* ExtractFromZip2;
    QAction* AddToZip2;
    QAction* RemoveFromZip2;
    QAction* NewZipArchive2;

Q_SIGNALS:
    /// Files in the tree's folders changed (added archive, extracted files).
    void filesChanged();

private:
    void buildToolBar();
    void buildExtractPanel();
    void buildAddPanel();
    void buildMenus();
    void wire();
    void showViewer(bool show);
    void viewSelection();
    /// The folder viewed entries are extracted to, inside the private Kor2Temp.
    QString viewFolder() const;
    bool gridHasEntries() const;
    QString archivePath() const;
    void startLog(const QString& line);
    /// Ends a command's log; the entries that could not be read are summed up in one box.
    /// True when there was such a box.
    bool endLog();
    /// Empties the folder of viewed entries.
    void clearViewFolder() const;
    /// The count of files a command dealt with, unless the window stopped it.
    void sayCount(int count, const QString& done);

    TZipPageHost& m_host;
    bool m_sorted = false;     ///< "Sort List" was used: the add list stays sorted
    bool m_closing = false;    ///< the window stopped the running command to close
    QElapsedTimer m_nameShown; ///< since the file being worked on was last shown
    QStringList m_unreadable;  ///< the running command's entries that could not be read
};
