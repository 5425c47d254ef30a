/*
 * Connects report window class names to factories that build the windows. Registration itself
 * creates no window: it passes a name and a closure to the registra callback, and the context and
 * loading window are obtained when a factory runs. Windows with a class of their own go through
 * registraUma(), while the entries of cadastros() share TfrmRel_Cadastro and differ by the
 * description each one carries.
 */
#include "reports/ui/JanelasRelatorios.h"

#include "platform/ui/TypedWindow.h"
#include "reports/ui/JanelasAnalise.h"
#include "reports/ui/JanelasCadastros.h"
#include "reports/ui/JanelasImpostos.h"
#include "reports/ui/JanelasListasPreco.h"
#include "reports/ui/JanelasNotas.h"
#include "reports/ui/TfrmComissao_Vendedor.h"
#include "reports/ui/TfrmGerenciais_Arquivos.h"
#include "reports/ui/TfrmProdutos_Vendedor.h"
#include "reports/ui/TfrmMarketplace.h"
#include "reports/ui/TfrmRel_Apuracao.h"
#include "reports/ui/TfrmRel_Devolucao.h"
#include "reports/ui/TfrmRel_Gerenciais.h"
#include "reports/ui/TfrmRel_Pedidos.h"
#include "reports/ui/TfrmRel_Vendas_Marcas.h"

namespace kiv::reports::ui {

namespace {
// T must be constructible from the context, the folder and a loading pointer, in that order. A
// window that needs other arguments has to be registered separately, as the cadastros() loop does.
template <class T>
void registraUma(const std::function<void(const QString&, std::function<std::unique_ptr<QDialog>()>)>& registra,
                 const QString& classe, const std::function<kiv::shell::ui::CadastroContext()>& contexto,
                 const QString& pasta, const std::function<kiv::shell::ui::TfrmLoading*()>& loading)
{
    // Captures are by value because the factory outlives this call and the references would
    // dangle. contexto() runs at each opening, so every window gets the context as it is then. An
    // empty loading function is tested first, since calling one would throw
    // std::bad_function_call; the window then receives null.
    registra(classe, [contexto, pasta, loading] { return platform::ui::makeWindow<T>(contexto(), pasta, loading ? loading() : nullptr); });
}
} // namespace

// registra is used only during this call, whereas the other arguments are copied into every
// factory. Whatever contexto and loading refer to must therefore live as long as the factories can
// be called.
void registraJanelasRelatorios(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, QString pastaPrograma,
    std::function<kiv::shell::ui::TfrmLoading*()> loading)
{
    // The class is written twice, as template argument and as text. The compiler does not compare
    // the two, so a wrong text would register the window under a name that nobody asks for. Keep
    // both in step when adding or renaming a window.
    registraUma<TfrmRel_Pedidos>(registra, QStringLiteral("TfrmRel_Pedidos"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Devolucao>(registra, QStringLiteral("TfrmRel_Devolucao"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Clientes>(registra, QStringLiteral("TfrmRel_Clientes"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Aniversariantes>(registra, QStringLiteral("TfrmRel_Aniversariantes"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Produtos>(registra, QStringLiteral("TfrmRel_Produtos"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Produtos_CST_00>(registra, QStringLiteral("TfrmRel_Produtos_CST_00"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Gerenciais>(registra, QStringLiteral("TfrmRel_Gerenciais"), contexto, pastaPrograma, loading);
    registraUma<TfrmComissao_Vendedor>(registra, QStringLiteral("TfrmComissao_Vendedor"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Vendas_Marcas>(registra, QStringLiteral("TfrmRel_Vendas_Marcas"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Custo_Venda>(registra, QStringLiteral("TfrmRel_Custo_Venda"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce>(registra, QStringLiteral("TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce"), contexto,
                                                         pastaPrograma, loading);
    registraUma<TfrmRel_Notas_Cfop>(registra, QStringLiteral("TfrmRel_Notas_Cfop"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Transportadora_Fretes>(registra, QStringLiteral("TfrmRel_Transportadora_Fretes"), contexto, pastaPrograma, loading);
    registraUma<TfrmGerenciais_Arquivos>(registra, QStringLiteral("TfrmGerenciais_Arquivos"), contexto, pastaPrograma, loading);
    registraUma<TfrmNF_CST_Piscofins>(registra, QStringLiteral("TfrmNF_CST_Piscofins"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_NF_CST_ICM>(registra, QStringLiteral("TfrmRel_NF_CST_ICM"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Notas_Emitidas_NCM>(registra, QStringLiteral("TfrmRel_Notas_Emitidas_NCM"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Fat_Produtos_Monofasicos>(registra, QStringLiteral("TfrmRel_Fat_Produtos_Monofasicos"), contexto, pastaPrograma, loading);
    registraUma<TfrmProdutos_cst_00_icm_0>(registra, QStringLiteral("TfrmProdutos_cst_00_icm_0"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_ProdutosCusto>(registra, QStringLiteral("TfrmRel_ProdutosCusto"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Lista_Preco>(registra, QStringLiteral("TfrmRel_Lista_Preco"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Faturamento_Grupo>(registra, QStringLiteral("TfrmRel_Faturamento_Grupo"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Clientes_Movimento_Compra>(registra, QStringLiteral("TfrmRel_Clientes_Movimento_Compra"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Pedidos_Abaixo_Margem_Min>(registra, QStringLiteral("TfrmRel_Pedidos_Abaixo_Margem_Min"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Resumo_Fisico_Vendas>(registra, QStringLiteral("TfrmRel_Resumo_Fisico_Vendas"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Apuracao>(registra, QStringLiteral("TfrmRel_Apuracao"), contexto, pastaPrograma, loading);
    registraUma<TfrmMarketplace>(registra, QStringLiteral("TfrmMarketplace"), contexto, pastaPrograma, loading);
    registraUma<TfrmProdutos_Vendedor>(registra, QStringLiteral("TfrmProdutos_Vendedor"), contexto, pastaPrograma, loading);
    // One class serves all these entries, so the lookup name comes from the data and a new entry
    // in cadastros() is registered without a change here.
    for (const Cadastro& c : cadastros())
        registra(c.classe, [c, contexto, pastaPrograma, loading] {
            // c was captured by copy although the loop variable is a reference, so the factory
            // keeps its own description after the loop ends. It goes in as an extra first
            // argument, which is why registraUma() does not fit.
            return platform::ui::makeWindow<TfrmRel_Cadastro>(c, contexto(), pastaPrograma, loading ? loading() : nullptr);
        });
}

} // namespace kiv::reports::ui
