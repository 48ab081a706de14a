// The Zip page on big100k.zip (100,000 entries), each figure against a well-known tool in
// the same run: listing into the grid against `unzip -l`, sorting each column, scrolling at
// 10 and at 100,000 rows, extracting everything against `unzip -q -o`, adding the files
// back at level 9 against `zip -q -r -9`. The page runs as the user drives it: its
// message window logs every file.

#include "browser/dirtree.h"
#include "core/Prompter.h"
#include "zip/Msgform.h"
#include "zip/SortGrid.h"
#include "zip/ZipGridModel.h"
#include "zip/ZipPage.h"
#include "zip/ZipPageHost.h"

#include "BenchData.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 3;

/// Answers every message box with OK and asks for nothing.
class QuietPrompter : public Prompter {
public:
    MsgButton message(MsgKind, const QString& text, MsgButtons) override {
        last = text;
        return MsgButton::Ok;
    }
    QStringList openFiles(FileRequest&) override { return {}; }
    QString saveFile(FileRequest&) override { return {}; }
    QString browseFolder(const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return {}; }
    std::optional<QFont> chooseFont(const QFont&) override { return {}; }
    bool choosePrinter(QPrinter&) override { return false; }
    bool setupPrinter(QPrinter&) override { return false; }
    int execDialog(QDialog&) override { return 0; }
    QString last;
};

class BenchHost : public TZipPageHost {
public:
    QByteArray treeDirectory() const override { return directory; }
    QList<QByteArray> selectedRawNames() const override { return selected; }
    void rereadFileList() override {}
    void refreshTree() override {}
    void setStatusPanel3(const QString&) override {}
    void makeDirectory(const QByteArray&) override {}
    void deleteFile(const QByteArray&) override {}
    void showZipSheet() override {}
    QByteArray directory;
    QList<QByteArray> selected;
};

template <class Work> double timeIt(Work work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

void openArchive(TZipPage& page, const QString& path) {
    const QFileInfo info(path);
    page.OpenFile({QFile::encodeName(path), info.fileName(), info.path() + '/'});
    QCoreApplication::processEvents();
}

// Paint time of one screenful after jumping to each of a spread of scroll positions.
double scrollCost(TSortGrid& grid) {
    QScrollBar* bar = grid.verticalScrollBar();
    const int steps = 200;
    return timeIt([&] {
               for (int step = 0; step < steps; ++step) {
                   bar->setValue(bar->maximum() * step / steps);
                   grid.viewport()->repaint();
               }
           }) /
           steps;
}

QString quoted(const QString& path) {
    return "'" + path + "'";
}

void removeFolder(const QString& path) {
    QDir(path).removeRecursively();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // With figure names on the command line, the scrolling runs only when named; listing,
    // sorting, extracting and adding always run (each needs what the one before leaves).
    const QStringList only = app.arguments().mid(1);
    const auto wanted = [&](const char* figure) { return only.isEmpty() || only.contains(figure); };
    QuietPrompter quiet;
    setPrompter(&quiet);
    const QString archive = BenchData("big100k.zip", "make-big100k-zip",
                                      [](const QString& path) { return QFileInfo(path).isFile(); });
    if (!QFileInfo(archive).isFile()) {
        std::printf("zip_big100k: no data in %s\n", qPrintable(archive));
        return 1;
    }
    const QString work = BenchDataRoot() + "/zip-bench";
    removeFolder(work);
    QDir().mkpath(work);
    BenchHost host;
    host.directory = QFile::encodeName(work + '/');
    TZipPage page(host);
    page.resize(900, 600);
    page.show();
    QCoreApplication::processEvents();

    // Listing into the grid.
    std::vector<double> ours, theirs;
    for (int round = 0; round < kRounds; ++round) {
        theirs.push_back(TimeShell("unzip -l " + quoted(archive)));
        openArchive(page, work + "/none.zip");
        ours.push_back(timeIt([&] { openArchive(page, archive); }));
    }
    const int rows = page.ZipGrid->gridModel()->rowCount();
    ReportFigure("zip_list_big100k",
                 QString::asprintf("%.3f s for %d rows; unzip -l %.3f s; ratio %.2f", Median(ours),
                                   rows, Median(theirs), Median(ours) / Median(theirs)),
                 "<= 1.50", rows == 100000 && Median(ours) <= 1.5 * Median(theirs));

    // Sorting each column, both directions.
    double slowest = 0;
    for (int column = 0; column < 4; ++column)
        for (const bool descending : {false, true})
            slowest = qMax(slowest, timeIt([&] { page.ZipGrid->SortColumn(column, descending); }));
    ReportFigure("zip_sort_big100k", QString::asprintf("slowest of 8 column sorts %.3f s", slowest),
                 "< 0.300 s", slowest < 0.3);

    // Scrolling at 100,000 rows against 10, with a grid that shows fewer than 10 rows, so
    // that both paint the same number of rows.
    if (wanted("zip_scroll_big100k")) {
        page.ZipGrid->setFixedHeight(page.ZipGrid->horizontalHeader()->height() + 8 * 18 +
                                     page.ZipGrid->horizontalScrollBar()->sizeHint().height());
        QCoreApplication::processEvents();
        const double bigScroll = scrollCost(*page.ZipGrid);
        QList<ZipDirEntry> few = page.ZipMaster1->Entries().mid(0, 10);
        page.ZipGrid->gridModel()->setEntries(few);
        const double smallScroll = scrollCost(*page.ZipGrid);
        ReportFigure(
            "zip_scroll_big100k",
            QString::asprintf("%.3f ms per screen at 100,000 rows, %.3f ms at 10; ratio %.2f",
                              bigScroll * 1e3, smallScroll * 1e3, bigScroll / smallScroll),
            "<= 1.50", bigScroll <= 1.5 * smallScroll);
    }
    page.ZipGrid->setMinimumHeight(0);
    page.ZipGrid->setMaximumHeight(QWIDGETSIZE_MAX);
    openArchive(page, archive);

    // Extracting everything into an empty folder.
    const QString ourOut = work + "/ours";
    const QString theirOut = work + "/theirs";
    ours.clear();
    theirs.clear();
    for (int round = 0; round < kRounds; ++round) {
        removeFolder(theirOut);
        QDir().mkpath(theirOut);
        theirs.push_back(TimeShell("unzip -q -o " + quoted(archive) + " -d " + quoted(theirOut)));
        removeFolder(ourOut);
        QDir().mkpath(ourOut);
        page.ExtractButClick();
        page.ZExtTree->setDirectory(ourOut);
        page.ExtractAllRadio->setChecked(true);
        page.ExpandYesRadio->setChecked(true);
        ours.push_back(timeIt([&] { page.OKButClick(); }));
    }
    ReportFigure(
        "zip_extract_big100k",
        QString::asprintf("%.3f s (%s); unzip -q -o %.3f s; ratio %.2f", Median(ours),
                          qPrintable(quiet.last), Median(theirs), Median(ours) / Median(theirs)),
        "<= 1.30",
        quiet.last == "100000 files were extracted" && Median(ours) <= 1.3 * Median(theirs));

    // Adding the extracted files back into a new archive at level 9.
    ours.clear();
    theirs.clear();
    const QString ourZip = work + "/ours.zip";
    const QString theirZip = work + "/theirs.zip";
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(theirZip);
        theirs.push_back(
            TimeShell("cd " + quoted(theirOut) + " && zip -q -r -9 " + quoted(theirZip) + " ."));
        QFile::remove(ourZip);
        openArchive(page, ourZip);
        page.AddButClick();
        host.directory = QFile::encodeName(work + '/');
        host.selected = {"ours"};
        page.AddFileButClick();
        page.RecurseDirsCheck->setChecked(true);
        page.SaveDirNamesCheck->setChecked(true);
        ours.push_back(timeIt([&] { page.ZipAddToZipButClick(); }));
    }
    ReportFigure(
        "zip_add_big100k",
        QString::asprintf("%.3f s (%s); zip -q -r -9 %.3f s; ratio %.2f", Median(ours),
                          qPrintable(quiet.last), Median(theirs), Median(ours) / Median(theirs)),
        "<= 1.30", quiet.last == "100000 files were added" && Median(ours) <= 1.3 * Median(theirs));
    page.Msgform->close();
    removeFolder(work);
    setPrompter(nullptr);
    return BenchExitCode();
}
