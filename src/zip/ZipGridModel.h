#pragma once

#include "zip/ZipDirEntry.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

/// The rows of the Zip page's grid: one per entry, four columns ("File Name", "Compr Size",
/// "Uncmpr Size", "Date/Time"). The cell texts are made once when the entries are set; a
/// sort moves whole rows and only changes the order in which the entries show. A name that
/// two entries share is marked in both rows.
class ZipGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ZipGridModel(QObject* parent = nullptr);

    /// Fills the rows in archive order (refilling undoes any sort).
    void setEntries(const QList<ZipDirEntry>& entries);
    /// Sorts the rows by a column (see GridSortOrder); ties keep their current order.
    void sortColumn(int column, bool descending);

    /// The entry shown in a row, as an index into the list given to setEntries.
    int entryAt(int row) const { return m_order.value(row, -1); }
    /// The row that shows an entry, -1 when none.
    int rowOf(int entry) const;
    QString cell(int row, int column) const;
    /// Another entry has the same name: the row shows it and stands for its own entry.
    bool isDuplicate(int row) const { return m_duplicate.value(entryAt(row), false); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static const QStringList& Captions();
    static const QList<int>& Widths();

private:
    QList<QStringList> m_columns; ///< cell texts by column, in entry order
    QList<int> m_order;           ///< entry index of each row
    QList<int> m_rowOfEntry;
    QList<bool> m_duplicate; ///< by entry
};
