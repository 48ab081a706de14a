/*
 * Builds the Html sheet and drives it: the preview tool bar, the address box and its history, the
 * source tab and the save question. Panel 0 of StatHTML holds the shown document's name and panel
 * 1 the "Modified" mark. Each way of leaving the document reads that mark through AskSaveHtml,
 * which throws KorAbort to stop the caller. Switching inner tabs either reloads the source from
 * its file or carries the edited text over through the temporary page.
 */
#include "html/HtmlPage.h"

#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "html/ColMemo.h"
#include "html/HtmlSource.h"
#include "html/PreviewHTML.h"
#include "html/SourceEdits.h"
#include "kit/Controls.h"
#include "kit/GradientPanel.h"
#include "kit/StatusPanels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>

namespace {
// The panel-1 text that marks an edited source, compared as an exact string.
const QString kModified = QStringLiteral("Modified");
}

// NoInsert keeps typed addresses out of the list; HTMLviewAfterNavigate refills the list from the
// history instead.
THistoryBox::THistoryBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(this);
    // m_listOpen is set in showPopup, so picked is emitted only for an activation made while the
    // list was open.
    connect(this, &QComboBox::activated, this, [this] {
        if (m_listOpen) Q_EMIT picked();
        m_listOpen = false;
    });
}

bool THistoryBox::eventFilter(QObject* watched, QEvent* event) {
    // Only a typed Enter counts: the line edit also reports one when a pick fills it.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) Q_EMIT entered();
    }
    // The base filter still runs, so the key is not consumed here.
    return QComboBox::eventFilter(watched, event);
}

void THistoryBox::showPopup() {
    m_listOpen = true;
    QComboBox::showPopup();
}

void THistoryBox::hidePopup() {
    QComboBox::hidePopup();
    // The pick's activation follows the hiding; forget the list only after it.
    QTimer::singleShot(0, this, [this] { m_listOpen = false; });
}

// The gauge sits at a fixed position inside the status bar. A range of 0..0 makes it an indefinite
// busy bar, shown only while the preview reports busy.
THtmlPage::THtmlPage(QPrinter* printer, QWidget* parent) : QWidget(parent) {
    StatHTML = new TStatusPanels({350, 50}, this);
    StatHTML->setObjectName(QStringLiteral("StatHTML"));
    StatHTML->setPanelText(0, QStringLiteral("Untitled"));
    WebGauge1 = new QProgressBar(StatHTML);
    WebGauge1->setObjectName(QStringLiteral("WebGauge1"));
    WebGauge1->setFixedSize(100, 15);
    WebGauge1->setRange(0, 0);
    WebGauge1->setTextVisible(false);
    WebGauge1->move(405, 2);
    WebGauge1->hide();

    HTMLPages = new QTabWidget(this);
    HTMLPages->setObjectName(QStringLiteral("HTMLPages"));
    // Creates TabHFormat, which the first addTab below needs.
    buildFormatted();
    TabHSource = new THtmlSource(StatHTML, printer, HTMLPages);
    TabHSource->setObjectName(QStringLiteral("TabHSource"));
    // The source tab asks the save question through this page, so both tabs share one "Modified"
    // mark.
    TabHSource->AskSaveHtml = [this] { AskSaveHtml(); };
    HTMLPages->addTab(TabHFormat, QStringLiteral("Formatted"));
    HTMLPages->addTab(TabHSource, QStringLiteral("Source"));
    connect(TabHSource, &THtmlSource::htmlSaved, this, &THtmlPage::htmlSaved);
    // A switch reloads the source or carries edits over in HTMLPagesChange.
    connect(HTMLPages, &QTabWidget::currentChanged, this, Guarded([this] { HTMLPagesChange(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(HTMLPages, 1);
    layout->addWidget(StatHTML);
}

void THtmlPage::buildFormatted() {
    TabHFormat = new QWidget(HTMLPages);
    TabHFormat->setObjectName(QStringLiteral("TabHFormat"));
    auto* bar = new TGradientPanel(QStringLiteral("HTML"), TabHFormat);
    BackButton = NewToolButton(bar, "BackButton", "Back", "Back", "go-previous");
    ForeButton = NewToolButton(bar, "ForeButton", "Forward", "Forward", "go-next");
    StopButton = NewToolButton(bar, "StopButton", "Stop", "Stop", "process-stop");
    RefresshButom = NewToolButton(bar, "RefresshButom", "Refresh", "Refresh", "view-refresh");
    SpeedButton5 = NewToolButton(bar, "SpeedButton5", "F+", "Zoom font");
    URLs = new THistoryBox(bar);
    URLs->setObjectName(QStringLiteral("URLs"));
    URLs->setMinimumWidth(250);
    for (QWidget* control :
         {static_cast<QWidget*>(BackButton), static_cast<QWidget*>(ForeButton),
          static_cast<QWidget*>(StopButton), static_cast<QWidget*>(RefresshButom),
          static_cast<QWidget*>(SpeedButton5), static_cast<QWidget*>(URLs)})
        bar->addWidget(control);
    // The address box takes all of the bar's spare width.
    bar->row()->setStretchFactor(URLs, 1);
    // These stay off until showHistoryButtons or the busy signal turns them on.
    for (QToolButton* button : {BackButton, ForeButton, StopButton})
        button->setEnabled(false);

    // FileListBox is created hidden and never added to the layout; SetFileListDirectory only
    // records its folder.
    HTMLview = new TPreviewHTML(TabHFormat);
    HTMLview->setObjectName(QStringLiteral("HTMLview"));
    FileListBox = new QListWidget(TabHFormat);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->hide();
    auto* layout = new QVBoxLayout(TabHFormat);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(HTMLview, 1);

    connect(BackButton, &QToolButton::clicked, this, Guarded([this] { BackButtonClick(); }));
    connect(ForeButton, &QToolButton::clicked, this, Guarded([this] { ForeButtonClick(); }));
    connect(StopButton, &QToolButton::clicked, this, Guarded([this] { StopButtonClick(); }));
    connect(RefresshButom, &QToolButton::clicked, this, Guarded([this] { RefresshButomClick(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded([this] { SpeedButton5Click(); }));
    connect(URLs, &THistoryBox::entered, this, Guarded([this] { URLsEnter(); }));
    connect(URLs, &THistoryBox::picked, this, Guarded([this] { URLsClick(); }));
    connect(HTMLview, &TPreviewHTML::OnAfterNavigate, this,
            Guarded([this] { HTMLviewAfterNavigate(); }));
    connect(HTMLview, &TPreviewHTML::OnStatusBusyChange, this,
            [this](bool busy) { HTMLviewStatusBusyChange(busy); });
}

QList<TBannerMenu*> THtmlPage::Menus() const {
    return {TabHSource->HSFileMenu, TabHSource->HSEditMenu};
}

bool THtmlPage::ShowsMenusOn(ViewerSheet showing) const {
    const bool onSheet = showing == ViewerSheet::Html || showing == ViewerSheet::Thumbs ||
                         showing == ViewerSheet::ClipView || showing == ViewerSheet::IconView;
    return onSheet && HTMLPages->currentWidget() == TabHSource;
}

void THtmlPage::WindowPaint() {
    TabHSource->SetSourceMargins();
}

void THtmlPage::WindowResized(bool) {
    TabHSource->SetSourceMargins();
}

// ---- viewer entry and the save question

void THtmlPage::WebView(const QString& path, const QByteArray& rawPath) {
    // Asked before the name changes, so the question names the document that was edited
    // and a Yes saves it before the new file is shown.
    AskSaveHtml();
    // An empty rawPath falls back to the path's local encoding, so callers holding only a QString
    // still pass bytes.
    TabHSource->SetDocumentName(path, rawPath.isEmpty() ? QFile::encodeName(path) : rawPath);
    // Only the inner tab that is up loads the file; the other picks it up at the next tab switch.
    if (HTMLPages->currentWidget() == TabHSource) {
        TabHSource->LoadSourceFile(TabHSource->DocumentPath());
        TabHSource->HButSort();
        TabHSource->SetSourceMargins();
    } else {
        previewDocument();
    }
    StatHTML->setPanelText(1, QString());
    // Consumed by NavigationCompleted at the next completed navigation, so that page goes into the
    // history.
    m_history.AddToHistory = true;
}

void THtmlPage::AskSaveHtml() {
    // Nothing is asked unless panel 1 reads exactly "Modified".
    if (StatHTML->panelText(1) != kModified) return;
    const MsgButton answer = prompter().message(
        MsgKind::Confirmation, QStringLiteral("Save changes to %1?").arg(StatHTML->panelText(0)),
        MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    if (answer == MsgButton::Yes) {
        // A save that was not made must not let the caller drop the changes.
        if (!TabHSource->HSaveAsButClick()) throw KorAbort();
    } else if (answer == MsgButton::No) {
        // No drops the mark, so the same edits are not asked about again and the caller goes on.
        StatHTML->setPanelText(1, QString());
    } else {
        // Any answer other than Yes or No aborts the caller's action.
        throw KorAbort();
    }
}

void THtmlPage::previewDocument() {
    const QString shown = StatHTML->panelText(0);
    // A name starting with '/' is a local file. It is opened by the raw path bytes, so a name that
    // is not UTF-8 still reaches the same file; any other name is used as an address.
    if (shown.startsWith(u'/'))
        HTMLview->Navigate(LocalFileUrl(TabHSource->DocumentPath()));
    else
        HTMLview->Navigate(shown);
}

void THtmlPage::HTMLButSort() {
    RefresshButom->setEnabled(!URLs->currentText().isEmpty());
}

void THtmlPage::DirectoryChanged(const QByteArray& directory, bool) {
    SetFileListDirectory(directory);
}

void THtmlPage::SetFileListDirectory(const QByteArray& directory) {
    // An empty directory, or the one already recorded, is ignored. When chdir fails, m_fileListDir
    // stays unchanged, so the next call tries again.
    if (directory.isEmpty() || directory == m_fileListDir) return;
    // By its bytes: a folder whose name is not UTF-8 is as good a base as any other.
    if (::chdir(directory.constData()) != 0)
        throw KorError(
            QStringLiteral("Cannot change to the directory %1.").arg(QFile::decodeName(directory)));
    // Only the current directory matters: the hidden list is never read, and listing a
    // large folder here again would double the time the file list takes to read it.
    m_fileListDir = directory;
}

// ---- switching between the preview and the source

void THtmlPage::HTMLPagesChange() {
    const QString temp = THtmlSource::TempPage(); // makes Kor2Temp
    // The menus shown depend on which inner tab is up; see ShowsMenusOn.
    Q_EMIT menusChanged();
    const bool modified = StatHTML->panelText(1) == kModified;
    if (HTMLPages->currentWidget() == TabHSource) {
        // With an empty address box nothing has been shown, so the editor is left as it is.
        if (URLs->currentText().isEmpty()) return;
        // Edited text lives in the temporary page, not the file, so loading the file here would
        // lose the edits.
        if (modified)
            TabHSource->LoadTempPage();
        else
            TabHSource->LoadSourceFile(TabHSource->DocumentPath());
        TabHSource->HButSort();
        TabHSource->SetSourceMargins();
        return;
    }
    // When the editor holds no lines, the preview is left untouched.
    if (!HoldsLines(*TabHSource->HSource->document())) return;
    if (!modified) {
        previewDocument();
        return;
    }
    const QByteArray document = TabHSource->DocumentPath();
    // A named local document passes its folder, trailing '/' included, to WriteTempPage:
    // "/docs/site/page.htm" gives "/docs/site/". An unnamed document, or the temporary page
    // itself, passes an empty folder.
    const bool named = document.startsWith('/') && document != QFile::encodeName(temp);
    TabHSource->WriteTempPage(named ? document.left(document.lastIndexOf('/') + 1) : QByteArray());
    // The preview shows the temporary copy; HTMLviewAfterNavigate keeps that name out of panel 0.
    HTMLview->Navigate(temp);
}

// ---- address box and navigation

void THtmlPage::navigateFromBox() {
    const QString address = URLs->currentText();
    HTMLview->Navigate(address);
    // Panel 0 takes the typed address at once; HTMLviewAfterNavigate later replaces it with the
    // location actually reached.
    StatHTML->setPanelText(0, AddressToPanel(address));
}

void THtmlPage::URLsEnter() {
    AskSaveHtml();
    // Enter marks the address for the history; a pick from the list leaves AddToHistory as it is.
    m_history.AddToHistory = true;
    navigateFromBox();
}

void THtmlPage::URLsClick() {
    AskSaveHtml();
    navigateFromBox();
}

void THtmlPage::HTMLviewAfterNavigate() {
    const QString address = HTMLview->LocationURL();
    // The history is updated first, so the list refilled below already holds this address, most
    // recent first.
    m_history.NavigationCompleted(address);
    {
        // Signals are blocked so that clearing and refilling the box emits none of its signals.
        const QSignalBlocker quiet(URLs);
        URLs->clear();
        URLs->addItems(m_history.Items);
        URLs->setEditText(address);
    }
    // The temporary copy of an edited source is not a document of its own.
    if (!THtmlSource::IsTempPage(AddressToPanel(address)))
        StatHTML->setPanelText(0, AddressToPanel(address));
    showHistoryButtons();
}

void THtmlPage::showHistoryButtons() {
    BackButton->setEnabled(m_history.BackEnabled);
    ForeButton->setEnabled(m_history.ForwardEnabled);
}

void THtmlPage::BackButtonClick() {
    // A Cancel throws here, before the history counters or the preview change.
    if (StatHTML->panelText(1) == kModified) AskSaveHtml();
    m_history.Back();
    // Back has cleared AddToHistory, so the page this reaches adds nothing to the history.
    HTMLview->GoBack();
    showHistoryButtons();
}

void THtmlPage::ForeButtonClick() {
    if (StatHTML->panelText(1) == kModified) AskSaveHtml();
    m_history.Forward();
    HTMLview->GoForward();
    showHistoryButtons();
}

void THtmlPage::StopButtonClick() {
    // Stop turns itself off at once rather than waiting for the busy signal.
    HTMLview->Stop();
    StopButton->setEnabled(false);
}

void THtmlPage::RefresshButomClick() {
    HTMLview->Refresh();
}

void THtmlPage::SpeedButton5Click() {
    HTMLview->ZoomStep();
}

void THtmlPage::HTMLviewStatusBusyChange(bool busy) {
    // The gauge is shown exactly while the preview reports busy.
    StopButton->setEnabled(busy);
    WebGauge1->setVisible(busy);
}
