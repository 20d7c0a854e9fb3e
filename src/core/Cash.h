#pragma once
// The main window: menu bar, navigation bar and the three panes (navigation,
// offering entry, day list). Every other screen is opened from here.
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "core/Screens.h"

class AppContext;
class NavBar;
class QAction;
class QFrame;
#include <QDialog>

// What a menu or navigation item opens.
struct ScreenTarget {
    QString className;
    OpenMode mode = OpenMode::Modal;
    bool levelCheck = false;
    bool reloadKinds = false;
    int arg = -1;  // e.g. the tab of the settings window to show first
};

class TCash_Input : public QMainWindow {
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
    QWidget* screenInstance(const QString& className) const { return m_instances.value(className); }
    const ScreenRegistry& screens() const { return m_screens; }

    QAction* menuAction(const QString& caption) const;
    QAction* navAction(const QString& caption) const;
    NavBar* navBar() const { return m_nav; }

    // Fields other screens read.
    QString familyCode;
    int pernum = 0;

    // Offering entry pane (implemented with the entry pane).
    void LoadKinds(bool widenList = false);
    void RefreshDayList();
    bool isEntryPaneVisible() const;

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
};
