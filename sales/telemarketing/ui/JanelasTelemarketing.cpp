/*
 * Registers factories that build the telephone-sales and telemarketing dialogs under their class
 * names. No window is built at registration: each factory keeps its own copy of the service
 * providers it needs and calls them when it runs, so a window gets the services as they are at
 * opening time. The order searches and the cash desk list take only a few of those services,
 * wrapped in small lambdas, while the other windows receive the whole set.
 */
#include "sales/telemarketing/ui/JanelasTelemarketing.h"

#include "sales/telefone/ui/TfrmCaixa_Consulta_Pedido.h"
#include "sales/telefone/ui/TfrmConsulta_Expedicao.h"
#include "sales/telefone/ui/TfrmConsulta_Pedidos.h"
#include "sales/telemarketing/ui/TfrmManutencao_Tele_Marketing.h"
#include "sales/telemarketing/ui/TfrmRel_Tele_Marketing.h"
#include "sales/telemarketing/ui/TfrmTele_Marketing.h"
#include "sales/telemarketing/ui/TfrmTele_Marketing_simples.h"
#include "platform/ui/TypedWindow.h"
#include "shell/Tdmgeral.h"

namespace kiv::sales::telemarketing::ui {

void registraJanelasTelefone(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<telefone::ui::ServicosTele()> tele, std::function<telemarketing::ui::ServicosTelemarketing()> telemarketing)
{
    registra(QStringLiteral("TfrmAtendimento_Tele"), [tele] { return std::make_unique<telefone::ui::TfrmAtendimento_Tele>(tele()); });
    registra(QStringLiteral("TfrmConsulta_Pedidos"), [tele, telemarketing] {
        // Both providers are needed: the connection, the access right and the messages come from
        // the telephone side, the look-ups and the busy overlay from the telemarketing side.
        const auto s = tele();
        const auto t = telemarketing();
        telefone::ui::TfrmConsulta_Pedidos::Servicos c;
        c.consultaCliente = t.consultaCliente;
        c.consultaProduto = t.consultaProduto;
        c.ocupado = t.ocupado;
        // The lambda holds a copy of s.vendas because s ends with the factory call while the
        // window lives on. An unset temPermissao counts as no right.
        c.acesso = [v = s.vendas] { return v.temPermissao && v.temPermissao(QStringLiteral("acesso")); };
        c.mensagem = [v = s.vendas](const QString& m) {
            if (v.alerta)
                v.alerta(QString(), m);
        };
        return platform::ui::makeWindow<telefone::ui::TfrmConsulta_Pedidos>(s.vendas.dm->UniConnection1, std::move(c));
    });
    registra(QStringLiteral("TfrmConsulta_Expedicao"), [tele, telemarketing] {
        const auto s = tele();
        return std::make_unique<telefone::ui::TfrmConsulta_Expedicao>(
            s.vendas.dm->UniConnection1, [v = s.vendas] { return v.temPermissao && v.temPermissao(QStringLiteral("acesso")); },
            [v = s.vendas](const QString& m) {
                if (v.alerta)
                    v.alerta(QString(), m);
            },
            telemarketing().ocupado);
    });
    registra(QStringLiteral("TfrmCaixa_Consulta_Pedido"), [tele] {
        const auto s = tele();
        // The user is asked for at each call, not once at opening; without a user provider the
        // text is empty.
        return std::make_unique<telefone::ui::TfrmCaixa_Consulta_Pedido>(s.vendas.dm->UniConnection1, [v = s.vendas] {
            return v.usuario ? v.usuario().atudemcaixa : QString();
        });
    });
    registra(QStringLiteral("TfrmTele_Marketing"),
             [telemarketing] { return std::make_unique<telemarketing::ui::TfrmTele_Marketing>(telemarketing()); });
    registra(QStringLiteral("TfrmTele_Marketing_simples"),
             [telemarketing] { return std::make_unique<telemarketing::ui::TfrmTele_Marketing_simples>(telemarketing()); });
    registra(QStringLiteral("TfrmManutencao_Tele_Marketing"),
             [telemarketing] { return std::make_unique<telemarketing::ui::TfrmManutencao_Tele_Marketing>(telemarketing()); });
    registra(QStringLiteral("TfrmRel_Tele_Marketing"),
             [telemarketing] { return std::make_unique<telemarketing::ui::TfrmRel_Tele_Marketing>(telemarketing()); });
}

} // namespace kiv::sales::telemarketing::ui
