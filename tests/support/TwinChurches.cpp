/*
 * Builds both churches' books from one routine. fillChurch writes a church's period, kinds,
 * accounts, members, offerings and movements, with every amount multiplied by a scale. fill calls
 * it with 1 for the church and 1000 for the neighbour, then adds one voucher that only the
 * neighbour has. Because the routine is shared, the codes, names, dates and voucher numbers match
 * in both books.
 */
#include "TwinChurches.h"

#include "TestSupport.h"

namespace TwinChurches {

namespace {

void fillChurch(const QString& church, double scale)
{
    Fixture::fiscalPeriod(church, kPeriod);
    Fixture::kind(church, QStringLiteral("십일조"));
    Fixture::kind(church, QStringLiteral("감사헌금"));
    // The true flag marks the kind the March figures leave out: kMarchOfferings is 100,000 +
    // 20,000 + 50,000 = 170,000, without this kind's 70,000 on the busy day.
    Fixture::kind(church, QStringLiteral("건축헌금"), true);
    Fixture::account(church, QStringLiteral("1001"), QStringLiteral("선교"), QStringLiteral("선교비"), 1);
    Fixture::account(church, QStringLiteral("1101"), QStringLiteral("관리"), QStringLiteral("전기료"), 1);
    Fixture::account(church, QStringLiteral("2001"), QStringLiteral("수입"), QStringLiteral("이자수입"), 0);
    Fixture::member(church, 1, QStringLiteral("김성도"), QStringLiteral("F1"));
    Fixture::member(church, 2, QStringLiteral("이순신"), QStringLiteral("F2"));

    const QString kim = QStringLiteral("김성도"), lee = QStringLiteral("이순신");
    const QString tithe = QStringLiteral("십일조"), thanks = QStringLiteral("감사헌금"),
                  building = QStringLiteral("건축헌금");
    Fixture::offering(church, 1, kim, QStringLiteral("2024-02-25"), tithe, 30000 * scale);
    Fixture::offering(church, 1, kim, QStringLiteral("2024-03-03"), tithe, 100000 * scale);
    Fixture::offering(church, 2, lee, QStringLiteral("2024-03-03"), thanks, 20000 * scale);
    Fixture::offering(church, 2, lee, kBusyDay, tithe, 50000 * scale);
    Fixture::offering(church, 1, kim, kBusyDay, building, 70000 * scale);

    // Voucher numbers are the day plus a sequence. The busy day's -00001 and -00002 make
    // kBusyDayVouchers, and their 40,000 + 15,000 make the 55,000 of March spending.
    Fixture::movement(church, QStringLiteral("2024-02-20-00001"), QStringLiteral("2024-02-20"),
                      QStringLiteral("2024-02-20"), QStringLiteral("1101"), 8000 * scale, QStringLiteral("2월 전기료"));
    Fixture::movement(church, kBusyDay + QStringLiteral("-00001"), kBusyDay, kBusyDay, QStringLiteral("1001"),
                      40000 * scale, QStringLiteral("선교사 후원"));
    Fixture::movement(church, kBusyDay + QStringLiteral("-00002"), kBusyDay, kBusyDay, QStringLiteral("1101"),
                      15000 * scale, QStringLiteral("3월 전기료"));
}

}  // namespace

void fill()
{
    fillChurch(kChurch, 1);
    fillChurch(kNeighbour, 1000);
    // This voucher is not scaled and is numbered -00003. A busy-day count of 3 or a 9,000,000 in a
    // figure means rows were read across churches.
    Fixture::movement(kNeighbour, kBusyDay + QStringLiteral("-00003"), kBusyDay, kBusyDay, QStringLiteral("1001"),
                      9000000, QStringLiteral("이웃 교회"));
}

}  // namespace TwinChurches
