#include "offering/MemberLookup.h"

#include <algorithm>

#include "data/MemberCache.h"
#include "base/common.h"

namespace {

std::optional<int> wholeNumber(const QString& digits)
{
    if (digits.isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

MemberNumberReading readMemberNumber(const QString& typed, MemberNumberMode mode)
{
    MemberNumberReading r;
    if (mode == MemberNumberMode::NumberAndKind) {
        if (!typed.isEmpty()) r.kind = kindForBarcodeDigit(typed.front());
        r.fieldText = typed.mid(1);
        r.number = wholeNumber(r.fieldText.left(r.fieldText.size() - 1));
    } else {
        r.fieldText = typed;
        r.number = wholeNumber(typed.mid(1));
    }
    return r;
}

QString kindForBarcodeDigit(QChar digit)
{
    switch (digit.unicode()) {
    case u'1': return QStringLiteral("십일조");
    case u'2': return QStringLiteral("감사헌금");
    case u'3': return QStringLiteral("주정헌금");
    case u'4': return QStringLiteral("건축헌금");
    case u'5': return QStringLiteral("선교헌금");
    case u'6': return QStringLiteral("구제헌금");
    default: return {};
    }
}

int filterByNamePrefix(MemberList& cache, const QString& prefix)
{
    // The sorted name index finds the matches; sorting the row numbers gives
    // them back in the order the cache was loaded in.
    std::vector<int> rows = cache.findByNamePrefix(TrimCtl(prefix));
    std::sort(rows.begin(), rows.end());
    const int count = static_cast<int>(rows.size());
    cache.setFilteredRows(std::move(rows));
    return count;
}

double amountIncrement(int index, bool dollarMode)
{
    static const double won[] = {1000, 2000, 3000, 5000, 10000};
    static const double dollars[] = {1, 2, 3, 5, 10};
    if (index < 0 || index > 4) return 0;
    return dollarMode ? dollars[index] : won[index];
}

QStringList amountPanelCaptions(bool dollarMode)
{
    if (dollarMode) return {"$1", "$2", "$3", "$5", "$10"};
    return {"1천원", "이천원", "삼천원", "오천원", "1만원"};
}

QString amountHelpText(bool dollarMode)
{
    return dollarMode ? QStringLiteral("금액 입력 시 Ctrl + 1~5 = $1~$10")
                      : QStringLiteral("금액 입력 시 Ctrl + 1~5 = 1천원~1만원");
}

QString dayListTitle(int count)
{
    return QStringLiteral("금 일 헌 금 내 역(") + QString::number(count) + QStringLiteral(")건");
}
