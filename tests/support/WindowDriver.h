#pragma once
// Helpers for the tests that drive windows: acting inside a modal dialog while
// its exec() runs, finding and clicking controls by object name, setting the
// period and kind pickers, reading grids, and saving screenshots when
// QUORINEL_SHOT_DIR is set.
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "EventLoopRetry.h"
#include "TestSupport.h"
#include "shell/Startup.h"

namespace WindowDriver {

// A watch for a modal dialog that was never answered must not act on a later
// test's dialogs: it stops when the test (function and data row) that made it
// has ended, or at stopWaitingForModals().
inline int& modalGeneration()
{
    static int generation = 0;
    return generation;
}
inline void stopWaitingForModals() { ++modalGeneration(); }
inline QByteArray currentTestName()
{
    const char* function = QTest::currentTestFunction();
    const char* row = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + QByteArray(row ? row : "");
}

// Runs action on the next modal dialog of type D once its exec() runs, then
// closes the dialog if the action left it open. The flag tells whether it was seen.
template <class D>
std::shared_ptr<bool> whenModal(std::function<void(D*)> action)
{
    auto seen = std::make_shared<bool>(false);
    const int generation = modalGeneration();
    const QByteArray test = currentTestName();
    retryFromEventLoop(
        [seen, action, generation, test] {
            // A watcher left over from an earlier test or an earlier dialog stops.
            if (generation != modalGeneration() || test != currentTestName()) return true;
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return false;
            *seen = true;
            action(dialog);
            if (dialog->isVisible()) dialog->reject();
            return true;
        },
        300);
    return seen;
}

template <class T = QPushButton>
T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no child %s", name);
    return w;
}

inline void click(QWidget* parent, const char* name) { child<QPushButton>(parent, name)->click(); }

inline void pressEnter(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w, Qt::Key_Return, mods);
}

// A day written as 2024-05-12.
inline QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// The period pickers of a window ("조회기간 ... 부터 ... 까지").
inline void setPeriod(QWidget* w, const QDate& first, const QDate& last, const char* firstPicker = "DateTimePicker1",
                      const char* lastPicker = "DateTimePicker2")
{
    child<QDateEdit>(w, firstPicker)->setDate(first);
    child<QDateEdit>(w, lastPicker)->setDate(last);
}
inline void setPeriod(QWidget* w, const char* first, const char* last)
{
    setPeriod(w, day(first), day(last));
}

// Picks an offering kind in the kind list of a window; the list shows it after.
inline void chooseKind(QWidget* w, const QString& kind, const char* list = "ComboBox7")
{
    auto* box = child<QComboBox>(w, list);
    box->setCurrentIndex(box->findText(kind));
    QCOMPARE(box->currentText(), kind);
}

// Whether `button` brings up a modal dialog (closed at once). Unlike whenModal,
// nothing is left waiting for a later dialog once the click has returned.
inline bool opensModal(QWidget* w, const char* button)
{
    struct State {
        bool seen = false;
        bool clicking = true;
    };
    auto state = std::make_shared<State>();
    retryFromEventLoop([state] {
        if (!state->clicking) return true;
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) return false;
        state->seen = true;
        d->reject();
        return true;
    });
    click(w, button);
    state->clicking = false;
    return state->seen;
}

// Clicks a direct-print button. Its pages go to the default printer, which the
// recording platform makes a PDF file at `path`. Returns the path, or empty
// text when a dialog came up or nothing was printed.
inline QString directPrint(RecordingPlatform& platform, QWidget* w, const char* button, const QString& path)
{
    platform.printFile = path;
    const bool dialog = opensModal(w, button);
    platform.printFile.clear();
    return !dialog && QFile::exists(path) ? path : QString();
}

// Selects a grid row as a mouse click would (current cell and clicked signal).
inline void clickRow(QTableWidget* grid, int row, int column = 0)
{
    grid->setCurrentCell(row, column);
    emit grid->cellClicked(row, column);
}

inline QStringList rowTexts(QTableWidget* grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) out << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return out;
}

inline QStringList columnTexts(QTableWidget* grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
    return out;
}

// Scrolls a grid that adds rows as it scrolls to its end, until no more come.
inline void scrollToTheEnd(QTableWidget* grid)
{
    for (int rows = -1; rows != grid->rowCount();) {
        rows = grid->rowCount();
        grid->scrollToBottom();
    }
}

// Korean fonts as the program sets them up.
inline void useProgramFonts()
{
    installKoreanFonts();
    QApplication::setFont(QFont(QStringLiteral("맑은 고딕"), 9));
}

inline bool koreanFontInstalled()
{
    return QFontDatabase::families(QFontDatabase::Korean).contains(QStringLiteral("NanumGothic"));
}

// Saves a picture of the window when QUORINEL_SHOT_DIR names a folder.
inline void shot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("QUORINEL_SHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    window->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

}  // namespace WindowDriver
