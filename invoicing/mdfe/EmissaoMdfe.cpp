/*
 * Issues cargo manifests (MDF-e) to the tax authority, closes, cancels and prints them, and keeps
 * the database rows in step with the authority's answers. A send fixes its number, key and signed
 * XML in `mdfe_transmissoes` and commits before the network is touched; an authorisation then
 * passes through `mdfe_autorizacoes_pendentes` into `mdfe_envios`. Closing and cancelling take the
 * same road through `enviaEvento` and `registraEvento`. A record left in `mdfe_transmissoes` means
 * an outcome never heard, so the authority is asked before that operation goes again. The methods
 * share the component `m_mdfe`: the manifest at `Items(0)` and the last replies in `WebServices()`
 * are what the next step reads, so loading and clearing must come first.
 */
#include "EmissaoMdfe.h"

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/mdfe/document/TMDFe.h"
#include "fiscal/mdfe/document/TMDFeXmlReader.h"
#include "fiscal/mdfe/webservices/TEventoMDFe.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/mdfe/webservices/TMDFeWebServices.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "invoicing/NumeracaoNf.h"
#include "invoicing/mdfe/CadastrosMdfe.h"
#include "invoicing/mdfe/ManifestoMdfe.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/RowValues.h"
#include "platform/db/Transaction.h"
#include "platform/decimal/Decimal.h"
#include "platform/text/Digits.h"
#include "shell/GuardaFiscal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <optional>

namespace kiv::invoicing::mdfe {

using namespace fiscal;
using namespace fiscal::mdfe;
using platform::Decimal;
using platform::db::cellDecimal;
using platform::db::Params;
using platform::db::PgResult;
using platform::db::Repeat;

namespace {

const QString kAutorizada = QStringLiteral("AUTORIZADA");
// A closing adds a row with this status beside the AUTORIZADA one, while a cancellation rewrites
// the AUTORIZADA row. So a closed manifest still answers true to `temStatus(kAutorizada)`, and a
// check for closing must look for this status itself.
const QString kFinalizada = QStringLiteral("FINALIZADA");
const QString kCancelada = QStringLiteral("CANCELADA");
// Kept as text because it serves both as the `modelo` of the number counter and as the two
// characters compared with positions 20 and 21 of an access key.
const QString kModelo = QStringLiteral("58");
// The send of the manifest in its record of what is under way; an event goes by its code.
const QString kOperacaoEnvio = QStringLiteral("ENVIO");

// These three fill `Resposta` by position: first whether the operation went through, then the
// text, last whether it is shown as an alert. Callers such as `adota` and `cancelar` go on only
// when the first is true.
Resposta mensagem(const QString& t) { return Resposta {false, t, false}; }
Resposta alerta(const QString& t) { return Resposta {false, t, true}; }
Resposta feito(const QString& t = {}) { return Resposta {true, t, false}; }

// A null column becomes 0 in the query and a null result becomes 0 in `toInt`, so a company
// without a starting number simply adds nothing to the `max` and `greatest` that use it.
int numeroInicial(Connection& conn)
{
    return conn.selectValue(QStringLiteral("select coalesce(mdfe_inicial, 0) from empresa limit 1")).toInt();
}

// A shop that issued manifests before the counter existed keeps going after its highest number.
void criaContador(Connection& conn, int inicial)
{
    // The aggregate yields one row even when no manifest exists, so the counter is created in that
    // case too. With rows up to 118 and a starting number of 100 it starts at 118 and the next
    // number is 119; with no rows it starts at 100. An existing counter is left alone by `on
    // conflict do nothing`, which makes repeated calls harmless.
    conn.execSql(QStringLiteral("insert into numeracao_documentos (modelo, serie, ultimo)"
                                " select :modelo, 1, greatest(coalesce(max(numero), 0), :inicial) from"
                                " (select numero from mdfe_envios union all select numero from mdfe_autorizacoes_pendentes) u"
                                " where numero is not null on conflict do nothing"),
                 Params {{QStringLiteral("modelo"), kModelo}, {QStringLiteral("inicial"), inicial}});
}

// An empty key fails here as well, which `cancelar` uses to fall back to another row's key.
// `carrega` builds a file name from the key, so it asks this before it touches the folder.
bool chaveValida(const QString& chave)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{44}$"));
    return digitos.match(chave).hasMatch();
}

// Writes the pending authorisation of the manifest as its "AUTORIZADA" row, in one step: the row and the end of
// the pending record stand or fall together. False when none is pending.
bool gravaPendente(Connection& conn, int idMdfe)
{
    platform::db::Savepoint s(conn);
    const Params id {{QStringLiteral("id"), idMdfe}};
    // The row stays locked while it is moved. A second session that finishes the same
    // authorisation waits here, then finds no row and gets false instead of writing a second
    // AUTORIZADA row.
    const PgResult p = conn.exec(QStringLiteral("select numero from mdfe_autorizacoes_pendentes where id_mdfe = :id for update"),
                                 id, Repeat::Never);
    if (p.rows() == 0) {
        s.commit();
        return false;
    }
    // The copy is made inside the database from the pending row, so number, date, hour and user
    // are those kept at the authorisation, not those of a later retry.
    conn.execSql(QStringLiteral("insert into mdfe_envios (id_mdfe, numero, status, chave, data, hora, xml, id_usuario)"
                                " select id_mdfe, numero, :status, chave, data, hora, xml, id_usuario"
                                " from mdfe_autorizacoes_pendentes where id_mdfe = :id"),
                 Params {{QStringLiteral("status"), kAutorizada}, {QStringLiteral("id"), idMdfe}});
    conn.execSql(QStringLiteral("delete from mdfe_autorizacoes_pendentes where id_mdfe = :id"), id);
    s.commit();
    return true;
}

// How far below the counter saved manifests are still looked at.
constexpr int kJanelaRecuperacao = 50;

// The highest number given out (the counter's, or what the rows show before the counter exists).
int ultimoNumero(Connection& conn)
{
    const QVariant v = conn.selectValue(QStringLiteral("select ultimo from numeracao_documentos where modelo = :m and serie = 1"),
                                        Params {{QStringLiteral("m"), kModelo}});
    if (!v.isNull())
        return v.toInt();
    const QVariant usado = conn.selectValue(QStringLiteral(
        "select max(numero) from (select numero from mdfe_envios union all select numero from mdfe_autorizacoes_pendentes) u"));
    // Mirrors the start value of `criaContador` without creating anything: rows up to 80 and a
    // starting number of 200 give 200.
    return std::max(usado.isNull() ? 0 : usado.toInt(), numeroInicial(conn));
}

// Makes the comparison in `manifestoDoArquivo` independent of the order in which the keys were
// typed or written. Its query sorts the keys the same way inside `string_agg`.
QStringList chavesOrdenadas(QStringList chaves)
{
    chaves.sort();
    return chaves;
}

// The manifest still in preparation whose states and NF-e keys are those of the saved document; 0 when none or
// more than one fits.
int manifestoDoArquivo(Connection& conn, const TMDFe& m)
{
    QStringList chaves;
    for (const auto& mun : m.infDoc.infMunDescarga)
        for (const auto& n : mun.infNFe)
            chaves << n.chNFe;
    chaves = chavesOrdenadas(chaves);
    // Manifests with a row, a pending authorisation or a send of their own under way are left out,
    // since their outcome is already tied to a key. The inner join also drops manifests without
    // NF-e keys, so an empty list matches nothing.
    const PgResult r = conn.exec(
        QStringLiteral("select m.id_mdfe, string_agg(n.chave, ',' order by n.chave) from mdfe m join mdfe_nfe n on n.id_mdfe = m.id_mdfe"
                       " where coalesce(m.ufini, '') = :ini and coalesce(m.uffim, '') = :fim"
                       " and not exists (select 1 from mdfe_envios e where e.id_mdfe = m.id_mdfe)"
                       " and not exists (select 1 from mdfe_autorizacoes_pendentes p where p.id_mdfe = m.id_mdfe)"
                       " and not exists (select 1 from mdfe_transmissoes t where t.id_mdfe = m.id_mdfe and t.operacao = 'ENVIO')"
                       " group by m.id_mdfe order by m.id_mdfe"),
        Params {{QStringLiteral("ini"), m.Ide.UFIni}, {QStringLiteral("fim"), m.Ide.UFFim}}, Repeat::IfSafe);
    const QString procurada = chaves.join(QLatin1Char(','));
    int achado = 0;
    for (int i = 0; i < r.rows(); ++i) {
        // The whole joined list must be equal. A manifest with one key more or less than the saved
        // document is not a match.
        if (r.text(i, 1) != procurada)
            continue;
        // A second fit makes the choice a guess, and the authorisation could land on the wrong
        // manifest. The answer is 0, and `recuperaDosArquivos` reports the file instead.
        if (achado)
            return 0;
        achado = r.text(i, 0).toInt();
    }
    return achado;
}

// Authorisations whose pending record never reached the database (the connection fell right after the
// authority's answer) live only in the manifest folder: a saved manifest of the company with its protocol
// (status 100), among the latest numbers and known to no row. Its number is spent at the authority, so the
// counter always passes it; its row is written when exactly one manifest in preparation has its states and keys.
QStringList recuperaDosArquivos(Connection& conn, const QString& pastaMdfe, int idUsuario)
{
    // Collects one text per authorised file whose row could not be written. A folder that is not
    // configured or does not exist is no failure and gives an empty list.
    QStringList falhas;
    if (pastaMdfe.trimmed().isEmpty())
        return falhas;
    QString pasta = pastaMdfe;
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir dir(pasta);
    if (!dir.exists())
        return falhas;
    const QString cnpj = platform::digitsOf(conn.selectValue(QStringLiteral("select cnpj from empresa limit 1")).toString());
    // Read once before the loop, so numbers passed along the way do not narrow the window for
    // later files. With 120 here, files numbered 71 and up are looked at, and 70 is already
    // outside.
    const int ultimo = ultimoNumero(conn);
    static const QRegularExpression nome(QStringLiteral("^([0-9]{44})-mdfe\\.xml$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& arquivo : dir.entryList({QStringLiteral("*-mdfe.xml")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch c = nome.match(arquivo);
        if (!c.hasMatch())
            continue;
        // The key is read by position: 14 characters of CNPJ from 6, the model at 20, the series
        // at 22 and nine digits of number from 25. "000000123" there gives 123, and nine digits
        // still fit an int.
        const QString chave = c.captured(1);
        const int numero = chave.mid(25, 9).toInt();
        // Only the latest numbers: a lost authorisation is among them, and one whose row could not be written yet
        // stays in view (its number already passed) for the calls that follow.
        if (chave.mid(6, 14) != cnpj || chave.mid(20, 2) != kModelo || chave.mid(22, 3) != QLatin1String("001")
            || numero <= ultimo - kJanelaRecuperacao)
            continue;
        // A key found in either table is already settled. A pending one is completed by
        // `gravaPendente`, so taking it from the file too would write it twice.
        const Params pc {{QStringLiteral("c"), chave}};
        if (!conn.selectValue(QStringLiteral("select 1 from mdfe_envios where chave = :c union all"
                                             " select 1 from mdfe_autorizacoes_pendentes where chave = :c limit 1"), pc)
                 .isNull())
            continue;
        // A fresh document for each file, so nothing read from one can remain in the next. A file
        // that cannot be loaded or parsed is passed over without an entry in `falhas`.
        TMDFe m;
        TMDFeXmlReader leitor(&m);
        try {
            if (!leitor.CarregarArquivo(dir.filePath(arquivo)) || !leitor.LerXml())
                continue;
        } catch (const std::exception&) {
            continue;
        }
        // A refused or never answered send leaves its file without a protocol.
        if (m.procMDFe.cStat != 100 || m.procMDFe.nProt.isEmpty() || RemoverPrefixoChaveAcesso(m.infMDFe.Id) != chave)
            continue;
        {
            // The number first, on its own: spent whatever becomes of the row.
            platform::db::Savepoint contador(conn);
            // The counter must exist before the update below, which would otherwise touch no row
            // and leave the number free to be given out again.
            criaContador(conn, numeroInicial(conn));
            // `greatest` lets the counter only rise: with 120 stored, a file numbered 123 moves it
            // to 123 and a file numbered 95 leaves it at 120.
            conn.execSql(QStringLiteral("update numeracao_documentos set ultimo = greatest(ultimo, :n) where modelo = :m and serie = 1"),
                         Params {{QStringLiteral("n"), numero}, {QStringLiteral("m"), kModelo}});
            contador.commit();
        }
        try {
            platform::db::Savepoint s(conn);
            // The send's own record names its manifest; only a file from before it is matched by its content.
            const QVariant doJornal = conn.selectValue(
                QStringLiteral("select id_mdfe from mdfe_transmissoes where chave = :c and operacao = :o"),
                Params {{QStringLiteral("c"), chave}, {QStringLiteral("o"), kOperacaoEnvio}});
            // 0 from the content match means none or several candidates. The record of the send is
            // preferred because it holds the manifest's id next to the key, with no comparison
            // needed.
            const int idMdfe = doJornal.isNull() ? manifestoDoArquivo(conn, m) : doJornal.toInt();
            if (!idMdfe) {
                // Reported rather than dropped, because the manifest is valid at the authority. No
                // row is written for its key, so the file comes up again in later calls while its
                // number stays within the window.
                falhas << QStringLiteral("MDF-e %1 autorizado (protocolo %2) sem manifesto correspondente: confira o arquivo %3")
                              .arg(numero)
                              .arg(m.procMDFe.nProt, dir.filePath(arquivo));
                continue;
            }
            // The row carries the moment the authority received the manifest. The present time
            // stands in only when the protocol has no valid date.
            const QDateTime quando = m.procMDFe.dhRecbto.isValid() ? m.procMDFe.dhRecbto : QDateTime::currentDateTime();
            // The XML stored is the text read from the file, protocol included, so `carrega` can
            // later work from the database if the file is gone. A user id of 0 or below is stored
            // as null.
            conn.execSql(QStringLiteral("insert into mdfe_envios (id_mdfe, numero, status, chave, data, hora, xml, id_usuario)"
                                        " values (:id, :numero, :status, :chave, :data, :hora, :xml, :usuario)"),
                         Params {{QStringLiteral("id"), idMdfe},
                                 {QStringLiteral("numero"), numero},
                                 {QStringLiteral("status"), kAutorizada},
                                 {QStringLiteral("chave"), chave},
                                 {QStringLiteral("data"), quando.date()},
                                 {QStringLiteral("hora"), quando.time()},
                                 {QStringLiteral("xml"), leitor.Arquivo},
                                 {QStringLiteral("usuario"), idUsuario > 0 ? QVariant(idUsuario) : QVariant()}});
            // Removed in the same step as the insert: a manifest that has its authorised row must
            // not also count as a send without an outcome.
            conn.execSql(QStringLiteral("delete from mdfe_transmissoes where id_mdfe = :id and operacao = :o"),
                         Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("o"), kOperacaoEnvio}});
            s.commit();
        } catch (const std::exception& e) {
            // Only the row is missing at this point, since the number was passed in a step of its
            // own. The loop goes on with the remaining files.
            falhas << QStringLiteral("MDF-e %1 autorizado, registro do envio não gravado: %2").arg(numero).arg(QString::fromUtf8(e.what()));
        }
    }
    return falhas;
}

} // namespace

// Finishes what earlier sessions left behind: first the pending records, then the saved files.
// Failures come back as texts instead of exceptions, and an empty list means nothing failed.
QStringList retomaAutorizacoesPendentes(Connection& conn, const QString& pastaMdfe, int idUsuario)
{
    // The ids are gathered first because `gravaPendente` deletes from the table being listed.
    QList<int> ids;
    const PgResult r = conn.exec(QStringLiteral("select id_mdfe from mdfe_autorizacoes_pendentes order by id_mdfe"), {},
                                 Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        ids << r.text(i, 0).toInt();
    QStringList falhas;
    for (const int id : ids) {
        // Caught for each manifest on its own, so one that cannot be written does not hold back
        // those after it. Its pending record stays for another call.
        try {
            (void)gravaPendente(conn, id);
        } catch (const std::exception& e) {
            falhas << QString::fromUtf8(e.what());
        }
    }
    // Catches what fails outside the handling of a single file, such as reading the counter or the
    // company. The texts gathered from the pending records are still returned.
    try {
        falhas << recuperaDosArquivos(conn, pastaMdfe, idUsuario);
    } catch (const std::exception& e) {
        falhas << QString::fromUtf8(e.what());
    }
    return falhas;
}

// An empty result means accepted. The length is taken after trimming, as `cancelar` sends the
// trimmed text, so blanks at the ends cannot make up the minimum.
QString motivoJustificativa(const QString& justificativa)
{
    const int n = int(justificativa.trimmed().size());
    if (n < kJustificativaMin || n > kJustificativaMax)
        return QStringLiteral("A justificativa deve ter de %1 a %2 caracteres").arg(kJustificativaMin).arg(kJustificativaMax);
    return {};
}

// Tells the number that would come next without reserving it. While no counter exists it computes
// what `criaContador` would store, plus one: rows up to 118 and a starting number of 100 give 119,
// and nothing at all gives 1. Another station may take that number first, so a send uses
// `reservaNumeroMdfe`.
int proximo_numero_mdfe(Connection& conn)
{
    const int inicial = numeroInicial(conn);
    const QVariant v = conn.selectValue(QStringLiteral("select ultimo from numeracao_documentos where modelo = :m and serie = 1"),
                                        Params {{QStringLiteral("m"), kModelo}});
    if (v.isNull()) {
        const QVariant usado = conn.selectValue(QStringLiteral(
            "select max(numero) from (select numero from mdfe_envios union all select numero from mdfe_autorizacoes_pendentes) u"));
        return std::max(usado.isNull() ? 0 : usado.toInt(), inicial) + 1;
    }
    return proximoNumero(conn, kModelo, 1, inicial);
}

// The counter is created before the reservation, so numbers already used by older rows are
// respected from the first call. `enviar` calls this inside its transaction, so a document that
// fails its checks gives the number back when that transaction is dropped.
int reservaNumeroMdfe(Connection& conn)
{
    const int inicial = numeroInicial(conn);
    criaContador(conn, inicial);
    return reservaNumero(conn, kModelo, 1, inicial);
}

// The station name is written into `mdfe_transmissoes` and shown to whoever finds the manifest
// busy, hence the host name when none is given.
EmissaoMdfe::EmissaoMdfe(Connection& conn, TZUDaMDFe& componente, int idUsuario, const QString& estacao)
    : m_conn(conn), m_mdfe(componente), m_idUsuario(idUsuario),
      m_estacao(estacao.isEmpty() ? QSysInfo::machineHostName() : estacao)
{
}

// False means a pending authorisation of this manifest exists but could not be written, or the
// database could not tell. True covers both "written now" and "none pending". `enviar` must treat
// false as already authorised; the other operations ignore the result and decide from the rows.
bool EmissaoMdfe::retoma(int idMdfe)
{
    try {
        (void)recuperaDosArquivos(m_conn, m_mdfe.Configuracoes().Arquivos().PathMDFe, m_idUsuario);
    } catch (const std::exception&) {
        // an unreadable folder leaves the files for the next call; the counter below still holds
    }
    // Runs even when the folder search above failed, because the pending record needs nothing but
    // the database.
    try {
        (void)gravaPendente(m_conn, idMdfe);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Asks whether any row of the manifest has the status, not what the latest one is. Closed
// manifests have two rows, so callers combine several calls to learn the real state.
bool EmissaoMdfe::temStatus(int idMdfe, const QString& status)
{
    return !m_conn
                .selectValue(QStringLiteral("select 1 from mdfe_envios where id_mdfe = :id and status = :status limit 1"),
                             Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("status"), status}})
                .isNull();
}

bool EmissaoMdfe::temEnvio(int idMdfe)
{
    return !m_conn.selectValue(QStringLiteral("select 1 from mdfe_envios where id_mdfe = :id limit 1"),
                               Params {{QStringLiteral("id"), idMdfe}})
                .isNull();
}

// Both ids must match, so a row id that belongs to another manifest yields an empty text. `chave`
// is then left untouched, which is why callers pass in an empty string and test it afterwards.
QString EmissaoMdfe::statusDoEnvio(int idEnvio, int idMdfe, QString* chave)
{
    const PgResult r = m_conn.exec(QStringLiteral("select status, chave from mdfe_envios where id_mdfe_envio = :e and id_mdfe = :id"),
                                   Params {{QStringLiteral("e"), idEnvio}, {QStringLiteral("id"), idMdfe}}, Repeat::IfSafe);
    if (r.rows() == 0)
        return {};
    if (chave)
        *chave = r.text(0, 1);
    return r.text(0, 0);
}

// Takes the oldest row when several share the status, and gives an empty text when there is none.
QString EmissaoMdfe::chaveDoStatus(int idMdfe, const QString& status)
{
    return m_conn
        .selectValue(QStringLiteral("select chave from mdfe_envios where id_mdfe = :id and status = :status"
                                    " order by id_mdfe_envio limit 1"),
                     Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("status"), status}})
        .toString();
}

// Leaves the manifest of this key as `Items(0)`, which the callers then use without checking, or
// throws. The saved file is tried first and the XML in the database second.
void EmissaoMdfe::carrega(const QString& chave)
{
    if (!chaveValida(chave))
        throw EZUDaMDFeException(QStringLiteral("Chave do MDF-e inválida: ") + chave);
    // Without this an earlier manifest would stay at index 0 and the event or print would concern
    // the wrong one.
    m_mdfe.Manifestos().Clear();
    // The configured folder may end in either kind of slash or in none. An empty folder stays
    // empty, so the name is then looked up relative to the working directory.
    QString pasta = m_mdfe.Configuracoes().Arquivos().PathMDFe;
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    const QString arquivo = pasta + chave + QStringLiteral("-mdfe.xml");
    // A file that exists but does not load is no error yet; the database copy is tried next.
    if (QFile::exists(arquivo) && m_mdfe.Manifestos().LoadFromFile(arquivo))
        return;
    // FINALIZADA rows repeat the key of the manifest they close, so they are left out and the row
    // of the send itself is read.
    const QString xml = m_conn
                            .selectValue(QStringLiteral("select xml from mdfe_envios where chave = :c and status <> :f"
                                                        " order by id_mdfe_envio limit 1"),
                                         Params {{QStringLiteral("c"), chave}, {QStringLiteral("f"), kFinalizada}})
                            .toString();
    if (xml.isEmpty() || !m_mdfe.Manifestos().LoadFromString(xml))
        throw EZUDaMDFeException(QStringLiteral("Arquivo do MDF-e não encontrado: ") + arquivo);
}

// Without a report attached to the component nothing is printed and nothing fails, so the recorded
// authorisation is unaffected.
void EmissaoMdfe::imprimeCarregado()
{
    if (m_mdfe.DAMDFE())
        m_mdfe.Manifestos().Imprimir();
}

// Expects a new, empty `m`: municipalities, drivers and route states are appended, so a second
// call on the same document would double them. It throws when the company or the manifest is
// missing, before `enviar` commits, so the reserved number is not kept.
void EmissaoMdfe::preenche(int idMdfe, int numero, TMDFe& m)
{
    const Params id {{QStringLiteral("id"), idMdfe}};
    const PgResult e = m_conn.exec(
        QStringLiteral("select cnpj, inscest, razaosocial, fantasia, endereco, numero, bairro, id_municipio_ibge, cidade,"
                       " cep, uf, id_uf_ibge from empresa limit 1"),
        {}, Repeat::IfSafe);
    if (e.rows() == 0)
        throw EZUDaMDFeException(QStringLiteral("Empresa não cadastrada"));
    // The cells are read by position further down: 0 and 1 are the states, 2 to 9 the vehicle, 10
    // and 11 the driver. A new column belongs at the end. The left joins keep the row without
    // vehicle or driver, a case `confereEnvio` refuses beforehand.
    const PgResult c = m_conn.exec(
        QStringLiteral("select m.ufini, m.uffim, v.placa, v.renavan, v.uf, v.tara, v.capkg, v.capm3, v.tprod, v.tpcar,"
                       " d.nome, d.cpf from mdfe m left join mdfe_veiculos v on v.id_mdfe_veiculo = m.id_mdfe_veiculo"
                       " left join mdfe_condutores d on d.id_mdfe_condutor = m.id_mdfe_condutor where m.id_mdfe = :id"),
        id, Repeat::IfSafe);
    if (c.rows() == 0)
        throw EZUDaMDFeException(QStringLiteral("Manifesto não encontrado"));

    TIde& i = m.Ide;
    // The state code of the company's own state, never a fixed one.
    i.cUF = e.text(0, 11).toInt();
    i.tpAmb = m_mdfe.Configuracoes().WebServices().Ambiente;
    i.tpEmit = TTpEmitenteMDFe::teTranspCargaPropria;
    i.modelo = kModelo;
    i.serie = 1;
    i.nMDF = numero;
    // A random code that the rules accept (never equal to the number).
    do {
        // The upper bound is exclusive, so the draw runs from 1 to 99999999 and has at most eight
        // digits. It is repeated until `CodigoNumericoValido` accepts the value together with the
        // number.
        i.cMDF = int(QRandomGenerator::global()->bounded(1, 100000000));
    } while (!CodigoNumericoValido(i.cMDF, i.nMDF, 8));
    i.modal = TModalMDFe::moRodoviario;
    i.dhEmi = QDateTime::currentDateTime();
    i.tpEmis = TZUDaTipoEmissao::teNormal;
    i.procEmi = TZUDaProcessoEmissao::peAplicativoContribuinte;
    i.verProc = QStringLiteral("1.0");
    i.UFIni = c.text(0, 0);
    i.UFFim = c.text(0, 1);

    m.emit.CNPJCPF = e.text(0, 0);
    m.emit.IE = e.text(0, 1);
    m.emit.xNome = e.text(0, 2);
    m.emit.xFant = e.text(0, 3);
    m.emit.enderEmit.xLgr = e.text(0, 4);
    m.emit.enderEmit.nro = e.text(0, 5);
    m.emit.enderEmit.xBairro = e.text(0, 6);
    m.emit.enderEmit.cMun = e.text(0, 7).toInt();
    m.emit.enderEmit.xMun = e.text(0, 8);
    // `toInt` needs bare digits: "80010000" gives 80010000, while a text with a dash gives 0.
    m.emit.enderEmit.CEP = e.text(0, 9).toInt();
    m.emit.enderEmit.UF = e.text(0, 10);

    TveicTracao& v = m.rodo.veicTracao;
    v.cInt = QStringLiteral("001");
    // Normalised the same way as in `confereEnvio`, so the plate that was checked is the plate
    // that is sent.
    v.placa = normalizaPlaca(c.text(0, 2));
    v.RENAVAM = c.text(0, 3);
    v.UF = c.text(0, 4);
    // the manifest takes whole kilograms and cubic metres: rounded, not cut
    const auto inteiro = [&c](int col) { return int(cellDecimal(c, 0, col).round(0, platform::RoundingMode::HalfUp).toInt64()); };
    // A stored 7500.5 goes out as 7501 and 7500.4 as 7500.
    v.tara = inteiro(5);
    v.capKG = inteiro(6);
    v.capM3 = inteiro(7);
    // The place in this list is the enum's value: "03" is found at 3. A code that is not listed
    // gives -1, which `max` lifts to 0.
    static const QStringList rodados {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                      QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06")};
    v.tpRod = TTipoRodado(std::max<qsizetype>(0, rodados.indexOf(c.text(0, 8))));
    // The same list serves here although body types end at "05". A stored "06" is found at 6,
    // fails the range check and becomes 0, as an unknown code does.
    const qsizetype carroceria = rodados.indexOf(c.text(0, 9));
    v.tpCar = TTipoCarroceria(carroceria >= 0 && carroceria <= 5 ? carroceria : 0);
    TcondutorCollectionItem& cond = v.condutor.New();
    cond.xNome = c.text(0, 10);
    cond.CPF = c.text(0, 11);

    // The cargo is declared as loaded in the company's own municipality, the one also used for the
    // issuer's address.
    TinfMunCarregaCollectionItem& carrega = i.infMunCarrega.New();
    carrega.cMunCarrega = e.text(0, 7).toInt();
    carrega.xMunCarrega = e.text(0, 8);

    // One unloading municipality per code, in the order the keys came; each key counted once in the totals.
    const PgResult k = m_conn.exec(QStringLiteral("select chave, coalesce(cod_mun_ibge, 0), coalesce(municipio, ''),"
                                                  " qcarga, vcarga from mdfe_nfe where id_mdfe = :id order by id_mdfe_nfe"),
                                   id, Repeat::IfSafe);
    // Maps a municipality code to its place in `infMunDescarga`. Keys for A, B, A make two
    // entries, at 0 and 1, and the third key joins the one at 0. Rows without a code share the
    // entry of code 0.
    QHash<int, int> posicao;
    Decimal vCarga, qCarga;
    for (int r = 0; r < k.rows(); ++r) {
        const int cMun = k.text(r, 1).toInt();
        if (!posicao.contains(cMun)) {
            // `Count()` is taken before `New()` adds the entry, which makes it the index of that
            // new entry. Swapping the two lines would point one place too far.
            posicao.insert(cMun, m.infDoc.infMunDescarga.Count());
            TinfMunDescargaCollectionItem& d = m.infDoc.infMunDescarga.New();
            d.cMunDescarga = cMun;
            d.xMunDescarga = k.text(r, 2);
        }
        TinfNFeCollectionItem& n = m.infDoc.infMunDescarga.Items(posicao.value(cMun)).AdicionarNFe(k.text(r, 0));
        // Every NF-e names the tractor by its plate as the transport unit, so `v.placa` must be
        // filled before this loop.
        TinfUnidTranspCollectionItem& u = n.infUnidTransp.New();
        u.tpUnidTransp = TUnidTransp::utRodoTracao;
        u.idUnidTransp = v.placa;
        qCarga = qCarga + cellDecimal(k, r, 3);
        vCarga = vCarga + cellDecimal(k, r, 4);
    }
    const PgResult p = m_conn.exec(QStringLiteral("select uf from mdfe_percurso where id_mdfe = :id order by id_mdfe_percurso"),
                                   id, Repeat::IfSafe);
    // The route states keep the order in which they were entered, since the query sorts by the row
    // id.
    for (int r = 0; r < p.rows(); ++r)
        i.infPercurso.New().UFPer = p.text(r, 0);
    m.tot.qNFe = k.rows();
    m.tot.vCarga = vCarga;
    m.tot.cUnid = TUnidMed::uKG;
    m.tot.qCarga = qCarga;
}

// ---- what is under way at the authority

// One operation at the authority per manifest: the session that holds this lock is sending it or one of its events
// and has not recorded the outcome yet. A session that ends (a station that stops) lets go of it.
struct EmissaoMdfe::Jornal {
    // True when `toma` found a record of this same operation: an earlier try was committed and its
    // outcome never written. The caller must then ask the authority before sending. Events are
    // recorded without number and XML, so for them those two stay 0 and empty.
    bool existe = false;
    int numero = 0;
    QString chave;
    QString xml;
};

// Holds a lock of the database session, not of a transaction, so it outlives the commit made
// before the network exchange and covers the wait for the answer. The callers declare it outside
// their transaction block and let the destructor release it on every way out. Being tied to the
// session, it keeps out other connections, not a second holder on the same one.
class EmissaoMdfe::Posse {
public:
    Posse(Connection& conn, int idMdfe) : m_conn(conn), m_id(idMdfe) {}
    ~Posse()
    {
        // Releases only what this object took. A refused attempt must not unlock anything.
        if (!m_tomada)
            return;
        try {
            (void)m_conn.selectValue(QStringLiteral("select pg_advisory_unlock(hashtext('mdfe.transmissao'), :id)"),
                                     Params {{QStringLiteral("id"), m_id}});
        } catch (const std::exception&) {
            // the connection is gone, and the lock with it
        }
    }
    // A copy would release the same lock a second time, so copying is ruled out.
    Posse(const Posse&) = delete;
    Posse& operator=(const Posse&) = delete;
    bool toma()
    {
        // The "try" form answers at once instead of waiting, so a busy manifest leads to a message
        // naming the other station. The lock is the pair of a fixed name and the manifest's id, so
        // different manifests do not block each other.
        m_tomada = m_conn
                       .selectValue(QStringLiteral("select pg_try_advisory_lock(hashtext('mdfe.transmissao'), :id)"),
                                    Params {{QStringLiteral("id"), m_id}})
                       .toBool();
        return m_tomada;
    }

private:
    Connection& m_conn;
    int m_id;
    bool m_tomada = false;
};

namespace {

// The same number, turned into text, is the `operacao` under which the event's record is stored.
// Insert, lookup and delete must all go through it.
int codigoEvento(TZUDaTipoEvento tipo)
{
    return TipoEventoToCodigo(tipo).toInt();
}

// A reply that carries the status of the first event; 0 when none came.
int statusDoEvento(TZUDaMDFe& mdfe)
{
    // Looking at the first entry is enough because each send here carries a single event.
    // `EnvEvento` must be cleared before sending, or an earlier reply would be read.
    const auto& ret = mdfe.WebServices().EnvEvento.EventoRetorno().retEvento;
    return ret.isEmpty() ? 0 : ret.first().cStat;
}

bool registrado(int cStat)
{
    return cStat == 135 || cStat == 136;
}

// The authority's answer that registered the event on this key: the event's own reply, else one the last
// consultation listed. Without one the database keeps the manifest as it is.
shell::RespostaEvento respostaDoEvento(TZUDaMDFe& mdfe, TZUDaTipoEvento tipo, const QString& chave)
{
    // An entry counts when its type fits, its status is a registered one and its key is this
    // manifest's. A reply that leaves the key blank is accepted too.
    const auto procura = [&](const TRetEventoMDFe& ev) -> std::optional<shell::RespostaEvento> {
        for (const TRetInfEvento& r : ev.retEvento) {
            if (r.tpEvento != tipo || !registrado(r.cStat) || (!r.chMDFe.trimmed().isEmpty() && r.chMDFe.trimmed() != chave))
                continue;
            // The event's own XML is preferred, then that of the enclosing reply, and the raw
            // return text last, so the stored proof is the most specific one available.
            const QString xml = !r.XML.isEmpty() ? r.XML : !ev.XML.isEmpty() ? ev.XML : ev.XmlRetorno;
            return shell::RespostaEvento {chave, r.nProt, QString::number(r.cStat), xml};
        }
        return std::nullopt;
    };
    if (auto r = procura(mdfe.WebServices().EnvEvento.EventoRetorno()))
        return *r;
    for (const TRetEventoMDFe& ev : std::as_const(mdfe.WebServices().Consulta.procEventoMDFe))
        if (auto r = procura(ev))
            return *r;
    return {chave, {}, {}, {}};
}

// The events of that type the last consultation listed as registered.
bool eventoNaConsulta(TZUDaMDFe& mdfe, TZUDaTipoEvento tipo)
{
    // Reads what the last consultation left in the component, so `consultaCarregado` must have run
    // for the same manifest just before.
    for (const TRetEventoMDFe& ev : std::as_const(mdfe.WebServices().Consulta.procEventoMDFe))
        for (const TRetInfEvento& r : ev.retEvento)
            if (r.tpEvento == tipo && registrado(r.cStat))
                return true;
    return false;
}

// The fields a schema refusal names, as the user knows them.
QString campoDoLeiaute(const QString& tag)
{
    // A tag without an entry is returned as it is, so the user still sees some name. "xNome" stays
    // a plain "nome" because the issuer and the driver both carry that tag.
    static const QHash<QString, QString> nomes {
        {QStringLiteral("placa"), QStringLiteral("placa do veículo")},
        {QStringLiteral("RENAVAM"), QStringLiteral("Renavan do veículo")},
        {QStringLiteral("tara"), QStringLiteral("tara do veículo")},
        {QStringLiteral("capKG"), QStringLiteral("capacidade em kg do veículo")},
        {QStringLiteral("capM3"), QStringLiteral("capacidade em m³ do veículo")},
        {QStringLiteral("CPF"), QStringLiteral("CPF do condutor")},
        {QStringLiteral("xNome"), QStringLiteral("nome")},
        {QStringLiteral("chNFe"), QStringLiteral("chave da NFe")},
        {QStringLiteral("cMunDescarga"), QStringLiteral("município de descarga")},
        {QStringLiteral("xMunDescarga"), QStringLiteral("município de descarga")},
        {QStringLiteral("UFIni"), QStringLiteral("UF Ini")},
        {QStringLiteral("UFFim"), QStringLiteral("UF Fim")},
        {QStringLiteral("UFPer"), QStringLiteral("UF do percurso")},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ da empresa")},
        {QStringLiteral("IE"), QStringLiteral("inscrição estadual da empresa")},
        {QStringLiteral("CEP"), QStringLiteral("CEP da empresa")},
        {QStringLiteral("cMun"), QStringLiteral("município da empresa")},
        {QStringLiteral("cMunCarrega"), QStringLiteral("município de carregamento")},
    };
    return nomes.value(tag, tag);
}

// A document the layout's schemas refuse, said by the fields they name: the schema's own text stays in the log.
QString textoValidacao(const TManifesto& m)
{
    // Takes the tag with or without a namespace in braces: both "Element '{ns}placa'" and "Element
    // 'placa'" capture "placa", shown as "placa do veículo".
    static const QRegularExpression elemento(QStringLiteral("Element '(?:\\{[^}]*\\})?([A-Za-z0-9_]+)'"));
    QStringList campos;
    for (auto it = elemento.globalMatch(m.ErroValidacaoCompleto); it.hasNext();) {
        const QString c = campoDoLeiaute(it.next().captured(1));
        // Compared after translation, so two tags with one name, such as `cMunDescarga` and
        // `xMunDescarga`, are mentioned once.
        if (!campos.contains(c))
            campos << c;
    }
    if (campos.isEmpty())
        return QStringLiteral("O MDF-e não passou na validação do leiaute da SEFAZ; confira os dados do manifesto, do veículo e"
                              " do condutor");
    return QStringLiteral("O MDF-e não passou na validação do leiaute da SEFAZ: confira %1").arg(campos.join(QStringLiteral(", ")));
}

} // namespace

// Takes the manifest for one operation and loads the record of an earlier try. An empty result
// means it is held; otherwise the text tells why not. It must run inside the caller's transaction,
// as the row lock, the reading of the record and what the caller adds belong together.
QString EmissaoMdfe::toma(int idMdfe, const QString& operacao, Posse& posse, Jornal& j)
{
    const Params id {{QStringLiteral("id"), idMdfe}};
    // The row lock makes stations come one at a time. One that waited here goes on after the
    // other's commit, so it already sees the record from which the message below names the
    // station.
    if (m_conn.exec(QStringLiteral("select 1 from mdfe where id_mdfe = :id for update"), id, Repeat::Never).rows() == 0)
        return QStringLiteral("Manifesto não encontrado");
    if (!posse.toma()) {
        const PgResult q = m_conn.exec(
            QStringLiteral("select coalesce(t.estacao, ''), coalesce(u.nome, ''), to_char(t.inicio, 'DD/MM/YYYY HH24:MI:SS')"
                           " from mdfe_transmissoes t left join usuarios u on u.idusuario = t.id_usuario"
                           " where t.id_mdfe = :id order by t.inicio desc limit 1"),
            id, Repeat::Never);
        // The lock can be held while no record is visible, so a general text covers that case.
        if (q.rows() == 0)
            return QStringLiteral("MDF-e em uso em outra estação; aguarde a resposta da SEFAZ e tente de novo");
        return QStringLiteral("MDF-e em transmissão na estação %1 por %2 desde %3; aguarde a resposta da SEFAZ")
            .arg(q.text(0, 0), q.text(0, 1), q.text(0, 2));
    }
    const PgResult r = m_conn.exec(QStringLiteral("select coalesce(numero, 0), chave, coalesce(xml, '') from mdfe_transmissoes"
                                                  " where id_mdfe = :id and operacao = :o"),
                                   Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("o"), operacao}}, Repeat::Never);
    j.existe = r.rows() > 0;
    if (j.existe) {
        j.numero = r.text(0, 0).toInt();
        j.chave = r.text(0, 1);
        j.xml = r.text(0, 2);
        // The record passes to the station that retries, with a new start time, so the message
        // shown to others names the one now at work. Number, key and XML stay as they were.
        m_conn.execSql(QStringLiteral("update mdfe_transmissoes set estacao = :e, id_usuario = :u, inicio = current_timestamp"
                                      " where id_mdfe = :id and operacao = :o"),
                       Params {{QStringLiteral("e"), m_estacao},
                               {QStringLiteral("u"), m_idUsuario},
                               {QStringLiteral("id"), idMdfe},
                               {QStringLiteral("o"), operacao}});
    }
    return {};
}

// Checks what can be known without the authority, before a number is reserved, and stops at the
// first problem. An empty result lets the send go on.
QString EmissaoMdfe::confereEnvio(int idMdfe)
{
    const Params id {{QStringLiteral("id"), idMdfe}};
    const PgResult k = m_conn.exec(QStringLiteral("select chave from mdfe_nfe where id_mdfe = :id order by id_mdfe_nfe"), id,
                                   Repeat::IfSafe);
    for (int i = 0; i < k.rows(); ++i)
        if (recusaChaveNFe(k.text(i, 0).trimmed()))
            return QStringLiteral("Chave da NFe inválida no manifesto: %1").arg(k.text(i, 0));
    const PgResult c = m_conn.exec(QStringLiteral("select v.placa, d.cpf from mdfe m"
                                                  " left join mdfe_veiculos v on v.id_mdfe_veiculo = m.id_mdfe_veiculo"
                                                  " left join mdfe_condutores d on d.id_mdfe_condutor = m.id_mdfe_condutor"
                                                  " where m.id_mdfe = :id"),
                                   id, Repeat::IfSafe);
    if (c.rows() == 0)
        return QStringLiteral("Manifesto não encontrado");
    // A null plate here means that the left join brought no vehicle or that its plate is empty;
    // either way the manifest has no usable vehicle.
    if (c.isNull(0, 0))
        return QStringLiteral("Selecione o veículo do MDF-e");
    // The normalised form is tested, so "abc-1d23" in the register passes as ABC1D23. The message
    // shows the plate as stored, which is how the user will find it.
    if (!placaValida(normalizaPlaca(c.text(0, 0))))
        return QStringLiteral("Placa do veículo %1 inválida no cadastro de veículos: use 7 letras e números, como ABC1234 ou"
                              " ABC1D23")
            .arg(c.text(0, 0));
    if (c.isNull(0, 1))
        return QStringLiteral("Selecione o condutor do MDF-e");
    // `ValidarCPF` answers with the text of the problem, so an empty text is the good case.
    if (!ValidarCPF(c.text(0, 1).trimmed()).isEmpty())
        return QStringLiteral("CPF do condutor inválido no cadastro de condutores");
    return {};
}

// Asks about the manifest at `Items(0)` and returns the authority's status. 0 means no usable
// answer, with the reason in `falha`. Callers must read 0 as "unknown" and not as "not there", or
// a manifest could be sent twice.
int EmissaoMdfe::consultaCarregado(QString& falha)
{
    try {
        m_mdfe.Consultar({}, false);
    } catch (const std::exception& e) {
        falha = QString::fromUtf8(e.what());
        return 0;
    }
    const int c = m_mdfe.WebServices().Consulta.cStat;
    // A call can end without an exception and still bring no status; the service's own message
    // then explains it.
    if (c == 0)
        falha = m_mdfe.WebServices().Consulta.Msg();
    return c;
}

// Needs the authorised document at `Items(0)`, as number, key and XML are taken from it. It works
// in two steps: the pending record, then the final row. When the second fails the first remains,
// and `retoma` writes the row later.
Resposta EmissaoMdfe::registraAutorizacao(int idMdfe, const QString& texto)
{
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    // Kept with the number it spends before the row is written, in one step with the end of the send's record, so
    // no later failure frees either. When even this cannot be kept, the send's record stays and the next call asks
    // the authority again (and the saved file with its protocol is found at start-up).
    try {
        platform::db::Transaction t(m_conn);
        m_conn.execSql(QStringLiteral("insert into mdfe_autorizacoes_pendentes (id_mdfe, numero, chave, xml, id_usuario, data, hora)"
                                      " values (:id, :numero, :chave, :xml, :usuario, current_date, localtime(0))"),
                       Params {{QStringLiteral("id"), idMdfe},
                               {QStringLiteral("numero"), man.MDFe.Ide.nMDF},
                               {QStringLiteral("chave"), man.NumID()},
                               {QStringLiteral("xml"), man.XMLOriginal()},
                               {QStringLiteral("usuario"), m_idUsuario}});
        m_conn.execSql(QStringLiteral("delete from mdfe_transmissoes where id_mdfe = :id and operacao = :o"),
                       Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("o"), kOperacaoEnvio}});
        t.commit();
    } catch (const std::exception& e) {
        return mensagem(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou e será refeito: ") + QString::fromUtf8(e.what()));
    }
    // Outside the transaction above on purpose: a failure here must not undo the pending record
    // already committed.
    try {
        (void)gravaPendente(m_conn, idMdfe);
    } catch (const std::exception& e) {
        return mensagem(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou e será refeito: ") + QString::fromUtf8(e.what()));
    }
    // Printed last, so paper comes out only for a manifest that has its row.
    imprimeCarregado();
    return feito(texto);
}

// Takes over a manifest the authority already holds. The authorisation is recorded first because
// `registraEvento` hands over the authority's answer, and marks a cancellation, only on an
// AUTORIZADA row.
Resposta EmissaoMdfe::adota(int idMdfe, int situacao)
{
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    const QString chave = man.NumID();
    const QString texto = QStringLiteral("O MDF-e nº %1 já constava na SEFAZ (%2 - %3); a situação foi registrada")
                              .arg(man.MDFe.Ide.nMDF)
                              .arg(situacao)
                              .arg(m_mdfe.WebServices().Consulta.XMotivo);
    Resposta r = registraAutorizacao(idMdfe, texto);
    // Without that row a closing or cancellation has nothing to act on, so the failure is returned
    // as it is.
    if (!r.feito)
        return r;
    // Closed or cancelled there since: the rows follow what the authority holds.
    if (situacao == 132)
        registraEvento(idMdfe, TZUDaTipoEvento::teEncerramento, chave);
    else if (TZUDaMDFe::cStatCancelado(situacao))
        registraEvento(idMdfe, TZUDaTipoEvento::teCancelamento, chave);
    return r;
}

// Handles a number the authority holds under a different key. It tries to name that key for the
// user, then drops this send's record so that the next `enviar` finds none and reserves a fresh
// number.
Resposta EmissaoMdfe::numeroEmOutraChave(int idMdfe, const QString& motivo)
{
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    const QString nossa = man.NumID();
    static const QRegularExpression chaveNoMotivo(QStringLiteral("chMDFe:\\s*([0-9]{44})"));
    // Gives an empty text when the reply names no key, which leads to the search below.
    QString outra = chaveNoMotivo.match(motivo).captured(1);
    if (outra.isEmpty()) {
        // The reply does not say which key: the issuer's manifests not closed tell.
        try {
            // The 28 characters from position 6 are CNPJ, model, series and number. Two keys equal
            // there are the same issuer's same number, even if the state, the month or the closing
            // digits differ.
            if (m_mdfe.ConsultarMDFeNaoEnc(man.MDFe.emit.CNPJCPF))
                for (const TRetInfMDFeCollectionItem& i : std::as_const(m_mdfe.WebServices().ConsMDFeNaoEnc.InfMDFe))
                    if (i.chMDFe.mid(6, 28) == nossa.mid(6, 28))
                        outra = i.chMDFe;
        } catch (const std::exception&) {
            // the key stays unknown; what the user is told below says so
        }
    }
    // The number is spent there under a key this program never recorded: no manifest here may use it again, so the
    // send's record goes without giving the number back, and the next send takes a new number.
    platform::db::Transaction t(m_conn);
    m_conn.execSql(QStringLiteral("delete from mdfe_transmissoes where id_mdfe = :id and operacao = :o"),
                   Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("o"), kOperacaoEnvio}});
    t.commit();
    return alerta(QStringLiteral("O número %1 do MDF-e já está na SEFAZ com %2, que este sistema não registrou: confira esse"
                                 " MDF-e na SEFAZ (encerre-o ou cancele-o se for desta carga). O próximo envio usará outro número.")
                      .arg(man.MDFe.Ide.nMDF)
                      .arg(outra.isEmpty() ? QStringLiteral("outra chave") : QStringLiteral("a chave ") + outra));
}

// Sends the document at `Items(0)` and turns the answer into rows. The caller must hold the
// manifest and have committed the send's record, because several ways out rely on that record to
// make the next `enviar` ask first.
Resposta EmissaoMdfe::transmite(int idMdfe)
{
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    QString falha;
    // The envelope and status tested below must come from this send; leftovers of an earlier one
    // would make an unsent document look sent.
    m_mdfe.WebServices().Enviar.Clear();
    try {
        // Printed once, after the row is written.
        m_mdfe.Enviar(1, false, true);
    } catch (const std::exception& e) {
        // The authority's own reason is preferred to the exception's text when there is one.
        falha = m_mdfe.WebServices().Retorno.xMotivo;
        if (falha.isEmpty())
            falha = QString::fromUtf8(e.what());
    }
    if (m_mdfe.WebServices().Enviar.EnvelopeSoap().isEmpty())
        // Stopped before anything went (signing, schema): the number and key stay fixed for the next try.
        return mensagem(QStringLiteral("O MDF-e nº %1 não foi enviado: %2").arg(man.MDFe.Ide.nMDF).arg(falha));
    const int cStat = m_mdfe.WebServices().Enviar.cStat;
    if (TZUDaMDFe::cStatConfirmado(cStat)) {
        // The status alone is not enough: the document must carry its protocol, since its XML is
        // what gets stored and later supplies the protocol for closing or cancelling.
        if (man.Confirmado())
            return registraAutorizacao(idMdfe);
        // Authorised, but the protocol did not attach to the document sent: kept as under way, asked about again.
        return mensagem(QStringLiteral("A SEFAZ autorizou o MDF-e nº %1, mas o protocolo não pôde ser gravado (%2); ele será"
                                       " consultado na SEFAZ antes de qualquer novo envio.")
                            .arg(man.MDFe.Ide.nMDF)
                            .arg(falha));
    }
    if (cStat == 0)
        // No answer: the authority may hold it. The record stays; the next send asks first.
        return mensagem(QStringLiteral("Sem resposta da SEFAZ para o MDF-e nº %1 (%2). Ele será consultado na SEFAZ antes de"
                                       " qualquer novo envio.")
                            .arg(man.MDFe.Ide.nMDF)
                            .arg(falha));
    const QString motivo = falha.isEmpty() ? m_mdfe.WebServices().Enviar.xMotivo : falha;
    if (cStat == 204) {
        // The authority holds this very key: what it holds is adopted.
        QString semResposta;
        const int situacao = consultaCarregado(semResposta);
        // Any of these states proves that the authority holds the key, including a manifest since
        // closed or cancelled there, which `adota` records as such.
        if (TZUDaMDFe::cStatProcessado(situacao) || situacao == 132 || TZUDaMDFe::cStatCancelado(situacao))
            return adota(idMdfe, situacao);
        return mensagem(QStringLiteral("A SEFAZ informa que já recebeu o MDF-e nº %1 (%2), mas a consulta não respondeu (%3);"
                                       " ele será consultado de novo no próximo envio.")
                            .arg(man.MDFe.Ide.nMDF)
                            .arg(motivo, semResposta));
    }
    if (cStat == 539)
        return numeroEmOutraChave(idMdfe, motivo);
    // A refusal the authority answered: the number was not used and goes back; a number it processed is spent.
    platform::db::Transaction t(m_conn);
    // The record's end and the number's return are one transaction. Apart, a failure between them
    // could leave a record whose number has gone to another manifest, or a free number nobody
    // gives back.
    m_conn.execSql(QStringLiteral("delete from mdfe_transmissoes where id_mdfe = :id and operacao = :o"),
                   Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("o"), kOperacaoEnvio}});
    if (!TZUDaMDFe::cStatProcessado(cStat))
        (void)liberaNumero(m_conn, kModelo, 1, man.MDFe.Ide.nMDF);
    t.commit();
    return mensagem(motivo);
}

// Runs in three stages: checks without the network, a transaction that takes the manifest and
// fixes its document, and then the exchange with the authority. A manifest with an unanswered send
// skips the numbering and is asked about first.
Resposta EmissaoMdfe::enviar(int idMdfe)
{
    const Params id {{QStringLiteral("id"), idMdfe}};
    if (m_conn.selectValue(QStringLiteral("select 1 from mdfe_nfe where id_mdfe = :id limit 1"), id).isNull())
        return mensagem(QStringLiteral("Adicione pelo menos uma nfe"));
    // An authorisation still pending is an authorised manifest: never sent a second time.
    if (!retoma(idMdfe) || temStatus(idMdfe, kAutorizada))
        return alerta(QStringLiteral("Esse MDF-e ja foi enviada"));
    if (const QString recusa = confereEnvio(idMdfe); !recusa.isEmpty())
        return alerta(recusa);

    // Declared outside the block below so that the lock lasts through `transmite` and is released
    // on each return.
    Posse posse(m_conn, idMdfe);
    Jornal j;
    {
        platform::db::Transaction t(m_conn);
        if (const QString recusa = toma(idMdfe, kOperacaoEnvio, posse, j); !recusa.isEmpty())
            return alerta(recusa);
        // Sent from another station while this one waited for the lock.
        if (!m_conn
                 .selectValue(QStringLiteral("select 1 from mdfe_envios where id_mdfe = :id and status = :s union all"
                                             " select 1 from mdfe_autorizacoes_pendentes where id_mdfe = :id"),
                              Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("s"), kAutorizada}})
                 .isNull())
            return alerta(QStringLiteral("Esse MDF-e ja foi enviada"));
        // What follows works on `Items(0)`, so an earlier manifest must not remain there.
        m_mdfe.Manifestos().Clear();
        if (j.existe) {
            // The stored signed XML is loaded instead of building the document again. A rebuild
            // would draw another random code and time, and so get another key for the same number.
            if (!m_mdfe.Manifestos().LoadFromString(j.xml))
                return mensagem(QStringLiteral("O registro do envio anterior do MDF-e nº %1 está ilegível").arg(j.numero));
        } else {
            // The number and the key are fixed here, once, with the signed document: every retry sends this one.
            const int numero = reservaNumeroMdfe(m_conn);
            TManifesto& man = m_mdfe.Manifestos().Add();
            preenche(idMdfe, numero, man.MDFe);
            try {
                // The XML is written before it is signed, and the validation comes last, so it
                // judges the document as it will be sent.
                m_mdfe.Manifestos().GravarXML();
                m_mdfe.Manifestos().Assinar();
                m_mdfe.Manifestos().GerarMDFe();
                m_mdfe.Manifestos().Validar();
            } catch (const EZUDaException& e) {
                // Nothing is written: the number goes back with the transaction.
                return alerta(man.ErroValidacaoCompleto.isEmpty() ? e.message() : textoValidacao(man));
            }
            m_conn.execSql(QStringLiteral("insert into mdfe_transmissoes (id_mdfe, operacao, numero, chave, xml, estacao, id_usuario)"
                                          " values (:id, :o, :numero, :chave, :xml, :e, :u)"),
                           Params {{QStringLiteral("id"), idMdfe},
                                   {QStringLiteral("o"), kOperacaoEnvio},
                                   {QStringLiteral("numero"), numero},
                                   {QStringLiteral("chave"), man.NumID()},
                                   {QStringLiteral("xml"), man.XMLAssinado()},
                                   {QStringLiteral("e"), m_estacao},
                                   {QStringLiteral("u"), m_idUsuario}});
            // The manifest takes the date on which its document is fixed. A retry of the same
            // document does not come through here and leaves the date alone.
            m_conn.execSql(QStringLiteral("update mdfe set data = current_date where id_mdfe = :id"), id);
        }
        // Committed before anything reaches the network, so a station that stops while waiting
        // leaves number, key and XML for the next try. This ends the row lock, while `posse` still
        // holds the manifest.
        t.commit();
    }
    if (j.existe) {
        // A send whose outcome was never heard: the authority is asked before anything goes again.
        QString falha;
        const int situacao = consultaCarregado(falha);
        if (TZUDaMDFe::cStatProcessado(situacao) || situacao == 132 || TZUDaMDFe::cStatCancelado(situacao))
            return adota(idMdfe, situacao);
        // 217 is the one status that lets the same document go again. Anything else, including 0
        // for no answer, stops here with the record kept.
        if (situacao != 217)
            return mensagem(QStringLiteral("Não foi possível consultar na SEFAZ o MDF-e nº %1, enviado antes sem resposta (%2);"
                                           " nada foi enviado de novo. Tente mais tarde.")
                                .arg(j.numero)
                                .arg(situacao ? QStringLiteral("%1 - %2").arg(situacao).arg(m_mdfe.WebServices().Consulta.XMotivo)
                                              : falha));
    }
    return transmite(idMdfe);
}

// ---- events

void EmissaoMdfe::registraEvento(int idMdfe, TZUDaTipoEvento tipo, const QString& chave)
{
    // Taken from the loaded manifest, and empty when none is loaded. It goes into the FINALIZADA
    // row, so the caller should have the manifest of `chave` at `Items(0)`.
    const QString xml = m_mdfe.Manifestos().Count() > 0 ? m_mdfe.Manifestos().Items(0).XMLOriginal() : QString();
    platform::db::Transaction t(m_conn);
    // The answer first: the database closes or cancels an authorised manifest only with it.
    if (temStatus(idMdfe, kAutorizada) && !temStatus(idMdfe, kFinalizada) && !temStatus(idMdfe, kCancelada))
        shell::registraEventoFiscal(m_conn, QStringLiteral("MDFE"), idMdfe,
                                    tipo == TZUDaTipoEvento::teEncerramento ? QStringLiteral("ENCERRAMENTO")
                                                                            : QStringLiteral("CANCELAMENTO"),
                                    respostaDoEvento(m_mdfe, tipo, chave.trimmed()));
    if (tipo == TZUDaTipoEvento::teEncerramento) {
        // The check keeps a closing that is recorded again, for instance after a late
        // consultation, from adding a second row. The row has no number, as the number belongs to
        // the send.
        if (!temStatus(idMdfe, kFinalizada))
            m_conn.execSql(QStringLiteral("insert into mdfe_envios (id_mdfe, status, chave, data, hora, xml, id_usuario)"
                                          " values (:id, :status, :chave, current_date, localtime(0), :xml, :usuario)"),
                           Params {{QStringLiteral("id"), idMdfe},
                                   {QStringLiteral("status"), kFinalizada},
                                   {QStringLiteral("chave"), chave},
                                   {QStringLiteral("xml"), xml},
                                   {QStringLiteral("usuario"), m_idUsuario}});
    } else if (tipo == TZUDaTipoEvento::teCancelamento) {
        // Changed in place: afterwards no AUTORIZADA row is left, and that is what `podeCancelar`
        // and `imprimir` test. Repeating it finds no row to change.
        m_conn.execSql(QStringLiteral("update mdfe_envios set status = :c where id_mdfe = :id and status = :a"),
                       Params {{QStringLiteral("c"), kCancelada}, {QStringLiteral("id"), idMdfe}, {QStringLiteral("a"), kAutorizada}});
    }
    // Ends the event's record in the same transaction as its rows, so the manifest is never closed
    // or cancelled here with the event still marked as unanswered.
    m_conn.execSql(QStringLiteral("delete from mdfe_transmissoes where id_mdfe = :id and operacao = :o"),
                   Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("o"), QString::number(codigoEvento(tipo))}});
    t.commit();
}

// Settles events sent earlier without an answer, except the type the caller is about to send,
// which `enviaEvento` asks about itself. So `finalizar` settles a lost cancellation here, and
// `podeCancelar` a lost closing. False means the authority could not be asked and nothing may be
// decided yet.
bool EmissaoMdfe::resolvePendentes(int idMdfe, TZUDaTipoEvento exceto, QString& falha)
{
    const PgResult r = m_conn.exec(QStringLiteral("select operacao, chave from mdfe_transmissoes where id_mdfe = :id"
                                                  " and operacao not in (:o, :exceto) order by operacao"),
                                   Params {{QStringLiteral("id"), idMdfe},
                                           {QStringLiteral("o"), kOperacaoEnvio},
                                           {QStringLiteral("exceto"), QString::number(codigoEvento(exceto))}},
                                   Repeat::IfSafe);
    if (r.rows() == 0)
        return true;
    // The rows all belong to one manifest, so the key of the first serves for the single
    // consultation that decides them all.
    carrega(r.text(0, 1));
    const int situacao = consultaCarregado(falha);
    if (situacao == 0)
        return false;
    for (int i = 0; i < r.rows(); ++i) {
        const bool encerramento = r.text(i, 0).toInt() == codigoEvento(TZUDaTipoEvento::teEncerramento);
        const TZUDaTipoEvento tipo = encerramento ? TZUDaTipoEvento::teEncerramento : TZUDaTipoEvento::teCancelamento;
        // The manifest's status or an event listed in the consultation is proof enough. An event
        // found in neither keeps its record, and the function still returns true because the
        // authority did answer.
        const bool naAutoridade = encerramento ? situacao == 132 : TZUDaMDFe::cStatCancelado(situacao);
        if (naAutoridade || eventoNaConsulta(m_mdfe, tipo))
            registraEvento(idMdfe, tipo, r.text(i, 1));
    }
    return true;
}

// Sends the one event already prepared in `EventoMDFe` for the manifest at `Items(0)`. Registrado
// means the rows are written, JaFeito that the rows already rule it out, Recusado that it did not
// go through, and Incerto that the outcome is unknown and the record stays. `texto` explains the
// last two.
EmissaoMdfe::Desfecho EmissaoMdfe::enviaEvento(int idMdfe, TZUDaTipoEvento tipo, QString& texto)
{
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    const QString chave = man.NumID();
    const QString operacao = QString::number(codigoEvento(tipo));
    Posse posse(m_conn, idMdfe);
    Jornal j;
    {
        platform::db::Transaction t(m_conn);
        if (const QString recusa = toma(idMdfe, operacao, posse, j); !recusa.isEmpty()) {
            texto = recusa;
            return Desfecho::Recusado;
        }
        // Decided from the rows under the lock, never from what the window saw: another station may have just
        // closed or cancelled it.
        if (tipo == TZUDaTipoEvento::teEncerramento ? temStatus(idMdfe, kFinalizada)
                                                    : temStatus(idMdfe, kFinalizada) || !temStatus(idMdfe, kAutorizada))
            return Desfecho::JaFeito;
        // Written before the event is sent. An existing record is kept, as `toma` has already
        // renewed its station and time.
        if (!j.existe)
            m_conn.execSql(QStringLiteral("insert into mdfe_transmissoes (id_mdfe, operacao, chave, estacao, id_usuario)"
                                          " values (:id, :o, :chave, :e, :u)"),
                           Params {{QStringLiteral("id"), idMdfe},
                                   {QStringLiteral("o"), operacao},
                                   {QStringLiteral("chave"), chave},
                                   {QStringLiteral("e"), m_estacao},
                                   {QStringLiteral("u"), m_idUsuario}});
        // The record must be committed before the send; if the station stops while waiting, it is
        // the only trace that an event may have reached the authority.
        t.commit();
    }
    // Written while the manifest is still held, so a station that takes it next finds the event recorded.
    const auto anota = [&] {
        registraEvento(idMdfe, tipo, chave);
        return Desfecho::Registrado;
    };
    // Has three answers: true when the authority shows the event, false when it answered without
    // it, and no value when it did not answer. Callers must keep the last two apart, since only
    // false allows another send.
    const auto naAutoridade = [&](QString& falha) -> std::optional<bool> {
        const int situacao = consultaCarregado(falha);
        if (situacao == 0)
            return std::nullopt;
        return (tipo == TZUDaTipoEvento::teEncerramento && situacao == 132)
               || (tipo == TZUDaTipoEvento::teCancelamento && TZUDaMDFe::cStatCancelado(situacao))
               || eventoNaConsulta(m_mdfe, tipo);
    };
    if (j.existe) {
        // Sent before and never answered: asked about before it goes again.
        QString falha;
        const std::optional<bool> ja = naAutoridade(falha);
        // No answer means the earlier event may be registered, so nothing is sent and the record
        // stays for the next attempt.
        if (!ja) {
            texto = QStringLiteral("Não foi possível consultar na SEFAZ o evento enviado antes sem resposta (%1); nada foi enviado"
                                   " de novo. Tente mais tarde.")
                        .arg(falha);
            return Desfecho::Incerto;
        }
        if (*ja)
            return anota();
    }
    QString falha;
    // Clears the previous reply, because the envelope and status read after the send decide
    // between refused and uncertain.
    m_mdfe.WebServices().EnvEvento.Clear();
    try {
        m_mdfe.EnviarEvento(1);
    } catch (const EZUDaException& e) {
        falha = e.message();
    }
    // A filled envelope shows that the request was built for sending. With status 0 it separates
    // "may have arrived" from "never left".
    const bool foi = !m_mdfe.WebServices().EnvEvento.EnvelopeSoap().isEmpty();
    const int cStat = statusDoEvento(m_mdfe);
    if (registrado(cStat))
        return anota();
    if (cStat == 0 && foi) {
        texto = QStringLiteral("Sem resposta da SEFAZ para o evento (%1). Ele será consultado na SEFAZ antes de um novo envio.")
                    .arg(falha);
        return Desfecho::Incerto;
    }
    // An event stopped before sending also gets here, with status 0 and no reply. Its `motivo` is
    // empty, so the record is removed and `falha` becomes the text.
    const auto& ret = m_mdfe.WebServices().EnvEvento.EventoRetorno().retEvento;
    const QString motivo = ret.isEmpty() ? QString() : ret.first().xMotivo;
    if (cStat == 631) {
        // "Duplicidade de evento": the event the authority holds is the one sent before.
        QString semResposta;
        // If the authority answers but does not show the event, neither branch below applies and
        // the case ends as a refusal with the authority's reason.
        const std::optional<bool> ja = naAutoridade(semResposta);
        if (ja && *ja)
            return anota();
        if (!ja) {
            texto = QStringLiteral("%1; a consulta à SEFAZ não respondeu (%2) e o evento será consultado no próximo envio.")
                        .arg(motivo, semResposta);
            return Desfecho::Incerto;
        }
    }
    // A refusal the authority answered: nothing is under way any more.
    platform::db::Transaction t(m_conn);
    m_conn.execSql(QStringLiteral("delete from mdfe_transmissoes where id_mdfe = :id and operacao = :o"),
                   Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("o"), operacao}});
    t.commit();
    texto = motivo.isEmpty() ? falha : motivo;
    return Desfecho::Recusado;
}

// Closes a manifest: settles lost outcomes, checks the rows, loads the document, prepares one
// closing event and leaves the sending to `enviaEvento`. The order matters, since a lost
// authorisation or cancellation changes what the row checks see.
Resposta EmissaoMdfe::finalizar(int idMdfe, int idEnvio)
{
    (void)retoma(idMdfe);
    // A cancellation never answered may have ended the manifest; a closing never answered is asked about below.
    if (QString falha; !resolvePendentes(idMdfe, TZUDaTipoEvento::teEncerramento, falha))
        return mensagem(QStringLiteral("Não foi possível consultar na SEFAZ o evento enviado antes sem resposta (%1); nada foi"
                                       " enviado de novo. Tente mais tarde.")
                            .arg(falha));
    if (temStatus(idMdfe, kFinalizada))
        return alerta(QStringLiteral("Esse MDF-e ja foi finalizada"));
    QString chave;
    // The chosen row itself must be the AUTORIZADA one. A row of another manifest gives an empty
    // status and is refused here as well.
    if (statusDoEnvio(idEnvio, idMdfe, &chave) != kAutorizada)
        return mensagem(QStringLiteral("Esta nota não pode ser finalizada"));
    carrega(chave);
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    const QString chaveCarregada = man.NumID();
    // `enviaEvento` sends what is in this list, so an event left from an earlier operation must go
    // first.
    m_mdfe.EventoMDFe().Evento.Clear();
    TInfEvento& ev = m_mdfe.EventoMDFe().New().InfEvento;
    const QDateTime agora = QDateTime::currentDateTime();
    ev.chMDFe = chaveCarregada;
    ev.CNPJCPF = m_conn.selectValue(QStringLiteral("select cnpj from empresa limit 1")).toString();
    ev.tpEvento = TZUDaTipoEvento::teEncerramento;
    ev.nSeqEvento = 1;
    ev.dhEvento = agora;
    // The protocol comes from the loaded document, which is why the stored XML has to be the
    // authorised one.
    ev.detEvento.nProt = man.MDFe.procMDFe.nProt;
    // Built again from hour, minute and second to drop the milliseconds: 14:05:09.371 becomes
    // 14:05:09.
    ev.detEvento.dtEnc = QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    // The manifest is closed in its first unloading municipality. The state is the first two
    // digits of that code: 4106902 gives 41. Without municipalities both values are 0.
    const int cMun = man.MDFe.infDoc.infMunDescarga.isEmpty() ? 0 : man.MDFe.infDoc.infMunDescarga.first().cMunDescarga;
    ev.detEvento.cMun = cMun;
    ev.detEvento.cUF = QString::number(cMun).left(2).toInt();
    QString texto;
    switch (enviaEvento(idMdfe, TZUDaTipoEvento::teEncerramento, texto)) {
    case Desfecho::Registrado: return feito(QStringLiteral("MDFe finalizado com sucesso."));
    case Desfecho::JaFeito: return alerta(QStringLiteral("Esse MDF-e ja foi finalizada"));
    // Both cases have their explanation in `texto`; whether a record remains for the next try was
    // already decided in `enviaEvento`.
    case Desfecho::Recusado:
    case Desfecho::Incerto:
        break;
    }
    return mensagem(texto);
}

// Tells whether a cancellation may start, after settling lost outcomes. `cancelar` runs it again
// itself, so an earlier answer to a window is not relied on.
Resposta EmissaoMdfe::podeCancelar(int idMdfe)
{
    (void)retoma(idMdfe);
    // A closing never answered may have ended the manifest; a cancellation never answered is asked about when sent.
    if (QString falha; !resolvePendentes(idMdfe, TZUDaTipoEvento::teCancelamento, falha))
        return mensagem(QStringLiteral("Não foi possível consultar na SEFAZ o evento enviado antes sem resposta (%1); nada foi"
                                       " enviado de novo. Tente mais tarde.")
                            .arg(falha));
    // A manifest without any row was never authorised here, and a closed one still has its
    // AUTORIZADA row, so the closing must be tested on its own.
    if (!temEnvio(idMdfe) || temStatus(idMdfe, kFinalizada))
        return mensagem(QStringLiteral("Este mdf não pode ser cancelado"));
    // A manifest already cancelled ends here, since its row no longer has the AUTORIZADA status.
    if (!temStatus(idMdfe, kAutorizada))
        return alerta(QStringLiteral("Este MDFe não pode ser cancelado"));
    return feito();
}

Resposta EmissaoMdfe::cancelar(int idMdfe, int idEnvio, const QString& justificativa)
{
    if (const Resposta r = podeCancelar(idMdfe); !r.feito)
        return r;
    if (const QString motivo = motivoJustificativa(justificativa); !motivo.isEmpty())
        return alerta(motivo);
    QString chave;
    // Only the key is wanted, so the status returned is dropped. When the row is not found,
    // `chave` stays empty and the next check replaces it.
    statusDoEnvio(idEnvio, idMdfe, &chave);
    // The selected row may have no usable key; the authorised row of the same manifest then
    // supplies it.
    if (!chaveValida(chave))
        chave = chaveDoStatus(idMdfe, kAutorizada);
    carrega(chave);
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    m_mdfe.EventoMDFe().Evento.Clear();
    TInfEvento& ev = m_mdfe.EventoMDFe().New().InfEvento;
    ev.chMDFe = man.NumID();
    ev.CNPJCPF = m_conn.selectValue(QStringLiteral("select cnpj from empresa limit 1")).toString();
    ev.dhEvento = QDateTime::currentDateTime();
    ev.tpEvento = TZUDaTipoEvento::teCancelamento;
    ev.nSeqEvento = 1;
    ev.detEvento.nProt = man.MDFe.procMDFe.nProt;
    // Trimmed like the text that `motivoJustificativa` measured, so the length sent is the length
    // checked.
    ev.detEvento.xJust = justificativa.trimmed();
    QString texto;
    switch (enviaEvento(idMdfe, TZUDaTipoEvento::teCancelamento, texto)) {
    case Desfecho::Registrado: return feito(QStringLiteral("MDFe cancelado com sucesso."));
    case Desfecho::JaFeito:
        // The rows are read again to choose the text, because another station may have closed or
        // cancelled the manifest after `podeCancelar` looked.
        return temStatus(idMdfe, kFinalizada) ? mensagem(QStringLiteral("Este mdf não pode ser cancelado"))
                                              : alerta(QStringLiteral("Este MDFe não pode ser cancelado"));
    case Desfecho::Recusado:
    case Desfecho::Incerto:
        break;
    }
    return mensagem(texto);
}

Resposta EmissaoMdfe::imprimir(int idMdfe)
{
    (void)retoma(idMdfe);
    if (!temEnvio(idMdfe))
        return alerta(QStringLiteral("Este MDFe não foi enviado"));
    // A closed manifest can still be printed, as closing leaves the AUTORIZADA row in place. A
    // cancelled one has no such row and is refused below.
    const QString chave = chaveDoStatus(idMdfe, kAutorizada);
    if (chave.isEmpty())
        return alerta(QStringLiteral("Este MDFe não pode ser impresso"));
    carrega(chave);
    imprimeCarregado();
    return feito();
}

// Repairs a row that has a key but no recorded authorisation: the authority is asked about the
// key, and only on status 100 is the row turned into the authorised one and printed.
Resposta EmissaoMdfe::segundaVia(int idMdfe, int idEnvio)
{
    (void)retoma(idMdfe);
    QString chave;
    statusDoEnvio(idEnvio, idMdfe, &chave);
    if (chave.isEmpty())
        return mensagem(QStringLiteral("Selecione um evento que tenha chave"));
    // Refused once the manifest has an authorised row, so the update below cannot create a second
    // one.
    if (temStatus(idMdfe, kAutorizada))
        return alerta(QStringLiteral("Esse MDF-e ja foi enviada"));
    carrega(chave);
    // Called directly and not through `consultaCarregado`, so a failure of the consultation
    // reaches the caller as an exception.
    m_mdfe.Consultar({}, false);
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    // Any other status leaves the row as it was and returns a `Resposta` without text.
    if (man.cStat() != 100)
        return {};
    // Number, key and XML all come from the document after the consultation, so the row describes
    // one and the same manifest. The date and hour become those of this update.
    m_conn.execSql(QStringLiteral("update mdfe_envios set numero = :numero, status = :status, chave = :chave,"
                                  " data = current_date, hora = localtime(0), xml = :xml, id_usuario = :usuario"
                                  " where id_mdfe_envio = :e"),
                   Params {{QStringLiteral("numero"), man.MDFe.Ide.nMDF},
                           {QStringLiteral("status"), kAutorizada},
                           {QStringLiteral("chave"), man.NumID()},
                           {QStringLiteral("xml"), man.XMLOriginal()},
                           {QStringLiteral("usuario"), m_idUsuario},
                           {QStringLiteral("e"), idEnvio}});
    imprimeCarregado();
    return feito();
}

} // namespace kiv::invoicing::mdfe
