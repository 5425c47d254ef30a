/*
 * Hands the registry one factory per product window, keyed by class name, after filling in the
 * services the caller left empty. The factories copy `contexto` and, where needed, the completed
 * `servicos`, and ask for the context only when a window is created.
 */
#include "registers/produtos/ui/JanelasProdutos.h"

#include "platform/ini/IniFile.h"
#include "platform/ui/TypedWindow.h"
#include "registers/produtos/ui/TfrmCad_Fornecedores_Itens_Estoque.h"
#include "registers/produtos/ui/TfrmCad_Prod_Temp.h"
#include "registers/produtos/ui/TfrmCatalogo_Imagens.h"
#include "registers/produtos/ui/TfrmCopia_Cad_Produto.h"
#include "registers/produtos/ui/TfrmEtiqueta_Gondola.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>

namespace kiv::registers::produtos::ui {

void registraJanelasProdutos(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, ServicosProdutos servicos)
{
    // Defaults go in before the first factory is registered, because the factories copy `servicos`
    // and would not see a later change. A caller's own function, such as one that avoids a real
    // dialog, is kept.
    if (!servicos.escolheFoto)
        servicos.escolheFoto = [](QWidget* parent) {
            // Returns an empty string when the user cancels.
            return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                                QStringLiteral("Imagens (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)"));
        };
    if (!servicos.iniciaPrograma)
        servicos.iniciaPrograma = [](const QString& caminho) {
            // A missing program gives false without a start being tried. startDetached lets the
            // program outlive this one.
            return QFileInfo::exists(caminho) && QProcess::startDetached(caminho, {});
        };
    registra(QStringLiteral("TfrmCad_Produtos"), [contexto, servicos] {
        return platform::ui::makeWindow<TfrmCad_Produtos>(contexto(), servicos);
    });
    registra(QStringLiteral("TfrmCopia_Cad_Produto"), [contexto] {
        return platform::ui::makeWindow<TfrmCopia_Cad_Produto>(contexto());
    });
    registra(QStringLiteral("TfrmCad_Prod_Temp"), [contexto, servicos] {
        return platform::ui::makeWindow<TfrmCad_Prod_Temp>(contexto(), servicos.agora);
    });
    registra(QStringLiteral("TfrmCad_Fornecedores_Itens_Estoque"), [contexto] {
        return platform::ui::makeWindow<TfrmCad_Fornecedores_Itens_Estoque>(contexto());
    });
    registra(QStringLiteral("TfrmCatalogo_Imagens"), [contexto, servicos] {
        const kiv::shell::ui::CadastroContext c = contexto();
        std::function<QString()> pasta = servicos.pastaFotos;
        // Without a folder function from the caller, the photo folder comes from conf.ini in the
        // program folder. The file is opened at each call, so a changed CAMINHO_FOTOS is seen
        // without opening the window anew.
        if (!pasta) {
            const QString conf = QDir(c.dmgeral.programFolder()).filePath(QStringLiteral("conf.ini"));
            pasta = [conf] { return platform::IniFile(conf).readString(u"GERAL", u"CAMINHO_FOTOS"); };
        }
        return platform::ui::makeWindow<TfrmCatalogo_Imagens>(c.dmgeral.UniConnection1, std::move(pasta));
    });
    registra(QStringLiteral("TfrmEtiqueta_Gondola"), [contexto] {
        // The system path is read when the window is created, not at registration.
        return platform::ui::makeWindow<TfrmEtiqueta_Gondola>(contexto(), kiv::shell::globals().caminho_sistema);
    });
}

} // namespace kiv::registers::produtos::ui
