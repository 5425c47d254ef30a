// The registers: the small reference tables from their descriptors, groups, NCM and its list, the
// look-ups, customers and the parties.
#include "app/janelas/Areas.h"

#include "platform/ui/TypedWindow.h"
#include "registers/clientes/ui/JanelasClientes.h"
#include "registers/clientes/ui/TfrmCad_Clientes.h"
#include "registers/consultas/ui/JanelasConsultas.h"
#include "registers/partes/ui/JanelasPartes.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "registers/ui/TfrmCad_Cartao_Credito.h"
#include "registers/ui/TfrmCad_Classificacao_Fiscal.h"
#include "registers/ui/TfrmCad_Comissao_Servico.h"
#include "registers/ui/TfrmCad_Grupo_Produtos.h"
#include "registers/ui/TfrmCad_Grupos2.h"
#include "registers/ui/TfrmLista_CST_NCM.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "store-sync/ui/JanelasLoja.h"

namespace kiv::programa {

// Leaves factories in the registry instead of windows: the modules and the register context are
// looked up when a factory runs. The factories that capture `c` or `janelas` do so by reference,
// so both must outlive the registry's use of them.
void registraCadastros(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    // A reference here, but the lambdas below capture it by value and so hold their own copy of
    // the function. They need one: the area record is a local of the registering routine and is
    // gone before a window is opened.
    const auto& cadastro = areas.cadastro;
    // The help address is a static member of the window class, set once here, so the factories
    // need not pass it to the windows they build.
    registers::ui::TfrmCad_Cartao_Credito::siteAjuda = c.enderecos.siteAjuda;
    registers::clientes::ui::TfrmCad_Clientes::siteAjuda = c.enderecos.siteAjuda;
    // Each name serves twice: as the registry key and as the argument that tells the shared
    // builder which register to make. A name added here must be one that builder knows.
    for (const char* classe :
         {"TfrmCad_Mov_Estoque", "TfrmCad_Motivo_Devolucao", "TfrmCad_Tipos_Titulo", "TfrmCad_Localizacao_Titulos",
          "TfrmCad_Operacao_Cobranca", "TfrmCad_Despesas_Financeiras", "TfrmCad_Plano_Conta_Despesa", "TfrmCad_Frete",
          "TfrmCad_Segmento_Mercado", "TfrmCad_Msg_Fechamento_Venda", "TfrmCad_grupos_servicos", "TfrmCad_Tipo_Historico",
          "TfrmCad_Filiais", "TfrmCad_Marca", "TfrmCad_Unidade_Produtos", "TfrmCad_Modalidade_Pagamento",
          "TfrmCad_Cartao_Credito", "TfrmCad_Prazo_Faturamento", "TfrmCad_Comissao_Produto", "TfrmCad_Icms_Interno",
          "TfrmCad_Icms_Externo", "TfrmCad_Reducao_Base_Calculo", "TfrmCad_Cod_Situacao_Tributaria", "TfrmCclasstrib",
          "TfrmCad_Anp"}) {
        // Capturing the bare `classe` pointer is sound because it points at a string literal,
        // which lasts for the whole run. A pointer into a temporary string would dangle by the
        // time the factory runs.
        janelas.registra(QString::fromLatin1(classe), [classe, cadastro, &janelas]() -> std::unique_ptr<QDialog> {
            std::unique_ptr<QDialog> w = registers::ui::criaCadastroAuxiliar(classe, cadastro());
            // The card operator's customer comes from the customer look-up.
            if (auto* cartao = dynamic_cast<registers::ui::TfrmCad_Cartao_Credito*>(w.get()))
                cartao->consultaClientes = [&janelas](QWidget*) -> QVariant {
                    // Turns the look-up's optional into the variant this register expects:
                    // customer 42 becomes QVariant(42), and a look-up closed without a choice
                    // becomes an invalid variant, so it cannot be mistaken for customer 0.
                    const auto id = escolheCliente(janelas);
                    return id ? QVariant(*id) : QVariant();
                };
            return w;
        });
    }
    janelas.registra(QStringLiteral("TfrmCad_Comissao_Servico"), [cadastro]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<registers::ui::TfrmCad_Comissao_Servico>(cadastro());
    });
    janelas.registra(QStringLiteral("TfrmCad_Grupo_Produtos"), [cadastro]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::ui::TfrmCad_Grupo_Produtos>(cadastro());
    });
    janelas.registra(QStringLiteral("TfrmCad_Grupos2"), [&c]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<registers::ui::TfrmCad_Grupos2>(c.dialogs, *c.modules.dmgeral, *c.modules.DMExtra,
                                                                        c.temPermissao);
    });
    // The overlay is asked for when the window is made, since the main window may not have one yet
    // at registration. A null pointer goes in when there is no function.
    janelas.registra(QStringLiteral("TfrmCad_Classificacao_Fiscal"), [&c, cadastro]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::ui::TfrmCad_Classificacao_Fiscal>(cadastro(), nullptr,
                                                                             c.loading ? c.loading() : nullptr);
    });
    janelas.registra(QStringLiteral("TfrmLista_CST_NCM"), [&c]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::ui::TfrmLista_CST_NCM>(*c.modules.dmgeral, c.pastaPrograma,
                                                                  c.loading ? c.loading() : nullptr);
    });

    registers::consultas::ui::registraJanelasConsultas(areas.registra, cadastro);
    registers::clientes::ui::ServicosClientes servicosClientes;
    servicosClientes.solicitaLiberacao = c.supervisor;
    // A customer sent to the online shop from its register.
    servicosClientes.enviaLoja = [cadastro](int id_cliente, bool enviaSenha) {
        // A new context is made for each customer sent, so the send works with the modules as they
        // are then and not as they were at registration.
        auto contexto = cadastro();
        return store_sync::ui::enviaClienteLoja(contexto, id_cliente, enviaSenha);
    };
    // The services are moved in here, so both routines must be set before this call;
    // `servicosClientes` is not to be used after it.
    registers::clientes::ui::registraJanelasClientes(areas.registra, cadastro, std::move(servicosClientes));
    registers::partes::ui::registraJanelasPartes(areas.registra, cadastro);
}

} // namespace kiv::programa
