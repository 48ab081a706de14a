/*
 * Checks the Linux shell on paths held as raw bytes: a file URL must percent-encode each byte as
 * it stands, an executable inside a folder whose name is not UTF-8 must really run, and a missing
 * path must report failure.
 */
#include "platform/LinuxShell.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestLinuxShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileUrlKeepsTheBytes_data();
    void fileUrlKeepsTheBytes();
    void runsAnExecutableByItsBytes();
    void missingFileOpensNothing();
};

void TestLinuxShell::fileUrlKeepsTheBytes_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain") << QByteArray("/home/u/a.txt") << QByteArray("file:///home/u/a.txt");
    QTest::newRow("space and hash")
        << QByteArray("/home/u/a b#1.txt") << QByteArray("file:///home/u/a%20b%231.txt");
    // The lone 0xE9 byte must come out as %E9 rather than be re-encoded as UTF-8, while the two
    // UTF-8 bytes of the next row stay two escapes.
    QTest::newRow("Latin-1 byte") << QByteArray("/tmp/caf\xe9.txt")
                                  << QByteArray("file:///tmp/caf%E9.txt");
    QTest::newRow("UTF-8") << QByteArray("/tmp/caf\xc3\xa9.txt")
                           << QByteArray("file:///tmp/caf%C3%A9.txt");
}

void TestLinuxShell::fileUrlKeepsTheBytes() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, encoded);
    QCOMPARE(platform::FileUrlOfBytes(path).toEncoded(), encoded);
}

void TestLinuxShell::runsAnExecutableByItsBytes() {
    QTemporaryDir dir;
    // The folder name holds bytes that are not UTF-8, so every step below works on byte paths with
    // POSIX calls instead of QString.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xff\xfe/";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const QByteArray script = folder + "r\xe9n.sh";
    QFile file;
    // creat with mode 0700 makes the script executable, and AutoCloseHandle lets file.close() also
    // close the stream from fdopen.
    QVERIFY(file.open(::fdopen(::creat(script.constData(), 0700), "w"), QIODevice::WriteOnly,
                      QFile::AutoCloseHandle));
    // It runs in its own folder, so the mark lands beside it.
    file.write("#!/bin/sh\necho ran > mark\n");
    file.close();
    QVERIFY(platform::LinuxShell().openFile(script));
    const QByteArray mark = folder + "mark";
    QDeadlineTimer deadline(5000);
    // The mark can appear after openFile returns, so the test polls every 20 ms for up to five
    // seconds before failing.
    while (::access(mark.constData(), F_OK) != 0 && !deadline.hasExpired())
        QThread::msleep(20);
    QCOMPARE(::access(mark.constData(), F_OK), 0);
    ::unlink(mark.constData());
    ::unlink(script.constData());
    ::rmdir(folder.constData());
}

void TestLinuxShell::missingFileOpensNothing() {
    QVERIFY(!platform::LinuxShell().openFile("/nonexistent/\xe9/x"));
}

QTEST_GUILESS_MAIN(TestLinuxShell)
#include "tst_linuxshell.moc"
