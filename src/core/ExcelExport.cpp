#include "core/ExcelExport.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTableView>
#include <QTableWidget>
#include <stdexcept>
#include <xlsxwriter.h>

#include "core/AppContext.h"
#include "core/common.h"

namespace {

const char* const kNotOpenMessage = "DBGrid의 DataSet이 Open되어 있지 않습니다.";

// Owns a libxlsxwriter workbook and turns its failures into exceptions.
class Workbook {
public:
    explicit Workbook(const QString& path) : m_path(path.toUtf8())
    {
        m_book = workbook_new(m_path.constData());
        if (!m_book) throw std::runtime_error(("워크북을 만들 수 없습니다: " + path).toStdString());
    }
    ~Workbook()
    {
        if (m_book) workbook_close(m_book);
    }
    lxw_worksheet* addSheet(const QString& name)
    {
        const QByteArray n = safeSheetName(name).toUtf8();
        lxw_worksheet* sheet = workbook_add_worksheet(m_book, n.isEmpty() ? nullptr : n.constData());
        if (!sheet) sheet = workbook_add_worksheet(m_book, nullptr);
        return sheet;
    }
    lxw_format* format() { return workbook_add_format(m_book); }
    void close()
    {
        const lxw_error err = workbook_close(m_book);
        m_book = nullptr;
        if (err != LXW_NO_ERROR)
            throw std::runtime_error(std::string("워크북을 저장할 수 없습니다: ") + lxw_strerror(err));
    }

private:
    QByteArray m_path;
    lxw_workbook* m_book = nullptr;
};

void writeCell(lxw_worksheet* sheet, int row, int col, const QVariant& value, lxw_format* fmt, bool numbersAsText)
{
    const bool numeric = !numbersAsText && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                                            value.typeId() == QMetaType::LongLong);
    if (numeric) {
        worksheet_write_number(sheet, row, col, value.toDouble(), fmt);
    } else {
        const QByteArray text = value.toString().toUtf8();
        worksheet_write_string(sheet, row, col, text.constData(), fmt);
    }
}

double widthFor(const QString& text)
{
    double w = 0;
    for (QChar c : text) w += c.unicode() > 0x2000 ? 2.0 : 1.1;  // Hangul is about two columns wide
    return std::min(80.0, std::max(8.0, w + 2));
}

void keepResponsive(int row)
{
    if (row % 500 == 0 && QCoreApplication::instance()) QCoreApplication::processEvents();
}

// A workbook that is only opened, never saved by the user, goes to the user's
// private export folder.
QString tempWorkbookPath(AppContext& ctx, const QString& title)
{
    const QString dir = ctx.platform().privateExportDir();
    if (dir.isEmpty()) throw std::runtime_error("내보낼 파일을 만들 개인 폴더를 준비할 수 없습니다.");
    QString base = safeSheetName(title);
    base.replace(u' ', u'_');
    return QDir(dir).filePath(QStringLiteral("%1-%2.xlsx")
                                     .arg(base.isEmpty() ? QStringLiteral("export") : base)
                                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"))));
}

}  // namespace

QString safeSheetName(const QString& title)
{
    QString name = title;
    for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'}) name.replace(bad, u'_');
    if (name.startsWith(u'\'')) name[0] = u'_';
    if (name.endsWith(u'\'')) name[name.size() - 1] = u'_';
    return name.left(31);
}

SheetTable sheetFromModel(const QAbstractItemModel& model, bool dataGrid)
{
    SheetTable t;
    const int cols = model.columnCount();
    for (int c = 0; c < cols; ++c) {
        QVariant h = dataGrid ? model.headerData(c, Qt::Horizontal, Qt::UserRole) : QVariant();
        if (!h.isValid()) h = model.headerData(c, Qt::Horizontal, Qt::DisplayRole);
        t.header << h.toString();
    }
    t.rows.reserve(static_cast<size_t>(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < cols; ++c) {
            // A data grid exports its field values; a string grid its shown text.
            const QModelIndex index = model.index(r, c);
            QVariant v = dataGrid ? index.data(Qt::EditRole) : QVariant();
            if (!v.isValid()) v = index.data(Qt::DisplayRole);
            row << v;
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

void writeTitledWorkbook(const QString& path, const QString& title, const SheetTable& table, bool fitWidths)
{
    Workbook book(path);
    lxw_worksheet* sheet = book.addSheet(title);
    const int lastCol = std::max(1, static_cast<int>(table.header.size())) - 1;

    lxw_format* grey = book.format();
    format_set_bg_color(grey, 0x808080);
    format_set_pattern(grey, LXW_PATTERN_SOLID);
    lxw_format* titleFmt = book.format();
    format_set_bg_color(titleFmt, 0x808080);
    format_set_pattern(titleFmt, LXW_PATTERN_SOLID);
    format_set_font_name(titleFmt, "Times New Roman");
    format_set_font_size(titleFmt, 22);
    format_set_bold(titleFmt);
    lxw_format* head = book.format();
    format_set_bg_color(head, 0xD9D9D9);
    format_set_pattern(head, LXW_PATTERN_SOLID);
    format_set_bold(head);
    format_set_border(head, LXW_BORDER_THIN);
    lxw_format* cell = book.format();
    format_set_num_format(cell, "@");
    format_set_border(cell, LXW_BORDER_THIN);

    worksheet_set_row(sheet, 0, 30, grey);
    for (int c = 0; c <= lastCol; ++c)
        if (c != 1) worksheet_write_blank(sheet, 0, c, grey);
    const QByteArray titleText = title.toUtf8();
    worksheet_write_string(sheet, 0, 1, titleText.constData(), titleFmt);

    std::vector<double> widths(static_cast<size_t>(lastCol + 1), 8.0);
    for (int c = 0; c <= lastCol && c < table.header.size(); ++c) {
        writeCell(sheet, 1, c, table.header[c], head, true);
        widths[c] = std::max(widths[c], widthFor(table.header[c]));
    }
    int r = 2;
    for (const QVariantList& row : table.rows) {
        for (int c = 0; c < row.size() && c <= lastCol; ++c) {
            const QString text = TrimCtl(row[c].toString());
            writeCell(sheet, r, c, text, cell, true);
            widths[c] = std::max(widths[c], widthFor(text));
        }
        keepResponsive(r++);
    }
    if (fitWidths)
        for (int c = 0; c <= lastCol; ++c) worksheet_set_column(sheet, c, c, widths[c], nullptr);
    book.close();
}

void writePlainWorkbook(const QString& path, const QString& sheetName, const SheetTable& table)
{
    Workbook book(path);
    lxw_worksheet* sheet = book.addSheet(sheetName);
    lxw_format* head = book.format();
    format_set_bold(head);
    format_set_bg_color(head, 0xD9D9D9);
    format_set_pattern(head, LXW_PATTERN_SOLID);
    format_set_border(head, LXW_BORDER_THIN);
    lxw_format* cell = book.format();
    format_set_border(cell, LXW_BORDER_THIN);
    std::vector<double> widths(static_cast<size_t>(table.header.size()), 8.0);
    for (int c = 0; c < table.header.size(); ++c) {
        writeCell(sheet, 0, c, table.header[c], head, true);
        widths[c] = std::max(widths[c], widthFor(table.header[c]));
    }
    int r = 1;
    for (const QVariantList& row : table.rows) {
        for (int c = 0; c < row.size(); ++c) {
            writeCell(sheet, r, c, row[c], cell, false);
            if (c < static_cast<int>(widths.size())) widths[c] = std::max(widths[c], widthFor(row[c].toString()));
        }
        keepResponsive(r++);
    }
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) worksheet_set_column(sheet, c, c, widths[c], nullptr);
    book.close();
}

void ExportDBGridToExcel(AppContext& ctx, QTableView* grid, const QString& title)
{
    if (!grid || !grid->model()) {
        ctx.messages().error(QString::fromUtf8(kNotOpenMessage));
        return;
    }
    ctx.guarded([&] {
        const QString path = tempWorkbookPath(ctx, title);
        writeTitledWorkbook(path, title, sheetFromModel(*grid->model(), true), true);
        ctx.platform().openWithDefaultHandler(path);
    });
}

void ExportGridToExcel(AppContext& ctx, QTableWidget* grid, const QString& title)
{
    if (!grid || !grid->isEnabled()) {
        ctx.messages().error(QString::fromUtf8(kNotOpenMessage));
        return;
    }
    ctx.guarded([&] {
        const QString path = tempWorkbookPath(ctx, title);
        writeTitledWorkbook(path, title, sheetFromModel(*grid->model(), false), false);
        ctx.platform().openWithDefaultHandler(path);
    });
}

QString SaveTableToExcel(AppContext& ctx, QWidget* parent, const SheetTable& table, const QString& suggestedName)
{
    QString name = suggestedName;
    if (!name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) name += QStringLiteral(".xlsx");
    QString path = ctx.platform().askSaveFileName(parent, QStringLiteral("Excel 저장"), name,
                                                  QStringLiteral("Excel Format(*.xlsx)"));
    if (path.isEmpty()) return {};
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    bool ok = ctx.guarded([&] { writePlainWorkbook(path, QFileInfo(path).completeBaseName(), table); });
    if (!ok) return {};
    ctx.messages().information(QString::fromUtf8(kExcelDoneMessage));
    ctx.platform().openWithDefaultHandler(path);
    return path;
}

QString SaveGridToExcel(AppContext& ctx, QWidget* parent, const QAbstractItemModel& model,
                        const QString& suggestedName)
{
    return SaveTableToExcel(ctx, parent, sheetFromModel(model), suggestedName);
}
