// UpdateLDGus: brings the finance client in this folder up to date.
#include <QApplication>
#include <QLibraryInfo>
#include <QNetworkProxyFactory>
#include <QTranslator>

#include <cstdlib>

#include "base/Config.h"
#include "base/Messages.h"
#include "updater/UpdateProcess.h"
#include "updater/UupdateMain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTranslator qtKorean;
    if (qtKorean.load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtKorean);
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    const UpdateOptions options = updateOptionsFor(Config::load(), QCoreApplication::applicationDirPath());
    QtMessages messages(QStringLiteral("LiveUpdate"));
    ProcessControl processes;
    // An installation without an update server has nothing to check: only
    // what a crash left is put right, without a window or a message, so that
    // the client's start goes on at once.
    if (options.updateServer.trimmed().isEmpty()) {
        SilentUpdateUi silent;
        UpdateJob(options, silent, processes).finishInterrupted();
        return 0;
    }

    TUpdateForm form(options, messages, processes);
    QObject::connect(&form, &TUpdateForm::updateEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    const int code = app.exec();
    // Closed before the user agreed: the worker may still wait for a server
    // that does not answer. Nothing it does before the question needs to
    // finish (a recovery cut short is taken up by the next run), so the
    // program ends now instead of waiting for it.
    if (form.isWorking()) std::_Exit(code);
    return code;
}
