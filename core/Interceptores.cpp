/*
 * Gives data sets the current entity's DB and gives new client rows a temporary negative key. The
 * installed hooks read DM when they fire, not when they are set, so they can be installed before
 * the data module exists.
 */
#include "core/Interceptores.h"

#include "core/Dm.h"
#include "core/Regras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetHooks.h"
#include "platform/data/Query.h"

namespace zalp::core {
namespace {

QString tabelaDe(const TDataSet& ds) {
    const QVariant t = ds.property("TabelaPK");
    if (t.isValid() && !t.toString().isEmpty())
        return t.toString();
    if (const auto* q = qobject_cast<const TFDQuery*>(&ds))
        return q->UpdateTableName;
    return {};
}

} // namespace

bool EhClientDataSet(const TDataSet& ds) {
    // Matches by class name through the meta-object, so classes derived from TClientDataSet count
    // too.
    return ds.inherits("zalp::TClientDataSet");
}

void AntesDeAbrir(TDataSet& ds) {
    if (!DM)
        return;
    const int db = DM->Cadcli().DB();
    if (auto* cds = qobject_cast<TClientDataSet*>(&ds)) {
        // Overwritten at every opening, so a reopened client data set follows an entity change.
        if (TFDParam* p = cds->Params().FindParam(QStringLiteral("DB")))
            p->setValue(db);
        return;
    }
    if (auto* q = qobject_cast<TFDQuery*>(&ds))
        if (TFDParam* p = q->FindParam(QStringLiteral("DB")); p && p->Value().isNull())
            p->setValue(db);
}

void NovoRegistro(TDataSet& ds) {
    if (!EhClientDataSet(ds))
        return;
    if (DM)
        if (TField* f = ds.FindField(QStringLiteral("DB")); f && f->IsNull())
            f->setValue(DM->Cadcli().DB());
    // The key step does not need DM; only the DB fill above does.
    const QString nomeChave = CampoChaveTemporaria(ds.FieldNames(), tabelaDe(ds));
    if (nomeChave.isEmpty())
        return;
    TField& chave = ds.FieldByName(nomeChave);
    // Zero or more is kept as a real key; a negative one is drawn again.
    if (!chave.IsNull() && chave.AsLargeInt() >= 0)
        return;
    const int linhas = ds.visibleCount();
    // While inserting, -1 matches no row index, so every row is compared; otherwise the current
    // row is left out, or its own value would count as taken.
    const int atual = ds.State() == dsInsert ? -1 : ds.currentRow();
    // Draws until no other row holds the number. Any field type but ftLargeint gets the 32-bit
    // range.
    const qint64 k = ChaveTemporariaNegativa(
        [&](qint64 v) {
            for (int r = 0; r < linhas; ++r) {
                if (r == atual)
                    continue;
                const QVariant x = ds.valueAt(r, chave);
                if (!x.isNull() && x.toLongLong() == v)
                    return true;
            }
            return false;
        },
        chave.DataType() != ftLargeint);
    chave.setValue(QVariant(qlonglong(k)));
}

void InstalaInterceptores() {
    DataSetHooks::setBeforeOpen([](TDataSet& ds) { AntesDeAbrir(ds); });
    DataSetHooks::setNewRecord([](TDataSet& ds) { NovoRegistro(ds); });
}

} // namespace zalp::core
