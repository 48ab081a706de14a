#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// The four attributes of a file as the attributes dialog shows them: read-only is the
/// owner's write permission; hidden, system and archive are bits of the user.DOSATTRIB
/// extended attribute, and hidden also shows for a name that starts with a dot.
struct TAttributeState {
    bool found = false;
    quint32 bits = 0;         ///< FileAttr ReadOnly, Hidden, System, Archive as read
    quint32 stored = 0;       ///< every bit of user.DOSATTRIB as read, 0 without one
    unsigned mode = 0;        ///< st_mode as read
    bool dotHidden = false;   ///< hidden by its leading dot, which no box can change
    bool dosSettable = false; ///< the file system keeps user extended attributes here
    QString dosRefusal;       ///< why hidden, system and archive cannot be set
    QDateTime modified;       ///< last write, in local time

    /// Reads the state of the file named by its bytes (links are followed).
    static TAttributeState read(const QByteArray& path);
};

/// Writes only what differs between the bits read and the bits wanted (ReadOnly, Hidden,
/// System, Archive): the owner's write permission for read-only, the DOS attribute for the
/// other three, keeping its other bits. Nothing is written when nothing changed. Returns
/// false with the reason when a write failed.
bool WriteChangedAttributes(const QByteArray& path, const TAttributeState& before, quint32 wanted,
                            QString* reason);
