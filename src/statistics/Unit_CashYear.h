#pragma once
// The year charts "년간 헌금 통계": each kind's monthly amounts (stacked
// columns) and each month's amounts per kind (lines) for one calendar year.
#include <QDialog>

class AppContext;
class ChartPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TCashYear : public QDialog {
    Q_OBJECT
public:
    explicit TCashYear(AppContext& ctx, QWidget* owner = nullptr);

    int selectedYear() const { return m_year; }

    void FormActivate();         // back to the current year
    void SpinButton1UpClick();   // next year
    void SpinButton1DownClick(); // previous year
    void OKBtnClick();           // 확인
    void BitBtn2Click();         // 그래프 출력

    ChartPanel* kindsChart() const { return cxGridDBChartView2; }
    ChartPanel* monthsChart() const { return chvProducts; }

protected:
    bool event(QEvent* event) override;

private:
    void buildUi();
    void showYear();
    void stepYear(int delta);

    AppContext& m_ctx;
    int m_year = 0;
    QLabel* Panel19 = nullptr;
    QLineEdit* YearBox = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* SpinButton1 = nullptr;
    QToolButton* SpinUp = nullptr;
    QToolButton* SpinDown = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* BitBtn2 = nullptr;
    ChartPanel* cxGridDBChartView2 = nullptr;
    ChartPanel* chvProducts = nullptr;
    QPushButton* BitBtn1 = nullptr;
};
