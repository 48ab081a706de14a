/*
 * Holds the grid's texts column by column in entry order, and maps rows to entries through m_order
 * and entries back to rows through m_rowOfEntry, which each sort keeps as inverses. setEntries
 * formats every cell once and resets the model. sortColumn only permutes m_order and moves the
 * persistent indexes, so the view's current cell and selection stay on their entries. data adds a
 * mark to the name of each row whose name another entry shares; cell returns the plain text.
 */
#include "zip/ZipGridModel.h"

#include "zip/GridSort.h"
#include "zip/ZipListing.h"

#include <QDateTime>
#include <QHash>

// Four empty column lists, one per caption; the other methods index columns 0 to 3 without
// checking m_columns' size.
ZipGridModel::ZipGridModel(QObject* parent) : QAbstractTableModel(parent), m_columns(4) {}

const QStringList& ZipGridModel::Captions() {
    static const QStringList captions = {QStringLiteral("File Name"), QStringLiteral("Compr Size"),
                                         QStringLiteral("Uncmpr Size"),
                                         QStringLiteral("Date/Time")};
    return captions;
}

const QList<int>& ZipGridModel::Widths() {
    static const QList<int> widths = {130, 80, 80, 400};
    return widths;
}

void ZipGridModel::setEntries(const QList<ZipDirEntry>& entries) {
    beginResetModel();
    for (QStringList& column : m_columns) {
        column.clear();
        column.reserve(entries.size());
    }
    // Archives often give many entries the same time: each is formatted once.
    QHash<quint32, QString> dates;
    for (const ZipDirEntry& entry : entries) {
        m_columns[0].append(entry.FileName);
        // The 64-bit sizes, so entries with ZIP64 fields show their real sizes rather than
        // 0xFFFFFFFF.
        m_columns[1].append(QString::number(entry.CompressedSize64));
        m_columns[2].append(QString::number(entry.UncompressedSize64));
        auto found = dates.constFind(entry.DateTime);
        if (found == dates.constEnd()) {
            const QDateTime when = DosDateTime(entry.DateTime);
            found =
                dates.insert(entry.DateTime, when.isValid() ? GridDateTimeText(when) : QString());
        }
        m_columns[3].append(*found);
    }
    QHash<QString, int> uses;
    for (const QString& name : std::as_const(m_columns[0]))
        ++uses[name];
    m_duplicate.resize(entries.size());
    for (int i = 0; i < int(entries.size()); ++i)
        m_duplicate[i] = uses.value(m_columns[0][i]) > 1;
    m_order.resize(entries.size());
    m_rowOfEntry.resize(entries.size());
    // Identity order: row i shows entry i, so a refill drops any earlier sort.
    for (int i = 0; i < int(entries.size()); ++i)
        m_order[i] = m_rowOfEntry[i] = i;
    endResetModel();
}

void ZipGridModel::sortColumn(int column, bool descending) {
    if (column < 0 || column >= 4 || m_order.size() < 2) return;
    QStringList shown;
    shown.reserve(m_order.size());
    // The column's texts in current row order, so the positions GridSortOrder returns are current
    // rows.
    for (const int entry : std::as_const(m_order))
        shown.append(m_columns[column][entry]);
    const QList<int> order = GridSortOrder(shown, descending);
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> sorted(m_order.size());
    for (int row = 0; row < int(order.size()); ++row)
        sorted[row] = m_order[order[row]];
    // Persistent indexes (the current cell, the selection) follow their entries.
    const QModelIndexList persistent = persistentIndexList();
    QList<int> entriesOfPersistent;
    entriesOfPersistent.reserve(persistent.size());
    for (const QModelIndex& index : persistent)
        entriesOfPersistent.append(m_order.value(index.row(), -1));
    m_order = std::move(sorted);
    for (int row = 0; row < int(m_order.size()); ++row)
        m_rowOfEntry[m_order[row]] = row;
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (qsizetype i = 0; i < persistent.size(); ++i)
        moved.append(entriesOfPersistent[i] < 0
                         ? QModelIndex()
                         : index(m_rowOfEntry[entriesOfPersistent[i]], persistent[i].column()));
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ZipGridModel::rowOf(int entry) const {
    return m_rowOfEntry.value(entry, -1);
}

QString ZipGridModel::cell(int row, int column) const {
    const int entry = entryAt(row);
    // A row or column out of range gives an empty string.
    if (entry < 0 || column < 0 || column >= 4) return {};
    return m_columns[column][entry];
}

int ZipGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_order.size());
}

int ZipGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant ZipGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bool markName = index.column() == 0 && isDuplicate(index.row());
    if (role == Qt::DisplayRole)
        return markName ? cell(index.row(), 0) + QStringLiteral("  (duplicate name)")
                        : cell(index.row(), index.column());
    if (role == Qt::ToolTipRole && markName)
        return QStringLiteral("Another entry has the same name; this row is this entry alone");
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignTop);
    return {};
}

QVariant ZipGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A section past the captions gives an empty caption.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return Captions().value(section);
    return {};
}
