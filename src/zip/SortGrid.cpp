/*
 * Sets up the contents grid over its own ZipGridModel and turns header clicks into sorts by
 * filtering the header viewport's mouse events. A press clears m_resized, a column resize sets it,
 * and a release sorts only if no resize happened since the press, so dragging a column edge never
 * sorts. SortColumn reorders the model and puts the current cell back on the entry it showed. The
 * Selected methods read the selection back as rows, names or entry indexes.
 */
#include "zip/SortGrid.h"

#include "core/WaitCursor.h"
#include "zip/ZipGridModel.h"

#include <QHeaderView>
#include <QMouseEvent>

TSortGrid::TSortGrid(QWidget* parent) : QTableView(parent), m_model(new ZipGridModel(this)) {
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    setShowGrid(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    // One width per column, taken from the model so the grid and its captions agree.
    for (int column = 0; column < int(ZipGridModel::Widths().size()); ++column)
        setColumnWidth(column, ZipGridModel::Widths()[column]);
    setStyleSheet(QStringLiteral("QTableView::item { padding-left: 2px; padding-top: 2px; }"));
    horizontalHeader()->viewport()->installEventFilter(this);
    // Any resize between press and release marks the click as a drag, so the release below does
    // not sort.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { m_resized = true; });
}

bool TSortGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_resized = false;
            // A right press is swallowed so the header never acts on it; its release below sorts
            // descending.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int column = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
            const bool plain = mouse->modifiers() == Qt::NoModifier;
            // Sorts only with ClickSorting on, no modifier key held, no resize since the press and
            // the pointer over a column.
            if (ClickSorting && plain && !m_resized && column >= 0 &&
                (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
                SortColumn(column, mouse->button() == Qt::RightButton);
                // The right release is consumed; a left release also goes on to the header's own
                // handling.
                if (mouse->button() == Qt::RightButton) return true;
            }
            m_resized = false;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TSortGrid::SortColumn(int column, bool descending) {
    if (m_model->rowCount() < 2) return;
    const WaitCursor wait;
    // Remembers the entry, not the row, since after the sort that row shows another entry; with no
    // current cell the row is -1, so the entry is -1 and the column 0.
    const int currentEntry = m_model->entryAt(currentIndex().row());
    const int currentColumn = qMax(0, currentIndex().column());
    m_model->sortColumn(column, descending);
    if (currentEntry >= 0) {
        const QModelIndex current = m_model->index(m_model->rowOf(currentEntry), currentColumn);
        // NoUpdate moves the current cell without touching the selection, which the model has
        // already moved with its entries.
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        scrollTo(current);
    }
    Q_EMIT sorted(column, descending);
}

QList<int> TSortGrid::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model lists rows in selection order; sorting gives callers top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QStringList TSortGrid::SelectedNames() const {
    QStringList names;
    for (const int row : SelectedRows())
        names.append(m_model->cell(row, 0));
    return names;
}

QList<int> TSortGrid::SelectedEntries() const {
    QList<int> entries;
    for (const int row : SelectedRows())
        entries.append(m_model->entryAt(row));
    return entries;
}
