// Member cache speed on a large church: loading MemberCache against the
// server's own time for the same statement (and, for comparison, the mariadb
// command-line client fetching and printing the same rows), and the
// name-prefix search of the entry pane.
//
//   bench_membercache [--socket PATH] [--database NAME --church CODE] [--runs N]
//
// With --database the church must already be loaded (tools/load-demo --size large,
// church DEMO01 by default). Without it a temporary database is made on the
// server and filled with 30,000 generated members, then dropped.
// The socket defaults to $QUORINEL_TEST_DB_SOCKET.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "offering/MemberLookup.h"
#include "BenchSupport.h"
#include "support/TestSupport.h"

namespace {

struct Options {
    QString socket = qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET");
    QString database;
    QString church = QStringLiteral("DEMO01");
    int runs = 7;
};

[[noreturn]] void die(const QString& why)
{
    std::fprintf(stderr, "bench_membercache: %s\n", qPrintable(why));
    std::exit(1);
}

Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) die(a + QStringLiteral(" needs a value"));
            return args[++i];
        };
        if (a == u"--socket") o.socket = value();
        else if (a == u"--database") o.database = value();
        else if (a == u"--church") o.church = value();
        else if (a == u"--runs") o.runs = std::max(1, value().toInt());
        else die(QStringLiteral("unknown option ") + a);
    }
    if (o.socket.isEmpty()) die(QStringLiteral("no server socket: pass --socket or set QUORINEL_TEST_DB_SOCKET"));
    return o;
}

QSqlDatabase adminConnection(const Options& o)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bench-admin"));
    db.setUserName(QStringLiteral("root"));
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + o.socket);
    if (!db.open()) die(db.lastError().text());
    return db;
}

void run(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql)) die(q.lastError().text() + u' ' + sql.left(200));
}

// A temporary database with the schema and `count` members of one church.
void makeChurch(QSqlDatabase& db, const QString& name, const QString& church, int count)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    run(q, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(name));
    run(q, QStringLiteral("USE `%1`").arg(name));
    QFile schema(QStringLiteral(QUORINEL_SCHEMA_FILE));
    if (!schema.open(QIODevice::ReadOnly)) die(QStringLiteral("cannot read ") + schema.fileName());
    QString text = QString::fromUtf8(schema.readAll());
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    for (const QString& statement : text.split(u';'))
        if (!statement.trimmed().isEmpty()) run(q, statement);

    static const QStringList surnames = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임",
                                         "한", "오", "서", "신", "권", "황", "안", "송", "류", "전"};
    static const QStringList syllables = {"민", "서", "지", "현", "우", "준", "영", "수", "희", "진", "하", "윤",
                                          "도", "예", "은", "성", "정", "태", "혜", "승", "주", "연", "경", "호"};
    static const QStringList offices = {"성도", "집사", "권사", "장로", "안수집사", "청년"};
    QRandomGenerator rng(20240512);
    auto pick = [&rng](const QStringList& list) { return list[rng.bounded(static_cast<int>(list.size()))]; };

    const int batch = 500;
    db.transaction();
    for (int first = 1; first <= count; first += batch) {
        const int n = std::min(batch, count - first + 1);
        QStringList rows;
        for (int i = 0; i < n; ++i)
            rows << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        q.prepare(QStringLiteral("insert into Person (per_num, name, NAME2, KYOGU, GUYUK, HOME_TEL, HAND_PHONE, "
                                 "EMAIL, REGISTDAY, BIRTHDAY, SEX, SINGUB, JIKBUN, JOB, ADDRESS, STATE, FAMILY_CODE, "
                                 "RecID, post_num, relation, church, churchcode) values ") +
                  rows.join(u','));
        for (int i = 0; i < n; ++i) {
            const int num = first + i;
            const QString name = pick(surnames) + pick(syllables) + pick(syllables);
            const QDate birthday = QDate(1940, 1, 1).addDays(rng.bounded(25000));
            const QVariantList values = {
                num, name, QString(), QStringLiteral("%1교구").arg(1 + num % 12),
                QStringLiteral("%1구역").arg(1 + num % 40), QStringLiteral("02-%1-%2").arg(300 + num % 600).arg(num % 10000, 4, 10, QLatin1Char('0')),
                QStringLiteral("010-%1-%2").arg(2000 + num % 8000).arg((num * 7) % 10000, 4, 10, QLatin1Char('0')),
                QStringLiteral("member%1@example.org").arg(num), QDate(2000, 1, 1).addDays(num % 8000).toString(Qt::ISODate),
                birthday.toString(Qt::ISODate), num % 2 ? QStringLiteral("남") : QStringLiteral("여"),
                QStringLiteral("세례"), pick(offices), QStringLiteral("회사원"),
                QStringLiteral("서울특별시 강남구 테헤란로 %1길 %2").arg(1 + num % 90).arg(1 + num % 300),
                QStringLiteral("교인"), name, QStringLiteral("R%1").arg(num), QStringLiteral("06%1").arg(num % 1000, 3, 10, QLatin1Char('0')),
                num % 3 ? QStringLiteral("자녀") : QStringLiteral("본인"), QStringLiteral("본교회"), church};
            for (const QVariant& v : values) q.addBindValue(v);
        }
        if (!q.exec()) die(q.lastError().text());
    }
    db.commit();
}

// The statement LoadMemberCache runs, with the church written in, for the client.
QString cacheSelect(const QString& church)
{
    QStringList columns;
    for (const QString& name : MemberList::columnNames()) {
        if (name == u"REGISTDAY" || name == u"BIRTHDAY")
            columns << QStringLiteral("DATE_FORMAT(%1, '%Y-%m-%d') as %1").arg(name);
        else
            columns << name;
    }
    return QStringLiteral("select ") + columns.join(u',') + QStringLiteral(" from Person where churchcode = '") +
           church + QStringLiteral("' order by name");
}

double clientMs(const Options& o, const QString& database, const QString& sql)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + o.socket,
                                        QStringLiteral("-uroot"), QStringLiteral("--default-character-set=utf8mb4"),
                                        QStringLiteral("-D"), database, QStringLiteral("-e"), sql});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        die(QStringLiteral("mariadb client failed: ") + QString::fromUtf8(p.readAllStandardError()));
    return t.nsecsElapsed() / 1e6;
}

// The server's own time for the statement (its statement profile: from the
// statement's arrival to its last row handed to the connection), without the
// client's reading of the rows.
double serverMs(QSqlDatabase& admin, const QString& database, const QString& sql)
{
    QSqlQuery q(admin);
    run(q, QStringLiteral("USE `%1`").arg(database));
    run(q, QStringLiteral("SET profiling = 1"));
    run(q, sql);
    while (q.next()) {}
    run(q, QStringLiteral("SHOW PROFILES"));
    double seconds = 0;
    while (q.next()) seconds = q.value(QStringLiteral("Duration")).toDouble();  // the last is the statement's
    run(q, QStringLiteral("SET profiling = 0"));
    return seconds * 1000;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options o = parse(app.arguments());
    if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$")).match(o.church).hasMatch())
        die(QStringLiteral("church codes are letters, digits and '_'"));

    QString database = o.database;
    QString church = o.church;
    QSqlDatabase admin = adminConnection(o);
    const bool temporary = database.isEmpty();
    if (temporary) {
        database = QStringLiteral("bench_membercache_%1").arg(QCoreApplication::applicationPid());
        church = QStringLiteral("BENCH01");
        QElapsedTimer t;
        t.start();
        makeChurch(admin, database, church, 30000);
        std::printf("generated 30000 members in %.1f s\n", t.nsecsElapsed() / 1e9);
    }

    QTemporaryDir dir;
    Config config;
    config.dbSocket = o.socket;
    config.dbName = database;
    config.dbUser = QStringLiteral("root");
    AppContext ctx(config, Settings(dir.filePath(QStringLiteral("Quorinel.INI"))),
                   std::make_unique<RecordingMessages>(), std::make_unique<Platform>());
    ctx.session.CurChurchCode = church;
    ctx.dm().OpenConnection();
    printIndexState(ctx.dm());

    // Warm the server's buffers, then time each side alternately.
    ctx.dm().LoadMemberCache(0);
    const QString sql = cacheSelect(church);
    clientMs(o, database, sql);
    // Login loads into an empty cache; a quick registration reloads a full one.
    std::vector<double> load, reload, client, clientStart, server;
    for (int i = 0; i < o.runs; ++i) {
        QElapsedTimer t;
        t.start();
        ctx.dm().LoadMemberCache(0);
        reload.push_back(t.nsecsElapsed() / 1e6);
        ctx.dm().MemberCache.clear();
        t.restart();
        ctx.dm().LoadMemberCache(0);
        load.push_back(t.nsecsElapsed() / 1e6);
        client.push_back(clientMs(o, database, sql));
        clientStart.push_back(clientMs(o, database, QStringLiteral("select 1")));
        server.push_back(serverMs(admin, database, sql));
    }
    MemberList& cache = ctx.dm().MemberCache;
    if (cache.size() < 30000) std::printf("warning: only %zu members in church %s\n", cache.size(), qPrintable(church));

    // The first search after a load builds the sorted name index.
    QElapsedTimer t;
    t.start();
    filterByNamePrefix(cache, QStringLiteral("김민"));
    const double firstSearch = t.nsecsElapsed() / 1e3;

    std::printf("members: %zu (church %s)\n", cache.size(), qPrintable(church));
    const double loadMs = median(load), clientTotal = median(client), start = median(clientStart);
    std::printf("MemberCache load:            %8.1f ms (median of %d; into an empty cache, as at login)\n",
                loadMs, o.runs);
    std::printf("MemberCache reload:          %8.1f ms (freeing the previous list first)\n", median(reload));
    std::printf("mariadb client, same rows:   %8.1f ms (of which %.1f ms process start and connect)\n",
                clientTotal, start);
    std::printf("server, the statement alone: %8.1f ms (its statement profile)\n", median(server));
    std::printf("load / server:               %8.2f (goal: at most 1.5)\n", loadMs / std::max(0.1, median(server)));
    std::printf("load / client:               %8.2f (%.2f against the client without its start)\n",
                loadMs / clientTotal, loadMs / std::max(0.1, clientTotal - start));
    std::printf("first search (index build):  %8.1f us\n", firstSearch);
    for (const QString& prefix : {QStringLiteral("김민준"), QStringLiteral("김민"), QStringLiteral("김"),
                                 QStringLiteral("황"), QStringLiteral("없음")}) {
        const int repeats = 2000;
        int matches = 0;
        t.restart();
        for (int i = 0; i < repeats; ++i) matches = filterByNamePrefix(cache, prefix);
        std::printf("name-prefix search %-8s %8.2f us per search, %d matches\n", qPrintable(prefix + u':'),
                    t.nsecsElapsed() / 1e3 / repeats, matches);
    }

    ctx.dm().closeConnection();
    if (temporary) QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database));
    return 0;
}
