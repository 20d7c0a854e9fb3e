#pragma once
// The daily sheet "일계표": one record date's bookings split into expense and
// income with their totals and the day's cash result.
#include <QDate>
#include <QWidget>

#include "expense/DaySheet.h"

class AppContext;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TFrmOutDaySum : public QWidget {
    Q_OBJECT
public:
    explicit TFrmOutDaySum(AppContext& ctx, QWidget* parent = nullptr);

    // Clears the grid and writes the fixed frame (grown for bodyRows bookings a side).
    void DrawSheetFrame(int bodyRows = DaySheet::kMinBodyRows);
    // Reads the bookings of the date in the picker and fills the sheet.
    void FillDaySheet();
    // Shows another date (the expense window opens the sheet on its record date).
    void showDate(const QDate& date);

    void suiButton4Click();  // 엑셀저장

protected:
    void showEvent(QShowEvent* event) override;
    // The calendar of the date picker closing: fills the sheet.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void showSheet(const DaySheet& sheet);

    AppContext& m_ctx;
    bool m_shown = false;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QTableWidget* AdvStringGrid1 = nullptr;
    QTabWidget* suiPageControl1 = nullptr;
    QPlainTextEdit* suiMemo1 = nullptr;
    QPlainTextEdit* suiMemo2 = nullptr;
    QPlainTextEdit* suiMemo3 = nullptr;
    QPushButton* suiButton1 = nullptr;
    QPushButton* suiButton2 = nullptr;
    QPushButton* suiButton3 = nullptr;
    QPushButton* suiButton4 = nullptr;
};
