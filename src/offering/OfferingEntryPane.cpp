/*
 * Builds the offering entry pane and wires its fields, keys and options. The constructor lays out
 * the number, date, name, kind and amount fields, five amount keys, the save / clear / modify
 * buttons and an option frame, then connects Enter keys, focus and clicks. applySession later
 * loads the options from the settings, and each option click writes its setting back at once.
 * Saving checks the fields, inserts through OfferingStore, asks the host to refresh the day list
 * and clears the entry. showOffering fills the fields from a day list row and switches to the
 * modify state, and m_settingDate keeps that date change from reloading the list.
 */
#include "offering/OfferingEntryPane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "base/common.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "data/RowChange.h"
#include "offering/EntryWidgets.h"
#include "widgets/RadioGroup.h"
#include "widgets/EnterKey.h"
#include "offering/HistoryPane.h"
#include "offering/MemberLookup.h"
#include "offering/MemberSearchService.h"
#include "offering/OfferingModels.h"
#include "offering/OfferingStore.h"
#include "offering/SearchedListUnit.h"
#include "offering/SelectedOffering.h"
#include "widgets/CurrencyEdit.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"

namespace {

// The captions in front of the entry fields.
constexpr Qt::Alignment kFieldCaption = Qt::AlignRight | Qt::AlignVCenter;

QPushButton* button(QWidget* parent, QAnyStringView name, QAnyStringView text, const QString& tip)
{
    QPushButton* b = Kit::button(parent, name, text, Kit::kPaneButton);
    b->setToolTip(tip);
    return b;
}

// Runs fn whenever widget gets the keyboard focus.
class FocusHook : public QObject {
public:
    // The hook is parented to the watched widget, so it is deleted with it. The filter passes
    // every event on, so the widget still handles its focus normally.
    FocusHook(QWidget* w, std::function<void()> fn) : QObject(w), m_fn(std::move(fn)) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) m_fn();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_fn;
};

// These are UTF-8 literals, so the code that uses them converts them with QString::fromUtf8.
const char* const kMissingField = "누락된 항목이 있습니다.";
const char* const kMemberNotFound = "입력한 교인번호의 성도를 찾을 수 없습니다";

}  // namespace

// The order matters: buildFields creates every control that connectFields and connectOptions use,
// and m_history must exist before applyDisplayMode, which calls into it.
// setRowSelectedState(false) starts the pane in the new entry state.
OfferingEntryPane::OfferingEntryPane(AppContext& ctx, EntryPaneHost& host, QWidget* parent)
    : QFrame(parent), m_ctx(ctx), m_host(host)
{
    QVBoxLayout* layout =
        setUpTitledPane(this, QStringLiteral("PanelCenter"), QStringLiteral("헌 금 입 력"), QStringLiteral("Panel1"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setToolTip(QStringLiteral("성명을 입력한 후 ENTER를 치십시요\nENTER를 치시면 교인번호가 입력됩니다."));
    group->setStatusTip(QStringLiteral("교인번호를 입력하기 위해 성명 입력 후 ENTER를 치세요"));
    buildFields(group);
    layout->addWidget(group);
    m_history = std::make_unique<HistoryPane>(ctx, this, layout);
    connectFields();
    connectOptions();
    setRowSelectedState(false);
    applyDisplayMode();
}

OfferingEntryPane::~OfferingEntryPane() = default;

void OfferingEntryPane::buildFields(QWidget* group)
{
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    Edit4 = Kit::edit(group, "Edit4");
    // The validator accepts only digits, from none up to eleven, so an empty field stays valid.
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,11}")), Edit4));
    Edit4->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(Palette::offeringNumberBox));
    DateTimePicker1 = Kit::datePicker(group, "DateTimePicker1", {}, 0);
    Edit1 = Kit::edit(group, "Edit1");
    CheckBox1 = Kit::checkBox(group, "CheckBox1", "익명");
    ComboBox1 = Kit::combo(group, "ComboBox1");
    ComboBox1->setEditable(true);  // a kind not in the list is stored as typed
    // With NoInsert, a kind typed by the user stays in the edit text and is never added to the
    // list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(15);
    Edit2 = new CurrencyEdit(group);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setStyleSheet(QStringLiteral("QLineEdit { font-size: 11pt; font-weight: bold; }"));
    CheckBox7 = Kit::checkBox(group, "CheckBox7", "새로고침", true);
    // With NoFocus, the box stays out of the tab chain and never takes the cursor from the amount.
    CheckBox7->setFocusPolicy(Qt::NoFocus);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Edit1, 1);
    nameRow->addWidget(CheckBox1);
    grid->addWidget(Kit::label(group, "", "교 인 번 호", kFieldCaption), 0, 0);
    grid->addWidget(Edit4, 0, 1);
    grid->addWidget(Kit::label(group, "", "헌 금 일 자", kFieldCaption), 0, 2);
    grid->addWidget(DateTimePicker1, 0, 3);
    grid->addWidget(Kit::label(group, "", "성         명", kFieldCaption), 1, 0);
    grid->addLayout(nameRow, 1, 1);
    grid->addWidget(Kit::label(group, "", "헌금종류", kFieldCaption), 1, 2);
    grid->addWidget(ComboBox1, 1, 3);
    grid->addWidget(Kit::label(group, "", "금  액", kFieldCaption), 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(CheckBox7, 2, 2, 1, 2);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(4);
    // The five keys are named Panel12 to Panel16. applyDisplayMode sets their captions for the
    // current won or dollar mode.
    for (int i = 0; i < 5; ++i) {
        auto* p = new QPushButton(group);
        p->setObjectName(QStringLiteral("Panel%1").arg(12 + i));
        p->setFocusPolicy(Qt::NoFocus);  // clicking keeps the cursor in the amount
        p->setCursor(Qt::PointingHandCursor);
        p->setMinimumHeight(26);
        p->setStyleSheet(QStringLiteral(
            "QPushButton { background: %1; border: 1px solid %2; border-radius: 3px; }"
            "QPushButton:hover { background: %3; } QPushButton:pressed { background: %4; }")
                .arg(Palette::amountButton, Palette::amountButtonBorder, Palette::amountButtonHover,
                     Palette::amountButtonPressed));
        AmountPanels[i] = p;
        panels->addWidget(p);
    }
    grid->addLayout(panels, 3, 0, 1, 4);

    Label3 = Kit::label(group, "Label3", "성명입력 후 ENTER / CTRL + ENTER = 가족검색");
    Label4 = Kit::label(group, "Label4", "");
    for (QLabel* l : {Label3, Label4}) l->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::entryHint));
    grid->addWidget(Label3, 4, 0, 1, 4);
    grid->addWidget(Label4, 5, 0, 1, 4);

    BitBtn1 = button(group, "BitBtn1", "새로시작", QStringLiteral("교인을 추가하기 위해 내용을 지웁니다."));
    BitBtn3 = button(group, "BitBtn3", "저 장", QStringLiteral("입력값을 저장합니다."));
    BitBtn7 = button(group, "BitBtn7", "수 정", QStringLiteral("입력값을 수정합니다."));
    BitBtn3->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn7);
    grid->addLayout(buttons, 6, 0, 1, 4);

    buildOptions(group, grid);

    // Tab runs number, date, name, anonymous, kind, amount, then save before clear and modify, so
    // Tab from the amount lands on save.
    setTabOrder(Edit4, DateTimePicker1);
    setTabOrder(DateTimePicker1, Edit1);
    setTabOrder(Edit1, CheckBox1);
    setTabOrder(CheckBox1, ComboBox1);
    setTabOrder(ComboBox1, Edit2);
    setTabOrder(Edit2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn1);
    setTabOrder(BitBtn1, BitBtn7);
}

// Display and lookup options.
void OfferingEntryPane::buildOptions(QWidget* group, QGridLayout* grid)
{
    auto* options = new QFrame(group);
    options->setObjectName(QStringLiteral("Panel10"));
    options->setFrameShape(QFrame::StyledPanel);
    auto* optionRow = new QGridLayout(options);
    optionRow->setContentsMargins(6, 2, 6, 2);
    CheckBox3 = Kit::checkBox(options, "CheckBox3", "$ 표시");
    CheckBox3->setFocusPolicy(Qt::NoFocus);
    CheckBox4 = Kit::checkBox(options, "CheckBox4", "개인별 금액 합계");
    CheckBox5 = Kit::checkBox(options, "CheckBox5", "검색속도가 느린 경우");
    CheckBox6 = Kit::checkBox(options, "CheckBox6", "바코드 사용");
    // The group has two items in two columns. Index 0 is the default until applySession sets the
    // stored choice.
    RadioGroup2 = new RadioGroup(QString(), {QStringLiteral("교번"), QStringLiteral("교번+헌금")}, 2, options);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setFlat(true);
    RadioGroup2->setItemIndex(0);
    optionRow->addWidget(CheckBox3, 0, 0);
    optionRow->addWidget(CheckBox4, 0, 1);
    optionRow->addWidget(CheckBox5, 0, 2);
    optionRow->addWidget(CheckBox6, 1, 0);
    optionRow->addWidget(RadioGroup2, 1, 1, 1, 2);
    grid->addWidget(options, 7, 0, 1, 4);
}

void OfferingEntryPane::connectFields()
{
    // The flag each handler returns goes back to onEnterKey. Enter in the number field always
    // returns true.
    onEnterKey(Edit4, [this](Qt::KeyboardModifiers) {
        LookupMemberNumber();
        return true;
    });
    // CTRL+ENTER lists the family of the last pick through m_picked.familyCode. A plain Enter
    // loads the history only when the name search found a member.
    onEnterKey(Edit1, [this](Qt::KeyboardModifiers mods) {
        if (mods & Qt::ControlModifier) return SearchFamily(m_picked.familyCode);
        if (!SearchByName()) return false;
        if (CheckBox4->isChecked()) LoadMemberHistory();
        return true;
    });
    // Each time the name field gains focus, input is switched to Hangul.
    new FocusHook(Edit1, [this] { switchToHangul(); });
    onEnterKey(ComboBox1->lineEdit(), [this](Qt::KeyboardModifiers mods) {
        if (mods & Qt::ControlModifier) return SearchFamily(m_picked.familyCode);
        Edit2->setFocus();
        return true;
    });
    onEnterKey(Edit2, [this](Qt::KeyboardModifiers) {
        BitBtn3->setFocus();
        return true;
    });
    // The keyboard shortcuts and the panel clicks both add the increment for key index i in the
    // current dollar mode.
    Edit2->onShortcut = [this](int index) { Edit2->add(amountIncrement(index, m_ctx.session.DollarMode)); };
    for (int i = 0; i < 5; ++i)
        connect(AmountPanels[i], &QPushButton::clicked, this,
                [this, i] { Edit2->add(amountIncrement(i, m_ctx.session.DollarMode)); });
    // A focused button reacts to Enter as to a click.
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn7})
        onEnterKey(b, [b](Qt::KeyboardModifiers) {
            b->click();
            return true;
        });

    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // A date change reloads the day list unless showOffering set the date (m_settingDate).
    // applySession blocks the signal instead. guarded handles any failure of the refresh.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingDate) m_ctx.guarded([this] { m_host.refreshDayList(); });
    });
}

void OfferingEntryPane::connectOptions()
{
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { applyDollarMode(); });
    connect(CheckBox7, &QCheckBox::clicked, this, [this] { applyDollarMode(); });
    connect(CheckBox6, &QCheckBox::clicked, this, [this] { onBarcodeOptionClicked(); });
    connect(RadioGroup2, &RadioGroup::clicked, this, [this](int index) {
        m_options.perNumChoice = index;
        // The chosen index is stored as text, for example "1", and applySession reads it back.
        m_ctx.settings.WriteSetting("SetBarcode", "ISPERNUM", QString::number(index));
    });
    connect(CheckBox5, &QCheckBox::clicked, this, [this](bool on) {
        m_options.webSearch = on;
        m_ctx.settings.writeFlag("SetSearch", "ISDefault", on);
    });
    connect(CheckBox4, &QCheckBox::clicked, this, [this](bool on) {
        m_options.showHistory = on;
        m_ctx.settings.writeFlag("SetHistory", "ISHISTORY", on);
    });
}

void OfferingEntryPane::applySession(bool barcodeAllowed)
{
    Settings& s = m_ctx.settings;
    m_options.showHistory = s.readFlag("SetHistory", "ISHISTORY", "FALSE", false);
    m_options.webSearch = s.readFlag("SetSearch", "ISDefault", "FALSE", false);
    m_options.barcode = s.readFlag("SetBarcode", "ISBarcode", "FALSE", false);
    bool ok = false;
    // The stored choice is read from the settings: "1" gives 1, while "2", "x" or an empty value
    // give 0.
    const int perNumChoice = s.ReadSetting("SetBarcode", "ISPERNUM", "0").trimmed().toInt(&ok);
    m_options.perNumChoice = ok && perNumChoice == 1 ? 1 : 0;  // anything unreadable means "교번"
    m_options.barcodeAllowed = barcodeAllowed;

    CheckBox3->setChecked(m_ctx.session.DollarMode);
    CheckBox4->setChecked(m_options.showHistory);
    CheckBox5->setChecked(m_options.webSearch);
    CheckBox6->setChecked(m_options.barcode);
    // Without the church's barcode permission, the box is disabled but keeps its stored check. The
    // radio group follows the box's checked state, not its enabled state.
    CheckBox6->setEnabled(m_options.barcodeAllowed);  // the checked state stays as read
    RadioGroup2->setEnabled(CheckBox6->isChecked());
    focusFirstEntryField();
    RadioGroup2->setItemIndex(m_options.perNumChoice);
    {
        // The blocker stops dateChanged, so setting today's date here does not refresh the day
        // list.
        const QSignalBlocker block(DateTimePicker1);
        DateTimePicker1->setDate(m_ctx.today());
    }
    applyDisplayMode();
    m_history->clear();
}

QDate OfferingEntryPane::entryDate() const { return DateTimePicker1->date(); }

void OfferingEntryPane::switchToHangul()
{
    // When no widget has focus, the pane's window gets the Hangul switch.
    QWidget* target = QApplication::focusWidget();
    m_ctx.platform().setHangulInput(target ? target : window(), true);
}

void OfferingEntryPane::focusFirstEntryField()
{
    // Focus set while the window is hidden takes effect when it is shown.
    (CheckBox6->isChecked() ? static_cast<QWidget*>(Edit4) : Edit1)->setFocus();
}

void OfferingEntryPane::onBarcodeOptionClicked()
{
    m_options.barcode = CheckBox6->isChecked();
    m_ctx.settings.writeFlag("SetBarcode", "ISBarcode", m_options.barcode);
    RadioGroup2->setEnabled(m_options.barcode);
    focusFirstEntryField();
}

void OfferingEntryPane::loadKinds(bool widenList)
{
    const QStringList kinds = m_ctx.dm().QueryCodeList(14);
    // The typed kind is saved first, because clear() would drop it. After setCurrentIndex(-1)
    // leaves no item chosen, the typed text is put back.
    const QString typed = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(kinds);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(typed);
    if (!widenList) return;
    // The drop-down becomes the widest kind plus 8 pixels, but never narrower than the combo. For
    // example, a 120 px combo with a 150 px widest kind gives 158 px.
    int widest = 0;
    const QFontMetrics metrics(ComboBox1->view()->font());
    for (const QString& k : kinds) widest = std::max(widest, metrics.horizontalAdvance(k));
    ComboBox1->view()->setMinimumWidth(std::max(ComboBox1->width(), widest + 8));
}

void OfferingEntryPane::applyDollarMode()
{
    // The session flag is set first, so the captions, the history and the host all read the new
    // mode. Then the setting is written. Clicking "새로고침" also runs this, reading the "$ 표시" box.
    m_ctx.session.DollarMode = CheckBox3->isChecked();
    applyDisplayMode();
    m_host.displayModeChanged();
    m_ctx.settings.writeFlag("SetLocale", "ISUS", m_ctx.session.DollarMode);
}

void OfferingEntryPane::applyDisplayMode()
{
    const bool dollar = m_ctx.session.DollarMode;
    Edit2->setDollarMode(dollar);
    Label4->setText(amountHelpText(dollar));
    const QStringList captions = amountPanelCaptions(dollar);
    // amountPanelCaptions must return at least five captions, one per key.
    for (int i = 0; i < 5; ++i) AmountPanels[i]->setText(captions[i]);
    m_history->applyDisplayMode();
}

// This loads the history for the number in the field (0 when it is not a number) and the entry
// date's year.
void OfferingEntryPane::LoadMemberHistory() { m_history->load(Edit4->text().toInt(), DateTimePicker1->date().year()); }

// ---- Clear, save, modify

void OfferingEntryPane::setRowSelectedState(bool selected)
{
    // A chosen row allows only modify: the name, the date and save are disabled until clearEntry
    // resets the state.
    Edit1->setEnabled(!selected);
    DateTimePicker1->setEnabled(!selected);
    BitBtn3->setEnabled(!selected);
    BitBtn7->setEnabled(selected);
}

void OfferingEntryPane::clearEntry()
{
    Edit1->clear();
    // The amount is cleared only when "새로고침" is checked, so otherwise the last amount stays for
    // the next entry.
    if (CheckBox7->isChecked()) Edit2->clearValue();
    Edit4->clear();
    CheckBox1->setChecked(false);
    setRowSelectedState(false);
    focusFirstEntryField();
}

void OfferingEntryPane::BitBtn1Click() { clearEntry(); }

void OfferingEntryPane::BitBtn3Click()
{
    if (m_ctx.refuseIfViewOnly()) return;
    const QString kind = TrimCtl(ComboBox1->currentText());
    // The kind, the amount and the number are required. A missing name instead shows a message and
    // clears the whole entry.
    if (kind.isEmpty() || Edit2->isEmpty() || Edit4->text().isEmpty()) {
        m_ctx.messages().warning(QString::fromUtf8(kMissingField));
        return;
    }
    const QString name = TrimCtl(Edit1->text());
    if (name.isEmpty()) {
        m_ctx.messages().plain(QStringLiteral("교인성명을 입력해야 합니다."), QStringLiteral("추가 취소"));
        clearEntry();
        return;
    }
    bool numeric = false;
    // The validator allows eleven digits, more than an int holds, so 99999999999 fails conversion
    // here and shows the not-found warning.
    const int perNum = Edit4->text().toInt(&numeric);
    if (!numeric) {
        m_ctx.messages().warning(QString::fromUtf8(kMemberNotFound));
        return;
    }
    const NewOffering offering{name, perNum, DateTimePicker1->date(), kind, Edit2->value(), CheckBox1->isChecked()};
    // A refused insert shows the server's reason and leaves the entry as typed,
    // so the offering can be saved again instead of being lost.
    if (!m_ctx.guarded([&] { OfferingStore(m_ctx.dm()).insert(offering); })) return;
    // A failed refresh does not stop the save from finishing: the entry is still cleared.
    m_ctx.guarded([this] { m_host.refreshDayList(); });
    // When the web search option is checked, the saved offering is not made the day list's current
    // row.
    if (!CheckBox5->isChecked()) m_host.showSavedOffering(offering.perNum, offering.contriName, offering.cash);
    clearEntry();
}

void OfferingEntryPane::BitBtn7Click()
{
    // A zero id means no row was chosen or the change was cancelled, and the method ends there.
    const int recId = confirmedSelectedOffering(m_ctx, {QStringLiteral("수정 대상 헌금을 선택하시기 바랍니다."),
                                                        QStringLiteral("해당 헌금을 수정합니다. 수정하시겠습니까?"),
                                                        QStringLiteral("수정가 취소되었습니다.")});
    if (recId == 0) return;
    const QString kind = TrimCtl(ComboBox1->currentText());
    const double cash = Edit2->value();
    const auto reload = [this] { m_host.refreshDayList(); };
    // changeRows gets the reload action as well as the update. When it reports failure, the entry
    // stays as it is.
    if (!changeRows(m_ctx, [&] { return OfferingStore(m_ctx.dm()).updateKindAndCash(recId, kind, cash); }, reload))
        return;
    m_ctx.messages().warning(QStringLiteral("헌금종류와 금액의 수정이 완료되었습니다."));
    m_ctx.guarded(reload);
    // The selected record is cleared only after a successful update, and then the pane returns to
    // the new entry state.
    m_ctx.session.SelectedRecID = 0;
    clearEntry();
}

void OfferingEntryPane::showOffering(const OfferingRow& r)
{
    Edit4->setText(QString::number(r.perNum));
    Edit1->setText(r.name);
    m_settingDate = true;  // showing the row's date is not a change of the entry date
    DateTimePicker1->setDate(r.contriDay);
    m_settingDate = false;
    ComboBox1->setEditText(r.contriName);
    Edit2->setValue(r.cash);
    setRowSelectedState(true);
}
