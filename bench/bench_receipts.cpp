// Year-end receipts in one run: the statement that sums every giver's year by
// member, month and kind, and the writing of the receipts (one PDF each, the
// combined PDF and the register), as "일괄 출력" does it.
//
//   tools/load-demo --socket S --database bench --indexes --size large --church BENCH01
//       --no-second-church --year 2024   (one command)
//   bench_receipts [--socket S] [--database bench] [--church BENCH01] [--year 2024]
//                  [--count 1000] [--layout 0..4] [--runs 3]
//
// The socket defaults to $QUORINEL_TEST_DB_SOCKET. --count takes the first
// receipts of the year (by member number); each figure is the median of the runs.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "TestSupport.h"
#include "data/DataModule.h"
#include "shell/Startup.h"
#include "prints/ReceiptBatch.h"
#include "prints/ReceiptCurrentForm.h"
#include "prints/UnitPrintDetailReport.h"

namespace {

std::unique_ptr<TReceiptLayout> receiptLayout(int index)
{
    switch (index) {
    case 1: return std::make_unique<TFrmPrintDetailReport2>();
    case 2: return std::make_unique<TFrmPrintDetailReport3>();
    case 3: return std::make_unique<TFrmPrintDetailReport4>();
    case 4: return std::make_unique<TFrmPrintDetailReport5>();
    default: return std::make_unique<TFrmPrintDetailReport>();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installKoreanFonts();
    QCommandLineParser cli;
    cli.addOptions({{"socket", "server socket", "path", qEnvironmentVariable("QUORINEL_TEST_DB_SOCKET")},
                    {"database", "database", "name", "bench"},
                    {"church", "church code", "code", "BENCH01"},
                    {"year", "receipt year", "yyyy", "2024"},
                    {"count", "receipts to write", "n", "1000"},
                    {"layout", "0 certificate, 1 official, 2 English, 3 bilingual, 4 current form", "n", "4"},
                    {"runs", "runs per figure", "n", "3"}});
    cli.process(app);
    const int runs = std::max(1, cli.value("runs").toInt());

    Config config;
    config.dbSocket = cli.value("socket");
    config.dbName = cli.value("database");
    config.dbUser = QStringLiteral("root");
    QTemporaryDir dir;
    AppContext ctx(config, Settings(dir.filePath(QStringLiteral("Quorinel.INI"))),
                   std::make_unique<RecordingMessages>(), std::make_unique<RecordingPlatform>());
    ctx.session.CurChurchCode = cli.value("church");
    ctx.session.CurUserLevel = 1;
    try {
        ctx.dm().OpenConnection();
        printIndexState(ctx.dm());
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_receipts: %s\n", qPrintable(e.displayText()));
        return 1;
    }

    ReceiptBatch::Options options;
    options.year = cli.value("year").toInt();
    options.church.category = QStringLiteral("대한예수교장로회");
    options.church.churchName = QStringLiteral("벤치마크교회");
    options.church.taxId = QStringLiteral("123-82-00001");
    options.church.churchAddress = QStringLiteral("서울특별시 중구 세종대로 110");
    options.church.signer = QStringLiteral("김목사");
    options.church.issueDate = QStringLiteral("2025 년1 월10 일");
    const auto form = receiptLayout(cli.value("layout").toInt());

    std::vector<double> sumsMs, planMs, writeMs, registerMs;
    size_t givers = 0, sumGroups = 0;
    int written = 0;
    qint64 combinedBytes = 0;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms the server's caches and the fonts
        QElapsedTimer timer;
        timer.start();
        const size_t groups = DonationReceipt::yearSumsOfAll(ctx.dm(), options.year).size();
        const double s = msSince(timer);
        std::vector<ReceiptBatch::Receipt> receipts = ReceiptBatch::plan(ctx.dm(), options);
        const double p = msSince(timer);
        givers = receipts.size();
        sumGroups = groups;
        receipts.resize(std::min<size_t>(receipts.size(), cli.value("count").toULongLong()));
        const QString folder = dir.filePath(QStringLiteral("run%1").arg(run));
        std::atomic_bool cancel{false};
        const ReceiptBatch::Outcome out =
            ReceiptBatch::writeReceipts(receipts, options, form->layout(), folder, cancel);
        const double w = msSince(timer);
        if (!out.error.isEmpty()) {
            std::fprintf(stderr, "bench_receipts: %s\n", qPrintable(out.error));
            return 1;
        }
        ReceiptBatch::writeRegister(QDir(folder).filePath(ReceiptBatch::registerFileName(options.year)),
                                    options.year, receipts, false);
        const double r = msSince(timer);
        written = out.written;
        combinedBytes = QFileInfo(QDir(folder).filePath(ReceiptBatch::combinedFileName(options.year))).size();
        QDir(folder).removeRecursively();
        if (run == 0) continue;
        sumsMs.push_back(s);
        planMs.push_back(p);
        writeMs.push_back(w);
        registerMs.push_back(r);
    }
    std::printf("givers with receipts in %d: %zu; written per run: %d (layout %s)\n", options.year, givers, written,
                qPrintable(form->layout().documentName));
    std::printf("the sums statement alone            %8.1f ms (%zu groups of giver, month and kind)\n",
                median(sumsMs), sumGroups);
    std::printf("sums and member rows (2 statements) %8.1f ms\n", median(planMs));
    std::printf("receipt PDFs + combined PDF         %8.1f ms (%.1f ms a receipt, combined %lld bytes)\n",
                median(writeMs), median(writeMs) / std::max(1, written), static_cast<long long>(combinedBytes));
    std::printf("register workbook                   %8.1f ms\n", median(registerMs));
    std::printf("%d receipts: %.1f s (goal: at most 60 s)\n", written,
                (median(planMs) + median(writeMs) + median(registerMs)) / 1000);
    return 0;
}
