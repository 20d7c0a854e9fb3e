#include "offering/EntryWidgets.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/Kit.h"

QVBoxLayout* setUpTitledPane(QFrame* pane, const QString& name, const QString& title, const QString& titleName)
{
    pane->setObjectName(name);
    pane->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Kit::gridTitle(pane, titleName, title, 13));
    return layout;
}
