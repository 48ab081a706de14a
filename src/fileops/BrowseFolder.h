#pragma once

#include <QString>

/// The folder browser of the file commands, through the prompter. It opens at the folder
/// last chosen while that still exists, else at the home folder.
class TBrowseFolder {
public:
    /// With status text the browser shows its starting folder, shortened to fit.
    bool ShowStatusText = false;

    /// The chosen folder ending in "/", or empty when the browser was cancelled.
    QString Execute();
    QString LastFolder() const { return m_last; }

private:
    QString m_last;
};
