#pragma once
// The offering entry of the main window ("헌 금 입 력"): member number, date,
// name, kind and amount with the amount keys, the lookup and display options,
// save / modify / clear, and the member's history of the year below.
#include <QDate>
#include <QFrame>
#include <QPointer>
#include <memory>

class AppContext;
class CurrencyEdit;
class HistoryPane;
class MemberSearchService;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;
class TSearchedList;
struct OfferingRow;

// What the entry pane asks of the window around it.
class EntryPaneHost {
public:
    // The entry date changed or an offering was written.
    virtual void refreshDayList() = 0;
    // After a save: the saved offering becomes the day list's current row.
    virtual void showSavedOffering(int perNum, const QString& kind, double cash) = 0;
    // Won or dollars was switched ("$ 표시", "새로고침").
    virtual void displayModeChanged() = 0;

protected:
    ~EntryPaneHost() = default;
};

// The lookup options, kept in the settings file.
struct LookupOptions {
    bool showHistory = false;     // "개인별 금액 합계"
    bool webSearch = false;       // "검색속도가 느린 경우"
    bool barcode = false;         // "바코드 사용"
    bool barcodeAllowed = false;  // the church's barcode setting
    int perNumChoice = 0;         // 0 "교번", 1 "교번+헌금"
};

// The member the last lookup found: the number and the family for
// CTRL + ENTER.
struct PickedMember {
    int perNum = 0;
    QString familyCode;
};

// The pane is the frame "PanelCenter"; it reports to its host instead of
// through signals, so it needs no meta-object of its own.
class OfferingEntryPane : public QFrame {
public:
    OfferingEntryPane(AppContext& ctx, EntryPaneHost& host, QWidget* parent);
    ~OfferingEntryPane() override;

    // After the login: reads the lookup options, sets the check boxes, the
    // focus, today's date and the captions of the display mode.
    void applySession(bool barcodeAllowed);
    const LookupOptions& options() const { return m_options; }
    // The offering kinds from the code list; widenList lets the drop-down
    // show the longest kind whole.
    void loadKinds(bool widenList = false);
    QDate entryDate() const;
    // A day list row chosen: its offering in the fields, ready to modify.
    void showOffering(const OfferingRow& row);
    void applyDisplayMode();

    const PickedMember& picked() const { return m_picked; }
    void setFamilyCode(const QString& code) { m_picked.familyCode = code; }

    void BitBtn7Click();  // "수 정"
    void LoadMemberHistory();

private:
    void buildFields(QWidget* group);
    void buildOptions(QWidget* group, QGridLayout* grid);
    void connectFields();
    void connectOptions();
    void BitBtn1Click();  // "새로시작"
    void BitBtn3Click();  // "저 장"
    void applyDollarMode();
    void clearEntry();
    void focusFirstEntryField();
    void setRowSelectedState(bool selected);
    void switchToHangul();
    void onBarcodeOptionClicked();

    // Member lookup (OfferingEntryLookup.cpp); each returns true when the
    // entry got a member.
    bool SearchByName();
    bool SearchFamily(const QString& family);
    void LookupMemberNumber();  // Enter in the member number field
    bool searchByNameInCache(const QString& text);
    bool searchByNameOnWeb(const QString& text);
    TSearchedList* searchedList();
    MemberSearchService& memberSearch();

    AppContext& m_ctx;
    EntryPaneHost& m_host;
    LookupOptions m_options;
    PickedMember m_picked;
    std::unique_ptr<HistoryPane> m_history;
    QPointer<TSearchedList> m_searchedList;
    std::unique_ptr<MemberSearchService> m_memberSearch;
    bool m_settingDate = false;  // a row click sets the date without a reload

    // The controls, named as the treasurers' manual names them.
    QLineEdit* Edit4 = nullptr;            // member number
    QDateEdit* DateTimePicker1 = nullptr;  // entry date
    QLineEdit* Edit1 = nullptr;            // name
    QCheckBox* CheckBox1 = nullptr;        // "익명"
    QComboBox* ComboBox1 = nullptr;        // kind
    CurrencyEdit* Edit2 = nullptr;         // amount
    QCheckBox* CheckBox7 = nullptr;        // "새로고침"
    QPushButton* AmountPanels[5] = {};     // Panel12..Panel16
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* BitBtn1 = nullptr;        // "새로시작"
    QPushButton* BitBtn3 = nullptr;        // "저 장"
    QPushButton* BitBtn7 = nullptr;        // "수 정"
    QCheckBox* CheckBox3 = nullptr;        // "$ 표시"
    RadioGroup* RadioGroup2 = nullptr;     // "교번" / "교번+헌금"
    QCheckBox* CheckBox5 = nullptr;        // "검색속도가 느린 경우"
    QCheckBox* CheckBox6 = nullptr;        // "바코드 사용"
    QCheckBox* CheckBox4 = nullptr;        // "개인별 금액 합계"
};
