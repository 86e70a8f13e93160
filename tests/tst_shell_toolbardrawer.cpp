// The record form's toolbar drawer, driven offscreen against the demo server
// in 6.1 and 8.0 mode: its rows, report downloads, attachments saved under
// the names the server gives, charts, pages and the delete button.

#include "ShellHomeTestSupport.h"

#include "components/AttachmentFiles.h"
#include "components/ItemList.h"
#include "components/ToolbarDrawer.h"
#include "components/buttons/BaseButton.h"
#include "data/ACChartData.h"
#include "icons/light/printer88.h"
#include "icons/light/right237.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/report/OdooReport.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/Toast.h"
#include "platform/Units.h"
#include "platform/UrlOpener.h"
#include "views/PrintView.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace shelltest;
using testsupport::waitIdle;

namespace {

// Records the URLs opened in the system while installed.
struct ScopedUrlRecorder
{
    // The installed function keeps a pointer to this object, so the recorder must stay in place
    // while it is installed. The tests hold it as a local declared before their DrawerScreen, so
    // it is destroyed after the drawer that may call it.
    ScopedUrlRecorder()
    {
        // The function answers true for whatever URL it gets, so the caller goes on as after a
        // successful opening while nothing is launched on the machine running the test.
        platform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // An empty function takes the place of the recording one, which would otherwise be left with a
    // pointer to a destroyed recorder.
    ~ScopedUrlRecorder() { platform::setUrlOpener({}); }
    QList<QUrl> opened;
};

// The screen the drawer is on; like the record form it stays alive while
// the report screen covers it.
class FormScreen : public platform::View
{
public:
    explicit FormScreen(QWidget* parent)
        : platform::View(parent)
    {
        // DrawerScreen keeps raw pointers to this view and to the objects created with it as
        // parent. reportDownload goes on using them after the report screen has been pushed and
        // popped, which works only because this view outlives being covered.
        setDestructionPolicy(DestructionPolicy::Never);
    }
};

// A page panel as the form builder makes them: a widget with a title.
QWidget* pagePanel(const QString& title, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    // The title property is the text the drawer shows in its page list; pagesAndDelete compares
    // the row labels with it.
    panel->setProperty("title", title);
    return panel;
}

// A missing or unreadable file gives the same empty array as an empty one. The checks built on
// this ask for a known beginning or for non-empty content, so a file that was not written fails
// them.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A drawer over a screen that holds the form view of one record of a model,
// that record read, and the record's attachments, as the record form hands
// them over; reports and attachments go to a temporary documents folder.
struct DrawerScreen
{
    // After a failed login the constructor returns early and leaves the widget pointers null, so a
    // test must run REQUIRE_DRAWER before it touches them. A recordId of 0 makes the screen of a
    // record not saved yet: the form view is loaded but no record or attachment is read.
    DrawerScreen(const QString& version, const QString& model, int recordId)
        : shell(version)
    {
        // This comes before the early return and pairs with the reset in the destructor. The
        // folder is a setting of Main, not of this object, so two of these screens cannot be alive
        // at once without sharing it.
        Main::setDocumentsFolder(docs.path());
        // A constructor cannot end the calling test, so a login error is just left in shell.erp
        // for REQUIRE_DRAWER to report.
        if (!shell.erp.error().isEmpty())
            return;
        screen = shell.push<FormScreen>();
        view = new OdooViewLoad(screen);
        dataset = new OdooDataset(screen);
        attachments = new OdooDataset(screen);
        view->load(model, 0, QStringLiteral("form"), true, false);
        // The result of the wait is not looked at here; a view that did not load shows up later as
        // an empty model in REQUIRE_DRAWER.
        waitIdle(*view);
        if (recordId > 0) {
            dataset->search_read(model, QJsonArray{QStringLiteral("name")},
                                 QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), recordId}}, 0);
            waitIdle(*dataset);
            // The conditions of the domain are joined by "and": the model, the record id, and a
            // type that is either a stored file or a link. For sale order 58 this gives the three
            // rows that rows_data lists.
            attachments->search_read(
                QStringLiteral("ir.attachment"),
                QJsonArray{QStringLiteral("name"), QStringLiteral("url"), QStringLiteral("type")},
                QJsonArray{QJsonArray{QStringLiteral("res_model"), QStringLiteral("="), model},
                           QJsonArray{QStringLiteral("res_id"), QStringLiteral("="), recordId},
                           QJsonArray{QStringLiteral("type"), QStringLiteral("in"),
                                      QJsonArray{QStringLiteral("binary"), QStringLiteral("url")}}});
            waitIdle(*attachments);
        }
        drawer = new ToolbarDrawer(screen);
        // Clearing the log last drops the requests made for login, view and records, so that a
        // count such as the single /web/report in reportDownload covers only what the drawer sent.
        shell.server().clearLog();
    }
    // The body of a destructor runs before the members are destroyed, so Main stops pointing at
    // the temporary folder before that folder is deleted.
    ~DrawerScreen() { Main::setDocumentsFolder(QString()); }

    // Opens the drawer as the record form does and lets its frames run.
    void open(const QList<QWidget*>& panels = {})
    {
        // Everything is handed over again at each call, so tests may reopen the drawer after it
        // closed. The attachments are those read in the constructor; a test that wants other rows
        // calls setAttachments after this.
        drawer->setOeView(view);
        drawer->open(&shell.window, true);
        drawer->setOeDataset(dataset);
        drawer->setPanelsAC(panels);
        drawer->setAttachments(attachments->records());
        settle();
    }

    // Rows without a renderer are skipped, and with equal labels the first one wins. The result is
    // -1 when no row carries the label.
    int rowOfLabel(ItemList* list, const QString& label) const
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->rendererAt(i) && list->rendererAt(i)->label() == label)
                return i;
        }
        return -1;
    }
    // True means only that the row was found and clicked, not that anything came of it:
    // withoutRecord taps rows of disabled lists, gets true and then expects no effect.
    bool tap(ItemList* list, const QString& label)
    {
        const int row = rowOfLabel(list, label);
        if (row < 0)
            return false;
        list->rendererAt(row)->click();
        return true;
    }

    // The folder is declared before the shell, so it exists before the application starts and is
    // removed only after the shell and its widgets are gone.
    QTemporaryDir docs;
    ShellApp shell;
    // These pointers are borrowed. The view, the datasets and the drawer are created with the
    // screen as their parent, and all of them stay null when the login failed.
    FormScreen* screen = nullptr;
    OdooViewLoad* view = nullptr;
    OdooDataset* dataset = nullptr;
    OdooDataset* attachments = nullptr;
    ToolbarDrawer* drawer = nullptr;
};

// This has to be a macro: QVERIFY leaves the function it is written in, so inside a helper
// function it would end the helper and the test would run on. The login error is checked first
// because the drawer is null after one, and the view is read only once the drawer is known to
// exist.
#define REQUIRE_DRAWER(s)                                                                                         \
    do {                                                                                                          \
        QVERIFY2((s).shell.erp.error().isEmpty(), qPrintable((s).shell.erp.error()));                            \
        QVERIFY((s).drawer);                                                                                      \
        QVERIFY(!(s).view->model().isEmpty());                                                                    \
    } while (false)

// Gives a test one run per server version. The column name must stay "version", since the tests
// fetch it by that name.
void addVersions()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << QStringLiteral("6.1");
    QTest::newRow("8.0") << QStringLiteral("8.0");
}

// A row without a renderer is kept as an empty string, so the result is as long as the list and a
// comparison notices the gap instead of skipping it.
QStringList labelsOf(ItemList* list)
{
    QStringList labels;
    for (int i = 0; i < list->count(); ++i)
        labels << (list->rendererAt(i) ? list->rendererAt(i)->label() : QString());
    return labels;
}

} // namespace

// Each test builds its own DrawerScreen and so starts from a new server, shell and folder. The
// toast is static and outlasts a test, which is why tests that check for a missing or new message
// hide it first.
class TestShellToolbarDrawer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data();
    void rows();
    void rowTexts_data();
    void rowTexts();
    void chartTapStaysOpen_data() { addVersions(); }
    void chartTapStaysOpen();
    void pagesAndDelete();
    void withoutRecord();
    void reportDownload_data() { addVersions(); }
    void reportDownload();
    void reportFailure();
    void attachmentOpened_data() { addVersions(); }
    void attachmentOpened();
    void attachmentNames_data();
    void attachmentNames();
    void attachmentNeverReplacesForeignFile();
    void attachmentWithoutContent();
    void executableContent_data();
    void executableContent();
    void pressOutsideCloses();
};

// Four models in two server versions make eight runs. The expected values do not depend on the
// version, so the drawer has to even out whatever differs between the servers.
void TestShellToolbarDrawer::rows_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("record");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("charts");
    QTest::addColumn<QStringList>("attachments");
    const QStringList saleActions{QStringLiteral("Invoice Order"), QStringLiteral("Quotation / Order"),
                                  QStringLiteral("Order Summary (text)")};
    // Newest first, as the model orders them; the link among them.
    const QStringList saleFiles{QStringLiteral("Customer website"), QStringLiteral("Site photo"),
                                QStringLiteral("Signed quotation")};
    for (const QString& version : {QStringLiteral("6.1"), QStringLiteral("8.0")}) {
        // The row name is built as a byte array because newRow takes a char pointer; the temporary
        // lives until the whole statement is done.
        const QByteArray v = version.toLatin1();
        QTest::newRow(v + " sale.order") << version << "sale.order" << 58 << saleActions << 6 << saleFiles;
        QTest::newRow(v + " purchase.order") << version << "purchase.order" << 1
                                             << QStringList{QStringLiteral("Purchase Order")} << 3 << QStringList();
        QTest::newRow(v + " product.product") << version << "product.product" << 1 << QStringList() << 1
                                              << QStringList();
        // A model with neither actions, charts nor attachments: the row that proves empty lists
        // stay empty and that the action list is hidden.
        QTest::newRow(v + " res.partner") << version << "res.partner" << 1 << QStringList() << 0 << QStringList();
    }
}

void TestShellToolbarDrawer::rows()
{
    QFETCH(QString, version);
    QFETCH(QString, model);
    QFETCH(int, record);
    QFETCH(QStringList, actions);
    QFETCH(int, charts);
    QFETCH(QStringList, attachments);
    DrawerScreen s(version, model, record);
    REQUIRE_DRAWER(s);
    s.open();

    // Actions first, then reports, in the server's order.
    QCOMPARE(labelsOf(s.drawer->toolbarList()), actions);
    // The data array and the visible rows must stay in step, because the loop below uses one index
    // for both.
    QCOMPARE(s.drawer->toolbarListData().size(), actions.size());
    // The expected icon is derived from the row's own action type: the printer for a report and
    // the arrow otherwise. That is enough for the demo models; an action type that is neither
    // report nor window gets no icon, as rowTexts shows, and would fail here.
    for (int i = 0; i < s.drawer->toolbarList()->count(); ++i) {
        const QJsonValue row = s.drawer->toolbarListData().at(i);
        const QString type = jsonv::toText(jsonv::get(jsonv::get(row, QStringLiteral("data")), QStringLiteral("type")));
        QCOMPARE(ToolbarDrawer::actionRowIcon(row),
                 QString::fromLatin1(type == QLatin1String("ir.actions.report.xml") ? icons::light::printer88::className
                                                                                    : icons::light::right237::className));
    }
    // An action list without rows has to disappear rather than leave an empty area, as for
    // product.product and res.partner.
    QCOMPARE(s.drawer->toolbarList()->isVisible(), !actions.isEmpty());

    QCOMPARE(s.drawer->chartList()->count(), charts);
    // The bound is the expected count, which the line above has just found equal to the real one,
    // so each index is valid. Every chart offered must belong to the model of the form.
    for (int i = 0; i < charts; ++i)
        QCOMPARE(jsonv::toText(jsonv::get(s.drawer->chartList()->itemAt(i), QStringLiteral("object"))), model);
    QCOMPARE(labelsOf(s.drawer->attachmentList()), attachments);

    // Opening again builds the rows anew, without duplicates.
    s.drawer->close(false);
    settle();
    s.open();
    // If rows were appended instead of replaced, the sale order would now show six actions instead
    // of three and twelve charts instead of six.
    QCOMPARE(labelsOf(s.drawer->toolbarList()), actions);
    QCOMPARE(s.drawer->chartList()->count(), charts);
}

// The rows have the shape that actionRows produces: a "label" for the text and the server's action
// under "data", whose "type" decides the icon. The functions under test are static, so no server
// or widget is needed.
void TestShellToolbarDrawer::rowTexts_data()
{
    QTest::addColumn<QJsonValue>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    const QJsonObject report{{QStringLiteral("type"), QStringLiteral("ir.actions.report.xml")}};
    const QJsonObject window{{QStringLiteral("type"), QStringLiteral("ir.actions.act_window")}};
    const QJsonObject server{{QStringLiteral("type"), QStringLiteral("ir.actions.server")}};
    const QString printer = QString::fromLatin1(icons::light::printer88::className);
    const QString arrow = QString::fromLatin1(icons::light::right237::className);
    QTest::newRow("report") << QJsonValue(QJsonObject{{"label", "Quotation"}, {"data", report}}) << "Quotation"
                            << printer;
    QTest::newRow("window action") << QJsonValue(QJsonObject{{"label", "Invoice"}, {"data", window}}) << "Invoice"
                                   << arrow;
    // A type that is neither a report nor a window action still makes a row with its label, but
    // the icon name is empty.
    QTest::newRow("other type") << QJsonValue(QJsonObject{{"label", "Run"}, {"data", server}}) << "Run" << "";
    QTest::newRow("no label member") << QJsonValue(QJsonObject{{"data", report}}) << "" << printer;
    // Odoo sends false for a text that is not set, so false must read as an empty label and not as
    // the word "false".
    QTest::newRow("label false") << QJsonValue(QJsonObject{{"label", false}, {"data", report}}) << "" << printer;
    // Without "data" there is no type to read; the label must survive and the icon be empty.
    QTest::newRow("no data") << QJsonValue(QJsonObject{{"label", "X"}}) << "X" << "";
}

void TestShellToolbarDrawer::rowTexts()
{
    QFETCH(QJsonValue, row);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QCOMPARE(ToolbarDrawer::actionRowLabel(row), label);
    QCOMPARE(ToolbarDrawer::actionRowIcon(row), icon);
    // An entry without "string" makes a row without label.
    const QJsonArray rows = ToolbarDrawer::actionRows(QJsonArray{jsonv::get(row, QStringLiteral("data"))}, {});
    // The action handed to actionRows has at most a type. In the "no data" case there is not even
    // an action, and still one row has to come out, since first() needs an element.
    QCOMPARE(ToolbarDrawer::actionRowLabel(rows.first()), QString());
}

void TestShellToolbarDrawer::chartTapStaysOpen()
{
    QFETCH(QString, version);
    DrawerScreen s(version, QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    s.open();
    QSignalSpy analytic(s.drawer, &ToolbarDrawer::analyticOpenRequest);
    QVERIFY(s.tap(s.drawer->chartList(), QStringLiteral("Sales Rank by Customer")));
    // The signal has been sent by the time the tap returns, with no frame in between, and the
    // selected chart can be read at once.
    QCOMPARE(analytic.size(), 1);
    QCOMPARE(s.drawer->selectedChart().name(), QStringLiteral("views.charts.SalesRankCustomerByRevenueChartView"));
    settle();
    // Frames have run since the tap, so a delayed close would have happened by now. A page tap, in
    // contrast, closes the drawer after one frame.
    QVERIFY(s.drawer->isOpen());

    // Another drawer's filter leaves a new catalogue whole.
    QCOMPARE(ACChartData().length(), 13);
}

void TestShellToolbarDrawer::pagesAndDelete()
{
    DrawerScreen s(QStringLiteral("6.1"), QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    // The panels belong to the form screen and the drawer is given pointers to them, so the
    // selected panel can be compared below as the very same object.
    QWidget* lines = pagePanel(QStringLiteral("Order Lines"), s.screen);
    QWidget* other = pagePanel(QStringLiteral("Other Information"), s.screen);
    s.open({lines, other});
    QCOMPARE(labelsOf(s.drawer->panelList()), (QStringList{"Order Lines", "Other Information"}));

    QSignalSpy page(s.drawer, &ToolbarDrawer::panelOpenRequest);
    QVERIFY(s.tap(s.drawer->panelList(), QStringLiteral("Other Information")));
    QCOMPARE(page.size(), 1);
    QCOMPARE(s.drawer->selectedPanel(), other);
    // The signal goes out at once, but the drawer closes one frame later. Checking before and
    // after the single frame pins down that order.
    QVERIFY(s.drawer->isOpen());
    platform::runFrame();
    QVERIFY(!s.drawer->isOpen());

    // The page tap closed the drawer, so it is opened again. Its dataset still holds order 58, and
    // that is what enables the delete button.
    s.open({lines, other});
    QSignalSpy remove(s.drawer, &ToolbarDrawer::removeItemRequest);
    QVERIFY(s.drawer->removeBtn()->isEnabled());
    s.drawer->removeBtn()->click();
    QCOMPARE(remove.size(), 1);
    platform::runFrame();
    QVERIFY(!s.drawer->isOpen());
}

void TestShellToolbarDrawer::withoutRecord()
{
    // A new record before its first save: nothing needs an id yet.
    DrawerScreen s(QStringLiteral("8.0"), QStringLiteral("sale.order"), 0);
    REQUIRE_DRAWER(s);
    s.open();
    // The dataset was handed over without ever having been read, and that alone makes the drawer
    // treat the record as missing.
    QVERIFY(!s.drawer->hasRecord());
    QVERIFY(!s.drawer->removeBtn()->isEnabled());
    QVERIFY(!s.drawer->toolbarList()->isEnabled());
    QVERIFY(!s.drawer->chartList()->isEnabled());
    QSignalSpy analytic(s.drawer, &ToolbarDrawer::analyticOpenRequest);
    QSignalSpy remove(s.drawer, &ToolbarDrawer::removeItemRequest);
    // The rows are listed although the list is disabled, so the tap finds its row and returns
    // true; what matters is that nothing follows from it.
    QVERIFY(s.tap(s.drawer->toolbarList(), QStringLiteral("Quotation / Order")));
    QVERIFY(s.tap(s.drawer->chartList(), QStringLiteral("Sales Dashboard")));
    s.drawer->removeBtn()->click();
    // A report starts a frame after its tap, so the checks below would prove nothing before the
    // frames have run.
    settle();
    QCOMPARE(analytic.size(), 0);
    QCOMPARE(remove.size(), 0);
    QVERIFY(s.shell.server().requests(QStringLiteral("/web/report")).isEmpty());
    QVERIFY(!s.drawer->oeReport()->busy());

    // Once the record exists they work.
    s.dataset->search_read(QStringLiteral("sale.order"), QJsonArray{QStringLiteral("name")},
                           QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), 58}}, 0);
    // The read goes through the dataset the drawer already has. The buttons must become enabled
    // from its result alone, without opening the drawer again or setting the dataset anew.
    QVERIFY(waitIdle(*s.dataset));
    QVERIFY(s.drawer->removeBtn()->isEnabled());
    QVERIFY(s.drawer->chartList()->isEnabled());
}

void TestShellToolbarDrawer::reportDownload()
{
    QFETCH(QString, version);
    DrawerScreen s(version, QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    s.open();
    // This spy stays in place for the whole test, so its count goes on from the first download: 2
    // further down means that the first text report has arrived.
    QSignalSpy saved(s.drawer->oeReport(), &OdooReport::oeResult);
    QVERIFY(s.tap(s.drawer->toolbarList(), QStringLiteral("Quotation / Order")));
    // The download starts one frame after the tap.
    QVERIFY(s.shell.server().requests(QStringLiteral("/web/report")).isEmpty());
    platform::runFrame();
    // The selection is cleared when the download starts, so that the same row can be chosen again,
    // as the second half of this test does.
    QCOMPARE(s.drawer->toolbarList()->selectedIndex(), -1);
    QVERIFY(saved.wait(10000));

    const QList<FakeRequestLogEntry> posted = s.shell.server().requests(QStringLiteral("/web/report"));
    QCOMPARE(posted.size(), 1);
    // The action travels as JSON text inside a form parameter, so it is parsed back before its
    // members are compared.
    const QJsonObject action =
        QJsonDocument::fromJson(posted.first().params.value(QLatin1String("action")).toString().toUtf8()).object();
    QCOMPARE(action.value(QLatin1String("id")).toInt(), 60);
    // Two ids meet in this context: "id" is that of the report action, 60, while "active_id" and
    // "active_ids" name the sale order, 58. The whole object is compared, so an additional key
    // fails too.
    QCOMPARE(action.value(QLatin1String("context")).toObject(),
             (QJsonObject{{"model", "sale.order"}, {"id", 60}, {"active_id", 58}, {"active_ids", QJsonArray{58}}}));

    // The report screen shows the saved file, and the drawer closes.
    auto* print = qobject_cast<PrintView*>(s.shell.navigator()->activeView());
    QVERIFY(print);
    QCOMPARE(print->data().toString(), s.drawer->oeReport()->resultURL());
    QVERIFY(fileBytes(QDir(s.docs.path()).filePath(QStringLiteral("tmp.pdf"))).startsWith("%PDF"));
    settle();
    QVERIFY(!s.drawer->isOpen());

    // The text report, tapped twice in a row, downloads twice.
    s.shell.navigator()->popView();
    // The pop has to be complete before the drawer opens again, so that the form and not the
    // leaving report screen is the active view.
    s.shell.navigator()->finishTransition();
    s.open();
    // Slow replies, so that the server sees the first before the second.
    s.shell.server().setReplyDelay(QStringLiteral("/web/report"), 300);
    QVERIFY(s.tap(s.drawer->toolbarList(), QStringLiteral("Order Summary (text)")));
    platform::runFrame();
    // Counting the PDF, the second request in the log is the first text report. Its reply is held
    // back for 300 ms, which leaves time for the next tap while it is still pending.
    QTRY_COMPARE_WITH_TIMEOUT(s.shell.server().requests(QStringLiteral("/web/report")).size(), 2, 10000);
    QVERIFY(s.tap(s.drawer->toolbarList(), QStringLiteral("Order Summary (text)")));
    platform::runFrame();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 2, 10000);
    // The second tap must not be lost because a download was running: the log goes from 2 requests
    // to 3.
    QTRY_COMPARE_WITH_TIMEOUT(s.shell.server().requests(QStringLiteral("/web/report")).size(), 3, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!s.drawer->oeReport()->busy(), 10000);
    // The saved name takes its extension from the kind of report: tmp.txt here, tmp.pdf for the
    // one above.
    QVERIFY(s.drawer->oeReport()->resultURL().endsWith(QLatin1String("tmp.txt")));
}

void TestShellToolbarDrawer::reportFailure()
{
    DrawerScreen s(QStringLiteral("8.0"), QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    s.open();
    // The failure is set after the drawer is open and for the report address only, so login, view
    // and record are read normally.
    s.shell.server().setFailure(QStringLiteral("/web/report"), FakeOdooServer::Failure::Http500);
    platform::Toast::hide();
    QSignalSpy failed(s.drawer->oeReport(), &OdooReport::fault);
    QVERIFY(s.tap(s.drawer->toolbarList(), QStringLiteral("Quotation / Order")));
    platform::runFrame();
    QVERIFY(failed.wait(10000));
    settle();
    // Its status shows; no report screen, the drawer stays open.
    QCOMPARE(platform::Toast::currentText(), failed.first().first().toString());
    // The comparison above would also hold for two empty strings, so the text itself must not be
    // empty.
    QVERIFY(!platform::Toast::currentText().isEmpty());
    QCOMPARE(s.shell.navigator()->activeView(), s.screen);
    QVERIFY(s.drawer->isOpen());
}

void TestShellToolbarDrawer::attachmentOpened()
{
    QFETCH(QString, version);
    ScopedUrlRecorder urls;
    DrawerScreen s(version, QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    s.open();
    QSignalSpy opening(s.drawer, &ToolbarDrawer::attachmentOpenRequest);
    QVERIFY(s.tap(s.drawer->attachmentList(), QStringLiteral("Signed quotation")));
    // The frames let the drawer start its request, since waiting earlier could find nothing
    // running. The second settle, after the wait, lets the reply be saved and shown.
    settle();
    QVERIFY(waitIdle(*s.drawer->oeAttachmentGet()));
    settle();

    // The file is named after the file name stored on the server, not after the row label "Signed
    // quotation".
    const QString path = QDir(s.docs.path()).filePath(QStringLiteral("signed_quotation.pdf"));
    QVERIFY(fileBytes(path).startsWith("%PDF"));
    // The server keeps the content as base64 text; decoded, it must equal the saved file byte for
    // byte, so a cut or doubly encoded file fails.
    QCOMPARE(fileBytes(path),
             QByteArray::fromBase64(s.shell.server().store().read("ir.attachment", {1}, {"datas"})
                                        .first().toObject().value("datas").toString().toLatin1()));
    const QUrl url = QUrl::fromLocalFile(path);
    QCOMPARE(platform::Toast::currentText(), QStringLiteral("signed_quotation.pdf saved to ") + url.toString());
    QCOMPARE(opening.size(), 1);
    QCOMPARE(urls.opened, QList<QUrl>{url});
    QVERIFY(s.drawer->isOpen());

    // The same attachment again replaces the file this run wrote.
    QVERIFY(s.tap(s.drawer->attachmentList(), QStringLiteral("Signed quotation")));
    settle();
    QVERIFY(waitIdle(*s.drawer->oeAttachmentGet()));
    settle();
    // The second tap opens the same URL again and leaves one file in the folder. A file that this
    // run did not write is treated differently; see attachmentNeverReplacesForeignFile.
    QCOMPARE(urls.opened, (QList<QUrl>{url, url}));
    QCOMPARE(QDir(s.docs.path()).entryList(QDir::Files), QStringList{QStringLiteral("signed_quotation.pdf")});
}

void TestShellToolbarDrawer::attachmentNames_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("saved"); // "" when refused
    QTest::addColumn<bool>("opened");
    struct Name
    {
        const char* row;
        QString given;
        QString saved;
        bool opened;
    };
    const QList<Name> names{
        {"../../evil.txt", QStringLiteral("../../evil.txt"), QStringLiteral("evil.txt"), true},
        {"/etc/cron.d/job.txt", QStringLiteral("/etc/cron.d/job.txt"), QStringLiteral("job.txt"), true},
        {"C:\\...\\notes.txt", QStringLiteral("C:\\Users\\x\\..\\notes.txt"), QStringLiteral("notes.txt"), true},
        {"..\\..\\win.txt", QStringLiteral("..\\..\\win.txt"), QStringLiteral("win.txt"), true},
        {"dir/", QStringLiteral("dir/"), QString(), false},
        {"a/..", QStringLiteral("a/.."), QString(), false},
        {"..", QStringLiteral(".."), QString(), false},
        {".", QStringLiteral("."), QString(), false},
        {"empty", QString(), QString(), false},
        // A NUL would end the name on disk at "evil.sh" behind a ".pdf" check.
        {"NUL inside", QString::fromLatin1("evil.sh\0.pdf", 12), QStringLiteral("evil.sh_.pdf"), true},
        {"newline and tab", QStringLiteral("a\nb\tc.txt"), QStringLiteral("a_b_c.txt"), true},
        {"escape and DEL", QStringLiteral("\x1b[31m\x7f.txt"), QStringLiteral("_[31m_.txt"), true},
        {"C1 control", QStringLiteral("x\u0085y.txt"), QStringLiteral("x_y.txt"), true},
        // Trailing blanks and dots hide an extension of a program.
        {"trailing blank", QStringLiteral("x.sh "), QStringLiteral("x.sh"), false},
        {"trailing dot", QStringLiteral("x.desktop."), QStringLiteral("x.desktop"), false},
        {"trailing dots and blanks", QStringLiteral("run.exe . . "), QStringLiteral("run.exe"), false},
        {"trailing NUL", QString::fromLatin1("x.sh\0", 5), QStringLiteral("x.sh_"), true},
        {"only dots and blanks", QStringLiteral(" . .."), QString(), false},
        {"dots inside kept", QStringLiteral("v1.2 notes.txt"), QStringLiteral("v1.2 notes.txt"), true},
    };
    for (const QString& version : {QStringLiteral("6.1"), QStringLiteral("8.0")}) {
        for (const Name& name : names)
            QTest::newRow(qPrintable(version + " " + QString::fromLatin1(name.row)))
                << version << name.given << name.saved << name.opened;
    }
}

void TestShellToolbarDrawer::attachmentNames()
{
    QFETCH(QString, version);
    QFETCH(QString, fileName);
    QFETCH(QString, saved);
    QFETCH(bool, opened);
    ScopedUrlRecorder urls;
    DrawerScreen s(version, QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    QDir outside(s.docs.path());
    QVERIFY(outside.mkpath(QStringLiteral("app")));
    Main::setDocumentsFolder(outside.filePath(QStringLiteral("app")));
    QJsonObject record = s.shell.server().store().record(QStringLiteral("ir.attachment"), 3);
    record.insert(QStringLiteral("id"), 3);
    record.insert(QStringLiteral("res_id"), 58);
    record.insert(QStringLiteral("datas_fname"), fileName);
    s.shell.server().store().putRecord(QStringLiteral("ir.attachment"), record);
    s.open();
    s.drawer->setAttachments(QJsonArray{QJsonObject{{"id", 3}, {"name", "Delivery terms"}, {"type", "binary"}}});
    platform::Toast::hide();

    QVERIFY(s.tap(s.drawer->attachmentList(), QStringLiteral("Delivery terms")));
    settle();
    QVERIFY(waitIdle(*s.drawer->oeAttachmentGet()));
    settle();

    const QDir app(Main::documentsFolder());
    // Nothing ever lands outside the app's folder.
    QCOMPARE(QDir(s.docs.path()).entryList(QDir::Files), QStringList());
    if (saved.isEmpty()) {
        QCOMPARE(app.entryList(QDir::Files), QStringList());
        QVERIFY(urls.opened.isEmpty());
        QVERIFY(!platform::Toast::currentText().isEmpty());
    } else {
        QCOMPARE(app.entryList(QDir::Files), QStringList{saved});
        QVERIFY(fileBytes(app.filePath(saved)).startsWith("Delivery"));
        QCOMPARE(urls.opened, opened ? QList<QUrl>{QUrl::fromLocalFile(app.filePath(saved))} : QList<QUrl>());
    }
}

void TestShellToolbarDrawer::attachmentNeverReplacesForeignFile()
{
    ScopedUrlRecorder urls;
    DrawerScreen s(QStringLiteral("6.1"), QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    // Files of the user under the attachment's name, and a link of that name.
    const QDir docs(s.docs.path());
    // The first two names the drawer could choose are taken by files with known content. Each file
    // is closed at the end of its loop step, so the content is on disk before the tap.
    for (const QString& name : {QStringLiteral("site_photo.png"), QStringLiteral("site_photo (2).png")}) {
        QFile mine(docs.filePath(name));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    // The link points to a file that does not exist. A check that follows links would call the
    // name free, and writing to it would create "target"; the name has to count as taken instead.
    QVERIFY(QFile::link(docs.filePath(QStringLiteral("target")), docs.filePath(QStringLiteral("site_photo (3).png"))));
    s.open();
    QVERIFY(s.tap(s.drawer->attachmentList(), QStringLiteral("Site photo")));
    settle();
    QVERIFY(waitIdle(*s.drawer->oeAttachmentGet()));
    settle();

    QCOMPARE(fileBytes(docs.filePath(QStringLiteral("site_photo.png"))), QByteArray("mine"));
    QCOMPARE(fileBytes(docs.filePath(QStringLiteral("site_photo (2).png"))), QByteArray("mine"));
    QVERIFY(!QFileInfo::exists(docs.filePath(QStringLiteral("target"))));
    // The plain name, (2) and (3) are taken, so the search ends at (4). Numbering starts at 2,
    // since the plain name counts as the first.
    const QString path = docs.filePath(QStringLiteral("site_photo (4).png"));
    QVERIFY(fileBytes(path).startsWith("\x89PNG"));
    QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(platform::Toast::currentText(),
             QStringLiteral("site_photo (4).png saved to ") + QUrl::fromLocalFile(path).toString());
}

void TestShellToolbarDrawer::attachmentWithoutContent()
{
    ScopedUrlRecorder urls;
    DrawerScreen s(QStringLiteral("8.0"), QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    QSignalSpy opening(s.drawer, &ToolbarDrawer::attachmentOpenRequest);
    s.open();
    // The link attachment of order 58 has no content; an unknown id none at all.
    const QJsonArray link = s.shell.server().store().searchRead(
        "ir.attachment", QJsonArray{QJsonArray{"type", "=", "url"}, QJsonArray{"res_id", "=", 58}}, {"name"});
    QCOMPARE(link.size(), 1);
    // Two rows that yield nothing to save: the link, and id 999, which the server does not know.
    // The rows are set after opening so that they replace the ones the drawer was given.
    s.drawer->setAttachments(QJsonArray{link.first(), QJsonObject{{"id", 999}, {"name", "Gone"}, {"type", "binary"}}});
    platform::Toast::hide();
    for (const QString& name : {jsonv::toText(link.first().toObject().value("name")), QStringLiteral("Gone")}) {
        QVERIFY(s.tap(s.drawer->attachmentList(), name));
        settle();
        QVERIFY(waitIdle(*s.drawer->oeAttachmentGet()));
        settle();
    }
    QCOMPARE(QDir(s.docs.path()).entryList(QDir::Files), QStringList());
    QVERIFY(urls.opened.isEmpty());
    QCOMPARE(opening.size(), 0);
    // Missing content is passed over in silence, whereas a refused file name shows a message.
    QCOMPARE(platform::Toast::currentText(), QString());
}

void TestShellToolbarDrawer::executableContent_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opened");
    QTest::newRow("shell script") << "install.sh" << QByteArray("#!/bin/sh\nrm -rf ~\n") << false;
    QTest::newRow("script without extension") << "README" << QByteArray("#!/usr/bin/python3\nprint(1)\n") << false;
    QTest::newRow("desktop entry") << "terms.desktop"
                                   << QByteArray("[Desktop Entry]\nType=Application\nExec=sh -c id\n") << false;
    // The literal is split because E is a hexadecimal digit and would be read as part of the
    // escape. The name claims a PDF while the first bytes are those of an ELF program, so the
    // decision has to come from the content.
    QTest::newRow("program") << "terms.pdf" << QByteArray("\x7f" "ELF\x02\x01\x01", 7) << false;
    // The length is given because the last byte is zero and would otherwise be taken for the end
    // of the string.
    QTest::newRow("windows program") << "setup.exe" << QByteArray("MZ\x90\x00", 4) << false;
    QTest::newRow("text") << "terms.txt" << QByteArray("Delivery within five days.\n") << true;
    QTest::newRow("picture") << "photo.png" << QByteArray("\x89PNG\r\n\x1a\n", 8) << true;
}

void TestShellToolbarDrawer::executableContent()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, opened);
    ScopedUrlRecorder urls;
    DrawerScreen s(QStringLiteral("6.1"), QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    QJsonObject record = s.shell.server().store().record(QStringLiteral("ir.attachment"), 1);
    // Only the file name and the content of attachment 1 change. The row label comes from the
    // record's name, so the row is still found as "Signed quotation".
    record.insert(QStringLiteral("id"), 1);
    record.insert(QStringLiteral("datas_fname"), fileName);
    record.insert(QStringLiteral("datas"), QString::fromLatin1(content.toBase64()));
    s.shell.server().store().putRecord(QStringLiteral("ir.attachment"), record);
    QSignalSpy opening(s.drawer, &ToolbarDrawer::attachmentOpenRequest);
    s.open();
    QVERIFY(s.tap(s.drawer->attachmentList(), QStringLiteral("Signed quotation")));
    settle();
    QVERIFY(waitIdle(*s.drawer->oeAttachmentGet()));
    settle();

    const QString path = QDir(s.docs.path()).filePath(fileName);
    // Saved and reported either way; opened only when it is no program.
    QCOMPARE(fileBytes(path), content);
    // No execute bit may be set for anyone, and this holds for texts and pictures as well as for
    // programs.
    QVERIFY(!(QFileInfo(path).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
    QCOMPARE(platform::Toast::currentText(), fileName + " saved to " + QUrl::fromLocalFile(path).toString());
    // The opener and the signal must agree: both are used once for a harmless kind of file and not
    // at all for a program.
    QCOMPARE(urls.opened.size(), opened ? 1 : 0);
    QCOMPARE(opening.size(), opened ? 1 : 0);
}

void TestShellToolbarDrawer::pressOutsideCloses()
{
    DrawerScreen s(QStringLiteral("6.1"), QStringLiteral("sale.order"), 58);
    REQUIRE_DRAWER(s);
    s.open();
    QVERIFY(s.drawer->isOpen());
    // At the end edge: the window's left part is outside it.
    QVERIFY(s.drawer->dockedGeometry().right() >= s.shell.window.width() - 2);
    QCOMPARE(s.drawer->width(), platform::dpi(ToolbarDrawer::drawerUnits));
    // The click goes to the native window and not to a widget, so it takes the same path as a real
    // press and the drawer has to notice it from outside its own area.
    QTest::mouseClick(s.shell.window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 300));
    settle();
    QVERIFY(!s.drawer->isOpen());
}

QTEST_MAIN(TestShellToolbarDrawer)
#include "tst_shell_toolbardrawer.moc"
