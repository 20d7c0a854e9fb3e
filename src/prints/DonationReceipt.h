#pragma once
// The yearly donation receipt: a member's (or a family's) offerings of one
// calendar year summed by month, the texts the receipt layouts print, and the
// database reads behind the receipt window.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class TDM;

namespace DonationReceipt {

struct Offering {
    QDate day;
    double cash = 0;
};

struct MonthlyTotals {
    std::array<double, 12> months{};  // January first
    double total = 0;
    int rowCount = 0;                 // offerings summed
    bool empty() const { return rowCount == 0; }
};

// Adds each offering to the month of its day; the total is the sum of the months.
MonthlyTotals sumByMonth(const std::vector<Offering>& offerings);

// The grid rows under the heading "월" | "금액": "1 월" .. "12 월" with the
// month's sum (empty text for zero). No rows when nothing was summed.
std::vector<QStringList> monthRows(const MonthlyTotals& totals, bool dollarMode);
// The year's total as the total box shows it; empty when nothing was summed.
QString totalText(const MonthlyTotals& totals, bool dollarMode);

// "2021 년5 월3 일": the issue date as the receipt prints it.
QString issueDateText(const QDate& day);

// A family list entry ("12 홍길동") and the member number it starts with.
QString familyEntry(const QString& perNum, const QString& name);
QString entryNumber(const QString& entry);

// Title of the exported monthly grid.
QString excelTitle(const QString& perNum, const QString& name);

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
};

// The printed amount: "1,234 원" in won, "$ 1,234.5" in dollars; empty when
// there is no total, so an empty receipt shows no stray unit.
QString printedAmount(const QString& total, bool dollarMode);

// Every variable text of the receipt layouts, by the element name that prints it.
QHash<QString, QString> receiptTexts(const ReceiptFields& fields);

// ---- database reads (church of the session, bound parameters) ----

struct Member {
    QString perNum;
    QString name;
    QString address;
};

// The member with this number; none when the text is not a number or no such member exists.
std::optional<Member> findMember(TDM& dm, const QString& number);

// The member's family as list entries ("번호 이름"), the member included, by
// number. A member without a family code stands alone in the list.
QStringList familyEntries(TDM& dm, const QString& perNum);

// The offerings of the givers in the calendar year, by day. No givers, no rows.
std::vector<Offering> offeringsOfYear(TDM& dm, int year, const QStringList& perNums);

// The church data of the code rows: category (4), name (5), address (7), pastor (2).
struct ChurchData {
    QString category, name, address, pastor;
};
ChurchData readChurchData(TDM& dm);

}  // namespace DonationReceipt
