/*
 * Builds the LiveUpdate window by hand at a fixed size, starts an UpdateThread from its timer and
 * serves as that worker's UpdateUi. ask and message run on the window's thread through blocking
 * queued calls, so the worker waits for the user. show queues a copy of the view and returns at
 * once. m_working, m_agreed and m_closed tie the close button to the worker, and end reports
 * updateEnded at most once, whichever comes first: the worker ending or a close before the user
 * agreed.
 */
#include "updater/UupdateMain.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include "base/Messages.h"
#include "updater/UupdateThread.h"

namespace {
// Every label and gauge position below is computed from these constants.
constexpr int kWidth = 421;
constexpr int kHeight = 182;
constexpr int kMargin = 14;
constexpr int kRow = 22;
}  // namespace

TUpdateForm::TUpdateForm(UpdateOptions options, Messages& messages, ProcessControl& processes, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_options(std::move(options)),
      m_messages(messages),
      m_processes(processes)
{
    setObjectName(QStringLiteral("UpdateForm"));
    setWindowTitle(QStringLiteral("LiveUpdate"));
    setFixedSize(kWidth, kHeight);
    // Needed because outcomeReady carries this type from the worker thread through a queued
    // connection.
    qRegisterMetaType<UpdateOutcome>();  // crosses from the worker in a queued signal
    // The font is set only when it is installed; otherwise the default font stays.
    if (QFontDatabase::families(QFontDatabase::Korean).contains(QStringLiteral("NanumGothic")))
        setFont(QFont(QStringLiteral("NanumGothic"), 9));

    const int half = kWidth / 2;
    const int right = half + 16;  // left edge of the right-hand column
    // With kWidth 421, half is 210, so value labels start at x 114 with width 92. In the right
    // column they start at x 326 with width 81 (421 - 14 - 226 - 100).
    const int valueWidth = half - kMargin - 104;
    const int rightValueWidth = kWidth - kMargin - right - 100;
    addLabel("Label1", QStringLiteral("전체파일개수"), kMargin, 10, 100);
    TotFileSu = addLabel("TotFileSu", QStringLiteral("0"), kMargin + 100, 10, valueWidth, Qt::AlignRight | Qt::AlignVCenter);
    addLabel("Label2", QStringLiteral("남은파일개수"), right, 10, 100);
    RemainSu = addLabel("RemainSu", QStringLiteral("0"), right + 100, 10, rightValueWidth, Qt::AlignRight | Qt::AlignVCenter);
    addLabel("Label3", QStringLiteral("전체데이터크기"), kMargin, 10 + kRow, 100);
    TotData = addLabel("TotData", QStringLiteral("0"), kMargin + 100, 10 + kRow, valueWidth, Qt::AlignRight | Qt::AlignVCenter);
    addLabel("Label4", QStringLiteral("남은데이터크기"), right, 10 + kRow, 100);
    Remaindata = addLabel("Remaindata", QStringLiteral("0"), right + 100, 10 + kRow, rightValueWidth, Qt::AlignRight | Qt::AlignVCenter);

    CurSize = addGauge("CurSize", 60);
    addLabel("Label5", QStringLiteral("FileName"), kMargin, 84, 64);
    sFileName = addLabel("sFileName", QString(), kMargin + 68, 84, kWidth - 2 * kMargin - 68);
    addLabel("Label6", QStringLiteral("FileSize"), kMargin, 84 + 20, 64);
    sFileSize = addLabel("sFileSize", QString(), kMargin + 68, 84 + 20, kWidth - 2 * kMargin - 68);
    TotSize = addGauge("TotSize", 130);
    addLabel("Label7", QStringLiteral("Updating..."), kMargin, 154, 120);
    sTotFile = addLabel("sTotFile", QString(), kMargin + 120, 154, kWidth - 2 * kMargin - 120,
                        Qt::AlignRight | Qt::AlignVCenter);

    // Centres the window on the primary screen's usable area; with no screen it stays where the
    // system puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The timer stops itself at its first timeout, so the worker starts exactly once, 100 ms after
    // the event loop runs.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TUpdateForm::Timer1Timer);
    Timer1->start();
}

QLabel* TUpdateForm::addLabel(const char* name, const QString& text, int x, int y, int width, Qt::Alignment align)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(x, y, width, 20);
    label->setAlignment(align);
    return label;
}

QProgressBar* TUpdateForm::addGauge(const char* name, int y)
{
    auto* gauge = new QProgressBar(this);
    gauge->setObjectName(QLatin1String(name));
    gauge->setRange(0, 100);
    gauge->setValue(0);
    gauge->setGeometry(kMargin, y, kWidth - 2 * kMargin, 18);
    return gauge;
}

void TUpdateForm::Timer1Timer()
{
    Timer1->stop();
    m_working = true;
    // The worker deletes itself when it finishes, so the window keeps no pointer to it.
    auto* worker = new UpdateThread(m_options, *this, m_processes);
    // Both outcomeReady and finished are sent from the worker thread and queued to this window, so
    // the outcome is stored before the finished handler passes it to end.
    connect(worker, &UpdateThread::outcomeReady, this, [this](UpdateOutcome outcome) { m_outcome = outcome; });
    connect(worker, &QThread::finished, this, [this] {
        m_working = false;
        end(m_outcome);
    });
    worker->start();
}

void TUpdateForm::end(UpdateOutcome outcome)
{
    // Prevents a second updateEnded when the worker finishes after the window was already closed
    // with Refused.
    if (m_ended) return;
    m_ended = true;
    emit updateEnded(outcome);
}

bool TUpdateForm::ask(const QString& text)
{
    bool yes = false;
    // The call blocks until the question has been answered on the window's thread, so it may only
    // be made from another thread, as the worker does.
    QMetaObject::invokeMethod(
        this,
        [&] {
            // m_closed is checked before and after the dialog, so a close while the question is
            // open turns a yes into a no.
            yes = !m_closed && m_messages.askYesNo(MsgIcon::Warning, text) && !m_closed;
            // Set on the window's thread, so closeEvent sees the agreement at once.
            m_agreed = yes;
        },
        Qt::BlockingQueuedConnection);
    return yes;
}

void TUpdateForm::message(MsgIcon icon, const QString& text)
{
    QMetaObject::invokeMethod(
        this,
        [&] {
            // After a close before agreement, messages are dropped instead of being shown.
            if (!m_closed) m_messages.show(icon, text, MsgButtons::Ok);
        },
        Qt::BlockingQueuedConnection);
}

void TUpdateForm::show(const UpdateView& view)
{
    // The view is captured by value because the worker does not wait and may change its own copy
    // right away.
    QMetaObject::invokeMethod(this, [this, view] { applyView(view); }, Qt::QueuedConnection);
}

void TUpdateForm::applyView(const UpdateView& view)
{
    // Empty counts show "0", the same text the labels start with.
    TotFileSu->setText(view.totFileSu.isEmpty() ? QStringLiteral("0") : view.totFileSu);
    RemainSu->setText(view.remainSu.isEmpty() ? QStringLiteral("0") : view.remainSu);
    TotData->setText(view.totData.isEmpty() ? QStringLiteral("0") : view.totData);
    Remaindata->setText(view.remainData.isEmpty() ? QStringLiteral("0") : view.remainData);
    sFileName->setText(view.sFileName);
    sFileSize->setText(view.sFileSize);
    sTotFile->setText(view.sTotFile);
    CurSize->setValue(view.curSize);
    TotSize->setValue(view.totSize);
}

void TUpdateForm::closeEvent(QCloseEvent* event)
{
    // Once the user agreed, the worker may have stopped the client and be
    // replacing its files: there is no way back until it is done.
    if (m_working && m_agreed) {
        event->ignore();
        return;
    }
    // Before that, a close is a refusal and ends the run at once.
    if (m_working) {
        // From now on ask returns false and message shows nothing, so the worker cannot go on to
        // stop the client.
        m_closed = true;
        end(UpdateOutcome::Refused);
    }
    // If no worker is running, the close goes ahead like any other close.
    QWidget::closeEvent(event);
}
