/*
 * Starts the program: turns off core dumps, builds the shared context from the configuration file
 * and its services, shows a splash while the long-lived objects are created, then shows the main
 * window and runs the event loop.
 */
#include <QApplication>

#include "base/Platform.h"
#include "data/AppContext.h"
#include "shell/Cash.h"
#include "shell/LoginUnit.h"
#include "shell/Splash.h"
#include "shell/Startup.h"

int main(int argc, char* argv[])
{
    // Before the configuration with the database password is read.
    disableCoreDumps();
    QApplication app(argc, argv);
    configureApplication(app);

    AppContext ctx(Config::load(), Settings(), std::make_unique<QtMessages>(), std::make_unique<Platform>());
    ctx.platform().removeOldExports();

    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    // Repainting and processing events draws the splash before the long setup blocks the event
    // loop.
    splash->repaint();
    QApplication::processEvents();

    TCash_Input mainWindow(ctx);
    // Parented to the main window, so Qt deletes the dialog with it.
    auto* login = new TPasswordDlg(ctx, &mainWindow);
    mainWindow.setLoginDialog(login);
    createLongLivedObjects(ctx, mainWindow, [&](int p) { splash->setProgress(p); });

    splash.reset();
    mainWindow.show();
    return app.exec();
}
