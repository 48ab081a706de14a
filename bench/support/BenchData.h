#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

/// The middle of the timings: one slow round (a cache miss, the other core busy) does not
/// move it.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The folder the shared data scripts write to ($KORVANE_BENCH_DATA), made when missing.
inline QString BenchDataRoot() {
    const QString root = qEnvironmentVariable("KORVANE_BENCH_DATA", "/tmp/korvane-bench");
    QDir().mkpath(root);
    return root;
}

/// The path of a data set under the root; when ready() says it is not there yet, the shared
/// script makes it. The script runs through its own #! line: the python3 first on PATH may
/// lack numpy.
inline QString BenchData(const QString& name, const QString& script,
                         const std::function<bool(const QString&)>& ready) {
    const QString path = BenchDataRoot() + '/' + name;
    if (!ready(path)) {
        std::printf("making %s ...\n", qPrintable(path));
        std::fflush(stdout);
        QProcess::execute(QString(KORVANE_BENCH_SCRIPTS) + '/' + script, {path});
    }
    return path;
}

/// The median of `rounds` runs of `work`, in seconds.
inline double MedianSeconds(int rounds, const std::function<void()>& work) {
    std::vector<double> seconds;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        seconds.push_back(clock.nsecsElapsed() / 1e9);
    }
    return Median(seconds);
}

/// The folder of nine 4000 x 3000 JPEG photos and photo01.bmp, made when missing.
inline QString BenchPhotos() {
    return BenchData("photos", "make-photos", [](const QString& folder) {
        return QFileInfo(folder + "/photo01.bmp").size() > 30'000'000 &&
               QFileInfo::exists(folder + "/photo09.jpg");
    });
}

/// The wall time of a shell command, its output dropped.
inline double TimeShell(const QString& command) {
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    shell.start("sh", {"-c", command});
    shell.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e9;
}

/// The wall time of `LC_ALL=C ls -l` of a folder, the anchor of the listing figures.
inline double TimeLs(const QString& directory) {
    return TimeShell("LC_ALL=C ls -l '" + directory + "'");
}

/// Goals missed so far in this program.
inline int& MissedGoals() {
    static int missed = 0;
    return missed;
}

/// Prints one figure with its goal and the verdict "ok" or "MISSED":
///   <name>: <figures>; goal <goal>: ok
inline void ReportFigure(const char* name, const QString& figures, const QString& goal, bool met) {
    std::printf("%s: %s; goal %s: %s\n", name, qPrintable(figures), qPrintable(goal),
                met ? "ok" : "MISSED");
    std::fflush(stdout);
    if (!met) ++MissedGoals();
}

/// The program's exit code: non-zero when any goal was missed.
inline int BenchExitCode() {
    return MissedGoals() == 0 ? 0 : 1;
}
