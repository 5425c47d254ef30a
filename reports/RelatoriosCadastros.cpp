#include "reports/RelatoriosCadastros.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

#include <QHash>

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::leLinhas;
using platform::report::ReportError;

namespace {

// The %1 is replaced by the layout name, so a built-in layout file must be named exactly like its
// model.
const QString kEmbutidos = QStringLiteral(":/relatorios/embutidos/%1.fr3");

// Adds one condition and binds its value together, so text and parameter cannot drift apart. The
// fragment must end with its operator: "and cidade=" with the name "cidade" becomes "and
// cidade=:cidade". The name must not be used for another value in the same statement.
void texto(Sentenca& s, const QString& linha, const QString& nome, const QString& valor)
{
    s.linha(linha + QLatin1Char(':') + nome);
    s.valor(nome, valor);
}

// The order item as a column of the table; only the list's items pass.
QString ordemDe(const QString& item, const QHash<QString, QString>& colunas)
{
    // A column in "order by" cannot be a bound parameter, so the item is exchanged for SQL text
    // from the map and never put into the statement itself. The callers do this first, so an
    // unknown item fails before any query runs.
    const auto it = colunas.find(item);
    if (it == colunas.end())
        throw ReportError(QStringLiteral("Ordem do relatório desconhecida: %1").arg(item));
    return it.value();
}

} // namespace

// The list is built on the first call and lives until the program ends, which is why cadastro()
// may hand out pointers into it.
const QList<Cadastro>& cadastros()
{
    // The entries are filled by position, so their values must follow the field order of Cadastro.
    // The last two flags say whether the city and state filter and the person type filter apply to
    // the table; switching one on needs the columns cidade and uf, or tipo, there.
    static const QList<Cadastro> lista {
        {QStringLiteral("TfrmRel_Representantes"), QStringLiteral("Representantes"), QStringLiteral("R2800"), false,
         QStringLiteral("representacoes"), QStringLiteral("RELAÇÃO DE REPRESENTANTES              ORDEM: "),
         {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CIDADE")}, QStringLiteral("frxRepresentantes"),
         QStringLiteral("frxRepresentantes_Completo"), true, true},
        {QStringLiteral("TfrmRel_Fornecedores"), QStringLiteral("Relatório de Fornecedores"), QStringLiteral("R2900"), true,
         QStringLiteral("fornecedores"), QStringLiteral("RELAÇÃO DE FORNECEDORES              ORDEM: "),
         {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CIDADE")}, QStringLiteral("frxFornecedores"),
         QStringLiteral("frxFornecedores_Completo"), true, false},
        {QStringLiteral("TfrmRel_Vendedores"), QStringLiteral("Relatório de Vendedores"), QStringLiteral("R3000"), false,
         QStringLiteral("vendedores"), QStringLiteral("RELAÇÃO DE VENDEDORES              ORDEM: "),
         {QStringLiteral("NOME"), QStringLiteral("CIDADE")}, QStringLiteral("frxVendedores"), QStringLiteral("frxVendedores_Completo"),
         true, false},
        {QStringLiteral("TfrmRel_Transportadoras"), QStringLiteral("Relatório de Transportadoras"), QStringLiteral("R3200"), false,
         QStringLiteral("transportadoras"), QStringLiteral("RELAÇÃO DE TRANSPORTADORA              ORDEM: "),
         {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CIDADE")}, QStringLiteral("frxtransportadoras"),
         QStringLiteral("frxTransportadoras_Completo"), true, false},
        {QStringLiteral("TfrmRel_Servicos"), QStringLiteral("Relatorios de Serviços"), QStringLiteral("R3300"), false,
         QStringLiteral("servicos"), QStringLiteral("RELAÇÃO DE SERVIÇOS              ORDEM: "),
         {QStringLiteral("DESCRICAO"), QStringLiteral("PRECO"), QStringLiteral("TEMPO")}, QStringLiteral("frxServicos"), QString(),
         false, false},
        {QStringLiteral("TfrmRel_Tecnicos"), QStringLiteral("Relatórios de Tecnicos"), QStringLiteral("R3400"), false,
         QStringLiteral("tecnicos"), QStringLiteral("RELAÇÃO DE TECNICOS              ORDEM: "),
         {QStringLiteral("NOME"), QStringLiteral("TABELA_COMISSAO")}, QStringLiteral("frxTecnicos_Sintetico"),
         QStringLiteral("frxTecnicos_Completo"), false, false},
    };
    return lista;
}

// Exact, case-sensitive search by class name. The result is nullptr for an unknown name and
// otherwise stays valid for the life of the program.
const Cadastro* cadastro(const QString& classe)
{
    for (const auto& c : cadastros())
        if (c.classe == classe)
            return &c;
    return nullptr;
}

// One function serves the whole family of lists: the entry `c` gives the table, the layouts, the
// allowed orders and which filters count. Filters that the entry does not support are ignored, not
// rejected. An unknown order item throws before the query is run.
Relatorio relatorioCadastro(platform::db::Connection& conn, const Cadastro& c, const FiltroCadastro& f)
{
    Relatorio r;
    // An entry without a complete layout always prints the short one: for "servicos" the kind
    // "COMPLETO" still gives frxServicos.
    const bool completo = f.tipo != QLatin1String("SINTETICO") && !c.modeloCompleto.isEmpty();
    r.dados.modelo = completo ? c.modeloCompleto : c.modeloSintetico;
    r.embutido = kEmbutidos.arg(r.dados.modelo);
    Sentenca s;
    s.linha(QStringLiteral("select *"));
    s.linha(QStringLiteral("from ") + c.tabela);   // a name of the fixed list above
    // The condition that is always true lets each optional filter below start with "and",
    // whichever of them is the first.
    s.linha(QStringLiteral("where 1=1"));
    // The dates are read only when the period is switched on, so they may be unset otherwise. Both
    // ends belong to the period, and rows without a registration date drop out.
    if (f.porData) {
        s.linha(QStringLiteral("and data_cadastro>=:data_inicio and data_cadastro<=:data_fim"));
        s.data(QStringLiteral("data_inicio"), f.inicio);
        s.data(QStringLiteral("data_fim"), f.fim);
    }
    // A city of blanks counts as no filter; otherwise the trimmed text must equal the stored one
    // exactly.
    if (c.cidadeUf && !f.cidade.trimmed().isEmpty())
        texto(s, QStringLiteral("and cidade="), QStringLiteral("cidade"), f.cidade.trimmed());
    if (c.cidadeUf && !f.uf.trimmed().isEmpty())
        texto(s, QStringLiteral("and uf="), QStringLiteral("uf"), f.uf.trimmed());
    if (f.ativo != QLatin1String("TODOS"))
        texto(s, QStringLiteral("and ativo="), QStringLiteral("ativo"), f.ativo);
    if (c.tipoPessoa && f.tipoPessoa != QLatin1String("TODOS"))
        texto(s, QStringLiteral("and tipo="), QStringLiteral("tipo"), f.tipoPessoa);
    // The order item itself goes into the SQL text in lower case, so this check against the
    // entry's own list must stay ahead of it.
    if (!c.ordens.contains(f.ordem))
        throw ReportError(QStringLiteral("Ordem do relatório desconhecida: %1").arg(f.ordem));
    // The services have no column "TEMPO": their time is hours and minutes.
    s.linha(f.ordem == QLatin1String("TEMPO") ? QStringLiteral("order by horas, minutos, descricao")
                                              : QStringLiteral("order by ") + f.ordem.toLower());
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    // The title ends in "ORDEM: ", and the chosen item completes it, as in "ORDEM: NOME" for the
    // sellers.
    r.dados.textos.insert(QStringLiteral("memo12"), c.titulo + f.ordem);
    return r;
}

// --- customers ---

namespace {

// Builds the customer sheet as one block of text, one label and value per line. The customer row
// must exist; contact, credit, limit and segment are optional, and when one is missing its labels
// print with an empty value.
QString ficha(platform::db::Connection& conn, int id)
{
    platform::db::Params p;
    p.add(QStringLiteral("id")).setValue(id);
    // Runs a statement that uses :id and returns its first row as column name to trimmed text. No
    // row gives an empty map, and a null cell gives an empty string, so a later lookup never fails
    // on a missing value.
    auto linha = [&](const QString& sql) {
        const auto r = conn.exec(sql, p, platform::db::Repeat::IfSafe, QStringLiteral("ficha_cliente"));
        QHash<QString, QString> v;
        if (r.rows() == 0)
            return v;
        const auto colunas = platform::db::resultColumns(r);
        for (int c = 0; c < r.columns(); ++c)
            v.insert(colunas.at(c).name, r.isNull(0, c) ? QString() : r.text(0, c).trimmed());
        return v;
    };
    const auto cli = linha(QStringLiteral("select * from clientes where id_cliente=:id"));
    // A row that was found has at least its id column, so an empty map can only mean that there is
    // no such customer.
    if (cli.isEmpty())
        throw ReportError(QStringLiteral("Cliente %1 não encontrado").arg(id));
    // Of several contacts the one with the lowest id is printed.
    const auto contato = linha(QStringLiteral("select * from clientes_contatos where id_cliente=:id order by id_clientes_contatos limit 1"));
    const auto credito = linha(QStringLiteral("select * from clientes_credito where id_cliente=:id"));
    const auto valor = linha(QStringLiteral("select * from clientes_valor_credito where id_cliente=:id"));
    QString segmento;
    // The customer row holds the segment as a code, and its description is read from segmercado. A
    // customer without a code skips the query; a code without a matching row leaves the
    // description empty.
    if (!cli.value(QStringLiteral("segmento")).isEmpty()) {
        platform::db::Params ps;
        ps.add(QStringLiteral("codigo")).setValue(cli.value(QStringLiteral("segmento")).toInt());
        const auto r = conn.exec(QStringLiteral("select descricao from segmercado where codigo=:codigo"), ps, platform::db::Repeat::IfSafe);
        if (r.rows() && !r.isNull(0, 0))
            segmento = r.text(0, 0).trimmed();
    }
    // Ten characters are enough for the ISO date, so a time behind it does no harm: "1980-05-07
    // 00:00:00" gives "07/05/1980". Text that is no date, the empty one included, comes back
    // unchanged.
    auto data = [](const QString& iso) {
        const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : iso;
    };
    // Short lookups for the lines below; a column that is absent gives an empty string.
    auto c = [&](const char* k) { return cli.value(QLatin1String(k)); };
    auto cr = [&](const char* k) { return credito.value(QLatin1String(k)); };
    // The order of this list is the order on the page. The labels are padded with blanks so that
    // the values line up, which holds only in a font of fixed width.
    const QStringList linhas {
        QStringLiteral(" Ident do Cliente: ") + c("id_cliente") + QLatin1Char(' ') + c("nome"),
        QStringLiteral("         Endereço: ") + c("endereco") + c("numero"),
        QStringLiteral("Cidade - CEP - UF: ") + c("cidade") + QLatin1Char(' ') + c("cep") + QLatin1Char(' ') + c("uf"),
        QStringLiteral(" CNPJ - Insc. Est: ") + c("cgc") + QLatin1Char(' ') + c("inscricao"),
        QStringLiteral("   Telefone      : ") + c("telefone1"),
        QStringLiteral("  Nome do Contato: ") + contato.value(QStringLiteral("nome")),
        QStringLiteral("  Data Nascimento: ") + data(c("data_nascimento")),
        QStringLiteral("   Seg de Mercado: ") + segmento,
        QStringLiteral("     FILIAÇÃO Pai: ") + cr("nome_pai"),
        QStringLiteral("              Mãe: ") + cr("nome_mae"),
        QStringLiteral("Limite de Crédito: ") + valor.value(QStringLiteral("limite")),
        QStringLiteral("       Empregador: ") + cr("empresa"),
        QStringLiteral("         Endereço: ") + cr("endereco_empresa") + QLatin1Char(' ') + cr("numero_empresa") + QLatin1Char(' ')
            + cr("complemento_empresa"),
        QStringLiteral("         Telefone: ") + cr("telefone_empresa"),
        QStringLiteral("    Cargo Ocupado: ") + cr("cargo_empresa"),
        QStringLiteral("    Salário Atual: ") + cr("salario_empresa"),
        QStringLiteral("    Data Admissão: ") + data(cr("data_admissao")),
        QStringLiteral("       Spc Cheque: "),
        QStringLiteral("      Spc Crédito:"),
        QStringLiteral("    Data Consulta: "),
        QStringLiteral("Ref Comercial (1): ") + cr("referencia1") + QLatin1Char(' ') + cr("conceito_r1"),
        QStringLiteral("Ref Comercial (2): ") + cr("referencia2") + QLatin1Char(' ') + cr("conceito_r2"),
        QStringLiteral("      Banco Conta: ") + cr("banco") + QLatin1Char(' ') + cr("conta"),
        QStringLiteral("      Observações:"),
        c("observacao"),
    };
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

// Serves three kinds. "FICHA" prints the text sheet of one customer and returns early; "SINTETICO"
// and "COMPLETO" run the same list query with different layouts and slightly different filters.
// The order item is checked first for all three, the sheet included, since its title shows it.
Relatorio relatorioClientes(platform::db::Connection& conn, const FiltroClientes& f)
{
    static const QHash<QString, QString> ordens {{QStringLiteral("CLIENTE"), QStringLiteral("c.nome")},
                                                 {QStringLiteral("VENDEDOR"), QStringLiteral("v.nome")},
                                                 {QStringLiteral("REPRESENTANTE"), QStringLiteral("r.razao_social")}};
    const QString ordem = ordemDe(f.ordem, ordens);
    Relatorio r;
    r.area = QStringLiteral("arquivo");
    // The sheet carries its whole content in memo1 and has no data set. Of the filter it uses only
    // the customer, the order item and the heading name.
    if (f.tipo == QLatin1String("FICHA")) {
        if (f.cliente < 0)
            throw ReportError(QStringLiteral("Campo Cliente não pode estar em branco"));
        r.dados.modelo = QStringLiteral("clientes_ficha");
        r.dados.textos.insert(QStringLiteral("memo1"), ficha(conn, f.cliente));
        r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
        r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("FICHA DE CLIENTES              ORDEM: ") + f.ordem);
        return r;
    }
    const bool sintetico = f.tipo == QLatin1String("SINTETICO");
    if (!sintetico && f.tipo != QLatin1String("COMPLETO"))
        throw ReportError(QStringLiteral("Tipo de relatório desconhecido: %1").arg(f.tipo));
    r.dados.modelo = sintetico ? QStringLiteral("clientes_sintetico") : QStringLiteral("clientes_completo");
    Sentenca s;
    // The names of seller and representative get aliases because c.* already brings a column
    // "nome". The left joins keep customers without a seller, a representative or a credit row.
    s.linha(QStringLiteral("select c.*, v.nome as vendedor_nome, r.razao_social as representante_nome, cv.limite"));
    s.linha(QStringLiteral("from clientes as c"));
    s.linha(QStringLiteral("left join vendedores as v on c.vendedor=v.codigo"));
    s.linha(QStringLiteral("left join representacoes as r on c.representante=r.codigo"));
    s.linha(QStringLiteral("left join clientes_valor_credito as cv on c.id_cliente= cv.id_cliente"));
    s.linha(QStringLiteral("where 1=1"));
    if (!f.cidade.trimmed().isEmpty())
        texto(s, QStringLiteral("and c.cidade="), QStringLiteral("cidade"), f.cidade.trimmed());
    if (!f.uf.trimmed().isEmpty())
        texto(s, QStringLiteral("and c.uf="), QStringLiteral("uf"), f.uf.trimmed());
    // Adds a key filter unless the key is negative; 0 is therefore a real key. The parameter is
    // named like the column.
    auto chave = [&](int v, const char* linha, const char* nome) {
        if (v < 0)
            return;
        s.linha(QLatin1String(linha) + QLatin1Char(':') + QLatin1String(nome));
        s.valor(QLatin1String(nome), v);
    };
    chave(f.segmento, "and c.segmento=", "segmento");
    // Choosing a single customer narrows the short list only; "COMPLETO" goes by the other
    // filters.
    if (sintetico)
        chave(f.cliente, "and c.id_cliente=", "id_cliente");
    chave(f.vendedor, "and c.vendedor=", "vendedor");
    chave(f.representante, "and c.representante=", "representante");
    auto limite = [&] {
        if (f.limite == FiltroClientes::Limite::Com)
            s.linha(QStringLiteral("and cv.limite > 0"));
        else if (f.limite == FiltroClientes::Limite::Sem)
            s.linha(QStringLiteral("and (cv.limite is null or cv.limite <= 0)"));
    };
    // The limit is added here for the short list and after the period for the complete one. As all
    // conditions are joined by "and", the place does not change the rows.
    if (sintetico)
        limite();
    if (f.porData) {
        s.linha(QStringLiteral("and c.data_cadastro>=:data_inicio and c.data_cadastro<=:data_fim"));
        s.data(QStringLiteral("data_inicio"), f.inicio);
        s.data(QStringLiteral("data_fim"), f.fim);
    }
    if (!sintetico)
        limite();
    if (f.ativo != QLatin1String("TODOS"))
        texto(s, QStringLiteral("and c.ativo="), QStringLiteral("ativo"), f.ativo);
    if (f.tipoCliente != QLatin1String("TODOS"))
        texto(s, QStringLiteral("and c.tipo_cliente="), QStringLiteral("tipo_cliente"), f.tipoCliente);
    // The customer id as last key gives equal names a fixed order from run to run.
    s.linha(QStringLiteral("order by ") + ordem + QStringLiteral(", c.id_cliente"));
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE CLIENTES              ORDEM: ") + f.ordem);
    return r;
}

// Lists the contacts whose birthday falls in a span of days, whatever the year. The result has a
// row per contact, so a customer with three matching contacts appears three times.
Relatorio relatorioAniversariantes(platform::db::Connection& conn, const FiltroAniversariantes& f)
{
    // Sorting by month and then day ignores the year of birth; sorting by the date itself would
    // put the oldest contacts first.
    static const QHash<QString, QString> ordens {{QStringLiteral("DATA_NASCIMENTO"),
                                                  QStringLiteral("extract(month from cc.data_nascimento), extract(day from cc.data_nascimento)")},
                                                 {QStringLiteral("NOME"), QStringLiteral("c.nome")},
                                                 {QStringLiteral("CIDADE"), QStringLiteral("c.cidade")},
                                                 {QStringLiteral("BAIRRO"), QStringLiteral("c.bairro")}};
    const QString ordem = ordemDe(f.ordem, ordens);
    // Only validity is checked. A start later in the year than the end is allowed and means a span
    // over the year's end.
    if (!f.inicio.isValid() || !f.fim.isValid())
        throw ReportError(QStringLiteral("Data inválida"));
    Relatorio r;
    r.area = QStringLiteral("arquivo");
    r.dados.modelo = QStringLiteral("aniversariantes");
    Sentenca s;
    s.linha(QStringLiteral("select c.id_cliente, c.nome, c.cidade, c.bairro, c.telefone1, cc.nome as contato, cc.telefone as telefone_contato,"
                           " cc.email, cc.data_nascimento"));
    s.linha(QStringLiteral("from clientes as c"));
    s.linha(QStringLiteral("join clientes_contatos as cc on c.id_cliente = cc.id_cliente"));
    s.linha(QStringLiteral("where 1=1"));
    // The city is turned to upper case before it is compared, unlike in the customer list, so it
    // matches cities stored in upper case.
    if (!f.cidade.trimmed().isEmpty())
        texto(s, QStringLiteral("and c.cidade="), QStringLiteral("cidade"), f.cidade.trimmed().toUpper());
    // Day and month as one number (month × 100 + day), so a span from one month into the next, or
    // over the year's end, keeps every day between.
    const int de = f.inicio.month() * 100 + f.inicio.day();
    const int ate = f.fim.month() * 100 + f.fim.day();
    const QString md = QStringLiteral("(extract(month from cc.data_nascimento)*100 + extract(day from cc.data_nascimento))");
    // From 15/01 to 10/02 gives 115 and 210, a plain "between". From 20/12 to 10/01 gives 1220 and
    // 110; no number lies between those, so a day matches when it is at least 1220 or at most 110.
    // Contacts without a birth date match neither form.
    s.linha(de <= ate ? QStringLiteral("and %1 between :de and :ate").arg(md) : QStringLiteral("and (%1 >= :de or %1 <= :ate)").arg(md));
    s.valor(QStringLiteral("de"), de);
    s.valor(QStringLiteral("ate"), ate);
    s.linha(QStringLiteral("order by ") + ordem + QStringLiteral(", cc.nome"));
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    // Titled as what it lists.
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE ANIVERSARIANTES              ORDEM: ") + f.ordem);
    return r;
}

// Lists products with one row per stock row, so a product stocked in two brands appears twice. The
// kind decides the layout, the columns and how strict the joins are. In the filter on own
// production, "NAO" uses "is distinct from" so that rows with a null kind are kept; a plain "<>"
// would drop them.
Relatorio relatorioProdutos(platform::db::Connection& conn, const FiltroProdutos& f)
{
    static const QHash<QString, QString> ordens {{QStringLiteral("DESCRICAO"), QStringLiteral("p.descricao")},
                                                 {QStringLiteral("MARCA"), QStringLiteral("m.marca, p.descricao")},
                                                 {QStringLiteral("LOCAL_ESTOQUE"), QStringLiteral("p.local_estoque, p.descricao")}};
    // The map is both the choice of layout and the list of valid kinds; a new kind needs an entry
    // here and its own select below.
    static const QHash<QString, QString> modelos {{QStringLiteral("SINTETICO"), QStringLiteral("frxProdutos_Sintetico")},
                                                  {QStringLiteral("COMPLETO"), QStringLiteral("frxProdutos_Completo")},
                                                  {QStringLiteral("COM DESCONTO"), QStringLiteral("frxProdutos_Desconto")},
                                                  {QStringLiteral("DO SITE"), QStringLiteral("frxProdutos_Site")}};
    const QString ordem = ordemDe(f.ordem, ordens);
    if (!modelos.contains(f.tipo))
        throw ReportError(QStringLiteral("Tipo de relatório desconhecido: %1").arg(f.tipo));
    Relatorio r;
    r.dados.modelo = modelos.value(f.tipo);
    r.embutido = kEmbutidos.arg(r.dados.modelo);
    r.tituloLargo = true;
    Sentenca s;
    const QString base = QStringLiteral("p.codigo_produto, p.descricao, m.marca, e.ativo, p.local_estoque, u.abreviatura");
    // The last branch is "DO SITE": the check against the map has already turned away any other
    // kind.
    if (f.tipo == QLatin1String("SINTETICO"))
        s.linha(QStringLiteral("select ") + base);
    else if (f.tipo == QLatin1String("COMPLETO"))
        s.linha(QStringLiteral("select ") + base + QStringLiteral(", e.preco_atacado, e.preco_varejo, e.est_minimo, e.ponto_reposicao"));
    else if (f.tipo == QLatin1String("COM DESCONTO"))
        s.linha(QStringLiteral("select p.codigo_produto, p.descricao, m.marca, e.ativo, e.desconto_varejo, e.desconto_atacado"));
    else
        s.linha(QStringLiteral("select p.codigo_produto, p.descricao, m.marca, e.preco_atacado, e.atualizadoa, e.preco_varejo,"
                               " e.atualizadov, e.preco_site, e.atualizados, e.ativo"));
    // With a supplier, only what it supplies (per brand).
    const bool fornecedor = f.fornecedor >= 0;
    // In these cases a product must have a stock row and a brand to appear. In the other two kinds
    // the left joins keep products that have neither.
    const bool juntos = fornecedor || f.tipo == QLatin1String("COM DESCONTO") || f.tipo == QLatin1String("DO SITE");
    s.linha(QStringLiteral("from produtos as p"));
    s.linha(juntos ? QStringLiteral("join estoque as e on p.id_produto=e.codigo") : QStringLiteral("left join estoque as e on p.id_produto=e.codigo"));
    s.linha(juntos ? QStringLiteral("join marca as m on e.codigo_marca=m.codigo") : QStringLiteral("left join marca as m on e.codigo_marca=m.codigo"));
    s.linha(QStringLiteral("left join unidadeprod as u on u.codigo=p.unidade_saida"));
    if (fornecedor) {
        // The supplier is tied to product and brand together, so this join must come after the one
        // that introduces `e`.
        s.linha(QStringLiteral("join fornec_itens_estoque as f on f.codigo=p.id_produto and f.codigo_marca=e.codigo_marca"
                               " and f.codigo_fornecedor=:fornecedor"));
        s.valor(QStringLiteral("fornecedor"), f.fornecedor);
    }
    s.linha(QStringLiteral("where 1=1"));
    // A null discount counts as 0, and one of the two discounts is enough.
    if (f.tipo == QLatin1String("COM DESCONTO"))
        s.linha(QStringLiteral("and (coalesce(e.desconto_varejo, 0) <> 0 or coalesce(e.desconto_atacado, 0) <> 0)"));
    // The store's products, whatever their discounts.
    if (f.tipo == QLatin1String("DO SITE"))
        texto(s, QStringLiteral("and e.site="), QStringLiteral("site_kind"), QStringLiteral("SIM"));
    // A negative key means no filter, as in the customer list.
    auto chave = [&](int v, const char* linha, const char* nome) {
        if (v < 0)
            return;
        s.linha(QLatin1String(linha) + QLatin1Char(':') + QLatin1String(nome));
        s.valor(QLatin1String(nome), v);
    };
    // The group filters look at the product, the brand filter at the stock row. The latter also
    // drops products without a stock row, although the join keeps them.
    chave(f.grupo1, "AND p.codigo_grupo1=", "grupo1");
    chave(f.grupo2, "AND p.codigo_grupo2=", "grupo2");
    chave(f.grupo3, "AND p.codigo_grupo3=", "grupo3");
    chave(f.marca, "AND e.codigo_marca=", "marca");
    if (f.localEstoque != QLatin1String("TODOS"))
        texto(s, QStringLiteral("AND p.local_estoque="), QStringLiteral("local_estoque"), f.localEstoque);
    // This filter can meet the fixed one of the kind "DO SITE" in one statement, hence the two
    // parameter names "site" and "site_kind".
    if (f.site != QLatin1String("TODOS"))
        texto(s, QStringLiteral("AND e.site="), QStringLiteral("site"), f.site);
    // Own production is the stock row's kind, as the legacy import and the invoice rules read it.
    if (f.producaoPropria == QLatin1String("SIM"))
        texto(s, QStringLiteral("AND e.tipo_produto="), QStringLiteral("producao_propria"), QStringLiteral("PRODUÇÃO PRÓPRIA"));
    else if (f.producaoPropria == QLatin1String("NAO"))
        texto(s, QStringLiteral("AND e.tipo_produto is distinct from "), QStringLiteral("producao_propria"),
              QStringLiteral("PRODUÇÃO PRÓPRIA"));
    if (f.origem != QLatin1String("TODOS"))
        texto(s, QStringLiteral("AND e.origem="), QStringLiteral("origem"), f.origem);
    // The brand as last key puts the stock rows of one product in brand order.
    s.linha(QStringLiteral("ORDER BY ") + ordem + QStringLiteral(", m.marca"));
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE PRODUTOS              ORDEM: ") + f.ordem);
    return r;
}

// Lists the products with tax situation "00" that are in stock, with their value at cost. There is
// no filter to choose, so the statement is fixed.
Relatorio relatorioProdutosCst00(platform::db::Connection& conn, const QString& fantasia)
{
    Relatorio r;
    r.area = QStringLiteral("estoque");
    r.dados.modelo = QStringLiteral("rel_produtos_cst_00");
    r.tituloLargo = true;
    Sentenca s;
    // The value per row is cost times stock: 10 units at 2.50 give 25.00.
    s.linha(QStringLiteral("select p.codigo_produto as codigo, p.descricao, u.descricao as unidade, p.ncm, c.cest, e.estoque,"
                           " e.preco_custo as valor, (e.preco_custo*e.estoque) as valor_total"));
    s.linha(QStringLiteral("from produtos as p"));
    s.linha(QStringLiteral("left join estoque as e on e.codigo=p.id_produto"));
    s.linha(QStringLiteral("left join unidadeprod as u on u.codigo=p.unidade_saida"));
    s.linha(QStringLiteral("left join classificacao_fiscal as c on c.classificacao=p.ncm"));
    s.linha(QStringLiteral("where 1=1"));
    // Besides zero and negative stock this also drops the products for which the left join found
    // no stock row.
    s.linha(QStringLiteral("and e.estoque > 0"));
    // The code is bound as text, which keeps its leading zero, and blanks around the stored code
    // are ignored.
    texto(s, QStringLiteral("and trim(p.tabela_sit_tributaria) ="), QStringLiteral("cst"), QStringLiteral("00"));
    s.linha(QStringLiteral("order by p.descricao"));
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo6"), fantasia);
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE PRODUTOS COM CST 00"));
    return r;
}

} // namespace kiv::reports
