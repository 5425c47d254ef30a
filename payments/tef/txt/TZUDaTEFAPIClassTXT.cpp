/*
 * Carries out payments, cancellations, confirmations and pin pad requests by handing each to a
 * manager object that exchanges files with the TEF program. The manager is created by setModelo,
 * which also picks the matching response class and wires the manager's callbacks to the facade.
 * During an exchange those callbacks run on every polling step, show progress and decide whether
 * to go on waiting. Afterwards InterpretarRespostaAPI copies the manager's answer into the
 * facade's last response. An answer left on disk by an earlier run is taken into the journal by
 * CarregarPendentes.
 */
#include "payments/tef/txt/TZUDaTEFAPIClassTXT.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace kiv::payments::tef::txt {

TZUDaTEFAPIClassTXT::TZUDaTEFAPIClassTXT(TZUDaTEFAPI* owner) : TZUDaTEFAPIClass(owner), m_facade(owner)
{
    // A manager must exist from the start, since the other methods dereference m_gerenciador
    // without checking it.
    setModelo(TZUDaTEFTXTModelo::teftxtGerenciadorPadrao);
}

// Gives null when the current manager is not a PayGo one; callers use that to choose between the
// two command sets.
TZUDaTEFTXTPayGo* TZUDaTEFAPIClassTXT::paygo()
{
    return dynamic_cast<TZUDaTEFTXTPayGo*>(m_gerenciador.get());
}

// Replaces the manager, so references obtained earlier through TEFTXT() become invalid, and
// parameters waiting in the old manager's ParamReq are lost. Every model other than teftxtPayGo
// gets the standard manager, though m_modelo keeps the value that was asked for.
void TZUDaTEFAPIClassTXT::setModelo(TZUDaTEFTXTModelo modelo)
{
    if (m_gerenciador && modelo == m_modelo)
        return;
    std::function<void(const QString&, qint64&)> obterID;
    std::function<void(TZUDaTEFTXTArquivo&)> antesGravar;
    // These two callbacks are set on the manager from outside this class, so they are saved before
    // the old manager is destroyed and put back on the new one. The others are made afresh by
    // ligar.
    if (m_gerenciador) {
        obterID = m_gerenciador->QuandoObterID;
        antesGravar = m_gerenciador->AntesGravarRequisicao;
    }
    m_gerenciador.reset();
    if (modelo == TZUDaTEFTXTModelo::teftxtPayGo) {
        auto p = std::make_unique<TZUDaTEFTXTPayGo>();
        // The application's data is copied into the manager at this moment. Asking for the same
        // model again returns early above, so later changes to DadosAutomacao are not copied by a
        // repeated call.
        const TZUDaTEFAPIDadosAutomacao& a = facade().DadosAutomacao;
        // ISO 4217 codes become the manager's own: 840 (US dollar) gives 1, 978 (euro) gives 2,
        // and every other currency gives 0.
        p->Moeda = a.MoedaISO4217 == 840 ? 1 : a.MoedaISO4217 == 978 ? 2 : 0;
        p->Idioma = int(a.Idioma);
        p->SuportaTroco = a.SuportaSaque;
        p->SuportaDesconto = a.SuportaDesconto;
        p->SuportaViasDiferentes = p->SuportaCupomReduzido = a.SuportaViasDiferenciadas;
        p->UsarCupomReduzido = a.ImprimeViaClienteReduzida;
        // Adjusting the amount is announced only when both cash withdrawal and discount are
        // supported.
        p->SuportaReajusteValor = a.SuportaSaque && a.SuportaDesconto;
        p->NomeAplicacao = a.NomeAplicacao();
        p->VersaoAplicacao = a.VersaoAplicacao();
        p->RegistroCertificacao = a.ParamAplicacao;
        p->SoftwareHouse = a.NomeSoftwareHouse();
        p->DadosAdicionais1 = a.CNPJSoftwareHouse;
        m_gerenciador = std::move(p);
        // The response class has to change together with the manager, because CarregarPendentes
        // creates its response through TEFRespClass().
        setTEFRespClass([] { return std::make_unique<TZUDaTEFRespTXTPayGo>(); });
    } else {
        m_gerenciador = std::make_unique<TZUDaTEFTXTGerenciadorPadrao>();
        setTEFRespClass([] { return std::make_unique<TZUDaTEFRespTXTGerenciadorPadrao>(); });
    }
    ligar(*m_gerenciador);
    m_gerenciador->QuandoObterID = obterID;
    m_gerenciador->AntesGravarRequisicao = antesGravar;
    m_modelo = modelo;
}

// The callbacks capture this, which works because the manager belongs to this object.
void TZUDaTEFAPIClassTXT::ligar(TZUDaTEFTXTGerenciadorPadrao& g)
{
    g.QuandoGravarLog = [this](const QString& linha, bool& tratado) {
        facade().GravarLog(linha);
        // Tells the manager that the line is dealt with, so it does not also write it to its own
        // log file.
        tratado = true;
    };
    g.QuandoMudarStatus = [this] {
        const TZUDaTEFTXTStatus s = m_gerenciador->Status();
        // Updated before the message callback is checked, because aoAguardar ends the wait as soon
        // as this flag is false, whether or not messages are shown.
        m_aguardando = s == TZUDaTEFTXTStatus::tefstAguardandoSts || s == TZUDaTEFTXTStatus::tefstAguardandoResp;
        if (!facade().QuandoExibirMensagem)
            return;
        QString m;
        switch (s) {
        case TZUDaTEFTXTStatus::tefstEnviandoRequisicao: m = QStringLiteral("Enviando Requisição"); break;
        case TZUDaTEFTXTStatus::tefstAguardandoSts: m = QStringLiteral("Aguardando Status"); break;
        case TZUDaTEFTXTStatus::tefstAguardandoResp: m = QStringLiteral("Aguardando Resposta"); break;
        // The text stays empty, so returning to the free state sends an empty message after the
        // waiting texts.
        case TZUDaTEFTXTStatus::tefstLivre: break;
        }
        facade().QuandoExibirMensagem(m, TZUDaTEFAPITela::telaTodas, -1);
    };
    g.QuandoAguardarArquivo = [this](const QString& arquivo, double segundos, bool& interromper) {
        aoAguardar(arquivo, segundos, interromper);
    };
}

// Called on each polling step that finds no file. The sign of segundos tells the two waits apart:
// positive is the time left for the status file, negative is the time already spent on the answer.
void TZUDaTEFAPIClassTXT::aoAguardar(const QString& arquivo, double segundos, bool& interromper)
{
    // Converts both forms to time already waited, so that short waits show nothing. With a 7000 ms
    // limit and 4.25 s left, 2.75 s have passed, and the message shows 4; at -3.0 it shows 3. The
    // number thus counts down for the status and up for the answer.
    const double esperados =
        segundos < 0 ? -segundos : m_gerenciador->Config().TempoLimiteEsperaStatus() / 1000.0 - segundos;
    if (esperados >= 2 && facade().QuandoExibirMensagem)
        facade().QuandoExibirMensagem(QStringLiteral("Aguardando Resposta do %1 (%2)")
                                          .arg(m_gerenciador->ModeloTEF())
                                          .arg(qint64(std::llround(std::fabs(segundos)))),
                                      TZUDaTEFAPITela::telaTodas, -1);
    // The operator is given the chance to interrupt only while the answer is awaited; the status
    // wait has its own time limit.
    if (arquivo != m_gerenciador->ArqSts() && facade().QuandoEsperarOperacao)
        facade().QuandoEsperarOperacao(TZUDaTEFAPIOperacaoAPI::opapiAguardaUsuario, interromper);
    // AbortarTransacaoEmAndamento clears the flag, perhaps from within one of the callbacks above,
    // and this is where the wait learns of it.
    if (!interromper)
        interromper = !m_aguardando;
}

void TZUDaTEFAPIClassTXT::InterpretarRespostaAPI()
{
    TZUDaTEFResp& r = facade().UltimaRespostaTEF();
    r.Clear();
    const TZUDaTEFTXTArquivo& resp = m_gerenciador->Resp;
    // Empty fields are left out, so the stored content holds only fields that carry a value.
    for (int i = 0; i < resp.Count(); ++i) {
        const TZUDaTEFCampo& c = resp.GetItem(i);
        if (!c.AsString().isEmpty())
            r.Conteudo().GravaInformacao(c.Nome, c.AsString());
    }
    r.ViaClienteReduzida = facade().DadosAutomacao.ImprimeViaClienteReduzida;
    r.ConteudoToProperty();
    // Refused, so the journal keeps what was read for the next start to settle.
    if (!m_respostaCortada.isEmpty()) {
        r.RecusaResposta = QStringLiteral("Resposta do TEF lida só em parte (%1)").arg(m_respostaCortada);
        m_respostaCortada.clear();
    }
}

// After the base class has loaded the journal, looks for an answer file still in the manager's
// folder and adds it as one more pending response. If there is none, nothing is added.
void TZUDaTEFAPIClassTXT::CarregarPendentes(TZUDaTEFAPIRespostas& respostas)
{
    TZUDaTEFAPIClass::CarregarPendentes(respostas);
    const QString arq = m_gerenciador->ArqResp();
    if (!QFileInfo::exists(arq))
        return;
    auto r = TEFRespClass()();
    TZUDaTEFTXTArquivo lido;
    try {
        lido.LerArquivo(arq);
    } catch (const EZUDaTEFArquivo& e) {
        // Kept for the operator: a copy in the work folder outlives the manager's next exchange.
        respostas.prepararDiretorio();
        // The time down to milliseconds goes into the name, because QFile::copy does not overwrite
        // an existing file.
        const QString copia = respostas.DiretorioTrabalho() + QStringLiteral("IntPos_")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"))
                              + QStringLiteral(".invalido");
        // Told once: the copy stays, the manager's file goes as it would after a reading.
        if (QFile::copy(arq, copia))
            QFile::remove(arq);
        const QString m = QStringLiteral("A resposta do %1 em %2 não pôde ser lida (%3) e foi mantida em %4 para "
                                         "conferência do operador.")
                              .arg(m_gerenciador->ModeloTEF(), arq, e.mensagem(), copia);
        facade().GravarLog(m);
        if (facade().QuandoAvisoOperador)
            facade().QuandoAvisoOperador(m);
        return;
    }
    for (int i = 0; i < lido.Count(); ++i)
        r->Conteudo().GravaInformacao(lido.GetItem(i).Nome, lido.GetItem(i).AsString());
    // Needed before the next two lines, which take the header and the sale's document from the
    // properties just filled.
    r->ConteudoToProperty();
    // what every stored response carries: its header and the sale it was made for
    r->Conteudo().GravaInformacao(899, 100, r->Header());
    r->Conteudo().GravaInformacao(899, 102, r->DocumentoVinculado);
    // Run again so that the properties also reflect the two lines just added.
    r->ConteudoToProperty();
    // The journal keeps its own copy, so that the manager's next exchange, which removes this
    // file, cannot take the pending transaction with it.
    respostas.AdicionarRespostaTEF(*r);
}

void TZUDaTEFAPIClassTXT::Inicializar()
{
    // Clears the waiting flag before the base class starts up.
    AbortarTransacaoEmAndamento();
    TZUDaTEFAPIClass::Inicializar();
}

bool TZUDaTEFAPIClassTXT::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                           const TZUDaTEFTiposCartao& cartoesAceitos,
                                           TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                           const QDateTime& dataPreDatado, const QString& dadosAdicionais)
{
    TZUDaTEFTXTGerenciadorPadrao& g = *m_gerenciador;
    g.ParamReq.Clear();
    // The extra data holds one "NNN-NNN = value" field per line. A malformed line throws here,
    // before anything is sent and outside lendo, so it is not recorded as a cut answer.
    g.ParamReq.LerArquivo(dadosAdicionais.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))));
    const TZUDaTEFAPIRespostas& respostas = facade().RespostasTEF();
    using M = TZUDaTEFModalidadePagamento;
    using C = TZUDaTEFTipoCartao;
    // An answer file that breaks off while it is read is no approval, whatever its first lines say.
    m_respostaCortada.clear();
    // Wraps the exchange to note why a file could not be read, then lets the exception continue.
    // InterpretarRespostaAPI later turns the note into a refusal and clears it, so it affects one
    // response only.
    const auto lendo = [this](auto&& troca) {
        try {
            return troca();
        } catch (const EZUDaTEFArquivo& e) {
            m_respostaCortada = e.mensagem();
            throw;
        }
    };
    if (TZUDaTEFTXTPayGo* p = paygo()) {
        // Only one card kind can be sent, so the first match wins in the order credit, debit,
        // voucher: a set with debit and credit gives 1, and a set with none of them gives 0.
        const quint8 tipoCartao = cartoesAceitos.contains(C::teftcCredito)  ? 1
                                  : cartoesAceitos.contains(C::teftcDebito) ? 2
                                  : cartoesAceitos.contains(C::teftcVoucher) ? 3
                                                                             : 0;
        quint8 forma = 0;
        switch (modalidade) {
        case M::tefmpCartao: forma = 1; break;
        case M::tefmpDinheiro: forma = 2; break;
        case M::tefmpCheque: forma = 4; break;
        case M::tefmpCarteiraVirtual: forma = 8; break;
        default: break;
        }
        // Read before the removal below; a field that is absent yields an empty value.
        const QString documento = p->ParamReq.Valor(7, 0).AsString();
        const Decimal taxa = p->ParamReq.Valor(727, 0).AsFloat();
        const Decimal embarque = p->ParamReq.Valor(728, 0).AsFloat();
        const QString rede = p->ParamReq.Valor(10, 0).AsString();
        // these four travel as the command's own fields
        for (const int id : {7, 727, 728, 10})
            p->ParamReq.Campos().RemoverCampo(id);
        return lendo([&] {
            // The financing enum is passed as its number, so the order of its values matters to
            // the manager.
            return p->CRT(valorPagto, respostas.IdentificadorTransacao(), respostas.DataHoraIdentificador(), tipoCartao,
                          quint8(financiamento), forma, QLatin1Char('F'), documento, parcelas, dataPreDatado.date(), taxa,
                          embarque, rede);
        });
    }
    // The calls for the standard manager pass no card kinds, installments or pre-dated day, so
    // these arguments have no effect here. A cheque has its own command, and every other payment
    // kind goes out as CRT.
    if (modalidade == M::tefmpCheque)
        return lendo([&] { return g.CHQ(valorPagto, respostas.IdentificadorTransacao(), {}, QLatin1Char('F')); });
    return lendo([&] { return g.CRT(valorPagto, respostas.IdentificadorTransacao(), facade().DadosAutomacao.MoedaISO4217 == 840 ? 1 : 0); });
}

// The communication test sends ATV and puts "0" in field 009-000 of the answer, creating it if
// absent. Any other operation runs ADM without saying which one was asked for.
bool TZUDaTEFAPIClassTXT::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    if (operacaoAdm == TZUDaTEFOperacao::tefopTesteComunicacao) {
        m_gerenciador->ATV();
        m_gerenciador->Resp.GetCampoIdSeq(9, 0).setTexto(QStringLiteral("0"));
        return true;
    }
    return m_gerenciador->ADM();
}

// The code is ignored: the call always ends in ADM.
bool TZUDaTEFAPIClassTXT::EfetuarAdministrativa(const QString&)
{
    return EfetuarAdministrativa(TZUDaTEFOperacao::tefopNenhuma);
}

// The authorization code and the finalization code are not sent; the manager gets the amount,
// network, number and time of the original sale.
bool TZUDaTEFAPIClassTXT::CancelarTransacao(const QString& nsu, const QString&, const QDateTime& dataHoraTransacao,
                                            const Decimal& valor, const QString&, const QString& rede)
{
    return m_gerenciador->CNC(valor, rede, nsu, dataHoraTransacao, QString());
}

// Both outcomes send the same identifying data; statusConfirma alone decides between confirming
// (CNF) and undoing (NCN).
void TZUDaTEFAPIClassTXT::FinalizarTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                                             TZUDaTEFStatusTransacao status)
{
    if (statusConfirma(status))
        m_gerenciador->CNF(rede, nsu, codigoFinalizacao, QString());
    else
        m_gerenciador->NCN(rede, nsu, codigoFinalizacao, QString());
}

// Settles the facade's last response only, and does nothing when that response needs no
// confirmation.
void TZUDaTEFAPIClassTXT::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    const TZUDaTEFResp& u = facade().UltimaRespostaTEF();
    if (u.Confirmar)
        FinalizarTransacao(u.Rede, u.NSU, u.Finalizacao, status);
}

// Exists for PayGo only. DoException must not return here, since p is null and is used right
// after. The time and length limits are not passed on.
QString TZUDaTEFAPIClassTXT::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int, qint16, qint16)
{
    TZUDaTEFTXTPayGo* p = paygo();
    if (!p)
        facade().DoException(QStringLiteral("Comando %1 não existe no TEF %2").arg(QStringLiteral("CPD"), m_gerenciador->ModeloTEF()));
    const QChar tipo = tipoDado == TZUDaTEFAPIDadoPinPad::dpCPF    ? QLatin1Char('F')
                       : tipoDado == TZUDaTEFAPIDadoPinPad::dpCNPJ ? QLatin1Char('J')
                                                                    : QLatin1Char('X');
    return p->CPD(tipo);
}

// Works under the same condition as ObterDadoPinPad, and the time limit is likewise not passed on.
int TZUDaTEFAPIClassTXT::MenuPinPad(const QString& titulo, const QStringList& opcoes, int)
{
    TZUDaTEFTXTPayGo* p = paygo();
    if (!p)
        facade().DoException(QStringLiteral("Comando %1 não existe no TEF %2").arg(QStringLiteral("MNU"), m_gerenciador->ModeloTEF()));
    return p->MNU(titulo, opcoes);
}

// The result is 0 whatever happens; a failed exchange can show only as an exception from ATV.
quint8 TZUDaTEFAPIClassTXT::VerificarPresencaPinPad()
{
    m_gerenciador->ATV();
    return 0;
}

} // namespace kiv::payments::tef::txt
