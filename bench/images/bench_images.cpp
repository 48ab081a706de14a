// Picture work on the 12-megapixel photos: resampling photo01.bmp to 1000 x 750 including
// reading it, against ImageMagick single-threaded on the same file; decoding a JPEG for a
// fitted view against djpeg; and the modifier's colour operations.

#include "images/ImageOps.h"
#include "images/PictureFiles.h"

#include "BenchData.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each figure is the median of three rounds.
constexpr int kRounds = 3;

QString Photos() {
    return BenchPhotos();
}

double Time(const std::function<void()>& work) {
    return MedianSeconds(kRounds, work);
}

// The median wall time of a whole tool run, including process start-up. MAGICK_THREAD_LIMIT=1 is
// set for every tool, djpeg included, so ImageMagick runs single-threaded. A non-zero exit is
// printed, and the time still counts.
double TimeTool(const QString& program, const QStringList& arguments) {
    return Time([&] {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MAGICK_THREAD_LIMIT", "1");
        tool.setProcessEnvironment(environment);
        tool.start(program, arguments);
        tool.waitForFinished(-1);
        if (tool.exitCode() != 0) std::printf("%s failed\n", qPrintable(program));
    });
}

// Prints our time, the tool's time and their ratio. Met when ours / theirs is at or below `goal`.
void Report(const char* name, double ours, double theirs, const char* tool, double goal) {
    ReportFigure(
        name, QString::asprintf("%.3f s, %s %.3f s, ratio %.2f", ours, tool, theirs, ours / theirs),
        QString::asprintf("<= %.1f", goal), ours / theirs <= goal);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = Photos();
    const QString bmp = folder + "/photo01.bmp";
    const QString jpeg = folder + "/photo02.jpg";
    // Only the BMP is checked; the JPEG is used without a check.
    if (!QFileInfo::exists(bmp)) {
        std::printf("no photos in %s\n", qPrintable(folder));
        return 1;
    }

    struct Case {
        const char* name;
        int filter;
        const char* magick;
    };
    // Each case pairs the filter number given to Resample with the -filter name given to convert
    // for the same figure.
    const Case cases[] = {{"resample_lanczos3", 5, "Lanczos"},
                          {"resample_mitchell", 6, "Mitchell"},
                          {"resample_triangle", 1, "Triangle"}};
    for (const Case& c : cases) {
        // Our round includes reading the BMP, so it matches convert, which also has to read the
        // file.
        const double ours = Time([&] {
            const QImage image = LoadPicture(QFile::encodeName(bmp));
            if (Resample(image, 1000, 750, c.filter).isNull()) std::printf("resample failed\n");
        });
        const double theirs = TimeTool("/usr/bin/convert",
                                       {bmp, "-filter", c.magick, "-resize", "1000x750!", "null:"});
        Report(c.name, ours, theirs, "convert", 1.0);
    }

    // LoadJpeg is given the target size of the fitted view. The figure is compared with djpeg
    // decoding the full image.
    const double fitted = Time([&] {
        if (LoadJpeg(QFile::encodeName(jpeg), QSize(1000, 750)).isNull())
            std::printf("jpeg failed\n");
    });
    const double djpeg = TimeTool("/usr/bin/djpeg", {"-outfile", "/dev/null", jpeg});
    Report("jpeg_fitted_decode", fitted, djpeg, "djpeg", 1.2);

    // Loaded and converted to RGB888 once, before any timing. Every operation and every round
    // works on this same `photo`.
    QImage photo = LoadPicture(QFile::encodeName(bmp)).convertToFormat(QImage::Format_RGB888);
    const struct {
        const char* name;
        std::function<void()> operation;
    } operations[] = {{"grayscale_12mp", [&] { Grayscale(photo, QRect()); }},
                      {"negative_12mp", [&] { Negative(photo, QRect()); }},
                      {"contrast_12mp", [&] { Contrast(photo, 40, QRect()); }}};
    // Each colour operation is the median of three rounds and must stay under 0.1 s.
    for (const auto& operation : operations) {
        const double seconds = Time(operation.operation);
        ReportFigure(operation.name, QString::asprintf("%.3f s", seconds), "< 0.1 s",
                     seconds < 0.1);
    }
    return BenchExitCode();
}
