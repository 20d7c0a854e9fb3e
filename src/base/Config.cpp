/*
 * Maps configuration keys and environment variables onto Config members through the one table
 * kFields, so loading and writing cover the same keys in the same order. load applies the file
 * first and the QUORINEL_* environment after it, so the environment wins. dbHosts splits the host
 * list into host and port pairs. save writes fileText through QSaveFile, restricted to the owner.
 */
#include "base/Config.h"
#include "base/IniText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// assign uses the first non-null member pointer, tried in the order text, number, flag.
struct Field {
    const char* key;   // key in the file ("Section/Name")
    const char* env;   // environment override
    QString Config::*text = nullptr;
    int Config::*number = nullptr;
    bool Config::*flag = nullptr;
};

// Entries of one section stay adjacent: fileText writes a section header whenever the section
// changes.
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
    // For example " Yes" and "-1" read as true; empty or any other text reads as false.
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
    // A non-empty QUORINEL_CONFIG replaces the standard location.
    if (const QByteArray env = qgetenv("QUORINEL_CONFIG"); !env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/quorinel/QuorinelContri.conf");
}

Config Config::load(const QString& path)
{
    Config c;
    c.filePath = path;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        QHash<QByteArray, QString> values;  // "Section/Key": a later line wins
        // The value is cut from the raw bytes by its offsets and unquoted; inserting again under
        // the same key keeps the later line.
        for (const IniEntry& e : iniEntries(text))
            values.insert(e.section + '/' + e.key,
                          iniUnquoted(QString::fromUtf8(text.mid(e.valueBegin, e.valueEnd - e.valueBegin))));
        for (const Field& f : kFields)
            if (const auto it = values.constFind(QByteArray(f.key)); it != values.constEnd()) assign(c, f, *it);
    }
    for (const Field& f : kFields) {
        // Applied after the file, so a set variable overrides the file's value.
        if (qEnvironmentVariableIsSet(f.env)) assign(c, f, qEnvironmentVariable(f.env));
    }
    return c;
}

QList<DbHost> Config::dbHosts() const
{
    QList<DbHost> hosts;
    for (const QString& part : dbHost.split(u',', Qt::SkipEmptyParts)) {
        QString entry = part.trimmed();
        if (entry.isEmpty()) continue;
        DbHost h{entry, dbPort};
        // The last colon starts the port, unless the address is IPv6 without brackets.
        const qsizetype colon = entry.lastIndexOf(u':');
        const bool bracketed = entry.startsWith(u'[');
        if (colon > 0 && (bracketed || entry.count(u':') == 1)) {
            bool ok = false;
            const int port = entry.mid(colon + 1).toInt(&ok);
            // An unreadable port, as in "[::1]" where the text after the last colon is "1]", keeps
            // the whole entry as the host.
            if (ok) h = {entry.left(colon), port};
        }
        if (h.host.startsWith(u'[') && h.host.endsWith(u']')) h.host = h.host.mid(1, h.host.size() - 2);
        hosts.append(h);
    }
    // When the list holds only commas or blanks, the trimmed text, possibly empty, becomes the
    // single host.
    if (hosts.isEmpty()) hosts.append({dbHost.trimmed(), dbPort});
    return hosts;
}

QString Config::fileText() const
{
    QString text;
    QString section;
    for (const Field& f : kFields) {
        const QString key = QString::fromLatin1(f.key);
        if (const QString s = key.section(u'/', 0, 0); s != section) {
            // A blank line separates sections, with none before the first.
            text += (section.isEmpty() ? QString() : QStringLiteral("\n")) + u'[' + s + QStringLiteral("]\n");
            section = s;
        }
        QString value;
        if (f.text) value = iniQuoted(this->*(f.text));
        else if (f.number) value = QString::number(this->*(f.number));
        else value = this->*(f.flag) ? QStringLiteral("true") : QStringLiteral("false");
        text += key.section(u'/', 1) + u'=' + value + u'\n';
    }
    return text;
}

bool Config::save(const QString& path) const
{
    // Creates the parent directory first, since the save fails without it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Owner-only before any secret is written into it; the old file stays
    // whole until the new one is complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = fileText().toUtf8();
    // False when opening, writing all bytes or committing fails; without a commit the old file is
    // left as it was.
    return file.write(bytes) == bytes.size() && file.commit();
}
