// The member-search service's reply: CP949 bytes decoded, read as XML, turned
// into members. Whatever the server sends, the reader answers with members or
// with an error text, never both and never neither.
#include "FuzzSupport.h"
#include "offering/MemberSearchService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MemberSearchResult result = MemberSearchService::parseReply(fuzzBytes(data, size));
    FUZZ_CHECK(result.ok == result.error.isEmpty());
    if (!result.ok) FUZZ_CHECK(result.members.empty());
    for (const WebMember& member : result.members)
        FUZZ_CHECK(member.columns().size() == MemberSearchService::elementNames().size());
    return 0;
}
