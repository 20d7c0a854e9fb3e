// Amounts and dates as typed into the windows: the amount reader every window
// uses, the amount box (its filter of keys, its value, its shown text in won
// and in dollars) and the date picker's "yyyy-MM-dd" field. The first byte
// chooses the display mode, the rest is typed.
#include "FuzzSupport.h"
#include "base/Formats.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/FormWidgets.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>

#include <cmath>

namespace {

// Amounts a church can hold; beyond them doubles no longer carry the cents.
bool isAmount(double value) { return std::isfinite(value) && std::fabs(value) < 1e12; }

// What a box or a grid shows reads back as the amount rounded as shown.
void checkShownAmount(double value, bool dollarMode)
{
    const double rounded = Formats::roundHalfAway(value, dollarMode ? 2 : 0);
    double back = 0;
    FUZZ_CHECK(Formats::parseAmount(Formats::boxAmount(value, dollarMode), &back));
    FUZZ_CHECK(back == rounded);
    const QString grid = Formats::gridAmount(value, dollarMode);
    if (rounded != 0) {
        FUZZ_CHECK(Formats::parseAmount(grid, &back));
        FUZZ_CHECK(back == rounded);
    }
}

void checkReader(const QString& typed)
{
    double value = 0;
    if (!Formats::parseAmount(typed, &value) || !isAmount(value)) return;
    checkShownAmount(value, false);
    checkShownAmount(value, true);
}

void checkAmountBox(const QString& typed, bool dollarMode)
{
    // One box for every input, emptied first, as a window reuses its box.
    static CurrencyEdit& box = *new CurrencyEdit;
    box.clearValue();
    box.setDollarMode(dollarMode);
    FUZZ_CHECK(box.isEmpty() && box.text().isEmpty());
    box.insert(typed);  // as typed or pasted: the box's filter decides what stays
    double value = 0;
    const bool readable = Formats::parseAmount(box.text(), &value);
    FUZZ_CHECK(box.isEmpty() == !readable);
    if (!readable) return;
    FUZZ_CHECK(box.value() == value);
    // Leaving the box shows the formatted amount; its value stays as typed.
    box.setDollarMode(dollarMode);
    FUZZ_CHECK(box.value() == value);
    if (isAmount(value)) {
        double shown = 0;
        FUZZ_CHECK(Formats::parseAmount(box.text(), &shown));
        FUZZ_CHECK(shown == Formats::roundHalfAway(value, dollarMode ? 2 : 0));
    }
}

// Each character typed as a key press, the way a keyboard sends it.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const int key = c.unicode() > 0x20 && c.unicode() < 0x7f ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

void checkDatePicker(const QString& typed)
{
    // One picker for every input: making one per input would measure its construction.
    static QDateEdit* const picker = FormWidgets::makePicker(nullptr, "picker");
    picker->setDate(QDate(2024, 5, 17));
    picker->selectAll();
    type(picker, typed.left(12));  // the field holds ten characters
    picker->interpretText();  // as when the field loses the focus
    const QDate date = picker->date();
    FUZZ_CHECK(date.isValid());
    FUZZ_CHECK(Formats::shortDate(date).size() == 10);
    FUZZ_CHECK(Formats::sqlDate(date) == Formats::shortDate(date));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: it would go after the Qt objects it needs at exit.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const bool dollarMode = data[0] & 1;
    const QString typed = fuzzText(data + 1, size - 1);
    checkReader(typed);
    checkAmountBox(typed, dollarMode);
    checkDatePicker(typed);
    return 0;
}
