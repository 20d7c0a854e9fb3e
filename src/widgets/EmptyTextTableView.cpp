/*
 * A table view that draws a placeholder-coloured text near the top of its viewport when it has no
 * model or no rows.
 */
#include "widgets/EmptyTextTableView.h"

#include <QPainter>

EmptyTextTableView::EmptyTextTableView(const QString& emptyText, QWidget* parent)
    : QTableView(parent), m_emptyText(emptyText)
{
}

void EmptyTextTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // Counts top-level rows only.
    if (model() && model()->rowCount() > 0) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(4, 8, -4, -4), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}
