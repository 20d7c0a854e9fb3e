/*
 * Runs the pledge window: a read-only grid of pledges on the left, fed by PledgeListModel, and a
 * tabbed pane on the right for entering one pledge and showing its statistics. The constructor
 * builds the widgets and then the Enter-key chain. Each show requested by the program applies the
 * dollar mode, clears the inputs, and reloads both the list and the pledge kinds. Clicking a grid
 * row stores that pledge's record number in m_editRecNo, which switches BitBtn6Click from insert
 * to update; ClearPledgeInputs switches back. Database work runs inside m_ctx.guarded or
 * changeRows, and a successful change ends with OpenPledgeList, which keeps the cursor on the same
 * pledge.
 */
#include "budget/UnitDecisionContri.h"

#include <algorithm>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "base/Formats.h"
#include "data/RowChange.h"
#include "widgets/EnterKey.h"
#include "offering/MemberLookup.h"
#include "offering/SearchedListUnit.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/Palette.h"
#include "base/QuietLog.h"

using namespace Pledges;

namespace {

// Column order shared by the model's fields, the header roles and the widths; index 3 is the
// amount column named by kExtColumn.
const char* const kHeadings[] = {"교인성명", "헌금종류", "작정기간", "작정금액"};
const char* const kFields[] = {"name", "termrecord", "term", "Ext"};
// Design widths in pixels; buildListPane sums them to fix the grid's width.
const int kColumnWidths[] = {64, 64, 112, 96};
const int kExtColumn = 3;
// Index of the statistics tab in the order buildInputPane adds it; selecting it runs
// ShowPledgeStatistics.
const int kStatisticsTab = 1;

// Bold white caption on the Palette band colour, used as the heading strip above each pane.
QLabel* paneTitle(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(objectName);
    title->setMinimumHeight(30);
    title->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; "
                                        "font-size: 11pt; padding-left: 10px; }")
                             .arg(Palette::band));
    return title;
}

// Read-only boxes also refuse focus, so tabbing and the Enter chain skip the statistics figures.
CurrencyEdit* amountBox(QWidget* parent, const char* name, bool readOnly)
{
    auto* box = new CurrencyEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(140);
    if (readOnly) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    return box;
}

// Right-aligned read-only text box for the ratio strings that ShowPledgeStatistics sets directly.
QLineEdit* ratioBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(140);
    return box;
}

QLabel* note(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(Kit::noteStyle());
    label->setWordWrap(true);
    return label;
}

}  // namespace

// ---- PledgeListModel

void PledgeListModel::setRows(std::vector<PledgeRow> rows)
{
    // A full reset invalidates the view's current index, which is why OpenPledgeList records the
    // pledge to keep before calling this.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Linear search by key; -1 when no row has it, for example after that pledge was deleted.
int PledgeListModel::rowOfRecNo(int recNo) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].recNo == recNo) return static_cast<int>(i);
    return -1;
}

int PledgeListModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PledgeListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant PledgeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const PledgeRow& r = m_rows[static_cast<size_t>(index.row())];
    // Pointers in column order, so column n reads the n-th field without a switch.
    const QString* field[] = {&r.name, &r.termRecord, &r.term, &r.ext};
    const QString& value = *field[index.column()];
    switch (role) {
    // EditRole gives the stored text unchanged; only DisplayRole formats the amount.
    case Qt::EditRole:
        return value;
    case Qt::DisplayRole:
        // Amount column: text that parses is shown in grid format for the current dollar mode;
        // text that does not parse is shown as stored.
        if (index.column() == kExtColumn) {
            double amount = 0;
            return Formats::parseAmount(value, &amount) ? Formats::gridAmount(amount, m_dollar) : value;
        }
        return value;
    case Qt::TextAlignmentRole:
        if (index.column() == kExtColumn) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant PledgeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the four horizontal sections get custom roles; vertical headers and other sections fall
    // back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section > 3) return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return QString::fromUtf8(kHeadings[section]);
    // UserRole gives each column's field name, e.g. section 3 gives "Ext".
    if (role == Qt::UserRole) return QString::fromLatin1(kFields[section]);
    return {};
}

// ---- TFrmDecisionContri

TFrmDecisionContri::TFrmDecisionContri(AppContext& ctx, QWidget* owner) : QDialog(owner), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmDecisionContri"));
    setWindowTitle(QStringLiteral("작정 헌금 관리 화면"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    setFixedSize(900, 520);
    // buildUi must run first: wireKeys attaches handlers to edits that buildUi creates.
    buildUi();
    wireKeys();
}

void TFrmDecisionContri::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    auto* body = new QHBoxLayout;
    body->setSpacing(8);
    // The list pane keeps its fixed width; the input pane has stretch factor 1 and takes all
    // remaining width.
    body->addWidget(buildListPane());
    body->addWidget(buildInputPane(), 1);
    layout->addLayout(body, 1);

    BitBtn16 = Kit::button(this, "BitBtn16", "Excel저장", {90, 26});
    BitBtn1 = Kit::button(this, "BitBtn1", "처음부터", {90, 26});
    BitBtn6 = Kit::button(this, "BitBtn6", "입력 및 수정", {100, 26});
    BitBtn7 = Kit::button(this, "BitBtn7", "해당목록삭제", {100, 26});
    BitBtn8 = Kit::button(this, "BitBtn8", "닫   기", {90, 26});
    Kit::addButtonRow(layout, {BitBtn16, BitBtn1, BitBtn6, BitBtn7, BitBtn8});

    connect(BitBtn16, &QPushButton::clicked, this, &TFrmDecisionContri::BitBtn16Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmDecisionContri::BitBtn1Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFrmDecisionContri::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFrmDecisionContri::BitBtn7Click);
    // The close button goes straight to QWidget::close, with no handler of its own.
    connect(BitBtn8, &QPushButton::clicked, this, &QWidget::close);
}

QWidget* TFrmDecisionContri::buildListPane()
{
    auto* pane = new QFrame(this);
    pane->setObjectName(QStringLiteral("Panel1"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(paneTitle(pane, QStringLiteral("Panel2"), QStringLiteral("작정헌금 목록")));

    m_model = new PledgeListModel(this);
    DBGrid1 = new QTableView(pane);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    Kit::makeReadOnly(DBGrid1, {.oneRow = true, .rowHeader = true, .headerHighlight = false, .wordWrap = false});
    // Row header fixed at 12 px; the same 12 is added to the grid width below.
    DBGrid1->verticalHeader()->setFixedWidth(12);
    int width = 0;
    for (int c = 0; c < 4; ++c) {
        DBGrid1->setColumnWidth(c, kColumnWidths[c]);
        width += kColumnWidths[c];
    }
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Columns 64+64+112+96 = 336 px, plus 12 for the row header and 40 spare, gives a fixed width
    // of 388 px.
    DBGrid1->setFixedWidth(width + 12 + 40);
    column->addWidget(DBGrid1, 1);
    // A click on any cell loads that row's pledge into the input tab; only the row number is
    // passed on.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) { DBGrid1CellClick(index.row()); });
    return pane;
}

QWidget* TFrmDecisionContri::buildInputPane()
{
    auto* pane = new QFrame(this);
    pane->setObjectName(QStringLiteral("Panel3"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(paneTitle(pane, QStringLiteral("Panel4"), QStringLiteral("작정헌금 입력 및 통계")));

    PageControl1 = new QTabWidget(pane);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildInputTab(), QStringLiteral("작정헌금입력"));
    PageControl1->addTab(buildStatisticsTab(), QStringLiteral("작정헌금통계"));
    column->addWidget(PageControl1, 1);
    // Switching tabs either fills the statistics or re-enables the change buttons.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrmDecisionContri::PageControl1Change);
    return pane;
}

QWidget* TFrmDecisionContri::buildInputTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    grid->setColumnMinimumWidth(0, 100);

    auto caption = [tab](const char* name, const QString& text) {
        return Kit::label(tab, QString::fromLatin1(name), text);
    };

    Edit1 = Kit::edit(tab, "Edit1");
    Edit1->setMaximumWidth(140);
    SpeedButton1 = new QToolButton(tab);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("검색"));
    // The search buttons take no focus, so Tab and Enter move only between the edits.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setFixedSize(72, 26);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(Edit1);
    numberRow->addWidget(SpeedButton1);
    numberRow->addStretch(1);
    grid->addWidget(caption("Label1", QStringLiteral("교인 번호")), 0, 0);
    grid->addLayout(numberRow, 0, 1);

    Edit2 = Kit::edit(tab, "Edit2");
    Edit2->setMaximumWidth(140);
    Button1 = Kit::button(tab, "Button1", "성도검색", {72, 26});
    Button1->setFocusPolicy(Qt::NoFocus);
    Button1->setFixedSize(72, 26);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Edit2);
    nameRow->addWidget(Button1);
    nameRow->addStretch(1);
    grid->addWidget(caption("Label2", QStringLiteral("교인 성명")), 1, 0);
    grid->addLayout(nameRow, 1, 1);

    Edit3 = new QComboBox(tab);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // Editable with NoInsert: a kind not in the list can be typed, and typed text is never added
    // to the items.
    Edit3->setEditable(true);
    Edit3->setInsertPolicy(QComboBox::NoInsert);
    Edit3->setMinimumWidth(180);
    grid->addWidget(caption("Label3", QStringLiteral("작정헌금 종류")), 2, 0);
    grid->addWidget(Edit3, 2, 1, Qt::AlignLeft);

    MaskEdit1 = new QLineEdit(tab);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    // Four digits, slash, two digits, then " ~ " and the same again: 7 + 3 + 7 = 17 characters,
    // matching the maximum length.
    MaskEdit1->setInputMask(QStringLiteral("9999/99 ~ 9999/99"));
    MaskEdit1->setMaxLength(17);
    MaskEdit1->setMinimumWidth(180);
    grid->addWidget(caption("Label4", QStringLiteral("작정 기간")), 3, 0);
    grid->addWidget(MaskEdit1, 3, 1, Qt::AlignLeft);

    CurrencyEdit1 = amountBox(tab, "CurrencyEdit1", false);
    CurrencyEdit1->setMinimumWidth(180);
    grid->addWidget(caption("Label5", QStringLiteral("작정 금액")), 4, 0);
    grid->addWidget(CurrencyEdit1, 4, 1, Qt::AlignLeft);

    CurrencyEdit2 = amountBox(tab, "CurrencyEdit2", false);
    CurrencyEdit2->setMinimumWidth(180);
    grid->addWidget(caption("Label6", QStringLiteral("현재 드린 금액")), 5, 0);
    grid->addWidget(CurrencyEdit2, 5, 1, Qt::AlignLeft);

    Label8 = note(tab, QStringLiteral("조회 시 현재까지 입력된 헌금 합계를 보여줍니다."));
    Label8->setObjectName(QStringLiteral("Label8"));
    grid->addWidget(Label8, 6, 1);
    // An empty stretching row below the inputs keeps them packed at the top.
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmDecisionContri::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TFrmDecisionContri::FindMemberByName);
    return tab;
}

QWidget* TFrmDecisionContri::buildStatisticsTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(12, 14, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);

    CurrencyEdit4 = amountBox(tab, "CurrencyEdit4", true);
    CurrencyEdit5 = amountBox(tab, "CurrencyEdit5", true);
    Edit4 = ratioBox(tab, "Edit4");
    CurrencyEdit6 = amountBox(tab, "CurrencyEdit6", true);
    Edit6 = ratioBox(tab, "Edit6");
    Edit5 = ratioBox(tab, "Edit5");
    CurrencyEdit3 = amountBox(tab, "CurrencyEdit3", true);

    // Each line pairs a caption, the box that shows the figure and a note explaining it; the loop
    // below lays them out in that order.
    const struct {
        const char* caption;
        QWidget* box;
        const char* explanation;
    } lines[] = {
        {"성도 작정 헌금 금액", CurrencyEdit4, "선택한의 작정 헌금 금액"},
        {"성도 작정기간 드린 헌금 ", CurrencyEdit5, "선택한 성도의 드린 헌금 금액 합계(작정 헌금 종류만)"},
        {"성도 헌금 납입 비율", Edit4, "현재 성도의 작정한 헌금 대비 현재까지 납입한 헌금 비율"},
        {"성도 전체 작정 헌금 금액", CurrencyEdit6, "선택한 성도의 작정 헌금 함계(선택한 헌금 종류 포함)"},
        {"전체 작정 헌금 대비 비율", Edit6, "전체 성도의 작정한 헌금 대비 현재 성도의 작정헌금 비율"},
        {"전체 작정 헌금 드린 비율", Edit5, "전체 성도의 작정한 헌금 대비 현재까지 납입한 헌금 비율"},
        {"전체 작정 금액", CurrencyEdit3, "전체 성도의 작정한 헌금의 총 금액"},
    };
    // Labels are named by row from 10 and their notes from 20, e.g. the third line gets Label12
    // and Label22.
    int row = 0;
    for (const auto& line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line.caption), tab);
        label->setObjectName(QStringLiteral("Label%1").arg(10 + row));
        grid->addWidget(label, row, 0);
        grid->addWidget(line.box, row, 1);
        auto* explanation = note(tab, QString::fromUtf8(line.explanation));
        explanation->setObjectName(QStringLiteral("Label%1").arg(20 + row));
        grid->addWidget(explanation, row, 2);
        ++row;
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    return tab;
}

void TFrmDecisionContri::wireKeys()
{
    // Enter in the number box runs the lookup by number and Enter in the name box the lookup by
    // name; the next handlers move focus kind, period, amount, paid, then the save button.
    onEnterKey(Edit1, [this](Qt::KeyboardModifiers) {
        SpeedButton1Click();
        return true;
    });
    onEnterKey(Edit2, [this](Qt::KeyboardModifiers) {
        FindMemberByName();
        return true;
    });
    // An editable combo receives its keys through its line edit, so the handler goes on lineEdit()
    // rather than on the combo.
    onEnterKey(Edit3->lineEdit(), [this](Qt::KeyboardModifiers) {
        MaskEdit1->setFocus();
        return true;
    });
    onEnterKey(MaskEdit1, [this](Qt::KeyboardModifiers) {
        CurrencyEdit1->setFocus();
        return true;
    });
    onEnterKey(CurrencyEdit1, [this](Qt::KeyboardModifiers) {
        CurrencyEdit2->setFocus();
        return true;
    });
    onEnterKey(CurrencyEdit2, [this](Qt::KeyboardModifiers) {
        BitBtn6->setFocus();
        return true;
    });
}

void TFrmDecisionContri::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, e.g. restoring a minimised window; only shows
    // requested by the program reset the form, so restoring keeps the inputs.
    if (!event->spontaneous()) FormShow();
}

void TFrmDecisionContri::FormShow()
{
    // The dollar mode is applied to every amount box and to the model before the reload, so the
    // list formats amounts accordingly.
    const bool dollar = m_ctx.session.DollarMode;
    for (CurrencyEdit* box : {CurrencyEdit1, CurrencyEdit2, CurrencyEdit3, CurrencyEdit4, CurrencyEdit5, CurrencyEdit6})
        box->setDollarMode(dollar);
    m_model->setDollarMode(dollar);
    // Back to the input tab; if the statistics tab was current, the currentChanged this emits
    // re-enables the change buttons.
    PageControl1->setCurrentIndex(0);
    // Clearing first drops m_editRecNo, so the reload keeps the selected row rather than a
    // previously edited pledge.
    ClearPledgeInputs();
    OpenPledgeList();
    // Code list 14 replaces the kinds, while the text in the box is saved before clearing and put
    // back, so a kind already typed survives the reload.
    m_ctx.guarded([this] {
        const QString typed = Edit3->currentText();
        const QStringList kinds = m_ctx.dm().QueryCodeList(14);
        Edit3->clear();
        Edit3->addItems(kinds);
        Edit3->setEditText(typed);
    });
}

void TFrmDecisionContri::OpenPledgeList()
{
    const int row = currentListRow();
    // The pledge to stay on: the one being edited, else the selected one (-1: none; row keys are positive).
    const int keep = m_editRecNo ? *m_editRecNo : (row >= 0 ? m_model->rows()[static_cast<size_t>(row)].recNo : -1);
    std::vector<PledgeRow> rows;
    // If loading fails the old rows stay and the cursor is not moved.
    if (!m_ctx.guarded([&] { rows = loadPledges(m_ctx.dm()); })) return;
    m_model->setRows(std::move(rows));
    // A period never shows cut off: its column grows to the widest text.
    const int kPeriodColumn = 2;
    // resizeColumnToContents can also shrink the column, so the next line floors the width at the
    // design width of 112.
    DBGrid1->resizeColumnToContents(kPeriodColumn);
    DBGrid1->setColumnWidth(kPeriodColumn, std::max(kColumnWidths[kPeriodColumn], DBGrid1->columnWidth(kPeriodColumn)));
    // The cursor stays on the pledge it was on; otherwise on the first row.
    int current = keep >= 0 ? m_model->rowOfRecNo(keep) : -1;
    if (current < 0 && m_model->rowCount() > 0) current = 0;
    // An empty list leaves the cursor unset.
    if (current >= 0) DBGrid1->setCurrentIndex(m_model->index(current, 0));
}

int TFrmDecisionContri::currentListRow() const
{
    const QModelIndex index = DBGrid1->currentIndex();
    if (index.isValid() && index.row() < m_model->rowCount()) return index.row();
    // Without a valid current index the first row counts as current, so deleting acts on row 0
    // when nothing was clicked; -1 only for an empty list.
    return m_model->rowCount() > 0 ? 0 : -1;
}

void TFrmDecisionContri::ClearPledgeInputs()
{
    Edit1->clear();
    // The member boxes are unlocked here because DBGrid1CellClick locks them.
    Edit1->setEnabled(true);
    Edit2->clear();
    Edit2->setEnabled(true);
    MaskEdit1->clear();
    CurrencyEdit1->clearValue();
    CurrencyEdit2->clearValue();
    // Dropping the record number returns to insert mode: the next save adds a new pledge.
    m_editRecNo.reset();
}

void TFrmDecisionContri::takeMember(const QString& perNum, const QString& name)
{
    Edit1->setText(perNum);
    Edit2->setText(name);
}

void TFrmDecisionContri::SpeedButton1Click()
{
    // Focus moves to the kind box first, so typing continues there whether or not the lookup
    // succeeds.
    Edit3->setFocus();
    std::optional<MemberRef> member;
    try {
        member = findMemberByNumber(m_ctx.dm(), Edit1->text());
    } catch (const DbError&) {
        noteQuietFailure("member lookup by number failed");
        return;  // a failed lookup changes nothing
    }
    // No member with that number: a warning, and the boxes keep their text.
    if (!member) {
        m_ctx.messages().warning(QStringLiteral("해당 성도가 없습니다."));
        return;
    }
    takeMember(member->perNum, member->name);
}

void TFrmDecisionContri::FindMemberByName()
{
    Edit3->setFocus();
    // Name lookup works on the shared member cache: filterByNamePrefix narrows it by the typed
    // prefix and returns the match count, and zero ends here without the picker.
    MemberList& cache = m_ctx.dm().MemberCache;
    if (filterByNamePrefix(cache, Edit2->text()) == 0) {
        m_ctx.messages().show(MsgIcon::Information, QStringLiteral("해당 성도를 찾을 수 없습니다."), MsgButtons::Yes);
        return;
    }
    TSearchedList1 list(this);
    list.bindDataSet(&cache);
    // The result of exec() is not checked: whatever row is current in the cache after the picker
    // closes is copied into the boxes.
    list.exec();
    if (const MemberRow* row = cache.current()) takeMember((*row)[MemberCol::PER_NUM], row->name());
}

void TFrmDecisionContri::DBGrid1CellClick(int row)
{
    // Rows outside the model, such as -1, are ignored.
    if (row < 0 || row >= m_model->rowCount()) return;
    const PledgeRow pledge = m_model->rows()[static_cast<size_t>(row)];
    // Edit mode from here on: the next save updates this record number.
    m_editRecNo = pledge.recNo;
    Edit1->setText(QString::number(pledge.perNum));
    Edit2->setText(pledge.name);
    // Locked so an edited pledge keeps its member until ClearPledgeInputs unlocks the boxes.
    Edit1->setEnabled(false);
    Edit2->setEnabled(false);
    Edit3->setEditText(pledge.termRecord);
    // Once a pledge was shown the period is free text for the rest of the window's life.
    MaskEdit1->setInputMask(QString());
    MaskEdit1->setText(editablePeriod(pledge.term));
    double amount = 0;
    // Stored amount text that does not parse leaves the box empty rather than showing 0.
    if (Formats::parseAmount(pledge.ext, &amount)) CurrencyEdit1->setValue(amount);
    else CurrencyEdit1->clearValue();
    double paid = 0;
    // The paid total for this member, kind and period is read from the boxes just filled; if the
    // query fails, paid stays 0 and the box shows 0.
    m_ctx.guarded([&] { paid = paidSoFar(m_ctx.dm(), Edit1->text(), Edit3->currentText(), MaskEdit1->text()); });
    CurrencyEdit2->setValue(paid);
}

// The member number is passed in: the insert path gives the parsed number and the update path
// gives 0.
PledgeInput TFrmDecisionContri::currentInput(int personNo) const
{
    PledgeInput input;
    input.personNo = personNo;
    input.amount = CurrencyEdit1->value();
    input.kind = Edit3->currentText();
    input.term = MaskEdit1->text();
    // The paid amount is kept as the box shows it, currency sign included.
    input.paidText = CurrencyEdit2->isEmpty() ? QString() : Formats::boxAmount(CurrencyEdit2->value(), CurrencyEdit2->dollarMode());
    return input;
}

void TFrmDecisionContri::BitBtn6Click()
{
    // Insert mode needs a whole number in the member box; the parsed value goes into the new
    // pledge.
    if (!m_editRecNo) {
        const std::optional<int> number = memberNumber(Edit1->text());
        if (!number) {
            m_ctx.messages().error(QStringLiteral("'%1'은(는) 올바른 정수 값이 아닙니다.").arg(Edit1->text()));
            return;
        }
        // A failed insert stops here, with no success message and no reload.
        if (!m_ctx.guarded([&] { insertPledge(m_ctx.dm(), currentInput(*number)); })) return;
        m_ctx.messages().information(QStringLiteral("작정헌금 입력 완료."));
    } else {
        // The pledge picked from the list is changed, wherever the list's cursor went since.
        if (!changeRows(m_ctx, [&] { return updatePledge(m_ctx.dm(), *m_editRecNo, currentInput(0)); },
                        [this] { OpenPledgeList(); }))
            return;
        m_ctx.messages().show(MsgIcon::Information, QStringLiteral("정보가 수정되었습니다."), MsgButtons::Yes);
    }
    // Reload after either path; with m_editRecNo still set after an update, the cursor returns to
    // the edited pledge.
    OpenPledgeList();
}

void TFrmDecisionContri::BitBtn7Click()
{
    // Deleting acts on the grid's cursor row, not on the pledge being edited.
    const int row = currentListRow();
    if (row < 0) return;  // an empty list has nothing under its cursor
    const int recNo = m_model->rows()[static_cast<size_t>(row)].recNo;
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning, QStringLiteral("해당 항목을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        m_ctx.messages().warning(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    // changeRows receives the delete and OpenPledgeList; a false result ends here with no message.
    if (!changeRows(m_ctx, [&] { return deletePledge(m_ctx.dm(), recNo); }, [this] { OpenPledgeList(); })) return;
    // The pledge being edited is gone: saving must not report a change of nothing.
    if (m_editRecNo == recNo) ClearPledgeInputs();
    m_ctx.messages().information(QStringLiteral("작정헌금 삭제 완료."));
    OpenPledgeList();
}

// Only clears the inputs and leaves edit mode; the list and its cursor stay as they are.
void TFrmDecisionContri::BitBtn1Click() { ClearPledgeInputs(); }

void TFrmDecisionContri::BitBtn16Click()
{
    // The grid is exported with kExtColumn passed as the amount column; a failure is handled by
    // guarded.
    m_ctx.guarded([this] { ExportDBGridToExcel(m_ctx, DBGrid1, QStringLiteral("작정헌금 리스트"), {kExtColumn}); });
}

void TFrmDecisionContri::setChangeButtonsEnabled(bool enabled)
{
    // Only the three change buttons; Excel export and close stay usable while the statistics are
    // shown.
    BitBtn1->setEnabled(enabled);
    BitBtn6->setEnabled(enabled);
    BitBtn7->setEnabled(enabled);
}

void TFrmDecisionContri::PageControl1Change(int index)
{
    // Any switch to the input tab re-enables the buttons that ShowPledgeStatistics disabled.
    if (index == kStatisticsTab) ShowPledgeStatistics();
    else setChangeButtonsEnabled(true);
}

void TFrmDecisionContri::ShowPledgeStatistics()
{
    // Shows the message, then switches to tab 0, which emits currentChanged(0) and re-enables the
    // change buttons.
    const auto backToInput = [this](const QString& text) {
        m_ctx.messages().show(MsgIcon::Information, text, MsgButtons::Yes);
        PageControl1->setCurrentIndex(0);
    };
    // Both a member name and a pledge amount are needed; if either is missing, the user is sent
    // back to the input tab.
    if (Edit2->text().isEmpty()) return backToInput(QStringLiteral("성도를 먼저 검색하시기 바랍니다."));
    if (CurrencyEdit1->text().isEmpty()) return backToInput(QStringLiteral("작정금액을 입력하시기 바랍니다."));

    setChangeButtonsEnabled(false);
    const double pledge = CurrencyEdit1->value();
    const double paid = CurrencyEdit2->value();  // an empty box counts as nothing paid
    std::vector<PledgeAmount> amounts;
    // Church-wide amounts come from the database; if loading fails, only the member's own figures
    // below are filled.
    const bool loaded = m_ctx.guarded([&] { amounts = loadPledgeAmounts(m_ctx.dm()); });
    // memberNumber yields an empty optional for text that is not a whole number, and
    // pledgeStatistics receives it as is.
    const PledgeStatistics s = pledgeStatistics(pledge, paid, memberNumber(Edit1->text()), amounts);

    Edit4->setText(s.paidRatio);
    CurrencyEdit4->setValue(s.pledge);
    CurrencyEdit5->setValue(s.paid);
    // On a failed load the church-wide boxes keep whatever values they had before.
    if (!loaded) return;
    CurrencyEdit6->setValue(s.memberTotal);
    CurrencyEdit3->setValue(s.churchTotal);
    Edit5->setText(s.churchPaidRatio);
    Edit6->setText(s.churchShare);
}
