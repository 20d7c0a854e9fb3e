#pragma once
// "헌금종류별 금액(입력순)": every offering of a kind (or of a recorded giver
// name) within a period, with the lists grouped by kind in one or two columns.
#include "queries/Cash2.h"
#include "queries/SortedQueries.h"

class SearchListLayout;

class TCashByContriName : public TCashSearch {
    Q_OBJECT
public:
    explicit TCashByContriName(AppContext& ctx, QWidget* owner = nullptr);

    void BitBtn5Click() override;  // "미리보기1": grouped list, one column per page
    void BitBtn4Click() override;  // "미리보기2": grouped list, two columns per page

    const std::vector<SortedQueries::Offering>& rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent* event) override;
    bool runSearch() override;

private:
    // Searches, then hands the grouped list the same statement and previews it.
    void previewGrouped(SearchListLayout& report);

    std::vector<SortedQueries::Offering> m_rows;
    SortedQueries::Statement m_statement;
};
