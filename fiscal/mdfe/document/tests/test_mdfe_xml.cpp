// The MDF-e record written, checked by xmllint against the published schemas and read back field by field; the
// access key; documents the schemas refuse; the writer's choices by layout and the reader's tolerance.
#include "MDFeFixtures.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/mdfe/document/TMDFeXmlReader.h"
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::mdfe;
using namespace kiv::fiscal::mdfe::testing;

namespace {

// The record is not const because the writer completes it with the Id, the check digit and, when
// it is 0, the code. The alert list is replaced, not extended, so a list used for several calls
// holds the last run only.
QString escrever(TMDFe& m, QStringList* alertas = nullptr)
{
    TMDFeXmlWriter w(m);
    w.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    w.GerarXml();
    if (alertas)
        *alertas = w.ListaDeAlertas();
    return QString::fromUtf8(w.Xml());
}

// The schema wants a signature: well-formed stand-in values, never verified here.
void assinaturaFicticia(TMDFe& m)
{
    m.signature.DigestValue = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    m.signature.SignatureValue = QStringLiteral("AAAA");
    m.signature.X509Certificate = QStringLiteral("AAAA");
}

// The modal group as the manifest validates it: its content in an element of its own, in the MDF-e namespace.
QString modalIsolado(const QString& xml, const QString& tag)
{
    // The search is for the bare tag, such as <rodo>, so the group must be present and carry no
    // attributes. The cut-out text declares the namespace itself, because in the whole document it
    // is inherited from an outer element.
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype a = xml.indexOf(abre);
    const qsizetype b = xml.indexOf(fecha, a);
    return QLatin1Char('<') + tag + QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">")
           + xml.mid(a + abre.size(), b - a - abre.size()) + fecha;
}

// The reader fills the local record through a pointer and is done with it before the record is
// returned.
TMDFe ler(const QString& xml)
{
    TMDFe m;
    TMDFeXmlReader r(&m);
    r.Arquivo = xml;
    r.LerXml();
    return m;
}

// Gives the message of the EZUDaException that f throws. Without an exception it gives "<nada>",
// which matches no expected message, so a refusal that does not happen fails the comparison.
// Exceptions of other types pass through and fail the test.
QString falha(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

// One manifest per row, with the tag of its modal group and the schema that judges that group
// alone.
struct CasoManifesto {
    const char* nome;
    void (*preencher)(TMDFe&);
    const char* modal;
    const char* esquemaModal;
};

const CasoManifesto kManifestos[] = {
    {"road, as the screen fills it", PreencherRodoviarioTela, "rodo", "mdfeModalRodoviario_v3.00.xsd"},
    {"road, every group", PreencherRodoviarioCompleto, "rodo", "mdfeModalRodoviario_v3.00.xsd"},
    {"air", PreencherAereo, "aereo", "mdfeModalAereo_v3.00.xsd"},
    {"water", PreencherAquaviario, "aquav", "mdfeModalAquaviario_v3.00.xsd"},
    {"rail", PreencherFerroviario, "ferrov", "mdfeModalFerroviario_v3.00.xsd"},
};

} // namespace

// Each manifest is written, judged by xmllint twice, whole and then its modal group against its
// own schema, and read back. The writer must also raise no alerts, so its own checks and the
// schemas have to agree on these records.
TEST(MDFeXml, EveryModalIsSchemaValidAndReadsBackFieldByField)
{
    for (const CasoManifesto& caso : kManifestos) {
        SCOPED_TRACE(caso.nome);
        TMDFe original;
        caso.preencher(original);
        assinaturaFicticia(original);
        QStringList alertas;
        const QString xml = escrever(original, &alertas);
        EXPECT_TRUE(alertas.isEmpty()) << alertas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("mdfe_v3.00.xsd")), QString()) << xml.toStdString();
        EXPECT_EQ(ErrosXmllint(modalIsolado(xml, QString::fromLatin1(caso.modal)), QString::fromLatin1(caso.esquemaModal)),
                  QString());
        const TMDFe lido = ler(xml);
        // The original is listed after escrever has run, so it already holds the Id that the
        // writer put in and that the reader finds in the document.
        EXPECT_EQ(Campos(lido).join(QLatin1Char('\n')).toStdString(), Campos(original).join(QLatin1Char('\n')).toStdString());
    }
}

TEST(MDFeXml, VoyageNumberAndAdvancePaymentSurviveTheRoundTrip)
{
    TMDFe agua;
    PreencherAquaviario(agua);
    const QString xmlAgua = escrever(agua);
    // The element is called nViag while the field is nViagem, so both names are checked.
    EXPECT_TRUE(xmlAgua.contains(QLatin1String("<nViag>202603</nViag>")));
    EXPECT_EQ(ler(xmlAgua).aquav.nViagem, QStringLiteral("202603"));

    TMDFe estrada;
    PreencherRodoviarioCompleto(estrada);
    const QString xmlEstrada = escrever(estrada);
    EXPECT_TRUE(xmlEstrada.contains(QLatin1String("<tpAntecip>1</tpAntecip>")));
    // The value 1 in the element must come back as the member that permits anticipation, not as a
    // default.
    EXPECT_EQ(ler(xmlEstrada).rodo.infANTT.infPag.first().tpAntecip, TtpAntecip::taPermiteAntecipar);
}

// The key is checked three ways: against a known value, with a random code, and with a model that
// is not a number.
TEST(MDFeXml, AccessKeyFromTheRecord)
{
    TMDFe m;
    PreencherRodoviarioTela(m);
    TMDFeXmlWriter w(m);
    w.GerarXml();
    // Worked out apart: state, year and month, issuer, model, series, number, emission, code and modulo-11 digit.
    EXPECT_EQ(w.ChaveMDFe, QString::fromLatin1(kChaveManifesto));
    EXPECT_EQ(m.infMDFe.Id, QStringLiteral("MDFe") + QString::fromLatin1(kChaveManifesto));
    // With weights 2 to 9 repeated from the right, the first 43 digits add up to 539, which is 49
    // times 11; the remainder 0 gives the digit 0.
    EXPECT_EQ(m.Ide.cDV, 0);
    EXPECT_EQ(w.ObterNomeArquivo(), QString::fromLatin1(kChaveManifesto) + QStringLiteral("-MDFe.xml"));

    // No code: a random eight-digit one, kept in the record, so a second run gives the same key.
    TMDFe sem;
    PreencherRodoviarioTela(sem);
    // Zero stands for "no code given" and makes the writer draw one.
    sem.Ide.cMDF = 0;
    TMDFeXmlWriter w1(sem);
    w1.GerarXml();
    const QString chave = w1.ChaveMDFe;
    EXPECT_EQ(chave.size(), 44);
    // The code takes eight places from index 35, after state (2), year and month (4), issuer (14),
    // model (2), series (3), number (9) and emission (1).
    EXPECT_EQ(sem.Ide.cMDF, chave.mid(35, 8).toInt());
    EXPECT_NE(sem.Ide.cMDF, 0);
    EXPECT_EQ(sem.Ide.cDV, chave.right(1).toInt());
    // A new writer on the same record finds the code already filled and must not draw another.
    TMDFeXmlWriter w2(sem);
    w2.GerarXml();
    EXPECT_EQ(w2.ChaveMDFe, chave);

    TMDFe semModelo;
    PreencherRodoviarioTela(semModelo);
    // The model goes into the key as a number, so a text that does not convert stops the writing
    // with an exception.
    semModelo.Ide.modelo = QStringLiteral("5A");
    EXPECT_EQ(falha([&] { escrever(semModelo); }), QStringLiteral("'5A' não é um valor inteiro válido"));
}

TEST(MDFeXml, ReaderRefusesAKeyWhoseCheckDigitIsWrong)
{
    TMDFe m;
    PreencherRodoviarioTela(m);
    QString xml = escrever(m);
    const QString certa = QStringLiteral("MDFe") + QString::fromLatin1(kChaveManifesto);
    // The first 47 characters are "MDFe" and the 43 digits before the check digit, so only the
    // digit changes, from 0 to 7.
    xml.replace(certa, certa.left(47) + QLatin1Char('7'));
    EXPECT_EQ(falha([&] { ler(xml); }), QStringLiteral("Chave de acesso do MDF-e inválida: ") + certa.left(47)
                                             + QLatin1Char('7'));
}

TEST(MDFeXml, NFeKeyIsCheckedBeforeItIsAdded)
{
    // Keys worked out apart, modulo 11 over the first 43 places; the second has an issuer CNPJ with letters.
    const QString certa = QStringLiteral("43260311222333000181550010000001231000000013");
    const QString comLetras = QStringLiteral("43260312ABC34501DE35550010000001231000000014");
    TinfMunDescargaCollectionItem mun;
    // The prefix "NFe" is dropped before the key is stored.
    EXPECT_EQ(mun.AdicionarNFe(QStringLiteral("NFe") + certa).chNFe, certa);
    EXPECT_EQ(mun.AdicionarNFe(comLetras).chNFe, comLetras);
    // An empty text means the key is accepted; blanks around it do not count.
    EXPECT_EQ(MotivoChaveNFeRecusada(QStringLiteral(" ") + certa + QStringLiteral(" ")), QString());

    const struct {
        // Each row changes one thing in an accepted key. The letters of comLetras stand at indexes
        // 8 to 10 and 16 to 17, inside the CNPJ, which spans indexes 6 to 19; a capital letter is
        // accepted there and nowhere else.
        const char* caso;
        QString chave;
        QString motivo;
    } recusadas[] = {
        {"wrong check digit", certa.left(43) + QLatin1Char('4'),
         QStringLiteral("Chave de NF-e inválida: dígito verificador não confere: ") + certa.left(43) + QLatin1Char('4')},
        {"43 digits", certa.left(43), QStringLiteral("Chave de NF-e inválida: deve ter 44 dígitos: ") + certa.left(43)},
        {"45 digits", certa + QLatin1Char('0'),
         QStringLiteral("Chave de NF-e inválida: deve ter 44 dígitos: ") + certa + QLatin1Char('0')},
        {"letter outside the CNPJ", QStringLiteral("A") + certa.mid(1),
         QStringLiteral("Chave de NF-e inválida: deve ter 44 dígitos: A") + certa.mid(1)},
        {"small letter in the CNPJ", comLetras.left(8) + QStringLiteral("abc") + comLetras.mid(11),
         QStringLiteral("Chave de NF-e inválida: deve ter 44 dígitos: ") + comLetras.left(8) + QStringLiteral("abc")
             + comLetras.mid(11)},
        {"formatted in groups", FormatarChaveAcesso(certa),
         QStringLiteral("Chave de NF-e inválida: deve ter 44 dígitos: ") + FormatarChaveAcesso(certa)},
        {"empty", QString(), QStringLiteral("Chave de NF-e inválida: deve ter 44 dígitos: ")},
    };
    // MotivoChaveNFeRecusada returns the reason and AdicionarNFe throws it, so both must give the
    // same text.
    for (const auto& r : recusadas) {
        SCOPED_TRACE(r.caso);
        EXPECT_EQ(MotivoChaveNFeRecusada(r.chave), r.motivo);
        EXPECT_EQ(falha([&] { mun.AdicionarNFe(r.chave); }), r.motivo);
    }
    // The refused keys left nothing behind.
    EXPECT_EQ(mun.infNFe.Count(), 2);
}

TEST(MDFeXml, SchemasRefuseBrokenDocuments)
{
    // A row breaks either the record before writing (mudar) or the text after it (editar); the
    // function left empty is skipped. The modal flag tells whether the whole document or only the
    // road group goes to xmllint.
    struct Mutacao {
        const char* nome;
        std::function<void(TMDFe&)> mudar;
        std::function<void(QString&)> editar;
        const char* esquema;
        bool modal;
    };
    // The breakage has to lie in the part that the row's schema judges: plate and driver belong to
    // the road group, the other three to the manifest around it.
    const Mutacao casos[] = {
        {"a plate with a dash", [](TMDFe& m) { m.rodo.veicTracao.placa = QStringLiteral("ABC-1D2"); }, {},
         "mdfeModalRodoviario_v3.00.xsd", true},
        {"a missing tag", {}, [](QString& x) { x.remove(QRegularExpression(QStringLiteral("<UFFim>..</UFFim>"))); },
         "mdfe_v3.00.xsd", false},
        {"a driver without CPF", [](TMDFe& m) { m.rodo.veicTracao.condutor.first().CPF.clear(); }, {},
         "mdfeModalRodoviario_v3.00.xsd", true},
        {"an NF-e key of 43 digits", [](TMDFe& m) { m.infDoc.infMunDescarga.first().infNFe.first().chNFe.chop(1); },
         {}, "mdfe_v3.00.xsd", false},
        {"an unknown state", [](TMDFe& m) { m.Ide.UFFim = QStringLiteral("XX"); }, {}, "mdfe_v3.00.xsd", false},
    };
    for (const Mutacao& c : casos) {
        SCOPED_TRACE(c.nome);
        TMDFe m;
        PreencherRodoviarioTela(m);
        assinaturaFicticia(m);
        if (c.mudar)
            c.mudar(m);
        QString xml = escrever(m);
        if (c.editar)
            c.editar(xml);
        const QString alvo = c.modal ? modalIsolado(xml, QStringLiteral("rodo")) : xml;
        // Any message will do, since the wording belongs to xmllint.
        EXPECT_NE(ErrosXmllint(alvo, QString::fromLatin1(c.esquema)), QString());
    }
}

TEST(MDFeXml, LayoutDecidesTheGroups)
{
    // 1.00: dates without offset, the old modal version, no insurance, product or technical contact.
    TMDFe v1;
    PreencherRodoviarioCompleto(v1);
    // The same filler serves both layouts, so the differences below come from the version alone.
    v1.infMDFe.versao = 1.00;
    const QString x1 = escrever(v1);
    EXPECT_TRUE(x1.contains(QLatin1String("versaoModal=\"1.00\"")));
    EXPECT_TRUE(x1.contains(QLatin1String("<dhEmi>2026-03-15T10:20:30</dhEmi>")));
    for (const char* ausente : {"<seg>", "<prodPred>", "<infRespTec>", "<infANTT>", "<tpTransp>", "<lacRodo>"})
        EXPECT_FALSE(x1.contains(QLatin1String(ausente))) << ausente;
    // 3.00: the state's offset (RS, outside summer time), the ANTT group and the rest.
    TMDFe v3;
    PreencherRodoviarioCompleto(v3);
    const QString x3 = escrever(v3);
    EXPECT_TRUE(x3.contains(QLatin1String("<dhEmi>2026-03-15T10:20:30-03:00</dhEmi>")));
    for (const char* presente : {"<seg>", "<prodPred>", "<infRespTec>", "<infANTT>", "<tpTransp>1</tpTransp>",
                                 "<indCanalVerde>1</indCanalVerde>", "<CPFPg>52998224725</CPFPg>"})
        EXPECT_TRUE(x3.contains(QLatin1String(presente))) << presente;
}

TEST(MDFeXml, WriterEdgeCases)
{
    // Own cargo lists NF-e only, even when CT-e are in the record; later loading lists no documents at all.
    TMDFe propria;
    PreencherRodoviarioTela(propria);
    // The screen's manifest is own cargo, so the added CT-e stays in the record but must not reach
    // the text.
    propria.infDoc.infMunDescarga.first().infCTe.New().chCTe = QString::fromLatin1(kChaveCTe);
    const QString xp = escrever(propria);
    EXPECT_FALSE(xp.contains(QLatin1String("<infCTe>")));
    EXPECT_TRUE(xp.contains(QLatin1String("<infNFe>")));
    // The record still holds its NF-e here; the indicator alone keeps them out of the text.
    propria.Ide.indCarregaPosterior = TIndicador::tiSim;
    EXPECT_FALSE(escrever(propria).contains(QLatin1String("<infNFe>")));

    // A key stored with its letters is written as its digits; a wrong digit is written and reported.
    TMDFe chaves;
    PreencherRodoviarioTela(chaves);
    chaves.infDoc.infMunDescarga.first().infNFe[0].chNFe = QStringLiteral("NFe") + QString::fromLatin1(kChaveNFe1);
    QString errada = QString::fromLatin1(kChaveNFe2);
    // Index 43 is the check digit; this key ends in 5, so 9 is wrong.
    errada[43] = QLatin1Char('9');
    chaves.infDoc.infMunDescarga.first().infNFe[1].chNFe = errada;
    QStringList alertas;
    const QString xc = escrever(chaves, &alertas);
    EXPECT_TRUE(xc.contains(QStringLiteral("<chNFe>") + QString::fromLatin1(kChaveNFe1) + QStringLiteral("</chNFe>")));
    // One alert only: the key with the "NFe" prefix must not be reported.
    EXPECT_EQ(alertas, QStringList{QStringLiteral(
                  "TAG:%TAGNIVEL% ID:#049/chNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.")});

    // A fourth trailer is written, with the count alert; zero totals as the node rule writes them.
    TMDFe reboques;
    // The filler gives one trailer, so three copies make four, one above the maximum of three.
    PreencherRodoviarioCompleto(reboques);
    for (int i = 0; i < 3; ++i)
        reboques.rodo.veicReboque.append(reboques.rodo.veicReboque.first());
    // The two zeros behave differently: the cargo value is written as 0.00, while a zero count
    // leaves its element out.
    reboques.tot.vCarga = Decimal();
    reboques.tot.qCTe = 0;
    const QString xr = escrever(reboques, &alertas);
    EXPECT_EQ(xr.count(QLatin1String("<veicReboque>")), 4);
    EXPECT_TRUE(alertas.contains(QStringLiteral(
        "TAG:%TAGNIVEL% ID:#15/veicReboque() - Número de ocorrências maior que o máximo permitido - Máximo 3.")));
    EXPECT_TRUE(xr.contains(QLatin1String("<vCarga>0.00</vCarga>")));
    EXPECT_FALSE(xr.contains(QLatin1String("<qCTe>")));

    // A flight number of four characters is too short; the QR text is stored as CDATA.
    TMDFe aereo;
    PreencherAereo(aereo);
    aereo.aereo.nVoo = QStringLiteral("G312");
    // The text holds an ampersand, which CDATA lets stand unescaped.
    aereo.infMDFeSupl.qrCodMDFe = QStringLiteral("https://dfe-portal.svrs.local/mdfe/qrCode?chMDFe=1&tpAmb=2");
    const QString xa = escrever(aereo, &alertas);
    EXPECT_TRUE(alertas.contains(
        QStringLiteral("TAG:%TAGNIVEL% ID:#04/nVoo(Número do Vôo) - Tamanho menor que o mínimo permitido [G312].")));
    EXPECT_TRUE(xa.contains(QLatin1String("<qrCodMDFe><![CDATA[https://dfe-portal.svrs.local/mdfe/qrCode?chMDFe=1&tpAmb=2]]></qrCodMDFe>")));

    // A rail wagon writes its weights with three decimals; with a protocol the root is mdfeProc.
    TMDFe ferro;
    PreencherFerroviario(ferro);
    // The protocol number is given to an otherwise unprocessed manifest, which is enough to expect
    // the mdfeProc root and the protMDFe group.
    ferro.procMDFe.nProt = QStringLiteral("958260000000001");
    ferro.procMDFe.cStat = 100;
    const QString xf = escrever(ferro);
    EXPECT_TRUE(xf.startsWith(QLatin1String("<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe")));
    EXPECT_TRUE(xf.contains(QLatin1String("<pesoBC>30.000</pesoBC>")));
    EXPECT_TRUE(xf.contains(QLatin1String("<dhTrem>2026-03-15T22:45:00-03:00</dhTrem>")));
    EXPECT_TRUE(xf.contains(QLatin1String("<protMDFe versao=\"3.00\"><infProt><tpAmb>1</tpAmb>")));
}

TEST(MDFeXml, ReaderRules)
{
    TMDFe m;
    PreencherRodoviarioCompleto(m);
    m.procMDFe.nProt = QStringLiteral("958260000000001");
    m.procMDFe.cStat = 100;
    // This environment is written as 2, the text that the strict check below looks for and turns
    // into 3.
    m.procMDFe.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    QString xml = escrever(m);

    // A processed document fills the protocol; "MDFeProc" is taken as well.
    TMDFe lido = ler(xml);
    EXPECT_EQ(lido.procMDFe.nProt, QStringLiteral("958260000000001"));
    EXPECT_EQ(lido.procMDFe.cStat, 100);
    QString maiuscula = xml;
    // The replacement hits opening and closing tags alike, so the text stays well formed.
    maiuscula.replace(QLatin1String("mdfeProc"), QLatin1String("MDFeProc"));
    EXPECT_EQ(ler(maiuscula).procMDFe.nProt, QStringLiteral("958260000000001"));

    // The environment of a protocol is read strictly.
    QString ambiente = xml;
    // Searching from <infProt> on limits the change to the protocol; the tpAmb of the manifest
    // itself stays as it is.
    ambiente.replace(QLatin1String("<infProt><tpAmb>2</tpAmb>"), QLatin1String("<infProt><tpAmb>3</tpAmb>"));
    EXPECT_EQ(falha([&] { ler(ambiente); }), QStringLiteral("Valor string inválido para TZUDaTipoAmbiente: 3"));

    // A code outside its list gives the first member; "veicPrincipal" wins over "veicTracao".
    QString tolerante = escrever(m);
    // Unlike the protocol's environment above, this unknown code must be read without an
    // exception.
    tolerante.replace(QLatin1String("<tpCar>01</tpCar>"), QLatin1String("<tpCar>99</tpCar>"));
    tolerante.replace(QLatin1String("</veicTracao>"),
                      QLatin1String("</veicTracao><veicPrincipal><placa>PRI0A00</placa><tara>1</tara>"
                                    "<tpRod>01</tpRod><tpCar>00</tpCar></veicPrincipal>"));
    const TMDFe t = ler(tolerante);
    EXPECT_EQ(t.rodo.veicTracao.placa, QStringLiteral("PRI0A00"));
    // The added block has neither drivers nor cInt, so empty fields prove that the two vehicle
    // groups are not merged.
    EXPECT_TRUE(t.rodo.veicTracao.condutor.isEmpty());
    EXPECT_TRUE(t.rodo.veicTracao.cInt.isEmpty());

    // Missing pieces.
    EXPECT_EQ(falha([&] { ler(QStringLiteral("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"/>")); }),
              QStringLiteral("Arquivo xml incorreto."));
    EXPECT_EQ(falha([&] { ler({}); }), QStringLiteral("Arquivo xml da MDFe não carregado."));
    QString semVersao = escrever(m);
    // The leading blank and the closing bracket limit the search to versao attributes that end
    // their tag; versaoModal has another name and stays.
    semVersao.replace(QLatin1String(" versao=\"3.00\">"), QLatin1String(">"));
    EXPECT_EQ(falha([&] { ler(semVersao); }), QStringLiteral("Não encontrei o atributo: versao"));

    // Reading twice does not double the lists; "nAver" keeps its blanks.
    QString aver = escrever(m);
    aver.replace(QLatin1String("<nAver>AV-1</nAver>"), QLatin1String("<nAver> AV-1 </nAver>"));
    TMDFe duas;
    // One reader and one record serve both readings, so the second run meets lists that are
    // already filled.
    TMDFeXmlReader r(&duas);
    r.Arquivo = aver;
    r.LerXml();
    r.LerXml();
    EXPECT_EQ(duas.seg.Count(), 1);
    EXPECT_EQ(duas.seg.first().aver.first().nAver, QStringLiteral(" AV-1 "));
    EXPECT_EQ(duas.infDoc.infMunDescarga.first().infCTe.Count(), 1);
}
