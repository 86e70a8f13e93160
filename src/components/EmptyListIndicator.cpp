/*
 * Lays out a notice for an empty list: a fixed heading, a line that can name the object, and a
 * help text under a thin rule. The setters store their value, let updateTexts() rebuild the labels
 * and then emit, so listeners find the labels up to date. updateTexts() runs the help through
 * plainHelp() and hides help and rule together when no text is left.
 */
#include "components/EmptyListIndicator.h"

#include "platform/Resources.h"
#include "platform/Units.h"

#include <QLabel>
#include <QPainter>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

using platform::dpi;

EmptyListIndicator::EmptyListIndicator(QWidget* parent)
    : QWidget(parent)
    , m_fixedLabel(new QLabel(this))
    , m_nothingLabel(new QLabel(this))
    , m_rule(new QWidget(this))
    , m_helpDisplay(new QLabel(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(dpi(20), dpi(20), dpi(20), dpi(20));
    column->setSpacing(dpi(10));
    m_fixedLabel->setObjectName(QStringLiteral("fixedLabel"));
    m_nothingLabel->setObjectName(QStringLiteral("nothingLabel"));
    m_helpDisplay->setObjectName(QStringLiteral("helpDisplay"));
    m_rule->setObjectName(QStringLiteral("rule"));
    m_fixedLabel->setText(platform::resources::getString(QStringLiteral("home.empty.fixed")));
    QFont big = m_fixedLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_fixedLabel->setFont(big);
    for (QLabel* label : {m_fixedLabel, m_nothingLabel, m_helpDisplay}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The help is the server's text: never read as markup or links.
        label->setTextFormat(Qt::PlainText);
    }
    m_rule->setFixedHeight(1);
    // A plain QWidget paints no background of its own; auto-fill makes it show the palette colour
    // as a grey line.
    m_rule->setAutoFillBackground(true);
    QPalette rulePalette = m_rule->palette();
    rulePalette.setColor(QPalette::Window, QColor(0xCC, 0xCC, 0xCC));
    m_rule->setPalette(rulePalette);
    column->addWidget(m_fixedLabel);
    column->addWidget(m_nothingLabel);
    column->addWidget(m_rule);
    column->addWidget(m_helpDisplay);
    // The stretch takes the spare height, keeping the texts at the top.
    column->addStretch(1);
    // Both strings are still empty, so this sets the wording without a name and hides the rule and
    // the help.
    updateTexts();
}

EmptyListIndicator::~EmptyListIndicator() = default;

void EmptyListIndicator::setOeObjectName(const QString& name)
{
    if (m_objectName == name)
        return;
    m_objectName = name;
    updateTexts();
    Q_EMIT oeObjectNameChanged();
}

void EmptyListIndicator::setHelpString(const QString& help)
{
    if (m_helpString == help)
        return;
    m_helpString = help;
    updateTexts();
    Q_EMIT helpStringChanged();
}

QString EmptyListIndicator::plainHelp(const QString& help)
{
    // Parsing as HTML drops tags, resolves entities and turns paragraphs into lines. The loop then
    // removes blank ones: paragraphs A, a lone space and B come out as two lines, A and B.
    const QString text = QTextDocumentFragment::fromHtml(help).toPlainText();
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines.join(QLatin1Char('\n'));
}

void EmptyListIndicator::updateTexts()
{
    using platform::resources::getString;
    m_nothingLabel->setText(m_objectName.isEmpty()
                                ? getString(QStringLiteral("home.empty.nothing"))
                                : getString(QStringLiteral("home.empty.nothingIn")).arg(m_objectName));
    const QString help = plainHelp(m_helpString);
    m_helpDisplay->setText(help);
    // Tests the converted text, not m_helpString, so help made only of empty tags is hidden too.
    m_helpDisplay->setVisible(!help.isEmpty());
    m_rule->setVisible(!help.isEmpty());
}

void EmptyListIndicator::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0xFA, 0xFA, 0xFA));
}
