/*
 * Runs a full-width search bar whose controls are built once, on the first opening, and kept for
 * later ones. Each opening clears m_atTop, sets the bar's margins and queues the step that sets
 * the flag again and pins the bar to the top left, which placeInLayer() then upholds on later
 * placements. Focus changes and commits are queued with callLater too, and each queued step checks
 * isOpen() when it runs, since the pop-up may have closed in between.
 */
#include "components/callouts/SearchCallout.h"

#include "components/SearchInput.h"
#include "Main.h"
#include "components/buttons/BaseButton.h"
#include "components/callouts/MobileCalloutBase.h"
#include "platform/CallLater.h"
#include "platform/Resources.h"
#include "platform/Skin.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::dpi;

SearchCallout::SearchCallout(QWidget* parent)
    : Popup(parent)
    , m_backgroundColor(MobileCalloutBase::defaultBackgroundColor())
    , m_barPadding(dpi(8))
{
    setPlacement(Placement::Manual);
    connect(this, &Popup::opened, this, [this] {
        // Must come before the margins are set: m_topBarLayout is null until the controls exist.
        createControls();
        m_atTop = false;
        const Main* app = Main::instance();
        // A positive iosPaddingTop replaces the top margin rather than adding to it: 20 gives
        // dpi(20), while 0, or no Main instance, leaves m_barPadding.
        const int top = (app && app->iosPaddingTop() > 0) ? dpi(int(app->iosPaddingTop())) : m_barPadding;
        m_topBarLayout->setContentsMargins(m_barPadding, top, m_barPadding, m_barPadding);
        platform::callLater(this, [this] {
            if (!isOpen())
                return;
            // Set before placeInLayer(), which skips the full-width step while the flag is false.
            m_atTop = true;
            move(0, 0);
            placeInLayer();
            focusInputLater();
        });
    });
}

SearchCallout::~SearchCallout() = default;

QString SearchCallout::text() const
{
    return m_searchInput ? m_searchInput->text() : QString();
}

void SearchCallout::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    if (platform::Skin* s = skin())
        s->update();
    update();
}

void SearchCallout::setBackgroundAlpha(qreal alpha)
{
    m_backgroundAlpha = alpha;
    if (platform::Skin* s = skin())
        s->update();
    update();
}

void SearchCallout::placeInLayer()
{
    if (m_atTop) {
        const int width = layerSize().width();
        // A layer without a width yet leaves the previous minimum in place, and an unchanged width
        // is not set again.
        if (width > 0 && minimumWidth() != width)
            setMinimumWidth(width);
        move(0, 0);
    }
    Popup::placeInLayer();
}

void SearchCallout::focusInEvent(QFocusEvent* event)
{
    Popup::focusInEvent(event);
    if (isOpen())
        focusInputLater();
}

void SearchCallout::createControls()
{
    // m_topBar marks the controls as built, so reopening neither duplicates the connections nor
    // loses the typed text.
    if (m_topBar)
        return;
    QWidget* content = contentArea();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBar = new QWidget(content);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBarLayout = new QHBoxLayout(m_topBar);
    m_topBarLayout->setContentsMargins(m_barPadding, m_barPadding, m_barPadding, m_barPadding);
    m_topBarLayout->setSpacing(dpi(6));
    column->addWidget(m_topBar);

    m_searchInput = new SearchInput(m_topBar);
    m_searchInput->setObjectName(QStringLiteral("searchInput"));
    m_searchInput->setPlaceholderText(platform::resources::getString(QStringLiteral("views.search.placeholder")));
    m_searchInput->setAccessibleName(m_searchInput->placeholderText());
    m_searchInput->setMinimumHeight(dpi(platform::sizes::kControlHeight));
    m_topBarLayout->addWidget(m_searchInput, 1);

    // Appends each button to the row as it is made, so the order of the calls below is the order
    // on screen.
    auto makeButton = [this](const char* name, const char* key) {
        auto* button = new BaseButton(platform::resources::getString(QString::fromLatin1(key)), m_topBar);
        button->setObjectName(QString::fromLatin1(name));
        m_topBarLayout->addWidget(button);
        return button;
    };
    m_searchBtn = makeButton("searchBtn", "views.search.search");
    m_clearBtn = makeButton("clearBtn", "views.search.clear");
    m_closeBtn = makeButton("closeBtn", "views.search.close");

    connect(m_searchBtn, &BaseButton::clicked, this, &SearchCallout::commitLater);
    connect(m_searchInput, &SearchInput::enter, this, &SearchCallout::commitLater);
    connect(m_clearBtn, &BaseButton::clicked, this, [this] {
        m_searchInput->setText(QString());
        focusInputLater();
    });
    connect(m_closeBtn, &BaseButton::clicked, this, [this] { close(false); });
    connect(m_searchInput, &SearchInput::searchRequest, this, [this] {
        Q_EMIT searchRequest();
        focusInputLater();
    });
    // Made while the pop-up opens: shown at once, not on the next pass of
    // the event loop, so that the controls are there for a tap and for
    // assistive tools as soon as the pop-up is.
    m_topBar->show();
}

void SearchCallout::focusInputLater()
{
    platform::callLater(this, [this] {
        if (isOpen() && m_searchInput)
            m_searchInput->setFocus(Qt::OtherFocusReason);
    });
}

void SearchCallout::commitLater()
{
    // The text is read when the queued call runs, not at the click. A commit still queued when
    // closeBtn closes the pop-up does nothing.
    platform::callLater(this, [this] {
        if (isOpen())
            close(true, text());
    });
}
