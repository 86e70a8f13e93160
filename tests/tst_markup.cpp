// Server text is data: over a demo data set whose record names, field
// labels, helps and error texts carry markup, no label of any screen shows
// them as rich text, and the chart labels (Qt Charts takes rich text) get
// them escaped. Every registered screen is opened, then the home screen
// with its drawer and a list, the record form with its editors, its
// drawer, its delete question and a refused save.

#include "EngineFixtures.h"
#include "FakeFault.h"
#include "FormTestSupport.h"
#include "components/MobileTextInput.h"
#include "components/OdooChartView.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/MenuButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "platform/ClassRegistry.h"
#include "platform/PlainText.h"
#include "views/HomeView.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QSet>
#include <QTest>

using namespace formtest;

namespace {

// What the data carries: a tag pair, a picture from the disk and an entity.
QString marked(const QString& text)
{
    return QStringLiteral("<b><img src=\"file:///etc/hostname\">") + text + QStringLiteral(" &amp; co</b>");
}
const QString kTag = QStringLiteral("<b><img");

// Models whose records are shown by name; the ir.* models besides these
// hold keys (ir.values, ir.model.data), not names.
bool shownByName(const QString& model)
{
    return !model.startsWith(QLatin1String("ir.")) || model == QLatin1String("ir.ui.menu")
           || model == QLatin1String("ir.actions.act_window") || model == QLatin1String("ir.attachment");
}

void markData(FakeModelStore& store)
{
    for (const QString& name : store.modelNames()) {
        FakeModel* model = store.model(name);
        if (!model)
            continue;
        for (auto it = model->fields.begin(); it != model->fields.end(); ++it) {
            QJsonObject field = it.value().toObject();
            field.insert(QStringLiteral("string"), marked(field.value(QLatin1String("string")).toString()));
            field.insert(QStringLiteral("help"), QStringLiteral("<font color=red size=7>help</font> ")
                                                     + field.value(QLatin1String("help")).toString());
            it.value() = field;
        }
        if (!shownByName(name))
            continue;
        for (auto& [id, record] : model->records) {
            Q_UNUSED(id);
            const QSet<QString> keys{model->recName, QStringLiteral("name"), QStringLiteral("display_name")};
            for (const QString& key : keys) {
                const QJsonValue value = record.value(key);
                if (value.isString())
                    record.insert(key, marked(value.toString()));
            }
        }
    }
}

// The labels in every window of the application that show markup as rich
// text ("object name: text").
QStringList richLabels()
{
    QStringList found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        QList<QLabel*> labels = top->findChildren<QLabel*>();
        if (auto* self = qobject_cast<QLabel*>(top))
            labels << self;
        for (QLabel* label : labels) {
            if (!label->isVisibleTo(top) || label->text().isEmpty())
                continue;
            if (label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                found << label->metaObject()->className() + QStringLiteral(" ") + label->objectName() + QStringLiteral(": ")
                             + label->text();
        }
    }
    return found;
}

// How many visible labels show marked data (as plain text).
int labelsWithData()
{
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QLabel* label : top->findChildren<QLabel*>()) {
            if (label->isVisibleTo(top) && label->text().contains(kTag))
                ++count;
        }
    }
    return count;
}

// The chart labels of every window that hold marked data as it stands
// (Qt Charts reads them as rich text); escaped counts those that hold it
// escaped.
QStringList rawChartLabels(int& escaped)
{
    QStringList raw;
    const QString escapedTag = kTag.toHtmlEscaped();
    auto check = [&](const QString& label) {
        if (label.contains(kTag))
            raw << label;
        else if (label.contains(escapedTag))
            ++escaped;
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QChartView* view : top->findChildren<QChartView*>()) {
            QChart* chart = view->chart();
            if (!chart || !view->isVisibleTo(top))
                continue;
            for (QAbstractSeries* series : chart->series()) {
                if (auto* pie = qobject_cast<QPieSeries*>(series)) {
                    for (QPieSlice* slice : pie->slices())
                        check(slice->label());
                }
            }
            for (QAbstractAxis* axis : chart->axes()) {
                if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
                    for (const QString& category : categories->categories())
                        check(category);
                }
            }
        }
    }
    return raw;
}

bool waitQuiet(FormApp& a, int ms = 400)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        settle();
        QTest::qWait(20);
    }
    return a.rest();
}

#define REQUIRE_APP(a) QVERIFY2((a).error().isEmpty(), qPrintable((a).error()))
#define NO_RICH_LABELS(where)                                                                                        \
    do {                                                                                                             \
        const QStringList rich = richLabels();                                                                       \
        QVERIFY2(rich.isEmpty(), qPrintable(QString(where) + QStringLiteral(": ") + rich.join(" | ")));              \
    } while (false)

} // namespace

class TestMarkup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { platform::Toast::hide(); }
    void cleanup() { testsupport::flushDeletes(); }

    void everyScreen_data() { addVersions(); }
    void everyScreen()
    {
        QFETCH(QString, version);
        FormApp a(version);
        REQUIRE_APP(a);
        markData(a.server().store());
        platform::Navigator* stack = a.navigator();

        // Each registered screen as it opens without data.
        int screens = 0;
        int escapedChartLabels = 0;
        for (const QString& name : platform::ClassRegistry::instance().names()) {
            if (!stack->pushView(name))
                continue;
            stack->finishTransition();
            if (stack->length() < 2) // not a screen
                continue;
            ++screens;
            QVERIFY(waitQuiet(a));
            NO_RICH_LABELS(name);
            const QStringList raw = rawChartLabels(escapedChartLabels);
            QVERIFY2(raw.isEmpty(), qPrintable(name + QStringLiteral(": ") + raw.join(" | ")));
            platform::Toast::hide();
            stack->popToFirstView();
            stack->finishTransition();
            settle();
        }
        QVERIFY(screens >= 10);
        // The dashboards drew the marked names.
        QVERIFY(escapedChartLabels > 0);

        // The home screen: the user and company in its drawer, the menus,
        // the breadcrumb and a list of records.
        QVERIFY(stack->pushView(QString::fromLatin1(HomeView::className)));
        stack->finishTransition();
        auto* home = qobject_cast<HomeView*>(stack->activeView());
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(home->navBtn()->isEnabled(), 10000);
        QVERIFY(waitQuiet(a));
        NO_RICH_LABELS("home");
        home->navBtn()->click();
        QVERIFY(waitQuiet(a));
        NO_RICH_LABELS("home drawer");
        QVERIFY(labelsWithData() > 0);
        stack->popToFirstView();
        stack->finishTransition();
        settle();

        // A record form: title, prompts, hints, pages.
        FormView* form = a.open(QJsonArray{"sale.order", QJsonObject{{"id", 59}, {"name", "SO059"}}});
        QVERIFY(form);
        QVERIFY(waitQuiet(a));
        NO_RICH_LABELS("form");
        QVERIFY(labelsWithData() > 0);
        QVERIFY(richLabels().isEmpty());
        QVERIFY(!form->title().isEmpty());

        // A text editor's prompt and hint.
        auto* ref = qobject_cast<MobileTextInput*>(a.widget(QStringLiteral("client_order_ref")));
        QVERIFY(ref);
        ref->click();
        testsupport::runFrames(2);
        QVERIFY(ref->callout() && ref->callout()->isOpen());
        NO_RICH_LABELS("text editor");
        QVERIFY(labelsWithData() > 0);
        QTest::mouseClick(ref->callout()->cancelBtn(), Qt::LeftButton);
        testsupport::runFrames(2);

        // The form's drawer with its attachments.
        form->optionBtn()->click();
        QVERIFY(waitQuiet(a));
        NO_RICH_LABELS("form drawer");
        form->drawer()->close(false);
        settle();

        // A save the server refuses with a message that carries markup.
        a.server().registerMethod("sale.order", "write", [](FakeCall&) -> QJsonValue {
            throw FakeFault::exceptOsv(QStringLiteral("<h1>Refused</h1>"),
                                       QStringLiteral("<font color=red size=7>No &amp; never</font>"));
        });
        QVERIFY(typeText(ref, QStringLiteral("PO")));
        form->saveBtn()->click();
        QVERIFY(waitQuiet(a));
        QVERIFY2(platform::Toast::currentText().contains("<font color=red"), qPrintable(platform::Toast::currentText()));
        NO_RICH_LABELS("refused save");

        // The delete question names the record.
        platform::Toast::hide();
        form->optionBtn()->click();
        settle();
        QVERIFY(form->drawer()->isOpen());
        form->drawer()->removeBtn()->click();
        settle();
        QVERIFY(form->deleteConfirmation() && form->deleteConfirmation()->isOpen());
        NO_RICH_LABELS("delete question");
        QVERIFY(labelsWithData() > 0);
    }

    // Qt Charts reads its slice and axis labels as rich text: the chart
    // gets each name escaped, so it shows as it stands.
    void chartLabelsAreEscaped()
    {
        const QString name = marked(QStringLiteral("Agrolait"));
        QPieSeries pie;
        OdooChartView::fillPie(&pie, {{name, 3}, {QStringLiteral("Cable <5m> set"), 1}});
        QCOMPARE(pie.slices().at(0)->label(), name.toHtmlEscaped());
        QCOMPARE(pie.slices().at(1)->label(), QStringLiteral("Cable &lt;5m&gt; set"));
        // Refilled slices too.
        OdooChartView::fillPie(&pie, {{QStringLiteral("A&B"), 2}});
        QCOMPARE(pie.slices().at(0)->label(), QStringLiteral("A&amp;B"));

        QChart chart;
        auto* bars = new QBarSeries;
        chart.addSeries(bars);
        OdooChartView::fillBars(&chart, bars, {{name, 3}, {QStringLiteral("A&amp;B"), 1}}, Qt::AlignLeft);
        QBarCategoryAxis* axis = nullptr;
        for (QAbstractAxis* a : chart.axes()) {
            if (auto* c = qobject_cast<QBarCategoryAxis*>(a))
                axis = c;
        }
        QVERIFY(axis);
        QCOMPARE(axis->categories(), (QStringList{name.toHtmlEscaped(), QStringLiteral("A&amp;amp;B")}));
    }

private:
    static bool typeText(MobileTextInput* input, const QString& text)
    {
        input->click();
        testsupport::runFrames();
        if (!input->callout() || !input->callout()->isOpen())
            return false;
        input->callout()->textInput()->clear();
        QTest::keyClicks(input->callout()->textInput(), text);
        QTest::mouseClick(input->callout()->okBtn(), Qt::LeftButton);
        testsupport::runFrames(2);
        return true;
    }
};

QTEST_MAIN(TestMarkup)
#include "tst_markup.moc"
