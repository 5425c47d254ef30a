#include "EmissaoMdfe.h"

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/mdfe/document/TMDFe.h"
#include "fiscal/mdfe/document/TMDFeXmlReader.h"
#include "fiscal/mdfe/webservices/TEventoMDFe.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/mdfe/webservices/TMDFeWebServices.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "invoicing/NumeracaoNf.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace kiv::invoicing::mdfe {

using namespace fiscal;
using namespace fiscal::mdfe;
using platform::Decimal;
using platform::db::Params;
using platform::db::PgResult;
using platform::db::Repeat;

namespace {

const QString kAutorizada = QStringLiteral("AUTORIZADA");
const QString kFinalizada = QStringLiteral("FINALIZADA");
const QString kCancelada = QStringLiteral("CANCELADA");
const QString kModelo = QStringLiteral("58");

Resposta mensagem(const QString& t) { return Resposta {false, t, false}; }
Resposta alerta(const QString& t) { return Resposta {false, t, true}; }
Resposta feito(const QString& t = {}) { return Resposta {true, t, false}; }

int numeroInicial(Connection& conn)
{
    return conn.selectValue(QStringLiteral("select coalesce(mdfe_inicial, 0) from empresa limit 1")).toInt();
}

// A shop that issued manifests before the counter existed keeps going after its highest number.
void criaContador(Connection& conn, int inicial)
{
    conn.execSql(QStringLiteral("insert into numeracao_documentos (modelo, serie, ultimo)"
                                " select :modelo, 1, greatest(coalesce(max(numero), 0), :inicial) from"
                                " (select numero from mdfe_envios union all select numero from mdfe_autorizacoes_pendentes) u"
                                " where numero is not null on conflict do nothing"),
                 Params {{QStringLiteral("modelo"), kModelo}, {QStringLiteral("inicial"), inicial}});
}

Decimal decimal(const PgResult& r, int row, int col)
{
    return r.isNull(row, col) ? Decimal() : Decimal::parse(r.text(row, col));
}

// The whole number of a numeric column, 0 when empty.
int inteiro(const PgResult& r, int row, int col)
{
    return r.isNull(row, col) ? 0 : int(Decimal::parse(r.text(row, col)).round(0, platform::RoundingMode::HalfUp).toInt64());
}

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
    const PgResult p = conn.exec(QStringLiteral("select numero from mdfe_autorizacoes_pendentes where id_mdfe = :id for update"),
                                 id, Repeat::Never);
    if (p.rows() == 0) {
        s.commit();
        return false;
    }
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
    return std::max(usado.isNull() ? 0 : usado.toInt(), numeroInicial(conn));
}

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
    const PgResult r = conn.exec(
        QStringLiteral("select m.id_mdfe, string_agg(n.chave, ',' order by n.chave) from mdfe m join mdfe_nfe n on n.id_mdfe = m.id_mdfe"
                       " where coalesce(m.ufini, '') = :ini and coalesce(m.uffim, '') = :fim"
                       " and not exists (select 1 from mdfe_envios e where e.id_mdfe = m.id_mdfe)"
                       " and not exists (select 1 from mdfe_autorizacoes_pendentes p where p.id_mdfe = m.id_mdfe)"
                       " group by m.id_mdfe order by m.id_mdfe"),
        Params {{QStringLiteral("ini"), m.Ide.UFIni}, {QStringLiteral("fim"), m.Ide.UFFim}}, Repeat::IfSafe);
    const QString procurada = chaves.join(QLatin1Char(','));
    int achado = 0;
    for (int i = 0; i < r.rows(); ++i) {
        if (r.text(i, 1) != procurada)
            continue;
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
    QStringList falhas;
    if (pastaMdfe.trimmed().isEmpty())
        return falhas;
    QString pasta = pastaMdfe;
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir dir(pasta);
    if (!dir.exists())
        return falhas;
    const QString cnpj = conn.selectValue(QStringLiteral("select cnpj from empresa limit 1")).toString().remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const int ultimo = ultimoNumero(conn);
    static const QRegularExpression nome(QStringLiteral("^([0-9]{44})-mdfe\\.xml$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& arquivo : dir.entryList({QStringLiteral("*-mdfe.xml")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch c = nome.match(arquivo);
        if (!c.hasMatch())
            continue;
        const QString chave = c.captured(1);
        const int numero = chave.mid(25, 9).toInt();
        // Only the latest numbers: a lost authorisation is among them, and one whose row could not be written yet
        // stays in view (its number already passed) for the calls that follow.
        if (chave.mid(6, 14) != cnpj || chave.mid(20, 2) != kModelo || chave.mid(22, 3) != QLatin1String("001")
            || numero <= ultimo - kJanelaRecuperacao)
            continue;
        const Params pc {{QStringLiteral("c"), chave}};
        if (!conn.selectValue(QStringLiteral("select 1 from mdfe_envios where chave = :c union all"
                                             " select 1 from mdfe_autorizacoes_pendentes where chave = :c limit 1"), pc)
                 .isNull())
            continue;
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
            criaContador(conn, numeroInicial(conn));
            conn.execSql(QStringLiteral("update numeracao_documentos set ultimo = greatest(ultimo, :n) where modelo = :m and serie = 1"),
                         Params {{QStringLiteral("n"), numero}, {QStringLiteral("m"), kModelo}});
            contador.commit();
        }
        try {
            platform::db::Savepoint s(conn);
            const int idMdfe = manifestoDoArquivo(conn, m);
            if (!idMdfe) {
                falhas << QStringLiteral("MDF-e %1 autorizado (protocolo %2) sem manifesto correspondente: confira o arquivo %3")
                              .arg(numero)
                              .arg(m.procMDFe.nProt, dir.filePath(arquivo));
                continue;
            }
            const QDateTime quando = m.procMDFe.dhRecbto.isValid() ? m.procMDFe.dhRecbto : QDateTime::currentDateTime();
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
            s.commit();
        } catch (const std::exception& e) {
            falhas << QStringLiteral("MDF-e %1 autorizado, registro do envio não gravado: %2").arg(numero).arg(QString::fromUtf8(e.what()));
        }
    }
    return falhas;
}

} // namespace

QStringList retomaAutorizacoesPendentes(Connection& conn, const QString& pastaMdfe, int idUsuario)
{
    QList<int> ids;
    const PgResult r = conn.exec(QStringLiteral("select id_mdfe from mdfe_autorizacoes_pendentes order by id_mdfe"), {},
                                 Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        ids << r.text(i, 0).toInt();
    QStringList falhas;
    for (const int id : ids) {
        try {
            (void)gravaPendente(conn, id);
        } catch (const std::exception& e) {
            falhas << QString::fromUtf8(e.what());
        }
    }
    try {
        falhas << recuperaDosArquivos(conn, pastaMdfe, idUsuario);
    } catch (const std::exception& e) {
        falhas << QString::fromUtf8(e.what());
    }
    return falhas;
}

QString motivoJustificativa(const QString& justificativa)
{
    const int n = int(justificativa.trimmed().size());
    if (n < kJustificativaMin || n > kJustificativaMax)
        return QStringLiteral("A justificativa deve ter de %1 a %2 caracteres").arg(kJustificativaMin).arg(kJustificativaMax);
    return {};
}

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

int reservaNumeroMdfe(Connection& conn)
{
    const int inicial = numeroInicial(conn);
    criaContador(conn, inicial);
    return reservaNumero(conn, kModelo, 1, inicial);
}

EmissaoMdfe::EmissaoMdfe(Connection& conn, TZUDaMDFe& componente, int idUsuario)
    : m_conn(conn), m_mdfe(componente), m_idUsuario(idUsuario)
{
}

bool EmissaoMdfe::retoma(int idMdfe)
{
    try {
        (void)recuperaDosArquivos(m_conn, m_mdfe.Configuracoes().Arquivos().PathMDFe, m_idUsuario);
    } catch (const std::exception&) {
        // an unreadable folder leaves the files for the next call; the counter below still holds
    }
    try {
        (void)gravaPendente(m_conn, idMdfe);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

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

QString EmissaoMdfe::chaveDoStatus(int idMdfe, const QString& status)
{
    return m_conn
        .selectValue(QStringLiteral("select chave from mdfe_envios where id_mdfe = :id and status = :status"
                                    " order by id_mdfe_envio limit 1"),
                     Params {{QStringLiteral("id"), idMdfe}, {QStringLiteral("status"), status}})
        .toString();
}

void EmissaoMdfe::carrega(const QString& chave)
{
    if (!chaveValida(chave))
        throw EZUDaMDFeException(QStringLiteral("Chave do MDF-e inválida: ") + chave);
    m_mdfe.Manifestos().Clear();
    QString pasta = m_mdfe.Configuracoes().Arquivos().PathMDFe;
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    const QString arquivo = pasta + chave + QStringLiteral("-mdfe.xml");
    if (QFile::exists(arquivo) && m_mdfe.Manifestos().LoadFromFile(arquivo))
        return;
    const QString xml = m_conn
                            .selectValue(QStringLiteral("select xml from mdfe_envios where chave = :c and status <> :f"
                                                        " order by id_mdfe_envio limit 1"),
                                         Params {{QStringLiteral("c"), chave}, {QStringLiteral("f"), kFinalizada}})
                            .toString();
    if (xml.isEmpty() || !m_mdfe.Manifestos().LoadFromString(xml))
        throw EZUDaMDFeException(QStringLiteral("Arquivo do MDF-e não encontrado: ") + arquivo);
}

QString EmissaoMdfe::enviaEvento()
{
    try {
        m_mdfe.EnviarEvento(1);
    } catch (const EZUDaException& e) {
        // A refusal is the authority's answer, shown like any other; nothing is recorded.
        const auto& ret = m_mdfe.WebServices().EnvEvento.EventoRetorno().retEvento;
        return !ret.isEmpty() && !ret.first().xMotivo.isEmpty() ? ret.first().xMotivo : e.message();
    }
    const auto& ret = m_mdfe.WebServices().EnvEvento.EventoRetorno().retEvento;
    if (ret.isEmpty() || ret.first().cStat != 135)
        return ret.isEmpty() ? QStringLiteral("") : ret.first().xMotivo;
    return {};
}

void EmissaoMdfe::imprimeCarregado()
{
    if (m_mdfe.DAMDFE())
        m_mdfe.Manifestos().Imprimir();
}

void EmissaoMdfe::preenche(int idMdfe, int numero, TMDFe& m)
{
    const Params id {{QStringLiteral("id"), idMdfe}};
    const PgResult e = m_conn.exec(
        QStringLiteral("select cnpj, inscest, razaosocial, fantasia, endereco, numero, bairro, id_municipio_ibge, cidade,"
                       " cep, uf, id_uf_ibge from empresa limit 1"),
        {}, Repeat::IfSafe);
    if (e.rows() == 0)
        throw EZUDaMDFeException(QStringLiteral("Empresa não cadastrada"));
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
    m.emit.enderEmit.CEP = e.text(0, 9).toInt();
    m.emit.enderEmit.UF = e.text(0, 10);

    TveicTracao& v = m.rodo.veicTracao;
    v.cInt = QStringLiteral("001");
    v.placa = c.text(0, 2);
    v.RENAVAM = c.text(0, 3);
    v.UF = c.text(0, 4);
    v.tara = inteiro(c, 0, 5);
    v.capKG = inteiro(c, 0, 6);
    v.capM3 = inteiro(c, 0, 7);
    static const QStringList rodados {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                      QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06")};
    v.tpRod = TTipoRodado(std::max<qsizetype>(0, rodados.indexOf(c.text(0, 8))));
    const qsizetype carroceria = rodados.indexOf(c.text(0, 9));
    v.tpCar = TTipoCarroceria(carroceria >= 0 && carroceria <= 5 ? carroceria : 0);
    TcondutorCollectionItem& cond = v.condutor.New();
    cond.xNome = c.text(0, 10);
    cond.CPF = c.text(0, 11);

    TinfMunCarregaCollectionItem& carrega = i.infMunCarrega.New();
    carrega.cMunCarrega = e.text(0, 7).toInt();
    carrega.xMunCarrega = e.text(0, 8);

    // One unloading municipality per code, in the order the keys came; each key counted once in the totals.
    const PgResult k = m_conn.exec(QStringLiteral("select chave, coalesce(cod_mun_ibge, 0), coalesce(municipio, ''),"
                                                  " qcarga, vcarga from mdfe_nfe where id_mdfe = :id order by id_mdfe_nfe"),
                                   id, Repeat::IfSafe);
    QHash<int, int> posicao;
    Decimal vCarga, qCarga;
    for (int r = 0; r < k.rows(); ++r) {
        const int cMun = k.text(r, 1).toInt();
        if (!posicao.contains(cMun)) {
            posicao.insert(cMun, m.infDoc.infMunDescarga.Count());
            TinfMunDescargaCollectionItem& d = m.infDoc.infMunDescarga.New();
            d.cMunDescarga = cMun;
            d.xMunDescarga = k.text(r, 2);
        }
        TinfNFeCollectionItem& n = m.infDoc.infMunDescarga.Items(posicao.value(cMun)).AdicionarNFe(k.text(r, 0));
        TinfUnidTranspCollectionItem& u = n.infUnidTransp.New();
        u.tpUnidTransp = TUnidTransp::utRodoTracao;
        u.idUnidTransp = v.placa;
        qCarga = qCarga + decimal(k, r, 3);
        vCarga = vCarga + decimal(k, r, 4);
    }
    const PgResult p = m_conn.exec(QStringLiteral("select uf from mdfe_percurso where id_mdfe = :id order by id_mdfe_percurso"),
                                   id, Repeat::IfSafe);
    for (int r = 0; r < p.rows(); ++r)
        i.infPercurso.New().UFPer = p.text(r, 0);
    m.tot.qNFe = k.rows();
    m.tot.vCarga = vCarga;
    m.tot.cUnid = TUnidMed::uKG;
    m.tot.qCarga = qCarga;
}

Resposta EmissaoMdfe::enviar(int idMdfe)
{
    const Params id {{QStringLiteral("id"), idMdfe}};
    if (m_conn.selectValue(QStringLiteral("select 1 from mdfe_nfe where id_mdfe = :id limit 1"), id).isNull())
        return mensagem(QStringLiteral("Adicione pelo menos uma nfe"));
    // An authorisation still pending is an authorised manifest: never sent a second time.
    if (!retoma(idMdfe) || temStatus(idMdfe, kAutorizada))
        return alerta(QStringLiteral("Esse MDF-e ja foi enviada"));
    m_conn.execSql(QStringLiteral("update mdfe set data = current_date where id_mdfe = :id"), id);

    // The number stays locked until the authorisation is kept; any other end gives it back.
    platform::db::Transaction t(m_conn);
    const int numero = reservaNumeroMdfe(m_conn);
    m_mdfe.Manifestos().Clear();
    TManifesto& man = m_mdfe.Manifestos().Add();
    preenche(idMdfe, numero, man.MDFe);
    m_mdfe.Manifestos().GravarXML();
    m_mdfe.Manifestos().Assinar();
    m_mdfe.Manifestos().GerarMDFe();
    m_mdfe.Manifestos().Validar();
    QString falha;
    try {
        // Printed once below, after the row is written.
        m_mdfe.Enviar(1, false, true);
    } catch (const std::exception& e) {
        falha = m_mdfe.WebServices().Retorno.xMotivo;
        if (falha.isEmpty())
            falha = QString::fromUtf8(e.what());
    }
    if (m_mdfe.WebServices().Enviar.cStat != 100) {
        t.rollback();
        return mensagem(falha.isEmpty() ? m_mdfe.WebServices().Enviar.xMotivo : falha);
    }
    // Kept with the number it spends before the row is written, so no later failure frees either. When even
    // this cannot be kept, the saved file with its protocol is what the next call recovers it from.
    try {
        m_conn.execSql(QStringLiteral("insert into mdfe_autorizacoes_pendentes (id_mdfe, numero, chave, xml, id_usuario, data, hora)"
                                      " values (:id, :numero, :chave, :xml, :usuario, current_date, localtime(0))"),
                       Params {{QStringLiteral("id"), idMdfe},
                               {QStringLiteral("numero"), man.MDFe.Ide.nMDF},
                               {QStringLiteral("chave"), man.MDFe.infMDFe.Id.mid(4, 44)},
                               {QStringLiteral("xml"), man.XMLOriginal()},
                               {QStringLiteral("usuario"), m_idUsuario}});
        t.commit();
    } catch (const std::exception& e) {
        try {
            t.rollback();
        } catch (const std::exception&) {
            // the connection is gone: the server drops the transaction itself
        }
        return mensagem(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou e será refeito: ") + QString::fromUtf8(e.what()));
    }
    try {
        (void)gravaPendente(m_conn, idMdfe);
    } catch (const std::exception& e) {
        return mensagem(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou e será refeito: ")
                        + QString::fromUtf8(e.what()));
    }
    imprimeCarregado();
    return feito();
}

Resposta EmissaoMdfe::finalizar(int idMdfe, int idEnvio)
{
    (void)retoma(idMdfe);
    if (temStatus(idMdfe, kFinalizada))
        return alerta(QStringLiteral("Esse MDF-e ja foi finalizada"));
    QString chave;
    if (statusDoEnvio(idEnvio, idMdfe, &chave) != kAutorizada)
        return mensagem(QStringLiteral("Esta nota não pode ser finalizada"));
    carrega(chave);
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    const QString chaveCarregada = man.MDFe.infMDFe.Id.mid(4, 44);
    m_mdfe.EventoMDFe().Evento.Clear();
    TInfEvento& ev = m_mdfe.EventoMDFe().New().InfEvento;
    const QDateTime agora = QDateTime::currentDateTime();
    ev.chMDFe = chaveCarregada;
    ev.CNPJCPF = m_conn.selectValue(QStringLiteral("select cnpj from empresa limit 1")).toString();
    ev.tpEvento = TZUDaTipoEvento::teEncerramento;
    ev.nSeqEvento = 1;
    ev.dhEvento = agora;
    ev.detEvento.nProt = man.MDFe.procMDFe.nProt;
    ev.detEvento.dtEnc = QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    const int cMun = man.MDFe.infDoc.infMunDescarga.isEmpty() ? 0 : man.MDFe.infDoc.infMunDescarga.first().cMunDescarga;
    ev.detEvento.cMun = cMun;
    ev.detEvento.cUF = QString::number(cMun).left(2).toInt();
    if (const QString recusa = enviaEvento(); !recusa.isNull())
        return mensagem(recusa);
    m_conn.execSql(QStringLiteral("insert into mdfe_envios (id_mdfe, status, chave, data, hora, xml, id_usuario)"
                                  " values (:id, :status, :chave, current_date, localtime(0), :xml, :usuario)"),
                   Params {{QStringLiteral("id"), idMdfe},
                           {QStringLiteral("status"), kFinalizada},
                           {QStringLiteral("chave"), chaveCarregada},
                           {QStringLiteral("xml"), man.XMLOriginal()},
                           {QStringLiteral("usuario"), m_idUsuario}});
    return feito(QStringLiteral("MDFe finalizado com sucesso."));
}

Resposta EmissaoMdfe::podeCancelar(int idMdfe)
{
    (void)retoma(idMdfe);
    if (!temEnvio(idMdfe) || temStatus(idMdfe, kFinalizada))
        return mensagem(QStringLiteral("Este mdf não pode ser cancelado"));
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
    statusDoEnvio(idEnvio, idMdfe, &chave);
    if (!chaveValida(chave))
        chave = chaveDoStatus(idMdfe, kAutorizada);
    carrega(chave);
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    m_mdfe.EventoMDFe().Evento.Clear();
    TInfEvento& ev = m_mdfe.EventoMDFe().New().InfEvento;
    ev.chMDFe = man.MDFe.infMDFe.Id.mid(4, 44);
    ev.CNPJCPF = m_conn.selectValue(QStringLiteral("select cnpj from empresa limit 1")).toString();
    ev.dhEvento = QDateTime::currentDateTime();
    ev.tpEvento = TZUDaTipoEvento::teCancelamento;
    ev.nSeqEvento = 1;
    ev.detEvento.nProt = man.MDFe.procMDFe.nProt;
    ev.detEvento.xJust = justificativa.trimmed();
    if (const QString recusa = enviaEvento(); !recusa.isNull())
        return mensagem(recusa);
    m_conn.execSql(QStringLiteral("update mdfe_envios set status = :c where id_mdfe = :id and status = :a"),
                   Params {{QStringLiteral("c"), kCancelada}, {QStringLiteral("id"), idMdfe}, {QStringLiteral("a"), kAutorizada}});
    return feito(QStringLiteral("MDFe cancelado com sucesso."));
}

Resposta EmissaoMdfe::imprimir(int idMdfe)
{
    (void)retoma(idMdfe);
    if (!temEnvio(idMdfe))
        return alerta(QStringLiteral("Este MDFe não foi enviado"));
    const QString chave = chaveDoStatus(idMdfe, kAutorizada);
    if (chave.isEmpty())
        return alerta(QStringLiteral("Este MDFe não pode ser impresso"));
    carrega(chave);
    imprimeCarregado();
    return feito();
}

Resposta EmissaoMdfe::segundaVia(int idMdfe, int idEnvio)
{
    (void)retoma(idMdfe);
    QString chave;
    statusDoEnvio(idEnvio, idMdfe, &chave);
    if (chave.isEmpty())
        return mensagem(QStringLiteral("Selecione um evento que tenha chave"));
    if (temStatus(idMdfe, kAutorizada))
        return alerta(QStringLiteral("Esse MDF-e ja foi enviada"));
    carrega(chave);
    m_mdfe.Consultar({}, false);
    TManifesto& man = m_mdfe.Manifestos().Items(0);
    if (man.cStat() != 100)
        return {};
    m_conn.execSql(QStringLiteral("update mdfe_envios set numero = :numero, status = :status, chave = :chave,"
                                  " data = current_date, hora = localtime(0), xml = :xml, id_usuario = :usuario"
                                  " where id_mdfe_envio = :e"),
                   Params {{QStringLiteral("numero"), man.MDFe.Ide.nMDF},
                           {QStringLiteral("status"), kAutorizada},
                           {QStringLiteral("chave"), man.MDFe.infMDFe.Id.mid(4, 44)},
                           {QStringLiteral("xml"), man.XMLOriginal()},
                           {QStringLiteral("usuario"), m_idUsuario},
                           {QStringLiteral("e"), idEnvio}});
    imprimeCarregado();
    return feito();
}

} // namespace kiv::invoicing::mdfe
