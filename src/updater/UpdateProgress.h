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

    const UpdateView& view() const { return view_; }
    qint64 doneBytes() const { return doneBytes_; }
    int doneFiles() const { return doneFiles_; }

    // part * 100 / whole in 64-bit integers, 0 when whole is not positive, kept within 0..100.
    static int percent(qint64 part, qint64 whole);

private:
    UpdateView view_;
    qint64 totalBytes_ = 0;
    int fileCount_ = 0;
    qint64 currentSize_ = 0;
    qint64 doneBytes_ = 0;
    int doneFiles_ = 0;
};

// "#,##0"
QString formatCount(qint64 value);
