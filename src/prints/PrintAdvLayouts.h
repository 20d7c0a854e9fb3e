#pragma once
// The printed bulletin lists: a sheet with the approval box (회계, 재정부장,
// 당회장) over a list of givers' names. Made once at start as children of the
// main window; the list windows set the period and search lines and hand the
// rows to each preview.
#include "report/ReportForm.h"

class AppContext;

class OfferingSheetLayout : public ReportForm {
    Q_OBJECT
public:
    void setPeriodLine(const QString& text);  // "검색기간 : 2024-05-01 ~ 2024-05-31"
    void setSearchLine(const QString& text);  // "헌금종류 : 주일헌금"
    QString periodLine() const;
    QString searchLine() const;

protected:
    // A sheet headed `heading`, with a title band of `titleHeight` mm whose
    // approval box starts `boxTop` mm from the band's top.
    OfferingSheetLayout(AppContext& ctx, QObject* parent, const QString& objectName, const QString& reportTitle,
                        const QString& heading, double titleHeight, double boxTop);
    ReportElement& named(const char* name);
    const ReportElement& named(const char* name) const;
};

// The list of names and kinds, one column per page.
class TfrmPrintAdv : public OfferingSheetLayout {
    Q_OBJECT
public:
    explicit TfrmPrintAdv(AppContext& ctx, QObject* parent = nullptr);
};

// The names in four columns across the page, top to bottom then left to right.
class TfrmPrintAdv_Sel : public OfferingSheetLayout {
    Q_OBJECT
public:
    explicit TfrmPrintAdv_Sel(AppContext& ctx, QObject* parent = nullptr);
};

// As TfrmPrintAdv_Sel, with a head per run of one kind and its number of names.
class TfrmPrintAdv_Sel2 : public OfferingSheetLayout {
    Q_OBJECT
public:
    explicit TfrmPrintAdv_Sel2(AppContext& ctx, QObject* parent = nullptr);
};
