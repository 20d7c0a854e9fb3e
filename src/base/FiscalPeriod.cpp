/*
 * Turns the fixed-position text "YYYY/MM ~ YYYY/MM" into the first day of the start month and the
 * last day of the end month. The three separator characters are not checked, and text after the
 * seventeenth character is ignored.
 */
#include "base/FiscalPeriod.h"

namespace {

std::optional<QDate> yearMonth(const QString& text)  // "YYYY/MM"
{
    if (text.size() != 7 || text[4] != u'/') return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6})
        if (!text[i].isDigit()) return std::nullopt;
    const int year = text.left(4).toInt();
    const int month = text.mid(5, 2).toInt();
    if (month < 1 || month > 12 || year < 1) return std::nullopt;
    return QDate(year, month, 1);
}

}  // namespace

std::optional<FiscalBounds> fiscalBounds(const QString& periodText)
{
    const QString text = periodText.trimmed();
    if (text.size() < 17) return std::nullopt;
    const auto from = yearMonth(text.mid(0, 7));
    const auto to = yearMonth(text.mid(10, 7));
    if (!from || !to) return std::nullopt;
    // For example "2023/03 ~ 2024/02" ends on 2024-02-29, since February 2024 has 29 days.
    return FiscalBounds{*from, to->addDays(to->daysInMonth() - 1)};
}
