// The clipboard viewer following another program's clipboard on a private X server: a
// 20-megapixel image from the moment the owner takes the clipboard to the view built,
// against Qt reading the same image from the clipboard alone; 8 MB of text; and 100
// changes a second, counting the changes seen and the delay after the last one.
//
// The same program plays the owner (--owner image|text|burst) in a child process, which keeps
// the clipboard alive until its standard input closes.

#include "clipboard/ClipboardViewer.h"

#include "BenchData.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kRounds = 3;
constexpr QSize kPhoto(5472, 3648); // 20 megapixels

QImage Photo() {
    QImage image(kPhoto, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
    }
    return image;
}

int Owner(QApplication& app, const QString& what) {
    // Leaves when the viewer closes our standard input.
    QSocketNotifier done(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&done, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    if (what == "text") {
        QApplication::clipboard()->setText((QString(79, 'x') + '\n').repeated(100000));
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }
    if (what == "image") {
        const QImage photo = Photo();
        QApplication::clipboard()->setImage(photo);
        std::printf("ready\n");
        std::fflush(stdout);
        return app.exec();
    }
    // A burst: 100 texts, one every 10 ms.
    int sent = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        QApplication::clipboard()->setText(QString("change %1").arg(sent++));
        if (sent == 1) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
        if (sent == 100) timer.stop();
    });
    timer.start(10);
    return app.exec();
}

// Starts the owner and waits for it to hold the clipboard; the clock starts then.
bool StartOwner(QProcess& owner, const QString& what) {
    owner.start(QCoreApplication::applicationFilePath(), {"--owner", what});
    return owner.waitForReadyRead(60000) && owner.readLine().startsWith("ready");
}

void StopOwner(QProcess& owner) {
    owner.closeWriteChannel();
    owner.waitForFinished(10000);
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Puts our own short text on the clipboard and waits until the viewer shows it.
void Reset(TClipboardViewer& viewer) {
    QApplication::clipboard()->setText("reset");
    WaitFor(
        [&] {
            auto* text = qobject_cast<QPlainTextEdit*>(viewer.View());
            return text && text->toPlainText() == "reset";
        },
        5000);
}

double ViewerImageSeconds(TClipboardViewer& viewer) {
    std::vector<double> seconds;
    for (int i = 0; i < kRounds; ++i) {
        Reset(viewer);
        QProcess owner;
        if (!StartOwner(owner, "image")) return -1;
        QElapsedTimer clock;
        clock.start();
        const bool shown = WaitFor(
            [&] { return viewer.View() && viewer.View()->objectName() == "ClipLargePicture"; },
            30000);
        seconds.push_back(shown ? clock.nsecsElapsed() / 1e9 : -1);
        StopOwner(owner);
    }
    return Median(seconds);
}

double QtImageSeconds() {
    std::vector<double> seconds;
    for (int i = 0; i < kRounds; ++i) {
        QProcess owner;
        if (!StartOwner(owner, "image")) return -1;
        QElapsedTimer clock;
        clock.start();
        const QImage image =
            qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
        seconds.push_back(image.size() == kPhoto ? clock.nsecsElapsed() / 1e9 : -1);
        StopOwner(owner);
    }
    return Median(seconds);
}

double ViewerTextSeconds(TClipboardViewer& viewer) {
    std::vector<double> seconds;
    for (int i = 0; i < kRounds; ++i) {
        Reset(viewer);
        QProcess owner;
        if (!StartOwner(owner, "text")) return -1;
        QElapsedTimer clock;
        clock.start();
        const bool shown = WaitFor(
            [&] {
                auto* text = qobject_cast<QPlainTextEdit*>(viewer.View());
                return text && text->document()->characterCount() > 8'000'000;
            },
            30000);
        seconds.push_back(shown ? clock.nsecsElapsed() / 1e9 : -1);
        StopOwner(owner);
    }
    return Median(seconds);
}

void Burst(TClipboardViewer& viewer) {
    int changes = 0;
    const auto connection =
        QObject::connect(&viewer, &TClipboardViewer::OnChange, [&] { ++changes; });
    QProcess owner;
    if (!StartOwner(owner, "burst")) return;
    const auto last = [&] {
        auto* text = qobject_cast<QPlainTextEdit*>(viewer.View());
        return text && text->toPlainText() == "change 99";
    };
    QElapsedTimer clock;
    clock.start();
    const bool reached = WaitFor(last, 30000);
    const double total = clock.nsecsElapsed() / 1e9;
    StopOwner(owner);
    QObject::disconnect(connection);
    // The owner needs 0.99 s for its 100 changes; what is over that is the viewer's delay.
    ReportFigure("clipboard_burst_100_per_s",
                 QString::asprintf("%d changes seen, last shown %.3f s after the first%s",
                                   changes, total, reached ? "" : " (never shown)"),
                 "last shown within 1.1 s", reached && total <= 1.1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--owner") {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QApplication app(argc, argv);
        return Owner(app, QString::fromLatin1(argv[2]));
    }
    // A private X server: the clipboard needs one, and the user's own is left alone.
    QProcess server;
    const QString display = QString(":%1").arg(90 + getpid() % 100);
    server.start("Xvfb", {display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!server.waitForStarted(10000)) {
        std::printf("clipboard: Xvfb cannot be started, skipped\n");
        return 0;
    }
    ::usleep(500000);
    qputenv("DISPLAY", display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QApplication app(argc, argv);
        TClipboardViewer viewer;
        viewer.resize(640, 480);
        viewer.show();
        const double qt = QtImageSeconds();
        const double shown = ViewerImageSeconds(viewer);
        ReportFigure("clipboard_image_20mp",
                     QString::asprintf("viewer %.3f s, Qt's clipboard read alone %.3f s, "
                                       "ratio %.2f",
                                       shown, qt, qt > 0 ? shown / qt : 0.0),
                     "< 0.5 s", shown >= 0 && shown < 0.5);
        const double text = ViewerTextSeconds(viewer);
        ReportFigure("clipboard_text_8mb", QString::asprintf("shown in %.3f s", text), "< 1 s",
                     text >= 0 && text < 1);
        Burst(viewer);
        status = BenchExitCode();
    }
    server.terminate();
    server.waitForFinished(5000);
    return status;
}
