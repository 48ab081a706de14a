/*
 * Runs the THtmlPage browser page end to end on a real Qt WebEngine view. The tests cover
 * navigation and history buttons, the address box, zoom, and switching between the formatted view
 * and the source memo. They also cover save prompts answered by ScriptedPrompter, script dialogs,
 * stopping a load, and files whose names are not valid UTF-8. init builds a fresh page with its
 * own printer for each test and cleanup destroys it, so no history or edit carries over; only the
 * two files written in initTestCase are shared.
 */
#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "base/FileIo.h"
#include "base/KorError.h"
#include "html/ColMemo.h"
#include "html/HtmlPage.h"
#include "html/HtmlSource.h"
#include "html/PreviewHTML.h"
#include "kit/BannerMenu.h"
#include "kit/StatusPanels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The path is returned even if the file could not be opened.
QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

QVariant RunScript(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    // runJavaScript answers asynchronously, so the callback stores the value while qWaitFor spins
    // the event loop for up to 10 seconds. With no answer, an invalid QVariant is returned.
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000)) qWarning("script gave no answer");
    return result;
}

} // namespace

class TestHtmlPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<THtmlPage> m_page;
    QTemporaryDir m_dir;
    QString m_a, m_b;

    THtmlPage& page() { return *m_page; }
    /// Runs a step and waits for the navigation it starts to complete.
    template <class Step> void navigated(Step step) {
        // The spy is attached before the step runs, so a navigation that completes quickly is
        // still caught.
        QSignalSpy done(m_page->HTMLview, &TPreviewHTML::OnAfterNavigate);
        step();
        QVERIFY(done.wait(20000));
    }
    // In these tests panel 0 holds the file name or address and panel 1 the "Modified" mark.
    QString panel(int index) { return m_page->StatHTML->panelText(index); }
    void showSource(bool source) {
        page().HTMLPages->setCurrentWidget(source ? static_cast<QWidget*>(page().TabHSource)
                                                  : page().TabHFormat);
    }

private Q_SLOTS:
    void initTestCase() {
        m_a = WriteFile(m_dir.filePath("a page.htm"),
                        "<html><body><p>First</p><img src=\"pic.png\"></body></html>");
        m_b = WriteFile(m_dir.filePath("b.htm"), "<html><body><p>Second</p></body></html>");
    }
    void init() {
        m_printer = std::make_unique<QPrinter>();
        // The page gets a raw pointer to the printer. The printer stays alive past the page's
        // reset in cleanup until the next init replaces it.
        m_page = std::make_unique<THtmlPage>(m_printer.get());
        m_page->resize(800, 600);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    void cleanup() { m_page.reset(); }
    // Removes, once after all tests, the temporary file through which edited source is previewed.
    void cleanupTestCase() { QFile::remove(THtmlSource::TempPage()); }

    void backAndForward() {
        // Before any load the first panel reads "Untitled", and PageShown leaves refresh disabled.
        QCOMPARE(panel(0), "Untitled");
        page().PageShown();
        QVERIFY(!page().RefresshButom->isEnabled());
        navigated([&] { page().WebView(m_a); });
        QCOMPARE(panel(0), m_a);
        QCOMPARE(page().URLs->currentText(), QUrl::fromLocalFile(m_a).toString());
        QVERIFY(!page().BackButton->isEnabled());
        // After a page has loaded, PageShown enables refresh.
        page().PageShown();
        QVERIFY(page().RefresshButom->isEnabled());
        navigated([&] { page().WebView(m_b); });
        QVERIFY(page().BackButton->isEnabled());
        QVERIFY(!page().ForeButton->isEnabled());
        navigated([&] { page().BackButton->click(); });
        QCOMPARE(panel(0), m_a);
        QVERIFY(!page().BackButton->isEnabled());
        QVERIFY(page().ForeButton->isEnabled());
        navigated([&] { page().ForeButton->click(); });
        QCOMPARE(panel(0), m_b);
        QVERIFY(page().BackButton->isEnabled());
        QVERIFY(!page().ForeButton->isEnabled());
    }

    void sameFileTwiceAndPickingAnOlderEntry() {
        navigated([&] { page().WebView(m_a); });
        navigated([&] { page().WebView(m_b); });
        navigated([&] { page().WebView(m_a); });
        const QString a = QUrl::fromLocalFile(m_a).toString(),
                      b = QUrl::fromLocalFile(m_b).toString();
        // Visiting a again moves it to the front instead of adding a third entry.
        QCOMPARE(page().History().Items, QStringList({a, b}));
        QCOMPARE(page().History().BackCount, 2);
        QCOMPARE(page().URLs->count(), 2);
        // Picking the older entry navigates to b without reordering the list. Typing the same
        // address and pressing Enter does move it to the front.
        page().URLs->setCurrentIndex(1);
        navigated([&] { page().URLsClick(); });
        QCOMPARE(panel(0), m_b);
        QCOMPARE(page().History().Items, QStringList({a, b}));
        page().URLs->setEditText(b);
        navigated([&] { page().URLsEnter(); });
        QCOMPARE(page().History().Items, QStringList({b, a}));
    }

    void historyBoxTellsEnterFromAPick() {
        THistoryBox box;
        box.addItems({"file:///a.htm", "file:///b.htm"});
        box.show();
        QSignalSpy entered(&box, &THistoryBox::entered);
        QSignalSpy picked(&box, &THistoryBox::picked);
        box.setEditText("file:///b.htm");
        // Return in the line edit counts as entered. A click in the popup list counts as picked,
        // which QTRY_COMPARE waits for while events are processed.
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        QCOMPARE(entered.size(), 1);
        QCOMPARE(picked.size(), 0);
        box.showPopup();
        QAbstractItemView* list = box.view();
        const QModelIndex first = list->model()->index(0, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        QTRY_COMPARE(picked.size(), 1);
        QCOMPARE(entered.size(), 1);
        QCOMPARE(box.currentText(), "file:///a.htm");
    }

    void zoomWraps() {
        navigated([&] { page().WebView(m_a); });
        // From 4.0 the first press goes to 5.0, and the next wraps round to 0.25.
        page().HTMLview->View()->setZoomFactor(4.0);
        page().SpeedButton5->click();
        QCOMPARE(page().HTMLview->ZoomFactor(), 5.0);
        page().SpeedButton5->click();
        QCOMPARE(page().HTMLview->ZoomFactor(), 0.25);
    }

    void sourceSwitchWithAnEmptyAddressBox() {
        // Nothing has been loaded, so the address box is empty. Switching to the source tab must
        // keep the memo's text.
        page().TabHSource->HSource->setPlainText("kept");
        showSource(true);
        QCOMPARE(page().TabHSource->HSource->toPlainText(), "kept");
        // Menus show on the Html and ClipView sheets while the source tab is current, but not on
        // TextEdit. The Html sheet loses them when the formatted tab returns.
        QVERIFY(page().ShowsMenusOn(ViewerSheet::Html));
        QVERIFY(page().ShowsMenusOn(ViewerSheet::ClipView));
        QVERIFY(!page().ShowsMenusOn(ViewerSheet::TextEdit));
        showSource(false);
        QVERIFY(!page().ShowsMenusOn(ViewerSheet::Html));
    }

    void formattedSwitchWithAnEmptySourceLeavesThePreview() {
        navigated([&] { page().WebView(m_a); });
        showSource(true);
        page().TabHSource->HSource->clear();
        QSignalSpy loads(page().HTMLview, &TPreviewHTML::OnBeforeNavigate);
        showSource(false);
        // With the source emptied, switching back starts no navigation within 300 ms, and the view
        // still shows a.
        QVERIFY(!loads.wait(300));
        QCOMPARE(page().HTMLview->LocationURL(), QUrl::fromLocalFile(m_a).toString());
    }

    void editedSourceTravelsThroughTheTemporaryPage() {
        navigated([&] { page().WebView(m_a); });
        showSource(true);
        TColorMemo& memo = *page().TabHSource->HSource;
        QVERIFY(memo.toPlainText().contains("First"));
        memo.moveCursor(QTextCursor::End);
        memo.insertPlainText("<p>Added</p>");
        QCOMPARE(panel(1), "Modified");
        navigated([&] { showSource(false); });
        // The edited text is previewed from THtmlSource::TempPage, while panel 0 still names the
        // original file.
        QCOMPARE(page().HTMLview->LocationURL(),
                 QUrl::fromLocalFile(THtmlSource::TempPage()).toString());
        QCOMPARE(panel(0), m_a);
        QWebEnginePage* web = page().HTMLview->View()->page();
        QVERIFY(RunScript(web, "document.body.innerText").toString().endsWith("Added"));
        // Relative addresses resolve against the document's own folder.
        QCOMPARE(RunScript(web, "document.images[0].src").toString(),
                 QUrl::fromLocalFile(m_dir.filePath("pic.png")).toString());
        // Switching back to the source tab keeps both the edit and the Modified mark.
        showSource(true);
        QVERIFY(memo.toPlainText().startsWith("<html><body><p>First</p>"));
        QVERIFY(memo.toPlainText().endsWith("<p>Added</p>"));
        QCOMPARE(panel(1), "Modified");
        // Leaving the page asks; Cancel keeps everything as it was.
        ScriptedPrompter prompter;
        prompter.answer(MsgButton::Cancel);
        // Cancel throws KorAbort out of WebView and leaves the file name, the edit and the mark as
        // they were.
        QVERIFY_THROWS_EXCEPTION(KorAbort, page().WebView(m_b));
        QCOMPARE(prompter.messageTexts(), QStringList({"Save changes to " + m_a + "?"}));
        QCOMPARE(panel(0), m_a);
        QVERIFY(memo.toPlainText().endsWith("<p>Added</p>"));
        // Answering No discards the edit, clears the mark and loads b's source.
        prompter.answer(MsgButton::No);
        page().WebView(m_b);
        QCOMPARE(panel(1), "");
        QVERIFY(memo.toPlainText().contains("Second"));
    }

    void answeringYesSavesTheEditedPageBeforeTheNextIsShown() {
        navigated([&] { page().WebView(m_a); });
        showSource(true);
        // The check on the saved file expects this text at its very start.
        page().TabHSource->HSource->insertPlainText("<!-- edited -->");
        const QString saved = m_dir.filePath("saved.htm");
        ScriptedPrompter prompter;
        prompter.answer(MsgButton::Yes);
        // Answering Yes opens a save dialog, which is answered with saved.htm. The file is written
        // before b replaces the source.
        prompter.answerFile(saved);
        page().WebView(m_b);
        QCOMPARE(prompter.messageTexts(), QStringList({"Save changes to " + m_a + "?"}));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("<!-- edited -->"));
        QCOMPARE(panel(0), m_b);
        QCOMPARE(panel(1), "");
        QVERIFY(page().TabHSource->HSource->toPlainText().contains("Second"));
        QFile::remove(saved);
    }

    void answeringYesButCancellingTheSaveKeepsTheEdit() {
        page().StatHTML->setPanelText(1, "Modified");
        ScriptedPrompter prompter;
        prompter.answer(MsgButton::Yes);
        // An empty file answer cancels the save. AskSaveHtml then throws KorAbort, and the
        // Modified mark stays.
        prompter.answerFile("");
        QVERIFY_THROWS_EXCEPTION(KorAbort, page().AskSaveHtml());
        QCOMPARE(panel(1), "Modified");
    }

    void scriptsCannotBlockOrOpenWindows() {
        const QString path =
            WriteFile(m_dir.filePath("script.htm"),
                      "<html><body><script>alert('a'); var c = confirm('b');"
                      "var w = window.open('b.htm');"
                      "document.title = 'done ' + c + ' ' + (w === null);</script></body></html>");
        navigated([&] { page().WebView(path); });
        // The title reports confirm's answer and whether window.open returned null. "done false
        // true" means the confirm came back false, no window opened and the alert did not stop the
        // script.
        QTRY_COMPARE_WITH_TIMEOUT(page().HTMLview->View()->title(), QString("done false true"),
                                  10000);
    }

    void pageThatNeverFinishesCanBeStopped() {
        // A server that accepts and never answers keeps the page loading.
        QTcpServer server;
        // The server listens on a free local port and never answers the connection, so the request
        // hangs.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSignalSpy busy(page().HTMLview, &TPreviewHTML::OnStatusBusyChange);
        page().URLs->setEditText(
            QStringLiteral("http://127.0.0.1:%1/slow.htm").arg(server.serverPort()));
        page().URLsEnter();
        QVERIFY(busy.wait(5000));
        QCOMPARE(busy.last().first().toBool(), true);
        QVERIFY(page().StopButton->isEnabled());
        // While the load hangs, Stop, the progress gauge and Refresh are all active.
        QVERIFY(page().WebGauge1->isVisible());
        QVERIFY(page().RefresshButom->isEnabled());
        page().StopButton->click();
        QVERIFY(!page().StopButton->isEnabled());
        QVERIFY(busy.wait(5000));
        QCOMPARE(busy.last().first().toBool(), false);
        QVERIFY(page().WebGauge1->isHidden());
        // After stopping, an ordinary navigation still completes.
        navigated([&] { page().WebView(m_a); });
        QCOMPARE(panel(0), m_a);
    }

    void namesThatAreNotUtf8_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("name");
        // The first row puts non-UTF-8 bytes in the file name, the second in the folder name.
        QTest::newRow("a page named in Latin-1")
            << QByteArray("pages") << QByteArray("caf\xe9.htm");
        QTest::newRow("in a folder named in Latin-1")
            << QByteArray("d\xff\xfe") << QByteArray("page.htm");
    }
    void namesThatAreNotUtf8() {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        TestWorld world;
        // TestWorld creates the folder and file under their raw byte names. shown is the path as
        // Qt decodes it for display.
        const QByteArray directory = world.rawNameDir("home", folder);
        const QByteArray path =
            world.rawNameFile("home", folder + '/' + name,
                              "<html><body><p>Raw</p><img src=\"pic.png\"></body></html>");
        const QString shown = QFile::decodeName(path);
        // The browser takes the bytes percent-encoded; the picture resolves in that folder.
        const QString picture = "file://" + (directory + "pic.png").toPercentEncoding("/");
        navigated([&] {
            // OpenFile receives the raw path together with the decoded name and folder.
            page().OpenFile({path, QFile::decodeName(name), QFile::decodeName(directory)});
        });
        QCOMPARE(panel(0), shown);
        QWebEnginePage* web = page().HTMLview->View()->page();
        QCOMPARE(RunScript(web, "document.body.innerText").toString().trimmed(), "Raw");
        QCOMPARE(RunScript(web, "document.images[0].src").toString(), picture);

        // The source is read by the same bytes; edited, it is previewed in its own folder.
        showSource(true);
        TColorMemo& memo = *page().TabHSource->HSource;
        QVERIFY(memo.toPlainText().contains("<p>Raw</p>"));
        memo.moveCursor(QTextCursor::End);
        memo.insertPlainText("<p>Added</p>");
        navigated([&] { showSource(false); });
        QVERIFY(RunScript(web, "document.body.innerText").toString().endsWith("Added"));
        QCOMPARE(RunScript(web, "document.images[0].src").toString(), picture);
        QCOMPARE(panel(0), shown);

        // Saved under its name as the dialog shows it, the page replaces its own file.
        ScriptedPrompter prompter;
        prompter.answerFile(shown);
        bool saved = false;
        // The save dialog is answered with the decoded name. The folder must then hold only the
        // original raw name, so the save wrote over the existing file instead of creating another
        // under the decoded spelling.
        QVERIFY_THROWS_NO_EXCEPTION(saved = page().TabHSource->HSaveAsButClick());
        QVERIFY(saved);
        QCOMPARE(TestWorld::rawFileNames(directory), QList<QByteArray>{name});
        // ReadWhole is given a limit of 1 << 20 bytes, which is 1 MiB and far above this small
        // page.
        QVERIFY(fileio::ReadWhole(path, 1 << 20).contains("<p>Added</p>"));
        QCOMPARE(panel(0), shown);
        QCOMPARE(panel(1), "");
    }

    void fileListKeepsTheCurrentDirectory() {
        const QString before = QDir::currentPath();
        // The folder is passed as encoded bytes with a trailing '/'. The current directory comes
        // back without the slash, and the file list stays hidden.
        page().DirectoryChanged(QFile::encodeName(m_dir.path() + "/"), false);
        QCOMPARE(QDir::currentPath(), m_dir.path());
        QVERIFY(page().FileListBox->isHidden());
        // Restores the process-wide current directory so later tests are not affected.
        QDir::setCurrent(before);
    }
};

int main(int argc, char** argv) {
    // PrepareWebEngine runs before QApplication is constructed, which a QTEST_MAIN macro would not
    // allow, so main is written out and the slots run through QTest::qExec.
    PrepareWebEngine();
    QApplication app(argc, argv);
    TestHtmlPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_htmlpage.moc"
