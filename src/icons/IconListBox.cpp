/*
 * Shows a file's icons as a column-wrapping list view backed by IconListModel. Setting a new name
 * resets the model, checks that the path is a regular file and loads the model. The count is then
 * recorded and the first icon is selected. The widget's size and grid width follow the XIcons and
 * YIcons settings.
 */
#include "icons/IconListBox.h"

#include "icons/IconCellDelegate.h"
#include "icons/IconListModel.h"

#include <QFile>
#include <QScrollBar>

#include <sys/stat.h>

TIconListBox::TIconListBox(QWidget* parent) : QListView(parent), m_model(new IconListModel(this)) {
    setModel(m_model);
    setItemDelegate(new IconCellDelegate(this));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    sizeToIcons();
}

void TIconListBox::setFileName(const QString& fileName, const QByteArray& rawPath) {
    // With no raw bytes given, the name is encoded in the file-system encoding.
    const QByteArray raw = rawPath.isEmpty() ? QFile::encodeName(fileName) : rawPath;
    // If both the name and the bytes are unchanged, nothing is reloaded and fileChange is not
    // emitted.
    if (fileName == m_fileName && raw == m_rawPath) return;
    m_fileName = fileName;
    m_rawPath = raw;
    reload();
    emit fileChange();
}

void TIconListBox::reload() {
    m_model->clear();
    // The count stays -1 when the file is missing or is not a regular file.
    m_numberOfIcons = -1;
    struct stat info {};
    const bool exists =
        !m_rawPath.isEmpty() && ::stat(m_rawPath.constData(), &info) == 0 && S_ISREG(info.st_mode);
    // With AutoDisable on, a missing file or a non-regular file disables the list.
    if (m_autoDisable) setEnabled(exists);
    if (!exists) return;
    // The caching flag is read at load time, so changing it takes effect at the next reload.
    m_model->load(m_rawPath, m_enableCaching);
    m_numberOfIcons = m_model->rowCount();
    if (m_numberOfIcons > 0) setCurrentIndex(m_model->index(0));
}

void TIconListBox::setXIcons(int columns) {
    // Values below 1 become 1, so the grid arithmetic never divides by zero.
    m_xIcons = qMax(1, columns);
    sizeToIcons();
}

void TIconListBox::setYIcons(int rows) {
    m_yIcons = qMax(1, rows);
    sizeToIcons();
}

int TIconListBox::selectedIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QImage TIconListBox::iconImage(int index) const {
    return m_model->image(index);
}

void TIconListBox::sizeToIcons() {
    // Each column is 38 pixels wide, so 6 columns give 6*38 + 2 = 230 pixels. The height adds the
    // scroll bar, which is always shown.
    resize(m_xIcons * (32 + 6) + 2,
           m_yIcons * itemHeight + horizontalScrollBar()->sizeHint().height() + 1);
    updateGrid();
}

// XIcons columns fill the visible width.
void TIconListBox::updateGrid() {
    // The -3 allows for the frame. A width of 230 with 6 columns gives (230 + 3) / 6 = 38.
    const int columnWidth = qMax(1, (width() + m_xIcons - 3) / m_xIcons);
    setGridSize(QSize(columnWidth, itemHeight));
}

void TIconListBox::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The grid is recomputed after every resize, so the columns keep filling the new width.
    updateGrid();
}
