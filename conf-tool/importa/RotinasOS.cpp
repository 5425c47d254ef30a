// The workshop's tables: statuses, warranty messages, municipal codes, service-list items, service groups
// and services, technicians, and the service orders with their services.
#include "conf-tool/importa/Contexto.h"
#include "platform/db/Connection.h"

#include <QDateTime>

namespace kiv::conf_tool::importa {

using platform::db::Params;

namespace {

// A line of dashes, of equal signs, or nothing: the old service table's separators.
bool separador(const QString& descricao)
{
    // Padding is cut first, so a description of spaces alone counts as a separator just like an
    // empty one.
    QString d = descricao.trimmed();
    if (d.isEmpty())
        return true;
    // Every occurrence of the first character is removed, and a text made of that one character
    // ends up empty. "-----" gives true, while "=-=" leaves "-" and gives false. The test is not
    // tied to dashes: a description of one repeated letter is a separator too.
    const QString primeiro = d.left(1);
    d.remove(primeiro, Qt::CaseInsensitive);
    return d.isEmpty();
}

// One fixed row of os_status, with its key given by the program and not by the sequence.
struct Status {
    int id;
    const char* descricao;
};
// impOS finds an order's status by comparing these descriptions, in upper case, with the text in
// the old order. Changing a spelling here breaks that match and leaves the order without a status,
// so the words must stay as the old data has them.
constexpr Status kStatus[] = {{17, "ORCAMENTO"}, {18, "AG APROVACAO"}, {19, "NAO AUTORIZADO"}, {20, "AG PARADA"},
                              {21, "LAVAGEM"},   {22, "AG RETIRADA"},  {23, "BOX"},            {24, "GARANTIA"},
                              {25, "ENTREGUE"},  {26, "EM SERVICO"}};
} // namespace

// Links the company to the product that stands for services on service orders. The products have
// to be imported before this runs, since the product is found by its description.
void preparaOS(Contexto& c)
{
    // If several products are called SERVICOS, the lowest id wins, so a repeated run picks the
    // same one.
    const QVariant produto = c.valor(QStringLiteral("select id_produto from produtos where descricao = 'SERVICOS' order by id_produto limit 1"));
    const QVariant empresa = c.valor(QStringLiteral("select id_empresa from empresa order by id_empresa limit 1"));
    // With no company row yet, one is created that holds just this link. Otherwise the company
    // with the lowest id is updated and its other columns are left alone.
    if (empresa.isNull())
        c.insere(QStringLiteral("empresa"), {{QStringLiteral("id_produto_os"), produto}});
    else
        c.atualiza(QStringLiteral("empresa"), QStringLiteral("id_empresa"), empresa, {{QStringLiteral("id_produto_os"), produto}});
}

// Writes the fixed statuses in one of two ways. With protegido, each insert is simply tried and a
// failure, such as a status that exists already, is passed over. Without it, the id is looked up
// first and any error from the insert goes on to the caller.
void impStatusOS(Contexto& c, bool protegido)
{
    for (const Status& st : kStatus) {
        const auto grava = [&] {
            c.insere(QStringLiteral("os_status"), {{QStringLiteral("id_os_status"), st.id},
                                                   {QStringLiteral("descricao"), QString::fromLatin1(st.descricao)},
                                                   {QStringLiteral("ativo"), QStringLiteral("SIM")}});
        };
        // The empty handler drops the message on purpose: on a repeated run these ids are already
        // taken, and that is no reason to report an error or stop the loop.
        if (protegido)
            c.protegida(grava, [](const QString&) {});
        else if (c.valor(QStringLiteral("select 1 from os_status where id_os_status = :i"), Params{{QStringLiteral("i"), st.id}}).isNull())
            grava(); // the statuses a run of the whole workshop needs; those there already stay
    }
    // Statuses typed later in this system are numbered after the fixed ones.
    c.avancaSequencia(QStringLiteral("os_status_id_os_status_seq"), QStringLiteral("os_status"), QStringLiteral("id_os_status"), 27);
    // The 10 is the number of entries in kStatus, written by hand, so it has to change together
    // with that table. The other figure counts all rows of os_status, including those typed by
    // users.
    c.resumo(QStringLiteral("Status da OS:"), 10, c.conta(QStringLiteral("os_status")));
}

// Copies the warranty messages and gives them running names. It belongs before impOS, which
// resolves the message of an order through the cod_ant stored here.
void impMensagemGarantiaOS(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv191"));
    // Numbering goes on from the messages imported earlier, so a second run does not start again
    // at 1. With 3 messages that have a cod_ant, the next one is named "MENSAGEM 4". Messages
    // typed in this system have no cod_ant and are not counted.
    int contador = 1 + c.valor(QStringLiteral("select count(*) from msggarantiaos where cod_ant is not null")).toInt();
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = s(t, i, u"fcodig");
        if (c.existeCodAnt(QStringLiteral("msggarantiaos"), cod))
            continue;
        const bool ok = c.protegida(
            [&] {
                const QString mensagem = s(t, i, u"FMENS1").trimmed() + QLatin1Char(' ') + s(t, i, u"FMENS2").trimmed() +
                                         s(t, i, u"FMENS3").trimmed() + s(t, i, u"FMENS4").trimmed();
                c.insere(QStringLiteral("msggarantiaos"), {{QStringLiteral("nome"), QStringLiteral("MENSAGEM %1").arg(contador)},
                                                           {QStringLiteral("mensagem"), mensagem},
                                                           {QStringLiteral("ativo"), QStringLiteral("SIM")},
                                                           {QStringLiteral("cod_ant"), cod}});
            },
            [&](const QString& e) { c.erroNaCaixa(QStringLiteral("Erro ao importar mensagens da OS") + e); });
        // ok is false when the insert failed, which adds 0. The number is then used by the next
        // message and the names have no gap.
        contador += ok;
    }
    c.resumo(QStringLiteral("Mensagens da OS:"), t.linhas(), c.conta(QStringLiteral("msggarantiaos")));
}

// Copies the municipal tax codes with their description and rate. Rows are recognised by the code
// itself, as no cod_ant is written to this table.
void impCodigoTributacaoMunicipal(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv141"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString codigo = s(t, i, u"fcodig");
        // The lookup runs for each row, after the inserts of the rows before it. A code that
        // appears twice in the old table is therefore written once, with the data of its first
        // row.
        if (!c.valor(QStringLiteral("select 1 from codigo_trib_mun where codigo = :c"), Params{{QStringLiteral("c"), codigo}}).isNull())
            continue;
        // A row that fails is reported and the loop goes on with the next one.
        c.protegida(
            [&] {
                c.insere(QStringLiteral("codigo_trib_mun"), {{QStringLiteral("descricao"), v(t, i, u"fdescr")},
                                                             {QStringLiteral("aliq_issqn"), v(t, i, u"faliqt")},
                                                             {QStringLiteral("codigo"), codigo}});
            },
            [&](const QString& e) { c.erroNaCaixa(QStringLiteral("Erro ao importar codigo de tributacao municipal") + e); });
    }
    c.resumo(QStringLiteral("Código de Tributacao Municipal:"), t.linhas(), c.conta(QStringLiteral("codigo_trib_mun")));
}

// Copies the items of the service list, recognised by codigo. comCodAnt tells whether the old code
// is also stored in cod_ant; the check for existing rows does not depend on it, so both settings
// can be run again without doubling the items.
void impItemListaServicos(Contexto& c, bool comCodAnt)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv143"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString codigo = s(t, i, u"FCODIG");
        if (!c.valor(QStringLiteral("select 1 from item_lista_servico where codigo = :c"), Params{{QStringLiteral("c"), codigo}}).isNull())
            continue;
        c.protegida(
            [&] {
                // The column list is built first because cod_ant is named in the insert just when
                // it is wanted.
                Colunas col{{QStringLiteral("codigo"), codigo}, {QStringLiteral("descricao"), v(t, i, u"FDESCR")}};
                if (comCodAnt)
                    col.push_back({QStringLiteral("cod_ant"), codigo});
                c.insere(QStringLiteral("item_lista_servico"), col);
            },
            [&](const QString& e) { c.erroNaCaixa(QStringLiteral("Erro ao importar itens da lista de serviços") + e); });
    }
    c.resumo(QStringLiteral("Itens da Lista de Serviços:"), t.linhas(), c.conta(QStringLiteral("item_lista_servico")));
}

// Splits one old table into groups and services. The rows are walked in code order: a heading row
// sets the current group, and the service rows after it are attached to that group until the next
// heading. pelosAsteriscos chooses how headings are told apart and whether the groups get new keys
// or keep the old ones.
void impGruposServicos(Contexto& c, bool pelosAsteriscos)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv270"));
    std::vector<int> linhas = c.daEmpresa(t);
    // The order carries meaning here, because a service has no field naming its group and belongs
    // to the last heading before it. Codes are compared as text, so "10" comes before "9" unless
    // the codes are padded. The sort moves row indexes, and rows with equal codes keep their order
    // in the file.
    std::stable_sort(linhas.begin(), linhas.end(), [&](int a, int b) { return s(t, a, u"fcodig") < s(t, b, u"fcodig"); });
    // A heading is a description with five asterisks in a row, or a row of family 99, depending on
    // the mode.
    const auto cabecalho = [&](int i) {
        return pelosAsteriscos ? s(t, i, u"fdescr").contains(QStringLiteral("*****")) : s(t, i, u"ffamil") == u"99";
    };
    // Lives outside the loop because it carries the current group from a heading to the service
    // rows below it.
    QVariant grupo;
    for (int i : linhas) {
        // In asterisk mode a line of nothing but asterisks also passes the heading test, so
        // separators are ruled out here. "***** FREIOS *****" opens a group, while "**********"
        // falls through and is skipped below.
        if (cabecalho(i) && !(pelosAsteriscos && separador(s(t, i, u"fdescr")))) {
            const QString cod = s(t, i, u"fcodig");
            c.protegida(
                [&] {
                    // The group is looked up even when it was imported before, since the services
                    // below still need its id. This also clears the previous group: if the insert
                    // then fails, grupo stays null and the services of the failed group are
                    // skipped instead of landing in the group before it.
                    grupo = c.porCodAnt(QStringLiteral("grupos_servicos"), QStringLiteral("id_grupos_servicos"), cod);
                    if (!grupo.isNull())
                        return;
                    QString descricao = s(t, i, u"fdescr");
                    // Just the asterisks go: "***** FREIOS *****" becomes " FREIOS ", with its
                    // inner spaces.
                    descricao.remove(QLatin1Char('*'));
                    Colunas col{{QStringLiteral("descricao"), descricao},
                                {QStringLiteral("ativo"), QStringLiteral("SIM")},
                                {QStringLiteral("cod_ant"), cod}};
                    if (!pelosAsteriscos) // the group keeps the old code as its key
                        col.push_back({QStringLiteral("id_grupos_servicos"), v(t, i, u"fcodig")});
                    grupo = c.insere(QStringLiteral("grupos_servicos"), col, QStringLiteral("id_grupos_servicos"));
                },
                [&](const QString& e) { c.erroNaCaixa(QStringLiteral("Erro ao importar serviços") + e); });
            // A heading is never a service itself, whether or not its group could be written.
            continue;
        }
        if (separador(s(t, i, u"fdescr")) || grupo.isNull())
            continue; // separators, and rows before the first group
        const QString cod = s(t, i, u"fcodig");
        // Services imported earlier are left as they are, so prices changed in this system since
        // then survive another run.
        if (c.existeCodAnt(QStringLiteral("servicos"), cod))
            continue;
        c.protegida(
            [&] {
                const std::optional<Decimal> preco = numero(t, i, u"fpreco");
                // The old time is one figure in minutes, split below into horas and minutos. 135
                // gives 135 / 60 = 2 hours and 135 - 60 * 2 = 15 minutes. A missing time counts as
                // 0, and a fraction of a minute is cut off.
                const qint64 tempo = numero(t, i, u"ftempo").value_or(Decimal(0)).truncate(0).toInt64();
                QVariant valorPreco;
                if (pelosAsteriscos)
                    valorPreco = v(t, i, u"fpreco");
                else
                    valorPreco = s(t, i, u"fpreco").remove(QLatin1Char('.'));
                // The cost is set to half the price, rounded to cents: a price of 80.00 gives a
                // cost of 40.00, and a missing price gives 0.
                c.insere(QStringLiteral("servicos"),
                         {{QStringLiteral("id_grupos_servicos"), grupo},
                          {QStringLiteral("descricao"), s(t, i, u"fdescr")},
                          {QStringLiteral("preco"), valorPreco},
                          {QStringLiteral("custo"), QVariant::fromValue(centavos(preco.value_or(Decimal(0)) / Decimal(2)))},
                          {QStringLiteral("minutos"), tempo - 60 * (tempo / 60)},
                          {QStringLiteral("horas"), tempo / 60},
                          {QStringLiteral("tipo"), QStringLiteral("PROPRIO")},
                          {QStringLiteral("data_cadastro"), QDate::currentDate()},
                          {QStringLiteral("ativo"), QStringLiteral("SIM")},
                          {QStringLiteral("cod_ant"), cod}});
            },
            [&](const QString& e) { c.erroNaCaixa(QStringLiteral("Erro ao importar serviços") + e); });
    }
    // Groups written with their old code as key do not draw on the sequence, so it has to be moved
    // past them or a later group could be given a key in use. In asterisk mode the keys are left
    // to the database and this is not needed.
    if (!pelosAsteriscos)
        c.avancaSequencia(QStringLiteral("grupos_servicos_id_grupos_servicos_seq"), QStringLiteral("grupos_servicos"),
                          QStringLiteral("id_grupos_servicos"));
    c.resumo(QStringLiteral("Serviços:"), qint64(linhas.size()), c.conta(QStringLiteral("grupos_servicos")));
}

// Copies the technicians with their old codes. Run it before impOS, which looks technicians up by
// name and creates the missing ones without a cod_ant; the check here would not recognise those
// and would add the same person again.
void impTecnicos(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv290"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = s(t, i, u"fcodig");
        if (c.existeCodAnt(QStringLiteral("tecnicos"), cod))
            continue;
        c.protegida(
            [&] {
                c.insere(QStringLiteral("tecnicos"), {{QStringLiteral("nome"), s(t, i, u"fnomet")},
                                                      {QStringLiteral("ativo"), QStringLiteral("SIM")},
                                                      {QStringLiteral("cod_ant"), cod}});
            },
            [&](const QString& e) { c.erroNaCaixa(QStringLiteral("Erro ao importar técnicos") + e); });
    }
    c.resumo(QStringLiteral("Técnicos:"), t.linhas(), c.conta(QStringLiteral("tecnicos")));
}

// Writes the header of each service order, with its totals, and creates the vehicle, technician or
// insurer it names when there is none yet. Customers, payment terms, warranty messages, sellers,
// statuses and sales orders are just looked up, so they must be imported first or the order is
// written without those links. The lines of the orders follow in impOSServicos.
void impOS(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv310"));
    const TabelaDbf& servicos = c.tabela(QStringLiteral("dkiv315"));
    const TabelaDbf& itens = c.tabela(QStringLiteral("dkiv355"));
    const TabelaDbf& pedidos = c.tabela(QStringLiteral("dkiv350"));
    const TabelaDbf& veiculos = c.tabela(QStringLiteral("dkiv216"));
    std::vector<int> linhas = c.daEmpresa(t);
    // Compared as numbers so that order 9 comes before order 10. A number that cannot be read
    // counts as 0 and goes first.
    std::stable_sort(linhas.begin(), linhas.end(), [&](int a, int b) {
        return numero(t, a, u"fnumos").value_or(Decimal(0)) < numero(t, b, u"fnumos").value_or(Decimal(0));
    });
    // Row indexes grouped by order number and by parts order number. They are built once, so that
    // the loop below does not read both whole tables again for each order.
    QHash<QString, std::vector<int>> servicosDaOS, itensDoPedido;
    for (int k = 0; k < servicos.linhas(); ++k)
        servicosDaOS[s(servicos, k, u"fnumos")].push_back(k);
    for (int k = 0; k < itens.linhas(); ++k)
        itensDoPedido[s(itens, k, u"fnumpe")].push_back(k);

    for (int i : linhas) {
        // An order without a car is not imported, though it is still counted in the summary.
        if (s(t, i, u"fcarro").isEmpty())
            continue;
        const QString numos = s(t, i, u"fnumos");
        if (c.existeCodAnt(QStringLiteral("os"), numos))
            continue;
        c.protegida(
            [&] {
                // Null when the customer was not imported. The order is written all the same, with
                // the value passed through zeroSeNulo.
                const QVariant cliente = c.porCodAnt(QStringLiteral("clientes"), QStringLiteral("id_cliente"), s(t, i, u"fclien"));
                // The vehicle by its plate, made when the plate is new.
                QVariant veiculo = c.valor(QStringLiteral("select id_veiculo from veiculos where placa = :p order by id_veiculo limit 1"),
                                           Params{{QStringLiteral("p"), s(t, i, u"fplaca")}});
                if (veiculo.isNull()) {
                    // The old order has one year field, used for both halves of ano: "1998"
                    // becomes "1998/1998". Fuel is not read from the old data; each new vehicle
                    // gets the same fixed value.
                    Colunas vc{{QStringLiteral("placa"), s(t, i, u"fplaca")},
                               {QStringLiteral("modelo"), s(t, i, u"fcarro")},
                               {QStringLiteral("ano"), QString(s(t, i, u"fanoca") + QLatin1Char('/') + s(t, i, u"fanoca"))},
                               {QStringLiteral("cor"), v(t, i, u"fcorca")},
                               {QStringLiteral("combustivel"), QStringLiteral("GAZOLINA")},
                               {QStringLiteral("ativo"), QStringLiteral("SIM")}};
                    // The maker comes from the old vehicle table, from the first row where both
                    // plate and customer agree, as a plate alone may belong to another owner's
                    // record. Without a match the column is left out of the insert.
                    if (!cliente.isNull())
                        for (int k = 0; k < veiculos.linhas(); ++k)
                            if (s(veiculos, k, u"fplaca") == s(t, i, u"fplaca") && s(veiculos, k, u"fclien") == s(t, i, u"fclien")) {
                                vc.push_back({QStringLiteral("fabricante"), v(veiculos, k, u"fcarro")});
                                break;
                            }
                    veiculo = c.insere(QStringLiteral("veiculos"), vc, QStringLiteral("id_veiculo"));
                }
                // The id is not kept, because the order row has no technician column.
                // impOSServicos finds the technician by this same name and puts it on each service
                // line.
                if (c.valor(QStringLiteral("select 1 from tecnicos where nome = :n"), Params{{QStringLiteral("n"), s(t, i, u"ftecni")}}).isNull())
                    c.insere(QStringLiteral("tecnicos"), {{QStringLiteral("nome"), s(t, i, u"ftecni")}, {QStringLiteral("ativo"), QStringLiteral("SIM")}});
                QVariant seguradora = c.valor(QStringLiteral("select id_seguradora from seguradoras where nome = :n order by id_seguradora limit 1"),
                                              Params{{QStringLiteral("n"), s(t, i, u"fsegur")}});
                if (seguradora.isNull())
                    seguradora = c.insere(QStringLiteral("seguradoras"),
                                          {{QStringLiteral("nome"), s(t, i, u"fsegur")}, {QStringLiteral("ativo"), QStringLiteral("SIM")}},
                                          QStringLiteral("id_seguradora"));

                // Totals from the old services and the parts order.
                const Decimal d = numero(t, i, u"fdesco").value_or(Decimal(0));
                Decimal liquido(0), bruto(0), pecas(0), brutoPecas(0);
                // Each line is rounded to cents before it is added, so the totals equal the sum of
                // the rounded lines. With price 50.00, quantity 2 and a discount of 10, val is
                // 100.00: bruto grows by 100.00 and liquido by 90.00. An order without services
                // keeps both at 0.
                for (int k : servicosDaOS.value(numos)) {
                    const Decimal val = numero(servicos, k, u"fpreco").value_or(Decimal(0)) * numero(servicos, k, u"fqtdpe").value_or(Decimal(0));
                    liquido += centavos(val - val * d / Decimal(100));
                    bruto += centavos(val);
                }
                const QString numpe = s(t, i, u"fnumpe");
                // Lines described as SERVICOS are left out of the parts, since the services have
                // already been totalled from their own table above.
                std::vector<int> itensPecas;
                for (int k : itensDoPedido.value(numpe))
                    if (s(itens, k, u"fdescr") != u"SERVICOS")
                        itensPecas.push_back(k);
                // The header of the parts order is searched just when there are parts. An order
                // without them skips the scan and keeps both parts totals at 0.
                if (!itensPecas.empty()) {
                    Decimal h(0);
                    for (int k = 0; k < pedidos.linhas(); ++k)
                        if (s(pedidos, k, u"fnumpe") == numpe) {
                            h = numero(pedidos, k, u"fdesco").value_or(Decimal(0));
                            break;
                        }
                    for (int k : itensPecas) {
                        const Decimal val = numero(itens, k, u"fpreco").value_or(Decimal(0)) * numero(itens, k, u"fqtdpe").value_or(Decimal(0));
                        const Decimal g = centavos(val);
                        const Decimal n = g - numero(itens, k, u"fdesc1").value_or(Decimal(0)) * g / Decimal(100);
                        pecas += val - centavos(h * n / Decimal(100));
                        brutoPecas += g;
                    }
                }
                // Situation A means closed. The old order has no closing date of its own, so
                // fdatae serves both as the expected delivery and as the closing date. An open
                // order gets a null that still has the date type.
                const bool fechada = s(t, i, u"fsitua") == u"A";
                // Used for the parts order and the consumption order alike. Both are found through
                // the cod_ant that the sales order import stores, and the link stays null when
                // that order is not there.
                const auto pedido = [&](QStringView campo) {
                    return c.porCodAnt(QStringLiteral("pedidos"), QStringLiteral("num_pedido"), s(t, i, campo));
                };
                // The order keeps its old number as its key and also as cod_ant, which lets a
                // later run skip it and lets impOSServicos find it. Because the key is given here
                // and not drawn from the sequence, the sequence is moved forward after the loop.
                c.insere(QStringLiteral("os"),
                         {{QStringLiteral("id_os"), v(t, i, u"fnumos")},
                          {QStringLiteral("data_os"), data(t, i, u"fdatao")},
                          {QStringLiteral("previsao_entrega"), data(t, i, u"fdatae")},
                          {QStringLiteral("situacao"), fechada ? QStringLiteral("FECHADA") : QStringLiteral("ABERTA")},
                          {QStringLiteral("data_fechamento"), fechada ? data(t, i, u"fdatae") : QVariant(QMetaType::fromType<QDate>())},
                          {QStringLiteral("id_cliente"), zeroSeNulo(cliente)},
                          {QStringLiteral("id_veiculo"), veiculo},
                          {QStringLiteral("kilometragem"), v(t, i, u"fklmtr")},
                          {QStringLiteral("id_condicao_pagto"), c.porCodAnt(QStringLiteral("condicaopag"), QStringLiteral("codigo"), s(t, i, u"fcondi"))},
                          {QStringLiteral("id_mens_garantia"),
                           c.porCodAnt(QStringLiteral("msggarantiaos"), QStringLiteral("id_msggarantiaos"), s(t, i, u"fgaran"))},
                          {QStringLiteral("num_pedido_pecas"), pedido(u"fnumpe")},
                          {QStringLiteral("num_pedido_consumo"), pedido(u"fnumsu")},
                          {QStringLiteral("id_vendedor"), c.porCodAnt(QStringLiteral("vendedores"), QStringLiteral("codigo"), s(t, i, u"fvende"))},
                          {QStringLiteral("id_seguradora"), seguradora},
                          {QStringLiteral("observacao"), v(t, i, u"fobser")},
                          {QStringLiteral("ocorrencia"), v(t, i, u"fdefei")},
                          {QStringLiteral("numero_controle"), v(t, i, u"fsinis")},
                          {QStringLiteral("id_os_status"),
                           c.valor(QStringLiteral("select id_os_status from os_status where upper(descricao) = upper(:s) order by id_os_status limit 1"),
                                   Params{{QStringLiteral("s"), s(t, i, u"fstatu")}})},
                          {QStringLiteral("desconto"), QVariant::fromValue(d)},
                          {QStringLiteral("liquido"), QVariant::fromValue(liquido)},
                          {QStringLiteral("total_pecas"), QVariant::fromValue(pecas)},
                          {QStringLiteral("liquido_geral"), QVariant::fromValue(liquido + pecas)},
                          {QStringLiteral("bruto"), QVariant::fromValue(bruto)},
                          {QStringLiteral("desconto_produto"), QVariant::fromValue(brutoPecas - pecas)},
                          {QStringLiteral("cod_ant"), numos}});
            },
            [&](const QString& e) { c.erroNaCaixa(QStringLiteral("Erro ao importar OS") + e); });
    }
    // New orders continue after the highest number there is.
    c.avancaSequencia(QStringLiteral("os_id_os_seq"), QStringLiteral("os"), QStringLiteral("id_os"));
    c.resumo(QStringLiteral("OS:"), qint64(linhas.size()), c.conta(QStringLiteral("os")));
}

// Writes the service lines of the orders. It must run after impOS, because each line is attached
// through the cod_ant of its order. Box and technician are kept on the old order and not on the
// line, so they are read from the order table.
void impOSServicos(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv315"));
    const TabelaDbf& ordens = c.tabela(QStringLiteral("dkiv310"));
    // Maps an order number to its row. If a number occurs twice, the first row is kept, which the
    // contains test ensures because insert would replace it.
    QHash<QString, int> ordemPorNumero;
    for (int k = 0; k < ordens.linhas(); ++k)
        if (!ordemPorNumero.contains(s(ordens, k, u"fnumos")))
            ordemPorNumero.insert(s(ordens, k, u"fnumos"), k);
    std::vector<int> linhas = c.daEmpresa(t);
    std::stable_sort(linhas.begin(), linhas.end(), [&](int a, int b) { return s(t, a, u"fcodig") < s(t, b, u"fcodig"); });
    for (int i : linhas) {
        const QVariant os = c.porCodAnt(QStringLiteral("os"), QStringLiteral("id_os"), s(t, i, u"fnumos"));
        // A service line is known again by its order and line number.
        if (!os.isNull() && !c.valor(QStringLiteral("select 1 from os_servicos where id_os = :o and item_os = :i"),
                                     Params{{QStringLiteral("o"), os}, {QStringLiteral("i"), v(t, i, u"fitemp")}})
                                 .isNull())
            continue;
        c.protegida(
            [&] {
                // -1 marks a line whose order is not in the old table. Box and technician then
                // stay null, and ordens is not read with an invalid index.
                const int k = ordemPorNumero.value(s(t, i, u"fnumos"), -1);
                const QVariant tecnico = k < 0 ? QVariant()
                                               : c.valor(QStringLiteral("select codigo from tecnicos where nome = :n order by codigo limit 1"),
                                                         Params{{QStringLiteral("n"), s(ordens, k, u"ftecni")}});
                // The service is found in three steps: by its old code, then as the general
                // service DIVERSOS, and at last by creating DIVERSOS with price 0. The first line
                // with an unknown code creates it and the later ones find it, so no line is lost
                // for want of a service.
                QVariant servico = c.porCodAnt(QStringLiteral("servicos"), QStringLiteral("codigo"), s(t, i, u"fcodig"));
                if (servico.isNull())
                    servico = c.valor(QStringLiteral("select codigo from servicos where descricao = 'DIVERSOS' order by codigo limit 1"));
                if (servico.isNull())
                    servico = c.insere(QStringLiteral("servicos"), {{QStringLiteral("descricao"), QStringLiteral("DIVERSOS")},
                                                                    {QStringLiteral("ativo"), QStringLiteral("SIM")},
                                                                    {QStringLiteral("preco"), 0}},
                                       QStringLiteral("codigo"));
                // Description, quantity and price come from the old line and not from the service
                // table, so the order keeps what was charged at the time. All imported lines are
                // marked as approved.
                c.insere(QStringLiteral("os_servicos"), {{QStringLiteral("id_os"), os},
                                                         {QStringLiteral("box"), k < 0 ? QVariant() : v(ordens, k, u"fnubox")},
                                                         {QStringLiteral("id_tecnico"), zeroSeNulo(tecnico)},
                                                         {QStringLiteral("descricao"), v(t, i, u"fdescr")},
                                                         {QStringLiteral("quantidade"), v(t, i, u"fqtdpe")},
                                                         {QStringLiteral("preco"), v(t, i, u"fpreco")},
                                                         {QStringLiteral("item_os"), v(t, i, u"fitemp")},
                                                         {QStringLiteral("status"), QStringLiteral("APROVADO")},
                                                         {QStringLiteral("id_servico"), servico},
                                                         {QStringLiteral("lado"), v(t, i, u"fladoc")}});
            },
            [&](const QString& e) { c.erroNaCaixa(QStringLiteral("Erro ao importar itens da OS") + e); });
    }
    c.resumo(QStringLiteral("Itens da OS:"), qint64(linhas.size()), c.conta(QStringLiteral("os_servicos")));
}

} // namespace kiv::conf_tool::importa
