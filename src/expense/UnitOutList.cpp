#include "expense/UnitOutList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Formats.h"
#include "data/AppContext.h"
#include "widgets/ExcelExport.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"

namespace {

// Captions of the data columns after the narrow leading one.
const char* const kCaptions[] = {"전표번호", "항목코드", "지출금액", "적요"};
constexpr int kAmountColumn = 3;

}  // namespace

TFrmOutList::TFrmOutList(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmOutList"));
    setWindowTitle(QStringLiteral("지출항목리스트"));
    setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 520);
    buildUi();
}

namespace {

// The list belongs to the opener's window when that window is modal: a window
// owned by any other would be blocked by it and take no input. Otherwise it
// belongs to the main window, the top of the opener's owners.
QWidget* listOwner(QWidget* opener)
{
    if (!opener) return nullptr;
    if (opener->window()->isModal()) return opener->window();
    QWidget* top = opener;
    while (top->parentWidget()) top = top->parentWidget();
    return top;
}

}  // namespace

TFrmOutList* TFrmOutList::shared(AppContext& ctx, QWidget* opener)
{
    QWidget* owner = listOwner(opener);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* list = qobject_cast<TFrmOutList*>(window);
        // A closed one is only waiting to be deleted.
        if (!list || list->m_closed || &list->m_ctx != &ctx) continue;
        if (list->parentWidget() != owner) list->setParent(owner, list->windowFlags());
        return list;
    }
    return new TFrmOutList(ctx, owner);
}

void TFrmOutList::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    const Kit::TopPanel top = Kit::topPanel(this, "■ 지출항목 -");
    Label1 = top.heading;
    top.row->setStretchFactor(Label1, 1);
    suiButton1 = Kit::button(top.frame, "suiButton1", "미리보기", Kit::kRowButton);
    suiButton1->hide();
    suiButton4 = Kit::button(top.frame, "suiButton4", "엑셀저장", Kit::kRowButton);
    suiButton2 = Kit::button(top.frame, "suiButton2", "새로고침", Kit::kRowButton);
    suiButton3 = Kit::button(top.frame, "suiButton3", "닫기", Kit::kRowButton);
    for (QPushButton* b : {suiButton1, suiButton4, suiButton2, suiButton3}) top.row->addWidget(b);
    layout->addWidget(top.frame);

    QStringList headers{QString()};
    for (const char* caption : kCaptions) headers << QString::fromUtf8(caption);
    DBAdvStringGrid1 = Kit::readOnlyGrid(this, "DBAdvStringGrid1", headers, {.rowHeight = 20, .alternatingRows = true});
    DBAdvStringGrid1->horizontalHeader()->setStretchLastSection(true);
    DBAdvStringGrid1->setColumnWidth(0, 12);
    layout->addWidget(DBAdvStringGrid1, 1);

    connect(suiButton4, &QPushButton::clicked, this, [this] { suiButton4Click(); });
    connect(suiButton2, &QPushButton::clicked, this, [this] { suiButton2Click(); });
    connect(suiButton3, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmOutList::closeEvent(QCloseEvent* event)
{
    m_closed = true;
    QWidget::closeEvent(event);
}

void TFrmOutList::setTitle(const QString& title) { Label1->setText(title); }

void TFrmOutList::setRows(const std::vector<ListedExpense>& rows)
{
    const bool dollar = m_ctx.session.DollarMode;
    Grid::Columns columns;
    columns.right = {1, 2, 3};
    columns.leftOthers = true;
    DBAdvStringGrid1->setRowCount(0);
    int r = 0;
    for (const ListedExpense& row : rows) {
        DBAdvStringGrid1->insertRow(r);
        DBAdvStringGrid1->setItem(r, 0, new QTableWidgetItem);
        const QString amount = row.amount ? Formats::gridAmount(*row.amount, dollar) : QString();
        Grid::setRow(DBAdvStringGrid1, r, {row.voucher, row.account, amount, row.memo}, columns, 1);
        if (row.amount) Grid::setExactAmounts(DBAdvStringGrid1, r, {{kAmountColumn, *row.amount}});
        ++r;
    }
    DBAdvStringGrid1->resizeColumnsToContents();
    DBAdvStringGrid1->setColumnWidth(0, 12);
}

void TFrmOutList::showList(const QString& title, Reading read)
{
    m_read = std::move(read);
    setTitle(title);
    setRows(m_read(m_ctx.dm()));
    show();
    raise();
    activateWindow();
}

void TFrmOutList::suiButton2Click()
{
    if (!m_read) return;
    m_ctx.guarded([this] { setRows(m_read(m_ctx.dm())); });
}

void TFrmOutList::suiButton4Click()
{
    SaveGridToExcel(m_ctx, this, *DBAdvStringGrid1->model(), QStringLiteral("지출항목리스트"), {kAmountColumn});
}
