#include "views/apps/map/CustomerProfileView.h"

#include "DisplayText.h"
#include "Main.h"
#include "components/BusySpinner.h"
#include "components/buttons/BaseButton.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/TileMap.h"
#include "platform/Units.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kMap = QStringLiteral("map");
const QString kProfile = QStringLiteral("profile");

QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

// Builds a value label that takes its text literally: plain text format keeps markup in a
// partner's data from being rendered. Long values wrap, and the user can select them with the
// mouse to copy them.
QLabel* valueLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CustomerProfileView::CustomerProfileView(QWidget* parent)
    : OdooAppView(parent)
    , m_oePartner(new OdooDataset(this))
    , m_oeAddress(new OdooDataset(this))
    , m_nameDisplay(valueLabel(this, QStringLiteral("nameDisplay"), QString()))
    , m_streetDisplay(valueLabel(this, QStringLiteral("streetDisplay"), QString()))
    , m_phoneDisplay(valueLabel(this, QStringLiteral("phoneDisplay"), uiText("profile.none")))
    , m_mobileDisplay(valueLabel(this, QStringLiteral("mobileDisplay"), uiText("profile.none")))
    , m_faxDisplay(valueLabel(this, QStringLiteral("faxDisplay"), uiText("profile.none")))
    , m_contactDisplay(valueLabel(this, QStringLiteral("contactDisplay"), uiText("profile.none")))
    , m_debitDisplay(valueLabel(this, QStringLiteral("debitDisplay"), QString()))
    , m_debitLimitDisplay(valueLabel(this, QStringLiteral("debitLimitDisplay"), QString()))
    , m_creditDisplay(valueLabel(this, QStringLiteral("creditDisplay"), QString()))
    , m_creditLimitDisplay(valueLabel(this, QStringLiteral("creditLimitDisplay"), QString()))
    , m_mapDisplay(new platform::TileMap(this))
    , m_busySpinner(new BusySpinner(this))
    , m_mapBtn(new BaseButton(uiText("profile.map"), this))
    , m_navigateBtn(new BaseButton(uiText("profile.navigate"), this))
    , m_callBtn(new BaseButton(uiText("profile.call"), this))
    , m_mailBtn(new BaseButton(uiText("profile.mail"), this))
{
    m_oePartner->setObjectName(QStringLiteral("oePartner"));
    m_oeAddress->setObjectName(QStringLiteral("oeAddress"));
    m_mapDisplay->setObjectName(QStringLiteral("mapDisplay"));
    m_busySpinner->setObjectName(QStringLiteral("busySpinner"));
    m_mapBtn->setObjectName(QStringLiteral("mapBtn"));
    m_navigateBtn->setObjectName(QStringLiteral("navigateBtn"));
    m_callBtn->setObjectName(QStringLiteral("callBtn"));
    m_mailBtn->setObjectName(QStringLiteral("mailBtn"));
    // They offer nothing yet: shown, but not to be tapped.
    for (BaseButton* button : {m_mapBtn, m_navigateBtn, m_callBtn, m_mailBtn})
        button->setEnabled(false);

    QFont big = m_nameDisplay->font();
    big.setPixelSize(platform::dpi(22));
    big.setBold(true);
    m_nameDisplay->setFont(big);

    auto* column = new QVBoxLayout(this);
    const int margin = platform::dpi(10);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(platform::dpi(6));
    column->addWidget(m_nameDisplay);
    column->addWidget(m_streetDisplay);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(platform::dpi(10));
    const std::pair<const char*, QLabel*> rows[] = {
        {"profile.phone", m_phoneDisplay},         {"profile.mobile", m_mobileDisplay},
        {"profile.fax", m_faxDisplay},             {"profile.contact", m_contactDisplay},
        {"profile.debit", m_debitDisplay},         {"profile.debitLimit", m_debitLimitDisplay},
        {"profile.credit", m_creditDisplay},       {"profile.creditLimit", m_creditLimitDisplay},
    };
    int row = 0;
    for (const auto& [caption, label] : rows) {
        auto* name = new QLabel(uiText(caption), this);
        grid->addWidget(name, row, 0);
        grid->addWidget(label, row, 1);
        if (label == m_debitDisplay || label == m_debitLimitDisplay || label == m_creditDisplay
            || label == m_creditLimitDisplay)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_callBtn);
    buttons->addWidget(m_mailBtn);
    column->addLayout(buttons);
    column->addWidget(m_mapDisplay, 1);

    setActionContent({m_busySpinner, m_mapBtn, m_navigateBtn});
    for (OdooDataset* service : {m_oePartner, m_oeAddress})
        connect(service, &OdooService::busyChanged, this,
                [this] { m_busySpinner->setBusy(m_oePartner->busy() || m_oeAddress->busy()); });
    connect(m_oePartner, &OdooService::oeResult, this, &CustomerProfileView::onPartnerResult);
    connect(m_oeAddress, &OdooService::oeResult, this, &CustomerProfileView::onAddressResult);

    OdooAppView::setCurrentState(kMap);
    m_mapDisplay->hide();
}

CustomerProfileView::~CustomerProfileView() = default;

void CustomerProfileView::setCurrentState(const QString& state)
{
    // An unknown state name is ignored and the current state stays.
    if (state != kMap && state != kProfile)
        return;
    OdooAppView::setCurrentState(state);
}

void CustomerProfileView::onCreationComplete()
{
    OdooAppView::onCreationComplete();
    const QVariant given = data();
    // Data of another type becomes an empty object, which has no id and so takes the same way out
    // as missing data.
    const QJsonObject partner = given.canConvert<QJsonObject>() ? given.value<QJsonObject>() : QJsonObject();
    const QJsonValue id = partner.value(QStringLiteral("id"));
    // A missing, null or zero id ends here, before a read is scheduled. The return also leaves
    // m_partner empty.
    if (!jsonv::truthy(id)) {
        if (platform::Navigator* nav = navigator())
            nav->popView();
        return;
    }
    m_partner = partner;
    // The map is on the screen from the start: hidden until the reply.
    m_mapDisplay->hide();
    if (Main* app = Main::instance())
        m_mapDisplay->setKey(app->mapServiceKey());
    const quint32 partnerId = jsonv::toUInt32(id);
    // The id is captured by value, so the deferred call does not depend on the local record.
    platform::callLater(this, [this, partnerId] { getPartnerDetail(partnerId); });
}

void CustomerProfileView::getPartnerDetail(quint32 id)
{
    m_oePartner->search_read(QStringLiteral("res.partner"), OdooVersions::partnerProfileFields(m_oePartner->serverVersion()),
                             QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), double(id)}}, 1, 0);
}

void CustomerProfileView::onPartnerResult()
{
    m_mapDisplay->removeAllMarkers();
    for (const QJsonValue& record : m_oePartner->records()) {
        const auto field = [&record](const char* name) { return jsonv::get(record, QString::fromLatin1(name)); };
        const double lat = jsonv::toNumber(field("partner_latitude"));
        const double lng = jsonv::toNumber(field("partner_longitude"));
        const QString name = displayText(field("name"));
        if (std::isfinite(lat) && std::isfinite(lng)) {
            platform::MapMarker marker;
            marker.position = {lat, lng};
            marker.title = marker.hoverText = marker.text = name;
            marker.labelVisible = false;
            m_mapDisplay->addMarker(marker);
        }
        m_nameDisplay->setText(name);
        m_record = record.toObject();
        showAddress();
        const std::pair<const char*, QLabel*> optional[] = {
            {"phone", m_phoneDisplay}, {"mobile", m_mobileDisplay}, {"fax", m_faxDisplay}, {"subname", m_contactDisplay}};
        for (const auto& [key, label] : optional) {
            const QString text = displayText(field(key));
            if (!text.isEmpty())
                label->setText(text);
        }
        const std::pair<const char*, QLabel*> amounts[] = {{"debit", m_debitDisplay},
                                                           {"debit_limit", m_debitLimitDisplay},
                                                           {"credit", m_creditDisplay},
                                                           {"credit_limit", m_creditLimitDisplay}};
        for (const auto& [key, label] : amounts)
            label->setText(nf.format(jsonv::toNumber(field(key))));
    }
    const OdooVersions::Version version = m_oePartner->serverVersion();
    const QJsonValue id = m_record.value(QStringLiteral("id"));
    if (OdooVersions::partnerAddressApart(version) && jsonv::truthy(id))
        platform::callLater(this, [this, id] {
            m_oeAddress->search_read(QStringLiteral("res.partner.address"), OdooVersions::partnerAddressFields(),
                                     QJsonArray{QJsonArray{QStringLiteral("partner_id"), QStringLiteral("="), id}}, 0, 0);
        });
    // Shown and laid out first, so that the fit works on the map's real size.
    m_mapDisplay->show();
    if (layout())
        layout()->activate();
    m_mapDisplay->fitToMarkers();
    for (int i = 0; i < kZoomOutSteps; ++i)
        m_mapDisplay->zoomOut();
}

void CustomerProfileView::onAddressResult()
{
    // The partner's default address, else its first.
    QJsonObject address;
    for (const QJsonValue& record : m_oeAddress->records()) {
        const QJsonObject candidate = record.toObject();
        if (address.isEmpty() || candidate.value(QStringLiteral("type")) == QLatin1String("default"))
            address = candidate;
        if (candidate.value(QStringLiteral("type")) == QLatin1String("default"))
            break;
    }
    if (address.isEmpty())
        return;
    for (const char* key : {"street", "state_id", "fax"})
        m_record.insert(QString::fromLatin1(key), address.value(QString::fromLatin1(key)));
    showAddress();
    const QString fax = displayText(m_record.value(QStringLiteral("fax")));
    if (!fax.isEmpty())
        m_faxDisplay->setText(fax);
}

void CustomerProfileView::showAddress()
{
    const QString country = OdooVersions::partnerCountryField(m_oePartner->serverVersion());
    QStringList address;
    for (const QString& part : {displayText(m_record.value(QStringLiteral("street"))), displayText(m_record.value(QStringLiteral("city"))),
                                jsonv::m2oName(m_record.value(QStringLiteral("state_id"))),
                                jsonv::m2oName(m_record.value(country))}) {
        if (!part.isEmpty())
            address << part;
    }
    m_streetDisplay->setText(address.join(QLatin1Char(' ')));
}
