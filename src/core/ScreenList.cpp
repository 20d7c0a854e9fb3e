#include "core/Screens.h"

#include "admin/UnitChangeCashPass.h"
#include "admin/UnitSetUser.h"
#include "admin/Unit_SetEnv.h"

#include "offering/UnitPersonInputTemp.h"

#include "expense/CashOut.h"
#include "expense/UnitOutDaySum.h"

#include "budget/UnitSetBudget.h"

#include "statistics/UnitCashReport.h"

#include "prints/UnitPrintDetail.h"

#include "queries/Cash2.h"

// Each subsystem adds its windows here, one line per window class.
void registerAllScreens(ScreenRegistry& registry)
{
    registry.add("TPersonInputTemp",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TPersonInputTemp(c, owner); }, {}, true});
    registry.add("TFrmCash_Out", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmCash_Out(c, owner); }, {}, true});
    registry.add("TFrmOutDaySum", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmOutDaySum(c, owner); }, {}, true});
    registry.add("TfrmSetEnv", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TfrmSetEnv(c, owner); },
                                [](QWidget* w, int tab) { static_cast<TfrmSetEnv*>(w)->selectTab(tab); }, true});
    registry.add("TFrmSetUser", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmSetUser(c, owner); }, {}, true});
    registry.add("TFrmCashReport",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmCashReport(c, owner); }, {}, true});
    registry.add("TFrmPrintDetail", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmPrintDetail(c, owner); }, {}, true});
    registry.add("TFrmSetBudget", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmSetBudget(c, owner); }, {}, true});
    registry.add("TFrmChangeCashPass",
                 {[](AppContext& c, QWidget* owner) -> QWidget* { return new TFrmChangeCashPass(c, owner); }, {}, false});
    registry.add("TCashSearch", {[](AppContext& c, QWidget* owner) -> QWidget* { return new TCashSearch(c, owner); }, {}, false});
}
