#pragma once
// The offering chosen in the day list, for a change the user confirms first.
#include <QString>

class AppContext;

// What the user is told about one kind of change.
struct OfferingChangeTexts {
    QString noneChosen;  // no offering is chosen
    QString question;    // asked before the change
    QString cancelled;   // the user said no
};

// The chosen offering's record, or 0 when the user may not change offerings,
// none is chosen or the user does not confirm (each told why).
int confirmedSelectedOffering(AppContext& ctx, const OfferingChangeTexts& texts);
