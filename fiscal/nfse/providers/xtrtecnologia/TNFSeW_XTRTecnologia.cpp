#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/xtrtecnologia/TNFSeXTRTecnologia.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using json::J;
using json::numero;
using json::texto;
using rps::Digitos;

namespace {

// Day, month and year with "/" and the time when there is one: the same text on every station.
QString dataHora(const QDateTime& d)
{
    if (!d.isValid())
        return {};
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy")) : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

bool TNFSeW_XTRTecnologia::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    const TNFSe& n = FNFSe;
    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;
    const TDadosTomador& t = n.Tomador;
    J itens = J::array();
    for (int k = 0; k < s.ItemServico.Count(); ++k) {
        const TItemServicoCollectionItem& i = s.ItemServico[k];
        J item = J::object();
        item["item"] = k + 1;
        item["descricao"] = texto(i.Descricao);
        item["valor_total"] = numero(i.ValorTotal);
        item["tributavel"] = i.Tributavel == TnfseSimNao::snSim ? "S" : "N";
        itens.push_back(std::move(item));
    }
    J o = J::object();
    o["userid"] = texto(Usuario);
    o["token"] = texto(Ambiente == TZUDaTipoAmbiente::taHomologacao && !TokenTeste.isEmpty() ? TokenTeste : ChaveAcesso);
    o["id"] = 0;
    o["nr_nota"] = 0;
    o["ano"] = n.Competencia.isValid() ? n.Competencia.date().year() : 0;
    o["mes"] = n.Competencia.isValid() ? n.Competencia.date().month() : 0;
    o["data_emissao"] = texto(dataHora(n.DataEmissao));
    o["valor_nota"] = numero(v.ValorServicos);
    o["obs"] = texto(n.OutrasInformacoes);
    o["cod_issqn"] = texto(Digitos(s.ItemListaServico));
    o["cod_cnae"] = texto(s.CodigoCnae);
    o["modalidade"] = texto(FpAOwner.TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
    o["nrrps"] = platform::longOrZero(n.IdentificacaoRps.Numero);
    o["nrnotasub"] = "";
    o["local"] = texto(s.MunicipioPrestacaoServico);
    o["nome_tomador"] = texto(t.RazaoSocial);
    o["tinscricao"] = texto(t.IdentificacaoTomador.InscricaoMunicipal);
    o["tcnpjcpf"] = texto(t.IdentificacaoTomador.CpfCnpj);
    o["tlogradouro"] = texto(t.Endereco.Endereco);
    o["tnumero"] = texto(t.Endereco.Numero);
    o["tcomplemento"] = texto(t.Endereco.Complemento);
    o["tbairro"] = texto(t.Endereco.Bairro);
    o["tcidade"] = texto(t.Endereco.xMunicipio);
    o["tuf"] = texto(t.Endereco.UF);
    o["tcep"] = platform::longOrZero(t.Endereco.CEP);
    o["temail"] = texto(t.Contato.Email);
    o["tfone"] = texto(t.Contato.Telefone);
    o["valor_base"] = numero(v.BaseCalculo);
    o["valor_desc"] = numero(v.ValorIr);
    o["valor_desci"] = numero(v.ValorPis);
    o["aliquota_iss"] = numero(v.Aliquota);
    o["valor_iss"] = numero(v.ValorIss);
    o["valor_outros"] = numero(v.ValorDeducoes);
    o["valor_inss"] = numero(v.ValorInss);
    o["valor_ir"] = numero(v.ValorIr);
    o["valor_pis"] = numero(v.ValorPis);
    o["valor_cofins"] = numero(v.ValorCofins);
    o["valor_csll"] = numero(v.ValorCsll);
    o["valor_materiais"] = 0;
    o["codigo_obra"] = texto(n.ConstrucaoCivil.CodigoObra);
    o["nr_art"] = texto(n.ConstrucaoCivil.Art);
    o["motivo_canc"] = "";
    o["itens"] = std::move(itens);
    ConteudoTxt = QString::fromStdString(o.dump());
    return true;
}

} // namespace kiv::fiscal::nfse
