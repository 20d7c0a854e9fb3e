#include "prints/DonationReceipt.h"

#include <QSqlQuery>

#include "core/DataModule.h"
#include "core/Formats.h"
#include "core/common.h"

namespace DonationReceipt {

MonthlyTotals sumByMonth(const std::vector<Offering>& offerings)
{
    MonthlyTotals out;
    for (const Offering& o : offerings) {
        if (!o.day.isValid()) continue;
        out.months[o.day.month() - 1] += o.cash;
        ++out.rowCount;
    }
    for (double m : out.months) out.total += m;
    return out;
}

std::vector<QStringList> monthRows(const MonthlyTotals& totals, bool dollarMode)
{
    std::vector<QStringList> rows;
    if (totals.empty()) return rows;
    for (int m = 0; m < 12; ++m)
        rows.push_back({QString::number(m + 1) + QStringLiteral(" 월"), Formats::gridAmount(totals.months[m], dollarMode)});
    return rows;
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
    return blank < 0 ? entry : entry.left(blank);
}

QString excelTitle(const QString& perNum, const QString& name)
{
    return QStringLiteral("기부금명세서(") + perNum + QStringLiteral(" | ") + name + u')';
}

QString printedAmount(const QString& total, bool dollarMode)
{
    if (total.isEmpty()) return {};
    return dollarMode ? QStringLiteral("$ ") + total : total + QStringLiteral(" 원");
}

QHash<QString, QString> receiptTexts(const ReceiptFields& f)
{
    return {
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
    };
}

namespace {

std::optional<int> memberNumber(const QString& text)
{
    bool ok = false;
    const int n = TrimCtl(text).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::optional<Member> findMember(TDM& dm, const QString& number)
{
    const auto n = memberNumber(number);
    if (!n) return std::nullopt;
    QSqlQuery q = dm.select(QStringLiteral("select per_num, name, address from Person "
                                           "where churchcode = :churchcode and per_num = :per_num"),
                            {{":churchcode", dm.churchCode()}, {":per_num", *n}});
    if (!q.next()) return std::nullopt;
    return Member{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

QStringList familyEntries(TDM& dm, const QString& perNum)
{
    const auto n = memberNumber(perNum);
    if (!n) return {};
    const SqlParams own{{":churchcode", dm.churchCode()}, {":per_num", *n}};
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

std::vector<Offering> offeringsOfYear(TDM& dm, int year, const QStringList& perNums)
{
    SqlParams params{{":churchcode", dm.churchCode()},
                     {":SDate", QString::number(year) + QStringLiteral("-01-01")},
                     {":EDate", QString::number(year) + QStringLiteral("-12-31")}};
    QStringList placeholders;
    for (const QString& text : perNums) {
        const auto n = memberNumber(text);
        if (!n) continue;
        const QString name = QStringLiteral(":Per_num%1").arg(placeholders.size());
        placeholders << name;
        params.insert(name, *n);
    }
    std::vector<Offering> out;
    if (placeholders.isEmpty()) return out;
    QSqlQuery q = dm.select(QStringLiteral("select contriday, cash from CONTRIBUTION "
                                           "where churchcode = :churchcode "
                                           "and contriday >= :SDate and contriday <= :EDate "
                                           "and Per_num in (") +
                                placeholders.join(QStringLiteral(", ")) + QStringLiteral(") order by contriday"),
                            params);
    while (q.next()) out.push_back({q.value(0).toDate(), q.value(1).toDouble()});
    return out;
}

ChurchData readChurchData(TDM& dm)
{
    return {dm.ReadCodeValue(4), dm.ReadCodeValue(5), dm.ReadCodeValue(7), dm.ReadCodeValue(2)};
}

}  // namespace DonationReceipt
