// Fills the finder's result list with 100,000 lines (sorting them), shows it, and scrolls
// it page by page; each figure is the wall time of the real window doing it.

#include "finder/FindForm.h"
#include "finder/FinderHost.h"

#include "BenchData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QRandomGenerator>
#include <QScrollBar>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr int kLines = 100000;

// Every host call is a no-op and the file list is never held, so the form runs with nothing else
// of the program behind it.
class IdleHost : public TFinderHost {
public:
    void setTreeDirectory(const QByteArray&) override {}
    void rereadFileList() override {}
    void askSaveBeforeView() override {}
    bool fileListHeld() const override { return false; }
    void view(const ViewedFile&, std::optional<ViewerSheet>) override {}
    void deleteFile(const QByteArray&) override {}
    void showProperties(const QByteArray&) override {}
};

QList<QByteArray> makeLines() {
    // The fixed seed 4404 gives the same lines on every run. Every tenth line, from i = 0, takes a
    // tab-separated form, e.g. i = 10 gives "entry_10.txt", a tab, then the path with ".zip"
    // added.
    QRandomGenerator random(4404);
    QList<QByteArray> lines;
    for (int i = 0; i < kLines; ++i) {
        QByteArray line = "/data/" + QByteArray::number(random.bounded(5000)) + "/Item_" +
                          QByteArray::number(random.generate()) + ".txt";
        if (i % 10 == 0) line = "entry_" + QByteArray::number(i) + ".txt\t" + line + ".zip";
        lines << line;
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    IdleHost host;
    TfFindForm form(host);
    form.show();
    QCoreApplication::processEvents();
    const QList<QByteArray> lines = makeLines();

    std::vector<double> fills, scrolls;
    for (int round = 0; round < kRounds; ++round) {
        // Clearing the list and handling the events that follow before the clock starts makes each
        // round fill from empty.
        form.results().clear();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        form.results().setLines(lines);
        // repaint paints at once, so the fill figure includes drawing the first screen.
        form.ListBox1->repaint();
        fills.push_back(clock.nsecsElapsed() / 1e9);

        QScrollBar* bar = form.ListBox1->verticalScrollBar();
        clock.restart();
        for (int page = 0; page < 200; ++page) {
            // QScrollBar clamps setValue to its maximum, so a page past the end leaves the value
            // unchanged.
            bar->setValue(bar->value() + bar->pageStep());
            form.ListBox1->repaint();
        }
        // The per-page time is the total over 200 pages; after the median it is multiplied by 1000
        // to give milliseconds, checked against 16 ms.
        scrolls.push_back(clock.nsecsElapsed() / 1e9 / 200);
    }
    const double fill = Median(fills), scroll = Median(scrolls) * 1000;
    ReportFigure(
        "finder_list100k_fill",
        QString::asprintf("%.3f s for %d lines, sorted and shown", fill, form.results().count()),
        "< 0.500 s", fill < 0.5);
    ReportFigure("finder_list100k_scroll", QString::asprintf("%.2f ms per page", scroll), "< 16 ms",
                 scroll < 16);
    return BenchExitCode();
}
