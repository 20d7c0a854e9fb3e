#include "prints/BulletinLists.h"

#include <QSqlQuery>
#include <algorithm>

#include "data/DataModule.h"
#include "base/Formats.h"
#include "base/common.h"
#include "report/ReportData.h"
#include "data/SeparateKinds.h"
#include "data/SqlValue.h"

namespace BulletinLists {

namespace {

void bindPeriod(QVariantMap* params, const QString& churchCode, const QDate& first, const QDate& last)
{
    params->insert(QStringLiteral(":churchcode"), churchCode);
    params->insert(QStringLiteral(":FDay"), Formats::sqlDate(first));
    params->insert(QStringLiteral(":LDay"), Formats::sqlDate(last));
}

// The giver of the current row: name, anonymous, kind, amount in columns 0 to 3.
Giver giverAt(const QSqlQuery& query)
{
    return {query.value(0).toString(), query.value(1).toInt() == 1, query.value(2).toString(),
            sqlAmount(query.value(3))};
}

std::vector<Giver> readGivers(QSqlQuery& query)
{
    std::vector<Giver> rows;
    while (query.next()) rows.push_back(giverAt(query));
    return rows;
}

QString headOf(const QString& kind, std::size_t count) { return kind + u'(' + QString::number(count) + u')'; }

// Pads every row to `columns` cells.
void squareUp(std::vector<QStringList>& grid, int columns)
{
    for (QStringList& row : grid)
        while (row.size() < columns) row << QString();
}

// One kind asked for by name (not "전체헌금", not a giver name).
bool oneKind(const Request& request)
{
    return request.field == OfferingSearch::Field::Kind &&
           TrimCtl(request.kind) != QString::fromUtf8(OfferingSearch::kAllOfferings);
}

}  // namespace

OfferingSearch::Condition restriction(const Request& request, const QStringList& separateKinds)
{
    if (request.field == OfferingSearch::Field::Name) return OfferingSearch::nameCondition(request.name);
    const QString kind = TrimCtl(request.kind);
    if (!oneKind(request)) return OfferingSearch::kindCondition(kind, separateKinds);
    return {QStringLiteral(" and C.ContriName = :CName"), {{":CName", kind}}};
}

QString shownName(const Giver& giver, bool hideAnonymous)
{
    return giver.anonymous && hideAnonymous ? QString::fromUtf8(kAnonymousName) : giver.name;
}

// ---- bulletin ----

QString bulletinSql(const Request& request, const QString& churchCode, const QStringList& separateKinds,
                    QVariantMap* params)
{
    const OfferingSearch::Condition c = restriction(request, separateKinds);
    *params = c.params;
    bindPeriod(params, churchCode, request.first, request.last);
    // Each giver once per kind; a giver with several offerings of a kind is
    // placed by the total of them when ordering by amount.
    return QStringLiteral("select C.Name as NAME, C.anonymous, C.ContriName as CONTRINAME, sum(C.Cash) as Cash"
                          " from CONTRIBUTION C"
                          " where C.churchcode = :churchcode and C.ContriDay between :FDay and :LDay") +
           c.sql + QStringLiteral(" group by C.Name, C.anonymous, C.ContriName order by ") +
           (request.order == OfferingSearch::KindOrder::ByAmount
                ? QStringLiteral("sum(C.Cash) desc, C.ContriName, C.Name")
                : QStringLiteral("C.ContriName, C.Name, C.anonymous"));
}

std::vector<Giver> bulletinNames(TDM& dm, const Request& request)
{
    QVariantMap params;
    const QString sql = bulletinSql(request, dm.churchCode(), readSeparateKinds(dm), &params);
    QSqlQuery query = dm.select(sql, params);
    return readGivers(query);
}

std::vector<QStringList> bulletinGridRows(const QString& kindText, const std::vector<Giver>& rows)
{
    if (rows.empty()) return {};
    std::vector<QStringList> grid;
    grid.push_back({QString(), headOf(kindText, rows.size())});
    for (const Giver& g : rows) grid.push_back({QString(), shownName(g, true)});
    grid.push_back({QString(), QString()});
    return grid;
}

ReportData bulletinReportRows(const std::vector<Giver>& rows)
{
    ReportData data({QStringLiteral("NAME"), QStringLiteral("CONTRINAME")});
    for (const Giver& g : rows) data.addRow(QVariantList{shownName(g, true), g.kind});
    return data;
}

// ---- approval ----

namespace {

// The approval list's order; the select list is name, anonymous, kind, amount, REC_ID.
// With one kind asked for, every row has that kind (as the database compares
// names), so the kind drops out of the order: the rows keep their order, and
// the database then sees that an index on amount or name serves a later block
// without sorting, which it does not when the kind stays in the cursor.
std::vector<KeyColumn> approvalKeys(const Request& request)
{
    const KeyColumn name{QStringLiteral("C.Name"), false, 0}, kind{QStringLiteral("C.ContriName"), false, 2},
        cash{QStringLiteral("C.Cash"), true, 3}, recId{QStringLiteral("C.REC_ID"), false, 4};
    const bool byAmount = request.order == OfferingSearch::KindOrder::ByAmount;
    if (oneKind(request)) return byAmount ? std::vector<KeyColumn>{cash, name, recId} : std::vector<KeyColumn>{name, recId};
    if (byAmount) return {cash, kind, name, recId};
    return {kind, name, recId};
}

}  // namespace

KeysetList approvalList(const Request& request, const QString& churchCode, const QStringList& separateKinds)
{
    const OfferingSearch::Condition c = restriction(request, separateKinds);
    KeysetList list;
    list.params = c.params;
    bindPeriod(&list.params, churchCode, request.first, request.last);
    list.columns = QStringLiteral("select C.Name as NAME, C.anonymous, C.ContriName as CONTRINAME, C.Cash, C.REC_ID");
    list.from = QStringLiteral(" from CONTRIBUTION C%1"
                               " where C.churchcode = :churchcode and C.ContriDay between :FDay and :LDay") +
                c.sql;
    list.keys = approvalKeys(request);
    list.table = QStringLiteral("CONTRIBUTION");
    // The indexes that hold each order with REC_ID after it; a giver name
    // asked for leaves the plan to the database (its own index finds it faster).
    if (request.field == OfferingSearch::Field::Kind)
        list.index = request.order == OfferingSearch::KindOrder::ByAmount
                         ? QStringLiteral("ix_contribution_church_amount")
                         : QStringLiteral("ix_contribution_church_kind_name");
    return list;
}

ApprovalBlock approvalBlock(TDM& dm, const Request& request, const std::optional<KeysetCursor>& after, int limit)
{
    KeysetReader reader(dm, approvalList(request, dm.churchCode(), readSeparateKinds(dm)));
    QSqlQuery query = reader.select(false, after, std::nullopt, limit);
    ApprovalBlock block;
    while (query.next()) {
        block.rows.push_back(giverAt(query));
        // Only a full block has a next one to start from.
        if (static_cast<int>(block.rows.size()) == limit) block.last = keysetCursorAt(query, reader.keys());
    }
    return block;
}

std::optional<std::vector<Giver>> approvalOfferings(TDM& dm, const Request& request, const ReadProgress& progress,
                                                    int blockRows)
{
    std::vector<Giver> rows;
    KeysetForward reader(dm, approvalList(request, dm.churchCode(), readSeparateKinds(dm)));
    reader.readRestAtOnce();
    while (!reader.finished()) {
        reader.read(blockRows, [&](const QSqlQuery& q) { rows.push_back(giverAt(q)); });
        if (progress && !progress(rows.size())) return std::nullopt;
    }
    return rows;
}

std::vector<Giver> approvalOfferings(TDM& dm, const Request& request)
{
    return *approvalOfferings(dm, request, {});
}

double totalOf(const std::vector<Giver>& rows)
{
    double sum = 0;
    for (const Giver& g : rows) sum += g.cash;
    return sum;
}

std::vector<QStringList> approvalGridRows(const std::vector<Giver>& rows, bool hideAnonymous, bool dollarMode)
{
    if (rows.empty()) return {};
    std::vector<QStringList> grid;
    grid.reserve(rows.size() + 2);
    grid.push_back({QString(), QStringLiteral("성명"), QStringLiteral("헌금종류"), QStringLiteral("금액")});
    Formats::GridAmounts amount(dollarMode);
    for (const Giver& g : rows) grid.push_back({QString(), shownName(g, hideAnonymous), g.kind, amount(g.cash)});
    grid.push_back({QString(), QString(), QString(), QString()});
    return grid;
}

ReportData approvalReportRows(const std::vector<Giver>& rows)
{
    ReportData data({QStringLiteral("NAME"), QStringLiteral("CONTRINAME"), QStringLiteral("Cash")});
    for (const Giver& g : rows) data.addRow(QVariantList{g.name, g.kind, g.cash});
    return data;
}

// ---- horizontal forms ----

namespace {

// For each asked kind, the place of the first asked kind the database holds
// equal to it (letter case and trailing blanks as the kind column compares).
std::vector<int> firstEqualKinds(TDM& dm, const QString& asked, int count, const QVariantMap& params)
{
    QStringList firsts;
    for (int i = 0; i < count; ++i)
        firsts << QStringLiteral("field(:K%1 collate utf8mb4_unicode_ci, %2) - 1").arg(i).arg(asked);
    QSqlQuery query = dm.select(QStringLiteral("select ") + firsts.join(QStringLiteral(", ")), params);
    std::vector<int> first(count);
    if (query.next())
        for (int i = 0; i < count; ++i) first[i] = query.value(i).toInt();
    return first;
}

}  // namespace

namespace {

// The horizontal forms' order: the giver-name index's (name, anonymous, kind,
// then for every offering day, amount and REC_ID), so that each block is read
// from the index without sorting. Fields as in rowsPerKind's select list.
std::vector<KeyColumn> horizontalKeys(bool distinctGivers)
{
    std::vector<KeyColumn> keys{{QStringLiteral("C.Name"), false, 0},
                                {QStringLiteral("C.anonymous"), false, 1},
                                {QStringLiteral("C.ContriName"), false, 2}};
    if (!distinctGivers) {
        keys.push_back({QStringLiteral("C.ContriDay"), false, 5});
        keys.push_back({QStringLiteral("C.Cash"), false, 3});
        keys.push_back({QStringLiteral("C.REC_ID"), false, 6});
    }
    return keys;
}

// ":K0, :K1, ..." bound to the kinds.
QString kindPlaceholders(const QStringList& kinds, QVariantMap* params)
{
    QStringList names;
    for (int i = 0; i < kinds.size(); ++i) {
        names << QStringLiteral(":K%1").arg(i);
        params->insert(names.back(), kinds[i]);
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace

KeysetList horizontalList(const QString& churchCode, const QStringList& kinds, const QDate& first, const QDate& last,
                          bool distinctGivers)
{
    KeysetList list;
    const QString asked = kindPlaceholders(kinds, &list.params);
    bindPeriod(&list.params, churchCode, first, last);
    const QString place = QStringLiteral(", field(C.ContriName, %1) - 1").arg(asked);
    list.columns = (distinctGivers ? QStringLiteral("select C.Name, C.anonymous, C.ContriName, sum(C.Cash)")
                                   : QStringLiteral("select C.Name, C.anonymous, C.ContriName, C.Cash")) +
                   place + (distinctGivers ? QString() : QStringLiteral(", C.ContriDay, C.REC_ID"));
    list.from = QStringLiteral(" from CONTRIBUTION C%1"
                               " where C.churchcode = :churchcode and C.ContriDay between :FDay and :LDay"
                               " and C.ContriName in (%2)")
                    .arg(QStringLiteral("%1"), asked);
    list.keys = horizontalKeys(distinctGivers);
    list.table = QStringLiteral("CONTRIBUTION");
    list.index = QStringLiteral("ix_contribution_church_name");
    if (distinctGivers) list.groupBy = QStringLiteral(" group by C.Name, C.anonymous, C.ContriName");
    return list;
}

std::optional<std::vector<KindRows>> rowsPerKind(TDM& dm, const QStringList& kinds, const QDate& first,
                                                 const QDate& last, bool distinctGivers,
                                                 const ReadProgress& progress, int blockRows)
{
    std::vector<KindRows> out;
    for (const QString& kind : kinds) out.push_back({kind, {}});
    if (kinds.isEmpty()) return out;
    // One statement for every kind, read in blocks in the order of the
    // giver-name index (no sort, no temporary table): each row carries the
    // place of its kind in the asked list, and goes to every asked kind equal
    // to that one.
    QVariantMap asked;
    const QString names = kindPlaceholders(kinds, &asked);
    const std::vector<int> firstEqual = firstEqualKinds(dm, names, static_cast<int>(kinds.size()), asked);
    KeysetList list = horizontalList(dm.churchCode(), kinds, first, last, distinctGivers);
    KeysetForward reader(dm, std::move(list));
    reader.readRestAtOnce();
    std::size_t read = 0;
    while (!reader.finished()) {
        read += static_cast<std::size_t>(reader.read(blockRows, [&](const QSqlQuery& query) {
            const int kind = query.value(4).toInt();
            const Giver giver = giverAt(query);
            for (std::size_t i = 0; i < out.size(); ++i)
                if (firstEqual[i] == kind) out[i].rows.push_back(giver);
        }));
        if (progress && !progress(read)) return std::nullopt;
    }
    return out;
}

std::vector<KindRows> rowsPerKind(TDM& dm, const QStringList& kinds, const QDate& first, const QDate& last,
                                  bool distinctGivers)
{
    return *rowsPerKind(dm, kinds, first, last, distinctGivers, {});
}

std::vector<QStringList> horizontalNames(const std::vector<KindRows>& kinds, bool keepEmptyKinds)
{
    std::size_t longest = 0;
    bool anyColumn = false;
    for (const KindRows& k : kinds) {
        longest = std::max(longest, k.rows.size());
        anyColumn = anyColumn || keepEmptyKinds || !k.rows.empty();
    }
    if (!anyColumn) return {};
    std::vector<QStringList> grid(longest + 2, QStringList{QString()});
    for (const KindRows& k : kinds) {
        const auto& rows = k.rows;
        if (rows.empty() && !keepEmptyKinds) continue;
        const int column = static_cast<int>(grid.front().size());
        squareUp(grid, column + 1);
        grid[0][column] = headOf(k.kind, rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) grid[i + 1][column] = shownName(rows[i], true);
    }
    return grid;
}

std::vector<int> horizontalAmountColumns(const std::vector<KindRows>& kinds)
{
    // Column 0 is the fixed column; each kind with rows takes names and amounts.
    std::vector<int> columns;
    int next = 1;
    for (const KindRows& k : kinds) {
        columns.push_back(k.rows.empty() ? -1 : next + 1);
        if (!k.rows.empty()) next += 2;
    }
    return columns;
}

std::vector<QStringList> horizontalAmounts(const std::vector<KindRows>& kinds, bool hideAnonymous, bool dollarMode)
{
    std::size_t longest = 0;
    for (const KindRows& k : kinds) longest = std::max(longest, k.rows.size());
    if (longest == 0) return {};
    const std::vector<int> amountColumns = horizontalAmountColumns(kinds);
    const int columns = *std::max_element(amountColumns.begin(), amountColumns.end()) + 1;
    std::vector<QStringList> grid(longest + 2, QStringList(columns));
    Formats::GridAmounts amount(dollarMode);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const auto& rows = kinds[k].rows;
        const int column = amountColumns[k];
        if (column < 0) continue;
        grid[0][column - 1] = headOf(kinds[k].kind, rows.size());
        grid[0][column] = QStringLiteral("헌금금액[") + Formats::gridAmount(totalOf(rows), dollarMode) + u']';
        for (std::size_t i = 0; i < rows.size(); ++i) {
            grid[i + 1][column - 1] = shownName(rows[i], hideAnonymous);
            grid[i + 1][column] = amount(rows[i].cash);
        }
    }
    return grid;
}

}  // namespace BulletinLists
