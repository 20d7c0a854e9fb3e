/*
 * Prepares the application at start-up. It maps Korean font names to Nanum or Noto families,
 * installs the Korean translations of Qt's standard texts and sets the default font. It then makes
 * the long-lived print and report windows as children of the main window, reporting progress after
 * each group.
 */
#include "shell/Startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "data/AppContext.h"
#include "shell/Cash.h"
#include "queries/Print_SearchCash.h"
#include "statistics/UnitPrintWeekStat.h"
#include "statistics/UnitPrintInMonthly.h"
#include "statistics/UnitPrintOutMonthly.h"
#include "budget/UnitPrintOutBudget.h"
#include "prints/ReceiptCurrentForm.h"
#include "prints/UnitPrintDetailReport.h"
#include "prints/PrintAdvLayouts.h"
#include "prints/PrintSignLayouts.h"

void installKoreanFonts()
{
    // The substitutes in each list are tried in order: the Nanum family first, then the Noto CJK
    // family.
    const QStringList gothic = {QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR")};
    const QStringList myeongjo = {QStringLiteral("NanumMyeongjo"), QStringLiteral("Noto Serif CJK KR")};
    for (const char* name : {"맑은 고딕", "Malgun Gothic", "굴림", "굴림체", "돋움", "돋움체", "Gulim", "Dotum"})
        QFont::insertSubstitutions(QString::fromUtf8(name), gothic);
    for (const char* name : {"바탕", "바탕체", "궁서", "Batang"})
        QFont::insertSubstitutions(QString::fromUtf8(name), myeongjo);
}

void installKoreanTranslations(QApplication& app)
{
    // Parented to the application, so it lives as long as the application; it is installed only if
    // the Korean qtbase file loads from Qt's translations folder.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

void configureApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("QuorinelContri"));
    installKoreanFonts();
    installKoreanTranslations(app);
    // Set after the substitutions, so the requested family resolves to a Nanum or Noto family
    // where it is not installed.
    app.setFont(QFont(QStringLiteral("맑은 고딕"), 9));
}

void createLongLivedObjects(AppContext& ctx, TCash_Input& main, const std::function<void(int)>& progress)
{
    // Password dialog, settlement report and receipt layouts.
    new TFrmWeekStat(ctx, &main);
    new TFrmPrintDetailReport(&main);
    new TFrmPrintDetailReport2(&main);
    // The values rise 10, 30, 50, 80, 90, 100; they mark groups of windows, not equal shares of
    // the work.
    progress(10);
    // Bulletin list layouts.
    new TfrmPrintAdv(ctx, &main);
    new TfrmPrintAdv_Sel(ctx, &main);
    new TfrmPrintAdv_Sel2(ctx, &main);
    progress(30);
    // Further receipt layouts.
    new TFrmPrintDetailReport4(&main);
    new TFrmPrintDetailReport3(&main);
    new TFrmPrintDetailReport5(&main);
    progress(50);
    // Search list layouts.
    new TPrintSearchCash(ctx, &main);
    new TPrintSearchCash2(ctx, &main);
    new TPrintSearchCash3(ctx, &main);
    progress(80);
    // Signature list layouts.
    new TfrmPrintSign(ctx, &main);
    new TfrmPrintSign2(ctx, &main);
    progress(90);
    // Monthly and budget print layouts.
    new TfrmPrintInMonthly(ctx, &main);
    new TfrmPrintOutMonthly(ctx, &main);
    new TfrmPrintOutBudget(ctx, &main);
    progress(100);
}
