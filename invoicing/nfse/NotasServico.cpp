/*
 * Turns the text typed in a service invoice's editors into bound values and writes them to
 * nf_servico, and runs the other changes to a stored note: deletion, copy, RPS numbering and
 * refresh of the customer columns. A save is checked first without a database lock, then written
 * inside shell::gravaEmTransacao, where an existing row is locked and its version and status are
 * looked at before anything changes. Saves and copies also lock the service order, so that it
 * keeps a single live note. Rules that fail leave as GravacaoRecusada, except in valida_nfse,
 * which returns its message.
 */
#include "invoicing/nfse/NotasServico.h"

#include "invoicing/NumeracaoNf.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

#include <QStringList>
#include <optional>

namespace kiv::invoicing::nfse {

using platform::db::Connection;
using platform::db::Params;
using platform::db::TextRow;
using shell::GravacaoRecusada;
using shell::TipoValor;

namespace {

// Key of the RPS counter. The look in proximo_rps and the two draws must pass the same value, or
// the number shown and the number reserved would come from different counters.
const QString kModeloRps = QStringLiteral("RPS");

// Decides how valoresDaEdicao reads a column and what a blank becomes: null for Texto and Inteiro,
// "0" for Desconto and Taxa. Desconto is read together with the note's total, Taxa without it.
enum class Tipo { Texto, Valor, Desconto, Taxa, Inteiro };

struct Coluna {
    // Serves as the key in CamposNota, the column in the SQL and the name of the bind parameter,
    // so the three must stay the same.
    const char* nome;
    Tipo tipo;
    const char* rotulo;
    // Read for Texto only, as the longest text accepted. A new Texto row that leaves it at 0 would
    // refuse every non-empty value.
    int tamanho = 0;
};

// What the screen writes, with the caption its messages use.
constexpr Coluna kColunas[] = {
    {"id_os", Tipo::Inteiro, "Nº da OS"},
    {"id_cliente", Tipo::Inteiro, "Cliente"},
    {"descricao", Tipo::Texto, "Descrição", 2000},
    {"id_codigo_trib_mun", Tipo::Inteiro, "Código de Trib. no Município"},
    {"id_item_lista_servico", Tipo::Inteiro, "Item da Lista de Serviços"},
    {"natureza_operacao", Tipo::Texto, "Natureza da Operação", 60},
    {"regime_tributacao", Tipo::Texto, "Regime de tributação", 40},
    {"total_servicos", Tipo::Valor, "Tot. Serviço"},
    {"deducoes", Tipo::Desconto, "Val Deduções"},
    {"desconto_cond", Tipo::Desconto, "Desc. Cond"},
    {"desconto_incond", Tipo::Desconto, "Desc. Incond"},
    {"inss", Tipo::Desconto, "Val INSS"},
    {"ir", Tipo::Desconto, "Val IR"},
    {"pis", Tipo::Desconto, "Val PIS"},
    {"cofins", Tipo::Desconto, "Val COFINS"},
    {"csll", Tipo::Desconto, "Val CSLL"},
    {"issqn", Tipo::Desconto, "Val ISSQN"},
    {"ppis", Tipo::Taxa, "ppis"},
    {"pcofins", Tipo::Taxa, "pcofins"},
    {"pcsll", Tipo::Taxa, "pcsll"},
    {"pinss", Tipo::Taxa, "pinss"},
    {"pir", Tipo::Taxa, "pir"},
    {"aliquota", Tipo::Taxa, "aliquota"},
    {"nfse_substituida", Tipo::Texto, "Nº da NFS-e Subst", 15},
    {"cliente_nome", Tipo::Texto, "Cliente", 40},
    {"cliente_identificacao", Tipo::Texto, "Identificação", 4},
    {"cliente_documento", Tipo::Texto, "Nº Documento", 17},
    {"cliente_inscricao_municipal", Tipo::Texto, "Insc. Mun.", 20},
    {"cliente_inscricao_estadual", Tipo::Texto, "Insc. Est.", 30},
    {"cliente_endereco", Tipo::Texto, "Endereço", 40},
    {"cliente_numero", Tipo::Texto, "Num", 10},
    {"cliente_complemento", Tipo::Texto, "Complemento", 20},
    {"cliente_bairro", Tipo::Texto, "Bairro", 40},
    {"cliente_cep", Tipo::Texto, "CEP", 8},
    {"cliente_cidade", Tipo::Texto, "Cidade", 40},
    {"cliente_uf", Tipo::Texto, "UF", 2},
    {"cliente_cod_mun_ibge", Tipo::Texto, "Cod. Mun. IBGE", 7},
    {"id_msg_nfse", Tipo::Inteiro, "OBS especial"},
    {"obs", Tipo::Texto, "OBS", 255},
    {"tipo", Tipo::Texto, "Tipo", 40},
    {"incentivador", Tipo::Texto, "Incentivador Cultural", 3},
    {"id_condicao_pagamento", Tipo::Inteiro, "Condição de Pgto."},
    {"id_modalidade_pagamento", Tipo::Inteiro, "Modalidade de Pgto."},
    {"id_trib_nfse", Tipo::Inteiro, "Tributação"},
    {"ref_cst", Tipo::Texto, "ref_cst", 5},
    {"ref_cclasstrib", Tipo::Texto, "Cclasstrib", 6},
    {"ref_nbs", Tipo::Texto, "NBS", 12},
};

const QStringList& naturezas()
{
    // The empty entry lets a note be saved before its nature is chosen; valida_nfse then refuses
    // it until one is. The comparison is exact, and novaNotaServico writes the second entry as its
    // default, so a change of that wording has to be made in both places.
    static const QStringList n {QString(),
                                QStringLiteral("Tributação no município"),
                                QStringLiteral("Tributação fora do município"),
                                QStringLiteral("Isenção"),
                                QStringLiteral("Imune"),
                                QStringLiteral("Exigibilidade suspensa por decisão judicial"),
                                QStringLiteral("Exigibilidade suspensa por procedimento administrativo")};
    return n;
}

// The typed values as they go to the database; the first refusal's message.
Params valoresDaEdicao(const CamposNota& campos)
{
    const QString r = QStringLiteral("Tot. Serviço");
    // Read ahead of the loop because each Desconto column is checked with it, wherever the columns
    // stand in the table. As a result a bad total is reported before a bad id_os, although id_os
    // comes first in kColunas. It stays empty when the edit does not carry total_servicos.
    std::optional<platform::Decimal> total;
    if (campos.contains(QStringLiteral("total_servicos"))) {
        const auto lido = shell::leValor(TipoValor::ValorTitulo, r, campos.value(QStringLiteral("total_servicos")).trimmed());
        if (!lido.ok())
            throw GravacaoRecusada(lido.mensagem);
        total = *lido.valor;
    }
    Params p;
    for (const Coluna& c : kColunas) {
        const QString nome = QString::fromLatin1(c.nome);
        // A column absent from the edit gets no parameter, and so an update leaves its stored
        // value alone. That differs from a column present but blank, which is written as null or
        // 0.
        if (!campos.contains(nome))
            continue;
        const QString texto = campos.value(nome);
        const QString rotulo = QString::fromUtf8(c.rotulo);
        switch (c.tipo) {
        case Tipo::Texto:
            // Text that is too long is refused, not cut. The size counts UTF-16 units of the text
            // as typed, surrounding spaces included, since Texto is not trimmed here.
            if (texto.size() > c.tamanho)
                throw GravacaoRecusada(QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(rotulo).arg(c.tamanho));
            p.add(nome).setValue(texto.isEmpty() ? QVariant() : QVariant(texto));
            break;
        case Tipo::Valor:
            // total_servicos is the one Valor column, and reaching this case means the edit
            // contains it, so total was filled before the loop. A second Valor column would be
            // given the total of the services instead of its own text.
            p.add(nome).setValue(total->toString());
            break;
        case Tipo::Desconto:
        case Tipo::Taxa: {
            if (texto.trimmed().isEmpty()) {
                p.add(nome).setValue(QStringLiteral("0"));
                break;
            }
            const auto lido = c.tipo == Tipo::Taxa
                                  ? shell::leValor(TipoValor::DescontoPercentual, rotulo, texto.trimmed(), std::nullopt,
                                                   shell::Precisao {5, 4})
                                  : shell::leValor(TipoValor::DescontoValor, rotulo, texto.trimmed(), total);
            if (!lido.ok())
                throw GravacaoRecusada(lido.mensagem);
            p.add(nome).setValue(lido.valor->toString());
            break;
        }
        case Tipo::Inteiro: {
            const QString t = texto.trimmed();
            bool ok = t.isEmpty();
            const int v = t.toInt(&ok);
            // "" becomes null, "0" is kept as 0, while "-3", "12a" and a number too large for int
            // are refused. The test for empty text is needed because toInt reports failure on it
            // too.
            if (!t.isEmpty() && (!ok || v < 0))
                throw GravacaoRecusada(QStringLiteral("O campo %1 não é um código válido.").arg(rotulo));
            p.add(nome).setValue(t.isEmpty() ? QVariant() : QVariant(v));
            break;
        }
        }
    }
    if (campos.contains(QStringLiteral("natureza_operacao"))
        && !naturezas().contains(campos.value(QStringLiteral("natureza_operacao"))))
        throw GravacaoRecusada(QStringLiteral("Natureza da Operação inválida."));
    if (campos.contains(QStringLiteral("incentivador"))) {
        const QString i = campos.value(QStringLiteral("incentivador"));
        if (!i.isEmpty() && i != QLatin1String("SIM") && i != QLatin1String("NAO"))
            throw GravacaoRecusada(QStringLiteral("Incentivador Cultural deve ser SIM ou NAO."));
    }
    return p;
}

} // namespace

// Builds the assignments for an "update ... from" in which the customer row has the alias c. The
// targets carry no alias because PostgreSQL does not accept one on the left of a set.
// `identificacao` goes into the SQL text as it is, so it must be an expression and not a value;
// whatever is not 'CNPJ', null included, takes the cpf. A postal code '12345-678' becomes
// '12345678' and a null one becomes empty text, whereas the other columns stay null when their
// source is null.
QString colunasCliente(const QString& identificacao)
{
    // Each value cut to the note's column; the postal code as its digits.
    return QStringLiteral(
               "cliente_nome = left(trim(c.nome), 40),"
               " cliente_documento = left(trim(case when %1 = 'CNPJ' then c.cgc else c.cpf end), 17),"
               " cliente_inscricao_municipal = left(trim(c.insc_municipal), 20), cliente_endereco = left(trim(c.endereco), 40),"
               " cliente_numero = left(trim(c.numero), 10), cliente_complemento = left(trim(c.complemento), 20),"
               " cliente_cep = left(regexp_replace(coalesce(c.cep, ''), '[^0-9]', '', 'g'), 8),"
               " cliente_cidade = left(trim(c.cidade), 40), cliente_bairro = left(trim(c.bairro), 40),"
               " cliente_uf = left(trim(c.uf), 2), cliente_cod_mun_ibge = left(trim(c.codigo_municipio_ibge), 7)")
        .arg(identificacao);
}

namespace {

int inicialDaEmpresa(Connection& conn)
{
    // Null comes back both when there is no company row and when the column is empty, and both
    // turn into -1. That keeps "no start value" apart from a start value of 0; the numbering calls
    // raise it to 0 themselves.
    const QVariant v = conn.selectValue(QStringLiteral("select nfse_inicial from empresa limit 1"));
    return v.isNull() ? -1 : v.toInt();
}

} // namespace

QString valida_nfse(Connection& conn, int id)
{
    const auto linhas = platform::db::textRows(
        conn,
        QStringLiteral("select n.descricao, coalesce(n.total_servicos, 0) as total, coalesce(n.id_codigo_trib_mun, 0) as cod,"
                       " n.natureza_operacao, coalesce(n.id_item_lista_servico, 0) as item from nf_servico n"
                       " left join codigo_trib_mun c on c.id_codigo_trib_mun = n.id_codigo_trib_mun"
                       " left join item_lista_servico i on i.id_lista_item_servico = n.id_item_lista_servico"
                       " where n.id_nf_servico = :id"),
        {{QStringLiteral("id"), id}});
    // A note that does not exist leaves an empty row, so it is reported as a missing description
    // and not as a separate error.
    const TextRow r = linhas.isEmpty() ? TextRow() : linhas.first();
    if (r.value(QStringLiteral("descricao")).trimmed().isEmpty())
        return QStringLiteral("Campo descrição do serviço obrigatório");
    if (platform::Decimal::parse(r.value(QStringLiteral("total"), QStringLiteral("0"))).isZero())
        return QStringLiteral("Campo total dos serviços inválido");
    // The query turns a null code into 0, so one test covers both a code never chosen and a stored
    // 0. The item of the service list is tested the same way.
    if (r.value(QStringLiteral("cod")).toInt() == 0)
        return QStringLiteral("Campo código de tributação inválido");
    if (r.value(QStringLiteral("natureza_operacao")).trimmed().isEmpty())
        return QStringLiteral("Campo natureza da operação inválido");
    if (r.value(QStringLiteral("item")).toInt() == 0)
        return QStringLiteral("Campo item da lista de serviço inválido");
    return {};
}

bool codigoJaCadastrado(Connection& conn, RegistroCodigo registro, const QString& codigo, const QVariant& idAtual)
{
    // The cast gives a null parameter a type and makes the exclusion drop out while inserting:
    // without the "is null" branch, a comparison of the key with null would be true for no row and
    // a duplicate would go unnoticed. With idAtual 5, row 5 may keep its own code and a row 6 with
    // the same code is reported.
    const QString sql = registro == RegistroCodigo::CodigoTribMun
                            ? QStringLiteral("select 1 from codigo_trib_mun where codigo = :cod"
                                             " and (cast(:id as integer) is null or id_codigo_trib_mun <> :id) limit 1")
                            : QStringLiteral("select 1 from item_lista_servico where codigo = :cod"
                                             " and (cast(:id as integer) is null or id_lista_item_servico <> :id) limit 1");
    QVariant id = idAtual;
    if (id.isValid() && !id.isNull())
        id = id.toInt();
    return !conn.selectValue(sql, {{QStringLiteral("cod"), codigo}, {QStringLiteral("id"), id}}).isNull();
}

bool notaTransmissivel(const QString& status)
{
    // A note in "EM TRANSMISSAO" passes, so a transmission that was broken off can be taken up
    // again. notaEditavel builds on this and closes that state to edits and deletion.
    return status != QLatin1String(kAutorizada) && status != QLatin1String(kCancelada);
}

bool notaEditavel(const QString& status)
{
    return notaTransmissivel(status) && status != QLatin1String(kEmTransmissao);
}

namespace {

// Must equal the name of the unique constraint in the database. If the two differ, comOsUnica lets
// the raw database error through instead of the message about the order.
const QString kChaveOsViva = QStringLiteral("nf_servico_os_viva_unica");

// The order's row locked and its live notes looked up again: a note another station saved for it meanwhile
// refuses this one, as the order's look-up does. A note of no order (none, or 0) is not checked.
void confereOsSemNota(Connection& conn, const QVariant& idOs, int idNota)
{
    if (!idOs.isValid() || idOs.isNull() || idOs.toInt() <= 0)
        return;
    // The lock comes before the look-up: another station saving a note for the same order waits
    // here until this transaction ends, and only then looks for live notes. In the opposite order
    // both could find none. `idNota` keeps a note from being refused because of itself; a new note
    // passes 0.
    const Params p {{QStringLiteral("os"), idOs}, {QStringLiteral("id"), idNota}};
    (void)conn.selectValue(QStringLiteral("select id_os from os where id_os = :os for update"), p);
    if (!conn.selectValue(QStringLiteral("select 1 from nf_servico where id_os = :os and status <> 'CANCELADA'"
                                         " and id_nf_servico <> :id limit 1"),
                          p)
             .isNull())
        throw GravacaoRecusada(kOsJaLancada);
}

// The unique key of the live notes of an order, met by a station that got past the look-up at the same time.
template <class F>
auto comOsUnica(F&& grava) -> decltype(grava())
{
    try {
        return grava();
    } catch (const platform::db::DbError& e) {
        // 23505 is PostgreSQL's code for a unique violation. The constraint name is compared too,
        // so that a duplicate on another key is not reported as an order already invoiced. The
        // callers wrap the whole transaction in this function, so the error has already left
        // gravaEmTransacao when it is translated.
        if (e.sqlState() == QLatin1String("23505") && e.constraintName() == kChaveOsViva)
            throw GravacaoRecusada(kOsJaLancada);
        throw;
    }
}

// Why a note that is not editable may not be changed.
QString recusaEdicao(const QString& status, const char* padrao)
{
    // Of the states that notaEditavel closes, only the transmission has a message of its own;
    // authorised and cancelled notes both get the caller's default text.
    return status == QLatin1String(kEmTransmissao) ? QStringLiteral("Nota em transmissão não pode ser modificada")
                                                   : QString::fromUtf8(padrao);
}

} // namespace

int gravaNotaServico(Connection& conn, const EdicaoNota& e)
{
    // A key missing from the edit reads as empty text, so every save has to carry the NBS and the
    // Cclasstrib, even one that changes another column of a stored note.
    if (e.campos.value(QStringLiteral("ref_nbs")).trimmed().isEmpty())
        throw GravacaoRecusada(QStringLiteral("Campo NBS obrigatório"));
    if (e.campos.value(QStringLiteral("ref_cclasstrib")).trimmed().isEmpty())
        throw GravacaoRecusada(QStringLiteral("Campo Cclasstrib obrigatório"));
    const Params valores = valoresDaEdicao(e.campos);
    QStringList nomes;
    // The names are taken from kColunas and not from the keys of the edit: a key outside the table
    // never reaches the SQL, and what the user typed travels only as bound values.
    for (const Coluna& c : kColunas)
        if (valores.find(QString::fromLatin1(c.nome)) != nullptr)
            nomes << QString::fromLatin1(c.nome);
    const platform::db::Param* os = valores.find(QStringLiteral("id_os"));
    const QVariant idOs = os ? os->value() : QVariant();
    return comOsUnica([&] { return shell::gravaEmTransacao(conn, [&]() -> int {
        if (e.id == 0) {
            confereOsSemNota(conn, idOs, 0);
            QStringList marcas;
            for (const QString& n : nomes)
                marcas << QLatin1Char(':') + n;
            Params p = valores;
            p.add(QStringLiteral("status_novo")).setValue(QString::fromLatin1(kNaoTransmitida));
            // With id_os and descricao in the edit the statement reads "insert into nf_servico
            // (id_os,descricao,status) values (:id_os,:descricao,:status_novo) returning
            // id_nf_servico". The status is fixed here because the screen's columns do not include
            // it.
            return conn
                .selectValue(QStringLiteral("insert into nf_servico (%1%2status) values (%3%4:status_novo) returning id_nf_servico")
                                 .arg(nomes.join(QLatin1Char(',')), nomes.isEmpty() ? QString() : QStringLiteral(","),
                                      marcas.join(QLatin1Char(',')), marcas.isEmpty() ? QString() : QStringLiteral(",")),
                             p)
                .toInt();
        }
        // Version and status are taken from the row as locked, so neither can change between these
        // checks and the update. The note is locked before its order, the same sequence as in
        // copiaNotaServico; turning it round in one of them could make two stations wait for each
        // other.
        const TextRow linha = shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), e.id);
        shell::confereVersao(linha, e.versao);
        if (!notaEditavel(linha.value(QStringLiteral("status"))))
            throw GravacaoRecusada(recusaEdicao(linha.value(QStringLiteral("status")), "Nota autorizada não pode ser modificada"));
        if (nomes.isEmpty())
            return e.id;
        // Only an edit that carries id_os has its order checked. The note's own id is left out of
        // the look-up, so saving it again under the same order is accepted.
        if (os)
            confereOsSemNota(conn, idOs, e.id);
        QStringList sets;
        for (const QString& n : nomes)
            sets << n + QStringLiteral(" = :") + n;
        Params p = valores;
        p.add(QStringLiteral("id_nota")).setValue(e.id);
        conn.execSql(QStringLiteral("update nf_servico set %1 where id_nf_servico = :id_nota").arg(sets.join(QLatin1Char(','))), p);
        return e.id;
    }); });
}

void excluiNotaServico(Connection& conn, int id, const QString& versao)
{
    shell::gravaEmTransacao(conn, [&] {
        const TextRow linha = shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), id);
        shell::confereVersao(linha, versao);
        if (!notaEditavel(linha.value(QStringLiteral("status"))))
            throw GravacaoRecusada(QStringLiteral("Essa nota não pode ser excluida"));
        const Params p {{QStringLiteral("id"), id}};
        // The numbering row is removed in the same transaction as its note, so neither is left
        // without the other. The counter is not touched: an RPS number the note had drawn is not
        // given back.
        conn.execSql(QStringLiteral("delete from nf_servico_numeracao where id_nf_servico = :id"), p);
        conn.execSql(QStringLiteral("delete from nf_servico where id_nf_servico = :id"), p);
    });
}

int copiaNotaServico(Connection& conn, int id, const PerfilTributacao& perfil)
{
    return comOsUnica([&] { return shell::gravaEmTransacao(conn, [&]() -> int {
        const TextRow r = shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), id);
        if (r.value(QStringLiteral("status")) != QLatin1String(kCancelada))
            throw GravacaoRecusada(QStringLiteral("Somente notas canceladas podem ser copiadas"));
        // A note without an order reads as 0 here, which skips the check. For the others the order
        // is locked, so two copies of the same cancelled note started at once cannot both go
        // through.
        confereOsSemNota(conn, r.value(QStringLiteral("id_os")).toInt(), id);
        // A null total arrives as empty text and is taken as zero, which makes every computed
        // amount zero while the rates of the profile are still written.
        const platform::Decimal total = r.value(QStringLiteral("total_servicos")).isEmpty()
                                            ? platform::Decimal()
                                            : platform::Decimal::parse(r.value(QStringLiteral("total_servicos")));
        const ImpostosNota t = calcula_imposto_nfse(perfil, total);
        Params p {{QStringLiteral("id"), id},
                  {QStringLiteral("status"), QString::fromLatin1(kNaoTransmitida)},
                  {QStringLiteral("csll"), t.csll.toString()},     {QStringLiteral("pcsll"), t.pcsll.toString()},
                  {QStringLiteral("cofins"), t.cofins.toString()}, {QStringLiteral("pcofins"), t.pcofins.toString()},
                  {QStringLiteral("pis"), t.pis.toString()},       {QStringLiteral("ppis"), t.ppis.toString()},
                  {QStringLiteral("ir"), t.ir.toString()},         {QStringLiteral("pir"), t.pir.toString()},
                  {QStringLiteral("issqn"), t.issqn.toString()},   {QStringLiteral("aliquota"), t.aliquota.toString()},
                  {QStringLiteral("inss"), t.inss.toString()},     {QStringLiteral("pinss"), t.pinss.toString()}};
        // The row is copied inside the database, with only the status and the taxes replaced by
        // parameters. The two column lists must match position by position, so a column added to
        // one needs its partner at the same place in the other. rps and data_emissao are in
        // neither list, so the copy does not take over the old note's number or date.
        return conn
            .selectValue(QStringLiteral(
                             "insert into nf_servico (id_os, id_cliente, descricao, id_codigo_trib_mun, id_item_lista_servico,"
                             " natureza_operacao, regime_tributacao, total_servicos, deducoes, desconto_cond, desconto_incond,"
                             " nfse_substituida, cliente_nome, cliente_identificacao, cliente_documento,"
                             " cliente_inscricao_municipal, cliente_inscricao_estadual, cliente_endereco, cliente_numero,"
                             " cliente_complemento, cliente_bairro, cliente_cep, cliente_cidade, cliente_uf,"
                             " cliente_cod_mun_ibge, id_msg_nfse, obs, tipo, incentivador, status,"
                             " csll, pcsll, cofins, pcofins, pis, ppis, ir, pir, issqn, aliquota, inss, pinss)"
                             " select id_os, id_cliente, descricao, id_codigo_trib_mun, id_item_lista_servico,"
                             " natureza_operacao, regime_tributacao, total_servicos, deducoes, desconto_cond, desconto_incond,"
                             " nfse_substituida, cliente_nome, cliente_identificacao, cliente_documento,"
                             " cliente_inscricao_municipal, cliente_inscricao_estadual, cliente_endereco, cliente_numero,"
                             " cliente_complemento, cliente_bairro, cliente_cep, cliente_cidade, cliente_uf,"
                             " cliente_cod_mun_ibge, id_msg_nfse, obs, tipo, incentivador, :status,"
                             " :csll, :pcsll, :cofins, :pcofins, :pis, :ppis, :ir, :pir, :issqn, :aliquota, :inss, :pinss"
                             " from nf_servico where id_nf_servico = :id returning id_nf_servico"),
                         p)
            .toInt();
    }); });
}

int rpsInicial(Connection& conn)
{
    return inicialDaEmpresa(conn);
}

int proximo_rps(Connection& conn)
{
    // Passes the same model and start value as the calls to reservaNumero, so that the look
    // follows the draws. A start value of 500 is passed as 500; an empty one arrives as -1 and is
    // passed as 0.
    return proximoNumero(conn, kModeloRps, 1, std::max(0, inicialDaEmpresa(conn)));
}

int numeroRpsDaNota(Connection& conn, int id)
{
    return shell::gravaEmTransacao(conn, [&]() -> int {
        // The note's own row first: while it has no numbering row there is nothing else to wait on, and two
        // stations would each draw a number.
        (void)shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), id);
        const Params p {{QStringLiteral("id"), id}};
        // The lock on the numbering row also holds back marcaRpsEnviado, which updates that row
        // without locking the note. The number cannot be marked as spent between this read and the
        // commit.
        const auto linhas = platform::db::textRows(
            conn, QStringLiteral("select rps, enviada from nf_servico_numeracao where id_nf_servico = :id for update"), p);
        // A note that drew 101 gets 101 again on each call until marcaRpsEnviado sets "SIM"; the
        // call after that draws a new number and puts the row back to 'NAO'.
        if (!linhas.isEmpty() && linhas.first().value(QStringLiteral("enviada")) != QLatin1String("SIM"))
            return linhas.first().value(QStringLiteral("rps")).toInt();
        const int n = reservaNumero(conn, kModeloRps, 1, std::max(0, inicialDaEmpresa(conn)));
        // A note has one numbering row, so a later draw overwrites it. id_dps and protocolo are
        // cleared with it because they belong to the number that was spent and must not be read as
        // those of the new one.
        conn.execSql(QStringLiteral("insert into nf_servico_numeracao (id_nf_servico, rps, enviada) values (:id, :rps, 'NAO')"
                                    " on conflict (id_nf_servico) do update set rps = excluded.rps, enviada = 'NAO', id_dps = null,"
                                    " protocolo = null"),
                     Params {{QStringLiteral("id"), id}, {QStringLiteral("rps"), n}});
        return n;
    });
}

void marcaRpsEnviado(Connection& conn, int id)
{
    shell::gravaEmTransacao(conn, [&] {
        // A note that has not drawn a number has no row to match, and the call then changes
        // nothing.
        conn.execSql(QStringLiteral("update nf_servico_numeracao set enviada = 'SIM' where id_nf_servico = :id"),
                     Params {{QStringLiteral("id"), id}});
    });
}

int incrementaNumeracaoRps(Connection& conn)
{
    return shell::gravaEmTransacao(conn, [&]() -> int {
        // The draw and the row that records it share a transaction and are committed together. The
        // adjustment mark goes into descricao, not into the status.
        const int n = reservaNumero(conn, kModeloRps, 1, std::max(0, inicialDaEmpresa(conn)));
        conn.execSql(QStringLiteral("insert into nf_servico (data_emissao, descricao, rps) values (current_date, :d, :rps)"),
                     Params {{QStringLiteral("d"), QString::fromLatin1(kAjuste)}, {QStringLiteral("rps"), n}});
        return n;
    });
}

void atualizaClienteDaNota(Connection& conn, int id)
{
    shell::gravaEmTransacao(conn, [&] {
        const TextRow r = shell::travaDocumento(conn, QStringLiteral("nf_servico"), QStringLiteral("id_nf_servico"), id);
        // A note without an order or without a customer id is left as it is, so customer data
        // typed by hand is not overwritten.
        if (r.value(QStringLiteral("id_os")).toInt() <= 0 || r.value(QStringLiteral("id_cliente")).isEmpty())
            return;
        // The document is chosen by the kind already stored in the note, not by the customer's
        // present type. If the customer row no longer exists the join matches nothing and the note
        // keeps its data. The state registration is not in the list and stays unchanged.
        conn.execSql(QStringLiteral("update nf_servico n set ") + colunasCliente(QStringLiteral("n.cliente_identificacao"))
                         + QStringLiteral(" from clientes c where c.id_cliente = n.id_cliente and n.id_nf_servico = :id"),
                     Params {{QStringLiteral("id"), id}});
    });
}

} // namespace kiv::invoicing::nfse
