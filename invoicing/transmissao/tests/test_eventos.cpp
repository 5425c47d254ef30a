// Events on transmitted invoices against the local authority: a cancellation registered (135) with its row and
// e-mail, a correction letter, the voiding of a range (102), and the refusals before anything is sent.
#include "TransmissaoTeste.h"

#include "invoicing/transmissao/EventosNF.h"

#include <QFile>

using namespace kiv::invoicing::transmissao;
using namespace kiv::invoicing::transmissao::testing;

namespace {

// The returned script reads the key, event type and sequence out of the request itself, so one
// script answers both a cancellation and a correction letter. The batch status stays 128 whatever
// cStat is; the verdict sits in the inner event. 135 brings a protocol number, while any other
// code gets an empty protocol and the same rejection text, which is why the rejected letter with
// 573 below shows the words about the cancellation deadline.
FakeSefaz::Roteiro ResultadoEvento(int cStat)
{
    return [cStat](const PedidoSefaz& p) {
        return FakeSefaz::retEnvEvento(
            128, QStringLiteral("Lote de Evento Processado"),
            FakeSefaz::retEvento(p.valor(QStringLiteral("chNFe")), p.valor(QStringLiteral("tpEvento")),
                                 p.valor(QStringLiteral("nSeqEvento")).toInt(), cStat,
                                 cStat == 135 ? QStringLiteral("Evento registrado e vinculado a NF-e")
                                              : QStringLiteral("Rejeicao: Prazo de Cancelamento Superior ao Previsto"),
                                 cStat == 135 ? QStringLiteral("135260000099999") : QString()));
    };
}

// Runs EventosNF against the fake authority, the fake mail server and the test database of the
// base fixture. The windows are replaced by lambdas that record what they were asked into these
// members and answer from them, so a test sets confirma, contato and valores before the call and
// reads mensagens, perguntas and the counters after it.
class EventosTeste : public TransmissaoEmailTeste {
protected:
    QStringList mensagens, perguntas, logs;
    // Answers for the value dialogs, taken from the front in the order they are asked. A nullopt
    // entry stands for a cancelled dialog; an empty queue accepts the default the dialog offers.
    std::deque<std::optional<QString>> valores;
    bool confirma = true;
    // The mixed case is deliberate input: the first test expects the envelope recipient in lower
    // case. nullopt means the contact picker was cancelled.
    std::optional<QString> contato = QStringLiteral("Maria@Cliente.com");
    QList<int> cancelamentosImpressos;
    int cartas = 0;
    int id = 0;

    void SetUp() override
    {
        TransmissaoEmailTeste::SetUp();
        nfe.Configuracoes().Arquivos().SalvarEvento = true;
        // A new invoice on every SetUp, so queries filtered by id see nothing of an earlier one.
        // The refusals test relies on this when it calls SetUp again for each case.
        id = NovaNota(QStringLiteral("55"), NormalComSTeIPI);
    }
    // Builds a new EventosNF per call. The lambdas hold this and read the members when they run,
    // so a change to confirma or contato between two calls takes effect without rebuilding
    // anything by hand.
    EventosNF Eventos()
    {
        InteracaoEventos ui;
        ui.mensagem = [this](const QString& m) { mensagens << m; };
        ui.confirma = [this](const QString& p) {
            perguntas << p;
            return confirma;
        };
        ui.valor = [this](const QString& titulo, const QString& rotulo, const QString& padrao) -> std::optional<QString> {
            // Title and label are joined with " / " so that a test can check both which dialog
            // came up and in what order.
            perguntas << titulo + QStringLiteral(" / ") + rotulo;
            if (valores.empty())
                return padrao;
            auto v = valores.front();
            valores.pop_front();
            return v;
        };
        ui.escolheContato = [this](int) { return contato; };
        ui.imprimeCancelamento = [this](int idEnvio) {
            cancelamentosImpressos << idEnvio;
            // Returns the path of a small real file, because the cancellation e-mail is expected
            // to attach it; the first test looks for this name in the message data.
            const QString f = pasta.filePath(QStringLiteral("nota_cancelamento.pdf"));
            QFile a(f);
            if (a.open(QIODevice::WriteOnly))
                a.write("%PDF-1.4 cancelamento");
            return f;
        };
        ui.imprimeCarta = [this] {
            ++cartas;
            // The letter's printout yields an empty path; the tests count the calls and need no
            // file.
            return QString();
        };
        ui.registraLog = [this](const QString& tipo, const QString& tabela, const QString& d) {
            logs << tipo + QLatin1Char('|') + tabela + QLatin1Char('|') + d;
        };
        // User id 3 is what the tests expect in id_usuario of the rows that the events write.
        return EventosNF(*conn, *emissor, ui, UsuarioLogado {3, QStringLiteral("ANA")});
    }
    // Puts the database in the state after an authorisation: the invoice takes the given model and
    // gets an AUTORIZADA row with the key of the loaded document. The invoice must already be
    // loaded, since the key comes from Items(0). Date and user are left out of the insert, so they
    // read back empty in the first test.
    void Autorizada(int nnf, const QString& modelo = QStringLiteral("55"))
    {
        sql(QStringLiteral("update nf_saida set modelo = '%2' where id_nf_saida = %1").arg(id).arg(modelo));
        sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, status, chave) values (%1, %2, 'AUTORIZADA', '%3')")
                .arg(id).arg(nnf).arg(nfe.NotasFiscais().Items(0).NumID()));
    }
    // The protocol the component asks for when the loaded file holds none.
    void Protocolo()
    {
        const NotaFiscal& n = nfe.NotasFiscais().Items(0);
        ConstaAutorizada(n);
    }
};

TEST_F(EventosTeste, CancellationRegisteredIsRecordedAndMailed)
{
    const NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    Autorizada(nota.NFe.Ide.nNF);
    Protocolo();
    // A script serves one request, so it has to be set again before each further event that should
    // be answered.
    sefaz.responder(QStringLiteral("RecepcaoEvento"), ResultadoEvento(135));
    const QString motivo = QStringLiteral("Pedido digitado em duplicidade");
    nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);  // left so by an NFC-e
    // valores is empty here, so the batch dialog returns its default and the event goes out.
    EXPECT_TRUE(Eventos().cancelamento(id, motivo, 5));

    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).first();
    EXPECT_EQ(p.modelo, QStringLiteral("NFe")) << "to the services of the document's model";
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("envEventoCancNFe_v1.00.xsd")), QString());
    EXPECT_EQ(p.valor(QStringLiteral("chNFe")), nota.NumID());
    EXPECT_EQ(p.valor(QStringLiteral("xJust")), motivo);
    // This is the protocol of the invoice's authorisation, which the cancellation must quote. It
    // differs from 135260000099999, the protocol the answer gives to the event itself, so mixing
    // up the two would show.
    EXPECT_EQ(p.valor(QStringLiteral("nProt")), QStringLiteral("135260000011111"));
    EXPECT_TRUE(p.valor(QStringLiteral("dhEvento")).startsWith(valor(QStringLiteral("select to_char(current_date, 'YYYY-MM-DD')"))))
        << "the event's time is the server's";
    EXPECT_EQ(mensagens, QStringList {QStringLiteral("NF cancelada com sucesso")});
    // The columns come joined with '|' and a null reads as empty. The authorised row therefore
    // shows status, empty obs, number, empty date and empty user, and must be unchanged; the
    // cancellation is a new row with the reason, today's date and user 3.
    EXPECT_EQ(linhas(QStringLiteral("select status, obs, coalesce(nnf::text, ''), (data = current_date)::text, id_usuario"
                                    " from nf_saida_envios where id_nf_saida = %1 order by id_nf_saida_envio").arg(id)),
              (QStringList {QStringLiteral("AUTORIZADA||%1||").arg(nota.NFe.Ide.nNF),
                            QStringLiteral("CANCELADA|%1|%2|true|3").arg(motivo).arg(nota.NFe.Ide.nNF)}));
    // The row carries the event's outcome on the authorised key, which the database asks of a cancellation.
    EXPECT_EQ(linhas(QStringLiteral("select chave || '|' || cstat || '|' || (xml like '%<procEventoNFe%<nProt>135260000099999</nProt>%')::text"
                                    " from nf_saida_envios where id_nf_saida = %1 and status = 'CANCELADA'").arg(id)),
              QStringList {nota.NumID() + QStringLiteral("|135|true")});
    ASSERT_EQ(cancelamentosImpressos.size(), 1);
    // The printout is asked for by the id of the new cancellation row, so that row must exist
    // before printing starts.
    EXPECT_EQ(QString::number(cancelamentosImpressos.first()),
              valor(QStringLiteral("select max(id_nf_saida_envio) from nf_saida_envios where status = 'CANCELADA'")));
    ASSERT_EQ(smtp.mails().size(), 1);
    EXPECT_EQ(smtp.mails().first().rcptTo, QList<QByteArray> {"<maria@cliente.com>"});
    const QByteArray d = smtp.mails().first().data;
    EXPECT_TRUE(d.contains("Subject: NFE CANCELAMENTO"));
    // Both attachments are checked by name: the printed cancellation and the invoice XML named
    // after its key.
    EXPECT_TRUE(d.contains("nota_cancelamento.pdf"));
    EXPECT_TRUE(d.contains((nota.NumID() + QStringLiteral("-nfe.xml")).toLatin1()));
    EXPECT_TRUE(logs.isEmpty());

    // A second registered cancellation of the same number adds a second row.
    Protocolo();
    sefaz.responder(QStringLiteral("RecepcaoEvento"), ResultadoEvento(135));
    confirma = true;
    contato = std::nullopt;  // picker cancelled: no e-mail
    EXPECT_TRUE(Eventos().cancelamento(id, motivo, 5));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_envios where id_nf_saida = %1 and status = 'CANCELADA'").arg(id)),
              QStringLiteral("2"));
    // Still the one message of the first cancellation: the cancelled picker suppresses the e-mail
    // but neither the event nor its row.
    EXPECT_EQ(smtp.mails().size(), 1);
}

TEST_F(EventosTeste, CancellationRefusalsAndOutcomesThatRecordNothing)
{
    // Exactly 15 characters, the shortest reason accepted, so the cases using it get past the
    // length check and fail or succeed for their own cause.
    const QString quinze(15, QLatin1Char('x'));
    // One refusal or outcome. lote is the answer to the batch dialog, with nullopt for cancelled;
    // fecha is the expected return value, true when the window may close; mensagem is all messages
    // joined by line breaks, empty when nothing may be shown.
    struct Caso {
        const char* nome;
        QString motivo;
        bool confirma;
        std::optional<QString> lote;
        int cStat;              // 0: nothing reaches the authority
        const char* autorizada; // the model of the invoice's authorised row; empty: none
        bool fecha;
        const char* mensagem;
    };
    // The lengths sit on both sides of each limit: 14 is refused and 15 goes on, 255 is sent and
    // 256 is refused. The last two cases are registered by the authority and still leave no row,
    // because a cancellation is recorded against an authorised row of model 55.
    const Caso casos[] = {
        {"14 characters refused before any question", QString(14, QLatin1Char('x')), true, QStringLiteral("1"), 0, "55",
         false, "Escreva uma justificativa maior (mínimo de 15 caracteres)"},
        {"256 characters refused: the authority's layout takes 255", QString(256, QLatin1Char('x')), true,
         QStringLiteral("1"), 0, "55", false, "Escreva uma justificativa com menos de 255 caracteres"},
        {"not confirmed", quinze, false, QStringLiteral("1"), 0, "55", false, ""},
        {"batch dialog cancelled: nothing sent", quinze, true, std::nullopt, 0, "55", false, ""},
        {"refused by the authority: its reason, the window stays", QString(255, QLatin1Char('x')), true,
         QStringLiteral("4"), 501, "55", false, "Rejeicao: Prazo de Cancelamento Superior ao Previsto"},
        {"registered, but the number has no authorised row: nothing recorded, the window closes", quinze, true,
         QStringLiteral("1"), 135, "", true, "NF cancelada com sucesso"},
        {"registered, the number authorised only as an NFC-e: nothing recorded", quinze, true, QStringLiteral("1"), 135,
         "65", true, "NF cancelada com sucesso"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Gives the case its own invoice. The recorded messages and questions are not reset by the
        // fixture's SetUp, hence the clearing that follows.
        SetUp();
        mensagens.clear();
        perguntas.clear();
        confirma = c.confirma;
        valores = {c.lote};
        // An empty string means no authorised row; the first character is the terminator and the
        // insert is skipped.
        if (c.autorizada[0])
            Autorizada(nfe.NotasFiscais().Items(0).NFe.Ide.nNF, QString::fromLatin1(c.autorizada));
        // Requests are compared as a difference, so those still held from earlier cases do not
        // count against this one.
        const int antes = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).size();
        if (c.cStat) {
            Protocolo();
            sefaz.responder(QStringLiteral("RecepcaoEvento"), ResultadoEvento(c.cStat));
        }
        // The return value follows the authority's answer, not the row: with 135 and nothing
        // recorded it is still true, while 501 gives false so that the reason can be corrected.
        EXPECT_EQ(Eventos().cancelamento(id, c.motivo, 5), c.fecha);
        EXPECT_EQ(mensagens.join(QLatin1Char('\n')), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).size() - antes, c.cStat ? 1 : 0);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_envios where id_nf_saida = %1 and status = 'CANCELADA'").arg(id)),
                  QStringLiteral("0"));
        // The length is checked before the user is asked anything, so an unusable reason costs no
        // confirmation and no batch number.
        if (c.motivo.size() < 15 || c.motivo.size() > 255) {
            EXPECT_TRUE(perguntas.isEmpty());
        }
        // The batch number typed in this case, 4, must reach the request as it is.
        if (c.cStat == 501 && !sefaz.pedidos(QStringLiteral("RecepcaoEvento")).isEmpty()) {
            EXPECT_EQ(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).last().valor(QStringLiteral("idLote")), QStringLiteral("4"));
        }
    }
}

// Follows a letter from the questions to the stored row and the printout, then a rejected one and
// a failed sending. Protocolo() is not needed here, unlike for a cancellation.
TEST_F(EventosTeste, CorrectionLetter)
{
    const NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    Autorizada(nota.NFe.Ide.nNF);
    const QString correcao = QStringLiteral("Endereco de entrega: Rua das Acacias, 45");
    sefaz.responder(QStringLiteral("RecepcaoEvento"), ResultadoEvento(135));
    // Batch number first, then sequence. The two values differ so that swapping them in the
    // request would fail the checks on idLote and nSeqEvento.
    valores = {QStringLiteral("2"), QStringLiteral("3")};
    EXPECT_TRUE(Eventos().cartaCorrecao(id, correcao));
    EXPECT_EQ(perguntas, (QStringList {QStringLiteral("Confirma o envio da carta de correção?"),
                                       QStringLiteral("WebServices Eventos: Carta de Correção / Identificador de controle do Lote de envio do Evento"),
                                       QStringLiteral("WebServices Eventos: Carta de Correção / Sequencial do evento para o mesmo tipo de evento")}));
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).first();
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("envCCe_v1.00.xsd")), QString());
    EXPECT_EQ(p.valor(QStringLiteral("idLote")), QStringLiteral("2"));
    // The test has stored no earlier letter, yet 3 goes out: the sequence is neither counted nor
    // corrected from the rows.
    EXPECT_EQ(p.valor(QStringLiteral("nSeqEvento")), QStringLiteral("3")) << "sent as typed";
    EXPECT_EQ(p.valor(QStringLiteral("xCorrecao")), correcao);
    EXPECT_EQ(p.valor(QStringLiteral("CNPJ")), nota.NFe.Emit.CNPJCPF);
    // The row keeps the authority's answer to the letter on the authorised key, not the note again.
    EXPECT_EQ(linhas(QStringLiteral("select status, nnf, chave, cstat, (strpos(xml, '<nProt>') > 0 and strpos(xml, '<tpEvento>110110')"
                                    " > 0)::text, id_usuario from nf_saida_envios where id_nf_saida = %1 and status <> 'AUTORIZADA'")
                         .arg(id)),
              QStringList {QStringLiteral("CARTA CORREÇÃO|%1|%2|135|true|3").arg(nota.NFe.Ide.nNF).arg(nota.NumID())});
    EXPECT_EQ(cartas, 1);

    // A rejected letter shows the reason; a failure while sending shows the code of the result.
    mensagens.clear();
    // The queue was used up by the first letter, so from here both dialogs return their defaults.
    sefaz.responder(QStringLiteral("RecepcaoEvento"), ResultadoEvento(573));
    EXPECT_FALSE(Eventos().cartaCorrecao(id, correcao));
    EXPECT_EQ(mensagens, QStringList {QStringLiteral("Rejeicao: Prazo de Cancelamento Superior ao Previsto")});
    mensagens.clear();
    EXPECT_FALSE(Eventos().cartaCorrecao(id, correcao));  // nothing scripted: the authority answers HTTP 500
    EXPECT_EQ(mensagens, QStringList {QStringLiteral("Erro ao enviar a carta de correção!\rcódigo: 0")});
    // Neither failed attempt prints: the count stays at that of the registered letter.
    EXPECT_EQ(cartas, 1);
}

// Voiding goes through the free function inutilizaNumeracao, which reports its outcome as the
// returned text. The test checks the missing fields, then a range accepted by the authority, then
// a database failure after the authority has accepted.
TEST_F(EventosTeste, VoidingARange)
{
    struct Caso {
        const char* nome;
        PedidoInutilizacao pedido;
        const char* resposta;
    };
    // Fills a request with text as typed in the window. The reason is fixed and long enough, so a
    // refusal in the table comes from the one field left empty.
    const auto pedido = [](const char* modelo, const char* ano, const char* serie, const char* ini, const char* fim) {
        PedidoInutilizacao p;
        p.modelo = QString::fromLatin1(modelo);
        p.ano = QString::fromLatin1(ano);
        p.serie = QString::fromLatin1(serie);
        p.numeroInicial = QString::fromLatin1(ini);
        p.numeroFinal = QString::fromLatin1(fim);
        p.motivo = QStringLiteral("Numeracao pulada por falha do sistema");
        return p;
    };
    const Caso casos[] = {
        {"model missing", pedido("", "25", "1", "10", "12"), "Campo modelo obrigatório"},
        {"series missing, the rest filled", pedido("55", "25", "", "10", "12"), "Campo série obrigatório"},
        {"year missing", pedido("55", "", "1", "10", "12"), "Campo ano obrigatório"},
        {"first number missing", pedido("55", "25", "1", "", "12"), "Campo número inicial obrigatório"},
        {"last number missing", pedido("55", "25", "1", "10", ""), "Campo número final obrigatório"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(inutilizaNumeracao(*conn, nfe, c.pedido, 3), QString::fromUtf8(c.resposta));
    }
    // Asked without a service name: the missing fields were found before any request went out.
    EXPECT_TRUE(sefaz.pedidos().isEmpty());

    // Echoes the model of the request, so the same answer fits both the 65 and the 55 request
    // below. The range in it stays 10 to 12 even when 20 to 22 is asked for.
    const auto homologada = [](const PedidoSefaz& p) {
        return QStringLiteral("<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut>"
                              "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero"
                              " homologado</xMotivo><cUF>35</cUF><ano>25</ano><CNPJ>11222333000181</CNPJ><mod>%1</mod>"
                              "<serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
                              "<dhRecbto>2026-03-16T08:00:05-03:00</dhRecbto><nProt>135260000077777</nProt>"
                              "</infInut></retInutNFe>").arg(p.valor(QStringLiteral("mod")));
    };
    sefaz.responder(QStringLiteral("NfeInutilizacao"), homologada);
    // The series is typed as "001" and expected as 1 in both tables.
    EXPECT_EQ(inutilizaNumeracao(*conn, nfe, pedido("65", "25", "001", "10", "12"), 3),
              QStringLiteral("Numeração inutilizada com sucesso"));
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("NfeInutilizacao")).first();
    EXPECT_EQ(p.modelo, QStringLiteral("NFCe")) << "sent to the service of the model typed";
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("inutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(p.valor(QStringLiteral("CNPJ")), QStringLiteral("11222333000181"));
    EXPECT_EQ(linhas(QStringLiteral("select modelo, serie, numero_inicial, numero_final, protocolo, id_usuario"
                                    " from nf_saida_inutilizacoes")),
              QStringList {QStringLiteral("65|1|10|12|135260000077777|3")});
    // The range includes both ends: 10 to 12 becomes three rows, 10, 11 and 12.
    EXPECT_EQ(linhas(QStringLiteral("select modelo, serie, numero, situacao from numeracao_documentos_numeros order by numero")),
              (QStringList {QStringLiteral("65|1|10|INUTILIZADA"), QStringLiteral("65|1|11|INUTILIZADA"),
                            QStringLiteral("65|1|12|INUTILIZADA")}))
        << "the numbering never gives them again";

    // A failure while the voided numbers are written leaves no range recorded either.
    sql(QStringLiteral("create function falha_injetada() returns trigger language plpgsql as"
                       " $$ begin raise exception 'falha injetada'; end $$;"
                       "create trigger falha_injetada before insert on numeracao_documentos_numeros for each row"
                       " execute function falha_injetada()"));
    // The authority accepts again, so the failure can come from the database alone.
    sefaz.responder(QStringLiteral("NfeInutilizacao"), homologada);
    EXPECT_ANY_THROW((void)inutilizaNumeracao(*conn, nfe, pedido("55", "25", "001", "20", "22"), 3));
    // The trigger goes first because it depends on the function, and PostgreSQL refuses to drop a
    // function still in use.
    sql(QStringLiteral("drop trigger falha_injetada on numeracao_documentos_numeros; drop function falha_injetada()"));
    // The one row left is the earlier range of model 65. The range row and its numbers stand or
    // fall together, and the connection must come back with no transaction open, or later
    // statements would run inside the failed one.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_inutilizacoes")), QStringLiteral("1"));
    EXPECT_FALSE(conn->inTransaction());
}

} // namespace
