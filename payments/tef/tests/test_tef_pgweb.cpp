// The PayGo Web library wrapper against the stand-in library: where the file is taken from, the
// entry points, start-up answers, results and the pin-pad display.
#include "payments/tef/paygo/TZUDaTEFPGWebAPI.h"
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "payments/tef/tests/FakePGWeb.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::paygo;



// OnObtemCampo is cleared after the other callbacks are set, so the refusal is about that one
// alone. Both checks after it are needed: Carregada() shows that no library is left loaded, and
// the empty call record shows that no entry point ran, not even in a load that was undone.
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

// The first half starts with the library in the program folder and compares the entire call record
// as one string, so an extra, missing or reordered call fails. The second half starts from an
// empty folder.
TEST(PGWebAPI, LibraryIsTakenFromTheProgramFolderOnly)
{
    Programa p;
    TZUDaTEFPGWebAPI api(p.pasta());
    atribuirEventos(api);
    api.Inicializar();
    EXPECT_TRUE(api.Carregada());
    EXPECT_TRUE(api.Inicializada());
    // The start reads the library's version through a version transaction (with the mandatory
    // fields: capabilities 4 + 8 + 128 + 256 by default); the idle display follows, with no text
    // of our own, so the blank default lines.
    EXPECT_EQ(QString::fromLatin1(p.chamadas()),
              QStringLiteral("PW_iInit(") + p.pasta()
                  + QStringLiteral("TEF/PGWeb/);PW_iNewTransac(252);PW_iAddParam(21,);PW_iAddParam(22,);"
                                   "PW_iAddParam(23,);PW_iAddParam(36,396);PW_iAddParam(243,ZUDaTEFPGWebAPI 1.0.1);"
                                   "PW_iAddParam(108,0);PW_iExecTransac();PW_iPPSetIdleImage(,);"));
    // No work folder was set, so this is the default one, TEF/PGWeb under the program folder, and
    // it has to exist on disk after the start.
    EXPECT_TRUE(QDir(p.pasta() + QStringLiteral("TEF/PGWeb")).exists());
    api.DesInicializar();
    EXPECT_FALSE(api.Carregada());

    // A folder without the library is refused even when the environment names one elsewhere.
    QTemporaryDir vazia;
    // The variable names a library that has just loaded successfully, so falling back to it would
    // make the start succeed and the check below would catch it.
    qputenv("PathPGWebLib", p.biblioteca.toLocal8Bit());
    TZUDaTEFPGWebAPI outra(vazia.path());
    atribuirEventos(outra);
    EXPECT_EQ(erroDe([&] { outra.Inicializar(); }),
              QStringLiteral("Biblioteca não encontrada: %1/PGWebLib.dll").arg(vazia.path()));
    // The environment belongs to the whole process, so the variable must go before other tests
    // run. The check above is an EXPECT, which lets this line run even when it fails.
    qunsetenv("PathPGWebLib");
    EXPECT_FALSE(outra.Carregada());
}

// A library that exists but lacks one entry point must fail with the name of that entry point and
// the full file path, and must not stay marked as loaded.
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
    // An empty mensagem means the start must succeed. A %1 in it is replaced by the work folder.
    struct Caso {
        const char* nome;
        const char* retorno;
        const char* mensagem;
    };
    // PWRET_INVCALL counts as success: a library already started in the process is usable, so the
    // wrapper goes on as if PW_iInit had answered PWRET_OK.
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
        // The library's message is planted in each case, so the PWRET_WRITERR row also proves that
        // the wrapper's own text takes precedence over it.
        p.info(*CodigoPWINFO(u"PWINFO_RESULTMSG"), "Falhou no host");
        TZUDaTEFPGWebAPI api(p.pasta());
        atribuirEventos(api);
        // The folder is given without a final separator, while the expected error shows "pgweb/":
        // the wrapper adds it.
        api.setDiretorioTrabalho(p.pasta() + QStringLiteral("pgweb"));
        QString esperado = QString::fromUtf8(c.mensagem);
        if (esperado.contains(QStringLiteral("%1")))
            esperado = esperado.arg(p.pasta() + QStringLiteral("pgweb/"));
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
    // A full file path is accepted here, but PathLib() gives back just its folder, ending in a
    // separator.
    api.setPathLib(p.biblioteca);
    EXPECT_EQ(api.PathLib(), p.pasta());
    QStringList log;
    api.OnGravarLog = [&](const QString& l, bool&) { log << l; };
    api.Inicializar();
    // The start replaces the checkout choice made above with the pin-pad. The library path, in
    // contrast, is locked once started, and changing it raises an error.
    EXPECT_EQ(api.ExibicaoQRCode, TZUDaTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad);
    EXPECT_EQ(erroDe([&] { api.setPathLib(QStringLiteral("/outro")); }),
              QStringLiteral("Biblioteca PGWebLib já foi inicializada"));

    const quint16 autorizador = *CodigoPWINFO(u"PWINFO_AUTHSYST");
    EXPECT_EQ(api.ObterInfo(autorizador), QString()) << "a field not returned reads empty";
    p.info(autorizador, "REDE\r\x1c""X");
    // Dropping the start-up lines and the earlier read leaves exactly the two lines of the next
    // ObterInfo. The caller gets the raw control characters, while the log spells them out as [CR]
    // and [FS].
    log.clear();
    EXPECT_EQ(api.ObterInfo(autorizador), QStringLiteral("REDE\r\x1cX"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("PW_iGetResult( PWINFO_AUTHSYST )"), QStringLiteral("  REDE[CR][FS]X")}));

    p.limpar();
    // The bar is the caller's line break and reaches the display as a carriage return.
    api.ExibirMensagemPinPad(QStringLiteral("UM|DOIS"));
    EXPECT_EQ(QString::fromLatin1(p.chamadas()), QStringLiteral("PW_iPPDisplay(UM\rDOIS);"));
}

TEST(PGWebPinPad, MenuDataImagesAndIdleText)
{
    Programa p;
    TZUDaTEFPGWebAPI api(p.pasta());
    atribuirEventos(api);
    QStringList log;
    api.OnGravarLog = [&](const QString& l, bool&) { log << l; };
    // With no options the library is not even needed.
    EXPECT_EQ(api.MenuPinPad(QStringLiteral("Menu"), {}, 1500), -1);
    api.Inicializar();

    p.limpar();
    // The library answers with text, and MenuPinPad returns it as the number 1. The expected calls
    // also show the title and the options trimmed before they are sent.
    p.texto("PW_iPPShowMenu", "1");
    EXPECT_EQ(api.MenuPinPad(QStringLiteral(" Escolha "), {QStringLiteral(" A "), QStringLiteral("B")}, 1500), 1);
    EXPECT_EQ(QString::fromLatin1(p.chamadas()),
              QStringLiteral("PW_iPPStartMenu(Escolha,1);PW_iPPAddMenuOption(A);PW_iPPAddMenuOption(B);"
                             "PW_iPPShowMenu();PW_iPPEndMenu();"));
    // The cancel arrives from the closing call, after the menu has been shown. It gives -1, the
    // same result as an empty option list, so a caller can't tell the two apart.
    p.retorno("PW_iPPEndMenu", *CodigoPWRET(u"PWRET_CANCEL"));
    EXPECT_EQ(api.MenuPinPad(QStringLiteral("Menu"), {QStringLiteral("A")}, 1000), -1);

    // An empty erro means that the call returns normally with empty text; otherwise it is the
    // message of the error raised.
    struct Caso {
        const char* nome;
        const char* retorno;
        const char* erro;
    };
    const Caso dados[] = {
        {"customer cancelled", "PWRET_CANCEL", ""},
        {"time ran out at the pin-pad", "PWRET_PPS_TIMEOUT2", ""},
        {"not an ABECS pin-pad", "PWRET_INVCALL", "Não é possível capturar dados em um PIN-pad não ABECS"},
        {"communication", "PWRET_PPCOMERR", "Falha na comunicação com o PIN-pad."},
    };
    for (const Caso& c : dados) {
        SCOPED_TRACE(c.nome);
        p.limpar();
        p.texto("PW_iPPGetUserData", "123");
        p.retorno("PW_iPPGetUserData", *CodigoPWRET(QString::fromLatin1(c.retorno)));
        // The starting "x" proves that an empty result was really assigned by the call. When an
        // error is raised the assignment is never reached, so lido is checked just for the rows
        // without one.
        QString lido = QStringLiteral("x");
        EXPECT_EQ(erroDe([&] { lido = api.ObterDadoPinPad(7, 11, 11, 30); }), QString::fromUtf8(c.erro));
        if (!*c.erro) {
            EXPECT_EQ(lido, QString());
        }
    }
    // The last row left PWRET_PPCOMERR planted for PW_iPPGetUserData. The successful read below
    // depends on limpar() dropping planted answers as well as recorded calls.
    p.limpar();
    p.texto("PW_iPPGetUserData", "12345678909");
    log.clear();
    EXPECT_EQ(api.ObterDadoPinPad(7, 11, 11, 30), QStringLiteral("12345678909"));
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("12345678909"))) << "typed data stays out of the log";

    p.limpar();
    // Names come back run together, eight characters each, with no separator: these 16 characters
    // split into two names.
    p.texto("PW_iPPListImages", "LOGO0001PROMO002");
    QStringList imagens;
    api.ObterListaImagensPinPad(imagens);
    EXPECT_EQ(imagens, (QStringList{QStringLiteral("LOGO0001"), QStringLiteral("PROMO002")}));

    p.limpar();
    // Texts are trimmed and a short image name is padded to eight characters, so LOGO goes out
    // with four spaces after it. An empty image name stays empty and is not padded.
    api.DefinirMensagemPinPad(QStringLiteral(" Bem-vindo "), QStringLiteral("LOGO"));
    api.DefinirMensagemPinPad(QStringLiteral("Oi"), QString());
    api.ExibirImagemPinPad(QStringLiteral(" PROMO002 "), 5, true);
    EXPECT_EQ(QString::fromLatin1(p.chamadas()),
              QStringLiteral("PW_iPPSetIdleImage(Bem-vindo,LOGO    );PW_iPPSetIdleImage(Oi,);"
                             "PW_iPPDisplayLoadedImage(PROMO002,5,1);"));
    EXPECT_EQ(api.NomeImagemNoPinPad(), QStringLiteral("PROMO002"));
    p.retorno("PW_iPPDeleteImage", *CodigoPWRET(u"PWRET_NOTINST"));
    EXPECT_EQ(erroDe([&] { api.ApagarImagemPinPad(QStringLiteral("LOGO0001")); }),
              QStringLiteral("É necessário efetuar uma transação de Instalação"));
    EXPECT_EQ(erroDe([&] { api.CarregarImagemPinPad(p.pasta() + QStringLiteral("nada.bmp"), QStringLiteral("X")); }),
              QStringLiteral("Arquivo: %1nada.bmp não encontrado").arg(p.pasta()));

    p.limpar();
    p.texto("PW_iPPCommTest", "AGUARDE");
    QStringList mensagens;
    // Text produced by PW_iPPCommTest during the presence check has to reach the operator through
    // this callback, and the check still returns 1.
    api.OnExibeMensagem = [&](const QString& m, TZUDaTEFPGWebAPITerminalMensagem, int) { mensagens << m; };
    EXPECT_EQ(api.VerificarPresencaPinPad(), 1);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("AGUARDE")});
}

TEST(PGWebAPI, VersionsProtectionAndIdleText)
{
    const char* minima = "0004.0000.0082.0003";
    EXPECT_LT(CompararVersoes(QStringLiteral("0004.0000.0082.0002"), QString::fromLatin1(minima)), 0);
    EXPECT_EQ(CompararVersoes(QStringLiteral("0004.0000.0082.0003"), QString::fromLatin1(minima)), 0);
    EXPECT_GT(CompararVersoes(QStringLiteral("0004.0000.0100.0000"), QString::fromLatin1(minima)), 0);
    // These two versions differ only in the last group: 0903 reads as without protection, 0003 as
    // with it.
    EXPECT_FALSE(TemProtecao(QStringLiteral("0004.0000.0082.0903")));
    EXPECT_TRUE(TemProtecao(QStringLiteral("0004.0000.0082.0003")));

    // Given an image name, the text is built from the other arguments as two 16-character lines:
    // "Casa" plus 12 spaces, then "Kiv 1.0" plus 9 spaces.
    const MensagemOciosa imagem =
        MensagemOciosaPinPad(QStringLiteral("LOGO0001"), QStringLiteral("Casa"), QStringLiteral("Kiv"), QStringLiteral("1.0"));
    EXPECT_EQ(imagem.imagem, QStringLiteral("LOGO0001"));
    EXPECT_EQ(imagem.texto, QStringLiteral("Casa            Kiv 1.0         "));
    // Bem-vin has seven characters, one fewer than the image name above. It is kept as the text
    // itself, unpadded, and the other three arguments are not used.
    const MensagemOciosa texto =
        MensagemOciosaPinPad(QStringLiteral("Bem-vin"), QStringLiteral("Casa"), QStringLiteral("Kiv"), QStringLiteral("1.0"));
    EXPECT_EQ(texto.texto, QStringLiteral("Bem-vin"));
    EXPECT_TRUE(texto.imagem.isEmpty());

    // At start-up the idle display is sent; a refusal does not stop the start.
    Programa p;
    p.retorno("PW_iPPSetIdleImage", *CodigoPWRET(u"PWRET_INVPARAM"));
    TZUDaTEFPGWebAPI api(p.pasta());
    atribuirEventos(api);
    api.MensagemPinPad = QStringLiteral("PROMO002");
    api.setSoftwareHouse(QStringLiteral("Casa"));
    api.Inicializar();
    EXPECT_TRUE(api.Inicializada());
    // Checking the start and the end of the call separately leaves open the application name and
    // version between them, which this test doesn't set.
    EXPECT_TRUE(QString::fromLatin1(p.chamadas()).contains(QStringLiteral("PW_iPPSetIdleImage(Casa") ));
    EXPECT_TRUE(QString::fromLatin1(p.chamadas()).contains(QStringLiteral(",PROMO002);")));

    // The start reads the version and refuses a library older than the minimum.
    struct Versao {
        const char* versao;
        bool aceita;
    };
    // The rows sit around the minimum: one step below is refused, the minimum itself is accepted,
    // and so is a later version.
    for (const Versao& v : {Versao{"0004.0000.0082.0002", false}, Versao{"0004.0000.0082.0003", true},
                            Versao{"0004.0000.0100.0000", true}}) {
        SCOPED_TRACE(v.versao);
        Programa q;
        q.texto("versao", v.versao);
        TZUDaTEFPGWebAPI outra(q.pasta());
        atribuirEventos(outra);
        const QString erro = erroDe([&] { outra.Inicializar(); });
        EXPECT_EQ(erro, v.aceita ? QString()
                                 : QStringLiteral("Biblioteca %1PGWebLib.dll tem versão %2, inferior a 0004.0000.0082.0003")
                                       .arg(q.pasta(), QString::fromLatin1(v.versao)));
        EXPECT_EQ(outra.Inicializada(), v.aceita);
        if (v.aceita) {
            EXPECT_EQ(outra.VersaoLib(), QString::fromLatin1(v.versao));
        }
    }
}
