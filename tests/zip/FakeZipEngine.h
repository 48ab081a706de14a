#pragma once

#include "zip/ZipEngine.h"

#include <functional>

/// An engine that records what it was asked and answers with set counts; `during` runs
/// inside each command with its callbacks, to play progress, messages and a cancel.
class FakeZipEngine : public ZipEngine {
public:
    struct Call {
        QString command;
        QByteArray archive;
        QList<QByteArray> paths;
        QStringList names;
        ZipAddOptions add;
        ZipExtractOptions extract;
    };

    int Add(const QByteArray& archive, const QList<QByteArray>& paths, const ZipAddOptions& options,
            const ZipCallbacks& callbacks) override {
        // Call fields keep their declared order: names stay empty for Add, and the unused option
        // set stays default-built for each command.
        Call call{"Add", archive, paths, {}, options, {}};
        return run(call, callbacks);
    }
    int Delete(const QByteArray& archive, const QList<ZipEntryRef>& entries,
               const ZipCallbacks& callbacks) override {
        Call call{"Delete", archive, {}, namesOf(entries), {}, {}};
        return run(call, callbacks);
    }
    int Extract(const QByteArray& archive, const QList<ZipEntryRef>& entries,
                const ZipExtractOptions& options, const ZipCallbacks& callbacks) override {
        Call call{"Extract", archive, {}, namesOf(entries), {}, options};
        return run(call, callbacks);
    }

    QList<Call> calls;
    // Every command returns this count, whatever it was asked to do.
    int result = 1;
    std::function<void(const ZipCallbacks&)> during;
    bool sawCancel = false;

private:
    static QStringList namesOf(const QList<ZipEntryRef>& entries) {
        QStringList names;
        for (const ZipEntryRef& entry : entries)
            names.append(entry.name);
        return names;
    }
    int run(const Call& call, const ZipCallbacks& callbacks) {
        calls.append(call);
        if (during) during(callbacks);
        // Read after `during` runs, so a cancel requested by the hook is seen here.
        sawCancel = callbacks.cancelRequested && callbacks.cancelRequested();
        return result;
    }
};
