/*
 * Turns EMF and WMF bytes, and SVG text, into RGB32 pictures painted on white. An EMF is checked
 * by its header and by a walk over its records, then converted to SVG text by libemf2svg in a
 * forked child that writes into a pipe. A WMF is copied to a temporary file and handed to the
 * wmf2svg program. Both readers stop on a silent converter or on output past a byte cap, and every
 * failure returns a null image with the reason written through the optional pointer. Each SVG ends
 * in RenderSvg, which checks the drawing's size against the pixel limit before it allocates.
 */
#include "images/Metafiles.h"

#include "base/FileIo.h"

#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <emf2svg.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitiser through __has_feature and GCC through __SANITIZE_ADDRESS__; either
// one sets the flag, and its only effect is to leave out the child's memory limit.
#define KORVANE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_ASAN 1
#endif

namespace {

// The EMF child arms an alarm with this many seconds. The parent's poll and the WMF reader wait
// this long for each chunk of output, counted anew after every chunk.
constexpr int kConverterSeconds = 20;
// 256 << 20 is 268,435,456 bytes (256 MiB); SVG output past this stops the read and fails the
// conversion.
constexpr qint64 kMaxSvgBytes = qint64(256) << 20;

// Writes the reason only when the caller passed a pointer, and returns the null image that every
// failure path gives back.
QImage Refuse(QString* reason, const QString& text) {
    if (reason) *reason = text;
    return {};
}

// Loops because write may take only part of the buffer; e.g. 100,000 bytes may go as 65,536 and
// then 34,464, ending with size 0 and true. EINTR is retried, and any other error or a zero-byte
// write gives false.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Runs in the forked child: only the converter and plain system calls, then _exit.
[[noreturn]] void ConvertInChild(const QByteArray& emf, int out) {
    // Arms SIGALRM after kConverterSeconds as a bound on the child's own running time, apart from
    // the parent's poll.
    alarm(kConverterSeconds);
#ifndef KORVANE_ASAN
    // The sanitiser's shadow memory would not fit under such a limit.
    const rlimit memory{rlim_t(2) << 30, rlim_t(2) << 30};
    // Caps the child's address space at 2 << 30 bytes (2 GiB), so a file that drives the converter
    // to allocate without end fails in the child and not in the viewer.
    setrlimit(RLIMIT_AS, &memory);
#endif
    char* svg = nullptr;
    size_t length = 0;
    generatorOptions options{};
    options.svgDelimiter = true;
    const int converted =
        emf2svg(const_cast<char*>(emf.constData()), size_t(emf.size()), &svg, &length, &options);
    // The exit code is the only status the parent reads. It is 0 only when emf2svg gave a non-zero
    // result and a buffer, and every byte reached the pipe. _exit skips the atexit handlers and
    // stdio flushes copied from the parent.
    const bool written = converted && svg && WriteAll(out, svg, length);
    _exit(written ? 0 : 1);
}

// O_CLOEXEC keeps both pipe ends out of any program this process starts later. Returns an empty
// array with a reason on every failure.
QByteArray EmfToSvg(const QByteArray& emf, QString* reason) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        if (reason) *reason = QStringLiteral("the converter cannot be started");
        return {};
    }
    const pid_t child = fork();
    // The child closes the read end it does not use; ConvertInChild never returns, so the child
    // never runs the parent's code below.
    if (child == 0) {
        ::close(pipeFds[0]);
        ConvertInChild(emf, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // The parent has already closed its own write end, so read sees end of file once the child
    // exits. That includes the case where fork failed, where the read end is closed as well.
    if (child < 0) {
        ::close(pipeFds[0]);
        if (reason) *reason = QStringLiteral("the converter cannot be started");
        return {};
    }
    QByteArray svg;
    bool tooLong = false;
    // Output is read in chunks of 64 KiB.
    char buffer[65536];
    pollfd waiting{pipeFds[0], POLLIN, 0};
    while (true) {
        // Waits up to 20,000 ms for data. A timeout (0) or any error other than EINTR marks the
        // run as too long.
        const int ready = poll(&waiting, 1, kConverterSeconds * 1000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            tooLong = true;
            break;
        }
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 is end of file: the child has closed the pipe, normally by exiting.
        if (n <= 0) break;
        svg.append(buffer, n);
        if (svg.size() > kMaxSvgBytes) {
            tooLong = true;
            break;
        }
    }
    ::close(pipeFds[0]);
    // A child still running after a timeout or an oversize output is killed first, so the waitpid
    // below does not block on it.
    if (tooLong) kill(child, SIGKILL);
    int status = 0;
    // The child is reaped on every path, so no zombie stays; EINTR is retried.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Output counts only when the read did not stop early and the child exited normally with 0. A
    // child ended by a signal, such as the alarm, fails here.
    if (tooLong || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (reason) *reason = QStringLiteral("the EMF data cannot be converted");
        return {};
    }
    return svg;
}

// Walks the records before the converter sees them: every record inside the file, sizes
// multiples of 4, the header's description inside the header record. libemf2svg trusts
// these fields (a description past the end is read past the buffer).
bool RecordsSound(const QByteArray& emf) {
    // Expects at least 88 bytes, which RenderEmf checks first. The fixed offsets 4, 64 and 68 read
    // the header record's size and the description's length and offset.
    const auto* data = reinterpret_cast<const uchar*>(emf.constData());
    const qsizetype size = emf.size();
    const quint32 headerSize = qFromLittleEndian<quint32>(data + 4);
    if (headerSize < 88 || headerSize % 4 != 0 || headerSize > size) return false;
    const quint32 descriptionLength = qFromLittleEndian<quint32>(data + 64);
    const quint32 descriptionOffset = qFromLittleEndian<quint32>(data + 68);
    // The length is doubled as a byte count, and the sum is taken in quint64 so it cannot wrap.
    // E.g. offset 100 with length 20 ends at byte 140, which must not pass headerSize.
    if (descriptionLength != 0 &&
        (descriptionOffset < 88 ||
         quint64(descriptionOffset) + 2 * quint64(descriptionLength) > headerSize))
        return false;
    // Walks from the header record at 0. Each length must be at least 8, a multiple of 4 and
    // within what remains, so pos always lands on a record start; e.g. with size 120 and a header
    // of 88, the next record may be at most 32 bytes.
    qsizetype pos = 0;
    while (pos + 8 <= size) {
        const quint32 type = qFromLittleEndian<quint32>(data + pos);
        const quint32 length = qFromLittleEndian<quint32>(data + pos + 4);
        if (length < 8 || length % 4 != 0 || length > quint64(size - pos)) return false;
        pos += length;
        // A record of type 14 ends the walk as sound, and bytes after it are not checked. Running
        // out of data without one fails.
        if (type == 14) return true;
    }
    return false;
}

} // namespace

QImage RenderSvg(const QByteArray& svg, QString* reason, qint64 maxPixels) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return Refuse(reason, QStringLiteral("the drawing cannot be read"));
    const QSize size = renderer.defaultSize();
    // The declared default size is checked before the QImage is built, so a drawing that claims a
    // huge size is refused without allocating. A null image after the check still means the
    // allocation failed.
    if (!PictureSizeAllowed(size.width(), size.height(), maxPixels, reason)) return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return Refuse(reason, QStringLiteral("there is not enough memory for the picture"));
    // RGB32 has no alpha, so the white fill is the background wherever the drawing leaves gaps.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage RenderEmf(const QByteArray& bytes, QString* reason, qint64 maxPixels) {
    // The record type 1 and the " EMF" signature at offset 40 of the header record.
    if (bytes.size() < 88 || bytes[0] != 1 || bytes[1] != 0 || bytes.mid(40, 4) != " EMF")
        return Refuse(reason, QStringLiteral("it is not an EMF file"));
    // The steps run in order: signature, record walk, conversion, drawing. Each stops at the first
    // failure with that step's reason.
    if (!RecordsSound(bytes)) return Refuse(reason, QStringLiteral("the EMF records are damaged"));
    const QByteArray svg = EmfToSvg(bytes, reason);
    // EmfToSvg has already set the reason when it returns empty.
    if (svg.isEmpty()) return {};
    return RenderSvg(svg, reason, maxPixels);
}

QImage RenderWmf(const QByteArray& bytes, QString* reason, qint64 maxPixels) {
    // The converter takes a file name only.
    const QString folder = fileio::PrivateTempDir();
    // QTemporaryFile replaces XXXXXX with a unique part. It removes the file when copy goes out of
    // scope, which is after the converter has finished.
    QTemporaryFile copy(folder + QStringLiteral("wmfXXXXXX.wmf"));
    // The flush is needed because wmf2svg reads the copy by name and must see every byte. An empty
    // private folder is refused before the copy is opened.
    if (folder.isEmpty() || !copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return Refuse(reason, QStringLiteral("the WMF data cannot be converted"));
    QProcess converter;
    converter.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard input comes from the null device, so the converter never waits for input.
    converter.setStandardInputFile(QProcess::nullDevice());
    converter.start(QStringLiteral("wmf2svg"), {copy.fileName()});
    // Failure to start is reported as the program missing.
    if (!converter.waitForStarted())
        return Refuse(reason, QStringLiteral("the program wmf2svg (libwmf-bin) is missing"));
    converter.closeWriteChannel();
    QByteArray svg;
    bool tooLong = false;
    while (converter.state() != QProcess::NotRunning) {
        // waitForReadyRead returns false both on a timeout and when the process ends. The state
        // check tells the two apart, so only a process still running after 20 s without output
        // counts as too long.
        if (!converter.waitForReadyRead(kConverterSeconds * 1000) &&
            converter.state() != QProcess::NotRunning) {
            tooLong = true;
            break;
        }
        svg += converter.readAllStandardOutput();
        // Standard error is read and dropped so its buffer does not keep growing.
        converter.readAllStandardError();
        if (svg.size() > kMaxSvgBytes) {
            tooLong = true;
            break;
        }
    }
    if (tooLong) {
        converter.kill();
        // The killed process is waited for before the function returns.
        converter.waitForFinished();
        return Refuse(reason, QStringLiteral("the WMF data cannot be converted"));
    }
    converter.waitForFinished();
    // Output that arrived between the last read and the exit is collected here.
    svg += converter.readAllStandardOutput();
    // Empty output fails even with exit code 0.
    if (converter.exitStatus() != QProcess::NormalExit || converter.exitCode() != 0 ||
        svg.isEmpty())
        return Refuse(reason, QStringLiteral("the WMF data cannot be converted"));
    return RenderSvg(svg, reason, maxPixels);
}
