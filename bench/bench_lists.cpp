// The record list and the form against plain Qt widgets, in the same run:
//  (a) showing 100, 1,000 and 10,000 records in an OdooList (title, message
//      and state badge of every row from a list view read from the fake
//      server), against a QListWidget given the same texts;
//  (b) the heap the shown list adds for 10,000 rows, against the
//      QListWidget's;
//  (c) a next page of 20 records at 1,000 and at 10,000 loaded, from the
//      dataset's reply to the rows drawn;
//  (d) building and filling a form of 300 char fields, and of 300 fields of
//      8 kinds, from the form view its loader read, against QLineEdits (with
//      check and combo boxes in the mixed form) in a QFormLayout given the
//      same values.
// Both sides of each ratio are timed in turn within each iteration; the
// ratios are printed at the end.

#include "BenchSignIn.h"
#include "FakeOdooServer.h"
#include "Main.h"
#include "components/OdooList.h"
#include "odoo/OdooConnection.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/view/OdooViewList.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "ClassTables.h"
#include "platform/Services.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 10000;
constexpr int kFormFields = 300;

// The bench's own account of what a row says, for the plain list: the same
// texts a user reads in the app's row.
QString plainRowText(const QJsonObject& record, const QLocale& locale)
{
    return record.value("name").toString() + QLatin1Char('\n') + QStringLiteral("City: ")
        + record.value("city").toString() + QLatin1Char('\n') + QStringLiteral("Credit: ")
        + locale.toString(record.value("credit").toDouble(), 'f', 2) + QStringLiteral("  ")
        + (record.value("state").toString() == QLatin1String("draft") ? QStringLiteral("Draft")
                                                                       : QStringLiteral("Confirmed"));
}

// Lets the posted work of a shown widget run (layout requests, the delayed
// item layout) and paints it once.
void settle(QWidget* window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->repaint();
}

size_t heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct World : BenchSignIn
{
    std::unique_ptr<OdooViewList> listView;
    QJsonArray records;           // every partner, as the dataset holds them
    QStringList plainTexts;       // the plain list's row texts
    QJsonObject charRecord;       // a record of the 300-char-field model
    QJsonObject mixedRecord;      // a record of the model of 8 kinds
    QLocale locale;
    bool ready = false;

    World()
    {
        FakeModelStore& store = server.store();
        FakeModel& partners = store.addModel("res.partner");
        partners.fields = QJsonObject{
            {"name", QJsonObject{{"type", "char"}, {"string", "Name"}}},
            {"city", QJsonObject{{"type", "char"}, {"string", "City"}}},
            {"credit", QJsonObject{{"type", "float"}, {"string", "Credit"}}},
            {"state", QJsonObject{{"type", "selection"}, {"string", "Status"},
                                  {"selection", QJsonArray{QJsonArray{"draft", "Draft"}, QJsonArray{"done", "Confirmed"}}}}}};
        for (int i = 1; i <= kRecords; ++i)
            store.putRecord("res.partner", QJsonObject{{"id", i}, {"name", QString("Partner %1").arg(i)},
                                                       {"city", QString("City %1").arg(i % 97)},
                                                       {"credit", i * 1.5}, {"state", i % 3 ? "draft" : "done"}});
        FakeView tree;
        tree.id = 801;
        tree.name = "res.partner.tree";
        tree.model = "res.partner";
        tree.type = "tree";
        tree.arch = "<tree><field name=\"name\"/><field name=\"city\"/><field name=\"credit\"/>"
                    "<field name=\"state\"/></tree>";
        store.addView(tree);

        addFormModel(store, "x.chars", false);
        addFormModel(store, "x.mixed", true);

        if (!signIn())
            return;

        listView = std::make_unique<OdooViewList>();
        listView->load("res.partner");
        spinUntil([&] { return !listView->busy(); });

        OdooDataset dataset;
        dataset.search_read("res.partner", QJsonArray{"name", "city", "credit", "state"}, QJsonArray(), 0);
        spinUntil([&] { return !dataset.busy(); });
        records = dataset.records();
        for (const QJsonValue& record : std::as_const(records))
            plainTexts.append(plainRowText(record.toObject(), locale));

        charRecord = readOne("x.chars");
        mixedRecord = readOne("x.mixed");
        ready = records.size() == kRecords && listView->visibleFields().size() == 4 && !charRecord.isEmpty()
            && !mixedRecord.isEmpty();
    }

    // A model of kFormFields fields with a form view over all of them, and
    // one record. Mixed: char, text, integer, float, boolean, date,
    // selection and many2one in turn; else char alone.
    void addFormModel(FakeModelStore& store, const QString& name, bool mixed)
    {
        static const QStringList kinds{"char", "text", "integer", "float", "boolean", "date", "selection", "many2one"};
        FakeModel& model = store.addModel(name);
        QJsonObject fields;
        QJsonObject record{{"id", 1}};
        QString arch = "<form string=\"Bench\"><group>";
        for (int i = 0; i < kFormFields; ++i) {
            const QString type = mixed ? kinds.at(i % kinds.size()) : QStringLiteral("char");
            const QString field = QString("f%1").arg(i, 3, 10, QLatin1Char('0'));
            QJsonObject descriptor{{"type", type}, {"string", QString("Field %1").arg(i)}};
            if (type == "selection")
                descriptor.insert("selection", QJsonArray{QJsonArray{"a", "Alpha"}, QJsonArray{"b", "Beta"}});
            if (type == "many2one")
                descriptor.insert("relation", "res.users");
            fields.insert(field, descriptor);
            if (type == "char" || type == "text")
                record.insert(field, QString("Value %1").arg(i));
            else if (type == "integer")
                record.insert(field, i);
            else if (type == "float")
                record.insert(field, i * 0.25);
            else if (type == "boolean")
                record.insert(field, i % 2 == 0);
            else if (type == "date")
                record.insert(field, "2026-06-15");
            else if (type == "selection")
                record.insert(field, "b");
            else if (type == "many2one")
                record.insert(field, 1);
            arch += QString("<field name=\"%1\"/>").arg(field);
        }
        arch += "</group></form>";
        model.fields = fields;
        store.putRecord(name, record);
        FakeView form;
        form.id = name == "x.chars" ? 811 : 812;
        form.name = name + ".form";
        form.model = name;
        form.type = "form";
        form.arch = arch;
        store.addView(form);
    }

    QJsonObject readOne(const QString& model)
    {
        OdooDataset dataset;
        dataset.search_read(model, QJsonArray(), QJsonArray(), 1);
        spinUntil([&] { return !dataset.busy(); });
        return dataset.records().isEmpty() ? QJsonObject() : dataset.records().first().toObject();
    }
};

World* world = nullptr;

QJsonArray firstRecords(int n)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(world->records.at(i));
    return out;
}

// The window both sides show their list in.
std::unique_ptr<QWidget> makeWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(400, 700);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    return window;
}

// The app's list over n records, shown; the dataset and the view as the
// home screen wires them.
struct AppList
{
    std::unique_ptr<QWidget> window = makeWindow();
    OdooDataset dataset;
    OdooList* list = new OdooList;

    explicit AppList(const QJsonArray& records)
    {
        QObject::connect(&dataset, &OdooDataset::recordsChanged, list,
                         [this] { list->setDataProvider(dataset.records(), dataset.appendedFrom()); });
        list->setOeView(world->listView.get());
        list->setOeDataset(&dataset);
        window->layout()->addWidget(list);
        dataset.setRecords(records);
        window->show();
        settle(window.get());
    }
};

struct PlainList
{
    std::unique_ptr<QWidget> window = makeWindow();
    QListWidget* list = new QListWidget;

    explicit PlainList(int n)
    {
        window->layout()->addWidget(list);
        for (int i = 0; i < n; ++i)
            list->addItem(world->plainTexts.at(i));
        window->show();
        settle(window.get());
    }
};

void BM_ShowRecords(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QJsonArray records = firstRecords(n);
    double appTime = 0;
    double plainTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto plain = std::make_unique<PlainList>(n);
        const auto t1 = Clock::now();
        auto app = std::make_unique<AppList>(records);
        const auto t2 = Clock::now();
        if (app->list->count() != n || plain->list->count() != n) {
            state.SkipWithError("rows missing");
            return;
        }
        plainTime += std::chrono::duration<double>(t1 - t0).count();
        appTime += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double iterations = double(state.iterations());
    state.counters["app_ms"] = appTime / iterations * 1e3;
    state.counters["qt_ms"] = plainTime / iterations * 1e3;
    state.counters["app_us_per_row"] = appTime / iterations / n * 1e6;
    state.counters["ratio"] = plainTime > 0 ? appTime / plainTime : 0;
}

void BM_MemoryPer10000Rows(benchmark::State& state)
{
    const QJsonArray records = firstRecords(kRecords);
    double appBytes = 0;
    double plainBytes = 0;
    for (auto _ : state) {
        const size_t h0 = heapInUse();
        {
            PlainList plain(kRecords);
            plainBytes += double(heapInUse()) - double(h0);
        }
        const size_t h1 = heapInUse();
        {
            AppList app(records);
            appBytes += double(heapInUse()) - double(h1);
        }
    }
    const double iterations = double(state.iterations());
    state.counters["app_MiB"] = appBytes / iterations / (1 << 20);
    state.counters["qt_MiB"] = plainBytes / iterations / (1 << 20);
    state.counters["ratio"] = plainBytes > 0 ? appBytes / plainBytes : 0;
}

// The dataset's side of a reply: offset moved on, the page handled as the
// server's reply.
class PagedDataset : public OdooDataset
{
public:
    void receivePage(quint32 offset, const QJsonArray& page)
    {
        setOffset(offset);
        onResult(QJsonObject{{"result", QJsonObject{{"length", kRecords}, {"records", page}}}});
    }
};

void BM_NextPage(benchmark::State& state)
{
    const int loaded = int(state.range(0));
    const QJsonArray first = firstRecords(loaded);
    QJsonArray page;
    for (int i = loaded; i < loaded + 20 && i < kRecords; ++i)
        page.append(world->records.at(i));
    if (page.size() != 20)
        page = firstRecords(20);

    std::unique_ptr<QWidget> window = makeWindow();
    PagedDataset dataset;
    auto* list = new OdooList;
    QObject::connect(&dataset, &OdooDataset::recordsChanged, list,
                     [&] { list->setDataProvider(dataset.records(), dataset.appendedFrom()); });
    list->setOeView(world->listView.get());
    list->setOeDataset(&dataset);
    window->layout()->addWidget(list);
    window->show();
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The dataset alone holds its records, as in the app (a copy
            // held here would make the page's append copy them all).
            QJsonArray own;
            for (const QJsonValue& record : first)
                own.append(record);
            dataset.setRecords(own);
        }
        settle(window.get());
        state.ResumeTiming();
        dataset.receivePage(quint32(loaded), page);
        settle(window.get());
        if (list->count() != loaded + 20) {
            state.SkipWithError("page not appended");
            return;
        }
    }
}

// The app's form of a model, its view read by loader beforehand (reading
// is the service layer's part, measured in bench_dataset): the screen shown,
// the form built into it and filled with the record.
bool buildAppForm(OdooViewLoad& loader, const QJsonObject& record)
{
    std::unique_ptr<QWidget> window = makeWindow();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* panel = new QWidget;
    auto* rows = new QWidget(panel);
    auto* pages = new QWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(rows);
    column->addWidget(pages);
    column->addStretch(1);
    new QVBoxLayout(rows);
    new QVBoxLayout(pages);
    scroll->setWidget(panel);
    window->layout()->addWidget(scroll);
    window->show();
    settle(window.get());

    loader.arch()->buildForm(&loader, pages, rows);
    loader.updateData(record, false);
    settle(window.get());
    return loader.visibleFieldsUI().size() == kFormFields;
}

// The plain form: a QFormLayout of the same number of rows, given the same
// values (char fields as line edits; in the mixed form a check box for a
// boolean and a combo box for a selection, line edits for the rest).
void buildPlainForm(const QJsonObject& record, bool mixed)
{
    std::unique_ptr<QWidget> window = makeWindow();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* panel = new QWidget;
    auto* form = new QFormLayout(panel);
    scroll->setWidget(panel);
    window->layout()->addWidget(scroll);
    // Plain Qt at its best: the rows made before the window is shown.
    for (int i = 0; i < kFormFields; ++i) {
        const QString field = QString("f%1").arg(i, 3, 10, QLatin1Char('0'));
        const QJsonValue value = record.value(field);
        QWidget* editor;
        if (mixed && value.isBool()) {
            auto* box = new QCheckBox;
            box->setChecked(value.toBool());
            editor = box;
        } else if (mixed && i % 8 == 6) {
            auto* box = new QComboBox;
            box->addItems({"Alpha", "Beta"});
            box->setCurrentIndex(1);
            editor = box;
        } else {
            auto* edit = new QLineEdit;
            edit->setText(value.isString() ? value.toString() : QString::number(value.toDouble()));
            editor = edit;
        }
        form->addRow(QString("Field %1").arg(i), editor);
    }
    window->show();
    settle(window.get());
}

void BM_Form(benchmark::State& state)
{
    const bool mixed = state.range(0) != 0;
    const QString model = mixed ? QStringLiteral("x.mixed") : QStringLiteral("x.chars");
    const QJsonObject record = mixed ? world->mixedRecord : world->charRecord;
    double appTime = 0;
    double plainTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        buildPlainForm(record, mixed);
        const auto t1 = Clock::now();
        auto loader = std::make_unique<OdooViewLoad>();
        loader->load(model);
        World::spinUntil([&] { return !loader->busy(); });
        if (!loader->arch()) {
            state.SkipWithError("form view not read");
            return;
        }
        const auto t2 = Clock::now();
        const bool built = buildAppForm(*loader, record);
        loader.reset();
        const auto t3 = Clock::now();
        if (!built) {
            state.SkipWithError("form not built");
            return;
        }
        plainTime += std::chrono::duration<double>(t1 - t0).count();
        appTime += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
    }
    const double iterations = double(state.iterations());
    state.counters["app_ms"] = appTime / iterations * 1e3;
    state.counters["qt_ms"] = plainTime / iterations * 1e3;
    state.counters["ratio"] = plainTime > 0 ? appTime / plainTime : 0;
}

BENCHMARK(BM_ShowRecords)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPer10000Rows)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextPage)->Arg(1000)->Arg(9980)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Form)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

class CounterReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, std::map<std::string, double>> counters;
    std::map<std::string, double> realTime;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.benchmark_name();
            for (const auto& [key, counter] : run.counters)
                counters[name][key] = counter.value;
            realTime[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double counter(const std::string& prefix, const std::string& key) const
    {
        for (const auto& [name, values] : counters) {
            if (name.rfind(prefix, 0) == 0) {
                const auto it = values.find(key);
                return it == values.end() ? 0 : it->second;
            }
        }
        return 0;
    }
    double time(const std::string& prefix) const
    {
        for (const auto& [name, value] : realTime) {
            if (name.rfind(prefix, 0) == 0)
                return value;
        }
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    platform::registerAllClasses();
    benchmark::Initialize(&argc, argv);
    World w;
    if (!w.ready) {
        std::fprintf(stderr, "bench_lists: the fake server could not be set up\n");
        return 1;
    }
    world = &w;
    CounterReporter r;
    benchmark::RunSpecifiedBenchmarks(&r);
    std::printf("\n");
    for (const char* n : {"100", "1000", "10000"}) {
        const std::string name = std::string("BM_ShowRecords/") + n;
        std::printf("show %5s records:  app %8.1f ms  QListWidget %8.1f ms  ratio %.2f (aim: at most 1.5)  app %.1f us/row\n",
                    n, r.counter(name, "app_ms"), r.counter(name, "qt_ms"), r.counter(name, "ratio"),
                    r.counter(name, "app_us_per_row"));
    }
    std::printf("memory for 10,000 rows:  app %.1f MiB  QListWidget %.1f MiB  ratio %.2f (aim: at most 2)\n",
                r.counter("BM_MemoryPer10000Rows", "app_MiB"), r.counter("BM_MemoryPer10000Rows", "qt_MiB"),
                r.counter("BM_MemoryPer10000Rows", "ratio"));
    std::printf("next page of 20 at 1,000 loaded:  %.2f ms; at 9,980 loaded: %.2f ms (aim: under 5)\n",
                r.time("BM_NextPage/1000"), r.time("BM_NextPage/9980"));
    std::printf("form of %d char fields:  app %.1f ms  QFormLayout %.1f ms  ratio %.2f (aim: at most 2)\n", kFormFields,
                r.counter("BM_Form/0", "app_ms"), r.counter("BM_Form/0", "qt_ms"), r.counter("BM_Form/0", "ratio"));
    std::printf("form of %d fields of 8 kinds:  app %.1f ms  QFormLayout %.1f ms  ratio %.2f (aim: at most 2)\n",
                kFormFields, r.counter("BM_Form/1", "app_ms"), r.counter("BM_Form/1", "qt_ms"),
                r.counter("BM_Form/1", "ratio"));
    world = nullptr;
    benchmark::Shutdown();
    return 0;
}
