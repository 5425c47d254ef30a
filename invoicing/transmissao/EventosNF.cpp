/*
 * Sends cancellation and correction-letter events for the loaded invoice and asks the authority to
 * void number ranges. Both events follow one path: check the document and the text, ask the
 * operator, pick a certificate, set the component's model, replace its event list with one new
 * event, send it, and write a row only after status 135. Voiding is a free function working from
 * typed fields, without a loaded document, and it records after status 102. Of the callbacks,
 * mensagem, confirma and valor are called without a test, so they must be set; the others may be
 * left empty.
 */
#include "invoicing/transmissao/EventosNF.h"

#include "platform/db/Transaction.h"

#include "invoicing/NumeracaoNf.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "invoicing/transmissao/ServicosNotaSaida.h"
#include "platform/db/Query.h"

#include <stdexcept>

namespace kiv::invoicing::transmissao {

using fiscal::TZUDaTipoEvento;
using platform::db::Query;

namespace {

// Reads the whole row so that the caller can pick the column by name; a company table without rows
// gives an empty string.
QString campoEmpresa(platform::db::Connection& conn, const char* coluna)
{
    Query q(conn, QStringLiteral("select * from empresa limit 1"));
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QString::fromLatin1(coluna)).asString().trimmed();
}

} // namespace

QString confereJustificativa(const QString& texto, int maximo)
{
    // Both bounds are inclusive: with a maximum of 255, texts of 15 and of 255 characters pass,
    // while 14 and 256 are refused. The length is that of the text as given, without trimming.
    if (texto.size() < 15)
        return QStringLiteral("Escreva uma justificativa maior (mínimo de 15 caracteres)");
    if (texto.size() > maximo)
        return QStringLiteral("Escreva uma justificativa com menos de %1 caracteres").arg(maximo);
    return {};
}

int inteiroDigitado(const QString& texto)
{
    bool ok = false;
    // Spaces around the number are accepted, so " 12 " gives 12. Text such as "1a", an empty
    // string or a number too large for an int clears ok and raises, with the typed text quoted in
    // the message.
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QString(QLatin1Char('\'') + texto + QStringLiteral("' não é um número inteiro válido")).toStdString());
    return n;
}

EventosNF::EventosNF(platform::db::Connection& conn, EmissorDFe& emissor, InteracaoEventos interacao,
                     UsuarioLogado usuario)
    : m_conn(conn), m_emissor(emissor), m_ui(std::move(interacao)), m_usuario(std::move(usuario))
{
}

void EventosNF::escolheCertificado()
{
    // The operator is asked only when there is a choice to make. With one certificate, a cancelled
    // picker or unset callbacks, the component keeps the certificate it already has.
    if (m_ui.quantidadeCertificados && m_ui.quantidadeCertificados() > 1 && m_ui.escolheCertificado)
        if (const auto c = m_ui.escolheCertificado())
            m_emissor.aplicaCertificado(*c);
}

QDateTime EventosNF::agoraServidor()
{
    // Date and time come from a single reading, so they cannot fall on different sides of
    // midnight.
    const DataHora dh = dataHoraServidor(m_conn);
    return QDateTime(dh.data, dh.hora);
}

void EventosNF::modeloDoComponente()
{
    // The event goes to the services of the document's model, whatever model the component last served.
    m_emissor.componente().Configuracoes().Geral().setModeloDF(
        m_emissor.nota().NFe.Ide.modelo == 65 ? fiscal::nfe::TpcnModeloDF::moNFCe : fiscal::nfe::TpcnModeloDF::moNFe);
}

QString EventosNF::modeloDoDocumento()
{
    return QString::number(m_emissor.nota().NFe.Ide.modelo);
}

// Returns false for a refused check, a cancelled question, a failed send or a status other than
// 135, with nothing recorded. Once the authority accepts, the result is true whatever happens to
// the e-mail. A batch number that is not whole raises to the caller instead.
bool EventosNF::cancelamento(int idNfSaida, const QString& motivo, int codCliente)
{
    if (!m_emissor.temDocumento()) {
        m_ui.mensagem(QStringLiteral("Selecione uma nota antes"));
        return false;
    }
    if (const QString erro = confereJustificativa(motivo, kMaximoJustificativa); !erro.isEmpty()) {
        m_ui.mensagem(erro);
        return false;
    }
    if (!m_ui.confirma(QStringLiteral("Confirma solicitação de cancelamento desta nota?")))
        return false;
    const std::optional<QString> lote = m_ui.valor(QStringLiteral("WebServices Eventos: Cancelamento"),
                                                   QStringLiteral("Identificador de controle do Lote de envio do Evento"),
                                                   QStringLiteral("1"));
    if (!lote)
        return false;
    // Converted before the component is touched, so a mistyped number raises while its event list
    // and model are still as they were.
    const int idLote = inteiroDigitado(*lote);
    escolheCertificado();

    modeloDoComponente();
    fiscal::nfe::TZUDaNFe& nfe = m_emissor.componente();
    // The list must hold just the new event: the answer is read below from its first entry, which
    // would otherwise be an earlier event's.
    nfe.EventoNFe().Evento.clear();
    nfe.EventoNFe().idLote = idLote;
    fiscal::nfe::TInfEvento& ev = nfe.EventoNFe().New().InfEvento;
    ev.chNFe = m_emissor.chave();
    ev.dhEvento = agoraServidor();
    ev.tpEvento = TZUDaTipoEvento::teCancelamento;
    ev.detEvento.xJust = motivo;
    try {
        nfe.EnviarEvento(idLote);
    } catch (const std::exception& e) {
        m_ui.mensagem(mensagemDe(e));
        return false;
    }
    const auto& ret = nfe.EventoNFe().Evento.first().RetInfEvento;
    // Only 135 counts as acceptance here. With any other status the operator sees the authority's
    // text and no row is written.
    if (ret.cStat != 135) {
        m_ui.mensagem(ret.xMotivo);
        return false;
    }
    m_ui.mensagem(QStringLiteral("NF cancelada com sucesso"));
    RegistroEnvios envios(m_conn);
    // The row is written only when this invoice has the number authorised under this model.
    // Otherwise the cancellation still counts as done and the method ends without the e-mail
    // question.
    if (!envios.numeroAutorizado(idNfSaida, modeloDoDocumento(), m_emissor.nNF()))
        return true;
    const DataHora agora = dataHoraServidor(m_conn);
    LinhaEnvio l;
    l.idNfSaida = idNfSaida;
    l.obs = motivo;
    l.status = QString::fromUtf8(kStatusCancelada);
    // The event's outcome on the authorised key: the database takes a cancellation only with them.
    l.chave = ev.chNFe;
    l.nnf = m_emissor.nNF();
    l.cstat = QString::number(ret.cStat);
    l.xml = ret.XML;
    l.data = agora.data;
    l.hora = agora.hora;
    l.idUsuario = m_usuario.id;
    // The new row's id is kept because the cancellation letter is printed from that row.
    const int idEnvio = envios.insere(l);
    if (!m_ui.confirma(QStringLiteral("Deseja enviar o cancelamento para o email do cliente?")))
        return true;
    // The cancellation is on record already: a failing e-mail loses only the e-mail.
    try {
        const std::optional<QString> contato = m_ui.escolheContato ? m_ui.escolheContato(codCliente) : std::nullopt;
        const QString para = contato ? contato->trimmed().toLower() : QString();
        // A missing picker, a cancelled one and a blank address all end here, before any letter is
        // printed.
        if (para.isEmpty())
            return true;
        const QString pdf = m_ui.imprimeCancelamento ? m_ui.imprimeCancelamento(idEnvio) : QString();
        const QStringList corpo {QStringLiteral("NFE enviada por ") + campoEmpresa(m_conn, "fantasia")};
        const QStringList anexos = pdf.isEmpty() ? QStringList() : QStringList {pdf};
        m_emissor.nota().EnviarEmail(para, QStringLiteral("NFE CANCELAMENTO"), &corpo, false, nullptr, &anexos);
    } catch (const std::exception& e) {
        if (m_ui.registraLog)
            m_ui.registraLog(QStringLiteral("ERRO"), QStringLiteral("ENVIO NOTA CANCELAMENTO"),
                             QStringLiteral("Erro ao tentar enviar email de cancelamento da nota. #") + mensagemDe(e));
    }
    return true;
}

// Same path as the cancellation, with a longer text limit and a second number to ask for: the
// event's sequence. Both numbers are converted outside the try, so a mistyped one raises to the
// caller instead of showing the sending error.
bool EventosNF::cartaCorrecao(int idNfSaida, const QString& correcao)
{
    if (!m_emissor.temDocumento()) {
        m_ui.mensagem(QStringLiteral("Selecione uma nota antes"));
        return false;
    }
    if (const QString erro = confereJustificativa(correcao, kMaximoCorrecao); !erro.isEmpty()) {
        m_ui.mensagem(erro);
        return false;
    }
    if (!m_ui.confirma(QStringLiteral("Confirma o envio da carta de correção?")))
        return false;
    const QString titulo = QStringLiteral("WebServices Eventos: Carta de Correção");
    const std::optional<QString> lote =
        m_ui.valor(titulo, QStringLiteral("Identificador de controle do Lote de envio do Evento"), QStringLiteral("1"));
    if (!lote)
        return false;
    const std::optional<QString> seq =
        m_ui.valor(titulo, QStringLiteral("Sequencial do evento para o mesmo tipo de evento"), QStringLiteral("1"));
    if (!seq)
        return false;
    const int idLote = inteiroDigitado(*lote);
    const int nSeq = inteiroDigitado(*seq);
    escolheCertificado();

    modeloDoComponente();
    fiscal::nfe::TZUDaNFe& nfe = m_emissor.componente();
    // Emptied for the same reason as in the cancellation: the answer and the error code are both
    // taken from the first event.
    nfe.EventoNFe().Evento.clear();
    nfe.EventoNFe().idLote = idLote;
    fiscal::nfe::TInfEvento& ev = nfe.EventoNFe().New().InfEvento;
    ev.chNFe = m_emissor.chave().trimmed();
    ev.CNPJ = m_emissor.nota().NFe.Emit.CNPJCPF;
    ev.dhEvento = agoraServidor();
    ev.tpEvento = TZUDaTipoEvento::teCCe;
    // The sequence tells apart several letters for one invoice; it is the operator's number, with
    // 1 offered, and is not worked out from the rows on record.
    ev.nSeqEvento = nSeq;
    ev.detEvento.xCorrecao = correcao;
    try {
        nfe.EnviarEvento(idLote);
        const auto& ret = nfe.EventoNFe().Evento.first().RetInfEvento;
        if (ret.cStat != 135) {
            m_ui.mensagem(ret.xMotivo);
            return false;
        }
        RegistroEnvios envios(m_conn);
        if (envios.numeroAutorizado(idNfSaida, modeloDoDocumento(), m_emissor.nNF())) {
            const DataHora agora = dataHoraServidor(m_conn);
            LinhaEnvio l;
            l.idNfSaida = idNfSaida;
            l.nnf = m_emissor.nNF();
            // The letter's answer on the authorised key, as for a cancellation: the database takes the row only so.
            l.chave = ev.chNFe;
            l.cstat = QString::number(ret.cStat);
            l.xml = ret.XML;
            l.status = QString::fromUtf8(kStatusCartaCorrecao);
            l.data = agora.data;
            l.hora = agora.hora;
            l.idUsuario = m_usuario.id;
            envios.insere(l);
            // Printed after the row is inserted, and only when there is one. The returned PDF path
            // is not needed because no e-mail follows.
            if (m_ui.imprimeCarta)
                (void)m_ui.imprimeCarta();
        }
        return true;
    } catch (const std::exception&) {
        const auto& evs = nfe.EventoNFe().Evento;
        // The code shown is whatever status the event holds, or 0 when the list is empty.
        const int codigo = evs.isEmpty() ? 0 : evs.first().RetInfEvento.cStat;
        m_ui.mensagem(QStringLiteral("Erro ao enviar a carta de correção!") + QLatin1Char('\r') + QStringLiteral("código: ")
                      + QString::number(codigo));
        return false;
    }
}

// Returns text for the operator in every normal outcome: a missing field, the authority's refusal
// code or success. Fields that are not whole numbers, component failures and database errors
// raise. The authority is asked before anything is written, so a refusal leaves the tables
// untouched.
QString inutilizaNumeracao(platform::db::Connection& conn, fiscal::nfe::TZUDaNFe& nfe, const PedidoInutilizacao& p,
                           int idUsuario)
{
    const std::pair<const QString*, const char*> obrigatorios[] = {
        {&p.modelo, "Campo modelo obrigatório"},
        {&p.serie, "Campo série obrigatório"},
        {&p.ano, "Campo ano obrigatório"},
        {&p.numeroInicial, "Campo número inicial obrigatório"},
        {&p.numeroFinal, "Campo número final obrigatório"},
    };
    // Checked in the order of the table above, so only the first blank field is reported.
    for (const auto& [campo, msg] : obrigatorios)
        if (campo->trimmed().isEmpty())
            return QString::fromUtf8(msg);
    const int ano = inteiroDigitado(p.ano);
    const int modelo = inteiroDigitado(p.modelo);
    // Leading zeros are lost in the conversion: series "001" is sent and stored as 1.
    const int serie = inteiroDigitado(p.serie);
    const int inicial = inteiroDigitado(p.numeroInicial);
    const int final_ = inteiroDigitado(p.numeroFinal);
    // The request goes to the service of the model typed, not of whatever model the component last served.
    nfe.Configuracoes().Geral().setModeloDF(modelo == 65 ? fiscal::nfe::TpcnModeloDF::moNFCe
                                                         : fiscal::nfe::TpcnModeloDF::moNFe);
    nfe.WebServices().Inutiliza(campoEmpresa(conn, "cnpj"), p.motivo, ano, modelo, serie, inicial, final_);
    const auto& r = nfe.WebServices().Inutilizacao;
    if (r.cStat != 102)
        return QStringLiteral("Erro nº") + QString::number(r.cStat);
    // The range and its numbers together: a failure half-way leaves neither.
    std::optional<platform::db::Transaction> t;
    // Within a caller's transaction no new one is opened and t stays empty, so the commit is left
    // to the caller.
    if (!conn.inTransaction())
        t.emplace(conn);
    const DataHora agora = dataHoraServidor(conn);
    Query ins(conn, QStringLiteral("insert into nf_saida_inutilizacoes (modelo, serie, ano, numero_inicial, numero_final,"
                                   " protocolo, justificativa, data, hora, id_usuario) values (:modelo, :serie, :ano,"
                                   " :ini, :fin, :prot, :just, :data, :hora, :usuario)"));
    ins.setParam(QStringLiteral("modelo"), QString::number(modelo));
    ins.setParam(QStringLiteral("serie"), serie);
    ins.setParam(QStringLiteral("ano"), ano);
    ins.setParam(QStringLiteral("ini"), inicial);
    ins.setParam(QStringLiteral("fin"), final_);
    ins.setParam(QStringLiteral("prot"), r.Protocolo);
    ins.setParam(QStringLiteral("just"), p.motivo);
    ins.setParam(QStringLiteral("data"), agora.data);
    ins.setParam(QStringLiteral("hora"), agora.hora);
    // User 0 stands for no user and is stored as null rather than as an id.
    ins.setParam(QStringLiteral("usuario"), idUsuario ? QVariant(idUsuario) : QVariant());
    ins.execSql();
    // The numbering never offers a voided number again.
    registraNumerosInutilizados(conn, modelo == 55 ? QStringLiteral("NFE") : QStringLiteral("NFCE"), serie, inicial, final_);
    if (t)
        t->commit();
    return QStringLiteral("Numeração inutilizada com sucesso");
}

} // namespace kiv::invoicing::transmissao
