/*
 * Speaks to the Sicredi e-commerce service: the writer makes the key request, the address and the
 * JSON body for the current operation, and the reader turns the reply into return records.
 * DefinirAutorizacao fetches a transaction key through ObterTokenOAuth and puts it in the
 * authorization text. DefinirURL and GerarDados both switch on Operacao(), so a new operation has
 * to be added to both; either one throws for an operation it does not know. LerRetorno and
 * LerListaRetorno share the helpers for entries and refusals. A refusal that could be read still
 * returns true and is found in the rejection list.
 */
#include "TBoletoW_Sicredi_APIECOMM.h"

#include "TBoletoWSJson.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

using namespace wsjson;
using platform::Decimal;

namespace {

// Root of the key request as well as of the operations; the path set later chooses between them.
const QString kBase = QStringLiteral("https://cobrancaonline.sicredi.com.br/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto");

QString dma(const QDate& d) { return Data(d, QStringLiteral("dd/MM/yyyy")); }

// A kind missing from the table goes out as "A", the same letter as DMI, so a new kind needs its
// own row to be told apart.
QString especie(const QString& e)
{
    static const QHash<QString, QString> tabela{
        {QStringLiteral("DMI"), QStringLiteral("A")}, {QStringLiteral("DR"), QStringLiteral("B")},
        {QStringLiteral("NP"), QStringLiteral("C")},  {QStringLiteral("NR"), QStringLiteral("D")},
        {QStringLiteral("NS"), QStringLiteral("E")},  {QStringLiteral("RC"), QStringLiteral("G")},
        {QStringLiteral("LC"), QStringLiteral("H")},  {QStringLiteral("ND"), QStringLiteral("I")},
        {QStringLiteral("DSI"), QStringLiteral("J")}, {QStringLiteral("OS"), QStringLiteral("K")},
    };
    return tabela.value(e, QStringLiteral("A"));
}

// Year, month and day with "-" or "/" between them; empty, or the year 0000, is no date; any other
// text that is no date fails the reading.
QDate lerData(const QString& texto)
{
    // With one separator the split below serves both spellings: "2024-05-10T08:00:00" becomes
    // "2024/05/10T08:00:00", is cut to "2024/05/10" and gives 10 May 2024.
    QString s = texto.trimmed();
    s.replace(QLatin1Char('-'), QLatin1Char('/'));
    if (s.isEmpty() || s.startsWith(QLatin1String("0000")))
        return {};
    const QStringList p = s.left(10).split(QLatin1Char('/'));
    // toInt() gives 0 for a part that is no number, and a month or day of 0 makes the date
    // invalid, so such text ends in the exception below. The readers catch it and return false.
    const QDate d = p.size() == 3 ? QDate(p[0].toInt(), p[1].toInt(), p[2].toInt()) : QDate();
    if (!d.isValid())
        throw EZUDaBoletoWSException(QStringLiteral("Data inválida na resposta: ") + texto);
    return d;
}

// Adds one rejection to the return. The name of the offending parameter travels in Versao, so code
// that shows rejections finds it there.
void rejeicao(TZUDaBoletoRetornoWS& r, const J& o)
{
    TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = Texto(o, "codigo");
    j.Versao = Texto(o, "parametro");
    j.Mensagem = Texto(o, "mensagem");
}

// Copies one consultation entry into a return, keeping the title record and the boleto
// identification in step. The barcode and typed line are emptied first, since they are not read
// from an entry and old values must not stay beside a new number. An unreadable date throws out of
// here, leaving the fields after it unfilled.
void lerElemento(TZUDaBoletoRetornoWS& r, const J& e, bool lista)
{
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    id.CodBarras.clear();
    id.LinhaDig.clear();
    id.NossoNum = Texto(e, "nossoNumero");
    r.indicadorContinuidade = false;
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.NossoNumero = id.NossoNum;
    t.Vencimento = lerData(Texto(e, "dataVencimento"));
    t.ValorDocumento = Dinheiro(e, "valor");
    t.ValorAtual = Dinheiro(e, "valor");
    // The issue date is taken from list entries alone; a detail consultation leaves DataRegistro
    // as it was.
    if (lista)
        t.DataRegistro = lerData(Texto(e, "dataemissao"));
    const QString situacao = Texto(e, "situacao");
    t.EstadoTituloCobranca = situacao;
    t.SeuNumero = Texto(e, "seuNumero");
    // Paid value and credit date are read for these two exact texts. For another situation both
    // fields keep what they held, so the comparison must match the bank's spelling, capitals
    // included.
    if (situacao == QLatin1String("LIQUIDADO") || situacao == QLatin1String("BAIXADO POR SOLICITACAO")) {
        t.ValorPago = Dinheiro(e, "valorLiquidado");
        t.DataCredito = lerData(Texto(e, "dataliquidacao"));
    }
}

// A refusal needs both a 400 or 404 status and an object with "codigo". The object test comes
// before contains(), because consultations answer with an array.
bool recusa(int status, const J& o)
{
    return (status == 400 || status == 404) && o.is_object() && o.contains("codigo");
}

} // namespace

TBoletoW_Sicredi_APIECOMM::TBoletoW_Sicredi_APIECOMM(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
}

// The nosso número serves as the proof of registration, because lerElemento empties the barcode. A
// 2xx status alone is not enough: a rejection in the list or an empty number makes the answer
// false.
bool TBoletoW_Sicredi_APIECOMM::TituloRegistrado(const TZUDaBoletoRetornoWS& r) const
{
    return r.HTTPResultCode >= 200 && r.HTTPResultCode <= 299 && r.ListaRejeicao().Count() == 0
           && !r.DadosRet.IDBoleto.NossoNum.isEmpty();
}

// Takes the number as the bank class formats it and keeps the digits, so the inclusion, the
// instructions and the detail consultation name the title alike. Without a title the result is
// empty.
QString TBoletoW_Sicredi_APIECOMM::NossoNumeroDigitos() const
{
    return FTitulo ? Digitos(Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo)) : QString();
}

// Exchanges the ClientID for a transaction key, over the same FHTTPSend object that the class
// holds for its requests. AToken is emptied at the start, so a failure that throws leaves no old
// key in it.
void TBoletoW_Sicredi_APIECOMM::ObterTokenOAuth(QString& AToken)
{
    AToken.clear();
    const QString acesso = Boleto().Cedente().CedenteWS.ClientID.trimmed();
    if (acesso.isEmpty())
        throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Obrigatório informar o ClientID. "));
    // Handed to the log as a secret before the first DoLog below, as the ClientID goes into a
    // header of this request.
    FBoletoWS.Log().Segredo(acesso);
    TZUDaBoletoWebServiceURL url(*FDFeSSL);
    // With the same root in all three places, GetURL() gives the same address whichever
    // environment is configured.
    url.URLProducao = url.URLHomologacao = url.URLSandBox = kBase;
    url.SetPathURI(QStringLiteral("/autenticacao"));
    TBoletoWSHttp& h = *FHTTPSend;
    // The destructor clears the shared HTTP object on the normal way out and on each throw below.
    // Without it the ClientID header and the key reply would remain for the next request.
    struct Limpa {
        TBoletoWSHttp& h;
        ~Limpa() { h.Clear(); }
    } limpa{h};
    // Must come before the certificate, proxy and header settings, so that these start from an
    // emptied object.
    h.Clear();
    ConfigurarCertificadoHTTP();
    ConfigurarProxy();
    h.Timeout = FDFeSSL->TimeOut;
    h.MimeType = FPContentType;
    h.Headers << QStringLiteral("token: ") + acesso;
    const QString endereco = url.GetURL();
    DoLog(QStringLiteral("Autenticando Token... "), TNivelLog::logSimples);
    DoLog(QStringLiteral("URL: [POST] ") + endereco, TNivelLog::logSimples);
    const QString erro = ClassName() + QStringLiteral("Erro ao gerar token de Autenticação: %1");
    // A false result is reported as code 0 with the socket's text. From here on the reply is
    // judged by its body: a filled "codigo" is a refusal, and otherwise "chaveTransacao" must be
    // present.
    if (!h.HTTPMethod("POST", endereco))
        throw EZUDaBoletoWSException(erro.arg(QStringLiteral("HTTP_Code=0 Erro=") + h.SockErrorDesc));
    const J o = Ler(QString::fromUtf8(h.Resposta));
    if (!Texto(o, "codigo").isEmpty())
        throw EZUDaBoletoWSException(erro.arg(QStringLiteral("Código: -") + Texto(o, "codigo") + QLatin1Char('\r')
                                              + Texto(o, "mensagem") + QLatin1Char('\r') + QStringLiteral("Parametro: ")
                                              + Texto(o, "parametro")));
    AToken = Texto(o, "chaveTransacao");
    // No key, no send: a request with an empty key would only be refused.
    if (AToken.isEmpty())
        throw EZUDaBoletoWSException(erro.arg(QStringLiteral("HTTP_Code=%1").arg(h.ResultCode)));
    // The new key is registered as a secret before it is returned and can reach a header.
    FBoletoWS.Log().Segredo(AToken);
}

// Asks for a new key on each call. The header has the same name as in the key request, "token",
// but now carries the transaction key in place of the ClientID.
void TBoletoW_Sicredi_APIECOMM::DefinirAutorizacao()
{
    QString chave;
    ObterTokenOAuth(chave);
    FPAuthorization = QStringLiteral("token: ") + chave;
}

void TBoletoW_Sicredi_APIECOMM::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_Sicredi_APIECOMM::GerarHeader()
{
    DefinirTipoConteudo();
    if (FTitulo)
        FPKeyUser.clear();
}

void TBoletoW_Sicredi_APIECOMM::DefinirURL()
{
    FPURL->URLProducao = FPURL->URLHomologacao = kBase;
    FPURL->URLSandBox.clear();
    const TZUDaCedente& c = Boleto().Cedente();
    // These three pairs identify the beneficiary in both consultations; the bodies of the other
    // operations carry the same three fields.
    const TBoletoWSPares conta{{QStringLiteral("agencia"), c.Agencia()},
                               {QStringLiteral("posto"), c.AgenciaDigito},
                               {QStringLiteral("cedente"), c.CodigoCedente}};
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FPURL->SetPathURI(QStringLiteral("/emissao"));
        break;
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa:
        FPURL->SetPathURI(QStringLiteral("/comandoInstrucao"));
        break;
    case TOperacao::tpConsulta: {
        if (c.Agencia().isEmpty())
            throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Obrigatório informar o agenciaBeneficiario. "));
        if (c.Conta().isEmpty())
            throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Obrigatório informar o contaBeneficiario. "));
        const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
        TBoletoWSPares q = conta;
        // Appends to q by reference, so it has to be called before q is passed to SetPathURI. The
        // dates go out day first, as 10/05/2024.
        const auto periodo = [&q](const char* tipo, const TZUDaDataPeriodo& p) {
            q.append({QStringLiteral("tipoData"), QString::fromLatin1(tipo)});
            q.append({QStringLiteral("dataInicio"), p.DataInicio.toString(QStringLiteral("dd/MM/yyyy"))});
            q.append({QStringLiteral("dataFim"), p.DataFinal.toString(QStringLiteral("dd/MM/yyyy"))});
        };
        // Open titles are searched by due date or issue date, and a period counts when its start
        // date is valid. Settled titles use dataMovimento as the settlement period. Another
        // situation adds no period to the address.
        if (f.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbAberto) {
            if (f.dataVencimento.DataInicio.isValid())
                periodo("DATA_VENCIMENTO", f.dataVencimento);
            if (f.dataRegistro.DataInicio.isValid())
                periodo("DATA_EMISSAO", f.dataRegistro);
        } else if (f.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbBaixado) {
            periodo("DATA_LIQUIDACAO", f.dataMovimento);
        }
        FPURL->SetPathURI(QStringLiteral("/consulta"), q);
        break;
    }
    case TOperacao::tpConsultaDetalhe: {
        // Same path as the list consultation; the nosso número in the query narrows it to one
        // title.
        TBoletoWSPares q = conta;
        q.append({QStringLiteral("nossoNumero"), NossoNumeroDigitos()});
        FPURL->SetPathURI(QStringLiteral("/consulta"), q);
        break;
    }
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

void TBoletoW_Sicredi_APIECOMM::GerarDados()
{
    // Emptied first because the GET operations set no body and must not send the one of an earlier
    // call.
    FPDadosMsg.clear();
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = CorpoInclusao();
        break;
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = CorpoInstrucao();
        break;
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htGET;
        break;
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

// Builds the registration as one flat object, payer included. Fields behind an if are left out
// altogether when they do not apply, while the others are sent even when empty or zero. Without a
// title the body is empty.
QString TBoletoW_Sicredi_APIECOMM::CorpoInclusao() const
{
    if (!FTitulo)
        return {};
    TZUDaTitulo& t = *FTitulo;
    const TZUDaCedente& c = Boleto().Cedente();
    const TZUDaSacado& s = t.Sacado;
    J o;
    o["agencia"] = texto(c.Agencia());
    o["posto"] = texto(c.AgenciaDigito);
    o["cedente"] = texto(c.CodigoCedente);
    o["especieDocumento"] = texto(especie(t.EspecieDoc));
    o["dataVencimento"] = texto(dma(t.Vencimento()));
    o["valor"] = numero(t.ValorDocumento());
    // The three instructions are joined with spaces, trimmed and cut to 165 characters before
    // MaiusculasAZ, so a long first instruction can push the others out.
    o["mensagem"] = texto(MaiusculasAZ(
        QString(t.Instrucao1 + QLatin1Char(' ') + t.Instrucao2 + QLatin1Char(' ') + t.Instrucao3).trimmed().left(165)));
    o["descontoAntecipado"] = numero(t.ValorAbatimento);
    // Every type other than a fixed value up to a given date becomes "B", a title without discount
    // included.
    o["tipoDesconto"] = t.TipoDesconto == TZUDaTipoDesconto::tdValorFixoAteDataInformada ? "A" : "B";
    const std::tuple<const char*, const char*, Decimal, QDate> descontos[] = {
        {"valorDesconto1", "dataDesconto1", t.ValorDesconto, t.DataDesconto},
        {"valorDesconto2", "dataDesconto2", t.ValorDesconto2, t.DataDesconto2},
        {"valorDesconto3", "dataDesconto3", t.ValorDesconto3, t.DataDesconto3}};
    // The date alone decides: a valid date sends its pair even with a zero value, and a value
    // without a date is not sent.
    for (const auto& [chaveValor, chaveData, valor, data] : descontos)
        if (data.isValid()) {
            o[chaveValor] = numero(valor);
            o[chaveData] = texto(dma(data));
        }
    o["tipoJuros"] = texto(t.CodigoMora);
    o["juros"] = numero(t.ValorMoraJuros);
    if (t.PercentualMulta > 0)
        o["multas"] = numero(t.PercentualMulta);
    // Eleven characters mean a person: 000.000.000-00 leaves 11 and gives 1. Another length, an
    // empty document included, gives 2.
    o["tipoPessoa"] = LetrasEDigitos(s.CNPJCPF).size() == 11 ? 1 : 2;
    o["cpfCnpj"] = texto(LetrasEDigitos(s.CNPJCPF));
    o["nome"] = texto(s.NomeSacado);
    o["endereco"] = texto(s.Logradouro + QLatin1Char(' ') + s.Numero);
    o["cep"] = texto(Digitos(s.CEP));
    o["cidade"] = texto(s.Cidade);
    o["uf"] = texto(s.UF);
    o["telefone"] = texto(s.Fone.isEmpty() ? QStringLiteral("0") : s.Fone);
    o["email"] = texto(s.Email);
    if (!s.SacadoAvalista.CNPJCPF.isEmpty())
        o["codigoSacadorAvalista"] = "000";
    if (t.DiasDeNegativacao() > 0)
        o["numDiasNegativacaoAuto"] = t.DiasDeNegativacao();
    o["seuNumero"] = texto(t.GetNossoNumero());
    o["nossoNumero"] = texto(NossoNumeroDigitos());
    return Gravar(o);
}

// Builds the body for both /comandoInstrucao operations. The title is named by account and nosso
// número, and the instruction decides which further fields join them.
QString TBoletoW_Sicredi_APIECOMM::CorpoInstrucao() const
{
    if (!FTitulo)
        return {};
    const TZUDaTitulo& t = *FTitulo;
    const TZUDaCedente& c = Boleto().Cedente();
    J o;
    o["agencia"] = texto(c.Agencia());
    o["posto"] = texto(c.AgenciaDigito);
    o["cedente"] = texto(c.CodigoCedente);
    o["nossoNumero"] = texto(NossoNumeroDigitos());
    // The complement is a JSON value because it takes two forms: true for instructions complete in
    // themselves, or a text naming which datum ALTERACAO_OUTROS_DADOS changes.
    const auto comando = [&o](const char* instrucao, J complemento) {
        o["instrucaoComando"] = instrucao;
        o["complementoInstrucao"] = std::move(complemento);
    };
    // A write-off is recognised by the operation, so it returns before the occurrence type of the
    // title is looked at.
    if (Operacao() == TOperacao::tpBaixa) {
        comando("PEDIDO_BAIXA", true);
        return Gravar(o);
    }
    using O = TZUDaTipoOcorrencia;
    switch (t.OcorrenciaOriginal.Tipo) {
    case O::toRemessaConcederAbatimento:
        comando("CONCESSAO_ABATIMENTO", true);
        o["valor1"] = numero(t.ValorAbatimento);
        break;
    case O::toRemessaCancelarAbatimento: comando("CANCELAMENTO_ABATIMENTO_CONCEDIDO", true); break;
    case O::toRemessaConcederDesconto:
    case O::toRemessaAlterarDesconto:
        // Granting and altering a discount are the same command to the bank; the new amount
        // travels in "valor1".
        comando("ALTERACAO_OUTROS_DADOS", "DESCONTO");
        o["valor1"] = numero(t.ValorDesconto);
        break;
    case O::toRemessaAlterarVencimento:
        comando("ALTERACAO_VENCIMENTO", true);
        o["tipoVencimento"] = "DATA_ESPECIFICA";
        o["data1"] = texto(dma(t.Vencimento()));
        break;
    case O::toRemessaProtestar: comando("PEDIDO_PROTESTO", true); break;
    case O::toRemessaSustarProtesto: comando("SUSTAR_PROTESTO_MANTER_CARTEIRA", true); break;
    case O::toRemessaCancelarInstrucaoProtesto: comando("SUSTAR_PROTESTO_BAIXAR_TITULO", true); break;
    case O::toRemessaAlterarSeuNumero:
        comando("ALTERACAO_SEU_NUMERO", true);
        o["seuNumero"] = texto(t.SeuNumero);
        break;
    case O::toRemessaCobrarJurosMora:
        comando("ALTERACAO_OUTROS_DADOS", "JUROS_DIA");
        o["valor1"] = numero(t.ValorMoraJuros);
        break;
    case O::toRemessaNaoConcederDesconto:
        comando("ALTERACAO_OUTROS_DADOS", "DATA_LIMITE_CONCESSAO_DESCONTO");
        o["data1"] = texto(Data(t.DataDesconto, QStringLiteral("dd.MM.yyyy")));
        break;
    case O::toRemessaNegativacaoSemProtesto: o["indicadorNegativar"] = "S"; break;
    default: break;
    }
    return Gravar(o);
}

// ---- reader ----

bool TRetornoEnvio_Sicredi_APIECOMM::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.Header.Operacao = op;
    // An empty body counts as read. The status, the sent text and the operation are already
    // stored, so the caller can still judge by HTTPResultCode.
    if (FRetWS.isEmpty())
        return true;
    const J o = Ler(FRetWS);
    r.JSON = Gravar(o);
    if (recusa(HTTPResultCode, o))
        rejeicao(r, o);
    // Stops before the data of the title is read, since the reply is then an error object without
    // those fields.
    if (r.ListaRejeicao().Count() > 0)
        return true;
    try {
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        if (op == TOperacao::tpInclui) {
            t.CodBarras = id.CodBarras = Texto(o, "codigoBarra");
            t.LinhaDig = id.LinhaDig = Texto(o, "linhaDigitavel");
            t.NossoNumero = id.NossoNum = Texto(o, "nossoNumero");
        } else if (op == TOperacao::tpConsultaDetalhe && o.is_array() && !o.empty()) {
            lerElemento(r, o.front(), false);
        }
    } catch (const EZUDaBoletoWSException&) {
        return false;
    }
    return true;
}

bool TRetornoEnvio_Sicredi_APIECOMM::LerListaRetorno()
{
    // Created before the body is looked at, so even an empty or refused reply leaves one return
    // with the status and the sent text.
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    if (FRetWS.isEmpty())
        return true;
    primeiro.JSON = FRetWS;
    const J o = Ler(FRetWS);
    if (recusa(HTTPResultCode, o) && !Texto(o, "codigo").isEmpty())
        rejeicao(primeiro, o);
    // A reply that is no array has no entries to walk, and the first return stands alone with its
    // JSON and any rejection.
    if (primeiro.ListaRejeicao().Count() > 0 || !o.is_array())
        return true;
    try {
        // Proximo() supplies the return that each entry fills. A bad date in one entry ends the
        // loop and returns false, while the returns filled before it stay in the list.
        RetornosDaLista lista(FZUDaBoleto, primeiro);
        for (const J& e : o)
            lerElemento(lista.Proximo(), e, true);
    } catch (const EZUDaBoletoWSException&) {
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto
