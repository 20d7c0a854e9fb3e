#pragma once
// The statements of the expense budget window and its entry dialog. Every
// statement binds the church code, the period text and the dates.
#include <QDate>
#include <QString>
#include <vector>

#include "budget/BudgetGrid.h"
#include "expense/ExpenseRows.h"
#include "report/ReportData.h"

class TDM;

namespace BudgetStore {

// The church's expense budget lines of a period, ordered by code (text order);
// lines with the same code keep the order they were written in.
std::vector<BudgetGrid::Line> readLines(TDM& dm, const QString& term);

// Spending per account code: INOUT_ rows whose expense date (inoutdate) lies in the range.
std::vector<BudgetGrid::AccountSpending> readSpending(TDM& dm, const QDate& from, const QDate& to);

// The rows of the printed comparison: the period's lines, each joined with the
// spending of the account whose code equals the line's code exactly, by record
// date (transactdate). Columns BudgetAlias, BudgetGroup, BudgetName,
// BudgetTerm, AmountMoney, Total, ratio, Totsum.
ReportData OpenBudgetReportQuery(TDM& dm, const QString& term, const QDate& from, const QDate& to);

// The expense list of a budget code (code + anything after it), by expense date,
// in voucher order. An empty code lists nothing.
std::vector<ListedExpense> expenseList(TDM& dm, const QString& code, const QDate& from, const QDate& to);

// Budget lines.
struct NewLine {
    QString alias, group, name;
    double amount = 0;
    QString note;
};
void addLine(TDM& dm, const QString& term, const NewLine& line);
// Amount and note of every line of the code in the period; rows changed.
int updateLines(TDM& dm, const QString& term, const QString& alias, double amount, const QString& note);
// Deletes every line of the code in the period; rows deleted.
int deleteLines(TDM& dm, const QString& term, const QString& alias);
// The note of the first line of the code in the period (empty when none).
QString lineNote(TDM& dm, const QString& term, const QString& alias);

}  // namespace BudgetStore
