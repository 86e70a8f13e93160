/*
 * Lays out a framed panel around caller-supplied widgets and turns that panel into image bytes for
 * saving or sharing. The two setters behind the option button and the strip store a value and then
 * let applyState() derive what is visible. The save and share buttons first return the card to
 * "normal" and queue the real work, which renders the card through snapshot(), encodes it and
 * passes it to a replaceable function or the default. Those replacements are held once for the
 * whole process, not per card. An empty byte array or path means failure along the whole chain,
 * and each step stops on it.
 */
#include "components/Card.h"

#include "Main.h"
#include "components/buttons/BaseButton.h"
#include "platform/CallLater.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QVBoxLayout>

using platform::dpi;
using platform::resources::getString;

namespace {

// Holds the save replacement shared by all cards. The reference lets setSaveFileFunction() assign
// to it and save() read it; an empty std::function means the default dialog. Being a local static,
// it is constructed on first use, so a call during static initialisation elsewhere also finds it
// ready.
Card::SaveFileFunction& saveFunction()
{
    static Card::SaveFileFunction function;
    return function;
}

Card::ShareImageFunction& shareFunction()
{
    static Card::ShareImageFunction function;
    return function;
}

// QSaveFile writes to a temporary file and puts it in place only in commit(), so a failed write
// leaves an earlier file at this path as it was.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // write() returns -1 on error and may report fewer bytes than asked, so comparing with the
    // full size covers both cases.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

// The initialiser order matters: the strip must exist before the three buttons that take it as
// parent, and the content group before the layout installed on it. The order follows the member
// declarations in the class.
Card::Card(QWidget* parent)
    : QWidget(parent)
    , m_titleDisplay(new QLabel(this))
    , m_subtitleDisplay(new QLabel(this))
    , m_optionBtn(new BaseButton(getString(QStringLiteral("charts.card.options")), this))
    , m_optionStrip(new QWidget(this))
    , m_collapseOptionBtn(new BaseButton(getString(QStringLiteral("charts.card.collapse")), m_optionStrip))
    , m_saveBtn(new BaseButton(getString(QStringLiteral("charts.card.save")), m_optionStrip))
    , m_shareBtn(new BaseButton(getString(QStringLiteral("charts.card.share")), m_optionStrip))
    , m_contentGroup(new QWidget(this))
    , m_contentLayout(new QVBoxLayout(m_contentGroup))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_titleDisplay->setObjectName(QStringLiteral("titleDisplay"));
    m_subtitleDisplay->setObjectName(QStringLiteral("subtitleDisplay"));
    m_optionBtn->setObjectName(QStringLiteral("optionBtn"));
    m_collapseOptionBtn->setObjectName(QStringLiteral("collapseOptionBtn"));
    m_saveBtn->setObjectName(QStringLiteral("saveBtn"));
    m_shareBtn->setObjectName(QStringLiteral("shareBtn"));
    m_contentGroup->setObjectName(QStringLiteral("contentGroup"));

    // Plain text keeps markup characters in a title or subtitle literal instead of letting QLabel
    // detect rich text.
    for (QLabel* label : {m_titleDisplay, m_subtitleDisplay}) {
        label->setTextFormat(Qt::PlainText);
        // A long title or period wraps rather than widen the card.
        label->setWordWrap(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0x333333));
        label->setPalette(palette);
    }
    QFont titleFont = m_titleDisplay->font();
    titleFont.setPixelSize(dpi(18));
    titleFont.setBold(true);
    m_titleDisplay->setFont(titleFont);
    QFont subtitleFont = m_subtitleDisplay->font();
    subtitleFont.setPixelSize(dpi(13));
    m_subtitleDisplay->setFont(subtitleFont);

    auto* strip = new QHBoxLayout(m_optionStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(dpi(4));
    strip->addWidget(m_saveBtn);
    strip->addWidget(m_shareBtn);
    strip->addWidget(m_collapseOptionBtn);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(dpi(2));
    texts->addWidget(m_titleDisplay);
    texts->addWidget(m_subtitleDisplay);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the texts the width that the button or the strip leaves. Both sit in
    // the same row because a hidden widget takes no room in a layout.
    header->addLayout(texts, 1);
    header->addWidget(m_optionBtn, 0, Qt::AlignTop);
    header->addWidget(m_optionStrip, 0, Qt::AlignTop);

    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(dpi(6));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(dpi(12), dpi(10), dpi(12), dpi(12));
    column->setSpacing(dpi(8));
    column->addLayout(header);
    column->addWidget(m_contentGroup, 1);

    connect(m_optionBtn, &BaseButton::clicked, this, [this] { setCurrentState(QStringLiteral("option")); });
    connect(m_collapseOptionBtn, &BaseButton::clicked, this, [this] { setCurrentState(QStringLiteral("normal")); });
    connect(m_saveBtn, &BaseButton::clicked, this, &Card::saveLater);
    connect(m_shareBtn, &BaseButton::clicked, this, &Card::shareLater);
    // Brings the freshly built widgets in line with the initial member values; without it the
    // strip and the option button would both show.
    applyState();
}

Card::~Card() = default;

void Card::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    m_titleDisplay->setText(title);
    Q_EMIT titleChanged();
}

void Card::setSubtitle(const QString& subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    m_subtitleDisplay->setText(subtitle);
    Q_EMIT subtitleChanged();
}

// Widgets destroyed elsewhere have turned into null pointers in the list and are skipped, so the
// result can be shorter than the list last set.
QList<QWidget*> Card::content() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : m_content) {
        if (w)
            out << w.data();
    }
    return out;
}

// Replaces the shown widgets while reusing those that stay. Going from A, B to B, C hides A and
// takes it out of the layout, moves B and appends C, so the layout ends as B, C. Null entries are
// dropped.
void Card::setContent(const QList<QWidget*>& content)
{
    for (const QPointer<QWidget>& w : std::as_const(m_content)) {
        if (w && !content.contains(w.data())) {
            m_contentLayout->removeWidget(w);
            w->hide();
        }
    }
    m_content.clear();
    for (QWidget* w : content) {
        if (!w)
            continue;
        // Adding a widget that this layout already holds moves it to the end, which is how kept
        // widgets take on the new order.
        m_contentLayout->addWidget(w);
        // Needed for a widget that an earlier call hid when it was taken out.
        w->show();
        m_content << w;
    }
}

void Card::setOptionButtonVisible(bool visible)
{
    if (visible == m_optionButtonVisible)
        return;
    m_optionButtonVisible = visible;
    applyState();
    Q_EMIT optionButtonVisibleChanged();
}

void Card::setCurrentState(const QString& state)
{
    if (state != QLatin1String("normal") && state != QLatin1String("option"))
        return;
    if (state == m_state)
        return;
    m_state = state;
    applyState();
    Q_EMIT currentStateChanged();
}

// Derives both visibilities from m_state and m_optionButtonVisible, so the setters must store
// their new value before calling it.
void Card::applyState()
{
    const bool option = m_state == QLatin1String("option");
    m_optionBtn->setVisible(!option && m_optionButtonVisible);
    m_optionStrip->setVisible(option);
}

void Card::saveLater()
{
    setCurrentState(QStringLiteral("normal"));
    platform::callLater(this, [this] { save(); });
}

void Card::shareLater()
{
    setCurrentState(QStringLiteral("normal"));
    // The path returned by share() is dropped here; listeners learn it from shared().
    platform::callLater(this, [this] { share(); });
}

// Renders at print resolution. A card of 400 by 200 pixels at 96 DPI gets a scale of 300 / 96 =
// 3.125 and an image of 1250 by 625. A card with no width or height gives a null image.
QImage Card::snapshot() const
{
    const qreal scale = qreal(kSnapshotDpi) / qreal(platform::Units::applicationDpi());
    const QSize pixels = (QSizeF(size()) * scale).toSize();
    if (pixels.isEmpty())
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Image resolution is stored per metre and an inch is 0.0254 m, so 300 dots per inch become
    // 11811.
    const int dotsPerMeter = qRound(kSnapshotDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling the painter makes shapes and text draw at the target resolution instead of being
    // enlarged from screen pixels.
    painter.scale(scale, scale);
    // render() is not const, hence the cast. DrawChildren without DrawWindowBackground leaves the
    // area outside the rounded frame transparent.
    const_cast<Card*>(this)->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return image;
}

QByteArray Card::snapshotPng() const
{
    const QImage image = snapshot();
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray Card::snapshotJpeg() const
{
    const QImage image = snapshot();
    if (image.isNull())
        return QByteArray();
    // JPEG has no transparency: the card goes onto white.
    QImage opaque(image.size(), QImage::Format_RGB32);
    // A new QImage does not take over the resolution of the snapshot, so it is copied by hand.
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!opaque.save(&buffer, "JPEG", kShareJpegQuality))
        return QByteArray();
    return bytes;
}

void Card::save()
{
    const QByteArray bytes = snapshotPng();
    if (bytes.isEmpty())
        return;
    if (const SaveFileFunction& function = saveFunction())
        function(bytes, saveFileName(), window());
    else
        openSaveDialog(bytes, saveFileName(), window());
}

// The file must be complete on disk before its path is handed on, so a failed write returns early,
// with neither the share function called nor shared() emitted.
QString Card::share()
{
    const QByteArray bytes = snapshotJpeg();
    if (bytes.isEmpty())
        return QString();
    const QString path = QDir(Main::documentsFolder()).filePath(shareFileName());
    if (!writeFile(path, bytes))
        return QString();
    if (const ShareImageFunction& function = shareFunction())
        function(path);
    else if (Main* app = Main::instance())
        app->shareImage(path);
    Q_EMIT shared(path);
    return path;
}

void Card::setSaveFileFunction(SaveFileFunction function)
{
    saveFunction() = std::move(function);
}

void Card::setShareImageFunction(ShareImageFunction function)
{
    shareFunction() = std::move(function);
}

// Returns before the user has chosen anything. The dialog therefore lives on the heap and deletes
// itself on closing, and it needs no Card to finish its work.
void Card::openSaveDialog(const QByteArray& content, const QString& suggestedName, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("chartSaveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(getString(QStringLiteral("charts.card.pngFilter")));
    // A name typed without an extension gets this one: "sales" is saved as "sales.png".
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->setDirectory(Main::documentsFolder());
    dialog->selectFile(suggestedName);
    // The bytes are captured by value because the caller's array may be gone by the time a file is
    // chosen.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [content](const QString& file) {
        if (!file.isEmpty())
            writeFile(file, content);
    });
    dialog->open();
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xDDDDDD));
    painter.setBrush(Qt::white);
    const qreal radius = platform::dp(6);
    // The half-pixel inset centres the one-pixel outline on the edge pixels. For a width of 100
    // the line runs from 0.5 to 99.5, so it stays sharp and is not cut off at the border.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
