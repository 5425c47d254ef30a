/*
 * Runs the service-order screen's dialogs, its prints and its photographs. A window is fetched by
 * class name from the registry in ContextoOS, given its order through `abre` where it needs one,
 * shown, and then read for its result. Prints are built from the database and handed to the
 * context's viewer or to the preview, with a ReportError turned into an alert. A photograph is a
 * file in the configured folder plus a row in the database, and adding one keeps the two in step.
 * The session stays the caller's: these routines read its state, and the closing window reloads it
 * through callbacks.
 */
#include "services/ui/DialogosOS.h"

#include "platform/ini/IniFile.h"
#include "platform/report/ReportError.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "services/os/FechamentoOS.h"
#include "services/os/FotosOS.h"
#include "services/os/ImpressaoOS.h"
#include "services/os/SessaoOS.h"
#include "services/ui/TfrmConsulta_Os.h"
#include "services/ui/TfrmImporta_Pedido.h"
#include "services/ui/TfrmManutencao_evento.h"
#include "services/ui/TfrmOS_Fechamento.h"
#include "services/ui/TfrmOS_Pesquisa.h"
#include "services/ui/TfrmReimprime_OS.h"
#include "shell/Gravacao.h"
#include "shell/uPermissoes.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/Tdmgeral.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QWindow>

namespace kiv::services::ui {

namespace {

// Null when the context has no registry, so callers test the pointer before using it. The registry
// hands out a plain dialog, so T has to be the class that `classe` names.
template <class T>
T* janela(const ContextoOS& c, const char* classe)
{
    if (!c.cadastro.janela)
        return nullptr;
    return platform::ui::windowAs<T>(c.cadastro.janela(QString::fromLatin1(classe)));
}

platform::db::Connection& conexao(const ContextoOS& c) { return c.cadastro.dmgeral.UniConnection1; }

// The report is the caller's local variable, passed by reference: a viewer set in the context must
// be done with it when it returns.
void mostra(const ContextoOS& c, platform::report::Report& r)
{
    if (c.mostraRelatorio)
        c.mostraRelatorio(r);
    else
        mostraPrevia(r, nullptr);
}


// Tells the user why the action is refused, so callers simply return.
bool emEdicao(const ContextoOS& c, const os::SessaoOS& sessao)
{
    if (sessao.editando())
        return true;
    c.cadastro.dialogs.alert(QStringLiteral("Atenção"), QStringLiteral("Somente no modo de modificação ou inserção"));
    return false;
}

// The ini file is read at each call. Paths are joined without adding a separator, so both
// pastaPrograma and CAMINHO_FOTOS must end in one: "fotos/" and "a.jpg" give "fotos/a.jpg", while
// "fotos" would give "fotosa.jpg".
QString pastaFotos(const ContextoOS& c)
{
    return platform::IniFile(c.pastaPrograma + QStringLiteral("conf.ini")).readString(u"GERAL", u"CAMINHO_FOTOS");
}

} // namespace

bool direitoOS(const ContextoOS& c, const QString& programa, const QString& coluna)
{
    if (c.cadastro.tem_permissao)
        return c.cadastro.tem_permissao(programa, coluna);
    return shell::tem_permissao(c.cadastro.dmgeral.qryPermissao, programa, coluna);
}

QImage logoEmpresa(const ContextoOS& c)
{
    if (c.logo)
        return c.logo();
    // The company row is read only when its query is open and has one. With no logo stored, or
    // bytes that are no image, the result is a null QImage.
    const auto& empresa = c.cadastro.dmgeral.qryEmpresa;
    if (empresa.isActive() && !empresa.isEmpty())
        if (const auto* f = empresa.findField(QStringLiteral("logo")); f && !f->isNull())
            return QImage::fromData(f->value().toByteArray());
    return {};
}

std::optional<int> pesquisaOS(const ContextoOS& c)
{
    auto* w = janela<TfrmOS_Pesquisa>(c, "TfrmOS_Pesquisa");
    // Any closing other than Ok gives nothing, and the window's current row is then not read.
    if (!w || shell::ui::mostraModal(*w) != platform::ui::ModalResult::Ok)
        return std::nullopt;
    return w->selecionada();
}

std::optional<int> consultaOS(const ContextoOS& c)
{
    auto* w = janela<TfrmConsulta_Os>(c, "TfrmConsulta_Os");
    if (!w)
        return std::nullopt;
    (void)shell::ui::mostraModal(*w);
    return w->selecionada();
}

// Does nothing, without a message, while the order is being edited or when there is none.
void reimprimeOS(const ContextoOS& c, const os::SessaoOS& sessao)
{
    auto* w = janela<TfrmReimprime_OS>(c, "TfrmReimprime_OS");
    if (!w || sessao.editando() || !sessao.temOrdem())
        return;
    w->abre(sessao.os().id_os, sessao.editando());
    w->mostraRelatorio = c.mostraRelatorio;
    (void)shell::ui::mostraModal(*w);
}

// The right and the product check come first and tell the user what is wrong; a missing window or
// order just gives false. True means that the closing window was opened, not that the order was
// closed.
bool fechaOS(const ContextoOS& c, os::SessaoOS& sessao, std::function<void()> fechada)
{
    if (!direitoOS(c, QString::fromLatin1(os::kProgramaOs), QStringLiteral("acesso"))) {
        c.cadastro.dialogs.showMessage(os::kAcessoNegado);
        return false;
    }
    if (const auto m = os::confereProdutoServico(conexao(c))) {
        c.cadastro.dialogs.alert(m->titulo, m->texto);
        return false;
    }
    auto* w = janela<TfrmOS_Fechamento>(c, "TfrmOS_Fechamento");
    if (!w || !sessao.temOrdem())
        return false;
    // Both callbacks run after this routine has returned and hold the session by reference, so the
    // session must outlive the window's use of them. The first reloads before calling `fechada`,
    // which therefore finds the reloaded order.
    w->abre(
        sessao.os().id_os,
        [&sessao, fechada = std::move(fechada)] {
            (void)sessao.recarrega();
            if (fechada)
                fechada();
        },
        [&sessao] { (void)sessao.recarrega(); });
    // Beside the order screen, which the menu shows modally (it opened behind it and took no click).
    shell::ui::mostraAoLado(*w);
    return true;
}

std::optional<os::ImportacaoPedido> importaPedido(const ContextoOS& c, const os::SessaoOS& sessao)
{
    auto* w = janela<TfrmImporta_Pedido>(c, "TfrmImporta_Pedido");
    if (!w)
        return std::nullopt;
    // The last argument tells the window whether the order already has lines in its parts grid.
    w->abre(sessao.os().id_os, sessao.versao(), !sessao.linhas(os::Grade::Pecas).isEmpty());
    if (shell::ui::mostraModal(*w) != platform::ui::ModalResult::Ok)
        return std::nullopt;
    return w->importacao();
}

bool manutencaoEventos(const ContextoOS& c, os::SessaoOS& sessao, int indice)
{
    auto* w = janela<TfrmManutencao_evento>(c, "TfrmManutencao_evento");
    if (!w)
        return false;
    w->abre(sessao, indice);
    (void)shell::ui::mostraModal(*w);
    // How the window was closed does not matter here; the answer is the window's state afterwards.
    return w->temEvento();
}

namespace {

// Building and showing are both inside the try, so a ReportError from either becomes an alert;
// other exceptions go on to the caller.
void checklist(const ContextoOS& c, const os::SessaoOS& sessao, os::Checklist tipo)
{
    if (!sessao.temOrdem())
        return;
    try {
        const os::ImpressaoChecklist d(conexao(c), sessao.os().id_os, tipo);
        auto r = d.monta(logoEmpresa(c));
        mostra(c, r);
    } catch (const platform::report::ReportError& e) {
        c.cadastro.dialogs.alert(QStringLiteral("Erro"), e.message());
    }
}

} // namespace

void imprimeChecklistServico(const ContextoOS& c, const os::SessaoOS& sessao) { checklist(c, sessao, os::Checklist::Servicos); }
void imprimeChecklistEntrada(const ContextoOS& c, const os::SessaoOS& sessao) { checklist(c, sessao, os::Checklist::Entrada); }

void analiseCompras(const ContextoOS& c, const os::SessaoOS& sessao)
{
    // An empty text means the analysis is allowed; otherwise the text is the reason shown.
    const QString recusa = os::recusaAnaliseCompras(sessao.editando(), sessao.os().id_os_status);
    if (!recusa.isEmpty()) {
        c.cadastro.dialogs.alert(QStringLiteral("Erro"), recusa);
        return;
    }
    try {
        const os::AnaliseCompras a(conexao(c), sessao.os().id_os);
        auto r = a.monta();
        mostra(c, r);
    } catch (const platform::report::ReportError& e) {
        c.cadastro.dialogs.alert(QStringLiteral("Erro"), e.message());
    }
}

QList<FotoOS> fotosOS(const ContextoOS& c, int idOs)
{
    QList<FotoOS> r;
    for (const auto& f : os::fotosDaOS(conexao(c), idOs))
        r.append({f.idOsImagem, f.imagem});
    return r;
}

QString caminhoFoto(const ContextoOS& c, const QString& imagem) { return pastaFotos(c) + imagem; }

// Steps run from the cheapest to undo: editing state, file choice, name, copy, row. Each failure
// ends with nothing returned.
std::optional<QString> adicionaFoto(const ContextoOS& c, const os::SessaoOS& sessao)
{
    if (!emEdicao(c, sessao))
        return std::nullopt;
    const QString arquivo = c.escolheImagem ? c.escolheImagem() : QFileDialog::getOpenFileName(nullptr);
    if (arquivo.isEmpty())
        return std::nullopt;
    const QDateTime agora = c.agora ? c.agora() : QDateTime::currentDateTime();
    const QString nome = os::nomeFoto(agora, sessao.os().id_os, arquivo);
    const QString destino = caminhoFoto(c, nome);
    // The file goes in first: a row is stored only for a photograph that is in the folder.
    if (QFileInfo::exists(destino))
        QFile::remove(destino);
    // QFile::copy never overwrites, so a file left under this name had to be removed first.
    if (!QFile::copy(arquivo, destino)) {
        c.cadastro.dialogs.showMessage(QStringLiteral("Imagem inválida, escolha outra"));
        return std::nullopt;
    }
    try {
        (void)os::insereFoto(conexao(c), sessao.os().id_os, nome);
    } catch (const std::exception& e) {
        // Without its row the copy would stay in the folder with nothing pointing to it.
        QFile::remove(destino);
        c.cadastro.dialogs.showMessage(shell::mensagemErro(e));
        return std::nullopt;
    }
    return nome;
}

bool excluiFoto(const ContextoOS& c, const os::SessaoOS& sessao, int idOsImagem)
{
    // The editing test comes first, so its alert appears even when no photograph is current; a
    // number of zero or less is then refused silently.
    if (!emEdicao(c, sessao) || idOsImagem <= 0)
        return false;
    if (c.cadastro.dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja deletar foto?"), platform::ui::MessageIcon::Question,
                               platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel)
        != platform::ui::DialogButton::Ok)
        return false;
    os::apagaFoto(conexao(c), idOsImagem);
    return true;
}

} // namespace kiv::services::ui
