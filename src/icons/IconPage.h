#pragma once

#include "core/ViewerPage.h"
#include "icons/VadoDoIcons.h"

#include <QWidget>

class QToolButton;
class TBannerMenu;
class TGradientPanel;
class TIconListBox;

/// The "IconView" sheet: a tool bar with IconSaveBut (save as an icon file), IToBBut (save
/// as a picture on white) and IconClipBut (copy as a bitmap), and the list IconListBox of
/// the shown file's icons, six columns on grey. VadoDoIcons holds the icon being saved or
/// copied. The page has no menus of its own.
class TIconPage : public QWidget, public TViewerPage {
    Q_OBJECT
public:
    explicit TIconPage(QWidget* parent = nullptr);

    ViewerSheet Sheet() const override { return ViewerSheet::IconView; }
    QWidget* Widget() override { return this; }
    QList<TBannerMenu*> Menus() const override { return {}; }
    void PageShown() override { IconListBoxChange(); }
    void ButSort() override { IconListBoxChange(); }
    void OpenFile(const ViewedFile& file) override { IconView(file); }

    /// Shows the file's icons: a name other than the list's reloads it (the same name keeps
    /// the list and its selection), then IconListBoxChange.
    void IconView(const ViewedFile& file);
    /// The three buttons are enabled when the file holds at least one icon.
    void IconListBoxChange();
    /// IconSaveBut and IToBBut: asks for a name and writes the selected icon as an icon
    /// file or as a picture; a cancelled dialog changes nothing.
    void IconSave(QObject* sender);
    /// Puts the selected icon on the clipboard as a bitmap on white.
    void IconClipButClick();

    TGradientPanel* IconToolBar;
    QToolButton* IconSaveBut;
    QToolButton* IToBBut;
    QToolButton* IconClipBut;
    TIconListBox* IconListBox;
    TVadoDoIcons VadoDoIcons;

    /// The save dialogs' filters and default extensions.
    static const QString IconSaveFilter;
    static const QString IToBSaveFilter;

Q_SIGNALS:
    /// A file was written: the file list should re-read so that it shows.
    void iconFileSaved(const QString& path);

private:
    /// Gives VadoDoIcons the list's file, count and selected index; false when no icon
    /// is selected.
    bool takeSelectedIcon();
};
