// The installation's configuration file, as people and the scripts write it,
// and the membership program's data source file, of which the client changes
// one value only.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "base/Config.h"
#include "base/Platform.h"

namespace {

// Reads the whole file as raw bytes. A file that is missing or cannot be opened gives an empty
// array, so an empty result alone cannot tell "no file" from "empty file"; noDataSourceNoServer
// checks existence separately for that reason.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's contents with exactly these bytes, opened without text mode, so CR, LF and
// byte order mark bytes reach the parser unchanged. A failed check here records the failure and
// returns from this helper, not from the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the count written with the size catches a short write, which would leave a cut-off
    // file for the following load.
    QCOMPARE(f.write(bytes), bytes.size());
}

// Passwords that a generator or an administrator may choose.
const QStringList& awkwardValues()
{
    // A function-local static, built on the first call and shared by both round-trip tests. The
    // entries mix separators, quotes, comment marks, equals signs, backslashes, blanks at both
    // ends, non-ASCII text and text in the @Type(...) form. The last entry is a null QString; the
    // reloaded value must compare equal to it.
    static const QStringList values = {
        QStringLiteral("ab,cd"),          QStringLiteral("ab;cd"),         QStringLiteral("a\"b\"c"),
        QStringLiteral("\"quoted\""),     QStringLiteral("x=y=z"),         QStringLiteral("#hash"),
        QStringLiteral(";semi"),          QStringLiteral("back\\slash\\"), QStringLiteral("  blanks  inside and out "),
        QStringLiteral("\\\"\\\\"),       QStringLiteral("비밀,번호;#"),   QStringLiteral("@String(x)"),
        QString(),
    };
    return values;
}

}  // namespace

// Qt Test runs each private slot as a test, initTestCase first, and fills each slot's rows from
// the *_data slot of the same name. Every test writes into the one temporary directory, which
// lives as long as this object. The ODBCINI variable is set inside a test and unset at its end.
class TestConfigFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    // Runs once, before the first test. The names come from a snapshot of the environment, and
    // qunsetenv takes the name in the local 8-bit form.
    void initTestCase()
    {
        // Only the files count, not the environment of the machine running this.
        for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
            if (name.startsWith(QLatin1String("QUORINEL_DB_"))) qunsetenv(name.toLocal8Bit().constData());
    }

    // --- the installation's configuration -------------------------------------------------

    // Lines as an administrator writes them by hand: every value is read as
    // written, whatever characters it holds.
    void valuesReadAsWritten_data()
    {
        // Each row supplies one raw line, placed between the Host and User lines, and the password
        // that line must yield.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("password");
        QTest::newRow("comma") << QByteArray("Password=ab,cd") << "ab,cd";
        QTest::newRow("semicolon") << QByteArray("Password=ab;cd") << "ab;cd";
        QTest::newRow("hash") << QByteArray("Password=ab#cd") << "ab#cd";
        QTest::newRow("equals") << QByteArray("Password=a=b") << "a=b";
        // Unquoted, a backslash is no escape: the file holds a\b\\c and the value is read
        // unchanged.
        QTest::newRow("backslash") << QByteArray("Password=a\\b\\\\c") << "a\\b\\\\c";
        // A quote that does not open the value is an ordinary character.
        QTest::newRow("quote inside") << QByteArray("Password=a\"b") << "a\"b";
        // Blanks around the equals sign and trailing blanks and tabs are dropped; inner runs of
        // blanks are kept, so "Password = a b  c \t" gives "a b  c".
        QTest::newRow("blanks inside, around the equals sign") << QByteArray("Password = a b  c \t") << "a b  c";
        QTest::newRow("all of them") << QByteArray("Password=se,cr;et#=\\\"x") << "se,cr;et#=\\\"x";
        // A value that opens with a double quote loses the quotes but keeps its blanks.
        QTest::newRow("quoted, blanks kept") << QByteArray("Password=\"  a b  \"") << "  a b  ";
        // Inside quotes, backslash-quote gives a quote and a double backslash gives one backslash,
        // so the file text "a\"b\\c,d;e" reads as a"b\c,d;e.
        QTest::newRow("quoted, escapes") << QByteArray("Password=\"a\\\"b\\\\c,d;e\"") << "a\"b\\c,d;e";
        QTest::newRow("empty") << QByteArray("Password=") << "";
        QTest::newRow("Hangul") << QByteArray("Password=비밀,번호") << "비밀,번호";
    }
    void valuesReadAsWritten()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, password);
        const QString path = dir.filePath(QStringLiteral("hand.conf"));
        // The neighbouring Host and User lines must still read correctly, so the tested line must
        // not swallow or disturb the lines around it.
        writeBytes(path, "[Database]\nHost=db.example\n" + line + "\nUser=office\n");
        const Config c = Config::load(path);
        QCOMPARE(c.dbPassword, password);
        QCOMPARE(c.dbHost, QStringLiteral("db.example"));
        QCOMPARE(c.dbUser, QStringLiteral("office"));
    }

    // Files as they have always been written: comments, blank lines, CRLF line
    // ends, a byte order mark, numbers and flags, keys of other sections.
    void usualFilesStillRead()
    {
        const QString path = dir.filePath(QStringLiteral("usual.conf"));
        // The adjacent literals form one byte array. The first three bytes are the byte order
        // mark, which must not stick to the first line; otherwise the ';' comment would not be
        // seen as one. Both ';' and '#' comments appear, and "Port = 3307" has blanks around the
        // sign.
        writeBytes(path, "\xEF\xBB\xBF; installation of the office\r\n"
                         "[Database]\r\n"
                         "# the server in the cellar\r\n"
                         "Host=10.1.2.3\r\n"
                         "Port = 3307\r\n"
                         "\r\n"
                         "Name=quorinel_c_ch001\r\n"
                         "User=quorinel_c_ch001\r\n"
                         "Pamftpqj=Uu3gU8kY5mPl\r\n"
                         "SslMode=verify-ca\r\n"
                         "[Update]\r\n"
                         "Server=https://updates.example:8080/\r\n"
                         "[Security]\r\n"
                         "HashAllPasswords=true\r\n");
        const Config c = Config::load(path);
        QCOMPARE(c.dbHost, QStringLiteral("10.1.2.3"));
        QCOMPARE(c.dbPort, 3307);
        QCOMPARE(c.dbName, QStringLiteral("quorinel_c_ch001"));
        QCOMPARE(c.dbPassword, QStringLiteral("Xy7pQ2rT9wLm"));
        QCOMPARE(c.dbSslMode, QStringLiteral("verify-ca"));
        QCOMPARE(c.updateServer, QStringLiteral("https://updates.example:8080/"));
        QVERIFY(c.hashAllPasswords);
        QCOMPARE(c.dbReadTimeout, 20);  // absent: the default
    }

    // What the program writes, and what the scripts write, it reads back as it was.
    void writtenValuesReadBack()
    {
        // One file is reused for every value. The port and the flag are set away from their
        // defaults, so the round trip shows that numbers and flags survive next to the awkward
        // strings.
        const QString path = dir.filePath(QStringLiteral("saved.conf"));
        for (const QString& value : awkwardValues()) {
            Config c;
            c.dbPassword = value;
            c.dbSocket = value;
            c.dbPort = 3310;
            c.hashAllPasswords = true;
            QVERIFY(c.save(path));
            const Config back = Config::load(path);
            QCOMPARE(back.dbPassword, value);
            QCOMPARE(back.dbSocket, value);
            QCOMPARE(back.dbPort, 3310);
            QVERIFY(back.hashAllPasswords);
            // After every save, only the owner may read and write the file. ReadUser and WriteUser
            // are expected too, because Qt reports the current user's access, and the test runs as
            // the owner.
            QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                   QFileDevice::WriteUser);
        }
    }
    // The same round trip, with the shell library writing the file. bash sources lib/ini.sh passed
    // as $1 (the "bash" argument fills $0), ini_value turns the value into its file form, and
    // printf writes a minimal Database section. VALUE and CONFIG travel in the environment, not in
    // the command text, so the value's quotes and backslashes are never read as shell syntax.
    void scriptWrittenValuesReadBack()
    {
        const QString path = dir.filePath(QStringLiteral("script.conf"));
        for (const QString& value : awkwardValues()) {
            // The password reaches the script as scripts/run hands it on: in a variable.
            QProcess shell;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VALUE"), value);
            env.insert(QStringLiteral("CONFIG"), path);
            shell.setProcessEnvironment(env);
            shell.start(QStringLiteral("bash"),
                        {QStringLiteral("-c"),
                         QStringLiteral(". \"$1\" && printf '[Database]\\nPassword=%s\\n' \"$(ini_value \"$VALUE\")\" "
                                        ">\"$CONFIG\""),
                         QStringLiteral("bash"), scriptPath(QStringLiteral("lib/ini.sh"))});
            // The 30-second limit makes a hung script fail the test instead of blocking it.
            QVERIFY(shell.waitForFinished(30000));
            QCOMPARE(shell.exitCode(), 0);
            // Reading the result back through Config::load ties the script's quoting to the
            // program's own parser.
            QCOMPARE(Config::load(path).dbPassword, value);
        }
        // A line break cannot be written as one value: refused.
        QProcess shell;
        // $'a\nb' is bash ANSI-C quoting, so the argument holds a real line break.
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral(". \"$1\" && ini_value $'a\\nb'"),
                                             QStringLiteral("bash"), scriptPath(QStringLiteral("lib/ini.sh"))});
        QVERIFY(shell.waitForFinished(30000));
        QVERIFY(shell.exitCode() != 0);
        // Besides the non-zero exit status, nothing may be printed, so a caller that captures the
        // output never gets a partial value.
        QVERIFY(shell.readAllStandardOutput().isEmpty());
    }

    // --- the membership program's data source ---------------------------------------------

    // The server move changes the value of "Server" in the data source's
    // section and nothing else: comments, spacing, the key's spelling, other
    // sections, line ends and bytes in another encoding stay as they were.
    void serverMoveEditsOneValue_data()
    {
        // Each row gives the file's bytes before the move and the exact bytes expected after it.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The key is spelled "SERVER" and must still match "Server". Padding around the equals
        // signs, a key with an inner blank, a value holding ';' and '#', a comment and a blank
        // line all sit in the same section. The [Other] section has the same key and value, which
        // must stay untouched.
        const QByteArray lf = "; written by the membership program\n"
                              "[ODBC Data Sources]\n"
                              "RQX = MySQL ODBC 8.0 Unicode Driver\n"
                              "\n"
                              "[RQX]\n"
                              "Driver      = /usr/lib/libmyodbc8w.so\n"
                              "# keep the old trace\n"
                              "Trace File  = /tmp/odbc trace.log\n"
                              "SERVER      = old.example.org\n"
                              "PASSWORD = se,cret;#x\n"
                              "\n"
                              "[Other]\n"
                              "Server=old.example.org\n";
        QByteArray lfAfter = lf;
        // The expected file differs from the input in this one value only; the alignment blanks
        // stay.
        lfAfter.replace("SERVER      = old.example.org", "SERVER      = new.example.net");
        QTest::newRow("LF, key in capitals") << lf << lfAfter;
        QByteArray crlf = lf, crlfAfter = lfAfter;
        // QByteArray::replace changes the array in place and returns it, so crlf and crlfAfter
        // become CRLF copies of the two LF texts.
        QTest::newRow("CRLF") << crlf.replace("\n", "\r\n") << crlfAfter.replace("\n", "\r\n");
        // EUC-KR bytes of "교적" in a comment and a description; a key in mixed case.
        const QByteArray euc = "[RQX]\r\n;\xB1\xB3\xC0\xFB\r\nDescription=\xB1\xB3\xC0\xFB\r\nserVer=old.example.org  \r\n"
                               "Port=3306";
        QByteArray eucAfter = euc;
        eucAfter.replace("old.example.org", "new.example.net");
        QTest::newRow("other encoding, trailing blanks") << euc << eucAfter;
        const QByteArray last = "[RQX]\nServer=old.example.org";
        // With no final line end in the input, the edit must not add one.
        QTest::newRow("last line without a line end") << last << QByteArray("[RQX]\nServer=new.example.net");
    }
    void serverMoveEditsOneValue()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = dir.filePath(QStringLiteral("odbc.ini"));
        writeBytes(path, before);
        // These permissions are set before the write; the check after it requires that they are
        // still there.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        // ODBCINI points Platform at the test file.
        qputenv("ODBCINI", path.toLocal8Bit());
        Platform platform;
        QCOMPARE(platform.readOdbcServer(QStringLiteral("RQX")), std::optional<QString>(QStringLiteral("old.example.org")));
        QVERIFY(platform.writeOdbcServer(QStringLiteral("RQX"), QStringLiteral("new.example.net")));
        QCOMPARE(fileBytes(path), after);
        QCOMPARE(platform.readOdbcServer(QStringLiteral("RQX")), std::optional<QString>(QStringLiteral("new.example.net")));
        // Masking out the current-user bits leaves the owner and group bits, which must equal
        // those set before the write.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        qunsetenv("ODBCINI");
    }

    // Without the file, the section or its key there is nothing to move, and
    // nothing is written.
    void noDataSourceNoServer_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no file
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("no section") << QByteArray("[Other]\nServer=old.example.org\n");
        // A commented-out Server line does not count as the key.
        QTest::newRow("no key") << QByteArray("[RQX]\nDriver=x\n; Server=old.example.org\n");
        // A section name must match in full; a name that only begins with it does not count.
        QTest::newRow("section of another name") << QByteArray("[RQX2]\nServer=old.example.org\n");
    }
    void noDataSourceNoServer()
    {
        QFETCH(QByteArray, content);
        const QString path = dir.filePath(QStringLiteral("none.ini"));
        // Every row uses the same path, so the previous row's file is removed first.
        QFile::remove(path);
        if (!content.isEmpty()) writeBytes(path, content);
        qputenv("ODBCINI", path.toLocal8Bit());
        Platform platform;
        QCOMPARE(platform.readOdbcServer(QStringLiteral("RQX")), std::optional<QString>());
        QVERIFY(!platform.writeOdbcServer(QStringLiteral("RQX"), QStringLiteral("new.example.net")));
        // A refused write leaves the bytes as they were. With no file, the next line also requires
        // that none was created.
        QCOMPARE(fileBytes(path), content);
        QCOMPARE(QFile::exists(path), !content.isEmpty());
        qunsetenv("ODBCINI");
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestConfigFiles)
#include "tst_configfiles.moc"
