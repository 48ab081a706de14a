/*
 * Builds the seven system-file entries, each tying a button, caption and menu item to a Linux
 * file, and derives the folder shown for an entry from its path.
 */
#include "system/SystemFiles.h"

#include <QDir>
#include <QFileInfo>

QList<SystemFile> SystemFiles(const QString& home) {
    // cleanPath drops a trailing "/" from home, so "/home/u/" still gives "/home/u/.profile".
    const QString h = QDir::cleanPath(home);
    return {
        {"SysCSBut", "Config Sys", "Config.sys", "/etc/fstab"},
        {"SysABBut", "Autoexec.bat", "Autoexec.bat", "/etc/profile"},
        {"SysSIBut", "System.ini", "System.ini", "/etc/sysctl.conf"},
        {"SysWIBut", "Win.ini", "Win.ini", h + "/.profile"},
        {"SysPIBut", "Protocol.ini", "Protocol.ini", "/etc/hosts"},
        {"SysCIBut", "Control.ini", "Control.ini", "/etc/environment"},
        {"SysMSBut", "MSDos.sys", "MSDos.sys", "/etc/default/grub"},
    };
}

QString SystemFile::directoryShown() const {
    // QFileInfo::path drops the last part: "/etc/default/grub" gives "/etc/default", "/etc/fstab"
    // gives "/etc".
    return QFileInfo(path).path();
}
