// The update list as an update server serves it, and its signature check.
// The list is read the way the updater reads it (which files are new, the
// release and its files), and checked signed with a fixed publisher key: the
// publisher's own signature must pass to the list's form and names, a changed
// byte or a signature taken from the input must not.
#include "FuzzSupport.h"
#include "updater/SignedRelease.h"
#include "updater/UpdateList.h"
#include "updater/UpdateSignature.h"

namespace {

const UpdateSignature::SigningKey& publisherKey()
{
    static const UpdateSignature::SigningKey key =
        *UpdateSignature::SigningKey::fromKeyFile(QByteArray("# fuzz\n") + QByteArray(64, '7'));
    return key;
}

void checkListReading(const QString& text)
{
    UpdateList::entries(text);
    for (const QString& name : UpdateList::filesToDownload(text, nullptr))
        UpdateList::isSafeFileName(name);
    // A server list equal to the installed one offers nothing new.
    FUZZ_CHECK(UpdateList::filesToDownload(text, &text).isEmpty());
}

void checkRelease(const QString& text)
{
    QString problem;
    const std::optional<UpdateList::Release> release = UpdateList::parseRelease(text, &problem);
    if (!release) {
        FUZZ_CHECK(!problem.isEmpty());
        return;
    }
    FUZZ_CHECK(UpdateList::releaseSequence(text) == release->sequence);
    // What the publishing tool writes for this release reads back as the same release.
    QStringList lines{UpdateList::releaseSection(release->name, release->sequence)};
    for (const UpdateList::ReleaseFile& file : release->files) {
        FUZZ_CHECK(file.sha256.size() == 32 && file.size >= 0);
        lines << UpdateList::releaseEntry(file);
    }
    const std::optional<UpdateList::Release> again = UpdateList::parseRelease(lines.join(u'\n'));
    FUZZ_CHECK(again && again->name == release->name && again->sequence == release->sequence);
    FUZZ_CHECK(again->files.size() == release->files.size());
    for (qsizetype i = 0; i < release->files.size(); ++i) {
        FUZZ_CHECK(again->files[i].name == release->files[i].name);
        FUZZ_CHECK(again->files[i].size == release->files[i].size);
        FUZZ_CHECK(again->files[i].sha256 == release->files[i].sha256);
    }
}

void checkSignature(const QByteArray& list)
{
    const UpdateProduct product = productFor(QStringLiteral("LDG"));
    const QByteArray key = publisherKey().publicKey();
    const QByteArray signature = publisherKey().sign(list);

    const SignedRelease::Checked signedList = SignedRelease::check(product, key, list, signature);
    FUZZ_CHECK(signedList.verdict != SignedRelease::Verdict::BadSignature);
    FUZZ_CHECK(SignedRelease::check(product, key, list, signature.toHex()).verdict == signedList.verdict);
    if (signedList.verdict == SignedRelease::Verdict::Trusted)
        for (const UpdateList::ReleaseFile& file : signedList.release.files)
            FUZZ_CHECK(product.isInstallable(file.name));

    // The input itself as the served signature: never the publisher's.
    FUZZ_CHECK(SignedRelease::check(product, key, list, list).verdict == SignedRelease::Verdict::BadSignature);
    if (!list.isEmpty()) {
        QByteArray changed = list;
        changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x01);
        FUZZ_CHECK(SignedRelease::check(product, key, changed, signature).verdict
                   == SignedRelease::Verdict::BadSignature);
    }
    FUZZ_CHECK(SignedRelease::check(product, QByteArray(), list, signature).verdict
               == SignedRelease::Verdict::BadSignature);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString text = QString::fromUtf8(bytes);
    checkListReading(text);
    checkRelease(text);
    checkSignature(bytes);
    return 0;
}
