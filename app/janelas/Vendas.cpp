// Sales: the counter order windows with the order's NF-e, boletos and look-ups, the telephone and
// telemarketing windows.
#include "app/janelas/Areas.h"

#include "invoicing/telas/FaturamentoBalcao.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "invoicing/telas/ui/TfrmCad_Msg_Nota_Fiscal.h"
#include "invoicing/transmissao/ui/DanfeDaChave.h"
#include "invoicing/transmissao/ui/RemocaoNaSefaz.h"
#include "platform/db/Query.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "registers/consultas/ui/TfrmConsulta_Representantes.h"
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"
#include "registers/consultas/ui/TfrmConsulta_Vendedores.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "sales/caixa/RelatoriosFechamento.h"
#include "sales/telefone/LinhasConsulta.h"
#include "sales/telefone/ui/TfrmConsulta_Expedicao.h"
#include "sales/telefone/ui/TfrmConsulta_Pedidos.h"
#include "sales/telemarketing/ui/JanelasTelemarketing.h"
#include "sales/ui/JanelasVendas.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/TfrmLoading.h"
#include "shell/uPermissoes.h"
#include "store-sync/ui/JanelasLoja.h"

#include <QFileDialog>

namespace kiv::programa {

// Builds the service bundles the sales windows work through and registers those windows with the
// program's shared registrar. Three factories do the work: the counter-order one is the base, and
// the telephone and telemarketing ones call it and reuse parts of its result. The bundles are sets
// of callbacks over the data module, the dialogs and the window list, so c and janelas are held by
// reference and must outlive the registered windows. Look-up windows hand their choice back
// through the row they leave current. A second, short function registers the online shop's
// windows.
void registraVendas(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    const auto& registra = areas.registra;
    const auto& faturamento = areas.faturamento;
    // Each call assembles a new bundle. The invoicing state is captured as a copied shared
    // pointer, so it stays alive as long as the factory does; s.boletos below is an aliasing
    // pointer that shares that same ownership.
    const std::function<sales::ui::ServicosVendas()> vendas = [&c, &janelas, faturamento]() {
        // dm is a reference to the module itself, so the callbacks that capture it by reference
        // stay valid after this factory has returned, as long as the module exists.
        auto& dm = *c.modules.dmgeral;
        sales::ui::ServicosVendas s;
        s.dm = &dm;
        s.separado = c.modules.DMSeparado.get();
        // The user is read from the data module at each call, not when the bundle is built, so a
        // window that keeps its bundle still sees the current login.
        s.usuario = [&dm]() {
            const UsuarioLogado l = usuarioLogado(dm);
            sales::UsuarioPedido u;
            u.idusuario = l.id;
            u.nome = l.nome;
            u.atudemcaixa = l.atudemcaixa;
            return u;
        };
        // Bound to the orders program: the caller names just the column. The acesso callback below
        // is the other way round, with the column fixed and the program code chosen by the caller.
        s.temPermissao = [&c](const QString& coluna) { return temDireito(c, QString::fromLatin1(sales::kProgramaPedidos), coluna); };
        s.acessoMarkup = [&c]() { return temDireito(c, QStringLiteral("B0110"), QStringLiteral("acesso")); };
        s.acesso = [&c](const QString& programa) { return temDireito(c, programa, QStringLiteral("acesso")); };
        s.temJanela = [&janelas](const QString& classe) { return janelas.registrada(classe); };
        // Opens a window by class name and reports what was picked. nullopt means there is no such
        // window; a window that was closed without OK still returns a result, with ok false and
        // possibly a key, so callers have to test ok before they use chave.
        s.abreJanela = [&janelas, &dm](const QString& classe, const QVariant& localizar,
                                       QWidget*) -> std::optional<sales::ui::EscolhaJanela> {
            QDialog* w = janelas.instancia(classe);
            if (!w)
                return std::nullopt;
            // Must be set before the window is shown, because the modal call returns only after it
            // closes. An invalid QVariant leaves the global as it was.
            if (localizar.isValid())
                shell::globals().codigo_localizar = localizar.toString();
            sales::ui::EscolhaJanela e;
            // BaseWindow reports its outcome as a ModalResult through showModal; other dialogs use
            // the plain QDialog codes, so the two cases need separate tests.
            if (auto* base = dynamic_cast<platform::ui::BaseWindow*>(w))
                e.ok = base->showModal() == platform::ui::ModalResult::Ok;
            else
                e.ok = w->exec() == QDialog::Accepted;
            // The look-ups leave their row current in their own query, the registers in the shared list.
            const platform::db::Dataset* linha = nullptr;
            // Key column for the sources read through linha. Two cases replace it: customers use
            // id_cliente and freight uses valor.
            QString chave = QStringLiteral("codigo");
            if (auto* cl = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(w)) {
                linha = &cl->qryConsulta_Clientes;
                chave = QStringLiteral("id_cliente");
            } else if (auto* v = dynamic_cast<registers::consultas::ui::TfrmConsulta_Vendedores*>(w)) {
                linha = &v->qryConsulta_Vendedores;
            } else if (auto* r = dynamic_cast<registers::consultas::ui::TfrmConsulta_Representantes*>(w)) {
                linha = &r->qryConsulta_Representantes;
            } else if (auto* t = dynamic_cast<registers::consultas::ui::TfrmConsulta_Transportadoras*>(w)) {
                linha = &t->qryConsulta_Transportadoras;
            } else if (auto* pe = dynamic_cast<sales::telefone::ui::TfrmConsulta_Pedidos*>(w)) {
                // The order look-up gives its selected row directly, so linha stays null, the
                // shared reading further down is skipped and ativo keeps its default. Without a
                // selection chave stays unset.
                if (const auto l = pe->selecionado())
                    e.chave = sales::inteiro(*l, QStringLiteral("num_pedido"));
            } else if (auto* ex = dynamic_cast<sales::telefone::ui::TfrmConsulta_Expedicao*>(w)) {
                if (const auto n = ex->selecionado())
                    e.chave = *n;
            } else if (classe == QLatin1String("TfrmCad_Prazo_Faturamento")) {
                // This register and the two after it are recognised by class name because their
                // current row is in a query of the data module, not in a member of the window.
                linha = &dm.qryPrazo_Faturamento;
            } else if (classe == QLatin1String("TfrmCad_Modalidade_Pagamento")) {
                linha = &dm.qryModalidade_Pagamento;
            } else if (classe == QLatin1String("TfrmCad_Frete")) {
                linha = &dm.qryFrete;
                chave = QStringLiteral("valor");
            }
            // A closed or empty query has no current row to read, so the result then carries the
            // ok flag alone.
            if (linha && linha->isActive() && !linha->isEmpty()) {
                if (const auto* f = linha->findField(chave); f && !f->isNull())
                    e.chave = f->value();
                // Sources without an ativo column, or with a null in it, keep the default of the
                // result. Otherwise the trimmed text must equal SIM exactly: "SIM " gives true,
                // "sim" gives false.
                if (const auto* a = linha->findField(QStringLiteral("ativo")); a && !a->isNull())
                    e.ativo = a->asString().trimmed() == QLatin1String("SIM");
            }
            return e;
        };
        s.liberacao = [&c](const QString& coluna, const QString& motivo) {
            return liberacao(c, QString::fromLatin1(sales::kProgramaPedidos), coluna, motivo);
        };
        s.alerta = [&c](const QString& titulo, const QString& texto) {
            if (titulo.isEmpty())
                c.dialogs.showMessage(texto);
            else
                c.dialogs.alert(titulo, texto);
        };
        s.confirma = [&c](const QString& titulo, const QString& pergunta) { return confirmaOkCancela(c, titulo, pergunta); };
        s.texto = [&c](const QString& titulo, const QString& rotulo) { return pedeTexto(c, titulo, rotulo); };
        s.enviaEmail = c.enviaEmail;
        // Casting a null pointer gives null, so an unavailable window makes this do nothing.
        s.abreNfSaida = [&janelas](QWidget*) {
            if (auto* w = dynamic_cast<platform::ui::BaseWindow*>(janelas.instancia(QStringLiteral("TfrmNF_Saida"))))
                (void)w->showModal();
        };
        // The NF-e dialog's message button: the message register's current message when it closes.
        s.cadastroMensagem = [&janelas](QWidget*) {
            // Returns 0 both when the window is unavailable and when it has no current message.
            // The result of exec is not looked at, so the message counts however the window was
            // closed.
            auto* w = dynamic_cast<invoicing::telas::ui::TfrmCad_Msg_Nota_Fiscal*>(
                janelas.instancia(QStringLiteral("TfrmCad_Msg_Nota_Fiscal")));
            if (!w)
                return 0;
            w->exec();
            return w->codigoAtual().value_or(0);
        };
        // The NF-e dialog's carrier button: the look-up's current row when it was closed with OK.
        s.consultaTransportadora = [abre = s.abreJanela](QWidget* pai) {
            // abre is a copy of s.abreJanela, taken because the local bundle is gone by the time
            // the button is pressed; the assignment above therefore has to come first. The empty
            // argument is an invalid QVariant, so no search code is set.
            const auto e = abre(QStringLiteral("TfrmConsulta_Transportadoras"), {}, pai);
            return e && e->ok ? e->chave.toInt() : 0;
        };
        // The order's NF-e: built and loaded by the invoicing core, sent through the NF-e window.
        {
            auto& dmf = dmFaturamento(*faturamento, c, janelas);
            invoicing::telas::FaturamentoBalcao::Ambiente ambiente;
            // The configuration is read again whenever the core asks for it, so changes apply
            // without a new bundle. The folder is copied into the callback.
            ambiente.configuracao = [&dmf, pasta = c.pastaPrograma] { return configuracaoFaturamento(dmf, pasta); };
            ambiente.idUsuario = [usuario = s.usuario] { return usuario().idusuario; };
            // Evaluated at each call, so a program left running past midnight uses the new date.
            ambiente.hoje = [] { return QDate::currentDate(); };
            ambiente.componente = &dmf.ZUDaNFe1;
            ambiente.transmissao = [&janelas](const invoicing::telas::RoteiroNfe::Envio& e) {
                (void)invoicing::transmissao::ui::transmiteNfe(janelas.instancia(QStringLiteral("TfrmGera_NFe")),
                                                               e.idNfSaida, e.idCondicaoPagamento);
            };
            ambiente.liberaRemocao = [&dmf, &conn = dm.UniConnection1](int idNfSaida, int idUsuario) {
                return invoicing::transmissao::ui::liberaRemocaoNaSefaz(dmf, conn, idNfSaida, idUsuario);
            };
            s.faturamento = std::make_shared<invoicing::telas::FaturamentoBalcao>(dm.UniConnection1, std::move(ambiente),
                                                                                *faturamento->avisos);
            // The file chooser keeps the raw parent pointer, so these choices are made anew for
            // each print and not stored. Cancelling the file dialog yields an empty name.
            s.imprimeDanfe = [&dmf, &c](const QString& chave, QWidget* pai) {
                invoicing::transmissao::ui::EscolhasDanfe e;
                e.mensagem = [&c](const QString& t) { c.dialogs.showMessage(t); };
                e.escolheArquivo = [pai] {
                    return QFileDialog::getOpenFileName(pai, QString(), QString(), QStringLiteral("XML (*.xml)"));
                };
                invoicing::transmissao::ui::imprimeDanfeDaChave(dmf, chave, e);
            };
            (void)dmFinanceiro(*faturamento, c);
            // Shares the program's finance module: lives as long as the invoicing state does.
            s.boletos = std::shared_ptr<sales::EmissorBoletos>(faturamento, faturamento->emissorBoletos.get());
            s.caixa = &gravadorCaixa();
        }
        // The customer's contacts in the shared list, then the picker: its choice, or the customer's own
        // address when it is closed otherwise.
        s.escolheContato = [&janelas, &dm](int idCliente, QWidget*) {
            // The customer's id travels apart from the SQL text, for the :id_cliente parameter.
            return escolheContato(janelas, dm, QStringLiteral("select * from clientes_contatos where id_cliente = :id_cliente"),
                                  idCliente);
        };
        // Read from the configuration at each call, so a newly chosen order printer is used by the
        // next print.
        s.impressoraPedido = [&c]() { return leConf(c, u"GERAL", u"IMPRESSORA_PEDIDO"); };
        s.pesquisaProduto = [&janelas](QWidget*, const std::function<void(const sales::ui::ProdutoEscolhido&)>& simula)
            -> std::optional<sales::ui::ProdutoEscolhido> {
            auto* consulta = dynamic_cast<registers::produtos::ui::TfrmConsulta_Produtos*>(
                janelas.instancia(QStringLiteral("TfrmConsulta_Produtos")));
            if (!consulta)
                return std::nullopt;
            // The order context lasts while the order entry has the look-up open.
            consulta->emPedido = [] { return true; };
            // Passes the look-up's row to the order entry as a product and brand pair. Rows
            // without both columns, or with a null product, are skipped; a null brand does not
            // stop the call.
            consulta->simulacao = [simula](platform::db::Dataset& linha) {
                const auto* produto = linha.findField(QStringLiteral("id_produto"));
                const auto* marca = linha.findField(QStringLiteral("codigo_marca"));
                if (produto && marca && !produto->isNull())
                    simula({produto->value().toInt(), marca->value().toInt()});
            };
            const auto escolhido = consulta->escolhe(QStringLiteral("PRODUTOS_VENDA"));
            // The window is not destroyed here, so both hooks are cleared as soon as the choice
            // returns. Otherwise a later use of the same window would still count as part of an
            // order and call back into an order entry that may be closed.
            consulta->emPedido = {};
            consulta->simulacao = {};
            if (!escolhido)
                return std::nullopt;
            return sales::ui::ProdutoEscolhido {escolhido->idProduto, escolhido->codigoMarca};
        };
        return s;
    };
    // Receives the factory, not a finished bundle. The telephone and telemarketing factories below
    // keep their own copies of it.
    sales::ui::registraJanelasVendas(registra, vendas);

    // The telephone and telemarketing windows: the text-report preview, other windows by class,
    // the order print, the password check and the agenda shared for the run.
    const auto preview = [&janelas](const QStringList& linhas, QWidget*) { mostraTexto(janelas, linhas); };
    // Simpler than the abreJanela of the order bundle: it sets no search code, returns no choice
    // and ignores a class without a window.
    const auto abre = [&janelas](const QString& classe, QWidget*) {
        if (auto* j = janelas.instancia(classe))
            j->exec();
    };
    // Uses the same look-up as the order entry but without the order hooks. 0 stands for no
    // choice, whether the window was unavailable or closed without one.
    const auto escolheProduto = [&janelas](QWidget*) -> int {
        auto* consulta = dynamic_cast<registers::produtos::ui::TfrmConsulta_Produtos*>(
            janelas.instancia(QStringLiteral("TfrmConsulta_Produtos")));
        if (!consulta)
            return 0;
        const auto escolhido = consulta->escolhe(QStringLiteral("PRODUTOS_VENDA"));
        return escolhido ? escolhido->idProduto : 0;
    };
    // The helpers are captured by copy because they are locals of registraVendas and the factory
    // is used after it returns.
    const std::function<sales::telefone::ui::ServicosTele()> tele = [&c, vendas, preview, abre]() {
        sales::telefone::ui::ServicosTele s;
        s.vendas = vendas();
        s.lancamentos = &gravadorCaixa();
        auto& dm = *c.modules.dmgeral;
        s.acesso = [&c](const QString& programa) { return temDireito(c, programa, QStringLiteral("acesso")); };
        // Checks a password against the user now logged in; without a row in the login query the
        // answer is false. A separate query does the check, so the current row of qryLogin is not
        // disturbed.
        s.confereSenha = [&dm](const QString& senha) {
            const auto& q = dm.qryLogin;
            const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("idusuario")) : nullptr;
            if (!f)
                return false;
            platform::db::Query u(dm.UniConnection1);
            return shell::carregaUsuarioSenha(u, f->asInteger(), senha);
        };
        s.mostraRelatorio = preview;
        // Copies the order services from s.vendas, so it has to come after their assignment above.
        // The caller's erro is overwritten on each call, and no text from an earlier closing
        // remains in it.
        s.fechamento = [&dm, v = s.vendas](int idCaixa, bool fechar, QString& erro) {
            const sales::caixa::ContextoRelatorio ctx {v.usuario ? v.usuario().nome : QString(), QDate::currentDate()};
            sales::caixa::RelatorioCaixa r = sales::caixa::imprimeFechamentoTele(dm.UniConnection1, idCaixa, fechar, ctx);
            erro = r.erro;
            return r.linhas;
        };
        s.abreJanela = abre;
        // Calls the factory again at print time. Building the bundle, reading the printer and
        // printing all sit inside the try, so a standard exception from any of them ends as an
        // alert and does not reach the window.
        s.imprimePedido = [&dm, vendas](int numPedido, QWidget* pai) {
            try {
                sales::ui::imprimePedido(dm.UniConnection1, numPedido, QStringLiteral("VIDEO"), vendas().impressoraPedido(), pai);
            } catch (const std::exception&) {
                vendas().alerta(QStringLiteral("Alerta"), QStringLiteral("Erro ao imprimir pedido"));
            }
        };
        return s;
    };
    // Created once at registration and captured by shared pointer, so each telemarketing bundle
    // works on the same agenda instead of loading its own.
    auto agenda = std::make_shared<sales::telemarketing::ui::TDMTeleMarketing>();
    const std::function<sales::telemarketing::ui::ServicosTelemarketing()> telemarketing = [&c, &janelas, vendas, preview, abre,
                                                                                         escolheProduto, agenda]() {
        sales::telemarketing::ui::ServicosTelemarketing s;
        auto& dm = *c.modules.dmgeral;
        const auto v = vendas();
        s.conn = &dm.UniConnection1;
        s.dm = agenda;
        s.relogio = sales::telemarketing::Relogio::doSistema(dm.UniConnection1);
        s.cadastroCliente = [&janelas](int idCliente, QWidget*) {
            // A customer register already on screen is left untouched and the caller gets false.
            // Otherwise it opens at the given customer: 42 is passed on as 42, while 0 or a
            // negative id becomes an invalid QVariant, meaning no particular customer.
            QDialog* w = janelas.instancia(QStringLiteral("TfrmCad_Clientes"));
            if (w && w->isVisible())
                return false;
            abreCadastro(janelas, QStringLiteral("TfrmCad_Clientes"), idCliente > 0 ? QVariant(idCliente) : QVariant());
            return true;
        };
        s.idUsuario = [v] { return v.usuario ? v.usuario().idusuario : 0; };
        s.temPermissao = c.temPermissao;
        // An unset release function counts as refused. The reason is passed empty because the
        // telemarketing callback supplies just the column.
        s.liberacao = [v](const QString& coluna) { return v.liberacao && v.liberacao(coluna, QString()); };
        s.alerta = v.alerta;
        s.confirma = v.confirma;
        // Anything other than Yes counts as a refusal.
        s.simNao = [&c](const QString& titulo, const QString& pergunta) {
            return c.dialogs.ask(titulo, pergunta, platform::ui::MessageIcon::Question,
                                 platform::ui::DialogButton::Yes | platform::ui::DialogButton::No, platform::ui::DialogButton::No)
                == platform::ui::DialogButton::Yes;
        };
        s.abreJanela = abre;
        s.consultaProduto = escolheProduto;
        s.consultaCliente = [&janelas](QWidget*) { return escolheCliente(janelas).value_or(0); };
        s.exporta = [&c](const platform::db::Dataset& d) { (void)shell::exporta_excel(d, c.dialogs); };
        // The title is dropped, since the text preview takes lines alone.
        s.mostraRelatorio = [preview](const QString&, const QStringList& linhas, QWidget* pai) { preview(linhas, pai); };
        s.ligaAvisos = [&dm] { dm.tmr1.start(); };
        s.ocupado = [&c](const std::function<void()>& trabalho) {
            // The guard has to be a named local that lives until trabalho returns; an unnamed
            // temporary would be destroyed before the work began.
            const shell::ui::OcupadoDurante o([&c](bool ligado) { ocupado(c, ligado); });
            trabalho();
        };
        // The preview holds the caller's document while exec blocks, so the document needs to live
        // no longer than this call.
        s.mostraReport = [](platform::report::ReportDocument& r, QWidget* pai) {
            platform::report::ReportPreview janela(r, pai);
            janela.exec();
        };
        return s;
    };
    sales::telemarketing::ui::registraJanelasTelefone(registra, tele, telemarketing);
}

} // namespace kiv::programa

namespace kiv::programa {

// The online shop's windows: the sync and its summary.
void registraLoja(MenuJanelas&, const ContextoJanelas&, RegistroAreas& areas)
{
    // The shop needs the registers' registrar as well as the general one. The window list and the
    // context are left unnamed because nothing here uses them.
    store_sync::ui::registraJanelasLoja(areas.registra, areas.cadastro);
}

} // namespace kiv::programa
