#include "fiscal/nfe/document/TNFeXmlWriterConfiguracao.h"

namespace kiv::fiscal::nfe {

void AplicarConfiguracao(TNFeXmlWriter& writer, const TConfiguracoesNFe& configuracoes)
{
    const TGeralConfNFe& geral = configuracoes.Geral();
    const TArquivosConfNFe& arquivos = configuracoes.Arquivos();
    const TWebServicesConf& ws = configuracoes.WebServices();
    TNFeXmlWriterOptions& o = writer.Opcoes();
    o.FormatoAlerta = geral.FormatoAlerta();
    o.RetirarAcentos = geral.RetirarAcentos;
    o.RetirarEspacos = geral.RetirarEspacos;
    o.IdentarXML = geral.IdentarXML;
    o.NormatizarMunicipios = arquivos.NormatizarMunicipios;
    o.PathArquivoMunicipios = arquivos.PathArquivoMunicipios;
    o.CamposFatObrigatorios = geral.CamposFatObrigatorios;
    o.ForcarGerarTagRejeicao938 = geral.ForcarGerarTagRejeicao938;
    o.ForcarGerarTagRejeicao906 = geral.ForcarGerarTagRejeicao906;
    o.QuebraLinha = ws.QuebradeLinha;
    writer.TimeZoneConf.Assign(ws.TimeZoneConf);
}

} // namespace kiv::fiscal::nfe
