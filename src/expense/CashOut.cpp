/*
 * Builds and drives the expense entry window: an entry panel with the chosen account's rows below
 * it, and a day or period list with its totals beside them. The record date drives the voucher
 * number, the day list and the totals, and ResetEntry refreshes all three after saves and date
 * changes. A clicked list row is loaded into the entry panel and its key kept in m_selectedPk.
 * Save is then disabled and modify enabled. Database work runs inside m_ctx.guarded, and modify
 * and delete go through changeRows, so a row changed elsewhere reloads the list instead of
 * reporting success.
 */
#include "expense/CashOut.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "base/ScreenHost.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "base/Formats.h"
#include "data/RowChange.h"
#include "expense/UnitOutDaySum.h"
#include "expense/UnitSelectAccount.h"
#include "expense/VoucherNumbers.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "widgets/PeriodBar.h"
#include "widgets/Palette.h"
#include "base/QuietLog.h"

namespace {

// Shown when the expense date lies after the record date: before a save, and after the user
// changes the record date.
const char* const kDateOrderWarning = "기록일자가 지출일자보다 이전입니다. 확인 바랍니다.";
const char* const kCheckCodeWarning = "계정코드를 확인하시기 바랍니다. 계적코드 입력 후 ENTER를 치십시요.";
// Placeholder texts. The department box starts with the first, and the hidden Label4 shows the
// second while no account kind is set.
const char* const kInitialDepartment = "지출부서설정";
const char* const kInitialKind = "inouttype";
const char* const kMemoHeader = "적        요";

// Column indexes of the day list and the account rows grids.
enum DayCol { DayPk, DayVoucher, DayExpenseDate, DayAccount, DayAmount, DayMemo };
// Both enums are column positions and must follow the header order given to makeGrid in
// buildDayList and buildAccountRows.
enum AccountCol { AccVoucher, AccRecordDate, AccExpenseDate, AccDepartment, AccAmount, AccMemo };

// Reads the constants above as UTF-8 so that their Korean text is kept.
QString u8(const char* text) { return QString::fromUtf8(text); }

// The caption panel in front of an entry field, with its reset box when it has one.
QFrame* captionPanel(QWidget* parent, const QString& caption, QCheckBox* resetBox)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("captionPanel"));
    panel->setStyleSheet(QStringLiteral(
        "QFrame#captionPanel { background: %1; border: 1px solid %2; border-radius: 2px; }")
            .arg(Palette::expenseCaption, Palette::expenseCaptionBorder));
    // A fixed width keeps the captions of all entry rows aligned in grid column 0.
    panel->setFixedWidth(126);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(3);
    if (resetBox) {
        // resetBox creates the box without a parent; it is reparented here, and the panel then
        // owns it.
        resetBox->setParent(panel);
        row->addWidget(resetBox);
    }
    auto* label = new QLabel(caption, panel);
    label->setStyleSheet(QStringLiteral("background: transparent; border: none; font-weight: bold;"));
    row->addWidget(label, 1);
    return panel;
}

QCheckBox* resetBox(const QString& name, bool checked)
{
    QCheckBox* box = Kit::checkBox(nullptr, name, "", checked);
    box->setToolTip(QStringLiteral("저장 후 초기화"));
    return box;
}

QTableWidget* makeGrid(QWidget* parent, const QString& name, const QStringList& headers)
{
    QTableWidget* grid =
        Kit::readOnlyGrid(parent, name, headers,
                          {.rowHeight = 20, .oneRow = true, .headerHighlight = false, .alternatingRows = true});
    // The stretched last section takes the leftover width, which is why fitColumns leaves the last
    // column out.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; padding: 2px; "
                                       "border: 1px solid %2; font-weight: bold; }")
                            .arg(Palette::expenseHeader, Palette::expenseHeaderBorder));
    return grid;
}

// Widens the columns to their texts; the memo column takes the rest.
void fitColumns(QTableWidget* grid)
{
    // c + 1 < columnCount skips the last column; with six columns only 0 to 4 are fitted. A column
    // only grows: when its text is narrower, the designed width stays.
    for (int c = 0; c + 1 < grid->columnCount(); ++c) {
        const int designed = grid->columnWidth(c);
        grid->resizeColumnToContents(c);
        grid->setColumnWidth(c, std::max(designed, grid->columnWidth(c)));
    }
}

// Cells of the two lists: amounts (and the key) right, the rest left.
Grid::Columns listColumns(QList<int> right, bool dollarMode)
{
    Grid::Columns columns;
    columns.right = std::move(right);
    columns.leftOthers = true;
    columns.dollarMode = dollarMode;
    return columns;
}

}  // namespace

// ---------------------------------------------------------------------------
// TFrmCash_Out: construction

TFrmCash_Out::TFrmCash_Out(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCash_Out"));
    setWindowTitle(QStringLiteral("재정-지출"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    resize(897, 617);
    // Every widget is created here. The data is first loaded on the first show.
    buildUi();
}

TFrmCash_Out::~TFrmCash_Out() = default;

void TFrmCash_Out::buildUi()
{
    // Two columns stretched 48 to 52: the entry panel over the account rows, then the day list.
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(6);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(buildEntry());
    left->addWidget(buildAccountRows(), 1);
    columns->addLayout(left, 48);
    columns->addWidget(buildDayList(), 52);
}

QWidget* TFrmCash_Out::buildEntry()
{
    auto* box = new QGroupBox(QStringLiteral("지출 내역 입력"), this);
    box->setObjectName(QStringLiteral("GroupBoxEntry"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 8, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    // Each box marks a field that ResetEntry clears after a save. The debit, credit and memo boxes
    // start checked, so those fields clear unless the user unchecks them.
    CheckBox2 = resetBox(QStringLiteral("CheckBox2"), false);
    CheckBox3 = resetBox(QStringLiteral("CheckBox3"), false);
    CheckBox4 = resetBox(QStringLiteral("CheckBox4"), false);
    CheckBox5 = resetBox(QStringLiteral("CheckBox5"), false);
    CheckBox6 = resetBox(QStringLiteral("CheckBox6"), true);
    CheckBox7 = resetBox(QStringLiteral("CheckBox7"), true);
    CheckBox8 = resetBox(QStringLiteral("CheckBox8"), false);
    CheckBox9 = resetBox(QStringLiteral("CheckBox9"), true);

    // The voucher number is computed, never typed.
    suiEdit1 = new QLineEdit(box);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    suiEdit1->setReadOnly(true);
    suiEdit1->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(Palette::expenseText));
    DateTimePicker2 = Kit::datePicker(box, "DateTimePicker2");
    suiPart = new QComboBox(box);
    suiPart->setObjectName(QStringLiteral("suiPart"));
    // Editable without inserting: a typed department stays as edit text and is not added to the
    // items.
    suiPart->setEditable(true);
    suiPart->setInsertPolicy(QComboBox::NoInsert);
    suiPart->setEditText(u8(kInitialDepartment));
    suiEdit3 = new QLineEdit(box);
    suiEdit3->setObjectName(QStringLiteral("suiEdit3"));
    suiButton1 = Kit::button(box, "suiButton1", "검색", Kit::kPlainButton);
    editfirst = new QLineEdit(box);
    editfirst->setObjectName(QStringLiteral("editfirst"));
    editfirst->setReadOnly(true);
    editsecond = new QLineEdit(box);
    editsecond->setObjectName(QStringLiteral("editsecond"));
    editsecond->setReadOnly(true);
    DateTimePicker1 = Kit::datePicker(box, "DateTimePicker1");
    // CEdit1 is the debit amount and CEdit2 the credit amount. CEdit2 starts disabled until
    // searchAccount enables the box the account kind needs.
    CEdit1 = new CurrencyEdit(box);
    CEdit1->setObjectName(QStringLiteral("CEdit1"));
    CEdit2 = new CurrencyEdit(box);
    CEdit2->setObjectName(QStringLiteral("CEdit2"));
    CEdit2->setEnabled(false);
    Edit1 = new QLineEdit(box);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Never shown; it holds the current account kind as text.
    Label4 = new QLabel(u8(kInitialKind), box);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();

    int row = 0;
    // Puts a caption panel in column 0, then the field across columns 1 and 2, or the field in 1
    // and extra in 2.
    auto addRow = [&](const QString& caption, QCheckBox* reset, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(captionPanel(box, caption, reset), row, 0);
        if (extra) {
            grid->addWidget(field, row, 1);
            grid->addWidget(extra, row, 2);
        } else {
            grid->addWidget(field, row, 1, 1, 2);
        }
        ++row;
    };
    addRow(QStringLiteral("전표번호"), nullptr, suiEdit1);
    addRow(QStringLiteral("기록일자"), CheckBox2, DateTimePicker2);
    addRow(QStringLiteral("지출부서"), CheckBox8, suiPart);
    addRow(QStringLiteral("지출계정코드"), CheckBox3, suiEdit3, suiButton1);
    addRow(QStringLiteral("지출계정"), CheckBox4, editfirst, editsecond);
    addRow(QStringLiteral("지출일자"), CheckBox5, DateTimePicker1);
    addRow(QStringLiteral("지출금액(차변)"), CheckBox6, CEdit1);
    addRow(QStringLiteral("지출금액(대변)"), CheckBox7, CEdit2);
    addRow(QStringLiteral("적요"), CheckBox9, Edit1);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);

    Label3 = new QLabel(QStringLiteral("각 항목의 체크박스를 체크하시면 저장 후 선택된 항목의 값만 초기화합니다"), box);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::expenseText));
    Label7 = new QLabel(QStringLiteral("목록에서 다시 선택은 지출계정코드칸을 비우신 후 '검색'버튼을 눌러주세요"), box);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    Label7->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::expenseWarning));
    grid->addWidget(Label3, row++, 0, 1, 3);
    grid->addWidget(Label7, row++, 0, 1, 3);

    BitBtn1 = Kit::button(box, "BitBtn1", "새로시작", Kit::kPlainButton);
    BitBtn3 = Kit::button(box, "BitBtn3", "저장", Kit::kPlainButton);
    BitBtn7 = Kit::button(box, "BitBtn7", "수 정", Kit::kPlainButton);
    BitBtn7->setToolTip(QStringLiteral("입력값을 수정합니다."));
    BitBtn7->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn7}) {
        b->setMinimumSize(86, 28);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, row++, 0, 1, 3);

    // The account search runs from the button and from Enter in the code box or either name box.
    connect(suiButton1, &QPushButton::clicked, this, [this] { AccountSearch(); });
    for (QLineEdit* e : {suiEdit3, editfirst, editsecond})
        connect(e, &QLineEdit::returnPressed, this, [this] { AccountSearch(); });
    // A changed code no longer belongs to the names shown: the search has to find it again.
    connect(suiEdit3, &QLineEdit::textEdited, this, [this] {
        editfirst->clear();
        editsecond->clear();
    });
    // Enter follows the entry order: department to code, debit to memo, memo to the save button.
    connect(suiPart->lineEdit(), &QLineEdit::returnPressed, this, [this] { suiEdit3->setFocus(); });
    connect(CEdit1, &QLineEdit::returnPressed, this, [this] {
        // Enter in the debit box copies its value into the credit box, so both hold the same
        // amount.
        CEdit2->setValue(CEdit1->value());
        Edit1->setFocus();
    });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn3->setFocus(); });
    // The date edit consumes Enter itself, so eventFilter watches the picker and its inner line
    // edit to move focus to the debit box.
    DateTimePicker1->installEventFilter(this);
    if (auto* inner = DateTimePicker1->findChild<QLineEdit*>()) inner->installEventFilter(this);
    // Only the user's changes reach recordDateChanged. setRecordDate and FormShow block this
    // signal when they set the date.
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this] { recordDateChanged(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    return box;
}

QWidget* TFrmCash_Out::buildAccountRows()
{
    auto* box = new QGroupBox(QStringLiteral("해당 계정 지출 내역"), this);
    box->setObjectName(QStringLiteral("GroupBoxAccount"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 8, 4, 4);
    DBAdvStringGrid2 = makeGrid(box, QStringLiteral("DBAdvStringGrid2"),
                                {QStringLiteral("전표번호"), QStringLiteral("기록일자"), QStringLiteral("지출일자"),
                                 QStringLiteral("기록부서"), QStringLiteral("금액"), u8(kMemoHeader)});
    DBAdvStringGrid2->setColumnWidth(AccVoucher, 118);
    DBAdvStringGrid2->setColumnWidth(AccRecordDate, 76);
    DBAdvStringGrid2->setColumnWidth(AccExpenseDate, 76);
    DBAdvStringGrid2->setColumnWidth(AccDepartment, 70);
    DBAdvStringGrid2->setColumnWidth(AccAmount, 76);
    layout->addWidget(DBAdvStringGrid2);
    return box;
}

QWidget* TFrmCash_Out::buildDayList()
{
    auto* box = new QGroupBox(QStringLiteral("금일기록 or 기간 지출 내역"), this);
    box->setObjectName(QStringLiteral("GroupBoxDay"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 8, 6, 6);
    layout->setSpacing(5);

    auto* row = new QHBoxLayout;
    // The bar's from and to pickers become DateTimePicker3 and DateTimePicker4 for the period
    // search.
    PeriodBar period(box, row, PeriodBar::Caption::None, 0);
    period.namePickers("DateTimePicker3", "DateTimePicker4");
    DateTimePicker3 = period.from;
    DateTimePicker4 = period.to;
    suiButton5 = Kit::button(box, "suiButton5", "검색", Kit::kPlainButton);
    Kit::fillButtonRow(row, {suiButton5});
    layout->addLayout(row);

    // RadioGroup1Click casts the clicked id straight to DaySort, so these captions and their ids
    // must follow that enum's order.
    const Kit::RadioBox sort = Kit::radioBox(box, QStringLiteral("RadioGroup1"), QStringLiteral("정렬방식"),
                                             {QStringLiteral("전표번호"), QStringLiteral("지출일자"),
                                              QStringLiteral("지출계정"), QStringLiteral("지출금액")},
                                             0);
    RadioGroup1 = sort.box;
    m_sortButtons = sort.group;
    RadioGroup1->layout()->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(RadioGroup1);

    // The pkid column stays narrow but present; DayListClick reads the clicked record from
    // m_dayRows by index, not from the cells.
    DBAdvStringGrid1 = makeGrid(box, QStringLiteral("DBAdvStringGrid1"),
                                {QStringLiteral("pkid"), QStringLiteral("전 표 번 호"), QStringLiteral("지 출 일 자"),
                                 QStringLiteral("지 출 계 정"), QStringLiteral("금  액"), u8(kMemoHeader)});
    DBAdvStringGrid1->setColumnWidth(DayPk, 30);
    DBAdvStringGrid1->setColumnWidth(DayVoucher, 118);
    DBAdvStringGrid1->setColumnWidth(DayExpenseDate, 78);
    DBAdvStringGrid1->setColumnWidth(DayAccount, 80);
    DBAdvStringGrid1->setColumnWidth(DayAmount, 74);
    layout->addWidget(DBAdvStringGrid1, 1);

    // Edit3 shows the record date's total and Edit5 its count; showDayTotal sets both.
    Edit3 = new CurrencyEdit(box);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    Edit3->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Edit5 = new QLineEdit(box);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setReadOnly(true);
    Edit5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit5->setFixedWidth(56);
    Label1 = new QLabel(QStringLiteral("원"), box);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("건"), box);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("금일지출합계"), box));
    totals->addWidget(Edit3, 1);
    totals->addWidget(Label1);
    totals->addSpacing(12);
    totals->addWidget(new QLabel(QStringLiteral("기록건수"), box));
    totals->addWidget(Edit5);
    totals->addWidget(Label2);
    layout->addLayout(totals);

    BitBtn2 = Kit::button(box, "BitBtn2", "삭제", Kit::kPlainButton);
    suiButton2 = Kit::button(box, "suiButton2", "해당계정", Kit::kPlainButton);
    suiButton3 = Kit::button(box, "suiButton3", "금일지출", Kit::kPlainButton);
    btnOutDaySum = Kit::button(box, "btnOutDaySum", "일계표", Kit::kPlainButton);
    btnOutDaySum->setToolTip(QStringLiteral("기록일자의 일계표를 엽니다."));
    BitBtn6 = Kit::button(box, "BitBtn6", "닫기", Kit::kPlainButton);
    suiButton2->setToolTip(QStringLiteral("해당 계정 지출 내역을 Excel로 저장합니다."));
    suiButton3->setToolTip(QStringLiteral("지출 목록을 Excel로 저장합니다."));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn2, suiButton2, suiButton3, btnOutDaySum, BitBtn6}) {
        b->setMinimumHeight(28);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(suiButton5, &QPushButton::clicked, this, [this] { suiButton5Click(); });
    connect(m_sortButtons, &QButtonGroup::idClicked, this, [this](int id) { RadioGroup1Click(id); });
    // Only a mouse click loads a row; moving the current cell with the keyboard loads nothing.
    connect(DBAdvStringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { DayListClick(row); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(suiButton2, &QPushButton::clicked, this,
            [this] { exportGrid(DBAdvStringGrid2, QStringLiteral("해당계정지출내역")); });
    connect(suiButton3, &QPushButton::clicked, this,
            [this] { exportGrid(DBAdvStringGrid1, QStringLiteral("금일지출내역")); });
    connect(btnOutDaySum, &QPushButton::clicked, this, [this] { OpenDaySheet(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { close(); });
    return box;
}

// ---------------------------------------------------------------------------
// Showing and resetting

void TFrmCash_Out::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs once, on the first show the program causes; window-system shows such as a restore are
    // spontaneous and skipped.
    if (event->spontaneous() || m_shown) return;
    m_shown = true;
    // Centres the window over its parent's frame.
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    FormShow();
}

void TFrmCash_Out::FormShow()
{
    const QDate today = m_ctx.today();
    {
        // The record date's signal is blocked, so setting today does not run recordDateChanged and
        // its reset before the amount formats are applied.
        const QSignalBlocker block(DateTimePicker2);
        for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4})
            picker->setDate(today);
    }
    applyAmountFormats();  // before the totals are shown in the boxes
    // Guarded separately, so a failed reset still lets the departments load, and the reverse.
    m_ctx.guarded([this] { ResetEntry(); });
    m_ctx.guarded([this] { fillDepartments(); });
}

void TFrmCash_Out::fillDepartments()
{
    const QStringList names = ExpenseRows::departments(m_ctx.dm());
    // Replacing the items must not replace what the box says.
    const QString text = suiPart->currentText();
    suiPart->clear();
    suiPart->addItems(names);
    // Index -1 with the saved edit text keeps the typed or placeholder department instead of
    // selecting the first item.
    suiPart->setCurrentIndex(-1);
    suiPart->setEditText(text);
}

void TFrmCash_Out::applyAmountFormats()
{
    const bool dollar = m_ctx.session.DollarMode;
    for (CurrencyEdit* e : {CEdit1, CEdit2, Edit3}) e->setDollarMode(dollar);
    Label1->setText(dollar ? QStringLiteral("$") : QStringLiteral("원"));
}

QDate TFrmCash_Out::recordDate() const { return DateTimePicker2->date(); }

// Sets the date without firing recordDateChanged, for resets and for loading a listed row.
void TFrmCash_Out::setRecordDate(const QDate& date)
{
    const QSignalBlocker block(DateTimePicker2);
    DateTimePicker2->setDate(date);
}

// Both voucher helpers use the record date the box shows.
int TFrmCash_Out::LastVoucherSeq() { return ::LastVoucherSeq(m_ctx.dm(), recordDate()); }

QString TFrmCash_Out::NextVoucherNo() { return ::NextVoucherNo(m_ctx.dm(), recordDate()); }

void TFrmCash_Out::ResetEntry()
{
    // The record date resets first so that the number, the list and the totals
    // below describe the date the box shows.
    if (CheckBox2->isChecked() && !m_keepRecordDate) setRecordDate(m_ctx.today());

    // With the key cleared, modify and delete refuse until another row is clicked.
    m_selectedPk = 0;
    // A number shown ahead of time; InsertExpense replaces it with each number it tries.
    suiEdit1->setText(NextVoucherNo());
    for (QWidget* w : {static_cast<QWidget*>(suiEdit1), static_cast<QWidget*>(DateTimePicker1),
                       static_cast<QWidget*>(DateTimePicker2), static_cast<QWidget*>(suiEdit3),
                       static_cast<QWidget*>(CEdit1), static_cast<QWidget*>(suiPart), static_cast<QWidget*>(Edit1)})
        w->setEnabled(true);
    BitBtn3->setEnabled(true);
    BitBtn7->setEnabled(false);

    // Returns the list to the record date in database order with the cursor on the last row,
    // leaving any sort or period view.
    m_view = DayView::RecordDate;
    m_sort = DaySort::Database;
    showDayRows(ExpenseRows::day(m_ctx.dm(), recordDate()), true);
    showDayTotal();

    // Only checked fields clear. Unchecked ones carry into the next entry, for example the code
    // for several expenses of one account.
    if (CheckBox3->isChecked()) suiEdit3->clear();
    if (CheckBox4->isChecked()) {
        editfirst->clear();
        editsecond->clear();
    }
    // The expense date resets to today, not to the record date.
    if (CheckBox5->isChecked()) DateTimePicker1->setDate(m_ctx.today());
    if (CheckBox6->isChecked()) CEdit1->clear();
    if (CheckBox7->isChecked()) CEdit2->clear();
    if (CheckBox8->isChecked()) {
        suiPart->setCurrentIndex(-1);
        suiPart->setEditText(QString());
    }
    if (CheckBox9->isChecked()) Edit1->clear();
    suiEdit3->setFocus();
}

void TFrmCash_Out::recordDateChanged()
{
    // The user's own change is kept even when the record date resets after saves.
    m_keepRecordDate = true;
    m_ctx.guarded([this] { ResetEntry(); });
    m_keepRecordDate = false;
    // Only a warning: the changed date stays.
    if (DateTimePicker1->date() > DateTimePicker2->date()) m_ctx.messages().warning(u8(kDateOrderWarning));
}

void TFrmCash_Out::BitBtn1Click() { m_ctx.guarded([this] { ResetEntry(); }); }

// ---------------------------------------------------------------------------
// Lists

std::optional<AccountKind> TFrmCash_Out::kindOfAccount(const QString& code)
{
    // Looks the code up in the data module's chart; an unknown code gives no kind.
    const TCodeMng* account = m_ctx.dm().findAccount(code);
    return account ? std::optional(account->inouttype) : std::nullopt;
}

void TFrmCash_Out::setAccountKind(std::optional<AccountKind> kind)
{
    m_accountKind = kind;
    Label4->setText(kind ? accountKindText(*kind) : u8(kInitialKind));
}

void TFrmCash_Out::showDayRows(const std::vector<ExpenseRow>& rows, bool cursorToLast)
{
    // Kept so that DayListClick can map a clicked grid row to its record.
    m_dayRows = rows;
    const Grid::Columns columns = listColumns({DayPk, DayAmount}, m_ctx.session.DollarMode);
    QHash<QString, QString> names;  // one chart lookup per code
    AccountLookup lookup(m_ctx.dm());   // at most one reading of the chart for the list
    // Dropping to zero rows first discards the old items before the new count.
    DBAdvStringGrid1->setRowCount(0);
    DBAdvStringGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ExpenseRow& row = rows[static_cast<size_t>(r)];
        // Ten rows of one account cost one lookup. An unknown code caches an empty name and is not
        // looked up again.
        auto found = names.constFind(row.account);
        if (found == names.constEnd()) {
            const TCodeMng* account = lookup.find(row.account);
            found = names.insert(row.account, account ? account->NAME : QString());
        }
        Grid::setTypedRow(DBAdvStringGrid1, r, {row.pkid, row.transactid, row.inoutdate, found.value(), row.amount, row.memo},
                          columns);
    }
    // fitColumns can widen the key column, so its width is set back to 30.
    fitColumns(DBAdvStringGrid1);
    DBAdvStringGrid1->setColumnWidth(DayPk, 30);
    // The record-date and period views put the cursor on the newest row; a sorted view leaves the
    // cursor alone.
    if (cursorToLast && !rows.empty()) {
        const int last = static_cast<int>(rows.size()) - 1;
        DBAdvStringGrid1->setCurrentCell(last, DayVoucher);
        DBAdvStringGrid1->scrollToItem(DBAdvStringGrid1->item(last, DayVoucher));
    }
}

void TFrmCash_Out::showDayTotal()
{
    // Count and sum are read for the record date whatever the list shows, so a period view still
    // totals the record date.
    const ExpenseRows::DayTotal total = ExpenseRows::dayTotal(m_ctx.dm(), recordDate());
    Edit5->setText(QString::number(total.count));
    Edit3->setValue(total.sum);
}

void TFrmCash_Out::showAccountRows(const std::vector<ExpenseRow>& rows)
{
    const Grid::Columns columns = listColumns({AccAmount}, m_ctx.session.DollarMode);
    DBAdvStringGrid2->setRowCount(0);
    DBAdvStringGrid2->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ExpenseRow& row = rows[static_cast<size_t>(r)];
        Grid::setTypedRow(DBAdvStringGrid2, r,
                          {row.transactid, row.transactdate, row.inoutdate, row.refname, row.amount, row.memo}, columns);
    }
    fitColumns(DBAdvStringGrid2);
}

// Uses the code as typed, even one the search did not match.
void TFrmCash_Out::LoadAccountRows() { showAccountRows(ExpenseRows::ofAccount(m_ctx.dm(), suiEdit3->text())); }

void TFrmCash_Out::reloadDayList()
{
    // Rebuilds the current view. Sorting, the period search and a failed or successful modify or
    // delete all call this.
    switch (m_view) {
    case DayView::RecordDate: showDayRows(ExpenseRows::day(m_ctx.dm(), recordDate()), true); break;
    case DayView::Sorted: showDayRows(ExpenseRows::day(m_ctx.dm(), recordDate(), m_sort), false); break;
    case DayView::Period:
        showDayRows(ExpenseRows::period(m_ctx.dm(), DateTimePicker3->date(), DateTimePicker4->date()), true);
        break;
    }
}

void TFrmCash_Out::RadioGroup1Click(int index)
{
    // A new sort clears the selected key, so modify and delete ask for a row again.
    m_selectedPk = 0;
    m_ctx.guarded([&] {
        m_view = DayView::Sorted;
        m_sort = static_cast<DaySort>(index);
        reloadDayList();
    });
}

void TFrmCash_Out::suiButton5Click()
{
    // A reversed period is refused before any query; equal dates search one day.
    if (DateTimePicker3->date() > DateTimePicker4->date()) {
        m_ctx.messages().warning(QStringLiteral("조회기간에 오류가 있습니다. 확인 바랍니다."));
        return;
    }
    m_ctx.guarded([this] {
        m_view = DayView::Period;
        reloadDayList();
    });
}

// ---------------------------------------------------------------------------
// Account search, save, update, delete

void TFrmCash_Out::AccountSearch()
{
    m_ctx.guarded([this] { searchAccount(); });
}

void TFrmCash_Out::searchAccount()
{
    // Serves as a silent lookup when a code is typed, and as a modal pick when the code box is
    // empty.
    TFrmSelectAccount dialog(m_ctx, this);
    const QString code = suiEdit3->text();
    if (!code.isEmpty()) {
        // Only a single match identifies the account; its kind comes with it
        // so that the sign never depends on how the account was found.
        const bool single = dialog.GetAccountbyCode(code) == 1 && dialog.rows().size() == 1;
        const std::optional<AccountRow> account =
            single ? std::optional<AccountRow>(dialog.rows().front()) : std::nullopt;
        if (account) {
            editfirst->setText(account->GroupName);
            editsecond->setText(account->Name);
            setAccountKind(account->inouttype);
        } else {
            editfirst->clear();
            editsecond->clear();
        }
    } else {
        dialog.GetAccountbyName(QString());
        if (dialog.exec() == QDialog::Accepted) {
            // A cancelled pick, or one with no current row, leaves the fields as they were.
            if (const std::optional<AccountRow> account = dialog.currentRow()) {
                suiEdit3->setText(account->Alias);
                editfirst->setText(account->GroupName);
                editsecond->setText(account->Name);
                setAccountKind(account->inouttype);
            }
        }
    }
    // An income account enables the credit box; any other kind, or none, enables the debit box.
    // The other box keeps its state.
    CurrencyEdit* box = m_accountKind == AccountKind::Income ? CEdit2 : CEdit1;
    box->setEnabled(true);
    box->setFocus();
    // The account rows reload even when no account matched.
    LoadAccountRows();
}

ExpenseInput TFrmCash_Out::entryValues() const
{
    ExpenseInput in;
    in.recordDate = DateTimePicker2->date();
    in.expenseDate = DateTimePicker1->date();
    in.account = suiEdit3->text();
    // signedAmount takes the kind and both boxes, so save and modify follow one sign rule.
    in.amount = ExpenseRows::signedAmount(m_accountKind, CEdit1->value(), CEdit2->value());
    in.department = suiPart->currentText();
    in.memo = Edit1->text();
    in.userId = m_ctx.session.CurUserID;
    return in;
}

void TFrmCash_Out::InsertExpense()
{
    const ExpenseInput in = entryValues();
    // The callback gets each voucher number tried for the record date, shows it and inserts; the
    // count of retries is kept in m_lastRetries.
    const VoucherInsertResult result = insertWithNextVoucher(m_ctx.dm(), in.recordDate, [&](const QString& voucher) {
        suiEdit1->setText(voucher);
        ExpenseRows::insert(m_ctx.dm(), voucher, in);
    });
    m_lastRetries = result.retries;
}

void TFrmCash_Out::BitBtn3Click()
{
    // Both checks run before any database work: a later expense date or a missing account stops
    // the save with a warning.
    if (DateTimePicker1->date() > DateTimePicker2->date()) {
        m_ctx.messages().warning(u8(kDateOrderWarning));
        return;
    }
    // Empty names mean the code was edited after the search (textEdited clears them) or matched no
    // single account, so only a found account can be saved.
    if (suiEdit3->text().trimmed().isEmpty() || editfirst->text().isEmpty() || editsecond->text().isEmpty()) {
        m_ctx.messages().warning(u8(kCheckCodeWarning));
        return;
    }
    // The reset runs only after the insert returned, inside the same guard.
    m_ctx.guarded([this] {
        InsertExpense();
        ResetEntry();
    });
}

void TFrmCash_Out::BitBtn7Click()
{
    // Zero means no listed row is selected; ResetEntry and a new sort set it to zero.
    if (m_selectedPk == 0) {
        m_ctx.messages().warning(QStringLiteral("수정 대상 지출내역을 선택하십시요."));
        return;
    }
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning, QStringLiteral("해당 내역을 수정합니다. 수정하시겠습니까?"))) {
        m_ctx.messages().warning(QStringLiteral("수정이 취소되었습니다."));
        return;
    }
    // The same sign rule as a new row, so an income row's credit box counts.
    const ExpenseInput in = entryValues();
    // On false, changeRows has already shown its message, so this returns quietly and the entry
    // keeps its values.
    if (!changeRows(m_ctx, [&] { return ExpenseRows::update(m_ctx.dm(), m_selectedPk, in); },
                    [this] { reloadDayList(); }))
        return;
    m_ctx.messages().information(QStringLiteral("수정이 완료되었습니다."));
    // Returns the form to a new entry with a fresh voucher number.
    m_ctx.guarded([this] { ResetEntry(); });
}

void TFrmCash_Out::BitBtn2Click()
{
    if (m_selectedPk == 0) {
        m_ctx.messages().warning(QStringLiteral("삭제할 지출내역을 선택하십시요."));
        return;
    }
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning,
                                   QStringLiteral("해당 내역을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        m_ctx.messages().warning(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    // A successful delete reloads the current view. Unlike modify, it shows no message and does
    // not reset the entry.
    if (changeRows(m_ctx, [this] { return ExpenseRows::remove(m_ctx.dm(), m_selectedPk); },
                   [this] { reloadDayList(); }))
        m_ctx.guarded([this] { reloadDayList(); });
}

void TFrmCash_Out::DayListClick(int row)
{
    // Ignores an index outside the kept rows.
    if (row < 0 || row >= static_cast<int>(m_dayRows.size())) return;
    const ExpenseRow r = m_dayRows[static_cast<size_t>(row)];
    m_selectedPk = r.pkid;
    try {
        suiEdit1->setText(r.transactid);
        // The date is set with its signal blocked, so loading a row does not run ResetEntry.
        setRecordDate(r.transactdate);
        DateTimePicker1->setDate(r.inoutdate);
        suiEdit3->setText(r.account);
        CEdit1->setValue(r.amount);
        suiPart->setEditText(r.refname);
        Edit1->setText(r.memo);
        // A loaded row's voucher number and both dates are locked; the account, amount, department
        // and memo can be modified.
        for (QWidget* w : {static_cast<QWidget*>(suiEdit1), static_cast<QWidget*>(DateTimePicker1),
                           static_cast<QWidget*>(DateTimePicker2)})
            w->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(suiEdit3), static_cast<QWidget*>(CEdit1),
                           static_cast<QWidget*>(suiPart), static_cast<QWidget*>(Edit1)})
            w->setEnabled(true);
        // The kind is the row's own account's: a code that is part of other
        // codes finds several accounts in the search, which then sets no kind.
        setAccountKind(kindOfAccount(r.account));
        // searchAccount fills the names, enables an amount box and reloads the account rows. When
        // a code has several matches, it keeps the kind set just above.
        if (!r.account.isEmpty()) searchAccount();
        if (m_accountKind == AccountKind::Income) {
            // An income row is edited like it was entered: its amount, unsigned,
            // in the credit box, which the update then stores negated.
            CEdit2->setValue(-r.amount);
            CEdit1->setEnabled(false);
        }
    } catch (...) {
        // a row that cannot be loaded leaves the fields as far as they got
        noteQuietFailure("an expense row was not loaded completely");
    }
    // Save is off while a listed row is loaded, so that row can only be modified, not inserted
    // again.
    BitBtn3->setEnabled(false);
    BitBtn7->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Export and the daily sheet

void TFrmCash_Out::exportGrid(QTableWidget* grid, const QString& name)
{
    // Passes the exported grid's amount column, which is position 4 in both grids because
    // DayAmount and AccAmount share that index.
    SaveGridToExcel(m_ctx, this, *grid->model(), name, {grid == DBAdvStringGrid1 ? int(DayAmount) : int(AccAmount)});
}

void TFrmCash_Out::OpenDaySheet()
{
    TFrmOutDaySum* sheet = nullptr;
    // Inside the host window the host's openScreen supplies the sheet. If it returns another kind
    // of widget, the cast gives null and no date is shown.
    if (auto* host = dynamic_cast<ScreenHost*>(parentWidget())) {
        sheet = qobject_cast<TFrmOutDaySum*>(host->openScreen(QStringLiteral("TFrmOutDaySum"), OpenMode::Owned));
    } else {
        // Without the main window (a window opened on its own) the sheet belongs to this one.
        if (!m_ownDaySheet) {
            m_ownDaySheet = new TFrmOutDaySum(m_ctx, this);
            // The first click creates the sheet as a child window that deletes itself when closed.
            m_ownDaySheet->setAttribute(Qt::WA_DeleteOnClose);
        }
        sheet = m_ownDaySheet;
        sheet->show();
        sheet->raise();
        sheet->activateWindow();
    }
    // Either way, the sheet shows the record date, not the expense date.
    if (sheet) sheet->showDate(recordDate());
}

bool TFrmCash_Out::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter on the expense date picker or its direct child moves focus to the debit box and is
        // consumed.
        if (enter && (watched == DateTimePicker1 || watched->parent() == DateTimePicker1)) {
            CEdit1->setFocus();
            return true;
        }
    }
    // Every other event passes on unchanged.
    return QWidget::eventFilter(watched, event);
}
