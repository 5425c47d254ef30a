#include "registers/partes/NovosCadastros.h"

#include "platform/db/Connection.h"
#include "registers/partes/PartesRegras.h"
#include "shell/Gravacao.h"

#include <QSet>

namespace kiv::registers::partes {

using platform::db::Connection;

namespace {

QString obrigatorio(const QString& rotulo)
{
    return QStringLiteral("O campo ") + rotulo + QStringLiteral(" é obrigatório");
}

// The columns and bound names of an insert of `valores`, its code returned.
int insere(Connection& conn, const QString& tabela, const QVariantMap& valores)
{
    QStringList colunas, nomes;
    platform::db::Params params;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        colunas << it.key();
        nomes << u':' + it.key();
        params.add(it.key()).setValue(it.value());
    }
    // `tabela` and the keys are this file's own names, never typed text
    return conn
        .selectValue(QStringLiteral("insert into %1 (%2) values (%3) returning codigo")
                         .arg(tabela, colunas.join(u','), nomes.join(u',')),
                     params)
        .toInt();
}

NovoCadastro grava(Connection& conn, const QString& tabela, const QVariantMap& valores)
{
    try {
        return {QString(), shell::gravaEmTransacao(conn, [&] { return insere(conn, tabela, valores); })};
    } catch (const std::exception& e) {
        return {shell::mensagemErro(e), 0};
    }
}

// The window's other values over the defaults, each name checked against the table's columns.
QString acrescenta(Connection& conn, const QString& tabela, const QVariantMap& demais, QVariantMap& valores)
{
    if (demais.isEmpty())
        return {};
    const auto r = conn.exec(QStringLiteral("select column_name from information_schema.columns"
                                            " where table_schema = current_schema() and table_name = :t"),
                             {{QStringLiteral("t"), tabela}}, platform::db::Repeat::IfSafe);
    QSet<QString> colunas;
    for (int i = 0; i < r.rows(); ++i)
        colunas.insert(r.text(i, 0));
    for (auto it = demais.begin(); it != demais.end(); ++it) {
        const QString coluna = it.key().toLower();
        if (!colunas.contains(coluna))
            return QStringLiteral("Campo desconhecido: %1").arg(it.key());
        if (coluna != QLatin1String("codigo") && !it.value().isNull())
            valores.insert(coluna, it.value());
    }
    return {};
}

QVariant ouNulo(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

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
    if (nome.size() > 40)
        return {QStringLiteral("O campo Nome aceita no máximo 40 caracteres."), 0};
    // no CPF is written as the eleven zeros the register takes for "none"
    QString cpf = apenas_digitos(v.cpf);
    if (cpf.isEmpty())
        cpf = QStringLiteral("00000000000");
    if (const QString erro = confereVendedor(cpf, v.origem); !erro.isEmpty())
        return {erro, 0};
    QVariantMap valores = padroesVendedor(QDate::currentDate());
    if (const QString erro = acrescenta(conn, QStringLiteral("vendedores"), demais, valores); !erro.isEmpty())
        return {erro, 0};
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

QString confereFornecedor(const Fornecedor& f)
{
    const std::pair<QString, QString> obrigatorios[] = {
        {QStringLiteral("Tipo de fornecedor"), f.tipo},  {QStringLiteral("Razão social"), f.razaoSocial},
        {QStringLiteral("Nome fantasia"), f.fantasia},   {QStringLiteral("CEP"), apenas_digitos(f.cep)},
        {QStringLiteral("Endereço"), f.endereco},        {QStringLiteral("Número"), f.numero},
        {QStringLiteral("Bairro"), f.bairro},            {QStringLiteral("Cidade"), f.cidade},
        {QStringLiteral("UF"), f.uf},                    {QStringLiteral("Telefone 1"), apenas_digitos(f.telefone1)}};
    for (const auto& [rotulo, valor] : obrigatorios)
        if (valor.trimmed().isEmpty())
            return obrigatorio(rotulo);
    if (f.tipo != QLatin1String("JURIDICA") && f.tipo != QLatin1String("FISICA"))
        return QStringLiteral("Tipo de fornecedor inválido");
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
        if (texto.size() > t.limite)
            return {QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(QString::fromUtf8(t.rotulo)).arg(t.limite), 0};
        valores.insert(QString::fromLatin1(t.coluna), texto);
    }
    valores.insert(QStringLiteral("cep"), apenas_digitos(f.cep).left(8));
    valores.insert(QStringLiteral("uf"), f.uf.trimmed().toUpper().left(2));
    valores.insert(QStringLiteral("telefone1"), apenas_digitos(f.telefone1).left(12));
    if (f.tipo == QLatin1String("FISICA")) {
        valores.insert(QStringLiteral("cpf"), apenas_digitos(f.cpf));
    } else {
        valores.insert(QStringLiteral("cgc"), apenas_digitos(f.cnpj));
        valores.insert(QStringLiteral("inscricao"), ouNulo(f.inscricao.toUpper()));
    }
    return grava(conn, QStringLiteral("fornecedores"), valores);
}

} // namespace kiv::registers::partes
