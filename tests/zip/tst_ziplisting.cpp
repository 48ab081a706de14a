/*
 * Checks ReadZipListing, ReadZipListingBytes, DecodeEntryName, SafeOutputPath and DosDateTime
 * against archives that zipbuild::build makes in memory. Its Options can add a leading prefix,
 * write zip64 records or leave out the central directory. Its Entry fields set flags, dates, extra
 * fields and data descriptors. Each data-driven case pairs a _data method that adds rows with a
 * method that fetches them by column name, so the column names and types must match in both. The
 * archive cases compare the outcome, the error text and the raw names gathered by rawNames. The
 * name, path and date cases call their functions directly.
 */
#include "ZipBuilder.h"
#include "zip/ZipListing.h"
#include "zip/ZipNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using zipbuild::Entry;

class TestZipListing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingFileListsEmptyWithoutMessage();
    void outcomes_data();
    void outcomes();
    void centralDirectoryFieldsAreKept();
    void zip64SizesAndCounts();
    void localWalkWhereNoDirectoryIsFound_data();
    void localWalkWhereNoDirectoryIsFound();
    void names_data();
    void names();
    void outputPaths_data();
    void outputPaths();
    void dosDateTime();
};

namespace {

// Converts each entry's stored name bytes through Latin-1, one character per byte, so comparisons
// see the stored bytes and not any decoding. The list keeps the listing's entry order.
QStringList rawNames(const ZipListing& listing) {
    QStringList names;
    for (const ZipDirEntry& entry : listing.entries)
        names.append(QString::fromLatin1(entry.RawName));
    return names;
}

} // namespace

// A path in a fresh temporary folder that was never written must give Missing and no entries. A
// real but unreadable path, such as a folder, gives Failed instead.
void TestZipListing::missingFileListsEmptyWithoutMessage() {
    QTemporaryDir dir;
    const ZipListing listing = ReadZipListing(QFile::encodeName(dir.filePath("nothing.zip")));
    QCOMPARE(listing.outcome, ZipListing::Outcome::Missing);
    QVERIFY(listing.entries.isEmpty());
    // A folder named like an archive is not readable, not missing.
    QCOMPARE(ReadZipListing(QFile::encodeName(dir.path())).outcome, ZipListing::Outcome::Failed);
}

// Each row holds the archive bytes, the expected outcome cast to int and the raw names expected in
// listing order.
void TestZipListing::outcomes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("names");
    const QList<Entry> two = {{"a.txt", "alpha"}, {"dir/b.txt", "beta"}};
    QTest::newRow("plain") << zipbuild::build(two) << int(ZipListing::Outcome::Listed)
                           << QStringList{"a.txt", "dir/b.txt"};
    // An archive with no entries gives NoEntries rather than Failed.
    QTest::newRow("only an end record")
        << zipbuild::build({}) << int(ZipListing::Outcome::NoEntries) << QStringList();
    // Four thousand bytes placed before the archive, like an executable stub. The reader has to
    // find the end record from the back and allow for the shifted offsets.
    zipbuild::Options sfx;
    sfx.prefix = QByteArray(4000, 'M');
    QTest::newRow("self-extractor") << zipbuild::build(two, sfx) << int(ZipListing::Outcome::Listed)
                                    << QStringList{"a.txt", "dir/b.txt"};
    // Beyond the first 60,000 bytes the local walk would give up; the directory still lists.
    sfx.prefix = QByteArray(70000, 'M');
    QTest::newRow("long self-extractor")
        << zipbuild::build(two, sfx) << int(ZipListing::Outcome::Listed)
        << QStringList{"a.txt", "dir/b.txt"};
    // Every entry writes its sizes in a data descriptor after its data. The listing still comes
    // out in full because it is read from the central directory.
    QList<Entry> streamed = two;
    for (Entry& entry : streamed)
        entry.descriptor = true;
    QTest::newRow("data descriptors")
        << zipbuild::build(streamed) << int(ZipListing::Outcome::Listed)
        << QStringList{"a.txt", "dir/b.txt"};
    // Bytes with no signature at all, and an empty file, both give NoEntries, the same as an
    // archive with no entries.
    QTest::newRow("not an archive") << QByteArray("just some text, no signature at all")
                                    << int(ZipListing::Outcome::NoEntries) << QStringList();
    QTest::newRow("empty file") << QByteArray() << int(ZipListing::Outcome::NoEntries)
                                << QStringList();
    // The end record promises two entries; the directory holds one whole record.
    QByteArray promised = zipbuild::build(two);
    promised[promised.size() - 22 + 8] = 3;
    promised[promised.size() - 22 + 10] = 3;
    QTest::newRow("fewer records than promised")
        << promised << int(ZipListing::Outcome::Failed) << QStringList{"a.txt", "dir/b.txt"};
}

// Writes the row's bytes to a real file so the path-based reader is used. The error text is
// checked only when the outcome is Failed.
void TestZipListing::outcomes() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, outcome);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    QFile file(dir.filePath("a.zip"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const ZipListing listing = ReadZipListing(QFile::encodeName(file.fileName()));
    QCOMPARE(int(listing.outcome), outcome);
    QCOMPARE(rawNames(listing), names);
    if (listing.outcome == ZipListing::Outcome::Failed)
        QCOMPARE(listing.error, QString("Error reading Zip File"));
}

// The first entry is there so that the checked entry sits at Index 1. Flags come back as 0x0009:
// the builder's data-descriptor bit 3 (0x0008) is added to the bit 0 that was set, and Encrypted()
// follows bit 0. The data is stored with method 0, so both sizes are 300. NameLength 9 is the
// length of "notes.txt".
void TestZipListing::centralDirectoryFieldsAreKept() {
    Entry entry{"notes.txt", QByteArray(300, 'x')};
    entry.flags = 0x0001;
    entry.dosDateTime = 0x12345678;
    entry.descriptor = true;
    const ZipListing listing = ReadZipListingBytes(zipbuild::build({{"first", "1"}, entry}));
    QCOMPARE(listing.entries.size(), 2);
    const ZipDirEntry& read = listing.entries[1];
    QCOMPARE(read.Index, 1);
    QCOMPARE(read.Version, quint16(20));
    QCOMPARE(read.Flags, quint16(0x0009));
    QCOMPARE(read.Method, quint16(0));
    QCOMPARE(read.DateTime, quint32(0x12345678));
    QCOMPARE(read.CRC32, zipbuild::crcOf(entry.data));
    QCOMPARE(read.CompressedSize, quint32(300));
    QCOMPARE(read.UncompressedSize, quint32(300));
    QCOMPARE(read.NameLength, quint16(9));
    QCOMPARE(read.ExtraLength, quint16(0));
    QVERIFY(read.Encrypted());
}

// The shell-script prefix moves every offset, and zip64 records carry the sizes and counts. Entry
// "c" holds "333", so its 64-bit uncompressed size is 3.
void TestZipListing::zip64SizesAndCounts() {
    zipbuild::Options options;
    options.zip64 = true;
    options.prefix = "#!/bin/sh\nexit 0\n";
    const ZipListing listing =
        ReadZipListingBytes(zipbuild::build({{"a", "1"}, {"b", "22"}, {"c", "333"}}, options));
    QCOMPARE(listing.outcome, ZipListing::Outcome::Listed);
    QCOMPARE(rawNames(listing), (QStringList{"a", "b", "c"}));
    QCOMPARE(listing.entries[2].UncompressedSize64, quint64(3));
}

// With centralDirectory off, the reader must walk the local headers from the start. Each row gives
// the expected error text, where empty means Listed, and the names read before the walk stopped.
void TestZipListing::localWalkWhereNoDirectoryIsFound_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("names");
    zipbuild::Options noDirectory;
    noDirectory.centralDirectory = false;
    noDirectory.prefix = "MZ program";
    QByteArray walked = zipbuild::build({{"a.txt", "alpha"}, {"b.txt", "beta"}}, noDirectory);
    // "PK\1\2" is the central directory header signature. The walk stops there without error, even
    // though no whole record follows.
    walked += QByteArray("PK\1\2", 4) + QByteArray(22, '\0'); // a directory without an end record
    QTest::newRow("headers then an end signature")
        << walked << QString() << QStringList{"a.txt", "b.txt"};
    // Nothing follows the last entry, so the walk runs out of bytes. It reports error 3 and keeps
    // a.txt.
    QByteArray noEnd = zipbuild::build({{"a.txt", QByteArray(40, 'a')}}, noDirectory);
    QTest::newRow("no room for an end record")
        << noEnd << QString("Error 3 reading Zip file") << QStringList{"a.txt"};
    // Twenty bytes are fewer than the 30-byte fixed part of a local header. Nothing is listed and
    // the error is 2.
    QTest::newRow("header cut short")
        << noEnd.left(20) << QString("Error 2 reading Zip file") << QStringList();
    // With a descriptor, the local header leaves the sizes to the descriptor, so the walk cannot
    // step over the data. It fails with the generic text but keeps the name it already read.
    QByteArray streamed =
        zipbuild::build({{"a.txt", "alpha", 0, 0x58216000, {}, true}}, noDirectory);
    streamed += QByteArray(30, '\0');
    QTest::newRow("sizes deferred to a descriptor")
        << streamed << QString("Error reading Zip File") << QStringList{"a.txt"};
    // A name longer than 255 bytes must come back whole. The directory signature and the spaces
    // after it end the walk.
    QByteArray longName = zipbuild::build({{QByteArray(300, 'n'), "x"}}, noDirectory) +
                          QByteArray("PK\1\2", 4) + QByteArray(30, ' ');
    QTest::newRow("name of 300 bytes") << longName << QString() << QStringList{QString(300, 'n')};
}

// Every row must come from the local walk. The outcome is Listed exactly when the expected error
// is empty.
void TestZipListing::localWalkWhereNoDirectoryIsFound() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QStringList, names);
    const ZipListing listing = ReadZipListingBytes(bytes);
    QVERIFY(!listing.fromCentralDirectory);
    QCOMPARE(listing.error, error);
    QCOMPARE(listing.outcome,
             error.isEmpty() ? ZipListing::Outcome::Listed : ZipListing::Outcome::Failed);
    QCOMPARE(rawNames(listing), names);
}

// Each row gives the stored name bytes, the flags, an extra field, a ZipNameEncoding as int and
// the decoded name expected. Under Automatic, UTF-8 bytes decode even without flag 0x0800, and
// other bytes fall back to CP437. A chosen encoding loses to the UTF-8 flag.
void TestZipListing::names_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<quint16>("flags");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("expected");
    const QByteArray utf8 = QString("Отчёт.txt").toUtf8();
    const QByteArray cp866 = QByteArray::fromHex("8e e2 e7 f1 e2 2e 74 78 74");
    const QByteArray cp437 = QByteArray::fromHex("8e 70 66 65 6c 2e 74 78 74"); // Äpfel.txt
    const QByteArray gbk = QByteArray::fromHex("d6d0 cec4 2e 74 78 74");        // 中文.txt
    const int automatic = int(ZipNameEncoding::Automatic);
    QTest::newRow("UTF-8 flag") << utf8 << quint16(0x0800) << QByteArray() << automatic
                                << "Отчёт.txt";
    QTest::newRow("UTF-8 without flag, automatic")
        << utf8 << quint16(0) << QByteArray() << automatic << "Отчёт.txt";
    QTest::newRow("CP437 by default")
        << cp437 << quint16(0) << QByteArray() << automatic << "Äpfel.txt";
    QTest::newRow("CP866 chosen") << cp866 << quint16(0) << QByteArray()
                                  << int(ZipNameEncoding::Cp866) << "Отчёт.txt";
    QTest::newRow("GBK chosen") << gbk << quint16(0) << QByteArray() << int(ZipNameEncoding::Gbk)
                                << "中文.txt";
    QTest::newRow("flag wins over the choice")
        << utf8 << quint16(0x0800) << QByteArray() << int(ZipNameEncoding::Cp866) << "Отчёт.txt";
    // The Unicode path field is built for the stored bytes and carries the UTF-8 name, so it wins
    // over the stored bytes under Automatic.
    QTest::newRow("Unicode path field")
        << cp866 << quint16(0) << zipbuild::unicodePathField(cp866, utf8) << automatic
        << "Отчёт.txt";
    // This field is built for a different name ("other"). It does not match the stored bytes, so
    // the stored bytes are decoded instead.
    QTest::newRow("stale Unicode path field")
        << cp437 << quint16(0) << zipbuild::unicodePathField("other", utf8) << automatic
        << "Äpfel.txt";
    // Twelve bytes with a zero at offset 5. The decoded name stops at the zero, and the bytes
    // after it are dropped.
    QTest::newRow("cut at zero") << QByteArray("a.txt\0hidden", 12) << quint16(0) << QByteArray()
                                 << automatic << "a.txt";
}

// Builds a one-entry archive per row and decodes entry 0 with the row's encoding. The listing
// keeps raw bytes, so decoding happens only in DecodeEntryName.
void TestZipListing::names() {
    QFETCH(QByteArray, stored);
    QFETCH(quint16, flags);
    QFETCH(QByteArray, extra);
    QFETCH(int, encoding);
    QFETCH(QString, expected);
    Entry entry{stored, "data"};
    entry.flags = flags;
    entry.extra = extra;
    const ZipListing listing = ReadZipListingBytes(zipbuild::build({entry}));
    QCOMPARE(listing.entries.size(), 1);
    QCOMPARE(DecodeEntryName(listing.entries[0], ZipNameEncoding(encoding)), expected);
}

// An empty component list means a refusal. With keepDirs false only the last component is kept.
// "." parts and the empty part between "//" are dropped. Each control character becomes '_', so
// "a\nb\x01.txt" gives "a_b_.txt". Parent references, absolute paths and drive letters are refused
// whatever keepDirs says, even when "a/../../evil" would keep only its last part.
void TestZipListing::outputPaths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("keepDirs");
    QTest::addColumn<QStringList>("components");
    QTest::newRow("folders kept") << "a/b/c.txt" << true << QStringList{"a", "b", "c.txt"};
    QTest::newRow("last name only") << "a/b/c.txt" << false << QStringList{"c.txt"};
    QTest::newRow("backslashes") << "a\\b.txt" << true << QStringList{"a", "b.txt"};
    QTest::newRow("dot parts dropped") << "./a//b.txt" << true << QStringList{"a", "b.txt"};
    QTest::newRow("control characters") << "a\nb\x01.txt" << true << QStringList{"a_b_.txt"};
    QTest::newRow("parent") << "../evil" << true << QStringList();
    QTest::newRow("parent inside") << "a/../../evil" << false << QStringList();
    QTest::newRow("absolute") << "/tmp/evil" << false << QStringList();
    QTest::newRow("drive letter") << "C:\\evil" << true << QStringList();
    QTest::newRow("only dots") << "./" << true << QStringList();
}

// The refusal text is set exactly when no components are returned.
void TestZipListing::outputPaths() {
    QFETCH(QString, name);
    QFETCH(bool, keepDirs);
    QFETCH(QStringList, components);
    const ZipOutputPath out = SafeOutputPath(name, keepDirs);
    QCOMPARE(out.components, components);
    QCOMPARE(out.refusal.isEmpty(), !components.isEmpty());
}

// The high half of the value is the date and the low half is the time. Hours sit in bits 11 to 15,
// so 0x6000 >> 11 = 12, with zero minutes and seconds. In the same way 0xc000 >> 11 = 24, which is
// out of range.
void TestZipListing::dosDateTime() {
    QCOMPARE(DosDateTime((quint32(0x5821) << 16) | 0x6000),
             QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    QVERIFY(!DosDateTime(0).isValid());                                // month 0
    QVERIFY(!DosDateTime((quint32(0x5821) << 16) | 0xc000).isValid()); // hour 24
}

QTEST_GUILESS_MAIN(TestZipListing)
#include "tst_ziplisting.moc"
