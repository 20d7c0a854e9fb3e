// The plans of the block statements of the long lists, with the optional
// indexes applied on a church of a few thousand offerings mixed with another
// church's: each block after the first names the index that holds the list's
// order, and the server reads it from that index without sorting (a block
// that sorts reads the whole period again, for every block).
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "TestSupport.h"
#include "data/DataModule.h"
#include "offering/OfferingStore.h"
#include "prints/BulletinLists.h"
#include "queries/OfferingSearch.h"
#include "queries/SortedQueries.h"

namespace {

// The church whose context every test opens; the count in middleOf names 'CH001' literally, so the
// two must stay the same.
const QString kChurch = QStringLiteral("CH001");
// The whole of 2024: the seed puts offerings on '2024-01-01' plus seq % 366 days, and 2024 has 366
// days, so every seeded row falls inside this range.
const QDate kFirst(2024, 1, 1), kLast(2024, 12, 31);

// Both fields join the columns of every row that EXPLAIN returns. A single-table statement gives
// one row, so key is exactly one index name; a plan with more rows joins the names and fails the
// equality check.
struct Plan {
    QString key;
    QString extra;
};

}  // namespace

class TestListPlans : public QObject {
    Q_OBJECT

    std::unique_ptr<TestContext> t;

    // The plan of the statement's table row: the index it reads and its notes.
    Plan explain(const QString& sql, const QVariantMap& params)
    {
        // The statement is explained with the same bound parameters it runs with, so the plan is
        // the one the blocks get.
        QSqlQuery q = t->dm().select(QStringLiteral("explain ") + sql, params);
        Plan plan;
        while (q.next()) {
            plan.key += q.value(q.record().indexOf(QStringLiteral("key"))).toString();
            plan.extra += q.value(q.record().indexOf(QStringLiteral("Extra"))).toString();
        }
        return plan;
    }

    // Where the first half of the list ends.
    KeysetCursor middleOf(KeysetReader& reader)
    {
        // Half of CH001's rows: the odd seq values of 1..6000 give 3,000 rows, so half is 1500.
        const int half = TestDatabase::instance()
                             .scalar(QStringLiteral("select count(*) div 2 from CONTRIBUTION where churchcode = 'CH001'"))
                             .toInt();
        // Reads forwards from the list's start, with no bounds and a limit of half.
        QSqlQuery q = reader.select(false, std::nullopt, std::nullopt, half);
        KeysetCursor cursor;
        while (q.next()) cursor = keysetCursorAt(q, reader.keys());
        return cursor;
    }

private slots:
    void initTestCase()
    {
        // Under an isolated run the account reaches only views, which carry none of the indexes
        // that these plans test.
        if (isolatedRun()) QSKIP("a church account sees its views, which have no indexes");
        // Starts from empty tables so the counts and statistics below cover only the seeded rows.
        TestDatabase::instance().truncateAll();
        // 6,000 offerings of 2024, every other one the other church's; 300
        // givers, five kinds, 37 amounts; a few anonymous and null names.
        TestDatabase::instance().exec(QStringLiteral(
            "insert into CONTRIBUTION (name, per_num, ContriDay, ContriName, Cash, anonymous, churchcode)"
            " select if(seq % 97 = 0, null, concat('성도', seq % 300)), seq % 300,"
            " '2024-01-01' + interval (seq % 366) day,"
            " elt(1 + seq % 5, '주일헌금', '십일조', '감사헌금', '선교헌금', '건축헌금'),"
            " 1000 * (1 + seq % 37), seq % 50 = 0, if(seq % 2, 'CH001', 'CH002') from seq_1_to_6000"));
        // Refreshes the table statistics so the optimizer weighs the 6,000 new rows.
        TestDatabase::instance().exec(QStringLiteral("analyze table CONTRIBUTION"));
    }

    // Each test gets a fresh context for kChurch, and cleanup drops it after the test.
    void init() { t = std::make_unique<TestContext>(kChurch); }
    void cleanup() { t.reset(); }

    void blocksReadTheirIndexWithoutSorting()
    {
        const OptionalIndexes indexes;
        // Analyzes again while the OptionalIndexes object lives, so the optimizer has statistics
        // for the indexes it brings.
        TestDatabase::instance().exec(QStringLiteral("analyze table CONTRIBUTION"));
        // The same one-kind list goes to kindCondition and to every approval list, so all cases
        // filter kinds the same way.
        const QStringList separate{QStringLiteral("건축헌금")};
        const auto all = OfferingSearch::kindCondition(QStringLiteral("전체헌금"), separate);
        // Builds the whole-year, all-kinds keyset list in the given entry order.
        auto ordered = [&](SortedQueries::EntryOrder order) {
            return SortedQueries::keysetList(SortedQueries::kindOfferings(kChurch, kFirst, kLast, all,
                                                                          SortedQueries::ListScope::AllKinds, order));
        };
        // Builds an approval list over the year, searched by kind, for the given kind and order.
        auto approval = [&](const QString& kind, OfferingSearch::KindOrder order) {
            return BulletinLists::approvalList({kFirst, kLast, OfferingSearch::Field::Kind, QString(), kind, order},
                                               kChurch, separate);
        };
        const QStringList kinds{QStringLiteral("감사헌금"), QStringLiteral("주일헌금"), QStringLiteral("십일조")};
        struct Case {
            const char* list;
            KeysetList keyset;
            const char* index;
        };
        using SortedQueries::EntryOrder;
        using OfferingSearch::KindOrder;
        // Each case pairs a list with the index that must appear both in the statement's force
        // index hint and in the plan's key column.
        const std::vector<Case> cases{
            {"day list by kind", dayRangeList(kChurch, kFirst, kLast, DayListOrder::Kind),
             "ix_contribution_church_kind_rec"},
            {"ordered list by day", ordered(EntryOrder::ByDay), "ix_contribution_church_day_name"},
            {"ordered list by kind", ordered(EntryOrder::ByKind), "ix_contribution_church_kind_day_name"},
            {"ordered list by name", ordered(EntryOrder::ByName), "ix_contribution_church_name_day"},
            {"ordered list by amount", ordered(EntryOrder::ByAmount), "ix_contribution_church_cash"},
            {"approval list by amount", approval(QStringLiteral("전체헌금"), KindOrder::ByAmount),
             "ix_contribution_church_amount"},
            {"approval list by kind", approval(QStringLiteral("전체헌금"), KindOrder::ByKind),
             "ix_contribution_church_kind_name"},
            {"approval list of one kind by kind", approval(QStringLiteral("십일조"), KindOrder::ByKind),
             "ix_contribution_church_kind_name"},
            {"approval list of one kind by amount", approval(QStringLiteral("십일조"), KindOrder::ByAmount),
             "ix_contribution_church_amount"},
            {"horizontal form, every offering", BulletinLists::horizontalList(kChurch, kinds, kFirst, kLast, false),
             "ix_contribution_church_name"},
            {"horizontal form, distinct givers", BulletinLists::horizontalList(kChurch, kinds, kFirst, kLast, true),
             "ix_contribution_church_name"},
        };
        for (const Case& c : cases) {
            KeysetReader reader(t->dm(), c.keyset);
            // A list that is not served in blocks is read once, and its plan would not matter
            // here, so the case fails at once with its name.
            QVERIFY2(reader.blocksServed(), c.list);
            // Starting at the middle gives both directions rows to read on either side, as a real
            // block after the first would.
            const KeysetCursor middle = middleOf(reader);
            for (const bool backwards : {false, true}) {
                QVariantMap params;
                // The middle cursor is the start bound when reading forwards and the end bound
                // when reading backwards. Each block is 200 rows.
                const QString sql = backwards ? reader.sql(true, std::nullopt, middle, 200, &params)
                                              : reader.sql(false, middle, std::nullopt, 200, &params);
                // The message names the list, the direction and the full statement, so a failure
                // shows what the server was given.
                const QString what = QStringLiteral("%1%2: %3").arg(QString::fromUtf8(c.list),
                                                                     backwards ? QStringLiteral(", backwards") : QString(), sql);
                QVERIFY2(sql.contains(QStringLiteral("force index (%1)").arg(QString::fromLatin1(c.index))),
                         qPrintable(what));
                const Plan plan = explain(sql, params);
                // The key must equal the index exactly, not just contain it.
                QVERIFY2(plan.key == QString::fromLatin1(c.index), qPrintable(what + QStringLiteral(" | key ") + plan.key));
                // Neither a filesort nor a temporary table may appear, because either one means
                // the server sorted the rows itself.
                QVERIFY2(!plan.extra.contains(QStringLiteral("filesort")) && !plan.extra.contains(QStringLiteral("temporary")),
                         qPrintable(what + QStringLiteral(" | ") + plan.extra));
            }
        }
    }

    // Without the indexes nothing serves an order but the row key's: such a
    // list is read once instead of in blocks.
    void withoutIndexesOnlyTheRowKeyServesBlocks()
    {
        // Here no OptionalIndexes object is in scope, unlike the test above.
        KeysetReader byKind(t->dm(), dayRangeList(kChurch, kFirst, kLast, DayListOrder::Kind));
        QVERIFY(!byKind.blocksServed());
        QVariantMap params;
        // A list read once carries no index hint.
        QVERIFY(!byKind.sql(false, std::nullopt, std::nullopt, 200, &params).contains(QStringLiteral("force index")));
        KeysetReader inEntryOrder(t->dm(), dayRangeList(kChurch, kFirst, kLast, DayListOrder::None));
        // The list in entry order is still served in blocks.
        QVERIFY(inEntryOrder.blocksServed());
    }
};

QTEST_MAIN(TestListPlans)
#include "tst_listplans.moc"
