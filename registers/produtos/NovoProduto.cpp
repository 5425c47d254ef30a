/*
 * Builds and inserts a new product and its first stock row without a window, applying the same
 * checks a save in the register makes. Product values are layered in one map, checked for required
 * columns and widths outside the transaction, then numbered, compared with existing products and
 * inserted inside it. The stock row is a second, separate step: it needs the product id the first
 * step returns. Both writers report a refusal through their return value; inside the transaction a
 * private exception carries it, so that leaving early also undoes what was already written.
 */
#include "registers/produtos/NovoProduto.h"

#include "platform/db/Connection.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/FichaEstoque.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "registers/produtos/LinhasEstoque.h"
#include "shell/Gravacao.h"

#include <QHash>

namespace kiv::registers::produtos {

using platform::db::Connection;
using platform::db::Params;

// Looks the rate and the unit up by content, because their codes differ between databases. A
// lookup that finds nothing leaves its key out of the map, and confereProduto then refuses the
// save unless the caller supplies that column.
QVariantMap padroesProduto(Connection& conn)
{
    QVariantMap v{{QStringLiteral("paga_comissao"), QStringLiteral("SIM")},
                  {QStringLiteral("peso_liquido"), 1},
                  {QStringLiteral("peso_bruto"), 1},
                  {QStringLiteral("multiplo_entrada"), 1},
                  {QStringLiteral("local_estoque"), QStringLiteral("LOJA")},
                  {QStringLiteral("gera_nf"), QStringLiteral("SIM")}};
    // Several rows may have rate 0; the lowest code wins, so codes 3 and 7 give 3 on each run.
    if (const QVariant icm = conn.selectValue(QStringLiteral("select codigo from icminterno where aliquota = 0 order by codigo limit 1"));
        !icm.isNull())
        v.insert(QStringLiteral("tabela_icm"), icm);
    // Case and surrounding blanks are ignored, so " Un " matches as well as "UN".
    if (const QVariant un = conn.selectValue(
            QStringLiteral("select codigo from unidadeprod where lower(btrim(abreviatura)) = 'un' order by codigo limit 1"));
        !un.isNull()) {
        // One unit serves both entry and exit, which agrees with the entry multiple of 1 set
        // above.
        v.insert(QStringLiteral("unidade_entrada"), un);
        v.insert(QStringLiteral("unidade_saida"), un);
    }
    return v;
}

// Reads values through a callback, so the caller decides where a column's text comes from;
// criaProduto uses that to let a missing code pass. Only the first empty column is reported, so
// the order of the table below decides which message the user sees.
std::optional<RecusaProduto> confereProduto(const std::function<QString(const QString& coluna)>& texto)
{
    // The first text is the column name handed back to the caller, the second the caption shown in
    // the message. Captions hold accents and are therefore read as UTF-8 below, while the plain
    // ASCII column names can be read as Latin-1.
    const std::pair<const char*, const char*> ordem[] = {
        {"codigo_produto", "Código"},           {"descricao", "Descrição"},
        {"tabela_icm", "% Icms Interno"},       {"ncm", "Código NCM/SH"},
        {"tabela_sit_tributaria", "CST do ICMS"}, {"unidade_entrada", "Unid. Entrada"},
        {"unidade_saida", "Unid. Saída"},       {"multiplo_entrada", "Múltiplo Entrada"},
    };
    for (const auto& [campo, rotulo] : ordem) {
        const QString coluna = QString::fromLatin1(campo);
        // A value of blanks only counts as empty, but a "0" passes.
        if (!texto(coluna).trimmed().isEmpty())
            continue;
        const QString nome = QString::fromUtf8(rotulo);
        QString mensagem = QStringLiteral("O campo %1 é obrigatório").arg(nome);
        // A new database has no rate of its own: where the first one is registered.
        if (coluna == QLatin1String("tabela_icm"))
            mensagem += QStringLiteral(" (as alíquotas ficam em Arquivos > Tabelas > Tributário > Alíquota de ICMS Interna)");
        return RecusaProduto {mensagem, coluna, nome};
    }
    return std::nullopt;
}

// Compares the groups with "is not distinct from", since a plain "=" yields null when a group is
// null and would miss the duplicate. The same code under different groups is not a duplicate: "A1"
// in group 1 and "A1" in group 2 can coexist.
bool produtoJaCadastrado(Connection& conn, const QString& codigo, const QVariant& grupo1, const QVariant& grupo2,
                         const QVariant& grupo3)
{
    // A missing group arrives as a QVariant without a type; this turns it into a null integer, so
    // the parameter still has the type of the column it is compared with.
    const auto inteiro = [](const QVariant& v) { return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : v; };
    return !conn.selectValue(QStringLiteral("select 1 from produtos where codigo_produto = :codigo"
                                            " and codigo_grupo1 is not distinct from :g1 and codigo_grupo2 is not distinct from :g2"
                                            " and codigo_grupo3 is not distinct from :g3 limit 1"),
                             {{QStringLiteral("codigo"), codigo},
                              {QStringLiteral("g1"), inteiro(grupo1)},
                              {QStringLiteral("g2"), inteiro(grupo2)},
                              {QStringLiteral("g3"), inteiro(grupo3)}})
                .isNull();
}

namespace {

// Carries a refusal out of the transaction's lambda. It derives from std::runtime_error, so its
// catch must stand before the one for std::exception; otherwise the user would get an error built
// from "recusado" instead of the message in r.
struct Recusa : std::runtime_error {
    NovoProduto r;
    explicit Recusa(NovoProduto n) : std::runtime_error("recusado"), r(std::move(n)) {}
};

} // namespace

// Later sources override earlier ones: the defaults, then `demais`, then the texts of `p` that are
// not empty. Everything that needs no lock is checked first, so most refusals never open the
// transaction.
NovoProduto criaProduto(Connection& conn, const Produto& p, const QVariantMap& demais)
{
    QVariantMap valores = padroesProduto(conn);
    // the table's text columns and their widths, to refuse a name that is not a column
    const auto r = conn.exec(QStringLiteral("select column_name, coalesce(character_maximum_length, 0)"
                                            " from information_schema.columns"
                                            " where table_schema = current_schema() and table_name = 'produtos'"),
                             {}, platform::db::Repeat::IfSafe);
    // Column name to maximum length, with 0 for columns that have no character limit. It serves
    // twice: as the list of known columns and for the width check.
    QHash<QString, int> largura;
    for (int i = 0; i < r.rows(); ++i)
        largura.insert(r.text(i, 0), r.text(i, 1).toInt());
    // Names are lowered before the lookup, so "NCM" and "ncm" are the same column. This lookup
    // also protects the insert, where the keys are written into the SQL text and cannot be
    // parameters.
    for (auto it = demais.begin(); it != demais.end(); ++it) {
        const QString coluna = it.key().toLower();
        if (!largura.contains(coluna))
            return {QStringLiteral("Campo desconhecido: %1").arg(it.key()), 0, {}, QStringLiteral("produtos.") + coluna};
        // The id comes from the insert itself, so one given here is dropped without a refusal. An
        // empty string is not null: it does replace the default, and a required column then fails
        // the check below.
        if (coluna != QLatin1String("id_produto") && !it.value().isNull())
            valores.insert(coluna, it.value());
    }
    // Only the first company row decides; a null or any text other than "SIM" leaves numbering
    // off.
    const bool autonumera =
        conn.selectValue(QStringLiteral("select autonumera from empresa order by id_empresa limit 1")).toString().trimmed()
        == QLatin1String("SIM");
    // the register's editors take upper case
    const std::pair<const char*, QString> digitados[] = {{"codigo_produto", p.codigoProduto.trimmed().toUpper()},
                                                         {"descricao", p.descricao.trimmed().toUpper()},
                                                         {"ncm", p.ncm.trimmed()},
                                                         {"tabela_sit_tributaria", p.cst.trimmed()}};
    // An empty text is skipped rather than stored, so a value from `demais` for the same column
    // survives.
    for (const auto& [coluna, texto] : digitados)
        if (!texto.isEmpty())
            valores.insert(QString::fromLatin1(coluna), texto);
    // a code left empty is numbered at the save, so the check takes it as given
    const auto texto = [&](const QString& coluna) {
        // The "0" only satisfies the required check. It is never put in the map, so the code is
        // still missing when the transaction chooses a number.
        if (coluna == QLatin1String("codigo_produto") && autonumera && !valores.contains(coluna))
            return QStringLiteral("0");
        return valores.value(coluna).toString();
    };
    if (const auto recusa = confereProduto(texto)) {
        return {recusa->mensagem, 0, {}, QStringLiteral("produtos.") + recusa->campo};
    }
    const QHash<QString, QString> rotulos{{QStringLiteral("codigo_produto"), QStringLiteral("Código")},
                                          {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                                          {QStringLiteral("ncm"), QStringLiteral("Código NCM/SH")},
                                          {QStringLiteral("tabela_sit_tributaria"), QStringLiteral("CST do ICMS")}};
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        // A limit of 0 means no check. With a width of 20, a text of 20 characters passes and one
        // of 21 is refused here, with the column's caption, before the database would reject it.
        const int limite = largura.value(it.key());
        if (limite > 0 && it.value().toString().size() > limite)
            return {QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(rotulos.value(it.key(), it.key())).arg(limite), 0, {},
                    QStringLiteral("produtos.") + it.key()};
    }
    try {
        return shell::gravaEmTransacao(conn, [&] {
            QVariantMap linha = valores;
            if (autonumera) {
                // taken under the numbering lock: a code another workstation saved meanwhile is replaced
                const QString livre = proximoCodigoProduto(conn);
                // A code already used in any group is replaced here, which is stricter than
                // produtoJaCadastrado, where the groups count too. Without automatic numbering
                // this step is skipped and a taken code is refused instead.
                const QString pedido = linha.value(QStringLiteral("codigo_produto")).toString();
                if (pedido.isEmpty()
                    || !conn.selectValue(QStringLiteral("select 1 from produtos where codigo_produto = :c limit 1"),
                                         {{QStringLiteral("c"), pedido}})
                            .isNull()) {
                    linha.insert(QStringLiteral("codigo_produto"), livre);
                    // The short code follows the replaced code, cut to its first seven characters:
                    // "12345678" gives "1234567". When the requested code is kept, whatever the
                    // map holds for this column stays.
                    linha.insert(QStringLiteral("codigo_reduzido"), livre.left(7));
                }
            }
            const QString codigo = linha.value(QStringLiteral("codigo_produto")).toString();
            if (produtoJaCadastrado(conn, codigo, linha.value(QStringLiteral("codigo_grupo1")),
                                    linha.value(QStringLiteral("codigo_grupo2")), linha.value(QStringLiteral("codigo_grupo3"))))
                throw Recusa({QStringLiteral("Este produto já deu entrada"), 0, {}, QStringLiteral("produtos.codigo_produto")});
            QStringList colunas, nomes;
            Params params;
            // Columns, placeholders and parameters are filled in the same pass, so each name in
            // the insert has its value.
            for (auto it = linha.begin(); it != linha.end(); ++it) {
                colunas << it.key();
                nomes << u':' + it.key();
                params.add(it.key()).setValue(it.value());
            }
            // the keys are columns of the table, checked above
            const int id = conn.selectValue(QStringLiteral("insert into produtos (%1) values (%2) returning id_produto")
                                                .arg(colunas.join(u','), nomes.join(u',')),
                                            params)
                               .toInt();
            // Runs inside the transaction, so a failure here also takes back the inserted product.
            marcaParaSite(conn, id);
            return NovoProduto{QString(), id, codigo, QString()};
        });
    } catch (const Recusa& e) {
        return e.r;
    } catch (const std::exception& e) {
        // A failure of this kind names no column, so `campo` stays empty and the caller has only
        // the message to show.
        return {shell::mensagemErro(e), 0, {}, {}};
    }
}

// Leaves out codigo_marca and the price dates, which criaLinhaEstoque adds itself. A column added
// here must not be one of those, or the insert would name it twice.
QList<std::pair<QString, QVariant>> padroesLinhaEstoque(int idProduto, const QString& situTribEspecial, const QDate& hoje)
{
    QList<std::pair<QString, QVariant>> v{{QStringLiteral("codigo"), idProduto}};
    for (const char* c : {"estoque", "preco_varejo", "preco_atacado", "preco_custo", "preco_compra", "qtd_comprada",
                          "desconto_varejo", "desconto_atacado", "desconto_varejo_max", "desconto_atacado_max",
                          "desconto_site", "qtde_desconto", "est_minimo", "ponto_reposicao"})
        v.append({QString::fromLatin1(c), 0});
    v.append({QStringLiteral("tipo_produto"), QStringLiteral("NORMAL")});
    for (const char* c : {"comprar", "site", "ativo"})
        v.append({QString::fromLatin1(c), QStringLiteral("SIM")});
    v.append({QStringLiteral("origem"), QStringLiteral("0")});
    v.append({QStringLiteral("tributa_ipi"), QStringLiteral("NAO")});
    v.append({QStringLiteral("st_especial"), QStringLiteral("NAO")});
    v.append({QStringLiteral("situ_trib_especial"), situTribEspecial});
    v.append({QStringLiteral("data_cadastro"), hoje});
    return v;
}

// Checks the brand and the number bounds first, then opens the transaction for what depends on
// stored data. The row goes in with quantity 0, the correction brings in the count, and the
// barcode comes last because it belongs to the product and brand just written.
QString criaLinhaEstoque(Connection& conn, const LinhaEstoque& l)
{
    if (l.codigoMarca <= 0)
        return QStringLiteral("O campo Marca é obrigatório");
    const QList<std::pair<QString, Decimal>> precos{{QStringLiteral("preco_custo"), l.precoCusto},
                                                    {QStringLiteral("preco_varejo"), l.precoVarejo},
                                                    {QStringLiteral("preco_atacado"), l.precoAtacado},
                                                    {QStringLiteral("estoque"), l.estoque}};
    // The check is given every numeric column of the sheet, not just the four the caller supplies;
    // the others go in with a default Decimal.
    QList<std::pair<QString, Decimal>> valores;
    for (const QString& coluna : colunasNumericasFicha()) {
        Decimal v;
        for (const auto& [c, valor] : precos)
            if (c == coluna)
                v = valor;
        valores.append({coluna, v});
    }
    if (const auto recusa = confereValoresFicha(valores))
        return recusa->mensagem;
    try {
        // The return type is spelled out because "return {}" gives the compiler nothing to deduce
        // it from.
        return shell::gravaEmTransacao(conn, [&]() -> QString {
            // "for share" keeps other sessions from changing or deleting the product until this
            // transaction ends, so the tax situation read here still holds when the stock row is
            // written.
            const QString cst = conn.selectValue(QStringLiteral("select tabela_sit_tributaria from produtos where id_produto = :p for share"),
                                                 {{QStringLiteral("p"), l.idProduto}})
                                    .toString();
            FichaEstoque f;
            f.tipoProduto = QStringLiteral("NORMAL");
            f.ativo = QStringLiteral("SIM");
            const bool jaTem = !conn.selectValue(QStringLiteral("select 1 from estoque where codigo = :p and codigo_marca = :m"),
                                                 {{QStringLiteral("p"), l.idProduto}, {QStringLiteral("m"), l.codigoMarca}})
                                    .isNull();
            // A plain return is enough at this point, as nothing has been written yet.
            if (const auto recusa = verificaFichaEstoque(f, jaTem))
                return recusa->mensagem;
            QStringList colunas, nomes;
            Params p;
            // Each default is set first and then overwritten if the caller gave a price for that
            // column. With a retail price of 25.90 and a count of 12, the row is inserted with
            // preco_varejo 25.90 and estoque 0, and acertaEstoque then receives the 12.
            for (const auto& [coluna, valor] : padroesLinhaEstoque(l.idProduto, situTribEspecialPadrao(cst), l.agora.date())) {
                colunas << coluna;
                nomes << u':' + coluna;
                auto& param = p.add(coluna);
                param.setValue(valor);
                // the quantity starts at 0 and comes in as the correction below
                for (const auto& [c, preco] : precos)
                    if (c == coluna && c != QLatin1String("estoque"))
                        param.setAsDecimal(preco);
            }
            colunas << QStringLiteral("codigo_marca");
            nomes << QStringLiteral(":codigo_marca");
            p.add(QStringLiteral("codigo_marca")).setAsInteger(l.codigoMarca);
            // There is no earlier row to compare with, hence the nullopt. A date that comes back
            // empty is left out of the insert altogether, so the column keeps what the table gives
            // it.
            const auto datas = datasAtualizacao(std::nullopt, {l.precoCusto, l.precoVarejo, l.precoAtacado, Decimal(0)}, l.agora.date());
            for (const auto& [coluna, data] : {std::pair{"atualizadoc", datas.atualizadoc}, std::pair{"atualizadov", datas.atualizadov},
                                               std::pair{"atualizadoa", datas.atualizadoa}, std::pair{"atualizados", datas.atualizados}})
                if (data) {
                    colunas << QString::fromLatin1(coluna);
                    nomes << u':' + QString::fromLatin1(coluna);
                    p.add(QString::fromLatin1(coluna)).setValue(*data);
                }
            // this file's own column names
            conn.execSql(QStringLiteral("insert into estoque (%1) values (%2)").arg(colunas.join(u','), nomes.join(u',')), p);
            (void)acertaEstoque(conn, l.idProduto, l.codigoMarca, l.estoque, l.idUsuario, l.agora);
            // A code of blanks only counts as none. A duplicate is thrown, not returned, because
            // the stock row and its correction already exist in this transaction and must be
            // undone with it.
            if (!l.codigoBarras.trimmed().isEmpty()
                && adicionaCodigoBarras(conn, l.idProduto, l.codigoMarca, l.codigoBarras.trimmed()) == InclusaoCodigoBarras::JaExiste)
                throw Recusa({QStringLiteral("Código de barras informado já existe cadastrado"), 0, {}, QStringLiteral("codigo_barras")});
            return {};
        });
    } catch (const Recusa& e) {
        // Only the message leaves this function; the column name stored in the exception is not
        // passed on.
        return e.r.erro;
    } catch (const std::exception& e) {
        return shell::mensagemErro(e);
    }
}

} // namespace kiv::registers::produtos
