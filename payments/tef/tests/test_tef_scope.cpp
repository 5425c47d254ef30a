// The Scope library object against the stand-in library: its settings, "scope.ini", the loading
// of the library, the result codes, the collection loop's steps and the pin-pad.
#include "payments/tef/scope/TZUDaTEFScopeAPI.h"
#include "payments/tef/tests/FakeScope.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <QFileInfo>

using namespace kiv::payments::tef::scope;

namespace {

using Erro = EZUDaTEFScopeAPI;

// The library object as a client sets it up, its events recorded and answered from scripts.
struct Objeto {
    // Sets the library path and the server address, which Inicializar insists on, but does not
    // start anything, so a test can still change settings or script the library. The handlers
    // capture this, so the object must stay where it was built.
    explicit Objeto(ScopeFalso& falso) : f(falso), api(falso.pasta())
    {
        api.setPathLib(f.biblioteca);
        api.setEnderecoIP(QStringLiteral("10.0.0.5"));
        api.OnGravarLog = [this](const QString& l, bool&) { log << l; };
        api.OnExibeMensagem = [this](const QString& m, TZUDaTEFScopeTerminalMensagem t, int ms) {
            // Text, terminal and time in one string, so a test can count exact messages such as
            // "CODIGO RECUSADO|tmOperador|0".
            mensagens << QStringLiteral("%1|%2|%3").arg(m, nomeEnum(t)).arg(ms);
        };
        api.OnExibeMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
            menus << titulo + QLatin1Char(':') + opcoes.join(QLatin1Char(';'));
            // With no scripted choice left the menu is cancelled: -1 is what the object takes as
            // no option chosen.
            item = escolhas.isEmpty() ? -1 : escolhas.takeFirst();
        };
        // Answers with an empty text once the script is used up. The action comes from acaoCampo:
        // 0 accepts the answer, and a test sets 2 to cancel the prompt.
        api.OnPerguntaCampo = [this](const QString& titulo, const TParam_Coleta_Ext&, QString& r, quint8& acao) {
            campos << titulo;
            r = respostas.isEmpty() ? QString() : respostas.takeFirst();
            acao = acaoCampo;
        };
        api.OnTransacaoEmAndamento = [this](TZUDaTEFScopeEstadoOperacao, bool& cancelar) { cancelar = cancelarFluxo; };
        api.OnExibeQRCode = [this](const QString& d) { qrcodes << d; };
        // Waiting moves the false clock forward instead of sleeping. Because Relogio returns the
        // same counter, a time-out of 1000 ms expires after enough waits without real time
        // passing.
        api.Aguardar = [this](int ms) {
            ++pausas;
            relogio += ms;
        };
        api.Relogio = [this] { return relogio; };
    }
    // Starts the library and drops the calls made by the start, so the tests see just what their
    // own steps send. Tests that check the start itself call Inicializar directly.
    void iniciar()
    {
        api.Inicializar();
        f.limparChamadas();
    }

    // Held by reference, so the ScopeFalso must be declared before the Objeto in each test and
    // outlive it.
    ScopeFalso& f;
    TZUDaTEFScopeAPI api;
    QStringList log, mensagens, menus, campos, respostas, qrcodes;
    QList<int> escolhas;
    quint8 acaoCampo = 0;
    bool cancelarFluxo = false;
    int pausas = 0;
    qint64 relogio = 0;
};

// A file that cannot be opened gives an empty text, so a check for something present then fails
// and prints what was read.
QString ini(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

void escrever(const QString& arquivo, const QByteArray& texto)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

} // namespace

TEST(ScopeAPI, SettingsKeepTheirForms)
{
    TZUDaTEFScopeAPI api;
    // 100 is below the smallest interval accepted, so 300 is stored.
    api.setIntervaloColeta(100);
    EXPECT_EQ(api.IntervaloColeta(), 300);
    // Pairs each setter with its getter as member pointers, so one loop can cover settings that
    // share the same form of test.
    struct Codigo {
        void (TZUDaTEFScopeAPI::*set)(const QString&);
        const QString& (TZUDaTEFScopeAPI::*get)() const;
        const char* valor;
        const char* esperado;
    };
    // Company codes are four digits wide and the PDV three: "12" becomes 0012 and 7 becomes 007.
    // Letters that are no number give 0000, while an empty company stays empty and so remains "not
    // set". A work folder without a closing slash loses its last part, as if that were a file
    // name.
    for (const Codigo& c : {Codigo{&TZUDaTEFScopeAPI::setEmpresa, &TZUDaTEFScopeAPI::Empresa, "12", "0012"},
                            Codigo{&TZUDaTEFScopeAPI::setEmpresa, &TZUDaTEFScopeAPI::Empresa, "abc", "0000"},
                            Codigo{&TZUDaTEFScopeAPI::setEmpresa, &TZUDaTEFScopeAPI::Empresa, "", ""},
                            Codigo{&TZUDaTEFScopeAPI::setPDV, &TZUDaTEFScopeAPI::PDV, "7", "007"},
                            Codigo{&TZUDaTEFScopeAPI::setDiretorioTrabalho, &TZUDaTEFScopeAPI::DiretorioTrabalho,
                                   "/dados/TEF/scope", "/dados/TEF/"},
                            Codigo{&TZUDaTEFScopeAPI::setDiretorioTrabalho, &TZUDaTEFScopeAPI::DiretorioTrabalho,
                                   "/dados/TEF/scope/", "/dados/TEF/scope/"},
                            Codigo{&TZUDaTEFScopeAPI::setVersaoAutomacao, &TZUDaTEFScopeAPI::VersaoAutomacao,
                                   "01rezi0000", "01REZI0000"}}) {
        SCOPED_TRACE(c.valor);
        (api.*c.set)(QString::fromLatin1(c.valor));
        EXPECT_EQ((api.*c.get)(), QString::fromLatin1(c.esperado));
    }
    // The version is checked before it is stored, so a refused value leaves the earlier 01REZI0000
    // in place.
    EXPECT_TRUE(erroScope<Erro>([&] { api.setVersaoAutomacao(QStringLiteral("1.5")); }).startsWith(QStringLiteral("Versão Automação deve ser:\r\nRRAAAACCCC")));
    EXPECT_EQ(api.VersaoAutomacao(), QStringLiteral("01REZI0000"));
    // Blanks alone clear the version; they are not treated as a wrong format.
    api.setVersaoAutomacao(QStringLiteral("   "));
    EXPECT_EQ(api.VersaoAutomacao(), QString());
    // The bar splits the text into two lines of 16: "Loja" gets 12 blanks and "PDV 2.0" gets 9.
    // Without a bar the text runs on past column 16 and just the whole is filled up to 32, as the
    // next line checks with 19 letters.
    EXPECT_EQ(TZUDaTEFScopeAPI::TextoDisplay(QStringLiteral("Loja|PDV 2.0")), QByteArray("Loja            PDV 2.0         "));
    EXPECT_EQ(TZUDaTEFScopeAPI::TextoDisplay(QStringLiteral("ABCDEFGHIJKLMNOPQRS")), QByteArray("ABCDEFGHIJKLMNOPQRS").leftJustified(32, ' '));
}

TEST(ScopeAPI, ScopeIniServerSections)
{
    struct Caso {
        const char* nome;
        // What "scope.ini" holds before the start; an empty text means the file exists but has no
        // sections.
        QByteArray antes;
        const char *empresa, *filial, *ip;
        QStringList presentes, ausentes;
    };
    const QByteArray duas = "[00010001]\r\nName=1.1.1.1\r\n[00020002]\r\nName=2.2.2.2\r\nPort=3000\r\n";
    // A section is named by company and branch with four digits each, so "2" and "2" select
    // [00020002]. Its address is replaced, its own port 3000 stays, and the keys it lacked are
    // added. Sections of other branches go only when a company is set. Without company and branch
    // an empty file gets [00010001], and the thin client keys are written for LocalHost but not
    // for a remote address.
    const Caso casos[] = {
        {"the section of the company and branch is updated, the other removed", duas, "2", "2", "10.9.9.9",
         {QStringLiteral("[00020002]\r\nName=10.9.9.9\r\nPort=3000\r\nTimeOutAdm=120\r\nVersaoAutomacao=01ZUDA0000\r\n"
                         "CupomReduzido=n\r\n")},
         {QStringLiteral("[00010001]"), QStringLiteral("1.1.1.1")}},
        {"no company: the first section is used, none removed", duas, "", "", "",
         {QStringLiteral("[00010001]\r\nName=1.1.1.1\r\nPort=2046\r\n"), QStringLiteral("[00020002]\r\nName=2.2.2.2\r\nPort=3000\r\n")},
         {}},
        {"a new section for the local connector", "", "3", "4", "LocalHost",
         {QStringLiteral("[00030004]\r\nName=LocalHost\r\nPort=2046\r\nTimeOutAdm=120\r\nVersaoAutomacao=\r\nCupomReduzido=n\r\n"
                         "WKPAN=s\r\nThinClient=s\r\nCRTYPE=1\r\nExibeQRcode=s\r\n")},
         {}},
        {"a new section for a remote server", "", "", "", "10.0.0.5",
         {QStringLiteral("[00010001]\r\nName=10.0.0.5\r\n")}, {QStringLiteral("ThinClient")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScopeFalso f;
        // Must be written before the start, which reads the file and then rewrites it.
        escrever(f.pasta() + QStringLiteral("vendor/scope.ini"), c.antes);
        Objeto o(f);
        o.api.setEmpresa(QString::fromLatin1(c.empresa));
        o.api.setFilial(QString::fromLatin1(c.filial));
        o.api.setEnderecoIP(QString::fromLatin1(c.ip));
        o.api.setDiretorioTrabalho(f.pasta() + QStringLiteral("trab/"));
        o.iniciar();
        const QString texto = ini(f.pasta() + QStringLiteral("vendor/scope.ini"));
        for (const QString& s : c.presentes) {
            EXPECT_TRUE(texto.contains(s)) << s << "\n" << texto;
        }
        for (const QString& s : c.ausentes) {
            EXPECT_FALSE(texto.contains(s)) << s << "\n" << texto;
        }
        EXPECT_TRUE(texto.contains(QStringLiteral("[SCOPEAPI]\r\nArqControlPath=") + f.pasta() + QStringLiteral("trab/control")));
        EXPECT_TRUE(texto.contains(QStringLiteral("[PPCOMP]\r\nNaoAbrirDigitado=s")));
        // The server section read back is the one the connection uses.
        o.api.AbrirSessaoTEF();
        // Just the first argument is compared, since company and branch differ from case to case.
        EXPECT_TRUE(f.lidas().startsWith(QStringLiteral("ScopeOpen(2,")));
    }
    ScopeFalso f;
    Objeto o(f);
    // No address in the settings and none in the file is an error. The second case above also
    // leaves it empty, but there the section found in the file supplies one.
    o.api.setEnderecoIP(QString());
    EXPECT_EQ(erroScope<Erro>([&] { o.api.Inicializar(); }), QStringLiteral("Endereço do Servidor não informada em \"EnderecoIP\""));
}

TEST(ScopeAPI, LoadingOnlyFromTheFullPathAndEveryMandatoryEntry)
{
    {
        ScopeFalso f;
        Objeto o(f);
        // Without a path nothing is searched for on the system: the start stops with a message
        // before any loading.
        o.api.setPathLib(QString());
        EXPECT_EQ(erroScope<Erro>([&] { o.api.Inicializar(); }),
                  QStringLiteral("Caminho completo da biblioteca scopeapi.dll não informado nas configurações do TEF"));
        o.api.setPathLib(QStringLiteral("vendor/scopeapi.dll"));
        EXPECT_FALSE(erroScope<Erro>([&] { o.api.Inicializar(); }).isEmpty()) << "a relative folder is refused";
        EXPECT_FALSE(o.api.Carregada());
    }
    {
        ScopeFalso f;
        Objeto o(f);
        // Changes the file name and keeps the folder. The file does not exist, which shows as a
        // failure on ScopeOpen, the first entry looked up.
        o.api.setNomeLib(QStringLiteral("outra.so"));
        EXPECT_EQ(erroScope<Erro>([&] { o.api.Inicializar(); }),
                  QStringLiteral("Erro ao carregar método: ScopeOpen da biblioteca: %1vendor/outra.so").arg(f.pasta()));
    }
    ScopeFalso f(KIV_FAKE_SCOPE_INCOMPLETA);
    Objeto o(f);
    EXPECT_EQ(erroScope<Erro>([&] { o.api.Inicializar(); }),
              QStringLiteral("Erro ao carregar método: ScopeResumeParam da biblioteca: %1").arg(f.biblioteca));
    EXPECT_TRUE(o.log.contains(QStringLiteral("     Método não obrigatório: ScopeGetParamExt não encontrado na biblioteca: %1")
                                   .arg(f.biblioteca)));
    EXPECT_FALSE(o.api.Carregada());
    EXPECT_FALSE(o.api.Inicializada());
}

TEST(ScopeAPI, StartAndSessionCallsAndResultCodes)
{
    ScopeFalso f;
    // The length is passed because the second byte is zero, which would otherwise end the text
    // there.
    f.texto("ScopeConsultaPP", QByteArray("\x01\x00\x04", 3));
    Objeto o(f);
    // Selects the plain ScopePPOpen seen in the calls below in place of ScopePPOpenSecure.
    o.api.PinPadSeguro = false;
    o.api.Inicializar();
    // The exact order of the start. The connection is opened for the configuration and the pin-pad
    // and closed again at the end, so AbrirSessaoTEF later has to open it anew.
    EXPECT_EQ(f.lidas(), QStringLiteral("ScopeValidaInterfacePP(2);ScopeOpen(2,0001,0001,001);ScopeSetAplColeta();"
                                        "ScopeConfigura(1,1);ScopeConfigura(4,1);ScopeConfigura(8,1);ScopeConfigura(16,0);"
                                        "ScopeConfigura(32,0);ScopeConfigura(128,1);ScopeConfigura(256,1);ScopeConsultaPP();"
                                        "ScopePPGetCOMPort();ScopePPOpen(4);ScopeClose();"));
    EXPECT_TRUE(o.api.Inicializada());
    // Settings that went into the connection are locked once the library has started.
    EXPECT_EQ(erroScope<Erro>([&] { o.api.setEmpresa(QStringLiteral("1")); }), QStringLiteral("Biblioteca ScopeAPI já foi inicializada"));

    // A close that the library answers "not initialised" is no error; an undone session is reported.
    f.limparChamadas();
    f.retorno("ScopeClose", 65025);
    f.desfez(1);
    o.api.AbrirSessaoTEF();
    bool desfeita = false;
    // The second argument is written by the call: it tells whether the library undid the
    // transactions of the session, here scripted through desfez(1).
    o.api.FecharSessaoTEF(false, desfeita, true);
    EXPECT_TRUE(desfeita);
    EXPECT_TRUE(f.lidas().endsWith(QStringLiteral("ScopeAbreSessaoTEF();ScopeFechaSessaoTEF(0,0);ScopeClose();")));
    EXPECT_FALSE(o.api.Conectado());

    struct Codigo {
        bool pinpad;
        qint64 codigo;
        QString mensagem;
    };
    // An empty message means that nothing was raised, as for 0 and for 65024, the code of a
    // library still at work. An unknown code is shown in decimal and hexadecimal, 65099 as FE4B,
    // but for the pin-pad in decimal alone. The PDV in the shared pin-pad message is the padded
    // 007.
    for (const Codigo& c : {Codigo{false, 0, {}}, Codigo{false, 65024, {}},
                            Codigo{false, 65099, QStringLiteral("Erro: 65099 - FE4B")},
                            Codigo{false, 65280, QStringLiteral("ScopeSrv off-line ou IP configurado errado")},
                            Codigo{false, 65372, QStringLiteral("O PDV 007 não está configurado para uso de PIN-Pad compartilhado")},
                            Codigo{true, 12, QStringLiteral("Esgotado o tempo maximo estipulado para a operacao.")},
                            Codigo{true, 999, QStringLiteral("Erro: 999")}}) {
        SCOPED_TRACE(c.codigo);
        // Needs no loaded library: turning codes into messages depends just on the code and the
        // settings.
        TZUDaTEFScopeAPI a;
        a.setPDV(QStringLiteral("7"));
        EXPECT_EQ(erroScope<Erro>([&] { c.pinpad ? a.TratarErroPinPad(c.codigo) : a.TratarErroScope(c.codigo); }), c.mensagem);
    }

    // A failed connection leaves it closed.
    f.retorno("ScopeOpen", 65280);
    EXPECT_EQ(erroScope<Erro>([&] { o.api.AbrirSessaoTEF(); }), QStringLiteral("ScopeSrv off-line ou IP configurado errado"));
    EXPECT_FALSE(o.api.Conectado());
    EXPECT_FALSE(o.api.SessaoAberta());
}

TEST(ScopeAPI, CollectionLoopSteps)
{
    struct Caso {
        const char* nome;
        // Runs after IniciarTransacao, so the queued statuses are used by the loop under test and
        // not by the start of the transaction.
        std::function<void(ScopeFalso&, Objeto&)> preparar;
        QStringList enviados;   // what the library receives, in order
        int menus, campos;      // how often the operator was asked
        QStringList mensagens;  // shown, each once
    };
    // Lays out the carrier list as the library returns it: a count, then records of 23 bytes with
    // a two-byte code and the name after it. The codes are copied with memcpy because the second
    // one starts at the odd offset 25. Choosing index 1 gives code 20, sent with three digits as
    // 020.
    const auto operadoras = [](ScopeFalso& f) {
        char b[2002] = {};
        const std::int16_t n = 1;
        std::memcpy(b, &n, 2);
        const std::int16_t c0 = 12, c1 = 20;
        std::memcpy(b + 2, &c0, 2);
        std::strcpy(b + 4, "CLARO");
        std::memcpy(b + 25, &c1, 2);
        std::strcpy(b + 27, "VIVO");
        f.buffer("ScopeRecuperaOperadorasRecCel", b, sizeof b);
    };
    const Caso casos[] = {
        {"still working twice, then approved",
         [](ScopeFalso& f, Objeto&) {
             // While the status says the library is working, the loop waits and asks again;
             // nothing is sent to it.
             f.statuses({65024, 65024, 0});
             f.campo(1, 0x4, "000777");
         },
         {}, 0, 0, {}},
        {"a prepared answer is sent without asking",
         [](ScopeFalso& f, Objeto& o) {
             f.statuses({64521, 0});
             f.param(64521, 0, "A VISTA?");
             // The key is the status and the value is the answer. Neither a menu nor a field may
             // appear for it.
             o.api.RespostasPorEstados << QStringLiteral("64521=1");
         },
         {QStringLiteral("ScopeResumeParam(64521,1,4,0)")}, 0, 0, {}},
        {"two message statuses with one customer message",
         [](ScopeFalso& f, Objeto&) {
             // The second status brings the same customer text. Each status is still answered with
             // an empty value, but the text is shown once.
             f.statuses({64764, 64765, 0});
             f.mensagens("", "INSIRA O CARTAO");
         },
         {QStringLiteral("ScopeResumeParam(64764,,0,0)"), QStringLiteral("ScopeResumeParam(64765,,0,0)")}, 0, 0,
         {QStringLiteral("INSIRA O CARTAO|tmCliente|-1")}},
        {"cancelled while the library works",
         [](ScopeFalso& f, Objeto& o) {
             // The cancel does not leave the loop by itself. It is sent as action 2, the last
             // argument, and the loop goes on until the library gives its final status.
             f.statuses({64764, 65282});
             o.cancelarFluxo = true;
         },
         {QStringLiteral("ScopeResumeParam(64764,,0,2)")}, 0, 0, {}},
        {"carrier menu cancelled",
         [&](ScopeFalso& f, Objeto& o) {
             f.statuses({64624, 65282});
             operadoras(f);
             o.escolhas = {-1};
         },
         {QStringLiteral("ScopeResumeParam(64624,,4,2)")}, 1, 0, {}},
        {"carrier chosen",
         [&](ScopeFalso& f, Objeto& o) {
             f.statuses({64624, 0});
             operadoras(f);
             o.escolhas = {1};
         },
         {QStringLiteral("ScopeResumeParam(64624,020,4,0)")}, 1, 0, {}},
        {"typed card refused without asking",
         [](ScopeFalso& f, Objeto&) { f.statuses({64645, 65282}); },
         {QStringLiteral("ScopeResumeParam(64645,,4,2)")}, 0, 0, {}},
        {"a library menu cancelled is not asked again as a field",
         [](ScopeFalso& f, Objeto& o) {
             // The item texts start at 7 and 73, so each takes 66 bytes, and the second byte holds
             // their number. Cancelling this menu must be sent as action 2 and must not fall
             // through to a typed field, which is why the case expects no field.
             f.statuses({64647, 65282});
             char b[1058] = {};
             b[0] = 1;
             b[1] = 2;
             std::strcpy(b + 7, "CREDITO");
             std::strcpy(b + 73, "DEBITO");
             f.buffer("ScopeMenuRecuperaItens", b, sizeof b);
             o.escolhas = {-1};
         },
         {QStringLiteral("ScopeResumeParam(64647,,4,2)")}, 1, 0, {}},
        {"a library menu choice",
         [](ScopeFalso& f, Objeto& o) {
             f.statuses({64647, 0});
             char b[1058] = {};
             b[0] = 1;
             b[1] = 2;
             std::strcpy(b + 7, "CREDITO");
             std::strcpy(b + 73, "DEBITO");
             f.buffer("ScopeMenuRecuperaItens", b, sizeof b);
             // The menu handler counts from 0 and the library from 1: index 1 is sent as item 2,
             // first as the selection and then as the answer to the status.
             o.escolhas = {1};
         },
         {QStringLiteral("ScopeMenuSelecionaItem(2)"), QStringLiteral("ScopeResumeParam(64647,2,4,0)")}, 1, 0, {}},
        {"a yes/no question answered no",
         [](ScopeFalso& f, Objeto& o) {
             f.statuses({64540, 0});
             // The words "SIM OU NAO" in the question make it a menu instead of a typed field.
             // Index 1 is the no, sent as 0.
             f.param(64540, 0, "CONFIRMA O VALOR? SIM OU NAO");
             o.escolhas = {1};
         },
         {QStringLiteral("ScopeResumeParam(64540,0,4,0)")}, 1, 0, {}},
        {"the library's messages after an answer, and the loop goes on",
         [](ScopeFalso& f, Objeto& o) {
             f.statuses({64600, 0});
             f.param(64600, 4, "DIGITE O CODIGO");
             // The answer 12 is taken, but this one call returns a code that asks for the
             // library's messages to be shown. ScopeStatus must follow it, which proves the loop
             // went on.
             f.fila("ScopeResumeParam", 65296);
             f.mensagens("CODIGO RECUSADO", "");
             o.respostas = {QStringLiteral("12")};
         },
         {QStringLiteral("ScopeResumeParam(64600,12,4,0)"), QStringLiteral("ScopeStatus()")}, 0, 1,
         {QStringLiteral("CODIGO RECUSADO|tmOperador|0")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScopeFalso f;
        Objeto o(f);
        o.iniciar();
        // Asserted because the loop has nothing to run when the transaction did not start.
        ASSERT_EQ(o.api.IniciarTransacao(TZUDaTEFScopeOperacao::scoCredito, QStringLiteral("1000"), QStringLiteral("000")), 0);
        c.preparar(f, o);
        o.api.ExecutarTransacao();
        const QString lidas = f.lidas();
        // Each text is searched for from where the last one was found, which checks the order as
        // well as the presence. One that is not found leaves the position where it was, so the
        // later ones are still checked.
        int pos = 0;
        for (const QString& s : c.enviados) {
            const int i = lidas.indexOf(s, pos);
            EXPECT_GE(i, 0) << s << "\n" << lidas;
            pos = std::max(i, pos);
        }
        EXPECT_EQ(o.menus.size(), c.menus) << o.menus.join(QLatin1Char('\n'));
        EXPECT_EQ(o.campos.size(), c.campos);
        for (const QString& m : c.mensagens) {
            EXPECT_EQ(o.mensagens.count(m), 1) << m << "\n" << o.mensagens.join(QLatin1Char('\n'));
        }
        // However the loop ended, the transaction is closed and the prepared answers are dropped,
        // so they cannot answer a question of the next one.
        EXPECT_FALSE(o.api.EmTransacao());
        EXPECT_TRUE(o.api.RespostasPorEstados.isEmpty());
    }
}

TEST(ScopeAPI, TransactionResultsAndTheirEnding)
{
    ScopeFalso f;
    Objeto o(f);
    o.iniciar();
    // Approved after two pauses: every field of the four masks is read.
    ASSERT_EQ(o.api.IniciarTransacao(TZUDaTEFScopeOperacao::scoDebito, QStringLiteral("2550")), 0);
    f.statuses({65024, 65024, 0});
    f.campo(1, 0x4000, "NSU123");
    EXPECT_EQ(o.api.ExecutarTransacao(), 0);
    // One pause for each status that says the library is still working, and none for the final 0.
    EXPECT_EQ(o.pausas, 2);
    EXPECT_TRUE(o.api.DadosDaTransacao.contains(QStringLiteral("mask1-$00004000=NSU123")));
    // A field without a value is listed too, with nothing after the equals sign.
    EXPECT_TRUE(o.api.DadosDaTransacao.contains(QStringLiteral("mask4-$80000000=")));
    EXPECT_FALSE(o.api.DadosDaTransacao.contains(QStringLiteral("mask1-$00100000=")));
    EXPECT_TRUE(o.api.DadosDaTransacao.contains(QStringLiteral("STATUS=0")));
    EXPECT_TRUE(o.api.DadosDaTransacao.contains(QStringLiteral("SCOPE_COD_OPERACAO=3")));
    // Four masks of 32 bits would give 128 fields; seven bits are left out, among them 0x00100000
    // of the first mask, checked above.
    EXPECT_EQ(o.api.DadosDaTransacao.filter(QStringLiteral("mask")).size(), 128 - 7);

    // Declined without a message from the library.
    ASSERT_EQ(o.api.IniciarTransacao(TZUDaTEFScopeOperacao::scoCredito, QStringLiteral("1000"), QStringLiteral("000")), 0);
    f.statuses({65282});
    EXPECT_EQ(o.api.ExecutarTransacao(), 65282);
    // The wrapper makes its own message from the status in hexadecimal, 65282 being FF02, and the
    // call that started the transaction. Accented letters and the line break are escaped so that
    // the value stays on one line.
    EXPECT_TRUE(o.api.DadosDaTransacao.contains(
        QStringLiteral("MSG_OPERADOR=Erro FF02 ao Executar Opera\\xE7\\xE3o:\\x0D\\x0AScopeCompraCartaoCredito( 1000, 000 )")))
        << o.api.DadosDaTransacao.join(QLatin1Char('\n'));
    EXPECT_TRUE(o.api.DadosDaTransacao.contains(QStringLiteral("STATUS=65282")));
    // The fields of the masks are read after an approval and not after a refusal.
    EXPECT_TRUE(o.api.DadosDaTransacao.filter(QStringLiteral("mask")).isEmpty());

    // A cancellation without an amount asks for it.
    f.limparChamadas();
    // Typed with a decimal comma and sent in cents without it: 56,78 becomes 5678.
    o.respostas = {QStringLiteral("56,78")};
    EXPECT_EQ(o.api.IniciarTransacao(TZUDaTEFScopeOperacao::scoCanc, QString(), QStringLiteral("000")), 0);
    EXPECT_EQ(o.campos, QStringList{QStringLiteral("Valor da Transação")});
    EXPECT_TRUE(f.lidas().contains(QStringLiteral("ScopeCancelamento(5678,000);")));
    // The cancellation just started has not been executed yet, so another start is refused.
    EXPECT_EQ(erroScope<Erro>([&] { o.api.IniciarTransacao(TZUDaTEFScopeOperacao::scoDebito, QStringLiteral("1")); }),
              QStringLiteral("Transação já foi iniciada"));
    // A library error inside the loop still ends the transaction.
    f.statuses({64600});
    // ScopeGetParam is called to learn what the status asks for, so its error is raised from
    // inside the loop.
    f.retorno("ScopeGetParam", 65387);
    EXPECT_EQ(erroScope<Erro>([&] { o.api.ExecutarTransacao(); }), QStringLiteral("Não Encontrado"));
    EXPECT_FALSE(o.api.EmTransacao());
    // The status reached before the error is kept, so the results still show where the transaction
    // stopped.
    EXPECT_TRUE(o.api.DadosDaTransacao.contains(QStringLiteral("STATUS=64600")));
    EXPECT_EQ(erroScope<Erro>([&] { o.api.ExecutarTransacao(); }), QStringLiteral("Transação não foi iniciada"));
    // The cancelled amount prompt starts nothing.
    f.limparChamadas();
    o.acaoCampo = 2;
    // An amount of "0" is asked for just like an empty one. The cancelled prompt returns -1 and
    // the library must not see the operation.
    EXPECT_EQ(o.api.IniciarTransacao(TZUDaTEFScopeOperacao::scoCanc, QStringLiteral("0")), -1);
    EXPECT_FALSE(f.lidas().contains(QStringLiteral("ScopeCancelamento")));
}

TEST(ScopeAPI, TopUpValuesAndQRCode)
{
    ScopeFalso f;
    Objeto o(f);
    o.iniciar();
    // The table of top-up values: the count is at 25 and records of 36 bytes follow from 26, each
    // with three texts of 12 bytes for value, bonus and cost. Amounts are in cents, so 1000
    // appears in the menu as R$ 10.00.
    char b[668] = {};
    b[0] = 'F';
    b[25] = 3;
    for (int i = 0; i < 3; ++i) {
        std::snprintf(b + 26 + 36 * i, 12, "%d", 1000 * (i + 1));
        std::snprintf(b + 38 + 36 * i, 12, "%d", 50);
        std::snprintf(b + 50 + 36 * i, 12, "%d", 0);
    }
    f.buffer("ScopeRecuperaValoresRecCel", b, sizeof b);
    f.param(64558, 4, "VALOR DA RECARGA");
    f.param(64755, 4, "LEIA O QR CODE");
    f.campo(4, 0x20, "pix-qr-dados");
    // Index 2 is the third value. The library receives the amount itself, 3000, and not the index.
    o.escolhas = {2};
    ASSERT_EQ(o.api.IniciarTransacao(TZUDaTEFScopeOperacao::scoRecargaCel), 0);
    f.statuses({64558, 64755, 0});
    EXPECT_EQ(o.api.ExecutarTransacao(), 0);
    EXPECT_EQ(o.menus, QStringList{QStringLiteral("Selecione o Valor:Valor: R$ 10.00 Bonus: R$  0.50 Custo: R$  0.00;"
                                                  "Valor: R$ 20.00 Bonus: R$  0.50 Custo: R$  0.00;"
                                                  "Valor: R$ 30.00 Bonus: R$  0.50 Custo: R$  0.00")});
    EXPECT_TRUE(f.lidas().contains(QStringLiteral("ScopeResumeParam(64558,3000,4,0)")));
    // The empty second entry is the removal of the code once the transaction has ended.
    EXPECT_EQ(o.qrcodes, (QStringList{QStringLiteral("pix-qr-dados"), QString()}));
    EXPECT_TRUE(o.api.DadosDaTransacao.contains(QStringLiteral("QRCODE=pix-qr-dados")));
}

TEST(ScopeAPI, PinPad)
{
    ScopeFalso f;
    Objeto o(f);
    o.iniciar();
    // The customer cancels: no value, no error.
    f.fila("ScopePPGetData", 1);
    f.fila("ScopePPGetData", 13);
    EXPECT_EQ(o.api.ObterDadoPinPad(7, 11, 11, 30000), QString());
    // Time runs out: the capture is aborted.
    f.retorno("ScopePPGetData", 1);
    f.limparChamadas();
    EXPECT_EQ(erroScope<Erro>([&] { o.api.ObterDadoPinPad(7, 11, 11, 1000); }),
              QStringLiteral("Esgotado o tempo maximo estipulado para a operacao."));
    EXPECT_TRUE(f.lidas().endsWith(QStringLiteral("ScopePPAbort();")));
    f.retorno("ScopePPGetData", 0);
    // The library fills the value up with blanks, which are removed before it is returned.
    f.texto("ScopePPGetData", "12345678901   ");
    EXPECT_EQ(o.api.ObterDadoPinPad(7, 11, 11, 30000), QStringLiteral("12345678901"));

    f.limparChamadas();
    f.texto("ScopePPOptionMenu", "2");
    EXPECT_EQ(o.api.MenuPinPad(QStringLiteral("Tipo"), {QStringLiteral("Débito"), QStringLiteral("Crédito")}, 1000), 2);
    // Each option is preceded by its length in two digits, counted in characters: "Débito" is 06
    // although its accented letter takes two bytes in UTF-8.
    EXPECT_TRUE(f.lidas().startsWith(QStringLiteral("ScopePPStartOptionMenu(Tipo,06Débito07Crédito);")));

    // The names come without a separator and are split every eight characters.
    f.texto("ScopePPMMFileList", "LOGO0000QRCODE00");
    QStringList imagens;
    o.api.ObterListaImagensPinPad(imagens);
    EXPECT_EQ(imagens, (QStringList{QStringLiteral("LOGO0000"), QStringLiteral("QRCODE00")}));

    QByteArray info(130, ' ');
    // The height comes first, 0064, and then the width, 0128, while ObterDimensoesVisorPinPad
    // takes the width as its first argument.
    info.replace(114, 8, "00640128");
    f.texto("ScopePPGetInfoEx", info);
    quint16 w = 0, h = 0;
    o.api.ObterDimensoesVisorPinPad(w, h);
    EXPECT_EQ(h, 64);
    EXPECT_EQ(w, 128);

    const QString imagem = f.pasta() + QStringLiteral("logo.png");
    escrever(imagem, "png");
    o.api.CarregarImagemPinPad(QStringLiteral("LOGO0000"), imagem);
    ScopeCargaImagem carga;
    // Copies the block the library last received into the structure, so the fields can be checked
    // one by one. The path arrives in two parts: the folder with its closing slash, and the file
    // name alone.
    std::memcpy(&carga, f.ultimaCarga(), sizeof carga);
    EXPECT_EQ(carga.Versao, 1);
    EXPECT_STREQ(carga.Nome, "LOGO0000");
    EXPECT_EQ(carga.Tipo, '1');
    EXPECT_STREQ(carga.Arquivo, "logo.png");
    EXPECT_EQ(QString::fromLatin1(carga.Pasta), f.pasta());
    // The file is looked for before the loading, and the error gives its full path.
    EXPECT_EQ(erroScope<Erro>([&] { o.api.CarregarImagemPinPad(QStringLiteral("X"), f.pasta() + QStringLiteral("nao.png")); }),
              QStringLiteral("Arquivo: %1nao.png não encontrado").arg(f.pasta()));
}

TEST(ScopeAPI, PinPadOpeningAndAFailedStart)
{
    {
        // A port the library names by text goes into "scope.ini" as the one serial port.
        ScopeFalso f;
        f.texto("ScopePPGetCOMPort", "/dev/ttyACM0");
        Objeto o(f);
        o.api.Inicializar();
        EXPECT_TRUE(ini(f.pasta() + QStringLiteral("vendor/scope.ini")).contains(QStringLiteral("SerialNumPorts=1\r\nSerialPort0=/dev/ttyACM0")));
        // The first argument marks the secure opening. The port is given as 1 here, since its text
        // name is already in the file.
        EXPECT_TRUE(f.lidas().contains(QStringLiteral("ScopePPOpenSecure(1,1);"))) << f.lidas();
    }
    {
        // A shared pin-pad that is not configured: secure mode on the port the settings give.
        ScopeFalso f;
        f.retorno("ScopeConsultaPP", 65431);
        Objeto o(f);
        // Asks for the plain mode, which the start overrides: the library's answer makes it open
        // in secure mode on port 3 and leaves PinPadSeguro set to true.
        o.api.PinPadSeguro = false;
        o.api.PortaPinPad = QStringLiteral("3");
        o.api.Inicializar();
        EXPECT_TRUE(f.lidas().contains(QStringLiteral("ScopePPOpenSecure(1,3);"))) << f.lidas();
        EXPECT_TRUE(o.api.PinPadSeguro);
    }
    // A start that fails after the loading keeps the library loaded for the next try.
    ScopeFalso f;
    f.retorno("ScopeValidaInterfacePP", 15);
    Objeto o(f);
    EXPECT_EQ(erroScope<Erro>([&] { o.api.Inicializar(); }), QStringLiteral("Pinpad nao foi aberto."));
    EXPECT_TRUE(o.api.Carregada());
    EXPECT_FALSE(o.api.Inicializada());
    f.retorno("ScopeValidaInterfacePP", 0);
    // Emptied before the second try, so that finding no "LoadLibFunctions" line shows the library
    // loaded the first time was used again.
    o.log.clear();
    o.api.Inicializar();
    EXPECT_TRUE(o.api.Inicializada());
    EXPECT_TRUE(o.log.filter(QStringLiteral("LoadLibFunctions")).isEmpty());
}
