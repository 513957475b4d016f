/*
 * Checks encryption of texts to hex or binary and back. An object takes its key from the
 * constructor or, when built without one, from a key file whose path is shared by the class. Tests
 * that set this path put it back to empty at the end, since a later default-built object would
 * otherwise pick it up. Refused keys and values are reported as ECriptografia.
 */
#include "common/Criptografa.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zalp;

TEST(Criptografa, IdaEVoltaComAMesmaChave) {
    TEvCriptografa a(QStringLiteral("chave-de-teste-1"));
    for (const QString& texto : {QStringLiteral("ADMIN"), QStringLiteral("SNSNSSNNN"),
                                 QStringLiteral("senha do proxy çãé 123"), QString(500, 'x')}) {
        const QString hex = a.TextToCriptoHex(texto);
        EXPECT_FALSE(hex.contains(texto));
        EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2})+$").match(hex).hasMatch());
        TEvCriptografa b(QStringLiteral("chave-de-teste-1"));
        EXPECT_EQ(b.CriptoHexToText(hex), texto);
        // Object a still holds the value from its last TextToCriptoHex, so the binary form carries
        // the same text to b.
        b.setCriptoBin(a.CriptoBin());
        EXPECT_EQ(b.Text(), texto);
    }
}

TEST(Criptografa, MesmoTextoMesmoValorParaBuscas) {
    TEvCriptografa a(QStringLiteral("k"));
    // The result depends on key and text alone, with no random part, so an encrypted search term
    // can be compared for equality.
    EXPECT_EQ(a.TextToCriptoHex("USUARIO1"), a.TextToCriptoHex("USUARIO1"));
    EXPECT_NE(a.TextToCriptoHex("USUARIO1"), a.TextToCriptoHex("USUARIO2"));
    TEvCriptografa outra(QStringLiteral("k2"));
    EXPECT_NE(outra.TextToCriptoHex("USUARIO1"), a.TextToCriptoHex("USUARIO1"));
}

TEST(Criptografa, ChaveErradaOuValorAlteradoRecusado) {
    TEvCriptografa a(QStringLiteral("certa"));
    const QString hex = a.TextToCriptoHex("segredo");
    TEvCriptografa errada(QStringLiteral("errada"));
    EXPECT_THROW(errada.CriptoHexToText(hex), ECriptografia);
    EXPECT_EQ(errada.Text(), "");
    QString alterado = hex;
    // Puts in a last hex digit that is sure to differ, so the value stays well-formed hex and is
    // refused for its content.
    alterado[alterado.size() - 1] = alterado.endsWith('0') ? '1' : '0';
    EXPECT_THROW(a.CriptoHexToText(alterado), ECriptografia);
    EXPECT_THROW(a.CriptoHexToText("ZZ"), ECriptografia);
    // An odd number of digits cannot form whole bytes; "0102" below can, but two bytes are refused
    // as well.
    EXPECT_THROW(a.CriptoHexToText("ABC"), ECriptografia);
    EXPECT_THROW(a.CriptoHexToText("0102"), ECriptografia);
}

TEST(Criptografa, SemChaveNadaECifrado) {
    TEvCriptografa::DefineArquivoChave(QStringLiteral("/caminho/que/nao/existe.chave"));
    TEvCriptografa semChave;
    EXPECT_EQ(semChave.Key(), "");
    EXPECT_THROW(semChave.setText("x"), ECriptografia);
    semChave.setText(""); // an empty value stays empty
    EXPECT_EQ(semChave.CriptoHex(), "");
    TEvCriptografa::DefineArquivoChave({});
}

TEST(Criptografa, ChaveDoArquivo) {
    QTemporaryDir dir(qEnvironmentVariable("ZALP_TEST_TMP", QDir::tempPath()) + "/chaveXXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString arq = dir.filePath("zalp.chave");
    ASSERT_TRUE(TEvCriptografa::CriaArquivoChave(arq));
    // Neither the group nor others may read the key file.
    EXPECT_EQ(QFile(arq).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    TEvCriptografa::DefineArquivoChave(arq);
    TEvCriptografa a;
    EXPECT_EQ(a.Key().size(), 64);
    const QString hex = a.TextToCriptoHex("123");
    TEvCriptografa b;
    EXPECT_EQ(b.CriptoHexToText(hex), "123");
    // A new key file makes the old values unreadable.
    ASSERT_TRUE(TEvCriptografa::CriaArquivoChave(arq));
    TEvCriptografa c;
    EXPECT_THROW(c.CriptoHexToText(hex), ECriptografia);
    TEvCriptografa::DefineArquivoChave({});
}
