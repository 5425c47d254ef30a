// What the vendors whose 2.04 generation follows one pattern share (TaxTecnologia, VersaTecnologia):
// the ns1 call on the municipality's namespace and action base, the responsible party of the
// withholding in two codes, the Servico group in its 2.04 order with IdentifNaoExigibilidade, the
// IBS/CBS group of the DPS when the town asks for it and the note has such data, and the cancellation
// request with a bare InfPedidoCancelamento and the component's municipality.
#pragma once

#include "fiscal/nfse/CodigosProvedor.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "platform/text/Numbers.h"

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

// "ns1" bound on the envelope to the municipality's service namespace; the action its base and the
// operation, with nothing between.
[[nodiscard]] inline FormaChamada FormaNs1DaTabela(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ns1");
    f.uri = DoAmbiente(p, &TWebserviceInfo::NameSpace);
    f.acao = DoAmbiente(p, &TWebserviceInfo::SoapAction);
    return f;
}

// The ns1 client class `Classe`, cleaning its replies as the table's `cliente` does.
#define KIV_NFSE_CLIENTE_NS1(Classe, cliente)                                                                 \
    class Classe : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {                       \
    public:                                                                                                    \
        Classe(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)                            \
            : TZUDaNFSeXWebserviceAbrasf2Limpo(cliente, FormaNs1DaTabela(*o->Provider()), kOperacoesAbrasf2, o, m, \
                                               url, metodo)                                                    \
        {                                                                                                      \
        }                                                                                                      \
    };

// "1" the taker, "2" the provider; an unknown code is no party (never the taker by default).
inline constexpr detail::Linha<TnfseResponsavelRetencao> kRetencaoEscrita[] = {
    {TnfseResponsavelRetencao::rtTomador, "1", "1 - Tomador"},
    {TnfseResponsavelRetencao::rtPrestador, "2", "2 - Prestador"},
};
inline constexpr detail::Linha<TnfseResponsavelRetencao> kRetencaoLeitura[] = {
    {TnfseResponsavelRetencao::rtNenhum, ""},
    {TnfseResponsavelRetencao::rtTomador, "1"},
    {TnfseResponsavelRetencao::rtPrestador, "2"},
};
inline void RetencaoTomadorPrestador(CodigosProvedor& c)
{
    c.ResponsavelRetencao = {kRetencaoEscrita, kRetencaoLeitura, kRetencaoEscrita, {}};
}

// Whether the note carries IBS/CBS data of the DPS.
[[nodiscard]] inline bool TemIBSCBS(const TIBSCBSDPS& g)
{
    return !g.dest.xNome.isEmpty() || !g.imovel.cCIB.isEmpty() || !g.imovel.ender.CEP.isEmpty()
           || !g.imovel.ender.endExt.cEndPost.isEmpty() || g.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum;
}

template <class Base>
class TNFSeW_Servico204 : public Base {
public:
    using Base::Base;

    void Configuracao() override
    {
        Base::Configuracao();
        this->TagTomador = QStringLiteral("TomadorServico");
        this->GerarTagNifTomador = this->GerarTagEnderecoExterior = true;
        this->NrOcorrNumProcesso = 0;
        this->NrOcorrValTotTrib = 1;
        this->NrOcorrCodigoPaisServico = -1;
        this->DivAliq100 = false;
        this->FormatoAliq = TZUDaTipoCampo::tcDe4;
    }

    XmlNode GerarInfDeclaracaoPrestacaoServico() override
    {
        XmlNode r = Base::GerarInfDeclaracaoPrestacaoServico();
        if (r && TemParametro(this->FpAOwner, "GerarGrupoIBSCBS") && TemIBSCBS(this->FNFSe.IBSCBS))
            this->Anexar(r, this->GerarIBSCBSDPS(this->FNFSe.IBSCBS));
        return r;
    }

    // The base's elements in the 2.04 order: CodigoNbs before the description, no national code, and
    // IdentifNaoExigibilidade after ExigibilidadeISS.
    XmlNode GerarServico() override
    {
        XmlNode base = Base::GerarServico();
        if (!base || !this->GerarTagServicos)
            return base;
        static const char* const kOrdem[] = {"Valores", "IssRetido", "ResponsavelRetencao", "ItemListaServico",
                                             "CodigoCnae", "CodigoTributacaoMunicipio", "CodigoNbs", "Discriminacao",
                                             "CodigoMunicipio", "CodigoPais", "ExigibilidadeISS", "*",
                                             "OutrasInformacoes", "MunicipioIncidencia", "NumeroProcesso", "InfAdicional"};
        XmlNode r = this->Grupo(QStringLiteral("Servico"));
        QList<XmlNode> filhos = base.childElements();
        const auto mover = [&](const QString& nome) {
            for (qsizetype i = 0; i < filhos.size(); ++i)
                if (filhos[i].localName() == nome) {
                    xmlUnlinkNode(filhos[i].raw());
                    r.appendChild(filhos.takeAt(i));
                    return;
                }
        };
        for (const char* nome : kOrdem) {
            if (*nome != '*') {
                mover(QString::fromLatin1(nome));
                continue;
            }
            this->Campo(r, TZUDaTipoCampo::tcInt, QStringLiteral("IdentifNaoExigibilidade"), 1, 4, 1,
                        platform::intOrZero(this->FNFSe.Servico.IdentifNaoExigibilidade),
                        QStringLiteral("Indicador da não Exigibilidade do ISS"));
        }
        for (XmlNode& f : filhos)
            if (f.localName() != u"CodigoServicoNacional") {
                xmlUnlinkNode(f.raw());
                r.appendChild(f);
            }
        return r;
    }
};

// The cancellation request with no attribute on InfPedidoCancelamento (or only the identifier, with
// `comId`) and the component's municipality code.
[[nodiscard]] inline QString CancelamentoSemAtributos(const TInfCancelamento& c, const TNFSeParamsResponse& Params,
                                                      const TEmitenteConfNFSe& e, int municipio, bool comId)
{
    using E = soap::Elemento;
    const QString& p = Params.Prefixo;
    const QString& q = Params.Prefixo2;
    QList<E> ident{E::Com(q + QStringLiteral("Numero"), c.NumeroNFSe), Trecho(Params.Serie)};
    ident << CpfCnpjEInscricao(e.CNPJ, e.InscMun, q) << E::Com(q + QStringLiteral("CodigoMunicipio"), QString::number(municipio))
          << Trecho(Params.CodigoVerificacao);
    const E inf = ElementoCom(q + QStringLiteral("InfPedidoCancelamento"), comId ? Params.IdAttr : QString(),
                              {E::Grupo(q + QStringLiteral("IdentificacaoNfse"), ident),
                               E::Com(q + QStringLiteral("CodigoCancelamento"), c.CodCancelamento), Trecho(Params.Motivo)});
    return soap::Montar(
        ElementoCom(p + QStringLiteral("CancelarNfseEnvio"), Params.NameSpace, {E::Grupo(q + QStringLiteral("Pedido"), {inf})}));
}

} // namespace kiv::fiscal::nfse
