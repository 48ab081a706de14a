/*
 * Builds four modal tool dialogs that collect the input for HTML snippets: a new page's title and
 * colours, table settings, an image reference and an email address. Small helpers set each
 * widget's object name, make text-only buttons and tie OK and Cancel to accept and reject. The
 * dialogs only gather choices. Their getters pass the choices to the snippet functions
 * (NewPageText, TableLine and CellLine, ImageSource and ImageSnippet, EmailSnippet) to produce the
 * text. Colours come from the prompter's colour dialog, and each click handler is wrapped in
 * Guarded or RunGuarded.
 */
#include "html/SnippetDialogs.h"

#include "core/CommandGuard.h"
#include "core/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The helper returns the same pointer it was given, so a widget can be created and named in one
// expression.
template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QToolButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = Named(new QToolButton(parent), name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// A tool window centred on the screen, made once and shown modally.
void ToolWindow(QDialog* dialog, const char* name, const QString& caption) {
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(caption);
    // setWindowFlags replaces the whole flag set, so the window gets a title and a close button
    // and nothing else.
    dialog->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

// The buttons come back through the reference parameters, which fills the caller's member
// pointers. The caller must also add the returned row to a layout.
QHBoxLayout* OkCancel(QDialog* dialog, QToolButton*& ok, QToolButton*& cancel, const char* okName,
                      const char* cancelName) {
    ok = Button(dialog, okName, "OK");
    cancel = Button(dialog, cancelName, "Cancel");
    // Mapping the clicks to accept and reject lets the result of exec() tell the caller which
    // button was pressed.
    QObject::connect(ok, &QToolButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QToolButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    // The stretch comes first, which pushes both buttons to the right edge.
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QComboBox* AlignBox(QWidget* parent, const char* name, const QStringList& items,
                    const QString& initial) {
    auto* box = Named(new QComboBox(parent), name);
    // Because the box is editable, currentText can later hold text that is not in the list.
    box->setEditable(true);
    box->addItems(items);
    box->setCurrentText(initial);
    return box;
}

QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value) {
    auto* spin = Named(new QSpinBox(parent), name);
    // The range is set before the value because QSpinBox starts at 0..99. For example, setting 150
    // first would be clamped to 99.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

} // namespace

// --- New HTML Setup -------------------------------------------------------------------------

TNewHF::TNewHF(QWidget* parent) : QDialog(parent) {
    ToolWindow(this, "NewHF", "New HTML Setup");
    Label10 = Named(new QLabel("Title", this), "Label10");
    Edit1 = Named(new QLineEdit("Enter your title here", this), "Edit1");
    // These are parallel arrays. Entry i holds the button, its name, its caption and its
    // colour-text label, and i is also the colour index that color() takes.
    QToolButton** buttons[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4,
                               &SpeedButton5};
    const char* names[] = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                           "SpeedButton5"};
    const char* captions[] = {"Background color", "Text color", "Link color", "Visited link color",
                              "Active link color"};
    QLabel** texts[] = {&Label11, &Label12, &Label13, &Label14, &Label15};
    const char* textNames[] = {"Label11", "Label12", "Label13", "Label14", "Label15"};
    auto* grid = new QGridLayout;
    grid->addWidget(Label10, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    // Row i + 1 is used because row 0 holds the title.
    for (int i = 0; i < 5; ++i) {
        *buttons[i] = Button(this, names[i], captions[i]);
        *texts[i] = Named(new QLabel(this), textNames[i]);
        grid->addWidget(*buttons[i], i + 1, 0);
        grid->addWidget(*texts[i], i + 1, 1);
        // Capturing i by value makes each button open its own colour, from 0 for the background to
        // 4 for the active link.
        connect(*buttons[i], &QToolButton::clicked, this, Guarded([this, i] { ChooseColor(i); }));
    }
    Panel1 = Named(new QFrame(this), "Panel1");
    // Without autofill, the frame would not paint the Window colour that showColors sets as the
    // background.
    Panel1->setAutoFillBackground(true);
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* preview = new QVBoxLayout(Panel1);
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    const char* labelNames[] = {"Label1", "Label2", "Label3", "Label4"};
    const char* labelTexts[] = {"Text", "Link", "Visited Link", "Active Link"};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = Named(new QLabel(labelTexts[i], Panel1), labelNames[i]);
        (*labels[i])->setFont(QFont("Times New Roman", 12));
        (*labels[i])->installEventFilter(this);
        preview->addWidget(*labels[i]);
    }
    // Clicking the panel itself picks the background colour.
    Panel1->installEventFilter(this);
    Label5 = Named(new QLabel("\n\n\n</BODY>\n</HTML>", this), "Label5");
    Label5->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Panel1);
    layout->addLayout(OkCancel(this, SpeedButton6, SpeedButton7, "SpeedButton6", "SpeedButton7"));
    // This call comes last because showColors dereferences every label and the panel created
    // above.
    showColors();
}

QColor& TNewHF::color(int index) {
    QColor* colors[] = {&m_colors.background, &m_colors.text, &m_colors.link, &m_colors.visited,
                        &m_colors.active};
    // The order matches the buttons. Clamping sends an out-of-range index to the nearest end, for
    // example -1 to the background and 9 to the active link. A reference is returned so that the
    // caller can assign through it.
    return *colors[std::clamp(index, 0, 4)];
}

void TNewHF::ChooseColor(int index) {
    // An empty optional means the colour dialog was cancelled, and the colour is kept.
    if (const std::optional<QColor> chosen = prompter().chooseColor(color(index)))
        color(index) = *chosen;
    showColors();
}

void TNewHF::showColors() {
    QLabel* texts[] = {Label11, Label12, Label13, Label14, Label15};
    for (int i = 0; i < 5; ++i)
        texts[i]->setText(ColorText(color(i)));
    QPalette panel = Panel1->palette();
    panel.setColor(QPalette::Window, m_colors.background);
    Panel1->setPalette(panel);
    QLabel* labels[] = {Label1, Label2, Label3, Label4};
    for (int i = 0; i < 4; ++i) {
        QPalette p = labels[i]->palette();
        // Label i shows colour i + 1: Label1 shows the text colour (1) and Label4 the active link
        // colour (4). Colour 0 is the panel's background.
        p.setColor(QPalette::WindowText, color(i + 1));
        labels[i]->setPalette(p);
    }
}

bool TNewHF::eventFilter(QObject* watched, QEvent* event) {
    // The colour is picked on release rather than press. Returning true consumes the event, so the
    // label never handles it.
    if (event->type() == QEvent::MouseButtonRelease) {
        // Each position in this array is the colour index. Panel1 is 0 and Label1 to Label4 are 1
        // to 4.
        const QObject* order[] = {Panel1, Label1, Label2, Label3, Label4};
        for (int i = 0; i < 5; ++i)
            if (watched == order[i]) {
                // RunGuarded runs the call at once, inside the filter.
                RunGuarded([this, i] { ChooseColor(i); });
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

TNewPage TNewHF::Page() const {
    // The title and colours are read at call time, so this is meant to be called after exec()
    // returns.
    return NewPageText(Edit1->text(), m_colors);
}

// --- Table Setup ----------------------------------------------------------------------------

TTableForm::TTableForm(QWidget* parent) : QDialog(parent) {
    ToolWindow(this, "TableForm", "Table Setup");
    // Rows and columns both run from 1 to 4 and start at 1.
    HRowBox = Spin(this, "HRowBox", 1, 4, 1);
    HColBox = Spin(this, "HColBox", 1, 4, 1);
    // The page width is a percentage from 0 to 100, starting at 80.
    SpPW = Spin(this, "SpPW", 0, 100, 80);
    // Border, padding and spacing accept any int value and start at 1.
    SpBT = Spin(this, "SpBT", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1);
    SpCP = Spin(this, "SpCP", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1);
    SpCS = Spin(this, "SpCS", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1);
    HTAlignBox = AlignBox(this, "HTAlignBox", {"Left", "Center", "Right"}, "Left");
    // The initial text is matched against the items by setCurrentText. "Center" and "Middle" are
    // written exactly as they appear in the lists.
    CHBox = AlignBox(this, "CHBox", {"  Left", "Center", " Right"}, "Center");
    CVBox = AlignBox(this, "CVBox", {"   Top", "Middle", "Bottom"}, "Middle");
    // The panel shows the colour's text on the colour itself. It starts with white, m_background's
    // default.
    BGPanel = Named(new QLabel(ColorText(m_background), this), "BGPanel");
    BGPanel->setAutoFillBackground(true);
    BGPanel->setAlignment(Qt::AlignCenter);
    SpeedButton3 = Button(this, "SpeedButton3", "...");
    SpeedButton3->setToolTip("Change color");
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
    TabLabel = Named(new QLabel(this), "TabLabel");
    CelLabel = Named(new QLabel(this), "CelLabel");
    // These labels are never shown. Choices() writes the last table and cell lines into them.
    TabLabel->hide();
    CelLabel->hide();
    auto* form = new QFormLayout;
    form->addRow("Rows", HRowBox);
    form->addRow("Columns", HColBox);
    form->addRow("Page Width %", SpPW);
    form->addRow("Border Thickness", SpBT);
    form->addRow("Cell Padding", SpCP);
    form->addRow("Cell Spacing", SpCS);
    form->addRow("Table Alignment", HTAlignBox);
    form->addRow("H. Text Align", CHBox);
    form->addRow("V. Text Align", CVBox);
    auto* colour = new QHBoxLayout;
    colour->addWidget(BGPanel, 1);
    colour->addWidget(SpeedButton3);
    form->addRow("Background Color", colour);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancel(this, OKBut, CancelBut, "OKBut", "CancelBut"));
    // The first call paints the panel before any colour is chosen.
    showBackground();
}

void TTableForm::SpeedButton3Click() {
    if (const std::optional<QColor> chosen = prompter().chooseColor(m_background))
        m_background = *chosen;
    // The panel is refreshed whether or not a colour was chosen.
    showBackground();
}

void TTableForm::showBackground() {
    BGPanel->setText(ColorText(m_background));
    QPalette p = BGPanel->palette();
    p.setColor(QPalette::Window, m_background);
    // The text colour contrasts with the background. White has a lightness of 255, so its text is
    // black. Navy (0,0,128) has a lightness of (128+0)/2 = 64, so its text is white.
    p.setColor(QPalette::WindowText, m_background.lightness() < 128 ? Qt::white : Qt::black);
    BGPanel->setPalette(p);
}

TTableChoices TTableForm::Choices() const {
    TTableChoices c;
    // Rows and columns are taken as the spin boxes' text, which has no prefix or suffix here. The
    // other numbers are taken as ints.
    c.rows = HRowBox->text();
    c.columns = HColBox->text();
    c.pageWidth = SpPW->value();
    c.border = SpBT->value();
    c.padding = SpCP->value();
    c.spacing = SpCS->value();
    c.align = HTAlignBox->currentText();
    c.cellAlign = CHBox->currentText();
    c.cellVAlign = CVBox->currentText();
    c.background = m_background;
    // Although the method is const, it writes the generated lines into the hidden labels through
    // their pointers.
    TabLabel->setText(TableLine(c));
    CelLabel->setText(CellLine(c));
    return c;
}

// --- Insert Image ---------------------------------------------------------------------------

THImageForm::THImageForm(QWidget* parent) : QDialog(parent) {
    ToolWindow(this, "HImageForm", "Insert Image");
    Label1 = Named(new QLabel("Filename", this), "Label1");
    NameEdit = Named(new QLineEdit(this), "NameEdit");
    BrowseBut = Button(this, "BrowseBut", "...");
    connect(BrowseBut, &QToolButton::clicked, this, Guarded([this] { BrowseClick(); }));
    UDCheck = Named(new QCheckBox("Use directory ?", this), "UDCheck");
    Label2 = Named(new QLabel("Alternative Text", this), "Label2");
    ATEdit = Named(new QLineEdit(this), "ATEdit");
    DLabel = Named(new QLabel(this), "DLabel");
    // This hidden label keeps the source address that Snippet() computes.
    DLabel->hide();
    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(NameEdit, 0, 1);
    grid->addWidget(BrowseBut, 0, 2);
    grid->addWidget(UDCheck, 1, 1);
    grid->addWidget(Label2, 2, 0);
    // The alternative text box spans the name column and the browse column.
    grid->addWidget(ATEdit, 2, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(OkCancel(this, OKBut, CancelBut, "OKBut", "CancelBut"));
}

void THImageForm::BrowseClick() {
    FileRequest request;
    request.caption = "Filename";
    // The file dialog opens at the name already typed.
    request.fileName = NameEdit->text();
    request.filter = "Image files  (*.bmp *.jpg *.jpeg *.gif);;Bitmap files (*.bmp);;"
                     "Jpeg files (*.jpg *.jpeg);;Gif files (*.gif);;All files (*)";
    const QString chosen = prompter().openFile(request);
    // A cancelled dialog returns an empty name, and that name, or one that is not an existing
    // regular file, leaves the box unchanged.
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile()) NameEdit->setText(chosen);
}

QString THImageForm::Snippet() {
    // Whether "Use directory ?" is checked decides how ImageSource forms the address. That address
    // is stored in DLabel and read back for the snippet.
    DLabel->setText(ImageSource(NameEdit->text(), UDCheck->isChecked()));
    return ImageSnippet(DLabel->text(), ATEdit->text());
}

// --- Email Address --------------------------------------------------------------------------

TEMailForm::TEMailForm(QWidget* parent) : QDialog(parent) {
    ToolWindow(this, "EMailForm", "Email Address");
    Label9 = Named(new QLabel("Enter email address", this), "Label9");
    Edit1 = Named(new QLineEdit(this), "Edit1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label9);
    layout->addWidget(Edit1);
    layout->addLayout(OkCancel(this, OKBut, CancelBut, "OKBut", "CancelBut"));
}

TSnippet TEMailForm::Snippet() const {
    // The snippet is built from the box text as typed.
    return EmailSnippet(Edit1->text());
}
