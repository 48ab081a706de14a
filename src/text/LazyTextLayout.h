#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>

/// A document layout for long texts of plain paragraphs: a paragraph is laid out only when it
/// is drawn, hit, or its place is asked for; every other one counts with a height estimated
/// from its length. Opening a large text, or jumping to its end, costs the paragraphs in view
/// instead of the whole document. Heights are whole pixels kept as each block's line count,
/// so the document's own block tree sums them: a block's top is its first "line number".
///
/// It draws character formats, alignment, margins and indents. Lists, tables, frames and
/// images are left to Qt's full layout: Draws() says whether a document needs it, and
/// richContentAdded() is emitted when an edit brings such content in.
class TLazyTextLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    explicit TLazyTextLayout(QTextDocument* document);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    /// Lays out the paragraphs in the view [top, top + height) and a screen's height around it.
    /// Returns how far the text that was at `top` moved down (up when negative) as paragraphs
    /// above it got their real heights: scrolled by as much, the view shows the same text.
    int SettleView(int top, int height);

    /// Whether this layout draws everything the document holds.
    static bool Draws(const QTextDocument& document);

Q_SIGNALS:
    /// An edit brought in a list, table, frame or image.
    void richContentAdded();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    /// What every paragraph's geometry depends on besides its own text and format.
    struct Settings {
        qreal pageWidth = 0;
        bool wrap = true;
        QFont font;
        qreal margin = 0;
        qreal indentWidth = 0;
        qreal tabStop = 0;
        int alignment = 0;
        int optionFlags = 0;
        bool operator==(const Settings&) const = default;
    };

    Settings currentSettings() const;
    void refresh();
    void estimateAll();
    void estimate(QTextBlock block);
    void layOut(QTextBlock block);
    /// Lays the block out unless it is; true when it was laid out now.
    bool ensureLaidOut(const QTextBlock& block);
    void layOutAbove(const QTextBlock& block);
    qreal lineWidth(const QTextBlockFormat& format) const;
    qreal leftIndent(const QTextBlockFormat& format) const;
    qreal top(const QTextBlock& block) const;
    /// The document's size by the settings taken in last.
    QSizeF currentSize() const;
    /// The width between the document's margins.
    qreal textWidth() const;
    QTextBlock blockAt(qreal y) const;
    void emitSizeIfChanged();
    void drawBlock(QPainter* painter, const PaintContext& context, const QTextBlock& block);

    Settings m_settings;
    bool m_settingsKnown = false;
    int m_length = 0;         // the document's length after the last change seen
    qreal m_lineHeight = 0;   // of a line in the default font
    qreal m_charWidth = 0;    // an average character's advance in the default font
    qreal m_widest = 0;       // the widest line laid out, for unwrapped text
    QSizeF m_reportedSize;
};
