/*
 * Builds the offering search's statement from a Request and shapes its result for the grid, the
 * workbook and the plain printed list. totalsSql picks the name or the kind restriction, puts its
 * parameters first and adds the church and period ones, and places its text before the grouping.
 * searchTotals runs that statement and reads kind and amount pairs, which gridRows, sumOf and
 * reportRows then take as they are. membersNamed stands apart: it reads the name pick from Person
 * on every call.
 */
#include "queries/OfferingSearch.h"

#include <QSqlQuery>

#include "data/DataModule.h"
#include "base/Formats.h"
#include "data/MemberCache.h"
#include "data/SeparateKinds.h"
#include "data/SqlLike.h"
#include "base/common.h"
#include "report/ReportData.h"
#include "data/SqlValue.h"

namespace OfferingSearch {

Condition nameCondition(const QString& name)
{
    // The text goes through TrimCtl before it is bound, and the match is plain equality, not a
    // pattern.
    return {QStringLiteral(" and C.Name = :Name"), {{":Name", TrimCtl(name)}}};
}

Condition kindCondition(const QString& kind, const QStringList& separateKinds)
{
    // isAllOfferings trims with the same TrimCtl, so the all-offerings item still counts as all
    // kinds when the box text has extra characters around it.
    if (!isAllOfferings(kind))
        return {QStringLiteral(" and C.ContriName like :CName"), {{":CName", likePrefix(TrimCtl(kind))}}};
    Condition c;
    // notSeparateKinds writes its bound parameters straight into c.params, so the text and its
    // names stay together in one Condition.
    c.sql = notSeparateKinds(separateKinds, &c.params);
    return c;
}

bool isAllOfferings(const QString& kind) { return TrimCtl(kind) == QString::fromUtf8(kAllOfferings); }

// Equal days pass, so a one-day period is in order.
bool periodInOrder(const QDate& first, const QDate& last) { return first <= last; }

QString totalsSql(const Request& request, const QString& churchCode, const QStringList& separate, QVariantMap* params)
{
    // Only the restriction chosen by request.field is built; the text of the other box is ignored.
    const Condition restriction =
        request.field == Field::Name ? nameCondition(request.name) : kindCondition(request.kind, separate);
    *params = restriction.params;
    // These are added after *params was replaced by the restriction's map, so anything the caller
    // had put in it is lost; the days are bound as Formats::sqlDate text.
    params->insert(QStringLiteral(":churchcode"), churchCode);
    params->insert(QStringLiteral(":FDay"), Formats::sqlDate(request.first));
    params->insert(QStringLiteral(":LDay"), Formats::sqlDate(request.last));
    // By amount sorts ascending on the summed TotalCash with the kind name breaking ties; by kind
    // sorts on the name alone.
    return QStringLiteral("select C.contriname, sum(C.cash) as TotalCash from CONTRIBUTION C"
                          " where C.churchcode = :churchcode and C.ContriDay between :FDay and :LDay") +
           restriction.sql + QStringLiteral(" group by C.contriname order by ") +
           (request.order == KindOrder::ByAmount ? QStringLiteral("TotalCash, C.contriname")
                                                 : QStringLiteral("C.contriname"));
}

std::vector<KindTotal> searchTotals(TDM& dm, const Request& request)
{
    QVariantMap params;
    // The separately managed kinds are asked of dm on each search, not held by this code.
    const QString sql = totalsSql(request, dm.churchCode(), readSeparateKinds(dm), &params);
    QSqlQuery query = dm.select(sql, params);
    std::vector<KindTotal> rows;
    while (query.next()) rows.push_back({query.value(0).toString(), sqlAmount(query.value(1))});
    return rows;
}

double sumOf(const std::vector<KindTotal>& rows)
{
    double sum = 0;
    for (const KindTotal& r : rows) sum += r.total;
    return sum;
}

std::vector<QStringList> gridRows(const std::vector<KindTotal>& rows, bool dollarMode)
{
    // No result rows give no grid at all, not even the head row.
    if (rows.empty()) return {};
    std::vector<QStringList> grid;
    // Room for the head row and the empty last row besides one row per kind, e.g. 3 kinds make 5
    // rows; column 0 stays empty in every row.
    grid.reserve(rows.size() + 2);
    grid.push_back({QString(), QStringLiteral("헌금종류"), QStringLiteral("금액합계")});
    for (const KindTotal& r : rows) grid.push_back({QString(), r.kind, Formats::gridAmount(r.total, dollarMode)});
    grid.push_back({QString(), QString(), QString()});
    return grid;
}

QString excelTitle(const QString& searchText, const QDate& first, const QDate& last)
{
    return searchText + QStringLiteral("|일자 ") + Formats::shortDate(first) + u'~' + Formats::shortDate(last);
}

ReportData reportRows(const std::vector<KindTotal>& rows)
{
    ReportData data({QStringLiteral("NAME"), QStringLiteral("ContriDay"), QStringLiteral("ContriName"),
                     QStringLiteral("TotalCash")});
    // The plain list reads the same four columns as the entry lists; NAME and ContriDay stay null
    // here, so a kind total prints only its kind and amount.
    for (const KindTotal& r : rows) data.addRow(QVariantList{QVariant(), QVariant(), r.kind, r.total});
    return data;
}

MemberList membersNamed(TDM& dm, const QString& text)
{
    // Listed in the select's column order; the loop copies column i into kRead[i], so the two must
    // change together.
    static const MemberCol kRead[] = {MemberCol::PER_NUM, MemberCol::FAMILY_CODE, MemberCol::NAME,
                                      MemberCol::BIRTHDAY, MemberCol::HOME_TEL,    MemberCol::JIKBUN,
                                      MemberCol::SINGUB,  MemberCol::KYOGU,        MemberCol::GUYUK};
    // An empty text appends " limit 1", so at most one member is read.
    QSqlQuery q = dm.select(QStringLiteral("select per_num, FAMILY_CODE, name, DATE_FORMAT(BIRTHDAY, '%Y-%m-%d'), "
                                           "HOME_TEL, JIKBUN, SINGUB, KYOGU, GUYUK from Person "
                                           "where churchcode = :churchcode and name like :name order by name") +
                                (text.isEmpty() ? QStringLiteral(" limit 1") : QString()),
                            {{":churchcode", dm.churchCode()}, {":name", likeContaining(text)}});
    MemberList members;
    while (q.next()) {
        MemberRow row;
        for (int i = 0; i < static_cast<int>(std::size(kRead)); ++i) row[kRead[i]] = q.value(i).toString();
        members.append(std::move(row));
    }
    members.clearFilter();
    return members;
}

}  // namespace OfferingSearch
