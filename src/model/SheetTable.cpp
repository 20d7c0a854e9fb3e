#include "model/SheetTable.h"

#include <xlsxwriter.h>
#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "base/common.h"

namespace {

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

// Number formats for amount cells, made once per workbook and format code.
class NumberFormats {
public:
    explicit NumberFormats(Workbook& book, bool bordered) : m_book(book), m_bordered(bordered) {}
    lxw_format* get(const QString& code)
    {
        lxw_format*& f = m_formats[code];
        if (!f) {
            f = m_book.format();
            format_set_num_format(f, code.toUtf8().constData());
            if (m_bordered) format_set_border(f, LXW_BORDER_THIN);
        }
        return f;
    }

private:
    Workbook& m_book;
    bool m_bordered;
    std::map<QString, lxw_format*> m_formats;
};

void writeText(lxw_worksheet* sheet, int row, int col, const QString& text, lxw_format* fmt)
{
    const QByteArray utf8 = text.toUtf8();
    worksheet_write_string(sheet, row, col, utf8.constData(), fmt);
}

// The text a cell shows: an amount's text, or the cell's own.
QString shownText(const QVariant& cell)
{
    if (cell.typeId() == qMetaTypeId<SheetAmount>()) return cell.value<SheetAmount>().shown;
    return cell.toString();
}

// Per amount column: whether the grid shows zero as "0" (else as empty text).
std::vector<bool> zeroShownPerColumn(const SheetTable& table, int columns)
{
    std::vector<bool> shown(static_cast<size_t>(columns), false);
    for (int c : table.amounts) {
        if (c < 0 || c >= columns) continue;
        for (const QVariantList& row : table.rows)
            if (c < row.size())
                if (const auto n = sheetNumber(TrimCtl(shownText(row[c])), true); n && n->value == 0) shown[c] = true;
    }
    return shown;
}

// Writes the data rows from `firstRow` on and returns the widths their texts need.
// Amount cells become numbers; other cells are text (`allText`) or keep their type.
std::vector<double> writeRows(lxw_worksheet* sheet, int firstRow, const SheetTable& table, int columns, bool allText,
                              lxw_format* cell, NumberFormats& numbers)
{
    const std::vector<bool> zeroShown = zeroShownPerColumn(table, columns);
    std::vector<double> widths(static_cast<size_t>(columns), 0);
    int r = firstRow;
    for (const QVariantList& row : table.rows) {
        for (int c = 0; c < row.size() && c < columns; ++c) {
            const QVariant& value = row[c];
            const QString text = TrimCtl(shownText(value));
            widths[c] = std::max(widths[c], widthFor(text));
            const std::optional<SheetNumber> amount =
                table.amounts.contains(c) ? sheetNumber(text, zeroShown[c]) : std::nullopt;
            // The exact amount where the grid rounds it in its text.
            const bool exact = value.typeId() == qMetaTypeId<SheetAmount>();
            const double exactValue = exact ? value.value<SheetAmount>().value : 0.0;
            const bool number = !allText && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                                             value.typeId() == QMetaType::LongLong);
            if (amount)
                worksheet_write_number(sheet, r, c, exact ? exactValue : amount->value, numbers.get(amount->format));
            // Shown as nothing, but not nothing (won amounts below one half): it counts in a sum.
            else if (table.amounts.contains(c) && text.isEmpty() && exactValue != 0)
                worksheet_write_number(sheet, r, c, exactValue, numbers.get(QStringLiteral("#,###;#,###;")));
            else if (table.amounts.contains(c) && text.isEmpty())
                worksheet_write_blank(sheet, r, c, cell);
            else if (number)
                worksheet_write_number(sheet, r, c, value.toDouble(), cell);
            else
                writeText(sheet, r, c, allText || exact ? text : value.toString(), cell);
        }
        keepResponsive(r++);
    }
    return widths;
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

QVariant sheetAmount(double value, const QString& shown) { return QVariant::fromValue(SheetAmount{value, shown}); }

std::optional<SheetNumber> sheetNumber(const QString& shown, bool zeroShown)
{
    // Sign, a whole part grouped by thousands or plain, and decimals.
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch m = amount.match(shown);
    const QString whole = m.captured(2), fraction = m.captured(3);
    if (!m.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) return std::nullopt;
    if (whole.size() > 1 && whole.startsWith(u'0')) return std::nullopt;  // "0012" is a code
    // A whole part of four or more digits without commas: the grid does not group.
    const bool grouped = whole.contains(u',') || whole.size() <= 3;
    QString format = whole.isEmpty() ? QStringLiteral("#,###")
                     : grouped       ? QStringLiteral("#,##0")
                                     : QStringLiteral("0");
    if (!fraction.isEmpty()) format += u'.' + QString(fraction.size(), u'0');
    // Positive; negative; zero: an empty third section shows zero as nothing.
    if (!zeroShown) format = format + QStringLiteral(";-") + format + u';';
    QString digits = whole;
    digits.remove(u',');
    if (digits.isEmpty()) digits = QStringLiteral("0");
    const double value = (m.captured(1) + digits + u'.' + fraction + u'0').toDouble();
    return SheetNumber{value, format};
}

void writeTitledWorkbook(const QString& path, const QString& title, const SheetTable& table)
{
    Workbook book(path);
    lxw_worksheet* sheet = book.addSheet(title);
    const int columns = std::max(1, static_cast<int>(table.header.size()));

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
    NumberFormats numbers(book, true);

    worksheet_set_row(sheet, 0, 30, grey);
    for (int c = 0; c < columns; ++c)
        if (c != 1) worksheet_write_blank(sheet, 0, c, grey);
    writeText(sheet, 0, 1, title, titleFmt);

    for (int c = 0; c < table.header.size(); ++c) writeText(sheet, 1, c, table.header[c], head);
    std::vector<double> widths = writeRows(sheet, 2, table, columns, true, cell, numbers);
    // Every column as wide as its widest heading or cell (the title in row 1 may run over).
    for (int c = 0; c < columns; ++c) {
        const double heading = c < table.header.size() ? widthFor(table.header[c]) : 0;
        worksheet_set_column(sheet, c, c, std::max({8.0, widths[c], heading}), nullptr);
    }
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
    NumberFormats numbers(book, true);
    const int columns = static_cast<int>(table.header.size());
    for (int c = 0; c < columns; ++c) writeText(sheet, 0, c, table.header[c], head);
    const std::vector<double> widths = writeRows(sheet, 1, table, columns, false, cell, numbers);
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(sheet, c, c, std::max({8.0, widths[c], widthFor(table.header[c])}), nullptr);
    book.close();
}
