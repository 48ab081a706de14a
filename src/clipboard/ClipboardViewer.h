#pragma once

#include "clipboard/ClipFormats.h"

#include <QPointer>
#include <QScrollArea>

class QLabel;
class QMimeData;

/// A live view of the system clipboard: it follows every change, whichever program made
/// it, and shows the most suitable format in one child view: read-only text, a picture
/// centred at its natural size, or a palette grid. Rebuilding is deferred to the event
/// loop, so a burst of changes builds one view of the latest contents.
class TClipboardViewer : public QScrollArea {
    Q_OBJECT
public:
    explicit TClipboardViewer(QWidget* parent = nullptr);

    TClipboardViewFormat ViewFormat() const { return m_viewFormat; }
    /// Shows that format (cvDefault chooses); a format the clipboard lacks shows the
    /// unknown-format text.
    void setViewFormat(TClipboardViewFormat format);
    /// The format the present view was built for.
    TClipboardViewFormat ShownFormat() const { return m_shown; }
    /// The child view; null while the clipboard is empty.
    QWidget* View() const { return m_view; }
    /// Builds the view now instead of on the next pass of the event loop.
    void RebuildNow();

    /// Pictures with more pixels than this are shown scaled to fit, their size in a label.
    static constexpr qint64 largePicturePixels = qint64(4) << 20;
    static const QString UnknownFormatText;
    static const QString EmptyText;

Q_SIGNALS:
    /// After every clipboard change, before the new view is built (OnChange).
    void OnChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void clipboardChanged();
    void rebuild();
    void showText(const QMimeData* data, TClipboardViewFormat format);
    void showPicture(const QMimeData* data, TClipboardViewFormat format);
    void showPalette(const QMimeData* data);
    void setView(QWidget* view, bool fill);
    void fitLargePicture();

    TClipboardViewFormat m_viewFormat = TClipboardViewFormat::cvDefault;
    TClipboardViewFormat m_shown = TClipboardViewFormat::cvEmpty;
    QPointer<QWidget> m_view;
    QImage m_large; ///< a picture too large to show at its own size
    bool m_rebuildPending = false;
};
