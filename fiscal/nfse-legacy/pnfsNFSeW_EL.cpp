/*
 * Writes one RPS with its invoice data as an Rps element under a single prefix, Prefixo4. GerarXml
 * fills the id, opens the group and runs the steps for provider, customer, intermediary, services
 * and totals in element order, then adds the replaced RPS and the last fields before Concluir
 * gives the result. The steps keep no state of their own: they read NFSe and write through
 * Gerador. Fields carry a number such as "#19", and GerarEndereco gets its first one from the
 * caller because provider and customer share the address block at different positions.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_EL.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

using pnfsNFSeW::moeda;
// At least two digits, filled with a zero on the left: 7 gives "#07" and 19 gives "#19".
QString id(int n) { return QStringLiteral("#%1").arg(n, 2, 10, QLatin1Char('0')); }
// More than 11 digits means a CNPJ and gives "2"; 11 digits, fewer or none give "1". The argument
// must hold digits only, since punctuation would count towards the length.
QString indicacao(const QString& digitos) { return digitos.size() > 11 ? QStringLiteral("2") : QStringLiteral("1"); }

// The address's own name, else the table's name of its code in capitals without the state.
QString nomeMunicipio(const TEndereco& e)
{
    // Blanks alone do not count as a name, but a real name is returned as written, outer spaces
    // included.
    if (!e.xMunicipio.trimmed().isEmpty())
        return e.xMunicipio;
    // A code that does not parse as a number is looked up as 0.
    const QString cidade = pnfsConversao::CodIBGEToCidade(e.CodigoMunicipio.toInt());
    // The last three characters are the separator and the state, so a 10-character entry for
    // Vitoria keeps its first 7. The lower bound matters because QString::left returns the whole
    // string for a negative length; with it, an entry shorter than three characters gives an empty
    // name.
    return cidade.left(qMax<qsizetype>(0, cidade.size() - 3)).toUpper();
}

} // namespace

// The id joins the number's digits and the series, filled with zeros on the left: 123 and A give
// 00000000000123A. It is stored in the invoice record as well as written to the document.
bool TNFSeW_EL::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    Identificador = QStringLiteral("Id");
    Gerador.Prefixo = Prefixo4;
    Gerador.wGrupo(QStringLiteral("Rps"));
    // Padded to 15; a longer one is kept whole (and alerted by its size), so two RPS never share an Id
    // or a file name.
    n.InfID.ID = QString(Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie).rightJustified(15, QLatin1Char('0'));
    Gerador.wCampo(T::tcStr, "#01", "Id", 1, 15, 1, n.InfID.ID);
    // Only no2 gives "1"; every other nature of operation gives "2".
    Gerador.wCampo(T::tcStr, "#02", "LocalPrestacao", 1, 1, 1,
                   n.NaturezaOperacao == TnfseNaturezaOperacao::no2 ? QStringLiteral("1") : QStringLiteral("2"));
    // Only stRetencao gives "2"; the other values of the type give "1".
    Gerador.wCampo(T::tcStr, "#03", "IssRetido", 1, 1, 1,
                   n.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("2")
                                                                                      : QStringLiteral("1"));
    Gerador.wCampo(T::tcDatHor, "#04", "DataEmissao", 19, 19, 1, pnfsNFSeW::DataHoraDe(n.DataEmissao), "Data de emissão");
    Gerador.wGrupo(QStringLiteral("IdentificacaoRps"));
    Gerador.wCampo(T::tcStr, "#1", "Numero", 1, 15, 1, Digitos(n.IdentificacaoRps.Numero), "Numero do RPS");
    Gerador.wCampo(T::tcStr, "#2", "Serie", 1, 5, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
    Gerador.wCampo(T::tcStr, "#3", "Tipo", 1, 1, 1, pnfsConversao::TipoRPSToStr(n.IdentificacaoRps.Tipo), "Tipo do RPS");
    Gerador.wGrupo(QStringLiteral("/IdentificacaoRps"));
    GerarPrestador();
    GerarTomador();
    GerarIntermediario();
    GerarServicos();
    GerarValores();
    // The number decides whether an RPS is replaced: without it the whole group is left out, even
    // if a series is set.
    if (!n.RpsSubstituido.Numero.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("RpsSubstituido"));
        Gerador.wCampo(T::tcStr, "#10", "Numero", 1, 15, 1, Digitos(n.RpsSubstituido.Numero), "Numero do RPS Substituido");
        Gerador.wCampo(T::tcStr, "#11", "Serie", 1, 5, 1, n.RpsSubstituido.Serie, "Serie do RPS Substituido");
        Gerador.wCampo(T::tcStr, "#12", "Tipo", 1, 1, 1, pnfsConversao::TipoRPSToStr(n.RpsSubstituido.Tipo),
                       "Tipo do RPS Substituido");
        Gerador.wGrupo(QStringLiteral("/RpsSubstituido"));
    }
    Gerador.wCampo(T::tcStr, "#90", "Observacao", 1, 255, 0, n.OutrasInformacoes);
    Gerador.wCampo(T::tcStr, "#91", "Status", 1, 1, 1, pnfsConversao::StatusRPSToStr(n.Status));
    Gerador.wCampo(T::tcStr, "#91", "CodigoMunicipioPrestacao", 7, 7, 0, Digitos(n.PrestadorServico.Endereco.CodigoMunicipio));
    Gerador.wGrupo(QStringLiteral("/Rps"));
    return Concluir();
}

// Takes nine consecutive field numbers starting at primeiroId, so the caller's next field must use
// primeiroId + 9. The provider passes 19 and goes on at #28; the customer passes 40 and goes on at
// #49.
void TNFSeW_EL::GerarEndereco(const TEndereco& e, int primeiroId)
{
    Gerador.wGrupo(QStringLiteral("Endereco"));
    Gerador.wCampo(T::tcStr, id(primeiroId), "LogradouroTipo", 1, 125, 0, e.TipoLogradouro);
    Gerador.wCampo(T::tcStr, id(primeiroId + 1), "Logradouro", 1, 125, 0, e.Endereco);
    Gerador.wCampo(T::tcStr, id(primeiroId + 2), "LogradouroNumero", 1, 10, 0, e.Numero);
    Gerador.wCampo(T::tcStr, id(primeiroId + 3), "LogradouroComplemento", 1, 60, 0, e.Complemento);
    Gerador.wCampo(T::tcStr, id(primeiroId + 4), "Bairro", 1, 60, 0, e.Bairro);
    Gerador.wCampo(T::tcStr, id(primeiroId + 5), "CodigoMunicipio", 7, 7, 0, Digitos(e.CodigoMunicipio));
    Gerador.wCampo(T::tcStr, id(primeiroId + 6), "Municipio", 1, 100, 0, nomeMunicipio(e));
    Gerador.wCampo(T::tcStr, id(primeiroId + 7), "Uf", 2, 2, 0, e.UF);
    Gerador.wCampo(T::tcStr, id(primeiroId + 8), "Cep", 8, 8, 0, Digitos(e.CEP));
    Gerador.wGrupo(QStringLiteral("/Endereco"));
}

void TNFSeW_EL::GerarPrestador()
{
    const TNFSe& n = *NFSe;
    const TDadosPrestador& p = n.PrestadorServico;
    Gerador.wGrupo(QStringLiteral("DadosPrestador"));
    Gerador.wGrupo(QStringLiteral("IdentificacaoPrestador"));
    Gerador.wCampo(T::tcStr, "#10", "CpfCnpj", 11, 14, 1, Digitos(n.Prestador.Cnpj));
    // The number above comes from the Cnpj field, so the kind is fixed at "2", which is what
    // indicacao returns for 14 digits.
    Gerador.wCampo(T::tcStr, "#11", "IndicacaoCpfCnpj", 1, 1, 1, QStringLiteral("2"));
    Gerador.wCampo(T::tcStr, "#12", "InscricaoMunicipal", 1, 15, 0, n.Prestador.InscricaoMunicipal);
    Gerador.wGrupo(QStringLiteral("/IdentificacaoPrestador"));
    Gerador.wCampo(T::tcStr, "#13", "RazaoSocial", 1, 115, 0, p.RazaoSocial);
    Gerador.wCampo(T::tcStr, "#14", "NomeFantasia", 1, 115, 0, p.NomeFantasia);
    Gerador.wCampo(T::tcStr, "#15", "IncentivadorCultural", 1, 1, 1, pnfsConversao::SimNaoToStr(n.IncentivadorCultural));
    Gerador.wCampo(T::tcStr, "#16", "OptanteSimplesNacional", 1, 1, 1,
                   pnfsConversao::SimNaoToStr(n.OptanteSimplesNacional));
    Gerador.wCampo(T::tcStr, "#17", "NaturezaOperacao", 1, 1, 1, pnfsConversao::NaturezaOperacaoToStr(n.NaturezaOperacao));
    Gerador.wCampo(T::tcStr, "#18", "RegimeEspecialTributacao", 1, 1, 0,
                   pnfsConversao::RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
    GerarEndereco(p.Endereco, 19);
    Gerador.wGrupo(QStringLiteral("Contato"));
    Gerador.wCampo(T::tcStr, "#28", "Telefone", 1, 11, 0, Digitos(p.Contato.Telefone));
    Gerador.wCampo(T::tcStr, "#29", "Email", 1, 80, 1, p.Contato.Email);
    Gerador.wGrupo(QStringLiteral("/Contato"));
    Gerador.wGrupo(QStringLiteral("/DadosPrestador"));
}

void TNFSeW_EL::GerarTomador()
{
    const TDadosTomador& t = NFSe->Tomador;
    // Reduced to digits first, because indicacao judges the kind of document by the length of this
    // same text.
    const QString documento = Digitos(t.IdentificacaoTomador.CpfCnpj);
    Gerador.wGrupo(QStringLiteral("DadosTomador"));
    Gerador.wGrupo(QStringLiteral("IdentificacaoTomador"));
    Gerador.wCampo(T::tcStr, "#34", "CpfCnpj", 11, 14, 1, documento);
    Gerador.wCampo(T::tcStr, "#35", "IndicacaoCpfCnpj", 1, 1, 1, indicacao(documento));
    Gerador.wCampo(T::tcStr, "#36", "InscricaoMunicipal", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    Gerador.wCampo(T::tcStr, "#37", "InscricaoEstadual", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
    Gerador.wGrupo(QStringLiteral("/IdentificacaoTomador"));
    Gerador.wCampo(T::tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial);
    Gerador.wCampo(T::tcStr, "#39", "NomeFantasia", 1, 115, 0, t.RazaoSocial);
    GerarEndereco(t.Endereco, 40);
    Gerador.wGrupo(QStringLiteral("Contato"));
    Gerador.wCampo(T::tcStr, "#49", "Telefone", 1, 11, 0, Digitos(t.Contato.Telefone));
    Gerador.wCampo(T::tcStr, "#50", "Email", 1, 80, 1, t.Contato.Email);
    Gerador.wGrupo(QStringLiteral("/Contato"));
    Gerador.wGrupo(QStringLiteral("/DadosTomador"));
}

void TNFSeW_EL::GerarIntermediario()
{
    const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
    // Either a name or a document is enough to write the group; it is left out only when both are
    // empty.
    if (i.RazaoSocial.isEmpty() && i.CpfCnpj.isEmpty())
        return;
    const QString documento = Digitos(i.CpfCnpj);
    Gerador.wGrupo(QStringLiteral("IntermediarioServico"));
    Gerador.wCampo(T::tcStr, "#55", "RazaoSocial", 1, 115, 0, i.RazaoSocial);
    Gerador.wCampo(T::tcStr, "#56", "CpfCnpj", 14, 14, 1, documento);
    Gerador.wCampo(T::tcStr, "#57", "IndicacaoCpfCnpj", 1, 1, 1, indicacao(documento));
    Gerador.wCampo(T::tcStr, "#58", "InscricaoMunicipal", 1, 15, 0, i.InscricaoMunicipal);
    Gerador.wGrupo(QStringLiteral("/IntermediarioServico"));
}

void TNFSeW_EL::GerarServicos()
{
    const TDadosServico& s = NFSe->Servico;
    Gerador.wGrupo(QStringLiteral("Servicos"));
    // One Servico is written per item, in list order; an empty list leaves Servicos without
    // children.
    for (int k = 0; k < s.ItemServico.Count(); ++k) {
        const auto& item = s.ItemServico.Items(k);
        Gerador.wGrupo(QStringLiteral("Servico"));
        // Read from the service as a whole and not from the item, so each Servico repeats the same
        // code.
        Gerador.wCampo(T::tcStr, "#59", "CodigoCnae", 1, 7, 0, s.CodigoCnae);
        Gerador.wCampo(T::tcStr, "#60", "CodigoServico116", 1, 5, 1, item.CodLCServ);
        Gerador.wCampo(T::tcStr, "#61", "CodigoServicoMunicipal", 1, 20, 1, item.CodServ);
        Gerador.wCampo(T::tcDe4, "#62", "Quantidade", 1, 5, 1, moeda(item.Quantidade));
        Gerador.wCampo(T::tcStr, "#63", "Unidade", 1, 20, 1, item.Unidade);
        Gerador.wCampo(T::tcStr, "#64", "Descricao", 1, 255, 1, item.Discriminacao);
        // The item holds a percentage and the element takes a fraction: 5 becomes 0.05 and 2.5
        // becomes 0.025, which two decimals could not hold.
        Gerador.wCampo(T::tcDe4, "#65", "Aliquota", 1, 5, 1, item.Aliquota / 100);
        Gerador.wCampo(T::tcDe4, "#66", "ValorServico", 1, 15, 1, moeda(item.ValorServicos));
        Gerador.wCampo(T::tcDe4, "#67", "ValorIssqn", 1, 15, 1, moeda(item.ValorIss));
        Gerador.wCampo(T::tcDe2, "#68", "ValorDesconto", 1, 15, 0, moeda(item.ValorDeducoes));
        Gerador.wGrupo(QStringLiteral("/Servico"));
    }
    Gerador.wGrupo(QStringLiteral("/Servicos"));
}

void TNFSeW_EL::GerarValores()
{
    const TValores& v = NFSe->Servico.Valores;
    Gerador.wGrupo(QStringLiteral("Valores"));
    Gerador.wCampo(T::tcDe2, "#70", "ValorServicos", 1, 15, 1, moeda(v.ValorServicos));
    // Each row holds the field number, tag, amount and size limit, and the rows are written in
    // this order. The amounts are pointers into the invoice record, so they are valid only while
    // that record exists.
    const std::tuple<int, const char*, const Moeda*, int> opcionais[] = {
        {71, "ValorDeducoes", &v.ValorDeducoes, 15},      {72, "ValorPis", &v.ValorPis, 15},
        {73, "ValorCofins", &v.ValorCofins, 15},          {74, "ValorInss", &v.ValorInss, 15},
        {75, "ValorIr", &v.ValorIr, 15},                  {76, "ValorCsll", &v.ValorCsll, 15},
        {77, "ValorIss", &v.ValorIss, 15},                {78, "ValorOutrasRetencoes", &v.OutrasRetencoes, 5},
        {79, "ValorLiquidoNfse", &v.ValorLiquidoNfse, 15}, {80, "ValorIssRetido", &v.ValorIssRetido, 15},
        {81, "OutrosDescontos", &v.OutrosDescontos, 15}};
    // Occurrence 0 makes these amounts optional, unlike ValorServicos above, which is passed with
    // 1.
    for (const auto& [n, tag, valor, max] : opcionais)
        Gerador.wCampo(T::tcDe2, id(n), tag, 1, max, 0, moeda(*valor));
    Gerador.wGrupo(QStringLiteral("/Valores"));
}

} // namespace kiv::fiscal::nfselegado
