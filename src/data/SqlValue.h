#pragma once
// Reading column values of a statement into typed fields.
#include <QVariant>
#include <optional>

#include "base/Formats.h"

// An amount column's value (null: 0), rounded to the cent once, here, where it
// is read: the server keeps amounts and adds them up in binary floating point,
// so a sum carries noise (sum 0.10 + 0.20 less sum 0.30 is 5.55e-17), and a
// balance that is zero must print as zero.
inline double sqlAmount(const QVariant& value) { return Formats::roundHalfAway(value.toDouble(), 2); }

// A nullable amount column's value, rounded as sqlAmount: none for SQL null.
inline std::optional<double> optionalAmount(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(sqlAmount(value));
}
