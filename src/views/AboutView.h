#pragma once

#include "components/OdooView.h"

#include <QString>
#include <QUrl>

class BaseButton;
class QLabel;

// The about screen: the application's name, version number and version
// label, read from the application descriptor (the device facts) once, when
// the screen is created; and four buttons: the FAQ page, the privacy policy
// page, the product's page in the app store of the device's platform
// (Android's on Android, else the iOS one) and a mail link to the support
// address, both opened in the system. The title stays empty. It stays alive
// while the pages it opens cover it.
class AboutView : public OdooView
{
    Q_OBJECT
    Q_PROPERTY(QString appInfoName READ appInfoName NOTIFY appInfoChanged)
    Q_PROPERTY(QString appInfoVersion READ appInfoVersion NOTIFY appInfoChanged)
    Q_PROPERTY(QString appInfoVersionLabel READ appInfoVersionLabel NOTIFY appInfoChanged)

public:
    static constexpr const char* className = "co.velmarik.views::AboutView";

    explicit AboutView(QWidget* parent = nullptr);
    ~AboutView() override;

    // "" until the creation step fills them; a part the descriptor lacks
    // stays "".
    QString appInfoName() const { return m_appInfoName; }
    QString appInfoVersion() const { return m_appInfoVersion; }
    QString appInfoVersionLabel() const { return m_appInfoVersionLabel; }

    // The store pages and the support address: the build's settings.
    QString storeUrlAndroid;
    QString storeUrlIos;
    QString supportMail;

    // The store page for the device's platform; the "mailto:" link to the
    // support address. Empty when the setting is empty.
    QUrl storeLink() const;
    QUrl mailLink() const;

    BaseButton* faqBtn() const { return m_faqBtn; }
    BaseButton* privacyBtn() const { return m_privacyBtn; }
    BaseButton* storeBtn() const { return m_storeBtn; }
    BaseButton* mailBtn() const { return m_mailBtn; }
    QLabel* nameDisplay() const { return m_nameDisplay; }
    QLabel* versionDisplay() const { return m_versionDisplay; }

Q_SIGNALS:
    void appInfoChanged();

protected:
    void onCreationComplete() override;

private:
    QString m_appInfoName;
    QString m_appInfoVersion;
    QString m_appInfoVersionLabel;
    QLabel* m_nameDisplay;
    QLabel* m_versionDisplay;
    BaseButton* m_faqBtn;
    BaseButton* m_privacyBtn;
    BaseButton* m_storeBtn;
    BaseButton* m_mailBtn;
};
