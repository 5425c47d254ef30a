/*
 * Carries out card payments, cancellations, administrative functions and transaction listings for
 * one TZUDaTEFAPI facade by way of the shared TPagAPI object. The constructor routes that object's
 * log, message, waiting and menu events to the facade, and the destructor detaches them.
 * Inicializar supplies the folder and identification before starting the library, and Autenticar
 * connects. A payment or cancellation takes two steps: the operation, then a reading of the last
 * transaction, and both must end in 0. The answers gather in the shared object until
 * InterpretarRespostaAPI copies them into the facade's last response.
 */
#include "payments/tef/tpag/TZUDaTEFAPIClassTPag.h"

#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/tpag/TZUDaTEFRespTPag.h"

#include <QFileInfo>


namespace kiv::payments::tef::tpag {

namespace {

using Op = TZUDaTEFOperacao;

QString nomeModalidade(TZUDaTEFModalidadePagamento m)
{
    return nomeEnum(m);
}

// A date that is not valid becomes 0, which is how callers leave an end of the period open.
// Otherwise the clock reading is relabelled as UTC: 2024-01-01 00:00 gives 1704067200000 whatever
// the machine's time zone.
qint64 milissegundos(const QDateTime& d)
{
    if (!d.isValid())
        return 0;
    // The value is taken as it reads, without a time-zone shift.
    return QDateTime(d.date(), d.time(), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

// The handlers capture this and sit in an object shared by the whole program, so one client should
// exist at a time: a second would take over the first one's handlers, and destroying either clears
// them for both.
TZUDaTEFAPIClassTPag::TZUDaTEFAPIClassTPag(TZUDaTEFAPI* owner) : TZUDaTEFAPIClass(owner), m_facade(owner)
{
    // InterpretarRespostaAPI depends on this class: its cast succeeds only on a TZUDaTEFRespTPag.
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespTPag>(); });
    TPagAPI& api = TEFTPagAPI();
    api.OnGravarLog = [this](const QString& linha, bool& tratado) {
        facade().GravarLog(linha);
        // Marks the line as handled, since the facade has already logged it.
        tratado = true;
    };
    api.OnExibeMensagem = [this](const QString& m) {
        if (facade().QuandoExibirMensagem)
            facade().QuandoExibirMensagem(m, TZUDaTEFAPITela::telaTodas, -1);
    };
    api.OnTransacaoEmAndamento = [this](TPagEstadoOperacao estado, bool& cancelar) {
        // Set before the handler is asked, so that with no handler the operation goes on.
        cancelar = false;
        if (facade().QuandoEsperarOperacao)
            facade().QuandoEsperarOperacao(static_cast<TZUDaTEFAPIOperacaoAPI>(static_cast<int>(estado)), cancelar);
    };
    api.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
        // With no handler, item keeps the value the caller gave it.
        if (facade().QuandoPerguntarMenu)
            facade().QuandoPerguntarMenu(titulo, opcoes, item);
    };
}

TZUDaTEFAPIClassTPag::~TZUDaTEFAPIClassTPag()
{
    // The library object outlives this client: it must not call back into it, and the library
    // is released so that the next client binds it again.
    TPagAPI& api = TEFTPagAPI();
    api.OnGravarLog = nullptr;
    api.OnExibeMensagem = nullptr;
    api.OnTransacaoEmAndamento = nullptr;
    api.QuandoPerguntarMenu = nullptr;
    api.DesInicializar();
}

void TZUDaTEFAPIClassTPag::InterpretarRespostaAPI()
{
    auto* r = dynamic_cast<TZUDaTEFRespTPag*>(&facade().UltimaRespostaTEF());
    // A last response of another class cannot take the library's lines, so the base class
    // interprets it.
    if (!r) {
        TZUDaTEFAPIClass::InterpretarRespostaAPI();
        return;
    }
    r->SetStrings(TEFTPagAPI().DadosDaTransacao());
}

void TZUDaTEFAPIClassTPag::Inicializar()
{
    if (Inicializado())
        return;
    TPagAPI& api = TEFTPagAPI();
    // The library comes only from the folder in the settings; a folder named without its last
    // separator is still that folder.
    const QString pasta = PathDLL.trimmed();
    // The settings may name the library's own file: its folder, and its name loaded.
    if (QFileInfo(pasta).isFile()) {
        // For a setting such as /opt/tef/lib.so that exists as a file, the folder becomes
        // /opt/tef/ and the name lib.so.
        api.setPathLib(comBarraFinal(QFileInfo(pasta).absolutePath()));
        api.setNomeLib(QFileInfo(pasta).fileName());
    } else {
        api.setPathLib(pasta.isEmpty() ? QString() : comBarraFinal(pasta));
    }
    api.setIdentification(facade().DadosEstabelecimento.CNPJ);
    api.Inicializar();
    // The base class comes last: if starting the library throws, this client is not marked as
    // initialised and a later call can try again.
    TZUDaTEFAPIClass::Inicializar();
}

void TZUDaTEFAPIClassTPag::DesInicializar()
{
    TEFTPagAPI().DesInicializar();
    TZUDaTEFAPIClass::DesInicializar();
}

void TZUDaTEFAPIClassTPag::Autenticar()
{
    TEFTPagAPI().Conectar();
}

// Returns true only when both the transaction and the reading of its record end in 0. The date and
// the final text argument are ignored.
bool TZUDaTEFAPIClassTPag::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                            const TZUDaTEFTiposCartao& cartoesAceitos,
                                            TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                            const QDateTime&, const QString&)
{
    if (modalidade != TZUDaTEFModalidadePagamento::tefmpNaoDefinido && modalidade != TZUDaTEFModalidadePagamento::tefmpCartao)
        facade().DoException(
            QStringLiteral("Captura Tipo: %1 não suportada por: %2").arg(nomeModalidade(modalidade), NomeClasse()));
    TPagTransactionParams p{};
    // Whole hundredths, with any further digits cut rather than rounded: 12.34 gives 1234 and
    // 10.999 gives 1099.
    p.amount = (valorPagto * Decimal(100)).truncate(0).toInt64();
    p.cardType = static_cast<std::uint32_t>(TPagCardType::CARD_TYPE_NONE);
    // The first match wins, in the order credit, debit, voucher. A set with both credit and debit
    // therefore goes out as 1, and an empty set as 3.
    if (cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcCredito))
        p.transactionType = 1;
    else if (cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcDebito))
        p.transactionType = 0;
    else if (cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcVoucher))
        p.transactionType = 2;
    else
        p.transactionType = 3;
    // Compares by position in the enum: tefmfParceladoEmissor and whatever is declared after it
    // count as 1, so the declaration order matters.
    p.creditType = financiamento >= TZUDaTEFModalidadeFinanciamento::tefmfParceladoEmissor ? 1 : 0;
    p.installment = parcelas;
    p.isTyped = 0;
    TPagAPI& api = TEFTPagAPI();
    int ret = api.Transacao(p);
    // ret is reused for the second call, so an approved payment whose record cannot be read also
    // returns false.
    if (ret == 0)
        api.ObterUltimaTransacao(TPagLastTransactionType::LAST_TRANSACTION_TYPE_TRANSACTION, ret);
    return ret == 0;
}

// Works in two stages: the operation, or the user's menu choice, is first reduced to one Acao,
// which the second switch then carries out. Both routes to a reprint or cancellation thus share
// the same code.
bool TZUDaTEFAPIClassTPag::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    TPagAPI& api = TEFTPagAPI();
    enum class Acao { nenhuma, reimpressao, tabelas, cancelarUltima, reset };
    Acao acao = Acao::nenhuma;
    if (operacaoAdm == Op::tefopAdministrativo) {
        // Stays -1 when there is no menu handler or it leaves the choice alone, and the default
        // case then returns false without touching the library.
        int item = -1;
        if (facade().QuandoPerguntarMenu)
            facade().QuandoPerguntarMenu(QStringLiteral("Menu Administrativo"),
                                         {QStringLiteral("Reimpressão"), QStringLiteral("Atualizar Tabelas"),
                                          QStringLiteral("Cancelar última Transação"), QStringLiteral("Manutenção (Reset)")},
                                         item);
        // The cases follow the order of the menu texts above, so a text added or moved there needs
        // its case changed here.
        switch (item) {
        case 0: acao = Acao::reimpressao; break;
        case 1: acao = Acao::tabelas; break;
        case 2: acao = Acao::cancelarUltima; break;
        case 3: acao = Acao::reset; break;
        default: return false;
        }
    } else if (operacaoAdm == Op::tefopReimpressao) {
        acao = Acao::reimpressao;
    } else if (operacaoAdm == Op::tefopCancelamento) {
        acao = Acao::cancelarUltima;
    } else {
        facade().DoException(QStringLiteral("Função Administrativa: %1 não suportada por: %2")
                                 .arg(QStringLiteral("EfetuarAdministrativa( ") + nomeEnum(operacaoAdm) + QStringLiteral(" )"),
                                      NomeClasse()));
    }
    switch (acao) {
    case Acao::reimpressao: {
        // Starts as a failure, so a call that leaves the code untouched is not taken for success.
        int erro = -1;
        // Asks for the customer's copy, of a sale rather than a cancellation, marked as a reprint.
        const QString recibo = api.UltimoRecibo(true, false, true, erro);
        // The receipt comes back as a return value, so it is recorded by name here, and only on
        // success.
        if (erro == 0)
            api.gravarDado(QStringLiteral("transactionReceipt"), recibo);
        return erro == 0;
    }
    case Acao::tabelas: return api.AtualizarTabelas() == 0;
    case Acao::cancelarUltima: {
        const TZUDaTEFResp u = facade().UltimaRespostaTEF();
        // The finalization code is deliberately left empty, which makes CancelarTransacao look it
        // up by NSU.
        return CancelarTransacao(u.NSU, u.CodigoAutorizacaoTransacao, u.DataHoraTransacaoHost, u.ValorTotal, QString(),
                                 QString());
    }
    case Acao::reset:
        if (api.ReiniciarTerminal() != 0)
            return false;
        // The terminal is connected again after a reset. Autenticar returns nothing, so only an
        // exception from it can keep this from returning true.
        Autenticar();
        return true;
    default: return false;
    }
}

// Takes the operation as the decimal number of its enumerator. Text that is not a number, a
// negative one, or one beyond tefopRelatDetalhado becomes tefopNenhuma, which the other overload
// refuses as unsupported. An operation declared after tefopRelatDetalhado would need this limit
// moved.
bool TZUDaTEFAPIClassTPag::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    bool ok = false;
    const int n = codOperacaoAdm.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > static_cast<int>(Op::tefopRelatDetalhado))
        return EfetuarAdministrativa(Op::tefopNenhuma);
    return EfetuarAdministrativa(static_cast<Op>(n));
}

bool TZUDaTEFAPIClassTPag::CancelarTransacao(const QString& nsu, const QString&, const QDateTime&, const Decimal&,
                                             const QString& codigoFinalizacao, const QString&)
{
    QString codigo = codigoFinalizacao;
    // A code given by the caller is used as it is. Otherwise the library's list, with both dates
    // open, is searched for the NSU, and the first match supplies its Finalizacao.
    if (codigo.isEmpty() && !nsu.isEmpty()) {
        TZUDaTEFRespostas lista;
        ObterListaDeTransacoes(lista, {}, {});
        for (const auto& r : lista)
            if (r->NSU == nsu) {
                codigo = r->Finalizacao;
                break;
            }
    }
    TPagAPI& api = TEFTPagAPI();
    int ret = api.Cancelamento(codigo, TPagCardType::CARD_TYPE_NONE);
    // Reads the cancellation's own record, not the sale's, so the answers describe what was just
    // done. A failure here makes the method return false although the cancellation went through.
    if (ret == 0)
        api.ObterUltimaTransacao(TPagLastTransactionType::LAST_TRANSACTION_TYPE_CANCELLATION, ret);
    return ret == 0;
}

void TZUDaTEFAPIClassTPag::FinalizarTransacao(const QString&, const QString& nsu, const QString& codigoFinalizacao,
                                              TZUDaTEFStatusTransacao status)
{
    // The library confirms every approval by itself: undoing one is cancelling it, and an undo
    // that did not happen must not be recorded as done.
    if (statusConfirma(status) || codigoFinalizacao.trimmed().isEmpty())
        return;
    TPagAPI& api = TEFTPagAPI();
    // Cancels by the finalization code; the NSU serves only the error message.
    const int ret = api.Cancelamento(codigoFinalizacao, TPagCardType::CARD_TYPE_NONE);
    // Prefers the message the library left in msgError, and uses the text of the return code when
    // there is none.
    if (ret != 0)
        facade().DoException(QStringLiteral("A transação TEF NSU %1 não pôde ser desfeita: %2")
                                 .arg(nsu, api.UltimoErro().isEmpty() ? TPagErroToStr(ret) : api.UltimoErro()));
}

// Settles only the facade's last response; a pending transaction from earlier is not searched for.
void TZUDaTEFAPIClassTPag::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    const TZUDaTEFResp& r = facade().UltimaRespostaTEF();
    FinalizarTransacao(r.Rede, r.NSU, r.Finalizacao, status);
}

void TZUDaTEFAPIClassTPag::AbortarTransacaoEmAndamento()
{
    TEFTPagAPI().AbortarTransacao();
}

// Builds the filter, fetches the library's list, and turns each record into a response that owns
// its data before the list is released. An empty status or card set means no restriction.
void TZUDaTEFAPIClassTPag::ObterListaDeTransacoes(TZUDaTEFRespostas& listaTransacoes, const QDateTime& inicio,
                                                  const QDateTime& fim, TPagTransactionStatusSet statusSet,
                                                  TPagReadCardTypeSet readCardTypeSet)
{
    // Cleared first, so old entries never mix with new ones; the result stays empty if the query
    // ends in an error.
    listaTransacoes.clear();
    if (statusSet.isEmpty())
        for (int i = 0; i < 8; ++i)
            statusSet.insert(static_cast<TPagTransactionStatus>(i));
    if (readCardTypeSet.isEmpty())
        for (int i = 0; i < 8; ++i)
            readCardTypeSet.insert(static_cast<TPagReadCardType>(i));
    TPagTransactionFilter filtro{};
    filtro.startDate = milissegundos(inicio);
    filtro.endDate = milissegundos(fim);
    for (int i = 0; i < 8; ++i) {
        // Packs the chosen values to the front of the array: a set of TRANSACTION_STATUS_PENDING
        // and TRANSACTION_STATUS_REJECTED gives status 2, 6 and statusSize 2. With i below 8,
        // neither array can overflow.
        if (statusSet.contains(static_cast<TPagTransactionStatus>(i)))
            filtro.status[filtro.statusSize++] = static_cast<std::uint32_t>(i);
        if (readCardTypeSet.contains(static_cast<TPagReadCardType>(i)))
            filtro.readCardType[filtro.readCardTypeSize++] = static_cast<std::uint32_t>(i);
    }
    TPagAPI& api = TEFTPagAPI();
    int num = 0, erro = -1;
    TPagTransactionPartial* lista = api.ObterListaTransacoes(filtro, num, erro);
    try {
        if (erro == 0 && lista)
            for (int i = 0; i < num; ++i) {
                QStringList sl;
                // Must run before the list is released, because the copied record still points at
                // the library's texts.
                TPagAPI::TransacaoToStr(TPagAPI::ObterTransacao(lista, i), sl);
                auto r = std::make_unique<TZUDaTEFRespTPag>();
                r->SetStrings(sl);
                listaTransacoes.push_back(std::move(r));
            }
    } catch (...) {
        // Building the responses can throw, and the list is not freed by any destructor, so it is
        // released here before the exception goes on.
        if (lista)
            api.LiberarListaTransacoes(lista, num);
        throw;
    }
    // Tests the pointer rather than erro, so a list that came with an error code is released as
    // well.
    if (lista)
        api.LiberarListaTransacoes(lista, num);
}

} // namespace kiv::payments::tef::tpag
