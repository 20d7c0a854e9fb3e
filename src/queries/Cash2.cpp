#include "queries/Cash2.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/ExcelExport.h"
#include "base/Formats.h"
#include "base/common.h"
#include "widgets/RadioGroup.h"
#include "widgets/EnterKey.h"
#include "offering/SearchedListUnit.h"
#include "queries/Print_SearchCash.h"
#include "queries/DirectPrint.h"
#include "widgets/SearchConditionPane.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"

namespace {

const QColor kFixedCell(0xe8, 0xe8, 0xe8);


// The captions in front of their boxes.
constexpr Qt::Alignment kCaption = Qt::AlignLeft | Qt::AlignVCenter;

// Switches the keyboard to Hangul whenever the name box gets the focus.
class HangulOnFocus : public QObject {
public:
    HangulOnFocus(QObject* parent, std::function<void(QWidget*)> onFocus) : QObject(parent), m_onFocus(std::move(onFocus)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) m_onFocus(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> m_onFocus;
};

}  // namespace

TCashSearch::TCashSearch(AppContext& ctx, QWidget* owner) : QDialog(owner), m_ctx(ctx), m_owner(owner)
{
    setObjectName(QStringLiteral("CashSearch"));
    setWindowTitle(QStringLiteral("헌금종류별 기간별 총금액"));
    buildUi();
}

void TCashSearch::buildUi()
{
    QWidget* conditions = buildConditionPane();
    SearchConditionPane::placeBeside(this, conditions, buildResultPane(), {820, 560});
}

QWidget* TCashSearch::buildConditionPane()
{
    SearchConditionPane built(this, m_ctx.today(), DateTimePicker1, DateTimePicker2);
    QWidget* pane = built.pane;
    QVBoxLayout* v = built.layout;

    const SearchConditionPane::FieldRow field =
        built.addFieldRow("검색필드", kCaption, SearchConditionPane::MemberList::Shown);
    ComboBox6 = field.field;
    NameLabel = field.nameLabel;
    Edit5 = field.name;
    SpeedButton1 = field.memberList;
    KindLabel = field.kindLabel;
    ComboBox7 = field.kind;

    RadioGroup1 = built.addOrderChoice();

    BitBtn1 = built.addSearchButton();

    Memo1 = new QPlainTextEdit(pane);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFixedHeight(110);
    Memo1->setPlainText(QStringLiteral("헌금 종류를 선택하시면 해당 헌금\n에 대한 총 합계를 확인할 수 있습니\n다.\n"
                                       "전체헌금은 각각의 헌금에 대한 합\n계를 보여줍니다."));
    v->addWidget(Memo1);
    v->addStretch(1);

    connect(ComboBox6, &QComboBox::currentIndexChanged, this, [this] { ComboBox6Change(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    onEnterKey(Edit5, [this](Qt::KeyboardModifiers) {
        if (QAbstractButton* chosen = RadioGroup1->button(std::max(0, RadioGroup1->itemIndex()))) chosen->setFocus();
        SpeedButton1Click();
        return true;
    });
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2})
        onEnterKey(d, [this](Qt::KeyboardModifiers) {
            BitBtn1Click();
            return true;
        });
    Edit5->installEventFilter(
        new HangulOnFocus(Edit5, [this](QWidget* w) { m_ctx.platform().setHangulInput(w, true); }));
    return pane;
}

QWidget* TCashSearch::buildResultPane()
{
    auto* pane = new QWidget(this);
    auto* v = new QVBoxLayout(pane);
    v->setContentsMargins(0, 0, 0, 0);

    GridTitle = Kit::gridTitle(pane, "GridTitle", "검 색 결 과");
    v->addWidget(GridTitle);

    AdvStringGrid1 = Kit::resultGrid(pane, "AdvStringGrid1", 3);
    AdvStringGrid1->setHorizontalHeaderLabels({QString(), QString(), QString()});
    v->addWidget(AdvStringGrid1, 1);

    auto* totals = new QHBoxLayout;
    Edit1 = Kit::totalBox(pane, "Edit1", 130);
    UnitLabel = Kit::label(pane, "", "원", kCaption);
    UnitLabel->setObjectName(QStringLiteral("UnitLabel"));
    Edit2 = Kit::totalBox(pane, "Edit2", 70);
    totals->addWidget(Kit::label(pane, "", "총 헌금 누계", kCaption));
    totals->addWidget(Edit1, 2);
    totals->addWidget(UnitLabel);
    totals->addSpacing(16);
    totals->addWidget(Kit::label(pane, "", "총 헌금 건수", kCaption));
    totals->addWidget(Edit2, 1);
    totals->addWidget(Kit::label(pane, "", "건", kCaption));
    v->addLayout(totals);

    BitBtn4 = Kit::button(pane, "BitBtn4", "검색결과출력", Kit::kListButton);
    BitBtn5 = Kit::button(pane, "BitBtn5", "출력미리보기", Kit::kListButton);
    BitBtn2 = Kit::button(pane, "BitBtn2", "Excel 화일저장", Kit::kListButton);
    BitBtn3 = Kit::button(pane, "BitBtn3", "닫기", Kit::kListButton);
    Kit::addButtonRow(v, {BitBtn4, BitBtn5, BitBtn2, BitBtn3}, {});

    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    return pane;
}

void TCashSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ComboBox6->setCurrentIndex(static_cast<int>(OfferingSearch::Field::Kind));
    ComboBox6Change();
    m_ctx.guarded([this] { fillKindBox(); });
    UnitLabel->setText(m_ctx.session.DollarMode ? QStringLiteral("$") : QStringLiteral("원"));
}

void TCashSearch::fillKindBox()
{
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
    ComboBox7->view()->setMinimumWidth(widest + 8);
}

OfferingSearch::Field TCashSearch::searchField() const
{
    return ComboBox6->currentIndex() == 0 ? OfferingSearch::Field::Name : OfferingSearch::Field::Kind;
}

QString TCashSearch::searchText() const
{
    return searchField() == OfferingSearch::Field::Name ? Edit5->text() : ComboBox7->currentText();
}

void TCashSearch::ComboBox6Change()
{
    const bool byName = searchField() == OfferingSearch::Field::Name;
    for (QWidget* w : std::initializer_list<QWidget*>{NameLabel, Edit5, SpeedButton1}) w->setVisible(byName);
    for (QWidget* w : std::initializer_list<QWidget*>{KindLabel, ComboBox7}) w->setVisible(!byName);
    (byName ? static_cast<QWidget*>(Edit5) : ComboBox7)->setFocus();
}

void TCashSearch::SpeedButton1Click()
{
    // The members are read here, and the person windows read the family when
    // a member is taken: database errors go to the general error handler.
    m_ctx.guarded([this] { pickMember(); });
}

void TCashSearch::pickMember()
{
    const QString text = TrimCtl(Edit5->text());
    MemberList found = OfferingSearch::membersNamed(m_ctx.dm(), text);
    if (found.size() == 0) {
        m_ctx.messages().warning(QStringLiteral("검색 리스트가 없습니다.\n다시 검색해 주시기 바랍니다."));
        Edit5->setFocus();
        return;
    }
    if (text.isEmpty()) return;
    TSearchedList1 list(this);
    list.bindDataSet(&found);
    list.exec();
    if (const MemberRow* row = found.current()) {
        Edit5->setText(row->name());
        memberPicked(*row);
    }
}

void TCashSearch::memberPicked(const MemberRow&) {}

bool TCashSearch::checkPeriod()
{
    if (OfferingSearch::periodInOrder(DateTimePicker1->date(), DateTimePicker2->date())) return true;
    m_ctx.messages().warning(QStringLiteral("검색기간을 정확하게 입력하십시요"));
    return false;
}

void TCashSearch::BitBtn1Click()
{
    m_ctx.guarded([this] { runSearch(); });
}

bool TCashSearch::runSearch()
{
    if (!checkPeriod()) return false;
    OfferingSearch::Request request;
    request.first = DateTimePicker1->date();
    request.last = DateTimePicker2->date();
    request.field = searchField();
    request.name = Edit5->text();
    request.kind = ComboBox7->currentText();
    request.order = RadioGroup1->itemIndex() == 1 ? OfferingSearch::KindOrder::ByAmount
                                                  : OfferingSearch::KindOrder::ByKind;
    m_result = OfferingSearch::searchTotals(m_ctx.dm(), request);

    const bool dollar = m_ctx.session.DollarMode;
    Edit2->setText(QString::number(m_result.size()));
    m_iCashSumValue = OfferingSearch::sumOf(m_result);
    Edit1->setText(Formats::gridAmount(m_iCashSumValue, dollar));
    showGrid(OfferingSearch::gridRows(m_result, dollar));
    // The grid's rows are the result's, in its order, under the heading.
    const int amountColumn = AdvStringGrid1->columnCount() - 1;
    for (int r = 0; r < static_cast<int>(m_result.size()); ++r)
        Grid::setExactAmounts(AdvStringGrid1, r, {{amountColumn, m_result[static_cast<size_t>(r)].total}});
    return true;
}

void TCashSearch::clearGrid()
{
    AdvStringGrid1->clearContents();
    AdvStringGrid1->setRowCount(0);
    AdvStringGrid1->setColumnCount(3);
    AdvStringGrid1->setHorizontalHeaderLabels({QString(), QString(), QString()});
}

void TCashSearch::showGrid(const std::vector<QStringList>& rows)
{
    // Amounts right-aligned; the first column looks like a fixed column.
    Grid::Columns rules;
    if (!rows.empty()) rules.right = {static_cast<int>(rows.front().size()) - 1};
    rules.firstColumnShade = kFixedCell;
    Grid::setHeadedRows(AdvStringGrid1, rows, rules, 110, 3);
}

void TCashSearch::setOrderItems(const QStringList& items)
{
    auto* replacement = new RadioGroup(RadioGroup1->title(), items, 2, RadioGroup1->parentWidget());
    replacement->setObjectName(QStringLiteral("RadioGroup1"));
    replacement->setItemIndex(0);
    delete RadioGroup1->parentWidget()->layout()->replaceWidget(RadioGroup1, replacement);
    delete RadioGroup1;
    RadioGroup1 = replacement;
}

TPrintSearchCash& TCashSearch::searchList()
{
    if (!m_searchList) m_searchList = SearchListLayout::shared<TPrintSearchCash>(m_ctx, m_owner, this);
    return *m_searchList;
}

void TCashSearch::fillSearchLines(SearchListLayout& report) const
{
    report.setPeriodLine(QStringLiteral("검색기간 : ") + Formats::shortDate(DateTimePicker1->date()) +
                         QStringLiteral(" ~ ") + Formats::shortDate(DateTimePicker2->date()));
    report.setSearchLine(QStringLiteral("검색어 : ") + searchText());
}

void TCashSearch::fillSearchList(TPrintSearchCash& report)
{
    report.setTitle(QStringLiteral("헌금종류별 기간별 총금액"));
    fillSearchLines(report);
    report.InitDialog();
    report.setColumnShown(SearchListColumn::Name, false);
    report.setColumnShown(SearchListColumn::Date, false);
    report.setAmountColumn(QStringLiteral("TotalCash"));
    report.setRows(OfferingSearch::reportRows(m_result));
}

void TCashSearch::BitBtn5Click()
{
    m_ctx.guarded([this] {
        if (!runSearch()) return;
        fillSearchList(searchList());
        searchList().preview(this);
    });
}

void TCashSearch::BitBtn4Click()
{
    // The result of the last search, without searching again; before any
    // search this prints the headings and an empty list.
    m_ctx.guarded([this] {
        fillSearchList(searchList());
        printToDefaultPrinter(m_ctx, searchList());
    });
}

void TCashSearch::BitBtn2Click()
{
    m_ctx.guarded([this] {
        // The last column holds the amounts.
        ExportGridToExcel(m_ctx, AdvStringGrid1,
                          OfferingSearch::excelTitle(searchText(), DateTimePicker1->date(), DateTimePicker2->date()),
                          {AdvStringGrid1->columnCount() - 1});
    });
}
