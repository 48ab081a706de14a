// The Zip page's commands: new archive, add, extract, remove, view, and the component's
// messages and progress.
#include "zip/ZipPage.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "browser/dirtree.h"
#include "core/Prompter.h"
#include "kit/BannerMenu.h"
#include "kit/StatusPanels.h"
#include "platform/Host.h"
#include "zip/Msgform.h"
#include "zip/SortGrid.h"
#include "zip/ZipGridModel.h"
#include "zip/ZipPageHost.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSplitter>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// 64 << 20 is 67,108,864 bytes. It caps both the entry size viewSelection accepts and the bytes it
// reads back for display.
constexpr qint64 kViewLimit = qint64(64) << 20;

void say(const QString& text) {
    prompter().message(MsgKind::Information, text, MsgButton::Ok);
}

// Tests the raw byte path with stat(), so it does not depend on the path decoding into a QString.
// An empty path returns false without calling stat.
bool exists(const QByteArray& path) {
    struct stat info {};
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0;
}

// Compares the last four characters case-insensitively: "setup.EXE" is true and "data.zip" is
// false. Names shorter than four characters can never match.
bool isSelfExtractor(const QString& path) {
    return path.right(4).compare(QLatin1String(".exe"), Qt::CaseInsensitive) == 0;
}

// Returns the bytes AddFileButClick stored on the item, which is what the add command receives.
QByteArray rawPathOf(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toByteArray();
}

// Runs a component command; anything but the program's own errors is the engine failing.
template <class Command> int runEngine(Command command, const QString& fatal) {
    // KorError propagates to the caller. Any other std::exception shows the fatal text and counts
    // as zero files handled. Exceptions not derived from std::exception are not caught here.
    try {
        return command();
    } catch (const KorError&) {
        throw;
    } catch (const std::exception&) {
        say(fatal);
        return 0;
    }
}

} // namespace

// ---- state and refresh ---------------------------------------------------------------------

bool TZipPage::HoldsFileList() const {
    // True while the add panel is on screen, since its list holds the files chosen for adding.
    return !ZipAddPanel->isHidden();
}

void TZipPage::FileClicked() {
    ZipExtractPanel->hide();
}

bool TZipPage::gridHasEntries() const {
    return ZipGrid->gridModel()->rowCount() > 0;
}

QString TZipPage::archivePath() const {
    return ZipMaster1->ZipFilename();
}

void TZipPage::ZipButSort() {
    // The page counts as active when it is visible within its window, or visible at all when it
    // has no parent. The three buttons are disabled only when the page is active and the grid is
    // empty. Examples: shown with 0 rows gives disabled; shown with 3 rows gives enabled; hidden
    // gives enabled.
    const bool active = parentWidget() ? isVisibleTo(window()) : isVisible();
    const bool enabled = !(active && !gridHasEntries());
    for (QToolButton* button : {ExtractBut, AddBut, ZipRemoveFromBut})
        button->setEnabled(enabled);
}

void TZipPage::showViewer(bool show) {
    ZipTextView->setVisible(show);
    // The viewer gets 120 pixels and the grid the rest, at least 1. A 500-pixel splitter gives
    // {380, 120}; a 100-pixel one gives {1, 120}.
    if (show) ZipSplitter->setSizes({qMax(1, ZipSplitter->height() - 120), 120});
}

void TZipPage::RefreshExtractTree(const QByteArray& select) {
    // A hidden panel is skipped; ExtractButClick refreshes the tree itself each time it shows the
    // panel.
    if (ZipExtractPanel->isHidden()) return;
    ZExtTree->refresh();
    if (!select.isEmpty()) ZExtTree->setRawDirectory(select);
}

void TZipPage::ZipView(const ViewedFile& file) {
    StatZip->setPanelText(1, file.path());
    ZipMaster1->setRawZipFilename(file.rawPath);
    m_host.setStatusPanel3(file.path());
    // Old viewer text is cleared only if the viewer is showing, so text from the previous archive
    // does not stay beside the new one.
    if (ZipTextView->isVisibleTo(this)) ZipTextView->clear();
    ZipButSort();
}

void TZipPage::ZipMaster1DirUpdate() {
    // The grid model is replaced with the component's full entry list, and panel 0 gets the count,
    // e.g. "12 files".
    ZipGrid->gridModel()->setEntries(ZipMaster1->Entries());
    StatZip->setPanelText(0, QString::number(ZipMaster1->Count()) + " files");
}

// Every message goes to the log. Unreadable-entry messages are collected for a single summary in
// endLog, other positive codes pop up an error box each, and zero or negative codes are only
// logged.
void TZipPage::ZipMaster1Message(int errCode, const QString& message) {
    Msgform->Log(message);
    if (errCode == kZipEntryUnreadable)
        m_unreadable.append(message.trimmed());
    else if (errCode > 0)
        prompter().message(MsgKind::Error, "Error Msg from zip engine: " + message, MsgButton::Ok);
}

// The file size is ignored. A NewFile name is shown at most once per 40 ms: names arriving at 0,
// 10 and 25 ms show only the first, and the next one shown comes at 40 ms or later. EndOfBatch
// invalidates the timer so the next batch's first name appears at once.
void TZipPage::ZipMaster1Progress(int kind, const QString& fileName, qint64) {
    // Showing a label's text costs more than writing a small file: the name shown follows
    // the work a few times per screen refresh, not file by file.
    constexpr qint64 kNameInterval = 40;
    if (kind == int(ZipProgressKind::NewFile)) {
        if (m_nameShown.isValid() && m_nameShown.elapsed() < kNameInterval) return;
        m_nameShown.start();
        Msgform->FileBeingManipulated->setText(fileName);
    } else if (kind == int(ZipProgressKind::EndOfBatch)) {
        m_nameShown.invalidate();
        Msgform->FileBeingManipulated->clear();
    }
}

// m_closing is set before cancelling so that sayCount, called after the command returns, shows no
// count box. startLog resets the flag for the next command.
void TZipPage::CancelCommand() {
    m_closing = true;
    ZipMaster1->Cancel();
}

void TZipPage::sayCount(int count, const QString& done) {
    if (!m_closing) say(QStringLiteral("%1 files were %2").arg(count).arg(done));
}

// Resets the unreadable list and the closing flag, then clears, shows and raises the message
// window. The opening line goes through ZipMaster1Message with code 0, so it is logged without a
// box.
void TZipPage::startLog(const QString& line) {
    m_unreadable.clear();
    m_closing = false;
    Msgform->ClearLog();
    Msgform->show();
    Msgform->raise();
    ZipMaster1Message(0, line);
}

// The message window's Cancel button is disabled once the command has ended. std::exchange leaves
// m_unreadable empty. With 25 unreadable entries the box reads "25 entries could not be read:",
// lists the first 10 names and ends with "… and 15 more".
bool TZipPage::endLog() {
    Msgform->CancelBut->setEnabled(false);
    Msgform->FlushLog();
    if (m_unreadable.isEmpty()) return false;
    // One box for them all: a damaged archive can hold thousands.
    constexpr int kNamed = 10;
    const QStringList lines = std::exchange(m_unreadable, {});
    QString text = QString::number(lines.size()) + (lines.size() == 1 ? " entry" : " entries") +
                   " could not be read:\n" + lines.mid(0, kNamed).join('\n');
    if (lines.size() > kNamed)
        text += QStringLiteral("\n… and %1 more (see Zip Messages)").arg(lines.size() - kNamed);
    prompter().message(MsgKind::Error, text, MsgButton::Ok);
    return true;
}

// ---- new archive and adding ------------------------------------------------------------------

void TZipPage::NewZipButClick() {
    // If the chosen name has no ".zip" anywhere (case-insensitive), the suffix is appended:
    // "backup" becomes "backup.zip", while "old.zip.bak" is kept as it is. An existing file is
    // deleted only after a Yes. The add panel then opens for the new archive.
    FileRequest request;
    request.caption = QStringLiteral("Create New ZIP File");
    request.filter = QStringLiteral("ZIP Files (*.ZIP *.zip)");
    request.directory = QFile::decodeName(m_host.treeDirectory());
    QString name = prompter().saveFile(request);
    if (name.isEmpty()) return;
    if (!name.toLower().contains(QLatin1String(".zip"))) name += QLatin1String(".zip");
    const QByteArray raw = fileio::ChosenPath(name, m_host.treeDirectory());
    if (exists(raw)) {
        if (prompter().message(MsgKind::Confirmation, "Overwrite Existing File: " + name + "?",
                               MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
            return;
        m_host.deleteFile(raw);
    }
    m_host.showZipSheet();
    StatZip->setPanelText(1, name);
    ZipMaster1->setRawZipFilename(raw);
    AddButClick();
}

void TZipPage::AddButClick() {
    showViewer(false);
    ZipVHideBut->setEnabled(false);
    ZipExtractPanel->hide();
    ZipAddPanel->show();
}

// Each path is the tree directory bytes with the selected name appended. The set holds the paths
// already listed plus those added in this call, so choosing a file twice lists it once. Add to Zip
// and Remove are enabled even when nothing new was listed.
void TZipPage::AddFileButClick() {
    ZipAddToZipBut->setEnabled(true);
    RemoveBut->setEnabled(true);
    const QByteArray directory = m_host.treeDirectory();
    QSet<QByteArray> listed;
    for (int i = 0; i < SelectedList->count(); ++i)
        listed.insert(rawPathOf(SelectedList->item(i)));
    for (const QByteArray& name : m_host.selectedRawNames()) {
        const QByteArray path = directory + name;
        if (listed.contains(path)) continue;
        listed.insert(path);
        // The item shows the name decoded and keeps its bytes, which the add takes.
        auto* item = new QListWidgetItem(QFile::decodeName(path), SelectedList);
        item->setData(Qt::UserRole, path);
    }
    if (SelectedList->count() > 0)
        SelectedList->scrollToItem(SelectedList->item(SelectedList->count() - 1));
    SortBut->setEnabled(SelectedList->count() > 1);
}

void TZipPage::RemoveButClick() {
    // Deleting a QListWidgetItem removes it from the list. The button states are then recomputed
    // from the remaining count.
    qDeleteAll(SelectedList->selectedItems());
    SortBut->setEnabled(SelectedList->count() > 1);
    RemoveBut->setEnabled(SelectedList->count() > 0);
}

// Sorting stays enabled, so items added later are inserted in order, and the Sort button is
// disabled because the list cannot fall out of order.
void TZipPage::SortButClick() {
    m_sorted = true;
    SelectedList->setSortingEnabled(true);
    SelectedList->sortItems();
    SortBut->setEnabled(false);
}

void TZipPage::CancelButClick() {
    ZipAddPanel->hide();
}

// The list is emptied before the add runs, so it is empty whatever the outcome. Options come from
// the two check boxes, and afterwards the file list is reread and the buttons re-sorted.
void TZipPage::ZipAddToZipButClick() {
    if (SelectedList->count() == 0) return say(QStringLiteral("No files selected"));
    startLog("Beginning Add to " + archivePath());
    ZipMaster1->setVerbose(true);
    ZipMaster1->setTrace(false);
    TZipMaster::AddOpts options;
    if (RecurseDirsCheck->isChecked()) options |= TZipMaster::AddRecurseDirs;
    if (SaveDirNamesCheck->isChecked()) options |= TZipMaster::AddDirNames;
    ZipMaster1->setAddOptions(options);
    QList<QByteArray> specs;
    for (int i = 0; i < SelectedList->count(); ++i)
        specs.append(rawPathOf(SelectedList->item(i)));
    ZipMaster1->setRawFSpecArgs(specs);
    SelectedList->clear();
    const int added = runEngine([this] { return ZipMaster1->Add(); },
                                QStringLiteral("Error in Add; Fatal DLL Exception in mainunit"));
    endLog();
    sayCount(added, QStringLiteral("added"));
    m_host.rereadFileList();
    ZipAddPanel->hide();
    ZipButSort();
}

// ---- extracting ----------------------------------------------------------------------------

void TZipPage::ExtractButClick() {
    showViewer(false);
    ZipVHideBut->setEnabled(false);
    ZipAddPanel->hide();
    ZipExtractPanel->show();
    const QString home = platform::paths().homeDir();
    // Folders made since the tree was last read show up.
    ZExtTree->refresh();
    ZExtTree->setDirectory(home);
    ZExtDirLabel->setText(home.endsWith('/') ? home : home + '/');
}

void TZipPage::ZExtTreeChange() {
    ZExtDirLabel->setText(ZExtTree->Directory());
}

void TZipPage::ZExtCanelButClick() {
    ZipExtractPanel->hide();
}

void TZipPage::NewDirButClick() {
    m_host.makeDirectory(ZExtTree->rawDirectory());
}

// The target comes from the tree's raw directory, or from the label's text encoded to bytes when
// that is empty. FSpecArgs and the selected entries are cleared so names set by ZipPopupPopup or
// entries from an earlier command do not carry into this extract. With "Selected Files" chosen and
// nothing selected, the command does not start.
void TZipPage::OKButClick() {
    QByteArray target = ZExtTree->rawDirectory();
    if (target.isEmpty()) target = QFile::encodeName(ZExtDirLabel->text());
    const bool expand = ExpandYesRadio->isChecked();
    const bool overwrite = OverwriteYesRadio->isChecked();
    const bool all = ExtractAllRadio->isChecked();
    if (!exists(ZipMaster1->RawZipFilename()))
        return say("Error: file not found: " + StatZip->panelText(1));
    if (!gridHasEntries()) return say(QStringLiteral("Error - no files to extract"));
    ZipMaster1->setFSpecArgs({});
    ZipMaster1->setSelectedEntries({});
    if (!all) {
        const QList<int> entries = ZipGrid->SelectedEntries();
        if (entries.isEmpty()) return say(QStringLiteral("Error - no files selected"));
        ZipMaster1->setSelectedEntries(entries);
    }
    startLog("Beginning Extract from " + archivePath());
    ZipMaster1->setExtrBaseDir(target);
    ZipMaster1->setVerbose(true);
    ZipMaster1->setTrace(false);
    TZipMaster::ExtrOpts options;
    if (expand) options |= TZipMaster::ExtrDirNames;
    if (overwrite) options |= TZipMaster::ExtrOverWrite;
    ZipMaster1->setExtrOptions(options);
    const int extracted =
        runEngine([this] { return ZipMaster1->Extract(); },
                  QStringLiteral("Error in Extract; Fatal DLL Exception in mainunit"));
    endLog();
    sayCount(extracted, QStringLiteral("extracted"));
    ZipExtractPanel->hide();
    m_host.refreshTree();
    m_host.rereadFileList();
}

// ---- removing ------------------------------------------------------------------------------

void TZipPage::ZipRemoveFromButClick() {
    // Self-extracting archives, judged by the ".exe" ending, are refused. The Yes/No question
    // comes before the selection check, so an empty selection is reported only after a Yes.
    const QString archive = archivePath();
    if (isSelfExtractor(archive))
        return say(
            QStringLiteral("Error - this pgm can NOT delete files from a self-extracting archive"));
    if (!gridHasEntries()) return say(QStringLiteral("Error - no files to delete"));
    if (prompter().message(MsgKind::Confirmation, "Delete selected files from: " + archive + "?",
                           MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    const QList<int> entries = ZipGrid->SelectedEntries();
    if (entries.isEmpty()) return say(QStringLiteral("Error - no files selected"));
    ZipMaster1->setSelectedEntries(entries);
    startLog("Beginning delete from " + archive);
    ZipMaster1->setVerbose(true);
    ZipMaster1->setTrace(false);
    const int deleted = runEngine([this] { return ZipMaster1->Delete(); },
                                  QStringLiteral("Fatal error trying to delete"));
    endLog();
    sayCount(deleted, QStringLiteral("Deleted"));
    m_host.rereadFileList();
    ZipButSort();
}

// ---- viewing -------------------------------------------------------------------------------

QString TZipPage::viewFolder() const {
    // Returns the temp directory with "ZipView/" appended, ensuring one slash between them. It is
    // empty when there is no temp directory, which makes clearViewFolder do nothing and
    // viewSelection throw.
    QString temp = platform::paths().tempDir();
    if (temp.isEmpty()) return {};
    if (!temp.endsWith('/')) temp += '/';
    return temp + QStringLiteral("ZipView/");
}

void TZipPage::clearViewFolder() const {
    const QString folder = viewFolder();
    if (folder.isEmpty()) return;
    // Only this page's own sub-folder is cleared: other pages keep their files in Kor2Temp.
    const QFileInfoList old = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : old)
        ::unlink(QFile::encodeName(file.absoluteFilePath()).constData());
}

void TZipPage::ZipViewClick() {
    viewSelection();
    ZipVHideBut->setEnabled(true);
}

// Oversized entries are dropped by their stated size before anything is written: an entry of
// 100,000,000 bytes exceeds 67,108,864 and is named in the notice. The saved extract options and
// size limit are restored after this one extract. Only the first file by name is read, shown and
// then unlinked. An empty folder throws so it shares the error path, whose box is skipped when
// endLog already reported or the command was cancelled.
void TZipPage::viewSelection() {
    const QString folder = viewFolder();
    if (folder.isEmpty() || !fileio::EnsurePrivateDir(folder))
        throw KorError("Cannot create the folder " + folder);
    clearViewFolder();
    if (!exists(ZipMaster1->RawZipFilename()))
        return say("Error: file not found: " + StatZip->panelText(1));
    if (!gridHasEntries()) return say(QStringLiteral("Error - unable to view file"));
    QList<int> entries = ZipGrid->SelectedEntries();
    if (entries.isEmpty()) return say(QStringLiteral("Error - no file selected"));
    // The size the archive gives decides before anything is written.
    QStringList tooLarge;
    // The indexes from SelectedEntries are looked up in the component's entry list, so they must
    // refer to that same list.
    entries.removeIf([&](int i) {
        const ZipDirEntry& entry = ZipMaster1->Entries().at(i);
        if (entry.UncompressedSize64 <= quint64(kViewLimit)) return false;
        tooLarge.append(
            QStringLiteral("%1 holds %2 bytes").arg(entry.FileName).arg(entry.UncompressedSize64));
        return true;
    });
    if (!tooLarge.isEmpty())
        say("Not shown: " + tooLarge.join(", ") +
            QStringLiteral("; the viewer shows files of up to %1 bytes.").arg(kViewLimit));
    if (entries.isEmpty()) return;
    ZipMaster1->setSelectedEntries(entries);
    ZipMaster1->setExtrBaseDir(QFile::encodeName(folder));
    ZipMaster1->setVerbose(true);
    ZipMaster1->setTrace(false);
    startLog("Beginning View from " + archivePath());
    // The viewed files must land in the folder itself, whatever the last extract expanded.
    const TZipMaster::ExtrOpts kept = ZipMaster1->ExtrOptions();
    ZipMaster1->setExtrOptions(kept & ~TZipMaster::ExtrOpts(TZipMaster::ExtrDirNames));
    ZipMaster1->setExtrSizeLimit(kViewLimit);
    runEngine([this] { return ZipMaster1->Extract(); },
              QStringLiteral("Error in Extract; Fatal DLL Exception in mainunit"));
    ZipMaster1->setExtrSizeLimit(-1);
    ZipMaster1->setExtrOptions(kept);
    const bool reported = endLog();
    ZipExtractPanel->hide();
    ZipAddPanel->hide();
    showViewer(true);
    ZipVHideBut->setEnabled(true);
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    try {
        if (files.isEmpty()) throw KorError(QString());
        const QByteArray raw = QFile::encodeName(files.first().absoluteFilePath());
        const QByteArray bytes = fileio::ReadWhole(raw, kViewLimit);
        ZipTextView->setPlainText(QString::fromUtf8(bytes));
        ::unlink(raw.constData());
    } catch (const KorError&) {
        if (!reported && !ZipMaster1->WasCancelled())
            prompter().message(MsgKind::Error, QStringLiteral("Unable to view file !"),
                               MsgButton::Ok);
    }
}

void TZipPage::ZipVHideButClick() {
    showViewer(false);
    ZipVHideBut->setEnabled(false);
}

// ---- menus ---------------------------------------------------------------------------------

void TZipPage::ZipPopupPopup() {
    // Each opening stores the grid's selected names as the component's FSpecArgs. View is enabled
    // only for exactly one selected name in a non-empty grid.
    const QStringList names = ZipGrid->SelectedNames();
    ZipMaster1->setFSpecArgs(names);
    View1->setEnabled(names.size() == 1 && gridHasEntries());
    AddToZip2->setEnabled(AddBut->isEnabled());
    ExtractFromZip2->setEnabled(ExtractBut->isEnabled());
    RemoveFromZip2->setEnabled(ZipRemoveFromBut->isEnabled());
    ZipPopup->setBannerText(QStringLiteral("Zip"));
}

// The Zip menu entries take the enabled state of their tool bar buttons, including Close Viewer
// following Hide.
void TZipPage::Zip1Click() {
    ExtractFromZip1->setEnabled(ExtractBut->isEnabled());
    AddToZip1->setEnabled(AddBut->isEnabled());
    RemoveFromZip1->setEnabled(ZipRemoveFromBut->isEnabled());
    CloseViewer1->setEnabled(ZipVHideBut->isEnabled());
}
