#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

/// The desktop trash (the freedesktop.org layout): the home trash for entries on its file
/// system, the volume's own trash (".Trash/<uid>" or ".Trash-<uid>") for others. Names are
/// bytes throughout, so a file whose name is not UTF-8 goes to the trash whole.
class TTrash {
public:
    enum class Result { Trashed, NoTrash, Failed };

    /// The home trash under the data home ($XDG_DATA_HOME/Trash).
    TTrash();

    /// Moves a file, link or folder into the trash with its info record. NoTrash: the
    /// entry's volume has no trash that can be used (nothing changed); Failed: the reason
    /// is in `reason` (nothing changed).
    Result moveToTrash(const QByteArray& path, QString* reason);

private:
    QByteArray trashFor(const QByteArray& path, dev_t device);
    QByteArray volumeTrash(const QByteArray& path, dev_t device);

    QByteArray m_homeTrash;
    QHash<dev_t, QByteArray> m_byDevice; ///< the trash chosen for each volume, "" for none
};

/// Deletes a file, link or folder with everything below it for good; nothing follows
/// symbolic links. Returns false with the reason for the first entry that stayed.
bool RemoveTree(const QByteArray& path, QString* reason);
