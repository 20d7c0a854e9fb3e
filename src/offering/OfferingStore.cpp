/*
 * Builds and runs the CONTRIBUTION and Person statements behind OfferingStore and PersonStore;
 * each statement filters on, or stores, the church code taken from the TDM the store holds. Whole
 * lists go through list and selectRows, and rowOf turns each result row into an OfferingRow. The
 * range list is read in blocks, from either end or in parts, through the keyset list that
 * dayRangeList describes; cursors are converted between DayListCursor and KeysetCursor on the way.
 * rangeTotals reuses that list's bound parameters. insertQuick takes a per-church named lock and
 * retries when a member number is already taken.
 */
#include "offering/OfferingStore.h"

#include <QSqlQuery>
#include <algorithm>
#include <QVariant>
#include <optional>

#include "data/DataModule.h"
#include "base/Formats.h"
#include "data/SqlLike.h"
#include "data/SqlValue.h"

namespace {

// Gives the order text that list appends right after the where condition of selectRows, so every
// branch must begin with a space.
QString orderClause(DayListOrder order)
{
    // REC_ID breaks ties so equal names or kinds keep the order of entry.
    switch (order) {
    case DayListOrder::Name: return QStringLiteral(" order by Name, REC_ID");
    case DayListOrder::Kind: return QStringLiteral(" order by ContriName, REC_ID");
    case DayListOrder::Entry: return QStringLiteral(" order by ContriDay, REC_ID");
    // None leaves the switch and reaches the fallback below, as would any value outside the four
    // named ones.
    case DayListOrder::None: break;
    }
    // Without a chosen order: the table's own order, which is the order of entry.
    return QStringLiteral(" order by REC_ID");
}

}  // namespace

// rangeTotals binds this with the parameters of dayRangeList, so the placeholders :churchcode,
// :day1 and :day2 must keep those names. coalesce makes an empty range sum to 0 rather than null,
// and count(*) gives 0 for it.
QString dayRangeTotalsSql(TDM& dm)
{
    // Through the day index that holds the amounts, where there is one: left
    // to itself the server may read every row of the church, of all years,
    // through another index that begins with the church.
    return QStringLiteral("select coalesce(sum(Cash), 0), count(*) from CONTRIBUTION") +
           dm.indexHint(QStringLiteral("CONTRIBUTION"), QStringLiteral("ix_contribution_church_day_cover")) +
           QStringLiteral(" where churchcode = :churchcode and ContriDay between :day1 and :day2");
}

// The from text keeps a %1 placeholder right after the table name. Each KeyColumn holds a column
// name, a flag and that column's position in the select list: REC_ID is 0, Name 1, ContriDay 3 and
// ContriName 4.
KeysetList dayRangeList(const QString& church, const QDate& from, const QDate& to, DayListOrder order)
{
    KeysetList list;
    list.columns = QStringLiteral("select REC_ID, name, per_num, ContriDay, ContriName, Cash, anonymous");
    list.from = QStringLiteral(" from CONTRIBUTION%1 where churchcode = :churchcode and ContriDay between :day1 and :day2");
    list.params = {{QStringLiteral(":churchcode"), church},
                   {QStringLiteral(":day1"), Formats::sqlDate(from)},
                   {QStringLiteral(":day2"), Formats::sqlDate(to)}};
    list.table = QStringLiteral("CONTRIBUTION");
    // REC_ID closes every key list, so the key values of a row are unique and a cursor points at
    // exactly one row.
    const KeyColumn recId{QStringLiteral("REC_ID"), false, 0};
    switch (order) {
    case DayListOrder::Name: list.keys = {{QStringLiteral("Name"), false, 1}, recId}; break;
    case DayListOrder::Kind:
        list.keys = {{QStringLiteral("ContriName"), false, 4}, recId};
        // The kind order is the only one that names an index here.
        list.index = QStringLiteral("ix_contribution_church_kind_rec");
        break;
    case DayListOrder::Entry: list.keys = {{QStringLiteral("ContriDay"), false, 3}, recId}; break;
    case DayListOrder::None:
        list.keys = {recId};
        // rowKeyOrder is set only in this case, where REC_ID is the sole key.
        list.rowKeyOrder = true;
        break;
    }
    return list;
}

namespace {

// keys is the reader's key count, so the cursor takes the same shape as the list it resumes. With
// one key (the None order) only REC_ID is carried; otherwise it carries the order value with its
// null flag, then REC_ID, which is never null. For example, a Name cursor {"Kim", false, 42}
// becomes values {"Kim", 42} with nulls {false, false}.
KeysetCursor keysetCursor(const DayListCursor& c, std::size_t keys)
{
    if (keys == 1) return {{c.recId}, {false}};
    return {{c.key, c.recId}, {c.keyNull, false}};
}

// Undoes keysetCursor: a one-value cursor leaves key empty and keyNull false, and REC_ID is always
// the last value.
DayListCursor dayListCursor(const KeysetCursor& c)
{
    if (c.values.size() == 1) return {QVariant(), false, c.values[0].toInt()};
    return {c.values[0], static_cast<bool>(c.nulls[0]), c.values[1].toInt()};
}

// Retries of a quick registration whose number was taken meanwhile.
constexpr int kNumberAttempts = 20;

}  // namespace

// Reads columns by position, so the query must select REC_ID, name, per_num, ContriDay,
// ContriName, Cash, anonymous in that order, as selectRows and dayRangeList both do.
static OfferingRow rowOf(const QSqlQuery& q)
{
    OfferingRow r;
    r.recId = q.value(0).toInt();
    r.name = q.value(1).toString();
    r.perNum = q.value(2).toInt();
    r.contriDay = q.value(3).toDate();
    r.contriName = q.value(4).toString();
    r.cash = sqlAmount(q.value(5));
    r.anonymous = q.value(6).toInt();
    return r;
}

// where and tail are pasted in as they are, so where must be a whole condition and tail must start
// with a space. params is taken by value so the church code can be added without touching the
// caller's map; insert replaces any :churchcode the caller passed.
QSqlQuery OfferingStore::selectRows(const QString& where, QVariantMap params, const QString& tail)
{
    params.insert(QStringLiteral(":churchcode"), m_dm.churchCode());
    return m_dm.select(QStringLiteral("select REC_ID, name, per_num, ContriDay, ContriName, Cash, anonymous "
                                      "from CONTRIBUTION where churchcode = :churchcode and ") +
                           where + tail,
                       params);
}

std::vector<OfferingRow> OfferingStore::list(const QString& where, const QVariantMap& params, DayListOrder order)
{
    // All matching rows are read by one statement into memory.
    QSqlQuery q = selectRows(where, params, orderClause(order));
    std::vector<OfferingRow> rows;
    while (q.next()) rows.push_back(rowOf(q));
    return rows;
}

// The day is bound in the text form Formats::sqlDate gives, the same form insert stores.
std::vector<OfferingRow> OfferingStore::day(const QDate& day, DayListOrder order)
{
    return list(QStringLiteral("ContriDay = :day"), {{":day", Formats::sqlDate(day)}}, order);
}

std::vector<OfferingRow> OfferingStore::range(const QDate& from, const QDate& to, DayListOrder order)
{
    return list(QStringLiteral("ContriDay between :day1 and :day2"),
                {{":day1", Formats::sqlDate(from)}, {":day2", Formats::sqlDate(to)}}, order);
}

DayListBlock OfferingStore::rangeBlock(const QDate& from, const QDate& to, DayListOrder order,
                                       const std::optional<DayListCursor>& after, int limit)
{
    // A new reader is built for every block, so no state is kept between calls except the cursor
    // the caller passes back.
    KeysetReader reader(m_dm, dayRangeList(m_dm.churchCode(), from, to, order));
    std::optional<KeysetCursor> start;
    // Without a cursor, start stays empty and the block begins at the list's first row.
    if (after) start = keysetCursor(*after, reader.keys().size());
    QSqlQuery q = reader.select(false, start, std::nullopt, limit);
    DayListBlock block;
    // With limit 100, a block of 100 rows sets last from its 100th row; a block of 37 leaves last
    // default-built, which marks the end of the list.
    while (q.next()) {
        block.rows.push_back(rowOf(q));
        // Only a full block has a next one to start from.
        if (static_cast<int>(block.rows.size()) == limit) block.last = dayListCursor(keysetCursorAt(q, reader.keys()));
    }
    return block;
}

std::unique_ptr<DayListSource> OfferingStore::rangeSource(const QDate& from, const QDate& to, DayListOrder order,
                                                          ReadGuard guard)
{
    // The caller owns the returned reader; rowOf maps its rows and the guard is moved into it.
    return std::make_unique<KeysetEnds<OfferingRow>>(m_dm, dayRangeList(m_dm.churchCode(), from, to, order), rowOf,
                                                     std::move(guard));
}

void OfferingStore::readRange(const QDate& from, const QDate& to, DayListOrder order, int part,
                              const std::function<bool(std::vector<OfferingRow>&&)>& sink)
{
    // Rows go to sink in vectors of at most part rows until the reader is finished or sink returns
    // false.
    KeysetForward reader(m_dm, dayRangeList(m_dm.churchCode(), from, to, order));
    reader.readRestAtOnce();
    while (!reader.finished()) {
        std::vector<OfferingRow> rows;
        reader.read(part, [&](const QSqlQuery& q) { rows.push_back(rowOf(q)); });
        // sink gets the vector by rvalue and may keep it; stopping here returns at once and reads
        // nothing more.
        if (!sink(std::move(rows))) return;
    }
}

DayTotals OfferingStore::rangeTotals(const QDate& from, const QDate& to)
{
    // The None order only supplies the parameters, which are the same for every order.
    QSqlQuery q =
        m_dm.select(dayRangeTotalsSql(m_dm), dayRangeList(m_dm.churchCode(), from, to, DayListOrder::None).params);
    DayTotals totals;
    // If no row comes back, the totals stay at sum 0 and count 0.
    if (q.next()) {
        totals.sum = sqlAmount(q.value(0));
        totals.count = q.value(1).toInt();
    }
    return totals;
}

int OfferingStore::insert(const NewOffering& o)
{
    // The insert's returned value becomes the new REC_ID; the anonymous flag is stored as 1 or 0.
    return m_dm
        .insert(QStringLiteral("insert into CONTRIBUTION (name, per_num, ContriDay, ContriName, Cash, anonymous, "
                               "churchcode) values (:name, :per_num, :ContriDay, :ContriName, :Cash, :anonymous, "
                               ":churchcode)"),
                {{":name", o.name},
                 {":per_num", o.perNum},
                 {":ContriDay", Formats::sqlDate(o.contriDay)},
                 {":ContriName", o.contriName},
                 {":Cash", o.cash},
                 {":anonymous", o.anonymous ? 1 : 0},
                 {":churchcode", m_dm.churchCode()}})
        .toInt();
}

int OfferingStore::updateKindAndCash(int recId, const QString& kind, double cash)
{
    // The church code in the where clause makes a REC_ID of another church match nothing, so the
    // call returns 0.
    return m_dm.exec(QStringLiteral("update CONTRIBUTION set contriName = :contriName, Cash = :Cash "
                                    "where REC_ID = :recid and churchcode = :churchcode"),
                     {{":contriName", kind}, {":Cash", cash}, {":recid", recId}, {":churchcode", m_dm.churchCode()}});
}

int OfferingStore::remove(int recId)
{
    return m_dm.exec(QStringLiteral("delete from CONTRIBUTION where REC_ID = :recid and churchcode = :churchcode"),
                     {{":recid", recId}, {":churchcode", m_dm.churchCode()}});
}

// Offerings of one kind on one day collapse into one summed row, and only a lower bound is set, so
// later years are included too.
std::vector<HistoryRow> OfferingStore::memberHistory(int perNum, int year)
{
    // The year is zero-padded to four digits: 2024 gives "2024-01-01" and 987 gives "0987-01-01".
    QSqlQuery q = m_dm.select(
        QStringLiteral("select CONTRIDAY, CONTRINAME, sum(CASH) as Totsum from CONTRIBUTION "
                       "where churchcode = :churchcode and PER_NUM = :per_num and Contriday >= :start "
                       "group by CONTRIDAY, CONTRINAME order by CONTRIDAY desc, CONTRINAME"),
        {{":churchcode", m_dm.churchCode()},
         {":per_num", perNum},
         {":start", QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0'))}});
    std::vector<HistoryRow> rows;
    while (q.next()) rows.push_back({q.value(0).toDate(), q.value(1).toString(), sqlAmount(q.value(2))});
    return rows;
}

std::optional<PersonRef> PersonStore::byNumber(int perNum)
{
    QSqlQuery q = m_dm.select(QStringLiteral("select per_num, name from Person "
                                             "where churchcode = :churchcode and per_num = :per_num"),
                              {{":churchcode", m_dm.churchCode()}, {":per_num", perNum}});
    // No match for this church yields an empty optional.
    if (!q.next()) return std::nullopt;
    return PersonRef{q.value(0).toInt(), q.value(1).toString()};
}

MemberList PersonStore::family(const QString& familyCode)
{
    MemberList list;
    const QString code = familyCode.trimmed();
    // A code that is empty after trimming returns an empty list without any query.
    if (!code.isEmpty()) {
        // LIKE as the membership program compares family codes, but with its
        // wildcards escaped: a code holding "%" or "_" matches only itself.
        QSqlQuery q = m_dm.select(
            QStringLiteral("select per_num, name, family_code, DATE_FORMAT(birthday, '%Y-%m-%d'), home_tel, jikbun, "
                           "singub, kyogu, guyuk from Person where churchcode = :churchcode "
                           "and family_code like :family_code"),
            {{":churchcode", m_dm.churchCode()}, {":family_code", likeLiteral(code)}});
        // The nine columns follow the select list in order, so position i of the result is stored
        // under cols[i]; the birthday is already formatted as text by the server.
        const MemberCol cols[] = {MemberCol::PER_NUM, MemberCol::NAME,   MemberCol::FAMILY_CODE,
                                  MemberCol::BIRTHDAY, MemberCol::HOME_TEL, MemberCol::JIKBUN,
                                  MemberCol::SINGUB,  MemberCol::KYOGU,  MemberCol::GUYUK};
        while (q.next()) {
            MemberRow row;
            for (int i = 0; i < 9; ++i) row[cols[i]] = q.value(i).toString();
            list.append(std::move(row));
        }
    }
    // clearFilter runs on both paths, so even an empty result starts unfiltered.
    list.clearFilter();
    return list;
}

int PersonStore::nextNumber()
{
    const QVariant top = m_dm.scalar(QStringLiteral("select per_num from Person where churchcode = :churchcode "
                                                    "order by per_num desc limit 1"),
                                     {{":churchcode", m_dm.churchCode()}});
    // No Person row for the church gives a null scalar and so 1; a top number of 57 gives 58.
    return top.isNull() ? 1 : top.toInt() + 1;
}

int PersonStore::insertQuick(const NewPerson& p, int perNum)
{
    const QString day = Formats::sqlDate(p.registered);
    // The number shown may have been taken since: under the church's lock the
    // next free number is read and stored before any other client reads it.
    // On a cluster the lock holds on one node only: the unique key decides.
    m_dm.requireNumberingKey(QStringLiteral("Person"), QStringLiteral("ux_person_church_num"),
                             {QStringLiteral("churchcode"), QStringLiteral("per_num")});
    // The lock name joins a fixed prefix and the church code, so each church has its own lock.
    NamedLock lock(m_dm, QStringLiteral("member\n") + m_dm.churchCode());
    // If the number shown was 58 but 58 has since been stored, nextNumber gives 59 and 59 is
    // tried.
    perNum = std::max(perNum, nextNumber());
    // attempt starts at 1, so at most kNumberAttempts inserts are made before the error is thrown
    // on.
    for (int attempt = 1;; ++attempt) {
        try {
            // family_code takes the name, and both birthday and registDay take the registration
            // day.
            m_dm.exec(QStringLiteral("insert into Person (per_num, name, family_code, birthday, registDay, Kyogu, "
                                     "Guyuk, State, churchcode) values (:per_num, :name, :family_code, :birthday, "
                                     ":registDay, :Kyogu, :Guyuk, :State, :churchcode)"),
                      {{":per_num", perNum},
                       {":name", p.name},
                       {":family_code", p.name},
                       {":birthday", day},
                       {":registDay", day},
                       {":Kyogu", p.kyogu},
                       {":Guyuk", p.guyuk},
                       {":State", QStringLiteral("헌금기관")},
                       {":churchcode", m_dm.churchCode()}});
            return perNum;
        } catch (const DbError& e) {
            // A unique key (churchcode, per_num), where the table has one, refused
            // a number that a client without the lock (or on another node of a
            // cluster) took: move on.
            if (!e.isNumberTaken() || attempt >= kNumberAttempts) throw;
            // If 59 is refused and nextNumber still reads 59, the next try uses 60; a higher top
            // number read under the lock wins over the step of one.
            perNum = std::max(perNum + 1, nextNumber());
        }
    }
}
