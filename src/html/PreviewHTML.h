#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class QWebEngineView;

/// Prepares the embedded browser before the application object exists: shared GL
/// contexts, and the browser's sandbox off when the program runs as root (it cannot start
/// otherwise). Call it first in main(); the preview also turns the sandbox off as root
/// before it makes its first view.
void PrepareWebEngine();

/// The HTML preview: a web view with the operations the Html page needs. A previewed page's
/// scripts cannot block or take over the program: alert, confirm and prompt boxes are not
/// shown, pop-up windows are refused, and downloads are never accepted (the engine cancels
/// a download nobody accepts).
class TPreviewHTML : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewHTML(QWidget* parent = nullptr);

    /// Starts loading a file path or an address.
    void Navigate(const QString& address);
    void Navigate(const QUrl& url);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    /// The current address; empty when there is none.
    QString LocationURL() const;
    /// One step up the zoom levels, from the largest back to the smallest.
    void ZoomStep();
    double ZoomFactor() const;
    bool Busy() const { return m_loading; }
    /// The web view, made at its first use so that a program that never previews never
    /// starts the browser's processes.
    QWebEngineView* View();

Q_SIGNALS:
    void OnBeforeNavigate(const QString& address);
    /// A navigation completed (also one that failed or was stopped).
    void OnAfterNavigate();
    /// The busy state changed; checked every 100 ms.
    void OnStatusBusyChange(bool busy);

private:
    QWebEngineView* m_view = nullptr;
    QTimer m_busyTimer;
    bool m_loading = false;
    bool m_lastBusy = false;
};
