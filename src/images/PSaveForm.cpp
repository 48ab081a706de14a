/*
 * Builds the picture modifier's window around a TModifierView holding the working image. Around it
 * sit a tool bar with edit and zoom commands and the editable zoom box, a column of image
 * operations, a save group with format buttons, a JPEG quality slider and GIF options, two status
 * bars and a File/Edit/Modify menu bar. The widgets are created first, then the menus, and only
 * then does connectCommands wire each button and its matching menu item to one guarded handler, so
 * every pointer it reads must already exist. Enabled states live on the buttons, and the menu
 * items follow them.
 */
#include "images/PSaveForm.h"

#include "core/CommandGuard.h"
#include "images/ContForm.h"
#include "images/ModifierView.h"
#include "images/PicResizeDlg.h"
#include "kit/BannerMenu.h"
#include "kit/Controls.h"
#include "kit/Hints.h"
#include "kit/ProgressBar3D.h"
#include "kit/StatusPanels.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

// Qt::Window makes the form a separate top-level window even though the parent still owns it.
TPSaveForm::TPSaveForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("PSaveForm"));
    setWindowTitle(QStringLiteral("Modifier"));
    resize(468, 493);
    // Centres the 468×493 size set just above on the primary screen's available area; without a
    // screen, the default position stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* toolBar = new QWidget(this);
    auto* column = new QWidget(this);
    auto* saveGroup = new QGroupBox(QStringLiteral("Save As"), this);
    saveGroup->setObjectName(QStringLiteral("SaveAsGroup"));
    buildToolBar(toolBar);
    buildSideColumn(column);
    buildSaveGroup(saveGroup);
    ImageEn = new TModifierView(this);
    ImageEn->setObjectName(QStringLiteral("ImageEn"));

    StatInf = new TStatusPanels({110, 110, 200}, this);
    StatInf->setObjectName(QStringLiteral("StatInf"));
    StatPic = new TStatusPanels({300, 120, 100}, this);
    StatPic->setObjectName(QStringLiteral("StatPic"));
    // The progress bar lives in StatPic's panel 2 and fills it through its own layout, with
    // 1-pixel margins.
    ProgBarPic = new TProgressBar3D(StatPic->panel(2));
    ProgBarPic->setObjectName(QStringLiteral("ProgBarPic"));
    ProgBarPic->setRange(0, 100);
    auto* progressRow = new QHBoxLayout(StatPic->panel(2));
    progressRow->setContentsMargins(1, 1, 1, 1);
    progressRow->addWidget(ProgBarPic);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    buildMenus();

    auto* middle = new QHBoxLayout;
    middle->setSpacing(2);
    // Stretch 1 gives all extra width to the image view, while the column keeps its size.
    middle->addWidget(ImageEn, 1);
    middle->addWidget(column);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    // setMenuBar puts the menus above every row without taking a row of the layout.
    layout->setMenuBar(MainMenu);
    layout->addWidget(toolBar);
    layout->addLayout(middle, 1);
    layout->addWidget(saveGroup);
    layout->addWidget(StatInf);
    layout->addWidget(StatPic);

    // Both dialogs are children of the form and are built before connectCommands, whose handlers
    // may use them.
    PicResizeDlg = new TPicResizeDlg(this);
    ContForm = new TContForm(this);

    connectCommands();
    // The long hint of whatever is under the mouse, as in the main window's status bar.
    connect(&HintRouter::instance(), &HintRouter::hintChanged, this,
            [this](const QString& hint) { StatPic->setPanelText(0, hint); });
    // Re-checks the paste buttons on every clipboard change. Paste To also needs a selection in
    // ImageEn; selection changes do not pass through this lambda.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        const bool picture = !clipboardPicture().isNull();
        PicPasteBut->setEnabled(picture);
        PicPasteFitBut->setEnabled(picture && !ImageEn->selection().isNull());
    });
    // Called last, once every widget exists and is connected.
    ModButSort();
}

TPSaveForm::~TPSaveForm() = default;

void TPSaveForm::buildToolBar(QWidget* bar) {
    PicCopyBut = NewToolButton(bar, "PicCopyBut", "Copy", "Copy to clipboard", "edit-copy");
    PicCutBut = NewToolButton(bar, "PicCutBut", "Cut", "Cut to clipboard", "edit-cut");
    PicPasteBut = NewToolButton(bar, "PicPasteBut", "Paste", "Paste from clipboard", "edit-paste");
    PicPasteFitBut = NewToolButton(bar, "PicPasteFitBut", "Paste to",
                                   "Paste to selected|Paste clipboard contents into selected area");
    UndoPicBut = NewToolButton(bar, "UndoPicBut", "Undo", "Undo", "edit-undo");
    UnSelectBut = NewToolButton(bar, "UnSelectBut", "Unselect", "Unselect", "edit-select-none");
    ZoomUpBut = NewToolButton(bar, "ZoomUpBut", "+", "Zoom in", "zoom-in");
    ZoomDownBut = NewToolButton(bar, "ZoomDownBut", "-", "Zoom out", "zoom-out");
    ZoomActualBut = NewToolButton(bar, "ZoomActualBut", "1:1", "Actual size");
    ZoomFitBut = NewToolButton(bar, "ZoomFitBut", "Fit", "Fit", "zoom-fit-best");
    ComboBox1 = new QComboBox(bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // NoInsert keeps typed values out of the list, while the typed text still reaches
    // ComboBox1Change. Setting "100" here comes before connectCommands, so it triggers no handler.
    ComboBox1->addItems(
        {"Fit", "10", "25", "50", "75", "100", "150", "200", "300", "400", "500", "800", "1600"});
    ComboBox1->setCurrentText(QStringLiteral("100"));
    ComboBox1->setMinimumContentsLength(4);
    SetHint(ComboBox1, QStringLiteral("Zoom|"));
    ExitBut = NewToolButton(bar, "ExitBut", "Close", "Close", "window-close");
    // The edit commands and Fit start disabled; zoom in, zoom out, 1:1 and Close start enabled.
    for (QToolButton* button :
         {PicCopyBut, PicCutBut, PicPasteBut, PicPasteFitBut, UndoPicBut, UnSelectBut, ZoomFitBut})
        button->setEnabled(false);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (QWidget* control : std::initializer_list<QWidget*>{
             PicCopyBut, PicCutBut, PicPasteBut, PicPasteFitBut, UndoPicBut, UnSelectBut, ZoomUpBut,
             ZoomDownBut, ZoomActualBut, ZoomFitBut, ComboBox1})
        row->addWidget(control);
    // The stretch pushes Close to the right end of the bar.
    row->addStretch();
    row->addWidget(ExitBut);
}

void TPSaveForm::buildSideColumn(QWidget* column) {
    FlipVBut = NewToolButton(column, "FlipVBut", "Flip", "Flip|Flip the image from top to bottom",
                             "object-flip-vertical");
    FlipHBut =
        NewToolButton(column, "FlipHBut", "Mirror", "Mirror|Mirror the image from left to right",
                      "object-flip-horizontal");
    PicResampleBut = NewToolButton(column, "PicResampleBut", "Resample",
                                   "Resample|Resample - change image size");
    PicResizeBut =
        NewToolButton(column, "PicResizeBut", "Resize", "Resize|Resize - change image canvas size");
    PicGrayBut = NewToolButton(column, "PicGrayBut", "Gray",
                               "Grayscale|Grayscale - remove the color from the image");
    PicNegBut = NewToolButton(column, "PicNegBut", "Neg",
                              "Negative|Negative - reverse the colors in the image");
    PicContBut = NewToolButton(column, "PicContBut", "C", "Contrast|Change the image contrast");
    PicClearBut = NewToolButton(column, "PicClearBut", "Clear", "Clear image", "edit-clear");
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(1);
    for (QToolButton* button : {FlipVBut, FlipHBut, PicResampleBut, PicResizeBut, PicGrayBut,
                                PicNegBut, PicContBut, PicClearBut}) {
        // A common minimum width keeps the column's buttons equally wide.
        button->setMinimumWidth(56);
        stack->addWidget(button);
    }
    stack->addStretch();
}

void TPSaveForm::buildSaveGroup(QWidget* group) {
    BMPBut = NewToolButton(group, "BMPBut", "BMP", "Save as a BMP file");
    PCXBut = NewToolButton(group, "PCXBut", "PCX", "Save as a PCX file");
    JPGBut = NewToolButton(group, "JPGBut", "JPG", "Save as a JPEG file");
    GifBut = NewToolButton(group, "GifBut", "GIF", {});
    TrackBar1 = new QSlider(Qt::Horizontal, group);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(0, 100);
    TrackBar1->setTickInterval(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    // The slider starts at 100 to match the label's initial "100".
    TrackBar1->setValue(100);
    SetHint(TrackBar1, QStringLiteral("|Set the jpeg  image quality"));
    QualityLabel = new QLabel(QStringLiteral("100"), group);
    QualityLabel->setObjectName(QStringLiteral("QualityLabel"));
    QualityLabel->setMinimumWidth(24);
    CheckBox1 = new QCheckBox(QStringLiteral("Transparent"), group);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Interlaced"), group);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));

    auto* quality = new QGridLayout;
    quality->addWidget(new QLabel(QStringLiteral("Quality ="), group), 0, 0);
    quality->addWidget(QualityLabel, 0, 1);
    // The slider spans columns 2 and 3, so Low and High in the row below sit under its two ends.
    quality->addWidget(TrackBar1, 0, 2, 1, 2);
    quality->addWidget(new QLabel(QStringLiteral("Low"), group), 1, 2, Qt::AlignLeft);
    quality->addWidget(new QLabel(QStringLiteral("High"), group), 1, 3, Qt::AlignRight);
    auto* gif = new QVBoxLayout;
    gif->addWidget(CheckBox1);
    gif->addWidget(CheckBox2);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(BMPBut);
    row->addWidget(PCXBut);
    row->addWidget(JPGBut);
    row->addLayout(quality, 1);
    row->addWidget(GifBut);
    row->addLayout(gif);
    // The label is the context object, so the connection ends with it; the lambda reaches the
    // label through this.
    connect(TrackBar1, &QSlider::valueChanged, QualityLabel,
            [this](int value) { QualityLabel->setNum(value); });
}

void TPSaveForm::buildMenus() {
    PicFileMenu = new TBannerMenu(QStringLiteral("&File"), this, QStringLiteral("Modifier"));
    PicFileMenu->setObjectName(QStringLiteral("PicFileMenu"));
    SaveasBMP1 = NewMenuItem(PicFileMenu, "SaveasBMP1", "Save as BMP");
    SaveasPCX1 = NewMenuItem(PicFileMenu, "SaveasPCX1", "Save as PCX");
    SaveasJPG1 = NewMenuItem(PicFileMenu, "SaveasJPG1", "Save as JPG");
    SaveasGIF1 = NewMenuItem(PicFileMenu, "SaveasGIF1", "Save as GIF");
    PicFileMenu->addSeparator();
    Close1 = NewMenuItem(PicFileMenu, "Close1", "Close");

    PicEditMenu = new TBannerMenu(QStringLiteral("&Edit"), this, QStringLiteral("Modifier"));
    PicEditMenu->setObjectName(QStringLiteral("PicEditMenu"));
    Undo1 = NewMenuItem(PicEditMenu, "Undo1", "Undo");
    Deselect1 = NewMenuItem(PicEditMenu, "Deselect1", "Deselect");
    PicEditMenu->addSeparator();
    Copy1 = NewMenuItem(PicEditMenu, "Copy1", "Copy");
    Cut1 = NewMenuItem(PicEditMenu, "Cut1", "Cut");
    Paste1 = NewMenuItem(PicEditMenu, "Paste1", "Paste");
    PasteToArea1 = NewMenuItem(PicEditMenu, "PasteToArea1", "Paste To Area");

    PicModifyMenu = new TBannerMenu(QStringLiteral("&Modify"), this, QStringLiteral("Modifier"));
    PicModifyMenu->setObjectName(QStringLiteral("PicModifyMenu"));
    Flip1 = NewMenuItem(PicModifyMenu, "Flip1", "Flip");
    Mirror1 = NewMenuItem(PicModifyMenu, "Mirror1", "Mirror");
    Resample1 = NewMenuItem(PicModifyMenu, "Resample1", "Resample");
    Resize1 = NewMenuItem(PicModifyMenu, "Resize1", "Resize");
    Grayscale1 = NewMenuItem(PicModifyMenu, "Grayscale1", "Grayscale");
    Negative1 = NewMenuItem(PicModifyMenu, "Negative1", "Negative");
    Contrast1 = NewMenuItem(PicModifyMenu, "Contrast1", "Contrast");
    PicModifyMenu->addSeparator();
    Clear1 = NewMenuItem(PicModifyMenu, "Clear1", "Clear");

    // The menu bar shows the menus in File, Edit, Modify order.
    for (TBannerMenu* menu : {PicFileMenu, PicEditMenu, PicModifyMenu})
        MainMenu->addMenu(menu);
}

void TPSaveForm::connectCommands() {
    struct Command {
        QToolButton* button;
        QAction* item; ///< the menu item doing the same; it follows the button's state
        void (TPSaveForm::*handler)();
    };
    // Each row joins a button, its menu item or nullptr, and the member to call. The four zoom
    // buttons have no item, since their menu entries belong to the viewer page.
    const Command commands[] = {
        {PicCopyBut, Copy1, &TPSaveForm::PicCopyButClick},
        {PicCutBut, Cut1, &TPSaveForm::PicCutButClick},
        {PicPasteBut, Paste1, &TPSaveForm::PicPasteButClick},
        {PicPasteFitBut, PasteToArea1, &TPSaveForm::PicPasteFitButClick},
        {UndoPicBut, Undo1, &TPSaveForm::UndoPicButClick},
        {UnSelectBut, Deselect1, &TPSaveForm::UnSelectButClick},
        {ZoomUpBut, nullptr, &TPSaveForm::ZoomUpButClick},
        {ZoomDownBut, nullptr, &TPSaveForm::ZoomDownButClick},
        {ZoomActualBut, nullptr, &TPSaveForm::ZoomActualButClick},
        {ZoomFitBut, nullptr, &TPSaveForm::ZoomFitButClick},
        {ExitBut, Close1, &TPSaveForm::ExitButClick},
        {FlipVBut, Flip1, &TPSaveForm::FlipVButClick},
        {FlipHBut, Mirror1, &TPSaveForm::FlipHButClick},
        {PicResampleBut, Resample1, &TPSaveForm::PicResampleButClick},
        {PicResizeBut, Resize1, &TPSaveForm::PicResizeButClick},
        {PicGrayBut, Grayscale1, &TPSaveForm::PicGrayButClick},
        {PicNegBut, Negative1, &TPSaveForm::PicNegButClick},
        {PicContBut, Contrast1, &TPSaveForm::PicContButClick},
        {PicClearBut, Clear1, &TPSaveForm::PicClearButClick},
        {BMPBut, SaveasBMP1, &TPSaveForm::BMPButClick},
        {PCXBut, SaveasPCX1, &TPSaveForm::PCXButClick},
        {JPGBut, SaveasJPG1, &TPSaveForm::JPGButClick},
        {GifBut, SaveasGIF1, &TPSaveForm::GifButClick},
    };
    for (const Command& command : commands) {
        // The member pointer is copied out so the lambda captures it by value, not through the
        // loop's reference.
        const auto handler = command.handler;
        // One wrapped callable serves both the button and its item, so both run the same code.
        const auto run = Guarded([this, handler] { (this->*handler)(); });
        connect(command.button, &QToolButton::clicked, this, run);
        // A button without an item stops after its click connection and has no state to mirror.
        if (!command.item) continue;
        connect(command.item, &QAction::triggered, this, run);
        // A menu item is enabled exactly when its button is.
        FollowButton(command.item, command.button);
    }
    // Every change of the zoom box text, whether typed, picked or set from code after this point,
    // goes to ComboBox1Change.
    connect(ComboBox1, &QComboBox::currentTextChanged, this,
            Guarded([this] { ComboBox1Change(); }));
    // A release of any mouse button over the view runs ImageEnMouseUp.
    connect(ImageEn, &TModifierView::mouseReleased, this, Guarded([this] { ImageEnMouseUp(); }));
}
