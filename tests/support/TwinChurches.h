#pragma once
// One church and a look-alike neighbour for the church-scoping tests. Both
// have the same offering kinds, accounts, member numbers and names, dates and
// voucher numbers; only the amounts differ: the neighbour's are a thousand
// times the church's, so any figure that mixes in a neighbour's row is off by
// a sum no rounding can explain. The neighbour also has one voucher more on
// the busy day, so a voucher count or number read across churches shows too.
//
// The church's book (fiscal period 2024/01 ~ 2024/12):
//   offerings  2024-02-25 김성도(1) 십일조   30,000        before March
//              2024-03-03 김성도(1) 십일조  100,000
//              2024-03-03 이순신(2) 감사헌금  20,000
//              2024-03-10 이순신(2) 십일조   50,000
//              2024-03-10 김성도(1) 건축헌금  70,000        separately managed
//   movements  2024-02-20-00001 1101 전기료   8,000        before March
//              2024-03-10-00001 1001 선교비  40,000
//              2024-03-10-00002 1101 전기료  15,000
// The neighbour adds 2024-03-10-00003 (1001) on the busy day.
#include <QString>

namespace TwinChurches {

inline const QString kChurch = QStringLiteral("CH001");
inline const QString kNeighbour = QStringLiteral("CH002");
inline const QString kPeriod = QStringLiteral("2024/01 ~ 2024/12");
inline const QString kBusyDay = QStringLiteral("2024-03-10");

// The church's own figures for March 2024.
inline constexpr double kOfferingsBefore = 30000;    // counted offerings before 2024-03-01
inline constexpr double kMovementsBefore = 8000;     // movements recorded before 2024-03-01
inline constexpr double kCarryOver = kOfferingsBefore - kMovementsBefore;
inline constexpr double kMarchOfferings = 170000;    // separately managed kind left out
inline constexpr double kMarchSpending = 55000;
inline constexpr double kClosing = kCarryOver + kMarchOfferings - kMarchSpending;
inline constexpr int kBusyDayVouchers = 2;          // the neighbour has 3 on that day
inline constexpr double kBusyDaySpending = 55000;

// Fills both churches; the tables should be empty.
void fill();

}  // namespace TwinChurches
