#include "fiscal/nfse-legacy/pnfsNFSeW_Giap.h"

#include "fiscal/base/RegrasLayoutsNFSe.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

constexpr int kSemLimite = 1000000; // a field of any size

} // namespace

void TNFSeW_Giap::Texto(const char* tag, int max, const QString& valor, int min)
{
    Gerador.wCampo(T::tcStr, "", tag, min, max, 1, valor);
}

void TNFSeW_Giap::Valor(const char* tag, const Moeda& valor, int max)
{
    Gerador.wCampo(T::tcDe2, "", tag, 1, max, 1, QVariant::fromValue(valor));
}

bool TNFSeW_Giap::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    Gerador.Prefixo = Prefixo4;
    Gerador.Opcoes.DecimalChar = QLatin1Char('.');
    Gerador.wGrupo(QStringLiteral("notaFiscal"));
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    GerarCorpoNota();
    Gerador.wGrupo(QStringLiteral("/notaFiscal"));
    return Concluir();
}

void TNFSeW_Giap::GerarCorpoNota()
{
    GerarDadosPrestadorServico();
    GerarDadosTomador();
    GerarDetalheServico();
}

void TNFSeW_Giap::GerarDadosPrestadorServico()
{
    const TNFSe& n = *NFSe;
    Gerador.wGrupo(QStringLiteral("dadosPrestador"));
    Gerador.wCampo(T::tcDatVcto, "", "dataEmissao", 1, 21, 1, pnfsNFSeW::DataHoraDe(n.DataEmissaoRps));
    Texto("im", 11, n.Prestador.InscricaoMunicipal);
    Texto("numeroRps", 11, n.IdentificacaoRps.Numero);
    if (!n.Numero.trimmed().isEmpty())
        Texto("numeroNota", 11, n.Numero);
    if (!n.CodigoVerificacao.trimmed().isEmpty())
        Texto("codigoVerificacao", 11, n.CodigoVerificacao);
    // A link is an address: sized for one.
    if (!n.Link.trimmed().isEmpty())
        Texto("link", kSemLimite, n.Link);
    Gerador.wGrupo(QStringLiteral("/dadosPrestador"));
    const TEndereco& e = n.PrestadorServico.Endereco;
    Gerador.wGrupo(QStringLiteral("dadosServico"));
    Texto("bairro", 25, e.Bairro);
    Texto("cep", 9, Digitos(e.CEP));
    Texto("cidade", 30, e.xMunicipio);
    // What a valid address or customer may lack is written empty rather than failing the document.
    Texto("complemento", 30, e.Complemento, 0);
    Texto("logradouro", 50, e.Endereco);
    Texto("numero", 10, e.Numero);
    Texto("pais", 9, e.xPais);
    Texto("uf", 2, e.UF);
    Gerador.wGrupo(QStringLiteral("/dadosServico"));
}

void TNFSeW_Giap::GerarDadosTomador()
{
    const TDadosTomador& t = NFSe->Tomador;
    const TEndereco& e = t.Endereco;
    const QString documento = Digitos(t.IdentificacaoTomador.CpfCnpj);
    QString cidade = e.xMunicipio;
    if (e.CodigoMunicipio != QLatin1String("9999999")) {
        bool ok = false;
        const int ibge = e.CodigoMunicipio.trimmed().toInt(&ok);
        cidade = pnfsConversao::CodIBGEToCidade(ok ? ibge : 0);
    }
    Gerador.wGrupo(QStringLiteral("dadosTomador"));
    Texto("bairro", 50, e.Bairro);
    Texto("cep", 9, Digitos(e.CEP));
    Texto("cidade", 50, cidade);
    Texto("complemento", 60, e.Complemento, 0);
    Texto("documento", 14, documento);
    Texto("email", 60, t.Contato.Email, 0);
    Texto("ie", 14, Digitos(t.IdentificacaoTomador.InscricaoEstadual), 0);
    Texto("logradouro", 50, e.Endereco);
    Texto("nomeTomador", 120, t.RazaoSocial);
    Texto("numero", 50, e.Numero);
    Texto("pais", 50, e.xPais);
    Texto("tipoDoc", 120, TipoDocumentoGiap(documento));
    Texto("uf", 50, e.UF);
    Gerador.wGrupo(QStringLiteral("/dadosTomador"));
}

void TNFSeW_Giap::GerarDetalheServico()
{
    const TNFSe& n = *NFSe;
    const TValores& v = n.Servico.Valores;
    Gerador.wGrupo(QStringLiteral("detalheServico"));
    Valor("cofins", v.ValorCofins, kSemLimite);
    Valor("csll", v.ValorCsll, kSemLimite);
    Valor("deducaoMaterial", v.ValorDeducoes, kSemLimite);
    Valor("descontoIncondicional", v.DescontoIncondicionado, kSemLimite);
    Valor("inss", v.ValorInss, kSemLimite);
    Valor("ir", v.ValorIr, kSemLimite);
    Valor("issRetido", v.ValorIssRetido, kSemLimite);
    GerarItem();
    Texto("obs", 4000, n.OutrasInformacoes, 0);
    Valor("pisPasep", v.ValorPis, kSemLimite);
    Gerador.wGrupo(QStringLiteral("/detalheServico"));
}

void TNFSeW_Giap::GerarItem()
{
    const TDadosServico& s = NFSe->Servico;
    QString descricao = s.Discriminacao;
    descricao.replace(QLatin1Char(';'), QuebradeLinha);
    Gerador.wGrupo(QStringLiteral("item"));
    Gerador.wCampo(T::tcDe2, "", "aliquota", 1, 15, 1, s.Valores.Aliquota);
    Texto("cnae", 8, Digitos(s.CodigoCnae));
    Texto("codigo", 4, Digitos(s.ItemListaServico));
    Texto("descricao", 4000, descricao);
    Valor("valor", s.Valores.ValorServicos, 15);
    Gerador.wGrupo(QStringLiteral("/item"));
}

} // namespace kiv::fiscal::nfselegado
