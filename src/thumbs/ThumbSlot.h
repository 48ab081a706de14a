#pragma once

#include "thumbs/ThumbDecoder.h"

#include <QWidget>

class QAction;
class QLabel;
class TBannerMenu;
class TGifImage;
class TStretchImage;

/// One of the nine slots of the Thumbs sheet: the grey panel `TP`k itself, with the
/// picture control `TI`k, the GIF control `TG`k (at most one of them showing), the name
/// label `TL`k at its bottom edge and the pop-up `TPop`k of all three. The pop-up's items
/// are "Copy to clipboard" (`TC`k), "Load into ImageView" (`TLoad`k) and the information
/// items `Name`k, `Size`k, `Height`k and `Width`k, refreshed as it opens.
class TThumbSlot : public QWidget {
    Q_OBJECT
public:
    TThumbSlot(int number, QWidget* parent);

    /// Shows a still thumbnail of the file at `rawPath` under its name.
    void showPicture(const QString& name, const QByteArray& rawPath, const ThumbPicture& picture);
    /// Plays the GIF at `rawPath`; false, with the slot emptied and the reason in `error`,
    /// when it cannot be read.
    bool showGif(const QString& name, const QByteArray& rawPath, QString* error = nullptr);
    /// Empties both controls and the label.
    void clear();
    /// Repaints the panel in its grey.
    void gray();
    /// Fits the visible control into the panel (`ThumbAspect` / `TGifhumbAspect`).
    void fitPicture();
    void fitGif();

    /// The bare name in the label; empty while the slot is empty.
    QString name() const;
    /// The bytes of the shown file's path, empty while none.
    QByteArray path() const { return m_path; }
    bool pictureShowing() const;
    bool gifShowing() const;
    /// The size the information items give: the picture's own, or the GIF's.
    QSize pictureSize() const;
    /// Refreshes the information items, as when the pop-up opens.
    void refreshInformation();
    /// Puts the slot's picture on the clipboard: a still picture whole, a GIF's current frame.
    void copyToClipboard();

    TStretchImage* TI;
    TGifImage* TG;
    QLabel* TL;
    TBannerMenu* TPop;
    QAction* TC;
    QAction* TLoad;
    QAction* Name;
    QAction* Size;
    QAction* Height;
    QAction* Width;

Q_SIGNALS:
    /// A double click on the picture, or "Load into ImageView": show the file there.
    void loadRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void placeLabel();

    QByteArray m_path;
    QSize m_natural;
};
