#include "fiscal/nfse/providers/simpliss/TZUDaNFSeProviderSimplISS.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using O = OperacaoWS;
using T = TZUDaTipoCampo;
using platform::xml::XmlNode;

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

using R = TnfseRegimeEspecialTributacao;
constexpr detail::Linha<R> kRegimes[] = {
    {R::retNenhum, "", ""},
    {R::retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
    {R::retEstimativa, "2", "2 - Estimativa"},
    {R::retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {R::retCooperativa, "4", "4 - Cooperativa"},
    {R::retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
    {R::retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {R::retTribFaturamentoVariavel, "7", "7 - Tributação por Faturamento (Variável)"},
    {R::retFixo, "8", "8 - Fixo"},
    {R::retIsencao, "9", "9 - Isenção"},
    {R::retImune, "10", "10 - Imune"},
    {R::retExigibSuspensaJudicial, "11", "11 - Exigibilidade suspensa por decisão judicial"},
    {R::retExigibSuspensaAdm, "12", "12 - Exigibilidade suspensa por procedimento administrativo"},
};

void RegimesSimplISS(CodigosProvedor& c) { c.RegimeEspecialTributacao = {kRegimes, kRegimes, kRegimes, {}}; }

// ---- version 1 ----

// The reply element in "<op>Result" (the result itself taken when it holds the reply's children).
#define KIV_SIMPLISS(op, nome, resposta) {O::op, nome, nome, {nome "Result", resposta}},
constexpr LinhaOperacaoWS kOperacoes100[] = {KIV_NFSE_OPERACOES_ABRASF1(KIV_SIMPLISS)};
#undef KIV_SIMPLISS

// "sis:<op>" holding the request under "sis:" + its document element (its "nfse:" content unchanged) and the
// issuer's login in "sis:pParam"; no header. The three namespaces are declared on the operation's element.
class TZUDaNFSeXWebserviceSimplISS : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSimplISS(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes100, o, m, url, metodo), FComponente(*o)
    {
        for (const LinhaOperacaoWS& l : kOperacoes100)
            DocumentoInterno << QString::fromLatin1(l.resposta[0]);
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        const TEmitenteConfNFSe& e = FComponente.Configuracoes().Geral().Emitente;
        // without the login the service refuses every call: none is sent
        for (const auto& [valor, nome] : {std::pair{e.WSUser, "WSUser"}, std::pair{e.WSSenha, "WSSenha"}})
            if (valor.trimmed().isEmpty())
                throw ZADOdUVuDuriduvor(QStringLiteral("O provedor SimplISS necessita que a propriedade: "
                                                       "Configuracoes.Geral.Emitente.%1 seja informada.")
                                            .arg(QString::fromLatin1(nome)));
        const XmlDocument doc = XmlDocument::parse(AMSG);
        const E pedido = E::Grupo(QStringLiteral("sis:") + doc.root().localName(), {Trecho(arvore::ConteudoDaRaiz(AMSG))});
        const E login = E::Grupo(QStringLiteral("sis:pParam"), {E::Com(QStringLiteral("sis1:P1"), e.WSUser.trimmed()),
                                                                E::Com(QStringLiteral("sis1:P2"), e.WSSenha.trimmed())});
        return soap::Montar(E::Grupo(QStringLiteral("sis:") + QString::fromLatin1(l.elemento), {pedido, login},
                                     {Declaracao(QStringLiteral("sis"), s(TZUDaNFSeProviderSimplISS::kServico)),
                                      Declaracao(QStringLiteral("sis1"), s(TZUDaNFSeProviderSimplISS::kContrato)),
                                      Declaracao(QStringLiteral("nfse"), s(TZUDaNFSeProviderSimplISS::kSchema))}));
    }
    QString Acao(const LinhaOperacaoWS& l) override
    {
        return s(TZUDaNFSeProviderSimplISS::kServico) + QStringLiteral("/INfseService/") + QString::fromLatin1(l.acao);
    }

private:
    TZUDaNFSeX& FComponente;
};

class TNFSeW_SimplISS : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
        NrOcorrOutrasInformacoes = NrOcorrInscEstTomador = 0;
        setPrefixoPadrao(QStringLiteral("nfse"));
    }

protected:
    // One ItensServico group per item of the RPS: description, quantity and unit value.
    QList<XmlNode> GerarItensServico() override
    {
        QList<XmlNode> r;
        const auto& itens = FNFSe.Servico.ItemServico;
        if (itens.Count() > 999)
            AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("ItensServico"), QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 999"), {});
        for (int i = 0; i < itens.Count(); ++i) {
            const TItemServicoCollectionItem& it = itens[i];
            XmlNode g = Grupo(QStringLiteral("ItensServico"));
            Campo(g, T::tcStr, QStringLiteral("Descricao"), 1, 100, 1, it.Descricao, QStringLiteral("Descrição do serviço"));
            Campo(g, T::tcDe2, QStringLiteral("Quantidade"), 1, 15, 1, rps::qv(it.Quantidade), QStringLiteral("Quantidade"));
            Campo(g, T::tcDe2, QStringLiteral("ValorUnitario"), 1, 15, 1, rps::qv(it.ValorUnitario), QStringLiteral("Valor Unitário"));
            r << g;
        }
        return r;
    }
};

class TNFSeR_SimplISS : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

protected:
    // The items of an INI form ("Itens001" …): only description, quantity and unit value.
    void LerINIItens(const platform::IniFile& Ini) override
    {
        for (int n = 1;; ++n) {
            const QString secao = QStringLiteral("Itens%1").arg(n, 3, 10, QLatin1Char('0'));
            if (!Ini.sectionExists(secao))
                return;
            TItemServicoCollectionItem& it = FNFSe.Servico.ItemServico.New();
            QString d = Ini.readString(secao, u"Descricao");
            d.replace(QLatin1String("\r\n"), FpQuebradeLinha).replace(QLatin1Char('\n'), FpQuebradeLinha);
            it.Descricao = d;
            it.Quantidade = ini::DecimalTolerante(Ini.readString(secao, u"Quantidade"));
            it.ValorUnitario = ini::DecimalTolerante(Ini.readString(secao, u"ValorUnitario"));
        }
    }
};

// ---- 2.03 ----

#define KIV_SIMPLISS203(op, nome, resposta) {O::op, nome "Request", nome, {"outputXML", resposta}}
constexpr LinhaOperacaoWS kOperacoes203[] = {
    KIV_SIMPLISS203(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_SIMPLISS203(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_SIMPLISS203(ConsultarNFSePorRps, "ConsultarNfseRps", "ConsultarNfseRpsResposta"),
    KIV_SIMPLISS203(ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"),
    KIV_SIMPLISS203(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"),
    KIV_SIMPLISS203(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"),
    KIV_SIMPLISS203(Cancelar, "CancelarNfse", "CancelarNfseResposta"),
    KIV_SIMPLISS203(GerarNFSe, "GerarNfse", "GerarNfseResposta"),
    KIV_SIMPLISS203(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
};
#undef KIV_SIMPLISS203

KIV_NFSE_CLIENTE_ABRASF2(TZUDaNFSeXWebserviceSimplISS203,
                         FormaNfse(s(kServicoAbrasf), s(kServicoAbrasf) + QStringLiteral("/INfseService/")), kOperacoes203)

class TNFSeW_SimplISS203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TemParametro(FpAOwner, "Aliquota4Casas") ? T::tcDe4 : T::tcDe2;
        NrOcorrOutrasInformacoes_2 = 0;
        NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = 1;
        NrOcorrValorCsll = NrOcorrValorIss = NrOcorrOutrasRet = NrOcorrValTotTrib = NrOcorrAliquota = 1;
        NrOcorrDescIncond = NrOcorrDescCond = NrOcorrCodigoPaisServico = 1;
        GerarIDRps = true;
    }
};

class TNFSeR_SimplISS203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

protected:
    // The service's OutrasInformacoes when the note has none of its own, its "<br>" as line breaks.
    void LerServico(const XmlNode& no) override
    {
        TNFSeR_ABRASFv2::LerServico(no);
        const XmlNode s = no.childByLocalName(QStringLiteral("Servico"));
        if (!FNFSe.OutrasInformacoes.isEmpty() || !s)
            return;
        QString t = Texto(s, "OutrasInformacoes");
        t.replace(QLatin1String("<br>"), FpQuebradeLinha);
        FNFSe.OutrasInformacoes = ComQuebras(t);
    }
};

} // namespace

void TZUDaNFSeProviderSimplISS::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("id");
    FConfigGeral.UseCertificateHTTP = false;
    FConfigGeral.DetalharServico = true;
    FConfigGeral.Autenticacao.RequerLogin = true;
    FConfigGeral.Particularidades.PermiteMaisDeUmServico = FConfigGeral.Particularidades.PermiteTagOutrasInformacoes = true;
    SetXmlNameSpace(s(kSchema));
    FConfigMsgDados.Prefixo = FConfigMsgDados.PrefixoTS = QStringLiteral("nfse");
    SetSchema(QStringLiteral("nfse_3.xsd"));
    RegimesSimplISS(FCodigos);
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSimplISS, TNFSeW_SimplISS, TNFSeR_SimplISS)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSimplISS::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSimplISS>(*this, AMetodo);
}

void TZUDaNFSeProviderSimplISS203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    FConfigGeral.QuebradeLinha = QStringLiteral("&#xD;&#xA;");
    FConfigGeral.ServicosDisponibilizados.EnviarLoteSincrono = false;
    FConfigGeral.Particularidades.PermiteTagOutrasInformacoes = true;
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigMsgDados.GerarNSLoteRps = true;
    RegimesSimplISS(FCodigos);
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSimplISS203, TNFSeW_SimplISS203, TNFSeR_SimplISS203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSimplISS203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSimplISS203>(*this, AMetodo);
}

// The cancellation's time in DataHoraCancelamento of its confirmation.
void TZUDaNFSeProviderSimplISS203::LerRetornoCancelamento(const XmlNode& ANode, TNFSeWebserviceResponse& Response)
{
    SituacaoCancelamento(ANode, Response, [&](const XmlNode& f) {
        if (!f)
            return;
        Response.DataCanc = data(f, "DataHoraCancelamento", FpFormatoDataHora);
        Response.SucessoCanc = temData(Response.DataCanc);
    });
}

} // namespace kiv::fiscal::nfse
