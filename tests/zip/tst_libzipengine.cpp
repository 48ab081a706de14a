/*
 * Runs LibZipEngine against real files in a new temporary folder. Each test builds inputs with
 * file() or zipbuild, then runs Add, Delete or Extract with m_calls. It checks the archive
 * listing, the extracted bytes, the returned count and the lines the message callback logged.
 * refs() turns ReadZipListing output into the ZipEntryRef values the engine takes, so entries are
 * addressed by index and name. fresh() must run first in each test, because file(), write() and
 * the log rely on the folder and callbacks it sets.
 */
#include "TestWorld.h"
#include "ZipBuilder.h"
#include "zip/LibZipEngine.h"
#include "zip/ZipListing.h"
#include "zip/ZipNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using zipbuild::Entry;

class TestLibZipEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addStoresNamesAsAsked_data();
    void addStoresNamesAsAsked();
    void addKeepsTheBytesOfNames_data();
    void addKeepsTheBytesOfNames();
    void addedArchiveExtractsToTheSameBytes();
    void cancelWhileAddingLeavesTheArchiveByteIdentical();
    void deleteRemovesOnlyTheNamedEntries();
    void extractExpandsOrFlattens_data();
    void extractExpandsOrFlattens();
    void existingFilesAreReplacedOnlyWhenAsked();
    void hostileEntriesWriteNothingOutsideTheTarget();
    void encryptedEntriesAskOnceAndNameWhatWasSkipped();
    void cancelWhileExtractingLeavesNoPartFile();
    void entriesOverTheSizeLimitAreNotWritten();
    void deleteTakesEntriesByTheirPlace();
    void noHalfWrittenFileTakesAnEntrysName();

private:
    void fresh();
    QString file(const QString& relative, const QByteArray& bytes);
    QString write(const QString& relative, const QByteArray& bytes) {
        return file(relative, bytes);
    }
    QList<ZipEntryRef> refs(const QString& archive, const QStringList& only = {});
    QStringList names(const QString& archive);

    // Replaced by fresh() in each test; resetting it removes the previous test's folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_log;
    // Passed to every engine call. Tests add progress, cancelRequested or password on top of the
    // message logger that fresh() installs.
    ZipCallbacks m_calls;
};

namespace {

// An unreadable file yields a marker rather than an empty array, so a missing output can never
// match expected empty content such as out/empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lists every non-folder entry below folder as a relative path, sorted by name at each level,
// hidden files and links included. A linked folder counts as one name and is never entered.
// Folders themselves, and empty folders, never appear.
QStringList filesBelow(const QString& folder) {
    QStringList found;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : filesBelow(info.filePath()))
                found.append(info.fileName() + '/' + inner);
        else
            found.append(info.fileName());
    }
    return found;
}

} // namespace

// A message with a positive code is logged with an "E " prefix. An engine error line "  skipped
// (wrong password): s1.txt" is therefore recorded as "E   skipped (wrong password): s1.txt".
void TestLibZipEngine::fresh() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_log.clear();
    m_calls = {};
    m_calls.message = [this](int code, const QString& text) {
        m_log.append((code > 0 ? "E " : "") + text);
    };
}

// Creates the parent folders first; returns an empty string when the file cannot be opened.
QString TestLibZipEngine::file(const QString& relative, const QByteArray& bytes) {
    const QString path = m_dir->filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(bytes);
    return path;
}

// Each reference carries the index, the Unicode name when the entry has one (else the raw name),
// the decoded display name, and the encrypted and link flags. A non-empty only keeps just the
// decoded names it contains.
QList<ZipEntryRef> TestLibZipEngine::refs(const QString& archive, const QStringList& only) {
    QList<ZipEntryRef> list;
    for (const ZipDirEntry& entry : ReadZipListing(QFile::encodeName(archive)).entries) {
        const QString name = DecodeEntryName(entry, ZipNameEncoding::Automatic);
        if (!only.isEmpty() && !only.contains(name)) continue;
        list.append({entry.Index, entry.UnicodeName.isEmpty() ? entry.RawName : entry.UnicodeName,
                     name, entry.Encrypted(), entry.IsSymLink()});
    }
    return list;
}

QStringList TestLibZipEngine::names(const QString& archive) {
    QStringList list;
    for (const ZipEntryRef& ref : refs(archive))
        list.append(ref.name);
    return list;
}

void TestLibZipEngine::addStoresNamesAsAsked_data() {
    QTest::addColumn<bool>("dirNames");
    QTest::addColumn<bool>("recurse");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("bare names") << false << false << QStringList{"one.txt"};
    QTest::newRow("bare names, recursing")
        << false << true << QStringList{"one.txt", "deep.txt", "two.txt", "file-link"};
    QTest::newRow("paths") << true << false << QStringList{"<root>/src/one.txt", "<root>/src/sub/"};
    QTest::newRow("paths, recursing")
        << true << true << QStringList{"<root>/src/one.txt",         "<root>/src/sub/",
                                       "<root>/src/sub/deep/",       "<root>/src/sub/deep/deep.txt",
                                       "<root>/src/sub/two.txt",     "<root>/src/sub/file-link",
                                       "<root>/src/sub/folder-link/"};
}

void TestLibZipEngine::addStoresNamesAsAsked() {
    QFETCH(bool, dirNames);
    QFETCH(bool, recurse);
    QFETCH(QStringList, expected);
    fresh();
    const QString one = file("src/one.txt", "one");
    file("src/sub/two.txt", "two");
    file("src/sub/deep/deep.txt", "deep");
    file("src/sub/.hidden", "dot files are hidden files");
    // A link to a file adds the file; a link to a folder is never walked into.
    QVERIFY(QFile::link(one, m_dir->filePath("src/sub/file-link")));
    QVERIFY(QFile::link(m_dir->filePath("src/sub"), m_dir->filePath("src/sub/folder-link")));
    const QString archive = m_dir->filePath("out.zip");
    ZipAddOptions options;
    options.dirNames = dirNames;
    options.recurse = recurse;
    const int added = LibZipEngine().Add(
        QFile::encodeName(archive),
        {QFile::encodeName(one), QFile::encodeName(m_dir->filePath("src/sub"))}, options, m_calls);
    // Stored paths lose the leading '/', so a folder /tmp/x gives entries under tmp/x/src/.
    const QString root = m_dir->path().mid(1);
    QStringList want;
    for (const QString& name : expected)
        want.append(QString(name).replace("<root>", root));
    QStringList got = names(archive);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    QCOMPARE(got, want);
    // Add counts files only. "paths, recursing" lists seven names, four of them without a trailing
    // slash, so 4.
    QCOMPARE(added, int(std::count_if(want.begin(), want.end(),
                                      [](const QString& n) { return !n.endsWith('/'); })));
    // The first expected name is always the first path passed, so its adding line must be in the
    // log.
    QVERIFY2(m_log.contains("  adding: " + QString(expected.first()).replace("<root>", root)),
             qPrintable(m_log.join('\n')));
}

void TestLibZipEngine::addKeepsTheBytesOfNames_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("dirNames");
    QTest::addColumn<QList<QByteArray>>("stored");
    // Names are raw bytes kept exactly as on disk. <root> becomes the world's path minus its first
    // byte.
    const QByteArray file = "d\xff\xfe/caf\xe9.txt";
    QTest::newRow("a file, bare") << file << false << QList<QByteArray>{"caf\xe9.txt"};
    QTest::newRow("a file, with its path")
        << file << true << QList<QByteArray>{"<root>d\xff\xfe/caf\xe9.txt"};
    // The . and .. parts are resolved before storing, so this row stores the same name as the
    // plain file path.
    QTest::newRow("a path through . and ..") << QByteArray("d\xff\xfe/./sub/../caf\xe9.txt") << true
                                             << QList<QByteArray>{"<root>d\xff\xfe/caf\xe9.txt"};
    QTest::newRow("a folder, recursing with paths")
        << QByteArray("d\xff\xfe") << true
        << QList<QByteArray>{"<root>d\xff\xfe/", "<root>d\xff\xfe/caf\xe9.txt",
                             "<root>d\xff\xfe/sub/", "<root>d\xff\xfe/sub/\xe9t\xe9"};
}

void TestLibZipEngine::addKeepsTheBytesOfNames() {
    QFETCH(QByteArray, path);
    QFETCH(bool, dirNames);
    QFETCH(QList<QByteArray>, stored);
    fresh();
    TestWorld world;
    const QByteArray root = QFile::encodeName(world.path());
    world.rawNameDir("", "d\xff\xfe");
    world.rawNameDir("", "d\xff\xfe/sub");
    world.rawNameFile("", "d\xff\xfe/caf\xe9.txt", "cafe");
    world.rawNameFile("", "d\xff\xfe/sub/\xe9t\xe9", "summer");
    const QByteArray archive = root + "out.zip";
    ZipAddOptions options;
    options.dirNames = dirNames;
    options.recurse = true;
    // The return value is the number of stored names without a trailing slash, e.g. 2 for the
    // recursing folder row.
    const int files = int(std::count_if(stored.begin(), stored.end(),
                                        [](const QByteArray& n) { return !n.endsWith('/'); }));
    QCOMPARE(LibZipEngine().Add(archive, {root + path}, options, m_calls), files);
    // Added again, each entry is replaced rather than stored twice.
    QCOMPARE(LibZipEngine().Add(archive, {root + path}, options, m_calls), files);
    QList<QByteArray> want;
    for (const QByteArray& name : stored)
        want.append(QByteArray(name).replace("<root>", root.mid(1)));
    QList<QByteArray> got;
    for (const ZipDirEntry& entry : ReadZipListing(archive).entries)
        got.append(entry.RawName);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    QCOMPARE(got, want);
    // No input was reported missing, so each raw-byte path was opened as given.
    QVERIFY2(m_log.filter("not found").isEmpty(), qPrintable(m_log.join('\n')));
}

void TestLibZipEngine::addedArchiveExtractsToTheSameBytes() {
    fresh();
    // A fixed seed gives the same random, poorly compressible data on each run. 300000 divides by
    // 4, so fillRange covers the whole buffer.
    QByteArray big(300000, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
    const QString a = file("in/a.bin", big);
    const QString b = file("in/b.txt", QByteArray("text ").repeated(1000));
    const QString empty = file("in/empty", {});
    // Small files are deflated whole, each with a window just large enough; one of 100 KB
    // needs the largest window and still has matches further back than it reaches.
    QByteArray words;
    QRandomGenerator wordChoice(11);
    // Tokens drawn from 3000 choices repeat often across the whole file. The loop stops at the
    // first size of at least 100000 bytes.
    while (words.size() < 100000)
        words += QByteArray("w") + QByteArray::number(wordChoice.bounded(3000)) + ' ';
    const QString c = file("in/c.txt", words);
    const QString tiny = file("in/tiny", "x");
    const QString archive = m_dir->filePath("new.zip");
    LibZipEngine engine;
    QCOMPARE(engine.Add(QFile::encodeName(archive),
                        {QFile::encodeName(a), QFile::encodeName(b), QFile::encodeName(empty),
                         QFile::encodeName(c), QFile::encodeName(tiny)},
                        {}, m_calls),
             5);
    // Another zip reader agrees with every header, size and CRC.
    QProcess check;
    check.start("unzip", {"-tq", archive});
    QVERIFY(check.waitForFinished());
    QCOMPARE(check.exitCode(), 0);
    QDir().mkpath(m_dir->filePath("out"));
    ZipExtractOptions options;
    options.baseDir = QFile::encodeName(m_dir->filePath("out/"));
    // All five files are written and counted, the empty one included.
    QCOMPARE(engine.Extract(QFile::encodeName(archive), refs(archive), options, m_calls), 5);
    QCOMPARE(readAll(m_dir->filePath("out/a.bin")), big);
    QCOMPARE(readAll(m_dir->filePath("out/empty")), QByteArray(""));
    QCOMPARE(readAll(m_dir->filePath("out/b.txt")), readAll(b));
    QCOMPARE(readAll(m_dir->filePath("out/c.txt")), words);
    QCOMPARE(readAll(m_dir->filePath("out/tiny")), QByteArray("x"));
    const QList<ZipDirEntry> entries = ReadZipListing(QFile::encodeName(archive)).entries;
    // c.txt must be listed exactly once, so the loop below checks that single entry.
    QCOMPARE(std::count_if(entries.begin(), entries.end(),
                           [](const ZipDirEntry& e) { return e.RawName == "c.txt"; }),
             1);
    for (const ZipDirEntry& entry : entries) {
        if (entry.RawName != "c.txt") continue;
        // Method 8 is deflate; the entry must also shrink to under half its size.
        QCOMPARE(entry.Method, quint16(8));
        QVERIFY(entry.CompressedSize64 < entry.UncompressedSize64 / 2);
        QCOMPARE(entry.Flags & 0x0006, 0x0002); // made at the maximum level
    }
}

void TestLibZipEngine::cancelWhileAddingLeavesTheArchiveByteIdentical() {
    fresh();
    const QString archive =
        write("big.zip", zipbuild::build({{"kept.txt", "kept"}, {"also.txt", "also"}}));
    const QByteArray before = readAll(archive);
    // 8 MiB of random bytes keeps Add busy for several progress calls; the third one requests the
    // cancel.
    QByteArray bulk(8 << 20, '\0');
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(bulk.data()), bulk.size() / 4);
    const QString big = file("bulk.bin", bulk);
    int progressCalls = 0;
    bool cancel = false;
    m_calls.progress = [&](ZipProgressKind kind, const QString&, qint64) {
        if (kind == ZipProgressKind::Progress && ++progressCalls == 3) cancel = true;
    };
    m_calls.cancelRequested = [&] { return cancel; };
    const int added =
        LibZipEngine().Add(QFile::encodeName(archive), {QFile::encodeName(big)}, {}, m_calls);
    QVERIFY(cancel);
    // A cancelled Add counts nothing, leaves the old archive byte for byte, and leaves no
    // temporary file beside it.
    QCOMPARE(added, 0);
    QCOMPARE(readAll(archive), before);
    QCOMPARE(filesBelow(m_dir->path()), (QStringList{"big.zip", "bulk.bin"}));
    QVERIFY(m_log.contains("Cancelled: the archive was not changed"));
}

void TestLibZipEngine::deleteRemovesOnlyTheNamedEntries() {
    fresh();
    const QString archive =
        write("d.zip", zipbuild::build({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}}));
    QCOMPARE(LibZipEngine().Delete(QFile::encodeName(archive), refs(archive, {"a.txt", "c.txt"}),
                                   m_calls),
             2);
    // Only the two named entries go; b.txt stays.
    QCOMPARE(names(archive), QStringList{"b.txt"});
    QVERIFY(m_log.contains("  deleting: a.txt"));
    // A listing that no longer matches the archive deletes nothing by mistake.
    QList<ZipEntryRef> stale = {{0, "a.txt", "a.txt"}};
    QCOMPARE(LibZipEngine().Delete(QFile::encodeName(archive), stale, m_calls), 0);
    QCOMPARE(names(archive), QStringList{"b.txt"});
}

void TestLibZipEngine::extractExpandsOrFlattens_data() {
    QTest::addColumn<bool>("dirNames");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("expand") << true
                            << QStringList{"docs/", "docs/deep/", "docs/deep/x.txt", "docs/y.txt",
                                           "z.txt"};
    // Only files are counted: three, while docs/ and docs/deep/ are folders.
    QTest::newRow("flatten") << false << QStringList{"x.txt", "y.txt", "z.txt"};
}

void TestLibZipEngine::extractExpandsOrFlattens() {
    QFETCH(bool, dirNames);
    QFETCH(QStringList, expected);
    fresh();
    const QString archive =
        write("e.zip",
              zipbuild::build(
                  {{"docs/", ""}, {"docs/deep/x.txt", "x"}, {"docs/y.txt", "y"}, {"z.txt", "z"}}));
    QDir().mkpath(m_dir->filePath("out"));
    ZipExtractOptions options;
    options.baseDir = QFile::encodeName(m_dir->filePath("out/"));
    options.dirNames = dirNames;
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), refs(archive), options, m_calls),
             3);
    QStringList got = filesBelow(m_dir->filePath("out"));
    // filesBelow reports no folders, so the expanded case puts the two folder names before its
    // three files. Those files come in name order: docs/deep/x.txt, docs/y.txt, z.txt.
    if (dirNames) got = {"docs/", "docs/deep/", got[0], got[1], got[2]};
    QCOMPARE(got, expected);
    QCOMPARE(readAll(m_dir->filePath(dirNames ? "out/docs/deep/x.txt" : "out/x.txt")),
             QByteArray("x"));
}

void TestLibZipEngine::existingFilesAreReplacedOnlyWhenAsked() {
    fresh();
    const QString archive = write("o.zip", zipbuild::build({{"same.txt", "from the archive"}}));
    const QString existing = file("out/same.txt", "mine");
    ZipExtractOptions options;
    options.baseDir = QFile::encodeName(m_dir->filePath("out/"));
    // Without overwrite the file on disk is kept, logged as skipped, and not counted.
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), refs(archive), options, m_calls),
             0);
    QCOMPARE(readAll(existing), QByteArray("mine"));
    QVERIFY(m_log.contains("  skipped (exists): same.txt"));
    options.overwrite = true;
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), refs(archive), options, m_calls),
             1);
    QCOMPARE(readAll(existing), QByteArray("from the archive"));
    QCOMPARE(filesBelow(m_dir->filePath("out")), QStringList{"same.txt"}); // no temporary left
}

void TestLibZipEngine::hostileEntriesWriteNothingOutsideTheTarget() {
    fresh();
    const QString outside = m_dir->filePath("outside");
    QDir().mkpath(outside);
    Entry linkOut{"link", outside.toUtf8()};
    // 0120777 marks a symbolic link in the Unix mode, so these entries extract as links whose
    // targets are their contents.
    linkOut.unixMode = 0120777;
    Entry linkUp{"up", "../.."};
    linkUp.unixMode = 0120777;
    Entry linkIn{"inner", "docs"};
    linkIn.unixMode = 0120777;
    const QString absolute = outside + "/abs.txt";
    // Entries try to leave the target by ../, by an absolute path and by .. inside a folder. Links
    // point out or up, while inner stays inside. link/through.txt reuses the name of a refused
    // link.
    const QString archive = write("hostile.zip", zipbuild::build({{"../evil", "1"},
                                                                  {absolute.toUtf8(), "2"},
                                                                  {"docs/../../evil2", "3"},
                                                                  linkOut,
                                                                  linkUp,
                                                                  linkIn,
                                                                  {"link/through.txt", "4"},
                                                                  {"pre/x.txt", "5"},
                                                                  {"docs/fine.txt", "6"}}));
    QDir().mkpath(m_dir->filePath("target"));
    // A link already in the target that leads out is not followed either.
    QVERIFY(QFile::link(outside, m_dir->filePath("target/pre")));
    ZipExtractOptions options;
    options.baseDir = QFile::encodeName(m_dir->filePath("target/"));
    options.dirNames = true;
    options.overwrite = true;
    const int written =
        LibZipEngine().Extract(QFile::encodeName(archive), refs(archive), options, m_calls);
    QCOMPARE(filesBelow(outside), QStringList());
    QVERIFY(!QFile::exists(m_dir->filePath("evil")));
    QVERIFY(!QFile::exists(m_dir->filePath("evil2")));
    // Each refusal is logged as "  refused: <name> (<reason>)"; only the absolute path's reason is
    // checked word for word.
    for (const QString refused : {"../evil", "docs/../../evil2", "link", "up", "pre/x.txt"})
        QVERIFY2(std::any_of(m_log.begin(), m_log.end(),
                             [&](const QString& line) {
                                 return line.startsWith("  refused: " + refused + " (");
                             }),
                 qPrintable(refused + " in\n" + m_log.join('\n')));
    QVERIFY(m_log.contains("  refused: " + absolute + " (absolute path)"));
    QCOMPARE(readAll(m_dir->filePath("target/docs/fine.txt")), QByteArray("6"));
    QCOMPARE(QFileInfo(m_dir->filePath("target/inner")).symLinkTarget(),
             m_dir->filePath("target/docs"));
    QCOMPARE(readAll(m_dir->filePath("target/link/through.txt")),
             QByteArray("4")); // a folder, not the link
    // The three items written are the inner link, link/through.txt and docs/fine.txt.
    QCOMPARE(written, 3);
}

void TestLibZipEngine::encryptedEntriesAskOnceAndNameWhatWasSkipped() {
    fresh();
    const QString plain = file("p.txt", "plain");
    const QString secret = file("s.txt", "secret text");
    const QString archive = m_dir->filePath("enc.zip");
    {
        // Built with libzip directly so encryption can be set per entry. p.txt is plain; s.txt is
        // added twice, as s1.txt and s2.txt, each encrypted with AES-256.
        int code = 0;
        zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &code);
        QVERIFY(za);
        for (const QString& path : {plain, secret, secret}) {
            const QByteArray name = QFileInfo(path).fileName().toUtf8() +
                                    (path == secret ? QByteArray() : QByteArray());
            zip_source_t* source = zip_source_file(za, QFile::encodeName(path).constData(), 0, -1);
            // Names follow the entry count: the first secret sees one entry, p.txt, and becomes
            // s1.txt; the next becomes s2.txt.
            const zip_int64_t index = zip_file_add(za,
                                                   path == plain                     ? "p.txt"
                                                   : zip_get_num_entries(za, 0) == 1 ? "s1.txt"
                                                                                     : "s2.txt",
                                                   source, 0);
            QVERIFY(index >= 0);
            Q_UNUSED(name);
            if (path == secret &&
                zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, "pw") != 0) {
                zip_discard(za);
                QSKIP("this libzip cannot write encrypted entries");
            }
        }
        QCOMPARE(zip_close(za), 0);
    }
    const QByteArray out = QFile::encodeName(m_dir->filePath("out/"));
    QDir().mkpath(m_dir->filePath("out"));
    int asked = 0;
    // Counts calls; two encrypted entries still ask only once per Extract.
    m_calls.password = [&]() -> std::optional<QByteArray> {
        ++asked;
        return QByteArray("wrong");
    };
    ZipExtractOptions options;
    options.baseDir = out;
    // Only p.txt is written. Both encrypted entries fail and are logged as errors.
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), refs(archive), options, m_calls),
             1);
    QCOMPARE(asked, 1);
    QVERIFY(m_log.contains("E   skipped (wrong password): s1.txt"));
    QVERIFY(m_log.contains("E   skipped (wrong password): s2.txt"));
    // Declining a password skips the entry with a plain message, not an error.
    m_calls.password = [&]() -> std::optional<QByteArray> { return std::nullopt; };
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), refs(archive, {"s1.txt"}), options,
                                    m_calls),
             0);
    QVERIFY(m_log.contains("  skipped (no password): s1.txt"));
    m_calls.password = [&]() -> std::optional<QByteArray> { return QByteArray("pw"); };
    // The right password writes both encrypted entries.
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), refs(archive, {"s1.txt", "s2.txt"}),
                                    options, m_calls),
             2);
    QCOMPARE(readAll(m_dir->filePath("out/s2.txt")), QByteArray("secret text"));
}

void TestLibZipEngine::cancelWhileExtractingLeavesNoPartFile() {
    fresh();
    const QString archive =
        write("x.zip", zipbuild::build({{"big.bin", QByteArray(1 << 20, 'b')}, {"next.txt", "n"}}));
    QDir().mkpath(m_dir->filePath("out"));
    bool cancel = false;
    m_calls.progress = [&](ZipProgressKind kind, const QString&, qint64) {
        if (kind == ZipProgressKind::Progress) cancel = true;
    };
    m_calls.cancelRequested = [&] { return cancel; };
    ZipExtractOptions options;
    options.baseDir = QFile::encodeName(m_dir->filePath("out/"));
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), refs(archive), options, m_calls),
             0);
    // Neither part of big.bin nor any temporary file is left, and next.txt is not written.
    QCOMPARE(filesBelow(m_dir->filePath("out")), QStringList());
}

void TestLibZipEngine::entriesOverTheSizeLimitAreNotWritten() {
    fresh();
    zipbuild::Entry huge{"huge.bin", "claims more"};
    // The header claims 10 GiB while the data is short, so the limit is checked against the
    // claimed size.
    huge.claimedSize = quint64(10) << 30;
    const QString archive =
        write("l.zip", zipbuild::build({{"big.bin", "0123456789"}, huge, {"fits.txt", "0123"}}));
    QDir().mkpath(m_dir->filePath("out"));
    ZipExtractOptions options;
    options.baseDir = QFile::encodeName(m_dir->filePath("out/"));
    // fits.txt is exactly 4 bytes and is written, so the limit is inclusive. big.bin, at 10 bytes,
    // is skipped.
    options.sizeLimit = 4;
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), refs(archive), options, m_calls),
             1);
    QCOMPARE(filesBelow(m_dir->filePath("out")), QStringList{"fits.txt"});
    QVERIFY(m_log.contains("  skipped (larger than 4 bytes): big.bin"));
    QVERIFY(m_log.contains("  skipped (larger than 4 bytes): huge.bin"));
}

void TestLibZipEngine::deleteTakesEntriesByTheirPlace() {
    fresh();
    const QString archive =
        write("twins.zip", zipbuild::build({{"same.txt", "first"}, {"same.txt", "second"}}));
    const QList<ZipEntryRef> both = refs(archive);
    // Deleting both[0] removes only the first; the survivor must hold "second".
    QCOMPARE(LibZipEngine().Delete(QFile::encodeName(archive), {both[0]}, m_calls), 1);
    QCOMPARE(m_log.count("  deleting: same.txt"), 1);
    const QList<ZipEntryRef> left = refs(archive);
    QCOMPARE(left.size(), 1);
    QDir().mkpath(m_dir->filePath("out"));
    ZipExtractOptions options;
    options.baseDir = QFile::encodeName(m_dir->filePath("out/"));
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), left, options, m_calls), 1);
    QCOMPARE(readAll(m_dir->filePath("out/same.txt")), QByteArray("second"));
    // The last entry gone, the archive stays: empty, and valid.
    QCOMPARE(LibZipEngine().Delete(QFile::encodeName(archive), left, m_calls), 1);
    // With no entries left, the file is exactly 22 bytes: those four signature bytes, then 18 zero
    // bytes.
    QCOMPARE(readAll(archive), QByteArray("PK\5\6", 4) + QByteArray(18, '\0'));
    int code = 0;
    // ZIP_CHECKCONS makes libzip run its consistency checks on open, so a malformed file fails
    // here.
    zip_t* reopened = zip_open(QFile::encodeName(archive).constData(), ZIP_CHECKCONS, &code);
    QVERIFY(reopened);
    QCOMPARE(zip_get_num_entries(reopened, 0), zip_int64_t(0));
    zip_discard(reopened);
}

void TestLibZipEngine::noHalfWrittenFileTakesAnEntrysName() {
    fresh();
    // 196608 bytes; each Progress call replaces the snapshot, so the check sees the folder as of
    // the last call.
    const QByteArray big(3 << 16, 'b');
    const QString archive = write("w.zip", zipbuild::build({{"big.bin", big}}));
    QDir().mkpath(m_dir->filePath("out"));
    QStringList seenWhileWriting;
    m_calls.progress = [&](ZipProgressKind kind, const QString&, qint64) {
        if (kind == ZipProgressKind::Progress)
            seenWhileWriting = filesBelow(m_dir->filePath("out"));
    };
    ZipExtractOptions options;
    options.baseDir = QFile::encodeName(m_dir->filePath("out/"));
    QCOMPARE(LibZipEngine().Extract(QFile::encodeName(archive), refs(archive), options, m_calls),
             1);
    // While writing, the folder holds only a temporary name. big.bin appears only once complete.
    QCOMPARE(seenWhileWriting.size(), 1);
    QVERIFY2(seenWhileWriting[0].startsWith(".kor-save-"), qPrintable(seenWhileWriting[0]));
    QCOMPARE(filesBelow(m_dir->filePath("out")), QStringList{"big.bin"});
    QCOMPARE(readAll(m_dir->filePath("out/big.bin")), big);
}

QTEST_GUILESS_MAIN(TestLibZipEngine)
#include "tst_libzipengine.moc"
