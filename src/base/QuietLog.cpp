#include "base/QuietLog.h"

#include <exception>

// Warnings and worse would be on by default; the category writes information only.
Q_LOGGING_CATEGORY(quietLog, "quorinel.quiet", QtWarningMsg)

namespace {

QString currentExceptionText()
{
    if (!std::current_exception()) return QStringLiteral("no exception");
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an exception of another type");
    }
}

}  // namespace

void noteQuietFailure(const char* what)
{
    qCInfo(quietLog).noquote() << what << "-" << currentExceptionText();
}
