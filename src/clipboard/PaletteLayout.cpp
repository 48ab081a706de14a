/*
 * Computes the grid's column and row counts and maps cells to palette entries, all as plain
 * arithmetic on the struct's fields.
 */
#include "clipboard/PaletteLayout.h"

#include <algorithm>

PaletteLayout PaletteLayout::of(int clientWidth, int scrollBarWidth, int count) {
    PaletteLayout layout;
    layout.count = std::max(0, count);
    layout.columns = std::max(1, (clientWidth - scrollBarWidth) / cellSize);
    // Example: 10 columns and 256 entries give 26 rows, the last holding 6 entries.
    layout.rows = std::max(1, (layout.count + layout.columns - 1) / layout.columns);
    return layout;
}

int PaletteLayout::entryAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) return -1;
    const int entry = column + row * columns;
    return entry < count ? entry : -1;
}

bool PaletteLayout::selectable(int column, int row) const {
    return (column == 0 && row == 0) || entryAt(column, row) >= 0;
}
