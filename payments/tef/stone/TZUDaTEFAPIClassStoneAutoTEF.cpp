#include "payments/tef/stone/TZUDaTEFAPIClassStoneAutoTEF.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/stone/HttpLocal.h"
#include "platform/text/Digits.h"
#include "platform/text/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

namespace kiv::payments::tef::stone {

namespace {

const QString kNaoSuportada = QStringLiteral("%1 não suportada em Stone AutoTEF Slim");

Decimal valorJson(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isDouble())
        return Decimal::fromDouble(v.toDouble(), 2);
    return Decimal::tryParse(v.toString()).value_or(Decimal());
}

QJsonValue reais(const Decimal& v)
{
    return QJsonValue(v.round(2).toDouble());
}

QStringList ajustarComprovante(QString texto, const QString& documento, const QString& serial)
{
    texto.replace(QLatin1String("\\r\\n"), QLatin1String("\n"));
    texto.replace(QLatin1String("[[NSUPARCEIRO]]"), documento);
    texto.replace(QLatin1String("[[PDVPARCEIRO]]"), serial);
    texto.remove(QLatin1Char('\r'));
    return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
}

} // namespace

void TZUDaTEFRespStoneAutoTEF::ConteudoToProperty()
{
    const QString documento = LeInformacao(899, 102).AsString();
    const QString serial = LeInformacao(899, 502).AsString();
    const QString cabecalho = LeInformacao(899, 100).AsString();
    const bool cnf = LeInformacao(899, 1).AsString().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    const QByteArray corpo = LeInformacao(899, 200).AsString().toUtf8();
    // Only the content survives a Clear: the identity fields kept with it are read back too.
    const TZUDaTEFArquivo conteudo = Conteudo();
    const QString arq = ArqBackup();
    Clear();
    setArqBackup(arq);
    setHeader(cabecalho);
    setCNFEnviado(cnf);
    Conteudo() = conteudo; // as read: setting the flag above wrote its line
    if (!documento.isEmpty())
        DocumentoVinculado = documento;
    SerialPOS = serial;
    // An answer cut short is read as far as it came whole, so that its charge can be settled later.
    const bool cortada = !LeInformacao(899, 203).AsString().isEmpty();
    const QJsonObject j = cortada ? objetoJsonAteOndeVeio(corpo) : objetoJson(corpo);
    Rede = QStringLiteral("STONE");
    Confirmar = false;
    const QJsonObject rec = j.value(QLatin1String("receipt")).toObject();
    if (j.value(QLatin1String("receipt")).isObject()) {
        // A card receipt is read only with its amount a number above zero; else it is no approval.
        const std::optional<Decimal> valor = numeroJson(rec, "amount");
        if (!valor || *valor <= Decimal())
            RecusarValor(platform::jsonText(rec.value(QLatin1String("amount"))));
        NSU = platform::jsonText(rec, "acquirerTransactionKey");
        ValorTotal = valorJson(rec, "amount");
        Trailer = platform::jsonText(rec, "arqc");
        ValorEntradaCDC = valorJson(rec, "availableBalance");
        Instituicao = platform::jsonText(rec, "brandName");
        NFCeSAT.DonoCartao = platform::jsonText(rec, "cardholderName").trimmed();
        if (!platform::jsonText(rec, "cne").trimmed().isEmpty())
            NFCeSAT.DonoCartao = platform::jsonText(rec, "cne").trimmed();
        NSU_TEF = platform::jsonText(rec, "initiatorTransactionKey");
        TipoParcelamento = platform::jsonText(rec, "installmentType").toInt();
        ParceladoPor = TipoParcelamento == 2   ? TZUDaTEFRespParceladoPor::parcLoja
                       : TipoParcelamento == 3 ? TZUDaTEFRespParceladoPor::parcADM
                                               : TZUDaTEFRespParceladoPor::parcNenhum;
        (void)AceitarParcelas(platform::jsonText(rec, "totalNumberOfPayments").toLongLong());
        setPAN(platform::jsonText(rec, "maskedPrimaryAccountNumber").trimmed());
        DataHoraTransacaoHost = dataIsoJson(platform::jsonText(rec, "transactionDateTime"));
        const int tipo = platform::jsonText(rec, "transactionType").toInt();
        Debito = tipo == 1;
        Credito = tipo == 2;
        Voucher = verdadeJson(rec, "isVoucher");
        if (Voucher)
            Debito = false;
        ImagemComprovante1aVia = ajustarComprovante(platform::jsonText(rec, "clientVia"), DocumentoVinculado, SerialPOS);
        ImagemComprovante2aVia = ajustarComprovante(platform::jsonText(rec, "merchantVia"), DocumentoVinculado, SerialPOS);
        QtdLinhasComprovante = std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size());
        ModalidadePagto = platform::jsonText(rec, "cardReadingType");
        Digitado = verdadeJson(rec, "cardNeedsPassword");
        CodigoAutorizacaoTransacao = platform::jsonText(rec, "authorisationCode");
        TextoEspecialOperador = platform::jsonText(rec, "messageDisplay");
        QStringList est;
        for (const char* k : {"merchantDocument", "merchantName", "merchantAddress", "merchantCity", "merchantZipCode"})
            est << platform::jsonText(rec, k);
        Estabelecimento = est.join(QStringLiteral(", "));
        ValorOriginal = valorJson(rec, "totalAmountReversal");
        Autenticacao = platform::jsonText(rec, "retrievalReferenceNumber");
        CodigoBandeiraPadrao = platform::jsonText(rec, "productBrandCard").trimmed();
        CodigoPSP = platform::jsonText(rec, "stoneCode");
        TipoOperacao = (Credito && QtdParcelas >= 2) ? TZUDaTEFRespTipoOperacao::opParcelado
                                                      : TZUDaTEFRespTipoOperacao::opAvista;
        NFCeSAT.CodCredenciadora = QStringLiteral("999");
        NFCeSAT.CNPJCredenciadora = QStringLiteral("16.501.555/0001-57");
        NFCeSAT.Autorizacao = NSU;
        NFCeSAT.Bandeira = CodigoBandeiraPadrao;
    }
    if (j.value(QLatin1String("card")).isObject()) {
        const QJsonObject card = j.value(QLatin1String("card")).toObject();
        ModalidadePagto = platform::jsonText(card, "brandId");
        ModalidadePagtoDescrita = platform::jsonText(card, "brandName");
        if (NFCeSAT.DonoCartao.isEmpty())
            NFCeSAT.DonoCartao = platform::jsonText(card, "cardholderName").trimmed();
        const QString exp = platform::jsonText(card, "expirationDate");
        NFCeSAT.DataExpiracao = exp.mid(5, 2) + exp.mid(2, 2);
        if (!platform::jsonText(card, "maskedPrimaryAccountNumber").trimmed().isEmpty())
            BIN = platform::jsonText(card, "maskedPrimaryAccountNumber").trimmed();
        TipoTransacao = platform::jsonText(card, "type").toInt();
    }
    Sucesso = !NSU.isEmpty() || verdadeJson(j, "wasSuccessfull");
    EndToEndID = platform::jsonText(j, "endTwoEndIdentification").trimmed();
    if (NSU.isEmpty())
        NSU = platform::jsonText(j, "transactionId");
    for (const char* k : {"code", "reason", "responseCode", "ResponseCode"})
        if (StatusTransacao.isEmpty())
            StatusTransacao = platform::jsonText(j, k);
    if (!Sucesso) {
        if (StatusTransacao == QLatin1String("N013"))
            TextoEspecialOperador = QStringLiteral("Operação Cancelada pelo Operador");
        else if (StatusTransacao == QLatin1String("N404"))
            TextoEspecialOperador =
                QStringLiteral("Verifique se o Pinpad está bem conectado e se a porta indicada está correta %1.")
                    .arg(LeInformacao(899, 201).AsString());
        for (const char* k : {"displayMessage", "messageDisplay", "responseReason", "ResponseReason"})
            if (TextoEspecialOperador.isEmpty())
                TextoEspecialOperador = platform::jsonText(j, k).trimmed();
    }
    if (Sucesso && Header() == QLatin1String("CRT")) {
        Finalizacao = BIN;
        Rede = Credito ? QStringLiteral("Credit") : Debito ? QStringLiteral("Debit") : QStringLiteral("Undefined");
    }
}

TZUDaTEFAPIClassStoneAutoTEF::TZUDaTEFAPIClassStoneAutoTEF(TZUDaTEFAPI* owner)
    : TZUDaTEFAPIClass(owner), m_facade(owner)
{
    Aguardar = [](int ms) { QThread::msleep(ulong(ms)); };
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespStoneAutoTEF>(); });
}

void TZUDaTEFAPIClassStoneAutoTEF::limparHttp()
{
    m_enviado = false;
    m_status = 0;
    m_resposta.clear();
    m_erroTransporte.clear();
}

void TZUDaTEFAPIClassStoneAutoTEF::transmitirHttp(const QByteArray& metodo, const QString& caminho,
                                                  const QJsonObject* corpo)
{
    limparHttp();
    m_enviado = true;
    m_cobranca = caminho == QLatin1String("api/Pay") || caminho == QLatin1String("api/Pix/Pay");
    const QString url = facade().DadosTerminal.EnderecoServidor + caminho;
    const QByteArray dados = corpo ? QString::fromUtf8(QJsonDocument(*corpo).toJson(QJsonDocument::Compact)).toLatin1()
                                   : QByteArray();
    facade().GravarLog(QStringLiteral("TransmitirHttp( ") + QString::fromLatin1(metodo) + QStringLiteral(", ") + url
                       + QStringLiteral(", ") + QString::fromUtf8(protegerJson(dados)) + QStringLiteral(" )"));
    QList<QPair<QByteArray, QByteArray>> cab;
    if (corpo)
        cab.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    RespostaHttpLocal r;
    try {
        r = transmitirHttpLocal(metodo, url, dados, cab, TimeOut, facade().CertificadoServidor);
    } catch (...) {
        facade().GravarLog(QStringLiteral("  ResultCode: 0, Response: "));
        throw;
    }
    m_status = r.status;
    m_resposta = r.corpo;
    m_erroTransporte = r.erro;
    facade().GravarLog(QStringLiteral("  ResultCode: ") + QString::number(m_status) + QStringLiteral(", Response: ")
                       + QString::fromUtf8(protegerJson(m_resposta)));
    if (!r.erro.isEmpty())
        facade().GravarLog(QStringLiteral("  Erro: ") + r.erro);
}

void TZUDaTEFAPIClassStoneAutoTEF::tratarErroHttp()
{
    const QJsonObject j = objetoJson(m_resposta);
    QString msg = platform::jsonText(j, "Message");
    if (msg.isEmpty()) {
        QString motivo = platform::jsonText(j, "responseReason");
        if (motivo.isEmpty())
            motivo = platform::jsonText(j, "ResponseReason");
        QString codigo = platform::jsonText(j, "responseCode");
        if (codigo.isEmpty())
            codigo = platform::jsonText(j, "ResponseCode");
        msg = codigo.isEmpty() ? motivo : codigo + QStringLiteral(" - ") + motivo;
    }
    if (msg.isEmpty()) {
        QString erros;
        if (j.value(QLatin1String("errors")).isObject())
            erros = platform::jsonText(j, "errors") + QStringLiteral("\r\n");
        msg = QString(platform::jsonText(j, "title") + QStringLiteral("\r\n") + erros).trimmed();
    }
    int codigo = platform::jsonText(j, "StatusCode").toInt();
    if (codigo == 0)
        codigo = platform::jsonText(j, "Status").toInt();
    if (codigo == 0)
        codigo = m_status;
    const QString texto = (msg.isEmpty() ? QString::fromUtf8(protegerJson(m_resposta)) + QStringLiteral("\r\n")
                                         : msg + QStringLiteral(", "))
                          + QStringLiteral("StatusCode: %1").arg(codigo);
    facade().DoException(texto);
    throw EZUDaTEFAPIErro(texto); // DoException ignores an empty text; this one never is
}

void TZUDaTEFAPIClassStoneAutoTEF::naoSuportada(const QString& nome)
{
    facade().DoException(kNaoSuportada.arg(nome));
}

void TZUDaTEFAPIClassStoneAutoTEF::InterpretarRespostaAPI()
{
    TZUDaTEFResp& r = facade().UltimaRespostaTEF();
    r.Clear();
    // What is kept and shown holds no full card number, expiry or typed datum.
    r.Conteudo().GravaInformacao(899, 200, QString::fromUtf8(protegerJson(m_resposta)));
    r.DocumentoVinculado = facade().RespostasTEF().IdentificadorTransacao();
    r.SerialPOS = facade().DadosAutomacao.NomeAplicacao() + QLatin1Char('*') + facade().DadosAutomacao.VersaoAplicacao();
    r.Conteudo().GravaInformacao(899, 102, r.DocumentoVinculado);
    r.Conteudo().GravaInformacao(899, 502, r.SerialPOS);
    r.Conteudo().GravaInformacao(899, 201, facade().DadosTerminal.PortaPinPad);
    const TZUDaTEFAPIMetodo op = OperacaoEmAndamento();
    if (op == TZUDaTEFAPIMetodo::tefmtdPagamento || op == TZUDaTEFAPIMetodo::tefmtdCancelamento) {
        // The service settles a charge by itself: it is stored as confirmed, so that a restart
        // that finds its sale missing cancels it.
        r.setCNFEnviado(true);
        r.setDesfecho(TZUDaTEFResp::kDesfechoConfirmada);
    }
    const bool semRespostaInteira = m_enviado && m_cobranca && !m_erroTransporte.isEmpty();
    if (semRespostaInteira)
        r.Conteudo().GravaInformacao(899, 203, m_erroTransporte.left(200));
    GravarCabecalhoResposta();
    r.ConteudoToProperty();
    // A request that went out and got no whole answer may have been approved all the same: the sale
    // does not take it, and the next start cancels it by its NSU when the answer brought one.
    if (semRespostaInteira) {
        r.Sucesso = false;
        const QString texto =
            r.NSU.isEmpty()
                ? QStringLiteral("O serviço de pagamento não respondeu por inteiro (%1): a transação pode ter sido"
                                 " aprovada, e a resposta não trouxe o NSU. Ela não entra nesta venda; confira no serviço"
                                 " antes de cobrar de novo. Ao reiniciar, o TEF avisa de novo qual transação conferir.")
                      .arg(m_erroTransporte)
                : QStringLiteral("O serviço de pagamento não respondeu por inteiro (%1): a transação NSU %2 pode ter sido"
                                 " aprovada. Ela não entra nesta venda e será cancelada no serviço ao reiniciar o TEF.")
                      .arg(m_erroTransporte, r.NSU);
        facade().DoException(texto);
    }
    // An operation refused before any request keeps its own error.
    if (m_enviado && m_status != 200 && r.TextoEspecialOperador.isEmpty())
        tratarErroHttp();
}

void TZUDaTEFAPIClassStoneAutoTEF::Autenticar()
{
    facade().GravarLog(QStringLiteral("Autenticar"));
    limparHttp();
    TZUDaTEFAPIDadosTerminal& t = facade().DadosTerminal;
    const TZUDaTEFAPIDadosAutomacao& a = facade().DadosAutomacao;
    if (t.CodTerminal.trimmed().isEmpty())
        facade().DoException(QStringLiteral("StoneCode deve ser informado em \"DadosTerminal.CodTerminal\""));
    if (t.PortaPinPad.trimmed().isEmpty())
        facade().DoException(QStringLiteral("Porta do PinPad deve ser informada em \"DadosTerminal.PortaPinPad\""));
    if (a.NomeAplicacao().isEmpty())
        facade().DoException(QStringLiteral("Nome da Aplicação deve ser informado em \"DadosAutomacao.NomeAplicacao\""));
    if (a.VersaoAplicacao().isEmpty())
        facade().DoException(
            QStringLiteral("Versão da Aplicação deve ser informado em \"DadosAutomacao.VersaoAplicacao\""));
    QString base = t.EnderecoServidor.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("http://localhost:8000/");
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    t.EnderecoServidor = base;
    QJsonObject corpo;
    corpo.insert(QStringLiteral("StoneCode"), t.CodTerminal);
    corpo.insert(QStringLiteral("ConnectionName"), t.PortaPinPad);
    corpo.insert(QStringLiteral("PartnerName"), QString(a.NomeAplicacao() + QLatin1Char('*') + a.VersaoAplicacao()));
    transmitirHttp("POST", QStringLiteral("api/Activate"), &corpo);
    if (m_status != 200)
        tratarErroHttp();
    const QJsonObject j = objetoJson(m_resposta);
    m_started = dataIsoJson(platform::jsonText(j, "Started"));
    m_hasBankStone = verdadeJson(j, "hasBankStone");
    m_hasPixKey = verdadeJson(j, "hasPixKey");
}

bool TZUDaTEFAPIClassStoneAutoTEF::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                                    const TZUDaTEFTiposCartao& cartoesAceitos,
                                                    TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                                    const QDateTime&, const QString& dadosAdicionais)
{
    if (modalidade == TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual) {
        EnviarPix(valorPagto, 0);
        if (m_status != 200)
            return false;
        return AguardarPagamentoPIX(m_resposta);
    }
    limparHttp();
    if (modalidade != TZUDaTEFModalidadePagamento::tefmpCartao)
        naoSuportada(nomeEnum(modalidade));
    VerificarPresencaPinPad();
    TZUDaTEFTiposCartao cartoes = cartoesAceitos;
    if (cartoes.isEmpty())
        cartoes.insert(TZUDaTEFTipoCartao::teftcCredito);
    const QString conta = cartoes.contains(TZUDaTEFTipoCartao::teftcCredito)  ? QStringLiteral("Credit")
                          : cartoes.contains(TZUDaTEFTipoCartao::teftcDebito) ? QStringLiteral("Debit")
                                                                              : QStringLiteral("Undefined");
    int numero = 1, tipo = 1;
    if (conta == QLatin1String("Debit")) {
        numero = 0;
        tipo = 0;
    } else if (financiamento == TZUDaTEFModalidadeFinanciamento::tefmfParceladoEmissor) {
        tipo = 3;
        numero = parcelas;
    } else if (financiamento == TZUDaTEFModalidadeFinanciamento::tefmfParceladoEstabelecimento) {
        tipo = 2;
        numero = parcelas;
    }
    QJsonObject corpo;
    if (!dadosAdicionais.trimmed().isEmpty()) {
        QJsonParseError erro{};
        const QJsonDocument d = QJsonDocument::fromJson(dadosAdicionais.toUtf8(), &erro);
        if (erro.error != QJsonParseError::NoError || !d.isObject())
            facade().DoException(QStringLiteral("Dado informado em %1 não é um JSON válido").arg(QStringLiteral("DadosAdicionais")));
        corpo = d.object();
    }
    corpo.insert(QStringLiteral("amount"), reais(valorPagto));
    if (!corpo.contains(QLatin1String("hasAlcoholicDrink")))
        corpo.insert(QStringLiteral("hasAlcoholicDrink"), false);
    corpo.insert(QStringLiteral("installment"), QJsonObject{{QStringLiteral("number"), numero}, {QStringLiteral("type"), tipo}});
    corpo.insert(QStringLiteral("accountType"), conta);
    transmitirHttp("POST", QStringLiteral("api/Pay"), &corpo);
    // A 200 whose body is not an answer approves nothing.
    bool valido = false;
    (void)objetoJson(m_resposta, &valido);
    return m_status == 200 && valido;
}

void TZUDaTEFAPIClassStoneAutoTEF::EnviarPix(const Decimal& aValor, int expiraEm)
{
    if (!m_hasPixKey || !m_hasBankStone)
        facade().DoException(QStringLiteral("Sua conta não está configurada para pagamentos com PIX"));
    limparHttp();
    VerificarPresencaPinPad();
    QJsonObject corpo{{QStringLiteral("amount"), reais(aValor)}, {QStringLiteral("expiresIn"), expiraEm == 0 ? 600 : expiraEm}};
    transmitirHttp("POST", QStringLiteral("api/Pix/Pay"), &corpo);
}

void TZUDaTEFAPIClassStoneAutoTEF::ConsultarStatusPIX(const QString& aTransactionId)
{
    QJsonObject corpo{{QStringLiteral("transactionId"), aTransactionId}};
    transmitirHttp("POST", QStringLiteral("api/Pix/Status"), &corpo);
}

void TZUDaTEFAPIClassStoneAutoTEF::CancelarPIX(const QString& aTransactionId, const Decimal& aValor)
{
    QJsonObject corpo{{QStringLiteral("transactionId"), aTransactionId}, {QStringLiteral("amount"), reais(aValor)}};
    transmitirHttp("POST", QStringLiteral("api/Pix/Cancel"), &corpo);
}

bool TZUDaTEFAPIClassStoneAutoTEF::AguardarPagamentoPIX(const QByteArray& jsonPIX)
{
    if (jsonPIX.trimmed().isEmpty())
        return false;
    const QJsonObject cobranca = objetoJson(jsonPIX);
    const QString id = platform::jsonText(cobranca, "transactionId");
    const QString qr = platform::jsonText(cobranca, "qrCodeContent");
    if (facade().QuandoExibirQRCode)
        facade().QuandoExibirQRCode(qr);
    int situacao = 0;
    bool expirado = false, cancelado = false;
    QJsonObject ultimo;
    try {
        for (int passo = 0; situacao != 1 && !expirado && !cancelado; ++passo) {
            Aguardar(passo == 0 ? 2500 : 5000);
            ConsultarStatusPIX(id);
            if (m_status == 200) {
                ultimo = objetoJson(m_resposta);
                situacao = platform::jsonText(ultimo, "statusPaymentPix").toInt();
                expirado = verdadeJson(ultimo, "isExpired");
            } else if (m_status != 0) {
                tratarErroHttp();
            } else {
                expirado = true;
            }
            if (facade().QuandoEsperarOperacao)
                facade().QuandoEsperarOperacao(TZUDaTEFAPIOperacaoAPI::opapiLeituraQRCode, cancelado);
        }
    } catch (...) {
        if (facade().QuandoExibirQRCode)
            facade().QuandoExibirQRCode(QString());
        throw;
    }
    if (facade().QuandoExibirQRCode)
        facade().QuandoExibirQRCode(QString());
    const bool pago = situacao == 1 && !expirado;
    if (pago) {
        // The status answer alone names no transaction: the paid charge is read with its id, so
        // that it reads as approved and can be cancelled later.
        if (!ultimo.contains(QLatin1String("transactionId")))
            ultimo.insert(QStringLiteral("transactionId"), id);
        if (!ultimo.contains(QLatin1String("wasSuccessfull")))
            ultimo.insert(QStringLiteral("wasSuccessfull"), true);
        m_resposta = QJsonDocument(ultimo).toJson(QJsonDocument::Compact);
    } else {
        // Expired, gone or cancelled: read as a decline with its reason, not as a failure.
        if (!ultimo.contains(QLatin1String("transactionId")))
            ultimo.insert(QStringLiteral("transactionId"), id);
        ultimo.insert(QStringLiteral("wasSuccessfull"), false);
        if (!ultimo.contains(QLatin1String("displayMessage")))
            ultimo.insert(QStringLiteral("displayMessage"), cancelado ? QStringLiteral("Operação Cancelada pelo Operador")
                                                                      : QStringLiteral("PIX expirado"));
        m_resposta = QJsonDocument(ultimo).toJson(QJsonDocument::Compact);
    }
    return pago;
}

bool TZUDaTEFAPIClassStoneAutoTEF::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    limparHttp();
    if (operacaoAdm == TZUDaTEFOperacao::tefopAdministrativo) {
        int item = -1;
        if (facade().QuandoPerguntarMenu)
            facade().QuandoPerguntarMenu(QStringLiteral("Menu Administrativo"), {QStringLiteral("Teste PinPad")}, item);
        if (item != 0)
            return false;
        operacaoAdm = TZUDaTEFOperacao::tefopTesteComunicacao;
    }
    if (operacaoAdm == TZUDaTEFOperacao::tefopTesteComunicacao) {
        VerificarPresencaPinPad();
        return true;
    }
    naoSuportada(QStringLiteral("EfetuarAdministrativa( ") + nomeEnum(operacaoAdm) + QStringLiteral(" )"));
    return false;
}

bool TZUDaTEFAPIClassStoneAutoTEF::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    if (codOperacaoAdm.isEmpty())
        return EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo);
    naoSuportada(QStringLiteral("EfetuarAdministrativa( ") + codOperacaoAdm + QStringLiteral(" )"));
    return false;
}

bool TZUDaTEFAPIClassStoneAutoTEF::CancelarTransacao(const QString& nsu, const QString&, const QDateTime&,
                                                     const Decimal& valor, const QString& codigoFinalizacao,
                                                     const QString& rede)
{
    limparHttp();
    if (nsu.size() >= 27) {
        CancelarPIX(nsu, valor);
    } else {
        QJsonObject corpo{{QStringLiteral("acquirerTransactionKey"), nsu},
                          {QStringLiteral("amount"), reais(valor)},
                          {QStringLiteral("transactionType"), rede},
                          {QStringLiteral("panMask"), codigoFinalizacao}};
        transmitirHttp("POST", QStringLiteral("api/cancel"), &corpo);
    }
    return m_status == 200;
}

void TZUDaTEFAPIClassStoneAutoTEF::ExibirMensagemPinPad(const QString& msgPinPad)
{
    const QStringList l = linhasPinPad(msgPinPad);
    QJsonObject corpo{{QStringLiteral("Message"), l.at(0).trimmed()},
                      {QStringLiteral("SecondMessage"), l.at(1).trimmed()},
                      {QStringLiteral("FormatMessage"), QStringLiteral("Center")}};
    transmitirHttp("POST", QStringLiteral("api/Pinpad/message"), &corpo);
    if (m_status != 200)
        tratarErroHttp();
}

QString TZUDaTEFAPIClassStoneAutoTEF::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int, qint16, qint16)
{
    using D = TZUDaTEFAPIDadoPinPad;
    switch (tipoDado) {
    case D::dpDDDeFone: case D::dpRedDDDeFone: case D::dpCPF: case D::dpRedCPF: case D::dpRG: case D::dpRedRG:
    case D::dp4UltDigitos: break;
    default: naoSuportada(nomeEnum(tipoDado));
    }
    transmitirHttp("GET", QStringLiteral("api/Pinpad/GetCardHolderData/") + QString::number(int(tipoDado) + 1));
    if (m_status == 200)
        return platform::jsonText(objetoJson(m_resposta), "cardHolderData").trimmed();
    if (m_status == 400)
        return {};
    tratarErroHttp();
}

int TZUDaTEFAPIClassStoneAutoTEF::MenuPinPad(const QString& titulo, const QStringList& opcoes, int)
{
    QJsonObject corpo{{QStringLiteral("Header"), titulo}, {QStringLiteral("Options"), QJsonArray::fromStringList(opcoes)}};
    transmitirHttp("POST", QStringLiteral("api/Pinpad/selection"), &corpo);
    if (m_status != 200)
        tratarErroHttp();
    bool ok = false;
    const int n = platform::jsonText(objetoJson(m_resposta), "selectedItemNumber").toInt(&ok);
    return (ok ? n : -1) + 1;
}

quint8 TZUDaTEFAPIClassStoneAutoTEF::VerificarPresencaPinPad()
{
    transmitirHttp("GET", QStringLiteral("api/Healthcheck"));
    if (m_status != 200)
        tratarErroHttp();
    QString d = platform::digitsOf(platform::jsonText(objetoJson(m_resposta), "connectionName"));
    return quint8(d.toInt());
}

} // namespace kiv::payments::tef::stone
