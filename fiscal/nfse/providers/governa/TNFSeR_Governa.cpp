/*
 * Reads a Governa XML into the shared FNFSe. LerXml loads the root, tells an RPS from an issued
 * note by element names and passes it to LerXmlRps or LerXmlNfse, then treats the service
 * description and releases the document. Dates and amounts go through dataDe and valorDe, which
 * turn unreadable text into a null date or zero instead of failing. Several totals are not read
 * but calculated from the fields already filled, so the order of the assignments matters.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/governa/TNFSeGoverna.h"

namespace kiv::fiscal::nfse {

namespace {

// The layout's dates: "yyyymmdd" or "yyyy-mm-dd"; another form is not guessed at.
QDateTime dataDe(const QString& texto)
{
    // The whole text is tried as eight digits first, then only its first ten characters in the
    // dashed form, so a time after the date is dropped and the result is at midnight. Other forms
    // give a null QDateTime.
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Governa's amounts carry a comma; a point is taken too.
Decimal valorDe(const QString& texto)
{
    QString t = texto.trimmed();
    // A comma marks the points as thousands separators: "1.234,56" becomes "1234.56". Without a
    // comma the point is taken as the decimal mark, so "1.234" is read as a little over one.
    if (t.contains(QLatin1Char(',')))
        t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    // Empty and unreadable text both give zero, so a caller cannot tell a missing amount from a
    // real zero.
    return t.isEmpty() ? Decimal() : Decimal::tryParse(t, QLatin1Char('.')).value_or(Decimal());
}

} // namespace

QString TNFSeR_Governa::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString t = Texto(pai, nome);
    // An empty marker must be kept out: Qt would match it between all characters and put a line
    // break at each of them.
    if (!FpQuebradeLinha.isEmpty())
        t.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return t;
}

bool TNFSeR_Governa::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root's name (or its first group), never by a word found in the text.
    tpXML = raiz.localName() == u"tcRps" || Filho(raiz, "tcRps") ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    // Runs after either reader, since both fill the description; the document is let go only once
    // nothing more has to be read from it.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return ok;
}

bool TNFSeR_Governa::LerXmlNfse(const XmlNode& raiz)
{
    // Accepts the note as the root itself or as a child of it. When there is neither, the result
    // is still true and FNFSe keeps its earlier values, so true does not prove that a note was
    // found.
    const XmlNode n = raiz.localName() == u"Nfse" ? raiz : Filho(raiz, "Nfse");
    if (!n)
        return true;
    FNFSe.Numero = Texto(n, "NumNot");
    FNFSe.CodigoVerificacao = Texto(n, "CodVer");
    FNFSe.DataEmissao = dataDe(Texto(n, "DtemiNfse"));
    // The competence is not read from a tag of its own; it follows the emission date, null
    // included.
    FNFSe.Competencia = FNFSe.DataEmissao;
    FNFSe.TipoRecolhimento = Texto(n, "TipRec");
    FNFSe.OutrasInformacoes = TextoLinhas(n, "Obs");
    FNFSe.IdentificacaoRps.Numero = Texto(n, "NumRps");
    TDadosPrestador& p = FNFSe.Prestador;
    p.RazaoSocial = Texto(n, "RzSocialPr");
    p.IdentificacaoPrestador.CpfCnpj = Texto(n, "CNPJPr");
    p.IdentificacaoPrestador.InscricaoEstadual = Texto(n, "IEPr");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(n, "CodCadBic");
    p.Endereco.Endereco = Texto(n, "EndLogradouroPr");
    p.Endereco.Numero = Texto(n, "EndNumeroPr");
    p.Endereco.Bairro = Texto(n, "EndBairroPr");
    p.Endereco.Complemento = Texto(n, "EndComplPr");
    p.Endereco.xMunicipio = Texto(n, "EndCidadePr");
    p.Endereco.CEP = Texto(n, "EndCEPPr");
    p.Endereco.UF = Texto(n, "EndUFPr");
    TDadosTomador& t = FNFSe.Tomador;
    t.RazaoSocial = Texto(n, "NomTmd");
    t.IdentificacaoTomador.CpfCnpj = Texto(n, "NumDocTmd");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(n, "InscricaoEstadual");
    t.Endereco.Endereco = Texto(n, "DesEndTmd");
    t.Endereco.Bairro = Texto(n, "NomBaiTmd");
    t.Endereco.xMunicipio = Texto(n, "NomCidTmd");
    t.Endereco.CEP = Texto(n, "CEPTmd");
    t.Endereco.UF = Texto(n, "CodEstTmd");
    TDadosServico& s = FNFSe.Servico;
    s.CodigoCnae = Texto(n, "CodAti");
    s.Discriminacao = TextoLinhas(n, "DesSvc");
    s.Descricao = TextoLinhas(n, "DescricaoServ");
    TValores& v = s.Valores;
    v.ValorServicos = valorDe(Texto(n, "VlrUnt"));
    v.ValorPis = valorDe(Texto(n, "VlrPIS"));
    v.ValorCofins = valorDe(Texto(n, "VlrCofins"));
    v.ValorInss = valorDe(Texto(n, "VlrINSS"));
    v.ValorIr = valorDe(Texto(n, "VlrIR"));
    // CSLL and the two discounts used on the next line are not read in this method, so they enter
    // with whatever the note already holds.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    // Starts from zero because the loop adds up the items: 2 x 50.00 and 1 x 30.00 give 130.00. A
    // note without ItemNfse stays at zero.
    v.ValorLiquidoNfse = Decimal();
    for (const XmlNode& i : n.childElements(QStringLiteral("ItemNfse"))) {
        TItemServicoCollectionItem& it = s.ItemServico.New();
        it.Descricao = TextoLinhas(i, "DesSvc");
        it.Quantidade = valorDe(Texto(i, "QdeSvc"));
        it.ValorUnitario = valorDe(Texto(i, "VlrUnt"));
        it.ValorTotal = it.ValorUnitario * it.Quantidade;
        v.ValorLiquidoNfse = v.ValorLiquidoNfse + it.ValorTotal;
    }
    LerCampoLink();
    return true;
}

bool TNFSeR_Governa::LerXmlRps(const XmlNode& raiz)
{
    // The root may contain tcRps or be tcRps itself; in the second case no child is found and the
    // root is used. This matches the test in LerXml.
    const XmlNode rps = Filho(raiz, "tcRps");
    const XmlNode n = Filho(rps ? rps : raiz, "tcInfRps");
    if (!n)
        return true;
    FNFSe.IdentificacaoRps.Numero = Texto(n, "tsNumRps");
    FNFSe.CodigoVerificacao = Texto(n, "tsCodVer");
    TDadosTomador& t = FNFSe.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Texto(n, "tsNumDocTmd");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(n, "tsInsEstTmd");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(n, "tsInsMunTmd");
    t.RazaoSocial = Texto(n, "tsNomTmd");
    t.Endereco.Endereco = Texto(n, "tsDesEndTmd");
    t.Endereco.Bairro = Texto(n, "tsNomBaiTmd");
    t.Endereco.xMunicipio = Texto(n, "tsNomCidTmd");
    t.Endereco.UF = Texto(n, "tsCodEstTmd");
    t.Endereco.CEP = Texto(n, "tsCEPTmd");
    t.Contato.Email = Texto(n, "tsEmlTmd");
    TDadosServico& s = FNFSe.Servico;
    TValores& v = s.Valores;
    s.CodigoTributacaoMunicipio = Texto(n, "tsCodAti");
    // Kept as a percentage, 5 for 5%; the division by 100 comes with the ISS calculation below.
    v.Aliquota = valorDe(Texto(n, "tsPerAlq"));
    v.ValorRepasse = valorDe(Texto(n, "tsVlrRep"));
    v.ValorDeducoes = valorDe(Texto(n, "tsVlrDed"));
    v.DescontoIncondicionado = valorDe(Texto(n, "tsVlrDsc"));
    v.ValorPis = valorDe(Texto(n, "tsVlrPIS"));
    v.ValorCofins = valorDe(Texto(n, "tsVlrCOFINS"));
    v.ValorInss = valorDe(Texto(n, "tsVlrINSS"));
    v.ValorIr = valorDe(Texto(n, "tsVlrIR"));
    v.ValorCsll = valorDe(Texto(n, "tsVlrCSLL"));
    v.valorOutrasRetencoes = valorDe(Texto(n, "tsVlrOtrRtn"));
    v.DescricaoOutrasRetencoes = Texto(n, "tsDesOtrRtn");
    // Must follow the five amounts above, as it is their sum; the net value at the end subtracts
    // it.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    s.UFPrestacao = Texto(n, "tsEstServ");
    s.CodigoMunicipio = Texto(n, "tsMunSvc");
    bool ok = false;
    FNFSe.RegRec = StrToRegRec(ok, Texto(n, "tsRegRec"));
    FNFSe.FrmRec = StrToFrmRec(ok, Texto(n, "tsFrmRec"));
    FNFSe.DataEmissao = dataDe(Texto(n, "tsDatEmsRps"));
    FNFSe.TipoRecolhimento = Texto(n, "tsTipRec");
    FNFSe.OutrasInformacoes = TextoLinhas(n, "tsObs");
    if (const XmlNode itens = Filho(n, "tcItensRps")) {
        Decimal soma;
        for (const XmlNode& i : itens.childElements(QStringLiteral("tcItemRps"))) {
            TItemServicoCollectionItem& it = s.ItemServico.New();
            it.Descricao = TextoLinhas(i, "tsDesSvc");
            it.ValorUnitario = valorDe(Texto(i, "tsVlrUnt"));
            // Each item counts as one unit, so its total is its unit price.
            it.Quantidade = Decimal(1);
            it.ValorTotal = it.ValorUnitario;
            soma = soma + it.ValorTotal;
        }
        // Service value, base and ISS are set only when there is an item group. The net value
        // assigned here is provisional and is calculated again at the end.
        v.ValorServicos = v.ValorLiquidoNfse = soma;
        v.BaseCalculo = soma - v.DescontoIncondicionado;
        // The discount and rate have been read by now. Items of 1000.00 less a discount of 50.00
        // give a base of 950.00, and at 5% an ISS of 47.50, with two decimals.
        v.ValorIss = Decimal::divide(v.Aliquota * v.BaseCalculo, Decimal(100), 2);
    }
    // Tax retained at source means the whole ISS is withheld. This has to stand after the ISS is
    // calculated and before the net value, which subtracts it.
    if (FNFSe.FrmRec == TFrmRec::frmRetidoNaFonte) {
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
        v.ValorIssRetido = v.ValorIss;
    }
    // With services of 1000.00, discount 50.00, federal retentions 60.00, other retentions 10.00
    // and retained ISS 47.50, the net is 832.50. The note's total on the next line takes off only
    // the discount and is 950.00.
    v.ValorLiquidoNfse = v.ValorServicos - v.DescontoIncondicionado - v.RetencoesFederais - v.valorOutrasRetencoes - v.ValorIssRetido;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoIncondicionado;
    return true;
}

} // namespace kiv::fiscal::nfse
