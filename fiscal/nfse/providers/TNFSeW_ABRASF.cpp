#include "fiscal/nfse/providers/TNFSeW_ABRASF.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

namespace kiv::fiscal::nfse {

void TNFSeW_ABRASF::Configuracao()
{
    TNFSeWClass::Configuracao();
    NrOcorrComplTomador = NrOcorrFoneTomador = NrOcorrEmailTomador = NrOcorrRazaoSocialInterm = 0;
    NrOcorrOutrasRet = NrOcorrAliquota = NrOcorrDescIncond = NrOcorrDescCond = NrOcorrValorDeducoes = 0;
    NrOcorrValorTotalRecebido = NrOcorrOutrasInformacoes = NrOcorrInformacoesComplemetares = -1;
    NrOcorrNaturezaOperacao = NrOcorrIdCidade = -1;
    NrOcorrRespRetencao = NrOcorrRegimeEspecialTributacao = NrOcorrMunIncid = 0;
    NrOcorrCodigoPaisTomador = NrOcorrInscMunTomador = 0;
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
    if (comNamespace && !ns.isEmpty())
        raiz = CreateElement(QStringLiteral("Rps"), ns, PrefixoPadrao());
    else
        raiz = CreateElement(QStringLiteral("Rps"));
    FDocument->setRoot(raiz);
    if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum)
        GerarDiscriminacao();
    return raiz;
}

} // namespace kiv::fiscal::nfse
