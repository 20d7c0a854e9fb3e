/*
 * Reads offering sums of the session's church from CONTRIBUTION and turns them into chart data:
 * readWeeklyTotals feeds weeklyChart, readKindsByMonth feeds kindsByMonthChart, and
 * readMonthsByKind feeds monthsByKindChart. The two year readers share yearParams, which binds the
 * church and the first and last day of the calendar year. Each chart function takes the rows in
 * the order the server grouped and sorted them.
 */
#include "statistics/PeriodGraphs.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>

#include "data/DataModule.h"
#include "base/Formats.h"
#include "data/SqlValue.h"

namespace PeriodGraphs {

namespace {

// The year as a date range, so that the (churchcode, ContriDay) index serves it.
SqlParams yearParams(TDM& dm, int year)
{
    // The placeholder names bound here must match those written into the statements of
    // readKindsByMonth and readMonthsByKind.
    return {{QStringLiteral(":sChurchcode"), dm.churchCode()},
            {QStringLiteral(":yearStart"), Formats::sqlDate(QDate(year, 1, 1))},
            {QStringLiteral(":yearEnd"), Formats::sqlDate(QDate(year, 12, 31))}};
}

}  // namespace

std::vector<WeekTotal> readWeeklyTotals(TDM& dm, const QDate& from, const QDate& to)
{
    // Grouping is by week number only, so a range over the turn of a year adds the weeks with the
    // same number from both years into one row, and rows come out by week number rather than by
    // date.
    QSqlQuery q = dm.select(QStringLiteral("SELECT WEEK(contriday) AS `WEEK`, SUM(cash) AS `합계` FROM CONTRIBUTION "
                                           "WHERE contriday BETWEEN :sDate1 AND :sDate2 AND churchcode = :sChurchcode "
                                           "GROUP BY WEEK(contriday) ORDER BY WEEK(contriday)"),
                            {{QStringLiteral(":sDate1"), Formats::sqlDate(from)},
                             {QStringLiteral(":sDate2"), Formats::sqlDate(to)},
                             {QStringLiteral(":sChurchcode"), dm.churchCode()}});
    std::vector<WeekTotal> rows;
    while (q.next()) rows.push_back({q.value(0).toInt(), sqlAmount(q.value(1))});
    return rows;
}

std::vector<KindMonths> readKindsByMonth(TDM& dm, int year)
{
    QString sql = QStringLiteral("SELECT contriname");
    // Twelve conditional sums Mon1..Mon12 give one row per kind with every month; a month without
    // offerings of that kind sums to 0, not to null, because the group itself has rows.
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(", SUM(CASE WHEN MONTH(contriday) = %1 THEN cash ELSE 0 END) AS Mon%1").arg(m);
    sql += QStringLiteral(", SUM(cash) AS Total FROM CONTRIBUTION "
                          "WHERE churchcode = :sChurchcode AND contriday BETWEEN :yearStart AND :yearEnd "
                          "GROUP BY contriname ORDER BY contriname");
    QSqlQuery q = dm.select(sql, yearParams(dm, year));
    std::vector<KindMonths> rows;
    while (q.next()) {
        KindMonths row;
        row.kind = q.value(0).toString();
        // Month m (0-based) is read from column m + 1; column 13 is the Total.
        for (int m = 0; m < 12; ++m) row.months[size_t(m)] = sqlAmount(q.value(m + 1));
        row.total = sqlAmount(q.value(13));
        rows.push_back(row);
    }
    return rows;
}

std::vector<MonthKind> readMonthsByKind(TDM& dm, int year)
{
    QSqlQuery q = dm.select(QStringLiteral("SELECT MONTH(contriday) AS `MONTH`, contriName, SUM(cash) AS `SUM` "
                                           "FROM CONTRIBUTION "
                                           "WHERE churchcode = :sChurchcode AND contriday BETWEEN :yearStart AND :yearEnd "
                                           "GROUP BY MONTH(contriday), contriName ORDER BY MONTH(contriday), contriName"),
                            yearParams(dm, year));
    std::vector<MonthKind> rows;
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString(), sqlAmount(q.value(2))});
    return rows;
}

ChartData weeklyChart(const std::vector<WeekTotal>& rows)
{
    ChartData data;
    // No rows give a chart with neither categories nor series, not an empty series.
    if (rows.empty()) return data;
    ChartSeriesData series{QStringLiteral("합계"), {}};
    for (const WeekTotal& w : rows) {
        data.categories << QString::number(w.week);
        series.values << w.total;
    }
    data.series << series;
    return data;
}

ChartData kindsByMonthChart(const std::vector<KindMonths>& rows)
{
    ChartData data;
    if (rows.empty()) return data;
    for (const KindMonths& k : rows) data.categories << k.kind;
    for (int m = 0; m < 12; ++m) {
        // Series m is labelled from m + 1, so m = 0 gives "1월"; it holds one value per kind, in
        // the category order.
        ChartSeriesData series{QStringLiteral("%1월").arg(m + 1), {}};
        for (const KindMonths& k : rows) series.values << k.months[size_t(m)];
        data.series << series;
    }
    return data;
}

ChartData monthsByKindChart(const std::vector<MonthKind>& rows)
{
    ChartData data;
    std::map<int, int> monthIndex;  // month -> category
    // The std::map keeps the distinct months in ascending order, so category indexes follow the
    // months: months {3, 1, 7} give categories "1", "3", "7" with indexes 0, 1, 2.
    for (const MonthKind& r : rows) monthIndex.emplace(r.month, 0);
    int i = 0;
    for (auto& [month, index] : monthIndex) {
        index = i++;
        data.categories << QString::number(month);
    }
    for (const MonthKind& r : rows) {
        auto it = std::find_if(data.series.begin(), data.series.end(),
                               [&](const ChartSeriesData& s) { return s.name == r.kind; });
        if (it == data.series.end()) {
            // A kind's series is created on its first row with one empty value per category, so a
            // month without that kind's offerings stays empty rather than zero.
            data.series << ChartSeriesData{r.kind, QVector<std::optional<double>>(data.categories.size())};
            it = data.series.end() - 1;
        }
        // The value is assigned, not added, which relies on the GROUP BY giving at most one row
        // per month and kind.
        it->values[monthIndex[r.month]] = r.sum;
    }
    // Series are created in the order kinds first appear; this sort puts them in QString order of
    // the kind name.
    std::sort(data.series.begin(), data.series.end(),
              [](const ChartSeriesData& a, const ChartSeriesData& b) { return a.name < b.name; });
    return data;
}

}  // namespace PeriodGraphs
