#pragma once
// Offering kinds a church manages apart from its ordinary income (the kind
// list's "CodeCharged" -1, e.g. a building fund): the lists and books of "all
// offerings" leave them out.
#include <QStringList>
#include <QVariantMap>

class TDM;

// The church's separately managed kinds, as the kind list holds them.
QStringList readSeparateKinds(TDM& dm);

// " and (C.ContriName is null or C.ContriName not in (:SK0, ...))" with the
// kinds bound into `params`; nothing when there are none. The database
// compares the bound names as it compares the kind list's rows (letter case
// and trailing blanks alike), so a year of offerings is filtered without a
// lookup in the kind list for every offering.
QString notSeparateKinds(const QStringList& kinds, QVariantMap* params);
