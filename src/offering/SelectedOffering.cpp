/*
 * Gives the session's chosen offering record after three checks in order: the user may change
 * offerings, one is chosen, the user confirms; otherwise 0.
 */
#include "offering/SelectedOffering.h"

#include "data/AppContext.h"

int confirmedSelectedOffering(AppContext& ctx, const OfferingChangeTexts& texts)
{
    if (ctx.refuseIfViewOnly()) return 0;
    Messages& msg = ctx.messages();
    if (ctx.session.SelectedRecID == 0) {
        msg.warning(texts.noneChosen);
        return 0;
    }
    if (!msg.askYesNo(MsgIcon::Warning, texts.question)) {
        msg.warning(texts.cancelled);
        return 0;
    }
    return ctx.session.SelectedRecID;
}
