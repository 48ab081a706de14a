/*
 * Shows a DirTreeModel in a single-selection tree view and converts its selection to directory
 * paths, as bytes or as decoded strings. Navigation goes through goTo: the model locates the path,
 * the found node is selected, and if the selection did not move the model reads its awaited
 * directory itself. Every selection change passes through selectionMoved, which emits OnChange.
 * The option setters write the model's fields and rebuild it with reload. Expanding a node has the
 * model read that node's children under a wait cursor.
 */
#include "browser/dirtree.h"

#include "browser/DirTreeModel.h"
#include "core/WaitCursor.h"

#include <QFile>
#include <QHeaderView>

#include <sys/stat.h>

namespace {

// stat follows symbolic links, so a link to a directory counts as one; a missing path makes stat
// fail and gives false.
bool isDirectory(const QByteArray& path) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

Tdirtree::Tdirtree(QWidget* parent, bool readOnStart)
    : QTreeView(parent), m_model(new DirTreeModel(this)), m_readOnStart(readOnStart) {
    m_model->setIconProvider(&m_icons);
    setModel(m_model);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setAnimated(false);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        WaitCursor wait;
        m_model->expandNode(index);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Tdirtree::selectionMoved);
    if (m_readOnStart) reload();
}

// Single selection with one column leaves at most one index; with none selected the result is an
// invalid index.
QModelIndex Tdirtree::selectedNode() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

QByteArray Tdirtree::rawDirectory() const {
    return m_model->pathOf(selectedNode());
}

QString Tdirtree::Directory() const {
    const QByteArray path = rawDirectory();
    return path.isEmpty() ? QStringLiteral("?") : QFile::decodeName(path);
}

void Tdirtree::setDirectory(const QString& directory) {
    // "?" is what Directory() returns when nothing is selected, so passing that value back leaves
    // the tree as it is.
    if (directory == "?") return;
    goTo(QFile::encodeName(directory));
}

void Tdirtree::setRawDirectory(const QByteArray& directory) {
    goTo(directory);
}

void Tdirtree::goTo(const QByteArray& directory) {
    WaitCursor wait;
    // Painting stays off during the lookup and selection, so the view redraws once at the end.
    setUpdatesEnabled(false);
    // setCurrentIndex calls selectionMoved synchronously, and that call sets the flag; an invalid
    // index makes selectNode return early, so the flag stays false.
    m_moved = false;
    selectNode(m_model->locate(directory));
    // Nothing lists a directory the selection did not move to, so nothing would supply it.
    if (!m_moved) m_model->readAwaited();
    setUpdatesEnabled(true);
}

void Tdirtree::selectNode(const QModelIndex& index) {
    if (!index.isValid()) return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index, QAbstractItemView::PositionAtTop);
}

void Tdirtree::selectionMoved() {
    m_moved = true;
    const QByteArray& awaited = m_model->awaited();
    // A directory other than the awaited one is now selected, so the awaited directory's listing
    // will not arrive and the model reads it itself.
    if (!awaited.isEmpty() && awaited != rawDirectory()) m_model->readAwaited();
    // The selected path is recorded only once the model is loaded.
    if (m_model->isLoaded()) {
        const QByteArray path = rawDirectory();
        if (!path.isEmpty()) m_model->remember(path);
    }
    Q_EMIT OnChange();
}

TDirTypes Tdirtree::DirType() const {
    return m_model->dirType;
}

void Tdirtree::setDirType(TDirTypes types) {
    m_model->dirType = types;
    reload();
}

bool Tdirtree::AllowNetwork() const {
    return m_model->allowNetwork;
}

void Tdirtree::setAllowNetwork(bool allow) {
    m_model->allowNetwork = allow;
    reload();
}

bool Tdirtree::GoBelowRecycleBin() const {
    return m_model->goBelowRecycleBin;
}

void Tdirtree::setGoBelowRecycleBin(bool allow) {
    m_model->goBelowRecycleBin = allow;
    reload();
}

bool Tdirtree::Readonly() const {
    return !m_model->editable;
}

void Tdirtree::setReadonly(bool readOnly) {
    m_model->editable = !readOnly;
    // When not read-only, a node is edited through the platform edit key or a click on the already
    // selected node.
    setEditTriggers(readOnly
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void Tdirtree::setOnAddDir(std::function<bool(const QString&)> handler) {
    m_model->onAddDir = std::move(handler);
}

void Tdirtree::reload() {
    WaitCursor wait;
    setUpdatesEnabled(false);
    m_model->reload();
    setUpdatesEnabled(true);
}

void Tdirtree::refresh() {
    // The path is taken before reload, because reload rebuilds the nodes.
    const QByteArray remembered = rawDirectory();
    reload();
    if (!remembered.isEmpty()) goTo(remembered);
    const int roots = m_model->rowCount();
    if (roots == 0) return;
    // The current directory could not be reached, so the root of its volume is tried next.
    if (!selectedNode().isValid() && !remembered.isEmpty()) goTo(m_model->volumeOf(remembered));
    if (selectedNode().isValid()) return;

    // Falls back to the last root unless some root is not untouched; the first such root wins.
    QModelIndex chosen = m_model->index(roots - 1, 0);
    for (int row = 0; row < roots; ++row) {
        if (!m_model->isUntouched(m_model->index(row, 0))) {
            chosen = m_model->index(row, 0);
            break;
        }
    }
    const QByteArray target = m_model->rememberedDirectory(m_model->pathOf(chosen));
    goTo(target);
    // The remembered directory could not be reached, so the chosen root node is selected instead.
    if (rawDirectory() != DirTreeModel::normalizeDirectory(target)) selectNode(chosen);
}

void Tdirtree::goToDrive(const QString& volumeRoot) {
    const QByteArray root = DirTreeModel::normalizeDirectory(QFile::encodeName(volumeRoot));
    // An empty root, or the root of the volume already shown, does nothing.
    if (root.isEmpty() || root == m_model->volumeOf(rawDirectory())) return;
    QByteArray target = m_model->rememberedDirectory(root);
    // A remembered directory that no longer exists falls back to the volume's root.
    if (!isDirectory(target)) target = root;
    goTo(target);
}

QString Tdirtree::currentDrive() const {
    const QByteArray volume = m_model->volumeOf(rawDirectory());
    return volume.isEmpty() ? QStringLiteral("?") : QFile::decodeName(volume);
}
