#pragma once
// Acting from the event loop while a modal dialog's exec() runs in the test.
#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <memory>

// Calls step from the event loop, first as soon as it turns, then every 10 ms
// until step returns true, or until `retries` further calls have been made
// (-1: no limit). Only the pending timer holds the step, so nothing is left
// behind once it stops.
inline void retryFromEventLoop(std::function<bool()> step, int retries = -1)
{
    struct Retry {
        static void schedule(std::shared_ptr<std::function<bool()>> step, int retriesLeft, int delayMs)
        {
            QTimer::singleShot(delayMs, qApp, [step, retriesLeft] {
                if ((*step)() || retriesLeft == 0) return;
                schedule(step, retriesLeft < 0 ? retriesLeft : retriesLeft - 1, 10);
            });
        }
    };
    Retry::schedule(std::make_shared<std::function<bool()>>(std::move(step)), retries, 0);
}
