/*
 * Carries one title's boleto through a step at the bank: registration, a change of due date or
 * amount, write-off or cancellation. Each step is first journalled in boletos_envios and the title
 * marked as in process, in one transaction; then the bank is called with no transaction open; then
 * a second transaction stores the outcome. When the outcome is unknown the journal row stays open,
 * and the next call for that title asks the bank about it before anything else is sent. A lock
 * held on the connection keeps other stations out from the first transaction to the last.
 */
#include "finance/receber/BoletoBanco.h"

#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoWS.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "shell/Gravacao.h"

namespace kiv::finance::receber {

using platform::Decimal;
using platform::db::Connection;
using platform::db::Params;
using platform::db::TextRow;
using platform::db::rowText;

namespace {

// Words stored in contas_receber.boleto and in the journal's situacao. The queries at the end of
// the file spell ACEITO, BAIXADO and REJEITADO out as literals, so a change here has to be made
// there too.
const QString kAceito = QStringLiteral("ACEITO");
const QString kGerado = QStringLiteral("GERADO");
const QString kBaixado = QStringLiteral("BAIXADO");
const QString kRejeitado = QStringLiteral("REJEITADO");

// What a step is called in the journal and in messages, and how it is put to the bank component.
struct DadosPasso {
    const char* operacao;       // the journal's word, the web service's operation name
    const char* descricao;      // "o registro" ...
    boleto::TOperacao op;
    boleto::TZUDaTipoOcorrencia ocorrencia;
};

// Looks a step up by using its enum value as the index, so the rows must stand in the order in
// which PassoBanco declares its values. A new step needs its row at the same position.
const DadosPasso& dados(PassoBanco p)
{
    using O = boleto::TZUDaTipoOcorrencia;
    using T = boleto::TOperacao;
    // The two changes share the journal word ALTERA_BOLETO, which passoDe has to tell apart again.
    // Write-off and cancellation share the occurrence and differ in the operation.
    static const DadosPasso kPassos[] = {
        {"INCLUI_BOLETO", "o registro", T::tpInclui, O::toRemessaRegistrar},
        {"ALTERA_BOLETO", "a alteração do vencimento", T::tpAltera, O::toRemessaAlterarVencimento},
        {"ALTERA_BOLETO", "a alteração do valor", T::tpAltera, O::toRemessaAlterarValorTitulo},
        {"BAIXA_BOLETO", "a baixa", T::tpBaixa, O::toRemessaBaixar},
        {"CANCELAR_BOLETO", "o cancelamento", T::tpCancelar, O::toRemessaBaixar},
    };
    return kPassos[static_cast<int>(p)];
}

// First row of the result, or nothing when the query finds none.
std::optional<TextRow> linha(Connection& c, const QString& sql, const Params& p)
{
    const auto l = platform::db::textRows(c, sql, p);
    return l.isEmpty() ? std::nullopt : std::optional<TextRow>(l.first());
}

// The lock a station holds on its own connection while it talks to the bank about a title's
// boleto: another station cannot take it, and one that dies lets it go with its connection. Taken
// under the title's row lock, in the transaction that writes the station and the time to the
// journal, so a station that finds it taken reads who holds it.
class TravaBoleto {
public:
    TravaBoleto(Connection& c, int id) : m_conn(c), m_id(id) {}
    // Runs on every way out of executaPassoBanco, exceptions included. The lock belongs to the
    // database session, so neither commit nor rollback lets it go and it must be released here.
    ~TravaBoleto()
    {
        if (!m_tomada)
            return;
        // An exception must not leave a destructor: during the unwinding of another one it would
        // end the program.
        try {
            (void)m_conn.selectValue(QStringLiteral("select pg_advisory_unlock(hashtext('boleto_banco'), :id)"),
                                     {{QStringLiteral("id"), m_id}});
        } catch (const std::exception&) {
            // A connection that broke has let the lock go already.
        }
    }
    // A copy would release the same lock a second time.
    TravaBoleto(const TravaBoleto&) = delete;
    TravaBoleto& operator=(const TravaBoleto&) = delete;
    // Tries without waiting, since the caller holds the title's row lock and would make others
    // queue behind it. PostgreSQL counts session locks, so taking one twice would need two
    // releases; the flag makes the second pass of executaPassoBanco reuse the lock it has.
    bool toma()
    {
        if (!m_tomada)
            m_tomada = m_conn.selectValue(QStringLiteral("select pg_try_advisory_lock(hashtext('boleto_banco'), :id)"),
                                          {{QStringLiteral("id"), m_id}})
                           .toBool();
        return m_tomada;
    }

private:
    Connection& m_conn;
    int m_id;
    bool m_tomada = false;
};

// The title's number for messages, or its id when the number is blank or the row is not there.
QString nomeTitulo(Connection& c, int id)
{
    const QString t = c.selectValue(QStringLiteral("select titulo from contas_receber where id_contas_receber = :id"),
                                    {{QStringLiteral("id"), id}})
                          .toString()
                          .trimmed();
    return t.isEmpty() ? QString::number(id) : t;
}

// Read under the title's row lock: the station that holds the boleto wrote its name and time there before
// letting the row go.
[[noreturn]] void ocupado(Connection& c, int id)
{
    const auto r = linha(c,
                         QStringLiteral("select estacao, to_char(inicio, 'DD/MM/YYYY HH24:MI:SS') as inicio from boletos_envios"
                                        " where id_contas_receber = :id and fim is null"),
                         {{QStringLiteral("id"), id}});
    // The lock can be taken while no journal row is open, for instance when the other station has
    // stored the outcome but not yet let go. There is then no station to name, so the message is a
    // general one.
    if (!r || rowText(*r, "estacao").isEmpty())
        throw shell::GravacaoRecusada(QStringLiteral("O boleto do título %1 está sendo tratado com o banco em outra estação neste"
                                                     " momento. Aguarde e tente de novo.")
                                          .arg(nomeTitulo(c, id)));
    throw shell::GravacaoRecusada(QStringLiteral("O boleto do título %1 está sendo enviado ao banco pela estação %2 desde %3."
                                                 " Aguarde o retorno do banco.")
                                      .arg(nomeTitulo(c, id), rowText(*r, "estacao"), rowText(*r, "inicio")));
}

// The step the journal holds open, or the one just opened.
struct Envio {
    int id = 0;
    PassoBanco passo = PassoBanco::Registro;
    int idBanco = 0;
    // The title's status before the step, put back when the bank refuses a change or when nothing
    // went out.
    QString boletoAntes;
    // For a registration both the date and the amount are the title's own; a change fills in just
    // the one it is about.
    QDate vencimento;
    std::optional<Decimal> valor;
    bool consultarAntes = false;  // left open before: the bank is asked first
    bool nada = false;            // nothing to send
};

// The reverse of the journal words in dados(). Both changes are written as ALTERA_BOLETO, so the
// due date decides: a row that has one is a change of due date, a row without one a change of
// amount.
PassoBanco passoDe(const TextRow& r)
{
    const QString op = rowText(r, "operacao");
    if (op == QLatin1String("INCLUI_BOLETO"))
        return PassoBanco::Registro;
    if (op == QLatin1String("BAIXA_BOLETO"))
        return PassoBanco::Baixa;
    if (op == QLatin1String("CANCELAR_BOLETO"))
        return PassoBanco::Cancelamento;
    return rowText(r, "vencimento").isEmpty() ? PassoBanco::Valor : PassoBanco::Vencimento;
}

// Opens a step, in one transaction, and returns what has to be sent. There are three results: a
// step left open earlier, to be asked about first; `nada`, when there is nothing to register; or a
// new journal row with the title marked as in process. Throws GravacaoRecusada when another
// station holds the boleto or the title's status does not allow the step.
Envio abre(Connection& c, TravaBoleto& trava, const QString& estacao, int id, PassoBanco passo, const QDate& vencimento,
           const std::optional<Decimal>& valor)
{
    return shell::gravaEmTransacao(c, [&]() -> Envio {
        Envio e;
        // The row lock comes first: stations then decide one after the other, and `t` holds values
        // that cannot change before the commit.
        const TextRow t = shell::travaDocumento(c, QStringLiteral("contas_receber"), QStringLiteral("id_contas_receber"), id);
        if (!trava.toma())
            ocupado(c, id);
        const Params p{{QStringLiteral("id"), id}};
        // An open row wins over the step asked for. Its own step, bank, date and amount are
        // loaded, so what is asked about is what was journalled and not the caller's arguments.
        if (const auto a = linha(c,
                                 QStringLiteral("select id_boleto_envio, operacao, id_banco, boleto_antes, vencimento, valor"
                                                " from boletos_envios where id_contas_receber = :id and fim is null"),
                                 p)) {
            e.id = rowText(*a, "id_boleto_envio").toInt();
            e.passo = passoDe(*a);
            e.idBanco = rowText(*a, "id_banco").toInt();
            e.boletoAntes = rowText(*a, "boleto_antes");
            e.vencimento = QDate::fromString(rowText(*a, "vencimento"), Qt::ISODate);
            if (!rowText(*a, "valor").isEmpty())
                e.valor = Decimal::parse(rowText(*a, "valor"), QLatin1Char('.'));
            e.consultarAntes = true;
            // Asked about by this station now: the others are told so.
            c.execSql(QStringLiteral("update boletos_envios set estacao = :estacao, inicio = localtimestamp"
                                     " where id_boleto_envio = :e"),
                      {{QStringLiteral("estacao"), estacao.left(60)}, {QStringLiteral("e"), e.id}});
            return e;
        }
        const QString status = rowText(t, "boleto");
        const QString titulo = rowText(t, "titulo");
        // A registration starts from GERADO, the other steps from ACEITO.
        if (passo == PassoBanco::Registro ? status != kGerado : status != kAceito) {
            if (passo == PassoBanco::Registro) {
                // Asking to register a boleto that is not waiting for it is no error, so the
                // caller just returns; a change or write-off of an unregistered one is refused
                // with a message.
                e.nada = true;
                return e;
            }
            throw shell::GravacaoRecusada(QStringLiteral("O boleto do título %1 não está registrado no banco (situação \"%2\").")
                                              .arg(titulo, status));
        }
        e.passo = passo;
        e.idBanco = rowText(t, "id_banco").toInt();
        e.boletoAntes = status;
        if (passo == PassoBanco::Registro) {
            e.vencimento = QDate::fromString(rowText(t, "data_vencimento"), Qt::ISODate);
            e.valor = Decimal::parse(rowText(t, "valor"), QLatin1Char('.'));
        } else if (passo == PassoBanco::Vencimento) {
            e.vencimento = vencimento;
        } else if (passo == PassoBanco::Valor) {
            e.valor = valor;
        }
        // The row is written before the bank is called, so a station that dies in between leaves a
        // trace. The date and the amount go in as null when the step does not carry them, and
        // passoDe relies on that for the date.
        e.id = c.selectValue(QStringLiteral("insert into boletos_envios (id_contas_receber, id_banco, nosso_numero, operacao,"
                                            " boleto_antes, vencimento, valor, estacao, inicio, situacao) values (:id, :banco, :nosso,"
                                            " :op, :antes, :venc, :valor, :estacao, localtimestamp, :situacao) returning id_boleto_envio"),
                             {{QStringLiteral("id"), id},
                              {QStringLiteral("banco"), e.idBanco},
                              {QStringLiteral("nosso"), rowText(t, "numero_no_banco")},
                              {QStringLiteral("op"), QString::fromLatin1(dados(passo).operacao)},
                              {QStringLiteral("antes"), status},
                              {QStringLiteral("venc"), e.vencimento.isValid() ? QVariant(e.vencimento) : QVariant()},
                              {QStringLiteral("valor"), e.valor ? QVariant(e.valor->toString()) : QVariant()},
                              {QStringLiteral("estacao"), estacao.left(60)},
                              {QStringLiteral("situacao"), kBoletoEmProcessamento}})
                   .toInt();
        // Same transaction as the insert: the title reads as in process exactly when an open
        // journal row stands behind it.
        c.execSql(QStringLiteral("update contas_receber set boleto = :b where id_contas_receber = :id"),
                  {{QStringLiteral("b"), kBoletoEmProcessamento}, {QStringLiteral("id"), id}});
        return e;
    });
}

// Matches two exact words; any other text, an empty one included, gives the homologation
// environment.
boleto::TTipoAmbienteWS ambienteDe(const QString& ambiente)
{
    return ambiente == QLatin1String("PRODUCAO")  ? boleto::TTipoAmbienteWS::tawsProducao
           : ambiente == QLatin1String("SANDBOX") ? boleto::TTipoAmbienteWS::tawsSandBox
                                                  : boleto::TTipoAmbienteWS::tawsHomologacao;
}

// The bank's refusal as the user reads it: the status and the bank's own messages, never the whole reply.
QString textoRejeicao(const boleto::TZUDaBoletoRetornoWS& r)
{
    QString texto = QStringLiteral("HTTP_Result=%1\r\n").arg(r.HTTPResultCode);
    const auto& lista = r.ListaRejeicao();
    for (int i = 0; i < lista.Count(); ++i) {
        const boleto::TZUDaBoletoRejeicao& j = lista.Objects(i);
        texto += QStringLiteral("Rejeicao\r\nCampo=%1\r\nCodigo=%2\r\nVersao=%3\r\nMensagem=%4\r\nOcorrencia=%5\r\nValor=%6\r\n")
                     .arg(j.Campo, j.Codigo, j.Versao, j.Mensagem, j.Ocorrencia, j.Valor);
    }
    // The general message is used when the bank listed no rejection of its own.
    if (lista.Count() == 0 && !r.MsgRetorno.trimmed().isEmpty())
        texto += QStringLiteral("Mensagem=") + r.MsgRetorno.trimmed() + QStringLiteral("\r\n");
    return texto;
}

// A hook that fills the return record without judging it (the tests' stand-in for the bank).
boleto::TZUDaDesfechoWS desfechoDoStatus(PassoBanco passo, const boleto::TZUDaBoletoRetornoWS& r)
{
    // Judges by the HTTP status when the component gave no verdict. A 422 is a refusal, and so is
    // a 200 that lists rejections. A 200 for a write-off is done, but for a registration it must
    // also bring a digitable line or a barcode. The rest, such as a 503 or a 200 without either,
    // stays unknown, so the bank will be asked again.
    const int s = r.HTTPResultCode;
    if ((s >= 400 && s <= 499) || (s >= 200 && s <= 299 && r.ListaRejeicao().Count() > 0))
        return boleto::TZUDaDesfechoWS::dwsRecusado;
    const auto& id = r.DadosRet.IDBoleto;
    if (s >= 200 && s <= 299 && (passo != PassoBanco::Registro || !QString(id.LinhaDig + id.CodBarras).isEmpty()))
        return boleto::TZUDaDesfechoWS::dwsFeito;
    return boleto::TZUDaDesfechoWS::dwsIncerto;
}

// Starts as not sent, the result that stands when the boleto never gets as far as a reply.
struct Resposta {
    boleto::TZUDaDesfechoWS desfecho = boleto::TZUDaDesfechoWS::dwsNaoEnviado;
    QString motivo;     // why unknown, or the error that kept it from going out
    QString rejeicao;   // the bank's refusal
    int http = 0;
    bool consultado = false;
    QString linha, barras, idNoBanco;
};

// Builds the boleto from the title, adjusts it to the step, sends it and sums up the reply. Errors
// from sending are not thrown on: they become part of the answer, because executaPassoBanco has to
// store an outcome for the open journal row.
Resposta envia(Connection& c, TDMFinanceiro& fin, int id, const Envio& e)
{
    // The bank comes from the journalled step, and it is configured before the boleto is generated
    // for it.
    fin.configura_boleto(e.idBanco);
    fin.gera_boleto(id, true);
    boleto::TZUDaBoleto& comp = fin.ZUDaBoleto1;
    boleto::TZUDaTitulo& b = comp.ListadeBoletos().Objects(0);
    const DadosPasso& d = dados(e.passo);
    b.OcorrenciaOriginal.Tipo = d.ocorrencia;
    // The title still has its old due date, since registra writes the new one after the bank
    // accepts, so the new date is put on the generated boleto here. The amount below follows the
    // same rule.
    if (e.passo == PassoBanco::Vencimento)
        b.setVencimento(e.vencimento);
    if (e.passo == PassoBanco::Valor && e.valor) {
        // The bank gets the new amount plus the title's bank fee: 100.00 with a fee of 2.50 goes
        // out as 102.50, while registra later stores 100.00 in the title. A missing or unreadable
        // fee counts as zero.
        const Decimal despesa = Decimal::tryParse(c.selectValue(QStringLiteral("select coalesce(despesa_bancaria, 0)::text from"
                                                                               " contas_receber where id_contas_receber = :id"),
                                                                {{QStringLiteral("id"), id}})
                                                      .toString())
                                    .value_or(Decimal());
        b.setValorDocumento(*e.valor + despesa);
    }
    auto& ws = comp.Configuracoes().WebService;
    ws.Ambiente = ambienteDe(fin.bancoAtual().value(QStringLiteral("ambiente")));
    ws.Operacao = d.op;
    ws.ConsultarAntes = e.consultarAntes;
    Resposta r;
    QString erro;
    // Both kinds of error are reduced to their text and weighed below together with whatever the
    // component recorded.
    try {
        fin.enviaBanco(comp);
    } catch (const boleto::EZUDaBoleto& x) {
        erro = x.message();
    } catch (const std::exception& x) {
        erro = QString::fromUtf8(x.what());
    }
    // The component belongs to `fin` and outlives this call, so the settings of this step are put
    // back, also after an error.
    ws.Operacao = boleto::TOperacao::tpInclui;
    ws.ConsultarAntes = false;
    // With no boleto in the list there is no reply to read; the answer keeps its initial "not
    // sent" and the error as reason.
    if (comp.ListadeBoletos().Count() == 0) {
        r.motivo = erro;
        return r;
    }
    const boleto::TZUDaBoletoRetornoWS& ret = comp.ListadeBoletos().Objects(0).RetornoWeb;
    r.desfecho = ret.Desfecho;
    // No verdict from the component: an error then means the step did not go out, otherwise the
    // HTTP status decides.
    if (r.desfecho == boleto::TZUDaDesfechoWS::dwsNenhum)
        r.desfecho = erro.isEmpty() ? desfechoDoStatus(e.passo, ret) : boleto::TZUDaDesfechoWS::dwsNaoEnviado;
    r.http = ret.HTTPResultCode;
    r.consultado = ret.Consultado;
    // What kept a step from going out is the component's error as it stands.
    r.motivo = r.desfecho == boleto::TZUDaDesfechoWS::dwsNaoEnviado && !erro.isEmpty() ? erro
               : !ret.Motivo.isEmpty()                                              ? ret.Motivo
                                                                                     : erro;
    // Gives the journal and the message to the user a reason even when none was supplied.
    if (r.desfecho == boleto::TZUDaDesfechoWS::dwsIncerto && r.motivo.isEmpty())
        r.motivo = QStringLiteral("o banco não deu o resultado");
    if (r.desfecho == boleto::TZUDaDesfechoWS::dwsRecusado)
        r.rejeicao = textoRejeicao(ret);
    const auto& idb = ret.DadosRet.IDBoleto;
    const auto& tr = ret.DadosRet.TituloRet;
    // Each value is taken from the boleto's own data and, where that is empty, from the title data
    // of the reply, then cut to 60 characters. The bank's id falls back first to the boleto's
    // number and then to the title's.
    r.linha = (idb.LinhaDig.isEmpty() ? tr.LinhaDig : idb.LinhaDig).left(60);
    r.barras = (idb.CodBarras.isEmpty() ? tr.CodBarras : idb.CodBarras).left(60);
    r.idNoBanco = (idb.IDBoleto.isEmpty() ? (idb.NossoNum.isEmpty() ? tr.NossoNumero : idb.NossoNum) : idb.IDBoleto).left(60);
    return r;
}

// The outcome, once: the journal's open row is closed (or, while unknown, told why), and the title
// takes what the bank holds.
void registra(Connection& c, int id, const Envio& e, const Resposta& r)
{
    shell::gravaEmTransacao(c, [&] {
        (void)shell::travaDocumento(c, QStringLiteral("contas_receber"), QStringLiteral("id_contas_receber"), id);
        const bool incerto = r.desfecho == boleto::TZUDaDesfechoWS::dwsIncerto;
        QString situacao, boletoTitulo;
        switch (r.desfecho) {
        case boleto::TZUDaDesfechoWS::dwsFeito:
            // A change is ALTERADO in the journal, but the title goes back to the status it had,
            // ACEITO, since its boleto is still registered.
            situacao = e.passo == PassoBanco::Registro                                          ? kAceito
                       : e.passo == PassoBanco::Baixa || e.passo == PassoBanco::Cancelamento ? kBaixado
                                                                                              : QStringLiteral("ALTERADO");
            boletoTitulo = e.passo == PassoBanco::Registro ? kAceito : situacao == kBaixado ? kBaixado : e.boletoAntes;
            break;
        case boleto::TZUDaDesfechoWS::dwsRecusado:
            situacao = kRejeitado;
            // A refused registration marks the title as rejected; a refused change or write-off
            // leaves the boleto as it stood at the bank.
            boletoTitulo = e.passo == PassoBanco::Registro ? kRejeitado : e.boletoAntes;
            break;
        case boleto::TZUDaDesfechoWS::dwsIncerto: situacao = kBoletoEmProcessamento; break;
        // Nothing went out: the row is closed and the title gets its old status back, GERADO for a
        // registration, so the step can be started again.
        default:
            situacao = QStringLiteral("NAO ENVIADO");
            boletoTitulo = e.boletoAntes;
            break;
        }
        const QString mensagem = !r.rejeicao.isEmpty() ? r.rejeicao : r.motivo;
        // "fim is null" makes this take effect once: if the row was closed in the meantime no id
        // comes back and the title is left alone. While the outcome is unknown fim stays null,
        // which is how abre finds the step next time.
        const QVariant fechado =
            c.selectValue(QStringLiteral("update boletos_envios set fim = case when :aberto then null else localtimestamp end,"
                                         " situacao = :s, http = :http, mensagem = :m, linha_digitavel = nullif(:linha, ''),"
                                         " codigo_barras = nullif(:barras, ''), id_no_banco = nullif(:idb, ''), consultado = :cons"
                                         " where id_boleto_envio = :e and fim is null returning id_boleto_envio"),
                          {{QStringLiteral("aberto"), incerto},
                           {QStringLiteral("s"), situacao},
                           {QStringLiteral("http"), r.http},
                           {QStringLiteral("m"), mensagem},
                           {QStringLiteral("linha"), r.linha},
                           {QStringLiteral("barras"), r.barras},
                           {QStringLiteral("idb"), r.idNoBanco},
                           {QStringLiteral("cons"), r.consultado ? QStringLiteral("SIM") : QStringLiteral("NAO")},
                           {QStringLiteral("e"), e.id}});
        // Closed meanwhile: what closed it stands.
        if (fechado.isNull() || incerto)
            return;
        c.execSql(QStringLiteral("update contas_receber set boleto = :b where id_contas_receber = :id"),
                  {{QStringLiteral("b"), boletoTitulo}, {QStringLiteral("id"), id}});
        // The due date and the amount change in the title after the bank has accepted them, so the
        // two do not drift apart on a refusal.
        if (r.desfecho != boleto::TZUDaDesfechoWS::dwsFeito)
            return;
        // The step is checked as well as the value, because a registration carries both and they
        // came from the title itself.
        if (e.passo == PassoBanco::Vencimento && e.vencimento.isValid())
            c.execSql(QStringLiteral("update contas_receber set data_vencimento = :v where id_contas_receber = :id"),
                      {{QStringLiteral("v"), e.vencimento}, {QStringLiteral("id"), id}});
        if (e.passo == PassoBanco::Valor && e.valor)
            c.execSql(QStringLiteral("update contas_receber set valor = :v where id_contas_receber = :id"),
                      {{QStringLiteral("v"), e.valor->toString()}, {QStringLiteral("id"), id}});
    });
}

// The text for a step that did not succeed. A refused registration shows the bank's reply alone;
// other refusals say which step and which title.
QString mensagemFinal(Connection& c, int id, const Envio& e, const Resposta& r)
{
    const QString titulo = nomeTitulo(c, id);
    const QString passo = QString::fromUtf8(dados(e.passo).descricao);
    switch (r.desfecho) {
    case boleto::TZUDaDesfechoWS::dwsRecusado:
        if (e.passo == PassoBanco::Registro)
            return r.rejeicao;
        return QStringLiteral("O banco recusou %1 do boleto do título %2:\r\n%3").arg(passo, titulo, r.rejeicao);
    case boleto::TZUDaDesfechoWS::dwsIncerto:
        return QStringLiteral("Não veio retorno do banco para %1 do boleto do título %2: %3.\r\nO boleto fica EM PROCESSAMENTO:"
                              " nada será enviado de novo antes de o banco ser consultado. Repita a operação mais tarde"
                              " para consultar o banco.")
            .arg(passo, titulo, r.motivo);
    // Covers a step that was not sent: the error as it came, or a plain sentence when there is
    // none.
    default: return r.motivo.isEmpty() ? QStringLiteral("O boleto do título %1 não foi enviado ao banco.").arg(titulo) : r.motivo;
    }
}

// What the writer of the account's bank says.
template <typename F>
bool oEscritor(TDMFinanceiro& fin, int idBanco, F&& pergunta)
{
    // Points the shared component at this account before picking the writer for its bank, so `fin`
    // stays configured for `idBanco` afterwards. When the bank has no writer the question is not
    // asked and the answer is false.
    fin.configura_boleto(idBanco);
    boleto::TBoletoWS ws(fin.ZUDaBoleto1);
    ws.SelecionarBanco(fin.ZUDaBoleto1.Banco().TipoCobranca());
    return ws.Escritor() && pergunta(*ws.Escritor());
}

} // namespace

// A title in process counts as registered, since the bank may already hold its boleto. A title
// without a bank account drops out of the join and gives false, as does an account whose type is
// not API.
bool boletoRegistradoNoBanco(Connection& c, int id)
{
    return c.selectValue(QStringLiteral("select count(*) from contas_receber as cr join bancos as b on b.codigo = cr.id_banco"
                                        " where cr.id_contas_receber = :id and cr.boleto in ('ACEITO', 'EM PROCESSAMENTO')"
                                        " and b.tipo_boleto = 'API'"),
                         {{QStringLiteral("id"), id}})
               .toInt()
           > 0;
}

// Runs one step from journal to stored outcome and returns when the bank has done it or there was
// nothing to register. Any other outcome is thrown as EZUDaBoleto, after it has been stored.
void executaPassoBanco(Connection& c, TDMFinanceiro& fin, int id, PassoBanco passo, const QDate& vencimento,
                       const std::optional<Decimal>& valor)
{
    // The journal row must be committed before the bank is called. Inside an outer transaction a
    // rollback could erase the trace of a step the bank has already carried out.
    if (c.inTransaction())
        throw boleto::EZUDaBoleto(QStringLiteral("O boleto não pode ser enviado ao banco dentro de outra transação"));
    // Outside the loop, so the lock is kept between the two passes and no other station can step
    // in.
    TravaBoleto trava(c, id);
    // Banks whose writer offers no cancellation get a write-off instead. This is settled before
    // the journal is written, so the row names the step really sent.
    if (passo == PassoBanco::Cancelamento) {
        const int banco = c.selectValue(QStringLiteral("select id_banco from contas_receber where id_contas_receber = :id"),
                                        {{QStringLiteral("id"), id}})
                              .toInt();
        if (!oEscritor(fin, banco, [](const boleto::TBoletoWSClass& w) { return w.OfereceCancelamento(); }))
            passo = PassoBanco::Baixa;
    }
    // A step left open is settled first; then the one asked for, when it is another.
    for (int volta = 0; volta < 2; ++volta) {
        Envio e;
        try {
            e = abre(c, trava, fin.estacao, id, passo, vencimento, valor);
        } catch (const shell::GravacaoRecusada& x) {
            // Refusals by the journal reach the caller as the same exception type as the bank's.
            throw boleto::EZUDaBoleto(x.mensagem());
        }
        if (e.nada)
            return;
        const Resposta r = envia(c, fin, id, e);
        registra(c, id, e, r);
        // A step of before that was not the one asked for: once it is settled, the asked one goes.
        const bool outro = e.consultarAntes && e.passo != passo;
        // The step asked for is done.
        if (!outro && r.desfecho == boleto::TZUDaDesfechoWS::dwsFeito)
            return;
        // A refusal of the older step does not stop the one asked for; the second pass checks the
        // title's new status itself. An unknown outcome does stop it, because the older row is
        // still open and nothing further may be sent.
        if (!outro || r.desfecho == boleto::TZUDaDesfechoWS::dwsIncerto)
            throw boleto::EZUDaBoleto(mensagemFinal(c, id, e, r));
    }
}

bool bancoAlteraValor(TDMFinanceiro& fin, int idBanco)
{
    return oEscritor(fin, idBanco, [](const boleto::TBoletoWSClass& w) {
        return w.AceitaAlteracao(boleto::TZUDaTipoOcorrencia::toRemessaAlterarValorTitulo);
    });
}

// The step still waiting for the bank's result, or nothing. It reads without any lock, so the
// answer may be out of date by the time it is used.
std::optional<PassoBanco> passoAberto(Connection& c, int id)
{
    const auto a = linha(c,
                         QStringLiteral("select operacao, vencimento from boletos_envios where id_contas_receber = :id"
                                        " and fim is null"),
                         {{QStringLiteral("id"), id}});
    return a ? std::optional<PassoBanco>(passoDe(*a)) : std::nullopt;
}

// The latest registration the bank holds or may hold: refused and unsent ones are skipped, and so
// is one followed by a write-off of the same bank number. With registration 10, write-off 12 and a
// new registration 15, row 15 is returned; without 15 there is none. A registration still in
// process is included, and its status is returned so the caller can tell.
std::optional<RegistroNoBanco> registroNoBanco(Connection& c, int id)
{
    const auto r = linha(c,
                         QStringLiteral("select e.id_banco, e.nosso_numero, e.situacao from boletos_envios as e"
                                        " where e.id_contas_receber = :id and e.operacao = 'INCLUI_BOLETO'"
                                        " and e.situacao not in ('REJEITADO', 'NAO ENVIADO')"
                                        " and not exists (select 1 from boletos_envios as b where b.id_contas_receber = e.id_contas_receber"
                                        " and b.id_boleto_envio > e.id_boleto_envio and b.nosso_numero = e.nosso_numero"
                                        " and b.situacao = 'BAIXADO')"
                                        " order by e.id_boleto_envio desc limit 1"),
                         {{QStringLiteral("id"), id}});
    if (!r)
        return std::nullopt;
    return RegistroNoBanco{rowText(*r, "id_banco").toInt(), rowText(*r, "nosso_numero"), rowText(*r, "situacao")};
}

} // namespace kiv::finance::receber
