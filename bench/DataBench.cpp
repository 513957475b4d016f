// Data layer against the raw Qt SQL path: opening 100,000 rows into a client data set,
// applying 10,000 inserted rows, saving and loading a 100,000-row packet. Prints the ratios
// (data layer time / raw time); the aim is 1.5 or less.
#include "platform/data/BenchSupport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/Provider.h"
#include "platform/data/Query.h"
#include "platform/data/Schema.h"
#include "platform/data/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>

using namespace zalp;

namespace {

// Rows in ITEM, the table read by the open, save and load measurements; the insert measurements
// fill DESTINO with the smaller count below.
constexpr int kRows = 100000;
constexpr int kInserts = 10000;

// Builds row r in the column order of ITEM and DESTINO. The ID starts at 1, dates cycle through
// 365 days from 1 January 2025 and GRUPO runs from 0 to 6. The raw statements multiply the value
// by 0.0001: r = 1 gives 12346, that is 1.2346 before the column's two decimals apply.
QVariantList makeRow(int r) {
    return {r + 1, QStringLiteral("Fornecedor número %1").arg(r),
            QVariant(qlonglong(r) * 12345 + 1), QDate(2025, 1, 1).addDays(r % 365), r % 7};
}

// Returns the shortest of the runs, in seconds, so one run slowed by other work on the machine
// does not spoil the figure. The clock is steady, so a change of system time cannot disturb a
// difference.
double seconds(const std::function<void()>& fn, int reps = 3) {
    double best = 1e99;
    for (int i = 0; i < reps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

struct Env {
    // Declared before the connection so that it is destroyed after it: the database file must
    // outlive the connection that has it open.
    QTemporaryDir dir;
    TFDConnection conn;
    Env() {
        const QString path = dir.filePath("BENCH.FDB");
        schema::createEmptyDatabase(path);
        conn.setDatabase(path);
        conn.Open();
        conn.ExecSQL("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), "
                     "VALOR NUMERIC(18,2), DATA DATE, GRUPO INTEGER)");
        conn.ExecSQL("CREATE TABLE DESTINO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), "
                     "VALOR NUMERIC(18,2), DATA DATE, GRUPO INTEGER)");
        // One transaction covers the whole load. A commit per row would make the set-up far slower
        // without adding anything to the measurements.
        ScopedTransaction tx(conn);
        bench::rawInsertLoop(conn, "INSERT INTO ITEM VALUES (?, ?, CAST(? AS BIGINT)*0.0001, ?, ?)",
                             kRows, makeRow);
        tx.Commit();
    }
    void clearTarget() { conn.ExecSQL("DELETE FROM DESTINO"); }
};

// Points at the Env local to main, so it has to be set before any benchmark or timing function
// runs.
Env* gEnv = nullptr;

// Chains query, provider and client data set, then opens the last one, which pulls the rows
// through the chain. The links are plain pointers to the caller's objects, so callers declare the
// query first and the client last, and destruction runs in the opposite order.
void openClient(TClientDataSet& cds, TFDQuery& q, TDataSetProvider& p, const QString& sql) {
    q.setConnection(&gEnv->conn);
    q.setSQL(sql);
    q.KeyFields = "ID";
    p.setDataSet(&q);
    cds.setProvider(&p);
    cds.Open();
}

// The three objects are created inside the timed loop, so their construction and destruction count
// as part of an opening.
void BM_OpenClientDataSet(benchmark::State& st) {
    for (auto _ : st) {
        TFDQuery q;
        TDataSetProvider p;
        TClientDataSet cds;
        openClient(cds, q, p, "SELECT * FROM ITEM");
        benchmark::DoNotOptimize(cds.RecordCount());
    }
}
BENCHMARK(BM_OpenClientDataSet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawIterate(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(bench::rawIterate(gEnv->conn, "SELECT * FROM ITEM"));
}
BENCHMARK(BM_RawIterate)->Unit(benchmark::kMillisecond)->Iterations(3);

double applyInserts() {
    gEnv->clearTarget();
    TFDQuery q;
    TDataSetProvider p;
    TClientDataSet cds;
    openClient(cds, q, p, "SELECT * FROM DESTINO");
    // The rows are appended before the clock starts; the timing covers the transaction and
    // ApplyUpdates, not the filling of the data set.
    for (int r = 0; r < kInserts; ++r)
        cds.AppendRecord(makeRow(r));
    return seconds(
        [&] {
            ScopedTransaction tx(gEnv->conn);
            if (cds.ApplyUpdates(0) != 0)
                std::fprintf(stderr, "apply failed\n");
            tx.Rollback();
        },
        3);
}

double rawInserts() {
    gEnv->clearTarget();
    return seconds(
        [&] {
            ScopedTransaction tx(gEnv->conn);
            bench::rawInsertLoop(
                gEnv->conn, "INSERT INTO DESTINO VALUES (?, ?, CAST(? AS BIGINT)*0.0001, ?, ?)",
                kInserts, makeRow);
            // Leaves DESTINO empty for the next repetition, which inserts the same IDs 1 to 10,000
            // and would otherwise break the primary key.
            tx.Rollback();
        },
        3);
}

} // namespace

int main(int argc, char** argv) {
    // Qt SQL needs an application object to find its drivers, so this comes before the environment
    // opens its connection.
    QCoreApplication app(argc, argv);
    Env env;
    gEnv = &env;

    const double open = seconds([] {
        TFDQuery q;
        TDataSetProvider p;
        TClientDataSet cds;
        openClient(cds, q, p, "SELECT * FROM ITEM");
    });
    const double raw = seconds([] { bench::rawIterate(gEnv->conn, "SELECT * FROM ITEM"); });
    const double apply = applyInserts();
    const double insert = rawInserts();

    TFDQuery q;
    TDataSetProvider p;
    TClientDataSet big;
    openClient(big, q, p, "SELECT * FROM ITEM");
    const QString file = env.dir.filePath("pacote.xml");
    // The save has to precede the load, which reads the same file. The 100,000 rows were fetched
    // above, so neither figure includes the database query.
    const double save = seconds([&] { big.SaveToFile(file); });
    const double load = seconds([&] {
        TClientDataSet other;
        other.LoadFromFile(file);
    });

    // A ratio above 1 means the data layer is slower: 0.300 s against 0.200 s prints 1.50.
    std::printf("open %d rows into a client data set: %.3f s; raw iteration: %.3f s; ratio %.2f\n",
                kRows, open, raw, open / raw);
    std::printf("apply %d inserted rows: %.3f s; raw prepared insert loop: %.3f s; ratio %.2f\n",
                kInserts, apply, insert, apply / insert);
    std::printf("save a %d-row packet: %.3f s; load it: %.3f s; load/open ratio %.2f\n", kRows,
                save, load, load / open);

    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
