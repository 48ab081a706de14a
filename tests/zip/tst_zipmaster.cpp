/*
 * Exercises TZipMaster, which owns a FakeZipEngine. The fake records each call (command, archive
 * path bytes, paths, names and add or extract options) and can run a during hook from inside that
 * call. init builds fresh objects for every test, and cleanup destroys the master first, so the
 * engine it owns goes before the prompter and the folder. Message boxes reach ScriptedPrompter,
 * while OnDirUpdate, OnMessage and OnProgress are watched with QSignalSpy. Archives on disk come
 * from zipbuild::build, so setZipFilename lists real bytes.
 */
#include "FakeZipEngine.h"
#include "ScriptedPrompter.h"
#include "ZipBuilder.h"
#include "base/KorError.h"
#include "zip/ZipMaster.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestZipMaster : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void refusals_data();
    void refusals();
    void listingOutcomes();
    void failedListingRaisesAfterTheGridIsFilled();
    void addMapsOptionsClearsSpecsAndListsAgain();
    void extractWithoutSpecsTakesEveryEntry();
    void extractsIntoAFolderNamedInBytes();
    void deleteAndExtractNameEntriesByTheirShownNames();
    void busyCommandOfTheSameKindDoesNothing();
    void cancelReachesTheEngineAndIsClearedAfterwards();
    void nameEncodingListsAgain();
    void messagesLoseTrailingLineBreaks();

private:
    QString archive(const QString& name, const QList<zipbuild::Entry>& entries);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Points into the engine that m_master owns after the move. It is valid only until cleanup
    // resets the master.
    FakeZipEngine* m_engine = nullptr;
    std::unique_ptr<TZipMaster> m_master;
};

void TestZipMaster::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    auto engine = std::make_unique<FakeZipEngine>();
    // The raw pointer is taken before ownership moves into the master, because the unique_ptr is
    // empty afterwards.
    m_engine = engine.get();
    m_master = std::make_unique<TZipMaster>(std::move(engine));
}

void TestZipMaster::cleanup() {
    // The master is reset before the folder its archive lives in.
    m_master.reset();
    m_prompter.reset();
    m_dir.reset();
}

// Writes the built archive under the test folder and returns its path, or an empty string if the
// file cannot be opened. The QFile closes when it goes out of scope, so the bytes are on disk
// before the caller lists them.
QString TestZipMaster::archive(const QString& name, const QList<zipbuild::Entry>& entries) {
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(zipbuild::build(entries));
    return file.fileName();
}

// Each row gives the command, the archive file name (empty means none is set), the specs and the
// one message expected.
void TestZipMaster::refusals_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<QStringList>("specs");
    QTest::addColumn<QString>("message");
    QTest::newRow("add nothing") << "Add"
                                 << "a.zip" << QStringList() << "Error - no files to zip";
    QTest::newRow("add without archive")
        << "Add"
        << "" << QStringList{"x"} << "Error - no zip file specified";
    QTest::newRow("add to exe")
        << "Add"
        << "SETUP.EXE" << QStringList{"x"}
        << "Error - this pgm can NOT add files to a self-extracting archive";
    QTest::newRow("delete nothing")
        << "Delete"
        << "a.zip" << QStringList() << "Error - no files selected for deletion";
    // missing.zip is never written, so a path to nothing counts as no archive at all.
    QTest::newRow("delete from a missing archive")
        << "Delete"
        << "missing.zip" << QStringList{"a.txt"} << "Error - no zip file specified";
    // Differs from SETUP.EXE only in case and is still refused, so the executable check ignores
    // case.
    QTest::newRow("delete from exe")
        << "Delete"
        << "setup.Exe" << QStringList{"a.txt"}
        << "Error - this pgm can NOT delete files from a self-extracting archive";
}

// All three named archives are written every time, so only missing.zip is absent. Each refusal
// returns 0, shows exactly one message and never reaches the engine.
void TestZipMaster::refusals() {
    QFETCH(QString, command);
    QFETCH(QString, archiveName);
    QFETCH(QStringList, specs);
    QFETCH(QString, message);
    for (const QString& name : {QString("a.zip"), QString("SETUP.EXE"), QString("setup.Exe")})
        archive(name, {{"a.txt", "a"}});
    if (!archiveName.isEmpty()) m_master->setZipFilename(m_dir->filePath(archiveName));
    m_master->setFSpecArgs(specs);
    const int result = command == "Add" ? m_master->Add() : m_master->Delete();
    QCOMPARE(result, 0);
    QCOMPARE(m_prompter->messageTexts(), QStringList{message});
    QVERIFY(m_engine->calls.isEmpty());
}

void TestZipMaster::listingOutcomes() {
    // The spy is created before the first setZipFilename so that every listing is counted.
    QSignalSpy updates(m_master.get(), &TZipMaster::OnDirUpdate);
    // A missing archive still emits one update and leaves Count at 0, but shows no message. That
    // is how a new archive starts.
    m_master->setZipFilename(m_dir->filePath("new.zip"));
    QCOMPARE(updates.count(), 1);
    QCOMPARE(m_master->Count(), 0);
    QCOMPARE(m_prompter->messageTexts(), QStringList());
    m_master->setZipFilename(archive("empty.zip", {}));
    QCOMPARE(m_prompter->messageTexts(), QStringList{"No valid zip entries found"});
    QCOMPARE(updates.count(), 2);
    // Entries keep archive order, so "b.txt" comes before "a.txt".
    m_master->setZipFilename(archive("two.zip", {{"b.txt", "b"}, {"a.txt", "a"}}));
    QCOMPARE(m_master->Count(), 2);
    QCOMPARE(m_master->Entries()[0].FileName, QString("b.txt"));
    m_master->setZipFilename(QString());
    QCOMPARE(m_master->Count(), 0);
}

// The two entry counts are set to 5 while two records exist, so the listing fails. setZipFilename
// throws KorError only after OnDirUpdate has fired. The lambda sees Count() of 2 at that moment,
// which proves the grid gets the records read before the error is raised. QFAIL catches the case
// where nothing is thrown.
void TestZipMaster::failedListingRaisesAfterTheGridIsFilled() {
    QByteArray bytes = zipbuild::build({{"a.txt", "a"}, {"b.txt", "b"}});
    bytes[bytes.size() - 22 + 8] = 5;
    bytes[bytes.size() - 22 + 10] = 5;
    QFile file(m_dir->filePath("bad.zip"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    int countAtUpdate = -1;
    connect(m_master.get(), &TZipMaster::OnDirUpdate, this,
            [&] { countAtUpdate = m_master->Count(); });
    try {
        m_master->setZipFilename(file.fileName());
        QFAIL("no error raised");
    } catch (const KorError& error) {
        QCOMPARE(error.text(), QString("Error reading Zip File"));
    }
    QCOMPARE(countAtUpdate, 2);
}

void TestZipMaster::addMapsOptionsClearsSpecsAndListsAgain() {
    const QString path = archive("a.zip", {{"a.txt", "a"}});
    m_master->setZipFilename(path);
    // The spy starts after the first listing, so it counts only the listing that follows Add.
    QSignalSpy updates(m_master.get(), &TZipMaster::OnDirUpdate);
    m_master->setAddOptions(TZipMaster::AddDirNames | TZipMaster::AddRecurseDirs |
                            TZipMaster::AddFreshen | TZipMaster::AddUpdate);
    m_master->setAddCompLevel(4);
    m_master->setFSpecArgs({"/some/file", "/some/dir"});
    // The engine's result passes through as Add's return value.
    m_engine->result = 2;
    QCOMPARE(m_master->Add(), 2);
    QCOMPARE(m_engine->calls.size(), 1);
    const FakeZipEngine::Call& call = m_engine->calls[0];
    QCOMPARE(call.archive, QFile::encodeName(path));
    QCOMPARE(call.paths, (QList<QByteArray>{"/some/file", "/some/dir"}));
    QVERIFY(call.add.dirNames && call.add.recurse && call.add.update);
    QVERIFY(!call.add.freshen); // update wins over freshen
    QCOMPARE(call.add.level, 4);
    // A finished Add clears the specs and lists again once.
    QVERIFY(m_master->FSpecArgs().isEmpty());
    QCOMPARE(updates.count(), 1);
    // With result 0 no listing follows, because nothing was added.
    m_engine->result = 0;
    m_master->setFSpecArgs({"/x"});
    QCOMPARE(m_master->Add(), 0);
    QCOMPARE(updates.count(), 1); // nothing added, nothing listed
}

// With no specs, Extract passes every entry name in listing order. The base folder gets a trailing
// '/' before it reaches the engine. A second Extract emits no OnDirUpdate.
void TestZipMaster::extractWithoutSpecsTakesEveryEntry() {
    m_master->setZipFilename(archive("a.zip", {{"a.txt", "a"}, {"d/b.txt", "b"}}));
    m_master->setExtrBaseDir(QFile::encodeName(m_dir->path()));
    m_master->setExtrOptions(TZipMaster::ExtrDirNames | TZipMaster::ExtrOverWrite);
    QCOMPARE(m_master->Extract(), 1);
    const FakeZipEngine::Call& call = m_engine->calls[0];
    QCOMPARE(call.names, (QStringList{"a.txt", "d/b.txt"}));
    QCOMPARE(call.extract.baseDir, QFile::encodeName(m_dir->path() + '/'));
    QVERIFY(call.extract.dirNames && call.extract.overwrite && !call.extract.freshen);
    QSignalSpy updates(m_master.get(), &TZipMaster::OnDirUpdate);
    m_master->Extract();
    QCOMPARE(updates.count(), 0); // extraction does not list again
}

void TestZipMaster::extractsIntoAFolderNamedInBytes() {
    // No QString holds this folder's name: it must reach the engine as it is, not fall
    // back to the current directory.
    const QByteArray folder = QFile::encodeName(m_dir->path()) + "/d\xff\xfe/";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    m_master->setZipFilename(archive("a.zip", {{"a.txt", "a"}}));
    m_master->setExtrBaseDir(folder);
    QCOMPARE(m_master->Extract(), 1);
    // The folder already ends in '/', so it must arrive byte for byte, with no second slash added.
    QCOMPARE(m_engine->calls[0].extract.baseDir, folder);
    ::rmdir(folder.constData());
}

void TestZipMaster::deleteAndExtractNameEntriesByTheirShownNames() {
    QSignalSpy messages(m_master.get(), &TZipMaster::OnMessage);
    // Two entries with one name are both meant; a name no longer there is said.
    m_master->setZipFilename(archive("a.zip", {{"a.txt", "1"}, {"b.txt", "2"}, {"a.txt", "3"}}));
    m_master->setFSpecArgs({"a.txt", "gone.txt"});
    m_master->Delete();
    QCOMPARE(m_engine->calls[0].names, (QStringList{"a.txt", "a.txt"}));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages[0][1].toString(), QString("  not found in the archive: gone.txt"));
}

void TestZipMaster::busyCommandOfTheSameKindDoesNothing() {
    m_master->setZipFilename(archive("a.zip", {{"a.txt", "a"}}));
    int nestedAdd = -1, nestedExtract = -1;
    bool busyInside = false;
    // The hook runs inside the first engine call. The size guard stops it from running again
    // inside the nested Extract's own call.
    m_engine->during = [&](const ZipCallbacks&) {
        if (m_engine->calls.size() > 1) return;
        // Inside the Add, both busy flags read true.
        busyInside = m_master->AddDeleteBusy() && m_master->Busy();
        m_master->setFSpecArgs({"/again"});
        // A nested Add returns 0 and makes no engine call. The nested Extract runs as the second
        // call.
        nestedAdd = m_master->Add();
        nestedExtract = m_master->Extract();
    };
    m_master->setFSpecArgs({"/first"});
    m_master->Add();
    QVERIFY(busyInside);
    QCOMPARE(nestedAdd, 0);
    QCOMPARE(nestedExtract, 1); // the other kind runs
    QCOMPARE(m_engine->calls.size(), 2);
    QCOMPARE(m_engine->calls[1].command, QString("Extract"));
    QVERIFY(!m_master->Busy());
}

void TestZipMaster::cancelReachesTheEngineAndIsClearedAfterwards() {
    m_master->setZipFilename(archive("a.zip", {{"a.txt", "a"}}));
    QSignalSpy progress(m_master.get(), &TZipMaster::OnProgress);
    // The hook reports a NewFile progress and then asks for cancellation while the engine is still
    // running.
    m_engine->during = [&](const ZipCallbacks& callbacks) {
        callbacks.progress(ZipProgressKind::NewFile, "a.txt", 1);
        m_master->Cancel();
    };
    m_master->Extract();
    QVERIFY(m_engine->sawCancel);
    // The request reaches the engine and is cleared once the command returns. OnProgress carries
    // the kind as its first argument, 0 here.
    QVERIFY(!m_master->CancelRequested());
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress[0][0].toInt(), 0);
    m_engine->during = {};
    m_master->Extract();
    QVERIFY(!m_engine->sawCancel); // a new command starts without the old request
}

void TestZipMaster::nameEncodingListsAgain() {
    // The stored bytes are first decoded with the default encoding. Choosing Cp866 lists again
    // once and yields a different name.
    m_master->setZipFilename(archive("ru.zip", {{QByteArray::fromHex("8ee2e7f1e2"), "x"}}));
    const QString cp437 = m_master->Entries()[0].FileName;
    QSignalSpy updates(m_master.get(), &TZipMaster::OnDirUpdate);
    m_master->setNameEncoding(ZipNameEncoding::Cp866);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(m_master->Entries()[0].FileName, QString("Отчёт"));
    QVERIFY(cp437 != QString("Отчёт"));
}

void TestZipMaster::messagesLoseTrailingLineBreaks() {
    m_master->setZipFilename(archive("a.zip", {{"a.txt", "a"}}));
    QSignalSpy messages(m_master.get(), &TZipMaster::OnMessage);
    // The engine reports code 3 with a trailing "\r\n". OnMessage keeps the code and drops the
    // line break.
    m_engine->during = [](const ZipCallbacks& callbacks) { callbacks.message(3, "disk full\r\n"); };
    m_master->Extract();
    QCOMPARE(messages[0][0].toInt(), 3);
    QCOMPARE(messages[0][1].toString(), QString("disk full"));
}

QTEST_MAIN(TestZipMaster)
#include "tst_zipmaster.moc"
