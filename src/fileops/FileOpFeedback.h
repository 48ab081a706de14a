#pragma once

#include <QByteArray>
#include <QDateTime>

/// What a file operation asks and tells the user while it runs. The operation never shows
/// anything itself: the program answers with its dialogs, tests with a script.
class TFileOpFeedback {
public:
    enum class Overwrite { Yes, YesToAll, No, NoToAll, Cancel };

    /// One side of an overwrite question.
    struct Entry {
        QByteArray path;
        qint64 size = 0;
        QDateTime modified;
    };

    /// Where a running operation stands.
    struct Progress {
        QByteArray current;   ///< the entry being worked on
        qint64 doneBytes = 0; ///< of totalBytes
        qint64 totalBytes = 0;
        int doneEntries = 0; ///< of totalEntries
        int totalEntries = 0;
        bool syncing = false; ///< the data is written; waiting for it to reach the device
    };

    virtual ~TFileOpFeedback() = default;
    /// The target exists: replace it with the source?
    virtual Overwrite askOverwrite(const Entry& source, const Entry& target) = 0;
    /// Called often while the operation runs; false cancels the rest.
    virtual bool progress(const Progress& where) = 0;
    /// The entry's volume has no usable trash: delete it for good instead?
    virtual bool askDeletePermanently(const QByteArray& path) = 0;
};

/// Feedback for operations that ask nothing: existing targets are kept, nothing is deleted
/// for good, progress is not shown.
class TQuietFeedback : public TFileOpFeedback {
public:
    Overwrite askOverwrite(const Entry&, const Entry&) override { return Overwrite::No; }
    bool progress(const Progress&) override { return true; }
    bool askDeletePermanently(const QByteArray&) override { return false; }
};
