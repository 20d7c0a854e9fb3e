#include "data/AppContext.h"

#include <QCoreApplication>

#include "data/DataModule.h"

AppContext::AppContext(Config cfg, Settings s, std::unique_ptr<Messages> messages, std::unique_ptr<Platform> platform)
    : config(std::move(cfg)), settings(std::move(s)), m_messages(std::move(messages)),
      m_platform(std::move(platform))
{
    programDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    m_dm = std::make_unique<TDM>(*this);
}

AppContext::~AppContext() = default;

bool AppContext::refuseIfViewOnly()
{
    if (!session.isViewOnly()) return false;
    messages().warning(QString::fromUtf8(kViewOnlyMessage));
    return true;
}

bool AppContext::guarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const DbError& e) {
        messages().error(e.displayText());
    } catch (const std::exception& e) {
        messages().error(QString::fromUtf8(e.what()));
    }
    return false;
}
