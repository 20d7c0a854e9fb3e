#pragma once
// The statements of the offering entry pane: offerings of a day or a range,
// save, modify and delete, a member's history, the person lookups by number
// and by family, and the quick registration of a person. Every statement is
// restricted to the session's church and binds every value.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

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

// One line of a member's history: the sum of one kind on one day.
struct HistoryRow {
    QDate day;
    QString kind;
    double total = 0;
};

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
