#pragma once
// The report-layout store: users keep their own versions (layouts) of a report's design in
// RB_RELATORIOS, per entity, in the program's own layout format, and mark layouts as default.
// Every report's print routine calls CarregarLayoutPadrao just before printing; the "Layout"
// button of its filter form calls AbrirGerenciadorLayout with the same key.
//
// Rows or files saved by the Windows report designer are listed as not supported; they are
// never loaded, so the report prints with the design it holds.

#include "platform/report/Report.h"
#include "security/Banco.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace zalp::shell {

struct LayoutArmazenado {
    qint64 pk = 0;
    QString nome;
    double modificado = 0; // days since 30 Dec 1899, time as the fraction
    QString padrao;        // "S" / "N"
    QByteArray layout;
    bool protegido = false;   // CHAVE_ZEMBRANI filled: delivered with the system
    bool suportado = true;    // the program's own format
    QString DataHora() const; // "DD/MM/YYYY HH:MM"
};

double DataHoraDelphi(const QDateTime& dt);
QDateTime DataHoraDeDelphi(double dias);

class TdmRelatorios {
public:
    static TdmRelatorios& instance();
    void DefineBanco(security::IBanco* banco, int db);
    security::IBanco* Banco() const { return banco_; }

    // The layouts of one report (key and component name upper-cased), in NOME order.
    QList<LayoutArmazenado> Layouts(const QString& chave, const QString& componente,
                                    bool somentePadrao) const;

    // Replaces the report's design with its stored default layout (asking which one when
    // several are marked). Returns the name of the layout loaded, "" when the report keeps
    // its own design (no default layout, or one in an unsupported format).
    QString CarregarLayoutPadrao(QObject* form, const QString& nomeLayout,
                                 report::TppReport& relatorio);
    // Opens the layout manager on that report.
    void AbrirGerenciadorLayout(const QString& formulario, const QString& arquivo,
                                report::TppReport& relatorio, report::TppReport& original);

    // Writes (each in its own transaction on the main connection).
    qint64 Inclui(const QString& chave, const QString& componente, const QString& nome,
                  const QByteArray& layout);
    void Exclui(qint64 pk);
    void Renomeia(qint64 pk, const QString& nome);
    void GravaLayout(qint64 pk, const QByteArray& layout);
    void MarcaPadrao(qint64 pk);
    void LimpaPadroes(const QString& chave, const QString& componente);

    // The pick list when several layouts are default: the chosen index (a layout is always
    // chosen). Default: the "Gerênciador de Relatórios" list window.
    std::function<int(const QList<LayoutArmazenado>&)> EscolheLayout;
    // Shows the layout manager modally. Tests replace it.
    std::function<void(class TFRelatorio&)> ExibeGerenciador;

private:
    security::IBanco& banco() const;
    security::IBanco* banco_ = nullptr;
    int db_ = -1;
};

} // namespace zalp::shell
