#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

/// How a column's cells compare, chosen by looking at every data cell of the column.
enum class GridSortKind { Numeric, DateTime, Time, Text };

/// The kind of a column: numeric when every cell reads as a floating-point number, else
/// date-and-time when every cell reads as a date (with or without a time), else time when
/// every cell reads as a time, else text.
GridSortKind GridSortKindOf(const QStringList& cells);

/// The new order of a column's data rows, as indexes into `cells`: ascending, or descending,
/// by the column's kind; text compares byte by byte after turning a to z into capitals.
/// Cells that compare equal keep their relative order in both directions.
QList<int> GridSortOrder(const QStringList& cells, bool descending);

/// The date-and-time text of the grid: the system's short date with a four-digit year, two
/// blanks, the system's short time. GridSortOrder reads it back.
QString GridDateTimeText(const QDateTime& when);
