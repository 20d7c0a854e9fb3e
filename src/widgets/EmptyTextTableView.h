#pragma once
// A table that says so when it has no rows.
#include <QTableView>

// A table that paints a text in its empty viewport.
class EmptyTextTableView : public QTableView {
    Q_OBJECT
public:
    explicit EmptyTextTableView(const QString& emptyText, QWidget* parent = nullptr);
    const QString& emptyText() const { return m_emptyText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_emptyText;
};
