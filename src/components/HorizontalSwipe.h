#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

// Tells when the user swipes horizontally across a widget or any of its
// children: a press of the left button (or a touch) that ends at least
// minimumDistance units to the side of where it began, and at least twice as
// far sideways as up or down. swiped() carries the horizontal offset in
// pixels: positive towards the end edge (right in a left-to-right layout),
// negative towards the start edge.
//
// It watches the application's input, so presses that a child (a list, a
// button) takes for itself still count.
class HorizontalSwipe : public QObject
{
    Q_OBJECT

public:
    static constexpr int minimumDistance = 50;

    explicit HorizontalSwipe(QWidget* target);
    ~HorizontalSwipe() override;

    // The offset of a gesture from start to end towards the end edge, or 0
    // when it is no horizontal swipe.
    static qreal swipeOffset(const QPointF& start, const QPointF& end, bool rightToLeft);

Q_SIGNALS:
    void swiped(qreal offset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOnTarget(QObject* receiver) const;

    QPointer<QWidget> m_target;
    bool m_pressed = false;
    QPointF m_start;
};
