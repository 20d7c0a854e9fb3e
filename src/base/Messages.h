#pragma once
// Every message box of the program goes through this service so that the
// icon, the buttons and the text are uniform, and tests can answer them.
#include <QString>

class QWidget;

// The application's title: the caption of message boxes that have none of their own.
inline constexpr const char* kApplicationTitle = "QUORINEL Cloud LDG[재정관리] V2020";

enum class MsgIcon { Warning, Information, Error, Plain, Question };
enum class MsgButtons { Ok, YesNo, Yes };
enum class MsgResult { Ok, Yes, No };

class Messages {
public:
    virtual ~Messages() = default;
    virtual MsgResult show(MsgIcon icon, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                           const QString& title = {}) = 0;

    void warning(const QString& text, const QString& title = {}) { show(MsgIcon::Warning, text, MsgButtons::Ok, title); }
    void information(const QString& text, const QString& title = {}) { show(MsgIcon::Information, text, MsgButtons::Ok, title); }
    void error(const QString& text, const QString& title = {}) { show(MsgIcon::Error, text, MsgButtons::Ok, title); }
    void plain(const QString& text, const QString& title = {}) { show(MsgIcon::Plain, text, MsgButtons::Ok, title); }
    // A warning with a single Yes button, as some screens use.
    void warningYes(const QString& text, const QString& title = {}) { show(MsgIcon::Warning, text, MsgButtons::Yes, title); }
    bool askYesNo(MsgIcon icon, const QString& text, const QString& title = {})
    {
        return show(icon, text, MsgButtons::YesNo, title) == MsgResult::Yes;
    }
};

// Real message boxes, parented to the active window.
class QtMessages : public Messages {
public:
    explicit QtMessages(QString defaultTitle = QString::fromUtf8(kApplicationTitle))
        : m_defaultTitle(std::move(defaultTitle)) {}
    MsgResult show(MsgIcon icon, const QString& text, MsgButtons buttons, const QString& title) override;

private:
    QString m_defaultTitle;  // the caption of boxes that have none of their own
};
