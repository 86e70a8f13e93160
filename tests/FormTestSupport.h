#pragma once

// Shared by the record form tests: the demo server of one version with a
// signed-in session and a shown main window (ShellApp), the record form
// pushed by name as the home screen pushes it, and helpers that let the
// form's frames and replies run until it rests.

#include "ShellHomeTestSupport.h"

#include "components/MobileInputBase.h"
#include "components/MobileO2MInput.h"
#include "components/ToolbarDrawer.h"
#include "components/buttons/BaseButton.h"
#include "components/callouts/OdooFormCallout.h"
#include "odoo/services/action/OdooActionLoad.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCallButton.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/services/dataset/OdooDatasetDelete.h"
#include "odoo/services/dataset/OdooDatasetExecWorkflow.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/report/OdooReport.h"
#include "odoo/services/view/OdooViewList.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/Toast.h"
#include "platform/UrlOpener.h"
#include "views/FormView.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace formtest {

using shelltest::settle;

inline void addVersions()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << QStringLiteral("6.1");
    QTest::newRow("8.0") << QStringLiteral("8.0");
}

// Records the URLs opened in the system while installed.
struct ScopedUrlRecorder
{
    ScopedUrlRecorder()
    {
        platform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    ~ScopedUrlRecorder() { platform::setUrlOpener({}); }
    QList<QUrl> opened;
};

inline bool anyBusy(const QList<QObject*>& services)
{
    for (QObject* service : services) {
        if (service && service->property("busy").toBool())
            return true;
    }
    return false;
}

// The services of a form, of its drawer and of its form dialog.
inline QList<QObject*> servicesOf(FormView* form)
{
    if (!form)
        return {};
    QList<QObject*> services{form->oeViewLoad(),      form->oeDataset(),        form->oeDatasetDefaultGet(),
                             form->oeDatasetSave(),   form->oeDatasetCreate(),  form->oeDatasetUnlink(),
                             form->oeActionLoad(),    form->oeCallButton(),     form->oeExecWorkflow(),
                             form->oeActionViewLoad(), form->oeReport(),        form->oeAttachment(),
                             form->drawer()->oeReport(), form->drawer()->oeAttachmentGet()};
    // The lines of x2many widgets are read after the record.
    for (MobileInputBase* widget : form->oeViewLoad()->visibleFieldsUI()) {
        if (auto* lines = qobject_cast<MobileO2MInput*>(widget))
            services << lines->oeView() << lines->oeDataset();
    }
    if (OdooFormCallout* dialog = form->formDialog()) {
        services << dialog->loader() << dialog->oeActionLoad() << dialog->oeCallButton()
                 << dialog->oeCalloutCallButton() << dialog->oeDataset() << dialog->oeDatasetDefaultGet()
                 << dialog->oeExecWorkflow() << dialog->oeMemoryCreate();
    }
    return services;
}

// Runs frames and lets replies arrive until no frame is queued and no
// service of the form is busy, twice in a row; false on timeout.
inline bool rest(const std::function<QList<QObject*>()>& services, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    int quiet = 0;
    while (timer.elapsed() < timeoutMs) {
        settle();
        if (platform::pendingCalls() == 0 && !anyBusy(services())) {
            if (++quiet >= 2)
                return true;
        } else {
            quiet = 0;
        }
        QTest::qWait(5);
    }
    return false;
}

class FormApp
{
public:
    explicit FormApp(const QString& version)
        : shell(version)
    {
        Main::setDocumentsFolder(docs.path());
    }
    ~FormApp() { Main::setDocumentsFolder(QString()); }

    QString error() { return shell.erp.error(); }
    FakeOdooServer& server() { return shell.server(); }
    Main& app() { return shell.app(); }
    platform::Navigator* navigator() { return shell.navigator(); }
    QList<FakeRequestLogEntry> requests(const QString& route) { return shell.requests(route); }

    // Pushes the record form by its registered name with data, and lets it
    // load, build and fill.
    FormView* open(const QJsonArray& data)
    {
        if (!navigator()->pushView(QString::fromLatin1(FormView::className), data))
            return nullptr;
        navigator()->finishTransition();
        form = qobject_cast<FormView*>(navigator()->activeView());
        rest();
        return form;
    }
    bool rest(int timeoutMs = 15000)
    {
        return formtest::rest([this] { return servicesOf(form.data()); }, timeoutMs);
    }

    // The widget of the form named name; null when there is none.
    MobileInputBase* widget(const QString& name) const
    {
        if (!form)
            return nullptr;
        for (MobileInputBase* w : form->oeViewLoad()->visibleFieldsUI()) {
            if (w->oeName() == name)
                return w;
        }
        return nullptr;
    }
    static BaseButton* button(OdooViewLoad* loader, const QString& label)
    {
        for (BaseButton* b : loader->availableButtons()) {
            if (b->label() == label)
                return b;
        }
        return nullptr;
    }
    BaseButton* button(const QString& label) const { return form ? button(form->oeViewLoad(), label) : nullptr; }

    // A record as the server stores it now.
    QJsonObject stored(const QString& model, int id) { return server().store().record(model, id); }

    // The params of the requests a data write sends: 6.1's own route, or the
    // 8.0 call_kw of method on model.
    QList<QJsonObject> calls(const QString& route61, const QString& method)
    {
        QList<QJsonObject> found;
        if (shell.erp.version() == QLatin1String("6.1")) {
            for (const FakeRequestLogEntry& e : requests(route61))
                found << e.params;
            return found;
        }
        for (const FakeRequestLogEntry& e : requests(QStringLiteral("/web/dataset/call_kw*"))) {
            if (e.params.value(QLatin1String("method")).toString() == method)
                found << e.params;
        }
        return found;
    }

    QTemporaryDir docs;
    shelltest::ShellApp shell;
    QPointer<FormView> form;
};

// Lets the form, its fields' own services and the line dialog open on
// lines (when there is one) rest.
inline bool restWith(FormApp& a, MobileO2MInput* lines)
{
    return formtest::rest([&a, lines] {
        QList<QObject*> services = servicesOf(a.form.data());
        if (OdooFormCallout* dialog = lines ? lines->callout() : nullptr) {
            services << dialog->loader() << dialog->oeDataset() << dialog->oeDatasetDefaultGet();
            for (MobileInputBase* widget : dialog->loader()->visibleFieldsUI())
                for (OdooService* service : widget->findChildren<OdooService*>(QString(), Qt::FindDirectChildrenOnly))
                    services << service;
        }
        for (MobileInputBase* widget : a.form ? a.form->oeViewLoad()->visibleFieldsUI() : QList<MobileInputBase*>())
            for (OdooService* service : widget->findChildren<OdooService*>(QString(), Qt::FindDirectChildrenOnly))
                services << service;
        return services;
    });
}

} // namespace formtest
