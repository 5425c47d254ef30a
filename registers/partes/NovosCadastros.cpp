/*
 * Creates salespeople, suppliers and customers from the values typed in a window. Each of the
 * three creating functions checks the input, takes a map of default column values, lays the
 * window's other values over it with acrescenta, then the typed fields, and inserts the result
 * inside a transaction. A customer also gets three dependent rows in that same transaction. The
 * outcome is a NovoCadastro: an empty message with the new code, or a message with code 0, to
 * which some customer checks add the field at fault.
 */
#include "registers/partes/NovosCadastros.h"

#include "platform/db/Connection.h"
#include "registers/clientes/ClientesRegras.h"
#include "registers/partes/PartesRegras.h"
#include "shell/Gravacao.h"

#include <QSet>

namespace kiv::registers::partes {

using platform::db::Connection;

namespace {

// Takes the label the user sees, not the column name.
QString obrigatorio(const QString& rotulo)
{
    return QStringLiteral("O campo ") + rotulo + QStringLiteral(" é obrigatório");
}

// The columns and bound names of an insert of `valores`, its code returned.
int insere(Connection& conn, const QString& tabela, const QVariantMap& valores,
           const QString& chave = QStringLiteral("codigo"))
{
    // Both lists are built in the same pass, so columns and names stay paired. The map {ativo,
    // nome} for vendedores gives "insert into vendedores (ativo,nome) values (:ativo,:nome)
    // returning codigo".
    QStringList colunas, nomes;
    platform::db::Params params;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        colunas << it.key();
        nomes << u':' + it.key();
        params.add(it.key()).setValue(it.value());
    }
    // `tabela` and the keys are this file's own names, never typed text
    return conn
        .selectValue(QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                         .arg(tabela, colunas.join(u','), nomes.join(u','), chave),
                     params)
        .toInt();
}

// For tables whose key is codigo, as insere is called with its default; customers return
// id_cliente and go their own way in criaCliente.
NovoCadastro grava(Connection& conn, const QString& tabela, const QVariantMap& valores)
{
    try {
        return {QString(), shell::gravaEmTransacao(conn, [&] { return insere(conn, tabela, valores); })};
    } catch (const std::exception& e) {
        // An exception from the insert or the transaction becomes the message, with 0 as the code,
        // so the caller handles it like a failed check.
        return {shell::mensagemErro(e), 0};
    }
}

// The window's other values over the defaults, each name checked against the table's columns.
QString acrescenta(Connection& conn, const QString& tabela, const QVariantMap& demais, QVariantMap& valores)
{
    // No extra values, no need to read the table's columns.
    if (demais.isEmpty())
        return {};
    const auto r = conn.exec(QStringLiteral("select column_name from information_schema.columns"
                                            " where table_schema = current_schema() and table_name = :t"),
                             {{QStringLiteral("t"), tabela}}, platform::db::Repeat::IfSafe);
    QSet<QString> colunas;
    for (int i = 0; i < r.rows(); ++i)
        colunas.insert(r.text(i, 0));
    // insere joins column names into the SQL text, where they cannot be bound, so a name must
    // match a real column first. Names are compared and stored in lower case: "Bairro" sets
    // bairro. An unknown name ends the loop with `valores` partly changed, and the callers then
    // return without using it.
    for (auto it = demais.begin(); it != demais.end(); ++it) {
        const QString coluna = it.key().toLower();
        if (!colunas.contains(coluna))
            return QStringLiteral("Campo desconhecido: %1").arg(it.key());
        // The code the window shows came from the table's own sequence when the record was begun: it is the
        // one saved, so the new record keeps the code the user saw.
        if (coluna == QLatin1String("codigo") || coluna == QLatin1String("id_cliente")) {
            bool ok = false;
            // A code that is zero, negative or not a number is left out of the insert, so the
            // column's own default applies; "1234" is kept and saved as the code. toLongLong runs
            // first and sets ok for the second test.
            if (it.value().toLongLong(&ok) <= 0 || !ok)
                continue;
        }
        // A null leaves the default standing instead of overwriting it.
        if (!it.value().isNull())
            valores.insert(coluna, it.value());
    }
    return {};
}

// Blank text becomes a null value, so an optional column does not hold an empty string.
QVariant ouNulo(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

// Values in `demais` can replace these, except origem, which criaVendedor sets again from the
// typed field.
QVariantMap padroesVendedor(const QDate& hoje)
{
    return {{QStringLiteral("data_cadastro"), hoje},
            {QStringLiteral("perc_pago_faturamento"), 0},
            {QStringLiteral("perc_pago_liquidacao"), 0},
            {QStringLiteral("cad_cliente"), QStringLiteral("SIM")},
            {QStringLiteral("cad_produto"), QStringLiteral("NAO")},
            {QStringLiteral("interno"), QStringLiteral("SIM")},
            {QStringLiteral("ativo"), QStringLiteral("SIM")},
            {QStringLiteral("origem"), QStringLiteral("BALCÃO")}};
}

QString confereVendedor(const QString& cpf, const QString& origem)
{
    // Only the digits are checked, so a CPF may be typed with or without its dots and dash.
    if (!valida_documento(apenas_digitos(cpf), Documento::CPF))
        return QStringLiteral("Campo CPF inválido");
    if (origem.trimmed().isEmpty())
        return QStringLiteral("Campo origem inválido");
    return {};
}

NovoCadastro criaVendedor(Connection& conn, const Vendedor& v, const QVariantMap& demais)
{
    const QString nome = v.nome.trimmed().toUpper();
    if (nome.isEmpty())
        return {obrigatorio(QStringLiteral("Nome")), 0};
    // Measured after trimming and upper-casing, on the text that will be stored: 40 characters
    // pass, 41 are refused.
    if (nome.size() > 40)
        return {QStringLiteral("O campo Nome aceita no máximo 40 caracteres."), 0};
    // no CPF is written as the eleven zeros the register takes for "none"
    QString cpf = apenas_digitos(v.cpf);
    if (cpf.isEmpty())
        cpf = QStringLiteral("00000000000");
    // Gets the CPF already filled in, so the eleven zeros pass through the same check as a typed
    // number.
    if (const QString erro = confereVendedor(cpf, v.origem); !erro.isEmpty())
        return {erro, 0};
    QVariantMap valores = padroesVendedor(QDate::currentDate());
    if (const QString erro = acrescenta(conn, QStringLiteral("vendedores"), demais, valores); !erro.isEmpty())
        return {erro, 0};
    // The typed fields go in after acrescenta, so they win over the same columns in `demais`. A
    // blank telefone therefore writes null even if `demais` carried one.
    valores.insert(QStringLiteral("nome"), nome);
    valores.insert(QStringLiteral("cpf"), cpf);
    valores.insert(QStringLiteral("telefone"), ouNulo(apenas_digitos(v.telefone)));
    valores.insert(QStringLiteral("origem"), v.origem.trimmed());
    return grava(conn, QStringLiteral("vendedores"), valores);
}

QVariantMap padroesFornecedor(const QDate& hoje)
{
    return {{QStringLiteral("ativo"), QStringLiteral("SIM")},
            {QStringLiteral("data_cadastro"), hoje},
            {QStringLiteral("contribuinte"), QStringLiteral("SIM")},
            {QStringLiteral("tipo_fornecedor"), QStringLiteral("JURIDICA")}};
}

// Returns the first problem found, or an empty string. It needs no database, so criaFornecedor
// calls it before reading anything.
QString confereFornecedor(const Fornecedor& f)
{
    // The order here decides which missing field is reported first. CEP and phone are reduced to
    // digits, so a CEP of "-" counts as missing.
    const std::pair<QString, QString> obrigatorios[] = {
        {QStringLiteral("Tipo de fornecedor"), f.tipo},  {QStringLiteral("Razão social"), f.razaoSocial},
        {QStringLiteral("Nome fantasia"), f.fantasia},   {QStringLiteral("CEP"), apenas_digitos(f.cep)},
        {QStringLiteral("Endereço"), f.endereco},        {QStringLiteral("Número"), f.numero},
        {QStringLiteral("Bairro"), f.bairro},            {QStringLiteral("Cidade"), f.cidade},
        {QStringLiteral("UF"), f.uf},                    {QStringLiteral("Telefone 1"), apenas_digitos(f.telefone1)}};
    for (const auto& [rotulo, valor] : obrigatorios)
        if (valor.trimmed().isEmpty())
            return obrigatorio(rotulo);
    // An exact comparison: "juridica" or a value with spaces around it is refused, though it
    // passed the blank test above.
    if (f.tipo != QLatin1String("JURIDICA") && f.tipo != QLatin1String("FISICA"))
        return QStringLiteral("Tipo de fornecedor inválido");
    // Only the document that belongs to the type is checked; a CPF typed for a JURIDICA supplier
    // is ignored.
    if (f.tipo == QLatin1String("FISICA")) {
        if (!valida_documento(apenas_digitos(f.cpf), Documento::CPF))
            return QStringLiteral("Número do CPF inválido");
    } else if (!valida_documento(apenas_digitos(f.cnpj), Documento::CNPJ)) {
        return QStringLiteral("Campo CNPJ inválido");
    }
    return {};
}

NovoCadastro criaFornecedor(Connection& conn, const Fornecedor& f, const QVariantMap& demais)
{
    if (const QString erro = confereFornecedor(f); !erro.isEmpty())
        return {erro, 0};
    struct Texto {
        const char* coluna;
        const char* rotulo;
        // Refers to the caller's `f`, so the table must not outlive this call.
        const QString& valor;
        int limite;
    };
    const Texto textos[] = {{"razao_social", "Razão social", f.razaoSocial, 65}, {"fantasia", "Nome fantasia", f.fantasia, 65},
                            {"endereco", "Endereço", f.endereco, 40},            {"numero", "Número", f.numero, 6},
                            {"bairro", "Bairro", f.bairro, 30},                  {"cidade", "Cidade", f.cidade, 30}};
    QVariantMap valores = padroesFornecedor(QDate::currentDate());
    if (const QString erro = acrescenta(conn, QStringLiteral("fornecedores"), demais, valores); !erro.isEmpty())
        return {erro, 0};
    valores.insert(QStringLiteral("tipo_fornecedor"), f.tipo);
    for (const Texto& t : textos) {
        const QString texto = t.valor.trimmed().toUpper();
        // Too long a text is refused, not cut: a número of 7 characters fails against its limit of
        // 6.
        if (texto.size() > t.limite)
            return {QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(QString::fromUtf8(t.rotulo)).arg(t.limite), 0};
        valores.insert(QString::fromLatin1(t.coluna), texto);
    }
    // These three are cut to length instead of refused: nine CEP digits keep the first eight.
    valores.insert(QStringLiteral("cep"), apenas_digitos(f.cep).left(8));
    valores.insert(QStringLiteral("uf"), f.uf.trimmed().toUpper().left(2));
    valores.insert(QStringLiteral("telefone1"), apenas_digitos(f.telefone1).left(12));
    // The typed CNPJ goes to column cgc. The column of the other document is not set here, so it
    // holds only what `demais` may have given.
    if (f.tipo == QLatin1String("FISICA")) {
        valores.insert(QStringLiteral("cpf"), apenas_digitos(f.cpf));
    } else {
        valores.insert(QStringLiteral("cgc"), apenas_digitos(f.cnpj));
        valores.insert(QStringLiteral("inscricao"), ouNulo(f.inscricao.toUpper()));
    }
    return grava(conn, QStringLiteral("fornecedores"), valores);
}

// `uf` is a parameter because the default state comes from the database, which criaCliente reads.
QVariantMap padroesCliente(const QDate& hoje, const QString& uf)
{
    return {{QStringLiteral("tipo_cliente"), QStringLiteral("FISICA")},
            {QStringLiteral("mala_direta"), QStringLiteral("NAO")},
            {QStringLiteral("uf"), uf},
            {QStringLiteral("preco_padrao"), QStringLiteral("VAREJO")},
            {QStringLiteral("indicador_ie"), clientes::kNaoContribuinte},
            {QStringLiteral("inscricao"), QStringLiteral("ISENTO")},
            {QStringLiteral("optante_simples"), QStringLiteral("SIM")},
            {QStringLiteral("mva"), QStringLiteral("NAO")},
            {QStringLiteral("subs_tributario"), QStringLiteral("NAO")},
            {QStringLiteral("dest_desc_nfe"), QStringLiteral("NAO")},
            {QStringLiteral("consumidor_final"), QStringLiteral("SIM")},
            {QStringLiteral("ativo"), QStringLiteral("SIM")},
            {QStringLiteral("data_cadastro"), hoje}};
}

NovoCadastro criaCliente(Connection& conn, const Cliente& c, const QVariantMap& demais,
                         const QMap<QString, QVariantMap>& satelites)
{
    const bool fisica = c.tipo == QLatin1String("FISICA");
    // Checked first, since the type decides below which document and inscrição are used.
    if (!fisica && c.tipo != QLatin1String("JURIDICA"))
        return {QStringLiteral("Tipo de cliente inválido"), 0, QStringLiteral("clientes.tipo_cliente")};
    // The default UF is that of the empresa row with the lowest id_empresa.
    QVariantMap valores = padroesCliente(
        QDate::currentDate(), conn.selectValue(QStringLiteral("select uf from empresa order by id_empresa limit 1")).toString());
    if (const QString erro = acrescenta(conn, QStringLiteral("clientes"), demais, valores); !erro.isEmpty())
        return {erro, 0};
    valores.insert(QStringLiteral("tipo_cliente"), c.tipo);
    struct Texto {
        const char* coluna;
        const char* rotulo;
        // Held by value, unlike the supplier's table, because the entries are already trimmed,
        // upper-cased or reduced to digits when the list is built.
        QString valor;
        int limite;
    };
    // Used for JURIDICA only. A FISICA customer gets an empty text below, which is not written, so
    // the inscricao already in `valores` stays.
    const QString inscricao = c.inscricao.trimmed().isEmpty() ? QStringLiteral("ISENTO") : c.inscricao.trimmed().toUpper();
    // An empty UF takes the one in `valores`, from the company or from `demais`. The document of
    // the other customer type is blanked, so it reaches neither the checks nor the insert.
    const Texto textos[] = {
        {"nome", "Nome", c.nome.trimmed().toUpper(), 65},
        {"cep", "CEP", apenas_digitos(c.cep), 8},
        {"endereco", "Endereço", c.endereco.trimmed().toUpper(), 40},
        {"numero", "Número", c.numero.trimmed().toUpper(), 6},
        {"bairro", "Bairro", c.bairro.trimmed().toUpper(), 30},
        {"cidade", "Cidade", c.cidade.trimmed().toUpper(), 30},
        {"uf", "UF", c.uf.trimmed().isEmpty() ? valores.value(QStringLiteral("uf")).toString() : c.uf.trimmed().toUpper(), 2},
        {"telefone1", "Fone 1", apenas_digitos(c.telefone1), 14},
        {"codigo_municipio_ibge", "Cód. Mun. IBGE", apenas_digitos(c.municipioIbge), 15},
        {"cpf", "CPF", fisica ? apenas_digitos(c.cpf) : QString(), 14},
        {"cgc", "CNPJ", fisica ? QString() : apenas_digitos(c.cnpj), 18},
        {"inscricao", "Inscrição Estadual", fisica ? QString() : inscricao, 16},
    };
    // the register's chain over the record as its editors would hold it
    clientes::Ficha ficha;
    ficha.texto.insert(QStringLiteral("clientes.tipo_cliente"), c.tipo);
    for (const Texto& t : textos)
        ficha.texto.insert(QStringLiteral("clientes.") + QString::fromLatin1(t.coluna), t.valor);
    // The first warning ends the creation, and its field name is passed back with the message.
    if (const auto aviso = clientes::cadeiaGravacao(ficha, {}))
        return {aviso->mensagem, 0, aviso->campo};
    for (const Texto& t : textos) {
        const QString coluna = QString::fromLatin1(t.coluna);
        // Here a CEP of nine digits is refused with a message, where the supplier's would be cut
        // to eight.
        if (t.valor.size() > t.limite)
            return {QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(QString::fromUtf8(t.rotulo)).arg(t.limite), 0,
                    QStringLiteral("clientes.") + coluna};
        // An empty field is skipped, so a default or a value from `demais` survives; an empty
        // telefone1 does not erase one given there.
        if (!t.valor.isEmpty())
            valores.insert(coluna, t.valor);
    }
    // Defaults of the dependent rows. cobranca starts empty and may be inserted with id_cliente
    // alone; the credit limit's status is the lowest code whose trimmed description is NORMAL.
    QVariantMap cobranca, credito{{QStringLiteral("estado_civil"), QStringLiteral("CASADO")}, {QStringLiteral("sexo"), QStringLiteral("M")}},
        limite{{QStringLiteral("status"),
                conn.selectValue(QStringLiteral("select codigo from statuscliente where trim(descricao) = :d order by codigo limit 1"),
                                 {{QStringLiteral("d"), QStringLiteral("NORMAL")}})},
               {QStringLiteral("num_max_dias"), 0},
               {QStringLiteral("limite"), 0}};
    // Pointers to the three maps, so what the next loop merges into them is what the transaction
    // inserts. It is also the list of accepted table names.
    const std::pair<QString, QVariantMap*> linhas[] = {{QStringLiteral("clientes_cobranca"), &cobranca},
                                                      {QStringLiteral("clientes_credito"), &credito},
                                                      {QStringLiteral("clientes_valor_credito"), &limite}};
    for (auto it = satelites.begin(); it != satelites.end(); ++it) {
        QVariantMap* destino = nullptr;
        for (const auto& [tabela, valoresLinha] : linhas)
            if (tabela == it.key())
                destino = valoresLinha;
        // A table outside the three is refused before anything is written.
        if (!destino)
            return {QStringLiteral("Campo desconhecido: %1").arg(it.key()), 0};
        // The column names are checked against the dependent table itself, not against clientes.
        if (const QString erro = acrescenta(conn, it.key(), it.value(), *destino); !erro.isEmpty())
            return {erro, 0};
    }
    try {
        // One transaction for all four inserts, so a failing dependent row makes the whole
        // creation fail. The customer goes first because the others need its id.
        const int id = shell::gravaEmTransacao(conn, [&] {
            const int novo = insere(conn, QStringLiteral("clientes"), valores, QStringLiteral("id_cliente"));
            // the rows the register opens with every new customer
            for (const auto& [tabela, valoresLinha] : linhas) {
                QVariantMap linha = *valoresLinha;
                // Set last, on the copy, so the new customer's id replaces an id_cliente that came
                // in through `satelites`.
                linha.insert(QStringLiteral("id_cliente"), novo);
                // id_cliente is named as the returned column in place of insere's default codigo;
                // the result is not needed.
                insere(conn, tabela, linha, QStringLiteral("id_cliente"));
            }
            return novo;
        });
        return {QString(), id};
    } catch (const std::exception& e) {
        return {shell::mensagemErro(e), 0};
    }
}

} // namespace kiv::registers::partes
