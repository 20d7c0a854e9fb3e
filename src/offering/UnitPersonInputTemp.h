#pragma once
// Quick registration of a visitor or an outside organisation that gives an
// offering but is not registered by the membership program.
#include <QDialog>

class AppContext;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TPersonInputTemp : public QDialog {
    Q_OBJECT
public:
    explicit TPersonInputTemp(AppContext& ctx, QWidget* owner = nullptr);

    void BitBtn3Click();  // save

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    AppContext& m_ctx;
    QLineEdit* Edit4;
    QDateEdit* DateTimePicker1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn3;
    QPushButton* Button6;
};
