/*
 * Links the class name of each stock window to a factory that builds it, so a window can be opened
 * by name without the caller knowing its type. Registration itself creates no window: it stores
 * closures, and the context and busy overlay are asked for only when a factory runs. The factories
 * differ just in what they hand to the constructor: the context alone, the context with the
 * program folder, or these plus the overlay or the secret protector.
 */
#include "registers/estoque/ui/JanelasEstoque.h"

#include "platform/ui/TypedWindow.h"
#include "registers/estoque/ui/TfrmEstoque_Avaliacao.h"
#include "registers/estoque/ui/TfrmExcluir_Produtos.h"
#include "registers/estoque/ui/TfrmHistorico_Movimentacao.h"
#include "registers/estoque/ui/TfrmLevantamento_Estoque.h"
#include "registers/estoque/ui/TfrmManutencao_Cadastros.h"
#include "registers/estoque/ui/TfrmManutencao_Precos.h"
#include "registers/estoque/ui/TfrmPreco_Filial.h"
#include "registers/estoque/ui/TfrmRotinas_Fiscais.h"
#include "registers/estoque/ui/TfrmZerar_Estoque_Grupo.h"
#include "registers/estoque/ui/TfrmZerar_Estoque_Negativo.h"
#include "registers/estoque/ui/TfrmRel_Fisico_Financeira.h"
#include "registers/estoque/ui/TfrmRel_Movimento_Produto.h"
#include "registers/estoque/ui/TfrmRel_Estoque.h"
#include "registers/estoque/ui/TfrmRel_Estoque_Negativo.h"
#include "registers/estoque/ui/TfrmRel_Estoque_Minimo.h"
#include "registers/estoque/ui/TfrmRel_Produtos_Sem_Movimento.h"
#include "registers/estoque/ui/TfrmRel_Movimentacao_Estoque.h"
#include "registers/estoque/ui/TfrmRel_Movimento_CFOP.h"
#include "registers/estoque/ui/TfrmRel_Movimento_CST.h"

namespace kiv::registers::estoque::ui {

// The registra callback is used only during this call, but the factories it receives can run much
// later. They therefore capture the context provider, the folder and the overlay provider by
// value. The segredos pointer is copied as a bare pointer, so the object behind it must outlive
// the factories. A new window needs its header above and one more entry here.
void registraJanelasEstoque(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, QString pastaPrograma,
    std::function<kiv::shell::ui::TfrmLoading*()> loading, const kiv::platform::crypto::SecretProtector* segredos)
{
    // The name is the lookup key, so it must match exactly what the opening code asks for.
    // contexto() is called inside the lambda, which gives each window the context as it stands
    // when opened, not as it was at registration.
    registra(QStringLiteral("TfrmManutencao_Precos"),
             [contexto] { return platform::ui::makeWindow<TfrmManutencao_Precos>(contexto()); });
    registra(QStringLiteral("TfrmZerar_Estoque_Negativo"),
             [contexto] { return platform::ui::makeWindow<TfrmZerar_Estoque_Negativo>(contexto()); });
    registra(QStringLiteral("TfrmZerar_Estoque_Grupo"),
             [contexto] { return platform::ui::makeWindow<TfrmZerar_Estoque_Grupo>(contexto()); });
    registra(QStringLiteral("TfrmEstoque_Avaliacao"),
             [contexto] { return platform::ui::makeWindow<TfrmEstoque_Avaliacao>(contexto()); });
    registra(QStringLiteral("TfrmExcluir_Produtos"),
             [contexto] { return platform::ui::makeWindow<TfrmExcluir_Produtos>(contexto()); });
    // From here some windows also take the program folder, copied into the closure because the
    // parameter is gone once registration ends.
    registra(QStringLiteral("TfrmRotinas_Fiscais"), [contexto, pastaPrograma] {
        return platform::ui::makeWindow<TfrmRotinas_Fiscais>(contexto(), pastaPrograma);
    });
    registra(QStringLiteral("TfrmLevantamento_Estoque"), [contexto, pastaPrograma] {
        return platform::ui::makeWindow<TfrmLevantamento_Estoque>(contexto(), pastaPrograma);
    });
    registra(QStringLiteral("TfrmManutencao_Cadastros"), [contexto, pastaPrograma] {
        return platform::ui::makeWindow<TfrmManutencao_Cadastros>(contexto(), pastaPrograma);
    });
    // The one window that is given the secret protector. The pointer is passed on as received,
    // null included, and ownership stays with the caller.
    registra(QStringLiteral("TfrmPreco_Filial"), [contexto, segredos, pastaPrograma] {
        return platform::ui::makeWindow<TfrmPreco_Filial>(contexto(), segredos, pastaPrograma);
    });
    // The overlay provider may be empty, and calling an empty std::function would throw, so it is
    // tested first and the window gets a null overlay instead. The provider is asked at each
    // opening, so an overlay created after registration is still found. The report entries below
    // follow the same pattern.
    registra(QStringLiteral("TfrmRel_Movimento_Produto"), [contexto, pastaPrograma, loading] {
        return platform::ui::makeWindow<TfrmRel_Movimento_Produto>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
    registra(QStringLiteral("TfrmRel_Estoque"), [contexto, pastaPrograma, loading] {
        return platform::ui::makeWindow<TfrmRel_Estoque>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
    registra(QStringLiteral("TfrmRel_Estoque_Negativo"), [contexto, pastaPrograma, loading] {
        return platform::ui::makeWindow<TfrmRel_Estoque_Negativo>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
    registra(QStringLiteral("TfrmRel_Estoque_Minimo"), [contexto, pastaPrograma, loading] {
        return platform::ui::makeWindow<TfrmRel_Estoque_Minimo>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
    registra(QStringLiteral("TfrmRel_Produtos_Sem_Movimento"), [contexto, pastaPrograma, loading] {
        return platform::ui::makeWindow<TfrmRel_Produtos_Sem_Movimento>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
    registra(QStringLiteral("TfrmRel_Movimentacao_Estoque"), [contexto, pastaPrograma, loading] {
        return platform::ui::makeWindow<TfrmRel_Movimentacao_Estoque>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
    registra(QStringLiteral("TfrmRel_Movimento_CFOP"), [contexto, pastaPrograma, loading] {
        return platform::ui::makeWindow<TfrmRel_Movimento_CFOP>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
    registra(QStringLiteral("TfrmRel_Movimento_CST"), [contexto, pastaPrograma, loading] {
        return platform::ui::makeWindow<TfrmRel_Movimento_CST>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
    // This window takes no overlay, so the provider is not captured, although it stands among the
    // reports that do.
    registra(QStringLiteral("TfrmHistorico_Movimentacao"), [contexto, pastaPrograma] {
        return platform::ui::makeWindow<TfrmHistorico_Movimentacao>(contexto(), pastaPrograma);
    });
    registra(QStringLiteral("TfrmRel_Fisico_Financeira"), [contexto, pastaPrograma, loading] {
        return platform::ui::makeWindow<TfrmRel_Fisico_Financeira>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
}

} // namespace kiv::registers::estoque::ui
