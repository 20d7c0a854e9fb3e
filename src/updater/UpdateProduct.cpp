#include "updater/UpdateProduct.h"

UpdateProduct productFor(const QString& code)
{
    if (code == QLatin1String("RQX"))
        return {code, QStringLiteral("quorinelroster.exe"), QStringLiteral("Update.txt"),
                QStringLiteral("readme_RQX.txt")};
    return {code, QStringLiteral("quorinelcontri.exe"), QStringLiteral("UpdateLDG.txt"),
            QStringLiteral("readme_LDG.txt")};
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

QString badSignature(const QString& file)
{
    return QStringLiteral("업데이트 파일의 서명이 없거나 올바르지 않아 업데이트를 중단하였습니다.\n"
                          "프로그램 폴더의 파일은 바뀌지 않았습니다.\n파일: %1")
        .arg(file);
}

QString badFileName(const QString& file)
{
    return QStringLiteral("업데이트 목록에 허용되지 않는 파일 이름이 있어 업데이트를 중단하였습니다.\n파일: %1")
        .arg(file);
}

}  // namespace UpdateTexts
