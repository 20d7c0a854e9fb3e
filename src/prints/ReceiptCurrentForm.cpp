#include "prints/ReceiptCurrentForm.h"

#include <QColor>

#include "prints/ReceiptLayoutKit.h"

using namespace ReceiptLayoutKit;
using namespace CurrentReceiptForm;

namespace {

const QColor kCaptionShade(0xEE, 0xEE, 0xEE);

// Column edges of the party tables: caption | value | caption | value.
constexpr double kPartyCols[] = {0, 30, 95, 135, kWidth};
// Column edges of the gift table: code, kind, date, item, quantity, unit price, amount.
constexpr double kGiftCols[] = {0, 16, 40, 62, 128, 143, 160, kWidth};
constexpr double kGiftTop = 110, kGiftHeadRow = 6, kGiftRow = 7;

void heading(ReportBand& t, double y, const QString& s) { text(t, {0, y, kWidth, 6}, s, kDotum, 10, true).alignMiddle(); }

// A shaded caption cell; a caption of two lines is set smaller.
void caption(ReportBand& t, const QRectF& mm, const QString& s)
{
    captionCell(t, mm, s, kDotum, s.contains(u'\n') ? 8 : 9).filled(kCaptionShade);
}

// caption | value, or caption | value | caption | value (the second value by
// name, or nothing when the name is empty).
void partyRow(ReportBand& t, double y, double h, const QString& first, const QString& firstValue,
              const QString& second = {}, const QString& secondValue = {})
{
    caption(t, {kPartyCols[0], y, kPartyCols[1], h}, first);
    const double valueEnd = second.isEmpty() ? kWidth : kPartyCols[2];
    valueCell(t, {kPartyCols[1], y, valueEnd - kPartyCols[1], h}, firstValue, kBatang, 10).wrapped();
    if (second.isEmpty()) return;
    caption(t, {kPartyCols[2], y, kPartyCols[3] - kPartyCols[2], h}, second);
    valueCell(t, {kPartyCols[3], y, kWidth - kPartyCols[3], h}, secondValue, kBatang, 10).wrapped();
}

void titleRow(ReportBand& t)
{
    text(t, {0, 0, 150, 5}, kFormNumber, kDotum, 9);
    t.box({0, 6, kWidth, 14}).framed();
    t.line({36, 6}, {36, 20});
    text(t, {0, 6, 36, 5}, QStringLiteral("일련번호"), kDotum, 9).alignCentre().alignMiddle();
    value(t, {1, 11, 34, 8}, QStringLiteral("SerialNumber"), kBatang, 11, true).alignCentre().alignMiddle();
    text(t, {36, 6, kWidth - 36, 14}, QStringLiteral("기부금 영수증"), kBatang, 18, true).alignCentre().alignMiddle();
}

void parties(ReportBand& t)
{
    heading(t, 23, QStringLiteral("❶ 기부자"));
    partyRow(t, 29, 9, QStringLiteral("성명(법인명)"), QStringLiteral("MemberName"),
             QStringLiteral("주민등록번호\n(사업자등록번호)"), QStringLiteral("ResidentNumber"));
    partyRow(t, 38, 9, QStringLiteral("주소(소재지)"), QStringLiteral("MemberAddress"));

    heading(t, 50, QStringLiteral("❷ 기부금 단체"));
    partyRow(t, 56, 9, QStringLiteral("단체명"), QStringLiteral("ChurchName"), QStringLiteral("사업자등록번호\n(고유번호)"),
             QStringLiteral("TaxId"));
    partyRow(t, 65, 11, QStringLiteral("소재지"), QStringLiteral("ChurchAddress"),
             QStringLiteral("기부금공제대상\n기부금단체 근거법령"));
    text(t, {kPartyCols[3] + 2, 65, kWidth - kPartyCols[3] - 3, 11}, kChurchBasis, kBatang, 8).wrapped().alignMiddle();

    heading(t, 79, QStringLiteral("❸ 기부금 모집처(언론기관 등)"));
    partyRow(t, 85, 8, QStringLiteral("단체명"), {}, QStringLiteral("사업자등록번호"));
    partyRow(t, 93, 8, QStringLiteral("소재지"), {});
}

QRectF giftCell(int column, double y, double h, int span = 1)
{
    return {kGiftCols[column], y, kGiftCols[column + span] - kGiftCols[column], h};
}

void giftTable(ReportBand& t)
{
    heading(t, 104, QStringLiteral("❹ 기부내용"));
    const double both = 2 * kGiftHeadRow, lower = kGiftTop + kGiftHeadRow;
    caption(t, giftCell(0, kGiftTop, both), QStringLiteral("코드"));
    caption(t, giftCell(1, kGiftTop, both), QStringLiteral("구분\n(금전 또는 현물)"));
    caption(t, giftCell(2, kGiftTop, both), QStringLiteral("연월일"));
    caption(t, giftCell(3, kGiftTop, kGiftHeadRow, 3), QStringLiteral("내용"));
    caption(t, giftCell(3, lower, kGiftHeadRow), QStringLiteral("품명"));
    caption(t, giftCell(4, lower, kGiftHeadRow), QStringLiteral("수량"));
    caption(t, giftCell(5, lower, kGiftHeadRow), QStringLiteral("단가"));
    caption(t, giftCell(6, kGiftTop, both), QStringLiteral("금액"));

    const double first = kGiftTop + both;
    const QString centred[] = {QStringLiteral("Code"), QStringLiteral("Kind"), QStringLiteral("Month")};
    for (int row = 1; row <= DonationReceipt::kContentRows; ++row) {
        const double y = first + (row - 1) * kGiftRow;
        for (int c = 0; c < 7; ++c) t.box(giftCell(c, y, kGiftRow)).framed();
        for (int c = 0; c < 3; ++c)
            value(t, giftCell(c, y, kGiftRow), DonationReceipt::contentCellName(row, centred[c]), kBatang, 9)
                .alignCentre()
                .alignMiddle();
        value(t, giftCell(3, y, kGiftRow).adjusted(1.5, 0, -1, 0), DonationReceipt::contentCellName(row, "Items"),
              kBatang, 9)
            .wrapped()
            .alignMiddle();
        value(t, giftCell(6, y, kGiftRow).adjusted(1, 0, -1.5, 0), DonationReceipt::contentCellName(row, "Amount"),
              kBatang, 9)
            .alignRight()
            .alignMiddle();
    }
    const double total = first + DonationReceipt::kContentRows * kGiftRow;
    caption(t, giftCell(0, total, kGiftRow, 6), QStringLiteral("합계"));
    t.box(giftCell(6, total, kGiftRow)).framed();
    value(t, giftCell(6, total, kGiftRow).adjusted(1, 0, -1.5, 0), QStringLiteral("ContentTotal"), kBatang, 10, true)
        .alignRight()
        .alignMiddle();
}

// The date, then "<caption> <name> (서명 또는 인)" on the line below.
void signatureLines(ReportBand& t)
{
    const QString sign = QStringLiteral("(서명 또는 인)");
    text(t, {0, 215, kWidth, 10}, kRequest, kBatang, 10).wrapped();
    value(t, {110, 226, 80, 5}, QStringLiteral("IssueDate"), kBatang, 10).alignRight();
    text(t, {100, 232, 16, 5}, QStringLiteral("신청인"), kDotum, 10);
    value(t, {116, 232, 44, 5}, QStringLiteral("MemberName"), kBatang, 10).alignRight();
    text(t, {162, 232, 28, 5}, sign, kDotum, 10).alignRight();
    t.line({0, 239}, {kWidth, 239});

    text(t, {0, 242, kWidth, 5}, kCertification, kBatang, 10);
    value(t, {110, 248, 80, 5}, QStringLiteral("IssueDate"), kBatang, 10).alignRight();
    text(t, {28, 255, 26, 8}, QStringLiteral("기부금 수령인"), kDotum, 10).alignMiddle();
    value(t, {55, 255, 63, 8}, QStringLiteral("ChurchTitle"), kBatang, 10).alignRight().alignMiddle().wrapped();
    text(t, {120, 255, 16, 8}, QStringLiteral("담임목사"), kDotum, 10).alignMiddle();
    value(t, {136, 255, 25, 8}, QStringLiteral("Signer"), kBatang, 10).alignRight().alignMiddle();
    text(t, {162, 255, 28, 8}, sign, kDotum, 10).alignRight().alignMiddle();
}

}  // namespace

TFrmPrintDetailReport5::TFrmPrintDetailReport5(QObject* parent) : TReceiptLayout(parent)
{
    setObjectName(QStringLiteral("FrmPrintDetailReport5"));
    startPage(QStringLiteral("기부금영수증"));
    ReportBand& t = m_layout.title;
    titleRow(t);
    parties(t);
    giftTable(t);
    signatureLines(t);
}
