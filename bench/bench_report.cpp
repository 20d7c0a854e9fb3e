// Report engine speed: lays out a long grouped offering list, writes its PDF and
// paints one page to an image, printing the time of each step.
//   bench_report [rows=20000] [pdf path, default: a temporary file]
#include "BenchSupport.h"
#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportRenderer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

ReportLayout groupedList()
{
    ReportLayout l;
    l.documentName = QStringLiteral("헌금종류별 금액");
    l.title.height = 17.7;
    l.title.label({0, 0, 190, 8}, QStringLiteral("헌금종류별 금액(입력순)")).withFont("맑은 고딕", 14, true).alignCentre();
    l.columnHeader.height = 7.1;
    l.columnHeader.label({21.4, 1, 28, 5}, QStringLiteral("성   명")).bold().alignCentre();
    l.columnHeader.label({58.7, 1, 33.6, 5}, QStringLiteral("헌금일자")).bold().alignCentre();
    l.columnHeader.label({99.7, 1, 28, 5}, QStringLiteral("헌금종류")).bold().alignCentre();
    l.columnHeader.label({133.3, 1, 46, 5}, QStringLiteral("금   액")).bold().alignRight();
    ReportGroup& kind = l.addGroup(QStringLiteral("CONTRINAME"), 7.7, 6.9);
    kind.header.field({0, 1, 80, 6}, QStringLiteral("CONTRINAME")).withFont("맑은 고딕", 11, true);
    kind.footer.label({90, 1, 14, 5}, QStringLiteral("건 수: "));
    kind.footer.count({104, 1, 10, 5}).alignRight();
    kind.footer.label({125, 1, 14, 5}, QStringLiteral("소계 : "));
    kind.footer.sum({140, 1, 39.4, 5}, QStringLiteral("Cash"), QStringLiteral("###,###")).alignRight();
    l.detail.height = 6.9;
    l.detail.field({21.4, 1, 28, 5}, QStringLiteral("NAME")).alignCentre();
    l.detail.field({58.7, 1, 33.6, 5}, QStringLiteral("ContriDay")).alignCentre();
    l.detail.field({99.7, 1, 28, 5}, QStringLiteral("CONTRINAME")).alignCentre();
    l.detail.field({129.4, 1, 50, 5}, QStringLiteral("Cash"), QStringLiteral("###,###")).alignRight();
    l.summary.height = 6.9;
    l.summary.count({98, 1, 16, 5}).alignRight();
    l.summary.sum({140, 1, 39.4, 5}, QStringLiteral("Cash"), QStringLiteral("###,###")).alignRight();
    addStandardPageFooter(l);
    return l;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.pdf"));

    QElapsedTimer timer;
    timer.start();
    ReportData data({"NAME", "ContriDay", "CONTRINAME", "Cash"});
    for (int i = 0; i < rows; ++i)
        data.addRow(QVariantList{QStringLiteral("교인%1").arg(i), QDate(2021, 1, 3).addDays(i % 365),
                                 QStringLiteral("헌금종류%1").arg(i / 500), 1000.0 * (i % 97 + 1)});
    const double fill = msSince(timer);
    const ReportRenderer renderer(groupedList(), std::move(data));
    const double layout = msSince(timer);
    const bool written = renderer.exportPdf(pdf);
    const double pdfMs = msSince(timer);
    const QImage page = renderer.pageImage(0, 150);
    const double image = msSince(timer);

    std::printf("rows %d, pages %d\n", rows, renderer.pageCount());
    std::printf("fill rows      %8.1f ms\n", fill);
    std::printf("pagination     %8.1f ms\n", layout);
    std::printf("PDF export     %8.1f ms (%s, %lld bytes)\n", pdfMs, written ? "written" : "FAILED",
                static_cast<long long>(QFileInfo(pdf).size()));
    std::printf("page 1 image   %8.1f ms (%dx%d at 150 dpi)\n", image, page.width(), page.height());
    return written ? 0 : 1;
}
