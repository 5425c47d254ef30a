#include "fiscal/nfse/providers/bauhaus/TNFSeBauhaus.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using json::J;
using json::numero;
using json::texto;
using rps::Digitos;

namespace {

// A whole number of the layout: empty is 0; any other text that is no whole number stops the writing with
// the field named (sent as 0 it would name another RPS or town).
qint64 inteiro(const QString& s, const char* campo)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        throw EZUDaException(QStringLiteral("O campo %1 (\"%2\") não é um número inteiro.").arg(QLatin1String(campo), s));
    return v;
}

} // namespace

bool TNFSeW_Bauhaus::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    ConteudoTxt.clear();
    const TNFSe& n = FNFSe;
    const TDadosTomador& t = n.Tomador;
    const TValores& v = n.Servico.Valores;

    J tomador = J::object();
    tomador["TipoPessoa"] = t.IdentificacaoTomador.Tipo == TTipoPessoa::tpPF            ? "F"
                            : t.IdentificacaoTomador.Tipo == TTipoPessoa::tpPJforaPais ? "E"
                                                                                         : "J";
    tomador["NrDocumento"] = texto(t.IdentificacaoTomador.CpfCnpj);
    tomador["RazaoSocial"] = texto(t.RazaoSocial);
    // The postal code as its digits: a mask would turn it into no number at all.
    tomador["Endereco"] = {{"Logradouro", texto(t.Endereco.Endereco)},
                           {"Numero", texto(t.Endereco.Numero)},
                           {"Complemento", texto(t.Endereco.Complemento)},
                           {"Bairro", texto(t.Endereco.Bairro)},
                           {"Municipio", inteiro(t.Endereco.CodigoMunicipio, "Tomador.Endereco.Municipio")},
                           {"Cep", inteiro(Digitos(t.Endereco.CEP), "Tomador.Endereco.Cep")}};
    tomador["Contato"] = {{"Telefone", texto(t.Contato.Telefone)}, {"Email", texto(t.Contato.Email)}};

    J servicos = J::array();
    for (const TItemServicoCollectionItem& i : n.Servico.ItemServico)
        servicos.push_back({{"Unidade", texto(i.Unidade)},
                            {"Quantidade", numero(i.Quantidade)},
                            {"Descricao", texto(i.Descricao)},
                            {"ValorUnitario", numero(i.ValorUnitario)}});

    // The note's total: its own when given, else the services less the discounts.
    const Decimal total = v.ValorTotalNotaFiscal.isZero()
                              ? v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado
                              : v.ValorTotalNotaFiscal;
    J valores = J::object();
    valores["ValorServicos"] = numero(v.ValorServicos);
    valores["ValorDeducoes"] = numero(v.ValorDeducoes);
    valores["ValorOutrasDeducoes"] = numero(v.OutrosDescontos);
    const std::pair<const char*, const Decimal*> campos[] = {
        {"ValorPis", &v.ValorPis},
        {"ValorCofins", &v.ValorCofins},
        {"ValorInss", &v.ValorInss},
        {"ValorIr", &v.ValorIr},
        {"ValorCsll", &v.ValorCsll},
        {"OutrasRetencoes", &v.OutrasRetencoes},
        {"DescontoIncondicionado", &v.DescontoIncondicionado},
        {"DescontoCondicionado", &v.DescontoCondicionado},
        {"BaseCalculo", &v.BaseCalculo},
        {"Aliquota", &v.Aliquota},
        {"ValorIss", &v.ValorIss},
        {"ValorLiquidoNota", &v.ValorLiquidoNfse},
        {"ValorTotalTributos", &v.ValorTotalTributos},
        {"ValorCredito", &n.ValorCredito},
        {"ValorTotalNota", &total}};
    for (const auto& [chave, valor] : campos)
        valores[chave] = numero(*valor);

    J d = J::object();
    d["MunicipioPrestacao"] = inteiro(n.Servico.CodigoMunicipio, "MunicipioPrestacao");
    d["NaturezaOperacao"] = inteiro(NaturezaOperacaoToStr(n.NaturezaOperacao), "NaturezaOperacao");
    d["IssRetido"] = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "S" : "N";
    d["Observacoes"] = texto(n.OutrasInformacoes);
    d["Atividade"] = {{"Codigo", inteiro(n.Servico.CodigoTributacaoMunicipio, "Atividade.Codigo")},
                      {"CodigoCnae", texto(n.Servico.CodigoCnae)},
                      {"CodigoLc116", texto(n.Servico.ItemListaServico)}};
    d["Prestador"] = {{"InscricaoMunicipal", texto(Digitos(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal))}};
    d["Tomador"] = tomador;
    d["Rps"] = {{"Numero", inteiro(n.IdentificacaoRps.Numero, "Rps.Numero")},
                {"Serie", inteiro(n.IdentificacaoRps.Serie, "Rps.Serie")},
                {"Tipo", 1},
                {"DataEmissao", texto(n.DataEmissao.isValid() && n.DataEmissao.date() > QDate(1899, 12, 30)
                                          ? n.DataEmissao.toString(QStringLiteral("yyyy-MM-dd"))
                                          : QString())}};
    d["Servicos"] = servicos;
    d["Valores"] = valores;
    const J o = {{"DadosNota", d}};
    ConteudoTxt = QString::fromStdString(o.dump()) + QStringLiteral("\r\n");
    return true;
}

} // namespace kiv::fiscal::nfse
