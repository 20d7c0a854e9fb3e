#pragma once
// "그래프 출력": the charts of a window on one landscape page under a title,
// shown in the print preview from which the user prints.
#include <QList>
#include <QString>

class ChartPanel;
class QPrinter;
class QWidget;

// Draws the title and the charts, stacked, on the printer's first page.
void printCharts(QPrinter& printer, const QString& title, const QList<ChartPanel*>& charts);
// The print preview of those charts (modal).
void previewCharts(QWidget* parent, const QString& title, const QList<ChartPanel*>& charts);
