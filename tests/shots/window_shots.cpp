// Opens every window of the client offscreen on a small test church and saves
// a picture and a dump of its widget tree (class, objectName, text) per
// window; compares two such folders. Used before and after changes that must
// leave every screen as it was.
//   window_shots OUT_DIR              (through scripts/window-shots: needs the test database)
//   window_shots --compare BEFORE AFTER
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "admin/Unit_SetEnv.h"
#include "budget/UnitAddBudget.h"
#include "shell/Cash.h"
#include "shell/LoginUnit.h"
#include "shell/Splash.h"
#include "expense/UnitInoutAccountEdit.h"
#include "expense/UnitOutGroupAdd.h"
#include "expense/UnitOutList.h"
#include "expense/UnitSelectAccount.h"
#include "offering/SearchedListUnit.h"

namespace {

// The church code under which every fixture row is stored and the session is opened.
const QString kChurch = QStringLiteral("CH001");

void fillChurch()
{
    // Emptying every table first means each run starts from the same rows, which two shot folders
    // need in order to compare equal.
    TestDatabase::instance().truncateAll();
    // The user code 1001 is the one the TestContext in takeShots logs in with.
    Fixture::user(kChurch, QStringLiteral("1001"), QStringLiteral("pw1001"), 1);
    Fixture::fiscalPeriod(kChurch, QStringLiteral("2024/01 ~ 2024/12"));
    // Four offering kinds, one fixture row each.
    for (const char* kind : {"십일조", "감사헌금", "주일헌금", "건축헌금"}) Fixture::kind(kChurch, QString::fromUtf8(kind));
    Fixture::member(kChurch, 1, QStringLiteral("김성도"), QStringLiteral("김성도"));
    Fixture::member(kChurch, 2, QStringLiteral("이영희"), QStringLiteral("김성도"));
    Fixture::member(kChurch, 3, QStringLiteral("박믿음"));
    Fixture::offering(kChurch, 1, QStringLiteral("김성도"), QStringLiteral("2024-05-05"), QStringLiteral("십일조"), 100000);
    Fixture::offering(kChurch, 2, QStringLiteral("이영희"), QStringLiteral("2024-05-12"), QStringLiteral("감사헌금"), 30000);
    Fixture::offering(kChurch, 3, QStringLiteral("박믿음"), QStringLiteral("2024-05-12"), QStringLiteral("주일헌금"), 5000);
    Fixture::group(kChurch, QStringLiteral("11"), QStringLiteral("관리비"));
    Fixture::account(kChurch, QStringLiteral("1101"), QStringLiteral("관리비"), QStringLiteral("전기료"), 1);
    Fixture::account(kChurch, QStringLiteral("2001"), QStringLiteral("잡수입"), QStringLiteral("이자수입"), 0);
    Fixture::movement(kChurch, QStringLiteral("2024-05-06-00001"), QStringLiteral("2024-05-06"),
                      QStringLiteral("2024-05-06"), QStringLiteral("1101"), 125000, QStringLiteral("전기료"));
}

// The text a widget shows, by its kind.
QString shownText(QWidget* w)
{
    // A checked checkable button gets " [x]", so a change of check state shows in the dump even
    // when the label stays the same.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text() + (b->isCheckable() && b->isChecked() ? " [x]" : "");
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QDateEdit*>(w)) return e->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    // Editor contents are cut to 200 characters to keep dump lines short.
    if (auto* e = qobject_cast<QTextEdit*>(w)) return e->toPlainText().left(200);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText().left(200);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        // A combo box gives its current text and then all its items, for example "b {a|b|c}".
        return QStringLiteral("%1 {%2}").arg(c->currentText(), items.join(u'|'));
    }
    if (auto* t = qobject_cast<QTabWidget*>(w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i) tabs << t->tabText(i);
        // A tab widget gives its current index and then its tab titles, for example "#1 {A|B}".
        return QStringLiteral("#%1 {%2}").arg(t->currentIndex()).arg(tabs.join(u'|'));
    }
    if (auto* m = qobject_cast<QMenuBar*>(w)) {
        QStringList menus;
        for (QAction* a : m->actions()) menus << a->text();
        return menus.join(u'|');
    }
    // An item view without a model falls through to the empty text, as does any widget of a kind
    // not tested here.
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
        QAbstractItemModel* model = v->model();
        QStringList head;
        for (int c = 0; c < model->columnCount(); ++c) head << model->headerData(c, Qt::Horizontal).toString();
        QStringList cells;
        // Only the first 20 rows go into the cells, while the prefix still gives the full size: 35
        // rows of 4 columns print "35x4" followed by 80 cells.
        for (int r = 0; r < std::min(model->rowCount(), 20); ++r)
            for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
        return QStringLiteral("%1x%2 {%3} {%4}")
            .arg(model->rowCount())
            .arg(model->columnCount())
            .arg(head.join(u'|'), cells.join(u'|'));
    }
    return {};
}

void dumpTree(QWidget* w, int depth, QTextStream& out)
{
    // For a child widget the geometry is relative to its parent.
    const QRect g = w->geometry();
    // Each line holds two blanks of indent per depth, the class name, the quoted objectName,
    // "(hidden) " when the widget is not visible within its window (never for the window itself),
    // and then x,y and width x height.
    out << QString(depth * 2, u' ') << w->metaObject()->className() << " \"" << w->objectName() << "\" "
        << (w->isVisibleTo(w->window()) || w->isWindow() ? "" : "(hidden) ") << g.x() << ',' << g.y() << ' '
        << g.width() << 'x' << g.height();
    // Escaping newlines keeps each widget on one line, which the line-by-line diff in compare
    // relies on.
    const QString text = shownText(w).replace(u'\n', QStringLiteral("\\n"));
    if (!text.isEmpty()) out << " = " << text;
    if (w->isWindow() && !w->windowTitle().isEmpty()) out << " title=" << w->windowTitle();
    out << '\n';
    // Child widgets that are windows are skipped, so the tree stays within this window.
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow()) dumpTree(cw, depth + 1, out);
}

void save(QWidget* w, const QString& dir, const QString& name)
{
    // Showing the window, processing events and waiting 50 ms lets layout and pending paints
    // finish before the grab; otherwise the picture could capture a window that is not laid out
    // yet.
    w->show();
    QApplication::processEvents();
    QTest::qWait(50);
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
    QFile file(dir + u'/' + name + QStringLiteral(".txt"));
    // A dump that cannot be written aborts the whole run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(file.fileName()));
    QTextStream out(&file);
    dumpTree(w, 0, out);
    // The name is printed once the window's picture and dump are saved, as progress.
    std::printf("%s\n", qPrintable(name));
}

int takeShots(const QString& dir)
{
    // mkpath also creates missing parent folders; files already in the folder under the same names
    // are overwritten.
    QDir().mkpath(dir);
    WindowDriver::useProgramFonts();
    fillChurch();
    // The context uses the fixture's church and user; *t is handed to every screen and dialog
    // built below.
    TestContext t(kChurch, 1, QStringLiteral("1001"));
    TCash_Input main(*t);
    // A fixed size keeps the main window's picture the same size on every run; compare reports a
    // changed size as SIZE.
    main.resize(1280, 800);
    main.loadSession();
    save(&main, dir, QStringLiteral("TCash_Input"));

    // Each name is looked up in the main window's screen registry; a name that is not registered
    // stops the run with qFatal.
    QStringList names = {"TPersonInputTemp", "TFrmCash_Out", "TFrmOutDaySum", "TfrmSetEnv", "TFrmSetUser",
                         "TFrmCashReport", "TFrmCashStat", "TCashWeek", "TCashYear", "TFrmContriPrint",
                         "TFrmPrintDetail", "TFrmDecisionContri", "TFrmSetBudget", "TFrmChangeCashPass",
                         "TfrmInStats", "TfrmOutStats", "TCashSearch", "TCashPrintForAd", "TCashPrintForSign",
                         "TCashByName", "TCashByContriName", "TCashByPersonDay", "TCashByPersonContri",
                         "TfrmCashInputList"};
    for (const QString& name : names) {
        const ScreenFactory* factory = main.screens().find(name);
        if (!factory) qFatal("screen %s is not registered", qPrintable(name));
        QWidget* w = factory->create(*t, &main);
        // The settings screen is saved once per tab, as TfrmSetEnv-0 to TfrmSetEnv-4.
        if (name == QLatin1String("TfrmSetEnv")) {
            auto* env = static_cast<TfrmSetEnv*>(w);
            for (int tab = 0; tab < 5; ++tab) {
                env->selectTab(tab);
                save(env, dir, QStringLiteral("TfrmSetEnv-%1").arg(tab));
            }
        } else {
            save(w, dir, name);
        }
        // Each screen is closed and deleted before the next one is built, so only one screen
        // exists at a time.
        w->close();
        delete w;
    }

    // These dialogs are built by their own constructors rather than through the screen registry;
    // the splash and the searched list take no context.
    const std::vector<std::pair<QString, std::function<QWidget*()>>> dialogs = {
        {"TPasswordDlg", [&] { return new TPasswordDlg(*t, &main); }},
        {"TSplashForm", [&] { return new TSplashForm; }},
        {"TSearchedList", [&] { return new TSearchedList(&main); }},
        {"TFrmAddBudget", [&] { return new TFrmAddBudget(*t, &main); }},
        {"TFrmOutList", [&] { return new TFrmOutList(*t, &main); }},
        {"TFrmInoutAccountEdit", [&] { return new TFrmInoutAccountEdit(*t, &main); }},
        {"TFrmSelectAccount", [&] { return new TFrmSelectAccount(*t, &main); }},
        {"TFrmOutGroupAdd", [&] { return new TFrmOutGroupAdd(*t, &main); }},
    };
    for (const auto& [name, make] : dialogs) {
        QWidget* w = make();
        save(w, dir, name);
        w->close();
        delete w;
    }
    // The messages the context recorded while the windows were opened are written one per line;
    // compare then treats messages.txt like any other dump. The file is skipped silently if it
    // cannot be opened.
    const QStringList recorded = t.messages->texts();
    QFile messages(dir + QStringLiteral("/messages.txt"));
    if (messages.open(QIODevice::WriteOnly | QIODevice::Truncate)) messages.write(recorded.join(u'\n').toUtf8());
    return 0;
}

// Compares the pictures pixel by pixel and the dumps line by line.
int compare(const QString& before, const QString& after)
{
    // Counts files that are missing from AFTER, differ in picture size, or differ in content.
    int differing = 0;
    // Only the files in BEFORE are listed, so files that exist only in AFTER are never reported.
    const QStringList files = QDir(before).entryList({QStringLiteral("*.png"), QStringLiteral("*.txt")}, QDir::Files);
    for (const QString& name : files) {
        const QString a = before + u'/' + name, b = after + u'/' + name;
        if (!QFile::exists(b)) {
            std::printf("MISSING %s\n", qPrintable(name));
            ++differing;
            continue;
        }
        if (name.endsWith(QLatin1String(".png"))) {
            // Converting both pictures to one format makes pixel() return comparable values
            // whatever the files were saved as.
            const QImage x = QImage(a).convertToFormat(QImage::Format_ARGB32);
            const QImage y = QImage(b).convertToFormat(QImage::Format_ARGB32);
            if (x.size() != y.size()) {
                std::printf("SIZE %s %dx%d -> %dx%d\n", qPrintable(name), x.width(), x.height(), y.width(), y.height());
                ++differing;
                continue;
            }
            int pixels = 0;
            for (int row = 0; row < x.height(); ++row)
                for (int col = 0; col < x.width(); ++col) pixels += x.pixel(col, row) != y.pixel(col, row);
            if (pixels) {
                std::printf("PIXELS %s %d differ\n", qPrintable(name), pixels);
                ++differing;
            }
            continue;
        }
        QFile fa(a), fb(b);
        // A dump that cannot be read ends the comparison at once with 2, the same code as a usage
        // error.
        if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return 2;
        const QStringList la = QString::fromUtf8(fa.readAll()).split(u'\n');
        const QStringList lb = QString::fromUtf8(fb.readAll()).split(u'\n');
        if (la == lb) continue;
        ++differing;
        std::printf("TREE %s\n", qPrintable(name));
        int shown = 0;
        // At most 10 differing line pairs are shown per file; value(i) gives an empty string past
        // the end of the shorter list, so extra lines are shown against a blank.
        for (int i = 0; i < std::max(la.size(), lb.size()) && shown < 10; ++i) {
            const QString x = la.value(i), y = lb.value(i);
            if (x == y) continue;
            std::printf("  - %s\n  + %s\n", qPrintable(x), qPrintable(y));
            ++shown;
        }
    }
    std::printf("%lld files compared, %d differ\n", static_cast<long long>(files.size()), differing);
    // Exits 1 when any file differs and 0 otherwise.
    return differing ? 1 : 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // mid(1) drops the program name.
    const QStringList args = app.arguments().mid(1);
    // Exactly three arguments starting with --compare run the comparison, exactly one argument
    // takes the shots, and anything else prints the usage and returns 2.
    if (args.size() == 3 && args[0] == QLatin1String("--compare")) return compare(args[1], args[2]);
    if (args.size() == 1) return takeShots(args[0]);
    std::fprintf(stderr, "usage: window_shots OUT_DIR | window_shots --compare BEFORE AFTER\n");
    return 2;
}
