#include "base/Config.h"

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
    bool Config::*flag = nullptr;
};

const Field kFields[] = {
    {"Database/Host", "QUORINEL_DB_HOST", &Config::dbHost},
    {"Database/Port", "QUORINEL_DB_PORT", nullptr, &Config::dbPort},
    {"Database/Socket", "QUORINEL_DB_SOCKET", &Config::dbSocket},
    {"Database/Name", "QUORINEL_DB_NAME", &Config::dbName},
    {"Database/User", "QUORINEL_DB_USER", &Config::dbUser},
    {"Database/Password", "QUORINEL_DB_PASSWORD", &Config::dbPassword},
    {"Database/SslMode", "QUORINEL_DB_SSL_MODE", &Config::dbSslMode},
    {"Database/SslCa", "QUORINEL_DB_SSL_CA", &Config::dbSslCa},
    {"Database/ReadTimeout", "QUORINEL_DB_READ_TIMEOUT", nullptr, &Config::dbReadTimeout},
    {"Database/ConnectTimeout", "QUORINEL_DB_CONNECT_TIMEOUT", nullptr, &Config::dbConnectTimeout},
    {"Servers/RetiredHost", "QUORINEL_RETIRED_HOST", &Config::retiredServerHost},
    {"Servers/ReplacementHost", "QUORINEL_REPLACEMENT_HOST", &Config::replacementServerHost},
    {"WebService/Host", "QUORINEL_WEBSERVICE_HOST", &Config::webServiceHost},
    {"WebService/CaFile", "QUORINEL_WEBSERVICE_CA", &Config::webServiceCaFile},
    {"Links/HomePage", "QUORINEL_HOMEPAGE", &Config::homePageUrl},
    {"Update/Server", "QUORINEL_UPDATE_SERVER", &Config::updateServer},
    {"Update/PublicKey", "QUORINEL_UPDATE_PUBLIC_KEY", &Config::updatePublicKey},
    {"Update/CaFile", "QUORINEL_UPDATE_CA", &Config::updateCaFile},
    {"Security/HashAllPasswords", "QUORINEL_HASH_ALL_PASSWORDS", nullptr, nullptr, &Config::hashAllPasswords},
};

bool parseBool(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == u"true" || t == u"1" || t == u"yes" || t == u"on" || t == u"-1";
}

void assign(Config& c, const Field& f, const QString& value)
{
    if (f.text) c.*(f.text) = value;
    else if (f.number) c.*(f.number) = value.toInt();
    else c.*(f.flag) = parseBool(value);
}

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
            if (v.isValid()) assign(c, f, v.toString());
        }
    }
    for (const Field& f : kFields) {
        if (qEnvironmentVariableIsSet(f.env)) assign(c, f, qEnvironmentVariable(f.env));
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
        else if (f.number) file.setValue(QLatin1String(f.key), this->*(f.number));
        else file.setValue(QLatin1String(f.key), this->*(f.flag) ? QStringLiteral("true") : QStringLiteral("false"));
    }
    file.sync();
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.status() == QSettings::NoError;
}
