// Finding the giver in the entry pane: member numbers typed or scanned, the
// name search in the member cache or through the web service, the family
// search, and the options that steer them.
#include <QCheckBox>
#include <QComboBox>
#include <QStringEncoder>
#include <QTableView>
#include <QTableWidget>

#include "OfferingDriver.h"
#include "data/MemberCache.h"
#include "data/SqlLike.h"
#include "widgets/RadioGroup.h"
#include "offering/MemberLookup.h"
#include "offering/OfferingModels.h"
#include "offering/SearchedListUnit.h"
#include "support/HttpsTestServer.h"

using namespace OfferingDriver;

namespace {

// Shorthand for the process-wide test database that init empties and the fixtures fill.
TestDatabase& db() { return TestDatabase::instance(); }

// The one path the HTTPS test server is given a reply for; the web search is expected to post to
// it.
const QByteArray kPath = "/orvalecloudus/SearchPersonName.php";

// Encodes with the windows-949 codec, matching the euc-kr declaration in the replies and the
// percent-encoded bytes expected in the request body.
QByteArray cp949(const QString& text) { return QStringEncoder("windows-949").encode(text); }

// Builds a result document with one PERSON element per member, wrapping each field in the tag at
// the same index; a member with fewer than eight fields leaves the trailing elements out, which
// the "missing element" row depends on.
QByteArray webReply(const QList<QStringList>& members)
{
    static const QStringList tags = {"PER_NUM", "NAME", "BIRTHDAY", "HOME_TEL", "JIKBUN", "SINGUB", "KYOGU", "GUYUK"};
    QString xml = "<?xml version='1.0' encoding='euc-kr'?><result>";
    for (const QStringList& m : members) {
        xml += "<PERSON>";
        for (int i = 0; i < m.size(); ++i) xml += "<" + tags[i] + ">" + m[i] + "</" + tags[i] + ">";
        xml += "</PERSON>";
    }
    return cp949(xml + "</result>");
}

// Eight fields in the order of the tags in webReply.
const QStringList kHong = {"1024", "홍길동", "1960-03-01", "02-123-4567", "집사", "세례", "1교구", "3구역"};
const QStringList kHong2 = {"2048", "홍길순", "1962-07-15", "02-765-4321", "권사", "세례", "2교구", "1구역"};

// Sets only NAME and PER_NUM, which is all filterByNamePrefix and current()->perNum() are checked
// against here.
MemberRow memberRow(const QString& name, int perNum)
{
    MemberRow r;
    r[MemberCol::NAME] = name;
    r[MemberCol::PER_NUM] = QString::number(perNum);
    return r;
}

}  // namespace

// Each GUI test builds its own main window through open(), while the reading-rule tests call the
// lookup functions directly without a window.
class TestMemberLookup : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> m;
    // Points into m's window, so it is cleared together with m in cleanup.
    TCash_Input* w = nullptr;

    // before runs on the context before the window is built, so the host, CA file and settings it
    // writes are in place when loadSession reads them.
    void open(const std::function<void(AppContext&)>& before = {})
    {
        m = std::make_unique<MainWindow>();
        if (before) before(*m->t->ctx);
        w = &m->open();
    }
    RecordingMessages& msgs() { return *m->t->messages; }
    QLineEdit* number() { return m->get<QLineEdit>("Edit4"); }
    QLineEdit* name() { return m->get<QLineEdit>("Edit1"); }
    QComboBox* kind() { return m->get<QComboBox>("ComboBox1"); }
    // The main window's focus field (the pick list may still be the active window).
    QWidget* focus() { return w->focusWidget(); }
    // The kind combo box can have focus either on itself or on its embedded line edit, depending
    // on where the last key went.
    bool kindFocused() { return focus() && (focus() == kind() || focus() == kind()->lineEdit()); }

    // Types a name and presses Enter; the pick list answers with action.
    std::shared_ptr<bool> searchName(const QString& text, std::function<void(TSearchedList*)> action,
                                     Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The watch has to be set up before Enter is pressed, because the pick list's exec()
        // blocks inside pressEnter and the watch then runs from that nested event loop; seen stays
        // false when no list opens.
        auto seen = whenModal<TSearchedList>(std::move(action));
        // A null text means the field is left untouched, as the family searches need; "  " is not
        // null and is typed.
        if (!text.isNull()) {
            name()->clear();
            typeText(name(), text);
        }
        pressEnter(name(), mods);
        return seen;
    }
    // Column 1 of the data grid's model holds the names that the local-search tests compare.
    static QStringList listedNames(TSearchedList* list)
    {
        QStringList names;
        QAbstractItemModel* model = list->dataGrid()->model();
        for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, 1).data().toString();
        return names;
    }
    // The CodeList row for CH001 is inserted before the window opens, and optionsAreStored expects
    // the barcode box to be enabled once that row exists; index is the same value that
    // readMemberNumber_data casts to MemberNumberMode.
    void chooseNumberMode(int index)
    {
        db().exec("insert into CodeList (CodeID, CodeSValue, churchcode) values (29, '1', 'CH001')");
        open();
        m->get<QCheckBox>("CheckBox6")->click();
        m->get<RadioGroup>("RadioGroup2")->button(index)->click();
    }

private Q_SLOTS:

    // Three of the four CH001 members share one family code, and the CH002 member has that family
    // code and a similar name, so any result that includes it shows a search not scoped by church.
    void init()
    {
        db().truncateAll();
        for (const char* k : {"십일조", "감사헌금", "주정헌금"}) Fixture::kind("CH001", k);
        Fixture::member("CH001", 1234, "김철수", "김철수");
        Fixture::member("CH001", 1235, "김영희", "김철수");
        Fixture::member("CH001", 1236, "김민수", "김철수");
        Fixture::member("CH001", 23, "이순신", "이순신");
        Fixture::member("CH002", 9999, "김철호", "김철수");  // another church's member
    }

    void cleanup()
    {
        // Bumping the generation makes any watch that was never answered return on its next retry
        // instead of acting on a dialog from a later test.
        stopWaitingForModals();
        m.reset();
        w = nullptr;
    }

    // ---- Reading rules without a window

    void readMemberNumber_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("number");  // -1: nothing to look up
        QTest::addColumn<QString>("kind");
        // In mode 1 the first character is taken as the kind and removed from the field, and the
        // last character is dropped from the number: "312349" leaves "12349" in the field and
        // looks up 1234; in mode 0 only the leading character is dropped from the number: "01234"
        // gives 1234 and "123" gives 23.
        QTest::newRow("kind digit 3") << 1 << "312349" << "12349" << 1234 << "주정헌금";
        QTest::newRow("kind digit 1") << 1 << "15552" << "5552" << 555 << "십일조";
        QTest::newRow("kind digit 6") << 1 << "6772" << "772" << 77 << "구제헌금";
        // An unknown kind character yields an empty kind but still a number.
        QTest::newRow("unknown kind digit") << 1 << "912349" << "12349" << 1234 << "";
        QTest::newRow("number prefix") << 0 << "01234" << "01234" << 1234 << "";
        QTest::newRow("typed 123") << 0 << "123" << "123" << 23 << "";
        QTest::newRow("prefix only") << 0 << "1" << "1" << -1 << "";
        QTest::newRow("empty") << 0 << "" << "" << -1 << "";
        QTest::newRow("kind and check digit only") << 1 << "31" << "1" << -1 << "주정헌금";
        QTest::newRow("kind digit only") << 1 << "3" << "" << -1 << "주정헌금";
        // A number too large to read yields nothing to look up, even though the field keeps the
        // typed text.
        QTest::newRow("too large") << 0 << "099999999999" << "099999999999" << -1 << "";
    }
    void readMemberNumber()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(int, number);
        QFETCH(QString, kind);
        const MemberNumberReading r = ::readMemberNumber(typed, static_cast<MemberNumberMode>(mode));
        QCOMPARE(r.fieldText, field);
        QCOMPARE(r.number.value_or(-1), number);
        QCOMPARE(r.kind, kind);
    }

    void filterKeepsTheCacheOrder()
    {
        // filtered() holds indices into the cache, and current() is the first match.
        MemberList cache;  // loaded in the server's name order
        for (const auto& [n, num] : std::vector<std::pair<QString, int>>{
                 {"김민수", 3}, {"김영희", 2}, {"김영희", 7}, {"김철수", 1}, {"이순신", 4}})
            cache.append(memberRow(n, num));
        // The prefix is trimmed, so "  김영 " matches the entries at indices 1 and 2, and the first
        // of them (number 2) becomes current.
        QCOMPARE(filterByNamePrefix(cache, "  김영 "), 2);
        QCOMPARE(cache.current()->perNum(), 2);
        QCOMPARE(cache.filtered(), std::vector<int>({1, 2}));
        QCOMPARE(filterByNamePrefix(cache, "김"), 4);
        // No match leaves no current row, while an empty prefix matches all five entries.
        QCOMPARE(filterByNamePrefix(cache, "박"), 0);
        QVERIFY(!cache.current());
        QCOMPARE(filterByNamePrefix(cache, ""), 5);
    }

    void likeLiteralEscapes()
    {
        // The two LIKE wildcards and the backslash itself are each prefixed with a backslash, and
        // text without them is returned unchanged.
        QCOMPARE(likeLiteral("박%_\\가"), QString("박\\%\\_\\\\가"));
        QCOMPARE(likeLiteral("김철수"), QString("김철수"));
    }

    void savedOfferingFound()
    {
        std::vector<OfferingRow> rows(3);
        rows[0] = {1, "가", 7, {}, "십일조", 1000, 0};
        rows[1] = {2, "나", 8, {}, "감사헌금(부활)", 500, 0};
        rows[2] = {3, "다", 8, {}, "감사헌금", 500, 0};
        // Row 1, whose kind only starts with the searched kind, is returned before the exact match
        // in row 2, so the first matching row wins.
        QCOMPARE(findSavedOffering(rows, 8, "감사헌금", 500), 1);  // the kind compared as a leading part
        // The amount must match exactly.
        QCOMPARE(findSavedOffering(rows, 8, "감사헌금", 501), -1);
        QCOMPARE(findSavedOffering(rows, 7, "십일조", 1000), 0);
    }

    void chartFigures()
    {
        const std::vector<HistoryRow> rows = {{QDate(2024, 5, 12), "십일조", 20000},
                                              {QDate(2024, 5, 5), "감사헌금", 3000},
                                              {QDate(2024, 5, 5), "십일조", 15000}};
        // kinds and days come out sorted and without repeats; values holds one entry per day, and
        // each entry has one amount per kind in kind order, with 0 where that kind has no row that
        // day.
        const HistoryChartData d = historyChartData(rows);
        QCOMPARE(d.kinds, QStringList({"감사헌금", "십일조"}));
        QCOMPARE(d.days, QStringList({"2024-05-05", "2024-05-12"}));
        QCOMPARE(d.values[0], std::vector<double>({3000, 15000}));
        QCOMPARE(d.values[1], std::vector<double>({0, 20000}));
        QCOMPARE(d.maxStack, 35000.0);
        // An empty history gives no kinds.
        QVERIFY(historyChartData({}).kinds.isEmpty());
    }

    // ---- Name search in the member cache

    void nameSearchWithOneMatch()
    {
        open();
        TSearchedList* shown = nullptr;
        // Even a single match opens the pick list, showing the data grid with the web grid hidden.
        auto seen = searchName("이순", [&](TSearchedList* list) {
            shown = list;
            QVERIFY(list->dataGrid()->isVisible());
            QVERIFY(!list->webGrid()->isVisible());
            QCOMPARE(list->windowTitle(), QString("검색된 성도 목록"));
            QCOMPARE(listedNames(list), QStringList({"이순신"}));
            QTest::keyClick(list->dataGrid(), Qt::Key_Return);  // "확인" is the default button
        });
        QVERIFY(*seen);
        QVERIFY(!shown->isVisible());
        QCOMPARE(number()->text(), QString("23"));
        QCOMPARE(name()->text(), QString("이순신"));
        // A local pick carries the member's family code along with the number.
        QCOMPARE(w->entryPane()->picked().perNum, 23);
        QCOMPARE(w->entryPane()->picked().familyCode, QString("이순신"));
        QVERIFY(kindFocused());
        QCOMPARE(msgs().texts(), QStringList());
    }

    void nameSearchWithSeveralMatches()
    {
        open();
        auto seen = searchName("김", [&](TSearchedList* list) {
            // The list is in name order, so Down moves from 김민수 to 김영희 (1235).
            QCOMPARE(listedNames(list), QStringList({"김민수", "김영희", "김철수"}));  // not the other church's
            QTest::keyClick(list->dataGrid(), Qt::Key_Down);
            QTest::keyClick(list->dataGrid(), Qt::Key_Return);
        });
        QVERIFY(*seen);
        QCOMPARE(number()->text(), QString("1235"));
        QCOMPARE(name()->text(), QString("김영희"));
        QCOMPARE(w->entryPane()->picked().familyCode, QString("김철수"));
    }

    void nameNotRegistered()
    {
        open();
        auto seen = searchName("박", [](TSearchedList*) {});
        // With no match no list opens; the message is shown, focus returns to the name field and
        // the number stays empty.
        QVERIFY(!*seen);
        QCOMPARE(msgs().texts(), QStringList({"등록된 교인이 아닙니다.\n교인등록을 해주시기 바랍니다."}));
        QCOMPARE(focus(), name());
        QVERIFY(number()->text().isEmpty());
    }

    void emptyNameDoesNothing()
    {
        open();
        // A whitespace-only name opens nothing and shows no message.
        auto seen = searchName("  ", [](TSearchedList*) {});
        QVERIFY(!*seen);
        QCOMPARE(msgs().texts(), QStringList());
    }

    // ---- Family search

    void familySearchListsTheWholeFamily()
    {
        open();
        searchName("김철", [](TSearchedList*) {});
        // whenModal closes the list with reject, yet the single match is already in the fields.
        QCOMPARE(number()->text(), QString("1234"));
        // Control+Enter with the field left as it is searches the picked member's family.
        auto seen = searchName(QString(), [&](TSearchedList* list) {
            QVERIFY(list->dataGrid()->isVisible());
            QCOMPARE(listedNames(list).size(), 3);
            QVERIFY(listedNames(list).contains("김철수"));  // the member himself is listed too
            const int row = listedNames(list).indexOf("김영희");
            list->dataGrid()->setCurrentIndex(list->dataGrid()->model()->index(row, 0));
            list->accept();
        }, Qt::ControlModifier);
        QVERIFY(*seen);
        // The name field joins the first member's name and the chosen relative with a comma, and
        // the picked number becomes the relative's.
        QCOMPARE(name()->text(), QString("김철수,김영희"));
        QCOMPARE(w->entryPane()->picked().perNum, 1235);
        QCOMPARE(number()->text(), QString("1234"));  // stored under the member found first
        QVERIFY(kindFocused());
    }

    void familySearchFromTheKindField()
    {
        open();
        searchName("김철", [](TSearchedList*) {});
        auto seen = whenModal<TSearchedList>([](TSearchedList* list) { list->accept(); });
        // Control+Enter in the kind combo's line edit starts the same family search.
        pressEnter(kind()->lineEdit(), Qt::ControlModifier);
        QVERIFY(*seen);
        QVERIFY(name()->text().startsWith("김철수,"));
    }

    void familySearchWithoutFamily()
    {
        open();
        searchName("이순신", [](TSearchedList*) {});
        msgs().clear();
        // A family with only the member in it shows a message and no list, leaving the name
        // untouched.
        auto seen = searchName(QString(), [](TSearchedList*) {}, Qt::ControlModifier);
        QVERIFY(!*seen);
        QCOMPARE(msgs().texts(), QStringList({"더 이상의 가족이 없습니다."}));
        QCOMPARE(name()->text(), QString("이순신"));
        QCOMPARE(focus(), name());
    }

    void familySearchBeforeAnyPick()
    {
        open();
        // With no member picked yet, Control+Enter does nothing and shows no message.
        auto seen = searchName(QString(), [](TSearchedList*) {}, Qt::ControlModifier);
        QVERIFY(!*seen);
        QCOMPARE(msgs().texts(), QStringList());
    }

    void familyCodeWithWildcardsMatchesOnlyItself()
    {
        // The family code contains a LIKE wildcard; read as a pattern it would also match "박다", so
        // listing only 박가 and 박나 shows that the code is matched literally.
        Fixture::member("CH001", 301, "박가", "박%");
        Fixture::member("CH001", 302, "박나", "박%");
        Fixture::member("CH001", 303, "박다", "박다");
        open();
        searchName("박가", [](TSearchedList*) {});
        QCOMPARE(w->entryPane()->picked().familyCode, QString("박%"));
        QStringList listed;
        searchName(QString(), [&](TSearchedList* list) { listed = listedNames(list); }, Qt::ControlModifier);
        // Sorted because only which members are listed matters here, not their order.
        listed.sort();
        QCOMPARE(listed, QStringList({"박가", "박나"}));
    }

    // ---- Member number and barcode

    void numberLookup_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");  // empty: not found
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("kindText");
        // After a hit the number field shows the number that was found rather than the typed text,
        // and mode 1 also selects the kind in the combo.
        QTest::newRow("교번+헌금 3,1,2,3,4,9") << 1 << "312349" << "1234" << "김철수" << "주정헌금";
        QTest::newRow("교번 0,1,2,3,4") << 0 << "01234" << "1234" << "김철수" << "";
        QTest::newRow("교번 123") << 0 << "123" << "23" << "이순신" << "";
        QTest::newRow("unknown number") << 0 << "05555" << "" << "" << "";
        QTest::newRow("other church's member") << 0 << "09999" << "" << "" << "";
        QTest::newRow("too short") << 0 << "1" << "" << "" << "";
        // The kind is still selected when the number is too short to look up.
        QTest::newRow("too short with kind") << 1 << "21" << "" << "" << "감사헌금";
    }
    void numberLookup()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QFETCH(QString, who);
        QFETCH(QString, kindText);
        chooseNumberMode(mode);
        // chooseNumberMode leaves focus on the number field, so the typed keys go there.
        QCOMPARE(focus(), static_cast<QWidget*>(this->number()));
        QTest::keyClicks(this->number(), typed);
        pressEnter(this->number());
        QCOMPARE(this->number()->text(), number);
        QCOMPARE(name()->text(), who);
        QCOMPARE(kind()->currentText(), kindText);
        // A miss shows one message; a hit shows none and moves focus on to Edit2.
        if (number.isEmpty()) {
            QCOMPARE(msgs().texts(), QStringList({"입력한 교인번호의 성도를 찾을 수 없습니다"}));
        } else {
            QCOMPARE(msgs().texts(), QStringList());
            QCOMPARE(focus(), m->get<QWidget>("Edit2"));
        }
    }

    void numberReadingWithoutBarcodeOption()
    {
        // With the barcode option off, the number field is still read the mode 0 way: "01234"
        // finds 1234.
        open();  // "바코드 사용" off: "교번" reading all the same
        QCOMPARE(focus(), name());
        number()->setText("01234");
        pressEnter(number());
        QCOMPARE(name()->text(), QString("김철수"));
    }

    // Each click writes its setting at once, "-1" when checked and "0" when unchecked; the barcode
    // box also enables or disables RadioGroup2 and moves focus between the number and name fields.
    void optionsAreStored()
    {
        db().exec("insert into CodeList (CodeID, CodeSValue, churchcode) values (29, '1', 'CH001')");
        open();
        Settings& s = m->t->ctx->settings;
        auto* barcode = m->get<QCheckBox>("CheckBox6");
        QVERIFY(barcode->isEnabled());
        barcode->click();
        QCOMPARE(s.ReadSetting("SetBarcode", "ISBarcode", "x"), QString("-1"));
        QVERIFY(m->get<QWidget>("RadioGroup2")->isEnabled());
        QCOMPARE(focus(), number());
        m->get<RadioGroup>("RadioGroup2")->button(1)->click();
        QCOMPARE(s.ReadSetting("SetBarcode", "ISPERNUM", "x"), QString("1"));
        barcode->click();
        QCOMPARE(s.ReadSetting("SetBarcode", "ISBarcode", "x"), QString("0"));
        QVERIFY(!m->get<QWidget>("RadioGroup2")->isEnabled());
        QCOMPARE(focus(), name());
        m->get<QCheckBox>("CheckBox5")->click();
        QCOMPARE(s.ReadSetting("SetSearch", "ISDefault", "x"), QString("-1"));
        m->get<QCheckBox>("CheckBox4")->click();
        QCOMPARE(s.ReadSetting("SetHistory", "ISHISTORY", "x"), QString("-1"));
    }

    // ---- Web search

    void webSearch_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<bool>("errorShown");
        // A reply with members opens the list, an empty result opens nothing and reports nothing,
        // and malformed XML or a PERSON missing an element shows one error.
        QTest::newRow("two members") << webReply({kHong, kHong2}) << true << false;
        QTest::newRow("no match") << QByteArray("<?xml version='1.0' encoding='euc-kr'?><result></result>") << false
                                  << false;
        QTest::newRow("malformed XML") << cp949("<?xml version='1.0'?><result><PERSON><PER_NUM>1</result>") << false
                                       << true;
        QTest::newRow("missing element") << webReply({kHong.mid(0, 7)}) << false << true;
    }
    void webSearch()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, listShown);
        QFETCH(bool, errorShown);
        // The server uses an identity from a test CA, and the context is given that CA's
        // certificate file along with the host.
        TestCertificateAuthority ca;
        QVERIFY2(ca.isValid(), qPrintable(ca.errorString()));
        HttpsTestServer server(ca.issueServerIdentity());
        server.setResponse(kPath, 200, reply, "text/xml");
        QVERIFY(server.start());
        open([&](AppContext& c) {
            c.config.webServiceHost = server.baseUrl().toString();
            c.config.webServiceCaFile = ca.certificateFile();
            // Writing "-1" before the window opens makes the web search the starting choice, which
            // the next check confirms.
            c.settings.WriteSetting("SetSearch", "ISDefault", "-1");
        });
        QVERIFY(m->get<QCheckBox>("CheckBox5")->isChecked());
        // The number and family code are preset so the test can see which of them the web path
        // changes.
        number()->setText("77");
        w->entryPane()->setFamilyCode("이전가족");
        QStringList fieldsWhenShown;
        auto seen = searchName("홍", [&](TSearchedList* list) {
            QVERIFY(list->webGrid()->isVisible());
            QVERIFY(!list->dataGrid()->isVisible());
            QCOMPARE(list->webGrid()->rowCount(), 2);
            QCOMPARE(list->webGrid()->horizontalHeaderItem(1)->text(), QString("이름"));
            QCOMPARE(list->webGrid()->item(1, 6)->text(), QString("2교구"));
            fieldsWhenShown << number()->text() << name()->text();
            list->webGrid()->setCurrentCell(1, 0);  // moving to a row copies it
            QCOMPARE(number()->text(), QString("2048"));
            list->webGrid()->setCurrentCell(0, 3);
            QCOMPARE(name()->text(), QString("홍길동"));
            // The click on row 1 picks that member and ends the list.
            emit list->webGrid()->cellClicked(1, 2);
        });
        QCOMPARE(*seen, listShown);
        QCOMPARE(server.requests().size(), size_t(1));
        // Exactly one form-encoded POST is made, carrying the church, the name in windows-949
        // percent-encoding and gbcode=0, followed by CRLF.
        QCOMPARE(server.requests()[0].body, QByteArray("churchcode=CH001&personname=%C8%AB&gbcode=0\r\n"));
        if (listShown) {
            // When the list opened, the fields already showed row 0.
            QCOMPARE(fieldsWhenShown, QStringList({"1024", "홍길동"}));
            QCOMPARE(number()->text(), QString("2048"));
            QCOMPARE(name()->text(), QString("홍길순"));
            QCOMPARE(w->entryPane()->picked().perNum, 2048);
            QCOMPARE(w->entryPane()->picked().familyCode, QString("이전가족"));  // a web pick leaves the family code
            QVERIFY(kindFocused());
        } else {
            // A failed or empty web search leaves both fields as they were.
            QCOMPARE(number()->text(), QString("77"));  // nothing changed
            QCOMPARE(name()->text(), QString("홍"));
        }
        QCOMPARE(msgs().shown.size(), errorShown ? 1 : 0);
        if (errorShown) QCOMPARE(msgs().shown[0].icon, MsgIcon::Error);
    }

    void familySearchAfterWebSearchShowsTheDataGrid()
    {
        TestCertificateAuthority ca;
        QVERIFY(ca.isValid());
        HttpsTestServer server(ca.issueServerIdentity());
        server.setResponse(kPath, 200, webReply({kHong}), "text/xml");
        QVERIFY(server.start());
        open([&](AppContext& c) {
            c.config.webServiceHost = server.baseUrl().toString();
            c.config.webServiceCaFile = ca.certificateFile();
        });
        // The local pick sets the family code that the later family search uses.
        searchName("김철", [](TSearchedList*) {});  // local pick sets the family code
        m->get<QCheckBox>("CheckBox5")->click();
        auto web = searchName("홍", [](TSearchedList* list) { QVERIFY(list->webGrid()->isVisible()); });
        QVERIFY(*web);
        bool dataGridShown = false;
        // The family search uses the local data grid even right after a web search, and it
        // prefixes the current name, which the web pick changed.
        auto family = searchName(QString(), [&](TSearchedList* list) {
            dataGridShown = list->dataGrid()->isVisible() && !list->webGrid()->isVisible();
        }, Qt::ControlModifier);
        QVERIFY(*family);
        QVERIFY(dataGridShown);
        QVERIFY(name()->text().startsWith("홍길동,"));
    }

    void webServiceUnreachable()
    {
        // Port 1 on the local host, where the test starts no server, so the request fails.
        open([](AppContext& c) { c.config.webServiceHost = "https://127.0.0.1:1"; });
        m->get<QCheckBox>("CheckBox5")->click();
        number()->setText("77");
        auto seen = searchName("홍", [](TSearchedList*) {});
        // A failed connection opens no list, shows one error and leaves the number as it was.
        QVERIFY(!*seen);
        QCOMPARE(msgs().shown.size(), 1);
        QCOMPARE(msgs().shown[0].icon, MsgIcon::Error);
        QCOMPARE(number()->text(), QString("77"));
    }
};

QTEST_MAIN(TestMemberLookup)
#include "tst_memberlookup.moc"
