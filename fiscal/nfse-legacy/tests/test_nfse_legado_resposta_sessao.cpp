// The answers to opening a session and to the query of a note's address.
#include "fiscal/nfse-legacy/readers/pnfsEnvLoteRpsResposta.h"

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;

// Flattens each message to "code/text/correction", so one list comparison checks count, order and
// all three fields at once. An empty correction still leaves its slash, as in "E001/primeira/".
template <class L>
QStringList mensagens(const L& lista)
{
    QStringList r;
    for (const auto& m : lista)
        r << m.Codigo + QLatin1Char('/') + m.Mensagem + QLatin1Char('/') + m.Correcao;
    return r;
}

TEST(NFSeLegadoRespostaSessao, EL)
{
    const struct {
        const char* nome;
        P provedor;
        const char* xml;
        bool ok;
        const char* hash;
        // Expected messages in the form mensagens() builds. The second EL row sends three and
        // expects one: E002, with nothing after its dash, must not appear, and neither must E003
        // behind it.
        QStringList mensagens;
    } casos[] = {
        {"hash only", P::proEL, "<autenticarResponse><return>abc123</return></autenticarResponse>", true, "abc123", {}},
        {"the second message ends the list", P::proEL,
         "<R><return/><mensagens>E001 - primeira</mensagens><mensagens>E002 - </mensagens>"
         "<mensagens>E003 - terceira</mensagens></R>",
         true, "", {"E001/primeira/"}},
        {"other providers", P::proABRASFv2, "<R><return>abc</return></R>", false, "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each row gets its own reader, with provider and text set before LerXml, so no hash or
        // message carries over from the row before.
        TretAbrirSessao r;
        r.Provedor = c.provedor;
        r.setArquivo(QString::fromLatin1(c.xml));
        // True does not mean a session was opened: the EL row with an empty return and an error
        // message also expects true. The other provider expects false and no hash, although its
        // return element holds "abc".
        EXPECT_EQ(r.LerXml(), c.ok);
        EXPECT_EQ(r.InfAbrirSessao.HashIdent, QString::fromLatin1(c.hash));
        EXPECT_EQ(mensagens(r.InfAbrirSessao.MsgRetorno), c.mensagens);
    }
}

TEST(NFSeLegadoRespostaURL, Address)
{
    const struct {
        const char* xml;
        // True for XML that can be read, even when it brings no address: the Outra row has a
        // UrlVisualizacao under an unrelated root and expects true with an empty URL. Only the
        // text that is not XML expects false.
        bool ok;
        const char* url;
    } casos[] = {
        {"<ConsultarUrlVisualizacaoNfseResposta><UrlVisualizacao>https://a/b?x=1&amp;y=2</UrlVisualizacao>"
         "</ConsultarUrlVisualizacaoNfseResposta>",
         true, "https://a/b?x=1&y=2"},
        {"<Envelope><Body><ConsultarUrlVisualizacaoNfseResult><UrlVisualizacao>https://c</UrlVisualizacao>"
         "</ConsultarUrlVisualizacaoNfseResult></Body></Envelope>",
         true, "https://c"},
        {"<Outra><UrlVisualizacao>https://d</UrlVisualizacao></Outra>", true, ""},
        {"not xml", false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml);
        TretURL r;
        r.Provedor = P::proABRASFv2;
        r.setArquivo(QString::fromLatin1(c.xml));
        EXPECT_EQ(r.LerXml(), c.ok);
        // The address must come back with its entities decoded, so "x=1&amp;y=2" in the answer is
        // "x=1&y=2" here.
        EXPECT_EQ(r.InfURL.URL, QString::fromLatin1(c.url));
    }
}

} // namespace
} // namespace kiv::fiscal::nfselegado
