#pragma once
// The catalogue of funding-source rows seeded at every start, by state and exercise, and the
// engine that writes it: blocks of rows for one table, each guarded by an optional probe (a
// marker code whose absence makes the block run), written by insert-or-update one row at a
// time. A block of steps ("PASSOS") holds the one-off conversions that go with a state's
// blocks: deletion of codes nobody uses, normalisation of the source-group codes, the name
// history of the application codes and the messages after a conversion. The catalogue is data
// (":/seed/*.csv"); the writing goes through a destination that the validation service
// implements on its connection, always within the current entity.

#include "rules/RuleTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zalp::rules {

struct SondaSemente {
    QString tabela;
    QString coluna; // empty: the table's code column
    QString codigo; // empty: the marker is any row of the entity in the table
};

struct BlocoSemente {
    QString uf;
    int de = 0;
    int ate = 9999;
    QString tabela; // FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINCULO, VINCODIGONOME, PASSOS
    QString sonda;  // the probe as written; empty: the block runs at every start
    QList<SondaSemente> marcas; // the block runs when any of these markers is missing
    // "+" before the probe: the block runs when any marker is present instead; "-": when
    // every marker is missing.
    QChar modo;
    QList<QStringList> linhas;
};

// Parses a catalogue text ("BLOCO;uf;de;ate;tabela;sonda" headers, then rows; "#" comments).
// The probe is "TABELA=codigo", "TABELA.COLUNA=valor" or "TABELA=" (the table is empty), or
// several of these joined by "|" (the block runs when any of the markers is missing); a
// leading "+" makes it run when any marker is present, a leading "-" when none is.
QList<BlocoSemente> LeCatalogo(const QString& texto);
// Every catalogue file of the program's resources, in name order.
QList<BlocoSemente> CatalogoPadrao();

class DestinoSemente {
public:
    virtual ~DestinoSemente() = default;
    // True when the entity has a row of `tabela` whose `coluna` (empty: the code column) holds
    // `valor`; with an empty `valor`, when it has any row.
    virtual bool ExisteCodigo(const QString& tabela, const QString& coluna,
                              const QString& valor) = 0;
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
    // Renames the application code (group, code), inserting it when missing.
    virtual void GravaVinCodigoNome(const QString& grupo, const QString& codigo,
                                    const QString& nome) = 0;

    // The one-off steps; a failure throws and ends the state's section.
    // Deletes the entity's codes of `tabela` that none of `usuarias` refers to (by code or by
    // key); with `prefixo`, only the codes that begin with it. Returns the rows deleted.
    virtual int ApagaNaoUsados(const QString& tabela, const QStringList& usuarias,
                               const QString& prefixo) = 0;
    // Deletes the entity's application codes that no record uses: the default ones (PADRAO
    // 'S'), or every one when `grupoTodos` is given and the entity has codes of that group.
    virtual int ApagaAplicacoes(const QString& grupoTodos) = 0;
    // Deletes the entity's application groups left without codes.
    virtual int ApagaGruposVazios() = 0;
    // Rewrites every source-group code of the entity as its integer value with the mask's
    // leading zeros ("000", "00", "0"); with `tipoVazio`, an empty FONTIPO becomes "1". All or
    // nothing: a code that is not an integer or collides fails the whole step.
    virtual void NormalizaGrupos(const QString& mascara, bool tipoVazio) = 0;
    // Keeps the current names of the entity's groups and codes as their former names.
    virtual void GuardaNomes() = 0;
    // Points the extra-budgetary accounts whose source parts are not among their own detail
    // rows at their first detail row.
    virtual void CorrigeFontesDescon() = 0;
    // A message to the user (type as the message dialogs take it: 0 warning, 1 error, 2 info).
    virtual void Mensagem(int tipo, const QString& texto) = 0;
};

// The text of the error message of the state's section for the exercise (the exception's text
// follows it); empty when the state's failures end the whole seeding instead.
QString TextoFalhaSecao(const QString& uf, const QString& exercicio);

// Writes the blocks of the entity's state and exercise, in catalogue order; blocks with the
// same probe follow its first answer of the run. A row that fails is recorded in `erros`
// ("Erro :" + message) and the next row goes on. A failed step or probe ends the section: with
// a section message it is recorded in `erros` and shown through the destination, otherwise it
// is thrown to the caller. Returns the number of rows written.
int SemeiaFontes(const RuleContext& ctx, const QList<BlocoSemente>& catalogo,
                 DestinoSemente& destino, QString& erros);

} // namespace zalp::rules
