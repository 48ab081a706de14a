#pragma once

#include "browser/DirReader.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

/// An entry with the attribute bits the file list filters on.
struct ScannedEntry {
    DirEntry entry;
    quint32 attributes = 0;
};

/// The attribute bits of an entry read from the directory (0 for "." and entries without
/// facts, which the list never shows).
quint32 ScannedAttributes(const QByteArray& directory, const DirEntry& entry);

/// Reads the rest of an opened directory on a worker thread: each entry with its facts and
/// attributes, handed over in batches. The owner takes them on its own thread; `ready` is
/// queued to `context` whenever entries wait and the owner has not been told yet.
class DirScanner {
public:
    DirScanner(std::unique_ptr<DirReader> reader, const QByteArray& directory, QObject* context,
               std::function<void()> ready);
    /// Stops the worker and waits for it.
    ~DirScanner();
    DirScanner(const DirScanner&) = delete;
    DirScanner& operator=(const DirScanner&) = delete;

    /// Up to `most` of the entries read so far, in directory order. `more` tells whether
    /// entries are left to take now; `finished` whether the reading has ended.
    std::vector<ScannedEntry> take(size_t most, bool* more, bool* finished);

private:
    void run();
    void hand(std::vector<ScannedEntry>& batch, bool last);

    std::unique_ptr<DirReader> m_reader;
    QByteArray m_directory;
    QObject* m_context;
    std::function<void()> m_ready;
    std::mutex m_mutex;
    std::vector<ScannedEntry> m_waiting; ///< read, not taken yet
    size_t m_taken = 0;                  ///< of m_waiting
    bool m_finished = false;
    bool m_told = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
