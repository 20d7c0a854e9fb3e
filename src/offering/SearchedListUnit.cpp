/*
 * A fixed-size dialog for picking a member from one of two grids. One is a QTableView over a
 * MemberPickModel that reads a caller-owned MemberList through its filtered indexes; the other is
 * a QTableWidget filled with plain text rows. bindDataSet and fillWebGrid each show their own grid
 * and hide the other one, and isWebMode reports which is shown. In list mode the view's current
 * row is written back to the list whenever it changes and once more on close. In text mode the
 * chosen row's first two cells go out through webRowChosen.
 */
#include "offering/SearchedListUnit.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/MemberCache.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"

namespace {

// kColumns, kWidths and headings run in step: entry c gives grid column c its member field, its
// width and its heading, and the literal 8 used throughout is their length.
const MemberCol kColumns[] = {MemberCol::PER_NUM, MemberCol::NAME,   MemberCol::BIRTHDAY, MemberCol::HOME_TEL,
                              MemberCol::JIKBUN,  MemberCol::SINGUB, MemberCol::KYOGU,    MemberCol::GUYUK};
const int kWidths[] = {56, 80, 86, 112, 64, 56, 64, 64};

// Both grids share this setup, with the selection colour taken from Palette.
void setUpGrid(QTableView* grid)
{
    Kit::makeReadOnly(grid, {.oneRow = true, .alternatingRows = true});
    grid->setStyleSheet(QStringLiteral("QTableView { selection-background-color: %1; selection-color: black; }")
                            .arg(Palette::listSelection));
}

void applyWidths(QTableView* grid)
{
    for (int c = 0; c < 8; ++c) grid->setColumnWidth(c, kWidths[c]);
}

}  // namespace

void MemberPickModel::setList(MemberList* list)
{
    beginResetModel();
    m_list = list;
    endResetModel();
}

int MemberPickModel::rowCount(const QModelIndex& parent) const
{
    // Without a list the model has no rows; with one, only the filtered rows count.
    return parent.isValid() || !m_list ? 0 : m_list->filteredCount();
}

int MemberPickModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 8; }

QVariant MemberPickModel::data(const QModelIndex& index, int role) const
{
    // Only the row is checked against the filtered count; the column relies on columnCount being
    // 8.
    if (!m_list || role != Qt::DisplayRole || index.row() >= m_list->filteredCount()) return {};
    // A view row maps through filtered() to a position in rows(): with filtered() {4, 9}, view row
    // 1 shows rows()[9].
    const MemberRow& row = m_list->rows()[m_list->filtered()[index.row()]];
    return row[kColumns[index.column()]];
}

QVariant MemberPickModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= 8) return {};
    if (role == Qt::DisplayRole) return headings()[section];
    // Qt::UserRole gives the field name, found in MemberList::columnNames at the MemberCol's
    // integer value.
    if (role == Qt::UserRole) return MemberList::columnNames()[static_cast<int>(kColumns[section])];
    return {};
}

const QStringList& MemberPickModel::headings()
{
    static const QStringList h = {"번호", "이 름", "생년월일", "전화번호", "직분", "신급", "교구", "구역"};
    return h;
}

TSearchedList::TSearchedList(QWidget* owner) : QDialog(owner), m_model(new MemberPickModel(this))
{
    setObjectName(QStringLiteral("SearchedList"));
    setWindowTitle(QStringLiteral("검색된 성도 목록"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("검 색 된  성 도"), this);
    title->setObjectName(QStringLiteral("Panel1"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral(
        "background: %1; color: white; font-size: 12pt; font-weight: bold; padding: 5px;").arg(Palette::band));
    layout->addWidget(title);

    m_dataGrid = new QTableView(this);
    m_dataGrid->setObjectName(QStringLiteral("DBGrid1"));
    setUpGrid(m_dataGrid);
    m_dataGrid->setModel(m_model);
    layout->addWidget(m_dataGrid);
    // Connected after setModel, because the view's selection model is the one made for that model.
    connect(m_dataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { syncCurrent(); });
    connect(m_dataGrid, &QTableView::doubleClicked, this, &QDialog::accept);

    m_webGrid = new QTableWidget(0, 8, this);
    m_webGrid->setObjectName(QStringLiteral("DBAdvStringGrid1"));
    setUpGrid(m_webGrid);
    m_webGrid->setHorizontalHeaderLabels({"번호", "이름", "생년월일", "전화번호", "직분", "신급", "교구", "구역"});
    layout->addWidget(m_webGrid);
    // Rows out of range, such as -1 when the current cell is cleared, are ignored, and a missing
    // cell reports an empty string.
    auto report = [this](int row) {
        if (row < 0 || row >= m_webGrid->rowCount()) return;
        auto text = [this, row](int c) { return m_webGrid->item(row, c) ? m_webGrid->item(row, c)->text() : QString(); };
        emit webRowChosen(text(0), text(1));
    };
    connect(m_webGrid, &QTableWidget::cellClicked, this, [report](int row, int) { report(row); });
    // Moving between columns of the same row does not report it again.
    connect(m_webGrid, &QTableWidget::currentCellChanged, this, [report](int row, int, int prev, int) {
        if (row != prev) report(row);
    });
    connect(m_webGrid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    applyWidths(m_dataGrid);
    applyWidths(m_webGrid);

    auto* ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    ok->setMinimumWidth(90);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    setFixedSize(640, 380);
    // The dialog starts in list mode, so isWebMode is false until fillWebGrid runs.
    m_webGrid->hide();
}

bool TSearchedList::isWebMode() const { return !m_webGrid->isHidden(); }

void TSearchedList::bindDataSet(MemberList* list)
{
    m_webGrid->hide();
    m_dataGrid->show();
    m_model->setList(list);
    applyWidths(m_dataGrid);
    if (list && list->filteredCount() > 0) {
        // Start on the list's current row (the first match after a filter).
        int row = 0;
        // The row is found by comparing addresses with the list's current row; when that row is
        // filtered out the view starts at 0.
        for (int i = 0; i < list->filteredCount(); ++i)
            if (&list->rows()[list->filtered()[i]] == list->current()) row = i;
        m_dataGrid->setCurrentIndex(m_model->index(row, 0));
    }
}

void TSearchedList::fillWebGrid(const std::vector<QStringList>& rows)
{
    m_dataGrid->hide();
    m_webGrid->show();
    // Signals are blocked while filling, so clearing and setting the first cell do not emit
    // webRowChosen.
    QSignalBlocker block(m_webGrid);
    m_webGrid->clearContents();
    m_webGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 8 && c < rows[r].size(); ++c) m_webGrid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    if (!rows.empty()) m_webGrid->setCurrentCell(0, 0);
}

void TSearchedList::syncCurrent()
{
    if (MemberList* list = m_model->list()) {
        const int row = m_dataGrid->currentIndex().row();
        // The view row passed on is a position among the filtered rows; -1, meaning no current
        // row, is skipped.
        if (row >= 0) list->setCurrent(row);
    }
}

void TSearchedList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    (isWebMode() ? static_cast<QWidget*>(m_webGrid) : m_dataGrid)->setFocus();
}

void TSearchedList::done(int result)
{
    // The last choice is written to the list before the model lets go of it below.
    syncCurrent();
    m_model->setList(nullptr);  // the caller's list may not outlive this showing
    QDialog::done(result);
}
