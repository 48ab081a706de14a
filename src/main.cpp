/*
 * Prepares the web engine, then creates the application, the splash and the main windows in that
 * order, and runs the event loop.
 */
#include "app/KorApplication.h"
#include "app/MainWindow.h"
#include "app/SplashScreen.h"
#include "html/PreviewHTML.h"

int main(int argc, char** argv) {
    PrepareWebEngine();
    TKorApplication app(argc, argv);
    TSplashScreen splash;
    splash.showNow();
    TKorMain KorMain(&splash);
    KorMain.CreateSecondaryWindows();
    KorMain.show();
    return app.exec();
}
