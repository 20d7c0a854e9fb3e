#include "queries/DirectPrint.h"

#include <QPrinter>

#include "data/AppContext.h"
#include "queries/Print_SearchCash.h"

void printToDefaultPrinter(AppContext& ctx, SearchListLayout& list)
{
    const ReportRenderer report = list.makeReport();
    const std::unique_ptr<QPrinter> printer = ctx.platform().defaultPrinter();
    if (!report.print(printer.get()))
        ctx.messages().warning(QStringLiteral("기본 프린터로 출력하지 못했습니다. 프린터 설정을 확인하시기 바랍니다."));
}
