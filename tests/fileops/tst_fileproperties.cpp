/*
 * Drives the file properties window and the attribute form against real files in a scratch
 * TestWorld. It checks the General, Version and error views, the attribute lamps, and how the
 * attribute form writes mode bits and the user.DOSATTRIB extended attribute. Each test gets fresh
 * objects from init, and the properties window is built over the attribute form so its change
 * button can open that form. Execute goes through the ScriptedPrompter, which records each dialog
 * shown and runs the scripted answers in order, while prepare fills the window without showing it.
 * Tests that need user extended attributes probe for them first and skip or relax their checks
 * when the file system refuses.
 */
#include "fileops/frmFileProperties.h"

#include "ExeBuilder.h"
#include "ScriptedPrompter.h"
#include "SmallVolume.h"
#include "TestWorld.h"
#include "browser/FileAttributes.h"
#include "fileops/FileAttrForm.h"
#include "kit/Led.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// Turns a Qt path into the local 8-bit bytes that the window and the POSIX calls take, so each
// test passes the same bytes the code under test opens.
QByteArray raw(const QString& path) {
    return QFile::encodeName(path);
}

// Version strings put into every built executable. executableShowsVersion expects the name list to
// hold only CompanyName and ProductName: the three strings that have labels of their own and the
// empty Comments are left out.
const QList<std::pair<QString, QString>> kStrings = {
    {"CompanyName", "Example Works"},
    {"FileDescription", "Sample tool"},
    {"FileVersion", "4.0.1"},
    {"LegalCopyright", "(c) 1996 Example Works"},
    {"Comments", ""},
    {"ProductName", "Sample"},
};

// Builds a PE32 image (last argument false) with one resource of type 16 holding the version
// block. The string table key 040904B0 is language 0x0409 followed by 1200 in hex, matching the
// default translation. Passing an empty translation gives an image with no translation entry.
QByteArray peWithVersion(const QByteArray& translation = exebuilder::translation(0x0409, 1200)) {
    return exebuilder::pe(
        {{16, 1, {}, 0x409, exebuilder::version(true, "040904B0", kStrings, translation)}}, false);
}

// The Version tab is hidden rather than removed, so its visibility is looked up through its index
// in Pages.
bool versionShown(TfrmFileProperties& window) {
    return window.Pages->isTabVisible(window.Pages->indexOf(window.TabVersion));
}

// A lamp counts as lit only when its colour equals the window's kLitColor exactly.
bool lit(TLed* led) {
    return led->color() == QColor(TfrmFileProperties::kLitColor);
}

// The user.DOSATTRIB value as stored, or a note why there is none.
QByteArray dosAttrib(const QString& path) {
    char value[256];
    const ssize_t length = ::getxattr(raw(path).constData(), kDosAttribName, value, sizeof value);
    return length < 0 ? QByteArray("<none>") : QByteArray(value, int(length));
}

// Probes whether the file system accepts user extended attributes by setting and then removing a
// throwaway one. Both calls must succeed, and on success the file ends without the probe
// attribute.
bool keepsUserAttributes(const QString& path) {
    return ::setxattr(raw(path).constData(), "user.korvane-probe", "1", 1, 0) == 0 &&
           ::removexattr(raw(path).constData(), "user.korvane-probe") == 0;
}

} // namespace

class TestFileProperties : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void textFileShowsGeneralOnly();
    void sizes_data();
    void sizes();
    void datesInLocalTime();
    void executableShowsVersion_data();
    void executableShowsVersion();
    void noTranslationLeavesNothingStale();
    void malformedExecutables_data();
    void malformedExecutables();
    void missingFileShowsErrorPanel();
    void lampsShowAttributes();
    void rawNameShown();
    void attributesWriteOnlyChangedBits();
    void attributesUnchangedWriteNothing();
    void attributesSetDosBit();
    void dotFileHiddenCannotChange();
    void noExtendedAttributes();
    void changeButtonUpdatesLamps();

private:
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TFileAttrForm> m_attributes;
    std::unique_ptr<TfrmFileProperties> m_window;
};

// Setting TZ and calling tzset makes local time a fixed five hours behind UTC with no daylight
// saving. The US English locale fixes the digit grouping and month names that the size and date
// checks expect.
void TestFileProperties::initTestCase() {
    // A zone far from UTC, so a date shown without conversion is caught.
    qputenv("TZ", "EST5");
    ::tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Built fresh for every test so that no scripted answers, recorded dialogs or files carry over
// between tests. The properties window takes a pointer to the attribute form, so the form is made
// first.
void TestFileProperties::init() {
    m_world = std::make_unique<TestWorld>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_attributes = std::make_unique<TFileAttrForm>();
    m_window = std::make_unique<TfrmFileProperties>(m_attributes.get());
}

// Teardown runs in reverse order of creation: the window goes before the attribute form it points
// to, and the world, whose folder holds the files, goes last.
void TestFileProperties::cleanup() {
    m_window.reset();
    m_attributes.reset();
    m_prompter.reset();
    m_world.reset();
}

// Execute shows the window through the prompter, which records its name. A plain text file gets
// only the General page, no error panel and a visible change button.
void TestFileProperties::textFileShowsGeneralOnly() {
    const QString file = m_world->file("docs/notes.txt", QByteArray(800, 'x'));
    m_window->Execute(raw(file));
    QCOMPARE(m_prompter->dialogsShown, QStringList{"frmFileProperties"});
    QVERIFY(!versionShown(*m_window));
    QCOMPARE(m_window->Pages->currentWidget(), m_window->TabGeneral);
    QVERIFY(m_window->pnlError->isHidden());
    QCOMPARE(m_window->windowTitle(), QString("notes.txt properties"));
    QCOMPARE(m_window->lblName->text(), QString("notes.txt"));
    QCOMPARE(m_window->lblDOSName->text(), QString("notes.txt"));
    // Location is the containing folder with a trailing slash, both as the label text and as its
    // tooltip.
    QCOMPARE(m_window->lblLocation->text(), m_world->path("docs/"));
    QCOMPARE(m_window->lblLocation->toolTip(), m_world->path("docs/"));
    // Below 1 KB the size is given in bytes both times, so 800 gives 800 bytes (800 bytes).
    QCOMPARE(m_window->lblSize->text(), QString("800 bytes (800 bytes)"));
    QVERIFY(!m_window->lblType->text().isEmpty());
    QVERIFY(!m_window->btnChange->isHidden());
}

// Worked sizes: 1536 / 1024 = 1.50 KB and 3,000,000 / 1,048,576 ≈ 2.86 MB, each followed by the
// exact count with US digit grouping.
void TestFileProperties::sizes_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("1536") << qint64(1536) << "1.50 KB (1,536 bytes)";
    QTest::newRow("3,000,000") << qint64(3000000) << "2.86 MB (3,000,000 bytes)";
}

void TestFileProperties::sizes() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    const QString file = m_world->file("sized.bin");
    // truncate grows the empty file to the exact length without writing any bytes. prepare then
    // fills the window without showing it.
    QVERIFY(::truncate(raw(file).constData(), bytes) == 0);
    m_window->prepare(raw(file));
    QCOMPARE(m_window->lblSize->text(), text);
}

void TestFileProperties::datesInLocalTime() {
    const QString file = m_world->file("dated.txt", "d");
    // 2001-09-09 01:46:40 UTC is the evening before in EST.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    // AT_FDCWD resolves the relative-or-absolute path against the current directory, and flags 0
    // follows a link, so the file itself gets both times.
    QCOMPARE(::utimensat(AT_FDCWD, raw(file).constData(), times, 0), 0);
    m_window->prepare(raw(file));
    // Modified shows date and time after conversion: 01:46:40 UTC minus five hours is 20:46:40 on
    // Sep 08. Accessed shows only the date.
    QCOMPARE(m_window->lblModified->text(), QString("2001-Sep-08 20:46:40"));
    QCOMPARE(m_window->lblAccessed->text(), QString("2001-Sep-08"));
    QVERIFY(!m_window->lblCreated->text().isEmpty());
}

// The same strings in three layouts: PE32, PE32+ (pe's last argument true), and NE. The NE table
// key and translation use code page 1252 instead of 1200, and its first version() argument is
// false.
void TestFileProperties::executableShowsVersion_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("pe32") << peWithVersion();
    QTest::newRow("pe32+") << exebuilder::pe(
        {{16,
          1,
          {},
          0x409,
          exebuilder::version(true, "040904B0", kStrings, exebuilder::translation(0x0409, 1200))}},
        true);
    QTest::newRow("ne") << exebuilder::ne(
        {{16,
          1,
          {},
          0,
          exebuilder::version(false, "040904E4", kStrings,
                              exebuilder::translation(0x0409, 1252))}});
}

void TestFileProperties::executableShowsVersion() {
    QFETCH(QByteArray, bytes);
    const QString file = m_world->file("tool.exe", bytes);
    m_window->prepare(raw(file));
    QVERIFY(versionShown(*m_window));
    QCOMPARE(m_window->lblFileVersion->text(), QString("4.0.1"));
    QCOMPARE(m_window->lblFileDescription->text(), QString("Sample tool"));
    QCOMPARE(m_window->lblLegalCopyright->text(), QString("(c) 1996 Example Works"));
    // The memo stays empty until a row is chosen, then shows the value of that row; selecting row
    // 1 and then row 0 checks both directions.
    QStringList names;
    for (int i = 0; i < m_window->lbxNames->count(); ++i)
        names << m_window->lbxNames->item(i)->text();
    QCOMPARE(names, QStringList({"CompanyName", "ProductName"}));
    QCOMPARE(m_window->memValues->toPlainText(), QString());
    m_window->lbxNames->setCurrentRow(1);
    QCOMPARE(m_window->memValues->toPlainText(), QString("Sample"));
    m_window->lbxNames->setCurrentRow(0);
    QCOMPARE(m_window->memValues->toPlainText(), QString("Example Works"));
}

// Loads a file with version data first, then one whose version block has no translation. The
// second prepare must clear the labels and name list left by the first, while the Version tab
// stays visible.
void TestFileProperties::noTranslationLeavesNothingStale() {
    m_window->prepare(raw(m_world->file("tool.exe", peWithVersion())));
    QCOMPARE(m_window->lblFileVersion->text(), QString("4.0.1"));
    m_window->prepare(raw(m_world->file("bare.exe", peWithVersion({}))));
    QVERIFY(versionShown(*m_window));
    QCOMPARE(m_window->lblFileVersion->text(), QString());
    QCOMPARE(m_window->lblLegalCopyright->text(), QString());
    QCOMPARE(m_window->lbxNames->count(), 0);
}

// Truncated copies at fixed offsets and near the end, plus one with 0xfffffff0 written every 97
// bytes so that size and offset fields can read as huge. The test only asks that prepare still
// fill Name and Size.
void TestFileProperties::malformedExecutables_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = peWithVersion();
    for (int cut : {2, 64, 200, 400, 600, int(good.size()) - 40, int(good.size()) - 1})
        QTest::newRow(qPrintable(QString("cut at %1").arg(cut))) << good.left(cut);
    QByteArray wrongSize = good;
    // The at + 4 <= size bound keeps every 32-bit write inside the array.
    for (qsizetype at = 0; at + 4 <= wrongSize.size(); at += 97)
        exebuilder::put32(wrongSize, at, 0xfffffff0u);
    QTest::newRow("huge fields") << wrongSize;
    QTest::newRow("only MZ") << QByteArray("MZ");
}

void TestFileProperties::malformedExecutables() {
    QFETCH(QByteArray, bytes);
    const QString file = m_world->file("broken.exe", bytes);
    m_window->prepare(raw(file));
    QCOMPARE(m_window->lblName->text(), QString("broken.exe"));
    QCOMPARE(m_window->lblSize->text().isEmpty(), false);
}

// Shows a file, then a path that does not exist, then the first file again. The error panel
// replaces the pages and title, and the next good prepare must hide the panel and bring the pages
// back.
void TestFileProperties::missingFileShowsErrorPanel() {
    m_window->prepare(raw(m_world->file("shown.txt", "s")));
    m_window->prepare(raw(m_world->path("vanished.txt")));
    QVERIFY(!m_window->pnlError->isHidden());
    QVERIFY(m_window->Pages->isHidden());
    QCOMPARE(m_window->windowTitle(), QString("Error - can't find this file"));
    QCOMPARE(m_window->pnlErrorCaption->text(), QString("vanished.txt"));
    m_window->prepare(raw(m_world->path("shown.txt")));
    QVERIFY(m_window->pnlError->isHidden());
    QVERIFY(!m_window->Pages->isHidden());
}

// The dot-file name lights the Hidden lamp and mode 0444 lights ReadOnly. No DOS attribute is
// stored, so System and Archive stay dark.
void TestFileProperties::lampsShowAttributes() {
    const QString file = m_world->file(".secret", "s");
    ::chmod(raw(file).constData(), 0444);
    m_window->prepare(raw(file));
    QVERIFY(lit(m_window->ledReadOnly));
    QVERIFY(lit(m_window->ledHidden));
    QVERIFY(!lit(m_window->ledSystem));
    QVERIFY(!lit(m_window->ledArchive));
}

// rawNameFile makes a file whose name bytes are not valid UTF-8. The window must stat it through
// the raw path and show the name as QFile::decodeName gives it.
void TestFileProperties::rawNameShown() {
    const QByteArray path = m_world->rawNameFile("raw", "caf\xe9.txt", "abc");
    m_window->prepare(path);
    QVERIFY(m_window->pnlError->isHidden());
    QCOMPARE(m_window->lblSize->text(), QString("3 bytes (3 bytes)"));
    QCOMPARE(m_window->lblName->text(), QFile::decodeName("caf\xe9.txt"));
}

// Mode 0440 gives read access to owner and group only. Unchecking ReadOnly must add owner write
// only, giving 0640, and must leave the stored DOS attribute value unchanged byte for byte.
void TestFileProperties::attributesWriteOnlyChangedBits() {
    const QString file = m_world->file("ro.txt", "r");
    ::chmod(raw(file).constData(), 0440);
    const bool xattrs = keepsUserAttributes(file);
    if (xattrs) ::setxattr(raw(file).constData(), kDosAttribName, "0x24", 4, 0);
    // The scripted answer runs while the form is shown. The inner lambda gives QCOMPARE and
    // QVERIFY a void function to return from on failure, so the outer lambda still clicks OK and
    // returns the dialog result.
    m_prompter->answerDialog([&](QDialog& dialog) {
        auto& form = static_cast<TFileAttrForm&>(dialog);
        [&] {
            QCOMPARE(form.FileDirName->text(), QString("ro.txt"));
            QCOMPARE(form.FilePathName->text(), m_world->path());
            QVERIFY(form.ReadOnlyBox->isChecked());
            QCOMPARE(form.SystemBox->isChecked(), xattrs);
            QVERIFY(!form.HiddenBox->isChecked());
        }();
        form.ReadOnlyBox->setChecked(false);
        form.OKBtn->click();
        return dialog.result();
    });
    QVERIFY(m_attributes->Execute(raw(file)));
    struct stat info {};
    QCOMPARE(::stat(raw(file).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0640u);
    if (xattrs) QCOMPARE(dosAttrib(file), QByteArray("0x24"));
    QVERIFY(m_prompter->messages.isEmpty());
}

// The stored value carries bytes past a NUL, so only an untouched value passes the last check.
// Pressing OK without changes must call neither chmod nor setxattr.
void TestFileProperties::attributesUnchangedWriteNothing() {
    const QString file = m_world->file("same.txt", "s");
    const QByteArray blob("0x20\0\x03\x00\x01\x02", 9);
    if (keepsUserAttributes(file))
        ::setxattr(raw(file).constData(), kDosAttribName, blob.constData(), size_t(blob.size()), 0);
    struct stat before {};
    ::stat(raw(file).constData(), &before);
    // The pause keeps a write during Execute from falling within the same clock tick as the first
    // stat, where it would leave the change time looking unmoved.
    QTest::qSleep(20);
    m_prompter->answerDialog([](QDialog& dialog) {
        static_cast<TFileAttrForm&>(dialog).OKBtn->click();
        return dialog.result();
    });
    QVERIFY(m_attributes->Execute(raw(file)));
    struct stat after {};
    ::stat(raw(file).constData(), &after);
    // Any chmod or setxattr would have moved the change time.
    QCOMPARE(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    QCOMPARE(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    if (keepsUserAttributes(file)) QCOMPARE(dosAttrib(file), blob);
}

// From a stored 0x20, checking Hidden and unchecking Archive is expected to store 0x2, while owner
// write stays set on the mode.
void TestFileProperties::attributesSetDosBit() {
    const QString file = m_world->file("dos.txt", "d");
    if (!keepsUserAttributes(file)) QSKIP("the test folder keeps no user extended attributes");
    ::setxattr(raw(file).constData(), kDosAttribName, "0x20", 4, 0);
    m_prompter->answerDialog([](QDialog& dialog) {
        auto& form = static_cast<TFileAttrForm&>(dialog);
        form.HiddenBox->setChecked(true);
        form.ArchiveBox->setChecked(false);
        form.OKBtn->click();
        return dialog.result();
    });
    QVERIFY(m_attributes->Execute(raw(file)));
    QCOMPARE(dosAttrib(file), QByteArray("0x2"));
    struct stat info {};
    ::stat(raw(file).constData(), &info);
    QVERIFY(info.st_mode & S_IWUSR);
}

// The hidden state of a dot-file comes from its name, so the box is checked and disabled, and a
// note mentioning the dot says why.
void TestFileProperties::dotFileHiddenCannotChange() {
    const QString file = m_world->file(".profile", "p");
    m_attributes->prepare(raw(file));
    QVERIFY(m_attributes->HiddenBox->isChecked());
    QVERIFY(!m_attributes->HiddenBox->isEnabled());
    QVERIFY(m_attributes->HiddenNote->text().contains("dot"));
}

// Needs a mounted small volume that refuses user extended attributes, and skips without root or
// when this kernel accepts them there. Only ReadOnly, which changes mode bits, stays editable, and
// DosNote explains the rest.
void TestFileProperties::noExtendedAttributes() {
    SmallVolume volume;
    if (!volume.mounted()) QSKIP("needs root to mount a small volume");
    QFile file(volume.path("plain.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    if (keepsUserAttributes(volume.path("plain.txt")))
        QSKIP("this kernel keeps user extended attributes on tmpfs");
    m_attributes->prepare(raw(volume.path("plain.txt")));
    QVERIFY(!m_attributes->SystemBox->isEnabled());
    QVERIFY(!m_attributes->ArchiveBox->isEnabled());
    QVERIFY(!m_attributes->HiddenBox->isEnabled());
    QVERIFY(m_attributes->ReadOnlyBox->isEnabled());
    QCOMPARE(m_attributes->DosNote->text(),
             QString("This file system keeps no extended attributes."));
    file.remove();
}

// The two scripted answers are used in order. The first clicks btnChange in the properties window,
// which opens the attribute form; the second makes the file read-only and accepts. The lamp must
// then follow the new mode.
void TestFileProperties::changeButtonUpdatesLamps() {
    const QString file = m_world->file("lamp.txt", "l");
    m_prompter->answerDialog([](QDialog& dialog) {
        auto& window = static_cast<TfrmFileProperties&>(dialog);
        window.btnChange->click();
        return int(QDialog::Accepted);
    });
    m_prompter->answerDialog([](QDialog& dialog) {
        auto& form = static_cast<TFileAttrForm&>(dialog);
        form.ReadOnlyBox->setChecked(true);
        form.OKBtn->click();
        return dialog.result();
    });
    m_window->Execute(raw(file));
    QCOMPARE(m_prompter->dialogsShown, QStringList({"frmFileProperties", "FileAttrForm"}));
    QVERIFY(lit(m_window->ledReadOnly));
    struct stat info {};
    ::stat(raw(file).constData(), &info);
    QVERIFY(!(info.st_mode & S_IWUSR));

    // With false as its second argument, Execute hides the change button.
    m_window->Execute(raw(file), false);
    QVERIFY(m_window->btnChange->isHidden());
}

QTEST_MAIN(TestFileProperties)
#include "tst_fileproperties.moc"
