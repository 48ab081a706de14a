/*
 * Holds a hex editor document's data in a working copy and maps it onto a grid of offset, hex and
 * text columns, m_n bytes to a row. Loading fills the copy from the file, and saving writes the
 * copy back through fileio's replace functions. Every edit first passes BeginChange, which records
 * an undo entry with the bytes about to be lost, then the raw insert, delete or truncate helpers,
 * which reset m_size from the copy and call refreshGrid to pull the caret back inside the data.
 * Caret moves pass acceptCell, which reads the held Shift key and left button to extend or drop
 * the selection. State notices are posted queued; repaints are signalled directly.
 */
#include "hex/HexDocument.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "hex/HexCodePage.h"
#include "hex/HexHeld.h"

#include <QFile>
#include <QScopedValueRollback>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using hexgrid::Cell;

namespace {

// One request is decided at a time, across all documents: the caret moves made while
// deciding get the grid's plain answer.
bool g_deciding = false;

} // namespace

THexDocument::THexDocument(QObject* parent) : QObject(parent) {
    // -1 marks a bookmark digit as unset; bookmarkAt gives -1 for a row without one.
    m_bookmarks.fill(-1);
    ResetUndo();
    Clear();
    // Set last, so the queued notices of the constructor's own Clear are not posted.
    m_ready = true;
}

THexDocument::~THexDocument() = default;

// ---- properties

void THexDocument::setFileName(const QString& fileName) {
    m_fileName = fileName;
    m_rawName = QFile::encodeName(fileName);
}

void THexDocument::setRawFileName(const QByteArray& path) {
    m_rawName = path;
    m_fileName = QFile::decodeName(path);
}

qint32 THexDocument::CaretPosition() const {
    // An empty document reports 0, and a caret past the data reports the last byte.
    return m_size == 0 ? 0 : std::clamp(caretByte(), 0, m_size - 1);
}

void THexDocument::setBytesPerLine(int bytesPerLine) {
    // Accepts 1 to 256 bytes per line; the current value returns without a repaint.
    if (bytesPerLine < 1 || bytesPerLine > 256) throw KorError("Invalid BytesPerLine argument");
    if (bytesPerLine == m_n) return;
    // The selection is saved and restored because moveCaret goes through acceptCell, which can
    // clear or extend it; the caret keeps its byte and its side, hex or text, in the new layout.
    const qint32 anchor = m_selAnchor, start = m_selStart, end = m_selEnd;
    const qint32 byte = caretByte();
    const bool text = caretInText();
    m_n = bytesPerLine;
    refreshGrid();
    moveCaret(hexgrid::cellOfByte(byte, m_n, text));
    m_selAnchor = anchor;
    m_selStart = start;
    m_selEnd = end;
    Q_EMIT repaintNeeded();
}

void THexDocument::setOEMTranslate(bool on) {
    if (on == m_oem) return;
    m_oem = on;
    Q_EMIT repaintNeeded();
}

void THexDocument::MarkReadOnly(bool flag) {
    // Only turns read-only on: false, or a document already read-only, changes nothing.
    if (!flag || m_readOnly) return;
    m_readOnly = true;
    queueStateChanged();
}

// ---- loading and saving

void THexDocument::Clear() {
    m_copy.close();
    m_size = 0;
    m_fileName.clear();
    m_rawName.clear();
    ResetUndo();
    clearSelectionQuietly();
    m_marks.clear();
    refreshGrid();
    m_modified = false;
    m_readOnly = true;
    moveCaret({hexgrid::kFirstHexColumn, 0});
}

bool THexDocument::LoadFromFile() {
    m_copy.close();
    // The document stays read-only until a load succeeds.
    m_readOnly = true;
    m_lastError.clear();
    // Without a name, the document is emptied and false is returned with no message.
    if (m_rawName.isEmpty()) {
        failLoad();
        return false;
    }
    fileio::UniqueFd source;
    try {
        source = fileio::OpenForReading(m_rawName);
    } catch (const KorError& error) {
        failLoad();
        m_lastError = error.text();
        return false;
    }
    const QString tooLarge = "Cannot edit files of 2 GB or more\r\n" + m_fileName;
    struct stat st {};
    if (::fstat(source.get(), &st) == 0 && st.st_size > kMaxDataSize) {
        failLoad();
        throw KorError(tooLarge);
    }
    // Writability comes from the name and decides m_readOnly only once the copy succeeded.
    const bool writable = ::access(m_rawName.constData(), W_OK) == 0;
    qint64 copied;
    try {
        copied = m_copy.fillFrom(source.get(), kMaxDataSize);
    } catch (const KorError&) {
        failLoad();
        throw;
    }
    if (copied < 0 || copied > kMaxDataSize) {
        // errno is taken before failLoad, whose calls could change it.
        const int code = errno;
        failLoad();
        if (copied > kMaxDataSize) throw KorError(tooLarge);
        m_lastError = QStringLiteral("Cannot read file \"%1\". %2")
                          .arg(QFile::decodeName(m_rawName), fileio::ErrorText(code));
        return false;
    }
    m_size = m_copy.size();
    m_readOnly = !writable;
    ResetUndo();
    m_marks.clear();
    clearSelectionQuietly();
    refreshGrid();
    m_modified = false;
    moveCaret({hexgrid::kFirstHexColumn, 0});
    Q_EMIT repaintNeeded();
    return true;
}

void THexDocument::failLoad() {
    // The earlier contents are gone; an empty, unnamed document is left so that a later
    // Save cannot overwrite the file that failed to load.
    m_copy.close();
    m_size = 0;
    m_fileName.clear();
    m_rawName.clear();
    m_readOnly = true;
    ResetUndo();
    m_marks.clear();
    clearSelectionQuietly();
    refreshGrid();
    m_modified = false;
    Q_EMIT repaintNeeded();
}

bool THexDocument::SaveToFile() {
    m_lastError.clear();
    // Without a name nothing is written and m_lastError stays empty.
    if (m_rawName.isEmpty()) return false;
    try {
        writeFile();
    } catch (const fileio::FileIoError& error) {
        m_lastError = error.reason();
        return false;
    } catch (const KorError& error) {
        m_lastError = error.text();
        return false;
    }
    // After a save the marks ChangeByte set on changed bytes and the undo history are dropped.
    m_marks.clear();
    m_modified = false;
    m_readOnly = false;
    ResetUndo();
    Q_EMIT repaintNeeded();
    return true;
}

void THexDocument::writeFile() {
    // A document never loaded has no copy; an empty one is opened, so the file is written with
    // zero bytes.
    if (!m_copy.isOpen()) {
        m_copy.open();
        m_size = 0;
    }
    const int copy = m_copy.handle();
    const fileio::Writer write = [copy](int to) { return fileio::CopyContent(copy, to) >= 0; };
    // A backup is kept only when one is wanted and the document was modified.
    if (m_createBackup && m_modified)
        fileio::ReplaceKeepingBackup(m_rawName, write, QFile::encodeName(m_backupExtension));
    else
        fileio::Replace(m_rawName, write);
}

// ---- the working copy

void THexDocument::checkRoom(qint64 growth) const {
    // The sum is taken in 64 bits, so a large growth cannot wrap a 32-bit size.
    if (qint64(m_size) + growth > kMaxDataSize)
        throw KorError("The document cannot grow to 2 GB or more");
}

void THexDocument::writeByte(qint32 index, uchar value) {
    m_copy.writeByte(index, value);
}

void THexDocument::insertRaw(const char* data, qint32 count, qint32 position) {
    // Inserting into empty data drops any leftover marks.
    if (m_size == 0) m_marks.clear();
    try {
        m_copy.insert(data, count, position);
    } catch (const KorError&) {
        // m_size and the grid are reset from the copy before the error goes on, whatever the copy
        // holds then.
        m_size = m_copy.size();
        refreshGrid();
        throw;
    }
    m_size = m_copy.size();
    refreshGrid();
}

void THexDocument::deleteRaw(qint32 start, qint32 end) {
    m_copy.remove(start, end);
    m_size = m_copy.size();
    refreshGrid();
}

void THexDocument::truncateRaw(qint32 size) {
    m_copy.truncate(size);
    m_size = m_copy.size();
    refreshGrid();
}

// ---- the read window

const uchar* THexDocument::rowBytes(int row, int& count) {
    count = 0;
    if (row < 0) return nullptr;
    // The row's offset is computed in 64 bits.
    return m_copy.windowAt(qint64(row) * m_n, m_n, count);
}

uchar THexDocument::byteAt(qint32 index) {
    int count = 0;
    const uchar* row = rowBytes(index / m_n, count);
    const int offset = index % m_n;
    // A byte outside the returned window reads as 0.
    return row && offset < count ? row[offset] : 0;
}

QString THexDocument::cellText(int col, int row) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (col == hexgrid::kOffsetColumn)
        return QStringLiteral("%1:").arg(qint64(row) * m_n, 8, 16, QLatin1Char('0')).toUpper();
    if (col == hexgrid::kGutterColumn || col == hexgrid::separatorColumn(m_n))
        return QStringLiteral(" ");
    const qint64 index = hexgrid::byteOfCell(col, row, m_n);
    if (index >= m_size) return {};
    const uchar byte = byteAt(qint32(index));
    if (hexgrid::inHexArea(col, m_n))
        return QString(QLatin1Char(kDigits[col % 2 == 0 ? byte >> 4 : byte & 15]));
    // Bytes below 32 show as '.' in the text area.
    const uchar shown = byte < 32 ? uchar('.') : byte;
    return QString(m_oem ? hexcp::oemChar(shown) : hexcp::ansiChar(shown));
}

// ---- notifications, the grid and the caret

void THexDocument::queueStateChanged() {
    // Like a control without a window yet, a document under construction posts nothing.
    if (!m_ready) return;
    // Queued, so the signal arrives after the current call returns.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT OnStateChanged(); }, Qt::QueuedConnection);
}

void THexDocument::refreshGrid() {
    // Marks past the data are dropped; the caret is clamped to the last row and to the hex and
    // text columns, and a caret past the end of a short last row moves to the last byte on its
    // side.
    m_marks.truncate(m_size);
    if (m_size == 0) {
        m_caret = {hexgrid::kFirstHexColumn, 0};
    } else {
        m_caret.row = std::min(m_caret.row, rowCount() - 1);
        m_caret.col = std::clamp(m_caret.col, hexgrid::kFirstHexColumn, columnCount() - 1);
        if (hexgrid::byteOfCell(m_caret.col, m_caret.row, m_n) >= m_size)
            m_caret = hexgrid::cellOfByte(m_size - 1, m_n, caretInText());
    }
    Q_EMIT gridRefreshed();
}

bool THexDocument::moveCaret(Cell cell) {
    // A cell outside the grid is refused; the current cell succeeds without signals.
    if (cell.col < hexgrid::kFixedColumns || cell.col >= columnCount() || cell.row < 0 ||
        cell.row >= rowCount())
        return false;
    if (cell == m_caret) return true;
    if (!acceptCell(cell)) return false;
    m_caret = cell;
    Q_EMIT caretMoved();
    Q_EMIT repaintNeeded();
    return true;
}

void THexDocument::moveCaretWithin(Cell cell) {
    if (m_size == 0) return;
    if (hexgrid::byteOfCell(cell.col, cell.row, m_n) >= m_size)
        cell = hexgrid::cellOfByte(m_size - 1, m_n, caretInText());
    moveCaret(cell);
}

bool THexDocument::acceptCell(Cell cell) {
    // Every move is refused on empty data.
    if (m_size == 0) return false;
    // Moves made while deciding, such as those just below, are taken as given.
    if (g_deciding) return true;
    const QScopedValueRollback guard(g_deciding, true);
    const HexHeldState held = HexHeldNow();
    // A move with neither Shift nor the left button held drops the selection.
    if (!held.shift && !held.leftButton) clearSelection();
    // A cell past the data is refused, and the caret goes to the last byte instead.
    if (hexgrid::byteOfCell(cell.col, cell.row, m_n) >= m_size) {
        moveCaret(hexgrid::cellOfByte(m_size - 1, m_n, caretInText()));
        return false;
    }
    if (cell.col == hexgrid::separatorColumn(m_n)) {
        // Only a drag with the left button onto the separator lands on the row's last hex column;
        // any other move there is refused.
        if (held.leftButton) moveCaret({hexgrid::lastHexColumn(m_n), cell.row});
        return false;
    }
    if (m_selecting)
        extendSelection(caretByte(), qint32(hexgrid::byteOfCell(cell.col, cell.row, m_n)));
    else
        clearSelection();
    return true;
}

void THexDocument::extendSelection(qint32 fromByte, qint32 toByte) {
    // The anchor is fixed on the first extension; anchor 10 moved to byte 4 gives 4 to 10.
    if (m_selAnchor < 0) m_selAnchor = fromByte;
    m_selStart = std::min(m_selAnchor, toByte);
    m_selEnd = std::max(m_selAnchor, toByte);
    Q_EMIT repaintNeeded();
    queueStateChanged();
}

void THexDocument::clearSelectionQuietly() {
    m_selecting = false;
    m_selStart = m_selAnchor = m_selEnd = -1;
    queueStateChanged();
}

void THexDocument::clearSelection() {
    clearSelectionQuietly();
    Q_EMIT repaintNeeded();
}

void THexDocument::selectInserted(qint32 position, qint32 count) {
    m_selAnchor = m_selStart = position;
    // The end is inclusive: 3 bytes at 5 select 5 to 7.
    m_selEnd = position + count - 1;
    queueStateChanged();
}

void THexDocument::setBookmark(int digit, int row) {
    m_bookmarks.at(digit) = row;
    Q_EMIT repaintNeeded();
}

int THexDocument::bookmarkAt(int row) const {
    const auto found = std::find(m_bookmarks.begin(), m_bookmarks.end(), row);
    // The first digit whose bookmark is on this row.
    return found == m_bookmarks.end() ? -1 : int(found - m_bookmarks.begin());
}

// ---- edits

bool THexDocument::BeginChange(HexUndoKind kind, qint32 position, qint32 count,
                               qint32 replacedCount) {
    // On empty data only inserting and appending start a change; the state notice is posted either
    // way.
    const bool allowed =
        m_size > 0 || kind == HexUndoKind::InsertBuffer || kind == HexUndoKind::AppendBuffer;
    if (allowed) {
        m_canUndo = true;
        recordUndo(kind, position, count, replacedCount);
        m_modified = true;
    }
    queueStateChanged();
    return allowed;
}

void THexDocument::recordUndo(HexUndoKind kind, qint32 position, qint32 count,
                              qint32 replacedCount) {
    m_undoDescription = HexUndoText(kind);
    HexUndoRecord record;
    record.kind = kind;
    // Taken before BeginChange sets m_modified, so undo returns to the earlier state.
    record.wasModified = m_modified;
    record.caretByte = caretByte();
    record.caretInText = caretInText();
    record.caretNibble =
        record.caretInText ? 0 : quint8((m_caret.col - hexgrid::kFirstHexColumn) % 2);
    record.selStart = m_selStart;
    record.selEnd = m_selEnd;
    record.selAnchor = m_selAnchor;
    record.position = position;
    record.count = count;
    record.replacedCount = replacedCount;
    switch (kind) {
    case HexUndoKind::ByteChanged:
        record.payload = m_copy.read(position, 1);
        record.oldMark = m_marks.test(position);
        break;
    case HexUndoKind::BytesRemoved:
        record.payload = m_copy.read(position, count);
        break;
    case HexUndoKind::ReplaceSelection:
        record.payload = m_copy.read(position, replacedCount);
        break;
    case HexUndoKind::InsertBuffer:
    case HexUndoKind::AppendBuffer:
        // An insert keeps no bytes; undoing it needs only the position and count.
        record.payload = QByteArray(1, '\0');
        break;
    }
    m_undo.append(record);
}

void THexDocument::ResetUndo() {
    m_canUndo = false;
    m_undoDescription = QStringLiteral("No Undo");
    m_undo.clear();
    Q_EMIT OnStateChanged();
}

void THexDocument::ChangeByte(uchar oldValue, uchar newValue, int, int, qint32 index) {
    // Equal values record no undo step.
    if (oldValue == newValue) return;
    if (!BeginChange(HexUndoKind::ByteChanged, index, 1, 0)) return;
    writeByte(index, newValue);
    m_marks.set(index, true);
    Q_EMIT repaintNeeded();
}

THexDocument::Range THexDocument::takeSelectionRange() {
    Range range;
    // Without a selection the range is the caret's byte; the end is exclusive.
    if (m_selAnchor < 0) {
        range.start = caretByte();
        range.end = range.start + 1;
        range.cell = m_caret;
    } else {
        range.start = m_selStart;
        range.end = m_selEnd + 1;
        range.cell = hexgrid::cellOfByte(m_selStart, m_n, caretInText());
    }
    // Marks from the start on are dropped, because the bytes after it shift.
    m_marks.truncate(range.start);
    return range;
}

void THexDocument::DeleteRange(const Range& range) {
    deleteRaw(range.start, range.end);
    moveCaretWithin(range.cell);
    clearSelectionQuietly();
    Q_EMIT repaintNeeded();
}

void THexDocument::DeleteSelection() {
    const Range range = takeSelectionRange();
    if (!BeginChange(HexUndoKind::BytesRemoved, range.start, range.end - range.start, 0)) return;
    DeleteRange(range);
}

void THexDocument::InsertBuffer(const char* data, int count, int position) {
    if (count <= 0) return;
    // A position equal to m_size inserts at the end.
    if (position < 0 || position > m_size) throw KorError("Invalid InsertBuffer argument");
    checkRoom(count);
    if (!BeginChange(HexUndoKind::InsertBuffer, position, count, 0)) return;
    insertRaw(data, count, position);
    m_marks.truncate(position);
    // The inserted bytes are selected only when the caret stands where they went in.
    if (caretByte() == position) selectInserted(position, count);
    Q_EMIT repaintNeeded();
}

void THexDocument::AppendBuffer(const char* data, int count) {
    if (count <= 0) return;
    checkRoom(count);
    const qint32 old = m_size;
    if (!BeginChange(HexUndoKind::AppendBuffer, old, count, 0)) return;
    m_marks.truncate(old);
    insertRaw(data, count, old);
    moveCaret(hexgrid::cellOfByte(old, m_n, caretInText()));
    selectInserted(old, count);
    Q_EMIT repaintNeeded();
}

void THexDocument::ReplaceSelection(const char* data, int count) {
    if (m_selAnchor < 0) {
        InsertBuffer(data, count, caretByte());
        return;
    }
    if (count <= 0) return;
    // The growth is the new count minus the selected one, so shrinking never fails the check.
    checkRoom(qint64(count) - SelCount());
    // BeginChange comes first, since recordUndo reads the selection and the replaced bytes at
    // m_selStart before they are removed.
    if (!BeginChange(HexUndoKind::ReplaceSelection, m_selStart, count, SelCount())) return;
    const Range range = takeSelectionRange();
    // The new bytes go in before the caret returns, so that it lands on the old selection
    // start even when the selection ran to the end of the data.
    deleteRaw(range.start, range.end);
    insertRaw(data, count, range.start);
    m_marks.truncate(range.start);
    moveCaretWithin(range.cell);
    clearSelectionQuietly();
    if (caretByte() == range.start) selectInserted(range.start, count);
    Q_EMIT repaintNeeded();
}

QByteArray THexDocument::BufferFromFile(int position, int& count) {
    if (position < 0 || position >= m_size) throw KorError("Invalid BufferFromFile argument");
    // The count is cut to the bytes left: size 100, position 90, count 50 gives 10; a failed read
    // gives 0 and no bytes.
    count = std::clamp(count, 0, m_size - position);
    QByteArray bytes(count, Qt::Uninitialized);
    if (!m_copy.readInto(bytes.data(), count, position)) {
        count = 0;
        return {};
    }
    return bytes;
}

// ---- undo

void THexDocument::restoreState(const HexUndoRecord& record) {
    Cell cell = hexgrid::cellOfByte(record.caretByte, m_n, record.caretInText);
    // The nibble brings the caret back to the low half of its hex pair.
    if (!record.caretInText && m_size > 0) cell.col += record.caretNibble;
    moveCaret(cell);
    m_selStart = record.selStart;
    m_selEnd = record.selEnd;
    m_selAnchor = record.selAnchor;
    m_modified = record.wasModified;
}

void THexDocument::Undo() {
    // A log holding only its trailer has nothing to undo.
    if (!m_canUndo || m_undo.bytes().size() <= THexUndoLog::kTrailerSize) {
        ResetUndo();
        return;
    }
    const HexUndoRecord record = m_undo.newest();
    const char* payload = record.payload.constData();
    switch (record.kind) {
    case HexUndoKind::ByteChanged:
        writeByte(record.position, uchar(payload[0]));
        m_marks.set(record.position, record.oldMark);
        restoreState(record);
        break;
    case HexUndoKind::BytesRemoved:
        // Removed bytes are put back from the payload.
        insertRaw(payload, record.count, record.position);
        restoreState(record);
        m_marks.truncate(record.position);
        break;
    case HexUndoKind::InsertBuffer:
        deleteRaw(record.position, record.position + record.count);
        restoreState(record);
        m_marks.truncate(record.position);
        break;
    case HexUndoKind::ReplaceSelection:
        // The count new bytes are removed and the replacedCount old ones put back.
        deleteRaw(record.position, record.position + record.count);
        insertRaw(payload, record.replacedCount, record.position);
        restoreState(record);
        m_marks.truncate(std::max(0, record.position - 1));
        break;
    case HexUndoKind::AppendBuffer:
        moveCaret({hexgrid::kFirstHexColumn, m_caret.row});
        // The appended bytes are cut off at the old size.
        truncateRaw(record.position);
        m_marks.truncate(record.position);
        restoreState(record);
        break;
    default:
        return;
    }
    Q_EMIT repaintNeeded();
    m_undo.removeNewest();
    // With the log emptied the undo state is reset; otherwise the description names the next step.
    if (m_undo.bytes().size() <= THexUndoLog::kTrailerSize) {
        ResetUndo();
    } else {
        m_undoDescription = HexUndoText(m_undo.newestKind());
        queueStateChanged();
    }
}
