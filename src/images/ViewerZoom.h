#pragma once

#include <QRect>
#include <QSize>

/// The image page's zoom buttons and where a zoomed picture goes in `PicPanel`.

/// Zoom in: both sides grow to 10/9 (truncated).
QSize ViewerZoomIn(QSize shown);
/// Zoom out: both sides shrink to 9 tenths, counted in whole tenths ((side div 10) x 9).
QSize ViewerZoomOut(QSize shown);

/// A zoomed picture control: its place in the scroll box, the zoom indicator and the
/// states of `ZoomUpBut` and `ZoomDownBut`.
struct ZoomedPlace {
    QRect rect;
    int zoom;
    bool upEnabled;
    bool downEnabled;
};

/// Centres a control of size `shown` in the panel; a left below -2 becomes 0 and a top
/// below 25 (the 27-pixel tool bar less 2) becomes 0, so a picture larger than the area
/// starts at the scroll box's origin. Zoom in stays possible up to an indicator of 500,
/// zoom out from 10 on. A picture of height 0 reads zoom 0.
ZoomedPlace ResAspect(QSize shown, QSize picture, QSize panel);

/// The zoom indicator for a control of height `shown` showing a picture `picture` high;
/// 0 when the picture has no height.
int ZoomIndicator(int shown, int picture);
/// Whether zoom in is offered at this indicator.
bool ViewerZoomUpAllowed(int zoom);
/// Whether zoom out is offered at this indicator.
bool ViewerZoomDownAllowed(int zoom);
