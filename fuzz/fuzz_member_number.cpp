// The member number field of the offering entry: a number typed, or scanned
// from a barcode (kind digit, number, check digit), and the name search in the
// member cache with the LIKE text for the server. The input's last line is
// what was typed; the lines before it are the names in the cache.
#include "FuzzSupport.h"
#include "data/MemberCache.h"
#include "base/common.h"
#include "offering/MemberLookup.h"

namespace {

void checkNumberReading(const QString& typed)
{
    const MemberNumberReading number = readMemberNumber(typed, MemberNumberMode::Number);
    FUZZ_CHECK(number.fieldText == typed && number.kind.isEmpty());

    const MemberNumberReading barcode = readMemberNumber(typed, MemberNumberMode::NumberAndKind);
    FUZZ_CHECK(barcode.fieldText == typed.mid(1));
    FUZZ_CHECK(barcode.kind == (typed.isEmpty() ? QString() : kindForBarcodeDigit(typed.front())));
    // The check digit is never part of the number.
    if (barcode.number) FUZZ_CHECK(barcode.fieldText.size() >= 2);
}

void checkLikeText(const QString& typed)
{
    // Every wildcard and backslash is escaped, and removing the escapes gives the text back.
    const QString like = likeLiteral(typed);
    QString plain;
    for (qsizetype i = 0; i < like.size(); ++i) {
        if (like[i] == u'\\') {
            FUZZ_CHECK(i + 1 < like.size());
            ++i;
        } else {
            FUZZ_CHECK(like[i] != u'%' && like[i] != u'_');
        }
        plain += like[i];
    }
    FUZZ_CHECK(plain == typed);
}

void checkNameSearch(const QStringList& names, const QString& typed)
{
    MemberList cache;
    for (const QString& name : names) {
        MemberRow row;
        row[MemberCol::NAME] = name;
        cache.append(std::move(row));
    }
    const int count = filterByNamePrefix(cache, typed);
    // The same answer as looking at every name, in the cache's order.
    const QString prefix = TrimCtl(typed);
    std::vector<int> expected;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].startsWith(prefix)) expected.push_back(i);
    FUZZ_CHECK(count == int(expected.size()));
    FUZZ_CHECK(cache.filtered() == expected);
    FUZZ_CHECK((cache.current() == nullptr) == expected.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList lines = fuzzText(data, size).split(u'\n');
    const QString typed = lines.takeLast();
    checkNumberReading(typed);
    checkLikeText(typed);
    checkNameSearch(lines, typed);
    return 0;
}
