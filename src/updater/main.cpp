// UpdateLDGus: brings the finance client in this folder up to date.
#include <QApplication>
#include <QLibraryInfo>
#include <QNetworkProxyFactory>
#include <QTranslator>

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

    const Config config = Config::load();
    // An installation without an update server has nothing to check: end at
    // once so that the client's start goes on without a window or a message.
    if (config.updateServer.trimmed().isEmpty()) return 0;
    UpdateOptions options;
    options.appDir = QCoreApplication::applicationDirPath();
    options.updateServer = config.updateServer;
    options.publicKeyHex = config.updatePublicKey;

    QtMessages messages(QStringLiteral("LiveUpdate"));
    ProcessControl processes;
    TUpdateForm form(options, messages, processes);
    QObject::connect(&form, &TUpdateForm::updateEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    return app.exec();
}
