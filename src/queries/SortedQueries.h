#pragma once
// The statements, rows and grid cells of the sorted offering queries and of the
// input history list. Plain functions: the windows only show what they return.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

#include "data/Keyset.h"
#include "queries/OfferingSearch.h"

class TDM;
class ReportData;

namespace SortedQueries {

// A statement with its bound parameters (":churchcode" included).
struct Statement {
    QString sql;
    QVariantMap params;
};

// One offering as the lists show it.
struct Offering {
    int perNum = 0;
    QDate day;
    QString name;
    QString kind;
    double cash = 0;
    int recId = 0;  // REC_ID
};

// One giver's total (grouped by member number and name).
struct GiverTotal {
    int perNum = 0;
    QString name;
    double total = 0;
};

// "정렬방식" of each window, in the order of its items.
enum class GiverOrder { ByName = 0, ByAmount = 1 };                        // "성명", "금액"
enum class EntryOrder { ByDay = 0, ByKind = 1, ByName = 2, ByAmount = 3 };  // "일자", "헌금", "성명", "금액"
enum class PersonDayOrder { ByDay = 0, ByKind = 1, ByAmount = 2 };         // "일자", "종류", "금액"
enum class PersonKindOrder { ByKind = 0, ByAmount = 1 };                   // "종류", "금액"

// Totals per giver of one kind ("전체헌금": all but `separateKinds`).
Statement giverTotalsSql(const QString& church, const QDate& first, const QDate& last, const QString& kind,
                         const QStringList& separateKinds, GiverOrder order);
// Every offering of the given members (none: no rows).
Statement memberOfferingsSql(const QString& church, const QDate& first, const QDate& last,
                             const std::vector<int>& members, PersonDayOrder order);
// Totals per kind of the given members (none: no rows).
Statement memberKindTotalsSql(const QString& church, const QDate& first, const QDate& last,
                              const std::vector<int>& members, PersonKindOrder order);

std::vector<Offering> readOfferings(TDM& dm, const Statement& statement);

// A list of offerings that may hold a whole year of a large church: read in
// blocks in its order, its count and sum computed by the database.
struct OfferingList {
    Statement selection;          // " from CONTRIBUTION C%1 where ...": %1 takes an index hint
    std::vector<KeyColumn> order; // ends with the row key
    QString orderIndex;           // the optional index that reads the order without sorting
    QString totalsIndex;          // ... and the one that covers the totals
};
struct ListTotals {
    int count = 0;
    double sum = 0;
    int firstRecId = 0, lastRecId = 0;  // the lowest and highest REC_ID of the list's rows
};

// What the restriction of kindOfferings keeps: "전체헌금", one kind, one giver name.
enum class ListScope { AllKinds, OneKind, OneGiver };
// Every offering of a kind or of a recorded giver name.
OfferingList kindOfferings(const QString& church, const QDate& first, const QDate& last,
                           const OfferingSearch::Condition& restriction, ListScope scope, EntryOrder order);
// Every offering of the period in the order of entry, all kinds.
OfferingList inputOrder(const QString& church, const QDate& first, const QDate& last);

ListTotals listTotals(TDM& dm, const OfferingList& list);
// A list in the order of entry read within the REC_IDs its totals found: the
// row key then stops where the period's rows stop, whatever other years the
// table holds. Other lists are returned as they are.
OfferingList withinRowKeys(OfferingList list, const ListTotals& totals);
Statement listTotalsStatement(TDM& dm, const OfferingList& list);

// The list as a keyset list (the statement of its blocks).
KeysetList keysetList(const OfferingList& list);

// Reads a list in parts: block by block where an index reads its order, each
// block one statement read to its end; elsewhere the rest after a first
// screen in one statement (one pass over the table).
class OfferingBlocks {
public:
    OfferingBlocks(TDM& dm, const OfferingList& list) : m_reader(dm, keysetList(list)) {}
    // The next at most `limit` rows; a short block is the last.
    std::vector<Offering> next(int limit);
    bool finished() const { return m_reader.finished(); }
    // The rest is read for a print or a workbook: one statement for all of it.
    void readRestAtOnce() { m_reader.readRestAtOnce(); }

private:
    KeysetForward m_reader;
};
// The list read from either end as its view needs it; reads run through `guard`.
std::unique_ptr<RowEnds<Offering>> listEnds(TDM& dm, const OfferingList& list, ReadGuard guard);

std::vector<GiverTotal> readGiverTotals(TDM& dm, const Statement& statement);
std::vector<OfferingSearch::KindTotal> readKindTotals(TDM& dm, const Statement& statement);

// A member of a family check list: "number name".
struct FamilyMember {
    int perNum = 0;
    QString name;
};
QString familyEntryText(const FamilyMember& member);
// The member number of a check list entry: its text up to the first blank.
int familyEntryNumber(const QString& text);

// The church's members who share the member's family code, by number. A member
// without a family code is a family of one.
std::vector<FamilyMember> familyOf(TDM& dm, int perNum, const QString& familyCode);
// The family code of a member as stored (empty when there is none).
QString familyCodeOf(TDM& dm, int perNum);

double sumOf(const std::vector<Offering>& rows);
double sumOf(const std::vector<GiverTotal>& rows);

// Grid cells: row 0 the heads from column 1 on, one row per result row, then an
// empty row; no rows give an empty grid.
std::vector<QStringList> giverGrid(const std::vector<GiverTotal>& rows, bool dollarMode);
std::vector<QStringList> entryGrid(const std::vector<Offering>& rows, bool dollarMode);      // day, name, kind, amount
// The parts of entryGrid: its heading row and one row of cells.
QStringList entryHeads();
QStringList entryCells(const Offering& row, bool dollarMode);
std::vector<QStringList> personDayGrid(const std::vector<Offering>& rows, bool dollarMode);  // number first
std::vector<QStringList> kindTotalGrid(const std::vector<OfferingSearch::KindTotal>& rows, bool dollarMode);

// Rows for the plain search list (columns NAME, ContriDay, ContriName and the amount).
ReportData giverReportRows(const std::vector<GiverTotal>& rows);
ReportData offeringReportRows(const std::vector<Offering>& rows);
ReportData kindTotalReportRows(const std::vector<OfferingSearch::KindTotal>& rows);

// Workbook title of the input history: "입력순 헌금|" + first day + "~" + last day.
QString inputListExcelTitle(const QDate& first, const QDate& last);

}  // namespace SortedQueries
