/*
 * Lays out plain-paragraph documents lazily, storing each paragraph's height in whole pixels as
 * its block line count, so the document's own line numbering gives every paragraph's vertical
 * position. refresh() reads the page width, font, margins and options; when they change, it
 * measures one line height and an average character width, then estimates every paragraph from its
 * length. layOut() gives a paragraph its real lines. That happens when the paragraph is drawn or
 * hit-tested, when its rectangle is first asked for, when SettleView() covers it, or when an edit
 * touches few blocks. documentChanged() re-lays or re-estimates the changed blocks and emits
 * richContentAdded() when lists, rulers, images or frames appear.
 */
#include "text/LazyTextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

#include <cmath>

namespace {

// Wide enough for any line yet inside the text engine's fixed-point range.
constexpr qreal kUnbounded = 4'000'000;
// A change touching at most this many blocks is laid out at once, so typing never shows an
// estimated height; larger ones (a paste, a load) are estimated.
constexpr int kEagerBlocks = 64;
// How far around a place asked for, or a view, paragraphs are laid out: more than a screen,
// so that scrolling there does not move the text on screen as estimates become real heights.
constexpr qreal kSpan = 3000;

// False for a paragraph in a list, one with a trailing horizontal ruler, or one holding any image
// fragment, since drawBlock draws none of these.
bool blockIsPlain(const QTextBlock& block) {
    if (block.textList()) return false;
    if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return false;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) return false;
    return true;
}

// A table counts as a child frame of the root frame, so any child frame means the document needs
// Qt's full layout.
bool hasFrames(const QTextDocument& document) {
    return !document.rootFrame()->childFrames().isEmpty();
}

} // namespace

// m_length starts at the current length so that a later whole-document change report with an
// unchanged length is recognised by documentChanged as a settings change, not an edit.
TLazyTextLayout::TLazyTextLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document), m_length(document->characterCount()) {}

// Walks every block once; a caller can ask this before installing the layout to decide whether the
// document can use it.
bool TLazyTextLayout::Draws(const QTextDocument& document) {
    if (hasFrames(document)) return false;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        if (!blockIsPlain(block)) return false;
    return true;
}

TLazyTextLayout::Settings TLazyTextLayout::currentSettings() const {
    const QTextDocument* document = this->document();
    const QTextOption option = document->defaultTextOption();
    Settings settings;
    settings.pageWidth = document->pageSize().width();
    // Wrapping applies only with a positive page width; otherwise lineWidth returns kUnbounded and
    // lines run on.
    settings.wrap = option.wrapMode() != QTextOption::NoWrap && settings.pageWidth > 0;
    settings.font = document->defaultFont();
    settings.margin = document->documentMargin();
    settings.indentWidth = document->indentWidth();
    settings.tabStop = option.tabStopDistance();
    settings.alignment = int(option.alignment());
    settings.optionFlags = int(option.flags());
    return settings;
}

// Takes in the document's settings; when they changed, every paragraph is estimated anew.
void TLazyTextLayout::refresh() {
    const Settings settings = currentSettings();
    // refresh runs at the start of drawing, hit-testing, sizing and change handling, so an
    // unchanged Settings value must return here without re-measuring anything.
    if (m_settingsKnown && settings == m_settings) return;
    m_settings = settings;
    m_settingsKnown = true;
    // The sample line is built with leading included, as layOut builds real lines, so a one-line
    // estimate matches a one-line real height.
    QTextLayout sample(QStringLiteral("x"), settings.font, paintDevice());
    sample.beginLayout();
    QTextLine line = sample.createLine();
    line.setLeadingIncluded(true);
    sample.endLayout();
    m_lineHeight = qMax<qreal>(1, line.height());
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog, 1234567890. ");
    // Averaged over a mixed sample: a text of 50 characters 350 pixels wide gives 7. The floor of
    // 1 keeps estimates from collapsing to zero for an empty or odd font.
    m_charWidth = qMax<qreal>(1, QFontMetricsF(settings.font).horizontalAdvance(text) / text.size());
    estimateAll();
}

void TLazyTextLayout::estimateAll() {
    // Clearing every layout leaves no laid-out line, so the widest width starts over and grows
    // again as layOut runs.
    m_widest = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        block.clearLayout();
        estimate(block);
    }
}

qreal TLazyTextLayout::leftIndent(const QTextBlockFormat& format) const {
    // Indent steps count in the document's indent width: indent 2 with width 40 and a left margin
    // of 10 gives 90.
    return format.leftMargin() + format.indent() * m_settings.indentWidth;
}

qreal TLazyTextLayout::lineWidth(const QTextBlockFormat& format) const {
    // Example: page width 600, document margin 4, left indent 20, right margin 0 gives 600 - 8 -
    // 20 = 572. The floor of 1 keeps the division in estimate finite.
    if (m_settings.pageWidth <= 0) return kUnbounded;
    return qMax<qreal>(1, m_settings.pageWidth - 2 * m_settings.margin - leftIndent(format) -
                              format.rightMargin());
}

void TLazyTextLayout::estimate(QTextBlock block) {
    // A hidden paragraph takes no height, so the blocks after it sit as if it were absent.
    if (!block.isVisible()) {
        block.setLineCount(0);
        return;
    }
    const QTextBlockFormat format = block.blockFormat();
    qreal lines = 1;
    if (m_settings.wrap)
        lines = qMax<qreal>(1, std::ceil((block.length() - 1) * m_charWidth / lineWidth(format)));
    const qreal height = lines * m_lineHeight + format.topMargin() + format.bottomMargin();
    // Three lines of 16 pixels with no margins store 48, and every later block's first line number
    // moves by that much.
    block.setLineCount(int(std::ceil(height)));
}

void TLazyTextLayout::layOut(QTextBlock block) {
    if (!block.isVisible()) {
        block.setLineCount(0);
        return;
    }
    const QTextBlockFormat format = block.blockFormat();
    // The document's default option is the base, overridden by the paragraph's own alignment and
    // direction, so a laid-out paragraph matches Qt's full layout for the same format.
    QTextOption option = document()->defaultTextOption();
    if (format.hasProperty(QTextFormat::BlockAlignment)) option.setAlignment(format.alignment());
    option.setTextDirection(block.textDirection());
    // Settings::wrap can be false even when the document option wraps, namely when there is no
    // page width.
    if (!m_settings.wrap) option.setWrapMode(QTextOption::NoWrap);
    QTextLayout* layout = block.layout();
    layout->setTextOption(option);
    const qreal left = leftIndent(format);
    const qreal width = lineWidth(format);
    qreal y = format.topMargin();
    bool first = true;
    layout->beginLayout();
    // Only the first line takes the paragraph's text indent; the rest start at the left indent.
    // Each line is placed below the previous one, starting under the top margin.
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        const qreal indent = first ? format.textIndent() : 0;
        first = false;
        line.setLeadingIncluded(true);
        // A text indent wider than the line still leaves a width of 1 so that createLine can place
        // text.
        line.setLineWidth(qMax<qreal>(1, width - indent));
        line.setPosition(QPointF(left + indent, y));
        y += line.height();
        // Tracked for unwrapped text: currentSize widens the document to the longest line laid out
        // so far.
        m_widest = qMax(m_widest, left + indent + line.naturalTextWidth() + format.rightMargin());
    }
    layout->endLayout();
    // The real height replaces the estimate in the block's line count, rounded up to whole pixels
    // like estimate's.
    block.setLineCount(int(std::ceil(y + format.bottomMargin())));
}

bool TLazyTextLayout::ensureLaidOut(const QTextBlock& block) {
    // A block's QTextLayout has no lines after clearLayout or estimate, so a line count of 0 marks
    // a block still estimated; invalid and hidden blocks are never laid out.
    if (!block.isValid() || !block.isVisible() || block.layout()->lineCount() != 0) return false;
    layOut(block);
    return true;
}

// Paragraphs up to kSpan above the block: its place no longer changes when they come into view.
void TLazyTextLayout::layOutAbove(const QTextBlock& block) {
    // Sums pixel heights from the block upwards and stops once at least kSpan pixels lie above it
    // or the first block is reached.
    qreal height = 0;
    for (QTextBlock above = block.previous(); above.isValid() && height < kSpan;
         above = above.previous()) {
        ensureLaidOut(above);
        height += above.lineCount();
    }
}

int TLazyTextLayout::SettleView(int top, int height) {
    refresh();
    const QTextBlock anchor = blockAt(top);
    // The anchor's top before and after laying out the text above shows how far real heights moved
    // it. If the estimates above summed to 9800 and their real heights to 9920, the shift is 120
    // and the caller scrolls down by 120.
    const qreal before = this->top(anchor);
    layOutAbove(anchor);
    const int shift = int(std::lround(this->top(anchor) - before));
    // The view is measured from the anchor's new place, so the covered range is the viewport plus
    // kSpan below it.
    const qreal bottom = top + shift + height + kSpan;
    for (QTextBlock block = anchor; block.isValid() && this->top(block) < bottom;
         block = block.next())
        ensureLaidOut(block);
    // Laying out changes heights and may change the widest line, so the size is reported again
    // before returning.
    emitSizeIfChanged();
    return shift;
}

qreal TLazyTextLayout::textWidth() const {
    return currentSize().width() - 2 * m_settings.margin;
}

qreal TLazyTextLayout::top(const QTextBlock& block) const {
    // firstLineNumber sums the line counts, which here are pixel heights, of every block before
    // this one.
    return m_settings.margin + block.firstLineNumber();
}

// The block whose box holds the height y, the last one below the end.
QTextBlock TLazyTextLayout::blockAt(qreal y) const {
    const QTextDocument* document = this->document();
    const int line = int(std::floor(y - m_settings.margin));
    if (line < 0) return document->firstBlock();
    if (line >= document->lineCount()) return document->lastBlock();
    return document->findBlockByLineNumber(line);
}

void TLazyTextLayout::emitSizeIfChanged() {
    const QSizeF size = currentSize();
    // Reported only on change, because draw, hitTest and blockBoundingRect call this on every use.
    if (size == m_reportedSize) return;
    m_reportedSize = size;
    Q_EMIT documentSizeChanged(size);
}

QSizeF TLazyTextLayout::documentSize() const {
    // Qt calls documentSize as const, but the settings must be taken in before the size is worked
    // out.
    const_cast<TLazyTextLayout*>(this)->refresh();
    return currentSize();
}

QSizeF TLazyTextLayout::currentSize() const {
    const qreal margins = 2 * m_settings.margin;
    qreal width = qMax<qreal>(0, m_settings.pageWidth);
    // Unwrapped text is as wide as its widest laid-out line plus both margins; lines that are
    // still estimated do not widen it yet.
    if (!m_settings.wrap) width = qMax(width, m_widest + margins);
    // The height is the sum of every block's pixel height plus the top and bottom margin.
    return {width, document()->lineCount() + margins};
}

QRectF TLazyTextLayout::frameBoundingRect(QTextFrame*) const {
    return {QPointF(0, 0), documentSize()};
}

QRectF TLazyTextLayout::blockBoundingRect(const QTextBlock& block) const {
    // An invalid block gets an empty rectangle, so nothing is laid out or emitted for it.
    if (!block.isValid()) return {};
    auto* self = const_cast<TLazyTextLayout*>(this);
    self->refresh();
    // A place newly asked for (a Find, the caret far away) gets the paragraphs above it
    // laid out too; places already laid out are on screen or near it.
    if (self->ensureLaidOut(block)) self->layOutAbove(block);
    self->emitSizeIfChanged();
    // The box spans the full text width whatever the paragraph's indents; its height is the stored
    // pixel height, real once ensureLaidOut has run.
    return {m_settings.margin, top(block), textWidth(), qreal(block.lineCount())};
}

int TLazyTextLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
    auto* self = const_cast<TLazyTextLayout*>(this);
    self->refresh();
    const QTextBlock block = blockAt(point.y());
    self->ensureLaidOut(block);
    self->emitSizeIfChanged();
    const QTextLayout* layout = block.layout();
    // A hidden or empty block has no line to hit: an exact hit fails with -1, and a fuzzy one
    // falls back to position 0.
    if (!block.isVisible() || layout->lineCount() == 0) return accuracy == Qt::ExactHit ? -1 : 0;
    const QPointF local = point - QPointF(m_settings.margin, top(block));
    QTextLine line = layout->lineAt(0);
    // Takes the last line starting at or above the point, so a point in the top margin maps to the
    // first line and one below the text maps to the last.
    for (int i = 1; i < layout->lineCount() && layout->lineAt(i).y() <= local.y(); ++i)
        line = layout->lineAt(i);
    if (accuracy == Qt::ExactHit) {
        // An exact hit must fall inside the line's inked width, not just its row.
        const bool inside = local.y() >= line.y() && local.y() < line.y() + line.height() &&
                            local.x() >= line.x() && local.x() < line.x() + line.naturalTextWidth();
        if (!inside) return -1;
    }
    // xToCursor gives a position within the paragraph; adding the block's start makes it a
    // document position.
    return block.position() + line.xToCursor(local.x());
}

void TLazyTextLayout::draw(QPainter* painter, const PaintContext& context) {
    refresh();
    // An invalid clip means the whole document is drawn.
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, kUnbounded, kUnbounded);
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    // Drawing starts at the block under the clip's top and stops at the first block starting below
    // its bottom. Each block in between is laid out just before it is drawn.
    for (QTextBlock block = blockAt(clip.top()); block.isValid(); block = block.next()) {
        if (!block.isVisible()) continue;
        if (top(block) > clip.bottom()) break;
        ensureLaidOut(block);
        drawBlock(painter, context, block);
    }
    painter->restore();
    // Drawing may have replaced estimates with real heights, so the size can have changed.
    emitSizeIfChanged();
}

void TLazyTextLayout::drawBlock(QPainter* painter, const PaintContext& context,
                                const QTextBlock& block) {
    const QPointF origin(m_settings.margin, top(block));
    const QTextBlockFormat format = block.blockFormat();
    const QBrush background = format.background();
    // The background covers the whole text width and the paragraph's full height, including its
    // top and bottom margins.
    if (background.style() != Qt::NoBrush)
        painter->fillRect(QRectF(origin, QSizeF(textWidth(), block.lineCount())), background);
    const int start = block.position();
    const int length = block.length();
    QTextLayout* layout = block.layout();
    QList<QTextLayout::FormatRange> selections;
    for (const Selection& selection : context.selections) {
        const QTextCursor& cursor = selection.cursor;
        QTextLayout::FormatRange range;
        range.format = selection.format;
        if (cursor.hasSelection()) {
            // Selections are clipped to this block. With the block at 100 and length 50, a
            // selection from 120 to 300 gives start 20 and length min(200, 50) - 20 = 30; a
            // selection wholly outside gives a length of 0 or less and is skipped.
            range.start = qMax(cursor.selectionStart() - start, 0);
            range.length = qMin(cursor.selectionEnd() - start, length) - range.start;
            if (range.length <= 0) continue;
        } else if (selection.format.hasProperty(QTextFormat::FullWidthSelection) &&
                   block.contains(cursor.position())) {
            // A whole-line highlight needs only a position to name its line.
            const QTextLine line = layout->lineForTextPosition(cursor.position() - start);
            range.start = line.textStart();
            range.length = line.textLength();
        } else {
            continue;
        }
        selections.append(range);
    }
    layout->draw(painter, origin, selections, context.clip);
    // The caret is drawn only when it falls inside this block, the block separator position
    // included.
    const int cursor = context.cursorPosition - start;
    if (cursor >= 0 && cursor < length) {
        bool ok = false;
        // The caret width comes from the layout's "cursorWidth" property, or is 1 when that is
        // unset or not a number.
        const int width = property("cursorWidth").toInt(&ok);
        layout->drawCursor(painter, origin, cursor, ok ? width : 1);
    }
}

void TLazyTextLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    QTextDocument* document = this->document();
    const int length = document->characterCount();
    // A report covering the whole document, starting at 0, removing nothing, and with a length
    // unchanged since the last report is taken as a settings change. refresh then handles it
    // alone.
    const bool settingsOnly =
        from == 0 && charsRemoved == 0 && charsAdded == length && m_length == length;
    m_length = length;
    refresh();
    if (!settingsOnly) {
        const QTextBlock first = document->findBlock(from);
        // The changed range runs from the block at the change's start to the block holding its
        // end; an end past the document falls back to the last block.
        QTextBlock last = document->findBlock(from + charsAdded);
        if (!last.isValid()) last = document->lastBlock();
        // A change spanning fewer than 64 blocks, such as typing or a short paste, is laid out
        // now. A larger one is estimated and laid out later as it comes into view.
        const bool eager = last.blockNumber() - first.blockNumber() < kEagerBlocks;
        bool plain = true;
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            block.clearLayout();
            if (eager) layOut(block);
            else estimate(block);
            plain = plain && blockIsPlain(block);
            if (block == last) break;
        }
        // Emitted at most once per change, after the whole changed range was checked, and also
        // when the edit added a frame anywhere.
        if (!plain || hasFrames(*document)) Q_EMIT richContentAdded();
    }
    emitSizeIfChanged();
    // A change can move every paragraph below it, so the whole area is marked for repainting.
    Q_EMIT update(QRectF(0, 0, kUnbounded, kUnbounded));
}
