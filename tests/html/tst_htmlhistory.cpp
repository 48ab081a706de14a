/*
 * Exercises THtmlHistory's list and its Back and Forward state, the conversion of an address for
 * the status panel, and the byte round trip of HTML files through DecodeHtml and EncodePlainText.
 * A navigation is recorded only if AddToHistory was set before NavigationCompleted. Items keeps
 * the newest address first.
 */
#include "html/HtmlFile.h"
#include "html/HtmlHistory.h"

#include <QTest>

class TestHtmlHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backAndForward() {
        THtmlHistory history;
        history.AddToHistory = true;
        history.NavigationCompleted("file:///a.htm");
        QVERIFY(!history.BackEnabled);
        // The flag must be set again before each navigation that should be recorded, because
        // NavigationCompleted clears it.
        history.AddToHistory = true;
        history.NavigationCompleted("file:///b.htm");
        QVERIFY(history.BackEnabled);
        QCOMPARE(history.Items, QStringList({"file:///b.htm", "file:///a.htm"}));
        // Back only asks for the move. The Back and Forward flags change when NavigationCompleted
        // reports the arrival, and the revisit adds no entry.
        history.Back();
        history.NavigationCompleted("file:///a.htm");
        QVERIFY(!history.BackEnabled);
        QVERIFY(history.ForwardEnabled);
        QCOMPARE(history.Items.size(), 2);
        history.Forward();
        history.NavigationCompleted("file:///b.htm");
        QVERIFY(history.BackEnabled);
        QVERIFY(!history.ForwardEnabled);
        QCOMPARE(history.BackCount, 2);
        QCOMPARE(history.ForwardCount, 0);
    }

    void sameAddressMovesUpWithoutCounting() {
        THtmlHistory history;
        // The third address differs from the first only in case and counts as the same entry. a
        // moves to the front under its first spelling, and the count stays at two.
        for (const char* address : {"file:///a.htm", "file:///b.htm", "FILE:///A.HTM"}) {
            history.AddToHistory = true;
            history.NavigationCompleted(address);
        }
        QCOMPARE(history.Items, QStringList({"file:///a.htm", "file:///b.htm"}));
        QCOMPARE(history.BackCount, 2);
        QVERIFY(!history.AddToHistory);
        // Picking an entry does not set AddToHistory: the order stays.
        history.NavigationCompleted("file:///b.htm");
        QCOMPARE(history.Items.first(), "file:///a.htm");
    }

    void addressToPanel_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("panel");
        // File URLs become percent-decoded local paths, while web addresses and an empty string
        // pass through unchanged.
        QTest::newRow("local") << "file:///home/u/web/index.htm"
                               << "/home/u/web/index.htm";
        QTest::newRow("escaped") << "file:///tmp/a%20b%C3%A9.htm"
                                 << "/tmp/a bé.htm";
        QTest::newRow("web") << "http://example.org/a/b.htm"
                             << "http://example.org/a/b.htm";
        QTest::newRow("empty") << ""
                               << "";
    }
    void addressToPanel() {
        QFETCH(QString, address);
        QFETCH(QString, panel);
        QCOMPARE(AddressToPanel(address), panel);
    }

    void fileKeepsItsCharacterSet_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("declared 1252")
            << QByteArray("<meta charset=\"windows-1252\">\r\ncaf\xe9\r\n")
            << QString("<meta charset=\"windows-1252\">\ncafé\n");
        QTest::newRow("declared latin-1, ASCII only")
            << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                          "charset=iso-8859-1\">\nx")
            << QString("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                       "charset=iso-8859-1\">\nx");
        QTest::newRow("utf-8") << QByteArray("<meta charset=utf-8>\ncaf\xc3\xa9")
                               << QString("<meta charset=utf-8>\ncafé");
        QTest::newRow("undeclared 8-bit") << QByteArray("caf\xe9") << QString("café");
    }
    void fileKeepsItsCharacterSet() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        DecodedText decoded = DecodeHtml(bytes);
        QCOMPARE(decoded.text, text);
        // Encoding the decoded text must give back the original bytes. The decoded text uses plain
        // \n, so decoded.format has to carry the file's CRLF line ends and code page.
        QCOMPARE(EncodePlainText(decoded.text, decoded.format), bytes);
        // A new character in a page declared 8-bit is written in its code page.
        if (bytes.contains("charset=\"windows-1252\"")) {
            // The added character must become a single byte after the restored CRLF, written in
            // the same code page as the existing é.
            QByteArray edited = EncodePlainText(decoded.text + QChar(0xE8), decoded.format);
            QVERIFY(edited.endsWith("\xe9\r\n\xe8"));
        }
    }
};

QTEST_GUILESS_MAIN(TestHtmlHistory)
#include "tst_htmlhistory.moc"
