/*
 * Registers, changes, writes off and queries titles over Santander's REST API with a
 * client-credentials token. DefinirURL and GerarDados choose address, method and body by
 * operation. A detail query may take up to three requests, which Enviar makes by switching
 * IndicadorPix and the status filter that DefinirURL reads. Enviar joins the replies into one JSON
 * list, so LerRetorno expects a list and finds each reply by its position. The period query of
 * settled titles stays a plain object and goes to LerListaRetorno, one page at a time.
 */
#include "TBoletoW_Santander_API.h"

#include "LeituraJson.h"
#include "TBoletoWSJson.h"
#include "finance/boleto/TZUDaBoleto.h"


namespace kiv::finance::boleto {

using platform::Decimal;
using namespace json;
using T = TZUDaTipoOcorrencia;
using payments::pix::TZUDaPIXTipoChave;

namespace {

const QString kProducao = QStringLiteral("https://trust-open.api.santander.com.br");
const QString kSandBox = QStringLiteral("https://trust-sandbox.api.santander.com.br");

QString dataISO(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
// Money and percentages travel as text with a point and two decimals: 12.345 becomes 12.35, and 2
// becomes 2.00.
std::string dinheiro(const Decimal& d) { return u8(d.toFixed(2, QLatin1Char('.'), platform::RoundingMode::HalfUp)); }

// Drops leading zeros but keeps the last character, so 000 gives 0 and 00123 gives 123; an empty
// text stays empty.
QString semZerosAEsquerda(const QString& t)
{
    QString r = t;
    while (r.size() > 1 && r.startsWith(QLatin1Char('0')))
        r.remove(0, 1);
    return r;
}

// Expects the document without punctuation, where a CPF has 11 characters and a CNPJ 14. A dotted
// CPF would be taken for a CNPJ, so callers pass the text through letrasEDigitos first.
QString tipoDocumento(const QString& doc) { return doc.size() > 11 ? QStringLiteral("CNPJ") : QStringLiteral("CPF"); }

// Translates the short code of the title's kind into the bank's word. Outer blanks and letter case
// do not matter, and an unknown code becomes OUTROS rather than an error. The table is built once,
// on the first call.
QString especie(const QString& e)
{
    static const QHash<QString, QString> tabela{
        {QStringLiteral("DM"), QStringLiteral("DUPLICATA_MERCANTIL")},   {QStringLiteral("NP"), QStringLiteral("NOTA_PROMISSORIA")},
        {QStringLiteral("NS"), QStringLiteral("DUPLICATA_SERVICO")},     {QStringLiteral("DS"), QStringLiteral("DUPLICATA_SERVICO")},
        {QStringLiteral("REC"), QStringLiteral("RECIBO")},               {QStringLiteral("RC"), QStringLiteral("RECIBO")},
        {QStringLiteral("NR"), QStringLiteral("NOTA_PROMISSORIA_RURAL")}, {QStringLiteral("AP"), QStringLiteral("APOLICE_SEGURO")},
        {QStringLiteral("BCC"), QStringLiteral("BOLETO_CARTAO_CREDITO")}, {QStringLiteral("BDA"), QStringLiteral("BOLETO_DEPOSITO_APORTE")},
        {QStringLiteral("CH"), QStringLiteral("CHEQUE")},                {QStringLiteral("ND"), QStringLiteral("NOTA_PROMISSORIA_DIRETA")},
    };
    return tabela.value(e.trimmed().toUpper(), QStringLiteral("OUTROS"));
}

// A type outside these four raises an exception, so a title with such a discount is stopped while
// its body is being built.
QString tipoDesconto(TZUDaTipoDesconto t)
{
    switch (t) {
    case TZUDaTipoDesconto::tdNaoConcederDesconto: return QStringLiteral("ISENTO");
    case TZUDaTipoDesconto::tdValorFixoAteDataInformada: return QStringLiteral("VALOR_DATA_FIXA");
    case TZUDaTipoDesconto::tdValorAntecipacaoDiaCorrido: return QStringLiteral("VALOR_DIA_CORRIDO");
    case TZUDaTipoDesconto::tdValorAntecipacaoDiaUtil: return QStringLiteral("VALOR_DIA_UTIL");
    default: throw EZUDaBoletoWSException(QStringLiteral("Modalidade de desconto não permitida"));
    }
}

// The discount object; `isento` sends every value as zero with the exempt type.
J desconto(const TZUDaTitulo& t, bool isento)
{
    J d = J::object();
    const auto valorDe = [isento](TZUDaTipoDesconto tipo, const Currency& v) {
        return isento || tipo == TZUDaTipoDesconto::tdNaoConcederDesconto ? std::string("0.00") : dinheiro(v);
    };
    // The type is sent once, with the first discount. In the exempt case tipoDesconto is not
    // called, so a type it would refuse does not stop the removal of a discount.
    if (t.DataDesconto.isValid()) {
        d["type"] = isento ? "ISENTO" : u8(tipoDesconto(t.TipoDesconto));
        d["discountOne"] = J{{"value", valorDe(t.TipoDesconto, t.ValorDesconto)}, {"limitDate", u8(dataISO(t.DataDesconto))}};
    }
    const std::string v2 = t.DataDesconto.isValid() ? valorDe(t.TipoDesconto2, t.ValorDesconto2) : std::string();
    const std::string v3 = t.DataDesconto.isValid() ? valorDe(t.TipoDesconto3, t.ValorDesconto3) : std::string();
    if (t.DataDesconto2.isValid())
        d["discountTwo"] = J{{"value", v2}, {"limitDate", u8(dataISO(t.DataDesconto2))}};
    if (t.DataDesconto3.isValid())
        d["discountThree"] = J{{"value", v3}, {"limitDate", u8(dataISO(t.DataDesconto3))}};
    return d;
}

// Maps the bank's status word to the two-digit code kept in the return record, ignoring case. An
// empty or unknown word gives 99, so the result is never an empty text.
QString codigoStatus(const QString& status)
{
    const QString s = status.toUpper();
    if (s == QLatin1String("ATIVO"))
        return QStringLiteral("02");
    if (s == QLatin1String("LIQUIDADO"))
        return QStringLiteral("06");
    if (s == QLatin1String("BAIXADO"))
        return QStringLiteral("09");
    return QStringLiteral("99");
}

// The text must match the pattern as a whole: an empty text, or a date followed by a time, gives
// an invalid date.
QDate dataS(const J& j, const char* chave) { return QDate::fromString(texto(j, chave), QStringLiteral("yyyy-MM-dd")); }

// Checks the outer brackets only, not the syntax. Enviar uses it to keep an HTML page or an empty
// answer out of the list it joins, which such text would break.
bool pareceJson(const QString& texto)
{
    const QString t = texto.trimmed();
    return (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}'))) || (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')));
}

// Gives an answer without a body a rejection of its own. The statuses in the first test must be
// the same as in the branches below: a branch for a status not listed there would write through a
// null pointer. Other statuses add nothing.
void rejeicaoSemCorpo(TZUDaBoletoRetornoWS& r, int status, const QString& mensagemBase)
{
    TZUDaBoletoRejeicao* x = nullptr;
    if (status == 400 || status == 404 || status == 503)
        x = &r.CriarRejeicaoLista();
    if (status == 400) {
        x->Codigo = QStringLiteral("400");
        x->Mensagem = mensagemBase;
    } else if (status == 404) {
        x->Codigo = QStringLiteral("404");
        x->Mensagem = QStringLiteral("NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.");
    } else if (status == 503) {
        x->Codigo = QStringLiteral("503");
        x->Mensagem = QStringLiteral("SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                                     "Tente mais tarde.");
    }
}

} // namespace

TBoletoW_Santander_API::TBoletoW_Santander_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept.clear();
    FOAuth->URL().URLProducao = kProducao;
    // Test registrations use the production host as well; CorpoInclusao marks them through the
    // environment field. Only the sandbox has a host of its own.
    FOAuth->URL().URLHomologacao = kProducao;
    FOAuth->URL().URLSandBox = kSandBox;
    FOAuth->URL().SetPathURI(QStringLiteral("/auth/oauth/v2/token"));
    FOAuth->Payload = true;
}

bool TBoletoW_Santander_API::TituloRegistrado(const TZUDaBoletoRetornoWS& r) const
{
    // The plain detail carries no barcode: the bank's number of the title shows it.
    return r.HTTPResultCode >= 200 && r.HTTPResultCode <= 299 && r.ListaRejeicao().Count() == 0
           && !r.DadosRet.TituloRet.NossoNumero.isEmpty();
}

void TBoletoW_Santander_API::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_Santander_API::GerarHeader()
{
    // Cleared first, so that building the header again does not add the same parameter twice.
    ClearHeaderParams();
    AddHeaderParam(QStringLiteral("Accept-Encoding"), QStringLiteral("gzip, deflate, compress"));
    DefinirTipoConteudo();
    FPIdentificador = QStringLiteral("X-Application-Key: ") + Boleto().Cedente().CedenteWS.ClientID;
}

void TBoletoW_Santander_API::DefinirAutorizacao() { FPAuthorization = AutorizacaoBearer(); }

void TBoletoW_Santander_API::ObterTokenOAuth(QString& AToken)
{
    FOAuth->Payload = true;
    TBoletoWSREST::ObterTokenOAuth(AToken);
}

void TBoletoW_Santander_API::MontarParamsOAuth()
{
    ConfigurarCertificadoHTTP();
    // A form: a secret with "&" or "=" stays one value.
    FParamsOAuth = FormularioCodificado({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                                         {QStringLiteral("client_id"), FOAuth->ClientID()},
                                         {QStringLiteral("client_secret"), FOAuth->ClientSecret()}});
}

// Sets the hosts and then the path for the operation. Registration, changes and write-off share
// one path and differ by method and body, while the queries add parameters or use another path. An
// operation outside the switch leaves the path as it was.
void TBoletoW_Santander_API::DefinirURL()
{
    const TZUDaWebService& ws = Boleto().Configuracoes().WebService;
    const TZUDaCedente& c = Boleto().Cedente();
    FPURL->URLProducao = kProducao + QStringLiteral("/collection_bill_management/v2");
    FPURL->URLHomologacao = FPURL->URLProducao;
    FPURL->URLSandBox = kSandBox + QStringLiteral("/collection_bill_management/v2");
    const QString slips = QStringLiteral("/workspaces/") + c.CedenteWS.KeyUser + QStringLiteral("/bank_slips");
    const bool sandbox = ws.Ambiente == TTipoAmbienteWS::tawsSandBox;
    QString nn = FTitulo ? FTitulo->GetNossoNumero() : QString();
    // The sandbox number has eight digits: 0000000123456 is first stripped to 123456 and then
    // filled up to 00123456.
    if (sandbox)
        nn = semZerosAEsquerda(nn).left(8).rightJustified(8, QLatin1Char('0'));
    switch (Operacao()) {
    case TOperacao::tpInclui:
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa: FPURL->SetPathURI(slips); break;
    case TOperacao::tpConsulta: {
        const TZUDaBoletoWSFiltroConsulta& f = ws.Filtro;
        // The list query is limited to settled titles within a payment period, so another status
        // filter or a missing date is refused before anything is sent.
        if (f.indicadorSituacao != TZUDaIndicadorSituacaoBoleto::isbBaixado)
            throw EZUDaBoletoWSException(ClassName() + QStringLiteral("Consulta e Lista apenas para situação isbBaixado(Liquidados)"));
        if (!f.dataMovimento.DataInicio.isValid() || !f.dataMovimento.DataFinal.isValid())
            throw EZUDaBoletoWSException(ClassName() + QStringLiteral("Informe a data inicial e final do MOVIMENTO"));
        TBoletoWSPares q{{QStringLiteral("_limit"), QStringLiteral("1000")}};
        // A page holds 1000 titles, so index 2 starts at 2000. Fifteen significant digits keep a
        // large offset in plain notation; with the usual six, 1000000 would come out as 1e+06.
        if (f.indiceContinuidade > 0)
            q.append({QStringLiteral("_offset"), QString::number(f.indiceContinuidade * 1000, 'g', 15)});
        q.append({QStringLiteral("paymentDateInitial"), dataISO(f.dataMovimento.DataInicio)});
        q.append({QStringLiteral("paymentDateFinal"), dataISO(f.dataMovimento.DataFinal)});
        q.append({QStringLiteral("status"), QStringLiteral("LIQUIDADO")});
        FPURL->SetPathURI(slips, q);
        break;
    }
    case TOperacao::tpConsultaDetalhe:
        // Three forms of the same lookup: the slip with its Pix data, the settlement data, and the
        // plain query by beneficiary and number. Enviar runs through them in one call by changing
        // the two settings tested here. The order of the tests matters: while IndicadorPix is set,
        // the settlement form cannot be reached.
        if (c.CedenteWS.IndicadorPix)
            FPURL->SetPathURI(QStringLiteral("/bills/") + c.Convenio + QLatin1Char('.') + semZerosAEsquerda(nn),
                              {{QStringLiteral("tipoConsulta"), sandbox ? QStringLiteral("bankslips") : QStringLiteral("bankslip")}});
        else if (ws.Filtro.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbBaixado)
            FPURL->SetPathURI(QStringLiteral("/bills/") + c.Convenio + QLatin1Char('.') + nn,
                              {{QStringLiteral("tipoConsulta"), QStringLiteral("settlement")}});
        else
            FPURL->SetPathURI(QStringLiteral("/bills"), {{QStringLiteral("beneficiaryCode"), c.Convenio}, {QStringLiteral("bankNumber"), nn}});
        break;
    default: break;
    }
}

void TBoletoW_Santander_API::GerarDados()
{
    // A list query runs without a title and needs no more than the method. With a title set, the
    // same operation falls to the default branch below and raises an exception.
    if (!FTitulo) {
        if (Operacao() == TOperacao::tpConsulta)
            FMetodoHTTP = TMetodoHTTP::htGET;
        return;
    }
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = CorpoInclusao(*FTitulo);
        break;
    case TOperacao::tpAltera:
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        FPDadosMsg = CorpoAlteracao(*FTitulo);
        break;
    case TOperacao::tpBaixa: {
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        J o;
        o["covenantCode"] = u8(Boleto().Cedente().Convenio);
        o["bankNumber"] = u8(FTitulo->NossoNumero);
        o["operation"] = "BAIXAR";
        FPDadosMsg = QString::fromStdString(o.dump());
        break;
    }
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htGET;
        FPDadosMsg.clear();
        break;
    default: throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

// Builds the registration JSON. Terms that this layout has no field for, a fine given as an amount
// or interest other than a monthly rate, raise an exception, so no partly translated title goes
// out.
QString TBoletoW_Santander_API::CorpoInclusao(TZUDaTitulo& t) const
{
    const TZUDaCedente& c = Boleto().Cedente();
    const bool teste = Boleto().Configuracoes().WebService.Ambiente == TTipoAmbienteWS::tawsHomologacao;
    const QString hoje = dataISO(QDate::currentDate());
    J o;
    // In the homologation environment the number gets a prefix, so 123 becomes TST123, and the
    // environment field says TESTE. Both hang on the same flag and have to stay in step.
    o["nsuCode"] = u8((teste ? QStringLiteral("TST") : QString()) + t.NossoNumero);
    o["environment"] = teste ? "TESTE" : "PRODUCAO";
    o["nsuDate"] = u8(hoje);
    o["covenantCode"] = u8(c.Convenio);
    o["bankNumber"] = u8(t.NossoNumero);
    o["clientNumber"] = u8(t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero);
    o["dueDate"] = u8(dataISO(t.Vencimento()));
    o["issueDate"] = u8(hoje);
    o["nominalValue"] = dinheiro(t.ValorDocumento());
    // Sent only when the write-off date lies after the due date: due on 10 March and written off
    // on 9 April gives 30.
    if (t.DataBaixa.isValid() && t.DataBaixa > t.Vencimento())
        o["writeOffQuantityDays"] = u8(QString::number(t.Vencimento().daysTo(t.DataBaixa)));
    const TZUDaSacado& s = t.Sacado;
    const QString doc = letrasEDigitos(s.CNPJCPF);
    // Missing leading zeros are put back before the hyphen is set: 1310100 becomes 01310100 and
    // then 01310-100. An empty code ends as 00000-000.
    const QString cep = SoDigitos(s.CEP).left(8).rightJustified(8, QLatin1Char('0'));
    J p;
    p["name"] = u8(s.NomeSacado.left(40));
    p["documentType"] = u8(tipoDocumento(doc));
    p["documentNumber"] = u8(doc);
    p["address"] = u8(QString(s.Logradouro + QLatin1Char(' ') + s.Numero).left(40).trimmed());
    p["neighborhood"] = u8(s.Bairro.left(30));
    p["city"] = u8(s.Cidade.left(20));
    p["state"] = u8(s.UF);
    p["zipCode"] = u8(cep.left(5) + QLatin1Char('-') + cep.right(3));
    o["payer"] = p;
    // The group is left out when the guarantor has no document number, even if a name is there.
    const QString docA = letrasEDigitos(s.SacadoAvalista.CNPJCPF);
    if (!docA.isEmpty())
        o["beneficiary"] = J{{"name", u8(s.SacadoAvalista.NomeAvalista)}, {"documentType", u8(tipoDocumento(docA))}, {"documentNumber", u8(docA)}};
    o["documentKind"] = u8(especie(t.EspecieDoc));
    // The first amount opens the group; a second or third discount goes out only along with it.
    if (t.ValorDesconto > Decimal())
        o["discount"] = desconto(t, false);
    if (!(t.PercentualMulta > 0)) {
        o["finePercentage"] = "0.00";
        o["fineQuantityDays"] = "0";
    } else {
        if (t.MultaValorFixo)
            throw EZUDaBoletoWSException(QStringLiteral("Permitido multa apenas como percentual!"));
        o["finePercentage"] = dinheiro(t.PercentualMulta);
        // Days between due date and fine date, as text: due on the 10th with a fine from the 11th
        // gives 1. Without a fine date it is 0.
        o["fineQuantityDays"] = t.DataMulta.isValid() ? u8(QString::number(std::abs(t.Vencimento().daysTo(t.DataMulta)))) : "0";
    }
    // ValorMoraJuros is sent as a percentage below, so an amount per day must not get through;
    // only the monthly rate and the exempt code pass.
    if (t.CodigoMoraJuros != TZUDaCodigoJuros::cjTaxaMensal && t.CodigoMoraJuros != TZUDaCodigoJuros::cjIsento)
        throw EZUDaBoletoWSException(QStringLiteral("Permitido apenas taxa mensal de juros"));
    o["interestPercentage"] = dinheiro(t.ValorMoraJuros);
    if (t.ValorAbatimento > Decimal())
        o["deductionValue"] = dinheiro(t.ValorAbatimento);
    if (t.DiasDeProtesto() != 0) {
        o["protestType"] = t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? "DIAS_UTEIS" : "DIAS_CORRIDOS";
        o["protestQuantityDays"] = u8(QString::number(t.DiasDeProtesto()));
    } else {
        o["protestType"] = "SEM_PROTESTO";
    }
    o["paymentType"] = "REGISTRO";
    const TZUDaPIXTipoChave chave = c.PIX.TipoChavePIX;
    // Without a key type the group is left out. Types not named in the chain are sent as EVP, so a
    // new key type needs a branch of its own.
    if (chave != TZUDaPIXTipoChave::tchNenhuma) {
        const char* tipo = chave == TZUDaPIXTipoChave::tchEmail     ? "EMAIL"
                           : chave == TZUDaPIXTipoChave::tchCPF     ? "CPF"
                           : chave == TZUDaPIXTipoChave::tchCNPJ    ? "CNPJ"
                           : chave == TZUDaPIXTipoChave::tchCelular ? "CELULAR"
                                                                    : "EVP";
        o["key"] = J{{"type", tipo}, {"dictKey", u8(c.PIX.Chave)}};
    }
    const QString txId = t.GetQrCode().txId;
    if (!txId.isEmpty())
        o["txId"] = u8(txId);
    if (!t.Mensagem.isEmpty()) {
        J m = J::array();
        for (const QString& linha : t.Mensagem)
            m.push_back(u8(linha));
        o["messages"] = m;
    }
    return QString::fromStdString(o.dump());
}

// Builds one change for the slip named by covenant and bank number. The type of the original
// occurrence picks the field or operation to send, and a type without a case adds nothing to those
// two keys. Rebate, interest and fine are taken away by sending 0.00.
QString TBoletoW_Santander_API::CorpoAlteracao(const TZUDaTitulo& t) const
{
    J o;
    o["covenantCode"] = u8(Boleto().Cedente().Convenio);
    o["bankNumber"] = u8(t.NossoNumero);
    switch (t.OcorrenciaOriginal.Tipo) {
    case T::toRemessaConcederAbatimento: o["deductionValue"] = dinheiro(t.ValorAbatimento); break;
    case T::toRemessaCancelarAbatimento: o["deductionValue"] = "0.00"; break;
    case T::toRemessaConcederDesconto:
    case T::toRemessaAlterarDesconto: o["discount"] = desconto(t, false); break;
    // Takes the discount away: the limit dates stay and the values go as 0.00. Discounts without a
    // valid date are not mentioned in the object.
    case T::toRemessaNaoConcederDesconto: o["discount"] = desconto(t, true); break;
    case T::toRemessaAlterarVencimento: o["dueDate"] = u8(dataISO(t.Vencimento())); break;
    case T::toRemessaProtestar: o["operation"] = "PROTESTAR"; break;
    case T::toRemessaSustarProtesto: o["operation"] = "BAIXAR"; break;
    case T::toRemessaCancelarInstrucaoProtesto: o["operation"] = "CANCELAR_PROTESTO"; break;
    case T::toRemessaDispensarJuros: o["interestPercentage"] = "0.00"; break;
    case T::toRemessaAlterarSeuNumero: o["clientNumber"] = u8(t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero); break;
    case T::toRemessaAlterarNumeroDiasProtesto: o["protestQuatilyDays"] = u8(QString::number(t.DiasDeProtesto())); break;
    case T::toRemessaAlterarMulta:
        if (t.PercentualMulta > 0) {
            if (t.MultaValorFixo)
                throw EZUDaBoletoWSException(QStringLiteral("Permitido multa apenas como percentual!"));
            o["finePercentage"] = dinheiro(t.PercentualMulta);
            o["FineDate"] = u8(dataISO(t.DataMulta));
        }
        break;
    case T::toRemessaDispensarMulta: o["finePercentage"] = "0.00"; break;
    default: break;
    }
    return QString::fromStdString(o.dump());
}

// Sends the request and, for a detail query, the follow-up requests whose replies belong with it.
// For a settled title with Pix these are the slip with its Pix data, the plain query and the
// settlement data, joined in that order. The result is that of the first request, or of the
// settlement request when one is made; the result of the plain follow-up is discarded.
bool TBoletoW_Santander_API::Enviar()
{
    bool r = TBoletoWSREST::Enviar();
    TZUDaWebService& ws = Boleto().Configuracoes().WebService;
    TZUDaCedenteWS& cws = Boleto().Cedente().CedenteWS;
    const TOperacao op = ws.Operacao;
    // Kept before any further request, since the follow-up calls put their answers into the same
    // FRetornoWS.
    const QString p1 = pareceJson(FRetornoWS) ? FRetornoWS.trimmed() : QString();
    QString p2, p3;
    if (cws.IndicadorPix && op == TOperacao::tpConsultaDetalhe) {
        // With the flag off and no status filter, DefinirURL takes its plain form. The flag
        // belongs to the beneficiary's settings, so it is put back on both ways out, the normal
        // one and the exception.
        cws.IndicadorPix = false;
        ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbNenhum;
        try {
            (void)TBoletoWSREST::Enviar();
        } catch (...) {
            cws.IndicadorPix = true;
            throw;
        }
        cws.IndicadorPix = true;
        // The comma is added only when something stands before it; otherwise a first answer that
        // was no JSON would leave the list starting with a comma.
        if (pareceJson(FRetornoWS))
            p2 = (p1.isEmpty() ? QString() : QStringLiteral(",")) + FRetornoWS.trimmed();
    }
    // The settlement data of a settled title; only for the detail query, where the request is a
    // read: after a registration or an instruction it would send that again.
    const QString alto = p1.toUpper();
    if (op == TOperacao::tpConsultaDetalhe && (alto.contains(QLatin1String("LIQUIDADO")) || alto.contains(QLatin1String("BAIXADO")))) {
        const bool pix = cws.IndicadorPix;
        cws.IndicadorPix = false;
        ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
        try {
            r = TBoletoWSREST::Enviar();
        } catch (...) {
            cws.IndicadorPix = pix;
            ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbNenhum;
            throw;
        }
        cws.IndicadorPix = pix;
        // Leaves the filter at isbNenhum, so that the next detail query does not start with the
        // settlement form.
        ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbNenhum;
        if (pareceJson(FRetornoWS))
            p3 = (QString(p1 + p2).isEmpty() ? QString() : QStringLiteral(",")) + FRetornoWS.trimmed();
    }
    // Only the list query keeps the bare object. For the rest, a missing answer gives an empty
    // list, which is still valid JSON for LerRetorno.
    FRetornoWS = op == TOperacao::tpConsulta ? p1 : QStringLiteral("[ ") + p1 + p2 + p3 + QStringLiteral("  ]");
    return r;
}

// Reads the joined list that Enviar made. Text that is not a list raises an exception, as that
// test stands outside the try block, while trouble in picking fields ends in false. Successful
// operations other than registration and detail query return true with just the status and the
// texts recorded.
bool TRetornoEnvio_Santander_API::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TOperacao operacao = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.JSONEnvio = FEnvWS;
    r.HTTPResultCode = HTTPResultCode;
    r.Header.Operacao = operacao;
    // This local hides the helper lista(), which LerListaRetorno calls for the page content.
    const J lista = wsjson::Ler(FRetWS);
    if (!lista.is_array())
        throw EZUDaBoletoWSException(QStringLiteral("JSON: a resposta não é uma lista"));
    r.JSON = QString::fromStdString(lista.dump());
    try {
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        // From 300 upwards the first element is taken as the error object. When the list is empty,
        // at(0) throws and the method returns false.
        if (HTTPResultCode >= 300) {
            const J& e = lista.at(0);
            if (!membro(e, "_errors").empty()) {
                r.CodRetorno = texto(e, "_errorCode");
                r.MsgRetorno = texto(e, "_message");
                for (const J& x : membro(e, "_errors")) {
                    TZUDaBoletoRejeicao& rej = r.CriarRejeicaoLista();
                    rej.Codigo = texto(x, "_code");
                    rej.Campo = texto(x, "_field");
                    rej.Mensagem = texto(x, "_message");
                }
            }
            return true;
        }
        if (operacao == TOperacao::tpInclui && (HTTPResultCode == 200 || HTTPResultCode == 201)) {
            const J& e = lista.at(0);
            id.CodBarras = texto(e, e.contains("barCode") ? "barCode" : "barcode");
            t.CodBarras = id.CodBarras;
            id.LinhaDig = texto(e, "digitableLine");
            t.LinhaDig = id.LinhaDig;
            id.NossoNum = texto(e, "bankNumber");
            t.NossoNumero = id.NossoNum;
            t.Vencimento = dataS(e, "dueDate");
            t.SeuNumero = texto(e, "clientNumber");
            // An invalid date is not copied, so the field keeps the value it had.
            if (const QDate d = dataS(e, "entryDate"); d.isValid())
                t.DataProcessamento = QDateTime(d, QTime(0, 0));
            t.DataDocumento = dataS(e, "issueDate");
            t.ValorDocumento = moeda(e, "nominalValue");
            t.EMV = texto(e, "qrCodePix");
            t.UrlPix = texto(e, "qrCodeUrl");
            t.TxId = texto(e, "txId");
            const J& p = membro(e, "payer");
            t.Sacado.CNPJCPF = texto(p, "documentNumber");
            t.Sacado.NomeSacado = texto(p, "name");
            t.Sacado.Logradouro = texto(p, "address");
            t.Sacado.Bairro = texto(p, "neighborhood");
            t.Sacado.Cidade = texto(p, "city");
            t.Sacado.UF = texto(p, "state");
            t.Sacado.CEP = texto(p, "zipCode");
            t.SacadoAvalista.CNPJCPF = texto(membro(e, "beneficiary"), "documentNumber");
            t.SacadoAvalista.NomeAvalista = texto(membro(e, "beneficiary"), "name");
            return true;
        }
        if (operacao != TOperacao::tpConsultaDetalhe || HTTPResultCode != 200)
            return true;
        const J& e = lista.at(0);
        t.NossoNumero = texto(e, "bankNumber");
        t.SeuNumero = texto(e, "clientNumber");
        t.Vencimento = dataS(e, "dueDate");
        t.DataDocumento = dataS(e, "issueDate");
        t.ValorDocumento = moeda(e, "nominalValue");
        t.EstadoTituloCobranca = texto(e, "status");
        t.CodigoEstadoTituloCobranca = codigoStatus(t.EstadoTituloCobranca);
        // The shape of the answer decides here, not the configuration. The two branches read the
        // same kind of data under different keys.
        const bool pix = e.contains("bankSlipData");
        if (pix) {
            const J& s = membro(e, "bankSlipData");
            if (const QDate d = dataS(s, "processingDate"); d.isValid())
                t.DataProcessamento = QDateTime(d, QTime(0, 0));
            t.DataRegistro = dataS(s, "entryDate");
            t.DiasDeProtesto = static_cast<int>(inteiroJ(s, "protestQuantityDays"));
            t.QtdeParcelas = static_cast<int>(inteiroJ(s, "parcelsQuantity"));
            t.QtdePagamentoParcial = static_cast<int>(inteiroJ(s, "paidParcelsQuantity"));
            t.ValorRecebido = moeda(s, "amountReceived");
            t.ValorMoraJuros = moeda(s, "interestPercentage");
            t.LinhaDig = texto(s, "digitableLine");
            t.CodBarras = texto(s, s.contains("barCode") ? "barCode" : "barcode");
            const J& p = membro(e, "payerData");
            t.Sacado.CNPJCPF = texto(p, "payerDocumentNumber");
            t.Sacado.NomeSacado = texto(p, "payerName");
            t.Sacado.Logradouro = texto(p, "payerAddress");
            t.Sacado.Bairro = texto(p, "payerNeighborhood");
            t.Sacado.Cidade = texto(p, "payerCounty");
            t.Sacado.UF = texto(p, "payerStateAbbreviation");
            t.Sacado.CEP = texto(p, "payerZipCode");
            if (e.contains("qrCodeData"))
                t.EMV = texto(membro(e, "qrCodeData"), "qrCode");
        } else {
            const J& itens = membro(e, "_content");
            // The plain query's answer holds a list of matches, of which the first is used; a
            // reply without that list is read as the title itself.
            const J& conteudo = itens.is_array() && !itens.empty() ? itens.at(0) : e;
            // Both numbers are taken from the chosen object without a test; the fields after them
            // only fill what the top level left empty.
            t.NossoNumero = texto(conteudo, "bankNumber");
            t.SeuNumero = texto(conteudo, "clientNumber");
            if (!t.Vencimento.isValid())
                t.Vencimento = dataS(conteudo, "dueDate");
            if (!t.DataDocumento.isValid())
                t.DataDocumento = dataS(conteudo, "issueDate");
            if (t.ValorDocumento.isZero())
                t.ValorDocumento = moeda(conteudo, "nominalValue");
            if (t.EstadoTituloCobranca.isEmpty()) {
                t.EstadoTituloCobranca = texto(conteudo, "status");
                t.CodigoEstadoTituloCobranca = codigoStatus(t.EstadoTituloCobranca);
            }
            if (t.ValorDesconto.isZero())
                t.ValorDesconto = moeda(conteudo, "discountValue");
            if (t.ValorPago.isZero())
                t.ValorPago = moeda(conteudo, "paidValue");
            if (t.ValorMoraJuros.isZero())
                t.ValorMoraJuros = moeda(conteudo, "interestValue");
            if (t.ValorAbatimento.isZero())
                t.ValorAbatimento = moeda(conteudo, "deductionValue");
        }
        const std::size_t n = lista.size();
        // Finds the settlement reply by position. In the Pix form a list of three holds it at
        // index 2 and a list of two is read at index 1; in the plain form a list of two holds it
        // at index 1 and a single reply is searched itself. A Pix list of one has no index 1, so
        // at() throws and the result is false.
        const J& liquidacao = pix ? lista.at(n > 2 ? 2 : 1) : lista.at(n > 1 ? 1 : 0);
        const J& s = membro(liquidacao, "settlementData");
        // Settlement dates fill gaps only, but the amounts replace earlier ones: for a Pix slip,
        // ValorMoraJuros held the interest percentage until here and now gets the interest amount.
        if (s.is_array() && !s.empty()) {
            const J& x = s.at(0);
            if (!t.DataCredito.isValid())
                t.DataCredito = dataS(x, "settlementCreditDate");
            if (!t.DataMovimento.isValid())
                t.DataMovimento = dataS(x, "settlementDate");
            if (!t.DataBaixa.isValid())
                t.DataBaixa = dataS(x, "settlementDate");
            t.ValorPago = moeda(x, "settlementCreditedValue");
            if (t.CodigoEstadoTituloCobranca.isEmpty())
                t.CodigoEstadoTituloCobranca = codigoStatus(texto(x, "status"));
            if (t.EstadoTituloCobranca.isEmpty())
                t.EstadoTituloCobranca = texto(x, "status");
            t.ValorTarifa = moeda(x, "settlementDutyValue");
            t.ValorDesconto = moeda(x, "discountValue");
            t.ValorMoraJuros = moeda(x, "interestValue");
            t.ValorAbatimento = moeda(x, "deductionValue");
        }
        const J& w = membro(liquidacao, "writeOffData");
        // Runs after the settlement block and fills only what is still empty, so settlement
        // figures win when both groups are present.
        if (w.is_array() && !w.empty()) {
            const J& x = w.at(0);
            if (!t.DataBaixa.isValid())
                t.DataBaixa = dataS(x, "writeOffDate");
            if (t.ValorPago.isZero())
                t.ValorPago = moeda(x, "writeOffValue");
            // A slip paid by Pix can come back as written off; the description reveals the
            // payment, and the status text becomes LIQUIDADO.
            if (t.EstadoTituloCobranca == QLatin1String("BAIXADO") && texto(x, "writeOffDescription") == QLatin1String("BAIXA DE PAGAMENTO VIA PIX"))
                t.EstadoTituloCobranca = QStringLiteral("LIQUIDADO");
            if (t.CodigoEstadoTituloCobranca.isEmpty())
                t.CodigoEstadoTituloCobranca = codigoStatus(t.EstadoTituloCobranca);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Reads one page of settled titles into one record per title. The first record is created before
// reading, because it also holds the rejections and the paging data, and an empty page still
// returns it.
bool TRetornoEnvio_Santander_API::LerListaRetorno()
{
    TZUDaBoletoRetornoWS* r = &FZUDaBoleto.CriarRetornoWebNaLista();
    r->HTTPResultCode = HTTPResultCode;
    r->JSONEnvio = FEnvWS;
    if (FRetWS.isEmpty()) {
        // Statuses outside the helper's three add no rejection, so an empty answer with 200
        // returns true and an empty rejection list.
        rejeicaoSemCorpo(*r, HTTPResultCode, Msg);
        return true;
    }
    try {
        const J j = wsjson::Ler(FRetWS);
        r->JSON = QString::fromStdString(j.dump());
        if ((HTTPResultCode == 400 || HTTPResultCode == 410) && membro(j, "_errors").is_array()) {
            for (const J& x : membro(j, "_errors")) {
                TZUDaBoletoRejeicao& rej = r->CriarRejeicaoLista();
                rej.Codigo = texto(x, "_code");
                rej.Versao = texto(x, "_field");
                rej.Mensagem = texto(x, "_message");
                rej.Ocorrencia = texto(x, "_field");
            }
        }
        // These statuses give their text under a key that is the status name itself, so the table
        // pairs number and key.
        const struct {
            int codigo;
            const char* chave;
        } erros[] = {{401, "Unauthorized"}, {403, "Forbidden"}, {406, "Not Acceptable"}, {500, "Internal Server Error"}};
        for (const auto& e : erros)
            if (HTTPResultCode == e.codigo) {
                TZUDaBoletoRejeicao& rej = r->CriarRejeicaoLista();
                rej.Codigo = QString::number(e.codigo);
                rej.Mensagem = texto(j, e.chave);
            }
        if (r->ListaRejeicao().Count() > 0)
            return true;
        if (!j.contains("_pageable"))
            return false;
        const J& pagina = membro(j, "_pageable");
        // Offset 0 with 1000 elements of 2500 leaves more to fetch: the next index is 1, which
        // DefinirURL turns into offset 1000. Offset 2000 with 500 elements reaches 2500, so there
        // is no further page and the index is 0.
        const bool continua = inteiroJ(pagina, "_offset") + inteiroJ(pagina, "_pageElements") < inteiroJ(pagina, "_totalElements");
        r->indicadorContinuidade = continua;
        r->proximoIndice = continua ? static_cast<int>(FZUDaBoleto.Configuracoes().WebService.Filtro.indiceContinuidade) + 1 : 0;
        bool primeiro = true;
        for (const J& e : lista(j, "_content")) {
            // The first title uses the record made above. For each later one r moves to a new
            // record, which gets the status and the sent text again but no paging data.
            if (!primeiro) {
                r = &FZUDaBoleto.CriarRetornoWebNaLista();
                r->HTTPResultCode = HTTPResultCode;
                r->JSONEnvio = FEnvWS;
            }
            primeiro = false;
            // One element without payment or payer ends the whole reading with false, not just
            // that title.
            if (!e.contains("payment") || !e.contains("payer"))
                return false;
            TZUDaBoletoIDBoleto& id = r->DadosRet.IDBoleto;
            TZUDaBoletoTituloRet& t = r->DadosRet.TituloRet;
            id.NossoNum = texto(e, "bankNumber");
            t.Contrato = texto(e, "covenantCode");
            t.CodigoEstadoTituloCobranca = codigoStatus(texto(e, "status"));
            t.EstadoTituloCobranca = texto(e, "status") + QStringLiteral(" - ") + texto(e, "statusComplement");
            id.CodBarras = texto(e, "barcode");
            id.LinhaDig = texto(e, "digitableLine");
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.SeuNumero = texto(e, "clientNumber");
            t.NossoNumero = id.NossoNum;
            t.Vencimento = dataS(e, "dueDate");
            t.DataDocumento = dataS(e, "issueDate");
            t.DataRegistro = t.DataDocumento;
            t.ValorAtual = moeda(e, "nominalValue");
            t.ValorDocumento = moeda(e, "nominalValue");
            const J& pg = membro(e, "payment");
            // The payment date serves as write-off, movement, processing and credit date at once.
            t.DataBaixa = dataS(pg, "date");
            t.DataMovimento = t.DataBaixa;
            if (t.DataBaixa.isValid())
                t.DataProcessamento = QDateTime(t.DataBaixa, QTime(0, 0));
            t.DataCredito = t.DataBaixa;
            t.ValorRecebido = moeda(pg, "paidValue");
            t.ValorPago = t.ValorRecebido;
            t.ValorMulta = moeda(pg, "fineValue");
            t.ValorMoraJuros = moeda(pg, "interestValue");
            t.ValorAbatimento = moeda(pg, "deductionValue");
            t.ValorDesconto = moeda(pg, "rebateValue");
            t.ValorIOF = moeda(pg, "iofValue");
            // A bank code that cannot be read as a number also ends the whole reading with false.
            const auto banco = inteiro(texto(pg, "bankCode"));
            if (!banco)
                return false;
            t.LiquidadoBanco = static_cast<int>(*banco);
            t.Sacado.NomeSacado = texto(membro(e, "payer"), "name");
            t.Sacado.CNPJCPF = texto(membro(e, "payer"), "documentNumber");
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto
