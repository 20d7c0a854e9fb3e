#pragma once
// The Enter-key hook of entry fields: Return or Enter runs a handler instead
// of the dialog's default button.
#include <Qt>
#include <functional>

class QWidget;

// Calls handler for Return/Enter in widget; the key is consumed when the
// handler returns true (so a dialog's default button does not also fire).
void onEnterKey(QWidget* widget, std::function<bool(Qt::KeyboardModifiers)> handler);
