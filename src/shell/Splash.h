#pragma once
#include <QWidget>

class QProgressBar;

// Shown while the long-lived windows are made.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    void setProgress(int percent);
    int progress() const;

private:
    QProgressBar* m_bar = nullptr;
};
