#pragma once
// The kind of an account of the chart (InOutAccount.inouttype), read once where
// a chart row is read.
#include <QString>
#include <QVariant>

enum class AccountKind { Income = 0, Expense = 1, Neither = 2 };

// The stored number as a kind: 0 income, 1 expense, any other number neither.
inline AccountKind accountKind(int stored)
{
    switch (stored) {
    case 0: return AccountKind::Income;
    case 1: return AccountKind::Expense;
    default: return AccountKind::Neither;
    }
}
// A null column counts as income, as the chart has always been read.
inline AccountKind accountKind(const QVariant& stored)
{
    return stored.isNull() ? AccountKind::Income : accountKind(stored.toInt());
}

// The kind as its stored number ("0", "1" or "2").
inline QString accountKindText(AccountKind kind) { return QString::number(static_cast<int>(kind)); }
