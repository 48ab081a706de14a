// Lists the 100,000-file directory into a real file list (report view, sorted by name) and
// compares the wall time with `LC_ALL=C ls -l` on the same directory in the same run; then
// times re-sorting by each other column.

#include "browser/FileList.h"

#include "BenchData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

// Times one full listing. reread starts the listing, and the loop waits in the event loop until
// isListing turns false. One more processEvents pass then handles what the end of the listing
// posted, and repaint paints at once, so drawing the filled view counts in the figure.
double timeListing(TQuickFileList& list) {
    QElapsedTimer clock;
    clock.start();
    list.reread();
    while (list.isListing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    list.repaint();
    return clock.nsecsElapsed() / 1e9;
}

// Times a re-sort together with the repaint of the re-ordered view. The caller sets a different
// column first, so each timed call really switches the sort.
double timeSort(TQuickFileList& list, TSortColumn column) {
    QElapsedTimer clock;
    clock.start();
    list.setSortColumn(column);
    QCoreApplication::processEvents();
    list.repaint();
    return clock.nsecsElapsed() / 1e9;
}

QString dataDirectory() {
    return BenchData("flat100k", "make-flat100k",
                     [](const QString& dir) { return QFileInfo(dir).isDir(); });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = dataDirectory();
    const int files = int(QDir(dir).entryList(QDir::Files | QDir::Hidden).size());
    if (files < 100000) {
        std::printf("filelist_flat100k: no data in %s\n", qPrintable(dir));
        return 1;
    }

    // The list is shown at 800 by 600 so that each repaint has a real viewport to fill.
    TQuickFileList list;
    list.setViewStyle(vsReport);
    list.setFileTypes(ftArchive | ftReadonly | ftAll);
    list.resize(800, 600);
    list.show();
    // As in the program, which lists its start directory first: MIME data and icons loaded.
    QTemporaryDir warm;
    list.setDirectory(warm.path());
    list.setDirectory(dir);
    // One ls run whose time is dropped, so the timed rounds start after both sides have read the
    // directory once.
    TimeLs(dir);

    const struct {
        const char* mask;
        TViewStyle style;
        const char* figure;
    } listings[] = {{"*", vsReport, "filelist_flat100k_list"},
                    {"*", vsSmallIcon, "filelist_flat100k_list_smallicons"}};
    for (const auto& run : listings) {
        list.setMask(run.mask);
        list.setViewStyle(run.style);
        std::vector<double> listing, ls;
        // ls and our listing take turns in each round, so both meet the same cache state; the
        // figure is the median of the kRounds times.
        for (int round = 0; round < kRounds; ++round) {
            ls.push_back(TimeLs(dir));
            listing.push_back(timeListing(list));
        }
        const double ours = Median(listing);
        const double theirs = Median(ls);
        ReportFigure(run.figure,
                     QString::asprintf("%.3f s for %d items (mask %s); LC_ALL=C ls -l %.3f s "
                                       "for %d; ratio %.2f",
                                       ours, list.itemCount(), run.mask, theirs, files,
                                       ours / theirs),
                     "<= 1.50", ours / theirs <= 1.5);
    }
    // The mask and view are set back for the sort timings, and the wait lets any listing still
    // running end first.
    list.setMask("*.*");
    list.setViewStyle(vsReport);
    while (list.isListing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    const struct {
        TSortColumn column;
        const char* name;
    } columns[] = {{clSize, "size"}, {clType, "type"}, {clDate, "modified"}, {clName, "name"}};
    for (const auto& c : columns) {
        std::vector<double> sorts;
        for (int round = 0; round < kRounds; ++round) {
            // Switches to another column without timing it: clSize before the name column, clName
            // before the others. For clType, for example, the list goes to name and then the timed
            // call sorts by type.
            list.setSortColumn(c.column == clName ? clSize : clName);
            sorts.push_back(timeSort(list, c.column));
        }
        const double sort = Median(sorts);
        ReportFigure(qPrintable(QStringLiteral("filelist_flat100k_resort_") + c.name),
                     QString::asprintf("%.3f s", sort), "< 0.300 s", sort < 0.3);
    }
    return BenchExitCode();
}
