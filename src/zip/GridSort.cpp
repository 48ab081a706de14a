/*
 * Chooses how a grid column sorts and returns its row order. Each cell is tried first as a number,
 * then as a date with an optional time, then as a bare time; the first reader that accepts every
 * cell of the column supplies numeric keys, and otherwise the cells compare as case-folded UTF-8
 * bytes. Dates and times are read against token lists built once from the system locale's short
 * formats and a few fixed ISO-style formats, kept in function-local statics, and GridDateTimeText
 * writes with the first of those formats.
 */
#include "zip/GridSort.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A short date or time format split into fields and literal text, read without QLocale's
// general parser: a sort looks at every cell of a 100,000-row column.
struct Token {
    // The format letter, with 'a' folded into 'A'; width is the length of its run.
    QChar field; // 0 for literal text
    int width = 0;
    QString literal;
};

std::vector<Token> tokenize(const QString& format) {
    std::vector<Token> tokens;
    // Runs of one letter make a field token, so 'dd.MM.yyyy' gives d2, '.', M2, '.', y4; quoted
    // text is literal and an unclosed quote runs to the end.
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format[i];
        if (QStringLiteral("dMyhHmsAa").contains(ch)) {
            qsizetype j = i;
            while (j < format.size() && format[j] == ch)
                ++j;
            tokens.push_back({ch == 'a' ? QChar('A') : ch, int(j - i), {}});
            i = j;
        } else if (ch == '\'') {
            const qsizetype end = format.indexOf('\'', i + 1);
            const QString text = format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            tokens.push_back({QChar(), 0, text});
            i = end < 0 ? format.size() : end + 1;
        } else {
            tokens.push_back({QChar(), 0, QString(ch)});
            ++i;
        }
    }
    return tokens;
}

struct Parsed {
    // Time fields default to 0, so a date alone reads as its midnight.
    int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0;
    int ampm = -1; // 0 am, 1 pm
    bool hasDate() const { return year >= 0 && month >= 0 && day >= 0; }
};

/// Month and day names of the system's locale, for formats that spell them out.
struct Names {
    QStringList shortMonths, longMonths, shortDays, longDays;
};

const Names& localeNames() {
    static const Names names = [] {
        Names n;
        const QLocale locale = QLocale::system();
        for (int month = 1; month <= 12; ++month) {
            n.shortMonths.append(locale.monthName(month, QLocale::ShortFormat));
            n.longMonths.append(locale.monthName(month, QLocale::LongFormat));
        }
        for (int day = 1; day <= 7; ++day) {
            n.shortDays.append(locale.dayName(day, QLocale::ShortFormat));
            n.longDays.append(locale.dayName(day, QLocale::LongFormat));
        }
        return n;
    }();
    return names;
}

// The 1-based index of the longest name the text continues with, 0 for none.
int readName(QStringView text, qsizetype& at, const QStringList& names) {
    int best = 0;
    qsizetype bestLength = 0;
    for (int i = 0; i < int(names.size()); ++i) {
        const QString& name = names[i];
        if (!name.isEmpty() && name.size() > bestLength &&
            text.mid(at).startsWith(name, Qt::CaseInsensitive)) {
            best = i + 1;
            bestLength = name.size();
        }
    }
    at += bestLength;
    return best;
}

bool readNumber(QStringView text, qsizetype& at, int maxDigits, int& value) {
    qsizetype start = at;
    value = 0;
    // Stops at maxDigits: '2024' against a two-digit field reads 20 and leaves 24 for the next
    // token.
    while (at < text.size() && at - start < maxDigits && text[at].isDigit()) {
        value = value * 10 + text[at].digitValue();
        ++at;
    }
    return at > start;
}

std::optional<Parsed> parseTokens(QStringView text, const std::vector<Token>& tokens) {
    Parsed parsed;
    qsizetype at = 0;
    for (const Token& token : tokens) {
        if (token.field.isNull()) {
            if (!text.mid(at).startsWith(token.literal)) return std::nullopt;
            at += token.literal.size();
            continue;
        }
        const char field = token.field.toLatin1();
        if (field == 'A') {
            const QStringView rest = text.mid(at);
            // The marker is always the two letters AM or PM, in any case, whatever the locale.
            if (rest.startsWith(u"AM", Qt::CaseInsensitive))
                parsed.ampm = 0;
            else if (rest.startsWith(u"PM", Qt::CaseInsensitive))
                parsed.ampm = 1;
            else
                return std::nullopt;
            at += 2;
            continue;
        }
        if (field == 'M' && token.width > 2) {
            const Names& names = localeNames();
            parsed.month =
                readName(text, at, token.width == 3 ? names.shortMonths : names.longMonths);
            if (parsed.month == 0) return std::nullopt;
            continue;
        }
        if (field == 'd' && token.width > 2) {
            const Names& names = localeNames();
            // Day names are only checked and skipped; the date comes from the numeric fields.
            if (readName(text, at, token.width == 3 ? names.shortDays : names.longDays) == 0)
                return std::nullopt;
            continue;
        }
        int value = 0;
        // yyyy takes up to 4 digits, shorter year runs and every other field up to 2.
        const int digits = field == 'y' ? (token.width >= 4 ? 4 : 2) : 2;
        if (!readNumber(text, at, digits, value)) return std::nullopt;
        switch (field) {
        case 'y':
            // Two-digit years pivot at 50: 49 gives 2049, 50 gives 1950.
            parsed.year = token.width >= 4 ? value : (value < 50 ? 2000 + value : 1900 + value);
            break;
        case 'M':
            parsed.month = value;
            break;
        case 'd':
            parsed.day = value;
            break;
        case 'h':
        case 'H':
            parsed.hour = value;
            break;
        case 'm':
            parsed.minute = value;
            break;
        case 's':
            parsed.second = value;
            break;
        default:
            return std::nullopt;
        }
    }
    // The whole trimmed text must be used, so '12:30x' fails.
    if (at != text.size()) return std::nullopt;
    if (parsed.ampm >= 0) {
        if (parsed.hour < 1 || parsed.hour > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12, 1 PM becomes 13.
        parsed.hour = parsed.hour % 12 + (parsed.ampm == 1 ? 12 : 0);
    }
    // Only ranges are checked here; whether the date exists is left to QDate in the caller.
    if (parsed.hour > 23 || parsed.minute > 59 || parsed.second > 59) return std::nullopt;
    return parsed;
}

QString widenedYear(QString format) {
    // A short format with two-digit years gets four, so 'dd/MM/yy' becomes 'dd/MM/yyyy' and
    // written dates keep the century.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString gridDateFormat() {
    return widenedYear(QLocale::system().dateFormat(QLocale::ShortFormat));
}

QString gridTimeFormat() {
    return QLocale::system().timeFormat(QLocale::ShortFormat);
}

struct Readers {
    std::vector<std::vector<Token>> dateTimes;
    std::vector<std::vector<Token>> times;
};

const Readers& readers() {
    static const Readers made = [] {
        Readers r;
        const QString date = gridDateFormat();
        const QString time = gridTimeFormat();
        // Tried in order, first match wins: the two-space form GridDateTimeText writes, one space,
        // the date alone, then the ISO forms.
        for (const QString& format :
             {date + "  " + time, date + " " + time, date, QStringLiteral("yyyy-MM-dd HH:mm:ss"),
              QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")})
            r.dateTimes.push_back(tokenize(format));
        for (const QString& format : {time, QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"),
                                      QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP")})
            r.times.push_back(tokenize(format));
        return r;
    }();
    return made;
}

// Seconds from a fixed origin, so that date-times and times compare as numbers.
std::optional<double> dateTimeValue(const QString& cell) {
    const QString text = cell.trimmed();
    for (const auto& tokens : readers().dateTimes) {
        const std::optional<Parsed> parsed = parseTokens(text, tokens);
        // A format that leaves a date field unset, or a date QDate rejects such as 31 February,
        // moves on to the next format.
        if (!parsed || !parsed->hasDate()) continue;
        const QDate date(parsed->year, parsed->month, parsed->day);
        if (!date.isValid()) continue;
        // Julian day times 86400 plus the seconds of the day, so moments compare across days:
        // 13:00 on day d gives d*86400 + 46800.
        return double(date.toJulianDay()) * 86400.0 + parsed->hour * 3600 + parsed->minute * 60 +
               parsed->second;
    }
    return std::nullopt;
}

std::optional<double> timeValue(const QString& cell) {
    const QString text = cell.trimmed();
    for (const auto& tokens : readers().times) {
        const std::optional<Parsed> parsed = parseTokens(text, tokens);
        if (parsed && !parsed->hasDate())
            return double(parsed->hour * 3600 + parsed->minute * 60 + parsed->second);
    }
    return std::nullopt;
}

std::optional<double> numberValue(const QString& cell) {
    bool ok = false;
    const double value = cell.trimmed().toDouble(&ok);
    // NaN is refused so that every numeric key compares consistently under <.
    if (!ok || std::isnan(value)) return std::nullopt;
    return value;
}

using Reader = std::optional<double> (*)(const QString&);

// Every cell's value, or nothing when one cell does not read.
std::optional<std::vector<double>> readAll(const QStringList& cells, Reader read) {
    std::vector<double> values;
    values.reserve(cells.size());
    for (const QString& cell : cells) {
        const std::optional<double> value = read(cell);
        // One cell that does not read rejects this reader for the whole column: a column with one
        // empty cell sorts as text.
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

QByteArray textKey(const QString& cell) {
    QByteArray key = cell.toUtf8();
    for (char& byte : key)
        if (byte >= 'a' && byte <= 'z') byte = char(byte - 'a' + 'A');
    return key;
}

template <class Key> QList<int> stableOrder(const std::vector<Key>& keys, bool descending) {
    QList<int> order(qsizetype(keys.size()));
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    // Descending swaps the comparison rather than reversing the result, so equal keys stay in row
    // order either way.
    if (descending)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[b] < keys[a]; });
    else
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[a] < keys[b]; });
    return order;
}

} // namespace

GridSortKind GridSortKindOf(const QStringList& cells) {
    // Same reader order as GridSortOrder, so the kind reported is the one the sort uses.
    if (readAll(cells, numberValue)) return GridSortKind::Numeric;
    if (readAll(cells, dateTimeValue)) return GridSortKind::DateTime;
    if (readAll(cells, timeValue)) return GridSortKind::Time;
    return GridSortKind::Text;
}

QList<int> GridSortOrder(const QStringList& cells, bool descending) {
    for (Reader read : {numberValue, dateTimeValue, timeValue})
        if (const auto values = readAll(cells, read)) return stableOrder(*values, descending);
    std::vector<QByteArray> keys;
    keys.reserve(cells.size());
    for (const QString& cell : cells)
        keys.push_back(textKey(cell));
    return stableOrder(keys, descending);
}

QString GridDateTimeText(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    // The two spaces match the format of the first date-time reader.
    return locale.toString(when.date(), gridDateFormat()) + "  " +
           locale.toString(when.time(), gridTimeFormat());
}
