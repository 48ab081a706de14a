// Showing a 12-megapixel JPEG on the ImageView page, from the hand-over to the fitted
// picture painted, against djpeg decoding the same file to /dev/null.

#include "images/ImagePage.h"
#include "images/StretchImage.h"

#include "BenchData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each figure is the median of five rounds.
constexpr int kRounds = 5;

double Time(const std::function<void()>& work) {
    return MedianSeconds(kRounds, work);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = BenchPhotos();
    const QString name = "photo02.jpg";
    // BenchPhotos has already tried to make the photos. If photo02.jpg is still missing, the
    // program stops with exit code 1.
    if (!QFileInfo::exists(folder + '/' + name)) {
        std::printf("no photos in %s\n", qPrintable(folder));
        return 1;
    }

    TImagePage page;
    page.resize(1280, 900);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page)) return 1;
    ViewedFile file;
    file.name = name;
    file.directory = folder + '/';
    // rawPath is the full path in the local 8-bit file name encoding.
    file.rawPath = QFile::encodeName(file.path());

    // Each round opens the same file again and repaints the picture synchronously, so the time
    // runs from the hand-over to the painted result.
    const double ours = Time([&] {
        page.OpenFile(file);
        page.Image1->repaint();
    });
    // djpeg runs with no time limit. A failure is printed, but its time is still counted.
    const double djpeg = Time([&] {
        QProcess tool;
        tool.start("/usr/bin/djpeg", {"-outfile", "/dev/null", file.path()});
        tool.waitForFinished(-1);
        if (tool.exitCode() != 0) std::printf("djpeg failed\n");
    });
    // Met when our time is at most 1.2 times djpeg's, at most 20% slower.
    ReportFigure("imagepage_show_12mp_jpeg",
                 QString::asprintf("%.3f s, djpeg %.3f s, ratio %.2f", ours, djpeg, ours / djpeg),
                 "<= 1.2", ours / djpeg <= 1.2);
    return BenchExitCode();
}
