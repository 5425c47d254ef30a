/*
 * Hands the registry one factory per stock window, keyed by class name. Nothing is built here:
 * each factory keeps its own copy of `contexto` and `servicos` and asks for the context when a
 * window is created, so it gets the values of that moment.
 */
#include "registers/produtos/ui/JanelasFichaEstoque.h"

#include "platform/ui/TypedWindow.h"
#include "registers/produtos/ui/TfrmCad_Estoque.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "registers/produtos/ui/TfrmConversoes.h"
#include "registers/produtos/ui/TfrmDetalhes_Compra.h"
#include "registers/produtos/ui/TfrmEm_compra.h"
#include "shell/ui/TfrmConsulta_Produtos_2.h"

namespace kiv::registers::produtos::ui {

void registraJanelasFichaEstoque(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, ServicosFichaEstoque servicos)
{
    registra(QStringLiteral("TfrmCad_Estoque"), [contexto, servicos] {
        return platform::ui::makeWindow<TfrmCad_Estoque>(contexto(), ServicosEstoque{servicos.agora});
    });
    // The busy overlay is fetched when the look-up is created, since it may not exist yet at
    // registration; without a source the window gets null. The photo folder is passed on as a
    // function, still unevaluated.
    registra(QStringLiteral("TfrmConsulta_Produtos"), [contexto, servicos] {
        ServicosConsultaProdutos s;
        s.loading = servicos.loading ? servicos.loading() : nullptr;
        s.pastaFotos = servicos.pastaFotos;
        return platform::ui::makeWindow<TfrmConsulta_Produtos>(contexto(), std::move(s));
    });
    registra(QStringLiteral("TfrmConversoes"), [contexto] { return platform::ui::makeWindow<TfrmConversoes>(contexto()); });
    registra(QStringLiteral("TfrmEm_compra"), [contexto] { return platform::ui::makeWindow<TfrmEm_compra>(contexto().dmgeral); });
    registra(QStringLiteral("TfrmDetalhes_Compra"),
             [contexto] { return platform::ui::makeWindow<TfrmDetalhes_Compra>(contexto().dmgeral); });
    // The context is taken once into a local because two of its members are needed.
    registra(QStringLiteral("TfrmConsulta_Produtos_2"), [contexto, servicos] {
        const auto c = contexto();
        return platform::ui::makeWindow<shell::ui::TfrmConsulta_Produtos_2>(c.dialogs, c.dmgeral,
                                                                    servicos.loading ? servicos.loading() : nullptr);
    });
}

} // namespace kiv::registers::produtos::ui
