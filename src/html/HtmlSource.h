#pragma once

#include "html/HtmlSnippets.h"
#include "text/PlainText.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QPrinter;
class QTabWidget;
class QToolButton;
class TBannerMenu;
class TColorMemo;
class TEMailForm;
class TGradientPanel;
class THImageForm;
class TNewHF;
class TStatusPanels;
class TTableForm;

/// The "Source" sheet of the Html page: the coloured editor HSource, its tool bar, the tag
/// palette on six sheets, the File and Edit menus, the pop-up HTMLPop and the four snippet
/// dialogs. The document's name and its "Modified" mark live in the page's StatHTML, which
/// the sheet is given.
class THtmlSource : public QWidget {
    Q_OBJECT
public:
    THtmlSource(TStatusPanels* statHtml, QPrinter* printer, QWidget* parent = nullptr);

    /// The page's save-changes question; throws KorAbort when the user cancels.
    std::function<void()> AskSaveHtml;

    /// Enables Paste, Save, Print and All from the clipboard and the text.
    void HButSort();
    /// Enables Copy, Cut and Delete from the selection.
    void SelectionButtons();
    /// The editor's formatting rectangle: 10 pixels in at the sides, 2 at top and bottom.
    void SetSourceMargins();
    /// Replaces the text with a file's, read by the bytes of its path; the caret goes to the
    /// start and the text is not marked as changed. Throws KorError when it cannot be read.
    void LoadSourceFile(const QByteArray& rawPath);
    /// Names the document: StatHTML shows `shown`, the file's bytes are `rawPath`.
    void SetDocumentName(const QString& shown, const QByteArray& rawPath);
    /// The bytes of the path StatHTML shows: those named with it while it shows them; a name
    /// shown in their folder keeps that folder's bytes, any other is encoded.
    QByteArray DocumentPath() const;
    /// The temporary preview page, Kor2Temp/Temp.htm in the private temporary folder.
    static QString TempPage();
    /// True when the path names the temporary preview page.
    static bool IsTempPage(const QString& path);
    /// Writes the text to the temporary page; relative addresses in it resolve against
    /// `rawBaseFolder` (the bytes of a folder ending in "/", or empty for none).
    void WriteTempPage(const QByteArray& rawBaseFolder);
    /// Reads the temporary page back into the editor (without the base address it got).
    void LoadTempPage();

    void HNewButClick();
    void HOpenButClick();
    /// Save: asks for a name and writes the text; false when the dialog was cancelled. The
    /// document's own name, or one in its folder, as the dialog shows them, is written to
    /// the bytes of that file or folder.
    bool HSaveAsButClick();
    void HPrintButClick();
    void PrinterSetupClick();
    void HCopyButClick();
    void HCutButClick();
    void HPasteButClick();
    void HDelButClick();
    void HSelAllButClick();
    void HEdFontButClick();
    /// A tag button: the selection collapses to its start, the snippet goes in.
    void HTMLInsert(const TSnippet& snippet);
    void HSimpFButClick();
    void HNewRButClick();
    void SpeedButton4Click();
    void HImgButClick();
    void HEmailButClick();
    void SpeedButton10Click();
    void HSourceChange();

    TColorMemo* HSource;
    QToolButton* HNewBut;
    QToolButton* HOpenBut;
    QToolButton* HSaveAsBut;
    QToolButton* HPrintBut;
    QToolButton* HCopyBut;
    QToolButton* HCutBut;
    QToolButton* HPasteBut;
    QToolButton* HDelBut;
    QToolButton* HSelAllBut;
    QToolButton* HEdFontBut;
    QTabWidget* HTagPages;
    QToolButton* HSimpFBut;
    QToolButton* HNewRBut;
    QToolButton* HImgBut;
    QToolButton* HEmailBut;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton10;
    TBannerMenu* HSFileMenu;
    TBannerMenu* HSEditMenu;
    TBannerMenu* HTMLPop;
    QStringList StrHolder1;
    QLabel* HDropLabel;
    TNewHF* NewHF;
    TTableForm* TableForm;
    THImageForm* HImageForm;
    TEMailForm* EMailForm;

Q_SIGNALS:
    /// The document was written under this name (the file list may re-read; the text page
    /// keeps it as its last save name).
    void htmlSaved(const QString& fileName);

private:
    void buildToolBar();
    void buildTagSheets();
    void buildMenus();
    void askSave();
    void replaceText(const QString& text);
    void insertLines(const QStringList& lines);

    TStatusPanels* m_stat;
    QPrinter* m_printer;
    TGradientPanel* m_toolBar;
    PlainTextFormat m_format;
    QByteArray m_rawDocument; ///< the bytes of the document's path, when it has one
    QString m_tempBase;       ///< the base line the temporary page got, removed when read back
    bool m_loading = false;
};
