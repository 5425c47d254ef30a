/*
 * Exchanges boletos with Caixa over SOAP 1.1: one class builds the request, the other reads the
 * reply into a TZUDaBoletoRetornoWS. The current operation picks the action, the path, the root
 * element and the group under DADOS. DefinirElementoRaiz has to run before GerarHeader, because it
 * stores the layout version that the header writes. The header also carries a hash over the
 * title's key data, so number formatting is shared between the hash and the body. On the way back
 * LerRetorno narrows the reader group by group, and TituloRegistrado judges the outcome from the
 * fields it filled.
 */
#include "TBoletoW_Caixa.h"

#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using fiscal::TZUDaTipoCampo;

const QString kHost = QStringLiteral("https://barramento.caixa.gov.br");
// Root of the namespaces declared on the request's root element. DefinirElementoRaiz appends a
// service path for the operation's own prefix and uses it bare for the sib prefix, which the
// HEADER group needs.
const QString kNsSibar = QStringLiteral("http://caixa.gov.br/sibar");
const QString kEnvelope = QString::fromLatin1(kSoapEnvelope11);

// "14" and the nosso número padded to 15 (its first 15 when longer); a number of 17 already is
// that form and is kept, so the elements carry what the digest covers.
QString nossoNumero17(const QString& n)
{
    // For example, "123" is padded to "000000000000123" and becomes "14000000000000123". The
    // length test makes the function idempotent: a second pass over that result returns it
    // unchanged instead of adding another "14".
    return n.size() == 17 ? n : QStringLiteral("14") + n.rightJustified(15, QLatin1Char('0'), true);
}

// Serves both directions: codigoEspecie searches it by abbreviation and especieDoCodigo by code.
// Each abbreviation and each code must stay unique, since both searches stop at the first match.
const struct {
    const char* especie;
    const char* codigo;
} kEspecies[] = {{"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},
                 {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
                 {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"},
                 {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"},  {"NF", "23"},  {"DD", "24"},
                 {"CPR", "25"}};

// Ignores case and surrounding spaces, so " dm " gives "02". An abbreviation outside the table, or
// an empty one, falls to "99".
QString codigoEspecie(const QString& especie)
{
    for (const auto& e : kEspecies)
        if (especie.trimmed().compare(QLatin1String(e.especie), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.codigo);
    return QStringLiteral("99");
}

QString especieDoCodigo(const QString& codigo)
{
    for (const auto& e : kEspecies)
        if (codigo == QLatin1String(e.codigo))
            return QString::fromLatin1(e.especie);
    return codigo;
}

// Text that does not parse, including an empty element, becomes zero instead of an error. Callers
// therefore cannot tell a missing amount from a zero one, and LerRetorno builds on that when it
// falls back from VALOR to PERCENTUAL.
platform::Decimal decimal(const QVariant& v)
{
    const auto d = platform::Decimal::tryParse(v.toString().trimmed());
    return d ? *d : platform::Decimal();
}

// The detail query is spelled out because its name must equal the group that GerarDados opens
// under DADOS; the other operations use the shared conversion in both places.
QString operacaoCabecalho(TOperacao op)
{
    return op == TOperacao::tpConsultaDetalhe ? QStringLiteral("CONSULTA_BOLETO") : TipoOperacaoToStr(op);
}

// A CPF has 11 digits and a CNPJ 14, so counting digits after dropping punctuation tells them
// apart. An empty document counts as a person, which selects NOME instead of RAZAO_SOCIAL.
bool pessoaJuridica(const QString& documento) { return SoDigitos(documento).size() > 11; }

// Text elements, always written.
struct TGeradorCampos {
    // Borrowed reference: the generator has to outlive this helper, which gerarTitulo keeps as a
    // local over its own FGerador.
    fiscal::TGerador& g;
    void texto(const QString& tag, int min, int max, const QString& valor)
    {
        g.wCampo(TZUDaTipoCampo::tcStr, {}, tag, min, max, 1, valor);
    }
};

} // namespace

// Turns the free text of the bank's situation into a two-digit code by searching for known phrases
// in the upper-cased text. The order of the tests is part of the result, because some phrases
// contain others. Text that matches nothing gives an empty string, so an unknown situation stays
// distinguishable from an open title.
QString CodigoSituacaoCaixa(const QString& situacao)
{
    const QString s = situacao.toUpper();
    if (s.contains(QLatin1String("EM ABERTO")))
        return QStringLiteral("01");
    if (s.contains(QLatin1String("BAIXA POR DEVOLUCAO")) || s.contains(QLatin1String("BAIXA POR ESTORNO")))
        return QStringLiteral("07");
    if (s.contains(QLatin1String("BAIXA POR PROTESTO")))
        return QStringLiteral("13");
    if (s.contains(QLatin1String("ENVIADO AO CARTORIO")))
        return QStringLiteral("02");
    // Must stay ahead of the plain LIQUIDADO test below: "LIQUIDADO NO CARTORIO" contains that
    // word too and would otherwise come out as "06" instead of "10".
    if (s.contains(QLatin1String("LIQUIDADO NO CARTORIO")))
        return QStringLiteral("10");
    if (s.contains(QLatin1String("LIQUIDADO")) || s.contains(QLatin1String("TITULO JA PAGO NO DIA")))
        return QStringLiteral("06");
    return {};
}

QString TBoletoW_Caixa::DefinirAtributosEnvelope() { return QStringLiteral("xmlns:soapenv=\"") + kEnvelope + QLatin1Char('"'); }

// Derives the SOAP action and the address together from the operation. Registration, change and
// write-off share the maintenance path, and the detail query has its own. The plain list query is
// refused with an exception before any address is set, and an operation outside these leaves the
// action empty.
void TBoletoW_Caixa::DefinirServicoEAction()
{
    const TOperacao op = Operacao();
    QString caminho = QStringLiteral("ManutencaoCobrancaBancaria/Boleto/Externo");
    switch (op) {
    case TOperacao::tpInclui:
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa: FPSoapAction = TipoOperacaoToStr(op); break;
    case TOperacao::tpConsulta:
        throw EZUDaBoletoWSException(QStringLiteral("Metodo %1 nao Implementado ").arg(QStringLiteral("tpConsulta"))
                                     + QStringLiteral("utilizar tpConsultaDetalhe."));
    case TOperacao::tpConsultaDetalhe:
        FPSoapAction = QStringLiteral("CONSULTA_BOLETO");
        caminho = QStringLiteral("ConsultaCobrancaBancaria/Boleto");
        break;
    default: FPSoapAction.clear(); break;
    }
    // The host and the path are both set before GetURL, so the address stored in FPServico
    // reflects the current operation and not the one of an earlier request.
    FPURL->URLProducao = kHost + QStringLiteral("/sibar/");
    FPURL->SetPathURI(caminho);
    FPServico = FPURL->GetURL();
}

// Delegates so that address and action are derived in one place and cannot drift apart.
void TBoletoW_Caixa::DefinirURL() { DefinirServicoEAction(); }

// Wraps the generated body in Envelope and Body elements. The prefix taken from FPSoapVersion has
// to be the one that FPSoapEnvelopeAtributtes binds; DefinirAtributosEnvelope declares it as
// soapenv. The body goes in through CorpoSemDeclaracao because XML allows a declaration only at
// the very start of a document, not inside an element.
void TBoletoW_Caixa::DefinirEnvelopeSoap()
{
    FPEnvelopeSoap = QLatin1Char('<') + FPSoapVersion + QStringLiteral(":Envelope ") + FPSoapEnvelopeAtributtes + QLatin1Char('>')
                     + QLatin1Char('<') + FPSoapVersion + QStringLiteral(":Body>") + CorpoSemDeclaracao() + QStringLiteral("</")
                     + FPSoapVersion + QStringLiteral(":Body>") + QStringLiteral("</") + FPSoapVersion + QStringLiteral(":Envelope>");
    FPMimeType = QStringLiteral("text/xml");
}

// Chooses the layout version, the element prefix and the namespace for the operation. An account
// with Pix uses 3.2 and one without uses 3.0, but the detail query replaces either with 5.4. For
// an operation in neither branch the prefix and its namespace stay empty.
void TBoletoW_Caixa::DefinirElementoRaiz()
{
    const TOperacao op = Operacao();
    QString versao = Boleto().Cedente().CedenteWS.IndicadorPix ? QStringLiteral("3.2") : QStringLiteral("3.0");
    QString prefixo, namespaceOp;
    if (op == TOperacao::tpInclui || op == TOperacao::tpAltera || op == TOperacao::tpBaixa) {
        prefixo = QStringLiteral("manutencaocobrancabancaria:");
        namespaceOp = QStringLiteral("xmlns:manutencaocobrancabancaria=\"") + kNsSibar
                      + QStringLiteral("/manutencao_cobranca_bancaria/boleto/externo\"");
    } else if (op == TOperacao::tpConsultaDetalhe) {
        versao = QStringLiteral("5.4");
        prefixo = QStringLiteral("consultacobrancabancaria:");
        namespaceOp = QStringLiteral("xmlns:consultacobrancabancaria=\"") + kNsSibar + QStringLiteral("/consulta_cobranca_bancaria/boleto\"");
    }
    FDFeSSL->VersaoDF = versao;
    // The opening form carries the namespace declarations, while the closing form below has the
    // bare name, since XML end tags take no attributes. Both must use the same prefix.
    FPRootElement = prefixo + QStringLiteral("SERVICO_ENTRADA ") + namespaceOp + QStringLiteral(" xmlns:sib=\"") + kNsSibar + QLatin1Char('"');
    FPCloseRootElement = prefixo + QStringLiteral("SERVICO_ENTRADA");
}

// Builds the text to be hashed from fixed-width pieces: 7 for the account code, 17 for the number,
// 8 for the date, 15 for the value and 14 for the document, 61 characters when each fits. Requires
// FTitulo to be set, which GerarHeader checks before calling.
QString TBoletoW_Caixa::TextoAutenticacao() const
{
    const TZUDaCedente& c = FBoleto->Cedente();
    const TOperacao op = Operacao();
    bool ok = false;
    // Going through a number strips leading zeros before the padding below, so "123456" and
    // "000123456" both give "0123456". An empty or non-numeric code fails the conversion and
    // throws.
    const qlonglong codigo = c.CodigoCedente.trimmed().toLongLong(&ok);
    if (!ok)
        throw EZUDaBoletoWSException(QStringLiteral("Código do beneficiário inválido: ") + c.CodigoCedente);
    QString texto = QString::number(codigo).rightJustified(7, QLatin1Char('0'));
    const QString nosso = FTitulo->NossoNumero;
    texto += nossoNumero17(nosso);
    if (op == TOperacao::tpInclui || op == TOperacao::tpAltera) {
        texto += FTitulo->Vencimento().toString(QStringLiteral("ddMMyyyy"));
        // The value enters in cents without a separator: 150.75 becomes "150.75", then "15075",
        // then "000000000015075".
        texto += SoDigitos(FTitulo->ValorDocumento().toFixed(2)).rightJustified(15, QLatin1Char('0'));
    } else {
        // Write-off and detail query send neither due date nor value in their body, so both
        // positions are filled with zeros, 8 and 15 of them, to keep the layout's width.
        texto += QStringLiteral("00000000") + QString(15, QLatin1Char('0'));
    }
    QString documento;
    // Only punctuation is dropped here. A letter is kept, so it makes the conversion below fail
    // and throw instead of silently shortening the document.
    for (const QChar ch : c.CNPJCPF())
        if (ch.isLetterOrNumber())
            documento += ch;
    const qlonglong numero = documento.toLongLong(&ok);
    if (!ok)
        throw EZUDaBoletoWSException(QStringLiteral("CNPJ/CPF do beneficiário inválido: ") + c.CNPJCPF());
    // An 11-digit CPF gets three leading zeros to fill the 14 positions, the width of a CNPJ.
    return texto + QString::number(numero).rightJustified(14, QLatin1Char('0'));
}

// Writes the common header. The user check comes first, so an account without ClientID throws
// before any element is written. VERSAO is whatever DefinirElementoRaiz stored.
void TBoletoW_Caixa::GerarHeader()
{
    const TZUDaCedente& c = FBoleto->Cedente();
    // The service user is the account's own setting: there is no default one.
    const QString usuario = c.CedenteWS.ClientID.trimmed();
    if (usuario.isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Usuário do serviço (ClientID) não informado"));
    FGerador.wGrupo(QStringLiteral("sib:HEADER"));
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("VERSAO"), 1, 10, 1, FDFeSSL->VersaoDF);
    // The hash covers title data, so without a title the element is left out and
    // TextoAutenticacao, which dereferences FTitulo, is not reached.
    if (FTitulo)
        FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("AUTENTICACAO"), 1, 64, 1, CalcularHash(TextoAutenticacao()));
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("USUARIO_SERVICO"), 1, 8, 1, usuario);
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("OPERACAO"), 1, 50, 1, operacaoCabecalho(Operacao()));
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("SISTEMA_ORIGEM"), 1, 5, 1, QStringLiteral("SIGCB"));
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("UNIDADE"), 1, 4, 1, c.Agencia());
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("DATA_HORA"), 14, 14, 1,
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    FGerador.wGrupo(QStringLiteral("/sib:HEADER"));
}

// Writes the operation's group inside DADOS. Registration and change carry the full title through
// gerarTitulo, while write-off and detail query identify it by account code and number alone.
// Without a title nothing is written, not even an empty DADOS.
void TBoletoW_Caixa::GerarDados()
{
    if (!FTitulo)
        return;
    const TOperacao op = Operacao();
    FGerador.wGrupo(QStringLiteral("DADOS"));
    const QString grupo = op == TOperacao::tpConsultaDetalhe ? QStringLiteral("CONSULTA_BOLETO") : TipoOperacaoToStr(op);
    switch (op) {
    case TOperacao::tpInclui:
    case TOperacao::tpAltera:
        FGerador.wGrupo(grupo);
        FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("CODIGO_BENEFICIARIO"), 7, 7, 1, FBoleto->Cedente().CodigoCedente);
        gerarTitulo();
        FGerador.wGrupo(QLatin1Char('/') + grupo);
        break;
    case TOperacao::tpBaixa:
    case TOperacao::tpConsultaDetalhe:
        FGerador.wGrupo(grupo);
        FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("CODIGO_BENEFICIARIO"), 7, 7, 1, FBoleto->Cedente().CodigoCedente);
        FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("NOSSO_NUMERO"), 17, 17, 1, nossoNumero17(FTitulo->NossoNumero));
        FGerador.wGrupo(QLatin1Char('/') + grupo);
        break;
    default: break;
    }
    FGerador.wGrupo(QStringLiteral("/DADOS"));
}

// Writes the TITULO group for registration and change, which share one layout apart from a few
// elements sent on registration only: issue date, currency code and the payer's document. It also
// modifies the title in one place, the number of partial payments.
void TBoletoW_Caixa::gerarTitulo()
{
    TZUDaTitulo& t = *FTitulo;
    const TOperacao op = Operacao();
    const bool pix = FBoleto->Cedente().CedenteWS.IndicadorPix;
    TGeradorCampos g{FGerador};
    FGerador.wGrupo(QStringLiteral("TITULO"));
    g.texto(QStringLiteral("NOSSO_NUMERO"), 17, 17, nossoNumero17(t.NossoNumero));
    if (pix)
        g.texto(QStringLiteral("TIPO"), 7, 7, QStringLiteral("HIBRIDO"));
    g.texto(QStringLiteral("NUMERO_DOCUMENTO"), 1, 11, t.NumeroDocumento);
    FGerador.wCampo(TZUDaTipoCampo::tcDat, {}, QStringLiteral("DATA_VENCIMENTO"), 10, 10, 1, t.Vencimento());
    FGerador.wCampo(TZUDaTipoCampo::tcDe2, {}, QStringLiteral("VALOR"), 1, 15, 1, t.ValorDocumento().toFixed(2));
    g.texto(QStringLiteral("TIPO_ESPECIE"), 2, 2, codigoEspecie(t.EspecieDoc));
    g.texto(QStringLiteral("FLAG_ACEITE"), 1, 1, SimNaoToStr(t.Aceite));
    if (op == TOperacao::tpInclui)
        FGerador.wCampo(TZUDaTipoCampo::tcDat, {}, QStringLiteral("DATA_EMISSAO"), 10, 10, 1, t.DataDocumento);

    FGerador.wGrupo(QStringLiteral("JUROS_MORA"));
    g.texto(QStringLiteral("TIPO"), 1, 20, TipoMoraToStr(t.CodigoMoraJuros));
    // An exempt title has no start date for interest, so DATA is omitted; it still goes through
    // the amount branch below and writes VALOR.
    if (t.CodigoMoraJuros != TZUDaCodigoJuros::cjIsento)
        FGerador.wCampo(TZUDaTipoCampo::tcDat, {}, QStringLiteral("DATA"), 10, 10, 1, t.DataMoraJuros);
    // Only the monthly rate is sent as a percentage, with four decimals. The other codes send an
    // amount with two.
    if (t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal)
        FGerador.wCampo(TZUDaTipoCampo::tcDe4, {}, QStringLiteral("PERCENTUAL"), 1, 10, 1, t.ValorMoraJuros.toFixed(4));
    else
        FGerador.wCampo(TZUDaTipoCampo::tcDe2, {}, QStringLiteral("VALOR"), 1, 15, 1, t.ValorMoraJuros.toFixed(2));
    FGerador.wGrupo(QStringLiteral("/JUROS_MORA"));
    FGerador.wCampo(TZUDaTipoCampo::tcDe2, {}, QStringLiteral("VALOR_ABATIMENTO"), 1, 15, 1, t.ValorAbatimento.toFixed(2));

    FGerador.wGrupo(QStringLiteral("POS_VENCIMENTO"));
    const bool protesto = t.CodigoNegativacao == TZUDaCodigoNegativacao::cnProtestarCorrido
                          || t.CodigoNegativacao == TZUDaCodigoNegativacao::cnProtestarUteis;
    // NUMERO_DIAS means days until protest or days until return, depending on ACAO. For a return
    // the count runs from due date to write-off date: due on 10 March and written off on 9 April
    // gives 30. A missing date, or a write-off date not after the due date, gives 0.
    int dias = t.DiasDeProtesto();
    if (!protesto)
        dias = t.DataBaixa.isValid() && t.Vencimento().isValid() && t.DataBaixa > t.Vencimento()
                   ? int(t.Vencimento().daysTo(t.DataBaixa))
                   : 0;
    g.texto(QStringLiteral("ACAO"), 1, 10, protesto ? QStringLiteral("PROTESTAR") : QStringLiteral("DEVOLVER"));
    FGerador.wCampo(TZUDaTipoCampo::tcInt, {}, QStringLiteral("NUMERO_DIAS"), 1, 3, 1, dias);
    FGerador.wGrupo(QStringLiteral("/POS_VENCIMENTO"));
    if (op == TOperacao::tpInclui)
        g.texto(QStringLiteral("CODIGO_MOEDA"), 1, 2, QStringLiteral("9"));

    const TZUDaSacado& s = t.Sacado;
    FGerador.wGrupo(QStringLiteral("PAGADOR"));
    if (op == TOperacao::tpInclui)
        FGerador.wCampoCNPJCPF({}, {}, SoDigitos(s.CNPJCPF));
    g.texto(pessoaJuridica(s.CNPJCPF) ? QStringLiteral("RAZAO_SOCIAL") : QStringLiteral("NOME"), 1, 40, s.NomeSacado);
    FGerador.wGrupo(QStringLiteral("ENDERECO"));
    g.texto(QStringLiteral("LOGRADOURO"), 1, 40, s.Logradouro + QLatin1Char(' ') + s.Numero);
    g.texto(QStringLiteral("BAIRRO"), 1, 15, s.Bairro);
    g.texto(QStringLiteral("CIDADE"), 1, 15, s.Cidade);
    g.texto(QStringLiteral("UF"), 2, 2, s.UF);
    g.texto(QStringLiteral("CEP"), 8, 8, SoDigitos(s.CEP));
    FGerador.wGrupo(QStringLiteral("/ENDERECO"));
    FGerador.wGrupo(QStringLiteral("/PAGADOR"));

    // The guarantor group depends on the document having at least one digit, so a name alone does
    // not open it.
    if (!SoDigitos(s.SacadoAvalista.CNPJCPF).isEmpty()) {
        FGerador.wGrupo(QStringLiteral("SACADOR_AVALISTA"));
        FGerador.wCampoCNPJCPF({}, {}, SoDigitos(s.SacadoAvalista.CNPJCPF));
        g.texto(pessoaJuridica(s.SacadoAvalista.CNPJCPF) ? QStringLiteral("RAZAO_SOCIAL") : QStringLiteral("NOME"), 1, 40,
                s.SacadoAvalista.NomeAvalista);
        FGerador.wGrupo(QStringLiteral("/SACADOR_AVALISTA"));
    }
    // Needs both a positive amount and a valid date. PercentualMulta holds either meaning: with
    // MultaValorFixo set, 2 is sent as VALOR 2.00, otherwise as PERCENTUAL 2.0000.
    if (t.PercentualMulta > 0 && t.DataMulta.isValid()) {
        FGerador.wGrupo(QStringLiteral("MULTA"));
        FGerador.wCampo(TZUDaTipoCampo::tcDat, {}, QStringLiteral("DATA"), 10, 10, 1, t.DataMulta);
        if (t.MultaValorFixo)
            FGerador.wCampo(TZUDaTipoCampo::tcDe2, {}, QStringLiteral("VALOR"), 1, 15, 1, t.PercentualMulta.toFixed(2));
        else
            FGerador.wCampo(TZUDaTipoCampo::tcDe4, {}, QStringLiteral("PERCENTUAL"), 1, 10, 1, t.PercentualMulta.toFixed(4));
        FGerador.wGrupo(QStringLiteral("/MULTA"));
    }
    // The first discount opens the group, so a second one is written only along with it, and never
    // for a Pix title.
    if (t.ValorDesconto > platform::Decimal()) {
        FGerador.wGrupo(QStringLiteral("DESCONTOS"));
        const auto desconto = [&](const QDate& data, TZUDaTipoDesconto tipo, const platform::Decimal& valor) {
            FGerador.wGrupo(QStringLiteral("DESCONTO"));
            FGerador.wCampo(TZUDaTipoCampo::tcDat, {}, QStringLiteral("DATA"), 10, 10, 1, data);
            // One discount type is sent as an amount; every other type is sent as a percentage.
            if (tipo == TZUDaTipoDesconto::tdValorFixoAteDataInformada)
                FGerador.wCampo(TZUDaTipoCampo::tcDe2, {}, QStringLiteral("VALOR"), 1, 15, 1, valor.toFixed(2));
            else
                FGerador.wCampo(TZUDaTipoCampo::tcDe4, {}, QStringLiteral("PERCENTUAL"), 1, 10, 1, valor.toFixed(4));
            FGerador.wGrupo(QStringLiteral("/DESCONTO"));
        };
        desconto(t.DataDesconto, t.TipoDesconto, t.ValorDesconto);
        if (t.ValorDesconto2 > platform::Decimal() && !pix)
            desconto(t.DataDesconto2, t.TipoDesconto2, t.ValorDesconto2);
        FGerador.wGrupo(QStringLiteral("/DESCONTOS"));
    }
    // This element and the next pass 0 where the required ones pass 1, which marks them as
    // optional.
    FGerador.wCampo(TZUDaTipoCampo::tcDe2, {}, QStringLiteral("VALOR_IOF"), 1, 15, 0, t.ValorIOF.toFixed(2));
    FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("IDENTIFICACAO_EMPRESA"), 1, 25, 0, t.SeuNumero);
    if (!t.Mensagem.isEmpty()) {
        FGerador.wGrupo(QStringLiteral("FICHA_COMPENSACAO"));
        FGerador.wGrupo(QStringLiteral("MENSAGENS"));
        for (const QString& m : t.Mensagem)
            FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("MENSAGEM"), 1, 40, 0, m);
        FGerador.wGrupo(QStringLiteral("/MENSAGENS"));
        FGerador.wGrupo(QStringLiteral("/FICHA_COMPENSACAO"));
    }
    // The first instruction decides whether the receipt group exists. Once it does, all three are
    // handed over in order as optional elements.
    if (!t.Instrucao1.isEmpty()) {
        FGerador.wGrupo(QStringLiteral("RECIBO_PAGADOR"));
        FGerador.wGrupo(QStringLiteral("MENSAGENS"));
        for (const QString& m : {t.Instrucao1, t.Instrucao2, t.Instrucao3})
            FGerador.wCampo(TZUDaTipoCampo::tcStr, {}, QStringLiteral("MENSAGEM"), 1, 40, 0, m);
        FGerador.wGrupo(QStringLiteral("/MENSAGENS"));
        FGerador.wGrupo(QStringLiteral("/RECIBO_PAGADOR"));
    }
    // Zero is replaced in the title itself, not just in the request, so the caller sees 1
    // afterwards.
    if (t.QtdePagamentoParcial == 0)
        t.QtdePagamentoParcial = 1;
    FGerador.wGrupo(QStringLiteral("PAGAMENTO"));
    FGerador.wCampo(TZUDaTipoCampo::tcInt, {}, QStringLiteral("QUANTIDADE_PERMITIDA"), 1, 2, 0, t.QtdePagamentoParcial);
    g.texto(QStringLiteral("TIPO"), 1, 40, TipoPagamentoToStr(t.TipoPagamento));
    // The limits go either as amounts or as percentages. One positive amount is enough to choose
    // amounts, and the pair is then written whole: a minimum of 50 with no maximum sends 50.00 and
    // 0.00.
    if (t.ValorMinPagamento > platform::Decimal() || t.ValorMaxPagamento > platform::Decimal()) {
        FGerador.wCampo(TZUDaTipoCampo::tcDe2, {}, QStringLiteral("VALOR_MINIMO"), 1, 15, 1, t.ValorMinPagamento.toFixed(2));
        FGerador.wCampo(TZUDaTipoCampo::tcDe2, {}, QStringLiteral("VALOR_MAXIMO"), 1, 15, 1, t.ValorMaxPagamento.toFixed(2));
    } else {
        FGerador.wCampo(TZUDaTipoCampo::tcDe4, {}, QStringLiteral("PERCENTUAL_MINIMO"), 1, 10, 1, t.PercentualMinPagamento.toFixed(4));
        FGerador.wCampo(TZUDaTipoCampo::tcDe4, {}, QStringLiteral("PERCENTUAL_MAXIMO"), 1, 10, 1, t.PercentualMaxPagamento.toFixed(4));
    }
    FGerador.wGrupo(QStringLiteral("/PAGAMENTO"));
    FGerador.wGrupo(QStringLiteral("/TITULO"));
}

// Counts a title as registered when the return code is numerically zero and the reply brought some
// sign of the title. That sign is the situation text, filled by the detail query, or the digitable
// line, filled by the other operations.
bool TBoletoW_Caixa::TituloRegistrado(const TZUDaBoletoRetornoWS& r) const
{
    bool ok = false;
    // toInt also yields 0 for text that is not a number, so ok must be tested as well: "00"
    // passes, while an empty or non-numeric code does not. The conversion has to stand on the
    // left, since it is what sets ok.
    return r.CodRetorno.trimmed().toInt(&ok) == 0 && ok
           && !QString(r.DadosRet.TituloRet.EstadoTituloCobranca + r.DadosRet.IDBoleto.LinhaDig).isEmpty();
}

// ---- reader ----

bool TRetornoEnvio_Caixa::RetornoEnvio(int AIndex)
{
    ManterCorpoSoap();
    return TRetornoEnvioSOAP::RetornoEnvio(AIndex);
}

// Fills r from the reply and returns false only when reading throws. True therefore means that the
// reply was read, not that the bank accepted the request; CodRetorno carries that. A reply without
// DADOS, or without a queried title, ends early with true and keeps what was read so far.
bool TRetornoEnvio_Caixa::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    using T = TZUDaTipoCampo;
    IniciarRetorno(r, {QStringLiteral("sibar_base:")});
    const auto texto = [this](const char* tag) { return FLeitor.rCampo(T::tcStr, QString::fromLatin1(tag)).toString(); };
    const auto data = [this](const char* tag) { return FLeitor.rCampo(T::tcDat, QString::fromLatin1(tag)).toDateTime().date(); };
    const auto valor = [this](const char* tag) { return decimal(FLeitor.rCampo(T::tcStr, QString::fromLatin1(tag))); };
    try {
        // Read before the reader is narrowed to HEADER, because these three belong to the reply as
        // a whole.
        r.CodRetorno = texto("COD_RETORNO");
        r.OriRetorno = texto("ORIGEM_RETORNO");
        r.MsgRetorno = texto("MSG_RETORNO");
        if (!FLeitor.rExtrai(1, QStringLiteral("HEADER")).isEmpty()) {
            r.Header.Versao = texto("VERSAO");
            r.Header.Autenticacao = texto("AUTENTICACAO");
            r.Header.Usuario_Servico = texto("USUARIO_SERVICO");
            r.Header.Usuario = texto("USUARIO");
            bool ok = false;
            const TOperacao op = StrToTipoOperacao(ok, texto("OPERACAO"));
            // An operation name that is not recognised leaves the field as it was instead of
            // storing a misleading value.
            if (ok)
                r.Header.Operacao = op;
            r.Header.Indice = FLeitor.rCampo(T::tcInt, QStringLiteral("INDICE")).toInt();
            r.Header.Sistema_Origem = texto("SISTEMA_ORIGEM");
            r.Header.setAgencia(texto("UNIDADE"));
            r.Header.Id_Origem = texto("IDENTIFICADOR_ORIGEM");
            r.Header.Data_Hora = QDateTime::fromString(texto("DATA_HORA"), QStringLiteral("yyyyMMddHHmmss"));
            r.Header.Id_Processo = texto("ID_PROCESSO");
        }
        if (FLeitor.rExtrai(1, QStringLiteral("DADOS")).isEmpty())
            return true;
        TZUDaBoletoDadosRet& d = r.DadosRet;
        d.Excecao = texto("EXCECAO");
        // The numeric argument follows the nesting: 1 for DADOS, 2 for groups inside it, 3 for
        // groups inside those, and so on. It must match the depth of the group wanted.
        if (!FLeitor.rExtrai(2, QStringLiteral("CONTROLE_NEGOCIAL")).isEmpty()) {
            d.ControleNegocial.OriRetorno = texto("ORIGEM_RETORNO");
            d.ControleNegocial.CodRetorno = texto("COD_RETORNO");
            d.ControleNegocial.NSU = texto("NSU");
            if (!FLeitor.rExtrai(3, QStringLiteral("MENSAGENS")).isEmpty())
                d.ControleNegocial.Retorno = texto("RETORNO");
        }
        if (!FLeitor.rExtrai(2, QStringLiteral("COMPROVANTE")).isEmpty()) {
            d.Comprovante.Data = FLeitor.rCampo(T::tcDat, QStringLiteral("DATA")).toDateTime();
            d.Comprovante.Hora = texto("HORA");
        }
        const bool pix = FZUDaBoleto.Cedente().CedenteWS.IndicadorPix;
        // The first group found supplies the title's identification and ends the loop, so the
        // three operations share one reading path.
        for (const char* grupo : {"INCLUI_BOLETO", "BAIXA_BOLETO", "ALTERA_BOLETO"}) {
            if (FLeitor.rExtrai(2, QString::fromLatin1(grupo)).isEmpty())
                continue;
            d.IDBoleto.CodBarras = texto("CODIGO_BARRAS");
            d.IDBoleto.LinhaDig = texto("LINHA_DIGITAVEL");
            d.IDBoleto.NossoNum = texto("NOSSO_NUMERO");
            d.IDBoleto.URL = texto("URL");
            if (pix)
                d.TituloRet.EMV = texto("QRCODE");
            break;
        }
        // Only the detail query brings a full title. For the other operations the work ends here,
        // with the identification above already stored.
        if (FLeitor.rExtrai(2, QStringLiteral("CONSULTA_BOLETO")).isEmpty() || FLeitor.rExtrai(3, QStringLiteral("TITULO")).isEmpty())
            return true;
        TZUDaBoletoTituloRet& t = d.TituloRet;
        const QString situacao = texto("SITUACAO");
        // Overwrites the message taken from CONTROLE_NEGOCIAL, so after a detail query this field
        // holds the title's situation.
        d.ControleNegocial.Retorno = situacao;
        t.EstadoTituloCobranca = situacao;
        t.CodigoEstadoTituloCobranca = CodigoSituacaoCaixa(situacao);
        t.NumeroDocumento = texto("NUMERO_DOCUMENTO");
        t.Vencimento = data("DATA_VENCIMENTO");
        t.ValorDocumento = valor("VALOR");
        t.EspecieDoc = especieDoCodigo(texto("TIPO_ESPECIE"));
        // Anything other than "S", including a missing element, is read as not accepted.
        t.Aceite = texto("FLAG_ACEITE") == QLatin1String("S") ? TZUDaAceiteTitulo::atSim : TZUDaAceiteTitulo::atNao;
        t.DataDocumento = data("DATA_EMISSAO");
        t.DataRegistro = t.DataDocumento;
        t.ValorAbatimento = valor("VALOR_ABATIMENTO");
        t.EspecieMod = texto("CODIGO_MOEDA");
        t.ValorIOF = valor("VALOR_IOF");
        t.SeuNumero = texto("IDENTIFICACAO_EMPRESA");
        t.CodBarras = texto("CODIGO_BARRAS");
        t.LinhaDig = texto("LINHA_DIGITAVEL");
        t.URL = texto("URL");
        t.ValorPago = valor("VALOR_PAGO");
        // The time of payment is dropped, and the same day serves as both credit and write-off
        // date.
        const QDate pago = FLeitor.rCampo(T::tcDatHor, QStringLiteral("DATA_HORA_PAGAMENTO")).toDateTime().date();
        t.DataCredito = pago;
        t.DataBaixa = pago;
        if (pix)
            t.EMV = texto("QRCODE");
        // Keeps the TITULO content so that each subgroup can be looked up from it.
        const QString titulo = FLeitor.Grupo;
        const auto subgrupo = [&](const char* nome) {
            // Names such as TIPO, DATA, VALOR and PERCENTUAL recur in several subgroups. Going
            // back to TITULO before each search keeps one group's search from starting inside the
            // previous one, and lets a missing group be skipped without affecting the next.
            FLeitor.Grupo = titulo;
            return !FLeitor.rExtrai(4, QString::fromLatin1(nome)).isEmpty();
        };
        if (subgrupo("JUROS_MORA")) {
            bool ok = false;
            const TZUDaCodigoJuros j = StrToTipoMora(ok, texto("TIPO"));
            if (ok)
                t.CodigoMoraJuros = j;
            t.DataMoraJuros = data("DATA");
            // Uses the code settled just above. If TIPO was not recognised, the code already in
            // the title decides which element is read.
            t.ValorMoraJuros = t.CodigoMoraJuros != TZUDaCodigoJuros::cjValorDia ? valor("PERCENTUAL") : valor("VALOR");
        }
        if (subgrupo("POS_VENCIMENTO")) {
            bool ok = false;
            const TZUDaCodigoNegativacao n = StrToCodigoNegativacao(ok, texto("ACAO"));
            if (ok)
                t.CodigoNegativacao = n;
            t.DiasDeProtesto = FLeitor.rCampo(T::tcInt, QStringLiteral("NUMERO_DIAS")).toInt();
        }
        if (subgrupo("PAGADOR")) {
            t.Sacado.CNPJCPF = FLeitor.rCampoCNPJCPF();
            t.Sacado.NomeSacado = texto("NOME");
            // A company's name arrives in RAZAO_SOCIAL instead of NOME, as in the request, so the
            // second is tried when the first is empty.
            if (t.Sacado.NomeSacado.isEmpty())
                t.Sacado.NomeSacado = texto("RAZAO_SOCIAL");
            t.Sacado.Logradouro = texto("LOGRADOURO");
            t.Sacado.Bairro = texto("BAIRRO");
            t.Sacado.Cidade = texto("CIDADE");
            t.Sacado.UF = texto("UF");
            t.Sacado.CEP = texto("CEP");
        }
        if (subgrupo("SACADOR_AVALISTA")) {
            t.SacadoAvalista.CNPJCPF = FLeitor.rCampoCNPJCPF();
            t.SacadoAvalista.NomeAvalista = texto("NOME");
            if (t.SacadoAvalista.NomeAvalista.isEmpty())
                t.SacadoAvalista.NomeAvalista = texto("RAZAO_SOCIAL");
        }
        if (subgrupo("MULTA")) {
            t.DataMulta = data("DATA");
            const platform::Decimal v = valor("VALOR");
            // A zero VALOR means the fine is a percentage: VALOR 0.00 with PERCENTUAL 2.0000
            // stores 2 as cmPercentual, while VALOR 5.00 stores 5 as cmValorFixo.
            t.PercentualMulta = v.isZero() ? valor("PERCENTUAL") : v;
            t.CodigoMulta = v.isZero() ? TZUDaCodigoMulta::cmPercentual : TZUDaCodigoMulta::cmValorFixo;
        }
        if (subgrupo("DESCONTOS")) {
            const QString descontos = FLeitor.Grupo;
            // The title has room for two discounts, and occurrences are counted from 1. Reading
            // stops at the first one missing.
            for (int i = 1; i <= 2; ++i) {
                // Each pass has just narrowed the reader to one DESCONTO, so the whole list is
                // restored before the next is searched.
                FLeitor.Grupo = descontos;
                if (FLeitor.rExtrai(5, QStringLiteral("DESCONTO"), {}, i).isEmpty())
                    break;
                // A percentage comes in PERCENTUAL with VALOR zero: kept as the value, as a percentage.
                platform::Decimal v = valor("VALOR");
                const bool percentual = v.isZero() && !valor("PERCENTUAL").isZero();
                if (percentual)
                    v = valor("PERCENTUAL");
                (i == 1 ? t.DataDesconto : t.DataDesconto2) = data("DATA");
                (i == 1 ? t.ValorDesconto : t.ValorDesconto2) = v;
                // Both discounts share this one code, so the last one with a nonzero value decides
                // it. A zero discount leaves it untouched.
                if (!v.isZero())
                    t.CodigoDesconto = percentual ? TZUDaCodigoDesconto::cdPercentual : TZUDaCodigoDesconto::cdValorFixo;
            }
        }
        if (subgrupo("FICHA_COMPENSACAO") && !FLeitor.rExtrai(5, QStringLiteral("MENSAGENS")).isEmpty()) {
            const QString mensagens = FLeitor.Grupo;
            // No upper limit on messages: the first occurrence that is not found ends the loop.
            for (int i = 1;; ++i) {
                FLeitor.Grupo = mensagens;
                if (FLeitor.rExtrai(6, QStringLiteral("MENSAGEM"), {}, i).isEmpty())
                    break;
                t.Mensagem << texto("MENSAGEM");
            }
        }
        if (subgrupo("RECIBO_PAGADOR") && !FLeitor.rExtrai(5, QStringLiteral("MENSAGENS")).isEmpty()) {
            const QString mensagens = FLeitor.Grupo;
            // The receipt messages go into three separate fields by position. A position without a
            // message is cleared, and a fourth message is not read.
            QString* instrucoes[] = {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3};
            for (int i = 0; i < 3; ++i) {
                FLeitor.Grupo = mensagens;
                *instrucoes[i] = FLeitor.rExtrai(6, QStringLiteral("MENSAGEM"), {}, i + 1).isEmpty() ? QString() : texto("MENSAGEM");
            }
        }
        if (subgrupo("PAGAMENTO")) {
            t.QtdePagamentoParcial = FLeitor.rCampo(T::tcInt, QStringLiteral("QUANTIDADE_PERMITIDA")).toInt();
            bool ok = false;
            const TTipo_Pagamento p = StrToTipoPagamento(ok, texto("TIPO"));
            if (ok)
                t.TipoPagamento = p;
            // Both forms of the limits are read. The form that the reply does not carry parses as
            // zero.
            t.ValorMinPagamento = valor("VALOR_MINIMO");
            t.ValorMaxPagamento = valor("VALOR_MAXIMO");
            t.PercentualMinPagamento = valor("PERCENTUAL_MINIMO");
            t.PercentualMaxPagamento = valor("PERCENTUAL_MAXIMO");
        }
    } catch (const std::exception&) {
        // Fields filled before the exception stay in r, so after false its content may be partial.
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto
