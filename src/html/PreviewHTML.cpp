/*
 * Embeds a web engine view as an HTML preview whose scripts get no dialogs, pop-up windows or file
 * pickers. The view and its browser processes are created on the first call to View() or
 * Navigate(), and never before. Navigation calls pass straight to the view, and the other controls
 * do nothing until the view exists. A 100 ms timer compares the loading flag, which the view's
 * load signals set and clear, with the last reported value and emits OnStatusBusyChange only when
 * the two differ.
 */
#include "html/PreviewHTML.h"

#include "html/HtmlHistory.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// A page whose scripts cannot open modal boxes or new windows.
class TPreviewPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // An empty body drops the alert, and the script carries on at once.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    // Returning false answers as if the user pressed Cancel, so the script never waits for a
    // reply.
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
        return false;
    }
    // A null page refuses every window.open and target=_blank request, so no second view ever
    // appears.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    // An empty list means that no file was picked.
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override {
        return {};
    }
};

void DisableSandboxForRoot() {
    // The variable is set only for an effective uid of 0, and only when the environment does not
    // already hold a value, so a value given by the user is kept.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
} // namespace

void PrepareWebEngine() {
    DisableSandboxForRoot();
    // Qt only honours this attribute when it is set before the application object is constructed,
    // so this call belongs before QApplication in main().
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

TPreviewHTML::TPreviewHTML(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_busyTimer.setInterval(100);
    // The flag is polled rather than reported on each load signal. A load that starts and finishes
    // between two ticks leaves m_loading equal to m_lastBusy, so it emits nothing.
    connect(&m_busyTimer, &QTimer::timeout, this, [this] {
        if (m_loading == m_lastBusy) return;
        m_lastBusy = m_loading;
        Q_EMIT OnStatusBusyChange(m_lastBusy);
    });
    m_busyTimer.start();
}

QWebEngineView* TPreviewHTML::View() {
    if (m_view) return m_view;
    // The variable is checked again here so that the engine sees it before its first view, even
    // when PrepareWebEngine was not called.
    DisableSandboxForRoot();
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("HTMLviewBrowser"));
    // The page's parent is the view, so the page is deleted with the view.
    auto* page = new TPreviewPage(m_view);
    m_view->setPage(page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    layout()->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        Q_EMIT OnBeforeNavigate(LocationURL());
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this] {
        m_loading = false;
        Q_EMIT OnAfterNavigate();
    });
    return m_view;
}

void TPreviewHTML::Navigate(const QString& address) {
    // Text starting with '/' is always a local path, so "/tmp/a.html" becomes a file URL. Anything
    // else goes through fromUserInput, which decides the scheme.
    Navigate(address.startsWith(u'/') ? QUrl::fromLocalFile(address)
                                      : QUrl::fromUserInput(address));
}

void TPreviewHTML::Navigate(const QUrl& url) {
    View()->load(url);
}

void TPreviewHTML::GoBack() {
    // Before any view exists, GoBack, GoForward, Refresh and Stop do nothing, so they never start
    // the browser.
    if (m_view) m_view->back();
}

void TPreviewHTML::GoForward() {
    if (m_view) m_view->forward();
}

void TPreviewHTML::Refresh() {
    if (m_view) m_view->reload();
}

void TPreviewHTML::Stop() {
    if (m_view) m_view->stop();
}

QString TPreviewHTML::LocationURL() const {
    const QUrl url = m_view ? m_view->url() : QUrl();
    // An empty URL yields a null string rather than the text of an empty URL.
    return url.isEmpty() ? QString() : url.toString();
}

void TPreviewHTML::ZoomStep() {
    // View() creates the view when needed, so m_view is valid when the next expression reads it.
    View()->setZoomFactor(NextZoomLevel(m_view->zoomFactor()));
}

double TPreviewHTML::ZoomFactor() const {
    // The value is 1.0 until a view exists, which matches a new view's default zoom.
    return m_view ? m_view->zoomFactor() : 1.0;
}
