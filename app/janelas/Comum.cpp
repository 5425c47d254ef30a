#include "app/janelas/Areas.h"

#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/consultas/ui/TfrmClientes_Contato.h"
#include "registers/consultas/ui/TfrmConsulta_Banco.h"
#include "sales/ui/TfrmVisualiza_Relatorio.h"
#include "sales/telefone/ui/EscolhaPedido.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/uPermissoes.h"
#include "shell/ui/TfrmLoading.h"
#include "platform/ui/AlertFunction.h"

#include <QApplication>

namespace kiv::programa {

sales::caixa::GravadorCaixa& gravadorCaixa()
{
    static sales::caixa::GravadorCaixa gravador;
    return gravador;
}

UsuarioLogado usuarioLogado(const shell::Tdmgeral& dm)
{
    UsuarioLogado u;
    const auto& q = dm.qryLogin;
    if (!q.isActive() || q.isEmpty())
        return u;
    const auto texto = [&q](const char* nome) {
        const auto* f = q.findField(QString::fromLatin1(nome));
        return f && !f->isNull() ? f->asString().trimmed() : QString();
    };
    u.id = texto("idusuario").toInt();
    u.nome = texto("nome");
    u.atudemcaixa = texto("atudemcaixa");
    return u;
}

QString leConf(const ContextoJanelas& c, QStringView secao, QStringView chave)
{
    return platform::IniFile(c.pastaPrograma + QStringLiteral("conf.ini")).readString(secao, chave).trimmed();
}

shell::ui::CadastroContext contextoCadastro(const ContextoJanelas& c, MenuJanelas& janelas)
{
    return shell::ui::CadastroContext {c.dialogs, *c.modules.dmgeral, *c.modules.DMSeparado, *c.modules.DMExtra, {},
                                       {}, [&janelas](const QString& classe) { return janelas.instancia(classe); }};
}

shell::AcessoAdministrador acessoAdministrador(const ContextoJanelas& c)
{
    return {c.temPermissao, [&c](const QString& senha) { return shell::confere_senha_root(c.modules.dmgeral->UniConnection1, senha); }};
}

bool liberacao(const ContextoJanelas& c, const QString& programa, const QString& coluna, const QString& motivo)
{
    return shell::verifica_permissao_liberacao(
        *c.modules.dmgeral, *c.modules.DMExtra, c.supervisor,
        platform::ui::alertFunction(c.dialogs), programa, coluna, motivo);
}

bool temDireito(const ContextoJanelas& c, const QString& codigo, const QString& coluna)
{
    return c.temPermissao && c.temPermissao(codigo, coluna);
}

void ocupado(const ContextoJanelas& c, bool ligado)
{
    shell::ui::ocupado(c.loading, ligado);
}

bool confirmaOkCancela(const ContextoJanelas& c, const QString& titulo, const QString& pergunta)
{
    using platform::ui::DialogButton;
    return c.dialogs.ask(titulo, pergunta, platform::ui::MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel,
                         DialogButton::Ok)
        == DialogButton::Ok;
}

std::optional<QString> pedeTexto(const ContextoJanelas& c, const QString& titulo, const QString& rotulo)
{
    QString valor;
    if (!c.dialogs.inputQuery(titulo, rotulo, valor))
        return std::nullopt;
    return valor;
}

std::optional<QUrl> enderecoAjuda(const ContextoJanelas& c, const QString& pagina)
{
    const QUrl url(c.enderecos.siteAjuda + pagina);
    if (c.enderecos.siteAjuda.isEmpty() || !url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http"))
        return std::nullopt;
    return url;
}

void previsualiza(platform::report::ReportDocument& doc)
{
    platform::report::ReportPreview janela(doc, QApplication::activeWindow());
    janela.exec();
}

void mostraTexto(MenuJanelas& janelas, const QStringList& linhas)
{
    auto* w = dynamic_cast<sales::ui::TfrmVisualiza_Relatorio*>(janelas.instancia(QStringLiteral("TfrmVisualiza_Relatorio")));
    if (!w)
        return;
    w->limpa();
    for (const QString& l : linhas)
        w->adiciona(l);
    w->exec();
}

void abreCadastro(MenuJanelas& janelas, const QString& classe, const QVariant& codigo)
{
    QDialog* w = janelas.instancia(classe);
    if (!w)
        return;
    if (codigo.isValid() && !codigo.isNull())
        shell::globals().codigo_localizar = codigo.toString();
    if (auto* b = dynamic_cast<platform::ui::BaseWindow*>(w))
        (void)b->showModal();
    else
        (void)w->exec();
}

std::optional<int> escolhePedido(MenuJanelas& janelas)
{
    return sales::telefone::ui::escolhePedido(janelas.instancia(QStringLiteral("TfrmConsulta_Pedidos")));
}

std::optional<int> escolheCliente(MenuJanelas& janelas)
{
    return registers::consultas::ui::escolheCliente(janelas.instancia(QStringLiteral("TfrmConsulta_Clientes")));
}

std::optional<int> escolheFornecedor(MenuJanelas& janelas)
{
    QDialog* consulta = janelas.instancia(QStringLiteral("TfrmConsulta_fornecedor"));
    auto* w = dynamic_cast<platform::ui::BaseWindow*>(consulta);
    if (!w || !registers::consultas::ui::fornecedorAtual(consulta) || w->showModal() != platform::ui::ModalResult::Ok)
        return std::nullopt;
    const auto id = registers::consultas::ui::fornecedorAtual(consulta);
    if (!id || id->isNull())
        return std::nullopt;
    return id->toInt();
}

std::optional<QString> escolheBanco(MenuJanelas& janelas)
{
    auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Banco*>(janelas.instancia(QStringLiteral("TfrmConsulta_Banco")));
    if (!w || w->showModal() != platform::ui::ModalResult::Ok || !w->qryConsulta_Banco.isActive() || w->qryConsulta_Banco.isEmpty())
        return std::nullopt;
    return w->qryConsulta_Banco.fieldByName(QStringLiteral("banco")).asString().trimmed();
}

std::optional<QString> escolheContato(MenuJanelas& janelas, shell::Tdmgeral& dm, const QString& sql, int idCliente)
{
    auto* picker = dynamic_cast<registers::consultas::ui::TfrmClientes_Contato*>(
        janelas.instancia(QStringLiteral("TfrmClientes_Contato")));
    if (!picker)
        return std::nullopt;
    auto& q = dm.qryClientes_Contatos;
    q.close();
    q.setSql(sql);
    q.setParam(QStringLiteral("id_cliente"), idCliente);
    q.open();
    picker->selecionado = false;
    picker->showModal();
    const QString email = picker->emailEscolhido();
    if (email.isEmpty())
        return std::nullopt;
    return email;
}

namespace {

void mostraContatos(MenuJanelas& janelas, platform::db::Query& q, const QString& sql, int id, const QString& classe)
{
    q.close();
    q.setSql(sql);
    q.setParam(QStringLiteral("id"), id);
    q.open();
    if (auto* w = dynamic_cast<platform::ui::BaseWindow*>(janelas.instancia(classe)))
        (void)w->showModal();
}

} // namespace

void mostraContatosCliente(MenuJanelas& janelas, shell::Tdmgeral& dm, int idCliente)
{
    mostraContatos(janelas, dm.qryClientes_Contatos, QStringLiteral("select * from clientes_contatos where id_cliente = :id"),
                   idCliente, QStringLiteral("TfrmClientes_Contato"));
}

void mostraContatosFornecedor(MenuJanelas& janelas, shell::Tdmgeral& dm, int idFornecedor)
{
    mostraContatos(janelas, dm.qryFornecedores_Contatos,
                   QStringLiteral("select * from fornecedores_contatos where codigo_fornecedores = :id"), idFornecedor,
                   QStringLiteral("TfrmFornecedores_Contato"));
}

} // namespace kiv::programa
