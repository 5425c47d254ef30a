/*
 * Checks and spends vouchers used as payment, prints a single voucher and lists vouchers by
 * filter. confereResgate only reads: it hands back the voucher or a message, and reserves nothing.
 * utilizaVale does the spending later in one conditional update, so its result, not the earlier
 * check, decides whether the voucher was taken. For the list, sqlRelatorioVales writes the
 * placeholders and montaRelatorioVales binds them, and the two must test the same filter fields.
 */
#include "finance/liquidacao/ValesFinanceiro.h"

#include "finance/liquidacao/Banco_p.h"
#include "fiscal/base/lookups/TZUDaExtenso.h"
#include "platform/report/TemplateLocator.h"

namespace kiv::finance::liquidacao {

using namespace detalhe;
using platform::report::Report;
using platform::report::TemplateLocator;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

// Fills a text only if the template has it, so a layout without that object still prints.
void texto(Report& r, const QString& objeto, const QString& valor)
{
    if (r.hasObject(objeto))
        r.setText(objeto, valor);
}

} // namespace

// Refusals are tested in order and the first one ends the check with its message in `erro`. On
// success `erro` is left unset and `vale` is filled; on a refusal `vale` is not touched.
ConsultaResgate confereResgate(Connection& conn, const QString& numero, const QString& codigo)
{
    ConsultaResgate r;
    if (numero.trimmed().isEmpty()) {
        r.erro = s("Digite o número do vale");
        return r;
    }
    if (codigo.trimmed().isEmpty()) {
        r.erro = s("Digite o código de segurança");
        return r;
    }
    // A number that is no integer, such as "12a", or one too large for an int skips the query and
    // ends as "Vale não encontrado". A wrong security code gets the same message, so the user is
    // not told which of the two failed.
    bool ok = false;
    const int num = numero.trimmed().toInt(&ok);
    // A withdrawn voucher is no voucher to pay with, as at the cash desk.
    const auto l = ok ? linhas(conn,
                               s("select num_vale, codigo_seguranca, valor, num_pedido_utilizado, data_utilizado, deletado"
                                 " from vale where num_vale = :num_vale and codigo_seguranca = :codigo_seguranca"
                                 " and coalesce(deletado, '') <> 'SIM'"),
                               {{s("num_vale"), num}, {s("codigo_seguranca"), codigo.trimmed()}})
                      : QList<Linha>();
    if (l.isEmpty()) {
        r.erro = s("Vale não encontrado");
        return r;
    }
    // The date test below compares text, so it relies on an unset date arriving from linhas as an
    // empty string.
    const Linha& v = l.first();
    // Spent is spent whichever path spent it: an order (cash desk) or a date of use (settlement).
    if (intOfText(v.value(s("num_pedido_utilizado"))) > 0 || !v.value(s("data_utilizado")).isEmpty()) {
        r.erro = s("Esse vale já foi utilizado");
        return r;
    }
    r.vale.numVale = num;
    r.vale.codigoSeguranca = v.value(s("codigo_seguranca")).trimmed();
    r.vale.valor = decimalOfText(v.value(s("valor")));
    return r;
}

// True only when exactly one row changed. False means that number and code matched no voucher or
// that the kValeAberto condition ruled it out; the caller must then not count the voucher as paid.
// Having the condition inside the update leaves no gap between testing and spending.
bool utilizaVale(Connection& conn, int numVale, const QString& codigo, const QString& obs, const QDate& data,
                 int numPedido)
{
    // The note is appended without a separator, so `obs` must bring its own. The result is cut at
    // 255 characters: 250 stored plus 20 new keeps only the first 5 of the new ones.
    const QString sql = s("update vale set obs = left(coalesce(obs, '') || :obs, 255), data_utilizado = :data,"
                          " num_pedido_utilizado = coalesce(:pedido, num_pedido_utilizado)"
                          " where num_vale = :num_vale and codigo_seguranca = :codigo_seguranca and ")
        + QString::fromLatin1(kValeAberto);
    // With numPedido 0 a null typed as integer is bound, and coalesce then keeps the order number
    // already stored.
    return executa(conn, sql,
                   {{s("obs"), obs},
                    {s("data"), data},
                    {s("pedido"), numPedido > 0 ? QVariant(numPedido) : QVariant(QMetaType(QMetaType::Int))},
                    {s("num_vale"), numVale},
                    {s("codigo_seguranca"), codigo.trimmed()}})
        == 1;
}

// A voucher stored without a sequence accepts whatever `sequencia` is passed: for 2,
// coalesce(null, 2) = 2 holds, while a stored 1 is left out. The reason and the cash modality come
// from subqueries with limit 1, because joining them directly would repeat the voucher once per
// returned item or cash entry.
RelatorioMontado montaVale(Connection& conn, const QString& pastaPrograma, int numVale, int sequencia,
                           const QDateTime& agora)
{
    const TemplateLocator locator(pastaPrograma);
    RelatorioMontado m {nullptr, nullptr, Report::fromFile(locator.chooseByName(s("atendimento"), s("vale")))};
    const platform::db::Params p {{s("num_vale"), numVale}, {s("sequencia"), sequencia}};
    m.dados = fonte(conn,
                    s("select v.*, pd.*, p.*, c.*, u.idusuario, u.nome as nome_usuario, mp.descricao as modalidade_pedido,"
                      " ve.nome as nome_vendedor,"
                      " (select md.descricao from itens_pedido_devolucao as ipd"
                      "   left join motivodevolucao as md on md.codigo = ipd.motivo_devolucao"
                      "   where ipd.num_pedido = v.num_pedido_devolucao and ipd.sequencia = v.sequencia"
                      "   order by ipd.id_itens_pedido_devolucao limit 1) as motivo,"
                      " (select mc.descricao from caixa as cx"
                      "   join caixa_modalidades as cm on cm.id_caixa = cx.id_caixa"
                      "   join modalidadepag as mc on mc.codigo = cm.id_modalidade_pagamento"
                      "   where cx.num_pedido = v.num_pedido_devolucao"
                      "   order by cx.id_caixa, cm.id_caixa_modalidades limit 1) as modalidade_caixa"
                      " from vale as v"
                      " left join pedido_devolucao as pd on pd.num_pedido = v.num_pedido_devolucao and pd.sequencia = v.sequencia"
                      " left join pedidos as p on p.num_pedido = v.num_pedido_devolucao"
                      " left join clientes as c on c.id_cliente = p.codigo_cliente"
                      " left join usuarios as u on u.idusuario = pd.usuario"
                      " left join vendedores as ve on ve.codigo = p.codigo_vendedor"
                      " left join modalidadepag as mp on mp.codigo = p.codigo_modalidade"
                      " where v.num_vale = :num_vale and coalesce(v.sequencia, :sequencia) = :sequencia"),
                    p);
    // The inner join on the returned items means that a voucher with no matching return gives no
    // item rows, while the main source above still has its voucher row.
    m.itens = fonte(conn,
                    s("select pr.descricao, pr.codigo_produto, un.abreviatura as unidade, ipd.qtd_devolvida"
                      " from vale as v"
                      " join itens_pedido_devolucao as ipd on ipd.num_pedido = v.num_pedido_devolucao"
                      "  and ipd.sequencia = v.sequencia"
                      " left join produtos as pr on pr.id_produto = ipd.id_produto"
                      " left join unidadeprod as un on un.codigo = pr.unidade_saida"
                      " where v.num_vale = :num_vale and coalesce(v.sequencia, :sequencia) = :sequencia"
                      " order by ipd.id_itens_pedido_devolucao"),
                    p);
    m.report.setDataSource(s("frxDBRel_Tabelas"), m.dados.get());
    m.report.setDataSource(s("frxDBRel_Tabelas2"), m.itens.get());
    const auto tipo = conn.selectValue(s("select tipo from vale where num_vale = :n"), {{s("n"), numVale}}).toString().trimmed();
    const auto valor = decimalOfText(conn.selectValue(s("select valor from vale where num_vale = :n"), {{s("n"), numVale}}).toString());
    // Any type other than exactly "CONTRA VALE", an empty one included, prints as a plain voucher:
    // number 123 gives "VALE N°: 123".
    texto(m.report, s("memo14"),
          (tipo == QLatin1String("CONTRA VALE") ? s("CONTRA VALE N°: ") : s("VALE N°: ")) + QString::number(numVale));
    // Texto() takes no arguments and works from what was set, so the currency names and the value
    // must be in place before it is called.
    fiscal::TZUDaExtenso extenso;
    extenso.setStrMoeda(s("Real"));
    extenso.setStrMoedas(s("Reais"));
    extenso.setStrCentavo(s("Centavo"));
    extenso.setStrCentavos(s("Centavos"));
    extenso.setValor(valor);
    texto(m.report, s("memo18"), QLatin1Char('(') + extenso.Texto() + QLatin1Char(')'));
    // Date and time come from the caller's `agora`, not from the database server.
    texto(m.report, s("memo49"), agora.date().toString(s("dd/MM/yyyy")));
    texto(m.report, s("memo51"), agora.time().toString(s("HH:mm")));
    return m;
}

// Each active filter adds its own condition, so the text holds placeholders only for filters in
// use. With idCliente 7 and nothing else set, :id_cliente is the sole placeholder. Withdrawn
// vouchers are always left out; a null, empty or 'NAO' mark counts as not withdrawn.
QString sqlRelatorioVales(const FiltroVales& f)
{
    QString sql = s("select v.*, c.nome as cliente, ve.nome as vendedor, mr.descricao as modalidade"
                    " from vale as v"
                    " left join pedidos as p on p.num_pedido = v.num_pedido_devolucao"
                    " left join pedido_devolucao as pd on pd.num_pedido = v.num_pedido_devolucao and pd.sequencia = v.sequencia"
                    " left join modalidade_reembolco as mr on mr.codigo = pd.modalidade_reembolso"
                    " left join clientes as c on c.id_cliente = p.codigo_cliente"
                    " left join vendedores as ve on ve.codigo = p.codigo_vendedor"
                    " where (v.deletado is null or v.deletado = '' or v.deletado = 'NAO')");
    // Any other situation adds no condition and lists spent and unspent vouchers together.
    if (f.situacao == SituacaoVale::Utilizados)
        sql += s(" and v.data_utilizado is not null");
    else if (f.situacao == SituacaoVale::NaoUtilizados)
        sql += s(" and v.data_utilizado is null");
    if (f.porEmissao)
        sql += s(" and v.data between :emissao_de and :emissao_ate");
    if (f.porUtilizacao)
        sql += s(" and v.data_utilizado between :utilizacao_de and :utilizacao_ate");
    // Customer and seller belong to the returned order, not to the voucher, so either filter also
    // drops vouchers that have no such order.
    if (f.idCliente > 0)
        sql += s(" and p.codigo_cliente = :id_cliente");
    if (f.idVendedor > 0)
        sql += s(" and p.codigo_vendedor = :id_vendedor");
    if (f.numVale > 0)
        sql += s(" and v.num_vale = :num_vale");
    sql += f.idCliente > 0 ? s(" order by c.nome, v.num_vale") : s(" order by v.num_vale");
    return sql;
}

// The conditions here mirror those of sqlRelatorioVales one by one. A filter added there needs its
// value bound here under the same name and the same test, or the query and its parameters no
// longer agree.
RelatorioMontado montaRelatorioVales(Connection& conn, const QString& pastaPrograma, const FiltroVales& f)
{
    platform::db::Params p;
    if (f.porEmissao) {
        p.add(s("emissao_de")) = f.emissaoDe;
        p.add(s("emissao_ate")) = f.emissaoAte;
    }
    if (f.porUtilizacao) {
        p.add(s("utilizacao_de")) = f.utilizacaoDe;
        p.add(s("utilizacao_ate")) = f.utilizacaoAte;
    }
    if (f.idCliente > 0)
        p.add(s("id_cliente")) = f.idCliente;
    if (f.idVendedor > 0)
        p.add(s("id_vendedor")) = f.idVendedor;
    if (f.numVale > 0)
        p.add(s("num_vale")) = f.numVale;
    const TemplateLocator locator(pastaPrograma);
    // The list has a single source, so the items slot stays null and only one data source is
    // attached.
    RelatorioMontado m {fonte(conn, sqlRelatorioVales(f), p), nullptr,
                        Report::fromFile(locator.chooseByName(s("financeiro"), s("frxVales")))};
    m.report.setDataSource(s("frxDBDataset1"), m.dados.get());
    texto(m.report, s("memo5"), conn.selectValue(s("select fantasia from empresa limit 1")).toString().trimmed());
    return m;
}

} // namespace kiv::finance::liquidacao
