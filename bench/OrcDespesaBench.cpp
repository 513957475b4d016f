// Opening the expense budget of an entity with 50,000 records and saving one more, through the
// data module, against the plain query path (the same statement opened bare, a bare insert).
#include "budget/OrcDespesaDm.h"
#include "core/CadCli.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Schema.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zalp;

namespace {

// Feeds the reported counter only. The loop limit in the SQL block below is written out
// separately, so the two have to be changed together.
constexpr int kFichas = 50000;

// A database shared by the benchmarks. Member order matters: the path is computed from the
// directory, and the register object holds on to the connection, so it must be destroyed before
// the connection, and the connection before the directory.
struct Base {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/zalp-bench-XXXXXX")};
    QString path = dir.filePath(QStringLiteral("ZALP2026.FDB"));
    std::unique_ptr<TFDConnection> conn;
    std::unique_ptr<core::TCadCli> cadcli;

    Base() {
        schema::CreateOptions o;
        o.demoData = true;
        schema::createDatabase(path, o);
        conn = std::make_unique<TFDConnection>();
        conn->setDatabase(path);
        conn->Open();
        // The loop runs inside the server, so one statement creates all 50,000 records without a
        // round trip for each. FICHA counts from 1 and DOTAC is 100 more, so record 1 gets 101.
        // ACAO takes the last four digits of the counter: record 12345 gets '2345', and the values
        // repeat every 10,000 records.
        conn->ExecSQL(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50000) DO BEGIN "
            "INSERT INTO DESORC (PK_DESORC, DB, FICHA, EMPRESA, ESFERA, PODER, ORGAO, UNIDADE, "
            "FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
            "DESDOBRO, DOTAC, TIPO, VINGRUPO, VINCODIGO, FONINDUSO, FONGRUPO, FONCODIGO, "
            "FONTE_STN) VALUES (-1, 1, :I, 1, '10', '02', '02', '01', '04', '122', '0002', "
            "'2003', LPAD(MOD(:I, 10000), 4, '0'), '3', '3', '90', '39', '00', 100 + :I, 'NV', "
            "'110', '000', 0, '01', '0500', '1.500'); I = I + 1; END END"));
        cadcli = std::make_unique<core::TCadCli>(*conn, 1);
        cadcli->refreshConnection(1);
    }
};

// Built on the first call, which comes from a benchmark body, hence after main has created the
// application. The callers ask for it before their timed loops, so creating the database is not
// measured. Records saved by one benchmark stay for the next; the two opening benchmarks are
// registered first and run before those that add rows.
Base& base() {
    static Base b;
    return b;
}

// A new data module is built in each iteration, so the figure includes creating and destroying it
// as well as loading the list.
void BM_AbreOrcamentoDespesa(benchmark::State& state) {
    Base& b = base();
    for (auto _ : state) {
        budget::TdmOrcDespesa dm(nullptr, *b.conn, *b.cadcli);
        dm.FormShow();
        benchmark::DoNotOptimize(dm.cdsDesOrc->RecordCount());
    }
    state.counters["fichas"] = kFichas;
}
BENCHMARK(BM_AbreOrcamentoDespesa)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs the module's own list statement with the same entity number, which leaves the work of the
// module and its data sets as the difference between the two timings.
void BM_AbreListaConsultaPura(benchmark::State& state) {
    Base& b = base();
    for (auto _ : state) {
        TFDQuery q;
        q.setConnection(b.conn.get());
        q.setSQL(budget::TdmOrcDespesa::SqlLista());
        q.ParamByName(QStringLiteral("DB")).setValue(1);
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
    }
}
BENCHMARK(BM_AbreListaConsultaPura)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GravaFichaDespesa(benchmark::State& state) {
    Base& b = base();
    ScriptedDialogs dlg;
    // One module serves the whole run and is opened outside the loop; the timing covers a record
    // from Incluir to Confirmar.
    budget::TdmOrcDespesa dm(nullptr, *b.conn, *b.cadcli);
    dm.FormShow();
    int n = 0;
    for (auto _ : state) {
        dm.Incluir();
        TDataSet& d = *dm.cdsDesOrc;
        const QVariantMap v = {{"EMPRESA", 1},       {"ESFERA", "10"},      {"PODER", "02"},
                               {"ORGAO", "03"},      {"UNIDADE", "01"},     {"FUNCAO", "12"},
                               {"SUBFUNCAO", "361"}, {"PROGRAMA", "0003"},  {"PROJATIV", "2004"},
                               {"ACAO", "0001"},     {"CATEGORIA", "3"},    {"GRUPO", "3"},
                               {"MODALIDADE", "90"}, {"ELEMENTO", "30"},    {"DESDOBRO", "00"},
                               {"FONGRUPO", "01"},   {"FONCODIGO", "0500"}, {"FONTE_STN", "1.500"}};
        for (auto it = v.begin(); it != v.end(); ++it)
            d.FieldByName(it.key()).setValue(it.value());
        // each saved record is another appropriation (another action)
        d.FieldByName(QStringLiteral("ACAO")).setValue(QString::number(9000 + ++n));
        // DOTAC moves with the action: the first pass saves action 9001 with 1001, the second 9002
        // with 1002. Both replace or complete the values set from the map, so they must come after
        // it.
        d.FieldByName(QStringLiteral("DOTAC")).setValue(QVariant::fromValue(Currency(1000 + n)));
        // A refusal marks the benchmark as failed, so the time of a save that wrote nothing is not
        // taken for a result.
        if (!dm.Confirmar())
            state.SkipWithError("save refused");
    }
}
BENCHMARK(BM_GravaFichaDespesa)->Unit(benchmark::kMillisecond)->Iterations(3);

// Does by hand the least a save needs: take the next number, insert, commit. The commit is inside
// the loop, so its cost is measured too.
void BM_GravaFichaInsercaoPura(benchmark::State& state) {
    Base& b = base();
    int n = 0;
    for (auto _ : state) {
        b.conn->StartTransaction();
        // COALESCE covers an entity without records, whose maximum is null: the first number is
        // then 1. With 50,003 as the highest, the next is 50,004.
        const int ficha =
            b.conn
                ->ExecSQLScalar(QStringLiteral("SELECT COALESCE(MAX(FICHA), 0) + 1 FROM DESORC "
                                               "WHERE DB = 1"))
                .toInt();
        b.conn->ExecSQL(QStringLiteral("INSERT INTO DESORC (PK_DESORC, DB, FICHA, EMPRESA, PODER, "
                                       "ORGAO, UNIDADE, DOTAC) VALUES (-1, 1, :F, 1, '02', '04', "
                                       "'01', :V)"),
                        {{QStringLiteral("F"), ficha}, {QStringLiteral("V"), 10 + ++n}});
        b.conn->Commit();
    }
}
BENCHMARK(BM_GravaFichaInsercaoPura)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Allows a run on a machine without a display, yet respects a platform chosen by the user. Qt
    // reads the variable while the application object is constructed, so it must be set before
    // that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the benchmark library's own options out of the argument list and has to run before the
    // benchmarks do.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
