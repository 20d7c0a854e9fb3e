// Quick registration of visitors and organisations from the main window, and
// the pick list twin that other screens make anew.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include "OfferingDriver.h"
#include "data/MemberCache.h"
#include "offering/OfferingStore.h"
#include "offering/SearchedListUnit.h"
#include "offering/UnitPersonInputTemp.h"
#include "widgets/CurrencyEdit.h"

using namespace OfferingDriver;

namespace {

TestDatabase& db() { return TestDatabase::instance(); }

// Fills the registration window as a treasurer types it.
void fillRegistration(TPersonInputTemp* dlg, const QString& name, const QString& kyogu, const QString& guyuk)
{
    typeText(child<QLineEdit>(dlg, "Edit1"), name);
    pressEnter(child<QLineEdit>(dlg, "Edit1"));
    typeText(child<QLineEdit>(dlg, "Edit2"), kyogu);
    pressEnter(child<QLineEdit>(dlg, "Edit2"));
    typeText(child<QLineEdit>(dlg, "Edit3"), guyuk);
    pressEnter(child<QLineEdit>(dlg, "Edit3"));
}

QString personRow(int perNum, const QString& church = QStringLiteral("CH001"))
{
    QSqlQuery q(db().adminConnection());
    q.prepare("select name, family_code, birthday, registDay, Kyogu, Guyuk, State from Person "
              "where per_num = :n and churchcode = :c");
    q.bindValue(":n", perNum);
    q.bindValue(":c", church);
    if (!q.exec() || !q.next()) return {};
    QStringList out;
    for (int i = 0; i < 7; ++i)
        out << (q.value(i).typeId() == QMetaType::QDate ? q.value(i).toDate().toString("yyyy-MM-dd")
                                                        : q.value(i).toString());
    return out.join('|');
}

// A second computer registering organisations: both show the same next number
// and save at the same moment, many times.
int runRegistrationWorker(const QStringList& args)
{
    // args: program, "--register-worker", database, count, start file, index
    const Config config = workerConfig(args[2], "CH001");
    QTemporaryDir dir;
    AppContext ctx(config, Settings(dir.filePath("Quorinel.INI")), std::make_unique<RecordingMessages>(),
                   std::make_unique<RecordingPlatform>());
    ctx.session.CurChurchCode = "CH001";
    ctx.session.CurUserLevel = 1;
    ctx.dm().OpenConnection();
    PersonStore store(ctx.dm());
    workerReadyAndWait(args[4]);
    QStringList numbers;
    for (int i = 0; i < args[3].toInt(); ++i) {
        const int shown = store.nextNumber();  // what the window shows when opened
        numbers << QString::number(store.insertQuick(
                       {QString("기관%1-%2").arg(args[5]).arg(i), QDate(2024, 5, 12), "1교구", "2구역"}, shown));
    }
    QTextStream(stdout) << numbers.join(' ') << '\n';
    return 0;
}

}  // namespace

class TestPersonInputTemp : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> m;

    TCash_Input& open(int level = 1)
    {
        m = std::make_unique<MainWindow>(level);
        return m->open();
    }
    RecordingMessages& msgs() { return *m->t->messages; }

private Q_SLOTS:
    void init()
    {
        db().truncateAll();
        Fixture::kind("CH001", "십일조");
    }
    void cleanup()
    {
        stopWaitingForModals();
        m.reset();
    }

    // Two computers registering at the same moment on tables without a unique
    // key: every registration gets its own number, consecutive, none lost.
    void concurrentRegistrationsGetDistinctNumbers()
    {
        Fixture::member("CH001", 10, "기존교인");
        Fixture::member("CH002", 500, "이웃교회");
        const int perWorker = 20;
        const QStringList outputs =
            runConcurrentWorkers({"--register-worker", db().name(), QString::number(perWorker)}, 2);
        QSet<int> reported;
        for (const QString& out : outputs)
            for (const QString& n : out.split(' ', Qt::SkipEmptyParts)) reported.insert(n.toInt());
        QCOMPARE(reported.size(), 2 * perWorker);
        QCOMPARE(db().scalar("select count(distinct per_num) from Person where churchcode = 'CH001'").toInt(),
                 2 * perWorker + 1);
        QCOMPARE(db().scalar("select count(*) from Person where churchcode = 'CH001'").toInt(), 2 * perWorker + 1);
        for (int n = 11; n <= 10 + 2 * perWorker; ++n) QVERIFY2(reported.contains(n), qPrintable(QString::number(n)));
        QCOMPARE(db().scalar("select max(per_num) from Person where churchcode = 'CH002'").toInt(), 500);
    }

    void firstNumberOfAChurchWithoutMembers()
    {
        Fixture::member("CH002", 500, "다른교회교인");
        TCash_Input& w = open();
        m->t->fixedNow = QDateTime(QDate(2024, 6, 2), QTime(9, 0));
        QString shownNumber;
        QDate shownDate;
        auto seen = whenModal<TPersonInputTemp>([&](TPersonInputTemp* dlg) {
            QCOMPARE(dlg->windowTitle(), QString("임시성도 및 헌금기관 입력"));
            shownNumber = child<QLineEdit>(dlg, "Edit4")->text();
            shownDate = child<QDateEdit>(dlg, "DateTimePicker1")->date();
            QVERIFY(child<QLineEdit>(dlg, "Edit4")->isReadOnly());
            QCOMPARE(dlg->focusWidget(), child<QWidget>(dlg, "Edit1"));
            fillRegistration(dlg, " 선교회 ", " 1교구 ", "2구역 ");
            QCOMPARE(dlg->focusWidget(), child<QWidget>(dlg, "BitBtn3"));
            pressEnter(child<QWidget>(dlg, "BitBtn3"));
            QVERIFY(!dlg->isVisible());
        });
        w.menuAction("헌금기관,성도입력")->trigger();
        QVERIFY(*seen);
        QCOMPARE(shownNumber, QString("1"));
        QCOMPARE(shownDate, QDate(2024, 6, 2));
        QCOMPARE(msgs().texts(), QStringList());
        QCOMPARE(personRow(1), QString("선교회|선교회|2024-06-02|2024-06-02|1교구|2구역|헌금기관"));
        QVERIFY(!w.screenInstance("TPersonInputTemp"));  // freed when closed
    }

    void registeredNameFoundAtOnceAndReceivesOfferings()
    {
        Fixture::member("CH001", 41, "김철수");
        TCash_Input& w = open();
        auto seen = whenModal<TPersonInputTemp>([&](TPersonInputTemp* dlg) {
            QCOMPARE(child<QLineEdit>(dlg, "Edit4")->text(), QString("42"));
            fillRegistration(dlg, "새생명선교회", "기관", "외부");
            child<QPushButton>(dlg, "BitBtn3")->click();
        });
        w.navAction("성도,기관입력")->trigger();
        QVERIFY(*seen);
        auto picked = whenModal<TSearchedList>([](TSearchedList* list) {
            QCOMPARE(list->dataGrid()->model()->rowCount(), 1);
            list->accept();
        });
        typeText(m->get<QLineEdit>("Edit1"), "새생명");
        pressEnter(m->get<QLineEdit>("Edit1"));
        QVERIFY(*picked);
        QCOMPARE(m->get<QLineEdit>("Edit4")->text(), QString("42"));
        m->get<QComboBox>("ComboBox1")->setEditText("십일조");
        m->get<CurrencyEdit>("Edit2")->setValue(100000);
        m->get<QPushButton>("BitBtn3")->click();
        QCOMPARE(db().scalar("select concat(name, '|', per_num, '|', Cash) from CONTRIBUTION").toString(),
                 QString("새생명선교회|42|100000"));
    }

    void missingFieldKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kyogu");
        QTest::addColumn<QString>("guyuk");
        QTest::newRow("name") << " " << "1교구" << "2구역";
        QTest::newRow("district") << "선교회" << "" << "2구역";
        QTest::newRow("zone") << "선교회" << "1교구" << "  ";
    }
    void missingFieldKeepsTheWindow()
    {
        QFETCH(QString, name);
        QFETCH(QString, kyogu);
        QFETCH(QString, guyuk);
        TCash_Input& w = open();
        bool stillOpen = false;
        auto seen = whenModal<TPersonInputTemp>([&](TPersonInputTemp* dlg) {
            fillRegistration(dlg, name, kyogu, guyuk);
            child<QPushButton>(dlg, "BitBtn3")->click();
            stillOpen = dlg->isVisible();
        });
        w.menuAction("헌금기관,성도입력")->trigger();
        QVERIFY(*seen);
        QVERIFY(stillOpen);
        QCOMPARE(msgs().texts(), QStringList({"누락된 항목이 있습니다."}));
        QCOMPARE(msgs().shown[0].title, QString("추가 취소"));
        QCOMPARE(db().scalar("select count(*) from Person").toInt(), 0);
    }

    void concurrentRegistrationsGetDifferentNumbers()
    {
        Fixture::member("CH001", 7, "김철수");
        TCash_Input& w = open();
        // A second computer of the same church, on its own connection.
        TestContext other("CH001", 1);
        int firstNumber = 0, secondShown = 0, secondStored = 0;
        bool closed = false;
        auto seen = whenModal<TPersonInputTemp>([&](TPersonInputTemp* dlg) {
            TPersonInputTemp elsewhere(*other);
            secondShown = child<QLineEdit>(&elsewhere, "Edit4")->text().toInt();
            fillRegistration(dlg, "청년부", "청년", "1");
            firstNumber = child<QLineEdit>(dlg, "Edit4")->text().toInt();
            child<QLineEdit>(&elsewhere, "Edit1")->setText("장년부");
            child<QLineEdit>(&elsewhere, "Edit2")->setText("장년");
            child<QLineEdit>(&elsewhere, "Edit3")->setText("2");
            elsewhere.BitBtn3Click();  // the other computer saves first
            child<QPushButton>(dlg, "BitBtn3")->click();
            secondStored = child<QLineEdit>(dlg, "Edit4")->text().toInt();
            closed = !dlg->isVisible();
        });
        w.menuAction("헌금기관,성도입력")->trigger();
        QVERIFY(*seen);
        QCOMPARE(firstNumber, 8);
        QCOMPARE(secondShown, 8);  // both computed the same next number
        QVERIFY(closed);
        QCOMPARE(secondStored, 9);
        QCOMPARE(other.messages->texts(), QStringList());
        QCOMPARE(msgs().texts(), QStringList());
        QCOMPARE(db().scalar("select group_concat(concat(per_num, name) order by per_num) from Person").toString(),
                 QString("7김철수,8장년부,9청년부"));
    }

    void failedInsertShowsTheErrorAndKeepsTheWindow()
    {
        TCash_Input& w = open();
        bool stillOpen = false;
        auto seen = whenModal<TPersonInputTemp>([&](TPersonInputTemp* dlg) {
            fillRegistration(dlg, QString(101, QChar(u'가')), "1교구", "2구역");  // name holds 100 characters
            child<QPushButton>(dlg, "BitBtn3")->click();
            stillOpen = dlg->isVisible();
        });
        w.menuAction("헌금기관,성도입력")->trigger();
        QVERIFY(*seen);
        QVERIFY(stillOpen);
        QCOMPARE(msgs().shown.size(), 1);
        QCOMPARE(msgs().shown[0].icon, MsgIcon::Error);
        QCOMPARE(db().scalar("select count(*) from Person").toInt(), 0);
    }

    void viewOnlyUserIsRefused_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("menu") << true;
        QTest::newRow("navigation") << false;
    }
    void viewOnlyUserIsRefused()
    {
        QFETCH(bool, fromMenu);
        TCash_Input& w = open(2);
        QAction* item = fromMenu ? w.menuAction("헌금기관,성도입력") : w.navAction("성도,기관입력");
        QVERIFY(item->isEnabled());
        item->trigger();
        QCOMPARE(msgs().texts(), QStringList({"현재사용자는 조회권한입니다."}));
        QVERIFY(w.findChildren<TPersonInputTemp*>().isEmpty());
    }

    void pickListTwinInDataSetMode()
    {
        MemberList list;
        for (const auto& [n, num] : std::vector<std::pair<QString, int>>{{"가", 1}, {"나", 2}, {"다", 3}}) {
            MemberRow r;
            r[MemberCol::NAME] = n;
            r[MemberCol::PER_NUM] = QString::number(num);
            r[MemberCol::KYOGU] = "1교구";
            list.append(r);
        }
        list.setFilter([](const MemberRow& r) { return r.name() != "나"; });
        TSearchedList1 twin;
        twin.bindDataSet(&list);
        auto seen = whenModal<TSearchedList1>([](TSearchedList1* d) {
            QCOMPARE(d->dataGrid()->model()->rowCount(), 2);
            QCOMPARE(d->dataGrid()->model()->headerData(6, Qt::Horizontal).toString(), QString("교구"));
            QCOMPARE(d->dataGrid()->model()->index(1, 6).data().toString(), QString("1교구"));
            QTest::keyClick(d->dataGrid(), Qt::Key_Down);
            QTest::keyClick(d->dataGrid(), Qt::Key_Return);
        });
        twin.exec();
        QVERIFY(*seen);
        QCOMPARE(list.current()->name(), QString("다"));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--register-worker") == 0) return runRegistrationWorker(app.arguments());
    TestPersonInputTemp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_personinputtemp.moc"
