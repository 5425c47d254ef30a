/*
 * Turns one service note between the in-memory TNFSe and two text forms, a flat NOTA XML and a
 * sectioned INI. On the writing side GerarXml produces the XML sent for an RPS, while GerarIni
 * writes either an RPS or an issued note, adding the note's extra keys when tpXML says so. On the
 * reading side LerXml and LerIni first decide which of the two kinds they hold, then hand over to
 * helpers that fill the shared FNFSe. Those helpers depend on order: the document kind and the
 * line-break mark are set before the INI sections are read, and the net and total values are
 * worked out after the amounts they use.
 */
#include "fiscal/nfse/providers/assessorpublico/TNFSeAssessorPublico.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/IniProprio.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::qv;

// Each call starts over with an empty alert list and a new document, so nothing carries over from
// an earlier run. The result is true whatever the content; problems such as too many items show up
// only in the alert list.
bool TNFSeW_AssessorPublico::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    const TNFSe& n = FNFSe;
    const TValores& v = n.Servico.Valores;
    const TDadosTomador& t = n.Tomador;
    XmlNode raiz = CreateElement(QStringLiteral("NOTA"));
    FDocument->setRoot(raiz);
    Campo(raiz, T::tcStr, QStringLiteral("LOTE"), 1, 15, 1, n.NumeroLote);
    Campo(raiz, T::tcStr, QStringLiteral("SEQUENCIA"), 1, 15, 1, n.IdentificacaoRps.Numero);
    // Formatted here as text, so 5 March 2024 goes out as 05/03/2024, the form dataHora expects on
    // the way back. An invalid date is passed on as an empty string.
    Campo(raiz, T::tcStr, QStringLiteral("DATAEMISSAO"), 1, 10, 1,
          n.DataEmissao.isValid() ? n.DataEmissao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    Campo(raiz, T::tcHor, QStringLiteral("HORAEMISSAO"), 1, 10, 1, qv(n.DataEmissao));
    const QString incidencia = QString::number(n.Servico.MunicipioIncidencia);
    // Both tests must hold for a service to count as outside: the place of provision says so and
    // the two city codes differ. The codes are compared as text, with the incidence coming from a
    // number, so it has no leading zeros and an unset one is "0". For example, code "3500001" with
    // incidence 3500002 and lpForaMunicipio gives LOCAL F plus the state and city; with equal
    // codes LOCAL is D and those two tags are left out.
    if (n.Servico.CodigoMunicipio != incidencia && n.Servico.LocalPrestacao == TLocalPrestacao::lpForaMunicipio) {
        Campo(raiz, T::tcStr, QStringLiteral("LOCAL"), 1, 1, 1, QStringLiteral("F"));
        Campo(raiz, T::tcStr, QStringLiteral("UFFORA"), 1, 2, 1, n.Servico.UFPrestacao);
        Campo(raiz, T::tcStr, QStringLiteral("MUNICIPIOFORA"), 1, 7, 1, incidencia);
    } else {
        Campo(raiz, T::tcStr, QStringLiteral("LOCAL"), 1, 1, 1, QStringLiteral("D"));
    }
    Campo(raiz, T::tcInt, QStringLiteral("SITUACAO"), 1, 4, 1, qv(n.Situacao));
    // Only stRetencao becomes S; every other tax situation goes out as N.
    Campo(raiz, T::tcStr, QStringLiteral("RETIDO"), 1, 1, 1,
          v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("S") : QStringLiteral("N"));
    Campo(raiz, T::tcStr, QStringLiteral("ATIVIDADE"), 1, 10, 1, n.Servico.CodigoCnae);
    Campo(raiz, T::tcDe2, QStringLiteral("ALIQUOTAAPLICADA"), 1, 5, 1, qv(v.Aliquota));
    Campo(raiz, T::tcDe2, QStringLiteral("DEDUCAO"), 1, 15, 1, qv(v.ValorDeducoes));
    // In the RPS this tag holds valorOutrasRetencoes, and LerXmlRps puts it back in the same
    // field. In an issued note the same tag name is the ISS amount, so the two readers cannot
    // share this mapping.
    Campo(raiz, T::tcDe2, QStringLiteral("IMPOSTO"), 1, 15, 1, qv(v.valorOutrasRetencoes));
    Campo(raiz, T::tcDe2, QStringLiteral("RETENCAO"), 1, 15, 1, qv(v.ValorIssRetido));
    Campo(raiz, T::tcStr, QStringLiteral("OBSERVACAO"), 1, 1000, 1, n.Servico.Discriminacao);
    Campo(raiz, T::tcStr, QStringLiteral("CPFCNPJ"), 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
    Campo(raiz, T::tcStr, QStringLiteral("RGIE"), 1, 14, 1, t.IdentificacaoTomador.InscricaoEstadual);
    Campo(raiz, T::tcStr, QStringLiteral("NOMERAZAO"), 1, 60, 1, t.RazaoSocial);
    Campo(raiz, T::tcStr, QStringLiteral("NOMEFANTASIA"), 1, 60, 1, t.NomeFantasia);
    Campo(raiz, T::tcStr, QStringLiteral("MUNICIPIO"), 1, 7, 1, t.Endereco.CodigoMunicipio);
    Campo(raiz, T::tcStr, QStringLiteral("BAIRRO"), 1, 60, 1, t.Endereco.Bairro);
    Campo(raiz, T::tcStr, QStringLiteral("CEP"), 1, 10, 1, t.Endereco.CEP);
    Campo(raiz, T::tcStr, QStringLiteral("PREFIXO"), 1, 10, 1, t.Endereco.TipoLogradouro);
    Campo(raiz, T::tcStr, QStringLiteral("LOGRADOURO"), 1, 60, 1, t.Endereco.Endereco);
    Campo(raiz, T::tcStr, QStringLiteral("COMPLEMENTO"), 1, 60, 1, t.Endereco.Complemento);
    Campo(raiz, T::tcStr, QStringLiteral("NUMERO"), 1, 10, 1, t.Endereco.Numero);
    Campo(raiz, T::tcStr, QStringLiteral("EMAIL"), 1, 100, 1, t.Contato.Email);
    Campo(raiz, T::tcStr, QStringLiteral("DENTROPAIS"), 1, 1, 1, QStringLiteral("S"));
    Campo(raiz, T::tcDatVcto, QStringLiteral("DATAVENCIMENTO"), 1, 10, 0, qv(n.Vencimento));
    // The table points at the note's own amounts instead of copying them. Each tax gives its
    // amount tag, and a matching flag only when the amount is above zero: a PIS of 6.50 gives PIS
    // and RETPIS with S, while a PIS of zero gets no RETPIS.
    const std::pair<const char*, const Decimal*> federais[] = {
        {"PIS", &v.ValorPis}, {"COFINS", &v.ValorCofins}, {"INSS", &v.ValorInss}, {"IR", &v.ValorIr}, {"CSLL", &v.ValorCsll}};
    for (const auto& [nome, valor] : federais) {
        const QString tag = QString::fromLatin1(nome);
        Campo(raiz, T::tcDe2, tag, 1, 15, 1, qv(*valor));
        if (*valor > Decimal())
            Campo(raiz, T::tcStr, QStringLiteral("RET") + tag, 1, 1, 1, QStringLiteral("S"));
    }
    raiz.appendChild(GerarServicos());
    return true;
}

// Builds the SERVICOS group detached, for GerarXml to attach as the last child of the root. With
// no items the group is still returned, just without children.
XmlNode TNFSeW_AssessorPublico::GerarServicos()
{
    XmlNode r = Grupo(QStringLiteral("SERVICOS"));
    const TItemServicoCollection& itens = FNFSe.Servico.ItemServico;
    for (const TItemServicoCollectionItem& i : itens) {
        XmlNode s = Grupo(QStringLiteral("SERVICO"));
        Campo(s, T::tcStr, QStringLiteral("DESCRICAO"), 1, 60, 1, i.Descricao);
        Campo(s, T::tcDe2, QStringLiteral("VALORUNIT"), 1, 15, 1, qv(i.ValorUnitario));
        Campo(s, T::tcDe2, QStringLiteral("QUANTIDADE"), 1, 10, 1, qv(i.Quantidade));
        Campo(s, T::tcDe2, QStringLiteral("DESCONTO"), 1, 10, 1, qv(i.DescontoIncondicionado));
        r.appendChild(s);
    }
    // The check comes after the loop and only warns: items beyond the limit have already been
    // written and stay in the XML. The message spells out its maximum in words, so it has to
    // change together with kMaxServicos.
    if (itens.Count() > kMaxServicos)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("SERVICO"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), {});
    return r;
}

// ---- reader ---------------------------------------------------------------------------------------

namespace {

// Joins separate date and time texts into one value. Only the first ten characters of the date
// count, so "05/03/2024 00:00:00" with "14:30:00" gives 5 March 2024 at 14:30. A bad date gives an
// invalid result whatever the time says, which callers test with isValid.
QDateTime dataHora(const QString& data, const QString& hora)
{
    // A time without a single digit, such as an empty text or bare colons, is taken as midnight
    // without parsing.
    const bool temHora = std::any_of(hora.begin(), hora.end(), [](QChar c) { return c.isDigit(); });
    const QDate d = QDate::fromString(data.trimmed().left(10), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return {};
    const QTime t = temHora ? QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
    // A time that does not match HH:mm:ss, such as "14:30", also falls back to midnight, so a
    // usable date is not lost because of its time.
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

} // namespace

// Swaps the configured line-break mark for a real CR LF: with "|" as the mark, "a|b" becomes two
// lines. The empty test matters because QString::replace with an empty search text would insert
// the break around every character.
QString TNFSeR_AssessorPublico::ComQuebras(QString s) const
{
    if (!FpQuebradeLinha.isEmpty() && FpQuebradeLinha != u"\r\n")
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

// Both documents are a "NOTA": a returned note is told by the provider's and the note's own elements it
// carries, never by a word in its text.
bool TNFSeR_AssessorPublico::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The root may be the NOTA itself or an element wrapping it; both are accepted.
    const XmlNode nota = Filho(raiz, "NOTA") ? Filho(raiz, "NOTA") : raiz;
    // One of the two elements is enough. GerarXml writes neither, so its own output is read back
    // as an RPS.
    const bool nfse = Filho(nota, "PRESTCPFCNPJ") || Filho(nota, "COD");
    tpXML = nfse ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    if (nfse)
        LerXmlNfse(nota);
    else
        LerXmlRps(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return true;
}

// Reads back what GerarXml writes, with the NOTA either as the root or inside a NOTAS element, in
// which case the fields are taken from that inner NOTA.
void TNFSeR_AssessorPublico::LerXmlRps(const XmlNode& raiz)
{
    XmlNode a = raiz;
    if (const XmlNode l = Filho(Filho(raiz, "NOTAS"), "NOTA"))
        a = l;
    TNFSe& n = FNFSe;
    TValores& v = n.Servico.Valores;
    n.NumeroLote = Texto(a, "LOTE");
    n.IdentificacaoRps.Numero = Texto(a, "SEQUENCIA");
    n.DataEmissao = dataHora(Texto(a, "DATAEMISSAO"), Texto(a, "HORAEMISSAO"));
    // Only an exact D means inside the city; any other text, or no tag, means outside. For D,
    // GerarXml leaves out UFFORA and MUNICIPIOFORA, so the next two lookups then find no element.
    n.Servico.LocalPrestacao = Texto(a, "LOCAL") == u"D" ? TLocalPrestacao::lpMunicipio : TLocalPrestacao::lpForaMunicipio;
    n.Servico.UFPrestacao = Texto(a, "UFFORA");
    n.Servico.MunicipioIncidencia = Int(a, "MUNICIPIOFORA");
    n.Situacao = Int(a, "SITUACAO");
    n.Servico.CodigoCnae = Texto(a, "ATIVIDADE");
    n.Servico.Discriminacao = ComQuebras(Texto(a, "OBSERVACAO"));
    // Here the fallback is no retention: only an exact S sets stRetencao, and a missing tag gives
    // stNormal.
    v.IssRetido = Texto(a, "RETIDO") == u"S" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    v.Aliquota = Dec(a, "ALIQUOTAAPLICADA");
    v.ValorDeducoes = Dec(a, "DEDUCAO");
    v.valorOutrasRetencoes = Dec(a, "IMPOSTO");
    v.ValorIssRetido = Dec(a, "RETENCAO");
    v.ValorPis = Dec(a, "PIS");
    v.ValorCofins = Dec(a, "COFINS");
    v.ValorInss = Dec(a, "INSS");
    v.ValorIr = Dec(a, "IR");
    v.ValorCsll = Dec(a, "CSLL");
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Texto(a, "CPFCNPJ");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(a, "RGIE");
    t.RazaoSocial = Texto(a, "NOMERAZAO");
    t.NomeFantasia = Texto(a, "NOMEFANTASIA");
    t.Endereco.CodigoMunicipio = Texto(a, "MUNICIPIO");
    t.Endereco.Bairro = Texto(a, "BAIRRO");
    t.Endereco.CEP = Texto(a, "CEP");
    t.Endereco.TipoLogradouro = Texto(a, "PREFIXO");
    t.Endereco.Endereco = Texto(a, "LOGRADOURO");
    t.Endereco.Complemento = Texto(a, "COMPLEMENTO");
    t.Endereco.Numero = Texto(a, "NUMERO");
    t.Contato.Email = Texto(a, "EMAIL");
    // A missing or malformed due date leaves Vencimento as it was. The text is not trimmed or cut
    // as in dataHora, so it has to match the format exactly.
    if (const QDate d = QDate::fromString(Texto(a, "DATAVENCIMENTO"), QStringLiteral("dd/MM/yyyy")); d.isValid())
        n.Vencimento = QDateTime(d, QTime(0, 0));
    if (const XmlNode s = Filho(a, "SERVICOS")) {
        // Cleared only when the group is present, so reading into a used note replaces its items,
        // while a document without SERVICOS leaves them alone.
        n.Servico.ItemServico.Clear();
        for (const XmlNode& e : s.childElements(QStringLiteral("SERVICO"))) {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.Descricao = ComQuebras(Texto(e, "DESCRICAO"));
            i.ValorUnitario = Dec(e, "VALORUNIT");
            // Read as tcDe4 instead of through Dec, as LerXmlNfse does for the rate. The SERVICO
            // element written by GerarXml has no total, so it is derived: 2.5 units at 10.00 give
            // 25.00.
            i.Quantidade = ObterConteudo(Filho(e, "QUANTIDADE"), T::tcDe4).value<Decimal>();
            i.ValorTotal = i.ValorUnitario * i.Quantidade;
            i.DescontoIncondicionado = Dec(e, "DESCONTO");
        }
    }
}

// A note counts as cancelled when it carries any one of a valid cancellation date, a reason or a
// justification; texts of only spaces do not count. The status is only ever moved to snCancelado
// here: without such data it keeps its earlier value.
void TNFSeR_AssessorPublico::LerNfseCancelamento(const XmlNode& a)
{
    TNFSe& n = FNFSe;
    n.NfseCancelamento.DataHora = dataHora(Texto(a, "DATACANCEL"), Texto(a, "HORACANCEL"));
    n.MotivoCancelamento = Texto(a, "MOTIVOCANCEL");
    n.JustificativaCancelamento = Texto(a, "JUSTCANCEL");
    n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora.isValid() || !n.MotivoCancelamento.trimmed().isEmpty()
                                 || !n.JustificativaCancelamento.trimmed().isEmpty();
    if (n.NfseCancelamento.Sucesso)
        n.SituacaoNfse = TStatusNFSe::snCancelado;
}

// Reads an issued note, whose tags mostly differ from the RPS ones and name the two parties by the
// prefixes PREST and TOM. The sums and the net value come after the amounts they are built from,
// so a new amount has to be read above them.
void TNFSeR_AssessorPublico::LerXmlNfse(const XmlNode& a)
{
    TNFSe& n = FNFSe;
    TValores& v = n.Servico.Valores;
    LerNfseCancelamento(a);
    // An ampersand that is still escaped after parsing would break the address, so it is turned
    // back into a plain one.
    n.Link = Texto(a, "LINK").replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    n.NumeroLote = Texto(a, "LOTE");
    n.Numero = Texto(a, "COD");
    n.InfID.ID = n.Numero;
    n.Situacao = Int(a, "SITCOD");
    n.IdentificacaoRps.Numero = Texto(a, "SEQUENCIA");
    n.CodigoVerificacao = Texto(a, "RPS");
    const int mes = Int(a, "MESCOMP");
    const int ano = Int(a, "ANOCOMP");
    // The period comes as separate month and year and is stored as the first day at midnight: 3
    // and 2024 give 1 March 2024. If either is not above zero, Competencia keeps its value.
    if (mes > 0 && ano > 0)
        n.Competencia = QDateTime(QDate(ano, mes, 1), QTime(0, 0));
    // Unlike LerXmlRps, which stores the result whatever it is, an unreadable date here leaves the
    // earlier DataEmissao in place.
    if (const QDateTime d = dataHora(Texto(a, "DATA"), Texto(a, "HORA")); d.isValid())
        n.DataEmissao = d;
    n.OptanteSimplesNacional = Texto(a, "PRESTSUPERSIMP") == u"S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    n.OutrasInformacoes = ComQuebras(Texto(a, "OBSSERVICO"));
    n.Servico.ItemListaServico = Texto(a, "ATIVCOD");
    n.Servico.xItemListaServico = Texto(a, "ATIVDESC");
    // The customer's city code fills three fields: the service's city, the city of incidence and,
    // further down, the customer's address.
    n.Servico.CodigoMunicipio = Texto(a, "TOMMUNICIPIOCOD");
    n.Servico.MunicipioIncidencia = Int(a, "TOMMUNICIPIOCOD");
    // Three outcomes, unlike the RPS reader: N and S set the situation, and anything else leaves
    // it unchanged.
    const QString retido = Texto(a, "RETIDO");
    if (retido == u"N")
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    else if (retido == u"S")
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.BaseCalculo = Dec(a, "BASECALC");
    v.ValorServicos = Dec(a, "VALORTOTALSERVICOS");
    v.ValorIss = Dec(a, "IMPOSTO");
    v.ValorDeducoes = Dec(a, "DEDUCAO");
    v.valorOutrasRetencoes = Dec(a, "RETENCAO");
    v.ValorPis = Dec(a, "PIS");
    v.ValorCofins = Dec(a, "COFINS");
    v.ValorInss = Dec(a, "INSS");
    v.ValorIr = Dec(a, "IR");
    v.ValorCsll = Dec(a, "CSLL");
    // The same RETENCAO tag also filled valorOutrasRetencoes above; of the two fields, only
    // ValorIssRetido enters the net value below.
    v.ValorIssRetido = Dec(a, "RETENCAO");
    // These taxes have no field of their own here and are added to whatever OutrasRetencoes
    // already holds: from zero, an ICMS of 1.00 and an IPI of 2.50 give 3.50.
    for (const char* outro : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
        v.OutrasRetencoes += Dec(a, outro);
    v.Aliquota = ObterConteudo(Filho(a, "ALIQUOTA"), T::tcDe4).value<Decimal>();
    TDadosPrestador& p = n.Prestador;
    p.RazaoSocial = p.NomeFantasia = Texto(a, "PRESTNOMERAZAO");
    p.IdentificacaoPrestador.CpfCnpj = Texto(a, "PRESTCPFCNPJ");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(a, "PRESTINSCRICAOMUN");
    // Street type and name arrive apart and are joined with a space, so RUA and DAS FLORES become
    // one address line.
    p.Endereco.Endereco = Texto(a, "PRESTPREFIXODESC") + QLatin1Char(' ') + Texto(a, "PRESTLOGDESC");
    p.Endereco.Numero = Texto(a, "PRESTNUMERO");
    p.Endereco.Bairro = Texto(a, "PRESTBAIRRODESC");
    p.Endereco.CodigoMunicipio = Texto(a, "PRESTMUNICIPIOCOD");
    p.Endereco.xMunicipio = Texto(a, "PRESTMUNICIPIODESC");
    p.Endereco.UF = Texto(a, "PRESTMUNICIPIOUF");
    p.Endereco.CEP = Texto(a, "PRESTCEP");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(a, "TOMNOMERAZAO");
    t.IdentificacaoTomador.CpfCnpj = Texto(a, "TOMCPFCNPJ");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(a, "TOMINSCRICAOMUN");
    t.Endereco.Endereco = Texto(a, "TOMPREFIXODESC") + QLatin1Char(' ') + Texto(a, "TOMLOGDESC");
    t.Endereco.Numero = Texto(a, "TOMNUMERO");
    t.Endereco.Bairro = Texto(a, "TOMBAIRRODESC");
    t.Endereco.CodigoMunicipio = Texto(a, "TOMMUNICIPIOCOD");
    t.Endereco.xMunicipio = Texto(a, "TOMMUNICIPIODESC");
    t.Endereco.UF = Texto(a, "TOMMUNICIPIOUF");
    t.Endereco.CEP = Texto(a, "TOMCEP");
    // Has to follow the five reads above. For example, 6.50, 30.00, 0, 15.00 and 10.00 give 61.50.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    if (const XmlNode s = Filho(a, "SERVICOS")) {
        n.Servico.ItemServico.Clear();
        for (const XmlNode& e : s.childElements(QStringLiteral("SERVICO"))) {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.CodServ = Texto(e, "CODIGO");
            i.Descricao = ComQuebras(Texto(e, "DESCRICAO"));
            i.Quantidade = Dec(e, "QUANTIDADE");
            // In an issued note the unit price is under VALOR, where the RPS uses VALORUNIT.
            i.ValorUnitario = Dec(e, "VALOR");
            i.DescontoIncondicionado = Dec(e, "DESCONTO");
            i.ValorTotal = i.Quantidade * i.ValorUnitario;
            // Set to yes for each item without consulting the XML.
            i.Tributavel = TnfseSimNao::snSim;
        }
    }
    // Deductions, both discounts and the withheld ISS reduce the net value; the federal
    // withholdings and OutrasRetencoes do not. With services of 1000.00, deductions of 100.00,
    // withheld ISS of 50.00 and no discounts, the net is 850.00 and the note total below stays
    // 1000.00.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    LerCampoLink();
}

// ---- the INI form ----------------------------------------------------------------------------------

QString TNFSeW_AssessorPublico::GerarIni()
{
    // Section and key names here are the contract with the LerINI methods of the reader: a key
    // renamed on one side alone is lost on the way back. Values go to the section opened last, so
    // the order of the abrir calls decides where each key lands.
    const TNFSe& n = FNFSe;
    const bool nota = n.tpXML == TtpXML::txmlNFSe;
    const TValores& v = n.Servico.Valores;
    platform::IniFile ini;
    ini::SecaoEscrita w(ini, FpAOwner.ConfigGeral().QuebradeLinha);
    w.abrir("IdentificacaoNFSe");
    w.t("TipoXML", nota ? QStringLiteral("NFSE") : QStringLiteral("RPS"));
    w.t("NumeroLote", n.NumeroLote);
    if (nota) {
        w.t("Numero", n.Numero);
        w.t("CodigoVerificacao", n.CodigoVerificacao);
        w.t("Link", n.Link);
        w.t("StatusNFSe", StatusNFSeToStr(n.SituacaoNfse));
        // Tests the data itself, by the same rule the reader uses to set Sucesso, so a note that
        // was not cancelled gets no such section.
        if (n.NfseCancelamento.DataHora.isValid() || !n.MotivoCancelamento.trimmed().isEmpty()
            || !n.JustificativaCancelamento.trimmed().isEmpty()) {
            w.abrir("NFSeCancelamento");
            w.data("DataHora", n.NfseCancelamento.DataHora);
            w.t("MotivoCancelamento", n.MotivoCancelamento);
            w.t("JustificativaCancelamento", n.JustificativaCancelamento);
        }
    }
    w.abrir("IdentificacaoRps");
    w.t("Numero", n.IdentificacaoRps.Numero);
    w.data("DataEmissao", n.DataEmissao);
    w.data("Vencimento", n.Vencimento);
    w.i("Situacao", n.Situacao);
    // These first two keys belong to IdentificacaoRps, so they must be written before
    // DadosPrestador is opened.
    if (nota) {
        w.q("OutrasInformacoes", n.OutrasInformacoes);
        w.data("Competencia", n.Competencia);
        w.abrir("DadosPrestador");
        // The flag is a field of the note, not of the provider, but it travels in this section,
        // where LerINIDadosPrestador looks for it.
        w.t("OptanteSN", FpAOwner.SimNaoToStr(n.OptanteSimplesNacional));
        ini::EscreverDadosPrestador(w, n.Prestador, false);
    }
    const TDadosTomador& t = n.Tomador;
    w.abrir("Tomador");
    w.t("CNPJCPF", t.IdentificacaoTomador.CpfCnpj);
    w.t("InscricaoEstadual", t.IdentificacaoTomador.InscricaoEstadual);
    w.t("RazaoSocial", t.RazaoSocial);
    w.t("NomeFantasia", t.NomeFantasia);
    w.t("CodigoMunicipio", t.Endereco.CodigoMunicipio);
    w.t("Bairro", t.Endereco.Bairro);
    w.t("CEP", t.Endereco.CEP);
    w.t("TipoLogradouro", t.Endereco.TipoLogradouro);
    w.t("Logradouro", t.Endereco.Endereco);
    w.t("Complemento", t.Endereco.Complemento);
    w.t("Numero", t.Endereco.Numero);
    w.t("Email", t.Contato.Email);
    // Still inside Tomador: these keys are written for an issued note only, and LerINITomador asks
    // for them on the same condition.
    if (nota) {
        w.t("InscricaoMunicipal", t.IdentificacaoTomador.InscricaoMunicipal);
        w.t("xMunicipio", t.Endereco.xMunicipio);
        w.t("UF", t.Endereco.UF);
    }
    const TDadosServico& s = n.Servico;
    w.abrir("Servico");
    w.t("CodigoMunicipio", s.CodigoMunicipio);
    w.t("UFPrestacao", s.UFPrestacao);
    w.t("CodigoCnae", s.CodigoCnae);
    w.i("MunicipioIncidencia", s.MunicipioIncidencia);
    w.t("LocalPrestacao", LocalPrestacaoToStr(s.LocalPrestacao));
    w.q("Discriminacao", s.Discriminacao);
    if (nota) {
        w.t("ItemListaServico", s.ItemListaServico);
        w.t("xItemListaServico", s.xItemListaServico);
    }
    w.abrir("Valores");
    w.t("ISSRetido", FpAOwner.SituacaoTributariaToStr(v.IssRetido));
    // LerINIValores holds the same table of keys and fields; an amount added to one has to be
    // added to the other.
    const std::pair<const char*, const Decimal*> valores[] = {
        {"Aliquota", &v.Aliquota},   {"ValorDeducoes", &v.ValorDeducoes}, {"valorOutrasRetencoes", &v.valorOutrasRetencoes},
        {"ValorIssRetido", &v.ValorIssRetido}, {"ValorPis", &v.ValorPis}, {"ValorCofins", &v.ValorCofins},
        {"ValorInss", &v.ValorInss}, {"ValorIr", &v.ValorIr},             {"ValorCsll", &v.ValorCsll}};
    for (const auto& [chave, valor] : valores)
        w.d(chave, *valor);
    if (nota) {
        w.d("BaseCalculo", v.BaseCalculo);
        w.d("ValorServicos", v.ValorServicos);
        w.d("ValorIss", v.ValorIss);
        w.d("OutrasRetencoes", v.OutrasRetencoes);
    }
    // Item sections are numbered from 1 without gaps, which LerINIItensServico needs because it
    // stops at the first missing one. The item total is not written.
    for (int k = 0; k < s.ItemServico.Count(); ++k) {
        const TItemServicoCollectionItem& it = s.ItemServico[k];
        w.abrir(ini::SecaoItem(k + 1));
        w.q("Descricao", it.Descricao);
        w.d("ValorUnitario", it.ValorUnitario);
        w.d("Quantidade", it.Quantidade);
        w.d("DescontoIncondicionado", it.DescontoIncondicionado);
        if (nota)
            w.t("CodServico", it.CodServ);
    }
    return ini.toText();
}

bool TNFSeR_AssessorPublico::LerIni()
{
    const platform::IniFile ini = CarregarIni();
    // Must be set before either branch runs, since the section readers use it to restore line
    // breaks in descriptions.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    // Only an exact NFSE selects the issued note; a missing key or any other text is read as an
    // RPS.
    if (ini.readString(u"IdentificacaoNFSe", u"TipoXML") == u"NFSE")
        LerIniNfse(ini);
    else
        LerIniRps(ini);
    // Copied after the branch because the chosen helper is what sets tpXML.
    FNFSe.tpXML = tpXML;
    return true;
}

void TNFSeR_AssessorPublico::LerIniRps(const platform::IniFile& Ini)
{
    // Set before any section is read, because the section readers ask Nfse() whether to take the
    // issued note's extra keys.
    tpXML = TtpXML::txmlRPS;
    LerINIIdentificacaoNFSe(Ini);
    LerINIIdentificacaoRps(Ini);
    LerINIServico(Ini);
    LerINIValores(Ini);
    LerINITomador(Ini);
    LerINIItensServico(Ini);
}

void TNFSeR_AssessorPublico::LerIniNfse(const platform::IniFile& Ini)
{
    tpXML = TtpXML::txmlNFSe;
    // Runs before LerINIIdentificacaoNFSe on purpose of order: it may set snCancelado, and a
    // recognised StatusNFSe read afterwards has the last word.
    LerININFSeCancelamento(Ini);
    LerINIIdentificacaoNFSe(Ini);
    LerINIIdentificacaoRps(Ini);
    LerINIDadosPrestador(Ini);
    LerINITomador(Ini);
    LerINIServico(Ini);
    LerINIValores(Ini);
    LerINIItensServico(Ini);
    TValores& v = FNFSe.Servico.Valores;
    // The withheld ISS read from the file gives way to the tax situation: with ValorIss of 50.00,
    // stRetencao makes it 50.00 and stNormal makes it zero. Any other situation keeps the amount
    // from the file. This has to come after LerINIValores and before the net value.
    if (v.IssRetido == TnfseSituacaoTributaria::stRetencao)
        v.ValorIssRetido = v.ValorIss;
    else if (v.IssRetido == TnfseSituacaoTributaria::stNormal)
        v.ValorIssRetido = Decimal();
    // The same formulas as in LerXmlNfse, so both forms of a note give the same net value; a
    // change to one belongs in the other. With services of 800.00, withheld ISS of 40.00 and
    // nothing else, the net is 760.00 and the total 800.00.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_AssessorPublico::LerINIIdentificacaoNFSe(const platform::IniFile& Ini)
{
    // As in the other section readers, an absent section leaves the note's fields untouched.
    const ini::SecaoLida r{Ini, QStringLiteral("IdentificacaoNFSe")};
    if (!r.existe())
        return;
    TNFSe& n = FNFSe;
    n.NumeroLote = r.t("NumeroLote");
    if (!Nfse())
        return;
    n.Link = r.t("Link");
    n.Numero = r.t("Numero");
    n.InfID.ID = n.Numero;
    n.CodigoVerificacao = r.t("CodigoVerificacao");
    bool ok = false;
    // An empty or unrecognised status is ignored, so a cancellation found earlier survives.
    if (const QString st = r.t("StatusNFSe"); !st.isEmpty())
        if (const TStatusNFSe s = StrToStatusNFSe(ok, st); ok)
            n.SituacaoNfse = s;
}

void TNFSeR_AssessorPublico::LerINIIdentificacaoRps(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("IdentificacaoRps")};
    if (!r.existe())
        return;
    TNFSe& n = FNFSe;
    // Without the key the RPS number becomes "0", not an empty text.
    n.IdentificacaoRps.Numero = r.t("Numero", QStringLiteral("0"));
    r.data("DataEmissao", n.DataEmissao);
    r.data("Vencimento", n.Vencimento);
    n.Situacao = r.i("Situacao");
    if (!Nfse())
        return;
    n.OutrasInformacoes = r.comQuebras("OutrasInformacoes", FpQuebradeLinha);
    r.data("Competencia", n.Competencia);
}

void TNFSeR_AssessorPublico::LerINIServico(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("Servico")};
    if (!r.existe())
        return;
    TDadosServico& s = FNFSe.Servico;
    s.CodigoMunicipio = r.t("CodigoMunicipio");
    s.UFPrestacao = r.t("UFPrestacao");
    s.CodigoCnae = r.t("CodigoCnae");
    s.MunicipioIncidencia = r.i("MunicipioIncidencia");
    bool ok = false;
    // A missing key is converted as if it were "1".
    s.LocalPrestacao = StrToLocalPrestacao(ok, r.t("LocalPrestacao", QStringLiteral("1")));
    s.Discriminacao = r.comQuebras("Discriminacao", FpQuebradeLinha);
    if (Nfse()) {
        s.ItemListaServico = r.t("ItemListaServico");
        s.xItemListaServico = r.t("xItemListaServico");
    }
}

void TNFSeR_AssessorPublico::LerINIValores(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("Valores")};
    if (!r.existe())
        return;
    TValores& v = FNFSe.Servico.Valores;
    // No retention by default: without the key, or with a code the provider does not know, the note keeps
    // what it had (the converter would answer its first value, a retention).
    bool ok = false;
    if (r.tem("ISSRetido"))
        if (const TnfseSituacaoTributaria st = FpAOwner.StrToSituacaoTributaria(ok, r.t("ISSRetido")); ok)
            v.IssRetido = st;
    // Once the section exists, all nine amounts are overwritten, including those whose key is
    // absent.
    const std::pair<const char*, Decimal*> valores[] = {
        {"Aliquota", &v.Aliquota},   {"ValorDeducoes", &v.ValorDeducoes}, {"valorOutrasRetencoes", &v.valorOutrasRetencoes},
        {"ValorIssRetido", &v.ValorIssRetido}, {"ValorPis", &v.ValorPis}, {"ValorCofins", &v.ValorCofins},
        {"ValorInss", &v.ValorInss}, {"ValorIr", &v.ValorIr},             {"ValorCsll", &v.ValorCsll}};
    for (const auto& [chave, valor] : valores)
        *valor = r.d(chave);
    if (!Nfse())
        return;
    v.BaseCalculo = r.d("BaseCalculo");
    v.ValorServicos = r.d("ValorServicos");
    v.ValorIss = r.d("ValorIss");
    v.OutrasRetencoes = r.d("OutrasRetencoes");
    // GerarIni writes no key for this sum, so it is rebuilt from the five taxes, as LerXmlNfse
    // does.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

void TNFSeR_AssessorPublico::LerINITomador(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("Tomador")};
    if (!r.existe())
        return;
    TDadosTomador& t = FNFSe.Tomador;
    t.IdentificacaoTomador.CpfCnpj = r.t("CNPJCPF");
    t.IdentificacaoTomador.InscricaoEstadual = r.t("InscricaoEstadual");
    t.RazaoSocial = r.t("RazaoSocial");
    t.NomeFantasia = r.t("NomeFantasia");
    t.Endereco.CodigoMunicipio = r.t("CodigoMunicipio");
    t.Endereco.Bairro = r.t("Bairro");
    t.Endereco.CEP = r.t("CEP");
    t.Endereco.TipoLogradouro = r.t("TipoLogradouro");
    t.Endereco.Endereco = r.t("Logradouro");
    t.Endereco.Complemento = r.t("Complemento");
    t.Endereco.Numero = r.t("Numero");
    t.Contato.Email = r.t("Email");
    if (Nfse()) {
        t.IdentificacaoTomador.InscricaoMunicipal = r.t("InscricaoMunicipal");
        t.Endereco.xMunicipio = r.t("xMunicipio");
        t.Endereco.UF = r.t("UF");
    }
}

void TNFSeR_AssessorPublico::LerINIItensServico(const platform::IniFile& Ini)
{
    // Reads numbered sections until one has no Descricao or has FIM there, so with items 1, 2 and
    // 4 only the first two are read. At most 999 are taken. Items are added to those already in
    // the note, without the clearing the XML readers do.
    for (int k = 1; k <= 999; ++k) {
        const ini::SecaoLida r{Ini, ini::SecaoItem(k)};
        if (!r.tem("Descricao") || r.t("Descricao") == u"FIM")
            break;
        TItemServicoCollectionItem& i = FNFSe.Servico.ItemServico.New();
        i.Descricao = r.comQuebras("Descricao", FpQuebradeLinha);
        i.ValorUnitario = r.d("ValorUnitario");
        i.Quantidade = r.d("Quantidade");
        i.DescontoIncondicionado = r.d("DescontoIncondicionado");
        // Only an issued note gets its total worked out here, 3 units at 20.00 giving 60.00; for
        // an RPS ValorTotal is left alone.
        if (Nfse()) {
            i.CodServ = r.t("CodServico");
            i.ValorTotal = i.Quantidade * i.ValorUnitario;
            i.Tributavel = TnfseSimNao::snSim;
        }
    }
}

void TNFSeR_AssessorPublico::LerININFSeCancelamento(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("NFSeCancelamento")};
    if (!r.existe())
        return;
    TNFSe& n = FNFSe;
    r.data("DataHora", n.NfseCancelamento.DataHora);
    n.MotivoCancelamento = r.t("MotivoCancelamento");
    n.JustificativaCancelamento = r.t("JustificativaCancelamento");
    // The same rule as LerNfseCancelamento, so a note is judged cancelled alike from XML and INI.
    n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora.isValid() || !n.MotivoCancelamento.trimmed().isEmpty()
                                 || !n.JustificativaCancelamento.trimmed().isEmpty();
    if (n.NfseCancelamento.Sucesso)
        n.SituacaoNfse = TStatusNFSe::snCancelado;
}

void TNFSeR_AssessorPublico::LerINIDadosPrestador(const platform::IniFile& Ini)
{
    // Called only for an issued note, as GerarIni writes this section for no other kind.
    const ini::SecaoLida r{Ini, QStringLiteral("DadosPrestador")};
    if (!r.existe())
        return;
    TNFSe& n = FNFSe;
    // No regime by default: without the key the note keeps what it had, never the Simples.
    bool ok = false;
    if (r.tem("OptanteSN"))
        if (const TnfseSimNao sn = FpAOwner.StrToSimNao(ok, r.t("OptanteSN")); ok)
            n.OptanteSimplesNacional = sn;
    ini::LerDadosPrestador(r, n.Prestador, false);
}

} // namespace kiv::fiscal::nfse
