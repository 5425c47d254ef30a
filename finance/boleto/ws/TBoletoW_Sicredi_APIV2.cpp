/*
 * Speaks to the Sicredi partner API: the writer gets a bearer token by password grant and prepares
 * headers, address and body for the operation, and the reader maps the replies to return records.
 * DefinirURL and GerarDados both switch on Operacao(), and for a change AcaoAlteracao and
 * CorpoAlteracao must accept the same occurrences, since one gives the path and the other the
 * body. Discounts pass through one shared rule, emVigor, in registration and change alike. The
 * readers return false when a reply cannot be read; a refusal by the bank returns true and is
 * listed as rejections.
 */
#include "TBoletoW_Sicredi_APIV2.h"

#include "TBoletoWSJson.h"
#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/EZUDaException.h"

namespace kiv::finance::boleto {

using namespace wsjson;
using platform::Decimal;

namespace {

// Common to the token and the boleto addresses; homologation differs by the "/sb" segment placed
// after it.
const QString kHost = QStringLiteral("https://api-parceiro.sicredi.com.br");
// These two texts go to RejeicoesSemCorpo when a reply comes without a body, where there is no
// message of the bank to show.
const QString kVersao503 = QStringLiteral("ERRO INTERNO SICREDI");
const QString kOcorrencia503 = QStringLiteral("ERRO INTERNO nos servidores do Sicredi.");

QString iso(const QDate& d) { return Data(d, QStringLiteral("yyyy-MM-dd")); }

// A kind missing from the table goes out as DUPLICATA_MERCANTIL_INDICACAO, the same as DMI, so a
// new kind needs its own row to be told apart.
QString especie(const QString& e)
{
    static const QHash<QString, QString> tabela{
        {QStringLiteral("DMI"), QStringLiteral("DUPLICATA_MERCANTIL_INDICACAO")},
        {QStringLiteral("DR"), QStringLiteral("DUPLICATA_RURAL")},
        {QStringLiteral("NP"), QStringLiteral("NOTA_PROMISSORIA")},
        {QStringLiteral("NR"), QStringLiteral("NOTA_PROMISSORIA_RURAL")},
        {QStringLiteral("NS"), QStringLiteral("NOTA_SEGUROS")},
        {QStringLiteral("RC"), QStringLiteral("RECIBO")},
        {QStringLiteral("LC"), QStringLiteral("LETRA_CAMBIO")},
        {QStringLiteral("ND"), QStringLiteral("NOTA_DEBITO")},
        {QStringLiteral("DSI"), QStringLiteral("DUPLICATA_SERVICO_INDICACAO")},
        {QStringLiteral("OS"), QStringLiteral("OUTROS")},
        {QStringLiteral("O"), QStringLiteral("BOLETO_PROPOSTA")},
        {QStringLiteral("P"), QStringLiteral("CARTAO_CREDITO")},
    };
    return tabela.value(e, QStringLiteral("DUPLICATA_MERCANTIL_INDICACAO"));
}

// Decides by length once punctuation is gone: 000.000.000-00 leaves 11 characters and is a person.
// Another length, zero included, is taken as a company. Payer and guarantor both use it.
QString tipoPessoa(const QString& documento)
{
    return LetrasEDigitos(documento).size() == 11 ? QStringLiteral("PESSOA_FISICA") : QStringLiteral("PESSOA_JURIDICA");
}

// One dated discount of a title. Its place in the list made by descontos() is its number at the
// bank less one.
struct Desconto {
    QDate data;
    Decimal valor;
};

// A discount goes to the bank only when dated after 2000, above zero, and no daily discount is set.
bool emVigor(const TZUDaTitulo& t, const Desconto& d)
{
    // The comparison is strict, so 2 January 2000 is the first date that passes. An unset date
    // fails too, as Qt orders a null date before the valid ones.
    return d.data > QDate(2000, 1, 1) && d.valor > Decimal() && t.ValorDescontoAntDia.isZero();
}

// Gives three entries in the title's order, set or not. Callers index 0 to 2 without asking the
// size, so the length must stay three.
QList<Desconto> descontos(const TZUDaTitulo& t)
{
    return {{t.DataDesconto, t.ValorDesconto}, {t.DataDesconto2, t.ValorDesconto2}, {t.DataDesconto3, t.ValorDesconto3}};
}

// Characters 1-4, 6-7 and 9-10 of an ISO text; anything else is no date.
QDate lerDataISO(const QString& s) { return QDate(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt()); }
// Cuts by position: "2024-05-10T14:30:05" gives "14:30:05". The text is not checked, and one
// without a time gives "::".
QString lerHoraISO(const QString& s) { return s.mid(11, 2) + QLatin1Char(':') + s.mid(14, 2) + QLatin1Char(':') + s.mid(17, 2); }

// Reads the two error shapes of the API: a single "error" with its message, and an array "erros"
// with one rejection per entry. A body with both adds both. The key of the single error's code
// differs between the replies, so the caller names it in codigo.
void rejeicoes(TZUDaBoletoRetornoWS& r, const J& o, const char* codigo)
{
    if (!Texto(o, "error").isEmpty()) {
        TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = Texto(o, codigo);
        j.Versao = Texto(o, "error");
        j.Mensagem = Texto(o, "message");
    }
    const J& erros = Membro(o, "erros");
    if (erros.is_array())
        for (const J& e : erros) {
            TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = Texto(e, "status");
            j.Mensagem = Texto(e, "message");
        }
}

// Turns the situation text into the state code. The tests look for part of the text, and a later
// match replaces an earlier one, so "LIQUIDADO" wins. A text matching none leaves the code
// unchanged. The text must arrive in capitals, which lerDetalhe sees to.
void estado(TZUDaBoletoTituloRet& t, const QString& situacao)
{
    t.EstadoTituloCobranca = situacao;
    if (situacao.contains(QLatin1String("EM CARTEIRA")) || situacao.contains(QLatin1String("VENCIDO")))
        t.CodigoEstadoTituloCobranca = QStringLiteral("1");
    if (situacao.contains(QLatin1String("BAIXADO POR SOLICITACAO")))
        t.CodigoEstadoTituloCobranca = QStringLiteral("7");
    if (situacao.contains(QLatin1String("LIQUIDADO")))
        t.CodigoEstadoTituloCobranca = QStringLiteral("6");
}

// Fills the title from the full reply of a detail consultation. General fields come first and the
// situation then replaces some of them, so the order matters: estado() has to run before the
// write-off and settlement blocks that test its result. With completo the corresponding number
// keeps its last digit.
void lerDetalhe(TZUDaBoletoRetornoWS& r, const J& o, bool completo)
{
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    t.CodBarras = id.CodBarras = Texto(o, "codigoBarras");
    t.LinhaDig = id.LinhaDig = Texto(o, "linhaDigitavel");
    t.Carteira = Texto(o, "carteira");
    t.SeuNumero = Texto(o, "seuNumero");
    t.NossoNumero = id.NossoNum = Texto(o, "nossoNumero");
    t.NossoNumeroCorrespondente = NossoNumeroCorrespondenteSicredi(t.NossoNumero, completo);
    const J& pagador = Membro(o, "pagador");
    t.Sacado.NomeSacado = Texto(pagador, "nome");
    t.Sacado.CNPJCPF = Texto(pagador, "documento");
    t.DataRegistro = lerDataISO(Texto(o, "dataEmissao"));
    t.Vencimento = lerDataISO(Texto(o, "dataVencimento"));
    // First taken from the payment; the write-off and settlement blocks below replace date and
    // time with their own when they apply.
    t.DataBaixa = lerDataISO(Texto(o, "dataPagamento"));
    t.HoraBaixa = lerHoraISO(Texto(o, "dataPagamento"));
    t.ValorDocumento = Dinheiro(o, "valorNominal");
    estado(t, Texto(o, "situacao").toUpper());
    if (t.EstadoTituloCobranca.contains(QLatin1String("BAIXADO POR SOLICITACAO"))) {
        t.DataBaixa = lerDataISO(Texto(o, "dataBaixa"));
        t.HoraBaixa = lerHoraISO(Texto(o, "dataBaixa"));
    }
    t.PercentualMulta = Dinheiro(o, "valorMulta");
    t.ValorAbatimento = Dinheiro(o, "abatimento");
    t.ValorMoraJuros = Dinheiro(o, "juros");
    t.DiasDeProtesto = static_cast<int>(Inteiro(o, "diasProtesto"));
    t.TxId = Texto(o, "txId");
    t.EMV = Texto(o, "codigoQrCode");
    const J& descontos = Membro(o, "descontos");
    if (descontos.is_array()) {
        // Pointers into t pair each reply entry with its fields by position. Entries after the
        // third are ignored, and with fewer than three the remaining fields keep their values.
        const std::pair<Decimal*, QDate*> alvos[] = {
            {&t.ValorDesconto, &t.DataDesconto}, {&t.ValorDesconto2, &t.DataDesconto2}, {&t.ValorDesconto3, &t.DataDesconto3}};
        for (std::size_t i = 0; i < descontos.size() && i < 3; ++i) {
            *alvos[i].first = Dinheiro(descontos[i], "valorDesconto");
            *alvos[i].second = lerDataISO(Texto(descontos[i], "dataLimite"));
        }
    }
    // For a settled title the amounts really paid replace the agreed ones: interest, abatement and
    // first discount are overwritten here. This block must therefore stay after the general reads
    // and after the discount loop.
    if (t.CodigoEstadoTituloCobranca == QLatin1String("6")) {
        const J& l = Membro(o, "dadosLiquidacao");
        t.ValorPago = Dinheiro(l, "valor");
        t.ValorMoraJuros = Dinheiro(l, "juros");
        t.ValorAbatimento = Dinheiro(l, "abatimento");
        t.DataBaixa = lerDataISO(Texto(l, "data"));
        t.HoraBaixa = lerHoraISO(Texto(l, "data"));
        t.ValorDesconto = Dinheiro(l, "desconto");
        t.ValorMulta = Dinheiro(l, "multa");
    }
    // Tested first so that a reply without a forecast leaves DataCredito alone instead of writing
    // an invalid date over it.
    if (!Texto(o, "dataPrevisaoPagamento").isEmpty())
        t.DataCredito = lerDataISO(Texto(o, "dataPrevisaoPagamento"));
}

// One row of the settlement table in LerListaRetorno: the channel to match, in capitals, then the
// state code and the text stored for it. Both stored values are plain C strings, the text read as
// UTF-8.
struct Liquidacao {
    const char* tipo;
    const char* codigo;
    const char* texto;
};

} // namespace

// Drops the first three characters of a nine-character number, and without completo the last one
// too, then strips leading zeros. "241000123" gives "123" when complete and "12" otherwise.
// Another length gives an empty result.
QString NossoNumeroCorrespondenteSicredi(const QString& nossoNumero, bool completo)
{
    if (nossoNumero.size() != 9)
        return {};
    QString r = nossoNumero.mid(3, completo ? 6 : 5);
    // The size test keeps one character, so a number made of zeros ends as "0" and not as empty
    // text.
    while (r.size() > 1 && r.startsWith(QLatin1Char('0')))
        r.remove(0, 1);
    return r;
}

// ---- writer ----

TBoletoW_Sicredi_APIV2::TBoletoW_Sicredi_APIV2(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    // The token service has its own address, apart from FPURL, and is fixed here once because it
    // does not depend on the operation.
    FPAccept = QStringLiteral("application/json");
    FOAuth->URL().URLProducao = kHost + QStringLiteral("/auth/openapi");
    FOAuth->URL().URLHomologacao = kHost + QStringLiteral("/sb/auth/openapi");
    FOAuth->URL().SetPathURI(QStringLiteral("/token"));
    FOAuth->Payload = true;
}

// The number as the bank class formats it, digits alone. The same text goes into the registration
// body, the change and write-off paths and the detail query, so they all name one title. Empty
// without a title.
QString TBoletoW_Sicredi_APIV2::NossoNumeroSicredi() const
{
    return FTitulo ? Digitos(Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo)) : QString();
}

// Prepares the token request and leaves the exchange to the base class. The headers set here
// belong to the token service; those of the boleto request are made in GerarHeader.
void TBoletoW_Sicredi_APIV2::ObterTokenOAuth(QString& AToken)
{
    const QString chave = Boleto().Cedente().CedenteWS.KeyUser;
    // Without this a second token request would add the context and key headers again to those of
    // the first.
    FOAuth->ClearHeaderParams();
    FOAuth->setContentType(QStringLiteral("application/x-www-form-urlencoded"));
    FOAuth->Payload = true;
    // No authorization header on the token request: user name and password travel in the form that
    // MontarParamsOAuth builds.
    FOAuth->AuthorizationType = TpAuthorizationType::atNoAuth;
    FOAuth->AddHeaderParam(QStringLiteral("context"), QStringLiteral("COBRANCA"));
    FOAuth->AddHeaderParam(QStringLiteral("x-api-key"), chave);
    TBoletoWSREST::ObterTokenOAuth(AToken);
}

// Builds the form of the password grant, with the ClientID as user name and the ClientSecret as
// password. The certificate is configured in the same step, before the parameters are set.
void TBoletoW_Sicredi_APIV2::MontarParamsOAuth()
{
    ConfigurarCertificadoHTTP();
    const TZUDaCedenteWS& c = Boleto().Cedente().CedenteWS;
    // Encoded, so that a password holding "&" or "=" stays one value.
    FParamsOAuth = FormularioCodificado({{QStringLiteral("username"), c.ClientID},
                                         {QStringLiteral("password"), c.ClientSecret},
                                         {QStringLiteral("scope"), c.Scope},
                                         {QStringLiteral("grant_type"), QStringLiteral("password")}});
}

void TBoletoW_Sicredi_APIV2::DefinirAutorizacao() { FPAuthorization = AutorizacaoBearer(); }

void TBoletoW_Sicredi_APIV2::DefinirTipoConteudo()
{
    // The settled list is the one operation sent with the form type; the detail consultation,
    // though also a GET, keeps the JSON type.
    FPContentType = Operacao() == TOperacao::tpConsulta ? QStringLiteral("application/x-www-form-urlencoded")
                                                         : QStringLiteral("application/json; charset=utf-8");
}

// Checks and sets the headers of the boleto request. Old parameters are cleared first, so the
// codigoBeneficiario of a change does not remain on a later operation that does not take it.
void TBoletoW_Sicredi_APIV2::GerarHeader()
{
    const TZUDaCedente& c = Boleto().Cedente();
    ClearHeaderParams();
    DefinirTipoConteudo();
    // The posto header is taken from AgenciaDigito and must have exactly two characters, so "5"
    // has to be registered as "05". This check throws the fiscal exception, unlike the key check
    // after it.
    if (c.AgenciaDigito.size() != 2)
        throw fiscal::EZUDaException(QStringLiteral("Agência necessidade de dois digitos!"));
    if (c.CedenteWS.KeyUser.trimmed().isEmpty())
        throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Obrigatório informar o KeyUser. "));
    // Registered with the log as a secret before the key is placed in the header text.
    FBoletoWS.Log().Segredo(c.CedenteWS.KeyUser);
    FPKeyUser = QStringLiteral("x-api-key: ") + c.CedenteWS.KeyUser;
    AddHeaderParam(QStringLiteral("posto"), c.AgenciaDigito);
    AddHeaderParam(QStringLiteral("cooperativa"), Digitos(c.Agencia()));
    // Changes and write-offs name the beneficiary in a header. Registration carries it in the body
    // and the consultations in the query.
    if (Operacao() == TOperacao::tpAltera || Operacao() == TOperacao::tpBaixa)
        AddHeaderParam(QStringLiteral("codigoBeneficiario"), c.CodigoCedente);
}

void TBoletoW_Sicredi_APIV2::GerarDados()
{
    // Emptied first, since the consultations set no body and must not send an earlier one.
    FPDadosMsg.clear();
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = CorpoInclusao();
        break;
    case TOperacao::tpAltera:
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        FPDadosMsg = CorpoAlteracao();
        break;
    case TOperacao::tpBaixa:
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        // The path already names the title and the command, so the body is just an empty JSON
        // object.
        FPDadosMsg = QStringLiteral("{}");
        break;
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htGET;
        break;
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

// Gives the last path segment for the occurrence of the title, or empty text when this service has
// no command for it; DefinirURL turns the empty text into an exception. FTitulo must be set before
// the call.
QString TBoletoW_Sicredi_APIV2::AcaoAlteracao() const
{
    using O = TZUDaTipoOcorrencia;
    using C = TZUDaComplementoOcorrenciaOutrosDados;
    const TZUDaOcorrencia& oc = FTitulo->OcorrenciaOriginal;
    switch (oc.Tipo) {
    case O::toRemessaConcederAbatimento: return QStringLiteral("/conceder-abatimento");
    case O::toRemessaAlterarVencimento: return QStringLiteral("/data-vencimento");
    case O::toRemessaAlterarOutrosDados:
        switch (oc.ComplementoOutrosDados) {
        case C::TCompDesconto: return QStringLiteral("/desconto");
        case C::TCompJurosDia: return QStringLiteral("/juros");
        case C::TCompDataLimiteDesconto: return QStringLiteral("/data-desconto");
        default: return {};
        }
    default: return {};
    }
}

// Writes the fields that belong to the segment chosen by AcaoAlteracao. An occurrence or
// complement without a branch throws here as well, so neither method depends on the other having
// run first. Without a title the body is empty.
QString TBoletoW_Sicredi_APIV2::CorpoAlteracao() const
{
    using O = TZUDaTipoOcorrencia;
    using C = TZUDaComplementoOcorrenciaOutrosDados;
    if (!FTitulo)
        return {};
    const TZUDaTitulo& t = *FTitulo;
    const TZUDaOcorrencia& oc = t.OcorrenciaOriginal;
    const QString formato = QStringLiteral("Operação %1 nao Implementado para este Banco");
    J o = J::object();
    if (oc.Tipo == O::toRemessaConcederAbatimento) {
        o["valorAbatimento"] = numero(t.ValorAbatimento);
    } else if (oc.Tipo == O::toRemessaAlterarVencimento) {
        o["dataVencimento"] = texto(iso(t.Vencimento()));
    } else if (oc.Tipo == O::toRemessaAlterarOutrosDados) {
        const QList<Desconto> d = descontos(t);
        if (oc.ComplementoOutrosDados == C::TCompDesconto) {
            const char* chaves[] = {"valorDesconto1", "valorDesconto2", "valorDesconto3"};
            // The key follows the position of the discount: with just the second in force, the
            // body holds "valorDesconto2" alone and nothing moves up to 1.
            for (int i = 0; i < 3; ++i)
                if (emVigor(t, d[i]))
                    o[chaves[i]] = numero(d[i].valor);
            // An empty object means that no discount passed emVigor, and the change would carry
            // nothing. A daily discount on the title also leads here, because it rules out the
            // dated ones.
            if (o.empty())
                throw EZUDaBoletoWSException(ClassName() + QStringLiteral("Para requisições de alteração de desconto é necessário "
                                                                          "informar ao menos um dos campo de desconto!"));
        } else if (oc.ComplementoOutrosDados == C::TCompJurosDia) {
            o["valorOuPercentual"] = wsjson::numero(t.ValorMoraJuros);
        } else if (oc.ComplementoOutrosDados == C::TCompDataLimiteDesconto) {
            const char* chaves[] = {"data1", "data2", "data3"};
            // Same rule and numbering as for the values, so a date whose discount value is zero is
            // not sent.
            for (int i = 0; i < 3; ++i)
                if (emVigor(t, d[i]))
                    o[chaves[i]] = texto(iso(d[i].data));
            if (o.empty())
                throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Para requisições de alteração de data desconto é "
                                                                          "necessário informar ao menos um dos campo de data desconto!"));
        } else {
            throw EZUDaBoletoWSException(
                ClassName()
                + formato.arg(QStringLiteral("  RequisicaoAltera/Operação/tpAltera para ocorrência 31 - Complemento - ")
                              + QString::number(static_cast<int>(oc.ComplementoOutrosDados))));
        }
    } else {
        throw EZUDaBoletoWSException(ClassName()
                                     + formato.arg(QStringLiteral(" RequisicaoAltera/Operação/tpAltera para ocorrência ")
                                                   + QString::number(static_cast<int>(oc.Tipo))));
    }
    return Gravar(o);
}

// Builds the registration body. Optional data is left out when absent instead of being sent empty,
// and texts are cut to fixed lengths before they go in. Payer, guarantor and messages are separate
// objects or arrays, joined to the main object once they are filled.
QString TBoletoW_Sicredi_APIV2::CorpoInclusao() const
{
    if (!FTitulo)
        return {};
    const TZUDaTitulo& t = *FTitulo;
    const TZUDaCedente& c = Boleto().Cedente();
    J o;
    // HIBRIDO asks for a boleto with Pix; LerRetorno takes the txid and the qrCode from the reply.
    o["tipoCobranca"] = c.CedenteWS.IndicadorPix ? "HIBRIDO" : "NORMAL";
    o["codigoBeneficiario"] = texto(c.CodigoCedente);
    o["especieDocumento"] = texto(especie(t.EspecieDoc));
    o["nossoNumero"] = texto(NossoNumeroSicredi());
    o["seuNumero"] = texto(t.SeuNumero);
    o["dataVencimento"] = texto(iso(t.Vencimento()));
    // The bank gets a count of days and not the date: due on 10 May with protest on 15 May gives
    // 5.
    if (t.DataProtesto().isValid())
        o["diasProtestoAuto"] = static_cast<qint64>(t.Vencimento().daysTo(t.DataProtesto()));
    if (t.DiasDeNegativacao() > 0)
        o["diasNegativacaoAuto"] = t.DiasDeNegativacao();
    o["valor"] = numero(t.ValorDocumento());
    using D = TZUDaTipoDesconto;
    // One tipoDesconto serves all three discounts, so the type of the first discount decides for
    // the others.
    const bool percentual = t.TipoDesconto == D::tdPercentualAteDataInformada
                            || t.TipoDesconto == D::tdPercentualSobreValorNominalDiaCorrido
                            || t.TipoDesconto == D::tdPercentualSobreValorNominalDiaUtil;
    const QList<Desconto> d = descontos(t);
    // The index starts at 0 and the keys at 1: d[0] goes to "valorDesconto1" and "dataDesconto1".
    // Discounts not in force leave a gap in the numbering.
    for (int i = 0; i < 3; ++i)
        if (emVigor(t, d[i])) {
            o["tipoDesconto"] = percentual ? "PERCENTUAL" : "VALOR";
            o[QStringLiteral("valorDesconto%1").arg(i + 1).toStdString()] = numero(d[i].valor);
            o[QStringLiteral("dataDesconto%1").arg(i + 1).toStdString()] = texto(iso(d[i].data));
        }
    // Does not meet the dated discounts in one body, because emVigor refuses them as soon as this
    // value is not zero.
    if (t.ValorDescontoAntDia > Decimal())
        o["descontoAtencipado"] = numero(t.ValorDescontoAntDia);
    if (t.ValorMoraJuros > 0) {
        // Code "B" marks the interest as a percentage; another code, an empty one included, sends
        // it as a value.
        o["tipoJuros"] = t.CodigoMora == QLatin1String("B") ? "PERCENTUAL" : "VALOR";
        o["juros"] = wsjson::numero(t.ValorMoraJuros);
    }
    if (t.PercentualMulta > 0)
        o["multa"] = wsjson::numero(t.PercentualMulta);

    const TZUDaSacado& s = t.Sacado;
    J p;
    p["tipoPessoa"] = texto(tipoPessoa(s.CNPJCPF));
    p["documento"] = texto(LetrasEDigitos(s.CNPJCPF));
    p["nome"] = texto(s.NomeSacado.left(40));
    QString rua = s.Logradouro.trimmed();
    const QString numeroRua = s.Numero.trimmed();
    // Street, comma and number share 40 characters, and the street gives way so that the number
    // stays whole. A street of 38 with the number "1234" makes 43, so the street is cut to 39 - 4
    // = 35, and 35 + 1 + 4 is 40.
    if (rua.size() + numeroRua.size() + 1 > 40)
        rua = rua.left(39 - numeroRua.size());
    p["endereco"] = texto(rua + QLatin1Char(',') + numeroRua);
    p["cidade"] = texto(s.Cidade.left(25));
    p["uf"] = texto(s.UF.left(2));
    p["cep"] = texto(Digitos(s.CEP).left(8));
    if (!s.Fone.isEmpty())
        p["telefone"] = texto(s.Fone.left(11));
    if (!s.Email.isEmpty())
        p["email"] = texto(s.Email.left(40));
    o["pagador"] = p;

    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // The guarantor's document decides whether the block exists; a name without a document is not
    // sent.
    if (!a.CNPJCPF.isEmpty()) {
        J f;
        f["tipoPessoa"] = texto(tipoPessoa(a.CNPJCPF));
        f["documento"] = texto(LetrasEDigitos(a.CNPJCPF));
        f["nome"] = texto(a.NomeAvalista);
        // Each of these is added when it has text. The CEP is reduced to digits first, so one
        // without digits counts as empty and is left out.
        const std::pair<const char*, QString> opcionais[] = {
            {"logradouro", a.Logradouro}, {"complemento", a.Complemento}, {"numeroEndereco", a.Numero}, {"cidade", a.Cidade},
            {"uf", a.UF}, {"cep", Digitos(a.CEP)}, {"telefone", a.Fone}, {"email", a.Email}};
        for (const auto& [chave, valor] : opcionais)
            if (!valor.isEmpty())
                f[chave] = texto(valor);
        o["beneficiarioFinal"] = f;
    }
    // The block is skipped when every line is blank. Otherwise the first four lines go, each
    // trimmed and cut to 80 characters; a blank line between others is kept as an empty entry and
    // uses up one of the four.
    if (!t.Mensagem.join(QLatin1Char('\n')).trimmed().isEmpty()) {
        J m = J::array();
        for (const QString& linha : t.Mensagem.mid(0, 4))
            m.push_back(texto(linha.trimmed().left(80)));
        o["mensagens"] = m;
    }
    // Up to five lines of 80 characters, left untrimmed so that leading spaces survive. The test
    // does not trim either, so lines of spaces are enough to send the block.
    if (!t.Informativo.join(QLatin1Char('\n')).isEmpty()) {
        J m = J::array();
        for (const QString& linha : t.Informativo.mid(0, 5))
            m.push_back(texto(linha.left(80)));
        o["informativos"] = m;
    }
    return Gravar(o);
}

void TBoletoW_Sicredi_APIV2::DefinirURL()
{
    FPURL->URLProducao = kHost + QStringLiteral("/cobranca/boleto/v1");
    FPURL->URLHomologacao = kHost + QStringLiteral("/sb/cobranca/boleto/v1");
    FPURL->URLSandBox.clear();
    const TZUDaCedente& c = Boleto().Cedente();
    const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
    // Called by the two consultations, which put the beneficiary code in the query; it stops them
    // before an address with an empty code is made.
    const auto exigirCedente = [&] {
        if (c.CodigoCedente.isEmpty())
            throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Obrigatório informar o codigoCedente. "));
    };
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FPURL->SetPathURI(QStringLiteral("/boletos"));
        break;
    case TOperacao::tpAltera: {
        // Asked before the address is built, so an unsupported occurrence stops with its number in
        // the message and no path without a command is set.
        const QString acao = AcaoAlteracao();
        if (acao.isEmpty()) {
            const TZUDaOcorrencia& oc = FTitulo->OcorrenciaOriginal;
            throw EZUDaBoletoWSException(
                ClassName()
                + (oc.Tipo == TZUDaTipoOcorrencia::toRemessaAlterarOutrosDados
                       ? QStringLiteral(" Não Implementado DefinirURL/Operação/tpAltera para ocorrência 31 - Complemento - ")
                             + QString::number(static_cast<int>(oc.ComplementoOutrosDados))
                       : QStringLiteral(" Não Implementado DefinirURL/Operação/tpAltera para ocorrência ")
                             + QString::number(static_cast<int>(oc.Tipo))));
        }
        FPURL->SetPathURI(QStringLiteral("/boletos/") + NossoNumeroSicredi() + acao);
        break;
    }
    case TOperacao::tpBaixa:
        FPURL->SetPathURI(QStringLiteral("/boletos/") + NossoNumeroSicredi() + QStringLiteral("/baixa"));
        break;
    case TOperacao::tpConsulta: {
        // The path used below lists settled titles, so a filter for another situation is refused
        // here instead of being answered with the wrong titles.
        if (f.indicadorSituacao != TZUDaIndicadorSituacaoBoleto::isbBaixado)
            throw EZUDaBoletoWSException(ClassName() + QStringLiteral(" Informar somente situação baixados. "));
        exigirCedente();
        // The service lists one day at a time: DataInicio is the day and DataFinal is not used.
        // The page stays empty until the filter holds an index above zero, so a caller covering
        // several days or pages sends one request for each.
        FPURL->SetPathURI(QStringLiteral("/boletos/liquidados/dia"),
                          {{QStringLiteral("codigoBeneficiario"), c.CodigoCedente},
                           {QStringLiteral("dia"), f.dataMovimento.DataInicio.toString(QStringLiteral("dd/MM/yyyy"))},
                           {QStringLiteral("pagina"), f.indiceContinuidade > 0 ? QString::number(f.indiceContinuidade) : QString()}});
        break;
    }
    case TOperacao::tpConsultaDetalhe:
        exigirCedente();
        // Shares the path of the registration; the GET method set in GerarDados and the query make
        // it a consultation.
        FPURL->SetPathURI(QStringLiteral("/boletos"), {{QStringLiteral("codigoBeneficiario"), c.CodigoCedente},
                                                       {QStringLiteral("nossoNumero"), NossoNumeroSicredi()}});
        break;
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

// ---- reader ----

bool TRetornoEnvio_Sicredi_APIV2::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    // Taken from the configuration, so the operation there must still be the one that was sent
    // when the reply is read.
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.JSONEnvio = FEnvWS;
    r.HTTPResultCode = HTTPResultCode;
    r.Header.Operacao = op;
    if (FRetWS.isEmpty()) {
        // Without a body the rejections are made from the status code and the two fixed texts. The
        // reply still counts as read.
        RejeicoesSemCorpo(r, HTTPResultCode, kVersao503, kOcorrencia503);
        return true;
    }
    try {
        const J o = Ler(FRetWS);
        r.JSON = Gravar(o);
        // The single error of these replies has its code under "status", while the list reply has
        // it under "code".
        if (HTTPResultCode >= 400)
            rejeicoes(r, o, "status");
        const bool completo = FZUDaBoleto.LerNossoNumeroCompleto;
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        // Runs before the rejection test, so a refused change or consultation also passes through
        // it and gets empty values for keys that the error body lacks.
        if (op == TOperacao::tpAltera || op == TOperacao::tpConsultaDetalhe)
            lerDetalhe(r, o, completo);
        // The state of the command is kept even when the write-off is refused, for which reason it
        // stands before the rejection test.
        if (op == TOperacao::tpBaixa) {
            t.CodigoEstadoTituloCobranca = Texto(o, "statusComando");
            id.IDBoleto = Texto(o, "transactionId");
            t.EstadoTituloCobranca = Texto(o, "tipoMensagem");
        }
        if (r.ListaRejeicao().Count() > 0)
            return true;
        if (op == TOperacao::tpInclui) {
            id.CodBarras = Texto(o, "codigoBarras");
            id.LinhaDig = Texto(o, "linhaDigitavel");
            id.NossoNum = Texto(o, "nossoNumero");
            // No Pix address is read from this reply, so an old one must not stay beside the new
            // txid and EMV text.
            t.UrlPix.clear();
            // The registration spells its keys "txid" and "qrCode", whereas the detail reply read
            // by lerDetalhe has "txId" and "codigoQrCode".
            t.TxId = Texto(o, "txid");
            t.EMV = Texto(o, "qrCode");
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
            t.NossoNumeroCorrespondente = NossoNumeroCorrespondenteSicredi(t.NossoNumero, completo);
        } else if (op == TOperacao::tpBaixa) {
            t.NossoNumero = Texto(o, "nossoNumero");
            t.DataBaixa = lerDataISO(Texto(o, "dataMovimento"));
            t.HoraBaixa = lerHoraISO(Texto(o, "dataMovimento"));
        } else if (op == TOperacao::tpAltera) {
            t.NossoNumero = Texto(o, "nossoNumero");
            // The movement date is added after lerDetalhe has filled the other fields from the
            // same reply.
            t.DataMovimento = lerDataISO(Texto(o, "dataMovimento"));
        }
    } catch (const EZUDaBoletoWSException&) {
        return false;
    }
    return true;
}

bool TRetornoEnvio_Sicredi_APIV2::LerListaRetorno()
{
    // Created before the body is looked at, so a reply without items still leaves one return with
    // the status and the sent text.
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    if (FRetWS.isEmpty()) {
        // For a 400 without a body the transport message Msg is the one explanation left, so it
        // becomes a rejection of its own.
        if (HTTPResultCode == 400) {
            TZUDaBoletoRejeicao& j = primeiro.CriarRejeicaoLista();
            j.Codigo = QStringLiteral("400");
            j.Mensagem = Msg;
        }
        RejeicoesSemCorpo(primeiro, HTTPResultCode, kVersao503, kOcorrencia503);
        return true;
    }
    static const Liquidacao liquidacoes[] = {{"REDE", "06", "Liquidado via rede sicredi"},
                                             {"COMPE", "06", "Liquidado via compesacao"},
                                             {"PIX", "PX", "Liquidado via pix"}};
    try {
        const J o = Ler(FRetWS);
        primeiro.JSON = Gravar(o);
        if (HTTPResultCode >= 400)
            rejeicoes(primeiro, o, "code");
        if (primeiro.ListaRejeicao().Count() > 0)
            return true;
        // Tells the caller that more pages exist. To fetch one, the filter's indiceContinuidade
        // must hold its number, which DefinirURL sends as "pagina".
        primeiro.indicadorContinuidade = Logico(o, "hasNext");
        const J& itens = Membro(o, "items");
        if (!itens.is_array())
            return true;
        const bool completo = FZUDaBoleto.LerNossoNumeroCompleto;
        RetornosDaLista lista(FZUDaBoleto, primeiro);
        // Each item fills the return given by Proximo(). If a value cannot be read the loop ends
        // with false, and the returns already filled stay in the list.
        for (const J& e : itens) {
            TZUDaBoletoRetornoWS& r = lista.Proximo();
            TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
            TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
            // Items are read without barcode or typed line, so both are emptied and then copied
            // empty to the title.
            id.CodBarras.clear();
            id.LinhaDig.clear();
            id.NossoNum = Texto(e, "nossoNumero");
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
            t.NossoNumeroCorrespondente = NossoNumeroCorrespondenteSicredi(t.NossoNumero, completo);
            const QString pagamento = Texto(e, "dataPagamento");
            t.DataBaixa = lerDataISO(pagamento);
            t.HoraBaixa = lerHoraISO(pagamento);
            t.SeuNumero = Texto(e, "seuNumero");
            t.ValorAtual = Dinheiro(e, "valor");
            t.ValorDocumento = Dinheiro(e, "valor");
            t.ValorRecebido = t.ValorPago = Dinheiro(e, "valorLiquidado");
            t.ValorMoraJuros = Dinheiro(e, "jurosLiquido");
            t.ValorDesconto = Dinheiro(e, "descontoLiquido");
            // In the list the fine paid is stored as other credits, whereas lerDetalhe puts it in
            // ValorMulta.
            t.ValorOutrosCreditos = Dinheiro(e, "multaLiquida");
            t.ValorAbatimento = Dinheiro(e, "abatimentoLiquido");
            const QString tipo = Texto(e, "tipoLiquidacao");
            t.Mensagem = QStringList{tipo};
            const QString maiusculo = tipo.toUpper();
            // Starting values for a channel not in the table: code 99 and the bank's own text in
            // capitals. A match replaces both, so "Pix" becomes "PIX" and ends with code "PX" and
            // "Liquidado via pix". Mensagem keeps the text as received.
            t.CodigoEstadoTituloCobranca = QStringLiteral("99");
            t.EstadoTituloCobranca = maiusculo;
            for (const Liquidacao& l : liquidacoes)
                if (maiusculo == QLatin1String(l.tipo)) {
                    t.CodigoEstadoTituloCobranca = QString::fromLatin1(l.codigo);
                    t.EstadoTituloCobranca = QString::fromUtf8(l.texto);
                }
            // The items are read for one date, so the day of payment serves as write-off date and
            // as credit date.
            t.DataCredito = lerDataISO(pagamento);
        }
    } catch (const EZUDaBoletoWSException&) {
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto
