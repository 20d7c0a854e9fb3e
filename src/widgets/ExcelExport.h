#pragma once
// Workbooks (.xlsx) written from grids: the titled export that is opened
// straight away, and the plain "save as workbook" of the result grids.
#include <QString>

#include "model/SheetTable.h"

class AppContext;
class QAbstractItemModel;
class QTableView;
class QTableWidget;
class QWidget;

// The grid as shown: header texts and display texts; for a data grid
// (dataGrid) the field names (UserRole of the header) and field values
// (EditRole). An amount column's cell is its text and, where the model holds
// it (Grid::kAmountRole, or a data grid's numeric EditRole), its exact amount.
SheetTable sheetFromModel(const QAbstractItemModel& model, bool dataGrid = false, const AmountColumns& amounts = {});

// Export a data grid (headings are the field names) into a new workbook and open it.
void ExportDBGridToExcel(AppContext& ctx, QTableView* grid, const QString& title, const AmountColumns& amounts = {});
// Export a table under a title into a new workbook and open it.
void ExportTableToExcel(AppContext& ctx, const QString& title, const SheetTable& table);
// Export a string grid (its header row first, cells trimmed) into a new workbook and open it.
void ExportGridToExcel(AppContext& ctx, QTableWidget* grid, const QString& title, const AmountColumns& amounts = {});

// The "Excel저장" buttons: asks for a file name (".xlsx", "Excel Format(*.xlsx)"),
// writes the grid with its header row, says so and opens the file.
// Returns the written path, or empty text when cancelled or failed.
QString SaveGridToExcel(AppContext& ctx, QWidget* parent, const QAbstractItemModel& model,
                        const QString& suggestedName, const AmountColumns& amounts = {});
QString SaveTableToExcel(AppContext& ctx, QWidget* parent, const SheetTable& table, const QString& suggestedName);

inline const char* const kExcelDoneMessage = "Excel 전환이 정상적으로 완료되었습니다.";
