#pragma once

#include "core/ViewerPage.h"
#include "thumbs/ThumbDecoder.h"
#include "thumbs/ThumbPages.h"

#include <QSpinBox>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QToolButton;
class TGradientPanel;
class TThumbLoader;
class TThumbSlot;

/// The pictures the sheet pages through: the file list's entries under the image mask.
/// Files are read by the bytes of their names, so names that are not UTF-8 show too.
struct ThumbEntries {
    std::function<int()> count;
    std::function<QString(int)> name;         ///< the stored name of entry i, as shown
    std::function<QByteArray(int)> rawName;   ///< the bytes of that name
    std::function<QString()> directory;       ///< the listed directory, ending in "/"
    std::function<QByteArray()> rawDirectory; ///< the bytes of that directory
    std::function<bool()> listing;            ///< true while the list is still being read
};

/// The page box: an integer box that takes any number typed (the sheet checks it) but
/// whose arrows stay within the pages.
class TPageSpin : public QSpinBox {
    Q_OBJECT
public:
    explicit TPageSpin(QWidget* parent = nullptr);
    /// The highest page the arrows reach.
    void setPageLimit(int pages) { m_limit = pages; }
    void stepBy(int steps) override;

Q_SIGNALS:
    /// The user clicked into the box.
    void clickedInto();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    StepEnabled stepEnabled() const override;

private:
    int m_limit = 1;
};

/// The "Thumbs" sheet: the pictures of the listed directory as pages of nine thumbnails on
/// `ThumbPanel`, with the tool bar `TFirstBut`, `TPrevBut`, `TNextBut`, `TLastBut`, the
/// page box `SpinEdit1`, `TMaxPageLabel` and `TGotoBut`. The thumbnails of a page are
/// decoded off the GUI thread and each slot shows as soon as its picture is ready; files
/// that cannot be read are reported together, in slot order, once the page is drawn.
class TThumbPage : public QWidget, public TViewerPage {
    Q_OBJECT
public:
    explicit TThumbPage(ThumbEntries entries, QWidget* parent = nullptr);
    ~TThumbPage() override;

    ViewerSheet Sheet() const override { return ViewerSheet::Thumbs; }
    QWidget* Widget() override { return this; }
    QList<TBannerMenu*> Menus() const override { return {}; }
    /// While showing: the grid is laid out again and the thumbnails refitted; those too
    /// small for the new slots are made again.
    void WindowResized(bool showing) override;
    /// The sheet came up: the thumbnails of the directory are loaded.
    void PageShown() override { ThumbButClick(); }
    /// Clears the slots and the kept thumbnails; loads the new directory while showing.
    void DirectoryChanged(const QByteArray& directory, bool showing) override;

    /// Loads page 1 of the entries and sets the page box (waits for a list still read).
    void ThumbButClick();
    /// The list finished reading: a load that waited for it runs now.
    void EntriesListed();
    /// Empties every slot.
    void ThumbClear();
    /// Repaints every panel grey.
    void ThumbsGray();
    /// Lays the nine panels out on ThumbPanel.
    void ThumbLayout();
    /// Fits the picture controls and the GIF controls into their panels.
    void ThumbAspect();
    void TGifhumbAspect();
    /// The page box's check: buttons, the range message and the page-count label.
    void SpinEdit1Change();

    void TFirstButClick();
    void TPrevButClick();
    void TNextButClick();
    void TLastButClick();
    void TGotoButClick();

    /// True while thumbnails of the page are still being made.
    bool isLoading() const { return m_loading; }
    /// Blocks until the workers are idle; what they made arrives through the event loop.
    void waitForWorkers();
    TThumbSlot* slot(int number) const { return m_slots[size_t(number - 1)]; }

    TGradientPanel* ThumbToolBar;
    QToolButton* TFirstBut;
    QToolButton* TPrevBut;
    QToolButton* TNextBut;
    QToolButton* TLastBut;
    TPageSpin* SpinEdit1;
    QLabel* TMaxPageLabel;
    QToolButton* TGotoBut;
    QWidget* ThumbPanel;

Q_SIGNALS:
    /// Every slot of the page shows its picture (or has failed).
    void pageLoaded();
    /// A slot asked to show its file on the ImageView sheet (a file without a name, in the
    /// listed directory, for an empty slot).
    void imageViewRequested(const ViewedFile& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    /// Loads page `page` into the slots that have an entry; the others stay as they are.
    void loadPage(int page);
    void showThumb(int slot, const ThumbPicture& picture);
    void sharpenSlots();
    /// Forgets the page being loaded: thumbnails still coming are not shown.
    void cancelLoad();
    void thumbReady(const QByteArray& path, const ThumbPicture& picture);
    /// The file a slot hands to the ImageView sheet.
    ViewedFile slotFile(const TThumbSlot& slot) const;
    /// When every slot of the page is done: the page is drawn, its failures are reported in
    /// one message, and pageLoaded().
    void finishWhenDone();
    QSize panelSize() const;

    ThumbEntries m_entries;
    TThumbLoader* m_loader;
    std::array<TThumbSlot*, kThumbSlots> m_slots{};
    std::array<QByteArray, kThumbSlots> m_wantedPath; ///< the file each slot waits for
    std::array<QString, kThumbSlots> m_wantedName;
    std::array<QString, kThumbSlots> m_failures; ///< why a slot's file could not be read
    int m_entryCount = 0;                        ///< n at the last load thumbs
    int m_pageCount = 0;
    bool m_loading = false;
    bool m_loadWhenListed = false;
};
