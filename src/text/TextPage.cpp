/*
 * Builds a text-editing page: a toolbar, a ruler, a rich-text editor, a format bar and four status
 * panels, with menus whose items run the same handlers as the toolbar buttons. The status panels
 * hold the page's state: panel 0 shows the modified mark, panel 1 shows line and column, panel 2
 * shows the folder, and panel 3 shows the document name, kUntitled until the document is saved or
 * loaded. Loading builds a new document apart from the editor, installs it with the editor's
 * signals blocked, and gives plain text a TLazyTextLayout. A queued richContentAdded() later swaps
 * that for Qt's full layout. AskSaveText throws KorAbort on Cancel, which stops a New, Open or
 * load before the current document is replaced.
 */
#include "text/TextPage.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "core/WaitCursor.h"
#include "kit/BannerMenu.h"
#include "kit/Controls.h"
#include "kit/GradientPanel.h"
#include "kit/PageMenus.h"
#include "kit/StatusPanels.h"
#include "text/DocumentPrint.h"
#include "text/EditorSearch.h"
#include "text/FormatBar.h"
#include "text/LazyTextLayout.h"
#include "text/SearchDialog.h"
#include "text/TextClipboard.h"
#include "text/TextFile.h"
#include "text/anlRuler.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kUntitled = QStringLiteral("Untitled");
const QString kModified = QStringLiteral("Modified");
// Applied by SetTextMargins on both sides of the editor's viewport, in pixels.
constexpr int kTextMargin = 30;
constexpr int kTabStop = 48; // half an inch

const QString kOpenFilter = QStringLiteral("Text files  (*.txt);;Richtext files  (*.rtf);;"
                                           "All Files  (*)");
const QString kSaveFilter = QStringLiteral("Text files  (*.txt);;Rich text files  (*.rtf);;"
                                           "All files  (*)");

/// The editor with its viewport margins reachable: they inset the text area without
/// touching the document. Copy and drag offer RTF too; paste and drop prefer it.
class RichView : public QTextEdit {
public:
    using QTextEdit::QTextEdit;
    // Skips the call when the margins are already set, since SetTextMargins runs on every resize,
    // show and font change.
    void setTextMargins(int left, int right) {
        if (viewportMargins() != QMargins(left, 0, right, 0)) setViewportMargins(left, 0, right, 0);
    }

protected:
    // A lazily laid-out text gets the real heights of the paragraphs around a new view
    // first; the view follows the text it showed, so nothing on screen jumps.
    void scrollContentsBy(int dx, int dy) override {
        // Only a vertical scroll of a lazily laid-out document is settled. SettleView returns how
        // far the text at the top moved, and the scroll bar follows it by as much.
        auto* lazy = qobject_cast<TLazyTextLayout*>(document()->documentLayout());
        // Setting the scroll bar value calls scrollContentsBy again; m_settling keeps that nested
        // call from settling a second time.
        if (dy != 0 && lazy && !m_settling) {
            m_settling = true;
            QScrollBar* bar = verticalScrollBar();
            const int shift = lazy->SettleView(bar->value(), viewport()->height());
            if (shift != 0) {
                bar->setValue(bar->value() + shift);
                viewport()->update();
            }
            m_settling = false;
        }
        QTextEdit::scrollContentsBy(dx, dy);
    }
    QMimeData* createMimeDataFromSelection() const override {
        QMimeData* data = QTextEdit::createMimeDataFromSelection();
        // The standard mime data is kept, and an RTF copy of the selection is added beside it.
        AddRtfToMimeData(*data, textCursor().selection());
        return data;
    }
    bool canInsertFromMimeData(const QMimeData* source) const override {
        // RTF alone is enough to accept a paste or drop, even when the base editor would refuse
        // the data.
        return HasRtf(*source) || QTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        QTextCursor cursor = textCursor();
        // When the RTF insert does not take place, the base editor's insertion runs instead. When
        // it does, the moved cursor is handed back to the editor and scrolled into view.
        if (!InsertRtfFromMimeData(*source, cursor)) {
            QTextEdit::insertFromMimeData(source);
            return;
        }
        setTextCursor(cursor);
        ensureCursorVisible();
    }

private:
    // True only while scrollContentsBy is inside its own scroll-bar adjustment.
    bool m_settling = false;
};

} // namespace

TTextPage::TTextPage(QPrinter* printer, QWidget* parent)
    : QWidget(parent), TextMenu(NewPageMenu("TextMenu", this)),
      EditTextMenu(NewPageMenu("EditTextMenu", this)),
      TextFormatMenu(NewPageMenu("TextFormatMenu", this)), m_printer(printer) {
    // Printing several copies prints each copy whole, in order.
    m_printer->setCollateCopies(true);
    setObjectName(QStringLiteral("TextPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolBar = new TGradientPanel(QString(), this);
    toolBar->setObjectName(QStringLiteral("TextToolBar"));
    // The toolbar must exist before applyWordWrap, EditMenuUpdate and buildMenus below, since they
    // all use its buttons.
    buildToolBar(toolBar);
    column->addWidget(toolBar);

    Ruler = new TanlRuler(this);
    Ruler->setObjectName(QStringLiteral("Ruler"));
    Ruler->setFixedHeight(26);
    Ruler->setIndentFirst(0);
    Ruler->setIndentLeft(0);
    column->addWidget(Ruler);

    auto* view = new RichView(this);
    View = view;
    View->setObjectName(QStringLiteral("View"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(10);
    // The font is set before prepareDocument, which copies it into the document as its default.
    View->setFont(font);
    QPalette colors = View->palette();
    colors.setColor(QPalette::Text, Qt::black);
    colors.setColor(QPalette::Base, Qt::white);
    View->setPalette(colors);
    View->setBackgroundRole(QPalette::Base);
    View->setAutoFillBackground(true);
    View->setTabChangesFocus(false);
    View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    View->setAcceptRichText(true);
    // The editor's own first document gets the same defaults as a loaded one.
    prepareDocument(*View->document());
    applyWordWrap();
    column->addWidget(View, 1);

    // The format bar edits the editor's text and keeps the ruler's indents in step with it.
    FormatBar = new TFormatBar(View, Ruler, this);
    column->addWidget(FormatBar);

    // Four panels, whose indices 0 to 3 hold the modified mark, line and column, folder, and
    // document name.
    StatText = new TStatusPanels({100, 100, 200, 50}, this);
    StatText->setObjectName(QStringLiteral("StatText"));
    StatText->setPanelText(3, kUntitled);
    column->addWidget(StatText);

    PopupMenu2 = new TBannerMenu(QString(), this, QStringLiteral("Text"));
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    FindDialog = new TSearchDialog(TSearchDialog::Kind::Find, this);
    ReplaceDialog = new TSearchDialog(TSearchDialog::Kind::Replace, this);
    // buildMenus pairs menu items with toolbar buttons, so it runs after buildToolBar; the format
    // menu is filled from the format bar created above.
    buildMenus();
    FormatBar->fillFormatMenu(TextFormatMenu);

    connect(View, &QTextEdit::textChanged, this, Guarded([this] { ViewChange(); }));
    connect(View, &QTextEdit::cursorPositionChanged, this, Guarded([this] { EditMenuUpdate(); }));
    connect(View, &QTextEdit::selectionChanged, this, Guarded([this] { EditMenuUpdate(); }));
    // A font change in the format bar reapplies the viewport margins.
    connect(FormatBar, &TFormatBar::fontChanged, this, [this] { SetTextMargins(); });
    // The Paste button follows the clipboard, even when another program changes it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { UpdatePasteButton(); });
    connect(FindDialog, &TSearchDialog::findNext, this, Guarded([this] { Find(*FindDialog); }));
    connect(ReplaceDialog, &TSearchDialog::findNext, this,
            Guarded([this] { Find(*ReplaceDialog); }));
    connect(ReplaceDialog, &TSearchDialog::replace, this,
            Guarded([this](bool all) { Replace(all); }));

    // EditMenuUpdate needs the format bar, the status panels and the buttons, so it runs only
    // after all of them exist.
    SetTextMargins();
    EditMenuUpdate();
}

void TTextPage::buildToolBar(TGradientPanel* bar) {
    TextNewBut = NewToolButton(bar, "TextNewBut", "New", "New document", "document-new");
    TextOpenBut =
        NewToolButton(bar, "TextOpenBut", "Open", "Open existing document", "document-open");
    SaveButton = NewToolButton(bar, "SaveButton", "Save", "Save document", "document-save");
    SaveAsBut = NewToolButton(bar, "SaveAsBut", "Save As", "Save document under a new name",
                              "document-save-as");
    PrintBut = NewToolButton(bar, "PrintBut", "Print", "Print document", "document-print");
    CopyBut = NewToolButton(bar, "CopyBut", "Copy", "Copy to clipboard", "edit-copy");
    CutBut = NewToolButton(bar, "CutBut", "Cut", "Cut to clipboard", "edit-cut");
    PasteBut = NewToolButton(bar, "PasteBut", "Paste", "Paste from clipboard", "edit-paste");
    DeleteBut = NewToolButton(bar, "DeleteBut", "Delete", "Delete selected text", "edit-delete");
    SelAllBut = NewToolButton(bar, "SelAllBut", "All", "Select All");
    UndoBut = NewToolButton(bar, "UndoBut", "Undo", "Undo", "edit-undo");
    WrapBut = NewToolButton(bar, "WrapBut", "Wrap", "WordWrap");
    WrapBut->setCheckable(true);
    WrapBut->setChecked(true);
    FindBut = NewToolButton(bar, "FindBut", "Find", "Find text or word", "edit-find");
    // Buttons that need text or a selection start disabled; TextButSort and EditMenuUpdate enable
    // them as text and selections appear.
    for (QToolButton* button : {SaveButton, SaveAsBut, PrintBut, CopyBut, CutBut, PasteBut,
                                DeleteBut, SelAllBut, UndoBut, FindBut})
        button->setEnabled(false);
    // The buttons appear on the bar in this order, and the stretch after them pushes them to the
    // left.
    for (QToolButton* button : {TextNewBut, TextOpenBut, SaveButton, SaveAsBut, PrintBut, CopyBut,
                                CutBut, PasteBut, DeleteBut, SelAllBut, UndoBut, WrapBut, FindBut})
        bar->addWidget(button);
    bar->addStretch();

    connect(TextNewBut, &QToolButton::clicked, this, Guarded([this] { TextNewButClick(); }));
    connect(TextOpenBut, &QToolButton::clicked, this, Guarded([this] { TextOpenButClick(); }));
    connect(SaveButton, &QToolButton::clicked, this, Guarded([this] { FileSave(); }));
    connect(SaveAsBut, &QToolButton::clicked, this, Guarded([this] { SaveTextAs(); }));
    connect(PrintBut, &QToolButton::clicked, this, Guarded([this] { PrintButClick(); }));
    connect(CopyBut, &QToolButton::clicked, this, Guarded([this] { CopyButClick(); }));
    connect(CutBut, &QToolButton::clicked, this, Guarded([this] { CutButClick(); }));
    connect(PasteBut, &QToolButton::clicked, this, Guarded([this] { PasteButClick(); }));
    connect(DeleteBut, &QToolButton::clicked, this, Guarded([this] { DeleteButClick(); }));
    connect(SelAllBut, &QToolButton::clicked, this, Guarded([this] { View->selectAll(); }));
    connect(UndoBut, &QToolButton::clicked, this, Guarded([this] { View->undo(); }));
    connect(WrapBut, &QToolButton::clicked, this, Guarded([this] { WrapButClick(); }));
    connect(FindBut, &QToolButton::clicked, this,
            Guarded([this] { showSearchDialog(FindDialog); }));
}

void TTextPage::buildMenus() {
    QMenu* textMenu = TextMenu;
    QMenu* editTextMenu = EditTextMenu;
    QAction* newDocument = NewMenuItem(textMenu, "TextNew1", "New Document");
    QAction* open = NewMenuItem(textMenu, "TextOpen1", "Open Document");
    QAction* save = NewMenuItem(textMenu, "TextSave1", "Save");
    QAction* saveAs = NewMenuItem(textMenu, "TextSaveAs1", "Save As");
    textMenu->addSeparator();
    QAction* print = NewMenuItem(textMenu, "TextPrint1", "Print");
    QAction* printerSetup = NewMenuItem(textMenu, "TextPrinterSetup1", "Printer Setup");
    connect(newDocument, &QAction::triggered, this, Guarded([this] { TextNewButClick(); }));
    connect(open, &QAction::triggered, this, Guarded([this] { TextOpenButClick(); }));
    connect(save, &QAction::triggered, this, Guarded([this] { FileSave(); }));
    connect(saveAs, &QAction::triggered, this, Guarded([this] { SaveTextAs(); }));
    connect(print, &QAction::triggered, this, Guarded([this] { PrintButClick(); }));
    connect(printerSetup, &QAction::triggered, this, Guarded([this] { PrinterSetupClick(); }));
    // Each menu item is paired by FollowButton with the toolbar button running the same handler.
    FollowButton(save, SaveButton);
    FollowButton(saveAs, SaveAsBut);
    FollowButton(print, PrintBut);

    QAction* undo = NewMenuItem(editTextMenu, "TextUndo1", "Undo");
    editTextMenu->addSeparator();
    QAction* copy =
        NewMenuItem(editTextMenu, "TextCopy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* cut = NewMenuItem(editTextMenu, "TextCut1", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction* paste =
        NewMenuItem(editTextMenu, "TextPaste1", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    QAction* remove =
        NewMenuItem(editTextMenu, "TextDelete1", "Delete", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    editTextMenu->addSeparator();
    QAction* find = NewMenuItem(editTextMenu, "TextFind1", "Find");
    QAction* replace = NewMenuItem(editTextMenu, "TextReplace1", "Replace");
    editTextMenu->addSeparator();
    QAction* selectAll = NewMenuItem(editTextMenu, "TextSelectAll1", "Select All");
    QAction* wrap = NewMenuItem(editTextMenu, "TextWordWrap1", "WordWrap");
    wrap->setCheckable(true);
    wrap->setChecked(true);
    connect(undo, &QAction::triggered, this, Guarded([this] { View->undo(); }));
    connect(copy, &QAction::triggered, this, Guarded([this] { CopyButClick(); }));
    connect(cut, &QAction::triggered, this, Guarded([this] { CutButClick(); }));
    connect(paste, &QAction::triggered, this, Guarded([this] { PasteButClick(); }));
    connect(remove, &QAction::triggered, this, Guarded([this] { DeleteButClick(); }));
    connect(find, &QAction::triggered, this, Guarded([this] { showSearchDialog(FindDialog); }));
    connect(replace, &QAction::triggered, this,
            Guarded([this] { showSearchDialog(ReplaceDialog); }));
    connect(selectAll, &QAction::triggered, this, Guarded([this] { View->selectAll(); }));
    connect(wrap, &QAction::triggered, this, Guarded([this] { WrapButClick(); }));
    // Edit menu items paired with their toolbar buttons, the same way as the file items.
    for (auto [item, button] : {std::pair{undo, UndoBut},
                                {cut, CutBut},
                                {copy, CopyBut},
                                {remove, DeleteBut},
                                {paste, PasteBut}})
        FollowButton(item, button);
    // Keeps the menu's check mark in step when applyWordWrap sets the button's checked state.
    connect(WrapBut, &QToolButton::toggled, wrap, &QAction::setChecked);

    QAction* popupUndo = NewMenuItem(PopupMenu2, "TextUndo2", "Undo");
    PopupMenu2->addSeparator();
    QAction* popupCopy = NewMenuItem(PopupMenu2, "TextCopy2", "Copy");
    QAction* popupCut = NewMenuItem(PopupMenu2, "TextCut2", "Cut");
    QAction* popupPaste = NewMenuItem(PopupMenu2, "TextPaste2", "Paste");
    connect(popupUndo, &QAction::triggered, this, Guarded([this] { View->undo(); }));
    connect(popupCopy, &QAction::triggered, this, Guarded([this] { CopyButClick(); }));
    connect(popupCut, &QAction::triggered, this, Guarded([this] { CutButClick(); }));
    connect(popupPaste, &QAction::triggered, this, Guarded([this] { PasteButClick(); }));
    for (auto [item, button] : {std::pair{popupUndo, UndoBut},
                                {popupCut, CutBut},
                                {popupCopy, CopyBut},
                                {popupPaste, PasteBut}})
        FollowButton(item, button);
    // Qt reports a scroll area's context-menu position in viewport coordinates, hence the mapping
    // from the viewport.
    connect(View, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        PopupMenu2->popup(View->viewport()->mapToGlobal(position));
    });
}

void TTextPage::PageCreate() {
    FillFontNames();
    EditMenuUpdate();
}

void TTextPage::WindowShown() {
    UpdateLineColumn();
    UpdatePasteButton();
}

// AskSaveText runs before loading, so a Cancel thrown from it leaves the current document in
// place.
void TTextPage::OpenFile(const ViewedFile& file) {
    WindowPaint();
    WindowShown();
    AskSaveText();
    LoadDocument(file.rawPath, file.name, file.directory);
    TextButSort();
}

void TTextPage::FillFontNames() {
    FormatBar->FillFontNames();
}

void TTextPage::EditMenuUpdate() {
    // The format bar is brought up to date with the text at the caret before the buttons are
    // updated.
    FormatBar->updateFromText();
    const bool selected = View->textCursor().hasSelection();
    CopyBut->setEnabled(selected);
    CutBut->setEnabled(selected);
    DeleteBut->setEnabled(selected);
    UpdateLineColumn();
    TextButSort();
}

void TTextPage::SetTextMargins() {
    static_cast<RichView*>(View)->setTextMargins(kTextMargin, kTextMargin);
}

void TTextPage::UpdateLineColumn() {
    const QTextCursor cursor = View->textCursor();
    const int start = cursor.selectionStart();
    const QTextBlock block = View->document()->findBlock(start);
    const int line = block.blockNumber();
    const int column = start - block.position();
    StatText->setPanelText(1, QString::asprintf("Line: %3d   Col: %3d", line + 1, column + 1));
    // Copy and Cut are enabled only when the selection is non-empty.
    CopyBut->setEnabled(cursor.selectionEnd() > start);
    CutBut->setEnabled(CopyBut->isEnabled());
}

void TTextPage::UpdatePasteButton() {
    PasteBut->setEnabled(View->canPaste());
}

void TTextPage::TextButSort() {
    // Save, Save As, Print, Select All and Find need text, so an empty document disables them.
    const bool hasText = !View->document()->isEmpty();
    for (QToolButton* button : {SaveButton, SaveAsBut, PrintBut, SelAllBut, FindBut})
        button->setEnabled(hasText);
}

void TTextPage::AskSaveText() {
    // The modified state is read from panel 0's text; setModifiedMark keeps it in step with
    // m_modified.
    if (StatText->panelText(0) != kModified) return;
    const MsgButton answer = prompter().message(
        MsgKind::Confirmation, QStringLiteral("Save changes to %1?").arg(StatText->panelText(3)),
        MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    // Yes saves first and No goes on unsaved. Any other answer throws KorAbort, so the caller
    // stops before replacing the document.
    if (answer == MsgButton::Yes)
        FileSave();
    else if (answer != MsgButton::No)
        throw KorAbort();
}

void TTextPage::FileSave() {
    // An unmodified document is not written again.
    if (m_modified) SaveText();
}

void TTextPage::SaveText() {
    const QString name = StatText->panelText(3);
    // A document that was never named goes through Save As, which sets a name and then returns
    // here.
    if (name == kUntitled) {
        SaveTextAs();
        return;
    }
    {
        // The wait cursor is shown only while the document is serialised and the file is replaced.
        WaitCursor wait;
        const QByteArray bytes = SaveTextDocument(*View->document(), m_rich, m_plainFormat);
        fileio::Replace(m_path, bytes);
    }
    setModifiedMark(false);
    // The file list is asked to refresh, since a file was written.
    Q_EMIT fileListRefreshRequested();
}

void TTextPage::SaveTextAs() {
    FileRequest request;
    request.caption = QStringLiteral("Save As");
    request.fileName = m_lastSaveName;
    request.filter = kSaveFilter;
    request.defaultSuffix = QStringLiteral("txt");
    const QString chosen = prompter().saveFile(request);
    // A cancelled dialog still asks for a file-list refresh, and leaves the name and path
    // unchanged.
    if (chosen.isEmpty()) {
        Q_EMIT fileListRefreshRequested();
        return;
    }
    m_lastSaveName = chosen;
    Q_EMIT lastSaveNameChanged(chosen);
    // The old name, path and form are kept so that a failed save can restore them.
    const QString oldName = StatText->panelText(3);
    const QByteArray oldPath = m_path;
    const bool oldRich = m_rich;
    StatText->setPanelText(3, chosen);
    m_path = QFile::encodeName(chosen);
    // IsRichAfterRename decides from the old and new names whether the document is now saved as
    // rich text.
    m_rich = IsRichAfterRename(m_rich, oldName, chosen);
    try {
        SaveText();
    } catch (...) {
        // Nothing was written: the document keeps the name and form it had.
        StatText->setPanelText(3, oldName);
        m_path = oldPath;
        m_rich = oldRich;
        throw;
    }
    setModifiedMark(false);
    // The window title shows the new name only after the save succeeded.
    window()->setWindowTitle(chosen);
}

void TTextPage::TextNewButClick() {
    // AskSaveText may throw, in which case the current text stays in the editor.
    AskSaveText();
    View->clear();
    m_path.clear();
    m_plainFormat = PlainTextFormat();
    m_rich = false;
    // The mark is reset after the clear, so any change report the clear causes does not leave the
    // new document marked as modified.
    setModifiedMark(false);
    StatText->setPanelText(3, kUntitled);
}

void TTextPage::TextOpenButClick() {
    FileRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = kOpenFilter;
    request.defaultSuffix = QStringLiteral("txt");
    const QString chosen = prompter().openFile(request);
    // The prompt to save comes only after a file was chosen, so cancelling the file dialog never
    // asks about saving.
    if (chosen.isEmpty()) return;
    AskSaveText();
    LoadDocument(chosen, chosen, QString());
}

void TTextPage::LoadDocument(const QString& path, const QString& documentName,
                             const QString& folder) {
    // The path is turned into bytes in the file system's encoding, as the other overload stores
    // it.
    LoadDocument(QFile::encodeName(path), documentName, folder);
}

void TTextPage::LoadDocument(const QByteArray& path, const QString& documentName,
                             const QString& folder) {
    // The document is built apart from the editor, so a failure while reading leaves the editor's
    // document untouched; the unique pointer then frees the new one.
    auto document = std::make_unique<QTextDocument>();
    TextContent content;
    {
        WaitCursor wait;
        // ReadWhole reads the whole file, limited to kMaxTextFileSize.
        const QByteArray bytes = fileio::ReadWhole(path, kMaxTextFileSize);
        // Defaults go in before the content is loaded, so that the loaded text starts from the
        // page's font, wrap mode and tab stops.
        prepareDocument(*document);
        content = LoadTextDocument(bytes, *document);
        if (!content.rich) {
            // Plain text is laid out four to five times faster without kerning and
            // ligatures; scripts that need shaping are still shaped.
            QFont font = document->defaultFont();
            font.setStyleStrategy(QFont::PreferNoShaping);
            document->setDefaultFont(font);
            // Paragraphs are laid out as they come into view, so a large text opens and
            // finds at once; Qt's full layout takes over when lists or tables come in.
            auto* layout = new TLazyTextLayout(document.get());
            // The document takes ownership of the lazy layout, in place of its default one.
            document->setDocumentLayout(layout);
            // Queued, so the switch runs after the layout's documentChanged has returned.
            // useFullLayout replaces and deletes the layout, which must not happen while the
            // layout itself is emitting.
            connect(layout, &TLazyTextLayout::richContentAdded, this,
                    Guarded([this] { useFullLayout(); }), Qt::QueuedConnection);
        }
        installDocument(std::move(document));
    }
    // The page's state and panels change only after the document was installed, so a failed load
    // keeps the old name and form.
    m_plainFormat = content.plainFormat;
    m_rich = content.rich;
    m_path = path;
    StatText->setPanelText(3, documentName);
    StatText->setPanelText(2, folder);
    setModifiedMark(false);
    TextButSort();
}

void TTextPage::prepareDocument(QTextDocument& document) const {
    document.setDefaultFont(View->font());
    QTextOption option = document.defaultTextOption();
    // Long words break anywhere when they don't fit on a line; other text breaks between words.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop);
    document.setDefaultTextOption(option);
}

void TTextPage::installDocument(std::unique_ptr<QTextDocument> document) {
    // The editor deletes only the document it made itself; the others are the page's.
    const QPointer<QTextDocument> old = View->document();
    // Parenting to the editor marks the document as the page's own, so the next install can delete
    // it.
    document->setParent(View);
    {
        // Blocking the editor's signals keeps the swap from reaching ViewChange and marking the
        // document as modified.
        const QSignalBlocker quiet(View);
        View->setDocument(document.release());
        // The editor carries the old document's typing format over; a fresh cursor takes
        // the format of the text it stands in.
        View->setTextCursor(QTextCursor(View->document()));
    }
    // QPointer is null when the editor already deleted its own document in setDocument; only
    // documents parented to the editor are deleted here.
    if (old && old->parent() == View) delete old.data();
    // The wrap setting and the button's state are applied again for the document just installed.
    applyWordWrap();
    setModifiedMark(false);
    // A fresh document normally has no undo history, so Undo is set from the document, not left
    // from the old one.
    UndoBut->setEnabled(View->document()->isUndoAvailable());
    EditMenuUpdate();
}

void TTextPage::useFullLayout() {
    QTextDocument* document = View->document();
    // A second queued signal, or a document that was already using the full layout, does nothing.
    if (!qobject_cast<TLazyTextLayout*>(document->documentLayout())) return;
    const QTextCursor cursor = View->textCursor();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    // The selection and scroll position are saved, since detaching the editor resets both.
    const int scrolled = View->verticalScrollBar()->value();
    {
        // The editor is connected to its document's layout; it is away while the layout
        // changes, so it connects to the new one exactly once when it comes back.
        const QSignalBlocker quiet(View);
        QTextDocument standIn;
        View->setDocument(&standIn);
        // setDocumentLayout deletes the lazy layout, and the next call to documentLayout() creates
        // Qt's default layout for the document.
        document->setDocumentLayout(nullptr);
        document->documentLayout();
        View->setDocument(document);
        QTextCursor restored(document);
        // Setting the anchor first and then the position with KeepAnchor restores the selection
        // with its original direction.
        restored.setPosition(anchor);
        restored.setPosition(position, QTextCursor::KeepAnchor);
        View->setTextCursor(restored);
    }
    // Restored after the blocker ends, once the editor is back on the document with the full
    // layout.
    View->verticalScrollBar()->setValue(scrolled);
}

void TTextPage::ViewChange() {
    // Loading and New install their document quietly, so every change that reaches here
    // is the user's own, the very first one included: unmarked, it would be lost on close.
    setModifiedMark(true);
    // Undo follows the document's own history after each change.
    UndoBut->setEnabled(View->document()->isUndoAvailable());
}

void TTextPage::setModifiedMark(bool modified) {
    // Both the flag, which FileSave reads, and panel 0, which AskSaveText reads, change together.
    m_modified = modified;
    StatText->setPanelText(0, modified ? kModified : QString());
}

void TTextPage::CopyButClick() {
    View->copy();
    // After a copy the clipboard has data, so Paste is enabled without asking the clipboard.
    PasteBut->setEnabled(true);
}

void TTextPage::CutButClick() {
    View->cut();
    PasteBut->setEnabled(true);
    // The cut removed the selection, so Delete has nothing left to act on.
    DeleteBut->setEnabled(false);
}

void TTextPage::PasteButClick() {
    View->paste();
    // A paste can give an empty document text, so the text-dependent buttons are updated.
    TextButSort();
}

void TTextPage::DeleteButClick() {
    QTextCursor cursor = View->textCursor();
    cursor.removeSelectedText();
    // The cursor is a copy, so it is handed back to the editor after the edit.
    View->setTextCursor(cursor);
    DeleteBut->setEnabled(false);
}

void TTextPage::WrapButClick() {
    // The toolbar button and the menu item both land here; m_wrap is the one setting they share.
    m_wrap = !m_wrap;
    applyWordWrap();
    SetTextMargins();
    UpdateLineColumn();
    UpdatePasteButton();
}

void TTextPage::applyWordWrap() {
    // Wrapping follows the widget's width, so the horizontal scroll bar is needed only when
    // wrapping is off.
    View->setLineWrapMode(m_wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    View->setHorizontalScrollBarPolicy(m_wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    // Sets the button's check even when the menu item toggled the wrap, and its toggled signal
    // then updates the menu item.
    WrapBut->setChecked(m_wrap);
}

void TTextPage::PrintButClick() {
    // Nothing is printed when the printer dialog is declined.
    if (!prompter().choosePrinter(*m_printer)) return;
    WaitCursor wait;
    // The print job is named after the document's name in panel 3.
    m_printer->setDocName(StatText->panelText(3));
    PrintTextDocument(*View->document(), *m_printer);
}

void TTextPage::PrinterSetupClick() {
    prompter().setupPrinter(*m_printer);
}

void TTextPage::showSearchDialog(TSearchDialog* dialog) {
    // Raising and activating bring an already open dialog to the front instead of leaving it
    // behind the page.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TTextPage::Find(const TSearchDialog& dialog) {
    QTextCursor cursor = View->textCursor();
    // The search moves a copy of the caret; only a match is shown in the editor, and otherwise the
    // caret stays put.
    if (FindInEditor(cursor, dialog.findText(), dialog.options())) {
        View->setTextCursor(cursor);
        return;
    }
    prompter().message(MsgKind::Information, QStringLiteral("No more matching text found !"),
                       MsgButton::Ok);
}

void TTextPage::Replace(bool all) {
    QTextCursor cursor = View->textCursor();
    const QString findText = ReplaceDialog->findText();
    bool found;
    if (all) {
        // For a replace-all, found means at least one replacement; the editor's cursor moves only
        // when something was replaced.
        found = ReplaceAll(cursor, findText, ReplaceDialog->replaceText(),
                           ReplaceDialog->options()) > 0;
        if (found) View->setTextCursor(cursor);
    } else {
        found = ReplaceAndFindNext(cursor, findText, ReplaceDialog->replaceText(),
                                   ReplaceDialog->options());
        // A single replace always hands back the cursor, since the replace may have changed the
        // text even when no further match was found.
        View->setTextCursor(cursor);
    }
    // Both kinds report when nothing more was found to replace.
    if (!found)
        prompter().message(
            MsgKind::Information,
            QStringLiteral("No more occurrences of \"%1\" to replace.").arg(findText),
            MsgButton::Ok);
}

void TTextPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The margins and status are refreshed each time the page is shown.
    SetTextMargins();
    UpdateLineColumn();
    UpdatePasteButton();
}

void TTextPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize reapplies the margins and refreshes the buttons and status.
    SetTextMargins();
    EditMenuUpdate();
}
