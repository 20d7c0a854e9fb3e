#pragma once
// The printed lists of the offering query windows: a plain list, a list grouped
// by offering kind, and the grouped list in two columns per page. They are made
// once at start as children of the main window and reused by every query
// window, which sets the title, the period and search lines, the columns and
// the rows before each preview or print. They keep the settings of their last use.
#include <QObject>

#include "report/ReportData.h"
#include "report/ReportForm.h"
#include "report/ReportLayout.h"
#include "report/ReportRenderer.h"

class AppContext;
class QWidget;

// The expressions a caller switches on and off. A switched-off column prints
// nothing under its heading; the heading stays.
enum class SearchListColumn { Name, Date, Kind, Amount, Sum };

class SearchListLayout : public ReportForm {
    Q_OBJECT
public:
    // Column names of the rows: NAME, ContriDay, ContriName and the amount column.
    static const char* const kNameColumn;
    static const char* const kDateColumn;
    static const char* const kKindColumn;

    void setTitle(const QString& text);
    void setPeriodLine(const QString& text);   // e.g. "검색기간 : 2024-05-01 ~ 2024-05-31"
    void setSearchLine(const QString& text);   // e.g. "검색어 : 전체헌금"
    QString title() const;
    QString periodLine() const;
    QString searchLine() const;

    // Switches the name, date, kind and amount columns and the summary sum on.
    void InitDialog();
    void setColumnShown(SearchListColumn column, bool shown);
    bool columnShown(SearchListColumn column) const;
    // The amount column printed in the detail and summed ("TotalCash" or "Cash").
    void setAmountColumn(const QString& column);
    QString amountColumn() const;

    // The rows to print.
    void setRows(ReportData rows);

    // The pages of the current settings and rows.
    ReportRenderer makeReport();
    // The preview window, fitted to the page; printing is done from there.
    void preview(QWidget* parent);
    // Straight to the printer (the printer dialog, no preview). False when cancelled.
    bool print(QWidget* parent);

protected:
    SearchListLayout(AppContext& ctx, QObject* parent);
    void buildTitleBand(ReportBand& band);
    ReportElement& element(const char* name);
    const ReportElement* element(const char* name) const;

    ReportData m_rows;
    QString m_amountColumn = QStringLiteral("TotalCash");
};

// "헌금 목록": one row per line, one column per page.
class TPrintSearchCash : public SearchListLayout {
    Q_OBJECT
public:
    explicit TPrintSearchCash(AppContext& ctx, QObject* parent = nullptr);
};

// The list grouped by offering kind, with counts and sums per kind and in all.
class GroupedSearchList : public SearchListLayout {
    Q_OBJECT
protected:
    GroupedSearchList(AppContext& ctx, QObject* parent, bool twoColumns);
};

// Grouped, one column per page.
class TPrintSearchCash2 : public GroupedSearchList {
    Q_OBJECT
public:
    explicit TPrintSearchCash2(AppContext& ctx, QObject* parent = nullptr);
};

// Grouped, two columns per page with narrower columns.
class TPrintSearchCash3 : public GroupedSearchList {
    Q_OBJECT
public:
    explicit TPrintSearchCash3(AppContext& ctx, QObject* parent = nullptr);
};
