// A library of 300 icons shown on the IconView page: opening it (the icons are only
// counted) and drawing the first screen (only the cells shown are decoded), against
// decoding every icon of the file.

#include "icons/IconContainer.h"
#include "icons/IconListBox.h"
#include "icons/IconListModel.h"
#include "icons/IconPage.h"

#include "BenchData.h"
#include "IconBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    // The offscreen platform must be set before QApplication is constructed, because the platform
    // is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QList<QList<iconbuilder::Entry>> groups;
    // 300 icon groups, each with nine images (sides 16, 32 and 48 at 4, 8 and 32 bits per pixel),
    // 2,700 images in all. The red value is i mod 256, so groups 0 and 256 share a colour.
    for (int i = 0; i < 300; ++i) {
        QList<iconbuilder::Entry> group;
        for (int side : {16, 32, 48})
            for (int bpp : {4, 8, 32})
                group.append(
                    {side, side, bpp,
                     iconbuilder::dib(iconbuilder::square(side, qRgb(i % 256, 0, 0xff)), bpp)});
        groups.append(group);
    }
    QFile file(dir.filePath("icons300.dll"));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(exebuilder::pe(iconbuilder::iconResources(groups), true));
    file.close();
    const QString folder = dir.path() + '/';
    // The same ViewedFile is opened in every round.
    const ViewedFile viewed{QFile::encodeName(file.fileName()), "icons300.dll", folder};

    std::vector<double> open, firstScreen, all;
    int decoded = 0;
    // Five rounds, each with a new page, so no icon decoded in one round is reused in the next.
    for (int round = 0; round < 5; ++round) {
        TIconPage page;
        page.resize(520, 400);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page)) return 1;
        QElapsedTimer clock;
        clock.start();
        page.OpenFile(viewed);
        // The first-screen time is read from the same clock after a synchronous repaint, so it
        // includes the open time.
        open.push_back(clock.nsecsElapsed() / 1e9);
        page.IconListBox->viewport()->repaint();
        firstScreen.push_back(clock.nsecsElapsed() / 1e9);
        // Only the last round's decoded count is kept and checked.
        decoded = page.IconListBox->iconModel()->decodedCount();

        // The reference figure opens the file directly and decodes every icon. The images are
        // discarded.
        clock.restart();
        const IconContainer icons = IconContainer::open(viewed.rawPath);
        for (int i = 0; i < icons.count(); ++i)
            icons.image(i);
        all.push_back(clock.nsecsElapsed() / 1e9);
    }
    ReportFigure("icons_open_300", QString::asprintf("opened (counted) in %.4f s", Median(open)),
                 "< 0.1 s", Median(open) < 0.1);
    ReportFigure("icons_first_screen_300",
                 QString::asprintf("first screen drawn in %.4f s with %d of 300 icons decoded; "
                                   "decoding all 300 takes %.4f s",
                                   Median(firstScreen), decoded, Median(all)),
                 "only the cells shown decoded", decoded < 300);
    return BenchExitCode();
}
