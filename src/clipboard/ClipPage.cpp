/*
 * Builds the clipboard sheet: a fixed-height tool bar holding the clear button, above the viewer,
 * which takes all the remaining height. The viewer's OnChange signal and the button's click both
 * run through Guarded. Each change reads the clipboard again to decide whether the button is
 * enabled.
 */
#include "clipboard/ClipPage.h"

#include "clipboard/ClipboardViewer.h"
#include "core/CommandGuard.h"
#include "kit/Controls.h"
#include "kit/GradientPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

TClipPage::TClipPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ClipPage"));
    ClipToolBar = new TGradientPanel({}, this);
    ClipToolBar->setObjectName(QStringLiteral("ClipToolBar"));
    ClipToolBar->setFixedHeight(27);
    ClipClearBut = NewToolButton(ClipToolBar, "ClipClearBut", "Clear", "Clear clipboard contents",
                                 "edit-clear");
    ClipClearBut->setEnabled(false);
    ClipToolBar->addWidget(ClipClearBut);
    ClipToolBar->addStretch();

    ClipboardViewer1 = new TClipboardViewer(this);
    ClipboardViewer1->setObjectName(QStringLiteral("ClipboardViewer1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ClipToolBar);
    layout->addWidget(ClipboardViewer1, 1);

    connect(ClipboardViewer1, &TClipboardViewer::OnChange, this,
            Guarded([this] { ClipboardViewer1Change(); }));
    connect(ClipClearBut, &QToolButton::clicked, this, Guarded([this] { ClipClearButClick(); }));
    // Sets the button once from the clipboard as it stands now, because OnChange is emitted only
    // on later clipboard changes.
    ClipboardViewer1Change();
}

void TClipPage::ClipboardViewer1Change() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A null mime data and one with no formats both count as empty.
    ClipClearBut->setEnabled(data && !data->formats().isEmpty());
}

void TClipPage::ClipClearButClick() {
    QGuiApplication::clipboard()->clear();
}
