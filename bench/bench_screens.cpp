// Speed of the screens that read a whole year of offerings on a large church:
// each screen's statements run through the store code its window uses, then
// the grid or report data is built from the rows as the window builds it.
// Per screen: the statements alone and the whole action, min / median / max.
//
//   tools/load-demo --socket S --database bench_alone --size large --church BENCH01 --no-second-church
//       --year 2024 --indexes   (one command)
//   tools/load-demo --socket S --database bench_others --size large --church BENCH01 --no-second-church
//       --year 2024 --with-others --indexes   (one command)
//   bench_screens --socket S --database bench_alone [--runs 3] [--screens "day list,cash book"]
//
// The database holds the large church alone or with 20 churches of demo size whose
// rows lie mixed with its rows in the tables. --screens picks screens whose
// names contain one of the comma-separated texts. The peak memory of the process
// is printed at the end: run `--screens "day list"` alone for the figure of a
// year-long day list.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "data/DataModule.h"
#include "offering/OfferingModels.h"
#include "offering/OfferingStore.h"
#include "prints/BulletinLists.h"
#include "queries/OfferingSearch.h"
#include "queries/SortedQueries.h"
#include "statistics/BudgetVsIncome.h"
#include "statistics/CashBook.h"
#include "statistics/MonthlyStats.h"
#include "statistics/OfferingChartQuery.h"
#include "data/SeparateKinds.h"
#include "report/ReportData.h"
#include "widgets/GridFill.h"

namespace {

// One run of a screen: the action calls statementsDone() once its rows are read.
class Run {
public:
    Run() { m_timer.start(); }
    void statementsDone() { m_statements = m_timer.nsecsElapsed() / 1e6; }
    void addStatements(double ms) { m_statements += ms; }
    double statements() const { return m_statements; }
    double whole() const { return m_timer.nsecsElapsed() / 1e6; }
    std::size_t rows = 0;

private:
    QElapsedTimer m_timer;
    double m_statements = 0;
};

struct Screen {
    const char* name;
    std::function<void(Run&)> action;
};

// Peak resident memory of this process in MB (VmHWM).
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct Figures {
    double min, median, max;
};

Figures figures(const std::vector<double>& v)
{
    return {*std::min_element(v.begin(), v.end()), median(v), *std::max_element(v.begin(), v.end())};
}

std::vector<Screen> screens(AppContext& ctx, const QDate& first, const QDate& last)
{
    TDM& dm = ctx.dm();
    const QString all = QString::fromUtf8(OfferingSearch::kAllOfferings);
    const QString oneKind = QStringLiteral("주일헌금");
    auto bulletin = [=](const QString& kind, OfferingSearch::KindOrder order) {
        return BulletinLists::Request{first, last, OfferingSearch::Field::Kind, QString(), kind, order};
    };
    auto approval = [&dm, bulletin](const QString& kind) {
        return [&dm, request = bulletin(kind, OfferingSearch::KindOrder::ByAmount)](Run& run) {
            const auto rows = BulletinLists::approvalOfferings(dm, request);
            run.statementsDone();
            const auto grid = BulletinLists::approvalGridRows(rows, true, false);
            run.rows = rows.size();
        };
    };
    // The grid as the window fills it: the totals, the first block, then (scrolled)
    // every further block as the view asks for it.
    auto dayList = [&dm, first, last](bool scrolled) {
        return [&dm, first, last, scrolled](Run& run) {
            OfferingStore store(dm);
            QElapsedTimer timer;
            timer.start();
            const DayTotals totals = store.rangeTotals(first, last);
            run.addStatements(timer.nsecsElapsed() / 1e6);
            auto reader = [&store, &run, first, last](const std::optional<DayListCursor>& after, int limit) {
                QElapsedTimer t;
                t.start();
                DayListBlock block = store.rangeBlock(first, last, DayListOrder::Kind, after, limit);
                run.addStatements(t.nsecsElapsed() / 1e6);
                return block;
            };
            DayListModel model;
            model.setBlockReader(reader, kDayListBlockRows, totals);
            while (scrolled && model.canFetchMore()) model.fetchMore();
            run.rows = model.rows().size();
        };
    };
    auto giverTotals = [&dm, first, last](const QString& kind) {
        return [&dm, first, last, kind](Run& run) {
            const auto rows = SortedQueries::readGiverTotals(
                dm, SortedQueries::giverTotalsSql(dm.churchCode(), first, last, kind, readSeparateKinds(dm),
                                              SortedQueries::GiverOrder::ByAmount));
            run.statementsDone();
            const auto grid = SortedQueries::giverGrid(rows, false);
            run.rows = rows.size();
        };
    };
    // "헌금종류별 금액(입력순)" and the input history: the totals and the first
    // block in the grid as the window shows them, or (whole) every row read in
    // the blocks of a print and made into its report rows.
    auto offeringList = [&dm](std::function<SortedQueries::OfferingList()> list, bool whole) {
        return [&dm, list, whole](Run& run) {
            SortedQueries::OfferingBlocks blocks(dm, list());
            const SortedQueries::ListTotals totals = SortedQueries::listTotals(dm, list());
            std::vector<SortedQueries::Offering> rows = blocks.next(whole ? 20000 : kFirstBlockRows);
            while (whole && !blocks.finished()) {
                const auto more = blocks.next(20000);
                rows.insert(rows.end(), more.begin(), more.end());
            }
            run.statementsDone();
            run.rows = rows.size();
            if (whole) {
                const ReportData report = SortedQueries::offeringReportRows(rows);
                return;
            }
            std::vector<QStringList> cells{SortedQueries::entryHeads()};
            for (const auto& r : rows) cells.push_back(SortedQueries::entryCells(r, false));
            QTableWidget grid;
            Grid::setHeadedBlocks(&grid, cells, [] { return Grid::RowBlock{}; }, QStringList(5, QString()), {}, 110);
            run.rows = static_cast<std::size_t>(totals.count);
        };
    };
    const QStringList separate = readSeparateKinds(dm);
    auto kindList = [&dm, first, last, separate](const QString& kind, SortedQueries::EntryOrder order) {
        return [&dm, first, last, separate, kind, order] {
            return SortedQueries::kindOfferings(dm.churchCode(), first, last,
                                                OfferingSearch::kindCondition(kind, separate),
                                                OfferingSearch::isAllOfferings(kind)
                                                    ? SortedQueries::ListScope::AllKinds
                                                    : SortedQueries::ListScope::OneKind,
                                                order);
        };
    };
    using SortedQueries::EntryOrder;

    // A giver who gives through the year: the first tithe of the year.
    QSqlQuery giver = dm.select(QStringLiteral("select per_num, name from CONTRIBUTION where churchcode = :churchcode"
                                               " and ContriDay between :first and :last and ContriName = '십일조' limit 1"),
                                {{":churchcode", dm.churchCode()},
                                 {":first", first.toString(Qt::ISODate)},
                                 {":last", last.toString(Qt::ISODate)}});
    const bool found = giver.next();
    const int busyMember = found ? giver.value(0).toInt() : 0;
    const QString busyName = found ? giver.value(1).toString() : QString();
    const QString term = dm.ReadCodeValue(20);
    QDate busiestSunday = first;
    while (busiestSunday.dayOfWeek() != Qt::Sunday) busiestSunday = busiestSunday.addDays(1);

    return {
        {"bulletin list, all kinds, by amount",
         [&dm, request = bulletin(all, OfferingSearch::KindOrder::ByAmount)](Run& run) {
             const auto rows = BulletinLists::bulletinNames(dm, request);
             run.statementsDone();
             const auto grid = BulletinLists::bulletinGridRows(request.kind, rows);
             run.rows = rows.size();
         }},
        {"approval list, all kinds, by amount", approval(all)},
        {"approval list, all kinds, by amount: first block",
         [&dm, request = bulletin(all, OfferingSearch::KindOrder::ByAmount)](Run& run) {
             const auto block = BulletinLists::approvalBlock(dm, request, std::nullopt, BulletinLists::kApprovalBlockRows);
             run.statementsDone();
             const auto grid = BulletinLists::approvalGridRows(block.rows, true, false);
             run.rows = block.rows.size();
         }},
        {"approval list, one kind, by amount", approval(oneKind)},
        {"giver totals, all kinds", giverTotals(all)},
        {"giver totals, one kind", giverTotals(oneKind)},
        {"offering chart, all members",
         [&dm, first, last](Run& run) {
             OfferingChart::Filter filter;
             filter.year1 = first.year();
             filter.year2 = last.year();
             const auto rows = OfferingChart::readDayTotals(dm, filter);
             run.statementsDone();
             const ChartData data = OfferingChart::chart(rows);
             run.rows = rows.size();
         }},
        {"rows per kind (distinct givers)",
         [&dm, first, last](Run& run) {
             const auto kinds = BulletinLists::rowsPerKind(dm, dm.QueryCodeList(14), first, last, true);
             run.statementsDone();
             const auto grid = BulletinLists::horizontalNames(kinds);
             run.rows = grid.size();
         }},
        {"rows per kind (every offering)",
         [&dm, first, last](Run& run) {
             const auto kinds = BulletinLists::rowsPerKind(dm, dm.QueryCodeList(14), first, last, false);
             run.statementsDone();
             const auto grid = BulletinLists::horizontalAmounts(kinds, true, false);
             run.rows = grid.size();
         }},
        {"day list over the year, by kind: first block", dayList(false)},
        {"day list over the year, by kind: scrolled to the end", dayList(true)},
        {"offerings in order, all kinds, by day: first screen", offeringList(kindList(all, EntryOrder::ByDay), false)},
        {"offerings in order, all kinds, by kind: first screen", offeringList(kindList(all, EntryOrder::ByKind), false)},
        {"offerings in order, all kinds, by name: first screen", offeringList(kindList(all, EntryOrder::ByName), false)},
        {"offerings in order, all kinds, by amount: first screen",
         offeringList(kindList(all, EntryOrder::ByAmount), false)},
        {"offerings in order, one kind, by day: first screen", offeringList(kindList(oneKind, EntryOrder::ByDay), false)},
        {"offerings in order, one kind, by amount: first screen",
         offeringList(kindList(oneKind, EntryOrder::ByAmount), false)},
        {"offerings in order, all kinds, by kind: whole list (print)",
         offeringList(kindList(all, EntryOrder::ByKind), true)},
        {"input history over the year: first screen",
         offeringList([&dm, first, last] { return SortedQueries::inputOrder(dm.churchCode(), first, last); }, false)},
        {"offering search totals by name",
         [&dm, first, last, busyName](Run& run) {
             const OfferingSearch::Request request{first, last, OfferingSearch::Field::Name, busyName, QString(),
                                                   OfferingSearch::KindOrder::ByKind};
             const auto rows = OfferingSearch::searchTotals(dm, request);
             run.statementsDone();
             const auto grid = OfferingSearch::gridRows(rows, false);
             run.rows = rows.size();
         }},
        {"monthly income statistics",
         [&dm, first, last](Run& run) {
             const auto sums = MonthlyStats::readIncomeSums(dm, first, last);
             const auto kinds = MonthlyStats::readKindBudgets(dm);
             run.statementsDone();
             const auto grid = MonthlyStats::incomeMonthlyRows(sums, kinds, false);
             run.rows = grid.size();
         }},
        {"budget versus income",
         [&dm, first, last, term](Run& run) {
             const auto income = BudgetVsIncome::readIncome(dm, first, last);
             const auto budget = BudgetVsIncome::readBudget(dm, term);
             run.statementsDone();
             const auto result = BudgetVsIncome::build(budget, income, false, QString());
             run.rows = result.rows.size();
         }},
        {"cash book",
         [&dm, first, last](Run& run) {
             const CashBookInput input = readCashBookInput(dm, first, last);
             run.statementsDone();
             const CashBook book = BuildCashBook(input, chartAccounts(dm));
             run.rows = book.rows.size();
         }},
        {"entry pane: a Sunday's list, a member's history",
         [&dm, busiestSunday, busyMember](Run& run) {
             OfferingStore store(dm);
             auto day = store.day(busiestSunday, DayListOrder::Kind);
             auto history = store.memberHistory(busyMember, busiestSunday.year());
             const auto person = PersonStore(dm).byNumber(busyMember);
             run.statementsDone();
             DayListModel dayModel;
             dayModel.setRows(std::move(day));
             HistoryModel historyModel;
             historyModel.setRows(std::move(history));
             run.rows = static_cast<std::size_t>(dayModel.rowCount() + historyModel.rowCount());
         }},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addOptions({{"socket", "server socket", "path", qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET")},
                    {"database", "database", "name", "bench_alone"},
                    {"church", "church code", "code", "BENCH01"},
                    {"year", "year the screens show", "yyyy", "2024"},
                    {"runs", "runs per figure", "n", "3"},
                    {"screens", "comma-separated parts of screen names", "texts"}});
    cli.process(app);
    const int year = cli.value("year").toInt();
    const int runs = std::max(1, cli.value("runs").toInt());
    const QStringList picked = cli.value("screens").split(u',', Qt::SkipEmptyParts);

    Config config;
    config.dbSocket = cli.value("socket");
    config.dbName = cli.value("database");
    config.dbUser = QStringLiteral("root");
    config.dbReadTimeout = 3600;  // the slowest statements take longer than the client's 20 s
    QTemporaryDir dir;
    AppContext ctx(config, Settings(dir.filePath(QStringLiteral("Quorinel.INI"))),
                   std::make_unique<RecordingMessages>(), std::make_unique<RecordingPlatform>());
    ctx.session.CurChurchCode = cli.value("church");
    ctx.session.CurUserLevel = 1;
    try {
        ctx.dm().OpenConnection();
        ctx.dm().GetCodeListFromServer();
        printIndexState(ctx.dm());
        const int churches = ctx.dm().scalar(QStringLiteral("select count(distinct churchcode) from CONTRIBUTION")).toInt();
        std::printf("%s: church %s, %d churches with offerings in the tables, year %d, %d runs\n",
                    qPrintable(config.dbName), qPrintable(ctx.session.CurChurchCode), churches, year, runs);
        std::printf("%-50s %8s | %-26s | %-26s\n", "screen", "rows", "statements ms min/med/max",
                    "whole action ms min/med/max");
        for (const Screen& screen : screens(ctx, QDate(year, 1, 1), QDate(year, 12, 31))) {
            const QString name = QString::fromUtf8(screen.name);
            if (!picked.isEmpty() &&
                std::none_of(picked.begin(), picked.end(), [&](const QString& p) { return name.contains(p.trimmed()); }))
                continue;
            std::vector<double> statements, whole;
            std::size_t rows = 0;
            for (int i = 0; i < runs; ++i) {
                Run run;
                screen.action(run);
                whole.push_back(run.whole());
                statements.push_back(run.statements());
                rows = run.rows;
            }
            const Figures s = figures(statements), w = figures(whole);
            std::printf("%-50s %8zu | %7.0f %7.0f %7.0f    | %7.0f %7.0f %7.0f\n", screen.name, rows, s.min, s.median,
                        s.max, w.min, w.median, w.max);
            std::fflush(stdout);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_screens: %s\n", qPrintable(e.displayText()));
        return 1;
    }
    std::printf("peak memory of the process: %.0f MB\n", peakMegabytes());
    return 0;
}
