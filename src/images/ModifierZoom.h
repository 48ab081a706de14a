#pragma once

#include <QSize>
#include <QString>

/// The picture modifier's zoom box and zoom buttons, apart from the widgets.

/// The zoom at which the whole image fits the view (its outer size): the smaller of the
/// two truncated ratios in percent; 0 for an empty image or view.
int ModifierFitZoom(QSize view, QSize image);

/// Whether the image fits into the view at 100 %: then the window-size rule sets "100",
/// otherwise "Fit".
bool ModifierFitsActualSize(QSize view, QSize image);

/// What the zoom box's text makes of the zoom and the four zoom buttons.
struct ModifierZoomState {
    int zoom;
    bool upEnabled;
    bool downEnabled;
    bool actualEnabled;
    bool fitEnabled;
};

/// The zoom box changed to `text`: "Fit" gives the fit zoom with `ZoomFitBut` off, a number
/// that zoom (100 for what is not a number above 0) with the four buttons on; then "100"
/// turns `ZoomActualBut` off, a zoom below 11 `ZoomDownBut` and one above 1500 `ZoomUpBut`.
ModifierZoomState ModifierZoomBox(const QString& text, QSize view, QSize image);
