/*
 * Fills the customer, type, location and operation lists of the title windows from queries shared
 * through the data module, and builds the rows that pair such a list with a register button. A
 * click on that button shows the register, reads the key its shared query stands on, reopens the
 * queries and selects the key. Since the queries are shared, their SQL and cursor may have been
 * changed by another window in between.
 */
#include "finance/receber/ui/LookupsReceber.h"

#include "finance/receber/ui/ControlesReceber.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"
#include "shell/MenuPrincipal.h"
#include "shell/Tdmgeral.h"

namespace kiv::finance::receber::ui {

void reabreLookupsTitulo(const ServicosReceber& s, const LookupsTitulo& l, bool ordemDescricao)
{
    auto& dm = *s.dm;
    // A list the window does not have is a null pointer, and its shared query is then left as it
    // stands.
    if (l.cliente) {
        dm.qryClientes.close();
        dm.qryClientes.setSql(QStringLiteral("select * from clientes where ativo= :ativo\norder by nome asc"));
        dm.qryClientes.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
        dm.qryClientes.open();
        preencheLookup(l.cliente, dm.qryClientes, QStringLiteral("id_cliente"), QStringLiteral("nome"));
    }
    const QString ordem = ordemDescricao ? QStringLiteral(" order by descricao") : QString();
    const struct {
        platform::db::Query& q;
        const char* tabela;
        QComboBox* c;
    } tabelas[] = {{dm.qryTipos_Titulo, "tipostitulo", l.tipo},
                   {dm.qryLocalizacao_Titulos, "localizatitulo", l.localizacao},
                   {dm.qryOperacoes_Cob, "operacaocobranca", l.operacao}};
    for (const auto& t : tabelas) {
        if (!t.c)
            continue;
        t.q.close();
        // A null `ativo` becomes '' and '' <> 'NAO' holds, so unmarked rows are listed; customers,
        // by contrast, need exactly "SIM". The table name comes from the constants above, as a
        // name cannot be a bound parameter.
        t.q.setSql(QStringLiteral("select * from %1 where coalesce(ativo, '') <> :ativo").arg(QLatin1String(t.tabela)) + ordem);
        t.q.setParam(QStringLiteral("ativo"), QStringLiteral("NAO"));
        t.q.open();
        preencheLookup(t.c, t.q, QStringLiteral("codigo"), QStringLiteral("descricao"));
    }
}

void botaoCadastro(const ServicosReceber& s, const LookupsTitulo& l, QComboBox* lista, const QString& classe)
{
    QDialog* w = s.janela ? s.janela(classe) : nullptr;
    if (!w) {
        s.dialogs->showMessage(shell::kTelaIndisponivel.toString());
        return;
    }
    // BaseWindow has its own modal loop, while a plain dialog uses exec. The result is ignored:
    // the row the register leaves behind decides, even when it was closed without confirming.
    if (auto* b = dynamic_cast<platform::ui::BaseWindow*>(w))
        (void)b->showModal();
    else
        (void)w->exec();
    auto& dm = *s.dm;
    // A list that is none of the first three falls through to the operations query, so `lista`
    // must be one of the four in `l`.
    platform::db::Query* q = lista == l.cliente ? &dm.qryClientes
        : lista == l.tipo                      ? &dm.qryTipos_Titulo
        : lista == l.localizacao               ? &dm.qryLocalizacao_Titulos
                                               : &dm.qryOperacoes_Cob;
    const QString chave = lista == l.cliente ? QStringLiteral("id_cliente") : QStringLiteral("codigo");
    // Read before the look-ups are reopened, because reopening closes this query and loses the
    // row. It stays 0 when there is no row, and then nothing is selected.
    int codigo = 0;
    if (q->isActive() && !q->isEmpty())
        if (const auto* f = q->findField(chave); f && !f->isNull())
            codigo = f->asInteger();
    reabreLookupsTitulo(s, l, false);
    if (codigo > 0)
        selecionaCodigo(lista, codigo);
}

// No company row, an unknown column, a null and a blank value all give an empty string.
QString empresa(const ServicosReceber& s, const char* coluna)
{
    const auto& q = s.dm->qryEmpresa;
    if (!q.isActive() || q.isEmpty())
        return {};
    const auto* f = q.findField(QString::fromLatin1(coluna));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

QString mascaraValor(const ServicosReceber& s)
{
    const QString m = empresa(s, "mascara_valor_entrada");
    return m.isEmpty() ? QStringLiteral("###,##0.00") : m;
}

QComboBox* linhaCadastro(const ServicosReceber& s, std::function<LookupsTitulo()> lookups, QWidget* pai,
                         QFormLayout* form, const char* nome, const char* botao, const char* rotulo, const char* classe,
                         QToolButton** b)
{
    QComboBox* c = novoLookup(pai, QString::fromLatin1(nome));
    const QString cls = QString::fromLatin1(classe);
    // The look-ups are fetched through a function at the click, because the window's list members
    // are still being assigned while its rows are built. `s` is held by reference and must outlive
    // the button, as a member of the window does.
    QToolButton* botaoLista = botaoReticencias(pai, botao, [&s, lookups = std::move(lookups), c, cls] {
        botaoCadastro(s, lookups(), c, cls);
    });
    form->addRow(QString::fromUtf8(rotulo), comBotao(pai, c, botaoLista));
    if (b)
        *b = botaoLista;
    return c;
}

} // namespace kiv::finance::receber::ui
