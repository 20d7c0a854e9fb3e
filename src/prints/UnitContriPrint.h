#pragma once
// The offering statistics window "헌금통계 조회 및 출력": offering sums of a
// range of years per day, narrowed by kind and member filters, as a chart.
#include <QWidget>

#include "statistics/OfferingChartQuery.h"

class AppContext;
class ChartPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFrmContriPrint : public QWidget {
    Q_OBJECT
public:
    explicit TFrmContriPrint(AppContext& ctx, QWidget* owner = nullptr);

    void FormShow();
    void Edit2Enter();    // the name pick
    void BitBtn1Click();  // 조  회
    void BitBtn5Click();  // 출력미리보기

    ChartPanel* chart() const { return grMain; }
    // The filters as the boxes read now.
    OfferingChart::Filter filter() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildFilters();
    void fillList(QComboBox* box, int codeId);

    AppContext& m_ctx;
    QLabel* Label10 = nullptr;  // heading
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QLabel* Panel2 = nullptr;  // chart title panel
    ChartPanel* grMain = nullptr;
    QPushButton* BitBtn3 = nullptr;
};
