#pragma once
// Small pieces shared by the benchmarks.
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/DataModule.h"

// Says whether the optional db/indexes.sql is applied to the database the
// benchmark runs on: its figures mean something else without it.
inline void printIndexState(TDM& dm)
{
    // A church account sees its views, not the shared tables nor their indexes:
    // a view per index stands for each of those.
    QSqlQuery views =
        dm.select(QStringLiteral("select count(*), coalesce(sum(locate('$', table_name) > 0), 0) "
                                 "from information_schema.tables "
                                 "where table_schema = database() and table_type = 'VIEW'"));
    if (views.next() && views.value(0).toInt() > 0) {
        std::printf("connected through a church's views: %d of them read a table through one index\n",
                    views.value(1).toInt());
        return;
    }
    const int extra = dm.scalar(QStringLiteral("select count(distinct table_name, index_name) "
                                               "from information_schema.statistics "
                                               "where table_schema = database() and index_name <> 'PRIMARY'"))
                          .toInt();
    std::printf("optional indexes (db/indexes.sql): %s (%d besides the row keys)\n",
                extra > 0 ? "applied" : "absent", extra);
}

// The middle figure of several runs.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds since the timer last started, and starts it again.
inline double msSince(QElapsedTimer& timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}
