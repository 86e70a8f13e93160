/*
 * Watches the whole application's events and lays overlay widgets on controls: a skin on text
 * inputs when they are polished, and a ring on skinnable controls while they hold keyboard focus.
 * Each overlay is a direct child of its control and is found again by its object name, so no table
 * of controls is kept and the overlay dies with its control. The theme supplies a class name, and
 * the class registry turns it into a widget.
 */
#include "skins/SkinAttachment.h"

#include "platform/ClassRegistry.h"
#include "platform/Skin.h"
#include "platform/SkinnableWidget.h"
#include "platform/Theme.h"
#include "skins/FocusSkin.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const char* const kTextSkinProperty = "textInputSkin";
const QString kTextSkinName = QStringLiteral("textInputSkin");
const QString kRingName = QStringLiteral("focusRing");

bool isTextInput(const QWidget* widget)
{
    if (!qobject_cast<const QLineEdit*>(widget) && !qobject_cast<const QPlainTextEdit*>(widget))
        return false;
    // The editors inside compound controls belong to those controls.
    const QWidget* parent = widget->parentWidget();
    // Only the direct parent is tested, which is where spin boxes and editable combo boxes keep
    // their line edit.
    return !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent);
}

template<class T>
T* attached(const QWidget* widget, const QString& name)
{
    // Searching direct children only keeps an overlay that belongs to a nested control from being
    // taken for this widget's own.
    return widget->findChild<T*>(name, Qt::FindDirectChildrenOnly);
}

void fitOver(QWidget* overlay, const QWidget* host)
{
    overlay->setGeometry(host->rect());
    overlay->raise();
}

} // namespace

void SkinAttachment::install()
{
    static QPointer<SkinAttachment> installed;
    if (installed || !qApp)
        return;
    installed = new SkinAttachment(qApp);
    qApp->installEventFilter(installed);
}

QWidget* SkinAttachment::textInputSkin(const QWidget* input)
{
    return input ? attached<platform::Skin>(input, kTextSkinName) : nullptr;
}

QWidget* SkinAttachment::focusRing(const QWidget* control)
{
    return control ? attached<FocusSkin>(control, kRingName) : nullptr;
}

QString SkinAttachment::focusSkinClassFor(const QWidget* control)
{
    // Climbs from the control's own class towards QObject and stops at the first class with an
    // entry. A ZBarScanButton matches its own "#focus" key at once, while a skinnable class
    // without one climbs on to "platform::SkinnableWidget#focus".
    for (const QMetaObject* type = control ? control->metaObject() : nullptr; type; type = type->superClass()) {
        const QString ring =
            platform::Theme::skinClassFor(QString::fromLatin1(type->className()) + QStringLiteral("#focus"));
        if (!ring.isEmpty())
            return ring;
    }
    return {};
}

bool SkinAttachment::eventFilter(QObject* watched, QEvent* event)
{
    // An application filter sees every event of every object in the GUI thread, so the types of no
    // interest leave here before any cast or child search.
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Resize:
    case QEvent::EnabledChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Polish:
        if (isTextInput(widget))
            dressTextInput(widget);
        break;
    case QEvent::Resize:
        if (!isTextInput(widget))
            break;
        if (QWidget* skin = textInputSkin(widget))
            fitOver(skin, widget);
        break;
    case QEvent::EnabledChange:
        if (!isTextInput(widget))
            break;
        if (auto* skin = qobject_cast<platform::Skin*>(textInputSkin(widget)))
            skin->setCurrentState(widget->isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled"));
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* control = qobject_cast<platform::SkinnableWidget*>(widget);
        // Focus gained by a mouse click or set from code brings up no ring.
        if (control
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason))
            showFocusRing(control);
        break;
    }
    case QEvent::FocusOut:
        if (qobject_cast<platform::SkinnableWidget*>(widget))
            dropFocusRing(widget);
        break;
    default:
        break;
    }
    // The filter only observes; returning true would keep the event from reaching the control.
    return false;
}

void SkinAttachment::dressTextInput(QWidget* input)
{
    // A widget can be polished more than once, and a second skin must not be stacked on the first.
    if (textInputSkin(input))
        return;
    const QVariant own = input->property(kTextSkinProperty);
    // A property that is set but empty yields an empty class name and ends at the next check,
    // without falling back to the theme.
    const QString skinClass = own.isValid() ? own.toString() : platform::Theme::skinClassFor(input->metaObject());
    if (skinClass.isEmpty())
        return;
    auto* skin = platform::ClassRegistry::instance().createAs<platform::Skin>(skinClass, input);
    if (!skin)
        return;
    skin->setObjectName(kTextSkinName);
    skin->setAttribute(Qt::WA_TransparentForMouseEvents);
    skin->setFocusPolicy(Qt::NoFocus);
    // An enabled change that came before the skin existed found nothing to update, so the starting
    // state is read from the input here.
    skin->setCurrentState(input->isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled"));
    fitOver(skin, input);
    skin->show();
}

void SkinAttachment::showFocusRing(platform::SkinnableWidget* control)
{
    if (focusRing(control))
        return;
    const QString ringClass = focusSkinClassFor(control);
    if (ringClass.isEmpty())
        return;
    auto* ring = platform::ClassRegistry::instance().createAs<FocusSkin>(ringClass, control);
    if (!ring)
        return;
    ring->setObjectName(kRingName);
    ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    ring->setFocusPolicy(Qt::NoFocus);
    ring->move(0, 0);
    ring->setTarget(control);
    ring->raise();
    ring->show();
}

// Clearing the name matters when focus returns before the deferred deletion runs: focusRing then
// finds nothing and showFocusRing builds a new ring, rather than keeping one about to be deleted.
void SkinAttachment::dropFocusRing(QWidget* control)
{
    QWidget* ring = focusRing(control);
    if (!ring)
        return;
    // Out of the lookups at once; deleted once its events are done.
    ring->setObjectName(QString());
    ring->hide();
    ring->deleteLater();
}
