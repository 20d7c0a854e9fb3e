#pragma once
// The expense list "지출항목리스트": shows the single bookings behind a line of
// the budget or statistics windows. The opener decides what is listed: it
// takes the shared window with shared(), then calls showList() with its title
// line and the store reading that gives the rows. The window only displays,
// formats and exports.
//
//   TFrmOutList* list = TFrmOutList::shared(ctx, this);
//   list->showList(QStringLiteral("■ 지출항목 - 선교비"),
//                  [=](TDM& dm) { return BudgetStore::expenseList(dm, code, from, to); });
//
// Voucher, account code, amount and memo fill the four data columns.
#include <QWidget>
#include <functional>
#include <vector>

#include "expense/ExpenseRows.h"

class AppContext;
class TDM;
class QLabel;
class QPushButton;
class QTableWidget;

class TFrmOutList : public QWidget {
    Q_OBJECT
public:
    explicit TFrmOutList(AppContext& ctx, QWidget* parent = nullptr);

    // The one list window of the program, made when there is none. It belongs
    // to the opener's window when that one is modal (so that it takes input
    // beside it), else to the main window. It frees itself when closed.
    static TFrmOutList* shared(AppContext& ctx, QWidget* opener);

    using Reading = std::function<std::vector<ListedExpense>(TDM&)>;

    // Sets the title line, reads the rows, fills the grid and shows the window
    // in front. Throws DbError; openers run it inside ctx.guarded().
    void showList(const QString& title, Reading read);

    void setTitle(const QString& title);
    void setRows(const std::vector<ListedExpense>& rows);

    void suiButton4Click();  // 엑셀저장
    void suiButton2Click();  // 새로고침: reads the opener's rows again

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();

    AppContext& m_ctx;
    bool m_closed = false;
    Reading m_read;
    QLabel* Label1 = nullptr;
    QTableWidget* DBAdvStringGrid1 = nullptr;
    QPushButton* suiButton1 = nullptr;
    QPushButton* suiButton2 = nullptr;
    QPushButton* suiButton3 = nullptr;
    QPushButton* suiButton4 = nullptr;
};
