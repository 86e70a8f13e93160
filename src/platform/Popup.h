#pragma once

#include "platform/SkinnableWidget.h"

#include <QPointer>
#include <QVariant>

class QScrollArea;
class QVBoxLayout;

namespace platform {

class PopupLayer;

// A pop-up shown over the main window on its PopupLayer.
//
// open(owner, modal) shows it over the window of `owner` (the main window
// when null): modal, the rest of the window takes no input and a press
// outside the pop-up's frame closes it without commit; every open ends with
// exactly one closed(commit, data). Several pop-ups may be open at once; the
// last one opened is on top, and closing it hands input back to the one
// below. A pop-up is created closed; while open it lives on the layer, and
// when it closes it goes back to the parent it had, so its owner keeps
// owning it. When that parent is destroyed while the pop-up is open, the
// pop-up goes with it (without a closed signal).
//
// Content goes in contentArea(), which scrolls when the pop-up is bigger
// than the window allows, and footerArea(), which stays in view (buttons).
// The pop-up takes its size from its content, within its minimum and maximum
// size and the window. Placement::Center centres it; Placement::Manual keeps
// the position the caller gave it (moved inside the window when needed).
//
// Skin: states "normal", "disabled", "closed", "disabledAndClosed"; the
// content goes in the skin part "contentGroup" when it has one. Without a
// skin the pop-up fills its frame with the palette's base colour.
class Popup : public SkinnableWidget
{
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
    enum class Placement { Center, Manual };
    Q_ENUM(Placement)

    explicit Popup(QWidget* parent = nullptr);
    ~Popup() override;

    void open(QWidget* owner, bool modal = true);
    void close(bool commit = false, const QVariant& data = {});
    bool isOpen() const;
    bool isModalPopup() const;
    QWidget* owner() const;

    Placement placement() const;
    void setPlacement(Placement placement);

    // Sizes the pop-up to its content (within its limits and the window) and
    // centres it over the window.
    void center();
    // The size of the area the pop-up opens over (the window); empty when closed.
    QSize layerSize() const;

    QWidget* contentArea() const;
    QScrollArea* scrollArea() const;
    // The row below the scrolling content; hidden until first asked for.
    QWidget* footerArea();

Q_SIGNALS:
    void opened();
    void closed(bool commit, const QVariant& data);
    void openChanged(bool open);

protected:
    QString currentSkinState() const override;
    void attachSkin(Skin* skin) override;
    void detachSkin(Skin* skin) override;

    // Puts the pop-up in its place on the layer; runs when it opens, when
    // the window is resized and when its content changes size.
    virtual void placeInLayer();
    // A press landed outside a modal pop-up; closes it without commit.
    virtual void pressedOutside();
    // The back key while this is the topmost modal pop-up; closes it
    // without commit.
    virtual void backKeyPressed();
    // Shows the pop-up once it is placed (a drawer slides in here).
    virtual void animateOpen();
    // Takes the pop-up off the screen; true when it will call finishClosing()
    // itself later (after an animation).
    virtual bool animateClose();
    // Hides the pop-up and returns it to its parent.
    void finishClosing();

    // The pop-up's size for its content within its limits and the window.
    QSize fittedSize() const;
    PopupLayer* layer() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class PopupLayer;
    void restoreFocus();
    void returnHome();
    void homeDestroyed();
    void layerGone();

    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QWidget* m_footer;
    QVBoxLayout* m_ownLayout;
    QPointer<PopupLayer> m_layer;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_home;
    QPointer<QWidget> m_focusBefore;
    QMetaObject::Connection m_homeWatch;
    Placement m_placement = Placement::Center;
    bool m_open = false;
    bool m_modal = true;
    bool m_placing = false;
    bool m_closing = false;
};

} // namespace platform
