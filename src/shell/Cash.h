#pragma once
// The main window: menu bar, navigation bar and the three panes (navigation,
// offering entry, day list). Every other screen is opened from here.
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "shell/Screens.h"

class AppContext;
class NavBar;
class QAction;
class QFrame;
class CurrencyEdit;
class DayListModel;
class EmptyTextTableView;
class HistoryModel;
class MemberList;
class MemberSearchService;
class OfferingStore;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class RadioGroup;
class TSearchedList;
struct HistoryRow;
struct OfferingRow;

// What a menu or navigation item opens.
struct ScreenTarget {
    QString className;
    OpenMode mode = OpenMode::Modal;
    bool levelCheck = false;
    bool reloadKinds = false;
    int arg = -1;  // e.g. the tab of the settings window to show first
};

class TCash_Input : public QMainWindow, public ScreenHost {
    Q_OBJECT
public:
    explicit TCash_Input(AppContext& ctx, QWidget* parent = nullptr);
    ~TCash_Input() override;

    AppContext& context() { return m_ctx; }
    void setLoginDialog(QDialog* dialog) { m_login = dialog; }

    // Start-up when first shown: connection, server check, login, then the
    // session's lists. Returns false when the program ends instead.
    bool startSession();
    // The loads after a successful login (member cache, settings, lists).
    void loadSession();

    // Opens a screen as a menu or navigation item does; returns the window
    // (null when refused or unavailable).
    QWidget* openScreen(const ScreenTarget& target);
    QWidget* openScreen(const QString& className, OpenMode mode) override { return openScreen({className, mode}); }
    QWidget* screenInstance(const QString& className) const { return m_instances.value(className); }
    const ScreenRegistry& screens() const { return m_screens; }

    QAction* menuAction(const QString& caption) const;
    QAction* navAction(const QString& caption) const;
    NavBar* navBar() const { return m_nav; }

    // Fields other screens read.
    QString familyCode;
    int pernum = 0;

    // ---- Offering entry pane and day list (CashEntry.cpp, CashDayList.cpp, CashLookup.cpp, CashHistory.cpp)
    void LoadKinds(bool widenList = false);
    void RefreshDayList();
    bool isEntryPaneVisible() const;
    // Switches the keyboard to Hangul (true) or Latin input.
    void isHangle(bool SetHangeul);

    // Member lookup: each returns true when the entry pane got a member.
    bool SearchByName();
    bool SearchFamily(const QString& family);
    void LookupMemberNumber();   // Enter in the member number field
    void LoadMemberHistory();

    // Actions of the buttons (also called by tests).
    void BitBtn3Click();   // "저 장"
    void BitBtn7Click();   // "수 정"
    void BitBtn2Click();   // "삭 제"
    void BitBtn1Click();   // "새로시작"
    void BitBtn4Click();   // "Excel"
    void RangeSearch();    // "검색"
    void DayListRowClicked(int row);
    void applyDollarMode();  // "$ 표시" (and "새로고침") clicked
    // The pick list; made on first use and kept.
    TSearchedList* searchedList();
    // Web search client; its host comes from the installation settings.
    MemberSearchService& memberSearch();
    const std::vector<OfferingRow>& dayListRows() const;

    // Lookup options read from the settings file at start.
    bool m_showHistory = false;   // "개인별 금액 합계"
    bool m_webSearch = false;     // "검색속도가 느린 경우"
    bool m_barcode = false;       // "바코드 사용"
    bool m_barcodeAllowed = false;
    int m_perNumChoice = 0;       // 0 "교번", 1 "교번+헌금"

    // Ending: "닫 기" asks first; the menu item asks without a refusal note.
    void askAndClose(bool sayWhenCancelled);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildNavigation();
    void buildPanes();
    void buildEntryPane(QFrame* pane);     // offering entry
    void buildDayListPane(QFrame* pane);   // day list
    void readLocalSettings();
    void applySessionToEntryPane();        // check boxes, focus, dates, captions
    // Entry pane internals.
    void buildEntryFields(QWidget* group);
    void buildHistory(QWidget* pane);
    void connectEntryPane();
    void clearEntry();
    void focusFirstEntryField();
    void setRowSelectedState(bool selected);
    void showDayList(std::vector<OfferingRow> rows);
    void showRangeList(const QDate& from, const QDate& to, int order);
    void showDayListTotals();
    void exportRangeList(const QString& title);
    void showHistory(const std::vector<HistoryRow>& rows);
    void applyDisplayMode();
    bool searchByNameInCache(const QString& text);
    bool searchByNameOnWeb(const QString& text);
    void onBarcodeOptionClicked();
    void moveDayListTo(int perNum, const QString& kind, double cash);
    void runUpdaterAtStart();
    void registerFontFromProgramFolder();
    QAction* bindItem(QAction* action, const ScreenTarget& target);

    AppContext& m_ctx;
    ScreenRegistry m_screens;
    QHash<QString, QPointer<QWidget>> m_instances;
    QHash<QString, QAction*> m_menuItems;
    NavBar* m_nav = nullptr;
    QFrame* m_centrePane = nullptr;
    QFrame* m_rightPane = nullptr;
    QPointer<QDialog> m_login;
    bool m_started = false;
    bool m_loggedIn = false;

    // Entry pane controls (named as the treasurers' manual names them).
    QLineEdit* Edit4 = nullptr;             // member number
    QDateEdit* DateTimePicker1 = nullptr;   // entry date
    QLineEdit* Edit1 = nullptr;             // name
    QCheckBox* CheckBox1 = nullptr;         // "익명"
    QComboBox* ComboBox1 = nullptr;         // kind
    CurrencyEdit* Edit2 = nullptr;          // amount
    QCheckBox* CheckBox7 = nullptr;         // "새로고침"
    QPushButton* AmountPanels[5] = {};      // Panel12..Panel16
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* BitBtn1 = nullptr;         // "새로시작"
    QPushButton* BitBtn3 = nullptr;         // "저 장"
    QPushButton* BitBtn7 = nullptr;         // "수 정"
    QCheckBox* CheckBox3 = nullptr;         // "$ 표시"
    RadioGroup* RadioGroup2 = nullptr;      // "교번" / "교번+헌금"
    QCheckBox* CheckBox5 = nullptr;         // "검색속도가 느린 경우"
    QCheckBox* CheckBox6 = nullptr;         // "바코드 사용"
    QCheckBox* CheckBox4 = nullptr;         // "개인별 금액 합계"
    EmptyTextTableView* HistoryGrid = nullptr;
    QChartView* HistoryChart = nullptr;
    HistoryModel* m_historyModel = nullptr;
    // Day list pane controls.
    QLabel* Panel18 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QDateEdit* DateTimePicker3 = nullptr;
    QDateEdit* DateTimePicker4 = nullptr;
    QPushButton* suiButton5 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* Edit3 = nullptr;             // total
    QLabel* m_totalUnit = nullptr;
    QLineEdit* Edit5 = nullptr;             // count
    QPushButton* BitBtn2 = nullptr;         // "삭 제"
    QPushButton* BitBtn4 = nullptr;         // "Excel"
    QPushButton* BitBtn6 = nullptr;         // "닫 기"
    DayListModel* m_dayModel = nullptr;
    // The range the day list shows, read in blocks; none while it lists one day.
    struct RangeList {
        QDate from, to;
        int order = -1;
    };
    std::optional<RangeList> m_rangeList;
    QPointer<TSearchedList> m_searchedList;
    std::unique_ptr<MemberSearchService> m_memberSearch;
    bool m_settingDate = false;             // a row click sets the date without a reload
};
