#pragma once
// The query windows about one member (and the member's family): the shared
// person window, and "개인별 종류별 헌금합계 조회", the member's totals per kind.
#include <optional>

#include "queries/Cash2.h"
#include "queries/SortedQueries.h"

class QLabel;

// A query window about the member chosen by the last name pick in it. Its
// search requires the search field "이름"; "가족기록포함" widens it to the family.
class PersonQueryWindow : public TCashSearch {
    Q_OBJECT
public:
    // The member number of the last pick, if any.
    std::optional<int> currentMember() const { return m_member; }
    bool includeFamily() const;  // "가족기록포함"

protected:
    PersonQueryWindow(AppContext& ctx, QWidget* owner, const QString& caption, const QString& heading,
                      const QStringList& orders, const QString& help);
    void showEvent(QShowEvent* event) override;
    void memberPicked(const MemberRow& member) override;
    bool runSearch() override;

    // The window's own query, once the search field and the period are accepted.
    virtual void searchMember() = 0;
    // Total and count boxes.
    void showTotals(size_t count, double sum);

    RadioGroup* RadioGroup2 = nullptr;
    QLabel* HeadLabel = nullptr;
    std::optional<int> m_member;
};

class TCashByPersonContri : public PersonQueryWindow {
    Q_OBJECT
public:
    explicit TCashByPersonContri(AppContext& ctx, QWidget* owner = nullptr);

    const std::vector<OfferingSearch::KindTotal>& rows() const { return m_rows; }

protected:
    bool runSearch() override;
    void searchMember() override;
    void fillSearchList(TPrintSearchCash& report) override;

private:
    std::vector<OfferingSearch::KindTotal> m_rows;
};
