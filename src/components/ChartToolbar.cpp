/*
 * Builds a title bar whose buttons act on whichever screen encloses it. The back and filter
 * handlers find that screen by walking up the parent chain at the moment of the click, so the
 * toolbar stores no pointer to it, while refresh is only passed on as a signal. The background is
 * a separate widget outside the layout, which resizeEvent() keeps at the bar's size. Its shadow
 * effect is switched by updateShadow(), driven by the vertical scroll bar of the scroller given to
 * setSc().
 */
#include "components/ChartToolbar.h"

#include "Main.h"
#include "components/OdooChartView.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/NavBackButton.h"
#include "platform/ElidedLabel.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using platform::dpi;
using platform::resources::getString;

namespace {

// Each call makes a new effect, since a QGraphicsEffect can be installed on one widget only; that
// widget then owns it.
QGraphicsDropShadowEffect* shadow(QObject* parent, qreal blur, qreal offset)
{
    auto* effect = new QGraphicsDropShadowEffect(parent);
    effect->setBlurRadius(platform::dp(blur));
    effect->setOffset(0, platform::dp(offset));
    effect->setColor(QColor(0, 0, 0, 110));
    return effect;
}

// Finds the nearest enclosing widget of type T. The search starts at the parent, so the widget
// itself never matches; a null widget or no match gives null.
template<class T>
T* ancestorOf(QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (T* found = qobject_cast<T*>(w))
            return found;
    }
    return nullptr;
}

} // namespace

ChartToolbar::ChartToolbar(QWidget* parent)
    : QWidget(parent)
    , m_bg(new QWidget(this))
    , m_backChartBtn(new NavBackButton(this))
    , m_refreshBtn(new BaseButton(getString(QStringLiteral("charts.toolbar.refresh")), this))
    , m_filterBtn(new BaseButton(getString(QStringLiteral("charts.toolbar.filter")), this))
    , m_titleDisplay(new QWidget(this))
    , m_titleLabel(new platform::ElidedLabel(m_titleDisplay))
    , m_subtitleLabel(new platform::ElidedLabel(m_titleDisplay))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_bg->setObjectName(QStringLiteral("bg"));
    m_backChartBtn->setObjectName(QStringLiteral("backChartBtn"));
    m_backChartBtn->setAccessibleName(getString(QStringLiteral("charts.toolbar.back")));
    m_refreshBtn->setObjectName(QStringLiteral("refreshBtn"));
    m_filterBtn->setObjectName(QStringLiteral("filterBtn"));
    m_titleDisplay->setObjectName(QStringLiteral("titleDisplay"));

    // A plain child QWidget does not fill its own area by default, so the palette colour set below
    // would not show without this.
    m_bg->setAutoFillBackground(true);
    QPalette bgPalette = m_bg->palette();
    bgPalette.setColor(QPalette::Window, Main::backgroundColor);
    m_bg->setPalette(bgPalette);
    // The background shares its parent with the buttons and the title, so it has to lie at the
    // bottom of the stack to not cover them.
    m_bg->lower();

    for (QLabel* label : {m_titleLabel, m_subtitleLabel}) {
        label->setTextFormat(Qt::PlainText);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
    }
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(dpi(18));
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    QFont subtitleFont = m_subtitleLabel->font();
    subtitleFont.setPixelSize(dpi(12));
    m_subtitleLabel->setFont(subtitleFont);
    // Matches the empty initial subtitle. setSubtitle("") would return early at this point, so the
    // label has to be hidden here.
    m_subtitleLabel->hide();

    auto* texts = new QVBoxLayout(m_titleDisplay);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_subtitleLabel);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(dpi(6), dpi(6), dpi(6), dpi(6));
    row->setSpacing(dpi(6));
    row->addWidget(m_backChartBtn);
    // The title takes what the buttons leave.
    m_titleDisplay->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The Ignored policy discards the width the texts ask for, so a long title cannot widen the
    // bar or push the buttons out; the stretch then hands it the free width.
    row->addWidget(m_titleDisplay, 1);
    row->addWidget(m_refreshBtn);
    row->addWidget(m_filterBtn);

    // Three drop shadows: the bar's, and one under each action button.
    m_bg->setGraphicsEffect(shadow(m_bg, 8, 2));
    m_refreshBtn->setGraphicsEffect(shadow(m_refreshBtn, 4, 1));
    m_filterBtn->setGraphicsEffect(shadow(m_filterBtn, 4, 1));
    // No scroller is set yet, so this switches the background's shadow off; the two button shadows
    // stay on.
    updateShadow();

    connect(m_backChartBtn, &BaseButton::clicked, this, &ChartToolbar::goBack);
    connect(m_refreshBtn, &BaseButton::clicked, this, &ChartToolbar::requestRefresh);
    connect(m_filterBtn, &BaseButton::clicked, this, &ChartToolbar::openFilter);
}

ChartToolbar::~ChartToolbar() = default;

void ChartToolbar::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    m_titleLabel->setText(title);
    // The container has no text of its own, so assistive tools get the full title from here.
    m_titleDisplay->setAccessibleName(title);
    Q_EMIT titleChanged();
}

void ChartToolbar::setSubtitle(const QString& subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    m_subtitleLabel->setText(subtitle);
    m_subtitleLabel->setVisible(!subtitle.isEmpty());
    Q_EMIT subtitleChanged();
}

// Accepts null, which leaves the bar without a scroller and its shadow off. A scroller destroyed
// in the meantime reads as null through the QPointer, and Qt has already dropped its connections.
void ChartToolbar::setSc(QScrollArea* scroller)
{
    if (m_sc == scroller)
        return;
    // Without this, scrolling the previous area would keep calling updateShadow().
    if (m_sc)
        m_sc->verticalScrollBar()->disconnect(this);
    m_sc = scroller;
    if (scroller)
        connect(scroller->verticalScrollBar(), &QScrollBar::valueChanged, this, &ChartToolbar::updateShadow);
    // The new scroller may already be scrolled, and no valueChanged() would report that.
    updateShadow();
}

void ChartToolbar::updateShadow()
{
    // At value 0, the top, the shadow is off; from 1 on it is on.
    if (QGraphicsEffect* effect = m_bg->graphicsEffect())
        effect->setEnabled(m_sc && m_sc->verticalScrollBar()->value() > 0);
}

// Does nothing outside a View or when that View has no navigator. popView() comes last, so no
// member is used after the screen is popped.
void ChartToolbar::goBack()
{
    if (auto* screen = ancestorOf<platform::View>(this)) {
        if (platform::Navigator* nav = screen->navigator())
            nav->popView();
    }
}

// Looks for the chart screen type rather than any View, so in another kind of screen the click has
// no effect.
void ChartToolbar::openFilter()
{
    if (auto* screen = ancestorOf<OdooChartView>(this))
        screen->setCurrentState(QStringLiteral("filter"));
}

void ChartToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_bg->setGeometry(rect());
    // A resize that changes only the width emits nothing. Going from 0 to 56 emits once; widening
    // the bar at 56 does not.
    if (m_vHeight != height()) {
        m_vHeight = height();
        Q_EMIT vHeightChanged();
    }
}
