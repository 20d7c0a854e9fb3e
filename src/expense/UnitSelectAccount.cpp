#include "expense/UnitSelectAccount.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/GridFill.h"
#include "widgets/Kit.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "expense/AccountChart.h"
#include "widgets/Palette.h"

namespace {

// Enter on the grid picks the current row.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

std::vector<AccountRow> toRows(const std::vector<AccountChart::Account>& accounts)
{
    std::vector<AccountRow> out;
    out.reserve(accounts.size());
    for (const AccountChart::Account& a : accounts)
        out.push_back({a.alias, a.groupName, a.name, accountKind(a.inouttype)});
    return out;
}

}  // namespace

TFrmSelectAccount::TFrmSelectAccount(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmSelectAccount"));
    setWindowTitle(QStringLiteral("지출계정선택"));
    setModal(true);
    resize(380, 460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* caption = Kit::label(this, "Label1", "지출 항목을 선택하세요");
    caption->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(Palette::guideText));
    layout->addWidget(caption);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("검색:"), this));
    Edit1 = Kit::edit(this, "Edit1");
    searchRow->addWidget(Edit1, 1);
    QToolButton* search = Kit::toolButton(this, "SpeedButton1", "검색");
    search->setMinimumHeight(24);
    searchRow->addWidget(search);
    layout->addLayout(searchRow);

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Grid::setup(DBGrid1, {QStringLiteral("코 드"), QStringLiteral("명 칭")});
    DBGrid1->setColumnWidth(0, 90);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    CheckBox1 = Kit::checkBox(this, "CheckBox1", "공통계정 포함");
    suiButton1 = Kit::button(this, "suiButton1", "선택");
    suiButton2 = Kit::button(this, "suiButton2", "닫기");
    bottom->addWidget(CheckBox1);
    bottom->addStretch(1);
    bottom->addWidget(suiButton1);
    bottom->addWidget(suiButton2);
    layout->addLayout(bottom);

    auto choose = [this] {
        if (currentRow()) accept();
    };
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { GetAccountbyName(Edit1->text()); });
    connect(search, &QToolButton::clicked, this, [this] { GetAccountbyName(Edit1->text()); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(m_rows.size())) m_current = row;
    });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this, choose](int row) {
        setCurrentRow(row);
        choose();
    });
    DBGrid1->installEventFilter(new EnterKeyFilter(DBGrid1, choose));
    connect(suiButton1, &QPushButton::clicked, this, choose);
    connect(suiButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool checked) {
        // The setting changes now; the list keeps its rows until the next search.
        m_ctx.settings.writeFlag(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), checked);
        m_ctx.session.IncludeCommonAccounts =
            m_ctx.settings.readFlag(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), QStringLiteral("TRUE"), true);
    });
    CheckBox1->setChecked(m_ctx.session.IncludeCommonAccounts);
}

void TFrmSelectAccount::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CheckBox1->setChecked(m_ctx.session.IncludeCommonAccounts);
    Edit1->setFocus();
}

int TFrmSelectAccount::GetAccountbyName(const QString& text)
{
    std::vector<AccountRow> rows;
    m_ctx.guarded([&] {
        rows = toRows(AccountChart::accountsByName(m_ctx.dm(), text, m_ctx.session.IncludeCommonAccounts));
    });
    m_rows = std::move(rows);
    showRows();
    return static_cast<int>(m_rows.size());
}

int TFrmSelectAccount::GetAccountbyCode(const QString& text)
{
    std::vector<AccountRow> rows;
    m_ctx.guarded([&] { rows = toRows(AccountChart::accountsByCode(m_ctx.dm(), text)); });
    m_rows = std::move(rows);
    showRows();
    return static_cast<int>(m_rows.size());
}

std::optional<AccountRow> TFrmSelectAccount::currentRow() const
{
    if (m_current < 0 || m_current >= static_cast<int>(m_rows.size())) return std::nullopt;
    return m_rows[static_cast<size_t>(m_current)];
}

void TFrmSelectAccount::setCurrentRow(int row)
{
    m_current = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1;
    if (m_current >= 0) DBGrid1->selectRow(m_current);
    else DBGrid1->clearSelection();
}

void TFrmSelectAccount::showRows()
{
    const QSignalBlocker block(DBGrid1);
    DBGrid1->clearContents();
    DBGrid1->setRowCount(static_cast<int>(m_rows.size()));
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r)
        Grid::setRow(DBGrid1, r, {m_rows[r].Alias, m_rows[r].Name}, Grid::lockedColumns());
    m_current = -1;
    if (!m_rows.empty()) {
        m_current = 0;
        DBGrid1->setCurrentCell(0, 0);
        DBGrid1->selectRow(0);
    }
}
