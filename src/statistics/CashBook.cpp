#include "statistics/CashBook.h"

#include <QHash>
#include <QSqlQuery>
#include <array>
#include <memory>

#include "data/DataModule.h"
#include "base/Formats.h"

namespace {

enum Column { kVoucher, kDate, kText, kIncome, kExpense, kBalance, kRefName, kMemo };

double sumOrZero(TDM& dm, const QString& sql, const SqlParams& params)
{
    const QVariant v = dm.scalar(sql, params);
    return v.isNull() ? 0.0 : v.toDouble();
}

QStringList emptyRow() { return QStringList(CashBook::kColumns, QString()); }

// Running totals of one computation.
struct Totals {
    double balance = 0;
    double cumulativeIncome = 0;
    double cumulativeExpense = 0;
    double subtotalIncome = 0;
    double subtotalExpense = 0;
};

class Builder {
public:
    Builder(const CashBookInput& in, const CashBookAccounts& accounts, bool dollarMode)
        : in_(in), accounts_(accounts), dollar_(dollarMode) {}

    CashBook run()
    {
        writeCarryOver();
        if (in_.start.year() != in_.end.year()) {
            book_.differentYears = true;
            return std::move(book_);
        }
        book_.rows.push_back(emptyRow());
        bucketByMonth();
        const QString year = QString::number(in_.start.year());
        for (int m = in_.start.month(); m <= in_.end.month(); ++m) {
            const QString ym = year + u'-' + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            writeOfferings(m, ym);
            writeMovements(m, ym);
        }
        writeClosingRows();
        return std::move(book_);
    }

private:
    QString amount(double v) const { return cashBookAmount(v, dollar_); }

    QStringList& newRow()
    {
        book_.rows.push_back(emptyRow());
        return book_.rows.back();
    }

    void writeCarryOver()
    {
        const double carry = in_.offeringsBefore - in_.movementsBefore;
        t_.balance = carry;
        t_.cumulativeIncome = in_.offeringsBefore;
        t_.cumulativeExpense = in_.movementsBefore;
        book_.carryOver = carry;
        book_.carryOverText = carry == 0 ? QStringLiteral("0") : amount(carry);
        QStringList& row = newRow();
        row[kText] = QStringLiteral("(이월금 합계)");
        row[kBalance] = book_.carryOverText;
    }

    // A row belongs to the month whose number its date carries; the year is
    // not compared (offerings all lie in the range, movements go by inoutDate).
    void bucketByMonth()
    {
        for (const CashBookOffering& o : in_.offerings)
            if (o.day.isValid()) offeringsOf_[o.day.month()].push_back(&o);
        for (const CashBookMovement& m : in_.movements)
            if (m.inoutDate.isValid()) movementsOf_[m.inoutDate.month()].push_back(&m);
    }

    void writeOfferings(int month, const QString& ym)
    {
        double monthIncome = 0;
        for (const CashBookOffering* o : offeringsOf_[month]) {
            t_.subtotalIncome += o->amount;
            monthIncome += o->amount;
            t_.balance += o->amount;
            t_.cumulativeIncome += o->amount;
            QStringList& row = newRow();
            row[kDate] = Formats::shortDate(o->day);
            row[kText] = o->kind;
            row[kIncome] = amount(o->amount);
            row[kBalance] = amount(t_.balance);
        }
        QStringList& total = newRow();
        total[kText] = QStringLiteral("(월계(수입):%1)").arg(ym);
        total[kIncome] = amount(monthIncome);
    }

    void writeMovements(int month, const QString& ym)
    {
        double monthIncome = 0, monthExpense = 0;
        for (const CashBookMovement* m : movementsOf_[month]) {
            const std::optional<CashBookAccount> account = accounts_(m->account);
            const int type = account ? account->inouttype : 2;
            QStringList& row = newRow();
            row[kVoucher] = m->transactId;
            row[kDate] = Formats::shortDate(m->inoutDate);
            row[kText] = account ? account->name : QString();
            if (type == 1) {
                row[kExpense] = amount(m->amount);
                monthExpense += m->amount;
                t_.subtotalExpense += m->amount;
                t_.cumulativeExpense += m->amount;
                t_.balance -= m->amount;
            } else if (type == 0) {
                // Income accounts store the credit negated: the stored value is shown and added.
                row[kIncome] = amount(m->amount);
                monthIncome += m->amount;
                t_.cumulativeIncome += m->amount;
                t_.balance += m->amount;
            }
            row[kBalance] = amount(t_.balance);
            row[kRefName] = m->refName;
            row[kMemo] = m->refMemo;
        }
        QStringList& total = newRow();
        total[kText] = QStringLiteral("(월계(지출):%1)").arg(ym);
        total[kIncome] = amount(monthIncome);
        total[kExpense] = amount(monthExpense);
    }

    void writeClosingRows()
    {
        book_.rows.push_back(emptyRow());
        QStringList& sub = newRow();
        sub[kVoucher] = sub[kText] = QStringLiteral("(소계)");
        sub[kIncome] = amount(t_.subtotalIncome);
        sub[kExpense] = amount(t_.subtotalExpense);
        sub[kBalance] = amount(t_.subtotalIncome - t_.subtotalExpense);
        QStringList& cum = newRow();
        cum[kVoucher] = cum[kText] = QStringLiteral("(누계)");
        cum[kIncome] = amount(t_.cumulativeIncome);
        cum[kExpense] = amount(t_.cumulativeExpense);
        book_.closingBalance = t_.cumulativeIncome - t_.cumulativeExpense;
        cum[kBalance] = amount(book_.closingBalance);
    }

    const CashBookInput& in_;
    const CashBookAccounts& accounts_;
    const bool dollar_;
    CashBook book_;
    Totals t_;
    std::array<std::vector<const CashBookOffering*>, 13> offeringsOf_;
    std::array<std::vector<const CashBookMovement*>, 13> movementsOf_;
};

}  // namespace

const char* const kNotSeparatelyManaged =
    " and not exists (select 1 from CodeList K where K.churchcode = :churchcode and K.CodeID = 14"
    " and K.CodeSValue = C.ContriName and K.CodeCharged = '-1')";

const QStringList& CashBook::header()
{
    static const QStringList h = {QStringLiteral("전표번호"), QStringLiteral("입출금일자"), QStringLiteral("내역"),
                                  QStringLiteral("입금액"),   QStringLiteral("츨금액"),     QStringLiteral("잔액"),
                                  QStringLiteral("지출부서"), QStringLiteral("적요")};
    return h;
}

QString cashBookAmount(double value, bool dollarMode)
{
    return Formats::formatFloat(QString::fromLatin1(Formats::gridMaskFixed(dollarMode)), value);
}

CashBook BuildCashBook(const CashBookInput& input, const CashBookAccounts& accounts, bool dollarMode)
{
    return Builder(input, accounts, dollarMode).run();
}

CashBookInput readCashBookInput(TDM& dm, const QDate& start, const QDate& end)
{
    CashBookInput in;
    in.start = start;
    in.end = end;
    const SqlParams before{{":churchcode", dm.churchCode()}, {":transactdate1", Formats::sqlDate(start)}};
    in.offeringsBefore = sumOrZero(
        dm,
        QStringLiteral("select sum(C.cash) from CONTRIBUTION C where C.churchcode = :churchcode"
                       " and C.contriday < :transactdate1") + QLatin1String(kNotSeparatelyManaged),
        before);
    in.movementsBefore = sumOrZero(dm,
                                   QStringLiteral("select sum(amount) from INOUT_ where churchcode = :churchcode"
                                                  " and transactDate < :transactdate1"),
                                   before);
    if (start.year() != end.year()) return in;

    QSqlQuery offerings = dm.select(
        QStringLiteral("select C.contriday, C.contriname, sum(C.cash) as amount from CONTRIBUTION C"
                       " where C.churchcode = :churchcode and C.contriday between :transactdate1 and :transactdate2") +
            QLatin1String(kNotSeparatelyManaged) +
            QStringLiteral(" group by C.contriday, C.contriname order by C.contriday, C.contriname"),
        {{":churchcode", dm.churchCode()},
         {":transactdate1", Formats::sqlDate(start)},
         {":transactdate2", Formats::sqlDate(end)}});
    while (offerings.next())
        in.offerings.push_back(
            {offerings.value(0).toDate(), offerings.value(1).toString(), offerings.value(2).toDouble()});

    QSqlQuery movements = dm.select(
        QStringLiteral("select TransactID, TransactDate, inoutDate, inoutaccountID, amount, RefName, RefMemo"
                       " from INOUT_ where churchcode = :churchcode"
                       " and TransactDate between :transactDate and :transactDateEnd order by transactID"),
        {{":churchcode", dm.churchCode()},
         {":transactDate", Formats::sqlDate(start)},
         {":transactDateEnd", Formats::sqlDate(end)}});
    while (movements.next())
        in.movements.push_back({movements.value(0).toString(), movements.value(1).toDate(),
                                movements.value(2).toDate(), movements.value(3).toString(),
                                movements.value(4).toDouble(), movements.value(5).toString(),
                                movements.value(6).toString()});
    return in;
}

CashBookAccounts chartAccounts(TDM& dm)
{
    auto known = std::make_shared<QHash<QString, std::optional<CashBookAccount>>>();
    auto lookup = std::make_shared<AccountLookup>(dm);
    return [lookup, known](const QString& code) -> std::optional<CashBookAccount> {
        auto it = known->constFind(code);
        if (it != known->constEnd()) return it.value();
        std::optional<CashBookAccount> account;
        if (const TCodeMng* m = lookup->find(code)) account = CashBookAccount{m->NAME, m->inouttype};
        known->insert(code, account);
        return account;
    };
}
