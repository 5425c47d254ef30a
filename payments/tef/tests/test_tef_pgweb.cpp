// The PayGo Web library wrapper against the stand-in library: where the file is taken from, the
// entry points, start-up answers, results and the pin-pad display.
#include "payments/tef/paygo/TZUDaTEFPGWebAPI.h"
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

using namespace kiv::tef;
using namespace kiv::tef::paygo;

namespace {

// A program folder holding the stand-in library under the vendor's file name.
struct Programa {
    explicit Programa(const char* origem = KIV_FAKE_PGWEBLIB)
    {
        biblioteca = dir.filePath(QStringLiteral("PGWebLib.dll"));
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(origem), biblioteca));
        controle.setFileName(biblioteca);
        EXPECT_TRUE(controle.load()) << controle.errorString().toStdString();
        limpar = reinterpret_cast<void (*)()>(controle.resolve("FakePGWeb_Limpar"));
        retorno = reinterpret_cast<void (*)(const char*, short)>(controle.resolve("FakePGWeb_Retorno"));
        info = reinterpret_cast<void (*)(unsigned short, const char*)>(controle.resolve("FakePGWeb_Info"));
        chamadas = reinterpret_cast<const char* (*)()>(controle.resolve("FakePGWeb_Chamadas"));
        if (limpar)
            limpar();
    }
    QString pasta() const { return dir.path() + QLatin1Char('/'); }

    QTemporaryDir dir;
    QString biblioteca;
    QLibrary controle;
    void (*limpar)() = nullptr;
    void (*retorno)(const char*, short) = nullptr;
    void (*info)(unsigned short, const char*) = nullptr;
    const char* (*chamadas)() = nullptr;
};

void atribuirEventos(TZUDaTEFPGWebAPI& api)
{
    api.OnObtemCampo = [](const TZUDaTEFPGWebAPIDefinicaoCampo&, QString&, bool&, bool&) {};
    api.OnExibeMenu = [](const QString&, const QStringList&, int&, bool&) {};
    api.OnExibeMensagem = [](const QString&, TZUDaTEFPGWebAPITerminalMensagem, int) {};
    api.OnAguardaPinPad = [](TZUDaTEFPGWebAPIOperacaoPinPad, bool&) {};
}

QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFPayGoWeb& e) {
        return e.mensagem();
    }
    return QString();
}

} // namespace

TEST(PGWebAPI, MissingEventRefusedBeforeTheLibraryIsTouched)
{
    Programa p;
    TZUDaTEFPGWebAPI api(p.pasta());
    atribuirEventos(api);
    api.OnObtemCampo = nullptr;
    EXPECT_EQ(erroDe([&] { api.Inicializar(); }), QStringLiteral("Evento OnObtemCampo não atribuido"));
    EXPECT_FALSE(api.Carregada());
    EXPECT_EQ(QString::fromLatin1(p.chamadas()), QString());
}

TEST(PGWebAPI, LibraryIsTakenFromTheProgramFolderOnly)
{
    Programa p;
    TZUDaTEFPGWebAPI api(p.pasta());
    atribuirEventos(api);
    api.Inicializar();
    EXPECT_TRUE(api.Carregada());
    EXPECT_TRUE(api.Inicializada());
    EXPECT_EQ(QString::fromLatin1(p.chamadas()), QStringLiteral("PW_iInit(") + p.pasta() + QStringLiteral("TEF/PGWeb/);"));
    EXPECT_TRUE(QDir(p.pasta() + QStringLiteral("TEF/PGWeb")).exists());
    api.DesInicializar();
    EXPECT_FALSE(api.Carregada());

    // A folder without the library is refused even when the environment names one elsewhere.
    QTemporaryDir vazia;
    qputenv("PathPGWebLib", p.biblioteca.toLocal8Bit());
    TZUDaTEFPGWebAPI outra(vazia.path());
    atribuirEventos(outra);
    EXPECT_EQ(erroDe([&] { outra.Inicializar(); }),
              QStringLiteral("Biblioteca não encontrada: %1/PGWebLib.dll").arg(vazia.path()));
    qunsetenv("PathPGWebLib");
    EXPECT_FALSE(outra.Carregada());
}

TEST(PGWebAPI, RequiredEntryPointMissing)
{
    Programa p(KIV_FAKE_PGWEBLIB_INCOMPLETA);
    TZUDaTEFPGWebAPI api(p.pasta());
    atribuirEventos(api);
    EXPECT_EQ(erroDe([&] { api.Inicializar(); }),
              QStringLiteral("Erro ao carregar método: PW_iIdleProc da biblioteca: %1").arg(p.biblioteca));
    EXPECT_FALSE(api.Carregada());
}

TEST(PGWebAPI, StartUpAnswers)
{
    struct Caso {
        const char* nome;
        const char* retorno;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"ok", "PWRET_OK", ""},
        {"already started in this process", "PWRET_INVCALL", ""},
        {"work folder not writable", "PWRET_WRITERR", "Falha de gravação no diretório %1"},
        {"other answer shows the library's message", "PWRET_NOTINST", "Falhou no host"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Programa p;
        p.retorno("PW_iInit", *CodigoPWRET(QString::fromLatin1(c.retorno)));
        p.info(*CodigoPWINFO(u"PWINFO_RESULTMSG"), "Falhou no host");
        TZUDaTEFPGWebAPI api(p.pasta());
        atribuirEventos(api);
        api.setDiretorioTrabalho(p.pasta() + QStringLiteral("pgweb"));
        const QString esperado = QString::fromUtf8(c.mensagem).arg(p.pasta() + QStringLiteral("pgweb/"));
        EXPECT_EQ(erroDe([&] { api.Inicializar(); }), QString::fromUtf8(c.mensagem).isEmpty() ? QString() : esperado);
        EXPECT_EQ(api.Inicializada(), QString::fromUtf8(c.mensagem).isEmpty());
    }
}

TEST(PGWebAPI, SettingsAndResults)
{
    Programa p;
    TZUDaTEFPGWebAPI api(p.pasta());
    atribuirEventos(api);
    api.ExibicaoQRCode = TZUDaTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut;
    api.setPathLib(p.biblioteca);
    EXPECT_EQ(api.PathLib(), p.pasta());
    QStringList log;
    api.OnGravarLog = [&](const QString& l, bool&) { log << l; };
    api.Inicializar();
    EXPECT_EQ(api.ExibicaoQRCode, TZUDaTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad);
    EXPECT_EQ(erroDe([&] { api.setPathLib(QStringLiteral("/outro")); }),
              QStringLiteral("Biblioteca PGWebLib já foi inicializada"));

    const quint16 autorizador = *CodigoPWINFO(u"PWINFO_AUTHSYST");
    EXPECT_EQ(api.ObterInfo(autorizador), QString()) << "a field not returned reads empty";
    p.info(autorizador, "REDE\r\x1c""X");
    log.clear();
    EXPECT_EQ(api.ObterInfo(autorizador), QStringLiteral("REDE\r\x1cX"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("PW_iGetResult( PWINFO_AUTHSYST )"), QStringLiteral("  REDE[CR][FS]X")}));

    p.limpar();
    api.ExibirMensagemPinPad(QStringLiteral("UM|DOIS"));
    EXPECT_EQ(QString::fromLatin1(p.chamadas()), QStringLiteral("PW_iPPDisplay(UM\rDOIS);"));
}
