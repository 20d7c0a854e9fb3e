/*
 * Lists the expense accounts in a grid, either in load order or grouped. In grouped mode the
 * accounts are stable-sorted by group name, and a bold heading row spanning all columns comes
 * before each group. Heading rows shift the row numbers, so m_rowAccount maps every grid row to an
 * index into m_accounts, or -1 for a heading. selectedAccount and setAccountGrouping go through
 * that map rather than using the row directly. load refills m_accounts and re-renders. Header and
 * cell clicks switch grouping on and off, and add, edit and delete go through TFrmInoutAccountEdit
 * or changeRows, then reload.
 */
#include "admin/ExpenseAccountsPage.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "data/AppContext.h"
#include "data/RowChange.h"
#include "expense/UnitInoutAccountEdit.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"

ExpenseAccountsPage::ExpenseAccountsPage(AppContext& ctx, QDialog& dialog, QWidget* parent)
    : AccountChartPage(ctx, dialog, parent)
{
    QVBoxLayout* v = column();
    DBAdvStringGrid1 = new QTableWidget(this);
    DBAdvStringGrid1->setObjectName(QStringLiteral("DBAdvStringGrid1"));
    Grid::setup(DBAdvStringGrid1, AccountChart::accountHeader());
    // The six widths apply to columns 0 to 5 in order. The last section then stretches to fill the
    // grid.
    const int widths[] = {60, 100, 130, 80, 95, 70};
    for (int c = 0; c < 6; ++c) DBAdvStringGrid1->setColumnWidth(c, widths[c]);
    DBAdvStringGrid1->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(DBAdvStringGrid1, 1);
    QCheckBox* includeCommon = makeIncludeCommonBox(QStringLiteral("CheckBox1"));
    auto* excel = Kit::button(this, "BitBtn4", "Excel저장");
    auto* add = Kit::button(this, "BitBtn1", "등록");
    auto* edit = Kit::button(this, "BitBtn2", "수정");
    auto* del = Kit::button(this, "BitBtn3", "삭제");
    QHBoxLayout* row = Kit::addButtonRow(v, {excel, add, edit, del, closeButton(QStringLiteral("Button6"))}, {});
    row->insertWidget(0, includeCommon);

    connect(excel, &QPushButton::clicked, this, [this] { exportGrid(DBAdvStringGrid1, QStringLiteral("지출계정(목)")); });
    connect(add, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(edit, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(del, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // A click on the heading of 그룹명 groups the rows by it; a click elsewhere ungroups.
    connect(DBAdvStringGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { setAccountGrouping(column == 1); });
    // The m_grouped test skips the call when the list is already ungrouped. Clicks on the
    // group-name column leave the grouping as it is.
    connect(DBAdvStringGrid1, &QTableWidget::cellClicked, this, [this](int, int column) {
        if (column != 1 && m_grouped) setAccountGrouping(false);
    });
}

void ExpenseAccountsPage::reset()
{
    // Grouping is cleared before the base reset runs, so the next render lists accounts in load
    // order.
    m_grouped = false;
    AccountChartPage::reset();
}

void ExpenseAccountsPage::load()
{
    m_accounts.clear();
    // Same clear-first pattern as the groups page: if the guarded load does not assign, the grid
    // renders empty.
    m_ctx.guarded([this] { m_accounts = AccountChart::loadAccounts(m_ctx.dm(), includeCommon()); });
    renderAccounts();
}

void ExpenseAccountsPage::setAccountGrouping(bool grouped)
{
    // An unchanged mode returns at once, so a second click on the 그룹명 heading neither re-renders
    // nor moves the selection.
    if (grouped == m_grouped) return;
    const AccountChart::Account* current = selectedAccount();
    // The selected account is remembered by alias, a 0x1f separator and churchcode, because its
    // row number changes between the two layouts. The separator keeps alias "AB" with code "C"
    // apart from alias "A" with code "BC". With nothing selected, keep stays empty and can't match
    // any key, since every key contains the separator.
    const QString keep = current ? current->alias + u'\x1f' + current->churchcode : QString();
    m_grouped = grouped;
    renderAccounts();
    // Heading rows (-1) are skipped, and only the first row whose key matches is selected.
    for (int r = 0; r < static_cast<int>(m_rowAccount.size()); ++r) {
        const int i = m_rowAccount[r];
        if (i >= 0 && m_accounts[i].alias + u'\x1f' + m_accounts[i].churchcode == keep) {
            DBAdvStringGrid1->selectRow(r);
            break;
        }
    }
}

void ExpenseAccountsPage::renderAccounts()
{
    // order starts as the identity permutation. Sorting it stably keeps the load order within each
    // group. For example, accounts with group names B, A, B give order 1, 0, 2 when grouped.
    std::vector<int> order(m_accounts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    if (m_grouped)
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return m_accounts[a].groupName < m_accounts[b].groupName; });

    m_rowAccount.clear();
    QTableWidget* grid = DBAdvStringGrid1;
    // Spans from earlier heading rows must go before the rows are rebuilt, or a new account row at
    // the same place would stay merged across all columns.
    grid->clearSpans();
    grid->clearContents();
    grid->setRowCount(0);
    QFont bold = grid->font();
    bold.setBold(true);
    QString heading;
    bool first = true;
    for (int i : order) {
        const AccountChart::Account& a = m_accounts[i];
        // A heading goes in whenever the group name changes along the sorted order. first forces
        // one before the first account even when its group name is empty, since heading also
        // starts empty.
        if (m_grouped && (first || a.groupName != heading)) {
            heading = a.groupName;
            first = false;
            const int r = grid->rowCount();
            grid->insertRow(r);
            auto* item = new QTableWidgetItem(heading);
            // Heading items are only enabled: they can't be selected or edited, and the span makes
            // one cell cover every column.
            item->setFlags(Qt::ItemIsEnabled);
            item->setFont(bold);
            item->setBackground(QColor(0xdd, 0xe6, 0xf3));
            grid->setItem(r, 0, item);
            grid->setSpan(r, 0, 1, grid->columnCount());
            // -1 keeps m_rowAccount one entry per grid row, heading rows included.
            m_rowAccount.push_back(-1);
        }
        const int r = grid->rowCount();
        grid->insertRow(r);
        Grid::setRow(grid, r, AccountChart::accountCells(a), Grid::lockedColumns({3, 4, 5}));
        if (a.isCommon()) muteSharedRow(grid, r);
        m_rowAccount.push_back(i);
    }
}

const AccountChart::Account* ExpenseAccountsPage::selectedAccount() const
{
    const int row = DBAdvStringGrid1->currentRow();
    // Returns null with no selection, on a row beyond the map, or on a group heading.
    if (row < 0 || row >= static_cast<int>(m_rowAccount.size()) || m_rowAccount[row] < 0) return nullptr;
    return &m_accounts[static_cast<size_t>(m_rowAccount[row])];
}

void ExpenseAccountsPage::BitBtn1Click()
{
    // The add dialog runs modally, and the list reloads afterwards in any case.
    TFrmInoutAccountEdit dialog(m_ctx, &m_dialog);
    dialog.setAddMode();
    dialog.exec();
    load();
}

void ExpenseAccountsPage::BitBtn2Click()
{
    const AccountChart::Account* account = selectedAccount();
    if (!account) return;
    TFrmInoutAccountEdit dialog(m_ctx, &m_dialog);
    dialog.setEditMode(*account);
    dialog.exec();
    load();
}

void ExpenseAccountsPage::BitBtn3Click()
{
    const AccountChart::Account* account = selectedAccount();
    if (!account) return;
    if (!confirmChartDelete(account->isCommon())) return;
    // The alias is copied because the reload given to changeRows calls load, which clears
    // m_accounts and would invalidate the account pointer the delete lambda needs. On success the
    // same reload runs once more here.
    const QString alias = account->alias;
    const auto reload = [this] { load(); };
    if (changeRows(m_ctx, [&] { return AccountChart::deleteAccount(m_ctx.dm(), alias); }, reload)) reload();
}
