/*
 * Registers, changes, cancels and queries boletos, and creates, cancels and reads their Pix,
 * through Banco do Brasil's REST billing API in JSON. The request side picks the path and query,
 * the HTTP method and the body from the same Operacao(), so a new operation needs its case in both
 * DefinirURL and GerarDados. The path names the title by the 20-character key of ChaveTitulo, and
 * TrataNossoNumero takes such a key apart again in the reply. The reply side looks for rejections
 * first and reads the title's data only when there are none. LerRetorno fills one return object
 * for a single title, LerListaRetorno one for each boleto of a list.
 */
#include "TBoletoW_BancoBrasil_API.h"

#include "LeituraJson.h"
#include "TBoletoWSJson.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "platform/text/Numbers.h"

#include <QUrl>


namespace kiv::finance::boleto {

using platform::Decimal;
using namespace json;
using T = TZUDaTipoOcorrencia;

namespace {

// Also joins the lines of a title's message before that text is cut, where each break counts as
// two characters.
const QString kCRLF = QStringLiteral("\r\n");

// Writes 5 March 2024 as "05.03.2024". An invalid date becomes an empty text, so a key that is set
// without a test of its date goes out as "" and not as null.
QString dataBB(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }


// The digits of a text as a whole number, 0 when there are none (or too many).
qint64 numero64(const QString& texto) { return platform::longOrZero(SoDigitos(texto)); }

// Turns the decimal into a double so that the JSON carries a number, not a quoted text.
double valor(const Decimal& d) { return d.toDouble(); }

// Raises a to z alone, by the fixed distance of 32 between the two cases; accented letters stay as
// they are, so "São" becomes "SãO". The length never changes, which lets callers cut before or
// after it.
QString maiusculasAZ(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return r;
}

// Keeps blanks, hyphens, dots, digits, A to Z and the accented capitals of the ranges below;
// everything else is dropped, not replaced. "nf 12/a" gives "NF 12A". Ç and Ñ lie outside the
// ranges, so "AÇO" gives "AO".
QString campoUtilizacao(const QString& documento)
{
    const auto aceito = [](char16_t c) {
        return c == u' ' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')
               || (c >= u'\u00C0' && c <= u'\u00C5') || (c >= u'\u00C8' && c <= u'\u00CF')
               || (c >= u'\u00D2' && c <= u'\u00D6') || (c >= u'\u00D9' && c <= u'\u00DC');
    };
    QString r;
    // The text is raised first, with toUpper and not maiusculasAZ, because only capitals pass the
    // filter: a small "á" would otherwise be lost instead of becoming "Á".
    for (const QChar c : documento.toUpper())
        if (aceito(c.unicode()))
            r += c;
    // The cut comes before the trim, so a blank left at either end by the filter or the cut goes
    // away and the result may be shorter than 30.
    return r.left(30).trimmed();
}

// The code is the place in the list counted from one: "CH" is 1, "DM" is 2, "PC" is 22. Text that
// is not in the list is read as a number, and 0 stands for what is neither.
int codigoEspecie(const QString& especie)
{
    // The order is the meaning here: a species put in or taken out anywhere but at the end shifts
    // the codes of those after it. The match is exact, capitals included.
    static const QStringList especies{QStringLiteral("CH"),  QStringLiteral("DM"),  QStringLiteral("DMI"), QStringLiteral("DS"),
                                      QStringLiteral("DSI"), QStringLiteral("DR"),  QStringLiteral("LC"),  QStringLiteral("NCC"),
                                      QStringLiteral("NCE"), QStringLiteral("NCI"), QStringLiteral("NCR"), QStringLiteral("NP"),
                                      QStringLiteral("NPR"), QStringLiteral("TM"),  QStringLiteral("TS"),  QStringLiteral("NS"),
                                      QStringLiteral("RC"),  QStringLiteral("FAT"), QStringLiteral("ND"),  QStringLiteral("AP"),
                                      QStringLiteral("ME"),  QStringLiteral("PC")};
    const qsizetype i = especies.indexOf(especie);
    if (i >= 0)
        return static_cast<int>(i) + 1;
    return static_cast<int>(inteiro(especie).value_or(0));
}

// Tells whether a protest term may be sent. Business days run from 3 to 5; every other day type is
// held to the calendar rule of 6 to 29, 35, 40 or 45. So 5 passes as business days and fails as
// calendar days, and 30 fails as both.
bool protestoAceito(TZUDaTipoDiasIntrucao tipo, int dias)
{
    if (tipo == TZUDaTipoDiasIntrucao::diUteis)
        return dias >= 3 && dias <= 5;
    return (dias >= 6 && dias <= 29) || dias == 35 || dias == 40 || dias == 45;
}

// 1 for a document of 11 characters once letrasEDigitos has taken out the punctuation, 2 for any
// other length, an empty one included.
int tipoInscricao(const QString& documento) { return letrasEDigitos(documento).size() == 11 ? 1 : 2; }

// The three discounts of a change (occurrence 5 or 52), each by its own keys.
void descontos(J& o, const TZUDaTitulo& t, bool novos)
{
    // Holds references into the title, so the list must not outlive the call.
    struct Desconto {
        const char* ordem;
        TZUDaTipoDesconto tipo;
        const Currency& valor;
        const QDate& data;
    };
    const Desconto lista[] = {{"Primeiro", t.TipoDesconto, t.ValorDesconto, t.DataDesconto},
                              {"Segundo", t.TipoDesconto2, t.ValorDesconto2, t.DataDesconto2},
                              {"Terceiro", t.TipoDesconto3, t.ValorDesconto3, t.DataDesconto3}};
    for (const Desconto& d : lista) {
        // The amount decides whether a discount is sent; one at zero or below leaves none of its
        // keys.
        if (!(d.valor > Decimal()))
            continue;
        // A std::string, so that the key's parts can be added with +. For the first discount with
        // a fixed amount the keys are "tipoPrimeiroDesconto", "valorPrimeiroDesconto" and
        // "dataPrimeiroDesconto"; with novos the last two become "novoValorPrimeiroDesconto" and
        // "novaDataLimitePrimeiroDesconto", while the type's key stays the same.
        const std::string ordem = d.ordem;
        o["tipo" + ordem + "Desconto"] = static_cast<int>(d.tipo);
        // A type other than these two sends its code and its date without an amount.
        if (d.tipo == TZUDaTipoDesconto::tdValorFixoAteDataInformada)
            o[(novos ? "novoValor" : "valor") + ordem + "Desconto"] = valor(d.valor);
        else if (d.tipo == TZUDaTipoDesconto::tdPercentualAteDataInformada)
            o[(novos ? "novoPercentual" : "percentual") + ordem + "Desconto"] = valor(d.valor);
        o[(novos ? "novaDataLimite" : "data") + ordem + "Desconto"] = u8(dataBB(d.data));
    }
}

// Lets CorpoAlteracao leave out the whole discount block when all three amounts are zero.
bool algumDesconto(const TZUDaTitulo& t)
{
    return !t.ValorDesconto.isZero() || !t.ValorDesconto2.isZero() || !t.ValorDesconto3.isZero();
}

} // namespace

// Sets up the token service: one host for each environment and a path common to the three. The
// API's own hosts are set in DefinirURL.
TBoletoW_BancoBrasil_API::TBoletoW_BancoBrasil_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
    FOAuth->URL().URLProducao = QStringLiteral("https://oauth.bb.com.br");
    FOAuth->URL().URLHomologacao = QStringLiteral("https://oauth.hm.bb.com.br");
    FOAuth->URL().URLSandBox = QStringLiteral("https://oauth.sandbox.bb.com.br");
    FOAuth->URL().SetPathURI(QStringLiteral("/oauth/token"));
    // The token parameters go in the body as a form; the scope's blanks stay encoded there.
    FOAuth->Payload = false;
}

// Throws on a blank KeyUser before a token is asked for. The key must be made known to the log
// before any address with it is written there; it is masked in its plain and its percent-encoded
// form because a query may show either.
void TBoletoW_BancoBrasil_API::DefinirAutorizacao()
{
    // Every address carries the developer key: without one nothing is asked of the bank.
    if (Boleto().Cedente().CedenteWS.KeyUser.trimmed().isEmpty())
        throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Obrigatório informar o KeyUser (gw-dev-app-key). "));
    // It rides in the logged URL: masked there, also as encoded.
    const QString chave = Boleto().Cedente().CedenteWS.KeyUser;
    FBoletoWS.Log().Segredo(chave);
    FBoletoWS.Log().Segredo(QString::fromLatin1(QUrl::toPercentEncoding(chave)));
    FPAuthorization = AutorizacaoBearer();
}

void TBoletoW_BancoBrasil_API::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

// Builds the headers anew for each request. The partner header has to be added after
// ClearHeaderParams, which would otherwise take it away, and it goes only when KeySoftwareHouse is
// filled.
void TBoletoW_BancoBrasil_API::GerarHeader()
{
    DefinirTipoConteudo();
    if (FTitulo)
        FPKeyUser.clear();
    FPIdentificador.clear();
    ClearHeaderParams();
    if (!Boleto().KeySoftwareHouse.isEmpty())
        AddHeaderParam(QStringLiteral("x-bb-portal-devx-cnpj-parceiro"), Boleto().KeySoftwareHouse);
}

// "000", seven places of the agreement and ten of the bank's number make 20 characters: agreement
// "1234567" with number "0000000123" gives "00012345670000000123". A short agreement is filled
// with zeros on the left, a short number with blanks. TrataNossoNumero relies on this length and
// on the first ten places.
QString TBoletoW_BancoBrasil_API::ChaveTitulo(TZUDaTitulo& titulo) const
{
    // The API layout's form, also for the accounts kept on the plain Banco do Brasil type.
    return QStringLiteral("000") + Boleto().Cedente().Convenio.left(7).rightJustified(7, QLatin1Char('0'))
           + titulo.GetNossoNumero().left(10).rightJustified(10, QLatin1Char(' '));
}

// Sets the three hosts and then the path and query of the operation. The developer key goes in
// every query.
void TBoletoW_BancoBrasil_API::DefinirURL()
{
    FPURL->URLProducao = QStringLiteral("https://api.bb.com.br/cobrancas/v2");
    FPURL->URLHomologacao = QStringLiteral("https://api.hm.bb.com.br/cobrancas/v2");
    FPURL->URLSandBox = QStringLiteral("https://api.sandbox.bb.com.br/cobrancas/v2");
    // Empty without a title. The registration and the list query do not use it; the other
    // operations put it in their path and so need FTitulo.
    const QString chave = FTitulo ? ChaveTitulo(*FTitulo) : QString();
    const TBoletoWSPares app{{QStringLiteral("gw-dev-app-key"), Boleto().Cedente().CedenteWS.KeyUser}};
    // Repeats the developer key and adds the agreement, for the two GETs on a single title: they
    // carry no body, which is where the other title operations put numeroConvenio.
    const TBoletoWSPares convenio{app.first(), {QStringLiteral("numeroConvenio"), SoDigitos(Boleto().Cedente().Convenio)}};
    const QString boleto = QStringLiteral("/boletos/") + chave;
    switch (Operacao()) {
    case TOperacao::tpInclui: FPURL->SetPathURI(QStringLiteral("/boletos"), app); break;
    case TOperacao::tpAltera: FPURL->SetPathURI(boleto, app); break;
    case TOperacao::tpBaixa: FPURL->SetPathURI(boleto + QStringLiteral("/baixar"), app); break;
    // Shares its path with the registration; the GET or POST chosen in GerarDados tells the two
    // apart.
    case TOperacao::tpConsulta: FPURL->SetPathURI(QStringLiteral("/boletos"), app + ConsultaLista()); break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI(boleto, convenio); break;
    case TOperacao::tpPIXCriar: FPURL->SetPathURI(boleto + QStringLiteral("/gerar-pix"), app); break;
    case TOperacao::tpPIXCancelar: FPURL->SetPathURI(boleto + QStringLiteral("/cancelar-pix"), app); break;
    case TOperacao::tpPIXConsultar: FPURL->SetPathURI(boleto + QStringLiteral("/pix"), convenio); break;
    // Leaves the path alone for other operations; GerarDados is what refuses them, with an
    // exception.
    default: break;
    }
}

// Builds the query of the list from the configured filter. The situation, the branch and the
// account are mandatory and each throws when missing; the remaining filters are sent only when
// set.
TBoletoWSPares TBoletoW_BancoBrasil_API::ConsultaLista() const
{
    const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
    const TZUDaCedente& c = Boleto().Cedente();
    if (f.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbNenhum)
        throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Obrigatório informar o indicadorSituacao diferente de isbNenhum. "));
    if (c.Agencia().isEmpty())
        throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Obrigatório informar o agenciaBeneficiario. "));
    if (c.Conta().isEmpty())
        throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Obrigatório informar o contaBeneficiario. "));
    // Passing through a number drops the leading zeros and whatever is no digit: "00123" goes out
    // as "123".
    const auto semZeros = [](const QString& t) { return QString::number(numero64(t)); };
    TBoletoWSPares q;
    // Adds a pair only when the condition holds. The value is built before the condition is looked
    // at, so each expression below must bear an unset filter, as left and mid do with a text that
    // is too short.
    const auto se = [&q](bool condicao, const char* chave, const QString& v) {
        if (condicao)
            q.append({QString::fromLatin1(chave), v});
    };
    // Only isbBaixado asks for "B"; every other situation that passed the check above asks for
    // "A".
    se(true, "indicadorSituacao", f.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbBaixado ? QStringLiteral("B") : QStringLiteral("A"));
    se(f.contaCaucao > 0, "contaCaucao", QString::number(f.contaCaucao));
    se(true, "agenciaBeneficiario", semZeros(c.Agencia()));
    se(true, "contaBeneficiario", semZeros(c.Conta()));
    se(f.carteira > 0, "carteiraConvenio", QString::number(f.carteira));
    se(f.carteiraVariacao > 0, "variacaoCarteiraConvenio", QString::number(f.carteiraVariacao));
    se(f.modalidadeCobranca > 0, "modalidadeCobranca", QString::number(f.modalidadeCobranca));
    // The length tells the kind of document: 14 characters go as 12 plus 2 check digits under the
    // CNPJ keys, 11 as 9 plus 2 under the CPF keys. Any other length sends none of the four, so
    // the payer does not narrow the list.
    const QString doc = letrasEDigitos(f.cnpjCpfPagador);
    se(doc.size() == 14, "cnpjPagador", doc.left(12));
    se(doc.size() == 14, "digitoCNPJPagador", doc.mid(12, 2));
    se(doc.size() == 11, "cpfPagador", doc.left(9));
    se(doc.size() == 11, "digitoCPFPagador", doc.mid(9, 2));
    const struct {
        const char* inicio;
        const char* fim;
        const TZUDaDataPeriodo& periodo;
    } periodos[] = {{"dataInicioVencimento", "dataFimVencimento", f.dataVencimento},
                    {"dataInicioRegistro", "dataFimRegistro", f.dataRegistro},
                    {"dataInicioMovimento", "dataFimMovimento", f.dataMovimento}};
    // Each end of a period is tested by itself, so a period may be open on either side.
    for (const auto& p : periodos) {
        se(p.periodo.DataInicio.isValid(), p.inicio, dataBB(p.periodo.DataInicio));
        se(p.periodo.DataFinal.isValid(), p.fim, dataBB(p.periodo.DataFinal));
    }
    se(f.codigoEstadoTituloCobranca > 0, "codigoEstadoTituloCobranca", QString::number(f.codigoEstadoTituloCobranca));
    se(f.boletoVencido != TZUDaIndicadorBoletoVencido::ibvNenhum, "boletoVencido",
       f.boletoVencido == TZUDaIndicadorBoletoVencido::ibvSim ? QStringLiteral("S") : QStringLiteral("N"));
    // Fifteen significant digits keep a long index whole: 1234567 stays so, where the default of
    // six would write 1.23457e+06.
    se(f.indiceContinuidade > 0, "indice", QString::number(f.indiceContinuidade, 'g', 15));
    return q;
}

// Chooses the HTTP method and the body for the operation. Without a title the method is still set
// but FPDadosMsg keeps what it had. The GETs set no body, as their data is in the query.
void TBoletoW_BancoBrasil_API::GerarDados()
{
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (FTitulo)
            FPDadosMsg = CorpoInclusao(*FTitulo);
        break;
    case TOperacao::tpAltera:
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        if (FTitulo)
            FPDadosMsg = CorpoAlteracao(*FTitulo);
        break;
    // These three differ only in their path, which already names the title, so the agreement is
    // all the body has to say.
    case TOperacao::tpBaixa:
    case TOperacao::tpPIXCriar:
    case TOperacao::tpPIXCancelar:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (FTitulo)
            FPDadosMsg = CorpoConvenio();
        break;
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe:
    case TOperacao::tpPIXConsultar: FMetodoHTTP = TMetodoHTTP::htGET; break;
    default: throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

// Agreement "0123456" gives {"numeroConvenio":123456}: it is sent as a number, without leading
// zeros.
QString TBoletoW_BancoBrasil_API::CorpoConvenio() const
{
    J o;
    o["numeroConvenio"] = numero64(Boleto().Cedente().Convenio);
    return QString::fromStdString(o.dump());
}

// Maps the title, its payer and its guarantor to the registration's JSON. Blocks such as
// discounts, interest and penalty are left out when the title has no data for them. It throws on a
// protest term the rule does not accept. The title is not const because ChaveTitulo takes it so.
QString TBoletoW_BancoBrasil_API::CorpoInclusao(TZUDaTitulo& t) const
{
    const TZUDaCedente& c = Boleto().Cedente();
    J o;
    o["numeroConvenio"] = numero64(c.Convenio);
    o["numeroCarteira"] = numero64(t.Carteira);
    o["numeroVariacaoCarteira"] = numero64(c.Modalidade);
    // 4 for a linked title, 1 for every other kind.
    o["codigoModalidade"] = c.CaracTitulo == TZUDaCaracTitulo::tcVinculada ? 4 : 1;
    o["dataEmissao"] = u8(dataBB(t.DataDocumento));
    o["dataVencimento"] = u8(dataBB(t.Vencimento()));
    o["valorOriginal"] = valor(t.ValorDocumento());
    o["valorAbatimento"] = valor(t.ValorAbatimento);
    // Stays 0 when the title has no valid protest date, and the key is sent all the same. The term
    // is checked only when there is such a date.
    int diasProtesto = 0;
    if (t.DataProtesto().isValid()) {
        if (!protestoAceito(t.TipoDiasProtesto(), t.DiasDeProtesto()))
            throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" TipoDiasProtesto ou DataProtesto inválido.") + kCRLF
                                         + QStringLiteral("Para DiasUteis: deve ser entre 3 e 5.") + kCRLF
                                         + QStringLiteral("Para DiasCorridos: deve ser 6..29, 35, 40 ou 45.") + kCRLF
                                         + QStringLiteral("Veja: https://developers.bb.com.br (Cobranças, protesto)"));
        diasProtesto = t.DiasDeProtesto();
    }
    o["quantidadeDiasProtesto"] = diasProtesto;
    // The limit goes as days after the due date: due on 10 March and payable until 20 March gives
    // 10. Without a limit date both keys are left out.
    if (t.DataLimitePagto.isValid()) {
        o["indicadorAceiteTituloVencido"] = "S";
        o["numeroDiasLimiteRecebimento"] = t.Vencimento().daysTo(t.DataLimitePagto);
    }
    o["codigoAceite"] = t.Aceite == TZUDaAceiteTitulo::atSim ? "A" : "N";
    o["codigoTipoTitulo"] = codigoEspecie(t.EspecieDoc);
    o["descricaoTipoTitulo"] = u8(t.EspecieDoc);
    o["indicadorPermissaoRecebimentoParcial"] = t.TipoPagamento == TTipo_Pagamento::tpAceita_Qualquer_Valor ? "S" : "N";
    o["campoUtilizacaoBeneficiario"] = u8(campoUtilizacao(t.NumeroDocumento));
    // The title's own number falls back on the document number. It is trimmed before the cut, so
    // leading blanks do not use up the 15 places.
    o["numeroTituloBeneficiario"] = u8(maiusculasAZ(t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero).trimmed().left(15));
    // The key is sent only when the number reads as one above zero; otherwise the title goes
    // without it, and the reply's "numero" is what LerRetorno takes.
    if (inteiro(t.GetNossoNumero()).value_or(0) > 0)
        o["numeroTituloCliente"] = u8(ChaveTitulo(t));
    // The lines become one text of at most 30 characters, line breaks included, so usually little
    // more than the first line gets through.
    o["mensagemBloquetoOcorrencia"] = u8(maiusculasAZ(t.Mensagem.join(kCRLF).trimmed().left(30)));
    const struct {
        const char* chave;
        const QDate& data;
        TZUDaTipoDesconto tipo;
        const Currency& valor;
    } descontosTitulo[] = {{"desconto", t.DataDesconto, t.TipoDesconto, t.ValorDesconto},
                           {"segundoDesconto", t.DataDesconto2, t.TipoDesconto2, t.ValorDesconto2},
                           {"terceiroDesconto", t.DataDesconto3, t.TipoDesconto3, t.ValorDesconto3}};
    // Here a valid date decides whether a discount is sent, while descontos goes by the amount. A
    // type other than the two below sends only the type and the date.
    for (const auto& d : descontosTitulo) {
        if (!d.data.isValid())
            continue;
        J x;
        x["tipo"] = static_cast<int>(d.tipo);
        x["dataExpiracao"] = u8(dataBB(d.data));
        if (d.tipo == TZUDaTipoDesconto::tdValorFixoAteDataInformada)
            x["valor"] = valor(d.valor);
        else if (d.tipo == TZUDaTipoDesconto::tdPercentualAteDataInformada)
            x["porcentagem"] = valor(d.valor);
        o[d.chave] = x;
    }
    // Code 1 sends ValorMoraJuros as an amount, code 2 as a percentage; with another code only the
    // type goes.
    if (t.ValorMoraJuros > 0) {
        const qint64 codigo = CodigoMoraEnvio(t);
        J j;
        j["tipo"] = codigo;
        if (codigo == 1)
            j["valor"] = valor(t.ValorMoraJuros);
        else if (codigo == 2)
            j["porcentagem"] = valor(t.ValorMoraJuros);
        o["jurosMora"] = j;
    }
    if (t.DataMulta.isValid()) {
        // PercentualMulta holds either a percentage or an amount, and MultaValorFixo says which: 2
        // with the flag set goes as "valor" 2 under type 1, without it as "porcentagem" 2 under
        // type 2. A date without a positive figure gives type 0 and nothing else.
        const int codigo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 0;
        J m;
        m["tipo"] = codigo;
        if (codigo != 0)
            m["data"] = u8(dataBB(t.DataMulta));
        if (codigo == 1)
            m["valor"] = valor(t.PercentualMulta);
        else if (codigo == 2)
            m["porcentagem"] = valor(t.PercentualMulta);
        o["multa"] = m;
    }
    const TZUDaSacado& s = t.Sacado;
    J p;
    p["tipoInscricao"] = tipoInscricao(s.CNPJCPF);
    p["numeroInscricao"] = u8(letrasEDigitos(s.CNPJCPF));
    p["nome"] = u8(s.NomeSacado);
    p["endereco"] = u8(s.Logradouro + QLatin1Char(' ') + s.Numero);
    // A number in this body, so "01310-100" goes as 1310100; the address change in CorpoAlteracao
    // sends the postcode as text.
    p["cep"] = numero64(s.CEP);
    p["cidade"] = u8(s.Cidade);
    p["bairro"] = u8(s.Bairro);
    p["uf"] = u8(s.UF);
    o["pagador"] = p;
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // The guarantor is sent only when it has a document, whatever its name says.
    if (!a.CNPJCPF.isEmpty()) {
        J b;
        b["tipoInscricao"] = tipoInscricao(a.CNPJCPF);
        b["numeroInscricao"] = u8(letrasEDigitos(a.CNPJCPF));
        b["nome"] = u8(a.NomeAvalista);
        o["beneficiarioFinal"] = b;
    }
    // The bureau is sent only along with a positive number of days, and as 0 when its code is not
    // a number.
    if (t.DiasDeNegativacao() > 0) {
        o["quantidadeDiasNegativacao"] = t.DiasDeNegativacao();
        o["orgaoNegativador"] = inteiro(t.OrgaoNegativador).value_or(0);
    }
    o["indicadorPix"] = c.CedenteWS.IndicadorPix ? "S" : "N";
    return QString::fromStdString(o.dump());
}

// One occurrence makes one change: its indicator set to "S" and, where it has values, a block with
// them. The indicator is set even when the block is left out for want of a value. An occurrence
// with no case here gives a body with the agreement alone.
QString TBoletoW_BancoBrasil_API::CorpoAlteracao(const TZUDaTitulo& t) const
{
    J o;
    o["numeroConvenio"] = numero64(Boleto().Cedente().Convenio);
    const auto flag = [&o](const char* chave) { o[chave] = "S"; };
    const Decimal zero;
    switch (t.OcorrenciaOriginal.Tipo) {
    case T::toRemessaConcederAbatimento:
        flag("indicadorIncluirAbatimento");
        if (t.ValorAbatimento > zero)
            o["abatimento"] = J{{"valorAbatimento", valor(t.ValorAbatimento)}};
        break;
    // Cancelling and changing a rebate use the same indicator. With 10.00 in the title the block
    // carries novoValorAbatimento 10; with zero only the indicator goes.
    case T::toRemessaCancelarAbatimento:
    case T::toRemessaAlterarValorAbatimento:
        flag("indicadorAlterarAbatimento");
        if (t.ValorAbatimento > zero)
            o["alteracaoAbatimento"] = J{{"novoValorAbatimento", valor(t.ValorAbatimento)}};
        break;
    case T::toRemessaConcederDesconto:
        flag("indicadorAtribuirDesconto");
        if (algumDesconto(t)) {
            // Made an object from the start: a default J would go out as null if descontos added
            // no key.
            J d = J::object();
            descontos(d, t, false);
            o["desconto"] = d;
        }
        break;
    case T::toRemessaAlterarVencimento:
        flag("indicadorNovaDataVencimento");
        if (t.Vencimento().isValid())
            o["alteracaoData"] = J{{"novaDataVencimento", u8(dataBB(t.Vencimento()))}};
        break;
    case T::toRemessaProtestar:
        flag("indicadorProtestar");
        if (t.DiasDeProtesto() > 0)
            o["protesto"] = J{{"quantidadeDiasProtesto", t.DiasDeProtesto()}};
        break;
    case T::toRemessaSustarProtesto: flag("indicadorSustacaoProtesto"); break;
    case T::toRemessaCancelarInstrucaoProtesto: flag("indicadorCancelarProtesto"); break;
    case T::toRemessaDispensarJuros: flag("indicadorDispensarJuros"); break;
    case T::toRemessaAlterarNomeEnderecoSacado: {
        flag("indicadorAlterarEnderecoPagador");
        const TZUDaSacado& s = t.Sacado;
        J e;
        e["enderecoPagador"] = u8(s.Logradouro);
        e["bairroPagador"] = u8(s.Bairro);
        e["cidadePagador"] = u8(s.Cidade);
        e["UFPagador"] = u8(s.UF);
        e["CEPPagador"] = u8(s.CEP);
        o["alteracaoEndereco"] = e;
        break;
    }
    case T::toRemessaAlterarSeuNumero:
        flag("indicadorAlterarSeuNumero");
        if (!t.SeuNumero.isEmpty())
            o["alteracaoSeuNumero"] = J{{"codigoSeuNumero", u8(t.SeuNumero)}};
        break;
    case T::toRemessaCobrarJurosMora:
        flag("indicadorCobrarJuros");
        if (t.ValorMoraJuros > 0) {
            // Read straight from the title, with 3 for a code that is not a number. Codes 1 and 2
            // choose between amount and rate; with 3 the block holds just tipoJuros.
            const qint64 codigo = inteiro(t.CodigoMora).value_or(3);
            J j;
            j["tipoJuros"] = codigo;
            if (codigo == 1)
                j["valorJuros"] = valor(t.ValorMoraJuros);
            else if (codigo == 2)
                j["taxaJuros"] = valor(t.ValorMoraJuros);
            o["juros"] = j;
        }
        break;
    case T::toRemessaAlterarMulta:
        flag("indicadorCobrarMulta");
        if (t.DataMulta.isValid()) {
            // As in the registration, except that a date without a positive figure gives 3 here,
            // not 0, and the start date is sent with every code.
            const int codigo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 3;
            J m;
            m["tipoMulta"] = codigo;
            m["dataInicioMulta"] = u8(dataBB(t.DataMulta));
            if (codigo == 1)
                m["valorMulta"] = valor(t.PercentualMulta);
            else if (codigo == 2)
                m["taxaMulta"] = valor(t.PercentualMulta);
            o["multa"] = m;
        }
        break;
    case T::toRemessaDispensarMulta: flag("indicadorDispensarMulta"); break;
    // Same data as the granting of a discount, but with the "novo" keys and in a block of its own.
    case T::toRemessaAlterarDesconto:
        flag("indicadorAlterarDesconto");
        if (algumDesconto(t)) {
            J d = J::object();
            descontos(d, t, true);
            o["alteracaoDesconto"] = d;
        }
        break;
    // Moves only the limit dates. Each valid date goes under its own key and the others are left
    // out, so the amounts and types are not mentioned at all.
    case T::toRemessaNaoConcederDesconto:
        flag("indicadorAlterarDataDesconto");
        if (t.DataDesconto.isValid() || t.DataDesconto2.isValid() || t.DataDesconto3.isValid()) {
            J d = J::object();
            if (t.DataDesconto.isValid())
                d["novaDataLimitePrimeiroDesconto"] = u8(dataBB(t.DataDesconto));
            if (t.DataDesconto2.isValid())
                d["novaDataLimiteSegundoDesconto"] = u8(dataBB(t.DataDesconto2));
            if (t.DataDesconto3.isValid())
                d["novaDataLimiteTerceiroDesconto"] = u8(dataBB(t.DataDesconto3));
            o["alteracaoDataDesconto"] = d;
        }
        break;
    case T::toRemessaAlterarPrazoLimiteRecebimento: {
        flag("indicadorAlterarPrazoBoletoVencido");
        // Counted from the due date as in the registration. It is 0 when either date is missing,
        // and then, as with a limit on or before the due date, no block is sent.
        const qint64 dias = t.Vencimento().isValid() && t.DataLimitePagto.isValid() ? t.Vencimento().daysTo(t.DataLimitePagto) : 0;
        if (dias > 0)
            o["alteracaoPrazo"] = J{{"quantidadeDiasAceite", dias}};
        break;
    }
    case T::toRemessaNegativacaoSemProtesto:
    case T::toRemessaExcluirNegativacaoSerasaBaixar:
    case T::toRemessaPedidoNegativacao:
    // Four occurrences share one indicator and the type tells them apart: 4 and 3 for the two
    // exclusions, 1 for an inclusion. An exclusion always sends its block; an inclusion only with
    // a positive number of days. The bureau goes as text in the first case and as a number in the
    // second.
    case T::toRemessaExcluirNegativacaoBaixar: {
        flag("indicadorNegativar");
        const T tipo = t.OcorrenciaOriginal.Tipo;
        J n = J::object();
        if (tipo == T::toRemessaExcluirNegativacaoSerasaBaixar || tipo == T::toRemessaExcluirNegativacaoBaixar) {
            n["tipoNegativacao"] = tipo == T::toRemessaExcluirNegativacaoSerasaBaixar ? 4 : 3;
            if (!t.OrgaoNegativador.isEmpty())
                n["orgaoNegativador"] = u8(t.OrgaoNegativador);
            o["negativacao"] = n;
        } else if (t.DiasDeNegativacao() > 0) {
            n["quantidadeDiasNegativacao"] = t.DiasDeNegativacao();
            n["tipoNegativacao"] = 1;
            if (!t.OrgaoNegativador.isEmpty())
                n["orgaoNegativador"] = inteiro(t.OrgaoNegativador).value_or(0);
            o["negativacao"] = n;
        }
        break;
    }
    case T::toRemessaAlteracaoValorNominal:
        flag("indicadorNovoValorNominal");
        if (!t.ValorDocumento().isZero()) {
            J v = J::object();
            if (t.ValorDocumento() > zero)
                v["novoValorNominal"] = valor(t.ValorDocumento());
            o["alteracaoValor"] = v;
        }
        break;
    default: break;
    }
    return QString::fromStdString(o.dump());
}

// ---- Replies ----

namespace {

// Turns the dots into slashes and takes days and months of one or two digits: "05.03.2024" and
// "5.3.2024" both give 5 March 2024. A missing or odd text gives an invalid date, not an error.
QDate data(const J& j, const char* chave)
{
    QString t = texto(j, chave).trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char('/'));
    return QDate::fromString(t, QStringLiteral("d/M/yyyy"));
}

// An unknown code, such as 20, gives an empty text, which the caller takes as a sign to leave the
// state alone.
QString estadoTitulo(qint64 codigo)
{
    static const QHash<qint64, QString> estados{
        {1, QStringLiteral("NORMAL")},
        {2, QStringLiteral("MOVIMENTO CARTORIO")},
        {3, QStringLiteral("EM CARTORIO")},
        {4, QStringLiteral("TITULO COM OCORRENCIA DE CARTORIO")},
        {5, QStringLiteral("PROTESTADO ELETRONICO")},
        {6, QStringLiteral("LIQUIDADO")},
        {7, QStringLiteral("BAIXADO")},
        {8, QStringLiteral("TITULO COM PENDENCIA DE CARTORIO")},
        {9, QStringLiteral("TITULO PROTESTADO MANUAL")},
        {10, QStringLiteral("TITULO BAIXADO/PAGO EM CARTORIO")},
        {11, QStringLiteral("TITULO LIQUIDADO/PROTESTADO")},
        {12, QStringLiteral("TITULO LIQUID/PGCRTO")},
        {13, QStringLiteral("TITULO PROTESTADO AGUARDANDO BAIXA")},
        {14, QStringLiteral("TITULO EM LIQUIDACAO")},
        {15, QStringLiteral("TITULO AGENDADO")},
        {16, QStringLiteral("TITULO CREDITADO")},
        {17, QStringLiteral("PAGO EM CHEQUE - AGUARD.LIQUIDACAO")},
        {18, QStringLiteral("PAGO PARCIALMENTE")},
        {19, QStringLiteral("PAGO PARCIALMENTE CREDITADO")},
        {21, QStringLiteral("TITULO AGENDADO COMPE")},
        {80, QStringLiteral("EM PROCESSAMENTO (ESTADO TRANSITÓRIO")},
    };
    return estados.value(codigo);
}

// The same rule as estadoTitulo: a code not in the table gives an empty text and changes nothing.
QString tipoBaixa(qint64 codigo)
{
    static const QHash<qint64, QString> baixas{
        {1, QStringLiteral("BAIXADO POR SOLICITACAO")},     {2, QStringLiteral("ENTREGA FRANCO PAGAMENTO")},
        {9, QStringLiteral("COMANDADA BANCO")},             {10, QStringLiteral("COMANDADA CLIENTE - ARQUIVO")},
        {11, QStringLiteral("COMANDADA CLIENTE - ON-LINE")}, {12, QStringLiteral("DECURSO PRAZO - CLIENTE")},
        {13, QStringLiteral("DECURSO PRAZO - BANCO")},       {15, QStringLiteral("PROTESTADO")},
        {31, QStringLiteral("LIQUIDADO ANTERIORMENTE")},     {32, QStringLiteral("HABILITADO EM PROCESSO")},
        {35, QStringLiteral("TRANSFERIDO PARA PERDAS")},     {51, QStringLiteral("REGISTRADO INDEVIDAMENTE")},
        {90, QStringLiteral("BAIXA AUTOMATICA")},
    };
    return baixas.value(codigo);
}

// An empty reply of a missing resource or of a bank out of service.
void rejeicaoSemCorpo(TZUDaBoletoRetornoWS& r, int status)
{
    // Any other status with an empty body adds no rejection, and both readers still return true;
    // the caller then has HTTPResultCode to go by.
    if (status == 404) {
        TZUDaBoletoRejeicao& x = r.CriarRejeicaoLista();
        x.Codigo = QStringLiteral("404");
        x.Mensagem = QStringLiteral("NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.");
    } else if (status == 503) {
        TZUDaBoletoRejeicao& x = r.CriarRejeicaoLista();
        x.Codigo = QStringLiteral("503");
        x.Versao = QStringLiteral("ERRO INTERNO BB");
        x.Mensagem = QStringLiteral("SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. "
                                    "Tente mais tarde.");
        x.Ocorrencia = QStringLiteral("ERRO INTERNO nos servidores do Banco do Brasil.");
    }
}

// For an error told in the top level of the reply instead of in a list. Without a text in "error"
// nothing is added, so it can be called on any reply.
void rejeicaoError(const J& j, TZUDaBoletoRetornoWS& r)
{
    if (texto(j, "error").isEmpty())
        return;
    TZUDaBoletoRejeicao& x = r.CriarRejeicaoLista();
    x.Codigo = texto(j, "statusCode");
    x.Versao = texto(j, "error");
    x.Mensagem = texto(j, "message");
}

// Gathers the rejections from the shapes an error reply may have: the list "erros" with either of
// two sets of names, a single "error" at the top, and the list "errors".
void rejeicoes(const J& j, TZUDaBoletoRetornoWS& r)
{
    const J& erros = lista(j, "erros");
    for (const J& e : erros) {
        TZUDaBoletoRejeicao& x = r.CriarRejeicaoLista();
        // The entry uses the longer names when all three of the short ones are empty; one filled
        // short name is enough to read it the other way.
        if (texto(e, "codigo").isEmpty() && texto(e, "mensagem").isEmpty() && texto(e, "ocorrencia").isEmpty()) {
            x.Codigo = texto(e, "codigoMensagem");
            x.Versao = texto(e, "versaoMensagem");
            x.Mensagem = texto(e, "textoMensagem");
        } else {
            x.Codigo = texto(e, "codigo");
            x.Versao = texto(e, "versao");
            x.Mensagem = texto(e, "mensagem");
            x.Ocorrencia = texto(e, "ocorrencia");
        }
    }
    // The single error is looked at only when the list brought nothing.
    if (erros.empty())
        rejeicaoError(j, r);
    // Read besides the above, not instead of it. Its messages are also joined into MsgRetorno: "A"
    // and "B" give "A, B".
    if (membro(j, "errors").is_array()) {
        QStringList mensagens;
        for (const J& e : membro(j, "errors")) {
            TZUDaBoletoRejeicao& x = r.CriarRejeicaoLista();
            x.Codigo = texto(e, "code");
            x.Mensagem = texto(e, "message");
            mensagens << x.Mensagem;
        }
        r.MsgRetorno = mensagens.join(QStringLiteral(", "));
    }
}

// Reads the Pix data by names with a dot in them, for the Pix operations; the registration's reply
// is read through its member qrCode instead.
void pixPontuado(const J& j, TZUDaBoletoTituloRet& t)
{
    t.UrlPix = texto(j, "qrCode.url");
    t.TxId = texto(j, "qrCode.txId");
    t.EMV = texto(j, "qrCode.emv");
}

// Fills the identification first and copies it to the title, so both hold the same numbers,
// rebuilt ones included.
void lerDetalhe(const J& j, TZUDaBoletoRetornoWS& r)
{
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    id.CodBarras = texto(j, "textoCodigoBarrasTituloCobranca");
    id.LinhaDig = texto(j, "codigoLinhaDigitavel");
    id.NossoNum = texto(j, "id");
    // Without an id the number is taken from the bar code: 17 digits after the first 25, with
    // "000" before them, make the 20 of ChaveTitulo's form.
    if (id.NossoNum.isEmpty() && !id.CodBarras.isEmpty())
        id.NossoNum = QStringLiteral("000") + id.CodBarras.mid(25, 17);
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.NossoNumero = id.NossoNum;
    t.NossoNumeroCorrespondente = TRetornoEnvio_BancoBrasil_API::TrataNossoNumero(texto(j, "id"));
    t.Carteira = texto(j, "numeroCarteiraCobranca");
    t.Modalidade = static_cast<int>(inteiroJ(j, "numeroVariacaoCarteiraCobranca"));
    t.Contrato = texto(j, "numeroContratoCobranca");
    t.SeuNumero = texto(j, "numeroTituloCedenteCobranca");
    t.NumeroDocumento = texto(j, "textoCampoUtilizacaoCedente");
    t.DataRegistro = data(j, "dataRegistroTituloCobranca");
    // The registration date serves as the movement date too.
    t.DataMovimento = t.DataRegistro;
    t.Vencimento = data(j, "dataVencimentoTituloCobranca");
    t.DataDocumento = data(j, "dataEmissaoTituloCobranca");
    t.DataCredito = data(j, "dataCreditoLiquidacao");
    t.DataBaixa = data(j, "dataRecebimentoTitulo");
    t.DataDesconto = data(j, "dataDescontoTitulo");
    t.DataDesconto2 = data(j, "dataSegundoDescontoTitulo");
    t.DataDesconto3 = data(j, "dataTerceiroDescontoTitulo");
    t.DataMulta = data(j, "dataMultaTitulo");
    t.DataProtesto = data(j, "dataProtestoTituloCobranca");
    t.CodigoEstadoTituloCobranca = texto(j, "codigoEstadoTituloCobranca");
    const QString estado = estadoTitulo(inteiroJ(j, "codigoEstadoTituloCobranca"));
    // An unknown state leaves the text as it was. The kind of write-off below comes later on
    // purpose of precedence: state 7 gives "BAIXADO", and write-off code 1 then makes it "BAIXADO
    // POR SOLICITACAO".
    if (!estado.isEmpty())
        t.EstadoTituloCobranca = estado;
    t.CodigoCanalTituloCobranca = texto(j, "codigoCanalPagamento");
    t.ValorDocumento = moeda(j, "valorOriginalTituloCobranca");
    t.ValorAtual = moeda(j, "valorAtualTituloCobranca");
    t.ValorPago = moeda(j, "valorPagoSacado");
    t.ValorRecebido = moeda(j, "valorCreditoCedente");
    t.ValorMoraJuros = moeda(j, "valorJuroMoraRecebido");
    t.ValorDesconto = moeda(j, "valorDescontoUtilizado");
    t.ValorOutrosCreditos = moeda(j, "valorOutroRecebido");
    t.ValorIOF = moeda(j, "valorImpostoSobreOprFinanceirasRecebidoTitulo");
    t.ValorAbatimento = moeda(j, "valorAbatimentoTotal");
    t.valorAbatimentoTituloCobranca = moeda(j, "valorAbatimentoTituloCobranca");
    // PercentualMulta receives an amount of money here, and this flag is what tells readers not to
    // take it as a percentage.
    t.MultaValorFixo = true;
    t.PercentualMulta = moeda(j, "valorMultaRecebido");
    const QString baixa = tipoBaixa(inteiroJ(j, "codigoTipoBaixaTitulo"));
    if (!baixa.isEmpty())
        t.EstadoTituloCobranca = baixa;
    t.CodigoOcorrenciaCartorio = QString::number(inteiroJ(j, "codigoOcorrenciaCartorio"));
    t.Sacado.NomeSacado = texto(j, "nomeSacadoCobranca");
    t.Sacado.Logradouro = texto(j, "textoEnderecoSacadoCobranca");
    t.Sacado.Bairro = texto(j, "nomeBairroSacadoCobranca");
    t.Sacado.Cidade = texto(j, "nomeMunicipioSacadoCobranca");
}

} // namespace

// Undoes ChaveTitulo: drops the first ten places, "000" and the agreement, then the leading zeros.
// "00012345670000000123" gives "123". Any length but 20 gives an empty text.
QString TRetornoEnvio_BancoBrasil_API::TrataNossoNumero(const QString& ANossoNumero)
{
    if (ANossoNumero.size() != 20)
        return {};
    QString r = ANossoNumero.mid(10);
    // Stops at one character, so ten zeros give "0" and not an empty text.
    while (r.size() > 1 && r.startsWith(QLatin1Char('0')))
        r.remove(0, 1);
    return r;
}

// Reads the reply for a single title into r. True means the reply was understood, which includes a
// rejection, so the caller has to look at ListaRejeicao as well; false means that reading the
// fields threw.
bool TRetornoEnvio_BancoBrasil_API::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TOperacao operacao = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.Header.Operacao = operacao;
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    // Set before anything is read, so that a rejected or empty reply still tells which title it
    // was about.
    if (FZUDaTitulo)
        id.NossoNum = FZUDaTitulo->GetNossoNumero();
    if (FRetWS.isEmpty()) {
        rejeicaoSemCorpo(r, HTTPResultCode);
        return true;
    }
    // Not JSON: the reader's error goes to the dispatcher.
    const J j = wsjson::Ler(FRetWS);
    r.JSON = QString::fromStdString(j.dump());
    try {
        if (HTTPResultCode >= 400)
            rejeicoes(j, r);
        // With a rejection the title's data is not read. An error status whose body has no known
        // rejection goes on to the reading below.
        if (r.ListaRejeicao().Count() > 0)
            return true;
        switch (operacao) {
        case TOperacao::tpInclui:
            id.CodBarras = texto(j, "codigoBarraNumerico");
            id.LinhaDig = texto(j, "linhaDigitavel");
            id.URL = texto(j, "urlImagemBoleto");
            id.NossoNum = texto(j, "numero");
            // The bank's number wins; the title's own is used only when the reply has none.
            if (id.NossoNum.isEmpty() && FZUDaTitulo)
                id.NossoNum = FZUDaTitulo->GetNossoNumero();
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.URL = id.URL;
            t.NossoNumero = id.NossoNum;
            t.Carteira = texto(j, "numeroCarteira");
            t.Modalidade = static_cast<int>(inteiroJ(j, "numeroVariacaoCarteira"));
            t.CodigoCliente = QString::number(inteiroJ(j, "codigoCliente"));
            t.Contrato = texto(j, "numeroContratoCobranca");
            t.NossoNumeroCorrespondente = TrataNossoNumero(texto(j, "numero"));
            t.UrlPix = texto(membro(j, "qrCode"), "url");
            t.TxId = texto(membro(j, "qrCode"), "txId");
            t.EMV = texto(membro(j, "qrCode"), "emv");
            break;
        case TOperacao::tpAltera:
            t.Contrato = texto(j, "numeroContratoCobranca");
            // The date is stored at midnight and the hour goes apart, as the text the bank sent.
            // Without a valid date the receipt keeps its Data.
            if (const QDate d = data(j, "dataAtualizacao"); d.isValid())
                r.DadosRet.Comprovante.Data = QDateTime(d, QTime(0, 0));
            r.DadosRet.Comprovante.Hora = texto(j, "horarioAtualizacao");
            break;
        case TOperacao::tpBaixa:
            t.Contrato = texto(j, "numeroContratoCobranca");
            t.DataBaixa = data(j, "dataBaixa");
            t.HoraBaixa = texto(j, "horarioBaixa");
            break;
        case TOperacao::tpConsultaDetalhe: lerDetalhe(j, r); break;
        case TOperacao::tpPIXCriar:
        case TOperacao::tpPIXCancelar: pixPontuado(j, t); break;
        case TOperacao::tpPIXConsultar:
            id.NossoNum = texto(j, "id");
            t.NossoNumero = id.NossoNum;
            t.ValorDocumento = moeda(j, "valorOriginalTituloCobranca");
            t.DataRegistro = data(j, "dataRegistroTituloCobranca");
            pixPontuado(j, t);
            break;
        default: break;
        }
    } catch (const std::exception&) {
        // What was read before the exception stays in r.
        return false;
    }
    return true;
}

// Makes one return object for each boleto of the reply. At least one exists even for an empty
// list, an empty body or a rejection, since it is created before the reply is read. Results as in
// LerRetorno.
bool TRetornoEnvio_BancoBrasil_API::LerListaRetorno()
{
    // A pointer, because the loop below turns it to a new object for each further boleto.
    TZUDaBoletoRetornoWS* r = &FZUDaBoleto.CriarRetornoWebNaLista();
    r->HTTPResultCode = HTTPResultCode;
    r->JSONEnvio = FEnvWS;
    const QString nossoTitulo = FZUDaTitulo ? FZUDaTitulo->GetNossoNumero() : QString();
    if (FZUDaTitulo)
        r->DadosRet.IDBoleto.NossoNum = nossoTitulo;
    if (FRetWS.isEmpty()) {
        rejeicaoSemCorpo(*r, HTTPResultCode);
        return true;
    }
    const J j = wsjson::Ler(FRetWS);
    r->JSON = QString::fromStdString(j.dump());
    try {
        // The list of errors is looked at whatever the HTTP status, unlike in LerRetorno, and the
        // single "error" is read besides it.
        for (const J& e : lista(j, "erros")) {
            TZUDaBoletoRejeicao& x = r->CriarRejeicaoLista();
            x.Codigo = texto(e, "codigoMensagem");
            x.Versao = texto(e, "versaoMensagem");
            x.Mensagem = texto(e, "textoMensagem");
            x.Ocorrencia = texto(e, "codigoRetorno");
        }
        rejeicaoError(j, *r);
        if (r->ListaRejeicao().Count() > 0)
            return true;
        // The paging data belongs to the whole reply, so it is read once and copied to each return
        // object; proximo tells where the next page starts.
        const bool continua = texto(j, "indicadorContinuidade") == QLatin1String("S");
        const int proximo = static_cast<int>(inteiroJ(j, "proximoIndice"));
        bool primeiro = true;
        for (const J& b : lista(j, "boletos")) {
            // The first boleto uses the object made at the top; without this test that one would
            // stay in the list as an empty extra. Three boletos thus give three objects. The
            // reply's JSON is kept in the first alone.
            if (!primeiro) {
                r = &FZUDaBoleto.CriarRetornoWebNaLista();
                r->HTTPResultCode = HTTPResultCode;
                r->JSONEnvio = FEnvWS;
            }
            primeiro = false;
            r->indicadorContinuidade = continua;
            r->proximoIndice = proximo;
            TZUDaBoletoIDBoleto& id = r->DadosRet.IDBoleto;
            TZUDaBoletoTituloRet& t = r->DadosRet.TituloRet;
            // The bar code, the typed line and the address are emptied and not read from the
            // list's entries.
            id.CodBarras.clear();
            id.LinhaDig.clear();
            id.URL.clear();
            id.NossoNum = texto(b, "numeroBoletoBB");
            if (id.NossoNum.isEmpty() && FZUDaTitulo)
                id.NossoNum = nossoTitulo;
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.URL = id.URL;
            t.NossoNumero = id.NossoNum;
            // A number of 20 characters gives its short form; a shorter one, such as the title's
            // own used in its place, gives an empty text.
            t.NossoNumeroCorrespondente = TrataNossoNumero(id.NossoNum);
            t.Vencimento = data(b, "dataVencimento");
            t.ValorDocumento = moeda(b, "valorOriginal");
            t.Carteira = SoDigitos(texto(b, "carteiraConvenio"));
            t.Modalidade = static_cast<int>(inteiroJ(b, "variacaoCarteiraConvenio"));
            t.CodigoEstadoTituloCobranca = SoDigitos(texto(b, "codigoEstadoTituloCobranca"));
            t.EstadoTituloCobranca = texto(b, "estadoTituloCobranca");
            t.Contrato = texto(b, "contrato");
            t.DataRegistro = data(b, "dataRegistro");
            t.DataMovimento = data(b, "dataMovimento");
            t.DataCredito = data(b, "dataCredito");
            t.DataBaixa = data(b, "dataRecebimentoTitulo");
            t.DataDesconto = data(b, "dataDescontoTitulo");
            t.DataDesconto2 = data(b, "dataSegundoDescontoTitulo");
            t.DataDesconto3 = data(b, "dataTerceiroDescontoTitulo");
            t.DataMulta = data(b, "dataMultaTitulo");
            t.DataProtesto = data(b, "dataProtestoTituloCobranca");
            t.ValorAtual = moeda(b, "valorAtual");
            t.ValorPago = moeda(b, "valorPago");
        }
    } catch (const std::exception&) {
        // The objects already created stay in the list, the last of them perhaps filled only in
        // part.
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto
