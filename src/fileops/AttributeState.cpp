/*
 * Reads a file's attributes for the attributes dialog and writes back only the ones the user
 * changed. TAttributeState::read puts the stat data and the DOS extended attribute into one state.
 * WriteChangedAttributes compares that same state with the wanted bits, so it must get the state
 * that was read before the dialog ran. Read-only maps to the owner's write permission. Hidden,
 * system and archive live in the extended attribute, and a leading dot also counts as hidden.
 */
#include "fileops/AttributeState.h"

#include "base/FileIo.h"
#include "browser/FileAttributes.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {
constexpr quint32 kDosBits = FileAttr::Hidden | FileAttr::System | FileAttr::Archive;
constexpr quint32 kDialogBits = kDosBits | FileAttr::ReadOnly;

// With no slash, lastIndexOf gives -1, so the whole path is taken as the name.
QByteArray baseOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}
} // namespace

TAttributeState TAttributeState::read(const QByteArray& path) {
    TAttributeState state;
    struct stat info {};
    // When stat fails, the state stays at its defaults: found is false and no bits are set.
    if (::stat(path.constData(), &info) != 0) return state;
    state.found = true;
    state.mode = info.st_mode;
    state.modified = QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec);
    const QByteArray name = baseOf(path);
    state.dotHidden = name.startsWith('.') && name != "." && name != "..";

    char value[256];
    const ssize_t length = ::getxattr(path.constData(), kDosAttribName, value, sizeof value);
    if (length >= 0) {
        state.dosSettable = true;
        state.stored = ParseDosAttrib(QByteArray(value, int(length)));
    } else if (errno == ENODATA || errno == ERANGE) {
        state.dosSettable = true;
    } else if (errno == ENOTSUP) {
        state.dosRefusal = QStringLiteral("This file system keeps no extended attributes.");
    } else {
        state.dosRefusal = fileio::ErrorText(errno);
    }
    if (!(info.st_mode & S_IWUSR)) state.bits |= FileAttr::ReadOnly;
    state.bits |= state.stored & kDosBits;
    if (state.dotHidden) state.bits |= FileAttr::Hidden;
    return state;
}

bool WriteChangedAttributes(const QByteArray& path, const TAttributeState& before, quint32 wanted,
                            QString* reason) {
    // XOR keeps only the bits that differ: if Hidden and Archive were read and only Archive is
    // wanted, just Hidden is left.
    quint32 changed = (before.bits ^ wanted) & kDialogBits;
    // The dot keeps a file hidden whatever the box says.
    if (before.dotHidden) changed &= ~FileAttr::Hidden;
    if (changed & FileAttr::ReadOnly) {
        const mode_t mode =
            (wanted & FileAttr::ReadOnly) ? (before.mode & ~S_IWUSR) : (before.mode | S_IWUSR);
        // Masking with 07777 drops the file-type bits of st_mode, so chmod gets permission bits
        // only.
        if (::chmod(path.constData(), mode & 07777) != 0) {
            *reason = fileio::ErrorText(errno);
            return false;
        }
    }
    if (!(changed & kDosBits)) return true;
    if (!before.dosSettable) {
        *reason = before.dosRefusal;
        return false;
    }
    // Changed bits take their wanted value, and every other stored bit, including ones the dialog
    // never shows, is written back as it was read.
    const quint32 stored = (before.stored & ~changed) | (wanted & changed & kDosBits);
    const QByteArray value = "0x" + QByteArray::number(stored, 16);
    if (::setxattr(path.constData(), kDosAttribName, value.constData(), size_t(value.size()), 0) !=
        0) {
        *reason = fileio::ErrorText(errno);
        return false;
    }
    return true;
}
