/*
 * The File Finder tool window has a top panel of toggles (one drive or all, archive mode, exact
 * search), a drive combo and a file spec. Results appear as lines in m_results, which
 * FindResultDelegate paints under Header1's two columns. GoClick() builds a TTreeFind from the
 * toggles and runs it, with callbacks for the title, the stop check and the running state, and
 * then shows its lines. The Result menu and the list popup each get their own action set from
 * addResultItems(); visibility is recomputed from the current line every time one opens. Work on a
 * line goes through TFinderHost, and closing the window only hides it.
 */
#include "finder/FindForm.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Helpers.h"
#include "core/Prompter.h"
#include "finder/FindResultDelegate.h"
#include "finder/FinderHost.h"
#include "finder/TreeFind.h"
#include "kit/BannerMenu.h"
#include "kit/GradientPanel.h"
#include "kit/Hints.h"
#include "kit/Led.h"
#include "kit/StatusPanels.h"
#include "platform/Host.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStandardItemModel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

const QString kCaption = QStringLiteral("File Finder");

// stat() follows symbolic links, so a link to a file counts and a dangling link does not. Anything
// that is not a directory passes, not only regular files.
bool isExistingFile(const QByteArray& path) {
    struct stat st;
    return !path.isEmpty() && ::stat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The trailing slash is kept: "/home/u/a.txt" gives "/home/u/"; a path without '/' gives an empty
// result.
QByteArray directoryOf(const QByteArray& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

// "/home/u/a.txt" gives "a.txt"; without a '/' the whole path is returned.
QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

void error(const QString& text) {
    prompter().message(MsgKind::Error, text, MsgButton::Ok);
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text,
                        bool toggle = false) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(toggle);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TfFindForm::TfFindForm(TFinderHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_host(host) {
    setObjectName("fFindForm");
    setWindowTitle(kCaption);
    resize(565, 430);
    buildControls();
    buildMenus();
    // The window is centred on the primary screen when there is one; otherwise it keeps its
    // default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // This sets the starting state: an empty spec leaves Go disabled and the LED red.
    fileSpecChanged();
}

TfFindForm::~TfFindForm() = default;

void TfFindForm::setHint(QWidget* widget, const QString& hint) {
    SetHint(widget, hint);
}

void TfFindForm::buildControls() {
    auto* top = new TGradientPanel({}, this);
    top->setObjectName("TopPanel");
    SaveBut = toolButton(top, "SaveBut", "Save");
    PrintBut = toolButton(top, "PrintBut", "Print");
    SingleBut = toolButton(top, "SingleBut", "Single", true);
    AllBut = toolButton(top, "AllBut", "All", true);
    ZipExBut = toolButton(top, "ZipExBut", "No Zip", true);
    ZipIncBut = toolButton(top, "ZipIncBut", "+ Zip", true);
    ZipBut = toolButton(top, "ZipBut", "Zip", true);
    ESBut = toolButton(top, "ESBut", "ES", true);
    Go = toolButton(top, "Go", "Start");
    StopBut = toolButton(top, "StopBut", "STOP", true);
    ExitBut = toolButton(top, "ExitBut", "Close");
    Led = new TLed(top);
    Led->setObjectName("Led");
    ESBut->setStyleSheet("QToolButton { color: red; font-weight: bold; }");
    StopBut->setStyleSheet("QToolButton { color: yellow; background: red; font-weight: bold; }");
    setHint(SaveBut, "Save result");
    setHint(PrintBut, "Print result");
    setHint(SingleBut, "Scan a single drive");
    setHint(AllBut, "Scan all fixed drives");
    setHint(ZipExBut, "Exclude zip archives");
    setHint(ZipIncBut, "Include zip archives");
    setHint(ZipBut, "Scan only zip archives");
    setHint(ESBut, "Exact Search| Search for exactly what you enter");
    setHint(Go, "Find|Start the scan");
    setHint(ExitBut, "Close");
    // The button groups are exclusive by default, so exactly one scope and one archive mode stay
    // checked.
    auto* drives = new QButtonGroup(this);
    for (QToolButton* button : {SingleBut, AllBut})
        drives->addButton(button);
    auto* archives = new QButtonGroup(this);
    for (QToolButton* button : {ZipExBut, ZipIncBut, ZipBut})
        archives->addButton(button);
    SingleBut->setChecked(true);
    ZipExBut->setChecked(true);
    // STOP replaces Start only while setRunning(true) is in effect.
    StopBut->hide();

    Drive95ComboBox1 = new QComboBox(top);
    Drive95ComboBox1->setObjectName("Drive95ComboBox1");
    setHint(Drive95ComboBox1, "|Pick a drive");
    for (const platform::VolumeInfo& volume : platform::volumes().list())
        if (volume.hasMedia()) Drive95ComboBox1->addItem(volume.rootPath, volume.rootPath);
    AllPanel = new QLabel("Search all fixed drives", top);
    AllPanel->setObjectName("AllPanel");
    AllPanel->setStyleSheet("QLabel { background: white; }");
    AllPanel->hide();
    FileSpec = new QLineEdit(top);
    FileSpec->setObjectName("FileSpec");
    setHint(FileSpec, "|You can use DOS wildcards ? and *");

    top->addWidget(SaveBut);
    top->addWidget(PrintBut);
    top->addWidget(new QLabel("Search", top));
    top->addWidget(SingleBut);
    top->addWidget(AllBut);
    top->addWidget(new QLabel("Include", top));
    top->addWidget(ZipExBut);
    top->addWidget(ZipIncBut);
    top->addWidget(ZipBut);
    top->addWidget(new QLabel("Type", top));
    top->addWidget(ESBut);
    top->addWidget(new QLabel("Start", top));
    top->addWidget(Go);
    top->addWidget(StopBut);
    top->addWidget(Led);
    top->addWidget(ExitBut);
    top->addWidget(new QLabel("Drive", top));
    top->addWidget(Drive95ComboBox1);
    top->addWidget(AllPanel);
    top->addWidget(new QLabel("File Name :", top));
    top->addWidget(FileSpec);

    auto* headerModel = new QStandardItemModel(0, 2, this);
    headerModel->setHorizontalHeaderLabels({"  Found file(s)", " ZIP Archive"});
    Header1 = new QHeaderView(Qt::Horizontal, this);
    Header1->setObjectName("Header1");
    Header1->setModel(headerModel);
    Header1->setSectionResizeMode(QHeaderView::Interactive);
    Header1->resizeSection(0, 206);
    Header1->resizeSection(1, 67);
    Header1->setStretchLastSection(false);

    ListBox1 = new QListView(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setModel(&m_results);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setUniformItemSizes(true);
    // The delegate takes Header1 to place each row's columns. The sectionResized connection below
    // repaints the list so rows follow a dragged column edge.
    ListBox1->setItemDelegate(new FindResultDelegate(*Header1, ListBox1));
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Header1, &QHeaderView::sectionResized, ListBox1->viewport(),
            qOverload<>(&QWidget::update));

    StatBar = new TStatusPanels({195, 230, 160}, this);
    StatBar->setObjectName("StatBar");
    Label3 = new QLabel(StatBar);
    Label3->setObjectName("Label3");
    Label3->hide();
    // Hints reach panel 1 only while no scan runs and this window is active, so "Scanning for
    // files" is not overwritten mid-scan.
    connect(&HintRouter::instance(), &HintRouter::hintChanged, this, [this](const QString& hint) {
        if (!m_scanning && isActiveWindow()) StatBar->setPanelText(1, hint);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(Header1);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(StatBar);

    connect(FileSpec, &QLineEdit::textChanged, this, [this] { fileSpecChanged(); });
    connect(Go, &QToolButton::clicked, this, Guarded([this] { GoClick(); }));
    connect(StopBut, &QToolButton::clicked, this, Guarded([this] { StopButClick(); }));
    connect(SaveBut, &QToolButton::clicked, this, Guarded([this] { SaveButClick(); }));
    connect(PrintBut, &QToolButton::clicked, this, Guarded([this] { PrintButClick(); }));
    connect(ExitBut, &QToolButton::clicked, this, Guarded([this] { ExitButClick(); }));
    connect(SingleBut, &QToolButton::clicked, this, Guarded([this] { SingleButClick(); }));
    connect(AllBut, &QToolButton::clicked, this, Guarded([this] { AllButClick(); }));
}

TfFindForm::ResultItems TfFindForm::addResultItems(QMenu* menu, const QString& openZipText) {
    ResultItems items;
    items.view = menu->addAction("View File in Korvane");
    items.openRun = menu->addAction("Open/Run File");
    items.deleteFile = menu->addAction("Delete File");
    items.deleteAll = menu->addAction("Delete All Files");
    items.zipHere = menu->addAction("Open Zip in Korvane");
    items.zipOpen = menu->addAction(openZipText);
    items.deleteZip = menu->addAction("Delete Zip");
    items.separator = menu->addSeparator();
    items.properties = menu->addAction("Properties");
    // The main window tells the finder's view items from others by these names.
    const QString suffix = menu == ResultMenu ? "1" : "2";
    items.view->setObjectName("ViewFile" + suffix);
    items.zipHere->setObjectName("OpenZipH" + suffix);
    QAction* view = items.view;
    QAction* zipHere = items.zipHere;
    connect(view, &QAction::triggered, this, Guarded([this] { ViewFileClick(); }));
    connect(items.openRun, &QAction::triggered, this, Guarded([this] { OpenRunClick(); }));
    connect(items.deleteFile, &QAction::triggered, this, Guarded([this] { DeleteFileClick(); }));
    connect(items.deleteAll, &QAction::triggered, this, Guarded([this] { DeleteAllClick(); }));
    connect(zipHere, &QAction::triggered, this, Guarded([this] { OpenZipHereClick(); }));
    connect(items.zipOpen, &QAction::triggered, this, Guarded([this] { OpenZipClick(); }));
    connect(items.deleteZip, &QAction::triggered, this, Guarded([this] { DeleteZipClick(); }));
    connect(items.properties, &QAction::triggered, this, Guarded([this] { PropertiesClick(); }));
    return items;
}

void TfFindForm::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MainMenu1");
    layout()->setMenuBar(bar);

    FileMenu = new TBannerMenu("&File", this, kCaption);
    connect(FileMenu->addAction("&Save"), &QAction::triggered, this,
            Guarded([this] { SaveButClick(); }));
    connect(FileMenu->addAction("&Print"), &QAction::triggered, this,
            Guarded([this] { PrintButClick(); }));
    FileMenu->addSeparator();
    m_findItem = FileMenu->addAction("Find");
    m_findItem->setCheckable(true);
    connect(m_findItem, &QAction::triggered, this, Guarded([this] { GoClick(); }));
    FileMenu->addSeparator();
    connect(FileMenu->addAction("E&xit"), &QAction::triggered, this,
            Guarded([this] { ExitButClick(); }));
    // The checkable Find item mirrors whether Start is currently enabled.
    connect(FileMenu, &QMenu::aboutToShow, this,
            [this] { m_findItem->setChecked(Go->isEnabled()); });
    bar->addMenu(FileMenu);

    SearchMenu = new TBannerMenu("Search", this, kCaption);
    // A menu item clicks the matching tool button, so the button's own handlers and exclusive
    // group apply. The items' checks are refreshed from the buttons when the menu opens.
    const auto pressing = [this](QAction* item, QToolButton* button) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, Guarded([button] { button->click(); }));
    };
    m_singleItem = SearchMenu->addAction("Single Drive");
    m_allItem = SearchMenu->addAction("All Fixed Drives");
    SearchMenu->addSeparator();
    m_zipExItem = SearchMenu->addAction("Exclude Zip Files in Scan");
    m_zipIncItem = SearchMenu->addAction("Include Zip Files in Scan");
    m_zipOnlyItem = SearchMenu->addAction("Scan Zip Files Only");
    SearchMenu->addSeparator();
    m_exactItem = SearchMenu->addAction("Exact Search");
    pressing(m_singleItem, SingleBut);
    pressing(m_allItem, AllBut);
    pressing(m_zipExItem, ZipExBut);
    pressing(m_zipIncItem, ZipIncBut);
    pressing(m_zipOnlyItem, ZipBut);
    pressing(m_exactItem, ESBut);
    connect(SearchMenu, &QMenu::aboutToShow, this, [this] {
        m_singleItem->setChecked(SingleBut->isChecked());
        m_allItem->setChecked(AllBut->isChecked());
        m_zipExItem->setChecked(ZipExBut->isChecked());
        m_zipIncItem->setChecked(ZipIncBut->isChecked());
        m_zipOnlyItem->setChecked(ZipBut->isChecked());
        m_exactItem->setChecked(ESBut->isChecked());
    });
    // Exact Search also follows ESBut when the button is toggled directly.
    connect(ESBut, &QToolButton::toggled, m_exactItem, &QAction::setChecked);
    bar->addMenu(SearchMenu);

    ResultMenu = new TBannerMenu("Result", this, kCaption);
    m_mainItems = addResultItems(ResultMenu, "Open Zip");
    connect(ResultMenu, &QMenu::aboutToShow, this,
            [this] { updateResultItems(m_mainItems, false); });
    m_resultMenuAction = bar->addMenu(ResultMenu);
    // The Result menu stays hidden until showResults() has at least one line.
    m_resultMenuAction->setVisible(false);

    ListPopup = new TBannerMenu({}, this, kCaption);
    ListPopup->setObjectName("PopupMenu1");
    m_popupItems = addResultItems(ListPopup, "Open Zip Externally");
    // The popup's items are recomputed for the current line right before it opens at the click
    // point.
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        updateResultItems(m_popupItems, true);
        ListPopup->popup(ListBox1->viewport()->mapToGlobal(at));
    });
}

// A zip line hides the file actions and View and shows the three zip actions. In the popup with an
// empty list, the file actions are hidden and "Open Zip in Korvane" is shown. "Delete All Files"
// needs the file actions and a count other than one; with one result only "Delete File" remains.
void TfFindForm::updateResultItems(const ResultItems& items, bool popup) {
    const bool empty = m_results.count() == 0;
    const bool zip = FindResults::isZipLine(currentLine());
    const bool fileItems = !zip && !(popup && empty);
    items.view->setVisible(!zip);
    for (QAction* item : {items.openRun, items.deleteFile, items.separator, items.properties})
        item->setVisible(fileItems);
    items.deleteAll->setVisible(fileItems && m_results.count() != 1);
    items.zipHere->setVisible(zip || (popup && empty));
    items.zipOpen->setVisible(zip);
    items.deleteZip->setVisible(zip);
}

// Any edit to the spec drops the listed results and the Result menu. Start is enabled only for a
// non-empty spec while no scan runs, and the LED is left alone during a scan.
void TfFindForm::fileSpecChanged() {
    StatBar->setPanelText(0, {});
    m_results.clear();
    if (m_resultMenuAction) m_resultMenuAction->setVisible(false);
    const bool ready = !FileSpec->text().isEmpty();
    Go->setEnabled(ready && !m_scanning);
    if (!m_scanning) Led->setColor(ready ? Qt::green : Qt::red);
}

void TfFindForm::SingleButClick() {
    SingleBut->setChecked(true);
    Drive95ComboBox1->show();
    AllPanel->hide();
}

void TfFindForm::AllButClick() {
    AllBut->setChecked(true);
    Drive95ComboBox1->hide();
    AllPanel->show();
}

// Called through TTreeFind's OnRunning. Each start pushes one wait cursor and counts it; stopping
// pops every counted cursor, so repeated starts still end with the normal cursor. repaint() paints
// STOP and the status text at once instead of queuing an update.
void TfFindForm::setRunning(bool running) {
    m_scanning = running;
    if (running) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_waitCursors;
        Led->setColor(Qt::red);
        StatBar->setPanelText(1, "Scanning for files");
        StopBut->setChecked(false);
        Go->hide();
        StopBut->show();
        repaint();
    } else {
        StopBut->hide();
        StopBut->setChecked(false);
        Go->show();
        while (m_waitCursors > 0) {
            QApplication::restoreOverrideCursor();
            --m_waitCursors;
        }
        Led->setColor(Qt::green);
        StatBar->setPanelText(1, {});
    }
}

void TfFindForm::GoClick() {
    if (m_scanning) return; // "Find" while a scan runs would nest a second scan
    m_results.clear();
    StatBar->setPanelText(0, {});
    // +Zip selects Include, Zip selects Only, and anything else (No Zip) falls back to Exclude.
    const findsearch::ArchiveMode mode = ZipIncBut->isChecked() ? findsearch::ArchiveMode::Include
                                         : ZipBut->isChecked()  ? findsearch::ArchiveMode::Only
                                                                : findsearch::ArchiveMode::Exclude;
    const bool all = AllBut->isChecked();
    TTreeFind find;
    find.Options = findsearch::Options(all, mode);
    // The drive root comes from the combo's item data, not its text. Drive and spec are encoded
    // with QFile::encodeName to match the byte paths used elsewhere.
    find.FileSpec =
        findsearch::Spec(all, QFile::encodeName(Drive95ComboBox1->currentData().toString()),
                         QFile::encodeName(FileSpec->text()), ESBut->isChecked());
    find.OnScan = [this](TTreeFind&, const QString& text) { setWindowTitle("Scanning: " + text); };
    // The scan polls the STOP button's checked state; StopButClick() sets it and setRunning(true)
    // clears it at the start of each scan.
    find.StopRequested = [this] { return StopBut->isChecked(); };
    find.OnRunning = [this](bool running) { setRunning(running); };
    Go->setEnabled(false);
    // The destructor runs on every exit from GoClick(), including an exception from Execute() or
    // showResults(). It restores the caption and re-enables Start according to the spec.
    struct Restore {
        TfFindForm* form;
        ~Restore() {
            form->setWindowTitle(kCaption);
            form->Go->setEnabled(!form->FileSpec->text().isEmpty());
        }
    } restore{this};
    find.Execute();
    showResults(find.Results);
}

void TfFindForm::showResults(const QList<QByteArray>& lines) {
    m_results.setLines(lines);
    // The first line becomes current so the Result menu acts on it straight away.
    if (m_results.count() > 0) {
        StatBar->setPanelText(0, QString::number(m_results.count()) + "  files found");
        ListBox1->setCurrentIndex(m_results.index(0));
        m_resultMenuAction->setVisible(true);
    } else {
        StatBar->setPanelText(0, "0  files found");
        m_resultMenuAction->setVisible(false);
    }
}

void TfFindForm::StopButClick() {
    StopBut->setChecked(true);
}

void TfFindForm::ExitButClick() {
    hide();
}

void TfFindForm::closeEvent(QCloseEvent* event) {
    // The close is refused and the window only hidden, so the form and its results survive for the
    // next show.
    event->ignore();
    hide();
}

int TfFindForm::currentRow() const {
    const QModelIndex current = ListBox1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// value() returns an empty array for a row past the end, as does no current row; callers treat
// empty as "nothing selected".
QByteArray TfFindForm::currentLine() const {
    const int row = currentRow();
    return row < 0 ? QByteArray() : m_results.lines().value(row);
}

// The host's tree moves to the file's folder and Label3 takes the name: "/home/u/a.txt" yields
// directory "/home/u/" and name "a.txt".
ViewedFile TfFindForm::handOver(const QByteArray& path) {
    const QByteArray directory = directoryOf(path);
    m_host.setTreeDirectory(directory);
    const QString name = QFile::decodeName(nameOf(path));
    Label3->setText(name);
    return {path, name, QFile::decodeName(directory)};
}

void TfFindForm::ViewFileClick() {
    const QByteArray line = currentLine();
    if (line.isEmpty()) return;
    // The host is asked about saving first. The hand-over then happens before the existence check,
    // so the tree moves even when viewing fails.
    m_host.askSaveBeforeView();
    const ViewedFile file = handOver(line);
    if (!isExistingFile(line)) return error("Unable to view file !");
    // When the host reports its file list as held, the hand-over is the only effect.
    if (m_host.fileListHeld()) return;
    m_host.view(file, std::nullopt);
}

void TfFindForm::OpenZipHereClick() {
    const QByteArray line = currentLine();
    if (line.isEmpty()) return;
    // For a zip line, the archive itself is handed over and opened on the Zip sheet.
    const QByteArray archive = FindResults::archivePath(line);
    const ViewedFile file = handOver(archive);
    if (!isExistingFile(archive)) return error("Unable to open zip !");
    m_host.view(file, ViewerSheet::Zip);
}

void TfFindForm::OpenZipClick() {
    const QByteArray line = currentLine();
    if (line.isEmpty()) return;
    // The archive is opened through the desktop's handler for its URL, outside the viewer.
    platform::shell().openUrl(
        QUrl::fromLocalFile(QFile::decodeName(FindResults::archivePath(line))));
}

void TfFindForm::OpenRunClick() {
    const QByteArray line = currentLine();
    if (line.isEmpty()) return;
    platform::shell().openFile(line);
}

// The row is taken before the confirmation box, which can move focus. restore() pops the wait
// cursor before the error box; the destructor pops it on the other path, and the `on` flag keeps
// it from being popped twice.
void TfFindForm::deleteLine(const QByteArray& path) {
    const int row = currentRow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Cursor {
        bool on = true;
        void restore() {
            if (on) QApplication::restoreOverrideCursor();
            on = false;
        }
        ~Cursor() { restore(); }
    } cursor;
    if (!isExistingFile(path)) {
        cursor.restore();
        error("Unable to delete file !");
    } else {
        if (prompter().message(MsgKind::Confirmation, "Delete " + QFile::decodeName(path) + "?",
                               MsgButton::Yes | MsgButton::No) == MsgButton::Yes)
            m_host.deleteFile(path);
        m_results.removeLine(row);
    }
    // The host's file list is reread on both branches.
    m_host.rereadFileList();
}

void TfFindForm::DeleteFileClick() {
    const QByteArray line = currentLine();
    if (!line.isEmpty()) deleteLine(line);
}

void TfFindForm::DeleteZipClick() {
    const QByteArray line = currentLine();
    if (!line.isEmpty()) deleteLine(FindResults::archivePath(line));
}

// After the warning is confirmed, each existing file is deleted under its own wait cursor, and
// each missing one raises its own error box. The list is cleared afterwards in every case.
void TfFindForm::DeleteAllClick() {
    if (currentLine().isEmpty()) return;
    if (prompter().message(MsgKind::Warning, "All files will be deleted !",
                           MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;
    for (const QByteArray& line : m_results.lines()) {
        if (isExistingFile(line)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            struct Cursor {
                ~Cursor() { QApplication::restoreOverrideCursor(); }
            } cursor;
            m_host.deleteFile(line);
        } else {
            error("Unable to delete files !");
        }
    }
    m_results.clear();
    StatBar->setPanelText(0, {});
    m_resultMenuAction->setVisible(false);
    m_host.rereadFileList();
}

void TfFindForm::PropertiesClick() {
    const QByteArray line = currentLine();
    // Properties open only for an existing non-directory; otherwise, including an empty line,
    // nothing happens.
    if (isExistingFile(line)) m_host.showProperties(line);
}

void TfFindForm::SaveButClick() {
    if (m_results.count() == 0) return error("There is nothing to save !");
    FileRequest request;
    request.caption = "Save FileTrawler List";
    request.filter = "Text files  (*.txt);;All files  (*.*)";
    request.defaultSuffix = "txt";
    const QString name = prompter().saveFile(request);
    if (name.isEmpty()) return;
    // The list goes to disk as m_results.savedBytes(), written through fileio::Replace at the
    // chosen name.
    fileio::Replace(QFile::encodeName(name), m_results.savedBytes());
}

void TfFindForm::PrintButClick() {
    if (m_results.count() == 0) return error("There is nothing to print !");
    QPrinter printer;
    if (!prompter().choosePrinter(printer)) return;
    QPainter painter;
    if (!painter.begin(&printer)) throw KorError("Cannot start printing");
    painter.setFont(ListBox1->font());
    const int lineHeight = painter.fontMetrics().height();
    const QRect page = painter.viewport();
    int y = 0;
    for (const QByteArray& line : m_results.lines()) {
        // A new page starts when the next line's bottom would pass the viewport height; with
        // 20-pixel lines on a 1000-pixel page, 50 lines fit per page. Each line is drawn at its
        // baseline, y plus the font ascent.
        if (y + lineHeight > page.height()) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(0, y + painter.fontMetrics().ascent(), QFile::decodeName(line));
        y += lineHeight;
    }
    painter.end();
}
