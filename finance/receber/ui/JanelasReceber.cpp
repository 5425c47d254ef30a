/*
 * Builds the receivables windows for the window registry and hands each one a bundle of callbacks
 * over the program's data modules, dialogs, rights and log. The registered factories call servicos
 * when they run, so the data modules must exist by then rather than at registration. The windows
 * reach one another by class name through that same registry, which is how the calendar and the
 * customer look-up are opened. The settlement's cheque step also lives here: it shows the cheque
 * dialog first and returns a function that writes the cheque later, on the connection it is given.
 */
#include "finance/receber/ui/JanelasReceber.h"

#include "finance/receber/ContasReceberLista.h"
#include "finance/receber/ui/TfrmCaixa_Cheque.h"
#include "finance/receber/ui/TfrmCalendario.h"
#include "finance/receber/ui/TfrmContas_Receber.h"
#include "finance/receber/ui/TfrmContas_Receber_Editar.h"
#include "finance/receber/ui/TfrmContas_Receber_Novo.h"
#include "platform/db/Field.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "shell/DataModules.h"
#include "shell/Gravacao.h"
#include "shell/MenuPrincipal.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/ui/TfrmLoading.h"
#include "platform/ui/AlertFunction.h"

#include <stdexcept>

namespace kiv::finance::receber::ui {

namespace {

// Bundles what a receivables window needs. Two of the closures, the release and the log, keep a
// reference to `p` itself, so the ProgramaReceber passed in must live as long as the window that
// receives the result.
ServicosReceber servicos(const ProgramaReceber& p)
{
    auto& dm = *p.modules.dmgeral;
    auto& janelas = p.janelas;
    ServicosReceber s;
    s.conn = &dm.UniConnection1;
    s.dm = &dm;
    s.dialogs = &p.dialogs;
    s.temPermissao = p.temPermissao;
    // Reads one column of the receivables row in the shared rights query, which moves that query's
    // cursor. No open query, no such row, no such column and a null all come back as an empty
    // string.
    s.flagReceber = [&dm](const QString& coluna) {
        auto& q = dm.qryPermissao;
        if (!q.isActive() || !q.locate(QStringLiteral("programa"), QString::fromLatin1(kProgramaReceber)))
            return QString();
        const auto* f = q.findField(coluna);
        return f && !f->isNull() ? f->asString().trimmed() : QString();
    };
    s.liberacao = [&p, &dm](const QString& coluna) {
        return shell::verifica_permissao_liberacao(
            dm, *p.modules.DMExtra, p.supervisor, platform::ui::alertFunction(p.dialogs),
            QString::fromLatin1(kProgramaReceber), coluna, QString());
    };
    s.janela = [&janelas](const QString& classe) { return janelas.instancia(classe); };
    // The user's name comes from the logged-in row at the time of logging; without one the entry
    // is written with an empty name instead of being dropped.
    s.gravaLog = [&p, &dm](const QString& tabela, const QString& descricao, const QString& motivo) {
        const auto& l = dm.qryLogin;
        const auto* nome = l.isActive() && !l.isEmpty() ? l.findField(QStringLiteral("nome")) : nullptr;
        shell::gravaLog(*p.modules.DMSeparado, nome ? nome->asString().trimmed() : QString(),
                        {tabela, descricao, motivo, QStringLiteral("ALERTA")});
    };
    // A look-up left without a choice becomes 0, which callers test with `id > 0`.
    s.escolheCliente = [&janelas]() -> int {
        return registers::consultas::ui::escolheCliente(janelas.instancia(QStringLiteral("TfrmConsulta_Clientes"))).value_or(0);
    };
    s.selecionaData = [&janelas]() -> QDate {
        auto* c = platform::ui::windowAs<TfrmCalendario>(janelas.instancia(QStringLiteral("TfrmCalendario")));
        return c ? seleciona_data(*c) : QDate();
    };
    s.financeiro = p.financeiro;
    s.ocupado = [loading = p.loading](bool on) { shell::ui::ocupado(loading, on); };
    // The database's date is preferred so that workstations with different clocks agree; the local
    // clock serves when the query yields no value.
    s.hoje = [&dm]() {
        const QVariant d = dm.UniConnection1.selectValue(QStringLiteral("select current_date as data_sys"));
        return d.isValid() ? d.toDate() : QDate::currentDate();
    };
    return s;
}

} // namespace

// Each factory holds its own copy of `p`, but the references inside that copy still point at the
// program's objects.
void registraJanelasReceber(const ProgramaReceber& p)
{
    auto& janelas = p.janelas;
    janelas.registra(QStringLiteral("TfrmContas_Receber"), [p] { return platform::ui::makeWindow<TfrmContas_Receber>(servicos(p)); });
    janelas.registra(QStringLiteral("TfrmContas_Receber_Novo"),
                     [p] { return platform::ui::makeWindow<TfrmContas_Receber_Novo>(servicos(p)); });
    janelas.registra(QStringLiteral("TfrmContas_Receber_Editar"),
                     [p] { return platform::ui::makeWindow<TfrmContas_Receber_Editar>(servicos(p)); });
    janelas.registra(QStringLiteral("TfrmCaixa_Cheque"), [p] { return platform::ui::makeWindow<TfrmCaixa_Cheque>(servicos(p)); });
    janelas.registra(QStringLiteral("TfrmCalendario"), [p] {
        auto& dm = *p.modules.dmgeral;
        // The calendar needs nothing but a starting date, so it gets this one function instead of
        // the whole bundle.
        return platform::ui::makeWindow<TfrmCalendario>([&dm]() {
            const QVariant d = dm.UniConnection1.selectValue(QStringLiteral("select current_date as data_sys"));
            return d.isValid() ? d.toDate() : QDate::currentDate();
        });
    });
}

std::function<liquidacao::GravaChequeLiquidacao(const liquidacao::ChequeLiquidacao&, QWidget*)>
recebeChequeLiquidacao(shell::ui::MenuJanelas& janelas)
{
    // The dialog is the registry's (kept for the run), so it is not re-parented to the caller. It is
    // answered before the settlement's transaction and hands back the write of the cheque.
    return [&janelas](const liquidacao::ChequeLiquidacao& ch, QWidget*) -> liquidacao::GravaChequeLiquidacao {
        auto* c = platform::ui::windowAs<TfrmCaixa_Cheque>(janelas.instancia(QStringLiteral("TfrmCaixa_Cheque")));
        if (!c)
            throw std::runtime_error(shell::kTelaIndisponivel.toString().toStdString());
        // The issuer's document is the cashier's to type: none is carried over from an earlier cheque.
        c->preparaCaixa(ch.valor, ch.idCliente, QString(), ch.localizacao, ch.tipoTitulo, ch.operacaoCobranca);
        // Must be set before showing, because the save button looks at this flag to decide between
        // keeping the cheque and writing it.
        c->coletaSemGravar(true);
        const bool ok = c->showModal() == platform::ui::ModalResult::Ok;
        // Switched back at once: the same window serves other callers, whose save has to write to
        // the database.
        c->coletaSemGravar(false);
        // An empty function tells the settlement that no cheque was given, so it has to be tested
        // before it is called.
        if (!ok || !c->chequeColetado())
            return {};
        // The cheque is copied into the closure, since the window forgets its own copy at the next
        // showing. A refusal by gravaCheque arrives as a message and is turned into an exception,
        // so the caller cannot carry on as if the cheque had been written.
        return [cheque = *c->chequeColetado(), valor = ch.valor](platform::db::Connection& conn) {
            const GravacaoCheque g = gravaCheque(conn, cheque, valor);
            if (!g.mensagem.isEmpty())
                throw shell::GravacaoRecusada(g.mensagem);
        };
    };
}

} // namespace kiv::finance::receber::ui
