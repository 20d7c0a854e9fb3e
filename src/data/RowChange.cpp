/*
 * Runs a modify or delete and turns an affected count of zero into a warning and an optional
 * reload, never a success.
 */
#include "data/RowChange.h"

#include "data/AppContext.h"

const char* const kChangedElsewhere = "다른 곳에서 이미 변경되었거나 삭제된 자료입니다. 목록을 다시 불러옵니다.";

bool changeRows(AppContext& ctx, const std::function<int()>& change, const std::function<void()>& reload)
{
    int affected = 0;
    if (!ctx.guarded([&] { affected = change(); })) return false;
    if (affected > 0) return true;
    ctx.messages().warning(QString::fromUtf8(kChangedElsewhere));
    // The reload is guarded too; its own failure leaves the result false.
    if (reload) ctx.guarded(reload);
    return false;
}
