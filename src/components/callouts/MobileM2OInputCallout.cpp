/*
 * Lets the user search a model's records by name and closes with the one picked. Setting a model
 * on the dataset and calling initSearch() starts a chain: the view service loads the list view,
 * any end of that load triggers searchLater(), and search() sends the box's text to the dataset.
 * The dataset's signals then feed the list and the busy marks, so search() itself returns nothing.
 * Typing and Enter re-enter the chain at searchLater().
 */
#include "components/callouts/MobileM2OInputCallout.h"

#include "components/HSwipeRefresh.h"
#include "components/OdooList.h"
#include "components/SearchInput.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/CalloutPrompt.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/view/OdooViewList.h"
#include "platform/CallLater.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

MobileM2OInputCallout::MobileM2OInputCallout(QWidget* parent)
    : MobileCalloutBase(parent)
    , m_promptLabel(makePromptLabel(container()))
    , m_hintLabel(makeHintLabel(container()))
    , m_searchInput(new SearchInput(container()))
    , m_swipeRefresh(new HSwipeRefresh(container()))
    , m_list(new OdooList(container()))
    , m_okBtn(new OKButton(buttonsContainer()))
    , m_cancelBtn(new CancelButton(buttonsContainer()))
    , m_oeDataset(new OdooDataset(this))
    , m_oeView(new OdooViewList(this))
{
    m_searchInput->setObjectName(QStringLiteral("searchInput"));
    m_swipeRefresh->setObjectName(QStringLiteral("swipeRefresh"));
    m_list->setObjectName(QStringLiteral("list"));
    m_okBtn->setObjectName(QStringLiteral("okBtn"));
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));

    // The list alone has a stretch factor, so it takes the height the other widgets leave; the
    // minimum keeps some rows visible when little is left.
    m_list->setMinimumHeight(platform::dpi(220));
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    containerLayout()->addWidget(m_promptLabel);
    containerLayout()->addWidget(m_hintLabel);
    containerLayout()->addWidget(m_searchInput);
    containerLayout()->addWidget(m_swipeRefresh);
    containerLayout()->addWidget(m_list, 1);
    buttonsLayout()->addWidget(m_cancelBtn, 1);
    buttonsLayout()->addWidget(m_okBtn, 1);

    // The list shows the dataset's records and pages through them.
    m_list->setOeDataset(m_oeDataset);
    m_list->setOeView(m_oeView);
    m_list->setSwipeRefresh(m_swipeRefresh);
    connect(m_oeDataset, &OdooDataset::recordsChanged, this,
            [this] { m_list->setDataProvider(m_oeDataset->records(), m_oeDataset->appendedFrom()); });
    connect(m_oeDataset, &OdooDataset::busyChanged, this, [this] {
        m_list->setBusy(m_oeDataset->busy());
        m_swipeRefresh->setBusy(m_oeDataset->busy());
    });
    // Centring is put off so that it measures the pop-up after the other handlers of the same
    // reply have run.
    auto recentre = [this] { platform::callLater(this, [this] { center(); }); };
    connect(m_oeDataset, &OdooService::oeResult, this, recentre);
    connect(m_oeDataset, &OdooService::oeError, this, recentre);

    // The first search waits for the list view, whatever it brings.
    auto viewDone = [this] {
        // Only a load asked for by initSearch() starts a search. The flag is cleared first, so one
        // request gives one search even if several of the three signals below follow it.
        if (!m_viewAsked)
            return;
        m_viewAsked = false;
        searchLater();
    };
    connect(m_oeView, &OdooService::oeResult, this, viewDone);
    connect(m_oeView, &OdooService::oeError, this, viewDone);
    connect(m_oeView, &OdooService::fault, this, viewDone);

    connect(m_searchInput, &SearchInput::searchRequest, this, &MobileM2OInputCallout::searchLater);
    connect(m_searchInput, &SearchInput::enter, this, &MobileM2OInputCallout::searchLater);

    // A change that leaves no row selected gives an empty record and must not close the pop-up.
    connect(m_list, &ItemList::change, this, [this] {
        const QJsonObject record = selectedRecord();
        if (!record.isEmpty())
            close(true, record);
    });
    // OK without a selection still commits, only without data, which the opener can tell apart
    // from Cancel's close(false).
    connect(m_okBtn, &BaseButton::clicked, this, [this] {
        const QJsonObject record = selectedRecord();
        if (record.isEmpty())
            close(true);
        else
            close(true, record);
    });
    connect(m_cancelBtn, &BaseButton::clicked, this, [this] { close(false); });

    connect(this, &Popup::opened, this, [this] {
        platform::callLater(this, [this] {
            m_searchInput->setFocus(Qt::OtherFocusReason);
            m_searchInput->selectAll();
        });
    });
}

MobileM2OInputCallout::~MobileM2OInputCallout() = default;

void MobileM2OInputCallout::setPrompt(const QString& prompt)
{
    m_promptLabel->setText(prompt);
    // The search box has no visible label of its own, so assistive tools announce it by the
    // field's prompt.
    m_searchInput->setAccessibleName(prompt);
}

void MobileM2OInputCallout::setHint(const QString& hint)
{
    showHint(m_hintLabel, hint);
}

void MobileM2OInputCallout::initSearch()
{
    // Set before load(), so that even an immediate reply finds the flag up.
    m_viewAsked = true;
    m_oeView->load(m_oeDataset->model());
}

void MobileM2OInputCallout::searchLater()
{
    platform::callLater(this, [this] { search(); });
}

// Reads the box when it runs, not when it was asked for, so a deferred search uses the latest
// text. Typing "ag" gives the condition name ilike "ag"; the text goes in untrimmed.
void MobileM2OInputCallout::search()
{
    QJsonArray fields;
    for (const QString& name : m_oeView->fieldNames())
        fields.append(name);
    const QJsonArray domain{QJsonArray{QStringLiteral("name"), QStringLiteral("ilike"), m_searchInput->text()}};
    m_oeDataset->search_read(m_oeDataset->model(), fields, domain);
}

// An item that is not a JSON object turns into an empty one, which the callers read as "nothing
// selected".
QJsonObject MobileM2OInputCallout::selectedRecord() const
{
    return m_list->selectedItem().toObject();
}
