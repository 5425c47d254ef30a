#include "sales/pdv/CadastroRapidoPdv.h"

#include "platform/db/Transaction.h"
#include "registers/produtos/CodigosProduto.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/pdv/LeituraCodigo.h"

namespace kiv::sales::pdv {

using namespace caixa::detalhe;

ResultadoCadastroRapido gravaProdutoRapido(Connection& conn, const ProdutoRapido& p)
{
    ResultadoCadastroRapido r;
    const QString codigo = p.codigoBarras.trimmed();
    if (codigo.isEmpty()) {
        r.erro = QStringLiteral("Digite o código de barras");
        return r;
    }
    QString texto = p.preco.trimmed();
    texto.remove(QLatin1Char('.'));
    const auto preco = Decimal::tryParse(texto, QLatin1Char(','));
    if (!preco || preco->isNegative()) {
        r.erro = QStringLiteral("Valor inválido");
        return r;
    }
    const QString jaExiste = QStringLiteral("Código de barras informado já existe cadastrado");
    try {
        platform::db::Transaction t(conn);
        // The screen finds a number with or without leading zeros, so those forms are one code.
        const auto leitura = leCodigo(codigo);
        const bool numero = leitura.tipo != TipoCodigo::Invalido;
        const QString chave = numero ? codigo.rightJustified(kDigitosCodigo, QLatin1Char('0')) : codigo;
        executa(conn, QStringLiteral("select pg_advisory_xact_lock(hashtext('pdv.codigo_barras'), hashtext(:c))"),
                {{QStringLiteral("c"), chave}});
        const QString existe = numero
            ? QStringLiteral("select 1 from produtos_codigo_barras where codigo_barras ~ '^[0-9]+$'"
                             " and lpad(codigo_barras, 18, '0') = :c limit 1")
            : QStringLiteral("select 1 from produtos_codigo_barras where codigo_barras = :c limit 1");
        if (!conn.selectValue(existe, {{QStringLiteral("c"), chave}}).isNull()) {
            r.erro = jaExiste;
            return r;
        }
        r.codigoProduto = registers::produtos::proximoCodigoProduto(conn);
        const QString descricao = p.descricao.trimmed();
        r.idProduto = conn.selectValue(QStringLiteral("insert into produtos (codigo_produto, descricao, descricao_reduzida,"
                                                      " tabela_icm, tabela_sit_tributaria, tabela_red_base_calc, ncm)"
                                                      " values (:cod, :d, :dr, :icm, :cst, :red, :ncm) returning id_produto"),
                                       {{QStringLiteral("cod"), r.codigoProduto},
                                        {QStringLiteral("d"), descricao.left(150)},
                                        {QStringLiteral("dr"), descricao.left(20)},
                                        {QStringLiteral("icm"), iv(p.tabelaIcm)},
                                        {QStringLiteral("cst"), tv(p.tabelaSitTributaria.trimmed())},
                                        {QStringLiteral("red"), iv(p.tabelaRedBaseCalc)},
                                        {QStringLiteral("ncm"), tv(p.ncm.trimmed())}})
                          .toInt();
        // One "DIVERSOS" brand however many workstations register at once.
        executa(conn, QStringLiteral("select pg_advisory_xact_lock(hashtext('pdv.marca'), 0)"));
        int marca = conn.selectValue(QStringLiteral("select codigo from marca where btrim(marca) = 'DIVERSOS' order by codigo limit 1"))
                        .toInt();
        if (marca == 0)
            marca = conn.selectValue(QStringLiteral("insert into marca (marca, ativo) values ('DIVERSOS', 'SIM') returning codigo"))
                        .toInt();
        executa(conn,
                QStringLiteral("insert into estoque (codigo, codigo_marca, preco_varejo, preco_atacado, desconto_varejo,"
                               " desconto_atacado, ativo) values (:p, :m, :v, :v, 0, 0, 'SIM')"),
                {{QStringLiteral("p"), r.idProduto}, {QStringLiteral("m"), marca}, {QStringLiteral("v"), QVariant::fromValue(*preco)}});
        if (registers::produtos::adicionaCodigoBarras(conn, r.idProduto, marca, codigo)
            == registers::produtos::InclusaoCodigoBarras::JaExiste) {
            r = {};
            r.erro = jaExiste;
            return r;
        }
        t.commit();
    } catch (const std::exception& e) {
        r = {};
        r.erro = mensagemDe(e);
    }
    return r;
}

} // namespace kiv::sales::pdv
