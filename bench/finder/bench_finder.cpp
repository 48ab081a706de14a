// Scans the 500,000-file tree with the finder's scanner and compares the wall time with
// `find DIR -iname '*.txt'` (exclude mode) and with `find -iname '*.zip'` followed by
// `unzip -Z1` of each archive (include mode), all warm, in the same run.

#include "finder/TreeFind.h"

#include "BenchData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

double timeScan(const QString& dir, quint16 options, qsizetype& lines) {
    QElapsedTimer clock;
    clock.start();
    TTreeFind find;
    find.Options = options;
    find.FileSpec = QFile::encodeName(dir) + "/*.txt";
    // Progress reports are ignored and a stop is never asked for, so the scan runs to the end.
    find.OnScan = [](TTreeFind&, const QString&) {};
    find.StopRequested = [] { return false; };
    find.Execute();
    lines = find.Results.size();
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dir = BenchData("tree500k", "make-tree500k",
                                  [](const QString& d) { return QFileInfo(d).isDir(); });
    if (!QFileInfo(dir).isDir()) {
        std::printf("finder_tree500k: no data in %s\n", qPrintable(dir));
        return 1;
    }
    // The directory is put in single quotes because the commands go through the shell.
    const QString quoted = "'" + dir + "'";
    const QString findTxt = "find " + quoted + " -iname '*.txt'";
    const QString findZip = "find " + quoted + " -iname '*.zip' -exec unzip -Z1 {} \\;";
    qsizetype lines = 0;
    // One run of each side whose time is dropped, so the rounds start warm.
    TimeShell(findTxt);
    timeScan(dir, 0x0007, lines);

    const struct {
        quint16 options;
        const QString& tool;
        const char* figure;
        const char* toolName;
    } runs[] = {
        {0x0007, findTxt, "finder_tree500k_exclude", "find -iname '*.txt'"},
        {0x8007, findZip, "finder_tree500k_include", "find -iname '*.zip' with unzip -Z1 each"}};
    for (const auto& run : runs) {
        std::vector<double> ours, theirs;
        for (int round = 0; round < kRounds; ++round) {
            // find and our scan take turns within each round. The report uses lines from the last
            // scan of the run.
            theirs.push_back(TimeShell(run.tool));
            ours.push_back(timeScan(dir, run.options, lines));
        }
        const double us = Median(ours);
        const double them = Median(theirs);
        ReportFigure(run.figure,
                     QString::asprintf("%.3f s for %lld lines; %s %.3f s; ratio %.2f", us,
                                       qlonglong(lines), run.toolName, them, us / them),
                     "<= 1.30", us / them <= 1.3);
    }
    return BenchExitCode();
}
