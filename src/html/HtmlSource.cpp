/*
 * Sets up the HTML source sheet: the constructor builds the coloured editor, its tool bar, one tab
 * per palette sheet, the menus and the four dialogs, and wires every click through Guarded to a
 * handler method. Text comes in from files or the temporary preview page through DecodeHtml and
 * replaceText, which keeps the Modified mark off. Saves and the preview page encode the text back
 * using the remembered m_format. HButSort (clipboard and text present) and SelectionButtons
 * (selection) recompute which buttons are enabled after edits, and menu items are paired with
 * those buttons through FollowButton. Status panel 0 holds the document name and panel 1 the
 * Modified mark.
 */
#include "html/HtmlSource.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "core/WaitCursor.h"
#include "html/ColMemo.h"
#include "html/HtmlFile.h"
#include "html/HtmlHistory.h"
#include "html/SnippetDialogs.h"
#include "html/SourceEdits.h"
#include "kit/BannerMenu.h"
#include "kit/Controls.h"
#include "kit/GradientPanel.h"
#include "kit/PageMenus.h"
#include "kit/StatusPanels.h"
#include "text/DocumentPrint.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shown in status panel 1 once the editor's document reports a change.
const QString kModified = QStringLiteral("Modified");
// 256 << 20 bytes, passed as the read limit for both source files and the preview page.
constexpr qint64 kMaxSourceSize = qint64(256) << 20;

bool ClipboardHasText() {
    // The clipboard may hand back no data object, so that case is checked before asking for text.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// Look of the tag buttons that show pictures: a themed icon, else a short caption.
struct PictureLook {
    const char* name;
    const char* caption;
    const char* icon;
};
// These are matched by name against the palette entries, whose captions are empty for these
// buttons. A match supplies the caption and the themed icon, and an entry whose name matches no
// button has no effect.
const PictureLook kPictures[] = {
    {"HBldBut", "B", "format-text-bold"},          {"HItaBut", "I", "format-text-italic"},
    {"HUndBut", "U", "format-text-underline"},     {"HCenBut", "Cen", "format-justify-center"},
    {"HRAlignBut", "Rgt", "format-justify-right"},
};

} // namespace

THtmlSource::THtmlSource(TStatusPanels* statHtml, QPrinter* printer, QWidget* parent)
    : QWidget(parent), HSFileMenu(NewPageMenu("HSFileMenu", this)),
      HSEditMenu(NewPageMenu("HSEditMenu", this)), m_stat(statHtml), m_printer(printer) {
    // A per-widget copy of the holder lines; the 1x1 and new-row buttons slice it by position.
    StrHolder1 = TableHolderLines();
    HDropLabel = new QLabel(DropListSnippet(), this);
    HDropLabel->setObjectName(QStringLiteral("HDropLabel"));
    HDropLabel->hide();

    HSource = new TColorMemo(this);
    HSource->setObjectName(QStringLiteral("HSource"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    HSource->setFont(font);
    // Fixes a white background and black text for the editor, whatever the palette would give.
    QPalette colours = HSource->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    HSource->setPalette(colours);
    HSource->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab types into the text instead of moving focus.
    HSource->setTabChangesFocus(false);
    HSource->SetColorRules(HtmlSourceRules());

    // The tool bar and sheets come before buildMenus, because buildMenus pairs menu items with
    // HSaveAsBut, HCopyBut and the other buttons, so those must already exist. The layout below
    // also needs m_toolBar and HTagPages.
    buildToolBar();
    buildTagSheets();
    buildMenus();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(HTagPages);
    layout->addWidget(HSource, 1);

    // Each dialog is created once as a child of this widget and reused by every click that opens
    // it.
    NewHF = new TNewHF(this);
    TableForm = new TTableForm(this);
    HImageForm = new THImageForm(this);
    EMailForm = new TEMailForm(this);

    connect(HSource, &TColorMemo::OnChange, this, [this] { HSourceChange(); });
    connect(HSource, &TColorMemo::OnMouseUp, this, [this] { SelectionButtons(); });
    HSource->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, so it is mapped from the viewport to place
    // the pop-up.
    connect(HSource, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { HTMLPop->popup(HSource->viewport()->mapToGlobal(pos)); });
    SetSourceMargins();
}

void THtmlSource::buildToolBar() {
    m_toolBar = new TGradientPanel(QStringLiteral("HTML"), this);
    HNewBut = NewToolButton(m_toolBar, "HNewBut", "New", "New document", "document-new");
    HOpenBut =
        NewToolButton(m_toolBar, "HOpenBut", "Open", "Open existing document", "document-open");
    HSaveAsBut = NewToolButton(m_toolBar, "HSaveAsBut", "Save", "Save document under a new name",
                               "document-save-as");
    HPrintBut = NewToolButton(m_toolBar, "HPrintBut", "Print", "Print document", "document-print");
    HCopyBut = NewToolButton(m_toolBar, "HCopyBut", "Copy", "Copy to clipboard", "edit-copy");
    HCutBut = NewToolButton(m_toolBar, "HCutBut", "Cut", "Cut to clipboard", "edit-cut");
    HPasteBut =
        NewToolButton(m_toolBar, "HPasteBut", "Paste", "Paste from clipboard", "edit-paste");
    HDelBut = NewToolButton(m_toolBar, "HDelBut", "Delete", "Delete selected text", "edit-delete");
    HSelAllBut = NewToolButton(m_toolBar, "HSelAllBut", "All", "Select all");
    HEdFontBut =
        NewToolButton(m_toolBar, "HEdFontBut", "Font", "Editor font", "preferences-desktop-font");
    const QList<QToolButton*> all{HNewBut, HOpenBut,  HSaveAsBut, HPrintBut,  HCopyBut,
                                  HCutBut, HPasteBut, HDelBut,    HSelAllBut, HEdFontBut};
    for (QToolButton* button : all) {
        m_toolBar->addWidget(button);
        // At the start only New, Open and Font are usable. The others wait for HButSort or
        // SelectionButtons to enable them.
        button->setEnabled(button == HNewBut || button == HOpenBut || button == HEdFontBut);
    }
    m_toolBar->addStretch();
    // The handler is a member pointer called on this. HSaveAsButClick's bool result is discarded
    // here.
    const auto bind = [this](QToolButton* button, auto handler) {
        connect(button, &QToolButton::clicked, this,
                Guarded([this, handler] { (this->*handler)(); }));
    };
    bind(HNewBut, &THtmlSource::HNewButClick);
    bind(HOpenBut, &THtmlSource::HOpenButClick);
    bind(HSaveAsBut, &THtmlSource::HSaveAsButClick);
    bind(HPrintBut, &THtmlSource::HPrintButClick);
    bind(HCopyBut, &THtmlSource::HCopyButClick);
    bind(HCutBut, &THtmlSource::HCutButClick);
    bind(HPasteBut, &THtmlSource::HPasteButClick);
    bind(HDelBut, &THtmlSource::HDelButClick);
    bind(HSelAllBut, &THtmlSource::HSelAllButClick);
    bind(HEdFontBut, &THtmlSource::HEdFontButClick);
}

void THtmlSource::buildTagSheets() {
    HTagPages = new QTabWidget(this);
    HTagPages->setObjectName(QStringLiteral("HTagPages"));
    // One tab per name in TagSheets order. Each tab gets the matching entries of TagButtons in
    // list order.
    for (const QString& sheetName : TagSheets()) {
        auto* sheet = new QWidget(HTagPages);
        sheet->setObjectName("HTag" + sheetName);
        auto* row = new QHBoxLayout(sheet);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(1);
        const auto add = [&](QToolButton* button) { row->addWidget(button); };
        for (const TTagButton& tag : TagButtons()) {
            if (sheetName != QLatin1String(tag.sheet)) continue;
            QString caption = QString::fromLatin1(tag.caption);
            QString icon;
            // Without a kPictures match, the entry's own caption stays and the icon is empty.
            for (const PictureLook& look : kPictures)
                if (qstrcmp(look.name, tag.name) == 0) {
                    caption = QString::fromLatin1(look.caption);
                    icon = QString::fromLatin1(look.icon);
                }
            QToolButton* button = NewToolButton(sheet, tag.name, caption, tag.hint, icon);
            // The snippet is copied into the lambda, so each button inserts its own text.
            const TSnippet snippet = tag.snippet;
            connect(button, &QToolButton::clicked, this,
                    Guarded([this, snippet] { HTMLInsert(snippet); }));
            add(button);
        }
        // General and Tables get extra buttons after their fixed ones; these open dialogs or slice
        // StrHolder1 instead of inserting a fixed snippet.
        if (sheetName == "General") {
            HImgBut = NewToolButton(sheet, "HImgBut", "Img", "Insert image", "insert-image");
            HEmailBut = NewToolButton(sheet, "HEmailBut", "@", "Email", "mail-message-new");
            HEmailBut->setStatusTip("Insert email address");
            SpeedButton4 =
                NewToolButton(sheet, "SpeedButton4", "Col", "Insert color", "color-picker");
            for (QToolButton* button : {HImgBut, HEmailBut, SpeedButton4})
                add(button);
            connect(HImgBut, &QToolButton::clicked, this, Guarded([this] { HImgButClick(); }));
            connect(HEmailBut, &QToolButton::clicked, this, Guarded([this] { HEmailButClick(); }));
            connect(SpeedButton4, &QToolButton::clicked, this,
                    Guarded([this] { SpeedButton4Click(); }));
        } else if (sheetName == "Tables") {
            HSimpFBut = NewToolButton(sheet, "HSimpFBut", "1x1", "Simple 1x1 table");
            HNewRBut = NewToolButton(sheet, "HNewRBut", "+R", "Add new row");
            SpeedButton10 =
                NewToolButton(sheet, "SpeedButton10", "Tbl", "Table Editor", "insert-table");
            for (QToolButton* button : {HSimpFBut, HNewRBut, SpeedButton10})
                add(button);
            connect(HSimpFBut, &QToolButton::clicked, this, Guarded([this] { HSimpFButClick(); }));
            connect(HNewRBut, &QToolButton::clicked, this, Guarded([this] { HNewRButClick(); }));
            connect(SpeedButton10, &QToolButton::clicked, this,
                    Guarded([this] { SpeedButton10Click(); }));
        }
        row->addStretch();
        HTagPages->addTab(sheet, sheetName);
    }
}

void THtmlSource::buildMenus() {
    QAction* newDoc = NewMenuItem(HSFileMenu, "HSNew", "New HTML Doc. ");
    QAction* open = NewMenuItem(HSFileMenu, "HSOpen", "Open HTML Doc.");
    HSFileMenu->addSeparator();
    QAction* save = NewMenuItem(HSFileMenu, "HSSave", "Save");
    QAction* print = NewMenuItem(HSFileMenu, "HSPrint", "Print");
    QAction* setup = NewMenuItem(HSFileMenu, "HSPrinterSetup", "Printer Setup");
    QAction* copy = NewMenuItem(HSEditMenu, "HSCopy", "Copy");
    QAction* cut = NewMenuItem(HSEditMenu, "HSCut", "Cut");
    QAction* paste = NewMenuItem(HSEditMenu, "HSPaste", "Paste");
    HSEditMenu->addSeparator();
    QAction* del = NewMenuItem(HSEditMenu, "HSDelete", "Delete Selected");
    QAction* all = NewMenuItem(HSEditMenu, "HSSelectAll", "Select All");
    HSEditMenu->addSeparator();
    QAction* font = NewMenuItem(HSEditMenu, "HSEditorFont", "Editor Font");
    HTMLPop = new TBannerMenu({}, this, QStringLiteral("HTML"));
    HTMLPop->setObjectName(QStringLiteral("HTMLPop"));
    QAction* popCopy = NewMenuItem(HTMLPop, "HPopCopy", "Copy");
    QAction* popCut = NewMenuItem(HTMLPop, "HPopCut", "Cut");
    QAction* popPaste = NewMenuItem(HTMLPop, "HPopPaste", "Paste");
    QAction* popDel = NewMenuItem(HTMLPop, "HPopDelete", "Delete");

    // Pairs each menu item with a tool button. The pop-up's items share the same buttons as the
    // Edit menu. New, Open, Printer Setup and Editor Font are not paired.
    const struct {
        QAction* item;
        QToolButton* button;
    } follow[] = {{save, HSaveAsBut}, {print, HPrintBut},    {copy, HCopyBut},  {cut, HCutBut},
                  {paste, HPasteBut}, {del, HDelBut},        {all, HSelAllBut}, {popCopy, HCopyBut},
                  {popCut, HCutBut},  {popPaste, HPasteBut}, {popDel, HDelBut}};
    for (const auto& row : follow)
        FollowButton(row.item, row.button);
    const auto bind = [this](QAction* item, auto handler) {
        connect(item, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    bind(newDoc, &THtmlSource::HNewButClick);
    bind(open, &THtmlSource::HOpenButClick);
    bind(save, &THtmlSource::HSaveAsButClick);
    bind(print, &THtmlSource::HPrintButClick);
    bind(setup, &THtmlSource::PrinterSetupClick);
    bind(font, &THtmlSource::HEdFontButClick);
    bind(all, &THtmlSource::HSelAllButClick);
    // The Edit menu and the pop-up reach the same handlers.
    for (QAction* item : {copy, popCopy})
        bind(item, &THtmlSource::HCopyButClick);
    for (QAction* item : {cut, popCut})
        bind(item, &THtmlSource::HCutButClick);
    for (QAction* item : {paste, popPaste})
        bind(item, &THtmlSource::HPasteButClick);
    for (QAction* item : {del, popDel})
        bind(item, &THtmlSource::HDelButClick);
    // Resets the banner text each time the pop-up is about to show.
    connect(HTMLPop, &QMenu::aboutToShow, this,
            [this] { HTMLPop->setBannerText(QStringLiteral("HTML")); });
}

// ---- state of the buttons

void THtmlSource::HButSort() {
    // Copy, Cut and Delete are left alone here; SelectionButtons handles them.
    HPasteBut->setEnabled(ClipboardHasText());
    const bool lines = HoldsLines(*HSource->document());
    for (QToolButton* button : {HSaveAsBut, HPrintBut, HSelAllBut})
        button->setEnabled(lines);
}

void THtmlSource::SelectionButtons() {
    const bool selected = HSource->textCursor().hasSelection();
    for (QToolButton* button : {HCopyBut, HCutBut, HDelBut})
        button->setEnabled(selected);
}

void THtmlSource::SetSourceMargins() {
    HSource->SetFormatMargins(QMargins(10, 2, 10, 2));
}

void THtmlSource::HSourceChange() {
    // m_loading is set while replaceText swaps the text, so loading a file does not put up the
    // Modified mark.
    if (!m_loading && HSource->document()->isModified()) m_stat->setPanelText(1, kModified);
}

void THtmlSource::askSave() {
    // The hook may be unset. When it throws (its declared cancel path), the calling handler stops
    // before the text is touched, which is why it runs first in HNewButClick.
    if (AskSaveHtml) AskSaveHtml();
}

// ---- files

void THtmlSource::replaceText(const QString& text) {
    // The flag is raised around setPlainText, and setModified(false) runs after it, so neither the
    // change signal nor the modified state marks the document. The caret goes to the start only
    // after the flag is cleared.
    m_loading = true;
    HSource->setPlainText(text);
    HSource->document()->setModified(false);
    m_loading = false;
    HSource->moveCursor(QTextCursor::Start);
}

void THtmlSource::LoadSourceFile(const QByteArray& rawPath) {
    HSource->clear();
    const DecodedText decoded = DecodeHtml(fileio::ReadWhole(rawPath, kMaxSourceSize));
    // The decoded format is kept so that a later save or preview page encodes the text the same
    // way.
    m_format = decoded.format;
    replaceText(decoded.text);
}

void THtmlSource::SetDocumentName(const QString& shown, const QByteArray& rawPath) {
    // Panel 0 is the shown name that DocumentPath later reconciles with these bytes.
    m_stat->setPanelText(0, shown);
    m_rawDocument = rawPath;
}

QByteArray THtmlSource::DocumentPath() const {
    return fileio::ChosenPath(m_stat->panelText(0), m_rawDocument);
}

QString THtmlSource::TempPage() {
    const QString folder = fileio::PrivateTempDir();
    // An empty folder means no private temporary folder was available, so TempPage throws instead
    // of returning a bare "Temp.htm".
    if (folder.isEmpty()) throw KorError(QStringLiteral("Cannot create the folder Kor2Temp."));
    return folder + QStringLiteral("Temp.htm");
}

bool THtmlSource::IsTempPage(const QString& path) {
    const QString folder = fileio::PrivateTempDir();
    // Unlike TempPage, this returns false instead of throwing when the folder is unavailable, and
    // it compares the exact string.
    return !folder.isEmpty() && path == folder + QStringLiteral("Temp.htm");
}

void THtmlSource::WriteTempPage(const QByteArray& rawBaseFolder) {
    const QString page = TempPage();
    // The base element goes first, so the preview finds the document's links and pictures.
    m_tempBase =
        rawBaseFolder.isEmpty()
            ? QString()
            : "<base href=\"" + LocalFileUrl(rawBaseFolder).toString(QUrl::FullyEncoded) + "\">\n";
    PlainTextFormat format = m_format;
    fileio::Replace(QFile::encodeName(page),
                    EncodePlainText(m_tempBase + HSource->toPlainText(), format));
}

void THtmlSource::LoadTempPage() {
    HSource->clear();
    DecodedText decoded =
        DecodeHtml(fileio::ReadWhole(QFile::encodeName(TempPage()), kMaxSourceSize));
    // The line is removed only if the read-back text still starts with exactly this base line;
    // otherwise the text is kept whole.
    if (!m_tempBase.isEmpty() && decoded.text.startsWith(m_tempBase))
        decoded.text.remove(0, m_tempBase.size());
    replaceText(decoded.text);
}

void THtmlSource::HNewButClick() {
    // The save question comes before the dialog, so cancelling it leaves the old text.
    askSave();
    SetSourceMargins();
    if (prompter().execDialog(*NewHF) != QDialog::Accepted) return;
    HSource->clear();
    m_format = PlainTextFormat();
    m_stat->setPanelText(0, QStringLiteral("Untitled HTML"));
    m_stat->setPanelText(1, kModified);
    // Called once on the emptied editor, which disables Save, Print and All, and again after the
    // page is inserted to enable them.
    HButSort();
    const TNewPage page = NewHF->Page();
    QTextCursor caret = HSource->textCursor();
    caret.insertText(page.text);
    // page.caret is an absolute offset, which is valid here because the editor was cleared and the
    // insertion started at 0.
    caret.setPosition(page.caret);
    HSource->setTextCursor(caret);
    HButSort();
}

void THtmlSource::HOpenButClick() {
    FileRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = QStringLiteral("HTML files  (*.htm *.html)");
    request.defaultSuffix = QStringLiteral("htm");
    // The file is chosen before the save question, so cancelling the file dialog asks nothing.
    const QString chosen = prompter().openFile(request);
    if (chosen.isEmpty()) return;
    askSave();
    LoadSourceFile(QFile::encodeName(chosen));
    // The name changes only after LoadSourceFile returns, so a failed read leaves the previous
    // name in panel 0.
    SetDocumentName(chosen, QFile::encodeName(chosen));
    m_stat->setPanelText(1, QString());
    HButSort();
}

bool THtmlSource::HSaveAsButClick() {
    FileRequest request;
    request.caption = QStringLiteral("Save As");
    request.filter = QStringLiteral("HTM files  (*.htm);;HTML files  (*.html);;All files  (*)");
    request.defaultSuffix = QStringLiteral("htm");
    const QString name = prompter().saveFile(request);
    if (name.isEmpty()) return false;
    // Reuses the stored path bytes when the chosen name is the document's own or in its folder, as
    // DocumentPath does.
    const QByteArray rawPath = fileio::ChosenPath(name, m_rawDocument);
    fileio::Replace(rawPath, EncodePlainText(HSource->toPlainText(), m_format));
    SetDocumentName(name, rawPath);
    m_stat->setPanelText(1, QString());
    // Emitted only after the file is written and the status is updated.
    Q_EMIT htmlSaved(name);
    return true;
}

void THtmlSource::HPrintButClick() {
    if (!prompter().choosePrinter(*m_printer)) return;
    // The wait cursor lasts until this method returns.
    WaitCursor wait;
    // Each line of the source is one printed line, as plain text.
    QTextDocument plain;
    // The editor's colours do not carry over; only its font and its text lines are printed.
    plain.setDefaultFont(HSource->font());
    plain.setPlainText(HSource->toPlainText());
    m_printer->setDocName(m_stat->panelText(0));
    PrintTextDocument(plain, *m_printer);
    // Only an error state of the printer brings up a message.
    if (m_printer->printerState() == QPrinter::Error)
        prompter().message(MsgKind::Error, QStringLiteral("Error Printing text."), MsgButton::Ok);
}

void THtmlSource::PrinterSetupClick() {
    prompter().setupPrinter(*m_printer);
}

// ---- editing

void THtmlSource::HCopyButClick() {
    HSource->copy();
    HButSort();
}

void THtmlSource::HCutButClick() {
    // After a cut, HButSort enables Paste from the filled clipboard. Delete is disabled because
    // the selection is gone.
    HSource->cut();
    HButSort();
    HDelBut->setEnabled(false);
}

void THtmlSource::HPasteButClick() {
    HSource->paste();
    HButSort();
}

void THtmlSource::HDelButClick() {
    // The cursor copy acts on the editor's document, so this removes the visible selection.
    HSource->textCursor().removeSelectedText();
    HDelBut->setEnabled(false);
}

void THtmlSource::HSelAllButClick() {
    HSource->selectAll();
    // Select All raises no mouse-up, so the selection buttons are updated here.
    SelectionButtons();
}

void THtmlSource::HEdFontButClick() {
    // An empty optional means the font dialog was cancelled, and the font stays as it is.
    if (const std::optional<QFont> font = prompter().chooseFont(HSource->font()))
        HSource->setFont(*font);
}

void THtmlSource::HTMLInsert(const TSnippet& snippet) {
    QTextCursor caret = HSource->textCursor();
    InsertSnippet(caret, snippet);
    // InsertSnippet moves the cursor copy by the snippet's back count. Setting it back on the
    // editor is what places the visible caret.
    HSource->setTextCursor(caret);
}

void THtmlSource::insertLines(const QStringList& lines) {
    QTextCursor caret = HSource->textCursor();
    // Whatever caret position the helper leaves on the copy is handed back to the editor.
    InsertLinesAndEnterCell(caret, lines);
    HSource->setTextCursor(caret);
}

void THtmlSource::HSimpFButClick() {
    // All five holder lines make a table with one row and one cell.
    insertLines(StrHolder1.mid(0, 5));
}

void THtmlSource::HNewRButClick() {
    insertLines(StrHolder1.mid(1, 3));
}

void THtmlSource::SpeedButton4Click() {
    // The colour dialog opens on black, and the result goes in as "#RRGGBB" text.
    if (const std::optional<QColor> color = prompter().chooseColor(Qt::black))
        HSource->insertPlainText(ColorText(*color));
}

void THtmlSource::HImgButClick() {
    if (prompter().execDialog(*HImageForm) != QDialog::Accepted) return;
    // Goes in as plain text with the caret after it. Unlike the mail snippet, it carries no back
    // offset.
    HSource->insertPlainText(HImageForm->Snippet());
}

void THtmlSource::HEmailButClick() {
    if (prompter().execDialog(*EMailForm) != QDialog::Accepted) return;
    HTMLInsert(EMailForm->Snippet());
}

void THtmlSource::SpeedButton10Click() {
    if (prompter().execDialog(*TableForm) != QDialog::Accepted) return;
    // Table Setup's choices give the lines, so invalid row or column counts insert only the table
    // line.
    insertLines(TableLines(TableForm->Choices()));
}
