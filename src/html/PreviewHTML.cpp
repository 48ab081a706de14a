#include "html/PreviewHTML.h"

#include "html/HtmlHistory.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// A page whose scripts cannot open modal boxes or new windows.
class TPreviewPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
};

} // namespace

void PrepareWebEngine() {
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

TPreviewHTML::TPreviewHTML(QWidget* parent) : QWidget(parent), m_view(new QWebEngineView(this)) {
    m_view->setObjectName(QStringLiteral("HTMLviewBrowser"));
    auto* page = new TPreviewPage(m_view);
    m_view->setPage(page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(page->profile(), &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        Q_EMIT OnBeforeNavigate(LocationURL());
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this] {
        m_loading = false;
        Q_EMIT OnAfterNavigate();
    });
    m_busyTimer.setInterval(100);
    connect(&m_busyTimer, &QTimer::timeout, this, [this] {
        if (m_loading == m_lastBusy) return;
        m_lastBusy = m_loading;
        Q_EMIT OnStatusBusyChange(m_lastBusy);
    });
    m_busyTimer.start();
}

void TPreviewHTML::Navigate(const QString& address) {
    const QUrl url = address.startsWith(u'/') ? QUrl::fromLocalFile(address) : QUrl::fromUserInput(address);
    m_view->load(url);
}

void TPreviewHTML::GoBack() {
    m_view->back();
}

void TPreviewHTML::GoForward() {
    m_view->forward();
}

void TPreviewHTML::Refresh() {
    m_view->reload();
}

void TPreviewHTML::Stop() {
    m_view->stop();
}

QString TPreviewHTML::LocationURL() const {
    const QUrl url = m_view->url();
    return url.isEmpty() ? QString() : url.toString();
}

void TPreviewHTML::ZoomStep() {
    m_view->setZoomFactor(NextZoomLevel(m_view->zoomFactor()));
}

double TPreviewHTML::ZoomFactor() const {
    return m_view->zoomFactor();
}
