#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

/// The arithmetic of the Thumbs sheet: nine slots to a page, three by three.

/// Slots on one page.
constexpr int kThumbSlots = 9;

/// The number of pages for `entries` pictures: nine to a page, rounded up; 0 for none.
int ThumbPageCount(int entries);

/// Which of the sheet's navigation buttons are enabled.
struct ThumbButtons {
    bool first, prev, next, last, go;
};

/// The buttons' states with page box value `page` (0 when there are no entries) out of
/// `pageCount` pages of `entries` pictures.
ThumbButtons ThumbButtonStates(int page, int pageCount, int entries);

/// Where a picture of its own size `picture` stands in a slot panel of size `panel`: the
/// space for it is the panel less 6 across and 18 down (the name label). A picture smaller
/// than the space keeps its size; a larger one is shrunk to the space keeping its shape
/// (rounding ties to even); it is centred in the space. An empty picture gives an empty
/// rect.
QRect ThumbFit(QSize picture, QSize panel);

/// The space for a picture in a slot panel of `panel`: the panel less the borders and
/// the name label (never negative).
QSize ThumbSpace(QSize panel);

/// The rect of slot 1 to 9 (row by row) on a ThumbPanel of size `area`: a third of the
/// area less 16 each way, with 4-pixel gaps between the slots and around them.
QRect ThumbSlotRect(int slot, QSize area);

/// The zero-based entry index shown in slot 1 to 9 of page `page` (it may not exist).
int ThumbEntryIndex(int page, int slot);

/// True when the page box may hold `page`: from 0 to the page count.
bool ThumbPageValid(int page, int pageCount);

/// The page-count label: "of " and the page count, or "of 0" while the page box reads 0.
QString ThumbMaxPageText(int page, int pageCount);

/// How a slot's file is read, by its extension key.
enum class ThumbLoader {
    None,     ///< not a picture the sheet shows: the slot stays empty
    Picture,  ///< BMP, JPEG, WMF, EMF: the program's picture classes
    Gif,      ///< the animated GIF control
    External, ///< PCX, JIF, DIB, TGA, RLE: the external loader
};
ThumbLoader ThumbLoaderFor(const QString& fileName);

/// The one message for the pictures of a page that could not be read: a heading, then each
/// file's own message (naming it and the reason) on a line of its own, in slot order.
QString ThumbFailureReport(const QStringList& errors);

/// The slot pop-up's information items.
QString ThumbNameText(const QString& name);
/// "Size : #,### Bytes" (no digits for 0, "-1" for a missing file).
QString ThumbSizeText(qint64 bytes);
QString ThumbHeightText(int height);
QString ThumbWidthText(int width);
