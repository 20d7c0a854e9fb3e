#pragma once
// The frame of the account-chart dialogs: the title band on top, one tab page
// for the fields, and the row of "추가", "수정" and "닫기" under it. Built in
// steps so that a dialog can put a widget of its own between band and page.
#include <QAnyStringView>

class QDialog;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

class DialogFrame {
public:
    // Lays out dialog from its edges and puts the title band "SpeedButton1" on top.
    DialogFrame(QDialog* dialog, QAnyStringView title);
    // The tab control "PageControl1" with its one page "TabSheet1", topGap
    // pixels under what is above it; the fields go on the returned page.
    QWidget* addPage(QAnyStringView tabText, int topGap = 8);
    // The buttons "BitBtn1" (추가), "BitBtn3" (수정), "BitBtn2" (닫기) at the right.
    void addButtons();

    QVBoxLayout* layout = nullptr;
    QPushButton* titleBand = nullptr;
    QTabWidget* pages = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* modifyButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    QDialog* m_dialog;
};
