/*
 * Keeps every tree node in one flat vector addressed by id, with parent, row and child ids, and
 * each QModelIndex carries its node id as its internal id. reload() clears everything and builds
 * one root per volume with a placeholder child; readNode() and fillNode() later replace a node's
 * children with its sorted subdirectories through setChildren(), which tells views about the
 * removal and insertion. locate() walks a path down from its volume root, reading each level; with
 * awaitTargets it leaves the final node unread and records it in m_awaited until
 * supplySubdirectories() or readAwaited() fills it. Symbolic-link loops are cut by comparing
 * resolved real paths with those of ancestors.
 */
#include "browser/DirTreeModel.h"

#include "base/RawPath.h"
#include "browser/BrowserIcons.h"
#include "browser/DirReader.h"
#include "browser/DriveRules.h"
#include "platform/Host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

using platform::VolumeInfo;
using platform::VolumeType;

namespace {

bool isDirectory(const QByteArray& path) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Resolves links and "." or ".." parts through realpath and adds the trailing "/" node paths use;
// when realpath fails the path comes back unchanged, so realPath then equals path.
QByteArray canonical(const QByteArray& path) {
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved)) return path;
    QByteArray result(resolved);
    return result.endsWith('/') ? result : result + '/';
}

// Removable, optical and unknown media, and network mounts that may hang, are not probed.
bool probedOnLoad(const VolumeInfo& volume) {
    if (!volume.hasMedia()) return false;
    return volume.type == VolumeType::Fixed || volume.type == VolumeType::Ram;
}

bool isTrashFolderName(const QByteArray& name) {
    if (name == ".Trash") return true;
    // Only ".Trash-" followed by digits alone matches, e.g. ".Trash-1000"; the size check rejects
    // a bare ".Trash-" with nothing after it.
    if (!name.startsWith(".Trash-") || name.size() == 7) return false;
    return std::all_of(name.begin() + 7, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

DirTreeModel::DirTreeModel(QObject* parent) : QAbstractItemModel(parent) {
    // The default provider goes through setIconProvider so the cached folder icon is computed as
    // well.
    setIconProvider(&m_defaultProvider);
}

void DirTreeModel::setIconProvider(const QAbstractFileIconProvider* provider) {
    // A null provider falls back to the owned default; the folder icon is recomputed for each
    // provider change.
    m_provider = provider ? provider : &m_defaultProvider;
    m_folderIcon = BrowserIcons::folder(*m_provider);
}

QByteArray DirTreeModel::normalizeDirectory(const QByteArray& path) {
    const QByteArray clean = CleanAbsolutePath(path);
    if (clean.isEmpty()) return {};
    // CleanAbsolutePath keeps the root as "/" and drops trailing slashes elsewhere, so
    // "/home//a/." becomes "/home/a" and then "/home/a/".
    return clean.endsWith('/') ? clean : clean + '/';
}

bool DirTreeModel::acceptsPath(const QByteArray& path) const {
    if (!goBelowRecycleBin) {
        // The trash folders themselves stay; everything inside them goes.
        if (!m_homeTrash.isEmpty() && path.startsWith(m_homeTrash) && path != m_homeTrash)
            return false;
        // The path ends in "/", so split leaves an empty last part and the directory's own name
        // before it; only earlier parts are checked. E.g. "/x/.Trash-1000/" splits into "", "x",
        // ".Trash-1000", "" and is kept, while "/x/.Trash-1000/y/" has the trash name at position
        // 2 and is rejected.
        const QList<QByteArray> parts = path.split('/');
        for (qsizetype i = 0; i + 2 < parts.size(); ++i)
            if (isTrashFolderName(parts[i])) return false;
    }
    // The veto callback gets the path decoded to a QString; without a callback every path passes.
    return !onAddDir || onAddDir(QFile::decodeName(path));
}

bool DirTreeModel::passesDirType(const QByteArray& fullPath, const QByteArray& name) const {
    // With dtAll set no attributes are read from disk.
    if (dirType & dtAll) return true;
    return PassesDirType(DosAttributes(fullPath, name), dirType);
}

bool DirTreeModel::hasQualifyingSubdir(const QByteArray& root) const {
    // Stops at the first match, so a volume root is only read until one shown subdirectory
    // appears.
    DirReader reader(root, DirReader::Facts::TypeOnly);
    DirEntry entry;
    while (reader.next(entry)) {
        if (!entry.isDir || entry.name == "." || entry.name == "..") continue;
        const QByteArray full = root + entry.name;
        if (acceptsPath(full + '/') && passesDirType(full, entry.name)) return true;
    }
    return false;
}

int DirTreeModel::addNode(Node node) {
    // Ids are vector indexes and stay valid until reload clears the vector; push_back may
    // reallocate, so references into m_nodes must not be held across this call.
    m_nodes.push_back(std::move(node));
    return int(m_nodes.size() - 1);
}

void DirTreeModel::setChildren(int node, const std::vector<int>& children) {
    // The parent index is taken before the rows change; the old rows are removed and signalled
    // first, then the new ones inserted, so views see each step in order.
    const QModelIndex parentIndex = indexOf(node);
    std::vector<int>& current = node < 0 ? m_roots : m_nodes[size_t(node)].children;
    if (!current.empty()) {
        beginRemoveRows(parentIndex, 0, int(current.size()) - 1);
        current.clear();
        endRemoveRows();
    }
    if (children.empty()) return;
    beginInsertRows(parentIndex, 0, int(children.size()) - 1);
    for (size_t i = 0; i < children.size(); ++i) {
        // Row and parent are written before endInsertRows so index() and parent() already answer
        // for the new rows when views are told.
        m_nodes[size_t(children[i])].row = int(i);
        m_nodes[size_t(children[i])].parent = node;
    }
    current = children;
    endInsertRows();
}

void DirTreeModel::reload() {
    // A reload started from inside processEvents below raises the generation again; the outer call
    // then sees the mismatch and returns, so roots are not built twice.
    const quint64 generation = ++m_generation;
    m_loaded = false;
    beginResetModel();
    m_nodes.clear();
    m_roots.clear();
    m_awaited.clear();
    endResetModel();
    QCoreApplication::processEvents();
    if (generation != m_generation) return; // a reload run meanwhile has done the work

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Used by acceptsPath to hide what lies inside the home trash folder when goBelowRecycleBin is
    // off.
    m_homeTrash = dataHome.isEmpty() ? QByteArray() : QFile::encodeName(dataHome) + "/Trash/";

    std::vector<int> roots;
    for (const VolumeInfo& volume : platform::volumes().list()) {
        if (volume.rootPath.isEmpty()) continue;
        if (!allowNetwork && volume.type == VolumeType::Network) continue;
        const QByteArray root = normalizeDirectory(QFile::encodeName(volume.rootPath));
        if (root.isEmpty() || !acceptsPath(root)) continue;
        Node node;
        node.path = root;
        node.realPath = canonical(root);
        node.caption = volume.caption.isEmpty() ? volume.rootPath : volume.caption;
        node.isRoot = true;
        node.volumeType = volume.type;
        const int id = addNode(node);
        roots.push_back(id);
        QString placeholder;
        // Unprobed volumes get the "u**" child, probed ones with a shown subdirectory get " ", and
        // probed volumes with none get no child and so no expand mark.
        if (!probedOnLoad(volume))
            placeholder = kUntouchedCaption;
        else if (hasQualifyingSubdir(root))
            placeholder = kHasChildrenCaption;
        if (!placeholder.isEmpty()) {
            Node child;
            child.caption = placeholder;
            // Marked read so readNode never tries to read a placeholder, whose path is empty.
            child.read = true;
            child.parent = id;
            const int childId = addNode(child); // may move the nodes: index after it
            m_nodes[size_t(id)].children.push_back(childId);
        }
    }
    setChildren(-1, roots);

    // Only the first reload records the working directory as the remembered directory of its
    // volume, and it never overrides one already remembered.
    if (!m_rememberedCurrent) {
        m_rememberedCurrent = true;
        const QByteArray current = normalizeDirectory(QFile::encodeName(QDir::currentPath()));
        const QByteArray volume = volumeOf(current);
        if (!volume.isEmpty() && !m_remembered.contains(volume)) m_remembered[volume] = current;
    }
    m_loaded = true;
}

bool DirTreeModel::repeatsAncestor(int parent, const QByteArray& realPath) const {
    // Walks from the parent up through parent links until -1, comparing resolved paths on the way.
    for (int n = parent; n >= 0; n = m_nodes[size_t(n)].parent)
        if (m_nodes[size_t(n)].realPath == realPath) return true;
    return false;
}

void DirTreeModel::readNode(const QModelIndex& index) {
    const int id = nodeOf(index);
    // Placeholders and already read nodes return at once, so each node is read at most once.
    if (id < 0 || m_nodes[size_t(id)].read) return;
    // Reading the awaited node here ends the wait; a later supplySubdirectories for it then finds
    // it read and changes nothing.
    if (m_nodes[size_t(id)].path == m_awaited) m_awaited.clear();
    std::vector<DirEntry> entries;
    DirReader reader(m_nodes[size_t(id)].path, DirReader::Facts::TypeOnly);
    DirEntry entry;
    while (reader.next(entry))
        if (entry.isDir) entries.push_back(entry);
    fillNode(id, entries);
}

void DirTreeModel::fillNode(int id, const std::vector<DirEntry>& entries) {
    // Marked read first; path and realPath are copied because addNode below may reallocate
    // m_nodes.
    m_nodes[size_t(id)].read = true;
    const QByteArray path = m_nodes[size_t(id)].path;
    const QByteArray realPath = m_nodes[size_t(id)].realPath;

    struct Found {
        QByteArray name;
        QString caption;
        bool isSymlink;
    };
    std::vector<Found> found;
    for (const DirEntry& entry : entries) {
        if (!entry.isDir || entry.name == "." || entry.name == "..") continue;
        const QByteArray full = path + entry.name;
        if (!acceptsPath(full + '/') || !passesDirType(full, entry.name)) continue;
        found.push_back({entry.name, QFile::decodeName(entry.name), entry.isSymlink});
    }
    // Case-insensitive caption order, with the raw names' byte order breaking ties, so "A" lists
    // before "a".
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        const int c = QString::compare(a.caption, b.caption, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });

    std::vector<int> children;
    children.reserve(found.size());
    for (const Found& f : found) {
        Node child;
        child.path = path + f.name + '/';
        // Only a symbolic link needs realpath; a plain subdirectory's real path extends its
        // parent's.
        child.realPath = f.isSymlink ? canonical(child.path) : realPath + f.name + '/';
        child.caption = f.caption;
        // A link back to a directory above it is listed but never opens, so no loop forms.
        child.read = repeatsAncestor(id, child.realPath);
        children.push_back(addNode(child));
    }
    setChildren(id, children);
}

// Linear search; the first node with the path wins, -1 when none has it.
int DirTreeModel::nodeOfPath(const QByteArray& path) const {
    for (size_t id = 0; id < m_nodes.size(); ++id)
        if (m_nodes[id].path == path) return int(id);
    return -1;
}

void DirTreeModel::supplySubdirectories(const QByteArray& directory,
                                        const std::vector<DirEntry>& entries) {
    const QByteArray path = normalizeDirectory(directory);
    // The wait ends even when the node is already read or not in the tree.
    if (path == m_awaited) m_awaited.clear();
    const int id = nodeOfPath(path);
    // A node read meanwhile keeps its children and the supplied entries are ignored.
    if (id >= 0 && !m_nodes[size_t(id)].read) fillNode(id, entries);
}

void DirTreeModel::readAwaited() {
    if (m_awaited.isEmpty()) return;
    const int id = nodeOfPath(m_awaited);
    // Cleared first, so the wait ends even when the path no longer names a node.
    m_awaited.clear();
    if (id >= 0) readNode(indexOf(id));
}

void DirTreeModel::expandNode(const QModelIndex& index) {
    readNode(index);
    const int id = nodeOf(index);
    if (id < 0) return;
    // Copied because readNode on a child adds nodes and may reallocate m_nodes, which would leave
    // a reference to this vector dangling.
    const std::vector<int> children = m_nodes[size_t(id)].children;
    for (const int child : children)
        if (m_nodes[size_t(child)].path != m_awaited) readNode(indexOf(child));
}

int DirTreeModel::findRoot(const QByteArray& path) const {
    int best = -1;
    for (const int root : m_roots) {
        const QByteArray& rootPath = m_nodes[size_t(root)].path;
        if (!IsPathUnder(path, rootPath)) continue;
        // The longest containing root wins: "/media/usb/x/" lies under both "/" and "/media/usb/",
        // and the latter is chosen.
        if (best < 0 || rootPath.size() > m_nodes[size_t(best)].path.size()) best = root;
    }
    return best;
}

QModelIndex DirTreeModel::locate(const QByteArray& directory) {
    const QByteArray path = normalizeDirectory(directory);
    if (path.isEmpty()) return {};
    const int root = findRoot(path);
    if (root < 0) return {};
    // A volume root itself is not checked on disk; any deeper path must exist as a directory.
    if (path != m_nodes[size_t(root)].path && !isDirectory(path)) return {};
    int current = root;
    // The rest below the root is walked one name at a time: root "/" and "/home/user/" give
    // "home", "user" and an empty last part that is skipped, each level read before its child is
    // searched.
    const QByteArray rest = path.mid(m_nodes[size_t(root)].path.size());
    for (const QByteArray& part : rest.split('/')) {
        if (part.isEmpty()) continue;
        readNode(indexOf(current));
        const QByteArray prefix = m_nodes[size_t(current)].path + part + '/';
        const std::vector<int>& children = m_nodes[size_t(current)].children;
        const auto it = std::find_if(children.begin(), children.end(),
                                     [&](int c) { return m_nodes[size_t(c)].path == prefix; });
        // A level missing after reading, e.g. one filtered out, makes the whole result invalid.
        if (it == children.end()) return {};
        current = *it;
    }
    // On a new target the previous awaited node first reads itself, so it is not left unread.
    if (awaitTargets && !m_nodes[size_t(current)].read) {
        if (m_awaited != path) readAwaited();
        m_awaited = path;
    } else {
        readNode(indexOf(current));
    }
    return indexOf(current);
}

QByteArray DirTreeModel::pathOf(const QModelIndex& index) const {
    const int id = nodeOf(index);
    return id < 0 ? QByteArray() : m_nodes[size_t(id)].path;
}

bool DirTreeModel::isPlaceholder(const QModelIndex& index) const {
    const int id = nodeOf(index);
    return id >= 0 && m_nodes[size_t(id)].path.isEmpty();
}

bool DirTreeModel::isUntouched(const QModelIndex& root) const {
    const int id = nodeOf(root);
    if (id < 0 || m_nodes[size_t(id)].children.empty()) return false;
    return m_nodes[size_t(m_nodes[size_t(id)].children.front())].caption == kUntouchedCaption;
}

QByteArray DirTreeModel::volumeOf(const QByteArray& path) const {
    const int root = findRoot(path);
    return root < 0 ? QByteArray() : m_nodes[size_t(root)].path;
}

QModelIndex DirTreeModel::rootIndexOf(const QByteArray& volumeRoot) const {
    for (const int root : m_roots)
        if (m_nodes[size_t(root)].path == volumeRoot) return indexOf(root);
    return {};
}

QByteArray DirTreeModel::rememberedDirectory(const QByteArray& volumeRoot) const {
    // Falls back to the volume root itself when nothing was remembered for it.
    return m_remembered.value(volumeRoot, volumeRoot);
}

void DirTreeModel::remember(const QByteArray& directory) {
    const QByteArray volume = volumeOf(directory);
    if (!volume.isEmpty()) m_remembered[volume] = directory;
}

QStringList DirTreeModel::pathList() const {
    QStringList entries;
    for (const Node& node : m_nodes)
        if (!node.path.isEmpty())
            entries.append((node.read ? "i" : "u") + QFile::decodeName(node.path));
    return entries;
}

int DirTreeModel::nodeOf(const QModelIndex& index) const {
    // Indexes of other models and ids beyond the vector give -1, the same as the invisible root.
    if (!index.isValid() || index.model() != this) return -1;
    const auto id = index.internalId();
    return id < m_nodes.size() ? int(id) : -1;
}

QModelIndex DirTreeModel::indexOf(int node) const {
    if (node < 0) return {};
    // The internal id is the node index, so nodeOf recovers the node without storing pointers.
    return createIndex(m_nodes[size_t(node)].row, 0, quintptr(node));
}

QModelIndex DirTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    const int parentId = nodeOf(parent);
    // A valid parent from another model gets no children rather than the root list.
    if (parent.isValid() && parentId < 0) return {};
    const std::vector<int>& children = parentId < 0 ? m_roots : m_nodes[size_t(parentId)].children;
    if (size_t(row) >= children.size()) return {};
    return indexOf(children[size_t(row)]);
}

QModelIndex DirTreeModel::parent(const QModelIndex& child) const {
    const int id = nodeOf(child);
    return id < 0 ? QModelIndex() : indexOf(m_nodes[size_t(id)].parent);
}

int DirTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(m_roots.size());
    const int id = nodeOf(parent);
    // Only column 0 has children.
    return id < 0 || parent.column() != 0 ? 0 : int(m_nodes[size_t(id)].children.size());
}

int DirTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant DirTreeModel::data(const QModelIndex& index, int role) const {
    const int id = nodeOf(index);
    if (id < 0) return {};
    const Node& node = m_nodes[size_t(id)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node.caption;
    case Qt::ToolTipRole:
        return node.isRoot ? QVariant(QFile::decodeName(node.path)) : QVariant();
    case Qt::DecorationRole:
        // Placeholders show no icon.
        if (node.path.isEmpty()) return {};
        return node.isRoot ? BrowserIcons::volume(node.volumeType, *m_provider) : m_folderIcon;
    default:
        return {};
    }
}

bool DirTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int id = nodeOf(index);
    // Only the caption changes; the node's path and the directory on disk stay as they are.
    if (id < 0 || role != Qt::EditRole || !editable || isPlaceholder(index)) return false;
    m_nodes[size_t(id)].caption = value.toString();
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags DirTreeModel::flags(const QModelIndex& index) const {
    if (nodeOf(index) < 0 || isPlaceholder(index)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) f |= Qt::ItemIsEditable;
    return f;
}
