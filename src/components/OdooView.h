#pragma once

#include "components/DateTimeFormatter.h"
#include "components/NumberFormatter.h"
#include "platform/DeviceInfo.h"
#include "platform/KeyValueStore.h"
#include "platform/View.h"

#include <QJsonValue>
#include <QPointer>

class Main;
class NavBackButton;
class OdooConnection;
class OdooSessionAuthenticate;

// The base of every screen but the home screen family. It gives a screen:
// - the action bar's back button `backBtn` on the navigation side (a tap
//   pops the screen at once) and the title area showing `title` ("" here);
// - its own copy of the saved connection record `oeConnection`, loaded from
//   the key-value store one frame after the screen is created and again one
//   frame after every activation of the application;
// - the application's session `oeAuth`, `default_context` (read through to
//   Main) and key-value store `p`;
// - a date formatter `df` and a number formatter `nf` of its own;
// - the tablet test (`isTablet`, the screen at least 6.9 inches wide),
//   whose result it hands to Main;
// - on iOS 7 and later, a top padding under the status bar.
//
// Subclasses run their own creation step after the base's: they override
// onCreationComplete() and call the base first, or listen to
// creationComplete(). A step they defer from there runs after the settings
// load and finds the loaded record.
class OdooView : public platform::View
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/buttons/NavBackButton.h")
    Q_MOC_INCLUDE("odoo/OdooConnection.h")
    Q_MOC_INCLUDE("odoo/services/session/OdooSessionAuthenticate.h")
    Q_PROPERTY(NavBackButton* backBtn READ backBtn CONSTANT)
    Q_PROPERTY(OdooSessionAuthenticate* oeAuth READ oeAuth NOTIFY oeAuthChanged)
    Q_PROPERTY(OdooConnection* oeConnection READ oeConnection NOTIFY oeConnectionChanged)
    Q_PROPERTY(QJsonValue default_context READ default_context WRITE setDefault_context NOTIFY
                   default_contextChanged)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY isTabletChanged)
    Q_PROPERTY(qreal paddingTop READ paddingTop NOTIFY paddingTopChanged)

public:
    // The screen width, in inches, from which a device counts as a tablet.
    static constexpr double tabletWidthInches = 6.9;

    explicit OdooView(QWidget* parent = nullptr);
    ~OdooView() override;

    NavBackButton* backBtn() const { return m_backBtn; }

    // A fresh, signed-out session made with the screen, until the creation
    // step takes Main's.
    OdooSessionAuthenticate* oeAuth() const;

    // A default record made with the screen until the first settings load;
    // a new object at every load (holders of an earlier one keep it).
    OdooConnection* oeConnection() const { return m_oeConnection; }

    // Main's default_context at the moment of the read (Undefined without
    // Main). The screen holds none of its own: a write is replaced by
    // Main's value at the next read.
    QJsonValue default_context() const;
    void setDefault_context(const QJsonValue& context);

    // The top padding under the status bar, in design units (0 unless the
    // creation step found Main's iosPaddingTop with the action bar shown).
    qreal paddingTop() const { return m_paddingTop; }

    // The tablet test for device facts: screen width in pixels over the
    // screen's DPI, at least 6.9 inches. No screen (no DPI) is no tablet.
    static bool isTabletScreen(const platform::DeviceInfo& device);

Q_SIGNALS:
    void oeAuthChanged();
    void oeConnectionChanged();
    void default_contextChanged();
    void isTabletChanged();
    void paddingTopChanged();

protected:
    // Reloads the key-value store from the device and the connection record
    // from it (a default record when the store holds none); a saved record
    // also sets the string bundle's locale chain to its locale. Subclasses
    // that override it call the base first.
    virtual void loadSettings();

    // The creation step; subclasses call the base first.
    void onCreationComplete() override;

    bool isTablet() const { return m_isTablet; }
    // The key-value store: the screen's own until the creation step takes
    // Main's.
    platform::KeyValueStore& p();

    // The screen's own formatters, in the user's locale and zone until the
    // screen sets a pattern, styles or decimals.
    DateTimeFormatter df;
    NumberFormatter nf;

    void resizeEvent(QResizeEvent* event) override;

private:
    void setPaddingTop(qreal units);
    void runTabletTest();

    NavBackButton* m_backBtn;
    OdooSessionAuthenticate* m_ownAuth;
    QPointer<OdooSessionAuthenticate> m_oeAuth;
    OdooConnection* m_oeConnection;
    platform::KeyValueStore m_ownStore;
    QPointer<Main> m_storeOwner;
    bool m_isTablet = false;
    qreal m_paddingTop = 0;
};
