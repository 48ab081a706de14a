#pragma once

#include "clipboard/PaletteLayout.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QRgb>

/// A grid of palette colours in 20-pixel cells without grid lines, scrolling vertically;
/// it keeps its own copy of at most 256 colours. Each cell has a button-face outline, a
/// 2-pixel sunken frame and the colour inside; a focus rectangle marks the current cell.
class TPaletteGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPaletteGrid(QWidget* parent = nullptr);

    /// Takes a copy of the colours (the first 256) and lays the grid out again.
    void setColours(const QList<QRgb>& colours);
    const QList<QRgb>& colours() const { return m_colours; }
    /// The layout for the grid's present width.
    const PaletteLayout& layout() const { return m_layout; }
    /// The current cell's entry (0 when the palette is empty).
    int currentEntry() const { return m_current; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayout();
    void setCurrent(int column, int row);

    QList<QRgb> m_colours;
    PaletteLayout m_layout;
    int m_current = 0;
};
