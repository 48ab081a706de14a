/*
 * Shows the icons of a viewed file in a grey list below a toolbar. The toolbar's three buttons
 * save the selected icon as an icon or cursor file, save it as a bitmap, or copy it to the
 * clipboard. The buttons are enabled only while the list counts at least one icon. Each action
 * first copies the list's file, count and selection into the shared VadoDoIcons object, then reads
 * the icon from that object. A successful save ends by emitting iconFileSaved with the chosen
 * name.
 */
#include "icons/IconPage.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "core/WaitCursor.h"
#include "icons/IcoWriter.h"
#include "icons/IconListBox.h"
#include "icons/IconSaving.h"
#include "kit/Controls.h"
#include "kit/GradientPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>
#include <QVBoxLayout>

// The save dialog offers these filters, and the filter the user picks helps decide the suffix of
// the name.
const QString TIconPage::IconSaveFilter =
    QStringLiteral("Icon files   (*.ico);;Cursor files  (*.cur)");
const QString TIconPage::IToBSaveFilter = QStringLiteral("Bitmap Files  (*.bmp)");

TIconPage::TIconPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("IconPage"));
    IconToolBar = new TGradientPanel({}, this);
    IconToolBar->setObjectName(QStringLiteral("IconToolBar"));
    IconToolBar->setFixedHeight(27);
    IconSaveBut = NewToolButton(IconToolBar, "IconSaveBut", "sI", "Save as an icon or cursor");
    IToBBut = NewToolButton(IconToolBar, "IToBBut", "sB", "Save as a bitmap");
    IconClipBut =
        NewToolButton(IconToolBar, "IconClipBut", "Copy", "Copy to clipboard", "edit-copy");
    // The buttons start disabled and stay so until a viewed file yields icons.
    for (QToolButton* button : {IconSaveBut, IToBBut, IconClipBut}) {
        button->setEnabled(false);
        IconToolBar->addWidget(button);
    }
    IconToolBar->addStretch();

    IconListBox = new TIconListBox(this);
    IconListBox->setObjectName(QStringLiteral("IconListBox"));
    IconListBox->setXIcons(6);
    IconListBox->setYIcons(1);
    QPalette grey = IconListBox->palette();
    // A mid-grey base sets off both dark and light icons.
    grey.setColor(QPalette::Base, QColor(0x80, 0x80, 0x80));
    IconListBox->setPalette(grey);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(IconToolBar);
    layout->addWidget(IconListBox, 1);

    // Both save buttons share IconSave, which tells them apart by the button it is passed.
    connect(IconSaveBut, &QToolButton::clicked, this, Guarded([this] { IconSave(IconSaveBut); }));
    connect(IToBBut, &QToolButton::clicked, this, Guarded([this] { IconSave(IToBBut); }));
    connect(IconClipBut, &QToolButton::clicked, this, Guarded([this] { IconClipButClick(); }));
}

void TIconPage::IconView(const ViewedFile& file) {
    // The raw path is passed along so that a file whose name is not valid UTF-8 still opens.
    IconListBox->setFileName(file.path(), file.rawPath);
    // The state is refreshed here because the list does not report the new count itself. This runs
    // even when the name is unchanged.
    IconListBoxChange();
}

void TIconPage::IconListBoxChange() {
    // A count of -1 (no file) and a count of 0 both disable every button.
    const bool any = IconListBox->NumberOfIcons() > 0;
    IconSaveBut->setEnabled(any);
    IToBBut->setEnabled(any);
    IconClipBut->setEnabled(any);
}

bool TIconPage::takeSelectedIcon() {
    // The file and the count are copied even when nothing is selected. The icon index is set only
    // when there is a selection.
    VadoDoIcons.setFileName(IconListBox->FileName(), IconListBox->RawFileName());
    VadoDoIcons.setNumberOfIcons(IconListBox->NumberOfIcons());
    const int index = IconListBox->selectedIndex();
    // Without a selection, callers return without doing anything.
    if (index < 0) return false;
    VadoDoIcons.setIconIndex(index);
    return true;
}

void TIconPage::IconSave(QObject* sender) {
    if (!takeSelectedIcon()) return;
    const bool asIcon = sender == IconSaveBut;
    FileRequest request;
    request.filter = asIcon ? IconSaveFilter : IToBSaveFilter;
    request.defaultSuffix = asIcon ? QStringLiteral("ico") : QStringLiteral("bmp");
    const QString answer = prompter().saveFile(request);
    if (answer.isEmpty()) return;
    // The dialog's answer and the selected filter pass through WithDefaultSuffix together with the
    // default suffix.
    const QString path = WithDefaultSuffix(answer, request.selectedFilter, request.defaultSuffix);
    // The dialog shows names decoded: a name beside the listed file keeps its folder's bytes.
    const QByteArray rawPath = fileio::ChosenPath(path, IconListBox->RawFileName());
    {
        // The wait cursor's scope ends before the signal, so the cursor is restored once the file
        // is written.
        const WaitCursor wait;
        if (asIcon)
            SaveIconFile(VadoDoIcons.icon(), rawPath);
        else
            SaveIconPicture(VadoDoIcons.icon(), rawPath);
    }
    // The signal carries the decoded name, not the raw bytes.
    Q_EMIT iconFileSaved(path);
}

void TIconPage::IconClipButClick() {
    if (!takeSelectedIcon()) return;
    // An icon that cannot be decoded raises an error instead of putting an empty image on the
    // clipboard.
    if (VadoDoIcons.icon().isNull()) throw KorError(QStringLiteral("The icon cannot be read."));
    QGuiApplication::clipboard()->setImage(IconOnWhite(VadoDoIcons.icon()));
}
