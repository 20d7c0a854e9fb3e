#pragma once
// "개인별 일자별 헌금액": one member's offerings day by day, or those of the
// checked members of the member's family.
#include "queries/CashSortPersonContri.h"

class QListWidget;

class TCashByPersonDay : public PersonQueryWindow {
    Q_OBJECT
public:
    explicit TCashByPersonDay(AppContext& ctx, QWidget* owner = nullptr);

    const std::vector<SortedQueries::Offering>& rows() const { return m_rows; }

protected:
    void memberPicked(const MemberRow& member) override;
    bool runSearch() override;
    void searchMember() override;
    void fillSearchList(TPrintSearchCash& report) override;

private:
    // The numbers of the checked entries of the family list.
    std::vector<int> checkedMembers() const;

    QListWidget* RxCB = nullptr;
    std::vector<SortedQueries::Offering> m_rows;
};
