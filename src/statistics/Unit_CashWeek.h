#pragma once
// The period chart "설정 기간 헌금 통계": the offering total of each week of a
// date range, as a line the user may switch to another diagram type.
#include <QDialog>

class AppContext;
class ChartPanel;
class QDateEdit;
class QLabel;
class QPushButton;

class TCashWeek : public QDialog {
    Q_OBJECT
public:
    explicit TCashWeek(AppContext& ctx, QWidget* owner = nullptr);

    void OKBtnClick();    // 확 인
    void BitBtn2Click();  // 그래프 출력

    ChartPanel* chart() const { return cxGridDBChartView5; }

private:
    void buildUi();

    AppContext& m_ctx;
    QLabel* Panel19 = nullptr;
    ChartPanel* cxGridDBChartView5 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};
