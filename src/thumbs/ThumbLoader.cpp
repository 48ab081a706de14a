/*
 * Runs DecodeThumb on a pool sized to the core count and hands each result back through a queued
 * call to done, which caches it and emits ready. m_running and m_cache are used only on the
 * loader's own thread, while workers read m_wanted, hence its mutex.
 */
#include "thumbs/ThumbLoader.h"

#include <QMetaObject>
#include <QPointer>

TThumbLoader::TThumbLoader(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

TThumbLoader::~TThumbLoader() {
    {
        const QMutexLocker lock(&m_wantedLock);
        m_wanted.clear();
    }
    m_pool.waitForDone();
}

void TThumbLoader::want(const QList<QByteArray>& paths) {
    const QMutexLocker lock(&m_wantedLock);
    m_wanted = QSet<QByteArray>(paths.begin(), paths.end());
}

bool TThumbLoader::wanted(const QByteArray& path) {
    const QMutexLocker lock(&m_wantedLock);
    return m_wanted.contains(path);
}

std::optional<ThumbPicture> TThumbLoader::kept(const QByteArray& path, QSize panel) {
    return m_cache.find(path, panel);
}

void TThumbLoader::decode(const QByteArray& path, QSize panel) {
    if (m_running.contains(path)) return;
    m_running.insert(path);
    m_pool.start([this, path, panel] {
        // Checked when the task starts, not when it was queued, so a page turned in the meantime
        // costs no decode.
        const bool skipped = !wanted(path);
        const ThumbPicture picture = skipped ? ThumbPicture() : DecodeThumb(path, panel);
        QMetaObject::invokeMethod(
            this, [this, path, picture, panel, skipped] { done(path, picture, panel, skipped); },
            Qt::QueuedConnection);
    });
}

void TThumbLoader::done(const QByteArray& path, const ThumbPicture& picture, QSize panel,
                        bool skipped) {
    m_running.remove(path);
    if (skipped) {
        // Wanted again after the worker passed it over: ask once more.
        if (wanted(path)) decode(path, panel);
        return;
    }
    m_cache.put(path, picture);
    Q_EMIT ready(path, picture);
}

void TThumbLoader::dropKept() {
    m_cache.clear();
}

void TThumbLoader::waitForDone() {
    m_pool.waitForDone();
}
