// Speed of the screens that read a whole year of offerings on a large church:
// each screen's statements run through the store code its window uses, then
// the grid or report data is built from the rows as the window builds it.
// Per screen: the statements alone and the whole action, min / median / max.
//
//   tools/load-demo --socket S --database bench_alone --size large --church BENCH01 --no-second-church
//       --year 2024 --indexes   (one command)
//   tools/load-demo --socket S --database bench_others --size large --church BENCH01 --no-second-church
//       --year 2024 --with-others --indexes   (one command)
//   bench_screens --socket S --database bench_alone [--runs 3] [--screen "cash book" --screen ...]
//
// The database holds the large church alone or with 20 churches of demo size whose
// rows lie mixed with its rows in the tables. Each --screen picks the screen of
// exactly that name (--list prints the names). Per screen the floor is measured
// in the same run: the one statement that reads the year's rows the screen
// needs, in the mariadb client (its output thrown away), and the ratio whole
// action / floor is printed. The peak memory of the process is printed at the
// end: run one day-list screen alone for the figure of a year-long day list.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>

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
    // The timer starts when the Run is made, and main makes it just before calling the action.
    // Both statements() and whole() are therefore measured from the start of the action.
    Run() { m_timer.start(); }
    // This overwrites rather than adds, so it marks the time from the start up to the moment the
    // rows are read. An action that never calls it reports 0 ms for its statements.
    void statementsDone() { m_statements = m_timer.nsecsElapsed() / 1e6; }
    void addStatements(double ms) { m_statements += ms; }
    double statements() const { return m_statements; }
    // Read at the moment of the call, so main reads it right after the action returns; it includes
    // building the grid or report from the rows.
    double whole() const { return m_timer.nsecsElapsed() / 1e6; }
    // What each action counts here differs: rows read, grid rows, the list's full count, or the
    // rows of two models added together.
    std::size_t rows = 0;

private:
    QElapsedTimer m_timer;
    double m_statements = 0;
};

// A statement with its parameters, sent to the mariadb client with the values written in.
struct Floor {
    // The statement with named placeholders such as ":churchcode"; literalSql replaces each key of
    // params with its value.
    QString sql;
    QVariantMap params;
};

struct Screen {
    const char* name;
    std::function<void(Run&)> action;
    // main calls this only when it is set; a screen without one prints dashes in the floor
    // columns.
    std::function<std::vector<Floor>()> floor = {};  // none: no floor measured
};

// The statement with its parameters written in as literals (the bench's own
// values: dates, the church code, kind names), longest name first.
QString literalSql(QString sql, const QVariantMap& params)
{
    // Names are sorted longest first so that a name which begins another is not replaced inside
    // it. With ":kind" and ":kind2", replacing ":kind" first would turn ":kind2" into "'x'2".
    QStringList names = params.keys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : names) {
        const QVariant v = params.value(name);
        // Int, Double and LongLong values are written bare; anything else, dates included, is
        // written as a quoted string.
        const bool number = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double ||
                            v.typeId() == QMetaType::LongLong;
        QString text = v.toString();
        // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is
        // not doubled again. O'Neil becomes 'O\'Neil'.
        text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        // QString::replace changes every occurrence of the name, so a placeholder used twice gets
        // its value both times.
        sql.replace(name, number ? text : u'\'' + text + u'\'');
    }
    return sql;
}

// The mariadb client's time for the statements, process start included.
double clientMs(const QString& socket, const QString& database, const std::vector<Floor>& floor)
{
    QStringList statements;
    // Every statement is joined into one -e argument, so a single client process runs them all in
    // order and the time holds one process start.
    for (const Floor& f : floor) statements << literalSql(f.sql, f.params);
    QProcess p;
    // The rows go to the null device, so the time includes the client reading and formatting them
    // but no terminal output.
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    // --no-defaults keeps option files from changing the client's settings; the user is always
    // root, matching the bench's own connection.
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket,
                                        QStringLiteral("-uroot"), QStringLiteral("--default-character-set=utf8mb4"),
                                        QStringLiteral("-D"), database, QStringLiteral("-e"),
                                        statements.join(QStringLiteral(";\n"))});
    // The wait is up to an hour. On a timeout or a nonzero exit the error is printed and 0 ms is
    // returned, and that 0 enters the floor figures like any other run.
    if (!p.waitForFinished(3600 * 1000) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_screens: the mariadb client failed: %s\n", p.readAllStandardError().constData());
        return 0;
    }
    // Measured from just before the process starts to its end.
    return t.nsecsElapsed() / 1e6;
}

// Peak resident memory of this process in MB (VmHWM).
double peakMegabytes()
{
    // A Linux process file; where it cannot be opened the figure is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct Figures {
    double min, median, max;
};

// The vector must not be empty: main keeps runs at least 1, and it calls this for floors only
// after at least one floor time was pushed.
Figures figures(const std::vector<double>& v)
{
    // median comes from the bench support code; min and max are taken directly over the values.
    return {*std::min_element(v.begin(), v.end()), median(v), *std::max_element(v.begin(), v.end())};
}

// The actions capture the data module by reference, so ctx must outlive the returned screens; main
// keeps both alive in the same scope. first and last are January 1 and December 31 of --year.
std::vector<Screen> screens(AppContext& ctx, const QDate& first, const QDate& last)
{
    TDM& dm = ctx.dm();
    // This kind value selects every kind. OfferingSearch::isAllOfferings recognises it further
    // down, where the one-kind name gets ListScope::OneKind instead.
    const QString all = QString::fromUtf8(OfferingSearch::kAllOfferings);
    const QString oneKind = QStringLiteral("주일헌금");
    // The bulletin and approval screens' request: the whole year, searched by kind, with an empty
    // search text.
    auto bulletin = [=](const QString& kind, OfferingSearch::KindOrder order) {
        return BulletinLists::Request{first, last, OfferingSearch::Field::Kind, QString(), kind, order};
    };
    // Each approval action reads the rows, marks the statements done, then builds the grid rows
    // from them, as the window does.
    auto approval = [&dm, bulletin](const QString& kind) {
        return [&dm, request = bulletin(kind, OfferingSearch::KindOrder::ByAmount)](Run& run) {
            const auto rows = BulletinLists::approvalOfferings(dm, request);
            run.statementsDone();
            const auto grid = BulletinLists::approvalGridRows(rows, true, false);
            run.rows = rows.size();
        };
    };
    // The grid as the window fills it: the totals and the first block, then
    // the rows the view asks for: those at its end after a jump there
    // (Ctrl+End, the scroll bar dragged to the bottom), or every row in order
    // (scrolled through to the end).
    enum class Scroll { None, JumpToEnd, Through };
    // The three day-list screens share this body and differ only in what they read after the first
    // block.
    auto dayList = [&dm, first, last](Scroll scroll) {
        return [&dm, first, last, scroll](Run& run) {
            OfferingStore store(dm);
            // The totals are read before the source is set, because setSource takes them together
            // with the row source.
            const DayTotals totals = store.rangeTotals(first, last);
            DayListModel model;
            model.setSource(store.rangeSource(first, last, DayListOrder::Kind), totals);
            // Asks for the last 30 rows, as the view does after a jump to the end.
            if (scroll == Scroll::JumpToEnd) model.needRows(model.rowCount() - 30, model.rowCount() - 1);
            if (scroll == Scroll::Through)
                while (!model.complete() && model.readNext()) {}
            run.statementsDone();
            // Scrolled through, the rows actually held are counted; otherwise the model's row
            // count is used.
            run.rows = scroll == Scroll::Through ? model.rows().size() : static_cast<std::size_t>(model.rowCount());
        };
    };
    auto giverTotals = [&dm, first, last](const QString& kind) {
        return [&dm, first, last, kind](Run& run) {
            // The statement is built with the church's separate kinds, read afresh for each run,
            // and sorted by amount; the rows come back through readGiverTotals.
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
        // list() is called twice and builds the list anew each time. The second copy is narrowed
        // by withinRowKeys using the totals just read, so the totals must come first.
        return [&dm, list, whole](Run& run) {
            const SortedQueries::ListTotals totals = SortedQueries::listTotals(dm, list());
            SortedQueries::OfferingBlocks blocks(dm, SortedQueries::withinRowKeys(list(), totals));
            // A print reads all that remains at once. The rows are then taken in blocks of 20000
            // until the reader is finished.
            if (whole) blocks.readRestAtOnce();  // as a print reads the list
            std::vector<SortedQueries::Offering> rows = blocks.next(whole ? 20000 : kFirstBlockRows);
            while (whole && !blocks.finished()) {
                const auto more = blocks.next(20000);
                rows.insert(rows.end(), more.begin(), more.end());
            }
            // Marked before the report or grid is built, so building them counts only in the whole
            // action.
            run.statementsDone();
            run.rows = rows.size();
            if (whole) {
                const ReportData report = SortedQueries::offeringReportRows(rows);
                // A print stops at its report rows; its rows figure stays the number of rows read.
                return;
            }
            std::vector<QStringList> cells{SortedQueries::entryHeads()};
            for (const auto& r : rows) cells.push_back(SortedQueries::entryCells(r, false));
            QTableWidget grid;
            // The first block is laid into a real QTableWidget, with five empty total cells and a
            // column width of 110, as the window lays it out.
            Grid::setHeadedBlocks(&grid, cells, [] { return Grid::RowBlock{}; }, QStringList(5, QString()), {}, 110);
            // This overwrites the block's size with the list's full count, which is what the
            // window's first screen stands for.
            run.rows = static_cast<std::size_t>(totals.count);
        };
    };
    // The same lists jumped to their end in the window's grid: the totals, the
    // first block, then the last block read back from the end.
    auto listEnd = [&dm](std::function<SortedQueries::OfferingList()> list) {
        return [&dm, list](Run& run) {
            const SortedQueries::ListTotals totals = SortedQueries::listTotals(dm, list());
            TwoEndedRows<SortedQueries::Offering> rows;
            // The reader is given the list's ends, its full count and the size of its first block.
            rows.setSource(SortedQueries::listEnds(dm, SortedQueries::withinRowKeys(list(), totals), {}), totals.count,
                           kFirstBlockRows);
            // The first block is read, then the block at the far end; rows in between stay unread.
            rows.readNext();
            rows.readEnd();
            run.statementsDone();
            std::vector<QStringList> cells;
            // Only the last 30 positions become cells; at() yields null for a position not read,
            // and those are skipped.
            for (int r = std::max(0, rows.size() - 30); r < rows.size(); ++r)
                if (const SortedQueries::Offering* row = rows.at(r))
                    cells.push_back(SortedQueries::entryCells(*row, false));
            run.rows = static_cast<std::size_t>(rows.size());
        };
    };
    // The separate kinds are read once here and shared by the list builders and the floors below,
    // unlike giverTotals, which reads them in every run.
    const QStringList separate = readSeparateKinds(dm);
    // This returns a maker of the list rather than an action, so offeringList and listEnd can
    // build the list again in each run.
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
    // The first tithe row of the church in the year. When there is none, the member number is 0
    // and the name is empty, and the search and entry-pane screens run with those values.
    const bool found = giver.next();
    const int busyMember = found ? giver.value(0).toInt() : 0;
    const QString busyName = found ? giver.value(1).toString() : QString();
    // Passed to readBudget as the budget's term.
    const QString term = dm.ReadCodeValue(20);
    // Despite the name, this is simply the first Sunday on or after January 1; for 2024 (a Monday)
    // it is January 7.
    QDate busiestSunday = first;
    while (busiestSunday.dayOfWeek() != Qt::Sunday) busiestSunday = busiestSunday.addDays(1);

    // The screens run and print in this order. Each name must equal a key of the floors map below
    // exactly, or that screen silently gets no floor.
    std::vector<Screen> list{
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
             // With no starting key, only the first block of kApprovalBlockRows rows is read.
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
             // Only the two years are set; every other part of the filter keeps its default, which
             // covers all members.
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
             // The code list with the id 14 supplies the kind names; the last argument chooses
             // distinct givers over every offering.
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
        {"day list over the year, by kind: first block", dayList(Scroll::None)},
        {"day list over the year, by kind: jumped to the end", dayList(Scroll::JumpToEnd)},
        {"day list over the year, by kind: scrolled through to the end", dayList(Scroll::Through)},
        {"offerings in order, all kinds, by day: first screen", offeringList(kindList(all, EntryOrder::ByDay), false)},
        {"offerings in order, all kinds, by kind: first screen",
         offeringList(kindList(all, EntryOrder::ByKind), false)},
        {"offerings in order, all kinds, by name: first screen",
         offeringList(kindList(all, EntryOrder::ByName), false)},
        {"offerings in order, all kinds, by amount: first screen",
         offeringList(kindList(all, EntryOrder::ByAmount), false)},
        {"offerings in order, one kind, by day: first screen",
         offeringList(kindList(oneKind, EntryOrder::ByDay), false)},
        {"offerings in order, one kind, by amount: first screen",
         offeringList(kindList(oneKind, EntryOrder::ByAmount), false)},
        {"offerings in order, all kinds, by kind: whole list (print)",
         offeringList(kindList(all, EntryOrder::ByKind), true)},
        {"input history over the year: first screen",
         offeringList([&dm, first, last] { return SortedQueries::inputOrder(dm.churchCode(), first, last); }, false)},
        {"offerings in order, all kinds, by amount: jumped to the end", listEnd(kindList(all, EntryOrder::ByAmount))},
        {"offerings in order, all kinds, by day: jumped to the end", listEnd(kindList(all, EntryOrder::ByDay))},
        {"input history over the year: jumped to the end",
         listEnd([&dm, first, last] { return SortedQueries::inputOrder(dm.churchCode(), first, last); })},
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
             // Both reads come before the mark, so reading the budgets counts as statement time.
             const auto sums = MonthlyStats::readIncomeSums(dm, first, last);
             const auto kinds = MonthlyStats::readKindBudgets(dm);
             run.statementsDone();
             const auto grid = MonthlyStats::incomeMonthlyRows(sums, kinds);
             for (const MonthlyRow& row : grid) MonthlyStats::monthlyCells(row, false);
             run.rows = grid.size();
         }},
        {"budget versus income",
         [&dm, first, last, term](Run& run) {
             const auto income = BudgetVsIncome::readIncome(dm, first, last);
             const auto budget = BudgetVsIncome::readBudget(dm, term);
             run.statementsDone();
             const auto result = BudgetVsIncome::build(budget, income);
             for (const BudgetVsIncome::Row& row : result.rows) BudgetVsIncome::rowCells(row, false);
             BudgetVsIncome::totalCells(BudgetVsIncome::totals(result, false, QString()));
             // The one added is the totals row.
             run.rows = result.rows.size() + 1;
         }},
        {"cash book",
         [&dm, first, last](Run& run) {
             const CashBookInput input = readCashBookInput(dm, first, last);
             run.statementsDone();
             // chartAccounts is called after the mark, so any reading it does counts only in the
             // whole action.
             const CashBook book = BuildCashBook(input, chartAccounts(dm));
             run.rows = book.rows.size();
         }},
        {"entry pane: a Sunday's list, a member's history",
         [&dm, busiestSunday, busyMember](Run& run) {
             OfferingStore store(dm);
             auto day = store.day(busiestSunday, DayListOrder::Kind);
             auto history = store.memberHistory(busyMember, busiestSunday.year());
             // The member's own record is read as well, making three reads for this pane before
             // the mark.
             const auto person = PersonStore(dm).byNumber(busyMember);
             run.statementsDone();
             DayListModel dayModel;
             dayModel.setRows(std::move(day));
             HistoryModel historyModel;
             historyModel.setRows(std::move(history));
             // The pane's rows count is the Sunday's rows plus the member's history rows.
             run.rows = static_cast<std::size_t>(dayModel.rowCount() + historyModel.rowCount());
         }},
    };

    // The floors: the one statement that reads the rows each screen needs.
    auto keyset = [&dm](const KeysetList& k, int limit) {
        Floor f;
        // KeysetReader writes the statement's parameters into the Floor through the pointer. The
        // limit is the screen's block size for a first block and 0 where the screen reads the
        // whole list.
        f.sql = KeysetReader(dm, k).sql(false, std::nullopt, std::nullopt, limit, &f.params);
        return std::vector<Floor>{f};
    };
    auto sums = [&dm, first, last] {
        // The third of the cash book's statements serves as the floor of the chart, the monthly
        // statistics and the budget screen.
        const auto statements = cashBookStatements(dm, first, last);
        return std::vector<Floor>{{statements[2].sql, statements[2].params}};
    };
    const QString church = dm.churchCode();
    const QStringList kindNames = dm.QueryCodeList(14);
    const auto allKinds = OfferingSearch::kindCondition(all, separate);
    auto orderedList = [=](SortedQueries::EntryOrder order) {
        return SortedQueries::kindOfferings(church, first, last, allKinds, SortedQueries::ListScope::AllKinds, order);
    };
    // The totals statement goes first, so the client runs it before the rows, in the window's
    // order.
    auto withTotals = [](const Floor& totals, std::vector<Floor> rows) {
        rows.insert(rows.begin(), totals);
        return rows;
    };
    // A first screen: the list's count and sum, and its first rows.
    auto firstScreen = [&dm, keyset, withTotals](const SortedQueries::OfferingList& list) {
        const auto totals = SortedQueries::listTotalsStatement(dm, list);
        // A first screen's floor is the list's totals statement followed by a keyset read of
        // kFirstBlockRows rows.
        return withTotals({totals.sql, totals.params}, keyset(SortedQueries::keysetList(list), kFirstBlockRows));
    };
    // Keyed by screen name. The search-totals and entry-pane screens have no entry here, so they
    // show no floor.
    const std::map<std::string, std::function<std::vector<Floor>()>> floors{
        {"bulletin list, all kinds, by amount",
         [=] {
             Floor f;
             f.sql = BulletinLists::bulletinSql(bulletin(all, OfferingSearch::KindOrder::ByAmount), church, separate,
                                                &f.params);
             return std::vector<Floor>{f};
         }},
        {"approval list, all kinds, by amount",
         [=] {
             return keyset(BulletinLists::approvalList(bulletin(all, OfferingSearch::KindOrder::ByAmount), church,
                                                       separate),
                           0);
         }},
        {"approval list, all kinds, by amount: first block",
         [=] {
             return keyset(BulletinLists::approvalList(bulletin(all, OfferingSearch::KindOrder::ByAmount), church, separate),
                           BulletinLists::kApprovalBlockRows);
         }},
        {"approval list, one kind, by amount",
         [=] {
             return keyset(BulletinLists::approvalList(bulletin(oneKind, OfferingSearch::KindOrder::ByAmount), church,
                                                       separate),
                           0);
         }},
        {"giver totals, all kinds",
         [=] {
             const auto st = SortedQueries::giverTotalsSql(church, first, last, all, separate, SortedQueries::GiverOrder::ByAmount);
             return std::vector<Floor>{{st.sql, st.params}};
         }},
        {"giver totals, one kind",
         [=] {
             const auto st = SortedQueries::giverTotalsSql(church, first, last, oneKind, separate, SortedQueries::GiverOrder::ByAmount);
             return std::vector<Floor>{{st.sql, st.params}};
         }},
        {"offering chart, all members", sums},
        {"rows per kind (distinct givers)",
         [=] { return keyset(BulletinLists::horizontalList(church, kindNames, first, last, true), 0); }},
        {"rows per kind (every offering)",
         [=] { return keyset(BulletinLists::horizontalList(church, kindNames, first, last, false), 0); }},
        {"day list over the year, by kind: first block",
         [=, &dm] {
             const KeysetList list = dayRangeList(church, first, last, DayListOrder::Kind);
             // The day range's totals statement is run with the list's own parameters, before the
             // first block of kDayListBlockRows rows.
             return withTotals({dayRangeTotalsSql(dm), list.params}, keyset(list, kDayListBlockRows));
         }},
        {"day list over the year, by kind: jumped to the end",
         [=] { return keyset(dayRangeList(church, first, last, DayListOrder::Kind), 0); }},
        {"day list over the year, by kind: scrolled through to the end",
         [=] { return keyset(dayRangeList(church, first, last, DayListOrder::Kind), 0); }},
        {"offerings in order, all kinds, by day: first screen",
         [=] { return firstScreen(orderedList(EntryOrder::ByDay)); }},
        {"offerings in order, all kinds, by kind: first screen",
         [=] { return firstScreen(orderedList(EntryOrder::ByKind)); }},
        {"offerings in order, all kinds, by name: first screen",
         [=] { return firstScreen(orderedList(EntryOrder::ByName)); }},
        {"offerings in order, all kinds, by amount: first screen",
         [=] { return firstScreen(orderedList(EntryOrder::ByAmount)); }},
        {"offerings in order, one kind, by day: first screen",
         [=] { return firstScreen(kindList(oneKind, EntryOrder::ByDay)()); }},
        {"offerings in order, one kind, by amount: first screen",
         [=] { return firstScreen(kindList(oneKind, EntryOrder::ByAmount)()); }},
        {"offerings in order, all kinds, by kind: whole list (print)",
         [=, &dm] {
             const auto list = orderedList(EntryOrder::ByKind);
             const auto totals = SortedQueries::listTotalsStatement(dm, list);
             return withTotals({totals.sql, totals.params}, keyset(SortedQueries::keysetList(list), 0));
         }},
        {"input history over the year: first screen",
         [=] { return firstScreen(SortedQueries::inputOrder(church, first, last)); }},
        {"offerings in order, all kinds, by amount: jumped to the end",
         [=] { return keyset(SortedQueries::keysetList(orderedList(EntryOrder::ByAmount)), 0); }},
        {"offerings in order, all kinds, by day: jumped to the end",
         [=] { return keyset(SortedQueries::keysetList(orderedList(EntryOrder::ByDay)), 0); }},
        {"input history over the year: jumped to the end",
         [=] { return keyset(SortedQueries::keysetList(SortedQueries::inputOrder(church, first, last)), 0); }},
        {"monthly income statistics", sums},
        {"budget versus income", sums},
        {"cash book",
         [&dm, first, last] {
             // The cash book's floor is every one of its statements, in order, in one client run.
             std::vector<Floor> statements;
             for (const CashBookStatement& st : cashBookStatements(dm, first, last))
                 statements.push_back({st.sql, st.params});
             return statements;
         }},
    };
    for (Screen& screen : list)
        if (const auto it = floors.find(screen.name); it != floors.end()) screen.floor = it->second;
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    // QTableWidget needs a QApplication; the offscreen platform lets it start without a display,
    // unless QT_QPA_PLATFORM is already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addOptions({{"socket", "server socket", "path", qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET")},
                    {"database", "database", "name", "bench_alone"},
                    {"church", "church code", "code", "BENCH01"},
                    {"year", "year the screens show", "yyyy", "2024"},
                    {"runs", "runs per figure", "n", "3"},
                    {"screen", "a screen to run, by its exact name (repeat for several)", "name"},
                    {"screens", "screens by their exact names, separated by ';'", "names"},
                    {"list", "print the screens' names"}});
    cli.process(app);
    const int year = cli.value("year").toInt();
    // At least one run, so every figure has a value.
    const int runs = std::max(1, cli.value("runs").toInt());
    QStringList picked = cli.values("screen");
    // The names given with --screens are split on ';', trimmed and added to those given with
    // --screen.
    for (const QString& name : cli.value("screens").split(u';', Qt::SkipEmptyParts)) picked << name.trimmed();

    Config config;
    config.dbSocket = cli.value("socket");
    config.dbName = cli.value("database");
    config.dbUser = QStringLiteral("root");
    // 3600 seconds.
    config.dbReadTimeout = 3600;  // the slowest statements take longer than the client's 20 s
    // The settings file lives in a temporary folder that is removed when main returns.
    QTemporaryDir dir;
    AppContext ctx(config, Settings(dir.filePath(QStringLiteral("Quorinel.INI"))),
                   std::make_unique<RecordingMessages>(), std::make_unique<RecordingPlatform>());
    ctx.session.CurChurchCode = cli.value("church");
    ctx.session.CurUserLevel = 1;
    try {
        ctx.dm().OpenConnection();
        ctx.dm().GetCodeListFromServer();
        printIndexState(ctx.dm());
        // Counts every church in the table, not only the benched one, to show whether other
        // churches' rows lie mixed in.
        const int churches = ctx.dm().scalar(QStringLiteral("select count(distinct churchcode) from CONTRIBUTION")).toInt();
        std::printf("%s: church %s, %d churches with offerings in the tables, year %d, %d runs\n",
                    qPrintable(config.dbName), qPrintable(ctx.session.CurChurchCode), churches, year, runs);
        const std::vector<Screen> all = screens(ctx, QDate(year, 1, 1), QDate(year, 12, 31));
        // --list prints the names and exits before anything is timed.
        if (cli.isSet("list")) {
            for (const Screen& screen : all) std::printf("%s\n", screen.name);
            return 0;
        }
        // An unknown name ends the program with status 1 before any screen runs.
        for (const QString& name : picked)
            if (std::none_of(all.begin(), all.end(), [&](const Screen& s) { return name == QString::fromUtf8(s.name); })) {
                std::fprintf(stderr, "bench_screens: no screen named \"%s\" (see --list)\n", qPrintable(name));
                return 1;
            }
        std::printf("%-60s %8s | %-23s | %-23s | %-23s | %s\n", "screen", "rows", "statements ms min/med/max",
                    "whole action ms", "floor ms (client)", "whole/floor");
        for (const Screen& screen : all) {
            const QString name = QString::fromUtf8(screen.name);
            // With no names picked, every screen runs.
            if (!picked.isEmpty() && !picked.contains(name)) continue;
            std::vector<double> statements, whole, floor;
            std::size_t rows = 0;
            // The floor statements are built once per screen, outside the timed runs.
            const std::vector<Floor> floorStatements = screen.floor ? screen.floor() : std::vector<Floor>{};
            for (int i = 0; i < runs; ++i) {
                Run run;
                // Each run times the action and then, if a floor exists, one client run; the rows
                // figure kept is the last run's.
                screen.action(run);
                whole.push_back(run.whole());
                statements.push_back(run.statements());
                rows = run.rows;
                if (!floorStatements.empty()) floor.push_back(clientMs(config.dbSocket, config.dbName, floorStatements));
            }
            const Figures s = figures(statements), w = figures(whole);
            std::printf("%-60s %8zu | %7.0f %7.0f %7.0f | %7.0f %7.0f %7.0f", screen.name, rows, s.min, s.median,
                        s.max, w.min, w.median, w.max);
            if (floor.empty()) {
                std::printf(" |       -       -       - |     -\n");
            } else {
                const Figures f = figures(floor);
                // The ratio is the median of the whole action over the median of the floor. A
                // floor median below 1 ms counts as 1, so a failed client run (0 ms) gives no
                // division by zero.
                std::printf(" | %7.0f %7.0f %7.0f | %5.2f\n", f.min, f.median, f.max, w.median / std::max(1.0, f.median));
            }
            std::fflush(stdout);
        }
    } catch (const DbError& e) {
        // A database error anywhere, from connecting through the last screen, ends the program
        // with status 1 and skips the memory line.
        std::fprintf(stderr, "bench_screens: %s\n", qPrintable(e.displayText()));
        return 1;
    }
    // VmHWM is the high-water mark of the whole process, so after several screens it shows the
    // largest of them. That is why the header advises running a single day-list screen alone.
    std::printf("peak memory of the process: %.0f MB\n", peakMegabytes());
    return 0;
}
