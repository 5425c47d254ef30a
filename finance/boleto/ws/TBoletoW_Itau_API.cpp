/*
 * Builds requests for Itaú's boleto API and reads its replies into return records. GerarDados has
 * MontarCaminho choose the base, path and query for the operation and keep them in FBase, FCaminho
 * and FQuery; DefinirURL joins them with the environment's host, so it has to run afterwards.
 * Registration and change have separate body builders that write amounts in different formats. On
 * the reply side, LerRetorno fills one record and LerListaRetorno one per accepted element. The
 * helpers throw LeituraInvalida on data of the wrong kind, and both readers turn that into false.
 */
#include "TBoletoW_Itau_API.h"

#include "LeituraJson.h"
#include "TBoletoWSJson.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace kiv::finance::boleto {

using platform::Decimal;
using platform::RoundingMode;

namespace {

using TO = TZUDaTipoOcorrencia;
using TD = TZUDaTipoDesconto;

// Takes the place of a missing date, so that a day count still has two dates to work with and a
// required date is written as "1899-12-30" instead of empty text. It is the zero day of Delphi and
// OLE dates. Fields that may be left out are therefore guarded with isValid by their callers.
const QDate kDataZero(1899, 12, 30);

QDate efetiva(const QDate& d) { return d.isValid() ? d : kDataZero; }
QString data(const QDate& d) { return efetiva(d).toString(QStringLiteral("yyyy-MM-dd")); }
// Whole days of `a` minus `b`.
qint64 dias(const QDate& a, const QDate& b) { return efetiva(b).daysTo(efetiva(a)); }

// Filled on the left to n; a longer text keeps its first n characters.
QString preencher(const QString& s, int n, QChar c = QLatin1Char('0'))
{
    // preencher("123", 7) gives "0000123", while "12345678" at length 7 gives "1234567": the end
    // is lost, not the beginning. The result has n characters in either case.
    return s.size() >= n ? s.left(n) : s.rightJustified(n, c);
}

// Amounts in a registration are whole cents in 17 digits: 10.50 becomes 1050 with 13 zeros in
// front. Rounding is half to even, so 10.125 gives 1012 cents. CorpoAlteracao does not use this
// format.
QString centavos(const Decimal& v)
{
    return preencher(QString::number((v * 100).round(0, RoundingMode::HalfEven).truncToInt64()), 17);
}
// Percentages in a registration have five implied decimals in 12 digits: 2.5 is multiplied to
// 250000 and written "000000250000".
QString taxa(const Decimal& v)
{
    return preencher(QString::number((v * 100000).round(0, RoundingMode::HalfEven).truncToInt64()), 12);
}
// The format for amounts in a change request, with a decimal point and no filling: 10.5 becomes
// "10.50".
QString duasCasas(const Decimal& v) { return v.toFixed(2, QLatin1Char('.'), RoundingMode::HalfEven); }
// The format for percentages in a change request: 2 becomes "2.00000".
QString cincoCasas(const Decimal& v) { return v.toFixed(5, QLatin1Char('.'), RoundingMode::HalfEven); }


// The digit that checks branch and account together comes first; the account's own digit is used
// only when that one is empty.
QString digitoConta(const TZUDaCedente& c)
{
    return c.DigitoVerificadorAgenciaConta.isEmpty() ? c.ContaDigito : c.DigitoVerificadorAgenciaConta;
}

// Twelve characters: branch in 4, account in 7 and one digit. Branch "123", account "4567" and
// digit "8" give "012300045678". Empty parts would silently become zeros, which is why
// MontarCaminho tests for them before calling this.
QString idBeneficiario(const TZUDaCedente& c)
{
    return preencher(c.Agencia(), 4) + preencher(c.Conta(), 7) + preencher(digitoConta(c), 1);
}

// Translates the document type's abbreviation to the bank's two-digit code. Surrounding blanks and
// letter case do not matter.
QString especie(const QString& e)
{
    static const QList<std::pair<QStringList, const char*>> tabela{
        {{"DM"}, "01"}, {{"NP"}, "02"}, {{"NS"}, "03"}, {{"ME"}, "04"}, {{"RC"}, "05"}, {{"CT"}, "09"},
        {{"DS"}, "08"}, {{"LC"}, "09"}, {{"DD"}, "15"}, {{"EC"}, "16"}, {{"FS", "PS"}, "17"},
        {{"BDP", "BP"}, "18"}, {{"CBI"}, "88"}, {{"CC"}, "89"}, {{"CCB"}, "90"}, {{"CD"}, "91"},
        {{"CH"}, "92"}, {{"CM"}, "93"}, {{"CPS"}, "94"}, {{"DMI"}, "95"}, {{"DSI"}, "96"}, {{"RA"}, "97"},
        {{"TA"}, "98"}};
    for (const auto& [nomes, codigo] : tabela)
        if (nomes.contains(e.trimmed(), Qt::CaseInsensitive))
            return QString::fromLatin1(codigo);
    // An abbreviation that is not in the table, or an empty one, goes out as "99" instead of
    // stopping the registration.
    return QStringLiteral("99");
}

// Gives the last part of the path for a change request. It must cover the same instructions as the
// switch in CorpoAlteracao: path and body are built apart, and an instruction known to only one of
// them would send a body that does not fit its address.
QString segmentoAlteracao(TO t)
{
    switch (t) {
    case TO::toRemessaConcederAbatimento:
    case TO::toRemessaCancelarAbatimento: return QStringLiteral("abatimento");
    case TO::toRemessaConcederDesconto:
    case TO::toRemessaCancelarDesconto:
    case TO::toRemessaAlterarDesconto:
    case TO::toRemessaNaoConcederDesconto: return QStringLiteral("desconto");
    case TO::toRemessaAlterarVencimento: return QStringLiteral("data_vencimento");
    case TO::toRemessaProtestar:
    case TO::toRemessaSustarProtesto:
    case TO::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("protesto");
    case TO::toRemessaAlterarSeuNumero: return QStringLiteral("seu_numero");
    case TO::toRemessaCobrarJurosMora: return QStringLiteral("juros");
    case TO::toRemessaAlterarValorTitulo:
    case TO::toRemessaAlteracaoValorNominal: return QStringLiteral("valor_nominal");
    case TO::toRemessaAlterarMulta:
    case TO::toRemessaDispensarMulta: return QStringLiteral("multa");
    case TO::toRemessaAlterarPrazoLimiteRecebimento: return QStringLiteral("data_limite_pagamento");
    // An unknown instruction gives no segment, so the path then ends in a slash.
    default: return {};
    }
}

// Builds the person and address structure shared by payer and guarantor, so both follow the same
// rules for document and address.
TBoletoWSJsonObjeto pessoa(const QString& nome, const QString& documento, const QString& logradouro, const QString& numero,
                 const QString& bairro, const QString& cidade, const QString& uf, const QString& cep)
{
    // Punctuation is removed before the length is tested; "123.456.789-09" becomes 11 characters
    // and counts as a person. Letters are kept, since a CNPJ may contain them.
    const QString doc = LetrasEDigitos(documento);
    TBoletoWSJsonObjeto tipo;
    // More than 11 characters means a company. The type also decides under which key the number is
    // sent, so the two are written together. A short or empty document is sent as a person.
    if (doc.size() > 11)
        tipo.Add(QStringLiteral("codigo_tipo_pessoa"), QStringLiteral("J"))
            .Add(QStringLiteral("numero_cadastro_nacional_pessoa_juridica"), doc);
    else
        tipo.Add(QStringLiteral("codigo_tipo_pessoa"), QStringLiteral("F"))
            .Add(QStringLiteral("numero_cadastro_pessoa_fisica"), doc);
    TBoletoWSJsonObjeto p;
    p.Add(QStringLiteral("pessoa"),
             TBoletoWSJsonObjeto().Add(QStringLiteral("nome_pessoa"), nome).Add(QStringLiteral("tipo_pessoa"), tipo));
    // Street and number share one field: "Rua A" and "10" become "Rua A 10".
    p.Add(QStringLiteral("endereco"), TBoletoWSJsonObjeto()
                                            .Add(QStringLiteral("nome_logradouro"), logradouro + QLatin1Char(' ') + numero)
                                            .Add(QStringLiteral("nome_bairro"), bairro)
                                            .Add(QStringLiteral("nome_cidade"), cidade)
                                            .Add(QStringLiteral("sigla_UF"), uf)
                                            .Add(QStringLiteral("numero_CEP"), cep));
    return p;
}

// Tells whether a discount's value is money or a percentage; all types not named here count as a
// percentage. It chooses both the key and the number format in descontoRegistro.
bool descontoEmValor(TD t)
{
    return t == TD::tdValorFixoAteDataInformada || t == TD::tdValorAntecipacaoDiaCorrido || t == TD::tdValorAntecipacaoDiaUtil;
}

// Discount codes for a registration only. CorpoAlteracao has its own list with other codes:
// tdValorAntecipacaoDiaCorrido is "03" here and "91" there, so the two cannot be merged.
QString codigoDescontoRegistro(TD t)
{
    switch (t) {
    case TD::tdNaoConcederDesconto: return QStringLiteral("00");
    case TD::tdValorFixoAteDataInformada: return QStringLiteral("01");
    case TD::tdPercentualAteDataInformada: return QStringLiteral("02");
    case TD::tdValorAntecipacaoDiaCorrido: return QStringLiteral("03");
    case TD::tdValorAntecipacaoDiaUtil: return QStringLiteral("91");
    case TD::tdPercentualSobreValorNominalDiaCorrido:
    case TD::tdPercentualSobreValorNominalDiaUtil: return QStringLiteral("90");
    case TD::tdCancelamentoDesconto: return QStringLiteral("07");
    }
    // Reached only by a value outside the listed ones. The switch has no default, so a compiler
    // can warn when a new type is not handled.
    return {};
}

// One entry of the discount list: the date, and then either an amount in cents or a percentage,
// never both.
TBoletoWSJsonObjeto descontoRegistro(const QDate& quando, TD tipo, const Decimal& valor)
{
    TBoletoWSJsonObjeto d;
    d.Add(QStringLiteral("data_desconto"), data(quando));
    if (descontoEmValor(tipo))
        d.Add(QStringLiteral("valor_desconto"), centavos(valor));
    else
        d.Add(QStringLiteral("percentual_desconto"), taxa(valor));
    return d;
}

// Marked as not returning, so a switch case can end with it without a break, and code after a call
// may count on the checked condition.
[[noreturn]] void recusar(const QString& texto) { throw EZUDaBoletoWSException(texto); }

} // namespace

// The text is compared exactly and must already be in upper case: "v2" is accepted only if the
// number is 2.
bool VersaoItauAPI(const QString& maiusculas, int numero) { return maiusculas == QLatin1String("V2") || numero == 2; }

// Always refuses. The output is emptied first, so the caller is not left with an earlier text in
// it after the exception.
void TBoletoW_Itau_VersaoAntiga::GerarRemessa(QString& AText)
{
    AText.clear();
    recusar(QStringLiteral("Versão não implementada ou descontinuada pelo banco, verifique qual utilizar."));
}

TBoletoW_Itau_API::TBoletoW_Itau_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    // The rest of the constructor sets the token request only; the API address depends on the
    // operation and is set later by DefinirURL.
    FPAccept.clear();
    // The token path differs between the environments, so it is part of each base.
    FOAuth->URL().URLProducao = QStringLiteral("https://sts.itau.com.br/api/oauth/token");
    // Homologation gets its token from the production server.
    FOAuth->URL().URLHomologacao = FOAuth->URL().URLProducao;
    FOAuth->URL().URLSandBox = QStringLiteral("https://devportal.itau.com.br/api/jwt");
    // The bases are complete addresses, so nothing may be appended to them.
    FOAuth->URL().SetPathURI(QString());
    FOAuth->setGrantType(QStringLiteral("client_credentials"));
    FOAuth->setContentType(QStringLiteral("application/x-www-form-urlencoded"));
    FOAuth->Payload = true;
}

void TBoletoW_Itau_API::MontarParamsOAuth()
{
    // The certificate is configured together with the token form, before the credentials are put
    // into it.
    ConfigurarCertificadoHTTP();
    const TZUDaCedenteWS& c = Boleto().Cedente().CedenteWS;
    // The values are encoded as a form, so a secret with "&" or "=" in it does not break into
    // further parameters.
    FParamsOAuth = FormularioCodificado({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                                         {QStringLiteral("client_id"), c.ClientID},
                                         {QStringLiteral("client_secret"), c.ClientSecret}});
}

void TBoletoW_Itau_API::DefinirAutorizacao() { FPAuthorization = AutorizacaoBearer(); }

void TBoletoW_Itau_API::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

// Rebuilds the extra headers for each request. The list is cleared before the two entries are
// added, since headers from an earlier request would otherwise pile up next to the new ones.
void TBoletoW_Itau_API::GerarHeader()
{
    DefinirTipoConteudo();
    const QString cliente = Boleto().Cedente().CedenteWS.ClientID;
    // The client id is also sent as the API key header, so a request without it is stopped here
    // instead of being refused by the bank.
    if (cliente.trimmed().isEmpty())
        recusar(ClassName() + QStringLiteral(" Obrigatório informar o ClientID. "));
    // The correlation id names one exchange: a new one per request, never a fixed value.
    ClearHeaderParams()
        .AddHeaderParam(QStringLiteral("x-itau-apikey"), cliente)
        .AddHeaderParam(QStringLiteral("x-itau-correlationID"), NovoIdRequisicao());
}

// Turns the base chosen by MontarCaminho into the address for the current environment. Four bases
// are needed because registration, PIX registration, queries and movements are served by different
// hosts in production.
void TBoletoW_Itau_API::DefinirURL()
{
    // The environment for the address comes from this setting, while CorpoInclusao takes the stage
    // of the request from the OAuth object's environment. The two have to agree.
    const bool sandbox = FDFeSSL->Ambiente == TTipoAmbienteWS::tawsSandBox;
    QString producao, sb;
    switch (FBase) {
    case Base::Cash:
        producao = QStringLiteral("https://api.itau.com.br/cash_management/v2");
        sb = QStringLiteral("https://sandbox.devportal.itau.com.br/itau-ep9-gtw-cash-management-ext-v2/v2");
        break;
    case Base::Pix:
        producao = QStringLiteral("https://secure.api.itau/pix_recebimentos_conciliacoes/v2");
        sb = QStringLiteral("https://sandbox.devportal.itau.com.br/itau-ep9-gtw-pix-recebimentos-conciliacoes-v2-ext/v2");
        break;
    case Base::Consulta:
        producao = QStringLiteral("https://secure.api.cloud.itau.com.br/boletoscash/v2");
        // In the sandbox, queries share the address of the cash management base; only in
        // production do they have a host of their own.
        sb = QStringLiteral("https://sandbox.devportal.itau.com.br/itau-ep9-gtw-cash-management-ext-v2/v2");
        break;
    case Base::Movimentos:
        producao = QStringLiteral("https://boletos.cloud.itau.com.br/boletos/v3/francesas");
        sb = QStringLiteral("https://sandbox.devportal.itau.com.br/itau-ep9-gtw-boletos-boletos-v3-ext-aws/v1/francesas");
        break;
    }
    // Homologação goes to the production hosts: the bank tells the two apart by the stage of the
    // request, not by host.
    FPURL->URLProducao = sandbox ? QString() : producao;
    FPURL->URLHomologacao = sandbox ? QString() : producao;
    FPURL->URLSandBox = sandbox ? sb : QString();
    // With no path chosen, the path already set in FPURL is left alone.
    if (!FCaminho.isEmpty())
        FPURL->SetPathURI(FCaminho, FQuery);
}

// Decides where the request goes: sets FBase, FCaminho and FQuery from the operation, the title
// and the filter, and refuses requests that lack an identifier or a date. It sends nothing and
// does not touch FPURL; DefinirURL uses the result.
void TBoletoW_Itau_API::MontarCaminho()
{
    const TZUDaCedente& c = Boleto().Cedente();
    const TOperacao op = Operacao();
    // The three fields outlive the call, so they are reset first; otherwise a query string from an
    // earlier listing would go along with the next change or write-off.
    FBase = Base::Cash;
    FCaminho.clear();
    FQuery.clear();
    if (op == TOperacao::tpInclui) {
        // With the PIX flag a registration goes to another host and resource. CorpoInclusao reads
        // the same flag for the matching layout. The path holds no identifier, so the checks on
        // branch and account below do not apply.
        const bool pix = c.CedenteWS.IndicadorPix;
        FBase = pix ? Base::Pix : Base::Cash;
        FCaminho = pix ? QStringLiteral("/boletos_pix") : QStringLiteral("/boletos");
        return;
    }
    // Other operations leave with an empty path. The ones that go on all need the beneficiary's
    // identification.
    if (op != TOperacao::tpAltera && op != TOperacao::tpBaixa && op != TOperacao::tpConsulta
        && op != TOperacao::tpConsultaDetalhe)
        return;
    // Checked one by one so that the message names the missing field. idBeneficiario would fill an
    // empty one with zeros and address another account.
    if (c.Agencia().isEmpty())
        recusar(ClassName() + QStringLiteral(" Obrigatório informar o agenciaBeneficiario. "));
    if (c.Conta().isEmpty())
        recusar(ClassName() + QStringLiteral(" Obrigatório informar o contaBeneficiario. "));
    if (digitoConta(c).isEmpty())
        recusar(ClassName() + QStringLiteral(" Obrigatório informar o DigitoVerificadorAgenciaContaBeneficiario. "));
    const QString id = idBeneficiario(c);
    const QString carteira = FTitulo ? FTitulo->Carteira : QString();
    const QString nosso = FTitulo ? FTitulo->GetNossoNumero() : QString();
    // A single boleto is addressed by beneficiary, portfolio and bank number joined without
    // separators: "012300045678", "109" and "12345678" become "01230004567810912345678".
    const QString idBoleto = id + carteira + nosso;
    if (op == TOperacao::tpAltera) {
        // The last segment names the part of the boleto to change, for example "/data_vencimento",
        // and CorpoAlteracao builds the body that belongs to it.
        FCaminho = QStringLiteral("/boletos/") + idBoleto + QLatin1Char('/')
                   + (FTitulo ? segmentoAlteracao(FTitulo->OcorrenciaOriginal.Tipo) : QString());
        return;
    }
    if (op == TOperacao::tpBaixa) {
        FCaminho = QStringLiteral("/boletos/") + idBoleto + QStringLiteral("/baixa");
        return;
    }
    // From here on only the two queries are left.
    FBase = Base::Consulta;
    FCaminho = QStringLiteral("/boletos");
    const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
    // The index is stored as a floating-point number and sent as a whole one. Without a positive
    // index the text stays empty, and the pair added at the end has no value.
    const QString pagina = f.indiceContinuidade > 0 ? QString::number(static_cast<qint64>(f.indiceContinuidade)) : QString();
    if (op == TOperacao::tpConsultaDetalhe) {
        // The three identifiers go as separate query parameters here, not joined into the path as
        // for a change or write-off.
        FQuery = {{QStringLiteral("id_beneficiario"), id},
                  {QStringLiteral("codigo_carteira"), carteira},
                  {QStringLiteral("nosso_numero"), nosso},
                  {QStringLiteral("view"), QStringLiteral("specific")}};
        return;
    }
    using S = TZUDaIndicadorSituacaoBoleto;
    switch (f.indicadorSituacao) {
    case S::isbNenhum:
        // This listing is by the day of registration and uses the start date only. An invalid date
        // has to be stopped, since data() would turn it into 1899-12-30 and search for that day.
        if (!f.dataRegistro.DataInicio.isValid())
            recusar(QStringLiteral("Para consultas isbNenhum, utilizar filtro: \r\ndataRegistro DataInicio"));
        FQuery = {{QStringLiteral("id_beneficiario"), id},
                  {QStringLiteral("data_inclusao"), data(f.dataRegistro.DataInicio)},
                  {QStringLiteral("view"), QStringLiteral("full")}};
        break;
    case S::isbAberto:
        // Open titles are refused on purpose. There is no break because recusar does not return.
        recusar(QStringLiteral("Desabilitado consulta titulos Abertos \r\nAPI banco não estava devolvendo corretamente a "
                               "consulta.\r\nVocê pode optar para utilizar a consulta antiga, use o filtro isbNenhum"));
    case S::isbBaixado:
    case S::isbCancelado: {
        // Written-off and cancelled titles share the movements query. They differ in the type of
        // movement asked here and in the statuses LerListaRetorno accepts from the reply.
        const bool baixado = f.indicadorSituacao == S::isbBaixado;
        // The movement date is required for the same reason as the registration date above; the
        // message names the filter that was used.
        if (!f.dataMovimento.DataInicio.isValid())
            recusar(QStringLiteral("Para consultas %1, utilizar filtro: \r\ndataMovimento DataInicio")
                        .arg(baixado ? QStringLiteral("isbBaixado") : QStringLiteral("isbCancelado")));
        // Movements have their own host, and the beneficiary is part of the path instead of the
        // query, so both values set above for queries are replaced.
        FBase = Base::Movimentos;
        FCaminho = QLatin1Char('/') + id + QStringLiteral("/movimentacoes");
        FQuery = {{QStringLiteral("data"), data(f.dataMovimento.DataInicio)}, {QStringLiteral("numero_carteira"), carteira}};
        // With PIX, the written-off filter asks for "baixas" of type "bolecode"; without it, for
        // "liquidacoes".
        if (baixado && c.CedenteWS.IndicadorPix)
            FQuery << qMakePair(QStringLiteral("tipo_cobranca"), QStringLiteral("bolecode"))
                   << qMakePair(QStringLiteral("tipo_movimentacao"), QStringLiteral("baixas"));
        else if (baixado)
            FQuery << qMakePair(QStringLiteral("tipo_movimentacao"), QStringLiteral("liquidacoes"));
        else
            FQuery << qMakePair(QStringLiteral("tipo_movimentacao"), QStringLiteral("baixas"));
        break;
    }
    }
    // Only list queries get here, as the other operations have returned by now. The detail query
    // has no pages.
    FQuery << qMakePair(QStringLiteral("page"), pagina);
}

// Sets path, HTTP method and body for the operation. The address itself is not built here:
// DefinirURL does that from the fields MontarCaminho leaves behind. Without a boleto there is
// nothing to build and the method returns quietly.
void TBoletoW_Itau_API::GerarDados()
{
    if (!FBoleto)
        return;
    switch (Operacao()) {
    case TOperacao::tpInclui:
        MontarCaminho();
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (FTitulo)
            FPDadosMsg = CorpoInclusao();
        break;
    case TOperacao::tpAltera:
        MontarCaminho();
        // Changes and write-offs both use PATCH; the path tells them apart.
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        if (FTitulo)
            FPDadosMsg = CorpoAlteracao();
        break;
    case TOperacao::tpBaixa:
        MontarCaminho();
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        // A write-off says everything in its path, and the body is just an empty JSON object.
        FPDadosMsg = QStringLiteral("{}");
        break;
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe:
        MontarCaminho();
        FMetodoHTTP = TMetodoHTTP::htGET;
        break;
    // Operations without a case stop here with a message, before a request with an earlier method
    // or body could be sent.
    default: recusar(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

// Builds the registration JSON. The boleto's data is the same for a plain and a PIX registration;
// only the outer structure differs and is added at the end. Amounts and percentages are written as
// filled digit strings by centavos and taxa. The method may store an interest code in the title,
// so it does more than read it.
QString TBoletoW_Itau_API::CorpoInclusao()
{
    TZUDaTitulo& t = *FTitulo;
    const TZUDaCedente& c = Boleto().Cedente();
    const bool pix = c.CedenteWS.IndicadorPix;
    const QString nosso = t.GetNossoNumero();
    // The stage tells the bank whether to register or only to check, because homologation uses the
    // production hosts. Only the production environment sends "efetivacao"; any other sends
    // "simulacao" with PIX and "validacao" without it.
    const QString etapa = FOAuth->Ambiente == TTipoAmbienteWS::tawsProducao ? QStringLiteral("efetivacao")
                          : pix                                             ? QStringLiteral("simulacao")
                                                                            : QStringLiteral("validacao");

    TBoletoWSJsonObjeto d;
    d.Add(QStringLiteral("descricao_instrumento_cobranca"), pix ? QStringLiteral("boleto_pix") : QStringLiteral("boleto"));
    d.Add(QStringLiteral("tipo_boleto"), QStringLiteral("a vista"));
    // Sent as a number: "109" becomes 109, and a portfolio that is no number becomes 0.
    d.Add(QStringLiteral("codigo_carteira"), json::inteiro(t.Carteira).value_or(0));
    d.Add(QStringLiteral("valor_total_titulo"), centavos(t.ValorDocumento()));
    d.Add(QStringLiteral("codigo_especie"), especie(t.EspecieDoc));
    d.Add(QStringLiteral("valor_abatimento"), centavos(t.ValorAbatimento));
    d.Add(QStringLiteral("data_emissao"), data(t.DataDocumento));
    // Partial payment is on if a number of payments is given or if the payment type accepts a
    // differing amount.
    const bool parcial = t.QtdePagamentoParcial > 0 || t.TipoPagamento != TTipo_Pagamento::tpNao_Aceita_Valor_Divergente;
    // A type that accepts other amounts needs a maximum number of payments. The reverse is
    // allowed: a number above zero is enough with any type.
    if (parcial && t.QtdePagamentoParcial == 0)
        recusar(ClassName() + QStringLiteral("\r\nQuando TipoPagamento aceitar pagamento parcial,\r\ninformar "
                                             "QtdePagamentoParcial maior que zero !"));
    d.Add(QStringLiteral("indicador_pagamento_parcial"), parcial);
    d.Add(QStringLiteral("quantidade_maximo_parcial"), t.QtdePagamentoParcial);
    d.Add(QStringLiteral("desconto_expresso"), QStringLiteral("False"));
    const TZUDaSacado& s = t.Sacado;
    d.Add(QStringLiteral("pagador"), pessoa(s.NomeSacado, s.CNPJCPF, s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF, s.CEP));
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // The guarantor is optional and is sent only with a name and a document of at least 11
    // characters, counted before punctuation is removed.
    if (!a.NomeAvalista.isEmpty() && a.CNPJCPF.size() >= 11)
        d.Add(QStringLiteral("sacador_avalista"),
                 pessoa(a.NomeAvalista, a.CNPJCPF, a.Logradouro, a.Numero, a.Bairro, a.Cidade, a.UF, a.CEP));

    // The API takes a list of individual boletos under one registration. Here it always has a
    // single entry, and the total and the individual amount are therefore equal.
    TBoletoWSJsonObjeto individual;
    individual.Add(QStringLiteral("numero_nosso_numero"), nosso);
    individual.Add(QStringLiteral("data_vencimento"), data(t.Vencimento()));
    individual.Add(QStringLiteral("valor_titulo"), centavos(t.ValorDocumento()));
    individual.Add(QStringLiteral("texto_uso_beneficiario"), QStringLiteral("0"));
    // Without a number of the beneficiary's own, the bank number takes its place, so the field is
    // not sent empty.
    individual.Add(QStringLiteral("texto_seu_numero"), t.SeuNumero.isEmpty() ? nosso : t.SeuNumero);
    if (t.DataLimitePagto.isValid())
        individual.Add(QStringLiteral("data_limite_pagamento"), data(t.DataLimitePagto));
    d.Add(QStringLiteral("dados_individuais_boleto"), QList<TBoletoWSJsonObjeto>{individual});

    TBoletoWSJsonObjeto multa;
    // "03" is no fine, "01" a fixed amount and "02" a percentage. A fine needs both a positive
    // value and a valid date; if either is missing, it is sent as "03". The group itself is always
    // present.
    const QString tipoMulta = t.PercentualMulta <= 0 || !t.DataMulta.isValid() ? QStringLiteral("03")
                              : t.MultaValorFixo                               ? QStringLiteral("01")
                                                                               : QStringLiteral("02");
    multa.Add(QStringLiteral("codigo_tipo_multa"), tipoMulta);
    if (t.DataMulta.isValid()) {
        // PercentualMulta holds money when the fine is fixed, so its format follows the type: 5.00
        // as a fixed fine is 500 in cents, while 2 per cent is "000000200000".
        if (tipoMulta == QLatin1String("01"))
            multa.Add(QStringLiteral("valor_multa"), centavos(t.PercentualMulta));
        else if (tipoMulta == QLatin1String("02"))
            multa.Add(QStringLiteral("percentual_multa"), taxa(t.PercentualMulta));
        // Days after the due date: due on 10 March with a fine from 11 March gives 1.
        multa.Add(QStringLiteral("quantidade_dias_multa"), dias(t.DataMulta, t.Vencimento()));
    }
    d.Add(QStringLiteral("multa"), multa);

    if (t.ValorMoraJuros > 0) {
        // A code already in the title wins. Otherwise it is derived from the kind of interest and
        // stored in the title, so a later registration or change of this title finds it filled and
        // no longer looks at CodigoMoraJuros.
        if (t.CodigoMora.isEmpty()) {
            using J = TZUDaCodigoJuros;
            switch (t.CodigoMoraJuros) {
            case J::cjValorDia: t.setCodigoMora(QStringLiteral("93")); break;
            case J::cjTaxaMensal: t.setCodigoMora(QStringLiteral("90")); break;
            case J::cjTaxaDiaria: t.setCodigoMora(QStringLiteral("91")); break;
            // A monthly amount has no code here and is refused rather than sent as another kind.
            case J::cjValorMensal:
                recusar(QStringLiteral("Não é permitido cjValorMensal na propriedade ValorMoraJuros para este Banco"));
            default: t.setCodigoMora(QStringLiteral("05")); break;
            }
        }
        TBoletoWSJsonObjeto juros;
        juros.Add(QStringLiteral("codigo_tipo_juros"), t.CodigoMora);
        juros.Add(QStringLiteral("quantidade_dias_juros"), dias(t.DataMoraJuros, t.Vencimento()));
        // Code "93" carries an amount in cents and "90", "91" and "92" a percentage. Other codes,
        // such as the "05" set above, are sent with neither.
        if (t.CodigoMora == QLatin1String("93"))
            juros.Add(QStringLiteral("valor_juros"), centavos(t.ValorMoraJuros));
        else if (QStringList{QStringLiteral("90"), QStringLiteral("91"), QStringLiteral("92")}.contains(t.CodigoMora))
            juros.Add(QStringLiteral("percentual_juros"), taxa(t.ValorMoraJuros));
        d.Add(QStringLiteral("juros"), juros);
    }

    // The first discount's date decides whether the group is sent, and its type gives the code for
    // the whole group.
    if (t.DataDesconto.isValid()) {
        TBoletoWSJsonObjeto desconto;
        desconto.Add(QStringLiteral("codigo_tipo_desconto"), codigoDescontoRegistro(t.TipoDesconto));
        QList<TBoletoWSJsonObjeto> descontos{descontoRegistro(t.DataDesconto, t.TipoDesconto, t.ValorDesconto)};
        if (t.ValorDesconto2 > 0)
            descontos << (t.DataDesconto2.isValid() ? descontoRegistro(t.DataDesconto2, t.TipoDesconto2, t.ValorDesconto2)
                                                    : TBoletoWSJsonObjeto());
        desconto.Add(QStringLiteral("descontos"), descontos);
        d.Add(QStringLiteral("desconto"), desconto);
    }

    TBoletoWSJsonObjeto divergente;
    const auto tp = t.TipoPagamento;
    // The code is the position of the value in the enumeration plus one, so position 0 gives "01".
    // Reordering or inserting values in TTipo_Pagamento would change what is sent to the bank.
    divergente.Add(QStringLiteral("codigo_tipo_autorizacao"), QStringLiteral("0%1").arg(static_cast<int>(tp) + 1));
    // The two types with a minimum go without this field. For the others, "V" stands for limits
    // given as amounts, which needs both the minimum and the maximum, and "P" for anything else.
    if (tp != TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo && tp != TTipo_Pagamento::tpSomente_Valor_Minimo)
        divergente.Add(QStringLiteral("codigo_tipo_recebimento"),
                         t.ValorMinPagamento > 0 && t.ValorMaxPagamento > 0 ? QStringLiteral("V") : QStringLiteral("P"));
    // An amount takes precedence: the minimum percentage is sent only if no minimum amount is
    // given.
    if (t.ValorMinPagamento > 0)
        divergente.Add(QStringLiteral("valor_minimo"), centavos(t.ValorMinPagamento));
    else if (t.PercentualMinPagamento > 0)
        divergente.Add(QStringLiteral("percentual_minimo"), taxa(t.PercentualMinPagamento));
    if (t.ValorMinPagamento > 0)
        divergente.Add(QStringLiteral("valor_maximo"), centavos(t.ValorMaxPagamento));
    else if (t.PercentualMaxPagamento > 0)
        divergente.Add(QStringLiteral("percentual_maximo"), taxa(t.PercentualMaxPagamento));
    d.Add(QStringLiteral("recebimento_divergente"), divergente);

    // The first instruction decides whether any are sent. With it filled, an empty second or third
    // one is just skipped.
    if (!t.Instrucao1.isEmpty()) {
        QList<TBoletoWSJsonObjeto> instrucoes;
        for (const QString& bruta : {t.Instrucao1, t.Instrucao2, t.Instrucao3}) {
            if (bruta.isEmpty())
                continue;
            // An instruction packs a code and a number of days into its first four characters:
            // "0105" is code "01" with 5 days. The code is sent as text to keep its leading zero,
            // and the number is used only for choosing the case.
            const QString instrucao = bruta.trimmed();
            const QString codigoTexto = instrucao.left(2);
            const qint64 codigo = json::inteiro(codigoTexto).value_or(0);
            // "01" alone has no days; this gives 0, and the number is then worked out from the
            // title's dates.
            const qint64 dados = json::inteiro(instrucao.mid(2, 2)).value_or(0);
            TBoletoWSJsonObjeto i;
            i.Add(QStringLiteral("codigo_instrucao_cobranca"), codigoTexto);
            QDate quando;
            int util = -1; // -1: no "dia_util"
            // Each code has its own date in the title, and three of them also say whether the days
            // are business days. Code 8 has no such setting, so `util` stays -1 and "dia_util" is
            // left out.
            switch (codigo) {
            case 1: quando = t.DataProtesto(); util = t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis; break;
            case 2: quando = t.DataNegativacao(); util = t.TipoDiasNegativacao() == TZUDaTipoDiasIntrucao::diUteis; break;
            case 7: quando = t.DataLimitePagto; util = t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis; break;
            case 8: quando = t.DataBaixa; break;
            default: break;
            }
            if (codigo == 1 || codigo == 2 || codigo == 7 || codigo == 8) {
                // Days in the instruction text come before the title's dates. "0105" gives 5
                // whatever the dates are; "01" with a due date of 10 March and a protest date of
                // 15 March also gives 5.
                const qint64 n = dados > 0 ? dados : dias(quando, t.Vencimento());
                // A zero or negative count is not sent, and without a count the kind of day has no
                // meaning, so both are left out and only the code remains.
                if (n > 0) {
                    i.Add(QStringLiteral("quantidade_dias_instrucao_cobranca"), n);
                    if (util >= 0)
                        i.Add(QStringLiteral("dia_util"), util == 1);
                }
            }
            instrucoes << i;
        }
        d.Add(QStringLiteral("instrucao_cobranca"), instrucoes);
    }
    // Protest is sent from the title's number of days, independent of the instructions above. The
    // flag is the text "True", not a JSON boolean. The next group does the same for negative
    // credit listing.
    if (t.DiasDeProtesto() > 0)
        d.Add(QStringLiteral("protesto"), TBoletoWSJsonObjeto()
                                                 .Add(QStringLiteral("protesto"), QStringLiteral("True"))
                                                 .Add(QStringLiteral("quantidade_dias_protesto"), t.DiasDeProtesto()));
    if (t.DiasDeNegativacao() > 0)
        d.Add(QStringLiteral("negativacao"), TBoletoWSJsonObjeto()
                                                    .Add(QStringLiteral("negativacao"), QStringLiteral("True"))
                                                    .Add(QStringLiteral("quantidade_dias_negativacao"), t.DiasDeNegativacao()));

    // Same identifier that the other operations put into their path or query.
    const TBoletoWSJsonObjeto beneficiario = TBoletoWSJsonObjeto().Add(QStringLiteral("id_beneficiario"), idBeneficiario(c));
    TBoletoWSJsonObjeto corpo;
    // The PIX layout has the parts at the top level and adds the key for the QR code; the plain
    // one wraps them in "data" and names the channel. lerInclusao accepts the reply in both
    // layouts.
    if (pix) {
        corpo.Add(QStringLiteral("etapa_processo_boleto"), etapa)
            .Add(QStringLiteral("beneficiario"), beneficiario)
            .Add(QStringLiteral("dado_boleto"), d)
            .Add(QStringLiteral("dados_qrcode"), TBoletoWSJsonObjeto().Add(QStringLiteral("chave"), c.PIX.Chave.trimmed()));
    } else {
        corpo.Add(QStringLiteral("data"), TBoletoWSJsonObjeto()
                                                 .Add(QStringLiteral("etapa_processo_boleto"), etapa)
                                                 .Add(QStringLiteral("codigo_canal_operacao"), QStringLiteral("API"))
                                                 .Add(QStringLiteral("beneficiario"), beneficiario)
                                                 .Add(QStringLiteral("dado_boleto"), d));
    }
    return QString::fromUtf8(corpo.toJson());
}

// Builds the body of a change from the title's instruction, with just the part being changed. The
// path segment comes from segmentoAlteracao, so a new instruction must be added in both. Amounts
// and percentages are decimal text here, "10.50" and "2.00000", not the filled digits of a
// registration. The title is only read.
QString TBoletoW_Itau_API::CorpoAlteracao()
{
    const TZUDaTitulo& t = *FTitulo;
    const TO tipo = t.OcorrenciaOriginal.Tipo;
    TBoletoWSJsonObjeto o;
    switch (tipo) {
    case TO::toRemessaConcederAbatimento:
        if (t.ValorAbatimento > 0)
            o.Add(QStringLiteral("valor_abatimento"), duasCasas(t.ValorAbatimento));
        break;
    // A rebate is cancelled by setting its amount to zero.
    case TO::toRemessaCancelarAbatimento: o.Add(QStringLiteral("valor_abatimento"), QStringLiteral("0.00")); break;
    case TO::toRemessaConcederDesconto:
    case TO::toRemessaCancelarDesconto:
    case TO::toRemessaAlterarDesconto:
    case TO::toRemessaNaoConcederDesconto: {
        TBoletoWSJsonObjeto desconto;
        // Removing a discount takes only the code "00", without a list, so this leaves the switch
        // before the checks on value and type.
        if (tipo == TO::toRemessaCancelarDesconto || tipo == TO::toRemessaNaoConcederDesconto) {
            desconto.Add(QStringLiteral("codigo_tipo_desconto"), QStringLiteral("00"));
            o.Add(QStringLiteral("desconto"), desconto);
            break;
        }
        if (t.ValorDesconto <= 0)
            recusar(QStringLiteral("Valor do desconto é obrigatório\r\n"));
        QString codigo;
        // The codes of a change request, which are not the same as in codigoDescontoRegistro.
        // Types without a code here are refused.
        switch (t.TipoDesconto) {
        case TD::tdNaoConcederDesconto: codigo = QStringLiteral("00"); break;
        case TD::tdValorFixoAteDataInformada: codigo = QStringLiteral("01"); break;
        case TD::tdPercentualAteDataInformada: codigo = QStringLiteral("02"); break;
        case TD::tdValorAntecipacaoDiaCorrido: codigo = QStringLiteral("91"); break;
        case TD::tdPercentualSobreValorNominalDiaCorrido: codigo = QStringLiteral("90"); break;
        default: recusar(QStringLiteral("TipoDesconto não é válido para este banco\r\n"));
        }
        desconto.Add(QStringLiteral("codigo_tipo_desconto"), codigo);
        if (t.TipoDesconto != TD::tdNaoConcederDesconto) {
            // Writes the value under the key that fits its kind. A type outside the four writes no
            // value, so an entry may hold days alone.
            const auto valor = [](TBoletoWSJsonObjeto& d, TD tipoDesconto, const Decimal& v) {
                if (tipoDesconto == TD::tdValorFixoAteDataInformada || tipoDesconto == TD::tdValorAntecipacaoDiaCorrido)
                    d.Add(QStringLiteral("valor_desconto"), duasCasas(v));
                else if (tipoDesconto == TD::tdPercentualAteDataInformada
                         || tipoDesconto == TD::tdPercentualSobreValorNominalDiaCorrido)
                    d.Add(QStringLiteral("percentual_desconto"), cincoCasas(v));
            };
            // The distance to the due date without a sign: with a due date of 10 March, 5 March
            // gives 5.
            const auto diasEntre = [&t](const QDate& d) { return qAbs(efetiva(t.Vencimento()).daysTo(d)); };
            QList<TBoletoWSJsonObjeto> descontos;
            if (t.DataDesconto.isValid()) {
                TBoletoWSJsonObjeto d;
                // For the first discount only the two types with a limit date send days; the ones
                // for early payment are counted by day and have no limit.
                if (t.TipoDesconto == TD::tdValorFixoAteDataInformada || t.TipoDesconto == TD::tdPercentualAteDataInformada)
                    d.Add(QStringLiteral("quantidade_dias_desconto"), diasEntre(t.DataDesconto));
                if (t.ValorDesconto <= 0)
                    recusar(QStringLiteral("Obrigatório informar o valor do desconto!"));
                valor(d, t.TipoDesconto, t.ValorDesconto);
                descontos << d;
            }
            // Second and third discount follow the same rules, so they share a loop. Each is kept
            // with its own type, as it may differ from the first, and is skipped if it has no
            // valid date.
            const std::pair<QDate, std::pair<TD, Decimal>> outros[] = {
                {t.DataDesconto2, {t.TipoDesconto2, t.ValorDesconto2}},
                {t.DataDesconto3, {t.TipoDesconto3, t.ValorDesconto3}}};
            for (const auto& [quando, tv] : outros) {
                if (!quando.isValid())
                    continue;
                TBoletoWSJsonObjeto d;
                d.Add(QStringLiteral("quantidade_dias_desconto"), diasEntre(quando));
                // An entry with a date but no positive value is still added, with its days only.
                if (tv.second > 0)
                    valor(d, tv.first, tv.second);
                descontos << d;
            }
            desconto.Add(QStringLiteral("descontos"), descontos);
        }
        o.Add(QStringLiteral("desconto"), desconto);
        break;
    }
    case TO::toRemessaAlterarVencimento: o.Add(QStringLiteral("data_vencimento"), data(t.Vencimento())); break;
    case TO::toRemessaProtestar:
        // A protest needs a positive number of days, and the request is stopped without it.
        // Halting or cancelling one, below, needs just the code.
        if (t.DiasDeProtesto() <= 0)
            recusar(QStringLiteral("DiasDeProtesto obrigatório !"));
        o.Add(QStringLiteral("protesto"), TBoletoWSJsonObjeto()
                                                 .Add(QStringLiteral("codigo_tipo_protesto"), 1)
                                                 .Add(QStringLiteral("quantidade_dias_protesto"), t.DiasDeProtesto()));
        break;
    case TO::toRemessaSustarProtesto:
        o.Add(QStringLiteral("protesto"), TBoletoWSJsonObjeto().Add(QStringLiteral("codigo_tipo_protesto"), 4));
        break;
    case TO::toRemessaCancelarInstrucaoProtesto:
        o.Add(QStringLiteral("protesto"), TBoletoWSJsonObjeto().Add(QStringLiteral("codigo_tipo_protesto"), 9));
        break;
    case TO::toRemessaAlterarSeuNumero:
        // An empty number is refused, because filling it would send ten zeros as the title's
        // identification.
        if (t.SeuNumero.isEmpty())
            recusar(QStringLiteral("Seu número é a identificação do boleto que poderá \r\n ter letras e números e "
                                   "OBRIGATÓRIAMENTE 10 posições\r\n"));
        // The field has exactly 10 places: "AB12" becomes "000000AB12", and a longer number keeps
        // its first 10 characters.
        o.Add(QStringLiteral("texto_seu_numero"), preencher(t.SeuNumero, 10));
        break;
    case TO::toRemessaCobrarJurosMora: {
        if (t.ValorMoraJuros <= 0)
            break;
        QString codigo = t.CodigoMora;
        // As in a registration, a code in the title wins. A derived one stays in the local
        // variable here, so the title is not changed, and only the two kinds of interest below are
        // accepted.
        if (codigo.isEmpty()) {
            if (t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia)
                codigo = QStringLiteral("93");
            else if (t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal)
                codigo = QStringLiteral("90");
            else
                recusar(QStringLiteral("CodigoMoraJuros permitido somente \r\n cjValorDia ou cjTaxaMensal !\r\n"));
        }
        TBoletoWSJsonObjeto juros;
        juros.Add(QStringLiteral("codigo_tipo_juros"), codigo);
        // Counted from the due date to the first day of interest: due on 10 March with interest
        // from 11 March gives 1.
        juros.Add(QStringLiteral("quantidade_dias_juros"), dias(t.DataMoraJuros, t.Vencimento()));
        // The code decides key and format: money with two decimals for "93", a percentage with
        // five for "90". Another code from the title is sent without a value.
        if (codigo == QLatin1String("93"))
            juros.Add(QStringLiteral("valor_juros"), duasCasas(t.ValorMoraJuros));
        else if (codigo == QLatin1String("90"))
            juros.Add(QStringLiteral("percentual_juros"), cincoCasas(t.ValorMoraJuros));
        o.Add(QStringLiteral("juros"), juros);
        break;
    }
    case TO::toRemessaAlterarMulta: {
        // Both are required: the value for the fine itself and the date for the number of days
        // sent with it.
        if (t.PercentualMulta <= 0 || !t.DataMulta.isValid())
            recusar(QStringLiteral("A propriedade do titulo DataMulta ou PercentualMulta não foi informada ! \r\n"));
        TBoletoWSJsonObjeto multa;
        multa.Add(QStringLiteral("codigo_tipo_multa"), t.MultaValorFixo ? QStringLiteral("01") : QStringLiteral("02"));
        if (t.MultaValorFixo)
            multa.Add(QStringLiteral("valor_multa"), duasCasas(t.PercentualMulta));
        else
            multa.Add(QStringLiteral("percentual_multa"), cincoCasas(t.PercentualMulta));
        multa.Add(QStringLiteral("quantidade_dias_multa"), dias(t.DataMulta, t.Vencimento()));
        o.Add(QStringLiteral("multa"), multa);
        break;
    }
    case TO::toRemessaDispensarMulta:
        // Dropping a fine is sent as the type "03", the same code a registration uses for no fine.
        o.Add(QStringLiteral("multa"), TBoletoWSJsonObjeto().Add(QStringLiteral("codigo_tipo_multa"), QStringLiteral("03")));
        break;
    case TO::toRemessaAlterarPrazoLimiteRecebimento:
        if (t.DataLimitePagto.isValid())
            o.Add(QStringLiteral("data_limite_pagamento"), data(t.DataLimitePagto));
        break;
    case TO::toRemessaAlterarValorTitulo:
    case TO::toRemessaAlteracaoValorNominal:
        // Both value instructions send the same field; a zero or negative value is not sent.
        if (t.ValorDocumento() > 0)
            o.Add(QStringLiteral("valor_titulo"), duasCasas(t.ValorDocumento()));
        break;
    default: break;
    }
    return QString::fromUtf8(o.toJson());
}


// ---- reader ----

namespace {

// A reply that cannot be read as the bank documents it (a member of another type, a date that
// is no date where one must be): the reading stops and the reader answers false.
struct LeituraInvalida {};

// Makes text of a simple JSON value, so fields that arrive as a number or as text can be read
// alike. A whole number has no decimals (109 gives "109") and any other gets four (10.5 gives
// "10.5000"). Objects, lists and null give empty text.
QString textoDe(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', v.toDouble() == static_cast<qint64>(v.toDouble()) ? 0 : 4);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// For optional text fields: a missing key gives empty text and never stops the reading, unlike the
// typed lookups below.
QString tx(const QJsonObject& o, const char* chave) { return textoDe(o.value(QLatin1String(chave))); }

// A member of the type asked; absent or null reads as empty, another type stops the reading.
QJsonValue membro(const QJsonObject& o, const char* chave, bool (QJsonValue::*tipo)() const)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    // Must come before the type test, which an absent member would fail; that would turn each
    // optional part of a reply into an error.
    if (v.isUndefined() || v.isNull())
        return {};
    if (!(v.*tipo)())
        throw LeituraInvalida();
    return v;
}
// An absent object comes back as an empty one, so lookups can be chained without testing each
// level. A member of another type still throws.
QJsonObject objetoDe(const QJsonObject& o, const char* chave) { return membro(o, chave, &QJsonValue::isObject).toObject(); }
QJsonArray listaDe(const QJsonObject& o, const char* chave) { return membro(o, chave, &QJsonValue::isArray).toArray(); }

qint64 numero(const QJsonObject& o, const char* chave)
{
    // Takes both 3 and "3". Text that is no number, or a missing key, gives 0.
    const QJsonValue v = o.value(QLatin1String(chave));
    return v.isDouble() ? static_cast<qint64>(v.toDouble()) : json::inteiro(v.toString()).value_or(0);
}

// "yyyy-mm-dd"; null when empty or no date.
QDate dataDe(const QString& s) { return QDate::fromString(s.trimmed().left(10), QStringLiteral("yyyy-MM-dd")); }

// "yyyy/mm/dd" with "-" taken as "/"; null when empty or of year 0000.
QDate dataBarra(const QString& s)
{
    // Lets "2024-03-05" and "2024/03/05" go through one format, since the replies use both.
    const QString t = QString(s).replace(QLatin1Char('-'), QLatin1Char('/')).trimmed();
    // A date such as "0000-00-00" means there is none and is not an error.
    if (t.isEmpty() || t.startsWith(QLatin1String("0000")))
        return {};
    return QDate::fromString(t.left(10), QStringLiteral("yyyy/MM/dd"));
}

// Date and time by position; an unreadable date part fails the reading.
QDateTime dataHora(const QString& s)
{
    // Reads one number at a fixed position. With `exigir` an unreadable part stops the whole
    // reading; without it the part counts as 0, which suits a time that is short or missing.
    const auto parte = [&s](int inicio, int tamanho, bool exigir) {
        bool ok = false;
        const int n = s.mid(inicio, tamanho).toInt(&ok);
        if (!ok && exigir)
            throw LeituraInvalida();
        return ok ? n : 0;
    };
    // In "2024-03-05T10:20:30.123" the year starts at 0, the month at 5 and the day at 8. The time
    // follows at 11, 14 and 17, with milliseconds at 20. Separators are not checked.
    const QDate d(parte(0, 4, true), parte(5, 2, true), parte(8, 2, true));
    // The parts may be numbers and still be no date, such as month 13, and that stops the reading
    // too.
    if (!d.isValid())
        throw LeituraInvalida();
    const QTime h(parte(11, 2, false), parte(14, 2, false), parte(17, 2, false), parte(20, 3, false));
    // An impossible time does not lose the date; midnight is used instead.
    return QDateTime(d, h.isValid() ? h : QTime(0, 0));
}

Decimal moeda(const QJsonValue& v)
{
    // Rounding to four decimals removes the small error of a binary number before the amount is
    // compared or added.
    if (v.isDouble())
        return Decimal::fromDouble(v.toDouble()).round(4, RoundingMode::HalfEven);
    const auto d = Decimal::tryParse(v.toString().trimmed(), QLatin1Char('.'));
    // Text that is no number gives zero, not an error, so a zero may also mean a missing field.
    return d ? d->round(4, RoundingMode::HalfEven) : Decimal();
}
Decimal moeda(const QJsonObject& o, const char* chave) { return moeda(o.value(QLatin1String(chave))); }

// For payment amounts, which are accepted with a point or a comma: "10.50" and "10,50" both give
// 10.5. The text comes from tx, so a JSON number works as well.
Decimal pagamento(const QJsonObject& o, const char* chave)
{
    const QString t = tx(o, chave).replace(QLatin1Char('.'), QLatin1Char(',')).trimmed();
    const auto d = Decimal::tryParse(t, QLatin1Char(','));
    return d ? d->round(4, RoundingMode::HalfEven) : Decimal();
}

// Maps a status to a two-digit code. The table holds both the full texts of a query and the short
// codes of a movement, so both readers can share it: "PAGO" and "L" give "06". Case is ignored,
// and an unknown status gives "99".
QString codigoSituacao(const QString& status)
{
    static const QList<std::pair<QStringList, const char*>> tabela{
        {{"EM ABERTO", "E"}, "01"},
        {{"AGUARDANDO PAGAMENTO"}, "02"},
        {{"PAGO", "PAGA", "L", "LC"}, "06"},
        {{"PAGAMENTO DEVOLVIDO"}, "08"},
        {{"BAIXADO", "B", "BA", "BAIXADA"}, "09"},
        {{"BAIXA POR TER SIDO LIQUIDADO", "BL"}, "10"},
        {{"TM"}, "29"},
        {{"BC"}, "32"},
        {{"TS"}, "34"}};
    const QString u = status.toUpper();
    for (const auto& [textos, codigo] : tabela)
        if (textos.contains(u))
            return QString::fromLatin1(codigo);
    return QStringLiteral("99");
}

// The text for a movement's short code. The comparison is exact and the caller passes upper case;
// an unknown code gives empty text.
QString descricaoMovimento(const QString& codigo)
{
    static const QList<std::pair<const char*, const char*>> tabela{
        {"L", "Liquidado"},
        {"LC", "Liquidado em Cartório"},
        {"B", "Baixado"},
        {"E", "Entrada. Titulo Registrado"},
        {"EA", "Entrada por acerto.Alterado p desconto garantia"},
        {"BA", "Baixa Para Acerto"},
        {"BC", "Baixa por ter sido protestado"},
        {"BL", "Liquidado Bolecode"},
        {"TM", "Tarifa Manutenção Titulo Vencido"},
        {"TS", "Tarifa Sustação Protesto"}};
    for (const auto& [c, d] : tabela)
        if (codigo == QLatin1String(c))
            return QString::fromUtf8(d);
    return {};
}

// Adds a rejection to the record and returns it, so that a caller can fill in the fields not set
// here. The readers look at the count of rejections to decide whether to go on.
TZUDaBoletoRejeicao& rejeitar(TZUDaBoletoRetornoWS& r, const QString& codigo, const QString& mensagem)
{
    TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = codigo;
    j.Mensagem = mensagem;
    return j;
}

// An empty result is reported as a rejection with code "00". A record with a rejection therefore
// does not have to mean that the bank refused the request.
void listaVazia(TZUDaBoletoRetornoWS& r) { rejeitar(r, QStringLiteral("00"), QStringLiteral("Lista de retorno vazia!")); }

// The payer (and guarantor) of a registration or listing.
void lerPagador(const QJsonObject& dado, TZUDaBoletoTituloRet& t, bool comAvalista)
{
    // Tested before objetoDe, which would throw on another type: a payer in an unexpected form is
    // skipped, and the rest of the reply is still read.
    if (dado.value(QLatin1String("pagador")).isObject()) {
        const QJsonObject pg = objetoDe(dado, "pagador");
        const QJsonObject p = objetoDe(pg, "pessoa");
        t.Sacado.NomeSacado = tx(p, "nome_pessoa");
        // The name may come under a second key, used only if the first is empty.
        if (t.Sacado.NomeSacado.isEmpty())
            t.Sacado.NomeSacado = tx(p, "nome_razao_social_pagador");
        const QJsonObject tipo = objetoDe(p, "tipo_pessoa");
        // "F" takes the person's number; any other type, a missing one included, takes the
        // company's.
        t.Sacado.CNPJCPF = tx(tipo, "codigo_tipo_pessoa") == QLatin1String("F") ? tx(tipo, "numero_cadastro_pessoa_fisica")
                                                                                : tx(tipo, "numero_cadastro_nacional_pessoa_juridica");
        const QJsonObject e = objetoDe(pg, "endereco");
        t.Sacado.Logradouro = tx(e, "nome_logradouro");
        t.Sacado.Bairro = tx(e, "nome_bairro");
        t.Sacado.Cidade = tx(e, "nome_cidade");
        t.Sacado.UF = tx(e, "sigla_UF");
        t.Sacado.CEP = tx(e, "numero_CEP");
    }
    if (comAvalista && dado.value(QLatin1String("sacador_avalista")).isObject()) {
        const QJsonObject a = objetoDe(dado, "sacador_avalista");
        t.SacadoAvalista.CNPJCPF = tx(a, "numero_cadastro_pessoa_fisica");
        t.SacadoAvalista.NomeAvalista = tx(a, "nome_pessoa");
        if (t.SacadoAvalista.NomeAvalista.isEmpty())
            t.SacadoAvalista.NomeAvalista = tx(a, "nome_fantasia");
    }
}

// Reads the write-off group, if there is one. It replaces Mensagem and may replace the status, so
// it has to run after lerIndividuais, which sets both; lerDetalhe and the listing call it last.
void lerBaixa(const QJsonObject& dado, TZUDaBoletoTituloRet& t, bool comHora)
{
    if (!dado.value(QLatin1String("baixa")).isObject())
        return;
    const QJsonObject b = objetoDe(dado, "baixa");
    const QString quando = tx(b, "data_inclusao_alteracao_baixa");
    // The detail expects a full time stamp, and dataHora stops the reading if its date is
    // unreadable. The listing takes the date alone and gets a null date in that case.
    t.DataBaixa = comHora ? dataHora(quando).date() : dataDe(quando);
    const QString motivo = tx(b, "motivo_baixa");
    // A new list, not an added entry: a payment place stored earlier by lerValoresIndividuais is
    // dropped in favour of the reason.
    t.Mensagem = QStringList{motivo};
    // A write-off caused by payment overrides the general status, and the code becomes "10". Other
    // reasons leave the status as it was read.
    if (motivo.toUpper() == QLatin1String("BAIXA POR TER SIDO LIQUIDADO")) {
        t.EstadoTituloCobranca = motivo.toUpper();
        t.CodigoEstadoTituloCobranca = codigoSituacao(t.EstadoTituloCobranca);
    }
}

// What a registration reply and a listing give alike of one individual boleto.
void lerValoresIndividuais(const QJsonObject& i, TZUDaBoletoTituloRet& t)
{
    // The reply has only a day; the record wants a time as well and gets the start of that day.
    t.DataProcessamento = dataDe(tx(i, "data_processamento")).startOfDay();
    t.UsoBanco = tx(i, "uso_banco");
    t.ValorDesconto = moeda(i, "valor_desconto");
    t.ValorDespesaCobranca = moeda(i, "valor_outra_deducao");
    t.ValorMoraJuros = moeda(i, "valor_juro_multa");
    t.ValorOutrosCreditos = moeda(i, "valor_outro_acrescimo");
    // These two are appended, so existing entries stay and each individual boleto read adds one
    // more to both lists.
    t.Informativo << tx(i, "texto_informacao_cliente_beneficiario");
    t.Mensagem << tx(i, "local_pagamento");
}

// Reads the reply to a registration. The title is used only as a source for a bank number the
// reply may lack, and it is not changed.
void lerInclusao(const QJsonObject& o, TZUDaBoletoRetornoWS& r, TZUDaTitulo* titulo)
{
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    // The boleto sits inside "data" or at the top level, mirroring the two request layouts of
    // CorpoInclusao.
    const QJsonObject dado = o.contains(QLatin1String("data")) ? objetoDe(objetoDe(o, "data"), "dado_boleto")
                                                               : objetoDe(o, "dado_boleto");
    t.Carteira = tx(dado, "codigo_carteira");
    t.ValorDocumento = moeda(dado, "valor_total_titulo") / 100;
    t.EspecieDoc = tx(dado, "codigo_especie");
    t.DataDocumento = dataDe(tx(dado, "data_emissao"));
    t.CodigoCanalTituloCobranca = tx(dado, "descricao_instrumento_cobranca");
    lerPagador(dado, t, true);
    // The record holds one boleto, so with several entries the last one would remain. A
    // registration sends exactly one.
    for (const QJsonValue& v : listaDe(dado, "dados_individuais_boleto")) {
        const QJsonObject i = v.toObject();
        id.IDBoleto = tx(i, "id_boleto_individual");
        id.CodBarras = t.CodBarras = tx(i, "codigo_barras");
        id.LinhaDig = t.LinhaDig = tx(i, "numero_linha_digitavel");
        QString nosso = tx(i, "numero_nosso_numero");
        // Without a number in the reply, the title's own is used, so the record can still be
        // matched.
        if (nosso.isEmpty() && titulo)
            nosso = titulo->GetNossoNumero();
        id.NossoNum = t.NossoNumero = nosso;
        t.Vencimento = dataDe(tx(i, "data_vencimento"));
        t.SeuNumero = tx(i, "texto_seu_numero");
        lerValoresIndividuais(i, t);
        t.ValorPago = moeda(i, "valor_total_cobrado");
        t.ValorDocumento = moeda(i, "valor_titulo");
    }
    const QJsonObject qr = objetoDe(objetoDe(o, "data"), "dados_qrcode");
    // Only a PIX registration has this part; an absent or empty one leaves the PIX fields as they
    // were.
    if (!qr.isEmpty()) {
        t.EMV = tx(qr, "emv");
        t.TxId = tx(qr, "txid");
        t.UrlPix = t.URL = tx(qr, "location");
    }
}

// The individual part of a detail or listing element.
void lerIndividuais(const QJsonObject& dado, TZUDaBoletoRetornoWS& r, bool listagem)
{
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    // All entries write to the same record, so the values of the last one remain.
    for (const QJsonValue& v : listaDe(dado, "dados_individuais_boleto")) {
        const QJsonObject i = v.toObject();
        t.EstadoTituloCobranca = tx(i, "situacao_geral_boleto");
        // Derived from the text just read; lerBaixa may later replace both.
        t.CodigoEstadoTituloCobranca = codigoSituacao(t.EstadoTituloCobranca);
        t.NossoNumero = tx(i, "numero_nosso_numero");
        t.Vencimento = dataDe(tx(i, "data_vencimento"));
        t.SeuNumero = tx(i, "texto_seu_numero");
        t.CodBarras = tx(i, "codigo_barras");
        t.LinhaDig = tx(i, "numero_linha_digitavel");
        t.ValorDocumento = moeda(i, "valor_titulo");
        id.CodBarras = t.CodBarras;
        id.LinhaDig = t.LinhaDig;
        id.NossoNum = t.NossoNumero;
        // Only a listing takes the remaining amounts from here. For a detail query, discount and
        // interest come from the payments, which lerDetalhe reads afterwards.
        if (listagem)
            lerValoresIndividuais(i, t);
    }
}

// Reads a detail query into one record. The order matters: the individual values come first,
// payments then overwrite amounts and dates, the history may move the dates again, and the
// write-off has the last word on the status.
void lerDetalhe(const QJsonObject& o, TZUDaBoletoRetornoWS& r)
{
    const QJsonArray lista = o.contains(QLatin1String("data")) ? listaDe(o, "data") : listaDe(o, "dado_boleto");
    if (lista.isEmpty()) {
        listaVazia(r);
        return;
    }
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    // If several boletos match, only the last one in the list is used.
    const QJsonObject e = lista.last().toObject();
    const QJsonObject dado = objetoDe(e, "dado_boleto");
    r.DadosRet.IDBoleto.IDBoleto = tx(e, "id_boleto");
    t.DataRegistro = t.DataDocumento = dataBarra(tx(dado, "data_emissao"));
    t.ValorAbatimento = moeda(dado, "valor_abatimento");
    t.CodigoCanalTituloCobranca = tx(dado, "descricao_instrumento_cobranca");
    if (dado.value(QLatin1String("qrcode_pix")).isObject())
        t.EMV = tx(objetoDe(dado, "qrcode_pix"), "emv");
    // Has to precede the payments, which compare the amount paid with the document value read
    // here.
    lerIndividuais(dado, r, false);
    // Each payment overwrites the one before, amounts included; they are not added up.
    for (const QJsonValue& v : listaDe(dado, "pagamentos_cobranca")) {
        const QJsonObject p = v.toObject();
        // A payment needs a readable date, or the whole reading stops. Its day is then also the
        // credit date.
        t.DataProcessamento = dataHora(tx(p, "data_inclusao_pagamento"));
        t.DataCredito = t.DataProcessamento.date();
        t.ValorPago = pagamento(p, "valor_pago_total_cobranca");
        t.ValorMulta = pagamento(p, "valor_pago_multa_cobranca");
        t.ValorMoraJuros = pagamento(p, "valor_pago_juro_cobranca");
        t.ValorDesconto = pagamento(p, "valor_pago_desconto_cobranca");
        t.ValorAbatimento = pagamento(p, "valor_pago_abatimento_cobranca");
        // What was paid above the document value is stored as other expenses: 105 paid on 100
        // gives 5.
        if (t.ValorPago > t.ValorDocumento)
            t.ValorOutrasDespesas = t.ValorPago - t.ValorDocumento;
    }
    for (const QJsonValue& v : listaDe(dado, "historico")) {
        const QJsonObject h = v.toObject();
        // Only the settlement entry matters here; the other events in the history are passed over.
        if (tx(h, "operacao").toUpper() != QLatin1String("TITULO LIQUIDADO"))
            continue;
        // The payment's date, held until now as the credit date, becomes the movement date, and
        // the entry's date takes its place. The old date has to be saved before it is overwritten.
        if (t.DataCredito.isValid())
            t.DataMovimento = t.DataCredito;
        t.DataCredito = dataBarra(tx(h, "data"));
    }
    lerBaixa(dado, t, true);
}

} // namespace

// Reads the reply to an operation on one title. True means it could be read, even if the bank
// refused the request; the rejections then say why. False means the text was no JSON object or
// held a member of the wrong type.
bool TRetornoEnvio_Itau_API::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.Header.Operacao = op;
    // Filled from the title before the reply is looked at, so a failed or empty reply still shows
    // which boleto it belongs to.
    if (FZUDaTitulo)
        r.DadosRet.IDBoleto.NossoNum = FZUDaTitulo->GetNossoNumero();
    if (FRetWS.trimmed().isEmpty())
        return true;
    try {
        QJsonParseError erro{};
        const QJsonDocument doc = QJsonDocument::fromJson(FRetWS.toUtf8(), &erro);
        // The readers need an object at the top level; valid JSON of another kind, such as a list,
        // also gives false.
        if (erro.error != QJsonParseError::NoError || !doc.isObject())
            return false;
        const QJsonObject o = doc.object();
        r.JSON = QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
        // Errors come in more than one layout, and they are looked for only when the status is
        // outside success.
        if (HTTPResultCode > 299) {
            if (o.value(QLatin1String("error")).isObject()) {
                const QJsonObject e = objetoDe(o, "error");
                rejeitar(r, tx(e, "codigo"), tx(e, "mensagem"));
            }
            const QString codigo = tx(o, "codigo");
            if (!QString(codigo + tx(o, "mensagem") + tx(o, "codigo_erro") + tx(o, "mensagem_erro")).isEmpty()) {
                r.CodRetorno = codigo;
                // A positive number in "codigo" is the main error format, and it may list fields
                // with a problem of their own. If the code is zero, empty or no number, the second
                // pair of keys is tried instead.
                if (json::inteiro(codigo).value_or(0) >= 1) {
                    r.MsgRetorno = tx(o, "mensagem");
                    rejeitar(r, codigo, r.MsgRetorno);
                    for (const QJsonValue& v : listaDe(o, "campos")) {
                        const QJsonObject c = v.toObject();
                        // One more rejection per field, so a reply with two wrong fields gives
                        // three entries: the general one and two with details.
                        TZUDaBoletoRejeicao& j = rejeitar(r, tx(c, "codigo"), tx(c, "mensagem"));
                        j.Versao = tx(c, "versao");
                        j.Ocorrencia = tx(c, "ocorrencia");
                        j.Valor = tx(c, "valor");
                    }
                } else if (json::inteiro(tx(o, "codigo_erro")).value_or(0) > 0) {
                    rejeitar(r, tx(o, "codigo_erro"), tx(o, "mensagem_erro"));
                }
            }
        }
        // A rejected request has no boleto to read. The JSON and the code are already stored.
        if (r.ListaRejeicao().Count() > 0)
            return true;
        // Changes and write-offs have no data to read back; for them the status and the JSON are
        // all that is kept.
        if (op == TOperacao::tpInclui)
            lerInclusao(o, r, FZUDaTitulo);
        else if (op == TOperacao::tpConsultaDetalhe)
            lerDetalhe(o, r);
        return true;
    } catch (const LeituraInvalida&) {
        // What was filled before the error stays in the record.
        return false;
    }
}

// Reads one page of a list query into the boleto's return list. There are two formats, chosen by
// the filter that MontarCaminho also used: movements for written-off and cancelled titles, and the
// boleto listing for isbNenhum. The filter must therefore be the same as when the request was
// sent.
bool TRetornoEnvio_Itau_API::LerListaRetorno()
{
    TZUDaBoleto& boleto = FZUDaBoleto;
    const TZUDaBoletoWSFiltroConsulta& filtro = boleto.Configuracoes().WebService.Filtro;
    // Always created, so that errors, paging data and the notice of an empty list have a record to
    // go to. Paging data and JSON are stored in this one only.
    TZUDaBoletoRetornoWS& primeiro = boleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    primeiro.Header.Operacao = boleto.Configuracoes().WebService.Operacao;
    if (FRetWS.trimmed().isEmpty()) {
        // Without a body, the HTTP status is all there is to report, so the known error codes get
        // a text of their own. A status outside the table leaves the record without a rejection.
        static const QList<std::pair<int, const char*>> mensagens{
            {401, "Usuário não autenticado."},
            {403, "Acesso não autorizado."},
            {404, "O servidor não conseguiu encontrar o recurso solicitado."},
            {405, "Método não permitido."},
            {422, "Erro na execução da solicitação."},
            {428, "Pré-requisito necessário."},
            {500, "Erro inesperado."},
            {501, "Não implementado."},
            {503, "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente "
                  "mais tarde."}};
        for (const auto& [status, mensagem] : mensagens)
            if (status == HTTPResultCode) {
                TZUDaBoletoRejeicao& j = rejeitar(primeiro, QString::number(status), QString::fromUtf8(mensagem));
                if (status == 503) {
                    j.Versao = QStringLiteral("ERRO INTERNO ITAU");
                    j.Ocorrencia = QStringLiteral("ERRO INTERNO nos servidores do Banco do Itaú.");
                }
            }
        return true;
    }
    try {
        QJsonParseError erro{};
        const QJsonDocument doc = QJsonDocument::fromJson(FRetWS.toUtf8(), &erro);
        if (erro.error != QJsonParseError::NoError || !doc.isObject())
            return false;
        const QJsonObject o = doc.object();
        primeiro.JSON = QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
        using S = TZUDaIndicadorSituacaoBoleto;
        // Each taken element fills the first record, then new ones.
        bool usado = false;
        // `usado` has a second purpose: after the movements loop it tells whether any element was
        // accepted. Records made here copy the status, sent text and operation, but not the JSON
        // or the paging data.
        const auto proximo = [&]() -> TZUDaBoletoRetornoWS& {
            if (!usado) {
                usado = true;
                return primeiro;
            }
            TZUDaBoletoRetornoWS& r = boleto.CriarRetornoWebNaLista();
            r.HTTPResultCode = HTTPResultCode;
            r.JSONEnvio = FEnvWS;
            r.Header.Operacao = primeiro.Header.Operacao;
            return r;
        };
        // The movements format, the answer of the host chosen for isbBaixado and isbCancelado.
        if (filtro.indicadorSituacao != S::isbNenhum) {
            if (HTTPResultCode > 299) {
                for (const QJsonValue& v : listaDe(o, "messages")) {
                    const QJsonObject m = v.toObject();
                    rejeitar(primeiro, tx(m, "codigo"), tx(m, "mensagem"));
                    // The fields of a message become rejections of their own, next to the message
                    // they belong to.
                    for (const QJsonValue& c : listaDe(m, "campos"))
                        rejeitar(primeiro, tx(c.toObject(), "codigo"), tx(c.toObject(), "mensagem"));
                }
                const QString codigo = tx(o, "codigo");
                if (!codigo.isEmpty()) {
                    rejeitar(primeiro, codigo, tx(o, "mensagem"));
                    primeiro.MsgRetorno = tx(o, "mensagem");
                    for (const QJsonValue& v : listaDe(o, "campos")) {
                        const QJsonObject c = v.toObject();
                        // All fields share the main code, so the text has to tell them apart:
                        // field "data", message "invalida" and value "0" give "Campo: data,
                        // Mensagem invalida, Valor 0".
                        rejeitar(primeiro, codigo,
                                 QStringLiteral("Campo: ") + tx(c, "campo") + QStringLiteral(", Mensagem ") + tx(c, "mensagem")
                                     + QStringLiteral(", Valor ") + tx(c, "valor"));
                    }
                }
            }
            if (primeiro.ListaRejeicao().Count() > 0)
                return true;
            if (o.value(QLatin1String("pagination")).isObject()) {
                const QJsonObject p = objetoDe(o, "pagination");
                // Pages are counted from 0 here: of 3 pages, page 0 leaves 2 and the next is 1,
                // while page 2 leaves 0 and ends the listing with index 0.
                primeiro.indicadorContinuidade = numero(p, "total_pages") - numero(p, "page") - 1 > 0;
                primeiro.proximoIndice = primeiro.indicadorContinuidade ? static_cast<int>(numero(p, "page") + 1) : 0;
            }
            const bool pix = boleto.Cedente().CedenteWS.IndicadorPix;
            QStringList aceitos;
            if (filtro.indicadorSituacao == S::isbBaixado)
                aceitos = {"L", "BA", "BC", "BL", "TS", "TM", "LC", "B"};
            else if (filtro.indicadorSituacao == S::isbCancelado)
                aceitos = pix ? QStringList{"L", "BL", "TM", "TS", "LC"} : QStringList{"BA", "B", "BAIXADO"};
            for (const QJsonValue& v : listaDe(o, "data")) {
                const QJsonObject e = v.toObject();
                const QString status = tx(e, "codigo_status").toUpper();
                // Movements with another status are dropped before a record is created, so the
                // number of records can be lower than the number of elements on the page.
                if (!aceitos.contains(status))
                    continue;
                TZUDaBoletoRetornoWS& r = proximo();
                TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
                TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
                // A movement has no identifier of its own for the boleto, so the bank number fills
                // all three fields.
                id.IDBoleto = t.NossoNumero = id.NossoNum = tx(e, "nosso_numero");
                t.DataRegistro = dataBarra(tx(e, "data_emissao"));
                t.EstadoTituloCobranca = descricaoMovimento(status);
                t.CodigoEstadoTituloCobranca = codigoSituacao(status);
                t.SeuNumero = tx(e, "seu_numero");
                t.Vencimento = dataDe(tx(e, "data_vencimento"));
                // This format brings no bar code, so these fields are left empty for certain.
                t.CodBarras.clear();
                t.LinhaDig.clear();
                id.CodBarras.clear();
                id.LinhaDig.clear();
                t.ValorDocumento = moeda(e, "valor_titulo");
                const QDate movimento = dataDe(tx(e, "data_movimentacao"));
                t.DataProcessamento = movimento.startOfDay();
                // The day of the movement is taken as the credit date too.
                t.DataMovimento = t.DataCredito = movimento;
                t.DataDocumento = t.DataRegistro = dataDe(tx(e, "data_inclusao_titulo_cobranca"));
                t.UsoBanco = tx(e, "uso_banco");
                for (const QJsonValue& ov : listaDe(e, "operacoes_cobranca")) {
                    const QJsonObject op = ov.toObject();
                    const QString descricao = tx(op, "descricao").toUpper();
                    // Only the size counts, as the field says what the amount is: a fee of -2.50
                    // is stored as 2.50.
                    const Decimal valor = moeda(op, "valor").abs();
                    // Compared as a UTF-16 literal because of the "Ç"; as a Latin-1 string, its
                    // UTF-8 bytes would be read as two characters and never match.
                    if (descricao == QStringLiteral("TARIFA DE COBRANÇA"))
                        t.ValorTarifa = valor;
                    else if (descricao == QLatin1String("JUROS"))
                        t.ValorMoraJuros = valor;
                    else if (descricao == QLatin1String("MULTA"))
                        t.ValorMulta = valor;
                    else if (descricao == QLatin1String("DESCONTOS"))
                        t.ValorDesconto = valor;
                }
                t.ValorRecebido = moeda(e, "valor_liquido_lancado");
                // The amount credited is net of the bank's fee, so the fee is added back: 97.50
                // credited and a fee of 2.50 give 100.00 paid. It needs the loop above to have
                // found the fee first.
                t.ValorPago = t.ValorTarifa + t.ValorRecebido;
            }
            // Also covers a page that had elements, none of them with an accepted status.
            if (!usado)
                listaVazia(primeiro);
            return true;
        }
        if (HTTPResultCode > 299 && !QString(tx(o, "codigo") + tx(o, "mensagem")).isEmpty()) {
            // From here on the boleto listing of isbNenhum is read. A code that is no number is
            // stored and reported as 0, with the message kept as it came.
            CodRetorno = static_cast<int>(json::inteiro(tx(o, "codigo")).value_or(0));
            rejeitar(primeiro, QString::number(CodRetorno), tx(o, "mensagem"));
        }
        if (primeiro.ListaRejeicao().Count() > 0)
            return true;
        if (o.value(QLatin1String("page")).isObject()) {
            const QJsonObject p = objetoDe(o, "page");
            // Pages are counted from 1 in this format, so the test differs from the one above:
            // page 1 of 3 goes on to 2, and page 3 of 3 ends.
            primeiro.indicadorContinuidade = numero(p, "total_pages") - numero(p, "page") > 0;
            primeiro.proximoIndice = primeiro.indicadorContinuidade ? static_cast<int>(numero(p, "page") + 1) : 0;
        }
        const QJsonArray lista = listaDe(o, "data");
        // Adds the notice to the first record; the loop below then has nothing to do.
        if (lista.isEmpty())
            listaVazia(primeiro);
        for (const QJsonValue& v : lista) {
            const QJsonObject e = v.toObject();
            TZUDaBoletoRetornoWS& r = proximo();
            TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
            const QJsonObject dado = objetoDe(e, "dado_boleto");
            r.DadosRet.IDBoleto.IDBoleto = tx(e, "id_boleto");
            t.DataRegistro = dataBarra(tx(dado, "data_emissao"));
            // Sets the amounts and adds the texts; the payments and the write-off read below
            // overwrite some of them.
            lerIndividuais(dado, r, true);
            // The payer is read only when it has a person inside, so one without it does not clear
            // the payer's fields.
            if (objetoDe(dado, "pagador").value(QLatin1String("pessoa")).isObject())
                lerPagador(dado, t, false);
            // With several payments the last one remains. The date is read leniently: an
            // unreadable one gives a null date, where the detail query would stop.
            for (const QJsonValue& pv : listaDe(dado, "pagamentos_cobranca")) {
                const QJsonObject p = pv.toObject();
                const QDate quando = dataDe(tx(p, "data_inclusao_pagamento"));
                t.DataMovimento = quando;
                t.DataProcessamento = quando.startOfDay();
                t.ValorPago = moeda(p, "valor_pago_total_cobranca");
            }
            if (dado.value(QLatin1String("qrcode_pix")).isObject())
                t.EMV = tx(objetoDe(dado, "qrcode_pix"), "emv");
            // Comes last, because it replaces the message list and may override the status set by
            // lerIndividuais.
            lerBaixa(dado, t, false);
        }
        return true;
    } catch (const LeituraInvalida&) {
        // Records from earlier elements stay in the list, so after false the page may be there in
        // part.
        return false;
    }
}

} // namespace kiv::finance::boleto
