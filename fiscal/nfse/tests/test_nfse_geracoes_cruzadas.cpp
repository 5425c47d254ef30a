// The layouts both generations write from one element list (DSF, Giap, Equiplano): a note written by either
// generation's writer and read back by either generation's reader comes back with the same values.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QMap>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

namespace legado = fiscal::nfselegado;

// One reading of a note: the values compared, as text, by name.
using Resumo = QMap<QString, QString>;

// Pairs names and values by position only, so both resumo overloads and the expected list in the
// test must follow the order of nomes. A list that is too short leaves the last names with empty
// text, because value(i) gives an empty string past the end.
Resumo resumoDe(const QStringList& valores)
{
    static const QStringList nomes {QStringLiteral("rps"), QStringLiteral("serie"), QStringLiteral("data"), QStringLiteral("valor"),
                                    QStringLiteral("aliquota"), QStringLiteral("retido"), QStringLiteral("item"),
                                    QStringLiteral("documento"), QStringLiteral("nome"), QStringLiteral("municipio"),
                                    QStringLiteral("discriminacao"), QStringLiteral("itens")};
    Resumo r;
    for (int i = 0; i < nomes.size(); ++i)
        r.insert(nomes.at(i), valores.value(i));
    return r;
}

// "name=value" lines, for a failure to show what differs.
std::string texto(const Resumo& r)
{
    // QMap walks its keys in sorted order, so two summaries with the same entries always give the
    // same text, and a missing entry shows up as a missing line.
    QStringList linhas;
    for (auto i = r.cbegin(); i != r.cend(); ++i)
        linhas << i.key() + QLatin1Char('=') + i.value();
    return linhas.join(QLatin1Char('\n')).toStdString();
}

// A template because each generation has its own enum with the same enumerator names. A state
// other than these two becomes "?", which matches neither expected letter and fails the
// comparison.
template <class Situacao>
QString retido(Situacao s)
{
    return s == Situacao::stNormal ? QStringLiteral("N") : s == Situacao::stRetencao ? QStringLiteral("R") : QStringLiteral("?");
}

// Two fixed decimals make 5 and 5.00 compare equal as "5.00"; a difference beyond the second
// decimal may not show.
QString valor(const Decimal& d) { return d.toFixed(2); }

Resumo resumo(const TNFSe& n)
{
    const auto& s = n.Servico;
    // Each item becomes description/quantity/unit value and the items are joined by semicolons, so
    // a lost, extra or reordered item changes the text.
    QStringList itens;
    for (int i = 0; i < s.ItemServico.Count(); ++i)
        itens << s.ItemServico[i].Descricao + QLatin1Char('/') + valor(s.ItemServico[i].Quantidade) + QLatin1Char('/')
                     + valor(s.ItemServico[i].ValorUnitario);
    // A reader may fill only the issue date, which then stands in for the RPS date. Only the day
    // is compared; the time is dropped.
    const QDateTime data = n.DataEmissaoRps.isValid() ? n.DataEmissaoRps : n.DataEmissao;
    return resumoDe({n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie, data.date().toString(Qt::ISODate),
                     valor(s.Valores.ValorServicos), valor(s.Valores.Aliquota), retido(s.Valores.IssRetido), s.ItemListaServico,
                     n.Tomador.IdentificacaoTomador.CpfCnpj, n.Tomador.RazaoSocial, n.Tomador.Endereco.CodigoMunicipio,
                     s.Discriminacao, itens.join(QLatin1Char(';'))});
}

// The same summary for the older record, whose dates and rate are plain doubles; they are
// converted here so that both overloads give identical text.
Resumo resumo(const legado::TNFSe& n)
{
    const auto& s = n.Servico;
    QStringList itens;
    for (int i = 0; i < s.ItemServico.Count(); ++i)
        itens << s.ItemServico.Items(i).Descricao + QLatin1Char('/') + valor(s.ItemServico.Items(i).Quantidade)
                     + QLatin1Char('/') + valor(s.ItemServico.Items(i).ValorUnitario);
    // Zero means no date in this record. The number counts days from 30 December 1899 with the
    // time as its fraction, and the cast to qint64 cuts that off: 45721.4 gives 5 March 2025.
    const double data = n.DataEmissaoRps != 0 ? n.DataEmissaoRps : n.DataEmissao;
    return resumoDe({n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie,
                     QDate(1899, 12, 30).addDays(qint64(data)).toString(Qt::ISODate), valor(s.Valores.ValorServicos),
                     valor(Decimal::fromDouble(s.Valores.Aliquota)), retido(s.Valores.IssRetido), s.ItemListaServico,
                     n.Tomador.IdentificacaoTomador.CpfCnpj, n.Tomador.RazaoSocial, n.Tomador.Endereco.CodigoMunicipio,
                     s.Discriminacao, itens.join(QLatin1Char(';'))});
}

// One note in both records: RPS 57 of series A of 5 March 2025, two hours of service at 50.25, 5 % not withheld.
const char* const kDescricao = "Revisao & ajuste <motor>";
// The ampersand here and the angle brackets in the description have to be escaped in the XML, so
// an error in writing or reading them shows up in the comparison.
const char* const kNome = "Maria D'Avila & Filhos";

// Sets only part of the record. The series, issue date, rate, service item and customer document
// must already be there, since the test expects values for them.
void preenche(TNFSe& r, bool retido)
{
    r.IdentificacaoRps.Numero = QStringLiteral("57");
    // Both dates are the same, so the summary gives one day whichever of them a layout carries.
    r.DataEmissaoRps = r.DataEmissao;
    r.Servico.Valores.ValorServicos = Decimal::parse(u"100.50");
    r.Servico.Valores.BaseCalculo = r.Servico.Valores.ValorServicos;
    // 5 % of 100.50 is 5.025, rounded to 5.03.
    r.Servico.Valores.ValorIss = Decimal::parse(u"5.03");
    r.Servico.Discriminacao = QString::fromUtf8(kDescricao);
    r.Servico.CodigoMunicipio = QStringLiteral("3550308");
    r.Tomador.RazaoSocial = QString::fromUtf8(kNome);
    r.Tomador.Endereco.CodigoMunicipio = QStringLiteral("3550308");
    r.Tomador.Endereco.UF = QStringLiteral("SP");
    r.Servico.Tributacao = TTributacao::ttTributavel;
    // Withholding moves no other amount: the withheld value is the whole ISS, 5.03.
    if (retido) {
        r.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
        r.Servico.Valores.ValorIssRetido = r.Servico.Valores.ValorIss;
    }
    TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
    i.Descricao = QString::fromUtf8(kDescricao);
    i.CodServ = QStringLiteral("01.01");
    i.Quantidade = Decimal(2);
    i.ValorUnitario = Decimal::parse(u"50.25");
    // The item total agrees with the service value: 2 x 50.25 = 100.50.
    i.ValorTotal = r.Servico.Valores.ValorServicos;
    i.Aliquota = Decimal(5);
    i.Tributavel = TnfseSimNao::snSim;
}

// Builds on the ABRASF note of the older tests and overrides what must agree with preenche. The
// service value and rate are not set here and have to come from that base note.
legado::TNFSe notaLegada(bool retido)
{
    legado::TNFSe n = legado::teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "57";
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissao = legado::teste::dia(2025, 3, 5, 10);
    n.DataEmissaoRps = n.DataEmissao;
    // Set outright, so that only the branch for retido below makes the note a withheld one.
    n.Servico.Valores.IssRetido = legado::TnfseSituacaoTributaria::stNormal;
    n.Servico.Valores.ValorLiquidoNfse = Decimal::parse(u"100.50");
    n.Servico.Discriminacao = QString::fromUtf8(kDescricao);
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Tomador.RazaoSocial = QString::fromUtf8(kNome);
    n.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
    n.PrestadorServico.Endereco.UF = "SP";
    n.Servico.Tributacao = legado::TTributacao::ttTributavel;
    if (retido) {
        n.Servico.Valores.IssRetido = legado::TnfseSituacaoTributaria::stRetencao;
        n.Servico.Valores.ValorIssRetido = n.Servico.Valores.ValorIss;
    }
    auto& i = n.Servico.ItemServico.New();
    i.Descricao = QString::fromUtf8(kDescricao);
    // The older item has two text fields and, below, two amount fields; filling both alike gives
    // the same result whichever one a layout writes.
    i.Discriminacao = i.Descricao;
    i.CodLCServ = "01.01";
    i.Quantidade = Decimal(2);
    i.ValorUnitario = Decimal::parse(u"50.25");
    i.ValorTotal = Decimal::parse(u"100.50");
    i.ValorServicos = i.ValorTotal;
    i.Aliquota = 5;
    i.Tributavel = legado::TnfseSimNao::snSim;
    return n;
}

// One provider as each generation knows it: the town settings for the current component and the
// enumerator for the older classes.
struct Layout {
    const char* nome;
    Cidade cidade;
    legado::TnfseProvedor provedor;
    QStringList foraDoLeiaute;   // what the layout does not carry back, or each generation carries its own way
};

// This and the next namespace must stay above kLayouts, which uses them while it is being
// initialized; objects of one source file are built in order of definition.
const QString kLot = QStringLiteral("http://issdsf.teste/WsNFe2/LoteRps");
const QString kEquiplanoNs = QStringLiteral("http://equiplano.teste/esnfs");
const Layout kLayouts[] = {
    {"DSF", {.nome = "ISSDSF", .provedor = "ISSDSF", .classe = "TZUDaNFSeProviderISSDSF",
             .extra = QStringLiteral("Versao=1.00\nHomNameSpace=%1\nProNameSpace=%1").arg(kLot)},
     legado::TnfseProvedor::proIssDSF,
     // The service is told by its items.
     {QStringLiteral("item"), QStringLiteral("discriminacao")}},
    {"Giap", {.nome = "Giap", .provedor = "Giap", .classe = "TZUDaNFSeProviderGiap", .extra = QStringLiteral("Versao=1.00")},
     legado::TnfseProvedor::proGiap,
     // No series, town code or items come back; the current generation writes the retention as its code ("0", "1") and
     // the item as a number ("101"), the older one the amount withheld and the item's digits ("0101").
     {QStringLiteral("serie"), QStringLiteral("municipio"), QStringLiteral("itens"), QStringLiteral("retido"), QStringLiteral("item")}},
    {"Equiplano", {.nome = "Equiplano", .provedor = "Equiplano", .classe = "TZUDaNFSeProviderEquiplano",
                   .extra = QStringLiteral("Params=CodigoCidade:77\nHomNameSpace=%1\nProNameSpace=%1").arg(kEquiplanoNs)},
     legado::TnfseProvedor::proEquiplano,
     // The current reader makes a line of each service, the older one keeps none.
     {QStringLiteral("itens")}},
};

// Two writers and two readers that the test combines freely. A reader gives nullopt when it
// refuses the document, which keeps a failed reading apart from one with wrong values.
class GeracoesCruzadas : public CidadeTeste {
protected:
    QString escreveAtual(bool retido)
    {
        TNotaFiscal& n = novaNota(QStringLiteral("57"));
        preenche(n.NFSe(), retido);
        return n.GerarXML();
    }
    // The writer needs its layout version and identifier set before it runs; the callback does so,
    // taking the version from the provider.
    static QString escreveLegado(legado::TnfseProvedor p, bool retido)
    {
        legado::TNFSe n = notaLegada(retido);
        return legado::teste::escreve(n, p, [p](legado::TNFSeWClass& w) {
                   w.VersaoNFSe = legado::pnfsConversao::ProvedorToVersaoNFSe(p);
                   w.Identificador = "Id";
               })
            .xml;
    }
    // Reads into a newly added note, not the one that was written, so a value lost in the XML
    // cannot be hidden by the original. The layout is the one last set by escolher.
    std::optional<Resumo> leAtual(const QString& xml)
    {
        TNotaFiscal& lida = nfse.NotasFiscais().New();
        if (!lida.LerXML(xml))
            return std::nullopt;
        return resumo(lida.NFSe());
    }
    // The reader is bound to n when constructed and fills it, so n is summed up only after LerXml
    // succeeds.
    static std::optional<Resumo> leLegado(const QString& xml, legado::TnfseProvedor p)
    {
        legado::TNFSe n;
        legado::TNFSeR r(n);
        r.Leitor.setArquivo(xml);
        r.Provedor = p;
        if (!r.LerXml())
            return std::nullopt;
        return resumo(n);
    }
};

// Three layouts, each with and without withholding, and four writer and reader pairs: 24
// comparisons in all.
TEST_F(GeracoesCruzadas, EscritaPorUmaLidaPelasDuas)
{
    for (const Layout& l : kLayouts) {
        for (const bool retido : {false, true}) {
            SCOPED_TRACE(std::string(l.nome) + (retido ? " retido" : ""));
            // Has to come before escreveAtual and leAtual, which take no provider and work with
            // the town the component has.
            escolher(l.cidade);
            Resumo esperado = resumoDe({QStringLiteral("57"), QStringLiteral("A"), QStringLiteral("2025-03-05"), QStringLiteral("100.50"),
                                        QStringLiteral("5.00"), retido ? QStringLiteral("R") : QStringLiteral("N"), QStringLiteral("01.01"),
                                        QStringLiteral("12345678909"), QString::fromUtf8(kNome), QStringLiteral("3550308"),
                                        QString::fromUtf8(kDescricao), QString::fromUtf8(kDescricao) + QStringLiteral("/2.00/50.25")});
            // The same names are removed here and from each reading below; dropping them on one
            // side only would itself count as a difference.
            for (const QString& c : l.foraDoLeiaute)
                esperado.remove(c);
            const QString atual = escreveAtual(retido);
            const QString antigo = escreveLegado(l.provedor, retido);
            // Checked before reading, so an empty document is put down to its writer and not to a
            // reader.
            ASSERT_FALSE(atual.isEmpty());
            ASSERT_FALSE(antigo.isEmpty());
            const std::pair<const char*, std::optional<Resumo>> leituras[] = {
                {"atual -> atual", leAtual(atual)},
                {"atual -> legado", leLegado(atual, l.provedor)},
                {"legado -> atual", leAtual(antigo)},
                {"legado -> legado", leLegado(antigo, l.provedor)},
            };
            for (const auto& [caminho, lido] : leituras) {
                // Ends the test at a refused document, since the next line needs a value; the
                // message names the path that failed.
                ASSERT_TRUE(lido) << caminho;
                Resumo r = *lido;
                for (const QString& c : l.foraDoLeiaute)
                    r.remove(c);
                EXPECT_EQ(texto(r), texto(esperado)) << caminho;
            }
        }
    }
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
