#pragma once

#include <QImage>

class QMimeData;

/// The program's clipboard format for icons: the data is one icon in .ICO file form.
inline constexpr char IconMimeType[] = "application/x-korvane-icon";

/// The icon held in the clipboard data's icon format, read as from an .ICO file; null when
/// the data has no such format or it holds no readable icon.
QImage IconFromMimeData(const QMimeData& data);
