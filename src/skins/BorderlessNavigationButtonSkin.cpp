/*
 * Places an icon and a left-aligned label in a row and swaps two border graphics as the state
 * changes. The graphics are made by class name through the class registry, so either can be null.
 * A state change runs through applyState() to chooseBorder(), which shows the matching graphic and
 * then shrinks it to nothing.
 */
#include "skins/BorderlessNavigationButtonSkin.h"

#include "platform/ClassRegistry.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const char* const kBorderGraphic = "assets.mobile.BorderlessNavigationButtonSkin";

QWidget* createGraphic(const QString& name, QWidget* parent)
{
    // The result may be null or no widget at all; an object of the wrong kind is deleted so that
    // it does not linger under the parent.
    QObject* object = platform::ClassRegistry::instance().create(name, parent);
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        delete object;
        return nullptr;
    }
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both graphics start hidden; chooseBorder() shows the one in use.
    widget->hide();
    return widget;
}
} // namespace

BorderlessNavigationButtonSkin::BorderlessNavigationButtonSkin(QWidget* parent)
    : Skin(parent)
    , m_icon(new QLabel(this))
    , m_label(new QLabel(this))
    , m_upBorderSkin(QString::fromLatin1(kBorderGraphic))
    , m_downBorderSkin(QString::fromLatin1(kBorderGraphic))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(platform::dpi(6), platform::dpi(4), platform::dpi(6), platform::dpi(4));
    layout->setSpacing(platform::dpi(4));
    layout->addWidget(m_icon);
    layout->addWidget(m_label, 1);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->hide();
    m_label->hide();
    // Left-aligned; the label has no shadow copy.
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(pal);

    m_upBorder = createGraphic(m_upBorderSkin, this);
    m_downBorder = createGraphic(m_downBorderSkin, this);
    addPart(QStringLiteral("iconDisplay"), m_icon);
    addPart(QStringLiteral("labelDisplay"), m_label);
    setStates({QStringLiteral("disabled"), QStringLiteral("down"), QStringLiteral("over"), QStringLiteral("up")});
    // Starts with the up graphic. Called from the constructor, the virtual layoutContents() inside
    // it runs this class's version, even for a subclass.
    chooseBorder(false);
}

BorderlessNavigationButtonSkin::~BorderlessNavigationButtonSkin() = default;

QSize BorderlessNavigationButtonSkin::sizeHint() const
{
    return Skin::sizeHint();
}

void BorderlessNavigationButtonSkin::chooseBorder(bool down)
{
    // Kept apart from the pointer, so isDownBorder() is right even when the graphic could not be
    // made.
    m_borderIsDown = down;
    QWidget* next = down ? m_downBorder : m_upBorder;
    // Hides the old graphic only when it really changes: "up" to "over" keeps the same one and
    // avoids a flicker.
    if (m_border && m_border != next)
        m_border->hide();
    m_border = next;
    if (m_border) {
        m_border->show();
        // Goes beneath the icon and label, which are siblings of the border.
        m_border->lower();
    }
    layoutContents();
}

void BorderlessNavigationButtonSkin::applyState(const QString& state)
{
    chooseBorder(state == QLatin1String("down"));
}

void BorderlessNavigationButtonSkin::layoutContents()
{
    // Whatever the button's size, the border takes no room at all.
    if (m_border)
        m_border->setGeometry(0, 0, 0, 0);
}
