/*
 * Implements the colouring memo. Edits, scrolling, resizing, showing and the key and mouse events
 * that change the selection all lead to PaintColors. PaintColors gathers the text from a few lines
 * above the first visible line down to the last fully visible one, has ComputeColorRuns turn it
 * into coloured runs, and stores them as formats on each line's layout. Edits are gathered through
 * a zero-delay timer so that colouring runs after the layout has taken the change. m_colouring
 * keeps format updates from being reported as edits. When OnDrawKey is set, keyword runs are kept
 * aside and drawn by paintEvent over the text.
 */
#include "html/ColMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

TColorMemo::TColorMemo(QWidget* parent) : QPlainTextEdit(parent) {
    viewport()->setMouseTracking(true); // hot spots change the pointer without a button held
    // contentsChange goes to the private textChanged slot, which decides how much to recolour. The
    // editor's own textChanged signal, connected below, drives OnChange.
    connect(document(), &QTextDocument::contentsChange, this, &TColorMemo::textChanged);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Nothing is reported while m_colouring is set, so PaintColors' own format changes never
        // surface as edits.
        if (!m_colouring) Q_EMIT OnChange();
    });
    // Scrolling changes which lines are visible, so the new ones are coloured at once.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        Q_EMIT OnVScroll();
        PaintColors();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        Q_EMIT OnHScroll();
        PaintColors();
    });
}

void TColorMemo::SetColorRules(const QList<TColorRule>& rules) {
    m_rules = rules;
    for (TColorRule& rule : m_rules)
        rule.Parse();
    PaintColors();
}

// One character more on the same number of lines needs only the caret line recoloured. Anything
// else, or RedrawAlways, needs the whole view. Example: typing a letter into 3 lines of 40
// characters gives 3 lines and 41 characters, which is the caret line; typing a line break adds a
// line, which is the whole view.
void TColorMemo::textChanged(int, int, int) {
    if (m_colouring) return;
    const int lines = document()->blockCount();
    const int length = document()->characterCount();
    const bool view =
        ScopeOfChange(m_lines, m_length, lines, length, RedrawAlways) == RecolourScope::View;
    m_lines = lines;
    m_length = length;
    // The layout has not seen the change yet: colour once it has.
    m_pendingView = m_pendingView || view;
    // Only one timer is queued for a burst of changes. m_pendingView accumulates, so a single
    // view-wide change anywhere in the burst widens the whole flush.
    if (!m_pending) {
        m_pending = true;
        QTimer::singleShot(0, this, &TColorMemo::flushPending);
    }
}

void TColorMemo::flushPending() {
    if (!m_pending) return;
    m_pending = false;
    const bool caretLine = !m_pendingView;
    m_pendingView = false;
    PaintColors(caretLine);
}

// Only one font line from the block's top is measured, so a wrapped block whose first line fits
// counts as fully visible.
bool TColorMemo::fullyVisible(const QTextBlock& block) const {
    const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
    return box.top() + fontMetrics().height() <= viewport()->height();
}

void TColorMemo::PaintColors(bool caretLineOnly) {
    if (!isEnabled() || !isVisible()) return;
    // With no rules and no active hot spot there is nothing to colour, and existing formats are
    // left as they are.
    if (m_rules.isEmpty() && !HotSpot.Active) return;
    // Rules without any parsed entries are parsed here, so rules assigned without SetColorRules
    // still colour.
    if (std::none_of(m_rules.begin(), m_rules.end(),
                     [](const TColorRule& r) { return r.HasEntries(); }))
        for (TColorRule& rule : m_rules)
            rule.Parse();
    if (m_pending) caretLineOnly = false; // a change is still to be coloured

    QTextDocument& doc = *document();
    const QTextBlock caretBlock = textCursor().block();
    const QTextBlock first = caretLineOnly ? caretBlock : firstVisibleBlock();
    const QTextBlock lastCovered = caretLineOnly ? caretBlock : doc.lastBlock();
    // The covered lines end before the first one that is not completely visible.
    QTextBlock end = first;
    QTextBlock lastFull;
    // Afterwards lastFull is the last fully visible covered block, and end is the first block that
    // is not fully visible (or lies past the covered range).
    while (end.isValid() && end.blockNumber() <= lastCovered.blockNumber() && fullyVisible(end)) {
        lastFull = end;
        end = end.next();
    }
    const int height = m_rules.isEmpty() ? 1 : std::max(1, m_rules.first().KeyMaxHeight);
    const QTextBlock scanFirst =
        doc.findBlockByNumber(std::max(0, first.blockNumber() - height + 1));

    TColorPass pass;
    int base = scanFirst.position();
    // When no block is fully visible the pass stays empty, and the loop below clears the formats
    // of the covered lines.
    if (lastFull.isValid()) {
        QString text;
        for (QTextBlock b = scanFirst; b.isValid(); b = b.next()) {
            text += b.text();
            if (b == lastFull) break;
            text += u'\n';
        }
        const QTextCursor caret = textCursor();
        TColorView view;
        // Lines and offsets are relative to scanFirst, because the gathered text starts there.
        view.firstLine = first.blockNumber() - scanFirst.blockNumber();
        view.lastLine = lastFull.blockNumber() - scanFirst.blockNumber();
        view.selStart = caret.selectionStart() - base;
        view.selLength = caret.selectionEnd() - caret.selectionStart();
        view.caret = caret.position() - base;
        view.acceptsTabs = !tabChangesFocus();
        view.redrawAlways = RedrawAlways;
        view.background = palette().color(QPalette::Base);
        view.fontColor = palette().color(QPalette::Text);
        view.hotSpot = HotSpot;
        view.colorLimMax = ColorLimMax;
        view.onDraw = OnDraw;
        pass = ComputeColorRuns(text, m_rules, view);
    }
    m_colouring = true;
    // A caret-line pass keeps the keyword runs of other lines from the last full pass.
    if (!caretLineOnly) m_keyRuns.clear();
    for (QTextBlock b = first; b.isValid() && b.blockNumber() <= lastCovered.blockNumber();
         b = b.next()) {
        applyRuns(b, pass.runs, base);
        if (b == end) break; // the partly visible line is cleared, the rest left alone
    }
    m_colouring = false;
    // Keyword runs are drawn in paintEvent, so the viewport has to repaint even when no format
    // changed.
    if (OnDrawKey) viewport()->update();
}

// Converts runs with offsets in the scanned text into formats relative to the block: from is the
// block's first character and to is its line break. Example: a block at offset 10 with 5
// characters gives from 10 and to 15, and run 12..20 becomes range start 2, length 3.
void TColorMemo::applyRuns(const QTextBlock& block, const QList<TKeyDescr>& runs, int base) {
    const int from = block.position() - base;
    const int to = from + block.length() - 1; // the line break is not coloured
    QList<QTextLayout::FormatRange> formats;
    for (const TKeyDescr& run : runs) {
        // Selection and higher kinds never become formats.
        if (run.kind >= spankind::Selection || run.end < from || run.start >= to) continue;
        const int start = std::max(run.start, from);
        const int stop = std::min(run.end + 1, to);
        // With OnDrawKey set, keyword runs get no format. They are stored with document positions
        // and an inclusive end for paintEvent.
        if (run.keyword && OnDrawKey) {
            m_keyRuns.append({base + start, base + stop - 1, run.color, run.kind, run.keyword});
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = start - from;
        range.length = stop - start;
        range.format.setForeground(run.color);
        if (run.kind == spankind::HotMarker) range.format.setBackground(HotSpot.MarkerColor);
        if (run.kind == spankind::HotText) range.format.setFontUnderline(HotSpot.Underlined);
        formats.append(range);
    }
    QTextLayout* layout = block.layout();
    // Identical formats are left alone, which avoids marking the block dirty and laying it out
    // again.
    if (layout->formats() == formats) return;
    layout->setFormats(formats);
    document()->markContentsDirty(block.position(), block.length());
}

// Looks up the format covering the character in its block's layout. Keyword runs drawn by
// OnDrawKey have no format, so they also yield an invalid colour.
QColor TColorMemo::ColorAt(int position) const {
    const QTextBlock block = document()->findBlock(position);
    const int offset = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (offset >= range.start && offset < range.start + range.length)
            return range.format.foreground().color();
    return {};
}

void TColorMemo::keyPressEvent(QKeyEvent* event) {
    static const int navigation[] = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home,
                                     Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,  Qt::Key_Down};
    QTextCursor caret = textCursor();
    // With a selection, an unmodified navigation key first collapses the caret to the selection's
    // end and recolours, and the key then moves from there.
    if (caret.hasSelection() && event->modifiers() == Qt::NoModifier &&
        std::find(std::begin(navigation), std::end(navigation), event->key()) !=
            std::end(navigation)) {
        caret.setPosition(caret.selectionEnd());
        setTextCursor(caret);
        PaintColors();
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TColorMemo::keyReleaseEvent(QKeyEvent* event) {
    QPlainTextEdit::keyReleaseEvent(event);
    // Releasing Shift alone can end a keyboard selection, so the view is recoloured.
    if (event->key() == Qt::Key_Shift &&
        (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier)
        PaintColors();
}

void TColorMemo::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) PaintColors();
}

void TColorMemo::mouseReleaseEvent(QMouseEvent* event) {
    // Read before the base handler runs, so a click counts as on a hot spot only if the pointer
    // was over one before release.
    const bool hot = m_overHotSpot;
    QPlainTextEdit::mouseReleaseEvent(event);
    Q_EMIT OnMouseUp();
    if (event->button() != Qt::LeftButton) return;
    PaintColors();
    if (hot && HotSpot.Active) {
        const QString text = hotTextUnder(event->position().toPoint());
        if (!text.isEmpty()) Q_EMIT OnHotSpotClick(text);
    }
}

// Maps the point to a character and asks HotTextAt whether that character lies inside hot text on
// its line.
QString TColorMemo::hotTextUnder(const QPoint& pos) const {
    const QTextCursor at = cursorForPosition(pos);
    return HotTextAt(at.block().text(), at.positionInBlock(), HotSpot);
}

void TColorMemo::mouseMoveEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseMoveEvent(event);
    if (!HotSpot.Active) return;
    const bool over = !hotTextUnder(event->position().toPoint()).isEmpty();
    // The pointer shape is set only when hovering changes, not on every move.
    if (over != m_overHotSpot) {
        m_overHotSpot = over;
        viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
}

// Each stored keyword run is given a rectangle that starts at its first character's caret
// rectangle, as wide as its text and one font line high. Positions are clamped to the document's
// last character, and run.end is inclusive, hence the +1.
void TColorMemo::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    if (!OnDrawKey || m_keyRuns.isEmpty()) return;
    QPainter painter(viewport());
    const int last = document()->characterCount() - 1;
    for (const TKeyDescr& run : m_keyRuns) {
        QTextCursor at(document());
        at.setPosition(std::min(run.start, last));
        const QRect caret = cursorRect(at);
        at.setPosition(std::min(run.end + 1, last), QTextCursor::KeepAnchor);
        const QString key = at.selectedText();
        const QRect rect(caret.topLeft(),
                         QSize(fontMetrics().horizontalAdvance(key), fontMetrics().height()));
        OnDrawKey(painter, key, rect, palette().color(QPalette::Text));
    }
}

void TColorMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    PaintColors();
}

// PaintColors does nothing while hidden, so showing the memo has to colour it.
void TColorMemo::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    PaintColors();
}
