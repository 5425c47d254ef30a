#include "fiscal/nfse/providers/TNFSeW_ABRASF.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using W = TNFSeW_ABRASF;
using rps::Digitos;

void TNFSeW_ABRASF::Configuracao()
{
    TNFSeWClass::Configuracao();
    NrOcorrComplTomador = NrOcorrFoneTomador = NrOcorrEmailTomador = NrOcorrRazaoSocialInterm = 0;
    NrOcorrOutrasRet = NrOcorrAliquota = NrOcorrDescIncond = NrOcorrDescCond = NrOcorrValorDeducoes = 0;
    NrOcorrValorTotalRecebido = NrOcorrOutrasInformacoes = NrOcorrInformacoesComplemetares = -1;
    NrOcorrNaturezaOperacao = NrOcorrIdCidade = -1;
    NrOcorrRespRetencao = NrOcorrRegimeEspecialTributacao = NrOcorrMunIncid = 0;
    NrOcorrCodigoPaisTomador = NrOcorrInscMunTomador = 0;
    NrOcorrDDD = NrOcorrTipoTelefone = -1;
    NrOcorrSerieRPS = NrOcorrTipoRPS = NrOcorrStatus = 1;
    NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 0;
    GerarAtividadeEventoAposConstrucaoCivil = GerarAtividadeEventoAposIncentivoFiscal = false;
}

QString TNFSeW_ABRASF::TextoMarcado(const QString& s) const
{
    QString r = s;
    const QString de = const_cast<TNFSeW_ABRASF*>(this)->Opcoes().QuebraLinha;
    if (!de.isEmpty())
        r.replace(de, FpAOwner.ConfigGeral().QuebradeLinha);
    return r;
}

XmlNode TNFSeW_ABRASF::IniciarRps(bool comNamespace, bool exigir)
{
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz;
    const QString ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
    if (comNamespace && exigir && ns.trimmed().isEmpty())
        throw EZUDaException(QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));
    // An empty RPS namespace is simply not declared.
    // The root declares the default prefix: it is made with it, not named with it a second time.
    if (comNamespace && !ns.isEmpty())
        raiz = FDocument->createElement(QStringLiteral("Rps"), ns, PrefixoPadrao());
    else
        raiz = CreateElement(QStringLiteral("Rps"));
    FDocument->setRoot(raiz);
    if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum)
        GerarDiscriminacao();
    return raiz;
}

XmlNode TNFSeW_ABRASF::GerarIdentificacaoRPS()
{
    static constexpr rps::Linha<W> tabela[] = {
        {"Numero", T::tcStr, 1, 15, nullptr, 1, "#1", "Numero do RPS", KIV_VALOR(Digitos(n.IdentificacaoRps.Numero))},
        {"Serie", T::tcStr, 1, 5, &W::NrOcorrSerieRPS, 0, "#2", "Serie do RPS", KIV_VALOR(n.IdentificacaoRps.Serie)},
        {.grupo = &W::GerarTipoRps},
    };
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("IdentificacaoRps")), tabela);
}

XmlNode TNFSeW_ABRASF::GerarTipoRps()
{
    return AddNode(T::tcStr, QStringLiteral("#3"), QStringLiteral("Tipo"), 1, 1, qint16(NrOcorrTipoRPS),
                   FpAOwner.TipoRPSToStr(FNFSe.IdentificacaoRps.Tipo), QStringLiteral("Tipo do RPS"));
}

XmlNode TNFSeW_ABRASF::GerarStatus()
{
    return AddNode(T::tcStr, QStringLiteral("#9"), QStringLiteral("Status"), 1, 1, qint16(NrOcorrStatus),
                   FpAOwner.StatusRPSToStr(FNFSe.StatusRps), QStringLiteral("Indicador de Status"));
}

QList<XmlNode> TNFSeW_ABRASF::GerarDescontos()
{
    XmlNode r = CreateElement(QStringLiteral("Descontos"));
    static constexpr rps::Linha<W> tabela[] = {
        {"DescontoIncondicionado", T::tcDe2, 1, 15, &W::NrOcorrDescIncond, 0, "#27", "Valor Desconto Incondicionado",
         KIV_VALOR(n.Servico.Valores.DescontoIncondicionado)},
        {"DescontoCondicionado", T::tcDe2, 1, 15, &W::NrOcorrDescCond, 0, "#28", "Valor Desconto Condicionado",
         KIV_VALOR(n.Servico.Valores.DescontoCondicionado)},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r.childElements();
}

XmlNode TNFSeW_ABRASF::GerarRPSSubstituido()
{
    if (FNFSe.RpsSubstituido.Numero.isEmpty())
        return {};
    static constexpr rps::Linha<W> tabela[] = {
        {"Numero", T::tcStr, 1, 15, nullptr, 1, "#1", "Numero do RPS Substituido",
         KIV_VALOR(Digitos(n.RpsSubstituido.Numero))},
        {"Serie", T::tcStr, 1, 5, nullptr, 1, "#2", "Serie do RPS Substituido", KIV_VALOR(n.RpsSubstituido.Serie)},
        {"Tipo", T::tcStr, 1, 1, nullptr, 1, "#3", "Tipo do RPS Substituido",
         KIV_VALOR(w.Provider().TipoRPSToStr(n.RpsSubstituido.Tipo))},
    };
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("RpsSubstituido")), tabela);
}

XmlNode TNFSeW_ABRASF::GerarContatoTomador()
{
    const TContato& c = FNFSe.Tomador.Contato;
    if (c.Telefone.isEmpty() && c.Email.isEmpty())
        return {};
    static constexpr rps::Linha<W> tabela[] = {
        {"Telefone", T::tcStr, 1, 11, &W::NrOcorrFoneTomador, 0, "#46", "Telefone",
         KIV_VALOR(Digitos(n.Tomador.Contato.Telefone))},
        {"Ddd", T::tcStr, 1, 3, &W::NrOcorrDDD, 0, "#47", "DDD", KIV_VALOR(n.Tomador.Contato.DDD)},
        {"TipoTelefone", T::tcStr, 1, 2, &W::NrOcorrTipoTelefone, 0, "#48", "Tipo Telefone",
         KIV_VALOR(n.Tomador.Contato.TipoTelefone)},
        {"Email", T::tcStr, 1, 80, &W::NrOcorrEmailTomador, 0, "#47", "Endereço de E-mail",
         KIV_VALOR(n.Tomador.Contato.Email)},
    };
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("Contato")), tabela);
}

XmlNode TNFSeW_ABRASF::IdentificacaoTomador(int regraInscEst)
{
    const TIdentificacao& id = FNFSe.Tomador.IdentificacaoTomador;
    XmlNode r = CreateElement(QStringLiteral("IdentificacaoTomador"));
    if (!id.CpfCnpj.isEmpty())
        r.appendChild(GerarCPFCNPJ(id.CpfCnpj));
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#37"), QStringLiteral("InscricaoMunicipal"), 1, 15,
                            qint16(NrOcorrInscMunTomador), id.InscricaoMunicipal, QStringLiteral("Inscrição Municipal")))
        r.appendChild(n);
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#38"), QStringLiteral("InscricaoEstadual"), 1, 20,
                            qint16(regraInscEst), id.InscricaoEstadual, QStringLiteral("Inscrição Estadual")))
        r.appendChild(n);
    return r;
}

bool TNFSeW_ABRASF::SemEnderecoTomador() const
{
    const TEndereco& e = FNFSe.Tomador.Endereco;
    return e.Endereco.isEmpty() && e.Numero.isEmpty() && e.Bairro.isEmpty() && e.CodigoMunicipio.isEmpty()
           && e.UF.isEmpty() && e.CEP.isEmpty();
}

XmlNode TNFSeW_ABRASF::GrupoConstrucaoCivil(qint16 regraObra, qint16 regraArt, const QString& nome)
{
    const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    XmlNode r = CreateElement(nome);
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#51"), QStringLiteral("CodigoObra"), 1, 15, regraObra,
                            c.CodigoObra, QStringLiteral("Código da Obra")))
        r.appendChild(n);
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#52"), QStringLiteral("Art"), 1, 15, regraArt, c.Art,
                            QStringLiteral("Arte")))
        r.appendChild(n);
    return r;
}

#undef KIV_VALOR

} // namespace kiv::fiscal::nfse
