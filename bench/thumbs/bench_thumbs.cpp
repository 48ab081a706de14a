// A page of nine 12-megapixel JPEG thumbnails on the Thumbs sheet, from the click to all
// nine painted, against vipsthumbnail making the same nine thumbnails and djpeg decoding
// the nine at full size; then paging back to a page already seen, and the peak memory while
// paging through 100 photos.

#include "kit/GradientPanel.h"
#include "thumbs/ThumbPage.h"

#include "BenchData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 5;

// The median of kRounds runs; processor-time deltas are divided by the same kRounds below, so
// every figure is per round.
double Time(const std::function<void()>& work) {
    return MedianSeconds(kRounds, work);
}

// Blocks with no time limit until the tool exits. The result is true only for a normal exit with
// code 0; any other outcome prints the tool's standard error and returns false.
bool Run(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(-1);
    if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0) return true;
    std::printf("%s failed: %s\n", qPrintable(program), tool.readAllStandardError().constData());
    return false;
}

/// The sheet over a folder's JPEG files, with 170 x 140 slots.
struct Sheet {
    // The page reads the names back through callbacks that capture this, so the Sheet, which owns
    // the page, must not be copied or moved while the page lives.
    explicit Sheet(const QString& directory) : folder(directory) {
        names = QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
        page = std::make_unique<TThumbPage>(ThumbEntries{
            .count = [this] { return int(names.size()); },
            .name = [this](int i) { return names.at(i); },
            .rawName = [this](int i) { return QFile::encodeName(names.at(i)); },
            .directory = [this] { return folder; },
            .rawDirectory = [this] { return QFile::encodeName(folder); },
            .listing = [] { return false; },
        });
        // Room for three 170-pixel columns and three 140-pixel rows plus 16 pixels each way: 526
        // wide, and 436 plus the tool bar tall.
        page->resize(3 * 170 + 16, 3 * 140 + 16 + page->ThumbToolBar->height());
        page->show();
    }
    /// Runs a command of the sheet and waits until every slot is painted.
    void untilPainted(const std::function<void()>& command) {
        command();
        // The loop sleeps until events arrive rather than spinning, so the wait itself adds little
        // processor time.
        while (page->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // A synchronous repaint, so the measured time includes painting the slots and not only
        // loading them.
        page->ThumbPanel->repaint();
    }
    QString folder;
    QStringList names;
    std::unique_ptr<TThumbPage> page;
};

/// Processor seconds of this process, or of its finished children.
double CpuSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    // Seconds and microseconds are summed separately: 1 s 600000 us of user time and 0 s 500000 us
    // of system time give 1 + 1.1 = 2.1 s. RUSAGE_CHILDREN counts only children that have ended
    // and been waited for.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes. It is a high-water
    // mark since the start of the process, so it also covers the first measurements.
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built, because the platform is chosen at construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = BenchPhotos();
    // The trailing slash matters because paths are made by plain concatenation below.
    Sheet sheet(folder + '/');
    if (sheet.names.size() != 9) {
        std::printf("expected nine photos in %s\n", qPrintable(folder));
        return 1;
    }
    // Waiting for exposure keeps the window's first show out of the timed rounds.
    if (!QTest::qWaitForWindowExposed(sheet.page.get())) return 1;
    QStringList paths;
    for (const QString& name : sheet.names)
        paths << sheet.folder + name;

    // Each round starts without kept thumbnails, as after a directory change.
    // The machine is shared: the processor time tells what the wall time would be alone.
    const double cpuBefore = CpuSeconds();
    const double ours = Time([&] {
        sheet.page->DirectoryChanged(QFile::encodeName(sheet.folder), false);
        sheet.untilPainted([&] { sheet.page->ThumbButClick(); });
    });
    // This is all of this process's processor time over the five rounds, not only the page's own
    // work.
    const double oursCpu = (CpuSeconds() - cpuBefore) / kRounds;
    QTemporaryDir out;
    double childCpu = CpuSeconds(RUSAGE_CHILDREN);
    // Returns the children's processor time per round since the previous call and moves the
    // baseline forward, so vipsthumbnail and djpeg are each charged only for their own processes.
    const auto childCpuPerRound = [&childCpu] {
        const double now = CpuSeconds(RUSAGE_CHILDREN);
        const double spent = (now - childCpu) / kRounds;
        childCpu = now;
        return spent;
    };
    // vipsthumbnail handles all nine photos in one process.
    const double vips = Time([&] {
        Run("vipsthumbnail", QStringList(paths) << "--size"
                                                << "170x140"
                                                << "-o" << out.filePath("%s.jpg"));
    });
    const double vipsCpu = childCpuPerRound();
    // djpeg runs once per photo, so this figure includes nine process starts.
    const double djpeg = Time([&] {
        for (const QString& path : paths)
            Run("djpeg", {"-outfile", "/dev/null", path});
    });
    const double djpegCpu = childCpuPerRound();
    struct Tool {
        const char* figure;
        const char* name;
        double seconds;
        double cpu;
        // The allowed ratio: against vipsthumbnail the page passes when it takes at most 1.5 times
        // as long; against djpeg it must take no more than half as long as decoding the nine at
        // full size.
        double goal;
    };
    for (const Tool& tool :
         {Tool{"thumbs_page_of_nine_12mp_vs_vipsthumbnail", "vipsthumbnail", vips, vipsCpu, 1.5},
          Tool{"thumbs_page_of_nine_12mp_vs_djpeg", "djpeg of the nine", djpeg, djpegCpu, 0.5}})
        ReportFigure(tool.figure,
                     QString("%1 s (processor %2 s), %3 %4 s (processor %5 s), ratio %6")
                         .arg(ours, 0, 'f', 3)
                         .arg(oursCpu, 0, 'f', 3)
                         .arg(tool.name)
                         .arg(tool.seconds, 0, 'f', 3)
                         .arg(tool.cpu, 0, 'f', 3)
                         .arg(ours / tool.seconds, 0, 'f', 2),
                     QString("<= %1").arg(tool.goal), ours <= tool.goal * tool.seconds);

    // 100 photos: the nine again and again under their own names.
    QTemporaryDir hundred(BenchDataRoot() + "/thumbs100-XXXXXX");
    // Zero-padded to three digits so name order follows i; p010 links to paths[1], because 10 % 9
    // = 1.
    for (int i = 0; i < 100; ++i)
        QFile::link(paths[i % 9], hundred.filePath(QString("p%1.jpg").arg(i, 3, 10, QChar('0'))));
    Sheet many(hundred.path() + '/');
    many.untilPainted([&] { many.page->ThumbButClick(); });
    // Moves to page two first, so that the timed Prev click returns to a page already seen.
    many.untilPainted([&] { many.page->TNextBut->click(); });
    std::vector<double> back;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        many.untilPainted([&] { many.page->TPrevBut->click(); });
        back.push_back(clock.nsecsElapsed() / 1e6);
        // The Next click is not timed; it only restores page two for the next round.
        many.untilPainted([&] { many.page->TNextBut->click(); });
    }
    const double backMs = Median(back);
    ReportFigure("thumbs_paging_to_a_seen_page", QString("%1 ms").arg(backMs, 0, 'f', 1), "< 50 ms",
                 backMs < 50);
    many.untilPainted([&] { many.page->TFirstBut->click(); });
    // Visits every page until Next is disabled, so the peak covers paging through all 100 photos.
    while (many.page->TNextBut->isEnabled())
        many.untilPainted([&] { many.page->TNextBut->click(); });
    const double peak = PeakMegabytes();
    ReportFigure("thumbs_peak_memory_paging_100_photos",
                 QString("%1 MB (whole process, page %2 of %3)")
                     .arg(peak, 0, 'f', 0)
                     .arg(many.page->SpinEdit1->value())
                     .arg(many.page->TMaxPageLabel->text().mid(3)),
                 "< 200 MB", peak < 200);
    return BenchExitCode();
}
