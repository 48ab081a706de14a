#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

/// The modifier's selection and clipboard edits on its 24-bit working image
/// (QImage::Format_RGB888); the fill colour is kModifierBackground (ImageOps.h).

/// The selection between the point where the button went down and the mouse, both corner
/// pixels included, clamped to an image of `bounds`; null when the image is empty.
QRect SelectionBetween(QPoint anchor, QPoint mouse, QSize bounds);

/// Fills the part of `area` inside the image with the background colour.
void FillArea(QImage& image, QRect area);

/// `clip` drawn at its own size with its top-left corner at `at`; the image grows right and
/// down as far as needed to hold it, the new part filled with the background colour. A
/// point left of or above the image counts from its edge.
QImage PasteAt(const QImage& image, const QImage& clip, QPoint at);

/// `clip` stretched into `area` (clipped to the image).
void PasteInto(QImage& image, const QImage& clip, QRect area);

/// `picture` as the modifier's working image: 24 bits, alpha dropped onto white.
QImage WorkingCopy(const QImage& picture);
