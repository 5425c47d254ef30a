/*
 * Fills the note from Equiplano XML: an RPS, a single NFS-e or one note of a list. LerXml settles
 * the kind from the root's name and hands over to LerXmlNfse or LerXmlRps; the NFS-e path reads
 * its own header and then reuses the RPS path for the shared elements. That path collects the
 * parties and service items and works out totals. Order matters among the amounts: the items come
 * before the retentions and discounts, and the net value after both.
 */
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/equiplano/TNFSeEquiplano.h"

namespace kiv::fiscal::nfse {

namespace {

// The first name wins when both are present. A null parent gives a null node, so the caller need
// not test it beforehand.
XmlNode umOuOutro(const XmlNode& pai, const char* um, const char* outro)
{
    const XmlNode n = pai ? pai.childByLocalName(QByteArrayView(um)) : XmlNode();
    return n ? n : (pai ? pai.childByLocalName(QByteArrayView(outro)) : XmlNode());
}

} // namespace

bool TNFSeR_Equiplano::LerXml()
{
    XmlNode no = CarregarRaiz();
    // The kind by the root's name; a list starts at its note.
    if (no.localName().startsWith(QLatin1String("lista"))) {
        // One note is taken from the list, an nfs before an nfse. A list with neither is an error
        // and not an empty note.
        const XmlNode nota = umOuOutro(no, "nfs", "nfse");
        if (!nota)
            throw EZUDaException(QStringLiteral("Arquivo xml vazio."));
        no = nota;
    }
    const QString raiz = no.localName();
    // Any root other than rps counts as an NFS-e.
    tpXML = raiz == u"rps" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(no) : LerXmlRps(no);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // The tree is released last, once nothing reads from it any more.
    FDocument.reset();
    return ok;
}

bool TNFSeR_Equiplano::LerXmlNfse(const XmlNode& no)
{
    FNFSe.SituacaoNfse = TStatusNFSe::snNormal;
    // compNfse holds the "nfse"; a bare "nfse" (a list's "nfs") is the note itself.
    const XmlNode n = no.localName() == u"nfse" || no.localName() == u"nfs" ? no : Filho(no, "nfse");
    if (n) {
        FNFSe.Numero = Texto(n, "nrNfse");
        FNFSe.CodigoVerificacao = Texto(n, "cdAutenticacao");
        FNFSe.DataEmissao = Data(n, "dtEmissaoNfs");
        // The note carries the RPS elements at its own level, so the same method reads them from
        // n.
        LerXmlRps(n);
        // The presence of the group, not its contents, turns the status to cancelled.
        if (const XmlNode c = Filho(n, "cancelamento")) {
            FNFSe.NfseCancelamento.DataHora = Data(c, "dtCancelamento");
            FNFSe.MotivoCancelamento = Texto(c, "dsCancelamento");
            FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
        }
    }
    LerCampoLink();
    return true;
}

// Shared by customer and provider; the name is left to the caller because its element differs
// between the two.
void TNFSeR_Equiplano::LerPessoa(const XmlNode& no, TIdentificacao& id, TEndereco& e)
{
    id.InscricaoEstadual = Texto(no, "nrInscricaoEstadual");
    id.InscricaoMunicipal = Texto(no, "nrInscricaoMunicipal");
    e.Endereco = Texto(no, "dsEndereco");
    e.Numero = Texto(no, "nrEndereco");
    e.Complemento = Texto(no, "dsComplemento");
    e.Bairro = Texto(no, "nmBairro");
    e.CodigoMunicipio = Texto(no, "nrCidadeIbge");
    e.UF = Texto(no, "nmUf");
    e.xPais = Texto(no, "nmPais");
    e.CEP = Texto(no, "nrCep");
    QString uf;
    // Town name and state come from the municipality code; text that is no number is looked up as
    // 0. The state found is used only when nmUf is empty, so the document's own value prevails.
    ObterCidadeUF(e.CodigoMunicipio.toInt(), uf, e.xMunicipio);
    if (e.UF.isEmpty())
        e.UF = uf;
    const XmlNode d = Filho(no, "documento");
    // The numbers may sit in a documento group or directly in the person, which is searched when
    // the group is missing.
    id.CpfCnpj = Texto(d ? d : no, "nrDocumento");
    id.DocEstrangeiro = Texto(d ? d : no, "dsDocumentoEstrangeiro");
}

bool TNFSeR_Equiplano::LerXmlRps(const XmlNode& no)
{
    TValores& v = FNFSe.Servico.Valores;
    FNFSe.IdentificacaoRps.Numero = Texto(no, "nrRps");
    FNFSe.IdentificacaoRps.Serie = Texto(no, "nrEmissorRps");
    FNFSe.DataEmissaoRps = Data(no, "dtEmissaoRps");
    const QString natureza = Texto(no, "tpTributacao");
    // An absent value is accepted and leaves the field alone; an unknown one throws before the
    // parties and amounts are read.
    if (!natureza.isEmpty()) {
        bool ok = false;
        FNFSe.NaturezaOperacao = StrToNaturezaOperacao(ok, natureza);
        if (!ok)
            throw EZUDaException(QStringLiteral("Valor inválido para tpTributacao: ") + natureza);
    }
    // A retention the document does not state stays unknown, never "withheld".
    bool ok = false;
    const TnfseSituacaoTributaria retido = FpAOwner.StrToSituacaoTributaria(ok, Texto(no, "isIssRetido"));
    v.IssRetido = ok ? retido : TnfseSituacaoTributaria::stNenhum;
    // Provisional when there is a service list: LerServicos replaces it with the sum of the items.
    // Without a list this total stands.
    v.ValorServicos = Dec(no, "vlTotalRps");
    v.ValorLiquidoNfse = Dec(no, "vlLiquidoRps");

    if (const XmlNode t = umOuOutro(no, "tomador", "tomadorServico")) {
        TDadosTomador& tom = FNFSe.Tomador;
        tom.RazaoSocial = Texto(t, "nmTomador");
        tom.Contato.Email = Texto(t, "dsEmail");
        tom.Contato.Telefone = Texto(t, "nrTelefone");
        LerPessoa(t, tom.IdentificacaoTomador, tom.Endereco);
    }
    if (const XmlNode p = umOuOutro(no, "prestador", "prestadorServico")) {
        FNFSe.Prestador.RazaoSocial = Texto(p, "nmPrestador");
        LerPessoa(p, FNFSe.Prestador.IdentificacaoPrestador, FNFSe.Prestador.Endereco);
    }
    LerServicos(umOuOutro(no, "listaServicos", "servicos"));

    if (const XmlNode r = Filho(no, "retencoes")) {
        v.ValorCofins = Dec(r, "vlCofins");
        v.ValorCsll = Dec(r, "vlCsll");
        v.ValorInss = Dec(r, "vlInss");
        v.ValorIr = Dec(r, "vlIrrf");
        v.ValorPis = Dec(r, "vlPis");
        v.ValorIssRetido = Dec(r, "vlIss");
        v.AliquotaCofins = Dec(r, "vlAliquotaCofins");
        v.AliquotaCsll = Dec(r, "vlAliquotaCsll");
        v.AliquotaInss = Dec(r, "vlAliquotaInss");
        v.AliquotaIr = Dec(r, "vlAliquotaIrrf");
        v.AliquotaPis = Dec(r, "vlAliquotaPis");
        // Sums the five federal taxes. ISS withheld stays apart because it is subtracted on its
        // own below.
        v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    }
    v.DescontoIncondicionado = Dec(no, "vlDesconto");
    v.dsImpostos = Texto(no, "dsImpostos");
    // Worked out when the net value is absent or zero: services of 1000.00 with 46.50 federal,
    // 50.00 ISS withheld and 10.00 unconditional discount give 893.50, the other deductions being
    // zero.
    if (v.ValorLiquidoNfse.isZero())
        v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido
                             - v.DescontoIncondicionado - v.DescontoCondicionado;
    // Discounts lower this total but retentions do not: the same figures give 990.00.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    return true;
}

void TNFSeR_Equiplano::LerServicos(const XmlNode& no)
{
    if (!no)
        return;
    TDadosServico& s = FNFSe.Servico;
    const QString crlf = QStringLiteral("\r\n");
    for (const XmlNode& x : no.childElements(QStringLiteral("servico"))) {
        TItemServicoCollectionItem& i = s.ItemServico.New();
        // No quantity is read, so 1 is set and the item's total equals vlServico.
        i.Quantidade = Decimal(1);
        // Item 1 and sub-item 5 become 01.05. With both empty the result is 00.00, and then
        // nrServico, if given, takes its place, padded to five characters: 105 becomes 00105.
        QString codigo = Texto(x, "nrServicoItem").rightJustified(2, QLatin1Char('0')) + QLatin1Char('.')
                         + Texto(x, "nrServicoSubItem").rightJustified(2, QLatin1Char('0'));
        const QString nacional = Texto(x, "nrServico");
        if (codigo == u"00.00" && !nacional.isEmpty())
            codigo = nacional.rightJustified(5, QLatin1Char('0'));
        i.ItemListaServico = codigo;
        i.xItemListaServico = ObterDescricaoServico(codigo);
        i.ValorUnitario = Dec(x, "vlServico");
        i.Aliquota = Dec(x, "vlAliquota");
        if (const XmlNode d = Filho(x, "deducao")) {
            i.ValorDeducoes = Dec(d, "vlDeducao");
            i.xJustDeducao = Texto(d, "dsJustificativaDeducao");
        }
        i.BaseCalculo = Dec(x, "vlBaseCalculo");
        i.ValorISS = Dec(x, "vlIssServico");
        i.Descricao = Texto(x, "dsDiscriminacaoServico");
        // Guarded because replacing an empty pattern would insert a line break at every position.
        if (!FpQuebradeLinha.isEmpty())
            i.Descricao.replace(FpQuebradeLinha, crlf);
        i.ValorTotal = i.Quantidade * i.ValorUnitario;
    }
    TValores& v = s.Valores;
    // Cleared so that the sums start from zero and not from the vlTotalRps read earlier.
    v.ValorServicos = v.Aliquota = v.BaseCalculo = v.ValorIss = Decimal();
    s.Discriminacao.clear();
    // The note has room for one service code and rate while its items may differ, so the first
    // item's are used.
    if (s.ItemServico.Count() > 0) {
        s.ItemListaServico = s.ItemServico[0].ItemListaServico;
        s.xItemListaServico = s.ItemServico[0].xItemListaServico;
        v.Aliquota = s.ItemServico[0].Aliquota;
    }
    // Items of 100.00 and 50.00 give ValorServicos 150.00; the descriptions are joined with
    // nothing in between.
    for (int k = 0; k < s.ItemServico.Count(); ++k) {
        const TItemServicoCollectionItem& i = s.ItemServico[k];
        v.ValorServicos = v.ValorServicos + i.Quantidade * i.ValorUnitario;
        v.BaseCalculo = v.BaseCalculo + i.BaseCalculo;
        v.ValorIss = v.ValorIss + i.ValorISS;
        s.Discriminacao += i.Descricao;
    }
    if (!FpQuebradeLinha.isEmpty())
        s.Discriminacao.replace(FpQuebradeLinha, crlf);
}

} // namespace kiv::fiscal::nfse
