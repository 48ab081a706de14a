/*
 * Pure functions that derive the modifier's zoom, and which zoom buttons stay enabled, from the
 * zoom box's text and the view and image sizes; they touch no widgets.
 */
#include "images/ModifierZoom.h"

#include <algorithm>

int ModifierFitZoom(QSize view, QSize image) {
    if (image.width() <= 0 || image.height() <= 0 || view.isEmpty()) return 0;
    // E.g. a 600×400 view and a 1200×500 image give min(50, 80) = 50.
    return int(std::min(qint64(view.width()) * 100 / image.width(),
                        qint64(view.height()) * 100 / image.height()));
}

bool ModifierFitsActualSize(QSize view, QSize image) {
    return image.width() <= view.width() && image.height() <= view.height();
}

ModifierZoomState ModifierZoomBox(const QString& text, QSize view, QSize image) {
    ModifierZoomState state{100, true, true, true, true};
    if (text == QLatin1String("Fit")) {
        state.zoom = ModifierFitZoom(view, image);
        state.fitEnabled = false;
    } else {
        bool number = false;
        const int zoom = text.trimmed().toInt(&number);
        // A zoom must be above 0; nonsense counts as 100.
        state.zoom = number && zoom > 0 ? zoom : 100;
    }
    // Only the exact text "100" disables 1:1; " 100" gives zoom 100 with it still enabled. A Fit
    // zoom of 0 disables zoom out.
    if (text == QLatin1String("100")) state.actualEnabled = false;
    if (state.zoom < 11) state.downEnabled = false;
    if (state.zoom > 1500) state.upEnabled = false;
    return state;
}
