#pragma once
// The lists behind the bulletin window (names of givers, each once per kind)
// and the approval window (every offering with its amount): their statements,
// the grid rows and the horizontal workbook form with one block per kind.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

#include "data/Keyset.h"
#include "queries/OfferingSearch.h"

class TDM;
class ReportData;

namespace BulletinLists {

// The name shown for an anonymous gift.
inline const char* const kAnonymousName = "익명";

// One row of a list: a giver (with the amount, for the approval list) under a kind.
struct Giver {
    QString name;        // as recorded
    bool anonymous = false;
    QString kind;
    double cash = 0;     // approval list: the offering; bulletin list: the giver's total of the kind
};

struct Request {
    QDate first;
    QDate last;
    OfferingSearch::Field field = OfferingSearch::Field::Kind;
    QString name;   // name box
    QString kind;   // kind box
    OfferingSearch::KindOrder order = OfferingSearch::KindOrder::ByKind;
};

// Giver name equal to the trimmed text, or "전체헌금" (every kind but the
// separately managed ones), or one kind by its exact (trimmed) name.
OfferingSearch::Condition restriction(const Request& request, const QStringList& separateKinds);

// The name to show: "익명" for an anonymous gift when hiding is asked for.
QString shownName(const Giver& giver, bool hideAnonymous);

// ---- the bulletin list: distinct (name, anonymous, kind) ----

// Order "금액" puts the giver with the largest total of the kind in the period first.
QString bulletinSql(const Request& request, const QString& churchCode, const QStringList& separateKinds,
                    QVariantMap* params);
std::vector<Giver> bulletinNames(TDM& dm, const Request& request);
// Grid: row 0 holds the kind box text + "(n)" in column 1; then one name per
// row ("익명" for anonymous gifts); then an empty row. No rows: an empty grid.
std::vector<QStringList> bulletinGridRows(const QString& kindText, const std::vector<Giver>& rows);
// Rows for the printed bulletin lists: NAME (as shown) and CONTRINAME.
ReportData bulletinReportRows(const std::vector<Giver>& rows);

// ---- the approval list: every offering ----

// A year of offerings is read in blocks, in the list's order with REC_ID
// breaking ties (amount: amount descending, kind, name; else kind, name).
inline constexpr int kApprovalBlockRows = 50000;

struct ApprovalBlock {
    std::vector<Giver> rows;
    KeysetCursor last;  // the last row of a full block (where the next block starts)
};

// The list of a request as a keyset list: its statement and its order.
KeysetList approvalList(const Request& request, const QString& churchCode, const QStringList& separateKinds);
ApprovalBlock approvalBlock(TDM& dm, const Request& request, const std::optional<KeysetCursor>& after, int limit);
// Called after each block with the rows read so far; returning false stops the reading.
using ReadProgress = std::function<bool(std::size_t read)>;
// Every offering, block by block where an index reads the order, else in one
// statement read on in blocks; nothing when `progress` stopped the reading.
std::optional<std::vector<Giver>> approvalOfferings(TDM& dm, const Request& request, const ReadProgress& progress,
                                                    int blockRows = kApprovalBlockRows);
std::vector<Giver> approvalOfferings(TDM& dm, const Request& request);
double totalOf(const std::vector<Giver>& rows);
// The approval list's cell function. Grid: "성명", "헌금종류", "금액" in row 0
// from column 1; one offering per row, its amount in won or dollar mode in
// kApprovalAmountColumn; an empty row.
inline constexpr int kApprovalAmountColumn = 3;
std::vector<QStringList> approvalGridRows(const std::vector<Giver>& rows, bool hideAnonymous, bool dollarMode);

// Rows for the printed approval lists: NAME (as recorded), CONTRINAME, Cash.
ReportData approvalReportRows(const std::vector<Giver>& rows);

// ---- the horizontal workbook forms ----

struct KindRows {
    QString kind;
    std::vector<Giver> rows;
};

// The rows of each kind of `kinds` (in that order) within the period, ordered by name:
// distinct givers for the bulletin form, every offering for the approval form.
std::vector<KindRows> rowsPerKind(TDM& dm, const QStringList& kinds, const QDate& first,
                                            const QDate& last, bool distinctGivers);
// Every row of those kinds as one list in the giver-name index's order.
KeysetList horizontalList(const QString& churchCode, const QStringList& kinds, const QDate& first, const QDate& last,
                          bool distinctGivers);
// The same, read in blocks with `progress` called after each; nothing when it
// stopped the reading.
std::optional<std::vector<KindRows>> rowsPerKind(TDM& dm, const QStringList& kinds, const QDate& first,
                                                 const QDate& last, bool distinctGivers,
                                                 const ReadProgress& progress,
                                                 int blockRows = kApprovalBlockRows);
// One column per kind with rows: kind + "(n)" over its names. Row 0 is the
// head row; the grid has the longest kind + 2 rows and one fixed column first.
// Kinds without rows get no column unless `keepEmptyKinds`.
std::vector<QStringList> horizontalNames(const std::vector<KindRows>& kinds, bool keepEmptyKinds = false);

// The approval form's cell function: two columns per kind with rows, kind +
// "(n)" over the names and "헌금금액[total]" over the amounts, in won or dollar mode.
std::vector<QStringList> horizontalAmounts(const std::vector<KindRows>& kinds, bool hideAnonymous,
                                           bool dollarMode);
// The grid column of each kind's amounts in that form (row i of a kind below
// the head row: its offering i); -1 for a kind without rows, which has none.
std::vector<int> horizontalAmountColumns(const std::vector<KindRows>& kinds);

}  // namespace BulletinLists
