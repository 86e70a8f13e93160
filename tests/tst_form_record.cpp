// The record form against the demo server in 6.1 and 8.0 mode: opening a
// record, editing and saving exactly what changed, saving without edits or
// against a refusing server, creating a record from a list with its
// defaults and the list's context, and deleting with and without
// confirmation.

#include "EngineFixtures.h"
#include "FormTestSupport.h"
#include "ScreenChecks.h"

#include "FakeFault.h"
#include "components/MobileTextInput.h"
#include "components/buttons/OKButton.h"
#include "components/buttons/CancelButton.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace formtest;

namespace {

// Types text into a text widget through its editor pop-up, as a user does.
bool typeInto(MobileInputBase* input, const QString& text)
{
    // The cast gives null for a null input as well as for another kind of widget, so callers can
    // pass the result of a lookup straight in and check just the returned bool.
    auto* widget = qobject_cast<MobileTextInput*>(input);
    if (!widget)
        return false;
    // The click is called on the widget itself, with no mouse event. Whether a real tap would get
    // through to the widget is what tapAndType tries.
    widget->click();
    testsupport::runFrames();
    if (!widget->callout() || !widget->callout()->isOpen())
        return false;
    // keyClicks adds to what the field already holds, so without clearing it a stored value would
    // stay in front of the new text.
    widget->callout()->textInput()->clear();
    QTest::keyClicks(widget->callout()->textInput(), text);
    QTest::mouseClick(widget->callout()->okBtn(), Qt::LeftButton);
    testsupport::runFrames(2);
    return true;
}

// Taps a text widget as a user does and, when its editor opens, types text
// and confirms. False when the tap opened no editor.
bool tapAndType(MobileInputBase* input, const QString& text)
{
    auto* widget = qobject_cast<MobileTextInput*>(input);
    if (!widget)
        return false;
    // This tap is a real mouse event. Qt drops mouse events for a disabled widget, so a form that
    // refuses edits that way ends in the false below.
    QTest::mouseClick(widget, Qt::LeftButton);
    testsupport::runFrames();
    if (!widget->callout() || !widget->callout()->isOpen())
        return false;
    widget->callout()->textInput()->clear();
    QTest::keyClicks(widget->callout()->textInput(), text);
    QTest::mouseClick(widget->callout()->okBtn(), Qt::LeftButton);
    testsupport::runFrames(2);
    return true;
}

// Gives the short form of a record that a list hands to the form: an id and a name. Every other
// value the tests find in a widget must therefore have come from the server.
QJsonObject order(int id, const QString& name)
{
    return QJsonObject{{"id", id}, {"name", name}};
}

// The data a save sent: 6.1 "data", 8.0 the second argument of write.
QJsonObject savedData(const QJsonObject& params, const QString& version)
{
    // In 8.0 the arguments of write are the ids and then the values, hence index 1. An absent
    // entry turns into an empty object here, the same as a save that sent no fields.
    if (version == QLatin1String("6.1"))
        return params.value("data").toObject();
    return params.value("args").toArray().at(1).toObject();
}

// This has to be a macro: QVERIFY2 returns from the function it stands in, so inside a helper it
// would leave the helper and let the test run on. The argument is evaluated twice, so pass a plain
// variable.
#define REQUIRE_APP(a) QVERIFY2((a).error().isEmpty(), qPrintable((a).error()))

} // namespace

// QTestLib runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot of the same name, which then runs once per row and reads its values with
// QFETCH. The class holds no fields: each test builds its own FormApp on the stack, so no server
// records, log entries or open views pass from one row to the next.
class TestFormRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openReadsAndFills_data() { addVersions(); }
    void openReadsAndFills();
    void readsAtPhoneAndDesktopWidth_data() { addVersions(); }
    void readsAtPhoneAndDesktopWidth();
    void editAndSave_data() { addVersions(); }
    void editAndSave();
    void editWhileSaving_data() { addVersions(); }
    void editWhileSaving();
    void saveWithoutEdits_data() { addVersions(); }
    void saveWithoutEdits();
    void saveAnsweredFalse_data() { addVersions(); }
    void saveAnsweredFalse();
    void saveError_data() { addVersions(); }
    void saveError();
    // Without a _data slot the test runs once, with the version written in its body.
    void recordWithoutName();
    void formLaidOutOnce_data() { addVersions(); }
    void formLaidOutOnce();
    void formShownWhenNoRecordComes_data() { addVersions(); }
    void formShownWhenNoRecordComes();
    void recordGoneOnTheServer_data() { addVersions(); }
    void recordGoneOnTheServer();
    void createFromList_data() { addVersions(); }
    void createFromList();
    void newRecordWithoutList();
    void deleteConfirmed_data() { addVersions(); }
    void deleteConfirmed();
    void deleteCancelled();
    // The rows here need a second column, so they are written out below instead of coming from
    // addVersions().
    void deleteRefused_data();
    void deleteRefused();
    void pages_data() { addVersions(); }
    void pages();
    void withoutData();
};

// The form reads well at a phone's and at a desktop's width: on a wide
// window its column is capped and centred, so that labels and values stay
// together; every text has a contrast of at least 4.5:1 with what is drawn
// behind it.
void TestFormRecord::readsAtPhoneAndDesktopWidth()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(QJsonArray{"sale.order", order(59, "SO059")});
    QVERIFY(form);
    // Without any field the inner loop would check nothing and pass.
    QVERIFY(!form->oeViewLoad()->visibleFieldsUI().isEmpty());
    for (const QSize& size : {QSize(360, 640), QSize(1280, 800)}) {
        a.shell.window.resize(size);
        // Grabbing renders the window, which makes Qt carry out pending resizes and layouts.
        // Layout requests still in the queue are delivered right after, so the geometry read below
        // belongs to the new size and not to the previous one.
        a.shell.window.grab();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QWidget* viewport = form->mainSC()->viewport();
        const QRect panel = form->mainPanel()->geometry();
        // The limit just tells the two sizes of the loop apart: 360 takes this branch, 1280 the
        // other.
        if (size.width() < 600) {
            QCOMPARE(panel.width(), viewport->width());
        } else {
            QVERIFY2(panel.width() <= platform::dpi(FormView::kReadingWidthUnits), qPrintable(QString::number(panel.width())));
            // QRect::right() is left + width - 1, so the right margin needs the extra -1. In a
            // viewport of 1280 a panel 600 wide at left 340 has right 939, and 1280 - 939 - 1 =
            // 340 gives a difference of 0. An odd remainder cannot be halved evenly, hence the
            // tolerance of one pixel.
            QVERIFY(qAbs(panel.left() - (viewport->width() - panel.right() - 1)) <= 1);
        }
        // Each field's label and value lie within the column.
        for (MobileInputBase* w : form->oeViewLoad()->visibleFieldsUI()) {
            if (!w->isVisible())
                continue;
            // The casts give both labels one pointer type, which the braced list needs. Mapping to
            // the panel puts each label in the coordinates of the panel's own rect(), which starts
            // at 0,0; mapTo requires the panel to be an ancestor of the label.
            for (QWidget* part : {static_cast<QWidget*>(w->promptLabel()), static_cast<QWidget*>(w->textLabel())}) {
                const QRect in(part->mapTo(form->mainPanel(), QPoint(0, 0)), part->size());
                QVERIFY2(form->mainPanel()->rect().contains(in), qPrintable(w->oeName()));
            }
        }
        SCREENCHECK_NONE(screencheck::lowContrast(form));
    }
}

// Follows one opening from its arguments to the filled widgets. The title comes from the name
// passed in, the panel title and fields from the view, the values from the read, and the list's
// context must come back unchanged from tree_context().
void TestFormRecord::openReadsAndFills()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    const QJsonObject listContext{{"show_address", 1}};
    FormView* form = a.open(QJsonArray{"sale.order", order(59, "SO059"), listContext});
    QVERIFY(form);
    QVERIFY(form->editMode());
    QVERIFY(!form->busyB());
    QCOMPARE(form->title(), QStringLiteral("SO059"));
    QCOMPARE(form->mainPanelTitle(), QStringLiteral("Sales Order"));
    QCOMPARE(form->tree_context(), QJsonValue(listContext));

    // The form view with its toolbar, then the record by id with the view's fields.
    const QList<FakeRequestLogEntry> reads = a.requests(QStringLiteral("/web/dataset/search_read"));
    QVERIFY(!reads.isEmpty());
    const QJsonObject read = reads.first().params;
    QCOMPARE(read.value("model").toString(), QStringLiteral("sale.order"));
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the commas inside them.
    QCOMPARE(read.value("domain").toArray(), (QJsonArray{QJsonArray{"id", "=", 59}}));
    QVERIFY(!read.contains("limit"));
    // This compares how many fields were asked for, not which ones.
    QCOMPARE(read.value("fields").toArray().size(), form->oeViewLoad()->fieldNames().size());
    // The suffix makes the literal unsigned like the id, since QCOMPARE wants both sides to have
    // the same type.
    QCOMPARE(form->loadedRecordId(), 59u);

    auto* ref = a.widget(QStringLiteral("name"));
    QVERIFY(ref);
    QCOMPARE(ref->data(), QJsonValue("SO059"));
    // Filling a widget from a read leaves it unmodified. The defaults of a new record do mark it,
    // as createFromList checks, and what is marked decides what a save sends.
    QVERIFY(!ref->isModified());
    QVERIFY(!form->oeViewLoad()->isDataModified());
    QVERIFY(form->saveBtn()->isEnabled());
    QVERIFY(form->refreshBtn()->isEnabled());
    // A draft shows its confirm button, enabled now that the record is there.
    BaseButton* confirm = a.button(version == "6.1" ? "Confirm Order" : "Confirm Sale");
    // The button's label differs between the two versions. isVisibleTo asks whether the button
    // would show if the form did, so the answer does not depend on the form itself being on
    // screen.
    QVERIFY(confirm && confirm->isVisibleTo(form) && confirm->isEnabled());

    // Its attachments are read after the record.
    const QList<FakeRequestLogEntry> all = a.requests(QStringLiteral("/web/dataset/search_read"));
    // The whole log is searched, so the test does not depend on where the attachment read falls
    // among the others.
    QVERIFY(std::any_of(all.begin(), all.end(), [](const FakeRequestLogEntry& e) {
        return e.params.value("model").toString() == "ir.attachment" &&
               e.params.value("domain").toArray() ==
                   QJsonArray{QJsonArray{"res_model", "=", "sale.order"}, QJsonArray{"res_id", "=", 59},
                              QJsonArray{"type", "in", QJsonArray{"binary", "url"}}};
    }));

    // The refresh button reads the record again.
    const qsizetype before = a.requests(QStringLiteral("/web/dataset/search_read")).size();
    form->refreshBtn()->click();
    // A refresh may send more than one read, for instance the record and its attachments, so the
    // log only has to have grown.
    QVERIFY(a.rest());
    QVERIFY(a.requests(QStringLiteral("/web/dataset/search_read")).size() > before);
}

void TestFormRecord::editAndSave()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(QJsonArray{"sale.order", order(59, "SO059")});
    QVERIFY(form);
    // Cleared before the save, so that finding the flag set at the end shows that the save set it.
    a.app().setIsDataDirty(false);
    QVERIFY(typeInto(a.widget(QStringLiteral("client_order_ref")), QStringLiteral("PO-4711")));
    QVERIFY(form->oeViewLoad()->isDataModified());
    // Counted after the edit and just before the save, so a higher count later means a read caused
    // by saving.
    const qsizetype reads = a.requests(QStringLiteral("/web/dataset/search_read")).size();

    form->saveBtn()->click();
    QVERIFY(a.rest());
    const QList<QJsonObject> saves = a.calls(QStringLiteral("/web/dataset/save"), QStringLiteral("write"));
    QCOMPARE(saves.size(), 1);
    // The whole object is compared, so a save that also sent an untouched field would fail here.
    QCOMPARE(savedData(saves.first(), version), (QJsonObject{{"client_order_ref", "PO-4711"}}));
    QCOMPARE(a.stored("sale.order", 59).value("client_order_ref"), QJsonValue("PO-4711"));
    // Read again, the modified flags gone, the list told to read again.
    QVERIFY(a.requests(QStringLiteral("/web/dataset/search_read")).size() > reads);
    QVERIFY(!form->oeViewLoad()->isDataModified());
    QVERIFY(!a.widget(QStringLiteral("client_order_ref"))->isModified());
    QCOMPARE(a.widget(QStringLiteral("client_order_ref"))->data(), QJsonValue("PO-4711"));
    QVERIFY(a.app().isDataDirty());
    QCOMPARE(form->oeDatasetSave()->status(), QStringLiteral("Saved"));
}

// What is typed while a save is out is not lost to the read that follows:
// the form takes no edit until the record is read back.
void TestFormRecord::editWhileSaving()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(QJsonArray{"sale.order", order(59, "SO059")});
    QVERIFY(form);
    MobileInputBase* ref = a.widget(QStringLiteral("client_order_ref"));
    QVERIFY(ref);
    QVERIFY(tapAndType(ref, QStringLiteral("FIRST")));
    const QString writeRoute = version == QLatin1String("6.1") ? QStringLiteral("/web/dataset/save")
                                                               : QStringLiteral("/web/dataset/call_kw*");
    // The delay is set once the form is open and edited, so that it holds up the save and not the
    // loading. It has to outlast the second tap, which the busy check after that tap confirms.
    a.server().setReplyDelay(writeRoute, 700);

    form->saveBtn()->click();
    // The macro keeps the event loop running until the save is really out. Tapping earlier could
    // open an editor for a good reason and fail the test.
    QTRY_VERIFY(form->oeDatasetSave()->busy());
    QVERIFY2(!tapAndType(ref, QStringLiteral("SECOND")), "an editor opened while the save was out");
    // The save must still be out after the tap; had it ended meanwhile, the refused tap would say
    // nothing about editing during a save.
    QVERIFY(form->oeDatasetSave()->busy());
    // Resting takes in both the delayed write and the read that follows it. The delay is lifted
    // afterwards so that the second save runs at normal speed.
    QVERIFY(a.rest());
    a.server().setReplyDelay(writeRoute, 0);

    QCOMPARE(a.stored("sale.order", 59).value("client_order_ref"), QJsonValue("FIRST"));
    // The server, the widget and the modified flags must agree: FIRST was stored, read back and no
    // longer counts as an edit.
    QCOMPARE(ref->data(), QJsonValue("FIRST"));
    QVERIFY(!ref->isModified());
    QVERIFY(!form->oeViewLoad()->isDataModified());

    // Once the form rests it takes edits again, and the next save sends them.
    QVERIFY(tapAndType(ref, QStringLiteral("THIRD")));
    form->saveBtn()->click();
    QVERIFY(a.rest());
    QCOMPARE(a.stored("sale.order", 59).value("client_order_ref"), QJsonValue("THIRD"));
    QCOMPARE(ref->data(), QJsonValue("THIRD"));
}

void TestFormRecord::saveWithoutEdits()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(QJsonArray{"sale.order", order(59, "SO059")});
    QVERIFY(form);
    a.app().setIsDataDirty(false);
    const qsizetype reads = a.requests(QStringLiteral("/web/dataset/search_read")).size();
    form->saveBtn()->click();
    QVERIFY(a.rest());
    const QList<QJsonObject> saves = a.calls(QStringLiteral("/web/dataset/save"), QStringLiteral("write"));
    QCOMPARE(saves.size(), 1);
    // A save without edits is not skipped: one write goes out with no values, the record is read
    // again and the list is told to reload, just as after a real change.
    QCOMPARE(savedData(saves.first(), version), QJsonObject());
    QVERIFY(a.requests(QStringLiteral("/web/dataset/search_read")).size() > reads);
    QVERIFY(a.app().isDataDirty());
}

void TestFormRecord::saveAnsweredFalse()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // Here the server answers normally but with false. That is a result and not an error, so it
    // takes another path through the form than the fault in saveError.
    a.server().registerMethod("sale.order", "write", [](FakeCall&) -> QJsonValue { return false; });
    FormView* form = a.open(QJsonArray{"sale.order", order(59, "SO059")});
    QVERIFY(form);
    a.app().setIsDataDirty(false);
    QVERIFY(typeInto(a.widget(QStringLiteral("client_order_ref")), QStringLiteral("PO-1")));
    // Hides any earlier message, so that the text compared below belongs to this save.
    platform::Toast::hide();
    const qsizetype reads = a.requests(QStringLiteral("/web/dataset/search_read")).size();
    form->saveBtn()->click();
    QVERIFY(a.rest());
    QCOMPARE(platform::Toast::currentText(), QStringLiteral("Oops, we have a problem..."));
    QVERIFY(!a.app().isDataDirty());
    // A save answered with false is still followed by a read, but the list is not told to reload.
    QVERIFY(a.requests(QStringLiteral("/web/dataset/search_read")).size() > reads);
    QVERIFY(form->editMode());
}

void TestFormRecord::saveError()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // The return type has to be spelled out: the body only throws, so the compiler would otherwise
    // deduce void.
    a.server().registerMethod("sale.order", "write", [](FakeCall&) -> QJsonValue {
        throw FakeFault::exceptOsv("Error!", "The reference is taken.");
    });
    FormView* form = a.open(QJsonArray{"sale.order", order(59, "SO059")});
    QVERIFY(form);
    a.app().setIsDataDirty(false);
    QVERIFY(typeInto(a.widget(QStringLiteral("client_order_ref")), QStringLiteral("PO-1")));
    QString statusAtError;
    // The status is copied at the moment the error arrives, because a later call on the same
    // service could replace it. The connection must exist before the save is clicked.
    connect(form->oeDatasetSave(), &OdooService::oeError, this,
            [&] { statusAtError = form->oeDatasetSave()->status(); });
    form->saveBtn()->click();
    QVERIFY(a.rest());
    QVERIFY(!statusAtError.isEmpty());
    QCOMPARE(platform::Toast::currentText(), statusAtError);
    // The two versions show different parts of the same fault: for 6.1 the text has its title, for
    // 8.0 its message.
    QVERIFY(statusAtError.contains(version == "6.1" ? "Error!" : "The reference is taken."));
    // The values and the mode stay.
    QVERIFY(!a.app().isDataDirty());
    // After an error the typed value stays in the widget and stays marked as modified, so the user
    // can correct it or save again without retyping.
    QCOMPARE(a.widget(QStringLiteral("client_order_ref"))->data(), QJsonValue("PO-1"));
    QVERIFY(a.widget(QStringLiteral("client_order_ref"))->isModified());
    QVERIFY(form->editMode());
}

// The form's widgets are made before their container shows, so the form
// is laid out whole. Fields that show one by one into a form on screen lay
// it out again for each field: its row container then takes a new size
// about once per field or two. Laid out whole it takes its size a few times
// (the scroll bar coming, the record's values filling in).
void TestFormRecord::formLaidOutOnce()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // The form comes into sight once, already holding the record: when
    // its fields are first shown each has been filled from the order.
    struct Resizes : QObject
    {
        // Counts the resize events of the form's row container during the whole opening.
        int count = 0;
        // Stays 0 while the container is shown empty, and so also serves as the sign that the
        // first showing with fields is yet to come.
        int fieldsAtShow = 0;
        int filledAtShow = 0;
        // Installed on the application, the filter sees the events of every object and picks out
        // the container by its object name. It returns false on every path, so no event is held
        // back from its receiver.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched->objectName() != QLatin1String("mainFormContainer"))
                return false;
            if (event->type() == QEvent::Resize)
                ++count;
            // The first time it comes into sight with fields in it (the
            // screen shows its empty container before the view arrives).
            if (event->type() == QEvent::Show && fieldsAtShow == 0) {
                for (MobileInputBase* w : watched->findChildren<MobileInputBase*>()) {
                    // Counting makes fieldsAtShow non-zero, so later showings are ignored and both
                    // counts describe one and the same moment.
                    ++fieldsAtShow;
                    // A widget holds the record it was filled from, so finding the order's id in
                    // it proves it was filled before it was shown.
                    if (w->oeData().toObject().value("id").toInt() == 59)
                        ++filledAtShow;
                }
            }
            return false;
        }
    } resizes;
    // The filter must be in place before the form opens, since the showing and the resizes happen
    // inside open(). It is removed before the counts are read.
    qApp->installEventFilter(&resizes);
    FormView* form = a.open(QJsonArray{"sale.order", order(59, "SO059"), QJsonObject()});
    qApp->removeEventFilter(&resizes);
    QVERIFY(form);
    const int fields = int(form->oeViewLoad()->visibleFieldsUI().size());
    // With few fields the ratio below would mean little; from 11 fields on, two resizes still
    // pass, as 8 < 11.
    QVERIFY2(fields > 10, "the order form has fields");
    QVERIFY(form->mainFormContainer()->isVisible());
    // Allows fewer than one resize for every four fields, without a division. With 20 fields 4
    // resizes pass, as 16 < 20, while 5 fail, as 20 < 20 is false.
    QVERIFY2(resizes.count * 4 < fields, qPrintable(QStringLiteral("%1 resizes for %2 fields").arg(resizes.count).arg(fields)));
    // Keeps the next comparison from passing as 0 equal to 0 when no showing with fields was seen.
    QVERIFY2(resizes.fieldsAtShow > 5, "the order's main fields");
    QCOMPARE(resizes.filledAtShow, resizes.fieldsAtShow);
}

void TestFormRecord::formShownWhenNoRecordComes()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // The record's read never answers, then fails outright: the form is
    // shown all the same, empty, soon after it is built.
    for (FakeOdooServer::Failure failure : {FakeOdooServer::Failure::NeverAnswer, FakeOdooServer::Failure::Http500}) {
        // The failure is limited to the route that reads records. The view itself still loads, so
        // the form has fields to show even though no values come.
        a.server().setFailure(QStringLiteral("/web/dataset/search_read"), failure);
        // The view is pushed directly instead of through open(), so that the checks can run while
        // the read is still unanswered.
        QVERIFY(a.navigator()->pushView(QString::fromLatin1(FormView::className),
                                        QJsonArray{"sale.order", order(59, "SO059")}));
        a.navigator()->finishTransition();
        auto* form = qobject_cast<FormView*>(a.navigator()->activeView());
        QVERIFY(form);
        // Building the fields and showing them are two steps. Waiting for the fields first lets
        // the 3000 ms below measure only the time until the container appears.
        QTRY_VERIFY(!form->oeViewLoad()->visibleFieldsUI().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(form->mainFormContainer()->isVisible(), 3000);
        MobileInputBase* name = nullptr;
        for (MobileInputBase* w : form->oeViewLoad()->visibleFieldsUI()) {
            if (w->oeName() == QLatin1String("name"))
                name = w;
        }
        QVERIFY(name);
        QVERIFY(name->isVisible());
        // An empty record in the widget confirms that the form was shown without data, not filled
        // late.
        QVERIFY(name->oeData().toObject().isEmpty());
        // Both failures run in the same app, so the hook and the view are removed before the next
        // round begins.
        a.server().clearHooks();
        a.navigator()->popView();
        a.navigator()->finishTransition();
    }
}

void TestFormRecord::recordWithoutName()
{
    FormApp a(QStringLiteral("8.0"));
    REQUIRE_APP(a);
    // The server gives false for an empty text field, and the title must then be empty rather than
    // the word false.
    FormView* form = a.open(QJsonArray{"sale.order", QJsonObject{{"id", 59}, {"name", false}}});
    QVERIFY(form);
    QCOMPARE(form->title(), QString());
    // A record without any name entry must end in the same empty title.
    FormView* other = a.open(QJsonArray{"sale.order", QJsonObject{{"id", 60}}});
    QVERIFY(other);
    QCOMPARE(other->title(), QString());
}

void TestFormRecord::recordGoneOnTheServer()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // The list still shows a record someone else deleted.
    FormView* form = a.open(QJsonArray{"sale.order", order(9999, "SO9999")});
    QVERIFY(form);
    // An id of 0 means that no record is loaded. A new record has it too, but there saving is
    // allowed; here the form was opened for an existing id, so it is not.
    QCOMPARE(form->loadedRecordId(), 0u);
    QVERIFY(!form->saveBtn()->isEnabled());
    for (BaseButton* b : form->oeViewLoad()->availableButtons())
        QVERIFY(!b->isEnabled());
    // Clicked although disabled, to show that no write leaves the form this way.
    form->saveBtn()->click();
    QVERIFY(a.rest());
    QVERIFY(a.calls(QStringLiteral("/web/dataset/save"), QStringLiteral("write")).isEmpty());
    // No attachment read for a record that is not there.
    for (const FakeRequestLogEntry& e : a.requests(QStringLiteral("/web/dataset/search_read")))
        QVERIFY(e.params.value("model").toString() != "ir.attachment");
}

void TestFormRecord::createFromList()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    a.app().setIsDataDirty(false);
    // Keys starting with default_ carry values for the new record; those starting with
    // search_default_ belong to the list's filters.
    const QJsonObject listContext{{"default_customer", true}, {"default_city", "Gent"}, {"search_default_customer", 1}};
    // false in the place of the record asks for a new one, while the context keeps its third
    // position.
    FormView* form = a.open(QJsonArray{"res.partner", false, listContext});
    QVERIFY(form);
    QVERIFY(!form->editMode());
    QCOMPARE(form->title(), QStringLiteral("New..."));
    QCOMPARE(form->loadedRecordId(), 0u);
    QVERIFY(form->saveBtn()->isEnabled());

    // The defaults, asked with the list's context, count as edits.
    const QList<QJsonObject> defaults = a.calls(QStringLiteral("/web/dataset/default_get"), QStringLiteral("default_get"));
    QCOMPARE(defaults.size(), 1);
    // The context sits directly in the parameters in 6.1 and inside kwargs in 8.0; the create call
    // further down is laid out the same way.
    const QJsonObject sentContext = version == "6.1" ? defaults.first().value("context").toObject()
                                                     : defaults.first().value("kwargs").toObject().value("context").toObject();
    QCOMPARE(sentContext.value("default_city"), QJsonValue("Gent"));
    QCOMPARE(sentContext.value("default_customer"), QJsonValue(true));
    MobileInputBase* city = a.widget(QStringLiteral("city"));
    QVERIFY(city);
    QCOMPARE(city->data(), QJsonValue("Gent"));
    // A save sends just the modified fields. If a default were not marked, Gent would be on screen
    // but missing from the create below.
    QVERIFY(city->isModified());

    QVERIFY(typeInto(a.widget(QStringLiteral("name")), QStringLiteral("Jardin Verhaegen")));
    form->saveBtn()->click();
    QVERIFY(a.rest());

    const QList<QJsonObject> creates = a.calls(QStringLiteral("/web/dataset/create"), QStringLiteral("create"));
    QCOMPARE(creates.size(), 1);
    // create has no ids in front, so its values are the first argument, at index 0, where write
    // has them at index 1.
    const QJsonObject data =
        version == "6.1" ? creates.first().value("data").toObject() : creates.first().value("args").toArray().at(0).toObject();
    QCOMPARE(data.value("name"), QJsonValue("Jardin Verhaegen"));
    QCOMPARE(data.value("city"), QJsonValue("Gent"));
    const QJsonObject createContext = version == "6.1" ? creates.first().value("context").toObject()
                                                       : creates.first().value("kwargs").toObject().value("context").toObject();
    QCOMPARE(createContext.value("default_customer"), QJsonValue(true));

    // Now the created record, read by its new id; the title stays.
    const quint32 id = form->oeDatasetCreate()->lastCreatedID();
    // Guards the comparisons below: with an id of 0 they would match a form that has loaded
    // nothing.
    QVERIFY(id > 0);
    QVERIFY(form->editMode());
    QCOMPARE(form->dataRecordId(), id);
    QCOMPARE(form->loadedRecordId(), id);
    QCOMPARE(form->title(), QStringLiteral("New..."));
    // Nobody typed this value; it came in with the list's context as a default and reached the
    // stored record through the create.
    QCOMPARE(a.stored("res.partner", int(id)).value("customer"), QJsonValue(true));
    QCOMPARE(a.stored("res.partner", int(id)).value("city"), QJsonValue("Gent"));
    QVERIFY(a.app().isDataDirty());
    QVERIFY(!a.widget(QStringLiteral("city"))->isModified());

    // A second save writes the record.
    QVERIFY(typeInto(a.widget(QStringLiteral("phone")), QStringLiteral("+32 9 222 00 00")));
    form->saveBtn()->click();
    QVERIFY(a.rest());
    // Still one create: once the form has the new id and is in edit mode, saving changes that
    // record instead of making a second one.
    QCOMPARE(a.calls(QStringLiteral("/web/dataset/create"), QStringLiteral("create")).size(), 1);
    QCOMPARE(a.stored("res.partner", int(id)).value("phone"), QJsonValue("+32 9 222 00 00"));
}

void TestFormRecord::newRecordWithoutList()
{
    FormApp a(QStringLiteral("6.1"));
    REQUIRE_APP(a);
    // With just the model given, the form makes a new record, and the absent context becomes an
    // empty object rather than null.
    FormView* form = a.open(QJsonArray{"res.partner"});
    QVERIFY(form);
    QVERIFY(!form->editMode());
    QCOMPARE(form->title(), QStringLiteral("New..."));
    QCOMPARE(form->tree_context(), QJsonValue(QJsonObject()));
    // Before the first read the refresh button has nothing to read.
    QVERIFY(!form->refreshBtn()->isEnabled());
    // Nothing that needs the record's id works yet.
    form->optionBtn()->click();
    settle();
    QVERIFY(form->drawer()->isOpen());
    QVERIFY(!form->drawer()->removeBtn()->isEnabled());
    form->drawer()->close(false);
    settle();
}

void TestFormRecord::deleteConfirmed()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    a.app().setIsDataDirty(false);
    FormView* form = a.open(QJsonArray{"sale.order", order(62, "SO062")});
    QVERIFY(form);
    // Deleting goes through three stages: the option button opens the drawer, its remove button
    // closes the drawer and opens the question, and only confirming sends the call. settle()
    // follows each click so that the next stage exists before it is used.
    form->optionBtn()->click();
    settle();
    QVERIFY(form->drawer()->isOpen());
    form->drawer()->removeBtn()->click();
    settle();
    QVERIFY(!form->drawer()->isOpen());
    MobileConfirmationCallout* confirm = form->deleteConfirmation();
    QVERIFY(confirm && confirm->isOpen());
    QCOMPARE(confirm->prompt(), platform::resources::getString("prompt.delete") + " Sales Order\nSO062 ?");
    // Compared with the helper as well as with the literal text, so that deletePrompt() and the
    // question on screen cannot drift apart.
    QCOMPARE(confirm->prompt(), FormView::deletePrompt("Sales Order", "SO062"));

    QSignalSpy popped(a.navigator(), &platform::Navigator::lengthChanged);
    QTest::mouseClick(confirm->okBtn(), Qt::LeftButton);
    QVERIFY(a.rest());
    // Unlike saving, deleting uses the same route in both versions.
    const QList<FakeRequestLogEntry> calls = a.requests(QStringLiteral("/web/dataset/call"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().params.value("method").toString(), QStringLiteral("unlink"));
    // unlink takes a list of ids as its first argument, so the arguments for record 62 are [[62]].
    QCOMPARE(calls.first().params.value("args").toArray(), (QJsonArray{QJsonArray{62}}));
    QVERIFY(a.stored("sale.order", 62).isEmpty());
    QVERIFY(a.app().isDataDirty());
    // The deleted record's view leaves with a transition, so that has to be finished before the
    // form can be expected to be gone.
    a.navigator()->finishTransition();
    QVERIFY(!a.form);
}

void TestFormRecord::deleteCancelled()
{
    FormApp a(QStringLiteral("8.0"));
    REQUIRE_APP(a);
    FormView* form = a.open(QJsonArray{"sale.order", order(62, "SO062")});
    QVERIFY(form);
    // Both rounds use the same open form, so the second also shows that a cancelled question can
    // be asked again.
    for (const bool outside : {false, true}) {
        form->optionBtn()->click();
        settle();
        form->drawer()->removeBtn()->click();
        settle();
        MobileConfirmationCallout* confirm = form->deleteConfirmation();
        QVERIFY(confirm && confirm->isOpen());
        // The outside tap goes to the native window, so Qt itself finds what lies under the point.
        // It is placed in the corner to miss the callout in the middle of its way out.
        if (outside)
            QTest::mouseClick(a.shell.window.windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
        else
            QTest::mouseClick(confirm->cancelBtn(), Qt::LeftButton);
        QVERIFY(a.rest());
        // The closed question is no longer reported by the form, so a null pointer here means it
        // was dismissed.
        QVERIFY(!form->deleteConfirmation());
    }
    QVERIFY(a.requests(QStringLiteral("/web/dataset/call")).isEmpty());
    QVERIFY(!a.stored("sale.order", 62).isEmpty());
    QCOMPARE(a.navigator()->activeView(), form);
}

void TestFormRecord::deleteRefused_data()
{
    QTest::addColumn<QString>("version");
    // Separates the two ways to refuse: an answer of false and a raised fault.
    QTest::addColumn<bool>("raises");
    QTest::newRow("6.1 false") << "6.1" << false;
    QTest::newRow("8.0 false") << "8.0" << false;
    QTest::newRow("6.1 error") << "6.1" << true;
    QTest::newRow("8.0 error") << "8.0" << true;
}

void TestFormRecord::deleteRefused()
{
    QFETCH(QString, version);
    QFETCH(bool, raises);
    FormApp a(version);
    REQUIRE_APP(a);
    // The flag is captured by value, so the handler has its own copy whenever the server runs it.
    a.server().registerMethod("sale.order", "unlink", [raises](FakeCall&) -> QJsonValue {
        if (raises)
            throw FakeFault::exceptOsv("Invalid Action!", "In order to delete a confirmed sales order, you must cancel it.");
        return false;
    });
    a.app().setIsDataDirty(false);
    FormView* form = a.open(QJsonArray{"sale.order", order(58, "SO058")});
    QVERIFY(form);
    form->optionBtn()->click();
    settle();
    form->drawer()->removeBtn()->click();
    settle();
    QVERIFY(form->deleteConfirmation());
    QString statusAtEnd;
    // False arrives as a result and a fault as an error, so both signals are watched and whichever
    // comes fills the status. They share one signature, which lets them stand in one list.
    for (auto signal : {&OdooService::oeResult, &OdooService::oeError})
        connect(form->oeDatasetUnlink(), signal, this, [&] { statusAtEnd = form->oeDatasetUnlink()->status(); });
    QTest::mouseClick(form->deleteConfirmation()->okBtn(), Qt::LeftButton);
    QVERIFY(a.rest());
    QCOMPARE(a.requests(QStringLiteral("/web/dataset/call")).size(), 1);
    // The screen stays, with what the server said.
    QCOMPARE(a.navigator()->activeView(), form);
    QVERIFY(!a.app().isDataDirty());
    QVERIFY(!statusAtEnd.isEmpty());
    QCOMPARE(platform::Toast::currentText(), statusAtEnd);
    // Only the text for false is fixed; for a fault it depends on what the version shows, so there
    // it is enough that toast and status agree.
    if (!raises)
        QCOMPARE(statusAtEnd, QStringLiteral("Oops, we have a problem..."));
}

void TestFormRecord::pages()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // The window is kept low and narrow so that the pages do not fit at once. If they did, the
    // scroll bar would stay at 0 and the jump could not be seen.
    a.shell.window.resize(360, 480);
    FormView* form = a.open(QJsonArray{"sale.order", order(58, "SO058")});
    QVERIFY(form);
    const QStringList titles = version == "6.1"
                                   ? QStringList{"Sales Order", "Other Information", "History"}
                                   : QStringList{"Order Lines", "Other Information", "Deliveries and Invoices"};
    QStringList found;
    for (QWidget* panel : form->panels())
        found << panel->property("title").toString();
    // The order matters as much as the titles, since the drawer's entries and the form's panels
    // are matched by index below.
    QCOMPARE(found, titles);

    form->optionBtn()->click();
    settle();
    ToolbarDrawer* drawer = form->drawer();
    QCOMPARE(drawer->panelList()->count(), 3);
    // Starting at the top means that a value above 0 later comes from choosing the page.
    form->mainSC()->verticalScrollBar()->setValue(0);
    drawer->panelList()->rendererAt(2)->click();
    QVERIFY(a.rest());
    QVERIFY(!drawer->isOpen());
    // The last page's top is in view.
    QScrollBar* bar = form->mainSC()->verticalScrollBar();
    const int viewport = form->mainSC()->viewport()->height();
    // Mapped to the scrolled content, the top is on the same scale as the scroll bar's value. It
    // is in view when value <= top < value + height: at value 900 and height 400, tops from 900 to
    // 1299 pass.
    const int lastTop = form->panels().at(2)->mapTo(form->mainSC()->widget(), QPoint(0, 0)).y();
    QVERIFY(bar->value() > 0);
    QVERIFY(lastTop >= bar->value() && lastTop < bar->value() + viewport);

    // And back up to the first page.
    form->optionBtn()->click();
    settle();
    drawer->panelList()->rendererAt(0)->click();
    QVERIFY(a.rest());
    const int firstTop = form->panels().at(0)->mapTo(form->mainSC()->widget(), QPoint(0, 0)).y();
    // Had the second choice done nothing, the bar could still stand at the last page, so it must
    // now be above that page's top.
    QVERIFY(bar->value() < lastTop);
    QVERIFY(firstTop >= bar->value() && firstTop < bar->value() + viewport);
}

void TestFormRecord::withoutData()
{
    FormApp a(QStringLiteral("6.1"));
    REQUIRE_APP(a);
    // Requests made while the app started are dropped, so that the empty log expected at the end
    // speaks for the forms alone.
    a.server().clearLog();
    // Three kinds of unusable data: none at all, a bare string where an array is expected, and an
    // array without a model. Each must leave the model empty.
    for (const QVariant& data : {QVariant(), QVariant(QStringLiteral("sale.order")), QVariant(QJsonArray())}) {
        QVERIFY(a.navigator()->pushView(QString::fromLatin1(FormView::className), data));
        a.navigator()->finishTransition();
        auto* form = qobject_cast<FormView*>(a.navigator()->activeView());
        QVERIFY(form);
        settle();
        QVERIFY(form->model().isEmpty());
        QVERIFY(!form->saveBtn()->isEnabled());
        // Both buttons are clicked although there is no model, to show that neither sends
        // anything.
        form->saveBtn()->click();
        form->refreshBtn()->click();
        settle();
        a.navigator()->popView();
        a.navigator()->finishTransition();
    }
    // The pattern covers every route, so not even the view may have been asked for in any of the
    // three rounds.
    QVERIFY(a.requests(QStringLiteral("*")).isEmpty());
}

// Builds the QApplication the widgets need and runs the test slots. The include after it is needed
// because a class with Q_OBJECT is declared in a source file, so its generated code must be
// compiled here.
QTEST_MAIN(TestFormRecord)
#include "tst_form_record.moc"
