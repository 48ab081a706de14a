#include "images/PictureDialogMath.h"

#include <algorithm>
#include <climits>

int SizeBoxNumber(const QString& text) {
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

int KeptRatioSide(int value, int from, int to) {
    if (from <= 0) return 0;
    const qint64 product = qint64(value) * to;
    // Division that truncates, then rounding by the remainder, ties to even; the sign is
    // kept apart so a negative box rounds the same way as a positive one.
    const qint64 magnitude = product < 0 ? -product : product;
    qint64 q = magnitude / from;
    const qint64 r = magnitude % from;
    if (2 * r > from || (2 * r == from && (q & 1))) ++q;
    q = product < 0 ? -q : q;
    return int(std::clamp<qint64>(q, INT_MIN, INT_MAX));
}

int SteppedContrast(int value, int step) {
    return std::clamp(value + step, -100, 100);
}
