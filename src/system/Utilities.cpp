/*
 * Holds the table of the eighteen Utils-sheet entries and the menu order, and resolves an entry to
 * a program to start. FindUtility tries the entry's candidate commands against the folders from
 * SearchPath and returns a UtilityChoice with a status, path, arguments and error text.
 * UtilityToolTip and the panels build on that result. MenuItemName gives menu actions their object
 * names.
 */
#include "system/Utilities.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Wraps plain program names as commands without arguments, keeping their order, since the order is
// the preference order.
QList<UtilityCommand> programs(const QStringList& names) {
    QList<UtilityCommand> out;
    for (const QString& name : names)
        out.append({name, {}});
    return out;
}

} // namespace

const QList<Utility>& Utilities() {
    // The table is built once on first call and then shared; panels index buttons and menu items
    // by position in it.
    static const QList<Utility> table = {
        {"NPadBut",
         "NotePad",
         "NotePad",
         programs({"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed",
                   "featherpad", "leafpad"}),
         {}},
        {"PaintBut",
         "Paint",
         "Paint",
         programs({"pinta", "kolourpaint", "mtpaint", "gimp", "krita"}),
         {}},
        {"WPadBut", "WordPad", "WordPad", programs({"abiword", "lowriter", "calligrawords"}), {}},
        {"WClipViewer", "Clipboard Viewer", "Clipboard Viewer", {}, "ClipView"},
        {"ExplorerBut", "Explorer", "Explorer", {{"xdg-open", {"~"}}}, {}},
        {"FileManBut",
         "File Manager",
         "File Manager",
         programs({"nautilus", "dolphin", "thunar", "pcmanfm", "pcmanfm-qt", "caja", "nemo"}),
         {}},
        {"CMapBut",
         "Charector Map",
         "Charector Map",
         programs({"gucharmap", "gnome-characters", "kcharselect"}),
         {}},
        {"CalcBut",
         "Calculator",
         "Calculator",
         programs(
             {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}),
         {}},
        {"MPlayerBut",
         "Media Player",
         "Media Player",
         programs({"totem", "vlc", "celluloid", "parole", "dragon", "mpv"}),
         {}},
        {"CDPlay",
         "CD Player",
         "CD Player",
         {{"vlc", {"cdda://"}}, {"rhythmbox", {}}, {"totem", {}}},
         {}},
        {"TaskBut",
         "Task Manager",
         "Task Manager",
         programs({"gnome-system-monitor", "plasma-systemmonitor", "ksysguard",
                   "mate-system-monitor", "xfce4-taskmanager", "lxtask"}),
         {}},
        {"REditBut", "RegEdit", "RegEdit", programs({"dconf-editor"}), {}},
        {"CPBut",
         "Control Panel",
         "Control Panel",
         programs({"gnome-control-center", "systemsettings", "xfce4-settings-manager",
                   "mate-control-center", "lxqt-config"}),
         {}},
        {"ProgMBut",
         "Program Manager",
         "Program Manager",
         programs({"gnome-software", "plasma-discover", "xfce4-appfinder", "lxqt-runner"}),
         {}},
        {"ScanDBut",
         "ScanDisk",
         "ScanDisk",
         programs({"gnome-disks", "partitionmanager", "gparted"}),
         {}},
        {"DefragBut", "Defrag", "Defrag", programs({"baobab", "filelight", "qdirstat"}), {}},
        {"SolBut", "Solitare", "Solitaire", programs({"sol", "kpat"}), {}},
        {"WMinesBut", "Mine Sweeper", "Mine Sweeper", programs({"gnome-mines", "kmines"}), {}},
    };
    return table;
}

// Entries match Utility::menuItem, not the caption, so "Solitaire" finds the entry captioned
// "Solitare".
QStringList UtilsMenuOrder() {
    return {"NotePad",          "WordPad",         "Paint",        "-",       "Explorer",
            "File Manager",     "Program Manager", "Task Manager", "-",       "Control Panel",
            "Clipboard Viewer", "Charector Map",   "Calculator",   "RegEdit", "ScanDisk",
            "Defrag",           "Media Player",    "CD Player",    "-",       "Solitaire",
            "Mine Sweeper"};
}

// Empty PATH parts are skipped: "/usr/bin::/bin" gives just "/usr/bin" and "/bin".
QStringList SearchPath() {
    QStringList out;
    for (const QString& dir :
         QString::fromLocal8Bit(qgetenv("PATH")).split(':', Qt::SkipEmptyParts))
        out.append(dir);
    return out;
}

UtilityChoice FindUtility(const Utility& utility, const QStringList& searchPath,
                          const QString& home) {
    UtilityChoice choice;
    // An own-page entry returns before any folder is checked.
    if (!utility.ownPage.isEmpty()) {
        choice.status = UtilityChoice::Status::OwnPage;
        return choice;
    }
    QString notExecutable;
    QStringList names;
    // Candidates form the outer loop, so candidate order beats folder order: gnome-text-editor
    // found in a later folder still wins over gedit found in an earlier one.
    for (const UtilityCommand& command : utility.candidates) {
        names.append(command.program);
        for (const QString& dir : searchPath) {
            const QString path = QDir(dir).filePath(command.program);
            const QFileInfo info(path);
            if (!info.isFile()) continue;
            // A file that exists but fails the execute-permission check is remembered, but the
            // search goes on in case a later folder or candidate can run.
            if (::access(QFile::encodeName(path).constData(), X_OK) != 0) {
                // Only the first such file is kept for the message.
                if (notExecutable.isEmpty()) notExecutable = path;
                continue;
            }
            choice.status = UtilityChoice::Status::Found;
            choice.program = path;
            for (const QString& argument : command.arguments)
                choice.arguments.append(argument == "~" ? home : argument);
            return choice;
        }
    }
    // A file without execute permission is reported only when no candidate anywhere could run.
    if (!notExecutable.isEmpty()) {
        choice.status = UtilityChoice::Status::NotExecutable;
        choice.program = notExecutable;
        choice.message = notExecutable + " is not an executable file.";
        return choice;
    }
    // The status is still the default NotFound here; for CD Player the message lists "vlc,
    // rhythmbox, totem".
    choice.message = "The file: " + names.join(", ") + " cannot be found.";
    return choice;
}

QString UtilityToolTip(const Utility& utility, const QStringList& searchPath) {
    // For the clipboard viewer this gives "ClipView page".
    if (!utility.ownPage.isEmpty()) return utility.ownPage + " page";
    // Only the program path is used here, so the home value given for the arguments has no effect
    // on the tip.
    const UtilityChoice choice = FindUtility(utility, searchPath, QDir::homePath());
    if (choice.status == UtilityChoice::Status::Found) return choice.program;
    QStringList names;
    for (const UtilityCommand& command : utility.candidates)
        names.append(command.program);
    return names.join(", ");
}

QString StartFailedMessage(int errorCode) {
    // Only the low 16 bits of the code are shown: 0x10002 gives "2".
    return "Error executing program. Error Code:; " + QString::number(errorCode & 0xffff);
}

QString MenuItemName(const QString& caption) {
    QString name;
    // isLetterOrNumber removes spaces and dots: "Control Panel" gives "ControlPanel1".
    for (QChar c : caption)
        if (c.isLetterOrNumber()) name += c;
    return name + '1';
}
