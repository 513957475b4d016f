// The program as the launcher starts it: a fresh profile, the demo database, the schema gate
// and the main window; then an independent client reads what it created.
#include "tests/support/FreshDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Runs the program once on the given profile. Returns its exit code, -1 if it did not start or
// finish within 60 seconds, and -2 if it crashed; on -1 saida is left unchanged, so a reused
// string still holds the previous output.
int executa(const QString& perfil, QString* saida = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZALP_QUIT_AFTER_START", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ZALP_PROGRAMA), {"/perfil=" + perfil, "/usuario=TESTE"});
    if (!p.waitForFinished(60000))
        return -1;
    if (saida)
        *saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

// Feeds the statements through standard input; closing the write channel is what tells the client
// that no more will come. Error output is returned after the normal output, so a failed statement
// shows up in the text the tests print.
QString isql(const QString& banco, const QString& sql) {
    QString prog = QStandardPaths::findExecutable("isql-fb");
    if (prog.isEmpty())
        prog = QStandardPaths::findExecutable("isql");
    QProcess p;
    p.start(prog, {"-q", "-ch", "UTF8", "-user", "SYSDBA", "-password", "masterkey", banco});
    p.waitForStarted();
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

TEST(Programa, FirstRunCreatesTheDemoProfileAndDatabaseAndASecondRunReusesThem) {
    zalp::test::TempDir dir;
    const QString perfil = dir.file("demo");
    QString saida;
    ASSERT_EQ(executa(perfil, &saida), 0) << saida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(perfil + "/ZALP.INI"));
    // The demo's scrambler key beside it, readable by its owner only, kept on the second run.
    const QString chave = perfil + "/zalp.chave";
    ASSERT_TRUE(QFileInfo::exists(chave));
    // Masks out just the read bits of group and others, so the check does not depend on the
    // owner's own bits.
    EXPECT_EQ(QFileInfo(chave).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    QFile fc(chave);
    ASSERT_TRUE(fc.open(QIODevice::ReadOnly));
    const QByteArray conteudo = fc.readAll().trimmed();
    fc.close();
    EXPECT_EQ(conteudo.size(), 64);
    const QString banco = perfil + "/ARQ2026/ZALP2026.FDB";
    ASSERT_TRUE(QFileInfo::exists(banco));
    const auto criado = QFileInfo(banco).birthTime();

    ASSERT_EQ(executa(perfil, &saida), 0) << saida.toStdString();
    // An equal creation time shows that the second run opened the existing file and did not build
    // a new one; comparing the key's content below does the same for the key.
    EXPECT_EQ(QFileInfo(banco).birthTime(), criado);
    ASSERT_TRUE(fc.open(QIODevice::ReadOnly));
    EXPECT_EQ(fc.readAll().trimmed(), conteudo);

    const QString r = isql(banco, "SELECT CLNT1, EST, MEXER FROM CADCLI;\n"
                                  "SELECT NROSCRIPT FROM VERSAO;\n");
    EXPECT_TRUE(r.contains("PREFEITURA MUNICIPAL DE VILA NOVA DO TIETÊ")) << r.toStdString();
    EXPECT_TRUE(r.contains("SP"));
    EXPECT_TRUE(r.contains("2026"));
    EXPECT_TRUE(r.contains("25001"));
}

TEST(Programa, ADatabaseBelowTheSchemaScriptDoesNotOpen) {
    zalp::test::TempDir dir;
    const QString perfil = dir.file("demo");
    ASSERT_EQ(executa(perfil), 0);
    // The first run leaves script number 25001, as the test above reads back, so 100 puts the
    // database below what the program requires.
    isql(perfil + "/ARQ2026/ZALP2026.FDB", "UPDATE VERSAO SET NROSCRIPT = 100;\nCOMMIT;\n");
    QString saida;
    // Exit code 2 is the refusal itself, distinct from the negative values executa uses for a
    // timeout or a crash.
    EXPECT_EQ(executa(perfil, &saida), 2) << saida.toStdString();
    EXPECT_TRUE(saida.contains("desatualizada"));
}

TEST(Programa, TheDemoProfileGetsAChartBaseThatTheRulesObjectReads) {
    zalp::test::TempDir dir;
    const QString perfil = dir.file("demo");
    const QString base = perfil + "/MORVEX/TCE_PCASP.FDB";
    QString saida;
    ASSERT_EQ(executa(perfil, &saida), 0) << saida.toStdString();
    ASSERT_TRUE(QFileInfo::exists(base)) << saida.toStdString();
    // The file's existence alone would not prove that the rules object could read it; the absence
    // of this message in the output covers that.
    EXPECT_FALSE(saida.contains("Regras do plano de contas indisponíveis")) << saida.toStdString();
    const auto criada = QFileInfo(base).birthTime();

    ASSERT_EQ(executa(perfil, &saida), 0) << saida.toStdString();
    EXPECT_EQ(QFileInfo(base).birthTime(), criada);
    EXPECT_FALSE(saida.contains("Regras do plano de contas indisponíveis")) << saida.toStdString();

    // Joining label and values into one string lets a single search check them together, as in
    // "UF=SP2014", whatever the column layout of the client.
    const QString r = isql(base, "SELECT 'UF=' || UF || EXERC_INICIAL FROM ESTADOS_PCASP;\n"
                                 "SELECT COUNT(*) || ' receitas' FROM TABRECEITA WHERE UF = 'SP' "
                                 "AND ANO = '2026';\n");
    EXPECT_TRUE(r.contains("UF=SP2014")) << r.toStdString();
    EXPECT_TRUE(r.contains("3 receitas")) << r.toStdString();
}
