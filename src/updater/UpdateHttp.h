#pragma once
// The updater's HTTP(S) client. Calls block the calling thread (the worker)
// while a local event loop runs the transfer. HTTPS verifies the server's
// certificate; redirects are followed but never from https to http.
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The address of the server-list service for an update server given as a
// host ("updates.example.org", port 8080 and plain HTTP) or as an address
// with scheme, port or path ("http://127.0.0.1:18080"). Invalid when empty.
QUrl serverListUrl(const QString& updateServer);

class UpdateHttp {
public:
    struct Progress {
        std::function<void(qint64 expected)> begin;   // size from the reply, 0 when unknown
        std::function<void(qint64 received)> advance; // bytes of this file so far
    };

    explicit UpdateHttp(int timeoutMs = 30000, QList<QSslCertificate> extraCa = {});
    ~UpdateHttp();

    // The server-list service's body as received; empty on any failure.
    QByteArray serverList(const QUrl& url);
    // The size a HEAD request reports; nothing on failure or without a number.
    std::optional<qint64> contentLength(const QUrl& url);
    // GET url into out; false on any failure (out may hold part of the body).
    bool download(const QUrl& url, QIODevice& out, const Progress* progress = nullptr);
    // GET url into memory; nothing on failure.
    std::optional<QByteArray> fetch(const QUrl& url);

private:
    QNetworkRequest request(const QUrl& url, const char* agent) const;
    bool wait(QNetworkReply* reply);

    int timeoutMs_;
    QList<QSslCertificate> extraCa_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};
