#pragma once

#include "core/ViewerPage.h"
#include "html/HtmlHistory.h"

#include <QComboBox>
#include <QWidget>

class QListWidget;
class QPrinter;
class QProgressBar;
class QTabWidget;
class QToolButton;
class TBannerMenu;
class TGradientPanel;
class THtmlSource;
class TPreviewHTML;
class TStatusPanels;

/// The address box of the preview: an editable list of the addresses visited. It tells a
/// pick from its list apart from Enter typed in its text.
class THistoryBox : public QComboBox {
    Q_OBJECT
public:
    explicit THistoryBox(QWidget* parent = nullptr);
    void showPopup() override;
    void hidePopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void entered();
    void picked();

private:
    bool m_listOpen = false;
};

/// The content of the "Html" sheet: the status bar StatHTML with its gauge and the inner
/// sheets "Formatted" (the preview HTMLview, its tool bar and the address box URLs) and
/// "Source" (THtmlSource). A changed source travels to the preview through the temporary
/// page Kor2Temp/Temp.htm and back.
class THtmlPage : public QWidget, public TViewerPage {
    Q_OBJECT
public:
    explicit THtmlPage(QPrinter* printer, QWidget* parent = nullptr);

    ViewerSheet Sheet() const override { return ViewerSheet::Html; }
    QWidget* Widget() override { return this; }
    QList<TBannerMenu*> Menus() const override;
    /// The source sheet's menus show on the Html, Thumbs, ClipView and IconView sheets
    /// while "Source" is the inner sheet up.
    bool ShowsMenusOn(ViewerSheet showing) const override;
    void PageShown() override { HTMLButSort(); }
    void ButSort() override { HTMLButSort(); }
    void WindowPaint() override;
    void WindowResized(bool showing) override;
    /// AskSaveHtml, asked as the window closes.
    void AskSave() override { AskSaveHtml(); }
    bool AsksSaveBeforeClose() const override { return false; }
    /// The viewer entry WebView.
    void OpenFile(const ViewedFile& file) override { WebView(file.path(), file.rawPath); }
    void DirectoryChanged(const QByteArray& directory, bool showing) override;

    /// Shows a file: in the source editor when "Source" is up, else in the preview. It is
    /// read by `rawPath`, the bytes of its path (by default `path` encoded).
    void WebView(const QString& path, const QByteArray& rawPath = {});
    /// When the source is marked "Modified", asks "Save changes to ...?": Yes saves (a
    /// cancelled save counts as Cancel), No drops the mark, Cancel throws KorAbort.
    void AskSaveHtml();
    /// Refresh is enabled exactly when the address box holds text.
    void HTMLButSort();
    /// Gives the hidden file list a directory: the process's current directory follows.
    void SetFileListDirectory(const QByteArray& directory);
    void HTMLPagesChange();
    void URLsEnter();
    void URLsClick();
    void HTMLviewAfterNavigate();
    void BackButtonClick();
    void ForeButtonClick();
    void StopButtonClick();
    void RefresshButomClick();
    void SpeedButton5Click();
    void HTMLviewStatusBusyChange(bool busy);
    const THtmlHistory& History() const { return m_history; }

    TStatusPanels* StatHTML;
    QProgressBar* WebGauge1;
    QTabWidget* HTMLPages;
    QWidget* TabHFormat;
    THtmlSource* TabHSource;
    TPreviewHTML* HTMLview;
    QToolButton* BackButton;
    QToolButton* ForeButton;
    QToolButton* StopButton;
    QToolButton* RefresshButom;
    QToolButton* SpeedButton5;
    THistoryBox* URLs;
    QListWidget* FileListBox;

Q_SIGNALS:
    /// The source was saved under this name.
    void htmlSaved(const QString& fileName);
    /// The inner sheet changed, so the menus shown change.
    void menusChanged();

private:
    void buildFormatted();
    /// Shows the document StatHTML names in the preview: a local file by its bytes.
    void previewDocument();
    void showHistoryButtons();
    void navigateFromBox();

    THtmlHistory m_history;
    QByteArray m_fileListDir;
};
