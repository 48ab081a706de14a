/*
 * Steps and places zoomed pictures for the image page; ResAspect ties the zoom indicator to the
 * button states.
 */
#include "images/ViewerZoom.h"

QSize ViewerZoomIn(QSize shown) {
    return {shown.width() * 10 / 9, shown.height() * 10 / 9};
}

QSize ViewerZoomOut(QSize shown) {
    // Dividing first drops the last digit: 95 becomes 9 x 9 = 81.
    return {shown.width() / 10 * 9, shown.height() / 10 * 9};
}

int ZoomIndicator(int shown, int picture) {
    // The product is taken in 64 bits so that a tall control cannot overflow int.
    return picture > 0 ? int(qint64(shown) * 100 / picture) : 0;
}

bool ViewerZoomUpAllowed(int zoom) {
    return zoom <= 500;
}

bool ViewerZoomDownAllowed(int zoom) {
    return zoom >= 10;
}

ZoomedPlace ResAspect(QSize shown, QSize picture, QSize panel) {
    int left = (panel.width() - shown.width() - 4) / 2;
    int top = (panel.height() - shown.height() - 4) / 2;
    if (left < -2) left = 0;
    if (top < 25) top = 0;
    const int zoom = ZoomIndicator(shown.height(), picture.height());
    return {QRect(QPoint(left, top), shown), zoom, ViewerZoomUpAllowed(zoom),
            ViewerZoomDownAllowed(zoom)};
}
