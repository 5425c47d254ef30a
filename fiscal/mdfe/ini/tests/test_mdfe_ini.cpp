// The INI form of an MDF-e: what a round trip keeps and loses, the reading rules of its lists, and its refusals.
#include "fiscal/mdfe/document/tests/MDFeFixtures.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"
#include "fiscal/mdfe/ini/TMDFeIniReader.h"
#include "fiscal/mdfe/ini/TMDFeIniWriter.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::mdfe;
using namespace kiv::fiscal::mdfe::testing;

namespace {

QString falha(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

TMDFe ler(const QString& ini)
{
    TMDFe m;
    TMDFeIniReader r(m);
    r.LerIni(ini);
    return m;
}

QDateTime meiaNoite(const QDateTime& d) { return d.isValid() ? QDateTime(d.date(), QTime(0, 0), d.timeSpec()) : d; }

// What the form does not carry, taken out of the record written.
void semOQueOIniPerde(TMDFe& m)
{
    m.infMDFe.Id.clear();
    m.Ide.cDV = 0;
    m.Ide.tpAmb = TZUDaTipoAmbiente::taProducao;
    m.Ide.dhEmi = meiaNoite(m.Ide.dhEmi);
    m.Ide.dhIniViagem = meiaNoite(m.Ide.dhIniViagem);
    m.ferrov.dhTrem = meiaNoite(m.ferrov.dhTrem);
    m.infMDFeSupl.qrCodMDFe.clear();
}

} // namespace

TEST(MDFeIni, RoundTripKeepsWhatTheFormCarries)
{
    for (auto preencher : {PreencherRodoviarioTela, PreencherRodoviarioCompleto, PreencherAereo, PreencherAquaviario,
                           PreencherFerroviario}) {
        TMDFe original;
        preencher(original);
        TMDFeXmlWriter(original).GerarXml();  // the key the form checks
        const QString ini = TMDFeIniWriter(original).GravarIni();
        EXPECT_TRUE(ini.endsWith(QLatin1String("\r\n")));
        EXPECT_FALSE(ini.contains(QLatin1String("\r\n\r\n")));
        const TMDFe lido = ler(ini);
        semOQueOIniPerde(original);
        SCOPED_TRACE(original.Ide.modal == TModalMDFe::moRodoviario ? "road" : "other modal");
        EXPECT_EQ(Campos(lido).join(QLatin1Char('\n')).toStdString(), Campos(original).join(QLatin1Char('\n')).toStdString());
    }
}

TEST(MDFeIni, KeyMustCheckBeforeWriting)
{
    TMDFe m;
    PreencherRodoviarioTela(m);
    EXPECT_EQ(falha([&] { (void)TMDFeIniWriter(m).GravarIni(); }),
              QStringLiteral("MDFe Inconsistente para gerar INI. Chave Inválida."));
    m.infMDFe.Id = QStringLiteral("MDFe") + QString::fromLatin1(kChaveManifesto).left(43) + QLatin1Char('5');
    EXPECT_EQ(falha([&] { (void)TMDFeIniWriter(m).GravarIni(); }),
              QStringLiteral("MDFe Inconsistente para gerar INI. Chave Inválida."));
}

TEST(MDFeIni, ReadingRules)
{
    // Defaults of ide, the state code from the issuer's state, CNPJCPF before CNPJ.
    const TMDFe a = ler(QStringLiteral("[ide]\nnMDF=7\n[emit]\nCNPJ=1\nCNPJCPF=11222333000181\nUF=SP\n"));
    EXPECT_EQ(a.Ide.tpTransp, TTransportadorMDFe::ttETC);
    EXPECT_EQ(a.Ide.cUF, 35);
    EXPECT_EQ(a.Ide.modelo, QStringLiteral("58"));
    EXPECT_EQ(a.Ide.serie, 1);
    EXPECT_EQ(a.Ide.verProc, QStringLiteral("ZUDaMDFe"));
    EXPECT_EQ(a.emit.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(a.infMDFe.versao, 3.0);

    // Gates: an empty loading municipality ends its list; an empty CIOT owner still makes an item; "fim" in
    // lower case is a value.
    const TMDFe b = ler(QStringLiteral("[ide]\nmodal=1\n[CARR001]\nxMunCarrega=\n[infCIOT001]\nCNPJCPF=\n"
                                       "[lacRodo001]\nnLacre=fim\n[lacRodo002]\nnLacre=FIM\n"));
    EXPECT_TRUE(b.Ide.infMunCarrega.isEmpty());
    EXPECT_EQ(b.rodo.infANTT.infCIOT.Count(), 1);
    EXPECT_EQ(b.rodo.lacRodo.Count(), 1);
    EXPECT_EQ(b.rodo.lacRodo.first().nLacre, QStringLiteral("fim"));

    // Payments: a cash payment reads no instalments; bank data follow their own payment; no infPag001, none.
    const TMDFe c = ler(QStringLiteral(
        "[ide]\nmodal=1\n[infPag001]\nCNPJCPF=11222333000181\nindPag=0\n[infPrazo001001]\nvParcela=10\n"
        "[infBanc001]\nPIX=chave-1\ncodBanco=001\n[infPag002]\nCNPJCPF=52998224725\nindPag=1\n"
        "[infPrazo002001]\nvParcela=5,50\ndVenc=15/04/2026\n[infBanc002]\ncodBanco=237\ncodAgencia=1234\n"));
    ASSERT_EQ(c.rodo.infANTT.infPag.Count(), 2);
    EXPECT_TRUE(c.rodo.infANTT.infPag[0].infPrazo.isEmpty());
    EXPECT_EQ(c.rodo.infANTT.infPag[0].infBanc.PIX, QStringLiteral("chave-1"));
    EXPECT_TRUE(c.rodo.infANTT.infPag[0].infBanc.codBanco.isEmpty());
    EXPECT_EQ(c.rodo.infANTT.infPag[1].infPrazo.first().vParcela, Decimal::parse(QStringLiteral("5.50")));
    EXPECT_EQ(c.rodo.infANTT.infPag[1].infBanc.codAgencia, QStringLiteral("1234"));
    EXPECT_TRUE(ler(QStringLiteral("[ide]\nmodal=1\n[infPag002]\nCNPJCPF=1\n")).rodo.infANTT.infPag.isEmpty());

    // Authorised parties: the digits alone; an empty one ends the list. Air: an empty nac reads nothing more.
    const TMDFe d = ler(QStringLiteral("[ide]\nmodal=2\n[autXML01]\nCNPJCPF=529.982.247-25\n[autXML02]\nCNPJCPF=\n"
                                       "[autXML03]\nCNPJCPF=11222333000181\n[aereo]\nnac=\nmatr=PRGOL\n"));
    ASSERT_EQ(d.autXML.Count(), 1);
    EXPECT_EQ(d.autXML.first().CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_TRUE(d.aereo.matr.isEmpty());

    // A section of another modal is not read.
    EXPECT_TRUE(ler(QStringLiteral("[ide]\nmodal=2\n[Rodo]\ncodAgPorto=X\n")).rodo.codAgPorto.isEmpty());

    EXPECT_EQ(falha([] { ler(QStringLiteral("<a>texto</a>")); }), QStringLiteral("String INI informada não é válida."));
    EXPECT_EQ(falha([] { ler(QStringLiteral("/sem/tal/arquivo.ini")); }),
              QStringLiteral("Arquivo: /sem/tal/arquivo.ini não encontrado."));
}

TEST(MDFeIni, AValueWithALineBreakStaysOneValue)
{
    TMDFe m;
    PreencherRodoviarioTela(m);
    TMDFeXmlWriter(m).GerarXml();
    m.emit.enderEmit.xCpl = QStringLiteral("SALA 2\r\n[ide]\r\nnMDF=999");
    const QString ini = TMDFeIniWriter(m).GravarIni();
    const TMDFe lido = ler(ini);
    EXPECT_EQ(lido.Ide.nMDF, 15);
    EXPECT_EQ(lido.emit.enderEmit.xCpl, QStringLiteral("SALA 2\r\n[ide]\r\nnMDF=999"));
}
