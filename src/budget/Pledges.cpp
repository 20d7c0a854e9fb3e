#include "budget/Pledges.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include "data/DataModule.h"
#include "base/Formats.h"
#include "data/SqlValue.h"

namespace Pledges {

namespace {

bool isYearMonth(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}$"));
    return pattern.match(text).hasMatch();
}

}  // namespace

std::optional<PeriodBounds> periodBounds(const QString& periodText)
{
    const QString from = periodText.mid(0, 7).replace(u'/', u'-');
    const QString to = periodText.mid(10, 7).replace(u'/', u'-');
    if (!isYearMonth(from) || !isYearMonth(to)) return std::nullopt;
    return PeriodBounds{from + QStringLiteral("-01"), to + QStringLiteral("-31")};
}

QString editablePeriod(const QString& term)
{
    return QString(term).replace(u'/', u'-');
}

std::optional<int> memberNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

double amountOf(const QString& ext)
{
    double v = 0;
    return Formats::parseAmount(ext, &v) ? v : 0;
}

QString storedAmount(double amount)
{
    return QString::number(Formats::roundHalfAway(amount, 2), 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString ratioText(double part, double whole)
{
    if (whole == 0) return {};
    return Formats::percent31(part / whole * 100) + u'%';
}

PledgeStatistics pledgeStatistics(double pledge, double paid, std::optional<int> perNum,
                                  const std::vector<PledgeAmount>& churchPledges)
{
    PledgeStatistics s;
    s.pledge = pledge;
    s.paid = paid;
    for (const PledgeAmount& p : churchPledges) {
        const double amount = amountOf(p.ext);
        s.churchTotal += amount;
        if (perNum && p.personNo == *perNum) s.memberTotal += amount;
    }
    s.paidRatio = ratioText(paid, pledge);
    s.churchPaidRatio = ratioText(paid, s.churchTotal);
    s.churchShare = ratioText(pledge, s.churchTotal);
    return s;
}

std::vector<PledgeRow> loadPledges(TDM& dm)
{
    QSqlQuery q = dm.select(QStringLiteral(
                                "select PersonRecord.RecNo, Person.per_num, Person.name, PersonRecord.termrecord,"
                                " PersonRecord.term, PersonRecord.Ext, PersonRecord.jikbunchurch"
                                " from PersonRecord, Person"
                                " where PersonRecord.recsection = :section"
                                " and PersonRecord.churchcode = :churchcode"
                                " and Person.churchcode = :churchcode2"
                                " and Person.per_num = PersonRecord.PersonNo"
                                " order by PersonRecord.RecNo"),
                            {{":section", kPledgeSection},
                             {":churchcode", dm.churchCode()},
                             {":churchcode2", dm.churchCode()}});
    std::vector<PledgeRow> rows;
    while (q.next()) {
        rows.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    }
    return rows;
}

std::vector<PledgeAmount> loadPledgeAmounts(TDM& dm)
{
    QSqlQuery q = dm.select(QStringLiteral("select PersonNo, Ext from PersonRecord"
                                           " where churchcode = :churchcode and recsection = :section"),
                            {{":churchcode", dm.churchCode()}, {":section", kPledgeSection}});
    std::vector<PledgeAmount> rows;
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

std::optional<MemberRef> findMemberByNumber(TDM& dm, const QString& numberText)
{
    const std::optional<int> number = memberNumber(numberText);
    if (!number) return std::nullopt;
    QSqlQuery q = dm.select(QStringLiteral("select per_num, name from Person"
                                           " where churchcode = :churchcode and per_num = :per_num"),
                            {{":churchcode", dm.churchCode()}, {":per_num", *number}});
    if (!q.next()) return std::nullopt;
    return MemberRef{q.value(0).toString(), q.value(1).toString()};
}

double paidSoFar(TDM& dm, const QString& perNumText, const QString& kind, const QString& periodText)
{
    const std::optional<int> number = memberNumber(perNumText);
    const std::optional<PeriodBounds> bounds = periodBounds(periodText);
    if (!number || !bounds) return 0;
    const QVariant sum = dm.scalar(QStringLiteral("select sum(Cash) from CONTRIBUTION"
                                                  " where churchcode = :churchcode and per_num = :per_num"
                                                  " and ContriName = :kind"
                                                  " and ContriDay between :day1 and :day2"),
                                   {{":churchcode", dm.churchCode()},
                                    {":per_num", *number},
                                    {":kind", kind},
                                    {":day1", bounds->start},
                                    {":day2", bounds->end}});
    return sqlAmount(sum);
}

int insertPledge(TDM& dm, const PledgeInput& input)
{
    return dm.insert(QStringLiteral("insert into PersonRecord"
                                    " (PersonNo, Ext, TermRecord, Term, jikbunchurch, recsection, churchcode)"
                                    " values (:PersonNo, :Ext, :TermRecord, :Term, :jikbunchurch, :recsection, :churchcode)"),
                     {{":PersonNo", input.personNo},
                      {":Ext", storedAmount(input.amount)},
                      {":TermRecord", input.kind},
                      {":Term", input.term},
                      {":jikbunchurch", input.paidText},
                      {":recsection", kPledgeSection},
                      {":churchcode", dm.churchCode()}})
        .toInt();
}

int updatePledge(TDM& dm, int recNo, const PledgeInput& input)
{
    return dm.exec(QStringLiteral("update PersonRecord set Ext = :Ext, TermRecord = :TermRecord, Term = :Term,"
                                  " jikbunchurch = :jikbunchurch"
                                  " where RecNo = :recno and churchcode = :churchcode and recsection = :section"),
                   {{":Ext", storedAmount(input.amount)},
                    {":TermRecord", input.kind},
                    {":Term", input.term},
                    {":jikbunchurch", input.paidText},
                    {":recno", recNo},
                    {":churchcode", dm.churchCode()},
                    {":section", kPledgeSection}});
}

int deletePledge(TDM& dm, int recNo)
{
    // Restricted to the church's pledge rows, so a key can never reach another
    // church's row or another kind of member record.
    return dm.exec(QStringLiteral("delete from PersonRecord"
                                  " where RecNo = :recno and churchcode = :churchcode and recsection = :section"),
                   {{":recno", recNo}, {":churchcode", dm.churchCode()}, {":section", kPledgeSection}});
}

}  // namespace Pledges
