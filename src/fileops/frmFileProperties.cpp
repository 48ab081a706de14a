/*
 * The properties dialog is built once in the constructor and refilled for each file by prepare(),
 * which Execute() calls before the prompter runs the dialog. prepare() reads one TPropertiesFacts
 * snapshot and shows either the error panel or the tabs. It fills the Version tab only when the
 * facts carry version data, and then lights the attribute lamps. Version keys that have no label
 * of their own go into lbxNames, with their values at the same index in m_values, which
 * lbxNamesClick() reads. "Change" passes m_path to the TFileAttrForm and rereads the attributes
 * afterwards.
 */
#include "fileops/frmFileProperties.h"

#include "browser/FileAttributes.h"
#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "fileops/AttributeState.h"
#include "fileops/FileAttrForm.h"
#include "fileops/FileOpsRules.h"
#include "fileops/PropertiesFacts.h"
#include "kit/Led.h"

#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Plain text format keeps a file name or version string that happens to contain markup from being
// rendered as rich text; the label is selectable but not editable.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TfrmFileProperties::TfrmFileProperties(TFileAttrForm* attributes, QWidget* parent)
    : QDialog(parent), m_attributes(attributes) {
    setObjectName("frmFileProperties");
    setSizeGripEnabled(true);
    // Only the system menu and close button are requested, so the title bar carries no
    // context-help button.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* column = new QVBoxLayout(this);

    pnlError = new QWidget(this);
    pnlError->setObjectName("pnlError");
    auto* errorColumn = new QVBoxLayout(pnlError);
    pnlErrorCaption = valueLabel(pnlError, "pnlErrorCaption");
    pnlErrorCaption->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(pnlErrorCaption);
    pnlError->hide();
    // The error panel and Pages both get stretch 1; prepare() shows exactly one of them, so the
    // visible one fills the dialog.
    column->addWidget(pnlError, 1);

    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");
    TabGeneral = buildGeneral();
    TabVersion = buildVersion();
    Pages->addTab(TabGeneral, "General");
    Pages->addTab(TabVersion, "Version");
    column->addWidget(Pages, 1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    row->addWidget(btnOK);
    column->addLayout(row);
    // Execute() sets the result to Rejected beforehand, so only OK yields Accepted; closing the
    // window keeps Rejected.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 420);
}

QWidget* TfrmFileProperties::buildGeneral() {
    auto* sheet = new QWidget;
    sheet->setObjectName("TabGeneral");
    auto* form = new QFormLayout(sheet);
    imgIcon = new QLabel(sheet);
    imgIcon->setObjectName("imgIcon");
    imgIcon->setFixedSize(32, 32);
    lblName = valueLabel(sheet, "lblName");
    form->addRow(imgIcon, lblName);
    // The label pointer is taken by reference so the lambda assigns the member itself as well as
    // adding the captioned row.
    const auto row = [&](QLabel*& target, const char* name, const char* caption) {
        target = valueLabel(sheet, name);
        form->addRow(QString::fromLatin1(caption), target);
    };
    row(lblType, "lblType", "Type:");
    row(lblLocation, "lblLocation", "Location:");
    row(lblSize, "lblSize", "Size:");
    row(lblDOSName, "lblDOSName", "MS-DOS name:");
    row(lblCreated, "lblCreated", "Created:");
    row(lblModified, "lblModified", "Modified:");
    row(lblAccessed, "lblAccessed", "Accessed:");
    auto* lamps = new QGridLayout;
    // Lamp index `at` maps to grid row at/2, LED column (at%2)*2 and caption column one to its
    // right: Hidden (3) lands in row 1, LED column 2, caption column 3. Column 4 is left for
    // "Change", which spans both rows.
    const auto lamp = [&](TLed*& target, const char* name, const char* caption, int at) {
        target = new TLed(sheet);
        target->setObjectName(QString::fromLatin1(name));
        lamps->addWidget(target, at / 2, (at % 2) * 2);
        lamps->addWidget(new QLabel(QString::fromLatin1(caption), sheet), at / 2, (at % 2) * 2 + 1);
    };
    lamp(ledReadOnly, "ledReadOnly", "Read Only", 0);
    lamp(ledSystem, "ledSystem", "System", 1);
    lamp(ledArchive, "ledArchive", "Archive", 2);
    lamp(ledHidden, "ledHidden", "Hidden", 3);
    btnChange = new QPushButton("Change", sheet);
    btnChange->setObjectName("btnChange");
    lamps->addWidget(btnChange, 0, 4, 2, 1);
    form->addRow("Attributes:", lamps);
    connect(btnChange, &QPushButton::clicked, this, Guarded([this] { btnChangeClick(); }));
    return sheet;
}

QWidget* TfrmFileProperties::buildVersion() {
    auto* sheet = new QWidget;
    sheet->setObjectName("TabVersion");
    auto* column = new QVBoxLayout(sheet);
    auto* form = new QFormLayout;
    lblFileVersion = valueLabel(sheet, "lblFileVersion");
    lblFileDescription = valueLabel(sheet, "lblFileDescription");
    lblLegalCopyright = valueLabel(sheet, "lblLegalCopyright");
    lblFileDescription->setWordWrap(true);
    lblLegalCopyright->setWordWrap(true);
    form->addRow("File version:", lblFileVersion);
    form->addRow("Description:", lblFileDescription);
    form->addRow("Copyright:", lblLegalCopyright);
    column->addLayout(form);
    auto* group = new QGroupBox(" Other version information ", sheet);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Item name:", group), 0, 0);
    grid->addWidget(new QLabel("Value:", group), 0, 1);
    lbxNames = new QListWidget(group);
    lbxNames->setObjectName("lbxNames");
    memValues = new QPlainTextEdit(group);
    memValues->setObjectName("memValues");
    memValues->setReadOnly(true);
    grid->addWidget(lbxNames, 1, 0);
    grid->addWidget(memValues, 1, 1);
    column->addWidget(group, 1);
    // currentRowChanged also fires with -1 when the list is cleared; lbxNamesClick() turns that
    // into an empty value box.
    connect(lbxNames, &QListWidget::currentRowChanged, this, [this] { lbxNamesClick(); });
    return sheet;
}

void TfrmFileProperties::prepare(const QByteArray& path) {
    m_path = path;
    // The Version tab starts hidden on every fill and is shown again only for a file whose facts
    // report version data.
    Pages->setTabVisible(Pages->indexOf(TabVersion), false);
    Pages->setCurrentWidget(TabGeneral);
    lbxNames->clear();
    m_values.clear();
    memValues->clear();
    // Nothing of a file shown before may stay on the sheets.
    for (QLabel* label : {lblFileVersion, lblFileDescription, lblLegalCopyright})
        label->clear();

    const TPropertiesFacts facts = TPropertiesFacts::read(path);
    if (!facts.found) {
        Pages->hide();
        setWindowTitle("Error - can't find this file");
        // The caption is the last path component; a path without '/' gives lastIndexOf -1, so
        // mid(0) shows the whole path.
        pnlErrorCaption->setText(QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)));
        pnlError->show();
        return;
    }
    pnlError->hide();
    Pages->show();

    if (facts.hasVersion) {
        Pages->setTabVisible(Pages->indexOf(TabVersion), true);
        const QHash<QString, QLabel*> labels = {{"LegalCopyright", lblLegalCopyright},
                                                {"FileDescription", lblFileDescription},
                                                {"FileVersion", lblFileVersion}};
        // With an empty translation key no values are read, so the tab stays visible with the
        // three labels already cleared above.
        if (!facts.version.translationKey().isEmpty()) {
            for (const QString& key : platform::VersionInfo::keyOrder()) {
                const QString value = facts.version.value(key);
                // Keys with a label are always written, even when empty. Other keys are listed
                // only when non-empty, which keeps lbxNames rows and m_values indices equal.
                if (QLabel* label = labels.value(key)) {
                    label->setText(value);
                } else if (!value.isEmpty()) {
                    lbxNames->addItem(key);
                    m_values.append(value);
                }
            }
        }
    }

    // The theme is asked for the specific icon first and falls back to the generic one for the
    // type.
    const QIcon icon = QIcon::fromTheme(facts.iconName, QIcon::fromTheme(facts.genericIconName));
    imgIcon->setPixmap(icon.pixmap(32, 32));
    lblType->setText(facts.typeName);
    lblLocation->setText(facts.location);
    lblLocation->setToolTip(facts.location);
    lblName->setText(facts.name);
    // Linux keeps no short names: the name is its own.
    lblDOSName->setText(facts.name);
    setWindowTitle(facts.name + " properties");
    lblSize->setText(FormatPropertiesSize(facts.size, QLocale()));
    lblModified->setText(FormatPropertiesDate(facts.modified));
    lblCreated->setText(FormatPropertiesDate(facts.created));
    // Only the first 11 characters of the formatted access date are kept.
    lblAccessed->setText(FormatPropertiesDate(facts.accessed).left(11));
    showAttributes(facts.attributes);
}

void TfrmFileProperties::showAttributes(quint32 bits) {
    const auto light = [](TLed* led, bool on) {
        led->setColor(QColor(on ? kLitColor : kDarkColor));
    };
    light(ledHidden, bits & FileAttr::Hidden);
    light(ledSystem, bits & FileAttr::System);
    light(ledReadOnly, bits & FileAttr::ReadOnly);
    light(ledArchive, bits & FileAttr::Archive);
}

void TfrmFileProperties::Execute(const QByteArray& path, bool offerChange) {
    // "Change" appears only when the caller offers it and a TFileAttrForm was given.
    btnChange->setVisible(offerChange && m_attributes);
    prepare(path);
    setResult(Rejected);
    prompter().execDialog(*this);
}

void TfrmFileProperties::btnChangeClick() {
    // Nothing is reread when there is no attribute form or its Execute() returns false.
    if (!m_attributes || !m_attributes->Execute(m_path)) return;
    // The lamps show what the file now has, also when a write was refused.
    showAttributes(TAttributeState::read(m_path).bits);
}

void TfrmFileProperties::lbxNamesClick() {
    const int row = lbxNames->currentRow();
    // The row is checked against m_values, so -1 or a row past the stored values shows an empty
    // box.
    memValues->setPlainText(row >= 0 && row < m_values.size() ? m_values[row] : QString());
}

void TfrmFileProperties::hideEvent(QHideEvent* event) {
    // The version list and its values are dropped on every hide; prepare() rebuilds them for the
    // next file.
    m_values.clear();
    lbxNames->clear();
    QDialog::hideEvent(event);
}
