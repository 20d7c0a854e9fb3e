// Member lookup of the offering entry: by member number (with the barcode
// readings), by name in the member cache or through the web service, and by
// family.
#include <QComboBox>
#include <QLineEdit>
#include <QSslCertificate>

#include "base/common.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "widgets/RadioGroup.h"
#include "offering/MemberLookup.h"
#include "offering/MemberSearchService.h"
#include "offering/OfferingEntryPane.h"
#include "offering/OfferingStore.h"
#include "offering/SearchedListUnit.h"
#include "widgets/CurrencyEdit.h"

// The pick list is created on first use, parented to the window. The QPointer becomes null if the
// window deletes it, and the next call builds a new one. The web row connection is made only at
// creation, and a web pick writes its number and name into the fields.
TSearchedList* OfferingEntryPane::searchedList()
{
    if (!m_searchedList) {
        m_searchedList = new TSearchedList(window());
        connect(m_searchedList, &TSearchedList::webRowChosen, this, [this](const QString& number, const QString& name) {
            Edit4->setText(number);
            Edit1->setText(name);
        });
    }
    return m_searchedList;
}

// The web client is built once from the configured host. CA certificates are added only when a
// file is configured, before any search, because later searches reuse this client.
MemberSearchService& OfferingEntryPane::memberSearch()
{
    if (!m_memberSearch) {
        m_memberSearch = std::make_unique<MemberSearchService>(QUrl(m_ctx.config.webServiceHost));
        if (!m_ctx.config.webServiceCaFile.isEmpty())
            m_memberSearch->addCaCertificates(QSslCertificate::fromPath(m_ctx.config.webServiceCaFile));
    }
    return *m_memberSearch;
}

bool OfferingEntryPane::SearchByName()
{
    // The "검색속도가 느린 경우" box chooses the route: checked goes to the web service, unchecked to the
    // local member cache.
    return CheckBox5->isChecked() ? searchByNameOnWeb(Edit1->text()) : searchByNameInCache(Edit1->text());
}

bool OfferingEntryPane::searchByNameInCache(const QString& text)
{
    MemberList& cache = m_ctx.dm().MemberCache;
    // A zero count from the filter means no member matched. The focus goes back to the name for
    // another try.
    if (filterByNamePrefix(cache, text) == 0) {
        m_ctx.messages().warning(QStringLiteral("등록된 교인이 아닙니다.\n교인등록을 해주시기 바랍니다."));
        Edit1->setFocus();
        return false;
    }
    // A blank name stops after the count check and never opens the list.
    if (TrimCtl(text).isEmpty()) return false;
    TSearchedList* list = searchedList();
    list->bindDataSet(&cache);
    list->exec();
    // After the modal list closes, the cache's current row is the pick, and no row means nothing
    // was chosen. The family code is kept for a later CTRL+ENTER.
    const MemberRow* row = cache.current();
    if (!row) return false;
    Edit4->setText(QString::number(row->perNum()));
    m_picked.perNum = row->perNum();
    Edit1->setText(row->name());
    m_picked.familyCode = row->familyCode();
    ComboBox1->setFocus();
    return true;
}

bool OfferingEntryPane::searchByNameOnWeb(const QString& text)
{
    const MemberSearchResult result = memberSearch().search(m_ctx.session.CurChurchCode, text);
    if (!result.ok) {
        m_ctx.messages().error(result.error);
        return false;
    }
    // A successful search with no matches returns false without a message.
    if (result.members.empty()) return false;
    std::vector<QStringList> rows;
    for (const WebMember& m : result.members) rows.push_back(m.columns());
    // The first match fills the fields before the list opens. Closing without a pick keeps it,
    // while a pick replaces it through webRowChosen. familyCode is not changed here.
    Edit4->setText(result.members.front().perNum);
    Edit1->setText(result.members.front().name);
    TSearchedList* list = searchedList();
    list->fillWebGrid(rows);
    list->exec();
    m_picked.perNum = Edit4->text().toInt();
    ComboBox1->setFocus();
    return true;
}

bool OfferingEntryPane::SearchFamily(const QString& family)
{
    MemberList members;
    if (!m_ctx.guarded([&] { members = PersonStore(m_ctx.dm()).family(family); })) return false;
    // A failed or empty family read returns false. One row means the family has no one else.
    if (members.size() == 0) return false;
    if (members.size() == 1) {
        m_ctx.messages().warning(QStringLiteral("더 이상의 가족이 없습니다."));
        Edit1->setFocus();
        return false;
    }
    TSearchedList* list = searchedList();
    list->bindDataSet(&members);
    list->exec();
    const MemberRow* row = members.current();
    if (!row) return false;
    // The chosen name is appended after a comma: "A" followed by "B" gives "A,B".
    Edit1->setText(Edit1->text() + u',' + row->name());
    m_picked.perNum = row->perNum();
    ComboBox1->setFocus();
    return true;
}

void OfferingEntryPane::LookupMemberNumber()
{
    // Option 1 reads the field as a number plus a kind. A kind in the reading goes into the kind
    // box.
    const auto mode = RadioGroup2->itemIndex() == 1 ? MemberNumberMode::NumberAndKind : MemberNumberMode::Number;
    const MemberNumberReading reading = readMemberNumber(Edit4->text(), mode);
    if (!reading.kind.isEmpty()) ComboBox1->setEditText(reading.kind);
    Edit4->setText(reading.fieldText);
    std::optional<PersonRef> person;
    // A reading without a number leaves person empty and shows the not-found warning. A failed
    // query returns without that warning.
    if (reading.number && !m_ctx.guarded([&] { person = PersonStore(m_ctx.dm()).byNumber(*reading.number); }))
        return;
    if (!person) {
        m_ctx.messages().warning(QStringLiteral("입력한 교인번호의 성도를 찾을 수 없습니다"));
        Edit4->clear();
        return;
    }
    Edit4->setText(QString::number(person->perNum));
    Edit1->setText(person->name);
    Edit2->setFocus();
    if (CheckBox4->isChecked()) LoadMemberHistory();
}
