#pragma once
// Church-wide settings kept in CodeList (fiscal period, offering kinds) and
// the budget lines of a fiscal period (BudgetTable): the statements behind the
// settings window, apart from its widgets.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class TDM;

namespace FiscalSettings {

inline constexpr int kFiscalPeriodCode = 20;
inline constexpr int kOfferingKindCode = 14;
inline constexpr int kIncomeBudget = 0;   // BudgetTable.CodeID of income lines
inline constexpr int kExpenseBudget = 1;  // ... of expense lines

// Sets the church's row of this CodeID, or inserts one. True when a row was inserted.
bool SaveCodeValue(TDM& dm, int codeId, const QString& value);

// Distinct BudgetTerm values of the church's lines of one side, as the database returns them.
QStringList budgetTerms(TDM& dm, int budgetCodeId);

struct BudgetLine {
    QVariant alias, group, name, amount, etc;
};
std::vector<BudgetLine> readBudgetLines(TDM& dm, int budgetCodeId, const QString& term);
// Replaces the lines of one side of a period with these, in one transaction:
// either all of them are written or the period stays as it was.
// Income lines keep only name and amount.
void replaceBudgetLines(TDM& dm, int budgetCodeId, const QString& term, const std::vector<BudgetLine>& lines);

// Offering kinds (CodeID 14).
struct Kind {
    int recId = 0;
    QString name;      // CodeSValue
    QVariant charged;  // CodeCharged: "-1" separately managed
    QVariant level;    // CodeLevel: income budget of the kind
    bool separate() const;
};
// The church's rows of a code list (the offering kinds: 14), in the order the database keeps them.
std::vector<Kind> loadKinds(TDM& dm, int codeId = kOfferingKindCode);
void addKind(TDM& dm, const QString& name, bool separate);
void deleteKind(TDM& dm, int recId);
void setKindBudget(TDM& dm, int recId, double amount);

// The amount cell of the budget grid: digits-only values grouped ("###,###",
// zero as empty text); anything else as stored.
QString kindBudgetText(const QVariant& level);
// Reads an amount cell: "," removed, empty is 0. nullopt when not a number.
std::optional<double> parseBudgetCell(const QString& text);

// One row of the budget grid as the user left it.
struct KindBudgetCell {
    int recId = 0;
    QString name;
    QString text;
    bool edited = false;  // differs from the stored CodeLevel
};
// Checks every cell before anything is written. Returns the message naming
// the first kind whose amount is not a number, or empty text.
QString checkBudgetCells(const std::vector<KindBudgetCell>& cells);
QString notANumberMessage(const QString& kind, const QString& text);
// "회기년도 이력으로 저장": writes the edited kind amounts and replaces the
// period's income lines with one line per kind, in one transaction.
void saveIncomeBudget(TDM& dm, const QString& term, const std::vector<KindBudgetCell>& cells);

}  // namespace FiscalSettings
