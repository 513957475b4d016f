/*
 * Tests how the program finds its settings file and turns the settings into working folders. A
 * search order picks the folder that holds ZALP.INI, and year, base path, server and server system
 * are then read from it to compose a path for a short folder code. Some calls also create the
 * folder on disk. Profile folder, program folder and environment variables are process-wide, so
 * whatever a test sets must be undone before the next one.
 */
#include "core/Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zalp::core;

namespace {

// Gives each test its own temporary tree with a profile folder inside, so the real settings of the
// machine are neither read nor changed.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable lets the caller place the temporary files elsewhere. mkpath comes next
        // because QTemporaryDir does not create missing parent folders.
        const QString root = qEnvironmentVariable("ZALP_TEST_TMP", QDir::tempPath());
        QDir().mkpath(root);
        dir_ = std::make_unique<QTemporaryDir>(root + "/cfg-XXXXXX");
        perfil_ = dir_->filePath("perfil");
        QDir().mkpath(perfil_);
        DefinePastaPerfil(perfil_);
    }
    void TearDown() override { DefinePastaPerfil({}); }
    // Replaces the whole settings file. The local QFile closes at the end of the function, so the
    // text is on disk when the caller opens it. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void ini(const QByteArray& text) {
        QFile f(perfil_ + "/ZALP.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Deletes the tree when the fixture is destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
    QString perfil_;
};

} // namespace

TEST_F(ConfigTest, ConfigurationFolderFollowsTheProfileThenUserThenProgram) {
    EXPECT_EQ(CaminhoArquivoConfiguracao("ZALP.INI"), perfil_ + "/");
    // SetUp defined a profile folder, which wins over the others, so it must be cleared before the
    // rest of the search order can be seen.
    DefinePastaPerfil({});
    const QString prog = dir_->filePath("prog");
    QDir().mkpath(prog);
    DefinePastaPrograma(prog);
    // Together these two variables give the per-user folder, <APPDATA>/ZALP/<USERDOMAIN>/. It does
    // not exist yet, so the next call falls back to the program's folder.
    qputenv("APPDATA", dir_->filePath("appdata").toUtf8());
    qputenv("USERDOMAIN", "PREFEITURA");
    // No file in the per-user folder: the program's folder.
    EXPECT_EQ(CaminhoArquivoConfiguracao("ZALP.INI"), prog + "/");
    QFile f(prog + "/ZALP.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ZALP]\nAno=2026\n");
    // Closing flushes the text, so the copy made by the next call finds the full file.
    f.close();
    // Forced copy brings the file into the per-user folder, which then wins.
    const QString usuario = dir_->filePath("appdata") + "/ZALP/PREFEITURA/";
    EXPECT_EQ(CaminhoArquivoConfiguracao("ZALP.INI", true), usuario);
    EXPECT_TRUE(QFileInfo::exists(usuario + "ZALP.INI"));
    EXPECT_EQ(CaminhoArquivoConfiguracao("ZALP.INI"), usuario);
    // Environment variables last for the whole process, and later tests would otherwise see them.
    qunsetenv("APPDATA");
    qunsetenv("USERDOMAIN");
    DefinePastaPrograma({});
}

// In the codes, A goes back and P goes forward from Ano, and a digit before or after the A gives
// the number of years: with 2026, "DA" is 2025, "DA3" is 2023, "B4A" is 2022 and "DP" is 2027.
// Upper and lower case are equal.
TEST_F(ConfigTest, FolderKindsWithoutAndWithServer) {
    struct Case {
        const char* ini;
        const char* tipo;
        const char* esperado;
    } cases[] = {
        // No server, Windows paths as the family stores them.
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "d", "C:\\ZALP\\ARQ2026\\"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "B", "C:\\ZALP\\ARQ2026\\"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "BK", "C:\\ZALP\\ARQ2026\\"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "DA", "C:\\ZALP\\ARQ2025\\"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "DA3", "C:\\ZALP\\ARQ2023\\"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "BA2", "C:\\ZALP\\ARQ2024\\"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "B4A", "C:\\ZALP\\ARQ2022\\"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "DP", "C:\\ZALP\\ARQ2027\\"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "TD", "C:\\ZALP\\MORVEX\\"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\\\n", "RTM", "C:\\ZALP\\RTM\\"},
        // Values joined as read: no separator is put before "ARQ".
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=C:\\ZALP\n", "D", "C:\\ZALPARQ2026\\"},
        // SO_Servidor LINUX (exactly) gives "/".
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=/srv/zalp/\nSO_Servidor=LINUX\n", "D",
         "/srv/zalp/ARQ2026/"},
        {"[ZALP]\nAno=2026\nCaminho_Base_Dados=/srv/zalp/\nSO_Servidor=LINUX\n", "BA",
         "/srv/zalp/ARQ2025/"},
        // A missing file or key only shortens the path.
        {"", "D", "ARQ\\"},
        // With a server: "D" is the server's shared folder with "\" whatever SO_Servidor says,
        // "B" and "BA"n the server-qualified database folder, "BK" the server's own path.
        {"[ZALP]\nAno=2026\nServidor=srv01\nCaminho_Base_Dados=/dados/\nSO_Servidor=LINUX\n"
         "Diretorio_Servidor=\\\\srv01\\zalp\\\n",
         "D", "\\\\srv01\\zalp\\ARQ2026\\"},
        {"[ZALP]\nAno=2026\nServidor=srv01\nCaminho_Base_Dados=/dados/\nSO_Servidor=LINUX\n"
         "Diretorio_Servidor=\\\\srv01\\zalp\\\n",
         "B", "srv01:/dados/ARQ2026/"},
        {"[ZALP]\nAno=2026\nServidor=srv01\nCaminho_Base_Dados=/dados/\nSO_Servidor=LINUX\n"
         "Diretorio_Servidor=\\\\srv01\\zalp\\\n",
         "B3A", "srv01:/dados/ARQ2023/"},
        {"[ZALP]\nAno=2026\nServidor=srv01\nCaminho_Base_Dados=/dados/\nSO_Servidor=LINUX\n"
         "Diretorio_Servidor=\\\\srv01\\zalp\\\n",
         "BK", "/dados/ARQ2026/"},
        {"[ZALP]\nAno=2026\nServidor=srv01\nCaminho_Base_Dados=D:\\ZALP\\\n"
         "Diretorio_Servidor=\\\\srv01\\zalp\\\n",
         "TB", "srv01:D:\\ZALP\\MORVEX\\"},
        {"[ZALP]\nAno=2026\nServidor=srv01\nCaminho_Base_Dados=D:\\ZALP\\\n"
         "Diretorio_Servidor=\\\\srv01\\zalp\\\n",
         "DA2", "\\\\srv01\\zalp\\ARQ2024\\"},
        {"[ZALP]\nAno=2026\nServidor=srv01\nDiretorio_Servidor=\\\\srv01\\zalp\\\n", "rtm",
         "\\\\srv01\\zalp\\RTM\\"},
        // The server's shared folder mounted on this machine keeps its slashes.
        {"[ZALP]\nAno=2026\nServidor=srv01\nDiretorio_Servidor=/mnt/zalp/\n", "D",
         "/mnt/zalp/ARQ2026/"},
    };
    // Each case rewrites the file and opens a new TIniFile, so no value from the previous case can
    // linger.
    for (const auto& c : cases) {
        ini(c.ini);
        zalp::TIniFile f(perfil_ + "/ZALP.INI");
        EXPECT_EQ(MontaDiretorioSistema(f, c.tipo), QString(c.esperado))
            << c.tipo << " with " << c.ini;
    }
    // An unknown code raises an exception; it does not return some default folder.
    EXPECT_THROW(MontaDiretorioSistema(zalp::TIniFile(perfil_ + "/ZALP.INI"), "XYZ"),
                 std::invalid_argument);
}

TEST_F(ConfigTest, LocalFoldersAreCreatedAndFailuresRaise) {
    const QString base = dir_->filePath("base") + "/";
    // Without a Servidor key the folder is local, which is the case where it gets created. The
    // base is absent beforehand, so its parent has to be made too.
    ini(QString("[ZALP]\nAno=2026\nSO_Servidor=LINUX\nCaminho_Base_Dados=" + base + "\n").toUtf8());
    EXPECT_EQ(RetornaDiretorioSistema("DA"), base + "ARQ2025/");
    EXPECT_TRUE(QFileInfo(base + "ARQ2025").isDir());
    EXPECT_EQ(ExercicioCorrente(), 2026);

    // A folder below a plain file cannot be created.
    QFile blocker(dir_->filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ini(QString("[ZALP]\nAno=2026\nSO_Servidor=LINUX\nCaminho_Base_Dados=" +
                dir_->filePath("file") + "/\n")
            .toUtf8());
    try {
        RetornaDiretorioSistema("DA");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // Only the start is compared, so the check does not depend on what follows the colon.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Não é possível criar o diretório: "));
    }
    // Kind "D" gives its folder without raising.
    EXPECT_EQ(RetornaDiretorioSistema("D"), dir_->filePath("file") + "/ARQ2026/");
}

TEST_F(ConfigTest, EntityTempFolderAndLocalPaths) {
    // Blanks around the entity name are trimmed before it becomes a folder, and the number 3
    // becomes "DB3". The folder exists when the call returns.
    const QString t = DiretorioTempEntidade(" CAMPINAS ", "2026", 3);
    EXPECT_EQ(t, perfil_ + "/TEMP/CAMPINAS/2026/DB3/");
    EXPECT_TRUE(QFileInfo(t).isDir());
#ifndef Q_OS_WIN
    // Outside Windows, backslashes are ordinary characters in a file name, so a stored share path
    // has to be converted before it can be opened.
    EXPECT_EQ(CaminhoLocal("\\\\srv\\zalp\\ARQ2026\\"), "//srv/zalp/ARQ2026/");
#endif
}
