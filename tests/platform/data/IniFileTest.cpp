/*
 * Checks an INI reader and writer, and a code page 1252 codec, by comparing exact bytes. Each INI
 * test gets its own temporary directory: write() puts raw bytes at path_, a TIniFile on the same
 * path reads or changes them, and read() fetches the result so that line ends, spelling and
 * encoding can be compared. The codec test at the end needs no file and works on byte arrays
 * alone.
 */
#include "platform/data/IniFile.h"
#include "platform/data/Win1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zalp::TIniFile;

namespace {

// path_ names a file that does not exist until write() or a writing call on TIniFile creates it.
// Googletest builds a new fixture for each test, so nothing carries over between them.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QTemporaryDir creates only its own last directory, so a base directory that is missing
        // has to be made first.
        QDir().mkpath(qEnvironmentVariable("ZALP_TEST_TMP", QDir::tempPath()));
        // The X characters are replaced to give a unique name, and the directory is removed when
        // dir_ is destroyed.
        dir_ = std::make_unique<QTemporaryDir>(
            qEnvironmentVariable("ZALP_TEST_TMP", QDir::tempPath()) + "/ini-XXXXXX");
        path_ = dir_->filePath("ZALP.INI");
    }
    // WriteOnly truncates, so each call replaces the whole file. The QFile destructor closes it on
    // return, which makes the bytes visible to the next reader.
    void write(const QByteArray& bytes) {
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // EXPECT_TRUE is needed here because ASSERT_TRUE returns without a value and does not compile
    // in a function that returns one.
    QByteArray read() {
        QFile f(path_);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

} // namespace

TEST_F(IniFileTest, LooksUpLikeWindows) {
    write("; comment\r\n[ZALP]\r\nAno=2026\r\n  Servidor =  srv01  \r\nQuoted=\"  a b \"\r\n"
          "Ano=1999\r\n[zalp]\r\nOutro=1\r\n[LOGIN]\r\nDB=3\r\nHex=$1F\r\nBad=12x\r\n"
          "Flag=TRUE\r\n");
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("zalp", "ANO"), "2026"); // first key of the first section wins
    EXPECT_EQ(ini.ReadString("ZALP", "servidor"), "srv01");
    // Quotes are removed but the blanks inside them stay, while the unquoted srv01 above lost the
    // blanks around it.
    EXPECT_EQ(ini.ReadString("ZALP", "Quoted"), "  a b ");
    EXPECT_EQ(ini.ReadString("ZALP", "Outro", "d"), "d"); // only the first [zalp] is read
    EXPECT_EQ(ini.ReadString("ZALP", "missing", "def"), "def");
    EXPECT_EQ(ini.ReadString("NOPE", "Ano", "x"), "x");
    EXPECT_EQ(ini.ReadInteger("login", "db", -1), 3);
    // The $ prefix marks hexadecimal: $1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger("LOGIN", "Hex"), 31);
    // A number followed by other characters is rejected whole, so the default 7 comes back and not
    // 12.
    EXPECT_EQ(ini.ReadInteger("LOGIN", "Bad", 7), 7);
    EXPECT_TRUE(ini.ReadBool("LOGIN", "Flag"));
    // A number other than zero counts as true, here DB=3.
    EXPECT_TRUE(ini.ReadBool("LOGIN", "DB"));
    EXPECT_TRUE(ini.SectionExists("Login"));
    EXPECT_FALSE(ini.ValueExists("Login", "Ano"));
    // The repeated [zalp] is listed once, under the spelling of its first header.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"ZALP", "LOGIN"}));
    EXPECT_EQ(ini.ReadSection("LOGIN"), (QStringList{"DB", "Hex", "Bad", "Flag"}));
}

TEST_F(IniFileTest, MissingFileReadsDefaults) {
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("ZALP", "Ano", "2000"), "2000");
    EXPECT_EQ(ini.ReadInteger("ZALP", "Ano", 5), 5);
    EXPECT_FALSE(ini.SectionExists("ZALP"));
    ini.WriteString("ZALP", "Ano", "2026");
    // With no existing line ends to follow, a new file gets CR LF.
    EXPECT_EQ(read(), QByteArray("[ZALP]\r\nAno=2026\r\n"));
}

TEST_F(IniFileTest, ReadsTheFileAnewAtEveryCall) {
    write("[ZALP]\nAno=2025\n");
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("ZALP", "Ano"), "2025");
    // The file changes behind the open object, so a value cached by the first read would show here
    // as 2025.
    write("[ZALP]\nAno=2026\n");
    EXPECT_EQ(ini.ReadString("ZALP", "Ano"), "2026");
}

TEST_F(IniFileTest, WritingKeepsTheRestOfTheFile) {
    write("; family settings\n[ZALP]\nano=2025\nServidor=\n\n[Other]\nK = v ; x\n");
    TIniFile ini(path_);
    ini.WriteString("Zalp", "ANO", "2026"); // replaces, keeps the key's spelling
    // The new key goes after Servidor= but before the blank line, which keeps separating the
    // section from [Other].
    ini.WriteString("ZALP", "Caminho_Base_Dados", "C:\\ZALP\\"); // appended to its section
    ini.WriteInteger("NEW", "N", 4);                             // new section at the end
    EXPECT_EQ(read(), QByteArray("; family settings\n[ZALP]\nano=2026\nServidor=\n"
                                 "Caminho_Base_Dados=C:\\ZALP\\\n\n[Other]\nK = v ; x\n\n"
                                 "[NEW]\nN=4\n"));
    // The key's whole line goes, even though its value was empty.
    ini.DeleteKey("zalp", "servidor");
    // The header, its key and one blank line go, so a single blank line is left before [NEW].
    ini.EraseSection("other");
    EXPECT_EQ(read(), QByteArray("; family settings\n[ZALP]\nano=2026\n"
                                 "Caminho_Base_Dados=C:\\ZALP\\\n\n[NEW]\nN=4\n"));
}

TEST_F(IniFileTest, KeepsTheEncodingOfTheFile) {
    // Code page 1252 file: "São Paulo" with the byte E3.
    write("[ZALP]\r\nCidade=S\xE3o Paulo\r\n");
    // One object serves all three files below, so the encoding has to be found again from the
    // bytes at each call. E3 followed by a plain "o" is not valid UTF-8, which leaves code page
    // 1252.
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("ZALP", "Cidade"), QString::fromUtf8("São Paulo"));
    ini.WriteString("ZALP", "Nome", QString::fromUtf8("Prefeitura de Ribeirão"));
    EXPECT_EQ(read(),
              QByteArray("[ZALP]\r\nCidade=S\xE3o Paulo\r\nNome=Prefeitura de Ribeir\xE3o\r\n"));

    // UTF-8 file (with its mark) stays UTF-8.
    write("\xEF\xBB\xBF[ZALP]\nCidade=S\xC3\xA3o Paulo\n");
    // Finding [ZALP] also shows that the mark is not taken as part of the first line.
    EXPECT_EQ(ini.ReadString("ZALP", "Cidade"), QString::fromUtf8("São Paulo"));
    ini.WriteString("ZALP", "Nome", QString::fromUtf8("Ribeirão"));
    EXPECT_EQ(read(),
              QByteArray("\xEF\xBB\xBF[ZALP]\nCidade=S\xC3\xA3o Paulo\nNome=Ribeir\xC3\xA3o\n"));

    write("[ZALP]\nCidade=S\xC3\xA3o Paulo"); // no mark, no final line end
    EXPECT_EQ(ini.ReadString("ZALP", "Cidade"), QString::fromUtf8("São Paulo"));
    ini.WriteString("ZALP", "Ano", "2026");
    // A line end is added between the old last line and the new one, and the file still ends
    // without one.
    EXPECT_EQ(read(), QByteArray("[ZALP]\nCidade=S\xC3\xA3o Paulo\nAno=2026"));
}

// Decoding must give one character per byte, so the index into text equals the byte value. That
// includes the five bytes to which code page 1252 assigns no character; they too must come back
// unchanged.
TEST(Win1252, RoundTripsEveryByteAndFlagsWhatItCannotEncode) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QString text = zalp::win1252::decode(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xE7], QChar(0xE7));
    // Starting from false proves that encode() sets the flag on success; the last call starts from
    // true and proves the opposite.
    bool ok = false;
    EXPECT_EQ(zalp::win1252::encode(text, &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(zalp::win1252::canEncode(QString::fromUtf8("Exercício – “ação” €")));
    EXPECT_FALSE(zalp::win1252::canEncode(QString::fromUtf8("Ω")));
    // The emoji takes two UTF-16 units in a QString but gives a single question mark, so four
    // characters become four bytes.
    EXPECT_EQ(zalp::win1252::encode(QString::fromUtf8("aΩ😀b"), &ok), QByteArray("a??b"));
    EXPECT_FALSE(ok);
}
