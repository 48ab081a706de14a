#include "html/HtmlHistory.h"

#include <QUrl>

void THtmlHistory::NavigationCompleted(const QString& address) {
    if (AddToHistory) {
        AddToHistory = false;
        qsizetype at = -1;
        for (qsizetype i = 0; i < Items.size() && at < 0; ++i)
            if (Items[i].compare(address, Qt::CaseInsensitive) == 0) at = i;
        if (at < 0) {
            ++BackCount;
            Items.prepend(address);
        } else {
            Items.move(at, 0);
        }
    }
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
