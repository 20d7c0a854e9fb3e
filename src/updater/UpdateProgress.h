#pragma once
// What the update window shows while files download, computed apart from the
// window. Sizes may be unknown (0): the gauges then stay where they are
// instead of dividing by zero, and remaining counts never go below zero.
#include <QString>

struct UpdateView {
    QString totFileSu, remainSu;    // number of files, files still to download
    QString totData, remainData;    // total bytes, bytes still to download
    QString sFileName, sFileSize;   // the current file
    QString sTotFile;               // bytes done + " / " + total bytes
    int curSize = 0;                // gauge of the current file, 0..100
    int totSize = 0;                // gauge of all files, 0..100
};

class ProgressTracker {
public:
    // After the sizing pass: fileCount files with totalBytes together.
    void setTotals(int fileCount, qint64 totalBytes);
    void setFileName(const QString& name);
    void begin(qint64 expectedSize);
    void advance(qint64 received);
    void end();

    const UpdateView& view() const { return m_view; }
    qint64 doneBytes() const { return m_doneBytes; }
    int doneFiles() const { return m_doneFiles; }

    // part * 100 / whole in 64-bit integers, 0 when whole is not positive, kept within 0..100.
    static int percent(qint64 part, qint64 whole);

private:
    UpdateView m_view;
    qint64 m_totalBytes = 0;
    int m_fileCount = 0;
    qint64 m_currentSize = 0;
    qint64 m_doneBytes = 0;
    int m_doneFiles = 0;
};

// "#,##0"
QString formatCount(qint64 value);
