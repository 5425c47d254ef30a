#include "registers/clientes/ClientesRegras.h"

#include "fiscal/base/TZUDaValidador.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/decimal/Decimal.h"
#include "shell/Valores.h"

namespace kiv::registers::clientes {

using fiscal::TZUDaValTipoDocto;

namespace {

const QString kObrigatorio = QStringLiteral("O preenchimento deste campo é obrigatório");

Aviso alerta(const QString& campo, const QString& mensagem = kObrigatorio, const QString& titulo = QStringLiteral("Alerta"))
{
    return Aviso{titulo, mensagem, campo, false};
}

// The first of `campos` that is empty.
std::optional<Aviso> obrigatorios(const Ficha& f, std::initializer_list<const char*> campos)
{
    for (const char* c : campos) {
        const QString campo = QString::fromLatin1(c);
        if (vazio(f[campo]))
            return alerta(campo);
    }
    return std::nullopt;
}

platform::Decimal numero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return platform::Decimal(0);
    try {
        return platform::Decimal::parse(t, t.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.'));
    } catch (const std::exception&) {
        return platform::Decimal(0);
    }
}

} // namespace

bool vazio(const QString& texto)
{
    for (QChar c : texto) {
        if (!c.isSpace() && c != u'(' && c != u')' && c != u'-' && c != u'.' && c != u'/' && c != u'_' && c != u':')
            return false;
    }
    return true;
}

QString somenteDigitos(const QString& texto)
{
    QString r;
    for (QChar c : texto) {
        if (c.isDigit())
            r.append(c);
    }
    return r;
}

bool cpfValido(const QString& cpf)
{
    return fiscal::ValidarDocumento(TZUDaValTipoDocto::docCPF, cpf.trimmed()).isEmpty();
}

bool cnpjValido(const QString& cnpj)
{
    return fiscal::ValidarDocumento(TZUDaValTipoDocto::docCNPJ, cnpj.trimmed()).isEmpty();
}

bool inscricaoValida(const QString& inscricao, const QString& uf)
{
    return fiscal::ValidarDocumento(TZUDaValTipoDocto::docInscEst, inscricao.trimmed(), uf.trimmed()).isEmpty();
}

bool cepValido(const QString& cep)
{
    return fiscal::ValidarDocumento(TZUDaValTipoDocto::docCEP, cep.trimmed()).isEmpty();
}

std::optional<Aviso> cadeiaGravacao(const Ficha& f, const ConsultasGravacao& consultas)
{
    if (auto a = obrigatorios(f, {"clientes.nome", "clientes.cep", "clientes.endereco", "clientes.numero",
                                  "clientes.bairro", "clientes.cidade", "clientes.telefone1"}))
        return a;

    if (f[QStringLiteral("clientes.tipo_cliente")].trimmed() != u"FISICA") {
        const QString cgc = f[QStringLiteral("clientes.cgc")].trimmed();
        if (cgc != kCnpjSemDocumento && !cnpjValido(cgc))
            return alerta(QStringLiteral("clientes.cgc"), QStringLiteral("Número do CNPJ inválido"));
        const QString ie = f[QStringLiteral("clientes.inscricao")].trimmed();
        if (!inscricaoValida(ie, f[QStringLiteral("clientes.uf")]) && ie != kNaoContribuinte)
            return alerta(QStringLiteral("clientes.inscricao"), QStringLiteral("Número da incrição estadual inválido"));
    } else {
        const QString cpf = f[QStringLiteral("clientes.cpf")].trimmed();
        if (cpf != kCpfSemDocumento && !cpfValido(cpf))
            return alerta(QStringLiteral("clientes.cpf"), QStringLiteral("Número do CPF inválido"));
    }

    if (!vazio(f[QStringLiteral("cobranca.cep")])) {
        if (auto a = obrigatorios(f, {"cobranca.endereco", "cobranca.numero", "cobranca.bairro", "cobranca.cidade",
                                      "cobranca.uf"}))
            return a;
    }

    if (!vazio(f[QStringLiteral("credito.empresa")])) {
        if (auto a = obrigatorios(f, {"credito.cep_empresa", "credito.endereco_empresa", "credito.numero_empresa",
                                      "credito.bairro_empresa", "credito.cidade_empresa", "credito.telefone_empresa",
                                      "credito.cargo_empresa", "credito.profissao_empresa",
                                      "credito.salario_empresa", "credito.uf_empresa"}))
            return a;
    }

    if (!vazio(f[QStringLiteral("credito.nome_conjuge")])) {
        const QString cpf = f[QStringLiteral("credito.cpf_conjuge")].trimmed();
        if (cpf != kCpfSemDocumento && !cpfValido(cpf))
            return alerta(QStringLiteral("credito.cpf_conjuge"), QStringLiteral("Número do CPF inválido"));
    }
    if (!vazio(f[QStringLiteral("credito.empresa_conjuge")])) {
        if (auto a = obrigatorios(f, {"credito.cep_conjuge", "credito.endereco_conjuge", "credito.numero_conjuge",
                                      "credito.bairro_conjuge", "credito.cidade_conjuge", "credito.uf_conjuge",
                                      "credito.telefone_conjuge", "credito.salario_conjuge",
                                      "credito.cargo_conjuge"}))
            return a;
    }

    const std::pair<const char*, const char*> referencias[] = {{"credito.referenciap1", "credito.telefonep1"},
                                                               {"credito.referenciap2", "credito.telefonep2"},
                                                               {"credito.referencia1", "credito.telefone_r1"},
                                                               {"credito.referencia2", "credito.telefone_r2"}};
    for (const auto& [nome, telefone] : referencias) {
        if (!vazio(f[QString::fromLatin1(nome)]) && vazio(f[QString::fromLatin1(telefone)]))
            return alerta(QString::fromLatin1(telefone));
    }

    // The amounts, days and rates of the credit page, bounded as their columns hold them.
    struct Limite {
        const char* campo;
        const char* rotulo;
        shell::TipoValor tipo;
        shell::Precisao precisao;
    };
    static const Limite limites[] = {
        {"valor.limite", "Limite de Crédito", shell::TipoValor::Valor, {13, 2}},
        {"valor.num_max_dias", "LiquidaTítulos Abertos em … Dias", shell::TipoValor::Valor, {9, 0}},
        {"valor.prazo_inatividade", "Prazo para Reavaliar Cadastro … Dias", shell::TipoValor::Valor, {9, 0}},
        {"valor.desconto_produto", "Desconto Especial de Produtos", shell::TipoValor::DescontoPercentual, {5, 4}},
        {"valor.desconto_servico", "Desconto Especial de Serviços", shell::TipoValor::DescontoPercentual, {5, 4}},
        {"credito.salario_empresa", "Salário", shell::TipoValor::Valor, {13, 2}},
        {"credito.salario_conjuge", "Salário", shell::TipoValor::Valor, {13, 2}},
    };
    for (const Limite& l : limites) {
        const QString texto = f[QString::fromLatin1(l.campo)].trimmed();
        if (texto.isEmpty())
            continue;
        const shell::ValorLido v = shell::leValor(l.tipo, QString::fromUtf8(l.rotulo), texto, std::nullopt, l.precisao);
        if (!v.ok())
            return alerta(QString::fromLatin1(l.campo), v.mensagem);
    }

    if (numero(f[QStringLiteral("valor.limite")]) > platform::Decimal(0)) {
        if (vazio(f[QStringLiteral("valor.localizacao")]))
            return alerta(QStringLiteral("valor.localizacao"),
                          QStringLiteral("Este cliente precisa ter uma localizção de título"));
        if (vazio(f[QStringLiteral("valor.id_operacao_cobranca")]))
            return alerta(QStringLiteral("valor.id_operacao_cobranca"),
                          QStringLiteral("Este cliente precisa ter uma operação de cobrança"));
    }

    if (consultas.regraLimite) {
        if (auto a = consultas.regraLimite())
            return a;
    }

    const QString ativo = f[QStringLiteral("clientes.ativo")].trimmed();
    if (ativo != f.ativoGravado.trimmed() && ativo == u"NAO" && consultas.contasEmAberto && consultas.contasEmAberto())
        return alerta(QStringLiteral("clientes.ativo"),
                      QStringLiteral("Cliente com contas a receber em aberto não pode ser inativado"),
                      QStringLiteral("Atenção"));
    return std::nullopt;
}

bool cadastroDefasado(const std::optional<QDate>& ultimaVenda, const std::optional<QDate>& primeiroHistorico,
                       int prazo, const QDate& hoje)
{
    if (!ultimaVenda || !ultimaVenda->isValid() || prazo <= 0)
        return false;
    if (ultimaVenda->daysTo(hoje) <= prazo)
        return false;
    return !primeiroHistorico || !primeiroHistorico->isValid() || primeiroHistorico->daysTo(hoje) > prazo;
}

std::optional<Aviso> saidaCpf(const QString& cpf, const QString& tipoCliente)
{
    const QString t = cpf.trimmed();
    if (t == kCpfSemDocumento)
        return std::nullopt;
    if (tipoCliente.trimmed() == u"FISICA") {
        if (vazio(t))
            return alerta(QStringLiteral("clientes.cpf"), QStringLiteral("Campo com preenchimento obrigatório"));
        if (!cpfValido(t))
            return alerta(QStringLiteral("clientes.cpf"), QStringLiteral("Campo CPF inválido"));
    }
    return std::nullopt;
}

std::optional<Aviso> saidaCnpj(const QString& cnpj)
{
    const QString t = cnpj.trimmed();
    if (t == kCnpjSemDocumento || cnpjValido(t))
        return std::nullopt;
    return alerta(QStringLiteral("clientes.cgc"), QStringLiteral("Campo CNPJ inválido"));
}

std::optional<Aviso> saidaInscricao(const QString& inscricao, const QString& uf)
{
    const QString t = inscricao.trimmed();
    if (t == kNaoContribuinte || inscricaoValida(t, uf))
        return std::nullopt;
    return alerta(QStringLiteral("clientes.inscricao"), QStringLiteral("Campo inscrição estadual inválido"));
}

std::optional<Aviso> saidaCep(const QString& cep)
{
    const QString t = cep.trimmed();
    if (vazio(t))
        return alerta(QStringLiteral("clientes.cep"), kObrigatorio, QStringLiteral("Erro"));
    if (t != u"00000000" && !cepValido(t))
        return alerta(QStringLiteral("clientes.cep"), QStringLiteral("Campo CEP inválido"));
    return std::nullopt;
}

std::optional<Aviso> saidaTelefone(const QString& telefone, bool principal)
{
    // Ten digits for a fixed line, eleven for a mobile one: both are whole numbers.
    const int digitos = static_cast<int>(somenteDigitos(telefone).size());
    if (principal ? digitos < 10 : (digitos > 0 && digitos < 10))
        return alerta(QString(), kObrigatorio);
    return std::nullopt;
}

std::optional<Aviso> duplicado(platform::db::Connection& conexao, const QString& coluna, const QString& valor,
                               bool novo, int idCliente)
{
    QString v = valor.trimmed();
    if (coluna != u"nome")
        v = somenteDigitos(v);
    if (v.isEmpty())
        return std::nullopt;
    if ((coluna == u"cpf" && v == kCpfSemDocumento) || (coluna == u"cgc" && v == kCnpjSemDocumento))
        return std::nullopt;
    // The column is one of three fixed names, never a typed text.
    QString sql;
    if (coluna == u"nome")
        sql = QStringLiteral("select ativo from clientes where nome = :valor");
    else if (coluna == u"cpf")
        sql = QStringLiteral("select ativo from clientes where trim(cpf) = :valor");
    else if (coluna == u"cgc")
        sql = QStringLiteral("select ativo from clientes where trim(cgc) = :valor");
    else
        return std::nullopt;
    if (!novo)
        sql += QStringLiteral(" and id_cliente <> :id");
    sql += QStringLiteral(" order by id_cliente");
    platform::db::Query q(conexao, sql);
    q.setParam(QStringLiteral("valor"), v);
    if (!novo)
        q.setParam(QStringLiteral("id"), idCliente);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    const bool inativo = q.field(0).asString().trimmed() == u"NAO";
    const QString campo = QStringLiteral("clientes.") + coluna;
    if (coluna == u"nome")
        return novo ? alerta(campo, QStringLiteral("Nome já cadastrado"))
                    : Aviso{QString(), QStringLiteral("Nome já cadastrado"), campo, true};
    if (coluna == u"cpf") {
        if (inativo)
            return alerta(campo, QStringLiteral("CPF já cadastrado, porém está nos INATIVOS"));
        return alerta(campo, QStringLiteral("CPF já cadastrado"), novo ? QStringLiteral("Alerta") : QStringLiteral("Erro"));
    }
    if (novo)
        return alerta(campo, inativo ? QStringLiteral("CNPJ já cadastrado, porém, INATIVO")
                                     : QStringLiteral("CNPJ já cadastrado"));
    return alerta(campo, inativo ? QStringLiteral("CNPJ já cadastrado, porém,INATIVO") : QStringLiteral("CNPJ já cadastrado"),
                  QStringLiteral("Erro"));
}

std::optional<Aviso> recusaExclusao(platform::db::Connection& conexao, int idCliente)
{
    const platform::db::Params p{{QStringLiteral("id"), idCliente}, {QStringLiteral("situacao"), QStringLiteral("EXCLUIDO")}};
    if (!conexao
             .selectValue(QStringLiteral("select 1 from pedidos where codigo_cliente = :id and "
                                         "coalesce(trim(situacao), '') <> :situacao limit 1"),
                          p)
             .isNull())
        return alerta(QString(), QStringLiteral("Cliente com pedidos em seu nome por favor inative-o"),
                      QStringLiteral("Atenção"));
    const platform::db::Params c{{QStringLiteral("id"), idCliente}};
    if (!conexao.selectValue(QStringLiteral("select 1 from contas_receber where id_cliente = :id limit 1"), c).isNull())
        return alerta(QString(),
                      QStringLiteral("Cliente com titulos no contas a receber em seu nome por favor inative-o"),
                      QStringLiteral("Atenção"));
    return std::nullopt;
}

void excluiSatelites(platform::db::Connection& conexao, int idCliente)
{
    // Authorised buyers, attachments, billing terms and credit history stay with the key.
    for (const char* tabela : {"clientes_entrega", "clientes_cobranca", "clientes_valor_credito", "clientes_credito",
                               "clientes_credito_compra", "clientes_telemarketing", "clientes_contatos"}) {
        const platform::db::Params p{{QStringLiteral("id"), idCliente}};
        conexao.execSql(QStringLiteral("delete from %1 where id_cliente = :id").arg(QLatin1String(tabela)), p);
    }
}

} // namespace kiv::registers::clientes
