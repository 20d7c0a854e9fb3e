// Many clients at once against one server: N worker processes (this program
// again, with --worker) of two churches save offerings, quick registrations,
// expense vouchers of one record date and income budgets through the stores
// the windows use, for a fixed time, each logging what it was told was saved.
// Then the tables are checked against the logs: every reported row is there
// exactly once and under its own church, member numbers and vouchers of a
// church and day run 1..n without a gap or a repeat, every budget comes from
// one save, and the day list, the cash book and the statistics add up to the
// sum of what was saved.
//
//   bench_soak [--socket S] [--database bench_soak] [--clients 8] [--seconds 60] [--indexes]
//   bench_soak --hosts H1:P1,H2:P2,H3:P3 --user U --password-file F [...]
//              [--cluster DIR --kill-node N --kill-at S [--rejoin-at S]]
//
// The socket defaults to $QUORINEL_TEST_DB_SOCKET; the database is made afresh
// from db/schema.sql (and db/indexes.sql with --indexes). With --hosts (the
// nodes of a cluster) client i starts on host i modulo their number and has
// the others, in their order, to move to. With --cluster (a folder of
// scripts/cluster) node N is killed S seconds into the run, and started again
// at --rejoin-at. An action whose connection broke while it ran may or may not
// have been stored: such a row is accepted where it carries the action's tag
// (members, vouchers, budgets) or, for offerings, up to their number. Exit
// status 0 when no anomaly was found.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cstdio>

#include "BenchSupport.h"
#include "SqlFiles.h"
#include "TestSupport.h"
#include "data/FiscalSettings.h"
#include "data/DataModule.h"
#include "base/FiscalPeriod.h"
#include "expense/ExpenseRows.h"
#include "expense/VoucherNumbers.h"
#include "offering/OfferingStore.h"
#include "statistics/CashBook.h"
#include "statistics/MonthlyStats.h"

namespace {

const QStringList kChurches = {QStringLiteral("SOAK01"), QStringLiteral("SOAK02")};
const QStringList kKinds = {QStringLiteral("주일헌금"), QStringLiteral("감사헌금"), QStringLiteral("선교헌금")};
const QString kTerm = QStringLiteral("2025/01 ~ 2025/12");
const QString kAccount = QStringLiteral("20101");
const QDate kDay(2025, 3, 2);
constexpr int kStartMembers = 20;

struct Options {
    QString socket, database;
    QStringList hosts;         // host:port of each node; empty: the socket
    QString user = QStringLiteral("root"), password;
    int clients = 8;
    int seconds = 60;
    bool indexes = false;
    QString cluster;           // scripts/cluster folder of the nodes
    int killNode = 0, killAt = 0, rejoinAt = 0;
};

// The host list of client `index`: its own host first, then the others.
Config connection(const Options& o, int index = 0)
{
    Config c;
    c.dbName = o.database;
    c.dbUser = o.user;
    c.dbPassword = o.password;
    if (o.hosts.isEmpty()) {
        c.dbSocket = o.socket;
        return c;
    }
    QStringList hosts;
    for (qsizetype i = 0; i < o.hosts.size(); ++i) hosts << o.hosts[(index + i) % o.hosts.size()];
    c.dbHost = hosts.join(u',');
    return c;
}

// A client of one church, as a logged-in user of the program has it.
std::unique_ptr<AppContext> client(const Options& o, const QString& church, QTemporaryDir& dir, int index = 0)
{
    auto ctx = std::make_unique<AppContext>(connection(o, index), Settings(dir.filePath(QStringLiteral("Quorinel.INI"))),
                                            std::make_unique<RecordingMessages>(), std::make_unique<RecordingPlatform>());
    ctx->session.CurChurchCode = church;
    ctx->session.CurUserLevel = 1;
    ctx->session.CurUserID = QStringLiteral("1001");
    ctx->dm().OpenConnection();
    return ctx;
}

// ---------------------------------------------------------------- set-up

void run(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

void makeDatabase(const Options& o)
{
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("soak-admin"));
    admin.setUserName(o.user);
    admin.setPassword(o.password);
    if (o.hosts.isEmpty()) {
        admin.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + o.socket);
    } else {
        const DbHost first = connection(o).dbHosts().first();
        admin.setHostName(first.host);
        admin.setPort(first.port);
    }
    if (!admin.open()) qFatal("cannot reach the server: %s", qPrintable(admin.lastError().text()));
    QSqlQuery q(admin);
    run(q, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(o.database));
    run(q, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(o.database));
    run(q, QStringLiteral("USE `%1`").arg(o.database));
    QStringList statements = sqlFileStatements(QStringLiteral(QUORINEL_SCHEMA_FILE));
    if (o.indexes) statements += sqlFileStatements(indexesFile());
    for (const QString& s : statements) run(q, s);
    for (const QString& church : kChurches) {
        const QString c = u'\'' + church + u'\'';
        for (const QString& kind : kKinds)
            run(q, QStringLiteral("insert into CodeList (CodeID, CodeSValue, CodeCharged, churchcode) values (14, '%1', '0', %2)")
                       .arg(kind, c));
        run(q, QStringLiteral("insert into CodeList (CodeID, CodeSValue, churchcode) values (20, '%1', %2)").arg(kTerm, c));
        run(q, QStringLiteral("insert into InOutAccount (Alias, GroupName, Name, Acct, Reftype, inouttype, churchcode) "
                              "values ('%1', '관리비', '사무용품', 0, 0, 1, %2)")
                   .arg(kAccount, c));
        for (int n = 1; n <= kStartMembers; ++n)
            run(q, QStringLiteral("insert into Person (per_num, name, STATE, churchcode) values (%1, '교인%1', '교인', %2)")
                       .arg(n)
                       .arg(c));
    }
}

// ---------------------------------------------------------------- worker

// Works until `until`, writing one line per action to `log`:
//   offering RECID CASH | person NUMBER NAME | voucher NUMBER AMOUNT | budget TAG
//   | error ACTION OUTCOME TAG TEXT   (OUTCOME "unknown": the connection broke while it ran)
// and at the end "hosts FIRST LAST", the hosts it started and ended on.
int worker(const Options& o, int index, qint64 startAt, qint64 until, const QString& logPath)
{
    const QString church = kChurches[index % kChurches.size()];
    QFile logFile(logPath);
    if (!logFile.open(QIODevice::WriteOnly | QIODevice::Text)) return 2;
    QTextStream log(&logFile);
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx = client(o, church, dir, index);
    TDM& dm = ctx->dm();
    const QString firstHost = dm.currentHost();
    QRandomGenerator random(static_cast<quint32>(index + 1));
    while (QDateTime::currentMSecsSinceEpoch() < startAt) QThread::msleep(5);
    int sequence = 0;
    while (QDateTime::currentMSecsSinceEpoch() < until) {
        ++sequence;
        const int pick = random.bounded(100);
        const char* action = pick < 45 ? "offering" : pick < 65 ? "person" : pick < 90 ? "voucher" : "budget";
        // What the action's row carries, to recognise it where its outcome is unknown.
        const QString tag = pick < 45 ? QStringLiteral("-")
                            : pick < 90 ? QStringLiteral("w%1-%2").arg(index).arg(sequence)
                                        : QString::number((index + 1) * 100000 + sequence);
        try {
            if (pick < 45) {
                const double cash = 1000.0 * (1 + random.bounded(50));
                const int perNum = 1 + random.bounded(kStartMembers);
                const int id = OfferingStore(dm).insert(
                    {QStringLiteral("교인%1").arg(perNum), perNum, kDay, kKinds[random.bounded(kKinds.size())], cash, false});
                log << "offering " << id << ' ' << cash << '\n';
            } else if (pick < 65) {
                PersonStore store(dm);
                const QString& name = tag;
                const int number = store.insertQuick({name, kDay, QStringLiteral("1교구"), QStringLiteral("1구역")},
                                                     store.nextNumber());
                log << "person " << number << ' ' << name << '\n';
            } else if (pick < 90) {
                ExpenseInput in{kDay, kDay, kAccount, 100.0 * (1 + random.bounded(90)), QStringLiteral("관리부"),
                                tag, QStringLiteral("1001")};
                const VoucherInsertResult r = insertWithNextVoucher(
                    dm, kDay, [&](const QString& voucher) { ExpenseRows::insert(dm, voucher, in); });
                log << "voucher " << r.voucher << ' ' << in.amount << '\n';
            } else {
                // Every kind gets the same amount in one save: the tag of the save.
                std::vector<FiscalSettings::KindBudgetCell> cells;
                for (const FiscalSettings::Kind& k : FiscalSettings::loadKinds(dm))
                    cells.push_back({k.recId, k.name, tag, true});
                FiscalSettings::saveIncomeBudget(dm, kTerm, cells);
                log << "budget " << tag << '\n';
            }
        } catch (const DbError& e) {
            log << "error " << action << (e.connectionLost() ? " unknown " : " failed ") << tag << ' '
                << e.displayText().simplified() << '\n';
        }
    }
    log << "hosts " << firstHost << ' ' << dm.currentHost() << '\n';
    return 0;
}

// ---------------------------------------------------------------- checks

struct Reported {
    QMap<int, double> offerings;            // REC_ID -> cash
    QMap<int, QString> persons;             // member number -> name
    QMap<QString, double> vouchers;         // voucher -> amount
    QSet<int> budgets;                      // tags of saves
    QMap<QString, int> errors;              // action -> count
    // Actions whose connection broke while they ran: they may have been stored.
    QSet<QString> unknownTags;              // member names, voucher memos, budget tags
    int unknownOfferings = 0;
    int unknown = 0;
    int moved = 0;                          // clients that ended on another host
    int actions = 0;
};

void readLog(const QString& path, Reported& r, QStringList& anomalies, const QString& who)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        anomalies << who + QStringLiteral(": no log");
        return;
    }
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList w = line.split(u' ');
        ++r.actions;
        bool repeated = false;
        if (w[0] == u"offering") {
            repeated = r.offerings.contains(w[1].toInt());
            r.offerings.insert(w[1].toInt(), w[2].toDouble());
        } else if (w[0] == u"person") {
            repeated = r.persons.contains(w[1].toInt());
            r.persons.insert(w[1].toInt(), w[2]);
        } else if (w[0] == u"voucher") {
            repeated = r.vouchers.contains(w[1]);
            r.vouchers.insert(w[1], w[2].toDouble());
        } else if (w[0] == u"budget") {
            r.budgets.insert(w[1].toInt());
        } else if (w[0] == u"error") {
            // The first error of each action is shown; the rest are counted.
            if (r.errors[w[1]]++ == 0) std::fprintf(stderr, "%s: %s\n", qPrintable(who), qPrintable(line));
            if (w.value(2) == u"unknown") {
                ++r.unknown;
                if (w[1] == u"offering") ++r.unknownOfferings;
                else r.unknownTags.insert(w.value(3));
            }
        } else if (w[0] == u"hosts") {
            --r.actions;
            if (w.value(1) != w.value(2)) ++r.moved;
        }
        if (repeated) anomalies << who + QStringLiteral(": reported twice: ") + line;
    }
}

void expect(QStringList& anomalies, const QString& church, const QString& what, double got, double want)
{
    if (qAbs(got - want) > 0.005)
        anomalies << QStringLiteral("%1: %2 is %3, the saves add up to %4").arg(church, what).arg(got, 0, 'f', 0).arg(want, 0, 'f', 0);
}

// One church's tables against what its workers reported.
void checkChurch(const Options& o, const QString& church, const Reported& r, QStringList& anomalies)
{
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx = client(o, church, dir);
    TDM& dm = ctx->dm();

    // Offerings: each reported row once, under this church, and nothing else.
    QMap<int, double> stored;
    QSqlQuery rows = dm.select(QStringLiteral("select REC_ID, churchcode, Cash from CONTRIBUTION"));
    while (rows.next()) {
        const int id = rows.value(0).toInt();
        const bool ours = rows.value(1).toString() == church;
        if (r.offerings.contains(id) && !ours) anomalies << church + QStringLiteral(": offering %1 stored under ").arg(id) + rows.value(1).toString();
        if (ours) stored.insert(id, rows.value(2).toDouble());
    }
    double offeringSum = 0;
    for (auto it = r.offerings.cbegin(); it != r.offerings.cend(); ++it) {
        offeringSum += it.value();
        if (!stored.contains(it.key())) anomalies << church + QStringLiteral(": reported offering %1 missing").arg(it.key());
        else if (stored.value(it.key()) != it.value()) anomalies << church + QStringLiteral(": offering %1 has another amount").arg(it.key());
    }
    // Rows of saves whose outcome is unknown count as saved.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!r.offerings.contains(it.key())) offeringSum += it.value();
    if (stored.size() < r.offerings.size() || stored.size() > r.offerings.size() + r.unknownOfferings)
        anomalies << church + QStringLiteral(": %1 offerings stored, %2 reported, %3 of unknown outcome")
                                  .arg(stored.size()).arg(r.offerings.size()).arg(r.unknownOfferings);

    // Members: numbers 1..n once each; the reported ones carry their names.
    QMap<int, QStringList> members;
    QSqlQuery people = dm.select(QStringLiteral("select per_num, name from Person where churchcode = :churchcode"),
                                 {{":churchcode", church}});
    while (people.next()) members[people.value(0).toInt()] << people.value(1).toString();
    int unknownMembers = 0;
    for (const QStringList& names : members)
        for (const QString& name : names)
            if (r.unknownTags.contains(name)) ++unknownMembers;
    const int memberCount = kStartMembers + static_cast<int>(r.persons.size()) + unknownMembers;
    for (int n = 1; n <= memberCount; ++n)
        if (members.value(n).size() != 1) anomalies << church + QStringLiteral(": member number %1 stored %2 times").arg(n).arg(members.value(n).size());
    if (members.size() != memberCount) anomalies << church + QStringLiteral(": %1 member numbers, %2 expected").arg(members.size()).arg(memberCount);
    for (auto it = r.persons.cbegin(); it != r.persons.cend(); ++it)
        if (members.value(it.key()) != QStringList{it.value()})
            anomalies << church + QStringLiteral(": member %1 is not %2").arg(it.key()).arg(it.value());
    // Vouchers of the day: sequences 1..n once each, the reported ones with their amounts.
    QMap<int, int> sequences;
    double expenseSum = 0;
    int unknownVouchers = 0;
    for (const ExpenseRow& row : ExpenseRows::day(dm, kDay)) {
        const std::optional<int> seq = Voucher::sequenceOf(row.transactid);
        sequences[seq.value_or(-1)]++;
        if (!r.vouchers.contains(row.transactid)) {
            if (r.unknownTags.contains(row.memo)) {
                ++unknownVouchers;
                expenseSum += row.amount;
            } else {
                anomalies << church + QStringLiteral(": voucher ") + row.transactid + QStringLiteral(" not reported");
            }
        } else if (r.vouchers.value(row.transactid) != row.amount) {
            anomalies << church + QStringLiteral(": voucher ") + row.transactid + QStringLiteral(" has another amount");
        }
    }
    const int voucherCount = static_cast<int>(r.vouchers.size()) + unknownVouchers;
    for (int s = 1; s <= voucherCount; ++s)
        if (sequences.value(s) != 1) anomalies << church + QStringLiteral(": voucher sequence %1 stored %2 times").arg(s).arg(sequences.value(s));
    if (sequences.size() != voucherCount) anomalies << church + QStringLiteral(": %1 vouchers stored, %2 reported").arg(sequences.size()).arg(voucherCount);
    for (double amount : r.vouchers) expenseSum += amount;

    // Budget: the kinds' amounts and the period's income lines come from one save.
    QSet<int> tags;
    for (const FiscalSettings::Kind& k : FiscalSettings::loadKinds(dm)) tags << qRound(k.level.toDouble());
    const auto lines = FiscalSettings::readBudgetLines(dm, FiscalSettings::kIncomeBudget, kTerm);
    for (const FiscalSettings::BudgetLine& l : lines) tags << qRound(l.amount.toDouble());
    const auto saved = [&](int tag) { return r.budgets.contains(tag) || r.unknownTags.contains(QString::number(tag)); };
    if (!r.budgets.isEmpty() && (lines.size() != static_cast<size_t>(kKinds.size()) || tags.size() != 1 ||
                                 !saved(*tags.cbegin())))
        anomalies << church + QStringLiteral(": budget of %1 lines with %2 different amounts").arg(lines.size()).arg(tags.size());

    // Totals through the screens' own code.
    double dayList = 0;
    for (const OfferingRow& row : OfferingStore(dm).day(kDay, DayListOrder::None)) dayList += row.cash;
    expect(anomalies, church, QStringLiteral("the day list"), dayList, offeringSum);
    const FiscalBounds year = *fiscalBounds(kTerm);
    dm.GetCodeListFromServer();
    const CashBookInput input = readCashBookInput(dm, year.start, year.end);
    const CashBook book = BuildCashBook(input, chartAccounts(dm));
    expect(anomalies, church, QStringLiteral("the cash book's balance"), book.closingBalance, offeringSum - expenseSum);
    double income = 0, expense = 0;
    for (const MonthlySums& s : MonthlyStats::readIncomeSums(dm, year.start, year.end)) income += s.total;
    for (const MonthlySums& s : MonthlyStats::readExpenseSums(dm, year.start, year.end)) expense += s.total;
    expect(anomalies, church, QStringLiteral("the income statistics"), income, offeringSum);
    expect(anomalies, church, QStringLiteral("the expense statistics"), expense, expenseSum);
}


// Rows the workers made carry "w<worker>-<n>" (member names, voucher memos):
// each must stand under its worker's church.
void checkChurchOfRows(const Options& o, QStringList& anomalies)
{
    QTemporaryDir dir;
    std::unique_ptr<AppContext> ctx = client(o, kChurches.first(), dir);
    const QRegularExpression tag(QStringLiteral("^w(\\d+)-"));
    for (const char* sql : {"select name, churchcode from Person", "select RefMemo, churchcode from INOUT_"}) {
        QSqlQuery rows = ctx->dm().select(QString::fromLatin1(sql));
        while (rows.next()) {
            const QRegularExpressionMatch m = tag.match(rows.value(0).toString());
            if (m.hasMatch() && kChurches[m.captured(1).toInt() % kChurches.size()] != rows.value(1).toString())
                anomalies << rows.value(0).toString() + QStringLiteral(" stored under ") + rows.value(1).toString();
        }
    }
}

// scripts/cluster, beside db/schema.sql in the source tree.
QString clusterScript()
{
    return QFileInfo(QStringLiteral(QUORINEL_SCHEMA_FILE)).absoluteDir().filePath(QStringLiteral("../scripts/cluster"));
}

// Kills node --kill-node at --kill-at and starts it again at --rejoin-at,
// counted from the start of the run; the workers carry on meanwhile.
void clusterEvents(const Options& o, qint64 start)
{
    const auto at = [&](int seconds) {
        while (QDateTime::currentMSecsSinceEpoch() < start + 1000LL * seconds) QThread::msleep(20);
    };
    const auto cluster = [&](const QString& command) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(clusterScript(), {command, o.cluster, QString::number(o.killNode)});
        const bool ok = p.waitForFinished(300000) && p.exitCode() == 0;
        std::printf("%.1f s: node %d %s%s\n", (QDateTime::currentMSecsSinceEpoch() - start) / 1000.0, o.killNode,
                    qPrintable(command), ok ? "" : " FAILED");
        std::fflush(stdout);
    };
    at(o.killAt);
    cluster(QStringLiteral("kill"));
    if (o.rejoinAt <= 0) return;
    at(o.rejoinAt);
    cluster(QStringLiteral("start"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addOptions({{"socket", "server socket", "path", qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET")},
                    {"database", "database (made afresh)", "name", "bench_soak"},
                    {"clients", "client processes", "n", "8"},
                    {"seconds", "how long they work", "s", "60"},
                    {"indexes", "apply db/indexes.sql"},
                    {"hosts", "the nodes of a cluster (host:port,...) instead of the socket", "list"},
                    {"user", "database account", "name", "root"},
                    {"password-file", "file holding the account's password", "path"},
                    {"cluster", "scripts/cluster folder of the nodes (for --kill-node)", "dir"},
                    {"kill-node", "node of --cluster to kill during the run", "n"},
                    {"kill-at", "seconds into the run when it is killed", "s", "30"},
                    {"rejoin-at", "seconds into the run when it is started again (0: never)", "s", "0"},
                    {"worker", "internal: run as worker n", "n"},
                    {"start", "internal: start time (ms since epoch)", "ms"},
                    {"until", "internal: end time (ms since epoch)", "ms"},
                    {"log", "internal: worker log file", "path"}});
    cli.process(app);
    Options o;
    o.socket = cli.value("socket");
    o.database = cli.value("database");
    o.clients = std::max(1, cli.value("clients").toInt());
    o.seconds = std::max(1, cli.value("seconds").toInt());
    o.indexes = cli.isSet("indexes");
    o.hosts = cli.value("hosts").split(u',', Qt::SkipEmptyParts);
    o.user = cli.value("user");
    if (cli.isSet("password-file")) {
        QFile f(cli.value("password-file"));
        if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(f.fileName()));
        o.password = QString::fromUtf8(f.readAll()).trimmed();
    }
    if (cli.isSet("worker")) o.password = qEnvironmentVariable("QUORINEL_SOAK_PASSWORD");
    o.cluster = cli.value("cluster");
    o.killNode = cli.value("kill-node").toInt();
    o.killAt = cli.value("kill-at").toInt();
    o.rejoinAt = cli.value("rejoin-at").toInt();
    try {
        if (cli.isSet("worker"))
            return worker(o, cli.value("worker").toInt(), cli.value("start").toLongLong(), cli.value("until").toLongLong(),
                          cli.value("log"));

        makeDatabase(o);
        QTemporaryDir logs;
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 2000;  // every worker connected by then
        const qint64 until = start + 1000LL * o.seconds;
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < o.clients; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList args = {QStringLiteral("--socket"), o.socket, QStringLiteral("--database"), o.database,
                                QStringLiteral("--hosts"), o.hosts.join(u','), QStringLiteral("--user"), o.user,
                                QStringLiteral("--worker"), QString::number(i), QStringLiteral("--start"),
                                QString::number(start), QStringLiteral("--until"), QString::number(until),
                                QStringLiteral("--log"), logs.filePath(QStringLiteral("worker%1.log").arg(i))};
            // The password goes to the workers through their environment, not their command line.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QUORINEL_SOAK_PASSWORD"), o.password);
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), args);
            workers.push_back(std::move(p));
        }
        if (o.killNode > 0) clusterEvents(o, start);
        QStringList anomalies;
        for (size_t i = 0; i < workers.size(); ++i)
            if (!workers[i]->waitForFinished(1000 * (o.seconds + 120)) || workers[i]->exitCode() != 0)
                anomalies << QStringLiteral("worker %1 failed").arg(i);

        std::map<QString, Reported> byChurch;
        for (int i = 0; i < o.clients; ++i)
            readLog(logs.filePath(QStringLiteral("worker%1.log").arg(i)), byChurch[kChurches[i % kChurches.size()]],
                    anomalies, QStringLiteral("worker %1").arg(i));
        int actions = 0, errors = 0;
        QStringList errorKinds;
        for (const QString& church : kChurches) {
            const Reported& r = byChurch[church];
            actions += r.actions;
            for (auto it = r.errors.cbegin(); it != r.errors.cend(); ++it) {
                errors += it.value();
                errorKinds << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
            }
            checkChurch(o, church, r, anomalies);
            std::printf("%s: %lld offerings, %lld registrations, %lld vouchers, %lld budget saves\n", qPrintable(church),
                        static_cast<long long>(r.offerings.size()), static_cast<long long>(r.persons.size()),
                        static_cast<long long>(r.vouchers.size()), static_cast<long long>(r.budgets.size()));
        }
        checkChurchOfRows(o, anomalies);
        std::printf("optional indexes (db/indexes.sql): %s\n", o.indexes ? "applied" : "absent");
        if (!o.hosts.isEmpty()) {
            int unknown = 0, moved = 0;
            for (const auto& [church, r] : byChurch) {
                unknown += r.unknown;
                moved += r.moved;
            }
            std::printf("%lld hosts; %d clients moved to another host; %d errors of actions whose outcome was unknown\n",
                        static_cast<long long>(o.hosts.size()), moved, unknown);
        }
        std::printf("%d clients, %d s: %d actions (%.1f per second), %d errors%s%s, %lld anomalies\n", o.clients,
                    o.seconds, actions, actions / static_cast<double>(o.seconds), errors,
                    errorKinds.isEmpty() ? "" : ": ", qPrintable(errorKinds.join(QStringLiteral(", "))),
                    static_cast<long long>(anomalies.size()));
        for (const QString& a : anomalies) std::printf("  anomaly: %s\n", qPrintable(a));
        return anomalies.isEmpty() ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_soak: %s\n", qPrintable(e.displayText()));
        return 1;
    }
}
