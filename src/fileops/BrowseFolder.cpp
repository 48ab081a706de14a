/*
 * Opens the prompter's folder browser at the last chosen folder if it still exists, else at home,
 * then remembers the choice and returns it with a trailing slash.
 */
#include "fileops/BrowseFolder.h"

#include "core/Prompter.h"
#include "fileops/FileOpsRules.h"
#include "platform/Host.h"

#include <QFileInfo>

QString TBrowseFolder::Execute() {
    const QString start =
        !m_last.isEmpty() && QFileInfo(m_last).isDir() ? m_last : platform::paths().homeDir();
    QString chosen =
        prompter().browseFolder(ShowStatusText ? ShortenFolderPath(start) : QString(), start);
    if (chosen.isEmpty()) return {};
    if (!chosen.endsWith('/')) chosen += '/';
    m_last = chosen;
    return chosen;
}
