#include "core/Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

struct Field {
    const char* key;   // key in the file ("Section/Name")
    const char* env;   // environment override
    QString Config::*text = nullptr;
    int Config::*number = nullptr;
};

const Field kFields[] = {
    {"Database/Host", "QUORINEL_DB_HOST", &Config::dbHost},
    {"Database/Port", "QUORINEL_DB_PORT", nullptr, &Config::dbPort},
    {"Database/Socket", "QUORINEL_DB_SOCKET", &Config::dbSocket},
    {"Database/Name", "QUORINEL_DB_NAME", &Config::dbName},
    {"Database/User", "QUORINEL_DB_USER", &Config::dbUser},
    {"Database/Password", "QUORINEL_DB_PASSWORD", &Config::dbPassword},
    {"Servers/RetiredHost", "QUORINEL_RETIRED_HOST", &Config::retiredServerHost},
    {"Servers/ReplacementHost", "QUORINEL_REPLACEMENT_HOST", &Config::replacementServerHost},
    {"WebService/Host", "QUORINEL_WEBSERVICE_HOST", &Config::webServiceHost},
    {"WebService/CaFile", "QUORINEL_WEBSERVICE_CA", &Config::webServiceCaFile},
    {"Links/HomePage", "QUORINEL_HOMEPAGE", &Config::homePageUrl},
    {"Update/Server", "QUORINEL_UPDATE_SERVER", &Config::updateServer},
    {"Update/PublicKey", "QUORINEL_UPDATE_PUBLIC_KEY", &Config::updatePublicKey},
};

}  // namespace

QString Config::defaultPath()
{
    if (const QByteArray env = qgetenv("QUORINEL_CONFIG"); !env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/quorinel/QuorinelContri.conf");
}

Config Config::load(const QString& path)
{
    Config c;
    c.filePath = path;
    if (QFileInfo::exists(path)) {
        QSettings file(path, QSettings::IniFormat);
        for (const Field& f : kFields) {
            const QVariant v = file.value(QLatin1String(f.key));
            if (!v.isValid()) continue;
            if (f.text) c.*(f.text) = v.toString();
            else c.*(f.number) = v.toInt();
        }
    }
    for (const Field& f : kFields) {
        if (!qEnvironmentVariableIsSet(f.env)) continue;
        const QString v = qEnvironmentVariable(f.env);
        if (f.text) c.*(f.text) = v;
        else c.*(f.number) = v.toInt();
    }
    return c;
}

bool Config::save(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Create the file owner-only before any secret is written into it.
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QSettings file(path, QSettings::IniFormat);
    for (const Field& f : kFields) {
        if (f.text) file.setValue(QLatin1String(f.key), this->*(f.text));
        else file.setValue(QLatin1String(f.key), this->*(f.number));
    }
    file.sync();
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.status() == QSettings::NoError;
}
