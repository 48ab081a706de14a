/*
 * Works out where a picture control sits in the panel and what zoom it reads. AspectFit and
 * FillFit keep the natural size or take Shrink's size; Place then centres the result and derives
 * the zoom. The modifier's zoom steps sit alongside.
 */
#include "images/PictureFit.h"

int RoundRatio(qint64 a, qint64 b, qint64 c) {
    const qint64 product = a * b;
    qint64 q = product / c;
    const qint64 r = product % c;
    // Ties go to even: RoundRatio(3, 5, 2) is 7 rest 1, a tie with an odd 7, so it gives 8;
    // RoundRatio(5, 5, 2) is 12 rest 1, even, so it gives 12.
    if (2 * r > c || (2 * r == c && (q & 1))) ++q;
    return int(q);
}

namespace {

// Steps 2 and 3 of the fit: the largest size of the picture's shape inside the area.
QSize Shrink(QSize picture, QSize area) {
    const int pw = picture.width(), ph = picture.height();
    int cw, ch;
    if (ph < pw) {
        cw = area.width();
        // Landscape tries the full width first: 800x600 in 396x296 gives height 297, which is too
        // tall, so the height becomes 296 and the width RoundRatio(800, 296, 600) = 395.
        ch = RoundRatio(ph, cw, pw);
        if (ch > area.height()) {
            ch = area.height();
            cw = RoundRatio(pw, ch, ph);
        }
    } else {
        ch = area.height();
        cw = RoundRatio(pw, ch, ph);
        if (cw > area.width()) {
            cw = area.width();
            ch = RoundRatio(ph, cw, pw);
        }
    }
    return {cw, ch};
}

PictureFit Place(QSize shown, QSize picture, QSize panel) {
    PictureFit fit;
    fit.rect = QRect((panel.width() - shown.width() - 4) / 2,
                     (panel.height() - shown.height() - 4) / 2, shown.width(), shown.height());
    // The zoom comes from the heights and is truncated: 296 shown of 600 reads 49.
    fit.zoom = shown.height() * 100 / picture.height();
    fit.fitEnabled = false;
    fit.actualEnabled = fit.zoom != 100;
    return fit;
}

bool Empty(QSize picture) {
    return picture.width() <= 0 || picture.height() <= 0;
}

} // namespace

PictureFit AspectFit(QSize picture, QSize panel, bool gif) {
    // The empty check comes first so that Shrink and Place never divide by a side of 0.
    if (Empty(picture)) return {QRect(), 0, false, false};
    const QSize area = panel - QSize(4, 4);
    const bool fits = gif ? picture.height() < area.height() && picture.width() < area.width()
                          : picture.height() <= area.height() && picture.width() <= area.width();
    PictureFit fit = Place(fits ? picture : Shrink(picture, area), picture, panel);
    fit.fitEnabled = picture.height() - 4 < panel.height() && picture.width() - 4 < panel.width();
    return fit;
}

PictureFit FillFit(QSize picture, QSize panel) {
    if (Empty(picture)) return {QRect(), 0, false, false};
    PictureFit fit = Place(Shrink(picture, panel - QSize(4, 4)), picture, panel);
    fit.fitEnabled = false;
    fit.actualEnabled = true;
    return fit;
}

int ModifierZoomIn(int zoom) {
    if (zoom > 0) zoom += 10;
    if (zoom >= 100) zoom += 25;
    return zoom;
}

int ModifierZoomOut(int zoom) {
    // At 125 the first step is skipped and the second gives 100; at 10 nothing changes.
    if (zoom < 125 && zoom - 10 > 0) zoom -= 10;
    if (zoom > 124) zoom -= 25;
    return zoom;
}
