#include "prints/UnitPrintDetailReport.h"

#include "data/AppContext.h"
#include "prints/ReceiptLayoutKit.h"
#include "report/ReportPreview.h"

using namespace ReceiptLayoutKit;

namespace {

// ---- certificate (form 1, won) ----

void certificateTable(ReportBand& t)
{
    const double rowH = 10.8;
    const QString captions[] = {QStringLiteral("성   명"), QStringLiteral("주   소"), QStringLiteral("생년월일")};
    const QString names[] = {QStringLiteral("MemberName"), QStringLiteral("MemberAddress"),
                             QStringLiteral("OfferingNumber")};
    for (int r = 0; r < 3; ++r) {
        const double y = 21 + r * rowH;
        captionCell(t, {0, y, 42, rowH}, captions[r], kDotum, 12, true);
        valueCell(t, {42, y, kWidth - 42, rowH}, names[r], kDotum, 12, r == 0);
    }
}

void certificateText(ReportBand& t)
{
    t.box({0, 53, kWidth, 48}).framed();
    const QString lines[] = {
        QStringLiteral("위의 사람은 아래 표시 기부금액을 “종교의 보급 및 기타 교화를 목적으로 설립하여 "),
        QStringLiteral("주무관청에 등록된 단체”(법인세법시행령 제36조 제1항 제1호의 마)인 재단법인 "),
        QString(20, u' ') + QStringLiteral("유지재단에 소속된 아래 표시된 교회에 기부하였으므로 소득세법 제34조 "),
        QStringLiteral("제1항과 동법 시행령 제 80조 제1호, 법인세법 제24조 제1항의 규정에 의거 증명합니다."),
    };
    // Each line is followed by an empty one.
    for (int i = 0; i < 4; ++i) text(t, {1, 55 + i * 11.5, kWidth - 2, 6}, lines[i], kGulimChe, 12);
    // The category stands over the blanks that open the third line.
    value(t, {1, 55 + 2 * 11.5, 41, 6}, QStringLiteral("Category"), kDotum, 11, true).alignRight();
}

void certificateRows(ReportBand& t)
{
    t.box({0, 101.6, kWidth, 10.4}).framed();
    text(t, {0, 101.6, kWidth, 10.4}, QStringLiteral("-     아     래     -"), kDotum, 12, true).alignCentre().alignMiddle();

    // Three rows from 112 to 162, then the church address row up to 195.5.
    const double rowH = 50.0 / 3;
    const auto row = [&](double y, const QString& caption, double h) {
        captionCell(t, {0, y, 42, h}, caption, kDotum, 12, true);
        t.box({42, y, kWidth - 42, h}).framed();
    };
    row(112, QStringLiteral("기  부  금(헌금) : "), rowH);
    value(t, {45, 112, 140, rowH}, QStringLiteral("Amount"), kDotum, 12, true).alignMiddle();

    const double y2 = 112 + rowH;
    row(y2, QStringLiteral("기부일자 (기간) : "), rowH);
    value(t, {45, y2, 22, rowH}, QStringLiteral("YearNyeon"), kDotum, 12, true).alignMiddle();
    text(t, {67, y2, 25, rowH}, QStringLiteral("1월 1일 ~"), kDotum, 12, true).alignMiddle();
    value(t, {93, y2, 22, rowH}, QStringLiteral("YearNyeon"), kDotum, 12, true).alignMiddle();
    text(t, {115, y2, 30, rowH}, QStringLiteral("12월 31일"), kDotum, 12, true).alignMiddle();

    const double y3 = y2 + rowH;
    row(y3, QStringLiteral("기준일자 : "), rowH);
    value(t, {45, y3, 140, rowH}, QStringLiteral("IssueDate"), kDotum, 12, true).alignMiddle();

    t.box({0, 162, kWidth, 17}).framed();
    row(179, QStringLiteral("교회주소 : "), 16.5);
    value(t, {45, 179, 142, 16.5}, QStringLiteral("ChurchAddress"), kDotum, 12, true).alignMiddle().wrapped();

    t.box({0, 195.5, kWidth, 16.5}).framed();
    value(t, {0, 195.5, kWidth, 16.5}, QStringLiteral("ChurchTitle"), kDotum, 14, true).alignCentre().alignMiddle();
    t.box({0, 212, 42, 17}).framed();
    t.box({42, 212, kWidth - 42, 17}).framed();

    t.box({0, 229, kWidth, 17}).framed();
    text(t, {65, 229, 38, 17}, QStringLiteral("담임목사 :"), kDotum, 14, true).alignMiddle();
    value(t, {104, 229, 37, 17}, QStringLiteral("Signer"), kDotum, 14, true).alignMiddle();
    text(t, {142, 229, 20, 17}, QStringLiteral("(인)"), kDotum, 14, true).alignMiddle();
    t.box({0, 246, kWidth, 19}).framed();
}

// ---- official receipt (form 2, won) ----

const QString kBasisLetters[] = {QStringLiteral("가."), QStringLiteral("나."), QStringLiteral("다."),
                                 QStringLiteral("라."), QStringLiteral("마."), QStringLiteral("바."),
                                 QStringLiteral("사."), QStringLiteral("아."), QStringLiteral("자.")};
const QString kBasisTexts[] = {
    QStringLiteral("「소득세법」 제34조제2항에 따른 기부금"),
    QStringLiteral("「조세특례제한법」 제76조에 따른 기부금"),
    QStringLiteral("「조세특례제한법」 제73조제1항제1호에 따른 기부금"),
    QStringLiteral("「조세특례제한법」 제73조제1항(제1호 및 제15호 제외)에 따른 기부금"),
    QStringLiteral("「조세특례제한법」 제73조제1항제15호에 따른 공익법인신탁기부금"),
    QStringLiteral("「소득세법」 제34조제1항(종교단체 기부금 제외)에 따른 기부금"),
    QStringLiteral("「소득세법」 제34조제1항에 따른 기부금 중 종교단체기부금"),
    QStringLiteral("「조세특례제한법」 제88조의4에 따른 기부금"),
    QStringLiteral("기타 기부금"),
};
const QString kBasisTypes[] = {
    QStringLiteral("법정기부금, 코드 10"),      QStringLiteral("조특법 76, 코드 20"),
    QStringLiteral("진흥기금출연, 코드 21"),    QStringLiteral("조특법 73, 코드 30"),
    QStringLiteral("조특법 73, 코드 31"),       QStringLiteral("지정기부금, 코드 40"),
    QStringLiteral("종교단체기부금, 코드 41"),  QStringLiteral("우리사주조합기부금, 코드 42"),
    QStringLiteral("기타기부금 코드 50"),
};

// Column edges of the two-row party tables: caption | value | caption | value.
constexpr double kPartyCols[] = {0, 42, 83, 114, kWidth};

// One party row: the first caption, a value, and optionally a second caption
// (two lines in 8 point) with its value; without it the value runs across.
void partyRow(ReportBand& t, double y, double h, const QString& caption, const QString& valueName,
              const QString& secondCaption = {}, const QString& secondSub = {}, const QString& secondValue = {},
              bool centredValue = false)
{
    captionCell(t, {kPartyCols[0], y, kPartyCols[1], h}, caption, kBatang, 10);
    if (secondCaption.isEmpty()) {
        valueCell(t, {kPartyCols[1], y, kWidth - kPartyCols[1], h}, valueName, kBatang, 10);
        return;
    }
    auto& first = valueCell(t, {kPartyCols[1], y, kPartyCols[2] - kPartyCols[1], h}, valueName, kBatang,
                            centredValue ? 9 : 10);
    if (centredValue) first.alignCentre();
    if (valueName.isEmpty()) first.shown(false);
    t.box({kPartyCols[2], y, kPartyCols[3] - kPartyCols[2], h}).framed();
    const QString stacked = secondSub.isEmpty() ? secondCaption : secondCaption + u'\n' + secondSub;
    text(t, {kPartyCols[2], y, kPartyCols[3] - kPartyCols[2], h}, stacked, kBatang, 8).alignCentre().alignMiddle();
    auto& second = valueCell(t, {kPartyCols[3], y, kWidth - kPartyCols[3], h}, secondValue, kBatang, 10);
    if (secondValue.isEmpty()) second.shown(false);
}

void receiptParties(ReportBand& t)
{
    text(t, {0, 0, 120, 5}, QStringLiteral("[별지 제45호의2서식]<개정 2008.4.29>"), kGulim, 10);
    t.box({0, 5, kWidth, 261}).framed();
    text(t, {0, 9, kWidth, 7}, QStringLiteral("기부금 영수증"), QStringLiteral("HY신명조"), 14, true).alignCentre();
    t.line({0, 16}, {kWidth, 16});

    text(t, {2, 17, 100, 5}, QStringLiteral("1. 기부자"), kBatang, 10, true).alignMiddle();
    partyRow(t, 22, 8, QStringLiteral("성       명"), QStringLiteral("MemberName"), QStringLiteral("생년월일"),
             QStringLiteral("(사업자등록번호)"), QStringLiteral("OfferingNumber"));
    partyRow(t, 30, 7, QStringLiteral("주       소"), QStringLiteral("MemberAddress"));

    text(t, {2, 37, 100, 5}, QStringLiteral("2. 기부금 단체"), kBatang, 10, true).alignMiddle();
    partyRow(t, 42, 8, QStringLiteral("단   체  명"), QStringLiteral("ChurchName"), QStringLiteral("주민등록번호"),
             QStringLiteral("(사업자등록번호)"), QStringLiteral("TaxId"), true);
    partyRow(t, 50, 8, QStringLiteral("소  재   지"), QStringLiteral("ChurchAddress"));

    text(t, {2, 58.5, 120, 5}, QStringLiteral("3. 기부금 모집처(언론기관 등)"), kBatang, 10, true).alignMiddle();
    partyRow(t, 63.5, 7.5, QStringLiteral("단   체  명"), {}, QStringLiteral("사업자등록번호"));
    partyRow(t, 71, 7.5, QStringLiteral("소  재   지"), {});
}

void receiptContents(ReportBand& t)
{
    const double y = 80.5;
    text(t, {2, y, 30, 5}, QStringLiteral("4. 기부내용"), kBatang, 10, true).alignMiddle();
    text(t, {42, y, 32, 5}, QStringLiteral("기부일자 (기간) : "), kBatang, 10).alignMiddle();
    value(t, {74, y, 14, 5}, QStringLiteral("YearNyeon"), kBatang, 10).alignMiddle();
    text(t, {88, y, 18, 5}, QStringLiteral("1월 1일 ~"), kBatang, 10).alignMiddle();
    value(t, {106, y, 14, 5}, QStringLiteral("YearNyeon"), kBatang, 10).alignMiddle();
    text(t, {120, y, 22, 5}, QStringLiteral("12월 31일"), kBatang, 10).alignMiddle();

    // The five columns of the form, fitted to the printable width.
    const double cols[] = {0, 34, 68, 102, 159, kWidth};
    const QString heads[] = {QStringLiteral("유     형"), QStringLiteral("코     드"), QStringLiteral("년     월"),
                             QStringLiteral("내     용"), QStringLiteral("금     액")};
    const double rowH = 7.9, top = 86;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
            const QRectF cell{cols[c], top + r * rowH, cols[c + 1] - cols[c], rowH};
            if (r == 0) captionCell(t, cell, heads[c], kBatang, 10);
            else t.box(cell).framed();
        }
    const double y1 = top + rowH;
    text(t, {cols[0], y1, 34, rowH}, QStringLiteral("종교단체기부금"), kBatang, 10).alignCentre().alignMiddle();
    text(t, {cols[1], y1, 34, rowH}, QStringLiteral("41"), kBatang, 10).alignCentre().alignMiddle();
    value(t, {cols[2], y1, 34, rowH}, QStringLiteral("YearSpan"), kBatang, 9).alignCentre().alignMiddle();
    value(t, {cols[4], y1, cols[5] - cols[4] - 2, rowH}, QStringLiteral("Amount"), kBatang, 10)
        .alignRight().alignMiddle();
}

void receiptSignatures(ReportBand& t)
{
    const double w = kWidth - 4;
    text(t, {2, 144, w, 5},
         QStringLiteral("    「소득세법」 제34조, 「조세특례제한법」 제73조, 제76조 및 제88조의4에 따른 기부금을 위와 같이 "),
         kGulimChe, 10);
    text(t, {2, 149, w, 5}, QStringLiteral("기부하였음을 증명하여 주시기 바랍니다."), kGulimChe, 10);
    value(t, {65, 155, 60, 5}, QStringLiteral("IssueDate"), kGulimChe, 10);
    text(t, {84, 161, 15, 5}, QStringLiteral("신청인"), kGulimChe, 10);
    value(t, {100, 161, 44, 5}, QStringLiteral("MemberName"), kGulimChe, 10).alignRight();
    text(t, {145, 161, 40, 5}, QStringLiteral("(서명 또는 인)"), kGulimChe, 10);
    t.line({0, 168}, {kWidth, 168});

    text(t, {2, 172, w, 5}, QStringLiteral("     위와 같이 기부금을 기부받았음을 증명합니다."), kGulimChe, 10);
    value(t, {65, 179.5, 60, 5}, QStringLiteral("IssueDate"), kGulimChe, 10);
    text(t, {42, 186, 24, 5}, QStringLiteral("기부금 수령인"), kGulimChe, 10);
    // Room for a second line above the rule: a long title wraps instead of shrinking.
    value(t, {65, 186, 49, 10}, QStringLiteral("ChurchTitle"), kDotum, 9).alignRight();
    text(t, {115.5, 186, 17, 5}, QStringLiteral("담임목사 :"), kDotum, 9);
    value(t, {130, 186, 16, 5}, QStringLiteral("Signer"), kDotum, 9).alignRight();
    text(t, {147, 186, 40, 5}, QStringLiteral("(서명 또는 인)"), kGulimChe, 10);
    t.line({0, 198}, {kWidth, 198});
}

void receiptInstructions(ReportBand& t)
{
    const double w = kWidth - 4, lineH = 4.5;
    text(t, {2, 202, w, lineH}, QStringLiteral("※ 작성방법"), kGulimChe, 10);
    text(t, {2, 202 + lineH, w, 2 * lineH},
         QStringLiteral("1. “3. 기부금 모집처(언론기관 등)”는 방송사, 신문사, 통신회사 등 기부금을 대신 접수하여 "
                        "기부금 단체에 전달하는 기관을 말합니다."),
         kGulimChe, 10)
        .wrapped();
    text(t, {2, 202 + 3 * lineH, w, lineH}, QStringLiteral("2. “4. 기부내용”란에 적는 유형ㆍ코드는 다음과 같습니다."),
         kGulimChe, 10);
    // Legal basis at the left, " : " and the type at one common column, placed
    // so that the longest basis and the longest type share one line.
    const double typeLeft = 130;
    for (int i = 0; i < 9; ++i) {
        const double y = 202 + (4 + i) * lineH;
        text(t, {2, y, typeLeft - 2, lineH}, QStringLiteral("  ") + kBasisLetters[i] + u' ' + kBasisTexts[i], kGulimChe,
             10);
        text(t, {typeLeft, y, kWidth - typeLeft, lineH}, QStringLiteral(" : ") + kBasisTypes[i], kGulimChe, 10);
    }
}

// ---- contribution letters (dollars) ----

struct LetterStyle {
    QString offeringCaption, contributorCaption;
    double valueX;  // where the values of the three header lines stand
};

void letterHeader(ReportBand& t, const LetterStyle& s)
{
    value(t, {0, 0, kWidth, 11}, QStringLiteral("ChurchTitle"), kNanum, 20, true).underlined();
    // Up to the tax number's line: a long address takes two lines there.
    value(t, {107, 12.6, kWidth - 107, 7.4}, QStringLiteral("ChurchAddress"), kMalgun, 12, true);
    text(t, {107, 20, 38, 6}, QStringLiteral("Federal Tax ID : "), kMalgun, 12, true);
    value(t, {145, 20, kWidth - 145, 6}, QStringLiteral("TaxId"), kMalgun, 12, true);

    text(t, {5, 37.7, s.valueX - 5, 6}, QStringLiteral("Report Date:"), kMalgun, 12, true);
    value(t, {s.valueX, 37.7, 90, 6}, QStringLiteral("IssueDate"), kMalgun, 12, true);
    text(t, {5, 49, s.valueX - 5, 6}, s.offeringCaption, kMalgun, 12, true);
    value(t, {s.valueX, 49, 90, 6}, QStringLiteral("OfferingNumber"), kMalgun, 12, true);
    text(t, {5, 60, s.valueX - 5, 6}, s.contributorCaption, kMalgun, 12, true);
    value(t, {s.valueX, 60, 90, 6}, QStringLiteral("LetterName"), kMalgun, 12, true);

    value(t, {14, 73, 120, 6}, QStringLiteral("LetterName"), kMalgun, 12, true);
    value(t, {14, 81, 150, 12}, QStringLiteral("MemberAddress"), kMalgun, 12, true).wrapped();
}

// The boxed total and the treasurer's signature; amountX is where the amount stands.
void letterTotalAndSignature(ReportBand& t, double amountX)
{
    t.box({0, 193, kWidth, 39}).framed();
    const double l1 = 197, l2 = 209, l3 = 221, h = 7;
    text(t, {5, l1, 66, h}, QStringLiteral("CONTRIBUTION REPORT FOR"), kNanum, 12, true);
    value(t, {71, l1, 45, h}, QStringLiteral("LetterName"), kNanum, 12, true);
    text(t, {116, l1, 15, h}, QStringLiteral("( 1/1/"), kNanum, 12, true);
    value(t, {131, l1, 11, h}, QStringLiteral("Year"), kNanum, 12, true);
    text(t, {142, l1, 20, h}, QStringLiteral("- 12/31/"), kNanum, 12, true);
    value(t, {162, l1, 26, h}, QStringLiteral("YearClose"), kNanum, 12, true);

    text(t, {5, l2, 120, h}, QStringLiteral("YOUR TOTAL CONTRIBUTION AMOUNT"), kNanum, 12, true);

    text(t, {5, l3, 45, h}, QStringLiteral("FOR THE YEAR OF"), kNanum, 12, true);
    value(t, {53, l3, 12, h}, QStringLiteral("Year"), kNanum, 12, true);
    text(t, {67, l3, 12, h}, QStringLiteral("WAS"), kNanum, 12, true);
    value(t, {amountX, l3, 145 - amountX, h}, QStringLiteral("Amount"), kNanum, 12, true);
    text(t, {150, l3, 38, h}, QStringLiteral("[Grand Total]"), kNanum, 12, true);

    // The blank signature line.
    t.line({103, 257}, {185, 257});
    text(t, {103, 260, 30, 7}, QStringLiteral("Treasurer,"), kDotum, 14, true);
    value(t, {134, 260, 54, 7}, QStringLiteral("Signer"), kMalgun, 12, true).alignMiddle();
}

const QString kNoGoods = QStringLiteral(
    "No goods or service were provided to you by church in connection with any contribution, or their value was "
    "insignificant or consisted entirely of intangible benefits.");
const QString kQuestions =
    QStringLiteral("Should you have any question or need for a detail report, please notify the church treasurer.");

}  // namespace

// ---- TReceiptLayout ----

TReceiptLayout::TReceiptLayout(QObject* parent) : QObject(parent) {}

void TReceiptLayout::startPage(const QString& documentName)
{
    m_layout.orientation = QPageLayout::Portrait;
    m_layout.margins = {10, 10, 10, 10};
    m_layout.documentName = documentName;
    m_layout.title.height = kPageBody;
    m_layout.pageFooter.height = kFooterHeight;
    value(m_layout.pageFooter, {0, 2, 140, 6}, QStringLiteral("ChurchTitle"), kMalgun, 10, true);
}

void fillReceiptLayout(ReportLayout& layout, const DonationReceipt::ReceiptFields& fields)
{
    const QHash<QString, QString> texts = DonationReceipt::receiptTexts(fields);
    for (ReportBand* band : {&layout.pageHeader, &layout.title, &layout.columnHeader, &layout.detail, &layout.summary,
                             &layout.pageFooter})
        for (ReportElement& e : band->elements)
            if (!e.name.isEmpty() && texts.contains(e.name)) e.text = texts.value(e.name);
}

void TReceiptLayout::fill(const DonationReceipt::ReceiptFields& fields) { fillReceiptLayout(m_layout, fields); }

ReportRenderer TReceiptLayout::renderer() const { return ReportRenderer(m_layout, ReportData()); }

void TReceiptLayout::preview(AppContext& ctx, const DonationReceipt::ReceiptFields& fields, QWidget* parent)
{
    fill(fields);
    ReportPreview preview(renderer(), parent, &ctx.platform(), &ctx.messages());
    preview.exec();
}

// ---- the four forms ----

TFrmPrintDetailReport::TFrmPrintDetailReport(QObject* parent) : TReceiptLayout(parent)
{
    setObjectName(QStringLiteral("FrmPrintDetailReport"));
    startPage(QStringLiteral("기부금납입증명서"));
    ReportBand& t = m_layout.title;
    centredUnderlinedTitle(t, {0, 6, kWidth, 12}, QStringLiteral("기 부 금 납 입 증 명 서"), kBatang, 20);
    certificateTable(t);
    certificateText(t);
    certificateRows(t);
}

TFrmPrintDetailReport2::TFrmPrintDetailReport2(QObject* parent) : TReceiptLayout(parent)
{
    setObjectName(QStringLiteral("FrmPrintDetailReport2"));
    startPage(QStringLiteral("기부금영수증"));
    text(m_layout.pageFooter, {100, 2, kWidth - 100, 6}, QStringLiteral("210㎜×297㎜"), kMalgun, 10).alignRight();
    ReportBand& t = m_layout.title;
    receiptParties(t);
    receiptContents(t);
    receiptSignatures(t);
    receiptInstructions(t);
}

TFrmPrintDetailReport3::TFrmPrintDetailReport3(QObject* parent) : TReceiptLayout(parent)
{
    setObjectName(QStringLiteral("FrmPrintDetailReport3"));
    startPage(QStringLiteral("Contribution Report"));
    ReportBand& t = m_layout.title;
    letterHeader(t, {QStringLiteral("Offering ID"), QStringLiteral("Contributor"), 36});

    const double lineH = 6, w = kWidth;
    text(t, {0, 100 + lineH, 14, lineH}, QStringLiteral("Dear "), kMalgun, 12);
    value(t, {13, 100 + lineH, 120, lineH}, QStringLiteral("LetterName"), kMalgun, 12);
    const double y = 100 + 3 * lineH;  // 118
    text(t, {0, y, 64, lineH}, QStringLiteral("For the calendar year of"), kMalgun, 12);
    value(t, {65, y, 12, lineH}, QStringLiteral("Year"), kMalgun, 12);
    text(t, {77, y, w - 77, lineH}, QStringLiteral(", our records indicate that you made the following CASH"), kMalgun,
         12);
    text(t, {0, y + lineH, w, lineH}, QStringLiteral("CONTRIBUTIONS."), kMalgun, 12);
    text(t, {0, y + 2 * lineH, w, lineH},
         QStringLiteral("You may use this report (as receipt from the church) for your income tax report."), kMalgun, 12)
        .wrapped();
    text(t, {0, y + 3 * lineH, w, 2 * lineH}, kQuestions, kMalgun, 12).wrapped();
    letterTotalAndSignature(t, 79);
}

TFrmPrintDetailReport4::TFrmPrintDetailReport4(QObject* parent) : TReceiptLayout(parent)
{
    setObjectName(QStringLiteral("FrmPrintDetailReport4"));
    startPage(QStringLiteral("Contribution Report"));
    ReportBand& t = m_layout.title;
    letterHeader(t, {QStringLiteral("헌금번호 (Offering ID)"), QStringLiteral("헌금자(Contributor)"), 62});

    const double lineH = 5.6, w = kWidth;
    const QString korean[] = {QStringLiteral("주님의 이름으로 문안드립니다."), {},
                              QStringLiteral("지난 한 해 동안 헌금하신 헌금내역 보고서입니다."),
                              QStringLiteral("이 헌금 보고서는 Income Tax 보고용으로 사용하실 수 있습니다."),
                              QStringLiteral("오차가 있거나 상세한 내역이 필요하신 경우, 교회 사무실로 연락주시기 바랍니다.")};
    for (int i = 0; i < 5; ++i)
        if (!korean[i].isEmpty()) text(t, {0, 100 + i * lineH, w, lineH}, korean[i], kMalgun, 12);
    const double dear = 100 + 6 * lineH;  // 133.6
    text(t, {0, dear, 14, lineH}, QStringLiteral("Dear "), kMalgun, 12);
    value(t, {13, dear, 120, lineH}, QStringLiteral("LetterName"), kMalgun, 12);
    // The English paragraphs wrap at the printable width.
    const QString english = QStringLiteral("For the last calendar year, our records indicate that you made the "
                                           "following CASH CONTRIBUTIONS.\n") +
                            kNoGoods + u'\n' +
                            QStringLiteral("You may use this report (as a receipt from the church) for your income "
                                           "tax report.\n") +
                            kQuestions;
    text(t, {0, dear + 2 * lineH, w, 192 - (dear + 2 * lineH)}, english, kMalgun, 12).wrapped();
    letterTotalAndSignature(t, 85);
}
