#pragma once
// Reading column values of a statement into typed fields.
#include <QVariant>
#include <optional>

// A nullable number column's value: none for SQL null.
inline std::optional<double> optionalNumber(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}
