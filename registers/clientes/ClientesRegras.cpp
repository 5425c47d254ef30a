/*
 * Holds the customer register's rules apart from its window: required fields, document checks,
 * duplicates, deletion and the search query. The checks take typed text or a Ficha of field texts
 * and return an Aviso naming the message and the field, or nothing when the value passes.
 * cadeiaGravacao runs the whole chain for a save and stops at the first refusal, while the saida
 * functions judge a single field. The functions that take a connection read or delete rows through
 * it; the others work on their arguments and, in cadeiaGravacao, on the caller's callbacks.
 */
#include "registers/clientes/ClientesRegras.h"

#include "fiscal/base/TZUDaValidador.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/decimal/Decimal.h"
#include "shell/Valores.h"
#include "platform/text/Digits.h"

#include <cmath>

namespace kiv::registers::clientes {

using fiscal::TZUDaValTipoDocto;

namespace {

// The wording for a required field that has no caption in rotulo.
const QString kObrigatorio = QStringLiteral("O preenchimento deste campo é obrigatório");

// Builds the common kind of notice, with the last member false; the one notice here with it true
// is duplicado's for a repeated name on an existing customer.
Aviso alerta(const QString& campo, const QString& mensagem = kObrigatorio, const QString& titulo = QStringLiteral("Alerta"))
{
    return Aviso{titulo, mensagem, campo, false};
}

// The captions of the register's fields that a save requires.
QString rotulo(const QString& campo)
{
    static const QHash<QString, QString> rotulos {
        {QStringLiteral("clientes.nome"), QStringLiteral("Nome/ Razão Social")},
        {QStringLiteral("clientes.cep"), QStringLiteral("Cep")},
        {QStringLiteral("clientes.endereco"), QStringLiteral("Endereço")},
        {QStringLiteral("clientes.numero"), QStringLiteral("Nº")},
        {QStringLiteral("clientes.bairro"), QStringLiteral("Bairro")},
        {QStringLiteral("clientes.cidade"), QStringLiteral("Cidade")},
        {QStringLiteral("clientes.telefone1"), QStringLiteral("Fone 1")},
        {QStringLiteral("cobranca.endereco"), QStringLiteral("Endereço de cobrança")},
        {QStringLiteral("cobranca.numero"), QStringLiteral("Nº de cobrança")},
        {QStringLiteral("cobranca.bairro"), QStringLiteral("Bairro de cobrança")},
        {QStringLiteral("cobranca.cidade"), QStringLiteral("Cidade de cobrança")},
        {QStringLiteral("cobranca.uf"), QStringLiteral("UF de cobrança")},
    };
    // A field outside the list gives an empty string, which obrigatorio takes as "no caption".
    return rotulos.value(campo);
}

} // namespace

// For "clientes.bairro" the message names the field "Bairro"; "credito.cargo_empresa" has no
// caption and gets the general sentence.
QString obrigatorio(const QString& campo)
{
    const QString nome = rotulo(campo);
    return nome.isEmpty() ? kObrigatorio : QStringLiteral("O preenchimento do campo \"%1\" é obrigatório").arg(nome);
}

namespace {

// The first of `campos` that is empty, by its caption where it has one.
std::optional<Aviso> obrigatorios(const Ficha& f, std::initializer_list<const char*> campos)
{
    // The list order decides which empty field is reported, so callers write it in the order the
    // user should be led through.
    for (const char* c : campos) {
        const QString campo = QString::fromLatin1(c);
        if (vazio(f[campo]))
            return alerta(campo, obrigatorio(campo));
    }
    return std::nullopt;
}

// Reads an amount for comparison only and does not throw: empty or unreadable text counts as 0. A
// malformed amount is reported by leValor, which cadeiaGravacao calls earlier.
platform::Decimal numero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return platform::Decimal(0);
    try {
        // A comma anywhere makes the comma the decimal separator: "10,5" and "10.5" both give ten
        // and a half.
        return platform::Decimal::parse(t, t.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.'));
    } catch (const std::exception&) {
        return platform::Decimal(0);
    }
}

} // namespace

// Blanks and the punctuation of edit masks do not count as content: "(  )    -" is empty, while
// "0" or "00000-000" is not.
bool vazio(const QString& texto)
{
    for (QChar c : texto) {
        if (!c.isSpace() && c != u'(' && c != u')' && c != u'-' && c != u'.' && c != u'/' && c != u'_' && c != u':')
            return false;
    }
    return true;
}

// The validator returns the text of the problem, so an empty result means the document is valid;
// the three checks below work in the same way.
bool cpfValido(const QString& cpf)
{
    return fiscal::ValidarDocumento(TZUDaValTipoDocto::docCPF, cpf.trimmed()).isEmpty();
}

bool cnpjValido(const QString& cnpj)
{
    return fiscal::ValidarDocumento(TZUDaValTipoDocto::docCNPJ, cnpj.trimmed()).isEmpty();
}

// The state goes along with the number because each state has its own format and check digits for
// the registration.
bool inscricaoValida(const QString& inscricao, const QString& uf)
{
    return fiscal::ValidarDocumento(TZUDaValTipoDocto::docInscEst, inscricao.trimmed(), uf.trimmed()).isEmpty();
}

bool cepValido(const QString& cep)
{
    return fiscal::ValidarDocumento(TZUDaValTipoDocto::docCEP, cep.trimmed()).isEmpty();
}

// The order of the blocks is the order in which problems reach the user: main record, documents,
// billing, work, spouse, references, amounts, credit, then the active flag. The first problem ends
// the chain, so later blocks, including the two callbacks, run only when all before them passed.
std::optional<Aviso> cadeiaGravacao(const Ficha& f, const ConsultasGravacao& consultas)
{
    if (auto a = obrigatorios(f, {"clientes.nome", "clientes.cep", "clientes.endereco", "clientes.numero",
                                  "clientes.bairro", "clientes.cidade", "clientes.telefone1"}))
        return a;

    // Whatever is not exactly FISICA, an empty type included, is checked as a company.
    if (f[QStringLiteral("clientes.tipo_cliente")].trimmed() != u"FISICA") {
        const QString cgc = f[QStringLiteral("clientes.cgc")].trimmed();
        // The constant for a customer without a document passes before the check digits are looked
        // at; the CPF and the state registration have an equivalent exception.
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

    // The billing address is optional as a whole: a filled CEP is what makes its other fields
    // required. The same pattern follows for the employer and for the spouse's employer, each
    // opened by its name.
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

    // Hangs on the spouse's name alone, separately from the spouse's employer below, so either can
    // be filled without the other.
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
    // A reference without a telephone is refused and the missing telephone is named. A telephone
    // without a reference name passes, as does an empty pair.
    for (const auto& [nome, telefone] : referencias) {
        if (!vazio(f[QString::fromLatin1(nome)]) && vazio(f[QString::fromLatin1(telefone)]))
            return alerta(QString::fromLatin1(telefone));
    }

    // The amounts, days and rates of the credit page, bounded as their columns hold them.
    struct Limite {
        const char* campo;
        // The caption goes to leValor for its message. It holds accents, so it is read as UTF-8
        // below, unlike the plain ASCII field names.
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
        // These fields are optional here; only typed text is checked against its kind and
        // precision.
        if (texto.isEmpty())
            continue;
        const shell::ValorLido v = shell::leValor(l.tipo, QString::fromUtf8(l.rotulo), texto, std::nullopt, l.precisao);
        // The message comes from leValor unchanged; the field name is added so the notice points
        // to the right editor.
        if (!v.ok())
            return alerta(QString::fromLatin1(l.campo), v.mensagem);
    }

    // Only a limit above zero needs a title location and a billing operation: "0,00" or an empty
    // limit skips both. The amounts were checked just above, so text that leValor refuses has not
    // come this far.
    if (numero(f[QStringLiteral("valor.limite")]) > platform::Decimal(0)) {
        if (vazio(f[QStringLiteral("valor.localizacao")]))
            return alerta(QStringLiteral("valor.localizacao"),
                          QStringLiteral("Este cliente precisa ter uma localizção de título"));
        if (vazio(f[QStringLiteral("valor.id_operacao_cobranca")]))
            return alerta(QStringLiteral("valor.id_operacao_cobranca"),
                          QStringLiteral("Este cliente precisa ter uma operação de cobrança"));
    }

    // The callback is optional; when given, its own notice is returned unchanged.
    if (consultas.regraLimite) {
        if (auto a = consultas.regraLimite())
            return a;
    }

    const QString ativo = f[QStringLiteral("clientes.ativo")].trimmed();
    // The conditions run from cheap to costly: open accounts are asked about only when the flag
    // has changed and is now NAO. A customer already stored as inactive can therefore be saved
    // again with accounts open.
    if (ativo != f.ativoGravado.trimmed() && ativo == u"NAO" && consultas.contasEmAberto && consultas.contasEmAberto())
        return alerta(QStringLiteral("clientes.ativo"),
                      QStringLiteral("Cliente com contas a receber em aberto não pode ser inativado"),
                      QStringLiteral("Atenção"));
    return std::nullopt;
}

// Unlike cadeiaGravacao this gathers every shortfall, so the user sees the full list at once; an
// empty list means nothing is lacking.
QStringList faltasParaNfe(const Ficha& f)
{
    QStringList faltas;
    // Counts characters after trimming, so " Rua " has 3 and falls short of a minimum of 5.
    const auto curto = [&](const char* campo, int minimo) { return f[QString::fromLatin1(campo)].trimmed().size() < minimo; };
    if (curto("clientes.nome", 5))
        faltas << QStringLiteral("Nome/ Razão Social (ao menos 5 letras)");
    if (curto("clientes.endereco", 5))
        faltas << QStringLiteral("Endereço (ao menos 5 letras)");
    // Two letters, as the NF-e takes them: districts such as "Sé" are real.
    if (curto("clientes.bairro", 2))
        faltas << QStringLiteral("Bairro (ao menos 2 letras)");
    if (curto("clientes.cidade", 3))
        faltas << QStringLiteral("Cidade (ao menos 3 letras)");
    // Reduced to digits first, so the hyphen of the mask has no part in the check.
    if (!cepValido(platform::digitsOf(f[QStringLiteral("clientes.cep")])))
        faltas << QStringLiteral("Cep");
    if (vazio(f[QStringLiteral("clientes.codigo_municipio_ibge")]))
        faltas << QStringLiteral("Código IBGE (o botão ao lado procura o município pelo nome)");
    return faltas;
}

// A record is stale when both the last sale and the first history date lie more than prazo days
// back. Without a valid last sale, or with a prazo of 0 or less, it is never stale.
bool cadastroDefasado(const std::optional<QDate>& ultimaVenda, const std::optional<QDate>& primeiroHistorico,
                       int prazo, const QDate& hoje)
{
    if (!ultimaVenda || !ultimaVenda->isValid() || prazo <= 0)
        return false;
    // Exactly prazo days still counts as current: with 90, day 90 passes and day 91 goes on to the
    // history test.
    if (ultimaVenda->daysTo(hoje) <= prazo)
        return false;
    // With a prazo of 90 and a sale 120 days ago, a history date 30 days ago keeps the record
    // current; one 100 days ago, or none, makes it stale.
    return !primeiroHistorico || !primeiroHistorico->isValid() || primeiroHistorico->daysTo(hoje) > prazo;
}

// Only a FISICA customer has his CPF checked on leaving the field; for the other types whatever is
// typed passes. Empty and invalid get different messages, so emptiness is tested first.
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

// Takes no customer type: the caller decides when a CNPJ applies.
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

// An empty CEP gets the required-field message under the title "Erro". Eight zeros pass without
// validation; they are not empty, since vazio counts a zero as content.
std::optional<Aviso> saidaCep(const QString& cep)
{
    const QString t = cep.trimmed();
    if (vazio(t))
        return alerta(QStringLiteral("clientes.cep"), obrigatorio(QStringLiteral("clientes.cep")), QStringLiteral("Erro"));
    if (t != u"00000000" && !cepValido(t))
        return alerta(QStringLiteral("clientes.cep"), QStringLiteral("Campo CEP inválido"));
    return std::nullopt;
}

// The main number must have at least 10 digits; a secondary one may also have none. Nine digits
// are refused for both, with different messages. The notice names no field, because the function
// is not told which telephone it was given.
std::optional<Aviso> saidaTelefone(const QString& telefone, bool principal)
{
    // Ten digits for a fixed line, eleven for a mobile one: both are whole numbers.
    const int digitos = static_cast<int>(platform::digitsOf(telefone).size());
    if (principal ? digitos < 10 : (digitos > 0 && digitos < 10))
        return alerta(QString(), principal ? obrigatorio(QStringLiteral("clientes.telefone1"))
                                           : QStringLiteral("Telefone incompleto: informe o DDD e o número"));
    return std::nullopt;
}

// Looks for another customer with the same name, CPF or CNPJ. Empty values and the constants for
// "no document" are never duplicates, since many customers may share them. A column outside the
// three gives no notice.
std::optional<Aviso> duplicado(platform::db::Connection& conexao, const QString& coluna, const QString& valor,
                               bool novo, int idCliente)
{
    QString v = valor.trimmed();
    // Documents are compared by their digits, so a masked number and a plain one count as the
    // same; names are compared as typed, apart from outer blanks.
    if (coluna != u"nome")
        v = platform::digitsOf(v);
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
    // An existing customer would otherwise be found as his own duplicate.
    if (!novo)
        sql += QStringLiteral(" and id_cliente <> :id");
    // With several matches, the one with the lowest id decides whether the message speaks of an
    // inactive customer.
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
    // A repeated name on a new customer is a plain alert. On an existing one the notice has no
    // title and its last member is true, which sets it apart for the caller.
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

// Orders are tested before receivables, and the first hit gives the notice. The queries select a
// constant, so a null result can only mean that no row was found.
std::optional<Aviso> recusaExclusao(platform::db::Connection& conexao, int idCliente)
{
    // Orders marked EXCLUIDO do not hold the customer back. An order whose situacao is null does,
    // because coalesce turns it into '', which differs from EXCLUIDO; a bare comparison with null
    // would drop it.
    const platform::db::Params p{{QStringLiteral("id"), idCliente}, {QStringLiteral("situacao"), QStringLiteral("EXCLUIDO")}};
    if (!conexao
             .selectValue(QStringLiteral("select 1 from pedidos where codigo_cliente = :id and "
                                         "coalesce(trim(situacao), '') <> :situacao limit 1"),
                          p)
             .isNull())
        return alerta(QString(), QStringLiteral("Cliente com pedidos em seu nome por favor inative-o"),
                      QStringLiteral("Atenção"));
    const platform::db::Params c{{QStringLiteral("id"), idCliente}};
    // Any title counts, whatever its state, since the query has no other condition.
    if (!conexao.selectValue(QStringLiteral("select 1 from contas_receber where id_cliente = :id limit 1"), c).isNull())
        return alerta(QString(),
                      QStringLiteral("Cliente com titulos no contas a receber em seu nome por favor inative-o"),
                      QStringLiteral("Atenção"));
    return std::nullopt;
}

// Deletes table by table without a transaction of its own; one opened by the caller keeps the
// removal whole if a later delete fails.
void excluiSatelites(platform::db::Connection& conexao, int idCliente)
{
    // Authorised buyers, attachments, billing terms and credit history stay with the key.
    for (const char* tabela : {"clientes_entrega", "clientes_cobranca", "clientes_valor_credito", "clientes_credito",
                               "clientes_credito_compra", "clientes_telemarketing", "clientes_contatos"}) {
        const platform::db::Params p{{QStringLiteral("id"), idCliente}};
        conexao.execSql(QStringLiteral("delete from %1 where id_cliente = :id").arg(QLatin1String(tabela)), p);
    }
}

namespace {

// The search grid's column entries and the customer column each searches.
const QHash<QString, QString>& colunasPesquisa()
{
    // Keys must match the column entry exactly, accents and capitals included. The values use the
    // aliases of kConsultaCliente, so the two change together.
    static const QHash<QString, QString> c = {
        {QStringLiteral("NOME"), QStringLiteral("c.nome")},
        {QStringLiteral("FANTASIA"), QStringLiteral("c.fantasia")},
        {QStringLiteral("CNPJ"), QStringLiteral("c.cgc")},
        {QStringLiteral("CPF"), QStringLiteral("c.cpf")},
        {QStringLiteral("TELEFONE"), QStringLiteral("c.telefone1")},
        {QStringLiteral("VENDEDOR"), QStringLiteral("vd.nome")},
        {QStringLiteral("REPRESENTANTES"), QStringLiteral("rp.razao_social")},
        {QStringLiteral("SEGMENTO"), QStringLiteral("sg.descricao")},
        {QStringLiteral("ENDEREÇO"), QStringLiteral("c.endereco")},
        {QStringLiteral("NÚMERO"), QStringLiteral("c.numero")},
        {QStringLiteral("BAIRRO"), QStringLiteral("c.bairro")},
        {QStringLiteral("UF"), QStringLiteral("c.uf")},
        {QStringLiteral("CIDADE"), QStringLiteral("c.cidade")},
    };
    return c;
}

// Left joins keep a customer who has no credit row, segment, seller or representative. The text
// ends in a blank because both users append "where" directly.
const char* const kConsultaCliente =
    "select c.id_cliente, c.nome, c.fantasia, c.cep, c.endereco, c.numero, c.complemento, c.bairro, c.cidade, c.uf, "
    "c.cpf, c.identidade, c.emissor, c.data_emissao, c.cgc, c.inscricao, c.telefone1, c.telefone2, "
    "c.data_nascimento, c.mala_direta, c.email, c.data_cadastro, c.codigo_municipio_ibge, c.optante_simples, "
    "c.tipo_cliente, c.frete, c.ativo, c.preco_padrao, v.limite, v.valor_compra1, v.valor_compra2, "
    "v.valor_compra3, v.num_max_dias, v.localizacao, v.status, v.desconto_produto, v.desconto_servico, "
    "v.prazo_inatividade, cp1.descricao as condicao1, cp2.descricao as condicao2, cp3.descricao as condicao3, "
    "sg.descricao as segmento, vd.nome as vendedor, rp.razao_social as representante, st.cor as cor_status "
    "from clientes c "
    "left join clientes_valor_credito v on v.id_cliente = c.id_cliente "
    "left join condicaopag cp1 on cp1.codigo = v.condicao1 "
    "left join condicaopag cp2 on cp2.codigo = v.condicao2 "
    "left join condicaopag cp3 on cp3.codigo = v.condicao3 "
    "left join segmercado sg on sg.codigo = c.segmento "
    "left join vendedores vd on vd.codigo = c.vendedor "
    "left join representacoes rp on rp.codigo = c.representante "
    "left join statuscliente st on st.codigo = v.status ";

} // namespace

// Returns the statement with its two values kept apart, for the caller to bind as texto and ativo.
// A code that is not a whole number, such as "12a", sets erro and leaves the SQL unset, so erro
// must be looked at first.
ConsultaClientes consultaClientes(const QString& coluna, const QString& texto, bool inicia, bool inativos)
{
    ConsultaClientes c;
    const QString t = texto.trimmed();
    QString condicao;
    if (coluna == u"CODIGO") {
        bool ok = false;
        const int codigo = t.toInt(&ok);
        if (!ok) {
            c.erro = QStringLiteral("Apenas números nesse tipo de Pesquisa");
            return c;
        }
        condicao = QStringLiteral("c.id_cliente = :texto");
        c.texto = codigo;
    } else {
        // the expression comes from the list above, never from the typed text
        condicao = colunasPesquisa().value(coluna, QStringLiteral("c.nome")) + QStringLiteral(" like :texto");
        // Only the name can be searched from its beginning: "SILVA" becomes "SILVA%" with inicia
        // and "%SILVA%" without it. An empty text becomes a bare pattern that matches every
        // non-null value.
        const bool doComeco = coluna == u"NOME" && inicia;
        c.texto = QString((doComeco ? QString() : QStringLiteral("%")) + t + QStringLiteral("%"));
    }
    c.sql = QString::fromLatin1(kConsultaCliente) + QStringLiteral("where ") + condicao
            + QStringLiteral(" and c.ativo = :ativo order by c.nome");
    c.ativo = inativos ? QStringLiteral("NAO") : QStringLiteral("SIM");
    return c;
}

// Gives the same columns with no rows, so a grid can be laid out before the first search.
QString consultaClientesVazia()
{
    return QString::fromLatin1(kConsultaCliente) + QStringLiteral("where 1=0");
}

// Accepts an empty text or a whole percentage from 0 to 100, with or without the sign: "10 %" and
// "10,0" pass, "12,5" and "101" do not.
bool descontoInteiroValido(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('%'));
    t = t.trimmed();
    if (t.isEmpty())
        return true;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The floor comparison is what turns away fractions; the range test includes both ends.
    return ok && v >= 0 && v <= 100 && std::floor(v) == v;
}


// Judges the limit on leaving its field and returns, beside the notice, the names of the credit
// fields affected. An empty text is refused before limiteZero is considered.
SaidaLimite saidaLimite(const QString& digitado, bool limiteZero, bool vendeAPrazo)
{
    if (digitado.trimmed().isEmpty())
        return {Aviso{QStringLiteral("Alerta"), QStringLiteral("Este campo não pode estar vazio"), QStringLiteral("valor.limite")}, {}};
    if (!vendeAPrazo && !limiteZero)
        return {Aviso{QStringLiteral("Alerta"), QStringLiteral("Este cliente  não pode ter limite de crédito"),
                      QStringLiteral("valor.limite")},
                {QStringLiteral("valor_compra1"), QStringLiteral("valor_compra2"), QStringLiteral("valor_compra3")}};
    // A zero limit is accepted with or without term sales. It also names localizacao, which
    // cadeiaGravacao requires only for a limit above zero.
    if (limiteZero)
        return {std::nullopt,
                {QStringLiteral("valor_compra1"), QStringLiteral("valor_compra2"), QStringLiteral("valor_compra3"),
                 QStringLiteral("localizacao")}};
    return {};
}

// Two addresses are the same when CEP, number and complement agree; the street is not compared.
// The CEP goes by its digits, so "01000-000" equals "01000000", while the complement must match to
// the letter apart from outer blanks.
bool enderecoJaEntrega(const QList<EnderecoEntrega>& entregas, const EnderecoEntrega& principal)
{
    for (const EnderecoEntrega& e : entregas)
        if (platform::digitsOf(e.cep) == platform::digitsOf(principal.cep) && e.numero.trimmed() == principal.numero.trimmed()
            && e.complemento.trimmed() == principal.complemento.trimmed())
            return true;
    return false;
}

} // namespace kiv::registers::clientes
