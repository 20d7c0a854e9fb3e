#pragma once
// The offering search: totals per offering kind within a period, restricted by
// giver name or by kind. The statement pieces are shared with the windows built
// on the search window, so they restrict offerings in the same way.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

class MemberList;
class TDM;
class ReportData;

namespace OfferingSearch {

// The first item of the kind box: every kind except the separately managed ones.
inline const char* const kAllOfferings = "전체헌금";

enum class Field { Name = 0, Kind = 1 };       // "검색필드": "이름", "헌금종류"
enum class KindOrder { ByKind = 0, ByAmount = 1 };  // "정렬방식": "헌금종류", "금액"

// A restriction of CONTRIBUTION (alias C): an " and ..." text and its parameters.
struct Condition {
    QString sql;
    QVariantMap params;
};

// Giver name as recorded, equal to the trimmed text.
Condition nameCondition(const QString& name);
// "전체헌금": all kinds except `separateKinds` (readSeparateKinds); another kind: every kind whose
// name begins with it (a kind and the same name followed by more).
Condition kindCondition(const QString& kind, const QStringList& separateKinds);
// The kind box text stands for every kind ("전체헌금").
bool isAllOfferings(const QString& kind);

struct Request {
    QDate first;
    QDate last;
    Field field = Field::Kind;
    QString name;   // name box
    QString kind;   // kind box
    KindOrder order = KindOrder::ByKind;
};

struct KindTotal {
    QString kind;
    double total = 0;
};

// The period is usable when its first day is not after its last day.
bool periodInOrder(const QDate& first, const QDate& last);

// Statement and parameters of the search (":churchcode" included).
QString totalsSql(const Request& request, const QString& churchCode, const QStringList& separateKinds,
                  QVariantMap* params);
std::vector<KindTotal> searchTotals(TDM& dm, const Request& request);

double sumOf(const std::vector<KindTotal>& rows);

// The result grid: heads "헌금종류", "금액합계" in row 0 from column 1, one row per
// kind with its formatted total, then one empty row. No rows: an empty grid.
std::vector<QStringList> gridRows(const std::vector<KindTotal>& rows, bool dollarMode);

// Workbook title: the search text, "|일자 ", first day, "~", last day.
QString excelTitle(const QString& searchText, const QDate& first, const QDate& last);

// The rows for the plain search list: kind in ContriName, total in TotalCash.
ReportData reportRows(const std::vector<KindTotal>& rows);

// The name pick: the church's members whose name contains `text` (taken
// literally), by name, with the columns of the pick list and the family code.
// Read when asked, so members registered after the login are found; an
// empty text only asks whether the church has any member (one row at most).
MemberList membersNamed(TDM& dm, const QString& text);

}  // namespace OfferingSearch
