#include "updater/SignedRelease.h"

#include "updater/UpdateSignature.h"

namespace SignedRelease {

Checked check(const UpdateProduct& product, const QByteArray& publicKey, const QByteArray& list,
              const QByteArray& signature)
{
    Checked checked;
    if (!UpdateSignature::verify(publicKey, list, UpdateSignature::decodeSignature(signature))) return checked;
    std::optional<UpdateList::Release> release = UpdateList::parseRelease(QString::fromUtf8(list), &checked.detail);
    if (!release) {
        checked.verdict = Verdict::BadForm;
        return checked;
    }
    for (const UpdateList::ReleaseFile& file : std::as_const(release->files)) {
        if (!product.isInstallable(file.name)) {
            checked.verdict = Verdict::BadName;
            checked.detail = file.name;
            return checked;
        }
    }
    checked.verdict = Verdict::Trusted;
    checked.release = std::move(*release);
    return checked;
}

}  // namespace SignedRelease
