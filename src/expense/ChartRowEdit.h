#pragma once
// "수정" of the group and account dialogs. A shared ('common') row, or a code
// that only the shared chart has, is never changed. A row another computer
// removed closes the dialog, so that the settings window reads its list again.
#include <functional>

#include "expense/AccountChart.h"

class AppContext;
class QDialog;

// `owner` tells whose rows the code has; `update` changes them and returns the
// rows it affected. Shows the refusal, the success or what went wrong.
void modifyChartRow(AppContext& ctx, QDialog& dialog, bool editingCommon,
                    const std::function<AccountChart::Owner()>& owner, const std::function<int()>& update);
