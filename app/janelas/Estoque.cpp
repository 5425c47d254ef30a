// Stock and products: the stock registers, the product card and the product windows.
#include "app/janelas/Areas.h"

#include "platform/ini/IniFile.h"
#include "registers/estoque/ui/JanelasEstoque.h"
#include "registers/produtos/ui/JanelasFichaEstoque.h"
#include "registers/produtos/ui/JanelasProdutos.h"
#include "registers/produtos/ui/TfrmCad_Estoque.h"

namespace kiv::programa {

void registraEstoque(MenuJanelas&, const ContextoJanelas& c, RegistroAreas& areas)
{
    registers::estoque::ui::registraJanelasEstoque(areas.registra, areas.cadastro, c.pastaPrograma, c.loading, &c.protector);
    registers::produtos::ui::TfrmCad_Estoque::siteAjuda = c.enderecos.siteAjuda;
    registers::produtos::ui::ServicosFichaEstoque servicosEstoque;
    servicosEstoque.loading = c.loading;
    servicosEstoque.pastaFotos = [confIni = QString(c.pastaPrograma + QStringLiteral("conf.ini"))] {
        return platform::IniFile(confIni).readString(u"GERAL", u"CAMINHO_FOTOS");
    };
    registers::produtos::ui::registraJanelasFichaEstoque(areas.registra, areas.cadastro, std::move(servicosEstoque));
    registers::produtos::ui::registraJanelasProdutos(areas.registra, areas.cadastro);
}

} // namespace kiv::programa
