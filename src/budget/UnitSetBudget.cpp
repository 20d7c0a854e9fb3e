#include "budget/UnitSetBudget.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/FiscalSettings.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "budget/BudgetStore.h"
#include "budget/UnitAddBudget.h"
#include "budget/UnitPrintOutBudget.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "base/FiscalPeriod.h"
#include "data/RowChange.h"
#include "expense/UnitOutList.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/Palette.h"

namespace {

const int kDesignWidths[BudgetGrid::kColumns] = {12, 70, 110, 120, 120, 100, 100, 110, 110};

}  // namespace

TFrmSetBudget::TFrmSetBudget(AppContext& ctx, QWidget* owner, TfrmPrintOutBudget* report)
    : QDialog(owner), m_ctx(ctx), m_report(report)
{
    if (!m_report && owner) m_report = owner->findChild<TfrmPrintOutBudget*>(QString(), Qt::FindDirectChildrenOnly);
    if (!m_report) m_report = new TfrmPrintOutBudget(ctx, this);
    setObjectName(QStringLiteral("FrmSetBudget"));
    setWindowTitle(QStringLiteral("예산관리(지출지부)"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    setFixedSize(871, 585);
    buildUi();
}

void TFrmSetBudget::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);

    Panel18 = new QLabel(QStringLiteral("회기년도() 예산관리(지출지부)"), this);
    Panel18->setObjectName(QStringLiteral("Panel18"));
    Panel18->setMinimumHeight(36);
    Panel18->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; "
                                          "font-size: 12pt; padding-left: 12px; }")
                               .arg(Palette::band));
    layout->addWidget(Panel18);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(6);
    body->addWidget(buildSearchRow());

    DBAdvStringGrid1 = new QTableWidget(this);
    DBAdvStringGrid1->setObjectName(QStringLiteral("DBAdvStringGrid1"));
    Grid::setup(DBAdvStringGrid1, BudgetGrid::header());
    DBAdvStringGrid1->setAlternatingRowColors(false);
    DBAdvStringGrid1->setWordWrap(false);
    DBAdvStringGrid1->horizontalHeader()->setMinimumSectionSize(8);
    DBAdvStringGrid1->setStyleSheet(Kit::gridStyle(u"QTableWidget", Palette::budgetGridLine));
    for (int c = 0; c < BudgetGrid::kColumns; ++c) DBAdvStringGrid1->setColumnWidth(c, kDesignWidths[c]);
    body->addWidget(DBAdvStringGrid1, 1);

    Label5 = Kit::label(this, "Label5",
                            QStringLiteral("그룹을 더블클릭하면 그룹 내의 항목에 대한 지출리스트를 확인할 수 있습니다."));
    Label5->setStyleSheet(Kit::noteStyle());
    body->addWidget(Label5);
    body->addWidget(buildTotalsRow());
    layout->addLayout(body, 1);

    suiButton1 = Kit::button(this, "suiButton1", "미리보기", {80, 26});
    BitBtn16 = Kit::button(this, "BitBtn16", "Excel저장", {80, 26});
    BitBtn5 = Kit::button(this, "BitBtn5", "등록");
    BitBtn6 = Kit::button(this, "BitBtn6", "수정");
    BitBtn7 = Kit::button(this, "BitBtn7", "삭제");
    BitBtn8 = Kit::button(this, "BitBtn8", "닫기");
    Kit::addButtonRow(layout, {suiButton1, BitBtn16, BitBtn5, BitBtn6, BitBtn7, BitBtn8});

    connect(DBAdvStringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { DBAdvStringGrid1DblClick(row); });
    connect(suiButton1, &QPushButton::clicked, this, &TFrmSetBudget::suiButton1Click);
    connect(BitBtn16, &QPushButton::clicked, this, &TFrmSetBudget::BitBtn16Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFrmSetBudget::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFrmSetBudget::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFrmSetBudget::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &QWidget::close);
}

QWidget* TFrmSetBudget::buildSearchRow()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Kit::label(panel, "Label1", "검색기간:"));
    DateTimePicker1 = Kit::datePicker(panel, "DateTimePicker1", m_ctx.today());
    DateTimePicker2 = Kit::datePicker(panel, "DateTimePicker2", m_ctx.today());
    row->addWidget(DateTimePicker1);
    row->addWidget(Kit::label(panel, "Label2", "~"));
    row->addWidget(DateTimePicker2);
    suiButton5 = Kit::button(panel, "suiButton5", "검색");
    row->addWidget(suiButton5);
    row->addStretch(1);
    connect(suiButton5, &QPushButton::clicked, this, &TFrmSetBudget::suiButton5Click);
    return panel;
}

QWidget* TFrmSetBudget::buildTotalsRow()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    cxCurrencyEdit1 = Kit::amountTotalBox(panel, "cxCurrencyEdit1");
    CurrencyEdit2 = Kit::amountTotalBox(panel, "CurrencyEdit2");
    StaticText1 = Kit::label(panel, "StaticText1", "%");
    StaticText1->setFrameShape(QFrame::StyledPanel);
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText1->setMinimumWidth(60);
    CurrencyEdit3 = Kit::amountTotalBox(panel, "CurrencyEdit3");
    row->addStretch(1);
    row->addWidget(Kit::label(panel, "Label3", "예산합계"));
    row->addWidget(cxCurrencyEdit1);
    row->addWidget(Kit::label(panel, "Label4", "지출합계"));
    row->addWidget(CurrencyEdit2);
    row->addWidget(Kit::label(panel, "Label6", "비율"));
    row->addWidget(StaticText1);
    row->addWidget(Kit::label(panel, "Label7", "차액"));
    row->addWidget(CurrencyEdit3);
    return panel;
}

void TFrmSetBudget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous() || m_shown) return;
    m_shown = true;
    m_ctx.guarded([this] { m_period = m_ctx.dm().ReadCodeValue(FiscalSettings::kFiscalPeriodCode); });
    Panel18->setText(QStringLiteral("회기년도(") + m_period + QStringLiteral(") 예산관리(지출지부)"));
    const std::optional<FiscalBounds> bounds = fiscalBounds(m_period);
    if (!bounds) {
        m_ctx.messages().warningYes(QString::fromUtf8(kFiscalPeriodMissing));
        return;
    }
    DateTimePicker1->setDate(bounds->start);
    DateTimePicker2->setDate(bounds->end);
    m_ctx.guarded([this] { BuildBudgetGrid(); });
    for (CurrencyEdit* box : {cxCurrencyEdit1, CurrencyEdit2, CurrencyEdit3}) box->setDollarMode(m_ctx.session.DollarMode);
}

void TFrmSetBudget::BuildBudgetGrid()
{
    // The grid is cleared first, so that a failed read leaves no stale lines.
    m_grid = {};
    DBAdvStringGrid1->setRowCount(0);
    for (CurrencyEdit* box : {cxCurrencyEdit1, CurrencyEdit2, CurrencyEdit3}) box->setValue(0);

    TDM& dm = m_ctx.dm();
    m_period = dm.ReadCodeValue(FiscalSettings::kFiscalPeriodCode);
    const bool measured = m_period.size() > 5;
    const std::vector<BudgetGrid::Line> lines = BudgetStore::readLines(dm, m_period);
    const std::vector<BudgetGrid::AccountSpending> spending =
        measured ? BudgetStore::readSpending(dm, DateTimePicker1->date(), DateTimePicker2->date())
                 : std::vector<BudgetGrid::AccountSpending>{};
    m_grid = BudgetGrid::BuildBudgetGrid(lines, m_period, spending, measured);
    showGrid();
}

void TFrmSetBudget::showGrid()
{
    using namespace BudgetGrid;
    const int rows = static_cast<int>(m_grid.rows.size());
    DBAdvStringGrid1->setRowCount(rows);
    QList<int> right;
    for (int c = 0; c < kColumns; ++c)
        if (c != Name) right << c;
    for (int r = 0; r < rows; ++r) {
        const Formats::RowTexts row = BudgetGrid::cells(m_grid.rows[static_cast<size_t>(r)], m_ctx.session.DollarMode);
        Grid::setRow(DBAdvStringGrid1, r, row.texts, Grid::lockedColumns({Name}, right));
        DBAdvStringGrid1->item(r, Fixed)->setBackground(Kit::kFixedColumnShade);
        if (!row.amounts.isEmpty()) Grid::setExactAmounts(DBAdvStringGrid1, r, row.amounts);
    }
    cxCurrencyEdit1->setValue(m_grid.totalBudget);
    CurrencyEdit2->setValue(m_grid.totalSpent);
    StaticText1->setText(totalRatioText(m_grid.totalSpent, m_grid.totalBudget));
    CurrencyEdit3->setValue(m_grid.difference);
}

QString TFrmSetBudget::cell(int row, int column) const
{
    const QTableWidgetItem* item = DBAdvStringGrid1->item(row, column);
    return item ? item->text() : QString();
}

int TFrmSetBudget::selectedLine() const
{
    const int row = DBAdvStringGrid1->currentRow();
    const int lines = static_cast<int>(m_grid.rows.size()) - 1;  // the last row holds the totals
    return row >= 0 && row < lines ? row : -1;
}

void TFrmSetBudget::suiButton5Click()
{
    m_ctx.guarded([this] { BuildBudgetGrid(); });
}

void TFrmSetBudget::DBAdvStringGrid1DblClick(int row)
{
    using namespace BudgetGrid;
    if (row < 0 || row >= DBAdvStringGrid1->rowCount()) return;
    const QString code = cell(row, Code);
    const QString title = QStringLiteral("■ 지출항목 - ") + code + u'|' + cell(row, Group) + u'|' + cell(row, Name);
    const QDate from = DateTimePicker1->date(), to = DateTimePicker2->date();
    m_ctx.guarded([&] {
        TFrmOutList::shared(m_ctx, this)->showList(
            title, [code, from, to](TDM& dm) { return BudgetStore::expenseList(dm, code, from, to); });
    });
}

void TFrmSetBudget::BitBtn16Click()
{
    // 예산금액, 현 지출금액, 차액
    SaveGridToExcel(m_ctx, this, *DBAdvStringGrid1->model(), QStringLiteral("예산관리(지출지부)"), {5, 6, 8});
}

void TFrmSetBudget::suiButton1Click()
{
    if (!m_report) return;
    m_ctx.guarded([this] {
        const QString period = m_ctx.dm().ReadCodeValue(FiscalSettings::kFiscalPeriodCode);
        const ReportData rows = BudgetStore::OpenBudgetReportQuery(m_ctx.dm(), period, DateTimePicker1->date(),
                                                                   DateTimePicker2->date());
        m_report->preview(rows, this);
    });
}

void TFrmSetBudget::runDialog(TFrmAddBudget* dialog)
{
    QPointer<TFrmAddBudget> open(dialog);
    dialog->exec();
    if (open) open->deleteLater();  // every opening starts from the design state
    m_ctx.guarded([this] { BuildBudgetGrid(); });
}

void TFrmSetBudget::BitBtn5Click()
{
    if (m_ctx.refuseIfViewOnly()) return;
    auto* dialog = new TFrmAddBudget(m_ctx, this);
    dialog->setAddMode();
    runDialog(dialog);
}

void TFrmSetBudget::BitBtn6Click()
{
    using namespace BudgetGrid;
    const int row = selectedLine();
    if (row < 0) return;
    if (m_ctx.refuseIfViewOnly()) return;
    auto* dialog = new TFrmAddBudget(m_ctx, this);
    dialog->setEditMode(cell(row, Code), cell(row, Group), cell(row, Name), cell(row, Budget));
    runDialog(dialog);
}

void TFrmSetBudget::BitBtn7Click()
{
    const int row = selectedLine();
    if (row < 0) return;
    if (m_ctx.refuseIfViewOnly()) return;
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning, QStringLiteral("해당 항목을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        m_ctx.messages().warning(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    const QString code = cell(row, BudgetGrid::Code);
    const auto rebuild = [this] { BuildBudgetGrid(); };
    const bool deleted = changeRows(
        m_ctx,
        [&] {
            const QString period = m_ctx.dm().ReadCodeValue(FiscalSettings::kFiscalPeriodCode);
            return BudgetStore::deleteLines(m_ctx.dm(), period, code);
        },
        rebuild);
    if (!deleted) return;
    m_ctx.messages().information(QStringLiteral("정상적으로 삭제되었습니다."));
    m_ctx.guarded(rebuild);
}
