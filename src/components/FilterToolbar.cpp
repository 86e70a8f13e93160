/*
 * Builds a panel of title, subtitle, filter inputs and buttons at the top of a widget that darkens
 * whatever lies behind it. The constructor sets up fixed containers, and setContent and setToolbar
 * later fill two of them through the shared helper place(). The elements are remembered through
 * guarded pointers, so one deleted elsewhere simply drops out of the lists.
 */
#include "components/FilterToolbar.h"

#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using platform::dpi;

// The two inner layouts are built on m_contentGroup and m_toolbarGroup, so those members must stay
// declared before the layouts in the class. Widgets created without a parent get one when a layout
// takes them in below.
FilterToolbar::FilterToolbar(QWidget* parent)
    : QWidget(parent)
    , m_titleDisplay(new QLabel)
    , m_subtitleDisplay(new QLabel)
    , m_panel(new QWidget(this))
    , m_contentGroup(new QWidget)
    , m_btnGroup(new QWidget)
    , m_toolbarGroup(new QWidget)
    , m_contentLayout(new QVBoxLayout(m_contentGroup))
    , m_toolbarLayout(new QHBoxLayout(m_toolbarGroup))
{
    m_titleDisplay->setObjectName(QStringLiteral("titleDisplay"));
    m_subtitleDisplay->setObjectName(QStringLiteral("subtitleDisplay"));
    m_contentGroup->setObjectName(QStringLiteral("contentGroup"));
    m_btnGroup->setObjectName(QStringLiteral("btnGroup"));
    m_toolbarGroup->setObjectName(QStringLiteral("toolbarGroup"));
    m_panel->setObjectName(QStringLiteral("panel"));
    // Without this the panel would not paint its Window colour and the dark veil would show
    // through it.
    m_panel->setAutoFillBackground(true);
    QPalette panelPalette = m_panel->palette();
    panelPalette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    m_panel->setPalette(panelPalette);

    // Plain text keeps a title that contains angle brackets from being read as markup.
    for (QLabel* label : {m_titleDisplay, m_subtitleDisplay})
        label->setTextFormat(Qt::PlainText);
    QFont titleFont = m_titleDisplay->font();
    titleFont.setPixelSize(dpi(20));
    titleFont.setBold(true);
    m_titleDisplay->setFont(titleFont);
    QFont subtitleFont = m_subtitleDisplay->font();
    subtitleFont.setPixelSize(dpi(14));
    m_subtitleDisplay->setFont(subtitleFont);

    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(dpi(6));
    m_toolbarLayout->setContentsMargins(0, 0, 0, 0);
    m_toolbarLayout->setSpacing(dpi(8));
    // The stretch stays first, and place() appends after it, so the buttons gather at the end
    // edge.
    m_toolbarLayout->addStretch(1);

    auto* buttons = new QHBoxLayout(m_btnGroup);
    buttons->setContentsMargins(0, dpi(8), 0, 0);
    buttons->addWidget(m_toolbarGroup);

    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(dpi(16), dpi(16), dpi(16), dpi(16));
    column->setSpacing(dpi(8));
    column->addWidget(m_titleDisplay);
    column->addWidget(m_subtitleDisplay);
    column->addWidget(m_contentGroup);
    column->addWidget(m_btnGroup);

    // The panel sits at the top; below it the blurred charts show through.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);
    outer->addStretch(1);
}

FilterToolbar::~FilterToolbar() = default;

void FilterToolbar::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    m_titleDisplay->setText(title);
    Q_EMIT titleChanged();
}

void FilterToolbar::setSubtitle(const QString& subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    m_subtitleDisplay->setText(subtitle);
    Q_EMIT subtitleChanged();
}

QList<QWidget*> FilterToolbar::content() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : m_content) {
        if (w)
            out << w.data();
    }
    return out;
}

void FilterToolbar::setContent(const QList<QWidget*>& content)
{
    place(m_content, content, m_contentLayout);
}

QList<QWidget*> FilterToolbar::toolbar() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : m_toolbar) {
        if (w)
            out << w.data();
    }
    return out;
}

void FilterToolbar::setToolbar(const QList<QWidget*>& toolbar)
{
    place(m_toolbar, toolbar, m_toolbarLayout);
}

// Takes out and hides what is no longer wanted, then adds the elements of next in order. From [a,
// b] to [b, c], a is hidden, b is moved and c is added.
void FilterToolbar::place(QList<QPointer<QWidget>>& current, const QList<QWidget*>& next, QLayout* layout)
{
    for (const QPointer<QWidget>& w : std::as_const(current)) {
        if (w && !next.contains(w.data())) {
            layout->removeWidget(w);
            w->hide();
        }
    }
    current.clear();
    for (QWidget* w : next) {
        if (!w)
            continue;
        // An element that stays is taken out first, so that adding it again puts it in its new
        // position instead of leaving it in the layout twice.
        layout->removeWidget(w);
        layout->addWidget(w);
        w->show();
        current << w;
    }
}

void FilterToolbar::paintEvent(QPaintEvent*)
{
    // A veil over the blurred charts below the panel.
    QPainter painter(this);
    // An alpha of 90 out of 255 darkens by about 35 percent.
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
}
