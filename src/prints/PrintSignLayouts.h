#pragma once
// The printed approval lists: the sheet with the approval box over every
// offering of the period with its amount, in two columns across the page,
// plain with a grand total or grouped by kind with subtotals.
#include "prints/PrintAdvLayouts.h"

class SignListLayout : public OfferingSheetLayout {
    Q_OBJECT
public:
    // Amounts and sums print "###,###.##" and the unit labels read "$" in
    // dollar mode; "###,###" and "원" otherwise.
    void setDollarMode(bool dollarMode);
    QString unitText() const;

protected:
    SignListLayout(AppContext& ctx, QObject* parent, const QString& objectName);
};

class TfrmPrintSign : public SignListLayout {
    Q_OBJECT
public:
    explicit TfrmPrintSign(AppContext& ctx, QObject* parent = nullptr);
};

class TfrmPrintSign2 : public SignListLayout {
    Q_OBJECT
public:
    explicit TfrmPrintSign2(AppContext& ctx, QObject* parent = nullptr);
};
