/*
 * Builds the settings dialog as a tab widget of five SetEnvPage pages that the dialog drives
 * through reset, load and closing. Each non-spontaneous show resets every page and loads only the
 * current one, and switching tabs while visible loads the newly chosen page. Closing calls closing
 * on every page and copies the accounts page's include-common box into the session. Both chart
 * pages report their include-common box through a callback that writes the flag, reads it back and
 * reloads both pages.
 */
#include "admin/Unit_SetEnv.h"

#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/AccountGroupsPage.h"
#include "admin/ExpenseAccountsPage.h"
#include "admin/FiscalPeriodPage.h"
#include "admin/IncomeBudgetPage.h"
#include "admin/OfferingKindsPage.h"
#include "data/AppContext.h"

namespace {

// Settings section and key that hold the include-common-accounts flag.
const QString kOutCode = QStringLiteral("OutCode");
const QString kIsCommon = QStringLiteral("ISCommon");

}  // namespace

TfrmSetEnv::TfrmSetEnv(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmSetEnv"));
    setWindowTitle(QStringLiteral("재정환경설정"));
    setModal(true);
    setFixedSize(640, 440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    m_fiscal = new FiscalPeriodPage(ctx, *this, PageControl1);
    m_kinds = new OfferingKindsPage(ctx, *this, PageControl1);
    m_budget = new IncomeBudgetPage(ctx, *this, PageControl1);
    m_groups = new AccountGroupsPage(ctx, *this, PageControl1);
    m_accounts = new ExpenseAccountsPage(ctx, *this, PageControl1);
    // The order must match the Tab enum (FiscalTab 0 to AccountsTab 4), because selectTab passes
    // enum values as tab indices.
    const std::pair<SetEnvPage*, const char*> tabs[] = {
        {m_fiscal, "회기년도설정"},
        {m_kinds, "헌금항목설정"},
        {m_budget, "예산설정"},
        {m_groups, "지출계정[항](그룹)설정"},
        {m_accounts, "지출계정[목]설정"},
    };
    int n = 0;
    for (const auto& [tabPage, caption] : tabs) {
        // Pre-increment numbers the sheets TabSheet1 to TabSheet5.
        tabPage->setObjectName(QStringLiteral("TabSheet%1").arg(++n));
        PageControl1->addTab(tabPage, QString::fromUtf8(caption));
    }
    m_groups->includeCommonClicked = [this](bool checked) { includeCommonClicked(checked); };
    m_accounts->includeCommonClicked = [this](bool checked) { includeCommonClicked(checked); };
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // The visibility check keeps tabs added in the constructor and a selectTab before showing
        // from loading a page; FormShow does the first load.
        if (isVisible()) page(index)->load();
    });
}

// The cast holds because only the five pages are ever added as tabs.
SetEnvPage* TfrmSetEnv::page(int index) const { return static_cast<SetEnvPage*>(PageControl1->widget(index)); }

QString TfrmSetEnv::lastExportPath() const { return page(PageControl1->currentIndex())->lastExportPath(); }

void TfrmSetEnv::selectTab(int tab)
{
    // Any other value, for example 2 (BudgetTab), opens the fiscal tab.
    PageControl1->setCurrentIndex(tab == GroupsTab || tab == AccountsTab ? tab : FiscalTab);
}

void TfrmSetEnv::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows raised by the window system, such as restoring from minimized, keep the pages as they
    // are.
    if (!event->spontaneous()) FormShow();
}

void TfrmSetEnv::FormShow()
{
    // The main window keeps this window between openings: every showing starts afresh.
    for (int i = 0; i < PageControl1->count(); ++i) page(i)->reset();
    // Other pages load later, when their tab is chosen.
    page(PageControl1->currentIndex())->load();
}

void TfrmSetEnv::done(int result)
{
    for (int i = 0; i < PageControl1->count(); ++i) page(i)->closing();
    // The session takes the accounts page's box as it stands at closing, whichever tab was last
    // shown.
    m_ctx.session.IncludeCommonAccounts = m_accounts->includeCommon();
    QDialog::done(result);
}

void TfrmSetEnv::includeCommonClicked(bool checked)
{
    m_ctx.settings.writeFlag(kOutCode, kIsCommon, checked);
    // Read back: what the file holds is what the program uses.
    m_ctx.session.IncludeCommonAccounts = m_ctx.settings.readFlag(kOutCode, kIsCommon, QStringLiteral("TRUE"), true);
    // Both pages get the value read back, not the clicked one, and reload so their lists follow
    // it.
    m_accounts->setIncludeCommon(m_ctx.session.IncludeCommonAccounts);
    m_groups->setIncludeCommon(m_ctx.session.IncludeCommonAccounts);
    m_accounts->load();
    m_groups->load();
}
