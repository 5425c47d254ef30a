// The component with a scripted client: operations, automatic confirmation, pending transactions
// at start-up and later, and the journal that settles a charge after a crash.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPIComum.h"

#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace kiv::payments::tef;
using kiv::platform::Decimal;
using St = TZUDaTEFStatusTransacao;

namespace {

// Goes into field 2 of each scripted payment answer, and the journal tests later search the files
// on disk for the same constant, so both sides must keep using it.
constexpr const char* kPan = "4111111111111111";

// The response of the scripted vendor: field 10 is the NSU, 2 the card number, 3 the expiry.
class RespRoteiro : public TZUDaTEFResp {
public:
    // Declares which fields of an answer must not be stored as they came: field 2 is treated as a
    // card number and field 3 is dropped. The crash test checks the effect on disk, where neither
    // the number nor a "003-000 = 1229" line may appear.
    QList<CampoProtegido> CamposProtegidos() const override
    {
        return {{2, 0, CampoProtegido::Tipo::PAN}, {3, 0, CampoProtegido::Tipo::Remover}};
    }
    // Turns the raw lines into properties. InterpretarRespostaAPI fills Conteudo first and then
    // calls this, so the loop only reads. The 899 lines are the component's own (network, amount,
    // confirmation flag) and go to the inherited ProcessarTipoInterno.
    void ConteudoToProperty() override
    {
        for (int i = 0; i < Conteudo().Count(); ++i) {
            const TZUDaTEFLinha& l = Conteudo().Linha(i);
            switch (l.Identificacao()) {
            case 10: NSU = l.Informacao().AsString(); break;
            case 2: setPAN(l.Informacao().AsString()); break;
            case 11: (void)AceitarParcelas(l.Informacao().AsInteger()); break;
            case 899: ProcessarTipoInterno(l); break;
            default: break;
            }
        }
        // Set last on purpose of order: an exception raised while a field is read skips this line,
        // so an answer that was not read to its end is not marked as a success here.
        Sucesso = true;
    }
};

// Journal of the calls that reached the scripted client, in order. It lives outside the component
// and the client keeps a reference to it, so a test must declare it before its Tef and keep it
// alive as long.
struct Chamadas {
    QStringList lista;
    int contar(const QString& prefixo) const
    {
        int n = 0;
        for (const QString& c : lista)
            n += c.startsWith(prefixo) ? 1 : 0;
        return n;
    }
};

// Approves every payment with the next NSU and the card number; cancellations are approved and
// need no confirmation.
class ClienteRoteiro : public TZUDaTEFAPIComumClass {
public:
    ClienteRoteiro(TZUDaTEFAPIComum* owner, Chamadas& chamadas) : TZUDaTEFAPIComumClass(owner), m_chamadas(chamadas)
    {
        // The component creates its responses through this factory, so stored files are also
        // loaded as RespRoteiro and get the same protected fields and the same reading.
        setTEFRespClass([] { return std::make_unique<RespRoteiro>(); });
    }
    QString NomeClasse() const override { return QStringLiteral("ClienteRoteiro"); }
    void EncerrarOperacao() override
    {
        ConcluirOperacao();
        TZUDaTEFAPIComumClass::EncerrarOperacao();
    }
    // Moves the answer prepared by the last client call into the component's current response.
    // Clear comes first so that nothing of an earlier transaction survives, and the raw lines are
    // assigned before the reading, so with quebrarLeitura the response holds its content but none
    // of the properties that ConteudoToProperty would set.
    void InterpretarRespostaAPI() override
    {
        TZUDaTEFResp& r = owner().UltimaRespostaTEF();
        r.Clear();
        r.Conteudo() = m_resposta;
        // The answer arrived and breaks while it is read (a cut body, a malformed field).
        if (quebrarLeitura)
            throw EZUDaTEFAPIErro(QStringLiteral("resposta cortada"));
        r.ConteudoToProperty();
    }
    // Only prepares the raw answer in m_resposta; the properties appear later, when
    // InterpretarRespostaAPI reads it. proximoNSU is not advanced here, so two payments in a row
    // answer with the same NSU unless the test changes it, and the duplicate test depends on that.
    bool EfetuarPagamento(const Decimal& valor, TZUDaTEFModalidadePagamento, const TZUDaTEFTiposCartao&,
                          TZUDaTEFModalidadeFinanciamento, quint8, const QDateTime&, const QString&) override
    {
        m_chamadas.lista << QStringLiteral("pagamento");
        m_resposta.Clear();
        m_resposta.GravaInformacao(10, 0, proximoNSU);
        m_resposta.GravaInformacao(2, 0, QString::fromLatin1(kPan));
        m_resposta.GravaInformacao(3, 0, QStringLiteral("1229"));
        m_resposta.GravaInformacao(899, 104, QStringLiteral("REDE"));
        // This flag decides how a charge is settled after a crash: with "True" it waits for a
        // confirmation and can be undone, with "False" it is already final and can only be
        // cancelled.
        m_resposta.GravaInformacao(899, 105, pedeConfirmacao ? QStringLiteral("True") : QStringLiteral("False"));
        // A count of zero leaves field 11 out of the answer, so AceitarParcelas runs only in the
        // cases that ask for it.
        if (parcelas > 0)
            m_resposta.GravaInformacao(11, 0, QString::number(parcelas));
        TZUDaInformacao v;
        v.setAsFloat(valor);
        m_resposta.GravaInformacao(899, 103, v);
        return true;
    }
    // The cancellation gets an NSU of its own, the old one with a "C" in front: cancelling 7
    // answers C7. The journal tests use that prefix to tell a confirmation of the cancellation
    // from one of the charge. The answer is prepared even when cancelamentoAprovado is false; only
    // the result says it was refused.
    bool CancelarTransacao(const QString& nsu, const QString&, const QDateTime&, const Decimal&, const QString&,
                           const QString&) override
    {
        m_chamadas.lista << QStringLiteral("cancelar ") + nsu;
        m_resposta.Clear();
        m_resposta.GravaInformacao(10, 0, QStringLiteral("C") + nsu);
        m_resposta.GravaInformacao(899, 104, QStringLiteral("REDE"));
        return cancelamentoAprovado;
    }
    // Writes one text per call, made of the verb, the NSU and the status, for example "confirmar 7
    // tefstsSucessoManual" or "desfazer 7 tefstsErroEnergia". The expected lists compare this text
    // exactly, so its format can't change alone.
    void FinalizarTransacao(const QString&, const QString& nsu, const QString&, TZUDaTEFStatusTransacao s) override
    {
        m_chamadas.lista << (statusConfirma(s) ? QStringLiteral("confirmar ") : QStringLiteral("desfazer ")) + nsu
                                + QLatin1Char(' ') + nomeStatus(s);
    }
    // No NSU is passed in, so it is taken from the component's current response. The text
    // therefore names the right charge only if the component made the pending one current before
    // calling, which the start-up tests check through the NSU.
    void ResolverTransacaoPendente(TZUDaTEFStatusTransacao s) override
    {
        const QString nsu = owner().UltimaRespostaTEF().NSU;
        m_chamadas.lista << (statusConfirma(s) ? QStringLiteral("confirmar ") : QStringLiteral("desfazer ")) + nsu
                                + QLatin1Char(' ') + nomeStatus(s);
    }
    void FinalizarVenda() override { m_chamadas.lista << QStringLiteral("finalizar venda"); }

    // These settings are read when a client call runs, so a test sets them through Tef::cliente
    // before the operation they should affect.
    QString proximoNSU = QStringLiteral("1");
    bool cancelamentoAprovado = true;
    bool pedeConfirmacao = true;  // false: a final charge with nothing to print, such as a PIX
    bool quebrarLeitura = false;  // the answer breaks while it is read
    qint64 parcelas = 0;          // an instalment count in the answer

private:
    // Not owned; the test's Chamadas must outlive the client.
    Chamadas& m_chamadas;
    // Holds the raw answer between the client call that builds it and InterpretarRespostaAPI,
    // which copies it into the response.
    TZUDaTEFArquivo m_resposta;
};

// A component with its scripted client, ready for Inicializar. Destroying it and building another
// on the same folder is how the tests play a program that stops and starts again: only the files
// carry over.
struct Tef {
    Tef(const QString& pasta, Chamadas& chamadas) : componente(pasta)
    {
        auto c = std::make_unique<ClienteRoteiro>(&componente, chamadas);
        // The raw pointer is taken before the move because the component owns the client
        // afterwards. It stays usable while the component keeps this client.
        cliente = c.get();
        componente.setCliente(std::move(c));
        // Inicializar refuses to run without this handler, so an empty one is installed for the
        // tests that don't care about it; Refusals removes it to see the error.
        componente.QuandoFinalizarOperacao = [](TZUDaTEFResp&) {};
        componente.ArqLOG = QStringLiteral("tef.log");
    }
    TZUDaTEFAPIComum componente;
    ClienteRoteiro* cliente = nullptr;
};

// Sorted by name, so the result can be compared with a fixed list. A folder that doesn't exist
// gives an empty list.
QStringList arquivosTef(const QString& pasta)
{
    return QDir(pasta + QStringLiteral("/tef")).entryList({QStringLiteral("*.tef")}, QDir::Files, QDir::Name);
}

// A stored response as a file of the work folder.
void gravarResposta(const QString& pasta, const char* nome, const QByteArray& linhas)
{
    // The tests call this before the component exists, so the folder may not be there yet.
    QDir().mkpath(pasta + QStringLiteral("/tef"));
    QFile f(pasta + QStringLiteral("/tef/") + QString::fromLatin1(nome));
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper,
    // not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(linhas);
}

// Builds a stored response in the journal's "field-sequence = value" form. 899-001 tells whether
// the confirmation or undo was already sent and 899-105 whether one is needed. So ("1", "CRT",
// true, false) gives "899-105 = True" with "899-001 = N", a pending charge, while ("2", "CRT",
// false, false) needs nothing more.
QByteArray respostaGravada(const char* nsu, const char* header, bool confirmar, bool enviado)
{
    return QByteArray("010-000 = ") + nsu + "\r\n899-001 = " + (enviado ? "S" : "N") + "\r\n899-100 = " + header
           + "\r\n899-102 = V1\r\n899-104 = REDE\r\n899-105 = " + (confirmar ? "True" : "False") + "\r\n";
}

} // namespace

// Each case starts on two stored charges: NSU 1 waits for its confirmation and NSU 2 never needed
// one. The expected calls and the question name only 1, which shows that an unsent charge alone
// doesn't count as pending.
TEST(TefPendentes, StartUpSettings)
{
    using P = TZUDaTEFTratamentoTransacaoPendente;
    using I = TZUDaTEFTratamentoTransacaoInicializacao;
    struct Caso {
        const char* nome;
        I inicializacao;
        P pendente;
        QStringList chamadas;
        bool pergunta;
        bool enviadoDepois;
    };
    const Caso casos[] = {
        {"confirm at start-up", I::tefopiProcessarPendentes, P::tefpenConfirmar,
         {QStringLiteral("confirmar 1 tefstsSucessoManual")}, false, true},
        {"undo at start-up", I::tefopiProcessarPendentes, P::tefpenEstornar,
         {QStringLiteral("desfazer 1 tefstsErroEnergia")}, false, true},
        {"ask, and the handler decides nothing", I::tefopiProcessarPendentes, P::tefpenPerguntar, {}, true, false},
        {"load only", I::tefopiNenhum, P::tefpenConfirmar, {}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        gravarResposta(dir.path(), "ZUDa_000.tef", respostaGravada("1", "CRT", true, false));
        gravarResposta(dir.path(), "ZUDa_001.tef", respostaGravada("2", "CRT", false, false));
        Chamadas chamadas;
        Tef tef(dir.path(), chamadas);
        tef.componente.setTratamentoTransacaoInicializacao(c.inicializacao);
        tef.componente.setTratamentoTransacaoPendente(c.pendente);
        QStringList perguntas;
        // The handler only notes the question and settles nothing, so in the asking case no client
        // call follows and the charge stays pending.
        tef.componente.QuandoDetectarTransacaoPendente = [&](TZUDaTEFResp&, const QString& m) { perguntas << m; };
        tef.componente.Inicializar();
        EXPECT_EQ(chamadas.lista, c.chamadas);
        EXPECT_EQ(perguntas, c.pergunta ? QStringList{QStringLiteral("Transação Pendente.\r\nRede: REDE\r\nNSU: 1")}
                                        : QStringList());
        // Both responses are loaded in every case, whether or not one was settled.
        EXPECT_EQ(tef.componente.RespostasTEF().Count(), 2);
        QFile f(dir.path() + QStringLiteral("/tef/ZUDa_000.tef"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file itself must change from N to S once the charge is settled, otherwise the next
        // start would settle it again. Where nothing was sent it must still say N.
        EXPECT_EQ(f.readAll().contains("899-001 = S\r\n"), c.enviadoDepois);
    }
}

// The same charge gets another status depending on when it is settled: confirming at start-up
// gives tefstsSucessoManual and here tefstsSucessoAutomatico, undoing gives tefstsErroEnergia
// there and tefstsErroDiverso here.
TEST(TefPendentes, LaterChecksUseTheAutomaticStatuses)
{
    using P = TZUDaTEFTratamentoTransacaoPendente;
    const std::pair<P, const char*> casos[] = {{P::tefpenConfirmar, "confirmar 1 tefstsSucessoAutomatico"},
                                               {P::tefpenEstornar, "desfazer 1 tefstsErroDiverso"}};
    for (const auto& [pendente, chamada] : casos) {
        SCOPED_TRACE(chamada);
        QTemporaryDir dir;
        gravarResposta(dir.path(), "ZUDa_000.tef", respostaGravada("1", "CRT", true, false));
        Chamadas chamadas;
        Tef tef(dir.path(), chamadas);
        // Start-up must only load the file; if it settled the charge, the check below would find
        // nothing pending.
        tef.componente.setTratamentoTransacaoInicializacao(TZUDaTEFTratamentoTransacaoInicializacao::tefopiNenhum);
        tef.componente.setTratamentoTransacaoPendente(pendente);
        tef.componente.Inicializar();
        tef.componente.VerificarTransacoesPendentes();
        EXPECT_EQ(chamadas.lista, QStringList{QString::fromLatin1(chamada)});
    }
}

// With nothing stored, not even the end of the sale reaches the client. With one pending charge,
// it is confirmed first and the sale ended after it.
TEST(TefPendentes, FinishingPendingOnesEndsTheSaleOnlyWhenSomethingIsStored)
{
    QTemporaryDir dir;
    Chamadas chamadas;
    Tef tef(dir.path(), chamadas);
    tef.componente.Inicializar();
    tef.componente.ConfirmarTransacoesPendentes();
    EXPECT_TRUE(chamadas.lista.isEmpty());

    // Leaves the payment pending. With automatic confirmation on, it would be confirmed during the
    // payment and nothing would remain for the call below.
    tef.componente.ConfirmarTransacaoAutomaticamente = false;
    ASSERT_TRUE(tef.componente.EfetuarPagamento(QStringLiteral("V1"), Decimal(10)));
    tef.componente.ConfirmarTransacoesPendentes();
    EXPECT_EQ(chamadas.lista, (QStringList{QStringLiteral("pagamento"), QStringLiteral("confirmar 1 tefstsSucessoAutomatico"),
                                            QStringLiteral("finalizar venda")}));
    EXPECT_TRUE(tef.componente.RespostasTEF().Items(0).CNFEnviado());
}

// NSU 1 is stored as already confirmed and NSU 2 as pending, so the undo of 2 comes before the
// cancellation of 1 although the files are in the opposite order. Only the first two calls are
// compared; what may follow them is left open, but the folder must end up empty.
TEST(TefPendentes, CancelOrUndoEverythingInTheWorkFolder)
{
    QTemporaryDir dir;
    gravarResposta(dir.path(), "ZUDa_000.tef", respostaGravada("1", "CRT", true, true));
    gravarResposta(dir.path(), "ZUDa_001.tef", respostaGravada("2", "CRT", true, false));
    Chamadas chamadas;
    Tef tef(dir.path(), chamadas);
    tef.componente.setTratamentoTransacaoInicializacao(
        TZUDaTEFTratamentoTransacaoInicializacao::tefopiCancelarOuEstornar);
    tef.componente.Inicializar();
    // The unconfirmed one is undone in the first pass, the confirmed one cancelled in the second.
    EXPECT_EQ(chamadas.lista.mid(0, 2),
              (QStringList{QStringLiteral("desfazer 2 tefstsErroEnergia"), QStringLiteral("cancelar 1")}));
    EXPECT_TRUE(arquivosTef(dir.path()).isEmpty());
}

// In the automatic case the confirmation stands between the two payments, so it belongs to the
// first one. With it switched off there is no confirmation at all, yet the repeated answer is
// still stored only once.
TEST(TefComponente, ApprovedPaymentIsConfirmedOnceWhenAutomatic)
{
    struct Caso {
        const char* nome;
        bool automatico;
        QStringList chamadas;
    };
    const Caso casos[] = {
        {"automatic", true,
         {QStringLiteral("pagamento"), QStringLiteral("confirmar 1 tefstsSucessoAutomatico"), QStringLiteral("pagamento")}},
        {"left for the sale", false, {QStringLiteral("pagamento"), QStringLiteral("pagamento")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        Chamadas chamadas;
        Tef tef(dir.path(), chamadas);
        tef.componente.ConfirmarTransacaoAutomaticamente = c.automatico;
        tef.componente.Inicializar();
        ASSERT_TRUE(tef.componente.EfetuarPagamento(QStringLiteral("V1"), Decimal(10)));
        // The same answer again (same network and NSU) is neither stored nor confirmed twice.
        ASSERT_TRUE(tef.componente.EfetuarPagamento(QStringLiteral("V1"), Decimal(10)));
        EXPECT_EQ(chamadas.lista, c.chamadas);
        EXPECT_EQ(tef.componente.RespostasTEF().Count(), 1);
        EXPECT_EQ(tef.componente.RespostasTEF().Items(0).Header(), QStringLiteral("CRT"));
        EXPECT_EQ(tef.componente.RespostasTEF().Items(0).DocumentoVinculado, QStringLiteral("V1"));
    }
}

TEST(TefComponente, Refusals)
{
    QTemporaryDir dir;
    Chamadas chamadas;
    // Returns the message of the component's error, or an empty string if nothing was thrown; that
    // is how a permitted call is checked below. Exceptions of another type pass through and fail
    // the test.
    auto erro = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const EZUDaTEFAPIErro& e) {
            return e.mensagem();
        }
        return QString();
    };
    {
        Tef tef(dir.path(), chamadas);
        EXPECT_EQ(erro([&] { tef.componente.EfetuarPagamento(QStringLiteral("V9"), Decimal(1)); }),
                  QStringLiteral("Componente não está inicializado"));
        // The refused payment must leave no transaction identifier behind.
        EXPECT_TRUE(tef.componente.RespostasTEF().IdentificadorTransacao().isEmpty());
        tef.componente.QuandoFinalizarOperacao = nullptr;
        EXPECT_EQ(erro([&] { tef.componente.Inicializar(); }),
                  QStringLiteral("Evento QuandoFinalizarOperacao não foi implementado na sua aplicação"));
        EXPECT_FALSE(tef.componente.Inicializado());
    }
    {
        Tef tef(dir.path(), chamadas);
        // Asking about pending transactions is useless without someone to answer, so Inicializar
        // must refuse this setting while QuandoDetectarTransacaoPendente is unset.
        tef.componente.setTratamentoTransacaoPendente(TZUDaTEFTratamentoTransacaoPendente::tefpenPerguntar);
        EXPECT_EQ(erro([&] { tef.componente.Inicializar(); }),
                  QStringLiteral("Evento QuandoDetectarTransacaoPendente não foi implementado na sua aplicação"));
    }
    {
        Tef tef(dir.path(), chamadas);
        tef.componente.setDiretorioTrabalho(dir.path() + QStringLiteral("/tef"));
        tef.componente.Inicializar();
        // After start-up the work folder is fixed, but setting the same folder again is accepted,
        // even when it is written with a trailing slash. Only a different folder raises the error.
        EXPECT_EQ(erro([&] { tef.componente.setDiretorioTrabalho(dir.path() + QStringLiteral("/tef/")); }), QString());
        EXPECT_EQ(erro([&] { tef.componente.setDiretorioTrabalho(dir.path() + QStringLiteral("/outro")); }),
                  QStringLiteral("DiretorioTrabalho não pode ser modificado após TEF Inicializado"));
    }
    // No client is set here, so this shows the default behaviour: a payment just returns false,
    // while finalizing raises an error that names the class.
    TZUDaTEFAPIComum base(dir.path());
    base.QuandoFinalizarOperacao = [](TZUDaTEFResp&) {};
    base.Inicializar();
    EXPECT_FALSE(base.EfetuarPagamento(QStringLiteral("V1"), Decimal(1)));
    EXPECT_EQ(erro([&] { base.FinalizarTransacao(St::tefstsSucessoAutomatico); }),
              QStringLiteral("Método: FecharOperacao \r\nnão implementado para o TEF: TZUDaTEFAPIComumClass"));
}

TEST(TefComponente, LogGoesToTheHandlerOrTheFile)
{
    for (const bool tratado : {false, true}) {
        SCOPED_TRACE(tratado ? "handled" : "not handled");
        QTemporaryDir dir;
        Chamadas chamadas;
        Tef tef(dir.path(), chamadas);
        QStringList linhas;
        // The second parameter is the handler's answer: true means it took care of the line, and
        // then the component must not write tef.log.
        tef.componente.QuandoGravarLog = [&](const QString& l, bool& t) {
            linhas << l;
            t = tratado;
        };
        tef.componente.Inicializar();
        // The logged text shows the formatting: 2345.6 becomes "2.345,60", and the card types
        // given as debit, credit are listed as credit, debit, so the set doesn't keep the order of
        // the call.
        tef.componente.EfetuarPagamento(QStringLiteral("V1"), Decimal::parse(u"2345.6"),
                                        TZUDaTEFModalidadePagamento::tefmpCartao,
                                        {TZUDaTEFTipoCartao::teftcDebito, TZUDaTEFTipoCartao::teftcCredito},
                                        TZUDaTEFModalidadeFinanciamento::tefmfAVista, 3);
        EXPECT_TRUE(linhas.contains(QStringLiteral(
            "EfetuarPagamento( V1, 2.345,60, tefmpCartao, tefmfAVista, [ teftcCredito, teftcDebito ], 3 )")));
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("tef.log"))), !tratado);
    }
}

// The damaged file comes first by name, so the test also shows that loading goes on to the next
// file. No setting is changed, so the confirmation of NSU 2 comes from the default start-up
// handling. The damaged file must remain in the folder.
TEST(TefComponente, UnreadableStoredFileIsReportedAndLeft)
{
    QTemporaryDir dir;
    gravarResposta(dir.path(), "ZUDa_000.tef", "\xff\xfe quebrado");
    gravarResposta(dir.path(), "ZUDa_001.tef", respostaGravada("2", "CRT", true, false));
    Chamadas chamadas;
    Tef tef(dir.path(), chamadas);
    QStringList avisos;
    tef.componente.QuandoAvisoOperador = [&](const QString& m) { avisos << m; };
    tef.componente.Inicializar();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.at(0).contains(QStringLiteral("ZUDa_000.tef")));
    EXPECT_EQ(chamadas.lista, QStringList{QStringLiteral("confirmar 2 tefstsSucessoManual")});
    EXPECT_TRUE(arquivosTef(dir.path()).contains(QStringLiteral("ZUDa_000.tef")));
}

// A sale paid by card, stopped at each step and started again twice: the charge is confirmed or
// undone exactly once, nothing is left in the work folder, and no file holds the card number.
TEST(TefDiario, ChargeIsSettledExactlyOnceAfterACrash)
{
    // Each stop is a mix of three facts set up below: whether the charge needs a confirmation,
    // whether it was confirmed and whether the sale was recorded. For example VendaSemConfirmar is
    // unconfirmed with a recorded sale, so the restart confirms 7; AntesDeConfirmar differs only
    // in having no sale, so 7 is undone.
    enum class Parada { AntesDeConfirmar, ConfirmadaSemVenda, DepoisDaVenda, VendaSemConfirmar, FinalSemVenda };
    struct Caso {
        const char* nome;
        Parada parada;
        QStringList depoisDoReinicio;
    };
    const Caso casos[] = {
        {"stopped before the confirmation, sale not recorded", Parada::AntesDeConfirmar,
         {QStringLiteral("desfazer 7 tefstsErroEnergia")}},
        {"stopped after the confirmation, before the sale was recorded", Parada::ConfirmadaSemVenda,
         {QStringLiteral("cancelar 7")}},
        {"stopped after the sale was recorded", Parada::DepoisDaVenda, {}},
        {"sale recorded, confirmation not yet sent", Parada::VendaSemConfirmar,
         {QStringLiteral("confirmar 7 tefstsSucessoManual")}},
        {"a final charge with no receipt, stopped before the sale was recorded", Parada::FinalSemVenda,
         {QStringLiteral("cancelar 7")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        QStringList vendasGravadas;
        {
            Chamadas antes;
            Tef tef(dir.path(), antes);
            tef.cliente->proximoNSU = QStringLiteral("7");
            // Only FinalSemVenda makes the charge final at once. With no confirmation to withhold,
            // cancelling is the only way back when the sale is missing.
            tef.cliente->pedeConfirmacao = c.parada != Parada::FinalSemVenda;
            tef.componente.ConfirmarTransacaoAutomaticamente =
                c.parada == Parada::ConfirmadaSemVenda || c.parada == Parada::DepoisDaVenda;
            tef.componente.Inicializar();
            ASSERT_TRUE(tef.componente.EfetuarPagamento(QStringLiteral("VENDA-77"), Decimal(50)));
            if (c.parada == Parada::DepoisDaVenda || c.parada == Parada::VendaSemConfirmar)
                vendasGravadas << QStringLiteral("VENDA-77");
            // The journal must already hold the charge at the moment of the stop, because the
            // restart has nothing else to work from.
            ASSERT_EQ(arquivosTef(dir.path()).size(), 1);
        } // the program stops here
        for (int reinicio = 0; reinicio < 2; ++reinicio) {
            SCOPED_TRACE(reinicio == 0 ? "first restart" : "second restart");
            Chamadas depois;
            Tef tef(dir.path(), depois);
            // This answer decides the direction: a charge whose sale is on record is kept, any
            // other is given back. It must be set before Inicializar, which does the settling.
            tef.componente.QuandoVerificarVendaGravada = [&](const QString& doc) { return vendasGravadas.contains(doc); };
            tef.componente.Inicializar();
            // Leaves out a confirmation of the cancellation itself, such as one for C7, since only
            // calls that settle the original charge count here.
            const QStringList semCancelamento = [&] {
                QStringList l;
                for (const QString& x : depois.lista)
                    if (!x.startsWith(QStringLiteral("confirmar C")))
                        l << x;
                return l;
            }();
            // The first restart settles the charge and the second must do nothing, which proves
            // that the result of the first reached the disk.
            EXPECT_EQ(semCancelamento, reinicio == 0 ? c.depoisDoReinicio : QStringList());
            // A settled charge must not come back into the list. What may remain is the response
            // of its cancellation, with the header CNC.
            EXPECT_TRUE(tef.componente.RespostasTEF().Count() == 0
                        || tef.componente.RespostasTEF().Items(0).Header() == QLatin1String("CNC"));
        }
        // Looks through every file under the folder, not only the stored responses, so the log is
        // searched too.
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arq = it.next();
            QFile f(arq);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray b = f.readAll();
            EXPECT_FALSE(b.contains(kPan)) << arq.toStdString();
            // The expiry is searched as a whole stored line, because its four digits alone could
            // match some other number.
            EXPECT_FALSE(b.contains("003-000 = 1229")) << arq.toStdString();
        }
    }
}

TEST(TefDiario, ChargeThatCannotBeCancelledStaysForTheOperator)
{
    QTemporaryDir dir;
    {
        Chamadas antes;
        Tef tef(dir.path(), antes);
        // The defaults confirm the payment at once, so after the restart it can't be undone any
        // more and a cancellation is the only call expected.
        tef.componente.Inicializar();
        ASSERT_TRUE(tef.componente.EfetuarPagamento(QStringLiteral("VENDA-1"), Decimal(5)));
    }
    Chamadas depois;
    Tef tef(dir.path(), depois);
    tef.cliente->cancelamentoAprovado = false;
    QStringList avisos;
    tef.componente.QuandoAvisoOperador = [&](const QString& m) { avisos << m; };
    tef.componente.QuandoVerificarVendaGravada = [](const QString&) { return false; };
    tef.componente.Inicializar();
    // The refused cancellation is tried once in this start, the operator gets one warning that
    // names the sale, and the file stays so that the charge isn't forgotten.
    EXPECT_EQ(depois.lista, QStringList{QStringLiteral("cancelar 1")});
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.at(0).contains(QStringLiteral("VENDA-1")));
    EXPECT_EQ(arquivosTef(dir.path()), QStringList{QStringLiteral("ZUDa_000.tef")});
}

// An approval whose answer broke while it was read, or that was refused on reading (a count past its
// bound), is not taken by the sale, stays in the journal and is settled once at the next start: undone
// when it waits for its confirmation, cancelled when it was final; nothing the vendor can settle is the
// operator's, told once. No file holds the card number.
TEST(TefDiario, AnswerNotReadToTheEndIsSettledOnceAtTheNextStart)
{
    struct Caso {
        const char* nome;
        bool quebrar;
        qint64 parcelas;
        bool confirmacao;
        QStringList depoisDoReinicio;
        bool aviso;
    };
    // The first two cases break through quebrarLeitura, with a count of 0 that leaves field 11
    // out. The next two are read normally but carry a count that is refused. Within each pair only
    // confirmacao differs, and it alone turns the expected "desfazer 7" into "cancelar 7".
    const Caso casos[] = {
        {"cut while read, waiting for its confirmation", true, 0, true, {QStringLiteral("desfazer 7 tefstsErroEnergia")}, false},
        {"cut while read, a final charge", true, 0, false, {QStringLiteral("cancelar 7")}, false},
        {"instalments past the bound, waiting for its confirmation", false, 3000000, true,
         {QStringLiteral("desfazer 7 tefstsErroEnergia")}, false},
        {"instalments past the bound, a final charge", false, 2147483647, false, {QStringLiteral("cancelar 7")}, false},
        {"cut before anything could be read", true, 0, false, {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        {
            Chamadas antes;
            Tef tef(dir.path(), antes);
            // The case for the operator answers without an NSU, so there is nothing to name the
            // charge by towards the vendor, and a warning takes the place of a client call.
            tef.cliente->proximoNSU = c.aviso ? QString() : QStringLiteral("7");
            tef.cliente->pedeConfirmacao = c.confirmacao;
            tef.cliente->quebrarLeitura = c.quebrar;
            tef.cliente->parcelas = c.parcelas;
            tef.componente.Inicializar();
            // The failure may show as an exception or as a response without Sucesso; both leave
            // this false, so the test doesn't depend on which way the component reports it.
            bool aceito = false;
            try {
                (void)tef.componente.EfetuarPagamento(QStringLiteral("VENDA-9"), Decimal(50));
                aceito = tef.componente.UltimaRespostaTEF().Sucesso;
            } catch (const EZUDaTEFErro&) {
            }
            EXPECT_FALSE(aceito) << "the sale does not take it";
            // The charge is kept out of the list the sale works with, although the journal has it
            // and the restarts below find it there.
            EXPECT_EQ(tef.componente.RespostasTEF().Count(), 0);
            EXPECT_FALSE(antes.lista.contains(QStringLiteral("confirmar 7 tefstsSucessoAutomatico")));
        }
        for (int reinicio = 0; reinicio < 2; ++reinicio) {
            SCOPED_TRACE(reinicio == 0 ? "first restart" : "second restart");
            Chamadas depois;
            Tef tef(dir.path(), depois);
            QStringList avisos;
            tef.componente.QuandoAvisoOperador = [&](const QString& m) { avisos << m; };
            tef.componente.QuandoVerificarVendaGravada = [](const QString&) { return false; };
            tef.componente.Inicializar();
            QStringList semCancelamento;
            // Also skips the end of the sale, which is not a settlement of the charge.
            for (const QString& x : depois.lista)
                if (!x.startsWith(QStringLiteral("confirmar C")) && x != QLatin1String("finalizar venda"))
                    semCancelamento << x;
            EXPECT_EQ(semCancelamento, reinicio == 0 ? c.depoisDoReinicio : QStringList());
            // The warning is due on the first restart only, and only in the case the vendor can't
            // settle; repeating it on the second would mean the journal didn't record that the
            // operator was told.
            EXPECT_EQ(avisos.size(), reinicio == 0 && c.aviso ? 1 : 0) << avisos.join(u'|').toStdString();
            // first() needs a non-empty list, and most runs of this loop have no warning.
            if (!avisos.isEmpty())
                EXPECT_TRUE(avisos.first().contains(QStringLiteral("VENDA-9"))) << avisos.first().toStdString();
        }
        // The raw answer was journalled before it could be read, so the card number must be
        // protected even when the reading failed.
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arq = it.next();
            QFile f(arq);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(f.readAll().contains(kPan)) << arq.toStdString();
        }
    }
}
