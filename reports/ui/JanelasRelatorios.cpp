#include "reports/ui/JanelasRelatorios.h"

#include "platform/ui/TypedWindow.h"
#include "reports/ui/JanelasCadastros.h"
#include "reports/ui/TfrmProdutos_Vendedor.h"
#include "reports/ui/TfrmRel_Devolucao.h"
#include "reports/ui/TfrmRel_OS.h"
#include "reports/ui/TfrmRel_Pedidos.h"

namespace kiv::reports::ui {

namespace {
template <class T>
void registraUma(const std::function<void(const QString&, std::function<std::unique_ptr<QDialog>()>)>& registra,
                 const QString& classe, const std::function<kiv::shell::ui::CadastroContext()>& contexto,
                 const QString& pasta, const std::function<kiv::shell::ui::TfrmLoading*()>& loading)
{
    registra(classe, [contexto, pasta, loading] { return platform::ui::makeWindow<T>(contexto(), pasta, loading ? loading() : nullptr); });
}
} // namespace

void registraJanelasRelatorios(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, QString pastaPrograma,
    std::function<kiv::shell::ui::TfrmLoading*()> loading)
{
    registraUma<TfrmRel_Pedidos>(registra, QStringLiteral("TfrmRel_Pedidos"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Devolucao>(registra, QStringLiteral("TfrmRel_Devolucao"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Clientes>(registra, QStringLiteral("TfrmRel_Clientes"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Aniversariantes>(registra, QStringLiteral("TfrmRel_Aniversariantes"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Produtos>(registra, QStringLiteral("TfrmRel_Produtos"), contexto, pastaPrograma, loading);
    registraUma<TfrmRel_Produtos_CST_00>(registra, QStringLiteral("TfrmRel_Produtos_CST_00"), contexto, pastaPrograma, loading);
    registraUma<TfrmProdutos_Vendedor>(registra, QStringLiteral("TfrmProdutos_Vendedor"), contexto, pastaPrograma, loading);
    for (const DefinicaoOs& d : definicoesOs())
        registra(QLatin1String(d.classe), [tipo = d.tipo, contexto, pastaPrograma, loading] {
            return platform::ui::makeWindow<TfrmRel_OS>(tipo, contexto(), pastaPrograma, loading ? loading() : nullptr);
        });
    for (const Cadastro& c : cadastros())
        registra(c.classe, [c, contexto, pastaPrograma, loading] {
            return platform::ui::makeWindow<TfrmRel_Cadastro>(c, contexto(), pastaPrograma, loading ? loading() : nullptr);
        });
}

} // namespace kiv::reports::ui
