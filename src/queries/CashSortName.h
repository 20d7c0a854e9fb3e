#pragma once
// "헌금종류별 개인별 총금액": the total of each giver for one offering kind (or all
// kinds but the separately managed ones) within a period.
#include "queries/Cash2.h"
#include "queries/SortedQueries.h"

class TCashByName : public TCashSearch {
    Q_OBJECT
public:
    explicit TCashByName(AppContext& ctx, QWidget* owner = nullptr);

    const std::vector<SortedQueries::GiverTotal>& rows() const { return m_rows; }

protected:
    bool runSearch() override;
    void fillSearchList(TPrintSearchCash& report) override;

private:
    std::vector<SortedQueries::GiverTotal> m_rows;
};
