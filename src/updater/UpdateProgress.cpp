/*
 * Turns the counts reported during a download into the texts and gauge values of an UpdateView.
 * setTotals comes first; then, for each file, setFileName, begin, any number of advance calls and
 * end. The running totals grow only in end, and by the size given to begin rather than by the
 * bytes received.
 */
#include "updater/UpdateProgress.h"

#include <algorithm>

#include "base/Formats.h"

QString formatCount(qint64 value)
{
    // Thousands separators and no decimals, for example 1234567 as "1,234,567".
    return Formats::formatFloat(QStringLiteral("#,##0"), static_cast<double>(value));
}

int ProgressTracker::percent(qint64 part, qint64 whole)
{
    if (whole <= 0) return 0;
    // The product is taken in 64 bits before dividing, so large byte counts do not overflow. For
    // example, 50 of 200 gives 25, and 300 of 200 is cut to 100.
    return static_cast<int>(std::clamp<qint64>(part * 100 / whole, 0, 100));
}

void ProgressTracker::setTotals(int fileCount, qint64 totalBytes)
{
    m_fileCount = fileCount;
    m_totalBytes = totalBytes;
    m_view.totData = m_view.remainData = formatCount(totalBytes);
    m_view.totFileSu = m_view.remainSu = formatCount(fileCount);
}

void ProgressTracker::setFileName(const QString& name) { m_view.sFileName = name; }

void ProgressTracker::begin(qint64 expectedSize)
{
    // A negative expected size counts as unknown (0), so percent keeps this file's gauge at 0.
    m_currentSize = std::max<qint64>(expectedSize, 0);
    m_view.curSize = 0;
    m_view.sFileSize = formatCount(m_currentSize);
}

void ProgressTracker::advance(qint64 received)
{
    m_view.curSize = percent(received, m_currentSize);
    // Bytes of the current file are added to the finished files. For example, 600 done plus 150
    // received out of 1000 gives 75.
    m_view.totSize = percent(m_doneBytes + received, m_totalBytes);
    m_view.remainData = formatCount(std::max<qint64>(m_totalBytes - m_doneBytes - received, 0));
    m_view.sTotFile = formatCount(m_doneBytes + received) + QStringLiteral(" / ") + formatCount(m_totalBytes);
}

void ProgressTracker::end()
{
    // The file counts with its expected size, even if a different number of bytes arrived.
    m_doneBytes += m_currentSize;
    ++m_doneFiles;
    m_view.curSize = 100;
    m_view.totSize = percent(m_doneBytes, m_totalBytes);
    m_view.remainSu = formatCount(std::max(m_fileCount - m_doneFiles, 0));
}
