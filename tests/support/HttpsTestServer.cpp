#include "support/HttpsTestServer.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslSocket>
#include <QTcpSocket>

#include <memory>

namespace {

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// TestCertificateAuthority

TestCertificateAuthority::TestCertificateAuthority(const QString& commonName)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder: ") + m_dir.errorString();
        return;
    }
    // An own configuration so that the system's openssl.cnf does not matter.
    const QByteArray config = "[req]\n"
                              "distinguished_name = dn\n"
                              "prompt = no\n"
                              "x509_extensions = ca_ext\n"
                              "[dn]\n"
                              "CN = " + commonName.toUtf8() + "\n"
                              "[ca_ext]\n"
                              "basicConstraints = critical, CA:TRUE\n"
                              "keyUsage = critical, keyCertSign, cRLSign\n"
                              "subjectKeyIdentifier = hash\n";
    if (!writeFile(m_dir.filePath("ca.cnf"), config)) {
        m_error = QStringLiteral("cannot write ca.cnf");
        return;
    }
    if (!openssl({"req", "-config", m_dir.filePath("ca.cnf"), "-x509", "-new", "-newkey", "ec", "-pkeyopt",
                  "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-keyout", m_dir.filePath("ca.key"), "-out",
                  certificateFile()}))
        return;
    const auto certificates = QSslCertificate::fromPath(certificateFile(), QSsl::Pem);
    if (certificates.size() != 1) {
        m_error = QStringLiteral("cannot read the CA certificate");
        return;
    }
    m_certificate = certificates.first();
}

QString TestCertificateAuthority::certificateFile() const { return m_dir.filePath("ca.crt"); }

ServerIdentity TestCertificateAuthority::issueServerIdentity(const QString& subjectAltName)
{
    if (!isValid())
        return ServerIdentity();
    const QString stem = m_dir.filePath(QStringLiteral("server%1").arg(++m_issued));
    const QByteArray extensions = "basicConstraints = CA:FALSE\n"
                                  "keyUsage = critical, digitalSignature\n"
                                  "extendedKeyUsage = serverAuth\n"
                                  "subjectKeyIdentifier = hash\n"
                                  "authorityKeyIdentifier = keyid\n"
                                  "subjectAltName = " + subjectAltName.toUtf8() + "\n";
    if (!writeFile(stem + ".ext", extensions)) {
        m_error = QStringLiteral("cannot write ") + stem + ".ext";
        return ServerIdentity();
    }
    if (!openssl({"req", "-config", m_dir.filePath("ca.cnf"), "-new", "-newkey", "ec", "-pkeyopt",
                  "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=Quorinel test server", "-keyout",
                  stem + ".key", "-out", stem + ".csr"}))
        return ServerIdentity();
    if (!openssl({"x509", "-req", "-in", stem + ".csr", "-CA", certificateFile(), "-CAkey", m_dir.filePath("ca.key"),
                  "-set_serial", QString::number(1000 + m_issued), "-days", "2", "-extfile", stem + ".ext", "-out",
                  stem + ".crt"}))
        return ServerIdentity();

    ServerIdentity identity;
    identity.certificate = QSslCertificate(readFile(stem + ".crt"), QSsl::Pem);
    identity.privateKey = QSslKey(readFile(stem + ".key"), QSsl::Ec, QSsl::Pem);
    if (identity.isNull()) m_error = QStringLiteral("cannot read the server certificate or key ") + stem;
    return identity;
}

bool TestCertificateAuthority::openssl(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    const bool finished = process.waitForFinished(60000);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    m_error = QStringLiteral("openssl %1 failed: %2 %3")
                  .arg(arguments.join(' '), process.errorString(), QString::fromLocal8Bit(process.readAll()));
    return false;
}

// ---------------------------------------------------------------------------
// HttpTestRequest

QByteArray HttpTestRequest::path() const
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray HttpTestRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool HttpTestRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// HttpsTestServer

HttpsTestServer::HttpsTestServer(const ServerIdentity& identity, QObject* parent)
    : QTcpServer(parent), m_identity(identity)
{
}

HttpsTestServer::HttpsTestServer(QObject* parent) : QTcpServer(parent) {}

HttpsTestServer::~HttpsTestServer() = default;

bool HttpsTestServer::start(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

QUrl HttpsTestServer::baseUrl() const
{
    QUrl url;
    url.setScheme(m_identity ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(serverPort());
    return url;
}

void HttpsTestServer::setResponse(const QByteArray& target, const HttpTestResponse& response)
{
    m_responses.insert(target, response);
}

void HttpsTestServer::setResponse(const QByteArray& target, int status, const QByteArray& body,
                                  const QByteArray& contentType)
{
    HttpTestResponse response;
    response.status = status;
    response.body = body;
    response.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    setResponse(target, response);
}

void HttpsTestServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket* socket = m_identity ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    auto buffer = std::make_shared<QByteArray>();
    auto closed = std::make_shared<bool>(false);
    auto finish = [this, socket, closed] {
        if (*closed)
            return;
        *closed = true;
        auto* tls = qobject_cast<QSslSocket*>(socket);
        if (tls && !tls->isEncrypted()) ++m_failedHandshakes;
        socket->deleteLater();
    };
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] { handle(socket, *buffer); });
    connect(socket, &QTcpSocket::disconnected, this, finish);
    connect(socket, &QTcpSocket::errorOccurred, this, finish);

    if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
        tls->setLocalCertificate(m_identity->certificate);
        tls->setPrivateKey(m_identity->privateKey);
        tls->setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->startServerEncryption();
    }
}

void HttpsTestServer::handle(QTcpSocket* socket, QByteArray& buffer)
{
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    HttpTestRequest request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() == 3) {
        request.method = requestLine[0];
        request.target = requestLine[1];
        request.version = requestLine[2];
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    const qsizetype bodyStart = headerEnd + 4;
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (buffer.size() - bodyStart < length)
        return;  // wait for the rest of the body
    request.body = buffer.mid(bodyStart, length);
    buffer.clear();
    // One request per connection: later bytes are ignored.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    m_requests.push_back(request);
    emit requestReceived(request);
    answer(socket, request);
}

HttpTestResponse HttpsTestServer::responseFor(const QByteArray& target) const
{
    if (auto it = m_responses.constFind(target); it != m_responses.constEnd()) return *it;
    const qsizetype query = target.indexOf('?');
    if (query >= 0) {
        if (auto it = m_responses.constFind(target.left(query)); it != m_responses.constEnd()) return *it;
    }
    HttpTestResponse notFound;
    notFound.status = 404;
    notFound.body = "Not Found";
    notFound.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/plain")});
    return notFound;
}

void HttpsTestServer::answer(QTcpSocket* socket, const HttpTestRequest& request)
{
    const HttpTestResponse response = responseFor(request.target);
    if (response.stall)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                     + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (request.method != "HEAD" && response.pauseAfter >= 0 && response.pauseAfter < response.body.size()) {
        socket->write(out + response.body.left(response.pauseAfter));
        m_paused.append({QPointer<QTcpSocket>(socket), response.body.mid(response.pauseAfter)});
        emit paused(request.target);
        return;
    }
    if (request.method != "HEAD")
        out += response.body;
    socket->write(out);
    socket->disconnectFromHost();  // sends what is buffered first
}

void HttpsTestServer::resumePaused()
{
    for (const auto& [socket, rest] : std::as_const(m_paused)) {
        if (!socket)
            continue;  // the client gave up
        socket->write(rest);
        socket->disconnectFromHost();
    }
    m_paused.clear();
}
