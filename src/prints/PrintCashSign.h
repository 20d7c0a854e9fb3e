#pragma once
// The approval list window "결제용 헌금목록": every offering of a period for
// one kind or for all kinds, with giver, kind, amount and the total, printed
// on a sheet with the approval box and exported to a workbook, also in a
// horizontal form with two columns per kind. It keeps the controls of the
// offering search window and redefines its search, previews and export.
#include <optional>
#include <vector>

#include "prints/BulletinLists.h"
#include "queries/Cash2.h"

class QCheckBox;
class SignListLayout;

class TCashPrintForSign : public TCashSearch {
    Q_OBJECT
public:
    explicit TCashPrintForSign(AppContext& ctx, QWidget* owner = nullptr);

    void BitBtn5Click() override;  // "미리보기1"
    void BitBtn4Click() override;  // "미리보기2"
    void BitBtn2Click() override;  // "Excel 화일저장"

    // The rows of the last successful search.
    const std::vector<BulletinLists::Giver>& offerings() const { return m_offerings; }

protected:
    bool runSearch() override;

private:
    BulletinLists::Request request() const;
    void preview(SignListLayout& layout);
    bool buildHorizontalForm();
    std::optional<std::vector<BulletinLists::Giver>> readOfferings();

    std::vector<BulletinLists::Giver> m_offerings;
    bool m_searchCancelled = false;  // the last search was stopped by the user
    QList<int> m_amountColumns;  // of the grid as last shown
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Panel3 = nullptr;
};
