/*
 * A cash book window: the search button checks the date range, builds the cash book through
 * BuildCashBook and shows it in a read-only table backed by CashBookModel. CashBookModel holds
 * each row's cell texts and, beside them, the income, expense and balance amounts that
 * Grid::kAmountRole returns for columns 3 to 5. Each build also hands the formatted carry-over to
 * a TFrmWeekStat report, and the settlement button asks that report to fill the settlement for the
 * pickers' dates. Refresh rebuilds for the same pickers without clearing or refitting columns.
 */
#include "statistics/UnitCashReport.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "base/FiscalPeriod.h"
#include "base/Formats.h"
#include "statistics/UnitPrintWeekStat.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "widgets/PeriodBar.h"

namespace {

// Initial width of each column, applied in buildUi; column 1 can keep its width of 2 only because
// buildUi lowers the header's minimum section size to 2.
const int kDesignWidths[CashBook::kColumns] = {120, 2, 100, 104, 80, 80, 80, 460};

}  // namespace

// ---------------------------------------------------------------------------
// CashBookModel

void CashBookModel::setRows(std::vector<QStringList> rows)
{
    // setRows empties the amounts, so after setRows alone kAmountRole gives nothing; setBook
    // refills them right after this call.
    beginResetModel();
    m_rows = std::move(rows);
    m_amounts.clear();
    endResetModel();
}

void CashBookModel::setBook(const CashBook& book, bool dollarMode)
{
    std::vector<QStringList> cells;
    cells.reserve(book.rows.size());
    for (const CashBookRow& row : book.rows) cells.push_back(cashBookCells(row, dollarMode));
    setRows(std::move(cells));
    m_amounts.reserve(book.rows.size());
    // Amounts are pushed in the same order as the cells, so entry i of m_amounts belongs to row i
    // of m_rows.
    for (const CashBookRow& row : book.rows) m_amounts.push_back({row.income, row.expense, row.balance});
}

int CashBookModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invalid root index has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CashBookModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : CashBook::kColumns; }

QVariant CashBookModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        // QStringList::value gives an empty string for a column past the end of a shorter row.
        return m_rows[static_cast<size_t>(index.row())].value(index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (CashBook::isAmountColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
        // Only the first column gets the fixed-column shade.
        return index.column() == 0 ? QVariant(Kit::kFixedColumnShade) : QVariant();
    case Grid::kAmountRole: {
        // Columns 3, 4 and 5 map to slots 0, 1 and 2; a column below 3 wraps to a huge size_t and
        // any above 5 gives 3 or more, so the check below rejects both, as it does a row with no
        // amounts.
        const size_t column = static_cast<size_t>(index.column() - 3);  // 입금액, 출금액, 잔액
        if (static_cast<size_t>(index.row()) >= m_amounts.size() || column >= 3) return {};
        const std::optional<double>& amount = m_amounts[static_cast<size_t>(index.row())][column];
        // An empty amount returns an invalid QVariant, so the cell carries no amount.
        return amount ? QVariant(*amount) : QVariant();
    }
    default:
        return {};
    }
}

QVariant CashBookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= CashBook::kColumns) return {};
    if (role == Qt::DisplayRole) return CashBook::header().at(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

// ---------------------------------------------------------------------------
// TFrmCashReport

TFrmCashReport::TFrmCashReport(AppContext& ctx, QWidget* owner, TFrmWeekStat* report)
    : QWidget(owner, Qt::Window), m_ctx(ctx), m_report(report)
{
    // The report lives as long as the program; it keeps the carried-over
    // balance of the latest cash book of any window.
    if (!m_report && owner) m_report = owner->findChild<TFrmWeekStat*>(QString(), Qt::FindDirectChildrenOnly);
    // With no report from the caller or among the owner's direct children, the window makes its
    // own, passing itself as owner.
    if (!m_report) m_report = new TFrmWeekStat(ctx, this);
    setObjectName(QStringLiteral("FrmCashReport"));
    setWindowTitle(QStringLiteral("현금출납장"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    resize(1048, 561);
    buildUi();
}

void TFrmCashReport::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(buildTopPanel());

    m_model = new CashBookModel(this);
    AdvStringGrid1 = new QTableView(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setModel(m_model);
    Kit::makeReadOnly(AdvStringGrid1, Kit::kStatisticsGrid);
    AdvStringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The minimum section size of 2 lets column 1 keep its design width; the stretched last
    // section takes the remaining width.
    AdvStringGrid1->horizontalHeader()->setMinimumSectionSize(2);
    AdvStringGrid1->horizontalHeader()->setStretchLastSection(true);
    AdvStringGrid1->setStyleSheet(Kit::gridStyle(u"QTableView"));
    // Widths are set after setModel, once the header has its sections.
    for (int c = 0; c < CashBook::kColumns; ++c) AdvStringGrid1->setColumnWidth(c, kDesignWidths[c]);
    layout->addWidget(AdvStringGrid1, 1);

    layout->addWidget(buildBottomPanel());
}

QWidget* TFrmCashReport::buildTopPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(10, 6, 10, 6);
    auto* row = new QHBoxLayout;
    // PeriodBar builds both date pickers into the row; only the pickers are kept.
    const PeriodBar period = PeriodBar::underHeading(panel, row);
    DateTimePicker1 = period.from;
    DateTimePicker2 = period.to;
    suiButton5 = Kit::button(panel, "suiButton5", "검색", Kit::kToolbarButton);
    row->addWidget(suiButton5);
    row->addStretch(1);
    box->addLayout(row);
    Label5 = Kit::label(panel, "Label5", "이월금은 조회기간 시작일 이전의 회기기간 동안의 수입지출을 기준으로 계산됩니다.");
    Label5->setStyleSheet(Kit::noteStyle());
    box->addWidget(Label5);
    connect(suiButton5, &QPushButton::clicked, this, [this] { suiButton5Click(); });
    return panel;
}

QWidget* TFrmCashReport::buildBottomPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(10, 6, 10, 6);
    suiButton1 = Kit::button(panel, "suiButton1", "미리보기", Kit::kToolbarButton);
    // The preview button is built and placed in the button row but stays hidden.
    suiButton1->hide();
    suiButton2 = Kit::button(panel, "suiButton2", "새로고침", Kit::kToolbarButton);
    suiButton4 = Kit::button(panel, "suiButton4", "엑셀변환", Kit::kToolbarButton);
    BitBtn6 = Kit::button(panel, "BitBtn6", "재정결산보고", Kit::kToolbarButton);
    suiButton3 = Kit::button(panel, "suiButton3", "닫기", Kit::kToolbarButton);
    Kit::fillButtonRow(row, {suiButton1, suiButton2, suiButton4, BitBtn6, suiButton3});
    connect(suiButton2, &QPushButton::clicked, this, [this] { suiButton2Click(); });
    connect(suiButton4, &QPushButton::clicked, this, [this] { suiButton4Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(suiButton3, &QPushButton::clicked, this, [this] { close(); });
    return panel;
}

void TFrmCashReport::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system; m_shown makes centring and setting both
    // dates to today happen only on the first non-spontaneous show.
    if (event->spontaneous() || m_shown) return;
    m_shown = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    DateTimePicker1->setDate(m_ctx.today());
    DateTimePicker2->setDate(m_ctx.today());
}

void TFrmCashReport::suiButton5Click()
{
    // The range is checked before clearing, so a wrong range leaves the previous cash book on
    // screen.
    if (DateTimePicker2->date() < DateTimePicker1->date()) {
        m_ctx.messages().warning(QStringLiteral("검색 기간을 확인하시기 바랍니다."));
        return;
    }
    m_model->clear();
    m_ctx.guarded([this] { BuildCashBook(); });
    // fitColumns runs whether or not the build filled the grid.
    fitColumns();
}

void TFrmCashReport::suiButton2Click()
{
    // No range check or clearing here; BuildCashBook checks the range itself, and column widths
    // stay as the last search fitted them.
    m_ctx.guarded([this] { BuildCashBook(); });
}

void TFrmCashReport::BuildCashBook()
{
    TDM& dm = m_ctx.dm();
    const std::optional<FiscalBounds> fiscal = fiscalBounds(dm.ReadCodeValue(20));
    // Without a readable fiscal period nothing is built and the grid keeps what it had.
    if (!fiscal) {
        m_ctx.messages().warningYes(QString::fromUtf8(kFiscalPeriodMissing));
        return;
    }
    const QDate start = DateTimePicker1->date();
    const QDate end = DateTimePicker2->date();
    if (end < start) {
        m_ctx.messages().warningYes(QStringLiteral("조회 기간에 오류가 발생하였습니다. 다시 확인해주세요."));
        return;
    }
    // A start before the fiscal start only warns; the cash book is still built for the chosen
    // range.
    if (fiscal->startText() > Formats::sqlDate(start))
        m_ctx.messages().warningYes(QStringLiteral("조회기간을 회기기간 내로 설정해 주세요."));

    const CashBookInput input = readCashBookInput(dm, start, end);
    const CashBook book = ::BuildCashBook(input, chartAccounts(dm));
    const bool dollar = m_ctx.session.DollarMode;
    // The carry-over goes to the report in the display mode's format before the grid shows the new
    // book.
    if (m_report) m_report->setCarryOver(cashBookCarryOverText(book.carryOver, dollar));
    m_model->setBook(book, dollar);
    // The different-years warning comes after the book is shown; the book stays displayed.
    if (book.differentYears)
        m_ctx.messages().warningYes(QStringLiteral("조회 기간을 주단위/월단위로 검색해주세요."));
}

void TFrmCashReport::fitColumns()
{
    // Adds up cached character widths instead of asking every row for its size
    // hint: a year of a large church has many thousand rows.
    const QFontMetrics body(AdvStringGrid1->font());
    // Each character's advance is measured once and cached; a text's width is the sum of its
    // characters' advances, so pair kerning is not counted.
    QHash<QChar, int> advance;
    auto textWidth = [&](const QString& text) {
        int w = 0;
        for (QChar ch : text) {
            auto it = advance.constFind(ch);
            if (it == advance.constEnd()) it = advance.insert(ch, body.horizontalAdvance(ch));
            w += it.value();
        }
        return w;
    };
    QFont headerFont = AdvStringGrid1->horizontalHeader()->font();
    // Header texts are measured in a bold copy of the header font.
    headerFont.setBold(true);
    const QFontMetrics head(headerFont);
    for (int c = 0; c < CashBook::kColumns; ++c) {
        int width = head.horizontalAdvance(CashBook::header().at(c));
        // row.at(c) needs every row to hold at least kColumns cells.
        for (const QStringList& row : m_model->rows()) width = std::max(width, textWidth(row.at(c)));
        // Each column gets 16 pixels over its widest text: a widest text of 84 gives 100.
        AdvStringGrid1->setColumnWidth(c, width + 16);
    }
}

void TFrmCashReport::suiButton4Click()
{
    // Columns 3, 4 and 5 are the ones whose amounts kAmountRole returns.
    SaveGridToExcel(m_ctx, this, *m_model, QStringLiteral("현금출납장"), {3, 4, 5});  // 입금액, 출금액, 잔액
}

void TFrmCashReport::BitBtn6Click()
{
    if (!m_report) return;
    m_ctx.guarded([this] {
        // The pickers' current dates are used, which differ from the shown cash book's range if
        // the pickers changed after the last build.
        m_report->FillSettlementReport(DateTimePicker1->date(), DateTimePicker2->date(), this);
    });
}
