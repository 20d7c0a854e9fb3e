#pragma once
// The fixtures of the tests of the two giver lists (the bulletin list and the
// approval list): one church's offerings by name, kind and day, the request
// for one kind in May 2024, and text compared without its blanks.
#include <QRegularExpression>
#include <QString>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "prints/BulletinLists.h"

namespace GiverLists {

inline const QString kChurch = QStringLiteral("CH001");

inline void give(const char* name, const char* day, const char* kind, double cash, int anonymous = 0,
                 const QString& church = kChurch)
{
    Fixture::offering(church, 1, QString::fromUtf8(name), QString::fromLatin1(day), QString::fromUtf8(kind), cash,
                      anonymous);
}

// The offerings of `kind` ("전체헌금": every kind listed together) in May 2024.
inline BulletinLists::Request kindRequest(const char* kind,
                                          OfferingSearch::KindOrder order = OfferingSearch::KindOrder::ByKind)
{
    BulletinLists::Request r;
    r.first = WindowDriver::day("2024-05-01");
    r.last = WindowDriver::day("2024-05-31");
    r.field = OfferingSearch::Field::Kind;
    r.kind = QString::fromUtf8(kind);
    r.order = order;
    return r;
}

inline QString squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

}  // namespace GiverLists
