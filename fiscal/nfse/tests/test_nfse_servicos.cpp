// The component's services over the test layout and the local municipal server: the service frame,
// its X codes, the follow-up queries, the exchange files and what they must never hold.
#include "fiscal/nfse/tests/ProvedorTeste.h"

#include "fiscal/base/tests/ImprimeQString.h"
#include "platform/xml/XmlDocument.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using testing::Transporte;

// A port of 127.0.0.1 nobody listens on.
int portaFechada()
{
    // The address leaves the port at 0, so the system picks a free one at bind and getsockname
    // reads it back. The socket never listens and is closed at once, so a connection to that port
    // is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    // The port is held in network byte order and has to be converted before it goes into a URL.
    return ntohs(a.sin_port);
}

// Reduces the paths to file names and sorts them, so that the checks and their messages do not
// depend on folders or on the order of the listing.
QStringList nomesDe(const QList<std::pair<QString, QByteArray>>& arquivos)
{
    QStringList r;
    for (const auto& [caminho, conteudo] : arquivos)
        r << QFileInfo(caminho).fileName();
    r.sort();
    return r;
}

// The data message inside a test request (its nfseDadosMsg, unescaped).
QString dadosDe(const testing::PedidoMunicipal& p)
{
    const platform::xml::XmlDocument d = platform::xml::XmlDocument::parse(p.mensagem);
    return d.root().childByLocalName(QStringLiteral("nfseDadosMsg")).text();
}

// Adds nothing to NFSeTeste, but gives the suite its name and is the type through which the
// scripts in FalhasDaTrocaViramX999 reach the server and the table.
class Servicos : public NFSeTeste {};

// Follows one batch through the sending and both follow-up queries, then checks the mode chosen,
// the note confirmed by the reply, the names of the saved files and the absence of secrets in
// files and log.
TEST_F(Servicos, EmissaoDeUmLoteDeixaOsQuatroArquivosDaTrocaESemNenhumaCredencial)
{
    novaNota(QStringLiteral("10"));
    // The answers are registered by operation before Emitir runs, because the call makes its
    // requests at once. This one holds a protocol and also note 57 for RPS 10.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retorno(QStringLiteral("<Protocolo>PROT-1</Protocolo>") + compNfse(QStringLiteral("57"), QStringLiteral("10"))));
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11, retorno(QStringLiteral("<Situacao>4</Situacao>")));
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, retorno({}));

    nfse.Emitir(QStringLiteral("58"), TmodoEnvio::meAutomatico, false);

    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << (e.Erros.Count() ? e.Erros[0].Descricao.toStdString() : std::string());
    // meAutomatico was asked for; the response holds the mode actually used.
    EXPECT_EQ(e.ModoEnvio, TmodoEnvio::meLoteAssincrono);
    EXPECT_EQ(e.Protocolo, "PROT-1");
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
    // Must stop the test when it fails, because first() on an empty list is not allowed.
    ASSERT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).first();
    EXPECT_EQ(p.soapAction, "http://kiv.test/ws/Recepcionar");
    EXPECT_FALSE(p.certificadoCliente.isEmpty());
    // What is sent keeps the password the layout writes; only the saved copies lose it.
    EXPECT_TRUE(dadosDe(p).contains(QString::fromLatin1(kSenha)));

    const TNotaFiscal& nota = nfse.NotasFiscais().Items(0);
    EXPECT_TRUE(nota.Confirmada);
    // The reply ties note 57 to RPS 10, and the note already in the list takes that number.
    EXPECT_EQ(nota.NFSe().Numero, "57");
    EXPECT_TRUE(nota.NomeArq.endsWith(QLatin1String("/57-nfse.xml"))) << nota.NomeArq.toStdString();

    const auto arquivos = arquivosSalvos();
    const QStringList nomes = nomesDe(arquivos);
    // The prefixes come from different numbers: 58 is the batch, 101 is RPS 10 followed by series
    // 1, and 57 is the note returned.
    for (const char* esperado : {"58-env-lot.xml", "58-env-lot-soap.xml", "58-rec-soap.xml", "58-rec.xml", "101-rps.xml",
                                 "57-nfse.xml"})
        EXPECT_TRUE(nomes.contains(QString::fromLatin1(esperado))) << esperado << " in " << nomes.join(u' ').toStdString();
    // Searches the bytes of each saved file for each of the four secrets, whatever the file is
    // called, so a new kind of file is covered too.
    for (const auto& [caminho, conteudo] : arquivos)
        for (const char* segredo : {kSenha, kChaveAcesso, kChaveAutoriz, kFrase})
            EXPECT_FALSE(conteudo.contains(segredo)) << segredo << " in " << caminho.toStdString();
    for (const QString& linha : std::as_const(log))
        EXPECT_FALSE(linha.contains(QString::fromLatin1(kSenha)));
}

TEST_F(Servicos, UmErroDoPrepararNaoChamaOServidor)
{
    // With no batch number and no note, both errors must be reported together, the batch one
    // first, instead of stopping at the first.
    nfse.Emitir({}, TmodoEnvio::meLoteAssincrono, false);

    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 2);
    EXPECT_EQ(e.Erros[0].Codigo, "X111");
    EXPECT_EQ(e.Erros[0].Descricao, "Número do Lote não informado.");
    EXPECT_EQ(e.Erros[1].Codigo, "X002");
    EXPECT_EQ(e.Erros[1].Descricao, "Nenhum RPS adicionado ao componente.");
    // No request arrived, so the errors were found before any traffic.
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
}

// Breaks the exchange in a different way for each case and expects the same outcome: one X999
// error, a reply that is never interpreted and an idle component.
TEST_F(Servicos, FalhasDaTrocaViramX999)
{
    struct Caso {
        const char* nome;
        // Receives the fixture as an argument, because the lambdas in the table capture nothing.
        std::function<void(Servicos&)> roteiro;
        // A part of the description that must be present; the text before it is the same for each
        // case.
        const char* trecho;
    };
    const Caso casos[] = {
        {"conexao recusada",
         [](Servicos& t) {
             const int porta = portaFechada();
             const QString fora = QStringLiteral("https://127.0.0.1:%1/Recepcionar").arg(porta);
             // Takes the normal table and swaps only the Recepcionar address for the closed port.
             t.escolherTabela(t.servidor
                                  .tabelaMunicipio(kMunicipio, QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                                   QStringLiteral("Simple"))
                                  .replace(t.servidor.url(QStringLiteral("Recepcionar")), fora));
         },
         "Erro Interno"},
        {"conexao derrubada", [](Servicos& t) { t.servidor.derrubar(QStringLiteral("Recepcionar")); }, "Erro Interno"},
        {"falha SOAP 1.1",
         [](Servicos& t) {
             t.servidor.responderFalha(QStringLiteral("Recepcionar"), Transporte::Soap11, QStringLiteral("soap:Server"),
                                       QStringLiteral("Lote <inválido> & recusado"));
         },
         "soap:Server - Lote <inválido> & recusado"},
        {"falha SOAP 1.2 em HTTP 200",
         [](Servicos& t) {
             // The fault comes with HTTP status 200, so it has to be recognised from the body and
             // not from the status.
             t.servidor.responderFalha(QStringLiteral("Recepcionar"), Transporte::Soap12, QStringLiteral("env:Receiver"),
                                       QStringLiteral("Indisponível"), 200);
         },
         "env:Receiver - Indisponível - "},
        {"resposta vazia", [](Servicos& t) { t.servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml, QString()); },
         "WebService retornou um XML vazio."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one component; without this, notes from earlier cases would go into the
        // next batch.
        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("1"));
        c.roteiro(*this);
        nfse.Emitir(QStringLiteral("7"), TmodoEnvio::meLoteAssincrono, false);
        const TNFSeEmiteResponse& e = nfse.WebService().Emite;
        EXPECT_FALSE(e.Sucesso);
        ASSERT_EQ(e.Erros.Count(), 1);
        EXPECT_EQ(e.Erros[0].Codigo, "X999");
        EXPECT_TRUE(e.Erros[0].Descricao.startsWith(QStringLiteral("Erro de Conexão: "))) << e.Erros[0].Descricao.toStdString();
        EXPECT_TRUE(e.Erros[0].Descricao.contains(QString::fromUtf8(c.trecho))) << e.Erros[0].Descricao.toStdString();
        // The cause said once: no line of the text repeats another.
        QStringList linhas = e.Erros[0].Descricao.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (QString& l : linhas)
            l = l.trimmed();
        // Lines that trimming has emptied are removed, since two blank ones would count as a
        // repetition.
        linhas.removeAll(QString());
        EXPECT_EQ(QSet<QString>(linhas.begin(), linhas.end()).size(), linhas.size()) << e.Erros[0].Descricao.toStdString();
        EXPECT_FALSE(provedor().passos.contains(QStringLiteral("TratarRetornoEmitir")));
        EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
        // Puts the normal table back, because the first case left Recepcionar pointing at the
        // closed port.
        escolherMunicipio();
    }
}

TEST_F(Servicos, OsErrosDaRespostaTiramOSucessoEEvitamAsConsultasEAImpressao)
{
    ImpressoraTeste danfse;
    nfse.SetDANFSE(&danfse);
    // The note is confirmed beforehand, so an empty print list below comes from the error and not
    // from an unconfirmed note.
    novaNota(QStringLiteral("1")).Confirmada = true;
    // The reply carries a protocol and an error together. The error decides: success is withdrawn
    // and the status query is not made.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retorno(QStringLiteral("<Protocolo>P</Protocolo><Mensagem><Codigo>E10</Codigo><Descricao>RPS já "
                                              "informado</Descricao></Mensagem>")));

    nfse.Emitir(QStringLiteral("3"), TmodoEnvio::meLoteAssincrono, true);

    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "E10");
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarSituacao")).isEmpty());
    EXPECT_TRUE(danfse.impressas.isEmpty());
}

// Gives a list of status answers for each case and checks both how many queries were made and the
// waits before them.
TEST_F(Servicos, ConsultaDaSituacaoTentaOQueAsConfiguracoesMandamEEsperaEntreAsTentativas)
{
    struct Caso {
        const char* nome;
        QStringList situacoes;
        int consultas;
        QList<int> esperas;
    };
    // AguardarConsultaRet 2500, intervalo 1500, três tentativas.
    const Caso casos[] = {
        {"ainda processando", {"2", "2", "2"}, 3, {2500, 1500, 1500}},
        {"processado na primeira", {"4"}, 1, {2500}},
        {"situação que não é número", {"x", "1", "3"}, 3, {2500, 1500, 1500}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Called again by hand to start each case from a prepared fixture, since the framework
        // runs it only once per test.
        SetUp();
        novaNota(QStringLiteral("1"));
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, retorno(QStringLiteral("<Protocolo>P9</Protocolo>")));
        for (const QString& s : c.situacoes)
            servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                               retorno(QStringLiteral("<Situacao>") + s + QStringLiteral("</Situacao>")));
        servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, retorno({}));
        // Drops waits recorded earlier, so that the comparison below covers this case only.
        esperas.clear();
        // The count is taken before the call and subtracted afterwards, so requests already held
        // by the server do not count.
        const int antes = servidor.pedidos(QStringLiteral("ConsultarSituacao")).size();

        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);

        EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarSituacao")).size() - antes, c.consultas);
        // The first wait comes before the first query and the shorter one before each later query,
        // so three queries wait 2500 + 1500 + 1500 = 5500 ms. A final status on the first query
        // leaves the single wait of 2500.
        EXPECT_EQ(esperas, c.esperas);
        // The batch query uses the protocol returned by the sending; the batch number is left
        // empty although 9 was given to Emitir.
        EXPECT_EQ(nfse.WebService().ConsultaLoteRps.Protocolo, "P9");
        EXPECT_TRUE(nfse.WebService().ConsultaLoteRps.NumeroLote.isEmpty());
        nfse.NotasFiscais().Clear();
    }
}

TEST_F(Servicos, UmaEsperaInterrompidaEncerraAsConsultas)
{
    novaNota(QStringLiteral("1"));
    // Replaces the wait with one that notes the time asked for and returns false, which must end
    // the follow-up before the first query.
    nfse.Aguardar = [this](int ms) {
        esperas << ms;
        return false; // the user broke off the wait
    };
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, retorno(QStringLiteral("<Protocolo>P</Protocolo>")));
    nfse.Emitir(QStringLiteral("4"), TmodoEnvio::meLoteAssincrono, false);
    // The sending itself worked, so breaking off the wait does not withdraw its success.
    EXPECT_TRUE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(esperas, QList<int>{2500});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarSituacao")).isEmpty());
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarLote")).isEmpty());
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
}

TEST_F(Servicos, EmissaoUnitariaImprimeSoAsNotasConfirmadasNaOrdem)
{
    ImpressoraTeste danfse;
    nfse.SetDANFSE(&danfse);
    // SetDANFSE links both sides: the printer also learns which component it belongs to.
    EXPECT_EQ(danfse.ZUDaNFSe(), &nfse);
    novaNota(QStringLiteral("5"));
    // The unit mode calls GerarNFSe, not Recepcionar, and gets the note in the same reply, so no
    // status query follows.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       retorno(compNfse(QStringLiteral("81"), QStringLiteral("5"))));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, true);
    EXPECT_TRUE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(danfse.impressas, QStringList{QStringLiteral("5")});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarSituacao")).isEmpty());
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
}

TEST_F(Servicos, UmaImpressoraQueSeVaiDeixaOComponenteSemElaENadaEImpresso)
{
    {
        // The printer dies at the end of this block while the component lives on. The component
        // must drop its pointer by then, or the printing asked for below would use a destroyed
        // object.
        ImpressoraTeste danfse;
        nfse.SetDANFSE(&danfse);
    }
    EXPECT_EQ(nfse.DANFSE(), nullptr);
    novaNota(QStringLiteral("5"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       retorno(compNfse(QStringLiteral("81"), QStringLiteral("5"))));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, true);
    EXPECT_TRUE(nfse.WebService().Emite.Sucesso);
}

TEST_F(Servicos, ValidacaoDeEsquema)
{
    novaNota(QStringLiteral("1"));
    // A reference to the provider's own settings, so the change made later in the test takes
    // effect without choosing the municipality again.
    TConfigSchemas& s = provedor().ConfigSchemas();
    s.Validar = true;
    // Three asterisks in place of a schema name mark the service as not implemented. The result is
    // X001 in the response, with no exception and no request.
    s.Recepcionar = QStringLiteral("***");
    nfse.Emitir(QStringLiteral("2"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 1);
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Codigo, "X001");
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, "Serviço não implementado pelo Provedor.");
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // A schema file that is missing is the validator's error; the component is idle afterwards.
    s.Recepcionar = QStringLiteral("falta.xsd");
    int mudancas = 0;
    nfse.OnStatusChange = [&] { ++mudancas; };
    // A missing schema file leaves Emitir as an exception, unlike exchange failures, which are
    // turned into an X999 entry.
    EXPECT_TRUE(Falha([&] { nfse.Emitir(QStringLiteral("2"), TmodoEnvio::meLoteAssincrono, false); })
                    .contains(QLatin1String("falta.xsd")));
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
    // One change into the working state and one back to idle, even though the call ended in an
    // exception.
    EXPECT_EQ(mudancas, 2);
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST_F(Servicos, UmaRespostaQueOLayoutNaoLeDeixaOComponenteOcioso)
{
    novaNota(QStringLiteral("1"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml, QStringLiteral("não é XML"));
    // Asks for some exception without fixing its text, because the message belongs to the XML
    // reader. What matters is the idle state checked next.
    EXPECT_NE(Falha([&] { nfse.Emitir(QStringLiteral("2"), TmodoEnvio::meLoteAssincrono, false); }), "<nada>");
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
}

TEST_F(Servicos, GeraLoteSalvaOLoteSemTrafego)
{
    novaNota(QStringLiteral("1"));
    nfse.GerarLote(QStringLiteral("15"));
    // GerarLote leaves its result in Gerar, not in Emite.
    const TNFSeEmiteResponse& g = nfse.WebService().Gerar;
    EXPECT_TRUE(g.Sucesso);
    EXPECT_EQ(g.NomeArq, pasta.filePath(QStringLiteral("salvar/15-env-lot.xml")));
    EXPECT_TRUE(QFileInfo::exists(g.NomeArq));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    QFile f(g.NomeArq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The batch written to disk must not hold the password, even though nothing was sent.
    EXPECT_FALSE(f.readAll().contains(kSenha));
}

TEST_F(Servicos, CancelamentoPelaChaveENormalizacaoDoMotivo)
{
    // Two answers are needed, because a cancellation that works is followed by a query of the
    // cancelled note.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, retorno({}));
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11, retorno({}));
    TInfCancelamento c;
    // The national key holds the NFS-e number at positions 24 to 36.
    c.ChaveNFSe = QStringLiteral("3550308" "1" "2" "11222333000181" "0000000000123" "2503" "000000001" "5");
    c.MotCancelamento = QStringLiteral("Erro de digitação\r\nSerá emitida outra Ção");
    nfse.CancelarNFSe(c);

    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    // NumeroNFSe was left empty, so it comes from the 13 digits 0000000000123 of the key, without
    // their leading zeros.
    EXPECT_EQ(r.InfCancelamento.NumeroNFSe, "123");
    // Accented letters become their base letters, and the line break, two characters long, becomes
    // a single semicolon.
    EXPECT_EQ(r.InfCancelamento.MotCancelamento, "Erro de digitacao;Sera emitida outra Cao");
    // The argument is changed as well: CancelarNFSe fills the missing municipality in the caller's
    // own object, not only in the response.
    EXPECT_EQ(c.CodMunicipio, kMunicipio);
    EXPECT_EQ(r.InfCancelamento.CodMunicipio, kMunicipio);
    EXPECT_TRUE(r.Sucesso);
    // The follow-up query asks for the cancelled number; the key named the exchange files.
    EXPECT_EQ(nfse.WebService().ConsultaNFSe.InfConsultaNFSe.NumeroIniNFSe, "123");
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSe")).size(), 1);
    EXPECT_TRUE(nomesDe(arquivosSalvos()).contains(QStringLiteral("123-ped-can.xml")));

    // Here the number and the municipality are given along with the key, and both must win over
    // the 123 in the key and the configured city.
    TInfCancelamento dado;
    dado.ChaveNFSe = c.ChaveNFSe;
    dado.NumeroNFSe = QStringLiteral("77");
    dado.CodMunicipio = 4106902;
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, retorno({}));
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11, retorno({}));
    nfse.CancelarNFSe(dado);
    EXPECT_EQ(nfse.WebService().CancelaNFSe.InfCancelamento.NumeroNFSe, "77");
    EXPECT_EQ(dado.CodMunicipio, 4106902);
}

TEST_F(Servicos, NormalizacaoDosMotivos)
{
    struct Caso {
        const char* entrada;
        const char* saida;
    };
    // Each kind of line break gives one semicolon, so a lone CR, a lone LF and a CRLF pair count
    // the same. A sign without a base letter becomes one blank: the three signs and two spaces of
    // the fifth entry give five blanks.
    const Caso casos[] = {
        {"Não × Ø ÷ Þ ß ð", "Nao x 0 / b B o"},
        {"linha\rdois\nfim\r\n", "linha;dois;fim;"},
        {" \r\n\t", " \r\n "},     // blanks only: the breaks stay, every other control becomes a blank
        {"Ğdańsk ő", "Gdansk o"},     // outside the code page: the base letter, never "?"
        {"€ « 中", "     "},          // no letter to keep: blanks
        {"a < b & c", "a < b & c"},   // markup characters are the writers' to escape
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(NormalizarMotivo(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida));
    }
}

TEST_F(Servicos, UmEventoComMarcacaoNoMotivoViajaBemFormado)
{
    servidor.responder(QStringLiteral("EnviarEvento"), Transporte::Soap11, retorno({}));
    TInfEvento ev;
    ev.pedRegEvento.chNFSe = QStringLiteral("35503082112223330001810000001234");
    // Holds the characters XML must escape. Reading the sent message back and finding the same
    // text shows that they were escaped exactly once.
    ev.pedRegEvento.xMotivo = QStringLiteral("Valor <errado> & \"duplicado\"");
    nfse.EnviarEvento(ev);
    ASSERT_TRUE(nfse.WebService().EnviarEvento.Sucesso);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("EnviarEvento")).first();
    const platform::xml::XmlDocument pedido = platform::xml::XmlDocument::parse(dadosDe(p));
    EXPECT_EQ(pedido.root().childByLocalName(QStringLiteral("xMotivo")).text(), "Valor <errado> & \"duplicado\"");
    // The event's files go to the event folder of the issuer.
    bool noEvento = false;
    for (const auto& [caminho, conteudo] : arquivosSalvos())
        noEvento = noEvento
                   || (caminho.contains(QLatin1String("/nfse/Eventos/")) && caminho.endsWith(QLatin1String("-env-eve.xml")));
    EXPECT_TRUE(noEvento);
}

TEST_F(Servicos, SubstituicaoLevaOsErrosDoCancelamento)
{
    novaNota(QStringLiteral("12"));
    // Errors planted in the cancellation step, which the substitution runs first. They must reach
    // the substitution response in the same order, and nothing may be built or sent.
    provedor().errosCancelamento = {{QStringLiteral("E1"), QStringLiteral("Primeiro")},
                                    {QStringLiteral("E2"), QStringLiteral("Segundo")}};
    nfse.SubstituirNFSe(QStringLiteral("50"), {}, QStringLiteral("1"), QStringLiteral("motivo"));
    const TNFSeSubstituiNFSeResponse& r = nfse.WebService().SubstituiNFSe;
    ASSERT_EQ(r.Erros.Count(), 2);
    EXPECT_EQ(r.Erros[0].Codigo, "E1");
    EXPECT_EQ(r.Erros[1].Descricao, "Segundo");
    EXPECT_TRUE(r.ArquivoEnvio.isEmpty());
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);

    // With the planted errors gone the same call goes through, which shows that the earlier
    // failure leaves nothing behind in the component.
    provedor().errosCancelamento.clear();
    servidor.responder(QStringLiteral("SubstituirNFSe"), Transporte::Soap11, retorno({}));
    nfse.SubstituirNFSe(QStringLiteral("50"), {}, QStringLiteral("1"), QStringLiteral("motivo"));
    EXPECT_TRUE(nfse.WebService().SubstituiNFSe.Sucesso);
    const QString enviado = dadosDe(servidor.pedidos(QStringLiteral("SubstituirNFSe")).first());
    // The cancellation request travels inside the substitution message, and the identifier checked
    // below carries the number of the note made at the start.
    EXPECT_TRUE(enviado.contains(QLatin1String("<InfPedidoCancelamento>"))) << enviado.toStdString();
    EXPECT_TRUE(enviado.contains(QLatin1String("Id=\"Sub_12\""))) << enviado.toStdString();
}

TEST_F(Servicos, ChecagensDaSubstituicaoPeloCaminhoDeErro)
{
    // The three calls follow the order of the checks, each passing the earlier ones and failing
    // the next: note number, cancellation code, then the notes in the list. These refusals are
    // exceptions and not entries in Erros.
    EXPECT_EQ(Falha([&] { nfse.SubstituirNFSe({}, {}, QStringLiteral("1")); }), "ERRO: Numero da NFS-e não informada");
    EXPECT_EQ(Falha([&] { nfse.SubstituirNFSe(QStringLiteral("1"), {}, {}); }),
              "ERRO: Código de Cancelamento não informado");
    EXPECT_EQ(Falha([&] { nfse.SubstituirNFSe(QStringLiteral("1"), {}, QStringLiteral("2")); }),
              "ERRO: Nenhum RPS adicionado ao Lote");
}

TEST_F(Servicos, PrefixosDosArquivosDaConsulta)
{
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11, retorno({}));
    nfse.ConsultarNFSePorNumero(QStringLiteral("12"), 1);
    // The query by period is answered under the range operation, since that is the service it
    // calls.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11, retorno({}));
    nfse.ConsultarNFSePorPeriodo(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    const QStringList nomes = nomesDe(arquivosSalvos());
    // The prefix is the first number in 15 digits, the last number in 15 digits and the page in 6.
    // A query for the single note 12 uses it as both ends, followed by 000001.
    EXPECT_TRUE(nomes.contains(QStringLiteral("000000000000012000000000000012000001-con-nfse.xml"))) << nomes.join(u' ').toStdString();
    // For a period the prefix is the two dates as year, month and day: 20240301 followed by
    // 20240331.
    EXPECT_TRUE(nomes.contains(QStringLiteral("2024030120240331-con-nfse-fai.xml"))) << nomes.join(u' ').toStdString();
    EXPECT_EQ(nfse.WebService().ConsultaNFSe.InfConsultaNFSe.tpConsulta, TtpConsulta::tcPorFaixa);
}

TEST_F(Servicos, ConsultaPorCodigoDeVerificacaoNaoEDoLayoutProprio)
{
    TInfConsultaNFSe q;
    q.tpConsulta = TtpConsulta::tcPorCodigoVerificacao;
    nfse.ConsultarNFSeGenerico(q);
    // Here the refusal is an X001 entry in the response, and the call itself does not throw.
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, "X001");
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST_F(Servicos, ArgumentosDoComponente)
{
    // Three digits are refused as a CNPJ before the provider is asked. The 14 letters and the
    // empty text below pass that check and fail later, at the provider that lacks the service.
    EXPECT_EQ(Falha([&] { nfse.ConsultarDFe(QStringLiteral("123"), 1); }), "Cnpj inválido");
    EXPECT_EQ(Falha([&] { nfse.ConsultarDFe(QStringLiteral("abcdefghijklmn"), 1); }),
              "Serviço Preparar Consultar DFe não implementado para este provedor.");
    EXPECT_EQ(Falha([&] { nfse.ConsultarDFe(QString(), 1); }),
              "Serviço Preparar Consultar DFe não implementado para este provedor.");
    // The three refusals were exceptions, and none may leave the component in a working state.
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);

    (void)Falha([&] { nfse.ConsultarEvento(QStringLiteral("K"), TtpEvento::teCancelamento, 0); });
    // A sequence of 0 given with an event type is raised to 1. Without a type, as below, it stays
    // at 0.
    EXPECT_EQ(nfse.WebService().ConsultarEvento.nSeqEvento, 1);
    (void)Falha([&] { nfse.ConsultarEvento(QStringLiteral("K")); });
    EXPECT_EQ(nfse.WebService().ConsultarEvento.tpEvento, TtpEvento::teNenhum);
    EXPECT_EQ(nfse.WebService().ConsultarEvento.nSeqEvento, 0);
}

// Calls each service in the table on a component with no municipality chosen. A service added to
// the component is covered only once it has an entry here.
TEST(ServicosSemProvedor, TodoServicoRecusa)
{
    // Made directly and not taken from the Servicos fixture, so that no provider has been selected
    // for it.
    TZUDaNFSeX nfse;
    TInfCancelamento c;
    TInfEvento ev;
    const std::pair<const char*, std::function<void()>> servicos[] = {
        {"GerarLote", [&] { nfse.GerarLote(QStringLiteral("1")); }},
        {"Emitir", [&] { nfse.Emitir(QStringLiteral("1")); }},
        {"ConsultarSituacao", [&] { nfse.ConsultarSituacao(QStringLiteral("P")); }},
        {"ConsultarLoteRps", [&] { nfse.ConsultarLoteRps(QStringLiteral("P")); }},
        {"ConsultarNFSePorRps", [&] { nfse.ConsultarNFSePorRps(QStringLiteral("1"), QStringLiteral("1"), {}); }},
        {"ConsultarDPSPorChave", [&] { nfse.ConsultarDPSPorChave(QStringLiteral("K")); }},
        {"ConsultarDPSPorNumero", [&] { nfse.ConsultarDPSPorNumero(QStringLiteral("1"), QStringLiteral("1")); }},
        {"ConsultarNFSe", [&] { nfse.ConsultarNFSe(); }},
        {"ConsultarNFSePorNumero", [&] { nfse.ConsultarNFSePorNumero(QStringLiteral("1")); }},
        {"ConsultarNFSePorChave", [&] { nfse.ConsultarNFSePorChave(QStringLiteral("K")); }},
        {"ConsultarNFSeServicoTomadoPorTomador",
         [&] { nfse.ConsultarNFSeServicoTomadoPorTomador({}, {}, 1, {}, {}, TtpPeriodo::tpEmissao); }},
        {"ConsultarLinkNFSe", [&] { nfse.ConsultarLinkNFSe(TInfConsultaLinkNFSe()); }},
        {"CancelarNFSe", [&] { nfse.CancelarNFSe(c); }},
        {"GerarToken", [&] { nfse.GerarToken(); }},
        {"EnviarEvento", [&] { nfse.EnviarEvento(ev); }},
        {"ConsultarEvento", [&] { nfse.ConsultarEvento(QStringLiteral("K")); }},
        {"ConsultarDFe", [&] { nfse.ConsultarDFe(1); }},
        {"ConsultarDFe por CNPJ", [&] { nfse.ConsultarDFe(QStringLiteral("123"), 1); }},
        {"ConsultarParametros", [&] { nfse.ConsultarParametros(TParamMunic::pmAliquota); }},
        {"ConsultarSeqRps", [&] { nfse.ConsultarSeqRps(); }},
        {"ObterDANFSE", [&] { nfse.ObterDANFSE(QStringLiteral("K")); }},
        {"LinkNFSe", [&] { (void)nfse.LinkNFSe(QStringLiteral("1"), {}, {}, {}); }},
        {"GerarXML", [&] { nfse.NotasFiscais().New().GerarXML(); }},
        {"LoadFromString", [&] { nfse.NotasFiscais().LoadFromString(QStringLiteral("<Rps/>")); }},
    };
    for (const auto& [nome, chamar] : servicos) {
        SCOPED_TRACE(nome);
        // The refusal must be this one message for each service, ahead of any check of the
        // arguments: ConsultarDFe with the invalid CNPJ 123 gives it too.
        EXPECT_EQ(Falha(chamar), "Nenhum provedor selecionado");
        EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
    }
}

TEST_F(Servicos, IdentificadorDosArquivosDeUmDocumento)
{
    TNFSe n;
    n.Numero = QStringLiteral("57");
    n.SeriePrestacao = QStringLiteral("A1");
    // An issued note is identified by its number and then SeriePrestacao, with nothing between
    // them.
    EXPECT_EQ(nfse.GetNumID(&n), "57A1");
    TNFSe rps;
    rps.IdentificacaoRps.Numero = QStringLiteral("10");
    rps.IdentificacaoRps.Serie = QStringLiteral("1");
    // Without a note number the RPS takes its place: number 10 and series 1 give 101.
    EXPECT_EQ(nfse.GetNumID(&rps), "101");
    EXPECT_EQ(Falha([&] { (void)nfse.GetNumID(nullptr); }), "Não foi informado o objeto TNFSe para gerar a chave!");

    const QString digitos = QStringLiteral("35503082112223330001810000000000000571240300012345");
    TNFSe nacional;
    nacional.infNFSe.ID = QStringLiteral("NFS") + digitos;
    nacional.Numero = QStringLiteral("57");
    nfse.Configuracoes().Geral().Provedor = TnfseProvedor::proPadraoNacional;
    // For this provider the identifier is the ID without its NFS prefix, and it wins over Numero.
    // Once the ID is empty, as below, Numero is used again.
    EXPECT_EQ(nfse.GetNumID(&nacional), digitos);
    nacional.infNFSe.ID.clear();
    EXPECT_EQ(nfse.GetNumID(&nacional), "57");

    // The long key: UF 35, year and month, the CNPJ digits, model 56, the number in 15 digits.
    nfse.Configuracoes().Geral().Provedor = TnfseProvedor::proSimple;
    nfse.Configuracoes().Arquivos().NomeLongoNFSe = true;
    // The long key is built from the issue date and the CNPJ, which this record has not held until
    // now. May 2024 gives 2405, and the punctuation of the CNPJ is dropped.
    n.DataEmissao = QDateTime(QDate(2024, 5, 20), QTime(10, 0));
    n.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11.222.333/0001-81");
    EXPECT_EQ(nfse.GetNumID(&n), "35240511222333000181" "56" "000000000000057");
}

TEST_F(Servicos, IntegridadeIgnoraBrancosENaoAscii)
{
    // Both texts reduce to the same characters: line breaks, indentation and the space before 1
    // go, and the accented letter is dropped, not replaced by a plain a.
    const QString a = nfse.GerarIntegridade(QStringLiteral("<a>\n  <b>Olá 1</b>\r\n</a>"));
    const QString b = nfse.GerarIntegridade(QStringLiteral("<a><b>Ol 1</b></a>"));
    EXPECT_EQ(a, b);
    // The hash is SHA-512 in hexadecimal over the reduced text followed directly by the access
    // key. Changing that order, or what is stripped, changes the result.
    const QByteArray esperado =
        QCryptographicHash::hash(QByteArray(QByteArray("<a><b>Ol1</b></a>") + QByteArray(kChaveAcesso)), QCryptographicHash::Sha512).toHex();
    EXPECT_EQ(a, QString::fromLatin1(esperado));
}

TEST_F(Servicos, StatusSoNotificaQuandoMuda)
{
    int vezes = 0;
    nfse.OnStatusChange = [&] { ++vezes; };
    // The component is idle already, so setting the same status must not call the handler.
    nfse.SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    EXPECT_EQ(vezes, 0);
    nfse.SetStatus(TStatusZUDaNFSe::stNFSeConsulta);
    nfse.SetStatus(TStatusZUDaNFSe::stNFSeConsulta);
    // Two equal settings in a row count as one change.
    EXPECT_EQ(vezes, 1);
}

TEST_F(Servicos, LinkPublicoDoTemplateDoAmbiente)
{
    // The environment is set before the municipality is chosen, and the template below is the one
    // for production.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    escolherMunicipio(QStringLiteral("ProLinkURL=https://nota.exemplo/?n=%NumeroNFSe%&c=%CodVerif%&m=%xMunicipio%"));
    // The city name goes into the link in lower case without blanks, and its accented letter is
    // dropped: São Paulo becomes sopaulo, unlike in NormalizarMotivo, which keeps the base letter.
    EXPECT_EQ(nfse.LinkNFSe(QStringLiteral("57"), QStringLiteral("AB12"), {}, {}),
              "https://nota.exemplo/?n=57&c=AB12&m=sopaulo");
}

} // namespace
} // namespace kiv::fiscal::nfse::teste

namespace kiv::fiscal::nfse::teste {
namespace {

TEST(EsperaDoComponente, AJanelaSegueEOUsuarioPodeInterromper)
{
    TZUDaNFSeX nfse;
    bool rodou = false;
    // The wait runs the event loop: what the window queues meanwhile runs, a cancel button included.
    QTimer::singleShot(0, [&] {
        rodou = true;
        nfse.CancelarEspera();
    });
    // Asks for a full minute, but CancelarEspera runs from inside the wait and ends it early with
    // false. If the wait did not process events, the test would block for the whole time and then
    // fail.
    EXPECT_FALSE(nfse.Aguardar(60000));
    EXPECT_TRUE(rodou);
    // A new wait starts afresh: the earlier cancellation does not carry over, and a wait of zero
    // completes normally.
    EXPECT_TRUE(nfse.Aguardar(0));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
