#pragma once
// The daily sheet (일계표) as cells: the fixed frame and the day's rows split
// into an expense side and an income side with their totals and the cash
// result. A cell holds a fixed text or an amount; daySheetCells formats a row
// for the display mode, and the window only copies the texts into its grid.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

#include "data/AccountKind.h"

// One booking of the day: its account code and its amount as stored.
struct DaySheetEntry {
    QString account;
    double amount = 0;
};

// What the chart says about an account code.
struct DaySheetAccount {
    QString name;
    AccountKind inouttype = AccountKind::Neither;
};

// Looks an account code up; empty when the chart has no such account.
using DaySheetLookup = std::function<std::optional<DaySheetAccount>(const QString& code)>;

enum class SheetShade { None, Grey, Silver };

// One cell of the sheet: a caption or fixed text, or an amount (a booking, a
// total, the cash), which the display mode formats.
struct DaySheetCell {
    QString text;
    std::optional<double> amount;
};

class DaySheet {
public:
    static constexpr int kColumns = 6;
    static constexpr int kMinBodyRows = 13;  // rows 1 to 13 of the usual sheet
    static constexpr int kRowsBelowBody = 23;

    // The fixed frame with room for bodyRows bookings a side (at least 13).
    explicit DaySheet(int bodyRows = kMinBodyRows);

    // The frame, grown when a side has more than 13 bookings, filled with the
    // day's rows in order. Kind 1 goes to the expense side, kind 0 to the income
    // side; any other kind and unknown accounts go nowhere.
    static DaySheet fill(const std::vector<DaySheetEntry>& entries, const DaySheetLookup& lookup);

    int rowCount() const { return static_cast<int>(m_cells.size()); }
    int bodyRows() const { return m_bodyRows; }
    int totalRow() const { return m_bodyRows + 1; }
    int cashRow() const { return m_bodyRows + 18; }
    QVector<int> headerRows() const { return {0, m_bodyRows + 2, m_bodyRows + 17}; }

    const DaySheetCell& cell(int row, int col) const { return m_cells[row][col]; }
    // The exact amount behind a cell whose text rounds it (bookings, totals, cash).
    std::optional<double> amount(int row, int col) const { return cell(row, col).amount; }
    SheetShade shade(int row, int col) const;
    Qt::Alignment alignment(int col) const;

    double expenseTotal() const { return m_expenseTotal; }
    double incomeTotal() const { return m_incomeTotal; }
    double cash() const { return m_incomeTotal - m_expenseTotal; }
    int expenseCount() const { return m_expenseCount; }
    int incomeCount() const { return m_incomeCount; }

private:
    void set(int row, int col, const QString& text) { m_cells[row][col] = {text, std::nullopt}; }
    void setAmount(int row, int col, double value) { m_cells[row][col] = {QString(), value}; }
    void drawFrame();

    int m_bodyRows;
    std::vector<QVector<DaySheetCell>> m_cells;
    double m_expenseTotal = 0;
    double m_incomeTotal = 0;
    int m_expenseCount = 0;
    int m_incomeCount = 0;
};

// The kColumns texts of a row as the grid shows them: amounts in the grid's
// amount format, "###,###" (won) or "###,###.00" (dollar).
QStringList daySheetCells(const DaySheet& sheet, int row, bool dollarMode);
