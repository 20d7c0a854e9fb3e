#include "core/UpdateLaunch.h"

#include <QDir>
#include <QFile>

#include "core/AppContext.h"

QString findFileNoCase(const QString& dir, const QString& name)
{
    auto normal = [](QString n) {
        n = n.toLower();
        if (n.endsWith(QLatin1String(".exe"))) n.chop(4);
        return n;
    };
    const QString wanted = normal(name);
    const QDir folder(dir);
    for (const QString& entry : folder.entryList(QDir::Files))
        if (normal(entry) == wanted) return folder.filePath(entry);
    return {};
}

bool runUpdaterAndWait(AppContext& ctx)
{
    const QString updater = findFileNoCase(ctx.programDir, QString::fromLatin1(kUpdaterName));
    if (updater.isEmpty()) return false;
    return ctx.platform().runAndWait(updater, ctx.programDir, [&ctx] { return !ctx.shuttingDown; });
}

bool forcedUpdate(AppContext& ctx)
{
    if (ctx.platform().findProcessByName(QString::fromLatin1(kUpdaterName)) != 0) return false;
    const QString localList = findFileNoCase(ctx.programDir, QString::fromLatin1(kLocalUpdateList));
    if (!localList.isEmpty()) QFile::remove(localList);  // a failure here still runs the updater
    if (!runUpdaterAndWait(ctx)) ctx.messages().plain(QStringLiteral("프로그램을 실행할 수 없습니다"));
    return true;
}
