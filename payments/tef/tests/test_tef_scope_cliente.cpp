// Card sales through the TEF component with the Scope client and the stand-in library: the calls of
// a sale, what is prepared for the amount and plan, declines and cancels, the operator's entries,
// administrative functions, a program stopped after an approval, and no card data or typed secret
// left in the log or the work folder.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/scope/TZUDaTEFAPIClassScope.h"
#include "payments/tef/scope/TZUDaTEFRespScope.h"
#include "payments/tef/tests/FakeScope.h"
#include "payments/tef/tests/ImprimeQString.h"

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::scope;
using kiv::platform::Decimal;

namespace {

// Each test builds a ScopeFalso, which plays the vendor library, then a Caixa on top of it, which
// wires a real TZUDaTEFAPI to that fake. Status codes, fields and receipt texts are queued in the
// fake first, operator answers are queued in the Caixa, and then one operation runs to its end.
// The checks read three places: the text of recorded library calls, the lists filled by the Caixa
// callbacks, and the files under the fake's folder. Because that folder belongs to the ScopeFalso,
// a second Caixa on the same fake behaves like a restarted program.
const char* const kPAN = "4111111111111111";
const char* const kSenha = "731904";
const char* const kCVV = "5829";

// The program's TEF component as the invoicing module sets it up.
struct Caixa {
    // The callbacks below capture this, so a Caixa has to stay where it was built and must not
    // outlive the ScopeFalso it refers to.
    explicit Caixa(ScopeFalso& falso, bool confirmarAutomaticamente = true) : f(falso), tef(falso.pasta())
    {
        // The model has to be chosen before api() is called further down, because cliente() casts
        // whatever client object the component currently holds to the Scope class without a check.
        tef.setModelo(TZUDaTEFAPITipo::tefScopeAPI);
        tef.setPathDLL(f.pasta() + QStringLiteral("vendor"));
        tef.setDiretorioTrabalho(f.pasta() + QStringLiteral("tef"));
        tef.ArqLOG = f.pasta() + QStringLiteral("tef.log");
        tef.DadosTerminal.EnderecoServidor = QStringLiteral("10.0.0.5:2046");
        tef.DadosTerminal.CodEmpresa = tef.DadosTerminal.CodFilial = tef.DadosTerminal.CodTerminal = QStringLiteral("1");
        tef.DadosAutomacao.setNomeSoftwareHouse(QStringLiteral("Loja"));
        tef.DadosAutomacao.setNomeAplicacao(QStringLiteral("PDV"));
        tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("01LOJA0001"));
        tef.ConfirmarTransacaoAutomaticamente = confirmarAutomaticamente;
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela, int) { mensagens << m; };
        // With no choice queued the menu answers -1, which is how the operator leaving the menu is
        // expressed.
        tef.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
            menus << titulo + QLatin1Char(':') + opcoes.join(QLatin1Char(';'));
            item = escolhas.isEmpty() ? -1 : escolhas.takeFirst();
        };
        // The title and the hidden flag are recorded before the answer is looked up, so a question
        // that ends up cancelled still counts in campos and ocultos.
        tef.QuandoPerguntarCampo = [this](const TZUDaTEFAPIDefinicaoCampo& d, QString& r, bool&, bool& cancelado) {
            campos << d.TituloPergunta;
            ocultos << d.OcultarDadosDigitados;
            // An unexpected extra question is cancelled, so a test that queued too few answers
            // ends instead of waiting.
            if (respostas.isEmpty()) {
                cancelado = true;
                return;
            }
            const QString proxima = respostas.takeFirst();
            // The text <cancelar> is a marker of these tests, not something an operator types; r
            // is left as it came when it is found.
            cancelado = proxima == QLatin1String("<cancelar>");
            if (!cancelado)
                r = proxima;
        };
        tef.QuandoExibirQRCode = [this](const QString& d) { qrcodes << d; };
        TZUDaTEFScopeAPI& a = api();
        // Waiting returns at once and the clock moves on by 100 at each reading, so loops that
        // wait or watch a time limit progress without real delay.
        a.Aguardar = [](int) {};
        a.Relogio = [this] { return relogio += 100; };
    }
    TZUDaTEFAPIClassScope& cliente() { return static_cast<TZUDaTEFAPIClassScope&>(tef.TEF()); }
    TZUDaTEFScopeAPI& api() { return cliente().TEFScopeAPI(); }
    // Calls made while initialising are dropped from the record, so f.lidas() afterwards holds
    // just what the tested operation did. A test that checks the initialisation itself must call
    // tef.Inicializar() directly.
    void iniciar()
    {
        tef.Inicializar();
        f.limparChamadas();
    }
    // The amount is passed as text and parsed to a Decimal, so no binary floating point value is
    // involved; the default 25.50 reaches the library as 2550.
    bool pagar(const char* venda, const char* valor = "25.50",
               TZUDaTEFTiposCartao cartoes = {TZUDaTEFTipoCartao::teftcCredito},
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido,
               quint8 parcelas = 0, TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpCartao)
    {
        return tef.EfetuarPagamento(QString::fromLatin1(venda), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, fin, parcelas);
    }
    // Everything the run wrote that may hold a secret: the log and the work folder.
    [[nodiscard]] QStringList gravadosCom(const QByteArray& texto) const
    {
        // The log lies beside the work folder rather than in it, so the parent folder is searched
        // too and the result narrowed to names containing tef.log. An empty list means the text
        // was found in neither place.
        return arquivosCom(f.pasta() + QStringLiteral("tef"), texto) + arquivosCom(f.pasta(), texto).filter(QStringLiteral("tef.log"));
    }

    ScopeFalso& f;
    TZUDaTEFAPI tef;
    QList<bool> finalizadas, ocultos;
    QStringList mensagens, menus, campos, respostas, qrcodes;
    QList<int> escolhas;
    qint64 relogio = 0;
};

// The library approves a credit sale after asking the security code and the password.
void aprovar(ScopeFalso& f, const char* nsu = "000123")
{
    f.param(64600, 4, "CODIGO DE SEGURANCA");
    f.param(64601, 5, "SENHA DO GERENTE");
    // Statuses are handed out in this order as the sale polls. 64600 and 64601 match the two
    // entries prepared above and cause one question each, 64514 causes none, and 0 ends the sale
    // as approved.
    f.statuses({64600, 64601, 64514, 0});
    f.texto("Cabecalho", "LOJA TESTE");
    f.texto("CupomCliente", "VIA CLIENTE\r\n411111******1111");
    f.texto("CupomLoja", "VIA LOJA");
    // The first argument is the mask group and the second the bit within it. They form the key
    // under which the value is kept: campo(1, 0x20, ...) corresponds to mask1-$00000020, and
    // campo(4, 0x2, ...) to mask4-$00000002.
    f.campo(1, 0x1, kPAN);
    f.campo(1, 0x2, "2550");
    f.campo(1, 0x4, "112233");
    f.campo(1, 0x20, "1230");
    f.campo(1, 0x100, "AUT77");
    f.campo(1, 0x4000, nsu);
    f.campo(1, 0x200000, "FIN1");
    f.campo(1, 0x400000, "REDEX");
    f.campo(4, 0x2, "1230");
}

} // namespace

TEST(ScopeCliente, ApprovedSaleCallsStoredResponseAndNoSecretsKept)
{
    ScopeFalso f;
    Caixa caixa(f);
    caixa.iniciar();
    aprovar(f);
    // Answers are consumed from the front, so they have to stand in the order in which aprovar()
    // makes the library ask.
    caixa.respostas = {QString::fromLatin1(kCVV), QString::fromLatin1(kSenha)};
    ASSERT_TRUE(caixa.pagar("VENDA-1"));
    const QString lidas = f.lidas();
    // The sale itself opens the connection, since the calls of the initialisation were cleared.
    // The codes set as 1 are padded to four digits for company and branch and to three for the
    // terminal.
    EXPECT_TRUE(lidas.startsWith(QStringLiteral("ScopeOpen(2,0001,0001,001);ScopeSetAplColeta();"))) << lidas;
    // The pieces are listed in the order they must occur, though other calls may lie between them.
    // The last argument of ScopeResumeParam is the action: 0 goes on, while other tests here show
    // 1 for going back and 2 for cancelling.
    const QString esperadas[] = {QStringLiteral("ScopeAbreSessaoTEF();ScopeCompraCartaoCredito(2550,000);ScopeStatus();"),
                                 QStringLiteral("ScopeResumeParam(64600,%1,4,0);").arg(QString::fromLatin1(kCVV)),
                                 QStringLiteral("ScopeResumeParam(64601,%1,4,0);").arg(QString::fromLatin1(kSenha)),
                                 QStringLiteral("ScopeGetCupomEx();"),
                                 QStringLiteral("ScopeObtemHandle(0);"),
                                 QStringLiteral("ScopeFechaSessaoTEF(1,0);ScopeClose();")};
    int pos = 0;
    for (const QString& e : esperadas) {
        // The search starts at the previous match, which enforces the order. A missing piece gives
        // -1, and the max below then keeps the old position so that the remaining pieces are still
        // checked from there.
        const int i = lidas.indexOf(e, pos);
        EXPECT_GE(i, 0) << e << "\n" << lidas;
        pos = std::max(pos, i);
    }
    EXPECT_TRUE(lidas.endsWith(QStringLiteral("ScopeFechaSessaoTEF(1,0);ScopeClose();"))) << lidas;
    EXPECT_EQ(caixa.campos, (QStringList{QStringLiteral("CODIGO DE SEGURANCA"), QStringLiteral("SENHA DO GERENTE")}));
    // Only the password format hides what is typed on the screen. The security code is shown while
    // typed, yet it must be absent from the files just the same.
    EXPECT_EQ(caixa.ocultos, (QList<bool>{false, true}));
    EXPECT_EQ(caixa.finalizadas, QList<bool>{true});

    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_TRUE(r.Confirmar);
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"25.50"));
    EXPECT_EQ(r.NSU, QStringLiteral("000123"));
    EXPECT_EQ(r.Rede, QStringLiteral("REDEX"));
    EXPECT_EQ(r.Finalizacao, QStringLiteral("FIN1"));
    EXPECT_EQ(r.PAN(), QStringLiteral("411111******1111"));
    // The header text is put in front of both copies, and the CR LF inside the customer text
    // splits it into separate lines, giving three lines here and two for the shop copy.
    EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("LOJA TESTE"), QStringLiteral("VIA CLIENTE"),
                                                     QStringLiteral("411111******1111")}));
    EXPECT_EQ(r.ImagemComprovante2aVia, (QStringList{QStringLiteral("LOJA TESTE"), QStringLiteral("VIA LOJA")}));
    ASSERT_EQ(caixa.tef.RespostasTEF().Count(), 1);
    // The confirmation flag is set because this Caixa confirms automatically; the matching library
    // call is ScopeFechaSessaoTEF(1,0).
    EXPECT_TRUE(caixa.tef.RespostasTEF().Items(0).CNFEnviado());

    // Neither the card number, its expiry, nor what was typed stays in the log or the work folder.
    for (const QByteArray& segredo : {QByteArray(kPAN), QByteArray(kSenha), QByteArray(kCVV), QByteArray("Buffer: 1230")}) {
        // The expiry is searched together with the word the log would put before it, because four
        // bare digits could match unrelated text such as a time or a counter.
        EXPECT_EQ(caixa.gravadosCom(segredo), QStringList()) << segredo.toStdString();
    }
    // For the expiry, the keys themselves must be missing from the work folder, so that neither of
    // the two groups that carried it leaves an entry.
    for (const QByteArray& validade : {QByteArray("mask1-$00000020"), QByteArray("mask4-$00000002")}) {
        EXPECT_EQ(arquivosCom(f.pasta() + QStringLiteral("tef"), validade), QStringList()) << validade.toStdString();
    }
    // These two checks guard the absence checks above: they prove that the folder and the log were
    // really written and searched, with the masked forms in place of the real values.
    EXPECT_FALSE(arquivosCom(f.pasta() + QStringLiteral("tef"), "411111******1111").isEmpty());
    EXPECT_FALSE(caixa.gravadosCom("ScopeResumeParam( 64601, \"******\", 4, 0 )").isEmpty());
}

TEST(ScopeCliente, AmountOperationAndPreparedAnswers)
{
    using F = TZUDaTEFModalidadeFinanciamento;
    using M = TZUDaTEFModalidadePagamento;
    using T = TZUDaTEFTipoCartao;
    // inicio is the library call that must start the operation; enviados are answers the component
    // gives by itself from the amount and the plan, without help from the operator.
    struct Caso {
        const char* nome;
        const char* valor;
        TZUDaTEFTiposCartao cartoes;
        F fin;
        quint8 parcelas;
        M modalidade;
        QString inicio;
        QStringList enviados; // prepared answers sent when the library asks for them
    };
    // Amounts go out in cents with the rest cut off: 25.505 becomes 2550, not 2551. The plan may
    // change the call itself, as post-dated does, or just the later answers: three instalments by
    // the shop answer 0 to 64521, 0 to 64757, 2 to 64522 and 3 to 64526.
    const Caso casos[] = {
        {"cents", "25.50", {T::teftcCredito}, F::tefmfNaoDefinido, 0, M::tefmpCartao,
         QStringLiteral("ScopeCompraCartaoCredito(2550,000)"), {}},
        {"the fraction of a cent dropped", "25.505", {T::teftcPrivateLabel}, F::tefmfNaoDefinido, 0, M::tefmpCartao,
         QStringLiteral("ScopeCompraCartaoCredito(2550,000)"), {}},
        {"in cash", "10", {T::teftcCredito}, F::tefmfAVista, 0, M::tefmpCartao, QStringLiteral("ScopeCompraCartaoCredito(1000,000)"),
         {QStringLiteral("ScopeResumeParam(64521,1,4,0)")}},
        {"instalments by the shop, debit only", "90", {T::teftcDebito}, F::tefmfParceladoEstabelecimento, 3, M::tefmpCartao,
         QStringLiteral("ScopeCompraCartaoDebito(9000)"),
         {QStringLiteral("ScopeResumeParam(64521,0,4,0)"), QStringLiteral("ScopeResumeParam(64757,0,4,0)"),
          QStringLiteral("ScopeResumeParam(64522,2,4,0)"), QStringLiteral("ScopeResumeParam(64526,3,4,0)")}},
        {"post-dated", "5", {T::teftcCredito}, F::tefmfPredatado, 0, M::tefmpCartao,
         QStringLiteral("ScopePreAutorizacaoCredito(500,000)"), {}},
        {"digital wallet", "50.00", {}, F::tefmfNaoDefinido, 0, M::tefmpCarteiraVirtual,
         QStringLiteral("ScopeCarteiraVirtualEx2(5000,432,0,0)"), {QStringLiteral("ScopeResumeParam(64564,5000,4,0)")}},
        {"cheque", "12", {}, F::tefmfNaoDefinido, 0, M::tefmpCheque, QStringLiteral("ScopeConsultaCheque(1200)"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScopeFalso f;
        Caixa caixa(f);
        caixa.iniciar();
        // Every case meets the same five collection codes, whether or not it has an answer
        // prepared for them, and the final 65282 makes the sale end as declined. That is why
        // pagar() is expected to return false throughout.
        f.statuses({64521, 64757, 64522, 64526, 64564, 65282});
        // There is one cancelling answer for each of the five codes, so a value found in the calls
        // must have been prepared by the component and cannot come from the operator.
        caixa.respostas = {QStringLiteral("<cancelar>"), QStringLiteral("<cancelar>"), QStringLiteral("<cancelar>"),
                           QStringLiteral("<cancelar>"), QStringLiteral("<cancelar>")};
        caixa.escolhas = {-1, -1, -1, -1, -1};
        EXPECT_FALSE(caixa.pagar("V", c.valor, c.cartoes, c.fin, c.parcelas, c.modalidade));
        const QString lidas = f.lidas();
        EXPECT_TRUE(lidas.contains(c.inicio + QLatin1Char(';'))) << lidas;
        for (const QString& e : c.enviados) {
            EXPECT_TRUE(lidas.contains(e)) << e << "\n" << lidas;
        }
    }
    ScopeFalso f;
    Caixa caixa(f);
    caixa.iniciar();
    // A zero amount is refused by an exception rather than by a false result, and before the
    // library is opened, so the record of calls stays empty.
    EXPECT_EQ(erroScope<EZUDaTEFErro>([&] { caixa.pagar("V", "0"); }), QStringLiteral("Valor do Pagamento inválido"));
    EXPECT_EQ(f.lidas(), QString()) << "nothing started";
}

TEST(ScopeCliente, DeclinedCancelledAndRefusedStart)
{
    // preparar sets up how the library or the operator ends the sale; textoOperador is the text
    // the failed response must then carry, empty when none is expected.
    struct Caso {
        const char* nome;
        std::function<void(ScopeFalso&, Caixa&)> preparar;
        QString enviado;
        QString textoOperador;
    };
    // The error text shows the status in hexadecimal: 65282 is FF02. It is used when the library
    // gives no message of its own, while in the cancelled case the message supplied by the library
    // takes its place. A refused start leaves the text empty.
    const Caso casos[] = {
        {"declined by the host",
         [](ScopeFalso& f, Caixa&) { f.statuses({65282}); }, QStringLiteral("ScopeCompraCartaoCredito(2550,000);"),
         QStringLiteral("Erro FF02 ao Executar Operação:\r\nScopeCompraCartaoCredito( 2550, 000 )")},
        {"cancelled by the operator at a typed entry",
         [](ScopeFalso& f, Caixa& c) {
             f.param(64600, 4, "CODIGO DE SEGURANCA");
             f.statuses({64600, 65282});
             f.mensagens("OPERACAO CANCELADA", "");
             c.respostas = {QStringLiteral("<cancelar>")};
         },
         QStringLiteral("ScopeResumeParam(64600,,4,2);"), QStringLiteral("OPERACAO CANCELADA")},
        {"the library refuses to start",
         [](ScopeFalso& f, Caixa&) { f.retorno("ScopeCompraCartaoCredito", 64001); },
         QStringLiteral("ScopeCompraCartaoCredito(2550,000);"), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScopeFalso f;
        Caixa caixa(f);
        caixa.iniciar();
        c.preparar(f, caixa);
        EXPECT_FALSE(caixa.pagar("VENDA-2"));
        EXPECT_TRUE(f.lidas().contains(c.enviado)) << f.lidas();
        // The pattern stops after the first argument, so it rejects a confirming close whatever
        // the second argument is, while a close with 0 is still allowed.
        EXPECT_FALSE(f.lidas().contains(QStringLiteral("ScopeFechaSessaoTEF(1"))) << "nothing to confirm";
        TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
        EXPECT_FALSE(r.Sucesso);
        EXPECT_EQ(r.TextoEspecialOperador, c.textoOperador);
        // The failed sale can be read as the last response but is not added to the list of stored
        // ones.
        EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
        // The transaction flag must be cleared on each way out, the refused start included, or the
        // component would still count as busy afterwards.
        EXPECT_FALSE(caixa.api().EmTransacao());
    }
}

TEST(ScopeCliente, OperatorEntriesAreChecked)
{
    // An empty inferior means the entry has no limits. enviado is the accepted answer as it is
    // passed on, and recusadas holds the entries the operator must be told were refused.
    struct Caso {
        const char* nome;
        int formato;
        const char *inferior, *superior;
        QStringList respostas;
        QString enviado;
        QStringList recusadas;
    };
    // Limits are in cents but answers are typed with a comma: 1000 to 5000 means 10,00 to 50,00,
    // so 60,00 is refused and 45,00 is sent as typed. 31022026 fails because February has no 31st
    // day. The texts :-2 and :-1 act as back and cancel for the password format, but are plain
    // invalid input for a digits-only one. A refused hidden entry is reported as asterisks, one
    // per character.
    const Caso casos[] = {
        {"one or zero", 13, "", "", {QStringLiteral("2"), QStringLiteral("1")}, QStringLiteral("64763,1,4,0"), {QStringLiteral("2")}},
        {"amount within the limits", 14, "1000", "5000", {QStringLiteral("60,00"), QStringLiteral("45,00")},
         QStringLiteral("64763,45,00,4,0"), {QStringLiteral("60,00")}},
        {"go back from a password", 11, "", "", {QStringLiteral(":-2")}, QStringLiteral("64763,:-2,4,1"), {}},
        {"cancel from a password", 11, "", "", {QStringLiteral(":-1")}, QStringLiteral("64763,:-1,4,2"), {}},
        {"digits only refuse the shortcuts", 4, "", "", {QStringLiteral(":-1"), QStringLiteral("12")},
         QStringLiteral("64763,12,4,0"), {QStringLiteral(":-1")}},
        {"a date of day, month and year", 8, "", "", {QStringLiteral("31022026"), QStringLiteral("28022026")},
         QStringLiteral("64763,28022026,4,0"), {QStringLiteral("31022026")}},
        {"a hidden answer is not shown back", 5, "", "", {QStringLiteral("12a"), QStringLiteral("1234")},
         QStringLiteral("64763,1234,4,0"), {QStringLiteral("***")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScopeFalso f;
        Caixa caixa(f);
        caixa.iniciar();
        TParam_Coleta_Ext p;
        // Clearing the structure leaves the fields a case does not set at zero and its texts
        // empty, instead of passing stack contents to the component.
        std::memset(&p, 0, sizeof p);
        p.FormatoDado = static_cast<std::uint8_t>(c.formato);
        std::strcpy(p.MsgOp1, "INFORME");
        if (*c.inferior) {
            p.UsaLimites = 1;
            std::strcpy(p.Limite.Inferior, c.inferior);
            std::strcpy(p.Limite.Superior, c.superior);
        }
        // The record is registered under the function name followed by the status code, so it is
        // returned when 64763 asks for its parameters.
        f.registro("ScopeGetParamExt64763", p);
        // The decline after the entry ends the sale, so the false result below says nothing about
        // the entry; that is judged by the calls and messages.
        f.statuses({64763, 65282});
        caixa.respostas = c.respostas;
        EXPECT_FALSE(caixa.pagar("V"));
        EXPECT_TRUE(f.lidas().contains(QStringLiteral("ScopeResumeParam(") + c.enviado + QLatin1Char(')'))) << f.lidas();
        QStringList recusadas;
        // The prefix is 19 characters long, so mid(19) keeps just the refused entry.
        for (const QString& m : caixa.mensagens)
            if (m.startsWith(QStringLiteral("Resposta inválida: ")))
                recusadas << m.mid(19);
        EXPECT_EQ(recusadas, c.recusadas);
        // One question per queued answer: a refused entry must be asked again, and an accepted one
        // must not be.
        EXPECT_EQ(caixa.campos.size(), c.respostas.size());
    }
}

TEST(ScopeCliente, StoppedAfterTheApprovalIsResolvedOnceOnRestart)
{
    struct Caso {
        TZUDaTEFTratamentoTransacaoPendente regra;
        QString esperado;
    };
    // The rule decides the first argument of the closing call: 1 confirms the charge found pending
    // and 0 undoes it.
    for (const Caso& c : {Caso{TZUDaTEFTratamentoTransacaoPendente::tefpenConfirmar, QStringLiteral("ScopeFechaSessaoTEF(1,0);")},
                          Caso{TZUDaTEFTratamentoTransacaoPendente::tefpenEstornar, QStringLiteral("ScopeFechaSessaoTEF(0,0);")}}) {
        SCOPED_TRACE(c.esperado.toStdString());
        ScopeFalso f;
        {
            // Without automatic confirmation the approved sale returns with its session still
            // open, leaving it in the state a stop at that moment would leave behind.
            Caixa caixa(f, false);
            caixa.iniciar();
            aprovar(f);
            caixa.respostas = {QString::fromLatin1(kCVV), QString::fromLatin1(kSenha)};
            ASSERT_TRUE(caixa.pagar("VENDA-7"));
            EXPECT_FALSE(f.lidas().contains(QStringLiteral("ScopeFechaSessaoTEF(")));
            // The pending charge has to be on disk before pagar() returns, since this file is what
            // the next start finds it by.
            EXPECT_EQ(QDir(f.pasta() + QStringLiteral("tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files).size(), 1);
        } // the program stops here, the charge left in the work folder
        EXPECT_FALSE(f.lidas().contains(QStringLiteral("ScopeFechaSessaoTEF("))) << "nothing settled behind the journal";
        // The first restart settles the charge and the second must find nothing left, which shows
        // that the pending record is removed once settled and the customer is not charged or
        // refunded twice.
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            f.limparChamadas();
            Caixa caixa(f);
            // The rule is set before Inicializar() because the pending charge is handled during
            // it. iniciar() is avoided here, as it would erase the very calls being checked.
            caixa.tef.setTratamentoTransacaoPendente(c.regra);
            caixa.tef.Inicializar();
            const QString lidas = f.lidas();
            EXPECT_EQ(lidas.count(QStringLiteral("ScopeFechaSessaoTEF(")), reinicio == 1 ? 1 : 0) << lidas;
            if (reinicio == 1) {
                EXPECT_TRUE(lidas.contains(c.esperado)) << lidas;
            }
            // Settling reads the stored response back and may write again, so the search for
            // secrets is repeated after both restarts.
            for (const QByteArray& segredo : {QByteArray(kPAN), QByteArray(kSenha), QByteArray(kCVV)}) {
                EXPECT_EQ(caixa.gravadosCom(segredo), QStringList()) << segredo.toStdString();
            }
        }
    }
}

TEST(ScopeCliente, AdministrativeFunctionsAndCancellation)
{
    struct Caso {
        const char* nome;
        std::function<bool(Caixa&)> executar;
        bool resultado;
        QString enviado;  // empty: no library operation at all
    };
    // Leaving the menu, or giving a code that is not a number, fails without a single library
    // call. In the cancellation, 10.50 becomes 1050 and the finalisation code answers 64530
    // directly; no answer is queued, so a question to the operator would have been cancelled
    // instead.
    const Caso casos[] = {
        {"menu left without a choice",
         [](Caixa& c) {
             c.escolhas = {-1};
             return c.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("A"));
         },
         false, QString()},
        {"the library's own menu",
         [](Caixa& c) {
             c.escolhas = {10};
             c.f.statuses({0});
             return c.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("A"));
         },
         true, QStringLiteral("ScopeAbreSessaoTEF();ScopeMenu(0);")},
        {"communication test by its code",
         [](Caixa& c) { return c.tef.EfetuarAdministrativa(QStringLiteral("3"), QStringLiteral("A")); }, true,
         QStringLiteral("ScopeAbreSessaoTEF();ScopeFechaSessaoTEF(1,0);ScopeClose();")},
        {"a code that is no number", [](Caixa& c) { return c.tef.EfetuarAdministrativa(QStringLiteral("abc"), QStringLiteral("A")); },
         false, QString()},
        {"bill payment",
         [](Caixa& c) {
             c.f.statuses({0});
             return c.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopPagamentoConta, QStringLiteral("A"));
         },
         true, QStringLiteral("ScopePagamentoConta(85);")},
        {"cancellation with its finalisation code",
         [](Caixa& c) {
             c.f.statuses({64530, 0});
             return c.tef.CancelarTransacao(QStringLiteral("000123"), QStringLiteral("AUT77"), QDateTime(),
                                            Decimal::parse(u"10.50"), QStringLiteral("FIN1"), QStringLiteral("REDEX"));
         },
         true, QStringLiteral("ScopeCancelamento(1050,000);ScopeStatus();ScopeResumeParam(64530,FIN1,4,0);")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScopeFalso f;
        Caixa caixa(f);
        caixa.iniciar();
        EXPECT_EQ(c.executar(caixa), c.resultado);
        const QString lidas = f.lidas();
        // An empty enviado is compared for equality, because a contains() test with an empty text
        // would pass for any record.
        if (c.enviado.isEmpty()) {
            EXPECT_EQ(lidas, QString());
        } else {
            EXPECT_TRUE(lidas.contains(c.enviado)) << lidas;
            // An administrative function's own session ends confirmed, even without a response to confirm.
            EXPECT_TRUE(lidas.contains(QStringLiteral("ScopeFechaSessaoTEF(1,0);"))) << lidas;
        }
    }

    // The communication test closes, confirmed, a payment's session still open, and says where it went.
    ScopeFalso f;
    // Automatic confirmation is off so that the approved sale leaves its session open for the
    // communication test to find.
    Caixa caixa(f, false);
    caixa.iniciar();
    aprovar(f);
    caixa.respostas = {QString::fromLatin1(kCVV), QString::fromLatin1(kSenha)};
    ASSERT_TRUE(caixa.pagar("VENDA-3"));
    f.limparChamadas();
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopTesteComunicacao, QStringLiteral("A")));
    // The full record is compared: the open session is closed and the connection ended, with no
    // second session opened in between.
    EXPECT_EQ(f.lidas(), QStringLiteral("ScopeFechaSessaoTEF(1,0);ScopeClose();"));
    EXPECT_TRUE(caixa.mensagens.contains(
        QStringLiteral("Comunicação OK.\r\n\r\nEmpresa: 0001, Filial 0001, PDV: 001\r\nServidor: 10.0.0.5:2046")))
        << caixa.mensagens.join(QLatin1Char('\n'));
}

TEST(ScopeCliente, FinalisationByStatusAndUndoneSession)
{
    using S = TZUDaTEFStatusTransacao;
    // The status given by the application decides the close: manual success confirms with 1, while
    // a printing or a power failure undoes with 0.
    for (const auto& [status, confirma] : {std::pair{S::tefstsSucessoManual, 1}, std::pair{S::tefstsErroImpressao, 0},
                                           std::pair{S::tefstsErroEnergia, 0}}) {
        SCOPED_TRACE(nomeStatus(status).toStdString());
        ScopeFalso f;
        Caixa caixa(f, false);
        caixa.iniciar();
        // The fake reports the session as undone just in the cases that do not confirm, so the
        // warning to the operator can be checked both for appearing and for staying away.
        f.desfez(confirma ? 0 : 1);
        caixa.tef.FinalizarTransacao(QStringLiteral("REDEX"), QStringLiteral("1"), QStringLiteral("F"), status);
        EXPECT_TRUE(f.lidas().contains(QStringLiteral("ScopeFechaSessaoTEF(%1,0);").arg(confirma))) << f.lidas();
        EXPECT_EQ(caixa.mensagens.contains(QStringLiteral("A transação TEF anterior foi desfeita (cancelada). Reter o cupom TEF")),
                  confirma == 0);
    }
}

TEST(ScopeCliente, SettingsHandedToTheLibraryObject)
{
    struct Endereco {
        const char *servidor, *ip, *porta;
    };
    // The server setting is split at the colon. Without one, the whole text is the address and the
    // port stays empty.
    for (const Endereco& e : {Endereco{"10.0.0.5:2046", "10.0.0.5", "2046"}, Endereco{"10.0.0.5", "10.0.0.5", ""}}) {
        SCOPED_TRACE(e.servidor);
        ScopeFalso f;
        Caixa caixa(f);
        // These values replace the ones set by the Caixa constructor and have to be in place
        // before iniciar(), which hands them to the library object.
        caixa.tef.DadosTerminal.EnderecoServidor = QString::fromLatin1(e.servidor);
        caixa.tef.DadosTerminal.CodEmpresa = QStringLiteral("3");
        caixa.tef.DadosTerminal.CodTerminal = QStringLiteral("12");
        caixa.iniciar();
        EXPECT_EQ(caixa.api().EnderecoIP(), QString::fromLatin1(e.ip));
        EXPECT_EQ(caixa.api().PortaTCP(), QString::fromLatin1(e.porta));
        EXPECT_EQ(caixa.api().Empresa(), QStringLiteral("0003"));
        EXPECT_EQ(caixa.api().PDV(), QStringLiteral("012"));
        // The work folder is handed over with a closing slash, which the setting itself did not
        // have.
        EXPECT_EQ(caixa.api().DiretorioTrabalho(), f.pasta() + QStringLiteral("tef/"));
        EXPECT_EQ(caixa.api().MsgPinPad, QStringLiteral("Loja|PDV 01LOJA0001"));
        // The folder is locked once initialised, and the lock is in the client itself, so going
        // past the component does not avoid it.
        EXPECT_EQ(erroScope<EZUDaTEFErro>([&] { caixa.cliente().setDiretorioTrabalho(QStringLiteral("/outra")); }),
                  QStringLiteral("TZUDaTEFAPIClassScope.DiretorioTrabalho não pode ser modificado após TEF Inicializado"));
        f.limparChamadas();
        caixa.tef.DesInicializar();
        // The bar in the message separates two display lines, and each is filled with blanks to 16
        // characters: Loja gets 12 and PDV 01LOJA0001, with 14 characters, gets 2.
        EXPECT_TRUE(f.lidas().contains(QStringLiteral("ScopePPClose(Loja            PDV 01LOJA0001  );"))) << f.lidas();
    }
    // An automation version of the wrong form stops before the library is touched.
    ScopeFalso f;
    Caixa caixa(f);
    // The accepted form is the one set by Caixa, such as 01LOJA0001; 1.5 does not fit it. The
    // error must come before loading, hence the checks for no calls and no loaded library.
    caixa.tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("1.5"));
    EXPECT_TRUE(erroScope<EZUDaTEFScopeAPI>([&] { caixa.tef.Inicializar(); }).startsWith(QStringLiteral("Versão Automação deve ser:")));
    EXPECT_EQ(f.lidas(), QString());
    EXPECT_FALSE(caixa.api().Carregada());
    // No path in the settings: nothing is looked for elsewhere.
    Caixa semCaminho(f);
    semCaminho.tef.setPathDLL(QString());
    EXPECT_EQ(erroScope<EZUDaTEFScopeAPI>([&] { semCaminho.tef.Inicializar(); }),
              QStringLiteral("Caminho completo da biblioteca scopeapi.dll não informado nas configurações do TEF"));
}

TEST(ScopeCliente, PinPadOperations)
{
    ScopeFalso f;
    Caixa caixa(f);
    caixa.iniciar();
    f.texto("ScopePPGetData", "12345678901");
    EXPECT_EQ(caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpCPF, 30000, 0, 0), QStringLiteral("12345678901"));
    // The call above passes zeros for its last two arguments, yet the library receives 11 and 11,
    // the number of digits in this kind of data.
    EXPECT_TRUE(f.lidas().startsWith(QStringLiteral("ScopePPStartGetData(7,11,11);")));
    // A kind of data this client cannot capture raises an error naming it, rather than returning
    // an empty text that could pass for an answer.
    EXPECT_EQ(erroScope<EZUDaTEFErro>([&] { (void)caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpDataDDMMAAAA); }),
              QStringLiteral("Captura Tipo: dpDataDDMMAAAA não suportada por: TZUDaTEFAPIClassScope"));
    EXPECT_FALSE(caixa.gravadosCom("12345678901").size() > 0) << "what the customer keyed is not logged";
    // With no port prepared the result is 0, meaning none found; otherwise the port text is turned
    // into its number, as with 3 below.
    EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), 0);
    f.texto("ScopePPGetCOMPort", "3");
    EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), 3);
    f.limparChamadas();
    caixa.tef.CarregarImagemPinPad(QStringLiteral("logo-1"), QByteArray("PNGDATA"), TZUDaTEFAPIImagemPinPad::imgPNG);
    EXPECT_EQ(f.lidas(), QStringLiteral("ScopePPMMFileLoad();"));
    ScopeCargaImagem carga;
    // The recorded bytes are copied into a structure of the right type instead of being read
    // through a cast pointer, which avoids alignment trouble.
    std::memcpy(&carga, f.ultimaCarga(), sizeof carga);
    // The image name is reduced to eight characters: logo-1 loses its hyphen, becomes LOGO1 in
    // capitals and is filled up with zeros to LOGO1000.
    EXPECT_STREQ(carga.Arquivo, "LOGO1000.png");
    EXPECT_FALSE(QFileInfo::exists(f.pasta() + QStringLiteral("tef/LOGO1000.png"))) << "the file is removed afterwards";
}

TEST(ScopeCliente, ResponseReadFromTheTransactionLines)
{
    // The transaction lines carry month and day but no year, so the expected date takes it from
    // the current date.
    const int ano = QDate::currentDate().year();
    struct Caso {
        const char* nome;
        QStringList linhas;
        bool reduzida;
        std::function<void(const TZUDaTEFRespScope&)> conferir;
    };
    // Values are read as the library writes them: 1225 is 25 December, 143005 is 14:30:05, and
    // 1.500 is 1500 cents once its separator is dropped, so 15.00. Escapes such as \x0D\x0A become
    // a line break, and \xE7 and \xE3 become the letters ç and ã.
    const Caso casos[] = {
        {"local time and date in either order",
         {QStringLiteral("mask1-$00000010 = 1225"), QStringLiteral("mask1-$00000008 = 143005")}, false,
         [&](const TZUDaTEFRespScope& r) { EXPECT_EQ(r.DataHoraTransacaoLocal, QDateTime(QDate(ano, 12, 25), QTime(14, 30, 5))); }},
        {"amount with separators and the shop's instalments",
         {QStringLiteral("mask1-$00000002 = 1.500"), QStringLiteral("mask2-$00000100 = e")}, false,
         [](const TZUDaTEFRespScope& r) {
             EXPECT_EQ(r.ValorTotal, Decimal::parse(u"15.00"));
             EXPECT_EQ(r.ParceladoPor, TZUDaTEFRespParceladoPor::parcLoja);
         }},
        {"approved", {QStringLiteral("STATUS = 0")}, false, [](const TZUDaTEFRespScope& r) { EXPECT_TRUE(r.Sucesso); }},
        {"declined", {QStringLiteral("STATUS = 65282")}, false, [](const TZUDaTEFRespScope& r) { EXPECT_FALSE(r.Sucesso); }},
        {"reduced customer copy",
         {QStringLiteral("CUPOM_CLIENTE = A\\x0D\\x0AB"), QStringLiteral("CUPOM_REDUZIDO = R")}, true,
         [](const TZUDaTEFRespScope& r) { EXPECT_EQ(r.ImagemComprovante1aVia, QStringList{QStringLiteral("R")}); }},
        {"full customer copy when no reduced one", {QStringLiteral("CUPOM_CLIENTE = A\\x0D\\x0AB")}, true,
         [](const TZUDaTEFRespScope& r) {
             EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
         }},
        {"receipt lines ask for confirmation",
         {QStringLiteral("CUPOM_LOJA = L"), QStringLiteral("mask2-$02000000 = 0")}, false,
         [](const TZUDaTEFRespScope& r) {
             EXPECT_TRUE(r.Confirmar);
             EXPECT_EQ(r.QtdLinhasComprovante, 1);
         }},
        {"operator text unescaped", {QStringLiteral("MSG_OPERADOR = Opera\\xE7\\xE3o\\x0D\\x0AOK")}, false,
         [](const TZUDaTEFRespScope& r) { EXPECT_EQ(r.TextoEspecialOperador, QStringLiteral("Operação\r\nOK")); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaTEFRespScope r;
        r.ViaClienteReduzida = c.reduzida;
        for (const QString& l : c.linhas) {
            // Each line is cut at the first separator, three characters wide, so a value may
            // itself contain an equals sign.
            const int p = l.indexOf(QStringLiteral(" = "));
            r.Conteudo().GravaInformacao(l.left(p), l.mid(p + 3));
        }
        // Storing a line does not fill the properties; this call derives them from all the lines
        // together. That is why ViaClienteReduzida is set beforehand and why time and date may
        // arrive in either order.
        r.ConteudoToProperty();
        c.conferir(r);
    }
}

TEST(ScopeCliente, QRCodeOfACollectionStep)
{
    // evento tells whether the application handles the QR code event, erro is the exception text
    // expected, and noPinPad tells whether the image must also be drawn on the device.
    struct Caso {
        const char* nome;
        TZUDaTEFAPIExibicaoQRCode exibicao;
        bool evento;
        QString erro;
        bool noPinPad;
    };
    const Caso casos[] = {
        {"shown by the application", TZUDaTEFAPIExibicaoQRCode::qrapiExibirAplicacao, true, QString(), false},
        {"also drawn on the pin-pad", TZUDaTEFAPIExibicaoQRCode::qrapiAuto, true, QString(), true},
        {"no event for it", TZUDaTEFAPIExibicaoQRCode::qrapiExibirAplicacao, false,
         QStringLiteral("Evento QuandoExibirQRCode não foi implementado na sua aplicação"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScopeFalso f;
        Caixa caixa(f);
        if (!c.evento)
            caixa.tef.QuandoExibirQRCode = nullptr;
        caixa.iniciar();
        caixa.tef.ExibicaoQRCode = c.exibicao;
        // The reply is blank apart from eight digits at offset 114. Replacing eight characters by
        // eight keeps the length at 130, so fields read by position do not shift.
        QByteArray info(130, ' ');
        info.replace(114, 8, "01500150");
        f.texto("ScopePPGetInfoEx", info);
        f.param(64755, 4, "LEIA O QR CODE");
        f.campo(4, 0x20, "pix-qr-dados");
        f.statuses({64755, 0});
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(caixa.pagar("V"));
            // The event fires twice: first with the data to show, then with an empty text that
            // tells the application to take the code off the screen.
            EXPECT_EQ(caixa.qrcodes, (QStringList{QStringLiteral("pix-qr-dados"), QString()}));
            EXPECT_EQ(caixa.tef.UltimaRespostaTEF().QRCode, QStringLiteral("pix-qr-dados"));
        } else {
            EXPECT_EQ(erroScope<EZUDaTEFErro>([&] { caixa.pagar("V"); }), c.erro);
            // The exception leaves in the middle of a collection step, so the transaction has to
            // be ended on that path too.
            EXPECT_FALSE(caixa.api().EmTransacao());
        }
        // Comparing with noPinPad checks both directions: the image call has to be present for the
        // automatic mode and absent when the application alone shows the code.
        EXPECT_EQ(f.lidas().contains(QStringLiteral("ScopePPMMDisplayImage(00010010);")), c.noPinPad) << f.lidas();
    }
}
