#include "updater/UpdateProgress.h"

#include <algorithm>

#include "base/Formats.h"

QString formatCount(qint64 value)
{
    return Formats::formatFloat(QStringLiteral("#,##0"), static_cast<double>(value));
}

int ProgressTracker::percent(qint64 part, qint64 whole)
{
    if (whole <= 0) return 0;
    return static_cast<int>(std::clamp<qint64>(part * 100 / whole, 0, 100));
}

void ProgressTracker::setTotals(int fileCount, qint64 totalBytes)
{
    fileCount_ = fileCount;
    totalBytes_ = totalBytes;
    view_.totData = view_.remainData = formatCount(totalBytes);
    view_.totFileSu = view_.remainSu = formatCount(fileCount);
}

void ProgressTracker::setFileName(const QString& name)
{
    view_.sFileName = name;
}

void ProgressTracker::begin(qint64 expectedSize)
{
    currentSize_ = std::max<qint64>(expectedSize, 0);
    view_.curSize = 0;
    view_.sFileSize = formatCount(currentSize_);
}

void ProgressTracker::advance(qint64 received)
{
    view_.curSize = percent(received, currentSize_);
    view_.totSize = percent(doneBytes_ + received, totalBytes_);
    view_.remainData = formatCount(std::max<qint64>(totalBytes_ - doneBytes_ - received, 0));
    view_.sTotFile = formatCount(doneBytes_ + received) + QStringLiteral(" / ") + formatCount(totalBytes_);
}

void ProgressTracker::end()
{
    doneBytes_ += currentSize_;
    ++doneFiles_;
    view_.curSize = 100;
    view_.totSize = percent(doneBytes_, totalBytes_);
    view_.remainSu = formatCount(std::max(fileCount_ - doneFiles_, 0));
}
