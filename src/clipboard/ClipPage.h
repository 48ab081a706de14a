#pragma once

#include "core/ViewerPage.h"

#include <QWidget>

class QToolButton;
class TBannerMenu;
class TClipboardViewer;
class TGradientPanel;

/// The "ClipView" sheet: ClipClearBut on a tool bar and the clipboard viewer
/// ClipboardViewer1 below it. The page has no menus of its own.
class TClipPage : public QWidget, public TViewerPage {
    Q_OBJECT
public:
    explicit TClipPage(QWidget* parent = nullptr);

    ViewerSheet Sheet() const override { return ViewerSheet::ClipView; }
    QWidget* Widget() override { return this; }
    QList<TBannerMenu*> Menus() const override { return {}; }
    /// Any change of viewer sheet refreshes the clear button.
    void SheetChanged(ViewerSheet) override { ClipboardViewer1Change(); }
    void ButSort() override { ClipboardViewer1Change(); }

    /// ClipClearBut is enabled while the clipboard holds any format.
    void ClipboardViewer1Change();
    /// Empties the clipboard; the change that follows blanks the viewer.
    void ClipClearButClick();

    TGradientPanel* ClipToolBar;
    QToolButton* ClipClearBut;
    TClipboardViewer* ClipboardViewer1;
};
