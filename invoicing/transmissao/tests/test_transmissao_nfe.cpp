// NF-e transmission against the local authority: the outcome on the invoice's first row, the messages, the XML
// written before sending, and what follows an authorisation.
#include "TransmissaoTeste.h"

#include "invoicing/transmissao/PosAutorizacao.h"
#include "invoicing/transmissao/TransmissaoNFe.h"

#include "fiscal/base/DFeUtil.h"

#include <QDir>
#include <QFile>

using namespace kiv::invoicing::transmissao;
using namespace kiv::invoicing::transmissao::testing;

namespace {

// Transmits an NF-e through Transmitir and compares the returned outcome with the note's rows, the
// messages, the files and the steps that follow an authorisation. Unlike the NFC-e, which ends
// with rows of its own, the NF-e writes its outcome onto the first row the note already has, so
// tests insert that row before transmitting. Transmitir builds a new TransmissaoNFe for each call
// while the recorders stay in the fixture, which lets one test make several attempts on the same
// note and clear the recorders where it needs to.
class NFeTeste : public TransmissaoTeste {
protected:
    QStringList mensagens;
    QStringList alertas;
    // One entry per call of the finishing step, as the note's id, a bar and the collection; an
    // empty collection leaves the bar at the end.
    QStringList finalizadas;
    int danfes = 0;
    // No value stands for a cancelled chooser; it is read only when the transmission asks for it.
    std::optional<QString> sandbox;

    // Condicao is the code of the payment condition, whose collection is passed on to the
    // finishing step. The callbacks write into the fixture, so results of earlier calls stay until
    // cleared.
    DesfechoNFe Transmitir(int id, int condicao, const QString& ambiente = QStringLiteral("Homologação"))
    {
        InteracaoNFe ui;
        ui.mensagem = [this](const QString& m) { mensagens << m; };
        ui.alerta = [this](const QString& t, const QString& m) { alertas << t + QStringLiteral(": ") + m; };
        ui.statusSandbox = [this] { return sandbox; };
        ui.finalizaNfeAutorizada = [this](int nf, const QString& cobranca) {
            finalizadas << QString::number(nf) + QLatin1Char('|') + cobranca;
        };
        ui.imprimeDANFE = [this] { ++danfes; };
        ServicosNotaSaida s;
        s.traduzErroSefaz = &TransmissaoTeste::traduz;
        return TransmissaoNFe(*conn, *emissor, ConfiguracaoNFe {ambiente, caminhoDfe}, ui, s, 9).transmitir(id, condicao);
    }
};

// Covers how each outcome changes the first row and what the user is told. The row starts with
// number 5 and code 7, so whatever an outcome leaves alone can be recognised afterwards.
TEST_F(NFeTeste, OutcomesOnTheFirstRow)
{
    // Condition 21 makes one receivable by BOLETO, and 22 has no instalments and NAO as its
    // collection. Code 999, used by a case below, is left out on purpose to stand for a missing
    // condition.
    sql(QStringLiteral("insert into condicaopag (codigo, descricao, parcelas, cobranca) values"
                       " (21, 'BOLETO 30', 1, 'BOLETO'), (22, 'A VISTA', 0, 'NAO')"));
    struct Caso {
        const char* nome;
        const char* ambiente;
        std::optional<QString> sandbox;
        // The sandbox cases use -1, which scripts neither an answer nor a failure.
        int cStat;          // the authority's answer; 0: a connection failure before it, -2: a time-out
        int condicao;
        DesfechoNFe desfecho;
        const char* linha;  // status|cstat|nnf of the first row ("N": the document's number)
        const char* mensagem;
        const char* alerta;
        // Null means that the finishing step must not run, while an empty text means that it runs
        // with an empty collection.
        const char* finalizada;
    };
    // Read against the starting code 7 and number 5: an authorisation or a denial replaces both,
    // ERRO|7|5 changes the status alone, and ERRO|0|5 replaces the code but keeps the number. A
    // cancelled chooser leaves |7|5, with the status still null.
    const Caso casos[] = {
        {"authorised: receivables of the condition's collection, DANFE", "Homologação", {}, 100, 21,
         DesfechoNFe::Autorizada, "AUTORIZADA|100|N", "", "", "BOLETO"},
        {"authorised with a condition that makes no receivables", "Homologação", {}, 100, 22, DesfechoNFe::Autorizada,
         "AUTORIZADA|100|N", "", "", nullptr},
        {"authorised without a condition: an empty collection still finishes", "Homologação", {}, 100, 999,
         DesfechoNFe::Autorizada, "AUTORIZADA|100|N", "", "", ""},
        {"denied 205", "Homologação", {}, 205, 21, DesfechoNFe::Denegada, "DENEGADA|205|N", "",
         "Alerta: Nota denegada. Uso Denegado: Irregularidade fiscal do emitente", nullptr},
        {"110 is an error, not a denial: number and code kept", "Homologação", {}, 110, 21, DesfechoNFe::Erro,
         "ERRO|7|5", "", "Alerta: Erro ao transmitir a nota. Uso Denegado", nullptr},
        {"a time-out raised: translated, the code written, the number kept", "Homologação", {}, 0, 21,
         DesfechoNFe::Erro, "ERRO|0|5", "Erro ao transmitir NFe: Falha na conexão com a sefaz verifique sua internet.",
         "", nullptr},
        {"the authority not answering: the note's state and the next step", "Homologação", {}, -2, 21,
         DesfechoNFe::Erro, "ERRO|0|5",
         "Erro ao transmitir NFe: Connection Time Out\r\nA nota está em transmissão; nada foi autorizado ainda. Confira"
         " a conexão em Extras > Configurações Locais, \"Verificar Sefaz\", e transmita de novo: a nota é consultada"
         " antes de ser reenviada.",
         "", nullptr},
        {"sandbox error", "Sandbox", QStringLiteral("ERRO"), -1, 21, DesfechoNFe::Erro, "ERRO|7|5", "",
         "Alerta: Erro ao transmitir a nota. Erro forçado via sandbox", nullptr},
        {"sandbox denial", "Sandbox", QStringLiteral("DENEGADA"), -1, 21, DesfechoNFe::Denegada, "DENEGADA|205|N", "",
         "Alerta: Nota denegada. Nota denegada via sandbox", nullptr},
        {"sandbox authorisation", "Sandbox", QStringLiteral("AUTORIZADA"), -1, 21, DesfechoNFe::Autorizada,
         "AUTORIZADA|100|N", "", "", "BOLETO"},
        {"sandbox chooser cancelled: nothing recorded", "Sandbox", std::nullopt, -1, 21, DesfechoNFe::NaoEnviada,
         "|7|5", "", "", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // Each case is the same key's first sending: an earlier case's authorised file is never written over.
        ASSERT_TRUE(QDir(caminhoDfe + QStringLiteral("nfe")).removeRecursively());
        // The recorders are compared whole further down, so leftovers of the previous case would
        // fail this one.
        mensagens.clear();
        alertas.clear();
        finalizadas.clear();
        danfes = 0;
        sandbox = c.sandbox;
        const int id = NovaNota(QStringLiteral("55"), NormalComSTeIPI);
        NotaFiscal& nota = nfe.NotasFiscais().Items(0);
        // An NFC-e transmitted before leaves the component on model 65.
        nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
        // The opener's row, with an earlier code, so what an outcome keeps shows.
        sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, cstat) values (%1, 5, '7')").arg(id));
        // A later row that must come through untouched; it guards against an update by note id
        // that would hit both rows.
        sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, status) values (%1, 6, 'ERRO')").arg(id));
        // The two failures differ in kind: the 12002 text has a translation, while the plain
        // time-out is shown as it came, followed by the advice to check the connection and
        // transmit again.
        if (c.cStat == 0)
            emissor->falhas.push_back(QStringLiteral("Erro Interno: 12002\r\nErro HTTP: 0\r\n"));
        else if (c.cStat == -2)
            emissor->falhas.push_back(QStringLiteral("Connection Time Out"));
        else if (c.cStat > 0)
            sefaz.responder(QStringLiteral("NfeAutorizacao"),
                            Resposta(c.cStat, c.cStat == 100   ? QStringLiteral("Autorizado o uso da NF-e")
                                              : c.cStat == 205 ? QStringLiteral("Uso Denegado: Irregularidade fiscal do emitente")
                                                               : QStringLiteral("Uso Denegado")));
        EXPECT_EQ(Transmitir(id, c.condicao, QString::fromUtf8(c.ambiente)), c.desfecho);
        const QStringList rows = linhas(QStringLiteral("select status, cstat, nnf, chave, data = current_date,"
                                                       " id_usuario from nf_saida_envios where id_nf_saida = %1"
                                                       " order by id_nf_saida_envio").arg(id));
        // Stops here if a row was added or lost, because the checks below index into both.
        ASSERT_EQ(rows.size(), 2);
        const QStringList primeira = rows.first().split(QLatin1Char('|'));
        // The N in the expected row gives way to the document's number: for number 12,
        // AUTORIZADA|100|N becomes AUTORIZADA|100|12. Rows that keep the 5 contain no N and are
        // compared as written.
        EXPECT_EQ(primeira.mid(0, 3).join(QLatin1Char('|')),
                  QString::fromUtf8(c.linha).replace(QLatin1String("|N"), QLatin1Char('|') + QString::number(nota.NFe.Ide.nNF)));
        EXPECT_EQ(primeira[3], nota.NumID()) << "the key is written at the start of every attempt";
        EXPECT_TRUE(rows[1].startsWith(QLatin1String("ERRO||6|"))) << "only the first row is written";
        EXPECT_EQ(mensagens.join(QLatin1Char('\n')), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(alertas.join(QLatin1Char('\n')), QString::fromUtf8(c.alerta));
        // Comparing the whole list catches a step that ran twice as well as one that ran with the
        // wrong collection.
        EXPECT_EQ(finalizadas, c.finalizada ? QStringList {QString::number(id) + QLatin1Char('|') + QString::fromUtf8(c.finalizada)}
                                            : QStringList {});
        // The DANFE does not depend on the payment condition: it is printed even when no
        // receivables are made, and in the sandbox too.
        EXPECT_EQ(danfes, c.desfecho == DesfechoNFe::Autorizada ? 1 : 0);
        // Expected in each case, the cancelled sandbox included, since this file is written before
        // the outcome is known. Its -nf.xml name keeps it apart from the authorised -nfe.xml.
        EXPECT_TRUE(QFile::exists(caminhoDfe + QStringLiteral("nfe/") + nota.NumID() + QStringLiteral("-nf.xml")));
        // The component was left on model 65 above, so a request marked NFe shows that the
        // transmission sets the model itself.
        if (c.cStat > 0) {
            EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeAutorizacao")).last().modelo, QStringLiteral("NFe"));
        }
        // The sandbox authorisation is left out by its -1, as no real protocol came back to check
        // against the schema. The limit picks the first row, because the second one is still
        // there.
        if (c.desfecho == DesfechoNFe::Autorizada && c.cStat == 100) {
            EXPECT_EQ(ErrosContraEsquema(valor(QStringLiteral("select xml from nf_saida_envios where id_nf_saida = %1"
                                                              " order by id_nf_saida_envio limit 1").arg(id)),
                                         QStringLiteral("procNFe_v4.00.xsd")),
                      QString());
            EXPECT_EQ(ArquivosTerminadosEm(caminhoDfe + QStringLiteral("nfe"), nota.NumID() + QStringLiteral("-nfe.xml")).size(), 1);
        }
    }
}

// A note the authority would refuse, and one not whole, are stopped on "Transmitir" before anything is signed or
// saved: the alert gives the rule's text naming the item, or the schema's naming the field; no transmission row, no
// file, nothing sent.
TEST_F(NFeTeste, ANoteThatWouldBeRefusedIsStoppedBeforeSigning)
{
    // Each case starts from a complete note and damages it in one way; the alert must contain each
    // of the listed fragments.
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> quebra;
        QStringList trechos;  // each in the alert
    };
    const Caso casos[] = {
        {"the second item's CFOP of inside the state on an interstate note",
         [](TNFe& n) {
             // The note becomes interstate and only its first item gets a matching CFOP. The
             // second keeps the one for inside the state, so the alert must name item 2; a check
             // that stopped after the first item would miss it.
             n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
             n.Dest.EnderDest.UF = QStringLiteral("RJ");
             n.Dest.EnderDest.cMun = 3304557;
             n.Det[0].Prod.CFOP = QStringLiteral("6401");
         },
         {QStringLiteral("733-Rejeição: CFOP de operação interna e idDest <> 1 [nItem: 2]")}},
        {"no nature of the operation and no CFOP",
         [](TNFe& n) {
             // Two kinds of field are emptied at once, and the single alert has to name both.
             n.Ide.natOp.clear();
             for (auto& d : n.Det)
                 d.Prod.CFOP.clear();
         },
         {QStringLiteral("natOp"), QStringLiteral("CFOP")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        alertas.clear();
        const int id = NovaNota(QStringLiteral("55"), [&](TNFe& n) {
            NormalComSTeIPI(n);
            c.quebra(n);
        }, false);
        NotaFiscal& nota = nfe.NotasFiscais().Items(0);
        // An authorisation is ready even though nothing should be sent. If the check let the note
        // through, the outcome would be Autorizada and the test would fail plainly.
        sefaz.responder(QStringLiteral("NfeAutorizacao"), Resposta(100, QStringLiteral("Autorizado o uso da NF-e")));
        EXPECT_EQ(Transmitir(id, 21), DesfechoNFe::NaoEnviada);
        // One alert covers the whole note, and the lines below read it by index, so the test stops
        // if there is none.
        ASSERT_EQ(alertas.size(), 1);
        for (const QString& t : c.trechos)
            EXPECT_TRUE(alertas[0].contains(t)) << alertas[0].toStdString();
        EXPECT_TRUE(nota.NFe.signature.DigestValue.isEmpty() && !XmlEstaAssinado(nota.XMLOriginal())) << "not signed";
        EXPECT_TRUE(sefaz.pedidos(QStringLiteral("NfeAutorizacao")).isEmpty());
        // No opening row is inserted in this test, so zero means that the transmission created
        // none.
        EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_envios where id_nf_saida = %1").arg(id)), QStringLiteral("0"));
        EXPECT_EQ(ArquivosTerminadosEm(pasta.path(), QStringLiteral(".xml")), QStringList {});
    }
}

// The authorisation is committed with its after-step marked pending; a step that fails leaves the mark.
TEST_F(NFeTeste, TheAuthorisationCarriesItsPendingAfterStep)
{
    // The insert gives way to an existing condition with the same code, so a repeated run does not
    // fail on it.
    sql(QStringLiteral("insert into condicaopag (codigo, descricao, parcelas, cobranca) values (31, 'BOLETO 60', 1,"
                       " 'BOLETO') on conflict do nothing"));
    // The failing step goes first, then a new note goes through with the step succeeding.
    for (const bool falha : {true, false}) {
        SCOPED_TRACE(falha ? "step fails" : "step runs");
        const int id = NovaNota(QStringLiteral("55"), NormalComSTeIPI);
        sefaz.responder(QStringLiteral("NfeAutorizacao"), Resposta(100, QStringLiteral("Autorizado o uso da NF-e")));
        InteracaoNFe ui;
        // Stands for the work done after the authorisation; throwing here imitates a database that
        // is lost between the two.
        ui.finalizaNfeAutorizada = [falha](int, const QString&) {
            if (falha)
                throw std::runtime_error("sem conexão com o banco");
        };
        ServicosNotaSaida s;
        s.traduzErroSefaz = &TransmissaoTeste::traduz;
        TransmissaoNFe t(*conn, *emissor, ConfiguracaoNFe {QStringLiteral("Homologação"), caminhoDfe}, ui, s, 9);
        // An exception from this step leaves transmitir instead of turning into an alert, so the
        // caller learns that the work is incomplete.
        if (falha)
            EXPECT_THROW((void)t.transmitir(id, 31), std::runtime_error);
        else
            EXPECT_EQ(t.transmitir(id, 31), DesfechoNFe::Autorizada);
        // The status is the same for both notes: the authorisation had been committed before the
        // step ran, so its failure cannot take it back.
        EXPECT_EQ(valor(QStringLiteral("select status from nf_saida_envios where id_nf_saida = %1").arg(id)),
                  QStringLiteral("AUTORIZADA"));
        // The mark outlives the exception, which lets the step be found and done later; a step
        // that succeeds clears it.
        EXPECT_EQ(posAutorizacaoPendente(*conn, id), falha);
    }
}

// Makes three attempts on one note: the first times out, the second learns that the note was
// authorised, and the third is turned away at once.
TEST_F(NFeTeste, ARetransmissionAsksFirstAndASpentNumberIsNotSentAgain)
{
    const int id = NovaNota(QStringLiteral("55"), NormalComSTeIPI);
    NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    // The opening row has the number but neither key nor status, as before any attempt.
    sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf) values (%1, %2)").arg(id).arg(nota.NFe.Ide.nNF));
    // The first attempt timed out: its outcome is unknown.
    emissor->falhas.push_back(QStringLiteral("Erro Interno: 12002"));
    EXPECT_EQ(Transmitir(id, 0), DesfechoNFe::Erro);
    // It had reached the authority after all: the second attempt finds it authorised and sends nothing.
    ConstaAutorizada(nota);
    EXPECT_EQ(Transmitir(id, 0), DesfechoNFe::Autorizada);
    // Still no request to authorise: the first attempt failed before reaching the authority and
    // the second settled the matter by consultation.
    EXPECT_TRUE(sefaz.pedidos(QStringLiteral("NfeAutorizacao")).isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select status from nf_saida_envios where id_nf_saida = %1").arg(id)),
              QStringLiteral("AUTORIZADA"));
    // Cleared so that the third attempt's alert is compared alone.
    alertas.clear();
    EXPECT_EQ(Transmitir(id, 0), DesfechoNFe::NaoEnviada);
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta: Nota já transmitida.")});
    // The one consultation is the second attempt's. The first had no earlier attempt to ask about,
    // and the third stopped at the recorded authorisation.
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size(), 1);
}

// The component starts in the opposite environment each time, so the expected value can only come
// from the setting; the sandbox maps to homologação.
TEST_F(NFeTeste, TheEnvironmentSettingSelectsTheComponentsEnvironment)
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
        const int id = NovaNota(QStringLiteral("55"), NormalComSTeIPI);
        // Without a document the attempt ends as NaoEnviada, yet the environment must already have
        // been set by then.
        nfe.NotasFiscais().Clear();
        nfe.Configuracoes().WebServices().Ambiente = c.antes;
        EXPECT_EQ(Transmitir(id, 0, QString::fromUtf8(c.ambiente)), DesfechoNFe::NaoEnviada);
        EXPECT_EQ(nfe.Configuracoes().WebServices().Ambiente, c.esperado);
    }
}

} // namespace
