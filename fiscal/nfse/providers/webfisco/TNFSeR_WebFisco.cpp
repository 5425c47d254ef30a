#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/webfisco/TNFSeWebFisco.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

QDateTime diaMesAno(const QString& s) { return QDateTime(QDate::fromString(s.trimmed(), QStringLiteral("dd/MM/yyyy")), QTime(0, 0)); }

// "yyyy-mm-dd" or "yyyy/mm/dd", with or without its time; anything else is no date.
QDateTime anoMesDia(const QString& data, const QString& hora = {})
{
    QString d = data.trimmed();
    d.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QDate dia = QDate::fromString(d.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!dia.isValid())
        return {};
    const QTime t = hora.trimmed().isEmpty() ? QTime(0, 0) : QTime::fromString(hora.trimmed(), Qt::ISODate);
    return QDateTime(dia, t.isValid() ? t : QTime(0, 0));
}

} // namespace

// The kind by the root's name: "EnvNfe" is the RPS, any other the NFS-e of a query.
bool TNFSeR_WebFisco::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    tpXML = raiz.hasLocalName("EnvNfe") ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    FDocument.reset();
    return ok;
}

bool TNFSeR_WebFisco::LerXmlNfse(const XmlNode& no)
{
    TNFSe& n = FNFSe;
    n.Numero = Texto(no, "nfenumero");
    n.DataEmissao = anoMesDia(Texto(no, "nfedata"), Texto(no, "nfehora"));
    n.CodigoVerificacao = Texto(no, "nfeautenticacao");
    n.SituacaoNfse = Texto(no, "nfestatus").toUpper() == u"SIM" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    n.InfID.ID = Texto(no, "nfecontrole");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(no, "emitentecnpj");
    n.IdentificacaoRps.Numero = Texto(no, "nfenumerorps");
    // The parser has already read "&amp;" as "&".
    n.Link = Texto(no, "nfelink");
    n.MotivoCancelamento = Texto(no, "nfeobservacoes");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(no, "destinatariorsocial");
    t.IdentificacaoTomador.CpfCnpj = Texto(no, "destinatariocnpj");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(no, "destinatarioinscest");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(no, "destinatarioinscmun");
    t.Endereco.Endereco = Texto(no, "destinatarioendereco");
    t.Endereco.Numero = Texto(no, "destinatarionumero");
    t.Endereco.Complemento = Texto(no, "destinatariocomplemento");
    t.Endereco.Bairro = Texto(no, "destinatariobairro");
    t.Endereco.xMunicipio = Texto(no, "destinatariocidade");
    t.Endereco.UF = Texto(no, "destinatarioestado");
    t.Endereco.CEP = Texto(no, "destinatariocep");
    n.CondicaoPagamento.Parcelas.Clear();
    for (int i = 1;; ++i) {
        const QByteArray k = QByteArray::number(i);
        const QByteArray nome = "nfenumfatura" + k, data = "nfedatfatura" + k, valor = "nfevalfatura" + k;
        const QString parcela = Texto(no, nome.constData());
        if (parcela.isEmpty())
            break;
        TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
        p.Parcela = parcela;
        p.DataVencimento = anoMesDia(Texto(no, data.constData()));
        if (!p.DataVencimento.isValid())
            p.DataVencimento = diaMesAno(Texto(no, data.constData()));
        p.Valor = Dec(no, valor.constData());
    }
    TValores& v = n.Servico.Valores;
    v.ValorServicos = Dec(no, "nfevalor");
    if (v.ValorServicos.isZero())
        v.ValorServicos = Dec(no, "nfevaltributavel");
    v.ValorLiquidoNfse = v.ValorServicos;
    v.ValorIss = Dec(no, "nfevaliss");
    v.ValorIssRetido = Dec(no, "nfevalissretido");
    v.DescontoIncondicionado = Dec(no, "nfevaldescincondicional");
    v.DescontoCondicionado = Dec(no, "nfevaldescoutros");
    v.AliquotaPis = Dec(no, "nfealiqpis");
    v.ValorPis = Dec(no, "nfevalpis");
    v.AliquotaCofins = Dec(no, "nfealiqcofins");
    v.ValorCofins = Dec(no, "nfevalcofins");
    v.AliquotaCsll = Dec(no, "nfealiqcsll");
    v.ValorCsll = Dec(no, "nfevalcsll");
    v.AliquotaInss = Dec(no, "nfealiqinss");
    v.ValorInss = Dec(no, "nfevalinss");
    v.AliquotaIr = Dec(no, "nfealiqirrf");
    v.ValorIr = Dec(no, "nfevalirrf");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    const QString descricao = Texto(no, "nfedescricaoservicos");
    if (!descricao.isEmpty()) {
        n.Servico.ItemServico.Clear();
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = FpQuebradeLinha.isEmpty() ? descricao : QString(descricao).replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    }
    return true;
}

bool TNFSeR_WebFisco::LerXmlRps(const XmlNode& no)
{
    TNFSe& n = FNFSe;
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(no, "usr");
    n.Prestador.ValorReceitaBruta = Dec(no, "ssrecbr");
    n.Prestador.DataInicioAtividade = diaMesAno(Texto(no, "ssdtini"));
    n.IdentificacaoRps.Numero = Texto(no, "ctr");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(no, "cnpjcpfnifnome");
    t.IdentificacaoTomador.CpfCnpj = Texto(no, "cnpjcpfnif");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(no, "ie");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(no, "im");
    t.Endereco.Endereco = Texto(no, "lgr");
    t.Endereco.Numero = Texto(no, "num");
    t.Endereco.Complemento = Texto(no, "cpl");
    t.Endereco.Bairro = Texto(no, "bai");
    t.Endereco.xMunicipio = Texto(no, "cid");
    t.Endereco.UF = Texto(no, "est");
    t.Endereco.CEP = Texto(no, "cep");
    t.Contato.Telefone = Texto(no, "fon");
    if (t.Contato.Telefone.isEmpty())
        t.Contato.Telefone = Texto(no, "fone");
    t.Contato.Email = Texto(no, "mail");
    n.DataEmissao = diaMesAno(Texto(no, "dataemissao"));
    TDadosServico& s = n.Servico;
    TValores& v = s.Valores;
    s.CodigoNBS = Texto(no, "codnbs");
    s.cClassTrib = Texto(no, "clatribscbs");
    bool ok = false;
    if (const QString cst = Texto(no, "sittribpiscofins"); !cst.isEmpty())
        v.CSTPis = StrToNFSeCSTPis(ok, cst);
    if (const QString ret = Texto(no, "tipretpiscofins"); !ret.isEmpty())
        v.tpRetPisCofins = StrTotpRetPisCofins(ok, ret);
    v.tribFed.vBCPCP = Dec(no, "binss");
    v.tribFed.vBCPIRRF = Dec(no, "birrf");
    v.tribFed.vBCCSLL = Dec(no, "bcsll");
    v.AliquotaIr = Dec(no, "airrf");
    v.AliquotaCsll = Dec(no, "acsll");
    v.AliquotaInss = Dec(no, "ainss");
    TDadosConstrucaoCivil& o = n.ConstrucaoCivil;
    o.infobrasopcao = platform::intOrZero(Texto(no, "infobrasopcao"));
    o.CodigoObra = Texto(no, "infobrascodobra");
    o.inscImobFisc = Texto(no, "infobrasim");
    o.Cib = platform::intOrZero(Texto(no, "ccib"));
    o.Endereco.CEP = Texto(no, "infobrascep");
    o.Endereco.CodigoMunicipio = Texto(no, "infobrasmunicipio");
    o.Endereco.UF = Texto(no, "infobrasufproviciaregiao");
    o.Endereco.Endereco = Texto(no, "infobraslogradouro");
    o.Endereco.Numero = Texto(no, "infobrasnumero");
    o.Endereco.Complemento = Texto(no, "infobrascomplemento");
    o.Endereco.Bairro = Texto(no, "infobrasbairro");
    TEvento& e = s.Evento;
    e.infoatividadeeventoopcao = platform::intOrZero(Texto(no, "infoatividadeeventoopcao"));
    if (const QString d = Texto(no, "infoatividadeeventodatainicial"); !d.isEmpty())
        e.dtIni = diaMesAno(d);
    if (const QString d = Texto(no, "infoatividadeeventodatafinal"); !d.isEmpty())
        e.dtFim = diaMesAno(d);
    e.xNome = Texto(no, "infoatividadeeventodescricao");
    e.idAtvEvt = Texto(no, "infoatividadeeventoidentificacao");
    e.Endereco.CEP = Texto(no, "infoatividadeeventocep");
    e.Endereco.CodigoMunicipio = Texto(no, "infoatividadeeventomunicipio");
    e.Endereco.UF = Texto(no, "infoatividadeeventoufregiaoestado");
    e.Endereco.Endereco = Texto(no, "infoatividadeeventologradouro");
    e.Endereco.Numero = Texto(no, "infoatividadeeventonumero");
    e.Endereco.Complemento = Texto(no, "infoatividadeeventocomplemento");
    e.Endereco.Bairro = Texto(no, "infoatividadeeventobairro");
    TComExterior& c = s.comExt;
    c.mdPrestacao = static_cast<TmdPrestacao>(platform::intOrZero(Texto(no, "infocomextmodoprest")));
    c.vincPrest = static_cast<TvincPrest>(platform::intOrZero(Texto(no, "infocomextvinculo")));
    c.tpMoeda = platform::intOrZero(Texto(no, "infocomextmoeda_codigo"));
    c.mecAFComexP = static_cast<TmecAFComexP>(platform::intOrZero(Texto(no, "infocomextmecprest")));
    c.mecAFComexT = static_cast<TmecAFComexT>(platform::intOrZero(Texto(no, "infocomextmectomador")));
    c.movTempBens = static_cast<TMovTempBens>(platform::intOrZero(Texto(no, "vincopemovtempbens")));
    c.mdic = platform::intOrZero(Texto(no, "compartdpsmdic"));
    c.vServMoeda = Dec(no, "infocomextvlrmoeda");
    c.nDI = Texto(no, "didsidadri");
    c.nRE = Texto(no, "reaverb");
    s.CodigoMunicipio = Texto(no, "loc");
    s.ItemListaServico = Texto(no, "iteser1");
    if (!s.ItemListaServico.isEmpty())
        s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    v.IssRetido = Texto(no, "impret") == u"SIM" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
    v.ValorServicos = Dec(no, "val");
    v.ValorIss = Dec(no, "iss");
    v.ValorIssRetido = Dec(no, "issret");
    v.ValorLiquidoNfse = Dec(no, "liqpag");
    v.DescontoIncondicionado = Dec(no, "desci");
    v.DescontoCondicionado = Dec(no, "desco");
    v.AliquotaPis = Dec(no, "apis");
    v.ValorPis = Dec(no, "pis");
    v.AliquotaCofins = Dec(no, "acofins");
    v.ValorCofins = Dec(no, "cofins");
    v.ValorInss = Dec(no, "inss");
    v.Aliquota = Dec(no, "alqser1");
    v.totalAproxTrib = Dec(no, "impfederal") + Dec(no, "impestadual") + Dec(no, "impmunicipal");
    n.OptanteSimplesNacional = Texto(no, "ssusr").toUpper() == u"SIM" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    v.AliquotaDeducoes = Dec(no, "per2");
    s.xPais = Texto(no, "paisloc");
    t.Endereco.xPais = Texto(no, "pais");
    if (const QString epr = Texto(no, "epr"); !epr.isEmpty())
        t.Endereco.UF = epr;
    s.ItemServico.Clear();
    for (int i = 1;; ++i) {
        const QByteArray k = QByteArray::number(i);
        const QByteArray item = "item" + k, aliq = "aliq" + k, val = "val" + k;
        const QString codigo = Texto(no, item.constData());
        if (codigo.isEmpty())
            break;
        TItemServicoCollectionItem& it = s.ItemServico.New();
        it.ItemListaServico = codigo;
        it.Aliquota = Dec(no, aliq.constData());
        it.ValorUnitario = Dec(no, val.constData());
        if (i == 1) {
            const QString txt = Texto(no, "txt");
            it.Descricao = FpQuebradeLinha.isEmpty() ? txt : QString(txt).replace(FpQuebradeLinha, QStringLiteral("\r\n"));
        }
    }
    return true;
}

} // namespace kiv::fiscal::nfse
