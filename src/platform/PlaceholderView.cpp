/*
 * Shows one fixed text as the screen's title and as a centred label that the layout stretches over
 * the screen.
 */
#include "platform/PlaceholderView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace platform {

PlaceholderView::PlaceholderView(QWidget* parent)
    : View(parent)
{
    setTitle(QStringLiteral("Odoo Mobile"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Odoo Mobile"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace platform
