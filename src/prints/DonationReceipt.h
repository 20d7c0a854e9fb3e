#pragma once
// The yearly donation receipt: a member's (or a family's) offerings of one
// calendar year summed by month, the texts the receipt layouts print, and the
// database reads behind the receipt window.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class TDM;

namespace DonationReceipt {

struct Offering {
    QDate day;
    double cash = 0;
    QString kind;
};

// One giver's offerings of one kind in one month of the year, summed.
struct KindMonthSum {
    int perNum = 0;
    int month = 0;  // 1 .. 12
    QString kind;
    double cash = 0;
    int count = 0;  // offerings summed
};

struct MonthlyTotals {
    std::array<double, 12> months{};          // January first
    std::array<QStringList, 12> monthKinds;   // the kinds given in each month, by name
    std::map<QString, double> kinds;          // the year's sum of each kind
    double total = 0;
    int rowCount = 0;                         // offerings summed
    bool empty() const { return rowCount == 0; }
};

// Adds the sums of a receipt's givers by month and by kind; the total is the
// sum of the months. Every receipt, single or in a batch, is summed here, in
// an order that does not depend on the order of the input.
MonthlyTotals sumByMonth(const std::vector<KindMonthSum>& sums);
// The same for single offerings.
MonthlyTotals sumByMonth(const std::vector<Offering>& offerings);

// A row of the grid under the heading "월" | "금액": a month and its sum.
struct MonthRow {
    int month = 0;  // 1 .. 12
    double amount = 0;
};
// The twelve months, January first; no rows when nothing was summed.
std::vector<MonthRow> monthRows(const MonthlyTotals& totals);
// The texts of a month row: "1 월" .. "12 월" and the sum (empty text for zero).
QStringList monthCells(const MonthRow& row, bool dollarMode);
// The year's total as the total box shows it; empty when nothing was summed.
QString totalText(const MonthlyTotals& totals, bool dollarMode);

// "2021 년5 월3 일": the issue date as the receipt prints it.
QString issueDateText(const QDate& day);

// A family list entry ("12 홍길동") and the member number it starts with.
QString familyEntry(const QString& perNum, const QString& name);
QString entryNumber(const QString& entry);

// Title of the exported monthly grid.
QString excelTitle(const QString& perNum, const QString& name);

// The receipt's serial number: the year and the member number in six digits
// ("2024-000123"). A receipt printed again carries the same number, so no
// number is kept anywhere.
QString receiptNumber(int year, const QString& perNum);

// A line of the statutory form's gift table: one month with offerings.
struct ContentLine {
    QString yearMonth;  // "2024-01"
    QString kinds;      // the month's kinds, joined by ", "
    double amount = 0;  // the month's sum
};
// The months whose sum is not zero, January first.
std::vector<ContentLine> contentLines(const MonthlyTotals& totals, const QString& year);

// What the receipt window hands to a layout: its boxes as they stand.
struct ReceiptFields {
    QString memberNumber;    // Edit4
    QString name;            // Edit6
    QString letterName;      // Edit13 (dollar letters)
    QString address;         // Edit2
    QString offeringNumber;  // Edit5
    QString issueDate;       // Edit7
    QString category;        // Edit9
    QString churchName;      // Edit11
    QString taxId;           // Edit12
    QString churchAddress;   // Edit8
    QString signer;          // Edit10
    QString year;            // the year box
    QString total;           // Edit1, already formatted
    bool dollarMode = false;
    // The statutory form of the current revision also prints these.
    QString serialNumber;               // receiptNumber()
    QString residentNumber;             // typed for one receipt only; never kept
    std::vector<ContentLine> contents;  // the gift table by month
};

// The printed amount: "1,234 원" in won, "$ 1,234.5" in dollars; empty when
// there is no total, so an empty receipt shows no stray unit.
QString printedAmount(const QString& total, bool dollarMode);

// Every variable text of the receipt layouts, by the element name that prints it.
QHash<QString, QString> receiptTexts(const ReceiptFields& fields);

// Rows the gift table of the statutory form has room for: one per month.
inline constexpr int kContentRows = 12;
// Element name of a cell of the gift table: row from 1, column e.g. "Amount".
QString contentCellName(int row, const QString& column);

// ---- database reads (church of the session, bound parameters) ----

struct Member {
    QString perNum;
    QString name;
    QString address;
};

// The member numbers among these texts (blanks around them ignored).
QList<int> memberNumbers(const QStringList& texts);

// The member with this number; none when the text is not a number or no such member exists.
std::optional<Member> findMember(TDM& dm, const QString& number);

// A member with his family code (trimmed; empty when he has none).
struct FamilyMember {
    Member member;
    QString familyCode;
};
// The members of these numbers, one each, by number, in one statement.
std::vector<FamilyMember> membersOf(TDM& dm, const QList<int>& perNums);

// The member's family as list entries ("번호 이름"), the member included, by
// number. A member without a family code stands alone in the list.
QStringList familyEntries(TDM& dm, const QString& perNum);

// The year's offerings of the givers summed by giver, month and kind, in one
// statement. No givers, no rows.
std::vector<KindMonthSum> yearSums(TDM& dm, int year, const QStringList& perNums);
// The same for every giver of the church.
std::vector<KindMonthSum> yearSumsOfAll(TDM& dm, int year);
// Called after each part with the parts read and their count; false stops.
using RangeProgress = std::function<bool(int done, int count)>;
// The same in about `ranges` parts by member number; nothing when stopped.
std::optional<std::vector<KindMonthSum>> yearSumsOfAll(TDM& dm, int year, const RangeProgress& progress,
                                                       int ranges = 20);

// The church data of the code rows: category (4), name (5), address (7), pastor (2).
struct ChurchData {
    QString category, name, address, pastor;
};
ChurchData readChurchData(TDM& dm);

}  // namespace DonationReceipt
