#include "odoo/OdooHomePanel.h"

#include "odoo/OdooConnection.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooUserInfo.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using platform::dpi;

namespace {

QColor textColor()
{
    return QColor(0xFF, 0xFF, 0xFF);
}

// The panel's picture: the user's photo in a round frame once it is known,
// a stylised sun over the horizon until then.
class PanelPicture : public QWidget
{
public:
    explicit PanelPicture(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(dpi(64), dpi(64));
    }

    QPixmap photo;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        if (!photo.isNull()) {
            const QRect frame = rect().adjusted(2, 2, -2, -2);
            painter.setBrush(QColor(255, 255, 255, 140));
            painter.drawEllipse(rect());
            QPainterPath clip;
            clip.addEllipse(frame);
            painter.setClipPath(clip);
            const QPixmap scaled = photo.scaled(frame.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            painter.drawPixmap(frame.x() - (scaled.width() - frame.width()) / 2,
                               frame.y() - (scaled.height() - frame.height()) / 2, scaled);
            return;
        }
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawEllipse(rect().adjusted(4, 4, -4, -4));
        painter.setBrush(QColor(255, 255, 255, 140));
        painter.drawEllipse(rect().adjusted(18, 18, -18, -18));
    }
};

} // namespace

OdooHomePanel::OdooHomePanel(QWidget* parent)
    : QWidget(parent)
    , m_oeUserInfo(new OdooUserInfo(this))
    , m_userLabel(new QLabel(this))
    , m_companyLabel(new QLabel(this))
    , m_dayofweekLabel(new QLabel(this))
    , m_dateLabel(new QLabel(this))
    , m_demoTag(new QLabel(this))
    , m_picture(new PanelPicture(this))
    , m_rule(new QWidget(this))
{
    setFixedHeight(dpi(heightUnits));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_userLabel->setObjectName(QStringLiteral("userLabel"));
    m_companyLabel->setObjectName(QStringLiteral("companyLabel"));
    m_dayofweekLabel->setObjectName(QStringLiteral("dayofweekLabel"));
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_demoTag->setObjectName(QStringLiteral("demoTag"));
    m_picture->setObjectName(QStringLiteral("picture"));
    m_rule->setObjectName(QStringLiteral("rule"));

    QPalette white = palette();
    white.setColor(QPalette::WindowText, textColor());
    for (QLabel* label : {m_userLabel, m_companyLabel, m_dayofweekLabel, m_dateLabel, m_demoTag}) {
        label->setPalette(white);
        label->setTextFormat(Qt::PlainText);
    }
    QFont big = m_dayofweekLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_dayofweekLabel->setFont(big);
    QFont bold = m_userLabel->font();
    bold.setBold(true);
    m_companyLabel->setFont(bold);
    m_demoTag->setText(platform::resources::getString(QStringLiteral("home.panel.demo")));
    m_demoTag->hide();

    m_rule->setFixedHeight(1);
    m_rule->setAutoFillBackground(true);
    QPalette rulePalette = m_rule->palette();
    rulePalette.setColor(QPalette::Window, QColor(255, 255, 255, 90));
    m_rule->setPalette(rulePalette);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(dpi(14), dpi(10), dpi(14), dpi(10));
    row->setSpacing(dpi(12));
    row->addWidget(m_picture, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(dpi(2));
    texts->addWidget(m_dayofweekLabel);
    texts->addWidget(m_dateLabel);
    texts->addWidget(m_rule);
    texts->addWidget(m_companyLabel);
    texts->addWidget(m_userLabel);
    texts->addWidget(m_demoTag);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    // What is known without the server: today, the server and the login.
    // The user record, when it comes, puts the user's name in the login's
    // place and adds the company; when it does not, these stay.
    const QDateTime today = platform::now();
    m_df.setDateTimePattern(QStringLiteral("dddd"));
    m_dayofweekLabel->setText(m_df.format(today));
    m_df.setDateTimePattern(QStringLiteral("dd MMMM yyyy"));
    m_dateLabel->setText(m_df.format(today));
    if (OdooConnection* connection = m_oeUserInfo->connection())
        m_userLabel->setText(withServer(connection->username()));

    connect(m_oeUserInfo, &OdooService::oeResult, this, &OdooHomePanel::onUserInfo);
    if (m_oeUserInfo->connection())
        m_oeUserInfo->getUserInfo();
}

QString OdooHomePanel::withServer(const QString& user) const
{
    OdooConnection* connection = m_oeUserInfo->connection();
    if (!connection)
        return user;
    return user + QLatin1Char('@') + connection->serveraddress() + QLatin1Char('/') + connection->database();
}

void OdooHomePanel::setPhoto(const QPixmap& photo)
{
    auto* picture = static_cast<PanelPicture*>(m_picture);
    picture->photo = photo;
    picture->update();
}

QPixmap OdooHomePanel::photo() const
{
    return static_cast<PanelPicture*>(m_picture)->photo;
}

OdooHomePanel::~OdooHomePanel() = default;

void OdooHomePanel::setDemo(bool demo)
{
    if (m_demo == demo)
        return;
    m_demo = demo;
    m_demoTag->setVisible(demo);
    Q_EMIT demoChanged();
}

void OdooHomePanel::onUserInfo()
{
    const QJsonValue record = jsonv::at(QJsonValue(m_oeUserInfo->records()), 0);
    if (!record.isObject())
        return;

    const bool alias = OdooVersions::showsUserAlias(m_oeUserInfo->serverVersion());
    QString name;
    if (!alias) {
        name = jsonv::toText(jsonv::get(record, QStringLiteral("name")));
    } else {
        // The alias's name; a user without an alias shows the record's name.
        const QJsonValue alias = jsonv::get(record, QStringLiteral("alias_user_id"));
        name = jsonv::isM2OPair(alias) ? jsonv::m2oName(alias)
                                       : jsonv::toText(jsonv::get(record, QStringLiteral("name")));
    }
    if (!name.isEmpty())
        m_userLabel->setText(withServer(name));
    const QJsonValue company = jsonv::get(record, QStringLiteral("company_id"));
    if (alias || !company.isUndefined())
        m_companyLabel->setText(jsonv::m2oName(company));
}

// The gradient runs from the top left to the bottom right corner and is rebuilt from the current
// size at each paint, so it follows a change of width. The child widgets are painted on top.
void OdooHomePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient fill(0, 0, width(), height());
    fill.setColorAt(0, QColor(0xA2, 0x46, 0x89));
    fill.setColorAt(1, QColor(0x7C, 0x2F, 0x68));
    painter.fillRect(rect(), fill);
}
