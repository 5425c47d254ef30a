// The PayGo Web transaction loop and the captures, against the stand-in library: what reaches the
// library, what the operator sees, the final code kept with the results.
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "payments/tef/paygo/ZUDaPayGoConstantes.h"
#include "payments/tef/tests/FakePGWeb.h"
#include "payments/tef/tests/ImprimeQString.h"

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::paygo;

namespace {

// Runs the PayGo Web wrapper against a scripted library and checks what passes between them. A
// test queues return codes, info values and data requests on Programa, then drives
// TZUDaTEFPGWebAPI through IniciarTransacao and ExecutarTransacao, or calls ObterDados directly
// for a single capture. The wrapper's calls come back as one text from lidas(), while Binding
// collects waits, messages and log lines through the event handlers. Scripts must be in place
// before the call that uses them, and limparChamadas() marks the point from which the call text is
// compared.
struct Mensagem {
    QString texto;
    TZUDaTEFPGWebAPITerminalMensagem terminal;
    int ms;
};

// A started wrapper whose operator events are recorded (and, where a test says so, answered).
struct Binding {
    // The handlers are set before Inicializar so that the start itself is already recorded, and
    // the calls are cleared last so that exact comparisons of lidas() hold nothing from the start.
    // The handlers assigned after atribuirEventos replace whatever it set for the same events.
    // They capture this, so a Binding has to stay where it was built.
    Binding()
    {
        atribuirEventos(api);
        // Records the requested time instead of sleeping, so a transaction with three waits of 300
        // ms costs the test no real time.
        api.Aguardar = [this](int ms) { esperas << ms; };
        // Empty texts are dropped, so front() and back() of mensagens are the first and last texts
        // the operator could really read.
        api.OnExibeMensagem = [this](const QString& m, TZUDaTEFPGWebAPITerminalMensagem t, int ms) {
            if (!m.isEmpty())
                mensagens.push_back({m, t, ms});
        };
        api.OnGravarLog = [this](const QString& l, bool&) { log << l; };
        api.Inicializar();
        p.limparChamadas();
    }
    [[nodiscard]] QStringList textos() const
    {
        QStringList r;
        for (const Mensagem& m : mensagens)
            r << m.texto;
        return r;
    }

    // Declared before api because api is built from p.pasta(). Members are initialised in
    // declaration order and destroyed in reverse, so the scripted library also outlives the
    // wrapper.
    Programa p;
    TZUDaTEFPGWebAPI api{p.pasta()};
    QList<int> esperas;
    std::vector<Mensagem> mensagens;
    QStringList log;
};

} // namespace

TEST(PGWebTransacao, ApprovedAfterWaitsKeepsTheResultsAndTheirCode)
{
    Binding b;
    // Three queued RET_NOTHING answers give three waits. The fourth PW_iExecTransac has nothing
    // queued and ends the transaction, hence the three entries of 300 and the count of four calls
    // below.
    b.p.fila("PW_iExecTransac", pw::RET_NOTHING);
    b.p.fila("PW_iExecTransac", pw::RET_NOTHING);
    b.p.fila("PW_iExecTransac", pw::RET_NOTHING);
    b.p.info(pw::INFO_TOTAMNT, "1050");
    b.p.info(84, "VIA CLIENTE\r\nLINHA 2");
    // Of these three lines just the first has a number as its key. The other two are there to show
    // that a line without a usable key does not stop the transaction from being approved.
    b.api.ParametrosAdicionais.Add(QStringLiteral("60=3"));
    b.api.ParametrosAdicionais.Add(QStringLiteral("x=1"));
    b.api.ParametrosAdicionais.Add(QStringLiteral("=1"));
    b.api.IniciarTransacao(pw::OPER_SALE);
    // The first start already counts as a transaction, before ExecutarTransacao has run. The
    // refused second start must leave it intact, because the next line still carries it out to its
    // approval.
    EXPECT_EQ(erroDe([&] { b.api.IniciarTransacao(pw::OPER_SALE); }), QStringLiteral("Já foi iniciada uma Transação"));
    EXPECT_TRUE(b.api.ExecutarTransacao());
    EXPECT_EQ(b.esperas, (QList<int>{300, 300, 300}));
    // Key 0 holds the final return code next to the library's own info values; the failing ends in
    // the next test are told apart by the same key.
    EXPECT_EQ(b.api.DadosDaTransacao().ValueInfo(0), QStringLiteral("0"));
    EXPECT_EQ(b.api.DadosDaTransacao().ValueInfo(pw::INFO_TOTAMNT), QStringLiteral("1050"));
    // A line break inside a value stays inside its one line, escaped.
    EXPECT_EQ(b.api.DadosDaTransacao().ValueInfo(84), QStringLiteral("VIA CLIENTE\\x0D\\x0ALINHA 2"));
    EXPECT_FALSE(b.api.EmTransacao());
    const QString primeira = b.p.lidas();
    // Counted rather than searched for, so that sending the additional parameter twice would also
    // fail.
    EXPECT_EQ(primeira.count(QStringLiteral("PW_iAddParam(60,3);")), 1);
    EXPECT_TRUE(primeira.contains(QStringLiteral("PW_iAddParam(36,396);")));
    EXPECT_EQ(primeira.count(QStringLiteral("PW_iExecTransac();")), 4);

    // The additional line went with that transaction only.
    b.p.limparChamadas();
    b.api.IniciarTransacao(pw::OPER_SALE);
    EXPECT_TRUE(b.api.ExecutarTransacao());
    EXPECT_FALSE(b.p.lidas().contains(QStringLiteral("PW_iAddParam(60,")));
}

// Four ways for ExecutarTransacao to return false although the script finishes with RET_OK. In the
// first three the capture stops the transaction before that code is reached; in the last the
// library has already said OK and the removal of the QR code fails afterwards.
TEST(PGWebTransacao, EndsThatAreNotApprovals)
{
    struct Caso {
        const char* nome;
        bool precisaConfirmar;
        bool menuRaises;        // the menu handler raises instead of cancelling
        bool qrRaisesAfterOk;   // the capture asks for a QR code, whose removal raises
        // Expected at key 0 of the results. An exception during a capture leaves RET_MOREDATA, the
        // state the library was in when it asked, while one raised after the OK is kept as
        // RET_INVCALL, so the stored code cannot be read as an approval.
        short codigo;
        bool desfaz;
    };
    const Caso casos[] = {
        {"menu cancelled, nothing to undo", false, false, false, pw::RET_CANCEL, false},
        {"menu cancelled after an approval that needs confirming", true, false, false, pw::RET_CANCEL, true},
        {"handler raises during a capture", false, true, false, pw::RET_MOREDATA, false},
        {"handler raises after the library's OK", false, false, true, pw::RET_INVCALL, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Binding b;
        b.p.info(pw::INFO_CNCDSPMSG, "OPERACAO CANCELADA");
        b.p.info(pw::INFO_REQNUM, "77");
        // This value is what turns a plain cancel into one that must be undone: with it the
        // wrapper sends the PWCNF_REV_ABORT confirmation, without it nothing is sent.
        if (c.precisaConfirmar)
            b.p.info(pw::INFO_CNFREQ, "1");
        PW_GetData d = c.qrRaisesAfterOk ? captura(pw::DAT_DSPQRCODE, pw::INFO_AUTHPOSQRCODE)
                                         : captura(pw::DAT_MENU, 59, "PARCELAR?");
        if (!c.qrRaisesAfterOk) {
            opcao(d, "A VISTA", "1");
            opcao(d, "PARCELADO", "2");
        }
        b.p.info(pw::INFO_AUTHPOSQRCODE, "pix://qr");
        // Cancelling is reported through both the index and the flag. When the handler throws
        // instead, the text of its exception becomes the message shown to the operator, in place
        // of the library's cancel text.
        b.api.OnExibeMenu = [&](const QString&, const QStringList&, int& item, bool& cancelado) {
            if (c.menuRaises)
                throw EZUDaTEFErro(QStringLiteral("janela fechada"));
            item = -1;
            cancelado = true;
        };
        // An empty text is the request to remove the code. Throwing just for that lets the display
        // succeed, so the failure comes after the capture has been served.
        b.api.OnExibeQRCode = [&](const QString& dados) {
            if (dados.isEmpty())
                throw EZUDaTEFErro(QStringLiteral("sem tela"));
        };
        // The data request is queued ahead of the final code, so the wrapper has to serve one
        // capture before the library ends the transaction.
        b.p.pedir({d});
        b.p.terminar(pw::RET_OK);
        b.api.IniciarTransacao(pw::OPER_SALE);
        EXPECT_FALSE(b.api.ExecutarTransacao());
        EXPECT_EQ(b.api.DadosDaTransacao().ValueInfo(0), QString::number(c.codigo));
        ASSERT_FALSE(b.mensagens.empty());
        // The last text is the one that explains the end; a capture may have shown others before
        // it.
        const Mensagem& m = b.mensagens.back();
        EXPECT_EQ(m.texto, c.menuRaises ? QStringLiteral("janela fechada")
                                        : c.qrRaisesAfterOk ? QStringLiteral("sem tela")
                                                            : QStringLiteral("OPERACAO CANCELADA"));
        EXPECT_EQ(m.terminal, TZUDaTEFPGWebAPITerminalMensagem::tmOperador);
        EXPECT_EQ(m.ms, 5000);
        // The searched text stops after the request number 77, since this test sets none of the
        // other references that follow it in the call.
        EXPECT_EQ(b.p.lidas().contains(QStringLiteral("PW_iConfirmation(%1,77,").arg(PWCNF_REV_ABORT)), c.desfaz);
        EXPECT_FALSE(b.api.EmTransacao());
    }
}

// The library ends with RET_FROMHOSTPENDTRN, and the wrapper has to settle the earlier transaction
// named by the PND values. The current sale returns false in all three cases, whatever is decided
// about the pending one.
TEST(PGWebTransacao, HostPendingTransactionUnderEachSetting)
{
    struct Caso {
        const char* nome;
        bool confirmarNoHost;
        bool avaliador;   // a handler that leaves it pending
        // An empty text means that no PW_iConfirmation call may be made at all.
        QString confirmacao;
    };
    // The last case sets confirmarNoHost to true and still expects no call, which shows that the
    // handler's decision goes before the setting.
    const Caso casos[] = {
        {"confirm at the host", true, false, QStringLiteral("PW_iConfirmation(%1,9,LOC,EXT,LOJA,REDE);").arg(PWCNF_CNF_MANU_AUT)},
        {"undo at the host", false, false, QStringLiteral("PW_iConfirmation(%1,9,LOC,EXT,LOJA,REDE);").arg(PWCNF_REV_MANU_AUT)},
        {"left pending by the handler", true, true, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Binding b;
        b.api.ConfirmarTransacoesPendentesNoHost = c.confirmarNoHost;
        QStringList avaliado;
        // Assigned in one case only: without a handler the setting alone chooses between
        // confirming and undoing.
        if (c.avaliador)
            b.api.OnAvaliarTransacaoPendente = [&](quint32& status, const QString& req, const QString& loc,
                                                   const QString& ext, const QString& virt, const QString& auth) {
                avaliado << req << loc << ext << virt << auth;
                // Status 0 tells the wrapper to send nothing and leave the transaction as it is.
                status = 0;
            };
        // Five different values, so that two references passed in the wrong order would show in
        // the call and in the handler's arguments.
        b.p.info(pw::INFO_PNDREQNUM, "9");
        b.p.info(pw::INFO_PNDAUTLOCREF, "LOC");
        b.p.info(pw::INFO_PNDAUTEXTREF, "EXT");
        b.p.info(pw::INFO_PNDVIRTMERCH, "LOJA");
        b.p.info(pw::INFO_PNDAUTHSYST, "REDE");
        b.p.terminar(pw::RET_FROMHOSTPENDTRN);
        b.api.IniciarTransacao(pw::OPER_SALE);
        EXPECT_FALSE(b.api.ExecutarTransacao());
        const QString lidas = b.p.lidas();
        EXPECT_EQ(lidas.count(QStringLiteral("PW_iConfirmation(")), c.confirmacao.isEmpty() ? 0 : 1);
        if (!c.confirmacao.isEmpty()) {
            EXPECT_TRUE(lidas.contains(c.confirmacao)) << lidas.toStdString();
        }
        if (c.avaliador) {
            EXPECT_EQ(avaliado, (QStringList{QStringLiteral("9"), QStringLiteral("LOC"), QStringLiteral("EXT"),
                                             QStringLiteral("LOJA"), QStringLiteral("REDE")}));
        }
    }
}

// Captures are asked for directly through ObterDados, with no transaction started, so lidas()
// holds just the answers given to the library.
TEST(PGWebCapturas, MenusAndAutomaticAnswers)
{
    Binding b;
    PW_GetData menu = captura(pw::DAT_MENU, 59, "FINANCIAMENTO");
    // With shortcut keys on, the options are offered with a number in front. The blanks around the
    // first text go too: " A VISTA " becomes "1 - A VISTA".
    menu.bTeclasDeAtalho = 1;
    opcao(menu, " A VISTA ", "V1");
    opcao(menu, "EMISSOR", "V2");
    opcao(menu, "LOJA", "V3");
    QStringList oferecidas;
    // Indexes start at 0, so with three options 2 is the last valid one and 3 is the first beyond
    // them. The handler reads this variable by reference, which lets the second call answer
    // differently.
    int escolha = 3;
    b.api.OnExibeMenu = [&](const QString&, const QStringList& opcoes, int& item, bool&) {
        oferecidas = opcoes;
        item = escolha;
    };
    EXPECT_EQ(b.api.ObterDados(&menu, 1), pw::RET_CANCEL) << "an index past the last option cancels";
    EXPECT_EQ(oferecidas, (QStringList{QStringLiteral("1 - A VISTA"), QStringLiteral("2 - EMISSOR"),
                                       QStringLiteral("3 - LOJA")}));
    escolha = 0;
    EXPECT_EQ(b.api.ObterDados(&menu, 1), pw::RET_OK);
    EXPECT_EQ(b.p.lidas(), QStringLiteral("PW_iAddParam(59,V1);")) << "the option's value, not its text";

    // Answers the settings give without asking the operator.
    b.p.limparChamadas();
    // The address has no port. The wrapper adds 17502 to what it sends and stores it in PortaTCP
    // as well.
    b.api.EnderecoIP = QStringLiteral("10.0.0.5");
    // With -1 the question whether a pin-pad is used gets the value 0, which has to be among the
    // values the menu offers.
    b.api.PortaPinPad = -1;
    PW_GetData endereco = captura(pw::DAT_TYPED, pw::INFO_DESTTCPIP);
    PW_GetData usaPinPad = captura(pw::DAT_MENU, pw::INFO_USINGPINPAD);
    opcao(usaPinPad, "NAO", "0");
    opcao(usaPinPad, "SIM", "1");
    // Emptied so that the later isEmpty() check proves the menu handler was not called for either
    // request.
    oferecidas.clear();
    PW_GetData ambos[] = {endereco, usaPinPad};
    EXPECT_EQ(b.api.ObterDados(ambos, 2), pw::RET_OK);
    EXPECT_EQ(b.p.lidas(), QStringLiteral("PW_iAddParam(27,10.0.0.5:17502);PW_iAddParam(32513,0);"));
    EXPECT_EQ(b.api.PortaTCP, QStringLiteral("17502"));
    EXPECT_TRUE(oferecidas.isEmpty());

    // The same question with the values N and S. The automatic 0 matches neither, so the wrapper
    // raises rather than send a value the library did not offer.
    PW_GetData outrosValores = captura(pw::DAT_MENU, pw::INFO_USINGPINPAD);
    opcao(outrosValores, "NAO", "N");
    opcao(outrosValores, "SIM", "S");
    EXPECT_EQ(erroDe([&] { (void)b.api.ObterDados(&outrosValores, 1); }),
              QStringLiteral("ParametrosAdicionais: Valor 0 é inválido para PWINFO_USINGPINPAD"));

    PW_GetData desconhecido = captura(7, 0);
    EXPECT_EQ(erroDe([&] { (void)b.api.ObterDados(&desconhecido, 1); }), QStringLiteral("Não sei tratar Tipo de Dado: 7"));
}

TEST(PGWebCapturas, TypedFieldsAreCheckedAndAskedAgain)
{
    Binding b;
    PW_GetData d = captura(pw::DAT_TYPED, 200, "SENHA");
    // With this validation the value is asked for a second time, under the confirmation text,
    // before it is sent.
    d.bValidacaoDado = 6;
    std::strcpy(d.szMsgConfirmacao, "CONFIRME");
    std::strcpy(d.szMsgValidacao, "NAO CONFERE");
    // The first 4711 is kept, 4771 does not match it and brings NAO CONFERE, and the next 4711
    // matches. Just the confirmation is repeated, so the titles are SENHA, CONFIRME, CONFIRME and
    // the library receives one value. The list holds exactly as many answers as there are
    // questions, because takeFirst needs a non-empty list.
    QStringList respostas{QStringLiteral("4711"), QStringLiteral("4771"), QStringLiteral("4711")};
    QStringList titulos;
    b.api.OnObtemCampo = [&](const TZUDaTEFPGWebAPIDefinicaoCampo& def, QString& r, bool&, bool&) {
        titulos << def.Titulo;
        r = respostas.takeFirst();
    };
    EXPECT_EQ(b.api.ObterDados(&d, 1), pw::RET_OK);
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("SENHA"), QStringLiteral("CONFIRME"), QStringLiteral("CONFIRME")}));
    EXPECT_EQ(b.textos(), QStringList{QStringLiteral("NAO CONFERE")});
    EXPECT_EQ(b.p.lidas(), QStringLiteral("PW_iAddParam(200,4711);"));

    struct Caso {
        const char* nome;
        quint8 validacao;
        quint8 tipos;
        quint32 minimo, maximo;
        const char* resposta;
        const char* mensagem;  // empty: valid
        const char* enviada;   // the answer after the check
    };
    // A maximum of 0 means no limit, so 99 passes there, while 13 fails against 12. Separators are
    // taken out even when the answer is refused: "13/25" comes back as 1325. For the CPF 111444777
    // the weighted sum 162 gives the first check digit 3 (1620 mod 11) and then 204 gives 5 (2040
    // mod 11), so 35 is valid and 36 is not.
    const Caso casos[] = {
        {"above the maximum", 0, 1, 1, 12, "13", "MAIOR", "13"},
        {"below the minimum", 0, 1, 1, 12, "0", "MENOR", "0"},
        {"no maximum", 0, 1, 1, 0, "99", "", "99"},
        {"empty not allowed", 1, 0, 0, 0, "", "INVALIDO", ""},
        {"month 13", 4, 0, 0, 0, "13/25", "INVALIDO", "1325"},
        {"month and year", 4, 0, 0, 0, "02/30", "", "0230"},
        {"no 31 February", 5, 0, 0, 0, "310225", "INVALIDO", "310225"},
        {"modulo 10 valid", 2, 0, 0, 0, "43217", "", "43217"},
        {"modulo 10 invalid", 2, 0, 0, 0, "43218", "INVALIDO", "43218"},
        {"CPF valid", 3, 0, 0, 0, "111.444.777-35", "", "11144477735"},
        {"CPF invalid", 3, 0, 0, 0, "111.444.777-36", "INVALIDO", "11144477736"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new definition for each case, so no limit or validation carries over from the one
        // before.
        TZUDaTEFPGWebAPIDefinicaoCampo def;
        def.ValidacaoDado = c.validacao;
        def.TiposEntradaPermitidos = c.tipos;
        def.ValorMinimo = c.minimo;
        def.ValorMaximo = c.maximo;
        def.MsgValidacao = QStringLiteral("INVALIDO");
        def.MsgDadoMaior = QStringLiteral("MAIOR");
        def.MsgDadoMenor = QStringLiteral("MENOR");
        QString r = QString::fromLatin1(c.resposta);
        // The return value is the message to show, empty when the answer is valid, and the answer
        // itself is rewritten in place, which the next check relies on.
        EXPECT_EQ(b.api.ValidarRespostaCampo(r, def), QString::fromLatin1(c.mensagem));
        EXPECT_EQ(r, QString::fromLatin1(c.enviada));
    }

    // A manager password gets its title and is hidden; its answer stays out of the log.
    PW_GetData senha = captura(pw::DAT_USERAUTH, pw::INFO_AUTHMNGTUSER);
    TZUDaTEFPGWebAPIDefinicaoCampo def;
    TZUDaTEFPGWebAPI::PreencherDefinicaoCampo(senha, def);
    EXPECT_EQ(def.Titulo, QStringLiteral("INFORME A SENHA DO GERENTE"));
    EXPECT_TRUE(def.OcultarDadosDigitados);
    EXPECT_EQ(def.ValidacaoDado, 100);
    // Replaces the scripted handler above, whose answers are used up by now.
    b.api.OnObtemCampo = [&](const TZUDaTEFPGWebAPIDefinicaoCampo&, QString& r, bool& v, bool&) {
        r = QStringLiteral("s3gr3d0");
        v = true;
    };
    EXPECT_EQ(b.api.ObterDados(&senha, 1), pw::RET_OK);
    EXPECT_FALSE(b.log.join(QLatin1Char('\n')).contains(QStringLiteral("s3gr3d0")));
}

TEST(PGWebCapturas, CardReadFallbackRemovalAndAbort)
{
    Binding b;
    // The pin-pad cannot read the card: the number is typed, then its expiry.
    PW_GetData cartao = captura(pw::DAT_CARDINF, pw::INFO_CARDFULLPAN, "DIGITE O CARTAO");
    cartao.ulTipoEntradaCartao = 2;
    // Queued once: the first turn of the event loop reports that the card cannot be read, and the
    // wrapper goes over to typed fields without calling the pin-pad again.
    b.p.fila("PW_iPPEventLoop", pw::RET_FALLBACK);
    QStringList titulos;
    // Served in the order asked. The expiry is typed through the mask @@/@@ and reaches the
    // library without its slash, 12/30 as 1230.
    QStringList respostas{QStringLiteral("4111111111111111"), QStringLiteral("12/30")};
    b.api.OnObtemCampo = [&](const TZUDaTEFPGWebAPIDefinicaoCampo& def, QString& r, bool&, bool&) {
        titulos << def.Titulo + QLatin1Char('|') + def.MascaraDeCaptura;
        r = respostas.takeFirst();
    };
    EXPECT_EQ(b.api.ObterDados(&cartao, 1), pw::RET_OK);
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("DIGITE O CARTAO|"), QStringLiteral("VENCIMENTO CARTAO|@@/@@")}));
    EXPECT_EQ(b.p.lidas(), QStringLiteral("PW_iPPGetCard(0);PW_iPPEventLoop();PW_iAddParam(193,4111111111111111);"
                                          "PW_iAddParam(194,1230);"));
    const QString log = b.log.join(QLatin1Char('\n'));
    EXPECT_FALSE(log.contains(QStringLiteral("4111111111111111")));
    EXPECT_FALSE(log.contains(QStringLiteral("12/30")));

    // Removing the card is announced on every display only after a pin-pad operation.
    struct Remocao {
        const char* nome;
        bool depoisDoChip;
        bool aviso;
    };
    for (const Remocao& r : {Remocao{"after a chip read", true, true}, Remocao{"without one", false, false}}) {
        SCOPED_TRACE(r.nome);
        // A new wrapper for each case, otherwise the pin-pad operation of the first would still
        // count in the second.
        Binding c;
        std::vector<PW_GetData> pedido;
        if (r.depoisDoChip)
            pedido.push_back(captura(pw::DAT_CARDOFF, 0));
        pedido.push_back(captura(pw::DAT_PPREMCRD, 0));
        // Both requests go in one call, so the removal request can tell that a chip operation came
        // before it.
        EXPECT_EQ(c.api.ObterDados(pedido.data(), static_cast<qint16>(pedido.size())), pw::RET_OK);
        EXPECT_EQ(c.textos().contains(QStringLiteral("REMOVER O CARTAO")), r.aviso);
        if (r.aviso) {
            EXPECT_EQ(c.mensagens.back().terminal, TZUDaTEFPGWebAPITerminalMensagem::tmTodas);
        }
    }

    // The operator gives up while the pin-pad waits for the card.
    Binding d;
    // A standing answer, not a queued one: the pin-pad would stay without a result, so it is the
    // handler that ends this loop.
    d.p.retorno("PW_iPPEventLoop", pw::RET_NOTHING);
    QList<TZUDaTEFPGWebAPIOperacaoPinPad> esperas;
    d.api.OnAguardaPinPad = [&](TZUDaTEFPGWebAPIOperacaoPinPad op, bool& cancelar) {
        esperas << op;
        // Cancels on the second call, which proves that the handler is asked again on later turns
        // and not just once at the start.
        cancelar = esperas.size() == 2;
    };
    PW_GetData leitura = captura(pw::DAT_CARDINF, pw::INFO_CARDFULLPAN);
    EXPECT_EQ(d.api.ObterDados(&leitura, 1), pw::RET_CANCEL);
    EXPECT_EQ(esperas.size(), 2);
    EXPECT_EQ(esperas.front(), TZUDaTEFPGWebAPIOperacaoPinPad::ppGetCard);
    // The abort must be the last call, so that the pin-pad is not left waiting for a card after
    // the operator has given up.
    EXPECT_TRUE(d.p.lidas().endsWith(QStringLiteral("PW_iPPAbort();")));
}

TEST(PGWebCapturas, QRCodeShownOnceAndRemovedAtTheEnd)
{
    Binding b;
    QStringList mostrados;
    b.api.OnExibeQRCode = [&](const QString& dados) { mostrados << dados; };
    b.p.info(pw::INFO_AUTHPOSQRCODE, "00020126pix");
    b.p.pedir({captura(pw::DAT_DSPQRCODE, pw::INFO_AUTHPOSQRCODE, "PAGUE COM PIX")});
    // The library asks for the same code a second time. The handler must still see it once,
    // followed by the empty text that removes it at the end.
    b.p.pedir({captura(pw::DAT_DSPQRCODE, pw::INFO_AUTHPOSQRCODE, "PAGUE COM PIX")});
    b.p.terminar(pw::RET_OK);
    b.api.IniciarTransacao(pw::OPER_SALE);
    EXPECT_TRUE(b.api.ExecutarTransacao());
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("00020126pix"), QString()}));
    EXPECT_EQ(b.mensagens.front().texto, QStringLiteral("PAGUE COM PIX"));
    EXPECT_EQ(b.mensagens.front().terminal, TZUDaTEFPGWebAPITerminalMensagem::tmCliente);
}

TEST(PGWebTransacao, IdleProcessingFollowsTheLibrarysTime)
{
    Binding b;
    const QDateTime agora = QDateTime::currentDateTime();
    // A time already past is run at once and leaves nothing scheduled.
    b.api.AgendarProcessamentoOcioso(agora.addSecs(-60).toString(QStringLiteral("yyMMddHHmmss")));
    EXPECT_EQ(b.p.lidas(), QStringLiteral("PW_iIdleProc();"));
    EXPECT_FALSE(b.api.ProcessamentoOciosoAgendado());

    b.p.limparChamadas();
    // Ten minutes ahead would be 600000 ms, but the interval is held at 300000. Nothing may reach
    // the library yet, which the empty call text shows.
    b.api.AgendarProcessamentoOcioso(agora.addSecs(600).toString(QStringLiteral("yyMMddHHmmss")));
    EXPECT_TRUE(b.api.ProcessamentoOciosoAgendado());
    EXPECT_EQ(b.api.IntervaloOcioso(), 300000);
    EXPECT_EQ(b.p.lidas(), QString());
    b.api.ExecutarProcessamentoOcioso();
    EXPECT_EQ(b.p.lidas(), QStringLiteral("PW_iIdleProc();"));
}
