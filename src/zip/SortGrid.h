#pragma once

#include <QTableView>

class ZipGridModel;

/// The Zip page's contents grid (ZipGrid): a table of whole rows with one header row,
/// contiguous multi-row selection, resizable columns and rows 18 pixels high. Releasing the
/// left mouse button over a header cell sorts the rows by that column ascending, the right
/// button descending (see GridSortOrder); the current row stays on its entry.
class TSortGrid : public QTableView {
    Q_OBJECT
public:
    explicit TSortGrid(QWidget* parent = nullptr);

    ZipGridModel* gridModel() const { return m_model; }
    /// Sorts by a column as a header click does; nothing with fewer than two rows.
    void SortColumn(int column, bool descending);
    /// The rows selected, top to bottom.
    QList<int> SelectedRows() const;
    /// The "File Name" cells of the selected rows, top to bottom.
    QStringList SelectedNames() const;
    /// The entries of the selected rows (see ZipGridModel::entryAt), top to bottom.
    QList<int> SelectedEntries() const;

    bool ClickSorting = true;

Q_SIGNALS:
    void sorted(int column, bool descending);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZipGridModel* m_model;
    bool m_resized = false;
};
