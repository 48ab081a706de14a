/*
 * Tests TIconPage, which lists the icons of an opened file and saves the selected one as an icon
 * file or a picture, or copies it to the clipboard. initTestCase writes three files into a shared
 * QTemporaryDir: a one-icon .ico, a library holding three icon groups and a text file with none.
 * Tests open them through ViewedFile records, answer the save dialogs with ScriptedPrompter, and
 * check enabled buttons, iconFileSaved signals, error messages and written bytes; data rows vary
 * extensions, filters, failing targets and non-UTF-8 names.
 */
#include "icons/IconPage.h"

#include "icons/IcoWriter.h"
#include "icons/IconClipboard.h"
#include "icons/IconContainer.h"
#include "icons/IconListBox.h"

#include "IconBuilder.h"
#include "ScriptedPrompter.h"
#include "SmallVolume.h"
#include "TestWorld.h"
#include "base/FileIo.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

using iconbuilder::Entry;

namespace {

// A square of one colour, side pixels each way, stored as a DIB at the given bits per pixel.
Entry entry(int side, int bpp, QRgb colour) {
    return {side, side, bpp, iconbuilder::dib(iconbuilder::square(side, colour), bpp)};
}

// An unreadable file gives empty bytes, so it fails the later comparisons rather than the read.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestIconPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void singleIconEnablesTheButtons();
    void nothingToSaveDisablesTheButtons_data();
    void nothingToSaveDisablesTheButtons();
    void sameFileKeepsTheSelection();
    void savesTheSelectedIconAsIconFile_data();
    void savesTheSelectedIconAsIconFile();
    void savesAPictureOnWhiteByExtension_data();
    void savesAPictureOnWhiteByExtension();
    void cancelledDialogWritesNothing();
    void unwritableTargetIsReportedAndKeepsTheFile_data();
    void unwritableTargetIsReportedAndKeepsTheFile();
    void namesThatAreNotUtf8ListAndSaveBeside_data();
    void namesThatAreNotUtf8ListAndSaveBeside();
    void copiesABitmapOnWhite();
    void iconClipboardFormat();

private:
    QString write(const QString& name, const QByteArray& bytes);
    ViewedFile viewed(const QString& name) const;
    QTemporaryDir m_dir;
};

// Returns the full path, or an empty string when the file cannot be created.
QString TestIconPage::write(const QString& name, const QByteArray& bytes) {
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(bytes);
    return file.fileName();
}

// Raw encoded path, display name, and folder with a trailing '/'.
ViewedFile TestIconPage::viewed(const QString& name) const {
    const QString folder = m_dir.path() + '/';
    return {QFile::encodeName(folder + name), name, folder};
}

// A single 32-pixel red icon at 32 bits per pixel.
void TestIconPage::initTestCase() {
    write("one.ico", iconbuilder::iconFile({entry(32, 32, 0xffff0000)}));
    // Icon 1 is green at 16 colours and 32 pixels, next to a 16-pixel blue one.
    write("three.dll", exebuilder::pe(iconbuilder::iconResources(
                                          {{entry(32, 8, 0xff0000ff)},
                                           {entry(16, 4, 0xff0000ff), entry(32, 4, 0xff00ff00)},
                                           {entry(32, 24, 0xffffff00)}}),
                                      true));
    write("plain.txt", "no icons here");
}

// Before any file is opened the three buttons are off and carry the captions "sI" and "sB";
// opening one.ico lists one row, selects it and turns them on.
void TestIconPage::singleIconEnablesTheButtons() {
    TIconPage page;
    QCOMPARE(page.IconListBox->XIcons(), 6);
    for (QToolButton* b : {page.IconSaveBut, page.IToBBut, page.IconClipBut})
        QVERIFY(!b->isEnabled());
    QCOMPARE(page.IconSaveBut->text(), QString("sI"));
    QCOMPARE(page.IToBBut->text(), QString("sB"));
    page.OpenFile(viewed("one.ico"));
    QCOMPARE(page.IconListBox->model()->rowCount(), 1);
    QCOMPARE(page.IconListBox->selectedIndex(), 0);
    for (QToolButton* b : {page.IconSaveBut, page.IToBBut, page.IconClipBut})
        QVERIFY(b->isEnabled());
}

void TestIconPage::nothingToSaveDisablesTheButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listEnabled");
    QTest::newRow("no icons") << "plain.txt" << true;
    QTest::newRow("missing") << "gone.exe" << false;
}

// Each row first opens one.ico so the buttons start enabled. A file with no icons leaves the list
// usable but empty; a missing file also disables the list.
void TestIconPage::nothingToSaveDisablesTheButtons() {
    QFETCH(QString, name);
    QFETCH(bool, listEnabled);
    TIconPage page;
    page.OpenFile(viewed("one.ico"));
    page.OpenFile(viewed(name));
    QCOMPARE(page.IconListBox->isEnabled(), listEnabled);
    QCOMPARE(page.IconListBox->model()->rowCount(), 0);
    for (QToolButton* b : {page.IconSaveBut, page.IToBBut, page.IconClipBut})
        QVERIFY(!b->isEnabled());
}

// Reopening the same file keeps row 2 selected; opening another file in between resets it to row
// 0.
void TestIconPage::sameFileKeepsTheSelection() {
    TIconPage page;
    page.OpenFile(viewed("three.dll"));
    QCOMPARE(page.IconListBox->NumberOfIcons(), 3);
    page.IconListBox->setCurrentIndex(page.IconListBox->model()->index(2, 0));
    page.OpenFile(viewed("three.dll"));
    QCOMPARE(page.IconListBox->selectedIndex(), 2);
    page.OpenFile(viewed("one.ico"));
    page.OpenFile(viewed("three.dll"));
    QCOMPARE(page.IconListBox->selectedIndex(), 0);
}

// When the typed name has no extension, the chosen filter supplies one: the cursor filter gives
// "bare.cur", the icon filter "plain.ico". The filter strings must match the dialog's exactly,
// spaces included.
void TestIconPage::savesTheSelectedIconAsIconFile_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("ico") << "saved.ico"
                         << "Icon files   (*.ico)"
                         << "saved.ico";
    QTest::newRow("cur name") << "saved.cur"
                              << "Cursor files  (*.cur)"
                              << "saved.cur";
    QTest::newRow("no extension, cursor filter") << "bare"
                                                 << "Cursor files  (*.cur)"
                                                 << "bare.cur";
    QTest::newRow("no extension, icon filter") << "plain"
                                               << "Icon files   (*.ico)"
                                               << "plain.ico";
}

// Row 1 is the two-entry group; only its 32-pixel entry is written, as bytes 6 and 7 show. The
// dialog offers both filters with ico as default, and IconIndex follows the selection.
void TestIconPage::savesTheSelectedIconAsIconFile() {
    QFETCH(QString, answer);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    ScriptedPrompter prompter;
    TIconPage page;
    QSignalSpy saved(&page, &TIconPage::iconFileSaved);
    page.OpenFile(viewed("three.dll"));
    page.IconListBox->setCurrentIndex(page.IconListBox->model()->index(1, 0));
    prompter.answerFilter(filter);
    prompter.answerFile(m_dir.filePath(answer));
    page.IconSaveBut->click();
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(prompter.fileRequests.size(), 1);
    QCOMPARE(prompter.fileRequests[0].filter,
             QString("Icon files   (*.ico);;Cursor files  (*.cur)"));
    QCOMPARE(prompter.fileRequests[0].defaultSuffix, QString("ico"));
    const QString path = m_dir.filePath(written);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0][0].toString(), path);
    QCOMPARE(page.VadoDoIcons.IconIndex(), 1);

    // One icon in icon-file form whatever the name: header, one entry at offset 22, and
    // the bitmap header with the height doubled.
    const QByteArray bytes = readAll(path);
    // More than the 22 header bytes, 6 of file header and 16 of directory entry, plus a 40-byte
    // bitmap header.
    QVERIFY(bytes.size() > 22 + 40);
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 0), quint16(0));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 2), quint16(1));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 4), quint16(1));
    QCOMPARE(quint8(bytes[6]), quint8(32));
    QCOMPARE(quint8(bytes[7]), quint8(32));
    // The colour word of planes x bits per pixel, then two zero words.
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 8), quint16(4));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 10), quint32(0));
    // The size field counts everything after those 22 bytes, and the image starts right after them
    // at offset 22.
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 14), quint32(bytes.size() - 22));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 18), quint32(22));
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 22 + 8), qint32(64));

    // Decoding the written bytes gives back the listed image: green at the far corner and fully
    // transparent at (0, 0).
    const QImage back = IconContainer::fromBytes(bytes).image(0);
    QCOMPARE(back, page.IconListBox->iconImage(1));
    QCOMPARE(back.pixel(31, 31), qRgb(0, 0xff, 0));
    QCOMPARE(qAlpha(back.pixel(0, 0)), 0);
}

// The extension picks the format, JPEG case-insensitively, and a bare name gets ".bmp". The pcx
// row checks only the first byte, since its empty format skips decoding.
void TestIconPage::savesAPictureOnWhiteByExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<QString>("format");
    QTest::newRow("bmp") << "pic.bmp" << QByteArray("BM") << "BMP";
    QTest::newRow("no extension") << "pic" << QByteArray("BM") << "BMP";
    QTest::newRow("jpg") << "pic.jpg" << QByteArray("\xff\xd8\xff") << "JPEG";
    QTest::newRow("jpeg") << "pic.JPEG" << QByteArray("\xff\xd8\xff") << "JPEG";
    QTest::newRow("gif") << "pic.gif" << QByteArray("GIF89a") << "GIF";
    QTest::newRow("pcx") << "pic.pcx" << QByteArray("\x0a") << "";
}

// The dialog offers only the bitmap filter with bmp as default, whatever name is then typed.
void TestIconPage::savesAPictureOnWhiteByExtension() {
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QFETCH(QString, format);
    ScriptedPrompter prompter;
    TIconPage page;
    QSignalSpy saved(&page, &TIconPage::iconFileSaved);
    page.OpenFile(viewed("one.ico"));
    prompter.answerFile(m_dir.filePath(name));
    page.IToBBut->click();
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(prompter.fileRequests[0].filter, QString("Bitmap Files  (*.bmp)"));
    QCOMPARE(prompter.fileRequests[0].defaultSuffix, QString("bmp"));
    const QString path = m_dir.filePath(name.contains('.') ? name : name + ".bmp");
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0][0].toString(), path);
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith(magic));
    if (format.isEmpty()) return;
    const QImage back = QImage::fromData(bytes, format.toLatin1());
    QCOMPARE(back.size(), QSize(32, 32));
    // The transparent quarter comes out white, the rest red (within JPEG's loss).
    const QColor corner = back.pixelColor(2, 2);
    const QColor body = back.pixelColor(28, 28);
    QVERIFY2(corner.red() > 240 && corner.green() > 240 && corner.blue() > 240,
             qPrintable(corner.name()));
    QVERIFY2(body.red() > 200 && body.green() < 50 && body.blue() < 50, qPrintable(body.name()));
}

// Both dialogs are shown and both answer empty: nothing is reported and no signal fires.
void TestIconPage::cancelledDialogWritesNothing() {
    ScriptedPrompter prompter;
    TIconPage page;
    QSignalSpy saved(&page, &TIconPage::iconFileSaved);
    page.OpenFile(viewed("one.ico"));
    prompter.answerFile({});
    page.IconSaveBut->click();
    prompter.answerFile({});
    page.IToBBut->click();
    QCOMPARE(prompter.fileRequests.size(), 2);
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(saved.size(), 0);
}

void TestIconPage::unwritableTargetIsReportedAndKeepsTheFile_data() {
    QTest::addColumn<bool>("fullVolume");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << false << "No such file or directory";
    QTest::newRow("full volume") << true << "No space left on device";
}

// The missing-folder row needs no setup. The full-volume row mounts a small file system, which
// needs root, writes the original file there, then fills the volume so replacing it must fail.
// Both buttons report the same "Cannot create file" message with the system's reason, as errors,
// emit nothing, and leave the original bytes in place.
void TestIconPage::unwritableTargetIsReportedAndKeepsTheFile() {
    QFETCH(bool, fullVolume);
    QFETCH(QString, reason);
    SmallVolume volume;
    QString target = m_dir.filePath("no/such/folder/orig.bmp");
    const QByteArray original("the picture as it was");
    if (fullVolume) {
        if (!volume.mounted()) QSKIP("needs root to mount a small file system");
        target = volume.path("orig.bmp");
        fileio::Replace(QFile::encodeName(target), original);
        QVERIFY(volume.fill("filler"));
    }
    ScriptedPrompter prompter;
    TIconPage page;
    QSignalSpy saved(&page, &TIconPage::iconFileSaved);
    page.OpenFile(viewed("one.ico"));
    // Saved as an icon file, then as a picture.
    for (QToolButton* button : {page.IconSaveBut, page.IToBBut}) {
        prompter.answerFile(target);
        button->click();
    }
    const QString message = "Cannot create file \"" + target + "\". " + reason;
    QCOMPARE(prompter.messageTexts(), (QStringList{message, message}));
    QCOMPARE(prompter.messages.first().kind, MsgKind::Error);
    QCOMPARE(saved.size(), 0);
    if (fullVolume) QCOMPARE(readAll(target), original);
}

// Rows reuse the bytes written by initTestCase, which QtTest runs before any data function. The
// ico row expects the icon-file header, the dll row the bitmap one.
void TestIconPage::namesThatAreNotUtf8ListAndSaveBeside_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("icons");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("icon file, saved as an icon")
        << QByteArray("ic\xf4ne.ico") << readAll(m_dir.filePath("one.ico")) << 1 << "IconSaveBut"
        << "copie.ico" << QByteArray("\0\0\1\0", 4);
    QTest::newRow("library, saved as a picture")
        << QByteArray("tr\xe8s.dll") << readAll(m_dir.filePath("three.dll")) << 3 << "IToBBut"
        << "copie.bmp" << QByteArray("BM");
}

// TestWorld creates the folder and file with raw byte names; OpenFile gets the raw path with
// decoded names for display. The dialog answer is the decoded folder plus a plain name, and the
// copy must land beside the original in the same raw-named folder, with nothing reported;
// ReadWhole reads at most 1 MiB.
void TestIconPage::namesThatAreNotUtf8ListAndSaveBeside() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, icons);
    QFETCH(QString, button);
    QFETCH(QString, saveAs);
    QFETCH(QByteArray, magic);
    TestWorld world;
    ScriptedPrompter prompter;
    // Both the file and its folder are named in Latin-1.
    const QByteArray folder = world.rawNameDir("home", "ic\xf4nes");
    const QByteArray path = world.rawNameFile("home", "ic\xf4nes/" + name, bytes);
    TIconPage page;
    page.OpenFile({path, QFile::decodeName(name), QFile::decodeName(folder)});
    QCOMPARE(page.IconListBox->NumberOfIcons(), icons);
    // The dialog answers with the folder's name decoded.
    prompter.answerFile(QFile::decodeName(folder) + saveAs);
    page.findChild<QToolButton*>(button)->click();
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(TestWorld::rawFileNames(folder), (QList<QByteArray>{saveAs.toUtf8(), name}));
    QCOMPARE(fileio::ReadWhole(folder + saveAs.toUtf8(), 1 << 20).left(magic.size()), magic);
}

// Row 2 is a 32-pixel yellow icon; the clipboard gets it with its transparent part on white, and
// IconIndex follows the selection.
void TestIconPage::copiesABitmapOnWhite() {
    TIconPage page;
    page.OpenFile(viewed("three.dll"));
    page.IconListBox->setCurrentIndex(page.IconListBox->model()->index(2, 0));
    page.IconClipButClick();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(32, 32));
    QCOMPARE(copied.pixelColor(2, 2), QColor(Qt::white));
    QCOMPARE(copied.pixelColor(30, 30), QColor(Qt::yellow));
    QCOMPARE(page.VadoDoIcons.IconIndex(), 2);
}

// Empty mime data gives a null image; bytes from IcoFileBytes under IconMimeType decode to the
// same image, and bytes that are no icon give null again.
void TestIconPage::iconClipboardFormat() {
    const QImage icon = iconbuilder::square(32, 0xff00ff00);
    QMimeData data;
    QVERIFY(IconFromMimeData(data).isNull());
    data.setData(IconMimeType, IcoFileBytes(icon));
    QCOMPARE(IconFromMimeData(data), icon);
    data.setData(IconMimeType, "not an icon");
    QVERIFY(IconFromMimeData(data).isNull());
}

// Widgets are built, so this needs a full QApplication.
QTEST_MAIN(TestIconPage)
#include "tst_iconpage.moc"
