// NFC-e transmission against the local authority: the rows each outcome leaves, the operator's retry and ticket,
// the consultations, the sandbox, and a retransmission that finds the number already authorised.
#include "TransmissaoTeste.h"

#include "fiscal/base/DFeUtil.h"

#include <QDir>

#include "invoicing/transmissao/TransmissaoNFCe.h"

using namespace kiv::invoicing::transmissao;
using namespace kiv::invoicing::transmissao::testing;

namespace {

// Drives the NFC-e transmission with recorders in place of the till's dialogs and printers, then
// compares what they caught with the rows in nf_saida_envios and the requests that reached sefaz.
// Transmissao ties the callbacks to the lists below; a test scripts the authority's answers, calls
// transmite_nfce with a note's id and an order number, and reads the lists. The lists grow until a
// test clears them, so a loop over cases has to clear a list or compare its size before and after.
class NFCeTeste : public TransmissaoTeste {
protected:
    QStringList dialogos;        // messages the error dialog showed
    // Answers leave from the front, one per dialog. Once the queue is empty the dialog returns a
    // null string, the same as closing it with its box.
    std::deque<QString> escolhas;  // the operator's answers to it
    // Order numbers handed to the ticket callback; they come from the second argument of
    // transmite_nfce.
    QList<int> tickets;
    QList<ImpressaoDANFCe> impressos;
    QStringList alertas;
    // Read through a callback while transmitting, so a test may change it between cases; no value
    // means the chooser was cancelled.
    std::optional<QString> sandbox;
    QStringList dicas;

    // Takes the configuration by value and overwrites its two paths, so a test sets only what it
    // is about. The callbacks capture this fixture, so the returned object must not outlive it.
    // The closing 7 is the user id that the finished rows are expected to carry.
    TransmissaoNFCe Transmissao(ConfiguracaoNFCe c)
    {
        c.caminhoDfe = caminhoDfe;
        c.pastaPrograma = QStringLiteral("/programa/");
        InteracaoNFCe ui;
        ui.erroTransmissao = [this](const QString& m) {
            // The message is recorded before an answer is looked up, so a dialog without a
            // scripted answer still counts.
            dialogos << m;
            if (escolhas.empty())
                return QString();
            const QString e = escolhas.front();
            escolhas.pop_front();
            return e;
        };
        ui.statusSandbox = [this] { return sandbox; };
        ui.alerta = [this](const QString& t, const QString& m) { alertas << t + QStringLiteral(": ") + m; };
        ui.dica = [this](const QString& d) { dicas << d; };
        ui.imprimeComprovanteVenda = [this](int p) { tickets << p; };
        ui.imprimeDANFCe = [this](const ImpressaoDANFCe& i) { impressos << i; };
        ServicosNotaSaida s;
        // Turns the component's raw error text into the sentence the dialog shows; the 12002 cases
        // depend on it.
        s.traduzErroSefaz = &TransmissaoTeste::traduz;
        return TransmissaoNFCe(*conn, *emissor, c, ui, s, 7);
    }
    // Gives one string per row, its columns joined by a bar, in the order the rows were inserted.
    // Key and XML are reduced to whether they exist and the date to whether it is today, so
    // expectations hold on any day. A null comes out empty: the pre-send row of number 12 reads
    // ERRO||12|true|false||, with no code, date or user yet.
    QStringList Envios(int id)
    {
        return linhas(QStringLiteral("select status, cstat, nnf, (chave is not null)::text, (xml is not null)::text,"
                                     " (data = current_date)::text, id_usuario from nf_saida_envios where id_nf_saida = %1"
                                     " order by id_nf_saida_envio")
                          .arg(id));
    }
};

// Takes each case through the same steps: reset, script the authority and the operator, transmit,
// then check rows, requests, dialogs, prints and files. An authorisation leaves a single row. A
// refusal leaves the pre-send row and a second one with the code. A time-out the operator gives up
// on leaves the pre-send row alone.
TEST_F(NFCeTeste, EachAnswerLeavesItsRows)
{
    const QString erro12002 = QStringLiteral("Erro Interno: 12002\r\nErro HTTP: 0\r\nURL: https://nfce.sp.local\r\n");
    struct Caso {
        const char* nome;
        // Receives the note because NaoConsta and ConstaAutorizada script the consultation of that
        // particular document.
        std::function<void(const NotaFiscal&)> roteiro;
        QStringList falhas;       // sends that fail before reaching the authority
        QStringList escolhas;     // the operator's answers to the error dialog
        bool semResposta;         // sends accepted with no answer
        QStringList envios;       // the rows left: status|cstat|nnf|has key|has xml|dated today|user
        int pedidosEnvio;         // sends that reached the authority
        int consultas;
        int dialogos;
        int tickets;
        int impressos;
    };
    // The document's number is known only after NovaNota has run, so the rows keep a %1 that the
    // loop fills in before comparing.
    const QString pre = QStringLiteral("ERRO||%1|true|false||");
    const QString aut = QStringLiteral("AUTORIZADA|100|%1|true|true|true|7");
    const Caso casos[] = {
        {"authorised at the first answer: no consultation, printed",
         [this](const NotaFiscal&) { sefaz.responder(QStringLiteral("NfeAutorizacao"), Resposta(100, QStringLiteral("Autorizado o uso da NF-e"))); },
         {}, {}, false, {aut}, 1, 0, 0, 0, 1},
        {"denied 205: a failure row with the code, nothing shown",
         [this](const NotaFiscal&) { sefaz.responder(QStringLiteral("NfeAutorizacao"), Resposta(205, QStringLiteral("Uso Denegado: Irregularidade fiscal do emitente"))); },
         {}, {}, false, {pre, QStringLiteral("ERRO|205|%1|false|false|true|7")}, 1, 0, 0, 0, 0},
        {"denied 110: a failure row with the code",
         [this](const NotaFiscal&) { sefaz.responder(QStringLiteral("NfeAutorizacao"), Resposta(110, QStringLiteral("Uso Denegado"))); },
         {}, {}, false, {pre, QStringLiteral("ERRO|110|%1|false|false|true|7")}, 1, 0, 0, 0, 0},
        {"a time-out, retried: the authority is asked first, then the document is sent again",
         [this](const NotaFiscal& n) {
             // The retry uses up the consultation first and the authorisation second. Two sends
             // are attempted but the first fails before leaving, hence one request, one
             // consultation and one dialog.
             NaoConsta(n);
             sefaz.responder(QStringLiteral("NfeAutorizacao"), Resposta(100, QStringLiteral("Autorizado o uso da NF-e")));
         },
         {erro12002}, {QString::fromLatin1(kTentarNovamente)}, false, {aut}, 1, 1, 1, 0, 1},
        {"a time-out whose send was authorised after all: recorded, not sent twice",
         [this](const NotaFiscal& n) { ConstaAutorizada(n); },
         {erro12002}, {QString::fromLatin1(kTentarNovamente)}, false, {aut}, 0, 1, 1, 0, 1},
        {"a time-out, ticket chosen: the order's receipt, only the pre-send row",
         [](const NotaFiscal&) {}, {erro12002}, {QString::fromLatin1(kImprimirTicket)}, false, {pre}, 0, 0, 1, 1, 0},
        {"the error dialog closed with its box: no failure row, no ticket",
         [](const NotaFiscal&) {}, {erro12002}, {QString()}, false, {pre}, 0, 0, 1, 0, 0},
        {"nine consultations without an answer: a failure row with code 0",
         [this](const NotaFiscal& n) { NaoConsta(n, 9); },
         {}, {}, true, {pre, QStringLiteral("ERRO|0|%1|false|false|true|7")}, 0, 9, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // GoogleTest runs SetUp once per test, not once per case, so the loop repeats it.
        SetUp();
        QDir(caminhoDfe + QStringLiteral("nfce")).removeRecursively();  // each case's document has the same key
        dialogos.clear();
        tickets.clear();
        // Prints are compared by size instead of being cleared, because the checks after the loop
        // read the first print of the whole run.
        const int impressosAntes = impressos.size();
        const int id = NovaNota(QStringLiteral("65"), NFCeSimplesComTroco);
        NotaFiscal& nota = nfe.NotasFiscais().Items(0);
        const int nNF = nota.NFe.Ide.nNF;
        // Failures and answers are queued beforehand because the whole exchange, retries included,
        // happens inside the single call to transmite_nfce.
        for (const QString& f : c.falhas)
            emissor->falhas.push_back(f);
        emissor->semResposta = c.semResposta;
        for (const QString& e : c.escolhas)
            escolhas.push_back(e);
        c.roteiro(nota);
        // Requests are measured as differences, so those of an earlier case cannot count towards
        // this one.
        const int enviosAntes = sefaz.pedidos(QStringLiteral("NfeAutorizacao")).size();
        const int consultasAntes = sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size();
        ConfiguracaoNFCe conf;
        conf.caixaImprime = QStringLiteral("SIM");
        Transmissao(conf).transmite_nfce(id, 42);

        QStringList esperadas;
        for (const QString& e : c.envios)
            esperadas << e.arg(nNF);
        EXPECT_EQ(Envios(id), esperadas);
        EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeAutorizacao")).size() - enviosAntes, c.pedidosEnvio);
        EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size() - consultasAntes, c.consultas);
        EXPECT_EQ(dialogos.size(), c.dialogos);
        // The operator must see the translated sentence, not the raw text with the 12002 code and
        // the address.
        for (const QString& d : dialogos)
            EXPECT_EQ(d, QStringLiteral("Falha na conexão com a sefaz verifique sua internet."));
        EXPECT_EQ(tickets.size(), c.tickets ? 1 : 0);
        if (c.tickets) {
            // The ticket belongs to the order, so it carries the 42 passed in and not the note's
            // id.
            EXPECT_EQ(tickets.value(0), 42);
        }
        EXPECT_EQ(impressos.size() - impressosAntes, c.impressos);
        EXPECT_TRUE(alertas.isEmpty()) << alertas.join(QLatin1Char('\n')).toStdString();
        // The first row is enough to tell the outcome, since an authorised case is expected to
        // have no pre-send row left before it.
        if (c.envios.first().startsWith(QLatin1String("AUTORIZADA"))) {
            const QString xml = valor(QStringLiteral("select xml from nf_saida_envios where id_nf_saida = %1").arg(id));
            // The procNFe schema describes a note together with its authorisation protocol, so
            // storing just the signed note would fail here. An empty string means the schema found
            // no errors.
            EXPECT_EQ(ErrosContraEsquema(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
            EXPECT_EQ(valor(QStringLiteral("select chave from nf_saida_envios where id_nf_saida = %1").arg(id)),
                      nota.NumID());
            EXPECT_EQ(ArquivosTerminadosEm(caminhoDfe + QStringLiteral("nfce"), nota.NumID() + QStringLiteral("-nfe.xml")).size(), 1);
        }
        // A signed document without an authorisation never carries the authorised file's name; after a failure
        // row it is kept under a name that says what it is, and it goes once the document is authorised.
        const bool autorizada = c.envios.first().startsWith(QLatin1String("AUTORIZADA"));
        // Two rows without an authorisation mean that a failure row was written, as with 205, 110
        // and the nine consultations. The ticket and closed-dialog cases have one row, so neither
        // file name is expected for them.
        const bool falhou = !autorizada && c.envios.size() > 1;
        EXPECT_EQ(ArquivosTerminadosEm(caminhoDfe + QStringLiteral("nfce"), nota.NumID() + QStringLiteral("-nfe.xml")).size(),
                  autorizada ? 1 : 0);
        EXPECT_EQ(ArquivosTerminadosEm(caminhoDfe + QStringLiteral("nfce"), nota.NumID() + QStringLiteral("-nao-autorizada.xml")).size(),
                  falhou ? 1 : 0);
        // Each of the nine consultations has its own wait of 3000, which makes 27000 in total. A
        // changed count or interval shows up here.
        if (c.semResposta) {
            EXPECT_EQ(esperas, QList<int>(9, 3000));
        }
    }
    // Calling first() on an empty list is undefined, so the assertion ends the test before that.
    // No paper size was set in the loop, which gives the plain model; the sandbox test covers the
    // A4 one.
    ASSERT_FALSE(impressos.isEmpty());
    EXPECT_EQ(impressos.first().modelo, QStringLiteral("/programa/dfe/DANFeNFCe.fr3"));
    EXPECT_EQ(dicas.first(), QStringLiteral("Transmitindo a NFCe"));
}

// The chosen status replaces the authority's answer but leaves the same kinds of row as a real
// one. A denial is recorded as ERRO with 205, just as in the test above, and a forced error as
// ERRO with 1037. Cancelling the chooser stops after the pre-send row, whose null code shows as
// nothing after the bar.
TEST_F(NFCeTeste, SandboxStandsInForTheAuthority)
{
    struct Caso {
        const char* nome;
        std::optional<QString> escolha;
        const char* caixaImprime;
        QStringList envios;
        int impressos;
    };
    const Caso casos[] = {
        {"authorised, printed", QStringLiteral("AUTORIZADA"), "SIM", {QStringLiteral("AUTORIZADA|100")}, 1},
        {"authorised, cash printing off", QStringLiteral("AUTORIZADA"), "NAO", {QStringLiteral("AUTORIZADA|100")}, 0},
        {"denied", QStringLiteral("DENEGADA"), "SIM", {QStringLiteral("ERRO|"), QStringLiteral("ERRO|205")}, 0},
        {"error", QStringLiteral("ERRO"), "SIM", {QStringLiteral("ERRO|"), QStringLiteral("ERRO|1037")}, 0},
        {"chooser cancelled: only the pre-send row", std::nullopt, "SIM", {QStringLiteral("ERRO|")}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // Cleared for each case, so that first() below is this case's own print.
        impressos.clear();
        const int id = NovaNota(QStringLiteral("65"), NFCeSimplesComTroco);
        sandbox = c.escolha;
        ConfiguracaoNFCe conf;
        conf.ambiente = QStringLiteral("Sandbox");
        conf.caixaImprime = QString::fromLatin1(c.caixaImprime);
        conf.tamanhoPapel = QStringLiteral("A4");
        Transmissao(conf).transmite_nfce(id, 1);
        EXPECT_EQ(linhas(QStringLiteral("select status, cstat from nf_saida_envios where id_nf_saida = %1"
                                        " order by id_nf_saida_envio").arg(id)),
                  c.envios);
        EXPECT_EQ(impressos.size(), c.impressos);
        // Cases without a print would leave nothing for first() to read.
        if (c.impressos) {
            EXPECT_EQ(impressos.first().modelo, QStringLiteral("/programa/dfe/DANFeNFCeA4.fr3"));
        }
    }
    // No service is named, so a consultation would fail this as well as a send.
    EXPECT_TRUE(sefaz.pedidos().isEmpty());
}

// A table without the state's consumer addresses: the sale is told so, in the settings' words, before anything is
// signed or sent, instead of the component's failure.
TEST_F(NFCeTeste, WithoutTheStatesAddressesTheSaleIsToldAndNothingIsSent)
{
    const int id = NovaNota(QStringLiteral("65"), NFCeSimplesComTroco);
    // A reference into the component's own settings; edits to a copy would leave its addresses in
    // place. The table is loaded again only after the lines are gone.
    QStringList& tabela = nfe.Configuracoes().WebServices().Params;
    tabela.removeIf([](const QString& l) { return l.startsWith(QLatin1String("URL-")); });
    nfe.CarregarIniParams(false);
    Transmissao(ConfiguracaoNFCe {}).transmite_nfce(id, 42);
    // The whole list is compared, so a second alert fails the test as much as a different wording.
    // The text has to name the state, the environment and both missing entries.
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta: A tabela de serviços não tem os endereços da NFC-e de SP em "
                                                   "homologação (\"URL-QRCode\" e \"URL-ConsultaNFCe\"): sem eles, "
                                                   "nenhuma NFC-e de SP pode ser assinada.")});
    // Not even the pre-send row may exist, which places the address check ahead of the first
    // write.
    EXPECT_TRUE(Envios(id).isEmpty());
    EXPECT_TRUE(sefaz.pedidos().isEmpty());
    EXPECT_TRUE(dialogos.isEmpty());
}

// Builds its own callbacks, since Transmissao does not supply the certificate ones. Running in the
// sandbox with a forced error lets the transmission go through the certificate choice without
// needing the authority.
TEST_F(NFCeTeste, TheChosenCertificateTakesEffect)
{
    const int id = NovaNota(QStringLiteral("65"), NFCeSimplesComTroco);
    sandbox = QStringLiteral("ERRO");
    ConfiguracaoNFCe conf;
    conf.ambiente = QStringLiteral("Sandbox");
    conf.caminhoDfe = caminhoDfe;
    InteracaoNFCe ui;
    ui.statusSandbox = [this] { return sandbox; };
    // Counts how often the chooser opens; inside this test it hides the fixture's queue of the
    // same name.
    int escolhas = 0;
    ui.quantidadeCertificados = [] { return 2; };
    ui.escolheCertificado = [&escolhas]() -> std::optional<kiv::shell::CertificadoComponentes> {
        ++escolhas;
        return kiv::shell::CertificadoComponentes {{}, QStringLiteral("/certificados/loja.pfx"), QStringLiteral("x"),
                                                   QStringLiteral("0A1B")};
    };
    TransmissaoNFCe(*conn, *emissor, conf, ui, {}, 7).transmite_nfce(id, 1);
    // One transmission may ask for the certificate once only, and the answer must then be found in
    // the component's settings: the file path and the serial number are both checked.
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(nfe.Configuracoes().Certificados().ArquivoPFX(), QStringLiteral("/certificados/loja.pfx"));
    EXPECT_EQ(nfe.Configuracoes().Certificados().NumeroSerie(), QStringLiteral("0A1B"));
}

// Printing comes after the authorisation has been recorded, so an exception from the printer must
// end as an alert and not undo the row or escape from transmite_nfce.
TEST_F(NFCeTeste, APrintingFailureIsAlertedAndTheAuthorisationStays)
{
    const int id = NovaNota(QStringLiteral("65"), NFCeSimplesComTroco);
    sefaz.responder(QStringLiteral("NfeAutorizacao"), Resposta(100, QStringLiteral("Autorizado o uso da NF-e")));
    ConfiguracaoNFCe conf;
    conf.caminhoDfe = caminhoDfe;
    conf.caixaImprime = QStringLiteral("SIM");
    InteracaoNFCe ui;
    ui.alerta = [this](const QString& t, const QString& m) { alertas << t + QStringLiteral(": ") + m; };
    // Throws in place of a printer; the exception's text is what the alert has to show after its
    // title.
    ui.imprimeDANFCe = [](const ImpressaoDANFCe&) { throw std::runtime_error("Impressora não encontrada"); };
    TransmissaoNFCe(*conn, *emissor, conf, ui, {}, 7).transmite_nfce(id, 1);
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta: Impressora não encontrada")});
    EXPECT_EQ(valor(QStringLiteral("select status from nf_saida_envios where id_nf_saida = %1").arg(id)),
              QStringLiteral("AUTORIZADA"));
}

// Starts from a note that already has a failed row with its key. Such a note may have reached the
// authority, so a consultation has to precede the send.
TEST_F(NFCeTeste, AnInvoiceWithRowsIsAskedAboutFirstAndGetsNoSecondPreSendRow)
{
    const int id = NovaNota(QStringLiteral("65"), NFCeSimplesComTroco);
    NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, chave, status, cstat) values (%1, %2, '%3', 'ERRO', '0')")
            .arg(id).arg(nota.NFe.Ide.nNF).arg(nota.NumID()));
    // Both answers are scripted: the consultation finds nothing, which opens the way for the send
    // that is then authorised.
    NaoConsta(nota);
    sefaz.responder(QStringLiteral("NfeAutorizacao"), Resposta(100, QStringLiteral("Autorizado o uso da NF-e")));
    Transmissao({}).transmite_nfce(id, 1);
    // One row is left, so the authorisation took the place of the ERRO row inserted above and no
    // pre-send row was added beside it.
    EXPECT_EQ(linhas(QStringLiteral("select status, cstat from nf_saida_envios where id_nf_saida = %1"
                                    " order by id_nf_saida_envio").arg(id)),
              (QStringList {QStringLiteral("AUTORIZADA|100")}));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size(), 1);

    // Authorised now: transmitting it again sends and asks nothing.
    Transmissao({}).transmite_nfce(id, 1);
    // The list holds this alert alone, which also shows that the first transmission raised none.
    // The request counts below stay at 1 from that first pass.
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta: Nota já transmitida.")});
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size(), 1);
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeAutorizacao")).size(), 1);
}

// Enters through emite_nfce, which has the loader fill the document before transmitting it. Only a
// loader that returns true may lead to a send; false ends quietly, and an exception becomes an
// alert with its text.
TEST_F(NFCeTeste, OnlyADocumentFilledCompletelyIsSent)
{
    struct Caso {
        const char* nome;
        std::function<bool(int)> carrega;
        // Serves as both the number of requests and the number of rows, since an authorised send
        // leaves exactly one row and a stopped one leaves none.
        int envios;
        const char* alerta;
    };
    // The throwing loader spells out its bool return type; without it the lambda would return void
    // and could not be stored as this function type.
    const Caso casos[] = {
        {"filled: sent", [](int) { return true; }, 1, ""},
        {"not filled: nothing sent, nothing recorded", [](int) { return false; }, 0, ""},
        {"the loader raised: its message, nothing sent", [](int) -> bool { throw std::runtime_error("Produto sem NCM"); },
         0, "Alerta: Produto sem NCM"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        alertas.clear();
        const int id = NovaNota(QStringLiteral("65"), NFCeSimplesComTroco);
        // An answer is scripted only for the case that is expected to send.
        if (c.envios)
            sefaz.responder(QStringLiteral("NfeAutorizacao"), Resposta(100, QStringLiteral("Autorizado o uso da NF-e")));
        const int antes = sefaz.pedidos(QStringLiteral("NfeAutorizacao")).size();
        InteracaoNFCe ui;
        ui.alerta = [this](const QString& t, const QString& m) { alertas << t + QStringLiteral(": ") + m; };
        TransmissaoNFCe t(*conn, *emissor, ConfiguracaoNFCe {}, ui, ServicosNotaSaida {{}, c.carrega}, 7);
        t.emite_nfce(id, 1);
        EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeAutorizacao")).size() - antes, c.envios);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_envios where id_nf_saida = %1").arg(id)),
                  QString::number(c.envios));
        EXPECT_EQ(alertas.join(QLatin1Char('\n')), QString::fromUtf8(c.alerta));
    }
}

// An NFC-e item the authority would refuse gets the error dialog with the rule's text naming the item, before any
// row, file or signature; looking again finds the same, and the ticket is the way out.
TEST_F(NFCeTeste, ANoteThatWouldBeRefusedGetsNoRowAndIsNotSigned)
{
    const int id = NovaNota(QStringLiteral("65"), [](TNFe& n) {
        NFCeSimplesComTroco(n);
        n.Det[0].Prod.CFOP = QStringLiteral("5403");  // goods under substitution take 5405 on an NFC-e
    }, false);
    NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    // The first dialog is answered with a retry and the second with the ticket, so two dialogs
    // prove that the note was checked again after the retry.
    escolhas = {QString::fromLatin1(kTentarNovamente), QString::fromLatin1(kImprimirTicket)};
    Transmissao(ConfiguracaoNFCe {}).transmite_nfce(id, 42);
    ASSERT_EQ(dialogos.size(), 2);
    for (const QString& d : dialogos)
        EXPECT_TRUE(d.contains(QStringLiteral("725-Rejeição: NFC-e com CFOP inválido [nItem: 1]"))) << d.toStdString();
    // The ticket is printed even though the note was never recorded, because it needs the order
    // number alone.
    EXPECT_EQ(tickets, QList<int> {42});
    EXPECT_EQ(Envios(id), QStringList {});
    EXPECT_TRUE(sefaz.pedidos(QStringLiteral("NfeAutorizacao")).isEmpty());
    // The signature is looked for in the filled document and in its XML text, as either could have
    // been signed without the other.
    EXPECT_TRUE(nota.NFe.signature.DigestValue.isEmpty() && !XmlEstaAssinado(nota.XMLOriginal())) << "not signed";
    // The bare suffix matches the authorised and the not-authorised file names alike.
    EXPECT_EQ(ArquivosTerminadosEm(pasta.path(), QStringLiteral(".xml")), QStringList {});
}

// Each case starts the component in the environment opposite to the expected one, so a setting
// that is ignored fails. The sandbox has to select homologação, not leave production in force.
TEST_F(NFCeTeste, TheEnvironmentSettingSelectsTheComponentsEnvironment)
{
    const struct {
        const char* ambiente;
        TZUDaTipoAmbiente esperado, antes;
    } casos[] = {
        {"Produção", TZUDaTipoAmbiente::taProducao, TZUDaTipoAmbiente::taHomologacao},
        {"Homologação", TZUDaTipoAmbiente::taHomologacao, TZUDaTipoAmbiente::taProducao},
        {"Sandbox", TZUDaTipoAmbiente::taHomologacao, TZUDaTipoAmbiente::taProducao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ambiente);
        const int id = NovaNota(QStringLiteral("65"), NFCeSimplesComTroco);
        // With no document loaded there is nothing to send; what remains to observe is the
        // environment chosen beforehand.
        nfe.NotasFiscais().Clear();
        nfe.Configuracoes().WebServices().Ambiente = c.antes;
        ConfiguracaoNFCe conf;
        conf.ambiente = QString::fromUtf8(c.ambiente);
        Transmissao(conf).transmite_nfce(id, 0);
        EXPECT_EQ(nfe.Configuracoes().WebServices().Ambiente, c.esperado);
    }
}

} // namespace
