// Day list pane of the main window: the offerings of the entry date (or of a
// date range), their total and count, the sort choice, delete, export, close.
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "data/AppContext.h"
#include "shell/Cash.h"
#include "widgets/ExcelExport.h"
#include "base/Formats.h"
#include "offering/EntryWidgets.h"
#include "offering/MemberLookup.h"
#include "offering/OfferingModels.h"
#include "offering/OfferingStore.h"

namespace {

// Shows the totals: no focus, so tabbing skips it, and right-aligned like the amounts.
QLineEdit* readOnlyField(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #fffbe6; font-weight: bold; }"));
    return e;
}

QDateEdit* rangePicker(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// Radio index 0 to 2 maps straight onto the order enum; any other, as -1 with no choice made,
// gives None.
DayListOrder orderOf(int index)
{
    return index >= 0 && index <= 2 ? static_cast<DayListOrder>(index) : DayListOrder::None;
}

// An export reads bigger blocks than the grid.
constexpr int kExportBlock = 5000;

}  // namespace

// The pane must already have a box layout and a label named PanelRightTitle; both are used without
// checks.
void TCash_Input::buildDayListPane(QFrame* pane)
{
    auto* layout = static_cast<QBoxLayout*>(pane->layout());
    Panel18 = pane->findChild<QLabel*>(QStringLiteral("PanelRightTitle"));
    Panel18->setObjectName(QStringLiteral("Panel18"));

    // Range search, then the sort choice with the refresh button.
    auto* range = new QHBoxLayout;
    range->setSpacing(4);
    SpeedButton1 = new QToolButton(pane);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("새로고침"));
    SpeedButton1->setText(QStringLiteral("↻"));
    SpeedButton1->setMinimumSize(30, 30);
    DateTimePicker3 = rangePicker("DateTimePicker3", pane);
    DateTimePicker4 = rangePicker("DateTimePicker4", pane);
    suiButton5 = new QPushButton(QStringLiteral("검색"), pane);
    suiButton5->setObjectName(QStringLiteral("suiButton5"));
    suiButton5->setFixedWidth(48);
    range->addWidget(DateTimePicker3, 1);
    range->addWidget(new QLabel(QStringLiteral("부터"), pane));
    range->addWidget(DateTimePicker4, 1);
    range->addWidget(new QLabel(QStringLiteral("까지"), pane));
    range->addWidget(suiButton5);
    layout->addLayout(range);

    RadioGroup1 = new RadioGroup(QStringLiteral("정렬방식"),
                                 {QStringLiteral("이름순서"), QStringLiteral("헌금종류"), QStringLiteral("입력순서")}, 3,
                                 pane);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(RadioGroup1, 1);
    sortRow->addWidget(SpeedButton1, 0, Qt::AlignBottom);
    layout->addLayout(sortRow);

    DBGrid1 = new QTableView(pane);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model is owned by the main window, not by the grid.
    m_dayModel = new DayListModel(this);
    DBGrid1->setModel(m_dayModel);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->setStyleSheet(QStringLiteral(
        "QTableView { selection-background-color: #b9d7f5; selection-color: black; }"));
    layout->addWidget(DBGrid1, 1);

    auto* totals = new QGridLayout;
    Edit3 = readOnlyField("Edit3", pane);
    Edit5 = readOnlyField("Edit5", pane);
    m_totalUnit = new QLabel(QStringLiteral("원"), pane);
    totals->addWidget(new QLabel(QStringLiteral("금일합계"), pane), 0, 0);
    totals->addWidget(Edit3, 0, 1);
    totals->addWidget(m_totalUnit, 0, 2);
    totals->addWidget(new QLabel(QStringLiteral("입력건수"), pane), 1, 0);
    totals->addWidget(Edit5, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("건"), pane), 1, 2);
    totals->setColumnStretch(1, 1);
    layout->addLayout(totals);

    auto* sending = new QHBoxLayout;
    auto* CheckBox2 = new QCheckBox(QStringLiteral("헌금확인 메시지 발송"), pane);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setEnabled(false);
    auto* BitBtn5 = new QPushButton(QStringLiteral("전체일괄발송"), pane);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setEnabled(false);
    sending->addWidget(CheckBox2);
    sending->addStretch(1);
    sending->addWidget(BitBtn5);
    layout->addLayout(sending);

    auto* buttons = new QHBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("삭 제"), pane);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("현재 데이타를 삭제합니다."));
    BitBtn4 = new QPushButton(QStringLiteral("Excel"), pane);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn6 = new QPushButton(QStringLiteral("닫 기"), pane);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    for (QPushButton* b : {BitBtn2, BitBtn4, BitBtn6}) {
        b->setMinimumHeight(30);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Refresh and a sort change both reload the entry date's list, leaving any range list shown;
    // range search does its own guarding after checking the dates.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { m_ctx.guarded([this] { RefreshDayList(); }); });
    connect(suiButton5, &QPushButton::clicked, this, [this] { RangeSearch(); });
    connect(RadioGroup1, &RadioGroup::clicked, this, [this] { m_ctx.guarded([this] { RefreshDayList(); }); });
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) { DayListRowClicked(index.row()); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { askAndClose(true); });
    // An empty list first sets the totals, title and column widths before any read.
    showDayList({});
    applyDisplayMode();  // both panes exist now: captions of the starting mode
}

const std::vector<OfferingRow>& TCash_Input::dayListRows() const { return m_dayModel->rows(); }

void TCash_Input::RefreshDayList()
{
    // Clears the selected record, since the rows it could point to are replaced.
    m_ctx.session.SelectedRecID = 0;
    showDayList(OfferingStore(m_ctx.dm()).day(DateTimePicker1->date(), orderOf(RadioGroup1->itemIndex())));
}

void TCash_Input::RangeSearch()
{
    m_ctx.session.SelectedRecID = 0;
    // Only a start after the end is refused; equal dates search one day.
    if (DateTimePicker3->date() > DateTimePicker4->date()) {
        m_ctx.messages().warning(QStringLiteral("조회기간에 오류가 있습니다. 확인 바랍니다."));
        return;
    }
    m_ctx.guarded([this] {
        showRangeList(DateTimePicker3->date(), DateTimePicker4->date(), RadioGroup1->itemIndex());
    });
}

void TCash_Input::showDayList(std::vector<OfferingRow> rows)
{
    // Clearing the range marks the list as a day list, which BitBtn4Click exports from the grid
    // itself.
    m_rangeList.reset();
    m_dayModel->setRows(std::move(rows));
    showDayListTotals();
}

void TCash_Input::showRangeList(const QDate& from, const QDate& to, int order)
{
    // The totals are read for the whole range up front, so sum and count cover rows not yet read
    // into the grid.
    const DayTotals totals = OfferingStore(m_ctx.dm()).rangeTotals(from, to);
    m_rangeList = RangeList{from, to, order};
    // The view reads the next blocks while scrolling, outside any action: a
    // failed read says so and ends the list there.
    auto reader = [this, from, to, order](const std::optional<DayListCursor>& after, int limit) {
        DayListBlock block;
        // A failed read leaves the block empty, which ends the list at that point.
        m_ctx.guarded([&] { block = OfferingStore(m_ctx.dm()).rangeBlock(from, to, orderOf(order), after, limit); });
        return block;
    };
    m_dayModel->setBlockReader(reader, kDayListBlockRows, totals);
    showDayListTotals();
}

void TCash_Input::showDayListTotals()
{
    const DayTotals& totals = m_dayModel->totals();
    Edit3->setText(Formats::boxAmount(totals.sum, m_ctx.session.DollarMode));
    Edit5->setText(QString::number(totals.count));
    Panel18->setText(dayListTitle(totals.count));
    // The last row is current after a load; in a list still being read, the
    // first, since going to its end would read every block.
    const int loaded = m_dayModel->rowCount();
    if (loaded > 0) {
        // Example: a complete list of 30 rows makes row 29 current; a range list still being read
        // makes row 0 current.
        const QModelIndex current = m_dayModel->index(m_dayModel->complete() ? loaded - 1 : 0, 0);
        DBGrid1->setCurrentIndex(current);
        DBGrid1->scrollTo(current);
    }
    // Widths are set after every load, since a new load can reset them.
    DBGrid1->setColumnWidth(0, 65);
    DBGrid1->setColumnWidth(1, 126);
    DBGrid1->setColumnWidth(2, 96);
}

void TCash_Input::moveDayListTo(int perNum, const QString& kind, double cash)
{
    const int row = findSavedOffering(m_dayModel->rows(), perNum, kind, cash);
    // Negative when the saved offering is not among the loaded rows; the current row then stays.
    if (row < 0) return;
    const QModelIndex index = m_dayModel->index(row, 0);
    DBGrid1->setCurrentIndex(index);
    DBGrid1->scrollTo(index);
}

void TCash_Input::BitBtn4Click()
{
    const QString title = QStringLiteral("금일 헌금 목록 | ") + Formats::shortDate(DateTimePicker1->date());
    // A day list, or a range list whose blocks are all read, is exported straight from the grid.
    if (m_dayModel->complete()) {
        m_ctx.guarded([&] { ExportDBGridToExcel(m_ctx, DBGrid1, title, {2}); });  // 헌금액
        return;
    }
    m_ctx.guarded([&] { exportRangeList(title); });
}

// Every row of the range, read block by block; a cancelled export writes nothing.
void TCash_Input::exportRangeList(const QString& title)
{
    // Needs a range list to be shown; only showRangeList leaves the model incomplete.
    const RangeList range = *m_rangeList;
    OfferingStore store(m_ctx.dm());
    // An empty model gives the column headings without rows, marked as in the grid export.
    SheetTable table = sheetFromModel(DayListModel(), true, {2});  // the headings only
    QProgressDialog progress(QStringLiteral("헌금 목록을 내보내는 중입니다."), QStringLiteral("취소"), 0,
                             m_dayModel->totals().count, this);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the export takes longer than half a second.
    progress.setMinimumDuration(500);
    std::optional<DayListCursor> after;
    for (;;) {
        const DayListBlock block = store.rangeBlock(range.from, range.to, orderOf(range.order), after, kExportBlock);
        for (const OfferingRow& r : block.rows) table.rows.push_back(dayListSheetRow(r, m_ctx.session.DollarMode));
        progress.setValue(static_cast<int>(table.rows.size()));
        // Cancelling returns before anything is written.
        if (progress.wasCanceled()) return;
        // A short block is the last; with exactly 10000 rows, a third read returns none and ends
        // the loop.
        if (static_cast<int>(block.rows.size()) < kExportBlock) break;
        after = block.last;
    }
    // Closes the progress dialog before the export writes the file.
    progress.reset();
    ExportTableToExcel(m_ctx, title, table);
}
