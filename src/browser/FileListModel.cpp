/*
 * Lists one directory into a four-column table model while keeping the GUI responsive. reread()
 * empties the model, bumps a generation counter and reads entries on the GUI thread in time
 * slices; when a slice runs out it hands the open reader to a DirScanner worker and later takes
 * its results in batches. Accepted entries collect in a pending vector, sorted in runs that are
 * merged as they grow. finishListing() then merges the runs, sorts at once or sorts on a worker,
 * and publishListing() swaps the result into the model in a single reset. Every deferred callback
 * checks the generation, so a newer listing voids older work.
 */
#include "browser/FileListModel.h"

#include "browser/BrowserIcons.h"
#include "browser/DirReader.h"
#include "browser/DirScanner.h"
#include "browser/FileMask.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>

namespace {

// Indexed by column number; columnCaption checks the range against columnCount() (4) before
// indexing.
const char* const kCaptions[] = {"Name", "Size", "Type", "Modified"};
// readSlice checks the clock only every kBatch entries, and takeScanned takes up to this many
// entries per step.
constexpr int kBatch = 256;
// Below this many entries sorting takes a few milliseconds: done at once.
constexpr size_t kSortOnWorker = 5000;

// Three-way comparison built from operator< alone, so it works for any type that has only that
// operator.
template <class T> int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Orders like QString::compare on the first four UTF-16 units; a shorter key is padded
// with zeros, which no file name holds, so it comes first as in the full comparison.
quint64 prefixOf(const QString& key) {
    // Packs four 16-bit units, first unit highest: "AB" gives 0x0041004200000000, and "ABC" is
    // larger because its third unit is 0x43 rather than 0.
    quint64 prefix = 0;
    for (qsizetype i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < key.size() ? key[i].unicode() : 0);
    return prefix;
}

// Most names already differ in the packed prefix, so the full string comparison runs only on equal
// prefixes.
int compareKeys(const FileItem& a, const FileItem& b) {
    if (a.keyPrefix != b.keyPrefix) return a.keyPrefix < b.keyPrefix ? -1 : 1;
    return QString::compare(a.sortKey, b.sortKey);
}

// Keeps the dot and lowercases, so "a.TAR.GZ" gives ".gz"; a name without a dot gives an empty
// string, and all such files share one type-cache entry.
QString extensionOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf('.');
    return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

} // namespace

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {
    // Used as the Type text of directories and as their name when type names are ranked for
    // sorting.
    m_folderTypeName = QMimeDatabase().mimeTypeForName("inode/directory").comment();
    setIconProvider(&m_defaultProvider);
}

// The scanner goes first so it delivers nothing more; then the destructor blocks until a running
// background sort ends.
FileListModel::~FileListModel() {
    m_scanner.reset();
    if (m_sorting) m_sorting->waitForFinished();
}

void FileListModel::setIconProvider(const QAbstractFileIconProvider* provider) {
    // Null falls back to the default provider. Type icons already stored in m_types keep the old
    // provider until the next reread clears them.
    m_provider = provider ? provider : &m_defaultProvider;
    m_folderIcon = BrowserIcons::folder(*m_provider);
}

// The mask is parsed once here; like the other filter setters it rereads only when a directory is
// set.
void FileListModel::setMask(const QString& maskText) {
    m_maskList = SplitMaskList(maskText);
    m_matcher = MaskMatcher(m_maskList);
    rereadIfSet();
}

void FileListModel::setFileTypes(TFileTypes types) {
    m_fileTypes = types;
    rereadIfSet();
}

void FileListModel::setDisplayDirectory(bool on) {
    m_displayDirectory = on;
    rereadIfSet();
}

void FileListModel::setDisplayParentDir(bool on) {
    m_displayParentDir = on;
    rereadIfSet();
}

void FileListModel::rereadIfSet() {
    if (!m_directory.isEmpty()) reread();
}

// Re-sorts the published items, and refreshes the headers because the sort sign may move to
// another column.
void FileListModel::setSortColumn(TSortColumn column) {
    m_sortColumn = column;
    sortItems();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Clicking the current column flips the direction; another column keeps the current direction.
void FileListModel::columnClick(TSortColumn column) {
    if (column == m_sortColumn) m_reversed = !m_reversed;
    setSortColumn(column);
}

void FileListModel::setDrawSortSign(bool on) {
    m_drawSortSign = on;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString FileListModel::columnCaption(int column) const {
    if (column < 0 || column >= columnCount()) return {};
    QString caption = QString::fromLatin1(kCaptions[column]);
    // Sorted by size, reversed, with the sign on: the caption becomes "Size-".
    if (m_drawSortSign && column == m_sortColumn) caption += m_reversed ? '-' : '+';
    return caption;
}

// Returns whether the directory changed. "/a" and "/a/" count as the same, and "?" and "" both
// become the empty directory.
bool FileListModel::setDirectory(const QByteArray& directory) {
    QByteArray path = directory;
    if (path == "?") path.clear(); // the tree's "nothing selected"
    if (!path.isEmpty() && !path.endsWith('/')) path += '/';
    if (path == m_directory) return false;
    m_directory = path;
    reread();
    return true;
}

// Maps lowercased extensions to indexes into m_types; each new extension asks the MIME database
// once per listing, by name only.
int FileListModel::typeFor(const QString& fileName) {
    const QString extension = extensionOf(fileName);
    const auto cached = m_typeCache.constFind(extension);
    if (cached != m_typeCache.constEnd()) return *cached;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    m_types.push_back({mime.comment(), BrowserIcons::fileType(mime, *m_provider)});
    const int type = int(m_types.size() - 1);
    m_typeCache.insert(extension, type);
    return type;
}

void FileListModel::reread() {
    // A new generation makes the scanner callback, the timer callback and the sort watcher of any
    // earlier listing ignore their results.
    ++m_generation;
    m_listing = true;
    // The views go empty now; m_items stays empty until publishListing.
    beginResetModel();
    m_items.clear();
    m_types.clear();
    m_typeCache.clear();
    endResetModel();

    m_pending.clear();
    m_pendingSubdirectories.clear();
    m_runs.clear();
    m_sortedEnd = 0;
    m_scanner.reset();
    m_reader = std::make_unique<DirReader>(m_directory, DirReader::Facts::Full);
    m_readError.clear();
    // An empty directory records no error; only a set directory that fails to open does.
    if (!m_directory.isEmpty() && !m_reader->isOpen())
        m_readError = QStringLiteral("Cannot read the folder \"%1\". %2")
                          .arg(QFile::decodeName(m_directory),
                               QString::fromLocal8Bit(strerror(m_reader->error())));
    // True means the listing already finished and listed() was emitted; false means it continues
    // from the event loop.
    if (!readSlice()) Q_EMIT listingContinues();
}

// Reads on the GUI thread. Because seen starts at 1, the first clock check happens at the 256th
// entry; after m_yieldMs the tail read so far becomes a run and the reader moves to a worker.
bool FileListModel::readSlice() {
    QElapsedTimer slice;
    slice.start();
    DirEntry entry;
    for (int seen = 1;; ++seen) {
        if (seen % kBatch == 0 && slice.elapsed() >= m_yieldMs) {
            // The rest is read on a worker, so input and painting go on meanwhile and the
            // file system's work overlaps the list's.
            addRun();
            m_scanner = std::make_unique<DirScanner>(
                std::move(m_reader), m_directory, this, [this, generation = m_generation] {
                    if (generation == m_generation && m_scanner) takeScanned();
                });
            return false;
        }
        if (!m_reader->next(entry)) break;
        addEntry(entry, ScannedAttributes(m_directory, entry));
    }
    return finishListing();
}

// Takes batches until none are ready or the slice is spent, turning each batch into a sorted run.
// If entries remain, a zero timer lets the event loop run first; if none are ready and the scan is
// unfinished, the scanner's callback resumes it.
void FileListModel::takeScanned() {
    QElapsedTimer slice;
    slice.start();
    bool more = false, finished = false;
    do {
        for (ScannedEntry& scanned : m_scanner->take(kBatch, &more, &finished))
            addEntry(scanned.entry, scanned.attributes);
        addRun();
    } while (more && slice.elapsed() < m_yieldMs);
    if (finished) {
        m_scanner.reset();
        finishListing();
    } else if (more) {
        QTimer::singleShot(0, this, [this, generation = m_generation] {
            if (generation == m_generation && m_scanner) takeScanned();
        });
    }
}

// Runs count only while the rule they were sorted by is still the current one and is not the Type
// column; otherwise finishListing sorts everything.
bool FileListModel::runsServe() const {
    return m_runColumn != clType && m_runColumn == m_sortColumn && m_runReversed == m_reversed;
}

// The first run records the rule; each call sorts only the unsorted tail [m_sortedEnd, end) and
// marks where it starts.
void FileListModel::addRun() {
    if (m_runs.empty()) {
        m_runColumn = m_sortColumn;
        m_runReversed = m_reversed;
    }
    if (!runsServe() || m_sortedEnd == m_pending.size()) return;
    const SortRule rule = sortRule();
    std::sort(m_pending.begin() + qsizetype(m_sortedEnd), m_pending.end(),
              [&rule](const FileItem& a, const FileItem& b) { return lessThan(a, b, rule); });
    m_runs.push_back(m_sortedEnd);
    m_sortedEnd = m_pending.size();
    // Runs of like length are merged at once, so merging costs n log n over the whole read.
    mergeLastRuns(rule, false);
}

void FileListModel::mergeLastRuns(const SortRule& rule, bool all) {
    const auto at = [this](size_t index) { return m_pending.begin() + qsizetype(index); };
    while (m_runs.size() >= 2) {
        const size_t last = m_runs.back(), before = m_runs[m_runs.size() - 2];
        if (!all && m_sortedEnd - last < last - before) break;
        std::inplace_merge(
            at(before), at(last), at(m_sortedEnd),
            [&rule](const FileItem& a, const FileItem& b) { return lessThan(a, b, rule); });
        m_runs.pop_back();
    }
}

// Usable only when every pending item belongs to a run and the rule still matches; the run state
// is cleared either way.
bool FileListModel::mergeRuns(const SortRule& rule) {
    const bool usable = !m_runs.empty() && m_sortedEnd == m_pending.size() && runsServe();
    if (usable) mergeLastRuns(rule, true);
    m_runs.clear();
    m_sortedEnd = 0;
    return usable;
}

bool FileListModel::finishListing() {
    m_reader.reset();
    const SortRule rule = sortRule();
    if (mergeRuns(rule)) {
        publishListing();
        return true;
    }
    if (m_pending.size() < kSortOnWorker) {
        sortVector(m_pending, rule);
        publishListing();
        return true;
    }
    // Sorting a large folder takes longer than a slice: a worker sorts its own copy of the
    // entries while input and painting go on; a newer listing makes its result void.
    auto items = std::make_shared<std::vector<FileItem>>(std::move(m_pending));
    m_pending.clear();
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, items, generation = m_generation, rule] {
                watcher->deleteLater();
                if (generation != m_generation) return;
                m_pending = std::move(*items);
                publishListing();
                const SortRule now = sortRule();
                if (now.column != rule.column || now.reversed != rule.reversed) sortItems();
            });
    watcher->setFuture(QtConcurrent::run([items, rule] { sortVector(*items, rule); }));
    m_sorting = watcher;
    // False makes reread emit listingContinues; listed() follows from the finished handler.
    return false;
}

// m_types is kept because each item's type indexes it; only the extension cache is dropped.
void FileListModel::publishListing() {
    // The whole listing goes in at once: the views lay it out a single time.
    beginResetModel();
    m_items.swap(m_pending);
    endResetModel();
    m_pending.clear();
    m_subdirectories.swap(m_pendingSubdirectories);
    m_pendingSubdirectories.clear();
    m_typeCache.clear();
    m_listing = false;
    Q_EMIT listed();
}

// Skips entries without facts and ".". Every directory except ".." is recorded as a subdirectory
// before the display, attribute and mask filters run.
void FileListModel::addEntry(DirEntry& entry, quint32 attributes) {
    if (!entry.hasFacts || entry.name == ".") return;
    const bool parentEntry = entry.name == "..";
    if (entry.isDir && !parentEntry) {
        DirEntry& subdirectory = m_pendingSubdirectories.emplace_back();
        subdirectory.name = entry.name;
        subdirectory.isDir = true;
        subdirectory.isSymlink = entry.isSymlink;
    }
    // Directories are dropped when they are not displayed, and ".." also when the parent is not
    // displayed; the mask applies only to files.
    if (entry.isDir && (!m_displayDirectory || (parentEntry && !m_displayParentDir))) return;
    if (!PassesFileTypes(attributes, m_fileTypes)) return;
    FileItem item;
    item.name = QFile::decodeName(entry.name);
    if (!entry.isDir && !m_matcher.matches(item.name)) return;
    item.rawName = std::move(entry.name);
    item.caption = DisplayName(item.name);
    // Upper-casing makes name order case-insensitive, based on the caption rather than the stored
    // name.
    item.sortKey = item.caption.toUpper();
    item.keyPrefix = prefixOf(item.sortKey);
    item.attributes = attributes;
    item.size = entry.size;
    item.modifiedMs = entry.modifiedMs;
    item.isDir = entry.isDir;
    item.isParent = parentEntry;
    // Directories use type -1, which means the folder name and icon.
    item.type = entry.isDir ? -1 : typeFor(item.name);
    m_pending.push_back(std::move(item));
}

// The direction flips only the column comparison; ties fall back to the caption key and then the
// raw bytes, in the normal direction.
bool FileListModel::lessThan(const FileItem& a, const FileItem& b, const SortRule& rule) {
    // ".." first, then directories, then files, whatever the direction.
    const auto group = [](const FileItem& i) { return i.isParent ? 0 : (i.isDir ? 1 : 2); };
    if (group(a) != group(b)) return group(a) < group(b);
    int c = 0;
    switch (rule.column) {
    case clName:
        c = compareKeys(a, b);
        break;
    case clSize:
        c = compareValues(a.size, b.size);
        break;
    case clType:
        // Ranks are offset by one, so index 0 is the folder type (-1).
        c = compareValues(rule.typeRank[size_t(a.type + 1)], rule.typeRank[size_t(b.type + 1)]);
        break;
    case clDate:
        // The normal direction for dates puts the newest entries first.
        c = compareValues(b.modifiedMs, a.modifiedMs); // newest first
        break;
    }
    if (rule.reversed) c = -c;
    if (c != 0) return c < 0;
    c = compareKeys(a, b);
    return c != 0 ? c < 0 : a.rawName < b.rawName;
}

// Folder "Folder", type 0 "PNG image", type 1 "Text" sort in that order, so typeRank becomes [0,
// 1, 2]. Equal names share the first one's rank, so such items fall through to the name tie-break.
FileListModel::SortRule FileListModel::sortRule() const {
    SortRule rule;
    rule.column = m_sortColumn;
    rule.reversed = m_reversed;
    // Type names are ranked once, so the comparison of items compares two numbers.
    std::vector<int> byName(m_types.size() + 1);
    std::iota(byName.begin(), byName.end(), -1);
    const auto nameOf = [&](int t) { return t < 0 ? m_folderTypeName : m_types[size_t(t)].name; };
    std::sort(byName.begin(), byName.end(),
              [&](int x, int y) { return QString::compare(nameOf(x), nameOf(y)) < 0; });
    rule.typeRank.resize(byName.size());
    for (size_t rank = 0; rank < byName.size(); ++rank) {
        const bool tie = rank > 0 && nameOf(byName[rank]) == nameOf(byName[rank - 1]);
        rule.typeRank[size_t(byName[rank] + 1)] =
            tie ? rule.typeRank[size_t(byName[rank - 1] + 1)] : int(rank);
    }
    return rule;
}

// Sorts indexes so each FileItem is moved only once afterwards, not on every swap.
std::vector<int> FileListModel::sortOrder(const std::vector<FileItem>& items,
                                          const SortRule& rule) {
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int x, int y) { return lessThan(items[size_t(x)], items[size_t(y)], rule); });
    return order;
}

void FileListModel::sortVector(std::vector<FileItem>& items, const SortRule& rule) {
    if (items.size() < 2) return;
    std::vector<FileItem> sorted;
    sorted.reserve(items.size());
    for (int from : sortOrder(items, rule))
        sorted.push_back(std::move(items[size_t(from)]));
    items.swap(sorted);
}

// Persistent indexes are remapped so views keep their selection and current item: order [2,0,1]
// gives newRow[2]=0, newRow[0]=1, newRow[1]=2.
void FileListModel::sortItems() {
    if (m_items.size() < 2) return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> order = sortOrder(m_items, sortRule());
    std::vector<FileItem> sorted;
    sorted.reserve(m_items.size());
    std::vector<int> newRow(m_items.size());
    for (size_t row = 0; row < order.size(); ++row) {
        newRow[size_t(order[row])] = int(row);
        sorted.push_back(std::move(m_items[size_t(order[row])]));
    }
    m_items.swap(sorted);
    // The persistent indexes still carry the old rows, which newRow translates.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRow[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString FileListModel::typeName(int row) const {
    const FileItem& i = item(row);
    return i.type < 0 ? m_folderTypeName : m_types[size_t(i.type)].name;
}

void FileListModel::renameItem(int row, const QString& newName) {
    if (row < 0 || row >= count()) return;
    FileItem& i = m_items[size_t(row)];
    i.name = newName;
    i.rawName = QFile::encodeName(newName);
    i.caption = DisplayName(newName);
    i.sortKey = i.caption.toUpper();
    i.keyPrefix = prefixOf(i.sortKey);
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// The locale's short time format loses its seconds and milliseconds, so "HH:mm:ss" becomes
// "HH:mm". It is computed once per process, and date and time are joined by two spaces.
QString FileListModel::formatModified(qint64 modifiedMs) {
    static const QString timeFormat = [] {
        QString format = QLocale().timeFormat(QLocale::ShortFormat);
        format.remove(QRegularExpression("[:.,]?s+"));
        format.remove(QRegularExpression("[:.,]?z+"));
        return format.trimmed();
    }();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(modifiedMs).toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QLocale::ShortFormat) + "  " +
           locale.toString(local.time(), timeFormat);
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const FileItem& i = item(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == clSize ? int(Qt::AlignRight | Qt::AlignVCenter)
                                        : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::DecorationRole && index.column() == clName)
        return i.type < 0 ? m_folderIcon : m_types[size_t(i.type)].icon;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case clName:
        return i.caption;
    case clSize:
        // Padded to ten characters for the right-aligned column; directories show no size.
        return i.isDir ? QString() : QString::asprintf("%10lld", static_cast<long long>(i.size));
    case clType:
        return typeName(index.row());
    case clDate:
        return formatModified(i.modifiedMs);
    }
    return {};
}

// An edit changes only the caption; the stored and raw names change through renameItem.
bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editable || role != Qt::EditRole || index.column() != clName || index.row() >= count())
        return false;
    m_items[size_t(index.row())].caption = value.toString();
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return columnCaption(section);
    if (role == Qt::TextAlignmentRole)
        return section == clSize ? int(Qt::AlignRight | Qt::AlignVCenter)
                                 : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// The Name column becomes editable only while editable is set.
Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (editable && index.column() == clName) f |= Qt::ItemIsEditable;
    return f;
}
