/*
 * Creates named buttons, labels and calendar date pickers from C-string names and captions, each
 * parented to the given widget.
 */
#include "widgets/FormWidgets.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace FormWidgets {

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    // The object name is read as Latin-1, while the caption is read as UTF-8 so non-ASCII text
    // survives.
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumSize(96, 28);
    return b;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption)
{
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QDateEdit* makePicker(QWidget* parent, const char* name)
{
    auto* p = new QDateEdit(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setCalendarPopup(true);
    // Dates show as four-digit year, month, day, with a popup calendar.
    p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    p->setMinimumWidth(110);
    return p;
}

}  // namespace FormWidgets
