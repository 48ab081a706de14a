/*
 * Builds a top-level menu from the first row entry whose name matches; the menu takes that name,
 * and its action takes the name plus "Action".
 */
#include "kit/PageMenus.h"

#include "core/PageRows.h"
#include "kit/BannerMenu.h"

#include <QAction>
#include <cstring>

TBannerMenu* NewPageMenu(const char* name, QWidget* parent) {
    for (const PageRow& row : PageRows())
        for (const PageMenuRow& item : row.menus) {
            if (std::strcmp(item.name, name) != 0) continue;
            auto* menu = new TBannerMenu(QString::fromLatin1(item.caption), parent);
            menu->setObjectName(QString::fromLatin1(item.name));
            menu->menuAction()->setObjectName(QString::fromLatin1(item.name) + "Action");
            return menu;
        }
    return nullptr;
}
