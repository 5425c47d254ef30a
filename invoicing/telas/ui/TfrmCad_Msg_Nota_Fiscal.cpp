/*
 * Sets up the general auxiliary register window for the msg_nota_fiscal table. The behaviour comes
 * from the base class, steered by one constant descriptor, and the class itself adds only access
 * to that descriptor and to the code of the current message.
 */
#include "invoicing/telas/ui/TfrmCad_Msg_Nota_Fiscal.h"

#include "shell/Tdmgeral.h"

namespace kiv::invoicing::telas::ui {

using shell::ui::CampoAuxiliar;
using shell::ui::ColunaAuxiliar;
using shell::ui::Editor;

namespace {

constexpr shell::ui::CampoAuxiliar kCampos[] = {
    {"nome", "Nome", shell::ui::Editor::Texto, 30, true},
    {"mensagem", "Mensagem", shell::ui::Editor::Memo, 80},
};
// The list shows code and text; nome is edited and gets the focus, but has no column here.
constexpr shell::ui::ColunaAuxiliar kColunas[] = {{"codigo", "CÓDIGO", 70}, {"mensagem", "MENSAGEM", 500}};

// Designated initialisers must follow the order in which DescritorAuxiliar declares its members,
// so a new entry cannot go just anywhere.
const shell::ui::DescritorAuxiliar kDescritor {
    .classe = "TfrmCad_Msg_Nota_Fiscal",
    .titulo = "Manutenção de Tabela Auxiliar - Cadastro de Mensagem de Nota Fiscal",
    .codigo = "A2900",
    .tabela = "msg_nota_fiscal",
    .query = nullptr,
    .condicao = "",
    .ordem = "",
    .ordenacao = "",
    // Whatever is typed in the search box, every message stays listed.
    .pesquisa = shell::ui::Pesquisa::Todos,
    .colunaPesquisa = "nome",
    .escondeCodigo = false,
    .foco = "nome",
    .padroes = "",
    .gravaAoSair = "",
    // Enter in the text saves instead of starting a new line.
    .gravaNoEnter = "mensagem",
    .ativoInativo = false,
    .escondeNovo = false,
    .soAltera = false,
    .chaves = "",
    .grupo = "",
    .rotuloColuna = false,
    .detalhe = false,
    .regra = shell::ui::Regra::Nenhuma,
    .campos = kCampos,
    .colunas = kColunas,
    .propria = "qryMsg_Nota_Fiscal",
};

} // namespace

TfrmCad_Msg_Nota_Fiscal::TfrmCad_Msg_Nota_Fiscal(shell::ui::CadastroContext context, QWidget* parent)
    : shell::ui::TfrmCad_Auxiliar(kDescritor, std::move(context), parent)
{
}

const shell::ui::DescritorAuxiliar& TfrmCad_Msg_Nota_Fiscal::descritorMensagens()
{
    // The descriptor has static storage, so the reference stays valid after the window is gone.
    return kDescritor;
}

std::optional<int> TfrmCad_Msg_Nota_Fiscal::codigoAtual() const
{
    auto& q = query();
    // With no open query or no rows there is no current record to read, so this comes before the
    // field access.
    if (!q.isActive() || q.isEmpty())
        return std::nullopt;
    const auto& f = q.fieldByName(QStringLiteral("codigo"));
    // A null code gives no value rather than a number that could pass for a real one.
    if (f.isNull())
        return std::nullopt;
    return f.asInteger();
}

} // namespace kiv::invoicing::telas::ui
