#pragma once
// Workbooks (.xlsx) written from grids: the titled export that is opened
// straight away, and the plain "save as workbook" of the result grids.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class AppContext;
class QAbstractItemModel;
class QTableView;
class QTableWidget;
class QWidget;

struct SheetTable {
    QStringList header;
    std::vector<QVariantList> rows;  // QString cells stay text; numbers may be doubles
};

// The grid as shown: header texts and display texts; for a data grid
// (dataGrid) the field names (UserRole of the header) and field values (EditRole).
SheetTable sheetFromModel(const QAbstractItemModel& model, bool dataGrid = false);

// Titled layout: grey row 1 with the title in B1 (Times New Roman 22, bold),
// headings in row 2 (light grey, bold), data from row 3 as text cells, black
// borders from A2 to the last written row. Throws std::runtime_error on failure.
void writeTitledWorkbook(const QString& path, const QString& title, const SheetTable& table, bool fitWidths);

// Plain layout: header row then data rows; numbers stay numbers.
void writePlainWorkbook(const QString& path, const QString& sheetName, const SheetTable& table);

// A worksheet name the format accepts: forbidden characters become "_", at most 31 characters.
QString safeSheetName(const QString& title);

// Export a data grid (headings are the field names) into a new workbook and open it.
void ExportDBGridToExcel(AppContext& ctx, QTableView* grid, const QString& title);
// Export a string grid (its header row first, cells trimmed) into a new workbook and open it.
void ExportGridToExcel(AppContext& ctx, QTableWidget* grid, const QString& title);

// The "Excel저장" buttons: asks for a file name (".xlsx", "Excel Format(*.xlsx)"),
// writes the grid with its header row, says so and opens the file.
// Returns the written path, or empty text when cancelled or failed.
QString SaveGridToExcel(AppContext& ctx, QWidget* parent, const QAbstractItemModel& model,
                        const QString& suggestedName);
QString SaveTableToExcel(AppContext& ctx, QWidget* parent, const SheetTable& table, const QString& suggestedName);

inline const char* const kExcelDoneMessage = "Excel 전환이 정상적으로 완료되었습니다.";
