#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <limits>

/// Which list a colour rule uses.
enum TKeyDrawingType { dtKeyShow, dtEventDraw, dtBeginEnd, dtBeginLineEnd };

/// Span kinds above the rules' own priorities.
namespace spankind {
inline constexpr int HotText = 252;
inline constexpr int HotMarker = 253;
inline constexpr int Selection = 254;
inline constexpr int Tab = 255;
} // namespace spankind

/// One coloured span: inclusive offsets, colour, kind (priority) and the keyword flag.
struct TKeyDescr {
    int start = std::numeric_limits<int>::max(); ///< the largest integer marks a free record
    int end = 0;
    QColor color;
    quint8 kind = 0;
    quint8 keyword = 0;
    bool operator==(const TKeyDescr&) const = default;
};

/// One entry of a rule's table: begin string, end string (each at most 6 characters), colour.
struct TColorEntry {
    QString begin;
    QString end;
    QColor color;
};

class TColorRule;

/// Supplies spans for a dtEventDraw rule: the rule, the scan range's start, an array of
/// `limit` cleared spans to fill and the count filled (starting at 0).
using TDrawEvent =
    std::function<void(const TColorRule& rule, int fromPos, QList<TKeyDescr>& spans, int& count)>;

/// A colour rule of TColorMemo. The lists are parsed into the entry tables by Parse().
class TColorRule {
public:
    static constexpr int kMaxEntries = 40;
    static constexpr int kMaxKeyLength = 6;

    int ZOrder = 0;
    QStringList Keywords;
    QStringList KeyBegEndLst;
    QStringList KeyLineEndLst;
    int KeyMaxHeight = 1;
    TKeyDrawingType KeyDrawingType = dtBeginEnd;
    bool KeyCase = false;
    bool Enabled = true;
    bool PartWord = false;
    QColor DefKeyColor = Qt::red;
    // Stored for the rule's users; they do not affect the colours.
    QString IntChar;
    QColor KeySelColor = Qt::yellow;
    QColor KeyBrushColor;

    /// Builds the entry tables and the keyword index from the three lists.
    void Parse();
    /// The begin/end table (dtBeginEnd) or line-end table (dtBeginLineEnd).
    const QList<TColorEntry>& Entries() const { return m_entries; }
    const QList<TColorEntry>& LineEntries() const { return m_lineEntries; }
    /// The keywords (upper-cased unless KeyCase) with their colours.
    const QList<TColorEntry>& KeywordIndex() const { return m_keywords; }
    /// True when any table holds an entry.
    bool HasEntries() const;

private:
    QList<TColorEntry> m_entries;
    QList<TColorEntry> m_lineEntries;
    QList<TColorEntry> m_keywords;
};

/// The colour of a name (the 16 basic names, any letter case, trimmed, cut to 10
/// characters) or of a hexadecimal number in web order ("#FF0000", "$00FF00", "0000FF");
/// white for anything else.
QColor ParseColorName(const QString& text);

/// Hot-spot settings: text between BeginChar and EndChar is clickable.
struct THotSpot {
    QChar BeginChar = QChar(0x1E);
    QChar EndChar = QChar(0x1F);
    QColor Color = Qt::blue;
    QColor MarkerColor = Qt::white;
    bool Active = false;
    bool Underlined = true;
};

/// What the view shows, in line numbers of the text handed to ComputeColorRuns.
struct TColorView {
    int firstLine = 0;         ///< first covered line (the caret's line when only it is asked)
    int lastLine = 0;          ///< last covered line
    int firstPartialLine = -1; ///< first covered line not completely visible, -1 when none
    int selStart = 0;          ///< selection, in offsets of the text
    int selLength = 0;
    int caret = 0;
    bool acceptsTabs = true;
    bool redrawAlways = false;
    QColor background = Qt::white;
    QColor fontColor = Qt::black;
    THotSpot hotSpot;
    int colorLimMax = 0;
    TDrawEvent onDraw;
};

/// The result of one colouring pass: the scan range and the runs, offsets into the text.
struct TColorPass {
    int scanStart = 0;
    int scanEnd = 0; ///< one past the last scanned character
    /// Neighbouring characters of equal colour, kind and flag joined; selection (254) and
    /// tab (255) runs are included, callers draw only kinds below 254.
    QList<TKeyDescr> runs;
};

/// The colours of the covered lines of `text` (lines separated by '\n'): the scan range
/// reaches KeyMaxHeight - 1 lines above the first covered line (the first rule's value)
/// and ends before the first covered line that is not completely visible. Rules must have
/// been parsed.
TColorPass ComputeColorRuns(QStringView text, const QList<TColorRule>& rules,
                            const TColorView& view);

/// The spans of one rule over the scan text (offsets relative to it), before priorities.
void MatchRule(const TColorRule& rule, QStringView scan, int scanBase, const TColorView& view,
               QList<TKeyDescr>& spans);

/// Joins spans by priority: each character takes the span of the highest kind covering it,
/// the later one of equal kinds; neighbours with equal colour, kind and flag form one run.
QList<TKeyDescr> JoinSpans(const QList<TKeyDescr>& spans);

/// The four rules of the HTML source editor: tags red, comments blue, quoted strings
/// blue, "&nbsp" green; parsed.
QList<TColorRule> HtmlSourceRules();

/// How much an edit recolours: only the caret's line when the line count stayed and the
/// text grew by exactly one character, else the whole view (always with redrawAlways).
enum class RecolourScope { CaretLine, View };
RecolourScope ScopeOfChange(int oldLines, int oldLength, int newLines, int newLength,
                            bool redrawAlways);

/// The text of the hot spot at `pos` in `line`: between the nearest BeginChar before it
/// and the next EndChar, both excluded; empty when `pos` is not on hot text.
QString HotTextAt(QStringView line, int pos, const THotSpot& hotSpot);
