/*
 * Creates a control's skin on demand, keeps it at the control's size and hands it the control's
 * state. Polishing, skin() and the size hints lead to ensureSkin, which looks the class up once;
 * m_resolved then holds the outcome, even "no skin", until reloadSkin clears it. dropSkin undoes
 * the attachment: it lets the subclass take its content back before the skin is deleted.
 */
#include "platform/SkinnableWidget.h"

#include "platform/ClassRegistry.h"
#include "platform/Skin.h"
#include "platform/Theme.h"
#include "platform/Logging.h"

#include <QEvent>

namespace platform {

SkinnableWidget::SkinnableWidget(QWidget* parent)
    : QWidget(parent)
{
}

SkinnableWidget::~SkinnableWidget() = default;

QString SkinnableWidget::skinClass() const
{
    if (!m_ownSkinClass.isEmpty())
        return m_ownSkinClass;
    if (m_ignoreTheme)
        return {};
    return Theme::skinClassFor(metaObject());
}

void SkinnableWidget::setSkinClass(const QString& skinClass)
{
    if (skinClass == m_ownSkinClass && m_resolved)
        return;
    m_ownSkinClass = skinClass;
    reloadSkin();
}

void SkinnableWidget::reloadSkin()
{
    const bool had = m_skin;
    dropSkin();
    m_resolved = false;
    if (testAttribute(Qt::WA_WState_Polished) || isVisible())
        ensureSkin();
    // ensureSkin announces a skin that it makes, so the signal is sent here just for a skin that
    // went without a successor.
    if (had && !m_skin)
        Q_EMIT skinChanged();
}

Skin* SkinnableWidget::skin() const
{
    ensureSkin();
    return m_skin;
}

Skin* SkinnableWidget::existingSkin() const
{
    return m_skin;
}

QWidget* SkinnableWidget::part(const QString& name) const
{
    Skin* s = skin();
    return s ? s->part(name) : nullptr;
}

QString SkinnableWidget::skinState() const
{
    Skin* s = skin();
    return s ? s->currentState() : QString();
}

void SkinnableWidget::invalidateSkinState()
{
    if (m_skin)
        m_skin->setCurrentState(currentSkinState());
}

QSize SkinnableWidget::sizeHint() const
{
    const QSize own = QWidget::sizeHint();
    // Takes the larger of each dimension: a skin hint of 80x20 and an own hint of 60x30 give
    // 80x30. Asking for a size may create the skin.
    if (Skin* s = skin())
        return s->sizeHint().expandedTo(own);
    return own;
}

QSize SkinnableWidget::minimumSizeHint() const
{
    const QSize own = QWidget::minimumSizeHint();
    if (Skin* s = skin())
        return s->minimumSizeHint().expandedTo(own);
    return own;
}

QString SkinnableWidget::currentSkinState() const
{
    return isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled");
}

void SkinnableWidget::attachSkin(Skin*)
{
}

void SkinnableWidget::detachSkin(Skin*)
{
}

bool SkinnableWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
        ensureSkin();
        break;
    case QEvent::Resize:
        if (m_skin)
            m_skin->setGeometry(rect());
        break;
    case QEvent::EnabledChange:
        invalidateSkinState();
        break;
    case QEvent::LayoutRequest:
        // The skin's size hint changed: let whatever lays us out know.
        updateGeometry();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void SkinnableWidget::ensureSkin() const
{
    // m_creating stops re-entry: the skin's construction, or attachSkin, may call skin(), which
    // comes back here.
    if (m_resolved || m_creating)
        return;
    auto* self = const_cast<SkinnableWidget*>(this);
    self->m_creating = true;
    const QString name = skinClass();
    Skin* created = nullptr;
    if (!name.isEmpty()) {
        created = ClassRegistry::instance().createAs<Skin>(name, self);
        if (!created)
            qCWarning(lcUi) << metaObject()->className() << "has no skin: unknown skin class" << name;
    }
    // Set on failure too, so an unknown class is looked up and logged once, not on each call.
    m_resolved = true;
    if (created) {
        m_skin = created;
        created->setParent(self);
        created->setGeometry(rect());
        // Below its siblings, the skin leaves the control's other children on top. It is shown
        // explicitly because a child added to a visible parent stays hidden otherwise.
        created->lower();
        created->setVisible(true);
        created->setHostComponent(self);
        self->attachSkin(created);
        // The state comes after attachSkin, so it is applied to parts the control has already
        // taken.
        created->setCurrentState(currentSkinState());
        self->updateGeometry();
    }
    self->m_creating = false;
    if (created)
        Q_EMIT self->skinChanged();
}

void SkinnableWidget::dropSkin()
{
    if (!m_skin)
        return;
    Skin* old = m_skin;
    // Cleared before detachSkin, which must therefore use its argument. m_resolved is still true
    // when reloadSkin gets here, so skin() returns null instead of building a new one.
    m_skin = nullptr;
    detachSkin(old);
    old->setHostComponent(nullptr);
    old->hide();
    delete old;
    updateGeometry();
}

} // namespace platform
