#pragma once
// Members' pledges (작정헌금): the PersonRecord rows of section 10, what a
// member has given of the pledged kind within the pledge period, and the
// figures comparing one member's pledge with the church's pledges.
#include <QString>
#include <optional>
#include <vector>

class TDM;

namespace Pledges {

inline constexpr int kPledgeSection = 10;

// One row of the pledge list.
struct PledgeRow {
    int recNo = 0;
    int perNum = 0;
    QString name;
    QString termRecord;   // pledged offering kind
    QString term;         // pledge period as stored
    QString ext;          // pledged amount as stored (number as text)
    QString jikbunchurch; // paid-so-far text as displayed when saved
};

// What the input tab saves.
struct PledgeInput {
    int personNo = 0;
    double amount = 0;
    QString kind;
    QString term;
    QString paidText;
};

struct MemberRef {
    QString perNum;
    QString name;
};

// Date texts bounding the offerings counted for a pledge period.
struct PeriodBounds {
    QString start;
    QString end;
};

// ---- Plain rules

// "YYYY/MM ~ YYYY/MM" or "YYYY-MM ~ YYYY-MM": characters 1-7 followed by "-01"
// and characters 11-17 followed by "-31" (the database compares day 31 as the
// end of any month). Empty when the text does not hold two year-months there.
std::optional<PeriodBounds> periodBounds(const QString& periodText);

// The period as the edit field shows a pledge picked from the list.
QString editablePeriod(const QString& term);

// A member number typed in the number field, read as a whole number.
std::optional<int> memberNumber(const QString& text);

// A stored amount text as a number; 0 when the text is not a number.
double amountOf(const QString& ext);
// The amount as stored in Ext: whole numbers without decimals.
QString storedAmount(double amount);

// part / whole * 100 as "%3.1f" followed by "%"; empty when whole is 0.
QString ratioText(double part, double whole);

// The figures of the statistics tab.
struct PledgeStatistics {
    double pledge = 0;       // CurrencyEdit4
    double paid = 0;         // CurrencyEdit5
    double memberTotal = 0;  // CurrencyEdit6
    double churchTotal = 0;  // CurrencyEdit3
    QString paidRatio;       // Edit4: paid / pledge
    QString churchPaidRatio; // Edit5: paid / church total
    QString churchShare;     // Edit6: pledge / church total
};

struct PledgeAmount {
    int personNo = 0;
    QString ext;
};

PledgeStatistics pledgeStatistics(double pledge, double paid, std::optional<int> perNum,
                                  const std::vector<PledgeAmount>& churchPledges);

// ---- Statements (the session's church; DbError on failure)

std::vector<PledgeRow> loadPledges(TDM& dm);
std::vector<PledgeAmount> loadPledgeAmounts(TDM& dm);
// The church's member with this number; empty when none (or the text is no number).
std::optional<MemberRef> findMemberByNumber(TDM& dm, const QString& numberText);
// Sum of the member's offerings of the kind within the period; 0 when none.
double paidSoFar(TDM& dm, const QString& perNumText, const QString& kind, const QString& periodText);
int insertPledge(TDM& dm, const PledgeInput& input);
// Both return the rows affected (0 when the pledge is gone).
int updatePledge(TDM& dm, int recNo, const PledgeInput& input);
int deletePledge(TDM& dm, int recNo);

}  // namespace Pledges
