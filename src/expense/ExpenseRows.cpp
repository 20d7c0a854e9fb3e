#include "expense/ExpenseRows.h"

#include "data/DataModule.h"
#include "data/SqlValue.h"
#include "base/Formats.h"

namespace {

const char* const kColumns =
    "select PKID, transactid, transactdate, inoutdate, inoutaccountid, amount, Refname, RefMemo from INOUT_ ";

std::vector<ExpenseRow> readRows(QSqlQuery query)
{
    std::vector<ExpenseRow> rows;
    while (query.next()) {
        ExpenseRow r;
        r.pkid = query.value(0).toInt();
        r.transactid = query.value(1).toString();
        r.transactdate = query.value(2).toDate();
        r.inoutdate = query.value(3).toDate();
        r.account = query.value(4).toString();
        r.amount = sqlAmount(query.value(5));
        r.refname = query.value(6).toString();
        r.memo = query.value(7).toString();
        rows.push_back(std::move(r));
    }
    return rows;
}

// Fixed texts only: the order never comes from user input.
QString orderBy(DaySort sort)
{
    switch (sort) {
    case DaySort::Voucher: return QStringLiteral("order by TransactID");
    case DaySort::ExpenseDate: return QStringLiteral("order by inoutdate, PKID");
    case DaySort::Account: return QStringLiteral("order by inoutAccountID, PKID");
    case DaySort::Amount: return QStringLiteral("order by amount desc, PKID");
    case DaySort::Database: break;
    }
    return QStringLiteral("order by PKID");
}

}  // namespace

namespace ExpenseRows {

std::vector<ListedExpense> readListed(QSqlQuery& query)
{
    std::vector<ListedExpense> rows;
    while (query.next()) {
        rows.push_back({query.value(0).toString(), query.value(1).toString(), optionalAmount(query.value(2)),
                        query.value(3).toString()});
    }
    return rows;
}

std::vector<DaySheetEntry> sheetEntries(TDM& dm, const QDate& recordDate)
{
    QSqlQuery query = dm.select(QStringLiteral("select inoutAccountid, amount from INOUT_ "
                                               "where churchcode = :churchcode and transactdate = :transactdate "
                                               "order by PKID"),
                                {{":churchcode", dm.churchCode()}, {":transactdate", Formats::sqlDate(recordDate)}});
    std::vector<DaySheetEntry> entries;
    while (query.next()) entries.push_back({query.value(0).toString(), sqlAmount(query.value(1))});
    return entries;
}

QStringList departments(TDM& dm)
{
    return dm.column(QStringLiteral("select CodeSValue from CodeList where churchcode = :churchcode "
                                    "and CodeID = 10 order by Rec_ID"),
                     {{":churchcode", dm.churchCode()}});
}

double signedAmount(std::optional<AccountKind> kind, double debit, double credit)
{
    return kind == AccountKind::Income ? credit * -1 : debit;
}

std::vector<ExpenseRow> day(TDM& dm, const QDate& recordDate, DaySort sort)
{
    return readRows(dm.select(QString::fromUtf8(kColumns) +
                                  QStringLiteral("where churchcode = :churchcode and transactdate = :transactdate ") +
                                  orderBy(sort),
                              {{":churchcode", dm.churchCode()}, {":transactdate", Formats::sqlDate(recordDate)}}));
}

std::vector<ExpenseRow> period(TDM& dm, const QDate& from, const QDate& to)
{
    return readRows(dm.select(QString::fromUtf8(kColumns) +
                                  QStringLiteral("where churchcode = :churchcode and transactdate between "
                                                 ":transactdate1 and :transactdate2 order by PKID"),
                              {{":churchcode", dm.churchCode()},
                               {":transactdate1", Formats::sqlDate(from)},
                               {":transactdate2", Formats::sqlDate(to)}}));
}

std::vector<ExpenseRow> ofAccount(TDM& dm, const QString& accountCode)
{
    return readRows(dm.select(QString::fromUtf8(kColumns) +
                                  QStringLiteral("where churchcode = :churchcode and InOutAccountID = :code "
                                                 "order by PKID"),
                              {{":churchcode", dm.churchCode()}, {":code", accountCode}}));
}

DayTotal dayTotal(TDM& dm, const QDate& recordDate)
{
    QSqlQuery query = dm.select(QStringLiteral("select count(*), coalesce(sum(amount), 0) from INOUT_ "
                                               "where churchcode = :churchcode and TransactDate = :transactdate"),
                                {{":churchcode", dm.churchCode()}, {":transactdate", Formats::sqlDate(recordDate)}});
    DayTotal t;
    if (query.next()) {
        t.count = query.value(0).toInt();
        t.sum = sqlAmount(query.value(1));
    }
    return t;
}

void insert(TDM& dm, const QString& voucher, const ExpenseInput& in)
{
    dm.exec(QStringLiteral("insert into INOUT_ (transactid, transactdate, busipartid, inchargeid, inoutdate, "
                           "inoutaccountid, amount, Reftype, Refid, Refalias, Refname, RefMemo, churchcode) "
                           "values (:transactid, :transactdate, 0, 0, :inoutdate, :inoutaccountid, :amount, "
                           "0, 0, :refalias, :refname, :refmemo, :churchcode)"),
            {{":transactid", voucher.trimmed()},
             {":transactdate", Formats::sqlDate(in.recordDate)},
             {":inoutdate", Formats::sqlDate(in.expenseDate)},
             {":inoutaccountid", in.account.trimmed()},
             {":amount", in.amount},
             {":refalias", in.userId},
             {":refname", in.department.trimmed()},
             {":refmemo", in.memo.trimmed()},
             {":churchcode", dm.churchCode()}});
}

int update(TDM& dm, int pkid, const ExpenseInput& in)
{
    return dm.exec(QStringLiteral("update INOUT_ set inoutaccountid = :inoutaccountid, amount = :amount, "
                                  "Refname = :refname, RefMemo = :refmemo "
                                  "where PKID = :pkid and churchcode = :churchcode"),
                   {{":inoutaccountid", in.account.trimmed()},
                    {":amount", in.amount},
                    {":refname", in.department.trimmed()},
                    {":refmemo", in.memo.trimmed()},
                    {":pkid", pkid},
                    {":churchcode", dm.churchCode()}});
}

int remove(TDM& dm, int pkid)
{
    return dm.exec(QStringLiteral("delete from INOUT_ where PKID = :pkid and churchcode = :churchcode"),
                   {{":pkid", pkid}, {":churchcode", dm.churchCode()}});
}

}  // namespace ExpenseRows
