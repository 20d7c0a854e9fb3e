#include "budget/BudgetStore.h"

#include <QSqlQuery>
#include <algorithm>

#include "data/DataModule.h"
#include "data/FiscalSettings.h"
#include "data/SqlLike.h"
#include "data/SqlValue.h"
#include "base/Formats.h"

namespace BudgetStore {

using FiscalSettings::kExpenseBudget;

std::vector<BudgetGrid::Line> readLines(TDM& dm, const QString& term)
{
    std::vector<BudgetGrid::Line> lines;
    for (const FiscalSettings::BudgetLine& b : FiscalSettings::readBudgetLines(dm, kExpenseBudget, term))
        lines.push_back({b.alias.toString(), b.group.toString(), b.name.toString(), optionalAmount(b.amount)});
    // The database's text order ignores letter case; equal codes stay in writing order.
    std::stable_sort(lines.begin(), lines.end(), [](const BudgetGrid::Line& a, const BudgetGrid::Line& b) {
        return a.alias.compare(b.alias, Qt::CaseInsensitive) < 0;
    });
    return lines;
}

std::vector<BudgetGrid::AccountSpending> readSpending(TDM& dm, const QDate& from, const QDate& to)
{
    QSqlQuery q = dm.select(QStringLiteral("select inoutaccountid, sum(amount) from INOUT_ "
                                           "where churchcode = :churchcode and inoutaccountid is not null "
                                           "and inoutdate between :inoutdate1 and :inoutdate2 "
                                           "group by inoutaccountid"),
                            {{":churchcode", dm.churchCode()},
                             {":inoutdate1", Formats::sqlDate(from)},
                             {":inoutdate2", Formats::sqlDate(to)}});
    std::vector<BudgetGrid::AccountSpending> out;
    while (q.next()) out.push_back({q.value(0).toString(), optionalAmount(q.value(1))});
    return out;
}

ReportData OpenBudgetReportQuery(TDM& dm, const QString& term, const QDate& from, const QDate& to)
{
    QSqlQuery q = dm.select(
        QStringLiteral("select B.BudgetAlias, B.BudgetGroup, B.BudgetName, B.BudgetTerm, B.AmountMoney, A.Total, "
                       "A.Total / B.AmountMoney * 100 as ratio, B.AmountMoney - A.Total as Totsum "
                       "from (select * from BudgetTable where churchcode = :churchcode and codeID = 1 "
                       "and BudgetTerm = :term) B "
                       "left outer join (select inoutaccountid, sum(amount) as Total from INOUT_ "
                       "where churchcode = :churchcode2 and transactdate between :transactdate1 and :transactdate2 "
                       "group by inoutaccountid) A on A.inoutaccountid = B.BudgetAlias "
                       "order by B.BudgetAlias, B.BudgetName"),
        {{":churchcode", dm.churchCode()},
         {":term", term},
         {":churchcode2", dm.churchCode()},
         {":transactdate1", Formats::sqlDate(from)},
         {":transactdate2", Formats::sqlDate(to)}});
    // The columns in the statement's order; the amounts rounded to the cent as read.
    const QStringList columns = {"BudgetAlias", "BudgetGroup", "BudgetName", "BudgetTerm",
                                 "AmountMoney", "Total",       "ratio",      "Totsum"};
    ReportData data(columns);
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < columns.size(); ++c) {
            const bool amount = c == 4 || c == 5 || c == 7;
            row << (amount && !q.value(c).isNull() ? QVariant(sqlAmount(q.value(c))) : q.value(c));
        }
        data.addRow(row);
    }
    return data;
}

std::vector<ListedExpense> expenseList(TDM& dm, const QString& code, const QDate& from, const QDate& to)
{
    QSqlQuery q = dm.select(QStringLiteral("select transactID, inoutaccountID, Amount, RefMemo from INOUT_"
                                           " where churchcode = :churchcode and inoutaccountid like :code"
                                           " and :hascode = 1 and inoutdate between :inoutdate1 and :inoutdate2"
                                           " order by transactID"),
                            {{":churchcode", dm.churchCode()},
                             {":code", likePrefix(code)},
                             {":hascode", code.isEmpty() ? 0 : 1},  // an empty code names no account
                             {":inoutdate1", Formats::sqlDate(from)},
                             {":inoutdate2", Formats::sqlDate(to)}});
    return ExpenseRows::readListed(q);
}

void addLine(TDM& dm, const QString& term, const NewLine& line)
{
    dm.exec(QStringLiteral("insert into BudgetTable (CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney, "
                           "BudgetTerm, etc, churchcode) values (1, :alias, :group, :name, :amount, :term, :etc, "
                           ":churchcode)"),
            {{":alias", line.alias},
             {":group", line.group},
             {":name", line.name},
             {":amount", line.amount},
             {":term", term},
             {":etc", line.note},
             {":churchcode", dm.churchCode()}});
}

int updateLines(TDM& dm, const QString& term, const QString& alias, double amount, const QString& note)
{
    return dm.exec(QStringLiteral("update BudgetTable set AmountMoney = :amount, etc = :etc "
                                  "where churchcode = :churchcode and codeID = 1 and BudgetTerm = :term "
                                  "and BudgetAlias = :alias"),
                   {{":amount", amount},
                    {":etc", note},
                    {":churchcode", dm.churchCode()},
                    {":term", term},
                    {":alias", alias}});
}

int deleteLines(TDM& dm, const QString& term, const QString& alias)
{
    return dm.exec(QStringLiteral("delete from BudgetTable where churchcode = :churchcode and codeID = 1 "
                                  "and BudgetTerm = :term and BudgetAlias = :alias"),
                   {{":churchcode", dm.churchCode()}, {":term", term}, {":alias", alias}});
}

QString lineNote(TDM& dm, const QString& term, const QString& alias)
{
    return dm.scalar(QStringLiteral("select etc from BudgetTable where churchcode = :churchcode and codeID = 1 "
                                    "and BudgetTerm = :term and BudgetAlias = :alias limit 1"),
                     {{":churchcode", dm.churchCode()}, {":term", term}, {":alias", alias}})
        .toString();
}

}  // namespace BudgetStore
