// The file operation against the shell's tools on the same data in the same run: copying
// the 1 GiB file, copying and moving 10,000 small files, deleting them to the trash.
// Every copy of ours is on the device when it is done, so besides plain `cp` the anchor
// is also `cp` followed by `sync` of what it wrote, the same promise.

#include "fileops/FileOperation.h"

#include "BenchData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr int kSmallFiles = 10000;

// Wall time of one call of work, in seconds; failures inside work are still counted in the time.
double time(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

// A nonzero exit status is only printed, so a failing tool still gives a time and the run goes on.
void run(const QString& program, const QStringList& arguments) {
    if (QProcess::execute(program, arguments) != 0) std::printf("%s failed\n", qPrintable(program));
}

// Empties a folder by removing it with everything in it and making it again, so each timed step
// starts from the same empty target.
void fresh(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// Runs one operation quietly. Paths are turned into raw file-name bytes with QFile::encodeName,
// and undo is asked for only when deleting, which the trash test needs. The result is Execute's
// success flag.
bool execute(TFileOpMode mode, const QStringList& sources, const QString& destination) {
    TFileOperation operation;
    operation.setMode(mode);
    operation.setOptions(mode == foDelete ? TFileOpFlags(fofAllowUndo) : TFileOpFlags());
    QList<QByteArray> raw;
    for (const QString& source : sources)
        raw.append(QFile::encodeName(source));
    operation.setSources(raw);
    operation.setRawDestination(QFile::encodeName(destination));
    TQuietFeedback feedback;
    return operation.Execute(feedback);
}

// The fixed seed 11 gives the same sizes on every run: 512 plus a number below 7680, so 512 to
// 8191 bytes. Names are padded to five digits, e.g. file00042.dat. Writing stops at the first file
// that cannot be opened, so the caller checks the count.
QStringList makeSmallFiles(const QString& folder) {
    fresh(folder);
    QRandomGenerator random(11);
    QStringList files;
    for (int i = 0; i < kSmallFiles; ++i) {
        const QString path = QStringLiteral("%1/file%2.dat").arg(folder).arg(i, 5, 10, QChar('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) break;
        file.write(QByteArray(512 + int(random.bounded(7680)), char('a' + i % 26)));
        files.append(path);
    }
    return files;
}

// Maps each path to the same file name in another folder, e.g. small/file00001.dat with folder
// small-target gives small-target/file00001.dat.
QStringList in(const QString& folder, const QStringList& files) {
    QStringList moved;
    for (const QString& file : files)
        moved.append(folder + '/' + QFileInfo(file).fileName());
    return moved;
}

// The ratio is median ours over median theirs, and it passes when it is at most goal; a goal of
// 1.5 is shown as "<= 1.50".
void report(const char* name, const char* what, const std::vector<double>& ours, const char* tool,
            const std::vector<double>& theirs, double goal) {
    const double us = Median(ours), them = Median(theirs);
    ReportFigure(
        name,
        QString::asprintf("%s %.3f s; %s %.3f s; ratio %.2f", what, us, tool, them, us / them),
        QString::asprintf("<= %.2f", goal), us / them <= goal);
}

void benchBigCopy(const QString& work) {
    // The data is accepted only at exactly 2^30 = 1073741824 bytes.
    const QString big = BenchData("big1g.bin", "make-big1g", [](const QString& file) {
        return QFileInfo(file).size() == (qint64(1) << 30);
    });
    const QString target = work + "/big-target";
    std::vector<double> ours, cp, cpSync;
    // Each round runs plain cp, cp with sync of the copied file, then ours, each one into a
    // freshly emptied target.
    for (int round = 0; round < kRounds; ++round) {
        fresh(target);
        cp.push_back(time([&] { run("cp", {big, target + "/"}); }));
        fresh(target);
        cpSync.push_back(time([&] {
            run("cp", {big, target + "/"});
            run("sync", {target + "/big1g.bin"});
        }));
        fresh(target);
        ours.push_back(time([&] {
            if (!execute(foCopy, {big}, target)) std::printf("copy failed\n");
        }));
    }
    fresh(target);
    const double ratio = Median(ours) / Median(cp);
    // The figure that passes or fails is measured against cp with sync, the same promise; the
    // plain cp ratio is printed only.
    report("fileops_copy_1g", "copy", ours, "cp + sync", cpSync, 1.1);
    std::printf("    (plain cp without sync %.3f s; ratio to it %.2f)\n", Median(cp), ratio);
}

void benchSmallFiles(const QString& work) {
    const QString source = work + "/small";
    const QString target = work + "/small-target";
    const QStringList files = makeSmallFiles(source);
    if (files.size() != kSmallFiles) {
        std::printf("fileops_small: cannot make the files\n");
        return;
    }
    std::vector<double> ours, cp, cpSync;
    for (int round = 0; round < kRounds; ++round) {
        fresh(target);
        cp.push_back(time([&] { run("cp", QStringList{"-p", "-t", target} + files); }));
        fresh(target);
        cpSync.push_back(time([&] {
            run("cp", QStringList{"-p", "-t", target} + files);
            // sync -f flushes the whole file system that holds the target.
            run("sync", {"-f", target});
        }));
        fresh(target);
        ours.push_back(time([&] {
            if (!execute(foCopy, files, target)) std::printf("copy failed\n");
        }));
    }
    report("fileops_copy_10k", "copy", ours, "cp -p + sync -f", cpSync, 1.5);
    std::printf("    (plain cp -p without sync %.3f s; ratio to it %.2f)\n", Median(cp),
                Median(ours) / Median(cp));

    // Moves within the file system, there and back.
    std::vector<double> moves, mv;
    for (int round = 0; round < kRounds; ++round) {
        fresh(target);
        mv.push_back(time([&] { run("mv", QStringList{"-t", target} + files); }));
        // The untimed mv back puts every file into source again before our move, which is timed
        // next.
        run("mv", QStringList{"-t", source} + in(target, files));
        moves.push_back(time([&] {
            if (!execute(foMove, files, target)) std::printf("move failed\n");
        }));
        run("mv", QStringList{"-t", source} + in(target, files));
    }
    report("fileops_move_10k", "move", moves, "mv", mv, 1.5);

    // To the trash (one under the benchmark's folder) against mv into one folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(work + "/data"));
    std::vector<double> trash, mvOne;
    for (int round = 0; round < kRounds; ++round) {
        fresh(work + "/data");
        fresh(target);
        mvOne.push_back(time([&] { run("mv", QStringList{"-t", target} + files); }));
        run("mv", QStringList{"-t", source} + in(target, files));
        trash.push_back(time([&] {
            if (!execute(foDelete, files, QString())) std::printf("delete failed\n");
        }));
        // Files are taken back out of Trash/files by their original names, so the next round
        // deletes the same set.
        run("mv", QStringList{"-t", source} + in(work + "/data/Trash/files", files));
    }
    report("fileops_trash_10k", "delete to the trash", trash, "mv into one folder", mvOne, 3.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString work = BenchDataRoot() + "/fileops-work";
    // The work folder is emptied at the start as well as removed at the end, so files left by an
    // interrupted run do not count.
    fresh(work);
    benchBigCopy(work);
    benchSmallFiles(work);
    QDir(work).removeRecursively();
    return BenchExitCode();
}
