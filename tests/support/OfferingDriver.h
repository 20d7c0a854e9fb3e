#pragma once
// The main window on a test context after the login, for the tests that drive
// its offering entry; the window helpers come from WindowDriver.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "TestSupport.h"
#include "WindowDriver.h"
#include "shell/Cash.h"

namespace OfferingDriver {

using namespace WindowDriver;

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
