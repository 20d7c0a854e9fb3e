/*
 * Shows the expense account groups in a grid and lets the user export, add, edit or delete them.
 * load fills m_groups from AccountChart::loadGroups, including or leaving out common codes as the
 * include-common box says, and writes one grid row per group, so a grid row number is also an
 * index into m_groups. selectedGroup relies on that. Add and edit run TFrmOutGroupAdd modally and
 * reload afterwards whatever the dialog did. Delete asks for confirmation, deletes through
 * changeRows and then reloads.
 */
#include "admin/AccountGroupsPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "data/RowChange.h"
#include "expense/UnitOutGroupAdd.h"
#include "widgets/GridFill.h"
#include "widgets/Kit.h"

AccountGroupsPage::AccountGroupsPage(AppContext& ctx, QDialog& dialog, QWidget* parent)
    : AccountChartPage(ctx, dialog, parent)
{
    QVBoxLayout* v = column();
    v->addWidget(note(QStringLiteral("Label2"),
                      QStringLiteral("지출예산계정을 설정할 수 있습니다.\n지출예산계정은 지출항목설정 시 지출그룹으로 "
                                     "적용되며\n예산 설정 시 기준이 되는 예산 항목이 됩니다.")));
    DBAdvStringGrid2 = new QTableWidget(this);
    DBAdvStringGrid2->setObjectName(QStringLiteral("DBAdvStringGrid2"));
    Grid::setup(DBAdvStringGrid2, AccountChart::groupHeader());
    DBAdvStringGrid2->setColumnWidth(0, 80);
    DBAdvStringGrid2->setColumnWidth(1, 200);
    DBAdvStringGrid2->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(DBAdvStringGrid2, 1);
    QCheckBox* includeCommon = makeIncludeCommonBox(QStringLiteral("CheckBox2"));
    auto* excel = Kit::button(this, "BitBtn16", "Excel저장");
    auto* add = Kit::button(this, "BitBtn5", "등록");
    auto* edit = Kit::button(this, "BitBtn6", "수정");
    auto* del = Kit::button(this, "BitBtn7", "삭제");
    // The include-common box goes in at position 0, so it sits to the left of the export, add,
    // edit, delete and close buttons.
    QHBoxLayout* row = Kit::addButtonRow(v, {excel, add, edit, del, closeButton(QStringLiteral("BitBtn8"))}, {});
    row->insertWidget(0, includeCommon);

    connect(excel, &QPushButton::clicked, this,
            [this] { exportGrid(DBAdvStringGrid2, QStringLiteral("지출계정(항)그룹")); });
    connect(add, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(edit, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(del, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
}

void AccountGroupsPage::load()
{
    // Clearing first means that whenever the guarded assignment does not complete, the grid is
    // emptied rather than left showing groups from an earlier load.
    m_groups.clear();
    m_ctx.guarded([this] { m_groups = AccountChart::loadGroups(m_ctx.dm(), includeCommon()); });
    DBAdvStringGrid2->clearContents();
    DBAdvStringGrid2->setRowCount(static_cast<int>(m_groups.size()));
    for (int r = 0; r < static_cast<int>(m_groups.size()); ++r) {
        Grid::setRow(DBAdvStringGrid2, r, AccountChart::groupCells(m_groups[r]), Grid::lockedColumns());
        // Common-code rows are drawn muted, so they stand apart from the church's own groups.
        if (m_groups[r].isCommon()) muteSharedRow(DBAdvStringGrid2, r);
    }
}

const AccountChart::Group* AccountGroupsPage::selectedGroup() const
{
    const int row = DBAdvStringGrid2->currentRow();
    // currentRow is -1 with no selection. The upper bound also covers a grid that is out of step
    // with m_groups. The pointer is valid only until the next load replaces m_groups.
    return row >= 0 && row < static_cast<int>(m_groups.size()) ? &m_groups[row] : nullptr;
}

void AccountGroupsPage::BitBtn5Click()
{
    // The dialog runs modally over the settings dialog. The page reloads after it closes, whether
    // or not anything was saved.
    TFrmOutGroupAdd dialog(m_ctx, &m_dialog);
    dialog.setAddMode();
    dialog.exec();
    load();
}

void AccountGroupsPage::BitBtn6Click()
{
    const AccountChart::Group* group = selectedGroup();
    if (!group) return;
    // Common codes can't be edited here. Deleting one is not refused outright but goes through
    // confirmChartDelete with the common flag.
    if (group->isCommon()) {
        m_ctx.messages().warning(QStringLiteral("공통코드는 수정할 수 없습니다."));
        return;
    }
    m_ctx.messages().information(QStringLiteral("예산 금액 변경은 예산관리(지출지부)에서 가능합니다."));
    TFrmOutGroupAdd dialog(m_ctx, &m_dialog);
    dialog.setEditMode(*group);
    dialog.exec();
    load();
}

void AccountGroupsPage::BitBtn7Click()
{
    const AccountChart::Group* group = selectedGroup();
    if (!group) return;
    if (!confirmChartDelete(group->isCommon())) return;
    // The group is copied because the reload passed to changeRows calls load, which clears
    // m_groups and would leave the group pointer dangling while the delete lambda still reads its
    // code and name.
    const AccountChart::Group chosen = *group;
    // If changeRows reports failure, no message is shown and no reload happens here.
    if (!changeRows(m_ctx, [&] { return AccountChart::deleteGroup(m_ctx.dm(), chosen.code, chosen.name); },
                    [this] { load(); }))
        return;
    m_ctx.messages().information(QStringLiteral("삭제되었습니다."));
    load();
}
