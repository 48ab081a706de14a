/*
 * Shows one page of the directory's entries in kThumbSlots slots, with a tool bar to move between
 * pages. loadPage records a wanted path for each slot holding a loadable file, tells the loader
 * which paths matter, shows kept thumbnails at once and queues decodes for the rest; thumbReady
 * fills slots as results arrive. Showing a slot clears its wanted path, and once every path is
 * clear finishWhenDone reports the collected failures in one box and emits pageLoaded. cancelLoad
 * runs before each fresh listing, so late results from an older load find no slot.
 */
#include "thumbs/ThumbPage.h"

#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "images/StretchImage.h"
#include "kit/Controls.h"
#include "kit/GradientPanel.h"
#include "thumbs/ThumbLoader.h"
#include "thumbs/ThumbSlot.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

// ---- the page box

TPageSpin::TPageSpin(QWidget* parent) : QSpinBox(parent) {
    // Any number may be typed; the sheet's check refuses what is not a page.
    setRange(0, INT_MAX);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("color: red;"));
    // The filter sits on the inner line edit, which is what lets eventFilter see presses in the
    // text.
    lineEdit()->installEventFilter(this);
}

void TPageSpin::stepBy(int steps) {
    // The arrows keep the value between 1 and m_limit; with m_limit 0 both bounds are 0, so an
    // empty directory stays at 0. Example: limit 5, value 5, one step up gives 5.
    setValue(qBound(qMin(1, m_limit), value() + steps, m_limit));
}

QAbstractSpinBox::StepEnabled TPageSpin::stepEnabled() const {
    // Mirrors stepBy's bounds, so no arrow is live at a bound.
    StepEnabled enabled = StepNone;
    if (value() < m_limit) enabled |= StepUpEnabled;
    if (value() > qMin(1, m_limit)) enabled |= StepDownEnabled;
    return enabled;
}

bool TPageSpin::eventFilter(QObject* watched, QEvent* event) {
    // Emits clickedInto on a press, then lets the spin box handle the event as usual.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) Q_EMIT clickedInto();
    return QSpinBox::eventFilter(watched, event);
}

// ---- the sheet

TThumbPage::TThumbPage(ThumbEntries entries, QWidget* parent)
    : QWidget(parent), m_entries(std::move(entries)), m_loader(new TThumbLoader(this)) {
    buildToolBar();
    ThumbPanel = new QWidget(this);
    ThumbPanel->setObjectName(QStringLiteral("ThumbPanel"));
    ThumbPanel->installEventFilter(this);
    // Slots are numbered from 1 and stored at k-1; a slot's load request opens its file in the
    // image view.
    for (int k = 1; k <= kThumbSlots; ++k) {
        auto* slot = new TThumbSlot(k, ThumbPanel);
        m_slots[size_t(k - 1)] = slot;
        connect(slot, &TThumbSlot::loadRequested, this,
                [this, slot] { Q_EMIT imageViewRequested(slotFile(*slot)); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ThumbToolBar);
    layout->addWidget(ThumbPanel, 1);
    connect(m_loader, &TThumbLoader::ready, this,
            Guarded([this](const QByteArray& path, const ThumbPicture& picture) {
                thumbReady(path, picture);
            }));
}

TThumbPage::~TThumbPage() {
    // Emptying the wanted list first makes queued tasks skip their decode, so the wait covers
    // little more than decodes already running.
    m_loader->want({});
    waitForWorkers();
}

void TThumbPage::waitForWorkers() {
    m_loader->waitForDone();
}

void TThumbPage::buildToolBar() {
    ThumbToolBar = new TGradientPanel({}, this);
    ThumbToolBar->setObjectName(QStringLiteral("ThumbToolBar"));
    ThumbToolBar->setFixedHeight(27);
    TFirstBut = NewToolButton(ThumbToolBar, "TFirstBut", "|<", "First page", "go-first");
    TPrevBut = NewToolButton(ThumbToolBar, "TPrevBut", "<", "Previous page", "go-previous");
    TNextBut = NewToolButton(ThumbToolBar, "TNextBut", ">", "Next page", "go-next");
    TLastBut = NewToolButton(ThumbToolBar, "TLastBut", ">|", "Last page", "go-last");
    TGotoBut = NewToolButton(ThumbToolBar, "TGotoBut", "Go", "Goto page", "go-jump");
    // Previous and Go start disabled; SpinEdit1Change sets all five buttons once a listing has
    // been counted.
    TPrevBut->setEnabled(false);
    TGotoBut->setEnabled(false);
    SpinEdit1 = new TPageSpin(ThumbToolBar);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // Set before valueChanged is connected below, so this start value runs no page check.
    SpinEdit1->setValue(1);
    SpinEdit1->setFixedWidth(64);
    TMaxPageLabel = new QLabel(QStringLiteral("of 1"), ThumbToolBar);
    TMaxPageLabel->setObjectName(QStringLiteral("TMaxPageLabel"));
    auto* title = new QLabel(QStringLiteral("Thumbs"), ThumbToolBar);
    title->setObjectName(QStringLiteral("ThumbTitle"));
    for (QWidget* control : std::initializer_list<QWidget*>{
             TFirstBut, TPrevBut, TNextBut, TLastBut,
             new QLabel(QStringLiteral("Page"), ThumbToolBar), SpinEdit1, TMaxPageLabel, TGotoBut})
        ThumbToolBar->addWidget(control);
    ThumbToolBar->addStretch();
    ThumbToolBar->addWidget(title);

    // Pressing any navigation button empties the slots before its click loads a page.
    const auto bind = [this](QToolButton* button, void (TThumbPage::*handler)()) {
        connect(button, &QToolButton::pressed, this, [this] {
            ThumbsGray();
            ThumbClear();
        });
        connect(button, &QToolButton::clicked, this,
                Guarded([this, handler] { (this->*handler)(); }));
    };
    bind(TFirstBut, &TThumbPage::TFirstButClick);
    bind(TPrevBut, &TThumbPage::TPrevButClick);
    bind(TNextBut, &TThumbPage::TNextButClick);
    bind(TLastBut, &TThumbPage::TLastButClick);
    bind(TGotoBut, &TThumbPage::TGotoButClick);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, Guarded([this] { SpinEdit1Change(); }));
    // A click into the box enables Go when there is more than one page and never turns it off.
    connect(SpinEdit1, &TPageSpin::clickedInto, this,
            [this] { TGotoBut->setEnabled(TGotoBut->isEnabled() || m_pageCount > 1); });
}

// ---- the hooks of the main window

void TThumbPage::WindowResized(bool showing) {
    // Resizes while hidden do nothing; after a visible one the slots are laid out and refitted
    // again, and thumbnails too small for the new size are decoded again.
    if (!showing) return;
    ThumbsGray();
    ThumbLayout();
    ThumbAspect();
    TGifhumbAspect();
    sharpenSlots();
}

void TThumbPage::DirectoryChanged(const QByteArray& directory, bool showing) {
    (void)directory;
    // The kept thumbnails are dropped because their paths belong to the old directory; the page
    // reloads only while it is showing.
    cancelLoad();
    ThumbClear();
    m_loader->dropKept();
    if (showing) ThumbButClick();
}

void TThumbPage::cancelLoad() {
    // With no wanted paths, thumbReady ignores late results and finishWhenDone has no failures to
    // report.
    m_wantedPath.fill(QByteArray());
    m_wantedName.fill(QString());
    m_failures.fill(QString());
    m_loader->want({});
    m_loading = false;
    m_loadWhenListed = false;
}

void TThumbPage::ThumbButClick() {
    cancelLoad();
    ThumbClear();
    ThumbLayout();
    // An unset listing hook counts as a finished list.
    if (m_entries.listing && m_entries.listing()) {
        // The list is still being read: the thumbnails follow once it is complete.
        m_loadWhenListed = true;
        return;
    }
    // With no entries nothing is loaded and the box shows 0; the page limit is set before the
    // value, so the box accepts it.
    m_entryCount = m_entries.count();
    m_pageCount = ThumbPageCount(m_entryCount);
    if (m_entryCount > 0) loadPage(1);
    SpinEdit1->setPageLimit(m_pageCount);
    {
        // The value is set without signals and SpinEdit1Change runs once by hand below, after the
        // label and page count are current.
        const QSignalBlocker quiet(SpinEdit1);
        SpinEdit1->setValue(m_entryCount > 0 ? 1 : 0);
    }
    TMaxPageLabel->setText(QStringLiteral("of %1").arg(m_pageCount));
    SpinEdit1Change();
}

void TThumbPage::EntriesListed() {
    // Resumes only a click that found the list still being read.
    if (m_loadWhenListed) ThumbButClick();
}

// ---- slots and layout

void TThumbPage::ThumbClear() {
    for (TThumbSlot* slot : m_slots)
        slot->clear();
}

void TThumbPage::ThumbsGray() {
    for (TThumbSlot* slot : m_slots)
        slot->gray();
}

void TThumbPage::ThumbLayout() {
    for (int k = 1; k <= kThumbSlots; ++k)
        slot(k)->setGeometry(ThumbSlotRect(k, ThumbPanel->size()));
}

void TThumbPage::ThumbAspect() {
    for (TThumbSlot* slot : m_slots)
        slot->fitPicture();
}

void TThumbPage::TGifhumbAspect() {
    for (TThumbSlot* slot : m_slots)
        slot->fitGif();
}

QSize TThumbPage::panelSize() const {
    // Slot 1's rectangle gives the panel size handed to the loader and to covers for every slot.
    return ThumbSlotRect(1, ThumbPanel->size()).size();
}

bool TThumbPage::eventFilter(QObject* watched, QEvent* event) {
    // The panels follow the sheet's size; their thumbnails are refitted, not read again.
    if (watched == ThumbPanel && event->type() == QEvent::Resize) {
        ThumbLayout();
        ThumbAspect();
        TGifhumbAspect();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the page box and navigation

void TThumbPage::SpinEdit1Change() {
    // Each change grays the slots and sets the buttons from the page, page count and entry count.
    ThumbsGray();
    const int page = SpinEdit1->value();
    const ThumbButtons buttons = ThumbButtonStates(page, m_pageCount, m_entryCount);
    TFirstBut->setEnabled(buttons.first);
    TPrevBut->setEnabled(buttons.prev);
    TNextBut->setEnabled(buttons.next);
    TLastBut->setEnabled(buttons.last);
    TGotoBut->setEnabled(buttons.go);
    // On an invalid page the label keeps its old text.
    if (!ThumbPageValid(page, m_pageCount)) {
        prompter().message(MsgKind::Error, QStringLiteral("This is not a valid page number!"),
                           MsgButton::Ok);
        // The box goes back to the last page, and that change runs this check again.
        SpinEdit1->setValue(m_pageCount);
        return;
    }
    TMaxPageLabel->setText(ThumbMaxPageText(page, m_pageCount));
}

void TThumbPage::TFirstButClick() {
    SpinEdit1->setValue(1);
    SpinEdit1->setFixedWidth(64);
    TGotoButClick();
}

void TThumbPage::TPrevButClick() {
    // The box is set first, so its change sets the buttons again, and the page is then loaded
    // directly rather than through Go.
    const int page = SpinEdit1->value() - 1;
    SpinEdit1->setValue(page);
    loadPage(page);
}

void TThumbPage::TNextButClick() {
    const int page = SpinEdit1->value() + 1;
    SpinEdit1->setValue(page);
    loadPage(page);
}

void TThumbPage::TLastButClick() {
    SpinEdit1->setValue(m_pageCount);
    TGotoButClick();
}

void TThumbPage::TGotoButClick() {
    loadPage(SpinEdit1->value());
}

// ---- loading

void TThumbPage::loadPage(int page) {
    // The count is read anew rather than taken from m_entryCount.
    const int count = m_entries.count();
    const QByteArray directory = m_entries.rawDirectory();
    const QSize panel = panelSize();
    QList<QByteArray> paths;
    for (int k = 1; k <= kThumbSlots; ++k) {
        const size_t at = size_t(k - 1);
        // ThumbEntryIndex maps page and slot to an entry index; an index outside the listing, or a
        // name no loader handles, leaves the slot without a wanted path.
        const int index = ThumbEntryIndex(page, k);
        m_failures[at].clear();
        m_wantedPath[at].clear();
        m_wantedName[at].clear();
        if (index < 0 || index >= count) continue;
        const QString name = m_entries.name(index);
        if (ThumbLoaderFor(name) == ThumbLoader::None) continue;
        m_wantedName[at] = name;
        // The path is the raw directory bytes followed by the raw name bytes.
        m_wantedPath[at] = directory + m_entries.rawName(index);
        paths << m_wantedPath[at];
    }
    // The loader learns the whole page before any decode is queued, so tasks left from an earlier
    // page are skipped.
    m_loader->want(paths);
    // Set before the slots are served, so a page found wholly in the cache still finishes at the
    // call below.
    m_loading = true;
    for (int k = 1; k <= kThumbSlots; ++k) {
        const QByteArray path = m_wantedPath[size_t(k - 1)];
        if (path.isEmpty()) continue;
        // A kept thumbnail is shown at once and clears its wanted path; the rest wait for
        // thumbReady.
        if (const auto kept = m_loader->kept(path, panel))
            showThumb(k, *kept);
        else
            m_loader->decode(path, panel);
    }
    // When every slot was kept or empty this finishes the page at once; otherwise the last
    // thumbReady does.
    finishWhenDone();
}

void TThumbPage::sharpenSlots() {
    // The page is not read again: a failed slot would report itself at every resize step.
    // Only thumbnails too small for the larger slots are made again.
    const QSize panel = panelSize();
    QList<int> blurred;
    for (int k = 1; k <= kThumbSlots; ++k) {
        const size_t at = size_t(k - 1);
        const TThumbSlot* slot = this->slot(k);
        // Skips slots without a still picture and slots still waiting for a decode.
        if (!slot->pictureShowing() || !m_wantedPath[at].isEmpty()) continue;
        ThumbPicture shown;
        shown.image = slot->TI->picture();
        shown.natural = slot->pictureSize();
        // Example: a thumbnail fitted to a smaller slot fails covers after the slot grows, unless
        // it is already at its natural size.
        if (shown.covers(panel)) continue;
        m_wantedPath[at] = slot->path();
        m_wantedName[at] = slot->name();
        blurred << k;
    }
    if (blurred.isEmpty()) return;
    QList<QByteArray> paths;
    // The wanted list also holds slots still loading, so their queued decodes are not skipped.
    for (const QByteArray& path : m_wantedPath)
        if (!path.isEmpty()) paths << path;
    m_loader->want(paths);
    m_loading = true;
    for (int k : blurred)
        m_loader->decode(m_wantedPath[size_t(k - 1)], panel);
}

void TThumbPage::showThumb(int number, const ThumbPicture& picture) {
    const size_t at = size_t(number - 1);
    TThumbSlot* slot = this->slot(number);
    const QByteArray path = m_wantedPath[at];
    const QString name = m_wantedName[at];
    // Clearing the wanted path marks the slot done, also on failure.
    m_wantedPath[at].clear();
    // A failure empties the slot and keeps the error for the page's single report.
    if (picture.failed()) {
        slot->clear();
        m_failures[at] = picture.error;
    } else if (picture.gif) {
        // A GIF already playing in its slot goes on playing.
        if (!(slot->gifShowing() && slot->path() == path))
            slot->showGif(name, path, &m_failures[at]);
    } else {
        // showGif may write a failure for this slot into m_failures.
        slot->showPicture(name, path, picture);
    }
}

void TThumbPage::thumbReady(const QByteArray& path, const ThumbPicture& picture) {
    // Every slot wanting this path is filled, so a file in two slots needs one decode.
    for (int k = 1; k <= kThumbSlots; ++k)
        if (m_wantedPath[size_t(k - 1)] == path) showThumb(k, picture);
    finishWhenDone();
}

void TThumbPage::finishWhenDone() {
    // Finishes only while a load is under way and no slot is still waiting.
    if (!m_loading) return;
    for (const QByteArray& path : m_wantedPath)
        if (!path.isEmpty()) return;
    m_loading = false;
    QStringList failures;
    // Failures are cleared as they are gathered, so the next load starts without them.
    for (QString& failure : m_failures) {
        if (!failure.isEmpty()) failures << failure;
        failure.clear();
    }
    if (!failures.isEmpty()) {
        // The pictures that did load are on screen before the box covers them.
        ThumbPanel->repaint();
        prompter().message(MsgKind::Error, ThumbFailureReport(failures), MsgButton::Ok);
    }
    // pageLoaded follows the report whether or not any picture failed.
    Q_EMIT pageLoaded();
}

ViewedFile TThumbPage::slotFile(const TThumbSlot& slot) const {
    const QString name = slot.name();
    // A slot without a name gives the raw directory as the path.
    return {name.isEmpty() ? m_entries.rawDirectory() : slot.path(), name, m_entries.directory()};
}
