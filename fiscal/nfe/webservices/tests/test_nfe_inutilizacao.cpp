// Voiding a range of numbers against the local authority.
#include "NFeWebServicesTeste.h"

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

// The first arg call fills %1, and the two-argument call then fills %2 and %3 in one pass, so a
// percent sign inside the motive is not taken for another placeholder. An empty nProt drops the
// whole nProt element. Year, series and the range 10 to 12 are fixed, whatever the request asked
// for.
QString RetInutNFe(int cStat, const QString& xMotivo, const QString& nProt)
{
    return QStringLiteral("<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut>"
                          "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>%1</cStat><xMotivo>%2</xMotivo>"
                          "<cUF>35</cUF><ano>25</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
                          "<nNFIni>10</nNFIni><nNFFin>12</nNFFin><dhRecbto>2026-03-16T08:00:05-03:00</dhRecbto>%3"
                          "</infInut></retInutNFe>")
        .arg(cStat)
        .arg(xMotivo, nProt.isEmpty() ? QString() : QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt>"));
}

TEST_F(ComponenteNFeTeste, VoidingARange)
{
    // State 35, year 25, CNPJ 11222333000181, model 55, series 001, then first and last number
    // padded to nine digits: 000000010 and 000000012.
    const QString id = QStringLiteral("ID35251122233300018155001000000010000000012");
    struct Caso {
        const char* nome;
        const char* cnpj;
        const char* justificativa;
        int ano;
        int cStat;  // 0: nothing is sent
        // Empty means the call raises nothing. In a row that is sent, a filled text is also the
        // motive put into the reply, so the error must repeat the authority's words.
        const char* falha;
        bool proc;
    };
    // The years 2025 and 25 must both go out as 25. The short justification has 18 characters with
    // its outer spaces but 14 once trimmed, so it fails the minimum of 15 only if trimming comes
    // before the length check.
    const Caso casos[] = {
        {"homologada", "11.222.333/0001-81", "Numeracao pulada por falha do sistema", 2025, 102, "", true},
        {"ano com dois digitos e pedido repetido", "11222333000181", "  Numeracao pulada por falha do sistema  ", 25,
         563, "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao", true},
        {"justificativa curta", "11222333000181", "  Falha sistema.  ", 2025, 0,
         "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres",
         false},
        {"CNPJ com digito errado", "11.222.333/0001-80", "Numeracao pulada por falha do sistema", 2025, 0,
         "CNPJ: 11222333000180, inválido.", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // Removes the folder itself with its contents, so files saved by an earlier row cannot be
        // counted and the component has to create the path again.
        QDir(pasta.path()).removeRecursively();
        // Requests are counted as a difference, so the check holds whether or not earlier rows'
        // requests are still recorded.
        const int antes = sefaz.pedidos(QStringLiteral("NfeInutilizacao")).size();
        // A reply is prepared only for rows that reach the authority, and only status 102 brings a
        // protocol number.
        if (c.cStat)
            sefaz.responder(QStringLiteral("NfeInutilizacao"),
                            RetInutNFe(c.cStat, QString::fromUtf8(c.falha[0] ? c.falha : "Inutilizacao de numero homologado"),
                                       c.cStat == 102 ? QStringLiteral("135260000077777") : QString()));
        const QString falha = Falha([&] {
            nfe.WebServices().Inutiliza(QString::fromLatin1(c.cnpj), QString::fromUtf8(c.justificativa), c.ano, 55, 1,
                                        10, 12);
        });
        EXPECT_EQ(falha, c.falha[0] ? QString::fromUtf8(c.falha) : QStringLiteral("<nada>"));
        const QList<PedidoSefaz> pedidos = sefaz.pedidos(QStringLiteral("NfeInutilizacao"));
        EXPECT_EQ(pedidos.size() - antes, c.cStat ? 1 : 0);
        // A row refused locally has no request to look at, and last() below needs a list that is
        // not empty.
        if (!c.cStat)
            continue;
        const PedidoSefaz& p = pedidos.last();
        EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("inutNFe_v4.00.xsd")), QString());
        EXPECT_TRUE(p.corpo.contains(QStringLiteral("Id=\"") + id + QLatin1Char('"')));
        EXPECT_EQ(p.valor(QStringLiteral("ano")), QStringLiteral("25"));
        // The second row was given spaces around this text, so equality here shows that the
        // trimmed form is what gets sent.
        EXPECT_EQ(p.valor(QStringLiteral("xJust")), QStringLiteral("Numeracao pulada por falha do sistema"));
        // The file name is the request's Id without its two leading letters "ID".
        const QStringList salvos = ArquivosTerminadosEm(pasta.path(), id.mid(2) + QStringLiteral("-procInutNFe.xml"));
        // The 563 rejection is saved too, not just the accepted request. This asserts because
        // first() on an empty list is not allowed.
        ASSERT_EQ(salvos.size(), c.proc ? 1 : 0);
        EXPECT_EQ(ErrosContraEsquema(LerTexto(salvos.first()), QStringLiteral("procInutNFe_v4.00.xsd")), QString());
        if (c.cStat == 102) {
            EXPECT_EQ(nfe.WebServices().Inutilizacao.Protocolo, QStringLiteral("135260000077777"));
            // The saved file loads back for the voiding report: request fields, signature and protocol.
            TinutNFe& lido = nfe.InutNFe();
            EXPECT_TRUE(lido.LerXML(salvos.first()));
            EXPECT_EQ(lido.ID, id);
            EXPECT_EQ(lido.nNFFin, 12);
            EXPECT_EQ(lido.CNPJ, QStringLiteral("11222333000181"));
            EXPECT_FALSE(lido.signature.DigestValue.isEmpty());
            EXPECT_EQ(lido.RetInutNFe.cStat, 102);
            EXPECT_EQ(lido.RetInutNFe.nProt, QStringLiteral("135260000077777"));
            EXPECT_EQ(lido.RetInutNFe.dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                      QStringLiteral("2026-03-16T08:00:05"));
            // The reply built by RetInutNFe has no xJust, so this value can only come from the
            // request half of the saved file.
            EXPECT_EQ(lido.RetInutNFe.xJust, QStringLiteral("Numeracao pulada por falha do sistema"));
            // A bare request: the reply part only carries the request's Id.
            TinutNFe pedido;
            EXPECT_TRUE(pedido.LerXMLFromString(p.corpo));
            EXPECT_EQ(pedido.RetInutNFe.cStat, 0);
            EXPECT_EQ(pedido.RetInutNFe.Id, id);
            // Text cut off after its opening tag is reported by a false result, not by an
            // exception.
            EXPECT_FALSE(pedido.LerXMLFromString(QStringLiteral("<inutNFe>")));
        }
    }
}

// Each refused row breaks one limit and must fail before a request goes out. The last two rows sit
// on the limits and must produce a request that the schema accepts.
TEST_F(ComponenteNFeTeste, VoidingRangeOutsideTheLayoutIsNeverSigned)
{
    const QString just = QStringLiteral("Numeracao pulada por falha do sistema");
    struct Caso {
        const char* nome;
        int ano, serie, ini, fin;
        QString xJust;
        const char* falha;  // empty: the range goes
    };
    // Both ends of the range are checked: -5 and 0 fail as first number, and 1000000000 fails as
    // last, one above 999999999. The year 125 has neither two nor four digits. A single-number
    // range, with first equal to last, is valid.
    const Caso casos[] = {
        {"inicio acima do fim", 2025, 1, 12, 10, just,
         "Numeração inválida para inutilização: o número inicial 12 é maior que o final 10"},
        {"negativo", 2025, 1, -5, 10, just, "Numeração inválida para inutilização: os números vão de 1 a 999999999"},
        {"zero", 2025, 1, 0, 10, just, "Numeração inválida para inutilização: os números vão de 1 a 999999999"},
        {"dez digitos", 2025, 1, 10, 1000000000, just,
         "Numeração inválida para inutilização: os números vão de 1 a 999999999"},
        {"serie 1000", 2025, 1000, 10, 12, just, "Série inválida para inutilização: 1000 (de 0 a 999)"},
        {"ano de tres digitos", 125, 1, 10, 12, just, "Ano inválido para inutilização: 125"},
        {"justificativa de 300", 2025, 1, 10, 12, QString(300, QLatin1Char('x')),
         "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no máximo 255 caracteres"},
        {"limites aceitos", 2025, 999, 999999999, 999999999, QString(255, QLatin1Char('x')), ""},
        {"serie zero, um numero", 25, 0, 1, 1, just, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = sefaz.pedidos(QStringLiteral("NfeInutilizacao")).size();
        // A reply is ready even for the refused rows, so a request sent by mistake would be
        // answered and show up in the count below.
        sefaz.responder(QStringLiteral("NfeInutilizacao"),
                        RetInutNFe(102, QStringLiteral("Inutilizacao de numero homologado"), QStringLiteral("135260000077777")));
        const QString falha = Falha([&] {
            nfe.WebServices().Inutiliza(QStringLiteral("11222333000181"), c.xJust, c.ano, 55, c.serie, c.ini, c.fin);
        });
        EXPECT_EQ(falha, c.falha[0] ? QString::fromUtf8(c.falha) : QStringLiteral("<nada>"));
        const QList<PedidoSefaz> pedidos = sefaz.pedidos(QStringLiteral("NfeInutilizacao"));
        // Asserts because the accepted rows read pedidos.last() next.
        ASSERT_EQ(pedidos.size() - antes, c.falha[0] ? 0 : 1);
        if (!c.falha[0])
            EXPECT_EQ(ErrosContraEsquema(pedidos.last().corpo, QStringLiteral("inutNFe_v4.00.xsd")), QString());
    }
}

} // namespace
