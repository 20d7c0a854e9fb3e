// Workbooks written only to be opened go to the user's private folder, never
// to a shared temporary folder; old ones are cleared at start.
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "TestSupport.h"
#include "widgets/ExcelExport.h"

namespace {

// Owner read, write and search bits; the folder must carry all three so its owner can list, create
// and open the exported files.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Every group and other bit; the folder's permissions masked with this must come out empty.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

class TestExportFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportsLandInPrivateFolder()
    {
        TestContext t("CH001");
        QStandardItemModel model(1, 2);
        model.setHorizontalHeaderLabels({"name", "Cash"});
        model.setItem(0, 0, new QStandardItem("홍길동"));
        model.setItem(0, 1, new QStandardItem("50,000"));
        QTableView view;
        view.setModel(&model);
        QTableWidget grid(2, 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) grid.setItem(r, c, new QTableWidgetItem(QString("셀%1%2").arg(r).arg(c)));

        // One export from a model-backed view and one from a plain widget grid, so both export
        // routes write into the folder.
        ExportDBGridToExcel(*t, &view, "금일 헌금 내역");
        ExportGridToExcel(*t, &grid, "검색 결과");
        // The test platform records each path it was asked to open: one per export, so two.
        QCOMPARE(t.platform->opened.size(), 2);
        const QFileInfo folder(t.platform->exportFolder);
        QVERIFY(folder.isDir());
        // No group or other bit is set on the folder.
        QCOMPARE(folder.permissions() & kOthers, QFileDevice::Permissions());
        QVERIFY((folder.permissions() & kOwnerOnly) == kOwnerOnly);
        for (const QString& path : t.platform->opened) {
            // Each workbook sits directly in the folder, not in a subfolder or anywhere else.
            QCOMPARE(QFileInfo(path).absolutePath(), folder.absoluteFilePath());
            // A file of zero bytes would mean the workbook was created but never written.
            QVERIFY(QFileInfo(path).size() > 0);
        }
        // Nothing was shown to the user during either export.
        QVERIFY(t.messages->shown.isEmpty());
    }

    // A folder left open to others by an older version is closed again.
    void folderIsMadePrivateAgain()
    {
        TestContext t("CH001");
        QVERIFY(QDir().mkpath(t.platform->exportFolder));
        // The folder is left readable and searchable by others before the platform is asked for
        // it.
        QFile::setPermissions(t.platform->exportFolder, kOwnerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther);
        // Asking for the folder returns the same path and, as checked next, takes others' bits
        // away again.
        QCOMPARE(t->platform().privateExportDir(), t.platform->exportFolder);
        QCOMPARE(QFileInfo(t.platform->exportFolder).permissions() & kOthers, QFileDevice::Permissions());
    }

    void oldExportsRemoved()
    {
        TestContext t("CH001");
        const QString dir = t->platform().privateExportDir();
        QVERIFY(!dir.isEmpty());
        // Writes a one-byte file in the folder and sets its modification time back by daysAgo
        // days.
        const auto make = [&](const QString& name, int daysAgo) {
            QFile f(dir + u'/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            // The byte is pushed out before the time is set, so that writing it when the file
            // closes cannot move the modification time forward again.
            f.flush();
            f.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime);
        };
        // Eight and six days lie on either side of the seven-day limit passed below.
        make("old.xlsx", 8);
        make("recent.xlsx", 6);
        // The count returned is the number of files removed: only the eight-day-old one.
        QCOMPARE(t->platform().removeOldExports(7), 1);
        QVERIFY(!QFileInfo::exists(dir + "/old.xlsx"));
        QVERIFY(QFileInfo::exists(dir + "/recent.xlsx"));
    }
};

QTEST_MAIN(TestExportFolder)
#include "tst_exportfolder.moc"
