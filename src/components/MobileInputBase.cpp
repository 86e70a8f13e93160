/*
 * Gives the field widgets their common frame: labels, markers and bottom rule, the stored value
 * with its state flags, and the answers the form engine asks for. Values enter through setData,
 * which emits dataChange for a real difference, while user edits in subclasses also call
 * setIsModified and emitChangeLater. The hint label and both markers are built by their getters on
 * first need and then slotted into the layout and the child order, so the result is the same
 * whatever order they are made in. Loaders and the field descriptor are held by guarded pointers,
 * as others own them.
 */
#include "components/MobileInputBase.h"

#include "components/HGradientRule.h"
#include "components/IndicatorRequired.h"
#include "components/WrapLabel.h"
#include "odoo/models/OdooField.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/MainWindow.h"
#include "platform/PlainText.h"
#include "platform/Popup.h"
#include "platform/Units.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The modified dot: a filled circle.
class ModifiedDot : public QWidget
{
public:
    explicit ModifiedDot(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(platform::dpi(10), platform::dpi(10));
        // Lets a press on the dot through to the field widget, where it can still count as a tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // Half a pixel of inset keeps the smoothed edge inside the widget, where it would
        // otherwise be cut off.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_color;
};

} // namespace

MobileInputBase::MobileInputBase(QWidget* parent)
    : QWidget(parent)
    // The parts in the order the contract gives: prompt, required marker,
    // hint and value labels, modified dot; the marker, the hint and the dot
    // take their places among them when made.
    , m_hintLabel(nullptr)
    , m_indicatorIsModified(nullptr)
    , m_indicatorIsRequired(nullptr)
    , m_promptLabel(new WrapLabel(this))
    , m_textLabel(nullptr)
    , m_rule(nullptr)
    , m_column(new QVBoxLayout(this))
    , m_topRow(new QHBoxLayout)
    , m_valueRow(new QHBoxLayout)
    , m_emptyField(new OdooField(this))
{
    m_textLabel = new WrapLabel(this);
    m_rule = new HGradientRule(this);

    m_promptLabel->setObjectName(QStringLiteral("promptLabel"));
    m_textLabel->setObjectName(QStringLiteral("textLabel"));

    QFont promptFont = m_promptLabel->font();
    promptFont.setBold(true);
    m_promptLabel->setFont(promptFont);
    m_promptLabel->setWordWrap(true);
    platform::plainText(m_promptLabel);
    m_textLabel->setWordWrap(true);
    // Markup in a value is shown as typed; the automatic format could take it for rich text.
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setTextInteractionFlags(Qt::NoTextInteraction);

    m_column->setContentsMargins(platform::dpi(10), platform::dpi(6), platform::dpi(10), platform::dpi(8));
    m_column->setSpacing(platform::dpi(2));
    m_topRow->setSpacing(platform::dpi(6));
    m_topRow->addWidget(m_promptLabel, 1);
    m_column->addLayout(m_topRow);
    m_valueRow->setSpacing(platform::dpi(6));
    m_valueRow->addWidget(m_textLabel, 1);
    m_column->addLayout(m_valueRow);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(platform::dpi(48));
    // Clears the red prompt on a change by the user. A fill does not emit change(), so it leaves
    // the mark alone.
    connect(this, &MobileInputBase::change, this, [this] { setIsInvalid(false); });
}

QLabel* MobileInputBase::hintLabel() const
{
    if (m_hintLabel)
        return m_hintLabel;
    auto* self = const_cast<MobileInputBase*>(this);
    auto* label = new WrapLabel(self);
    label->setObjectName(QStringLiteral("hintLabel"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont hintFont = label->font();
    hintFont.setPointSizeF(hintFont.pointSizeF() * 0.85);
    label->setFont(hintFont);
    QPalette hintPalette = label->palette();
    // Dark enough for 4.5:1 on white.
    hintPalette.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
    label->setPalette(hintPalette);
    label->hide(); // before the layout takes it: a shown form would show it
    // The place is counted from the value row, not from the end, because a subclass may have added
    // rows of its own to the column.
    m_column->insertWidget(m_column->indexOf(m_valueRow) + 1, label);
    // Together with the getter of the required marker this gives prompt, marker, hint, value among
    // the children, whichever of the two is made first.
    self->placeBefore(label, m_textLabel);
    m_hintLabel = label;
    return label;
}

IndicatorRequired* MobileInputBase::indicatorIsRequired() const
{
    if (m_indicatorIsRequired)
        return m_indicatorIsRequired;
    auto* self = const_cast<MobileInputBase*>(this);
    auto* marker = new IndicatorRequired(self);
    marker->setObjectName(QStringLiteral("indicatorIsRequired"));
    marker->hide();
    // Inserted right behind the prompt instead of appended, so it comes before the modified dot
    // even when the dot was made earlier.
    m_topRow->insertWidget(m_topRow->indexOf(m_promptLabel) + 1, marker, 0, Qt::AlignVCenter);
    self->placeBefore(marker, m_hintLabel ? static_cast<QWidget*>(m_hintLabel) : m_textLabel);
    m_indicatorIsRequired = marker;
    return marker;
}

QWidget* MobileInputBase::indicatorIsModified() const
{
    if (m_indicatorIsModified)
        return m_indicatorIsModified;
    auto* self = const_cast<MobileInputBase*>(this);
    auto* dot = new ModifiedDot(self);
    dot->setObjectName(QStringLiteral("indicatorIsModified"));
    dot->setColor(QColor::fromRgb(m_modifiedIndicatorColor));
    dot->hide();
    m_topRow->addWidget(dot, 0, Qt::AlignVCenter);
    // Right after the value label.
    self->placeBefore(dot, m_textLabel);
    // stackUnder can only put a widget directly below another, so placing the dot behind the label
    // takes two steps: prompt, dot, value after the first, and prompt, value, dot after this one.
    self->placeBefore(m_textLabel, dot);
    m_indicatorIsModified = dot;
    return dot;
}

void MobileInputBase::placeBefore(QWidget* part, QWidget* next)
{
    part->stackUnder(next);
}

MobileInputBase::~MobileInputBase() = default;

void MobileInputBase::setModifiedIndicatorColor(uint rgb)
{
    // The top byte is dropped before comparing, so 0xFFFFCC00 and 0xFFCC00 are the same colour and
    // setting one after the other emits nothing.
    rgb &= 0xFFFFFF;
    if (rgb == m_modifiedIndicatorColor)
        return;
    m_modifiedIndicatorColor = rgb;
    // The cast holds because indicatorIsModified() is what fills this pointer, with a ModifiedDot.
    // Without a dot the colour is just kept, and the getter applies it later.
    if (m_indicatorIsModified)
        static_cast<ModifiedDot*>(m_indicatorIsModified)->setColor(QColor::fromRgb(rgb));
    Q_EMIT modifiedIndicatorColorChanged();
}

void MobileInputBase::setIsRequired(bool required)
{
    // Setting false does not build a marker merely to hide it.
    if (required || m_indicatorIsRequired)
        indicatorIsRequired()->setVisible(required);
    if (required == m_isRequired)
        return;
    m_isRequired = required;
    Q_EMIT isRequiredChanged();
}

void MobileInputBase::setIsReadonly(bool readonly)
{
    if (readonly == m_isReadonly)
        return;
    m_isReadonly = readonly;
    Q_EMIT isReadonlyChanged();
}

void MobileInputBase::setIsInvalid(bool invalid)
{
    if (invalid == m_isInvalid)
        return;
    m_isInvalid = invalid;
    QPalette palette = m_promptLabel->palette();
    if (invalid)
        palette.setColor(QPalette::WindowText, QColor(0xCC, 0x00, 0x00));
    else
        palette = QPalette();
    // A default palette takes back the red and lets the label inherit its colours again.
    m_promptLabel->setPalette(palette);
}

void MobileInputBase::setIsModified(bool modified)
{
    if (modified || m_indicatorIsModified)
        indicatorIsModified()->setVisible(modified);
    // Runs before the check for an unchanged flag, so a second edit of a modified widget marks the
    // loader again if its flag was reset in between. Setting false leaves the loader alone, as
    // other fields of the form may still be modified.
    if (modified) {
        if (OdooViewLoad* loader = oeViewLoader())
            loader->setIsDataModified(true);
    }
    if (modified == m_isModified)
        return;
    m_isModified = modified;
    Q_EMIT isModifiedChanged();
}

OdooViewLoad* MobileInputBase::parentViewLoader() const
{
    return qobject_cast<OdooViewLoad*>(m_parentViewLoader.data());
}

void MobileInputBase::setParentViewLoader(OdooViewLoad* loader)
{
    m_parentViewLoader = loader;
}

OdooViewLoad* MobileInputBase::oeViewLoader() const
{
    // Gives null once the loader has been destroyed, so callers have to test the result, as
    // setIsModified does.
    return qobject_cast<OdooViewLoad*>(m_oeViewLoader.data());
}

void MobileInputBase::setOeViewLoader(OdooViewLoad* loader)
{
    m_oeViewLoader = loader;
}

OdooField* MobileInputBase::oeFieldInfo() const
{
    // Never null: without a descriptor, or after the one given was destroyed, the widget's own
    // empty one is returned, so subclasses can ask for the type without a test.
    return m_oeFieldInfo ? m_oeFieldInfo.data() : m_emptyField;
}

void MobileInputBase::setOeFieldInfo(OdooField* field)
{
    m_oeFieldInfo = field;
    // Called even when the same descriptor is set again, so that changed contents of it take
    // effect.
    fieldInfoChanged();
}

void MobileInputBase::fieldInfoChanged()
{
}

void MobileInputBase::setData(const QJsonValue& value)
{
    // Different types never count as equal, so false, null and 0 are three values. As data starts
    // as Undefined, a first fill with false still emits dataChange.
    if (value == m_data && value.type() == m_data.type())
        return;
    m_data = value;
    Q_EMIT dataChange();
}

void MobileInputBase::setOeName(const QString& name)
{
    if (name == m_oeName)
        return;
    m_oeName = name;
    updateAccessibleName();
    Q_EMIT oeNameChanged();
}

void MobileInputBase::setHint(const QString& hint)
{
    m_hint = hint;
    // Most of the work is saved here: an empty hint needs no label unless one exists that has to
    // be cleared and hidden.
    if (hint.isEmpty() && !m_hintLabel)
        return;
    hintLabel()->setText(hint);
    hintLabel()->setVisible(!hint.isEmpty());
}

void MobileInputBase::setPrompt(const QString& prompt)
{
    m_prompt = prompt;
    m_promptLabel->setText(prompt);
    updateAccessibleName();
}

QString MobileInputBase::getValue() const
{
    return {};
}

void MobileInputBase::setAccessory(QWidget* accessory)
{
    if (m_accessory) {
        m_valueRow->removeWidget(m_accessory);
        // The former accessory is hidden but not deleted; it stays a child of its parent.
        m_accessory->hide();
    }
    m_accessory = accessory;
    if (accessory) {
        accessory->setParent(this);
        m_valueRow->addWidget(accessory, 0, Qt::AlignVCenter);
        // Needed because setParent hides a widget, even when the parent stays the same.
        accessory->show();
        // The value may have been described before the accessory came, so it takes over the
        // current text.
        accessory->setAccessibleDescription(accessibleDescription());
    }
}

void MobileInputBase::setValueDescription(const QString& text)
{
    setAccessibleDescription(text);
    m_textLabel->setAccessibleDescription(text);
    if (m_accessory)
        m_accessory->setAccessibleDescription(text);
}

void MobileInputBase::emitChangeLater()
{
    platform::callLater(this, [this] { Q_EMIT change(); });
}

void MobileInputBase::openLater(std::function<void()> open)
{
    platform::callLater(this, std::move(open));
}

bool MobileInputBase::editorMayOpen(const platform::Popup* editor) const
{
    // For editors opened through openLater this has to run inside the delayed call: two quick taps
    // can queue two openings, and the second must find the editor open.
    return !isReadonly() && !(editor && editor->isOpen());
}

QWidget* MobileInputBase::application()
{
    return platform::MainWindow::instance();
}

void MobileInputBase::tapped()
{
}

void MobileInputBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressAt = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void MobileInputBase::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed && event->button() == Qt::LeftButton;
    // Any release ends the press, also one of another button, so a left press followed by a right
    // release is no tap.
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // With a drag distance of 10, a release 4 across and 3 down from the press (7 in all) is a
    // tap; 6 and 5 (11) is a drag.
    if (wasPressed && rect().contains(at) && (at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        tapped();
}

void MobileInputBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int inset = platform::dpi(10);
    const int h = qMax(1, platform::dpi(1));
    // The rule is in no layout and is placed by hand. At one pixel per unit, a 200x48 widget gets
    // it at x 10, y 46, 180 wide and 1 high; below a width of 20 it shrinks to nothing instead of
    // going negative.
    m_rule->setGeometry(inset, height() - platform::dpi(1) - h, qMax(0, width() - 2 * inset), h);
    m_rule->raise();
}

void MobileInputBase::updateAccessibleName()
{
    // The value label is read as the field's value, under the field's name.
    const QString name = m_prompt.isEmpty() ? m_oeName : m_prompt;
    setAccessibleName(name);
    m_textLabel->setAccessibleName(name);
}

QJsonValue MobileInputBase::serverValue() const
{
    // Undefined means there is nothing to save, which differs from false, the server's empty
    // value. modifierValue relies on this difference.
    return QJsonValue(QJsonValue::Undefined);
}

QJsonValue MobileInputBase::onChangeArgument() const
{
    QJsonValue value = data();
    // The list is opened before the test for none, so that a null inside it also ends as false:
    // ["draft", "Draft"] gives "draft", while [] and [null] give false.
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        value = list.isEmpty() ? QJsonValue(false) : list.first();
    }
    if (value.isUndefined() || value.isNull())
        return false;
    return value;
}

void MobileInputBase::fillOnChange(const QJsonValue& value)
{
    // setData is virtual, so the subclass updates its display too. As change() is not emitted, the
    // reply does not count as an edit by the user.
    setData(value);
}

QJsonValue MobileInputBase::modifierValue() const
{
    // Has to come before serverValue(): a subclass may answer false there when it holds no value,
    // as the date widget does, and an unfilled field would then pass for an empty one.
    if (data().isUndefined())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = serverValue();
    if (!value.isUndefined())
        return value;
    return data();
}

void MobileInputBase::setShownInForm(bool shown)
{
    // (Shown without a container, a widget would be a window of its own.)
    if (parentWidget())
        setVisible(shown);
}

QJsonValue MobileInputBase::dataAsServerText() const
{
    const QJsonValue value = data();
    if (value.isString())
        return value;
    // Only false, null and Undefined mean none. An empty text has already been returned as it is,
    // and 0 or true go on to be turned into text.
    if (value.isUndefined() || value.isNull() || (value.isBool() && !value.toBool()))
        return false;
    return jsonv::toText(value);
}
