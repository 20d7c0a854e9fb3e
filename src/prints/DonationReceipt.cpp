/*
 * Sums one calendar year of offerings for the donation receipt and turns the sums into the texts
 * that the receipt window and its layouts print. The database reads (yearSums, yearSumsOfAll,
 * membersOf) return per-giver, per-month, per-kind rows. sumByMonth folds those rows into
 * MonthlyTotals. monthRows, totalText, contentLines and receiptTexts then format the totals for
 * the grid, the total box and the statutory form's gift table. Every read is limited to the
 * session's church code and uses bound parameters. The member-number parsing shared by the reads
 * drops any text that is not an integer.
 */
#include "prints/DonationReceipt.h"

#include <QSqlQuery>
#include <algorithm>
#include <tuple>

#include "data/DataModule.h"
#include "base/Formats.h"
#include "base/common.h"
#include "data/SqlValue.h"

namespace DonationReceipt {

MonthlyTotals sumByMonth(const std::vector<KindMonthSum>& sums)
{
    // One fixed order (month, kind, giver, amount): the same groups give the
    // same figures to the last digit, however the statement returned them.
    std::vector<const KindMonthSum*> ordered;
    // Months outside 1..12 are dropped here, so the month - 1 indexes below always stay within the
    // twelve-slot arrays.
    for (const KindMonthSum& s : sums)
        if (s.month >= 1 && s.month <= 12) ordered.push_back(&s);
    std::sort(ordered.begin(), ordered.end(), [](const KindMonthSum* a, const KindMonthSum* b) {
        // Floating-point addition depends on order, so sorting on every field before adding makes
        // the result independent of the input order.
        return std::tie(a->month, a->kind, a->perNum, a->cash) < std::tie(b->month, b->kind, b->perNum, b->cash);
    });
    MonthlyTotals out;
    for (const KindMonthSum* s : ordered) {
        // Example: sums for March of kind A 10 and kind B 5 give months[2] = 15, kinds A = 10 and
        // B = 5, and monthKinds[2] = {A, B}.
        out.months[s->month - 1] += s->cash;
        out.kinds[s->kind] += s->cash;
        QStringList& kinds = out.monthKinds[s->month - 1];
        // Because of the sort, each month's kind names appear once each, in ascending order.
        if (!kinds.contains(s->kind)) kinds << s->kind;
        // rowCount adds the offering counts, not the number of groups, so empty() is true only
        // when no offering was summed at all.
        out.rowCount += s->count;
    }
    // The year total is built from the month slots and not from the kind map, so it matches the
    // sum the grid shows.
    for (double m : out.months) out.total += m;
    return out;
}

MonthlyTotals sumByMonth(const std::vector<Offering>& offerings)
{
    std::vector<KindMonthSum> sums;
    for (const Offering& o : offerings)
        if (o.day.isValid()) sums.push_back({0, o.day.month(), o.kind, o.cash, 1});
    return sumByMonth(sums);
}

std::vector<MonthRow> monthRows(const MonthlyTotals& totals)
{
    std::vector<MonthRow> rows;
    // An empty year gives no rows at all rather than twelve zero rows.
    if (totals.empty()) return rows;
    for (int m = 0; m < 12; ++m) rows.push_back({m + 1, totals.months[m]});
    return rows;
}

QStringList monthCells(const MonthRow& row, bool dollarMode)
{
    return {QString::number(row.month) + QStringLiteral(" 월"), Formats::gridAmount(row.amount, dollarMode)};
}

QString totalText(const MonthlyTotals& totals, bool dollarMode)
{
    return totals.empty() ? QString() : Formats::gridAmount(totals.total, dollarMode);
}

QString issueDateText(const QDate& day)
{
    return QString::number(day.year()) + QStringLiteral(" 년") + QString::number(day.month()) + QStringLiteral(" 월") +
           QString::number(day.day()) + QStringLiteral(" 일");
}

QString familyEntry(const QString& perNum, const QString& name) { return perNum + u' ' + name; }

QString entryNumber(const QString& entry)
{
    const int blank = entry.indexOf(u' ');
    // Example: "12 홍길동" gives "12". An entry without a blank is returned whole.
    return blank < 0 ? entry : entry.left(blank);
}

QString excelTitle(const QString& perNum, const QString& name)
{
    return QStringLiteral("기부금명세서(") + perNum + QStringLiteral(" | ") + name + u')';
}

QString receiptNumber(int year, const QString& perNum)
{
    bool ok = false;
    const qlonglong n = TrimCtl(perNum).toLongLong(&ok);
    // A numeric member number is zero-padded to at least six digits: year 2024 with " 123" gives
    // "2024-000123". A longer number keeps all its digits, and text that is not a number is used
    // trimmed as it stands.
    const QString number = ok ? QStringLiteral("%1").arg(n, 6, 10, QChar(u'0')) : TrimCtl(perNum);
    return QString::number(year) + u'-' + number;
}

std::vector<ContentLine> contentLines(const MonthlyTotals& totals, const QString& year)
{
    std::vector<ContentLine> lines;
    for (int m = 0; m < 12; ++m) {
        // Months that sum to exactly zero get no line, so the gift table lists only the months
        // that had offerings.
        if (totals.months[m] == 0) continue;
        QStringList kinds = totals.monthKinds[m];
        // Kinds with an empty name would leave stray ", " separators in the joined text, so they
        // are removed.
        kinds.removeAll(QString());
        // The month is zero-padded to two digits, so year "2024" with m = 2 gives "2024-03".
        lines.push_back({year + u'-' + QStringLiteral("%1").arg(m + 1, 2, 10, QChar(u'0')),
                         kinds.join(QStringLiteral(", ")), totals.months[m]});
    }
    return lines;
}

QString contentCellName(int row, const QString& column) { return QStringLiteral("Content%1").arg(row) + column; }

QString printedAmount(const QString& total, bool dollarMode)
{
    if (total.isEmpty()) return {};
    return dollarMode ? QStringLiteral("$ ") + total : total + QStringLiteral(" 원");
}

QHash<QString, QString> receiptTexts(const ReceiptFields& f)
{
    QHash<QString, QString> texts{
        {QStringLiteral("MemberName"), f.name},
        {QStringLiteral("LetterName"), f.letterName},
        {QStringLiteral("MemberAddress"), f.address},
        {QStringLiteral("OfferingNumber"), f.offeringNumber},
        {QStringLiteral("IssueDate"), f.issueDate},
        {QStringLiteral("Category"), f.category},
        {QStringLiteral("ChurchName"), f.churchName},
        {QStringLiteral("TaxId"), f.taxId},
        {QStringLiteral("ChurchAddress"), f.churchAddress},
        {QStringLiteral("Signer"), f.signer},
        {QStringLiteral("ChurchTitle"), f.category + u' ' + f.churchName},
        {QStringLiteral("Year"), f.year},
        {QStringLiteral("YearNyeon"), f.year + QStringLiteral("년")},
        {QStringLiteral("YearSpan"), f.year + QStringLiteral("-01-01 ~ ") + QStringLiteral("12-31")},
        {QStringLiteral("YearClose"), f.year + QStringLiteral(" )")},
        {QStringLiteral("Amount"), printedAmount(f.total, f.dollarMode)},
        {QStringLiteral("SerialNumber"), f.serialNumber},
        {QStringLiteral("ResidentNumber"), f.residentNumber},
        {QStringLiteral("ContentTotal"), f.total},
    };
    // The gift table: code 41 and "금전" on the rows that hold a month.
    for (int row = 1; row <= kContentRows; ++row) {
        // Rows past the number of content lines are still written, as empty texts, so that a
        // layout reused for another receipt shows no leftover cells. Content lines beyond
        // kContentRows are never printed.
        const bool used = row <= static_cast<int>(f.contents.size());
        // An unused row takes a default ContentLine, whose month and kinds texts are empty.
        const ContentLine line = used ? f.contents[row - 1] : ContentLine{};
        texts.insert(contentCellName(row, QStringLiteral("Code")), used ? QStringLiteral("41") : QString());
        texts.insert(contentCellName(row, QStringLiteral("Kind")), used ? QStringLiteral("금전") : QString());
        texts.insert(contentCellName(row, QStringLiteral("Month")), line.yearMonth);
        texts.insert(contentCellName(row, QStringLiteral("Items")), line.kinds);
        texts.insert(contentCellName(row, QStringLiteral("Amount")),
                     used ? Formats::gridAmount(line.amount, f.dollarMode) : QString());
    }
    return texts;
}

namespace {

std::optional<int> memberNumber(const QString& text)
{
    bool ok = false;
    // TrimCtl is applied before the integer parse, so blanks around the number do not cause a
    // rejection.
    const int n = TrimCtl(text).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::optional<Member> findMember(TDM& dm, const QString& number)
{
    const auto n = memberNumber(number);
    // Text that is not a number is turned away before any statement runs.
    if (!n) return std::nullopt;
    QSqlQuery q = dm.select(QStringLiteral("select per_num, name, address from Person "
                                           "where churchcode = :churchcode and per_num = :per_num"),
                            {{":churchcode", dm.churchCode()}, {":per_num", *n}});
    // Only the first matching row is used.
    if (!q.next()) return std::nullopt;
    return Member{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

QStringList familyEntries(TDM& dm, const QString& perNum)
{
    const auto n = memberNumber(perNum);
    if (!n) return {};
    const SqlParams own{{":churchcode", dm.churchCode()}, {":per_num", *n}};
    // The family code of the member's own row decides which query runs below. If the member does
    // not exist, the code is empty and that branch is taken.
    const QString family = dm.scalar(QStringLiteral("select family_code from Person "
                                                    "where churchcode = :churchcode and per_num = :per_num"),
                                     own)
                               .toString();
    // Without a family code the member has no family: listing every member
    // whose code is empty would put strangers on the receipt.
    QSqlQuery q = TrimCtl(family).isEmpty()
                      ? dm.select(QStringLiteral("select per_num, name from Person "
                                                 "where churchcode = :churchcode and per_num = :per_num"),
                                  own)
                      : dm.select(QStringLiteral("select distinct per_num, name from Person "
                                                 "where churchcode = :churchcode and family_code = :family "
                                                 "order by per_num"),
                                  {{":churchcode", dm.churchCode()}, {":family", family}});
    QStringList entries;
    while (q.next()) entries << familyEntry(q.value(0).toString(), q.value(1).toString());
    return entries;
}

namespace {

// " and per_num in (:Per_num0, ...)" with the numbers bound: the text holds
// placeholders only.
QString numbersCondition(const QList<int>& numbers, SqlParams& params)
{
    QStringList placeholders;
    for (int n : numbers) {
        const QString name = QStringLiteral(":Per_num%1").arg(placeholders.size());
        placeholders << name;
        params.insert(name, n);
    }
    return QStringLiteral(" and per_num in (") + placeholders.join(QStringLiteral(", ")) + u')';
}

std::vector<KindMonthSum> readYearSums(TDM& dm, int year, const QString& giverCondition, SqlParams params)
{
    // params is taken by value, so the church and date bindings added here do not reach the
    // caller's map.
    params.insert(QStringLiteral(":churchcode"), dm.churchCode());
    // Both date bounds are inclusive, which covers the year from January 1 to December 31.
    params.insert(QStringLiteral(":SDate"), QString::number(year) + QStringLiteral("-01-01"));
    params.insert(QStringLiteral(":EDate"), QString::number(year) + QStringLiteral("-12-31"));
    // Summed as decimals, which add up exactly in any order, so that a giver's
    // figures do not depend on the plan the server picks. SQL_BIG_RESULT:
    // a whole church's year has many groups, and sorting them is several times
    // faster than the temporary table the server would otherwise fill.
    QSqlQuery q = dm.select(QStringLiteral("select SQL_BIG_RESULT per_num, month(ContriDay), ContriName, "
                                           "sum(cast(Cash as decimal(20, 4))), count(*) "
                                           "from CONTRIBUTION where churchcode = :churchcode "
                                           "and ContriDay >= :SDate and ContriDay <= :EDate") +
                                giverCondition +
                                QStringLiteral(" group by per_num, month(ContriDay), ContriName "
                                               "order by per_num, month(ContriDay), ContriName"),
                            params);
    std::vector<KindMonthSum> out;
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), sqlAmount(q.value(3)),
                       q.value(4).toInt()});
    return out;
}

}  // namespace

QList<int> memberNumbers(const QStringList& texts)
{
    QList<int> numbers;
    for (const QString& text : texts)
        if (const auto n = memberNumber(text)) numbers << *n;
    return numbers;
}

std::vector<KindMonthSum> yearSums(TDM& dm, int year, const QStringList& perNums)
{
    const QList<int> numbers = memberNumbers(perNums);
    if (numbers.isEmpty()) return {};
    SqlParams params;
    const QString condition = numbersCondition(numbers, params);
    return readYearSums(dm, year, condition, params);
}

std::optional<std::vector<KindMonthSum>> yearSumsOfAll(TDM& dm, int year, const RangeProgress& progress, int ranges)
{
    // The givers' numbers are split into ranges read one after the other (the
    // member index serves each range), so that a large church's year shows
    // its progress and can be stopped between ranges. Givers without a number
    // come first, as they do in one statement ordered by number.
    const SqlParams church{{QStringLiteral(":churchcode"), dm.churchCode()}};
    QSqlQuery bounds =
        dm.select(QStringLiteral("select min(per_num), max(per_num) from CONTRIBUTION where churchcode = :churchcode"),
                  church);
    // Givers without a number are read before the bounds check, so their rows are returned even
    // when no numbered giver exists.
    std::vector<KindMonthSum> out = readYearSums(dm, year, QStringLiteral(" and per_num is null"), {});
    // The bounds come from all of the church's contributions, not just the given year, so some
    // ranges may return no rows.
    if (!bounds.next() || bounds.isNull(0)) return out;
    const qint64 low = bounds.value(0).toLongLong(), high = bounds.value(1).toLongLong();
    // Example: low 1, high 1000 and ranges 20 give width 999 / 20 + 1 = 50. That makes count 999 /
    // 50 + 1 = 20 ranges: 1–50, 51–100, … up to 951–1000. The +1 keeps the width at least 1, and
    // max guards against a ranges value of zero or below.
    const qint64 width = (high - low) / std::max(ranges, 1) + 1;
    const int count = static_cast<int>((high - low) / width + 1);
    for (int i = 0; i < count; ++i) {
        const qint64 first = low + i * width;
        const std::vector<KindMonthSum> part =
            readYearSums(dm, year, QStringLiteral(" and per_num between :lowNum and :highNum"),
                         {{QStringLiteral(":lowNum"), first}, {QStringLiteral(":highNum"), first + width - 1}});
        out.insert(out.end(), part.begin(), part.end());
        // The stop is checked only after a range has been read and appended. Stopping discards
        // everything read so far.
        if (progress && !progress(i + 1, count)) return std::nullopt;
    }
    return out;
}

// An empty progress function never stops the read, so the optional always holds a value and the
// dereference is reached only with a result.
std::vector<KindMonthSum> yearSumsOfAll(TDM& dm, int year) { return *yearSumsOfAll(dm, year, {}); }

std::vector<FamilyMember> membersOf(TDM& dm, const QList<int>& perNums)
{
    if (perNums.isEmpty()) return {};
    SqlParams params{{":churchcode", dm.churchCode()}};
    const QString condition = numbersCondition(perNums, params);
    QSqlQuery q = dm.select(QStringLiteral("select per_num, name, address, family_code from Person "
                                           "where churchcode = :churchcode") +
                                condition + QStringLiteral(" order by per_num"),
                            params);
    std::vector<FamilyMember> out;
    while (q.next()) {
        const QString number = q.value(0).toString();
        // This works only because the rows are ordered by per_num, which puts any repeats next to
        // each other.
        if (!out.empty() && out.back().member.perNum == number) continue;  // a number listed twice counts once
        out.push_back({{number, q.value(1).toString(), q.value(2).toString()}, TrimCtl(q.value(3).toString())});
    }
    return out;
}

ChurchData readChurchData(TDM& dm)
{
    // The code rows are read in the same order as ChurchData's fields: category, name, address,
    // pastor.
    return {dm.ReadCodeValue(4), dm.ReadCodeValue(5), dm.ReadCodeValue(7), dm.ReadCodeValue(2)};
}

}  // namespace DonationReceipt
