/*
 * Reads the church's separately managed offering kinds and turns them into a clause with bound
 * parameters, which a caller appends to a query over offerings aliased C.
 */
#include "data/SeparateKinds.h"

#include <QSqlQuery>

#include "data/DataModule.h"

QStringList readSeparateKinds(TDM& dm)
{
    QSqlQuery q = dm.select(QStringLiteral("select CodeSValue from CodeList where churchcode = :churchcode"
                                           " and CodeID = 14 and CodeCharged = '-1' and CodeSValue is not null"),
                            {{QStringLiteral(":churchcode"), dm.churchCode()}});
    QStringList kinds;
    while (q.next()) kinds << q.value(0).toString();
    return kinds;
}

QString notSeparateKinds(const QStringList& kinds, QVariantMap* params)
{
    // With no kinds nothing is appended and params is left untouched.
    if (kinds.isEmpty()) return {};
    QStringList names;
    for (int i = 0; i < kinds.size(); ++i) {
        // One placeholder per kind: for example, two kinds give :SK0 and :SK1, bound to kinds[0]
        // and kinds[1].
        const QString name = QStringLiteral(":SK%1").arg(i);
        names << name;
        params->insert(name, kinds[i]);
    }
    // An offering without a kind is no separately managed one: it stays in.
    return QStringLiteral(" and (C.ContriName is null or C.ContriName not in (") + names.join(QStringLiteral(", ")) +
           QStringLiteral("))");
}
