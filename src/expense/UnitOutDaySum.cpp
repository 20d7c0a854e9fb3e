#include "expense/UnitOutDaySum.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Formats.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "expense/ExpenseRows.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"

namespace {

const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);

// Accounts by the chart cache; the first code the cache lacks reads the chart
// again (once per sheet), and one that exists nowhere stays unplaced.
DaySheetLookup chartLookup(TDM& dm)
{
    auto missing = std::make_shared<QSet<QString>>();
    auto lookup = std::make_shared<AccountLookup>(dm);
    return [lookup, missing](const QString& code) -> std::optional<DaySheetAccount> {
        if (missing->contains(code)) return std::nullopt;
        const TCodeMng* account = lookup->find(code);
        if (!account) {
            missing->insert(code);
            return std::nullopt;
        }
        return DaySheetAccount{account->NAME, account->inouttype};
    };
}

}  // namespace

TFrmOutDaySum::TFrmOutDaySum(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmOutDaySum"));
    setWindowTitle(QStringLiteral("일계표"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    resize(640, 800);
    buildUi();
    DrawSheetFrame();
}

void TFrmOutDaySum::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    const Kit::TopPanel panel = Kit::topPanel(this, "■ 검색결과");
    QFrame* top = panel.frame;
    QHBoxLayout* topRow = panel.row;
    Label1 = panel.heading;
    Label2 = Kit::label(top, "Label2", "조회기간 :");
    DateTimePicker1 = Kit::datePicker(top, "DateTimePicker1");
    suiButton1 = Kit::button(top, "suiButton1", "미리보기", Kit::kRowButton);
    suiButton1->hide();
    suiButton4 = Kit::button(top, "suiButton4", "엑셀저장", Kit::kRowButton);
    suiButton2 = Kit::button(top, "suiButton2", "새로고침", Kit::kRowButton);
    suiButton3 = Kit::button(top, "suiButton3", "닫기", Kit::kRowButton);
    topRow->addSpacing(16);
    topRow->addWidget(Label2);
    topRow->addWidget(DateTimePicker1);
    Kit::fillButtonRow(topRow, {suiButton1, suiButton4, suiButton2, suiButton3});
    layout->addWidget(top);

    AdvStringGrid1 = Kit::readOnlyGrid(this, "AdvStringGrid1", DaySheet::kColumns,
                                       {.rowHeight = 18, .wholeRows = false, .oneRow = true, .fixedRows = true});
    AdvStringGrid1->horizontalHeader()->setVisible(false);
    AdvStringGrid1->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; }").arg(Palette::daySumGridLine));
    const int widths[DaySheet::kColumns] = {118, 92, 118, 92, 96, 92};
    for (int c = 0; c < DaySheet::kColumns; ++c) AdvStringGrid1->setColumnWidth(c, widths[c]);
    AdvStringGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(AdvStringGrid1, 1);

    suiPageControl1 = new QTabWidget(this);
    suiPageControl1->setObjectName(QStringLiteral("suiPageControl1"));
    suiPageControl1->setFixedHeight(110);
    const char* memoNames[] = {"suiMemo3", "suiMemo2", "suiMemo1"};
    const char* tabNames[] = {"메모3", "메모2", "메모1"};
    QPlainTextEdit** memos[] = {&suiMemo3, &suiMemo2, &suiMemo1};
    for (int i = 0; i < 3; ++i) {
        *memos[i] = new QPlainTextEdit(suiPageControl1);
        (*memos[i])->setObjectName(QString::fromLatin1(memoNames[i]));
        suiPageControl1->addTab(*memos[i], QString::fromUtf8(tabNames[i]));
    }
    suiPageControl1->setTabEnabled(0, false);
    suiPageControl1->setTabEnabled(1, false);
    suiPageControl1->setCurrentIndex(2);
    layout->addWidget(suiPageControl1);

    // Closing the calendar fills the sheet, however the day was chosen there
    // (click, keys and Enter, or keys and closing); a typed date waits for "새로고침".
    DateTimePicker1->calendarWidget()->window()->installEventFilter(this);
    connect(suiButton2, &QPushButton::clicked, this, [this] { m_ctx.guarded([this] { FillDaySheet(); }); });
    connect(suiButton3, &QPushButton::clicked, this, [this] { close(); });
    connect(suiButton4, &QPushButton::clicked, this, [this] { suiButton4Click(); });
}

void TFrmOutDaySum::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || m_shown) return;
    m_shown = true;
    suiPageControl1->setCurrentIndex(2);
    DateTimePicker1->setDate(m_ctx.today());
    m_ctx.guarded([this] { FillDaySheet(); });
}

bool TFrmOutDaySum::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == DateTimePicker1->calendarWidget()->window())
        // After the picker has taken the chosen day.
        QTimer::singleShot(0, this, [this] { m_ctx.guarded([this] { FillDaySheet(); }); });
    return QWidget::eventFilter(watched, event);
}

void TFrmOutDaySum::showDate(const QDate& date)
{
    DateTimePicker1->setDate(date);
    m_ctx.guarded([this] { FillDaySheet(); });
}

void TFrmOutDaySum::DrawSheetFrame(int bodyRows) { showSheet(DaySheet(bodyRows)); }

void TFrmOutDaySum::FillDaySheet()
{
    DrawSheetFrame();  // a failed read leaves the fixed content
    TDM& dm = m_ctx.dm();
    const std::vector<DaySheetEntry> entries = ExpenseRows::sheetEntries(dm, DateTimePicker1->date());
    showSheet(DaySheet::fill(entries, chartLookup(dm)));
}

void TFrmOutDaySum::showSheet(const DaySheet& sheet)
{
    AdvStringGrid1->clearContents();
    AdvStringGrid1->setRowCount(sheet.rowCount());
    QFont bold = AdvStringGrid1->font();
    bold.setBold(true);
    for (int r = 0; r < sheet.rowCount(); ++r) {
        const QStringList texts = daySheetCells(sheet, r, m_ctx.session.DollarMode);
        for (int c = 0; c < DaySheet::kColumns; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(sheet.alignment(c));
            if (const std::optional<double> exact = sheet.amount(r, c)) item->setData(Grid::kAmountRole, *exact);
            switch (sheet.shade(r, c)) {
            case SheetShade::Grey:
                item->setBackground(kGrey);
                item->setForeground(Qt::white);
                item->setFont(bold);
                break;
            case SheetShade::Silver:
                item->setBackground(kSilver);
                item->setFont(bold);
                break;
            case SheetShade::None: break;
            }
            AdvStringGrid1->setItem(r, c, item);
        }
    }
}

void TFrmOutDaySum::suiButton4Click()
{
    // The sheet has no header row of its own: its first row heads the workbook.
    SheetTable table = sheetFromModel(*AdvStringGrid1->model(), false, {1, 3, 5});  // the amount beside each name
    table.header.clear();
    if (!table.rows.empty()) {
        for (const QVariant& cell : table.rows.front()) table.header << cell.toString();
        table.rows.erase(table.rows.begin());
    }
    SaveTableToExcel(m_ctx, this, table,
                     QStringLiteral("일계표_") + Formats::sqlDate(DateTimePicker1->date()));
}
