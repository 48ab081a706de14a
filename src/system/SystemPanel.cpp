/*
 * Builds the System sheet: two groups of four progress bars, a Refresh button and a two-column
 * grid of system-file buttons. Bars keep their last values until SysRefButClick pulls figures from
 * m_source and turns them into percentages and colours through SystemBarValues and the bar-colour
 * functions. The default source is MemoryFigures::read, and setFigureSource can replace it. Each
 * file button and each menu item made by FillMenu emits systemFileRequested with its index into
 * m_files. Opening the file is left to whoever receives that signal.
 */
#include "system/SystemPanel.h"

#include "kit/ProgressBar3D.h"
#include "system/SystemBars.h"
#include "system/Utilities.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Maps a bar colour to a QColor; Green and any value outside the switch end at the pure green
// below.
QColor colourOf(BarColour colour) {
    switch (colour) {
    case BarColour::Red:
        return Qt::red;
    case BarColour::Yellow:
        return Qt::yellow;
    case BarColour::Green:
        break;
    }
    return QColor(0x00, 0xff, 0x00);
}

// Every bar gets the same fixed 140 by 20 size, so the form rows line up.
TProgressBar3D* makeBar(const QString& name, QWidget* parent) {
    auto* bar = new TProgressBar3D(parent);
    bar->setObjectName(name);
    bar->setFixedSize(140, 20);
    return bar;
}

void setBar(TProgressBar3D* bar, int value, BarColour colour) {
    bar->setValue(value);
    bar->setBarColor(colourOf(colour));
}

} // namespace

TSystemPanel::TSystemPanel(const QString& home, QWidget* parent)
    : QWidget(parent), m_source(&MemoryFigures::read), m_files(SystemFiles(home)) {
    auto* layout = new QVBoxLayout(this);

    auto* memory = new QGroupBox("Memory % Used", this);
    auto* memoryRows = new QFormLayout(memory);
    // The bars are made in the order 1, 3, 4, 2, so the rows read RAM, Swap, Virtual, Load,
    // matching the field comments in the header.
    Bar1 = makeBar("Bar1", memory);
    Bar3 = makeBar("Bar3", memory);
    Bar4 = makeBar("Bar4", memory);
    Bar2 = makeBar("Bar2", memory);
    memoryRows->addRow("RAM", Bar1);
    memoryRows->addRow("Swap", Bar3);
    memoryRows->addRow("Virtual", Bar4);
    memoryRows->addRow("Load", Bar2);
    layout->addWidget(memory);

    auto* resources = new QGroupBox("Resources % Free", this);
    auto* resourceRows = new QFormLayout(resources);
    Bar5 = makeBar("Bar5", resources);
    Bar6 = makeBar("Bar6", resources);
    Bar7 = makeBar("Bar7", resources);
    Bar8 = makeBar("Bar8", resources);
    resourceRows->addRow("GDI", Bar5);
    resourceRows->addRow("System", Bar6);
    resourceRows->addRow("User", Bar7);
    resourceRows->addRow("Average", Bar8);
    layout->addWidget(resources);

    SysRefBut = new QPushButton("Refresh", this);
    SysRefBut->setObjectName("SysRefBut");
    connect(SysRefBut, &QPushButton::clicked, this, &TSystemPanel::SysRefButClick);
    layout->addWidget(SysRefBut);

    auto* files = new QGroupBox("System files", this);
    auto* grid = new QGridLayout(files);
    // Button i goes to row i / 2, column i % 2: seven files fill rows 0 to 3, and the last row
    // holds only index 6.
    for (int i = 0; i < m_files.size(); ++i) {
        auto* button = new QPushButton(m_files[i].caption, files);
        button->setObjectName(m_files[i].button);
        button->setToolTip(m_files[i].path);
        // i is captured by value, so every button keeps its own index into m_files.
        connect(button, &QPushButton::clicked, this, [this, i] { emit systemFileRequested(i); });
        grid->addWidget(button, i / 2, i % 2);
    }
    layout->addWidget(files);
    layout->addStretch();
}

void TSystemPanel::FillMenu(QMenu* menu) {
    for (int i = 0; i < m_files.size(); ++i) {
        // The object name comes from MenuItemName, so "Win.ini" becomes "Winini1".
        QAction* item = menu->addAction(m_files[i].menuItem);
        item->setObjectName(MenuItemName(m_files[i].menuItem));
        item->setToolTip(m_files[i].path);
        connect(item, &QAction::triggered, this, [this, i] { emit systemFileRequested(i); });
    }
}

void TSystemPanel::setFigureSource(std::function<MemoryFigures()> source) {
    m_source = std::move(source);
}

void TSystemPanel::SysRefButClick() {
    // Each refresh calls the source exactly once, so all eight bars show one consistent reading.
    const SystemBarValues v = SystemBarValues::from(m_source());
    // The four memory bars use MemoryBarColour and the four resource bars use ResourceBarColour,
    // because one group shows percent used and the other percent free.
    setBar(Bar1, v.ram, MemoryBarColour(v.ram));
    setBar(Bar3, v.swap, MemoryBarColour(v.swap));
    setBar(Bar4, v.virtualMemory, MemoryBarColour(v.virtualMemory));
    setBar(Bar2, v.load, MemoryBarColour(v.load));
    setBar(Bar5, v.gdi, ResourceBarColour(v.gdi));
    setBar(Bar6, v.system, ResourceBarColour(v.system));
    setBar(Bar7, v.user, ResourceBarColour(v.user));
    setBar(Bar8, v.average, ResourceBarColour(v.average));
}
