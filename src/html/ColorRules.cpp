/*
 * Turns colour rules into coloured runs over a piece of text. TColorRule::Parse turns its string
 * lists ("begin;end;colour", "begin;colour", "word;colour") into entries. ComputeColorRuns cuts
 * the scanned lines out of the text and collects overlapping spans from hot spots, tabs, the caret
 * line, every enabled rule and the selection. JoinSpans then picks, for each character, the span
 * of highest kind and merges neighbours into runs. Span ends are inclusive, and offsets refer to
 * the whole text given to ComputeColorRuns. The remaining functions help the widget: how far an
 * edit needs recolouring, and the hot-spot text under a position.
 */
#include "html/ColorRules.h"

#include <algorithm>

namespace {

// Only ASCII letters change and the length is kept. Offsets found in the upper-cased copy
// therefore equal offsets in the original, which MatchKeywords relies on.
QString UpperAscii(QStringView text) {
    QString upper = text.toString();
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return upper;
}

// Digits, underscores and non-ASCII letters count as word boundaries in the whole-word test.
bool IsWordLetter(QChar c) {
    return c == u'@' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QColor ColorAfter(const QString& rest, const QColor& fallback) {
    return rest.trimmed().isEmpty() ? fallback : ParseColorName(rest);
}

void AddSpan(QList<TKeyDescr>& spans, int start, int end, const QColor& color, int kind,
             int keyword = 0) {
    // Spans with end before start are dropped, for example empty hot text between adjacent
    // markers.
    if (end < start) return;
    spans.append({start, end, color, quint8(kind), quint8(keyword)});
}

// The earliest begin string at or after `from`; entries after an empty begin are hidden.
int EarliestBegin(const QList<TColorEntry>& entries, QStringView scan, int from, int& entry) {
    int best = -1;
    for (int i = 0; i < entries.size(); ++i) {
        // Parse appends an entry even for a line without a begin, so such a line ends the search
        // and hides all later entries.
        if (entries[i].begin.isEmpty()) break;
        const int at = int(scan.indexOf(entries[i].begin, from));
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            entry = i;
        }
    }
    return best;
}

// Each span runs from the begin string to the last character of its end string. The end is
// searched from begin + 1, so a one-character end equal to its begin cannot close on itself.
// Example: in `a "bc" d` with `"` to `"`, the span is 2..5 and scanning resumes at 6.
void MatchBeginEnd(const TColorRule& rule, QStringView scan, int base, QList<TKeyDescr>& spans) {
    int pos = 0;
    while (pos < scan.size()) {
        int entry = 0;
        const int begin = EarliestBegin(rule.Entries(), scan, pos, entry);
        if (begin < 0) return;
        const TColorEntry& e = rule.Entries()[entry];
        const int end = e.end.isEmpty() ? -1 : int(scan.indexOf(e.end, begin + 1));
        if (end < 0) return; // unclosed: the rest of the range stays uncoloured
        AddSpan(spans, base + begin, base + end + int(e.end.size()) - 1, e.color, rule.ZOrder);
        pos = end + 1;
    }
}

// Each span runs from the begin string to the character before the next line feed, or to the end
// of the scan. Scanning resumes at that line feed, so a begin on the next line is still found.
void MatchBeginLineEnd(const TColorRule& rule, QStringView scan, int base,
                       QList<TKeyDescr>& spans) {
    int pos = 0;
    while (pos < scan.size()) {
        int entry = 0;
        const int begin = EarliestBegin(rule.LineEntries(), scan, pos, entry);
        if (begin < 0) return;
        const TColorEntry& e = rule.LineEntries()[entry];
        int lineFeed = int(scan.indexOf(u'\n', begin + e.begin.size()));
        const int end = lineFeed < 0 ? int(scan.size()) - 1 : lineFeed - 1;
        AddSpan(spans, base + begin, base + end, e.color, rule.ZOrder);
        if (lineFeed < 0) return;
        pos = lineFeed;
    }
}

// Case-insensitive rules match against an upper-cased copy, since Parse upper-cases their words
// too. Unless PartWord is set, a match must not touch a word letter on either side. Example: IF is
// rejected in IFFY but found in (IF).
void MatchKeywords(const TColorRule& rule, QStringView scan, int base, QList<TKeyDescr>& spans) {
    const QString upper = rule.KeyCase ? QString() : UpperAscii(scan);
    const QStringView text = rule.KeyCase ? scan : QStringView(upper);
    for (const TColorEntry& key : rule.KeywordIndex()) {
        if (key.begin.isEmpty()) continue;
        const int length = int(key.begin.size());
        for (int at = int(text.indexOf(key.begin)); at >= 0;) {
            const bool before = at > 0 && IsWordLetter(text[at - 1]);
            const bool after = at + length < text.size() && IsWordLetter(text[at + length]);
            // After an accepted match the search skips past it. After a rejected one it moves on
            // by a single character.
            if (rule.PartWord || (!before && !after)) {
                AddSpan(spans, base + at, base + at + length - 1, key.color, rule.ZOrder, 1);
                at = int(text.indexOf(key.begin, at + length));
            } else {
                at = int(text.indexOf(key.begin, at + 1));
            }
        }
    }
}

// The callback fills up to colorLimMax spans with offsets relative to base and reports how many in
// count. The count is clamped to the buffer, and a kind of 0 falls back to the rule's ZOrder.
void MatchEvent(const TColorRule& rule, int base, const TColorView& view, QList<TKeyDescr>& spans) {
    if (view.colorLimMax <= 0 || !view.onDraw) return;
    QList<TKeyDescr> given(view.colorLimMax);
    int count = 0;
    view.onDraw(rule, base, given, count);
    count = std::clamp(count, 0, int(given.size()));
    for (int i = 0; i < count; ++i) {
        const TKeyDescr& s = given[i];
        AddSpan(spans, base + s.start, base + s.end, s.color, s.kind ? s.kind : rule.ZOrder,
                s.keyword);
    }
}

// Each BeginChar gets a marker span. If a matching EndChar follows, the text between gets a
// hot-text span and the EndChar another marker. Example with brackets: "[a]" gives marker 0, text
// 1..1 and marker 2. A BeginChar without a close gets only its marker.
void CollectHotSpots(QStringView scan, int base, const THotSpot& hot, QList<TKeyDescr>& spans) {
    if (!hot.Active || hot.BeginChar.isNull()) return;
    for (int at = int(scan.indexOf(hot.BeginChar)); at >= 0;) {
        AddSpan(spans, base + at, base + at, hot.MarkerColor, spankind::HotMarker);
        const int close = int(scan.indexOf(hot.EndChar, at + 1));
        if (close < 0) return;
        AddSpan(spans, base + at + 1, base + close - 1, hot.Color, spankind::HotText);
        AddSpan(spans, base + close, base + close, hot.MarkerColor, spankind::HotMarker);
        at = int(scan.indexOf(hot.BeginChar, close + 1));
    }
}

// Offset of the start of `line`, or -1 when the text has fewer lines.
int LineStart(QStringView text, int line) {
    int pos = 0;
    for (int i = 0; i < line; ++i) {
        const int lf = int(text.indexOf(u'\n', pos));
        if (lf < 0) return -1;
        pos = lf + 1;
    }
    return pos;
}

// Returns the offset of the line feed ending the line, or the text length for the last line, so
// the result is an exclusive end.
int LineEnd(QStringView text, int start) {
    const int lf = int(text.indexOf(u'\n', start));
    return lf < 0 ? int(text.size()) : lf;
}

} // namespace

// First tries the sixteen names, after trimming, upper-casing and cutting to 10 characters.
// Otherwise it drops the first '#' and a leading '$' and reads the rest as hex, whose low 24 bits
// give red, green and blue. Example: "$00FF80" gives (0, 255, 128). Anything that is not hex gives
// white.
QColor ParseColorName(const QString& text) {
    static const struct {
        const char* name;
        int r, g, b;
    } names[] = {
        {"BLACK", 0, 0, 0},       {"MAROON", 128, 0, 0},    {"GREEN", 0, 128, 0},
        {"OLIVE", 128, 128, 0},   {"NAVY", 0, 0, 128},      {"PURPLE", 128, 0, 128},
        {"TEAL", 0, 128, 128},    {"GRAY", 128, 128, 128},  {"SILVER", 192, 192, 192},
        {"RED", 255, 0, 0},       {"LIME", 0, 255, 0},      {"YELLOW", 255, 255, 0},
        {"BLUE", 0, 0, 255},      {"FUCHSIA", 255, 0, 255}, {"AQUA", 0, 255, 255},
        {"WHITE", 255, 255, 255},
    };
    QString key = text.trimmed().toUpper().left(10);
    for (const auto& n : names)
        if (key == QLatin1String(n.name)) return QColor(n.r, n.g, n.b);
    const int hash = int(key.indexOf(u'#'));
    if (hash >= 0) key.remove(hash, 1);
    if (key.startsWith(u'$')) key.remove(0, 1);
    bool ok = !key.isEmpty();
    for (QChar c : key)
        ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    const quint32 value = ok ? key.toUInt(&ok, 16) : 0;
    if (!ok) return QColor(255, 255, 255);
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// Rebuilds all three entry lists, so calling it again never duplicates entries. Lines beyond
// kMaxEntries are ignored. Example: "<!--;-->;Blue" gives begin "<!--", end "-->" and blue, while
// "<;>" takes DefKeyColor.
void TColorRule::Parse() {
    m_entries.clear();
    m_lineEntries.clear();
    m_keywords.clear();
    for (const QString& line : KeyBegEndLst.mid(0, kMaxEntries)) {
        TColorEntry entry{{}, {}, DefKeyColor};
        const int first = int(line.indexOf(u';'));
        // A line with no ';', or one that starts with ';', keeps an empty begin. That entry ends
        // EarliestBegin's search.
        if (first >= 1) {
            entry.begin = line.left(first).left(kMaxKeyLength);
            const QString rest = line.mid(first + 1);
            const int second = int(rest.indexOf(u';'));
            entry.end = (second < 0 ? rest : rest.left(second)).left(kMaxKeyLength);
            if (second >= 0) entry.color = ColorAfter(rest.mid(second + 1), DefKeyColor);
        }
        m_entries.append(entry);
    }
    for (const QString& line : KeyLineEndLst.mid(0, kMaxEntries)) {
        TColorEntry entry{line, {}, DefKeyColor};
        // A leading ";;" makes ';' itself the begin: ";;Green" colours from each ';' to the line
        // end in green. A line without ';' uses the whole line as its begin, in the default
        // colour.
        const int separator = line.startsWith(u";;") ? 1 : int(line.indexOf(u';'));
        if (separator >= 1) {
            entry.begin = line.startsWith(u";;") ? QStringLiteral(";") : line.left(separator);
            entry.color = ColorAfter(line.mid(separator + 1), DefKeyColor);
        }
        entry.begin = entry.begin.left(kMaxKeyLength);
        m_lineEntries.append(entry);
    }
    // Blank lines are skipped. Words are trimmed and, for case-insensitive rules, upper-cased so
    // they compare with MatchKeywords' upper-cased text.
    for (const QString& line : Keywords) {
        if (line.trimmed().isEmpty()) continue;
        const int separator = int(line.indexOf(u';'));
        QString word = (separator < 0 ? line : line.left(separator)).trimmed();
        if (!KeyCase) word = UpperAscii(word);
        const QColor color =
            separator < 0 ? DefKeyColor : ColorAfter(line.mid(separator + 1), DefKeyColor);
        m_keywords.append({word, {}, color});
    }
}

bool TColorRule::HasEntries() const {
    return !m_entries.isEmpty() || !m_lineEntries.isEmpty() || !m_keywords.isEmpty();
}

void MatchRule(const TColorRule& rule, QStringView scan, int scanBase, const TColorView& view,
               QList<TKeyDescr>& spans) {
    switch (rule.KeyDrawingType) {
    case dtBeginEnd:
        MatchBeginEnd(rule, scan, scanBase, spans);
        break;
    case dtBeginLineEnd:
        MatchBeginLineEnd(rule, scan, scanBase, spans);
        break;
    case dtKeyShow:
        MatchKeywords(rule, scan, scanBase, spans);
        break;
    case dtEventDraw:
        MatchEvent(rule, scanBase, view, spans);
        break;
    }
}

// For each character the span of highest kind wins, and a tie goes to the span added later.
// Neighbouring characters with the same colour, kind and keyword flag then merge. Example: 0..9 of
// kind 1 in red with 3..4 of kind 2 in blue gives runs 0..2 red, 3..4 blue and 5..9 red. Memory
// grows with the covered range.
QList<TKeyDescr> JoinSpans(const QList<TKeyDescr>& spans) {
    QList<TKeyDescr> runs;
    if (spans.isEmpty()) return runs;
    int low = spans.first().start, high = spans.first().end;
    for (const TKeyDescr& s : spans) {
        low = std::min(low, s.start);
        high = std::max(high, s.end);
    }
    std::vector<int> winner(size_t(high - low + 1), -1);
    for (int i = 0; i < spans.size(); ++i) {
        const TKeyDescr& s = spans[i];
        for (int c = s.start; c <= s.end; ++c) {
            int& w = winner[size_t(c - low)];
            if (w < 0 || s.kind >= spans[w].kind) w = i;
        }
    }
    for (int c = low; c <= high; ++c) {
        const int w = winner[size_t(c - low)];
        if (w < 0) continue;
        const TKeyDescr& s = spans[w];
        if (!runs.isEmpty()) {
            TKeyDescr& last = runs.last();
            if (last.end == c - 1 && last.color == s.color && last.kind == s.kind &&
                last.keyword == s.keyword) {
                last.end = c;
                continue;
            }
        }
        runs.append({c, c, s.color, s.kind, s.keyword});
    }
    return runs;
}

TColorPass ComputeColorRuns(QStringView text, const QList<TColorRule>& rules,
                            const TColorView& view) {
    TColorPass pass;
    // Only the first rule's KeyMaxHeight sets how many lines above firstLine are scanned.
    const int height = rules.isEmpty() ? 1 : std::max(1, rules.first().KeyMaxHeight);
    const int startLine = std::max(0, view.firstLine - height + 1);
    pass.scanStart = LineStart(text, startLine);
    // When the text has fewer lines than startLine, the pass is empty and both bounds sit at the
    // text's end.
    if (pass.scanStart < 0) {
        pass.scanStart = pass.scanEnd = int(text.size());
        return pass;
    }
    // A first partial line inside the view ends the scan at that line's start, excluding it.
    // Otherwise the scan runs to the end of lastLine, or to the text's end when that line does not
    // exist.
    const bool partial =
        view.firstPartialLine >= view.firstLine && view.firstPartialLine <= view.lastLine;
    if (partial) {
        pass.scanEnd = LineStart(text, view.firstPartialLine);
    } else {
        const int lastStart = LineStart(text, view.lastLine);
        pass.scanEnd = lastStart < 0 ? int(text.size()) : LineEnd(text, lastStart);
    }
    if (pass.scanEnd < pass.scanStart) pass.scanEnd = pass.scanStart;
    const QStringView scan = text.mid(pass.scanStart, pass.scanEnd - pass.scanStart);
    const int base = pass.scanStart;

    QList<TKeyDescr> spans;
    spans.reserve(100);
    // The order in which spans are collected matters only for ties of kind in JoinSpans.
    CollectHotSpots(scan, base, view.hotSpot, spans);
    if (view.acceptsTabs)
        for (int at = int(scan.indexOf(u'\t')); at >= 0; at = int(scan.indexOf(u'\t', at + 1)))
            AddSpan(spans, base + at, base + at, view.background, spankind::Tab);
    // With RedrawAlways, the caret's line from its start to the character before the caret gets a
    // span of kind 0 in the font colour, clipped to the scan. Example: a caret at 15 on a line
    // starting at 10 gives 10..14.
    if (view.redrawAlways) {
        const int caret = std::clamp(view.caret, 0, int(text.size()));
        const int lineStart = int(text.left(caret).lastIndexOf(u'\n')) + 1;
        AddSpan(spans, std::max(lineStart, pass.scanStart), std::min(caret, pass.scanEnd) - 1,
                view.fontColor, 0);
    }
    for (const TColorRule& rule : rules)
        if (rule.Enabled) MatchRule(rule, scan, base, view, spans);
    if (view.selLength > 0)
        AddSpan(spans, std::max(view.selStart, pass.scanStart),
                std::min(view.selStart + view.selLength, pass.scanEnd) - 1, view.background,
                spankind::Selection);
    pass.runs = JoinSpans(spans);
    return pass;
}

// Builds four rules: tags in red, comments and double-quoted strings in blue, and the keyword
// "&nbsp" in green. ZOrder rises with the index, so in an overlap the later rule wins, as a quoted
// string inside a tag shows blue.
QList<TColorRule> HtmlSourceRules() {
    QList<TColorRule> rules(4);
    const char* lists[] = {"<;>;Red", "<!--;-->;Blue", "\";\";Blue"};
    for (int i = 0; i < 3; ++i) {
        rules[i].ZOrder = i;
        rules[i].KeyDrawingType = dtBeginEnd;
        rules[i].KeyBegEndLst = {QString::fromLatin1(lists[i])};
        rules[i].KeyMaxHeight = i + 1;
    }
    rules[3].ZOrder = 3;
    rules[3].KeyDrawingType = dtKeyShow;
    rules[3].Keywords = {QStringLiteral("&nbsp")};
    rules[3].DefKeyColor = QColor(0, 128, 0);
    for (TColorRule& rule : rules)
        rule.Parse();
    return rules;
}

RecolourScope ScopeOfChange(int oldLines, int oldLength, int newLines, int newLength,
                            bool redrawAlways) {
    // Same test as described in TColorMemo::textChanged: one added character on an unchanged line
    // count means the caret line, anything else the view.
    if (redrawAlways) return RecolourScope::View;
    return oldLines == newLines && newLength == oldLength + 1 ? RecolourScope::CaretLine
                                                              : RecolourScope::View;
}

// A position is inside hot text when the next EndChar at or after it comes before the next
// BeginChar, or when the two characters are equal. The result is the text between the last
// BeginChar at or before the position and that EndChar. Example: in "see [doc] now" at 5, the
// close is 3 ahead and there is no open, so it returns "doc".
QString HotTextAt(QStringView line, int pos, const THotSpot& hot) {
    if (pos < 0 || pos >= line.size()) return {};
    const QStringView rest = line.mid(pos);
    const int close = int(rest.indexOf(hot.EndChar));
    const int open = int(rest.indexOf(hot.BeginChar));
    const bool over = close >= 0 && (hot.BeginChar == hot.EndChar || open < 0 || close < open);
    if (!over) return {};
    const int begin = int(line.left(pos + 1).lastIndexOf(hot.BeginChar));
    const int end = pos + close;
    return line.mid(begin + 1, end - begin - 1).toString();
}
