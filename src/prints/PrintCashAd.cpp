/*
 * Runs the bulletin offering-list dialog. A condition pane holds the period, the search field
 * (name or kind), the order and a search button. A result pane holds the list grid, a count box
 * and buttons for two previews, Excel export and close. Searching by kind fills m_result through
 * BulletinLists and shows it in the grid. Pressing Enter in the name box only runs the query. Both
 * previews redo the search, write the period and search lines into a shared OfferingSheetLayout,
 * and print m_result. For all offerings, export can instead fill the grid in a horizontal form
 * with one column per kind.
 */
#include "prints/PrintCashAd.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "base/Formats.h"
#include "widgets/RadioGroup.h"
#include "widgets/EnterKey.h"
#include "prints/PrintAdvLayouts.h"
#include "widgets/SearchConditionPane.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "widgets/StepProgress.h"

namespace {

const QColor kFixedCell(0xe8, 0xe8, 0xe8);
const char* const kHorizontalQuestion = "가로형태 내보내기가 가능합니다. 진행하시겠습니까?";


}  // namespace

// Every list shown in the grid goes through this function, so the shaded first column and the
// right-aligned columns stay the same for an empty grid and a filled one.
void showListGrid(QTableWidget* grid, const std::vector<QStringList>& rows, const QList<int>& rightAligned)
{
    Grid::Columns rules;
    rules.right = rightAligned;
    rules.firstColumnShade = kFixedCell;
    Grid::setHeadedRows(grid, rows, rules, 90, 2);
}

TCashPrintForAd::TCashPrintForAd(AppContext& ctx, QWidget* owner) : QDialog(owner), m_ctx(ctx), m_owner(owner)
{
    setObjectName(QStringLiteral("CashPrintForAd"));
    setWindowTitle(QStringLiteral("주보용 헌금 목록"));
    buildUi();
}

void TCashPrintForAd::buildUi()
{
    QWidget* conditions = buildConditionPane();
    SearchConditionPane::placeBeside(this, conditions, buildResultPane(), {760, 560});
}

QWidget* TCashPrintForAd::buildConditionPane()
{
    SearchConditionPane built(this, m_ctx.today(), DateTimePicker1, DateTimePicker2);
    QWidget* pane = built.pane;
    QVBoxLayout* v = built.layout;

    const SearchConditionPane::FieldRow field =
        built.addFieldRow("검색조건", {}, SearchConditionPane::MemberList::None);
    ComboBox6 = field.field;
    NameLabel = field.nameLabel;
    Edit5 = field.name;
    KindLabel = field.kindLabel;
    ComboBox7 = field.kind;

    RadioGroup1 = built.addOrderChoice();

    BitBtn1 = built.addSearchButton();

    CheckBox1 = Kit::checkBox(pane, "CheckBox1", "기록없는 헌금 제외", true);
    CheckBox1->setToolTip(QStringLiteral("가로형태로 내보낼 때 기간 안에 기록이 없는 헌금종류의 열을 뺍니다."));
    v->addWidget(CheckBox1);
    v->addStretch(1);

    connect(ComboBox6, &QComboBox::currentIndexChanged, this, [this] { ComboBox6Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    onEnterKey(Edit5, [this](Qt::KeyboardModifiers) {
        Edit5Enter();
        return true;
    });
    return pane;
}

QWidget* TCashPrintForAd::buildResultPane()
{
    auto* pane = new QWidget(this);
    auto* v = new QVBoxLayout(pane);
    v->setContentsMargins(0, 0, 0, 0);

    v->addWidget(Kit::gridTitle(pane, "GridTitle", "검 색 결 과"));

    AdvStringGrid1 = Kit::resultGrid(pane, "AdvStringGrid1", 2);
    showListGrid(AdvStringGrid1, {});
    v->addWidget(AdvStringGrid1, 1);

    auto* count = new QHBoxLayout;
    Edit2 = new QLineEdit(pane);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit2->setAlignment(Qt::AlignRight);
    Edit2->setMaximumWidth(90);
    count->addStretch(1);
    count->addWidget(new QLabel(QStringLiteral("총 헌금 건수"), pane));
    count->addWidget(Edit2);
    count->addWidget(new QLabel(QStringLiteral("건"), pane));
    v->addLayout(count);

    BitBtn5 = Kit::button(pane, "BitBtn5", "미리보기1", Kit::kListButton);
    BitBtn4 = Kit::button(pane, "BitBtn4", "미리보기2", Kit::kListButton);
    BitBtn2 = Kit::button(pane, "BitBtn2", "Excel 화일로 저장", Kit::kListButton);
    BitBtn3 = Kit::button(pane, "BitBtn3", "닫   기", Kit::kListButton);
    Kit::addButtonRow(v, {BitBtn5, BitBtn4, BitBtn2, BitBtn3}, {});

    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    return pane;
}

void TCashPrintForAd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown it switches back to searching by kind and updates the visible
    // fields to match. The kind list is then reloaded from code row 14.
    ComboBox6->setCurrentIndex(static_cast<int>(OfferingSearch::Field::Kind));
    ComboBox6Change();
    m_ctx.guarded([this] { fillKindBox(); });
}

void TCashPrintForAd::fillKindBox()
{
    // The current choice is remembered before the list is cleared. If the chosen kind is no longer
    // in the list, findText returns -1, max turns it into 0, and the selection falls back to the
    // all-offerings entry inserted at the top.
    const QString chosen = ComboBox7->currentText();
    ComboBox7->clear();
    ComboBox7->addItems(m_ctx.dm().QueryCodeList(14));
    ComboBox7->insertItem(0, QString::fromUtf8(OfferingSearch::kAllOfferings));
    ComboBox7->setCurrentIndex(std::max(0, ComboBox7->findText(chosen)));
    // The drop-down list shows the longest kind name whole.
    const QFontMetrics metrics(ComboBox7->view()->font());
    int widest = 0;
    for (int i = 0; i < ComboBox7->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ComboBox7->itemText(i)));
    // The +8 leaves a little room beside the widest text so it is not clipped at the edge of the
    // list.
    ComboBox7->view()->setMinimumWidth(widest + 8);
}

void TCashPrintForAd::ComboBox6Change()
{
    // Index 0 of the field box means a search by name. Any other index shows the kind box instead.
    const bool byName = ComboBox6->currentIndex() == 0;
    NameLabel->setVisible(byName);
    Edit5->setVisible(byName);
    KindLabel->setVisible(!byName);
    ComboBox7->setVisible(!byName);
    (byName ? static_cast<QWidget*>(Edit5) : ComboBox7)->setFocus();
}

BulletinLists::Request TCashPrintForAd::request() const
{
    BulletinLists::Request r;
    r.first = DateTimePicker1->date();
    r.last = DateTimePicker2->date();
    r.field = ComboBox6->currentIndex() == 0 ? OfferingSearch::Field::Name : OfferingSearch::Field::Kind;
    r.name = Edit5->text();
    r.kind = ComboBox7->currentText();
    // Order choice 1 sorts by amount; any other choice sorts by kind.
    r.order = RadioGroup1->itemIndex() == 1 ? OfferingSearch::KindOrder::ByAmount : OfferingSearch::KindOrder::ByKind;
    return r;
}

bool TCashPrintForAd::checkPeriod()
{
    if (OfferingSearch::periodInOrder(DateTimePicker1->date(), DateTimePicker2->date())) return true;
    m_ctx.messages().warning(QStringLiteral("검색기간을 정확하게 입력하십시요"));
    return false;
}

bool TCashPrintForAd::runListQuery()
{
    if (!checkPeriod()) return false;
    m_result = BulletinLists::bulletinNames(m_ctx.dm(), request());
    // The count box shows the number of rows the query returned, including zero. The grid is not
    // changed here.
    Edit2->setText(QString::number(m_result.size()));
    return true;
}

void TCashPrintForAd::search()
{
    // The grid is cleared first, so a refused or empty search leaves no rows from an earlier
    // search behind.
    showListGrid(AdvStringGrid1, {});
    // A grid search runs only by kind. Searching by name goes through Enter in the name box
    // instead.
    if (ComboBox6->currentIndex() != static_cast<int>(OfferingSearch::Field::Kind)) {
        m_ctx.messages().warning(QStringLiteral("검색조건을 헌금종류으로 설정하십시요."));
        return;
    }
    if (!runListQuery() || m_result.empty()) return;
    showListGrid(AdvStringGrid1, BulletinLists::bulletinGridRows(ComboBox7->currentText(), m_result));
}

void TCashPrintForAd::BitBtn1Click()
{
    m_ctx.guarded([this] { search(); });
}

void TCashPrintForAd::Edit5Enter()
{
    m_ctx.guarded([this] { runListQuery(); });
}

void TCashPrintForAd::preview(OfferingSheetLayout& layout)
{
    m_ctx.guarded([&] {
        // The search runs again before previewing, so the grid and m_result match the current
        // conditions whenever the field is set to kind.
        search();
        layout.setPeriodLine(QStringLiteral("검색기간 : ") + Formats::shortDate(DateTimePicker1->date()) +
                             QStringLiteral(" ~ ") + Formats::shortDate(DateTimePicker2->date()));
        const bool byName = ComboBox6->currentIndex() == 0;
        // The search line shows the typed name or the chosen kind, depending on which field is
        // active.
        layout.setSearchLine(QStringLiteral("헌금종류 : ") + (byName ? Edit5->text() : ComboBox7->currentText()));
        // The rows of the last list query, which for a name is the one run by Enter.
        layout.preview(BulletinLists::bulletinReportRows(m_result), this);
    });
}

void TCashPrintForAd::BitBtn5Click()
{
    // The first preview prints the names in four columns.
    preview(*OfferingSheetLayout::shared<TfrmPrintAdv_Sel>(m_ctx, m_owner, this));
}

void TCashPrintForAd::BitBtn4Click()
{
    // The second preview prints the names in four columns grouped by kind, with a count under each
    // kind.
    preview(*OfferingSheetLayout::shared<TfrmPrintAdv_Sel2>(m_ctx, m_owner, this));
}

// The returned function keeps a reference to progress, so it must not be called after that
// StepProgress is gone. buildHorizontalForm uses it only within its own scope.
BulletinLists::ReadProgress readingSteps(StepProgress& progress)
{
    return [&progress](std::size_t read) {
        return progress.step(0, QStringLiteral("헌금 목록을 읽는 중입니다. (%L1건)").arg(read));
    };
}

bool TCashPrintForAd::buildHorizontalForm()
{
    // As in search, the grid is cleared before any check, so a failed build leaves it empty.
    showListGrid(AdvStringGrid1, {});
    if (!checkPeriod()) return false;
    StepProgress progress(this, QStringLiteral("헌금 목록을 읽는 중입니다."));
    const auto kinds = BulletinLists::rowsPerKind(m_ctx.dm(), m_ctx.dm().QueryCodeList(14), DateTimePicker1->date(),
                                                  DateTimePicker2->date(), true, readingSteps(progress));
    // When rowsPerKind gives no value, the function returns before finish and the grid stays
    // empty.
    if (!kinds) return false;
    progress.finish();
    // The checkbox means "exclude kinds without records", so its negation is what gets passed to
    // horizontalNames.
    showListGrid(AdvStringGrid1, BulletinLists::horizontalNames(*kinds, !CheckBox1->isChecked()));
    return true;
}

void TCashPrintForAd::BitBtn2Click()
{
    m_ctx.guarded([this] {
        // The question is asked only when all offerings are chosen. Answering no exports the grid
        // as it stands. Answering yes exports the horizontal form, and if that build fails nothing
        // is exported.
        if (ComboBox7->currentText() == QString::fromUtf8(OfferingSearch::kAllOfferings) &&
            m_ctx.messages().askYesNo(MsgIcon::Warning, QString::fromUtf8(kHorizontalQuestion)) &&
            !buildHorizontalForm())
            return;
        ExportGridToExcel(m_ctx, AdvStringGrid1,
                          OfferingSearch::excelTitle(ComboBox7->currentText(), DateTimePicker1->date(),
                                                     DateTimePicker2->date()));
    });
}
