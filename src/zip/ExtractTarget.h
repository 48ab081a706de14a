#pragma once

#include "base/FileIo.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <vector>

/// The folder an extraction writes into, held open, and the folders below it, opened one
/// by one so that no symbolic link is followed on the way.
class ExtractTarget {
public:
    using Folder = std::shared_ptr<const fileio::UniqueFd>;

    explicit ExtractTarget(const QByteArray& base);
    bool valid() const { return m_base->valid(); }

    /// The folder for the components but the last, made where missing. Null, with a
    /// reason, when the folder cannot be had.
    Folder folderFor(const QStringList& components, QString& reason);

private:
    Folder m_base;
    QStringList m_names;         ///< the open chain of folders below the base
    std::vector<Folder> m_chain; ///< one descriptor per name
};

/// Extracted files written beside their names and put in place together: one sync per
/// batch rather than one per file, which keeps extracting many small files fast.
class ExtractBatch {
public:
    /// A file staged in `folder` for `name` (shown as `shown`), `size` bytes long.
    void add(const ExtractTarget::Folder& folder, const fileio::StagedAt& staged,
             const QString& shown, qint64 size);
    /// Enough is waiting to be put in place.
    bool full() const;
    /// Puts the files in place; the shown names of those that could not be, with errno.
    std::vector<std::pair<QString, int>> commit();
    /// How many files were put in place, over all commits.
    int placed() const { return m_placed; }

private:
    std::vector<ExtractTarget::Folder> m_folders; ///< held open until the commit
    std::vector<fileio::StagedAt> m_staged;
    QStringList m_shown;
    qint64 m_bytes = 0;
    int m_placed = 0;
};
