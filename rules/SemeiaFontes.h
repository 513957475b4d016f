#pragma once
// The catalogue of funding-source rows seeded at every start, by state and exercise, and the
// engine that writes it: blocks of rows for one table, each guarded by an optional probe (a
// marker code whose absence makes the block run), written by insert-or-update one row at a
// time. The catalogue is data (":/seed/*.csv"); the writing goes through a destination that
// the validation service implements on its connection.

#include "rules/RuleTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zalp::rules {

struct BlocoSemente {
    QString uf;
    int de = 0;
    int ate = 9999;
    QString tabela;      // FONINDUSO, FONGRUPO, FONCODIGO, FONRO or VINCULO
    QString sondaTabela; // empty: the block runs at every start
    QString sondaCodigo;
    QList<QStringList> linhas;
};

// Parses a catalogue text ("BLOCO;uf;de;ate;tabela;sonda" headers, then rows; "#" comments).
QList<BlocoSemente> LeCatalogo(const QString& texto);
// Every catalogue file of the program's resources, in name order.
QList<BlocoSemente> CatalogoPadrao();

class DestinoSemente {
public:
    virtual ~DestinoSemente() = default;
    virtual bool ExisteCodigo(const QString& tabela, const QString& codigo) = 0;
    // The write operations: create the row or rewrite its columns; never delete.
    virtual void GravaFonInduso(const QString& codigo, const QString& descricao) = 0;
    virtual void GravaFonGrupo(const QString& codigo, const QString& tipo,
                               const QString& descricao) = 0;
    virtual void GravaFonCodigo(const QString& codigo, const QString& tipo,
                                const QString& descricao, const QString& vinculado) = 0;
    virtual void GravaFonRo(const QString& codigo, const QString& descricao) = 0;
    virtual void GravaVinculo(const QString& grupo, const QString& nomeGrupo,
                              const QString& nomeCodigo, const QString& codigo,
                              const QString& detalhamento) = 0;
};

// Writes the blocks of the entity's state and exercise. A row that fails is recorded in
// `erros` ("Erro :" + message) and the next row goes on. Returns the number of rows written.
int SemeiaFontes(const RuleContext& ctx, const QList<BlocoSemente>& catalogo,
                 DestinoSemente& destino, QString& erros);

} // namespace zalp::rules
