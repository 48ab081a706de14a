/*
 * Draws palette colours in a vertically scrolled grid whose arithmetic comes from PaletteLayout,
 * laid out again on every resize and every new colour list. Painting shifts each row up by the
 * scroll bar value. Mouse clicks and arrow keys move the current entry through setCurrent, which
 * accepts only cells the layout calls selectable.
 */
#include "clipboard/PaletteGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace {
constexpr int cell = PaletteLayout::cellSize;
}

TPaletteGrid::TPaletteGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // One arrow step on the scroll bar moves one row of cells.
    verticalScrollBar()->setSingleStep(cell);
    relayout();
}

void TPaletteGrid::setColours(const QList<QRgb>& colours) {
    // mid caps the copy at 256 entries, and the current cell goes back to the first.
    m_colours = colours.mid(0, 256);
    m_current = 0;
    relayout();
}

void TPaletteGrid::relayout() {
    // The scroll bar's hinted width is subtracted so the columns fit beside it; example: width 230
    // with a 17-pixel bar gives 213 div 20 = 10 columns.
    m_layout =
        PaletteLayout::of(width(), verticalScrollBar()->sizeHint().width(), int(m_colours.size()));
    // The range is how much taller the grid is than the viewport, and 0 when it fits.
    verticalScrollBar()->setRange(0, qMax(0, m_layout.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

void TPaletteGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void TPaletteGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(viewport()->rect(), pal.base());
    const int top = verticalScrollBar()->value();
    for (int row = 0; row < m_layout.rows; ++row) {
        for (int column = 0; column < m_layout.columns; ++column) {
            const int entry = m_layout.entryAt(column, row);
            // Cells past the last entry on the final row stay blank.
            if (entry < 0) continue;
            const QRect r(column * cell, row * cell - top, cell, cell);
            // Cells scrolled out of the viewport are skipped.
            if (!r.intersects(viewport()->rect())) continue;
            painter.setPen(pal.color(QPalette::Button));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            const QRect frame = r.adjusted(1, 1, -1, -1);
            qDrawShadePanel(&painter, frame, pal, true, 2);
            painter.fillRect(frame.adjusted(2, 2, -2, -2), QColor(m_colours[entry]));
            if (entry == m_current && hasFocus()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = frame.adjusted(3, 3, -3, -3);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
            }
        }
    }
}

void TPaletteGrid::setCurrent(int column, int row) {
    // Cells outside the entries leave the current one as it is; (0, 0) is always accepted, so an
    // empty palette still has a current cell.
    if (!m_layout.selectable(column, row)) return;
    m_current = column + row * m_layout.columns;
    viewport()->update();
}

void TPaletteGrid::mousePressEvent(QMouseEvent* event) {
    // The scroll offset is added to turn viewport coordinates into grid coordinates.
    const QPoint at = event->position().toPoint() + QPoint(0, verticalScrollBar()->value());
    setCurrent(at.x() / cell, at.y() / cell);
}

void TPaletteGrid::keyPressEvent(QKeyEvent* event) {
    const int columns = m_layout.columns;
    // Moving left from column 0 gives column -1, which setCurrent rejects, so the arrow keys never
    // wrap to another row.
    int column = m_current % columns, row = m_current / columns;
    switch (event->key()) {
    case Qt::Key_Left:
        --column;
        break;
    case Qt::Key_Right:
        ++column;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    default:
        // Every other key keeps the scroll area's own handling.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    setCurrent(column, row);
}
