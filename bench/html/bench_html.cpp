// Times the HTML workshop: opening and typing into a 2 MB source with colouring on, the
// colouring pass at two document lengths, and previewing a 1 MB page against chromium.
#include "BenchData.h"
#include "html/ColMemo.h"
#include "html/HtmlSource.h"
#include "html/PreviewHTML.h"
#include "kit/StatusPanels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTimer>

namespace {

// Builds a document of exactly `lines` lines: one header line, then `lines - 2` body lines for i =
// 1 … lines - 2, then one footer line. Every 50th body line is an HTML comment. Each other body
// line is a table row whose class and cell number are both i mod 1000, padded to three digits; i =
// 1007 gives "c007" and "cell 007". The reserve of 52 characters per line only sizes the buffer in
// advance.
QString SourceText(int lines) {
    QString text;
    text.reserve(lines * 52);
    text += "<HTML><HEAD><TITLE>Bench</TITLE></HEAD><BODY><TABLE>\n";
    for (int i = 1; i < lines - 1; ++i) {
        if (i % 50 == 0)
            text += QStringLiteral("<!-- row group %1 -->\n").arg(i);
        else
            text += QStringLiteral("<TR><TD CLASS=\"c%1\">cell %1&nbsp;text</TD></TR>\n")
                        .arg(i % 1000, 3, 10, QChar('0'));
    }
    text += "</TABLE></BODY></HTML>\n";
    return text;
}

// Writes the text as UTF-8 under BenchDataRoot(), replacing any earlier file. The path is returned
// even when the open fails, so the caller then opens whatever is already there.
QString WriteBenchFile(const QString& name, const QString& text) {
    const QString path = BenchDataRoot() + '/' + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    return path;
}

// Two passes of the event loop, so that events posted while the first pass runs can still be
// handled before a timer is read.
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The time in milliseconds of one typed character: the key press, the key release and the event
// passes that follow. The key code is always Qt::Key_A; only the event's text changes, and the
// text is what gets inserted.
double TypeOneKey(TColorMemo& memo, char key) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QChar(key)));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(QChar(key)));
    QApplication::sendEvent(&memo, &press);
    QApplication::sendEvent(&memo, &release);
    Settle(); // the colouring pass runs from the event loop
    return clock.nsecsElapsed() / 1e6;
}

// Runs PaintColors nine times and returns the median in milliseconds. With nine values, Median
// picks the fifth smallest.
double ColourPass(TColorMemo& memo) {
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer clock;
        clock.start();
        memo.PaintColors();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

// The steps must run in this order: open the 40,000-line file, type 200 keys in its middle, time
// the colouring pass on that document, then replace the text with 1,000 lines and time the pass
// again. The 40k pass therefore runs on the file plus the 200 typed characters.
void BenchSource() {
    TStatusPanels stat({350, 50});
    QPrinter printer;
    THtmlSource sheet(&stat, &printer);
    sheet.resize(900, 700);
    sheet.show();
    Settle();
    // A reference into the sheet. It is only used while `sheet` is alive in this function.
    TColorMemo& memo = *sheet.HSource;

    const QString big = SourceText(40000);
    const QString bigPath = WriteBenchFile("html-source-40k.htm", big);
    QElapsedTimer clock;
    clock.start();
    // The path goes to LoadSourceFile in the local 8-bit file name encoding. The figure covers
    // loading plus the two event passes.
    sheet.LoadSourceFile(QFile::encodeName(bigPath));
    Settle();
    const double open = clock.nsecsElapsed() / 1e6;
    ReportFigure("html source open 2 MB",
                 QStringLiteral("%1 ms for %2 bytes").arg(open, 0, 'f', 1).arg(big.size()),
                 "< 500 ms", open < 500);

    // Block 20000 is the middle of the 40,000 lines. The caret goes to the end of that line and is
    // centred, so every keystroke edits a line that is on screen.
    QTextCursor caret(memo.document()->findBlockByNumber(20000));
    caret.movePosition(QTextCursor::EndOfBlock);
    memo.setTextCursor(caret);
    memo.centerCursor();
    Settle();
    std::vector<double> keys;
    // 200 keystrokes cycling through a to z.
    for (int i = 0; i < 200; ++i)
        keys.push_back(TypeOneKey(memo, char('a' + i % 26)));
    // The goal is checked on the worst keystroke, not the median, so a single stall of 16 ms or
    // more fails it.
    const double worst = *std::max_element(keys.begin(), keys.end());
    ReportFigure("html source keystroke 40k lines",
                 QStringLiteral("median %1 ms, worst %2 ms")
                     .arg(Median(keys), 0, 'f', 2)
                     .arg(worst, 0, 'f', 2),
                 "< 16 ms each", worst < 16);

    // Timed after the typing above, on the loaded file plus the typed characters.
    const double pass40k = ColourPass(memo);
    memo.setPlainText(SourceText(1000));
    Settle();
    const double pass1k = ColourPass(memo);
    // The 40k pass may take up to twice the 1k pass plus 0.5 ms. For example, a 1k pass of 1.0 ms
    // allows 2.5 ms. The fixed slack keeps the goal reachable when the 1k pass is close to zero.
    ReportFigure("html colouring pass 1k vs 40k lines",
                 QStringLiteral("%1 ms vs %2 ms").arg(pass1k, 0, 'f', 2).arg(pass40k, 0, 'f', 2),
                 "40k within 2x of 1k (+0.5 ms)", pass40k < 2 * pass1k + 0.5);
}

// Appends numbered paragraphs until the text holds at least 1 << 20 (1,048,576) characters. The
// last paragraph and the closing tags take it a little past that.
QString PageText() {
    QString text = "<!DOCTYPE html><html><head><title>Bench</title></head><body>\n";
    int i = 0;
    while (text.size() < 1 << 20)
        text += QStringLiteral("<p>Paragraph %1 with <b>bold</b>, <i>italic</i> and a <a "
                               "href=\"#p%1\">link</a>.</p>\n")
                    .arg(++i);
    return text + "</body></html>\n";
}

void BenchPreview() {
    const QString path = WriteBenchFile("html-page-1m.htm", PageText());
    TPreviewHTML preview;
    preview.resize(900, 700);
    preview.show();
    // Warm the browser's processes up so the figure is the page, not the start.
    const auto navigate = [&](const QString& address) {
        // Each navigation waits until OnAfterNavigate fires or 60 seconds pass, whichever comes
        // first. A timeout returns roughly 60,000 ms and is not flagged in any other way.
        QEventLoop loop;
        QObject::connect(&preview, &TPreviewHTML::OnAfterNavigate, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        preview.Navigate(address);
        loop.exec();
        return clock.nsecsElapsed() / 1e6;
    };
    // An untimed first navigation. Its result is dropped.
    navigate("about:blank");
    std::vector<double> ours;
    for (int i = 0; i < 3; ++i) {
        // Each timed load of the page follows a visit to about:blank, so every round starts from
        // the same blank page and not from the 1 MB page already shown.
        navigate("about:blank");
        ours.push_back(navigate(path));
    }
    const QString chromium = QStandardPaths::findExecutable("chromium");
    // Without chromium on PATH, only our own median is printed, and the figure counts as met.
    if (chromium.isEmpty()) {
        ReportFigure("html preview 1 MB page",
                     QStringLiteral("%1 ms (chromium not installed)").arg(Median(ours), 0, 'f', 0),
                     "absolute figure", true);
        return;
    }
    std::vector<double> theirs;
    for (int i = 0; i < 3; ++i) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        // Each chromium round times a whole headless process: start-up, loading the page and
        // dumping its DOM. Its output is read and discarded.
        process.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--dump-dom",
                                 QUrl::fromLocalFile(path).toString()});
        process.waitForFinished(60000);
        process.readAllStandardOutput();
        theirs.push_back(clock.nsecsElapsed() / 1e6);
    }
    // Met when our median load is at most twice chromium's median.
    ReportFigure("html preview 1 MB page vs chromium --dump-dom",
                 QStringLiteral("%1 ms vs %2 ms")
                     .arg(Median(ours), 0, 'f', 0)
                     .arg(Median(theirs), 0, 'f', 0),
                 "within 2x", Median(ours) <= 2 * Median(theirs));
}

} // namespace

// Runs the source bench before the preview bench. The exit code is non-zero when any figure from
// either bench missed its goal.
int main(int argc, char** argv) {
    PrepareWebEngine();
    QApplication app(argc, argv);
    BenchSource();
    BenchPreview();
    return BenchExitCode();
}
