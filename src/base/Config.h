#pragma once
// Installation settings: where the database is, the servers the program talks
// to and the keys it trusts. Nothing of this is built into the program: it
// comes from the configuration file, with environment variables on top.
#include <QList>
#include <QString>

// One database server of the host list.
struct DbHost {
    QString host;
    int port = 3306;
    bool operator==(const DbHost&) const = default;
};

struct Config {
    // Database connection. dbHost may list the nodes of a cluster,
    // "node1:3306,node2:3306,node3": a host without a port takes dbPort.
    QString dbHost = QStringLiteral("127.0.0.1");
    int dbPort = 3306;
    QString dbSocket;     // a local socket, used instead of host/port when set
    QString dbName;
    QString dbUser;
    QString dbPassword;
    // Encryption of the database connection: "disabled", "required" (encrypted,
    // server certificate not checked) or "verify-ca" (certificate checked against
    // dbSslCa, or the system's CAs when empty).
    QString dbSslMode = QStringLiteral("disabled");
    QString dbSslCa;
    // A server that stops answering fails the statement after this many seconds
    // (reads and writes), a connection attempt after dbConnectTimeout.
    int dbReadTimeout = 20;
    int dbConnectTimeout = 10;

    // Retired database server and its replacement (offered to the membership
    // program's data source when it still names the retired one).
    QString retiredServerHost;
    QString replacementServerHost;

    QString webServiceHost;   // member-search service, e.g. https://host
    QString webServiceCaFile; // extra CA certificates to trust (optional)
    QString homePageUrl;      // opened from the login dialog
    QString updateServer;     // update server base address
    QString updatePublicKey;  // Ed25519 public key (hex) that signs updates
    QString updateCaFile;     // extra CA certificates the updater trusts (optional)

    // Hash every password this client writes, also on user rows made by the
    // membership program (only where that program accepts hashes).
    bool hashAllPasswords = false;

    QString filePath;         // where this configuration was read from

    // The servers of dbHost in their order; "[::1]:3307" for an IPv6 address.
    QList<DbHost> dbHosts() const;

    // Reads the file (missing file: defaults) and applies the QUORINEL_* environment.
    // Lines are "Key=value" under "[Section]" lines; a value is read as written
    // (',' ';' '#' '=' and '\' included), or, in double quotes, with '\' before
    // '\' and '"' as escapes (see base/IniText.h). Lines starting with ';' or
    // '#' are comments.
    static Config load(const QString& path = defaultPath());
    // The file's text for these values: texts quoted, so that they read back the same.
    QString fileText() const;
    // Writes the file readable by its owner only.
    bool save(const QString& path) const;
    static QString defaultPath();
};
