#pragma once

// What a user sees and what an assistive tool reaches, checked on a shown
// window: texts cut short, controls outside the window, content wider than
// its scroll area, the contrast of texts on the pixels behind them, and the
// accessibility tree as Qt's accessibility interface gives it.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include "platform/ElidedLabel.h"
#include <cmath>
#include <functional>

// Fails the test with the faults found, one a line.
#define SCREENCHECK_NONE(faults)                                                                                  \
    do {                                                                                                          \
        const QStringList found_ = (faults);                                                                      \
        QVERIFY2(found_.isEmpty(), qPrintable(found_.join(QLatin1Char('\n'))));                                   \
    } while (false)

namespace screencheck {

inline QString describe(const QWidget* w)
{
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); p && name.size() < 120; p = p->parentWidget()) {
        if (!p->objectName().isEmpty())
            name = p->objectName() + QLatin1Char('/') + name;
    }
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + name;
}

// The part of w (in w's coordinates) that its ancestors leave visible: a
// scroll area's viewport clips only sideways here, since scrolling up and
// down is what it is for.
inline QRect visiblePart(const QWidget* w)
{
    QRect visible = w->rect();
    QPoint offset;
    bool scrolled = false;
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p && !child->isWindow(); child = p, p = p->parentWidget()) {
        offset += child->pos();
        QRect bounds = p->rect().translated(-offset);
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        scrolled = scrolled || (area && area->viewport() == p);
        if (scrolled) {
            bounds.setTop(visible.top());
            bounds.setBottom(visible.bottom());
        }
        visible &= bounds;
    }
    return visible;
}

inline bool shownIn(const QWidget* w, const QWidget* root)
{
    return w->isVisible() && (w == root || root->isAncestorOf(w)) && w->width() > 0 && w->height() > 0;
}

// Labels under root whose text does not fit their own rectangle (one line
// longer than the label, wrapped lines taller than it) or that their
// parents cut off.
inline QStringList cutLabels(const QWidget* root)
{
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        // An eliding label shortens its text by design; its owner's test
        // checks it.
        if (!shownIn(label, root) || label->text().isEmpty() || !label->pixmap().isNull()
            || qobject_cast<const platform::ElidedLabel*>(label))
            continue;
        const QString text = label->textFormat() == Qt::RichText ? QString() : label->text();
        if (text.isEmpty())
            continue;
        const QRect area = label->contentsRect();
        const QFontMetrics metrics(label->font());
        QSize needed;
        if (label->wordWrap())
            needed = metrics.boundingRect(QRect(0, 0, area.width(), 100000), int(label->alignment()) | Qt::TextWordWrap, text).size();
        else
            needed = metrics.size(0, text);
        if (needed.width() > area.width() || needed.height() > area.height() + 1)
            out << QStringLiteral("%1 \"%2\" needs %3x%4 in %5x%6")
                       .arg(describe(label), text)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(area.width())
                       .arg(area.height());
        else if (visiblePart(label) != label->rect())
            out << QStringLiteral("%1 \"%2\" is cut by its parents").arg(describe(label), text);
    }
    return out;
}

// Shown widgets of the given kinds under root that do not lie whole inside
// the window or inside what their parents show.
inline QStringList outsideWindow(const QWidget* root, const std::function<bool(const QWidget*)>& kind)
{
    QStringList out;
    const QWidget* window = root->window();
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!shownIn(w, root) || !kind(w))
            continue;
        // Below the fold of a scroll area is fine; past a side, or below
        // the window where nothing scrolls, is not.
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        bool scrolls = false;
        for (const QWidget* p = w->parentWidget(); p && !scrolls; p = p->parentWidget())
            scrolls = qobject_cast<const QAbstractScrollArea*>(p) != nullptr;
        const bool across = inWindow.left() >= 0 && inWindow.right() < window->width();
        const bool down = scrolls || (inWindow.top() >= 0 && inWindow.bottom() < window->height());
        if (!across || !down)
            out << describe(w) + QStringLiteral(" lies outside the window");
        else if (visiblePart(w).width() != w->width())
            out << describe(w) + QStringLiteral(" is cut at a side");
    }
    return out;
}

// Scroll areas under root that can scroll sideways, or whose content is
// wider than their viewport.
inline QStringList sidewaysScrolling(const QWidget* root)
{
    QStringList out;
    for (const QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>()) {
        if (!shownIn(area, root) || qobject_cast<const QChartView*>(area))
            continue;
        if (area->horizontalScrollBar()->maximum() > 0)
            out << describe(area) + QStringLiteral(" scrolls sideways");
        for (const QWidget* content : area->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (content->isVisible() && content->width() > area->viewport()->width())
                out << describe(area) + QStringLiteral(" holds content wider than itself");
        }
    }
    return out;
}

// Texts of a chart that Qt Charts shortened to fit ("Janu...").
inline QStringList shortenedChartTexts(const QChartView* view)
{
    QStringList out;
    if (!view || !view->scene())
        return out;
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->isVisible())
            continue;
        const QString shown = text->toPlainText();
        if (shown.endsWith(QStringLiteral("...")) || shown.endsWith(QChar(0x2026)))
            out << view->objectName() + QStringLiteral(": \"") + shown + QLatin1Char('"');
    }
    return out;
}

// WCAG's contrast ratio of two colours.
inline double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The colour most of rect's pixels have in picture: the background a text
// is drawn on.
inline QColor backgroundIn(const QImage& picture, const QRect& rect)
{
    QMap<QRgb, int> counts;
    const QRect area = rect & picture.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

// Shown labels under root whose text colour has a contrast below minimum
// with the background the window shows behind them.
inline QStringList lowContrast(const QWidget* root, double minimum = 4.5)
{
    QStringList out;
    const QWidget* window = root->window();
    const QImage picture = const_cast<QWidget*>(window)->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!shownIn(label, root) || label->text().trimmed().isEmpty() || !label->pixmap().isNull()
            || !label->isEnabled())
            continue;
        // Only what is on screen: the part no parent clips away.
        const QRect onScreen = label->visibleRegion().boundingRect();
        if (onScreen.isEmpty())
            continue;
        const QRect inWindow(label->mapTo(window, onScreen.topLeft()), onScreen.size());
        const QRect pixels((QPointF(inWindow.topLeft()) * ratio).toPoint(), (QSizeF(inWindow.size()) * ratio).toSize());
        const QColor text = label->palette().color(QPalette::Active, label->foregroundRole());
        const QColor behind = backgroundIn(picture, pixels);
        const double ratioFound = contrast(text, behind);
        if (ratioFound < minimum)
            out << QStringLiteral("%1 \"%2\": %3 on %4 is %5:1")
                       .arg(describe(label), label->text().left(40), text.name(), behind.name())
                       .arg(ratioFound, 0, 'f', 2);
    }
    return out;
}

// Accessibility ------------------------------------------------------------

// Every interface under root, depth first, that is not invisible.
inline void walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit, int depth = 0)
{
    if (!root || depth > 60 || root->state().invisible)
        return;
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), visit, depth + 1);
}

// The first shown interface under object's whose name is name (and whose
// role is role, unless NoRole).
inline QAccessibleInterface* findNamed(QObject* object, const QString& name, QAccessible::Role role = QAccessible::NoRole)
{
    QAccessibleInterface* found = nullptr;
    walk(QAccessible::queryAccessibleInterface(object), [&](QAccessibleInterface* i) {
        if (!found && i->text(QAccessible::Name) == name && (role == QAccessible::NoRole || i->role() == role))
            found = i;
    });
    return found;
}

inline bool offersPress(QAccessibleInterface* i)
{
    return i && i->actionInterface()
           && i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// Whether the interface can be reached from its window's interface by
// going down the tree, each parent listing it among its children.
inline bool reachableFromWindow(QAccessibleInterface* i, QString* brokenAt = nullptr)
{
    for (int depth = 0; i && depth < 60; ++depth) {
        QAccessibleInterface* parent = i->parent();
        if (!parent || i->role() == QAccessible::Window || (i->object() && i->object()->isWidgetType() && static_cast<QWidget*>(i->object())->isWindow()))
            return true;
        if (parent->indexOfChild(i) < 0) {
            if (brokenAt && i->object())
                *brokenAt = QString::fromLatin1(i->object()->metaObject()->className()) + QLatin1Char(' ') + i->object()->objectName();
            return false;
        }
        i = parent;
    }
    return false;
}

// Presses through the accessibility interface; false when it offers no
// press.
inline bool press(QAccessibleInterface* i)
{
    if (!offersPress(i))
        return false;
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace screencheck
