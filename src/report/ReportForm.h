#pragma once
// The base of the printed forms made once at start and handed their rows
// before each preview: the page set-up, the title and approval box of the
// header band, the page footer with print date and page number, and the
// pages and preview of a set of rows, dated on the day they are made.
#include <QColor>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportRenderer.h"

class Messages;
class Platform;
class QWidget;

// What a form takes from the program: the clock for the print date, the save
// dialog and the message boxes of its preview.
struct ReportServices {
    std::function<QDate()> today;
    Platform* platform = nullptr;
    Messages* messages = nullptr;

    // From the program's context, or anything else with today(), platform() and messages().
    template <class Context>
    static ReportServices of(Context& context)
    {
        return {[&context] { return context.today(); }, &context.platform(), &context.messages()};
    }
};

// The bold title text of a form's header band, centred in `mm`.
ReportElement& addFormTitle(ReportBand& band, const QRectF& mm, const QString& text, double pointSize);

// The approval box: "결/재" down its left side, then one column per signer,
// each a caption over an empty signature cell.
struct ApprovalBox {
    double left = 0;
    double top = 0;
    double letterWidth = 0;    // the "결/재" column
    double signerWidth = 0;
    double captionHeight = 0;
    double signHeight = 0;     // the signature cell under a caption
    ReportFont letterFont;
    ReportFont captionFont;
    bool wrapLetters = false;
    double letterHeight = 0;  // the letters' column, when not as tall as caption and signature cell
    // The text of the left column; a form that places the two letters itself leaves it empty.
    QString letters = QStringLiteral("결\n\n재");
    QStringList signers = {QStringLiteral("회       계"), QStringLiteral("재정부장"), QStringLiteral("당 회 장")};
};
void addApprovalBox(ReportBand& band, const ApprovalBox& box);

// Where the page footer puts "출력일자", the print date and the page number:
// the texts keep `inset` from the band's edges; a fill colours the whole band.
struct PageFooterPlacement {
    double height = 5.8;
    double top = 1;
    double inset = 0;
    double pageNumberWidth = 40;
    std::optional<QColor> fill;
};
// Sets the layout's page footer band.
void addPageFooter(ReportLayout& layout, const ReportFont& font, const PageFooterPlacement& at);

class ReportForm : public QObject {
    Q_OBJECT
public:
    const ReportLayout& layout() const { return m_layout; }
    // The pages for these rows, dated today.
    ReportRenderer renderer(const ReportData& rows) const;
    // Shows the preview fitted to the page; printing is done from there.
    void preview(const ReportData& rows, QWidget* parent);

    // The long-lived form of class T held by the main window (`owner` or one
    // of its parents); without one, a new form of `context` that is a child of
    // `fallbackParent`.
    template <class T, class Context>
    static T* shared(Context& context, QObject* owner, QObject* fallbackParent)
    {
        for (QObject* o = owner; o; o = o->parent())
            if (T* found = o->findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
                found && found->metaObject() == &T::staticMetaObject)
                return found;
        return new T(context, fallbackParent);
    }

protected:
    ReportForm(ReportServices services, const QString& objectName, QObject* parent);

    // A4 in this orientation with margins of 10 mm, one detail column.
    void setUpPage(const QString& documentName, QPageLayout::Orientation orientation);
    // The rows as printed: the form's own helper columns are added here.
    virtual ReportData printedRows(const ReportData& rows) const { return rows; }

    ReportLayout m_layout;

private:
    ReportServices m_services;
};
