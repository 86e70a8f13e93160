#include "odoo/OdooConnection.h"

#include "platform/AppState.h"
#include "odoo/models/OdooField.h"
#include "platform/CredentialStore.h"
#include "platform/JsonValue.h"
#include "platform/KeyValueStore.h"
#include "platform/Logging.h"
#include "platform/Services.h"

OdooConnection::OdooConnection(QObject* parent) : QObject(parent)
{
    initVersions();
}

OdooConnection::OdooConnection(QJsonObject& saved, QObject* parent) : QObject(parent)
{
    initVersions();
    m_demo = jsonv::truthy(saved.value(QLatin1String("demo")));
    const QJsonValue savedLocale = saved.value(QLatin1String("locale"));
    if (!savedLocale.isString() || savedLocale.toString().isEmpty())
        saved.insert(QStringLiteral("locale"), QStringLiteral("en_US"));
    platform::applyLocaleStyle(localeStyle(saved.value(QLatin1String("locale")).toString()));
    if (platform::AppState* app = platform::appState()) {
        m_isAndroid = app->isAndroid();
        m_isIos = app->isIos();
    } else {
        m_isAndroid = false;
        m_isIos = false;
    }
    auto text = [&](const char* key) {
        const QJsonValue v = saved.value(QLatin1String(key));
        return v.isString() ? v.toString() : (v.isUndefined() || v.isNull() ? QString() : jsonv::toText(v));
    };
    m_locale = text("locale");
    m_version = text("version");
    m_serveraddress = text("serveraddress");
    m_serverport = jsonv::toUInt32(saved.value(QLatin1String("serverport")));
    m_serverprotocol = text("serverprotocol");
    m_database = text("database");
    m_username = text("username");
    m_storepassword = jsonv::truthy(saved.value(QLatin1String("storepassword")));
    m_print_net_address = text("print_net_address");
    m_print_net_port = jsonv::toUInt32(saved.value(QLatin1String("print_net_port")));
    m_reg_id = text("reg_id");

    if (std::optional<QString> secret = platform::credentialStore().secret(passwordKey))
        m_password = *secret;
    else if (std::optional<QString> unsaved = platform::credentialStore().unsavedSecret(passwordKey))
        m_password = *unsaved; // kept for this run only: the credential store refused it
    else if (saved.contains(QLatin1String("password")))
        m_password = text("password");
    else
        m_password.clear();
}

OdooConnection* OdooConnection::fromStore(platform::KeyValueStore& store, QObject* parent)
{
    const QJsonValue value = store.getProperty(storeKey);
    if (!value.isObject())
        return new OdooConnection(parent);
    // This is a copy, which the constructor may change while value keeps what the store returned.
    // Comparing the two afterwards shows whether a locale was added, and the store is touched only
    // then.
    QJsonObject saved = value.toObject();
    auto* record = new OdooConnection(saved, parent);
    if (saved != value.toObject())
        store.setProperty(storeKey, saved);
    return record;
}

bool OdooConnection::save(platform::KeyValueStore& store)
{
    if (platform::AppState* app = platform::appState()) {
        setIsAndroid(app->isAndroid());
        setIsIos(app->isIos());
    }
    store.setProperty(storeKey, toStoreRecord());
    const bool written = store.save();
    if (!written)
        qCWarning(lcStore) << "connection record not saved:" << store.lastError();
    platform::CredentialStore& secrets = platform::credentialStore();
    if (m_storepassword)
        secrets.setSecret(passwordKey, m_password);
    else
        secrets.removeSecret(passwordKey);
    return written;
}

QJsonObject OdooConnection::toStoreRecord() const
{
    // The ports are cast to double because QJsonValue has no constructor for quint32 and the
    // conversion would be ambiguous; a double holds every quint32 exactly.
    return QJsonObject{
        {QStringLiteral("reg_id"), m_reg_id},
        {QStringLiteral("demo"), m_demo},
        {QStringLiteral("version"), m_version},
        {QStringLiteral("serveraddress"), m_serveraddress},
        {QStringLiteral("serverport"), double(m_serverport)},
        {QStringLiteral("serverprotocol"), m_serverprotocol},
        {QStringLiteral("database"), m_database},
        {QStringLiteral("username"), m_username},
        {QStringLiteral("storepassword"), m_storepassword},
        {QStringLiteral("print_net_address"), m_print_net_address},
        {QStringLiteral("print_net_port"), double(m_print_net_port)},
        {QStringLiteral("locale"), m_locale},
        {QStringLiteral("isIos"), m_isIos},
        {QStringLiteral("isAndroid"), m_isAndroid},
    };
}

QString OdooConnection::getURL(const QString& route) const
{
    // The route is appended unchanged, so it has to bring its own leading slash. With an empty
    // route the text ends after the port.
    return m_serverprotocol + QStringLiteral("://") + m_serveraddress + QLatin1Char(':') + QString::number(m_serverport)
           + route;
}

QJsonArray OdooConnection::versionTable()
{
    return QJsonArray{
        QJsonArray{QStringLiteral("6.1"), QStringLiteral("6.1")},
        QJsonArray{QStringLiteral("7.0"), QStringLiteral("7.0 (*beta)")},
        QJsonArray{QStringLiteral("8.0"), QStringLiteral("8.0 (*beta)")},
    };
}

// Both constructors call this first, so versions and versionsOEF are set for the whole life of the
// object, as their CONSTANT properties promise. The field is a child of this object and is deleted
// with it.
void OdooConnection::initVersions()
{
    m_versions = versionTable();
    m_versionsOEF = new OdooField(this);
    m_versionsOEF->setSelection(m_versions);
}

QString OdooConnection::localeStyle(const QString& locale)
{
    QString style = locale;
    const qsizetype at = style.indexOf(QLatin1Char('_'));
    // Without an underscore the text is returned unchanged. Only the first one is replaced:
    // "sr_RS_x" becomes "sr-RS_x".
    if (at >= 0)
        style[at] = QLatin1Char('-');
    return style;
}

// The pattern of the setters below: an equal value returns early, so a signal means a real change
// and two-way bindings come to rest. The member is assigned before the signal, so listeners read
// the new value.
void OdooConnection::setRegId(const QString& value)
{
    if (m_reg_id == value)
        return;
    m_reg_id = value;
    Q_EMIT reg_idChanged();
}

void OdooConnection::setDemo(bool value)
{
    if (m_demo == value)
        return;
    m_demo = value;
    Q_EMIT demoChanged();
}

void OdooConnection::setVersion(const QString& value)
{
    if (m_version == value)
        return;
    m_version = value;
    Q_EMIT versionChanged();
}

void OdooConnection::setServeraddress(const QString& value)
{
    if (m_serveraddress == value)
        return;
    m_serveraddress = value;
    Q_EMIT serveraddressChanged();
}

void OdooConnection::setServerport(quint32 value)
{
    if (m_serverport == value)
        return;
    m_serverport = value;
    Q_EMIT serverportChanged();
}

void OdooConnection::setServerprotocol(const QString& value)
{
    if (m_serverprotocol == value)
        return;
    m_serverprotocol = value;
    Q_EMIT serverprotocolChanged();
}

void OdooConnection::setDatabase(const QString& value)
{
    if (m_database == value)
        return;
    m_database = value;
    Q_EMIT databaseChanged();
}

void OdooConnection::setUsername(const QString& value)
{
    if (m_username == value)
        return;
    m_username = value;
    Q_EMIT usernameChanged();
}

// Changes the password in memory only; save decides by storepassword whether it is kept.
void OdooConnection::setPassword(const QString& value)
{
    if (m_password == value)
        return;
    m_password = value;
    Q_EMIT passwordChanged();
}

void OdooConnection::setStorepassword(bool value)
{
    if (m_storepassword == value)
        return;
    m_storepassword = value;
    Q_EMIT storepasswordChanged();
}

void OdooConnection::setPrintNetAddress(const QString& value)
{
    if (m_print_net_address == value)
        return;
    m_print_net_address = value;
    Q_EMIT print_net_addressChanged();
}

void OdooConnection::setPrintNetPort(quint32 value)
{
    if (m_print_net_port == value)
        return;
    m_print_net_port = value;
    Q_EMIT print_net_portChanged();
}

// Does not touch the application's locale style, which is applied when a record is built from a
// saved one.
void OdooConnection::setLocale(const QString& value)
{
    if (m_locale == value)
        return;
    m_locale = value;
    Q_EMIT localeChanged();
}

void OdooConnection::setIsIos(bool value)
{
    if (m_isIos == value)
        return;
    m_isIos = value;
    Q_EMIT isIosChanged();
}

void OdooConnection::setIsAndroid(bool value)
{
    if (m_isAndroid == value)
        return;
    m_isAndroid = value;
    Q_EMIT isAndroidChanged();
}
