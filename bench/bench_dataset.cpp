// What the record set adds to the work it cannot avoid:
//  (a) one search_read round trip through OdooDataset, against a bare
//      QNetworkAccessManager POST of the same bytes to the same in-process
//      fake server on loopback;
//  (b) turning a 10,000-record reply into OdooDataset::records, against a
//      bare QJsonDocument::fromJson of the same bytes. The reply comes from
//      memory here (a canned network reply), so that only the handling is
//      measured on both sides.
// Prints both ratios at the end, from the paired benchmarks (both sides timed
// in turn in each iteration, which a busy machine disturbs least) and from
// the separate ones.

#include "BenchSignIn.h"
#include "FakeOdooServer.h"
#include "Main.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/Services.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

// A reply served from memory.
class CannedReply : public QNetworkReply
{
public:
    // Status, headers and open mode are all in place before the constructor returns; only the
    // completion signals come later. The body is implicitly shared, so building a reply does not
    // copy its bytes.
    CannedReply(const QNetworkRequest& request, const QByteArray& body, QObject* parent)
        : QNetworkReply(parent), m_body(body)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::PostOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
        open(QIODevice::ReadOnly);
        // Queued, because the caller can connect to the reply only after createRequest has
        // returned it. Signals emitted straight from the constructor would reach nobody, and the
        // wait for the result would not end.
        QMetaObject::invokeMethod(this, [this] {
            // Set ahead of the signals, so that a slot that asks isFinished() already gets true.
            setFinished(true);
            Q_EMIT readyRead();
            Q_EMIT finished();
        }, Qt::QueuedConnection);
    }
    void abort() override {}
    // Bytes still in m_body plus those QIODevice has already pulled into its own buffer. Without
    // the second part, buffered data would be missing from the count.
    qint64 bytesAvailable() const override { return m_body.size() - m_pos + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    // Copies at most what is left: with a body of 10 bytes, m_pos at 8 and maxSize 16, it copies 2
    // and moves m_pos to 10. Once the body is used up it returns 0.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_body.size()) - m_pos);
        memcpy(data, m_body.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_pos = 0;
};

// Answers whatever request it gets with the same body, without a socket. A benchmark installs it
// through platform::setNetwork, so that OdooDataset runs its usual path on a reply that costs no
// transfer.
class CannedNetwork : public QNetworkAccessManager
{
public:
    QByteArray body;

protected:
    // QNetworkAccessManager routes its get and post calls through this virtual, so overriding it
    // is enough to catch them. The operation and the posted data are ignored. The reply is a child
    // of the manager and dies with it at the latest.
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override
    {
        return new CannedReply(request, body, this);
    }
};

// Fills the server, signs in, then records the two byte strings that the bare sides work on. Both
// come from real traffic with the fake server, so client and bare side handle the same content.
struct World : BenchSignIn
{
    QByteArray searchBody;     // the envelope OdooDataset posts for the 20-record page
    QByteArray bigReply;       // a search_read reply of 10,000 records
    // Stays false when the constructor leaves early; main must check it before it runs any
    // benchmark.
    bool ready = false;

    World()
    {
        FakeModelStore& store = server.store();
        FakeModel& partners = store.addModel("res.partner");
        partners.fields = QJsonObject{{"name", QJsonObject{{"type", "char"}, {"string", "Name"}}},
                                      {"city", QJsonObject{{"type", "char"}, {"string", "City"}}},
                                      {"credit", QJsonObject{{"type", "float"}, {"string", "Credit"}}},
                                      {"customer", QJsonObject{{"type", "boolean"}, {"string", "Customer"}}}};
        // Record 98, for example, gets city "City 1" (98 % 97), credit 147 and customer true.
        for (int i = 1; i <= 10000; ++i)
            store.putRecord("res.partner", QJsonObject{{"id", i}, {"name", QString("Partner %1").arg(i)},
                                                       {"city", QString("City %1").arg(i % 97)},
                                                       {"credit", i * 1.5}, {"customer", i % 2 == 0}});
        // A small model for the round trip, so that the server's own work does
        // not hide the client's.
        FakeModel& countries = store.addModel("res.country");
        countries.fields = QJsonObject{{"name", QJsonObject{{"type", "char"}, {"string", "Name"}}},
                                       {"code", QJsonObject{{"type", "char"}, {"string", "Code"}}}};
        // More records than the 20 that the round-trip benchmarks expect, so the page they ask for
        // is always full.
        for (int i = 1; i <= 50; ++i)
            store.putRecord("res.country", QJsonObject{{"id", i}, {"name", QString("Country %1").arg(i)},
                                                       {"code", QString("C%1").arg(i)}});
        if (!signIn())
            return;

        // The bytes OdooDataset sends for one page, as the server logged them.
        OdooDataset dataset;
        dataset.search_read("res.country", QJsonArray{"name", "code"}, QJsonArray());
        spinUntil([&] { return !dataset.busy(); });
        // The newest log entry is taken to be the search above, so no other request may be sent
        // between the two.
        const FakeRequestLogEntry sent = server.requestLog().last();
        searchBody = QJsonDocument(QJsonObject{{"id", sent.id}, {"jsonrpc", "2.0"}, {"method", sent.jsonMethod},
                                               {"params", sent.params}})
                         .toJson(QJsonDocument::Compact);

        // A reply of every partner, as the server sends it.
        QJsonObject all = sent.params;
        // insert() replaces a key that exists, so the other parameters of the logged request carry
        // over unchanged.
        all.insert("model", "res.partner");
        all.insert("fields", QJsonArray{"name", "city", "credit", "customer"});
        // With the page limit left in, the reply would hold one page instead of all 10,000
        // partners.
        all.remove("limit");
        const QByteArray allBody = QJsonDocument(QJsonObject{{"id", "r261"}, {"jsonrpc", "2.0"}, {"method", "call"},
                                                             {"params", all}})
                                       .toJson(QJsonDocument::Compact);
        bigReply = post(allBody);
        // 10,000 records need far more than 10 bytes each, so a full reply passes 100,000 bytes,
        // while an empty one or a short error does not.
        ready = !searchBody.isEmpty() && bigReply.size() > 100000;
    }

    // Posts and blocks in a local event loop until the reply has finished. It needs the connection
    // that signIn() sets. The status is not examined: after a failure the result is whatever
    // arrived, possibly nothing.
    QByteArray post(const QByteArray& body)
    {
        QNetworkRequest request{QUrl(connection->getURL("/web/dataset/search_read"))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray bytes = reply->readAll();
        reply->deleteLater();
        return bytes;
    }
};

// Points at main's local World while the benchmarks run; the benchmark functions use it without a
// null check.
World* world = nullptr;

// Waits for the outcome of a request just sent. Errors and faults end the wait too, so callers
// must check the records afterwards. Call it before control goes back to the event loop, or the
// signal may already have passed and the loop would not quit. Unlike spinUntil it needs no polling
// timer, which would add to the measured time.
void waitFor(OdooService& service)
{
    QEventLoop loop;
    QObject::connect(&service, &OdooService::oeResult, &loop, &QEventLoop::quit);
    QObject::connect(&service, &OdooService::oeError, &loop, &QEventLoop::quit);
    QObject::connect(&service, &OdooService::fault, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_SearchReadThroughDataset(benchmark::State& state)
{
    OdooDataset dataset;
    const QJsonArray fields{"name", "code"};
    for (auto _ : state) {
        dataset.search_read("res.country", fields, QJsonArray());
        waitFor(dataset);
        if (dataset.records().size() != 20)
            state.SkipWithError("unexpected reply");
    }
}

void BM_SearchReadBarePost(benchmark::State& state)
{
    for (auto _ : state) {
        const QByteArray reply = world->post(world->searchBody);
        benchmark::DoNotOptimize(reply.data());
    }
}

void BM_BigReplyIntoRecords(benchmark::State& state)
{
    CannedNetwork canned;
    canned.body = world->bigReply;
    // Has to happen before the search, so that the request goes to the canned network instead of
    // the server.
    platform::setNetwork(&canned);
    {
        // The inner block destroys the dataset while the canned network it used still exists and
        // is still installed.
        OdooDataset dataset;
        for (auto _ : state) {
            dataset.search_read("res.partner", QJsonArray{"name", "city", "credit", "customer"}, QJsonArray(), 0);
            waitFor(dataset);
            if (dataset.records().size() != 10000)
                state.SkipWithError("unexpected reply");
        }
    }
    // canned is about to go out of scope; leaving it installed would give later benchmarks a
    // dangling network.
    platform::setNetwork(&world->network);
}

void BM_BigReplyBareFromJson(benchmark::State& state)
{
    for (auto _ : state) {
        // The document is also destroyed within the iteration, so the time includes freeing it.
        const QJsonDocument doc = QJsonDocument::fromJson(world->bigReply);
        benchmark::DoNotOptimize(&doc);
    }
}

// Both sides of a ratio timed in turn within each iteration, so that a slow
// phase of a busy machine weighs on both alike. The counter "ratio" is the
// client's time over the bare time, summed over the iterations.
template<typename Client, typename Bare>
void paired(benchmark::State& state, Client client, Bare bare)
{
    using Clock = std::chrono::steady_clock;
    // Totals are divided, not single ratios averaged. Bare times of 1 and 3 ms with client times
    // of 2 and 3 ms give 5 / 4 = 1.25, where the mean of the ratios would be 1.5.
    double clientTime = 0;
    double bareTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bare();
        const auto t1 = Clock::now();
        // The client's own check of the record count falls inside its measured time. A failure
        // returns before the counter is set, so no ratio comes from a partial run.
        if (!client()) {
            state.SkipWithError("unexpected reply");
            return;
        }
        const auto t2 = Clock::now();
        bareTime += std::chrono::duration<double>(t1 - t0).count();
        clientTime += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = bareTime > 0 ? clientTime / bareTime : 0;
}

void BM_RoundTripPaired(benchmark::State& state)
{
    OdooDataset dataset;
    const QJsonArray fields{"name", "code"};
    // The client is passed first and the bare side second, although paired() runs the bare side
    // first.
    paired(state,
           [&] {
               dataset.search_read("res.country", fields, QJsonArray());
               waitFor(dataset);
               return dataset.records().size() == 20;
           },
           [] { benchmark::DoNotOptimize(world->post(world->searchBody).data()); });
}

void BM_BigReplyPaired(benchmark::State& state)
{
    CannedNetwork canned;
    canned.body = world->bigReply;
    platform::setNetwork(&canned);
    {
        OdooDataset dataset;
        paired(state,
               [&] {
                   dataset.search_read("res.partner", QJsonArray{"name", "city", "credit", "customer"}, QJsonArray(), 0);
                   waitFor(dataset);
                   return dataset.records().size() == 10000;
               },
               [] {
                   const QJsonDocument doc = QJsonDocument::fromJson(world->bigReply);
                   benchmark::DoNotOptimize(&doc);
               });
    }
    platform::setNetwork(&world->network);
}

// Real time is needed because waiting on the event loop uses little CPU time. It also appends
// "/real_time" to the benchmark's name, which the lookups in main spell out. The two sides of a
// separate-run ratio must share a unit, since the reporter stores times in that unit.
BENCHMARK(BM_SearchReadThroughDataset)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SearchReadBarePost)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BigReplyIntoRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BigReplyBareFromJson)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoundTripPaired)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BigReplyPaired)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's real time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> realTime;
    // Kept apart from realTime until all runs of a call are read, so that a single run cannot
    // overwrite a median.
    std::map<std::string, double> medians;
    std::map<std::string, double> pairedRatio;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // One figure per benchmark: the median when repetitions are asked
        // for, else the single run.
        for (const Run& run : runs) {
            // A failed benchmark leaves no entry, and main then prints 0.000 for its ratio.
            if (run.error_occurred)
                continue;
            // run_name carries no aggregate suffix, so a median lands under the same key as the
            // runs it sums up.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                realTime[name] = run.GetAdjustedRealTime();
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end()
                && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                pairedRatio[name] = ratio->second.value;
        }
        // For repetitions of 10, 12 and 14 ms, realTime holds 14, the last one, until the median
        // 12 replaces it here.
        for (const auto& [name, time] : medians)
            realTime[name] = time;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication, which picks its platform plugin on construction. A value
    // set by the user is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // Takes the benchmark flags out of argv, for example the one that asks for repetitions.
    benchmark::Initialize(&argc, argv);
    // Built after the application object, which its event loops and timers need, and therefore
    // destroyed before it.
    World w;
    if (!w.ready) {
        std::fprintf(stderr, "bench_dataset: the fake server could not be set up\n");
        return 1;
    }
    world = &w;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Gives 0 when either side is absent, for instance filtered out on the command line; times of
    // 300 and 250 give 1.2.
    auto ratio = [&](const char* a, const char* b) {
        const auto x = reporter.realTime.find(a);
        const auto y = reporter.realTime.find(b);
        return x != reporter.realTime.end() && y != reporter.realTime.end() && y->second > 0 ? x->second / y->second : 0.0;
    };
    auto paired = [&](const char* name) {
        const auto it = reporter.pairedRatio.find(name);
        return it == reporter.pairedRatio.end() ? 0.0 : it->second;
    };
    std::printf("\n(a) search_read round trip, OdooDataset / bare POST:        %.3f (separate runs %.3f; aim: at most 1.2)\n",
                paired("BM_RoundTripPaired/real_time"),
                ratio("BM_SearchReadThroughDataset/real_time", "BM_SearchReadBarePost/real_time"));
    std::printf("(b) 10,000-record reply, OdooDataset::records / fromJson:   %.3f (separate runs %.3f; aim: at most 1.5)\n",
                paired("BM_BigReplyPaired/real_time"),
                ratio("BM_BigReplyIntoRecords/real_time", "BM_BigReplyBareFromJson/real_time"));
    world = nullptr;
    benchmark::Shutdown();
    return 0;
}
