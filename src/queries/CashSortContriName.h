#pragma once
// "헌금종류별 금액(입력순)": every offering of a kind (or of a recorded giver
// name) within a period, with the lists grouped by kind in one or two columns.
#include "queries/Cash2.h"
#include "queries/OfferingListGrid.h"

class SearchListLayout;

class TCashByContriName : public TCashSearch {
    Q_OBJECT
public:
    explicit TCashByContriName(AppContext& ctx, QWidget* owner = nullptr);

    void BitBtn5Click() override;  // "미리보기1": grouped list, one column per page
    void BitBtn4Click() override;  // "미리보기2": grouped list, two columns per page
    void BitBtn2Click() override;  // "Excel 화일저장": every offering of the list

protected:
    void showEvent(QShowEvent* event) override;
    bool runSearch() override;

private:
    // Searches, then previews every offering of the list grouped by kind.
    void previewGrouped(SearchListLayout& report);

    OfferingListGrid m_list;
};
