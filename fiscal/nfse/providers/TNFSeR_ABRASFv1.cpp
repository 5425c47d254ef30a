/*
 * Supplies the version 1 group readers that the base class calls while it reads a document into
 * FNFSe. An RPS is read from InfRps by LerXmlRps; an NFS-e goes through LerInfNfse, which takes
 * the note's own fields and passes the rest to LerCorpo. Both paths share the readers for the
 * service, its values, the customer and the intermediary. LerValores derives the federal sum, the
 * retained ISS and the net value after the plain elements are stored, and LerServico completes the
 * place names after the base class has read the codes.
 */
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

// Brings a company number to 14 characters while leaving a personal one alone. Up to 11
// characters, including none, come back only trimmed; 12 or 13 are filled with zeros on the left,
// so "1234567000195" becomes "01234567000195"; anything longer than 14 is cut to its first 14.
QString quatorze(const QString& s)
{
    const QString t = s.trimmed();
    if (t.size() <= 11)
        return t;
    return t.size() >= 14 ? t.left(14) : QString(14 - t.size(), QLatin1Char('0')) + t;
}

} // namespace


// The base class calls this for the customer too, so the padding applies to every party whose
// document is read through it. The note number group of a cancellation uses CpfCnpjDe and keeps
// its text as written.
QString TNFSeR_ABRASFv1::DocumentoDe(const XmlNode& no)
{
    const XmlNode g = Filho(no, "CpfCnpj");
    QString d = Texto(g, "Cpf");
    if (d.isEmpty())
        d = Texto(g, "Cnpj");
    return quatorze(d);
}



bool TNFSeR_ABRASFv1::LerXmlRps(const XmlNode& raiz)
{
    const XmlNode inf = Filho(raiz, "InfRps");
    // A document without InfRps still counts as read: the result is true and no field is filled
    // from it.
    if (!inf)
        return true;
    // One flag serves all the conversions below and is never tested, so an unknown code does not
    // stop the reading here; only NaturezaDe raises.
    bool ok = false;
    LerIdentificacaoRps(inf);
    // the version 1 RPS date is the emission date
    FNFSe.DataEmissao = LerDataEmissao(inf);
    FNFSe.NaturezaOperacao = NaturezaDe(Texto(inf, "NaturezaOperacao"));
    FNFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
    FNFSe.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
    FNFSe.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Texto(inf, "IncentivadorCultural"));
    FNFSe.StatusRps = FpAOwner.StrToStatusRPS(ok, Texto(inf, "Status"));
    LerRpsSubstituido(inf);
    LerServico(inf);
    LerPrestador(inf);
    LerTomador(inf);
    LerIntermediarioServico(inf);
    LerConstrucaoCivil(inf);
    // The extra hooks come after the common groups, so what a layout writes in them stands over
    // what was read before.
    LerXmlExtra1(inf);
    LerXmlExtra2(inf);
    LerXmlExtra3(inf);
    LerXmlExtra4(inf);
    return true;
}

// Tries the names in turn and takes the first that gives a valid date, so an element that is
// present but unreadable does not block the next name. With none valid the result is an invalid
// date.
QDateTime TNFSeR_ABRASFv1::LerDataHoraCancelamento(const XmlNode& no)
{
    for (const char* nome : {"DataHoraCancelamento", "DataHora", "Datahora"}) {
        const QDateTime d = ObterConteudo(Filho(no, nome), T::tcDatHor).toDateTime();
        if (d.isValid())
            return d;
    }
    return {};
}

// Reads the body and then, if the provider's document number is still empty, runs LerCorpo again
// on the enclosing node. That number is the only sign used to tell that the data lies beside the
// body, so the provider must be read within LerCorpo.
void TNFSeR_ABRASFv1::LerInfNfse(const XmlNode& no)
{
    const XmlNode corpo = FilhoOu(no, "InfNfse", "IdentificacaoNfse");
    if (corpo) {
        const QString ident = FpAOwner.ConfigGeral().Identificador;
        // The name of the id attribute comes from the configuration; with no name configured the
        // id is left empty and no attribute is looked up.
        FNFSe.infNFSe.ID = ident.isEmpty() ? QString() : corpo.attribute(ident).value_or(QString()).trimmed();
        FNFSe.Numero = Texto(corpo, "Numero");
        FNFSe.Link = Texto(corpo, "LinkVisualizacaoNfse");
        // LinkPdf is consulted only when the first link element gives no text.
        if (FNFSe.Link.isEmpty())
            FNFSe.Link = Texto(corpo, "LinkPdf");
        FNFSe.Link = SemAmp(FNFSe.Link);
        FNFSe.CodigoVerificacao = Texto(corpo, "CodigoVerificacao");
        FNFSe.DataEmissao = LerDataEmissao(corpo);
        FNFSe.NfseSubstituida = Texto(corpo, "NfseSubstituida");
        LerIdentificacaoRps(corpo);
        LerCorpo(corpo);
    }
    // layouts that put the data beside the body
    if (FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj.isEmpty())
        LerCorpo(no);
}

// Works on whichever node holds the data, the body or its parent, and so assumes nothing about the
// node's own name.
void TNFSeR_ABRASFv1::LerCorpo(const XmlNode& c)
{
    bool ok = false;
    FNFSe.DataEmissaoRps = LerDataEmissaoRps(c);
    FNFSe.NaturezaOperacao = NaturezaDe(Texto(c, "NaturezaOperacao"));
    FNFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(c, "RegimeEspecialTributacao"));
    FNFSe.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Texto(c, "OptanteSimplesNacional"));
    FNFSe.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Texto(c, "IncentivadorCultural"));
    FNFSe.Competencia = LerCompetencia(c);
    FNFSe.NfseSubstituida = Texto(c, "NfseSubstituida");
    FNFSe.OutrasInformacoes = ComQuebras(Texto(c, "OutrasInformacoes"));
    LerServico(c);
    FNFSe.ValorCredito = Dec(c, "ValorCredito");
    LerPrestadorServico(c);
    LerTomador(c);
    LerIntermediarioServico(c);
    LerOrgaoGerador(c);
    LerConstrucaoCivil(c);
}

// ---- cancellation and substitution ----

void TNFSeR_ABRASFv1::LerNfseCancelamento(const XmlNode& no)
{
    const XmlNode g = FilhoOu(no, "NfseCancelamento", "CancelamentoNfse");
    if (g)
        LerConfirmacao(g);
}

// The base reader looks for the date inside InfConfirmacaoCancelamento. If it finds none, the date
// is sought directly in the confirmation group under the version 1 names, and the status is set
// here because the base reader has left it at snNormal.
void TNFSeR_ABRASFv1::LerConfirmacao(const XmlNode& no)
{
    const XmlNode g = FilhoOu(no, "Confirmacao", "ConfirmacaoCancelamento");
    if (!g)
        return;
    LerPedido(g);
    LerInfConfirmacaoCancelamento(g);
    if (!FNFSe.NfseCancelamento.DataHora.isValid()) {
        FNFSe.NfseCancelamento.DataHora = LerDataHoraCancelamento(g);
        if (FNFSe.NfseCancelamento.DataHora.isValid())
            FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
    }
}







// ---- identification and parties ----




void TNFSeR_ABRASFv1::LerIdentificacaoPrestador(const XmlNode& no)
{
    const XmlNode i = Filho(no, "IdentificacaoPrestador");
    // Some groups wrap the numbers in IdentificacaoPrestador and others hold them directly;
    // falling back to the group itself serves both.
    const XmlNode g = i ? i : no;
    TIdentificacao& id = FNFSe.Prestador.IdentificacaoPrestador;
    const QString cnpj = Texto(g, "Cnpj");
    // DocumentoDe already pads its result, so only a Cnpj written directly in the group needs
    // quatorze here.
    id.CpfCnpj = cnpj.isEmpty() ? DocumentoDe(g) : quatorze(cnpj);
    id.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
}

void TNFSeR_ABRASFv1::LerPrestadorServico(const XmlNode& no)
{
    if (const XmlNode g = Filho(no, "PrestadorServico"))
        LerGrupoPrestador(g);
}

void TNFSeR_ABRASFv1::LerEnderecoPrestador(const XmlNode& no, const char* grupo)
{
    if (const XmlNode g = Filho(no, grupo)) {
        // The last three names are the alternatives tried when the street, municipality code or
        // state is empty.
        LerEnderecoDe(g, FNFSe.Prestador.Endereco, "EnderecoDescricao", "Cidade", "Estado");
        FNFSe.Prestador.Endereco.CodigoPais = Int(g, "CodigoPais");
    }
}


void TNFSeR_ABRASFv1::LerEnderecoTomador(const XmlNode& no)
{
    // Nothing is written without an Endereco group, so an address read earlier from inside the
    // identification stays.
    if (const XmlNode g = Filho(no, "Endereco"))
        LerEnderecoDe(g, FNFSe.Tomador.Endereco, "EnderecoDescricao", "Cidade", "Estado");
}


void TNFSeR_ABRASFv1::LerIntermediarioServico(const XmlNode& no)
{
    const XmlNode g = Filho(no, "IntermediarioServico");
    if (!g)
        return;
    FNFSe.Intermediario.RazaoSocial = Texto(g, "RazaoSocial");
    // The document is looked up directly in this group, with no identification group in between.
    FNFSe.Intermediario.Identificacao.CpfCnpj = DocumentoDe(g);
    FNFSe.Intermediario.Identificacao.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
}



// ---- the service ----

void TNFSeR_ABRASFv1::LerServico(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Servico");
    if (!g)
        return;
    TDadosServico& s = FNFSe.Servico;
    LerValores(g);
    LerCodigosServico(g, Texto(g, "ItemListaServico"));
    s.MunicipioIncidencia = platform::intOrZero(s.CodigoMunicipio);
    s.xMunicipioIncidencia.clear();
    if (s.MunicipioIncidencia > 0) {
        QString uf, nome;
        ObterCidadeUF(s.MunicipioIncidencia, uf, nome);
        s.MunicipioPrestacaoServico = s.xMunicipioIncidencia = nome + QLatin1Char('/') + uf;
    }
    FNFSe.InformacoesComplementares = ComQuebras(Texto(g, "InformacoesComplementares"));
    LerItensServico(g);
}

// Goes through the direct children and adds one item for each ItensServico. The list is not
// emptied here; it starts empty only because the record is cleared before reading.
void TNFSeR_ABRASFv1::LerItensServico(const XmlNode& no)
{
    for (const XmlNode& e : no.childElements()) {
        if (!e.hasLocalName("ItensServico"))
            continue;
        TItemServicoCollectionItem& i = FNFSe.Servico.ItemServico.New();
        i.Descricao = Texto(e, "Descricao");
        i.Quantidade = Dec(e, "Quantidade");
        i.ValorUnitario = ObterConteudo(Filho(e, "ValorUnitario"), T::tcDe4).value<Decimal>();
    }
}

void TNFSeR_ABRASFv1::LerValores(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Valores");
    if (!g)
        return;
    TValores& v = FNFSe.Servico.Valores;
    bool ok = false;
    using E = ElementoDecimal<TValores>;
    // Each row ties an element name to a field, and the last member, left out here, means two
    // decimal places. A new element with four places needs `true` as its third value.
    static constexpr E valores[] = {
        {"ValorServicos", &TValores::ValorServicos}, {"ValorDeducoes", &TValores::ValorDeducoes},
        {"ValorPis", &TValores::ValorPis}, {"ValorCofins", &TValores::ValorCofins},
        {"ValorInss", &TValores::ValorInss}, {"ValorIr", &TValores::ValorIr},
        {"ValorCsll", &TValores::ValorCsll}, {"ValorIss", &TValores::ValorIss},
        {"OutrasRetencoes", &TValores::OutrasRetencoes}, {"BaseCalculo", &TValores::BaseCalculo},
        {"ValorLiquidoNfse", &TValores::ValorLiquidoNfse}, {"ValorIssRetido", &TValores::ValorIssRetido},
        {"DescontoCondicionado", &TValores::DescontoCondicionado},
        {"DescontoIncondicionado", &TValores::DescontoIncondicionado}};
    LerDecimais(g, v, valores);
    v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(g, "IssRetido"));
    v.Aliquota = NormatizarAliquota(Dec4(g, "Aliquota"));
    // Summed after the table is read, as it needs all five taxes: PIS 6.50, COFINS 30.00, IR 15.00
    // and CSLL 10.00 with no INSS give 61.50.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // A retained amount given in the document is kept. When it is zero, the full ISS is taken if
    // the status is stRetencao, otherwise zero, so IssRetido has to be converted first.
    if (v.ValorIssRetido.isZero())
        v.ValorIssRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? v.ValorIss : Decimal();
    // Replaces the net value read through the table with one worked out here, and so needs the
    // retained ISS settled above. Services of 1000.00 with federal retentions of 61.50, retained
    // ISS of 50.00 and nothing else give 888.50.
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido
                         - v.DescontoIncondicionado - v.DescontoCondicionado;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    FNFSe.TipoRecolhimento = FpAOwner.SituacaoTributariaDescricao(v.IssRetido);
}

} // namespace kiv::fiscal::nfse
