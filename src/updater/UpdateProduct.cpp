#include "updater/UpdateProduct.h"

#include "updater/UpdateList.h"

UpdateProduct productFor(const QString& code)
{
    UpdateProduct p{code, QStringLiteral("quorinelcontri.exe"), QStringLiteral("UpdateLDG.txt"),
                    QStringLiteral("readme_LDG.txt"), QStringLiteral("UpdateLDG.release"),
                    QStringLiteral("UpdateLDGus.lock"), QStringLiteral(".UpdateLDG.journal")};
    if (code == QLatin1String("RQX")) {
        p.clientProgram = QStringLiteral("quorinelroster.exe");
        p.listFile = QStringLiteral("Update.txt");
        p.notesFile = QStringLiteral("readme_RQX.txt");
        p.releaseFile = QStringLiteral("Update.release");
        p.lockFile = QStringLiteral("UpdateRQXus.lock");
        p.journalFile = QStringLiteral(".Update.journal");
    }
    return p;
}

bool UpdateProduct::isInstallable(const QString& name) const
{
    for (const QString& own : {listFile, releaseFile, lockFile})
        if (name.compare(own, Qt::CaseInsensitive) == 0) return false;
    return UpdateList::isSafeFileName(name);
}

UpdateProduct builtProduct()
{
    return productFor(QStringLiteral(QUORINEL_UPDATER_PRODUCT));
}

namespace UpdateTexts {

QString problem()
{
    return QStringLiteral("업데이트 과정에서 문제가 발생하였습니다.");
}

QString askApply()
{
    return QStringLiteral("시스템이 업데이트 되었습니다. 적용하시겠습니까?");
}

namespace {
const QString kUnchanged = QStringLiteral("\n프로그램 폴더의 파일은 바뀌지 않았습니다.");
}

QString badListSignature()
{
    return QStringLiteral("업데이트 목록의 서명이 없거나 올바르지 않아 업데이트를 중단하였습니다.") + kUnchanged;
}

QString badListFormat()
{
    return QStringLiteral("업데이트 목록의 형식이 올바르지 않아 업데이트를 중단하였습니다.") + kUnchanged;
}

QString badFileName(const QString& file)
{
    return QStringLiteral("업데이트 목록에 허용되지 않는 파일 이름이 있어 업데이트를 중단하였습니다.\n파일: %1")
        .arg(file);
}

QString olderRelease(const QString& offered, quint64 offeredSequence, quint64 installedSequence)
{
    return QStringLiteral("서버의 업데이트(릴리스 %1, 순번 %2)가 설치된 릴리스(순번 %3)보다 오래되어 "
                          "적용하지 않았습니다.")
               .arg(offered)
               .arg(offeredSequence)
               .arg(installedSequence)
           + kUnchanged;
}

QString fileMismatch(const QString& file)
{
    return QStringLiteral("내려받은 파일이 업데이트 목록의 크기나 SHA-256 값과 맞지 않아 업데이트를 중단하였습니다.")
           + kUnchanged + QStringLiteral("\n파일: %1").arg(file);
}

QString installFailed(const QString& file, bool restored)
{
    if (restored)
        return QStringLiteral("업데이트 파일을 설치하지 못하여 이전 파일로 되돌렸습니다.\n파일: %1").arg(file);
    return QStringLiteral("업데이트 파일을 설치하지 못했고 이전 파일을 모두 되돌리지 못했습니다. "
                          "프로그램을 다시 설치해 주십시오.\n파일: %1")
        .arg(file);
}

}  // namespace UpdateTexts
