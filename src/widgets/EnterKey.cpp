/*
 * Hands Return and Enter key presses, with their modifiers, to a handler through an event filter.
 * The filter is parented to the widget, so the widget deletes it.
 */
#include "widgets/EnterKey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject* parent, std::function<bool(Qt::KeyboardModifiers)> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The handler's result becomes the filter's result: true stops the key press here,
            // false lets the widget and the dialog receive it.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return m_handler(key->modifiers());
        }
        // Every other event passes through unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(Qt::KeyboardModifiers)> m_handler;
};

}  // namespace

void onEnterKey(QWidget* widget, std::function<bool(Qt::KeyboardModifiers)> handler)
{
    widget->installEventFilter(new EnterKeyFilter(widget, std::move(handler)));
}
