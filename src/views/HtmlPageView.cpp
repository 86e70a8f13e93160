#include "views/HtmlPageView.h"

#include "components/buttons/BaseButton.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Units.h"
#include "platform/UrlOpener.h"

#include <QFile>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QVBoxLayout>

HtmlPageView::HtmlPageView(const QString& resource, QWidget* parent)
    : OdooView(parent)
    , m_mainText(new QTextBrowser(this))
    , m_backOverlayBtn(new BaseButton(platform::resources::getString(QStringLiteral("info.button.back")), this))
{
    QFile file(resource);
    if (file.open(QIODevice::ReadOnly))
        m_src = QString::fromUtf8(file.readAll());

    m_mainText->setObjectName(QStringLiteral("mainText"));
    m_mainText->setOpenLinks(false);
    m_mainText->setFrameShape(QFrame::NoFrame);
    m_backOverlayBtn->setObjectName(QStringLiteral("backOverlayBtn"));

    // The back button has a row of its own above the text, so that it never
    // covers a line of the page, however far the text is scrolled.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    const int margin = platform::dpi(8);
    top->setContentsMargins(margin, margin, margin, margin);
    top->addStretch(1);
    top->addWidget(m_backOverlayBtn);
    column->addLayout(top);
    column->addWidget(m_mainText, 1);

    connect(m_mainText, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment())
            m_mainText->scrollToAnchor(link.fragment());
        else
            platform::openUrl(link);
    });
    connect(m_backOverlayBtn, &BaseButton::clicked, this, [this] {
        if (platform::Navigator* nav = navigator())
            nav->popView();
    });
}

HtmlPageView::~HtmlPageView() = default;

void HtmlPageView::onCreationComplete()
{
    OdooView::onCreationComplete();
    m_mainText->setHtml(m_src);
    // A screen reader names the page by its title and reads the text.
    m_mainText->setAccessibleName(m_mainText->documentTitle());
}


