#include "payments/tef/directpin/TZUDaTEFAPIDirectPin.h"

#include "payments/tef/TZUDaTEFAPI.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::payments::tef::directpin {

namespace {

bool resultadoVerdadeiro(const QString& resposta)
{
    const QJsonDocument d = QJsonDocument::fromJson(resposta.toUtf8());
    return d.isObject() && d.object().value(QLatin1String("result")).toBool();
}

} // namespace

void TZUDaTEFRespDirectPin::ConteudoToProperty()
{
    for (int i = 0; i < Conteudo().Count(); ++i) {
        const TZUDaTEFLinha& l = Conteudo().Linha(i);
        if (l.Identificacao() == 899)
            ProcessarTipoInterno(l);
    }
    Confirmar = false;
    TDPPayloadResponseTransaction r;
    r.setAsJSON(LeInformacao(899, 200).AsString());
    Sucesso = r.result;
    TextoEspecialOperador = r.message;
    const QStringList comprovante = r.receiptContent.isEmpty() ? QStringList() : r.receiptContent.split(QLatin1Char('@'));
    ImagemComprovante1aVia = comprovante;
    ImagemComprovante2aVia = comprovante;
    DataHoraTransacaoHost = r.date;
    DataHoraTransacaoLocal = r.date;
    ValorTotal = r.amount;
    // An amount that is no number reads as zero.
    if (const QJsonValue v = QJsonDocument::fromJson(LeInformacao(899, 200).AsString().toUtf8()).object().value(QLatin1String("amount"));
        !v.isUndefined() && !v.isNull() && !v.isDouble())
        RecusarValor(v.isString() ? v.toString() : QStringLiteral("?"));
    NSU = r.nsu;
    CodigoAutorizacaoTransacao = r.nsuAcquirer;
    setPAN(r.panMasked);
    Finalizacao = r.typeCard.toUpper();
    StatusTransacao = r.finalResult;
    if (TextoEspecialOperador.isEmpty() && !StatusTransacao.isEmpty())
        TextoEspecialOperador = r.receiptContent;
    TipoTransacao = r.codeResult;
}

TZUDaTEFAPIDirectPin::TZUDaTEFAPIDirectPin(TZUDaTEFAPI* owner)
    : TZUDaTEFAPIClass(owner), m_facade(owner), m_api(std::make_unique<TDPAPI>())
{
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespDirectPin>(); });
    m_api->OnWriteLog = [this](const QString& linha, bool& tratado) {
        m_facade->GravarLog(linha);
        tratado = true;
    };
    m_api->TransactionInProgress = [this](TDPOperation, bool& cancelar) {
        if (m_facade->QuandoEsperarOperacao)
            m_facade->QuandoEsperarOperacao(TZUDaTEFAPIOperacaoAPI::opapiAguardaUsuario, cancelar);
    };
}

TZUDaTEFAPIDirectPin::~TZUDaTEFAPIDirectPin() = default;

void TZUDaTEFAPIDirectPin::Inicializar()
{
    if (Inicializado())
        return;
    m_api->TimeOut = TimeOut;
    m_api->setPort(m_facade->DadosTerminal.PortaPinPad);
    m_api->Initialize();
    m_ultimaResposta.clear();
    TZUDaTEFAPIClass::Inicializar();
}

void TZUDaTEFAPIDirectPin::DesInicializar()
{
    m_api->Deinitialize();
    TZUDaTEFAPIClass::DesInicializar();
}

bool TZUDaTEFAPIDirectPin::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                            const TZUDaTEFTiposCartao& cartoesAceitos,
                                            TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                            const QDateTime&, const QString& dadosAdicionais)
{
    m_ultimaResposta.clear();
    using F = TZUDaTEFModalidadeFinanciamento;
    TDPPayloadRequestTransaction req;
    QString adicionais = dadosAdicionais;
    if (QJsonDocument::fromJson(adicionais.toUtf8()).isObject())
        req.setAsJSON(adicionais);
    else
        adicionais.clear();
    const auto informado = [&](const char* nome) { return adicionais.contains(QLatin1String(nome)); };
    if (!informado("amount"))
        req.amount = valorPagto;
    if (!informado("creditType"))
        req.creditType = financiamento != F::tefmfNaoDefinido && financiamento != F::tefmfAVista
                             ? TDPcreditType::dpcINSTALLMENT
                             : TDPcreditType::dpcNO_INSTALLMENT;
    if (!informado("installment"))
        req.installment = std::max<int>(parcelas, 1);
    if (!informado("typeTransaction")) {
        if (modalidade == TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual)
            req.typeTransaction = TDPtypeTransaction::dptPIX;
        else if (cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcCredito))
            req.typeTransaction = TDPtypeTransaction::dptCREDIT;
        else if (cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcDebito))
            req.typeTransaction = TDPtypeTransaction::dptDEBIT;
        else if (cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcVoucher))
            req.typeTransaction = TDPtypeTransaction::dptVOUCHER;
        else
            req.typeTransaction = TDPtypeTransaction::dptNONE;
    }
    if (!informado("interestType"))
        req.interestType = financiamento == F::tefmfParceladoEmissor || financiamento == F::tefmfCreditoEmissor
                               ? TDPinterestType::dpiISSUER
                               : TDPinterestType::dpiMERCHANT;
    // printReceipt goes only when the application chose it, so that the port settings' own applies.
    QString json = req.AsJSON();
    if (!informado("printReceipt"))
        json.replace(QStringLiteral(",\"printReceipt\":false"), QString());
    m_ultimaResposta = m_api->RequestTransaction(json);
    // An answer that came back declined is no payment made.
    return !m_ultimaResposta.isEmpty() && resultadoVerdadeiro(m_ultimaResposta);
}

bool TZUDaTEFAPIDirectPin::CancelarTransacao(const QString& nsu, const QString&, const QDateTime&, const Decimal&,
                                             const QString&, const QString&)
{
    m_ultimaResposta.clear();
    TDPPayLoadRequestReversal req;
    req.nsu = nsu;
    m_ultimaResposta = m_api->RequestReversal(req.AsJSON());
    // A reversal the terminal refused must not read as a charge undone.
    return !m_ultimaResposta.isEmpty() && resultadoVerdadeiro(m_ultimaResposta);
}

void TZUDaTEFAPIDirectPin::FinalizarTransacao(const QString&, const QString&, const QString&, TZUDaTEFStatusTransacao)
{
    // The terminal's approval is final: there is nothing to confirm.
}

void TZUDaTEFAPIDirectPin::ResolverTransacaoPendente(TZUDaTEFStatusTransacao) {}

void TZUDaTEFAPIDirectPin::AbortarTransacaoEmAndamento()
{
    m_api->AbortTransaction();
}

void TZUDaTEFAPIDirectPin::InterpretarRespostaAPI()
{
    TZUDaTEFResp& r = m_facade->UltimaRespostaTEF();
    r.Clear();
    r.Conteudo().GravaInformacao(899, 200, m_ultimaResposta);
    r.DocumentoVinculado = m_facade->RespostasTEF().IdentificadorTransacao();
    const TZUDaTEFAPIMetodo metodo = OperacaoEmAndamento();
    if (metodo == TZUDaTEFAPIMetodo::tefmtdPagamento || metodo == TZUDaTEFAPIMetodo::tefmtdCancelamento)
        r.setCNFEnviado(true);
    r.ConteudoToProperty();
    // The charge stands once the terminal approved it, so a restart that finds its sale not
    // recorded cancels it.
    if (metodo == TZUDaTEFAPIMetodo::tefmtdPagamento && r.Sucesso)
        r.setDesfecho(TZUDaTEFResp::kDesfechoConfirmada);
}

} // namespace kiv::payments::tef::directpin
