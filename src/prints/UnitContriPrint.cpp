#include "prints/UnitContriPrint.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "offering/SearchedListUnit.h"
#include "widgets/ChartPanel.h"
#include "widgets/ChartPrint.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"

namespace {

const char* const kAllKinds = "모든헌금";
const char* const kAllOffices = "모든직분";
const char* const kAllDistricts = "모든교구";
const char* const kAllDepartments = "모든부서";

// An editable choice that opens on its "all" text.
QComboBox* choiceList(QWidget* parent, const char* name, const char* initialText)
{
    QComboBox* box = Kit::combo(parent, name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditText(QString::fromUtf8(initialText));
    return box;
}

// A caption above the box and the hint beneath it.
QWidget* filterCell(QWidget* parent, const char* caption, QWidget* box)
{
    auto* cell = new QWidget(parent);
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* title = new QLabel(QString::fromUtf8(caption), cell);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* hint = new QLabel(QStringLiteral("빈 칸은 전체 검색합니다."), cell);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::searchHint));
    v->addWidget(title);
    v->addWidget(box);
    v->addWidget(hint);
    return cell;
}

}  // namespace

TFrmContriPrint::TFrmContriPrint(AppContext& ctx, QWidget* owner) : QWidget(owner, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmContriPrint"));
    setWindowTitle(QStringLiteral("헌금통계 조회 및 출력"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    resize(1000, 680);
    buildUi();
}

void TFrmContriPrint::buildUi()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(buildFilters());

    auto* right = new QVBoxLayout;
    Panel2 = Kit::lightPanel(this, "Panel2", "헌금 확인표");
    right->addWidget(Panel2);
    grMain = new ChartPanel(this);
    grMain->setObjectName(QStringLiteral("grMain"));
    grMain->setLegendAlignment(Qt::AlignLeft);
    grMain->setPieValueAndPercent(true);
    grMain->setPieSlicePerSeries(true);  // a slice per day and kind
    grMain->setDiagramType(DiagramType::Pie);
    right->addWidget(grMain, 1);
    layout->addLayout(right, 1);
}

QWidget* TFrmContriPrint::buildFilters()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(230);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(6);

    Label10 = new QLabel(QStringLiteral("헌금통계및확인표"), panel);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setAlignment(Qt::AlignCenter);
    Label10->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    v->addWidget(Label10);

    auto* years = new QGroupBox(QStringLiteral("검색기간"), panel);
    auto* yearsRow = new QHBoxLayout(years);
    SpinEdit1 = new QSpinBox(years);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit2 = new QSpinBox(years);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    for (QSpinBox* s : {SpinEdit1, SpinEdit2}) s->setRange(1900, 2999);
    yearsRow->addWidget(SpinEdit1);
    yearsRow->addWidget(new QLabel(QStringLiteral("~"), years));
    yearsRow->addWidget(SpinEdit2);
    v->addWidget(years);

    ComboBox4 = choiceList(panel, "ComboBox4", kAllKinds);
    Edit1 = Kit::edit(panel, "Edit1");
    // A member number is a whole number; anything else cannot be typed.
    Edit1->setValidator(new QIntValidator(0, 999999999, Edit1));
    Edit2 = Kit::edit(panel, "Edit2");
    Edit2->installEventFilter(this);
    ComboBox1 = choiceList(panel, "ComboBox1", kAllOffices);
    ComboBox2 = choiceList(panel, "ComboBox2", kAllDistricts);
    Edit3 = Kit::edit(panel, "Edit3");
    ComboBox3 = choiceList(panel, "ComboBox3", kAllDepartments);
    v->addWidget(filterCell(panel, "대상헌금선택", ComboBox4));
    v->addWidget(filterCell(panel, "교인번호", Edit1));
    v->addWidget(filterCell(panel, "교인성명", Edit2));
    v->addWidget(filterCell(panel, "직분", ComboBox1));
    v->addWidget(filterCell(panel, "교구", ComboBox2));
    v->addWidget(filterCell(panel, "구역", Edit3));
    v->addWidget(filterCell(panel, "소속부서", ComboBox3));
    v->addStretch(1);

    BitBtn1 = Kit::button(panel, "BitBtn1", "조  회", Kit::kLargeButton);
    BitBtn5 = Kit::button(panel, "BitBtn5", "출력미리보기", Kit::kLargeButton);
    BitBtn3 = Kit::button(panel, "BitBtn3", "닫   기", Kit::kLargeButton);
    for (QPushButton* b : {BitBtn1, BitBtn5, BitBtn3}) v->addWidget(b);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
    return panel;
}

void TFrmContriPrint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFrmContriPrint::FormShow()
{
    const int year = m_ctx.today().year();
    SpinEdit1->setValue(year);
    SpinEdit2->setValue(year);
    m_ctx.guarded([this] {
        fillList(ComboBox1, 8);
        fillList(ComboBox2, 12);
        fillList(ComboBox3, 10);
        fillList(ComboBox4, 14);
    });
}

void TFrmContriPrint::fillList(QComboBox* box, int codeId)
{
    const QStringList values = m_ctx.dm().QueryCodeList(codeId);
    const QString text = box->currentText();  // the box keeps what it reads
    box->clear();
    box->addItems(values);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

bool TFrmContriPrint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit2Enter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmContriPrint::Edit2Enter()
{
    MemberList members;
    if (!m_ctx.guarded([&] { members = OfferingChart::membersByNamePrefix(m_ctx.dm(), Edit2->text().trimmed()); }))
        return;
    if (members.size() == 0) {
        m_ctx.messages().warning(QStringLiteral("등록된 교인이 아닙니다.\n교인등록을 해주시기 바랍니다."));
        Edit2->setFocus();
        return;
    }
    TSearchedList1 list(this);
    list.bindDataSet(&members);
    list.exec();
    if (const MemberRow* row = members.current()) {
        Edit2->setText(row->name());
        Edit1->setText((*row)[MemberCol::PER_NUM]);
    }
    ComboBox1->setFocus();
}

OfferingChart::Filter TFrmContriPrint::filter() const
{
    using OfferingChart::filterText;
    OfferingChart::Filter f;
    f.year1 = SpinEdit1->value();
    f.year2 = SpinEdit2->value();
    f.kind = filterText(ComboBox4->currentText(), QString::fromUtf8(kAllKinds));
    bool ok = false;
    const int number = filterText(Edit1->text()).toInt(&ok);
    if (ok) f.perNum = number;
    f.office = filterText(ComboBox1->currentText(), QString::fromUtf8(kAllOffices));
    f.district = filterText(ComboBox2->currentText(), QString::fromUtf8(kAllDistricts));
    f.area = filterText(Edit3->text());
    f.department = filterText(ComboBox3->currentText(), QString::fromUtf8(kAllDepartments));
    return f;
}

void TFrmContriPrint::BitBtn1Click()
{
    if (!Edit2->text().trimmed().isEmpty() && Edit1->text().trimmed().isEmpty())
        m_ctx.messages().warning(
            QStringLiteral("교인번호를 입력하세요. 모르는 경우는 성명을 입력하고 ENTER를 치십시요."));
    if (SpinEdit2->value() < SpinEdit1->value()) {
        m_ctx.messages().warning(QStringLiteral("검색기간을 정확하게 입력하십시요"));
        return;
    }
    const OfferingChart::Filter f = filter();
    m_ctx.guarded([&] { grMain->setData(OfferingChart::chart(OfferingChart::readDayTotals(m_ctx.dm(), f))); });
}

void TFrmContriPrint::BitBtn5Click()
{
    previewCharts(this, Panel2->text(), {grMain});
}
