#include "offering/DayListPane.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Formats.h"
#include "data/AppContext.h"
#include "data/RowChange.h"
#include "offering/EntryWidgets.h"
#include "widgets/RadioGroup.h"
#include "offering/MemberLookup.h"
#include "offering/OfferingModels.h"
#include "offering/OfferingStore.h"
#include "offering/SelectedOffering.h"
#include "widgets/ExcelExport.h"
#include "widgets/Kit.h"
#include "widgets/PeriodBar.h"
#include "widgets/StepProgress.h"
#include "widgets/Palette.h"

namespace {

// A day total: bold on a light yellow, no focus.
QLineEdit* dayTotalBox(QWidget* parent, QAnyStringView name)
{
    QLineEdit* e = Kit::totalBox(parent, name, 0, Qt::AlignRight | Qt::AlignVCenter);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: %1; font-weight: bold; }").arg(Palette::dayTotalBox));
    return e;
}

DayListOrder orderOf(int index)
{
    return index >= 0 && index <= 2 ? static_cast<DayListOrder>(index) : DayListOrder::None;
}

// An export reads bigger blocks than the grid.
constexpr int kExportBlock = 5000;

}  // namespace

DayListPane::DayListPane(AppContext& ctx, DayListHost& host, QWidget* parent)
    : QFrame(parent), m_ctx(ctx), m_host(host)
{
    build();
    connectActions();
    showDayList({});
    applyDisplayMode();
}

void DayListPane::build()
{
    QVBoxLayout* layout =
        setUpTitledPane(this, QStringLiteral("PanelRight"), QStringLiteral("금 일 헌 금 내 역"), QStringLiteral("Panel18"));
    setFixedWidth(333);
    Panel18 = findChild<QLabel*>(QStringLiteral("Panel18"));

    // Range search, then the sort choice with the refresh button.
    auto* range = new QHBoxLayout;
    range->setSpacing(4);
    SpeedButton1 = Kit::toolButton(this, "SpeedButton1", "↻");
    SpeedButton1->setToolTip(QStringLiteral("새로고침"));
    SpeedButton1->setMinimumSize(30, 30);
    PeriodBar period = PeriodBar::sharingWidth(this, range);
    period.namePickers("DateTimePicker3", "DateTimePicker4");
    DateTimePicker3 = period.from;
    DateTimePicker4 = period.to;
    suiButton5 = Kit::button(this, "suiButton5", "검색", Kit::kPlainButton);
    suiButton5->setFixedWidth(48);
    range->addWidget(suiButton5);
    layout->addLayout(range);

    RadioGroup1 = new RadioGroup(QStringLiteral("정렬방식"),
                                 {QStringLiteral("이름순서"), QStringLiteral("헌금종류"), QStringLiteral("입력순서")}, 3,
                                 this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(RadioGroup1, 1);
    sortRow->addWidget(SpeedButton1, 0, Qt::AlignBottom);
    layout->addLayout(sortRow);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_dayModel = new DayListModel(this);
    DBGrid1->setModel(m_dayModel);
    Kit::makeReadOnly(DBGrid1, {.oneRow = true});
    DBGrid1->setStyleSheet(QStringLiteral(
        "QTableView { selection-background-color: %1; selection-color: black; }").arg(Palette::daySelection));
    layout->addWidget(DBGrid1, 1);

    auto* totals = new QGridLayout;
    Edit3 = dayTotalBox(this, "Edit3");
    Edit5 = dayTotalBox(this, "Edit5");
    m_totalUnit = Kit::label(this, "", "원");
    totals->addWidget(Kit::label(this, "", "금일합계"), 0, 0);
    totals->addWidget(Edit3, 0, 1);
    totals->addWidget(m_totalUnit, 0, 2);
    totals->addWidget(Kit::label(this, "", "입력건수"), 1, 0);
    totals->addWidget(Edit5, 1, 1);
    totals->addWidget(Kit::label(this, "", "건"), 1, 2);
    totals->setColumnStretch(1, 1);
    layout->addLayout(totals);

    auto* sending = new QHBoxLayout;
    QCheckBox* CheckBox2 = Kit::checkBox(this, "CheckBox2", "헌금확인 메시지 발송");
    CheckBox2->setEnabled(false);
    QPushButton* BitBtn5 = Kit::button(this, "BitBtn5", "전체일괄발송", Kit::kPlainButton);
    BitBtn5->setEnabled(false);
    sending->addWidget(CheckBox2);
    sending->addStretch(1);
    sending->addWidget(BitBtn5);
    layout->addLayout(sending);

    auto* buttons = new QHBoxLayout;
    BitBtn2 = Kit::button(this, "BitBtn2", "삭 제", Kit::kPaneButton);
    BitBtn2->setToolTip(QStringLiteral("현재 데이타를 삭제합니다."));
    BitBtn4 = Kit::button(this, "BitBtn4", "Excel", Kit::kPaneButton);
    BitBtn6 = Kit::button(this, "BitBtn6", "닫 기", Kit::kPaneButton);
    for (QPushButton* b : {BitBtn2, BitBtn4, BitBtn6}) buttons->addWidget(b);
    layout->addLayout(buttons);
}

void DayListPane::connectActions()
{
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { m_ctx.guarded([this] { refresh(); }); });
    connect(suiButton5, &QPushButton::clicked, this, [this] { RangeSearch(); });
    connect(RadioGroup1, &RadioGroup::clicked, this, [this] { m_ctx.guarded([this] { refresh(); }); });
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) { DayListRowClicked(index.row()); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { m_host.closeRequested(); });
}

const std::vector<OfferingRow>& DayListPane::rows() const { return m_dayModel->rows(); }

void DayListPane::applySession()
{
    DateTimePicker3->setDate(m_ctx.today());
    DateTimePicker4->setDate(m_ctx.today());
    applyDisplayMode();
}

void DayListPane::applyDisplayMode()
{
    const bool dollar = m_ctx.session.DollarMode;
    m_dayModel->setDollarMode(dollar);
    Edit3->setText(Formats::boxAmount(m_dayModel->totals().sum, dollar));
    m_totalUnit->setVisible(!dollar);  // "$" already names the unit
    DBGrid1->viewport()->update();
}

void DayListPane::refresh()
{
    m_ctx.session.SelectedRecID = 0;
    showDayList(OfferingStore(m_ctx.dm()).day(m_host.entryDate(), orderOf(RadioGroup1->itemIndex())));
}

void DayListPane::RangeSearch()
{
    m_ctx.session.SelectedRecID = 0;
    if (DateTimePicker3->date() > DateTimePicker4->date()) {
        m_ctx.messages().warning(QStringLiteral("조회기간에 오류가 있습니다. 확인 바랍니다."));
        return;
    }
    m_ctx.guarded([this] {
        showRangeList(DateTimePicker3->date(), DateTimePicker4->date(), RadioGroup1->itemIndex());
    });
}

void DayListPane::showDayList(std::vector<OfferingRow> rows)
{
    m_rangeList.reset();
    m_dayModel->setRows(std::move(rows));
    showDayListTotals();
}

void DayListPane::showRangeList(const QDate& from, const QDate& to, int order)
{
    const DayTotals totals = OfferingStore(m_ctx.dm()).rangeTotals(from, to);
    m_rangeList = RangeList{from, to, order};
    // The view reads the rows it shows while scrolling, outside any action: a
    // failed read says so and ends the list there.
    m_dayModel->setSource(OfferingStore(m_ctx.dm()).rangeSource(from, to, orderOf(order),
                                                                [this](const std::function<void()>& read) {
                                                                    m_ctx.guarded(read);
                                                                }),
                          totals);
    showDayListTotals();
}

void DayListPane::showDayListTotals()
{
    const DayTotals& totals = m_dayModel->totals();
    Edit3->setText(Formats::boxAmount(totals.sum, m_ctx.session.DollarMode));
    Edit5->setText(QString::number(totals.count));
    Panel18->setText(dayListTitle(totals.count));
    // The last row is current after a load; in a list still being read, the
    // first, since going to its end would read every block.
    const int loaded = m_dayModel->rowCount();
    if (loaded > 0) {
        const QModelIndex current = m_dayModel->index(m_dayModel->complete() ? loaded - 1 : 0, 0);
        DBGrid1->setCurrentIndex(current);
        DBGrid1->scrollTo(current);
    }
    DBGrid1->setColumnWidth(0, 65);
    DBGrid1->setColumnWidth(1, 126);
    DBGrid1->setColumnWidth(2, 96);
}

void DayListPane::moveTo(int perNum, const QString& kind, double cash)
{
    const int row = findSavedOffering(m_dayModel->rows(), perNum, kind, cash);
    if (row < 0) return;
    const QModelIndex index = m_dayModel->index(row, 0);
    DBGrid1->setCurrentIndex(index);
    DBGrid1->scrollTo(index);
}

void DayListPane::DayListRowClicked(int row)
{
    const OfferingRow* chosen = m_dayModel->rowAt(row);
    if (!chosen) return;
    m_ctx.session.SelectedRecID = chosen->recId;
    m_host.dayRowChosen(*chosen);
}

void DayListPane::BitBtn2Click()
{
    const int recId = confirmedSelectedOffering(m_ctx, {QStringLiteral("삭제할 헌금을 선택하시기 바랍니다."),
                                                        QStringLiteral("해당 헌금을 삭제합니다. 정말 삭제하시겠습니까?"),
                                                        QStringLiteral("삭제가 취소되었습니다.")});
    if (recId == 0) return;
    // A delete that fails keeps the row selected: the list is not read again.
    const auto reload = [this] { refresh(); };
    if (changeRows(m_ctx, [&] { return OfferingStore(m_ctx.dm()).remove(recId); }, reload)) m_ctx.guarded(reload);
}

void DayListPane::BitBtn4Click()
{
    const QString title = QStringLiteral("금일 헌금 목록 | ") + Formats::shortDate(m_host.entryDate());
    if (m_dayModel->complete()) {
        m_ctx.guarded([&] { ExportDBGridToExcel(m_ctx, DBGrid1, title, {2}); });  // 헌금액
        return;
    }
    m_ctx.guarded([&] { exportRangeList(title); });
}

// Every row of the range, read block by block; a cancelled export writes nothing.
void DayListPane::exportRangeList(const QString& title)
{
    const RangeList range = *m_rangeList;
    OfferingStore store(m_ctx.dm());
    SheetTable table = sheetFromModel(DayListModel(), true, {2});  // the headings only
    StepProgress progress(window(), QStringLiteral("헌금 목록을 내보내는 중입니다."), m_dayModel->totals().count);
    bool stopped = false;
    store.readRange(range.from, range.to, orderOf(range.order), kExportBlock, [&](std::vector<OfferingRow>&& rows) {
        for (const OfferingRow& r : rows) table.rows.push_back(dayListSheetRow(r, m_ctx.session.DollarMode));
        stopped = !progress.step(static_cast<int>(table.rows.size()));
        return !stopped;
    });
    if (stopped) return;
    progress.finish();
    ExportTableToExcel(m_ctx, title, table);
}
