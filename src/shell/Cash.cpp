/*
 * Builds the main window: a menu bar and navigation bar filled from static tables, the offering
 * entry and day list panes, and the start and end of a session. Every item carries a ScreenTarget
 * that bindItem connects to openScreen, which finds the class in the screen registry, reuses or
 * creates the window, then shows it modal or owned. On first show, startSession connects, checks
 * the server and logs in, in that order, then loadSession reads the session's lists. The panes
 * call back through the host overrides, which forward to the other pane, and closing logs out and
 * closes every tracked screen.
 */
#include "shell/Cash.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "data/AppContext.h"
#include "data/DataModule.h"
#include "shell/LoginUnit.h"
#include "shell/UpdateLaunch.h"
#include "widgets/NavBar.h"
#include "base/QuietLog.h"

namespace {

const char* const kMainCaption = "Quorinel 클라우드 LDG[재정관리] V2021";

// An entry whose target has an empty class name is added but never bound, so it does nothing when
// triggered.
struct MenuEntry {
    const char* caption;  // "-" for a separator
    ScreenTarget target;
};

// Fields in order: class name, open mode, view-only check, reload of the offering kinds after a
// modal open, and arg. Settings and the two expense account entries share one class and differ
// only in arg (3, 4), which openScreen hands to the factory's prepare on every open.
const ScreenTarget kSetEnv{"TfrmSetEnv", OpenMode::Modal, true, true};
const ScreenTarget kSetEnvGroups{"TfrmSetEnv", OpenMode::Modal, true, true, 3};
const ScreenTarget kSetEnvAccounts{"TfrmSetEnv", OpenMode::Modal, true, true, 4};
const ScreenTarget kSetUser{"TFrmSetUser", OpenMode::Owned, true};
const ScreenTarget kChangePass{"TFrmChangeCashPass", OpenMode::Modal};
const ScreenTarget kDecision{"TFrmDecisionContri", OpenMode::Owned, true};
const ScreenTarget kPersonTemp{"TPersonInputTemp", OpenMode::Modal, true};
const ScreenTarget kCashSearch{"TCashSearch", OpenMode::Modal};
const ScreenTarget kCashByName{"TCashByName", OpenMode::Modal};
const ScreenTarget kCashByContriName{"TCashByContriName", OpenMode::Modal};
const ScreenTarget kCashByPersonDay{"TCashByPersonDay", OpenMode::Modal};
const ScreenTarget kCashByPersonContri{"TCashByPersonContri", OpenMode::Modal};
const ScreenTarget kCashInputList{"TfrmCashInputList", OpenMode::NewOwned};
const ScreenTarget kPrintForSign{"TCashPrintForSign", OpenMode::Modal};
const ScreenTarget kPrintForAd{"TCashPrintForAd", OpenMode::Modal};
const ScreenTarget kPrintDetail{"TFrmPrintDetail", OpenMode::Owned};
const ScreenTarget kContriPrint{"TFrmContriPrint", OpenMode::Modal};
// Same class as kContriPrint but owned; both share one tracked instance, since instances are keyed
// by class name alone.
const ScreenTarget kContriPrintOwned{"TFrmContriPrint", OpenMode::Owned};
const ScreenTarget kCashStat{"TFrmCashStat", OpenMode::Owned};
const ScreenTarget kSetBudget{"TFrmSetBudget", OpenMode::Modal};
const ScreenTarget kCashYear{"TCashYear", OpenMode::Modal};
const ScreenTarget kCashWeek{"TCashWeek", OpenMode::Modal};
const ScreenTarget kInStats{"TfrmInStats", OpenMode::Owned};
const ScreenTarget kCashOut{"TFrmCash_Out", OpenMode::Owned, true};
const ScreenTarget kOutDaySum{"TFrmOutDaySum", OpenMode::Owned};
const ScreenTarget kOutStats{"TfrmOutStats", OpenMode::Owned};
const ScreenTarget kCashReport{"TFrmCashReport", OpenMode::Owned};
// Empty class name: buildMenus binds this entry by its caption instead, to askAndClose.
const ScreenTarget kEndProgram{"", OpenMode::Modal};

struct MenuDef {
    const char* title;
    std::vector<MenuEntry> entries;
};

// Built once on first call and returned by reference; the vector order is the order of menus and
// items on the bar.
const std::vector<MenuDef>& menuTable()
{
    static const std::vector<MenuDef> menus = {
        {"시스템관리",
         {{"기본환경설정", kSetEnv},
          {"사용자관리", kSetUser},
          {"비밀번호 변경", kChangePass},
          {"-", {}},
          {"지출계정 그룹 설정", kSetEnvGroups},
          {"지출계정관리", kSetEnvAccounts},
          {"-", {}},
          {"작정헌금 관리", kDecision},
          {"헌금기관,성도입력", kPersonTemp},
          {"-", {}},
          {"헌금업무 종료", kEndProgram}}},
        {"자료조회",
         {{"헌금종류별 기간별 총금액", kCashSearch},
          {"헌금종류별 기간별 개인별 총금액", kCashByName},
          {"헌금종류별 금액(입력순)", kCashByContriName},
          {"-", {}},
          {"개인별 일자별 헌금 기록", kCashByPersonDay},
          {"개인별 종류별 헌금합계 조회", kCashByPersonContri},
          {"-", {}},
          {"입력 자료순 헌금이력 조회", kCashInputList}}},
        {"자료출력",
         {{"주보용헌금목록", kPrintForSign},
          {"광고용헌금목록", kPrintForAd},
          {"-", {}},
          {"기부금납입증명서", kPrintDetail}}},
        {"헌금통계",
         {{"헌금통계및확인표", kContriPrint},
          {"예산관리(수입지부)", kCashStat},
          {"예산관리(지출지부)", kSetBudget},
          {"-", {}},
          {"년별 통계", kCashYear},
          {"기간별 통계", kCashWeek}}},
    };
    return menus;
}

struct NavGroup {
    const char* title;
    std::vector<MenuEntry> items;  // an empty class name: no action
};

// Same idea as menuTable; captions here may repeat menu captions, since nav items are looked up in
// the NavBar and not in m_menuItems.
const std::vector<NavGroup>& navTable()
{
    static const std::vector<NavGroup> groups = {
        {"재정총괄",
         {{"예산관리(수입지부)", kCashStat},
          {"지출계정[항]관리", kSetEnvGroups},
          {"지출계정[목]관리", kSetEnvAccounts},
          {"예산관리(지출지부)", kSetBudget},
          {"작정헌금 관리", kDecision},
          {"기부금납입증명서", kPrintDetail}}},
        {"재정수입",
         {{"헌금입력", {}},
          {"성도,기관입력", kPersonTemp},
          {"헌금통계및확인표", kContriPrintOwned},
          {"헌금종류별 입력순", kCashByContriName},
          {"주보용 보고서 인쇄", kPrintForAd},
          {"결제용 보고서 인쇄", kPrintForSign},
          {"주간통계그래프", kCashWeek},
          {"년간통계그래프", kCashYear},
          {"헌금월별통계", kInStats}}},
        {"재정지출",
         {{"지출입력", kCashOut},
          {"일계표", kOutDaySum},
          {"지출항목월별통계", kOutStats}}},
        {"결산", {{"현금출납+결산보고", kCashReport}}},
        {"환경설정", {{"환경설정", kSetEnv}, {"비밀번호 설정", kChangePass}}},
    };
    return groups;
}

}  // namespace

// The registry is filled before buildMenus because bindItem enables each item only when its class
// is registered.
TCash_Input::TCash_Input(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Cash_Input"));
    setWindowTitle(QString::fromUtf8(kMainCaption));
    registerAllScreens(m_screens);

    // The font file is registered before the font is set, so the family name can resolve to it.
    registerFontFromProgramFolder();
    QFont font(QStringLiteral("맑은 고딕"), 9);
    setFont(font);

    buildMenus();
    buildPanes();
    // The menu bar height is added so the central area itself gets 1119 by 696.
    resize(1119, 696 + menuBar()->sizeHint().height());
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Runs in the constructor, so the updater has finished or failed before the window is first
    // shown.
    runUpdaterAtStart();
}

TCash_Input::~TCash_Input() = default;

void TCash_Input::registerFontFromProgramFolder()
{
    const QString file = findFileNoCase(m_ctx.programDir, QStringLiteral("malgun.ttf"));
    // No file found (empty path) leaves the system fonts alone.
    if (!file.isEmpty()) m_ctx.platform().registerFontFile(file);
}

void TCash_Input::runUpdaterAtStart()
{
    if (!m_ctx.startup.runUpdater) return;
    // a missing updater is skipped silently
    if (!runUpdaterAndWait(m_ctx)) qCInfo(quietLog) << "start-up: the updater was not found or did not start";
}

QAction* TCash_Input::bindItem(QAction* action, const ScreenTarget& target)
{
    // Empty class name: the action keeps its default enabled state and gets no connection.
    if (target.className.isEmpty()) return action;
    action->setEnabled(m_screens.find(target.className) != nullptr);
    // The target is captured by value, so the lambda does not depend on the table entry's
    // lifetime.
    connect(action, &QAction::triggered, this, [this, target] { openScreen(target); });
    return action;
}

void TCash_Input::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setFont(QFont(QStringLiteral("맑은 고딕"), 9));
    for (const MenuDef& def : menuTable()) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(def.title));
        for (const MenuEntry& e : def.entries) {
            const QString caption = QString::fromUtf8(e.caption);
            if (caption == u"-") {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(caption);
            // Keyed by caption; a repeated caption would replace the earlier action for
            // menuAction.
            m_menuItems.insert(caption, action);
            // Matched by caption, not target; false means a cancelled exit shows no warning.
            if (caption == u"헌금업무 종료")
                connect(action, &QAction::triggered, this, [this] { askAndClose(false); });
            else
                bindItem(action, e.target);
        }
    }
}

void TCash_Input::buildNavigation()
{
    m_nav = new NavBar(this);
    m_nav->setObjectName(QStringLiteral("dxNavBar1"));
    // The panes to the right take the rest of the width.
    m_nav->setFixedWidth(182);
    for (const NavGroup& group : navTable()) {
        m_nav->addGroup(QString::fromUtf8(group.title));
        for (const MenuEntry& e : group.items) bindItem(m_nav->addItem(QString::fromUtf8(e.caption)), e.target);
    }
    // The daily sheet is reached from the expense window; its item stays hidden here.
    if (QAction* daySum = m_nav->item(QStringLiteral("일계표"))) {
        // Both the action and its button are hidden, so the item can neither show nor be reached
        // by keyboard.
        daySum->setVisible(false);
        if (QWidget* b = m_nav->buttonFor(daySum)) b->hide();
    }
}

void TCash_Input::buildPanes()
{
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);
    // Creates m_nav, which the next line adds to the row.
    buildNavigation();
    row->addWidget(m_nav);
    m_entry = new OfferingEntryPane(m_ctx, *this, central);
    m_dayList = new DayListPane(m_ctx, *this, central);
    // Only the entry pane gets stretch, so it takes any extra width; the day list keeps its own
    // size.
    row->addWidget(m_entry, 1);
    row->addWidget(m_dayList);
    setCentralWidget(central);
}

void TCash_Input::refreshDayList() { m_dayList->refresh(); }

void TCash_Input::showSavedOffering(int perNum, const QString& kind, double cash)
{
    m_dayList->moveTo(perNum, kind, cash);
}

void TCash_Input::displayModeChanged() { m_dayList->applyDisplayMode(); }

QDate TCash_Input::entryDate() const { return m_entry->entryDate(); }

void TCash_Input::dayRowChosen(const OfferingRow& row) { m_entry->showOffering(row); }

void TCash_Input::closeRequested() { askAndClose(true); }

QAction* TCash_Input::menuAction(const QString& caption) const { return m_menuItems.value(caption); }

// Null before buildNavigation has run.
QAction* TCash_Input::navAction(const QString& caption) const { return m_nav ? m_nav->item(caption) : nullptr; }

QWidget* TCash_Input::openScreen(const ScreenTarget& target)
{
    // Refused or unregistered (including an empty class name) returns null without opening
    // anything.
    if (target.levelCheck && m_ctx.refuseIfViewOnly()) return nullptr;
    const ScreenFactory* factory = m_screens.find(target.className);
    if (!factory) return nullptr;

    QWidget* window = nullptr;
    // Except for NewOwned, an existing window is reused; the QPointer reads null once a window has
    // been deleted, for example one closed with WA_DeleteOnClose, and a new one is then made.
    if (target.mode != OpenMode::NewOwned) window = m_instances.value(target.className);
    if (!window) {
        // A failed creation is caught by guarded and leaves window null, so nothing is tracked.
        m_ctx.guarded([&] { window = factory->create(m_ctx, this); });
        if (!window) return nullptr;
        if (factory->freesItself) window->setAttribute(Qt::WA_DeleteOnClose);
        if (target.mode != OpenMode::NewOwned) m_instances.insert(target.className, window);
    }
    // Runs on reused windows too, so arg (such as a settings tab) is applied on every open.
    if (factory->prepare) factory->prepare(window, target.arg);

    auto* dialog = qobject_cast<QDialog*>(window);
    // A modal window that is already visible skips this branch and is only raised and activated
    // below.
    if (target.mode == OpenMode::Modal && !window->isVisible()) {
        QPointer<QWidget> guard(window);
        // exec blocks until the dialog closes; a non-dialog window is shown application-modal and
        // returns at once, so the kind reload below then runs right after it opens.
        if (dialog) dialog->exec();
        else {
            window->setWindowModality(Qt::ApplicationModal);
            window->show();
        }
        if (target.reloadKinds) m_ctx.guarded([this] { m_entry->loadKinds(); });
        // Null when the window was deleted while it was open.
        return guard.data();
    }
    // Owned: kept above the main window, not blocking it.
    if (window->parentWidget() != this) window->setParent(this, window->windowFlags() | Qt::Window);
    window->setWindowFlag(Qt::Window, true);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Each failure closes the main window; an open failure shows the error text, the server check and
// a missing or refused login close silently.
bool TCash_Input::startSession()
{
    try {
        m_ctx.dm().OpenConnection();
    } catch (const DbError& e) {
        m_ctx.messages().error(e.displayText());
        close();
        return false;
    }
    if (m_ctx.dm().CheckServerMove()) {
        close();
        return false;
    }
    // A missing login dialog (never set, or already deleted, as the QPointer shows) ends the
    // program like a refused one.
    if (!m_login || m_login->exec() != QDialog::Accepted) {
        close();
        return false;
    }
    m_loggedIn = true;
    loadSession();
    return true;
}

void TCash_Input::readLocalSettings()
{
    Settings& s = m_ctx.settings;
    Session& session = m_ctx.session;
    session.DollarMode = s.readFlag("SetLocale", "ISUS", "FALSE", false);
    session.IncludeCommonAccounts = s.readFlag("OutCode", "ISCommon", "TRUE", true);
}

// Also sets m_loggedIn itself, so it can be called without startSession. The cache and settings
// reads are not caught and end the load on failure; each later load has its own catch, so one
// failure only notes a quiet log entry and the rest still run.
void TCash_Input::loadSession()
{
    m_loggedIn = true;
    m_ctx.dm().LoadMemberCache(0);
    readLocalSettings();
    QStringList barcodeValues;
    try {
        barcodeValues = m_ctx.dm().QueryCodeList(29);
    } catch (const DbError&) {
        noteQuietFailure("start-up: the barcode setting was not read");
    }
    // Barcode entry is on only when code list 29 has "1" as its first value; a failed read leaves
    // the list empty, so it is off.
    m_entry->applySession(!barcodeValues.isEmpty() && barcodeValues.first() == u"1");
    m_dayList->applySession();
    try {
        m_entry->loadKinds(true);
    } catch (const DbError&) {
        noteQuietFailure("start-up: the offering kinds were not loaded");
    }
    try {
        m_ctx.dm().GetCodeListFromServer();
    } catch (const DbError&) {
        noteQuietFailure("start-up: the expense accounts were not loaded");
    }
    try {
        m_dayList->refresh();
    } catch (const DbError&) {
        noteQuietFailure("start-up: the day list was not loaded");
    }
}

void TCash_Input::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show starts anything; later shows, such as after minimizing, do nothing.
    if (m_started) return;
    m_started = true;
    if (!m_ctx.startup.startSessionOnShow) return;
    // Deferred to the event loop so the window finishes showing before the login dialog blocks.
    QTimer::singleShot(0, this, [this] { startSession(); });
}

void TCash_Input::askAndClose(bool sayWhenCancelled)
{
    if (m_ctx.messages().askYesNo(MsgIcon::Warning, QStringLiteral("시스템을 종료합니다. 정말 종료하시겠습니까?"))) {
        close();
        return;
    }
    if (sayWhenCancelled) m_ctx.messages().warning(QStringLiteral("종료가 취소되었습니다."));
}

void TCash_Input::closeEvent(QCloseEvent* event)
{
    // Set first, so code run by the closes below can see that the program is ending.
    m_ctx.shuttingDown = true;
    // Only a session that logged in has someone to log out.
    if (m_loggedIn) m_ctx.dm().SetLog(QStringLiteral("재정로그아웃"), m_ctx.session.CurUserID + QStringLiteral(";로그아웃"));
    // Cleared so a second close event does not log out again.
    m_loggedIn = false;
    event->accept();
    // Tracked screens already deleted read as null and are skipped.
    for (const QPointer<QWidget>& w : std::as_const(m_instances))
        if (w) w->close();
    if (m_ctx.startup.quitOnClose && QCoreApplication::instance()) QCoreApplication::quit();
}
