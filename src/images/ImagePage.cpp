/*
 * Shows one picture file on the viewer's image page. OpenFile picks a loader by extension: GIFs
 * play in GImage1, and other pictures show in Image1. visibleControl tells the rest of the page
 * which of the two is live. m_rawPath and m_natural record the loaded file and its full size,
 * which the zoom code, sharpening and copying read. The zoom buttons and both menus act on the
 * visible control, Copy puts the shown picture on the clipboard, and Modify hands it to PSaveForm.
 */
#include "images/ImagePage.h"

#include "base/ExtensionKey.h"
#include "base/FileIo.h"
#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Helpers.h"
#include "core/WaitCursor.h"
#include "images/GifImage.h"
#include "images/GifMovie.h"
#include "images/PSaveForm.h"
#include "images/PictureFiles.h"
#include "images/PictureFit.h"
#include "images/PictureTexts.h"
#include "images/StretchImage.h"
#include "images/ViewerZoom.h"
#include "kit/BannerMenu.h"
#include "kit/Controls.h"
#include "kit/GradientPanel.h"
#include "kit/PageMenus.h"
#include "kit/StatusPanels.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Still pictures go through LoadPicture, which may load a reduced copy. Gif opens as a movie, and
// External goes through NViewLibLoad.
enum class Loader { Still, Gif, External };

Loader LoaderFor(const QString& path) {
    const QString key = ExtensionKey(path);
    // The keys are compared with these upper-case forms with a leading dot. Any extension not
    // named here loads as a still picture.
    if (key == ".GIF") return Loader::Gif;
    if (key == ".PCX" || key == ".DIB" || key == ".TGA" || key == ".RLE" || key == ".JIF")
        return Loader::External;
    return Loader::Still;
}

// The order matches the rows and both slot tables in buildMenus. ItemCount sizes them, and
// CopyItem marks where a separator goes.
enum Item { ZoomInItem, ZoomOutItem, ActualItem, FitItem, CopyItem, ModifyItem, ItemCount };

} // namespace

TImagePage::TImagePage(QWidget* parent) : QWidget(parent) {
    buildToolBar();
    buildViewArea();
    // The four panels hold the file name, height, width and byte size, as LoadPicture fills them.
    StatPicPath = new TStatusPanels({150, 130, 130, 150}, this);
    StatPicPath->setObjectName(QStringLiteral("StatPicPath"));
    StatPicPath->setPanelAlignment(0, Qt::AlignCenter);
    StatPicPath->setPanelText(1, QStringLiteral("Height = 0 pixels"));
    StatPicPath->setPanelText(2, QStringLiteral("Width = 0 pixels"));
    StatPicPath->setPanelText(3, QStringLiteral("Size = 0 bytes"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PicToolBar);
    layout->addWidget(PicPanel, 1);
    layout->addWidget(StatPicPath);

    // Both menus get the same six items. Only the edit menu is returned by Menus; the popup opens
    // from either picture control's context menu.
    EditPicMenu = NewPageMenu("EditPicMenu", this);
    PicPopup = new TBannerMenu({}, this, QStringLiteral("Image"));
    PicPopup->setObjectName(QStringLiteral("PicPopup"));
    buildMenus(EditPicMenu, false);
    buildMenus(PicPopup, true);

    PSaveForm = new TPSaveForm(this);
    connect(PSaveForm, &TPSaveForm::pictureSaved, this, &TImagePage::pictureSaved);
}

TImagePage::~TImagePage() = default;

QList<TBannerMenu*> TImagePage::Menus() const {
    return {EditPicMenu};
}

void TImagePage::buildToolBar() {
    PicToolBar = new TGradientPanel({}, this);
    PicToolBar->setObjectName(QStringLiteral("PicToolBar"));
    PicToolBar->setFixedHeight(27);
    PicCopyBut = NewToolButton(PicToolBar, "PicCopyBut", "Copy", "Copy to clipboard", "edit-copy");
    PicSaveAsBut = NewToolButton(PicToolBar, "PicSaveAsBut", "Modify", "Modifier - modify image",
                                 "document-save-as");
    ZoomUpBut = NewToolButton(PicToolBar, "ZoomUpBut", "+", "Zoom in", "zoom-in");
    ZoomDownBut = NewToolButton(PicToolBar, "ZoomDownBut", "-", "Zoom out", "zoom-out");
    ZoomActualBut = NewToolButton(PicToolBar, "ZoomActualBut", "1:1", "Actual size");
    ZoomFitBut = NewToolButton(PicToolBar, "ZoomFitBut", "Fit", "Fit", "zoom-fit-best");
    // Copy and Modify stay disabled until PicButSort finds a visible picture.
    PicCopyBut->setEnabled(false);
    PicSaveAsBut->setEnabled(false);
    ZoomP = new QLabel(QStringLiteral("0"), PicToolBar);
    ZoomP->setObjectName(QStringLiteral("ZoomP"));
    ZoomP->setAlignment(Qt::AlignCenter);
    ZoomP->setMinimumWidth(40);
    ZoomP->setStyleSheet(QStringLiteral("background: black; color: yellow; font-weight: bold;"));
    auto* percent = new QLabel(QStringLiteral("% zoom"), PicToolBar);
    for (QWidget* control :
         std::initializer_list<QWidget*>{PicCopyBut, PicSaveAsBut, ZoomUpBut, ZoomDownBut,
                                         ZoomActualBut, ZoomFitBut, ZoomP, percent})
        PicToolBar->addWidget(control);
    PicToolBar->addStretch();

    const auto bind = [this](QToolButton* button, void (TImagePage::*handler)()) {
        connect(button, &QToolButton::clicked, this,
                Guarded([this, handler] { (this->*handler)(); }));
    };
    bind(PicCopyBut, &TImagePage::PicCopyButClick);
    bind(PicSaveAsBut, &TImagePage::PicSaveAsButClick);
    bind(ZoomUpBut, &TImagePage::ZoomUpButClick);
    bind(ZoomDownBut, &TImagePage::ZoomDownButClick);
    bind(ZoomActualBut, &TImagePage::ZoomActualButClick);
    bind(ZoomFitBut, &TImagePage::ZoomFitButClick);
}

void TImagePage::buildViewArea() {
    PicPanel = new QWidget(this);
    PicPanel->setObjectName(QStringLiteral("PicPanel"));
    PicScroll = new QScrollArea(PicPanel);
    PicScroll->setObjectName(QStringLiteral("PicScroll"));
    // The scroll box's 2-pixel border is why the area is the panel less 4.
    PicScroll->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PicScroll->setLineWidth(2);
    PicScroll->setBackgroundRole(QPalette::Dark);
    PicScroll->setStyleSheet(QStringLiteral("QScrollArea { background: grey; }"));
    // The scroll area does not size the canvas; fitCanvas sets its size.
    PicScroll->setWidgetResizable(false);
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("PicCanvas"));
    canvas->setStyleSheet(QStringLiteral("#PicCanvas { background: grey; }"));
    PicScroll->setWidget(canvas);
    auto* layout = new QVBoxLayout(PicPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PicScroll);
    // This filter refits the canvas whenever the viewport changes size.
    PicScroll->viewport()->installEventFilter(this);

    Image1 = new TStretchImage(canvas);
    Image1->setObjectName(QStringLiteral("Image1"));
    GImage1 = new TGifImage(canvas);
    GImage1->setObjectName(QStringLiteral("GImage1"));
    for (QWidget* control : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(GImage1)}) {
        control->hide();
        control->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(control, &QWidget::customContextMenuRequested, this,
                [this, control](const QPoint& pos) { PicPopup->popup(control->mapToGlobal(pos)); });
    }
}

void TImagePage::buildMenus(TBannerMenu* menu, bool popup) {
    using Slot = QAction* TImagePage::*;
    static constexpr Slot kEditSlots[ItemCount] = {
        &TImagePage::ZoomIn1, &TImagePage::ZoomOut1, &TImagePage::ActualSize1,
        &TImagePage::Fit1,    &TImagePage::PicCopy1, &TImagePage::SaveAsModify1};
    static constexpr Slot kPopupSlots[ItemCount] = {
        &TImagePage::ZoomIn2, &TImagePage::ZoomOut2, &TImagePage::ActualSize2,
        &TImagePage::Fit2,    &TImagePage::PicCopy2, &TImagePage::SaveAsModify2};
    struct Row {
        const char* name;
        const char* caption;
        QToolButton* button;
        void (TImagePage::*handler)();
    };
    const Row rows[ItemCount] = {
        {"ZoomIn", "Zoom In", ZoomUpBut, &TImagePage::ZoomUpButClick},
        {"ZoomOut", "Zoom Out", ZoomDownBut, &TImagePage::ZoomDownButClick},
        {"ActualSize", "Actual Size", ZoomActualBut, &TImagePage::ZoomActualButClick},
        {"Fit", "Fit", ZoomFitBut, &TImagePage::ZoomFitButClick},
        {"PicCopy", "Copy", PicCopyBut, &TImagePage::PicCopyButClick},
        {"SaveAsModify", "Save As / Modify", PicSaveAsBut, &TImagePage::PicSaveAsButClick},
    };
    // Each item is named with its row name plus "1" in the edit menu or "2" in the popup, so
    // "ZoomIn" becomes ZoomIn1 or ZoomIn2. The item is stored in the matching slot member.
    const QString number = popup ? QStringLiteral("2") : QStringLiteral("1");
    for (int i = 0; i < ItemCount; ++i) {
        if (i == CopyItem) menu->addSeparator();
        QAction* item = NewMenuItem(menu, rows[i].name + number, rows[i].caption);
        this->*(popup ? kPopupSlots : kEditSlots)[i] = item;
        // The items are enabled exactly when their buttons are.
        FollowButton(item, rows[i].button);
        const auto handler = rows[i].handler;
        connect(item, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
    }
}

// ---- loading

void TImagePage::OpenFile(const ViewedFile& file) {
    // An empty name clears the page instead of loading anything.
    if (file.name.isEmpty()) {
        ShowNothing(file);
        return;
    }
    // The previous name is kept so that a failed load can put it back; the error still reaches the
    // caller.
    const QString previous = StatPicPath->panelText(0);
    StatPicPath->setPanelText(0, file.name);
    try {
        LoadPicture(file);
    } catch (...) {
        // A picture that cannot be shown leaves the page as it was.
        StatPicPath->setPanelText(0, previous);
        throw;
    }
    PicButSort();
}

void TImagePage::LoadPicture(const ViewedFile& file) {
    const WaitCursor wait;
    QString error;
    const Loader loader = LoaderFor(file.path());
    QSize size;
    if (loader == Loader::Gif) {
        std::unique_ptr<QMovie> movie = OpenGifMovie(file.rawPath, &error);
        if (!movie) throw KorError(error);
        Image1->hide();
        GImage1->setMovie(std::move(movie));
        GImage1->show();
        m_rawPath = file.rawPath;
        GAspect();
        // For a GIF the status panels show the size of the current frame.
        size = GImage1->frameSize();
    } else {
        QSize natural;
        // The panel less the scroll box's 4-pixel frame is the size asked of LoadPicture.
        // LoadPicture may then read a reduced picture and report the full size in natural. An
        // empty area asks for the full size.
        const QSize area = PicPanel->size() - QSize(4, 4);
        const QImage picture =
            loader == Loader::External
                ? NViewLibLoad(file.rawPath, &error)
                : ::LoadPicture(file.rawPath, &error, area.isEmpty() ? QSize() : area, &natural);
        if (picture.isNull()) throw KorError(error);
        // m_rawPath and m_natural are set before Aspect, because place then calls sharpenIfNeeded,
        // which compares the shown picture with m_natural and reloads from m_rawPath.
        m_rawPath = file.rawPath;
        // Only ::LoadPicture fills natural. For the External loader, or an unset or empty result,
        // the loaded picture's size is used as the natural size.
        m_natural = natural.isValid() && !natural.isEmpty() ? natural : picture.size();
        GImage1->hide();
        Image1->setPicture(picture);
        Image1->show();
        Aspect();
        size = m_natural;
    }
    Q_EMIT pictureShown(file.path());
    StatPicPath->setPanelText(1, HeightText(size.height()));
    StatPicPath->setPanelText(2, WidthText(size.width()));
    StatPicPath->setPanelText(3, SizeText(fileio::Stamp(file.rawPath).size));
    PicButSort();
}

void TImagePage::ShowNothing(const ViewedFile& file) {
    Image1->hide();
    GImage1->hide();
    Image1->setPicture({});
    GImage1->setMovie(nullptr);
    m_rawPath.clear();
    m_natural = {};
    Q_EMIT pictureShown(file.directory);
    StatPicPath->setPanelText(0, {});
    StatPicPath->setPanelText(1, HeightText(0));
    StatPicPath->setPanelText(2, WidthText(0));
    StatPicPath->setPanelText(3, SizeText(fileio::Stamp(file.rawPath).size));
    PicButSort();
}

// ---- fitting and zoom

QWidget* TImagePage::visibleControl() const {
    // isVisibleTo(PicScroll) ignores whether the page itself is shown, so this also works while
    // the page is hidden. The GIF control is checked first.
    if (GImage1->isVisibleTo(PicScroll)) return GImage1;
    if (Image1->isVisibleTo(PicScroll)) return Image1;
    return nullptr;
}

QSize TImagePage::pictureSize() const {
    QWidget* control = visibleControl();
    if (control == GImage1) return GImage1->frameSize();
    // A still picture's size is its natural size, not that of the possibly reduced picture that
    // was loaded.
    if (control == Image1) return m_natural;
    return {};
}

void TImagePage::place(const QRect& rect, int zoom) {
    QWidget* control = visibleControl();
    if (!control) return;
    control->setGeometry(rect);
    fitCanvas();
    ZoomP->setText(QString::number(zoom));
    // Only the still control can hold a reduced picture, so only it is sharpened after being
    // placed.
    if (control == Image1) sharpenIfNeeded();
}

void TImagePage::fitCanvas() {
    // The canvas holds the control and is never smaller than the view, so a small picture
    // stays centred and a large one scrolls from the origin.
    QWidget* control = visibleControl();
    const QRect rect = control ? control->geometry() : QRect();
    const QSize room = PicScroll->maximumViewportSize();
    const bool wide = rect.right() + 1 > room.width();
    const bool tall = rect.bottom() + 1 > room.height();
    const int bar = PicScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Take a 400x300 view, a 16-pixel scroll bar and a 500x200 picture. The picture is wide but
    // not tall, so the canvas is 500 wide and max(200, 300-16) = 284 high, which leaves room for
    // the horizontal bar.
    const QSize canvas(qMax(rect.right() + 1, room.width() - (tall ? bar : 0)),
                       qMax(rect.bottom() + 1, room.height() - (wide ? bar : 0)));
    // This check lets the viewport-resize filter call fitCanvas again without resizing the canvas
    // once it already has the right size.
    if (PicScroll->widget()->size() != canvas) PicScroll->widget()->resize(canvas);
}

void TImagePage::Aspect() {
    // AspectFit decides both the placement and which zoom buttons apply; here it works from the
    // still picture's natural size.
    const PictureFit fit = AspectFit(m_natural, PicPanel->size(), false);
    place(fit.rect, fit.zoom);
    ZoomFitBut->setEnabled(fit.fitEnabled);
    ZoomActualBut->setEnabled(fit.actualEnabled);
    ZoomUpBut->setEnabled(ViewerZoomUpAllowed(fit.zoom));
    ZoomDownBut->setEnabled(ViewerZoomDownAllowed(fit.zoom));
}

void TImagePage::GAspect() {
    // Works as Aspect does, but with the current frame's size and true as AspectFit's last
    // argument.
    const PictureFit fit = AspectFit(GImage1->frameSize(), PicPanel->size(), true);
    place(fit.rect, fit.zoom);
    ZoomFitBut->setEnabled(fit.fitEnabled);
    ZoomActualBut->setEnabled(fit.actualEnabled);
    ZoomUpBut->setEnabled(ViewerZoomUpAllowed(fit.zoom));
    ZoomDownBut->setEnabled(ViewerZoomDownAllowed(fit.zoom));
}

void TImagePage::PicActual() {
    // The Fit button lands here. FillFit gives the placement for the panel, after which Fit has
    // nothing more to do and 1:1 stays available.
    const PictureFit fit = FillFit(pictureSize(), PicPanel->size());
    place(fit.rect, fit.zoom);
    ZoomFitBut->setEnabled(false);
    ZoomActualBut->setEnabled(true);
    ZoomUpBut->setEnabled(ViewerZoomUpAllowed(fit.zoom));
    ZoomDownBut->setEnabled(ViewerZoomDownAllowed(fit.zoom));
}

void TImagePage::ResAspect() {
    QWidget* control = visibleControl();
    if (!control) return;
    // The control keeps the size a zoom button gave it. ResAspect only places it again and works
    // out the zoom shown in ZoomP and whether zooming further in or out is allowed.
    const ZoomedPlace zoomed = ::ResAspect(control->size(), pictureSize(), PicPanel->size());
    place(zoomed.rect, zoomed.zoom);
    ZoomUpBut->setEnabled(zoomed.upEnabled);
    ZoomDownBut->setEnabled(zoomed.downEnabled);
}

void TImagePage::WindowResized(bool showing) {
    if (!showing) return;
    if (visibleControl() == GImage1)
        GAspect();
    else if (visibleControl() == Image1)
        Aspect();
}

void TImagePage::sharpenIfNeeded() {
    const QImage& shown = Image1->picture();
    // There is nothing to do without a file, or when the full-size picture is already shown.
    if (m_rawPath.isEmpty() || shown.size() == m_natural) return;
    // A reload pays only when the control is larger than the loaded picture in width or height,
    // that is, when a reduced picture is being stretched up. For example, a 4000x3000 photo loaded
    // at 800x600 and zoomed to 1600x1200 is loaded again for 1600x1200.
    if (Image1->width() <= shown.width() && Image1->height() <= shown.height()) return;
    QString error;
    QSize natural;
    const QImage sharper = ::LoadPicture(m_rawPath, &error, Image1->size(), &natural);
    // The file may be gone by now; the reduced picture then stays.
    if (!sharper.isNull() && natural == m_natural) Image1->setPicture(sharper);
}

QImage TImagePage::fullStillPicture() {
    // Copy and Modify need the whole picture. The loaded one is used when it is already full size
    // or there is no path to reload from. Otherwise the file is read again at full size, and a
    // failure throws.
    if (Image1->picture().size() == m_natural || m_rawPath.isEmpty()) return Image1->picture();
    QString error;
    const QImage full = ::LoadPicture(m_rawPath, &error);
    if (full.isNull()) throw KorError(error);
    return full;
}

void TImagePage::ZoomUpButClick() {
    QWidget* control = visibleControl();
    if (!control) return;
    ZoomActualBut->setEnabled(true);
    ZoomFitBut->setEnabled(true);
    ZoomDownBut->setEnabled(true);
    // The control is resized by ViewerZoomIn, then ResAspect places it and settles the up and down
    // buttons.
    control->resize(ViewerZoomIn(control->size()));
    ResAspect();
}

void TImagePage::ZoomDownButClick() {
    QWidget* control = visibleControl();
    if (!control) return;
    ZoomActualBut->setEnabled(true);
    ZoomFitBut->setEnabled(true);
    ZoomDownBut->setEnabled(true);
    control->resize(ViewerZoomOut(control->size()));
    ResAspect();
}

void TImagePage::ZoomActualButClick() {
    QWidget* control = visibleControl();
    if (!control) return;
    // 1:1 sizes the control to the picture's full size.
    control->resize(pictureSize());
    ResAspect();
    ZoomFitBut->setEnabled(true);
    ZoomActualBut->setEnabled(false);
}

void TImagePage::ZoomFitButClick() {
    if (!visibleControl()) return;
    PicActual();
}

// ---- copy and the modifier

void TImagePage::PicButSort() {
    // Both buttons follow whether either control is showing a picture, and the menu items follow
    // the buttons.
    PicCopyBut->setEnabled(visibleControl() != nullptr);
    PicSaveAsBut->setEnabled(PicCopyBut->isEnabled());
}

QImage TImagePage::ShownPicture() {
    QWidget* control = visibleControl();
    // For a GIF, only the frame showing now is copied or modified.
    if (control == GImage1) return GImage1->currentFrame();
    if (control == Image1) return fullStillPicture();
    return {};
}

void TImagePage::PicCopyButClick() {
    const QImage picture = ShownPicture();
    if (!picture.isNull()) QGuiApplication::clipboard()->setImage(picture);
}

void TImagePage::PicSaveAsButClick() {
    const WaitCursor wait;
    const QImage picture = ShownPicture();
    if (picture.isNull()) return;
    // Along with the picture, the dialog gets the name shown in the status bar and the raw path.
    PSaveForm->OpenImage(picture, StatPicPath->panelText(0), m_rawPath);
}

bool TImagePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PicScroll->viewport() && event->type() == QEvent::Resize) fitCanvas();
    return QWidget::eventFilter(watched, event);
}
