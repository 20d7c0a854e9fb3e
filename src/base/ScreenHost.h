#pragma once
// What a screen may ask of the window that hosts the screens (the main
// window): to open another screen. Features reach other screens through this
// interface, never through the main window's class.
#include <QString>

class QWidget;

enum class OpenMode {
    Modal,     // made on first use, shown modally, kept
    Owned,     // made on first use, shown above the main window without blocking
    NewOwned,  // a new window at every opening
};

class ScreenHost {
public:
    // Opens a screen by its window class name as a menu item does; null when
    // refused or unavailable.
    virtual QWidget* openScreen(const QString& className, OpenMode mode) = 0;

protected:
    ~ScreenHost() = default;
};
