#pragma once
// What the tests of one window share: the login context of the test, the
// window under test (made and shown on first use, dropped before the next
// test) and a temporary folder for the files it writes; plus the preview that
// a button brings up, saved as a PDF.
#include <QAction>
#include <QFile>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "shell/Cash.h"
#include "shell/Startup.h"

namespace WindowDriver {

// Clicks `button` of `window` and saves the print preview it brings up through
// the preview's "PDF로 저장" as `path` (then waits waitMs), after inPreview has
// seen the preview. With QUORINEL_SHOT_DIR set, the PDF is copied there as
// `name`.pdf. Empty when no preview came up.
inline QString previewPdf(TestContext& t, QWidget* window, const char* button, const QString& path, const QString& name,
                          const std::function<void(QPrintPreviewDialog*)>& inPreview = {}, int waitMs = 0)
{
    t.platform->nextSavePath = path;
    auto seen = whenModal<QPrintPreviewDialog>([inPreview](QPrintPreviewDialog* preview) {
        if (inPreview) inPreview(preview);
        QAction* save = preview->findChild<QAction*>(QStringLiteral("actionSavePdf"));
        QVERIFY(save);
        save->trigger();
    });
    click(window, button);
    if (waitMs > 0) QTest::qWait(waitMs);
    if (const QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR"); !shots.isEmpty() && QFile::exists(path)) {
        QFile::remove(shots + u'/' + name + QStringLiteral(".pdf"));
        QFile::copy(path, shots + u'/' + name + QStringLiteral(".pdf"));
    }
    return *seen && QFile::exists(path) ? path : QString();
}

// The column headings of a grid, empty where a column has none.
inline QStringList headings(QTableWidget* grid)
{
    QStringList h;
    for (int c = 0; c < grid->columnCount(); ++c)
        h << (grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString());
    return h;
}

// Every row of a grid as its texts.
inline QList<QStringList> gridRows(QTableWidget* grid)
{
    QList<QStringList> out;
    for (int r = 0; r < grid->rowCount(); ++r) out << rowTexts(grid, r);
    return out;
}

// Sets the period of window and clicks its search button.
inline void search(QWidget* window, const char* button, const char* first, const char* last)
{
    setPeriod(window, first, last);
    click(window, button);
}

// In the main window after the login (its long-lived objects made, the
// printing helper Report among them), the menu item `item` opens the window W
// registered as `screen`; using the item again brings back the same one, and
// its "닫기" (suiButton3) frees it.
template <class W, class Report>
void menuOpensOneWindowThatFreesItself(AppContext& ctx, const QString& item, const QString& screen)
{
    TCash_Input main(ctx);
    createLongLivedObjects(ctx, main, [](int) {});
    QVERIFY(main.findChild<Report*>());
    QAction* action = main.navAction(item);
    QVERIFY(action && action->isEnabled());
    action->trigger();
    QPointer<W> first = qobject_cast<W*>(main.screenInstance(screen));
    QVERIFY(first && first->isVisible());
    action->trigger();
    QCOMPARE(main.findChildren<W*>().size(), 1);
    click(first, "suiButton3");
    QTRY_VERIFY(first.isNull());
}

// A test class derives from this beside QObject. W is made from the test's
// AppContext unless the test makes it otherwise.
template <class W>
class WindowFixture {
public:
    virtual ~WindowFixture() = default;

protected:
    std::unique_ptr<TestContext> t;
    std::unique_ptr<W> w;
    QTemporaryDir dir;

    // What the program has done before it opens the window (after the login, say).
    virtual void beforeWindow() {}
    virtual std::unique_ptr<W> makeWindow() { return std::make_unique<W>(**t); }

    // Before each test: no window, empty tables, church's user logged in at level.
    void startTest(const QString& church, int level = 1)
    {
        w.reset();
        t = emptyTablesAndLogin(church, level);
    }
    W& window()
    {
        if (!w) {
            beforeWindow();
            w = makeWindow();
            w->show();
        }
        return *w;
    }
    QTableWidget* grid(const char* name = "AdvStringGrid1") { return child<QTableWidget>(&window(), name); }
    QStringList heads() { return headings(grid()); }
    void period(const char* first, const char* last) { setPeriod(&window(), first, last); }
    void chooseKind(const QString& kind) { WindowDriver::chooseKind(&window(), kind); }
    void chooseKind(const char* kind) { chooseKind(QString::fromUtf8(kind)); }
    // The preview of `button`, saved in dir as `name`.pdf.
    QString previewPdf(const char* button, const QString& name)
    {
        return WindowDriver::previewPdf(*t, &window(), button, dir.filePath(name + QStringLiteral(".pdf")), name);
    }
};

}  // namespace WindowDriver
