/*
 * Reads the report file into memory once and feeds the previews and the print from that copy,
 * while opening the file and sharing a PDF go by its URL. Control runs from onCreationComplete()
 * through readFile() to a deferred makeFileView(), so the raw text stands in the preview area
 * before the final viewer covers it. m_contentRead links the parts: it turns true only after a
 * successful read, and printing, opening and sharing return early without it. The lower-case
 * extension then decides the viewer, the payload and the way of sharing.
 */
#include "views/PrintView.h"

#include "Main.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/NetworkPrinter.h"
#include "components/buttons/BaseButton.h"
#include "icons/light/printer88.h"
#include "odoo/OdooConnection.h"
#include "platform/CallLater.h"
#include "platform/DeviceInfo.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/ShareService.h"
#include "platform/Toast.h"
#include "platform/Units.h"
#include "platform/UrlOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

// Asks the running application first; without a Main instance the prefix of the device's runtime
// version decides. The comparison is case-sensitive, so a version text starting with "ios" does
// not count.
bool onIos()
{
    if (Main* app = Main::instance())
        return app->isIos();
    return platform::device().runtimeVersion.startsWith(QLatin1String("IOS"));
}

bool onAndroid()
{
    if (Main* app = Main::instance())
        return app->isAndroid();
    return platform::device().runtimeVersion.startsWith(QLatin1String("AND"));
}

// The local file a screen's data names: a URL text or QUrl, or a bare path.
QString localPathOf(const QVariant& data)
{
    QUrl url;
    if (data.metaType().id() == QMetaType::QUrl) {
        url = data.toUrl();
    } else {
        const QString value = data.toString();
        if (value.isEmpty())
            return {};
        url = QUrl(value);
        // The absolute path test is needed beside the scheme test on Windows, where "C:/tmp/a.pdf"
        // would parse as a URL with the scheme "c" and be lost as not local.
        if (url.scheme().isEmpty() || QDir::isAbsolutePath(value))
            return value;
    }
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QPlainTextEdit* readOnlyText(QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Comes after setReadOnly(), which sets interaction flags of its own; in the other order the
    // keyboard selection could be dropped again.
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return edit;
}

} // namespace

// m_rawPreviewDisplay takes m_previewArea as its parent, so m_previewArea must stay declared
// before it in the class: members are initialized in the order of their declaration.
PrintView::PrintView(QWidget* parent)
    : OdooView(parent)
    , m_fileInfoDisplay(new QLabel(this))
    , m_previewArea(new QWidget(this))
    , m_rawPreviewDisplay(readOnlyText(m_previewArea))
    , m_openFileBtn(new BaseButton(uiText("print.button.open"), this))
    , m_shareFile(new BaseButton(uiText("print.button.share"), this))
    , m_printIP(new BaseButton(uiText("print.button.print"), this))
    , m_busyIndicator(new BusyIndicatorWithStatus(this))
    , m_printer(new NetworkPrinter(this))
{
    setDestructionPolicy(DestructionPolicy::Never);
    setTitle(uiText("print.title"));

    m_fileInfoDisplay->setObjectName(QStringLiteral("fileInfoDisplay"));
    m_fileInfoDisplay->setWordWrap(true);
    m_fileInfoDisplay->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_rawPreviewDisplay->setObjectName(QStringLiteral("rawPreviewDisplay"));
    m_rawPreviewDisplay->setAccessibleName(uiText("print.preview"));
    m_openFileBtn->setObjectName(QStringLiteral("openFileBtn"));
    m_shareFile->setObjectName(QStringLiteral("shareFile"));
    m_printIP->setObjectName(QStringLiteral("printIP"));
    m_printIP->setIcon(QIcon(QString::fromLatin1(icons::light::printer88::resource)));
    m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    m_busyIndicator->setVisible(false);

    // A grid with a single cell in use serves as a stack: makeFileView() puts its viewer into the
    // same cell 0, 0 and relies on this layout being a QGridLayout.
    auto* stack = new QGridLayout(m_previewArea);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_rawPreviewDisplay, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(platform::dpi(8));
    buttons->addWidget(m_openFileBtn);
    buttons->addWidget(m_shareFile);
    buttons->addStretch(1);
    buttons->addWidget(m_printIP);

    auto* column = new QVBoxLayout(this);
    const int margin = platform::dpi(platform::sizes::kPanelMargin);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(platform::dpi(8));
    column->addWidget(m_fileInfoDisplay);
    column->addWidget(m_previewArea, 1);
    column->addLayout(buttons);

    // The buttons stay disabled until readFile() has the content, so a wrong path leaves them off
    // for good.
    for (BaseButton* button : {m_openFileBtn, m_shareFile, m_printIP})
        button->setEnabled(false);

    connect(m_printIP, &BaseButton::clicked, this, [this] { platform::callLater(this, [this] { printSocket(); }); });
    connect(m_openFileBtn, &BaseButton::clicked, this, [this] { platform::callLater(this, [this] { openFile(); }); });
    // Connected without a deferral, unlike the two above, because share() defers its own work.
    connect(m_shareFile, &BaseButton::clicked, this, &PrintView::share);

    connect(m_printer, &NetworkPrinter::busyChanged, this, [this](bool busy) {
        m_busyIndicator->setBusy(busy);
        m_busyIndicator->setVisible(busy);
        if (busy) {
            // The indicator belongs to no layout, so it is placed by hand whenever work starts and
            // then raised above the preview.
            placeBusyIndicator();
            m_busyIndicator->raise();
        }
    });
    connect(m_printer, &NetworkPrinter::failed, this,
            [](const QString& message) { platform::Toast::show(message, platform::Toast::Long); });

    connect(this, &platform::View::backKeyPressed, this, [this](platform::KeyEvent*) { disposeFileView(); });
}

PrintView::~PrintView()
{
    // The viewer goes first, while its document, a child of this view, still exists. After
    // disposeFileView() the pointer is null and the delete does nothing.
    delete m_fileView.data();
}

void PrintView::onCreationComplete()
{
    OdooView::onCreationComplete();
    m_filePath = localPathOf(data());
    if (m_filePath.isEmpty())
        return;
    const QFileInfo info(m_filePath);
    // The suffix is what follows the last dot: "/tmp/Report.PDF" gives "pdf" for the comparisons,
    // while the label below keeps "PDF" as written.
    m_extension = info.suffix().toLower();
    // A relative path is resolved against the current directory, so that the URL names the file in
    // full.
    m_fileUrl = QUrl::fromLocalFile(info.absoluteFilePath());
    m_fileInfoDisplay->setText(info.suffix() + QLatin1Char(' ') + QDir::toNativeSeparators(m_filePath));
    readFile();
}

void PrintView::readFile()
{
    QFile file(m_filePath);
    // The isFile() test also turns away directories. On this early return m_contentRead stays
    // false and no viewer is made.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    m_content = file.readAll();
    m_contentRead = true;

    // A PDF is decoded here too, for the raw preview. Bytes that are not valid UTF-8 become
    // replacement characters, so the original cannot be rebuilt from m_text; that is why m_content
    // is kept beside it.
    m_text = QString::fromUtf8(m_content);
    if (m_text.startsWith(QChar(0xFEFF)))
        m_text.remove(0, 1);
    m_rawPreviewDisplay->setPlainText(m_text);
    for (BaseButton* button : {m_openFileBtn, m_shareFile, m_printIP})
        button->setEnabled(true);

    platform::callLater(this, [this] { makeFileView(); });
}

void PrintView::makeFileView()
{
    // Runs deferred, so the file may be gone by now; the raw preview then remains. An existing
    // viewer is not made twice.
    if (m_fileView || !QFileInfo::exists(m_filePath))
        return;
    QWidget* view = nullptr;
    if (m_extension == u"pdf") {
        auto* pdf = new QPdfView(m_previewArea);
        // The document is not the view's child: a view that is destroyed
        // before its document would hear the document close.
        m_pdfDocument = new QPdfDocument(this);
        // The viewer loads the PDF from disk again and does not use m_content.
        m_pdfDocument->load(m_filePath);
        pdf->setDocument(m_pdfDocument);
        // The view renders its pages on a worker thread of its own, which it
        // never frees; pages of a report render quickly enough on this one.
        for (auto* renderer : pdf->findChildren<QPdfPageRenderer*>())
            renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
        pdf->setPageMode(QPdfView::PageMode::MultiPage);
        pdf->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        view = pdf;
    } else {
        QPlainTextEdit* plain = readOnlyText(m_previewArea);
        plain->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        plain->setPlainText(m_text);
        view = plain;
    }
    view->setObjectName(QStringLiteral("fileView"));
    view->setAccessibleName(uiText("print.preview"));
    static_cast<QGridLayout*>(m_previewArea->layout())->addWidget(view, 0, 0);
    view->raise();
    view->show();
    m_fileView = view;
}

void PrintView::disposeFileView()
{
    if (!m_fileView)
        return;
    QWidget* view = m_fileView;
    // Cleared before the deferred deletion, so fileView() reports null at once and a second back
    // key finds nothing to dispose.
    m_fileView.clear();
    if (auto* pdf = qobject_cast<QPdfView*>(view))
        pdf->setDocument(nullptr);
    view->hide();
    view->deleteLater();
    if (m_pdfDocument)
        m_pdfDocument->deleteLater();
}

QByteArray PrintView::printPayload() const
{
    if (m_extension == u"pdf")
        return NetworkPrinter::filePayload(m_content);
    return NetworkPrinter::textPayload(m_text);
}

void PrintView::printSocket()
{
    if (!m_contentRead)
        return;
    OdooConnection* record = oeConnection();
    m_printer->printSocket(record->print_net_address(), record->print_net_port(), printPayload());
}

void PrintView::openFile()
{
    if (!m_contentRead || !onAndroid())
        return;
    platform::openUrl(m_fileUrl);
}

void PrintView::share()
{
    if (!m_contentRead)
        return;
    // The extension is judged at the click, the platform in the deferred call. As m_extension is
    // in lower case, "REPORT.TXT" is shared as text as well.
    if (m_extension == u"pdf") {
        platform::callLater(this, [this] {
            if (!onIos())
                return;
            platform::Toast::show(m_fileUrl.toString(), platform::Toast::Long);
            platform::shareService().share(shareMessage, m_fileUrl);
        });
    } else if (m_extension == u"txt" || m_extension == u"raw") {
        platform::callLater(this, [this] {
            if (!onIos())
                return;
            // The share sheet takes one text and a file link: the report's
            // text follows the message.
            platform::shareService().share(shareMessage + QLatin1Char('\n') + m_text, QUrl());
        });
    }
}

void PrintView::resizeEvent(QResizeEvent* event)
{
    OdooView::resizeEvent(event);
    placeBusyIndicator();
}

void PrintView::placeBusyIndicator()
{
    // Both rectangles are in this view's coordinates, since the indicator and the preview area are
    // its direct children. With the area's center at (200, 300) and a hint of 80 by 40, the
    // indicator's top left corner lands at (160, 280).
    const QSize size = m_busyIndicator->sizeHint();
    const QRect area = m_previewArea->geometry();
    m_busyIndicator->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
}
