#pragma once
// The statements of the offering entry pane: offerings of a day or a range,
// save, modify and delete, a member's history, the person lookups by number
// and by family, and the quick registration of a person. Every statement is
// restricted to the session's church and binds every value.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/Keyset.h"
#include "data/MemberCache.h"

class QSqlQuery;
class TDM;

// One CONTRIBUTION row as the day list holds it.
struct OfferingRow {
    int recId = 0;
    QString name;
    int perNum = 0;
    QDate contriDay;
    QString contriName;
    double cash = 0;
    int anonymous = 0;
};

// A new CONTRIBUTION row.
struct NewOffering {
    QString name;
    int perNum = 0;
    QDate contriDay;
    QString contriName;
    double cash = 0;
    bool anonymous = false;
};

// Sort order of the day list: the index of the "정렬방식" choice, -1 for none.
enum class DayListOrder { None = -1, Name = 0, Kind = 1, Entry = 2 };

// The sum and count of a list, computed by the database.
struct DayTotals {
    double sum = 0;
    int count = 0;
};

// Where a block of the day list ends: the last row's value of the order column
// (null in SQL: keyNull) and its REC_ID, which breaks ties.
struct DayListCursor {
    QVariant key;
    bool keyNull = false;
    int recId = 0;
};

struct DayListBlock {
    std::vector<OfferingRow> rows;
    DayListCursor last;  // meaningless when rows is empty
};

// The day list read as its view needs it, from either end.
using DayListSource = RowEnds<OfferingRow>;

// One line of a member's history: the sum of one kind on one day.
struct HistoryRow {
    QDate day;
    QString kind;
    double total = 0;
};

// The range list as a keyset list: the order's column, then REC_ID (fields
// as in the rows' select list).
KeysetList dayRangeList(const QString& church, const QDate& from, const QDate& to, DayListOrder order);
// The count and sum of the range list (bound as dayRangeList's parameters).
QString dayRangeTotalsSql(TDM& dm);

class OfferingStore {
public:
    explicit OfferingStore(TDM& dm) : m_dm(dm) {}

    std::vector<OfferingRow> day(const QDate& day, DayListOrder order);
    std::vector<OfferingRow> range(const QDate& from, const QDate& to, DayListOrder order);
    // The range list in blocks of at most `limit` rows: the rows that follow
    // `after` in the list's order (from the first row without it). Each block is
    // one statement read to its end, so no result set stays open between blocks.
    DayListBlock rangeBlock(const QDate& from, const QDate& to, DayListOrder order,
                            const std::optional<DayListCursor>& after, int limit);
    // The range list read from either end: blocks where an index reads the
    // order, else one statement for the rest of the list after a first screen.
    std::unique_ptr<DayListSource> rangeSource(const QDate& from, const QDate& to, DayListOrder order,
                                               ReadGuard guard = {});
    // Every row of the range list, handed on in parts of `part` rows; `sink`
    // returns false to stop. One pass where no index reads the order.
    void readRange(const QDate& from, const QDate& to, DayListOrder order, int part,
                   const std::function<bool(std::vector<OfferingRow>&&)>& sink);
    DayTotals rangeTotals(const QDate& from, const QDate& to);
    int insert(const NewOffering& offering);  // returns REC_ID
    // Only the kind and the amount of a saved offering can be changed.
    // Both return the rows affected (0 when the row is gone).
    int updateKindAndCash(int recId, const QString& kind, double cash);
    int remove(int recId);
    // Sums per day and kind from January 1 of the year on, newest day first.
    std::vector<HistoryRow> memberHistory(int perNum, int year);

private:
    std::vector<OfferingRow> list(const QString& where, const QVariantMap& params, DayListOrder order);
    QSqlQuery selectRows(const QString& where, QVariantMap params, const QString& tail);
    TDM& m_dm;
};

// A member found by number.
struct PersonRef {
    int perNum = 0;
    QString name;
};

// A row of the quick registration.
struct NewPerson {
    QString name;
    QDate registered;
    QString kyogu;
    QString guyuk;
};

class PersonStore {
public:
    explicit PersonStore(TDM& dm) : m_dm(dm) {}

    std::optional<PersonRef> byNumber(int perNum);
    // Members whose family code is the given text; empty code: nobody.
    MemberList family(const QString& familyCode);
    // The church's highest member number plus 1 (1 for a church without members).
    int nextNumber();
    // Inserts with the given number; when another computer took that number in
    // the meantime, takes the next free one. Returns the number stored.
    int insertQuick(const NewPerson& person, int perNum);

private:
    TDM& m_dm;
};
