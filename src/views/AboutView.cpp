/*
 * Builds the about screen in two stages. The constructor creates the labels, buttons, layout and
 * click handlers; onCreationComplete() then copies the application's facts into the labels and
 * decides which link buttons can be used. storeLink() and mailLink() serve both the enabled state
 * of their buttons and the address opened on a tap. The two page buttons go through the navigator
 * instead.
 */
#include "views/AboutView.h"

#include "BuildSettings.h"
#include "Main.h"
#include "components/buttons/BaseButton.h"
#include "platform/DeviceInfo.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Units.h"
#include "platform/UrlOpener.h"
#include "views/FAQView.h"
#include "views/PrivacyPolicyView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

// Asks the running application first; the runtime version is consulted only when there is no Main
// instance.
bool onAndroid()
{
    if (Main* app = Main::instance())
        return app->isAndroid();
    // A version that starts with "AND" counts as Android. Any other prefix gives false, and
    // storeLink() then picks the iOS page.
    return platform::device().runtimeVersion.startsWith(QLatin1String("AND"));
}

} // namespace

AboutView::AboutView(QWidget* parent)
    : OdooView(parent)
    , storeUrlAndroid(QString::fromUtf8(BuildSettings::storeUrlAndroid))
    , storeUrlIos(QString::fromUtf8(BuildSettings::storeUrlIos))
    , supportMail(QString::fromUtf8(BuildSettings::supportMail))
    , m_nameDisplay(new QLabel(this))
    , m_versionDisplay(new QLabel(this))
    , m_faqBtn(new BaseButton(uiText("about.button.faq"), this))
    , m_privacyBtn(new BaseButton(uiText("about.button.privacy"), this))
    , m_storeBtn(new BaseButton(uiText("about.button.store"), this))
    , m_mailBtn(new BaseButton(uiText("about.button.mail"), this))
{
    setDestructionPolicy(DestructionPolicy::Never);

    m_nameDisplay->setObjectName(QStringLiteral("appInfoName"));
    m_versionDisplay->setObjectName(QStringLiteral("appInfoVersion"));
    m_faqBtn->setObjectName(QStringLiteral("faqBtn"));
    m_privacyBtn->setObjectName(QStringLiteral("privacyBtn"));
    m_storeBtn->setObjectName(QStringLiteral("storeBtn"));
    m_mailBtn->setObjectName(QStringLiteral("mailBtn"));

    QFont nameFont = m_nameDisplay->font();
    // Relative to the inherited font: a 10 point label font becomes 18 points.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
    nameFont.setBold(true);
    m_nameDisplay->setFont(nameFont);
    for (QLabel* label : {m_nameDisplay, m_versionDisplay}) {
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
    }
    auto* caption = new QLabel(uiText("about.caption"), this);
    caption->setAlignment(Qt::AlignHCenter);
    caption->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    const int margin = platform::dpi(16);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(platform::dpi(10));
    // The stretches of 1 here and 2 at the end share the spare height, so 300 spare pixels put 100
    // above the content and 200 below it.
    column->addStretch(1);
    column->addWidget(m_nameDisplay);
    column->addWidget(m_versionDisplay);
    column->addWidget(caption);
    column->addSpacing(platform::dpi(16));
    for (BaseButton* button : {m_faqBtn, m_privacyBtn, m_storeBtn, m_mailBtn})
        column->addWidget(button);
    column->addStretch(2);

    connect(m_faqBtn, &BaseButton::clicked, this, [this] {
        if (platform::Navigator* nav = navigator())
            nav->pushView(QString::fromLatin1(FAQView::className));
    });
    connect(m_privacyBtn, &BaseButton::clicked, this, [this] {
        if (platform::Navigator* nav = navigator())
            nav->pushView(QString::fromLatin1(PrivacyPolicyView::className));
    });
    // The link is worked out at the tap, so a later change to the public URL fields is followed.
    // The button's enabled state is not: it is set once, in onCreationComplete().
    connect(m_storeBtn, &BaseButton::clicked, this, [this] { platform::openUrl(storeLink()); });
    connect(m_mailBtn, &BaseButton::clicked, this, [this] { platform::openUrl(mailLink()); });
}

AboutView::~AboutView() = default;

void AboutView::onCreationComplete()
{
    OdooView::onCreationComplete();
    const platform::DeviceInfo& descriptor = platform::device();
    m_appInfoName = descriptor.appName;
    m_appInfoVersion = descriptor.appVersion;
    m_appInfoVersionLabel = descriptor.appVersionLabel;
    m_nameDisplay->setText(m_appInfoName);
    QString version = m_appInfoVersion;
    if (!m_appInfoVersionLabel.isEmpty())
        version += QLatin1Char(' ') + m_appInfoVersionLabel;
    // With neither a number nor a label the line is left blank, rather than showing the version
    // text around an empty value. With "2.1" and "beta" the value inserted is "2.1 beta".
    m_versionDisplay->setText(version.isEmpty() ? QString() : uiText("about.version").arg(version));
    // Emitted after all three fields are set, because the three properties share this one signal
    // and a listener may read any of them.
    Q_EMIT appInfoChanged();

    m_storeBtn->setEnabled(!storeLink().isEmpty());
    m_mailBtn->setEnabled(!mailLink().isEmpty());
}

QUrl AboutView::storeLink() const
{
    const QString page = onAndroid() ? storeUrlAndroid : storeUrlIos;
    return page.isEmpty() ? QUrl() : QUrl(page);
}

QUrl AboutView::mailLink() const
{
    if (supportMail.isEmpty())
        return {};
    QUrl link;
    // Built from its parts, so that the address becomes the path of the "mailto" link and is not
    // parsed as a whole URL.
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(supportMail);
    return link;
}
