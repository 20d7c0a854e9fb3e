/*
 * Shows a fixed-size, frameless, always-on-top splash with a title, a subtitle and a progress bar
 * running from 0 to 100 while the start-up work runs.
 */
#include "shell/Splash.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include "widgets/Palette.h"

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("재정관리 시스템 - Quorinel"));
    setFixedSize(420, 180);
    setStyleSheet(QStringLiteral("TSplashForm { background: %1; }").arg(Palette::band));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("재정관리 시스템 - Quorinel"), this);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 18pt; font-weight: bold;"));
    auto* since = new QLabel(QStringLiteral("Quorinel Cloud since 2000"), this);
    since->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::splashSubtitle));
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    layout->addWidget(title);
    layout->addWidget(since);
    layout->addStretch(1);
    layout->addWidget(m_bar);
    // Centres the splash on the available area of the primary screen; with no primary screen it
    // stays where Qt places it.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::setProgress(int percent)
{
    m_bar->setValue(percent);
    // Processing events here lets the bar repaint while the caller's start-up work blocks the
    // event loop; it also delivers any other pending events.
    QApplication::processEvents();
}

int TSplashForm::progress() const { return m_bar->value(); }
