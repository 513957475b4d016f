#pragma once
// The twin of the main data module for the routines that keep a connection of their own to
// the year's database (the expense evolution): `FDCnx` points at the same per-year database
// as TDM::Conexao, with the same fixed settings, and connects on its first use.
//
//   TFDConnection& c = DmFD().AbreFDCnx();

#include <QObject>

namespace zalp {
class TFDConnection;
}

namespace zalp::core {

class TDM;

class TDmFD : public QObject {
    Q_OBJECT
public:
    explicit TDmFD(TDM& dm, QObject* parent = nullptr);
    ~TDmFD() override;

    TFDConnection* FDCnx;
    // Connects FDCnx (to the main module's database as it stands now) when it is not yet.
    TFDConnection& AbreFDCnx();

private:
    TDM& dm_;
};

// The twin of the global DM, made on first use (throws std::logic_error before start-up);
// it goes with the DM it was made for.
TDmFD& DmFD();

} // namespace zalp::core
