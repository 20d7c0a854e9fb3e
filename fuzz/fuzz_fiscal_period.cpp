// The fiscal period text "YYYY/MM ~ YYYY/MM" as stored by any program that
// writes the church's settings. A period that is read is a whole-month span
// whose start and end text read back the same.
#include "FuzzSupport.h"
#include "base/FiscalPeriod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);
    const std::optional<FiscalBounds> bounds = fiscalBounds(text);
    if (!bounds) return 0;
    FUZZ_CHECK(bounds->start.isValid() && bounds->end.isValid());
    FUZZ_CHECK(bounds->start.day() == 1);
    FUZZ_CHECK(bounds->end.day() == bounds->end.daysInMonth());
    FUZZ_CHECK(bounds->startText().size() == 10 && bounds->endText().size() == 10);
    // The same period written the usual way reads back unchanged.
    const QString written = bounds->start.toString(QStringLiteral("yyyy/MM")) + QStringLiteral(" ~ ")
                            + bounds->end.toString(QStringLiteral("yyyy/MM"));
    const std::optional<FiscalBounds> again = fiscalBounds(written);
    FUZZ_CHECK(again && again->start == bounds->start && again->end == bounds->end);
    return 0;
}
