#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/softplan/TNFSeSoftPlan.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

QString TNFSeR_SoftPlan::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString s = Texto(pai, nome);
    if (!FpQuebradeLinha.isEmpty())
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

bool TNFSeR_SoftPlan::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root's name: the service's note is "xmlNfpse".
    tpXML = raiz.hasLocalName("xmlNfpse") ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return ok;
}

void TNFSeR_SoftPlan::LerTomador(const XmlNode& n)
{
    TDadosTomador& t = FNFSe.Tomador;
    t.IdentificacaoTomador.CpfCnpj = Texto(n, "identificacaoTomador");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(n, "inscricaoMunicipalTomador");
    t.RazaoSocial = Texto(n, "razaoSocialTomador");
    TEndereco& e = t.Endereco;
    e.Endereco = Texto(n, "logradouroTomador");
    e.Numero = Texto(n, "numeroEnderecoTomador");
    e.Complemento = Texto(n, "complementoEnderecoTomador");
    e.Bairro = Texto(n, "bairroTomador");
    e.CodigoMunicipio = Texto(n, "codigoMunicipioTomador");
    e.xMunicipio = Texto(n, "nomeMunicipioTomador");
    e.CEP = Texto(n, "codigoPostalTomador");
    e.UF = Texto(n, "ufTomador");
    e.CodigoPais = Int(n, "paisTomador");
    t.Contato.Email = Texto(n, "emailTomador");
    t.Contato.Telefone = Texto(n, "telefoneTomador");
}

bool TNFSeR_SoftPlan::LerXmlNfse(const XmlNode& n)
{
    FNFSe.Numero = Texto(n, "numeroSerie");
    FNFSe.CodigoVerificacao = Texto(n, "codigoVerificacao");
    FNFSe.DataEmissao = Data(n, "dataEmissao");
    FNFSe.NfseCancelamento.DataHora = Data(n, "dataCancelamento");
    FNFSe.MotivoCancelamento = Texto(n, "motivoCancelamento");
    TDadosServico& s = FNFSe.Servico;
    s.CFPS = Texto(n, "cfps");
    FNFSe.Situacao = Int(n, "statusNFPSe");
    TValores& v = s.Valores;
    v.BaseCalculo = Dec(n, "baseCalculo");
    v.ValorIss = Dec(n, "valorISSQN");
    v.ValorServicos = Dec(n, "valorTotalServicos");
    TDadosPrestador& p = FNFSe.Prestador;
    p.IdentificacaoPrestador.CpfCnpj = Texto(n, "cnpjPrestador");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(n, "inscricaoMunicipalPrestador");
    p.RazaoSocial = Texto(n, "razaoSocialPrestador");
    p.Endereco.Endereco = Texto(n, "logradouroPrestador");
    p.Endereco.Bairro = Texto(n, "bairroPrestador");
    p.Endereco.xMunicipio = Texto(n, "nomeMunicipioPrestador");
    p.Endereco.CEP = Texto(n, "codigoPostalPrestador");
    p.Endereco.UF = Texto(n, "ufPrestador");
    p.Contato.Email = Texto(n, "emailPrestador");
    p.Contato.Telefone = Texto(n, "telefonePrestador");
    FNFSe.IdentificacaoRps.Numero = Texto(n, "identificacao");
    LerTomador(n);
    FNFSe.Producao = Texto(n, "homologacao") == u"true" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
    LerItensServico(n);
    FNFSe.OutrasInformacoes = TextoLinhas(n, "dadosAdicionais");
    v.ValorIssRetido = v.ValorIss.isZero() ? Decimal() : v.ValorIss;
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorIssRetido;
    v.ValorTotalNotaFiscal = v.ValorServicos;
    LerCampoLink();
    return true;
}

bool TNFSeR_SoftPlan::LerXmlRps(const XmlNode& n)
{
    TDadosServico& s = FNFSe.Servico;
    s.Valores.BaseCalculo = Dec(n, "baseCalculo");
    s.CFPS = Texto(n, "cfps");
    FNFSe.OutrasInformacoes = TextoLinhas(n, "dadosAdicionais");
    FNFSe.DataEmissao = Data(n, "dataEmissao");
    FNFSe.IdentificacaoRps.Numero = Texto(n, "identificacao");
    LerTomador(n);
    LerItensServico(n);
    s.Valores.ValorIss = Dec(n, "valorISSQN");
    s.Valores.ValorServicos = Dec(n, "valorTotalServicos");
    return true;
}

void TNFSeR_SoftPlan::LerItensServico(const XmlNode& n)
{
    const XmlNode itens = Filho(n, "itensServico");
    if (!itens)
        return;
    TItemServicoCollection& lista = FNFSe.Servico.ItemServico;
    lista.Clear();
    for (const XmlNode& e : itens.childElements(QStringLiteral("itemServico"))) {
        TItemServicoCollectionItem& i = lista.New();
        i.Aliquota = ObterConteudo(Filho(e, "aliquota"), T::tcDe4).value<Decimal>();
        i.BaseCalculo = ObterConteudo(Filho(e, "baseCalculo"), T::tcDe4).value<Decimal>();
        i.CodigoCnae = Texto(e, "codigoCNAE");
        i.CodServ = Texto(e, "cst");
        const QString cnae = Texto(e, "descricaoCNAE");
        const QString descricao = Texto(e, "descricaoServico");
        // The service's own description alone when the note names no activity.
        QString d = i.CodigoCnae.isEmpty() && cnae.isEmpty()
                        ? descricao
                        : QStringLiteral("(") + i.CodigoCnae + QStringLiteral(" - ") + cnae + QLatin1Char(')') + FpQuebradeLinha + descricao;
        if (!FpQuebradeLinha.isEmpty())
            d.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
        i.Descricao = d;
        i.idCnae = Texto(e, "idCNAE");
        i.Quantidade = Dec(e, "quantidade");
        i.ValorTotal = ObterConteudo(Filho(e, "valorTotal"), T::tcDe4).value<Decimal>();
        i.ValorUnitario = ObterConteudo(Filho(e, "valorUnitario"), T::tcDe4).value<Decimal>();
    }
}

} // namespace kiv::fiscal::nfse
