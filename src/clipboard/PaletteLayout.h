#pragma once

/// The palette grid's arithmetic: 20-pixel cells, as many per row as fit beside the
/// vertical scroll bar.
struct PaletteLayout {
    static constexpr int cellSize = 20;
    int columns = 1;
    int rows = 1;
    int count = 0;

    /// columns = (client width - scroll bar width) div 20, at least 1; rows =
    /// max(1, ceil(count / columns)).
    static PaletteLayout of(int clientWidth, int scrollBarWidth, int count);
    /// The client height the grid takes: 20 x rows.
    int height() const { return cellSize * rows; }
    /// The palette entry of cell (column, row), or -1 past the last entry.
    int entryAt(int column, int row) const;
    /// A cell can be selected when it shows an entry; cell (0, 0) always can.
    bool selectable(int column, int row) const;
};
