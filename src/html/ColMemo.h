#pragma once

#include "html/ColorRules.h"

#include <QPlainTextEdit>

#include <functional>

/// A plain-text editor that colours its text by rules: spans between a begin and an end
/// string, spans to the end of the line, keywords, spans supplied by OnDraw and hot spots.
/// Colours are native character formats of the visible lines only (the lines from the
/// first visible one down to the last completely visible one), recomputed after changes,
/// scrolling, resizing and the mouse and key events that change the selection; the text,
/// the undo history and the clipboard stay plain. The colours come from ComputeColorRuns.
class TColorMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    /// Draws a keyword run itself instead of the control: the painter, the run's text,
    /// its rectangle in the viewport and the memo's font colour.
    using DrawKeyEvent = std::function<void(QPainter& canvas, const QString& key, const QRect& rect,
                                            const QColor& color)>;

    explicit TColorMemo(QWidget* parent = nullptr);

    const QList<TColorRule>& ColorRules() const { return m_rules; }
    /// Takes the rules (parsing their lists) and recolours the view.
    void SetColorRules(const QList<TColorRule>& rules);

    int ColorLimMax = 0;
    bool RedrawAlways = false;
    THotSpot HotSpot;
    TDrawEvent OnDraw;
    DrawKeyEvent OnDrawKey;

    /// Recolours the visible lines, or only the caret's line.
    void PaintColors(bool caretLineOnly = false);
    /// The colour shown at a character, invalid where the memo's own colour shows.
    QColor ColorAt(int position) const;
    /// The formatting rectangle: the client area shrunk by these margins.
    void SetFormatMargins(const QMargins& margins) { setViewportMargins(margins); }

Q_SIGNALS:
    void OnVScroll();
    void OnHScroll();
    void OnHotSpotClick(const QString& src);
    /// The text changed (recolouring is no change).
    void OnChange();
    /// A mouse button was released over the text.
    void OnMouseUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void textChanged(int from, int removed, int added);
    void flushPending();
    bool fullyVisible(const QTextBlock& block) const;
    void applyRuns(const QTextBlock& block, const QList<TKeyDescr>& runs, int base);
    QString hotTextUnder(const QPoint& pos) const;

    QList<TColorRule> m_rules;
    QList<TKeyDescr> m_keyRuns; ///< keyword runs of the last pass, for OnDrawKey
    int m_lines = 1;
    int m_length = 1;
    bool m_colouring = false;
    bool m_pending = false;
    bool m_pendingView = false;
    bool m_overHotSpot = false;
};
