#pragma once

// Shared by the home-screen tests: the demo server of one version with a
// signed-in session, a shown main window whose first screen stands for the
// sign-in screen, and helpers to find and tap rows and to run frames.

#include "DemoErpFixture.h"
#include "ErpFixture.h"
#include "Main.h"
#include "components/ItemList.h"
#include "itemrenderers/IconItemRenderer.h"
#include "platform/ActionBar.h"
#include "platform/Animations.h"
#include "platform/CallLater.h"
#include "ClassTables.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/View.h"
#include "platform/JsonValue.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace shelltest {

// The first screen, in the place of the sign-in screen.
class FirstScreen : public platform::View
{
public:
    using platform::View::View;
};

class ShellApp
{
public:
    explicit ShellApp(const QString& version)
        : erp(version)
    {
        platform::registerAllClasses();
        platform::Animations::setEnabled(false);
        window.resize(360, 640);
        erp.app().setWindow(&window);
        window.navigator()->setFirstView([](QWidget* parent) -> platform::View* { return new FirstScreen(parent); });
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("ShellApp: the window was not exposed");
    }
    ~ShellApp()
    {
        // The window goes first: Main must not watch it while it does.
        erp.app().setWindow(nullptr);
        platform::Animations::setEnabled(true);
    }
    ShellApp(const ShellApp&) = delete;
    ShellApp& operator=(const ShellApp&) = delete;

    platform::Navigator* navigator() const { return window.navigator(); }
    FakeOdooServer& server() { return erp.server(); }
    Main& app() { return erp.app(); }
    QList<FakeRequestLogEntry> requests(const QString& route) const { return erp.requests(route); }
    // The title the action bar shows now.
    QString shownTitle() const { return navigator()->actionBar()->titleDisplay()->text(); }

    // Pushes a screen made by factory and returns it.
    template<class T>
    T* push()
    {
        T* made = nullptr;
        navigator()->pushView([&made](QWidget* parent) -> platform::View* {
            made = new T(parent);
            return made;
        });
        navigator()->finishTransition();
        return made;
    }

    testsupport::DemoErpFixture erp;
    platform::MainWindow window;
};

// Runs frames until nothing is queued (at most max).
inline void settle(int max = 30)
{
    for (int i = 0; i < max && platform::pendingCalls() > 0; ++i)
        platform::runFrame();
}

// The index of the first item of list whose name is name; -1 when none.
inline int rowOf(const ItemList* list, const QString& name)
{
    const QJsonArray items = list->dataProvider();
    for (int i = 0; i < items.size(); ++i) {
        if (jsonv::toText(jsonv::get(items.at(i), QStringLiteral("name"))) == name)
            return i;
    }
    return -1;
}

inline QStringList namesOf(const QJsonArray& items)
{
    QStringList names;
    for (const QJsonValue& item : items)
        names << jsonv::toText(jsonv::get(item, QStringLiteral("name")));
    return names;
}

// Taps the row of list named name (as the row's own tap does); false when
// there is none.
inline bool tapRow(ItemList* list, const QString& name)
{
    const int index = rowOf(list, name);
    if (index < 0 || !list->rendererAt(index))
        return false;
    list->rendererAt(index)->click();
    return true;
}

// A JSON-RPC reply to a fake-server request, echoing its id.
inline FakeHttpReply rpcResult(const FakeHttpRequest& request, const QJsonValue& result)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    return FakeHttpReply::json(QJsonObject{
        {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
        {QStringLiteral("id"), body.value(QLatin1String("id"))},
        {QStringLiteral("result"), result},
    });
}

inline QJsonObject menuNode(int id, const QString& name, const QJsonArray& children = {},
                            const QJsonValue& action = false)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("children"), children},
                       {QStringLiteral("action"), action}};
}

} // namespace shelltest
