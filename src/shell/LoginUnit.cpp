/*
 * Builds the frameless login dialog and checks a user ID and password against the user rows while
 * the main window waits hidden. The constructor lays out the form and the link row, hides the main
 * window and places the desktop link. Enter in the ID field moves focus to the password field.
 * Enter in the password field, or the login button, goes to AdvGlassButton1Click, which counts
 * attempts around tryLogin. tryLogin checks the input, looks the user up through the data module
 * and, on success, fills the session and saves the remember-ID settings. Showing or reactivating
 * the dialog reloads the remembered ID, and the close, cancel and exit links reject the dialog.
 */
#include "shell/LoginUnit.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/UserAccounts.h"
#include "data/AppContext.h"
#include "data/DataModule.h"
#include "base/Passwords.h"
#include "base/Settings.h"
#include "shell/UpdateLaunch.h"
#include "widgets/Kit.h"
#include "widgets/Palette.h"

// Also serves as the file name of the desktop link, with ".desktop" appended in
// createDesktopShortcut.
const char* const TPasswordDlg::kShortcutName = "Quorinel클라우드재정";

namespace {

// Makes a flat, borderless push button drawn like a hyperlink in the guide text colour; the
// pointing cursor and the underline on hover are its only signs of being clickable.
QPushButton* linkButton(QWidget* parent, const QString& objectName, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px; }"
                                    "QPushButton:hover { text-decoration: underline; }")
                         .arg(Palette::guideText));
    return b;
}

}  // namespace

TPasswordDlg::TPasswordDlg(AppContext& ctx, QWidget* mainWindow) : QDialog(mainWindow), m_ctx(ctx)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Quorinel클라우드 재정관리"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(420, 300);
    setStyleSheet(QStringLiteral("TPasswordDlg { background: white; border: 1px solid %1; }").arg(Palette::band));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);

    auto* band = new QWidget(this);
    band->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::band));
    auto* bandRow = new QHBoxLayout(band);
    auto* title = new QLabel(QStringLiteral("Quorinel클라우드 - 재정관리"), band);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 13pt; font-weight: bold;"));
    QToolButton* closeIcon = Kit::toolButton(band, "cxImage44", "✕");
    closeIcon->setAutoRaise(true);
    closeIcon->setStyleSheet(QStringLiteral("color: white; font-size: 12pt;"));
    bandRow->addWidget(title, 1);
    bandRow->addWidget(closeIcon);
    layout->addWidget(band);

    auto* form = new QGridLayout;
    form->setContentsMargins(40, 16, 40, 4);
    UserID = Kit::edit(this, "UserID");
    UserID->setPlaceholderText(QStringLiteral("아이디"));
    Password = Kit::passwordEdit(this, "Password");
    Password->setPlaceholderText(QStringLiteral("비밀번호"));
    CheckBox1 = Kit::checkBox(this, "CheckBox1", " 아이디 저장");
    AdvGlassButton1 = new QPushButton(QStringLiteral("로그인"), this);
    AdvGlassButton1->setObjectName(QStringLiteral("AdvGlassButton1"));
    AdvGlassButton1->setMinimumSize(84, 56);
    AdvGlassButton1->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; color: white; font-weight: bold; border-radius: 4px; }").arg(Palette::band));
    form->addWidget(UserID, 0, 0);
    form->addWidget(Password, 1, 0);
    // The login button spans the ID and password rows in the second column, so it stands beside
    // both fields.
    form->addWidget(AdvGlassButton1, 0, 1, 2, 1);
    form->addWidget(CheckBox1, 2, 0);
    layout->addLayout(form);

    auto* links = new QHBoxLayout;
    links->setContentsMargins(30, 8, 30, 0);
    auto* apply = linkButton(this, QStringLiteral("Image5"), QStringLiteral("사용신청"));
    auto* home = linkButton(this, QStringLiteral("Image4"), QStringLiteral("홈페이지"));
    auto* home2 = linkButton(this, QStringLiteral("Image6"), QStringLiteral("Quorinel Cloud"));
    Label7 = new QLabel(QStringLiteral("<a href=\"#\">강제업데이트</a>"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    auto* cancel = linkButton(this, QStringLiteral("cxImage1"), QStringLiteral("취소"));
    auto* exit = linkButton(this, QStringLiteral("Image1"), QStringLiteral("종료"));
    for (QWidget* w : std::initializer_list<QWidget*>{apply, home, home2, Label7, cancel, exit}) links->addWidget(w);
    layout->addLayout(links);
    layout->addStretch(1);

    // Enter logs in from the password field only, and exactly once: no button of
    // this dialog is a default button that Enter would press a second time.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(AdvGlassButton1, &QPushButton::clicked, this, &TPasswordDlg::AdvGlassButton1Click);
    connect(Password, &QLineEdit::returnPressed, this, &TPasswordDlg::AdvGlassButton1Click);
    // Enter in the ID field only moves focus, so the sequence ID, Enter, password, Enter logs in.
    connect(UserID, &QLineEdit::returnPressed, Password, [this] { Password->setFocus(); });
    // The close icon, cancel and exit all reject the dialog; none of them attempts a login.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{closeIcon, cancel, exit})
        connect(b, &QAbstractButton::clicked, this, &TPasswordDlg::endProgram);
    connect(apply, &QPushButton::clicked, this, [this] {
        m_ctx.messages().information(QStringLiteral("사용신청은 교적관리시스템에서 진행해주시기 바랍니다."));
    });
    for (QPushButton* b : {home, home2})
        connect(b, &QPushButton::clicked, this, [this] {
            // With no home page URL configured, both home links do nothing.
            if (!m_ctx.config.homePageUrl.isEmpty()) m_ctx.platform().openWithDefaultHandler(m_ctx.config.homePageUrl);
        });
    connect(Label7, &QLabel::linkActivated, this, [this] { Label7Click(); });

    // Made at start: the main window waits behind the login.
    if (mainWindow) mainWindow->hide();
    // Runs at each construction; once the link file exists it does nothing.
    createDesktopShortcut();
}

// Places the desktop link at most once. It returns without action when the client executable is
// not in the program folder, when the platform reports no desktop folder, or when the link file
// already exists. It shows its notice only when the platform reports that the link was made.
void TPasswordDlg::createDesktopShortcut()
{
    const QString client = findFileNoCase(m_ctx.programDir, QStringLiteral("quorinelcontri.exe"));
    if (client.isEmpty()) return;
    const QString link = m_ctx.platform().desktopDir() + u'/' + QString::fromUtf8(kShortcutName) +
                         QStringLiteral(".desktop");
    if (m_ctx.platform().desktopDir().isEmpty() || QFileInfo::exists(link)) return;
    if (m_ctx.platform().createDesktopShortcut(link, client, m_ctx.programDir,
                                               QStringLiteral("Quorinel클라우드시스템 교적/재정")))
        m_ctx.messages().plain(QStringLiteral("Quorinel클라우드재정 바로가기가 바탕화면에 생성되었습니다."));
}

// The remember flag decides both the ID text and the focus: when checked, the stored ID is filled
// in and focus goes to the password, otherwise focus goes to the ID field.
void TPasswordDlg::restoreRememberedLogin()
{
    const QString saved = m_ctx.settings.ReadSetting("SYSTEMLOGIN", "ISSave", QStringLiteral(" 아이디 저장"));
    // A stored value that parseFlag cannot read leaves the box unchecked.
    CheckBox1->setChecked(Settings::parseFlag(saved).value_or(false));
    if (CheckBox1->isChecked()) {
        // Passing the current text as the default keeps the field as it is when no ID is stored.
        UserID->setText(m_ctx.settings.ReadSetting("SYSTEMLOGIN", "USERID", UserID->text()));
        Password->setFocus();
    } else {
        UserID->setFocus();
    }
}

void TPasswordDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    restoreRememberedLogin();
}

void TPasswordDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Reactivation reloads as well, so after the dialog regains focus the ID field again holds the
    // stored ID while the box is checked.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) restoreRememberedLogin();
}

// Only rejects the dialog, so its result is Rejected; it does not quit the application itself.
void TPasswordDlg::endProgram() { reject(); }

bool TPasswordDlg::tryLogin()
{
    // Empty fields fail before any query, yet AdvGlassButton1Click still counts them as an
    // attempt.
    if (UserID->text().isEmpty()) {
        m_ctx.messages().error(QStringLiteral("사용자 ID가 입력되지 않았습니다."));
        return false;
    }
    if (Password->text().isEmpty()) {
        m_ctx.messages().error(QStringLiteral("비밀번호가 입력되지 않았습니다."));
        return false;
    }
    std::optional<UserAccounts::Login> login;
    const bool queried =
        m_ctx.guarded([&] { login = UserAccounts::findLogin(m_ctx.dm(), UserID->text().trimmed()); });
    if (!queried) return false;
    // A user row must name a church of its own: an empty or the shared code
    // would open a session over rows that belong to no single church.
    const QString church = login ? login->church : QString();
    // Example: a church code of " Common " trims to "Common", matches "common" without regard to
    // case and is refused.
    const bool ownChurch = !church.trimmed().isEmpty() && church.trimmed().compare(u"common", Qt::CaseInsensitive) != 0;
    // An unknown user, a user without a church of its own and a wrong password all get the same
    // message.
    if (!login || !ownChurch || !Passwords::verify(login->storedPassword, Password->text())) {
        m_ctx.messages().error(QStringLiteral("로그인이 정상적으로 처리되지 않았습니다."));
        return false;
    }
    // The session is filled only after every check has passed, so a failed attempt leaves it
    // unchanged.
    Session& s = m_ctx.session;
    s.CurChurchCode = church;
    s.CurUserLevel = login->level;
    s.CurUserID = UserID->text();
    s.CurPassword = Password->text();
    // The ID is saved even when the box is unchecked; only the flag decides whether
    // restoreRememberedLogin puts it back.
    m_ctx.settings.writeFlag("SYSTEMLOGIN", "ISSave", CheckBox1->isChecked());
    m_ctx.settings.WriteSetting("SYSTEMLOGIN", "USERID", UserID->text());
    m_ctx.dm().SetLog(QStringLiteral("재정로그인"), UserID->text() + QStringLiteral(";로그인;"));
    return true;
}

void TPasswordDlg::AdvGlassButton1Click()
{
    // m_attempts counts the clicks that reached tryLogin. Starting from 0, clicks one to four run
    // tryLogin and raise it to 4. A fifth click sees 4 > 3, shows the notice and rejects the
    // dialog.
    if (m_attempts > 3) {
        m_ctx.messages().information(QStringLiteral("인증된 사용자가 아닙니다. 시스템을 종료합니다."));
        endProgram();
        return;
    }
    const bool ok = tryLogin();
    // Incremented after the try, so a successful try is counted too.
    ++m_attempts;
    if (ok) accept();
}

void TPasswordDlg::Label7Click()
{
    // forcedUpdate returns false only when an updater is already running, and the login then
    // closes; otherwise the dialog stays open after the updater ends.
    if (!forcedUpdate(m_ctx)) endProgram();
}
