#include "fiscal/nfse/providers/finteliss/TZUDaNFSeProviderfintelISS.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include <array>

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The vendor's own calls (2.00 and 2.02): the reply lies escaped in the operation's result.
#define KIV_FINTEL(op, nome, resposta) {O::op, nome, nome, {nome "Result", resposta}}
constexpr LinhaOperacaoWS kOperacoes200[] = {
    KIV_FINTEL(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_FINTEL(RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    KIV_FINTEL(GerarNFSe, "GerarNfse", "GerarNfseResposta"),
    KIV_FINTEL(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_FINTEL(ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"),
    KIV_FINTEL(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_FINTEL(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"),
    KIV_FINTEL(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"),
    KIV_FINTEL(Cancelar, "CancelarNfse", "CancelarNfseResposta"),
    KIV_FINTEL(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
};
#undef KIV_FINTEL

// 2.04: the same operations in the ABRASF form, the reply in "outputXML" (the batch's under its own name).
constexpr std::array<LinhaOperacaoWS, std::size(kOperacoes200)> operacoes204()
{
    std::array<LinhaOperacaoWS, std::size(kOperacoes200)> r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = kOperacoes200[i];
        r[i].resposta = {"outputXML", kOperacoes200[i].resposta[1]};
        if (r[i].operacao == O::Recepcionar)
            r[i].resposta[1] = "RecepcionarLoteRpsResposta";
    }
    return r;
}
constexpr auto kOperacoes204 = operacoes204();

FormaChamada forma(TZUDaNFSeX* o, bool propria)
{
    FormaChamada f;
    f.prefixo = propria ? QStringLiteral("web") : QStringLiteral("nfse");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    f.acao = f.uri + QLatin1Char('/');
    if (propria) {
        f.tagCabecalho = QStringLiteral("web:cabecalho");
        f.tagDados = QStringLiteral("web:xml");
        for (const LinhaOperacaoWS& l : kOperacoes200)
            f.documentoInterno << QString::fromLatin1(l.resposta[0]);
    }
    return f;
}

} // namespace

class TZUDaNFSeXWebservicefintelISS200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebservicefintelISS200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o, true), kOperacoes200, o, m, url, metodo)
    {
    }
};

class TZUDaNFSeXWebservicefintelISS204 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebservicefintelISS204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o, false), kOperacoes204, o, m, url, metodo)
    {
    }
};

// ---- writers ------------------------------------------------------------------------------------

class TNFSeW_fintelISS200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrAliquota = NrOcorrCodigoPaisServico = 1;
        NrOcorrDataPagamento = 0;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    }
    XmlNode GerarInfDeclaracaoPrestacaoServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
        if (TemIBSCBS())
            r.appendChild(GerarIBSCBSDPS(FNFSe.IBSCBS));
        return r;
    }
};

// One "Servico" per service item, the note's codes in each, and the note's values at the end.
class TNFSeW_fintelISS202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using W = TNFSeW_fintelISS202;
    using T = TZUDaTipoCampo;

    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrAliquota = NrOcorrCodigoPaisServico = 1;
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
        NrOcorrOutrasInformacoes = 0;
        FormatoEmissao = FormatoCompetencia = T::tcDatHor;
        TagTomador = QStringLiteral("TomadorServico");
        GerarIDDeclaracao = false;
        GerarIDRps = true;
    }
    void DefinirIDRps() override
    {
        FNFSe.InfID.ID = QStringLiteral("rps") + FNFSe.IdentificacaoRps.Numero + FNFSe.IdentificacaoRps.Serie;
    }
    XmlNode GerarServico() override { return {}; }
    XmlNode GerarListaServicos() override
    {
        XmlNode r = Grupo(QStringLiteral("ListaServicos"));
        for (int i = 0; i < FNFSe.Servico.ItemServico.Count(); ++i)
            r.appendChild(GerarItem(i));
        return r;
    }
    XmlNode GerarValoresServico() override
    {
        const TValores& v = FNFSe.Servico.Valores;
        XmlNode r = Grupo(QStringLiteral("ValoresServico"));
        const std::pair<const char*, const Decimal*> campos[] = {
            {"ValorPis", &v.ValorPis},   {"ValorCofins", &v.ValorCofins}, {"ValorInss", &v.ValorInss},
            {"ValorIr", &v.ValorIr},     {"ValorCsll", &v.ValorCsll},     {"ValorIss", &v.ValorIss},
            {"ValorLiquidoNfse", &v.ValorLiquidoNfse}, {"ValorServicos", &v.ValorServicos},
        };
        for (const auto& [tag, valor] : campos)
            Campo(r, T::tcDe2, QString::fromLatin1(tag), 1, 15, 1, rps::qv(*valor));
        return r;
    }

private:
    XmlNode GerarItem(int i)
    {
        const TItemServicoCollectionItem& item = FNFSe.Servico.ItemServico[i];
        XmlNode s = Grupo(QStringLiteral("Servico"));
        XmlNode v = Grupo(QStringLiteral("Valores"));
        Campo(v, T::tcDe2, QStringLiteral("ValorServicos"), 1, 15, 1, rps::qv(item.ValorTotal));
        Campo(v, T::tcDe2, QStringLiteral("ValorDeducoes"), 1, 15, 1, rps::qv(item.ValorDeducoes));
        Campo(v, T::tcDe2, QStringLiteral("ValorIss"), 1, 15, 1, rps::qv(item.ValorISS));
        Campo(v, FormatoAliq, QStringLiteral("Aliquota"), 1, 5, 1, rps::qv(item.Aliquota));
        Campo(v, T::tcDe2, QStringLiteral("BaseCalculo"), 1, 15, 1, rps::qv(item.BaseCalculo));
        s.appendChild(v);
        const TNFSe& n = FNFSe;
        Campo(s, T::tcStr, QStringLiteral("IssRetido"), 1, 1, NrOcorrIssRetido,
              rps::qv(Provider().SituacaoTributariaToStr(n.Servico.Valores.IssRetido)));
        Campo(s, T::tcStr, QStringLiteral("ItemListaServico"), 1, 5, NrOcorrItemListaServico,
              rps::qv(n.Servico.ItemListaServico));
        Campo(s, T::tcStr, QStringLiteral("CodigoCnae"), 1, 7, NrOcorrCodigoCNAE, rps::qv(rps::Digitos(n.Servico.CodigoCnae)));
        Campo(s, T::tcStr, QStringLiteral("CodigoTributacaoMunicipio"), 1, 20, NrOcorrCodTribMun_1,
              rps::qv(n.Servico.CodigoTributacaoMunicipio));
        Campo(s, T::tcStr, QStringLiteral("Discriminacao"), 1, 2000, NrOcorrDiscriminacao_1,
              rps::qv(TextoMarcado(item.Descricao)));
        Campo(s, T::tcStr, QStringLiteral("CodigoMunicipio"), 1, 7, 1, rps::qv(rps::Digitos(n.Servico.CodigoMunicipio)));
        Campo(s, T::tcInt, QStringLiteral("CodigoPais"), 4, 4, NrOcorrCodigoPaisServico, rps::qv(n.Servico.CodigoPais));
        Anexar(s, AddNode(T::tcInt, QStringLiteral("#1"), QStringLiteral("ExigibilidadeISS"), qint16(NrMinExigISS),
                          qint16(NrMaxExigISS), qint16(NrOcorrExigibilidadeISS),
                          rps::qv(Provider().ExigibilidadeISSToStr(n.Servico.ExigibilidadeISS).toInt()), {}));
        Campo(s, T::tcInt, QStringLiteral("MunicipioIncidencia"), 7, 7, NrOcorrMunIncid, rps::qv(n.Servico.MunicipioIncidencia));
        Campo(s, T::tcStr, QStringLiteral("NumeroProcesso"), 1, 30, NrOcorrNumProcesso, rps::qv(n.Servico.NumeroProcesso));
        return s;
    }
};

class TNFSeW_fintelISS204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = TZUDaTipoCampo::tcDat;
        TagTomador = QStringLiteral("TomadorServico");
        GerarIDDeclaracao = true;
        GerarIDRps = false;
    }
};

// The items of an INI note are the base reader's (one per "Itens" section, read once).
class TNFSeR_fintelISS : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// ---- providers ----------------------------------------------------------------------------------

void TZUDaNFSeProviderfintelISS200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    SetXmlNameSpace(QStringLiteral("http://www.abrasf.org.br/nfse.xsd"));
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    SetSchema(QStringLiteral("nfseV202.xsd"));
}

// Each town's schemas in a folder of its own, named by its IBGE code.
QString TZUDaNFSeProviderfintelISS200::GetSchemaPath()
{
    const QString codigo = FConfigGeral.CodIBGE.trimmed();
    const QString base = TZUDaNFSeProviderABRASFv2::GetSchemaPath();
    return codigo.isEmpty() ? base : base + codigo + QLatin1Char('/');
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderfintelISS200::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_fintelISS200>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderfintelISS200::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_fintelISS>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderfintelISS200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebservicefintelISS200>(*this, AMetodo);
}

void TZUDaNFSeProviderfintelISS202::Configuracao()
{
    TZUDaNFSeProviderfintelISS200::Configuracao();
    FConfigAssinar.Rps = false;
    FConfigWebServices.AtribVerLote.clear();
    const QString ns = FConfigWebServices.Producao.XMLNameSpace.trimmed();
    SetXmlNameSpace(ns);
    FConfigMsgDados.XmlRps.xmlns = ns;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho(ns);
    FConfigGeral.DetalharServico = true;
    FConfigGeral.Particularidades.PermiteMaisDeUmServico = true;
    FConfigGeral.Particularidades.PermiteTagOutrasInformacoes = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderfintelISS202::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_fintelISS202>(ANFSe, *this);
}

void TZUDaNFSeProviderfintelISS204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    SetXmlNameSpace(QStringLiteral("http://www.abrasf.org.br/nfse.xsd"));
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    SetSchema(QStringLiteral("nfseV204.xsd"));
    FConfigGeral.DetalharServico = true;
    FConfigGeral.Particularidades.PermiteMaisDeUmServico = true;
    FConfigGeral.Particularidades.PermiteTagOutrasInformacoes = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderfintelISS204::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_fintelISS204>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderfintelISS204::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_fintelISS>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderfintelISS204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebservicefintelISS204>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
