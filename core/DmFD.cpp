/*
 * Keeps a second connection to the main module's database, configured at construction and opened
 * on demand. DmFD() holds one instance per main data module and AbreFDCnx() connects it.
 */
#include "core/DmFD.h"

#include "core/Conexoes.h"
#include "core/Dm.h"
#include "platform/data/Connection.h"

#include <QPointer>
#include <stdexcept>

namespace zalp::core {

TDmFD::TDmFD(TDM& dm, QObject* parent) : QObject(parent), FDCnx(new TFDConnection(this)), dm_(dm) {
    setObjectName(QStringLiteral("DmFD"));
    FDCnx->setObjectName(QStringLiteral("FDCnx"));
    ConfiguraConexao(*FDCnx);
    // The entity goes to the session at every connect, as on the main connection.
    FDCnx->setAfterConnect([this](TFDConnection& c) { dm_.Cadcli().setContextoDB(c); });
}

TDmFD::~TDmFD() = default;

TFDConnection& TDmFD::AbreFDCnx() {
    if (!FDCnx->Connected()) {
        // Settings and path go in before Open(), so a reconnection follows the current path. An
        // open connection keeps its old one.
        ConfiguraConexao(*FDCnx);
        ApontaConexao(*FDCnx, dm_.CaminhoBanco());
        FDCnx->Open();
    }
    return *FDCnx;
}

TDmFD& DmFD() {
    static QPointer<TDmFD> unico;
    static TDM* dono = nullptr;
    if (!DM)
        throw std::logic_error("DmFD before the main data module");
    // QPointer turns null when the old DM deletes its child; dono catches a DM that was replaced.
    if (!unico || dono != DM) {
        delete unico.data();
        unico = new TDmFD(*DM, DM); // freed with its DM
        dono = DM;
    }
    return *unico;
}

} // namespace zalp::core
