/*
 * Turns item models into SheetTables and writes them as workbooks. Exports go to a timestamped
 * file in the private export folder and are opened at once. Saves ask the user for a path, report
 * success, then open the file. sheetFromModel is the common path from grid to table, choosing
 * between field values and shown texts per column. Writing runs inside ctx.guarded for the grid
 * exports and for saving.
 */
#include "widgets/ExcelExport.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTableView>
#include <QTableWidget>
#include <stdexcept>

#include "data/AppContext.h"
#include "base/common.h"
#include "widgets/GridFill.h"

namespace {

const char* const kNotOpenMessage = "DBGrid의 DataSet이 Open되어 있지 않습니다.";

// A workbook that is only opened, never saved by the user, goes to the user's
// private export folder.
QString tempWorkbookPath(AppContext& ctx, const QString& title)
{
    // With no private folder there is nowhere to write, so this throws rather than returning a
    // path.
    const QString dir = ctx.platform().privateExportDir();
    if (dir.isEmpty()) throw std::runtime_error("내보낼 파일을 만들 개인 폴더를 준비할 수 없습니다.");
    QString base = safeFileNamePart(title);
    base.replace(u' ', u'_');
    // Spaces become underscores after safeFileNamePart, and the millisecond timestamp keeps
    // repeated exports of one title apart.
    return QDir(dir).filePath(QStringLiteral("%1-%2.xlsx")
                                     .arg(base)
                                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"))));
}

}  // namespace

SheetTable sheetFromModel(const QAbstractItemModel& model, bool dataGrid, const AmountColumns& amounts)
{
    SheetTable t;
    t.amounts = amounts;
    const int cols = model.columnCount();
    for (int c = 0; c < cols; ++c) {
        // A data grid's header carries its field name in UserRole; when that is absent, the
        // display text is used.
        QVariant h = dataGrid ? model.headerData(c, Qt::Horizontal, Qt::UserRole) : QVariant();
        if (!h.isValid()) h = model.headerData(c, Qt::Horizontal, Qt::DisplayRole);
        t.header << h.toString();
    }
    t.rows.reserve(static_cast<size_t>(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < cols; ++c) {
            // A data grid exports its field values; a string grid the text
            // shown; an amount column the text shown and the exact amount.
            const QModelIndex index = model.index(r, c);
            if (amounts.contains(c)) {
                // The exact amount comes from Grid::kAmountRole; only a data grid falls back to
                // its EditRole value.
                QVariant exact = index.data(Grid::kAmountRole);
                if (!exact.isValid() && dataGrid) exact = index.data(Qt::EditRole);
                const QString shown = index.data(Qt::DisplayRole).toString();
                const int type = exact.typeId();
                // Only double, int and long long values count as amounts. Any other type, or a
                // missing value, exports just the shown text.
                const bool numeric = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
                row << (numeric ? sheetAmount(exact.toDouble(), shown) : QVariant(shown));
                continue;
            }
            // A data grid exports the raw field value, falling back to the display text when the
            // edit role is empty.
            QVariant v = dataGrid ? index.data(Qt::EditRole) : QVariant();
            if (!v.isValid()) v = index.data(Qt::DisplayRole);
            row << v;
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

void ExportDBGridToExcel(AppContext& ctx, QTableView* grid, const QString& title, const AmountColumns& amounts)
{
    if (!grid || !grid->model()) {
        ctx.messages().error(QString::fromUtf8(kNotOpenMessage));
        return;
    }
    // The model is only read here, inside the guarded call, after the null checks above.
    ctx.guarded([&] { ExportTableToExcel(ctx, title, sheetFromModel(*grid->model(), true, amounts)); });
}

void ExportTableToExcel(AppContext& ctx, const QString& title, const SheetTable& table)
{
    const QString path = tempWorkbookPath(ctx, title);
    writeTitledWorkbook(path, title, table);
    ctx.platform().openWithDefaultHandler(path);
}

void ExportGridToExcel(AppContext& ctx, QTableWidget* grid, const QString& title, const AmountColumns& amounts)
{
    // A disabled string grid is refused with the same not-open message as a missing one.
    if (!grid || !grid->isEnabled()) {
        ctx.messages().error(QString::fromUtf8(kNotOpenMessage));
        return;
    }
    ctx.guarded([&] {
        const QString path = tempWorkbookPath(ctx, title);
        writeTitledWorkbook(path, title, sheetFromModel(*grid->model(), false, amounts));
        ctx.platform().openWithDefaultHandler(path);
    });
}

QString SaveTableToExcel(AppContext& ctx, QWidget* parent, const SheetTable& table, const QString& suggestedName)
{
    QString name = suggestedName;
    // The extension is stripped before safeFileNamePart and added back afterwards, so
    // "Report.XLSX" is suggested as "Report.xlsx".
    if (name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) name.chop(5);
    name = safeFileNamePart(name) + QStringLiteral(".xlsx");
    QString path = ctx.platform().askSaveFileName(parent, QStringLiteral("Excel 저장"), name,
                                                  QStringLiteral("Excel Format(*.xlsx)"));
    if (path.isEmpty()) return {};
    // The extension is appended when the chosen path lacks it.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    // The sheet is named after the file's complete base name, so "a.b.xlsx" gives "a.b".
    bool ok = ctx.guarded([&] { writePlainWorkbook(path, QFileInfo(path).completeBaseName(), table); });
    // A failed write returns empty text with no success message and without opening the file.
    if (!ok) return {};
    ctx.messages().information(QString::fromUtf8(kExcelDoneMessage));
    ctx.platform().openWithDefaultHandler(path);
    return path;
}

QString SaveGridToExcel(AppContext& ctx, QWidget* parent, const QAbstractItemModel& model,
                        const QString& suggestedName, const AmountColumns& amounts)
{
    return SaveTableToExcel(ctx, parent, sheetFromModel(model, false, amounts), suggestedName);
}
