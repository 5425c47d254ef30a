/*
 * Takes an incoming invoice back one status or deletes it, undoing what its earlier steps had
 * written. Both entry points follow the same path: the row is read without a lock, permite judges
 * its status, the user confirms, and executa runs the step in one transaction that reads the row
 * again under its lock. That second reading decides, because the first may be out of date by the
 * time the user answers. Paid titles stop both operations. Stock is corrected by voltaEstoque,
 * which runs only for an invoice leaving kLiberada.
 */
#include "purchasing/RecuperaNfEntrada.h"

#include "finance/receber/TitulosPagar.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "purchasing/StatusNfEntrada.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "shell/Gravacao.h"

namespace kiv::purchasing {

using platform::db::Params;

namespace {

// A title counts as paid on any one of three signs: a payment date, a settlement date or a paid
// value other than 0, so a partial payment is enough. A null valor_pago is taken as 0, and an
// invoice without titles gives false.
bool temTitulosPagos(platform::db::Connection& c, int id)
{
    return !carrega(c,
                    QStringLiteral("select 1 from contas_pagar where id_nf_entrada = :id"
                                   " and (data_pagamento is not null or data_liquidacao is not null"
                                   " or coalesce(valor_pago, 0) <> 0) limit 1"),
                    Params{{QStringLiteral("id"), id}})
                .isEmpty();
}

// The whole row, read without a lock: enough to put the question to the user, but a write must
// rely on the reading under travaDocumento. An id without a row gives nullopt.
std::optional<Registro> nota(platform::db::Connection& c, int id)
{
    const auto r = carrega(c, QStringLiteral("select * from nf_entrada where id_nf_entrada = :id"),
                           Params{{QStringLiteral("id"), id}});
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

// Works in two parts: the ledger rows are removed and their quantities taken back from the stock,
// then each product and brand of the items gets its last-purchase columns from another invoice. It
// needs the caller's transaction, since a stop halfway would leave ledger and stock in
// disagreement.
void voltaEstoque(platform::db::Connection& c, int id)
{
    // Exactly what the posting added: its own ledger rows, each taken back in its own direction.
    const auto movimentos = registers::produtos::apagaMovimentosNfEntrada(c, id);
    // The stock rows in the one order every road takes them, before the first is changed.
    QList<registers::produtos::ChaveEstoque> chaves;
    for (const auto& m : movimentos)
        chaves.append({m.idProduto, m.codigoMarca});
    registers::produtos::travaEstoques(c, chaves);
    for (const auto& m : movimentos) {
        // The kept variation is signed, so its negative undoes it: a posting of 10 puts -10 on the
        // stock here, and one of -3 puts 3.
        if (m.variacao) {
            registers::produtos::somaEstoque(c, m.idProduto, m.codigoMarca, Decimal() - *m.variacao);
            continue;
        }
        // A row written before the ledger kept what it moved: by its operation's direction.
        const QString cfop = m.codigoMovimento.trimmed();
        const auto tipo = carrega(c, QStringLiteral("select estoque from movimentoestoque where codigo = :codigo"),
                                  Params{{QStringLiteral("codigo"), cfop}});
        // An operation that is not registered, or whose estoque is not "SIM", is taken as having
        // moved no stock, so there is nothing to give back.
        if (tipo.isEmpty() || tipo.first().texto(QStringLiteral("estoque")).trimmed() != QLatin1String("SIM"))
            continue;
        // The first digit of the code gives the direction: 1102 gives 1, an entry, so the quantity
        // is subtracted; 5102 gives 5, above 4, so it is added back. A code that does not start
        // with a digit counts as 0 and is handled as an entry.
        const int primeiro = cfop.isEmpty() || !cfop.at(0).isDigit() ? 0 : cfop.at(0).digitValue();
        const Decimal qtde = m.qtde;
        registers::produtos::somaEstoque(c, m.idProduto, m.codigoMarca, primeiro > 4 ? qtde : -qtde);
    }

    // Distinct, so a product and brand repeated in the invoice is worked out once. Items not
    // linked to a product have no stock row to correct.
    const auto itens = carrega(c,
                               QStringLiteral("select distinct id_produto, id_marca from nf_entrada_itens"
                                              " where id_nf_entrada = :id and id_produto is not null"
                                              " order by id_produto, id_marca"),
                               Params{{QStringLiteral("id"), id}});
    for (const Registro& i : itens) {
        const Params chave{{QStringLiteral("produto"), i.inteiro(QStringLiteral("id_produto"))},
                           {QStringLiteral("marca"), i.inteiro(QStringLiteral("id_marca"))},
                           {QStringLiteral("idnf"), id}};
        // The invoice being undone is still in the tables, hence its exclusion by id. The newest
        // emission date wins, undated invoices come last, and the higher id settles a tie.
        const auto ultima = carrega(c,
                                    QStringLiteral("select nft.qtde_real, nft.valor_real, nf.data_emissao, nf.id_fornecedor"
                                                   " from nf_entrada_itens as nft"
                                                   " left join nf_entrada as nf on nft.id_nf_entrada = nf.id_nf_entrada"
                                                   " where nft.id_produto = :produto and nft.id_marca = :marca"
                                                   " and nft.id_nf_entrada <> :idnf"
                                                   " order by nf.data_emissao desc nulls last, nf.id_nf_entrada desc limit 1"),
                                    chave);
        Params p{{QStringLiteral("codigo"), i.inteiro(QStringLiteral("id_produto"))},
                 {QStringLiteral("marca"), i.inteiro(QStringLiteral("id_marca"))}};
        // With no other invoice for this product and brand, the purchase columns are emptied
        // instead of still describing the invoice being undone.
        if (ultima.isEmpty()) {
            c.execSql(QStringLiteral("update estoque set data_ultima_compra = null, codigo_fornec_ult_compra = null,"
                                     " qtd_comprada = 0, preco_compra = 0 where codigo = :codigo and codigo_marca = :marca"),
                      p);
            continue;
        }
        const Registro& u = ultima.first();
        // Passed through parametro so that an empty value of the other invoice reaches the column
        // as null and not as an empty text.
        p.add(QStringLiteral("data")).setValue(parametro(u.valor(QStringLiteral("data_emissao"))));
        p.add(QStringLiteral("qtde")).setValue(parametro(u.valor(QStringLiteral("qtde_real"))));
        p.add(QStringLiteral("preco")).setValue(parametro(u.valor(QStringLiteral("valor_real"))));
        p.add(QStringLiteral("fornecedor")).setValue(parametro(u.valor(QStringLiteral("id_fornecedor"))));
        c.execSql(QStringLiteral("update estoque set data_ultima_compra = :data, qtd_comprada = :qtde,"
                                 " preco_compra = :preco, codigo_fornec_ult_compra = :fornecedor"
                                 " where codigo = :codigo and codigo_marca = :marca"),
                  p);
    }
}

} // namespace

namespace {

// A refusal already shown to the user.
struct Recusada {};

// Runs one step in one transaction; the refusals and errors end as the alert the window shows.
template <class F>
bool executa(platform::db::Connection& c, const DialogosGravacao& dialogos, F&& passo)
{
    // True only when gravaEmTransacao returned normally. Recusada is caught without a second
    // alert, because whoever throws it has already shown the message; the other exceptions carry a
    // text that is shown here.
    try {
        shell::gravaEmTransacao(c, passo);
        return true;
    } catch (const Recusada&) {
    } catch (const shell::GravacaoRecusada& e) {
        dialogos.alerta(QStringLiteral("Atenção"), e.mensagem());
    } catch (const std::exception& e) {
        dialogos.alerta(QStringLiteral("Alerta"), shell::mensagemErro(e));
    }
    return false;
}

} // namespace

// Steps back by one status per call, so a "GUARDADA" invoice needs two recoveries before its stock
// is touched. It gives false without a message when the invoice does not exist or the user
// declines.
bool recuperaNfEntrada(platform::db::Connection& c, int id, const UsuarioNf&, const DialogosGravacao& dialogos,
                       const QString& versaoLida)
{
    const auto nf = nota(c, id);
    if (!nf)
        return false;
    // This trimmed status is the one the user is asked about, and the transaction compares the
    // locked row with it.
    const QString status = nf->texto(QStringLiteral("status")).trimmed();
    // The last argument is irrelevant here: the Recupera case of permite does not read it.
    if (const auto p = permite(AcaoNf::Recupera, status, false); !p.permitido) {
        dialogos.alerta(p.titulo, p.mensagem);
        return false;
    }
    if (!dialogos.confirma(QStringLiteral("Deseja realmente recuperar esta nota com todos os produtos?")))
        return false;

    const QString numero = nf->texto(QStringLiteral("numero_nf")).trimmed();
    QString descricao;
    const bool feito = executa(c, dialogos, [&] {
        // Read again under the row lock: another workstation may have moved it meanwhile.
        const auto atual = shell::travaDocumento(c, QStringLiteral("nf_entrada"), QStringLiteral("id_nf_entrada"), id,
                                                 versaoLida);
        // This comparison also protects callers that give no versaoLida: the step chosen below is
        // right only for the status that was confirmed.
        if (atual.value(QStringLiteral("status")).trimmed() != status)
            throw shell::RegistroAlterado();
        // Asked again on every run inside the transaction and before the first delete, so a
        // refusal leaves titles, ledger and stock as they were.
        if (temTitulosPagos(c, id)) {
            dialogos.alerta(QStringLiteral("Atenção"), kTitulosPagos);
            throw Recusada();
        }
        finance::receber::apagaTitulosDaNotaEntrada(c, id);
        // Not empty at this point: permite refused the statuses without a previous one, and the
        // locked row still has the status it judged.
        const QString novo = statusAnterior(status);
        // Only leaving "LIBERADA" undoes the posting; an invoice going from "GUARDADA" to
        // "LIBERADA" remains posted and keeps its stock. The cost analysis is reset to 'NAO' as
        // well, because gravaAnalise refuses an invoice marked 'SIM'.
        if (status == kLiberada) {
            voltaEstoque(c, id);
            c.execSql(QStringLiteral("update nf_entrada set status = :status, analise = 'NAO' where id_nf_entrada = :id"),
                      Params{{QStringLiteral("status"), novo}, {QStringLiteral("id"), id}});
            descricao = QStringLiteral(" RECUPERADA DE LIBERADA PARA CONFERIDA");
        } else {
            c.execSql(QStringLiteral("update nf_entrada set status = :status where id_nf_entrada = :id"),
                      Params{{QStringLiteral("status"), novo}, {QStringLiteral("id"), id}});
            // The status can only be "GUARDADA" or "CONFERIDA" in this branch.
            descricao = status == kGuardada ? QStringLiteral(" RECUPERADA DE GUARDADA PARA LIBERADA ")
                                            : QStringLiteral(" RECUPERADA DE CONFERIDA PARA ENTRADA");
        }
    });
    if (!feito)
        return false;
    // Written after the transaction, so a refused recovery leaves no log row. The parts join as
    // "NOTA DE ENTRADA 123 RECUPERADA DE LIBERADA PARA CONFERIDA", with the space coming from
    // descricao.
    dialogos.log(LogNf{QStringLiteral("NF_ENTRADA"), QStringLiteral("NOTA DE ENTRADA ") + numero + descricao,
                       QStringLiteral("RECUPERAÇÃO DE NOTA"), QStringLiteral("ALERTA")});
    return true;
}

// Touches no stock, which holds because permite refuses every posted status, both before the
// question and again under the lock.
bool excluiNfEntrada(platform::db::Connection& c, const EmpresaEntrada& empresa, int id, const DialogosGravacao& dialogos,
                     const QString& versaoLida)
{
    const auto nf = nota(c, id);
    if (!nf)
        return false;
    // The company's conference setting matters here: with it on, only an "ENTRADA" invoice may go;
    // with it off, a "CONFERIDA" one may go too.
    if (const auto p = permite(AcaoNf::Excluir, nf->texto(QStringLiteral("status")).trimmed(), empresa.confere());
        !p.permitido) {
        dialogos.alerta(p.titulo, p.mensagem);
        return false;
    }
    if (!dialogos.confirma(QStringLiteral("Deseja realmente deletar esta nota com todos os produtos?")))
        return false;
    return executa(c, dialogos, [&] {
        // The decision again on the row under its lock: conferred or released since the question, it stays.
        const auto atual = shell::travaDocumento(c, QStringLiteral("nf_entrada"), QStringLiteral("id_nf_entrada"), id,
                                                 versaoLida);
        if (const auto p = permite(AcaoNf::Excluir, atual.value(QStringLiteral("status")).trimmed(), empresa.confere());
            !p.permitido) {
            dialogos.alerta(p.titulo, p.mensagem);
            throw Recusada();
        }
        if (temTitulosPagos(c, id)) {
            dialogos.alerta(QStringLiteral("Atenção"), kTitulosPagos);
            throw Recusada();
        }
        const Params p{{QStringLiteral("id"), id}};
        // Instalments, items and titles go before the invoice row, so nothing is left pointing at
        // an invoice that no longer exists.
        c.execSql(QStringLiteral("delete from nf_entrada_faturas where id_nf_entrada = :id"), p);
        c.execSql(QStringLiteral("delete from nf_entrada_itens where id_nf_entrada = :id"), p);
        finance::receber::apagaTitulosDaNotaEntrada(c, id);
        c.execSql(QStringLiteral("delete from nf_entrada where id_nf_entrada = :id"), p);
    });
}

} // namespace kiv::purchasing
