#include "expense/DaySheet.h"

#include <algorithm>

#include "base/Formats.h"

DaySheet::DaySheet(int bodyRows) : m_bodyRows(std::max(bodyRows, kMinBodyRows))
{
    m_cells.assign(static_cast<size_t>(m_bodyRows + 1 + kRowsBelowBody), QVector<DaySheetCell>(kColumns));
    drawFrame();
}

void DaySheet::drawFrame()
{
    auto captions = [this](int row, const char* a, const char* b, const char* c) {
        set(row, 0, QString::fromUtf8(a));
        set(row, 2, QString::fromUtf8(b));
        set(row, 4, QString::fromUtf8(c));
    };
    auto totals = [this](int row) {
        for (int col : {0, 2, 4}) {
            set(row, col, QStringLiteral("계"));
            set(row, col + 1, QStringLiteral("0"));
        }
    };
    // Sales block: header, the bookings, totals.
    captions(0, "출금(비용)", "입금(수입)", "매출");
    totals(totalRow());
    // Purchase block: header, 13 empty rows, totals.
    const int purchase = m_bodyRows + 2;
    captions(purchase, "출금", "입금", "매입");
    totals(purchase + 14);
    // Cash and deposits.
    const int cashHeader = purchase + 15;
    captions(cashHeader, "현금/예금", "계좌별잔고", "");
    set(cashRow(), 0, QStringLiteral("현금"));
    set(cashRow(), 1, QStringLiteral("0"));
    set(cashRow() + 1, 0, QStringLiteral("예금"));
    set(cashRow() + 1, 1, QStringLiteral("0"));
    for (int row = cashRow(); row <= cashRow() + 3; ++row) set(row, 5, QStringLiteral("0"));
}

QStringList daySheetCells(const DaySheet& sheet, int row, bool dollarMode)
{
    QStringList texts;
    for (int col = 0; col < DaySheet::kColumns; ++col) {
        const DaySheetCell& cell = sheet.cell(row, col);
        texts << (cell.amount ? Formats::gridAmount(*cell.amount, dollarMode) : cell.text);
    }
    return texts;
}

SheetShade DaySheet::shade(int row, int col) const
{
    if (!headerRows().contains(row)) return SheetShade::None;
    return col == 2 || col == 3 ? SheetShade::Silver : SheetShade::Grey;
}

Qt::Alignment DaySheet::alignment(int col) const
{
    return (col % 2 == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

DaySheet DaySheet::fill(const std::vector<DaySheetEntry>& entries, const DaySheetLookup& lookup)
{
    struct Placed {
        QString name;
        double amount;
        bool expense;
    };
    std::vector<Placed> placed;
    int expenses = 0, incomes = 0;
    for (const DaySheetEntry& e : entries) {
        const std::optional<DaySheetAccount> account = lookup(e.account);
        if (!account || account->inouttype == AccountKind::Neither) continue;
        const bool expense = account->inouttype == AccountKind::Expense;
        placed.push_back({account->name, e.amount, expense});
        ++(expense ? expenses : incomes);
    }

    DaySheet sheet(std::max(expenses, incomes));
    int nextExpense = 1, nextIncome = 1;
    for (const Placed& p : placed) {
        const int row = p.expense ? nextExpense++ : nextIncome++;
        const int col = p.expense ? 0 : 2;
        sheet.set(row, col, p.name);
        sheet.setAmount(row, col + 1, p.amount);
        (p.expense ? sheet.m_expenseTotal : sheet.m_incomeTotal) += p.amount;
    }
    sheet.m_expenseCount = expenses;
    sheet.m_incomeCount = incomes;
    sheet.setAmount(sheet.totalRow(), 1, sheet.m_expenseTotal);
    sheet.setAmount(sheet.totalRow(), 3, sheet.m_incomeTotal);
    sheet.setAmount(sheet.cashRow(), 1, sheet.cash());
    return sheet;
}
