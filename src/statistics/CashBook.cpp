/*
 * Builds the cash book grid from query results and reads those results for the session's church.
 * readCashBookInput runs the statements of cashBookStatements by position (two pre-period sums,
 * then the period's offerings and movements) into a CashBookInput. BuildCashBook hands that input
 * and an account lookup to a one-shot Builder. The Builder writes the carried-over row, then month
 * by month the offerings and movements over one running Totals, and ends with the subtotal and
 * cumulative rows. cashBookCells turns each row into the grid's eight texts.
 */
#include "statistics/CashBook.h"

#include <QHash>
#include <QSqlQuery>
#include <array>
#include <memory>

#include "data/DataModule.h"
#include "data/SeparateKinds.h"
#include "base/Formats.h"
#include "data/SqlValue.h"

namespace {

// Runs a one-value statement and converts its result with sqlAmount, as every amount in this file
// is read.
double sumOrZero(TDM& dm, const QString& sql, const SqlParams& params)
{
    const QVariant v = dm.scalar(sql, params);
    return sqlAmount(v);
}

// Running totals of one computation.
struct Totals {
    // Starts at the carried-over amount and moves with every offering and every movement of an
    // income or expense account; each row shows it after its own change.
    double balance = 0;
    // Carried-over offerings plus every later offering and income-account movement; it feeds the
    // "(누계)" row.
    double cumulativeIncome = 0;
    double cumulativeExpense = 0;
    // Counts only the period's offerings, not income-account movements, so the "(소계)" balance is
    // the period's offerings minus its expenses.
    double subtotalIncome = 0;
    double subtotalExpense = 0;
};

// Keeps references to the input and the lookup and pointers into the input's vectors, so both must
// outlive it; run moves the book out and is meant to be called once.
class Builder {
public:
    Builder(const CashBookInput& in, const CashBookAccounts& accounts) : m_in(in), m_accounts(accounts) {}

    // The carried-over row is written before the year check, so a range across two years still
    // yields that row and the carry-over, with differentYears set. For 2024-03-10 to 2024-05-20
    // the loop walks months 3 to 5 with ym "2024-03" to "2024-05". Each month writes its summary
    // rows even when it has no entries.
    CashBook run()
    {
        writeCarryOver();
        if (m_in.start.year() != m_in.end.year()) {
            m_book.differentYears = true;
            return std::move(m_book);
        }
        newRow(CashBookRowKind::Blank);
        bucketByMonth();
        const QString year = QString::number(m_in.start.year());
        for (int m = m_in.start.month(); m <= m_in.end.month(); ++m) {
            const QString ym = year + u'-' + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            writeOfferings(m, ym);
            writeMovements(m, ym);
        }
        writeClosingRows();
        return std::move(m_book);
    }

private:
    // The returned reference points into rows and is valid only until the next push_back, so each
    // row is filled before another is added.
    CashBookRow& newRow(CashBookRowKind kind)
    {
        m_book.rows.push_back(CashBookRow{});
        m_book.rows.back().kind = kind;
        return m_book.rows.back();
    }

    // With 5,000 offered and 1,200 moved before the start, the carry-over is 3,800; the balance
    // starts there and the cumulative totals start at 5,000 and 1,200.
    void writeCarryOver()
    {
        const double carry = m_in.offeringsBefore - m_in.movementsBefore;
        m_t.balance = carry;
        m_t.cumulativeIncome = m_in.offeringsBefore;
        m_t.cumulativeExpense = m_in.movementsBefore;
        m_book.carryOver = carry;
        CashBookRow& row = newRow(CashBookRowKind::CarriedOver);
        row.text = QStringLiteral("(이월금 합계)");
        row.balance = carry;
    }

    // A row belongs to the month whose number its date carries; the year is
    // not compared (offerings all lie in the range, movements go by inoutDate).
    void bucketByMonth()
    {
        for (const CashBookOffering& o : m_in.offerings)
            if (o.day.isValid()) m_offeringsOf[o.day.month()].push_back(&o);
        for (const CashBookMovement& m : m_in.movements)
            if (m.inoutDate.isValid()) m_movementsOf[m.inoutDate.month()].push_back(&m);
    }

    // Each offering row shows the balance after it; the month total row carries only the income,
    // so its balance cell stays empty.
    void writeOfferings(int month, const QString& ym)
    {
        double monthIncome = 0;
        for (const CashBookOffering* o : m_offeringsOf[month]) {
            m_t.subtotalIncome += o->amount;
            monthIncome += o->amount;
            m_t.balance += o->amount;
            m_t.cumulativeIncome += o->amount;
            CashBookRow& row = newRow(CashBookRowKind::Offering);
            row.date = o->day;
            row.text = o->kind;
            row.income = o->amount;
            row.balance = m_t.balance;
        }
        CashBookRow& total = newRow(CashBookRowKind::MonthIncome);
        total.text = QStringLiteral("(월계(수입):%1)").arg(ym);
        total.income = monthIncome;
    }

    void writeMovements(int month, const QString& ym)
    {
        double monthIncome = 0, monthExpense = 0;
        for (const CashBookMovement* m : m_movementsOf[month]) {
            // A code the lookup does not know counts as Neither: the row gets an empty name, no
            // amount and the unchanged balance.
            const std::optional<CashBookAccount> account = m_accounts(m->account);
            const AccountKind type = account ? account->inouttype : AccountKind::Neither;
            CashBookRow& row = newRow(CashBookRowKind::Movement);
            row.voucher = m->transactId;
            row.date = m->inoutDate;
            row.text = account ? account->name : QString();
            // An expense lowers the balance, so 3,800 less 300 leaves 3,500; a Neither row changes
            // no total.
            if (type == AccountKind::Expense) {
                row.expense = m->amount;
                monthExpense += m->amount;
                m_t.subtotalExpense += m->amount;
                m_t.cumulativeExpense += m->amount;
                m_t.balance -= m->amount;
            } else if (type == AccountKind::Income) {
                // Income accounts store the credit negated: the stored value is shown and added.
                row.income = m->amount;
                monthIncome += m->amount;
                m_t.cumulativeIncome += m->amount;
                m_t.balance += m->amount;
            }
            row.balance = m_t.balance;
            row.department = m->refName;
            row.memo = m->refMemo;
        }
        CashBookRow& total = newRow(CashBookRowKind::MonthMovements);
        total.text = QStringLiteral("(월계(지출):%1)").arg(ym);
        total.income = monthIncome;
        total.expense = monthExpense;
    }

    // Since the cumulative totals began at the pre-period sums, the cumulative balance equals the
    // last running balance; the subtotal covers the period alone.
    void writeClosingRows()
    {
        newRow(CashBookRowKind::Blank);
        CashBookRow& sub = newRow(CashBookRowKind::Subtotal);
        sub.voucher = sub.text = QStringLiteral("(소계)");
        sub.income = m_t.subtotalIncome;
        sub.expense = m_t.subtotalExpense;
        sub.balance = m_t.subtotalIncome - m_t.subtotalExpense;
        CashBookRow& cum = newRow(CashBookRowKind::Cumulative);
        cum.voucher = cum.text = QStringLiteral("(누계)");
        cum.income = m_t.cumulativeIncome;
        cum.expense = m_t.cumulativeExpense;
        m_book.closingBalance = m_t.cumulativeIncome - m_t.cumulativeExpense;
        cum.balance = m_book.closingBalance;
    }

    const CashBookInput& m_in;
    const CashBookAccounts& m_accounts;
    CashBook m_book;
    Totals m_t;
    // Indexed by month number 1 to 12; slot 0 stays unused.
    std::array<std::vector<const CashBookOffering*>, 13> m_offeringsOf;
    std::array<std::vector<const CashBookMovement*>, 13> m_movementsOf;
};

}  // namespace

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

QString cashBookCarryOverText(double carryOver, bool dollarMode)
{
    // Only an exact zero becomes "0"; any other value goes through the amount mask.
    return carryOver == 0 ? QStringLiteral("0") : cashBookAmount(carryOver, dollarMode);
}

QStringList cashBookCells(const CashBookRow& row, bool dollarMode)
{
    auto amount = [dollarMode](const std::optional<double>& v) {
        return v ? cashBookAmount(*v, dollarMode) : QString();
    };
    // The carried-over row's balance goes through the carry-over text so that zero shows as "0";
    // an empty optional in any amount column gives an empty cell.
    const bool carried = row.kind == CashBookRowKind::CarriedOver;
    return {row.voucher,
            row.date.isValid() ? Formats::shortDate(row.date) : QString(),
            row.text,
            amount(row.income),
            amount(row.expense),
            carried && row.balance ? cashBookCarryOverText(*row.balance, dollarMode) : amount(row.balance),
            row.department,
            row.memo};
}

CashBook BuildCashBook(const CashBookInput& input, const CashBookAccounts& accounts)
{
    return Builder(input, accounts).run();
}

// readCashBookInput reads the returned statements by index 0 to 3, so their order is fixed. The
// offering statements take the fragment notSeparateKinds builds from readSeparateKinds's list, and
// that call gets the parameter map to bind its values in. Movement sums take every INOUT_ row of
// the church.
std::vector<CashBookStatement> cashBookStatements(TDM& dm, const QDate& start, const QDate& end)
{
    const QStringList separate = readSeparateKinds(dm);
    SqlParams offeringParams{{":churchcode", dm.churchCode()}, {":transactdate1", Formats::sqlDate(start)}};
    const QString ordinaryKinds = notSeparateKinds(separate, &offeringParams);
    const SqlParams before{{":churchcode", dm.churchCode()}, {":transactdate1", Formats::sqlDate(start)}};
    // Every offering before the period: the day index holds the columns the
    // sum reads, where the kind index the server may choose visits each row.
    const QString dayIndex =
        dm.indexHint(QStringLiteral("CONTRIBUTION"), QStringLiteral("ix_contribution_church_day_cover"));
    std::vector<CashBookStatement> statements{
        {QStringLiteral("select sum(C.cash) from CONTRIBUTION C") + dayIndex +
             QStringLiteral(" where C.churchcode = :churchcode and C.contriday < :transactdate1") + ordinaryKinds,
         offeringParams},
        {QStringLiteral("select sum(amount) from INOUT_ where churchcode = :churchcode"
                        " and transactDate < :transactdate1"),
         before}};
    // A range across two calendar years gets only the two sums, as the builder then writes nothing
    // beyond the carried-over row.
    if (start.year() != end.year()) return statements;

    // A fresh map, since notSeparateKinds adds its values to the map it is given and this listing
    // binds a second date.
    SqlParams yearParams{{":churchcode", dm.churchCode()},
                         {":transactdate1", Formats::sqlDate(start)},
                         {":transactdate2", Formats::sqlDate(end)}};
    const QString yearKinds = notSeparateKinds(separate, &yearParams);
    statements.push_back(
        {QStringLiteral("select C.contriday, C.contriname, sum(C.cash) as amount from CONTRIBUTION C") + dayIndex +
             QStringLiteral(" where C.churchcode = :churchcode and C.contriday between :transactdate1 and :transactdate2") +
             yearKinds + QStringLiteral(" group by C.contriday, C.contriname order by C.contriday, C.contriname"),
         yearParams});
    // The voucher-number key delivers the year's movements in their order; a
    // church's view, which reads through every church index, would read them
    // by record date and sort them.
    statements.push_back(
        {QStringLiteral("select TransactID, TransactDate, inoutDate, inoutaccountID, amount, RefName, RefMemo"
                        " from INOUT_") +
             dm.indexHint(QStringLiteral("INOUT_"), QStringLiteral("ux_inout_church_transact")) +
             QStringLiteral(" where churchcode = :churchcode"
                            " and TransactDate between :transactDate and :transactDateEnd order by transactID"),
         {{":churchcode", dm.churchCode()},
          {":transactDate", Formats::sqlDate(start)},
          {":transactDateEnd", Formats::sqlDate(end)}}});
    return statements;
}

CashBookInput readCashBookInput(TDM& dm, const QDate& start, const QDate& end)
{
    CashBookInput in;
    in.start = start;
    in.end = end;
    const std::vector<CashBookStatement> statements = cashBookStatements(dm, start, end);
    in.offeringsBefore = sumOrZero(dm, statements[0].sql, statements[0].params);
    in.movementsBefore = sumOrZero(dm, statements[1].sql, statements[1].params);
    // Fewer than four statements means the range spans two years: both listings stay empty.
    if (statements.size() < 4) return in;

    // Column positions follow the select list: day, kind, summed amount.
    QSqlQuery offerings = dm.select(statements[2].sql, statements[2].params);
    while (offerings.next())
        in.offerings.push_back(
            {offerings.value(0).toDate(), offerings.value(1).toString(), sqlAmount(offerings.value(2))});

    // Values 0 to 6 follow the select list, TransactID through RefMemo, in CashBookMovement's
    // field order.
    QSqlQuery movements = dm.select(statements[3].sql, statements[3].params);
    while (movements.next())
        in.movements.push_back({movements.value(0).toString(), movements.value(1).toDate(),
                                movements.value(2).toDate(), movements.value(3).toString(),
                                sqlAmount(movements.value(4)), movements.value(5).toString(),
                                movements.value(6).toString()});
    return in;
}

// The cache and the lookup sit in shared pointers so every copy of the returned function shares
// them. Each code is looked up once, and a miss is stored as nullopt too, so a repeated unknown
// code is answered from the cache.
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
