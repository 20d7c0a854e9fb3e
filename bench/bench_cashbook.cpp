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
//
// Tables against a church's views in one run: --views-database, --views-user and
// --views-password-file name the church account; the two then take turns (tables,
// views, tables, views, ...) --runs times each, so a change of the machine's load
// touches both alike, and the figures are the medians of the pairs' ratios.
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
#include <memory>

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

// One run's figures in ms.
struct Figures {
    double raw = 0, read = 0, build = 0, display = 0, click = 0;
};
const std::pair<const char*, double Figures::*> kFigures[] = {{"database, statements only     ", &Figures::raw},
                                                              {"database, rows read           ", &Figures::read},
                                                              {"BuildCashBook                 ", &Figures::build},
                                                              {"display (model, widths, paint)", &Figures::display},
                                                              {"whole search click            ", &Figures::click}};

std::vector<double> column(const std::vector<Figures>& runs, double Figures::*figure)
{
    std::vector<double> out;
    for (const Figures& f : runs) out.push_back(f.*figure);
    return out;
}

// The cash book window of one database account, run again and again.
class CashBookRuns {
public:
    CashBookRuns(const Config& config, const QString& church, const QDate& start, const QDate& end)
        : m_start(start), m_end(end)
    {
        auto messages = std::make_unique<RecordingMessages>();
        m_recorded = messages.get();
        m_ctx = std::make_unique<AppContext>(config, Settings(m_dir.filePath(QStringLiteral("Quorinel.INI"))),
                                             std::move(messages), std::make_unique<RecordingPlatform>());
        m_ctx->session.CurChurchCode = church;
        m_ctx->session.CurUserLevel = 1;
        m_ctx->dm().OpenConnection();
        m_ctx->dm().GetCodeListFromServer();
        printIndexState(m_ctx->dm());
        m_window = std::make_unique<TFrmCashReport>(*m_ctx);
        m_window->show();
        QApplication::processEvents();
    }

    Figures once()
    {
        Figures f;
        QElapsedTimer timer;
        f.raw = rawQueries(m_ctx->dm(), m_start, m_end);
        timer.start();
        m_input = readCashBookInput(m_ctx->dm(), m_start, m_end);
        f.read = msSince(timer);
        const CashBook book = BuildCashBook(m_input, chartAccounts(m_ctx->dm()));
        f.build = msSince(timer);
        m_rows = book.rows.size();
        m_window->model()->setBook(book, m_ctx->session.DollarMode);
        m_window->fitColumns();
        m_window->repaint();
        QApplication::processEvents();
        f.display = msSince(timer);
        // The whole "검색" as the user starts it.
        m_window->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(m_start);
        m_window->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(m_end);
        m_window->findChild<QPushButton*>(QStringLiteral("suiButton5"))->click();
        m_window->repaint();
        QApplication::processEvents();
        f.click = msSince(timer);
        return f;
    }

    void printSize() const
    {
        std::printf("cash book %s .. %s of %s: %zu offering groups, %zu movements, %zu grid rows\n",
                    qPrintable(m_start.toString(Qt::ISODate)), qPrintable(m_end.toString(Qt::ISODate)),
                    qPrintable(m_ctx->session.CurChurchCode), m_input.offerings.size(), m_input.movements.size(),
                    m_rows);
    }
    void printMessages() const
    {
        for (const RecordedMessage& m : m_recorded->shown) std::printf("message: %s\n", qPrintable(m.text));
    }

private:
    QTemporaryDir m_dir;
    RecordingMessages* m_recorded = nullptr;
    std::unique_ptr<AppContext> m_ctx;
    std::unique_ptr<TFrmCashReport> m_window;
    QDate m_start, m_end;
    CashBookInput m_input;
    size_t m_rows = 0;
};

bool readPassword(const QString& path, QString* password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_cashbook: cannot read %s\n", qPrintable(path));
        return false;
    }
    *password = QString::fromUtf8(file.readLine()).trimmed();
    return true;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).section(u' ', 0, 2)
                                          : QStringLiteral("?");
}

// Tables and views in turns: the medians of each, and the median of the pairs' ratios.
int interleaved(CashBookRuns& tables, CashBookRuns& views, int runs)
{
    std::printf("load average at the start: %s\n", qPrintable(loadAverage()));
    tables.once(), views.once();  // warm the server's caches for both
    std::vector<Figures> onTables, onViews;
    for (int run = 0; run < runs; ++run) {
        onTables.push_back(tables.once());
        onViews.push_back(views.once());
        std::printf("pair %d: whole click %.0f / %.0f ms (%.2f), load %s\n", run + 1, onTables.back().click,
                    onViews.back().click, onViews.back().click / onTables.back().click, qPrintable(loadAverage()));
    }
    tables.printSize();
    std::printf("%-30s %10s %10s %14s\n", "median of the pairs", "tables ms", "views ms", "views / tables");
    double clickRatio = 0;
    for (const auto& [name, figure] : kFigures) {
        std::vector<double> ratios;
        for (size_t i = 0; i < onTables.size(); ++i) ratios.push_back(onViews[i].*figure / onTables[i].*figure);
        std::printf("%s %10.1f %10.1f %14.2f\n", name, median(column(onTables, figure)),
                    median(column(onViews, figure)), median(ratios));
        if (figure == &Figures::click) clickRatio = median(ratios);
    }
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    std::printf("whole click, views / tables = %.2f (goal: at most 1.2)\n", clickRatio);
    tables.printMessages();
    views.printMessages();
    return clickRatio <= 1.2 ? 0 : 2;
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
                    {"password-file", "file whose first line is the account's password", "path"},
                    {"views-database", "a church's schema of views, run in turns with --database", "name"},
                    {"views-user", "the church's account", "name"},
                    {"views-password-file", "file whose first line is the church account's password", "path"}});
    cli.process(app);
    const int year = cli.value("year").toInt();
    const int runs = std::max(1, cli.value("runs").toInt());
    const QDate start(year, 1, 1), end(year, 12, 31);

    Config config;
    config.dbSocket = cli.value("socket");
    config.dbName = cli.value("database");
    config.dbUser = cli.value("user");
    if (cli.isSet("password-file") && !readPassword(cli.value("password-file"), &config.dbPassword)) return 1;
    try {
        CashBookRuns tables(config, cli.value("church"), start, end);
        if (cli.isSet("views-database")) {
            Config church = config;
            church.dbName = cli.value("views-database");
            church.dbUser = cli.value("views-user");
            church.dbPassword.clear();
            if (cli.isSet("views-password-file") && !readPassword(cli.value("views-password-file"), &church.dbPassword))
                return 1;
            CashBookRuns views(church, cli.value("church"), start, end);
            return interleaved(tables, views, runs);
        }
        std::vector<Figures> measured;
        for (int run = 0; run <= runs; ++run) {  // run 0 warms the server's caches
            const Figures f = tables.once();
            if (run > 0) measured.push_back(f);
        }
        tables.printSize();
        for (const auto& [name, figure] : kFigures)
            std::printf("%s %8.1f ms\n", name, median(column(measured, figure)));
        const double db = median(column(measured, &Figures::read)),
                     ours = median(column(measured, &Figures::build)) + median(column(measured, &Figures::display));
        std::printf("computation + display / database = %.2f (goal: at most 1.5)\n", ours / db);
        tables.printMessages();
        return ours <= 1.5 * db ? 0 : 2;
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_cashbook: %s\n", qPrintable(e.displayText()));
        return 1;
    }
}
