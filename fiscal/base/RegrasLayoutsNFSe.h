// The municipal layouts both NFS-e generations write and read, one place for each: their text rules (what one
// generation's writer writes is what either generation's reader takes back) and their writers' element lists.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "platform/xml/XmlDocument.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kiv::fiscal {

// DSF: the RPS's situation, "C" cancelled, "N" otherwise.
[[nodiscard]] inline QString SituacaoRpsDSF(bool cancelado) { return cancelado ? QStringLiteral("C") : QStringLiteral("N"); }
// DSF: how the ISS is paid, by the generation's tax situation: "R" withheld, "A" by the provider; and the digest's
// mark of it, "S" and "N". None for another situation.
template <class Situacao>
[[nodiscard]] QString TipoRecolhimentoDSF(Situacao s)
{
    return s == Situacao::stNormal ? QStringLiteral("A") : s == Situacao::stRetencao ? QStringLiteral("R") : QString();
}
template <class Situacao>
[[nodiscard]] QString IssRetidoResumoDSF(Situacao s)
{
    return s == Situacao::stRetencao ? QStringLiteral("S") : s == Situacao::stNormal ? QStringLiteral("N") : QString();
}

// DSF: the kind of an RPS's deduction.
enum class TipoDeducaoDSF : std::uint8_t { Nenhum, Materiais, SubEmpreitada, Valor, Veiculacao };

// The text written for a kind; none for Nenhum.
[[nodiscard]] QString TextoTipoDeducaoDSF(TipoDeducaoDSF tipo);
// The kind a text names, case aside; the hyphenated "Sub-empreitada" some answers carry is the same kind. Nenhum
// for a text the layout does not have.
[[nodiscard]] TipoDeducaoDSF TipoDeducaoDSFDe(const QString& texto);

// Equiplano: the item and sub-item of a service list code by its digits, the sub-item the two after the item's
// ("14.01": 14 and 1; "7.02": 7 and 2; a code up to 999 has an item of one digit). None for a code that is no
// number an int holds, or has fewer than `minimoDigitos` digits read as a number.
[[nodiscard]] std::optional<std::pair<int, int>> ItemESubItemEquiplano(const QString& codigo, int minimoDigitos);
// Equiplano: the kind of the customer's document, "3" foreign (whatever number it has), "2" a CNPJ, "1" a CPF.
[[nodiscard]] QString TipoDocumentoEquiplano(const QString& digitos, const QString& estrangeiro);

// Giap: the customer's person, "F" for a CPF's eleven digits, "J" otherwise.
[[nodiscard]] QString TipoDocumentoGiap(const QString& digitos);

// ---- The element lists of the layouts, one for both generations ----
//
// Each list below writes a layout's elements in order over a generation's adapter `g`, which gives its record
// (`g.n`), one element into the open group (`g.campo(kind, name, min, max, occurrence, value[, description[,
// parse the text as XML]])`), a group around what is written between `g.abrir(name)` and `g.fechar()`, and the
// values its record keeps in its own way (named in each list). Where the two generations write an element
// otherwise, `por(current, older)` gives each its own.

enum class GeracaoNFSe : std::uint8_t { Atual, Legado };

class TGerador;
class TZUDaXmlWriter;

// The current generation's writing: each element made by the writer's AddNode, a group appended to its parent
// when it closes. `grupo` makes a group element as the writer names it; `idNosGrupos` is the id the alerts of a
// group's elements carry.
class EscritaDomNFSe {
public:
    EscritaDomNFSe(TZUDaXmlWriter& w, platform::xml::XmlNode raiz, std::function<platform::xml::XmlNode(const QString&)> grupo,
                   const char* idNosGrupos = "#1");
    void campo(TZUDaTipoCampo tipo, const char* nome, int min, int max, int ocorrencia, const QVariant& valor,
               const char* descricao = "", bool tratar = true);
    void abrir(const char* nome);
    void fechar();

private:
    TZUDaXmlWriter& m_w;
    std::function<platform::xml::XmlNode(const QString&)> m_grupo;
    const char* m_idNosGrupos;
    std::vector<platform::xml::XmlNode> m_abertos;
};

// The older generation's writing: the generator's text, a group closed by its own name.
class EscritaGeradorNFSe {
public:
    explicit EscritaGeradorNFSe(TGerador& g) : m_g(g) {}
    void campo(TZUDaTipoCampo tipo, const char* nome, int min, int max, int ocorrencia, const QVariant& valor,
               const char* descricao = "", bool tratar = true);
    void abrir(const char* nome);
    void fechar();

private:
    TGerador& m_g;
    QStringList m_abertos;
};

namespace layouts_nfse {
inline QString ouPadrao(const QString& s, const char* padrao) { return s.isEmpty() ? QString::fromLatin1(padrao) : s; }
} // namespace layouts_nfse

// DSF: the content of "RPS", with its "Deducoes" and "Itens".
template <GeracaoNFSe geracao, class G>
void EscreverRpsDSF(G& g)
{
    using T = TZUDaTipoCampo;
    using layouts_nfse::ouPadrao;
    constexpr bool legado = geracao == GeracaoNFSe::Legado;
    const auto por = [](auto atual, decltype(atual) antigo) { return legado ? antigo : atual; };
    const auto& n = g.n;
    const auto& t = n.Tomador;
    const auto& e = t.Endereco;
    const auto& v = n.Servico.Valores;
    g.campo(T::tcStr, "Assinatura", 1, 2000, 1, g.assinatura());
    g.campo(T::tcStr, "InscricaoMunicipalPrestador", 1, 11, 1, g.inscricaoPrestador());
    g.campo(T::tcStr, "RazaoSocialPrestador", 1, 120, 1, g.razaoSocialPrestador());
    g.campo(T::tcStr, "TipoRPS", 1, por(3, 20), 1, QStringLiteral("RPS"));
    g.campo(T::tcStr, "SerieRPS", 1, 2, 1, ouPadrao(n.IdentificacaoRps.Serie, "NF"));
    g.campo(T::tcStr, "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero, por("", "Numero do RPS"));
    g.campo(T::tcDatHor, "DataEmissaoRPS", 1, 21, 1, g.data(n.DataEmissaoRps));
    g.campo(T::tcStr, "SituacaoRPS", 1, 1, 1, g.situacao());
    if (!n.RpsSubstituido.Numero.isEmpty()) {
        g.campo(T::tcStr, "SerieRPSSubstituido", 0, 2, 1, ouPadrao(n.RpsSubstituido.Serie, "NF"));
        // Sized as the RPS number itself: two characters would refuse every replacement past the 99th.
        g.campo(T::tcStr, "NumeroNFSeSubstituida", 0, 12, 1, n.RpsSubstituido.Numero);
        g.campo(T::tcStr, "NumeroRPSSubstituido", 0, 12, 1, n.RpsSubstituido.Numero);
    }
    g.campo(por(T::tcStr, T::tcInt), "SeriePrestacao", 1, 2, 1, ouPadrao(n.SeriePrestacao, "99"));
    // The older generation writes a customer without a municipal registration or an e-mail empty, not refused.
    g.campo(T::tcStr, "InscricaoMunicipalTomador", por(1, 0), 11, 1, t.IdentificacaoTomador.InscricaoMunicipal);
    g.campo(T::tcStr, "CPFCNPJTomador", 1, 14, 1, g.digitos(t.IdentificacaoTomador.CpfCnpj));
    g.campo(T::tcStr, "RazaoSocialTomador", 1, 120, 1, t.RazaoSocial);
    if (g.comDocumentoEstrangeiro())
        g.campo(T::tcStr, "DocTomadorEstrangeiro", 0, 20, por(0, 1), g.documentoEstrangeiro());
    g.campo(T::tcStr, "TipoLogradouroTomador", 0, 10, 1, e.TipoLogradouro);
    g.campo(T::tcStr, "LogradouroTomador", 1, 50, 1, e.Endereco);
    g.campo(T::tcStr, "NumeroEnderecoTomador", 1, 9, 1, e.Numero);
    g.campo(T::tcStr, "ComplementoEnderecoTomador", 1, 30, 0, e.Complemento);
    g.campo(T::tcStr, "TipoBairroTomador", 0, 10, 1, e.TipoBairro);
    g.campo(T::tcStr, "BairroTomador", 1, 50, 1, e.Bairro);
    g.campo(T::tcStr, "CidadeTomador", 1, 10, por(0, 1), g.cidadeTomador());
    g.campo(T::tcStr, "CidadeTomadorDescricao", 1, 50, 1, g.descricaoCidadeTomador());
    g.campo(T::tcStr, "CEPTomador", 1, 8, 1, g.digitos(e.CEP));
    g.campo(T::tcStr, "EmailTomador", por(1, 0), 60, 1, t.Contato.Email);
    if constexpr (!legado) {
        g.campo(T::tcStr, "InscricaoMunicipalObra", 1, 11, 0, n.ConstrucaoCivil.Endereco.CodigoMunicipio);
        g.campo(T::tcStr, "ServicoObra", 1, 2, 0, n.ConstrucaoCivil.CodigoObra);
    }
    g.campo(T::tcStr, "CodigoAtividade", 1, 9, 1, g.codigoAtividade());
    if (g.comCodigoServico())
        g.campo(por(T::tcStr, T::tcInt), "CodigoServico", 4, 5, por(0, 1), g.digitos(n.Servico.ItemListaServico));
    g.campo(T::tcDe4, "AliquotaAtividade", 1, 11, 1, g.valor(v.Aliquota));
    g.campo(T::tcStr, "TipoRecolhimento", 1, 1, 1, g.tipoRecolhimento());
    g.campo(T::tcStr, "MunicipioPrestacao", 1, 10, 1, g.municipioPrestacao());
    g.campo(T::tcStr, "MunicipioPrestacaoDescricao", 1, 30, 1, g.descricaoMunicipioPrestacao());
    g.campo(T::tcStr, "Operacao", 1, 1, 1, g.operacao());
    g.campo(T::tcStr, "Tributacao", 1, 1, 1, g.tributacao());
    for (const auto& [nome, valor] : {std::pair<const char*, QVariant>{"ValorPIS", g.valor(v.ValorPis)},
                                      {"ValorCOFINS", g.valor(v.ValorCofins)}, {"ValorINSS", g.valor(v.ValorInss)},
                                      {"ValorIR", g.valor(v.ValorIr)}, {"ValorCSLL", g.valor(v.ValorCsll)}})
        g.campo(T::tcDe2, nome, 1, 15, 1, valor);
    for (const auto& [nome, valor] : {std::pair<const char*, QVariant>{"AliquotaPIS", g.valor(v.AliquotaPis)},
                                      {"AliquotaCOFINS", g.valor(v.AliquotaCofins)}, {"AliquotaINSS", g.valor(v.AliquotaInss)},
                                      {"AliquotaIR", g.valor(v.AliquotaIr)}, {"AliquotaCSLL", g.valor(v.AliquotaCsll)}})
        g.campo(T::tcDe4, nome, 1, 6, 1, valor);
    g.campo(T::tcStr, "DescricaoRPS", por(1, 0), 1500, 1, n.OutrasInformacoes);
    const auto [dddP, foneP] = g.telefone(g.telefonePrestador());
    const auto [dddT, foneT] = g.telefone(t.Contato.Telefone);
    g.campo(T::tcStr, "DDDPrestador", 0, 3, 1, dddP);
    // A mobile number has nine digits.
    g.campo(T::tcStr, "TelefonePrestador", 0, 9, 1, foneP);
    g.campo(T::tcStr, "DDDTomador", 0, 3, 1, dddT);
    g.campo(T::tcStr, "TelefoneTomador", 0, 9, 1, foneT);
    if (g.cancelado())
        g.campo(T::tcStr, "MotCancelamento", 1, 80, 1, n.MotivoCancelamento);
    else
        g.campo(T::tcStr, "MotCancelamento", 0, 80, 0, n.MotivoCancelamento);
    g.campo(T::tcStr, "CPFCNPJIntermediario", 0, 14, 0, g.digitos(g.intermediario()));

    const auto& deducoes = n.Servico.Deducao;
    if (deducoes.Count() > 0) {
        g.abrir("Deducoes");
        for (int i = 0; i < deducoes.Count(); ++i) {
            const auto& d = deducoes.Items(i);
            g.abrir("Deducao");
            g.campo(T::tcStr, "DeducaoPor", 1, 20, 1, g.deducaoPor(d));
            g.campo(T::tcStr, "TipoDeducao", 0, por(30, 255), 1, g.tipoDeducao(d));
            g.campo(T::tcStr, "CPFCNPJReferencia", 0, 14, por(0, 1), g.digitos(d.CpfCnpjReferencia));
            g.campo(T::tcStr, "NumeroNFReferencia", 0, 10, por(0, 1), d.NumeroNFReferencia);
            g.campo(T::tcDe2, "ValorTotalReferencia", 0, 18, por(0, 1), g.valor(d.ValorTotalReferencia));
            g.campo(T::tcDe2, "PercentualDeduzir", 0, 18, 1, g.valor(d.PercentualDeduzir));
            g.campo(T::tcDe2, "ValorDeduzir", 0, por(18, 8), 1, g.valor(d.ValorDeduzir));
            g.fechar();
        }
        g.limiteOcorrencias("Deducao", deducoes.Count());
        g.fechar();
    }
    const auto& itens = n.Servico.ItemServico;
    if (itens.Count() > 0) {
        g.abrir("Itens");
        for (int i = 0; i < itens.Count(); ++i) {
            const auto& it = itens.Items(i);
            g.abrir("Item");
            g.campo(T::tcStr, "DiscriminacaoServico", 1, 80, 1, it.Descricao);
            g.campo(T::tcDe4, "Quantidade", 1, 15, 1, g.valor(it.Quantidade));
            g.campo(g.valorUnitarioEm4Casas() ? T::tcDe4 : T::tcDe2, "ValorUnitario", 1, 20, 1, g.valor(it.ValorUnitario));
            g.campo(T::tcDe2, "ValorTotal", 1, 18, 1, g.valor(it.ValorTotal));
            g.campo(T::tcStr, "Tributavel", 1, 1, 0, g.simNao(it.Tributavel));
            g.fechar();
        }
        g.limiteOcorrencias("Item", itens.Count());
        g.fechar();
    }
}

// Giap: the content of "notaFiscal".
template <GeracaoNFSe geracao, class G>
void EscreverNotaGiap(G& g)
{
    using T = TZUDaTipoCampo;
    constexpr bool legado = geracao == GeracaoNFSe::Legado;
    const auto por = [](auto atual, decltype(atual) antigo) { return legado ? antigo : atual; };
    // The older generation takes any size where the layout sets none.
    constexpr int kSemLimite = 1000000;
    const auto& n = g.n;
    // The note's own data, empty on an RPS: the older generation leaves out a blank one.
    const auto daNota = [&](const char* nome, int max, const QString& valor) {
        if (!legado || !valor.trimmed().isEmpty())
            g.campo(T::tcStr, nome, 1, max, por(0, 1), valor);
    };
    g.abrir("dadosPrestador");
    g.campo(T::tcDatVcto, "dataEmissao", 1, 21, 1, g.data(n.DataEmissaoRps));
    g.campo(T::tcStr, "im", 1, 11, 1, g.inscricaoPrestador());
    g.campo(por(T::tcInt, T::tcStr), "numeroRps", 1, 11, 1, g.numeroRps());
    if constexpr (!legado)
        g.campo(T::tcStr, "loteRps", 1, 11, 0, n.NumeroLote);
    daNota("numeroNota", 11, n.Numero);
    daNota("codigoVerificacao", 11, n.CodigoVerificacao);
    // A link is an address: the older generation sizes it for one.
    daNota("link", por(11, kSemLimite), n.Link);
    g.fechar();

    const auto& s = g.enderecoServico();
    g.abrir("dadosServico");
    g.campo(T::tcStr, "bairro", 1, 25, 1, s.Bairro);
    g.campo(T::tcStr, "cep", 1, 9, 1, g.cep(s.CEP));
    g.campo(T::tcStr, "cidade", 1, 30, 1, s.xMunicipio);
    // What a valid address or customer may lack the older generation writes empty rather than leave out.
    g.campo(T::tcStr, "complemento", por(1, 0), 30, por(0, 1), s.Complemento);
    g.campo(T::tcStr, "logradouro", 1, 50, 1, s.Endereco);
    g.campo(T::tcStr, "numero", 1, 10, 1, s.Numero);
    g.campo(T::tcStr, "pais", 1, 9, 1, s.xPais);
    g.campo(T::tcStr, "uf", 1, 2, 1, s.UF);
    g.fechar();

    const auto& t = n.Tomador;
    const auto& e = t.Endereco;
    const QString documento = g.digitos(t.IdentificacaoTomador.CpfCnpj);
    g.abrir("dadosTomador");
    g.campo(T::tcStr, "bairro", 1, por(25, 50), 1, e.Bairro);
    g.campo(T::tcStr, "cep", 1, 9, 1, g.cep(e.CEP));
    g.campo(T::tcStr, "cidade", 1, 50, 1, g.cidadeTomador());
    g.campo(T::tcStr, "complemento", por(1, 0), por(30, 60), por(0, 1), e.Complemento);
    g.campo(T::tcStr, "documento", 1, 14, 1, documento);
    g.campo(T::tcStr, "email", por(1, 0), por(14, 60), 1, t.Contato.Email);
    g.campo(T::tcStr, "ie", por(1, 0), 14, por(0, 1), g.digitos(t.IdentificacaoTomador.InscricaoEstadual));
    g.campo(T::tcStr, "logradouro", 1, 50, 1, e.Endereco);
    g.campo(T::tcStr, "nomeTomador", 1, 120, 1, t.RazaoSocial);
    g.campo(T::tcStr, "numero", 1, por(10, 50), 1, e.Numero);
    g.campo(T::tcStr, "pais", 1, por(9, 50), 1, e.xPais);
    g.campo(T::tcStr, "tipoDoc", 1, por(1, 120), 1, TipoDocumentoGiap(documento));
    g.campo(T::tcStr, "uf", 1, por(2, 50), 1, e.UF);
    g.fechar();

    const auto& v = n.Servico.Valores;
    const int maxValor = por(15, kSemLimite);
    g.abrir("detalheServico");
    for (const auto& [nome, valor] : {std::pair<const char*, QVariant>{"cofins", g.valor(v.ValorCofins)},
                                      {"csll", g.valor(v.ValorCsll)}, {"deducaoMaterial", g.valor(v.ValorDeducoes)},
                                      {"descontoIncondicional", g.valor(v.DescontoIncondicionado)},
                                      {"inss", g.valor(v.ValorInss)}, {"ir", g.valor(v.ValorIr)}})
        g.campo(T::tcDe2, nome, 1, maxValor, 1, valor);
    // The current generation writes the retention's code, the older one the amount withheld.
    g.campo(por(T::tcStr, T::tcDe2), "issRetido", 1, por(1, kSemLimite), 1, g.issRetido());
    g.abrir("item");
    g.campo(g.formatoAliquota(), "aliquota", 1, 15, 1, g.valor(v.Aliquota));
    g.campo(por(T::tcInt, T::tcStr), "cnae", 1, 8, por(0, 1), g.numero(n.Servico.CodigoCnae));
    if constexpr (!legado)
        g.campo(T::tcInt, "nbs", 1, 9, 0, g.numero(n.Servico.CodigoNBS));
    g.campo(por(T::tcInt, T::tcStr), "codigo", 1, 4, 1, g.numero(n.Servico.ItemListaServico));
    // The current generation writes the description and the remarks as typed.
    g.campo(T::tcStr, "descricao", 1, 4000, 1, g.descricao(), "", legado);
    g.campo(T::tcDe2, "valor", 1, 15, 1, g.valor(v.ValorServicos));
    g.fechar();
    g.campo(T::tcStr, "obs", por(1, 0), 4000, 1, g.observacoes(), "", legado);
    g.campo(T::tcDe2, "pisPasep", 1, maxValor, 1, g.valor(v.ValorPis));
    g.fechar();
}

// Equiplano: the content of "rps". The service lines come from the adapter (`g.servicos(escrever)` calls
// `escrever(code, value, rate, base, ISS, description)` for each), as the groups the current generation
// alone writes (`g.ibsCbs()`, after the retentions).
template <GeracaoNFSe geracao, class G>
void EscreverRpsEquiplano(G& g)
{
    using T = TZUDaTipoCampo;
    constexpr bool legado = geracao == GeracaoNFSe::Legado;
    const auto por = [](auto atual, decltype(atual) antigo) { return legado ? antigo : atual; };
    const auto& n = g.n;
    const auto& s = n.Servico;
    const auto& v = s.Valores;
    g.campo(por(T::tcInt, T::tcInt64), "nrRps", 1, 15, 1, g.numeroRps(), "Numero do RPS");
    g.campo(T::tcStr, "nrEmissorRps", 1, 1, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
    g.campo(T::tcDatHor, "dtEmissaoRps", 19, 19, 1, g.data(n.DataEmissao), por("Data e Hora de Emissão", "Data de emissão"));
    g.campo(T::tcStr, "stRps", 1, 1, 1, QStringLiteral("1"));
    g.campo(T::tcStr, "tpTributacao", 1, 1, 1, g.naturezaOperacao());
    if constexpr (!legado)
        g.campo(T::tcStr, "nrCidadeIbgeServico", 0, 7, 0, s.CodigoMunicipio);
    g.campo(T::tcStr, "isIssRetido", 1, 1, 1, g.issRetido());

    const auto& t = n.Tomador;
    const auto& id = t.IdentificacaoTomador;
    if (!id.CpfCnpj.isEmpty() && !t.RazaoSocial.isEmpty()) {
        const QString documento = g.digitos(id.CpfCnpj);
        const QString estrangeiro = g.documentoEstrangeiro();
        const auto& e = t.Endereco;
        g.abrir("tomador");
        g.abrir("documento");
        g.campo(T::tcStr, "nrDocumento", 1, 14, 1, documento);
        g.campo(T::tcStr, "tpDocumento", 1, 1, 1, TipoDocumentoEquiplano(documento, estrangeiro));
        g.campo(T::tcStr, "dsDocumentoEstrangeiro", 0, 20, 1, estrangeiro);
        g.fechar();
        g.campo(T::tcStr, "nmTomador", 1, 80, 1, t.RazaoSocial);
        g.campo(T::tcStr, "dsEmail", por(1, 0), 80, 0, t.Contato.Email);
        g.campo(T::tcStr, "nrInscricaoEstadual", por(1, 0), 20, 0, id.InscricaoEstadual);
        if constexpr (!legado)
            g.campo(T::tcStr, "nrInscricaoMunicipal", 1, 20, 0, id.InscricaoMunicipal);
        g.campo(T::tcStr, "dsEndereco", por(1, 0), 40, 1, e.Endereco);
        g.campo(T::tcStr, "nrEndereco", 0, 10, 1, e.Numero);
        g.campo(T::tcStr, "dsComplemento", 0, 60, 1, e.Complemento);
        g.campo(T::tcStr, "nmBairro", 0, 25, 1, e.Bairro);
        g.campo(T::tcStr, "nrCidadeIbge", 0, 7, 1, e.CodigoMunicipio);
        g.campo(T::tcStr, "nmUf", 0, 2, 1, e.UF);
        g.campo(T::tcStr, "nmPais", por(0, 1), 40, 1, e.xPais);
        g.campo(T::tcStr, "nrCep", 0, 15, 1, g.digitos(e.CEP));
        g.campo(T::tcStr, "nrTelefone", 0, 20, 1, t.Contato.Telefone);
        g.fechar();
    }

    g.abrir("listaServicos");
    g.servicos([&](const QString& codigo, const QVariant& valor, const QVariant& aliquota, const QVariant& base,
                   const QVariant& iss, const QString& descricao) {
        g.abrir("servico");
        g.codigoServico(codigo);
        g.campo(T::tcDe2, "vlServico", 1, 15, 1, valor);
        // Rates up to 100.00 fit the older generation's.
        g.campo(T::tcDe2, "vlAliquota", 1, por(2, 5), 1, aliquota);
        if (v.ValorDeducoes > decltype(v.ValorDeducoes)(0)) {
            g.abrir("deducao");
            g.campo(T::tcDe2, "vlDeducao", 1, 15, 1, g.valor(v.ValorDeducoes));
            g.campo(T::tcStr, "dsJustificativaDeducao", 1, 255, 1, v.JustificativaDeducao);
            g.fechar();
        }
        g.campo(T::tcDe2, "vlBaseCalculo", 1, 15, 1, base);
        g.campo(T::tcDe2, "vlIssServico", 1, 15, 1, iss);
        g.campo(T::tcStr, "dsDiscriminacaoServico", 1, 1024, 1, descricao);
        g.fechar();
    });
    g.fechar();

    g.campo(T::tcDe2, "vlTotalRps", 1, 15, 1, g.valor(v.ValorServicos));
    g.campo(T::tcDe2, "vlLiquidoRps", 1, 15, 1, g.valor(v.ValorLiquidoNfse));
    g.abrir("retencoes");
    for (const auto& [nome, valor] : {std::pair<const char*, QVariant>{"vlCofins", g.valor(v.ValorCofins)},
                                      {"vlCsll", g.valor(v.ValorCsll)}, {"vlInss", g.valor(v.ValorInss)},
                                      {"vlIrrf", g.valor(v.ValorIr)}, {"vlPis", g.valor(v.ValorPis)},
                                      {"vlIss", g.valor(v.ValorIssRetido)}})
        g.campo(T::tcDe2, nome, 1, 15, 1, valor);
    for (const auto& [nome, valor] : {std::pair<const char*, QVariant>{"vlAliquotaCofins", g.valor(v.AliquotaCofins)},
                                      {"vlAliquotaCsll", g.valor(v.AliquotaCsll)}, {"vlAliquotaInss", g.valor(v.AliquotaInss)},
                                      {"vlAliquotaIrrf", g.valor(v.AliquotaIr)}, {"vlAliquotaPis", g.valor(v.AliquotaPis)}})
        g.campo(T::tcDe2, nome, 1, por(2, 5), 1, valor);
    g.fechar();
    if constexpr (!legado) {
        g.ibsCbs();
        if (v.DescontoIncondicionado.sign() > 0)
            g.campo(T::tcDe2, "vlDesconto", 1, 15, 1, g.valor(v.DescontoIncondicionado));
        g.campo(T::tcStr, "dsImpostos", 1, 500, 0, v.dsImpostos);
    }
}

// ---- The readers' element lists, one for both generations ----
//
// Over a generation's reading `g`: `g.ler(name, field)` reads the element into the field as that generation
// reads the field's kind, `g.texto(name)` gives its text; the rest is named in each list.

// DSF: the customer's elements the RPS and the returned note both carry, its district, town and foreign document
// aside (the generations take those each in its own way).
template <class G, class Tomador>
void LerTomadorDSF(G& g, Tomador& t)
{
    g.ler("RazaoSocialTomador", t.RazaoSocial);
    g.ler("InscricaoMunicipalTomador", t.IdentificacaoTomador.InscricaoMunicipal);
    g.ler("CPFCNPJTomador", t.IdentificacaoTomador.CpfCnpj);
    g.ler("TipoLogradouroTomador", t.Endereco.TipoLogradouro);
    g.ler("LogradouroTomador", t.Endereco.Endereco);
    g.ler("NumeroEnderecoTomador", t.Endereco.Numero);
    g.ler("ComplementoEnderecoTomador", t.Endereco.Complemento);
    g.ler("TipoBairroTomador", t.Endereco.TipoBairro);
    g.ler("CEPTomador", t.Endereco.CEP);
    g.ler("EmailTomador", t.Contato.Email);
    t.Contato.Telefone = g.texto("DDDTomador") + g.texto("TelefoneTomador");
}

// DSF: the returned note's number, batch and verification code; some services name the number "NumeroNFe" and
// the code "CodigoVerificao".
template <class G, class NFSe>
void LerNumeroNotaDSF(G& g, NFSe& n)
{
    n.Numero = g.texto("NumeroNota");
    if (n.Numero.isEmpty())
        n.Numero = g.texto("NumeroNFe");
    g.ler("NumeroLote", n.NumeroLote);
    n.CodigoVerificacao = g.texto("CodigoVerificacao");
    if (n.CodigoVerificacao.isEmpty())
        n.CodigoVerificacao = g.texto("CodigoVerificao");
}

// DSF: the federal retentions and their rates (`g.lerAliquota(name, field)`, a rate as the generation reads one).
template <class G, class Valores>
void LerRetencoesDSF(G& g, Valores& v)
{
    g.ler("ValorPIS", v.ValorPis);
    g.ler("ValorCOFINS", v.ValorCofins);
    g.ler("ValorINSS", v.ValorInss);
    g.ler("ValorIR", v.ValorIr);
    g.ler("ValorCSLL", v.ValorCsll);
    g.lerAliquota("AliquotaPIS", v.AliquotaPis);
    g.lerAliquota("AliquotaCOFINS", v.AliquotaCofins);
    g.lerAliquota("AliquotaINSS", v.AliquotaInss);
    g.lerAliquota("AliquotaIR", v.AliquotaIr);
    g.lerAliquota("AliquotaCSLL", v.AliquotaCsll);
}

// DSF: one "Item" (`g.descricao(name)` the text with the generation's line breaks, `g.sim(name)` a yes).
template <class G, class Item>
void LerItemDSF(G& g, Item& i)
{
    i.Descricao = g.descricao("DiscriminacaoServico");
    g.ler("Quantidade", i.Quantidade);
    g.ler("ValorUnitario", i.ValorUnitario);
    g.ler("ValorTotal", i.ValorTotal);
    using SimNao = decltype(i.Tributavel);
    i.Tributavel = g.sim("Tributavel") ? SimNao::snSim : SimNao::snNao;
}

// DSF: one "Deducao" (`g.deducaoPor(text)` and `g.tipoDeducao(kind)` the generation's own values).
template <class G, class Deducao>
void LerDeducaoDSF(G& g, Deducao& d)
{
    d.DeducaoPor = g.deducaoPor(g.texto("DeducaoPor"));
    d.TipoDeducao = g.tipoDeducao(TipoDeducaoDSFDe(g.texto("TipoDeducao")));
    g.ler("CPFCNPJReferencia", d.CpfCnpjReferencia);
    g.ler("NumeroNFReferencia", d.NumeroNFReferencia);
    g.ler("ValorTotalReferencia", d.ValorTotalReferencia);
    g.ler("PercentualDeduzir", d.PercentualDeduzir);
    g.ler("ValorDeduzir", d.ValorDeduzir);
}

} // namespace kiv::fiscal
