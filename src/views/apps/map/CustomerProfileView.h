#pragma once

#include "components/OdooAppView.h"

#include <QJsonObject>

class BaseButton;
class BusySpinner;
class OdooDataset;
class QLabel;

namespace platform {
class TileMap;
}

// One partner's profile: name, address, phone numbers, contact, debit and
// credit with their limits, and a small map with the partner's pin.
//
// Pushed with a partner record holding at least its id (a row of the
// partner map's list); without one it closes itself and reads nothing. It
// reads the partner once, on the frame after it is complete, and fills its
// labels from the reply: the phone, mobile, fax and contact labels only
// when the partner has such a value (they keep their own text otherwise),
// the amounts by the screen's number formatter. Its map stays hidden until
// the reply has placed the pin, fitted the map to it and zoomed out four
// steps. A failed read leaves the map hidden and the labels as they were.
// Where a server keeps the street, state and fax on the partner's address
// (6.1), the address is read after the partner and fills them.
//
// States "map" (initial) and "profile" look the same. The action bar's
// mapBtn and navigateBtn and the two buttons under the details are there
// without an action of their own.
class CustomerProfileView : public OdooAppView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.apps.CustomerProfileView";
    // Zoom steps out from the closest zoom around the partner's pin.
    static constexpr int kZoomOutSteps = 4;

    explicit CustomerProfileView(QWidget* parent = nullptr);
    ~CustomerProfileView() override;

    // The record the screen was opened with.
    QJsonObject partner() const { return m_partner; }
    OdooDataset* oePartner() const { return m_oePartner; }
    OdooDataset* oeAddress() const { return m_oeAddress; }
    platform::TileMap* mapDisplay() const { return m_mapDisplay; }

    QLabel* nameDisplay() const { return m_nameDisplay; }
    QLabel* streetDisplay() const { return m_streetDisplay; }
    QLabel* phoneDisplay() const { return m_phoneDisplay; }
    QLabel* mobileDisplay() const { return m_mobileDisplay; }
    QLabel* faxDisplay() const { return m_faxDisplay; }
    QLabel* contactDisplay() const { return m_contactDisplay; }
    QLabel* debitDisplay() const { return m_debitDisplay; }
    QLabel* debitLimitDisplay() const { return m_debitLimitDisplay; }
    QLabel* creditDisplay() const { return m_creditDisplay; }
    QLabel* creditLimitDisplay() const { return m_creditLimitDisplay; }
    BaseButton* mapBtn() const { return m_mapBtn; }
    BaseButton* navigateBtn() const { return m_navigateBtn; }

    // The profile read of the partner with this id.
    void getPartnerDetail(quint32 id);

    void setCurrentState(const QString& state) override;

protected:
    void onCreationComplete() override;

private:
    void onPartnerResult();
    void onAddressResult();
    // The address line: street, city, state and country.
    void showAddress();

    QJsonObject m_partner;
    // The partner as read, with its address's values on 6.1.
    QJsonObject m_record;
    OdooDataset* m_oePartner;
    OdooDataset* m_oeAddress;
    QLabel* m_nameDisplay;
    QLabel* m_streetDisplay;
    QLabel* m_phoneDisplay;
    QLabel* m_mobileDisplay;
    QLabel* m_faxDisplay;
    QLabel* m_contactDisplay;
    QLabel* m_debitDisplay;
    QLabel* m_debitLimitDisplay;
    QLabel* m_creditDisplay;
    QLabel* m_creditLimitDisplay;
    platform::TileMap* m_mapDisplay;
    BusySpinner* m_busySpinner;
    BaseButton* m_mapBtn;
    BaseButton* m_navigateBtn;
    BaseButton* m_callBtn;
    BaseButton* m_mailBtn;
};
