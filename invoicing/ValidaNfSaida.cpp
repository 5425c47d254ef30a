/*
 * Checks the registration data behind an outgoing invoice and collects the failures as lines of
 * text. One pass goes from the stored invoice to the issuing company, then to the partner
 * (customer or supplier) and last to the items with their tax data. A failed check does not stop
 * the pass, so the user sees the problems together. The result pairs a flag with the lines, and an
 * optional callback receives the joined text at the end. The database is only read here.
 */
#include "invoicing/ValidaNfSaida.h"

#include "fiscal/base/TZUDaValidador.h"
#include "invoicing/Linhas.h"
#include "platform/db/Connection.h"

namespace kiv::invoicing {

using platform::db::Params;

// With two failures "a" and "b" the text is "a", CR LF, "b", CR LF; with no failures it is empty.
QString ValidacaoNf::mensagem() const
{
    QString m;
    for (const QString& l : linhas)
        m += l + QStringLiteral("\r\n");
    return m;
}

namespace {

// The fiscal validators used here answer with a text, and an empty one means the value was
// accepted, hence the isEmpty() tests throughout.
bool cepValido(const QString& cep)
{
    return fiscal::ValidarDocumento(fiscal::TZUDaValTipoDocto::docCEP, cep).isEmpty();
}

} // namespace

// Picks the invoice by order or warranty number and model, then runs the checks in a fixed order,
// which is also the order of the lines in the answer. The arguments choose the branches: `tipo`
// sets the model and whether a partner is mandatory, and `tipoFaturamento` tells a customer's
// order from a supplier's warranty. The item query depends on the invoice row found first.
ValidacaoNf valida_nf_saida(platform::db::Connection& conn, int numero, const QString& tipo, const QString& tipoFaturamento,
                            const QStringList& chavesDevolucao,
                            const std::function<void(const QString&, const QString&)>& alerta)
{
    ValidacaoNf v;
    // The single place that records a failure: it adds the line and clears `ok` together, so `ok`
    // is false exactly when `linhas` has entries. New checks should go through it to keep the two
    // in step.
    const auto falha = [&v](const QString& linha) {
        v.linhas << linha;
        v.ok = false;
    };
    // Anything other than "CLIENTE" is handled as a supplier's document, looked up by
    // num_pedido_devolucao instead of num_pedido.
    const bool cliente = tipoFaturamento == QLatin1String("CLIENTE");
    const bool nfe = tipo == QLatin1String("NFE");
    // The same number can have invoices of both models, so the model is part of the lookup: "NFE"
    // searches for 55, any other kind for 65.
    const Params pn {{QStringLiteral("n"), numero}, {QStringLiteral("modelo"), nfe ? QStringLiteral("55") : QStringLiteral("65")}};
    // Of several attempts for one order, the newest of the document's model is the one to issue.
    const Linha nota = primeira(conn,
                                cliente ? QStringLiteral("select * from nf_saida where num_pedido = :n and modelo = :modelo"
                                                         " order by id_nf_saida desc limit 1")
                                        : QStringLiteral("select * from nf_saida where num_pedido_devolucao = :n and modelo = :modelo"
                                                         " order by id_nf_saida desc limit 1"),
                                pn);

    // An invoice declared as having no transport must not name a carrier; an id of 1 or more
    // counts as one, so zero passes.
    if (nota.txt(QStringLiteral("modfrete")) == QStringLiteral("Sem ocorrência de transporte")
        && nota.inteiro(QStringLiteral("id_transportadora")) >= 1)
        falha(QStringLiteral("Nota sem ocorrência de frete não pode ter transportadora."));

    // The issuing company is checked for both models and for customers and suppliers alike.
    const Linha e = primeira(conn, QStringLiteral("select * from empresa limit 1"));
    // Despite its name this lambda reads through Linha::txt, while `tam`, used for the partner
    // below, measures Linha::bruto. Keep them apart when moving a check from one group to the
    // other.
    const auto bruto = [](const Linha& l, const char* c) { return l.txt(QString::fromLatin1(c)); };
    // The minimum lengths are inclusive: an address of 5 characters passes and one of 4 fails.
    if (bruto(e, "endereco").size() < 5)
        falha(QStringLiteral("Endereço da empresa inválido."));
    if (bruto(e, "cidade").size() < 3)
        falha(QStringLiteral("Cidade da empresa inválida."));
    if (bruto(e, "bairro").size() < 2)
        falha(QStringLiteral("Bairro da empresa inválido: informe ao menos 2 letras."));
    // Only the length is tested, so the company's CEP has to be stored without its hyphen:
    // "01001000" has 8 characters and passes, "01001-000" has 9 and fails.
    if (bruto(e, "cep").size() != 8)
        falha(QStringLiteral("CEP da empresa inválido."));
    if (bruto(e, "uf").size() != 2)
        falha(QStringLiteral("UF da empresa inválido."));
    const QString ie = bruto(e, "inscest");
    // The exact text "NAO CONTRIBUINTE" stands for a company without a state registration and
    // skips the validator. Any other value is validated together with the state, because the rules
    // for the number differ by UF.
    if (ie != QLatin1String("NAO CONTRIBUINTE") && !fiscal::ValidarIE(ie, bruto(e, "uf")).isEmpty())
        falha(QStringLiteral("IE da empresa inválida."));
    // The CNPJ takes precedence and the CPF is used only when the CNPJ is empty. The validator on
    // the next line is chosen by the same test, so the two conditions must change together.
    const QString doc = !bruto(e, "cnpj").isEmpty() ? bruto(e, "cnpj") : bruto(e, "cpf");
    if (!(bruto(e, "cnpj").isEmpty() ? fiscal::ValidarCPF(doc) : fiscal::ValidarCNPJ(doc)).isEmpty())
        falha(QStringLiteral("Campo CPF/ CNPJ da empresa inválido"));
    if (bruto(e, "id_uf_ibge").isEmpty())
        falha(QStringLiteral("Código da UF no IBGE da empresa inválido."));
    if (bruto(e, "id_municipio_ibge").isEmpty())
        falha(QStringLiteral("Código do município no IBGE da empresa inválido."));
    // The separate test for empty is needed because QString::contains answers true for an empty
    // text, which would let a missing regime through.
    if (bruto(e, "regime_icms").isEmpty() || !QStringLiteral("1234").contains(bruto(e, "regime_icms")))
        falha(QStringLiteral("Regime do ICMS da empresa inválido."));

    // Lengths of the partner's fields count the text as stored.
    const auto tam = [](const Linha& l, const char* c) { return int(l.bruto(QString::fromLatin1(c)).size()); };
    // For a kind other than "NFE" the partner is optional and `tipoFaturamento` plays no part in
    // this section. An invoice without a CPF/CNPJ skips these checks.
    if (!nfe) {
        const QString cpfcnpj = nota.txt(QStringLiteral("cpfcnpj"));
        if (!cpfcnpj.isEmpty()) {
            // The document may be stored in either column, so both are searched; with several
            // matches the lowest id_cliente is used.
            const auto c = talvez(conn, QStringLiteral("select * from clientes where cpf = :d or cgc = :d order by id_cliente limit 1"),
                                  Params {{QStringLiteral("d"), cpfcnpj}});
            // A document that belongs to no registered customer is accepted, since there is no
            // record to check.
            if (c) {
                if (tam(*c, "nome") < 5)
                    falha(QStringLiteral("Nome do cliente inválido."));
                if (tam(*c, "endereco") < 5)
                    falha(QStringLiteral("Endereço do cliente inválido."));
                if (tam(*c, "bairro") < 2)
                    falha(QStringLiteral("Bairro do cliente inválido: informe ao menos 2 letras no cadastro do cliente."));
                if (tam(*c, "cidade") < 3)
                    falha(QStringLiteral("Cidade do cliente inválido."));
                if (!cepValido(c->txt(QStringLiteral("cep"))))
                    falha(QStringLiteral("CEP do cliente inválida."));
                if (c->txt(QStringLiteral("codigo_municipio_ibge")).isEmpty())
                    falha(QStringLiteral("Código do município no IBGE do cliente inválido."));
            }
        }
    } else if (!cliente) {
        // In this branch `numero` is the warranty's id, and the supplier is reached through it.
        // The warranty's own `tipo` is fetched too, for the test on returned goods below.
        const Linha f = primeira(conn, QStringLiteral("select f.*, g.tipo from fornecedores f join garantias g on g.id_fornecedor = f.codigo"
                                                      " where g.id_garantia = :n"),
                                 Params {{QStringLiteral("n"), numero}});
        if (tam(f, "razao_social") < 5)
            falha(QStringLiteral("Nome do fornecedor inválido."));
        if (tam(f, "endereco") < 5)
            falha(QStringLiteral("Endereço do fornecedor inválido."));
        if (tam(f, "bairro") < 2)
            falha(QStringLiteral("Bairro do fornecedor inválido: informe ao menos 2 letras no cadastro do fornecedor."));
        if (tam(f, "cidade") < 3)
            falha(QStringLiteral("Cidade do fornecedor inválido."));
        if (!cepValido(f.txt(QStringLiteral("cep"))))
            falha(QStringLiteral("CEP do fornecedor inválida."));
        if (!fiscal::ValidarCNPJ(f.txt(QStringLiteral("cgc"))).isEmpty())
            falha(QStringLiteral("Campo CNPJ do fornecedor inválido"));
        if (f.txt(QStringLiteral("codigo_municipio_ibge")).isEmpty())
            falha(QStringLiteral("Código do município no IBGE do fornecedor inválido."));
        // A warranty of type "DEVOLUÇÃO" returns purchased goods, so at least one key of the
        // purchase invoice must have been given. Other warranty types pass without keys.
        if (f.txt(QStringLiteral("tipo")) == QStringLiteral("DEVOLUÇÃO") && chavesDevolucao.isEmpty())
            falha(QStringLiteral("Devolução sem informação da chave da nota de compra."));
    } else {
        // In this branch `numero` is the order number, and the customer comes from the order
        // rather than from the invoice row.
        const Linha c = primeira(conn, QStringLiteral("select c.* from clientes c join pedidos p on p.codigo_cliente = c.id_cliente"
                                                      " where p.num_pedido = :n"),
                                 Params {{QStringLiteral("n"), numero}});
        if (tam(c, "nome") < 5)
            falha(QStringLiteral("Nome do cliente inválido."));
        if (tam(c, "endereco") < 5)
            falha(QStringLiteral("Endereço do cliente inválido."));
        if (tam(c, "bairro") < 2)
            falha(QStringLiteral("Bairro do cliente inválido: informe ao menos 2 letras no cadastro do cliente."));
        if (tam(c, "cidade") < 3)
            falha(QStringLiteral("Cidade do cliente inválido."));
        if (!cepValido(c.txt(QStringLiteral("cep"))))
            falha(QStringLiteral("CEP do cliente inválida."));
        // The customer type decides both the column and the validator: "JURIDICA" reads cgc as a
        // CNPJ, any other type reads cpf as a CPF.
        const bool juridica = c.txt(QStringLiteral("tipo_cliente")) == QLatin1String("JURIDICA");
        if (!(juridica ? fiscal::ValidarCNPJ(c.txt(QStringLiteral("cgc"))) : fiscal::ValidarCPF(c.txt(QStringLiteral("cpf")))).isEmpty())
            falha(QStringLiteral("Campo CPF/ CNPJ do cliente inválido"));
        if (c.txt(QStringLiteral("codigo_municipio_ibge")).isEmpty())
            falha(QStringLiteral("Código do município no IBGE do cliente inválido."));
        // These three settings are tested only for being filled in; their values are not judged
        // here.
        if (c.txt(QStringLiteral("subs_tributario")).isEmpty())
            falha(QStringLiteral("Campo substituto tributátio do cliente inválido."));
        if (c.txt(QStringLiteral("dest_desc_nfe")).isEmpty())
            falha(QStringLiteral("Campo destaca desconto do cliente inválido."));
        if (c.txt(QStringLiteral("optante_simples")).isEmpty())
            falha(QStringLiteral("Campo optante do simples do cliente inválido."));
    }

    // The left joins keep an item whose product, stock row or fiscal classification is missing.
    // Its columns then come back empty and the checks below report it; with inner joins the item
    // would drop out of the list unnoticed. Stock is matched by product and brand.
    const auto itens = linhas(conn,
                              QStringLiteral("select p.gera_nf, p.tabela_icm, cf.classificacao, cf.cest as cest2,"
                                             " p.tabela_sit_tributaria, p.unidade_saida, cf.saida_cst_ipi, cf.saida_cst_pis,"
                                             " cf.saida_cst_cofins, es.origem, p.descricao, p.codigo_produto"
                                             " from nf_saida_itens i"
                                             " left join produtos p on p.id_produto = i.id_produto"
                                             " left join estoque es on es.codigo = i.id_produto and es.codigo_marca = i.id_marca"
                                             " left join classificacao_fiscal cf on cf.classificacao = p.ncm"
                                             " where i.id_nf_saida = :id order by i.id_nf_saida_itens"),
                              Params {{QStringLiteral("id"), nota.inteiro(QStringLiteral("id_nf_saida"))}});
    if (itens.isEmpty())
        falha(QStringLiteral("Essa nota precisa ter pelo menos 1 item, verifique se os itens ")
              + QStringLiteral("não estão devolvidos ou se no cadastro de produto os itens não ")
              + QStringLiteral("estão marcados para não aparecer na nota."));
    // For a company under "SIMPLES" the IPI, PIS and COFINS codes of the items are not checked;
    // the other item checks still apply.
    const bool simples = bruto(e, "regime_fed") == QLatin1String("SIMPLES");
    static const QString kCstIpi = QStringLiteral("50 51 52 53 54 55 99");
    static const QString kCstPisCofins = QStringLiteral("01 02 03 04 05 06 07 08 09 49 99");
    // An empty code has to be refused first, because every text contains the empty one. The lists
    // separate codes by blanks so that neighbouring digits do not form a code: "50" is not found
    // in "05 06".
    const auto ocorre = [](const QString& codigo, const QString& lista) { return !codigo.isEmpty() && lista.contains(codigo); };
    for (const Linha& i : itens) {
        const QString produto = i.txt(QStringLiteral("descricao")) + i.txt(QStringLiteral("codigo_produto"));
        const QString cst = i.txt(QStringLiteral("tabela_sit_tributaria"));
        // gera_nf comes from the product row, so it is also empty when the item's product does not
        // exist, which is why the message speaks of the product code.
        if (i.txt(QStringLiteral("gera_nf")).isEmpty())
            falha(QStringLiteral("Código do produto inválido do produto") + produto);
        if (i.txt(QStringLiteral("tabela_icm")).isEmpty())
            falha(QStringLiteral("Aliquota do ICMS inválida no produto") + produto);
        // The value read is the one from classificacao_fiscal, not the product's ncm, so an NCM
        // filled in on the product but absent from that table fails too.
        if (i.txt(QStringLiteral("classificacao")).isEmpty())
            falha(QStringLiteral("NCM do produto inválido do produto") + produto);
        // The CEST is demanded only for the tax situations 60 and 500; for other codes it may stay
        // empty.
        if (i.txt(QStringLiteral("cest2")).isEmpty() && (cst == QLatin1String("60") || cst == QLatin1String("500")))
            falha(QStringLiteral("CEST do produto ") + produto + QStringLiteral(" inválido."));
        if (i.txt(QStringLiteral("unidade_saida")).isEmpty())
            falha(QStringLiteral("Unidade do produto inválido.") + produto);
        // The accepted codes differ by tax: 50 passes for IPI but fails for PIS and COFINS, while
        // 49 does the opposite.
        if (!simples && !ocorre(i.txt(QStringLiteral("saida_cst_ipi")), kCstIpi))
            falha(QStringLiteral("CST do ipi na saida inválido") + produto);
        if (!simples && !ocorre(i.txt(QStringLiteral("saida_cst_pis")), kCstPisCofins))
            falha(QStringLiteral("CST do pis na saida inválido") + produto);
        if (!simples && !ocorre(i.txt(QStringLiteral("saida_cst_cofins")), kCstPisCofins))
            falha(QStringLiteral("CST do cofins na saida inválido") + produto);
        if (i.txt(QStringLiteral("origem")).isEmpty())
            falha(QStringLiteral("Origem do produto inválida.") + i.txt(QStringLiteral("descricao")));
        if (cst.isEmpty())
            falha(QStringLiteral("CST do produto inválida") + produto);
    }
    // Called once, after the last check, with the lines joined. An empty std::function converts to
    // false, so a caller that passes none just reads the returned value.
    if (!v.ok && alerta)
        alerta(QStringLiteral("Alerta"), v.mensagem());
    return v;
}

} // namespace kiv::invoicing
