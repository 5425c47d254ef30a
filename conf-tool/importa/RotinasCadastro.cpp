// The company, customers, sellers, suppliers, carriers and the registers customers point to.
#include "conf-tool/RotinasConf.h"
#include "conf-tool/importa/Contexto.h"
#include "platform/db/Connection.h"
#include "registers/clientes/ClientesGravacao.h"

#include <QDateTime>

namespace kiv::conf_tool::importa {

using platform::db::Params;

namespace {
// Makes an empty text null and passes the rest through unchanged: "" becomes null, while "0" stays
// "0". A null value comes back as a plain null QVariant.
QVariant vazioNulo(const QVariant& x) { return x.isNull() || x.toString().isEmpty() ? QVariant() : x; }

// A register of the old system with one row per code: append what this database does not hold yet.
template <class Preenche>
void registro(Contexto& c, const QString& legado, const QString& destino, const QString& titulo, const QString& erro,
              Preenche preenche)
{
    // The registers that use this differ in their table names, their texts and `preenche`, which
    // builds the columns of row i. It is handed `cod` so that the text stored in cod_ant is the
    // one the existence test looks for; were the two to differ, a second run would add the row
    // again.
    const TabelaDbf& t = c.tabela(legado);
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = tr(t, i, u"fcodig");
        // Skipped before `preenche` is called: a row already held keeps its present values, and
        // changes made to it since the first import are not overwritten.
        if (c.existeCodAnt(destino, cod))
            continue;
        // The columns are built inside the protected body, so an exception from `preenche` takes
        // the same way as one from the insert: it reaches the second function as a message and is
        // logged with the row's code.
        c.protegida([&] { c.insere(destino, preenche(t, i, cod)); },
                    [&](const QString& e) { c.log(erro + s(t, i, u"fcodig") + QStringLiteral(" - ") + e); });
    }
    // The second figure is asked of the destination table by name instead of being tallied in the
    // loop, so it is not a count of the rows this run added. impClientes does keep such a tally.
    c.resumo(titulo, t.linhas(), c.conta(destino));
}
} // namespace

// Segments come before customers: impClientes finds a customer's segment through the cod_ant
// stored here. The old table gives just the code and the description; permite_desc starts as "NAO"
// for the whole import.
void impSegmento(Contexto& c)
{
    registro(c, QStringLiteral("dkiv176"), QStringLiteral("segmercado"), QStringLiteral("segmento:"),
             QStringLiteral("erro no segmento: "), [](const TabelaDbf& t, int i, const QString& cod) {
                 return Colunas{{QStringLiteral("descricao"), tr(t, i, u"fdescr")},
                                {QStringLiteral("permite_desc"), QStringLiteral("NAO")},
                                {QStringLiteral("cod_ant"), cod}};
             });
}

// Payment conditions must be in place before impClientes runs, which refuses a customer whose
// condition it cannot find by cod_ant.
void impCondicao(Contexto& c)
{
    registro(c, QStringLiteral("dkiv135"), QStringLiteral("condicaopag"), QStringLiteral("condicao:"),
             QStringLiteral("erro na condicao: "), [](const TabelaDbf& t, int i, const QString& cod) {
                 // A blank number field goes in as null instead of an empty text, so "not filled
                 // in" stays distinct from a zero.
                 const auto num = [&](QStringView campo) { return vazioNulo(tr(t, i, campo)); };
                 return Colunas{{QStringLiteral("descricao"), tr(t, i, u"fdescr")},
                                {QStringLiteral("parcelas"), num(u"fnumpa")},
                                {QStringLiteral("percprimparc"), num(u"fperpr")},
                                {QStringLiteral("diasprimparc"), num(u"fdiasp")},
                                {QStringLiteral("percdemaisparc"), num(u"fperdm")},
                                {QStringLiteral("diasdemaisparc"), num(u"fdiasd")},
                                {QStringLiteral("desconto"), num(u"fdesco")},
                                {QStringLiteral("acrescimo"), num(u"facres")},
                                {QStringLiteral("cobranca"), regraS(s(t, i, u"fgerac"))},
                                {QStringLiteral("perm_desconto"), regraS(s(t, i, u"fdesc2"))},
                                {QStringLiteral("ativo"), QStringLiteral("SIM")},
                                {QStringLiteral("cod_ant"), cod}};
             });
}

// Customers point to these rows through their flocal code, which impClientes looks up in cod_ant,
// so this register also goes first. The old table has its code and description read; dias starts
// at 0 and ativo at "SIM".
void impLocalizacao(Contexto& c)
{
    registro(c, QStringLiteral("dkiv175"), QStringLiteral("localizatitulo"), QStringLiteral("localizacao:"),
             QStringLiteral("erro na localizcao: "), [](const TabelaDbf& t, int i, const QString& cod) {
                 return Colunas{{QStringLiteral("descricao"), tr(t, i, u"fdescr")},
                                {QStringLiteral("cod_ant"), cod},
                                {QStringLiteral("ativo"), QStringLiteral("SIM")},
                                {QStringLiteral("dias"), 0}};
             });
}

// One old table is split over two new ones, sellers and representatives, by the type field of each
// row. Both must be filled before impClientes, which looks a customer's seller up in one and the
// representative in the other.
void impVendedores(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv220"));
    for (int i = 0; i < t.linhas(); ++i) {
        // Just "E" marks a representative; another type, a blank one included, makes the row a
        // seller.
        const bool representante = s(t, i, u"ftipov") == u"E";
        const QString tabela = representante ? QStringLiteral("representacoes") : QStringLiteral("vendedores");
        const QString cod = tr(t, i, u"frepre");
        // The code is looked for in the table chosen for this row, so a code held as a seller does
        // not stop a representative with the same code.
        if (c.existeCodAnt(tabela, cod))
            continue;
        c.protegida(
            [&] {
                // Columns the two tables share, apart from the name, which is razao_social for a
                // representative and nome for a seller. The "0" and "-" fill numero and bairro,
                // for which no old field is read.
                Colunas col{{QStringLiteral("ativo"), QStringLiteral("SIM")},
                            {representante ? QStringLiteral("razao_social") : QStringLiteral("nome"), tr(t, i, u"fnomer")},
                            {QStringLiteral("endereco"), tr(t, i, u"fender")},
                            {QStringLiteral("numero"), QStringLiteral("0")},
                            {QStringLiteral("cep"), tr(t, i, u"fcepre")},
                            {QStringLiteral("bairro"), QStringLiteral("-")},
                            {QStringLiteral("cidade"), tr(t, i, u"fcidad")},
                            {QStringLiteral("uf"), tr(t, i, u"fufrep")},
                            {QStringLiteral("cod_ant"), cod}};
                const QString doc = tr(t, i, u"fcgcre");
                if (representante) {
                    // The length of the document tells a person from a company: 11 characters give
                    // "FISICA" and fill cpf as well as cgc, while another length gives "JURIDICA"
                    // and leaves cpf out of the insert.
                    if (doc.size() == 11)
                        col.push_back({QStringLiteral("cpf"), doc});
                    col.insert(col.end(), {{QStringLiteral("tipo"), doc.size() == 11 ? QStringLiteral("FISICA") : QStringLiteral("JURIDICA")},
                                           {QStringLiteral("cgc"), doc},
                                           {QStringLiteral("inscricao"), tr(t, i, u"finscr")},
                                           {QStringLiteral("telefone1"), telefone(s(t, i, u"ftelef"))},
                                           {QStringLiteral("telefone2"), telefone(s(t, i, u"ftelex"))}});
                } else {
                    // A seller's document goes to cpf whatever its length. The old ftelex field, a
                    // second telephone for a representative, becomes the seller's celular here.
                    // The two cad_ columns and interno are set to "SIM" for all imported sellers.
                    col.insert(col.end(), {{QStringLiteral("cpf"), doc},
                                           {QStringLiteral("telefone"), telefone(s(t, i, u"ftelef"))},
                                           {QStringLiteral("celular"), telefone(s(t, i, u"ftelex"))},
                                           {QStringLiteral("cad_cliente"), QStringLiteral("SIM")},
                                           {QStringLiteral("cad_produto"), QStringLiteral("SIM")},
                                           {QStringLiteral("interno"), QStringLiteral("SIM")},
                                           {QStringLiteral("admissao"), data(t, i, u"fadmis")},
                                           {QStringLiteral("aniversario"), tr(t, i, u"fniver")}});
                }
                c.insere(tabela, col);
            },
            [&](const QString& e) {
                c.log(QStringLiteral("erro no vendedor/representante: %1 - %2").arg(s(t, i, u"fcodig"), e));
            });
    }
    // The old table was split in two, so the counts of both new tables are added to stand against
    // its number of rows.
    c.resumo(QStringLiteral("vendedores e representantes:"), t.linhas(),
             c.conta(QStringLiteral("vendedores")) + c.conta(QStringLiteral("representacoes")));
}

// Has its own loop instead of using registro, since it reads its code from ftrans and not from
// fcodig.
void impTransportadoras(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv260"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = s(t, i, u"ftrans");
        if (c.existeCodAnt(QStringLiteral("transportadoras"), cod))
            continue;
        c.protegida(
            [&] {
                // `cod` is stored exactly as it was tested above; reading it in another way in one
                // of the two places would make a second run add the same carriers again. As with
                // sellers, numero and bairro get fixed fillers.
                c.insere(QStringLiteral("transportadoras"),
                         {{QStringLiteral("cod_ant"), cod},
                          {QStringLiteral("razao_social"), v(t, i, u"fnomet")},
                          {QStringLiteral("endereco"), v(t, i, u"fender")},
                          {QStringLiteral("numero"), QStringLiteral("0")},
                          // "90000-000" as the old system kept it: the digits fit the column
                          {QStringLiteral("cep"), StripSigns(s(t, i, u"fceptr"))},
                          {QStringLiteral("bairro"), QStringLiteral("-")},
                          {QStringLiteral("cidade"), v(t, i, u"fcidad")},
                          {QStringLiteral("uf"), StripSigns(s(t, i, u"fuftra"))},
                          {QStringLiteral("telefone1"), telefone(s(t, i, u"ftelef"))},
                          {QStringLiteral("cgc"), StripSigns(s(t, i, u"ftelex"))},
                          {QStringLiteral("contato"), v(t, i, u"fconta")},
                          {QStringLiteral("observacao"), v(t, i, u"fobser")},
                          {QStringLiteral("inscricao"), v(t, i, u"finscr")},
                          {QStringLiteral("transporte"), QStringLiteral("SIM")},
                          {QStringLiteral("ativo"), QStringLiteral("SIM")}});
            },
            [](const QString&) {});
    }
    c.resumo(QStringLiteral("transportadoras:"), t.linhas(), c.conta(QStringLiteral("transportadoras")));
}

// The "DIVERSOS" supplier has no cod_ant, so its razao_social is the one thing that tells a later
// run it exists. If that name is changed here, change it in the query and in the insert together.
void impFornecedores(Contexto& c)
{
    // The catch-all supplier of references whose own supplier was not brought over, made once.
    if (c.valor(QStringLiteral("select 1 from fornecedores where razao_social = 'DIVERSOS'")).isNull())
        c.insere(QStringLiteral("fornecedores"), {{QStringLiteral("razao_social"), QStringLiteral("DIVERSOS")},
                                                  {QStringLiteral("fantasia"), QStringLiteral("DIVERSOS")},
                                                  {QStringLiteral("ativo"), QStringLiteral("SIM")}});
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv230"));
    // daEmpresa gives row numbers of `t`, so the loop runs over its list and not from 0 to
    // linhas(), and the summary counts that list as the rows read.
    const std::vector<int> linhas = c.daEmpresa(t);
    for (int i : linhas) {
        const QString cod = s(t, i, u"FFORNE");
        if (c.existeCodAnt(QStringLiteral("fornecedores"), cod))
            continue;
        const QString nome = s(t, i, u"fnomef");
        // The last argument names the key column whose new value comes back, needed for the
        // contact below. fantasia takes the first 25 characters of the name, so a name of 40 loses
        // its last 15 there while razao_social keeps them all. The two old remark fields are
        // joined with nothing between them, the second going on where the first stops. These
        // inserts are not wrapped in protegida, so an exception ends the routine and not just the
        // row.
        const QVariant id = c.insere(QStringLiteral("fornecedores"),
                                     {{QStringLiteral("razao_social"), nome},
                                      {QStringLiteral("fantasia"), nome.left(25)},
                                      {QStringLiteral("endereco"), v(t, i, u"FENDER")},
                                      {QStringLiteral("numero"), QStringLiteral("0")},
                                      {QStringLiteral("cidade"), v(t, i, u"fcidad")},
                                      {QStringLiteral("cep"), v(t, i, u"fcepfo")},
                                      {QStringLiteral("uf"), v(t, i, u"fuffor")},
                                      {QStringLiteral("cgc"), StripSigns(s(t, i, u"fcgcfo"))},
                                      {QStringLiteral("inscricao"), v(t, i, u"finscf")},
                                      {QStringLiteral("telefone1"), telefone(s(t, i, u"ftelef"))},
                                      {QStringLiteral("telefone2"), telefone(s(t, i, u"ftelex"))},
                                      {QStringLiteral("bairro"), v(t, i, u"fbairr")},
                                      {QStringLiteral("codigo_municipio_ibge"), v(t, i, u"fcodmu")},
                                      {QStringLiteral("cod_ant"), cod},
                                      {QStringLiteral("observacao"), QString(s(t, i, u"fobser") + s(t, i, u"fobse2"))},
                                      {QStringLiteral("ativo"), QStringLiteral("SIM")}},
                                     QStringLiteral("codigo"));
        // The contact is a row of its own, tied to the supplier by the codigo just returned; a
        // supplier with a blank contact field gets none.
        if (!s(t, i, u"fconta").isEmpty())
            c.insere(QStringLiteral("fornecedores_contatos"),
                     {{QStringLiteral("codigo_fornecedores"), id}, {QStringLiteral("nome"), s(t, i, u"fconta")}});
    }
    c.resumo(QStringLiteral("fornecedore:"), qint64(linhas.size()), c.conta(QStringLiteral("fornecedores")));
}

// A customer is spread over several tables: the clientes row, the rows insereSatelitesCliente
// makes for it, and optional ones for history and payment condition. All of them are written in
// one protegida call, so a failure in a late step counts against the whole customer. Run it after
// the segments, sellers, conditions and locations, whose new keys it finds by their old codes.
void impClientes(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv210"));
    const std::vector<int> linhas = c.daEmpresa(t);
    // Counts customers added by this run. On a second run over the same data it stays at 0,
    // because those already held are skipped before it is touched.
    int importados = 0;
    for (int i : linhas) {
        const QString cod = s(t, i, u"fclien");
        if (c.existeCodAnt(QStringLiteral("clientes"), cod))
            continue;
        const bool ok = c.protegida(
            [&] {
                const QString doc = tr(t, i, u"fcgccl");
                // From 12 characters on the document is a company's; 11 or fewer, a blank one
                // included, make the customer "FISICA". The test further down, size above 11,
                // draws the same line and must move together with this one.
                const bool juridica = doc.size() >= 12;
                Colunas col{{QStringLiteral("mva"), QStringLiteral("SIM")},
                            {QStringLiteral("cod_ant"), cod},
                            {QStringLiteral("nome"), tr(t, i, u"fnomec")},
                            {QStringLiteral("preco_padrao"), QStringLiteral("VAREJO")},
                            {QStringLiteral("tipo_cliente"), juridica ? QStringLiteral("JURIDICA") : QStringLiteral("FISICA")},
                            {QStringLiteral("numero"), QStringLiteral("0")},
                            {QStringLiteral("endereco"), tr(t, i, u"fender")},
                            {QStringLiteral("bairro"), tr(t, i, u"fbairr")},
                            {QStringLiteral("cidade"), tr(t, i, u"fcidad")},
                            {QStringLiteral("cep"), tr(t, i, u"fcepcl")},
                            {QStringLiteral("uf"), tr(t, i, u"fufcli")},
                            {QStringLiteral("mala_direta"), regraS(s(t, i, u"fmalad"))},
                            {QStringLiteral("telefone1"), telefone(s(t, i, u"ftelef"))},
                            {QStringLiteral("telefone2"), telefone(s(t, i, u"ftelex"))},
                            {QStringLiteral("observacao"), tr(t, i, u"fobser")},
                            {QStringLiteral("subs_tributario"), regraS(s(t, i, u"fsubst"))},
                            {QStringLiteral("identidade"), tr(t, i, u"fident")},
                            {QStringLiteral("codigo_municipio_ibge"), tr(t, i, u"fcodmu")},
                            {QStringLiteral("dest_desc_nfe"), regraS(s(t, i, u"fdesta"))},
                            {QStringLiteral("optante_simples"), regraS(s(t, i, u"foptan"))},
                            {QStringLiteral("ativo"), regraS(s(t, i, u"fativo"))},
                            {QStringLiteral("cnh"), tr(t, i, u"fhabil")}};
                // Without an opening date the column is left out of the insert altogether, so the
                // value is up to the database and no blank date is sent.
                if (!s(t, i, u"fabert").isEmpty())
                    col.push_back({QStringLiteral("data_cadastro"), data(t, i, u"fabert")});
                // The document fills one of the two columns by kind; the other is not named in the
                // insert.
                col.push_back({juridica ? QStringLiteral("cgc") : QStringLiteral("cpf"), doc});
                // State registration applies to companies alone. "ISENTO" goes into both columns.
                // The old field holds "NAO CONTRIBUINT", 15 characters without the final letter,
                // so it is matched in that form, written out in full, and inscricao left empty.
                // Any other text, even a blank one, counts as a taxpayer's number: indicador_ie
                // becomes "CONTRIBUINTE" and inscricao takes the text as it is.
                if (doc.size() > 11) {
                    const QString ie = tr(t, i, u"finscc");
                    if (ie == u"ISENTO")
                        col.insert(col.end(), {{QStringLiteral("indicador_ie"), ie}, {QStringLiteral("inscricao"), ie}});
                    else if (ie == u"NAO CONTRIBUINT")
                        col.insert(col.end(), {{QStringLiteral("indicador_ie"), QStringLiteral("NAO CONTRIBUINTE")},
                                               {QStringLiteral("inscricao"), QString()}});
                    else
                        col.insert(col.end(), {{QStringLiteral("indicador_ie"), QStringLiteral("CONTRIBUINTE")},
                                               {QStringLiteral("inscricao"), ie}});
                }
                col.push_back({QStringLiteral("data_nascimento"), data(t, i, u"fdatan")});
                const QString email = tr(t, i, u"fnomep");
                // fnomep is taken as the customer's e-mail just when it has an "@"; otherwise the
                // column is left out.
                if (email.contains(QLatin1Char('@')))
                    col.push_back({QStringLiteral("email"), email});
                // porCodAnt turns an old code into the key the row has in this database. A segment
                // that is not found does not stop the customer, unlike a payment condition further
                // down.
                col.push_back({QStringLiteral("segmento"),
                               c.porCodAnt(QStringLiteral("segmercado"), QStringLiteral("codigo"), tr(t, i, u"fsegme"))});
                // Kept in a variable because the telemarketing row below needs the same seller. It
                // passes through zeroSeNulo, while the representative is stored just as the lookup
                // gives it.
                const QVariant vendedor =
                    zeroSeNulo(c.porCodAnt(QStringLiteral("vendedores"), QStringLiteral("codigo"), tr(t, i, u"fvende")));
                col.push_back({QStringLiteral("vendedor"), vendedor});
                col.push_back({QStringLiteral("representante"),
                               c.porCodAnt(QStringLiteral("representacoes"), QStringLiteral("codigo"), tr(t, i, u"frepre"))});
                // From here on the steps need the new id_cliente, so the customer row has to be
                // inserted first.
                const QVariant id = c.insere(QStringLiteral("clientes"), col, QStringLiteral("id_cliente"));
                // The rows every new customer has (the delivery address its own), then what the old register kept in them.
                registers::clientes::insereSatelitesCliente(c.conn, id);
                const QString contato = tr(t, i, u"fconta");
                // An update and not an insert, because insereSatelitesCliente has just made this
                // contact row. Without a contact name of its own it takes the customer's name, so
                // nome is filled from fnomec in that case.
                c.atualiza(QStringLiteral("clientes_contatos"), QStringLiteral("id_cliente"), id,
                           {{QStringLiteral("nome"), contato.isEmpty() ? tr(t, i, u"fnomec") : contato},
                            {QStringLiteral("email"), email},
                            {QStringLiteral("setor"), QStringLiteral("NFE")}});
                // One history row carries over the date of the old register; a customer without
                // that date gets none.
                if (!t.valor(i, u"fdatac").isNull())
                    c.insere(QStringLiteral("clientes_telemarketing"),
                             {{QStringLiteral("id_cliente"), id},
                              {QStringLiteral("historico"), QStringLiteral("historico vindo da importação")},
                              {QStringLiteral("id_vendedor"), vendedor},
                              {QStringLiteral("data"), data(t, i, u"fdatac")}});

                // Collects the credit columns over the next steps, to be written in a single
                // update at the end of the body.
                Colunas credito{{QStringLiteral("limite"), v(t, i, u"flimit")}};
                if (!s(t, i, u"ftabde").isEmpty()) {
                    const TabelaDbf& tabelas = c.tabela(QStringLiteral("dkiv189"));
                    // Looks for the customer's discount table by code and stops at the first
                    // match, which gives the product and service discounts. If no row matches,
                    // neither column joins `credito`, and the update leaves them as the satellite
                    // row has them.
                    for (int k = 0; k < tabelas.linhas(); ++k)
                        if (s(tabelas, k, u"fcodig") == s(t, i, u"ftabde")) {
                            credito.push_back({QStringLiteral("desconto_produto"), v(tabelas, k, u"fdespv")});
                            credito.push_back({QStringLiteral("desconto_servico"), v(tabelas, k, u"fdessv")});
                            break;
                        }
                }
                credito.push_back({QStringLiteral("localizacao"),
                                   c.porCodAnt(QStringLiteral("localizatitulo"), QStringLiteral("codigo"), tr(t, i, u"flocal"))});
                // The same for all customers: the collection operation whose old code is "01".
                // None of the import routines here fills operacaocobranca, so the lookup depends
                // on what that table already holds.
                credito.push_back({QStringLiteral("id_operacao_cobranca"),
                                   c.porCodAnt(QStringLiteral("operacaocobranca"), QStringLiteral("codigo"), QStringLiteral("01"))});
                credito.push_back({QStringLiteral("status"), 1});
                if (!s(t, i, u"fcondi").isEmpty()) {
                    const QVariant condicao =
                        c.porCodAnt(QStringLiteral("condicaopag"), QStringLiteral("codigo"), tr(t, i, u"fcondi"));
                    // A customer that names a condition which is not in this database is given up:
                    // the exception leaves the body, its text goes to the log with the customer's
                    // code, and the customer is not counted. A blank condition is no error and
                    // just adds no clientes_condicao row.
                    if (condicao.isNull())
                        throw std::runtime_error("condição de pagamento " + tr(t, i, u"fcondi").toStdString() +
                                                 " não importada");
                    // The condition's values run from 0 in valori to the customer's credit limit
                    // in valorf, the same flimit that fills limite in the credit row.
                    c.insere(QStringLiteral("clientes_condicao"), {{QStringLiteral("id_cliente"), id},
                                                                   {QStringLiteral("id_condicao"), condicao},
                                                                   {QStringLiteral("valori"), 0},
                                                                   {QStringLiteral("valorf"), v(t, i, u"flimit")}});
                }
                // Comes last, when `credito` is complete. The row was made by
                // insereSatelitesCliente, so it is updated by id_cliente.
                c.atualiza(QStringLiteral("clientes_valor_credito"), QStringLiteral("id_cliente"), id, credito);
            },
            [&](const QString& e) { c.log(QStringLiteral("erro no cliente: %1 - %2").arg(cod, e)); });
        // protegida's result adds 1 for a customer whose body ran to its end and 0 for one that
        // went to the log.
        importados += ok;
    }
    c.resumo(QStringLiteral("clientes:"), qint64(linhas.size()), importados);
}

// Builds one list of columns from three sources, fixed settings, the company's row in dkiv100 and
// the parameters in dkiv000, and writes it to a single empresa row. There is no cod_ant test as in
// the other routines: a later run writes over the same company instead of skipping it.
void impEmpresa(Contexto& c)
{
    const TabelaDbf& e = c.tabela(QStringLiteral("dkiv100"));
    const TabelaDbf& p = c.tabela(QStringLiteral("dkiv000"));
    // These settings do not come from the old system. They are part of the update too, so a second
    // run puts them back to the values given here and sets datacad to the current time.
    Colunas col{{QStringLiteral("distribuidor"), QStringLiteral("NAO")},
                {QStringLiteral("permite_mesmo_produto"), QStringLiteral("NAO")},
                {QStringLiteral("indica_frete"), QStringLiteral("NAO")},
                {QStringLiteral("imprime_frete"), QStringLiteral("SIM")},
                {QStringLiteral("exige_modalidade_pgto"), QStringLiteral("NAO")},
                {QStringLiteral("gera_devolucao_faturamento"), QStringLiteral("NAO")},
                {QStringLiteral("ordem_preferencial_impressao"), QStringLiteral("INCLUSAO")},
                {QStringLiteral("cor_vencido"), QStringLiteral("clred")},
                {QStringLiteral("cor_pago"), QStringLiteral("clblue")},
                {QStringLiteral("datacad"), QDateTime::currentDateTime()}};
    // Just row 0 is read, so the count is tested first. With an empty table this group of columns
    // is left out, and an existing company keeps what it has in them.
    if (e.linhas() > 0) {
        QString cnpj = s(e, 0, u"fcgcem");
        // Leaves the digits alone: "00.000.000/0001-00" becomes "00000000000100".
        cnpj.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
        // The old municipality code is bound as a parameter and finds two keys in municipio_ibge,
        // the municipality's and the state's. When no row has the code, the state falls back to
        // the text "0", and the municipality goes through zeroSeNulo.
        const QVariant municipio = c.valor(QStringLiteral("select id_municipio_ibge from municipio_ibge where codigo = :c"),
                                           Params{{QStringLiteral("c"), s(e, 0, u"fcodmu")}});
        const QVariant uf = c.valor(QStringLiteral("select id_uf_ibge from municipio_ibge where codigo = :c"),
                                    Params{{QStringLiteral("c"), s(e, 0, u"fcodmu")}});
        col.insert(col.end(), {{QStringLiteral("cod_ant"), v(e, 0, u"fempre")},
                               {QStringLiteral("email"), v(e, 0, u"femail")},
                               {QStringLiteral("razaosocial"), v(e, 0, u"fnomee")},
                               {QStringLiteral("endereco"), v(e, 0, u"fendee")},
                               {QStringLiteral("cep"), v(e, 0, u"fcepee")},
                               {QStringLiteral("cidade"), v(e, 0, u"fmunie")},
                               {QStringLiteral("uf"), v(e, 0, u"fufemp")},
                               {QStringLiteral("cnpj"), cnpj},
                               {QStringLiteral("inscest"), v(e, 0, u"finsce")},
                               {QStringLiteral("telefone1"), telefone(s(e, 0, u"ftele1"))},
                               {QStringLiteral("telefone2"), telefone(s(e, 0, u"ftele2"))},
                               {QStringLiteral("inscmun"), v(e, 0, u"finscm")},
                               {QStringLiteral("aliq_issqn"), v(e, 0, u"faliqt")},
                               {QStringLiteral("id_municipio_ibge"), zeroSeNulo(municipio)},
                               {QStringLiteral("id_uf_ibge"), uf.isNull() ? QVariant(QStringLiteral("0")) : uf},
                               {QStringLiteral("bairro"), v(e, 0, u"fbairr")},
                               {QStringLiteral("regime_icms"), v(e, 0, u"fregim")},
                               {QStringLiteral("aliqirpj"), v(e, 0, u"firpja")},
                               {QStringLiteral("aliqcsll"), v(e, 0, u"fcslla")},
                               {QStringLiteral("aliqcofins"), v(e, 0, u"fcofia")},
                               {QStringLiteral("aliqpispasep"), v(e, 0, u"fpisal")},
                               {QStringLiteral("aliqinss"), v(e, 0, u"finssa")},
                               {QStringLiteral("aliqicms"), v(e, 0, u"ficmsa")},
                               {QStringLiteral("destaca_ipi_nota"), flagS(s(e, 0, u"fipime"))},
                               {QStringLiteral("aliq_simples"), v(e, 0, u"fsimpa")}});
    }
    // The second table is tested on its own, so either group can be written without the other.
    if (p.linhas() > 0) {
        // Read once for the three-way choice below: "B" gives "BALCAO", "S" gives "SIM", and the
        // rest, a blank included, gives "NAO". flagS is not used for it because of that third
        // value.
        const QString separa = s(p, 0, u"fsepor");
        // Yes/no switches go through flagS, while counts, paths and codes are carried over as
        // read. Note that fnomee exists in both old tables: here it is the trade name, fantasia,
        // and in dkiv100 it is razaosocial. No column may appear in both groups, since they end up
        // in one statement.
        col.insert(col.end(),
                   {{QStringLiteral("somaipicusto"), v(p, 0, u"fdiari")},
                    {QStringLiteral("fantasia"), v(p, 0, u"fnomee")},
                    {QStringLiteral("modelo_ecf"), v(p, 0, u"ftpecf")},
                    {QStringLiteral("numitensorcam"), v(p, 0, u"numite")},
                    {QStringLiteral("limite_barra_venda"), flagS(s(p, 0, u"fbarra"))},
                    {QStringLiteral("geratitapgvenda"), flagS(s(p, 0, u"fgerat"))},
                    {QStringLiteral("numcopiaorc"), v(p, 0, u"fcopor")},
                    {QStringLiteral("liquidacao_gera_caixa"), flagS(s(p, 0, u"fgercx"))},
                    {QStringLiteral("numlinavcorc"), v(p, 0, u"flinha")},
                    {QStringLiteral("numitensnf"), v(p, 0, u"fitenf")},
                    {QStringLiteral("dias_limite_defasado"), v(p, 0, u"fnmdia")},
                    {QStringLiteral("emtrecpgcaixa"), flagS(s(p, 0, u"frecib"))},
                    {QStringLiteral("seporclojdep"), separa == u"B" ? QStringLiteral("BALCAO")
                                                     : separa == u"S" ? QStringLiteral("SIM")
                                                                      : QStringLiteral("NAO")},
                    {QStringLiteral("gera_devolucao_caixa"), flagS(s(p, 0, u"fgerdv"))},
                    {QStringLiteral("imprime_os_cp"), flagS(s(p, 0, u"foscup"))},
                    {QStringLiteral("titulo_barra_venda"), flagS(s(p, 0, u"fbarvp"))},
                    {QStringLiteral("vende_sem_estoque"), flagS(s(p, 0, u"fvense"))},
                    {QStringLiteral("substituta_tributaria"), flagS(s(p, 0, u"fsubst"))},
                    {QStringLiteral("versao_nfe"), v(p, 0, u"fvernf")},
                    {QStringLiteral("saldo_permite_dev_dinheiro"), flagS(s(p, 0, u"fdevol"))},
                    {QStringLiteral("fatura_sem_caixa"), flagS(s(p, 0, u"ffatpe"))},
                    {QStringLiteral("comprovante_apos_venda"), flagS(s(p, 0, u"fcompr"))},
                    {QStringLiteral("caminho_xml"), v(p, 0, u"fdirnf")},
                    {QStringLiteral("consiste_caixa_orcamento"), flagS(s(p, 0, u"fconso"))},
                    {QStringLiteral("consiste_estoque_caixa"), flagS(s(p, 0, u"fconse"))},
                    {QStringLiteral("consiste_liquidacoes_caixa"), flagS(s(p, 0, u"fconsf"))},
                    {QStringLiteral("abre_caixa_anterior"), flagS(s(p, 0, u"ffecha"))},
                    {QStringLiteral("inf_titulos_vencidos"), flagS(s(p, 0, u"finfdb"))},
                    {QStringLiteral("altera_modalidade_caixa"), flagS(s(p, 0, u"fmoddf"))},
                    {QStringLiteral("saldo_automatico_troco"), flagS(s(p, 0, u"fgertr"))},
                    {QStringLiteral("gera_caixa_os"), v(p, 0, u"foscax")}});
    }
    // The lowest id is taken, so that repeated runs settle on the same row even if the table has
    // several.
    const QVariant id = c.valor(QStringLiteral("select id_empresa from empresa order by id_empresa limit 1"));
    // No company yet: the collected columns make the first one. Otherwise the update touches just
    // the columns in `col` and leaves the others of that row alone.
    if (id.isNull())
        c.insere(QStringLiteral("empresa"), col);
    else
        c.atualiza(QStringLiteral("empresa"), QStringLiteral("id_empresa"), id, col);
}

} // namespace kiv::conf_tool::importa
