#include "admin/Unit_SetEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/FormKit.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "base/FiscalPeriod.h"
#include "data/RowChange.h"
#include "expense/UnitInoutAccountEdit.h"
#include "expense/UnitOutGroupAdd.h"

using namespace FiscalSettings;

namespace {

const char* const kPeriodMask = "9999/99 ~ 9999/99;_";
const char* const kChooseEarlier = "이전 회기기간을 선택하시기 바랍니다.";
const char* const kCommonNoEdit = "공통코드는 수정할 수 없습니다.";
const char* const kCommonNoDelete = "공통코드는 삭제할 수 없습니다.";
const char* const kAskDelete = "해당 항목을 삭제합니다. 정말 삭제하시겠습니까?";
const char* const kCancelled = "삭제가 취소되었습니다.";
const QString kOutCode = QStringLiteral("OutCode");
const QString kIsCommon = QStringLiteral("ISCommon");

QLabel* note(QWidget* parent, const QString& name, const QString& text)
{
    QLabel* l = FormKit::label(parent, name, text);
    l->setStyleSheet(QStringLiteral("color: #1b4f9c;"));
    l->setWordWrap(true);
    return l;
}

// Shared ('common') rows are shown muted: they can be used but not changed.
void muteSharedRow(QTableWidget* grid, int row)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (QTableWidgetItem* item = grid->item(row, c)) {
            item->setForeground(QColor(0x70, 0x70, 0x70));
            item->setToolTip(QStringLiteral("공통계정"));
        }
    }
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> widgets, bool stretchFirst = true)
{
    auto* row = new QHBoxLayout;
    if (stretchFirst) row->addStretch(1);
    for (QWidget* w : widgets) row->addWidget(w);
    return row;
}

}  // namespace

TfrmSetEnv::TfrmSetEnv(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmSetEnv"));
    setWindowTitle(QStringLiteral("재정환경설정"));
    setModal(true);
    setFixedSize(640, 440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    const std::pair<const char*, void (TfrmSetEnv::*)(QWidget*)> tabs[] = {
        {"회기년도설정", &TfrmSetEnv::buildFiscalTab},
        {"헌금항목설정", &TfrmSetEnv::buildKindsTab},
        {"예산설정", &TfrmSetEnv::buildBudgetTab},
        {"지출계정[항](그룹)설정", &TfrmSetEnv::buildGroupsTab},
        {"지출계정[목]설정", &TfrmSetEnv::buildAccountsTab},
    };
    int n = 0;
    for (const auto& [caption, build] : tabs) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(++n));
        (this->*build)(page);
        PageControl1->addTab(page, QString::fromUtf8(caption));
    }
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (isVisible()) loadTab(index);
    });
}

QPushButton* TfrmSetEnv::closeButton(QWidget* page, const QString& name)
{
    QPushButton* b = FormKit::button(page, name, QStringLiteral("닫기"));
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
    return b;
}

// ---------------------------------------------------------------- building

void TfrmSetEnv::buildFiscalTab(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(16, 14, 16, 10);
    lbWelcome = FormKit::label(page, QStringLiteral("lbWelcome"),
                               QStringLiteral("회기년도를 설정하십시요.\n회기년도는 해당 년도를 입력하시면 됩니다."));
    lbWelcome->setStyleSheet(QStringLiteral("font-weight: bold; color: #1b4f9c;"));
    v->addWidget(lbWelcome);

    auto* periodBox = new QGroupBox(page);
    auto* pg = new QGridLayout(periodBox);
    Edit5 = FormKit::edit(periodBox, QStringLiteral("Edit5"));
    Edit5->setMinimumWidth(170);
    BitBtn12 = FormKit::button(periodBox, QStringLiteral("BitBtn12"), QStringLiteral("설정저장"), 90);
    pg->addWidget(FormKit::label(periodBox, QStringLiteral("Label4"), QStringLiteral("회기년도 기간설정")), 0, 0);
    pg->addWidget(Edit5, 0, 1);
    pg->addWidget(BitBtn12, 0, 2);
    pg->setColumnStretch(3, 1);
    v->addWidget(periodBox);

    auto* pastBox = new QGroupBox(page);
    auto* hg = new QGridLayout(pastBox);
    MaskEdit1 = FormKit::edit(pastBox, QStringLiteral("MaskEdit1"));
    MaskEdit1->setReadOnly(true);
    MaskEdit1->setMinimumWidth(170);
    ComboBox1 = new QComboBox(pastBox);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox2 = new QComboBox(pastBox);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    BitBtn15 = FormKit::button(pastBox, QStringLiteral("BitBtn15"), QStringLiteral("[헌금]과거 이력을 현 회기기간 적용"));
    BitBtn18 = FormKit::button(pastBox, QStringLiteral("BitBtn18"), QStringLiteral("[지출]과거 이력을 현 회기기간 적용"));
    hg->addWidget(FormKit::label(pastBox, QStringLiteral("Label5"), QStringLiteral("과거 이력 불러오기")), 0, 0);
    hg->addWidget(MaskEdit1, 0, 1);
    hg->addWidget(ComboBox1, 1, 1);
    hg->addWidget(BitBtn15, 1, 2);
    hg->addWidget(ComboBox2, 2, 1);
    hg->addWidget(BitBtn18, 2, 2);
    hg->setColumnStretch(1, 1);
    v->addWidget(pastBox);
    v->addStretch(1);
    v->addLayout(buttonRow({closeButton(page, QStringLiteral("BitBtn13"))}));

    setPeriodMask(Edit5, true);
    setPeriodMask(MaskEdit1, true);
    connect(BitBtn12, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn12Click);
    connect(BitBtn15, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn15Click);
    connect(BitBtn18, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn18Click);
}

void TfrmSetEnv::buildKindsTab(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(16, 14, 16, 10);
    auto* title = FormKit::label(page, QStringLiteral("Label3"),
                                 QStringLiteral("헌금 목록을 설정하십시요\n- 별도관리는 개인 집계에는 포함되고 결산 관련 "
                                                "통계에서는 제외됩니다."));
    title->setStyleSheet(QStringLiteral("color: #1b4f9c;"));
    title->setWordWrap(true);
    v->addWidget(title);

    auto* h = new QHBoxLayout;
    auto* inputs = new QVBoxLayout;
    Edit1 = FormKit::edit(page, QStringLiteral("Edit1"));
    Edit1->setPlaceholderText(QStringLiteral("헌금명"));
    CheckBox3 = new QCheckBox(QStringLiteral("별도관리(통계에서 제외)"), page);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    auto* add = FormKit::button(page, QStringLiteral("BitBtn11"), QStringLiteral("등록"));
    auto* del = FormKit::button(page, QStringLiteral("BitBtn10"), QStringLiteral("삭제"));
    inputs->addWidget(Edit1);
    inputs->addWidget(CheckBox3);
    inputs->addLayout(buttonRow({add, del}, false));
    inputs->addStretch(1);
    h->addLayout(inputs, 1);

    DBGrid8 = new QTableWidget(page);
    DBGrid8->setObjectName(QStringLiteral("DBGrid8"));
    FormKit::setupGrid(DBGrid8, {QStringLiteral("헌금 목록")});
    DBGrid8->setColumnWidth(0, 185);
    DBGrid8->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid8->setFixedWidth(185 + 2 * DBGrid8->frameWidth() + 18);
    h->addWidget(DBGrid8);
    v->addLayout(h, 1);
    v->addLayout(buttonRow({closeButton(page, QStringLiteral("BitBtn9"))}));

    connect(add, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn11Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmSetEnv::BitBtn11Click);
    connect(del, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn10Click);
    connect(DBGrid8, &QTableWidget::cellClicked, this, [this](int row) { DBGrid8CellClick(row); });
}

void TfrmSetEnv::buildBudgetTab(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(16, 14, 16, 10);
    v->addWidget(note(page, QStringLiteral("Label1"),
                      QStringLiteral("예산을 설정하십시요\n예산 설정은 회기년도 내 예산으로 사용됩니다.")));
    RxDBGrid1 = new QTableWidget(page);
    RxDBGrid1->setObjectName(QStringLiteral("RxDBGrid1"));
    FormKit::setupGrid(RxDBGrid1, {QStringLiteral("헌금명"), QStringLiteral("예산금액")});
    RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    RxDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    RxDBGrid1->setColumnWidth(0, 220);
    RxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(RxDBGrid1, 1);
    auto* save = FormKit::button(page, QStringLiteral("BitBtn17"), QStringLiteral("회기년도 이력으로 저장"), 160);
    v->addLayout(buttonRow({save, closeButton(page, QStringLiteral("BitBtn14"))}));

    connect(save, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn17Click);
    connect(RxDBGrid1, &QTableWidget::cellChanged, this, &TfrmSetEnv::budgetCellChanged);
    connect(RxDBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (previousRow >= 0 && previousRow != row) postBudgetRow(previousRow);
    });
}

void TfrmSetEnv::buildGroupsTab(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(16, 14, 16, 10);
    v->addWidget(note(page, QStringLiteral("Label2"),
                      QStringLiteral("지출예산계정을 설정할 수 있습니다.\n지출예산계정은 지출항목설정 시 지출그룹으로 "
                                     "적용되며\n예산 설정 시 기준이 되는 예산 항목이 됩니다.")));
    DBAdvStringGrid2 = new QTableWidget(page);
    DBAdvStringGrid2->setObjectName(QStringLiteral("DBAdvStringGrid2"));
    FormKit::setupGrid(DBAdvStringGrid2, AccountChart::groupHeader());
    DBAdvStringGrid2->setColumnWidth(0, 80);
    DBAdvStringGrid2->setColumnWidth(1, 200);
    DBAdvStringGrid2->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(DBAdvStringGrid2, 1);
    CheckBox2 = new QCheckBox(QStringLiteral("공통계정 포함"), page);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    auto* excel = FormKit::button(page, QStringLiteral("BitBtn16"), QStringLiteral("Excel저장"));
    auto* add = FormKit::button(page, QStringLiteral("BitBtn5"), QStringLiteral("등록"));
    auto* edit = FormKit::button(page, QStringLiteral("BitBtn6"), QStringLiteral("수정"));
    auto* del = FormKit::button(page, QStringLiteral("BitBtn7"), QStringLiteral("삭제"));
    auto* row = buttonRow({excel, add, edit, del, closeButton(page, QStringLiteral("BitBtn8"))});
    row->insertWidget(0, CheckBox2);
    v->addLayout(row);

    connect(CheckBox2, &QCheckBox::clicked, this, &TfrmSetEnv::includeCommonClicked);
    connect(excel, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn16Click);
    connect(add, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn5Click);
    connect(edit, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn6Click);
    connect(del, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn7Click);
}

void TfrmSetEnv::buildAccountsTab(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(16, 14, 16, 10);
    DBAdvStringGrid1 = new QTableWidget(page);
    DBAdvStringGrid1->setObjectName(QStringLiteral("DBAdvStringGrid1"));
    FormKit::setupGrid(DBAdvStringGrid1, AccountChart::accountHeader());
    const int widths[] = {60, 100, 130, 80, 95, 70};
    for (int c = 0; c < 6; ++c) DBAdvStringGrid1->setColumnWidth(c, widths[c]);
    DBAdvStringGrid1->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(DBAdvStringGrid1, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("공통계정 포함"), page);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    auto* excel = FormKit::button(page, QStringLiteral("BitBtn4"), QStringLiteral("Excel저장"));
    auto* add = FormKit::button(page, QStringLiteral("BitBtn1"), QStringLiteral("등록"));
    auto* edit = FormKit::button(page, QStringLiteral("BitBtn2"), QStringLiteral("수정"));
    auto* del = FormKit::button(page, QStringLiteral("BitBtn3"), QStringLiteral("삭제"));
    auto* row = buttonRow({excel, add, edit, del, closeButton(page, QStringLiteral("Button6"))});
    row->insertWidget(0, CheckBox1);
    v->addLayout(row);

    connect(CheckBox1, &QCheckBox::clicked, this, &TfrmSetEnv::includeCommonClicked);
    connect(excel, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn4Click);
    connect(add, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn1Click);
    connect(edit, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn2Click);
    connect(del, &QPushButton::clicked, this, &TfrmSetEnv::BitBtn3Click);
    // A click on the heading of 그룹명 groups the rows by it; a click elsewhere ungroups.
    connect(DBAdvStringGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { setAccountGrouping(column == 1); });
    connect(DBAdvStringGrid1, &QTableWidget::cellClicked, this, [this](int, int column) {
        if (column != 1 && m_grouped) setAccountGrouping(false);
    });
}

// ---------------------------------------------------------------- showing and closing

void TfrmSetEnv::selectTab(int tab)
{
    PageControl1->setCurrentIndex(tab == GroupsTab || tab == AccountsTab ? tab : FiscalTab);
}

void TfrmSetEnv::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfrmSetEnv::FormShow()
{
    // The main window keeps this window between openings: every showing starts afresh.
    m_bEditValue = false;
    m_pendingRows.clear();
    m_grouped = false;
    sPrevPeriod.clear();
    Edit1->clear();
    CheckBox3->setChecked(false);
    for (QCheckBox* box : {CheckBox1, CheckBox2}) {
        const QSignalBlocker block(box);
        box->setChecked(m_ctx.session.IncludeCommonAccounts);
    }
    m_ctx.guarded([this] {
        const QString period = m_ctx.dm().ReadCodeValue(kFiscalPeriodCode);
        // A stored period is edited as plain text; without one the mask guides the typing.
        setPeriodMask(Edit5, period.isEmpty());
        setPeriodMask(MaskEdit1, period.isEmpty());
        Edit5->setText(period);
        MaskEdit1->clear();
        ComboBox1->clear();
        ComboBox1->addItems(budgetTerms(m_ctx.dm(), kIncomeBudget));
        ComboBox1->setCurrentIndex(-1);
        ComboBox2->clear();
        ComboBox2->addItems(budgetTerms(m_ctx.dm(), kExpenseBudget));
        ComboBox2->setCurrentIndex(-1);
    });
    loadTab(PageControl1->currentIndex());
}

void TfrmSetEnv::loadTab(int index)
{
    switch (index) {
    case KindsTab: LoadKindList(kOfferingKindCode); break;
    case BudgetTab: LoadBudgetGrid(); break;
    case GroupsTab: LoadGroupList(); break;
    case AccountsTab: LoadAccountList(); break;
    default: break;
    }
}

void TfrmSetEnv::done(int result)
{
    if (!m_pendingRows.isEmpty() && m_bEditValue) askToPostPendingBudget();
    m_pendingRows.clear();
    m_ctx.session.IncludeCommonAccounts = CheckBox1->isChecked();
    QDialog::done(result);
}

// ---------------------------------------------------------------- tab 0

void TfrmSetEnv::setPeriodMask(QLineEdit* edit, bool masked)
{
    edit->setInputMask(masked ? QString::fromLatin1(kPeriodMask) : QString());
}

QString TfrmSetEnv::periodText(QLineEdit* edit) const
{
    if (edit->inputMask().isEmpty()) return edit->text();
    // The masked text keeps its fixed positions: unfilled places read as blanks.
    QString text = edit->displayText();
    text.replace(u'_', u' ');
    return text;
}

void TfrmSetEnv::BitBtn12Click()
{
    m_ctx.guarded([this] {
        const bool inserted = SaveCodeValue(m_ctx.dm(), kFiscalPeriodCode, periodText(Edit5));
        m_ctx.messages().information(inserted ? QStringLiteral("저장이 완료되었습니다.")
                                              : QStringLiteral("변경이 완료되었습니다."));
    });
}

void TfrmSetEnv::BitBtn15Click() { carryOver(ComboBox1, kIncomeBudget); }
void TfrmSetEnv::BitBtn18Click() { carryOver(ComboBox2, kExpenseBudget); }

void TfrmSetEnv::carryOver(QComboBox* source, int budgetCodeId)
{
    if (source->currentText().isEmpty()) {
        m_ctx.messages().warning(QString::fromUtf8(kChooseEarlier));
        return;
    }
    MaskEdit1->setText(source->currentText());
    sPrevPeriod = periodText(MaskEdit1);
    const QString current = periodText(Edit5);
    // Lines are only ever written under a period that the readers can use.
    if (!fiscalBounds(current)) {
        m_ctx.messages().warning(QString::fromUtf8(kFiscalPeriodMissing));
        return;
    }
    m_ctx.guarded([&] {
        const std::vector<BudgetLine> lines = readBudgetLines(m_ctx.dm(), budgetCodeId, sPrevPeriod);
        if (lines.empty()) return;
        const bool income = budgetCodeId == kIncomeBudget;
        const QString question =
            income ? QStringLiteral("회기기간(%1)의 수입예산설정값이 존재합니다. 현재 회기로 덮어쓰기하시겠습니까?")
                   : QStringLiteral("회기기간(%1)의 지출예산설정값이 존재합니다. 현재 회기 설정값으로 "
                                    "덮어쓰기하시겠습니까?");
        if (!m_ctx.messages().askYesNo(MsgIcon::Warning, question.arg(sPrevPeriod))) return;
        replaceBudgetLines(m_ctx.dm(), budgetCodeId, current, lines);
        m_ctx.messages().information(income ? QStringLiteral("수입예산 불러오기가 완료되었습니다.")
                                            : QStringLiteral("지출예산 불러오기가 완료되었습니다."));
    });
}

// ---------------------------------------------------------------- tab 1

void TfrmSetEnv::LoadKindList(int codeId)
{
    m_kinds.clear();
    m_ctx.guarded([&] { m_kinds = loadKinds(m_ctx.dm(), codeId); });
    DBGrid8->clearContents();
    DBGrid8->setRowCount(static_cast<int>(m_kinds.size()));
    for (int r = 0; r < static_cast<int>(m_kinds.size()); ++r) FormKit::setRowTexts(DBGrid8, r, {m_kinds[r].name}, {0});
}

void TfrmSetEnv::BitBtn11Click()
{
    const bool ok = m_ctx.guarded([this] { addKind(m_ctx.dm(), Edit1->text(), CheckBox3->isChecked()); });
    if (!ok) return;
    Edit1->clear();
    CheckBox3->setChecked(false);
    LoadKindList(kOfferingKindCode);
}

void TfrmSetEnv::DBGrid8CellClick(int row)
{
    if (row < 0 || row >= static_cast<int>(m_kinds.size())) return;
    Edit1->setText(m_kinds[row].name);
    CheckBox3->setChecked(m_kinds[row].separate());
}

void TfrmSetEnv::BitBtn10Click()
{
    const int row = DBGrid8->currentRow();
    if (row < 0 || row >= static_cast<int>(m_kinds.size())) return;
    if (!m_ctx.messages().askYesNo(MsgIcon::Information, QStringLiteral("정말 해당 항목을 삭제하시겠습니까?"))) {
        m_ctx.messages().plain(QString::fromUtf8(kCancelled), QStringLiteral("삭제 취소"));
        return;
    }
    if (m_ctx.guarded([&] { deleteKind(m_ctx.dm(), m_kinds[row].recId); })) LoadKindList(kOfferingKindCode);
}

// ---------------------------------------------------------------- tab 2

void TfrmSetEnv::LoadBudgetGrid()
{
    // Edits still open are written first, as when the cursor leaves their row.
    for (int row : m_pendingRows.values()) postBudgetRow(row);
    m_pendingRows.clear();
    m_budgetKinds.clear();
    m_ctx.guarded([this] { m_budgetKinds = loadKinds(m_ctx.dm()); });
    m_rendering = true;
    RxDBGrid1->clearContents();
    RxDBGrid1->setRowCount(static_cast<int>(m_budgetKinds.size()));
    for (int r = 0; r < static_cast<int>(m_budgetKinds.size()); ++r) {
        auto* name = new QTableWidgetItem(m_budgetKinds[r].name);
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        name->setTextAlignment(Qt::AlignCenter);
        RxDBGrid1->setItem(r, 0, name);
        auto* amount = new QTableWidgetItem;
        amount->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        RxDBGrid1->setItem(r, 1, amount);
        renderBudgetRow(r);
    }
    m_rendering = false;
}

void TfrmSetEnv::renderBudgetRow(int row)
{
    const bool was = m_rendering;
    m_rendering = true;
    RxDBGrid1->item(row, 1)->setText(kindBudgetText(m_budgetKinds[row].level));
    m_rendering = was;
}

void TfrmSetEnv::budgetCellChanged(int row, int column)
{
    if (m_rendering || column != 1) return;
    m_bEditValue = true;
    m_pendingRows.insert(row);
}

void TfrmSetEnv::postBudgetRow(int row)
{
    if (!m_pendingRows.contains(row) || row >= static_cast<int>(m_budgetKinds.size())) return;
    m_pendingRows.remove(row);
    Kind& kind = m_budgetKinds[row];
    const std::optional<double> amount = parseBudgetCell(RxDBGrid1->item(row, 1)->text());
    if (!amount) {
        m_ctx.messages().warning(notANumberMessage(kind.name, RxDBGrid1->item(row, 1)->text()));
    } else if (m_ctx.guarded([&] { setKindBudget(m_ctx.dm(), kind.recId, *amount); })) {
        kind.level = *amount;
    }
    renderBudgetRow(row);
}

bool TfrmSetEnv::askToPostPendingBudget()
{
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning,
                                   QStringLiteral("수정된 정보가 적용되지 않았습니다. 데이터베이스에 적용하겠습니까?")))
        return false;
    for (int row : m_pendingRows.values()) postBudgetRow(row);
    return true;
}

void TfrmSetEnv::BitBtn17Click()
{
    m_ctx.guarded([this] {
        const QString term = m_ctx.dm().ReadCodeValue(kFiscalPeriodCode);
        if (!fiscalBounds(term)) {
            m_ctx.messages().warning(QString::fromUtf8(kFiscalPeriodMissing));
            return;
        }
        std::vector<KindBudgetCell> cells;
        for (int r = 0; r < static_cast<int>(m_budgetKinds.size()); ++r)
            cells.push_back({m_budgetKinds[r].recId, m_budgetKinds[r].name, RxDBGrid1->item(r, 1)->text(),
                             m_pendingRows.contains(r)});
        const QString problem = checkBudgetCells(cells);
        if (!problem.isEmpty()) {
            m_ctx.messages().warning(problem);
            return;
        }
        saveIncomeBudget(m_ctx.dm(), term, cells);
        for (int row : m_pendingRows.values()) {
            m_budgetKinds[row].level = *parseBudgetCell(cells[row].text);
            renderBudgetRow(row);
        }
        m_pendingRows.clear();
        m_ctx.messages().warning(QStringLiteral("정상적으로 수입예산이 저장되었습니다."));
    });
}

// ---------------------------------------------------------------- common accounts

void TfrmSetEnv::includeCommonClicked(bool checked)
{
    m_ctx.settings.writeFlag(kOutCode, kIsCommon, checked);
    // Read back: what the file holds is what the program uses.
    m_ctx.session.IncludeCommonAccounts = m_ctx.settings.readFlag(kOutCode, kIsCommon, QStringLiteral("TRUE"), true);
    for (QCheckBox* box : {CheckBox1, CheckBox2}) {
        const QSignalBlocker block(box);
        box->setChecked(m_ctx.session.IncludeCommonAccounts);
    }
    LoadAccountList();
    LoadGroupList();
}

// ---------------------------------------------------------------- tab 3

void TfrmSetEnv::LoadGroupList()
{
    m_groups.clear();
    m_ctx.guarded([this] { m_groups = AccountChart::loadGroups(m_ctx.dm(), CheckBox2->isChecked()); });
    DBAdvStringGrid2->clearContents();
    DBAdvStringGrid2->setRowCount(static_cast<int>(m_groups.size()));
    for (int r = 0; r < static_cast<int>(m_groups.size()); ++r) {
        FormKit::setRowTexts(DBAdvStringGrid2, r, AccountChart::groupCells(m_groups[r]));
        if (m_groups[r].isCommon()) muteSharedRow(DBAdvStringGrid2, r);
    }
}

const AccountChart::Group* TfrmSetEnv::selectedGroup() const
{
    const int row = DBAdvStringGrid2->currentRow();
    return row >= 0 && row < static_cast<int>(m_groups.size()) ? &m_groups[row] : nullptr;
}

void TfrmSetEnv::BitBtn5Click()
{
    TFrmOutGroupAdd dialog(m_ctx, this);
    dialog.setAddMode();
    dialog.exec();
    LoadGroupList();
}

void TfrmSetEnv::BitBtn6Click()
{
    const AccountChart::Group* group = selectedGroup();
    if (!group) return;
    if (group->isCommon()) {
        m_ctx.messages().warning(QString::fromUtf8(kCommonNoEdit));
        return;
    }
    m_ctx.messages().information(QStringLiteral("예산 금액 변경은 예산관리(지출지부)에서 가능합니다."));
    TFrmOutGroupAdd dialog(m_ctx, this);
    dialog.setEditMode(*group);
    dialog.exec();
    LoadGroupList();
}

void TfrmSetEnv::BitBtn7Click()
{
    const AccountChart::Group* group = selectedGroup();
    if (!group) return;
    if (group->isCommon()) {
        m_ctx.messages().warning(QString::fromUtf8(kCommonNoDelete));
        return;
    }
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning, QString::fromUtf8(kAskDelete))) {
        m_ctx.messages().warning(QString::fromUtf8(kCancelled));
        return;
    }
    const AccountChart::Group chosen = *group;
    if (!changeRows(m_ctx, [&] { return AccountChart::deleteGroup(m_ctx.dm(), chosen.code, chosen.name); },
                    [this] { LoadGroupList(); }))
        return;
    m_ctx.messages().information(QStringLiteral("삭제되었습니다."));
    LoadGroupList();
}

void TfrmSetEnv::BitBtn16Click()
{
    m_lastExport = SaveGridToExcel(m_ctx, this, *DBAdvStringGrid2->model(), QStringLiteral("지출계정(항)그룹"));
}

// ---------------------------------------------------------------- tab 4

void TfrmSetEnv::LoadAccountList()
{
    m_accounts.clear();
    m_ctx.guarded([this] { m_accounts = AccountChart::loadAccounts(m_ctx.dm(), CheckBox1->isChecked()); });
    renderAccounts();
}

void TfrmSetEnv::setAccountGrouping(bool grouped)
{
    if (grouped == m_grouped) return;
    const AccountChart::Account* current = selectedAccount();
    const QString keep = current ? current->alias + u'\x1f' + current->churchcode : QString();
    m_grouped = grouped;
    renderAccounts();
    for (int r = 0; r < static_cast<int>(m_rowAccount.size()); ++r) {
        const int i = m_rowAccount[r];
        if (i >= 0 && m_accounts[i].alias + u'\x1f' + m_accounts[i].churchcode == keep) {
            DBAdvStringGrid1->selectRow(r);
            break;
        }
    }
}

void TfrmSetEnv::renderAccounts()
{
    std::vector<int> order(m_accounts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    if (m_grouped)
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return m_accounts[a].groupName < m_accounts[b].groupName; });

    m_rowAccount.clear();
    QTableWidget* grid = DBAdvStringGrid1;
    grid->clearSpans();
    grid->clearContents();
    grid->setRowCount(0);
    QFont bold = grid->font();
    bold.setBold(true);
    QString heading;
    bool first = true;
    for (int i : order) {
        const AccountChart::Account& a = m_accounts[i];
        if (m_grouped && (first || a.groupName != heading)) {
            heading = a.groupName;
            first = false;
            const int r = grid->rowCount();
            grid->insertRow(r);
            auto* item = new QTableWidgetItem(heading);
            item->setFlags(Qt::ItemIsEnabled);
            item->setFont(bold);
            item->setBackground(QColor(0xdd, 0xe6, 0xf3));
            grid->setItem(r, 0, item);
            grid->setSpan(r, 0, 1, grid->columnCount());
            m_rowAccount.push_back(-1);
        }
        const int r = grid->rowCount();
        grid->insertRow(r);
        FormKit::setRowTexts(grid, r, AccountChart::accountCells(a), {3, 4, 5});
        if (a.isCommon()) muteSharedRow(grid, r);
        m_rowAccount.push_back(i);
    }
}

const AccountChart::Account* TfrmSetEnv::selectedAccount() const
{
    const int row = DBAdvStringGrid1->currentRow();
    if (row < 0 || row >= static_cast<int>(m_rowAccount.size()) || m_rowAccount[row] < 0) return nullptr;
    return &m_accounts[static_cast<size_t>(m_rowAccount[row])];
}

void TfrmSetEnv::BitBtn1Click()
{
    TFrmInoutAccountEdit dialog(m_ctx, this);
    dialog.setAddMode();
    dialog.exec();
    LoadAccountList();
}

void TfrmSetEnv::BitBtn2Click()
{
    const AccountChart::Account* account = selectedAccount();
    if (!account) return;
    TFrmInoutAccountEdit dialog(m_ctx, this);
    dialog.setEditMode(*account);
    dialog.exec();
    LoadAccountList();
}

void TfrmSetEnv::BitBtn3Click()
{
    const AccountChart::Account* account = selectedAccount();
    if (!account) return;
    if (account->isCommon()) {
        m_ctx.messages().warning(QString::fromUtf8(kCommonNoDelete));
        return;
    }
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning, QString::fromUtf8(kAskDelete))) {
        m_ctx.messages().warning(QString::fromUtf8(kCancelled));
        return;
    }
    const QString alias = account->alias;
    const auto reload = [this] { LoadAccountList(); };
    if (changeRows(m_ctx, [&] { return AccountChart::deleteAccount(m_ctx.dm(), alias); }, reload)) reload();
}

void TfrmSetEnv::BitBtn4Click()
{
    m_lastExport = SaveGridToExcel(m_ctx, this, *DBAdvStringGrid1->model(), QStringLiteral("지출계정(목)"));
}
