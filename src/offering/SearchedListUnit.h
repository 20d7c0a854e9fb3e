#pragma once
// The member pick list: shown modally when a search finds members, it lets the
// user move to one and close the list. Data-set mode lists the rows of a member
// list that pass its filter and leaves the chosen row current in that list;
// web mode lists the text rows of a web search and reports every row the user
// clicks or moves to.
#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>
#include <vector>

class MemberList;
class QTableView;
class QTableWidget;

// The filtered rows of a member list in the pick list's eight columns.
class MemberPickModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setList(MemberList* list);
    MemberList* list() const { return m_list; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static const QStringList& headings();

private:
    MemberList* m_list = nullptr;
};

class TSearchedList : public QDialog {
    Q_OBJECT
public:
    explicit TSearchedList(QWidget* owner = nullptr);

    // Data-set mode: hides the web grid and shows list's filtered rows; the row
    // the user moves to becomes list's current row.
    void bindDataSet(MemberList* list);
    // Web mode: shows the web grid with one row per member (columns as the headings).
    void fillWebGrid(const std::vector<QStringList>& rows);

    QTableView* dataGrid() const { return m_dataGrid; }
    QTableWidget* webGrid() const { return m_webGrid; }
    bool isWebMode() const;

signals:
    // Web mode: the number and name of the row clicked or moved to.
    void webRowChosen(const QString& perNum, const QString& name);

public:
    // Closing leaves the chosen row current and lets go of the caller's list.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncCurrent();
    MemberPickModel* m_model;
    QTableView* m_dataGrid;
    QTableWidget* m_webGrid;
};

// The same list, made anew by the screens that use it once.
class TSearchedList1 : public TSearchedList {
    Q_OBJECT
public:
    using TSearchedList::TSearchedList;
};
