#pragma once
// The church's whole member list held in memory, so that name searches run
// without asking the server.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

enum class MemberCol {
    NAME, NAME2, KYOGU, GUYUK, HOME_TEL, HAND_PHONE, EMAIL, REGISTDAY, BIRTHDAY, SEX, SINGUB, JIKBUN,
    PART_CODE, JOB, OFFICE_TEL, OFFICE_NAME, ADDRESS, PER_NUM, STATE, FAMILY_CODE, faceimagepath,
    FAMILYIMAGEPATH, RecID, support_part, Leader, major, lunar_sun, wedding, post_num, relation,
    leader_tel, appointday, youa_day, baptday, school, youa_man, lastschool, church, carnum, prechurch,
    etc, lon, lat, IsKyoguLeader, IsGuyukLeader, Marday, Studay,
    Count
};
inline constexpr int kMemberColumnCount = static_cast<int>(MemberCol::Count);

struct MemberRow {
    std::array<QString, kMemberColumnCount> values;
    const QString& operator[](MemberCol c) const { return values[static_cast<int>(c)]; }
    QString& operator[](MemberCol c) { return values[static_cast<int>(c)]; }
    const QString& name() const { return (*this)[MemberCol::NAME]; }
    int perNum() const { return (*this)[MemberCol::PER_NUM].toInt(); }
    const QString& familyCode() const { return (*this)[MemberCol::FAMILY_CODE]; }
    const QString& state() const { return (*this)[MemberCol::STATE]; }
};

class MemberList {
public:
    static const QStringList& columnNames();

    void clear() { m_rows.clear(); m_filtered.clear(); m_nameIndex.clear(); m_current = -1; }
    void append(MemberRow row) { m_rows.push_back(std::move(row)); m_nameIndex.clear(); }
    void reserve(size_t n) { m_rows.reserve(n); }
    const std::vector<MemberRow>& rows() const { return m_rows; }
    size_t size() const { return m_rows.size(); }

    // Local filter: keeps the indexes of the rows that match until the next
    // filter replaces it; the current row is the first match.
    void setFilter(const std::function<bool(const MemberRow&)>& match);
    void clearFilter();
    // Filter given as the matching row indexes (e.g. from findByNamePrefix).
    void setFilteredRows(std::vector<int> rows);
    const std::vector<int>& filtered() const { return m_filtered; }
    int filteredCount() const { return static_cast<int>(m_filtered.size()); }
    const MemberRow* current() const;
    void setCurrent(int filteredIndex) { m_current = filteredIndex; }

    // Rows whose name starts with prefix, in name order. Uses a sorted index,
    // built on first use after a load.
    std::vector<int> findByNamePrefix(const QString& prefix) const;
    std::vector<int> findByName(const QString& name) const;
    int indexOfPerNum(int perNum) const;

private:
    void ensureNameIndex() const;
    std::vector<MemberRow> m_rows;
    std::vector<int> m_filtered;
    int m_current = -1;
    mutable std::vector<int> m_nameIndex;  // row indexes sorted by name
};
