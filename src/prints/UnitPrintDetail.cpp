#include "prints/UnitPrintDetail.h"

#include <algorithm>
#include <QButtonGroup>
#include <QGridLayout>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "base/common.h"
#include "offering/MemberLookup.h"
#include "offering/SearchedListUnit.h"
#include "prints/ReceiptBatchDialog.h"
#include "prints/ReceiptCurrentForm.h"
#include "prints/UnitPrintDetailReport.h"
#include "widgets/Palette.h"

using namespace DonationReceipt;

namespace {

constexpr int kLastYear = 2050;
constexpr int kFirstYear = 1900;
const QString kSection = QStringLiteral("SetPrint");

// The receipt layouts by their place in m_forms, as the batch dialog offers them.
const QStringList kLayoutCaptions = {QStringLiteral("기부금 납입 증명서"), QStringLiteral("기부금 영수증"),
                                     QStringLiteral("Contribution Report (English)"),
                                     QStringLiteral("Contribution Report (한/영)"),
                                     QStringLiteral("기부금 영수증(현행 서식)")};
constexpr int kCurrentForm = 4;
constexpr int kSumColumn = 2;  // of the month grid: the months' sums

// Makes the receipt form of that type, or finds the one made at start among the owner's children.
template <class Form>
TReceiptLayout* findOrMakeForm(QWidget* owner, QObject* fallbackParent)
{
    if (owner)
        if (auto* made = owner->findChild<Form*>(QString(), Qt::FindDirectChildrenOnly)) return made;
    return new Form(fallbackParent);
}

}  // namespace

TFrmPrintDetail::TFrmPrintDetail(AppContext& ctx, QWidget* owner) : QWidget(owner, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmPrintDetail"));
    setWindowTitle(QStringLiteral("기부금납입증명서 출력"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    m_forms[0] = findOrMakeForm<TFrmPrintDetailReport>(owner, this);
    m_forms[1] = findOrMakeForm<TFrmPrintDetailReport2>(owner, this);
    m_forms[2] = findOrMakeForm<TFrmPrintDetailReport3>(owner, this);
    m_forms[3] = findOrMakeForm<TFrmPrintDetailReport4>(owner, this);
    m_forms[kCurrentForm] = findOrMakeForm<TFrmPrintDetailReport5>(owner, this);
    buildUi();
    resize(960, 600);
}

// ---- building ----

void TFrmPrintDetail::buildUi()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(buildMemberPanel(), 0);
    layout->addWidget(buildChurchPanel(), 1);
    layout->addWidget(buildTotalsPanel(), 1);

    connect(SpeedButton5, &QToolButton::clicked, this, &TFrmPrintDetail::SpeedButton5Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFrmPrintDetail::SpeedButton3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmPrintDetail::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmPrintDetail::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { previewForm(1); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { previewForm(2); });
    connect(BitBtnCurrentForm, &QPushButton::clicked, this, [this] { previewLayout(kCurrentForm); });
    connect(BitBtnBatch, &QPushButton::clicked, this, &TFrmPrintDetail::BitBtnBatchClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmPrintDetail::Button1Click);
    Edit4->installEventFilter(this);
    Edit6->installEventFilter(this);
}

QWidget* TFrmPrintDetail::buildMemberPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("성도 검색"), this);
    panel->setObjectName(QStringLiteral("GroupBox1"));
    panel->setFixedWidth(300);
    auto* v = new QVBoxLayout(panel);

    auto* form = new QFormLayout;
    Edit4 = Kit::edit(panel, "Edit4");
    SpeedButton5 = Kit::toolButton(panel, "SpeedButton5", "찾기");
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(Edit4);
    numberRow->addWidget(SpeedButton5);
    form->addRow(QStringLiteral("교인번호"), numberRow);

    Edit6 = Kit::edit(panel, "Edit6");
    SpeedButton3 = Kit::toolButton(panel, "SpeedButton3", "찾기");
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Edit6);
    nameRow->addWidget(SpeedButton3);
    form->addRow(QStringLiteral("성 명"), nameRow);

    Edit3 = Kit::edit(panel, "Edit3");
    Edit3->setValidator(new QIntValidator(kFirstYear, kLastYear, Edit3));
    Edit3->setMaximumWidth(70);
    UpDown1 = new QWidget(panel);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* arrows = new QVBoxLayout(UpDown1);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    auto* up = new QToolButton(UpDown1);
    up->setObjectName(QStringLiteral("UpDown1Up"));
    up->setArrowType(Qt::UpArrow);
    up->setFixedSize(18, 12);
    auto* down = new QToolButton(UpDown1);
    down->setObjectName(QStringLiteral("UpDown1Down"));
    down->setArrowType(Qt::DownArrow);
    down->setFixedSize(18, 12);
    arrows->addWidget(up);
    arrows->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { stepYear(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepYear(-1); });
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(Edit3);
    yearRow->addWidget(UpDown1);
    yearRow->addStretch();
    form->addRow(QStringLiteral("기준년도 :"), yearRow);
    v->addLayout(form);

    RxCB = new QListWidget(panel);
    RxCB->setObjectName(QStringLiteral("RxCB"));
    v->addWidget(RxCB, 1);

    const Kit::RadioBox family = Kit::radioBox(panel, QStringLiteral("RadioGroup2"), QString(),
                                               {QStringLiteral("가족기록포함"), QStringLiteral("가족기록제외")}, 1);
    RadioGroup2 = family.box;
    m_familyOption = family.group;
    v->addWidget(RadioGroup2);

    BitBtn1 = Kit::button(panel, "BitBtn1", "조  회", Kit::kTallButton);
    v->addWidget(BitBtn1);

    Memo1 = new QPlainTextEdit(panel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("기본적으로기준년도는 금년도를 기준으로 합니다.\n"
                                       "변경하시고자 하는 경우는 현재 화면에서 변경하신 후 조회하시면 됩니\n"
                                       "다. 아래 정보는 함께 출력됩니다. 필요한 경우 수정하시면 됩니다."));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFixedHeight(96);
    v->addWidget(Memo1);
    return panel;
}

QWidget* TFrmPrintDetail::buildChurchPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("출력 정보"), this);
    panel->setObjectName(QStringLiteral("GroupBox2"));
    auto* form = new QFormLayout(panel);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    Edit13 = Kit::edit(panel, "Edit13");
    form->addRow(QStringLiteral("성명"), Edit13);
    Edit2 = Kit::edit(panel, "Edit2");
    form->addRow(QStringLiteral("성도주소"), Edit2);
    Label12 = new QLabel(QStringLiteral("주소확인"), panel);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setWordWrap(true);
    Button1 = Kit::button(panel, "Button1", "사용", Kit::kTallButton);
    Button1->setMinimumHeight(24);
    auto* second = new QHBoxLayout;
    second->addWidget(Label12, 1);
    second->addWidget(Button1);
    form->addRow(QString(), second);
    Edit5 = Kit::edit(panel, "Edit5");
    form->addRow(QStringLiteral("헌금번호"), Edit5);
    EditResidentNumber = Kit::edit(panel, "EditResidentNumber");
    EditResidentNumber->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    EditResidentNumber->setToolTip(QStringLiteral("현행 서식에만 인쇄되며 저장하지 않습니다."));
    form->addRow(QStringLiteral("주민등록번호"), EditResidentNumber);
    Edit7 = Kit::edit(panel, "Edit7");
    form->addRow(QStringLiteral("기준일자"), Edit7);
    Edit9 = Kit::edit(panel, "Edit9");
    form->addRow(QStringLiteral("교회구분"), Edit9);
    Edit11 = Kit::edit(panel, "Edit11");
    form->addRow(QStringLiteral("교회명"), Edit11);
    Edit12 = Kit::edit(panel, "Edit12");
    form->addRow(QStringLiteral("교회 Tax ID"), Edit12);
    Edit8 = Kit::edit(panel, "Edit8");
    form->addRow(QStringLiteral("교회주소"), Edit8);
    Edit10 = Kit::edit(panel, "Edit10");
    form->addRow(QStringLiteral("Treasurer Name"), Edit10);
    return panel;
}

QWidget* TFrmPrintDetail::buildTotalsPanel()
{
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("헌금 리스트"), panel);
    title->setObjectName(QStringLiteral("Label1"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px; background: %1;").arg(Palette::captionShade));
    v->addWidget(title);

    AdvStringGrid1 =
        Kit::readOnlyGrid(panel, "AdvStringGrid1", {QString(), QStringLiteral("월"), QStringLiteral("금액")});
    AdvStringGrid1->horizontalHeader()->setStretchLastSection(true);
    AdvStringGrid1->setColumnWidth(0, 12);
    v->addWidget(AdvStringGrid1, 1);

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("총 헌금 누계"), panel));
    Edit1 = Kit::edit(panel, "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignRight);
    totalRow->addWidget(Edit1, 1);
    totalRow->addWidget(new QLabel(QStringLiteral("원"), panel));
    v->addLayout(totalRow);

    BitBtn4 = Kit::button(panel, "BitBtn4", "양식1미리보기", Kit::kTallButton);
    BitBtn5 = Kit::button(panel, "BitBtn5", "양식2미리보기", Kit::kTallButton);
    BitBtn2 = Kit::button(panel, "BitBtn2", "Excel 저장", Kit::kTallButton);
    BitBtn3 = Kit::button(panel, "BitBtn3", "닫   기", Kit::kTallButton);
    BitBtnCurrentForm = Kit::button(panel, "BitBtnCurrentForm", "현행서식미리보기", Kit::kTallButton);
    BitBtnBatch = Kit::button(panel, "BitBtnBatch", "일괄 출력", Kit::kTallButton);
    auto* buttons = new QGridLayout;
    buttons->addWidget(BitBtn4, 0, 0);
    buttons->addWidget(BitBtn5, 0, 1);
    buttons->addWidget(BitBtnCurrentForm, 1, 0);
    buttons->addWidget(BitBtnBatch, 1, 1);
    buttons->addWidget(BitBtn2, 2, 0);
    buttons->addWidget(BitBtn3, 2, 1);
    v->addLayout(buttons);
    return panel;
}

// ---- opening and closing ----

void TFrmPrintDetail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmPrintDetail::FormShow()
{
    Edit3->setText(QString::number(m_ctx.today().year()));
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4, BitBtn5, BitBtnCurrentForm}) b->setEnabled(false);
    Edit2->setText(m_txtAddress);
    Edit5->clear();
    EditResidentNumber->clear();
    Edit7->setText(issueDateText(m_ctx.today()));

    // Code-row values first; once the window was closed the saved values win.
    ChurchData church;
    m_ctx.guarded([&] { church = readChurchData(m_ctx.dm()); });
    Edit9->setText(church.category);
    Edit11->setText(church.name);
    Edit8->setText(church.address);
    Edit10->setText(church.pastor);

    const Settings& s = m_ctx.settings;
    Edit9->setText(s.ReadSetting(kSection, QStringLiteral("Category"), Edit9->text()));
    Edit11->setText(s.ReadSetting(kSection, QStringLiteral("Name"), Edit11->text()));
    Edit12->setText(s.ReadSetting(kSection, QStringLiteral("BizNum"), QString()));
    Edit7->setText(s.ReadSetting(kSection, QStringLiteral("Date"), Edit7->text()));
    Edit8->setText(s.ReadSetting(kSection, QStringLiteral("Address"), Edit8->text()));
    Edit10->setText(s.ReadSetting(kSection, QStringLiteral("Pastor"), Edit10->text()));
}

void TFrmPrintDetail::closeEvent(QCloseEvent* event)
{
    const Settings& s = m_ctx.settings;
    s.WriteSetting(kSection, QStringLiteral("Category"), Edit9->text());
    s.WriteSetting(kSection, QStringLiteral("Name"), Edit11->text());
    s.WriteSetting(kSection, QStringLiteral("BizNum"), Edit12->text());
    s.WriteSetting(kSection, QStringLiteral("Date"), Edit7->text());
    s.WriteSetting(kSection, QStringLiteral("Address"), Edit8->text());
    s.WriteSetting(kSection, QStringLiteral("Pastor"), Edit10->text());
    QWidget::closeEvent(event);
}

bool TFrmPrintDetail::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit4) SpeedButton5Click();
            else if (watched == Edit6) SpeedButton3Click();
            else return QWidget::eventFilter(watched, event);
            return true;  // the Enter key is swallowed
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- values ----

int TFrmPrintDetail::year() const { return Edit3->text().toInt(); }

int TFrmPrintDetail::familyOption() const { return m_familyOption->checkedId(); }

void TFrmPrintDetail::stepYear(int delta)
{
    const int current = year() > 0 ? year() : m_ctx.today().year();
    Edit3->setText(QString::number(std::clamp(current + delta, kFirstYear, kLastYear)));
}

QStringList TFrmPrintDetail::givers() const
{
    if (familyOption() == 1) return {TrimCtl(Edit4->text())};
    return checkedMembers();
}

QStringList TFrmPrintDetail::checkedMembers() const
{
    QStringList numbers;
    for (int i = 0; i < RxCB->count(); ++i)
        if (RxCB->item(i)->checkState() == Qt::Checked) numbers << entryNumber(RxCB->item(i)->text());
    return numbers;
}

ReceiptFields TFrmPrintDetail::receiptFields() const
{
    ReceiptFields f;
    f.memberNumber = Edit4->text();
    f.name = Edit6->text();
    f.letterName = Edit13->text();
    f.address = Edit2->text();
    f.offeringNumber = Edit5->text();
    f.issueDate = Edit7->text();
    f.category = Edit9->text();
    f.churchName = Edit11->text();
    f.taxId = Edit12->text();
    f.churchAddress = Edit8->text();
    f.signer = Edit10->text();
    f.year = Edit3->text();
    f.total = Edit1->text();
    f.dollarMode = m_ctx.session.DollarMode;
    f.serialNumber = receiptNumber(year(), Edit4->text());
    f.residentNumber = TrimCtl(EditResidentNumber->text());
    f.contents = contentLines(m_totals, f.year);
    return f;
}

// ---- searches ----

void TFrmPrintDetail::SpeedButton5Click()
{
    std::optional<Member> member;
    if (!m_ctx.guarded([&] { member = findMember(m_ctx.dm(), Edit4->text()); })) return;
    if (!member) {
        m_ctx.messages().warning(QStringLiteral("해당 성도가 없습니다."));
        return;
    }
    takeMember(*member);
}

void TFrmPrintDetail::SpeedButton3Click()
{
    Edit13->setText(Edit6->text());
    MemberList& cache = m_ctx.dm().MemberCache;
    if (filterByNamePrefix(cache, Edit6->text()) == 0) {
        m_ctx.messages().warning(QStringLiteral("검색한 성도가 존재하지 않습니다."));
        return;
    }
    TSearchedList1 list(this);
    list.bindDataSet(&cache);
    list.exec();
    const MemberRow* row = cache.current();
    if (!row) return;
    // The cached list carries no second address, so the caption under the
    // address box keeps its design text.
    takeMember({(*row)[MemberCol::PER_NUM], row->name(), (*row)[MemberCol::ADDRESS]});
}

void TFrmPrintDetail::takeMember(const Member& member)
{
    QStringList family;
    std::vector<KindMonthSum> sums;
    const bool ok = m_ctx.guarded([&] {
        family = familyEntries(m_ctx.dm(), member.perNum);
        // A fresh family list is checked throughout.
        const QStringList who = familyOption() == 1 ? QStringList{member.perNum} : [&] {
            QStringList numbers;
            for (const QString& e : family) numbers << entryNumber(e);
            return numbers;
        }();
        sums = yearSums(m_ctx.dm(), year(), who);
    });
    if (!ok) return;
    EditResidentNumber->clear();  // typed for the member before
    Edit4->setText(member.perNum);
    Edit6->setText(member.name);
    m_txtAddress = member.address;
    Edit2->setText(m_txtAddress);
    setFamily(family);
    showTotals(sumByMonth(sums));
    BitBtn1->setEnabled(true);
}

void TFrmPrintDetail::setFamily(const QStringList& entries)
{
    RxCB->clear();
    for (const QString& e : entries) {
        auto* item = new QListWidgetItem(e, RxCB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// ---- totals ----

void TFrmPrintDetail::BitBtn1Click()
{
    std::vector<KindMonthSum> sums;
    if (!m_ctx.guarded([&] { sums = yearSums(m_ctx.dm(), year(), givers()); })) return;
    showTotals(sumByMonth(sums));
}

void TFrmPrintDetail::showTotals(const MonthlyTotals& totals)
{
    m_totals = totals;
    const bool dollar = m_ctx.session.DollarMode;
    AdvStringGrid1->setRowCount(0);
    const std::vector<MonthRow> rows = monthRows(totals);
    AdvStringGrid1->setRowCount(static_cast<int>(rows.size()));
    Grid::Columns columns;
    columns.centred = {1};
    columns.right = {kSumColumn};
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        Grid::setRow(AdvStringGrid1, r, monthCells(rows[r], dollar), columns, 1);
        // The text rounds the sum (won shows whole units); the workbook writes it exactly.
        Grid::setExactAmounts(AdvStringGrid1, r, {{kSumColumn, rows[r].amount}});
    }
    if (!rows.empty()) {
        AdvStringGrid1->resizeColumnToContents(1);
        AdvStringGrid1->setColumnWidth(1, AdvStringGrid1->columnWidth(1) + 16);
    }
    Edit1->setText(totalText(totals, dollar));
    for (QPushButton* b : {BitBtn2, BitBtn4, BitBtn5, BitBtnCurrentForm}) b->setEnabled(true);
}

// ---- buttons ----

void TFrmPrintDetail::BitBtn2Click()
{
    m_ctx.guarded(
        [&] { ExportGridToExcel(m_ctx, AdvStringGrid1, excelTitle(Edit4->text(), Edit6->text()), {kSumColumn}); });
}

void TFrmPrintDetail::Button1Click()
{
    // Only a second address actually shown replaces the address; the design
    // caption is no address.
    if (Label12->text() != QStringLiteral("주소확인")) Edit2->setText(Label12->text());
}

void TFrmPrintDetail::previewForm(int form)
{
    // Won: certificate and official receipt; dollars: bilingual and English letter.
    const bool dollar = m_ctx.session.DollarMode;
    previewLayout(form == 1 ? (dollar ? 3 : 0) : (dollar ? 2 : 1));
}

void TFrmPrintDetail::previewLayout(int layout)
{
    TReceiptLayout* form = m_forms[layout];
    if (!form) return;
    m_layoutChoice = layout;
    ReceiptFields fields = receiptFields();
    form->preview(m_ctx, fields, this);
    // The form outlives the window: it keeps no resident number.
    fields.residentNumber.clear();
    form->fill(fields);
}

void TFrmPrintDetail::BitBtnBatchClick()
{
    ReceiptBatchDialog::Defaults defaults;
    defaults.year = m_ctx.today().year() - 1;
    defaults.layouts = kLayoutCaptions;
    defaults.layout = m_layoutChoice >= 0 ? m_layoutChoice : (m_ctx.session.DollarMode ? 3 : 0);
    defaults.byFamily = familyOption() == 0;
    defaults.documentsDir = m_ctx.platform().documentsDir();
    const ReceiptFields church = receiptFields();
    defaults.churchSummary = QStringList{church.category + u' ' + church.churchName,
                                         QStringLiteral("고유번호 ") + church.taxId, church.churchAddress,
                                         QStringLiteral("담임목사 ") + church.signer}
                                 .join(u'\n');
    const QStringList ticked = checkedMembers();
    defaults.canTick = !ticked.isEmpty();

    ReceiptBatchDialog dialog(m_ctx, defaults, this);
    if (dialog.exec() != QDialog::Accepted) return;
    TReceiptLayout* form = m_forms[dialog.layout()];
    if (!form) return;
    ReceiptBatch::Options options;
    options.year = dialog.year();
    options.givers = dialog.givers();
    options.ticked = ticked;
    options.byFamily = dialog.byFamily();
    options.skipEmpty = dialog.skipEmpty();
    options.church = church;
    runReceiptBatch(m_ctx, this, options, form->layout(), dialog.folder());
}
