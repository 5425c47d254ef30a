/*
 * Prepares the starting fields of a new service invoice from a closed service order, a registered
 * customer or customer data typed by hand. Nothing is written or locked: the result is a map of
 * texts by column name, the form gravaNotaServico takes. novaNotaServico refuses bad requests
 * first, then puts in the company's defaults, the data of the chosen origin, the taxes of the
 * profile and the reform codes. The sequence matters because a later insert replaces an earlier
 * value under the same key.
 */
#include "invoicing/nfse/NovaNfse.h"

#include "platform/db/Connection.h"
#include "shell/Gravacao.h"
#include "platform/text/Digits.h"

namespace kiv::invoicing::nfse {

using platform::db::Connection;
using platform::db::Params;
using platform::db::TextRow;
using shell::GravacaoRecusada;

namespace {

// Gives the first row, or an empty one when nothing matches. Callers that need the row must test
// isEmpty(); the others read its columns as blank text.
TextRow linha(Connection& conn, const QString& sql, const Params& p)
{
    const auto r = platform::db::textRows(conn, sql, p);
    return r.isEmpty() ? TextRow() : r.first();
}

QString t(const TextRow& r, const char* c)
{
    return r.value(QString::fromLatin1(c)).trimmed();
}

int numeroDaOs(const QString& texto)
{
    bool ok = false;
    // toInt also fails on a number beyond the range of int, so "99999999999" is refused just like
    // "12a", "0" or "-3".
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        throw GravacaoRecusada(QStringLiteral("Número de OS inválido"));
    return n;
}

// The customer row into the note's columns, each cut to its column (the postal code as digits).
void doCliente(CamposNota& c, const TextRow& cli, bool comInscricaoEstadual)
{
    // Any type other than "FISICA", a blank one included, is treated as a company and takes the
    // CNPJ side.
    const bool fisica = t(cli, "tipo_cliente") == QLatin1String("FISICA");
    c.insert(QStringLiteral("id_cliente"), t(cli, "id_cliente"));
    c.insert(QStringLiteral("id_msg_nfse"), t(cli, "id_mensagem_nfse"));
    // The cuts in this function equal the sizes in kColunas of NotasServico.cpp. If one were
    // longer than its column there, the save would refuse a value the user never typed.
    c.insert(QStringLiteral("cliente_nome"), t(cli, "nome").left(40));
    c.insert(QStringLiteral("cliente_identificacao"), fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    c.insert(QStringLiteral("cliente_documento"), (fisica ? t(cli, "cpf") : t(cli, "cgc")).left(17));
    c.insert(QStringLiteral("cliente_inscricao_municipal"), t(cli, "insc_municipal").left(20));
    if (comInscricaoEstadual)
        c.insert(QStringLiteral("cliente_inscricao_estadual"), t(cli, "inscricao").left(30));
    c.insert(QStringLiteral("cliente_endereco"), t(cli, "endereco").left(40));
    c.insert(QStringLiteral("cliente_numero"), t(cli, "numero").left(10));
    c.insert(QStringLiteral("cliente_complemento"), t(cli, "complemento").left(20));
    QString cep = platform::digitsOf(t(cli, "cep"));
    c.insert(QStringLiteral("cliente_cep"), cep.left(8));
    c.insert(QStringLiteral("cliente_cidade"), t(cli, "cidade").left(40));
    c.insert(QStringLiteral("cliente_bairro"), t(cli, "bairro").left(40));
    c.insert(QStringLiteral("cliente_uf"), t(cli, "uf").left(2));
    c.insert(QStringLiteral("cliente_cod_mun_ibge"), t(cli, "codigo_municipio_ibge").left(7));
}

QString decimalTexto(const Decimal& v)
{
    return v.format(u"0.00");
}

} // namespace

QString regimeDaEmpresa(const QString& r)
{
    // Translates the company's setting into the wording the note uses. A value not listed, an
    // empty one included, passes through unchanged.
    if (r == QLatin1String("Nenhum"))
        return {};
    if (r == QLatin1String("MEI"))
        return QStringLiteral("MEI Simples Nacional");
    if (r == QLatin1String("Simples Nacional"))
        return QStringLiteral("ME EPP Simples Nacional");
    return r;
}

int perfilDaOs(Connection& conn, const QString& os)
{
    bool ok = false;
    const int n = os.trimmed().toInt(&ok);
    // Unlike numeroDaOs this does not refuse: text that is no number gives 0, as do an unknown
    // order and a customer without a profile. novaNotaServico takes 0 as "no profile" and leaves
    // the taxes at zero.
    if (!ok)
        return 0;
    return conn
        .selectValue(QStringLiteral("select c.id_trib_nfse  from os\nleft join clientes as c on c.id_cliente=os.id_cliente\n"
                                    "where id_os=:id"),
                     {{QStringLiteral("id"), n}})
        .toInt();
}

int perfilDoCliente(Connection& conn, int idCliente)
{
    return conn.selectValue(QStringLiteral("select id_trib_nfse from clientes where id_cliente = :id"), {{QStringLiteral("id"), idCliente}})
        .toInt();
}

CamposNota novaNotaServico(Connection& conn, const PedidoNovaNota& p)
{
    if (p.origem == OrigemNota::Os && p.os.trimmed().isEmpty())
        throw GravacaoRecusada(QStringLiteral("Selecione uma OS"));
    if (p.origem == OrigemNota::Cliente && p.idCliente <= 0)
        throw GravacaoRecusada(QStringLiteral("Selecione um cliente"));
    TextRow os;
    if (p.origem == OrigemNota::Os) {
        const int n = numeroDaOs(p.os);
        const Params id {{QStringLiteral("id_os"), n}, {QStringLiteral("status"), QString::fromLatin1(kCancelada)}};
        // An early refusal, made without a lock. Another station can still save a note for this
        // order before the user does, which is why gravaNotaServico looks again with the order
        // locked.
        if (!conn.selectValue(QStringLiteral("select 1 from nf_servico\nwhere id_os = :id_os and status<> :status limit 1"), id).isNull())
            throw GravacaoRecusada(kOsJaLancada);
        os = linha(conn, QStringLiteral("select * from os\nwhere id_os = :id_os"), {{QStringLiteral("id_os"), n}});
        if (os.isEmpty())
            throw GravacaoRecusada(QStringLiteral("OS não encontrada"));
        if (t(os, "situacao") != QLatin1String("FECHADA"))
            throw GravacaoRecusada(QStringLiteral("Somente OS fechada pode fazer nota"));
    }
    const TextRow emp = linha(conn, QStringLiteral("select * from empresa limit 1"), {});
    CamposNota c;
    if (p.idCodigoTribMun > 0)
        c.insert(QStringLiteral("id_codigo_trib_mun"), QString::number(p.idCodigoTribMun));
    if (p.idItemListaServico > 0)
        c.insert(QStringLiteral("id_item_lista_servico"), QString::number(p.idItemListaServico));
    c.insert(QStringLiteral("regime_tributacao"), regimeDaEmpresa(t(emp, "nfse_reg_esp_trib")));
    c.insert(QStringLiteral("natureza_operacao"), QStringLiteral("Tributação no município"));
    // The company's municipality is only a starting value. doCliente replaces it for the order and
    // customer origins, even with a blank; with typed data it stays unless that data brings its
    // own.
    c.insert(QStringLiteral("cliente_cod_mun_ibge"), t(emp, "id_municipio_ibge"));
    // Without a profile these zeros are what the screen shows. With one, the six tax amounts are
    // replaced further down, while the deductions and discounts remain 0.
    for (const char* zero : {"deducoes", "desconto_cond", "desconto_incond", "inss", "ir", "pis", "cofins", "csll", "issqn"})
        c.insert(QString::fromLatin1(zero), QStringLiteral("0"));
    // Only the order origin sets it. For the other two it is still zero when the taxes are
    // computed, so a profile with a rate of 5 fills in the rate but an amount of 0.
    Decimal total;
    switch (p.origem) {
    case OrigemNota::Os: {
        const QString crlf = QStringLiteral("\r\n");
        const TextRow v = linha(conn, QStringLiteral("select * from veiculos\nwhere id_veiculo = :id_veiculo"),
                                {{QStringLiteral("id_veiculo"), t(os, "id_veiculo").toInt()}});
        // The text begins with a vehicle line and an order line, followed by the control number if
        // there is one and a line for each service. A vehicle that is not found leaves blanks
        // between the fixed labels. Nothing is cut here, so a text above 2000 characters is
        // refused at the save.
        QString descricao = t(v, "modelo") + QStringLiteral(" - Placa: ") + t(v, "placa") + QStringLiteral(" - KM: ")
                            + t(os, "kilometragem") + crlf + QStringLiteral("Nº OS: ") + t(os, "id_os") + crlf;
        if (!t(os, "numero_controle").isEmpty())
            descricao += t(os, "numero_controle") + crlf;
        for (const TextRow& s : platform::db::textRows(conn, QStringLiteral("SELECT * FROM os_servicos OSS\nWHERE OSS.id_os = :ID"
                                                                            " order by OSS.id_os_servico"),
                                                       {{QStringLiteral("ID"), t(os, "id_os").toInt()}})) {
            const QString preco = t(s, "preco");
            descricao += t(s, "descricao") + QStringLiteral(" R$ ")
                         + (preco.isEmpty() ? Decimal() : Decimal::parse(preco)).format(u"###,##0.00") + crlf;
        }
        c.insert(QStringLiteral("descricao"), descricao);
        c.insert(QStringLiteral("id_os"), t(os, "id_os"));
        const TextRow cli = linha(conn, QStringLiteral("SELECT * FROM CLIENTES C\nWHERE C.ID_CLIENTE = :ID"),
                                  {{QStringLiteral("ID"), t(os, "id_cliente").toInt()}});
        doCliente(c, cli, true);
        // The total is the order's net value, not the sum of the service lines listed in the
        // description, so the two can differ. An empty value counts as zero.
        total = t(os, "liquido").isEmpty() ? Decimal() : Decimal::parse(t(os, "liquido"));
        c.insert(QStringLiteral("total_servicos"), decimalTexto(total));
        break;
    }
    case OrigemNota::Cliente: {
        const TextRow cli = linha(conn, QStringLiteral("select * from clientes where id_cliente = :id"), {{QStringLiteral("id"), p.idCliente}});
        if (cli.isEmpty())
            throw GravacaoRecusada(QStringLiteral("Selecione um cliente"));
        doCliente(c, cli, false);
        break;
    }
    case OrigemNota::Livre:
        // Only keys that begin with "cliente_" are taken. id_cliente does not match that prefix,
        // so a note with typed data gets no customer id, and other keys in the request are
        // ignored.
        for (auto it = p.livre.cbegin(); it != p.livre.cend(); ++it)
            if (it.key().startsWith(QLatin1String("cliente_")))
                c.insert(it.key(), it.value());
        // "NÃO INFORMADO" does not fit the column's four letters: an empty kind says the same.
        if (c.value(QStringLiteral("cliente_identificacao")).size() > 4)
            c.insert(QStringLiteral("cliente_identificacao"), QString());
        break;
    }
    if (p.idTribNfse > 0) {
        // The profile's id is kept even when lePerfil finds no row; in that case no rates are
        // added and the amounts stay at the zeros set above.
        c.insert(QStringLiteral("id_trib_nfse"), QString::number(p.idTribNfse));
        if (const auto perfil = lePerfil(conn, p.idTribNfse)) {
            const ImpostosNota i = calcula_imposto_nfse(*perfil, total);
            const std::pair<const char*, Decimal> valores[] = {
                {"pcsll", i.pcsll}, {"csll", i.csll}, {"pcofins", i.pcofins}, {"cofins", i.cofins}, {"ppis", i.ppis},
                {"pis", i.pis},     {"pir", i.pir},   {"ir", i.ir},           {"aliquota", i.aliquota},
                {"issqn", i.issqn}, {"pinss", i.pinss}, {"inss", i.inss}};
            for (const auto& [coluna, v] : valores)
                c.insert(QString::fromLatin1(coluna), v.normalized().toString(QLatin1Char(',')));
        }
    }
    // These only prefill the codes. ref_nbs is not filled for any origin, and gravaNotaServico
    // requires it together with ref_cclasstrib, so the map cannot be saved before the user has
    // completed it.
    if (p.reforma) {
        c.insert(QStringLiteral("ref_cst"), QStringLiteral("000"));
        c.insert(QStringLiteral("ref_cclasstrib"), QStringLiteral("000001"));
    }
    return c;
}

} // namespace kiv::invoicing::nfse
