#pragma once
// The text scrambler for stored secrets (user codes, rights strings, proxy and certificate
// passwords). AES-256-GCM with a synthetic nonce: the nonce is an HMAC of the text under a key
// derived from the component's key, so one text always scrambles to the same value (the
// permission checks look users up by their scrambled code) while different texts never share
// a nonce. A value scrambled under another key, or altered, is refused (ECriptografia), never
// turned into garbage.
//
// The key is never built into the program: it comes from a key file outside the database
// (DefineArquivoChave, else the ZALP_CHAVE_ARQUIVO environment variable, else "zalp.chave"
// in the configuration folder beside ZALP.INI) or is set on `Key`. Every station that shares
// a database must read the same key file; the program makes one by itself only for the
// demo profile.

#include "common/Erros.h"

#include <QByteArray>
#include <QString>

namespace zalp {

class ECriptografia : public ERotinaErro {
public:
    using ERotinaErro::ERotinaErro;
};

class TEvCriptografa {
public:
    // Takes the program's key (ChavePadrao); empty when none is configured.
    TEvCriptografa();
    explicit TEvCriptografa(const QString& chave);

    QString Key() const { return chave_; }
    void setKey(const QString& chave);

    QString Text() const { return texto_; }
    // Scrambles the text: CriptoBin and CriptoHex follow. An empty text scrambles to empty.
    void setText(const QString& texto);

    QByteArray CriptoBin() const { return bin_; }
    // Unscrambles: Text follows. ECriptografia for a wrong key or an altered value.
    void setCriptoBin(const QByteArray& bin);

    // CriptoBin written as two upper-case hexadecimal digits per byte.
    QString CriptoHex() const;
    void setCriptoHex(const QString& hex);

    QString TextToCriptoHex(const QString& texto);
    QString CriptoHexToText(const QString& hex);

    // The program's key: the contents of the key file, trimmed. Empty when none is set.
    static QString ChavePadrao();
    // Where the key file lives (the application core points it at the configuration folder).
    static void DefineArquivoChave(const QString& caminho);
    static QString ArquivoChave();
    // Writes a new random key (64 hex digits) into the file, readable by its owner only.
    // False when the file could not be written.
    static bool CriaArquivoChave(const QString& caminho);

private:
    QString chave_;
    QString texto_;
    QByteArray bin_;
};

} // namespace zalp
