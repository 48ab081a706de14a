/*
 * A modal dialog that collects a new width and height and, for resampling, a filter index. Prepare
 * must run before each showing: it stores the original size that the aspect-ratio coupling scales
 * against, sets the caption, shows or hides the filter row and fills both boxes under m_guard.
 * While "Maintain aspect ratio" is checked, typing in one box rewrites the other through
 * KeptRatioSide, and m_guard stops that rewrite from setting off the reverse one. The caller reads
 * NewWidth, NewHeight and FilterIndex after the dialog is accepted.
 */
#include "images/PicResizeDlg.h"

#include "images/PictureDialogMath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TPicResizeDlg::TPicResizeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PicResizeDlg"));
    setWindowTitle(QStringLiteral("Resize"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* edit : {Edit1, Edit2})
        edit->setMaximumWidth(70);
    CheckBox1 = new QCheckBox(QStringLiteral("Maintain aspect ratio"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Checked on creation only; Prepare leaves its state as the user left it.
    CheckBox1->setChecked(true);
    FilterLabel = new QLabel(QStringLiteral("Filter"), this);
    FilterLabel->setObjectName(QStringLiteral("FilterLabel"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // FilterIndex returns the position in this list, which the resample command passes on, so the
    // order matters.
    ComboBox1->addItems({"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3", "Mitchell"});
    OkBut = new QPushButton(QStringLiteral("Ok"), this);
    OkBut->setObjectName(QStringLiteral("OkBut"));
    OkBut->setDefault(true);
    CancelBut = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBut->setObjectName(QStringLiteral("CancelBut"));

    auto* sizes = new QHBoxLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Width"), this));
    sizes->addWidget(Edit1);
    sizes->addWidget(new QLabel(QStringLiteral("pixels     x     Height"), this));
    sizes->addWidget(Edit2);
    sizes->addWidget(new QLabel(QStringLiteral("pixels"), this));
    auto* filter = new QHBoxLayout;
    filter->addWidget(FilterLabel);
    filter->addWidget(ComboBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBut);
    buttons->addWidget(CancelBut);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sizes);
    layout->addWidget(CheckBox1);
    layout->addLayout(filter);
    layout->addLayout(buttons);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    // Ok accepts without checking the boxes; NewWidth and NewHeight read them through
    // SizeBoxNumber.
    connect(OkBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TPicResizeDlg::Prepare(int width, int height, const QString& caption, bool showFilter) {
    m_width = width;
    m_height = height;
    setWindowTitle(caption);
    FilterLabel->setVisible(showFilter);
    ComboBox1->setVisible(showFilter);
    // Each showing starts with the first filter, "None".
    ComboBox1->setCurrentIndex(0);
    // Under the guard, filling the boxes does not rewrite either of them from a half-set pair.
    m_guard = true;
    Edit1->setText(QString::number(width));
    Edit2->setText(QString::number(height));
    m_guard = false;
}

int TPicResizeDlg::NewWidth() const {
    return SizeBoxNumber(Edit1->text());
}

int TPicResizeDlg::NewHeight() const {
    return SizeBoxNumber(Edit2->text());
}

int TPicResizeDlg::FilterIndex() const {
    return ComboBox1->currentIndex();
}

void TPicResizeDlg::Edit1Change() {
    if (!CheckBox1->isChecked() || m_guard) return;
    m_guard = true;
    // The height keeps the original m_width:m_height ratio, not the ratio of the boxes; for an
    // original 200 x 100 a typed width is scaled by 100/200 in KeptRatioSide.
    Edit2->setText(QString::number(KeptRatioSide(NewWidth(), m_width, m_height)));
    m_guard = false;
}

void TPicResizeDlg::Edit2Change() {
    if (!CheckBox1->isChecked() || m_guard) return;
    m_guard = true;
    // The mirror of Edit1Change: the typed height sets the width from the original ratio.
    Edit1->setText(QString::number(KeptRatioSide(NewHeight(), m_height, m_width)));
    m_guard = false;
}

void TPicResizeDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus and selection on the width box let the first key replace the whole number.
    Edit1->setFocus();
    Edit1->selectAll();
}
