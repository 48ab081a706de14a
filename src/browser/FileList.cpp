/*
 * Shows one FileListModel through two stacked views, a tree view for the report style and a list
 * view for the icon styles, with one visible at a time. Both share the report view's selection
 * model, so the selection survives a style change and every selection query reads it from the
 * report view. Input events reach the widget's signals through HookedView after the view has
 * handled them, and model signals drive the busy cursor and the icon width fit. Filter, directory
 * and sort-column setters forward to the model under a WaitCursor.
 */
#include "browser/FileList.h"

#include "core/WaitCursor.h"

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

// Initial pixel widths of the four report columns, in column order.
constexpr int kColumnWidths[] = {150, 60, 130, 100};

/// What a view reports back to the list once it has handled an input event itself.
struct ViewHooks {
    std::function<void(QMouseEvent*)> pressed;
    std::function<void(QMouseEvent*)> released;
    std::function<void(QMouseEvent*)> doubleClicked;
    std::function<void(QKeyEvent*)> keyReleased;
};

// The view handles the event first, so the list's signals see the selection already moved.
template <class View> class HookedView : public View {
public:
    HookedView(QWidget* parent, ViewHooks hooks) : View(parent), m_hooks(std::move(hooks)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        View::mousePressEvent(event);
        // Every hook is called without a check, so each of the four must hold a callable.
        m_hooks.pressed(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        View::mouseReleaseEvent(event);
        m_hooks.released(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        View::mouseDoubleClickEvent(event);
        m_hooks.doubleClicked(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        View::keyReleaseEvent(event);
        m_hooks.keyReleased(event);
    }

private:
    ViewHooks m_hooks;
};

// No icon-view item gets wider than this, however long its caption.
constexpr int kMaxItemWidth = 320;
// Cell width for large icons, used instead of measuring captions.
constexpr int kIconCellWidth = 96;
// How many of the longest captions fitIconItems measures.
constexpr int kMeasuredCaptions = 16;

} // namespace

/// Gives every item of the icon view the same width, so that uniform item sizes (needed for
/// long listings) never cut a caption that is longer than the first one. The width is
/// measured when the view lays out, with the view's own style and font.
class ItemWidthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int fixedWidth = 0;                    ///< the cell width of the large icons
    QList<QPersistentModelIndex> widestOf; ///< the items whose widest caption sets the width

    // With a fixed width only the height of the default hint is kept; otherwise the width is the
    // widest of this item and the measured items, capped at 320, e.g. hints of 90, 140 and 400
    // give 320.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (fixedWidth > 0) {
            size.setWidth(fixedWidth);
            return size;
        }
        int widest = size.width();
        for (const QPersistentModelIndex& other : widestOf)
            if (other.isValid())
                widest = std::max(widest, QStyledItemDelegate::sizeHint(option, other).width());
        size.setWidth(std::min(widest, kMaxItemWidth));
        return size;
    }
};

TQuickFileList::TQuickFileList(QWidget* parent)
    : QWidget(parent), m_model(new FileListModel(this)), m_stack(new QStackedLayout(this)) {
    m_model->setIconProvider(&m_iconProvider);
    const ViewHooks hooks{
        [this](QMouseEvent* e) {
            // Reports every button with its modifiers; click and double-click below report only
            // the left button.
            Q_EMIT OnMouseDown(e->button(), e->modifiers(), e->position().toPoint());
        },
        [this](QMouseEvent* e) {
            if (e->button() == Qt::LeftButton) Q_EMIT OnClick();
        },
        [this](QMouseEvent* e) {
            if (e->button() == Qt::LeftButton) Q_EMIT OnDblClick();
        },
        [this](QKeyEvent* e) { Q_EMIT OnKeyUp(e->key(), e->modifiers()); },
    };
    m_report = new HookedView<QTreeView>(this, hooks);
    m_icons = new HookedView<QListView>(this, hooks);
    m_report->setObjectName("FileListReport");
    m_icons->setObjectName("FileListIcons");
    m_iconDelegate = new ItemWidthDelegate(m_icons);
    m_icons->setItemDelegate(m_iconDelegate);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_report);
    m_stack->addWidget(m_icons);

    m_report->setModel(m_model);
    m_icons->setModel(m_model);
    // One selection model serves both views, so switching styles keeps the selection and no
    // syncing between views is needed.
    m_icons->setSelectionModel(m_report->selectionModel());
    connect(m_report->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT OnChange(); });
    // Connected before OnListed, and Qt calls slots in connection order, so icon widths are fitted
    // before OnListed listeners run.
    connect(m_model, &FileListModel::listed, this, &TQuickFileList::fitIconItems);
    connect(m_model, &FileListModel::listed, this, &TQuickFileList::OnListed);
    // A long listing goes on while the window is usable; the list alone shows it is busy.
    connect(m_model, &FileListModel::listingContinues, this, [this] {
        // The busy cursor stays until the listed signal unsets it.
        setCursor(Qt::BusyCursor);
        Q_EMIT OnListingContinues();
    });
    connect(m_model, &FileListModel::listed, this, [this] { unsetCursor(); });
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)}) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The context menu request goes to showPopup with the view it came from.
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& pos) { showPopup(view, pos); });
    }
    // Set-up runs after the models are attached; the setters then put both views into single
    // selection, read-only and report style.
    setUpReport();
    setUpIcons();
    setMultiSelect(false);
    setReadOnly(true);
    setViewStyle(vsReport);
}

void TQuickFileList::setUpReport() {
    m_report->setRootIsDecorated(false);
    m_report->setItemsExpandable(false);
    m_report->setUniformRowHeights(true);
    m_report->setAllColumnsShowFocus(true);
    m_report->setIconSize(QSize(16, 16));
    QHeaderView* header = m_report->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(m_columnClick);
    for (int column = 0; column < 4; ++column)
        header->resizeSection(column, kColumnWidths[column]);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        // Checked again because the connection stays while header clicks are turned off.
        if (!m_columnClick) return;
        WaitCursor wait;
        // Section numbers map straight onto TSortColumn values.
        const auto column = TSortColumn(section);
        m_model->columnClick(column);
        Q_EMIT OnSort(column);
    });
}

void TQuickFileList::setUpIcons() {
    m_icons->setUniformItemSizes(true);
    // Batched layout with batches of 2000 lets the view handle events between batches on long
    // listings.
    m_icons->setLayoutMode(QListView::Batched);
    m_icons->setBatchSize(2000);
    m_icons->setMovement(QListView::Static);
    m_icons->setWrapping(true);
}

void TQuickFileList::fitIconItems() {
    if (m_viewStyle == vsReport) return; // the report view sizes by its columns
    // Large icons use the fixed cell width; small icons and list mode measure captions.
    m_iconDelegate->fixedWidth = m_viewStyle == vsIcon ? kIconCellWidth : 0;
    // The widest caption is nearly always among the longest ones: only those are measured.
    std::vector<int> rows(size_t(m_model->count()));
    std::iota(rows.begin(), rows.end(), 0);
    const auto measured = rows.begin() + std::min<qsizetype>(kMeasuredCaptions, rows.size());
    std::nth_element(rows.begin(), measured, rows.end(), [this](int a, int b) {
        return m_model->item(a).caption.size() > m_model->item(b).caption.size();
    });
    // Old indexes are dropped first, since each size hint measures every stored index.
    m_iconDelegate->widestOf.clear();
    for (auto it = rows.begin(); it != measured; ++it)
        m_iconDelegate->widestOf.append(QPersistentModelIndex(m_model->index(*it, 0)));
    // Forces a relayout so the new width takes effect.
    m_icons->doItemsLayout();
}

QAbstractItemView* TQuickFileList::currentView() const {
    return m_viewStyle == vsReport ? static_cast<QAbstractItemView*>(m_report) : m_icons;
}

QString TQuickFileList::Mask() const {
    return m_model->mask();
}

void TQuickFileList::setMask(const QString& maskText) {
    WaitCursor wait;
    m_model->setMask(maskText);
}

TFileTypes TQuickFileList::FileTypes() const {
    return m_model->fileTypes();
}

void TQuickFileList::setFileTypes(TFileTypes types) {
    WaitCursor wait;
    m_model->setFileTypes(types);
}

bool TQuickFileList::DisplayDirectory() const {
    return m_model->displayDirectory();
}

void TQuickFileList::setDisplayDirectory(bool on) {
    WaitCursor wait;
    m_model->setDisplayDirectory(on);
}

bool TQuickFileList::DisplayParentDir() const {
    return m_model->displayParentDir();
}

void TQuickFileList::setDisplayParentDir(bool on) {
    WaitCursor wait;
    m_model->setDisplayParentDir(on);
}

TSortColumn TQuickFileList::SortColumn() const {
    return m_model->sortColumn();
}

void TQuickFileList::setSortColumn(TSortColumn column) {
    WaitCursor wait;
    m_model->setSortColumn(column);
}

bool TQuickFileList::SortReversed() const {
    return m_model->sortReversed();
}

bool TQuickFileList::DrawSortSign() const {
    return m_model->drawSortSign();
}

void TQuickFileList::setDrawSortSign(bool on) {
    m_model->setDrawSortSign(on);
}

void TQuickFileList::setViewStyle(TViewStyle style) {
    m_viewStyle = style;
    // Only the icon view is reconfigured: large icons use IconMode at 32 pixels, small icons and
    // list use ListMode at 16 pixels.
    if (style != vsReport) {
        const bool large = style == vsIcon;
        m_icons->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        m_icons->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
        // Flow runs in rows for small icons and for large icons arranged at the top; list style
        // and other large arrangements flow in columns.
        const bool rows =
            style == vsSmallIcon || (large && m_iconOptions.arrangement == TIconOptions::iaTop);
        m_icons->setFlow(rows ? QListView::LeftToRight : QListView::TopToBottom);
        m_icons->setWrapping(true);
        m_icons->setWordWrap(m_iconOptions.wrapText);
        m_icons->setResizeMode(m_iconOptions.autoArrange ? QListView::Adjust : QListView::Fixed);
        m_icons->setMovement(QListView::Static);
        fitIconItems();
    }
    QAbstractItemView* view = currentView();
    // Focus is checked before the switch and moves to the new view only when the old one had it.
    const bool hadFocus = focusProxy() && focusProxy()->hasFocus();
    m_stack->setCurrentWidget(view);
    setFocusProxy(view);
    if (hadFocus) view->setFocus();
}

void TQuickFileList::setMultiSelect(bool on) {
    m_multiSelect = on;
    const auto mode =
        on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    m_report->setSelectionMode(mode);
    m_icons->setSelectionMode(mode);
}

void TQuickFileList::setReadOnly(bool on) {
    m_readOnly = on;
    // Read-only also turns off caption editing in the model, so setData refuses edits.
    m_model->editable = !on;
    const auto triggers =
        on ? QAbstractItemView::NoEditTriggers
           : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked;
    m_report->setEditTriggers(triggers);
    m_icons->setEditTriggers(triggers);
}

void TQuickFileList::setHideSelection(bool on) {
    m_hideSelection = on;
    applySelectionLook();
}

// Compares against a default palette: with hideSelection the inactive highlight takes the base and
// text colors, so the selection is not visible while the list lacks focus; otherwise the default
// inactive highlight colors come back.
void TQuickFileList::applySelectionLook() {
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)}) {
        QPalette palette = view->palette();
        const QPalette active = QPalette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         m_hideSelection ? active.color(QPalette::Inactive, QPalette::Base)
                                         : active.color(QPalette::Inactive, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         m_hideSelection
                             ? active.color(QPalette::Inactive, QPalette::Text)
                             : active.color(QPalette::Inactive, QPalette::HighlightedText));
        view->setPalette(palette);
    }
}

void TQuickFileList::setColumnClick(bool on) {
    m_columnClick = on;
    m_report->header()->setSectionsClickable(on);
}

void TQuickFileList::setShowColumnHeaders(bool on) {
    m_showColumnHeaders = on;
    m_report->header()->setVisible(on);
}

void TQuickFileList::setIconOptions(const TIconOptions& options) {
    m_iconOptions = options;
    setViewStyle(m_viewStyle);
}

QString TQuickFileList::directory() const {
    return QFile::decodeName(m_model->directory());
}

QByteArray TQuickFileList::rawDirectory() const {
    return m_model->directory();
}

void TQuickFileList::setDirectory(const QString& directory) {
    // Encoded with the file-name encoding; names that are not valid in it need setRawDirectory.
    setRawDirectory(QFile::encodeName(directory));
}

void TQuickFileList::setRawDirectory(const QByteArray& directory) {
    WaitCursor wait;
    m_model->setDirectory(directory);
}

QString TQuickFileList::readError() const {
    return m_model->readError();
}

void TQuickFileList::reread() {
    WaitCursor wait;
    m_model->reread();
}

bool TQuickFileList::isListing() const {
    return m_model->isListing();
}

int TQuickFileList::itemCount() const {
    return m_model->count();
}

QString TQuickFileList::itemCaption(int i) const {
    // Out-of-range indexes give an empty result, here and in the item accessors below.
    return i >= 0 && i < itemCount() ? m_model->item(i).caption : QString();
}

QString TQuickFileList::itemName(int i) const {
    return i >= 0 && i < itemCount() ? m_model->item(i).name : QString();
}

QByteArray TQuickFileList::itemRawName(int i) const {
    return i >= 0 && i < itemCount() ? m_model->item(i).rawName : QByteArray();
}

QString TQuickFileList::itemPath(int i) const {
    return i >= 0 && i < itemCount() ? directory() + m_model->item(i).name : QString();
}

QByteArray TQuickFileList::itemRawPath(int i) const {
    return i >= 0 && i < itemCount() ? m_model->rawPath(i) : QByteArray();
}

bool TQuickFileList::isItemSelected(int i) const {
    // Read from the shared selection model, so the answer is the same in either view.
    return m_report->selectionModel()->isRowSelected(i, {});
}

void TQuickFileList::setItemSelected(int i, bool selected) {
    if (i < 0 || i >= itemCount()) return;
    const auto flags = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                       QItemSelectionModel::Rows;
    const QModelIndex index = m_model->index(i, 0);
    // In single selection, selecting also makes the item current and clears any other, so keyboard
    // moves start from it.
    if (!m_multiSelect && selected) {
        m_report->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
        return;
    }
    m_report->selectionModel()->select(index, flags);
}

QList<int> TQuickFileList::selectedItems() const {
    QList<int> rows;
    for (const QModelIndex& index : m_report->selectionModel()->selectedRows())
        rows.append(index.row());
    // Sorted ascending, so firstSelectedItem is the lowest selected row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TQuickFileList::firstSelectedItem() const {
    const QList<int> rows = selectedItems();
    return rows.isEmpty() ? -1 : rows.first();
}

QString TQuickFileList::firstSelectedName() const {
    return itemName(firstSelectedItem());
}

QByteArray TQuickFileList::firstSelectedRawPath() const {
    return itemRawPath(firstSelectedItem());
}

ViewedFile TQuickFileList::firstSelectedFile() const {
    const int item = firstSelectedItem();
    // With no selection an empty ViewedFile is returned.
    if (item < 0) return {};
    return {itemRawPath(item), itemName(item), directory()};
}

void TQuickFileList::replaceFirstSelectedName(const QString& newName) {
    m_model->renameItem(firstSelectedItem(), newName);
}

void TQuickFileList::setPopupMenu(QMenu* menu) {
    m_popup = menu;
}

void TQuickFileList::showPopup(QAbstractItemView* view, const QPoint& position) {
    // Nothing shows until a menu is set; the request's point is in viewport coordinates, so it is
    // mapped from the viewport.
    if (m_popup) m_popup->popup(view->viewport()->mapToGlobal(position));
}
