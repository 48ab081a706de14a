/*
 * Tests the Html page inside the real main window. It checks that dispatching an .htm file shows
 * the Html sheet and loads the page, and that the source tab's menus appear only while that tab is
 * current. It also checks that Save As reaches the file list and the text page, and that closing
 * asks about unsaved source. A ScriptedPrompter answers every question and records the messages.
 */
#include "MainProbe.h"
#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "core/CommandGuard.h"
#include "html/ColMemo.h"
#include "html/HtmlPage.h"
#include "html/HtmlSource.h"
#include "html/PreviewHTML.h"
#include "kit/StatusPanels.h"

#include <QApplication>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

THtmlPage* htmlPage(const TKorMain& main) {
    return dynamic_cast<THtmlPage*>(main.Switcher->Page(ViewerSheet::Html));
}

// Finds a menu-bar entry by its menu's objectName. An absent menu counts as hidden.
bool MenuShows(const TKorMain& main, const QString& name) {
    for (QAction* action : main.menuBar()->actions())
        if (action->menu() && action->menu()->objectName() == name) return action->isVisible();
    return false;
}

} // namespace

/// The Html page in the real main window: the viewer entry, its menus and its questions.
class TestHtmlWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewerEntryAndMenus() {
        TestWorld world;
        const QString path = world.file("home/page.htm", "<html><body>Hi</body></html>\n");
        ScriptedPrompter prompter;
        TKorMain main;
        main.show();
        THtmlPage* page = htmlPage(main);
        QVERIFY(page);
        selectOnly(main, "page.htm");
        QSignalSpy done(page->HTMLview, &TPreviewHTML::OnAfterNavigate);
        // RunGuarded returns true when the command finishes without being stopped.
        QVERIFY(RunGuarded([&] { clickSelected(main); }));
        QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::Html));
        QCOMPARE(main.StatBar->panelText(3), path);
        // The web view loads asynchronously, so the test waits up to 20 seconds for
        // OnAfterNavigate.
        QVERIFY(done.wait(20000));
        QCOMPARE(page->StatHTML->panelText(0), path);
        QVERIFY(!MenuShows(main, "HSFileMenu"));
        page->HTMLPages->setCurrentWidget(page->TabHSource);
        QVERIFY(MenuShows(main, "HSFileMenu"));
        QVERIFY(MenuShows(main, "HSEditMenu"));
        QCOMPARE(page->TabHSource->HSource->toPlainText(), "<html><body>Hi</body></html>\n");
        // Thumbs leaves the source menus as they were, while TextEdit hides them.
        main.ProgPages->setCurrentIndex(int(ViewerSheet::Thumbs));
        QVERIFY(MenuShows(main, "HSFileMenu"));
        main.ProgPages->setCurrentIndex(int(ViewerSheet::TextEdit));
        QVERIFY(!MenuShows(main, "HSFileMenu"));
        QCOMPARE(prompter.messageTexts(), QStringList());
    }

    void savingTellsTheFileListAndTheTextPage() {
        TestWorld world;
        ScriptedPrompter prompter;
        TKorMain main;
        main.show();
        THtmlPage* page = htmlPage(main);
        page->TabHSource->HSource->setPlainText("<P>new</P>");
        prompter.answerFile(world.paths.home + "saved.htm");
        // The saved name becomes the text page's last save name, and the list is re-read so the
        // new file appears.
        QVERIFY(page->TabHSource->HSaveAsButClick());
        QCOMPARE(textPage(main)->LastSaveName(), world.paths.home + "saved.htm");
        bool listed = false;
        for (int i = 0; i < main.TabTree->FileList->itemCount(); ++i)
            listed = listed || main.TabTree->FileList->itemName(i) == "saved.htm";
        QVERIFY(listed);
    }

    void closeAsksAboutAChangedSource() {
        TestWorld world;
        ScriptedPrompter prompter;
        TKorMain main;
        main.show();
        THtmlPage* page = htmlPage(main);
        page->HTMLPages->setCurrentWidget(page->TabHSource);
        page->TabHSource->HSource->insertPlainText("<P>");
        QCOMPARE(page->StatHTML->panelText(1), "Modified");
        // The first close is cancelled and keeps the window shown. The second, answered No,
        // discards the change and closes.
        prompter.answer(MsgButton::Cancel);
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        QCOMPARE(prompter.messageTexts(), QStringList{"Save changes to Untitled?"});
        prompter.answer(MsgButton::No);
        QVERIFY(main.close());
    }
};

// Its own main instead of QTEST_MAIN, because PrepareWebEngine is called before the QApplication
// is made.
int main(int argc, char** argv) {
    PrepareWebEngine();
    QApplication app(argc, argv);
    TestHtmlWiring test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_htmlwiring.moc"
