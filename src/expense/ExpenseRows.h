#pragma once
// Reading and writing the church's expense rows (table INOUT_) for the
// expense window, and the rule that signs an entered amount.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/AccountKind.h"
#include "expense/DaySheet.h"

class QSqlQuery;
class TDM;

struct ExpenseRow {
    int pkid = 0;
    QString transactid;
    QDate transactdate;
    QDate inoutdate;
    QString account;
    double amount = 0;
    QString refname;
    QString memo;
};

// A booking as the expense list window shows it.
struct ListedExpense {
    QString voucher;
    QString account;
    std::optional<double> amount;  // none when the row holds no amount
    QString memo;
};

// The values of a new or changed row as the entry holds them.
struct ExpenseInput {
    QDate recordDate;
    QDate expenseDate;
    QString account;
    double amount = 0;
    QString department;
    QString memo;
    QString userId;
};

// Orders of the day list; Database keeps the order rows were stored in.
enum class DaySort { Database = -1, Voucher = 0, ExpenseDate = 1, Account = 2, Amount = 3 };

namespace ExpenseRows {

// The stored amount: an income account books the credit amount as a negative
// number; any other account, or none picked yet, the debit amount as entered.
double signedAmount(std::optional<AccountKind> kind, double debit, double credit);

std::vector<ExpenseRow> day(TDM& dm, const QDate& recordDate, DaySort sort = DaySort::Database);
std::vector<ExpenseRow> period(TDM& dm, const QDate& from, const QDate& to);
std::vector<ExpenseRow> ofAccount(TDM& dm, const QString& accountCode);

struct DayTotal {
    int count = 0;
    double sum = 0;
};
DayTotal dayTotal(TDM& dm, const QDate& recordDate);

// The day's bookings for the daily sheet (code and amount), in stored order.
std::vector<DaySheetEntry> sheetEntries(TDM& dm, const QDate& recordDate);

// The rows of an executed statement whose first four columns are voucher,
// account code, amount and memo, for the expense list window.
std::vector<ListedExpense> readListed(QSqlQuery& query);

// The church's departments (CodeList CodeID 10), in stored order.
QStringList departments(TDM& dm);

// Inserts one row with this voucher number; throws DbError (a duplicate number too).
void insert(TDM& dm, const QString& voucher, const ExpenseInput& in);
// Changes code, amount, department and memo of a row; dates and voucher stay.
int update(TDM& dm, int pkid, const ExpenseInput& in);
int remove(TDM& dm, int pkid);

}  // namespace ExpenseRows
