/*
 * Runs a DirReader on a worker thread, giving each entry its attributes and moving entries under a
 * mutex into a waiting queue in batches of 512. The owner drains that queue with take() on its own
 * thread. The ready callback is queued once per drain cycle: m_told stays set until a take leaves
 * nothing waiting, so many batches cause only one wakeup.
 */
#include "browser/DirScanner.h"

#include "browser/FileAttributes.h"

#include <QMetaObject>
#include <QObject>

namespace {
constexpr size_t kBatch = 512;
} // namespace

quint32 ScannedAttributes(const QByteArray& directory, const DirEntry& entry) {
    return entry.hasFacts && entry.name != "."
               ? EntryAttributes(directory + entry.name, entry.name, entry.mode)
               : 0;
}

DirScanner::DirScanner(std::unique_ptr<DirReader> reader, const QByteArray& directory,
                       QObject* context, std::function<void()> ready)
    : m_reader(std::move(reader)), m_directory(directory), m_context(context),
      m_ready(std::move(ready)), m_thread([this] { run(); }) {}

DirScanner::~DirScanner() {
    m_stop = true;
    m_thread.join();
}

void DirScanner::run() {
    std::vector<ScannedEntry> batch;
    batch.reserve(kBatch);
    ScannedEntry scanned;
    while (!m_stop && m_reader->next(scanned.entry)) {
        scanned.attributes = ScannedAttributes(m_directory, scanned.entry);
        batch.push_back(std::move(scanned));
        // The moved-from entry is reset so the next read starts from default fields.
        scanned = ScannedEntry();
        if (batch.size() == kBatch) hand(batch, false);
    }
    // Called even with an empty batch, so the owner always learns that reading has ended, also
    // after a stop.
    hand(batch, true);
}

void DirScanner::hand(std::vector<ScannedEntry>& batch, bool last) {
    bool tell = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (ScannedEntry& entry : batch)
            m_waiting.push_back(std::move(entry));
        m_finished = last;
        tell = !m_told;
        m_told = true;
    }
    batch.clear();
    if (tell) QMetaObject::invokeMethod(m_context, m_ready, Qt::QueuedConnection);
}

std::vector<ScannedEntry> DirScanner::take(size_t most, bool* more, bool* finished) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // m_taken counts entries already handed out from the front of m_waiting; the vector is cleared
    // only once all are taken, instead of erasing its front on each call.
    const size_t count = std::min(most, m_waiting.size() - m_taken);
    std::vector<ScannedEntry> taken;
    taken.reserve(count);
    for (size_t i = 0; i < count; ++i)
        taken.push_back(std::move(m_waiting[m_taken + i]));
    m_taken += count;
    if (m_taken == m_waiting.size()) {
        m_waiting.clear();
        m_taken = 0;
    }
    *more = !m_waiting.empty();
    *finished = m_finished && !*more;
    // Told again by the next batch once everything waiting was taken.
    m_told = *more;
    return taken;
}
