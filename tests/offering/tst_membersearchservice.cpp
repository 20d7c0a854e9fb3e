// The member-search web service client against a real HTTPS server on
// 127.0.0.1 with a certificate authority made for the test run.

#include "offering/MemberSearchService.h"
#include "support/HttpsTestServer.h"

#include <QStringEncoder>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A reply with the declared encoding and an empty result element; parsed, it gives ok with no
// members, as the "no match" rows of parseReply and searchReplies show.
const QByteArray kNoMatch = "<?xml version='1.0' encoding='euc-kr'?><result></result>";
// The one target the service posts to. searchUsesOnlyTheHostOfTheBaseAddress shows that any path
// or query in the base address is replaced by it, so every test server answers under this path
// only.
const QByteArray kPath = "/orvalecloudus/SearchPersonName.php";

// Turns test text into the bytes the server would send, through the Windows code page codec, so
// fixtures hold real CP949 bytes without being written out in hex.
QByteArray cp949(const QString& text)
{
    QStringEncoder encoder("windows-949");
    return encoder.encode(text);
}

// One member entry; the values are given as CP949 bytes.
QByteArray entry(const QList<QByteArray>& values, const QByteArray& tag = "PERSON")
{
    // The eight element names in the column order of WebMember::columns(), as hongColumns lists
    // them; values[i] is written under names[i].
    static const QList<QByteArray> names = {"PER_NUM", "NAME",   "BIRTHDAY", "HOME_TEL",
                                            "JIKBUN",  "SINGUB", "KYOGU",    "GUYUK"};
    QByteArray xml = "<" + tag + ">";
    // Stops at the shorter of the two lists, so a short values list leaves out the trailing
    // elements (noGuyuk relies on this to drop GUYUK) and values past the eighth are ignored.
    // Values are appended unescaped, so rows that hold "&amp;" or "<b>" reach the parser exactly
    // as written.
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
        xml += "<" + names[i] + ">" + values[i] + "</" + names[i] + ">";
    return xml + "</" + tag + ">";
}

// Wraps entries in the result root under the euc-kr declaration; with no entries it gives the same
// bytes as kNoMatch.
QByteArray reply(const QByteArray& entries)
{
    return "<?xml version='1.0' encoding='euc-kr'?><result>" + entries + "</result>";
}

// 김똠햏 in CP949 written out byte by byte: 똠 (8C 63) and 햏 (C1 64) exist only
// in the Windows code page, not in strict EUC-KR.
const QByteArray kKimTtomHaeng = "\xB1\xE8\x8C\x63\xC1\x64";

// Raw CP949 bytes for one full member. hongColumns holds the decoded text the parser must return
// for them, position by position, so the two lists change together.
QList<QByteArray> hongValues()
{
    return {"1024", cp949("홍길동"), "1960-03-01", "02-123-4567",
            cp949("집사"), cp949("세례"), cp949("1교구"), cp949("3구역")};
}

QStringList hongColumns()
{
    return {"1024", "홍길동", "1960-03-01", "02-123-4567", "집사", "세례", "1교구", "3구역"};
}

// Flattens each member to its columns() list, so whole results can be compared with QCOMPARE
// against plain string lists.
QList<QStringList> columnsOf(const std::vector<WebMember>& members)
{
    QList<QStringList> rows;
    for (const WebMember& member : members)
        rows << member.columns();
    return rows;
}

}  // namespace

// Every HTTPS test shares one test authority and one server identity made in initTestCase, but
// starts its own server, so the request log of one test never shows up in another.
class MemberSearchServiceTest : public QObject {
    Q_OBJECT

private:
    // Ends the whole run with qFatal when the listener cannot start, because no HTTPS test could
    // pass without it.
    std::unique_ptr<HttpsTestServer> startServer(const ServerIdentity& identity)
    {
        auto server = std::make_unique<HttpsTestServer>(identity);
        if (!server->start())
            qFatal("test server does not listen: %s", qPrintable(server->errorString()));
        return server;
    }

    // Trusts the test authority in addition to whatever the service already trusts; tests that
    // expect a refusal build the service without this call or with another authority.
    std::unique_ptr<MemberSearchService> serviceFor(const QUrl& baseUrl)
    {
        auto service = std::make_unique<MemberSearchService>(baseUrl);
        service->addCaCertificates({m_ca->certificate()});
        return service;
    }

    // Made once per run; its certificate is what serviceFor adds to each service.
    std::unique_ptr<TestCertificateAuthority> m_ca;
    ServerIdentity m_identity;

private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<TestCertificateAuthority>();
        QVERIFY2(m_ca->isValid(), qPrintable(m_ca->errorString()));
        m_identity = m_ca->issueServerIdentity(QStringLiteral("IP:127.0.0.1"));
        QVERIFY2(!m_identity.isNull(), qPrintable(m_ca->errorString()));
    }

    // --- request body -------------------------------------------------------

    void requestBody_data()
    {
        // Each expected body is form-encoded with the three fields in a fixed order, churchcode,
        // personname, gbcode=0, and ends in CR LF; field values appear as percent-encoded CP949
        // bytes.
        QTest::addColumn<QString>("churchCode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("hangul name") << "C0001" << "홍길동"
            << QByteArray("churchcode=C0001&personname=%C8%AB%B1%E6%B5%BF&gbcode=0\r\n");
        // The second bytes of 똠 and 햏 are the ASCII letters c and d.
        QTest::newRow("syllables only in CP949") << "C0001" << "김똠햏"
            << QByteArray("churchcode=C0001&personname=%B1%E8%8Cc%C1d&gbcode=0\r\n");
        // The ampersand and equals sign inside the name are percent-encoded, so the name stays one
        // field and the only gbcode sent is the fixed one.
        QTest::newRow("name cannot add fields") << "C0001" << "김&gbcode=1"
            << QByteArray("churchcode=C0001&personname=%B1%E8%26gbcode%3D1&gbcode=0\r\n");
        // A blank is written %20, not "+", and a literal plus becomes %2B; leading and trailing
        // blanks are kept, not trimmed.
        QTest::newRow("blanks and plus kept") << "C0001" << " 이 + "
            << QByteArray("churchcode=C0001&personname=%20%C0%CC%20%2B%20&gbcode=0\r\n");
        // CR and LF inside the name are encoded, so the raw CR LF at the end stays the only line
        // break in the body.
        QTest::newRow("line break in name") << "C0001" << "김\r\n"
            << QByteArray("churchcode=C0001&personname=%B1%E8%0D%0A&gbcode=0\r\n");
        // The church code goes through the same escaping as the name.
        QTest::newRow("church code encoded too") << "a&b=c" << "박"
            << QByteArray("churchcode=a%26b%3Dc&personname=%B9%DA&gbcode=0\r\n");
        // An empty name still sends the personname field, with nothing after the equals sign.
        QTest::newRow("empty name") << "C0001" << ""
            << QByteArray("churchcode=C0001&personname=&gbcode=0\r\n");
    }

    void requestBody()
    {
        QFETCH(QString, churchCode);
        QFETCH(QString, name);
        QFETCH(QByteArray, body);
        // A static builder that needs no service; it returns an empty optional only when a field
        // cannot be encoded.
        const auto built = MemberSearchService::buildRequestBody(churchCode, name);
        QVERIFY(built.has_value());
        QCOMPARE(*built, body);
    }

    void requestBodyRefusesCharactersOutsideCp949()
    {
        // A character outside the code page refuses the whole body; the second call shows the
        // church code is checked as well, not only the name.
        QVERIFY(!MemberSearchService::buildRequestBody("C0001", "김\U0001F600").has_value());
        QVERIFY(!MemberSearchService::buildRequestBody("C\u00E9", "김").has_value());
        // Greek letters and full-width forms are part of the code page.
        QVERIFY(MemberSearchService::buildRequestBody("C0001", "Ωα１").has_value());
    }

    // --- reply parsing ------------------------------------------------------

    void parseReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<QStringList>>("members");

        // An empty result element is success with no members, not an error.
        QTest::newRow("no match") << kNoMatch << QList<QStringList>();
        QTest::newRow("one member") << reply(entry(hongValues())) << QList<QStringList>{hongColumns()};
        // These syllables exist only in the Windows code page, so decoding them correctly shows
        // the reply is read as CP949 even though it declares euc-kr.
        QTest::newRow("CP949-only syllables")
            << reply(entry({"7", kKimTtomHaeng, "", "", "", "", "", ""}))
            << QList<QStringList>{{"7", "김똠햏", "", "", "", "", "", ""}};

        // Entry names vary, elements come in any order, unknown ones are
        // skipped, empty elements count as present, whitespace between
        // elements is layout.
        const QByteArray loose =
            "<?xml version='1.0' encoding='euc-kr'?>\n<result>\n"
            "  <row>\n    <GUYUK>" + cp949("5구역") + "</GUYUK><KYOGU>" + cp949("2교구") +
            "</KYOGU>\n    <SINGUB>" + cp949("입교") + "</SINGUB><JIKBUN>" + cp949("권사") +
            "</JIKBUN><EXTRA><X>1</X></EXTRA><HOME_TEL/><BIRTHDAY>1971-12-31</BIRTHDAY>"
            "<NAME>" + cp949("이영희") + "</NAME><PER_NUM>88</PER_NUM>\n  </row>\n"
            "  " + entry(hongValues(), "other") + "\n</result>\n";
        // The first entry is named row and the second other, so entries are found by their place
        // under result, not by tag name; the self-closing HOME_TEL yields an empty column.
        QTest::newRow("loose layout, two members")
            << loose
            << QList<QStringList>{{"88", "이영희", "1971-12-31", "", "권사", "입교", "2교구", "5구역"},
                                  hongColumns()};
        // Line breaks before the declaration and after the root are accepted.
        QTest::newRow("blank lines before the declaration")
            << "\r\n\n" + reply(entry(hongValues())) + "\r\n" << QList<QStringList>{hongColumns()};
        // Entity references in text are decoded into the characters they stand for.
        QTest::newRow("escaped text")
            << reply(entry({"9", "A&amp;B &lt;1&gt;", "", "", "", "", "", ""}))
            << QList<QStringList>{{"9", "A&B <1>", "", "", "", "", "", ""}};
    }

    void parseReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QList<QStringList>, members);
        // Static, so reply parsing is tested without a network; on success ok is set and error
        // stays empty.
        const MemberSearchResult result = MemberSearchService::parseReply(reply);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(result.error.isEmpty());
        QCOMPARE(columnsOf(result.members), members);
    }

    void parseReplyErrors_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("errorPart");

        // Every malformed document, whatever its fault, reports text that contains this part.
        const QString xmlError = "XML 형식 오류";
        QTest::newRow("not XML") << QByteArray("Warning: database connection failed") << xmlError;
        QTest::newRow("empty reply") << QByteArray() << xmlError;
        // A document that ends before its elements are closed.
        QTest::newRow("cut off") << QByteArray("<?xml version='1.0'?><result><m><PER_NUM>1</PER_NUM>")
                                 << xmlError;
        // A second root after result is a format error, not ignored trailing text.
        QTest::newRow("text after the list") << reply(entry(hongValues())) + "<result/>" << xmlError;
        // A child element inside a known value is a format error, unlike the child of the unknown
        // EXTRA element in the loose reply, which is skipped.
        QTest::newRow("element inside a value")
            << reply(entry({"1", "<b>x</b>", "", "", "", "", "", ""})) << xmlError;

        QList<QByteArray> noGuyuk = hongValues();
        noGuyuk.removeLast();
        // Members are counted from 1 in the message, which also names the missing element.
        QTest::newRow("member without GUYUK") << reply(entry(noGuyuk)) << "1번째 교인에 GUYUK 항목이 없습니다";
        // The first entry is complete, so the count in the message points at the second one.
        QTest::newRow("second member without NAME")
            << reply(entry(hongValues()) + "<m><PER_NUM>2</PER_NUM><BIRTHDAY/><HOME_TEL/><JIKBUN/>"
                                           "<SINGUB/><KYOGU/><GUYUK/></m>")
            << "2번째 교인에 NAME 항목이 없습니다";
        // An entry with no elements reports PER_NUM, the first of the eight names.
        QTest::newRow("empty member entry") << reply("<m/>") << "PER_NUM 항목이 없습니다";
        // Well-formed XML under any root other than result is refused.
        QTest::newRow("other root") << QByteArray("<html><body>Not here</body></html>") << "최상위 요소";
        // A byte sequence the code page cannot decode is reported as an unreadable character.
        QTest::newRow("bytes that are not CP949")
            << reply(entry({"1", "\x81\x20", "", "", "", "", "", ""})) << "읽을 수 없는 글자";
        // The text is cut short and then ends in a lone lead byte; the decoding error is what is
        // expected here, not the XML error.
        QTest::newRow("cut inside a character") << reply(entry(hongValues())).left(60) + "\xB1"
                                                << "읽을 수 없는 글자";
    }

    void parseReplyErrors()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, errorPart);
        const MemberSearchResult result = MemberSearchService::parseReply(reply);
        // On any failure the member list is empty; no partial list is returned.
        QVERIFY(!result.ok);
        QVERIFY(result.members.empty());
        QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
    }

    // --- over HTTPS ---------------------------------------------------------

    void searchPostsFormAndReadsMembers()
    {
        auto server = startServer(m_identity);
        // Two entries, the first with the syllables found only in the code page, served with an
        // euc-kr content type.
        server->setResponse(kPath, 200,
                            reply(entry({"31", kKimTtomHaeng, "1955-05-05", "031-000-1111",
                                         cp949("권사"), cp949("세례"), cp949("1교구"),
                                         cp949("3구역")})
                                  + entry(hongValues())),
                            "text/xml; charset=euc-kr");
        auto service = serviceFor(server->baseUrl());

        // search blocks until the reply is parsed or fails and returns the result directly.
        const MemberSearchResult result = service->search("C0001", "김똠햏");

        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(columnsOf(result.members),
                 (QList<QStringList>{{"31", "김똠햏", "1955-05-05", "031-000-1111", "권사", "세례",
                                      "1교구", "3구역"},
                                     hongColumns()}));
        // Members keep the order of the reply, and the named fields agree with the columns.
        QCOMPARE(result.members.front().perNum, QStringLiteral("31"));
        QCOMPARE(result.members.front().name, QStringLiteral("김똠햏"));

        // Exactly one request reaches the server, so the service does not retry or send a second
        // request.
        QCOMPARE(server->requests().size(), size_t(1));
        const HttpTestRequest& request = server->requests().front();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, kPath);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // The User-Agent and Accept headers are compared byte for byte with fixed values.
        QCOMPARE(request.header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        QCOMPARE(request.header("Accept"), QByteArray("text/html, */*"));
        // The Host header carries the port as well as the address.
        QCOMPARE(request.header("Host"), QByteArray("127.0.0.1:" + QByteArray::number(server->serverPort())));
        const QByteArray body = "churchcode=C0001&personname=%B1%E8%8Cc%C1d&gbcode=0\r\n";
        QCOMPARE(request.body, body);
        // Content-Length counts the whole body, including the closing CR LF.
        QCOMPARE(request.header("Content-Length"), QByteArray::number(body.size()));
    }

    // The base address carries its own path and query; neither may appear in the request target.
    void searchUsesOnlyTheHostOfTheBaseAddress()
    {
        auto server = startServer(m_identity);
        server->setResponse(kPath, 200, kNoMatch);
        QUrl base = server->baseUrl();
        base.setPath("/somewhere/else");
        base.setQuery("x=1");

        const MemberSearchResult result = serviceFor(base)->search("C0001", "박");

        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(server->requests().size(), size_t(1));
        QCOMPARE(server->requests().front().target, kPath);
    }

    void searchReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("memberCount");
        QTest::addColumn<QStringList>("errorParts");

        QTest::newRow("no match") << 200 << kNoMatch << true << 0 << QStringList();
        QTest::newRow("one match") << 200 << reply(entry(hongValues())) << true << 1 << QStringList();
        QTest::newRow("malformed XML") << 200 << QByteArray("<result><m>") << false << 0
                                       << QStringList{"XML 형식 오류"};
        QList<QByteArray> noKyogu = hongValues();
        // Blanks KYOGU in a copy of the values, so the replace below removes only the empty KYOGU
        // pair of the second entry and leaves the first entry whole.
        noKyogu[6] = "";
        QByteArray missing = reply(entry(hongValues()) + entry(noKyogu));
        missing.replace("<KYOGU></KYOGU>", "");
        QTest::newRow("missing element") << 200 << missing << false << 0
                                         << QStringList{"2번째 교인에 KYOGU 항목이 없습니다"};
        // An HTTP error status is reported with the general communication message and the status
        // reason, and the body is not parsed.
        QTest::newRow("server error") << 500 << QByteArray("oops") << false << 0
                                      << QStringList{"교인 검색 서버와 통신하지 못했습니다",
                                                     "Internal Server Error"};
    }

    void searchReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(int, memberCount);
        QFETCH(QStringList, errorParts);

        auto server = startServer(m_identity);
        // The content type names no charset here, so decoding does not depend on that header.
        server->setResponse(kPath, status, body, "text/xml");
        const MemberSearchResult result = serviceFor(server->baseUrl())->search("C0001", "홍");

        QCOMPARE(result.ok, ok);
        QCOMPARE(int(result.members.size()), memberCount);
        // Error text is empty exactly when the search succeeds.
        QCOMPARE(result.error.isEmpty(), ok);
        for (const QString& part : errorParts)
            QVERIFY2(result.error.contains(part), qPrintable(result.error));
        // One request per case, the failing ones included.
        QCOMPARE(server->requests().size(), size_t(1));
    }

    void refusesServerSignedByUnknownAuthority()
    {
        // A second authority the service does not know; the server certificate below chains only
        // to it.
        TestCertificateAuthority otherCa(QStringLiteral("Unknown CA"));
        QVERIFY2(otherCa.isValid(), qPrintable(otherCa.errorString()));
        const ServerIdentity foreign = otherCa.issueServerIdentity(QStringLiteral("IP:127.0.0.1"));
        QVERIFY2(!foreign.isNull(), qPrintable(otherCa.errorString()));
        auto server = startServer(foreign);
        server->setResponse(kPath, 200, reply(entry(hongValues())));

        const MemberSearchResult refused = serviceFor(server->baseUrl())->search("C0001", "홍");

        QVERIFY(!refused.ok);
        QVERIFY(refused.members.empty());
        QVERIFY2(refused.error.contains("보안 인증서를 확인할 수 없어"), qPrintable(refused.error));
        // The error also carries the TLS library's own reason, matched without regard to case.
        QVERIFY2(refused.error.contains("SSL", Qt::CaseInsensitive), qPrintable(refused.error));
        // The handshake fails before any HTTP request, so the server records none.
        QVERIFY(server->requests().empty());
        // The server counts the failed handshake on its own side, possibly after search has
        // returned, so the check waits with QTRY.
        QTRY_VERIFY(server->failedHandshakes() > 0);

        // The same server is accepted once its authority is trusted, so the
        // refusal above came from the certificate check.
        MemberSearchService trusting(server->baseUrl());
        trusting.addCaCertificates({otherCa.certificate()});
        const MemberSearchResult accepted = trusting.search("C0001", "홍");
        QVERIFY2(accepted.ok, qPrintable(accepted.error));
        QCOMPARE(accepted.members.size(), size_t(1));
    }

    void refusesCertificateForAnotherHost()
    {
        // Signed by the trusted test authority, but for a DNS name, so only the host check can
        // refuse it.
        const ServerIdentity wrongHost = m_ca->issueServerIdentity(QStringLiteral("DNS:members.example"));
        QVERIFY2(!wrongHost.isNull(), qPrintable(m_ca->errorString()));
        auto server = startServer(wrongHost);
        server->setResponse(kPath, 200, reply(entry(hongValues())));

        const MemberSearchResult result = serviceFor(server->baseUrl())->search("C0001", "홍");

        QVERIFY(!result.ok);
        QVERIFY(result.members.empty());
        QVERIFY2(result.error.contains("보안 인증서를 확인할 수 없어"), qPrintable(result.error));
        QVERIFY(server->requests().empty());
    }

    void systemAuthoritiesAloneDoNotTrustTheTestServer()
    {
        auto server = startServer(m_identity);
        server->setResponse(kPath, 200, kNoMatch);
        // Without addCaCertificates the service has only the authorities it starts with, and the
        // test authority is not among them.
        MemberSearchService service(server->baseUrl());  // no extra authority

        const MemberSearchResult result = service.search("C0001", "홍");

        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains("보안 인증서를 확인할 수 없어"), qPrintable(result.error));
        QVERIFY(server->requests().empty());
    }

    void timesOutWhenTheServerDoesNotAnswer()
    {
        auto server = startServer(m_identity);
        HttpTestResponse silence;
        // The server reads the request and never answers.
        silence.stall = true;
        server->setResponse(kPath, silence);
        auto service = serviceFor(server->baseUrl());
        // The timeout message quotes this duration in seconds.
        service->setTimeout(1s);

        const MemberSearchResult result = service->search("C0001", "홍");

        QVERIFY(!result.ok);
        QVERIFY(result.members.empty());
        QVERIFY2(result.error.contains("1초 안에 응답하지 않았습니다"), qPrintable(result.error));
        QCOMPARE(server->requests().size(), size_t(1));  // sent, never answered
    }

    void reportsRefusedConnection()
    {
        // Listens on a free port and closes again right away, so connecting to that port is
        // refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();

        const MemberSearchResult result =
            serviceFor(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port)))->search("C0001", "홍");

        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains("교인 검색 서버와 통신하지 못했습니다"), qPrintable(result.error));
        // The message also passes on the socket's own refusal reason.
        QVERIFY2(result.error.contains("refused", Qt::CaseInsensitive), qPrintable(result.error));
    }

    void refusesAddressesOtherThanHttps_data()
    {
        QTest::addColumn<QString>("address");
        // The %1 placeholders are filled with the port of a live server, so a request sent by
        // mistake would be recorded.
        QTest::newRow("plain http") << "http://127.0.0.1:%1";
        QTest::newRow("no scheme") << "127.0.0.1:%1";
        QTest::newRow("empty") << "";
    }

    void refusesAddressesOtherThanHttps()
    {
        QFETCH(QString, address);
        // A live server that listens on the port used in the address and answers the path.
        HttpsTestServer plain;
        QVERIFY(plain.start());
        plain.setResponse(kPath, 200, kNoMatch);
        // Only addresses with a placeholder get the port; the empty address stays empty.
        const QUrl url(address.contains("%1") ? address.arg(plain.serverPort()) : address);

        const MemberSearchResult result = serviceFor(url)->search("C0001", "홍");

        QVERIFY(!result.ok);
        // The message names the scheme that is required.
        QVERIFY2(result.error.contains("https://"), qPrintable(result.error));
        QTest::qWait(50);  // a request sent by mistake would arrive meanwhile
        QVERIFY(plain.requests().empty());
    }

    void refusesNameOutsideCp949WithoutSending()
    {
        auto server = startServer(m_identity);
        server->setResponse(kPath, 200, kNoMatch);

        // The name is refused before any connection, so the server records no request.
        const MemberSearchResult result = serviceFor(server->baseUrl())->search("C0001", "김\U0001F600");

        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains("보낼 수 없는 글자"), qPrintable(result.error));
        QVERIFY(server->requests().empty());
    }
};

QTEST_MAIN(MemberSearchServiceTest)
#include "tst_membersearchservice.moc"
