/*
 * Fills the screen registry with one factory per window class name, so the main window can make a
 * screen on demand from that name. Each entry's create function makes the window with the main
 * window as its owner. Only the TfrmSetEnv entry has a prepare step, and two entries are marked as
 * not freeing themselves on close.
 */
#include "shell/Screens.h"

#include "admin/UnitChangeCashPass.h"
#include "admin/UnitSetUser.h"
#include "admin/Unit_SetEnv.h"

#include "offering/UnitPersonInputTemp.h"

#include "expense/CashOut.h"
#include "expense/UnitOutDaySum.h"

#include "budget/UnitDecisionContri.h"
#include "budget/UnitSetBudget.h"

#include "statistics/UnitCashReport.h"
#include "statistics/UnitInStats.h"
#include "statistics/UnitOutStats.h"
#include "statistics/Unit_CachStat.h"
#include "statistics/Unit_CashWeek.h"
#include "statistics/Unit_CashYear.h"

#include "prints/UnitContriPrint.h"
#include "prints/UnitPrintDetail.h"
#include "prints/PrintCashAd.h"
#include "prints/PrintCashSign.h"

#include "queries/Cash2.h"
#include "queries/CashSortContriName.h"
#include "queries/CashSortName.h"
#include "queries/CashSortPersonContri.h"
#include "queries/CashSortPersonDay.h"
#include "queries/UnitCashInputList.h"

// Each subsystem adds its windows here, one line per window class.
void registerAllScreens(ScreenRegistry& registry)
{
    // Each key equals the class name that its factory creates. A key registered twice keeps only
    // the later factory, because QHash::insert replaces the value.
    registry.add("TPersonInputTemp",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TPersonInputTemp(c, owner); }, {}, true});
    registry.add("TFrmCash_Out", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmCash_Out(c, owner); }, {}, true});
    registry.add("TFrmOutDaySum", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmOutDaySum(c, owner); }, {}, true});
    // The cast holds because prepare receives a window that this entry's create made. The integer
    // is passed on to selectTab, so a caller can open the settings window on a given tab.
    registry.add("TfrmSetEnv", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TfrmSetEnv(c, owner); },
                                [](QWidget* w, int tab) { static_cast<TfrmSetEnv*>(w)->selectTab(tab); }, true});
    registry.add("TFrmSetUser", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmSetUser(c, owner); }, {}, true});
    registry.add("TFrmCashReport",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmCashReport(c, owner); }, {}, true});
    // freesItself is false here and for TFrmChangeCashPass, so these two windows are not freed on
    // close, unlike every other entry.
    registry.add("TFrmCashStat", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmCashStat(c, owner); }, {}, false});
    registry.add("TCashWeek", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashWeek(c, owner); }, {}, true});
    registry.add("TCashYear", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashYear(c, owner); }, {}, true});
    registry.add("TFrmContriPrint",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmContriPrint(c, owner); }, {}, true});
    registry.add("TFrmPrintDetail", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmPrintDetail(c, owner); }, {}, true});
    registry.add("TFrmDecisionContri",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmDecisionContri(c, owner); }, {}, true});
    registry.add("TFrmSetBudget", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmSetBudget(c, owner); }, {}, true});
    // Not freed on close either; the other screens each free themselves, so a new one is made at
    // the next opening.
    registry.add("TFrmChangeCashPass",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmChangeCashPass(c, owner); }, {}, false});
    registry.add("TfrmInStats", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TfrmInStats(c, owner); }, {}, true});
    registry.add("TfrmOutStats", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TfrmOutStats(c, owner); }, {}, true});
    // The key is the class name, not the header's name: the main window looks screens up by class
    // name.
    registry.add("TCashSearch", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashSearch(c, owner); }, {}, true});
    registry.add("TCashPrintForAd", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashPrintForAd(c, owner); }, {}, true});
    registry.add("TCashPrintForSign",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashPrintForSign(c, owner); }, {}, true});
    registry.add("TCashByName", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashByName(c, owner); }, {}, true});
    registry.add("TCashByContriName",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashByContriName(c, owner); }, {}, true});
    registry.add("TCashByPersonDay",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashByPersonDay(c, owner); }, {}, true});
    registry.add("TCashByPersonContri",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashByPersonContri(c, owner); }, {}, true});
    // The last registration; a screen left out of this function cannot be found in the registry.
    registry.add("TfrmCashInputList",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TfrmCashInputList(c, owner); }, {}, true});
}
