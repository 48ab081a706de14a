// The program's start with a home folder of 100,000 files against an empty one: when the
// window is shown, how long input waits while the folder is listed, and when the list is
// complete, against `LC_ALL=C ls -l` of the same folder in the same run.

#include "app/MainWindow.h"
#include "browser/FileList.h"
#include "browser/TreeSheet.h"
#include "platform/Host.h"

#include "BenchData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

/// The home folder given by the benchmark; settings and temp files in a folder of their own.
class BenchPaths : public platform::Paths {
public:
    QString home, own;
    QString settingsDir() const override { return own + "/config/"; }
    QString homeDir() const override { return home; }
    QString tempDir() const override { return own + "/temp/"; }
};

struct StartFigures {
    double shown = 0;     ///< construction until the window is shown and painted
    double listed = 0;    ///< construction until the home folder's list is complete
    double worstWait = 0; ///< longest wait of an input event while the list was being read
    int items = 0;
};

StartFigures timeStart(const QString& home) {
    QTemporaryDir own;
    BenchPaths paths;
    paths.home = home.endsWith('/') ? home : home + '/';
    paths.own = own.path();
    QDir().mkpath(paths.settingsDir());
    QDir().mkpath(paths.tempDir());
    platform::setPaths(&paths);

    StartFigures figures;
    QElapsedTimer clock;
    clock.start();
    {
        TKorMain window;
        window.CreateSecondaryWindows();
        TQuickFileList* list = window.TabTree->FileList;
        bool listed = !list->isListing();
        QObject::connect(list, &TQuickFileList::OnListed, &window, [&] {
            listed = true;
            figures.listed = clock.nsecsElapsed() / 1e9;
        });
        window.show();
        QApplication::processEvents();
        window.repaint();
        figures.shown = clock.nsecsElapsed() / 1e9;
        if (listed && figures.listed == 0) figures.listed = figures.shown;
        // A user's key press stands in as an event posted every few milliseconds: its wait
        // is the time from posting until the event loop runs it.
        while (!listed) {
            QElapsedTimer wait;
            wait.start();
            bool ran = false;
            QTimer::singleShot(0, &window, [&] {
                ran = true;
                figures.worstWait = std::max(figures.worstWait, wait.nsecsElapsed() / 1e9);
            });
            while (!ran)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        figures.items = list->itemCount();
    }
    platform::setPaths(nullptr);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString full = BenchData("flat100k", "make-flat100k",
                                   [](const QString& dir) { return QFileInfo(dir).isDir(); });
    const int files = int(QDir(full).entryList(QDir::Files | QDir::Hidden).size());
    if (files < 100000) {
        std::printf("start_flat100k: no data in %s\n", qPrintable(full));
        return 1;
    }
    QTemporaryDir empty;
    timeStart(empty.path()); // the first start loads icons, fonts and MIME data
    TimeLs(full);

    std::vector<double> emptyShown, fullShown, fullListed, waits, ls;
    int items = 0;
    for (int round = 0; round < kRounds; ++round) {
        emptyShown.push_back(timeStart(empty.path()).shown);
        ls.push_back(TimeLs(full));
        const StartFigures start = timeStart(full);
        fullShown.push_back(start.shown);
        fullListed.push_back(start.listed);
        waits.push_back(start.worstWait);
        items = start.items;
    }
    const double shownEmpty = Median(emptyShown), shownFull = Median(fullShown);
    const double listed = Median(fullListed), lsTime = Median(ls);
    const double wait = *std::max_element(waits.begin(), waits.end());
    ReportFigure("start_flat100k_shown",
                 QString::asprintf("window shown after %.3f s, %.3f s with an empty home, "
                                   "later by %.3f s",
                                   shownFull, shownEmpty, shownFull - shownEmpty),
                 "later by <= 0.200 s", shownFull - shownEmpty <= 0.2);
    ReportFigure(
        "start_flat100k_input_wait",
        QString::asprintf("longest wait of an input event while listing %.1f ms", wait * 1e3),
        "< 100 ms", wait < 0.1);
    ReportFigure("start_flat100k_listed",
                 QString::asprintf("%d items (mask *.*) of %d files listed after %.3f s; "
                                   "LC_ALL=C ls -l %.3f s; ratio %.2f",
                                   items, files, listed, lsTime, listed / lsTime),
                 "<= 1.00", listed / lsTime <= 1.0);
    return BenchExitCode();
}
