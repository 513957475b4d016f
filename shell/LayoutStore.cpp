/*
 * Reads, writes and applies the report layouts kept in RB_RELATORIOS through one shared object.
 * DefineBanco has to supply the connection and the entity first, because the queries and writes
 * fetch the connection through banco(), which throws without one. At printing,
 * CarregarLayoutPadrao asks Layouts for the rows marked as default, linha turns each row into a
 * LayoutArmazenado, one is picked if there are several, and report::ApplyLayout puts it into the
 * report. Key and component are upper-cased both when a row is inserted and when rows are
 * searched, so the two sides match.
 */
#include "shell/LayoutStore.h"

#include "common/Mensagens.h"
#include "core/Regras.h"
#include "platform/report/Layout.h"
#include "shell/GerenciadorLayout.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace zalp::shell {
namespace {

// Day zero of the MODIFICADO numbers. Both conversions below count from it, so changing it would
// shift the dates already stored.
const QDate kEpoca(1899, 12, 30);

QString filtroDB(int db) {
    return core::FiltraDBTexto({}, QStringLiteral("AND"), db);
}

LayoutArmazenado linha(const security::Linha& l) {
    LayoutArmazenado a;
    a.pk = l.value(QStringLiteral("PK_RB_RELATORIOS")).toLongLong();
    a.nome = l.value(QStringLiteral("NOME")).toString();
    a.modificado = l.value(QStringLiteral("MODIFICADO")).toDouble();
    a.padrao = l.value(QStringLiteral("PADRAO")).toString();
    a.layout = l.value(QStringLiteral("LAYOUT")).toByteArray();
    a.protegido = !l.value(QStringLiteral("CHAVE_ZEMBRANI")).isNull();
    // The format is detected from the stored bytes, not read from a column; CarregarLayoutPadrao
    // relies on this flag to skip a design it cannot apply.
    a.suportado = report::DetectLayoutFormat(a.layout) == report::LayoutFormat::Native;
    return a;
}

// The pick list "Gerênciador de Relatórios": closing it without a choice is refused.
int escolhePadrao(const QList<LayoutArmazenado>& layouts) {
    QDialog d;
    d.setWindowTitle(QStringLiteral("Gerênciador de Relatórios"));
    auto* v = new QVBoxLayout(&d);
    auto* lista = new QTreeWidget(&d);
    lista->setHeaderLabels({QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora")});
    lista->header()->resizeSection(0, 420);
    for (const LayoutArmazenado& l : layouts)
        new QTreeWidgetItem(lista, {l.nome, l.DataHora()});
    v->addWidget(lista);
    auto* ok = new QPushButton(QStringLiteral("&Confirmar"), &d);
    v->addWidget(ok);
    QObject::connect(lista, &QTreeWidget::itemClicked, &d, &QDialog::accept);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    // The current row decides the outcome, not the result of exec(): closing the window with a row
    // current still returns that row. The index is valid for the caller's list because the items
    // are added in its order and the tree is not sorted.
    for (;;) {
        d.exec();
        if (lista->currentItem())
            return lista->indexOfTopLevelItem(lista->currentItem());
        MessageBox(QStringLiteral("Selecione um layout deseja usar para imprimir!"),
                   QStringLiteral("Atenção"), MB_ICONINFORMATION);
    }
}

} // namespace

QString LayoutArmazenado::DataHora() const {
    return DataHoraDeDelphi(modificado).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

double DataHoraDelphi(const QDateTime& dt) {
    return kEpoca.daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime DataHoraDeDelphi(double dias) {
    // floor keeps the fraction positive for dates before day zero as well: 2.25 gives 1 Jan 1900
    // 06:00, and -0.25 gives day -1 with 0.75, that is 29 Dec 1899 18:00, the same split
    // DataHoraDelphi makes.
    const qint64 d = qint64(std::floor(dias));
    const int ms = int(std::llround((dias - double(d)) * 86400000.0));
    return QDateTime(kEpoca.addDays(d), QTime(0, 0).addMSecs(ms));
}

TdmRelatorios& TdmRelatorios::instance() {
    static TdmRelatorios d;
    return d;
}

// Keeps only the pointer and never deletes it, so the connection must outlive its use here.
void TdmRelatorios::DefineBanco(security::IBanco* banco, int db) {
    banco_ = banco;
    db_ = db;
}

security::IBanco& TdmRelatorios::banco() const {
    if (!banco_)
        throw std::runtime_error("Conexão com o banco de dados não disponível.");
    return *banco_;
}

QList<LayoutArmazenado> TdmRelatorios::Layouts(const QString& chave, const QString& componente,
                                               bool somentePadrao) const {
    // PK_RB_RELATORIOS as second sort key gives layouts of equal name a fixed order, which the
    // same-name rule in CarregarLayoutPadrao depends on.
    const QString sql =
        QStringLiteral("SELECT * FROM RB_RELATORIOS WHERE PASTA = 0 AND FORMULARIO =:FORM AND "
                       "COMPONENTE =:REPORT ") +
        (somentePadrao ? QStringLiteral("AND PADRAO = 'S' ") : QString()) + filtroDB(db_) +
        QStringLiteral(" ORDER BY NOME, PK_RB_RELATORIOS");
    QList<LayoutArmazenado> r;
    for (const security::Linha& l :
         banco().Abre(sql, {{QStringLiteral("FORM"), chave.toUpper()},
                            {QStringLiteral("REPORT"), componente.toUpper()}}))
        r.append(linha(l));
    return r;
}

QString TdmRelatorios::CarregarLayoutPadrao(QObject*, const QString& nomeLayout,
                                            report::TppReport& relatorio) {
    const QList<LayoutArmazenado> padroes = Layouts(nomeLayout, relatorio.Name, true);
    if (padroes.isEmpty())
        return {};
    int i = 0;
    // The clamp keeps an index from the EscolheLayout hook inside the list: with three defaults,
    // -1 becomes 0 and 5 becomes 2.
    if (padroes.size() > 1)
        i = std::clamp(EscolheLayout ? EscolheLayout(padroes) : escolhePadrao(padroes), 0,
                       int(padroes.size()) - 1);
    // Two layouts of the same name: the first of them in name order.
    for (int j = 0; j < i; ++j)
        if (padroes.at(j).nome == padroes.at(i).nome) {
            // With the names A, B, B and i = 2, the match at j = 1 makes i = 1.
            i = j;
            break;
        }
    const LayoutArmazenado& l = padroes.at(i);
    if (!l.suportado)
        return {}; // a design of the Windows report designer: the report keeps its own
    const report::LayoutResult r = report::ApplyLayout(relatorio, l.layout);
    if (!r.ok())
        throw std::runtime_error(r.message.toStdString());
    return l.nome;
}

void TdmRelatorios::AbrirGerenciadorLayout(const QString& formulario, const QString& arquivo,
                                           report::TppReport& relatorio,
                                           report::TppReport& original) {
    // The copy has to be taken before the manager gets hold of relatorio, which it may change.
    // With an empty arquivo, original is passed on as the caller left it.
    if (!arquivo.isEmpty())
        original.AssignDesign(relatorio); // the snapshot of the design the manager opened on
    TFRelatorio g(formulario.toUpper(), arquivo, relatorio, original);
    if (ExibeGerenciador)
        ExibeGerenciador(g);
    else
        g.ShowModal();
}

qint64 TdmRelatorios::Inclui(const QString& chave, const QString& componente, const QString& nome,
                             const QByteArray& layout) {
    security::IBanco& b = banco();
    // COALESCE makes the first CODIGO 1 when the table is empty.
    const qint64 codigo =
        b.Valor(QStringLiteral("SELECT COALESCE (MAX(CODIGO),0) + 1 CODIGO FROM RB_RELATORIOS"))
            .toLongLong();
    // The new row is not a default until MarcaPadrao is called on it. PASTA 0 and the upper-cased
    // key are what Layouts searches for, and the name is cut to 60 characters.
    b.Executa(QStringLiteral("INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, DB, PASTA, CODIGO, "
                             "NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, PADRAO, COMPONENTE) "
                             "VALUES (NULL, :DB, 0, :CODIGO, :NOME, 1, :MODIFICADO, :LAYOUT, "
                             ":FORM, 'N', :REPORT)"),
              {{QStringLiteral("DB"), db_},
               {QStringLiteral("CODIGO"), codigo},
               {QStringLiteral("NOME"), nome.left(60)},
               {QStringLiteral("MODIFICADO"), DataHoraDelphi(QDateTime::currentDateTime())},
               {QStringLiteral("LAYOUT"), layout},
               {QStringLiteral("FORM"), chave.toUpper()},
               {QStringLiteral("REPORT"), componente.toUpper()}});
    // The insert passes NULL as primary key, so the key the row received is looked up through its
    // CODIGO.
    return b
        .Valor(QStringLiteral("SELECT MAX(PK_RB_RELATORIOS) FROM RB_RELATORIOS WHERE CODIGO = "
                              ":CODIGO"),
               {{QStringLiteral("CODIGO"), codigo}})
        .toLongLong();
}

// A row with CHAVE_ZEMBRANI filled does not match the condition, so the call leaves it in place
// without an error; Renomeia and GravaLayout behave alike.
void TdmRelatorios::Exclui(qint64 pk) {
    banco().Executa(QStringLiteral("DELETE FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = :PK AND "
                                   "CHAVE_ZEMBRANI IS NULL"),
                    {{QStringLiteral("PK"), pk}});
}

void TdmRelatorios::Renomeia(qint64 pk, const QString& nome) {
    banco().Executa(QStringLiteral("UPDATE RB_RELATORIOS SET NOME = :NOME WHERE PK_RB_RELATORIOS "
                                   "= :PK AND CHAVE_ZEMBRANI IS NULL"),
                    {{QStringLiteral("PK"), pk}, {QStringLiteral("NOME"), nome.left(60)}});
}

void TdmRelatorios::GravaLayout(qint64 pk, const QByteArray& layout) {
    banco().Executa(QStringLiteral("UPDATE RB_RELATORIOS SET LAYOUT = :LAYOUT WHERE "
                                   "PK_RB_RELATORIOS = :PK AND CHAVE_ZEMBRANI IS NULL"),
                    {{QStringLiteral("PK"), pk}, {QStringLiteral("LAYOUT"), layout}});
}

// Adds a mark without removing the others, so several defaults can coexist; call LimpaPadroes
// first to end up with one. Unlike the edits above, it also accepts rows delivered with the
// system.
void TdmRelatorios::MarcaPadrao(qint64 pk) {
    banco().Executa(
        QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'S' WHERE PK_RB_RELATORIOS = :PK"),
        {{QStringLiteral("PK"), pk}});
}

// Selects by the same folder, key, component and entity as Layouts, so that afterwards
// CarregarLayoutPadrao finds no default for this report.
void TdmRelatorios::LimpaPadroes(const QString& chave, const QString& componente) {
    banco().Executa(QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N' WHERE PASTA = 0 AND "
                                   "FORMULARIO = :FORM AND COMPONENTE = :REPORT ") +
                        filtroDB(db_),
                    {{QStringLiteral("FORM"), chave.toUpper()},
                     {QStringLiteral("REPORT"), componente.toUpper()}});
}

} // namespace zalp::shell
