/*
 * Connects the purchasing windows to the rest of the program. servicosPedidos() packs the data
 * modules, dialogs and callbacks into one struct, and registraJanelasPedidosCompra() registers
 * under each class name a factory that builds the window. The factories ask for services and
 * context when a window is made, not at registration. Windows find one another by class name
 * through `janela`, so a name looked up must match the one registered. Several callbacks hold
 * references to the data modules and dialogs, which must outlive every copy of the struct.
 */
#include "purchasing/pedidos/ui/JanelasPedidosCompra.h"

#include "platform/ini/IniFile.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/TypedWindow.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Desmembramento.h"
#include "purchasing/pedidos/ui/TfrmCad_Prazo_Faturamento_fornec.h"
#include "purchasing/pedidos/ui/TfrmNF_Entrada_Conferencia.h"
#include "purchasing/pedidos/ui/TfrmNF_Entrada_Conferencia_Aviso.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Geracao2.h"
#include "purchasing/pedidos/ui/TfrmRel_Compras_Fornecedor.h"
#include "purchasing/pedidos/ui/TfrmRel_Compras_Por_Periodo.h"
#include "purchasing/pedidos/ui/TfrmRel_OC_Pendentes.h"
#include "purchasing/pedidos/ui/TfrmRel_OC_Recebidas.h"
#include "purchasing/pedidos/ui/TfrmRel_Produtos_Pendentes.h"
#include "purchasing/pedidos/ui/RelatoriosOG.h"
#include "purchasing/pedidos/ui/TfrmRel_OG_Produtos_Pendentes.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "platform/ui/AlertFunction.h"

#include <QLabel>

namespace kiv::purchasing::pedidos {

ui::ServicosPedidos servicosPedidos(
    shell::DataModules& m, platform::ui::DialogService& dialogs, shell::ui::TemPermissao temPermissao, const QString& pastaPrograma,
    const QString& pastaTrabalho,
    std::function<void(const QString&, const QString&, const QString&, const QStringList&)> enviaEmail,
    std::function<QDialog*(const QString&)> janela, std::function<shell::ui::TfrmLoading*()> loading,
    shell::SolicitaLiberacao supervisor)
{
    ui::ServicosPedidos s;
    // The general module is dereferenced at once and must exist by now; DMExtra and DMSeparado are
    // touched only when the callbacks that use them run.
    auto& dm = *m.dmgeral;
    s.conexao = &dm.UniConnection1;
    s.dialogs = &dialogs;
    s.temPermissao = std::move(temPermissao);
    // Without a supervisor callback `liberacao` is left unassigned. Otherwise the callback brings
    // in the modules and the alert function, so callers pass only code, column and reason.
    if (supervisor)
        s.liberacao = [&m, &dialogs, supervisor](const QString& codigo, const QString& coluna, const QString& motivo) {
            return shell::verifica_permissao_liberacao(
                *m.dmgeral, *m.DMExtra, supervisor, platform::ui::alertFunction(dialogs),
                codigo, coluna, motivo);
        };
    s.pastaPrograma = pastaPrograma;
    s.pastaTrabalho = pastaTrabalho;
    s.enviaEmail = std::move(enviaEmail);
    // Copied, not moved, because several callbacks below capture `janela` as well.
    s.janela = janela;
    s.loading = std::move(loading);
    // Reads the login row at each call, so it follows a later login. An empty name stands for no
    // open login query, no row or no such column.
    s.usuario = [&dm] {
        const auto& q = dm.qryLogin;
        if (q.isActive() && !q.isEmpty())
            if (const auto* f = q.findField(QStringLiteral("nome")))
                return f->asString();
        return QString();
    };
    // Same reading for the numeric id, with 0 as the answer when there is no login row or column.
    s.idUsuario = [&dm] {
        const auto& q = dm.qryLogin;
        if (q.isActive() && !q.isEmpty())
            if (const auto* f = q.findField(QStringLiteral("idusuario")))
                return f->asInteger();
        return 0;
    };
    // Takes its own copy of the user callback, since `s` is a local about to be returned. The name
    // is looked up when the entry is written, so the log shows who is logged in at that moment.
    s.registraLog = [&m, usuario = s.usuario](const QString& tabela, const QString& descricao, const QString& motivo,
                                              const QString& tipo) {
        shell::gravaLog(*m.DMSeparado, usuario(), {tabela, descricao, motivo, tipo});
    };
    // exec() returns only when the preview is closed, so the report has to live just for this
    // call. JanelaRelatorioOC::visualiza() counts on that to keep its busy window up during the
    // preview.
    s.previa = [](platform::report::ReportDocument& r, QWidget* pai) {
        platform::report::ReportPreview tela(r, pai);
        tela.exec();
    };
    s.pesquisaProduto = [janela](QWidget*) -> std::optional<ui::ProdutoPesquisado> {
        // The search window's result is turned into the purchasing type, so callers do not depend
        // on the product register. No value means that no product came back.
        const auto p = registers::produtos::ui::escolheProduto(janela(QStringLiteral("TfrmConsulta_Produtos")), QStringLiteral("PRODUTOS_COMPRA"));
        if (!p)
            return std::nullopt;
        return ui::ProdutoPesquisado{p->idProduto, p->codigoMarca, p->codigoProduto, p->descricao, p->marca};
    };
    s.escolheEmails = [&dm, janela](QWidget*, int fornecedor, const QString& nome) -> QStringList {
        // The contacts are narrowed to this supplier before the window is asked for, so the query
        // already holds the right rows by then. When no choice comes back the caller gets an empty
        // list.
        auto& q = dm.qryFornecedores_Contatos;
        q.close();
        q.setSql(QStringLiteral("select * from fornecedores_contatos where codigo_fornecedores = :id"));
        q.setParam(QStringLiteral("id"), fornecedor);
        q.open();
        return registers::consultas::ui::escolheEmailsFornecedor(janela(QStringLiteral("TfrmFornecedores_Contato")), nome, fornecedor)
            .value_or(QStringList());
    };
    // The path is fixed now but the file is read at each call, so a changed setting is picked up
    // without building the struct again. `pastaPrograma` must end in a separator: "C:/app/" gives
    // "C:/app/conf.ini", while "C:/app" would give "C:/appconf.ini".
    s.pastaFotos = [confIni = QString(pastaPrograma + QStringLiteral("conf.ini"))] {
        return platform::IniFile(confIni).readString(u"GERAL", u"CAMINHO_FOTOS");
    };
    // One entry point for several look-ups. Without a window the result comes back untouched, with
    // no key.
    s.escolhe = [&dm, janela](const QString& classe, QWidget*) -> ui::Escolhido {
        ui::Escolhido e;
        QDialog* w = janela ? janela(classe) : nullptr;
        if (!w)
            return e;
        // `ok` and the key are independent: the key is read even when the window was not closed
        // with Ok, and the caller decides which of the two matters.
        e.ok = shell::ui::mostraModal(*w) == platform::ui::ModalResult::Ok;
        // The look-ups leave their row current in their own query, the freight table in the shared list.
        namespace consultas = registers::consultas::ui;
        // The same window is offered to the supplier, carrier and brand readers in turn, until one
        // returns a value. A reader that returns a null value also ends the search, and the key
        // then stays unset.
        auto codigo = consultas::fornecedorAtual(w);
        if (!codigo)
            codigo = consultas::transportadoraAtual(w);
        if (!codigo)
            codigo = consultas::marcaAtual(w);
        // The freight window is recognised by its class name. Its key is the `valor` column of the
        // current row in the shared freight query, not a code.
        if (!codigo && classe == QLatin1String("TfrmCad_Frete")) {
            const platform::db::Dataset& linha = dm.qryFrete;
            const auto* f = linha.isActive() && !linha.isEmpty() ? linha.findField(QStringLiteral("valor")) : nullptr;
            // Without a row or column this stores an invalid QVariant, which the null test below
            // filters out.
            codigo = f ? f->value() : QVariant();
        }
        if (codigo && !codigo->isNull())
            e.chave = *codigo;
        return e;
    };
    return s;
}

void registraJanelasPedidosCompra(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ui::ServicosPedidos()> servicos, std::function<shell::ui::CadastroContext()> cadastro)
{
    // The factories keep `servicos` and `cadastro` by value, because they run after this function
    // has returned. This first one has no window class of its own: the general TfrmCad_Auxiliar is
    // shaped by a descriptor.
    registra(QStringLiteral("TfrmCad_Prazo_Faturamento_fornec"), [cadastro] {
        return platform::ui::makeWindow<shell::ui::TfrmCad_Auxiliar>(ui::descritorPrazoFornecedor(), cadastro());
    });
    registra(QStringLiteral("TfrmNF_Entrada_Conferencia"), [servicos] {
        const ui::ServicosPedidos s = servicos();
        const auto log = s.registraLog;
        // The window reports a whole RegistroLog, while the service takes four strings; the
        // function in between unpacks it and does nothing when no log service is set.
        return platform::ui::makeWindow<ui::TfrmNF_Entrada_Conferencia>(
            s, [log](const RegistroLog& l) {
                if (log)
                    log(l.tabela, l.descricao, l.motivo, l.tipo);
            },
            s.idUsuario);
    });
    registra(QStringLiteral("TfrmRel_Produtos_Pendentes"),
             [servicos, cadastro] { return platform::ui::makeWindow<ui::TfrmRel_Produtos_Pendentes>(servicos(), cadastro()); });
    registra(QStringLiteral("TfrmRel_OC_Pendentes"),
             [servicos, cadastro] { return platform::ui::makeWindow<ui::TfrmRel_OC_Pendentes>(servicos(), cadastro()); });
    registra(QStringLiteral("TfrmRel_OC_Recebidas"),
             [servicos, cadastro] { return platform::ui::makeWindow<ui::TfrmRel_OC_Recebidas>(servicos(), cadastro()); });
    // The two purchase report windows take the general data module alone, not the whole context.
    registra(QStringLiteral("TfrmRel_Compras_Fornecedor"), [servicos, cadastro] {
        return platform::ui::makeWindow<ui::TfrmRel_Compras_Fornecedor>(servicos(), cadastro().dmgeral);
    });
    registra(QStringLiteral("TfrmRel_Compras_Por_Periodo"), [servicos, cadastro] {
        return platform::ui::makeWindow<ui::TfrmRel_Compras_Por_Periodo>(servicos(), cadastro().dmgeral);
    });
    registra(QStringLiteral("TfrmRel_OG_Produtos_Pendentes"),
             [servicos, cadastro] { return platform::ui::makeWindow<ui::TfrmRel_OG_Produtos_Pendentes>(servicos(), cadastro()); });
    registra(QStringLiteral("TfrmRel_OG_Pendentes"), [servicos, cadastro] { return platform::ui::makeWindow<ui::TfrmRel_OG_Pendentes>(servicos(), cadastro()); });
    registra(QStringLiteral("TfrmRel_OG_Recebidas"), [servicos, cadastro] { return platform::ui::makeWindow<ui::TfrmRel_OG_Recebidas>(servicos(), cadastro()); });
    registra(QStringLiteral("TfrmNF_Entrada_Conferencia_Aviso"), [] { return platform::ui::makeWindow<ui::TfrmNF_Entrada_Conferencia_Aviso>(); });
    registra(QStringLiteral("TfrmNf_Entrada_Conferencia_Detalhes"),
             [servicos] { return platform::ui::makeWindow<ui::TfrmNf_Entrada_Conferencia_Detalhes>(servicos()); });
    registra(QStringLiteral("TfrmConsulta_NF_Entrada"), [servicos] { return platform::ui::makeWindow<ui::TfrmConsulta_NF_Entrada>(servicos()); });
    registra(QStringLiteral("TfrmOrdem_Compra"), [servicos] { return platform::ui::makeWindow<ui::TfrmOrdem_Compra>(servicos()); });
    registra(QStringLiteral("TfrmOrdem_Compra_Geracao2"), [servicos] {
        const ui::ServicosPedidos s = servicos();
        const auto janela = s.janela;
        // The window receives a way to find the order window instead of a pointer to it, so the
        // search happens at each use. The answer is null when there is no `janela`.
        return platform::ui::makeWindow<ui::TfrmOrdem_Compra_Geracao2>(
            s, [janela] { return janela ? platform::ui::windowAs<ui::TfrmOrdem_Compra>(janela(QStringLiteral("TfrmOrdem_Compra"))) : nullptr; });
    });
    registra(QStringLiteral("TfrmOrdem_Compra_Fornecedores"), [servicos] {
        const ui::ServicosPedidos s = servicos();
        const auto janela = s.janela;
        // Looks the order window up afresh at each call, so no pointer to it is kept between uses.
        const auto registro = [janela] {
            return janela ? platform::ui::windowAs<ui::TfrmOrdem_Compra>(janela(QStringLiteral("TfrmOrdem_Compra"))) : nullptr;
        };
        // The supplier window reaches the order window only through these two functions. The first
        // gives the id of the order shown there, or 0 when that window cannot be reached; the
        // second prints that order for the given supplier, or does nothing in the same case.
        return platform::ui::makeWindow<ui::TfrmOrdem_Compra_Fornecedores>(
            s, [registro] { return registro() ? registro()->ordem().id : 0; },
            [registro](int fornecedor) {
                if (auto* r = registro())
                    r->imprime(false, fornecedor);
            });
    });
}

} // namespace kiv::purchasing::pedidos
