// The donation receipt window "기부금납입증명서 출력": monthly sums of a member's or
// a family's offerings, the church data kept in the settings file, and the four
// receipt forms read back from the PDF their preview saves.
#include <QAction>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <numeric>

#include "PdfLayoutCheck.h"
#include "ReceiptFixtures.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "WindowFixture.h"
#include "base/Formats.h"
#include "data/DataModule.h"
#include "offering/SearchedListUnit.h"
#include "prints/DonationReceipt.h"
#include "prints/ReceiptCurrentForm.h"
#include "prints/UnitPrintDetail.h"
#include "prints/UnitPrintDetailReport.h"
#include "shell/Cash.h"
#include "shell/Screens.h"
#include "shell/Startup.h"

using namespace DonationReceipt;

namespace {

using ReceiptFixtures::codeRow;
using ReceiptFixtures::kChurch;
using ReceiptFixtures::person;

// Removes every whitespace character, so page texts compare regardless of line breaks and spacing.
// Each expected text is squeezed the same way before it is looked up.
QString squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Every gift here has the kind 주일헌금 and a fixed giver name. Only the member number, day, amount
// and church matter to the receipts.
void give(int perNum, const char* day, double cash, const QString& church = kChurch)
{
    Fixture::offering(church, perNum, QStringLiteral("giver"), QString::fromLatin1(day), QStringLiteral("주일헌금"), cash);
}

// The values of the window's usual test member, or values as long as churches
// and members really have them.
ReceiptFields receiptFields(bool longValues, bool dollar)
{
    // Picks either the usual text or the long one for a field, depending on longValues.
    auto pick = [longValues](const char* usual, const char* longOne) {
        return QString::fromUtf8(longValues ? longOne : usual);
    };
    ReceiptFields f;
    f.memberNumber = pick("7", "12345");
    f.name = pick("홍길동", "남궁민수엘리");
    f.letterName = pick("John Hong", "Christopher Alexander Montgomery-Kim");
    f.address = pick("서울시 종로구 5", "서울특별시 서초구 서초대로77길 55, 서초래미안아파트 101동 1203호 (서초동)");
    f.offeringNumber = pick("900101", "900101-1234567");
    f.issueDate = pick("2024 년5 월12 일", "2024 년12 월31 일");
    f.category = pick("대한예수교장로회", "대한예수교장로회(합동)");
    f.churchName = pick("사랑교회", "서울새빛사랑의교회");
    f.taxId = QStringLiteral("123-45-67890");
    f.churchAddress = pick("서울시 중구 1", "경기도 성남시 분당구 판교역로 235, 에이치스퀘어 엔동 7층 (삼평동)");
    f.signer = pick("김목사", "남궁요한나엘");
    f.year = QStringLiteral("2024");
    // Dollar totals carry a fraction, as in "1,234.5", while won totals are whole numbers.
    f.total = dollar ? pick("1,234.5", "1,234,567.89") : pick("1,234", "1,234,567,890");
    f.dollarMode = dollar;
    // The serial number is derived from the year and the member number. On the current form,
    // member 7 prints as 2024-000007.
    f.serialNumber = receiptNumber(2024, f.memberNumber);
    f.residentNumber = pick("900101-1234567", "900101-1234567");
    // Long values fill all twelve months, so the content table reaches its full height.
    const int months = longValues ? 12 : 2;
    // Each month label is zero-padded, so month 3 becomes "2024-03".
    for (int m = 1; m <= months; ++m)
        f.contents.push_back(
            {QStringLiteral("2024-%1").arg(m, 2, 10, QChar(u'0')),
             pick("주일헌금", "교육관신축건축헌금(2차), 해외선교사후원특별헌금, 주일헌금, 십일조, 감사헌금"),
             longValues ? 102880657.0 : 617.0});
    return f;
}

// A width in millimetres as printed (PDF resolution).
double printedWidthMm(const ReportElement& e)
{
    // Measures on a 1×1 image set to 1200 dots per inch, which is 1200 / 0.0254 ≈ 47244 dots per
    // metre. The advance in device pixels times 25.4 / 1200 gives millimetres, so 600 pixels
    // measure 12.7 mm.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    return QFontMetricsF(toQFont(e.font), &device).horizontalAdvance(e.text) * 25.4 / 1200;
}

// Numbers 1 to 4 pick the matching report class. Any other number, which is 5 in these tests,
// gives the fifth form.
std::unique_ptr<TReceiptLayout> receiptForm(int form)
{
    switch (form) {
    case 1: return std::make_unique<TFrmPrintDetailReport>();
    case 2: return std::make_unique<TFrmPrintDetailReport2>();
    case 3: return std::make_unique<TFrmPrintDetailReport3>();
    case 4: return std::make_unique<TFrmPrintDetailReport4>();
    default: return std::make_unique<TFrmPrintDetailReport5>();
    }
}

}  // namespace

// The fixture provides w, window(), t and dir. The window is made on the first window() call, so a
// test that changes code rows or settings before that call sees the changes in the new window.
class TestDonationReceipt : public QObject, WindowDriver::WindowFixture<TFrmPrintDetail> {
    Q_OBJECT

    void closeWindow()
    {
        // Closing lets the window save its church data, as closingKeepsTheEditedChurchData shows.
        // The reset then drops the window, so the next window() call builds a new one.
        if (w) w->close();
        w.reset();
    }
    // Types a number and clicks SpeedButton5, which searches for that member and sums the year.
    void numberSearch(const QString& number)
    {
        window().Edit4->setText(number);
        window().SpeedButton5->click();
    }
    // Returns the family list's entries, each shown as "number name".
    QStringList familyTexts()
    {
        QStringList out;
        for (int i = 0; i < window().RxCB->count(); ++i) out << window().RxCB->item(i)->text();
        return out;
    }
    // Returns the texts of column 2 of the grid, which holds the month amounts.
    QStringList amountColumn() { return WindowDriver::columnTexts(window().AdvStringGrid1, 2); }
    void chooseFamilyOption(int index)
    {
        // Item 0 includes the checked family members in the sums. The window opens on item 1,
        // which counts only the member.
        WindowDriver::child<QRadioButton>(&window(), index == 0 ? "RadioGroup2Item0" : "RadioGroup2Item1")->click();
    }
    // A preview button, then "PDF로 저장" in its preview. Empty when no preview came up.
    QString previewPdf(const char* button, const QString& name)
    {
        // The page is pictured under the name with its spaces turned into dashes.
        const auto picture = [name](QPrintPreviewDialog* preview) {
            WindowDriver::shot(preview, QStringLiteral("preview-") + QString(name).replace(u' ', u'-'));
        };
        return WindowDriver::previewPdf(*t, &window(), button, dir.filePath(name + QStringLiteral(".pdf")), name,
                                        picture, 20);
    }
    // Pictures of the window and the pages when QUORINEL_SHOT_DIR is set.
    void pagePicture(const QString& pdf, const QString& name)
    {
        // Does nothing unless the folder variable is set and a PDF exists.
        const QString shots = qEnvironmentVariable("QUORINEL_SHOT_DIR");
        if (shots.isEmpty() || pdf.isEmpty()) return;
        QDir().mkpath(shots);
        // An older copy is removed first, because QFile::copy does not overwrite an existing file.
        QFile::remove(shots + u'/' + name + QStringLiteral(".pdf"));
        QFile::copy(pdf, shots + u'/' + name + QStringLiteral(".pdf"));
        // pdftoppm renders the page at 80 dpi, and -singlefile writes it as one PNG without a
        // page-number suffix. Its exit code is ignored, so a missing tool only costs the picture.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       QStringLiteral("-singlefile"), pdf, shots + u'/' + name});
    }

private Q_SLOTS:
    void initTestCase()
    {
        WindowDriver::useProgramFonts();
        // The forms are checked through text read back from the PDF, so the Korean font has to be
        // present.
        QVERIFY(WindowDriver::koreanFontInstalled());
    }

    void init()
    {
        // The code rows below supply the signer (2), the category (4), the church name (5) and the
        // church address (7). The CH999 row under code 5 must never reach kChurch's window.
        startTest(kChurch);
        codeRow(2, QStringLiteral("김목사"));
        codeRow(4, QStringLiteral("대한예수교장로회"));
        codeRow(5, QStringLiteral("사랑교회"));
        codeRow(7, QStringLiteral("서울시 중구 1"));
        codeRow(5, QStringLiteral("남의교회"), QStringLiteral("CH999"));
    }

    void cleanup() { closeWindow(); }

    // ---- the window ----

    void registeredAsFreeingItself()
    {
        // The registry marks this screen as one that frees itself when closed.
        ScreenRegistry registry;
        registerAllScreens(registry);
        const ScreenFactory* f = registry.find(QStringLiteral("TFrmPrintDetail"));
        QVERIFY(f);
        QVERIFY(f->freesItself);
    }

    void openingFillsTheChurchBoxes()
    {
        TFrmPrintDetail& win = window();
        QCOMPARE(win.windowTitle(), QStringLiteral("기부금납입증명서 출력"));
        QCOMPARE(win.Edit3->text(), QStringLiteral("2024"));
        // The print and export buttons stay disabled until a member has been found.
        for (auto* b : {win.BitBtn1, win.BitBtn2, win.BitBtn4, win.BitBtn5}) QVERIFY(!b->isEnabled());
        QCOMPARE(win.Edit7->text(), QStringLiteral("2024 년5 월12 일"));
        QCOMPARE(win.Edit9->text(), QStringLiteral("대한예수교장로회"));
        QCOMPARE(win.Edit11->text(), QStringLiteral("사랑교회"));
        QCOMPARE(win.Edit8->text(), QStringLiteral("서울시 중구 1"));
        QCOMPARE(win.Edit10->text(), QStringLiteral("김목사"));
        // No code row supplies the tax ID or the offering number, so both boxes open empty.
        QVERIFY(win.Edit12->text().isEmpty());
        QVERIFY(win.Edit5->text().isEmpty());
        // Option 1, the default, counts only the searched member and leaves the family out.
        QCOMPARE(win.familyOption(), 1);
        QCOMPARE(win.Memo1->toPlainText().split(u'\n').size(), 3);
        QCOMPARE(win.Label12->text(), QStringLiteral("주소확인"));
        // The first read stores the defaults.
        QCOMPARE(t->ctx->settings.ReadSetting("SetPrint", "Name", "x"), QStringLiteral("사랑교회"));
        // The tax ID is stored as well, as an empty value rather than the fallback "x".
        QCOMPARE(t->ctx->settings.ReadSetting("SetPrint", "BizNum", "x"), QString());
    }

    void closingKeepsTheEditedChurchData()
    {
        // Edits the church boxes, then closes the window so that they are saved.
        window().Edit9->setText(QStringLiteral("기독교대한감리회"));
        window().Edit12->setText(QStringLiteral("123-45-67890"));
        window().Edit7->setText(QStringLiteral("2023 년12 월31 일"));
        window().Edit10->setText(QStringLiteral("박재무"));
        closeWindow();
        QCOMPARE(t->ctx->settings.ReadSetting("SetPrint", "Category", "x"), QStringLiteral("기독교대한감리회"));
        // The code rows change, the saved values still win.
        TestDatabase::instance().exec(QStringLiteral("update CodeList set CodeSValue = '새교회' where CodeID = 5"));
        // The reopened window reads the saved values in place of the changed code rows. The member
        // number and the grid are not saved, so both start empty.
        TFrmPrintDetail& win = window();
        QCOMPARE(win.Edit9->text(), QStringLiteral("기독교대한감리회"));
        QCOMPARE(win.Edit11->text(), QStringLiteral("사랑교회"));
        QCOMPARE(win.Edit12->text(), QStringLiteral("123-45-67890"));
        QCOMPARE(win.Edit7->text(), QStringLiteral("2023 년12 월31 일"));
        QCOMPARE(win.Edit10->text(), QStringLiteral("박재무"));
        QVERIFY(win.Edit4->text().isEmpty());
        QCOMPARE(win.AdvStringGrid1->rowCount(), 0);
    }

    void missingCodeRowsLeaveTheBoxesEmpty()
    {
        // The rows are deleted before the first window() call. The signer and address boxes then
        // have nothing to read and stay empty, while the church name box still gets its row.
        TestDatabase::instance().exec(QStringLiteral("delete from CodeList where CodeID in (2, 7)"));
        QVERIFY(window().Edit10->text().isEmpty());
        QVERIFY(window().Edit8->text().isEmpty());
        QCOMPARE(window().Edit11->text(), QStringLiteral("사랑교회"));
    }

    // Only member 7's 2024 gifts count. January adds up to 10000 + 5000 = 15000, and December 31
    // still falls inside the year. The gifts of 2025, of 2023, of family member 8 under the
    // default option and of CH999 are all left out, for a total of 18,000.
    void numberSearchSumsTheYear()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"), QStringLiteral("서울시 종로구 5"));
        person(8, QStringLiteral("이영희"), QStringLiteral("F1"));
        give(7, "2024-01-07", 10000);
        give(7, "2024-01-14", 5000);
        give(7, "2024-12-31", 3000);  // the last day counts
        give(7, "2025-01-01", 9999);  // the next year does not
        give(7, "2023-12-31", 9999);
        give(8, "2024-03-03", 7000);  // family, but excluded by default
        give(7, "2024-06-01", 8888, QStringLiteral("CH999"));
        // The spaces around the number are trimmed, and the box then shows "7".
        numberSearch(QStringLiteral(" 7 "));
        TFrmPrintDetail& win = window();
        QCOMPARE(win.Edit4->text(), QStringLiteral("7"));
        QCOMPARE(win.Edit6->text(), QStringLiteral("홍길동"));
        QCOMPARE(win.Edit2->text(), QStringLiteral("서울시 종로구 5"));
        QCOMPARE(win.txtAddress(), QStringLiteral("서울시 종로구 5"));
        // Both members of family F1 are listed and checked, even though member 8's gifts do not
        // count under the default option.
        QCOMPARE(familyTexts(), (QStringList{QStringLiteral("7 홍길동"), QStringLiteral("8 이영희")}));
        for (int i = 0; i < win.RxCB->count(); ++i) QCOMPARE(win.RxCB->item(i)->checkState(), Qt::Checked);
        // The grid always has twelve month rows. A month without gifts, such as June, shows an
        // empty amount.
        QCOMPARE(win.AdvStringGrid1->rowCount(), 12);
        QCOMPARE(win.AdvStringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("월"));
        QCOMPARE(win.AdvStringGrid1->horizontalHeaderItem(2)->text(), QStringLiteral("금액"));
        QCOMPARE(WindowDriver::rowTexts(win.AdvStringGrid1, 0), (QStringList{QString(), "1 월", "15,000"}));
        QCOMPARE(WindowDriver::rowTexts(win.AdvStringGrid1, 5), (QStringList{QString(), "6 월", QString()}));
        QCOMPARE(WindowDriver::rowTexts(win.AdvStringGrid1, 11), (QStringList{QString(), "12 월", "3,000"}));
        QCOMPARE(win.Edit1->text(), QStringLiteral("18,000"));
        for (auto* b : {win.BitBtn1, win.BitBtn2, win.BitBtn4, win.BitBtn5}) QVERIFY(b->isEnabled());
        WindowDriver::shot(&win, QStringLiteral("receipt-window"));
    }

    // Number 9 belongs to CH999, "abc" is not a number and the empty box names nobody. Each of the
    // three warns, and the window keeps member 7's name and total.
    void unknownNumberKeepsTheMember()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        person(9, QStringLiteral("남의성도"), {}, {}, QStringLiteral("CH999"));
        give(7, "2024-02-01", 1000);
        numberSearch(QStringLiteral("7"));
        for (const QString& typed : {QStringLiteral("9"), QStringLiteral("abc"), QString()}) {
            t->messages->clear();
            numberSearch(typed);
            QCOMPARE(t->messages->texts(), QStringList{QStringLiteral("해당 성도가 없습니다.")});
            QCOMPARE(t->messages->shown.last().icon, MsgIcon::Warning);
        }
        QCOMPARE(window().Edit6->text(), QStringLiteral("홍길동"));
        QCOMPARE(window().Edit1->text(), QStringLiteral("1,000"));
    }

    // Return in the number box runs the same search as SpeedButton5 and enables the buttons.
    void enterInTheNumberBoxSearches()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        window().Edit4->setText(QStringLiteral("7"));
        window().Edit4->setFocus();
        QTest::keyClick(window().Edit4, Qt::Key_Return);
        QCOMPARE(window().Edit6->text(), QStringLiteral("홍길동"));
        QVERIFY(window().BitBtn1->isEnabled());
    }

    // With the family included, members 7 and 8 of F1 add up to 1000 + 2000 = 3000. Member 9
    // belongs to F2 and is left out.
    void familyOptionIncludesTheCheckedMembers()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        person(8, QStringLiteral("이영희"), QStringLiteral("F1"));
        person(9, QStringLiteral("남남"), QStringLiteral("F2"));
        give(7, "2024-01-07", 1000);
        give(8, "2024-01-08", 2000);
        give(9, "2024-01-09", 4000);
        chooseFamilyOption(0);
        numberSearch(QStringLiteral("7"));
        QCOMPARE(window().Edit1->text(), QStringLiteral("3,000"));
        window().RxCB->item(1)->setCheckState(Qt::Unchecked);
        // BitBtn1 sums again over the members still checked, so only member 7's 1000 remains.
        window().BitBtn1->click();
        QCOMPARE(window().Edit1->text(), QStringLiteral("1,000"));
        // No family member checked: nobody's offerings.
        window().RxCB->item(0)->setCheckState(Qt::Unchecked);
        window().BitBtn1->click();
        QVERIFY(window().Edit1->text().isEmpty());
        QCOMPARE(window().AdvStringGrid1->rowCount(), 0);
    }

    // With the family excluded, BitBtn1 sums for whatever number Edit4 holds, here 20, giving
    // 4,000. No new search runs, so the family list stays as it was.
    void excludingTheFamilyUsesTheNumberBox()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        person(8, QStringLiteral("이영희"), QStringLiteral("F1"));
        person(20, QStringLiteral("남남"), QStringLiteral("F2"));
        give(7, "2024-01-07", 1000);
        give(8, "2024-01-08", 2000);
        give(20, "2024-04-09", 4000);
        numberSearch(QStringLiteral("7"));
        QCOMPARE(window().Edit1->text(), QStringLiteral("1,000"));
        window().Edit4->setText(QStringLiteral("20"));
        window().BitBtn1->click();
        QCOMPARE(window().Edit1->text(), QStringLiteral("4,000"));
        QCOMPARE(familyTexts().size(), 2);  // the list is left as it was
    }

    // An empty family code groups nobody. Member 8 is not listed, and member 7 gave nothing, so
    // the total is empty.
    void memberWithoutFamilyCodeStandsAlone()
    {
        person(7, QStringLiteral("홍길동"), {});
        person(8, QStringLiteral("이영희"), {});
        give(8, "2024-01-08", 2000);
        chooseFamilyOption(0);
        numberSearch(QStringLiteral("7"));
        QCOMPARE(familyTexts(), QStringList{QStringLiteral("7 홍길동")});
        QVERIFY(window().Edit1->text().isEmpty());
    }

    // Member 7 gave only in 2023, so the 2024 total is empty. The down button lowers the year to
    // 2023, and BitBtn1 then finds the 500.
    void yearBoxStepsAndChangesTheTotals()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        give(7, "2023-07-01", 500);
        numberSearch(QStringLiteral("7"));
        QVERIFY(window().Edit1->text().isEmpty());
        WindowDriver::child<QToolButton>(&window(), "UpDown1Down")->click();
        QCOMPARE(window().year(), 2023);
        window().BitBtn1->click();
        QCOMPARE(window().Edit1->text(), QStringLiteral("500"));
        window().Edit3->setText(QStringLiteral("2049"));
        // Three clicks up from 2049 end at 2050, not 2052, so the up button stops at 2050.
        for (int i = 0; i < 3; ++i) WindowDriver::child<QToolButton>(&window(), "UpDown1Up")->click();
        QCOMPARE(window().year(), 2050);
    }

    void nameSearchUsesThePickList()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"), QStringLiteral("주소 칠"));
        person(8, QStringLiteral("홍길순"), QStringLiteral("F2"), QStringLiteral("주소 팔"));
        person(9, QStringLiteral("김철수"), QStringLiteral("F3"));
        give(8, "2024-08-15", 2500);
        // The members are added after the context was made, so the member cache is reloaded before
        // any name search.
        t->dm().LoadMemberCache();

        // With no match the search warns, and Edit13 takes the typed text.
        window().Edit6->setText(QStringLiteral("박"));
        window().SpeedButton3->click();
        QCOMPARE(t->messages->last(), QStringLiteral("검색한 성도가 존재하지 않습니다."));
        QCOMPARE(window().Edit13->text(), QStringLiteral("박"));

        // "(" must not be taken for a pattern.
        t->messages->clear();
        window().Edit6->setText(QStringLiteral("홍("));
        window().SpeedButton3->click();
        QCOMPARE(t->messages->last(), QStringLiteral("검색한 성도가 존재하지 않습니다."));

        // "홍길" matches two members. Row 1 of the pick list is member 8, whose number, name,
        // address and 2,500 total fill the window.
        window().Edit6->setText(QStringLiteral("홍길"));
        int listed = 0;
        auto seen = WindowDriver::whenModal<TSearchedList1>([&](TSearchedList1* list) {
            listed = list->dataGrid()->model()->rowCount();
            list->dataGrid()->setCurrentIndex(list->dataGrid()->model()->index(1, 0));
            list->accept();
        });
        window().SpeedButton3->click();
        QVERIFY(*seen);
        QCOMPARE(listed, 2);
        QCOMPARE(window().Edit4->text(), QStringLiteral("8"));
        QCOMPARE(window().Edit6->text(), QStringLiteral("홍길순"));
        QCOMPARE(window().Edit13->text(), QStringLiteral("홍길"));
        QCOMPARE(window().Edit2->text(), QStringLiteral("주소 팔"));
        QCOMPARE(window().Edit1->text(), QStringLiteral("2,500"));
        QVERIFY(window().BitBtn1->isEnabled());
        // No second address is known: "사용" keeps the address.
        window().Button1->click();
        QCOMPARE(window().Edit2->text(), QStringLiteral("주소 팔"));
    }

    void excelTitleAndMonths()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        give(7, "2024-02-01", 1234);
        numberSearch(QStringLiteral("7"));
        // The name box is edited after the search. The workbook title must use the edited text,
        // not the stored name.
        window().Edit6->setText(QStringLiteral("홍길동(수정)"));
        window().BitBtn2->click();
        // The workbook is handed to the platform layer to open, and the test reads that file back.
        QCOMPARE(t->platform->opened.size(), 1);
        const QList<QStringList> rows = readWorkbook(t->platform->opened.first());
        QVERIFY(rows.size() >= 14);
        bool titled = false, february = false;
        for (const QStringList& r : rows) {
            if (r.contains(QStringLiteral("기부금명세서(7 | 홍길동(수정))"))) titled = true;
            if (r.contains(QStringLiteral("2 월")) && r.contains(QStringLiteral("1,234"))) february = true;
        }
        QVERIFY(titled);
        QVERIFY(february);
        // The month's sum is a number showing the grid's text.
        bool numeric = false;
        // The February row's amount cell must be a number that also carries the grid's text.
        for (const QList<WorkbookCell>& r : readWorkbookCells(t->platform->opened.first()))
            if (r.value(1).text == QStringLiteral("2 월")) numeric = r.value(2).number && r.value(2).text == "1,234";
        QVERIFY(numeric);
    }

    // Won sums with a fraction: the grid and the total box round them, the
    // workbook holds them exactly, so that its sum is the window's total.
    void excelHoldsTheExactMonthSums()
    {
        // The fractions are chosen so that rounding shows: 12345.5 displays as 12,346, 0.4 rounds
        // to an empty March, and the total 24691.4 displays as 24,691.
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        give(7, "2024-02-01", 12345.5);
        give(7, "2024-03-01", 0.4);
        give(7, "2024-04-01", 12345.5);
        numberSearch(QStringLiteral("7"));
        QCOMPARE(amountColumn().mid(1, 3), (QStringList{"12,346", "", "12,346"}));
        QCOMPARE(window().Edit1->text(), QStringLiteral("24,691"));
        window().BitBtn2->click();
        QCOMPARE(t->platform->opened.size(), 1);
        const QString book = t->platform->opened.first();
        const QList<QStringList> shown = readWorkbook(book);  // "#SHEET", the title, the headings, the months
        // Row 4 is February, after the sheet marker, the title, the headings and January. March's
        // 0.4 shows as empty text there too.
        QCOMPARE(shown.value(4).value(2), QStringLiteral("12,346"));
        QCOMPARE(shown.value(5).value(2), QString());
        // The column yields only numeric cells, so exactly the three months with gifts appear.
        // They appear with their exact amounts, and their sum formats to the window's total.
        const QList<double> stored = workbookColumnNumbers(book, 2);
        QCOMPARE(stored, (QList<double>{12345.5, 0.4, 12345.5}));
        QCOMPARE(std::accumulate(stored.begin(), stored.end(), 0.0), 24691.4);
        QCOMPARE(Formats::gridAmount(24691.4, false), window().Edit1->text());
    }

    // BitBtn4 and BitBtn5 print different forms depending on the mode: in won mode the certificate
    // and the official receipt, in dollar mode the bilingual and the English letters.
    // BitBtnCurrentForm prints the current official form.
    void printedForms_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("expected");  // texts on the page, blanks ignored
        QTest::newRow("certificate") << false << "BitBtn4"
                                     << QStringList{"기부금납입증명서", "홍길동", "서울시종로구5", "900101", "1,234원",
                                                    "2024년1월1일~2024년12월31일", "2024년5월12일",
                                                    "대한예수교장로회사랑교회", "담임목사:김목사(인)",
                                                    "교회주소:서울시중구1", "대한예수교장로회유지재단에"};
        QTest::newRow("official receipt") << false << "BitBtn5"
                                          << QStringList{"기부금영수증", "[별지제45호의2서식]", "홍길동", "900101",
                                                         "서울시종로구5", "사랑교회", "123-45-67890",
                                                         "종교단체기부금", "2024-01-01~12-31", "1,234",
                                                         "대한예수교장로회사랑교회담임목사:김목사",
                                                         "위와같이기부금을기부받았음을증명합니다.",
                                                         "우리사주조합기부금,코드42", "210㎜×297㎜"};
        QTest::newRow("current form") << false << "BitBtnCurrentForm"
                                      << QStringList{"■소득세법시행규칙[별지제45호의2서식]", "기부금영수증", "일련번호",
                                                     "2024-000007", "홍길동", "900101-1234567", "서울시종로구5",
                                                     "사랑교회", "123-45-67890", "종교단체",
                                                     "41금전2024-02주일헌금1,234", "합계1,234",
                                                     "기부하였음을증명하여주시기바랍니다.",
                                                     "위와같이기부금을기부받았음을증명합니다.",
                                                     "기부금수령인대한예수교장로회사랑교회담임목사김목사(서명또는인)"};
        QTest::newRow("bilingual letter") << true << "BitBtn4"
                                          << QStringList{"주님의이름으로문안드립니다.", "DearJohnHong",
                                                         "FederalTaxID:123-45-67890", "(Offering ID)",
                                                         "FORTHEYEAROF2024WAS$1,234.5[GrandTotal]", "(1/1/2024-12/31/2024)",
                                                         "Treasurer,김목사"};
        QTest::newRow("English letter") << true << "BitBtn5"
                                        << QStringList{"DearJohnHong", "Forthecalendaryearof2024,ourrecords",
                                                       "OfferingID900101", "ContributorJohnHong",
                                                       "WAS$1,234.5[GrandTotal]", "Treasurer,김목사"};
    }
    void printedForms()
    {
        QFETCH(bool, dollar);
        QFETCH(QString, button);
        QFETCH(QStringList, expected);
        // The mode is set before window() first runs inside numberSearch, so the window opens in
        // that mode.
        t->ctx->session.DollarMode = dollar;
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"), QStringLiteral("서울시 종로구 5"));
        give(7, "2024-02-01", dollar ? 1234.5 : 1234);
        numberSearch(QStringLiteral("7"));
        QCOMPARE(window().Edit1->text(), dollar ? QStringLiteral("1,234.5") : QStringLiteral("1,234"));
        // Fills the offering number, the resident number, the tax ID and the name for the letters,
        // all of which the expected texts include.
        window().Edit5->setText(QStringLiteral("900101"));
        window().EditResidentNumber->setText(QStringLiteral("900101-1234567"));
        window().Edit12->setText(QStringLiteral("123-45-67890"));
        window().Edit13->setText(QStringLiteral("John Hong"));
        // The row's data tag names the PDF file.
        const QString pdf = previewPdf(button.toLatin1().constData(), QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(!pdf.isEmpty());
        pagePicture(pdf, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        const QString text = squeezed(pdfText(pdf));
        // A missing text fails the test and reports which expected text it was.
        for (const QString& e : expected) QVERIFY2(text.contains(squeezed(e)), qPrintable(e));
    }

    // Every text of every form stays inside its box and the printable width,
    // with long values too; checked from the PDF.
    void receiptTextsStayInTheirBoxes_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<bool>("longValues");
        // Forms 3 and 4 are the dollar letters and the rest use won. Each form runs with short and
        // long values, ten rows in all.
        const std::pair<int, bool> forms[] = {{1, false}, {2, false}, {3, true}, {4, true}, {5, false}};
        for (const auto& [form, dollar] : forms)
            for (bool longValues : {false, true})
                QTest::addRow("form %d, %s values", form, longValues ? "long" : "short") << form << dollar << longValues;
    }
    void receiptTextsStayInTheirBoxes()
    {
        QFETCH(int, form);
        QFETCH(bool, dollar);
        QFETCH(bool, longValues);
        // The layout is filled directly, without the window, so only the form's own layout is
        // tested.
        const auto layout = receiptForm(form);
        const ReceiptFields f = receiptFields(longValues, dollar);
        layout->fill(f);
        const QString pdf = dir.filePath(QStringLiteral("receipt%1-%2.pdf").arg(form).arg(longValues));
        // Renders the filled form to the PDF and returns one line for each text found outside its
        // box or the printable width.
        const QStringList faults = misplacedTexts(layout->renderer(), pdf);
        pagePicture(pdf, QStringLiteral("receipt%1-%2").arg(form).arg(longValues ? "long" : "short"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // Long values are printed smaller or wrapped, never cut. (Read in the
        // order the page draws its texts: a value wrapped beside another column
        // keeps its lines together.)
        QProcess reader;
        // -raw keeps the order in which the page draws its texts, and the wait allows up to 60
        // seconds.
        reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished(60000));
        const QString text = squeezed(QString::fromUtf8(reader.readAllStandardOutput()));
        // The dollar letters print the letter name and the won forms print the member's name. Each
        // must appear whole.
        for (const QString& value : {f.category + f.churchName, dollar ? f.letterName : f.name, f.churchAddress, f.signer})
            QVERIFY2(text.contains(squeezed(value)), qPrintable(value));
        // U+2026 is the ellipsis character. Its absence shows that no value was shortened.
        QVERIFY(!text.contains(QChar(0x2026)));
    }

    // The fixed texts of the forms fit at the size the form gives them: the
    // certification text at 12 points, the nine types and codes at 10.
    void fixedTextsFitAtTheirOwnSize()
    {
        // Only unnamed labels with text count as fixed texts, and a named element is skipped. Each
        // line of a label is measured on its own unless the label wraps, with 0.01 mm of
        // tolerance.
        int certification = 0, types = 0;
        QStringList tooWide;
        for (int form = 1; form <= 5; ++form) {
            const auto layout = receiptForm(form);
            const bool oldForm = form <= 4;
            for (const ReportBand* band : {&layout->layout().title, &layout->layout().pageFooter})
                for (const ReportElement& e : band->elements) {
                    if (e.kind != ReportElementKind::Label || !e.name.isEmpty() || e.text.isEmpty()) continue;
                    for (const QString& line : e.text.split(u'\n')) {
                        ReportElement one = e;
                        one.text = line;
                        if (!e.wordWrap && printedWidthMm(one) > e.rect.width() + 0.01)
                            tooWide << QStringLiteral("form %1: '%2' %3 mm in %4 mm")
                                           .arg(form)
                                           .arg(line)
                                           .arg(printedWidthMm(one), 0, 'f', 1)
                                           .arg(e.rect.width(), 0, 'f', 1);
                    }
                    // A right edge beyond 190 mm is reported as past the page.
                    if (e.rect.right() > 190.01) tooWide << QStringLiteral("form %1: '%2' past the page").arg(form).arg(e.text);
                    // Only forms 1 to 4 are checked for font sizes. Across them, four
                    // certification texts must be at 12 points and nine type and code texts at 10.
                    if (!oldForm) continue;
                    if (e.text.contains(QStringLiteral("위의 사람은")) || e.text.contains(QStringLiteral("법인세법")) ||
                        e.text.contains(QStringLiteral("유지재단에"))) {
                        QCOMPARE(e.font.pointSize, 12.0);
                        ++certification;
                    }
                    if (e.text.contains(QStringLiteral(", 코드 ")) || e.text.contains(QStringLiteral("기타기부금 코드"))) {
                        QCOMPARE(e.font.pointSize, 10.0);
                        ++types;
                    }
                }
        }
        QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(u'\n')));
        QCOMPARE(certification, 4);
        QCOMPARE(types, 9);
    }

    void formsFitOnePage()
    {
        // The five forms are children of owner and are deleted with it. Each must render to
        // exactly one page.
        QObject owner;
        const std::vector<TReceiptLayout*> forms{new TFrmPrintDetailReport(&owner), new TFrmPrintDetailReport2(&owner),
                                                 new TFrmPrintDetailReport3(&owner), new TFrmPrintDetailReport4(&owner),
                                                 new TFrmPrintDetailReport5(&owner)};
        for (TReceiptLayout* f : forms) QCOMPARE(f->renderer().pageCount(), 1);
    }

    // The resident number prints on the current form of one receipt and is
    // kept nowhere: not in the form made at start, not in the settings file
    // or the log, not for the next member.
    void residentNumberIsNeverKept()
    {
        // The resident number prints on the current form only. It must not appear on the official
        // receipt or in any title element of the window's forms, and a new member search clears
        // the box.
        const QString resident = QStringLiteral("850505-2345678");
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        person(8, QStringLiteral("이영희"), QStringLiteral("F2"));
        give(7, "2024-02-01", 1000);
        numberSearch(QStringLiteral("7"));
        window().EditResidentNumber->setText(resident);
        const QString pdf = previewPdf("BitBtnCurrentForm", QStringLiteral("resident"));
        QVERIFY(pdfText(pdf).contains(resident));
        const QString other = previewPdf("BitBtn5", QStringLiteral("resident-official"));
        QVERIFY(!pdfText(other).contains(resident));
        for (TReceiptLayout* form : window().findChildren<TReceiptLayout*>())
            for (const ReportElement& e : form->layout().title.elements) QVERIFY(!e.text.contains(resident));
        numberSearch(QStringLiteral("8"));
        QVERIFY(window().EditResidentNumber->text().isEmpty());
        window().EditResidentNumber->setText(resident);
        // The number is typed again before closing. The settings file is then searched for the
        // digits after the dash, the Log table is checked too, and a new window must open with the
        // box empty.
        closeWindow();
        QFile settings(t->ctx->settings.path());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromUtf8(settings.readAll()).contains(QStringLiteral("2345678")));
        QCOMPARE(TestDatabase::instance().scalar(QStringLiteral("select count(*) from Log where logdetail like '%2345678%'")).toInt(), 0);
        QVERIFY(window().EditResidentNumber->text().isEmpty());
    }

    // A member without gifts gets no grid rows and an empty total, yet the buttons are enabled.
    // The certificate then prints the name but no amount, and the 원 unit is missing as well.
    void noOfferingsPrintsAnEmptyAmount()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        numberSearch(QStringLiteral("7"));
        QCOMPARE(window().AdvStringGrid1->rowCount(), 0);
        QVERIFY(window().Edit1->text().isEmpty());
        QVERIFY(window().BitBtn4->isEnabled());
        const QString pdf = previewPdf("BitBtn4", QStringLiteral("empty"));
        QVERIFY(!pdf.isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("홍길동")));
        QVERIFY(!text.contains(QStringLiteral("원")));
    }

    void databaseErrorKeepsTheTotals()
    {
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        give(7, "2024-02-01", 1000);
        numberSearch(QStringLiteral("7"));
        // Renaming the table makes the 2023 sum fail.
        TestDatabase::instance().exec(QStringLiteral("rename table CONTRIBUTION to CONTRIBUTION_gone"));
        window().Edit3->setText(QStringLiteral("2023"));
        window().BitBtn1->click();
        // The table is renamed back right after the click, so the following tests find it even if
        // a check below fails.
        TestDatabase::instance().exec(QStringLiteral("rename table CONTRIBUTION_gone to CONTRIBUTION"));
        // The failure shows exactly one error message, and the grid and total keep their 2024
        // values.
        QCOMPARE(t->messages->shown.size(), 1);
        QCOMPARE(t->messages->shown.first().icon, MsgIcon::Error);
        QCOMPARE(window().Edit1->text(), QStringLiteral("1,000"));
        QCOMPARE(window().AdvStringGrid1->rowCount(), 12);
        QVERIFY(window().BitBtn4->isEnabled());
    }

    void openedFromTheMainWindow()
    {
        TCash_Input main(**t);
        // Creates the forms that are made at start, which the window then uses instead of making
        // its own.
        createLongLivedObjects(**t, main, [](int) {});
        // The loop covers a single caption.
        for (const char* caption : {"기부금납입증명서"}) {
            QVERIFY(main.menuAction(QString::fromUtf8(caption)) && main.menuAction(QString::fromUtf8(caption))->isEnabled());
            QVERIFY(main.navAction(QString::fromUtf8(caption)) && main.navAction(QString::fromUtf8(caption))->isEnabled());
        }
        main.menuAction(QStringLiteral("기부금납입증명서"))->trigger();
        QPointer<QWidget> first = main.screenInstance(QStringLiteral("TFrmPrintDetail"));
        QVERIFY(qobject_cast<TFrmPrintDetail*>(first.data()));
        QVERIFY(first->isVisible());
        QVERIFY(!first->isModal());
        QVERIFY(first->findChildren<TReceiptLayout*>().isEmpty());  // the forms made at start serve
        // A second trigger, from the navigation bar, brings up the same window instead of a new
        // one.
        main.navAction(QStringLiteral("기부금납입증명서"))->trigger();
        QCOMPARE(main.screenInstance(QStringLiteral("TFrmPrintDetail")), first.data());
        static_cast<TFrmPrintDetail*>(first.data())->Edit12->setText(QStringLiteral("999-99"));
        // Closing with BitBtn3 saves the edited tax ID and destroys the window. The next menu
        // trigger builds a new window that reads the saved tax ID.
        WindowDriver::click(first, "BitBtn3");
        QTRY_VERIFY(first.isNull());
        QCOMPARE(t->ctx->settings.ReadSetting("SetPrint", "BizNum", "x"), QStringLiteral("999-99"));
        main.menuAction(QStringLiteral("기부금납입증명서"))->trigger();
        auto* again = qobject_cast<TFrmPrintDetail*>(main.screenInstance(QStringLiteral("TFrmPrintDetail")));
        QVERIFY(again);
        QCOMPARE(again->Edit12->text(), QStringLiteral("999-99"));
        again->close();
    }

    void formsMadeAtStartAreUsed()
    {
        QWidget owner;
        // Four forms are made under owner, and the window made with owner as its parent must fill
        // made, not a form of its own.
        auto* made = new TFrmPrintDetailReport(&owner);
        new TFrmPrintDetailReport2(&owner);
        new TFrmPrintDetailReport3(&owner);
        new TFrmPrintDetailReport4(&owner);
        person(7, QStringLiteral("홍길동"), QStringLiteral("F1"));
        give(7, "2024-02-01", 1000);
        {
            TFrmPrintDetail win(**t, &owner);
            win.show();
            win.Edit4->setText(QStringLiteral("7"));
            win.SpeedButton5->click();
            // The preview runs modally, and the handler only records that it came up.
            auto seen = WindowDriver::whenModal<QPrintPreviewDialog>([](QPrintPreviewDialog*) {});
            win.BitBtn4->click();
            QVERIFY(*seen);
            win.close();
        }
        bool filled = false;
        // The Amount element of the form made at start holds the member's 1,000 with its unit,
        // which proves that form was the one filled.
        for (const ReportElement& e : made->layout().title.elements)
            if (e.name == QStringLiteral("Amount") && e.text == QStringLiteral("1,000 원")) filled = true;
        QVERIFY(filled);
    }
};

QTEST_MAIN(TestDonationReceipt)
#include "tst_donationreceipt.moc"
