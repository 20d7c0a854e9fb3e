#include "admin/SetEnvPage.h"

#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/AppContext.h"
#include "widgets/ExcelExport.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"

SetEnvPage::SetEnvPage(AppContext& ctx, QDialog& dialog, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_dialog(dialog)
{
}

QVBoxLayout* SetEnvPage::column()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 14, 16, 10);
    return v;
}

QPushButton* SetEnvPage::closeButton(const QString& name)
{
    QPushButton* b = Kit::button(this, name, "닫기");
    connect(b, &QPushButton::clicked, &m_dialog, &QDialog::reject);
    return b;
}

QLabel* SetEnvPage::note(const QString& name, const QString& text)
{
    QLabel* l = Kit::label(this, name, text);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::guideText));
    l->setWordWrap(true);
    return l;
}

void SetEnvPage::muteSharedRow(QTableWidget* grid, int row)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (QTableWidgetItem* item = grid->item(row, c)) {
            item->setForeground(QColor(0x70, 0x70, 0x70));
            item->setToolTip(QStringLiteral("공통계정"));
        }
    }
}

void SetEnvPage::exportGrid(QTableWidget* grid, const QString& title)
{
    m_lastExport = SaveGridToExcel(m_ctx, &m_dialog, *grid->model(), title);
}

QCheckBox* AccountChartPage::makeIncludeCommonBox(const QString& name)
{
    m_includeCommon = Kit::checkBox(this, name, "공통계정 포함", true);
    connect(m_includeCommon, &QCheckBox::clicked, this, [this](bool checked) {
        if (includeCommonClicked) includeCommonClicked(checked);
    });
    return m_includeCommon;
}

void AccountChartPage::reset() { setIncludeCommon(m_ctx.session.IncludeCommonAccounts); }

bool AccountChartPage::includeCommon() const { return m_includeCommon->isChecked(); }

void AccountChartPage::setIncludeCommon(bool on)
{
    const QSignalBlocker block(m_includeCommon);
    m_includeCommon->setChecked(on);
}

bool AccountChartPage::confirmChartDelete(bool common)
{
    if (common) {
        m_ctx.messages().warning(QStringLiteral("공통코드는 삭제할 수 없습니다."));
        return false;
    }
    if (!m_ctx.messages().askYesNo(MsgIcon::Warning, QStringLiteral("해당 항목을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        m_ctx.messages().warning(QStringLiteral("삭제가 취소되었습니다."));
        return false;
    }
    return true;
}
