#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

// One member as the member-search web service lists it.
struct WebMember {
    QString perNum;    // PER_NUM
    QString name;      // NAME
    QString birthday;  // BIRTHDAY
    QString homeTel;   // HOME_TEL
    QString jikbun;    // JIKBUN
    QString singub;    // SINGUB
    QString kyogu;     // KYOGU
    QString guyuk;     // GUYUK

    // The texts in the column order of the pick list's web grid (0 to 7).
    QStringList columns() const;

    bool operator==(const WebMember&) const = default;
};

struct MemberSearchResult {
    bool ok = false;
    QString error;                   // Korean text for a message box when !ok
    std::vector<WebMember> members;  // empty when nothing matched or on error
};

// Client of the member-search web service: an HTTPS form POST whose reply is an
// XML member list, both in CP949. The host is an installation setting.
// search() blocks the caller but keeps the application's windows painting.
class MemberSearchService {
public:
    static constexpr const char* kPath = "/orvalecloudus/SearchPersonName.php";
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};

    // baseUrl: "https://host[:port]"; any path in it is replaced by kPath.
    explicit MemberSearchService(const QUrl& baseUrl);
    ~MemberSearchService();
    MemberSearchService(const MemberSearchService&) = delete;
    MemberSearchService& operator=(const MemberSearchService&) = delete;

    // Whole time allowed for one search, from sending to the last reply byte.
    void setTimeout(std::chrono::milliseconds timeout);
    // Certificate authorities trusted in addition to the system's.
    void addCaCertificates(const QList<QSslCertificate>& certificates);

    MemberSearchResult search(const QString& churchCode, const QString& name);

    // The request body: every value percent-encoded from its CP949 bytes, so a
    // typed name cannot add or change fields. Empty when a value has a
    // character that CP949 cannot carry.
    static std::optional<QByteArray> buildRequestBody(const QString& churchCode,
                                                      const QString& name);
    // Decodes a CP949 reply and reads its member list.
    static MemberSearchResult parseReply(const QByteArray& reply);
    // The eight element names of a member entry, in column order.
    static const QStringList& elementNames();

private:
    QUrl requestUrl() const;

    QUrl m_baseUrl;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
    QList<QSslCertificate> m_extraCaCertificates;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
