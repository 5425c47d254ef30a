// MDF-e codes both ways, the versions, the services and schemas of the operations, the configuration's INI form and
// folders, and the join of a document with its protocol.
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TProcDFe.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/mdfe/MDFeConversao.h"
#include "fiscal/mdfe/TConfiguracoesMDFe.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::mdfe;

// Each row checks two things, the member returned and the flag. A text that is not known still
// returns a member, so callers have to look at the flag before they use the value.
TEST(MDFeConversao, CodeTablesBothWays)
{
    struct Caso {
        const char* nome;
        QString texto;
        int membro;
        bool ok;
        // The converters return different enums. A lambda without captures casts each to int and
        // turns into a plain function pointer, so that one table can hold them all.
        int (*ler)(bool&, const QString&);
    };
    // Empty text is not treated alike: it fails for the modal, but is valid for high performance,
    // toll voucher, vehicle category and advance, where it gives the "no" or "none" member. High
    // performance "0" fails and yet returns tiSim, the opposite of what the digit suggests.
    // Service names match in any case, but a leading blank is refused.
    const Caso casos[] = {
        {"modal 3", QStringLiteral("3"), int(TModalMDFe::moAquaviario), true,
         [](bool& ok, const QString& s) { return int(StrToModal(ok, s)); }},
        {"modal empty", QString(), int(TModalMDFe::moRodoviario), false,
         [](bool& ok, const QString& s) { return int(StrToModal(ok, s)); }},
        {"modal 5", QStringLiteral("5"), int(TModalMDFe::moRodoviario), false,
         [](bool& ok, const QString& s) { return int(StrToModal(ok, s)); }},
        {"carrier 0", QStringLiteral("0"), int(TTransportadorMDFe::ttNenhum), true,
         [](bool& ok, const QString& s) { return int(StrToTransportador(ok, s)); }},
        {"high performance 1", QStringLiteral("1"), int(TIndicador::tiSim), true,
         [](bool& ok, const QString& s) { return int(StrToIndAltoDesemp(ok, s)); }},
        {"high performance empty", QString(), int(TIndicador::tiNao), true,
         [](bool& ok, const QString& s) { return int(StrToIndAltoDesemp(ok, s)); }},
        {"high performance 0", QStringLiteral("0"), int(TIndicador::tiSim), false,
         [](bool& ok, const QString& s) { return int(StrToIndAltoDesemp(ok, s)); }},
        {"toll voucher empty", QString(), int(TtpValePed::tvpNenhum), true,
         [](bool& ok, const QString& s) { return int(StrToTpValePed(ok, s)); }},
        {"vehicle category empty", QString(), int(TcategCombVeic::tcNenhum), true,
         [](bool& ok, const QString& s) { return int(StrToCategCombVeic(ok, s)); }},
        {"vehicle category 03", QStringLiteral("03"), int(TcategCombVeic::tcNenhum), false,
         [](bool& ok, const QString& s) { return int(StrToCategCombVeic(ok, s)); }},
        {"vehicle category 14", QStringLiteral("14"), int(TcategCombVeic::tcVeicComAcima10Eixos), true,
         [](bool& ok, const QString& s) { return int(StrToCategCombVeic(ok, s)); }},
        {"advance empty", QString(), int(TtpAntecip::taNenhum), true,
         [](bool& ok, const QString& s) { return int(StrToTpAntecip(ok, s)); }},
        {"advance 0", QStringLiteral("0"), int(TtpAntecip::taNaoPermiteAntecipar), true,
         [](bool& ok, const QString& s) { return int(StrToTpAntecip(ok, s)); }},
        {"component 99", QStringLiteral("99"), int(TComp::tcOutros), true,
         [](bool& ok, const QString& s) { return int(StrToTpComp(ok, s)); }},
        {"load 12", QStringLiteral("12"), int(TCarga::tcGranelPressurizada), true,
         [](bool& ok, const QString& s) { return int(StrToTpCarga(ok, s)); }},
        {"event 110113", QStringLiteral("110113"), int(TZUDaTipoEvento::teNaoMapeado), false,
         [](bool& ok, const QString& s) { return int(StrToTpEventoMDFe(ok, s)); }},
        {"event -99999", QStringLiteral("-99999"), int(TZUDaTipoEvento::teNaoMapeado), true,
         [](bool& ok, const QString& s) { return int(StrToTpEventoMDFe(ok, s)); }},
        {"event 110112", QStringLiteral("110112"), int(TZUDaTipoEvento::teEncerramento), true,
         [](bool& ok, const QString& s) { return int(StrToTpEventoMDFe(ok, s)); }},
        {"service in lower case", QStringLiteral("mdferecepcaosinc"), int(TLayOutMDFe::LayMDFeRecepcaoSinc), true,
         [](bool& ok, const QString& s) { return int(ServicoToLayOutMDFe(ok, s)); }},
        {"service with a blank", QStringLiteral(" MDFeRecepcao"), int(TLayOutMDFe::LayMDFeRecepcao), false,
         [](bool& ok, const QString& s) { return int(ServicoToLayOutMDFe(ok, s)); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts as the opposite of what is expected, so a converter that forgets to set the flag
        // fails the row.
        bool ok = !c.ok;
        EXPECT_EQ(c.ler(ok, c.texto), c.membro);
        EXPECT_EQ(ok, c.ok);
    }
    EXPECT_EQ(CategCombVeicToStr(TcategCombVeic::tcVeicCom3Eixos), QStringLiteral("04"));
    // The counterpart of reading empty text as tvpNenhum: the member goes back to empty text, not
    // to a digit.
    EXPECT_EQ(TpValePedToStr(TtpValePed::tvpNenhum), QString());
    EXPECT_EQ(RspSegToDescricao(TRspSegMDFe::rsTomadorServico), QStringLiteral("TOMADOR SERVICO"));
    // The QR code address is a layout without a service: its name is empty and its schema is
    // schErro.
    EXPECT_EQ(LayOutMDFeToServico(TLayOutMDFe::LayMDFeURLQRCode), QString());
    EXPECT_EQ(LayOutMDFeToSchema(TLayOutMDFe::LayMDFeURLQRCode), TSchemaMDFe::schErro);
    EXPECT_EQ(LayOutMDFeToServico(TLayOutMDFe::LayMDFeConsulta), QStringLiteral("MDFeConsultaProtocolo"));
    EXPECT_EQ(SchemaMDFeToStr(TSchemaMDFe::schevCancMDFe), QStringLiteral("evCancMDFe"));
    EXPECT_EQ(SchemaMDFeToStr(TSchemaMDFe::schErro), QStringLiteral("Erro"));
}

// The schema half needs KIV_SOURCE_DIR in the environment; unset, the path would begin at
// /resources and the files would not be found there.
TEST(MDFeConversao, VersionsAndSchemaFiles)
{
    bool ok = false;
    EXPECT_EQ(DblToVersaoMDFe(ok, 3), TVersaoMDFe::ve300);
    EXPECT_TRUE(ok);
    // A number between versions is not rounded to the nearest one. It returns ve100 with the flag
    // false, so ve100 by itself does not tell a real 1.00 from an unknown version.
    EXPECT_EQ(DblToVersaoMDFe(ok, 3.1), TVersaoMDFe::ve100);
    EXPECT_FALSE(ok);
    EXPECT_EQ(DblToVersaoMDFe(ok, 0), TVersaoMDFe::ve100);
    EXPECT_FALSE(ok);
    EXPECT_EQ(VersaoMDFeToStr(TVersaoMDFe::ve300), QStringLiteral("3.00"));
    EXPECT_EQ(VersaoModalMDFeToStr(TVersaoMDFe::ve100, TModalMDFe::moFerroviario), QStringLiteral("1.00"));
    // Every schema a message or group is checked against names a file of the published package, exactly.
    const QDir pacote(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/mdfe/PL_MDFe_300a"));
    for (TSchemaMDFe s : {TSchemaMDFe::schMDFe, TSchemaMDFe::schEventoMDFe, TSchemaMDFe::schconsSitMDFe,
                          TSchemaMDFe::schconsStatServMDFe, TSchemaMDFe::schmdfeModalRodoviario,
                          TSchemaMDFe::schmdfeModalAereo, TSchemaMDFe::schmdfeModalAquaviario,
                          TSchemaMDFe::schmdfeModalFerroviario, TSchemaMDFe::schevCancMDFe, TSchemaMDFe::schevEncMDFe,
                          TSchemaMDFe::schevIncCondutorMDFe, TSchemaMDFe::schevInclusaoDFeMDFe,
                          TSchemaMDFe::schevPagtoOperMDFe, TSchemaMDFe::schevConfirmaServMDFe,
                          TSchemaMDFe::schevAlteracaoPagtoServMDFe, TSchemaMDFe::schconsMDFeNaoEnc,
                          TSchemaMDFe::schconsReciMDFe}) {
        // The schema name carries no version; the layout's suffix is added here, and the result
        // must be the full file name.
        const QString arquivo = NomeArquivoSchemaMDFe(s) + QStringLiteral("_v3.00.xsd");
        // The name filter of entryList ignores case by default and returns names as they are on
        // disk. The exact comparison in contains is what catches a name that differs only in case,
        // which would fail on a file system that minds case.
        EXPECT_TRUE(pacote.entryList({arquivo}, QDir::Files, QDir::NoSort).contains(arquivo)) << arquivo.toStdString();
    }
}

TEST(MDFeConfiguracao, IniFormAndFolders)
{
    TConfiguracoesMDFe c(nullptr);
    EXPECT_EQ(c.SessaoIni(), QStringLiteral("MDFe"));
    EXPECT_EQ(c.WebServices().ResourceName, QStringLiteral("ZUDaMDFeServicos"));
    EXPECT_EQ(c.Geral().VersaoDF, TVersaoMDFe::ve300);

    // A section without VersaoDF keeps ve300; the file settings go and come back.
    kiv::platform::IniFile semVersao = kiv::platform::IniFile::fromText(u"[MDFe]\nSalvar=1\n");
    c.Geral().LerIni(semVersao);
    EXPECT_EQ(c.Geral().VersaoDF, TVersaoMDFe::ve300);
    // Chosen to differ from the ve300 of a new configuration: if reading back did nothing, `d`
    // would still hold ve300 and the check below would fail.
    c.Geral().VersaoDF = TVersaoMDFe::ve100;
    c.Arquivos().SalvarEvento = true;
    c.Arquivos().PathMDFe = QStringLiteral("/tmp/mdfe");
    kiv::platform::IniFile ini;
    // Both groups write into the same INI object, and neither may wipe what the other wrote.
    c.Geral().GravarIni(ini);
    c.Arquivos().GravarIni(ini);
    // The version is stored as a code, "0" for ve100, and not as the text "1.00".
    EXPECT_EQ(ini.readString(u"MDFe", u"VersaoDF"), QStringLiteral("0"));
    // A new object, so the values checked can only have come from the INI.
    TConfiguracoesMDFe d(nullptr);
    d.Geral().LerIni(ini);
    d.Arquivos().LerIni(ini);
    EXPECT_EQ(d.Geral().VersaoDF, TVersaoMDFe::ve100);
    EXPECT_TRUE(d.Arquivos().SalvarEvento);
    EXPECT_EQ(d.Arquivos().PathMDFe, QStringLiteral("/tmp/mdfe"));

    // Removed with its contents when the test ends, so the folders made below leave nothing
    // behind.
    QTemporaryDir pasta;
    TConfiguracoesMDFe f(nullptr);
    f.Arquivos().PathMDFe = pasta.filePath(QStringLiteral("m"));
    f.Arquivos().PathEvento = pasta.filePath(QStringLiteral("e"));
    const QDateTime data(QDate(2026, 3, 15), QTime(10, 0));
    // With the default settings the path is used as it stands: neither the date nor the two texts
    // passed add a folder.
    EXPECT_EQ(f.Arquivos().GetPathMDFe(data, QStringLiteral("11222333000181"), QStringLiteral("123")),
              pasta.filePath(QStringLiteral("m")));
    f.Arquivos().setSepararPorMes(true);
    // The order list is emptied after the switch is set, and the month still shows up in the path:
    // 15 March 2026 gives "202603".
    f.Arquivos().OrdenacaoPath.clear();
    EXPECT_EQ(f.Arquivos().GetPathMDFe(data), pasta.filePath(QStringLiteral("m/202603")));
    f.Arquivos().setSepararPorMes(false);
    f.Arquivos().OrdenacaoPath.clear();
    // With the month off and literals on, the date passed leaves no trace; the path gains "Evento"
    // and then the name of the event type.
    f.Arquivos().AdicionarLiteral = true;
    const QString evento = f.Arquivos().GetPathEvento(TZUDaTipoEvento::teEncerramento, {}, {}, data);
    EXPECT_EQ(evento, pasta.filePath(QStringLiteral("e/Evento/Encerramento")));
    // Asking for the path also creates the folder; nothing else in the test makes it.
    EXPECT_TRUE(QDir(evento).exists());
}

// The two parts can come as texts, in XML_DFe and XML_prot, or from files named by paths. Each way
// uses its own object, so texts set for one do not hide the files of another.
TEST(ProcDFe, JoinsTheDocumentWithItsProtocol)
{
    TProcDFe p(QStringLiteral("3.00"), QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/mdfe\""),
               QStringLiteral("mdfeProc"), QStringLiteral("MDFe"));
    // Only one of the two texts: nothing, and nothing loaded.
    p.XML_DFe = QStringLiteral("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe/></MDFe>");
    EXPECT_EQ(p.GerarXML(), QString());
    // The XML declaration must not survive the join: it may stand only at the very start of a
    // document, and here the document ends up inside mdfeProc.
    p.XML_DFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MDFe xmlns=\"http://www.portalfiscal.inf."
                               "br/mdfe\"><infMDFe Id=\"MDFe1\"/></MDFe>");
    p.XML_prot = QStringLiteral("<protMDFe versao=\"3.00\"><infProt/></protMDFe>");
    EXPECT_EQ(p.GerarXML(),
              QStringLiteral("<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe xmlns=\"http:"
                             "//www.portalfiscal.inf.br/mdfe\"><infMDFe Id=\"MDFe1\"/></MDFe><protMDFe versao=\"3.00\">"
                             "<infProt/></protMDFe></mdfeProc>"));
    // A document without its element start followed by " xmlns" has nothing to join.
    p.XML_DFe = QStringLiteral("<MDFe><infMDFe/></MDFe>");
    // XML_prot still holds the protocol from the join above, so the empty result is due to the
    // document alone.
    EXPECT_EQ(p.GerarXML(), QString());

    // From files: the key from the document, the protocol from a consultation reply (a cancelled one: infCanc).
    QTemporaryDir pasta;
    // Returns the full path. The file is closed when `f` goes out of scope, so its bytes are
    // written before GerarXML reads them.
    const auto gravar = [&](const char* nome, const QString& texto) {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        f.open(QIODevice::WriteOnly);
        f.write(texto.toUtf8());
        return f.fileName();
    };
    TProcDFe q(QStringLiteral("3.00"), QStringLiteral("xmlns=\"ns\""), QStringLiteral("mdfeProc"), QStringLiteral("MDFe"));
    // The key is the Id without its "MDFe" prefix, here 4326, the same as chMDFe in the reply.
    q.PathDFe = gravar("doc.xml", QStringLiteral("<MDFe xmlns=\"ns\"><infMDFe Id=\"MDFe4326\"/></MDFe>"));
    // The date and protocol number sit inside infCanc, while environment, status and reason are
    // outside it. Both places have to be read to fill one protocol.
    q.PathRetConsSitDFe = gravar("sit.xml", QStringLiteral("<ret><tpAmb>2</tpAmb><cStat>101</cStat><chMDFe>4326</chMDFe>"
                                                           "<infCanc><dhRecbto>D</dhRecbto><nProt>P1</nProt></infCanc>"
                                                           "<xMotivo>Cancelado</xMotivo></ret>"));
    // The protocol is built field by field in a fixed order, not copied from the reply: xMotivo
    // follows cStat as before, but the date and number now come ahead of both. The Id is "ID" plus
    // the protocol number, P1 giving "IDP1". Fields the reply lacks, such as verAplic and digVal,
    // come out as empty elements.
    EXPECT_EQ(q.GerarXML(),
              QStringLiteral("<mdfeProc xmlns=\"ns\" versao=\"3.00\"><MDFe xmlns=\"ns\"><infMDFe Id=\"MDFe4326\"/></MDFe>"
                             "<protMDFe versao=\"3.00\"><infProt Id=\"IDP1\"><tpAmb>2</tpAmb><verAplic></verAplic>"
                             "<chMDFe>4326</chMDFe><dhRecbto>D</dhRecbto><nProt>P1</nProt><digVal></digVal><cStat>101</cStat>"
                             "<xMotivo>Cancelado</xMotivo><cMsg></cMsg><xMsg></xMsg></infProt></protMDFe></mdfeProc>"));
    // The folder exists but this file was never written, so the failure comes from the missing
    // document.
    TProcDFe r(QStringLiteral("3.00"), QStringLiteral("xmlns=\"ns\""), QStringLiteral("mdfeProc"), QStringLiteral("MDFe"));
    r.PathDFe = pasta.filePath(QStringLiteral("nada.xml"));
    try {
        (void)r.GerarXML();
        // Reached only when GerarXML returns normally; without this line a missing exception would
        // let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Arquivo não encontrado"));
    }
}
