// The text page on large documents: loading 5 MB of plain text against
// QPlainTextEdit::setPlainText of the same text in the same run, Find of a word near the
// end of it, and loading 1 MB of RTF with mixed formatting.

#include "text/SearchDialog.h"
#include "text/TextPage.h"

#include "BenchData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QTextEdit>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;
// The upper bound in bytes on what is read from the shared text; it is then cut back to whole
// lines.
constexpr qsizetype kPlainSize = 5'000'000;
constexpr qsizetype kRtfSize = 1'000'000;
// The word that Find looks for and that grep counts. It is placed only once, in the last line.
const QByteArray kNeedle = "needleword";

// The first 5 MB (whole lines) of the shared 50 MB text, with a rare word in its last line.
QString plainFile() {
    // The 50 MB source counts as ready as soon as the file exists.
    const QString big = BenchData("text50m.txt", "make-text50m",
                                  [](const QString& file) { return QFileInfo::exists(file); });
    QFile source(big);
    if (!source.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = source.read(kPlainSize);
    // Cuts the bytes after the last '\n', so only whole lines are kept. With no newline at all,
    // lastIndexOf gives -1 and the array becomes empty.
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
    // Searching back from size - 2 skips the final newline and finds the one before the last line.
    // The needle and a space are inserted just after it. For "ab\ncd\n" that finds offset 2,
    // giving "ab\nneedleword cd\n".
    bytes.insert(bytes.lastIndexOf('\n', bytes.size() - 2) + 1, kNeedle + ' ');
    const QString path = BenchDataRoot() + "/text5m.txt";
    QFile out(path);
    // An empty path means failure, and the caller prints "no data".
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return {};
    return path;
}

// About 1 MB of RTF as word processors write it: font and colour tables, runs of bold,
// italic, underline, colours, two fonts and sizes, escaped characters, aligned and
// indented paragraphs, bullets.
QString rtfFile() {
    // A fixed seed, so every run writes the same RTF.
    QRandomGenerator random(4004);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\froman Liberation "
                     "Serif;}{\\f1\\fswiss DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;"
                     "\\red0\\green0\\blue255;}{\\*\\listtable{\\list{\\listlevel\\levelnfc23}"
                     "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\r\n";
    static const char* const words[] = {"alpha",        "beta", "gamma",     "delta", "caf\\'e9",
                                        "\\u8364\\'80", "word", "paragraph", "text",  "\\{x\\}"};
    static const char* const styles[] = {"\\b ",   "\\i ",        "\\ul ",   "\\cf1 ",
                                         "\\cf2 ", "\\f1\\fs24 ", "\\fs28 ", ""};
    static const char* const paragraphs[] = {"\\pard\\ql ", "\\pard\\qc ", "\\pard\\qr\\li720 ",
                                             "\\pard\\qj\\fi-360\\li720\\ri360 ",
                                             "\\pard\\ls1\\li720\\fi-360{\\listtext \\'95\\tab}"};
    // Paragraphs are added until at least kRtfSize bytes are written. The closing brace comes
    // after the loop, so the file ends slightly past 1 MB.
    while (rtf.size() < kRtfSize) {
        rtf += paragraphs[random.bounded(5)];
        // Each paragraph has 3 to 10 braced runs, and each run has 1 to 6 words. Style index 7 is
        // the empty string, which gives a run with no formatting.
        const int runs = 3 + random.bounded(8);
        for (int r = 0; r < runs; ++r) {
            rtf += '{';
            rtf += styles[random.bounded(8)];
            const int count = 1 + random.bounded(6);
            for (int w = 0; w < count; ++w) {
                rtf += words[random.bounded(10)];
                rtf += ' ';
            }
            rtf += '}';
        }
        rtf += "\\par\r\n";
    }
    rtf += '}';
    const QString path = BenchDataRoot() + "/text1m.rtf";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size()) return {};
    return path;
}

// `printer` is declared before `page`, so it is constructed first, and the address handed to
// TTextPage points at a live object. It is also destroyed after the page.
struct Page {
    QPrinter printer;
    TTextPage page{&printer};
    Page() {
        page.resize(800, 500);
        page.show();
        // Lets the window show before any timing starts.
        QApplication::processEvents();
    }
};

struct LoadFigures {
    double shown = 0; ///< the first screen laid out and painted
    double ready = 0; ///< every paragraph has its height: the scroll bar spans the document
    double rangeError = 0; ///< how far that range was from the whole layout's, in percent
};

// How far the scroll bar's range was from the one it gets once every paragraph is laid out:
// paragraphs not laid out yet count with an estimated height (one line in QPlainTextEdit).
double rangeError(QAbstractScrollArea& view, QTextDocument& document) {
    // The scroll range is read before anything forces layout. Asking each block for its bounding
    // rect then lays out every paragraph, and the event pass lets the scroll bar take the new
    // range. For example, 900 before and 1000 after gives 10%. A final range of 0 gives 0.
    const int range = view.verticalScrollBar()->maximum();
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        document.documentLayout()->blockBoundingRect(block);
    QApplication::processEvents();
    const int final = view.verticalScrollBar()->maximum();
    return final > 0 ? 100.0 * std::abs(final - range) / final : 0;
}

// Uses a fresh page for each call. "shown" covers loading, one event pass and a synchronous
// repaint. The pageCount call makes the document lay itself out in full, and "ready" is read from
// the same clock, so it includes "shown".
LoadFigures timeLoad(const QString& path) {
    Page page;
    LoadFigures figures;
    QElapsedTimer clock;
    clock.start();
    page.page.LoadDocument(path, QFileInfo(path).fileName(), QFileInfo(path).path());
    QApplication::processEvents();
    page.page.View->viewport()->repaint();
    figures.shown = clock.nsecsElapsed() / 1e9;
    page.page.View->document()->pageCount();
    figures.ready = clock.nsecsElapsed() / 1e9;
    figures.rangeError = rangeError(*page.page.View, *page.page.View->document());
    return figures;
}

// The same steps as timeLoad on a plain QPlainTextEdit. It gets text that was already read, so no
// file reading falls inside its times.
LoadFigures timePlainTextEdit(const QString& text) {
    QPlainTextEdit edit;
    edit.resize(800, 500);
    edit.show();
    QApplication::processEvents();
    LoadFigures figures;
    QElapsedTimer clock;
    clock.start();
    edit.setPlainText(text);
    QApplication::processEvents();
    edit.viewport()->repaint();
    figures.shown = clock.nsecsElapsed() / 1e9;
    edit.document()->pageCount();
    figures.ready = clock.nsecsElapsed() / 1e9;
    figures.rangeError = rangeError(edit, *edit.document());
    return figures;
}

// The wall time of grep counting the needle's lines, process start-up included. Its output is
// discarded.
double timeGrep(const QString& path) {
    QProcess grep;
    grep.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    grep.start("grep", {"-F", "-c", QString::fromLatin1(kNeedle), path});
    grep.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e9;
}

// One Find Next from the start of the document; the offset of the match, -1 for none.
double timeFind(Page& page, int& found) {
    // Every Find Next starts at the top, so each one searches the whole way down to the needle's
    // last line.
    page.page.View->moveCursor(QTextCursor::Start);
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    page.page.FindDialog->FindNextBut->click();
    QApplication::processEvents();
    const double ms = clock.nsecsElapsed() / 1e6;
    const QTextCursor cursor = page.page.View->textCursor();
    // The match's character offset in the document is selectionStart; with no selection, the
    // result is -1.
    found = cursor.hasSelection() ? cursor.selectionStart() : -1;
    return ms;
}

void benchPlain() {
    const QString path = plainFile();
    if (path.isEmpty()) {
        std::printf("text_load_5mb: no data\n");
        return;
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(file.readAll());
    // Line ends are folded to "\n" before QPlainTextEdit gets the text and before the needle's
    // expected offset is taken from it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::vector<double> shown, ready, plainShown, plainReady;
    std::vector<double> rangeErrors, plainRangeErrors;
    // Each round times a fresh QPlainTextEdit first, then a fresh page, so the two alternate under
    // the same machine load.
    for (int round = 0; round < kRounds; ++round) {
        const LoadFigures plain = timePlainTextEdit(text);
        plainShown.push_back(plain.shown);
        plainReady.push_back(plain.ready);
        plainRangeErrors.push_back(plain.rangeError);
        const LoadFigures load = timeLoad(path);
        shown.push_back(load.shown);
        ready.push_back(load.ready);
        rangeErrors.push_back(load.rangeError);
    }
    // Ratios of the medians. A page at 0.30 s against QPlainTextEdit at 0.25 s gives 1.2, which
    // fails the first-screen goal of at most 1.00.
    const double shownRatio = Median(shown) / Median(plainShown);
    const double readyRatio = Median(ready) / Median(plainReady);
    ReportFigure("text_load_5mb_first_screen",
                 QString::asprintf("page %.3f s, QPlainTextEdit %.3f s, ratio %.2f", Median(shown),
                                   Median(plainShown), shownRatio),
                 "<= 1.00", shownRatio <= 1.0);
    ReportFigure("text_load_5mb_ready",
                 QString::asprintf("page %.3f s, QPlainTextEdit %.3f s, ratio %.2f; scroll range "
                                   "off the full layout's by %.2f %% (QPlainTextEdit %.2f %%)",
                                   Median(ready), Median(plainReady), readyRatio,
                                   Median(rangeErrors), Median(plainRangeErrors)),
                 "<= 2.00, range no further off",
                 readyRatio <= 2.0 && Median(rangeErrors) <= Median(plainRangeErrors));

    // The first Find right after a fresh load, then more from the start.
    const int expected = int(text.indexOf(QString::fromLatin1(kNeedle)));
    // Each round loads the file into a new page, so the first find is the first one since loading.
    std::vector<double> firsts, finds, greps;
    bool right = true;
    for (int round = 0; round < kRounds; ++round) {
        Page page;
        page.page.LoadDocument(path, "text5m.txt", QString());
        QApplication::processEvents();
        page.page.FindDialog->FindEdit->setText(QString::fromLatin1(kNeedle));
        // grep is timed between the load and the finds.
        greps.push_back(timeGrep(path));
        int found = -1;
        firsts.push_back(timeFind(page, found));
        // `right` stays true only while every find, in every round, lands on the needle's offset
        // in the normalised text.
        right = right && found == expected;
        // A second search, again from the top, after the first one has already run.
        finds.push_back(timeFind(page, found));
        right = right && found == expected;
    }
    // grep's median is converted to milliseconds so it can be divided into the first find's time.
    const double first = Median(firsts), grep = Median(greps) * 1e3;
    // Met only when the first find takes under 100 ms and every find landed on the expected
    // offset.
    ReportFigure("text_find_5mb_first",
                 QString::asprintf("first Find Next after loading, to offset %d of %d: %.1f ms "
                                   "(%s); grep -F -c %.1f ms, ratio %.2f",
                                   expected, int(text.size()), first,
                                   right ? "found there" : "NOT found there", grep, first / grep),
                 "< 100 ms", first < 100 && right);
    ReportFigure("text_find_5mb",
                 QString::asprintf("Find Next from the start, median %.1f ms", Median(finds)),
                 "< 50 ms", Median(finds) < 50 && right);
}

// Each round loads the RTF into a fresh page. Only the "shown" time is used, and its median must
// stay under one second.
void benchRtf() {
    const QString path = rtfFile();
    if (path.isEmpty()) {
        std::printf("text_load_rtf_1mb: no data\n");
        return;
    }
    std::vector<double> loads;
    for (int round = 0; round < kRounds; ++round)
        loads.push_back(timeLoad(path).shown);
    ReportFigure("text_load_rtf_1mb",
                 QString::asprintf("%lld bytes %.3f s", QFileInfo(path).size(), Median(loads)),
                 "< 1 s", Median(loads) < 1);
}

} // namespace

// Runs the plain-text figures before the RTF one. The exit code is non-zero when any goal was
// missed.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchPlain();
    benchRtf();
    return BenchExitCode();
}
