#pragma once
// The church's fiscal period, stored as the text "YYYY/MM ~ YYYY/MM".
#include <QDate>
#include <QString>
#include <optional>

struct FiscalBounds {
    QDate start;  // first day of the start month
    QDate end;    // last day of the end month
    QString startText() const { return start.toString(QStringLiteral("yyyy-MM-dd")); }
    QString endText() const { return end.toString(QStringLiteral("yyyy-MM-dd")); }
};

// Reads the fixed positions of the text (start year/month in characters 1-7,
// end year/month in 11-17). A text that cannot be read that way, with a month
// outside 1-12, is treated like a missing period: nullopt.
std::optional<FiscalBounds> fiscalBounds(const QString& periodText);

// The message every reader shows when the period is missing or unreadable.
inline const char* const kFiscalPeriodMissing = "회기 년도 설정을 진행해주시기 바랍니다.";
