#pragma once
// The figures behind the offering charts: weekly totals of a date range, and
// for one calendar year the kinds by month and the months by kind.
#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "model/ChartData.h"

class TDM;

namespace PeriodGraphs {

struct WeekTotal {
    int week = 0;  // the server's WEEK() in its default mode: Sunday weeks 0-53
    double total = 0;
};
struct KindMonths {
    QString kind;
    std::array<double, 12> months{};
    double total = 0;
};
struct MonthKind {
    int month = 0;
    QString kind;
    double sum = 0;
};

// Every offering of the church counts, separately managed kinds included.
std::vector<WeekTotal> readWeeklyTotals(TDM& dm, const QDate& from, const QDate& to);
std::vector<KindMonths> readKindsByMonth(TDM& dm, int year);
std::vector<MonthKind> readMonthsByKind(TDM& dm, int year);

// Categories = week numbers, one series "합계".
ChartData weeklyChart(const std::vector<WeekTotal>& rows);
// Categories = kinds, twelve series "1월".."12월".
ChartData kindsByMonthChart(const std::vector<KindMonths>& rows);
// Categories = the months that have offerings, one series per kind with a
// value only where that kind has offerings.
ChartData monthsByKindChart(const std::vector<MonthKind>& rows);

}  // namespace PeriodGraphs
