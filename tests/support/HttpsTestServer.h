#pragma once

// A small real HTTP(S) server on 127.0.0.1 for tests, and a throw-away
// certificate authority made with the openssl command line.
//
//   TestCertificateAuthority ca;                  // QVERIFY2(ca.isValid(), ...)
//   HttpsTestServer server(ca.issueServerIdentity());
//   server.setResponse("/path", 200, body);
//   server.start();                               // server.baseUrl() = https://127.0.0.1:port
//   ... client with ca.certificate() as extra CA ...
//   server.requests()                             // what arrived: method, target, headers, body

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

using HttpHeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct ServerIdentity {
    QSslCertificate certificate;
    QSslKey privateKey;
    bool isNull() const { return certificate.isNull() || privateKey.isNull(); }
};

// A certificate authority whose files live in a temporary folder for the
// lifetime of this object. Keys are P-256 so creating them is quick.
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const QString& commonName = QStringLiteral("Quorinel Test CA"));

    bool isValid() const { return !m_certificate.isNull(); }
    QString errorString() const { return m_error; }
    QSslCertificate certificate() const { return m_certificate; }
    QString certificateFile() const;

    // A server certificate signed by this authority. subjectAltName in openssl's
    // syntax, e.g. "IP:127.0.0.1" or "DNS:localhost,IP:127.0.0.1".
    // A null identity on failure (see errorString()).
    ServerIdentity issueServerIdentity(const QString& subjectAltName = QStringLiteral("IP:127.0.0.1"));

private:
    bool openssl(const QStringList& arguments);

    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QString m_error;
    int m_issued = 0;
};

struct HttpTestRequest {
    QByteArray method;   // "POST"
    QByteArray target;   // as sent: path and query, "/a/b.php?x=1"
    QByteArray version;  // "HTTP/1.1"
    HttpHeaderList headers;  // in the order received, names as sent
    QByteArray body;

    QByteArray path() const;  // target without the query
    // First value of a header, name compared without letter case; null if absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

struct HttpTestResponse {
    int status = 200;
    QByteArray body;
    HttpHeaderList headers;  // extra headers, e.g. {"Content-Type", "text/xml"}
    bool stall = false;      // read the request but never answer (timeouts)
    // Send the head and this many bytes of the body, then hold the rest until
    // resumePaused() (a download caught half-way). Negative: no pause.
    qint64 pauseAfter = -1;
};

// Answers each request from the table of responses and closes the connection.
// Unknown targets get 404. Lives in the test's thread: the client under test
// must run an event loop while it waits (QNetworkAccessManager does).
class HttpsTestServer : public QTcpServer {
    Q_OBJECT
public:
    // HTTPS with the given certificate and key.
    explicit HttpsTestServer(const ServerIdentity& identity, QObject* parent = nullptr);
    // Plain HTTP.
    explicit HttpsTestServer(QObject* parent = nullptr);
    ~HttpsTestServer() override;

    // Listens on 127.0.0.1; port 0 picks a free port.
    bool start(quint16 port = 0);
    QUrl baseUrl() const;  // "https://127.0.0.1:port" (or http)

    // A target with a query is matched exactly first, then by its path alone.
    void setResponse(const QByteArray& target, const HttpTestResponse& response);
    void setResponse(const QByteArray& target, int status, const QByteArray& body,
                     const QByteArray& contentType = QByteArrayLiteral("text/plain"));

    // Sends the rest of every paused answer.
    void resumePaused();

    const std::vector<HttpTestRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Connections whose TLS handshake failed on the server's side.
    int failedHandshakes() const { return m_failedHandshakes; }

signals:
    void requestReceived(const HttpTestRequest& request);
    // An answer was paused half-way (HttpTestResponse::pauseAfter).
    void paused(const QByteArray& target);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    HttpTestResponse responseFor(const QByteArray& target) const;
    void handle(QTcpSocket* socket, QByteArray& buffer);
    void answer(QTcpSocket* socket, const HttpTestRequest& request);

    std::optional<ServerIdentity> m_identity;
    QHash<QByteArray, HttpTestResponse> m_responses;
    std::vector<HttpTestRequest> m_requests;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_paused;  // socket, rest of the body
    int m_failedHandshakes = 0;
};
