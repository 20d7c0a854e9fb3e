#pragma once
// The expense list "지출항목리스트": shows the single bookings behind a line of
// the budget or statistics windows. The opener decides what is listed: it
// takes the shared window with shared(), then calls showList() with its title
// line and its statement. The window only displays, formats and exports.
//
//   TFrmOutList* list = TFrmOutList::shared(ctx, this);
//   list->showList(QStringLiteral("■ 지출항목 - 선교비"), sql, params);
//
// The statement's fields named "전표번호", "항목코드", "지출금액" and "적요" fill
// the four data columns; fields of other names get no column.
#include <QSqlQuery>
#include <QWidget>

#include "data/DataModule.h"

class AppContext;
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

    // Sets the title line, runs the statement, fills the grid and shows the
    // window in front. Throws DbError; openers run it inside ctx.guarded().
    void showList(const QString& title, const QString& sql, const SqlParams& params);

    void setTitle(const QString& title);
    // Fills the grid from an executed query (its current position is ignored).
    void setRows(QSqlQuery& query);

    void suiButton4Click();  // 엑셀저장
    void suiButton2Click();  // 새로고침: runs the opener's statement again

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();

    AppContext& m_ctx;
    bool m_closed = false;
    QString m_sql;
    SqlParams m_params;
    QLabel* Label1 = nullptr;
    QTableWidget* DBAdvStringGrid1 = nullptr;
    QPushButton* suiButton1 = nullptr;
    QPushButton* suiButton2 = nullptr;
    QPushButton* suiButton3 = nullptr;
    QPushButton* suiButton4 = nullptr;
};
