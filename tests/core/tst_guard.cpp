/*
 * Tests RunGuarded and Guarded against a ScriptedPrompter, which records each message box instead
 * of showing it. A KorError stops the callable and shows its text once as an Ok-only error box. A
 * KorAbort stops it with no box. A std exception's text is shown. RunGuarded returns true only
 * when the callable runs to its end.
 */
#include "base/KorError.h"
#include "core/CommandGuard.h"

#include "ScriptedPrompter.h"

#include <QTest>

#include <stdexcept>

class TestGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorShowsBoxAndStops();
    void abortIsSilent();
    void otherExceptionsAreShown();
    void guardedSlotCatches();
};

void TestGuard::errorShowsBoxAndStops() {
    ScriptedPrompter prompter;
    bool after = false;
    QVERIFY(!RunGuarded([&] {
        throw KorError("Cannot save file\r\nx.bin");
        // Never reached, so the check below shows that the throw ends the callable at once.
        after = true;
    }));
    QVERIFY(!after);
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].kind, MsgKind::Error);
    QCOMPARE(prompter.messages[0].text, QString("Cannot save file\r\nx.bin"));
    // Only an Ok button is offered, so the box reports the error and asks nothing.
    QCOMPARE(prompter.messages[0].buttons, MsgButtons(MsgButton::Ok));
}

void TestGuard::abortIsSilent() {
    ScriptedPrompter prompter;
    QVERIFY(!RunGuarded([] { throw KorAbort(); }));
    QVERIFY(prompter.messages.isEmpty());
    // An empty callable finishes, so the same call returns true and draws no message.
    QVERIFY(RunGuarded([] {}));
}

void TestGuard::otherExceptionsAreShown() {
    ScriptedPrompter prompter;
    // The return value is ignored here; only the shown text, taken from the exception, is checked.
    RunGuarded([] { throw std::runtime_error("disk full"); });
    QCOMPARE(prompter.messageTexts(), QStringList{"disk full"});
}

void TestGuard::guardedSlotCatches() {
    ScriptedPrompter prompter;
    QObject sender;
    int seen = 0;
    // Guarded wraps the lambda so the exception is caught inside the slot and never escapes into
    // Qt's signal emission.
    connect(&sender, &QObject::objectNameChanged, &sender, Guarded([&](const QString& name) {
        seen = name.size();
        throw KorError("bad " + name);
    }));
    sender.setObjectName("abc");
    // The slot ran up to the throw, so the name's length was recorded before the error box.
    QCOMPARE(seen, 3);
    QCOMPARE(prompter.messageTexts(), QStringList{"bad abc"});
}

QTEST_GUILESS_MAIN(TestGuard)
#include "tst_guard.moc"
