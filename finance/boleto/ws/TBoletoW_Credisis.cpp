/*
 * Registers one title through a SOAP service and reads the answer; other operations are refused
 * with an exception. GerarDados writes the title as XML into the inherited generator, and
 * DefinirEnvelopeSoap wraps the body with the account's token and agreement. On the way back,
 * RetornoEnvio narrows the reply to the SOAP body and LerRetorno strips the namespace prefix
 * before it looks for the known response elements. The small tables at the top turn the program's
 * kinds into the numbers sent in the XML.
 */
#include "TBoletoW_Credisis.h"

#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/TZUDaCalcDigito.h"


namespace kiv::finance::boleto {

namespace {

using fiscal::TZUDaTipoCampo;

const QString kHost = QStringLiteral("https://credisiscobranca.com.br");
// The SOAP 1.1 envelope namespace: it is an identifier that must match exactly, not an address
// that is called.
const QString kEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Filled on the left with "0" to the width; a longer text keeps its first characters.
QString preencher(const QString& texto, int largura) { return texto.rightJustified(largura, QLatin1Char('0'), true); }

// The match is exact and case-sensitive. An unknown kind gives empty text, and GerarDados then
// leaves the tag out altogether.
QString codigoEspecie(const QString& especie)
{
    static const QHash<QString, QString> codigos{{QStringLiteral("DMI"), QStringLiteral("03")},
                                                 {QStringLiteral("DSI"), QStringLiteral("05")},
                                                 {QStringLiteral("NP"), QStringLiteral("12")},
                                                 {QStringLiteral("RC"), QStringLiteral("17")},
                                                 {QStringLiteral("AP"), QStringLiteral("20")},
                                                 {QStringLiteral("ME"), QStringLiteral("21")},
                                                 {QStringLiteral("NF"), QStringLiteral("23")}};
    return codigos.value(especie);
}

// The switch has no default, so a compiler can point out a kind added later; a value outside the
// enumeration falls through to 0.
int tipoMulta(TZUDaCodigoMulta c)
{
    switch (c) {
    case TZUDaCodigoMulta::cmValorFixo: return 1;
    case TZUDaCodigoMulta::cmPercentual: return 2;
    case TZUDaCodigoMulta::cmIsento: return 3;
    }
    return 0;
}

// Kinds are grouped by amount or rate: daily and monthly amounts both give 1, daily and monthly
// rates both give 2.
int tipoJuros(TZUDaCodigoJuros c)
{
    switch (c) {
    case TZUDaCodigoJuros::cjValorDia:
    case TZUDaCodigoJuros::cjValorMensal: return 1;
    case TZUDaCodigoJuros::cjTaxaMensal:
    case TZUDaCodigoJuros::cjTaxaDiaria: return 2;
    case TZUDaCodigoJuros::cjIsento: return 3;
    }
    return 0;
}

// The order is the reverse of tipoMulta: a percentage is 1 and a fixed value 2 here, while a fine
// has 1 for fixed and 2 for percentage. The tables cannot be merged.
int tipoDesconto(TZUDaCodigoDesconto c)
{
    switch (c) {
    case TZUDaCodigoDesconto::cdSemDesconto: return 3;
    case TZUDaCodigoDesconto::cdValorFixo: return 2;
    case TZUDaCodigoDesconto::cdPercentual: return 1;
    }
    return 0;
}

// Whole days from the date to the due date; 0 when they are the same.
int carencia(const QDate& data, const QDate& vencimento)
{
    // The sign is dropped, so the order of the two dates does not matter: the 12th against a due
    // date on the 10th gives 2. An invalid date on either side gives 0.
    return data.isValid() && vencimento.isValid() ? int(std::abs(data.daysTo(vencimento))) : 0;
}

} // namespace

// DefinirEnvelopeSoap writes the prefixes urn and urn1 on its own elements. Renaming one here
// without changing it there would leave an undeclared prefix, and the XML would no longer be
// valid.
QString TBoletoW_Credisis::DefinirAtributosEnvelope()
{
    return QStringLiteral("xmlns:soapenv=\"") + kEnvelope + QStringLiteral("\" xmlns:urn=\"urn:CredisisBoletoInterface\" ")
           + QStringLiteral("xmlns:urn1=\"urn:CredisisBoletoInterface-CredisisWebService\"");
}

void TBoletoW_Credisis::DefinirServicoEAction()
{
    FPURL->URLProducao = kHost;
    FPURL->SetPathURI(QStringLiteral("/v2/ws?wsdl"));
    // The check comes before the action is set, so a refused operation leaves FPSoapAction
    // unchanged. GerarDados repeats it, which makes the two independent of call order.
    if (Operacao() != TOperacao::tpInclui)
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    FPSoapAction = QStringLiteral("INCLUSAO");
}

// No root element is wanted, because DefinirEnvelopeSoap already writes gerarBoletos around the
// body; a name here could add a second wrapper.
void TBoletoW_Credisis::DefinirElementoRaiz()
{
    FPRootElement.clear();
    FPCloseRootElement.clear();
}

// Builds the whole envelope as text. Token and agreement are required, and text made only of
// spaces counts as missing; the check trims, but the values themselves are sent as entered.
void TBoletoW_Credisis::DefinirEnvelopeSoap()
{
    const TZUDaCedente& c = Boleto().Cedente();
    // The service token is the account's own setting; without it nothing goes out.
    if (c.CedenteWS.ClientSecret.trimmed().isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Token do serviço (ClientSecret) não informado"));
    if (c.Convenio.trimmed().isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Convênio do beneficiário não informado"));
    const QString v = FPSoapVersion;
    // Escaped, so a token with "<" or "&" stays the token's text.
    FPEnvelopeSoap = QLatin1Char('<') + v + QStringLiteral(":Envelope ") + FPSoapEnvelopeAtributtes + QLatin1Char('>')
                     + QStringLiteral("  <") + v + QStringLiteral(":Header>") + QStringLiteral("    <urn:Chave>")
                     + QStringLiteral("      <token>") + c.CedenteWS.ClientSecret.toHtmlEscaped() + QStringLiteral("</token>")
                     + QStringLiteral("      <convenio>") + c.Convenio.toHtmlEscaped() + QStringLiteral("</convenio>")
                     + QStringLiteral("    </urn:Chave>") + QStringLiteral("  </") + v + QStringLiteral(":Header>")
                     + QLatin1Char('<') + v + QStringLiteral(":Body>") + QStringLiteral("  <urn1:gerarBoletos>")
                     + QStringLiteral("     <layout>default</layout>") + CorpoSemDeclaracao()
                     + QStringLiteral("  </urn1:gerarBoletos>") + QStringLiteral("</") + v + QStringLiteral(":Body>")
                     + QStringLiteral("</") + v + QStringLiteral(":Envelope>");
    FPMimeType.clear();
}

// Joins a fixed prefix, a check digit, the branch, the agreement and the title's number into 20
// characters. It needs a current title, which GerarDados makes sure of before calling.
QString TBoletoW_Credisis::NossoNumeroComposto() const
{
    const QString numero = FTitulo->GetNossoNumero();
    // The calculator works through its fields: defaults and document must be set before Calcular,
    // and the remainder and digit are valid only after it. The digit is taken over the number as
    // it stands, before zeros are added.
    fiscal::TZUDaCalcDigito calculo;
    calculo.CalculoPadrao();
    calculo.Documento = numero;
    calculo.Calcular();
    // A remainder of zero is a special case and gives "1" in place of the calculated digit.
    const QString digito = calculo.ModuloFinal() == 0 ? QStringLiteral("1") : QString::number(calculo.DigitoFinal());
    const TZUDaCedente& c = Boleto().Cedente();
    // With digit 5, branch "123", agreement "4567" and number "89" the parts are 097, 5, 0123,
    // 004567 and 000089, giving "09750123004567000089". A part that is too long loses its last
    // characters, so the total length stays the same.
    return QStringLiteral("097") + digito + preencher(c.Agencia(), 4) + preencher(c.Convenio, 6) + preencher(numero, 6);
}

// Without a title nothing is written and no error is raised. Elements appear in the XML in the
// order of the calls, so moving a call moves its tag.
void TBoletoW_Credisis::GerarDados()
{
    if (!FTitulo)
        return;
    if (Operacao() != TOperacao::tpInclui)
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    using T = TZUDaTipoCampo;
    const TZUDaTitulo& t = *FTitulo;
    const TZUDaSacado& s = t.Sacado;
    fiscal::TGerador& g = FGerador;
    // These four helpers fix the field type, and for money and dates the size limits too, so that
    // the calls below differ only in tag and value. They write straight to the shared generator.
    const auto texto = [&g](const char* id, const char* tag, int min, int max, const QString& valor) {
        g.wCampo(T::tcStr, QString::fromLatin1(id), QString::fromLatin1(tag), min, max, 1, valor);
    };
    const auto inteiro = [&g](const char* id, const char* tag, int min, int max, int valor) {
        g.wCampo(T::tcInt, QString::fromLatin1(id), QString::fromLatin1(tag), min, max, 1, valor);
    };
    const auto valor2 = [&g](const char* id, const char* tag, const QVariant& valor) {
        g.wCampo(T::tcDe2, QString::fromLatin1(id), QString::fromLatin1(tag), 1, 15, 1, valor);
    };
    const auto data = [&g](const char* id, const char* tag, const QDate& valor) {
        g.wCampo(T::tcDat, QString::fromLatin1(id), QString::fromLatin1(tag), 10, 10, 1, valor);
    };

    // A group is opened by its name and closed by the same name with a leading "/". Each one must
    // be closed in reverse order of opening, also on the conditional paths, or the XML loses its
    // nesting.
    g.wGrupo(QStringLiteral("boletos"));
    g.wGrupo(QStringLiteral("boleto"));
    // The guarantor's document decides whether the group is written; a name alone is not enough.
    if (!s.SacadoAvalista.CNPJCPF.isEmpty()) {
        g.wGrupo(QStringLiteral("avalista"));
        texto("#A1", "nome", 1, 40, s.SacadoAvalista.NomeAvalista);
        g.wCampoCNPJCPF(QStringLiteral("#A2"), QStringLiteral("cpfCnpj"), s.SacadoAvalista.CNPJCPF);
        g.wGrupo(QStringLiteral("/avalista"));
    }
    g.wGrupo(QStringLiteral("pagador"));
    texto("#P01", "nome", 1, 60, s.NomeSacado);
    // For a company the same name is sent again as the trade name; for a person the tag is left
    // out.
    if (s.Pessoa == TZUDaPessoa::pJuridica)
        texto("#P02", "nomeFantasia", 1, 60, s.NomeSacado);
    texto("#P03", "cpfCnpj", 1, 14, s.CNPJCPF);
    g.wGrupo(QStringLiteral("endereco"));
    texto("#E01", "endereco", 1, 40, s.Logradouro);
    texto("#E02", "bairro", 1, 15, s.Bairro);
    texto("#E03", "cep", 8, 8, s.CEP);
    texto("#E04", "cidade", 1, 15, s.Cidade);
    texto("#E05", "uf", 2, 2, s.UF);
    texto("#E06", "numero", 2, 10, s.Numero);
    g.wGrupo(QStringLiteral("/endereco"));
    // The whole contacts group depends on the phone, so no empty group is sent.
    if (!s.Fone.isEmpty()) {
        g.wGrupo(QStringLiteral("contatos"));
        g.wGrupo(QStringLiteral("item"));
        texto("#C01", "contato", 2, 10, s.Fone);
        inteiro("#C02", "tipoContato", 1, 1, 1);
        g.wGrupo(QStringLiteral("/item"));
        g.wGrupo(QStringLiteral("/contatos"));
    }
    g.wGrupo(QStringLiteral("/pagador"));
    texto("#B01", "documento", 11, 11, t.NumeroDocumento);
    data("#B02", "dataEmissao", t.DataDocumento);
    data("#B03", "dataVencimento", t.Vencimento());
    data("#B04", "dataLimitePagamento", t.DataLimitePagto);
    valor2("#B05", "valor", QVariant::fromValue(t.ValorDocumento()));
    texto("#B07", "nossonumero", 1, 30, NossoNumeroComposto());
    inteiro("#B08", "quantidadeParcelas", 1, 3, t.Parcela());
    inteiro("#B09", "intervaloParcela", 1, 3, t.TotalParcelas());
    const QString especie = codigoEspecie(t.EspecieDoc);
    if (!especie.isEmpty())
        texto("#B10", "codigoEspecie", 2, 2, especie);
    g.wGrupo(QStringLiteral("protesto"));
    texto("#P1", "tipo", 1, 1,
          t.CodigoNegativacao == TZUDaCodigoNegativacao::cnProtestarCorrido  ? QStringLiteral("2")
          : t.CodigoNegativacao == TZUDaCodigoNegativacao::cnNegativarUteis ? QStringLiteral("0")
                                                                              : QStringLiteral("1"));
    inteiro("#P2", "dias", 1, 2, t.DiasDeProtesto());
    g.wGrupo(QStringLiteral("/protesto"));
    // The message lines go as one field, joined by line breaks, and the limit of 100 covers all of
    // them together with the breaks.
    texto("#B11", "instrucao", 1, 100, t.Mensagem.join(QStringLiteral("\r\n")));

    // A fine and interest each with the grace days to the due date and their kind.
    const auto encargo = [&](const char* grupo, const char* ids[4], const QVariant& valor, const QDate& desde, int tipo) {
        // The ids come in the order value, grace days, kind inside the grace group, and kind of
        // the charge. The same kind number is written at both levels.
        g.wGrupo(QString::fromLatin1(grupo));
        valor2(ids[0], "valor", valor);
        g.wGrupo(QStringLiteral("carencia"));
        inteiro(ids[1], "dias", 1, 3, carencia(desde, t.Vencimento()));
        inteiro(ids[2], "tipo", 1, 1, tipo);
        g.wGrupo(QStringLiteral("/carencia"));
        inteiro(ids[3], "tipo", 1, 1, tipo);
        g.wGrupo(QLatin1Char('/') + QString::fromLatin1(grupo));
    };
    // Both a value and a valid date are needed, because the grace days are counted from that date;
    // otherwise the group is omitted. Interest follows the same rule.
    if (t.PercentualMulta > 0 && t.DataMulta.isValid()) {
        const char* ids[4] = {"#M1", "#MC1", "#MC2", "#M2"};
        encargo("multa", ids, QVariant::fromValue(t.PercentualMulta), t.DataMulta, tipoMulta(t.CodigoMulta));
    }
    if (t.ValorMoraJuros > 0 && t.DataMoraJuros.isValid()) {
        const char* ids[4] = {"#J1", "#JC1", "#JC2", "#J2"};
        encargo("juros", ids, QVariant::fromValue(t.ValorMoraJuros), t.DataMoraJuros, tipoJuros(t.CodigoMoraJuros));
    }
    // The rows refer to the title's own fields, so the table must not outlive the title; it is
    // used only in the loop below.
    const struct {
        const Currency& valor;
        const QDate& data;
    } descontos[] = {{t.ValorDesconto, t.DataDesconto}, {t.ValorDesconto2, t.DataDesconto2}, {t.ValorDesconto3, t.DataDesconto3}};
    const char* idsDesconto[] = {"#D01", "#D02", "#D03", "#D04", "#D05", "#D06", "#D07", "#D08", "#D09"};
    for (int n = 0; n < 3; ++n) {
        // A discount without a value is skipped but keeps its place: with only the first and third
        // set, the tags are desconto1 and desconto3.
        if (!(descontos[n].valor > Currency()))
            continue;
        const QString grupo = QStringLiteral("desconto%1").arg(n + 1);
        g.wGrupo(grupo);
        // Three ids belong to each discount: for n = 2 the index starts at 6, which gives "#D07"
        // to "#D09".
        valor2(idsDesconto[3 * n], "valor", QVariant::fromValue(descontos[n].valor));
        data(idsDesconto[3 * n + 1], "data", descontos[n].data);
        // One kind on the title serves all three discounts, so a fixed and a percentage discount
        // cannot be combined.
        inteiro(idsDesconto[3 * n + 2], "tipo", 1, 1, tipoDesconto(t.CodigoDesconto));
        g.wGrupo(QLatin1Char('/') + grupo);
    }
    g.wGrupo(QStringLiteral("/boleto"));
    g.wGrupo(QStringLiteral("/boletos"));
}

// ---- reader ----

bool TRetornoEnvio_Credisis::RetornoEnvio(int AIndex)
{
    // The text is narrowed before the base class processes it, so this call has to stay first. The
    // element name must match the prefix used in the reply.
    ManterConteudo(QStringLiteral("SOAP-ENV:Body"));
    return TRetornoEnvioSOAP::RetornoEnvio(AIndex);
}

// Only an exception gives false. A reply with neither known response still returns true with just
// the general fields filled in, so the caller must look at the data and the HTTP code as well.
bool TRetornoEnvio_Credisis::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    using T = TZUDaTipoCampo;
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.Header.Operacao = FZUDaBoleto.Configuracoes().WebService.Operacao;
    // The reader searches for plain names, so "ns1:gerarBoletosResponse" has to become
    // "gerarBoletosResponse" first. The prefix is removed throughout the text, in values as well
    // as in tags.
    const QString texto = QString(FLeitor.Arquivo).remove(QStringLiteral("ns1:"));
    FLeitor.Arquivo = texto;
    FLeitor.Grupo = texto;
    const auto campo = [this](const char* tag) { return FLeitor.rCampo(T::tcStr, QString::fromLatin1(tag)).toString(); };
    try {
        if (!FLeitor.rExtrai(1, QStringLiteral("gerarBoletosResponse")).isEmpty()) {
            TZUDaBoletoDadosRet& d = r.DadosRet;
            d.ControleNegocial.OriRetorno = campo("idWeb");
            d.ControleNegocial.NSU = campo("numeroSequencial");
            d.IDBoleto.NossoNum = campo("nossonumero");
            d.IDBoleto.LinhaDig = campo("linhaDigitavel");
            d.IDBoleto.CodBarras = campo("codigoBarras");
            d.TituloRet.DataLimitePagto = FLeitor.rCampo(T::tcDat, QStringLiteral("dataLimitePagamento")).toDateTime().date();
            // Code and message are read in the same pass as the title data, so a refusal inside
            // this response also returns true and shows up only in CodRetorno and Excecao.
            r.CodRetorno = campo("code");
            d.Excecao = campo("message");
            return true;
        }
        // The group is set back to the full text so that the second search does not depend on what
        // the first one left behind.
        FLeitor.Grupo = texto;
        // The outer element must be extracted before the item inside it, and the short-circuit
        // keeps that order. Only the first item is read, and if there is none the record gets no
        // title data.
        if (!FLeitor.rExtrai(1, QStringLiteral("buscarBoletosResponse")).isEmpty()
            && !FLeitor.rExtrai(2, QStringLiteral("item")).isEmpty()) {
            TZUDaBoletoDadosRet& d = r.DadosRet;
            d.ControleNegocial.OriRetorno = campo("idWeb");
            d.TituloRet.Sacado.CNPJCPF = campo("cpfCnpj");
            d.IDBoleto.NossoNum = campo("nossonumero");
            d.TituloRet.NumeroDocumento = campo("documento");
            d.TituloRet.Parcela = FLeitor.rCampo(T::tcInt, QStringLiteral("parcela")).toInt();
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto
