/*
 * Builds and runs the contrast dialog. Prepare must run before the dialog is shown: it resets the
 * value to 0 without a redraw and keeps an RGB888 copy of the picture. Each button calls Step,
 * which moves the hidden slider. The slider's valueChanged then runs ContBarChange, which redraws
 * the preview from that copy and updates the number and the bar. Closing through done drops both
 * images and leaves only Value for the caller.
 */
#include "images/ContForm.h"

#include "images/ImageOps.h"
#include "images/ModifierView.h"
#include "images/ModifierZoom.h"
#include "images/PictureDialogMath.h"
#include "kit/Hints.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

TContForm::TContForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ContForm"));
    setWindowTitle(QStringLiteral("Change Contrast"));
    ContPic = new TModifierView(this);
    ContPic->setObjectName(QStringLiteral("ContPic"));
    ContPic->setFixedSize(180, 180);
    ContPic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ContPic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The preview only displays, so mouse events pass through it to the dialog.
    ContPic->setAttribute(Qt::WA_TransparentForMouseEvents);
    ContBar = new QSlider(Qt::Horizontal, this);
    ContBar->setObjectName(QStringLiteral("ContBar"));
    ContBar->setRange(-100, 100);
    // The slider is never shown. It holds the value, keeps it within -100 to 100 and signals each
    // change.
    ContBar->hide();
    SetPanel = new QLabel(QStringLiteral("0"), this);
    SetPanel->setObjectName(QStringLiteral("SetPanel"));
    SetPanel->setAlignment(Qt::AlignCenter);
    SetPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetPanel->setAutoFillBackground(true);
    SetPanel->setStyleSheet(QStringLiteral("background: white;"));
    SetPanel->setMinimumWidth(40);
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setOrientation(Qt::Vertical);
    PBar->setRange(0, 100);
    PBar->setValue(0);
    PBar->setTextVisible(false);
    PBar->setFixedWidth(14);
    PBar->setStyleSheet(QStringLiteral(
        "QProgressBar { background: black; } QProgressBar::chunk { background: lime; }"));

    const auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Without auto-default, pressing Enter while a step button has focus does not press that
        // button.
        b->setAutoDefault(false);
        // An empty hint, as OK and Cancel have, sets no hint.
        if (*hint) SetHint(b, QString::fromLatin1(hint));
        return b;
    };
    Up10But = button("Up10But", "+10", "Increase contrast by ten increments");
    Up1But = button("Up1But", "+1", "Increase contrast by one increment");
    Down1But = button("Down1But", "-1", "Decrease contrast by one increment");
    Down10But = button("Down10But", "-10", "Decrease contrast by ten increments");
    OKBut = button("OKBut", "OK", "");
    CancelBut = button("CancelBut", "Cancel", "");

    auto* steps = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(Up10But), static_cast<QWidget*>(Up1But),
                       static_cast<QWidget*>(SetPanel), static_cast<QWidget*>(Down1But),
                       static_cast<QWidget*>(Down10But)})
        steps->addWidget(w);
    steps->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(ContPic);
    top->addWidget(PBar);
    top->addLayout(steps);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBut);
    buttons->addWidget(CancelBut);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ContBar);
    layout->addLayout(buttons);

    connect(Up10But, &QPushButton::clicked, this, [this] { Step(10); });
    connect(Up1But, &QPushButton::clicked, this, [this] { Step(1); });
    connect(Down1But, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(Down10But, &QPushButton::clicked, this, [this] { Step(-10); });
    connect(ContBar, &QSlider::valueChanged, this, [this] { ContBarChange(); });
    connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TContForm::Prepare(const QImage& working) {
    {
        // Blocking the slider's signals keeps this reset from running ContBarChange on the copy of
        // the previous picture.
        const QSignalBlocker quiet(ContBar);
        ContBar->setValue(0);
    }
    SetPanel->setText(QStringLiteral("0"));
    PBar->setValue(0);
    m_unchanged = working.convertToFormat(QImage::Format_RGB888);
    ContPic->setImage(m_unchanged);
    const int fit = ModifierFitZoom(ContPic->size(), m_unchanged.size());
    // A fit of 0 or less leaves the preview's zoom as it was.
    if (fit > 0) ContPic->setZoom(fit);
    m_firstChange = true;
}

int TContForm::Value() const {
    return ContBar->value();
}

const QImage& TContForm::Preview() const {
    return ContPic->image();
}

void TContForm::Step(int amount) {
    // The bar is cleared first, so it shows full only after a redraw has finished.
    PBar->setValue(0);
    // QSlider emits valueChanged only when the value changes. At 100, "+10" therefore runs no
    // redraw and the bar stays at 0, while from 95 it reaches 100 and redraws.
    ContBar->setValue(SteppedContrast(ContBar->value(), amount));
}

void TContForm::ContBarChange() {
    // The preview always starts again from the unchanged copy, so steps never accumulate.
    QImage preview = m_firstChange ? ContPic->takeImage() : m_unchanged;
    m_firstChange = false;
    Contrast(preview, ContBar->value(), QRect());
    ContPic->setImage(std::move(preview));
    PBar->setValue(100);
    SetPanel->setText(QString::number(ContBar->value()));
}

void TContForm::done(int result) {
    PBar->setValue(0);
    // Both images are freed once the dialog closes. After this Preview is null, while Value still
    // reads the slider.
    ContPic->setImage(QImage());
    m_unchanged = QImage();
    QDialog::done(result);
}
