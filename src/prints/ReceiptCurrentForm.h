#pragma once
// "기부금 영수증(현행 서식)": the donation receipt laid out as the current
// revision of the statutory form (별지 제45호의2서식, front side): serial
// number, donor with resident number, the church with its legal basis, the
// gift table by month under code 41, the donor's request and the church's
// certification with the signature block. Made once at start like the other
// receipt forms and filled by name from the receipt's values.
#include "prints/UnitPrintDetailReport.h"

class TFrmPrintDetailReport5 : public TReceiptLayout {
    Q_OBJECT
public:
    explicit TFrmPrintDetailReport5(QObject* parent = nullptr);
};

namespace CurrentReceiptForm {
// The texts of the statutory form that this layout prints as they stand.
inline const QString kFormNumber = QStringLiteral("■ 소득세법 시행규칙 [별지 제45호의2서식]");
inline const QString kRequest = QStringLiteral(
    "「소득세법」 제34조, 「조세특례제한법」 제58조ㆍ제76조ㆍ제88조의4 및 「법인세법」 제24조에 따른 기부금을 "
    "위와 같이 기부하였음을 증명하여 주시기 바랍니다.");
inline const QString kCertification = QStringLiteral("위와 같이 기부금을 기부받았음을 증명합니다.");
// The legal basis that makes a church a recipient of deductible gifts.
inline const QString kChurchBasis = QStringLiteral("종교단체 「법인세법 시행령」 제39조제1항제1호바목");
}  // namespace CurrentReceiptForm
