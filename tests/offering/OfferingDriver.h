#pragma once
// Helpers for the tests that drive the main window's offering entry: a main
// window on a test context after the login, acting inside modal dialogs while
// their exec() runs, and typing into the entry fields.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "support/EventLoopRetry.h"
#include "support/TestSupport.h"
#include "core/Cash.h"

namespace OfferingDriver {

// Watches that were not answered stop at the end of each test (cleanup()).
inline int& modalGeneration()
{
    static int generation = 0;
    return generation;
}
inline void stopWaitingForModals() { ++modalGeneration(); }

// Runs action on the next modal dialog of type D once its exec() runs, then
// closes the dialog if the action left it open. The flag tells whether it was seen.
template <class D>
std::shared_ptr<bool> whenModal(std::function<void(D*)> action)
{
    auto seen = std::make_shared<bool>(false);
    const int generation = modalGeneration();
    retryFromEventLoop(
        [seen, action, generation] {
            if (generation != modalGeneration()) return true;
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

template <class T>
T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no child %s", name);
    return w;
}

inline void pressEnter(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w, Qt::Key_Return, mods);
}

// A main window after a successful login of user 1001 (level given) of CH001.
struct MainWindow {
    explicit MainWindow(int level = 1, const QString& church = QStringLiteral("CH001"))
        : t(std::make_unique<TestContext>(church, level))
    {
    }
    // Makes the window, shows it and runs the loads after the login.
    TCash_Input& open()
    {
        w = std::make_unique<TCash_Input>(**t);
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get())) qWarning("main window not active");
        w->loadSession();
        return *w;
    }
    template <class T = QWidget>
    T* get(const char* name) const
    {
        return child<T>(w.get(), name);
    }
    std::unique_ptr<TestContext> t;
    std::unique_ptr<TCash_Input> w;
};

}  // namespace OfferingDriver
