/*
 * Reads an RPS or the note returned by the service into FNFSe. LerXml chooses the kind from the
 * root element and passes it to LerXmlNfse or LerXmlRps, which share the helpers for the RPS key,
 * the taker's identity and the addresses. Both copy the tags first and derive the totals from what
 * they have read, so the order of the steps matters. The helpers return early when their group is
 * missing and leave the fields as they were.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/isssaopaulo/TNFSeISSSaoPaulo.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

} // namespace

// Turns the configured line-break marker back into a real CR LF: with "|" as the marker, "a|b"
// becomes two lines. The test for an empty marker is needed because QString::replace with an empty
// search text would insert the line break around every character.
QString TNFSeR_ISSSaoPaulo::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString t = Texto(pai, nome);
    if (!FpQuebradeLinha.isEmpty())
        t.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return t;
}

bool TNFSeR_ISSSaoPaulo::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root's name: the service's note is "NFe", our own document "RPS".
    tpXML = raiz.localName() == u"NFe" ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    // Kept in the note too, so code that holds only FNFSe can tell which kind of document was
    // read.
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    // Works on the description that either reader has just filled in, so it has to follow both.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // The parsed document is dropped only after the last read from raiz; ok was saved beforehand,
    // so nothing below needs the tree.
    FDocument.reset();
    return ok;
}

// Returns true for a null node as well, leaving FNFSe untouched, so the result does not tell a
// caller whether anything was read.
bool TNFSeR_ISSSaoPaulo::LerXmlNfse(const XmlNode& n)
{
    if (!n)
        return true;
    TNFSe& f = FNFSe;
    // The moment of reading, not a date taken from the reply.
    f.dhRecebimento = QDateTime::currentDateTime();
    f.SituacaoNfse = TStatusNFSe::snNormal;
    f.NumeroLote = Texto(n, "NumeroLote");
    f.DataEmissao = ObterConteudo(Filho(n, "DataEmissaoNFe"), T::tcDatHor).toDateTime();
    f.DataEmissaoRps = ObterConteudo(Filho(n, "DataEmissaoRPS"), T::tcDat).toDateTime();
    // The period follows the emission date, which must already have been read.
    f.Competencia = f.DataEmissao;
    // Only "C" marks a cancelled note. For any other status snNormal stands and the cancellation
    // date is not read.
    if (Texto(n, "StatusNFe") == u"C") {
        f.SituacaoNfse = TStatusNFSe::snCancelado;
        f.NfseCancelamento.DataHora = ObterConteudo(Filho(n, "DataCancelamento"), T::tcDat).toDateTime();
    }
    bool ok = false;
    f.TipoTributacaoRPS = FpAOwner.StrToTipoTributacaoRPS(ok, Texto(n, "TributacaoNFe"));
    // Only an exact "0" means not opted; any other text, or a missing tag, counts as opted.
    f.OptanteSimplesNacional = Texto(n, "OpcaoSimples") == u"0" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
    TDadosServico& s = f.Servico;
    s.ItemListaServico = NormatizarItemListaServico(Texto(n, "CodigoServico"));
    s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    // Added after the description lookup, which works on the normalised code without this zero. A
    // normalised code "1234" would be looked up as it is and stored as "01234".
    s.ItemListaServico.prepend(QLatin1Char('0'));
    s.Discriminacao = TextoLinhas(n, "Discriminacao");
    TValores& v = s.Valores;
    v.ValorServicos = Dec(n, "ValorServicos");
    v.ValorDeducoes = Dec(n, "ValorDeducoes");
    // The note carries the rate as a fraction and it is kept as a percentage: 0.05 becomes 5.
    v.Aliquota = Dec(n, "AliquotaServicos") * Decimal(100);
    v.ValorIss = Dec(n, "ValorISS");
    v.ValorPis = Dec(n, "ValorPIS");
    v.ValorCofins = Dec(n, "ValorCOFINS");
    v.ValorInss = Dec(n, "ValorINSS");
    v.ValorIr = Dec(n, "ValorIR");
    v.ValorCsll = Dec(n, "ValorCSLL");
    // Anything but the exact text "false" is read as withheld. LerXmlRps tests for "true" instead,
    // so a missing tag gives opposite results in the two readers.
    v.IssRetido = Texto(n, "ISSRetido") == u"false" ? TnfseSituacaoTributaria::stNormal : TnfseSituacaoTributaria::stRetencao;
    // Needed by the net value below. With PIS 6.50, COFINS 30, INSS 0, IR 15 and CSLL 10 the sum
    // is 61.50.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // With services of 1000, federal withholdings of 61.50, deductions of 100 and the other terms
    // at zero, the net value is 838.50.
    v.ValorLiquidoNfse = v.ValorServicos
                         - (v.RetencoesFederais + v.ValorDeducoes + v.ValorIssRetido + v.DescontoCondicionado + v.DescontoIncondicionado);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    f.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
    // The base takes off deductions but not the conditional discount, while the note's total does
    // the reverse. With services 1000, deductions 100, unconditional discount 50 and conditional
    // discount 20, the base is 850 and the total 930.
    f.ValoresNfse.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    v.BaseCalculo = f.ValoresNfse.BaseCalculo;
    f.ValoresNfse.Aliquota = v.Aliquota;
    f.ValoresNfse.ValorIss = v.ValorIss;

    f.Prestador.RazaoSocial = Texto(n, "RazaoSocialPrestador");
    f.Prestador.Contato.Email = Texto(n, "EmailPrestador");
    TDadosTomador& t = f.Tomador;
    t.RazaoSocial = Texto(n, "RazaoSocialTomador");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(n, "InscricaoMunicipalTomador");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(n, "InscricaoEstadualTomador");
    t.Contato.Email = Texto(n, "EmailTomador");

    // Both keys can hold the provider's municipal registration. The RPS key is read second, so its
    // value stands when both groups are present.
    LerChaveNFe(n);
    LerChaveRPS(n);
    if (const XmlNode p = Filho(n, "CPFCNPJPrestador")) {
        f.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(p, "CNPJ");
        // The CPF is tried only when the group has no CNPJ.
        if (f.Prestador.IdentificacaoPrestador.CpfCnpj.isEmpty())
            f.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(p, "CPF");
    }
    LerEnderecoPessoa(n, "EnderecoPrestador", f.Prestador.Endereco);
    LerCPFCNPJTomador(n);
    LerEnderecoPessoa(n, "EnderecoTomador", t.Endereco);

    const TTipoTributacaoRPS trib = f.TipoTributacaoRPS;
    const bool noMunicipio = trib == TTipoTributacaoRPS::ttTribnoMun || trib == TTipoTributacaoRPS::ttTribnoMunIsento
                             || trib == TTipoTributacaoRPS::ttTribnoMunImune || trib == TTipoTributacaoRPS::ttTribnoMunSuspensa;
    // For the four kinds of taxation tested above the municipality is the provider's, for any
    // other kind the taker's. Both addresses must be read before this point, and a code that is
    // not a number becomes 0.
    s.MunicipioIncidencia = platform::intOrZero(noMunicipio ? f.Prestador.Endereco.CodigoMunicipio : t.Endereco.CodigoMunicipio);
    s.CodigoMunicipio = Texto(n, "MunicipioPrestacao");
    // When the note names no place of service, the provider's municipality is used, which again
    // relies on its address having been read.
    if (s.CodigoMunicipio.isEmpty())
        s.CodigoMunicipio = f.Prestador.Endereco.CodigoMunicipio;
    f.ConstrucaoCivil.nNumeroEncapsulamento = Texto(n, "NumeroEncapsulamento");
    s.ValorTotalRecebido = Dec(n, "ValorTotalRecebido");
    v.tribFed.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(n, "RetencaoPisCofins"));
    s.CodigoNBS = Texto(n, "NBS");
    if (const XmlNode g = Filho(n, "IBSCBS"))
        LerIBSCBSDPS(g, f.IBSCBS);
    // Called without a test because the method itself returns when its group is missing.
    LerRetornoComplementarIBSCBS(n);
    LerCampoLink();
    return true;
}

// Reads our own RPS document. As in LerXmlNfse, a null node gives true and changes nothing.
bool TNFSeR_ISSSaoPaulo::LerXmlRps(const XmlNode& n)
{
    if (!n)
        return true;
    TNFSe& f = FNFSe;
    f.Assinatura = Texto(n, "Assinatura");
    f.DataEmissao = ObterConteudo(Filho(n, "DataEmissao"), T::tcDat).toDateTime();
    // Only "N" counts as normal; a missing or different status is read as cancelled.
    f.StatusRps = Texto(n, "StatusRPS") == u"N" ? TStatusRPS::srNormal : TStatusRPS::srCancelado;
    bool ok = false;
    f.TipoTributacaoRPS = FpAOwner.StrToTipoTributacaoRPS(ok, Texto(n, "TributacaoRPS"));
    LerChaveRPS(n);
    TDadosServico& s = f.Servico;
    // Kept exactly as written, without the normalising, description lookup and leading zero that a
    // note's code goes through.
    s.ItemListaServico = Texto(n, "CodigoServico");
    s.Discriminacao = TextoLinhas(n, "Discriminacao");
    f.ValorCargaTributaria = Dec(n, "ValorCargaTributaria");
    f.PercentualCargaTributaria = ObterConteudo(Filho(n, "PercentualCargaTributaria"), T::tcDe4).value<Decimal>();
    s.FonteCargaTributaria = Texto(n, "FonteCargaTributaria");
    s.MunicipioIncidencia = Int(n, "MunicipioPrestacao");
    s.ValorTotalRecebido = Dec(n, "ValorTotalRecebido");
    TValores& v = s.Valores;
    v.ValorServicos = Dec(n, "ValorServicos");
    v.ValorDeducoes = Dec(n, "ValorDeducoes");
    v.ValorPis = Dec(n, "ValorPIS");
    v.ValorCofins = Dec(n, "ValorCOFINS");
    v.ValorInss = Dec(n, "ValorINSS");
    v.ValorIr = Dec(n, "ValorIR");
    v.ValorCsll = Dec(n, "ValorCSLL");
    v.Aliquota = ObterConteudo(Filho(n, "AliquotaServicos"), T::tcDe4).value<Decimal>();
    v.IssRetido = Texto(n, "ISSRetido") == u"true" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    LerCPFCNPJTomador(n);
    TDadosTomador& t = f.Tomador;
    t.RazaoSocial = Texto(n, "RazaoSocialTomador");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(n, "InscricaoMunicipalTomador");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(n, "InscricaoEstadualTomador");
    t.Contato.Email = Texto(n, "EmailTomador");
    LerEnderecoPessoa(n, "EnderecoTomador", t.Endereco);
    TDadosIntermediario& in = f.Intermediario;
    if (const XmlNode i = Filho(n, "CPFCNPJIntermediario")) {
        in.Identificacao.CpfCnpj = Texto(i, "CNPJ");
        // The same rule as for the provider of a note: CNPJ first, CPF only when that is empty.
        if (in.Identificacao.CpfCnpj.isEmpty())
            in.Identificacao.CpfCnpj = Texto(i, "CPF");
    }
    in.Identificacao.InscricaoMunicipal = Texto(n, "InscricaoMunicipalIntermediario");
    in.Contato.Email = Texto(n, "EmailIntermediario");
    in.IssRetido = Texto(n, "ISSRetidoIntermediario") == u"true" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    f.ConstrucaoCivil.nCei = Texto(n, "CodigoCEI");
    f.ConstrucaoCivil.nMatri = Texto(n, "MatriculaObra");
    f.ConstrucaoCivil.nNumeroEncapsulamento = Texto(n, "NumeroEncapsulamento");
    if (const XmlNode g = Filho(n, "IBSCBS"))
        LerIBSCBSDPS(g, f.IBSCBS);
    // The totals come last because they need the amounts read above. The formulas repeat those of
    // LerXmlNfse, so a change to one has to be made in the other.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = v.ValorServicos
                         - (v.RetencoesFederais + v.ValorDeducoes + v.ValorIssRetido + v.DescontoCondicionado + v.DescontoIncondicionado);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    return true;
}

void TNFSeR_ISSSaoPaulo::LerChaveNFe(const XmlNode& no)
{
    const XmlNode c = Filho(no, "ChaveNFe");
    if (!c)
        return;
    FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(c, "InscricaoPrestador");
    FNFSe.Numero = Texto(c, "NumeroNFe");
    FNFSe.CodigoVerificacao = Texto(c, "CodigoVerificacao");
}

void TNFSeR_ISSSaoPaulo::LerChaveRPS(const XmlNode& no)
{
    const XmlNode c = Filho(no, "ChaveRPS");
    if (!c)
        return;
    FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(c, "InscricaoPrestador");
    FNFSe.IdentificacaoRps.Numero = Texto(c, "NumeroRPS");
    FNFSe.IdentificacaoRps.Serie = Texto(c, "SerieRPS");
    FNFSe.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    // An id that is already set is kept. Otherwise it is built from the digits of the number
    // followed by the series, so number "123" and series "A1" give "123A1".
    if (FNFSe.InfID.ID.isEmpty()) {
        QString d = platform::digitsOf(FNFSe.IdentificacaoRps.Numero);
        FNFSe.InfID.ID = d + FNFSe.IdentificacaoRps.Serie;
    }
}

void TNFSeR_ISSSaoPaulo::LerCPFCNPJTomador(const XmlNode& no)
{
    const XmlNode c = Filho(no, "CPFCNPJTomador");
    if (!c)
        return;
    TIdentificacao& id = FNFSe.Tomador.IdentificacaoTomador;
    id.CpfCnpj = ObterCNPJCPF(c);
    // The NIF and the reason for not having one are read whether or not a CNPJ or CPF was found.
    id.Nif = Texto(c, "NIF");
    bool ok = false;
    id.cNaoNIF = StrToNaoNIF(ok, Texto(c, "NaoNIF"));
}

// Serves provider and taker alike: nome selects the group and e receives it. Without the group, e
// keeps its content, including the city name.
void TNFSeR_ISSSaoPaulo::LerEnderecoPessoa(const XmlNode& no, const char* nome, TEndereco& e)
{
    const XmlNode n = Filho(no, nome);
    if (!n)
        return;
    e.TipoLogradouro = Texto(n, "TipoLogradouro");
    e.Endereco = Texto(n, "Logradouro");
    e.Numero = Texto(n, "NumeroEndereco");
    e.Complemento = Texto(n, "ComplementoEndereco");
    e.Bairro = Texto(n, "Bairro");
    e.CodigoMunicipio = Texto(n, "Cidade");
    e.UF = Texto(n, "UF");
    e.CEP = Texto(n, "CEP");
    QString uf;
    // The city name comes from the lookup by municipality code, not from the XML. The state found
    // there only fills a gap: with "Cidade" 3550308 and no "UF" it becomes SP, while a state given
    // in the XML stands. A code that is not a number is looked up as 0.
    ObterCidadeUF(platform::intOrZero(e.CodigoMunicipio), uf, e.xMunicipio);
    if (e.UF.isEmpty())
        e.UF = uf;
}

void TNFSeR_ISSSaoPaulo::LerDestinatario(const XmlNode& Node, TDadosdaPessoa& dest)
{
    if (!Node)
        return;
    // The base fills the common fields first, so the value converted below is the one that stands.
    TNFSeRClass::LerDestinatario(Node, dest);
    bool ok = false;
    dest.cNaoNIF = StrToNaoNIF(ok, Texto(Node, "NaoNIF"));
}

// Copies the figures calculated by the service into infNFSe.IBSCBS. They stay apart from
// FNFSe.IBSCBS, which LerIBSCBSDPS fills from the "IBSCBS" group.
void TNFSeR_ISSSaoPaulo::LerRetornoComplementarIBSCBS(const XmlNode& no)
{
    const XmlNode r = Filho(no, "RetornoComplementarIBSCBS");
    if (!r)
        return;
    TIBSCBSNfse& g = FNFSe.infNFSe.IBSCBS;
    TtotCIBS& tot = g.totCIBS;
    // Pairs each tag with the address of its field, so a single loop reads them all and a new
    // figure takes one row. The addresses point into this reader's own FNFSe, so the table has to
    // be built on each call and must not become static.
    const struct {
        const char* tag;
        Decimal* campo;
    } campos[] = {
        {"ValorBCIBSCBS", &g.valores.vBC},
        {"ValorAliqEstadualIBS", &g.valores.uf.pIBSUF},
        {"ValorPercRedEstadualIBS", &g.valores.uf.pRedAliqUF},
        {"ValorAliqEfetivaEstadualIBS", &g.valores.uf.pAliqEfetUF},
        {"ValorAliqMunicipalIBS", &g.valores.mun.pIBSMun},
        {"ValorPercRedMunicipalIBS", &g.valores.mun.pRedAliqMun},
        {"ValorAliqEfetivaMunicipalIBS", &g.valores.mun.pAliqEfetMun},
        {"ValorAliqCBS", &g.valores.fed.pCBS},
        {"ValorPercRedCBS", &g.valores.fed.pRedAliqCBS},
        {"ValorAliqEfetivaCBS", &g.valores.fed.pAliqEfetCBS},
        {"ValorEstadualIBS", &tot.gIBS.gIBSUFTot.vIBSUF},
        {"ValorMunicipalIBS", &tot.gIBS.gIBSMunTot.vIBSMun},
        {"ValorIBS", &tot.gIBS.vIBSTot},
        {"ValorCBS", &tot.gCBS.vCBS},
        {"ValorAliqEstadualIBSCompraGov", &tot.gTribCompraGov.pIBSUF},
        {"ValorAliqMunicipalIBSCompraGov", &tot.gTribCompraGov.pIBSMun},
        {"ValorAliqCBSCompraGov", &tot.gTribCompraGov.pCBS},
        {"ValorAliqEstadualRegularIBS", &tot.gTribRegular.pAliqEfeRegIBSUF},
        {"ValorEstadualRegularIBS", &tot.gTribRegular.vTribRegIBSUF},
        {"ValorAliqMunicipalRegularIBS", &tot.gTribRegular.pAliqEfeRegIBSMun},
        {"ValorMunicipalRegularIBS", &tot.gTribRegular.vTribRegIBSMun},
        {"ValorAliqRegularCBS", &tot.gTribRegular.pAliqEfeRegCBS},
        {"ValorRegularCBS", &tot.gTribRegular.vTribRegCBS},
    };
    // Once the group exists every listed field is assigned, including those whose tag is absent,
    // so no earlier value survives in them.
    for (const auto& c : campos)
        *c.campo = Dec(r, c.tag);
}

} // namespace kiv::fiscal::nfse
