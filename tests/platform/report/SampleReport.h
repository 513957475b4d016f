/*
 * Supplies expense rows and a report layout that fit together. The pipeline has seven columns, and
 * its rows come out ordered by ORGAO and then UNIDADE, which are the two columns the report groups
 * on. The report reads its data by column name, so a renamed column has to change in both
 * functions. It is given a plain pointer to the pipeline, so a caller that keeps ownership must
 * also keep the pipeline alive while the report uses it.
 */
#pragma once
// A budget-style two-level grouped report (organ, unit) over an in-memory pipeline, shared by
// the report tests, the preview screenshot and the benchmark.

#include "platform/data/Currency.h"
#include "platform/report/Report.h"

#include <memory>

namespace zalp::report::sample {

// Gives organs * unitsPerOrgan * linesPerUnit rows, and a count of zero gives a pipeline with
// columns but no rows. Values are appended in the order of the column list. Unit codes are o * 100
// + u, so organ 2, unit 3 is 203; they stay distinct between organs up to 100 units each, since
// unit 101 of organ 1 would be 201 again.
inline std::unique_ptr<TppMemoryPipeline> MakeExpenses(int organs, int unitsPerOrgan,
                                                       int linesPerUnit) {
    auto p = std::make_unique<TppMemoryPipeline>(
        QStringLiteral("ppDespesa"), QStringList{"ORGAO", "NOME_ORGAO", "UNIDADE", "NOME_UNIDADE",
                                                 "FICHA", "DESCRICAO", "DOTAC"});
    // Runs on through all three loops without a restart, so each row has its own number. The
    // amount grows with it: ficha 1 gives 123461 at scale 2. The product is plain int arithmetic,
    // which fits 32 bits up to ficha 17394.
    int ficha = 1;
    for (int o = 1; o <= organs; ++o)
        for (int u = 1; u <= unitsPerOrgan; ++u)
            for (int l = 1; l <= linesPerUnit; ++l, ++ficha)
                p->AppendRow({o, QStringLiteral("ÓRGÃO %1").arg(o), o * 100 + u,
                              QStringLiteral("Unidade %1.%2").arg(o).arg(u), ficha,
                              QStringLiteral("Despesa da ficha %1").arg(ficha),
                              QVariant::fromValue(Currency::fromScaled(123456 * ficha + 5, 2))});
    return p;
}

inline std::unique_ptr<TppReport> MakeGroupedReport(TppDataPipeline* data) {
    auto r = std::make_unique<TppReport>(QStringLiteral("ppRelatorio"));
    r->PageSetup.Paper = TppPaper::A4;
    r->SetPipeline(data);
    // The part after the semicolon formats negative amounts.
    const QString money = QStringLiteral("#,0.00;-#,0.00");

    TppBand* h = r->Header();
    h->Height = 18;
    auto* t = h->Add<TppLabel>(QStringLiteral("lblTitulo"));
    t->Caption = QStringLiteral("DEMONSTRATIVO DA DESPESA POR ÓRGÃO E UNIDADE");
    t->Width = 140;
    t->Font.Bold = true;
    t->Font.Size = 11;
    auto* ent = h->Add<TppLabel>(QStringLiteral("TitEnt"));
    ent->Top = 7;
    ent->Width = 140;
    auto* pg = h->Add<TppSystemVariable>(QStringLiteral("ppSystemVariable3"));
    pg->VarType = TppVarType::PageSetDesc;
    pg->Left = 160;
    pg->Width = 35;
    pg->Alignment = TppAlignment::Right;
    auto* line = h->Add<TppLine>(QStringLiteral("ppLine1"));
    line->Top = 16;
    line->Width = 195;
    line->Height = 1;

    // The outer group is added before the unit group, which makes the unit the inner level.
    TppGroup* g1 = r->AddGroup(QStringLiteral("grpOrgao"), QStringLiteral("ORGAO"));
    g1->Header->Height = 7;
    auto* on = g1->Header->Add<TppDBText>(QStringLiteral("dbNomeOrgao"));
    on->DataField = QStringLiteral("NOME_ORGAO");
    on->Width = 100;
    on->Font.Bold = true;
    // This total stands in the group header, ahead of the rows it adds up, so it needs LookAhead
    // to show the full sum there.
    auto* ahead = g1->Header->Add<TppDBCalc>(QStringLiteral("calcOrgaoAntecipado"));
    ahead->DataField = QStringLiteral("DOTAC");
    ahead->ResetGroup = QStringLiteral("grpOrgao");
    ahead->LookAhead = true;
    ahead->DisplayFormat = money;
    // 150 plus 45 ends at 195, the width of the header line; the other amounts use the same
    // numbers, so the figures line up.
    ahead->Left = 150;
    ahead->Width = 45;
    ahead->Alignment = TppAlignment::Right;
    ahead->Font.Bold = true;
    g1->Footer->Height = 8;
    auto* ol = g1->Footer->Add<TppLabel>(QStringLiteral("lblTotalOrgao"));
    ol->Caption = QStringLiteral("Total do órgão");
    ol->Font.Bold = true;
    auto* ot = g1->Footer->Add<TppDBCalc>(QStringLiteral("calcTotalOrgao"));
    *ot = *ahead;
    // The assignment above copied the name and the look-ahead flag along with column, format,
    // reset group and position. The name is set again to keep the two totals apart.
    ot->Name = QStringLiteral("calcTotalOrgao");
    // By the footer the group's rows have gone by, so a running sum is enough.
    ot->LookAhead = false;

    TppGroup* g2 = r->AddGroup(QStringLiteral("grpUnidade"), QStringLiteral("UNIDADE"));
    g2->Header->Height = 6;
    auto* un = g2->Header->Add<TppDBText>(QStringLiteral("dbNomeUnidade"));
    un->DataField = QStringLiteral("NOME_UNIDADE");
    un->Left = 5;
    un->Width = 100;
    g2->Footer->Height = 6;
    auto* ul = g2->Footer->Add<TppLabel>(QStringLiteral("lblTotalUnidade"));
    ul->Caption = QStringLiteral("Total da unidade");
    ul->Left = 5;
    auto* ut = g2->Footer->Add<TppDBCalc>(QStringLiteral("calcTotalUnidade"));
    ut->DataField = QStringLiteral("DOTAC");
    // Restarts the sum for each unit; without it the figure would carry over from the unit before.
    ut->ResetGroup = QStringLiteral("grpUnidade");
    ut->DisplayFormat = money;
    ut->Left = 150;
    ut->Width = 45;
    ut->Alignment = TppAlignment::Right;

    TppBand* d = r->Detail();
    d->Height = 5;
    auto* fi = d->Add<TppDBText>(QStringLiteral("dbFicha"));
    fi->DataField = QStringLiteral("FICHA");
    // Pads with zeros, so ficha 7 prints as 0007.
    fi->DisplayFormat = QStringLiteral("0000");
    fi->Left = 10;
    fi->Width = 15;
    auto* de = d->Add<TppDBText>(QStringLiteral("dbDescricao"));
    de->DataField = QStringLiteral("DESCRICAO");
    de->Left = 28;
    de->Width = 110;
    auto* va = d->Add<TppDBText>(QStringLiteral("dbDotac"));
    va->DataField = QStringLiteral("DOTAC");
    va->DisplayFormat = money;
    va->Left = 150;
    va->Width = 45;
    va->Alignment = TppAlignment::Right;

    TppBand* s = r->Summary();
    s->Height = 10;
    auto* sl = s->Add<TppLabel>(QStringLiteral("lblTotalGeral"));
    sl->Caption = QStringLiteral("Total Geral");
    sl->Top = 2;
    sl->Font.Bold = true;
    // Has no ResetGroup, unlike the group totals, so it adds up the whole report.
    auto* st = s->Add<TppDBCalc>(QStringLiteral("calcTotalGeral"));
    st->DataField = QStringLiteral("DOTAC");
    st->DisplayFormat = money;
    st->Top = 2;
    st->Left = 150;
    st->Width = 45;
    st->Alignment = TppAlignment::Right;
    st->Font.Bold = true;

    TppBand* f = r->Footer();
    f->Height = 8;
    f->DynamicHeight = false;
    auto* fl = f->Add<TppLabel>(QStringLiteral("lblRodape"));
    fl->Caption = QStringLiteral("Zideduzod Programa");
    fl->Top = 2;
    fl->Font.Size = 7;
    return r;
}

} // namespace zalp::report::sample
