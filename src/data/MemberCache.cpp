/*
 * Holds member rows in memory with a filtered view and a current position. The view is a vector of
 * indexes into the rows, and the current position indexes that view. A name-sorted index is built
 * on first use to answer prefix and exact name searches. Lookup by PerNum scans the rows
 * themselves.
 */
#include "data/MemberCache.h"

#include <algorithm>

const QStringList& MemberList::columnNames()
{
    // The static list is built on the first call and shared after that.
    static const QStringList names = {
        "NAME", "NAME2", "KYOGU", "GUYUK", "HOME_TEL", "HAND_PHONE", "EMAIL", "REGISTDAY", "BIRTHDAY", "SEX",
        "SINGUB", "JIKBUN", "PART_CODE", "JOB", "OFFICE_TEL", "OFFICE_NAME", "ADDRESS", "PER_NUM", "STATE",
        "FAMILY_CODE", "faceimagepath", "FAMILYIMAGEPATH", "RecID", "support_part", "Leader", "major",
        "lunar_sun", "wedding", "post_num", "relation", "leader_tel", "appointday", "youa_day", "baptday",
        "school", "youa_man", "lastschool", "church", "carnum", "prechurch", "etc", "lon", "lat",
        "IsKyoguLeader", "IsGuyukLeader", "Marday", "Studay"};
    return names;
}

void MemberList::setFilter(const std::function<bool(const MemberRow&)>& match)
{
    // The view keeps row order, and the current position moves to the first match, or to -1 when
    // nothing matches.
    m_filtered.clear();
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (match(m_rows[i])) m_filtered.push_back(i);
    m_current = m_filtered.empty() ? -1 : 0;
}

void MemberList::setFilteredRows(std::vector<int> rows)
{
    m_filtered = std::move(rows);
    m_current = m_filtered.empty() ? -1 : 0;
}

void MemberList::clearFilter()
{
    m_filtered.resize(m_rows.size());
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) m_filtered[i] = i;
    m_current = m_filtered.empty() ? -1 : 0;
}

const MemberRow* MemberList::current() const
{
    if (m_current < 0 || m_current >= static_cast<int>(m_filtered.size())) return nullptr;
    return &m_rows[m_filtered[m_current]];
}

void MemberList::ensureNameIndex() const
{
    // The index is rebuilt only when its length differs from the row count. The stable sort keeps
    // equal names in row order.
    if (m_nameIndex.size() == m_rows.size()) return;
    m_nameIndex.resize(m_rows.size());
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) m_nameIndex[i] = i;
    std::stable_sort(m_nameIndex.begin(), m_nameIndex.end(),
                     [this](int a, int b) { return m_rows[a].name() < m_rows[b].name(); });
}

std::vector<int> MemberList::findByNamePrefix(const QString& prefix) const
{
    ensureNameIndex();
    // With names Kim, Lee, Leem, Park and prefix "Lee", the lower bound lands on Lee and the loop
    // yields Lee and Leem before stopping at Park. An empty prefix yields every row.
    auto lower = std::lower_bound(m_nameIndex.begin(), m_nameIndex.end(), prefix,
                                  [this](int row, const QString& p) { return m_rows[row].name() < p; });
    std::vector<int> out;
    for (auto it = lower; it != m_nameIndex.end() && m_rows[*it].name().startsWith(prefix); ++it) out.push_back(*it);
    return out;
}

std::vector<int> MemberList::findByName(const QString& name) const
{
    std::vector<int> out;
    for (int row : findByNamePrefix(name))
        if (m_rows[row].name() == name) out.push_back(row);
    return out;
}

// Returns an index into all rows, not into the filtered view, for the first match, or -1 when none
// matches.
int MemberList::indexOfPerNum(int perNum) const
{
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (m_rows[i].perNum() == perNum) return i;
    return -1;
}
