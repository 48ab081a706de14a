/*
 * Keeps the preview's history counters, the helpers that turn addresses into paths and back, and
 * the zoom steps. NavigationCompleted records an address only when a caller set AddToHistory
 * beforehand. Back and Forward clear that flag, so the navigation they cause adds nothing.
 */
#include "html/HtmlHistory.h"

#include <QFile>

#include <cmath>

void THtmlHistory::NavigationCompleted(const QString& address) {
    if (AddToHistory) {
        AddToHistory = false;
        qsizetype at = -1;
        // Case-insensitive linear search that stops at the first match.
        for (qsizetype i = 0; i < Items.size() && at < 0; ++i)
            if (Items[i].compare(address, Qt::CaseInsensitive) == 0) at = i;
        // Only a new address raises BackCount; a repeat just moves to the top. For example,
        // visiting A, B, A gives Items [A, B] and BackCount 2.
        if (at < 0) {
            ++BackCount;
            Items.prepend(address);
        } else {
            Items.move(at, 0);
        }
    }
    // With a single page recorded there is nowhere to go back to, so Back stays off until a second
    // one arrives.
    if (BackCount > 1) BackEnabled = true;
}

void THtmlHistory::Back() {
    AddToHistory = false;
    --BackCount;
    ++ForwardCount;
    ForwardEnabled = true;
    if (BackCount == 1) BackEnabled = false;
}

void THtmlHistory::Forward() {
    AddToHistory = false;
    ++BackCount;
    --ForwardCount;
    BackEnabled = true;
    if (ForwardCount == 0) ForwardEnabled = false;
}

QString AddressToPanel(const QString& address) {
    const QUrl url(address);
    if (url.isLocalFile()) return url.toLocalFile();
    return address;
}

QUrl LocalFileUrl(const QByteArray& rawPath) {
    const QString path = QFile::decodeName(rawPath);
    // When decoding and re-encoding gives back the same bytes, fromLocalFile is enough. Otherwise
    // the raw bytes are percent-encoded with '/' kept.
    if (QFile::encodeName(path) == rawPath) return QUrl::fromLocalFile(path);
    return QUrl::fromEncoded("file://" + rawPath.toPercentEncoding("/"));
}

const QList<double>& ZoomLevels() {
    static const QList<double> levels{0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                      1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
    return levels;
}

double NextZoomLevel(double current) {
    const QList<double>& levels = ZoomLevels();
    // The level the factor is at (the nearest one), then one up.
    qsizetype at = 0;
    // Ties keep the lower level because the comparison is strict. For example, 1.2 is nearest
    // 1.25, so the result is 1.5; 5.0 wraps to 0.25.
    for (qsizetype i = 1; i < levels.size(); ++i)
        if (std::abs(levels[i] - current) < std::abs(levels[at] - current)) at = i;
    return at + 1 < levels.size() ? levels[at + 1] : levels.first();
}
