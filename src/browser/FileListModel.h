#pragma once

#include "browser/DirReader.h"
#include "browser/FileAttributes.h"
#include "browser/MaskMatcher.h"

#include <QAbstractFileIconProvider>
#include <QAbstractTableModel>
#include <QByteArray>
#include <QFutureWatcher>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class DirScanner;

/// The file list's columns, in header order.
enum TSortColumn { clName, clSize, clType, clDate };

/// One listed entry. The stored name (bytes) reaches the file; the caption only shows it.
struct FileItem {
    QByteArray rawName;
    QString name;          ///< the stored name decoded (lossy when it is not UTF-8)
    QString caption;       ///< DisplayName(name)
    QString sortKey;       ///< caption upper-cased, for the name order
    quint64 keyPrefix = 0; ///< the first four units of sortKey: most comparisons end there
    quint32 attributes = 0;
    qint64 size = 0;
    qint64 modifiedMs = 0;
    int type = -1; ///< index into the listing's type table; -1 for directories
    bool isDir = false;
    bool isParent = false; ///< the ".." entry
};

/// The file list's items without widgets: the listing of one directory filtered by the mask
/// list and the attribute filter, the sort order with its header signs, and the column texts.
/// Icons and type names come from the icon theme and the MIME database, looked up once per
/// extension per listing.
class FileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);
    ~FileListModel() override;

    /// The patterns joined with ";".
    QString mask() const { return m_maskList.join(';'); }
    /// Splits the text into the mask list (SplitMaskList) and re-reads.
    void setMask(const QString& maskText);
    const QStringList& maskList() const { return m_maskList; }

    TFileTypes fileTypes() const { return m_fileTypes; }
    void setFileTypes(TFileTypes types);
    bool displayDirectory() const { return m_displayDirectory; }
    void setDisplayDirectory(bool on);
    bool displayParentDir() const { return m_displayParentDir; }
    void setDisplayParentDir(bool on);

    TSortColumn sortColumn() const { return m_sortColumn; }
    /// Sorts by the column in the current direction.
    void setSortColumn(TSortColumn column);
    bool sortReversed() const { return m_reversed; }
    /// A header click: the sorted column toggles the direction, another column sorts by it.
    void columnClick(TSortColumn column);
    bool drawSortSign() const { return m_drawSortSign; }
    void setDrawSortSign(bool on);
    /// The caption of a column: its base caption, plus "+" or "-" on the sorted column when
    /// the sign is drawn.
    QString columnCaption(int column) const;

    /// The listed directory as bytes, ending in "/" (empty until set).
    const QByteArray& directory() const { return m_directory; }
    /// Adds a missing "/"; re-reads only when the directory differs. True when it re-read.
    /// An empty directory or "?" (nothing selected in the tree) lists nothing.
    bool setDirectory(const QByteArray& directory);
    /// Lists the directory again: the list empties, and the whole listing, sorted, comes in
    /// at once when it is complete (listed()). A small directory is listed before this
    /// returns; a long one goes on from the event loop in slices of the yield interval
    /// (listingContinues() says so), and a listing started meanwhile supersedes it.
    void reread();
    /// How long a listing runs before it lets the event loop run (milliseconds; 0 after
    /// every batch of entries).
    void setYieldInterval(int ms) { m_yieldMs = ms; }
    bool isListing() const { return m_listing; }
    /// The subdirectories (and links to directories) the last complete listing read, in
    /// directory order, shown or not: the directory tree takes them instead of reading the
    /// folder again.
    const std::vector<DirEntry>& subdirectories() const { return m_subdirectories; }
    /// Why the directory could not be read at the last listing; empty when it could.
    QString readError() const { return m_readError; }

    int count() const { return int(m_items.size()); }
    const FileItem& item(int row) const { return m_items[size_t(row)]; }
    QByteArray rawPath(int row) const { return m_directory + m_items[size_t(row)].rawName; }
    QString typeName(int row) const;
    /// Replaces the stored name of an item; its caption becomes the new display name.
    void renameItem(int row, const QString& newName);

    /// Whether captions can be edited (only the caption changes).
    bool editable = false;
    void setIconProvider(const QAbstractFileIconProvider* provider);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The "Modified" text of a time: short date, two spaces, time without seconds.
    static QString formatModified(qint64 modifiedMs);

Q_SIGNALS:
    /// A listing ran to its end (one superseded by a newer listing does not).
    void listed();
    /// The listing just started did not end at once; it goes on from the event loop.
    void listingContinues();

private:
    struct FileType {
        QString name;
        QIcon icon;
    };

    /// How items are ordered; a copy of it can sort away from the model.
    struct SortRule {
        TSortColumn column = clName;
        bool reversed = false;
        std::vector<int> typeRank; ///< by type index + 1: the rank of its name
    };

    void rereadIfSet();
    int typeFor(const QString& fileName);
    /// Reads the first entries here; a folder that takes longer than a slice goes on on a
    /// worker (takeScanned). True when the listing is complete.
    bool readSlice();
    void takeScanned();
    /// Whether runs kept so far follow the current order. Not the type order, whose ranks
    /// grow while a folder is read.
    bool runsServe() const;
    /// Sorts the entries added since the last run into a run of their own and merges runs
    /// of similar length.
    void addRun();
    /// Merges the last runs: while the newest is as long as the one before, or all.
    void mergeLastRuns(const SortRule& rule, bool all);
    /// True when m_pending is now one run sorted by the current order.
    bool mergeRuns(const SortRule& rule);
    void addEntry(DirEntry& entry, quint32 attributes);
    /// The read entries sorted, on a worker when there are many; true when already listed.
    bool finishListing();
    void publishListing();
    SortRule sortRule() const;
    static std::vector<int> sortOrder(const std::vector<FileItem>& items, const SortRule& rule);
    static void sortVector(std::vector<FileItem>& items, const SortRule& rule);
    void sortItems();
    static bool lessThan(const FileItem& a, const FileItem& b, const SortRule& rule);

    QStringList m_maskList{QStringLiteral("*.*")};
    MaskMatcher m_matcher;
    TFileTypes m_fileTypes = ftArchive | ftReadonly;
    bool m_displayDirectory = false;
    bool m_displayParentDir = false;
    TSortColumn m_sortColumn = clName;
    bool m_reversed = false;
    bool m_drawSortSign = true;

    QByteArray m_directory;
    std::vector<FileItem> m_items;
    std::vector<FileItem> m_pending; ///< the listing under way
    std::vector<DirEntry> m_pendingSubdirectories;
    std::vector<DirEntry> m_subdirectories;
    /// While a long listing is read, its entries are kept as sorted runs (their starts in
    /// m_pending), merged as they come, so little is left to sort at the end.
    std::vector<size_t> m_runs;
    size_t m_sortedEnd = 0; ///< entries before it belong to a run
    TSortColumn m_runColumn = clName;
    bool m_runReversed = false;
    std::unique_ptr<DirReader> m_reader;
    std::unique_ptr<DirScanner> m_scanner; ///< the rest of a long listing
    std::vector<FileType> m_types;
    QHash<QString, int> m_typeCache;          ///< lower-case extension to type, for one listing
    QPointer<QFutureWatcher<void>> m_sorting; ///< the worker sorting a large listing
    quint64 m_generation = 0;
    bool m_listing = false;
    QString m_readError;
    int m_yieldMs = 30;

    QAbstractFileIconProvider m_defaultProvider;
    const QAbstractFileIconProvider* m_provider = &m_defaultProvider;
    QString m_folderTypeName;
    QIcon m_folderIcon;
};
