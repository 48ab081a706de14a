/*
 * Opens an extraction's target folder and the folders under it, and groups staged files so they
 * are committed together. ExtractTarget keeps the base descriptor and a chain of open descriptors
 * for the previous entry's path; ExtractBatch holds those shared descriptors until commit, so a
 * folder stays open while files staged in it wait.
 */
#include "zip/ExtractTarget.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A batch is put in place after this many files or bytes: few syncs, few open folders.
constexpr size_t kBatchFiles = 2000;
constexpr qint64 kBatchBytes = qint64(256) << 20;

} // namespace

ExtractTarget::ExtractTarget(const QByteArray& base)
    : m_base(std::make_shared<fileio::UniqueFd>(
          ::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))) {}

ExtractTarget::Folder ExtractTarget::folderFor(const QStringList& components, QString& reason) {
    // The folders of the entry before stay open: entries come folder by folder, so most
    // share all of them and the rest share the first levels.
    const qsizetype depth = components.size() - 1;
    qsizetype kept = 0;
    // After a/b/c.txt, the entry a/d/e.txt keeps a, drops b and opens d under a.
    while (kept < depth && kept < qsizetype(m_chain.size()) && m_names[kept] == components[kept])
        ++kept;
    m_names.resize(kept);
    m_chain.resize(size_t(kept));
    for (qsizetype i = kept; i < depth; ++i) {
        const int parent = i == 0 ? m_base->get() : m_chain.back()->get();
        const QByteArray part = QFile::encodeName(components[i]);
        // An existing name is accepted here; the open below rejects it if it is not a folder.
        if (::mkdirat(parent, part.constData(), 0777) != 0 && errno != EEXIST) {
            reason = fileio::ErrorText(errno);
            return {};
        }
        auto next = std::make_shared<fileio::UniqueFd>(
            ::openat(parent, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next->valid()) {
            reason = errno == ELOOP || errno == ENOTDIR
                         ? QStringLiteral("a folder on its path is a link or a file")
                         : fileio::ErrorText(errno);
            return {};
        }
        m_names.append(components[i]);
        m_chain.push_back(std::move(next));
    }
    // An entry with a single component lives in the base itself.
    return depth == 0 ? m_base : m_chain.back();
}

void ExtractBatch::add(const ExtractTarget::Folder& folder, const fileio::StagedAt& staged,
                       const QString& shown, qint64 size) {
    if (m_folders.empty() || m_folders.back() != folder) m_folders.push_back(folder);
    m_staged.push_back(staged);
    m_shown.append(shown);
    m_bytes += size;
}

bool ExtractBatch::full() const {
    return m_staged.size() >= kBatchFiles || m_bytes >= kBatchBytes;
}

std::vector<std::pair<QString, int>> ExtractBatch::commit() {
    std::vector<std::pair<QString, int>> failed;
    // codes lines up with m_staged and m_shown; 0 means the file was placed.
    const std::vector<int> codes = fileio::CommitStagedAt(m_staged);
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == 0)
            ++m_placed;
        else
            failed.emplace_back(m_shown[qsizetype(i)], codes[i]);
    }
    // Reset whatever the outcome, which releases the folder references the batch held.
    m_folders.clear();
    m_staged.clear();
    m_shown.clear();
    m_bytes = 0;
    return failed;
}
