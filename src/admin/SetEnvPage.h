#pragma once
// One page of the settings window: it builds its controls, starts afresh at
// every showing of the window, reads its lists when it becomes the current
// page and writes what is still pending when the window closes.
#include <QWidget>
#include <functional>

class AppContext;
class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// A page is the plain tab page "TabSheetN" of the window; the window calls
// it directly, so it needs no meta-object of its own.
class SetEnvPage : public QWidget {
public:
    SetEnvPage(AppContext& ctx, QDialog& dialog, QWidget* parent);

    virtual void reset() {}    // the window is shown again
    virtual void load() {}     // the page became current, or the window was shown on it
    virtual void closing() {}  // the window closes

    // Set by the page's last Excel저장 (empty when cancelled or never saved).
    QString lastExportPath() const { return m_lastExport; }

protected:
    // The page's column with the common margins.
    QVBoxLayout* column();
    // "닫기": closes the window.
    QPushButton* closeButton(const QString& name);
    // A blue explanation above the page's controls.
    QLabel* note(const QString& name, const QString& text);
    // Shared ('common') rows are shown muted: they can be used but not changed.
    static void muteSharedRow(QTableWidget* grid, int row);
    // Saves grid to a workbook chosen by the user and remembers where.
    void exportGrid(QTableWidget* grid, const QString& title);

    AppContext& m_ctx;
    QDialog& m_dialog;

private:
    QString m_lastExport;
};

// The two pages of the expense account chart: their "공통계정 포함" boxes
// show the one setting, which the window keeps in step.
class AccountChartPage : public SetEnvPage {
public:
    using SetEnvPage::SetEnvPage;

    void reset() override;  // the box shows the session's setting
    bool includeCommon() const;
    void setIncludeCommon(bool on);  // as the setting changed, without a click

    // A click on the box.
    std::function<void(bool)> includeCommonClicked;

protected:
    // The box, checked to begin with.
    QCheckBox* makeIncludeCommonBox(const QString& name);
    // Asks before a delete; a shared ('common') row is refused.
    bool confirmChartDelete(bool common);

private:
    QCheckBox* m_includeCommon = nullptr;
};
