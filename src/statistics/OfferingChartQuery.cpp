#include "statistics/OfferingChartQuery.h"

#include <QSqlQuery>
#include <map>

#include "data/DataModule.h"
#include "data/SqlLike.h"
#include "base/Formats.h"
#include "data/SqlValue.h"

namespace OfferingChart {

QString filterText(const QString& text, const QString& initialText)
{
    const QString trimmed = text.trimmed();
    return !initialText.isEmpty() && trimmed == initialText ? QString() : trimmed;
}

namespace {

// The offerings that pass the filter, with `select` in front and `grouping`
// (group by and order by) after the conditions.
std::vector<Row> readGrouped(TDM& dm, const Filter& f, const QString& select, const QString& grouping,
                             bool withName)
{
    SqlParams params{{QStringLiteral(":churchcode"), dm.churchCode()},
                     {QStringLiteral(":memberchurch"), dm.churchCode()},
                     {QStringLiteral(":year1"), Formats::sqlDate(QDate(f.year1, 1, 1))},
                     {QStringLiteral(":year2"), Formats::sqlDate(QDate(f.year2, 12, 31))}};
    QString members = QStringLiteral("SELECT p.per_num FROM Person p WHERE p.churchcode = :memberchurch");
    auto restrict = [&](const QString& value, const char* column, const char* param) {
        if (value.isEmpty()) return;
        members += QStringLiteral(" AND p.%1 = %2").arg(QLatin1String(column), QLatin1String(param));
        params.insert(QLatin1String(param), value);
    };
    if (f.perNum) {
        members += QStringLiteral(" AND p.per_num = :per_num");
        params.insert(QStringLiteral(":per_num"), *f.perNum);
    }
    restrict(f.office, "JIKBUN", ":jikbun");
    restrict(f.district, "KYOGU", ":kyogu");
    restrict(f.area, "GUYUK", ":guyuk");
    restrict(f.department, "PART_CODE", ":part_code");

    // One member: the server finds his offerings through the member index.
    // Otherwise the period is read in the day index's order, the groups come
    // out one after the other, and each offering's giver is looked up in the
    // members read once ("is true" keeps the server from turning the lookup
    // into a join, which it would do row by row in the member table).
    const QString dayIndex =
        f.perNum ? QString() : dm.indexHint(QStringLiteral("CONTRIBUTION"), QStringLiteral("ix_contribution_church_day_cover"));
    QString sql = select + QStringLiteral(" FROM CONTRIBUTION c") + dayIndex +
                  QStringLiteral(" WHERE c.churchcode = :churchcode AND c.CONTRIDAY BETWEEN :year1 AND :year2");
    if (!f.kind.isEmpty()) {
        sql += QStringLiteral(" AND c.CONTRINAME = :contriname");
        params.insert(QStringLiteral(":contriname"), f.kind);
    }
    sql += f.perNum ? QStringLiteral(" AND c.per_num IN (") + members + u')'
                    : QStringLiteral(" AND (c.per_num IN (") + members + QStringLiteral(")) IS TRUE");
    sql += grouping;

    QSqlQuery q = dm.select(sql, params);
    std::vector<Row> rows;
    const int first = withName ? 1 : 0;
    while (q.next())
        rows.push_back({withName ? q.value(0).toString() : QString(), q.value(first).toDate(),
                        q.value(first + 1).toString(), sqlAmount(q.value(first + 2))});
    return rows;
}

}  // namespace

std::vector<Row> read(TDM& dm, const Filter& f)
{
    return readGrouped(dm, f, QStringLiteral("SELECT c.NAME, c.CONTRIDAY, c.CONTRINAME, SUM(c.CASH) AS `SUM`"),
                       QStringLiteral(" GROUP BY c.NAME, c.CONTRIDAY, c.CONTRINAME"
                                      " ORDER BY c.CONTRIDAY, c.CONTRINAME, c.NAME"),
                       true);
}

std::vector<Row> readDayTotals(TDM& dm, const Filter& f)
{
    // The day index holds day and kind in this order: the groups come out of
    // it one after the other, without a temporary table.
    return readGrouped(dm, f, QStringLiteral("SELECT c.CONTRIDAY, c.CONTRINAME, SUM(c.CASH) AS `SUM`"),
                       QStringLiteral(" GROUP BY c.CONTRIDAY, c.CONTRINAME ORDER BY c.CONTRIDAY, c.CONTRINAME"), false);
}

ChartData chart(const std::vector<Row>& rows)
{
    // Days along the axis, one series per kind (by name): the givers of a day
    // and kind add up into one value.
    std::map<QDate, int> dayIndex;
    std::map<QString, QVector<std::optional<double>>> byKind;
    for (const Row& r : rows) dayIndex.emplace(r.day, 0);
    ChartData data;
    for (auto& [day, index] : dayIndex) {
        index = int(data.categories.size());
        data.categories << Formats::shortDate(day);
    }
    for (const Row& r : rows) {
        auto kind = byKind.try_emplace(r.kind, data.categories.size()).first;
        std::optional<double>& value = kind->second[dayIndex[r.day]];
        value = value.value_or(0) + r.sum;
    }
    for (auto& [kind, values] : byKind) data.series << ChartSeriesData{kind, std::move(values)};
    return data;
}

MemberList membersByNamePrefix(TDM& dm, const QString& prefix)
{
    QSqlQuery q = dm.select(QStringLiteral("SELECT per_num, name, BIRTHDAY, HOME_TEL, JIKBUN, SINGUB, KYOGU, GUYUK "
                                           "FROM Person WHERE churchcode = :churchcode AND name LIKE :name "
                                           "ORDER BY name, per_num"),
                            {{QStringLiteral(":churchcode"), dm.churchCode()},
                             {QStringLiteral(":name"), likePrefix(prefix)}});
    MemberList list;
    while (q.next()) {
        MemberRow row;
        row[MemberCol::PER_NUM] = q.value(0).toString();
        row[MemberCol::NAME] = q.value(1).toString();
        row[MemberCol::BIRTHDAY] = q.value(2).isNull() ? QString() : Formats::shortDate(q.value(2).toDate());
        row[MemberCol::HOME_TEL] = q.value(3).toString();
        row[MemberCol::JIKBUN] = q.value(4).toString();
        row[MemberCol::SINGUB] = q.value(5).toString();
        row[MemberCol::KYOGU] = q.value(6).toString();
        row[MemberCol::GUYUK] = q.value(7).toString();
        list.append(std::move(row));
    }
    list.clearFilter();
    return list;
}

}  // namespace OfferingChart
