#pragma once

#include <QString>

/// The arithmetic of the modifier's size and contrast dialogs.

/// A size box's number; what is not a number counts as 0.
int SizeBoxNumber(const QString& text);

/// The other side kept in the ratio to:from: round(value * to / from), ties to the even
/// neighbour; 0 when `from` is not above 0.
int KeptRatioSide(int value, int from, int to);

/// The contrast value after a step, kept within -100 to 100.
int SteppedContrast(int value, int step);
