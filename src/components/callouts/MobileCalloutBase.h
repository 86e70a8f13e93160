#pragma once

#include "platform/Popup.h"

#include <QColor>

class QHBoxLayout;
class QVBoxLayout;

// The modal pop-up of the field editors, the record picker, the embedded
// form and the OK/Cancel confirmation. It opens over the application
// (open(owner, modal) of the platform pop-up; every opener passes the main
// window and modal true), centres itself, keeps inside the application's
// width, and ends with closed(commit, data); a press outside it closes it
// without commit and without data.
//
// A subclass puts its content in `container` (a column inside the pop-up's
// scrolling content area) and its OK/Cancel buttons in `buttonsContainer`
// (a row below it that stays in view while the content scrolls). Its
// minimum size is 300 by 100 units. One frame after it is put on the
// screen it caps its maximum width at the application's width minus 40 and
// centres itself; it centres itself again one frame after a move that puts
// its bottom edge below the application's height.
//
// Skin: CommonAlertSkin by default (the theme's entry for this class); it
// reads the styles backgroundColor and backgroundAlpha declared here.
class MobileCalloutBase : public platform::Popup
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(qreal backgroundAlpha READ backgroundAlpha WRITE setBackgroundAlpha)

public:
    static constexpr const char* className = "co.velmarik.components.callouts::MobileCalloutBase";

    explicit MobileCalloutBase(QWidget* parent = nullptr);
    ~MobileCalloutBase() override;

    QWidget* buttonsContainer() const { return m_buttonsContainer; }
    QWidget* container() const { return m_container; }
    QHBoxLayout* buttonsLayout() const { return m_buttonsLayout; }
    QVBoxLayout* containerLayout() const { return m_containerLayout; }

    // Sets the maximum width to the application's width minus 40 units and
    // centres the pop-up over the application (sized to its content within
    // its limits). Subclasses call it again when their content has grown.
    void center();

    // Gives the pop-up a maximum size of the application's size minus
    // `margin` units on each axis (the list and date editors use 50).
    void limitToApplication(qreal margin);

    // The pop-up's background style (invalid: the skin draws no background)
    // and its alpha, 0 to 1.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal backgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(qreal alpha);

    // The default background of the app's pop-ups.
    static QColor defaultBackgroundColor();

protected:
    void moveEvent(QMoveEvent* event) override;
    // Keys that nothing inside the pop-up took stop here: they never reach
    // the widget that owns the pop-up (an Enter that commits an editor
    // would otherwise open it again).
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void centerLater();

    QWidget* m_container;
    QVBoxLayout* m_containerLayout;
    QWidget* m_buttonsContainer;
    QHBoxLayout* m_buttonsLayout;
    QColor m_backgroundColor;
    qreal m_backgroundAlpha = 1.0;
    bool m_centerPending = false;
};
