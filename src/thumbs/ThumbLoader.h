#pragma once

#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbDecoder.h"

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <optional>

/// Makes the thumbnails of a page off the GUI thread, one worker per core, and keeps the
/// last few pages' thumbnails. Results come back on the GUI thread through ready(), in the
/// order they are done. A file asked for while its decode is running is not decoded twice,
/// and a queued decode of a file no longer wanted is skipped.
class TThumbLoader : public QObject {
    Q_OBJECT
public:
    explicit TThumbLoader(QObject* parent = nullptr);
    /// Waits for the running decodes.
    ~TThumbLoader() override;

    /// The files the page shows now (the bytes of their paths); queued decodes of others
    /// are skipped.
    void want(const QList<QByteArray>& paths);
    /// The kept thumbnail of `path`, if it is still good for a panel of `panel`.
    std::optional<ThumbPicture> kept(const QByteArray& path, QSize panel);
    /// Decodes `path` for a panel of `panel`, unless that is already under way.
    void decode(const QByteArray& path, QSize panel);
    /// Forgets the kept thumbnails (the directory changed).
    void dropKept();
    /// Blocks until every queued decode is done (tests, benchmarks, shutdown).
    void waitForDone();

Q_SIGNALS:
    void ready(const QByteArray& path, const ThumbPicture& picture);

private:
    void done(const QByteArray& path, const ThumbPicture& picture, QSize panel, bool skipped);
    bool wanted(const QByteArray& path);

    ThumbCache m_cache;
    QSet<QByteArray> m_running; ///< paths queued or decoding
    QMutex m_wantedLock;
    QSet<QByteArray> m_wanted;
    QThreadPool m_pool; ///< last: it is stopped before the rest goes
};
