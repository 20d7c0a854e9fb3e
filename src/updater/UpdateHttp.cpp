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
    : m_timeoutMs(timeoutMs), m_extraCa(std::move(extraCa)), m_manager(std::make_unique<QNetworkAccessManager>())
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
    r.setTransferTimeout(m_timeoutMs);
    if (!m_extraCa.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_extraCa);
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
    std::unique_ptr<QNetworkReply> reply(m_manager->get(r));
    if (!wait(reply.get())) return {};
    return reply->readAll();
}

DownloadResult UpdateHttp::download(const QUrl& url, QIODevice& out, qint64 maxBytes, const Progress& progress)
{
    if (!url.isValid() || url.isRelative()) return DownloadResult::Failed;
    std::unique_ptr<QNetworkReply> reply(m_manager->get(request(url, UpdateTexts::kDownloadAgent)));
    // Redirect replies report too; only the final answer counts.
    auto isRedirect = [&] { return reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid(); };
    qint64 written = 0;
    bool writeFailed = false;
    bool tooLarge = false;
    auto stopTooLarge = [&] {
        tooLarge = true;
        reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!isRedirect() && announced.isValid() && announced.toLongLong() > maxBytes) stopTooLarge();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        if (tooLarge || writeFailed) return;
        const QByteArray chunk = reply->readAll();
        if (written + chunk.size() > maxBytes) return stopTooLarge();
        if (out.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        written += chunk.size();
        if (progress) progress(written);
    });
    const bool ok = wait(reply.get());
    if (tooLarge) return DownloadResult::TooLarge;
    const QByteArray rest = reply->readAll();
    if (written + rest.size() > maxBytes) return DownloadResult::TooLarge;
    if (!rest.isEmpty()) {
        if (out.write(rest) != rest.size()) writeFailed = true;
        written += rest.size();
        if (progress) progress(written);
    }
    return ok && !writeFailed ? DownloadResult::Ok : DownloadResult::Failed;
}

std::optional<QByteArray> UpdateHttp::fetch(const QUrl& url, qint64 maxBytes)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (download(url, buffer, maxBytes) != DownloadResult::Ok) return std::nullopt;
    return buffer.data();
}
