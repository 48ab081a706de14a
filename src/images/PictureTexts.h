#pragma once

#include <QString>

/// The status texts of the image page and the modifier.

/// "Height = n Pixels" (image page) or "Height = n pixels" (modifier).
QString HeightText(int height, bool modifier = false);
/// "Width = n Pixels" or "Width = n pixels".
QString WidthText(int width, bool modifier = false);
/// "Size = #,### Bytes": the digits grouped by the locale's thousands separator; a size of
/// 0 gives no digits, -1 (a vanished file) reads "-1".
QString SizeText(qint64 bytes);
/// The digits of "#,###": grouped by the locale's thousands separator, none for 0.
QString GroupedDigits(qint64 bytes);
