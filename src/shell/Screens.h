#pragma once
// The screens the main window opens, by window class name. Each subsystem
// registers its windows in ScreenList.cpp; a menu or navigation item whose
// screen is not registered stays disabled.
#include <QHash>
#include <QString>
#include <functional>

#include "base/ScreenHost.h"

class AppContext;
class QWidget;

struct ScreenFactory {
    // Makes the window; the main window is its owner.
    std::function<QWidget*(AppContext& ctx, QWidget* owner)> create;
    // Optional: prepares an existing window before showing (e.g. picks a tab).
    std::function<void(QWidget* window, int arg)> prepare;
    // The window frees itself on close: a new one is made at the next opening.
    bool freesItself = false;
};

class ScreenRegistry {
public:
    void add(const QString& className, ScreenFactory factory) { m_factories.insert(className, std::move(factory)); }
    const ScreenFactory* find(const QString& className) const
    {
        auto it = m_factories.constFind(className);
        return it == m_factories.constEnd() ? nullptr : &it.value();
    }

private:
    QHash<QString, ScreenFactory> m_factories;
};

// Fills the registry with every screen the program has.
void registerAllScreens(ScreenRegistry& registry);
