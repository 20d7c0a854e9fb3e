#pragma once
// The offering statistics chart: offering sums per giver, day and kind over a
// range of years, narrowed by kind and by member filters, and the chart data
// built from them.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "data/MemberCache.h"
#include "model/ChartData.h"

class TDM;

namespace OfferingChart {

struct Filter {
    int year1 = 0, year2 = 0;
    QString kind;               // empty: every kind
    std::optional<int> perNum;  // member number
    QString office, district, area, department;  // empty: no restriction
};

struct Row {
    QString name;
    QDate day;
    QString kind;
    double sum = 0;
};

// The trimmed text of a filter box; empty when it still reads its initial text.
QString filterText(const QString& text, const QString& initialText = {});

// Offerings of the church's members (per_num of a Person row of the church)
// that pass every filled filter, grouped by name, day and kind.
std::vector<Row> read(TDM& dm, const Filter& filter);
// The same offerings summed per day and kind only (rows without a name): all
// the chart needs, a few thousand rows where read() gives one per giver.
std::vector<Row> readDayTotals(TDM& dm, const Filter& filter);

// Categories = the days with offerings; one series per kind, ordered by kind
// name, with the kind's sum on each day it has offerings.
ChartData chart(const std::vector<Row>& rows);

// The church's members whose name begins with `prefix`, for the pick list.
MemberList membersByNamePrefix(TDM& dm, const QString& prefix);

}  // namespace OfferingChart
