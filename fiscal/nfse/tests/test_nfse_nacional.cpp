// The national standard through the component: the DPS checked by xmllint and xmlsec1, sent to a local
// national API (HTTPS with the client certificate, gzip + Base64 in JSON), the note read back, queried,
// cancelled, its events and documents fetched and its DANFSE saved; the schema's refusals stopped early.
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/testing/FakeApiNacional.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

using testing::FakeServidorMunicipal;
using testing::Transporte;

constexpr int kMunicipio = 3550308;
const QString kNs = QStringLiteral("http://www.sped.fazenda.gov.br/nfse");

// The path ends in a slash because callers append to it directly. KIV_SOURCE_DIR has to be set, or
// the path starts at the root of the file system and the schemas are not found.
QString pastaSchemas() { return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfse/"); }

// Writes the text to a temporary file, appends that file's path as the last argument and runs the
// program on it. Exit code 0 gives a null string; another exit code gives what the program
// printed, so a failed comparison with QString() shows the tool's own message. The file goes with
// the temporary folder on return.
QString executar(const QString& programa, const QStringList& argumentos, const QString& xml)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("doc.xml"));
    QFile f(arq);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("sem arquivo");
    f.write(xml.toUtf8());
    // Closing flushes the buffered text; the program started next would otherwise read a file that
    // is empty or cut short.
    f.close();
    QProcess p;
    // xmllint writes its validation errors to standard error, so both channels are joined to have
    // them in the returned text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos + QStringList{arq});
    // waitForFinished also returns false when the program could not be started, so a machine
    // without the tool gets a text here and the test fails instead of taking the document as
    // valid.
    if (!p.waitForFinished(60000))
        return programa + QStringLiteral(" não terminou");
    const QString saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : saida;
}

// xmllint against the shipped (patched) national set; empty when valid.
QString errosSchema(const QString& xml, const QString& schema)
{
    // With --nonet nothing is fetched over the network, so whatever the schema imports has to be
    // found on disk.
    return executar(QStringLiteral("xmllint"),
                    {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                     pastaSchemas() + QStringLiteral("PadraoNacional/1.01/") + schema},
                    xml);
}

// A signature refers to the signed element by its Id, and without a DTD xmlsec1 does not know
// which attribute is an identifier; --id-attr names it for one element of the national namespace.
// The caller therefore passes the element that was signed: infDPS for a DPS, infPedReg for an
// event request. The certificate must chain to the test CA.
QString errosAssinatura(const QString& xml, const QString& elemento)
{
    return executar(QStringLiteral("xmlsec1"),
                    {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"), kNs + QLatin1Char(':') + elemento,
                     QStringLiteral("--trusted-pem"), fiscal::testing::pki().caFile},
                    xml);
}

// The NFS-e the authority returns for a DPS: the DPS inside, as the national layout has it.
QString nfseDe(const QString& dpsAssinado, const QString& chave, const QString& numero)
{
    QString dps = dpsAssinado;
    // An XML declaration may stand only at the very start of a document, so it is cut off before
    // the DPS is placed inside the NFS-e.
    dps.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>")));
    // The arg overload with four strings replaces all the markers in one pass, so a percent sign
    // and digit inside the DPS would not be taken for a marker, as they could be with chained
    // calls.
    return QStringLiteral("<NFSe xmlns=\"%1\" versao=\"1.01\"><infNFSe Id=\"NFS%2\"><xLocEmi>São Paulo</xLocEmi>"
                          "<xLocPrestacao>São Paulo</xLocPrestacao><nNFSe>%3</nNFSe><cLocIncid>3550308</cLocIncid>"
                          "<xLocIncid>São Paulo</xLocIncid><xTribNac>Suporte &lt;técnico&gt; &amp; manutenção</xTribNac>"
                          "<verAplic>SefinNac</verAplic><ambGer>2</ambGer><tpEmis>1</tpEmis><procEmi>1</procEmi>"
                          "<cStat>100</cStat><dhProc>2025-03-05T10:01:00-03:00</dhProc><nDFSe>88</nDFSe><emit>"
                          "<CNPJ>11222333000181</CNPJ><xNome>Oficina Teste</xNome><enderNac><xLgr>Rua A</xLgr>"
                          "<nro>10</nro><xBairro>Centro</xBairro><cMun>3550308</cMun><UF>SP</UF><CEP>01001000</CEP>"
                          "</enderNac></emit><valores><vBC>100.00</vBC><pAliqAplic>2.00</pAliqAplic>"
                          "<vISSQN>2.00</vISSQN><vLiq>100.00</vLiq></valores>%4</infNFSe></NFSe>")
        .arg(kNs, chave, numero, dps);
}

// The first arg call fills %1 to %3 at once; the next two fill the lowest marker left, so their
// order matters: %4 is the sequence padded to three digits, %5 the plain number. With code 101101
// and sequence 2 the Id is EVT, the key, 101101 and 002, while nSeqEvento is 2.
QString eventoDe(const QString& chave, const char* codigo, int seq)
{
    return QStringLiteral("<evento xmlns=\"%1\" versao=\"1.01\"><infEvento Id=\"EVT%2%3%4\"><verAplic>1</verAplic>"
                          "<ambGer>2</ambGer><nSeqEvento>%5</nSeqEvento><dhProc>2025-03-06T09:00:00-03:00</dhProc>"
                          "<nDFe>1</nDFe><pedRegEvento versao=\"1.01\"><infPedReg><chNFSe>%2</chNFSe></infPedReg>"
                          "</pedRegEvento></infEvento></evento>")
        .arg(kNs, chave, QString::fromLatin1(codigo))
        .arg(seq, 3, 10, QLatin1Char('0'))
        .arg(seq);
}

// Builds a compact JSON object from name and value pairs. Names go through QLatin1String, so they
// have to be plain Latin-1 text, and a name given twice keeps its last value.
QString json(std::initializer_list<std::pair<const char*, QJsonValue>> campos)
{
    QJsonObject o;
    for (const auto& [k, v] : campos)
        o.insert(QLatin1String(k), v);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Members are destroyed in reverse order, so the component goes first, then the server it talks
// to, then the folder it writes in. Keep that order when adding members.
class NFSeNacional : public ::testing::Test {
public:
    QTemporaryDir pasta;
    FakeServidorMunicipal servidor;
    TZUDaNFSeX nfse;
    // The key the fake authority gives: municipality, environment, CNPJ, number 1, 2503, code 88.
    QString chave = TNFSeW_PadraoNacional::GerarIdNFSe(QStringLiteral("3550308"), QStringLiteral("2"),
                                                       QStringLiteral("11222333000181"), QStringLiteral("1"),
                                                       QStringLiteral("SP"), QDateTime(QDate(2025, 3, 5), QTime(10, 0)), 88);

    // A fatal assertion here keeps the test body from running, so tests may use Provider() and the
    // folder without checking them again. The municipality table is handed over before
    // SetCodigoMunicipio, and the provider is checked only after it.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
        c.Arquivos().PathGer = pasta.filePath(QStringLiteral("nfse"));
        c.Arquivos().setPathSchemas(pastaSchemas());
        // The name points into the fresh temporary folder, where nothing here creates such a file,
        // so no service list from the machine gets in; the table comes from the server's
        // configurar below.
        c.Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
        c.Geral().Salvar = true;
        c.WebServices().Salvar = true;
        c.WebServices().setUF(QStringLiteral("SP"));
        c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        c.Geral().Emitente.CNPJ = QStringLiteral("11222333000181");
        c.Geral().Emitente.InscMun = QStringLiteral("123456");
        // The hook returns at once, so a wait that goes through it costs the tests no time.
        nfse.Aguardar = [](int) { return true; };
        servidor.configurar(nfse, servidor.tabelaNacional(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP")));
        c.Geral().SetCodigoMunicipio(kMunicipio);
        ASSERT_NE(nfse.Provider(), nullptr);
    }

    // Adds a note to the component's list and returns a reference to it, so a test can change
    // single fields before emitting. As it stands it must satisfy the DPS schema: the refusal test
    // changes it case by case and relies on the rest being valid. A second call adds a second
    // note, so tests that emit again clear the list first.
    TNotaFiscal& novaNota()
    {
        TNotaFiscal& n = nfse.NotasFiscais().New();
        TNFSe& r = n.NFSe();
        // Number 57 and series 1 return padded in the DPS identifier, as 000000000000057 and
        // 00001, and tests compare that identifier in full.
        r.IdentificacaoRps.Numero = QStringLiteral("57");
        r.IdentificacaoRps.Serie = QStringLiteral("1");
        r.DataEmissaoRps = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
        r.Competencia = r.DataEmissaoRps;
        r.verAplic = QStringLiteral("Kiv-1.0");
        r.tpEmit = TtpEmit::tePrestador;
        r.OptanteSN = TOptanteSN::osnNaoOptante;
        r.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
        TDadosPrestador& p = r.Prestador;
        p.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
        p.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("123456");
        p.Endereco.CodigoMunicipio = QStringLiteral("3550308");
        p.Endereco.UF = QStringLiteral("SP");
        p.Contato.Telefone = QStringLiteral("1133334444");
        TDadosTomador& t = r.Tomador;
        t.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
        t.RazaoSocial = QStringLiteral("Cliente Teste");
        t.Endereco.CodigoMunicipio = QStringLiteral("3550308");
        t.Endereco.CEP = QStringLiteral("01310100");
        t.Endereco.Endereco = QStringLiteral("Av Paulista");
        t.Endereco.Numero = QStringLiteral("1000");
        t.Endereco.Bairro = QStringLiteral("Bela Vista");
        TDadosServico& s = r.Servico;
        s.CodigoMunicipio = QStringLiteral("3550308");
        // Six digits without points; the same code written 01.07.01 is one of the forms the
        // refusal test expects to be stopped.
        s.ItemListaServico = QStringLiteral("010701");
        // The markup characters show whether the text is escaped when written and restored when
        // read. The words "NFSe mensal" are there for the reading test, where a search for that
        // name in the whole text would take a DPS for an NFS-e.
        s.Discriminacao = QStringLiteral("Suporte NFSe mensal <rede> & impressoras");
        s.Valores.ValorServicos = Decimal::parse(u"100.00");
        s.Valores.tribMun.tribISSQN = TtribISSQN::tiOperacaoTributavel;
        s.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trNaoRetido;
        s.Valores.tribMun.pAliq = Decimal::parse(u"2");
        return n;
    }
};

// Follows one note through emission, query by key, cancellation, event query, distribution by NSU
// and the DANFSE. The steps depend on each other: dpsRecebido is filled during the emission and
// used again to build later replies, so the emission has to stay first.
TEST_F(NFSeNacional, OCaminhoInteiroPelaApiNacional)
{
    novaNota();
    QString dpsRecebido;
    // The handler runs when the request arrives, not when it is set. It captures by reference
    // because it must hand the received DPS out to the test and put that same document into its
    // reply.
    servidor.responder(QStringLiteral("GerarNFSe/nfse"), Transporte::Json, [&](const testing::PedidoMunicipal& p) {
        dpsRecebido = FakeServidorMunicipal::lerDocumentoNacional(p.corpo, "dpsXmlGZipB64");
        return json({{"tipoAmbiente", 2}, {"idDps", QStringLiteral("DPS355030821122233300018100001000000000000057")},
                     {"chaveAcesso", chave}, {"dataHoraProcessamento", QStringLiteral("2025-03-05T10:01:00-03:00")},
                     {"nfseXmlGZipB64", FakeServidorMunicipal::documentoNacional(nfseDe(dpsRecebido, chave, QStringLiteral("1")))}});
    });
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    // The text after the assertion is evaluated only when it fails, so Erros[0] is not touched
    // while the list is empty.
    ASSERT_EQ(e.Erros.Count(), 0) << e.Erros[0].Codigo.toStdString() << " " << e.Erros[0].Descricao.toStdString();
    EXPECT_TRUE(e.Sucesso);
    const QList<testing::PedidoMunicipal> pedidos = servidor.pedidos(QStringLiteral("GerarNFSe/nfse"));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].metodo, "POST");
    EXPECT_FALSE(pedidos[0].certificadoCliente.isEmpty()) << "the national API asks for the company's certificate";
    EXPECT_EQ(errosSchema(dpsRecebido, QStringLiteral("DPS_v1.01.xsd")), QString());
    EXPECT_EQ(errosAssinatura(dpsRecebido, QStringLiteral("infDPS")), QString());
    // The identifier is DPS, municipality 3550308, the digit 2, CNPJ 11222333000181, series 00001
    // and number 000000000000057: 3 letters and 42 digits.
    EXPECT_TRUE(dpsRecebido.contains(QLatin1String("Id=\"DPS355030821122233300018100001000000000000057\"")));
    EXPECT_EQ(e.NumeroNota, QStringLiteral("1"));
    EXPECT_EQ(e.Link, chave);
    // The returned NFS-e is loaded into the note that was sent; a second entry here would mean the
    // reply had been added beside it.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Numero, QStringLiteral("1"));
    EXPECT_EQ(lida.tpXML, TtpXML::txmlNFSe);
    // Escaped markup in a reply comes back as the characters it stands for.
    EXPECT_EQ(lida.infNFSe.xTribNac, QStringLiteral("Suporte <técnico> & manutenção"));
    // The reply carries this description only inside the embedded DPS, so finding it proves that
    // part was read too, with its escapes undone.
    EXPECT_EQ(lida.Servico.Discriminacao, QStringLiteral("Suporte NFSe mensal <rede> & impressoras"));
    EXPECT_TRUE(QFile::exists(nfse.NotasFiscais().Items(0).NomeArq));

    // Query by key.
    servidor.responder(QStringLiteral("ConsultarNFSePorChave/nfse/") + chave, Transporte::Json,
                       json({{"chaveAcesso", chave},
                             {"nfseXmlGZipB64", FakeServidorMunicipal::documentoNacional(nfseDe(dpsRecebido, chave, QStringLiteral("1")))}}));
    nfse.ConsultarNFSePorChave(chave);
    EXPECT_EQ(nfse.WebService().ConsultaNFSe.Erros.Count(), 0);
    ASSERT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSePorChave/nfse/") + chave).size(), 1);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSePorChave/nfse/") + chave)[0].metodo, "GET");

    // Cancellation event.
    QString pedido;
    servidor.responder(QStringLiteral("EnviarEvento/nfse/") + chave + QStringLiteral("/eventos"), Transporte::Json,
                       [&](const testing::PedidoMunicipal& p) {
                           pedido = FakeServidorMunicipal::lerDocumentoNacional(p.corpo, "pedidoRegistroEventoXmlGZipB64");
                           return json({{"eventoXmlGZipB64", FakeServidorMunicipal::documentoNacional(eventoDe(chave, "101101", 1))}});
                       });
    TInfEvento ev;
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = QStringLiteral("Kiv-1.0");
    ev.pedRegEvento.dhEvento = QDateTime(QDate(2025, 3, 6), QTime(9, 0));
    ev.pedRegEvento.chNFSe = chave;
    ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
    ev.pedRegEvento.cMotivo = 1;
    // Angle brackets and an ampersand in the reason would make the request malformed if written
    // unescaped, and the schema check below would then fail.
    ev.pedRegEvento.xMotivo = QStringLiteral("Erro <grave> & na emissão");
    nfse.EnviarEvento(ev);
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros[0].Descricao.toStdString();
    EXPECT_EQ(errosSchema(pedido, QStringLiteral("pedRegEvento_v1.01.xsd")), QString());
    EXPECT_EQ(errosAssinatura(pedido, QStringLiteral("infPedReg")), QString());
    // The request's identifier is PRE, the note's 50-digit key and the event code 101101. It
    // carries no sequence number, unlike the EVT identifier of the registered event.
    EXPECT_TRUE(pedido.contains(QLatin1String("Id=\"PRE") + chave + QLatin1String("101101\"")));
    EXPECT_TRUE(r.SucessoCanc);
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Nota Cancelada"));
    EXPECT_EQ(r.idNota, chave);

    // One event by type and sequence: the reply's own document.
    servidor.responder(QStringLiteral("ConsultarEvento/nfse/") + chave + QStringLiteral("/eventos/101101/002"),
                       Transporte::Json,
                       json({{"tipoAmbiente", 2},
                             {"dataHoraProcessamento", QStringLiteral("2025-03-06T09:00:00-03:00")},
                             {"eventoXmlGZipB64", FakeServidorMunicipal::documentoNacional(eventoDe(chave, "101101", 2))}}));
    nfse.ConsultarEvento(chave, TtpEvento::teCancelamento, 2);
    const TNFSeConsultarEventoResponse& ce = nfse.WebService().ConsultarEvento;
    EXPECT_EQ(ce.Erros.Count(), 0);
    EXPECT_EQ(ce.nSeqEvento, 2);
    ASSERT_EQ(ce.Resumos.Count(), 1);
    EXPECT_EQ(ce.Resumos[0].TipoDoc, QStringLiteral("Evento de Cancelamento de NFS-e"));

    // Documents by NSU.
    servidor.responder(QStringLiteral("ConsultarDFe/DFe/15"), Transporte::Json,
                       json({{"StatusProcessamento", QStringLiteral("DOCUMENTOS_LOCALIZADOS")},
                             {"LoteDFe", QJsonArray{QJsonObject{
                                             {"NSU", 15},
                                             {"ChaveAcesso", chave},
                                             {"TipoDocumento", QStringLiteral("NFSE")},
                                             {"ArquivoXml", FakeServidorMunicipal::documentoNacional(
                                                                nfseDe(dpsRecebido, chave, QStringLiteral("1")))}}}}}));
    // The NSU 15 is both the last part of the route and the number of the one document in the
    // reply, and it has to come back in the summary beside the key.
    nfse.ConsultarDFe(QStringLiteral("11222333000181"), 15);
    const TNFSeConsultarDFeResponse& d = nfse.WebService().ConsultarDFe;
    EXPECT_EQ(d.Erros.Count(), 0);
    ASSERT_EQ(d.Resumos.Count(), 1);
    EXPECT_EQ(d.Resumos[0].NSU, 15);
    EXPECT_EQ(d.Resumos[0].ChaveDFe, chave);

    // The DANFSE comes as a PDF and is saved byte for byte.
    QByteArray pdf("%PDF-1.4\n\x80\x81\xff binário\n%%EOF\n");
    // fromLatin1 turns each byte into one character, so the bytes 0x80, 0x81 and 0xff, which are
    // not valid UTF-8 in that order, still fit in the QString that responder takes.
    servidor.responder(QStringLiteral("ObterDANFSE/danfse/") + chave, Transporte::Xml, QString::fromLatin1(pdf));
    nfse.ObterDANFSE(chave);
    EXPECT_TRUE(nfse.WebService().ObterDANFSE.Sucesso);
    QString salvo;
    // The component chooses the subfolder, so the whole temporary tree is searched for the key
    // followed by -nfse.pdf. If none is found salvo stays empty and the assertion below stops the
    // test before the file is opened.
    QDirIterator it(pasta.path(), {chave + QStringLiteral("-nfse.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext())
        salvo = it.next();
    ASSERT_FALSE(salvo.isEmpty());
    QFile f(salvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF-1.4"));
}

// The API as it answers: statuses other than the route's success are failures with the service's code and the
// reply's own messages; events come as "eventoXmlGZipB64", one or a list; "DPS já existe" names the note's key.
TEST_F(NFSeNacional, RespostasNoFormatoPublicadoDaApi)
{
    // This object takes over the server's replies and remembers what it registered: the second
    // emission, the event list and the query by DPS all depend on the note and event registered
    // before them.
    testing::FakeApiNacional api(servidor);
    novaNota();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    // A reference to the component's own result, not a copy: after the second Emitir below the
    // same e shows the second outcome. The other results in this test are held the same way.
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << (e.Erros.Count() ? e.Erros[0].Descricao.toStdString() : std::string());
    const QString k = testing::FakeApiNacional::chave(1);
    EXPECT_EQ(e.Link, k);
    EXPECT_EQ(e.RespStatusCode, 201);
    // The DPS's identifier, as its Id attribute has it.
    const QString dps = QStringLiteral("DPS") + QString(nfse.NotasFiscais().Items(0).NFSe().InfID.ID).remove(QRegularExpression(QStringLiteral("\\D")));
    EXPECT_EQ(dps.size(), 45);

    // The same DPS again: E0014, and the key its complement names.
    nfse.NotasFiscais().Clear();
    novaNota();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(e.Sucesso);
    ASSERT_GE(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, QStringLiteral("E0014"));
    EXPECT_EQ(e.Link, k);
    // The service's own message comes first in the list and the component's general one with the
    // HTTP status last, so the last entry is reached through Count() and not by a fixed index.
    EXPECT_EQ(e.Erros[e.Erros.Count() - 1].Descricao, QStringLiteral("Não foi retornado nenhuma NFSe. (HTTP 400)"));

    // What the authority holds for a DPS.
    nfse.ConsultarDPSPorChave(dps);
    const TNFSeConsultaNFSeporRpsResponse& porDps = nfse.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(porDps.Sucesso);
    EXPECT_EQ(porDps.idNota, k);
    // The same identifier with number 999, which was not emitted. The result object still held the
    // first answer, so the empty idNota also shows that each query starts clean.
    const QString outra = QStringLiteral("DPS355030821122233300018100001000000000000999");
    nfse.ConsultarDPSPorChave(outra);
    EXPECT_FALSE(porDps.Sucesso);
    EXPECT_EQ(porDps.RespStatusCode, 404);
    EXPECT_TRUE(porDps.idNota.isEmpty());
    ASSERT_EQ(porDps.Erros.Count(), 1);
    EXPECT_EQ(porDps.Erros[0].Codigo, QStringLiteral("X215"));

    // Events: one registered through the API, then listed and read one by one.
    TInfEvento ev;
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = QStringLiteral("Kiv-1.0");
    ev.pedRegEvento.dhEvento = QDateTime(QDate(2025, 3, 6), QTime(9, 0));
    ev.pedRegEvento.chNFSe = k;
    ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
    ev.pedRegEvento.cMotivo = 1;
    ev.pedRegEvento.xMotivo = QStringLiteral("Serviço lançado em duplicidade");
    nfse.EnviarEvento(ev);
    EXPECT_TRUE(nfse.WebService().EnviarEvento.SucessoCanc);
    // Called with the key alone it asks for the list of events; with a type and sequence, as
    // further down, for a single one.
    nfse.ConsultarEvento(k);
    const TNFSeConsultarEventoResponse& lista = nfse.WebService().ConsultarEvento;
    EXPECT_EQ(lista.Erros.Count(), 0) << (lista.Erros.Count() ? lista.Erros[0].Descricao.toStdString() : std::string());
    ASSERT_EQ(lista.Resumos.Count(), 1);
    EXPECT_EQ(lista.Resumos[0].TipoDoc, QStringLiteral("Evento de Cancelamento de NFS-e"));
    EXPECT_EQ(lista.Resumos[0].ChaveDFe, k);
    EXPECT_EQ(lista.Resumos[0].nSeqEvento, 1);
    EXPECT_TRUE(lista.SucessoCanc);
    nfse.ConsultarEvento(k, TtpEvento::teCancelamento, 1);
    const TNFSeConsultarEventoResponse& um = nfse.WebService().ConsultarEvento;
    EXPECT_EQ(um.Erros.Count(), 0) << (um.Erros.Count() ? um.Erros[0].Descricao.toStdString() : std::string());
    ASSERT_EQ(um.Resumos.Count(), 1);
    EXPECT_EQ(um.nSeqEvento, 1);
    EXPECT_EQ(um.idNota, k);
    EXPECT_EQ(um.tpEvento, TtpEvento::teCancelamento);
    // Only sequence 1 was registered, so 2 is answered with 404. um names the same object as
    // lista, and both now show this failure.
    nfse.ConsultarEvento(k, TtpEvento::teCancelamento, 2);
    EXPECT_FALSE(um.Sucesso);
    EXPECT_EQ(um.Erros[um.Erros.Count() - 1].Descricao, QStringLiteral("Não foi retornado nenhum Evento. (HTTP 404)"));

    // The municipality's agreement: found, then a municipality the national system does not know.
    nfse.ConsultarParametros(TParamMunic::pmConvenio);
    const TNFSeConsultarParamResponse& p = nfse.WebService().ConsultarParam;
    EXPECT_TRUE(p.Sucesso);
    EXPECT_TRUE(p.Parametros.contains(QStringLiteral("Aderente ao Ambiente Nacional: 1 - Sim"))) << p.Parametros.join(u'\n').toStdString();
    // Set only after the first query has succeeded. The same result object is then reused, so its
    // empty Parametros proves the earlier lines were dropped.
    api.semConvenio(kMunicipio);
    nfse.ConsultarParametros(TParamMunic::pmConvenio);
    EXPECT_FALSE(p.Sucesso);
    EXPECT_TRUE(p.Parametros.isEmpty()) << "no \"Não\" read out of a reply that holds nothing";
    ASSERT_EQ(p.Erros.Count(), 1);
    EXPECT_EQ(p.Erros[0].Codigo, QStringLiteral("X217"));
    EXPECT_EQ(p.Erros[0].Descricao, QStringLiteral("O município não possui convênio com o Sistema Nacional NFS-e. (HTTP 404)"));

    // A gateway's 5xx, and a DANFSe the authority does not have.
    api.falhar(QStringLiteral("GET /nfse"), testing::FakeApiNacional::Falha::Erro503SemAgir);
    nfse.ConsultarNFSePorChave(k);
    const TNFSeConsultaNFSeResponse& c = nfse.WebService().ConsultaNFSe;
    EXPECT_FALSE(c.Sucesso);
    EXPECT_EQ(c.Erros[c.Erros.Count() - 1].Codigo, QStringLiteral("X203"));
    EXPECT_TRUE(c.Erros[c.Erros.Count() - 1].Descricao.endsWith(QStringLiteral("(HTTP 503)")));
    nfse.ObterDANFSE(testing::FakeApiNacional::chave(9));
    EXPECT_FALSE(nfse.WebService().ObterDANFSE.Sucesso);
    EXPECT_EQ(nfse.WebService().ObterDANFSE.Erros[0].Codigo, QStringLiteral("X214"));
}

// Each case spoils one part of a valid note and expects the schema check to stop the emission with
// X800 and name the field by its path. The final assertion covers the whole loop: no case may have
// sent a request.
TEST_F(NFSeNacional, OQueOSchemaRecusaParaAntesDeAssinarComOCampo)
{
    struct Caso {
        const char* nome;
        std::function<void(TNFSe&)> mudar;
        const char* campo;
    };
    const Caso casos[] = {
        {"série com letra", [](TNFSe& r) { r.IdentificacaoRps.Serie = QStringLiteral("A1"); }, "serie"},
        {"número com zero à esquerda", [](TNFSe& r) { r.IdentificacaoRps.Numero = QStringLiteral("057"); }, "nDPS"},
        {"CEP com máscara", [](TNFSe& r) { r.Tomador.Endereco.CEP = QStringLiteral("01310-100"); }, "toma/end/endNac/CEP"},
        {"CEP vazio", [](TNFSe& r) { r.Tomador.Endereco.CEP.clear(); }, "toma/end/endNac/CEP"},
        {"telefone com máscara", [](TNFSe& r) { r.Prestador.Contato.Telefone = QStringLiteral("(11) 3333-4444"); }, "prest/fone"},
        {"código nacional com pontos", [](TNFSe& r) { r.Servico.ItemListaServico = QStringLiteral("01.07.01"); }, "serv/cServ/cTribNac"},
        {"descrição vazia", [](TNFSe& r) { r.Servico.Discriminacao.clear(); }, "serv/cServ/xDescServ"},
        {"alíquota de 10", [](TNFSe& r) { r.Servico.Valores.tribMun.pAliq = Decimal(10); }, "valores/trib/tribMun/pAliq"},
        {"CST fora de 00 a 09",
         [](TNFSe& r) { r.Servico.Valores.tribFed.CST = TCST::cst49; },
         "valores/trib/tribFed/piscofins/CST"},
        {"retenção PIS/COFINS fora de 1 e 2",
         [](TNFSe& r) {
             // CST 01 lies within the accepted 00 to 09, so the retention type is left as the part
             // to be refused.
             r.Servico.Valores.tribFed.CST = TCST::cst01;
             r.Servico.Valores.tribFed.tpRetPisCofins = TtpRetPisCofins::trpiscofinscsllRetido;
         },
         "valores/trib/tribFed/piscofins/tpRetPisCofins"},
        {"endereço do prestador sem CEP",
         [](TNFSe& r) {
             // novaNota gives the provider no CEP, and that is accepted while the provider is the
             // issuer. Here the taker issues and the street, number and district are filled in, so
             // the missing CEP must be reported, under the address as a whole.
             r.tpEmit = TtpEmit::teTomador;
             r.Prestador.RazaoSocial = QStringLiteral("Oficina");
             r.Prestador.Endereco.Endereco = QStringLiteral("Rua A");
             r.Prestador.Endereco.Numero = QStringLiteral("1");
             r.Prestador.Endereco.Bairro = QStringLiteral("Centro");
         },
         "prest/end"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this the spoiled note of the previous case would be emitted again, and its error
        // could be taken for this one's.
        nfse.NotasFiscais().Clear();
        c.mudar(novaNota().NFSe());
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
        const TNFSeEmiteResponse& e = nfse.WebService().Emite;
        ASSERT_GE(e.Erros.Count(), 1);
        bool nomeado = false;
        // The path must be followed by a blank, so a message about a field below prest/end does
        // not count as one about prest/end itself. The order of the errors does not matter.
        for (const TNFSeEventoCollectionItem& i : e.Erros)
            nomeado = nomeado || i.Descricao.contains(QLatin1String(c.campo) + QLatin1Char(' '))
                      || i.Descricao.contains(QLatin1String(c.campo) + QLatin1String(" ("));
        EXPECT_TRUE(nomeado) << e.Erros[0].Descricao.toStdString();
        EXPECT_EQ(e.Erros[0].Codigo, QStringLiteral("X800"));
    }
    EXPECT_TRUE(servidor.pedidos().isEmpty()) << "nothing the authority would refuse leaves";
}

TEST_F(NFSeNacional, EscreverLerEscreverEhEstavelEOTipoVemDaRaiz)
{
    // Adds a discount and the federal PIS/COFINS block, which novaNota leaves out, so that these
    // parts are compared as well.
    TNotaFiscal& n = novaNota();
    n.NFSe().Servico.Valores.DescontoIncondicionado = Decimal::parse(u"5.50");
    n.NFSe().Servico.Valores.tribFed.CST = TCST::cst01;
    n.NFSe().Servico.Valores.tribFed.vBCPisCofins = Decimal(100);
    n.NFSe().Servico.Valores.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcNaoRetido;
    const QString primeiro = n.GerarXML();
    EXPECT_EQ(errosSchema(primeiro, QStringLiteral("DPS_v1.01.xsd")), QString());
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    lida.LerXML(primeiro);
    // The description says "NFSe " but the document is a DPS.
    EXPECT_EQ(lida.NFSe().tpXML, TtpXML::txmlRPS);
    // Comparing the complete texts catches a field that is written but not read, or read into the
    // wrong place, without a check for each field.
    EXPECT_EQ(lida.GerarXML(), primeiro);
}

TEST(NFSeNacionalChave, ONumeroDaNotaVemDasPosicoes24a36)
{
    const QString chave = TNFSeW_PadraoNacional::GerarIdNFSe(QStringLiteral("3550308"), QStringLiteral("1"),
                                                             QStringLiteral("11222333000181"), QStringLiteral("4567"),
                                                             QStringLiteral("SP"), QDateTime(QDate(2025, 3, 5), QTime()), 1);
    ASSERT_EQ(chave.size(), 50);
    // mid counts from zero, so 23 with length 13 covers positions 24 to 36. The number 4567 stands
    // there as 0000000004567, and NumeroNFSeDaChave drops the zeros in front.
    EXPECT_EQ(chave.mid(23, 13), QStringLiteral("0000000004567"));
    EXPECT_EQ(NumeroNFSeDaChave(chave), QStringLiteral("4567"));
}

} // namespace
} // namespace kiv::fiscal::nfse

namespace kiv::fiscal::nfse {
namespace {

// Writes a note in the INI form, reads it into a second note and writes that again. The values
// chosen are ones the form could damage: a line break inside a field, a decimal comma, an item of
// a list and an enumerated code.
TEST_F(NFSeNacional, FormaIniNacionalIdaEVolta)
{
    TNotaFiscal& n = novaNota();
    n.NFSe().Servico.Discriminacao = QStringLiteral("Linha um\r\nLinha dois");
    n.NFSe().Servico.infoCompl.gItemPed.New().xItemPed = QStringLiteral("Pedido 1");
    n.NFSe().Servico.Valores.ValorServicos = Decimal::parse(u"2345.67");
    n.NFSe().IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst200;
    n.NFSe().IBSCBS.valores.trib.gIBSCBS.cClassTrib = QStringLiteral("200001");
    const QString ini = n.GerarNFSeIni();
    EXPECT_TRUE(ini.contains(QLatin1String("TipoXML=RPS")));
    EXPECT_TRUE(ini.contains(QLatin1String("ValorServicos=2345,67")));
    // An INI value ends with its line, so the break inside the description must not be written as
    // it is. No empty line may appear in the text either.
    EXPECT_FALSE(ini.contains(QLatin1String("\r\n\r\n")));
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    lida.LerArqIni(ini);
    EXPECT_EQ(lida.NFSe().Servico.Discriminacao, QStringLiteral("Linha um\r\nLinha dois"))
        << "a line break travels as the provider's marker";
    EXPECT_EQ(lida.NFSe().Servico.Valores.ValorServicos, Decimal::parse(u"2345.67"));
    EXPECT_EQ(lida.NFSe().Servico.infoCompl.gItemPed.Count(), 1);
    EXPECT_EQ(lida.NFSe().IBSCBS.valores.trib.gIBSCBS.CST, TCSTIBSCBS::cst200);
    EXPECT_EQ(lida.NFSe().IBSCBS.valores.trib.gIBSCBS.cClassTrib, QStringLiteral("200001"));
    // The form's one loss here: an empty event date reads back as the current date.
    const auto semDatasDoEvento = [](const QString& texto) {
        QStringList linhas = texto.split(QStringLiteral("\r\n"));
        // Drops the two event date lines from both texts; in the second they hold the current date
        // and would differ at each run.
        linhas.removeIf([](const QString& l) { return l.startsWith(u"dtIni=") || l.startsWith(u"dtFim="); });
        return linhas;
    };
    const QString segunda = lida.GerarNFSeIni();
    EXPECT_NE(segunda, ini);
    EXPECT_EQ(semDatasDoEvento(segunda), semDatasDoEvento(ini));
}

// The file gives vBC and vLiq as zero, and the missing values have to be worked out: the base is
// 1000 - 100 - 50 = 850. The other expected figures agree with 1000 - 50 = 950 for the total and
// 950 - 40 = 910 for the net amount, with 40 taken from vISSQN.
TEST_F(NFSeNacional, FormaIniNacionalDerivaOsValoresDaNota)
{
    TNotaFiscal& n = nfse.NotasFiscais().New();
    n.LerArqIni(QStringLiteral("[IdentificacaoNFSe]\nTipoXML=NFSE\nnNFSe=12\n[ValoresNFSe]\nvBC=0\nvLiq=0\nvISSQN=40\n"
                               "[Valores]\nValorServicos=1000\nValorDeducoes=100\nDescontoIncondicionado=50\n"
                               "DescontoCondicionado=0\n"));
    const TValores& v = n.NFSe().Servico.Valores;
    EXPECT_EQ(n.NFSe().tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(n.NFSe().Numero, QStringLiteral("12"));
    EXPECT_EQ(v.BaseCalculo, Decimal(850));
    EXPECT_EQ(v.ValorIssRetido, Decimal(40));
    EXPECT_EQ(v.ValorLiquidoNfse, Decimal(910));
    EXPECT_EQ(v.ValorTotalNotaFiscal, Decimal(950));
    EXPECT_EQ(v.RetencoesFederais, Decimal(-40));
    TNotaFiscal& dps = nfse.NotasFiscais().New();
    dps.LerArqIni(QStringLiteral("[IdentificacaoNFSe]\nTipoXML=nfse\n[IdentificacaoRps]\nverAplic=\n"));
    EXPECT_EQ(dps.NFSe().tpXML, TtpXML::txmlRPS) << "only NFSE in capitals is an NFS-e";
    // The section has no number, and the reader gives the text 0 rather than leaving it empty.
    EXPECT_EQ(dps.NFSe().IdentificacaoRps.Numero, QStringLiteral("0"));
}

// Replies are bounded: the documents of one distribution reply, and the bytes of any reply, whether the
// transport read it or the program's own transmit hook handed it in. Nothing of such a reply is taken.
TEST_F(NFSeNacional, RespostasAlemDoLimiteNaoSaoLidas)
{
    // One document more than a hundred, each with content that is no packed document. The error
    // has to speak of the count, so the refusal must come before a document is unpacked.
    QJsonArray muitos;
    for (int i = 0; i < 101; ++i)
        muitos.append(QJsonObject{{"NSU", 16 + i},
                                  {"ChaveAcesso", chave},
                                  {"TipoDocumento", QStringLiteral("NFSE")},
                                  {"ArquivoXml", QStringLiteral("nada")}});
    // A blank takes one byte in UTF-8, so the body is exactly one byte beyond the limit.
    const QString grande(kTamanhoMaximoXml + 1, u' ');
    const struct {
        const char* nome;
        int nsu;
        QString corpo;
        bool peloGancho;   // handed in by OnTransmit rather than read from the server
        const char* erro;
    } casos[] = {
        {"101 documents", 16, json({{"StatusProcessamento", QStringLiteral("DOCUMENTOS_LOCALIZADOS")}, {"LoteDFe", muitos}}),
         false, "Resposta com 101 documentos"},
        {"a reply beyond the largest document, from the server", 17, grande, false, "Resposta maior que"},
        {"the same through the transmit hook", 18, grande, true, "maior que o tamanho permitido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case asks for its own NSU and so has its own route; a reply set for one cannot
        // answer another.
        const QString rota = QStringLiteral("ConsultarDFe/DFe/%1").arg(c.nsu);
        // While a hook is set the request goes to it, so it is cleared for the cases that have to
        // reach the server.
        nfse.OnTransmit = {};
        if (c.peloGancho)
            nfse.OnTransmit = [&](const QByteArray&, const QString&, const QString&, const QString&, QByteArray& resposta,
                                  int& http, int& interno) {
                resposta = c.corpo.toUtf8();
                // Status 200 and internal code 0 report a good exchange, so the size of the body
                // is the one reason left to refuse it.
                http = 200;
                interno = 0;
            };
        else
            servidor.responder(rota, Transporte::Json, c.corpo);
        nfse.ConsultarDFe(QStringLiteral("11222333000181"), c.nsu);
        const TNFSeConsultarDFeResponse& d = nfse.WebService().ConsultarDFe;
        ASSERT_GE(d.Erros.Count(), 1);
        EXPECT_TRUE(d.Erros[0].Descricao.contains(QString::fromUtf8(c.erro))) << d.Erros[0].Descricao.toStdString();
        EXPECT_EQ(d.Resumos.Count(), 0);
    }
    // The hook refers to the local table, which ends with this test body while the component lives
    // on in the fixture, so it is removed here.
    nfse.OnTransmit = {};
}

} // namespace
} // namespace kiv::fiscal::nfse
