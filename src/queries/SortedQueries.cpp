/*
 * Builds the statements behind the sorted offering queries and reads their rows. Giver totals,
 * member offerings and member kind totals are plain period statements run once. A long list is an
 * OfferingList: its selection with a %1 slot for an index hint, its key order and two index names;
 * listTotalsStatement fills the slot for the count and sum, and keysetList hands selection and
 * keys to the keyset reader behind OfferingBlocks and listEnds. The rest turns result rows into
 * grid rows, report data and the family pick entries.
 */
#include "queries/SortedQueries.h"

#include <QSqlQuery>

#include "data/DataModule.h"
#include "base/Formats.h"
#include "report/ReportData.h"
#include "data/SqlValue.h"

namespace SortedQueries {

namespace {

// The offerings of the church within the period: " from ... where ...", %1
// taking an index hint; restrictions follow with " and ...".
Statement periodSelection(const QString& church, const QDate& first, const QDate& last)
{
    // The %1 slot follows the table alias; periodStatement fills it with nothing and
    // listTotalsStatement with an index hint.
    return {QStringLiteral(" from CONTRIBUTION C%1 where C.churchcode = :churchcode"
                           " and C.ContriDay between :FDay and :LDay"),
            {{QStringLiteral(":churchcode"), church},
             {QStringLiteral(":FDay"), Formats::sqlDate(first)},
             {QStringLiteral(":LDay"), Formats::sqlDate(last)}}};
}

Statement periodStatement(const QString& select, const QString& church, const QDate& first, const QDate& last)
{
    Statement s = periodSelection(church, first, last);
    // The slot is filled with an empty text, so these statements never take a hint.
    s.sql = select + s.sql.arg(QString());
    return s;
}

void restrict(Statement& s, const OfferingSearch::Condition& c)
{
    s.sql += c.sql;
    // Parameters are inserted one by one, so a name already in s.params takes the condition's
    // value.
    for (auto it = c.params.constBegin(); it != c.params.constEnd(); ++it) s.params.insert(it.key(), it.value());
}

// "C.Per_num in (:P0, :P1, ...)", one bound parameter per member; no member
// restricts to nothing.
void restrictToMembers(Statement& s, const std::vector<int>& members)
{
    if (members.empty()) {
        // An always-false condition keeps the statement valid with no members and returns no rows.
        s.sql += QStringLiteral(" and 1 = 0");
        return;
    }
    QStringList names;
    for (size_t i = 0; i < members.size(); ++i) {
        // E.g. three members bind :P0, :P1 and :P2 and add " and C.Per_num in (:P0, :P1, :P2)".
        const QString name = QStringLiteral(":P%1").arg(i);
        names << name;
        s.params.insert(name, members[i]);
    }
    s.sql += QStringLiteral(" and C.Per_num in (") + names.join(QStringLiteral(", ")) + u')';
}

const QString kOfferingColumns = QStringLiteral("select C.*");

}  // namespace

Statement giverTotalsSql(const QString& church, const QDate& first, const QDate& last, const QString& kind,
                         const QStringList& separateKinds, GiverOrder order)
{
    // Grouping on per_num and name together gives one row per member and recorded name.
    Statement s = periodStatement(QStringLiteral("select C.per_num, C.name, sum(C.cash) as TotalCash"), church, first,
                                  last);
    restrict(s, OfferingSearch::kindCondition(kind, separateKinds));
    s.sql += QStringLiteral(" group by C.per_num, C.name order by ") +
             (order == GiverOrder::ByAmount ? QStringLiteral("TotalCash, C.name, C.per_num")
                                            : QStringLiteral("C.name, C.per_num"));
    return s;
}

Statement memberOfferingsSql(const QString& church, const QDate& first, const QDate& last,
                             const std::vector<int>& members, PersonDayOrder order)
{
    Statement s = periodStatement(kOfferingColumns, church, first, last);
    restrictToMembers(s, members);
    switch (order) {
    // REC_ID comes last in each order, so rows with equal earlier keys keep a fixed order.
    case PersonDayOrder::ByDay: s.sql += QStringLiteral(" order by C.contriday, C.REC_ID"); break;
    case PersonDayOrder::ByKind: s.sql += QStringLiteral(" order by C.contriname, C.contriday, C.REC_ID"); break;
    // By amount the largest offering comes first, unlike the total orders, which ascend.
    case PersonDayOrder::ByAmount: s.sql += QStringLiteral(" order by C.Cash desc, C.REC_ID"); break;
    }
    return s;
}

Statement memberKindTotalsSql(const QString& church, const QDate& first, const QDate& last,
                              const std::vector<int>& members, PersonKindOrder order)
{
    // No kind restriction: every kind of the members is summed, the separately managed ones
    // included.
    Statement s = periodStatement(QStringLiteral("select C.contriName, sum(C.cash) as TotalCash"), church, first, last);
    restrictToMembers(s, members);
    s.sql += QStringLiteral(" group by C.ContriName order by ") +
             (order == PersonKindOrder::ByAmount ? QStringLiteral("TotalCash, C.contriname")
                                                 : QStringLiteral("C.contriname"));
    return s;
}

namespace {

// The columns of a list block; the key columns name their place here.
const QString kListColumns = QStringLiteral("select C.per_num, C.ContriDay, C.name, C.ContriName, C.Cash, C.REC_ID");
// Each key gives its column, a flag set only for Cash, and its position in kListColumns, 1 to 5
// from ContriDay to REC_ID.
const KeyColumn kDayKey{QStringLiteral("C.contriday"), false, 1};
const KeyColumn kNameKey{QStringLiteral("C.name"), false, 2};
const KeyColumn kKindKey{QStringLiteral("C.contriname"), false, 3};
const KeyColumn kCashKey{QStringLiteral("C.Cash"), true, 4};
const KeyColumn kRecKey{QStringLiteral("C.REC_ID"), false, 5};

Offering offeringAt(const QSqlQuery& q)
{
    // Reads by position in kListColumns order, so the two must change together.
    return {q.value(0).toInt(),    q.value(1).toDate(),   q.value(2).toString(),
            q.value(3).toString(), sqlAmount(q.value(4)), q.value(5).toInt()};
}

}  // namespace

OfferingList kindOfferings(const QString& church, const QDate& first, const QDate& last,
                           const OfferingSearch::Condition& restriction, ListScope scope, EntryOrder order)
{
    // The selection keeps its %1 slot; order and index names are set below.
    OfferingList list{periodSelection(church, first, last), {}, {}, {}};
    restrict(list.selection, restriction);
    switch (order) {
    case EntryOrder::ByDay:
        // Every order ends in REC_ID, keeping rows with equal earlier keys in a fixed order.
        list.order = {kDayKey, kNameKey, kRecKey};
        list.orderIndex = QStringLiteral("ix_contribution_church_day_name");
        break;
    case EntryOrder::ByKind:
        list.order = {kKindKey, kDayKey, kNameKey, kRecKey};
        list.orderIndex = QStringLiteral("ix_contribution_church_kind_day_name");
        break;
    case EntryOrder::ByName:
        list.order = {kNameKey, kDayKey, kRecKey};
        list.orderIndex = QStringLiteral("ix_contribution_church_name_day");
        break;
    case EntryOrder::ByAmount:
        list.order = {kCashKey, kRecKey};
        list.orderIndex = QStringLiteral("ix_contribution_church_cash");
        break;
    }
    // "전체헌금" takes nearly every offering of the year: each block then reads
    // its rows straight from the index in the list's order, and the totals from
    // the day index that holds every column they add up. The blocks of one kind
    // or one giver are left to the database's plan (a rare kind or a name is
    // found faster through its own index); a kind's totals come from the kind
    // index that holds every column they add up.
    switch (scope) {
    case ListScope::AllKinds: list.totalsIndex = QStringLiteral("ix_contribution_church_day_cover"); break;
    case ListScope::OneKind:
        list.orderIndex.clear();
        list.totalsIndex = QStringLiteral("ix_contribution_church_kind_cover");
        break;
    // A giver's list has no index name at all, so neither its blocks nor its totals take a hint.
    case ListScope::OneGiver: list.orderIndex.clear(); break;
    }
    return list;
}

OfferingList inputOrder(const QString& church, const QDate& first, const QDate& last)
{
    OfferingList list{periodSelection(church, first, last), {}, {}, {}};
    // REC_ID alone with no order index; withinRowKeys and keysetList spot this one-key order by
    // comparing its column with kRecKey's.
    list.order = {kRecKey};
    list.totalsIndex = QStringLiteral("ix_contribution_church_day_cover");
    return list;
}

Statement listTotalsStatement(TDM& dm, const OfferingList& list)
{
    // An empty totalsIndex fills the slot with nothing; otherwise dm.indexHint gives the hint for
    // CONTRIBUTION.
    const QString hint = list.totalsIndex.isEmpty() ? QString()
                                                    : dm.indexHint(QStringLiteral("CONTRIBUTION"), list.totalsIndex);
    // coalesce makes an empty list sum to 0; its min and max REC_ID are then null and read back as
    // 0.
    return {QStringLiteral("select count(*), coalesce(sum(C.Cash), 0), min(C.REC_ID), max(C.REC_ID)") +
                list.selection.sql.arg(hint),
            list.selection.params};
}

ListTotals listTotals(TDM& dm, const OfferingList& list)
{
    const Statement statement = listTotalsStatement(dm, list);
    QSqlQuery q = dm.select(statement.sql, statement.params);
    ListTotals totals;
    // If no row comes back, the totals keep their defaults.
    if (q.next()) {
        totals.count = q.value(0).toInt();
        totals.sum = sqlAmount(q.value(1));
        totals.firstRecId = q.value(2).toInt();
        totals.lastRecId = q.value(3).toInt();
    }
    return totals;
}

OfferingList withinRowKeys(OfferingList list, const ListTotals& totals)
{
    // Only a non-empty list in REC_ID order alone is bounded; e.g. first 120 and last 980 bind
    // those two ids, so rows added after the totals with a higher REC_ID stay out of every read.
    if (totals.count == 0 || list.order.size() != 1 || list.order.front().sql != kRecKey.sql) return list;
    list.selection.sql += QStringLiteral(" and C.REC_ID between :FirstRec and :LastRec");
    list.selection.params.insert(QStringLiteral(":FirstRec"), totals.firstRecId);
    list.selection.params.insert(QStringLiteral(":LastRec"), totals.lastRecId);
    return list;
}

KeysetList keysetList(const OfferingList& list)
{
    KeysetList k;
    k.columns = kListColumns;
    k.from = list.selection.sql;
    k.params = list.selection.params;
    k.keys = list.order;
    k.table = QStringLiteral("CONTRIBUTION");
    k.index = list.orderIndex;
    // Set on the same test as withinRowKeys.
    k.rowKeyOrder = list.order.size() == 1 && list.order.front().sql == kRecKey.sql;
    return k;
}

std::vector<Offering> OfferingBlocks::next(int limit)
{
    std::vector<Offering> rows;
    // Each row of the block becomes an Offering through offeringAt, in the reader's order.
    m_reader.read(limit, [&](const QSqlQuery& q) { rows.push_back(offeringAt(q)); });
    return rows;
}

std::unique_ptr<RowEnds<Offering>> listEnds(TDM& dm, const OfferingList& list, ReadGuard guard)
{
    // The guard moves into the ends object together with the keyset description of the list.
    return std::make_unique<KeysetEnds<Offering>>(dm, keysetList(list), offeringAt, std::move(guard));
}

std::vector<Offering> readOfferings(TDM& dm, const Statement& statement)
{
    QSqlQuery q = dm.select(statement.sql, statement.params);
    std::vector<Offering> rows;
    // Reads by column name, so any statement selecting these six columns fits, such as
    // memberOfferingsSql's select C.*.
    while (q.next())
        rows.push_back({q.value(QStringLiteral("per_num")).toInt(), q.value(QStringLiteral("ContriDay")).toDate(),
                        q.value(QStringLiteral("name")).toString(), q.value(QStringLiteral("ContriName")).toString(),
                        sqlAmount(q.value(QStringLiteral("Cash"))), q.value(QStringLiteral("REC_ID")).toInt()});
    return rows;
}

std::vector<GiverTotal> readGiverTotals(TDM& dm, const Statement& statement)
{
    QSqlQuery q = dm.select(statement.sql, statement.params);
    std::vector<GiverTotal> rows;
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString(), sqlAmount(q.value(2))});
    return rows;
}

std::vector<OfferingSearch::KindTotal> readKindTotals(TDM& dm, const Statement& statement)
{
    QSqlQuery q = dm.select(statement.sql, statement.params);
    std::vector<OfferingSearch::KindTotal> rows;
    while (q.next()) rows.push_back({q.value(0).toString(), sqlAmount(q.value(1))});
    return rows;
}

// E.g. number 12 gives "12 " and the name; familyEntryNumber reads back the text before the first
// space, 12, and gives 0 for text not starting with a number.
QString familyEntryText(const FamilyMember& member) { return QString::number(member.perNum) + u' ' + member.name; }

int familyEntryNumber(const QString& text) { return text.section(u' ', 0, 0).toInt(); }

QString familyCodeOf(TDM& dm, int perNum)
{
    // The code comes back trimmed, so a code of spaces reads as empty in familyOf.
    return dm.scalar(QStringLiteral("select family_code from Person where churchcode = :churchcode and per_num = :Per_num"),
                     {{QStringLiteral(":churchcode"), dm.churchCode()}, {QStringLiteral(":Per_num"), perNum}})
        .toString()
        .trimmed();
}

std::vector<FamilyMember> familyOf(TDM& dm, int perNum, const QString& familyCode)
{
    std::vector<FamilyMember> family;
    QSqlQuery q;
    // With no family code only the member itself is read; otherwise every person sharing the code,
    // by per_num.
    if (familyCode.trimmed().isEmpty())
        q = dm.select(QStringLiteral("select distinct per_num, name from Person"
                                     " where churchcode = :churchcode and per_num = :Per_num"),
                      {{QStringLiteral(":churchcode"), dm.churchCode()}, {QStringLiteral(":Per_num"), perNum}});
    else
        q = dm.select(QStringLiteral("select distinct per_num, name from Person"
                                     " where churchcode = :churchcode and family_code = :family order by per_num"),
                      {{QStringLiteral(":churchcode"), dm.churchCode()}, {QStringLiteral(":family"), familyCode.trimmed()}});
    while (q.next()) family.push_back({q.value(0).toInt(), q.value(1).toString()});
    return family;
}

double sumOf(const std::vector<Offering>& rows)
{
    double sum = 0;
    for (const Offering& r : rows) sum += r.cash;
    return sum;
}

double sumOf(const std::vector<GiverTotal>& rows)
{
    double sum = 0;
    for (const GiverTotal& r : rows) sum += r.total;
    return sum;
}

namespace {

// Heads, one row of cells per result row, then the empty last row.
template <class Row, class Cells>
std::vector<QStringList> grid(const QStringList& heads, const std::vector<Row>& rows, Cells cells)
{
    // No rows give no grid, not even the head row.
    if (rows.empty()) return {};
    std::vector<QStringList> out;
    out.reserve(rows.size() + 2);
    out.push_back(QStringList{QString()} + heads);
    for (const Row& r : rows) out.push_back(QStringList{QString()} + cells(r));
    QStringList empty;
    // The empty last row has one cell more than the heads, e.g. two heads give three cells,
    // matching the leading empty cell of every row.
    for (int i = 0; i <= heads.size(); ++i) empty << QString();
    out.push_back(empty);
    return out;
}

}  // namespace

std::vector<QStringList> giverGrid(const std::vector<GiverTotal>& rows, bool dollarMode)
{
    return grid({QStringLiteral("성명"), QStringLiteral("금액합계")}, rows, [&](const GiverTotal& r) {
        return QStringList{r.name, Formats::gridAmount(r.total, dollarMode)};
    });
}

QStringList entryHeads()
{
    // Carries its own leading empty cell, which entryGrid drops with mid(1) because grid adds one.
    return {QString(), QStringLiteral("헌금일자"), QStringLiteral("성명"), QStringLiteral("헌금종류"), QStringLiteral("금액")};
}

QStringList entryCells(const Offering& row, bool dollarMode)
{
    // Five cells with the first empty, matching entryHeads, for rows filled outside grid.
    return {QString(), Formats::shortDate(row.day), row.name, row.kind, Formats::gridAmount(row.cash, dollarMode)};
}

std::vector<QStringList> entryGrid(const std::vector<Offering>& rows, bool dollarMode)
{
    // One GridAmounts is made per grid and applied to each amount, where the other grids call
    // gridAmount row by row.
    Formats::GridAmounts amount(dollarMode);
    return grid(entryHeads().mid(1), rows, [&](const Offering& r) {
        return QStringList{Formats::shortDate(r.day), r.name, r.kind, amount(r.cash)};
    });
}

std::vector<QStringList> personDayGrid(const std::vector<Offering>& rows, bool dollarMode)
{
    return grid({QStringLiteral("교적번호"), QStringLiteral("헌금일자"), QStringLiteral("성명"), QStringLiteral("헌금종류"),
                 QStringLiteral("금액")},
                rows, [&](const Offering& r) {
                    return QStringList{QString::number(r.perNum), Formats::shortDate(r.day), r.name, r.kind,
                                       Formats::gridAmount(r.cash, dollarMode)};
                });
}

std::vector<QStringList> kindTotalGrid(const std::vector<OfferingSearch::KindTotal>& rows, bool dollarMode)
{
    return grid({QStringLiteral("헌금종류"), QStringLiteral("금액합계")}, rows,
                [&](const OfferingSearch::KindTotal& r) {
                    return QStringList{r.kind, Formats::gridAmount(r.total, dollarMode)};
                });
}

ReportData giverReportRows(const std::vector<GiverTotal>& rows)
{
    ReportData data({QStringLiteral("NAME"), QStringLiteral("ContriDay"), QStringLiteral("ContriName"),
                     QStringLiteral("TotalCash")});
    // Giver totals fill NAME and TotalCash only; date and kind stay null.
    for (const GiverTotal& r : rows) data.addRow(QVariantList{r.name, QVariant(), QVariant(), r.total});
    return data;
}

ReportData offeringReportRows(const std::vector<Offering>& rows)
{
    ReportData data({QStringLiteral("NAME"), QStringLiteral("ContriDay"), QStringLiteral("ContriName"),
                     QStringLiteral("Cash")});
    // Each offering's amount goes under Cash, the column the grouped lists start with; the day is
    // already formatted text.
    for (const Offering& r : rows) data.addRow(QVariantList{r.name, Formats::shortDate(r.day), r.kind, r.cash});
    return data;
}

ReportData kindTotalReportRows(const std::vector<OfferingSearch::KindTotal>& rows)
{
    // Kind totals take OfferingSearch's rows, so both windows print them the same way.
    return OfferingSearch::reportRows(rows);
}

QString inputListExcelTitle(const QDate& first, const QDate& last)
{
    return QStringLiteral("입력순 헌금|") + Formats::shortDate(first) + u'~' + Formats::shortDate(last);
}

}  // namespace SortedQueries
