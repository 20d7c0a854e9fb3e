#pragma once
// "일괄 출력" of the receipt window: the dialog that sets up a year-end batch
// of donation receipts, and the run with its progress dialog.
#include <QDialog>

#include "prints/ReceiptBatch.h"

class AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
struct ReportLayout;

class ReceiptBatchDialog : public QDialog {
    Q_OBJECT
public:
    struct Defaults {
        int year = 0;
        QStringList layouts;  // captions of the receipt forms
        int layout = 0;       // the window's current choice
        bool byFamily = false;
        bool canTick = false;  // members are ticked in the window's list
        QString churchSummary;
        QString documentsDir;
    };
    ReceiptBatchDialog(AppContext& ctx, const Defaults& defaults, QWidget* parent = nullptr);

    int year() const;
    int layout() const;
    ReceiptBatch::Givers givers() const;
    bool byFamily() const;
    bool skipEmpty() const;
    QString folder() const;

    QSpinBox* BatchYear;
    QComboBox* BatchLayout;
    QRadioButton *BatchAllGivers, *BatchTicked;
    QCheckBox *BatchFamily, *BatchSkipEmpty;
    QLineEdit* BatchFolder;
    QToolButton* BatchFolderPick;
    QLabel* BatchChurch;
    QPushButton *BatchStart, *BatchClose;

private:
    QString defaultFolder(int year) const;
    void yearChanged(int year);

    AppContext& m_ctx;
    QString m_documentsDir;
    int m_folderYear = 0;  // the year the folder box was last filled for
};

// The closing message of a run: what was written, or what stopped it and
// what stands written nonetheless. Never says done for what was not written.
struct BatchReport {
    bool failed = false;
    QString text;
};
BatchReport batchReport(const ReceiptBatch::Outcome& outcome, int receiptCount, const QString& registerError,
                        const QString& folder);

// Runs a batch: the statements on this (the window's) thread, the painting
// on a worker while a progress dialog shows the count and the member being
// written and offers "취소". Shows the closing message.
void runReceiptBatch(AppContext& ctx, QWidget* parent, const ReceiptBatch::Options& options,
                     const ReportLayout& layout, const QString& folder);
