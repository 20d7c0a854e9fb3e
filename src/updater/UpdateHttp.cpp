#include "updater/UpdateHttp.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include "updater/UpdateProduct.h"

QUrl serverListUrl(const QString& updateServer)
{
    QString text = updateServer.trimmed();
    if (text.isEmpty()) return {};
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("http://"));
    QUrl url(text);
    if (!url.isValid() || url.host().isEmpty()) return {};
    if (url.port() == -1) url.setPort(UpdateTexts::kServerListPort);
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    url.setPath(path + QLatin1String(UpdateTexts::kServerListDocument));
    url.setQuery(QStringLiteral("churchcode=common&codeid=") + QLatin1String(UpdateTexts::kChannel));
    return url;
}

UpdateHttp::UpdateHttp(int timeoutMs, QList<QSslCertificate> extraCa)
    : timeoutMs_(timeoutMs), extraCa_(std::move(extraCa)), manager_(std::make_unique<QNetworkAccessManager>())
{
}

UpdateHttp::~UpdateHttp() = default;

QNetworkRequest UpdateHttp::request(const QUrl& url, const char* agent) const
{
    QNetworkRequest r(url);
    r.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agent));
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    r.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    r.setTransferTimeout(timeoutMs_);
    if (!extraCa_.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(extraCa_);
        r.setSslConfiguration(tls);
    }
    return r;
}

bool UpdateHttp::wait(QNetworkReply* reply)
{
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return reply->error() == QNetworkReply::NoError;
}

QByteArray UpdateHttp::serverList(const QUrl& url)
{
    if (!url.isValid()) return {};
    QNetworkRequest r = request(url, UpdateTexts::kServerListAgent);
    r.setRawHeader("Cache-Control", "no-cache");
    r.setRawHeader("Pragma", "no-cache");
    r.setRawHeader("Connection", "keep-alive");
    std::unique_ptr<QNetworkReply> reply(manager_->get(r));
    if (!wait(reply.get())) return {};
    return reply->readAll();
}

std::optional<qint64> UpdateHttp::contentLength(const QUrl& url)
{
    if (!url.isValid()) return std::nullopt;
    std::unique_ptr<QNetworkReply> reply(manager_->head(request(url, UpdateTexts::kDownloadAgent)));
    if (!wait(reply.get())) return std::nullopt;
    bool ok = false;
    const qint64 length = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    if (!ok || length < 0) return std::nullopt;
    return length;
}

bool UpdateHttp::download(const QUrl& url, QIODevice& out, const Progress* progress)
{
    if (!url.isValid() || url.isRelative()) return false;
    std::unique_ptr<QNetworkReply> reply(manager_->get(request(url, UpdateTexts::kDownloadAgent)));
    bool begun = false;
    bool writeFailed = false;
    auto begin = [&](qint64 expected) {
        if (begun) return;
        begun = true;
        if (progress && progress->begin) progress->begin(expected > 0 ? expected : 0);
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        const QByteArray chunk = reply->readAll();
        if (out.write(chunk) != chunk.size()) writeFailed = true;
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&](qint64 received, qint64 total) {
                         // Redirect replies report too; only the final answer counts.
                         if (reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) return;
                         begin(total);
                         if (progress && progress->advance) progress->advance(received);
                     });
    const bool ok = wait(reply.get());
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty() && out.write(rest) != rest.size()) writeFailed = true;
    begin(0);
    return ok && !writeFailed;
}

std::optional<QByteArray> UpdateHttp::fetch(const QUrl& url)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!download(url, buffer)) return std::nullopt;
    return buffer.data();
}
