#include "expense/ChartRowEdit.h"

#include <QDialog>

#include "data/AppContext.h"
#include "data/RowChange.h"

void modifyChartRow(AppContext& ctx, QDialog& dialog, bool editingCommon,
                    const std::function<AccountChart::Owner()>& owner, const std::function<int()>& update)
{
    bool common = editingCommon;
    if (!common && !ctx.guarded([&] { common = owner() == AccountChart::Owner::CommonOnly; })) return;
    if (common) {
        ctx.messages().warning(QStringLiteral("공통코드는 수정할 수 없습니다."));
        return;
    }
    if (changeRows(ctx, update, [&dialog] { dialog.reject(); }))
        ctx.messages().information(QStringLiteral("정상적으로 수정되었습니다."));
}
