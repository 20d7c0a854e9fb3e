#pragma once
// The main window: menu bar, navigation bar and the two panes of the offering
// library (entry, day list), wired together. Every other screen is opened
// from here.
#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "offering/DayListPane.h"
#include "offering/OfferingEntryPane.h"
#include "shell/Screens.h"

class AppContext;
class NavBar;
class QAction;

// What a menu or navigation item opens.
struct ScreenTarget {
    QString className;
    OpenMode mode = OpenMode::Modal;
    bool levelCheck = false;
    bool reloadKinds = false;
    int arg = -1;  // e.g. the tab of the settings window to show first
};

class TCash_Input : public QMainWindow, public ScreenHost, private EntryPaneHost, private DayListHost {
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

    OfferingEntryPane* entryPane() const { return m_entry; }
    DayListPane* dayListPane() const { return m_dayList; }

    // Ending: "닫 기" asks first; the menu item asks without a refusal note.
    void askAndClose(bool sayWhenCancelled);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildNavigation();
    void buildPanes();
    void readLocalSettings();
    void runUpdaterAtStart();
    void registerFontFromProgramFolder();
    QAction* bindItem(QAction* action, const ScreenTarget& target);

    // The panes' requests.
    void refreshDayList() override;
    void showSavedOffering(int perNum, const QString& kind, double cash) override;
    void displayModeChanged() override;
    QDate entryDate() const override;
    void dayRowChosen(const OfferingRow& row) override;
    void closeRequested() override;

    AppContext& m_ctx;
    ScreenRegistry m_screens;
    QHash<QString, QPointer<QWidget>> m_instances;
    QHash<QString, QAction*> m_menuItems;
    NavBar* m_nav = nullptr;
    OfferingEntryPane* m_entry = nullptr;
    DayListPane* m_dayList = nullptr;
    QPointer<QDialog> m_login;
    bool m_started = false;
    bool m_loggedIn = false;
};
