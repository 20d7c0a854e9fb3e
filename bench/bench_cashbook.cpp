// Cash book speed on a full year of a large church: the time the database needs
// to answer the cash book's queries, against the time BuildCashBook and the
// window need to compute and show the grid.
//
//   tools/load-demo --socket S --database bench_cashbook --size large --church BENCH01
//       --no-second-church --year 2024       (one command line)
//   bench_cashbook [--socket S] [--database bench_cashbook] [--church BENCH01] [--year 2024] [--runs 5]
//                  [--user root] [--password-file F]
//
// The socket defaults to $QUORINEL_TEST_DB_SOCKET. Each figure is the median of the runs.
// Through a church's schema of views (scripts/church-account): --database and --user
// the printed names, --password-file the church account's password file.
#include <QApplication>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "data/DataModule.h"
#include "statistics/CashBook.h"
#include "statistics/UnitCashReport.h"

namespace {

// The cash book's four statements, each run and read to its last row without
// converting any value: what the server and the connection cost by themselves.
double rawQueries(TDM& dm, const QDate& start, const QDate& end)
{
    QElapsedTimer timer;
    timer.start();
    // The statements exactly as readCashBookInput sends them (index hints included).
    for (const CashBookStatement& statement : cashBookStatements(dm, start, end)) {
        QSqlQuery q = dm.select(statement.sql, statement.params);
        while (q.next()) {}
    }
    return msSince(timer);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addOptions({{"socket", "server socket", "path", qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET")},
                    {"database", "database", "name", "bench_cashbook"},
                    {"church", "church code", "code", "BENCH01"},
                    {"year", "year of the cash book", "yyyy", "2024"},
                    {"runs", "runs per figure", "n", "5"},
                    {"user", "database account", "name", "root"},
                    {"password-file", "file whose first line is the account's password", "path"}});
    cli.process(app);
    const int year = cli.value("year").toInt();
    const int runs = std::max(1, cli.value("runs").toInt());
    const QDate start(year, 1, 1), end(year, 12, 31);

    Config config;
    config.dbSocket = cli.value("socket");
    config.dbName = cli.value("database");
    config.dbUser = cli.value("user");
    if (cli.isSet("password-file")) {
        QFile passwordFile(cli.value("password-file"));
        if (!passwordFile.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_cashbook: cannot read %s\n", qPrintable(passwordFile.fileName()));
            return 1;
        }
        config.dbPassword = QString::fromUtf8(passwordFile.readLine()).trimmed();
    }
    QTemporaryDir dir;
    auto messages = std::make_unique<RecordingMessages>();
    RecordingMessages* recorded = messages.get();
    AppContext ctx(config, Settings(dir.filePath(QStringLiteral("Quorinel.INI"))), std::move(messages),
                   std::make_unique<RecordingPlatform>());
    ctx.session.CurChurchCode = cli.value("church");
    ctx.session.CurUserLevel = 1;
    try {
        ctx.dm().OpenConnection();
        ctx.dm().GetCodeListFromServer();
        printIndexState(ctx.dm());
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_cashbook: %s\n", qPrintable(e.displayText()));
        return 1;
    }

    TFrmCashReport window(ctx);
    window.show();
    QApplication::processEvents();

    std::vector<double> raw, read, build, display, click;
    CashBookInput input;
    size_t rows = 0;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms the server's caches
        QElapsedTimer timer;
        const double r = rawQueries(ctx.dm(), start, end);
        timer.start();
        input = readCashBookInput(ctx.dm(), start, end);
        const double rd = msSince(timer);
        const CashBook book = BuildCashBook(input, chartAccounts(ctx.dm()));
        const double b = msSince(timer);
        rows = book.rows.size();
        window.model()->setBook(book, ctx.session.DollarMode);
        window.fitColumns();
        window.repaint();
        QApplication::processEvents();
        const double d = msSince(timer);
        // The whole "검색" as the user starts it.
        window.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(start);
        window.findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(end);
        window.findChild<QPushButton*>(QStringLiteral("suiButton5"))->click();
        window.repaint();
        QApplication::processEvents();
        const double c = msSince(timer);
        if (run == 0) continue;
        raw.push_back(r);
        read.push_back(rd);
        build.push_back(b);
        display.push_back(d);
        click.push_back(c);
    }

    const double db = median(read), ours = median(build) + median(display);
    std::printf("cash book %d-01-01 .. %d-12-31 of %s: %zu offering groups, %zu movements, %zu grid rows\n", year,
                year, qPrintable(ctx.session.CurChurchCode), input.offerings.size(), input.movements.size(), rows);
    std::printf("database, statements only      %8.1f ms\n", median(raw));
    std::printf("database, rows read            %8.1f ms\n", db);
    std::printf("BuildCashBook                  %8.1f ms\n", median(build));
    std::printf("display (model, widths, paint) %8.1f ms\n", median(display));
    std::printf("whole search click             %8.1f ms\n", median(click));
    std::printf("computation + display / database = %.2f (goal: at most 1.5)\n", ours / db);
    for (const RecordedMessage& m : recorded->shown) std::printf("message: %s\n", qPrintable(m.text));
    return ours <= 1.5 * db ? 0 : 2;
}
