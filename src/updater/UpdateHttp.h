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

enum class DownloadResult {
    Ok,
    Failed,    // no answer, an error status, or the file could not be written
    TooLarge,  // the server announced or sent more than allowed: stopped there
};

class UpdateHttp {
public:
    // Bytes of this file received so far.
    using Progress = std::function<void(qint64 received)>;

    explicit UpdateHttp(int timeoutMs = 30000, QList<QSslCertificate> extraCa = {});
    ~UpdateHttp();

    // The server-list service's body as received; empty on any failure.
    QByteArray serverList(const QUrl& url);
    // GET url into out, at most maxBytes of it: a reply that announces or
    // sends more is aborted at once, with nothing beyond maxBytes written.
    DownloadResult download(const QUrl& url, QIODevice& out, qint64 maxBytes, const Progress& progress = {});
    // GET url into memory, at most maxBytes; nothing on any failure.
    std::optional<QByteArray> fetch(const QUrl& url, qint64 maxBytes);

private:
    QNetworkRequest request(const QUrl& url, const char* agent) const;
    bool wait(QNetworkReply* reply);

    int m_timeoutMs;
    QList<QSslCertificate> m_extraCa;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
