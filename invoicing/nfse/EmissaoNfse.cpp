#include "invoicing/nfse/EmissaoNfse.h"

#include "finance/cobranca/NumeracaoBoletos.h"
#include "finance/receber/TitulosReceber.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "invoicing/nfse/NotasServico.h"
#include "platform/db/Transaction.h"
#include "platform/db/RowValues.h"
#include "shell/Gravacao.h"
#include "shell/GuardaFiscal.h"
#include "platform/text/Digits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <utility>

namespace kiv::invoicing::nfse {

using fiscal::nfse::TNFSe;
using fiscal::nfse::TZUDaNFSeX;
using platform::db::Connection;
using platform::db::Params;
using platform::db::TextRow;
using platform::db::rowDecimal;
using platform::db::rowInt;
using platform::db::rowText;

namespace {

namespace fx = fiscal::nfse;

const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NAO");

void alerta(const InteracaoNfse& ui, const QString& titulo, const QString& texto)
{
    if (ui.alerta)
        ui.alerta(titulo, texto);
}

TextRow linha(Connection& conn, const QString& sql, const Params& p = {})
{
    const auto r = platform::db::textRows(conn, sql, p);
    return r.isEmpty() ? TextRow() : r.first();
}

TextRow notaComCodigos(Connection& conn, int id)
{
    return linha(conn,
                 QStringLiteral("select n.*,\n"
                                "i.codigo as ItemListaServico, i.descricao as xItemListaServico,\n"
                                "c.codigo as CodigoTributacaoMunicipio, codigo_nacional\n"
                                "from nf_servico as n\n"
                                "left join item_lista_servico as i on i.id_lista_item_servico = n.id_item_lista_servico\n"
                                "left join codigo_trib_mun as c on c.id_codigo_trib_mun = n.id_codigo_trib_mun\n"
                                "where id_nf_servico= :id"),
                 {{QStringLiteral("id"), id}});
}

TextRow empresa(Connection& conn)
{
    return linha(conn, QStringLiteral("select * from empresa limit 1"));
}

// The access key: the digits of the saved NFS-e's file name.
QString chaveDoArquivo(const QString& nomeArq)
{
    return platform::digitsOf(QFileInfo(nomeArq).fileName());
}

// The operating system's move; a failure leaves the file as it was.
void renomeia(const QString& de, const QString& para)
{
    if (de == para || !QFile::exists(de))
        return;
    QDir().mkpath(QFileInfo(para).absolutePath());
    QFile::remove(para);
    (void)QFile::rename(de, para);
}

fx::TnfseNaturezaOperacao natureza(const QString& texto, fx::TnfseNaturezaOperacao atual)
{
    using N = fx::TnfseNaturezaOperacao;
    if (texto.isEmpty())
        return N::no0;
    const std::pair<const char*, N> tabela[] = {
        {"Tributação no município", N::no1},
        {"Tributação fora do município", N::no2},
        {"Isenção", N::no3},
        {"Imune", N::no4},
        {"Exigibilidade suspensa por decisão judicial", N::no5},
        {"Exigibilidade suspensa por procedimento administrativo", N::no6},
    };
    for (const auto& [t, v] : tabela)
        if (texto == QString::fromUtf8(t))
            return v;
    return atual;
}

struct Autorizacao {
    int rps = 0;
    QString numero;
    QString chave;
};

// The order's receivables of an authorised note, in the caller's transaction (the one that records the
// authorisation), under the note's row lock: made only for an order that has none, each title once per note (the
// unique key of the note's titles). Titles an order already has, paid or not, are kept as they are.
void insereTitulos(Connection& conn, int id, const QString& numeroNfse)
{
    const TextRow nota = linha(conn, QStringLiteral("select * from nf_servico where id_nf_servico = :id"), {{QStringLiteral("id"), id}});
    const int idOs = rowInt(nota, "id_os");
    if (idOs <= 0)
        return;
    const TextRow cond = linha(conn, QStringLiteral("select * from condicaopag\nwhere codigo= :codigo"),
                               {{QStringLiteral("codigo"), rowInt(nota, "id_condicao_pagamento")}});
    const int parcelas = cond.isEmpty() ? 0 : int(rowDecimal(cond, "parcelas").round(0).toDouble());
    const QString cobranca = rowText(cond, "cobranca");
    if (parcelas <= 0 || (cobranca != kSim && cobranca != QLatin1String("BOLETO")))
        return;
    const Params os {{QStringLiteral("id_os"), QString::number(idOs)}};
    if (!conn.selectValue(QStringLiteral("select 1 from contas_receber where id_os= :id_os limit 1"), os).isNull())
        return;
    const Decimal total = rowDecimal(nota, "total_servicos");
    const Decimal v = (total / Decimal(parcelas)).round(2, platform::RoundingMode::HalfEven);
    const Decimal resto = (total - Decimal(parcelas) * v).round(2, platform::RoundingMode::HalfEven);
    const QDate emissao = QDate::currentDate();
    const TextRow cli = linha(conn,
                              QStringLiteral("select c.id_cliente, cc.localizacao, cc.id_operacao_cobranca from clientes as c\n"
                                             "left join os on os.id_cliente= c.id_cliente\n"
                                             "left join clientes_valor_credito as cc on c.id_cliente=cc.id_cliente\n"
                                             "where id_os= :id_os"),
                              {{QStringLiteral("id_os"), idOs}});
    const QVariant tipo = conn.selectValue(QStringLiteral("select tipo_titulo_default from empresa limit 1"));
    const auto opcional = [&](const char* c) { return rowText(cli, c).isEmpty() ? QVariant() : QVariant(rowInt(cli, c)); };
    for (int i = 1; i <= parcelas; ++i) {
        finance::receber::TituloOs t;
        t.idOs = idOs;
        t.idNfServico = id;
        t.idCliente = rowText(cli, "id_cliente").isEmpty() ? nota.value(QStringLiteral("id_cliente")).toInt() : rowInt(cli, "id_cliente");
        t.tipoTitulo = tipo;
        t.titulo = QStringLiteral("S") + numeroNfse + QLatin1Char('-') + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        t.localizacao = opcional("localizacao");
        t.operacaoCobranca = opcional("id_operacao_cobranca");
        t.vencimento = emissao.addMonths(i);
        t.valor = i == 1 ? v + resto : v;
        finance::receber::insereTituloOs(conn, t);
    }
}

// The pending authorisation written as the note's row, with its receivables, in one step with the end of the
// pending record. Any station may run it (at start, all at once): the pending row's lock lets one through, and
// the others find nothing left to do.
bool gravaPendente(Connection& conn, int id)
{
    return shell::gravaEmTransacao(conn, [&]() -> bool {
        const Params p {{QStringLiteral("id"), id}};
        const TextRow pend = linha(conn,
                                   QStringLiteral("select * from nf_servico_autorizacoes_pendentes where id_nf_servico = :id"
                                                  " for update"),
                                   p);
        if (pend.isEmpty())
            return false;
        (void)shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), id);
        // (a note recorded again, as by its second copy, keeps the date it was issued on)
        conn.execSql(QStringLiteral("update nf_servico n set numero = a.numero, rps = a.rps, status = 'AUTORIZADA',"
                                    " chave = a.chave, data_emissao = case when n.status = 'AUTORIZADA' then n.data_emissao"
                                    " else a.data_emissao end, transmissao_estacao = null,"
                                    " transmissao_inicio = null"
                                    " from nf_servico_autorizacoes_pendentes a"
                                    " where a.id_nf_servico = n.id_nf_servico and n.id_nf_servico = :id"),
                     p);
        insereTitulos(conn, id, rowText(pend, "numero"));
        conn.execSql(QStringLiteral("delete from nf_servico_autorizacoes_pendentes where id_nf_servico = :id"), p);
        return true;
    });
}

// The authorisation first stands on its own, then the row and the titles are written from it.
void registraAutorizacao(Connection& conn, int id, const Autorizacao& a, const QDateTime& agora)
{
    shell::gravaEmTransacao(conn, [&] {
        conn.execSql(QStringLiteral("insert into nf_servico_autorizacoes_pendentes (id_nf_servico, rps, numero, chave, data_emissao)"
                                    " values (:id, :rps, :numero, :chave, :data) on conflict (id_nf_servico) do update"
                                    " set rps = excluded.rps, numero = excluded.numero, chave = excluded.chave,"
                                    " data_emissao = excluded.data_emissao"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("rps"), a.rps},
                      {QStringLiteral("numero"), a.numero.left(15)},
                      {QStringLiteral("chave"), a.chave.left(50)},
                      {QStringLiteral("data"), agora}});
    });
    (void)gravaPendente(conn, id);
}

// An order with paid titles keeps the titles it has: the user is told none were made.
void avisaTitulosPagos(Connection& conn, int id, const InteracaoNfse& ui)
{
    if (!conn.selectValue(QStringLiteral("select 1 from contas_receber r join nf_servico n on r.id_os = n.id_os::text"
                                         " where n.id_nf_servico = :id and n.id_os > 0 and r.valor_pago > 0"
                                         " and r.id_nf_servico is distinct from n.id_nf_servico limit 1"),
                          {{QStringLiteral("id"), id}})
             .isNull())
        alerta(ui, QStringLiteral("Alerta"),
               QStringLiteral("Existem títulos ja pagos no contas a receber, os títulos não serão recriados."));
}

bool temPendente(Connection& conn, int id)
{
    return !conn.selectValue(QStringLiteral("select 1 from nf_servico_autorizacoes_pendentes where id_nf_servico = :id"),
                             {{QStringLiteral("id"), id}})
                .isNull();
}

// The boletos of the order's titles, each numbered at the bank account under its counter's lock.
bool geraBoletos(Connection& conn, int idOs, const QString& rps, const ConfiguracaoNfse& cfg, const InteracaoNfse& ui)
{
    QList<int> titulos;
    for (const TextRow& t : platform::db::textRows(conn, QStringLiteral("select id_contas_receber from contas_receber"
                                                                        " where id_os= :id_os order by id_contas_receber"),
                                                   {{QStringLiteral("id_os"), QString::number(idOs)}}))
        titulos << t.value(QStringLiteral("id_contas_receber")).toInt();
    if (titulos.isEmpty() || !ui.confirma || !ui.confirma(QStringLiteral("Deseja gerar e anexar os boletos ao email")))
        return true;
    const auto banco = [&](const QString& b) {
        return conn.selectValue(QStringLiteral("select codigo from bancos where banco= :banco"), {{QStringLiteral("banco"), b}});
    };
    QString escolhido = cfg.bancoPadrao.trimmed();
    if (!escolhido.isEmpty()) {
        if (banco(escolhido).isNull()) {
            alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Banco padrão nas configurações locais inválido"));
            return false;
        }
    } else {
        const std::optional<QString> b = ui.escolheBanco ? ui.escolheBanco() : std::nullopt;
        escolhido = b ? *b : QStringLiteral("-");
    }
    const QVariant idBanco = banco(escolhido);
    if (idBanco.isNull()) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Banco inválido para geração do boleto"));
        return false;
    }
    int k = 0;
    for (const int t : titulos) {
        ++k;
        shell::gravaEmTransacao(conn, [&] { finance::cobranca::numeraTituloNoBanco(conn, t, idBanco.toInt()); });
        if (ui.geraBoleto)
            ui.geraBoleto(idBanco.toInt(), t,
                          cfg.caminhoDfe + QStringLiteral("boletos/nfse_") + rps + QLatin1Char('-') + QString::number(k)
                              + QStringLiteral(".pdf"));
    }
    return true;
}

// The issuer and its municipality (which chooses the provider) from the company row; true for the national
// standard.
bool configuraEmitente(TZUDaNFSeX& nfse, const TextRow& emp)
{
    auto& geral = nfse.Configuracoes().Geral();
    geral.Emitente.CNPJ = rowText(emp, "cnpj");
    if (const int mun = rowInt(emp, "id_municipio_ibge"); mun != geral.CodigoMunicipio())
        geral.SetCodigoMunicipio(mun);
    const bool nacional = geral.Provedor == fx::TnfseProvedor::proPadraoNacional;
    geral.Emitente.InscMun = nacional ? QString() : rowText(emp, "inscmun");
    return nacional;
}

// The DANFSe of note 0 printed (and its PDF written when asked) with what the page shows of the shop and the
// note as sent may leave out (the national DPS carries neither its name, its municipal registration, its address
// nor its phone): taken from the company row where the note has nothing, for the printing only, so the note saved
// or sent stays as it is.
void imprimeComAEmpresa(TZUDaNFSeX& nfse, const TextRow& emp, const InteracaoNfse& ui, bool pdf)
{
    if (nfse.NotasFiscais().Count() == 0)
        return;
    auto& p = nfse.NotasFiscais().Items(0).NFSe().Prestador;
    const auto antes = p;
    if (p.RazaoSocial.trimmed().isEmpty())
        p.RazaoSocial = rowText(emp, "razaosocial");
    if (p.NomeFantasia.trimmed().isEmpty())
        p.NomeFantasia = rowText(emp, "fantasia");
    if (p.IdentificacaoPrestador.InscricaoMunicipal.trimmed().isEmpty())
        p.IdentificacaoPrestador.InscricaoMunicipal = rowText(emp, "inscmun");
    if (p.Contato.Telefone.trimmed().isEmpty())
        p.Contato.Telefone = rowText(emp, "telefone1");
    if (p.Endereco.Endereco.trimmed().isEmpty()) {
        p.Endereco.Endereco = rowText(emp, "endereco");
        p.Endereco.Numero = rowText(emp, "numero");
        p.Endereco.Complemento = rowText(emp, "complemento");
        p.Endereco.Bairro = rowText(emp, "bairro");
        p.Endereco.CodigoMunicipio = rowText(emp, "id_municipio_ibge");
        p.Endereco.xMunicipio = rowText(emp, "cidade");
        p.Endereco.UF = rowText(emp, "uf");
        p.Endereco.CEP = rowText(emp, "cep");
    }
    try {
        if (ui.imprime)
            ui.imprime();
        if (pdf && ui.imprimePdf)
            ui.imprimePdf();
    } catch (...) {
        p = antes;
        throw;
    }
    p = antes;
}

bool bancoDeTeste(Connection& conn)
{
    return conn.selectValue(QStringLiteral("select upper(trim(coalesce(nfse_base_teste, ''))) from empresa limit 1")).toString()
           == kSim;
}

// ---- one station at a time at the authority ----------------------------------------------------------------

// The lock a station holds on its own connection while it talks to the authority about a note: another station
// cannot take it, and a station that dies lets it go with its connection.
class TravaTransmissao {
public:
    TravaTransmissao(Connection& conn, int id, bool tomarJa = true) : m_conn(conn), m_id(id)
    {
        if (tomarJa)
            (void)toma();
    }
    // Taken once however often it is asked for (a save run again after a conflict asks again).
    bool toma()
    {
        if (!m_tomada)
            m_tomada = m_conn
                           .selectValue(QStringLiteral("select pg_try_advisory_lock(hashtext('nf_servico_transmissao'), :id)"),
                                        {{QStringLiteral("id"), m_id}})
                           .toBool();
        return m_tomada;
    }
    ~TravaTransmissao()
    {
        if (!m_tomada)
            return;
        try {
            (void)m_conn.selectValue(QStringLiteral("select pg_advisory_unlock(hashtext('nf_servico_transmissao'), :id)"),
                                     {{QStringLiteral("id"), m_id}});
        } catch (const std::exception&) {
            // A connection that broke has let the lock go already.
        }
    }
    TravaTransmissao(const TravaTransmissao&) = delete;
    TravaTransmissao& operator=(const TravaTransmissao&) = delete;
    [[nodiscard]] bool tomada() const { return m_tomada; }

private:
    Connection& m_conn;
    int m_id;
    bool m_tomada = false;
};

// Who is transmitting the note, for the station that finds it taken.
QString mensagemOcupada(Connection& conn, int id)
{
    const TextRow r = linha(conn,
                            QStringLiteral("select transmissao_estacao, to_char(transmissao_inicio, 'DD/MM/YYYY HH24:MI:SS') as inicio"
                                           " from nf_servico where id_nf_servico = :id"),
                            {{QStringLiteral("id"), id}});
    // A cancellation, or a transmission whose outcome is being written, names no station.
    if (rowText(r, "transmissao_estacao").isEmpty())
        return QStringLiteral("Outra estação está tratando esta NFS-e com a autoridade neste momento. Aguarde e tente de novo.");
    return QStringLiteral("Esta NFS-e está sendo transmitida pela estação %1 desde %2. Aguarde o retorno da autoridade.")
        .arg(rowText(r, "transmissao_estacao"), rowText(r, "inicio"));
}

// Another station at the authority with the note, and who. Looked at under the note's row lock, which that
// station holds while it takes its lock and writes its name and time, so they are never read before written.
std::optional<QString> ocupadaPorOutra(Connection& conn, int id)
{
    return shell::gravaEmTransacao(conn, [&]() -> std::optional<QString> {
        (void)shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), id);
        const TravaTransmissao trava(conn, id);
        if (trava.tomada())
            return std::nullopt;
        return mensagemOcupada(conn, id);
    });
}

QString estacaoLocal(const ConfiguracaoNfse& cfg)
{
    return (cfg.estacao.trimmed().isEmpty() ? QSysInfo::machineHostName() : cfg.estacao.trimmed()).left(60);
}

struct Tomada {
    QString recusa;         // why nothing is sent
    bool pendente = false;  // an authorisation is still to be written
    bool perguntar = false; // the DPS may be at the authority: ask before sending
    QString idDps;
    QString protocolo;      // the batch the town took the RPS in, when it answers later
    int rps = 0;
};

// "EM TRANSMISSAO" taken, with the station and the time, under the note's row lock, committed before anything
// goes out; the station's lock `trava` is taken under the same row lock, so a station that finds it taken reads
// who holds it. A note already in that state (a station that gave up or died) is asked about first.
Tomada tomaTransmissao(Connection& conn, TravaTransmissao& trava, int id, int rps, const QString& idDps, const QString& estacao)
{
    return shell::gravaEmTransacao(conn, [&]() -> Tomada {
        Tomada t;
        const TextRow r = shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), id);
        const QString status = r.value(QStringLiteral("status"));
        if (!notaTransmissivel(status)) {
            t.recusa = QStringLiteral("Nota já autorizada.");
            return t;
        }
        if (temPendente(conn, id)) {
            t.pendente = true;
            return t;
        }
        if (!trava.toma()) {
            t.recusa = mensagemOcupada(conn, id);
            return t;
        }
        const Params p {{QStringLiteral("id"), id}};
        const TextRow n = linha(conn, QStringLiteral("select rps, enviada, id_dps, protocolo from nf_servico_numeracao where id_nf_servico = :id"
                                                     " for update"),
                                p);
        // What became of the number this station generated the note with, as the numbering row tells it.
        if (n.isEmpty() || rowInt(n, "rps") != rps) {
            t.recusa = n.isEmpty() ? QStringLiteral("O RPS %1 não vale mais para esta nota. Gere a NFS-e novamente.").arg(rps)
                                   : QStringLiteral("O RPS %1 não vale mais para esta nota: ela foi gerada de novo em outra estação,"
                                                    " com o RPS %2. Gere a NFS-e novamente.")
                                         .arg(rps)
                                         .arg(rowInt(n, "rps"));
            return t;
        }
        if (rowText(n, "enviada") == kSim) {
            t.recusa = QStringLiteral("O envio do RPS %1 desta nota terminou sem autorização e o número não vale mais. Gere a"
                                      " NFS-e novamente.")
                           .arg(rps);
            return t;
        }
        t.perguntar = status == QLatin1String(kEmTransmissao);
        t.idDps = rowText(n, "id_dps").isEmpty() ? idDps : rowText(n, "id_dps");
        t.protocolo = rowText(n, "protocolo");
        t.rps = rps;
        conn.execSql(QStringLiteral("update nf_servico_numeracao set id_dps = :dps where id_nf_servico = :id"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("dps"), t.idDps}});
        conn.execSql(QStringLiteral("update nf_servico set status = :st, transmissao_estacao = :e, transmissao_inicio = localtimestamp"
                                    " where id_nf_servico = :id"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("st"), QString::fromLatin1(kEmTransmissao)},
                      {QStringLiteral("e"), estacao}});
        return t;
    });
}

// The authority refused the DPS, or it never left: the note is back to "NAO TRANSMITIDA"; a refused number is spent.
void devolveNota(Connection& conn, int id, bool recusada)
{
    shell::gravaEmTransacao(conn, [&] {
        (void)shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), id);
        const Params p {{QStringLiteral("id"), id}};
        conn.execSql(QStringLiteral("update nf_servico set status = :st, transmissao_estacao = null, transmissao_inicio = null"
                                    " where id_nf_servico = :id and status = :em"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("st"), QString::fromLatin1(kNaoTransmitida)},
                      {QStringLiteral("em"), QString::fromLatin1(kEmTransmissao)}});
        conn.execSql(QStringLiteral("update nf_servico_numeracao set protocolo = null where id_nf_servico = :id"), p);
        if (recusada)
            conn.execSql(QStringLiteral("update nf_servico_numeracao set enviada = 'SIM' where id_nf_servico = :id"), p);
    });
}

QString primeiroErro(const fx::TNFSeWebserviceResponse& r)
{
    if (r.Erros.Count() == 0)
        return QStringLiteral("sem resposta");
    return r.Erros[0].Codigo + QStringLiteral(" - ") + r.Erros[0].Descricao;
}

// Messages of the authority itself among a reply's (not the program's own, not a gateway's page, not "DPS já
// existe").
bool temMensagemDaAutoridade(const fx::TNFSeWebserviceResponse& r)
{
    for (const auto& e : r.Erros)
        if (!e.Codigo.startsWith(QLatin1Char('X')) && e.Codigo != fx::kErroRespostaNaoJson && e.Codigo != fx::kErroDpsExistente)
            return true;
    return false;
}

// Whether the authority can be asked what it holds for an RPS: the national API always (by the DPS's id), a
// municipal provider when it offers a query by RPS.
bool temConsultaPorRps(TZUDaNFSeX& nfse)
{
    const auto& g = nfse.Configuracoes().Geral();
    return g.Provedor == fx::TnfseProvedor::proPadraoNacional || g.ServicosDisponibilizados.ConsultarRps;
}

// Whether the provider serves the DANFSe itself (the national API does; most towns do not, and their notes are
// printed by the shop's own page).
bool danfseDoProvedor(TZUDaNFSeX& nfse)
{
    return nfse.Provider() && nfse.Provider()->ConfigGeral().ServicosDisponibilizados.ObterDANFSE;
}

QString nomeProvedor(TZUDaNFSeX& nfse)
{
    const QString x = nfse.Configuracoes().Geral().xProvedor().trimmed();
    return x.isEmpty() ? QStringLiteral("do município") : x;
}

// What the note asked about says of itself: its RPS and the provider, to know a returned note for ours.
struct Identidade {
    int rps = 0;
    QString serie;
    QString cnpj;
    QString inscricao;
    QString tomador; // the taker's document, which some towns' query by RPS needs
};

Identidade identidadeDe(const TNFSe& r, int rps)
{
    return {rps, r.IdentificacaoRps.Serie.trimmed(), platform::digitsOf(r.Prestador.IdentificacaoPrestador.CpfCnpj),
            r.Prestador.IdentificacaoPrestador.InscricaoMunicipal.trimmed(), platform::digitsOf(r.Tomador.IdentificacaoTomador.CpfCnpj)};
}

QString semPontuacao(const QString& t)
{
    QString r;
    for (const QChar c : t)
        if (c.isLetterOrNumber())
            r += c.toUpper();
    return r;
}

bool mesmoNumero(const QString& a, const QString& b)
{
    bool okA = false;
    bool okB = false;
    const qlonglong na = platform::digitsOf(a).toLongLong(&okA);
    const qlonglong nb = platform::digitsOf(b).toLongLong(&okB);
    return okA && okB ? na == nb : a.trimmed() == b.trimmed();
}

// Why the note the town returned is not the one asked for: another RPS number or series, another provider's CNPJ or
// municipal registration (each compared where the returned note carries it; a note without its RPS is nobody's).
// Empty when it is ours.
QString outraNota(const TNFSe& devolvida, const Identidade& nossa)
{
    const auto& id = devolvida.IdentificacaoRps;
    const auto& p = devolvida.Prestador.IdentificacaoPrestador;
    if (id.Numero.trimmed().isEmpty())
        return QStringLiteral("sem o número do RPS");
    QStringList diferencas;
    if (!mesmoNumero(id.Numero, QString::number(nossa.rps)))
        diferencas << QStringLiteral("RPS %1").arg(id.Numero.trimmed());
    if (!id.Serie.trimmed().isEmpty() && !nossa.serie.isEmpty() && semPontuacao(id.Serie) != semPontuacao(nossa.serie))
        diferencas << QStringLiteral("série %1").arg(id.Serie.trimmed());
    if (!platform::digitsOf(p.CpfCnpj).isEmpty() && !nossa.cnpj.isEmpty() && platform::digitsOf(p.CpfCnpj) != nossa.cnpj)
        diferencas << QStringLiteral("prestador de CNPJ/CPF %1").arg(platform::digitsOf(p.CpfCnpj));
    if (!semPontuacao(p.InscricaoMunicipal).isEmpty() && !nossa.inscricao.isEmpty()
        && semPontuacao(p.InscricaoMunicipal) != semPontuacao(nossa.inscricao))
        diferencas << QStringLiteral("inscrição municipal %1").arg(p.InscricaoMunicipal.trimmed());
    return diferencas.join(QStringLiteral(", "));
}

// What the authority holds for the note's RPS: the national API by the DPS's id, the municipal providers by their
// query by RPS (whose answer brings the note itself, adopted only when it is the one asked for; a town whose query
// answers only whether it holds the RPS is taken at its word for the RPS the query named).
struct Consulta {
    enum { Autorizada, NaoRecebida, OutraNota, Desconhecida } situacao = Desconhecida;
    QString chave;
    QString numero; // when the answer brought the note
    QString erro;
};

Consulta consultaRps(TZUDaNFSeX& nfse, const QString& idDps, const Identidade& nossa)
{
    Consulta c;
    const bool nacional = nfse.Configuracoes().Geral().Provedor == fx::TnfseProvedor::proPadraoNacional;
    try {
        if (nacional)
            nfse.ConsultarDPSPorChave(idDps);
        else
            nfse.ConsultarNFSePorRps(QString::number(nossa.rps), nossa.serie, QStringLiteral("1"), {}, nossa.tomador);
    } catch (const std::exception& e) {
        c.erro = QString::fromUtf8(e.what());
        return c;
    }
    const auto& r = nfse.WebService().ConsultaNFSeporRps;
    const bool semNota = !nacional && nfse.Provider() && nfse.Provider()->ConfigGeral().ConsultaRpsSemNota;
    if (nacional && r.Sucesso && !r.idNota.isEmpty()) {
        c.situacao = Consulta::Autorizada;
        c.chave = r.idNota;
    } else if (semNota && r.Sucesso && r.NumeroNota.isEmpty()) {
        c.situacao = Consulta::Autorizada;
        c.numero = QString::number(nossa.rps);
    } else if (!nacional && r.Sucesso && !r.NumeroNota.isEmpty()) {
        const fx::TNotaFiscal* nota = nfse.NotasFiscais().FindByNFSe(r.NumeroNota);
        // A note the provider kept out of the list because it names another RPS.
        for (const auto& resumo : r.Resumos)
            if (!nota && resumo.NumeroNota == r.NumeroNota && !resumo.NumeroRps.trimmed().isEmpty()
                && !mesmoNumero(resumo.NumeroRps, QString::number(nossa.rps))) {
                c.situacao = Consulta::OutraNota;
                c.numero = r.NumeroNota;
                c.erro = QStringLiteral("RPS %1").arg(resumo.NumeroRps.trimmed());
                return c;
            }
        TNFSe devolvida;
        fx::TtpXML tipo = fx::TtpXML::txmlNFSe;
        QString tratado;
        if (!nota || !nfse.Provider() || nota->XmlNfseArmazenado().isEmpty()
            || !nfse.Provider()->LerXML(nota->XmlNfseArmazenado(), devolvida, tipo, tratado)) {
            c.erro = QStringLiteral("a NFS-e %1 da resposta não pôde ser lida").arg(r.NumeroNota);
            return c;
        }
        if (const QString outra = outraNota(devolvida, nossa); !outra.isEmpty()) {
            c.situacao = Consulta::OutraNota;
            c.numero = r.NumeroNota;
            c.erro = outra;
            return c;
        }
        c.situacao = Consulta::Autorizada;
        c.numero = r.NumeroNota;
        c.chave = chaveDoArquivo(nota->NomeArq);
    } else if (nacional ? r.RespStatusCode == 404
                        : (r.RespStatusCode == 0 || r.RespStatusCode == 200) && temMensagemDaAutoridade(r)) {
        c.situacao = Consulta::NaoRecebida;
    } else {
        c.erro = primeiroErro(r);
    }
    return c;
}

// The NFS-e of `chave` read from the authority into the note list (its file saved): its number, or nothing.
std::optional<QString> leNfsePorChave(TZUDaNFSeX& nfse, const QString& chave, QString& erro)
{
    try {
        nfse.ConsultarNFSePorChave(chave);
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    const auto& r = nfse.WebService().ConsultaNFSe;
    const auto& notas = nfse.NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i)
        if (chaveDoArquivo(notas.Items(i).NomeArq) == chave && !notas.Items(i).NFSe().Numero.isEmpty())
            return notas.Items(i).NFSe().Numero;
    erro = r.Sucesso ? QStringLiteral("a NFS-e não veio na resposta") : primeiroErro(r);
    return std::nullopt;
}

// Nothing reached the authority: the component stopped the call before handing it to the transport (its checks of
// the notes, of the user, password or key, validation, signing), or answered with its own pre-send messages only.
bool naoEnviada(const fx::TNFSeWebserviceResponse& r)
{
    static const QStringList locais {QStringLiteral("X001"), QStringLiteral("X002"), QStringLiteral("X003"), QStringLiteral("X005"),
                                     QStringLiteral("X800"), QStringLiteral("X801")};
    if (r.Erros.Count() == 0 || r.RespStatusCode != 0)
        return false;
    if (!r.Enviado)
        return true;
    for (const auto& e : r.Erros)
        if (!locais.contains(e.Codigo))
            return false;
    return true;
}

// The town's own code for an RPS it already holds, among a reply's messages (its provider's table).
bool rpsJaInformado(TZUDaNFSeX& nfse, const fx::TNFSeWebserviceResponse& r)
{
    if (!nfse.Provider())
        return false;
    for (const auto& e : r.Erros)
        if (nfse.Provider()->Codigos().RpsJaRecebido(e.Codigo))
            return true;
    return false;
}

// A refusal the authority itself gave: its own messages in a reply it answered as a client error (the national
// API) or as a normal reply (the municipal web services).
bool recusadaPelaAutoridade(const fx::TNFSeWebserviceResponse& r)
{
    const int s = r.RespStatusCode;
    const bool resposta = s == 0 || s == 200 || (s >= 400 && s < 500 && s != 404 && s != 408 && s != 429);
    return resposta && temMensagemDaAutoridade(r);
}

bool dpsJaExiste(const fx::TNFSeWebserviceResponse& r)
{
    for (const auto& e : r.Erros)
        if (e.Codigo == fx::kErroDpsExistente)
            return true;
    return false;
}

// How the town takes a note: by its unit call where it serves one (the national API always), else by its
// synchronous batch, else by the batch it answers later under a protocol. A town serving only that batch answers
// any other call with "not implemented", nothing sent.
fx::TmodoEnvio modoEnvio(TZUDaNFSeX& nfse)
{
    const auto& g = nfse.Configuracoes().Geral();
    const auto& s = g.ServicosDisponibilizados;
    if (g.Provedor == fx::TnfseProvedor::proPadraoNacional || s.EnviarUnitario)
        return fx::TmodoEnvio::meUnitario;
    if (s.EnviarLoteSincrono)
        return fx::TmodoEnvio::meLoteSincrono;
    if (s.EnviarLoteAssincrono)
        return fx::TmodoEnvio::meLoteAssincrono;
    return fx::TmodoEnvio::meUnitario;
}

// The receipt of the batch the town took, kept before anything else is done with the note.
void guardaProtocolo(Connection& conn, int id, const QString& protocolo)
{
    shell::gravaEmTransacao(conn, [&] {
        conn.execSql(QStringLiteral("update nf_servico_numeracao set protocolo = nullif(:p, '') where id_nf_servico = :id"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("p"), protocolo.left(60)}});
    });
}

// What a batch the town took came to, by the batch situation and batch queries just answered.
enum class Lote { Autorizada, Recusada, JaInformado, EmProcessamento, Desconhecida };

// The batch's messages say the town already holds its RPS (sent before in another batch).
bool loteJaInformado(TZUDaNFSeX& nfse)
{
    return rpsJaInformado(nfse, nfse.WebService().ConsultaLoteRps) || rpsJaInformado(nfse, nfse.WebService().ConsultaSituacao);
}

Lote leituraDoLote(TZUDaNFSeX& nfse, const TNFSe& r)
{
    if (!r.CodigoVerificacao.isEmpty())
        return Lote::Autorizada;
    const auto& cs = nfse.WebService().ConsultaSituacao;
    if (!cs.Sucesso || cs.Situacao.isEmpty() || !nfse.Provider())
        return Lote::Desconhecida;
    // The situation by the town's own codes (ABRASF: 2 not processed yet, 3 processed with errors; others number
    // them otherwise).
    bool ok = false;
    const fx::TSituacaoLoteRps s = nfse.Provider()->StrToSituacaoLoteRps(ok, cs.Situacao);
    if (ok && s == fx::TSituacaoLoteRps::sLoteProcessadoErro)
        return loteJaInformado(nfse) ? Lote::JaInformado : Lote::Recusada;
    if (ok && (s == fx::TSituacaoLoteRps::sLoteNaoProcessado || s == fx::TSituacaoLoteRps::sLoteEmProcessamento))
        return Lote::EmProcessamento;
    return Lote::Desconhecida;
}

// The town's reasons for a batch processed with errors.
QString motivoDoLote(TZUDaNFSeX& nfse)
{
    for (const fx::TNFSeWebserviceResponse* r : {static_cast<const fx::TNFSeWebserviceResponse*>(&nfse.WebService().ConsultaLoteRps),
                                                 static_cast<const fx::TNFSeWebserviceResponse*>(&nfse.WebService().ConsultaSituacao)})
        for (const auto& e : r->Erros)
            if (!e.Codigo.startsWith(QLatin1Char('X')))
                return e.Codigo + QStringLiteral(" - ") + e.Descricao;
    return QStringLiteral("lote processado com erro");
}

// The batch asked about again by its protocol: its situation (where served), then its notes unless it is still
// waiting to be processed.
Lote consultaLote(TZUDaNFSeX& nfse, const QString& protocolo, const TNFSe& r)
{
    auto& ws = nfse.WebService();
    ws.ConsultaSituacao.Clear();
    ws.ConsultaLoteRps.Clear();
    const auto& s = nfse.Configuracoes().Geral().ServicosDisponibilizados;
    try {
        if (s.ConsultarSituacao)
            nfse.ConsultarSituacao(protocolo);
        if (s.ConsultarLote && leituraDoLote(nfse, r) != Lote::EmProcessamento)
            nfse.ConsultarLoteRps(protocolo);
    } catch (const std::exception&) {
        return Lote::Desconhecida;
    }
    return leituraDoLote(nfse, r);
}

// A cancellation sent and not confirmed: written before the send, deleted with the confirmation.
bool cancelamentoPendente(Connection& conn, int id)
{
    return !conn.selectValue(QStringLiteral("select 1 from nf_servico_cancelamentos_pendentes where id_nf_servico = :id"),
                             {{QStringLiteral("id"), id}})
                .isNull();
}

void marcaCancelamentoPendente(Connection& conn, int id)
{
    conn.execSql(QStringLiteral("insert into nf_servico_cancelamentos_pendentes (id_nf_servico) values (:id)"
                                " on conflict (id_nf_servico) do nothing"),
                 {{QStringLiteral("id"), id}});
}

// The town's or the national API's answer goes in first: the database cancels an authorised note only with it.
void registraCancelada(Connection& conn, int id, const QString& resposta, const QString& protocolo = {})
{
    shell::gravaEmTransacao(conn, [&] {
        (void)shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), id);
        shell::RespostaEvento r;
        r.chave = conn.selectValue(QStringLiteral("select coalesce(nullif(trim(chave), ''), trim(numero)) from nf_servico"
                                                  " where id_nf_servico = :id"),
                                   {{QStringLiteral("id"), id}})
                      .toString();
        r.protocolo = protocolo;
        r.xml = resposta;
        shell::registraEventoFiscal(conn, QStringLiteral("NFSE"), id, QStringLiteral("CANCELAMENTO"), r);
        conn.execSql(QStringLiteral("update nf_servico set status = 'CANCELADA' where id_nf_servico = :id"),
                     {{QStringLiteral("id"), id}});
        conn.execSql(QStringLiteral("delete from nf_servico_cancelamentos_pendentes where id_nf_servico = :id"),
                     {{QStringLiteral("id"), id}});
    });
}

enum class NaOutraPonta : std::uint8_t { Cancelada, NaoCancelada, Desconhecida };

// After a cancellation that had no confirmation, what the other side says decides whether it is sent again:
// already cancelled there, the note is recorded so and nothing goes; not cancelled, it goes; when the other
// side does not say, only the user's yes sends it again. True when the cancellation is to be sent.
bool enviaCancelamentoDeNovo(Connection& conn, int id, NaOutraPonta situacao, const QString& motivo, const QString& onde,
                             const QString& resposta, const InteracaoNfse& ui, bool& cancelada)
{
    cancelada = false;
    switch (situacao) {
    case NaOutraPonta::NaoCancelada: return true;
    case NaOutraPonta::Cancelada:
        registraCancelada(conn, id, resposta);
        cancelada = true;
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota cancelada com sucesso (o cancelamento enviado antes já consta %1)").arg(onde));
        return false;
    case NaOutraPonta::Desconhecida: break;
    }
    const QString pergunta = QStringLiteral("Um cancelamento desta nota já foi enviado %1 sem confirmação, e a consulta da nota não"
                                            " disse se ela está cancelada: %2\nEnviar o cancelamento de novo?")
                                 .arg(onde == QLatin1String("na prefeitura") ? QStringLiteral("à prefeitura")
                                                                              : QStringLiteral("ao ambiente nacional"),
                                      motivo);
    return ui.confirma && ui.confirma(pergunta);
}

} // namespace

QString provedorNfse(Connection& conn)
{
    return conn.selectValue(QStringLiteral("select upper(trim(coalesce(provedor_nfse, ''))) from empresa limit 1")).toString();
}

QString recusaProvedorMunicipal(Connection& conn)
{
    const QString provedor = provedorNfse(conn);
    if (provedor == QLatin1String(kPadraoNacional))
        return {};
    const QString qual = provedor.isEmpty() ? QStringLiteral("O provedor de NFS-e da empresa não está informado")
                                            : QStringLiteral("O provedor de NFS-e da empresa (%1) é municipal").arg(provedor);
    return qual + QStringLiteral(": o sistema só emite e consulta NFS-e do padrão nacional (PROPADRAONACIONAL); de uma"
                                 " NFS-e municipal, reimprime e cancela a nota guardada na pasta. Nada foi enviado nem"
                                 " alterado.");
}

void reimprimeNfseMunicipal(Connection& conn, fiscal::nfselegado::TZUDaNFSe& legado, int id, const ConfiguracaoNfse& cfg,
                            const InteracaoNfse& ui)
{
    const TextRow nota = linha(conn, QStringLiteral("select * from nf_servico where id_nf_servico= :id"), {{QStringLiteral("id"), id}});
    if (nota.value(QStringLiteral("status")) != QLatin1String(kAutorizada)) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Somente Nota autorizada pode ser reimpressa"));
        return;
    }
    const QString numero = rowText(nota, "numero");
    const QString pdf = cfg.caminhoDfe + QStringLiteral("nfse/") + numero + QStringLiteral("-nfse.pdf");
    if (QFile::exists(pdf)) {
        if (ui.abreArquivo)
            ui.abreArquivo(pdf);
        return;
    }
    legado.PastaNFSe = cfg.caminhoDfe + QStringLiteral("nfse/");
    legado.NotasFiscais().Clear();
    const fiscal::nfselegado::TResultadoNFSe r = legado.ImprimirNFSeArmazenada(numero);
    if (!r.Ok) {
        QString texto = r.Mensagem.isEmpty() ? QStringLiteral("Não foi possível localizar nota para impressão") : r.Mensagem;
        // A stored note is read by its town's layout: what the set-up lacks may be why.
        if (const QString falta = legado.Configuracoes().Geral().ConfiguracaoFaltante(); !falta.isEmpty())
            texto += QStringLiteral("\n") + falta;
        alerta(ui, QStringLiteral("Alerta"), texto);
        return;
    }
    // The printer names its PDF by the note's identifier; the screen finds it by the number.
    if (!r.ArquivoPDF.isEmpty() && QFileInfo(r.ArquivoPDF) != QFileInfo(pdf))
        renomeia(r.ArquivoPDF, pdf);
}

bool cancelaNfseMunicipal(Connection& conn, fiscal::nfselegado::TZUDaNFSe& legado, int id, const QString& justificativa,
                          const ConfiguracaoNfse& cfg, const InteracaoNfse& ui)
{
    if (justificativa.trimmed().size() < 15) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Justificativa precisa ter pelo menos 15 caracteres"));
        return false;
    }
    // Another station may hold the note at the town: it is asked again only once that station let go.
    const TravaTransmissao trava(conn, id);
    if (!trava.tomada()) {
        alerta(ui, QStringLiteral("Alerta"), mensagemOcupada(conn, id));
        return false;
    }
    const TextRow nota = linha(conn, QStringLiteral("select * from nf_servico where id_nf_servico= :id"), {{QStringLiteral("id"), id}});
    if (nota.value(QStringLiteral("status")) != QLatin1String(kAutorizada)) {
        alerta(ui, QStringLiteral("Alerta"), nota.value(QStringLiteral("status")) == QLatin1String(kCancelada)
                                                 ? QStringLiteral("Nota já cancelada.")
                                                 : QStringLiteral("Somente Nota autorizada pode ser cancelada"));
        return false;
    }
    const QString numero = rowText(nota, "numero");
    legado.PastaNFSe = cfg.caminhoDfe + QStringLiteral("nfse/");
    if (!QFile::exists(legado.ArquivoNFSeArmazenada(numero))) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("XML não localizado na pasta"));
        return false;
    }
    const auto registra = [&ui](const QString& texto) {
        if (ui.registraLog && !texto.trimmed().isEmpty())
            ui.registraLog(texto);
    };
    // Without the town's files nothing can reach it: the user reads which is missing, and nothing goes.
    auto& geral = legado.Configuracoes().Geral();
    if (const QString falta = geral.ConfiguracaoFaltante(); !falta.isEmpty()) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota não cancelada: nada foi enviado à prefeitura. ") + falta);
        return false;
    }
    // The files read again: a provider file the shop put beside the program since the start counts now.
    try {
        geral.SetConfigMunicipio();
    } catch (const std::exception& e) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota não cancelada: nada foi enviado à prefeitura. ") + shell::mensagemErro(e));
        return false;
    }
    const bool consultaPorRps = legado.TemConsultaNFSePorRps();
    // The town is asked off the window's thread; the window keeps answering meanwhile.
    const auto espera = [&ui](auto& f) {
        if (ui.aguarda)
            ui.aguarda([&f] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return f.get();
    };
    if (cancelamentoPendente(conn, id)) {
        if (!consultaPorRps) {
            // Nobody can ask this town what it holds: the user decides, told so first.
            const QString pergunta =
                QStringLiteral("Um cancelamento desta nota já foi enviado à prefeitura sem confirmação, e o provedor (%1) não tem"
                               " consulta da NFS-e pelo RPS: o sistema não tem como saber se a prefeitura cancelou a nota. Confira"
                               " no site da prefeitura se a NFS-e %2 já consta cancelada.\nEnviar o cancelamento de novo?")
                    .arg(legado.PrefeituraEProvedor(), numero);
            if (!ui.confirma || !ui.confirma(pergunta))
                return false;
        } else {
            legado.NotasFiscais().Clear();
            auto q = legado.ConsultarCancelamentoNFSeArmazenadaEmSegundoPlano(numero);
            const fiscal::nfselegado::TConsultaCancelamento c = espera(q);
            registra(c.Detalhe);
            using S = fiscal::nfselegado::TSituacaoCancelamento;
            const NaOutraPonta situacao = c.Situacao == S::Cancelada      ? NaOutraPonta::Cancelada
                                          : c.Situacao == S::NaoCancelada ? NaOutraPonta::NaoCancelada
                                                                          : NaOutraPonta::Desconhecida;
            bool cancelada = false;
            if (!enviaCancelamentoDeNovo(conn, id, situacao, c.Mensagem, QStringLiteral("na prefeitura"), c.Resposta, ui,
                                         cancelada))
                return cancelada;
        }
    }
    marcaCancelamentoPendente(conn, id);
    legado.NotasFiscais().Clear();
    auto f = legado.CancelarNFSeArmazenadaEmSegundoPlano(numero, justificativa.trimmed());
    const fiscal::nfselegado::TResultadoNFSe r = espera(f);
    if (!r.Ok) {
        registra(r.Detalhe.isEmpty() ? QString() : QStringLiteral("NFS-e %1 não cancelada: %2").arg(numero, r.Detalhe));
        QString texto = QStringLiteral("Nota não cancelada: %1").arg(r.Mensagem);
        // An answer that never came leaves it unknown whether the town cancelled: said now, before the next try.
        if (!r.Detalhe.isEmpty() && !consultaPorRps)
            texto += QStringLiteral("\nO provedor (%1) não tem consulta da NFS-e pelo RPS: antes de enviar o cancelamento de novo,"
                                    " confira no site da prefeitura se a nota já consta cancelada.")
                         .arg(legado.PrefeituraEProvedor());
        alerta(ui, QStringLiteral("Alerta"), texto);
        return false;
    }
    registraCancelada(conn, id, r.Resposta);
    if (r.MotivoEnviado) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota cancelada com sucesso"));
    } else {
        // The town's layout has no field for it: kept in the log, and the user knows it did not go.
        registra(QStringLiteral("NFS-e %1 cancelada na prefeitura; justificativa, que o leiaute da prefeitura não recebe: %2")
                     .arg(numero, justificativa.trimmed()));
        alerta(ui, QStringLiteral("Alerta"),
               QStringLiteral("Nota cancelada com sucesso\nA justificativa não foi enviada à prefeitura: o leiaute do provedor (%1)"
                              " não tem campo para ela. Ela fica registrada no log do sistema.")
                   .arg(legado.PrefeituraEProvedor()));
    }
    return true;
}

QString codigoRetencaoPisCofins(const QString& pis, const QString& cofins, const QString& csll)
{
    const struct {
        const char *p, *c, *s, *codigo;
    } tabela[] = {{"NAO", "NAO", "NAO", "0"}, {"SIM", "SIM", "SIM", "3"}, {"SIM", "SIM", "NAO", "4"},
                  {"SIM", "NAO", "NAO", "5"}, {"NAO", "SIM", "NAO", "6"}, {"NAO", "SIM", "SIM", "7"},
                  {"NAO", "NAO", "SIM", "8"}};
    for (const auto& l : tabela)
        if (pis == QLatin1String(l.p) && cofins == QLatin1String(l.c) && csll == QLatin1String(l.s))
            return QString::fromLatin1(l.codigo);
    return QStringLiteral("9");
}

QString textoTributosAproximados(const TextRow& cod, const Decimal& total, const QString& obs)
{
    const auto parte = [&](const char* coluna) {
        return (rowDecimal(cod, coluna) / Decimal(100) * total).format(u"###0.00");
    };
    // The percentages as the column holds them, without the trailing zeros of the stored scale.
    const auto perc = [&](const char* coluna) { return rowDecimal(cod, coluna).normalized().toString(QLatin1Char(',')); };
    return QStringLiteral("Valor aproximado dos tributos: Federais R$ ") + parte("imp_federal") + QStringLiteral(" (")
           + perc("imp_federal") + QStringLiteral("%),") + QStringLiteral(" Estaduais R$ ") + parte("imp_estadual")
           + QStringLiteral(" (") + perc("imp_estadual") + QStringLiteral("%),") + QStringLiteral(" Municipais R$ ")
           + parte("imp_municipal") + QStringLiteral(" (") + perc("imp_municipal") + QStringLiteral("%) com base,")
           + QStringLiteral("na Lei 12.741/2012 e no Decreto 8.264/2014 - Fonte: IBPT.") + QChar(13) + obs;
}

void preencheRps(TNFSe& r, const DadosRps& d)
{
    const TextRow& n = d.nota;
    const TextRow& e = d.empresa;
    const QString numero = QString::number(d.rps);
    r.IdentificacaoRps.Numero = numero;
    r.Numero = numero;
    r.verAplic = QStringLiteral("1.0");
    r.IdentificacaoRps.Serie = QStringLiteral("1");
    r.IdentificacaoRps.Tipo = fx::TTipoRPS::trRPS;
    r.DataEmissao = d.agora;
    r.Competencia = d.agora;
    r.DataEmissaoRps = d.agora;
    r.NaturezaOperacao = natureza(n.value(QStringLiteral("natureza_operacao")), r.NaturezaOperacao);
    r.RegimeEspecialTributacao = fx::TnfseRegimeEspecialTributacao::retNenhum;

    const QString regime = n.value(QStringLiteral("regime_tributacao"));
    static const QStringList naoOptantes {QString(), QStringLiteral("Microempresa Municipal"), QStringLiteral("Estimativa"),
                                          QStringLiteral("Sociedade de Profissionais"), QStringLiteral("Cooperativa")};
    if (naoOptantes.contains(regime)) {
        r.OptanteSN = fx::TOptanteSN::osnNaoOptante;
        r.OptanteSimplesNacional = fx::TnfseSimNao::snNao;
    } else if (regime == QLatin1String("MEI Simples Nacional")) {
        r.OptanteSN = fx::TOptanteSN::osnOptanteMEI;
        r.OptanteSimplesNacional = fx::TnfseSimNao::snSim;
    } else if (regime == QLatin1String("ME EPP Simples Nacional")) {
        r.OptanteSN = fx::TOptanteSN::osnOptanteMEEPP;
        r.OptanteSimplesNacional = fx::TnfseSimNao::snSim;
        r.RegimeApuracaoSN = fx::TRegimeApuracaoSN::raFederaisMunicipalpeloSN;
        r.Servico.TipoLancamento = fx::TTipoLancamento::tlSimplesNacional;
    }
    r.IncentivadorCultural = n.value(QStringLiteral("incentivador")) == kSim ? fx::TnfseSimNao::snSim : fx::TnfseSimNao::snNao;
    r.Producao = d.ambiente == 0 ? fx::TnfseSimNao::snSim : fx::TnfseSimNao::snNao;
    r.StatusRps = fx::TStatusRPS::srNormal;

    auto& p = r.Prestador;
    p.IdentificacaoPrestador.CpfCnpj = rowText(e, "cnpj");
    if (!d.provedorNacional)
        p.IdentificacaoPrestador.InscricaoMunicipal = rowText(e, "inscmun");
    p.cUF = rowInt(e, "id_uf_ibge");
    p.IdentificacaoPrestador.InscricaoEstadual = rowText(e, "inscest");
    p.Endereco.Endereco = rowText(e, "endereco");
    p.Endereco.Numero = rowText(e, "numero");
    p.Endereco.Complemento = rowText(e, "complemento");
    p.Endereco.Bairro = rowText(e, "bairro");
    p.Endereco.CodigoMunicipio = rowText(e, "id_municipio_ibge");
    p.Endereco.xMunicipio = rowText(e, "cidade");
    p.Endereco.UF = rowText(e, "uf");
    p.Endereco.CEP = rowText(e, "cep");
    p.Endereco.CodigoPais = 1058;
    p.Endereco.xPais = QStringLiteral("Brasil");
    p.Contato.Email = rowText(e, "email");

    auto& t = r.Tomador;
    t.IdentificacaoTomador.CpfCnpj = rowText(n, "cliente_documento");
    if (!d.provedorNacional)
        t.IdentificacaoTomador.InscricaoMunicipal = rowText(n, "cliente_inscricao_municipal");
    t.IdentificacaoTomador.InscricaoEstadual = rowText(n, "cliente_inscricao_estadual");
    t.RazaoSocial = rowText(n, "cliente_nome");
    t.Endereco.Endereco = rowText(n, "cliente_endereco");
    t.Endereco.Numero = rowText(n, "cliente_numero");
    t.Endereco.Complemento = rowText(n, "cliente_complemento");
    t.Endereco.Bairro = rowText(n, "cliente_bairro");
    t.Endereco.CodigoMunicipio = rowText(n, "cliente_cod_mun_ibge");
    t.Endereco.xMunicipio = rowText(n, "cliente_cidade");
    t.Endereco.UF = rowText(n, "cliente_uf");
    t.Endereco.CEP = rowText(n, "cliente_cep");
    t.Endereco.CodigoPais = 1058;
    t.Endereco.xPais = QStringLiteral("Brasil");

    auto& s = r.Servico;
    auto& v = s.Valores;
    s.Discriminacao = n.value(QStringLiteral("descricao"));
    s.infoCompl.xInfComp = n.value(QStringLiteral("obs"));
    v.ValorServicos = rowDecimal(n, "total_servicos");
    v.ValorDeducoes = rowDecimal(n, "deducoes");
    v.DescontoIncondicionado = rowDecimal(n, "desconto_incond");
    v.DescontoCondicionado = rowDecimal(n, "desconto_cond");
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    v.ValorInss = rowDecimal(n, "inss");
    v.AliquotaIr = rowDecimal(n, "pir");
    v.ValorIr = rowDecimal(n, "ir");
    v.ValorCsll = rowDecimal(n, "csll");
    v.totTrib.vTotTribEst = Decimal();
    v.Aliquota = rowDecimal(n, "aliquota");
    v.ValorIss = rowDecimal(n, "issqn");
    v.tribMun.pAliq = rowDecimal(n, "aliquota") / Decimal(100);
    v.tribMun.tribISSQN = fx::TtribISSQN::tiOperacaoTributavel;
    v.totTrib.vTotTribMun = rowDecimal(n, "issqn");

    // A profile saved without the choice retains nothing.
    const QString iss = d.perfil.issqnRetem.trimmed();
    if (!iss.isEmpty() && iss != kNao) {
        v.IssRetido = fx::TnfseSituacaoTributaria::stRetencao;
        v.ValorIssRetido = rowDecimal(n, "issqn");
        v.tribMun.tpRetISSQN = iss == QLatin1String("TOMADOR") ? fx::TtpRetISSQN::trRetidoPeloTomador
                                                               : fx::TtpRetISSQN::trRetidoPeloIntermediario;
    }
    v.tribFed.vRetIRRF = rowDecimal(n, "ir");
    v.tribFed.vRetCSLL = rowDecimal(n, "csll");
    v.RetencoesFederais = rowDecimal(n, "ir") + rowDecimal(n, "csll");
    if (rowDecimal(n, "ppis") > Decimal() || rowDecimal(n, "pcofins") > Decimal()) {
        auto& f = v.tribFed;
        f.CST = fx::TCST::cst01;
        f.vBCPisCofins = v.BaseCalculo;
        f.pAliqPis = rowDecimal(n, "ppis");
        f.vPis = rowDecimal(n, "pis");
        f.pAliqCofins = rowDecimal(n, "pcofins");
        f.vCofins = rowDecimal(n, "cofins");
        v.totTrib.vTotTribFed = f.vPis + f.vCofins;
        bool ok = false;
        f.tpRetPisCofins = fx::StrTotpRetPisCofins(
            ok, codigoRetencaoPisCofins(d.perfil.pisRetem, d.perfil.cofinsRetem, d.perfil.csllRetem));
        if (d.perfil.pisRetem == kSim) {
            v.RetencoesFederais += f.vPis;
            f.vRetCSLL += f.vPis;
        }
        if (d.perfil.cofinsRetem == kSim) {
            v.RetencoesFederais += f.vCofins;
            f.vRetCSLL += f.vCofins;
        }
        v.ValorPis = f.vPis;
        v.ValorCofins = f.vCofins;
    }
    if (r.OptanteSN == fx::TOptanteSN::osnOptanteMEEPP) {
        v.totTrib.pTotTribSN = rowDecimal(d.codigoTribMun, "imp_federal") + rowDecimal(d.codigoTribMun, "imp_estadual")
                               + rowDecimal(d.codigoTribMun, "imp_municipal");
        v.totTrib.indTotTrib = fx::TindTotTrib::indSim;
    }
    v.ValorLiquidoNfse = v.ValorServicos - v.ValorIssRetido - v.RetencoesFederais;
    s.ResponsavelRetencao = fx::TnfseResponsavelRetencao::rtPrestador;
    s.ItemListaServico = rowText(n, "codigo_nacional");
    s.xItemListaServico = n.value(QStringLiteral("xitemlistaservico"));
    s.CodigoTributacaoMunicipio = rowText(n, "codigotributacaomunicipio");
    s.CodigoMunicipio = rowText(e, "id_municipio_ibge");
    s.CodigoPais = 1058;
    s.MunicipioIncidencia = rowInt(e, "id_municipio_ibge");
    r.OutrasInformacoes = textoTributosAproximados(d.codigoTribMun, v.ValorServicos, n.value(QStringLiteral("obs")));
    if (d.reforma) {
        r.IBSCBS.valores.trib.gIBSCBS.CST = fiscal::StrToCSTIBSCBS(rowText(n, "ref_cst"));
        r.IBSCBS.valores.trib.gIBSCBS.cClassTrib = rowText(n, "ref_cclasstrib");
        r.IBSCBS.cIndOp = QStringLiteral("030101");
        s.CodigoNBS = rowText(n, "ref_nbs");
    }
}

namespace {

// The note's RPS as note 0 of the component, under its number (a new one when the last was spent), saved.
int montaRps(Connection& conn, TZUDaNFSeX& nfse, int id, const ConfiguracaoNfse& cfg, const TextRow& emp, const TextRow& nota,
             const PerfilTributacao& perfil)
{
    auto& notas = nfse.NotasFiscais();
    notas.Clear();
    notas.NumeroLote = QStringLiteral("1");
    notas.Transacao = true;
    TNFSe& r = notas.New().NFSe();
    DadosRps d;
    d.nota = nota;
    d.perfil = perfil;
    d.codigoTribMun = linha(conn, QStringLiteral("select *\nfrom codigo_trib_mun\nwhere id_codigo_trib_mun= :id_codigo_trib_mun"),
                            {{QStringLiteral("id_codigo_trib_mun"), rowInt(nota, "id_codigo_trib_mun")}});
    d.empresa = emp;
    d.ambiente = cfg.ambiente;
    d.reforma = cfg.reforma;
    d.agora = QDateTime::currentDateTime();
    d.provedorNacional = configuraEmitente(nfse, emp);
    d.rps = numeroRpsDaNota(conn, id);
    preencheRps(r, d);
    notas.Items(0).GravarXML({}, {}, fx::TtpXML::txmlRPS);
    return d.rps;
}

} // namespace

namespace {

// The note with its codes and its taxation profile; without a profile the user is told and nothing comes back.
std::optional<std::pair<TextRow, PerfilTributacao>> notaComPerfil(Connection& conn, int id, const InteracaoNfse& ui)
{
    TextRow nota = notaComCodigos(conn, id);
    std::optional<PerfilTributacao> perfil = nota.isEmpty() ? std::nullopt : lePerfil(conn, rowInt(nota, "id_trib_nfse"));
    if (!perfil) {
        alerta(ui, QString(), QStringLiteral("Erro ao localizar parâmetro de tributação da NFSe, contate o suporte"));
        return std::nullopt;
    }
    return std::pair{std::move(nota), std::move(*perfil)};
}

} // namespace

int gera_nfse(Connection& conn, TZUDaNFSeX& nfse, int id, const ConfiguracaoNfse& cfg, const InteracaoNfse& ui)
{
    const TextRow emp = empresa(conn);
    if (emp.value(QStringLiteral("nfse_inicial")).isEmpty()) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Número da última NFS-e não informado: informe-o no configurador do sistema"
                                                           " (\"Parâmetros\" > \"Gerais\", \"Parâmetros\" > \"Faturamento\" > \"Última NFSe\")"));
        return 0;
    }
    const auto dados = notaComPerfil(conn, id, ui);
    if (!dados)
        return 0;
    const auto& [nota, perfil] = *dados;
    const QString status = nota.value(QStringLiteral("status"));
    if (!notaTransmissivel(status)) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota já autorizada."));
        return 0;
    }
    // Authorised already, only not written: written now, and nothing is generated again.
    if (temPendente(conn, id)) {
        try {
            (void)gravaPendente(conn, id);
            alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota já autorizada."));
        } catch (const std::exception& e) {
            alerta(ui, QStringLiteral("Alerta"),
                   QStringLiteral("A NFS-e desta nota já foi autorizada, mas não foi possível gravá-la: %1").arg(shell::mensagemErro(e)));
        }
        return 0;
    }
    if (status == QLatin1String(kEmTransmissao)) {
        if (const std::optional<QString> ocupada = ocupadaPorOutra(conn, id)) {
            alerta(ui, QStringLiteral("Alerta"), *ocupada);
            return 0;
        }
    }
    const int rps = montaRps(conn, nfse, id, cfg, emp, nota, perfil);
    imprimeComAEmpresa(nfse, emp, ui, false);
    return rps;
}

bool transmite_nfse(Connection& conn, TZUDaNFSeX& nfse, int id, const ConfiguracaoNfse& cfg, const InteracaoNfse& ui)
{
    const TextRow nota = linha(conn, QStringLiteral("select * from nf_servico\nwhere id_nf_servico= :id"), {{QStringLiteral("id"), id}});
    if (nota.isEmpty() || nfse.NotasFiscais().Count() == 0)
        return false;
    if (!notaTransmissivel(nota.value(QStringLiteral("status")))) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota já autorizada."));
        return false;
    }
    const auto erroNaTela = [&](const QString& e) {
        if (ui.erroTransmissao)
            ui.erroTransmissao(e);
    };
    // Note 0 may be built again below (a new RPS), so it is reached afresh after that.
    fx::TNotaFiscal* nf = &nfse.NotasFiscais().Items(0);
    TNFSe* r = &nf->NFSe();
    Autorizacao a;
    a.rps = r->IdentificacaoRps.Numero.toInt();
    if (cfg.ambiente == 2) {
        // The sandbox pretends the authority's answer: only on a database kept for tests.
        if (!bancoDeTeste(conn)) {
            alerta(ui, QStringLiteral("Alerta"),
                   QStringLiteral("O ambiente Sandbox só simula autorizações num banco de testes. Nada foi gravado."));
            return false;
        }
        const std::optional<QString> status = ui.statusSandbox ? ui.statusSandbox() : std::nullopt;
        if (!status || *status != QLatin1String(kAutorizada))
            return false;
        r->CodigoVerificacao = QStringLiteral("SANDBOX");
        a.numero = r->Numero;
        a.chave = chaveDoArquivo(nf->NomeArq);
        registraAutorizacao(conn, id, a, QDateTime::currentDateTime());
    } else {
        // Taken with "EM TRANSMISSAO", under the note's row lock.
        TravaTransmissao trava(conn, id, false);
        // The DPS's identifier as its Id attribute carries it ("DPS" and 42 digits).
        const auto idDpsDaNota = [&]() -> QString {
            if (r->InfID.ID.isEmpty())
                (void)nf->GerarXML();
            return QStringLiteral("DPS") + platform::digitsOf(r->InfID.ID);
        };
        const auto toma = [&](Tomada& t) {
            t = tomaTransmissao(conn, trava, id, a.rps, idDpsDaNota(), estacaoLocal(cfg));
            if (!t.recusa.isEmpty()) {
                alerta(ui, QStringLiteral("Alerta"), t.recusa);
                return false;
            }
            if (t.pendente) {
                (void)gravaPendente(conn, id);
                alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota já autorizada."));
                return false;
            }
            return true;
        };
        Tomada t;
        if (!toma(t))
            return false;
        const bool consultaPorRps = temConsultaPorRps(nfse);
        if (t.perguntar && !consultaPorRps) {
            // Nobody can ask this town what it holds: the user says whether it took the note (its site shows it).
            const QString pergunta =
                QStringLiteral("O provedor %1 não tem consulta por RPS: o sistema não tem como saber se a prefeitura recebeu o"
                               " RPS %2, enviado sem resposta conclusiva. Confira no site da prefeitura.\n\nA prefeitura NÃO"
                               " recebeu esta nota? Sim: um novo RPS é gerado e enviado. Não: a nota fica em transmissão.")
                    .arg(nomeProvedor(nfse))
                    .arg(a.rps);
            if (!ui.confirma || !ui.confirma(pergunta)) {
                erroNaTela(QStringLiteral("A nota fica em transmissão com o RPS %1; nada foi enviado.").arg(a.rps));
                return false;
            }
            // The old number is spent (the town may yet hold it): the note goes out under a new RPS.
            devolveNota(conn, id, true);
            const auto dados = notaComPerfil(conn, id, ui);
            if (!dados)
                return false;
            a.rps = montaRps(conn, nfse, id, cfg, empresa(conn), dados->first, dados->second);
            nf = &nfse.NotasFiscais().Items(0);
            r = &nf->NFSe();
            if (!toma(t))
                return false;
            t.perguntar = false;
        }
        // The NFS-e the authority already made of this DPS, when it says so.
        std::optional<Consulta> achada;
        // Who the note is, taken before any answer is read into the note list.
        const Identidade nossa = identidadeDe(*r, a.rps);
        const fx::TmodoEnvio modo = modoEnvio(nfse);
        const auto emProcessamento = [&](const QString& protocolo) {
            erroNaTela(QStringLiteral("A prefeitura recebeu o lote do RPS %1 (protocolo %2) e ainda não o processou. A nota fica em"
                                      " transmissão: ao transmitir de novo, o sistema consulta o lote antes de reenviar.")
                           .arg(a.rps)
                           .arg(protocolo));
        };
        const auto loteRecusado = [&] {
            devolveNota(conn, id, true);
            erroNaTela(QStringLiteral("A prefeitura recusou o lote do RPS %1: %2").arg(a.rps).arg(motivoDoLote(nfse)));
        };
        // An answer about another note adopts nothing: the note stays in transmission and the user is told.
        const auto outraNotaNaResposta = [&](const Consulta& c) {
            erroNaTela(QStringLiteral("A consulta do RPS %1 na prefeitura devolveu a NFS-e %2, que é de outra nota (%3). Nada foi"
                                      " gravado nem enviado: a nota fica em transmissão. Confira no site da prefeitura.")
                           .arg(a.rps)
                           .arg(c.numero, c.erro));
        };
        // The town says it already holds this RPS: its query by RPS settles it, and nothing goes again meanwhile.
        const auto jaNaPrefeitura = [&](const QString& motivo) {
            if (!consultaPorRps) {
                erroNaTela(QStringLiteral("A prefeitura diz que já recebeu o RPS %1 (%2) e o provedor %3 não tem consulta por RPS. A"
                                          " nota fica em transmissão com o mesmo RPS: confira no site da prefeitura.")
                               .arg(a.rps)
                               .arg(motivo, nomeProvedor(nfse)));
                return false;
            }
            const Consulta c = consultaRps(nfse, t.idDps, nossa);
            if (c.situacao == Consulta::Autorizada) {
                achada = c;
                return true;
            }
            if (c.situacao == Consulta::OutraNota) {
                outraNotaNaResposta(c);
                return false;
            }
            erroNaTela(QStringLiteral("A prefeitura diz que já recebeu o RPS %1 (%2), mas a consulta por RPS não trouxe a nota (%3). A"
                                      " nota fica em transmissão com o mesmo RPS: ao transmitir de novo, o sistema consulta a"
                                      " prefeitura antes de reenviar.")
                           .arg(a.rps)
                           .arg(motivo, c.situacao == Consulta::NaoRecebida ? QStringLiteral("não encontrada") : c.erro));
            return false;
        };
        bool perguntarPorRps = t.perguntar;
        if (t.perguntar && !t.protocolo.isEmpty()) {
            // A batch the town took with this RPS is asked about first: a note it has not processed yet would not
            // show in the query by RPS, and sending it again would make two.
            switch (consultaLote(nfse, t.protocolo, *r)) {
            case Lote::Autorizada: {
                Consulta c;
                c.numero = r->Numero;
                c.chave = chaveDoArquivo(nf->NomeArq);
                achada = c;
                perguntarPorRps = false;
                break;
            }
            case Lote::Recusada: loteRecusado(); return false;
            case Lote::JaInformado:
                if (!jaNaPrefeitura(motivoDoLote(nfse)))
                    return false;
                perguntarPorRps = false;
                break;
            case Lote::EmProcessamento: emProcessamento(t.protocolo); return false;
            case Lote::Desconhecida: break;
            }
        }
        if (perguntarPorRps) {
            const Consulta c = consultaRps(nfse, t.idDps, nossa);
            if (c.situacao == Consulta::Desconhecida) {
                erroNaTela(QStringLiteral("Não foi possível saber da autoridade se o RPS %1 já foi recebido (%2). Nada foi enviado;"
                                          " transmita de novo.")
                               .arg(a.rps)
                               .arg(c.erro));
                return false;
            }
            if (c.situacao == Consulta::OutraNota) {
                outraNotaNaResposta(c);
                return false;
            }
            if (c.situacao == Consulta::Autorizada)
                achada = c;
        }
        if (!achada) {
            // The receipt of a batch sent before names that batch only.
            if (!t.protocolo.isEmpty())
                guardaProtocolo(conn, id, {});
            nfse.WebService().ConsultaSituacao.Clear();
            nfse.WebService().ConsultaLoteRps.Clear();
            try {
                // A batch goes under the RPS number: one batch per note, the same one when it is sent again.
                nfse.Emitir(modo == fx::TmodoEnvio::meUnitario ? QStringLiteral("1") : QString::number(a.rps), modo, false);
            } catch (const std::exception& e) {
                if (ui.mensagem)
                    ui.mensagem(QString::fromUtf8(e.what()));
            }
            const auto& e = nfse.WebService().Emite;
            if (!r->CodigoVerificacao.isEmpty() && !r->Numero.isEmpty()) {
                a.numero = r->Numero;
                a.chave = e.Link.size() == 50 ? e.Link : chaveDoArquivo(nf->NomeArq);
            } else if (dpsJaExiste(e) && !e.Link.isEmpty()) {
                Consulta c;
                c.chave = e.Link;
                achada = c;
            } else if (naoEnviada(e)) {
                // Refused before anything left: the note goes back with its number, and the user reads why.
                devolveNota(conn, id, false);
                erroNaTela(QStringLiteral("A NFS-e não foi enviada: %1").arg(primeiroErro(e)));
                return false;
            } else if (rpsJaInformado(nfse, e)) {
                if (!jaNaPrefeitura(primeiroErro(e)))
                    return false;
            } else if (!dpsJaExiste(e) && recusadaPelaAutoridade(e)) {
                devolveNota(conn, id, true);
                erroNaTela(e.Erros[0].Descricao);
                return false;
            } else if (modo == fx::TmodoEnvio::meLoteAssincrono && e.Erros.Count() == 0 && !e.Protocolo.isEmpty()) {
                // Taken for later: its receipt kept, what the queries right after it said acted on.
                guardaProtocolo(conn, id, e.Protocolo);
                switch (leituraDoLote(nfse, *r)) {
                case Lote::Recusada: loteRecusado(); return false;
                case Lote::JaInformado:
                    if (!jaNaPrefeitura(motivoDoLote(nfse)))
                        return false;
                    break;
                default: emProcessamento(e.Protocolo); return false;
                }
            } else if (!consultaPorRps) {
                erroNaTela(QStringLiteral("A prefeitura não deu resposta conclusiva sobre o RPS %1 (%2) e o provedor %3 não tem"
                                          " consulta por RPS. A nota fica em transmissão: ao transmitir de novo, o sistema"
                                          " pergunta se a prefeitura recebeu a nota antes de gerar um novo RPS.")
                               .arg(a.rps)
                               .arg(primeiroErro(e), nomeProvedor(nfse)));
                return false;
            } else {
                // No answer that settles it (time-out, cut or empty reply, 5xx, "DPS já existe" without its key): the
                // authority says what it holds.
                const Consulta c = consultaRps(nfse, t.idDps, nossa);
                if (c.situacao == Consulta::OutraNota) {
                    outraNotaNaResposta(c);
                    return false;
                }
                if (c.situacao != Consulta::Autorizada) {
                    erroNaTela(QStringLiteral("A autoridade não deu resposta conclusiva sobre o RPS %1 (%2). A nota fica em"
                                              " transmissão: ao transmitir de novo, o sistema pergunta à autoridade antes de"
                                              " reenviar.")
                                   .arg(a.rps)
                                   .arg(primeiroErro(e)));
                    return false;
                }
                achada = c;
            }
        }
        if (achada) {
            a.chave = achada->chave;
            a.numero = achada->numero;
            if (a.numero.isEmpty()) {
                QString erro;
                const std::optional<QString> numero = leNfsePorChave(nfse, achada->chave, erro);
                if (!numero) {
                    erroNaTela(QStringLiteral("A autoridade já tem a NFS-e do RPS %1 (chave %2), mas não foi possível obtê-la (%3)."
                                              " Transmita de novo.")
                                   .arg(a.rps)
                                   .arg(achada->chave, erro));
                    return false;
                }
                a.numero = *numero;
            }
        }
        registraAutorizacao(conn, id, a, QDateTime::currentDateTime());
    }
    avisaTitulosPagos(conn, id, ui);

    const QString pasta = cfg.caminhoDfe + QStringLiteral("nfse/");
    renomeia(pasta + QStringLiteral("notas/") + a.chave + QStringLiteral("-nfse.xml"), pasta + a.numero + QStringLiteral("-nfse.xml"));
    const QString pdf = pasta + a.numero + QStringLiteral("-nfse.pdf");
    if (!cfg.danfseNacional || !danfseDoProvedor(nfse)) {
        imprimeComAEmpresa(nfse, empresa(conn), ui, true);
        renomeia(pasta + a.chave + QStringLiteral("-nfse.pdf"), pdf);
    } else if (cfg.ambiente != 2) {
        try {
            nfse.ObterDANFSE(a.chave);
        } catch (const std::exception& e) {
            if (ui.mensagem)
                ui.mensagem(QString::fromUtf8(e.what()));
        }
        renomeia(pasta + QStringLiteral("notas/") + a.chave + QStringLiteral("-nfse.pdf"), pdf);
        if (QFile::exists(pdf) && ui.abreArquivo)
            ui.abreArquivo(pdf);
    }
    if (rowInt(nota, "id_os") > 0) {
        const QString cobranca = conn.selectValue(QStringLiteral("select trim(cobranca) from condicaopag where codigo= :c"),
                                                  {{QStringLiteral("c"), rowInt(nota, "id_condicao_pagamento")}})
                                     .toString();
        if (cobranca == QLatin1String("BOLETO") && !geraBoletos(conn, rowInt(nota, "id_os"), QString::number(a.rps), cfg, ui))
            return false;
    }
    return true;
}

QStringList retomaAutorizacoesPendentesNfse(Connection& conn)
{
    QList<int> ids;
    for (const TextRow& r : platform::db::textRows(conn, QStringLiteral("select id_nf_servico from nf_servico_autorizacoes_pendentes"
                                                                        " order by id_nf_servico")))
        ids << r.value(QStringLiteral("id_nf_servico")).toInt();
    QStringList falhas;
    for (const int id : ids) {
        try {
            (void)gravaPendente(conn, id);
        } catch (const std::exception& e) {
            falhas << QString::fromUtf8(e.what());
        }
    }
    return falhas;
}

bool cancelaNfse(Connection& conn, TZUDaNFSeX& nfse, int id, const QString& justificativa, const ConfiguracaoNfse& cfg,
                 const InteracaoNfse& ui, const QDateTime& agora)
{
    if (justificativa.trimmed().size() < 15) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Justificativa precisa ter pelo menos 15 caracteres"));
        return false;
    }
    const TextRow nota = linha(conn, QStringLiteral("select * from nf_servico where id_nf_servico= :id"), {{QStringLiteral("id"), id}});
    if (nota.value(QStringLiteral("status")) != QLatin1String(kAutorizada)) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Somente Nota autorizada pode ser cancelada"));
        return false;
    }
    if (const QString recusa = recusaProvedorMunicipal(conn); !recusa.isEmpty()) {
        alerta(ui, QStringLiteral("Alerta"), recusa);
        return false;
    }
    if (!QFile::exists(cfg.caminhoDfe + QStringLiteral("nfse/") + rowText(nota, "numero") + QStringLiteral("-nfse.xml"))) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("XML não localizado na pasta"));
        return false;
    }
    // One station at a time with a note at the national API, as for its transmission.
    const TravaTransmissao trava(conn, id);
    if (!trava.tomada()) {
        alerta(ui, QStringLiteral("Alerta"), mensagemOcupada(conn, id));
        return false;
    }
    (void)configuraEmitente(nfse, empresa(conn));
    // Outside production the event goes to the homologation service, whatever the component was left with.
    if (cfg.ambiente != 0)
        nfse.Configuracoes().WebServices().Ambiente = fiscal::TZUDaTipoAmbiente::taHomologacao;
    if (cancelamentoPendente(conn, id)) {
        NaOutraPonta situacao = NaOutraPonta::Desconhecida;
        QString motivo, resposta;
        try {
            nfse.ConsultarEvento(rowText(nota, "chave"), fx::TtpEvento::teCancelamento, 1);
            const auto& c = nfse.WebService().ConsultarEvento;
            resposta = c.ArquivoRetorno;
            // The API answers 404 when the note has no such event.
            situacao = c.SucessoCanc            ? NaOutraPonta::Cancelada
                       : c.RespStatusCode == 404 ? NaOutraPonta::NaoCancelada
                                                 : NaOutraPonta::Desconhecida;
            QStringList erros;
            for (const auto& e : c.Erros)
                erros << e.Descricao;
            motivo = erros.join(QStringLiteral("; "));
        } catch (const std::exception& e) {
            motivo = QString::fromUtf8(e.what());
        }
        bool cancelada = false;
        if (!enviaCancelamentoDeNovo(conn, id, situacao, motivo, QStringLiteral("no ambiente nacional"), resposta, ui,
                                     cancelada))
            return cancelada;
    }
    marcaCancelamentoPendente(conn, id);
    fx::TInfEvento ev;
    ev.pedRegEvento.tpAmb = cfg.ambiente == 0 ? 1 : 2;
    ev.pedRegEvento.verAplic = QStringLiteral("ZUDaNFSeX-1.0");
    ev.pedRegEvento.dhEvento = agora;
    ev.pedRegEvento.chNFSe = rowText(nota, "chave");
    ev.pedRegEvento.tpEvento = fx::TtpEvento::teCancelamento;
    ev.pedRegEvento.cMotivo = 1;
    ev.pedRegEvento.xMotivo = justificativa;
    try {
        nfse.EnviarEvento(ev);
    } catch (const std::exception& e) {
        alerta(ui, QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
        return false;
    }
    const auto& resp = nfse.WebService().EnviarEvento;
    if (!resp.Sucesso) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota não cancelada"));
        for (const auto& erro : resp.Erros)
            alerta(ui, QStringLiteral("Erro"), erro.Descricao);
        return false;
    }
    registraCancelada(conn, id, resp.ArquivoRetorno, resp.Protocolo);
    alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Nota cancelada com sucesso"));
    return true;
}

void segundaViaNfse(Connection& conn, TZUDaNFSeX& nfse, int id, const QString& chaveDigitada, const ConfiguracaoNfse& cfg,
                    const InteracaoNfse& ui)
{
    nfse.NotasFiscais().Clear();
    (void)configuraEmitente(nfse, empresa(conn));
    const TextRow nota = linha(conn, QStringLiteral("select * from nf_servico where id_nf_servico= :id"), {{QStringLiteral("id"), id}});
    const QString chave = rowText(nota, "chave").isEmpty() ? chaveDigitada.trimmed() : rowText(nota, "chave");
    if (chave.isEmpty())
        return;
    try {
        nfse.ConsultarNFSePorChave(chave);
    } catch (const std::exception&) {
    }
    const QString pasta = cfg.caminhoDfe + QStringLiteral("nfse/");
    const QString xml = pasta + QStringLiteral("notas/") + chave + QStringLiteral("-nfse.xml");
    if (!QFile::exists(xml)) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Arquivo não localizado na pasta"));
        return;
    }
    if (nfse.NotasFiscais().Count() == 0)
        return;
    fx::TNotaFiscal& n0 = nfse.NotasFiscais().Items(0);
    const QString numero = n0.NFSe().Numero;
    const QString chaveArq = chaveDoArquivo(n0.NomeArq);
    renomeia(xml, pasta + numero + QStringLiteral("-nfse.xml"));
    if (numero.isEmpty())
        return;
    Autorizacao a;
    a.numero = numero;
    a.rps = n0.NFSe().IdentificacaoRps.Numero.toInt();
    a.chave = chaveArq.isEmpty() ? chave : chaveArq;
    registraAutorizacao(conn, id, a, QDateTime::currentDateTime());
    avisaTitulosPagos(conn, id, ui);
    if (ui.imprime)
        ui.imprime();
    if (ui.imprimePdf)
        ui.imprimePdf();
    renomeia(pasta + chave + QStringLiteral("-nfse.pdf"), pasta + numero + QStringLiteral("-nfse.pdf"));
}

void reimprimeNfse(Connection& conn, TZUDaNFSeX& nfse, int id, const ConfiguracaoNfse& cfg, const InteracaoNfse& ui)
{
    const TextRow nota = linha(conn, QStringLiteral("select * from nf_servico where id_nf_servico= :id"), {{QStringLiteral("id"), id}});
    if (nota.value(QStringLiteral("status")) != QLatin1String(kAutorizada)) {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Somente Nota autorizada pode ser reimpressa"));
        return;
    }
    const QString pasta = cfg.caminhoDfe + QStringLiteral("nfse/");
    const QString numero = rowText(nota, "numero");
    const QString pdf = pasta + numero + QStringLiteral("-nfse.pdf");
    const QString chave = rowText(nota, "chave");
    if (QFile::exists(pdf)) {
        if (ui.abreArquivo)
            ui.abreArquivo(pdf);
        return;
    }
    (void)configuraEmitente(nfse, empresa(conn));
    if (!cfg.danfseNacional || !danfseDoProvedor(nfse)) {
        nfse.NotasFiscais().Clear();
        nfse.NotasFiscais().LoadFromFile(pasta + numero + QStringLiteral("-nfse.xml"));
        if (nfse.NotasFiscais().Count() > 0 && !nfse.NotasFiscais().Items(0).NFSe().CodigoVerificacao.isEmpty()) {
            imprimeComAEmpresa(nfse, empresa(conn), ui, true);
            renomeia(pasta + chave + QStringLiteral("-nfse.pdf"), pdf);
        }
        return;
    }
    try {
        nfse.ObterDANFSE(chave);
    } catch (const std::exception& e) {
        if (ui.mensagem)
            ui.mensagem(QString::fromUtf8(e.what()));
    }
    renomeia(pasta + QStringLiteral("notas/") + chave + QStringLiteral("-nfse.pdf"), pdf);
    if (QFile::exists(pdf)) {
        if (ui.abreArquivo)
            ui.abreArquivo(pdf);
    } else {
        alerta(ui, QStringLiteral("Alerta"), QStringLiteral("Não foi possível localizar nota para impressão"));
    }
}

} // namespace kiv::invoicing::nfse
