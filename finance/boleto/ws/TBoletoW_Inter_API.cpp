/*
 * Turns boleto operations into HTTP requests for Inter's collection API and its JSON replies into
 * return records. GerarDados first has DefinirURL work out the address, then sets the HTTP method
 * and body for the operation; the base class does the sending. A version 3 registration takes two
 * exchanges, because the first reply may hold only a request code, which Enviar stores in the
 * title before querying the charge with it. The readers then fill one record for a single title or
 * one per list element. Both sides choose the version from the same beneficiary flag, so it must
 * not change between sending and reading.
 */
#include "TBoletoW_Inter_API.h"

#include "LeituraJson.h"
#include "TBoletoWSJson.h"
#include "finance/boleto/TZUDaBoleto.h"


namespace kiv::finance::boleto {

using platform::Decimal;
using namespace json;

namespace {

// Host only: the constructor adds the token path and DefinirURL the API path with its version, so
// no path or trailing slash belongs here.
const QString kProducao = QStringLiteral("https://cdpj.partners.bancointer.com.br");
const QString kSandBox = QStringLiteral("https://cdpj-sandbox.partners.uatinter.co");

// An invalid date becomes empty text, so callers still send the key, with an empty value. 5 March
// 2024 becomes "2024-03-05".
QString dataISO(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

// Makes registration amounts leave as JSON numbers rather than quoted text: 10.50 is written as
// 10.5.
double valor(const Decimal& d) { return d.toDouble(); }

// The one place where the API version is decided. The request class and the reader both go through
// it, so a reply is parsed by the rules of the version that was asked.
bool v3De(const TZUDaBoleto& b) { return b.Cedente().CedenteWS.IndicadorPix; }

// Only the length decides: exactly 11 characters is a person, and any other length, empty
// included, is a company. Punctuation must be removed first, as "123.456.789-09" has 14 characters
// and would count as a company.
QString tipoPessoa(const QString& documento) { return documento.size() == 11 ? QStringLiteral("FISICA") : QStringLiteral("JURIDICA"); }

// The first ten characters as year-month-day; anything else is no date.
QDate dataInter(const J& j, const char* chave)
{
    // Cutting to ten characters drops a time part, so "2024-03-05T10:20:00" and "2024-03-05" read
    // alike. The parts are taken by position and the separators at positions 4 and 7 are not
    // looked at.
    const QString t = texto(j, chave).left(10);
    bool a = false, m = false, d = false;
    const QDate r(t.left(4).toInt(&a), t.mid(5, 2).toInt(&m), t.mid(8, 2).toInt(&d));
    // toInt gives 0 on failure, so the three flags are needed to tell unreadable text from a real
    // zero; isValid then turns away days such as 2024-02-30.
    return a && m && d && r.isValid() ? r : QDate();
}

// Adds an entry to the record's rejection list. The readers test the count of that list to stop
// before reading title data, so adding one here also ends the normal reading. Callers put the
// API's "parametro" into Versao.
void rejeicao(TZUDaBoletoRetornoWS& r, const QString& codigo, const QString& versao, const QString& mensagem)
{
    TZUDaBoletoRejeicao& x = r.CriarRejeicaoLista();
    x.Codigo = codigo;
    x.Versao = versao;
    x.Mensagem = mensagem;
}

// `endereco` is the name of the JSON key that holds the street, not an address: version 2 calls it
// "logradouro" and version 3 "endereco". The other keys are the same in both.
void lerPagador(const J& p, const char* endereco, TZUDaBoletoTituloRet& t)
{
    t.Sacado.NomeSacado = texto(p, "nome");
    t.Sacado.Cidade = texto(p, "cidade");
    t.Sacado.UF = texto(p, "uf");
    t.Sacado.Bairro = texto(p, "bairro");
    t.Sacado.CEP = texto(p, "cep");
    t.Sacado.Numero = texto(p, "numero");
    t.Sacado.Logradouro = texto(p, endereco);
    t.Sacado.CNPJCPF = texto(p, "cpfCnpj");
}

// Interest, fine and discount as version 2 returns them, one title or a list element.
void lerEncargosV2(const J& j, TZUDaBoletoTituloRet& t)
{
    // Each group is read only if its key is there; an absent one leaves the record's fields as
    // they were. A group that is present with an unknown code is different: it resets the values
    // to none.
    if (j.contains("mora")) {
        const J& m = membro(j, "mora");
        const QString c = texto(m, "codigo");
        if (c == QLatin1String("TAXAMENSAL")) {
            t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
            // ValorMoraJuros holds a monthly rate here and an amount per day in the next branch.
            // Only CodigoMoraJuros tells them apart, so the two must be set together.
            t.ValorMoraJuros = moeda(m, "taxa");
            t.DataMoraJuros = dataInter(m, "data");
        } else if (c == QLatin1String("VALORDIA")) {
            t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
            t.ValorMoraJuros = moeda(m, "valor");
            t.DataMoraJuros = dataInter(m, "data");
        } else {
            t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
            t.ValorMoraJuros = Decimal();
        }
    }
    if (j.contains("multa")) {
        const J& m = membro(j, "multa");
        const QString c = texto(m, "codigo");
        if (c == QLatin1String("PERCENTUAL")) {
            t.PercentualMulta = moeda(m, "taxa");
            t.MultaValorFixo = false;
            t.DataMulta = dataInter(m, "data");
        } else if (c == QLatin1String("VALORFIXO")) {
            // PercentualMulta carries the fixed amount too, with MultaValorFixo saying how to read
            // it. For a fixed fine of 5.00 both PercentualMulta and ValorMulta become 5.00; for a
            // percentage of 2, only PercentualMulta is written.
            t.PercentualMulta = moeda(m, "valor");
            t.MultaValorFixo = true;
            t.ValorMulta = t.PercentualMulta;
            t.DataMulta = dataInter(m, "data");
        } else {
            t.PercentualMulta = 0;
            t.ValorMulta = Decimal();
            t.MultaValorFixo = false;
        }
    }
    if (j.contains("desconto1")) {
        const J& d = membro(j, "desconto1");
        const QString c = texto(d, "codigo");
        if (c == QLatin1String("VALORFIXODATAINFORMADA")) {
            t.ValorDesconto = moeda(d, "valor");
            t.CodigoDesconto = TZUDaCodigoDesconto::cdValorFixo;
            t.DataDesconto = dataInter(d, "data");
        } else if (c == QLatin1String("PERCENTUALDATAINFORMADA")) {
            // As with interest, the same field holds a percentage or an amount, and CodigoDesconto
            // says which.
            t.ValorDesconto = moeda(d, "taxa");
            t.CodigoDesconto = TZUDaCodigoDesconto::cdPercentual;
            t.DataDesconto = dataInter(d, "data");
        } else {
            t.ValorDesconto = Decimal();
            t.CodigoDesconto = TZUDaCodigoDesconto::cdSemDesconto;
        }
    }
    if (j.contains("pagador"))
        lerPagador(membro(j, "pagador"), "logradouro", t);
}

// The identification and the fields a version 2 title or list element share.
void lerTituloV2(const J& j, TZUDaBoletoRetornoWS& r)
{
    // References into the record: what is written through them lands in `r`. The bar code, digit
    // line and bank number are kept twice, in the identification and in the title data, so that a
    // consumer of either finds them.
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    id.CodBarras = texto(j, "codigoBarras");
    id.LinhaDig = texto(j, "linhaDigitavel");
    id.NossoNum = texto(j, "nossoNumero");
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.NossoNumero = id.NossoNum;
    t.Vencimento = dataInter(j, "dataVencimento");
    t.ValorDocumento = moeda(j, "valorNominal");
    // The current value is filled from the nominal value too, so it does not include interest,
    // fine or discount.
    t.ValorAtual = moeda(j, "valorNominal");
    t.SeuNumero = texto(j, "seuNumero");
    t.DataRegistro = dataInter(j, "dataEmissao");
    t.EstadoTituloCobranca = texto(j, "situacao");
    // The source holds date and time; dataInter keeps the day. The credit date is then taken from
    // this status date, so this line must come first.
    t.DataMovimento = dataInter(j, "dataHoraSituacao");
    t.DataCredito = t.DataMovimento;
}

// Collects the error formats the API may answer with: a top-level code, a list of violations, or a
// title with detail. The first is independent of the others, so one reply can give a rejection for
// its code and one more for each violation. If nothing matches, the list stays empty and
// LerRetorno goes on to read the reply as a title.
void lerErros(const J& j, TZUDaBoletoRetornoWS& r)
{
    if (!texto(j, "codigo").isEmpty())
        rejeicao(r, texto(j, "codigo"), texto(j, "parametro"), texto(j, "mensagem"));
    if (membro(j, "violacoes").is_array()) {
        // One rejection per violation, with the text put together from its parts: reason
        // "invalido", property "cep" and value "123" give "invalido de cep Valor :123".
        for (const J& v : membro(j, "violacoes"))
            rejeicao(r, texto(v, "codigo"), texto(v, "parametro"),
                     texto(v, "razao") + QStringLiteral(" de ") + texto(v, "propriedade") + QStringLiteral(" Valor :") + texto(v, "valor"));
    } else if (!texto(j, "title").isEmpty() || !texto(j, "detail").isEmpty()) {
        // This format has no code, so the title takes the place of the code, and the time of the
        // error is added to the message.
        rejeicao(r, texto(j, "title"), QString(), texto(j, "detail") + QStringLiteral(" Data e Hora: ") + texto(j, "timestamp"));
    }
}

// Exact, case-sensitive match against the statuses given. Version 2 callers pass the status in
// upper case, version 3 callers as received. An empty status matches none of the lists used here.
bool baixado(const QString& situacao, std::initializer_list<const char*> lista)
{
    for (const char* s : lista)
        if (situacao == QLatin1String(s))
            return true;
    return false;
}

// Reads the nested version 3 reply, where bar codes, PIX data and the charge itself sit in
// separate objects. It serves both the detail query and a registration whose reply has no request
// code at its top level.
void lerTituloV3(const J& j, TZUDaBoletoRetornoWS& r)
{
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    const J& boleto = membro(j, "boleto");
    id.CodBarras = texto(boleto, "codigoBarras");
    id.LinhaDig = texto(boleto, "linhaDigitavel");
    id.NossoNum = texto(boleto, "nossoNumero");
    r.indicadorContinuidade = false;
    // A request code already held by the record is kept as the title's reference. The code inside
    // "cobranca", read below, replaces it when present, so the order of the two assignments
    // decides which one wins.
    if (!id.IDBoleto.isEmpty())
        t.NossoNumeroCorrespondente = id.IDBoleto;
    const J& pix = membro(j, "pix");
    t.TxId = texto(pix, "txid");
    t.EMV = texto(pix, "pixCopiaECola");
    t.NossoNumero = id.NossoNum;
    const J& c = membro(j, "cobranca");
    if (!texto(c, "codigoSolicitacao").isEmpty())
        t.NossoNumeroCorrespondente = texto(c, "codigoSolicitacao");
    t.ValorDocumento = moeda(c, "valorNominal");
    t.ValorAtual = moeda(c, "valorNominal");
    t.ValorPago = moeda(c, "valorTotalRecebido");
    // Version 3 gives one total received, used both as the amount paid and as the amount received.
    t.ValorRecebido = t.ValorPago;
    const J& mora = membro(j, "mora");
    // There is no presence test here, unlike version 2: a code other than these two ends as exempt
    // with a zero value, overwriting what the record held.
    if (texto(mora, "codigo") == QLatin1String("TAXAMENSAL")) {
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
        t.ValorMoraJuros = moeda(mora, "taxa");
    } else if (texto(mora, "codigo") == QLatin1String("VALORDIA")) {
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
        t.ValorMoraJuros = moeda(mora, "valor");
    } else {
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
        t.ValorMoraJuros = Decimal();
    }
    const J& multa = membro(j, "multa");
    const QString codigoMulta = texto(multa, "codigo");
    // Set before the next two assignments, which both read this flag from the title data to choose
    // their value.
    t.MultaValorFixo = codigoMulta == QLatin1String("VALORFIXO");
    t.PercentualMulta = t.MultaValorFixo || codigoMulta == QLatin1String("PERCENTUAL") ? moeda(multa, "valor") : 0;
    t.ValorMulta = t.MultaValorFixo ? t.PercentualMulta : Decimal();
    if (j.contains("descontos")) {
        const J& d = membro(j, "descontos");
        const QString codigo = texto(d, "codigo");
        const bool fixo = codigo == QLatin1String("VALORFIXODATAINFORMADA");
        const bool percentual = codigo == QLatin1String("PERCENTUALDATAINFORMADA");
        t.ValorDesconto = fixo || percentual ? moeda(d, "taxa") : Decimal();
        t.CodigoDesconto = fixo ? TZUDaCodigoDesconto::cdValorFixo
                                : percentual ? TZUDaCodigoDesconto::cdPercentual : TZUDaCodigoDesconto::cdSemDesconto;
    }
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.SeuNumero = texto(c, "seuNumero");
    t.DataRegistro = dataInter(c, "dataEmissao");
    // One issue date serves as registration date and as document date.
    t.DataDocumento = t.DataRegistro;
    t.Vencimento = dataInter(c, "dataVencimento");
    t.DataMovimento = dataInter(c, "dataSituacao");
    t.DataCredito = t.DataMovimento;
    lerPagador(membro(c, "pagador"), "endereco", t);
    t.EstadoTituloCobranca = texto(c, "situacao");
    // For these ended statuses the status date is also the write-off date. With another status,
    // such as "A_RECEBER", DataBaixa keeps its value, so a caller can tell an open charge by it.
    if (baixado(t.EstadoTituloCobranca, {"CANCELADO", "EXPIRADO", "PAGO", "MARCADO_RECEBIDO", "RECEBIDO"}))
        t.DataBaixa = dataInter(c, "dataSituacao");
}

} // namespace

// Sets up only what does not depend on the operation or on the version: the token address for both
// environments. The API address is built for each request in DefinirURL.
TBoletoW_Inter_API::TBoletoW_Inter_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept.clear();
    FOAuth->URL().URLProducao = kProducao;
    FOAuth->URL().URLHomologacao = kSandBox;
    // Both hosts use the same token path, so it is set once instead of being part of each base
    // address.
    FOAuth->URL().SetPathURI(QStringLiteral("/oauth/v2/token"));
}

// Read from the configuration at each call, not stored, so switching the beneficiary's flag takes
// effect on the next request without creating the object again.
bool TBoletoW_Inter_API::V3() const { return v3De(Boleto()); }

bool TBoletoW_Inter_API::ConsultaRegistro() const { return !V3(); }

void TBoletoW_Inter_API::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_Inter_API::GerarHeader()
{
    // The content type is set on each pass. With a title at hand FPKeyUser is emptied as well; a
    // request without a title leaves it as it was.
    DefinirTipoConteudo();
    if (FTitulo)
        FPKeyUser.clear();
}

void TBoletoW_Inter_API::DefinirAutorizacao() { FPAuthorization = AutorizacaoBearer(); }

void TBoletoW_Inter_API::ObterTokenOAuth(QString& AToken)
{
    // Set ahead of the base call, which does the token exchange and would otherwise run with
    // whatever value the flag held before.
    FOAuth->Payload = true;
    TBoletoWSREST::ObterTokenOAuth(AToken);
}

void TBoletoW_Inter_API::MontarParamsOAuth()
{
    // The certificate is configured along with the token form, so it is in place by the time the
    // parameters are ready.
    ConfigurarCertificadoHTTP();
    // A form: a secret with "&" or "=" stays one value.
    FParamsOAuth = FormularioCodificado({{QStringLiteral("client_id"), FOAuth->ClientID()},
                                         {QStringLiteral("client_secret"), FOAuth->ClientSecret()},
                                         {QStringLiteral("scope"), Boleto().Cedente().CedenteWS.Scope},
                                         {QStringLiteral("grant_type"), QStringLiteral("client_credentials")}});
}

// Works out base address, resource and query for the current operation. GerarDados calls it before
// setting anything else, so a refusal here leaves the HTTP method and the body untouched. The
// version decides three things at once: the base path, the resource name and which identifier
// addresses a title.
void TBoletoW_Inter_API::DefinirURL()
{
    const bool v3 = V3();
    const QString codigo = FTitulo ? FTitulo->NossoNumeroCorrespondente.trimmed() : QString();
    // A version 3 charge is addressed by its request code alone. Without this stop the path would
    // end in "/cobrancas/" and name no charge. Registration and list queries need no code and
    // pass.
    if (v3 && codigo.isEmpty() && (Operacao() == TOperacao::tpBaixa || Operacao() == TOperacao::tpConsultaDetalhe))
        throw EZUDaBoletoWSException(QStringLiteral("Boleto PIX necessario informar codigoSolicitacao, Exemplo:\r\n"
                                                    "NossoNumeroCorrespondente := \"036f408d-07c0-6ef3-1070-efc0371d\""));
    const QString producao = kProducao + (v3 ? QStringLiteral("/cobranca/v3") : QStringLiteral("/cobranca/v2"));
    FPURL->URLProducao = producao;
    // Version 2 has no homologation API of its own.
    FPURL->URLHomologacao = v3 ? kSandBox + QStringLiteral("/cobranca/v3") : producao;
    FPURL->URLSandBox.clear();
    // The bank number has to fill exactly 11 places: "123" becomes "00000000123", and a longer one
    // keeps its first 11 characters.
    const QString nn = FTitulo ? FTitulo->GetNossoNumero().left(11).rightJustified(11, QLatin1Char('0')) : QString();
    const QString recurso = v3 ? QStringLiteral("/cobrancas") : QStringLiteral("/boletos");
    // Gives, for example, "/boletos/00000000123" in version 2, or "/cobrancas/" followed by the
    // request code in version 3. Cancelling appends "/cancelar" to it.
    const QString titulo = recurso + QLatin1Char('/') + (v3 ? codigo : nn);
    switch (Operacao()) {
    case TOperacao::tpInclui: FPURL->SetPathURI(recurso); break;
    case TOperacao::tpAltera: FPURL->SetPathURI(QStringLiteral("/comandoInstrucao")); break;
    case TOperacao::tpBaixa: FPURL->SetPathURI(titulo + QStringLiteral("/cancelar")); break;
    case TOperacao::tpConsulta: FPURL->SetPathURI(recurso, ConsultaLista()); break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI(titulo); break;
    // No path is set for other operations; GerarDados throws for them right after this method
    // returns.
    default: break;
    }
}

// Builds the query pairs of a list request from the filter. The filter itself is the same for both
// versions, but parameter names and status words differ, so each is chosen in pairs.
TBoletoWSPares TBoletoW_Inter_API::ConsultaLista() const
{
    const bool v3 = V3();
    const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
    // Picks the version 2 or the version 3 word; the arguments always go in that order. fromLatin1
    // is enough because the words are plain ASCII.
    const auto v = [v3](const char* doisV, const char* tresV) { return QString::fromLatin1(v3 ? tresV : doisV); };
    TBoletoWSPares q{{v("itensPorPagina", "paginacao.itensPorPagina"), QStringLiteral("1000")}};
    // Without a positive index no page is sent and the API starts at its own first page. The index
    // is a double: 15 significant digits keep it a plain number, whereas the default of 6 would
    // write 1234567 as 1.23457e+06.
    if (f.indiceContinuidade > 0)
        q.append({v("paginaAtual", "paginacao.paginaAtual"), QString::number(f.indiceContinuidade, 'g', 15)});
    // Adds the five pairs that make up one date filter: which date, which statuses, first and last
    // day, and the order. A last day that was not given goes out as an empty value.
    const auto grupo = [&q](const QString& por, const QString& situacao, const TZUDaDataPeriodo& p, const QString& ordem) {
        q.append({QStringLiteral("filtrarDataPor"), por});
        q.append({QStringLiteral("situacao"), situacao});
        q.append({QStringLiteral("dataInicial"), dataISO(p.DataInicio)});
        q.append({QStringLiteral("dataFinal"), dataISO(p.DataFinal)});
        q.append({QStringLiteral("ordenarPor"), ordem});
    };
    const QString aberto = v("EMABERTO,VENCIDO", "A_RECEBER");
    const QString outras = v("DATASITUACAO", "DATA_VENCIMENTO");
    switch (f.indicadorSituacao) {
    case TZUDaIndicadorSituacaoBoleto::isbAberto:
        // A period counts only when its start date is valid. If neither the due date nor the
        // registration period has one, the query holds just the paging pairs.
        if (f.dataVencimento.DataInicio.isValid())
            grupo(QStringLiteral("VENCIMENTO"), f.boletoVencido == TZUDaIndicadorBoletoVencido::ibvSim ? v("VENCIDO", "ATRASADO") : aberto,
                  f.dataVencimento, v("DATAVENCIMENTO", "DATA_VENCIMENTO"));
        if (f.dataRegistro.DataInicio.isValid())
            grupo(QStringLiteral("EMISSAO"), aberto, f.dataRegistro, outras);
        break;
    case TZUDaIndicadorSituacaoBoleto::isbBaixado:
        grupo(v("SITUACAO", "PAGAMENTO"), v("PAGO,CANCELADO", "RECEBIDO"), f.dataMovimento, outras);
        break;
    case TZUDaIndicadorSituacaoBoleto::isbCancelado:
        grupo(QStringLiteral("EMISSAO"), QStringLiteral("CANCELADO"), f.dataMovimento, outras);
        break;
    // Other situations add no filter, so only the paging pairs are sent.
    default: break;
    }
    return q;
}

// Prepares one request: address, HTTP method and body. Enviar also calls it a second time, after
// changing the operation, so everything here must depend on the current operation and not on an
// earlier call.
void TBoletoW_Inter_API::GerarDados()
{
    DefinirURL();
    const bool v3 = V3();
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (FTitulo)
            FPDadosMsg = CorpoInclusao(*FTitulo);
        break;
    case TOperacao::tpAltera: {
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        if (!FTitulo)
            break;
        // Created as an object so that, when no condition below holds, the body is "{}"; a default
        // JSON value would be written as "null".
        J o = J::object();
        if (v3 && FTitulo->OcorrenciaOriginal.Tipo == TZUDaTipoOcorrencia::toRemessaAlterarVencimento && FTitulo->Vencimento().isValid())
            o["dataVencimento"] = u8(dataISO(FTitulo->Vencimento()));
        // Each instruction sends only its own field. A zero or negative nominal value is left out
        // rather than sent.
        if (v3 && FTitulo->OcorrenciaOriginal.Tipo == TZUDaTipoOcorrencia::toRemessaAlteracaoValorNominal
            && FTitulo->ValorDocumento() > Decimal())
            o["valorNominal"] = u8(FTitulo->ValorDocumento().normalized().toString());
        FPDadosMsg = QString::fromStdString(o.dump());
        break;
    }
    case TOperacao::tpBaixa: {
        FMetodoHTTP = TMetodoHTTP::htPOST;
        J o;
        // Version 3 takes a free text as the reason, version 2 a fixed code. DefinirURL has
        // already refused a version 3 write-off without a request code, which comes from the
        // title, so FTitulo is set whenever `v3` is true here.
        o["motivoCancelamento"] = v3 && FTitulo ? "Solicitado Pela Empresa" : "PAGODIRETOAOCLIENTE";
        FPDadosMsg = QString::fromStdString(o.dump());
        break;
    }
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htGET;
        // A GET carries no body; clearing it keeps the body of a previous registration or change
        // from going out with the query. Enviar depends on this for its second request.
        FPDadosMsg.clear();
        break;
    default: throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

// Builds the registration JSON for both versions. Discount, interest, fine and final beneficiary
// are included only if the title has them. Inside interest and fine the versions differ: version 2
// wants a date and both value and rate, with zero in the unused one, while version 3 takes just
// the field that applies.
QString TBoletoW_Inter_API::CorpoInclusao(TZUDaTitulo& t) const
{
    const bool v3 = V3();
    J o;
    o["seuNumero"] = u8(t.SeuNumero);
    o["valorNominal"] = valor(t.ValorDocumento());
    o["dataVencimento"] = u8(dataISO(t.Vencimento()));
    // No limit date: no days after the due date (not the days since the zero date).
    o["numDiasAgenda"] = t.DataLimitePagto.isValid() && t.Vencimento().isValid() ? std::abs(t.Vencimento().daysTo(t.DataLimitePagto)) : 0;
    // The discount date decides whether a discount is sent at all. A type other than the two below
    // leaves the object empty.
    if (t.DataDesconto.isValid()) {
        J d = J::object();
        if (t.TipoDesconto == TZUDaTipoDesconto::tdValorFixoAteDataInformada) {
            d["codigo"] = "VALORFIXODATAINFORMADA";
            d["valor"] = valor(t.ValorDesconto);
            // Counts back from the due date: a discount until 5 March on a boleto due on 10 March
            // gives 5.
            d["quantidadeDias"] = t.DataDesconto.daysTo(t.Vencimento());
        } else if (t.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada) {
            d["codigo"] = "PERCENTUALDATAINFORMADA";
            d["taxa"] = valor(t.ValorDesconto);
            d["quantidadeDias"] = t.DataDesconto.daysTo(t.Vencimento());
        }
        o["desconto"] = d;
    }
    if (t.ValorMoraJuros > 0) {
        // CodigoMoraEnvio reduces the title's interest settings to a number: 1 is an amount per
        // day and 2 a monthly rate, while 3 means exempt and is written for version 2 only.
        const qint64 codigo = CodigoMoraEnvio(t);
        J m = J::object();
        if (v3) {
            if (codigo == 1) {
                m["codigo"] = "VALORDIA";
                m["valor"] = valor(t.ValorMoraJuros);
            } else if (codigo == 2) {
                m["codigo"] = "TAXAMENSAL";
                m["taxa"] = valor(t.ValorMoraJuros);
            }
        } else if (codigo == 1) {
            // Version 2 names this key "codigoMora" when sending but "codigo" when answering,
            // which is why lerEncargosV2 looks for another name.
            m["codigoMora"] = "VALORDIA";
            m["data"] = u8(dataISO(t.DataMoraJuros));
            m["valor"] = valor(t.ValorMoraJuros);
            m["taxa"] = 0;
        } else if (codigo == 2) {
            m["codigoMora"] = "TAXAMENSAL";
            m["data"] = u8(dataISO(t.DataMoraJuros));
            m["taxa"] = valor(t.ValorMoraJuros);
            m["valor"] = 0;
        } else if (codigo == 3) {
            m["codigoMora"] = "ISENTO";
            m["taxa"] = 0;
            m["valor"] = 0;
        }
        o["mora"] = m;
    }
    // The date decides whether a fine is sent and the value decides its kind. With a date but no
    // value, version 2 states "NAOTEMMULTA" and version 3 gets an empty object.
    if (t.DataMulta.isValid()) {
        const bool tem = t.PercentualMulta > 0;
        J m = J::object();
        if (v3) {
            if (tem && t.MultaValorFixo) {
                m["codigo"] = "VALORFIXO";
                // PercentualMulta is the source for a fixed fine too, where it holds an amount in
                // money; MultaValorFixo tells the two uses apart.
                m["valor"] = valor(t.PercentualMulta);
            } else if (tem) {
                m["codigo"] = "PERCENTUAL";
                m["taxa"] = valor(t.PercentualMulta);
            }
        } else if (tem && t.MultaValorFixo) {
            m["codigoMulta"] = "VALORFIXO";
            m["data"] = u8(dataISO(t.DataMulta));
            m["valor"] = valor(t.PercentualMulta);
            m["taxa"] = 0;
        } else if (tem) {
            m["codigoMulta"] = "PERCENTUAL";
            m["data"] = u8(dataISO(t.DataMulta));
            m["taxa"] = valor(t.PercentualMulta);
            m["valor"] = 0;
        } else {
            m["codigoMulta"] = "NAOTEMMULTA";
            m["valor"] = 0;
            m["taxa"] = 0;
        }
        o["multa"] = m;
    }
    const TZUDaSacado& s = t.Sacado;
    // Punctuation goes but letters stay, since a CNPJ may contain letters; keeping digits alone
    // would shorten such a number and change the person type found from its length.
    const QString doc = letrasEDigitos(s.CNPJCPF);
    J p;
    p["cpfCnpj"] = u8(doc);
    p["tipoPessoa"] = u8(tipoPessoa(doc));
    p["nome"] = u8(s.NomeSacado);
    p["endereco"] = u8(s.Logradouro);
    p["numero"] = u8(s.Numero);
    p["complemento"] = u8(s.Complemento);
    p["bairro"] = u8(s.Bairro);
    // Only digits are sent: "01310-100" becomes "01310100".
    p["cep"] = u8(SoDigitos(s.CEP));
    p["cidade"] = u8(s.Cidade);
    p["uf"] = u8(s.UF);
    // An empty phone is sent as "0". From 10 digits on, the first two are the area code: "(11)
    // 98765-4321" gives ddd "11" and telefone "987654321". A shorter number has no area code and
    // goes whole into "telefone".
    QString fone = SoDigitos(s.Fone);
    if (fone.isEmpty())
        fone = QStringLiteral("0");
    if (fone.size() < 10) {
        p["telefone"] = u8(fone);
    } else {
        p["ddd"] = u8(fone.left(2));
        p["telefone"] = u8(fone.mid(2));
    }
    p["email"] = u8(s.Email);
    o["pagador"] = p;
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // The final beneficiary is optional, and its document decides whether it is sent; a name alone
    // is not enough.
    if (!a.CNPJCPF.isEmpty()) {
        const QString docA = letrasEDigitos(a.CNPJCPF);
        J b;
        b["nome"] = u8(a.NomeAvalista);
        b["cpfCnpj"] = u8(docA);
        b["tipoPessoa"] = u8(tipoPessoa(docA));
        b["cep"] = u8(a.CEP);
        b["endereco"] = u8(a.Logradouro);
        b["bairro"] = u8(a.Bairro);
        b["cidade"] = u8(a.Cidade);
        b["uf"] = u8(a.UF);
        o["beneficiarioFinal"] = b;
    }
    return QString::fromStdString(o.dump());
}

// Sends the prepared request and, for a version 3 registration, follows it with a detail query so
// that bar code and PIX data can be returned at once. The result is that of the last request sent.
bool TBoletoW_Inter_API::Enviar()
{
    bool r = TBoletoWSREST::Enviar();
    TZUDaWebService& ws = Boleto().Configuracoes().WebService;
    // Other operations, version 2, a missing title and an empty reply are finished after the first
    // request. A reply without a request code, such as an error, also keeps the first result.
    if (!V3() || ws.Operacao != TOperacao::tpInclui || !FTitulo || FRetornoWS.trimmed().isEmpty())
        return r;
    // The operation lives in the shared configuration and is changed for the second request. It is
    // put back on both ways out, because the reader chooses what to parse by it and the caller
    // still means a registration.
    const TOperacao antes = ws.Operacao;
    try {
        const J j = wsjson::Ler(FRetornoWS);
        const QString codigo = texto(j, "codigoSolicitacao");
        if (!codigo.isEmpty()) {
            // Kept with the title first: the charge is addressed by it from now on.
            FTitulo->NossoNumeroCorrespondente = codigo;
            // Must change before GerarDados, which derives the path, the GET method and the empty
            // body from it.
            ws.Operacao = TOperacao::tpConsultaDetalhe;
            GerarDados();
            r = TBoletoWSREST::Enviar();
        }
    } catch (...) {
        // A reply that cannot be parsed or a failed second request reaches the caller as thrown,
        // but with the operation restored. The request code, if read, stays in the title, so the
        // charge can still be queried later.
        ws.Operacao = antes;
        throw;
    }
    ws.Operacao = antes;
    return r;
}

// Reads the reply to a single-title operation into `r`. True means the reply was read, not that
// the bank accepted it: a refusal also gives true, with entries in the rejection list. The status
// code and the text sent are stored first, so they are there even without a reply.
bool TRetornoEnvio_Inter_API::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TOperacao operacao = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.Header.Operacao = operacao;
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    if (FRetWS.isEmpty())
        return true;
    const J j = wsjson::Ler(FRetWS);
    r.JSON = QString::fromStdString(j.dump());
    try {
        if (HTTPResultCode >= 400)
            lerErros(j, r);
        // With a rejection there is no title data to read, so the title fields stay as they were.
        if (r.ListaRejeicao().Count() > 0)
            return true;
        if (v3De(FZUDaBoleto)) {
            // A reply with just the request code is what remains when no detail followed. The code
            // goes to the title, for later operations, and to the record. After a detail query the
            // operation is again a registration, and a reply without that top-level code falls
            // through to lerTituloV3.
            if (operacao == TOperacao::tpInclui && !texto(j, "codigoSolicitacao").isEmpty()) {
                if (FZUDaTitulo)
                    FZUDaTitulo->NossoNumeroCorrespondente = texto(j, "codigoSolicitacao");
                r.DadosRet.IDBoleto.IDBoleto = texto(j, "codigoSolicitacao");
                return true;
            }
            if (operacao == TOperacao::tpInclui || operacao == TOperacao::tpConsultaDetalhe)
                lerTituloV3(j, r);
            return true;
        }
        // A version 2 registration returns only identifiers, so due date, amount and status are
        // not filled here.
        if (operacao == TOperacao::tpInclui) {
            TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
            id.CodBarras = texto(j, "codigoBarras");
            id.LinhaDig = texto(j, "linhaDigitavel");
            id.NossoNum = texto(j, "nossoNumero");
            r.DadosRet.TituloRet.CodBarras = id.CodBarras;
            r.DadosRet.TituloRet.LinhaDig = id.LinhaDig;
            r.DadosRet.TituloRet.NossoNumero = id.NossoNum;
            r.DadosRet.TituloRet.SeuNumero = texto(j, "seuNumero");
        } else if (operacao == TOperacao::tpConsultaDetalhe) {
            TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
            lerTituloV2(j, r);
            r.indicadorContinuidade = false;
            // The received total may come under either of two names; the one present in the reply
            // is used.
            t.ValorPago = moeda(j, j.contains("valorTotalRecebimento") ? "valorTotalRecebimento" : "valorTotalRecebido");
            t.ValorRecebido = t.ValorPago;
            // Depends on lerTituloV2 having run, since it uses both the status and the movement
            // date set there.
            if (baixado(t.EstadoTituloCobranca.toUpper(), {"RECEBIDO", "PAGO", "CANCELADO"}))
                t.DataBaixa = t.DataMovimento;
            lerEncargosV2(j, t);
        }
    } catch (const std::exception&) {
        // A reading error gives false, and the record keeps whatever was filled before it.
        return false;
    }
    return true;
}

// Reads one page of a list query, creating a record in the boleto's return list for each element.
// Paging data and the reply's JSON go into the first record only. An empty reply body creates no
// record at all.
bool TRetornoEnvio_Inter_API::LerListaRetorno()
{
    if (FRetWS.isEmpty())
        return true;
    const bool v3 = v3De(FZUDaBoleto);
    // A pointer, because it moves on to a new record for each further element. This first one
    // exists before the list is looked at, so rejections, paging data and an empty page have a
    // place to go.
    TZUDaBoletoRetornoWS* r = &FZUDaBoleto.CriarRetornoWebNaLista();
    r->HTTPResultCode = HTTPResultCode;
    r->JSONEnvio = FEnvWS;
    try {
        const J j = wsjson::Ler(FRetWS);
        if ((HTTPResultCode == 400 || HTTPResultCode == 404) && !texto(j, "codigo").isEmpty())
            rejeicao(*r, texto(j, "codigo"), texto(j, "parametro"), texto(j, "mensagem"));
        r->JSON = QString::fromStdString(j.dump());
        if (r->ListaRejeicao().Count() > 0)
            return true;
        const J& ultima = membro(j, v3 ? "ultimaPagina" : "last");
        // The end mark is accepted as a JSON boolean or as the text "true".
        const bool fim = ultima.is_boolean() ? ultima.get<bool>() : texto(j, v3 ? "ultimaPagina" : "last") == QLatin1String("true");
        const double indice = FZUDaBoleto.Configuracoes().WebService.Filtro.indiceContinuidade;
        r->indicadorContinuidade = !fim;
        // The next page is counted from the index that was asked, not from one in the reply: after
        // index 2 it is 3, and on the last page 0.
        r->proximoIndice = fim ? 0 : static_cast<int>(indice) + 1;
        bool primeiro = true;
        for (const J& e : lista(j, v3 ? "cobrancas" : "content")) {
            // The first element reuses the record created above. Later ones get a new record with
            // the same status and sent text.
            if (!primeiro) {
                TZUDaBoletoRetornoWS& novo = FZUDaBoleto.CriarRetornoWebNaLista();
                novo.HTTPResultCode = HTTPResultCode;
                novo.JSONEnvio = FEnvWS;
                r = &novo;
            }
            primeiro = false;
            TZUDaBoletoTituloRet& t = r->DadosRet.TituloRet;
            if (!v3) {
                // In version 2 each element must bring these four groups. If one is missing, the
                // reading of the page ends with false, and records created up to then stay in the
                // list.
                for (const char* obrigatorio : {"mora", "multa", "desconto1", "pagador"})
                    if (!e.contains(obrigatorio))
                        return false;
                lerTituloV2(e, *r);
                t.ValorPago = moeda(e, "valorTotalRecebimento");
                const QString situacao = t.EstadoTituloCobranca;
                if (baixado(situacao.toUpper(), {"CANCELADO", "EXPIRADO", "PAGO"}))
                    t.DataBaixa = dataInter(e, "dataHoraSituacao");
                if (situacao == QLatin1String("PAGO")) {
                    // The received amount is written only for a paid title; for other statuses
                    // just ValorPago is set.
                    t.ValorRecebido = moeda(e, "valorTotalRecebimento");
                    t.ValorPago = t.ValorRecebido;
                }
                lerEncargosV2(e, t);
                // The rest of the loop body reads the version 3 layout.
                continue;
            }
            // The three parts of a version 3 element are each optional, and an absent one leaves
            // its fields empty in the new record.
            if (e.contains("cobranca")) {
                const J& c = membro(e, "cobranca");
                t.NossoNumeroCorrespondente = texto(c, "codigoSolicitacao");
                t.ValorDocumento = moeda(c, "valorNominal");
                t.ValorAtual = moeda(c, "valorNominal");
                t.ValorPago = moeda(c, "valorTotalRecebido");
                t.Vencimento = dataInter(c, "dataVencimento");
                t.SeuNumero = texto(c, "seuNumero");
                t.DataRegistro = dataInter(c, "dataEmissao");
                t.EstadoTituloCobranca = texto(c, "situacao");
                t.DataMovimento = dataInter(c, "dataSituacao");
                t.DataCredito = t.DataMovimento;
                if (baixado(t.EstadoTituloCobranca, {"CANCELADO", "EXPIRADO", "PAGO", "RECEBIDO"}))
                    t.DataBaixa = t.DataMovimento;
                // Only these statuses mean money came in: they alone fill the received amount and
                // store where it was received as the status code. Cancelled and expired charges
                // get a write-off date without them.
                if (baixado(t.EstadoTituloCobranca, {"PAGO", "RECEBIDO"})) {
                    t.CodigoEstadoTituloCobranca = texto(c, "origemRecebimento");
                    t.ValorRecebido = t.ValorPago;
                }
                t.Sacado.NomeSacado = texto(membro(c, "pagador"), "nome");
                t.Sacado.CNPJCPF = texto(membro(c, "pagador"), "cpfCnpj");
            }
            if (e.contains("boleto")) {
                TZUDaBoletoIDBoleto& id = r->DadosRet.IDBoleto;
                id.CodBarras = texto(membro(e, "boleto"), "codigoBarras");
                id.LinhaDig = texto(membro(e, "boleto"), "linhaDigitavel");
                id.NossoNum = texto(membro(e, "boleto"), "nossoNumero");
                t.CodBarras = id.CodBarras;
                t.LinhaDig = id.LinhaDig;
                t.NossoNumero = id.NossoNum;
            }
            if (e.contains("pix")) {
                t.EMV = texto(membro(e, "pix"), "pixCopiaECola");
                t.TxId = texto(membro(e, "pix"), "txid");
            }
        }
    } catch (const std::exception&) {
        // Records made before the error remain in the list, so false means the page is incomplete
        // rather than absent.
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto
