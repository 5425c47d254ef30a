/*
 * Writes one invoice as an Rps element in which groups and their contents can carry different
 * prefixes. GerarXml sets the decimal point and calls GerarRps, which writes the identification
 * and then runs the steps for service, provider and customer in element order. Groups are mostly
 * written through the pair Abrir and Fechar: the first returns the prefix its opening tag used,
 * and the caller must keep it and pass it to the matching Fechar. The prefix itself is state
 * shared through Gerador.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_GeisWeb.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;

} // namespace

// The opening tag still uses the prefix in force on entry; only what follows it gets Prefixo3. The
// returned value is the one the closing tag needs.
QString TNFSeW_GeisWeb::Abrir(const QString& grupo)
{
    const QString prefixo = Gerador.Prefixo;
    Gerador.wGrupo(grupo);
    Gerador.Prefixo = Prefixo3;
    return prefixo;
}

void TNFSeW_GeisWeb::Fechar(const QString& grupo, const QString& prefixo)
{
    // The saved prefix serves the closing tag alone, then the current one comes back. So Servico
    // opens and closes with Prefixo4, but Prefixo3 stays in force after it and PrestadorServico
    // opens with that.
    const QString emVigor = Gerador.Prefixo;
    Gerador.Prefixo = prefixo;
    Gerador.wGrupo(QLatin1Char('/') + grupo);
    Gerador.Prefixo = emVigor;
}

void TNFSeW_GeisWeb::Texto(const char* tag, int max, const QString& valor)
{
    Gerador.wCampo(T::tcStr, "", tag, 1, max, 1, valor);
}

void TNFSeW_GeisWeb::Valor(const char* tag, const Moeda& valor)
{
    // Moeda is not a built-in QVariant type, so it has to be wrapped with fromValue.
    Gerador.wCampo(T::tcDe2, "", tag, 1, 13, 1, QVariant::fromValue(valor));
}

bool TNFSeW_GeisWeb::GerarXml()
{
    Iniciar();
    Gerador.Opcoes.DecimalChar = QLatin1Char('.');
    GerarRps();
    return Concluir();
}

void TNFSeW_GeisWeb::GerarRps()
{
    const TNFSe& n = *NFSe;
    Gerador.Prefixo = Prefixo4;
    // The provider's published batch schema under the configured host.
    QString host = URL;
    // Every trailing slash is removed, so the path added below is joined by exactly one. This
    // works on a copy and leaves URL unchanged.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    Gerador.wGrupo(QStringLiteral("Rps xmlns=\"%1\"").arg(pnfsNFSeW::ValorAtributo(host + QStringLiteral("/xsd/envio_lote_rps.xsd"))));
    Gerador.wGrupo(QStringLiteral("IdentificacaoRps"));
    Gerador.wCampo(T::tcInt, "", "NumeroRps", 1, 8, 1, n.IdentificacaoRps.Numero);
    Gerador.wGrupo(QStringLiteral("/IdentificacaoRps"));
    Texto("DataEmissao", 10, pnfsNFSeW::DataHoraDe(n.DataEmissao).toString(QStringLiteral("dd/MM/yyyy")));
    GerarServico();
    GerarPrestadorServico();
    GerarTomadorServico();
    const QString orgao = Abrir(QStringLiteral("OrgaoGerador"));
    Texto("CodigoMunicipio", 10, n.Servico.CodigoMunicipio);
    Texto("Uf", 2, n.Servico.UFPrestacao);
    Fechar(QStringLiteral("OrgaoGerador"), orgao);
    const TValores& v = n.Servico.Valores;
    const QString impostos = Abrir(QStringLiteral("OutrosImpostos"));
    Valor("Pis", v.ValorPis);
    Valor("Cofins", v.ValorCofins);
    Valor("Csll", v.ValorCsll);
    Valor("Irrf", v.ValorIr);
    Valor("Inss", v.ValorInss);
    Fechar(QStringLiteral("OutrosImpostos"), impostos);
    // Rps was opened with wGrupo and not with Abrir, so there is no saved prefix and Prefixo4 is
    // named here. The closing tag takes the bare name, without the attribute.
    Fechar(QStringLiteral("Rps"), Prefixo4);
}

void TNFSeW_GeisWeb::GerarServico()
{
    const TDadosServico& s = NFSe->Servico;
    const QString servico = Abrir(QStringLiteral("Servico"));
    // Valores is nested inside Servico and comes first in it, so this call must stay between Abrir
    // and the fields below.
    GerarValores();
    Texto("CodigoServico", 4, s.ItemListaServico);
    Texto("TipoLancamento", 1, QStringLiteral("P"));
    Texto("Discriminacao", 1500, s.Discriminacao);
    Texto("MunicipioPrestacaoServico", 100, s.CodigoMunicipio);
    Fechar(QStringLiteral("Servico"), servico);
}

void TNFSeW_GeisWeb::GerarValores()
{
    const TValores& v = NFSe->Servico.Valores;
    const QString valores = Abrir(QStringLiteral("Valores"));
    Valor("ValorServicos", v.ValorServicos);
    Valor("BaseCalculo", v.BaseCalculo);
    // The rate is not a Moeda, so it cannot go through Valor; it is written directly with the same
    // limits.
    Gerador.wCampo(T::tcDe2, "", "Aliquota", 1, 13, 1, v.Aliquota);
    Fechar(QStringLiteral("Valores"), valores);
}

void TNFSeW_GeisWeb::GerarPrestadorServico()
{
    const TIdentificacaoPrestador& p = NFSe->PrestadorServico.IdentificacaoPrestador;
    const QString prestador = Abrir(QStringLiteral("PrestadorServico"));
    const QString identificacao = Abrir(QStringLiteral("IdentificacaoPrestador"));
    Texto("CnpjCpf", 14, p.Cnpj);
    Texto("InscricaoMunicipal", 16, p.InscricaoMunicipal);
    Gerador.wCampo(T::tcInt, "", "Regime", 1, 1, 1, 6);
    Fechar(QStringLiteral("IdentificacaoPrestador"), identificacao);
    Fechar(QStringLiteral("PrestadorServico"), prestador);
}

void TNFSeW_GeisWeb::GerarTomadorServico()
{
    const TDadosTomador& t = NFSe->Tomador;
    const QString tomador = Abrir(QStringLiteral("TomadorServico"));
    const QString identificacao = Abrir(QStringLiteral("IdentificacaoTomador"));
    Texto("CnpjCpf", 14, t.IdentificacaoTomador.CpfCnpj);
    Fechar(QStringLiteral("IdentificacaoTomador"), identificacao);
    Texto("RazaoSocial", 100, t.RazaoSocial);
    const QString endereco = Abrir(QStringLiteral("Endereco"));
    Texto("Rua", 60, t.Endereco.Endereco);
    Texto("Numero", 10, t.Endereco.Numero);
    Texto("Bairro", 50, t.Endereco.Bairro);
    Texto("Cidade", 40, t.Endereco.CodigoMunicipio);
    Texto("Estado", 2, t.Endereco.UF);
    Texto("Cep", 11, t.Endereco.CEP);
    Fechar(QStringLiteral("Endereco"), endereco);
    Fechar(QStringLiteral("TomadorServico"), tomador);
}

} // namespace kiv::fiscal::nfselegado
