/*
 * Encrypts texts with AES-256-GCM so that the same text and key give the same bytes, and decrypts
 * them again. A TEvCriptografa holds a key, a text and its encrypted form; setting the text runs
 * cifra, setting the binary or hexadecimal form runs decifra, and the other fields follow. Both
 * directions get their working keys from derivaChaves, which refuses an empty key. The key file
 * path is shared by all instances behind a mutex, and the file is read when an instance is
 * default-constructed.
 */
#include "common/Criptografa.h"

#include "core/Config.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

namespace zalp {

namespace {

// First byte of a stored value; decifra refuses a value that starts with anything else, so a
// change of layout needs a new number.
constexpr char kVersao = 0x01;
constexpr int kNonce = 12;
constexpr int kTag = 16;

QByteArray hmac(const QByteArray& chave, const QByteArray& dados) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), chave.constData(), int(chave.size()),
              reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size()), out,
              &n))
        throw ECriptografia(QStringLiteral("Falha interna da criptografia."));
    return QByteArray(reinterpret_cast<const char*>(out), int(n));
}

struct Chaves {
    QByteArray cifra; // 32 bytes for AES-256
    QByteArray nonce; // key of the synthetic nonce
};

// Derives two separate keys from the one configured key by HMAC with different labels. Changing a
// label makes values already stored unreadable.
Chaves derivaChaves(const QString& chave) {
    if (chave.isEmpty())
        throw ECriptografia(QStringLiteral("Chave de criptografia não configurada."));
    const QByteArray material = chave.toUtf8();
    return {hmac(material, QByteArrayLiteral("zalp-criptografa-aes256gcm")),
            hmac(material, QByteArrayLiteral("zalp-criptografa-nonce"))};
}

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The result is version, nonce, ciphertext and tag in a row: a 3-byte text gives 1 + 12 + 3 + 16 =
// 32 bytes. Lengths count UTF-8 bytes, so "é" counts as two.
QByteArray cifra(const QString& chave, const QString& texto) {
    const Chaves k = derivaChaves(chave);
    const QByteArray claro = texto.toUtf8();
    const QByteArray nonce = hmac(k.nonce, claro).left(kNonce);
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray saida(claro.size() + 16, '\0');
    QByteArray tag(kTag, '\0');
    int n = 0, total = 0;
    auto u = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.data()); };
    // The nonce length has to be set after the cipher is chosen and before the key and nonce are
    // loaded.
    if (!ctx || !EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) ||
        !EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) ||
        !EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, u(k.cifra), u(nonce)) ||
        !EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()), &n, u(claro),
                           int(claro.size())))
        throw ECriptografia(QStringLiteral("Falha interna da criptografia."));
    total = n;
    if (!EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()) + total,
                             &n) ||
        !EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag.data()))
        throw ECriptografia(QStringLiteral("Falha interna da criptografia."));
    total += n;
    saida.truncate(total);
    return QByteArray(1, kVersao) + nonce + saida + tag;
}

QString decifra(const QString& chave, const QByteArray& bin) {
    const QString recusado =
        QStringLiteral("Valor criptografado inválido ou cifrado com outra chave.");
    // At least 1 + 12 + 16 = 29 bytes, otherwise the body length computed below would go negative.
    if (bin.size() < 1 + kNonce + kTag || bin.at(0) != kVersao)
        throw ECriptografia(recusado);
    const Chaves k = derivaChaves(chave);
    const QByteArray nonce = bin.mid(1, kNonce);
    const QByteArray corpo = bin.mid(1 + kNonce, bin.size() - 1 - kNonce - kTag);
    QByteArray tag = bin.right(kTag);
    auto u = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.data()); };
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray claro(corpo.size() + 16, '\0');
    int n = 0, total = 0;
    if (!ctx || !EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) ||
        !EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) ||
        !EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, u(k.cifra), u(nonce)) ||
        !EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()), &n, u(corpo),
                           int(corpo.size())))
        throw ECriptografia(recusado);
    total = n;
    // The tag must be in place before the final call, which compares it with the one computed;
    // until that succeeds claro is unverified and must not leave this function.
    if (!EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()) + total,
                            &n) <= 0)
        throw ECriptografia(recusado);
    total += n;
    claro.truncate(total);
    // The nonce must be the one this text yields under this key.
    if (hmac(k.nonce, claro).left(kNonce) != nonce)
        throw ECriptografia(recusado);
    return QString::fromUtf8(claro);
}

QMutex& travaArquivo() {
    static QMutex m;
    return m;
}
QString& arquivoChave() {
    static QString caminho;
    return caminho;
}

} // namespace

TEvCriptografa::TEvCriptografa() : chave_(ChavePadrao()) {}
TEvCriptografa::TEvCriptografa(const QString& chave) : chave_(chave) {}

// Text and binary already held stay as they are; the new key counts from the next conversion.
void TEvCriptografa::setKey(const QString& chave) {
    chave_ = chave;
}

void TEvCriptografa::setText(const QString& texto) {
    // Encrypts before storing the text, so when cifra throws, the previous pair stays whole. An
    // empty text never reaches the key check.
    bin_ = texto.isEmpty() ? QByteArray() : cifra(chave_, texto);
    texto_ = texto;
}

// Clears both fields first, so a refused value leaves them empty instead of showing the previous
// text.
void TEvCriptografa::setCriptoBin(const QByteArray& bin) {
    texto_.clear();
    bin_.clear();
    if (bin.isEmpty())
        return;
    texto_ = decifra(chave_, bin);
    bin_ = bin;
}

QString TEvCriptografa::CriptoHex() const {
    return QString::fromLatin1(bin_.toHex().toUpper());
}

void TEvCriptografa::setCriptoHex(const QString& hex) {
    const QString t = hex.trimmed();
    // QByteArray::fromHex skips characters that are not hexadecimal, so bad input is refused here
    // instead of being decoded into other bytes.
    static const QString digitos = QStringLiteral("0123456789ABCDEFabcdef");
    bool ok = t.size() % 2 == 0;
    for (QChar c : t)
        ok = ok && digitos.contains(c);
    if (!ok) {
        texto_.clear();
        bin_.clear();
        throw ECriptografia(
            QStringLiteral("Valor criptografado inválido ou cifrado com outra chave."));
    }
    setCriptoBin(QByteArray::fromHex(t.toLatin1()));
}

QString TEvCriptografa::TextToCriptoHex(const QString& texto) {
    setText(texto);
    return CriptoHex();
}

QString TEvCriptografa::CriptoHexToText(const QString& hex) {
    setCriptoHex(hex);
    return texto_;
}

void TEvCriptografa::DefineArquivoChave(const QString& caminho) {
    QMutexLocker lock(&travaArquivo());
    arquivoChave() = caminho;
}

QString TEvCriptografa::ArquivoChave() {
    QMutexLocker lock(&travaArquivo());
    if (!arquivoChave().isEmpty())
        return arquivoChave();
    const QString env = qEnvironmentVariable("ZALP_CHAVE_ARQUIVO");
    if (!env.isEmpty())
        return env;
    // Beside ZALP.INI: the folder the installation shares between its stations.
    return QDir(core::CaminhoArquivoConfiguracao(QStringLiteral("zalp.chave")))
        .filePath(QStringLiteral("zalp.chave"));
}

QString TEvCriptografa::ChavePadrao() {
    const QString caminho = ArquivoChave();
    if (caminho.isEmpty())
        return {};
    QFile f(caminho);
    // A missing or unreadable file gives an empty key without an error; the failure shows later,
    // when derivaChaves is asked to use it.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

bool TEvCriptografa::CriaArquivoChave(const QString& caminho) {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Permissions are narrowed while the file is still empty, before the key goes in.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
    // 64 digits and a line feed make 65 bytes; ChavePadrao trims the line feed away.
    return f.write(hex + '\n') == hex.size() + 1;
}

} // namespace zalp
