// Distribution of DF-e: the request, the reply with its compressed documents, the client that names and saves them,
// and the plain sending of a prepared message.
#include "NFeWebServicesTeste.h"

#include "fiscal/base/DFeUtil.h"

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;
using kiv::platform::Decimal;

namespace {

const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// Keys for notes of the supplier whose CNPJ also appears in the documents below, differing only in
// the note number. The unnamed namespace keeps this apart from functions of the same name in other
// test sources.
QString Chave(int nNF)
{
    return GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), QStringLiteral("33000167000101"), 1, nNF,
                            1, 12345678, 55);
}

// A note summary, which carries its key in chNFe. The value 1500.50 differs from the one in
// ProcNFe, so a mix-up between summary and full note would show.
QByteArray ResNFe(const QString& chave, int cSit = 1)
{
    return QStringLiteral("<resNFe xmlns=\"%1\" versao=\"1.01\"><chNFe>%2</chNFe><CNPJ>33000167000101</CNPJ>"
                          "<xNome>Fornecedor Exemplo SA</xNome><IE>110042490114</IE>"
                          "<dhEmi>2026-03-10T09:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>1500.50</vNF>"
                          "<digVal>ZGlnZXN0</digVal><dhRecbto>2026-03-10T09:01:00-03:00</dhRecbto>"
                          "<nProt>135260000000001</nProt><cSitNFe>%3</cSitNFe></resNFe>")
        .arg(kNs, chave)
        .arg(cSit)
        .toUtf8();
}

// A cancellation summary. Its type 110111, the key and sequence 1 are the parts from which the
// file name is later expected.
QByteArray ResEvento(const QString& chave)
{
    return QStringLiteral("<resEvento xmlns=\"%1\" versao=\"1.01\"><cOrgao>35</cOrgao><CNPJ>33000167000101</CNPJ>"
                          "<chNFe>%2</chNFe><dhEvento>2026-03-11T08:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
                          "<nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento>"
                          "<dhRecbto>2026-03-11T08:00:05-03:00</dhRecbto><nProt>135260000000002</nProt></resEvento>")
        .arg(kNs, chave)
        .toUtf8();
}

// A full note with its protocol. The key appears only in the Id attribute, behind the prefix NFe,
// so the reader has to take it from there. cStat is a parameter because the situation of the note
// is derived from it.
QByteArray ProcNFe(const QString& chave, int cStat)
{
    return QStringLiteral("<nfeProc xmlns=\"%1\" versao=\"4.00\"><NFe><infNFe Id=\"NFe%2\" versao=\"4.00\"><ide>"
                          "<dhEmi>2026-03-10T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>33000167000101</CNPJ>"
                          "<xNome>Fornecedor Exemplo SA</xNome><IE>110042490114</IE></emit><total><ICMSTot>"
                          "<vNF>99.90</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt>"
                          "<digVal>ZGln</digVal><dhRecbto>2026-03-10T09:01:00-03:00</dhRecbto>"
                          "<nProt>135260000000003</nProt><cStat>%3</cStat></infProt></protNFe></nfeProc>")
        .arg(kNs, chave)
        .arg(cStat)
        .toUtf8();
}

// A correction letter together with its registration. The key goes in three times, and the Id is
// ID, the type 110110, the key and the two-digit sequence 01.
QByteArray ProcEvento(const QString& chave)
{
    return QStringLiteral("<procEventoNFe xmlns=\"%1\" versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110110%2%3\">"
                          "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>33000167000101</CNPJ><chNFe>%2</chNFe>"
                          "<dhEvento>2026-03-12T08:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
                          "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                          "<descEvento>Carta de Correcao</descEvento><xCorrecao>Texto da correcao</xCorrecao>"
                          "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
                          "<cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>%2</chNFe>"
                          "<tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento><nProt>135260000000004</nProt>"
                          "</infEvento></retEvento></procEventoNFe>")
        .arg(kNs, chave, QStringLiteral("01"))
        .toUtf8();
}

// The wrapper element and the tag names of the query by key are constructor arguments, so the
// texts expected below repeat what is passed here.
TDistDFeInt Pedido()
{
    return TDistDFeInt(QStringLiteral("1.01"), QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\""),
                       QStringLiteral("nfeDadosMsg"), QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
}

// Checks how the request chooses its party element and its single query group, and that an
// unreadable NSU stops it before any text is produced.
TEST(DistribuicaoPedido, PartyAndQueryForms)
{
    // parte is the party element expected in the text and consulta the query group at its end. A
    // null consulta stands for the query by key, which cannot be a literal because the key is
    // computed.
    struct Caso {
        const char* nome;
        QString doc;
        QString ultNSU;
        QString nsu;
        QString chave;
        const char* parte;
        const char* consulta;
    };
    // Punctuation is removed first; then 11 digits make a CPF, 13 are padded to a CNPJ, and
    // nothing gives an empty CPF. An NSU wins over a key, and with neither of them ultNSU is used,
    // fifteen zeros if empty. 4294967296 is 2 to the power of 32: cut to 32 bits it would become 0
    // and ask for everything again.
    const Caso casos[] = {
        {"punctuated CNPJ", QStringLiteral("33.000.167/0001-01"), {}, {}, {}, "<CNPJ>33000167000101</CNPJ>",
         "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {"punctuated CPF", QStringLiteral("987.654.321-00"), QStringLiteral("4567"), {}, {}, "<CPF>98765432100</CPF>",
         "<distNSU><ultNSU>000000000004567</ultNSU></distNSU>"},
        {"13 digits become a CNPJ", QStringLiteral("3000167000101"), {}, QStringLiteral("12"), {},
         "<CNPJ>03000167000101</CNPJ>", "<consNSU><NSU>000000000000012</NSU></consNSU>"},
        {"empty party", {}, {}, {}, Chave(1), "<CPF></CPF>", nullptr},
        {"NSU wins over the key", QStringLiteral("33000167000101"), {}, QStringLiteral("999999999999999"), Chave(1),
         "<CNPJ>33000167000101</CNPJ>", "<consNSU><NSU>999999999999999</NSU></consNSU>"},
        {"an NSU above 32 bits keeps its digits", QStringLiteral("33000167000101"), QStringLiteral("000004294967296"),
         {}, {}, "<CNPJ>33000167000101</CNPJ>", "<distNSU><ultNSU>000004294967296</ultNSU></distNSU>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new request for each row, so that no NSU or key from an earlier row can decide the
        // query.
        TDistDFeInt d = Pedido();
        d.tpAmb = TZUDaTipoAmbiente::taHomologacao;
        d.cUFAutor = 35;
        d.CNPJCPF = c.doc;
        d.ultNSU = c.ultNSU;
        d.NSU = c.nsu;
        d.Chave = c.chave;
        const QString xml = d.GerarXML();
        EXPECT_TRUE(xml.startsWith(QStringLiteral("<nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                                  "versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor>")))
            << xml.toStdString();
        EXPECT_TRUE(xml.contains(QString::fromLatin1(c.parte))) << xml.toStdString();
        const QString consulta = c.consulta ? QString::fromLatin1(c.consulta)
                                            : QStringLiteral("<consChNFe><chNFe>") + Chave(1)
                                                  + QStringLiteral("</chNFe></consChNFe>");
        // Matching the end of the text also proves that no second query group follows the expected
        // one.
        EXPECT_TRUE(xml.endsWith(consulta + QStringLiteral("</distDFeInt></nfeDadosMsg>"))) << xml.toStdString();
        // Only rows whose party is given in plain digits go to the schema; the empty party is left
        // out because it yields an empty CPF.
        if (c.doc.size() > 0 && !c.doc.contains(QLatin1Char('-'))) {
            // The schema describes distDFeInt without its wrapper, so the 13 characters of the
            // opening nfeDadosMsg tag and the 14 of the closing one are cut off.
            const QString semGrupo = xml.mid(13, xml.size() - 13 - 14);
            EXPECT_EQ(ErrosContraEsquema(semGrupo, QStringLiteral("distDFeInt_v1.01.xsd")), QString());
        }
    }
    // An NSU that cannot be read is refused: asking from zero would fetch the whole distribution again.
    for (const char* ruim : {"abc", "12a", "1234567890123456", "-1"})
        for (const bool ultimo : {true, false}) {
            // Each bad text is tried in both fields. 12a would pass as 12 if reading stopped at
            // the first letter, and the long number has 16 digits, one more than allowed.
            SCOPED_TRACE(ruim);
            TDistDFeInt d = Pedido();
            d.CNPJCPF = QStringLiteral("33000167000101");
            (ultimo ? d.ultNSU : d.NSU) = QString::fromLatin1(ruim);
            try {
                (void)d.GerarXML();
                // Reached only when nothing was thrown. It records the failure and lets the
                // remaining values run.
                ADD_FAILURE() << "sent";
            } catch (const EZUDaException& e) {
                // The message quotes the text as it was given, so the user can recognise the wrong
                // input.
                EXPECT_EQ(e.message(), QStringLiteral("NSU inválido: \"%1\" (até 15 dígitos)").arg(QLatin1String(ruim)));
            }
        }
    TDistDFeInt semUF = Pedido();
    // Without a state of the author the element is left out entirely, not written as zero.
    EXPECT_FALSE(semUF.GerarXML().contains(QStringLiteral("cUFAutor")));
    EXPECT_TRUE(TDistDFeInt::ObterNomeArquivo().endsWith(QStringLiteral("-con-dist-dfe.xml")));
}

// descompactarDocZip takes base64 text and a size limit and returns the document or nothing.
// Nobody tells it the compression, so it has to recognise the form from the bytes.
TEST(DistribuicaoDescompactacao, EveryPublishedFormAndTheLimit)
{
    const QByteArray doc = ResNFe(Chave(1));
    using C = FakeSefaz::Compactacao;
    for (C forma : {C::Gzip, C::Zlib, C::Deflate, C::Zip}) {
        SCOPED_TRACE(int(forma));
        const auto r = descompactarDocZip(FakeSefaz::compactar(doc, forma).toBase64(), kLimiteDocZip);
        // The optional must hold a value before the next line dereferences it.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, doc);
    }
    // A few kilobytes that would inflate to more than the limit are refused, not expanded.
    const QByteArray bomba = FakeSefaz::compactar(QByteArray(kLimiteDocZip + 1, '\0'), C::Gzip);
    // The packed data is small, so the refusal below must come from the expanded size, which is
    // one byte over the limit, and not from the size of the input.
    EXPECT_LT(bomba.size(), 100 * 1024);
    EXPECT_FALSE(descompactarDocZip(bomba.toBase64(), kLimiteDocZip).has_value());
    // The limit is inclusive: 1000 bytes pass a limit of 1000, while 1001 are refused.
    EXPECT_TRUE(descompactarDocZip(FakeSefaz::compactar(QByteArray(1000, 'a'), C::Gzip).toBase64(), 1000).has_value());
    EXPECT_FALSE(descompactarDocZip(FakeSefaz::compactar(QByteArray(1001, 'a'), C::Gzip).toBase64(), 1000).has_value());
    // Characters outside the base64 alphabet make the whole text invalid; they are not skipped.
    EXPECT_FALSE(descompactarDocZip("not base64!", kLimiteDocZip).has_value());
    // A stream cut after 20 bytes gives nothing at all, so a caller never receives half a document
    // as if it were whole.
    EXPECT_FALSE(descompactarDocZip(FakeSefaz::compactar(doc, C::Gzip).left(20).toBase64(), kLimiteDocZip).has_value());
}

// Adds nothing to the common fixture; it only groups these tests under a name of their own.
class DistribuicaoTeste : public ComponenteNFeTeste {};

// Follows replies through TRetDistDFeInt alone: unpacking, recognising the schema, filling the
// summary and naming the file. The first reader is used again at the end, with its three documents
// still in it.
TEST_F(DistribuicaoTeste, ReplyIsReadNamedListedAndSaved)
{
    const QString a = Chave(11);
    TRetDistDFeInt r(&nfe, QStringLiteral("NFe"));
    // One reply mixes a summary, a full note and an event, since each kind is read by different
    // rules. ultNSU 103 below maxNSU 200 means that more documents are waiting.
    r.XmlRetorno = FakeSefaz::retDistDFeInt(
        138, QStringLiteral("Documento localizado"), QStringLiteral("000000000000103"), QStringLiteral("000000000000200"),
        FakeSefaz::docZip(QStringLiteral("000000000000101"), QStringLiteral("resNFe_v1.01.xsd"), ResNFe(a))
            + FakeSefaz::docZip(QStringLiteral("000000000000102"), QStringLiteral("procNFe_v4.00.xsd"), ProcNFe(a, 101))
            + FakeSefaz::docZip(QStringLiteral("000000000000103"), QStringLiteral("procEventoNFe_v1.00.xsd"),
                                ProcEvento(a)));
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, QStringLiteral("000000000000103"));
    EXPECT_EQ(r.maxNSU, QStringLiteral("000000000000200"));
    // The references taken below point into this list, so its size is asserted first.
    ASSERT_EQ(r.docZip.size(), 3);
    const TdocZipCollectionItem& res = r.docZip[0];
    EXPECT_EQ(res.schema, TSchemaDFe::schresNFe);
    EXPECT_EQ(res.NSU, QStringLiteral("000000000000101"));
    EXPECT_EQ(res.resDFe.chDFe, a);
    EXPECT_EQ(res.resDFe.vNF, Decimal::parse(u"1500.50"));
    EXPECT_EQ(res.resDFe.tpNF, TTipoNFe::tnSaida);
    // The XML declaration is added by the reader; the packed document has none.
    EXPECT_TRUE(res.XML.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe")));
    EXPECT_TRUE(res.NomeArq.endsWith(a + QStringLiteral("-resNFe.xml")));
    const TdocZipCollectionItem& proc = r.docZip[1];
    EXPECT_EQ(proc.schema, TSchemaDFe::schprocNFe);
    // The protocol status 101 becomes a cancelled situation; the full note has no cSitNFe from
    // which it could be read directly.
    EXPECT_EQ(proc.resDFe.cSitDFe, TSituacaoDFe::snCancelado);
    // Although the full note has another structure, its value and issuer end up in the same resDFe
    // fields as those of a summary.
    EXPECT_EQ(proc.resDFe.vNF, Decimal::parse(u"99.90"));
    EXPECT_EQ(proc.resDFe.xNome, QStringLiteral("Fornecedor Exemplo SA"));
    EXPECT_TRUE(proc.NomeArq.endsWith(a + QStringLiteral("-nfe.xml")));
    const TdocZipCollectionItem& ev = r.docZip[2];
    EXPECT_EQ(ev.schema, TSchemaDFe::schprocEventoNFe);
    EXPECT_EQ(ev.procEvento.tpEvento, TZUDaTipoEvento::teCCe);
    EXPECT_EQ(ev.procEvento.detEvento.xCorrecao, QStringLiteral("Texto da correcao"));
    EXPECT_EQ(ev.procEvento.RetinfEvento.cStat, 135);
    // The name of an event is its type, the key and the sequence in two digits: 110110, then the
    // key, then 01.
    EXPECT_TRUE(ev.NomeArq.endsWith(QStringLiteral("110110") + a + QStringLiteral("01-procEventoNFe.xml")));
    EXPECT_TRUE(r.XML.contains(QStringLiteral("procEventoNFe")));

    // A later document of an unknown schema stops the reading; what came before stays.
    TRetDistDFeInt ruim(&nfe, QStringLiteral("NFe"));
    ruim.XmlRetorno = FakeSefaz::retDistDFeInt(
        138, QStringLiteral("Documento localizado"), {}, {},
        FakeSefaz::docZip(QStringLiteral("1"), QStringLiteral("resNFe_v1.01.xsd"), ResNFe(a))
            + FakeSefaz::docZip(QStringLiteral("2"), QStringLiteral("resXYZ_v1.00.xsd"), ResNFe(a)));
    EXPECT_FALSE(ruim.LerXml());
    // The unknown document is already in the list when the reading stops, so after a false result
    // the last entry may be incomplete.
    EXPECT_EQ(ruim.docZip.size(), 2);
    EXPECT_EQ(ruim.docZip[0].resDFe.chDFe, a);

    // The documents of one reply together stay under their own limit.
    TRetDistDFeInt lote(&nfe, QStringLiteral("NFe"));
    // The limit is one and a half documents. Either one would fit alone, but the second brings the
    // sum to two, so it is the running total that stops the reading.
    lote.limiteLote = ResNFe(a).size() + ResNFe(a).size() / 2;
    lote.XmlRetorno = FakeSefaz::retDistDFeInt(
        138, QStringLiteral("Documento localizado"), {}, {},
        FakeSefaz::docZip(QStringLiteral("1"), QStringLiteral("resNFe_v1.01.xsd"), ResNFe(a))
            + FakeSefaz::docZip(QStringLiteral("2"), QStringLiteral("resNFe_v1.01.xsd"), ResNFe(a)));
    EXPECT_FALSE(lote.LerXml());
    // The refused document keeps its entry but has no XML, while the first one remains usable.
    EXPECT_EQ(lote.docZip.size(), 2);
    EXPECT_FALSE(lote.docZip[0].XML.isEmpty());
    EXPECT_TRUE(lote.docZip[1].XML.isEmpty());

    // A key that could climb out of the download folder names no file.
    TRetDistDFeInt hostil(&nfe, QStringLiteral("NFe"));
    QByteArray doc = ResNFe(a);
    // The path is put in place of the key before packing, so the document stays well formed and
    // the reading succeeds; only the naming refuses it.
    doc.replace(a.toUtf8(), "../../../../../../tmp/x");
    hostil.XmlRetorno = FakeSefaz::retDistDFeInt(
        138, QStringLiteral("Documento localizado"), {}, {},
        FakeSefaz::docZip(QStringLiteral("1"), QStringLiteral("resNFe_v1.01.xsd"), doc));
    ASSERT_TRUE(hostil.LerXml());
    EXPECT_FALSE(hostil.docZip[0].NomeArq.contains(QLatin1String("..")));
    // An empty name means that there is nowhere to save, so callers must test for it before
    // writing.
    EXPECT_TRUE(hostil.GerarNomeArquivo(hostil.docZip[0]).isEmpty());

    // 137 without documents keeps the list as it was.
    r.XmlRetorno = FakeSefaz::retDistDFeInt(137, QStringLiteral("Nenhum documento localizado"),
                                            QStringLiteral("000000000000200"), QStringLiteral("000000000000200"));
    // Finding nothing is a successful answer. Since the three earlier documents stay in docZip,
    // code that reuses a reader must look at cStat before taking the list as new.
    EXPECT_TRUE(r.LerXml());
    EXPECT_EQ(r.docZip.size(), 3);
}

// Follows a query through the component, from the request sent to the national environment to the
// files left in the download folder.
TEST_F(DistribuicaoTeste, ClientAsksTheNationalEnvironmentAndSavesWhatTheSettingsSay)
{
    const QString a = Chave(21);
    TArquivosConfNFe& arq = nfe.Configuracoes().Arquivos();
    // Saving is on in general but off for events, so notes and events of the same reply must be
    // treated differently.
    arq.Salvar = true;
    arq.SalvarEvento = false;
    // The downloads go below the test's own folder.
    arq.DownloadDFe.PathDownload = pasta.filePath(QStringLiteral("download"));
    // The fourth document belongs to another kind of fiscal document. Unlike the unknown schema in
    // the test above, it must not make the query fail, but it gets no place in the list of files.
    sefaz.responder(
        QStringLiteral("NFeDistribuicaoDFe"),
        FakeSefaz::retDistDFeInt(
            138, QStringLiteral("Documento localizado"), QStringLiteral("000000000000003"),
            QStringLiteral("000000000000003"),
            FakeSefaz::docZip(QStringLiteral("000000000000001"), QStringLiteral("resNFe_v1.01.xsd"), ResNFe(a))
                + FakeSefaz::docZip(QStringLiteral("000000000000002"), QStringLiteral("resEvento_v1.01.xsd"),
                                    ResEvento(a))
                + FakeSefaz::docZip(QStringLiteral("000000000000003"), QStringLiteral("procNFe_v4.00.xsd"),
                                    ProcNFe(a, 100))
                + FakeSefaz::docZip(QStringLiteral("000000000000004"), QStringLiteral("resCTe_v1.00.xsd"),
                                    QByteArray("<resCTe><chCTe>1</chCTe></resCTe>"))));

    EXPECT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, QStringLiteral("11222333000181"), QStringLiteral("0")));
    // The request goes to AN although the author's state is 35: that code does not choose the
    // authority here.
    EXPECT_EQ(sefaz.autorizadores().last(), QStringLiteral("AN"));
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("NFeDistribuicaoDFe")).last();
    EXPECT_EQ(p.elementoCorpo, QStringLiteral("nfeDistDFeInteresse"));
    EXPECT_TRUE(p.cUFCabecalho.isEmpty());
    EXPECT_TRUE(p.soapAction.contains("NFeDistribuicaoDFe/nfeDistDFeInteresse"));
    // The 0 given by the caller is padded to fifteen digits and asks for everything from the
    // start.
    EXPECT_EQ(p.valor(QStringLiteral("ultNSU")), QStringLiteral("000000000000000"));

    const TDistribuicaoDFe& d = nfe.WebServices().DistribuicaoDFe;
    // The list holds the names of three documents out of four, whether or not they were written,
    // so an entry is no proof that the file exists.
    ASSERT_EQ(d.ListaArqs.size(), 3);
    EXPECT_TRUE(d.ListaArqs[0].endsWith(a + QStringLiteral("-resNFe.xml")));
    EXPECT_TRUE(d.ListaArqs[1].endsWith(QStringLiteral("110111") + a + QStringLiteral("01-resEventoNFe.xml")));
    EXPECT_TRUE(d.ListaArqs[2].endsWith(a + QStringLiteral("-nfe.xml")));
    EXPECT_TRUE(QFile::exists(d.ListaArqs[0]));
    EXPECT_FALSE(QFile::exists(d.ListaArqs[1])) << "events are saved only when SalvarEvento says so";
    EXPECT_TRUE(QFile::exists(d.ListaArqs[2]));
    // The file is read back from disk, so this also covers the added declaration and the encoding
    // used for saving.
    EXPECT_EQ(ErrosContraEsquema(LerTexto(d.ListaArqs[0]), QStringLiteral("resNFe_v1.01.xsd")), QString());

    sefaz.responder(QStringLiteral("NFeDistribuicaoDFe"),
                    FakeSefaz::retDistDFeInt(137, QStringLiteral("Nenhum documento localizado"),
                                             QStringLiteral("000000000000003"), QStringLiteral("000000000000003")));
    EXPECT_TRUE(nfe.DistribuicaoDFePorNSU(35, QStringLiteral("11222333000181"), QStringLiteral("3")));
    // The list of files is emptied for the new query, so the names from the previous answer cannot
    // be mistaken for new downloads.
    EXPECT_TRUE(nfe.WebServices().DistribuicaoDFe.ListaArqs.isEmpty());

    sefaz.responder(QStringLiteral("NFeDistribuicaoDFe"),
                    FakeSefaz::retDistDFeInt(656, QStringLiteral("Rejeicao: Consumo Indevido"), {}, {}));
    // A rejection (656) is raised with the authority's text as its message, unlike 137, which
    // counts as success.
    EXPECT_EQ(Falha([&] { nfe.DistribuicaoDFePorChaveNFe(35, QStringLiteral("11222333000181"), a); }),
              QStringLiteral("Rejeicao: Consumo Indevido"));
    // The refused request was sent all the same, with the key in its query by key.
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NFeDistribuicaoDFe")).last().valor(QStringLiteral("chNFe")), a);
}

// This service sends a message prepared by the caller and hands back the answer as text, so
// address, SOAP action and XML must all be set before Executar.
TEST_F(DistribuicaoTeste, PlainSendingLeavesTheAnswerUnread)
{
    sefaz.responder(QStringLiteral("NfeStatusServico"), FakeSefaz::retConsStatServ(107, QStringLiteral("Servico em Operacao")));
    TNFeEnvioWebService& w = nfe.WebServices().EnvioWebService;
    // The fake supplies the address of its SP status service, because here the caller and not the
    // configuration decides where the message goes.
    w.URLEnvio = sefaz.url(QStringLiteral("NFe"), QStringLiteral("SP"), QStringLiteral("NfeStatusServico"));
    w.SoapActionEnvio = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    w.XMLEnvio = QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                                "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
    EXPECT_TRUE(w.Executar());
    // The test sets no version on the service; the value agrees with the versao attribute of the
    // message.
    EXPECT_EQ(w.Versao(), QStringLiteral("4.00"));
    // The status has to be looked up in the raw text, since the answer is not turned into fields.
    EXPECT_TRUE(w.RetWS().contains(QStringLiteral("<cStat>107</cStat>")));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeStatusServico")).last().valor(QStringLiteral("xServ")),
              QStringLiteral("STATUS"));
}

} // namespace
