/*
 * Offers [key, label] pairs as rows and closes with the whole pair chosen. setSelection() keeps
 * the pairs and rebuilds the rows together, so row i of the list stands for element i of
 * m_selection. Taps, key activation and OK all rely on that match to turn a row back into its
 * pair.
 */
#include "components/callouts/MobileSelectionInputCallout.h"

#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/CalloutPrompt.h"
#include "platform/JsonValue.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// A list as tall as its rows: the pop-up's scrolling content area scrolls
// it when the pop-up is held smaller.
class ChoiceList : public QListWidget
{
public:
    // With both scroll bars off, the list depends on its size hint to show all of its rows.
    explicit ChoiceList(QWidget* parent)
        : QListWidget(parent)
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

    // Each row counts for at least one touch target. With a target of 44 pixels, three rows of 30
    // give 132 plus the frame, and an empty list still gets 44 plus the frame.
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        int rows = 0;
        for (int i = 0; i < count(); ++i)
            rows += qMax(sizeHintForRow(i), platform::dpi(platform::sizes::kTouchTarget));
        int width = platform::dpi(200);
        for (int i = 0; i < count(); ++i)
            width = qMax(width, sizeHintForColumn(0));
        return QSize(width + frame, qMax(rows, platform::dpi(platform::sizes::kTouchTarget)) + frame);
    }

    // The full height is also the minimum, so a layout does not squeeze the list and hide rows it
    // could not scroll to.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

MobileSelectionInputCallout::MobileSelectionInputCallout(QWidget* parent)
    : MobileCalloutBase(parent)
    , m_cancelBtn(new CancelButton(buttonsContainer()))
    , m_hintLabel(makeHintLabel(container()))
    , m_list(new ChoiceList(container()))
    , m_okBtn(new OKButton(buttonsContainer()))
    , m_promptLabel(makePromptLabel(container()))
{
    m_list->setObjectName(QStringLiteral("list"));

    containerLayout()->addWidget(m_promptLabel);
    containerLayout()->addWidget(m_list);
    containerLayout()->addWidget(m_hintLabel);
    buttonsLayout()->addWidget(m_cancelBtn, 1);
    buttonsLayout()->addWidget(m_okBtn, 1);

    // The range check covers an item that is not in the list (row -1) or has no matching pair.
    auto choose = [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_selection.size())
            close(true, jsonv::toArray(m_selection.at(row)));
    };
    connect(m_list, &QListWidget::itemClicked, this, choose);
    // Activation adds the keyboard's Enter key to the tap above.
    connect(m_list, &QListWidget::itemActivated, this, choose);
    connect(m_okBtn, &BaseButton::clicked, this, [this] {
        const QJsonArray pair = selectedPair();
        if (pair.isEmpty())
            close(false);
        else
            close(true, pair);
    });
    connect(m_cancelBtn, &BaseButton::clicked, this, [this] { close(false); });
}

MobileSelectionInputCallout::~MobileSelectionInputCallout() = default;

void MobileSelectionInputCallout::setPrompt(const QString& prompt)
{
    m_promptLabel->setText(prompt);
}

void MobileSelectionInputCallout::setHint(const QString& hint)
{
    showHint(m_hintLabel, hint);
}

void MobileSelectionInputCallout::setSelection(const QJsonArray& pairs)
{
    m_selection = pairs;
    // Keeps the list's own signals quiet while the old rows go and the new ones come.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const QJsonValue& pair : pairs) {
        // Element 1 is the label: ["draft", "Draft"] shows as Draft, while the key stays in
        // m_selection.
        auto* item = new QListWidgetItem(jsonv::toText(jsonv::at(pair, 1)), m_list);
        item->setSizeHint(QSize(0, platform::dpi(platform::sizes::kTouchTarget)));
    }
    // Current row and selection are separate states in Qt; clearing both makes an OK pressed right
    // after a rebuild count as a cancel.
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    // The size hint follows the number of rows, so the layout has to ask for it again.
    m_list->updateGeometry();
    Q_EMIT selectionChanged();
}

// Goes by the selected item, not the current one, since a row can be current without being
// selected.
QJsonArray MobileSelectionInputCallout::selectedPair() const
{
    const QList<QListWidgetItem*> chosen = m_list->selectedItems();
    if (chosen.isEmpty())
        return {};
    const int row = m_list->row(chosen.first());
    if (row < 0 || row >= m_selection.size())
        return {};
    return jsonv::toArray(m_selection.at(row));
}
