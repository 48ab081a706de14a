#pragma once

#include "system/Utilities.h"

#include <QList>
#include <QWidget>

#include <functional>

class QMenu;
class QPushButton;
class TRBut;

/// The contents of the Utils sheet: one button per utility in table order, each with the
/// Linux program it starts as its tool-tip, and the hidden run button RBut1.
class TUtilsPanel : public QWidget {
    Q_OBJECT
public:
    /// `searchPath` gives the folders programs are looked for in (PATH by default).
    explicit TUtilsPanel(const QString& home, QWidget* parent = nullptr,
                         std::function<QStringList()> searchPath = &SearchPath);

    /// Adds the "Utils" menu's items, in the menu's order with its separators; each starts
    /// its utility as the button does.
    void FillMenu(QMenu* menu);
    /// Starts a utility (index into Utilities()): the program found on the search path is
    /// started detached; one standing for a page of the program asks for that page.
    /// Throws KorError when nothing can be started.
    void UtilityClick(int index);

    QList<QPushButton*> Buttons;
    TRBut* RBut1;

Q_SIGNALS:
    /// A utility is the program's own page (the clipboard viewer): show it.
    void ownPageRequested(const QString& page);
    /// A utility was started or its page shown.
    void utilityDone();

private:
    QString m_home;
    std::function<QStringList()> m_searchPath;
};
