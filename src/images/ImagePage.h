#pragma once

#include "core/ViewerPage.h"

#include <QImage>
#include <QWidget>

class QAction;
class QLabel;
class QScrollArea;
class QToolButton;
class TBannerMenu;
class TGifImage;
class TGradientPanel;
class TPSaveForm;
class TStatusPanels;
class TStretchImage;

/// The "ImageView" sheet: a tool bar (copy, hand-over to the modifier, zoom in and out,
/// 1:1, fit and the zoom indicator ZoomP), the viewing area PicPanel with the still-picture
/// control Image1 and the GIF control GImage1 (at most one visible), the status bar
/// StatPicPath, the menu EditPicMenu and the pop-up PicPopup. The page owns the picture
/// modifier PSaveForm it hands pictures to.
///
/// A large JPEG is decoded at the smallest DCT scale that still fills the control; the
/// full picture is read when a zoom goes past it, for a copy and for the modifier.
class TImagePage : public QWidget, public TViewerPage {
    Q_OBJECT
public:
    explicit TImagePage(QWidget* parent = nullptr);
    ~TImagePage() override;

    ViewerSheet Sheet() const override { return ViewerSheet::ImageView; }
    QWidget* Widget() override { return this; }
    QList<TBannerMenu*> Menus() const override;
    /// Refits the visible picture while the sheet shows (the zoom is given up).
    void WindowResized(bool showing) override;
    void PageShown() override { PicButSort(); }
    void ButSort() override { PicButSort(); }
    /// Puts the name into StatPicPath panel 0, loads the picture and refreshes the buttons.
    /// A file without a name (an empty thumbnail slot) empties the page: no picture, the
    /// directory as the path, a height and width of 0.
    void OpenFile(const ViewedFile& file) override;
    /// Empties both picture controls; the status texts say so for the file's directory.
    void ShowNothing(const ViewedFile& file);

    /// Loads a picture file, read by the bytes of its path, into the control its extension
    /// calls for, fits it and fills the status panels. Throws KorError naming the file and
    /// the reason when it cannot be read; the page then stays as it was.
    void LoadPicture(const ViewedFile& file);
    /// The fit on load for Image1 and GImage1.
    void Aspect();
    void GAspect();
    /// The Fit button's fill: the visible picture takes the area, small ones enlarged too.
    void PicActual();
    /// Places the visible control after a zoom step and sets the zoom buttons.
    void ResAspect();
    /// PicCopyBut (and PicSaveAsBut after it) is enabled when a picture control shows.
    void PicButSort();

    void ZoomUpButClick();
    void ZoomDownButClick();
    void ZoomActualButClick();
    void ZoomFitButClick();
    void PicCopyButClick();
    void PicSaveAsButClick();

    /// The visible picture at its natural size (a GIF's current frame); null when none.
    QImage ShownPicture();

    TGradientPanel* PicToolBar;
    QToolButton* PicCopyBut;
    QToolButton* PicSaveAsBut;
    QToolButton* ZoomUpBut;
    QToolButton* ZoomDownBut;
    QToolButton* ZoomActualBut;
    QToolButton* ZoomFitBut;
    QLabel* ZoomP;
    QWidget* PicPanel;
    QScrollArea* PicScroll;
    TStretchImage* Image1;
    TGifImage* GImage1;
    TStatusPanels* StatPicPath;

    TBannerMenu* EditPicMenu;
    QAction* ZoomIn1;
    QAction* ZoomOut1;
    QAction* ActualSize1;
    QAction* Fit1;
    QAction* PicCopy1;
    QAction* SaveAsModify1;
    TBannerMenu* PicPopup;
    QAction* ZoomIn2;
    QAction* ZoomOut2;
    QAction* ActualSize2;
    QAction* Fit2;
    QAction* PicCopy2;
    QAction* SaveAsModify2;

    TPSaveForm* PSaveForm;

Q_SIGNALS:
    /// A picture was shown: its full path belongs in the main status bar's panel 3.
    void pictureShown(const QString& fullPath);
    /// The modifier wrote a file: the file list should re-read.
    void pictureSaved(const QString& fullPath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildViewArea();
    void buildMenus(TBannerMenu* menu, bool popup);
    /// The control showing now, or nullptr.
    QWidget* visibleControl() const;
    /// The natural size of the visible picture.
    QSize pictureSize() const;
    /// Moves the visible control to `rect` inside the scroll box and sets ZoomP.
    void place(const QRect& rect, int zoom);
    /// Sizes the scroll box's canvas to the view and the control.
    void fitCanvas();
    /// Decodes the still picture again at a scale that covers the control, when the
    /// reduced one is too small for it.
    void sharpenIfNeeded();
    /// Image1's picture at its natural size, decoded again when a reduced one is shown.
    QImage fullStillPicture();

    QByteArray m_rawPath; ///< the shown picture's file
    QSize m_natural;      ///< the still picture's natural size
};
