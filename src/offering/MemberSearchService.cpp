#include "offering/MemberSearchService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>
#include <QXmlStreamReader>

#include <array>

namespace {

// ICU's "windows-949" is the Korean Windows code page (EUC-KR plus the extra
// syllables such as 똠). Qt's "CP949" maps to IBM-949 and garbles; strict
// "EUC-KR" loses the extra syllables.
constexpr const char* kCodec = "windows-949";

// The fields of WebMember in the order of elementNames().
constexpr std::array<QString WebMember::*, 8> kFields = {
    &WebMember::perNum, &WebMember::name,   &WebMember::birthday, &WebMember::homeTel,
    &WebMember::jikbun, &WebMember::singub, &WebMember::kyogu,    &WebMember::guyuk};

MemberSearchResult failure(const QString& error)
{
    MemberSearchResult result;
    result.error = error;
    return result;
}

std::optional<QByteArray> formValue(const QString& value)
{
    QStringEncoder encoder(kCodec, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(value);
    if (!encoder.isValid() || encoder.hasError())
        return std::nullopt;
    return bytes.toPercentEncoding();
}

QString xmlError(const QXmlStreamReader& xml)
{
    return QStringLiteral("교인 검색 서버의 응답을 읽을 수 없습니다.\n"
                          "XML 형식 오류: %1 (%2행 %3열)")
        .arg(xml.errorString())
        .arg(xml.lineNumber())
        .arg(xml.columnNumber());
}

// Reads the member element the reader stands on. Unknown child elements are
// skipped. Returns the first of the eight element names that is missing, or an
// empty text when all are present (or the XML itself is broken).
QString readMember(QXmlStreamReader& xml, WebMember& member)
{
    std::array<bool, kFields.size()> seen{};
    while (xml.readNextStartElement()) {
        const qsizetype index = MemberSearchService::elementNames().indexOf(xml.name());
        if (index < 0) {
            xml.skipCurrentElement();
            continue;
        }
        member.*kFields[index] = xml.readElementText();
        seen[index] = true;
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i])
            return MemberSearchService::elementNames().at(qsizetype(i));
    }
    return {};
}

}  // namespace

QStringList WebMember::columns() const
{
    QStringList texts;
    for (auto field : kFields)
        texts << this->*field;
    return texts;
}

MemberSearchService::MemberSearchService(const QUrl& baseUrl) : m_baseUrl(baseUrl) {}

MemberSearchService::~MemberSearchService() = default;

void MemberSearchService::setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

void MemberSearchService::addCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_extraCaCertificates += certificates;
}

const QStringList& MemberSearchService::elementNames()
{
    static const QStringList names = {
        QStringLiteral("PER_NUM"), QStringLiteral("NAME"),   QStringLiteral("BIRTHDAY"),
        QStringLiteral("HOME_TEL"), QStringLiteral("JIKBUN"), QStringLiteral("SINGUB"),
        QStringLiteral("KYOGU"),   QStringLiteral("GUYUK")};
    return names;
}

std::optional<QByteArray> MemberSearchService::buildRequestBody(const QString& churchCode,
                                                                const QString& name)
{
    const auto church = formValue(churchCode);
    const auto person = formValue(name);
    if (!church || !person)
        return std::nullopt;
    return "churchcode=" + *church + "&personname=" + *person + "&gbcode=0\r\n";
}

MemberSearchResult MemberSearchService::parseReply(const QByteArray& reply)
{
    // Stateless: a reply cut inside a character is an error, not a wait for more.
    QStringDecoder decoder(kCodec, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(reply);
    if (!decoder.isValid() || decoder.hasError())
        return failure(QStringLiteral("교인 검색 서버의 응답에 한글 코드(CP949)로 읽을 수 없는 "
                                      "글자가 있습니다."));

    // The text is already decoded, so the reader ignores the declared encoding.
    // Blank lines before the declaration (a stray newline from the server's
    // script) would make the declaration invalid; they carry nothing.
    QXmlStreamReader xml(text.trimmed());
    if (!xml.readNextStartElement())
        return failure(xmlError(xml));
    if (xml.name() != QLatin1String("result"))
        return failure(QStringLiteral("교인 검색 서버의 응답 형식이 올바르지 않습니다.\n"
                                      "최상위 요소가 result가 아니라 %1입니다.")
                           .arg(xml.name()));

    MemberSearchResult result;
    while (xml.readNextStartElement()) {
        WebMember member;
        const QString missing = readMember(xml, member);
        if (xml.hasError())
            break;
        if (!missing.isEmpty())
            return failure(QStringLiteral("교인 검색 서버의 응답이 올바르지 않습니다.\n"
                                          "%1번째 교인에 %2 항목이 없습니다.")
                               .arg(result.members.size() + 1)
                               .arg(missing));
        result.members.push_back(std::move(member));
    }
    // Read to the end so that anything broken after the list is noticed too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return failure(xmlError(xml));

    result.ok = true;
    return result;
}

QUrl MemberSearchService::requestUrl() const
{
    QUrl url = m_baseUrl;
    url.setPath(QString::fromLatin1(kPath));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

MemberSearchResult MemberSearchService::search(const QString& churchCode, const QString& name)
{
    const QUrl url = requestUrl();
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return failure(QStringLiteral("교인 검색 서버 주소가 올바르지 않습니다: \"%1\"\n"
                                      "https:// 로 시작하는 주소를 설정해 주십시오.")
                           .arg(m_baseUrl.toString()));
    const auto body = buildRequestBody(churchCode, name);
    if (!body)
        return failure(QStringLiteral("검색할 이름에 한글 코드(CP949)로 보낼 수 없는 글자가 "
                                      "있습니다.\n이름을 확인해 주십시오."));

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    request.setRawHeader("Accept", "text/html, */*");
    // A plain HTTP/1.1 form post, the same on every server.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_extraCaCertificates.isEmpty()) {
        // Adding certificates stops the on-demand loading of the system's
        // authorities, so list those explicitly.
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + m_extraCaCertificates);
    }
    request.setSslConfiguration(tls);

    if (!m_network) m_network = std::make_unique<QNetworkAccessManager>();
    std::unique_ptr<QNetworkReply> reply(m_network->post(request, *body));

    QStringList tlsErrors;
    bool timedOut = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, &loop,
                     [&tlsErrors](const QList<QSslError>& errors) {
                         for (const QSslError& error : errors)
                             tlsErrors << error.errorString();
                     });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(m_timeout);
    // Painting and timers go on; typing and clicks wait until the reply is in,
    // so the search cannot be started a second time meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    if (timedOut)
        return failure(QStringLiteral("교인 검색 서버가 %1초 안에 응답하지 않았습니다.\n"
                                      "잠시 후 다시 검색해 주십시오.")
                           .arg(double(m_timeout.count()) / 1000.0));
    if (reply->error() == QNetworkReply::SslHandshakeFailedError) {
        QString details = reply->errorString();
        for (const QString& error : tlsErrors) {
            if (!details.contains(error))
                details += QLatin1Char('\n') + error;
        }
        return failure(QStringLiteral("교인 검색 서버의 보안 인증서를 확인할 수 없어 연결하지 "
                                      "않았습니다.\n%1")
                           .arg(details));
    }
    if (reply->error() != QNetworkReply::NoError)
        return failure(QStringLiteral("교인 검색 서버와 통신하지 못했습니다.\n%1")
                           .arg(reply->errorString()));
    return parseReply(reply->readAll());
}
