/*
 * Fills the shared record FNFSe from one note element in a single pass: the plain fields by
 * element name first, then the list under SERVICOS, then the totals, which need the values read
 * before them. Apart from the item list nothing is emptied here, so the calling layout has to hand
 * over the record in its starting state. Free text goes through TextoLinhas, which depends on
 * FpQuebradeLinha having been set beforehand.
 */
#include "fiscal/nfse/providers/TNFSeRNota.h"

#include "fiscal/nfse/TNFSe.h"

namespace kiv::fiscal::nfse {

QString TNFSeRNota::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString t = Texto(pai, nome);
    // An empty marker must skip the replacement: QString::replace with an empty search string
    // would insert a CR LF around every character.
    if (!FpQuebradeLinha.isEmpty())
        t.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return t;
}

void TNFSeRNota::LerCamposNota(const XmlNode& n)
{
    TNFSe& f = FNFSe;
    f.NumeroLote = Texto(n, "LOTE");
    f.Numero = Texto(n, "COD");
    f.InfID.ID = f.Numero;
    f.Situacao = Int(n, "SITCOD");
    f.IdentificacaoRps.Numero = Texto(n, "SEQUENCIA");
    f.CodigoVerificacao = Texto(n, "RPS");
    f.OptanteSimplesNacional = Texto(n, "PRESTSUPERSIMP") == u"S" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    f.OutrasInformacoes = TextoLinhas(n, "OBSSERVICO");
    TDadosServico& s = f.Servico;
    s.ItemListaServico = Texto(n, "ATIVCOD");
    s.xItemListaServico = Texto(n, "ATIVDESC");
    s.CodigoMunicipio = Texto(n, "TOMMUNICIPIOCOD");
    s.MunicipioIncidencia = Int(n, "TOMMUNICIPIOCOD");
    TValores& v = s.Valores;
    const QString retido = Texto(n, "RETIDO");
    // Only "N" and "S" are mapped; with any other text, or none, IssRetido keeps the value it had
    // before the call.
    if (retido == u"N")
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    else if (retido == u"S")
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    v.BaseCalculo = Dec(n, "BASECALC");
    v.ValorServicos = Dec(n, "VALORTOTALSERVICOS");
    v.ValorIss = Dec(n, "IMPOSTO");
    v.ValorDeducoes = Dec(n, "DEDUCAO");
    v.valorOutrasRetencoes = v.ValorIssRetido = Dec(n, "RETENCAO");
    v.ValorPis = Dec(n, "PIS");
    v.ValorCofins = Dec(n, "COFINS");
    v.ValorInss = Dec(n, "INSS");
    v.ValorIr = Dec(n, "IR");
    v.ValorCsll = Dec(n, "CSLL");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // The loop adds to what OutrasRetencoes already holds, so the field has to start at zero. ICMS
    // 10.00 and IPI 5.00 with the others at zero give 15.00.
    for (const char* outro : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
        v.OutrasRetencoes = v.OutrasRetencoes + Dec(n, outro);
    v.Aliquota = Dec(n, "ALIQUOTA");

    TDadosPrestador& p = f.Prestador;
    p.RazaoSocial = p.NomeFantasia = Texto(n, "PRESTNOMERAZAO");
    p.IdentificacaoPrestador.CpfCnpj = Texto(n, "PRESTCPFCNPJ");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(n, "PRESTCODMOBILIARIO");
    // The joining space is added whatever the two parts hold, so this field is never an empty
    // string.
    p.Endereco.Endereco = Texto(n, "PRESTPREFIXODESC") + QLatin1Char(' ') + Texto(n, "PRESTLOGDESC");
    p.Endereco.Numero = Texto(n, "PRESTNUMERO");
    p.Endereco.Bairro = Texto(n, "PRESTBAIRRODESC");
    p.Endereco.CodigoMunicipio = Texto(n, "PRESTMUNICIPIOCOD");
    p.Endereco.xMunicipio = Texto(n, "PRESTMUNICIPIODESC");
    p.Endereco.UF = Texto(n, "PRESTMUNICIPIOUF");
    p.Endereco.CEP = Texto(n, "PRESTCEP");

    TDadosTomador& t = f.Tomador;
    t.RazaoSocial = Texto(n, "TOMNOMERAZAO");
    t.IdentificacaoTomador.CpfCnpj = Texto(n, "TOMCPFCNPJ");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(n, "TOMINSCRICAOMUN");
    t.Endereco.Endereco = Texto(n, "TOMPREFIXODESC") + QLatin1Char(' ') + Texto(n, "TOMLOGDESC");
    t.Endereco.Numero = Texto(n, "TOMNUMERO");
    t.Endereco.Bairro = Texto(n, "TOMBAIRRODESC");
    t.Endereco.CodigoMunicipio = Texto(n, "TOMMUNICIPIOCOD");
    t.Endereco.xMunicipio = Texto(n, "TOMMUNICIPIODESC");
    t.Endereco.UF = Texto(n, "TOMMUNICIPIOUF");
    t.Endereco.CEP = Texto(n, "TOMCEP");

    if (const XmlNode servicos = Filho(n, "SERVICOS")) {
        // Items are dropped only once a SERVICOS group is found; a note without the group leaves
        // the list as it was.
        s.ItemServico.Clear();
        for (const XmlNode& e : servicos.childElements(QStringLiteral("SERVICO"))) {
            TItemServicoCollectionItem& i = s.ItemServico.New();
            i.CodServ = Texto(e, "CODIGO");
            i.Descricao = TextoLinhas(e, "DESCRICAO");
            i.Quantidade = Dec(e, "QUANTIDADE");
            i.ValorUnitario = Dec(e, "VALOR");
            i.DescontoIncondicionado = Dec(e, "DESCONTO");
            // The line total is gross, with the discount kept apart in its own field: 2 units at
            // 50.00 with a discount of 10.00 give 100.00.
            i.ValorTotal = i.Quantidade * i.ValorUnitario;
            i.Tributavel = TnfseSimNao::snSim;
        }
    }
    // The discounts are not read from the note, so both formulas use what the record already holds
    // for them. With services 1000.00, deductions 100.00, retention 50.00 and no discounts, the
    // net value is 850.00 and the note total 1000.00.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

} // namespace kiv::fiscal::nfse
