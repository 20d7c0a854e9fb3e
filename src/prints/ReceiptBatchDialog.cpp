#include "prints/ReceiptBatchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "data/AppContext.h"
#include "report/ReportLayout.h"
#include "widgets/Kit.h"
#include "widgets/StepProgress.h"

using namespace ReceiptBatch;

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2050;

QString progressText(int done, int total, const Receipt* next)
{
    const QString count = QStringLiteral("%1 / %2").arg(done).arg(total);
    if (!next) return count;
    return count + u'\n' + next->member.name + QStringLiteral(" (") + next->member.perNum + u')';
}

}  // namespace

ReceiptBatchDialog::ReceiptBatchDialog(AppContext& ctx, const Defaults& defaults, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_documentsDir(defaults.documentsDir)
{
    setObjectName(QStringLiteral("ReceiptBatchDialog"));
    setWindowTitle(QStringLiteral("기부금 영수증 일괄 출력"));
    auto* form = new QFormLayout;

    BatchYear = new QSpinBox(this);
    BatchYear->setObjectName(QStringLiteral("BatchYear"));
    BatchYear->setRange(kFirstYear, kLastYear);
    BatchYear->setValue(defaults.year);
    form->addRow(QStringLiteral("기준년도"), BatchYear);

    BatchLayout = Kit::combo(this, "BatchLayout", defaults.layouts);
    BatchLayout->setCurrentIndex(defaults.layout);
    form->addRow(QStringLiteral("양식"), BatchLayout);

    BatchAllGivers = new QRadioButton(QStringLiteral("그 해에 헌금한 모든 성도"), this);
    BatchAllGivers->setObjectName(QStringLiteral("BatchAllGivers"));
    BatchTicked = new QRadioButton(QStringLiteral("목록에서 체크한 성도"), this);
    BatchTicked->setObjectName(QStringLiteral("BatchTicked"));
    BatchTicked->setEnabled(defaults.canTick);
    BatchAllGivers->setChecked(true);
    BatchFamily = Kit::checkBox(this, "BatchFamily", "가족별로 한 장 (가족기록포함)", defaults.byFamily);
    auto* who = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BatchAllGivers, BatchTicked, BatchFamily}) who->addWidget(w);
    form->addRow(QStringLiteral("대상"), who);

    BatchChurch = Kit::label(this, "BatchChurch", defaults.churchSummary);
    BatchChurch->setWordWrap(true);
    form->addRow(QStringLiteral("교회 정보"), BatchChurch);

    BatchFolder = Kit::edit(this, "BatchFolder");
    BatchFolderPick = Kit::toolButton(this, "BatchFolderPick", "찾기");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(BatchFolder, 1);
    folderRow->addWidget(BatchFolderPick);
    form->addRow(QStringLiteral("저장 폴더"), folderRow);
    yearChanged(defaults.year);

    BatchSkipEmpty = Kit::checkBox(this, "BatchSkipEmpty", "헌금 없는 성도 제외", true);
    form->addRow(QString(), BatchSkipEmpty);

    BatchStart = Kit::button(this, "BatchStart", "출력", Kit::kPlainButton, true);
    BatchClose = Kit::button(this, "BatchClose", "닫기", Kit::kPlainButton, true);
    BatchStart->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BatchStart);
    buttons->addWidget(BatchClose);

    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    resize(520, sizeHint().height());

    connect(BatchYear, &QSpinBox::valueChanged, this, &ReceiptBatchDialog::yearChanged);
    connect(BatchFolderPick, &QToolButton::clicked, this, [this] {
        const QString chosen = m_ctx.platform().askFolder(this, QStringLiteral("저장 폴더"), folder());
        if (!chosen.isEmpty()) BatchFolder->setText(QDir::toNativeSeparators(chosen));
    });
    connect(BatchStart, &QPushButton::clicked, this, [this] {
        if (folder().isEmpty()) m_ctx.messages().warning(QStringLiteral("저장할 폴더를 정하십시오."));
        else accept();
    });
    connect(BatchClose, &QPushButton::clicked, this, &QDialog::reject);
}

QString ReceiptBatchDialog::defaultFolder(int year) const
{
    return QDir::toNativeSeparators(QDir(m_documentsDir).filePath(defaultFolderName(year)));
}

// The folder follows the year as long as it is the default one.
void ReceiptBatchDialog::yearChanged(int year)
{
    if (BatchFolder->text().isEmpty() || BatchFolder->text() == defaultFolder(m_folderYear))
        BatchFolder->setText(defaultFolder(year));
    m_folderYear = year;
}

int ReceiptBatchDialog::year() const { return BatchYear->value(); }
int ReceiptBatchDialog::layout() const { return BatchLayout->currentIndex(); }
Givers ReceiptBatchDialog::givers() const { return BatchTicked->isChecked() ? Givers::Ticked : Givers::OfTheYear; }
bool ReceiptBatchDialog::byFamily() const { return BatchFamily->isChecked(); }
bool ReceiptBatchDialog::skipEmpty() const { return BatchSkipEmpty->isChecked(); }
QString ReceiptBatchDialog::folder() const { return QDir::fromNativeSeparators(BatchFolder->text().trimmed()); }

BatchReport batchReport(const Outcome& outcome, int receiptCount, const QString& registerError, const QString& folder)
{
    const QString where = QStringLiteral("\n저장 폴더: ") + QDir::toNativeSeparators(folder);
    const QString written = QStringLiteral("영수증 %1건").arg(outcome.written);
    QStringList stops;
    if (!outcome.error.isEmpty()) stops << outcome.error;
    if (!registerError.isEmpty()) stops << registerError;
    if (!stops.isEmpty()) {
        const QString kept = outcome.written == 0
                                 ? QStringLiteral("저장된 영수증은 없습니다.")
                                 : written + QStringLiteral("은 저장되어 있습니다") +
                                       (registerError.isEmpty() ? QStringLiteral("(발급대장에 적혀 있습니다).")
                                                                : QStringLiteral("."));
        return {true, stops.join(u'\n') + u'\n' + kept + (outcome.written > 0 ? where : QString())};
    }
    if (outcome.cancelled)
        return {false, QStringLiteral("일괄 출력을 취소했습니다. 전체 %1건 중 %2을 저장했습니다.")
                               .arg(receiptCount)
                               .arg(written) +
                           where};
    return {false, QStringLiteral("기부금 %1을 저장했습니다.").arg(written) + where};
}

void runReceiptBatch(AppContext& ctx, QWidget* parent, const Options& options, const ReportLayout& layout,
                     const QString& folder)
{
    std::optional<std::vector<Receipt>> planned;
    {
        StepProgress reading(parent, QStringLiteral("기부금 내역을 읽는 중입니다."));
        const bool read = ctx.guarded([&] {
            planned = plan(ctx.dm(), options, [&reading](int done, int count) {
                return reading.step(0, QStringLiteral("기부금 내역을 읽는 중입니다. (%1/%2)").arg(done).arg(count));
            });
        });
        if (!read || !planned) return;  // failed (the error was shown) or stopped
    }
    const std::vector<Receipt>& receipts = *planned;
    if (receipts.empty()) {
        ctx.messages().warning(QStringLiteral("출력할 기부금 영수증이 없습니다."));
        return;
    }
    const int total = static_cast<int>(receipts.size());
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("BatchProgress"));
    progress.setWindowTitle(QStringLiteral("기부금 영수증 일괄 출력"));
    progress.setCancelButtonText(QStringLiteral("취소"));
    progress.setRange(0, total);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setLabelText(progressText(0, total, &receipts.front()));
    progress.show();

    std::atomic_bool cancel{false};
    QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });
    Outcome outcome;
    // The worker only paints and writes files; the connection stays here. It
    // paints from its own copy of the form, which the window may fill again.
    const ReportLayout form = layout;
    QThread* worker = QThread::create([&] {
        outcome = writeReceipts(receipts, options, form, folder, cancel, [&](int done, const Receipt* next) {
            const QString text = progressText(done, total, next);
            QMetaObject::invokeMethod(
                &progress,
                [&progress, done, text] {
                    if (!progress.isVisible() || progress.wasCanceled()) return;
                    progress.setValue(done);
                    progress.setLabelText(text);
                },
                Qt::QueuedConnection);
        });
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    progress.close();

    QString registerError;
    if (outcome.written > 0) {
        const std::vector<Receipt> written(receipts.begin(), receipts.begin() + outcome.written);
        try {
            writeRegister(QDir(folder).filePath(registerFileName(options.year)), options.year, written,
                          options.church.dollarMode);
        } catch (const std::exception& e) {
            registerError = QStringLiteral("발급대장을 쓰지 못했습니다: ") + QString::fromUtf8(e.what());
        }
    }
    const BatchReport report = batchReport(outcome, total, registerError, folder);
    if (report.failed) ctx.messages().error(report.text);
    else ctx.messages().information(report.text);
}
