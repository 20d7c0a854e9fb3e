// Text helpers, amount formats, the fiscal period rule, the settings file and
// the database host list of the configuration.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/Config.h"
#include "base/FiscalPeriod.h"
#include "base/Formats.h"
#include "base/Settings.h"
#include "base/common.h"

// Each private slot is one Qt Test case. A slot ending in _data fills a table of rows, and the
// slot of the same name without the suffix runs once per row, reading the columns with QFETCH.
class TestHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void excelColumnName_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        // The rows pin a base-26 carry that has no zero digit: 26 is still one letter, 27 rolls
        // over to AA, 52 gives AZ, 53 gives BA, and 702 is the last two-letter name.
        for (auto [n, name] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}})
            QTest::addRow("%d", n) << n << QString::fromLatin1(name);
    }
    void excelColumnName()
    {
        QFETCH(int, n);
        QFETCH(QString, name);
        QCOMPARE(ExcelColumnName(n), name);
    }

    void words()
    {
        const QSet<QChar> bar{u'|'}, blank{u' '};
        QCOMPARE(ExtractWordN(2, "a||b|c", bar), QString("b"));  // empty words are not counted
        // Asking for a word past the last one gives an empty string rather than the last word.
        QCOMPARE(ExtractWordN(4, "a b c", blank), QString());
        // Leading delimiters are skipped before counting, and a Hangul word comes back whole.
        QCOMPARE(ExtractWordN(1, "  십일조 헌금", blank), QString("십일조"));
        // The second word "cd" begins at 4 and ends at 5, so the span counts from 1 and includes
        // both ends.
        const WordSpan span = WordPosition(2, "ab cd", blank);
        QCOMPARE(span.first, 4);
        QCOMPARE(span.last, 5);
        // Characters above 255 never delimit, even when listed.
        QCOMPARE(ExtractWordN(1, "가나", QSet<QChar>{u'나'}), QString("가나"));
    }

    void digitsAndTrim()
    {
        QCOMPARE(DigitsOnly("  12-34  "), QString("1234"));
        QCOMPARE(DigitsOnly("    "), QString());
        QCOMPARE(DigitCount("abc"), 0);
        // An empty text counts as all digits, while a single blank among digits is enough to fail.
        QVERIFY(IsAllDigits(""));
        QVERIFY(!IsAllDigits("12 3"));
        QVERIFY(IsAllDigits("0123"));
        // Tab, carriage return and line feed are trimmed along with blanks, and the blank between
        // the words is kept.
        QCOMPARE(TrimCtl(QString("\t a b \r\n")), QString("a b"));
        QCOMPARE(TrimLeftCtl(QString("  x ")), QString("x "));
        QCOMPARE(TrimRightCtl(QString("  x ")), QString("  x"));
    }

    void fileNamesAreSafeEverywhere_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("part");
        QTest::newRow("Hangul") << QStringLiteral("홍길동") << QStringLiteral("홍길동");
        // Each refused character becomes its own underscore, so the length stays the same.
        QTest::newRow("refused characters")
            << QStringLiteral("a/b\\c:d*e?f\"g<h>i|j") << QStringLiteral("a_b_c_d_e_f_g_h_i_j");
        // Runs of blanks and tabs fold into one blank, and both ends are trimmed.
        QTest::newRow("blanks and tabs") << QStringLiteral("  홍\t\t길동 \n") << QStringLiteral("홍 길동");
        // A control character inside the name is replaced by an underscore like a refused
        // character, not removed.
        QTest::newRow("control character") << QStringLiteral("홍") + QChar(0x07) + QStringLiteral("길동")
                                           << QStringLiteral("홍_길동");
        // Dots and blanks at the end are stripped again and again until neither is left.
        QTest::newRow("trailing dots and blanks") << QStringLiteral("김. . .") << QStringLiteral("김");
        // When nothing remains, as with only dots or an empty name, the part is a single
        // underscore, so it is never empty.
        QTest::newRow("dots only") << QStringLiteral("...") << QStringLiteral("_");
        QTest::newRow("empty") << QString() << QStringLiteral("_");
        QTest::newRow("decomposed Hangul is composed")
            << QString::fromUtf8("\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab") << QStringLiteral("한");
        // The part is cut to 60 characters.
        QTest::newRow("long name is cut") << QString(100, QChar(u'가')) << QString(60, QChar(u'가'));
        // With 59 letters before the cut, the appended character would cross it, so it is dropped
        // whole rather than split in half.
        QTest::newRow("cut never splits a character")
            << QString(59, QChar(u'a')) + QString::fromUtf8("\xf0\x9f\x98\x80") << QString(59, QChar(u'a'));
    }
    void fileNamesAreSafeEverywhere()
    {
        QFETCH(QString, name);
        QFETCH(QString, part);
        QCOMPARE(safeFileNamePart(name), part);
    }

    void formats_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The backslash in this mask prints as the sign held in wonSign, and the section after the
        // semicolon is the negative form.
        const QString won = QString::fromUtf8("\\,0.;-\\,0.");
        const QString wonSign = QString(QChar(0x20A9));
        QTest::newRow("grouped") << "###,###" << 1234567.0 << "1,234,567";
        // With only optional digits in the mask, zero prints as nothing.
        QTest::newRow("zero empty") << "###,###" << 0.0 << "";
        // Halves round away from zero for both signs, so 2.5 gives 3 and -2.5 gives -3, not the
        // even neighbour.
        QTest::newRow("half away") << "###,###" << 2.5 << "3";
        QTest::newRow("negative half away") << "###,###" << -2.5 << "-3";
        QTest::newRow("negative") << "###,###" << -50000.0 << "-50,000";
        QTest::newRow("large exact") << "###,###" << 500000000.0 << "500,000,000";
        QTest::newRow("large nines") << "###,###" << 999999999.0 << "999,999,999";
        QTest::newRow("large cents") << "###,###.00" << 10123310.0 << "10,123,310.00";
        // Optional decimals drop trailing zeros, and the point goes with them when nothing is left
        // after it.
        QTest::newRow("cents optional") << "###,###.##" << 12.5 << "12.5";
        QTest::newRow("cents whole") << "###,###.##" << 12.0 << "12";
        // A double cannot hold 2.675 exactly and stores a value just below it, yet the expected
        // text is 2.68.
        QTest::newRow("cents rounding") << "###,###.##" << 2.675 << "2.68";
        QTest::newRow("cents fixed") << "###,###.00" << 1250000.0 << "1,250,000.00";
        // Fixed decimals still print for zero, but the optional integer digits print nothing
        // before the point.
        QTest::newRow("cents fixed zero") << "###,###.00" << 0.0 << ".00";
        QTest::newRow("mandatory zero") << "#,##0" << 0.0 << "0";
        QTest::newRow("plain") << "0" << 1234.4 << "1234";
        // The mandatory 0 in the won box makes zero print as the sign followed by 0, and a
        // negative puts the minus before the sign.
        QTest::newRow("won box") << won << 15000.0 << wonSign + "15,000";
        QTest::newRow("won box zero") << won << 0.0 << wonSign + "0";
        QTest::newRow("won box negative") << won << -3000.0 << "-" + wonSign + "3,000";
        QTest::newRow("dollar box") << "$,0.00;-$,0.00" << 12.5 << "$12.50";
        QTest::newRow("dollar box negative") << "$,0.00;-$,0.00" << -1234.5 << "-$1,234.50";
    }
    void formats()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Formats::formatFloat(mask, value), text);
    }

    // The text reads as "YYYY/MM ~ YYYY/MM". The period starts on the first day of the first month
    // and ends on the last day of the second.
    void fiscal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("march to february") << "2024/03 ~ 2025/02" << "2024-03-01" << "2025-02-28";
        // The end date follows the calendar, so February ends on the 29th in a leap year.
        QTest::newRow("leap february") << "2023/03 ~ 2024/02" << "2023-03-01" << "2024-02-29";
        QTest::newRow("half year") << "2024/01 ~ 2024/06" << "2024-01-01" << "2024-06-30";
        QTest::newRow("calendar year") << "2024/01 ~ 2024/12" << "2024-01-01" << "2024-12-31";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("month 13") << "2024/13 ~ 2025/02" << "" << "";
        QTest::newRow("month 00") << "2024/01 ~ 2024/00" << "" << "";
        QTest::newRow("words") << "회기 2024년 3월부터" << "" << "";
        // A month written with one digit is refused, so both months need two digits.
        QTest::newRow("short") << "2024/01 ~ 2024/1" << "" << "";
    }
    void fiscal()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const auto bounds = fiscalBounds(text);
        // A row with an empty start column expects the text to be refused, and bounds must then be
        // empty.
        QCOMPARE(bounds.has_value(), !start.isEmpty());
        if (bounds) {
            QCOMPARE(bounds->startText(), start);
            QCOMPARE(bounds->endText(), end);
        }
    }

    void settingsFlags_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");  // -1 unreadable
        // Any nonzero number reads as true, so -1 and 5 both give 1, and true/false are read
        // without regard to case.
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("TRUE") << "TRUE" << 1;
        QTest::newRow("false lower") << "false" << 0;
        QTest::newRow("5") << "5" << 1;
        // Text that is neither a number nor true/false is unreadable rather than false.
        QTest::newRow("caption") << " 아이디 저장" << -1;
        QTest::newRow("yes") << "yes" << -1;
    }
    void settingsFlags()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        const auto flag = Settings::parseFlag(stored);
        QCOMPARE(flag.has_value() ? int(*flag) : -1, expected);
    }

    void settingsReadStoresDefault()
    {
        QTemporaryDir dir;
        Settings s(dir.filePath("Quorinel.INI"));
        // The default is returned when the key is missing.
        QCOMPARE(s.ReadSetting("OutCode", "ISCommon", "TRUE"), QString("TRUE"));
        s.WriteSetting("SetLocale", "ISUS", "Error");  // a stored "Error" counts as missing
        QCOMPARE(s.ReadSetting("SetLocale", "ISUS", "FALSE"), QString("FALSE"));
        // A true flag is written as "-1", the same form the flag parser reads back as true.
        s.writeFlag("SetLocale", "ISUS", true);
        QCOMPARE(s.ReadSetting("SetLocale", "ISUS", "FALSE"), QString("-1"));
        s.WriteSetting("SetPrint", "Name", "새빛교회");
        // A second Settings object on the same path reads the Hangul value, so the write reached
        // the file and the non-Latin text survived the round trip.
        QCOMPARE(Settings(dir.filePath("Quorinel.INI")).ReadSetting("SetPrint", "Name", ""), QString("새빛교회"));
    }

    // Database/Host: one server or the nodes of a cluster, each with its own
    // port or the common one.
    void hostList_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("hosts");
        // A host without a port gets the common port 3306.
        QTest::newRow("one host") << "db.example" << "db.example:3306";
        QTest::newRow("nodes with ports") << "node1:3307, node2:3308 ,node3" << "node1:3307|node2:3308|node3:3306";
        QTest::newRow("empty entries") << ",node1,,node2," << "node1:3306|node2:3306";
        // Brackets around an IPv6 address let a port follow it and are removed from the host. An
        // address without brackets is taken whole and gets the common port.
        QTest::newRow("IPv6") << "[::1]:3310,::1" << "::1:3310|::1:3306";
        // A port that is not a number stays part of the host name, and the common port is added.
        QTest::newRow("port not a number") << "node1:x" << "node1:x:3306";
    }
    void hostList()
    {
        QFETCH(QString, setting);
        QFETCH(QString, hosts);
        Config c;
        c.dbHost = setting;
        QStringList got;
        // Each parsed host is flattened to host:port and joined with bars, so the comparison
        // checks order and count as well.
        for (const DbHost& h : c.dbHosts()) got << h.host + u':' + QString::number(h.port);
        QCOMPARE(got.join(u'|'), hosts);
    }
    // A list written into the file by hand, without quotes, is read whole.
    void hostListFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("QuorinelContri.conf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Database]\nHost=node1:3306,node2:3306,node3:3306\n");
        f.close();
        // QSettings reads an unquoted comma value as a list, and three hosts show that the whole
        // list reached the parser, not only its first item.
        QCOMPARE(Config::load(path).dbHosts().size(), 3);
        Config c;
        c.dbHost = "a:1,b:2";
        // Saving and loading again must give back the same text, commas included.
        QVERIFY(c.save(path));
        QCOMPARE(Config::load(path).dbHost, QString("a:1,b:2"));
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
