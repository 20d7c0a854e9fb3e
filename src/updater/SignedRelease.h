#pragma once
// A served update list checked as a whole, the same way by the updater before
// it reads anything from the list and by the publishing tool before a release
// goes out: the signature by the publisher's key first, then the list's form,
// then every name.
#include <QByteArray>
#include <QString>

#include "updater/UpdateList.h"
#include "updater/UpdateProduct.h"

namespace SignedRelease {

enum class Verdict {
    Trusted,
    BadSignature,  // no key, no signature, or not the publisher's signature of these bytes
    BadForm,       // signed, but not a release list (detail says why)
    BadName,       // signed, but a name would leave the program folder (detail names it)
};

struct Checked {
    Verdict verdict = Verdict::BadSignature;
    UpdateList::Release release;  // filled when trusted
    QString detail;
};

// publicKey: 32 raw bytes (empty when none is configured); signature as served.
Checked check(const UpdateProduct& product, const QByteArray& publicKey, const QByteArray& list,
              const QByteArray& signature);

}  // namespace SignedRelease
