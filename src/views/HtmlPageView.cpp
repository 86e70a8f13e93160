/*
 * Reads an HTML resource into memory when the page is built and hands it to the text browser once
 * creation completes. The back button floats over the browser outside the layout, so it is placed
 * again on each resize.
 */
#include "views/HtmlPageView.h"

#include "components/buttons/BaseButton.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Units.h"
#include "platform/UrlOpener.h"

#include <QFile>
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
    // With openLinks off the browser does not navigate by itself but still emits anchorClicked, so
    // the handler below decides where a link goes.
    m_mainText->setOpenLinks(false);
    m_mainText->setFrameShape(QFrame::NoFrame);
    m_backOverlayBtn->setObjectName(QStringLiteral("backOverlayBtn"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_mainText);
    m_backOverlayBtn->raise();

    connect(m_mainText, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // "#terms" has neither scheme nor path and scrolls within the page; "other.html#terms" has
        // a path and goes to the system.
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
}

void HtmlPageView::resizeEvent(QResizeEvent* event)
{
    OdooView::resizeEvent(event);
    placeBackButton();
}

void HtmlPageView::placeBackButton()
{
    const QSize size = m_backOverlayBtn->sizeHint();
    const QRect page = m_mainText->geometry();
    const int margin = platform::dpi(8);
    // right() is the last pixel inside the page: right 399, margin 8 and button width 60 give x =
    // 331.
    m_backOverlayBtn->setGeometry(QRect(QPoint(page.right() - margin - size.width(), page.top() + margin), size));
    m_backOverlayBtn->raise();
}
