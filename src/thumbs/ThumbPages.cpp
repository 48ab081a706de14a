/*
 * Pure arithmetic and text of the Thumbs sheet: page and entry numbering, the three-by-three grid,
 * the fit of a picture inside a slot, the enabled buttons, the decoder chosen by extension and the
 * strings shown. Nothing here keeps state, so the functions may be called in any order.
 */
#include "thumbs/ThumbPages.h"

#include "base/ExtensionKey.h"
#include "core/ViewerPage.h"
#include "images/PictureFit.h"
#include "images/PictureTexts.h"

namespace {

// The space for the picture inside a slot panel: the label takes 18 pixels, the borders 6.
constexpr int kSpareWidth = 6;
constexpr int kSpareHeight = 18;

} // namespace

int ThumbPageCount(int entries) {
    // Rounds up: 9 entries give 1 page, 10 give 2; zero or fewer give 0.
    return entries <= 0 ? 0 : (entries + kThumbSlots - 1) / kThumbSlots;
}

ThumbButtons ThumbButtonStates(int page, int pageCount, int entries) {
    // With 9 or fewer entries prev, next and go stay off; 20 entries on page 3 of 3 leave first,
    // prev and go on.
    const bool several = entries > kThumbSlots;
    return {page > 1, page > 1 && several, page != pageCount && several, page != pageCount,
            several};
}

QSize ThumbSpace(QSize panel) {
    return QSize(qMax(0, panel.width() - kSpareWidth), qMax(0, panel.height() - kSpareHeight));
}

QRect ThumbFit(QSize picture, QSize panel) {
    const int pw = picture.width(), ph = picture.height();
    const int sw = ThumbSpace(panel).width(), sh = ThumbSpace(panel).height();
    if (pw <= 0 || ph <= 0) return QRect(sw / 2, sh / 2, 0, 0);
    int w = pw, h = ph;
    // Only a picture strictly smaller than the space both ways keeps its size; one as wide or as
    // tall as the space goes through the fit below.
    if (!(ph < sh && pw < sw)) {
        bool tall = true;
        // A wide picture is fitted to the width first; if its height then overflows, tall makes
        // the height fit below replace it.
        if (ph < pw) {
            w = sw;
            h = RoundRatio(ph, sw, pw);
            tall = h > sh;
        }
        if (tall) {
            h = sh;
            w = RoundRatio(pw, sh, ph);
        }
    }
    // Centred within the space: a 40x30 picture in a 100x100 panel (space 94x82) lands at (27,
    // 26).
    return QRect((panel.width() - w - kSpareWidth) / 2, (panel.height() - h - kSpareHeight) / 2, w,
                 h);
}

QRect ThumbSlotRect(int slot, QSize area) {
    // A 316x316 area gives 100x100 slots; slot 5 is column 1, row 1, at (108, 108).
    const int w = (area.width() - 16) / 3;
    const int h = (area.height() - 16) / 3;
    const int column = (slot - 1) % 3, row = (slot - 1) / 3;
    return QRect(4 + column * (w + 4), 4 + row * (h + 4), qMax(0, w), qMax(0, h));
}

int ThumbEntryIndex(int page, int slot) {
    return kThumbSlots * (page - 1) + slot - 1;
}

bool ThumbPageValid(int page, int pageCount) {
    return page >= 0 && page <= pageCount;
}

QString ThumbMaxPageText(int page, int pageCount) {
    return QStringLiteral("of %1").arg(page == 0 ? 0 : pageCount);
}

ThumbLoader ThumbLoaderFor(const QString& fileName) {
    const QString key = ExtensionKey(fileName);
    // The pictures are what the ImageView page opens; the group picks the decoder.
    if (SheetForKey(key) != ViewerSheet::ImageView) return ThumbLoader::None;
    if (key == ".GIF") return ThumbLoader::Gif;
    for (const char* external : {".PCX", ".JIF", ".DIB", ".TGA", ".RLE"})
        if (key == QLatin1String(external)) return ThumbLoader::External;
    return ThumbLoader::Picture;
}

QString ThumbNameText(const QString& name) {
    return QStringLiteral("Name : ") + name;
}

QString ThumbFailureReport(const QStringList& errors) {
    const QString heading = errors.size() == 1
                                ? QStringLiteral("Error loading file!")
                                : QStringLiteral("Error loading %1 files!").arg(errors.size());
    return heading + QStringLiteral("\n\n") + errors.join('\n');
}

QString ThumbSizeText(qint64 bytes) {
    return QStringLiteral("Size : %1 Bytes").arg(GroupedDigits(bytes));
}

QString ThumbHeightText(int height) {
    return QStringLiteral("Height : %1 Pixels").arg(height);
}

QString ThumbWidthText(int width) {
    return QStringLiteral("Width : %1 Pixels").arg(width);
}
