/*
 * Builds the Utils sheet: a gradient title over a two-column grid with one button per entry of
 * Utilities(), plus RBut1, which does the starting. Tool-tips are computed once, from the search
 * path at construction time. UtilityClick asks the search path again on every start, so a program
 * installed later is still found. Buttons and menu items call UtilityClick with the table index,
 * and it either emits ownPageRequested or hands the choice to RBut1.
 */
#include "system/UtilsPanel.h"

#include "core/CommandGuard.h"
#include "kit/GradientPanel.h"
#include "system/RBut.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TUtilsPanel::TUtilsPanel(const QString& home, QWidget* parent,
                         std::function<QStringList()> searchPath)
    : QWidget(parent), m_home(home), m_searchPath(std::move(searchPath)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new TGradientPanel(QStringLiteral("Windows Utilities"), this);
    title->setObjectName(QStringLiteral("UtilsTitle"));
    title->setFixedHeight(22);
    column->addWidget(title);
    auto* grid = new QGridLayout;
    column->addLayout(grid, 1);
    const QList<Utility>& utilities = Utilities();
    // The path is read once and shared by all the tool-tips, rather than read again for each
    // button.
    const QStringList path = m_searchPath();
    for (int i = 0; i < utilities.size(); ++i) {
        auto* button = new QPushButton(utilities[i].caption, this);
        button->setObjectName(utilities[i].button);
        button->setToolTip(UtilityToolTip(utilities[i], path));
        // Buttons is filled in table order, so Buttons[i] and Utilities()[i] always refer to the
        // same entry.
        connect(button, &QPushButton::clicked, this, Guarded([this, i] { UtilityClick(i); }));
        grid->addWidget(button, i / 2, i % 2);
        Buttons.append(button);
    }
    // Eighteen utilities take rows 0 to 8; the stretch goes on row (18 + 1) / 2 = 9, below them,
    // so the buttons stay at the top.
    grid->setRowStretch(int(utilities.size() + 1) / 2, 1);
    RBut1 = new TRBut(this);
    RBut1->setObjectName(QStringLiteral("RBut1"));
}

void TUtilsPanel::FillMenu(QMenu* menu) {
    const QList<Utility>& utilities = Utilities();
    for (const QString& caption : UtilsMenuOrder()) {
        if (caption == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        for (int i = 0; i < utilities.size(); ++i) {
            // Entries are matched by menuItem, and the inner loop does not stop early, so two
            // entries sharing a menu item would each add an action.
            if (utilities[i].menuItem != caption) continue;
            QAction* item = menu->addAction(caption);
            item->setObjectName(MenuItemName(caption));
            // Reuses the button's tool-tip, so this needs the constructor's Buttons list and does
            // no new path search.
            item->setToolTip(Buttons[i]->toolTip());
            connect(item, &QAction::triggered, this, Guarded([this, i] { UtilityClick(i); }));
        }
    }
}

void TUtilsPanel::UtilityClick(int index) {
    const Utility& utility = Utilities().at(index);
    const UtilityChoice choice = FindUtility(utility, m_searchPath(), m_home);
    if (choice.status == UtilityChoice::Status::OwnPage) {
        Q_EMIT ownPageRequested(utility.ownPage);
    } else {
        // Any status other than OwnPage, including NotFound and NotExecutable, goes to RBut1 along
        // with its message.
        RBut1->setCommandLine(choice);
        RBut1->Run();
    }
    // Emitted in both branches, but only when nothing above has thrown.
    Q_EMIT utilityDone();
}
