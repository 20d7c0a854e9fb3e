#pragma once
// The cash book (현금출납장): offering income per day and kind and every money
// movement of a date range, month by month, with the running balance carried
// over from everything recorded before the start date.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

#include "data/AccountKind.h"

class TDM;

// One row of the offering listing: the day's sum of one kind.
struct CashBookOffering {
    QDate day;
    QString kind;
    double amount = 0;
};

// One INOUT_ row of the range.
struct CashBookMovement {
    QString transactId;
    QDate transactDate;
    QDate inoutDate;   // the date shown; its month places the row
    QString account;   // account code (InOutAccount.Alias)
    double amount = 0;
    QString refName;
    QString refMemo;
};

// What the chart says about an account code.
struct CashBookAccount {
    QString name;
    AccountKind inouttype = AccountKind::Neither;
};
// Looks an account code up; nullopt when the chart has no such account.
using CashBookAccounts = std::function<std::optional<CashBookAccount>(const QString& code)>;

// The query results one computation works on.
struct CashBookInput {
    QDate start, end;
    double offeringsBefore = 0;  // offering income before the start date
    double movementsBefore = 0;  // every INOUT_ amount before the start date, whatever its type
    std::vector<CashBookOffering> offerings;  // ordered by day, then kind
    std::vector<CashBookMovement> movements;  // ordered by voucher number
};

// What a row of the cash book stands for; the carried-over row shows a zero
// balance as "0" where every other row shows the mask's empty amount.
enum class CashBookRowKind { CarriedOver, Blank, Offering, MonthIncome, Movement, MonthMovements, Subtotal, Cumulative };

// One row of the cash book as values. An amount without a value is an empty
// cell; a value of 0 is shown as the amount mask formats it.
struct CashBookRow {
    CashBookRowKind kind = CashBookRowKind::Blank;
    QString voucher;
    QDate date;
    QString text;
    std::optional<double> income, expense, balance;
    QString department;
    QString memo;
};

struct CashBook {
    static constexpr int kColumns = 8;
    // "전표번호", "입출금일자", "내역", "입금액", "츨금액", "잔액", "지출부서", "적요"
    static const QStringList& header();
    // Columns 3, 4 and 5 hold amounts and are right-aligned.
    static bool isAmountColumn(int column) { return column >= 3 && column <= 5; }

    std::vector<CashBookRow> rows;  // the grid below its header row
    double carryOver = 0;           // balance carried over from before the start date
    double closingBalance = 0;      // the "(누계)" balance
    // The range spans two calendar years: only the carried-over row was written.
    bool differentYears = false;
};

// Amount text of the cash book: "###,###" in won, "###,###.00" in dollars.
QString cashBookAmount(double value, bool dollarMode);

// The carried-over balance as the grid and the settlement report show it
// ("0" when exactly zero).
QString cashBookCarryOverText(double carryOver, bool dollarMode);

// The kColumns texts of a row as the grid, the workbook and the report show them.
QStringList cashBookCells(const CashBookRow& row, bool dollarMode);

// Builds the grid from the query results. Rows whose account the chart does not
// know are listed with an empty name and no amount (as type 2).
CashBook BuildCashBook(const CashBookInput& input, const CashBookAccounts& accounts);


// The cash book's statements as readCashBookInput sends them: the offerings and
// the movements before the period (sums), then, for a range within one
// calendar year, the period's offerings per day and kind and its movements.
struct CashBookStatement {
    QString sql;
    QVariantMap params;
};
std::vector<CashBookStatement> cashBookStatements(TDM& dm, const QDate& start, const QDate& end);

// Runs the cash book's queries for the church of the session. The two listings
// are read only when the range lies within one calendar year, as nothing else
// is shown otherwise. Throws DbError.
CashBookInput readCashBookInput(TDM& dm, const QDate& start, const QDate& end);

// Accounts from the data module's chart cache; the first code the cache lacks
// makes it read the chart once more (once per book), and a code found nowhere
// is remembered as missing.
CashBookAccounts chartAccounts(TDM& dm);
