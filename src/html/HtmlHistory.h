#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

/// The preview's address history and its back/forward bookkeeping, without widgets.
/// Items are most recent first and unique without regard to letter case.
class THtmlHistory {
public:
    QStringList Items;
    int BackCount = 0;
    int ForwardCount = 0;
    bool AddToHistory = false;
    bool BackEnabled = false;
    bool ForwardEnabled = false;

    /// A navigation completed at `address`: when AddToHistory was set, the address goes to
    /// the top (a new one raises BackCount); Back becomes enabled once BackCount exceeds 1.
    void NavigationCompleted(const QString& address);
    /// The counters and button states of one step back or forward.
    void Back();
    void Forward();
};

/// What the status bar shows for an address: a local file's path (scheme removed,
/// percent-encoding undone), any other address as it is.
QString AddressToPanel(const QString& address);

/// The address of a local file by the bytes of its path. Bytes that are not UTF-8 stay
/// percent-encoded, so the browser opens that very file and resolves relative addresses
/// in its folder.
QUrl LocalFileUrl(const QByteArray& rawPath);

/// The preview's zoom factors, smallest first.
const QList<double>& ZoomLevels();
/// The zoom factor after `current`: the next level up, the smallest after the largest.
double NextZoomLevel(double current);
