#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

class OdooField;
namespace platform {
class KeyValueStore;
}

// The connection settings: which server to talk to and how, who signs in,
// the interface locale and the network printer. Persisted in the key-value
// store under "oeConnection" without the password, which lives in the
// credential store while storepassword is set. There is no shared record in
// memory: every holder builds its own copy from the store.
class OdooConnection : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/models/OdooField.h")
    Q_PROPERTY(QString reg_id READ reg_id WRITE setRegId NOTIFY reg_idChanged)
    Q_PROPERTY(bool demo READ demo WRITE setDemo NOTIFY demoChanged)
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY versionChanged)
    Q_PROPERTY(QString serveraddress READ serveraddress WRITE setServeraddress NOTIFY serveraddressChanged)
    Q_PROPERTY(quint32 serverport READ serverport WRITE setServerport NOTIFY serverportChanged)
    Q_PROPERTY(QString serverprotocol READ serverprotocol WRITE setServerprotocol NOTIFY serverprotocolChanged)
    Q_PROPERTY(QString database READ database WRITE setDatabase NOTIFY databaseChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool storepassword READ storepassword WRITE setStorepassword NOTIFY storepasswordChanged)
    Q_PROPERTY(QString print_net_address READ print_net_address WRITE setPrintNetAddress NOTIFY print_net_addressChanged)
    Q_PROPERTY(quint32 print_net_port READ print_net_port WRITE setPrintNetPort NOTIFY print_net_portChanged)
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY localeChanged)
    Q_PROPERTY(bool isIos READ isIos WRITE setIsIos NOTIFY isIosChanged)
    Q_PROPERTY(bool isAndroid READ isAndroid WRITE setIsAndroid NOTIFY isAndroidChanged)
    Q_PROPERTY(QJsonArray versions READ versions CONSTANT)
    Q_PROPERTY(OdooField* versionsOEF READ versionsOEF CONSTANT)

public:
    static inline const QString PROTOCOL_HTTP = QStringLiteral("http");
    static inline const QString PROTOCOL_HTTPS = QStringLiteral("https");
    // The key of the record in the key-value store.
    static inline const QString storeKey = QStringLiteral("oeConnection");
    // The key of the saved password in the credential store.
    static inline const QString passwordKey = QStringLiteral("oeConnection/password");

    // A record with every default.
    explicit OdooConnection(QObject* parent = nullptr);
    // A record built from a saved one (what the store holds under
    // "oeConnection"). A member the saved record lacks is left empty, 0 or
    // false, not defaulted. A saved record without a locale gains "en_US"
    // (saved itself is changed). Sets the application's locale style from
    // the locale. isIos/isAndroid come from Main (platform::appState()), the
    // password from the credential store (its secret, else the secret it
    // could not save in this run, else a password member of an old saved
    // record).
    explicit OdooConnection(QJsonObject& saved, QObject* parent = nullptr);

    // The record in store under "oeConnection", or one with every default
    // when there is none. A locale added to the saved record goes back into
    // store (in memory; the next save writes it).
    static OdooConnection* fromStore(platform::KeyValueStore& store, QObject* parent = nullptr);

    // Copies isIos/isAndroid from Main (platform::appState()), writes the record without its
    // password under "oeConnection" and saves store; then writes the password
    // to the credential store when storepassword is set, else removes it
    // there. Returns whether the store was written.
    bool save(platform::KeyValueStore& store);

    // The persisted form: every member but the password.
    QJsonObject toStoreRecord() const;

    // protocol "://" address ":" port route; the port is always written.
    Q_INVOKABLE QString getURL(const QString& route = QString()) const;

    // The version table: [value, label] pairs.
    static QJsonArray versionTable();
    QJsonArray versions() const { return m_versions; }
    OdooField* versionsOEF() const { return m_versionsOEF; }

    // "en_US" -> "en-US": the first "_" becomes "-".
    static QString localeStyle(const QString& locale);

    // push-notification device token, stored with the settings; sent nowhere
    QString reg_id() const { return m_reg_id; }
    void setRegId(const QString& value);
    // the demo account is chosen
    bool demo() const { return m_demo; }
    void setDemo(bool value);
    // server version: "6.1", "7.0" or "8.0"
    QString version() const { return m_version; }
    void setVersion(const QString& value);
    // host name or address of the server
    QString serveraddress() const { return m_serveraddress; }
    void setServeraddress(const QString& value);
    // TCP port of the server
    quint32 serverport() const { return m_serverport; }
    void setServerport(quint32 value);
    // "http" or "https"
    QString serverprotocol() const { return m_serverprotocol; }
    void setServerprotocol(const QString& value);
    // database name sent with the sign-in
    QString database() const { return m_database; }
    void setDatabase(const QString& value);
    // login name
    QString username() const { return m_username; }
    void setUsername(const QString& value);
    // password of that login; never in the key-value store
    QString password() const { return m_password; }
    void setPassword(const QString& value);
    // keep the password (in the credential store) and sign in at once
    bool storepassword() const { return m_storepassword; }
    void setStorepassword(bool value);
    // host name or address of the network printer
    QString print_net_address() const { return m_print_net_address; }
    void setPrintNetAddress(const QString& value);
    // TCP port of the network printer
    quint32 print_net_port() const { return m_print_net_port; }
    void setPrintNetPort(quint32 value);
    // interface locale, language and region joined by "_"
    QString locale() const { return m_locale; }
    void setLocale(const QString& value);
    // copied from Main::isIos
    bool isIos() const { return m_isIos; }
    void setIsIos(bool value);
    // copied from Main::isAndroid
    bool isAndroid() const { return m_isAndroid; }
    void setIsAndroid(bool value);

Q_SIGNALS:
    void reg_idChanged();
    void demoChanged();
    void versionChanged();
    void serveraddressChanged();
    void serverportChanged();
    void serverprotocolChanged();
    void databaseChanged();
    void usernameChanged();
    void passwordChanged();
    void storepasswordChanged();
    void print_net_addressChanged();
    void print_net_portChanged();
    void localeChanged();
    void isIosChanged();
    void isAndroidChanged();

private:
    void initVersions();

    QString m_reg_id = QString();
    bool m_demo = false;
    QString m_version = QStringLiteral("6.1");
    QString m_serveraddress = QString();
    quint32 m_serverport = 8069;
    QString m_serverprotocol = QStringLiteral("http");
    QString m_database = QString();
    QString m_username = QString();
    QString m_password = QString();
    bool m_storepassword = false;
    QString m_print_net_address = QString();
    quint32 m_print_net_port = 9100;
    QString m_locale = QStringLiteral("en_US");
    bool m_isIos = false;
    bool m_isAndroid = false;
    QJsonArray m_versions;
    OdooField* m_versionsOEF = nullptr;
};
