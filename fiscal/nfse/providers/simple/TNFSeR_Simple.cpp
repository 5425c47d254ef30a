#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/simple/TNFSeSimple.h"

namespace kiv::fiscal::nfse {

QString TNFSeR_Simple::SemMarcas(QString s) const
{
    if (!FpQuebradeLinha.isEmpty())
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

bool TNFSeR_Simple::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root's name: the service's note (and the RPS, which has the same root) is a "Nota".
    tpXML = raiz.hasLocalName("Nota") ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return ok;
}

namespace {

// The date part alone: a time after it is not the layout's.
QDateTime soData(const QDateTime& d) { return d.isValid() ? QDateTime(d.date(), QTime(0, 0)) : QDateTime(); }

} // namespace

bool TNFSeR_Simple::LerXmlNfse(const XmlNode& no)
{
    FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(no, "sContribuinte");
    FNFSe.IdentificacaoRps.Numero = Texto(no, "iRecibo");
    FNFSe.dhRecebimento = soData(Data(no, "dDataRecibo"));
    FNFSe.Numero = Texto(no, "iNota");
    FNFSe.SeriePrestacao = Texto(no, "sSerie");
    FNFSe.DataEmissao = soData(Data(no, "dDataEmissao"));
    FNFSe.CodigoVerificacao = Texto(no, "sCodigoVerificador");
    FNFSe.SituacaoNfse = Texto(no, "sSituacao").compare(u"C", Qt::CaseInsensitive) == 0 ? TStatusNFSe::snCancelado
                                                                                        : TStatusNFSe::snNormal;
    FNFSe.Competencia = FNFSe.DataEmissao;
    TValores& v = FNFSe.Servico.Valores;
    v.ValorServicos = Dec(no, "nValorTotal");
    v.ValorIss = Dec(no, "nValorIss");
    v.BaseCalculo = Dec(no, "nValorBaseCalculo");
    v.ValorLiquidoNfse = v.ValorServicos;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    if (const XmlNode t = Filho(no, "tTomador"))
        LerTomador(t);
    v.AliquotaIr = Dec(no, "nIrAliquota");
    v.ValorIr = Dec(no, "nIrValor");
    v.ValorPis = Dec(no, "nPisPasep");
    v.ValorCofins = Dec(no, "nCofins");
    v.ValorInss = Dec(no, "nInss");
    v.ValorCsll = Dec(no, "nCsll");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    LerItens(no);
    QString obs;
    for (int n = 1; n <= 10; ++n)
        obs += Texto(no, QStringLiteral("sObservacao%1").arg(n).toLatin1().constData());
    FNFSe.OutrasInformacoes = SemMarcas(obs);
    LerCampoLink();
    return true;
}

void TNFSeR_Simple::LerTomador(const XmlNode& t)
{
    TDadosTomador& d = FNFSe.Tomador;
    d.IdentificacaoTomador.CpfCnpj = Texto(t, "sCPFTomador");
    d.RazaoSocial = Texto(t, "sNomeTomador");
    d.Endereco.xMunicipio = Texto(t, "sCidadeTomador");
    d.Endereco.Endereco = Texto(t, "sEnderecoTomador");
    d.Endereco.UF = Texto(t, "sUfTomador");
    d.Contato.Email = Texto(t, "sEmailTomador");
    d.TomadorExterior = Texto(t, "sTipoTomador") == u"E" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
}

void TNFSeR_Simple::LerItens(const XmlNode& no)
{
    if (const XmlNode itens = Filho(no, "tItens"))
        LerListaItens(itens);
}

void TNFSeR_Simple::LerListaItens(const XmlNode& itens)
{
    TDadosServico& s = FNFSe.Servico;
    for (const XmlNode& e : itens.childElements(QStringLiteral("Itens"))) {
        TItemServicoCollectionItem& i = s.ItemServico.New();
        i.ItemListaServico = NormatizarItemListaServico(Texto(e, "iServico"));
        i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
        i.ValorUnitario = Dec(e, "nValorServico");
        i.Descricao = SemMarcas(Texto(e, "sDescricao"));
        i.Aliquota = Dec(e, "nAliquota");
        i.ValorISS = Dec(e, "nValorIss");
        i.ValorTotal = Dec(e, "nValorTotal");
        // An item without a unit value counts as one of its total.
        i.Quantidade = i.ValorUnitario.isZero() ? Decimal::parse(u"1") : i.ValorTotal / i.ValorUnitario;
        s.CodigoCnae = Texto(e, "sCNAE");
    }
}

} // namespace kiv::fiscal::nfse
