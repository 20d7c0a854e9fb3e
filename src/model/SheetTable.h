#pragma once
// The table of a workbook (.xlsx) and its writer: header texts, rows of cells
// and the columns that hold amounts, written as numbers that show exactly the
// text of the screen they come from.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// Columns (counted from 0) whose cells are amounts. Their cells are written as
// numbers (the exact amount where the grid holds it, else the number of its
// text) with a display format that shows exactly the grid's text ("#,##0",
// two decimals, ...; an empty zero where the grid shows none), so that the
// spreadsheet can sum them. Codes, member numbers and dates are never listed:
// they stay text. A cell whose text is no plain amount (a caption) stays text.
using AmountColumns = QList<int>;

// An amount cell whose text rounds it: written as the exact amount, formatted
// to show the text, so that the sheet's sums are the window's.
struct SheetAmount {
    double value = 0;
    QString shown;
};

struct SheetTable {
    QStringList header;
    std::vector<QVariantList> rows;  // QString cells stay text; numbers may be doubles; SheetAmount
    AmountColumns amounts;
};
// An amount cell: the exact amount behind the text shown.
QVariant sheetAmount(double value, const QString& shown);

// A grid's amount text as a spreadsheet number: the value and the display
// format that shows it as the same text. `zeroShown`: the column shows zero as
// "0" (else zero shows empty). None for text that is no plain amount.
struct SheetNumber {
    double value = 0;
    QString format;
};
std::optional<SheetNumber> sheetNumber(const QString& shown, bool zeroShown);

// Titled layout: grey row 1 with the title in B1 (Times New Roman 22, bold),
// headings in row 2 (light grey, bold), data from row 3 as text cells (amounts
// as numbers), black borders from A2 to the last written row, columns as wide
// as their texts. Throws std::runtime_error on failure.
void writeTitledWorkbook(const QString& path, const QString& title, const SheetTable& table);

// Plain layout: header row then data rows; numbers and amounts are numbers.
void writePlainWorkbook(const QString& path, const QString& sheetName, const SheetTable& table);

// A worksheet name the format accepts: forbidden characters become "_", at most 31 characters.
QString safeSheetName(const QString& title);

Q_DECLARE_METATYPE(SheetAmount)
